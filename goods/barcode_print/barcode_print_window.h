#pragma once
// "BarcodePrintWindow" (条码打印): a print list of one line per barcode row of SKUs
// and combination packs, gathered from the pickers, a sheet of merchant codes and
// counts or the lines of a document, each line printed as a run of identical labels
// on a format of the label program. A tab of the main window (货品管理 > 条码打印);
// no parameter.
#include <map>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

class CBarcodePrintWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CBarcodePrintWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnAddSpecs();
  void OnAddPack();
  void OnDeleteChecked();
  void OnClear();
  bool OnRefreshTemplates();
  void OnPrint();
  void OnApplyCount();
  void OnExport();
  void OnImport();
  bool OnWarehouseChanged(const htmlayout::dom::element& he, void* params);
  bool OnFromOrder(const htmlayout::dom::element& he, void* params);
  // Lines for the barcode rows of the SKUs (warehouse columns of `warehouseId`, none
  // below 1), PrintCount from `counts` where given. Throws on a database failure.
  void AddSpecLines(const std::vector<int>& specIds, int warehouseId, const std::map<int, int>& counts);
  void RefreshStock();
  std::vector<htmlayout::dom::element> DataRows() const;
  htmlayout::dom::element SpecLine(int specId) const;

  htmlayout::dom::element goodsList_;
};
