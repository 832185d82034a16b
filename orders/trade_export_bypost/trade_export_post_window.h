#pragma once
// "TradeExportPostWindow": a desk that collects orders by scanning their parcels
// ("订单导出"). Each scan of a waybill or order number adds the matching orders on top
// of the list, once each; the list exports to a workbook. Nothing on the server
// changes; the list lives only in the page. A tab of the main window.
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/guarded_run.h"
#include "platform/htmlayout/dom.h"

class CTradeExportPostWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeExportPostWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The scanned text without blanks, tabs and line breaks at either end.
  static std::wstring ScanText(const std::wstring& typed);
  // Looks the scanned number up and inserts a clone of `templ`, bound to it, under
  // the header of `list` for each order the list does not hold yet. A lost
  // connection is reconnected and the lookup run once more.
  static db::GuardedResult AddScannedOrders(const htmlayout::dom::element& list, const htmlayout::dom::element& templ,
                                            const std::string& scanned);

 private:
  void OnInputTrade();
  void OnDeleteRows();
  void OnClear();
  void OnExport();
  void FocusEdit();
  htmlayout::dom::element ScanList;
};
