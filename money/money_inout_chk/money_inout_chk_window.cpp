#include "money/money_inout_chk/money_inout_chk_window.h"

#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "services/basic_tools/current_user.h"
#include "services/money_utils/money_bills.h"

using htmlayout::dom::element;

namespace {

const CMoneyListFrame::Keys kChkKeys{
    "money_inout_chk_all",
    "money_inout_chk_today",
    "money_inout_chk_yesterday",
    "money_inout_chk_month",
    "money_inout_chk_account",
    "money_inout_chk_settled_filter",
    "money_inout_unchk_money_sta",
    {"money_inout_chk_search_customername", "money_inout_chk_search_inoutid", "money_inout_chk_search_summary",
     "money_inout_chk_search_money"},
};

// The remark goes onto the summary the server holds now, not the one the list showed:
// a remark added since the list was bound stays, and a bill deleted since is not
// written back.
constexpr char kAppendRemark[] =
    "UPDATE g_money_inout SET Summary=SUBSTRING(CONCAT(IFNULL(Summary, ''), :Append), 1, 100) "
    "WHERE InOutID=:InOutID";
constexpr char kRemarkLog[] =
    "INSERT INTO g_money_log (CreateTime, Operator, BillType, BillID, LogType, LogDetail, OptResult) "
    "SELECT NOW(), :Operator, 5, InOutID, 2, :LogDetail, 0 FROM g_money_inout WHERE InOutID=:InOutID";

// A bill approved or cancelled leaves the list; once the batch ends the sums under it
// are read again, as they count only bills awaiting check.
void RemoveRow(const element& row) {
  row.destroy();
}

}  // namespace

const WindowClassRegistration& MoneyInOutChkWindow::Registration() {
  static const WindowClassRegistration r{"MoneyInOutChkWindow",
                                         "MoneyInOutChkWindow",
                                         L"money/money_operation/money_inout_chk.html",
                                         L"收支审核",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

MoneyInOutChkWindow::MoneyInOutChkWindow() : CMoneyListFrame(kChkKeys) {}
MoneyInOutChkWindow::~MoneyInOutChkWindow() = default;

bool MoneyInOutChkWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = MoneyInOutChkWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chk", BUTTON_CLICK, &W::OnCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_inout_cancel", MENU_ITEM_CLICK, &W::OnCancelBills),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_inout_addremark", MENU_ITEM_CLICK, &W::OnAddRemark),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CMoneyListFrame::HandleEvent(he, group, prm);
}

std::optional<OrderFilterWhere> MoneyInOutChkWindow::ReadFilter() {
  OrderFilterWhere w;
  const money_list::DatePair reg =
      money_list::ReadDatePair(OrderFilterControlText(FindCtrl(this, "#date_reg_begin")),
                               OrderFilterControlText(FindCtrl(this, "#date_reg_end")));
  if (!reg.Complete()) return Say(money_list::kDatesIncomplete), std::nullopt;
  money_list::AddDatePair(w, "CreateTime", reg);
  if (!ReadCounterpart(w)) return std::nullopt;
  money_list::AddChoice(w, "ItemID", GetCtrlInt(this, "#sel_item", -1));
  money_list::AddChoice(w, "RegOperatorID", GetCtrlInt(this, "#sel_username", -1));
  money_list::AddChoice(w, "AccountID", GetCtrlInt(this, "#sel_account", -1));
  money_list::AddDirection(w, GetCtrlText(this, "#sel_inorouttype>caption", L""));
  return w;
}

void MoneyInOutChkWindow::OnCheck() {
  static const money_list::BatchTexts texts{
      L"请选择要审核的收支单!", L"确定审核通过选中的 ", L" 条收支单", nullptr, nullptr,
      L"审核收支单失败信息",   L"正在进行审核操作...", L"审核收支单",  L"审核收支单成功!"};
  const int user = BasicTools::GetCurrentUserId();
  money_list::RunBatch(
      this, list_, texts, [user](int id, const std::wstring&) { return MoneyUtils::CheckInOut(id, user); },
      &RemoveRow, [this] { ShowFilterTotals(Condition()); });
}

void MoneyInOutChkWindow::OnCancelBills() {
  static const money_list::BatchTexts texts{L"请选择要取消的收支单!",
                                            L"确定取消选中的 ",
                                            L" 条收支单",
                                            L"取消收支单原因",
                                            L"请输入取消收支单的原因:",
                                            L"取消收支单失败信息",
                                            L"正在进行取消操作...",
                                            L"取消收支单",
                                            L"取消收支单成功!"};
  const int user = BasicTools::GetCurrentUserId();
  money_list::RunBatch(
      this, list_, texts,
      [user](int id, const std::wstring& reason) { return MoneyUtils::WriteOffInOut(id, user, reason); },
      &RemoveRow, [this] { ShowFilterTotals(Condition()); });
}

void MoneyInOutChkWindow::OnAddRemark() {
  const std::optional<db::GuardedResult> written = money_list::AppendRemark(
      this, list_, {L"收支单", L" 追加备注:", L";", "money inout remark", kAppendRemark, kRemarkLog});
  if (!written) return;
  const db::GuardedResult& r = *written;
  if (r.outcome == db::GuardedOutcome::kDone || r.reconnectFailed) return;
  Say(r.outcome == db::GuardedOutcome::kFailed ? L"网络错误，请重试" : kOutcomeNotKnown);
}

QV_REGISTER_WINDOW(MoneyInOutChkWindow);
