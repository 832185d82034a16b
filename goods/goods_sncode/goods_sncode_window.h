#pragma once
// "GoodsSNCodeWindow" (货品SN码): the goods SN codes page by page, newest first, with
// nine searches, the filter panel, add, edit, delete, import, export, the related
// order, the code's log and clearing print marks. A tab of the main window.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CGoodsSNCodeWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSNCodeWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const char* key, const json::value& value = json::value());
  void Refresh();
  void Say(const std::wstring& text);
  int FirstTickedId() const;

  void OnSearch();
  void OnSearchCancel();
  void OnFilter();
  void OnReset();
  bool OnClassChanged(const htmlayout::dom::element& he, void* prm);
  bool OnBrandChanged(const htmlayout::dom::element& he, void* prm);
  void OnNew();
  void OnNewBatch();
  void OnEdit();
  void OnDelete();
  void OnImport();
  void OnExport();
  void OnRelatedOrder();
  void OnLog();
  void OnClearPrint();

  htmlayout::dom::element list_;
  std::string classCondition_, brandCondition_;
};
