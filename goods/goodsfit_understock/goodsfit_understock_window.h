#pragma once
// "GoodsFitUnderStockWindow": pack stock (组合装库存), run modally by the pack list
// without a parameter. Packs at or below 0 in a warehouse, or in a relation to a
// typed number, with the members' own stock; both lists export. Reads only.
#include <string>

#include "app/registry/window_classes.h"

namespace goods_fit {

// The number a search text starts with: leading blanks and a sign, then digits up to
// the first other character ("1.5" is 1, " 7" is 7); 0 without leading digits.
int LeadingInt(const std::wstring& text);

}  // namespace goods_fit

class CGoodsFitUnderStockWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsFitUnderStockWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void BindUnderStock(int warehouseId);
  void OnWarehouse();
  bool OnPackClick(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnExport();
  void OnExportMembers();

  htmlayout::dom::element packs_, members_;
};
