/*
 * Turns a search box or a filter panel into one bound SQL filter for a paged list of repair
 * orders, and runs the window around that list. A RepairListKind row supplies statement keys,
 * control ids and columns; BuildSearch and BuildFilter turn typed values into a filter without
 * touching the page, and BindList hands it to the list element. A click on a list row then binds
 * the detail tables by its rec_id. OnCreate must run first, since it looks up the elements the
 * handlers use. Operations that change an order go through Succeeded, then redraw the row and
 * details, then TellDone.
 */
#include "aftersales/common/repair_list_frame.h"

#include <exception>
#include <set>

#include "app/binding/record_binding.h"
#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/repair_utils/repair_notes.h"
#include "services/repair_utils/repair_openers.h"
#include "services/repair_utils/repair_ops.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;

namespace repair_list {

namespace {

std::string Utf8(const std::wstring& w) { return qv::WideToUtf8(w); }

// Cuts blanks, tabs and line ends at both ends and keeps those inside: "  AB 12 \n" has its first
// other character at 2 and its last at 6, so 6 - 2 + 1 = 5 characters remain, "AB 12". A text of
// nothing but these gives an empty string, which BuildSearch refuses.
std::wstring TrimSearch(const std::wstring& s) {
  const wchar_t* ws = L" \t\r\n";
  const auto b = s.find_first_not_of(ws);
  if (b == std::wstring::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Matches from the start of the column only. The "%" is added after the escaping, so it stays a
// wildcard: "138" gives "138%".
std::string PrefixPattern(const std::wstring& text) { return EscapeLikeBackslash(Utf8(text)) + "%"; }

// First integer of a lookup bound with the text; 0 when none.
int LookupId(const char* sql, const std::string& text) {
  int id = 0;
  // The callback returns false after the first row, so later rows are not looked at. With no row
  // the callback never runs and id keeps its 0, which the caller reads as not found.
  ForEachServerRow(
      sql,
      [&id](const soci::row& r) {
        id = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      {text});
  return id;
}

}  // namespace

// Blanks are replaced while the text is still wide, where U+3000 is a single character; in UTF-8
// it would be three bytes. "张 三" becomes "%张%三%", so the parts must appear in this order with
// anything between them.
std::string ContainsPattern(const std::wstring& text) {
  std::wstring w;
  for (wchar_t c : text) w.push_back(c == L' ' || c == L'\x3000' ? L'%' : c);
  return "%" + EscapeLikeBackslash(Utf8(w)) + "%";
}

// The values are positional and follow the field order of RepairListKind; the four booleans are
// searchNewSN, searchToPost, handleTab and bothDatesRequired, so a swapped pair still compiles.
// The object is a function-local static because the window keeps a reference to it. Here the
// single range must be complete, and the reset sets it to now.
const RepairListKind& CheckKind() {
  static const RepairListKind k{"repair_check_show_repairlist",
                                "repair_check_show_repairlist_repairid",
                                false,
                                false,
                                false,
                                true,
                                L"请选择创建时间段!",
                                {{"#date_reg", "rl.CreateTime"}},
                                0,
                                {{"#sel_createoperator", "rl.CreateOperatorID"},
                                 {"#sel_shop", "rl.ShopID"},
                                 {"#sel_bin_warranty", "rl.bInWarranty"},
                                 {"#sel_from_type", "rl.FromType"},
                                 {"#sel_repair_type", "rl.RepairType"},
                                 {"#sel_filter", "rl.bSFManual"}}};
  return k;
}

// Two ranges, of which one complete one is enough. The default range 1 is the second entry,
// #date_chk, so an entry put in front of it must move this index too.
const RepairListKind& StockinKind() {
  static const RepairListKind k{"repair_stockin_show_repairlist",
                                "repair_stockin_show_repairlist_repairid",
                                false,
                                false,
                                false,
                                false,
                                L"请选择一个时间段!",
                                {{"#date_reg", "rl.CreateTime"}, {"#date_chk", "rl.CheckTime"}},
                                1,
                                {{"#sel_createoperator", "rl.CreateOperatorID"},
                                 {"#sel_checkoperator", "rl.CheckOperatorID"},
                                 {"#sel_shop", "rl.ShopID"},
                                 {"#sel_bin_warranty", "rl.bInWarranty"},
                                 {"#sel_from_type", "rl.FromType"},
                                 {"#sel_repair_type", "rl.RepairType"}}};
  return k;
}

// The widest kind, and the one whose serial search also looks at NewSN. With -1 the reset leaves
// all five ranges empty, so the filter is refused until the user completes one of them.
const RepairListKind& QueryKind() {
  static const RepairListKind k{"repair_query_show_repairlist",
                                "repair_query_show_repairlist_repairid",
                                true,
                                true,
                                true,
                                false,
                                L"请选择一个时间段!",
                                {{"#date_reg", "rl.CreateTime"},
                                 {"#date_chk", "rl.CheckTime"},
                                 {"#date_stockin", "rl.StockinTime"},
                                 {"#date_handleover", "rl.HandleOverTime"},
                                 {"#date_stockout", "rl.StockoutTime"}},
                                -1,
                                {{"#sel_createoperator", "rl.CreateOperatorID"},
                                 {"#sel_checkoperator", "rl.CheckOperatorID"},
                                 {"#sel_stockinoperator", "rl.StockinOperatorID"},
                                 {"#sel_handle_over_operator", "rl.HandleOverOperatorID"},
                                 {"#sel_stockout_operator", "rl.StockoutOperatorID"},
                                 {"#sel_shop", "rl.ShopID"},
                                 {"#sel_warehouse", "rl.RcvWarehouseID"},
                                 {"#sel_repair_status", "rl.RepairStatus"},
                                 {"#sel_bin_warranty", "rl.bInWarranty"},
                                 {"#sel_from_type", "rl.FromType"},
                                 {"#sel_repair_type", "rl.RepairType"},
                                 {"#sel_from_logisticid", "rl.FromLogisticID"},
                                 {"#sel_to_logisticid", "rl.ToLogisticID"},
                                 {"#sel_filter", "rl.bSFManual"}}};
  return k;
}

// Has the handling tables but no search by ToPostID. The default range 2 is #date_stockin, the
// last of the three.
const RepairListKind& HandleKind() {
  static const RepairListKind k{"repair_handle_show_repairlist",
                                "repair_handle_show_repairlist_repairid",
                                false,
                                false,
                                true,
                                false,
                                L"请选择一个时间段!",
                                {{"#date_reg", "rl.CreateTime"}, {"#date_chk", "rl.CheckTime"},
                                 {"#date_stockin", "rl.StockinTime"}},
                                2,
                                {{"#sel_createoperator", "rl.CreateOperatorID"},
                                 {"#sel_checkoperator", "rl.CheckOperatorID"},
                                 {"#sel_stockinoperator", "rl.StockinOperatorID"},
                                 {"#sel_handleroperator", "rl.RepairManID"},
                                 {"#sel_shop", "rl.ShopID"},
                                 {"#sel_bin_warranty", "rl.bInWarranty"},
                                 {"#sel_from_type", "rl.FromType"},
                                 {"#sel_repair_type", "rl.RepairType"}}};
  return k;
}

// Has the handling tables and the search by ToPostID. The default range 3 is #date_handleover, the
// last of the four.
const RepairListKind& StockoutKind() {
  static const RepairListKind k{"repair_stockout_show_repairlist",
                                "repair_stockout_show_repairlist_repairid",
                                false,
                                true,
                                true,
                                false,
                                L"请选择一个时间段!",
                                {{"#date_reg", "rl.CreateTime"}, {"#date_chk", "rl.CheckTime"},
                                 {"#date_stockin", "rl.StockinTime"}, {"#date_handleover", "rl.HandleOverTime"}},
                                3,
                                {{"#sel_createoperator", "rl.CreateOperatorID"},
                                 {"#sel_checkoperator", "rl.CheckOperatorID"},
                                 {"#sel_stockinoperator", "rl.StockinOperatorID"},
                                 {"#sel_handle_over_operator", "rl.HandleOverOperatorID"},
                                 {"#sel_shop", "rl.ShopID"},
                                 {"#sel_bin_warranty", "rl.bInWarranty"},
                                 {"#sel_from_type", "rl.FromType"},
                                 {"#sel_repair_type", "rl.RepairType"},
                                 {"#sel_to_logisticid", "rl.ToLogisticID"},
                                 {"#sel_filter", "rl.bSFManual"}}};
  return k;
}

// The outcome starts as kBind, and a case changes that only when a lookup finds no id. User text
// reaches the statements as bound values; only fixed column names are joined into the SQL.
SearchOutcome BuildSearch(const RepairListKind& kind, int type, const std::wstring& rawText) {
  SearchOutcome out;
  const std::wstring text = TrimSearch(rawText);
  if (text.empty()) {
    out.kind = SearchOutcome::kRefused;
    out.message = L"输入的关键字为空!";
    return out;
  }
  // A reference into the result, so whatever the lambdas add is already in the filter that is
  // returned.
  db::SqlFilter& f = out.filter;
  const std::string typed = Utf8(text);
  auto like = [&f](const char* column, const std::string& pattern) {
    f.Add(std::string(" AND ") + column + " LIKE :search_text", {{"search_text", pattern}});
  };
  // Searches in two steps: the typed value is resolved to an id, then the list is compared with
  // that id. Ids below 1 count as not found; no condition is added then, and kEmpty tells the
  // caller not to bind the filter at all.
  auto byId = [&](const char* lookup, const std::string& value, const char* column) {
    const int id = LookupId(lookup, value);
    if (id < 1) {
      out.kind = SearchOutcome::kEmpty;
      return;
    }
    f.AddEquals(column, "search_id", id);
  };
  // The numbers are the values of #search_style on the page and must agree with it. Numbers such
  // as phone and parcel numbers are matched by prefix, names, addresses and remarks anywhere in
  // the text, and order numbers and serials exactly.
  switch (type) {
    case 16: f.AddEquals("rl.RepairNO", "search_text", typed); break;
    case 1: byId("SELECT TradeID FROM g_trade_tradelist WHERE TradeNO=:TradeNO", typed, "rl.TradeID"); break;
    case 2:
      byId("SELECT CustomerID FROM g_customer_customerlist WHERE NickName LIKE :TradeNO", PrefixPattern(text),
           "rl.CustomerID");
      break;
    case 3: like("rl.FromName", ContainsPattern(text)); break;
    case 4: like("rl.FromTel", PrefixPattern(text)); break;
    case 5: like("rl.FromPostID", PrefixPattern(text)); break;
    case 6: like("rl.FromAdr", ContainsPattern(text)); break;
    case 7: like("rl.FromRemark", ContainsPattern(text)); break;
    case 8: like("rl.ToName", ContainsPattern(text)); break;
    case 9: like("rl.ToTel", PrefixPattern(text)); break;
    case 10: like("rl.ToAdr", ContainsPattern(text)); break;
    case 11: like("rl.ToRemark", ContainsPattern(text)); break;
    case 12:
      // One named value serves both columns. The parentheses keep the OR together; without them
      // the AND conditions before it would not apply to NewSN.
      if (kind.searchNewSN)
        f.Add(" AND (rl.FromSN = :search_text OR rl.NewSN = :search_text)", {{"search_text", typed}});
      else
        f.AddEquals("rl.FromSN", "search_text", typed);
      break;
    case 13:
      byId("SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarCode=:SpecBarCode", typed, "rl.FromSpecID");
      break;
    // The one search on the alias gg, so a list statement that offers this type has to join a
    // table under that name.
    case 14: like("gg.GoodsName", ContainsPattern(text)); break;
    case 15: like("rl.ErrorDescription", ContainsPattern(text)); break;
    case 17:
      if (kind.searchToPost) like("rl.ToPostID", PrefixPattern(text));
      break;
    default: break;
  }
  return out;
}

// The filter of the outcome is set only at the very end, so each early return leaves it without a
// value and the message says why.
FilterOutcome BuildFilter(const RepairListKind& kind, const FilterInput& input) {
  FilterOutcome out;
  db::SqlFilter f;
  bool anyRange = false;
  // Values and columns are paired by index, so the input must be collected in the order of
  // kind.dates. The second bound stops the loop if fewer values came in.
  for (std::size_t i = 0; i < kind.dates.size() && i < input.dates.size(); ++i) {
    const auto& [begin, end] = input.dates[i];
    // Comes before the skip below: where both dates are required, a half-filled range refuses the
    // whole filter instead of being ignored.
    if (kind.bothDatesRequired && (begin.empty() || end.empty())) {
      out.message = kind.noRangeText;
      return out;
    }
    // A range with one end missing adds no condition, even when the other end was filled in.
    if (begin.empty() || end.empty()) continue;
    const auto b = ParseFilterDateTime(begin);
    const auto e = ParseFilterDateTime(end);
    // One unreadable date refuses the whole filter, also when other ranges are fine, so the user
    // never sees a list filtered by less than was typed.
    if (!b || !e) {
      out.message = L"时间格式不正确!";
      return out;
    }
    // The end names a day: the whole of it, whatever time the widget carries.
    const std::string n = std::to_string(i);
    // The index in the names keeps several ranges apart in one statement: range 0 binds date_b0
    // and date_e0, range 1 date_b1 and date_e1. The begin keeps its time, while an end of
    // "2024-05-03 10:20:30" is cut to its first 10 characters and becomes "2024-05-03 23:59:59".
    f.Add(std::string(" AND ") + kind.dates[i].column + " BETWEEN :date_b" + n + " AND :date_e" + n,
          {{"date_b" + n, *b}, {"date_e" + n, e->substr(0, 10) + " 23:59:59"}});
    anyRange = true;
  }
  // At least one complete range is demanded; dropdown choices alone do not make a filter.
  if (!anyRange) {
    out.message = kind.noRangeText;
    return out;
  }
  // -1 stands for no choice. 0 is a real value and does filter, as for rl.bInWarranty, so a
  // control that is absent must be reported as -1 and not 0.
  for (std::size_t i = 0; i < kind.selects.size() && i < input.selects.size(); ++i)
    if (input.selects[i] != -1) f.AddEquals(kind.selects[i].column, "sel" + std::to_string(i), input.selects[i]);
  out.filter = f;
  return out;
}

}  // namespace repair_list

// --- The window -------------------------------------------------------------------

namespace {
// A condition that holds for each row. Fragments start with AND because they continue the WHERE of
// the list statement.
constexpr const char* kAllRows = " AND TRUE";

// 0 for a missing row as well as for a missing attribute, so callers can pass SelectedRow()
// straight in and test for a positive id.
int RowInt(const element& row, const wchar_t* name) { return row ? row.get_attribute_int(name, 0) : 0; }
std::wstring RowText(const element& row, const wchar_t* name) {
  return row ? std::wstring(row.get_attribute(name, L"")) : std::wstring();
}
}  // namespace

// Lets go of the element handles in reverse order of their declaration, while the base window
// still exists.
CRepairListWindow::~CRepairListWindow() {
  handleDetail_ = element();
  handle_ = element();
  log_ = element();
  notes_ = element();
  goods_ = element();
  list_ = element();
}

void CRepairListWindow::Tell(const std::wstring& text) const { ShowMessage(false, text, hwnd()); }

// Must be asked before TellDone, since it sets the flag that TellDone uses. The flag is mutable
// because this method and TellDone are const.
bool CRepairListWindow::Succeeded(const json::value& result) const {
  // Cleared first, so a read back noted for an earlier operation cannot mark the message of this
  // one.
  readBackStored_ = false;
  const int code = ServiceOpCode(result);
  if (code == 0) {
    readBackStored_ = RepairUtils::ReadBackAfterLoss(result);
    return true;
  }
  // The service call may have shown its own message already; the test avoids a second box for the
  // same failure.
  if (!RepairUtils::ToldAlready(result)) Tell(ServiceOpMsg(result));
  // With an unknown outcome the change may have been stored after all, so the list is read again
  // to show what the server holds.
  if (code == RepairUtils::kRepairOutcomeUnknown && list_) list_.xcall("refresh", {});
  return false;
}

// Uses the flag up: the prefix appears in one message, and the next success is told plainly unless
// Succeeded sets the flag again.
void CRepairListWindow::TellDone(const std::wstring& text) const {
  Tell(readBackStored_ ? std::wstring(change_outcome::kStoredPrefix) + text : text);
  readBackStored_ = false;
}

// Without a selected row, or if the user declines, nothing happens and nothing is told.
void CRepairListWindow::EndManualWait(int stage) {
  const element row = SelectedRow();
  const int id = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (id <= 0) return;
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确认取消顺丰人工确认等待?")) return;
  // A negative stage is replaced by the row's own status: a row at 3 goes on with stage 3, a row
  // at 2 is refused. A stage given by the caller is passed on without this check.
  if (stage < 0) {
    stage = row.get_attribute_int(L"data-RepairStatus", 0);
    if (stage != 0 && stage != 3) return Tell(L"该状态不能执行该操作!");
  }
  if (!Succeeded(RepairUtils::CancelRepairSFManualWait(id, stage, L""))) return;
  // The cancellation is stored by now. A failure to read the row again is told on its own, and the
  // success message still follows.
  try {
    RedrawRow(row, id);
    BindDetails(id, false);
  } catch (const std::exception&) {
    Tell(L"查询异常!");
  }
  TellDone(L"取消成功!");
}

// The elements are looked up before anything is bound, because BindList and the calls below skip
// an element that is not set.
void CRepairListWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#repair_list");
  goods_ = FindCtrl(this, "#repair_goodsinfo");
  notes_ = FindCtrl(this, "#repair_notelist");
  log_ = FindCtrl(this, "#repair_log");
  // For other kinds both handles stay null, and the tests on them turn the handling steps into
  // no-ops.
  if (kind_.handleTab) {
    handle_ = FindCtrl(this, "#handle_his");
    handleDetail_ = FindCtrl(this, "#handle_detail");
  }
  try {
    db::SqlFilter all;
    all.Add(kAllRows);
    BindList(all);
    // The detail tables get their statement key here but no id; their rows come when BindDetails
    // or OnHandleRowClick binds one.
    if (notes_) notes_.xcall("attach", {json::value("repair_show_notelist_repairid")});
    if (log_) log_.xcall("attach", {json::value("repair_show_log_repairid")});
    if (handle_) handle_.xcall("attach", {json::value("repair_handle_show_history_repairid")});
    if (handleDetail_) handleDetail_.xcall("attach", {json::value("repair_handle_show_history_detail_stockoutid")});
  } catch (const std::exception& e) {
    ShowMessageA(true, e.what(), hwnd());
  }
  // Outside the try, so the filter panel gets its defaults even when the list could not be read.
  OnReset();
}

bool CRepairListWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRepairListWindow;
  // Built once and ended by the empty entry. Two menu ids lead to OnTraceFrom, so a page may use
  // either. Both freeze items share the selector [fr_type], and OnFreezeItem tells them apart by
  // the attribute's value.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#repair_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#handle_his", TABLE_ROW_CLICK, &W::OnHandleRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#repair_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_repair_detail", MENU_ITEM_CLICK, &W::OnDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_repair_sf_logistic_trace", MENU_ITEM_CLICK, &W::OnTraceFrom),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_repair_sf_logistic_trace_from", MENU_ITEM_CLICK, &W::OnTraceFrom),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_repair_sf_logistic_trace_to", MENU_ITEM_CLICK, &W::OnTraceTo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_link_trade_detail", MENU_ITEM_CLICK, &W::OnLinkTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_repair_stockin_detail", MENU_ITEM_CLICK, &W::OnLinkStockin),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_repair_stockout_detail", MENU_ITEM_CLICK, &W::OnLinkStockout),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#repair_list > tr", POPUP_REQUEST, &W::OnMenuStates),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[fr_type]", MENU_ITEM_CLICK, &W::OnFreezeItem),
      {},
  };
  // The base window gets an event only if no handler of the map took it.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

element CRepairListWindow::SelectedRow() const { return list_ ? list_.find_first(L"tr:checked") : element(); }
int CRepairListWindow::SelectedId() const { return RowInt(SelectedRow(), L"rec_id"); }

// Replaces the list's current filter instead of adding to it, so a search and the panel filter are
// not combined.
void CRepairListWindow::BindList(const db::SqlFilter& filter) {
  if (list_) list_.xcall("page_bind", {json::value(kind_.listKey), filter.ToValue()});
}

// The try covers the lookups in BuildSearch as well as the binding, as both read from the server.
void CRepairListWindow::OnSearch() {
  try {
    const repair_list::SearchOutcome r =
        repair_list::BuildSearch(kind_, GetCtrlInt(this, "#search_style", 0), GetCtrlText(this, "#search_text"));
    if (r.kind == repair_list::SearchOutcome::kRefused) {
      Tell(r.message);
    } else if (r.kind == repair_list::SearchOutcome::kEmpty) {
      // Statement, paging and details stay, so 刷新 brings the last rows back.
      if (list_) ClearListElement(list_, true);
    } else {
      BindList(r.filter);
    }
  } catch (const std::exception&) {
    Tell(L"查询异常!");
  }
}

// Shows the unfiltered list again; the search text and the panel keep their contents.
void CRepairListWindow::OnSearchCancel() {
  db::SqlFilter all;
  all.Add(kAllRows);
  BindList(all);
}

// Collects the values in the order of kind_.dates and kind_.selects, which BuildFilter relies on.
// An id of "#date_reg" is read from #date_reg_begin and #date_reg_end.
void CRepairListWindow::OnFilter() {
  repair_list::FilterInput in;
  for (const auto& d : kind_.dates) {
    const std::string id = d.id;
    in.dates.emplace_back(OrderFilterControlText(FindCtrl(this, (id + "_begin").c_str())),
                          OrderFilterControlText(FindCtrl(this, (id + "_end").c_str())));
  }
  // The default of -1 means that a dropdown without a value adds no condition.
  for (const auto& s : kind_.selects) in.selects.push_back(GetCtrlInt(this, s.id, -1));
  const repair_list::FilterOutcome r = repair_list::BuildFilter(kind_, in);
  if (!r.filter) {
    Tell(r.message);
    return;
  }
  try {
    BindList(*r.filter);
  } catch (const std::exception&) {
    Tell(L"查询异常!");
  }
}

// Changes the controls only; the list keeps its rows until the user filters again.
void CRepairListWindow::OnReset() {
  const std::wstring now = GetNowText();
  for (std::size_t i = 0; i < kind_.dates.size(); ++i) {
    const std::string id = kind_.dates[i].id;
    // Compared as int, so a defaultRange of -1 matches no index and each range is emptied. For
    // StockinKind index 1 matches: both ends of #date_chk get the current time and #date_reg is
    // cleared.
    const bool set = static_cast<int>(i) == kind_.defaultRange;
    for (const char* end : {"_begin", "_end"})
      if (element e = FindCtrl(this, (id + end).c_str())) e.set_value(json::value(set ? now : std::wstring()));
  }
  if (element panel = FindCtrl(this, "#tb_filter")) {
    // -1 is the value BuildFilter skips, so a reset dropdown no longer restricts the list.
    for (element e : panel.select_all(L"widget[type=select-dropdown]")) e.set_value(json::value(-1));
  }
}

void CRepairListWindow::OnExport() {
  if (list_) RepairUtils::ExportRepairList(list_, hwnd());
}

void CRepairListWindow::OnNewNote() {
  const int id = SelectedId();
  if (id > 0) RepairUtils::AddRepairNoteByPrompt(hwnd(), id, notes_, log_);
}

void CRepairListWindow::OnChangeNote() { RepairUtils::ChangeCheckedRepairNote(hwnd(), notes_, log_); }

// A row click binds all four tables. After a freeze or an ended wait the handling history is left
// as it is, with withHandling false. The table below the history is not bound here because it
// needs a StockoutID, which comes from a click on a history row.
void CRepairListWindow::BindDetails(int repairId, bool withHandling) {
  const json::value id(repairId);
  if (goods_) goods_.xcall("bind", {json::value("repair_show_goodslist_repairid"), id});
  if (notes_) notes_.xcall("bind", {json::value("repair_show_notelist_repairid"), id});
  if (log_) log_.xcall("bind", {json::value("repair_show_log_repairid"), id});
  if (withHandling && handle_) handle_.xcall("bind", {json::value("repair_handle_show_history_repairid"), id});
}

// The two handling elements are null in kinds without handleTab, hence the test on each.
void CRepairListWindow::ClearDetails() {
  for (const element& e : {goods_, notes_, log_, handle_, handleDetail_})
    if (e) e.xcall("clear_all", {});
}

// The clicked row comes from the event parameters; the first argument is not used. The event
// counts as handled even if the details could not be read.
bool CRepairListWindow::OnRowClick(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const int id = p ? RowInt(p->he, L"rec_id") : 0;
  if (id > 0) {
    try {
      BindDetails(id, true);
    } catch (const std::exception&) {
      Tell(L"查询异常!");
    }
  }
  return true;
}

bool CRepairListWindow::OnRowDblClick(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const int id = p ? RowInt(p->he, L"rec_id") : 0;
  if (id > 0) RepairUtils::OpenRepairNew(hwnd(), 3, id, L"保修单详细");
  return true;
}

// Fills the lower handling table from the history row's StockoutID. A row without one clears the
// table, so that the details of the row clicked before do not remain under it.
bool CRepairListWindow::OnHandleRowClick(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const int stockoutId = p ? RowInt(p->he, L"data-StockoutID") : 0;
  if (!handleDetail_) return true;
  if (stockoutId > 0)
    handleDetail_.xcall("bind", {json::value("repair_handle_show_history_detail_stockoutid"), json::value(stockoutId)});
  else
    handleDetail_.xcall("clear_all", {});
  return true;
}

void CRepairListWindow::OnDetail() {
  const int id = SelectedId();
  if (id > 0) RepairUtils::OpenRepairNew(hwnd(), 3, id, L"保修单明细");
}

// An order without a linked trade is passed over silently, unlike the two links below, which tell
// the user.
void CRepairListWindow::OnLinkTrade() {
  const int tradeId = RowInt(SelectedRow(), L"data-TradeID");
  if (tradeId > 0) BasicTools::OpenDocumentByType(1, hwnd(), tradeId);
}

// Keeps two cases apart: no selected row does nothing, while a selected row without a stock-in
// document gets a message.
void CRepairListWindow::OnLinkStockin() {
  const element row = SelectedRow();
  if (!row) return;
  const int id = RowInt(row, L"data-StockinID");
  if (id > 0)
    BasicTools::OpenDocumentByType(4, hwnd(), id);
  else
    Tell(L"无效的关联单号!");
}

void CRepairListWindow::OnLinkStockout() {
  const element row = SelectedRow();
  if (!row) return;
  const int id = RowInt(row, L"data-StockoutID");
  if (id > 0)
    BasicTools::OpenDocumentByType(5, hwnd(), id);
  else
    Tell(L"无效的关联单号!");
}

// A trace needs both the carrier and the parcel number. The carrier is tested first, so if both
// are missing only that message appears.
void CRepairListWindow::OnTraceFrom() {
  const element row = SelectedRow();
  if (!row) return;
  const int logistic = RowInt(row, L"data-FromLogisticID");
  const std::wstring post = RowText(row, L"data-FromPostID");
  if (logistic <= 0) return Tell(L"物流公司为空!");
  if (post.empty()) return Tell(L"物流单号为空!");
  RepairUtils::TraceLogistics(logistic, post, hwnd());
}

void CRepairListWindow::OnTraceTo() {
  const element row = SelectedRow();
  if (!row) return;
  const int logistic = RowInt(row, L"data-ToLogisticID");
  const std::wstring post = RowText(row, L"data-ToPostID");
  if (logistic <= 0) return Tell(L"物流公司为空!");
  if (post.empty()) return Tell(L"物流单号为空!");
  RepairUtils::TraceLogistics(logistic, post, hwnd());
}

// Sets the menu items just before the menu opens. For a frozen order the disabled bit is set on
// #menu_freeze and cleared on #menu_unfreeze, and the other way round otherwise. Returning false
// leaves the request unhandled, so that the menu can still open.
bool CRepairListWindow::OnMenuStates(const element&, void*) {
  const bool frozen = RowInt(SelectedRow(), L"data-bFreeze") != 0;
  constexpr unsigned kDisabled = htmlayout::STATE_DISABLED;
  SetCtrlState(this, "#menu_freeze", frozen ? kDisabled : 0, frozen ? 0 : kDisabled);
  SetCtrlState(this, "#menu_unfreeze", frozen ? 0 : kDisabled, frozen ? kDisabled : 0);
  return false;
}

// The row is read with the statement rowKey but its fields are bound under listKey, so both
// statements have to deliver matching columns. If the order is no longer found, the callback does
// not run and the row stays as it was.
void CRepairListWindow::RedrawRow(const element& row, int repairId) {
  ForEachServerRow(
      kind_.rowKey,
      [&](const soci::row& r) {
        std::vector<std::string> fields;
        std::set<std::string> dataColumns;
        BindRowFields(fields, kind_.listKey, r, row, dataColumns);
        return false;
      },
      {repairId});
}

bool CRepairListWindow::OnFreezeItem(const element& he, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // The item named in the event parameters is preferred, with the handler's own element as the
  // fallback.
  const element item = p && p->he ? p->he : he;
  const element row = SelectedRow();
  const int id = RowInt(row, L"rec_id");
  if (id <= 0) return true;
  // Any value other than "freeze" unfreezes.
  const bool freeze = std::wstring(item.get_attribute(L"fr_type", L"")) == L"freeze";
  std::wstring reason;
  if (freeze) {
    // Cancelling the prompt ends the action without a message, while a reason of blanks only is
    // refused with one. Unfreezing skips the prompt and passes an empty reason.
    if (!PromptText(reason, L"请输入冻结原因:", hwnd(), L"输入冻结原因", L"", kPromptLine, nullptr)) return true;
    reason = ::Trim(reason);
    if (reason.empty()) {
      Tell(L"冻结原因为空!");
      return true;
    }
  }
  // The service takes 0 to freeze and 1 to unfreeze, the reverse of data-bFreeze on the row, where
  // a nonzero value means frozen.
  if (!Succeeded(RepairUtils::SetRepairFreeze(id, freeze ? 0 : 1, reason))) return true;
  try {
    // Writes the new data-bFreeze into the row, from which OnMenuStates decides which item is
    // enabled next time.
    RedrawRow(row, id);
    BindDetails(id, false);
  } catch (const std::exception&) {
    // The order is frozen; a failed redraw only leaves the row stale until 刷新.
  }
  TellDone(freeze ? L"冻结成功" : L"解冻成功");
  return true;
}
