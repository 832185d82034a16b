#pragma once
// "GoodsNewProcessRulesWindow" (新建加工模板 / 修改加工信息): creates, modifies or copies a
// processing template, run modally by the template list with no parameter (new) or a
// json map {ProcessID, bCopy}. Closes with 1 after a save, 2 for a modify saved with
// nothing changed.
#include <vector>

#include "app/registry/window_classes.h"
#include "services/goods_utils/goods_process.h"

class CGoodsNewProcessRulesWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsNewProcessRulesWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnAddProducts();
  void OnAddMaterials();
  void OnDeleteProduct();
  void OnDeleteMaterial();
  bool OnProductDoubleClick(const htmlayout::dom::element& row, void* params);
  bool OnMaterialDoubleClick(const htmlayout::dom::element& row, void* params);
  void OnSave();
  bool OnEdited(const htmlayout::dom::element& e);

  void AddLines(const htmlayout::dom::element& table);
  void DeleteLine(const htmlayout::dom::element& table, const wchar_t* question);
  // A line from one SKU; `activeOnly` leaves out a SKU of a blocked goods.
  bool AppendLine(const htmlayout::dom::element& table, int specId, const std::wstring& number, bool activeOnly);
  std::vector<goods_process::EditorLine> Lines(const htmlayout::dom::element& table) const;

  htmlayout::dom::element products_, materials_;
  int processId_ = 0;
};
