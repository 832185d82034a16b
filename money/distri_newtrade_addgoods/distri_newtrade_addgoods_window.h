#pragma once
// "DistributorNewTradeAddGoods" (选择单品): the SKUs of one distributor's goods list,
// searched and collected in a chosen list whose ids go back to the caller. Run
// modally with the address of a DistriSpecPickParams; result 1 after saving a
// non-empty chosen list, otherwise 2.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "services/goods_utils/picker_params.h"

class CDistributorNewTradeAddGoods : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistributorNewTradeAddGoods() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The distributor's usable goods list, with the kind's LIKE condition on the
  // keyword (already trimmed) when both are given.
  static db::SqlFilter Filter(int distributorId, int kind, const std::wstring& keyword);

 private:
  void BuildFilter();
  void OnSearch();
  void OnCancelSearch();
  bool OnGoodsDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnChosenDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnAddChecked();
  void AddChosenRows(const std::vector<int>& ids);
  void OnRemoveChosen();
  void OnClear();
  void OnSave();

  DistriSpecPickParams* params_ = nullptr;
  htmlayout::dom::element goodsList_, chosenList_;
  db::SqlFilter filter_;
  int distributorId_ = 0;
};
