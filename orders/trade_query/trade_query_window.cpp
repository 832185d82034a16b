// The order query's spine: registration, the three modes, the settings it reads, the
// context menu's enabling, the order detail and the platform page.
#include "orders/trade_query/trade_query_window.h"

#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/sql_filter.h"
#include "orders/common/order_list_events.h"
#include "orders/common/trade_menu_bodies.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/trade_utils/trade_pages.h"
#include "widgets/db_list/list_events.h"

using htmlayout::dom::element;

namespace trade_query {

namespace {

// Splits at commas and trims each piece, but keeps empty pieces: "1,, 2" gives "1", "" and "2",
// and an empty text gives one empty piece. Callers have to skip the empty ones themselves.
std::vector<std::wstring> SplitTrimmed(const std::wstring& text) {
  std::vector<std::wstring> out;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t comma = text.find(L',', from);
    const std::size_t end = comma == std::wstring::npos ? text.size() : comma;
    out.push_back(Trim(text.substr(from, end - from)));
    if (comma == std::wstring::npos) break;
    // After a trailing comma this equals the text's length. The loop condition still admits that
    // position, so "6," ends with an empty piece, and substr accepts it without throwing.
    from = comma + 1;
  }
  return out;
}

// Read on the first window of a login and kept: a change takes effect at the next start.
std::mutex g_settingsMutex;
std::optional<QuerySettings> g_settings;

void ClearQuerySettings() {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  g_settings.reset();
}
// Hands the reset to the login service while the program's static objects are built.
// ClearQuerySettings takes g_settingsMutex itself, and std::mutex is not recursive, so it must not
// be called by code that holds the lock.
const BasicTools::LoginStateReset kClearQuerySettings(&ClearQuerySettings);

// Returns a copy, so callers never touch the shared value outside the lock. The lock is released
// while the settings are being read; two threads may then both read them, and the later one
// overwrites the first. If the read throws, nothing is kept and the next call tries again.
QuerySettings LoadQuerySettings() {
  {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    if (g_settings) return *g_settings;
  }
  const auto values = BasicTools::GetSysConfigs(
      {"trade_send_to_print", "logistic_post_usekdn", "trade_Only_SelectType", "trade_Only_SelectType_RightType"});
  // A setting that is absent becomes an empty text, which EmptyOrZero treats just like "0".
  const auto get = [&values](const char* key) {
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  };
  QuerySettings s{get("trade_send_to_print"), get("logistic_post_usekdn"), get("trade_Only_SelectType"),
                  get("trade_Only_SelectType_RightType")};
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  g_settings = s;
  return s;
}

// Compares text, not a number: "00" or " 0" counts as set.
bool EmptyOrZero(const std::string& v) { return v.empty() || v == "0"; }

}  // namespace

bool RestrictedSearchApplies(const QuerySettings& s, const std::wstring& userGroups) {
  // Without a type list there would be nothing to restrict the search to, so this test comes
  // before the right group is looked at.
  if (s.onlySelectType.empty() || userGroups == L"0") return false;
  if (EmptyOrZero(s.onlySelectRights)) return true;
  const std::wstring rights = qv::Utf8ToWide(s.onlySelectRights);
  // Whole pieces are compared, not substrings. With the right group "3", the user groups "1, 3"
  // match, while "13" does not. The setting itself is not split, so it stands for one group.
  for (const std::wstring& g : SplitTrimmed(userGroups))
    if (!g.empty() && g == rights) return true;
  return false;
}

// Works from the three numbers alone, so it can be checked without a window. An unfrozen order
// with status 5 and stockout 1 gets freeze, stockoutCancel and gotoCheck; with stockout 0 it loses
// stockoutCancel. Freeze and unfreeze are always opposites.
MenuState MenuStateFor(int frozen, int tradeStatus, int stockout) {
  MenuState m{};
  m.freeze = frozen == 0;
  m.unfreeze = frozen != 0;
  m.recover = tradeStatus == 0;
  m.check = tradeStatus == 2;
  m.cancel = tradeStatus == 2;
  m.reject = (tradeStatus == 8 || tradeStatus == 11) && stockout == 1;
  m.stockoutCancel = tradeStatus == 5 && stockout == 1;
  m.gotoCheck = tradeStatus == 4 || tradeStatus == 5 || tradeStatus == 10;
  return m;
}

}  // namespace trade_query

using namespace trade_query;

namespace {

// Returns a reference into the event's own parameter block, so it must not be kept after the
// handler returns. Use it only for behaviour events; the cast does not check the type.
const element& SourceOf(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

// A decimal order id above 0, else 0.
int ParseTradeId(const element& row) {
  if (!row) return 0;
  const std::wstring text = row.get_attribute(L"rec_id", L"");
  if (text.empty()) return 0;
  wchar_t* end = nullptr;
  const long v = std::wcstol(text.c_str(), &end, 10);
  // Requiring the end of the text refuses ids with trailing characters, so "12a" gives 0 instead
  // of 12. The upper bound keeps the cast to int from losing digits.
  return (*end == 0 && v > 0 && v <= 0x7fffffff) ? static_cast<int>(v) : 0;
}

}  // namespace

const WindowClassRegistration& CTradeQueryWindow::Registration() {
  static const WindowClassRegistration r{"TradeQueryWindow", "CTradeQueryWindow",
                                         L"trade/trade_query/trade_query.html", L"订单查询", 1000, 600,
                                         0x120C0000, 0x520C0000, 0};
  return r;
}

CTradeQueryWindow::~CTradeQueryWindow() = default;

// The elements are looked up first because all later steps work through them. The parameter then
// picks the mode: a list of ids shows just those orders, no parameter gives the restricted search
// or the full paged list. The id list is read during this call and its pointer is not stored.
void CTradeQueryWindow::OnCreate(void* param) {
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#tradegoods_list");
  stockList_ = FindCtrl(this, "#tab_goods_stock");
  sellbackList_ = FindCtrl(this, "#trade_sellbacklist");
  serviceCaseList_ = FindCtrl(this, "#trade_servicescase");
  logList_ = FindCtrl(this, "#trade_loglist");
  noteList_ = FindCtrl(this, "#trade_notelist");
  payList_ = FindCtrl(this, "#trade_paylist");
  tradeInfo_ = FindCtrl(this, "#tradeinfo");
  drawbackList_ = FindCtrl(this, "#tb_drawback_list");
  logisticInfoList_ = FindCtrl(this, "#trade_logisticinfo_list");
  moreOrderList_ = FindCtrl(this, "#trade_morecorder");
  filterBox_ = FindCtrl(this, "#div_filter");
  const element body = FindCtrl(this, "body");
  try {
    manualPostIdMode_ = BasicTools::GetSysConfigInt("trade_Get_LogisticsNo_Manual");
    const QuerySettings s = LoadQuerySettings();
    // Sending back to printing has to be switched on: an absent setting or "0" hides both batch
    // items.
    if (EmptyOrZero(s.sendToPrint))
      for (const char* id : {"#mnu_trade_more_reject", "#mnu_stockout_more_cancel"})
        SetCtrlAttr(this, id, L"style", L"display:none");
    if (EmptyOrZero(s.postUseKdn) && body) body.set_attribute(L"close_kdn", L"true");
  } catch (const std::exception&) {
    // The settings only hide items; without them the window still lists orders.
  }
  try {
    if (param) {
      associated_ = true;
      if (body) body.set_attribute(L"show_mode", L"simple");
      BindAssociatedOrders(*static_cast<const std::vector<int>*>(param));
    } else {
      // This usually comes from the cache. If the first read above failed, it is tried again here,
      // and a second failure is no longer ignored, because the choice between restricted and full
      // list depends on it.
      const QuerySettings s = LoadQuerySettings();
      if (RestrictedSearchApplies(s, BasicTools::GetCurrentUser().GroupIds)) {
        // No order list is bound in this mode; the user has to search first.
        EnterRestrictedSearchMode(s.onlySelectType);
      } else if (!PageBind("trade_query__select_all_trades", {})) {
        // Leaves the rest of the setup undone and ends in the load message below.
        throw std::runtime_error("order list");
      }
    }
    // The table holds pointers to the members, so it must come after the lookups at the top. Only
    // the statement key is handed over here, not an order id, as no order has been chosen yet.
    const std::pair<element*, const char*> kAttach[] = {
        {&goodsList_, "trade_query__select_trade_goods"},
        {&stockList_, "trade_chk__trade_goods_stock"},
        {&sellbackList_, "sellback__all_by_tradeid"},
        {&serviceCaseList_, "servicescase_get_all_by_tradeid"},
        {&logList_, "trade_chk__trade_log"},
        {&noteList_, "trade_chk__trade_note"},
        {&payList_, "trade_chk__trade_pay"},
        {&drawbackList_, "trade_query_drawback_history"},
        {&logisticInfoList_, "logistic_way_info"},
        {&moreOrderList_, "trade_chk_trade_moreorder"},
    };
    for (const auto& [list, key] : kAttach)
      if (*list) list->xcall("attach", {json::value(key)});
    currentDetailTab_ = L"tab_goods";
    LoadSavedFilterTags();
    if (const element status = FindCtrl(this, "#trade_status  widget")) {
      // The values use the same coding as the status MenuStateFor tests: 0, cancelled, enables
      // recover there, and 2, awaiting review, enables check and cancel.
      static const std::pair<int, const wchar_t*> kStates[] = {{0, L"已取消"}, {1, L"预订单"}, {2, L"待审核"},
                                                               {4, L"待结算"}, {5, L"待发货"}, {10, L"委外发货"},
                                                               {11, L"已完成"}};
      for (const auto& [value, text] : kStates) {
        element option = element::create(*status.document(), L"option", text);
        status.append(option);
        option.set_attribute(L"value", std::to_wstring(value));
      }
    }
    // Sets the attribute for the search type the page starts with; after this it follows each
    // change of the selection.
    ShowTimeLimit();
    SetCtrlText(this, "#time_limit", GetDateText(-10));
    SetCtrlText(this, "#time_limit_end", GetDateText(0));
  } catch (const std::exception&) {
    ShowMessage(false, L"订单信息加载失败!", hwnd());
  }
}

bool CTradeQueryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  // Built at the first event and then shared by all windows of this class, although the lambda
  // captures the window that happened to be first. The Add...Events methods must therefore add
  // entries that suit every window, never ones that depend on the state of a single window.
  static const EventList map = [this] {
    EventList m;
    AddSpineEvents(m);
    AddSearchEvents(m);
    AddDetailEvents(m);
    AddFilterEvents(m);
    AddPanelEvents(m);
    AddExportEvents(m);
    AddFactEvents(m);
    AddAftersalesEvents(m);
    AddStateEvents(m);
    AddChangeEvents(m);
    AddUndoEvents(m);
    AddPrintEvents(m);
    AddLogisticsEvents(m);
    // Its selector covers every menu item with an id, so it has to stay behind the specific
    // entries to serve only as their fallback.
    AddPendingEvents(m);
    // The table is passed on as a bare pointer without a length; this empty entry marks its end.
    m.push_back({});
    return m;
  }();
  return DispatchEventMap(this, map.data(), he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CTradeQueryWindow::AddSpineEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", int(kListReloadedEvent), &W::OnListReloaded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnTradeDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_show_trade_url", MENU_ITEM_CLICK, &W::OnShowTradeUrl),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list > tr", POPUP_REQUEST, &W::OnMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_type", SELECT_SELECTION_CHANGED, &W::OnSearchTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
  });
}

// Every item of the two menus has its own row above; one that lost it says so here
// instead of doing nothing.
void CTradeQueryWindow::AddPendingEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_menu li[id], #trade_goods_menu li[id]", MENU_ITEM_CLICK,
               &W::OnPending),
  });
}

bool CTradeQueryWindow::OnPending(const element& he, void* prm) {
  // The element that caused the event is preferred; the handler's own element stands in when the
  // event names none.
  const element item = SourceOf(prm) ? SourceOf(prm) : he;
  // An item that opens a sub-menu is no action of its own.
  if (item.find_first(L":root > menu")) return false;
  ShowFeatureUnavailable(hwnd(), qv::WideToUtf8(item.get_attribute(L"id", L"trade_query")).c_str());
  return true;
}

void CTradeQueryWindow::ResetDetailTabs() {
  for (const element* e : {&goodsList_, &tradeInfo_, &stockList_, &sellbackList_, &serviceCaseList_, &noteList_,
                           &payList_, &logList_, &drawbackList_, &logisticInfoList_, &moreOrderList_})
    if (*e) e->set_attribute(L"loaded", L"");
}

// Paging, refreshing and a new page size replace the rows without the window's doing:
// the marks go with them, so no tab keeps showing another order's rows as current.
bool CTradeQueryWindow::OnListReloaded(const element&, void*) {
  ResetDetailTabs();
  // The event is only observed here. Returning false leaves it open to other handlers.
  return false;
}

// An empty id list leaves the order list unbound, so no filter without ids is ever sent.
void CTradeQueryWindow::BindAssociatedOrders(const std::vector<int>& ids) {
  if (ids.empty() || !tradeList_) return;
  db::SqlFilter filter;
  filter.AddIdList("tt.TradeID", ids);
  json::value ret;
  tradeList_.xcall("bind", {json::value("trade_query__associate_trades"), filter.ToValue()}, &ret);
  // A map as the answer is the error form. The throw reaches the catch in OnCreate, which shows
  // the load message.
  if (ret.is_map()) throw std::runtime_error("associated orders");
  ResetDetailTabs();
}

// Hides all search types and then shows the listed ones again, selecting the first that exists.
// With "6, x, 12" and options for 6 and 12, both of these appear, "x" is skipped and 6 is
// selected.
void CTradeQueryWindow::EnterRestrictedSearchMode(const std::string& types) {
  if (const element body = FindCtrl(this, "body")) body.set_attribute(L"only_select", L"true");
  const element select = FindCtrl(this, "#select_type");
  if (!select) return;
  for (const element& option : select.select_all(L"option")) option.set_style_attribute(L"display", L"none");
  bool first = true;
  for (const std::wstring& piece : SplitTrimmed(qv::Utf8ToWide(types))) {
    // Only whole numbers name an option: the text never becomes part of a selector.
    if (piece.empty() || piece.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
    const element option = select.find_first(L"option[value=\"" + piece + L"\"]");
    if (!option) continue;
    option.set_style_attribute(L"display", L"block");
    if (first) {
      // Reached only by a number that has an option, so a long run of digits without one never
      // gets to stoi, which would throw on overflow.
      select.set_value(json::value(std::stoi(piece)));
      first = false;
    }
  }
  // The selection was changed by code, so the date attribute is brought in line with it
  // explicitly.
  ShowTimeLimit();
}

// Four search types turn the date range on. Any other value turns it off, including the 0 used
// when the selection cannot be read.
void CTradeQueryWindow::ShowTimeLimit() {
  const int type = GetCtrlInt(this, "#select_type", 0);
  const bool dated = type == 6 || type == 12 || type == 20 || type == 22;
  if (const element body = FindCtrl(this, "body")) body.set_attribute(L"time_limit", dated ? L"block" : L"none");
}

bool CTradeQueryWindow::OnSearchTypeChanged(const element&, void*) {
  ShowTimeLimit();
  return true;
}

bool CTradeQueryWindow::OnMenuRequest(const element& owner, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // Requests for other menus are left unhandled, and menuRow_ keeps its earlier row.
  if (!p->he || p->he.get_attribute(L"id", L"") != L"trade_menu") return false;
  menuRow_ = owner;
  // The items are enabled by the first checked or marked row, while menuRow_ remembers the row
  // that raised the menu. These are two separate lookups and need not agree.
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked,tr[check=1]") : element();
  const auto value = [&row](const wchar_t* name) { return row ? row.get_attribute_int(name, 0) : 0; };
  // Attribute names are matched without regard to case, as the engine does.
  const MenuState s = MenuStateFor(value(L"data-bfreezed"), value(L"data-TradeStatus"), value(L"data-bStockout"));
  const std::pair<const char*, bool> kItems[] = {
      {"#mnu_freeze", s.freeze},          {"#mnu_unfreeze", s.unfreeze},
      {"#mnu_trade_recover", s.recover},  {"#mnu_trade_check", s.check},
      {"#mnu_trade_reject", s.reject},    {"#mnu_trade_cancel", s.cancel},
      {"#mnu_stockout_cancel", s.stockoutCancel}, {"#mnu_goto_check", s.gotoCheck},
  };
  // The same menu elements serve every request, so both branches are needed: without the first, an
  // item disabled for one order would stay disabled for the next. Items not in the table are left
  // as they are.
  for (const auto& [id, enabled] : kItems) {
    if (enabled) {
      RemoveCtrlAttr(this, id, L"disabled");
      // The third argument names the states to set, the fourth those to clear; the other branch
      // swaps them.
      SetCtrlState(this, id, 0, htmlayout::STATE_DISABLED);
    } else {
      SetCtrlAttr(this, id, L"disabled", L"1");
      SetCtrlState(this, id, htmlayout::STATE_DISABLED, 0);
    }
  }
  return true;
}

bool CTradeQueryWindow::OnTradeRowDoubleClick(const element&, void* prm) {
  element row = SourceOf(prm);
  // The click may come from a cell or something inside it, whereas the id is kept on the row.
  if (row && row.tag() != L"tr") row = row.find_nearest_parent(L"tr");
  int tradeId = ParseTradeId(row);
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return true;
  }
  // The window receives the address of a local variable. That works because the call is modal and
  // the variable outlives the window.
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
  return true;
}

void CTradeQueryWindow::OnTradeDetail() {
  // Unlike the context menu's enabling, this accepts just the checked state, not a check="1" mark.
  // With no such row the item does nothing and shows no message.
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  if (!row) return;
  int tradeId = ParseTradeId(row);
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return;
  }
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
}

void CTradeQueryWindow::OnShowTradeUrl() {
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  if (!row) return;
  TradeUtils::OpenPlatformTradePage(ParseTradeId(row), hwnd());
}

void CTradeQueryWindow::OnSeeTel() { TradeMenus::SeeTel(hwnd(), tradeList_); }

QV_REGISTER_WINDOW(CTradeQueryWindow);
