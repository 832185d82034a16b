#pragma once
// "TransferCheckWindow" (调拨单审核, a tab from 货品调拨): the transfers awaiting their
// approval, their lines, the keyword search, approval on the server or by the
// outsourced warehouse, change in the editor, cancel and the lines' export.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CTransferCheckWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTransferCheckWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void BindPending();
  htmlayout::dom::element FirstChecked() const;
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnApprove();
  void OnChange();
  void OnCancel();
  void OnExport();

  htmlayout::dom::element list_;
  htmlayout::dom::element detail_;
};

namespace transfer_check {
// Field `kind` (1 number, 2 cause, 3 source warehouse, 4 target warehouse, 5 operator)
// matching the keyword with blanks as wildcards, kept to the pending orders.
db::SqlFilter SearchFilter(int kind, const std::wstring& keyword);
}  // namespace transfer_check
