/*
 * Lists historical platform orders and shows the goods of the order that is clicked. Three paths
 * feed the same order list: the full list, a keyword search and a filter, each through a statement
 * key and its values handed to PlatformOrderList. BuildSearch, DayText, BuildFilter and ExportText
 * are free of page access, while the On... handlers read the controls, call them and show any
 * message. A new search or filter replaces the earlier one rather than narrowing it.
 */
#include "orders/api_trade_history/api_trade_history_window.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

const char kApiHisAllKey[] = "original_history_trade__tradelist_all";
const char kApiHisFilterKey[] = "original_history_trade__tradelist";
const char kApiHisGoodsKey[] = "original_history_trade__original_tradegoods_info";

// Page texts are wide strings, while statement values are passed as UTF-8.
json::value ApiHisText(const std::wstring& s) { return json::value(qv::WideToUtf8(s)); }

}  // namespace

const WindowClassRegistration& CApiTradeHistoryWindow::Registration() {
  static const WindowClassRegistration r{"ApiTradeHistoryWindow", "CApiTradeHistoryWindow",
                                         L"trade/trade_history/api_trade_history.html", L"历史原始单", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CApiTradeHistoryWindow::~CApiTradeHistoryWindow() { tradeList_ = goodsList_ = element(); }

void CApiTradeHistoryWindow::OnCreate(void*) {
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#goods_list");
  // Only ties the goods list to its statement; its rows come when an order is clicked.
  if (goodsList_) goodsList_.xcall("attach", {json::value(kApiHisGoodsKey)});
  PlatformOrderList::Page(tradeList_, kApiHisAllKey, {});
}

// An empty keyword is refused before the type is looked at. Types 1, 7, 9 and 10 compare the
// trimmed keyword as a whole, type 2 matches a prefix, and the others use a LIKE pattern. A type
// outside 1 to 10 returns the Search as it was constructed.
CApiTradeHistoryWindow::Search CApiTradeHistoryWindow::BuildSearch(int type, const std::wstring& typed) {
  Search s;
  const std::wstring keyword = Trim(typed);
  if (keyword.empty()) {
    s.refusal = L"输入查询关键字!";
    return s;
  }
  const json::value exact = ApiHisText(keyword);
  const json::value pattern = ApiHisText(MakeLikePattern(keyword));
  switch (type) {
    case 1: s = {"original_history_trade__tradelist_tradeno", {exact}}; break;
    case 2: {
      // A prefix match: the nickname's own wildcard characters are taken literally,
      // blanks between words match anything.
      std::string prefix = db::SqlFilter::EscapeLike(qv::WideToUtf8(keyword));
      // Must follow the escaping, or the wildcards put in here would be escaped too. "ann lee"
      // becomes "ann%lee" and is sent as "ann%lee%"; the keyword was trimmed, so no blank at its
      // ends turns into a wildcard.
      for (char& c : prefix)
        if (c == ' ') c = '%';
      s = {"original_history_trade__tradelist_nickname", {json::value(prefix + "%")}};
      break;
    }
    case 3: s = {"original_history_trade__tradelist_adr", {pattern}}; break;
    case 10: s = {"original_history_trade__tradelist_sndto", {exact}}; break;
    // The pattern is given twice because this statement takes two values.
    case 4: s = {"original_history_trade__tradelist_phone", {pattern, pattern}}; break;
    case 5: s = {"original_history_trade__tradelist_customerremark", {pattern}}; break;
    case 6: s = {"original_history_trade__tradelist_remark", {pattern}}; break;
    case 7: s = {"original_history_trade__tradelist_goodsno", {exact}}; break;
    case 8: s = {"original_history_trade__tradelist_goodsname", {pattern}}; break;
    case 9: s = {"original_history_trade__tradelist_specbarcode", {exact}}; break;
    default: break;
  }
  return s;
}

// Returns the day as "YYYY-MM-DD", or an empty string for a text it refuses: "2024/3/5" gives
// "2024-03-05". The padding matters because BuildFilter appends a time to the result.
std::string CApiTradeHistoryWindow::DayText(const std::wstring& text) {
  const std::wstring t = Trim(text);
  // "YYYY-M-D" with "-" or "/", digits only, and a day the calendar has.
  int parts[3] = {0, 0, 0}, n = 0, digits = 0;
  for (wchar_t c : t) {
    if (c >= L'0' && c <= L'9') {
      // Four digits per part at most, leading zeros included, which also keeps the sum far from
      // overflowing an int.
      if (++digits > 4) return {};
      parts[n] = parts[n] * 10 + (c - L'0');
    } else if ((c == L'-' || c == L'/') && digits > 0 && n < 2) {
      // The test for n < 2 above keeps the index within the three parts; a third separator falls
      // through to the refusal.
      ++n;
      digits = 0;
    } else {
      return {};
    }
  }
  // Two separators and a digit after the last are required, so "2024-3" and "2024-3-" both fail.
  if (n != 2 || digits == 0) return {};
  const std::chrono::year_month_day day{std::chrono::year(parts[0]), std::chrono::month(parts[1]),
                                        std::chrono::day(parts[2])};
  // "2024-2-30" fails the calendar test. A short year such as "24-3-5" is a valid date to the
  // calendar and is stopped by the limit of 1000.
  if (!day.ok() || parts[0] < 1000) return {};
  char buf[40];  // room for any int, so the compiler sees no truncation
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", parts[0], parts[1], parts[2]);
  return buf;
}

// The period is mandatory: if either day is empty or unreadable there is no filter at all. For
// 2024-3-5 on both sides the range runs from 00:00:00 to 23:59:59 of that day.
std::optional<db::SqlFilter> CApiTradeHistoryWindow::BuildFilter(int status, const std::wstring& begin,
                                                                 const std::wstring& end,
                                                                 const std::vector<int>& shops) {
  const std::string from = DayText(begin), to = DayText(end);
  if (from.empty() || to.empty()) return std::nullopt;
  db::SqlFilter f;
  // Both days count whole.
  f.Add(" AND pt.TradeTime BETWEEN :trade_begin AND :trade_end",
        {{"trade_begin", db::SqlValue(from + " 00:00:00")}, {"trade_end", db::SqlValue(to + " 23:59:59")}});
  // The select's numbers are not the CurStatus values: choice 6 means CurStatus 3, for example.
  // Choices 1 and 3 share CurStatus 2 and are told apart by bDelayForUnpay. Any other choice, 0
  // included, adds no status condition.
  switch (status) {
    case 1: f.Add(" AND pt.CurStatus=2 AND pt.bDelayForUnpay=0 AND pt.RefundStatus=0"); break;
    case 2: f.Add(" AND pt.CurStatus=0"); break;
    case 3: f.Add(" AND pt.CurStatus=2 AND pt.bDelayForUnpay"); break;
    case 4: f.Add(" AND pt.CurStatus=4"); break;
    case 5: f.Add(" AND pt.CurStatus=5"); break;
    case 6: f.Add(" AND pt.CurStatus=3"); break;
    case 7: f.Add(" AND pt.CurStatus=1"); break;
    default: break;
  }
  // No shop chosen means no condition, hence orders of every shop.
  if (!shops.empty()) f.AddIdList("pt.ShopID", shops);
  return f;
}

std::wstring CApiTradeHistoryWindow::ExportText(const std::wstring& field, const std::wstring& value) {
  if (field == L"CurStatus") {
    static const wchar_t* const kTexts[] = {L"待付款", L"已关闭", L"待递交", L"",
                                            L"已递交", L"已发货", L"已签收", L"已完成"};
    // The length and range tests guard the array index: "5" gives the sixth text, while "12" or
    // "9" falls through and is exported unchanged.
    if (value.size() == 1 && value[0] >= L'0' && value[0] <= L'7') return kTexts[value[0] - L'0'];
  } else if (field == L"SynStatus") {
    if (value == L"0") return L"否";
    if (value == L"1") return L"是";
  }
  return value;
}

bool CApiTradeHistoryWindow::OnTradeClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  const int billId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  // A click that hits no row, or a row without a usable rec_id, counts as handled and leaves the
  // goods list as it is.
  if (billId < 1) return true;
  PlatformOrderList::ShowOrder(this, row, goodsList_, kApiHisGoodsKey, json::value(billId));
  return true;
}

void CApiTradeHistoryWindow::OnSearch() {
  PlatformOrderList::RunSearch(
      this, tradeList_, BuildSearch(GetCtrlInt(this, "#search_type", 0), GetCtrlText(this, "#edit_keyword", L"")));
}

void CApiTradeHistoryWindow::OnShowAll() { PlatformOrderList::Page(tradeList_, kApiHisAllKey, {}); }

void CApiTradeHistoryWindow::OnFilter() {
  std::vector<int> shops;
  const json::value chosen = GetCtrlValue(this, "#trade_filter_shop");
  // A value that is not an array skips the loop, so it filters by no shop.
  for (unsigned i = 0; chosen.is_array() && i < static_cast<unsigned>(chosen.length()); ++i) {
    const int id = chosen.get_item(static_cast<int>(i)).get(0);
    // Ids below 1 are dropped, and so are entries that hold no number, which read as 0.
    if (id > 0) shops.push_back(id);
  }
  const auto filter = BuildFilter(GetCtrlInt(this, "#trade_filter_type", 0), GetCtrlText(this, "#trade_filter_begin"),
                                  GetCtrlText(this, "#trade_filter_end"), shops);
  // The list keeps its present rows when the period is refused.
  if (!filter) {
    ShowMessage(false, L"请输入时间段", hwnd());
    return;
  }
  const json::value result = PlatformOrderList::Page(tradeList_, kApiHisFilterKey, {filter->ToValue()});
  // Only a map with a nonzero code is reported as an error.
  if (result.is_map() && result.get_item("code").get(0) != 0)
    ShowMessage(false, result.get_item("error").to_string(), hwnd());
}

// Clears the filter fields only; the list keeps its rows until the next filter, search or show
// all.
void CApiTradeHistoryWindow::OnReset() {
  SetCtrlInt(this, "#trade_filter_type", 0);
  SetCtrlText(this, "#trade_filter_begin", L"");
  SetCtrlText(this, "#trade_filter_end", L"");
  // An empty id text ticks no shop.
  if (element shops = FindCtrl(this, "#trade_filter_shop")) shops.set_value(json::value(L""));
}

void CApiTradeHistoryWindow::OnExport() {
  try {
    // ExportText is called with a field name and value, so the file gets status words in place of
    // the stored digits.
    ListExport::ExportListData(tradeList_, hwnd(), {}, &CApiTradeHistoryWindow::ExportText);
  } catch (const std::exception& e) {
    // A failed export ends in a message and the window stays usable.
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
}

bool CApiTradeHistoryWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CApiTradeHistoryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_select_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  // An event the map does not handle goes on to the base class.
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CApiTradeHistoryWindow);
