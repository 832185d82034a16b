/*
 * Lists the orders of the logged-in distributor and shows the goods or the log of the chosen one
 * in tabs below. Opening is refused without a distributor login; after that, the handlers that
 * bind the list first refill a temporary shop table on the database session and then pass a query
 * key to the list. A new page of orders empties the mark on both detail lists, and a row click or
 * tab change lets LoadTab read the visible one when its mark no longer fits. Order ids travel as
 * the rec_id attribute of the rows.
 */
#include "money/distri_trade_query/distri_trade_query_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "money/common/login_distributor.h"
#include "orders/common/trade_menu_bodies.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/trade_utils/trade_imports.h"

using htmlayout::dom::element;

namespace distri_trade_query {

// The temporary table belongs to the database session, so each login has its own rows. It survives
// between calls, hence the delete before the insert: without it, shops would double and blocked
// ones would stay. An unset @cur_user_id counts as user 0. Failures raise to the caller.
void RebuildDistributorShopList() {
  ExecuteSql("CREATE TEMPORARY TABLE IF NOT EXISTS temp_query_distri_shoplist (ShopID INT(11) NOT NULL DEFAULT '0')");
  ExecuteSql("DELETE FROM temp_query_distri_shoplist");
  ExecuteSql(
      "INSERT INTO temp_query_distri_shoplist (ShopID) SELECT s.ShopID FROM g_cfg_shoplist s WHERE s.bDistribute=1 "
      "AND s.bBlockUp=0 AND s.DistributorID IN (SELECT u.DistributorID FROM g_sys_userlist u "
      "WHERE u.Uid=IFNULL(@cur_user_id,0) AND u.bDistribute=1)");
}

namespace {

// Accepts only text that is a number to its last character: "12" gives 12, "12a" is refused and
// leaves id untouched.
bool ParseId(const std::wstring& text, int* id) {
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  const long v = std::wcstol(text.c_str(), &end, 10);
  if (*end != 0) return false;
  *id = static_cast<int>(v);
  return true;
}

}  // namespace

// Turns shop and logistics ids into names for the export and passes other fields through. Each map
// is fetched at the first cell that needs it and kept in the object, so a long export does not
// fetch it per row.
std::wstring ExportCellText::operator()(const std::wstring& field, const std::wstring& value) {
  std::shared_ptr<const FieldTransform::CMapValue>* map = nullptr;
  if (field == L"ShopID") {
    if (!shops_) shops_ = FieldTransform::GetMapValue("transform_common__get_shopname", "common__get_shopname");
    map = &shops_;
  } else if (field == L"LogisticID") {
    if (!logistics_)
      logistics_ = FieldTransform::GetMapValue("transform_common__get_logisticname", "common__get_logisticname");
    map = &logistics_;
  } else {
    return value;
  }
  int id = 0;
  // Text that is no id is looked up as 0, and a map that could not be had gives an empty cell, not
  // the raw number.
  if (!ParseId(value, &id)) id = 0;
  return *map ? (*map)->GetValue(id) : std::wstring();
}

}  // namespace distri_trade_query

namespace {

constexpr const char* kAllTrades = "distri_trade_query__select_all_trades";

// Gives 0 for everything that is no usable order id, so callers need one test: "120" gives 120,
// while "120x", "-5", an empty attribute and a missing row give 0.
int RowOrderId(const element& row) {
  if (!row) return 0;
  const std::wstring text = row.get_attribute(L"rec_id", L"");
  wchar_t* end = nullptr;
  const long v = text.empty() ? 0 : std::wcstol(text.c_str(), &end, 10);
  return (!text.empty() && *end == 0 && v > 0 && v <= 0x7fffffff) ? static_cast<int>(v) : 0;
}

std::wstring CellOf(const element& row, const wchar_t* selector) {
  const element cell = row ? row.find_first(selector) : element();
  return cell ? cell.text() : L"";
}

}  // namespace

const WindowClassRegistration& CDistributorTradeQueryWindow::Registration() {
  static const WindowClassRegistration r{"DistributorTradeQueryWindow",
                                         "CDistributorTradeQueryWindow",
                                         L"money/distributor/distri_trade_query.html",
                                         L"分销订单查询",
                                         1000,
                                         600,
                                         0x120C0000,
                                         0x520C0000,
                                         0};
  return r;
}

CDistributorTradeQueryWindow::~CDistributorTradeQueryWindow() = default;

// Runs before the window's content is set up; a distributor id of 0 stops the creation.
bool CDistributorTradeQueryWindow::OnCreating(void*) {
  return money::LoginDistributorOrRefuse(this, L"当前登录账号不是分销商账号，不能查看分销订单") != 0;
}

void CDistributorTradeQueryWindow::OnCreate(void*) {
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#tradegoods_list");
  logList_ = FindCtrl(this, "#trade_loglist");
  try {
    // Set before the first read, so a failed load leaves the search, filter and show-all buttons
    // working for another try.
    enabled_ = true;
    distri_trade_query::RebuildDistributorShopList();
    PageBind(kAllTrades, {});
    if (goodsList_) goodsList_.xcall("attach", {json::value("distri_trade_query__trade_goods")});
    if (logList_) logList_.xcall("attach", {json::value("trade_chk__trade_log")});
    // No tab event has told the open tab yet, so the first row click relies on this value.
    currentTab_ = L"tab_goods";
    if (const element status = FindCtrl(this, "#trade_status widget")) {
      static const std::pair<const wchar_t*, const wchar_t*> kStatuses[] = {
          {L"0", L"已取消"}, {L"1", L"预订单"}, {L"2", L"待审核"}, {L"4", L"待结算"},
          {L"5", L"待发货"}, {L"10", L"委外发货"}, {L"11", L"已完成"}};
      for (const auto& [code, text] : kStatuses) {
        element option = element::create(*status.document(), L"option", text);
        status.append(option);
        option.set_attribute(L"value", code);
      }
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"订单信息加载失败!", hwnd());
  }
}

bool CDistributorTradeQueryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistributorTradeQueryWindow;
  // The three entries for the filter panel share one handler, because edits, selects and check
  // buttons report a change by different events.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnDetailTabChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnOrderDetailMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_all_trades", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &W::OnRefresh),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradesort [id]", EDIT_VALUE_CHANGED, &W::OnPanelChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradesort [id]", SELECT_SELECTION_CHANGED, &W::OnPanelChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradesort [id]", BUTTON_STATE_CHANGED, &W::OnPanelChanged),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Puts the query key in front of the values and calls the list. A map or a plain false as the
// answer means failure; any other answer, none included, counts as success. A missing list is a
// failure too.
bool CDistributorTradeQueryWindow::PageBind(const char* key, const std::vector<json::value>& values) {
  if (!tradeList_) return false;
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  json::value ret;
  tradeList_.xcall("page_bind", args, &ret);
  return !ret.is_map() && !(ret.is_bool() && !ret.get(true));
}

// An empty mark never equals an order number, so the next LoadTab reads even for the same order.
void CDistributorTradeQueryWindow::MarkTabsStale() {
  if (goodsList_) goodsList_.set_attribute(L"loaded", L"");
  if (logList_) logList_.set_attribute(L"loaded", L"");
}

// Only the visible tab reads, and only when its order changed (or its rows were
// emptied by a new page of the list).
void CDistributorTradeQueryWindow::LoadTab(int tradeId, bool click) {
  const bool goods = currentTab_ == L"tab_goods";
  if (!goods && currentTab_ != L"tab_log") return;
  const element& view = goods ? goodsList_ : logList_;
  if (!view) return;
  const std::wstring mark = std::to_wstring(tradeId);
  // With order 57 marked, switching back to the tab reads nothing. Clicking its row again reads
  // only if the view has no row besides the header, which also covers an order that had no rows
  // before.
  if (view.get_attribute(L"loaded", L"") == mark && (!click || view.find_first(L"tr:not(.header)"))) return;
  view.xcall("bind", {json::value(goods ? "distri_trade_query__trade_goods" : "trade_chk__trade_log"),
                      json::value(tradeId)});
  // Set after the bind, so a bind that raises leaves the old mark and the next click tries again.
  view.set_attribute(L"loaded", mark);
}

bool CDistributorTradeQueryWindow::OnRowClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // The event may name a cell or something inside it; the order id sits on the row.
  if (row && row.tag() != L"tr") row = row.find_nearest_parent(L"tr");
  if (!row) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return true;
  }
  const int tradeId = RowOrderId(row);
  // A row without an order id is left to the other handlers.
  if (tradeId < 1) return false;
  try {
    SetCtrlText(this, "#edt_tradeno", CellOf(row, L"[field=TradeNO]"));
    SetCtrlText(this, "#edt_nickname", CellOf(row, L"[field=NickName]"));
    SetCtrlText(this, "#edt_tradeno2", row.get_attribute(L"data-TradeNO2", L""));
    LoadTab(tradeId, true);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

bool CDistributorTradeQueryWindow::OnDetailTabChanged(const element&, void* prm) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const std::wstring panel = tab ? tab.get_attribute(L"panel", L"") : std::wstring();
  if (panel.empty()) return true;
  currentTab_ = panel;
  // With no row checked the tab is only remembered, and the next row click fills it.
  const int tradeId = RowOrderId(tradeList_ ? tradeList_.find_first(L"tr:checked") : element());
  if (tradeId < 1) return true;
  try {
    LoadTab(tradeId, false);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

// The detail window gets the address of this parameter, which is valid because the modal call
// returns only once that window is closed.
void CDistributorTradeQueryWindow::OpenDetail(int tradeId) {
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return;
  }
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
}

bool CDistributorTradeQueryWindow::OnRowDoubleClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (row && row.tag() != L"tr") row = row.find_nearest_parent(L"tr");
  // A double click on the header is ignored here; its missing id would otherwise bring up the
  // invalid-order message.
  if (!row || row.test(L".header")) return false;
  OpenDetail(RowOrderId(row));
  return true;
}

void CDistributorTradeQueryWindow::OnOrderDetailMenu() {
  // With no row checked the id is 0, which OpenDetail answers with its message.
  OpenDetail(RowOrderId(tradeList_ ? tradeList_.find_first(L"tr:checked") : element()));
}

void CDistributorTradeQueryWindow::OnSeeTel() { TradeMenus::SeeTel(hwnd(), tradeList_); }

void CDistributorTradeQueryWindow::OnExport() {
  if (!tradeList_) return;
  try {
    // Every export gets a new converter, so shop and logistics names are looked up afresh each
    // time.
    ListExport::ExportListData(tradeList_, hwnd(), {}, distri_trade_query::ExportCellText());
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

// The import stages its rows in the session's own copy of the import table; emptying
// the shared table first would drop the rows other workstations are importing.
void CDistributorTradeQueryWindow::OnImport() {
  if (enabled_) TradeUtils::ImportTrades(hwnd());
}

void CDistributorTradeQueryWindow::OnShowAll() {
  if (!enabled_) return;
  try {
    distri_trade_query::RebuildDistributorShopList();
    PageBind(kAllTrades, {});
  } catch (const std::exception&) {
    ShowMessage(false, L"搜索失败！", hwnd());
  }
  // Done after a failure as well: at worst the next click reads a tab once more.
  MarkTabsStale();
}

// Refills the shop table alone. The list is not bound here, and the tabs keep their marks.
void CDistributorTradeQueryWindow::OnRefresh() {
  if (!enabled_) return;
  try {
    distri_trade_query::RebuildDistributorShopList();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CDistributorTradeQueryWindow);
