#pragma once
// On-screen waybill pages: one order's main page and goods pages composed from its
// template as absolutely placed sprites over the background, data fields left to the
// page binding. The print run renders again through the list-print engine.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"
#include "services/bill_printer/waybill_params.h"

struct WaybillComposer {
  htmlayout::dom::element root;  // the window's page with "#panel" and ".temp"
  win::HWND owner = nullptr;
  json::value tmpl;              // parsed template; not a map: every page says so
  std::wstring background;
  bool defaultBackground = false;
  WaybillPrintSource source = WaybillPrintSource::Orders;

  // goods-block state of the order being composed
  std::vector<json::value> goodsRows;
  std::vector<std::wstring> columns;
  int rowsPerPage = 0;
  bool serialColumn = false;
  int firstRow = 0;
  bool remarkForSpec = false;

  void ResetGoodsBlock();
  // The main page into `panel` (already cloned and appended), then the goods pages.
  void ComposeOrderWaybill(const std::vector<json::value>& orderGoods, const htmlayout::dom::element& panel,
                           const json::value& row);
  void ComposeWaybillPage(int page, const htmlayout::dom::element& panel, const json::value& row, bool goodsPage);

 private:
  void ComposeGoodsPages(const json::value& row);
  // false when the page was removed (its first row lies beyond the goods)
  bool BuildGoodsTable(const htmlayout::dom::element& sprite, const htmlayout::dom::element& panel, int page);
};

// The "barcode:" source of a sprite for a value ("%" kept through the loader's unescape).
std::wstring WaybillBarcodeSource(const json::value& sprite, const std::wstring& value);
