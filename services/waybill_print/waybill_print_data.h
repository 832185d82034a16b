#pragma once
// The print data of a waybill run: one row per document (keys upper-cased), the goods
// lines of each order for the goods pages, and the goods-information text built in
// the client from fields the server returns apart, so template texts never become SQL.
#include <map>
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"
#include "platform/win/win.h"
#include "services/bill_printer/waybill_params.h"

struct WaybillPrintData {
  std::vector<json::value> rows;  // WaybillPrintRow, in the main statement's order (per part of orders)
  std::vector<int> shopIds;       // of the rows, orders and extra parcels only
  std::map<int, std::vector<json::value>> goodsRows;  // TradeID -> WaybillGoodsRow list
  bool goodsDetail = false;        // the add-on page shows a goods table
  std::wstring specSeparator;      // between goods lines, escapes read
  std::wstring separateWord;       // between the fields of one line
};

// Which goods statement a column list is for; each maps names to its own tables.
enum class WaybillGoodsStatement { Main, Fit, Sorted, SortedFit };

// The goods-information column: the chosen fields (by bit of `mask`, in the order of
// `fieldList` or the fixed order) as whitelisted expressions, each line's fields joined
// with the unit separator and lines with the record separator. Unknown names are
// dropped; no field chosen gives an empty text column.
std::string WaybillGoodsInfoColumn(WaybillGoodsStatement st, unsigned mask, const std::wstring& fieldList,
                                   bool remarkForSpec);
// Joins a column value built as above: fields with `separateWord`, lines with
// `specSeparator` ("\r" and "\n" escapes already read).
std::wstring JoinWaybillGoodsInfo(const std::wstring& raw, const std::wstring& separateWord,
                                  const std::wstring& specSeparator);
// The template's spec separator with the escapes "\r" and "\n" turned into breaks.
std::wstring ReadSeparatorEscapes(const std::wstring& text);

// Loads everything for the documents; false after a message (a procedure reported
// failure). Database errors propagate.
bool LoadWaybillPrintData(const WaybillPrintParams& params, const json::value& waybillTemplate,
                          WaybillPrintData& out, win::HWND owner);

inline constexpr char kGoodsFieldSeparator = '\x1f';
inline constexpr char kGoodsLineSeparator = '\x1e';
