#pragma once
// "GoodsSpecMultipleSelectWindow": finds SKUs with stock and hands their ids back.
// Run modally with the address of a SpecPickParams; single mode appends the picked
// id, multiple mode replaces the vector with the chosen list (result 1).
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "services/goods_utils/picker_params.h"

class CGoodsSpecMultipleSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSpecMultipleSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Rebind(const db::SqlFilter& filter);
  void RebindAll();
  void BuildKeyword();
  void OnSearch();
  void OnSearchCancel();
  void OnClassChanged();
  void OnBrandChanged();
  void OnWarehouseChanged();
  void OnSearchTypeChanged();
  bool OnGoodsDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnChosenDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnAdd();
  void AddCheckedRows();
  void OnDelete();
  void OnClear();
  void OnSave();

  SpecPickParams* params_ = nullptr;
  bool multi_ = false;
  htmlayout::dom::element goodsList_, chosenList_;
  // Rewritten only by their own controls; every rebind joins them in this order.
  db::SqlFilter class_, brand_, keyword_, warehouse_;
};
