/*
 * Shows platform orders by sync state and runs the commands on the chosen ones. The shared frame_
 * holds the lists and does the paging, while Chosen turns marked rows into plain values that most
 * commands start from. Writes run inside GuardedChange, and its outcome decides whether the user
 * sees success, failure or "unknown". Marking and cancelling check the state on the page and again
 * on the server under a row lock. The contact command depends on an account setting that is cached
 * until the login state is reset.
 */
#include "orders/logistic_syn/logistic_syn_window.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/ext_command/ext_command.h"
#include "services/ext_command/outer_results.h"
#include "services/field_transform/map_value.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

const char kSynAllKey[] = "logistic_syn__tradelist_all";
const char kSynByStatusKey[] = "logistic_syn__tradelist_bystatus";
const char kSynGoodsKey[] = "logistic_syn__trade_goods";
const char kSynInfoKey[] = "logistic_syn__trade_info";
const wchar_t kChosen[] = L"tr[check='1'], tr:checked";

// BillID is a text column: the parsed ids go back as quoted digits so the key is used.
std::string BillIdList(const std::vector<int>& ids) {
  std::string out;
  // {12, 15} gives '12','15'. An empty list gives an empty text and thus an invalid "IN ()", so
  // callers make sure there is at least one id.
  for (int id : ids) out += (out.empty() ? "'" : ",'") + std::to_string(id) + "'";
  return out;
}

std::wstring JoinBillIds(const std::vector<int>& ids) {
  std::wstring out;
  // The same ids without quotes, "12,15", as the argument of the external command.
  for (int id : ids) out += (out.empty() ? L"" : L",") + std::to_wstring(id);
  return out;
}

}  // namespace

const WindowClassRegistration& CLogisticSynWindow::Registration() {
  static const WindowClassRegistration r{"LogisticSynWindow", "CLogisticSynWindow",
                                         L"trade/logistic_syn/logistic_syn.html", L"物流同步", 900, 600,
                                         0x12000000, 0x52000000, 0x80000};
  return r;
}

CLogisticSynWindow::~CLogisticSynWindow() { frame_.Release(); }

namespace {
// The account's setting, read once per login: another account's value never carries over.
bool g_synCheckAreaRead = false;
// Meaningful only while g_synCheckAreaRead is true; 0 can be a real setting, so it cannot serve as
// "not read".
int g_synCheckArea = 0;
void ForgetSynCheckArea() {
  g_synCheckAreaRead = false;
  g_synCheckArea = 0;
}
// Registers the reset function when the program starts, before a window exists.
const BasicTools::LoginStateReset kForgetSynCheckArea(&ForgetSynCheckArea);
}  // namespace

int CLogisticSynWindow::CheckAreaSetting() {
  if (!g_synCheckAreaRead) {
    // The flag is set after the read. If the read throws, the flag stays false and the next call
    // asks again.
    g_synCheckArea = BasicTools::GetSysConfigInt("apilogistics_bCheckArea");
    g_synCheckAreaRead = true;
  }
  return g_synCheckArea;
}

void CLogisticSynWindow::OnCreate(void*) {
  frame_.Attach(this);
  // The window opens on state 1, the orders whose sync failed, not on the waiting ones.
  frame_.Page(kSynByStatusKey, {json::value(1)});
  frame_.AttachGoods(kSynGoodsKey);
}

bool CLogisticSynWindow::OnTradeClick(const element&, void* params) {
  const element row = LogisticEventRow(params);
  // The id stays text, as BillID is a text column. A click outside a row, a missing id and "0" all
  // leave the detail as it is.
  const std::wstring billId = row ? row.get_attribute(L"rec_id", L"") : std::wstring();
  if (billId.empty() || billId == L"0") return false;
  frame_.ShowDetail(kSynInfoKey, kSynGoodsKey, json::value(billId));
  return false;
}

bool CLogisticSynWindow::OnTreeChanged(const element&, void*) {
  // The value is read from the tree control, not from the event; -1 stands for all states.
  const int v = GetCtrlInt(this, "#tree_synstatus", 0);
  if (v == -1)
    frame_.Page(kSynAllKey);
  else
    frame_.Page(kSynByStatusKey, {json::value(v)});
  return true;
}

void CLogisticSynWindow::OnSearchType() { frame_.SwitchToolbar(GetCtrlInt(this, "#sel_search_type", 0)); }

void CLogisticSynWindow::OnShop() {
  frame_.Page("logistic_syn__tradelist_byshop", {json::value(GetCtrlInt(this, "#sel_shop", 0))});
}

void CLogisticSynWindow::OnSearch() {
  const std::wstring keyword = frame_.Keyword();
  if (keyword.empty()) return;
  // Only types 2 and 3 use the keyword; another type pages all orders.
  switch (GetCtrlInt(this, "#sel_search_type", 0)) {
    case 2: frame_.Page("logistic_syn__tradelist_byoritradeno", {json::value(keyword)}); break;
    case 3: {
      // Blanks between words match anything; a typed % or _ matches only itself.
      std::wstring pattern;
      for (wchar_t c : keyword) {
        // "a b_1" becomes a%b\_1 and is bound as %a%b\_1%: the blank matches any text, the
        // underscore only itself. The backslash is escaped as well, or a typed one would escape
        // the character after it.
        if (c == L'\\' || c == L'%' || c == L'_') pattern += L'\\';
        pattern += c == L' ' ? L'%' : c;
      }
      frame_.Page("logistic_syn__tradelist_bynickname", {json::value(L"%" + pattern + L"%")});
      break;
    }
    default: frame_.Page(kSynAllKey); break;
  }
}

void CLogisticSynWindow::OnSearchCancel() { frame_.Page(kSynAllKey); }

std::vector<CLogisticSynWindow::ChosenRow> CLogisticSynWindow::Chosen() const {
  std::vector<ChosenRow> rows;
  for (const element& tr : frame_.Rows(kChosen)) {
    ChosenRow r;
    // A row with an unreadable id stays in the result with id 0, so the counts shown to the user
    // and the all-or-nothing checks still see it.
    if (!LogisticRowInt(tr, L"rec_id", r.id) || r.id <= 0) r.id = 0;
    // hasState keeps an unreadable state apart from a real 0, which means waiting.
    r.hasState = LogisticRowInt(tr, L"data-SynStatus", r.state);
    if (!LogisticRowInt(tr, L"data-TradeID", r.tradeId)) r.tradeId = 0;
    if (!LogisticRowInt(tr, L"data-ShopID", r.shopId)) r.shopId = 0;
    r.oriTradeNo = tr.get_attribute(L"data-OriTradeNO", L"");
    // Exactly "1" after trimming marks a home decoration order; OnHomeService accepts no others.
    r.home = Trim(tr.get_attribute(L"data-Summary", L"")) == L"1";
    rows.push_back(r);
  }
  return rows;
}

// Returns true only when the change is certainly done; on false the user has been told what is
// needed and the caller just stops. After an unknown outcome the list is read again, since the
// rows may have changed.
bool CLogisticSynWindow::Done(int outcome, const std::string&, bool reconnectFailed) {
  const auto o = static_cast<db::GuardedOutcome>(outcome);
  if (o == db::GuardedOutcome::kDone) return true;
  if (o == db::GuardedOutcome::kFailed) {
    if (!reconnectFailed) ShowMessage(false, L"网络错误，请重试", hwnd());
    return false;
  }
  ShowMessage(false, L"操作结果未知，已重新读取，请核对", hwnd());
  frame_.Refresh();
  return false;
}

void CLogisticSynWindow::OnSyncAgain() {
  const std::vector<ChosenRow> rows = Chosen();
  if (rows.empty()) {
    ShowMessage(false, L"请选中要再次同步的订单!", hwnd());
    return;
  }
  if (!AskYesNo(nullptr, hwnd(), LogisticFormat(L"确定再次同步选中的 %d 条订单?", static_cast<int>(rows.size()))))
    return;
  std::vector<int> ids;
  for (const ChosenRow& r : rows)
    if (r.id > 0) ids.push_back(r.id);
  const db::GuardedResult result = db::GuardedChange("logistic sync again", [&] {
    // Every chosen row may have had id 0. The body then does nothing and still counts as done.
    if (ids.empty()) return;
    // No condition on the state: synced and cancelled orders are queued again too.
    ExecuteWithValues(*CreateDbConnection(),
                      "UPDATE g_api_tradelist SET SynStatus=0 WHERE BillID IN (" + BillIdList(ids) + ")");
  });
  if (!Done(static_cast<int>(result.outcome), result.message, result.reconnectFailed)) return;
  ShowMessage(false, L"操作完成", hwnd());
  frame_.Refresh();
}

void CLogisticSynWindow::ChangeState(int newState) {
  // 2 marks the orders as synced, another value cancels. The choice selects the question, the
  // stored cause and whether a log is written.
  const bool mark = newState == 2;
  const std::vector<ChosenRow> rows = Chosen();
  if (rows.empty()) {
    ShowMessage(false, L"请选中要取消的订单!", hwnd());
    return;
  }
  const wchar_t* question = mark ? L"确定把选中的 %d 条订单设置为已经同步?" : L"确定取消同步选中的 %d 条订单?";
  if (!AskYesNo(nullptr, hwnd(), LogisticFormat(question, static_cast<int>(rows.size())))) return;
  std::vector<int> accepted;
  std::map<int, const ChosenRow*> byId;
  for (const ChosenRow& r : rows)
    if (r.id > 0 && r.hasState && (r.state == 0 || r.state == 1) && !byId.count(r.id)) {
      accepted.push_back(r.id);
      // The pointers refer into `rows`, which must therefore stay alive and unchanged until the
      // log rows are built.
      byId[r.id] = &r;
    }
  std::vector<int> changed;
  const int uid = BasicTools::GetCurrentUser().UID;
  const db::GuardedResult result = db::GuardedChange(mark ? "logistic sync mark" : "logistic sync cancel", [&] {
    // Starts from nothing each time the body runs, so ids from an interrupted run cannot be
    // counted twice.
    changed.clear();
    if (accepted.empty()) return;
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    // The page may be stale: only orders the server still holds waiting or failed
    // change, and only those are logged.
    const std::string in = BillIdList(accepted);
    // FOR UPDATE locks the rows found until the transaction ends, so no other session can change
    // their state between this read and the UPDATE.
    ForEachRow("SELECT BillID FROM g_api_tradelist WHERE BillID IN (" + in + ") AND SynStatus IN (0,1) FOR UPDATE", s,
               [&](const soci::row& r) {
                 const std::string id = db::CellText(r, 0);
                 // BillID comes back as text and is matched with the accepted ints by their
                 // decimal form; "12" finds 12.
                 for (int a : accepted)
                   if (std::to_string(a) == id) changed.push_back(a);
                 return true;
               });
    // Nothing is left to change, so the body ends without a commit and all rows count as failed
    // below.
    if (changed.empty()) return;
    ExecuteWithValues(s, "UPDATE g_api_tradelist SET SynStatus=" + std::to_string(newState) +
                             ", SynCause=? WHERE BillID IN (" + BillIdList(changed) + ") AND SynStatus IN (0,1)",
                      {std::string(mark ? "用户设置同步成功" : "用户取消同步")});
    // Only marking leaves lines in g_trade_log; a cancel is recorded in SynCause alone.
    if (mark) {
      std::vector<db::SqlValues> logRows;
      // Going through `accepted` keeps the log in list order. TradeID and the original number are
      // those the page showed, found through byId.
      for (int id : accepted)
        if (std::find(changed.begin(), changed.end(), id) != changed.end())
          logRows.push_back({byId[id]->tradeId, uid,
                             qv::WideToUtf8(L"物流同步,手动设置同步成功;原始单号:" + byId[id]->oriTradeNo)});
      BasicTools::InsertRowsBound(s, "g_trade_log", {"TradeID", "OperatorID", "LogDetail"}, logRows);
    }
    // The new state and its log lines become final together.
    guard.Commit();
  });
  if (!Done(static_cast<int>(result.outcome), result.message, result.reconnectFailed)) return;
  // With 5 chosen rows, 4 accepted and 3 still open on the server, this gives 5 - 3 = 2. It covers
  // rows refused by the page's state as well as those the server refused.
  const int failed = static_cast<int>(rows.size() - changed.size());
  if (failed > 0)
    ShowMessage(false,
                LogisticFormat(L"操作完成:\n失败: %d 个\n请检查取消同步失败的订单是否待同步或同步失败状态.", failed),
                hwnd());
  else
    ShowMessage(false, L"操作完成", hwnd());
  frame_.Refresh();
}

void CLogisticSynWindow::OnMarkSynced() { ChangeState(2); }

void CLogisticSynWindow::OnCancelSync() { ChangeState(3); }

void CLogisticSynWindow::OnModifyLogistic() {
  const std::vector<element> rows = frame_.Rows(kChosen);
  if (rows.empty()) {
    ShowMessage(false, L"请选中要修改的订单!", hwnd());
    return;
  }
  // Only the first chosen row is edited, however many are marked. The string must outlive the
  // modal run because its address is passed.
  std::wstring billId = rows.front().get_attribute(L"rec_id", L"");
  if (billId.empty() || billId == L"0") return;
  // The dialog also returns 1 when nothing was changed, so a refresh does not prove that something
  // was saved.
  if (RunWindowModalByName("LogisticSynDetailWindow", hwnd(), &billId, nullptr) == 1) frame_.Refresh();
}

bool CLogisticSynWindow::OnMenuRequest(const element&, void* params) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  // Other popups pass through untouched; only the order list's own menu is adjusted.
  if (!p || !p->he || p->he.get_attribute(L"id", L"") != L"ctx_trade_list") return false;
  if (const element item = p->he.find_first(L"#mnu_contact_logistic")) {
    bool shown = false;
    try {
      // The first menu reads the setting from the configuration, later ones use the cached value
      // until the login state is reset.
      shown = CheckAreaSetting() != 0;
    } catch (const std::exception&) {
      // Unread, the item stays hidden and the next menu asks again.
    }
    item.set_style_attribute(L"display", shown ? L"block" : L"none");
  }
  return false;
}

void CLogisticSynWindow::OnContactLogistic() {
  int checkArea = 0;
  try {
    // The command checks the setting itself and does not rely on the hidden menu item. Unlike in
    // OnMenuRequest, a failed read is shown to the user.
    checkArea = CheckAreaSetting();
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
    return;
  }
  if (checkArea == 0) {
    ShowMessage(false, L"非线上发货不能使用该功能", hwnd());
    return;
  }
  const std::vector<ChosenRow> rows = Chosen();
  if (rows.empty()) {
    ShowMessage(false, L"请选择同步失败的原始单", hwnd());
    return;
  }
  std::vector<int> ids;
  for (const ChosenRow& r : rows) {
    // All or nothing: one row that is not in state 1 (failed), or whose id or state is unreadable,
    // stops the command before anything is sent.
    if (r.id <= 0 || !r.hasState || r.state != 1) {
      ShowMessage(false, L"请全部选择同步失败的原始单", hwnd());
      return;
    }
    ids.push_back(r.id);
  }
  int code = 0;
  std::wstring message;
  try {
    // The answers are read in the order they are declared: first the code, then the message.
    ExtCommand("logistics_syn", "logistics_syn_cmd").Arg(JoinBillIds(ids)).Answer(code).Answer(message).Run();
  } catch (const std::exception& e) {
    ShowMessage(false, ExtErrorText(e), hwnd());
    return;
  }
  // Only code 1 is treated as a refusal. Other codes lead to a refresh without showing the
  // message.
  if (code == 1) {
    ShowMessage(false, message, hwnd());
    return;
  }
  frame_.Refresh();
}

void CLogisticSynWindow::OnHomeService() {
  const std::vector<ChosenRow> rows = Chosen();
  if (rows.empty()) {
    ShowMessage(false, L"请选中要设置服务商的订单!", hwnd());
    return;
  }
  if (rows.size() > 10) {
    ShowMessage(false, L"最多支持同时修改10个订单!", hwnd());
    return;
  }
  int shopId = 0, current = 0;
  try {
    soci::session& s = *CreateDbConnection();
    // Shop and current provider come from the server, for the first chosen order only. The left
    // join with IFNULL gives 0 when the order has no provider yet. A shopId still 0 afterwards
    // means no usable order was found.
    ForEachRow("SELECT ShopID,IFNULL(DefaultInstallID,0) FROM g_api_tradelist t LEFT JOIN g_api_tradeextend te ON "
               "t.BillID=te.BillID WHERE t.BillID=:BillID",
               s,
               [&](const soci::row& r) {
                 shopId = static_cast<int>(db::CellInt(r, 0));
                 current = static_cast<int>(db::CellInt(r, 1));
                 return false;
               },
               {std::to_string(rows.front().id)});
    if (shopId == 0) {
      ShowMessage(false, L"原始单数据异常!", hwnd());
      return;
    }
    std::vector<int> ids;
    // All rows are checked before the prompt and the first write, so a mixed choice changes
    // nothing. Each row's shop, as the page shows it, must equal the shop just read, because the
    // provider list belongs to one shop.
    for (const ChosenRow& r : rows) {
      if (!r.home || r.id <= 0) {
        ShowMessage(false, L"只能修改家装订单的服务商!", hwnd());
        return;
      }
      if (r.shopId != shopId) {
        ShowMessage(false, L"只能批量修改同店铺的家装订单!", hwnd());
        return;
      }
      ids.push_back(r.id);
    }
    // Without a provider of its own, the order is offered the shop's default. If there is none
    // either, `current` stays 0.
    if (current == 0)
      ForEachRow("SELECT RecID FROM g_api_tradeinstall WHERE ShopID=:ShopID AND TpType=1 AND bDefaultUse=1", s,
                 [&](const soci::row& r) {
                   current = static_cast<int>(db::CellInt(r, 0));
                   return false;
                 },
                 {shopId});
    int chosen = -1;
    // The prompt offers the providers of this shop with `current` preselected. Cancelling it or
    // ending with a negative id writes nothing.
    if (!PromptSelect(chosen, L"当前服务商：", hwnd(), L"选择家装安装服务商", current, 4, L"home_service_get_service",
                      shopId) ||
        chosen < 0)
      return;
    const int uid = BasicTools::GetCurrentUser().UID;
    const std::string in = BillIdList(ids);
    const db::GuardedResult result = db::GuardedChange("logistic sync home provider", [&] {
      // The session is fetched again inside the guarded body instead of reusing `s`, which was
      // taken before the prompt waited for the user.
      soci::session& ts = *CreateDbConnection();
      CTransactionGuard guard(&ts);
      // One statement writes a log line for each order, taking TradeID from the order itself.
      ExecuteWithValues(ts, "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT TradeID,?,? FROM "
                            "g_api_tradelist WHERE BillID IN (" + in + ")",
                        {uid, std::string("修改家装服务商")});
      // An order without an extension row gets one; an existing row only has its provider
      // replaced. This depends on a unique key that BillID runs into.
      ExecuteWithValues(ts, "INSERT INTO g_api_tradeextend (BillID,DefaultInstallID) SELECT BillID,? FROM g_api_tradelist "
                            "WHERE BillID IN (" + in + ") ON DUPLICATE KEY UPDATE DefaultInstallID=VALUES(DefaultInstallID)",
                        {chosen});
      guard.Commit();
    });
    if (result.outcome == db::GuardedOutcome::kFailed) {
      if (!result.reconnectFailed) ShowMessage(false, qv::Utf8ToWide(result.message), hwnd());
    } else if (result.outcome != db::GuardedOutcome::kDone) {
      ShowMessage(false, L"操作结果未知，已重新读取，请核对", hwnd());
      frame_.Refresh();
    }
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
}

void CLogisticSynWindow::OnExport() {
  try {
    // Filled at the first ShopID cell and kept for the rest of this export, so the names are
    // fetched once and not at all if the column is absent.
    std::shared_ptr<const FieldTransform::CMapValue> shops;
    ListExport::ExportListData(frame_.list, hwnd(), {}, [&](const std::wstring& field, const std::wstring& value) {
      // The position is the state: "1" becomes 同步失败 and "2" 同步成功, the reverse of bSync in
      // CInterfaceLogisticsPushWindow.
      static const wchar_t* const kTexts[] = {L"等待同步", L"同步失败", L"同步成功", L"取消同步"};
      if (field == L"SynStatus" && value.size() == 1 && value[0] >= L'0' && value[0] <= L'3')
        return std::wstring(kTexts[value[0] - L'0']);
      if (field == L"ShopID") {
        if (!shops) shops = FieldTransform::GetMapValue("transform_common__get_shopname", "common__get_shopname");
        int id = 0;
        // std::stoi throws on an empty or too large text. At most nine digits pass, which fit an
        // int; for anything else the id stays 0.
        if (!value.empty() && value.size() < 10 && value.find_first_not_of(L"0123456789") == std::wstring::npos)
          id = std::stoi(value);
        // A shop without a known name is exported with its stored value rather than as a blank.
        return shops->Has(id) ? shops->GetValue(id) : value;
      }
      return value;
    });
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

bool CLogisticSynWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CLogisticSynWindow;
  // A double click and the menu item share OnModifyLogistic. The popup entry matches the list's
  // rows except the header, so a right click on the header does not reach OnMenuRequest.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tree_synstatus", SELECT_SELECTION_CHANGED, &W::OnTreeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnModifyLogistic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_search_type", SELECT_SELECTION_CHANGED, &W::OnSearchType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_shop", SELECT_SELECTION_CHANGED, &W::OnShop),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_logistic", MENU_ITEM_CLICK, &W::OnModifyLogistic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_syn_again", MENU_ITEM_CLICK, &W::OnSyncAgain),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_syn_succ", MENU_ITEM_CLICK, &W::OnMarkSynced),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_syn_cancel", MENU_ITEM_CLICK, &W::OnCancelSync),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list > tr:not(.header)", POPUP_REQUEST, &W::OnMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_contact_logistic", MENU_ITEM_CLICK, &W::OnContactLogistic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_home_service", MENU_ITEM_CLICK, &W::OnHomeService),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CLogisticSynWindow);
