#pragma once
// "OuterSysStockinPushWindow" (入库单推送, a tab from 库 存 > 货品出入库): the reviewed
// purchase and return stock-ins of interface warehouses whose push is pending or
// failed; filters by warehouse, type and push state, six searches, the lines of the
// clicked stock-in, the detail window, and per stock-in push, reset and mark pushed.
// No parameter.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class COuterSysStockinPushWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~COuterSysStockinPushWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const char* key, std::initializer_list<json::value> values = {});
  void BindByType(int type);
  // The first checked stock-in's id; 0 after `noneChosen` when there is none.
  int FirstChecked(const wchar_t* noneChosen);
  void SetPushState(const wchar_t* noneChosen, int state);

  void OnSearch();
  void OnSearchCancel();
  bool OnWarehouseChanged(const htmlayout::dom::element& select, void* params);
  bool OnTypeChanged(const htmlayout::dom::element& select, void* params);
  bool OnStateChanged(const htmlayout::dom::element& tree, void* params);
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnPush();
  void OnResetPush();
  void OnMarkPushed();

  htmlayout::dom::element list_;
  htmlayout::dom::element detail_;
  int currentWarehouse_ = 0;
};

namespace stockin_push {
// What a search binds besides the warehouse: its statement and value; no key for a
// kind without a search.
struct SearchBinding {
  const char* key = nullptr;
  std::wstring value;
};
SearchBinding SearchFor(int kind, const std::wstring& keyword);
}  // namespace stockin_push
