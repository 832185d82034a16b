/*
 * Settles one return through a stored procedure, from a dialog that proposes the refund and lets
 * the user correct it. OnCreate takes the return's id, has the form bound to it and writes the
 * proposed total and the amount still due; edits then rewrite these fields through the same
 * helpers. The fields themselves hold the working amounts, so OnSave reads them again, checks them
 * and charges. A charge whose answer was lost is judged by the return's stored state. The window
 * closes with 1 after a settlement and with 2 on cancel.
 */
#include "aftersales/sellback_cleaning_op/sellback_cleaning_op_window.h"

#include <string>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;

namespace {

// The result code and the message come back in session variables, which belong to one database
// connection. The SELECT below must therefore run on the same session as this call.
constexpr const char* kSellbackChargeCall =
    "CALL I_SELLBACK_CHARGE(@SELLBACK_CHARGE_ResultCode,@SELLBACK_CHARGE_ErrorMsg,:SellbackID,0,:PayTotal,"
    ":CurPayTotal,:AccountID,:OperatorID);";
constexpr const char* kSellbackChargeOutputs = "SELECT @SELLBACK_CHARGE_ResultCode,@SELLBACK_CHARGE_ErrorMsg";
// Whether the shop of the return's original order belongs to a distributor.
constexpr const char* kSellbackDistributorTest =
    "SELECT IFNULL(s.bDistribute, 0), IFNULL(s.DistributorID, 0) FROM g_sellback_list sl "
    "JOIN g_trade_tradelist t ON t.TradeID=sl.OrigTradeID JOIN g_cfg_shoplist s ON s.ShopID=t.ShopID "
    "WHERE sl.SellbackID=:SellbackID";
constexpr const wchar_t* kSellbackBadAmount = L"金额格式不正确,请重新输入";
constexpr const wchar_t* kSellbackChargeUnknown = L"结算结果未知，请刷新列表核对该退换单后再操作";

}  // namespace

const WindowClassRegistration& CSellbackCleaningOPWindow::Registration() {
  static const WindowClassRegistration r{"SellbackCleaningOPWindow",
                                         "CSellbackCleaningOPWindow",
                                         L"sales_service/sellback/sellback_cleaning_op.html",
                                         L"退换结算",
                                         600,
                                         340,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

// With 100 for goods returned, 30 for goods sent and 10 postage the result is 60. It goes below
// zero when the exchange goods and postage outweigh the returned goods.
decimal CSellbackCleaningOPWindow::ProposedTotal(const decimal& goodsPay, const decimal& goodsRcv,
                                                 const decimal& postage) {
  return goodsPay - goodsRcv - postage;
}

std::wstring CSellbackCleaningOPWindow::AmountText(const decimal& amount) {
  return amount.ToWString(4);
}

decimal CSellbackCleaningOPWindow::FieldAmount(const wchar_t* selector) const {
  // empty and unreadable texts count as zero; the save refuses unreadable ones itself
  return decimal(Trim(GetCtrlText(this, selector)));
}

decimal CSellbackCleaningOPWindow::Proposal() const {
  return ProposedTotal(FieldAmount(L"[field='GoodsTotalPay']"), FieldAmount(L"[field='GoodsTotalRcv']"),
                       FieldAmount(L"[field='PostageTotal']"));
}

void CSellbackCleaningOPWindow::WriteDue() {
  SetCtrlText(this, L"#edt_due", AmountText(FieldAmount(L"#edt_pay_total") - FieldAmount(L"#edt_pay_current")));
}

void CSellbackCleaningOPWindow::OnCreate(void* param) {
  if (!param) {
    Tell(L"错误的界面交互,请重新打开该界面!");
    SetCtrlState(this, L"#btn_save", htmlayout::STATE_DISABLED, 0);
    return;
  }
  // The id is copied, so the caller's integer need not outlive this call.
  sellbackId_ = *static_cast<const int*>(param);
  if (element info = FindCtrl(this, L"#cleaning_info"))
    info.xcall("bind", {json::value("sellback__cleaning_op"), json::value(sellbackId_)});
  // The proposal is worked out from the form's own fields, so this has to follow the bind call,
  // and the due amount has to follow the total it is taken from.
  SetCtrlText(this, L"#edt_pay_total", AmountText(Proposal()));
  WriteDue();

  int distribute = 0, distributor = 0;
  // Both indicators start as null, so a failed query or a return without a matching shop row fails
  // the test below and leaves the fields editable.
  soci::indicator i1 = soci::i_null, i2 = soci::i_null;
  try {
    int id = sellbackId_;
    RunSql(*CreateDbConnection(), kSellbackDistributorTest), soci::use(id, "SellbackID"),
        soci::into(distribute, i1), soci::into(distributor, i2);
  } catch (const std::exception&) {
    // without the answer the amounts stay editable, and the server still decides
  }
  if (i1 == soci::i_ok && i2 == soci::i_ok && distribute == 1 && distributor != 0)
    for (const wchar_t* sel : {L"#edt_rcv_postage", L"#edt_pay_total", L"#edt_pay_current"})
      SetCtrlState(this, sel, htmlayout::STATE_DISABLED, 0);
}

bool CSellbackCleaningOPWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackCleaningOPWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#edt_rcv_postage", EDIT_VALUE_CHANGED, &W::OnPostageChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#edt_pay_total", EDIT_VALUE_CHANGED, &W::OnAmountChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#edt_pay_current", EDIT_VALUE_CHANGED, &W::OnAmountChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// A postage edit replaces the refund total with a fresh proposal, dropping a total typed earlier.
// Edits of the two amounts go to OnAmountChanged instead, which leaves them as typed and rewrites
// just the due amount.
void CSellbackCleaningOPWindow::OnPostageChanged() {
  SetCtrlText(this, L"#edt_pay_total", AmountText(Proposal()));
  WriteDue();
}

void CSellbackCleaningOPWindow::OnCancel() {
  htmlayout::CCoolWindow::CloseWithResult(this, 2);
}

void CSellbackCleaningOPWindow::OnAmountChanged() {
  WriteDue();
}

void CSellbackCleaningOPWindow::Tell(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

void CSellbackCleaningOPWindow::OnSave() {
  const int account = GetCtrlInt(this, L"#sel_account", 0);
  if (account < 1) return Tell(L"请选择收款账户!");
  const std::wstring totalText = Trim(GetCtrlText(this, L"#edt_pay_total"));
  const std::wstring currentText = Trim(GetCtrlText(this, L"#edt_pay_current"));
  // "1.2.3" or a lone "-" would reach the server as zero
  if (!BasicTools::IsDecimalText(totalText, true) || !BasicTools::IsDecimalText(currentText, true)) return Tell(kSellbackBadAmount);
  // Taken before the charge, so that the log entry further down compares the saved total with what
  // the form proposed at this moment.
  const decimal proposed = Proposal();
  const decimal payTotal(totalText);
  const decimal curPay(currentText);

  // Disabled before the charge so that a second click cannot start another one. The failure
  // returns below enable the button again; a settled return closes the window instead.
  SetCtrlState(this, L"#btn_save", htmlayout::STATE_DISABLED, 0);
  int code = -1;
  std::wstring message;
  const db::GuardedResult r = db::GuardedChange("sellback_charge", [&] {
    // One session is held for both statements, because the second reads variables that the first
    // one set on this connection.
    soci::session& s = *CreateDbConnection();
    int id = sellbackId_, acc = account, uid = BasicTools::GetCurrentUserId();
    decimal total = payTotal, current = curPay;
    RunSql(s, kSellbackChargeCall), soci::use(id, "SellbackID"), soci::use(total, "PayTotal"),
        soci::use(current, "CurPayTotal"), soci::use(acc, "AccountID"), soci::use(uid, "OperatorID");
    std::string msg;
    soci::indicator ci = soci::i_null, mi = soci::i_null;
    RunSql(s, kSellbackChargeOutputs), soci::into(code, ci), soci::into(msg, mi);
    // A NULL result code counts as a failure, the same as the starting value of -1; 0 alone means
    // settled.
    if (ci != soci::i_ok) code = -1;
    message = mi == soci::i_ok ? qv::Utf8ToWide(msg) : std::wstring();
  }, [&] {
    // The procedure commits itself: settled, the return is in 3 with its charge time.
    return change_outcome::HasRow(
        "SELECT 1 FROM g_sellback_list WHERE SellbackID=:SellbackID AND TradeStatus=3 AND ChargeTime IS NOT NULL",
        {sellbackId_});
  });
  // Here the outcome comes from the row test above and not from the procedure's answer. If the
  // return is found settled, there is no reliable code or message to show, so both are set as for
  // a plain success.
  if (r.readBack) {
    if (r.outcome != db::GuardedOutcome::kDone) {
      SetCtrlState(this, L"#btn_save", 0, htmlayout::STATE_DISABLED);
      return Tell(L"网络中断，退换单未结算，已重新连接，请重新保存");
    }
    code = 0;
    message.clear();
  } else if (r.outcome != db::GuardedOutcome::kDone) {
    // Just a definite failure has its own message to show. Any other outcome leaves it open
    // whether the charge went through, and the text asks the user to check the list before trying
    // again.
    SetCtrlState(this, L"#btn_save", 0, htmlayout::STATE_DISABLED);
    return Tell(r.outcome == db::GuardedOutcome::kFailed ? qv::Utf8ToWide(r.message) : kSellbackChargeUnknown);
  }
  if (code != 0) {
    SetCtrlState(this, L"#btn_save", 0, htmlayout::STATE_DISABLED);
    return Tell(message);
  }
  // Logged after the charge has succeeded, so a refused one leaves no entry. A proposal of 60
  // saved as 55 is logged as 60.0000 changed to 55.0000; equal amounts log nothing.
  if (payTotal != proposed)
    SalesServiceUtils::InsertSellbackLog(sellbackId_, L"退货结算应退合计 由：" + AmountText(proposed) + L"，改为：" +
                                                          AmountText(payTotal));
  Tell(r.readBack ? std::wstring(change_outcome::kStoredPrefix) + L"操作完成" : L"操作完成\n" + message);
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CSellbackCleaningOPWindow);
