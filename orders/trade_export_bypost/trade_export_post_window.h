#pragma once
// "TradeExportPostWindow": a desk that collects orders by scanning their parcels
// ("订单导出"). Each scan of a waybill or order number adds the matching orders on top
// of the list, once each; the list exports to a workbook. Nothing on the server
// changes; the list lives only in the page. A tab of the main window.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"

class CTradeExportPostWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeExportPostWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The scanned text without blanks, tabs and line breaks at either end.
  static std::wstring ScanText(const std::wstring& typed);

 private:
  void OnInputTrade();
  void OnDeleteRows();
  void OnClear();
  void OnExport();
  void FocusEdit();
  htmlayout::dom::element ScanList;
};
