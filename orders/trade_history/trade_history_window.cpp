/*
 * Shows archived orders in a main list with detail tabs, and lets the user search, filter, export
 * and restore them. The main list is filled through PageBind with a statement key and values, or
 * by a direct bind when the window is opened for given order ids. Detail tabs load on demand:
 * LoadDetailTab binds a view to the chosen order and writes the order id into its loaded
 * attribute. Code that replaces the rows has to clear these marks with ResetDetailTabs, or a tab
 * could pass for up to date. currentDetailTab_ links both halves: the tab event sets it, row
 * clicks and the detail export read it.
 */
#include "orders/trade_history/trade_history_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/order_list_events.h"
#include "orders/common/trade_contact.h"
#include "orders/common/trade_menu_bodies.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/trade_utils/trade_log.h"
#include "widgets/db_list/list_events.h"

using htmlayout::dom::element;

namespace {

const char kHisAllKey[] = "trade_history__select_all_trades";
// Used both when the goods list is attached and when its tab is loaded; one constant keeps the two
// on the same statement.
const char kHisGoodsKey[] = "trade_history__select_trade_goods";
// Passed to the SMS functions so that they work with the archive's orders.
const TradeContact::OrderTable kHisTable = TradeContact::OrderTable::Archive;

json::value HisText(const std::string& s) { return json::value(s); }

// 0 stands for "no order", whether the row is missing or has no rec_id. Callers treat anything
// below 1 that way.
int HisRowId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }

// A missing row or cell gives an empty text, so the fields filled from it are cleared instead of
// keeping the previous order's value.
std::wstring HisCell(const element& row, const wchar_t* selector) {
  const element cell = row ? row.find_first(selector) : element();
  return cell ? cell.text() : L"";
}

// Ties a tab's panel name to the view it fills and the statement it reads. The view is a pointer
// to member and not an element, so one static table serves every window of the class.
struct HisDetailTab {
  const wchar_t* panel;
  element CTradeHistoryWindow::*view;
  const char* key;
};

}  // namespace

const WindowClassRegistration& CTradeHistoryWindow::Registration() {
  static const WindowClassRegistration r{"TradeHistoryWindow", "CTradeHistoryWindow",
                                         L"trade/trade_history/trade_history.html", L"历史订单", 1000, 600,
                                         0x120C0000, 0x520C0000, 0};
  return r;
}

CTradeHistoryWindow::~CTradeHistoryWindow() {
  for (element* e : {&tradeList_, &goodsList_, &sellbackList_, &serviceCaseList_, &logList_, &noteList_, &payList_,
                     &tradeInfo_, &drawbackList_})
    *e = element();
}

// Opens in one of two modes. Without a parameter the list shows all archived orders page by page;
// with one it shows just the orders whose ids were passed, and the page is switched to its simple
// look.
void CTradeHistoryWindow::OnCreate(void* param) {
  try {
    tradeList_ = FindCtrl(this, "#trade_list");
    goodsList_ = FindCtrl(this, "#tradegoods_list");
    drawbackList_ = FindCtrl(this, "#tb_drawback_list");
    sellbackList_ = FindCtrl(this, "#trade_sellbacklist");
    serviceCaseList_ = FindCtrl(this, "#trade_servicescase");
    logList_ = FindCtrl(this, "#trade_loglist");
    noteList_ = FindCtrl(this, "#trade_notelist");
    payList_ = FindCtrl(this, "#trade_paylist");
    tradeInfo_ = FindCtrl(this, "#tradeinfo");
    if (param) {
      if (const element body = FindCtrl(this, "body")) body.set_attribute(L"show_mode", L"simple");
      // The parameter must point to a std::vector<int> of order ids, since the cast cannot check
      // it. The ids are copied, so the caller's vector is not needed afterwards. An empty vector
      // leaves the list unbound instead of falling back to all orders.
      const std::vector<int> ids = *static_cast<const std::vector<int>*>(param);
      if (!ids.empty() && tradeList_) {
        db::SqlFilter filter;
        filter.AddIdList("tl.TradeID", ids);
        tradeList_.xcall("bind", {json::value("trade_history__associate_trades"), filter.ToValue()});
      }
    } else {
      PageBind(kHisAllKey, {});
    }
    // Names the statement of each detail list. tradeInfo_ is not among them and gets its key with
    // its first bind in LoadDetailTab.
    const std::pair<element*, const char*> kAttached[] = {
        {&goodsList_, kHisGoodsKey},
        {&sellbackList_, "sellback__all_by_tradeid"},
        {&serviceCaseList_, "servicescase_get_all_by_tradeid"},
        {&logList_, "trade_history__trade_log"},
        {&noteList_, "trade_chk__trade_note"},
        {&payList_, "trade_chk__trade_pay"},
        {&drawbackList_, "trade_query_drawback_history"},
    };
    for (const auto& [list, key] : kAttached)
      if (*list) list->xcall("attach", {json::value(key)});
    currentDetailTab_ = L"tab_goods";
    // Archived orders are finished: the states an order passes on its way are not offered.
    if (const element options = FindCtrl(this, "#trade_status widget")) {
      const std::pair<int, const wchar_t*> kStatuses[] = {{0, L"已取消"}, {1, L"预订单"},   {2, L"待审核"},
                                                          {4, L"待结算"}, {5, L"待发货"},   {10, L"委外发货"},
                                                          {11, L"已完成"}};
      // The options are created in the document of the widget they are appended to. Their value is
      // the status code that ReadFilterPanel later reads from "#trade_status" and BuildFilter
      // compares with tl.TradeStatus.
      for (const auto& [code, name] : kStatuses) {
        element o = element::create(*options.document(), L"option", name);
        o.set_attribute(L"value", std::to_wstring(code).c_str());
        options.append(o);
      }
    }
    // Starts with no tab marked as loaded, so the first chosen order is read in any case.
    ResetDetailTabs();
  } catch (const std::exception&) {
    ShowMessage(false, L"订单信息加载失败!", hwnd());
  }
}

// Sends the key followed by the values as one argument list, so the values must stand in the order
// the statement expects. It leaves the detail marks alone; callers that replace the rows clear
// them themselves.
bool CTradeHistoryWindow::PageBind(const char* key, const std::vector<json::value>& values) {
  if (!tradeList_) return false;
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  json::value result;
  tradeList_.xcall("page_bind", args, &result);
  // A map with a "code" entry is the list's way to report an error; any other answer, including
  // none, counts as success.
  return !(result.is_map() && !result.get_item("code").is_undefined());
}

// LoadDetailTab compares this mark with the order id, and the ids it is called with start at 1, so
// a cleared mark makes the tab load again.
void CTradeHistoryWindow::ResetDetailTabs() {
  for (const element* e :
       {&goodsList_, &tradeInfo_, &sellbackList_, &serviceCaseList_, &noteList_, &payList_, &logList_, &drawbackList_})
    if (*e) e->set_attribute(L"loaded", L"");
}

// Paging and refreshing replace the rows without the window's doing: the marks go too.
bool CTradeHistoryWindow::OnListReloaded(const element&, void*) {
  ResetDetailTabs();
  return false;
}

// The single current row, used for the details and the contact actions. Ticked rows do not count
// here, unlike in OnRestore.
element CTradeHistoryWindow::CurrentOrderRow() const {
  return tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
}

// ---- search ----

CTradeHistoryWindow::Search CTradeHistoryWindow::BuildSearch(int type, const std::wstring& keyword) {
  // Three forms of the keyword are prepared: exact for equality, literal with its wildcards
  // escaped for prefix searches, and words for the address and type 22. Each case below picks the
  // form its statement needs.
  const std::string exact = qv::WideToUtf8(keyword);
  // LIKE searches take the user's %, _ and \ literally; exact searches bind the text
  // as typed, so a % in an order number is just a character.
  const std::string literal = db::SqlFilter::EscapeLike(exact);
  // Escaping comes before the pattern is made. The other way round, wildcards belonging to the
  // pattern would be escaped as well and lose their effect.
  const std::string words = qv::WideToUtf8(MakeLikePattern(qv::Utf8ToWide(literal)));
  switch (type) {
    case 1: return {"trade_history__trade_search_by_tradno", {HisText(exact)}};
    // There is no key, because the statement depends on whether a buyer is found. The flag sends
    // OnSearch to its lookup, and the exact text travels along for the bind that follows.
    case 2: return {nullptr, {HisText(exact)}, true};
    case 3: return {"trade_history__trade_search_by_postid", {HisText(exact)}};
    case 4: {
      // Spaces become wildcards after the escaping, so these "%" stay active while a typed one is
      // literal: "li hua" turns into "li%hua%", which also finds nicknames with other text between
      // the two parts.
      std::string nick = literal;
      for (char& c : nick)
        if (c == ' ') c = '%';
      return {"trade_history__trade_search_by_nickname", {HisText(nick + "%")}};
    }
    case 5: return {"trade_history__trade_search_by_sndto", {HisText(literal + "%")}};
    case 6: return {"trade_history__trade_search_by_adr", {HisText(words)}};
    case 7: return {"trade_history__trade_search_by_tel", {HisText(literal + "%")}};
    case 15: return {"trade_history__trade_search_by_printbatchno", {HisText(exact)}};
    case 16: return {"trade_history__trade_search_by_printcollectno", {HisText(exact)}};
    case 22: return {"trade_history__trade_search_by_reserved3", {HisText(words)}};
    // No key and no platform flag: OnSearch then binds nothing and the list stays as it is.
    default: return {};
  }
}

// Searches by the chosen type. A platform number needs a database lookup before its bind; the
// other types go straight from BuildSearch to PageBind.
void CTradeHistoryWindow::OnSearch() {
  const std::wstring keyword = Trim(GetCtrlText(this, "#search_content", L""));
  if (keyword.empty()) {
    ShowMessage(false, L"请输入查询关键字!", hwnd());
    return;
  }
  // Tells whether a bind was sent. For an unknown type it stays false, and the tabs keep their
  // marks because the rows did not change.
  bool bound = false;
  try {
    const Search s = BuildSearch(GetCtrlInt(this, "#select_type", 0), keyword);
    if (s.platformNumber) {
      // Stays 0 both when no downloaded order has the number and when its nickname belongs to no
      // known customer. Either way the second statement, with the prefix pattern, is used.
      long long customerId = 0;
      // The inner try gives a failed lookup the database's own text. Errors from the binds further
      // down reach the outer handler and its general message.
      try {
        ForEachServerRow(
            "SELECT IFNULL(CustomerID,0) FROM g_api_tradelist at left join g_customer_customerlist cl on "
            "at.NickName=cl.NickName where at.TradeNO=:TradeNO",
            [&](const soci::row& r) { return customerId = db::CellInt(r, 0), false; }, {db::SqlValue(qv::WideToUtf8(keyword))});
      } catch (const std::exception& e) {
        ShowMessage(false, db::ErrorMessageW(e), hwnd());
        return;
      }
      // No downloaded platform order has the number: a prefix of the order's own numbers.
      if (customerId != 0)
        PageBind("trade_history__trade_search_by_oritradno", {json::value(static_cast<int>(customerId)), s.values[0]});
      else
        PageBind("trade_history__trade_search_by_oritradno2",
                 {HisText(db::SqlFilter::EscapeLike(qv::WideToUtf8(keyword)) + "%")});
      bound = true;
    } else if (s.key) {
      PageBind(s.key, s.values);
      bound = true;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"搜索失败！", hwnd());
    return;
  }
  // Selects the keyword so that the next typing replaces it; this also happens when the type was
  // unknown.
  if (const element box = FindCtrl(this, "#search_content")) box.xcall("selectAll", {json::value(true)});
  if (bound) ResetDetailTabs();
}

void CTradeHistoryWindow::OnAllTrades() {
  PageBind(kHisAllKey, {});
  ResetDetailTabs();
}

// ---- filter ----

db::SqlFilter CTradeHistoryWindow::BuildFilter(const FilterInput& in) {
  // The index pairs these columns with the rows of kDates in ReadFilterPanel. Go by position and
  // not by control name: "#regtime_*" is tl.TradeTime and "#tradetime_*" is tl.PayTime. The
  // confirmation time comes from te, not from the order's own row.
  static const char* const kColumns[5] = {"tl.TradeTime", "tl.PayTime", "tl.ChkTime", "tl.SndTime", "te.ConfirmTime"};
  OrderFilterWhere w;
  // Each range takes its start from entries 0 and 1 and its end from entries 2 and 3. A date that
  // cannot be read leaves through OrderFilterStop, which OnFilter catches.
  for (int i = 0; i < 5; ++i)
    OrderFilterRange(w, kColumns[i], OrderFilterDateAndTime(in.dates[i][0], in.dates[i][1]),
                     OrderFilterDateAndTime(in.dates[i][2], in.dates[i][3]));
  const std::pair<const char*, const std::vector<int>*> kIds[] = {
      {"tl.ShopID", &in.shops}, {"tl.WarehouseID", &in.warehouses}, {"tl.LogisticID", &in.logistics},
      {"tl.TradeStatus", &in.statuses}};
  for (const auto& [column, ids] : kIds) OrderFilterIdList(w, column, *ids);
  // Codes of 0 and below add nothing, so both the default 0 and the -1 after a reset mean no
  // restriction. Integers can be written into the text directly.
  if (in.tradeType > 0) w.Code(" AND tl.TradeType=" + std::to_string(in.tradeType));
  if (in.chargeType > 0) w.Code(" AND tl.ChargeType=" + std::to_string(in.chargeType));
  if (in.tradeFrom > 0) w.Code(" AND tl.TradeFrom=" + std::to_string(in.tradeFrom));
  OrderFilterFlagState(w, "tl.TradeFlagID", in.flagState, in.flags);
  // 无 ignores the text; a text filters by itself, its % and _ kept as wildcards. The
  // filter text holds no literals, so even the empty text is a bound value.
  const auto remark = [&w](const char* column, int choice, const std::wstring& typed) {
    // A text of spaces only becomes empty here, so the choice decides instead of a search for
    // blanks.
    const std::wstring text = Trim(typed);
    const std::string c = std::string(" AND ") + column;
    // One condition at most comes out of this chain. Choice 2 with "gift" typed looks for empty
    // remarks; choice 1 with "gift" looks for the text alone, since a remark that contains it is
    // not empty.
    if (choice == 2)
      w.Bind(c + "=?", db::SqlValue(std::string()));
    else if (!text.empty())
      w.Bind(c + " LIKE ?", db::SqlValue(EscapeLikeBackslash(qv::WideToUtf8(MakeLikePattern(text)))));
    else if (choice == 1)  // 重置 leaves -1, which is 全部 as much as 0 is
      w.Bind(c + "<>?", db::SqlValue(std::string()));
  };
  remark("tl.CustomerRemark", in.customerRemarkChoice, in.customerRemark);
  remark("tl.Remark", in.sellerRemarkChoice, in.sellerRemark);
  // This remark has no text box, so its two choices are handled directly.
  if (in.printerRemarkChoice == 1) w.Bind(" AND tl.AppendRemark<>?", db::SqlValue(std::string()));
  if (in.printerRemarkChoice == 2) w.Bind(" AND tl.AppendRemark=?", db::SqlValue(std::string()));
  // Unlike the codes above, 0 is a real choice here: not confirmed. NULL has to be asked for as
  // well, because "=0" is not true for it, and orders without a confirmation status would drop
  // out. A negative value adds no condition.
  if (in.confirmStatus == 0)
    w.Code(" AND (te.ConfirmStatus=0 OR te.ConfirmStatus IS NULL)");
  else if (in.confirmStatus > 0)
    w.Code(" AND te.ConfirmStatus=" + std::to_string(in.confirmStatus));
  return w.filter();
}

// Reads the controls into a plain struct and interprets nothing, so BuildFilter can work without
// the window.
CTradeHistoryWindow::FilterInput CTradeHistoryWindow::ReadFilterPanel() const {
  // The four entries of a row are start date, start time, end date and end time. The last row
  // follows another naming pattern, but its order is the same.
  static const char* const kDates[5][4] = {
      {"#regtime_start", "#regtime_start_time", "#regtime_over", "#regtime_over_time"},
      {"#tradetime_start", "#tradetime_start_time", "#tradetime_over", "#tradetime_over_time"},
      {"#chktime_start", "#chktime_start_time", "#chktime_over", "#chktime_over_time"},
      {"#sndtime_start", "#sndtime_start_time", "#sndtime_over", "#sndtime_over_time"},
      {"#confirm_date_start", "#confirm_time_start", "#confirm_date_end", "#confirm_time_end"}};
  FilterInput in;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) in.dates[i][j] = OrderFilterControlText(FindCtrl(this, kDates[i][j]));
  const auto ids = [this](const char* sel) {
    std::vector<int> out;
    // A reset multi-select holds -1. Dropping it leaves an empty list, so it is not taken for an
    // id to search for.
    for (int id : OrderFilterIds(GetCtrlValue(this, sel)))
      if (id != -1) out.push_back(id);
    return out;
  };
  in.shops = ids("#shop");
  in.warehouses = ids("#warehouse");
  in.logistics = ids("#logistic");
  in.statuses = ids("#trade_status");
  in.flags = ids("#flag_content");
  in.tradeType = GetCtrlInt(this, "#tradetype", 0);
  in.chargeType = GetCtrlInt(this, "#chargetype", 0);
  in.tradeFrom = GetCtrlInt(this, "#sel_tradefrom", 0);
  in.flagState = GetCtrlInt(this, "#flag_state", -1);
  in.customerRemarkChoice = GetCtrlInt(this, "#sel_customer_remark", 0);
  in.customerRemark = GetCtrlText(this, "#edt_customer_remark", L"");
  in.sellerRemarkChoice = GetCtrlInt(this, "#sel_seller_remark", 0);
  in.sellerRemark = GetCtrlText(this, "#edt_sales_remark", L"");
  in.printerRemarkChoice = GetCtrlInt(this, "#sel_printer_remark", 0);
  in.confirmStatus = GetCtrlInt(this, "#sel_confirm_status", 0);
  return in;
}

// Reading and binding are separate stages. An unreadable date shows its own text and leaves the
// list untouched; a refused or failed bind shows the general message. The detail marks are cleared
// only after a successful bind.
void CTradeHistoryWindow::OnFilter() {
  db::SqlFilter filter;
  try {
    filter = BuildFilter(ReadFilterPanel());
  } catch (const OrderFilterStop& stop) {
    ShowMessage(false, stop.text, hwnd());
    return;
  }
  try {
    if (!PageBind("trade_history__sort_trades", {filter.ToValue()})) {
      ShowMessage(false, L"筛选失败！", hwnd());
      return;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"筛选失败！", hwnd());
    return;
  }
  ResetDetailTabs();
}

// Changes the panel's controls only. The rows stay until the user filters again.
void CTradeHistoryWindow::OnReset() { ResetOrderFilterPanel(FindCtrl(this, "#tradesort")); }

bool CTradeHistoryWindow::OnFlagState(const element& he, void*) {
  TradeMenus::FlagStateChanged(he, FindCtrl(this, "#flag_content"));
  return false;
}

// ---- details ----

bool CTradeHistoryWindow::LoadDetailTab(const std::wstring& tab, int tradeId, bool click) {
  // The first column has to equal the panel attribute of the page's tabs, because
  // OnDetailTabExpanded stores that text and it is compared here. An unknown panel name loads
  // nothing.
  static const HisDetailTab kTabs[] = {
      {L"tab_goods", &CTradeHistoryWindow::goodsList_, kHisGoodsKey},
      {L"tab_tradeinfo", &CTradeHistoryWindow::tradeInfo_, "trade_history__get_part_tradeinfo_by_tradeid"},
      {L"tab_sellback", &CTradeHistoryWindow::sellbackList_, "sellback__all_by_tradeid"},
      {L"tab_servicescase", &CTradeHistoryWindow::serviceCaseList_, "servicescase_get_all_by_tradeid"},
      {L"tab_pay", &CTradeHistoryWindow::payList_, "trade_chk__trade_pay"},
      {L"tab_note", &CTradeHistoryWindow::noteList_, "trade_chk__trade_note"},
      {L"tab_log", &CTradeHistoryWindow::logList_, "trade_history__trade_log"},
      {L"tab_drawback_history", &CTradeHistoryWindow::drawbackList_, "trade_query_drawback_history"},
  };
  for (const HisDetailTab& t : kTabs) {
    if (tab != t.panel) continue;
    const element& view = this->*t.view;
    // A view missing from the page is reported as not loaded, the same result as for a tab that
    // needs no new read.
    if (!view) return false;
    // A click reads the shown tab again, except the compensations when they show this order.
    const bool same = view.get_attribute_int(L"loaded", 0) == tradeId;
    // With loaded at 57, a click on order 57 reads the tab again, switching to the tab does not,
    // and the compensation list is skipped in both cases. For order 58 the tab is read either way.
    if (same && (!click || t.view == &CTradeHistoryWindow::drawbackList_)) return false;
    view.xcall("bind", {json::value(t.key), json::value(tradeId)});
    // Marked after the bind, so when the bind throws, the old mark stays and the tab is not taken
    // for loaded with this order.
    view.set_attribute(L"loaded", std::to_wstring(tradeId).c_str());
    return true;
  }
  return false;
}

bool CTradeHistoryWindow::OnTradeRowClick(const element&, void* prm) {
  // The event can name a cell or something inside it, so the search climbs to the enclosing row,
  // which carries the order id and the data attributes.
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (row && row.tag() != L"tr") row = row.find_nearest_parent(L"tr");
  if (!row) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return true;
  }
  const int tradeId = HisRowId(row);
  // A row without an order id fills nothing, and false leaves the event unhandled.
  if (tradeId < 1) return false;
  try {
    // Notes are counted in the live tables: an order only in the archive counts none.
    const int notes = TradeUtils::CountTradeNotes(tradeId);
    SetCtrlInt(this, "#note_count", notes);
    if (const element count = FindCtrl(this, "#note_count")) {
      // With notes present the count is set in red and enlarged. Passing null takes the inline
      // style away again, so the look from the previous order does not remain.
      count.set_style_attribute(L"color", notes > 0 ? L"red" : nullptr);
      count.set_style_attribute(L"font-size", notes > 0 ? L"1.5em" : nullptr);
    }
    // The remarks and TradeNO2 are read from data attributes of the row, the other fields from the
    // text of its cells. The list's template has to supply both, or the field is shown empty.
    SetCtrlText(this, "#customer_remark", row.get_attribute(L"data-CustomerRemark", L""));
    SetCtrlText(this, "#remark", row.get_attribute(L"data-Remark", L""));
    SetCtrlText(this, "#append_remark", row.get_attribute(L"data-AppendRemark", L""));
    SetCtrlText(this, "#edt_tradeno", HisCell(row, L"[field=TradeNO]"));
    SetCtrlText(this, "#edt_nickname", HisCell(row, L"[field=NickName]"));
    SetCtrlText(this, "#edt_tradeno2", row.get_attribute(L"data-TradeNO2", L""));
    SetCtrlText(this, "#edt_postid", HisCell(row, L"[field=PostID]"));
    // The true marks a click, which makes LoadDetailTab read the shown tab again even for the same
    // order.
    LoadDetailTab(currentDetailTab_, tradeId, true);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

bool CTradeHistoryWindow::OnDetailTabExpanded(const element&, void* prm) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const std::wstring panel = tab ? tab.get_attribute(L"panel", L"") : std::wstring();
  if (panel.empty()) return false;
  // Stored before an order is looked for, so a tab opened with nothing chosen is remembered and
  // gets filled by the next row click.
  currentDetailTab_ = panel;
  const int tradeId = HisRowId(CurrentOrderRow());
  if (tradeId < 1) return true;
  // Passes false: going back to a tab that already shows this order does not query again.
  LoadDetailTab(currentDetailTab_, tradeId, false);
  return true;
}

// ---- export ----

void CTradeHistoryWindow::OnExport() {
  try {
    ListExport::ExportListData(tradeList_, hwnd(), {}, trade_query::TradeExportCellText());
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

void CTradeHistoryWindow::OnExportDetail() {
  // The order info panel is not in this table, so exporting while it is shown does nothing. A new
  // tab with a list needs an entry here besides the one in LoadDetailTab.
  const std::pair<const wchar_t*, const element*> kLists[] = {
      {L"tab_goods", &goodsList_},       {L"tab_sellback", &sellbackList_}, {L"tab_servicescase", &serviceCaseList_},
      {L"tab_pay", &payList_},           {L"tab_note", &noteList_},         {L"tab_log", &logList_},
      {L"tab_drawback_history", &drawbackList_},
  };
  for (const auto& [tab, list] : kLists) {
    // The comparison is by text, since currentDetailTab_ is a std::wstring. A missing list control
    // is passed over like a tab that does not match.
    if (currentDetailTab_ != tab || !*list) continue;
    try {
      ListExport::ExportListData(*list, hwnd(), {}, nullptr);
    } catch (const std::exception&) {
      ShowMessage(false, L"导出失败！", hwnd());
    }
    return;
  }
}

bool CTradeHistoryWindow::OnCopyRows(const element&, void* prm) {
  return OrderListEvents::OnCopyRows(this, static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he);
}

// ---- restore ----

void CTradeHistoryWindow::OnRestore() {
  // Takes the current row together with the ticked ones. A row that is both matches the combined
  // selector once, so its id is not sent twice.
  std::vector<int> ids;
  if (tradeList_)
    for (const element& row : tradeList_.select_all(L"tr:checked,tr[check=1]")) ids.push_back(HisRowId(row));
  if (ids.empty()) {
    ShowMessage(false, L"请选择要恢复的订单!", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定恢复选择的订单?")) return;
  // Starts as 0, which is shown as a failure below. If no result row came back, the restore would
  // therefore not be reported as done.
  int code = 0;
  std::wstring summary;
  // The ids go to the procedure as one bound text, so orders 12 and 15 arrive as "12,15" in a
  // single call. An exception here returns before the list is refreshed.
  try {
    // Both statements on one session: the summary lives in its variables.
    ExecuteWithValues(*CreateDbConnection(),
                      "CALL SP_HISTORY_RESTORY_DATA(@his_trade_restore_P_ResultCode, "
                      "@his_trade_restore_P_Summary, :Type, :ids, '');",
                      {db::SqlValue(0), db::SqlValue(JoinIntsA(",", ids))});
    ForEachServerRow("SELECT @his_trade_restore_P_ResultCode, @his_trade_restore_P_Summary",
                     [&](const soci::row& r) {
                       code = static_cast<int>(db::CellInt(r, 0));
                       summary = qv::Utf8ToWide(db::CellText(r, 1));
                       return false;
                     });
  } catch (const std::exception&) {
    ShowMessage(false, L"恢复发生异常,请稍后重试", hwnd());
    return;
  }
  // A refused restore must not look like a done one; the server may still have
  // restored some, so the list is read again either way.
  ShowMessage(code != 0, summary, hwnd());
  if (tradeList_) tradeList_.xcall("refresh", {});
  // The refresh can drop restored orders from the archive list, so details loaded before it must
  // not pass for current.
  ResetDetailTabs();
}

// ---- contact and after-sales ----

void CTradeHistoryWindow::OnRelateWangwang() { TradeContact::Wangwang(hwnd(), CurrentOrderRow()); }
void CTradeHistoryWindow::OnRelateQq() { TradeContact::Qq(hwnd(), CurrentOrderRow()); }
void CTradeHistoryWindow::OnRelateSms() { TradeContact::Sms(hwnd(), CurrentOrderRow(), kHisTable); }
// The group SMS gets the whole list, while the single SMS gets just the current row.
void CTradeHistoryWindow::OnRelateGroupSms() { TradeContact::GroupSms(hwnd(), tradeList_, kHisTable); }
void CTradeHistoryWindow::OnRelateEmail() { TradeContact::Email(hwnd(), CurrentOrderRow()); }
void CTradeHistoryWindow::OnSeeTel() { TradeMenus::SeeArchivedTel(hwnd(), tradeList_); }
void CTradeHistoryWindow::OnServiceCaseDetail() { TradeContact::ServiceCaseDetail(hwnd(), serviceCaseList_); }
// Opened modally without a parameter, and no result is asked for.
void CTradeHistoryWindow::OnDrawbackQuery() { RunWindowModalByName("TradeDrawbackQueryWindow", hwnd(), nullptr, nullptr); }

bool CTradeHistoryWindow::OnSellbackDetail(const element&, void* prm) {
  TradeContact::SellbackDetail(hwnd(), static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he);
  return true;
}

// Looks the event up in the static table first and passes it to the base window when no handler
// there has dealt with it.
bool CTradeHistoryWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CTradeHistoryWindow;
  // The entries hold selectors, event codes and member functions but no window, so one table is
  // enough for the class. Its closing empty entry is the end marker: DispatchEventMap receives no
  // length, so new entries go in front of it.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", int(kListReloadedEvent), &W::OnListReloaded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnConsumed),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_sellbacklist", TABLE_ROW_DBL_CLICK, &W::OnSellbackDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_servicescase", TABLE_ROW_DBL_CLICK, &W::OnServiceCaseDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_servicescase_detail", MENU_ITEM_CLICK, &W::OnServiceCaseDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_wangwang", MENU_ITEM_CLICK, &W::OnRelateWangwang),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_qq", MENU_ITEM_CLICK, &W::OnRelateQq),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_sms", MENU_ITEM_CLICK, &W::OnRelateSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_group_sms", MENU_ITEM_CLICK, &W::OnRelateGroupSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_email", MENU_ITEM_CLICK, &W::OnRelateEmail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_all_trades", BUTTON_CLICK, &W::OnAllTrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#flag_state", SELECT_SELECTION_CHANGED, &W::OnFlagState),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnDetailTabExpanded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_drawback_detail", BUTTON_CLICK, &W::OnDrawbackQuery),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[copy_rows]", MENU_ITEM_CLICK, &W::OnCopyRows),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_restore_histrade", MENU_ITEM_CLICK, &W::OnRestore),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeHistoryWindow);
