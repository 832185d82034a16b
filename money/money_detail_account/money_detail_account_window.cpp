#include "money/money_detail_account/money_detail_account_window.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"
#include "services/money_utils/money_params.h"

using htmlayout::dom::element;

namespace {

const CDueLedgerFrame::Keys kUnsettledDueKeys{
    "money_due_unsettled_all",
    "money_due_unsettled_where",
    "money_due_unsettle_sta",
    {"money_due_unsettled_customername", "money_due_unsettled_dueid", "money_due_unsettled_summary",
     "money_due_unsettled_money"},
};

// The remark goes onto the summary the server holds now: a remark added since the list
// was bound stays, a due deleted since is not written back, and a summary longer than
// the cut is never shortened.
constexpr char kAppendRemark[] =
    "UPDATE g_money_due SET Summary=SUBSTRING(CONCAT(IFNULL(Summary, ''), :Append), 1, "
    "GREATEST(100, CHAR_LENGTH(IFNULL(Summary, '')))) WHERE DueID=:DueID";
constexpr char kRemarkLog[] =
    "INSERT INTO g_money_log (CreateTime, Operator, BillType, BillID, LogType, LogDetail, OptResult) "
    "SELECT NOW(), :Operator, 3, DueID, 2, :LogDetail, 0 FROM g_money_due WHERE DueID=:DueID";

void RemoveRow(const element& row) {
  row.destroy();
}

}  // namespace

const WindowClassRegistration& CMoneyDetailAccountWindow::Registration() {
  static const WindowClassRegistration r{"MoneyDetailAccountWindow",
                                         "CMoneyDetailAccountWindow",
                                         L"money/money_due/money_detail_account.html",
                                         L"应收应付明细账",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyDetailAccountWindow::CMoneyDetailAccountWindow() : CDueLedgerFrame(kUnsettledDueKeys) {}
CMoneyDetailAccountWindow::~CMoneyDetailAccountWindow() = default;

bool CMoneyDetailAccountWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyDetailAccountWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_due_cancel", MENU_ITEM_CLICK, &W::OnWriteOff),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_due_all_cancel", MENU_ITEM_CLICK, &W::OnMarkSettled),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_quick_payable", MENU_ITEM_CLICK, &W::OnQuickReceiptPayment),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_quick_payment", MENU_ITEM_CLICK, &W::OnQuickReceiptPayment),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_set_deadline", MENU_ITEM_CLICK, &W::OnSetTerm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_addremark", MENU_ITEM_CLICK, &W::OnAppendRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_due_list > tr", POPUP_REQUEST, &W::OnContextMenu),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CDueLedgerFrame::HandleEvent(he, group, prm);
}

std::optional<OrderFilterWhere> CMoneyDetailAccountWindow::ReadFilter() {
  OrderFilterWhere w;
  if (!ReadCounterpartAndDates(w)) return std::nullopt;
  due_ledger::AddDirection(w, GetCtrlInt(this, "#sel_inorout", -1));
  due_ledger::AddOrigin(w, GetCtrlInt(this, "#sel_operationtype", -1));
  return w;
}

void CMoneyDetailAccountWindow::RunDueBatch(money_list::BatchTexts texts, DueCall call) {
  texts.idHeader = L"应收应付单号";
  texts.billType = MoneyUtils::kBillDue;
  texts.logQuestion = true;
  const int user = BasicTools::GetCurrentUserId();
  money_list::RunBatch(
      this, list_, texts, [user, call](int id, const std::wstring& reason) { return call(id, user, reason); },
      &RemoveRow, [this] { ShowFilterTotals(LastFilterCondition()); });
}

void CMoneyDetailAccountWindow::OnWriteOff() {
  money_list::BatchTexts texts{L"请选择要核销的应收应付单!",
                               L"确定要核销选中的 ",
                               L" 个应收应付单!",
                               L"核销应收应付单原因",
                               L"请输入核销应收应付单的原因:",
                               L"核销应收应付失败信息",
                               L"正在进行核销操作...",
                               L"",
                               L"取消应收应付单成功!"};
  texts.oneHead = L"确定要核销该应收应付单,[单号:";
  texts.oneTail = L"]";
  RunDueBatch(texts, MoneyUtils::WriteOffDue);
}

void CMoneyDetailAccountWindow::OnMarkSettled() {
  money_list::BatchTexts texts{L"请选择要标记已结算的应收应付单!",
                               L"确定要对选中的 ",
                               L" 个应收应付单标记已结算!",
                               L"标记已结算原因",
                               L"请输入标记已结算的原因:",
                               L"标记已结算应收应付失败信息",
                               L"正在进行标记已结算操作...",
                               L"",
                               L"标记已结算应收应付单成功!"};
  texts.oneHead = L"确定要标记该应收应付单为已结算,[单号:";
  texts.oneTail = L"]";
  RunDueBatch(texts, MoneyUtils::MarkDueSettled);
}

void CMoneyDetailAccountWindow::OnQuickReceiptPayment() {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (!row) return Say(L"请选择要付款的单子!");
  QuickDueParam param{money_list::RowBillId(row), row.get_attribute(L"data-DueType", L"")};
  try {
    const MoneyUtils::MoneyResult pending = MoneyUtils::CheckDuePendingInOut(param.DueID);
    if (!pending.get_item("code").is_int() || MoneyUtils::ResultCode(pending) != 0)
      return Say(MoneyUtils::ResultMsg(pending));
  } catch (const std::exception& e) {
    return Say(db::ErrorMessageW(e));
  }
  if (RunWindowModalByName("MoneyQuickPayableWindow", hwnd(), &param, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

bool CMoneyDetailAccountWindow::OnContextMenu(const element&, void*) {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (!row) return false;
  const due_ledger::QuickMenuStates s = due_ledger::QuickMenuFor(row.get_attribute(L"data-DueType", L""));
  SwitchElemState(root(), "#menu_quick_payable", !s.payable, htmlayout::STATE_DISABLED);
  SwitchElemState(root(), "#menu_quick_payment", !s.receipt, htmlayout::STATE_DISABLED);
  // The menu still opens.
  return false;
}

void CMoneyDetailAccountWindow::OnSetTerm() {
  const std::vector<element> rows = list_ ? TradeBatch::CheckedRows(list_) : std::vector<element>{};
  if (rows.empty()) return Say(L"请选择要设置的应收应付单!");
  if (rows.size() > 1 && !AskYesNo(nullptr, hwnd(), L"确定要批量修改账期?")) return;
  std::wstring text;
  if (!PromptText(text, L"请输入账期(天):", hwnd(), L"设置应收应付账期", L"", 0, L"")) return;
  const std::optional<int> days = due_ledger::ParseTermDays(text);
  if (!days) return Say(L"无效的输入天数!");
  std::vector<int> ids;
  for (const element& row : rows) {
    const int id = money_list::RowBillId(row);
    if (id < 1) return Say(L"存在无效的应收应付单号!");
    ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  try {
    ExecuteSql("UPDATE g_money_due SET DeadLine=ADDDATE(NOW(), :DeadDays) WHERE DueID IN (" +
                   JoinIntsA(",", ids) + ")",
               {db::SqlValue(*days)});
  } catch (const std::exception& e) {
    return Say(db::ErrorMessageW(e));
  }
  if (list_) list_.xcall("refresh", {});
  Say(L"设置成功!");
}

void CMoneyDetailAccountWindow::OnAppendRemark() {
  const std::optional<db::GuardedResult> written = money_list::AppendRemark(
      this, list_, {L"应收应付单", L"; 追加备注:", L"", "money due remark", kAppendRemark, kRemarkLog});
  if (!written) return;
  const db::GuardedResult& r = *written;
  if (r.reconnectFailed) return;
  if (r.outcome == db::GuardedOutcome::kFailed) return Say(qv::Utf8ToWide(r.message));
  if (r.outcome != db::GuardedOutcome::kDone) Say(kOutcomeNotKnown);
  if (list_) list_.xcall("refresh", {});
}

QV_REGISTER_WINDOW(CMoneyDetailAccountWindow);
