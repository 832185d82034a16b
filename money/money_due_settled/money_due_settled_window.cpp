/*
 * Filters the list of closed dues and writes off the marked ones. ReadFilter gathers dates,
 * counterpart, direction and origin into one condition for the base frame, and gives up with a
 * message at the first part it cannot use. OnWriteOff asks for consent and a reason once, then
 * books each row separately, so one refused row does not undo or stop the others. Failures are
 * collected in an error list, and rows that succeed are marked in place without reloading.
 */
#include "money/money_due_settled/money_due_settled_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "money/common/money_entry_form.h"
#include "orders/common/trade_batch_frame.h"
#include "services/basic_tools/current_user.h"
#include "services/money_utils/money_bills.h"

using htmlayout::dom::element;

namespace {

// The first three places hold three different keys, and the group in braces holds four more.
const CDueLedgerFrame::Keys kSettledKeys{
    "money_due_settled_all",
    "money_due_settled_where",
    "money_due_settled_sta",
    {"money_due_settled_customername", "money_due_settled_dueid", "money_due_settled_summary",
     "money_due_settled_money"},
};

}  // namespace

const WindowClassRegistration& CMoneyDueSettledWindow::Registration() {
  static const WindowClassRegistration r{"MoneyDueSettledWindow",
                                         "CMoneyDueSettledWindow",
                                         L"money/money_due/money_due_settled.html",
                                         L"已结账款",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyDueSettledWindow::CMoneyDueSettledWindow() : CDueLedgerFrame(kSettledKeys) {}
CMoneyDueSettledWindow::~CMoneyDueSettledWindow() = default;

bool CMoneyDueSettledWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyDueSettledWindow;
  // Only the write-off menu item is handled here; all other events fall through to the base frame.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_due_cancel", MENU_ITEM_CLICK, &W::OnWriteOff),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CDueLedgerFrame::HandleEvent(he, group, prm);
}

// Returns no value once a message has been shown, so a half-built condition is never handed to the
// frame.
std::optional<OrderFilterWhere> CMoneyDueSettledWindow::ReadFilter() {
  OrderFilterWhere w;
  std::wstring refusal;
  // Both date pairs are checked before the counterpart is looked up.
  if (!due_ledger::AddDates(w, "CreateTime", L"开单时间", OrderFilterControlText(FindCtrl(this, "#date_reg_begin")),
                            OrderFilterControlText(FindCtrl(this, "#date_reg_end")), refusal) ||
      !due_ledger::AddDates(w, "CheckTime", L"结算时间", OrderFilterControlText(FindCtrl(this, "#date_chk_begin")),
                            OrderFilterControlText(FindCtrl(this, "#date_chk_end")), refusal))
    return Say(refusal), std::nullopt;
  // Stays false when the lookup throws, so a database error and an unknown counterpart leave by
  // the same path, each with its own text in refusal.
  bool ok = false;
  try {
    ok = money_list::AddCounterpart(w, GetCtrlInt(this, "#sel_customertype", -1),
                                    GetCtrlText(this, "#sel_customer>caption", L""), refusal);
  } catch (const std::exception& e) {
    refusal = db::ErrorMessageW(e);
  }
  if (!ok) return Say(refusal), std::nullopt;
  // Both choices default to -1 when the control gives no number.
  due_ledger::AddDirection(w, GetCtrlInt(this, "#sel_inorout", -1));
  due_ledger::AddOrigin(w, GetCtrlInt(this, "#sel_operationtype", -1));
  return w;
}

void CMoneyDueSettledWindow::OnWriteOff() {
  // The marked rows are collected before the questions are asked, so the number confirmed is the
  // number worked on.
  const std::vector<element> rows = list_ ? TradeBatch::CheckedRows(list_) : std::vector<element>{};
  if (rows.empty()) return Say(L"请选择要核销的应收应付单!");
  // One row is named by its bill number, several by their count: three marked rows ask about 3
  // dues without listing them.
  const std::wstring question =
      rows.size() == 1 ? L"确定要核销该应收应付单,[单号:" + std::to_wstring(money_list::RowBillId(rows[0])) + L"]"
                       : L"确定要核销选中的 " + std::to_wstring(rows.size()) + L" 个应收应付单!";
  if (!AskYesNo(nullptr, hwnd(), question)) return;
  std::wstring reason;
  // Cancelling the reason ends the whole action, like a No before it; nothing has been sent by
  // then.
  if (!PromptText(reason, L"请输入核销应收应付单的原因:", hwnd(), L"核销应收应付单原因", L"", 0, L"")) return;
  CErrorList errors(L"应收应付核销失败信息");
  errors.SetHeader(L"应收应付单号", L"错误原因");
  const int user = BasicTools::GetCurrentUserId();
  bool lost = false, told = false;
  for (const element& row : rows) {
    const int id = money_list::RowBillId(row);
    // Only 0 and 1 may be written off. Of rows with 0, 3 and 1 the middle one gets an error line
    // and the other two are sent. A row without the attribute goes through, and the server
    // decides.
    const wchar_t* status = row.get_attribute(L"data-CurStatus");
    if (status && std::wstring(status) != L"0" && std::wstring(status) != L"1") {
      errors.AddRow(std::to_wstring(id), L"无效的应收应付单状态!");
      continue;
    }
    std::wstring logError;
    // The write-off and its log row are one booking: a lost reply is read back by its key.
    const MoneyUtils::BookingOutcome b = money_entry::BookKept(row, [&] {
      // Emptied on entry, so a second run for the same row does not keep a log error from the
      // first.
      logError.clear();
      MoneyUtils::MoneyResult r = MoneyUtils::WriteOffDue(id, user, reason);
      // An answer without a whole-number code is turned into code -1 with its own message, so it
      // takes the refusal path and is not counted as a success.
      if (!r.get_item("code").is_int()) r = MoneyUtils::MakeMoneyResult(-1, MoneyUtils::ResultMsg(r));
      if (MoneyUtils::ResultCode(r) != 0) return r;
      try {
        // The write-off answers no id of its own: the log row names the due.
        MoneyUtils::WriteMoneyLog(user, MoneyUtils::kBillDue, id, 2, L"核销应收应付,单号:" + std::to_wstring(id), 0);
      } catch (const std::exception& e) {
        // Rethrown so that BookKept can deal with the lost reply; other log errors leave the
        // write-off standing and are reported with the row.
        if (db::IsConnectionLost(db::ErrorCode(e))) throw;
        logError = L"操作已完成,但写入日志失败:" + db::ErrorMessageW(e);
      }
      return r;
    }, L"核销应收应付单发生异常,核销失败!");
    lost = lost || b.lostReply;
    told = told || b.reconnectFailed;
    if (b.kind != MoneyUtils::BookingOutcome::kBooked) {
      // Each failed row is listed with its reason: the server's text for a refusal, a fixed text
      // for the other two outcomes. After an unknown one the loop ends, so the rows behind it are
      // neither sent nor listed.
      errors.AddRow(std::to_wstring(id),
                    b.kind == MoneyUtils::BookingOutcome::kRefused     ? MoneyUtils::ResultMsg(b.result)
                    : b.kind == MoneyUtils::BookingOutcome::kNotStored ? std::wstring(money_entry::kLineNotStored)
                                                                       : std::wstring(money_entry::kOutcomeUnknown));
      // Nothing more is sent while a write-off's outcome is not known.
      if (b.kind == MoneyUtils::BookingOutcome::kUnknown) break;
      continue;
    }
    // The due is written off even if its log row failed, so the row appears in the error list and
    // is still marked as done below.
    if (!logError.empty()) errors.AddRow(std::to_wstring(id), logError);
    // The new status is more than display: on the next press the check above reads 3 and refuses
    // the row without asking the server.
    row.set_attribute(L"data-CurStatus", L"3");
    SetElemText(row, "[field='CurStatus']", L"已核销");
  }
  // One closing message at most. The error list comes first, then the notice of a lost reply
  // unless a failed reconnect was already told, and success only when no reply was lost.
  if (!errors.Rows.empty())
    ShowErrorList(errors, hwnd());
  else if (lost && !told)
    Say(money_entry::kOutcomeUnknown);
  else if (!lost)
    Say(L"核销应收应付单成功!");
}

QV_REGISTER_WINDOW(CMoneyDueSettledWindow);
