#pragma once
// "GoodsSpecInfoSelectWindow": finds SKUs with stock and hands them back with a count,
// a price from the opener's price source, a discount, the total and a remark. Run
// modally with the address of a SpecInfoPickParams; single mode appends {SpecID},
// multiple mode replaces the vector with one SpecInfoRow per chosen row (result 1).
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "services/goods_utils/picker_params.h"

class CGoodsSpecInfoSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSpecInfoSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The search procedure's one parameter: the conditions as a JSON object.
  std::string QueryText(bool withKeyword) const;

 private:
  // The caller's warehouse, else the first of the list.
  int FirstWarehouse();
  void Rebind(bool withKeyword);
  void BuildKeyword();
  void OnSearch();
  void OnSearchCancel();
  void OnClassChanged();
  void OnBrandChanged();
  void OnProviderChanged();
  void OnWarehouseChanged();
  void OnSearchTypeChanged();
  bool OnGoodsDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnChosenDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnAdd();
  void AddCheckedRows();
  void LoadChosenRows(const std::vector<int>& ids);
  void OnAmountChanged(const htmlayout::dom::element& editor);
  void OnDiscountedPriceChanged(const htmlayout::dom::element& editor);
  void OnApplyAll();
  void OnDelete();
  void OnClear();
  void OnSave();

  SpecInfoPickParams* params_ = nullptr;
  bool multi_ = false;
  htmlayout::dom::element goodsList_, chosenList_;
  std::vector<int> classIds_, brandIds_;  // empty: no condition
  int providerId_ = -1;                   // -1: no provider condition
  int warehouseId_ = 0;
  bool warehouseOn_ = false;  // a negative choice drops the condition without a rebind
  int keywordType_ = 0;       // 0: no keyword condition; 2 searches every barcode
  std::string keyword_;       // LIKE pattern, or the exact barcode
  unsigned lastEditor_ = 0;   // uid of the editor changed last
};

namespace goods_pick {
// Count × price × discount and discount × price of one chosen row, four decimals.
void RecalculateRow(const htmlayout::dom::element& row);

struct PricedLoad {
  bool ok = true;  // false: the statement failed (error; none after a failed reconnection)
  bool reconnectFailed = false;
  std::string error;
  int returned = 0;        // rows the statement gave
  bool nullPrice = false;  // stopped at a row whose price is null
  htmlayout::dom::element last;
};
// Appends the SKUs to the chosen list, read with one statement, each row cloned from
// the list's template with the price of the price source and recalculated.
PricedLoad LoadPricedRows(const htmlayout::dom::element& list, const std::vector<int>& ids, int source,
                          int providerId);
}  // namespace goods_pick
