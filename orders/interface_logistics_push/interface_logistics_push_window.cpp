/*
 * Pages orders by their sync state and lets the user move the chosen ones to another state. Each
 * list view is a statement key handed to Page, and a row click fills the order's info and then its
 * goods. The state commands read the chosen rows with Chosen, ask once, write to g_if_orderlist
 * and refresh the list. Marking and cancelling share ChangeState, which filters twice: by the
 * state the page shows and again by the state the server holds. Queueing again skips both filters.
 */
#include "orders/interface_logistics_push/interface_logistics_push_window.h"

#include <cstdio>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

const char kIfAllKey[] = "interface_logistics_push__tradelist_all";
const char kIfByStatusKey[] = "interface_logistics_push__tradelist_bystatus";
const char kIfGoodsKey[] = "interface_logistics_push__trade_goods";
const char kIfInfoKey[] = "interface_logistics_push__trade_info";

element IfPushEventRow(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  // A click that did not come from a table row gives an empty element, which callers test like a
  // null.
  return p && p->he && p->he.tag() == L"tr" ? p->he : element();
}

// An attribute that holds a whole decimal number, and nothing else.
bool IfPushAttrInt(const element& row, const wchar_t* name, int& out) {
  // `out` is written only on success. " 12 " gives 12 and "-12" gives -12, while "12a", "-" and an
  // empty text are refused.
  if (!row.has_attribute(name)) return false;
  const std::wstring text = Trim(row.get_attribute(name, L""));
  // Nine characters at most keep the value below 1,000,000,000, so the int sum cannot overflow.
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A minus counts as a sign only in front and only when something follows it; elsewhere it
    // fails the digit test below.
    if (text[i] == L'-' && i == 0 && text.size() > 1) continue;
    if (text[i] < L'0' || text[i] > L'9') return false;
    v = v * 10 + (text[i] - L'0');
  }
  out = text[0] == L'-' ? -v : v;
  return true;
}

// `format` must take exactly one int, and the finished text must fit 256 wide characters with its
// terminator.
std::wstring IfPushFormat(const wchar_t* format, int n) {
  wchar_t buf[256];
  std::swprintf(buf, sizeof buf / sizeof buf[0], format, n);
  return buf;
}

}  // namespace

const WindowClassRegistration& CInterfaceLogisticsPushWindow::Registration() {
  static const WindowClassRegistration r{"InterfaceLogisticsPushWindow", "CInterfaceLogisticsPushWindow",
                                         L"trade/trade_push/interface_logistics_push.html", L"外部接口物流同步",
                                         900, 600, 0x12000000, 0x52000000, 0x80000};
  return r;
}

CInterfaceLogisticsPushWindow::~CInterfaceLogisticsPushWindow() {
  tradeList_ = goodsList_ = tradeInfo_ = element();
}

void CInterfaceLogisticsPushWindow::OnCreate(void*) {
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#trade_goods_list");
  tradeInfo_ = FindCtrl(this, "#trade_info");
  // The window opens on state 0, the orders waiting for sync. The goods list is attached to its
  // statement without an order; the first row click supplies one.
  Page(kIfByStatusKey, {json::value(0)});
  if (goodsList_) goodsList_.xcall("attach", {json::value(kIfGoodsKey)});
}

void CInterfaceLogisticsPushWindow::Page(const char* key, const std::vector<json::value>& values) {
  if (!tradeList_) return;
  // page_bind takes the key first and the statement's values after it, in order:
  // Page(kIfByStatusKey, {0}) calls page_bind(key, 0).
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  tradeList_.xcall("page_bind", args);
}

bool CInterfaceLogisticsPushWindow::OnTradeClick(const element&, void* params) {
  const element row = IfPushEventRow(params);
  const int orderId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (orderId <= 0) return false;
  json::value result;
  if (tradeInfo_) tradeInfo_.xcall("bind", {json::value(kIfInfoKey), json::value(orderId)}, &result);
  // A nonzero code stops here, before the goods list is paged, so that list keeps what it showed.
  // An answer that is not a map counts as success.
  if (result.is_map() && result.get_item("code").get(0) != 0) {
    ShowMessage(false, result.get_item("error").to_string(), hwnd());
    return false;
  }
  if (goodsList_) goodsList_.xcall("page_bind", {json::value(kIfGoodsKey), json::value(orderId)});
  return false;
}

bool CInterfaceLogisticsPushWindow::OnTreeChanged(const element&, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  const element option = p ? p->he : element();
  // No option, an option without a value and the value -1 all end as -1, which pages the orders of
  // every state.
  const int v = option ? option.get_attribute_int(L"value", -1) : -1;
  if (v == -1)
    Page(kIfAllKey, {});
  else
    Page(kIfByStatusKey, {json::value(v)});
  return true;
}

void CInterfaceLogisticsPushWindow::OnSearch() {
  const std::wstring keyword = Trim(GetCtrlText(this, "#edt_keyword", L""));
  if (keyword.empty()) {
    ShowMessage(false, L"请输入搜索条件", hwnd());
    return;
  }
  // The type chooses the column to search. A type other than 1 to 3 pages the full list and the
  // keyword has no effect.
  switch (GetCtrlInt(this, "#sel_search_type", 0)) {
    case 1: Page("interface_logistics_push__tradelist_bytradeno", {json::value(keyword)}); break;
    case 2: Page("interface_logistics_push__tradelist_byoritradeno", {json::value(keyword)}); break;
    case 3: Page("interface_logistics_push__tradelist_bypostid", {json::value(keyword)}); break;
    default: Page(kIfAllKey, {}); break;
  }
}

void CInterfaceLogisticsPushWindow::OnSearchCancel() { Page(kIfAllKey, {}); }

std::vector<CInterfaceLogisticsPushWindow::ChosenRow> CInterfaceLogisticsPushWindow::Chosen() const {
  std::vector<ChosenRow> rows;
  if (!tradeList_) return rows;
  // A row counts as chosen through its check attribute or its checked state.
  for (const element& row : tradeList_.select_all(L"tr[check='1'], tr:checked")) {
    ChosenRow r;
    // Ids are whole numbers or the row is no order.
    if (!IfPushAttrInt(row, L"rec_id", r.id) || r.id <= 0) r.id = 0;
    // `state` stays 0 when the attribute cannot be read, which would look like "waiting"; hasState
    // tells the two apart.
    r.hasState = IfPushAttrInt(row, L"data-bSync", r.state);
    rows.push_back(r);
  }
  return rows;
}

CInterfaceLogisticsPushWindow::SyncPlan CInterfaceLogisticsPushWindow::PlanStateChange(
    const std::vector<ChosenRow>& rows) {
  // For example, rows 5 (state 0), 6 (state 1) and 7 (state 2) give ids {5, 7} and failed 1. A row
  // without a usable id or state is also counted as failed.
  SyncPlan plan;
  for (const ChosenRow& r : rows) {
    if (r.id > 0 && r.hasState && (r.state == 0 || r.state == 2))
      plan.ids.push_back(r.id);
    else
      ++plan.failed;
  }
  return plan;
}

int CInterfaceLogisticsPushWindow::ApplyStateChange(const SyncPlan& plan, int newState) {
  // An empty id list would produce "IN ()", which MySQL rejects as a syntax error.
  if (plan.ids.empty()) return plan.failed;
  // The page may be stale: the server's own state decides, so a row synced meanwhile
  // is not turned back.
  const std::string sql = "UPDATE g_if_orderlist SET bSync=" + std::to_string(newState) +
                          " WHERE OrderID IN (" + JoinIntsA(",", plan.ids) + ") AND bSync IN (0,2)";
  // The callers pass 1 or 3, never 0 or 2, so each row the WHERE clause finds really changes and
  // the row count equals the rows found.
  const long long changed = ExecuteCountingRows(*CreateDbConnection(), sql);
  // With 5 planned ids, 3 changed rows and 1 row already left out, the result is 1 + 2 = 3.
  const long long missed = static_cast<long long>(plan.ids.size()) - changed;
  return plan.failed + static_cast<int>(missed > 0 ? missed : 0);
}

// There is no state condition here, unlike in ApplyStateChange: synced and cancelled orders go
// back to waiting too.
void CInterfaceLogisticsPushWindow::QueueAgain(const std::vector<int>& ids) {
  if (ids.empty()) return;
  ExecuteWithValues(*CreateDbConnection(),
                    "UPDATE g_if_orderlist SET bSync=0 WHERE OrderID IN (" + JoinIntsA(",", ids) + ")");
}

void CInterfaceLogisticsPushWindow::OnSyncAgain() {
  const std::vector<ChosenRow> rows = Chosen();
  if (rows.empty()) {
    ShowMessage(false, L"请选中要再次同步的订单!", hwnd());
    return;
  }
  if (!AskYesNo(nullptr, hwnd(), IfPushFormat(L"确定再次同步选中的 %d 条订单?", static_cast<int>(rows.size()))))
    return;
  std::vector<int> ids;
  // Rows whose id could not be read carry 0 and are dropped; if none is left, QueueAgain returns
  // without a statement.
  for (const ChosenRow& r : rows)
    if (r.id > 0) ids.push_back(r.id);
  try {
    QueueAgain(ids);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  ShowMessage(false, L"操作完成", hwnd());
  if (tradeList_) tradeList_.xcall("refresh", {});
}

// The shared path of mark and cancel. `none` is shown when no row is chosen; `question` goes
// through IfPushFormat and needs one %d for the row count.
void CInterfaceLogisticsPushWindow::ChangeState(int newState, const wchar_t* none, const wchar_t* question) {
  const std::vector<ChosenRow> rows = Chosen();
  if (rows.empty()) {
    ShowMessage(false, none, hwnd());
    return;
  }
  if (!AskYesNo(nullptr, hwnd(), IfPushFormat(question, static_cast<int>(rows.size())))) return;
  int failed = 0;
  try {
    // The page's state narrows the rows first, then the UPDATE checks the server's. Both kinds of
    // refusal come back in one number.
    failed = ApplyStateChange(PlanStateChange(rows), newState);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  if (failed > 0)
    ShowMessage(false,
                IfPushFormat(L"操作完成:\n失败: %d 个\n请检查取消同步失败的订单是否待同步或同步失败状态.", failed),
                hwnd());
  else
    ShowMessage(false, L"操作完成", hwnd());
  if (tradeList_) tradeList_.xcall("refresh", {});
}

void CInterfaceLogisticsPushWindow::OnMarkSynced() {
  // State 1 is "synced", as the export texts in OnExport show.
  ChangeState(1, L"请选中要设置为同步成功的订单!", L"确定把选中的 %d 条订单设置为已经同步?");
}

void CInterfaceLogisticsPushWindow::OnCancelSync() {
  // State 3 is "cancelled". It lies outside (0,2), so a cancelled order can return only through
  // OnSyncAgain.
  ChangeState(3, L"请选中要取消的订单!", L"确定取消同步选中的 %d 条订单?");
}

void CInterfaceLogisticsPushWindow::OnExport() {
  try {
    ListExport::ExportListData(tradeList_, hwnd(), {}, [](const std::wstring& field, const std::wstring& value) {
      // The text's position is the state: "2" becomes 同步失败. Here 1 is success and 2 is failure,
      // the reverse of SynStatus in CLogisticSynWindow, so the two tables must not be shared.
      static const wchar_t* const kTexts[] = {L"等待同步", L"同步成功", L"同步失败", L"取消同步"};
      if (field == L"bSync" && value.size() == 1 && value[0] >= L'0' && value[0] <= L'3')
        return std::wstring(kTexts[value[0] - L'0']);
      return value;
    });
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

bool CInterfaceLogisticsPushWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CInterfaceLogisticsPushWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tree_synstatus", SELECT_SELECTION_CHANGED, &W::OnTreeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_syn_again", MENU_ITEM_CLICK, &W::OnSyncAgain),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_syn_succ", MENU_ITEM_CLICK, &W::OnMarkSynced),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_syn_cancel", MENU_ITEM_CLICK, &W::OnCancelSync),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CInterfaceLogisticsPushWindow);
