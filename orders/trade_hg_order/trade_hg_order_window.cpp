// The customs order window's spine: creation, the list binds, the shop and state
// trees, show all and the export of the list.
#include "orders/trade_hg_order/trade_hg_order_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "widgets/db_list/list_events.h"

using htmlayout::dom::element;

namespace {

// Creation, show all and both trees bind this one statement and differ only in the filter they
// pass.
constexpr char kHgListKey[] = "trade_hg_order_query";

// Reads an optional sign and the digits after it and ignores the rest: "12abc" gives 12, "-3"
// gives -3. Text without a leading number gives 0, so a caller cannot tell it from a real 0.
int HgLeadingInt(const std::wstring& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  long long v = 0;
  bool digits = false;
  // The bound on v is tested before a digit is added, so the largest result is 99999999 * 10 + 9 =
  // 999999999, which fits an int. Longer input is cut, not overflowed: "1234567890" stops at
  // 123456789.
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9' && v < 100000000; ++i, digits = true)
    v = v * 10 + (text[i] - L'0');
  return digits ? static_cast<int>(negative ? -v : v) : 0;
}

}  // namespace

namespace trade_hg_order {

const wchar_t* CustomsStateText(int state) {
  static const wchar_t* const kStates[] = {L"待认证确认",   L"认证失败",       L"订单待推送", L"订单推送失败",
                                           L"支付单待推送", L"支付单推送失败", L"运单待推送", L"运单推送失败",
                                           L"推送成功",     L"海关验证失败",   L"已关闭"};
  // The upper bound must follow the table: adding a state text means raising the 10, and the
  // position of a text is its state number.
  return state >= 0 && state <= 10 ? kStates[state] : L"";
}

// State 8 splits the menu. States below 8 offer only the logistics change, 8 and 9 offer query and
// close, and 10 offers query alone, since its order is already closed.
CustomsMenu CustomsMenuFor(int state) {
  CustomsMenu m;
  m.query = state >= 8;
  m.close = !(state < 8 || state == 10);
  m.logistic = state < 8;
  return m;
}

// Called with a field name and the raw cell value. Fields not named here pass through unchanged.
// An unknown order type or source also keeps its raw value, while an unknown site or customs state
// becomes empty.
std::wstring ExportCellText::operator()(const std::wstring& field, const std::wstring& value) {
  if (field == L"LogisticID") {
    // The name map is loaded on the first logistics cell and kept for later ones, so an export
    // without that column does not load it.
    if (!logistics_)
      logistics_ =
          FieldTransform::GetMapValue("transform_common__get_logisticname", "common__get_logisticname");
    return logistics_->GetValue(HgLeadingInt(value));
  }
  if (field == L"TradeType") {
    static const wchar_t* const kTypes[] = {L"无", L"零售业务", L"批发业务", L"现款销售", L"售后换货"};
    // Compares the whole text, so an empty value or "01" matches no code and is returned as it
    // came. HgLeadingInt would have turned them into 0 and 1.
    for (int i = 0; i < 5; ++i)
      if (value == std::to_wstring(i)) return kTypes[i];
    return value;
  }
  if (field == L"TradeFrom") {
    static const wchar_t* const kFroms[] = {L"API抓单", L"手工新建", L"现款销售", L"Excel导入", L"售后建单"};
    // These codes start at 1, hence the i - 1: the value "2" takes the second text.
    for (int i = 1; i <= 5; ++i)
      if (value == std::to_wstring(i)) return kFroms[i - 1];
    return value;
  }
  if (field == L"OrderFrom") {
    // The site code is the index, so the gaps have to stay; removing one would shift the texts
    // behind it. A value without a leading number reads as 0 and takes the first entry.
    static const wchar_t* const kSites[20] = {
        L"自建网站", L"淘宝",     L"天猫",     L"天猫国际", L"善融商务",   L"1号店", L"苏宁易购", L"宁波保税",
        L"洋码头",   L"顺丰嘿客", L"",         L"",         L"唯品会平台", L"",      L"",         L"",
        L"",         L"",         L"京东国际", L""};
    const int code = HgLeadingInt(value);
    return code >= 0 && code < 20 ? kSites[code] : L"";
  }
  if (field == L"OuterTradeStatus") return CustomsStateText(HgLeadingInt(value));
  return value;
}

}  // namespace trade_hg_order

const WindowClassRegistration& CTradeHgOrderWindow::Registration() {
  static const WindowClassRegistration r{"TradeHgOrderWindow",
                                         "CTradeHgOrderWindow",
                                         L"trade/trade_hg/trade_hg_order.html",
                                         L"订单管理",
                                         800,
                                         600,
                                         0x120C0000,
                                         0x520C0000,
                                         0};
  return r;
}

// Lets go of the page elements by overwriting the handles with empty ones.
CTradeHgOrderWindow::~CTradeHgOrderWindow() {
  for (element* e : {&tradeList_, &goodsList_, &serviceCaseList_, &logList_, &noteList_, &payList_})
    *e = element();
}

// The handles are looked up first because PageBind gives up at once when tradeList_ is empty. The
// detail lists only learn their statement here; their rows depend on an order being chosen.
void CTradeHgOrderWindow::OnCreate(void*) {
  try {
    tradeList_ = FindCtrl(this, "#trade_list");
    goodsList_ = FindCtrl(this, "#tradegoods_list");
    serviceCaseList_ = FindCtrl(this, "#trade_servicescase");
    logList_ = FindCtrl(this, "#trade_loglist");
    noteList_ = FindCtrl(this, "#trade_notelist");
    payList_ = FindCtrl(this, "#trade_paylist");
    // A bind that reports failure is turned into an exception so that it shares the message below.
    // The detail lists then stay unattached.
    if (!PageBind(kHgListKey, {})) throw std::runtime_error("bind");
    const std::pair<element*, const char*> kAttached[] = {
        {&goodsList_, "trade_hg_order_trade_goods"}, {&serviceCaseList_, "servicescase_get_all_by_tradeid"},
        {&logList_, "trade_chk__trade_log"},         {&noteList_, "trade_chk__trade_note"},
        {&payList_, "trade_chk__trade_pay"},
    };
    for (const auto& [list, key] : kAttached)
      if (*list) list->xcall("attach", {json::value(key)});
    currentDetailTab_ = L"tab_goods";
  } catch (const std::exception&) {
    ShowMessage(false, L"订单信息加载失败!", hwnd());
  }
}

// The common way to replace the list's rows. It fails without a list control, or when the script
// answers with a map that has a "code" entry; an answer of another kind counts as success. The
// detail marks are cleared even after a reported failure, but not when xcall throws, and that
// exception goes to the caller.
bool CTradeHgOrderWindow::PageBind(const char* key, const db::SqlFilter& filter) {
  if (!tradeList_) return false;
  json::value result;
  tradeList_.xcall("page_bind", {json::value(key), filter.ToValue()}, &result);
  ResetDetailTabs();
  return !(result.is_map() && !result.get_item("code").is_undefined());
}

// Empties the loaded attribute on the detail lists, so that none still claims to show an order
// from the rows that were replaced.
void CTradeHgOrderWindow::ResetDetailTabs() {
  for (const element* e : {&goodsList_, &serviceCaseList_, &noteList_, &payList_, &logList_})
    if (*e) e->set_attribute(L"loaded", L"");
}

// Paging and refreshing replace the rows without the window's doing: the marks go too.
bool CTradeHgOrderWindow::OnListReloaded(const element&, void*) {
  ResetDetailTabs();
  return false;
}

void CTradeHgOrderWindow::RefreshList() {
  if (tradeList_) tradeList_.xcall("refresh", {});
  ResetDetailTabs();
}

// Gives an empty element when there is no list or no chosen row, so callers have to test the
// result before using it.
element CTradeHgOrderWindow::FirstChosenRow() const {
  const std::vector<element> rows = tradeList_ ? TradeBatch::CheckedRows(tradeList_) : std::vector<element>();
  return rows.empty() ? element() : rows.front();
}

void CTradeHgOrderWindow::OnAllTrades() {
  PageBind(kHgListKey, {});
}

// The chosen option arrives in the event parameters, not in the element argument. No option or the
// value 0 adds no condition and shows the orders of all shops. The event is consumed even when the
// query fails, as the message has already been shown.
bool CTradeHgOrderWindow::OnShopTree(const element&, void* prm) {
  const element option = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const int shop = option ? TradeBatch::LeadingIntAttr(option, L"value") : 0;
  db::SqlFilter f;
  if (shop != 0) f.Add(" AND tl.ShopID=" + std::to_string(shop));
  try {
    if (!PageBind(kHgListKey, f)) ShowMessage(false, L"查询失败！", hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"查询失败！", hwnd());
  }
  return true;
}

// Here 0 is a real customs state, so "no restriction" is -1 instead: "-1" binds an empty filter
// and "0" binds OuterTradeStatus=0. An empty value counts as 0. Without an option nothing is
// bound, unlike in the shop tree.
bool CTradeHgOrderWindow::OnStateTree(const element&, void* prm) {
  const element option = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!option) return true;
  const std::wstring value = option.get_attribute(L"value", L"");
  const int state = value.empty() ? 0 : HgLeadingInt(value);
  db::SqlFilter f;
  if (state != -1) f.Add(" AND tl.OuterTradeStatus=" + std::to_string(state));
  try {
    if (!PageBind(kHgListKey, f)) ShowMessage(false, L"查询失败！", hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"查询失败！", hwnd());
  }
  return true;
}

void CTradeHgOrderWindow::OnExport() {
  try {
    // A new ExportCellText per export starts without a name map, so logistics names changed since
    // the last export are picked up.
    ListExport::ExportListData(tradeList_, hwnd(), {}, trade_hg_order::ExportCellText());
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

bool CTradeHgOrderWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  // Built once, on the first event, and then shared by the windows of this class. That works
  // because the entries name member functions and selectors, and the window itself is passed to
  // DispatchEventMap on each call.
  static const EventList map = [this] {
    using namespace htmlayout;
    using W = CTradeHgOrderWindow;
    EventList m = {
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", int(kListReloadedEvent), &W::OnListReloaded),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnShopTree),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_order_status", SELECT_SELECTION_CHANGED, &W::OnStateTree),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_all_trades", BUTTON_CLICK, &W::OnAllTrades),
    };
    AddFilterEvents(m);
    AddActionEvents(m);
    AddDetailEvents(m);
    // The empty entry ends the table. DispatchEventMap gets a bare pointer without a length, so
    // this must stay behind the last group of entries.
    m.push_back({});
    return m;
  }();
  return DispatchEventMap(this, map.data(), he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CTradeHgOrderWindow);
