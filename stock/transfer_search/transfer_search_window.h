#pragma once
// "TransferSearchWindow" (调拨单查询, a tab from 货品调拨): every transfer order, the
// status filter, nine searches, the lines and log of the clicked order, the detail
// dialog, printing, both exports, and the context menu's corrections of the first
// checked order (cancel, the write-offs, resubmission, stop waiting). No parameter.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CTransferSearchWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTransferSearchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void BindCurrent();
  htmlayout::dom::element FirstChecked() const;
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnTab(const htmlayout::dom::element& tabs, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnStatusChosen();
  void OnPrint();
  void OnExport();
  void OnExportLines();
  // The context menu (transfer_search_actions.cpp).
  bool OnMenuRequest(const htmlayout::dom::element& row, void* params);
  void OnCancel();
  void OnWriteOffOut();
  void OnWriteOffIn();
  void OnDeliverAgain();
  void OnStopWaiting();

  htmlayout::dom::element list_;
  htmlayout::dom::element detail_;
  htmlayout::dom::element log_;
  int transferId_ = 0;
  int tab_ = 1;
};

namespace transfer_search {
// The statement and value of search field `kind` (1..9); no key for any other.
struct SearchBinding {
  const char* key = nullptr;
  std::wstring value;
};
SearchBinding SearchFor(int kind, const std::wstring& keyword);
// The `transfer_status` caption of a stored code; empty for anything else.
std::wstring StatusCaption(const std::wstring& code);
// The corrections a first checked order of this status caption offers.
struct MenuOffer {
  bool cancel = false, writeOffOut = false, writeOffIn = false, stop = false;
};
MenuOffer OfferFor(const std::wstring& statusText);
}  // namespace transfer_search
