#pragma once
// "TransferSelectWindow" (选择调拨单): picks one transfer order. Run modally with the
// address of a json map whose `Status` (and optional `Status1`) name the statuses
// listed; a double click writes the order's head fields into the map and ends with 1.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"

class CTransferSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTransferSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void BindOrders();
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnSearchCancel();

  json::value* param_ = nullptr;
  htmlayout::dom::element list_;
  htmlayout::dom::element detail_;
  int status_ = 0;
  int status1_ = 0;  // 0: one status only
  int selected_ = 0;
};

namespace transfer_select {

// The search of field `kind` (1 number, 2 cause, 3 source warehouse, 4 target
// warehouse, 5 operator) for the keyword as typed, always kept to the statuses; the
// keyword is the bound LIKE pattern itself.
db::SqlFilter SearchFilter(int kind, const std::wstring& keyword, int status, int status1);

}  // namespace transfer_select
