// The receiver, phone and address of the current order, written from the detail
// tab. A phone shown masked is never written back.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"

using htmlayout::dom::element;

void CTradeCheckWindow::AddReceiverEvents(EventList& m) {
  using namespace htmlayout;
  m.push_back(QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CTradeCheckWindow::OnSaveReceiver));
}

// Hands all ids to CheckTradesEditable in one call and returns true only when that call succeeded
// and left no row in refused. It shows the dialog for either failure itself, so a caller simply
// returns on false without a second message.
bool CTradeCheckWindow::AllEditable(std::vector<int> ids, bool checkStatus, int tradeStatus, bool checkRefund,
                                     const wchar_t* title) {
  TradeErrorRows refused;
  bool checked = false;
  try {
    // The system setting decides whether the check also asks for the edit lock; 0 turns that part
    // off and leaves the refund and status checks as the caller chose them.
    const bool needLock = BasicTools::GetSysConfigInt("trade_bCheckoutWhenEdit") != 0;
    checked = CheckTradesEditable(ids, needLock, checkRefund, checkStatus, tradeStatus, refused);
  } catch (const std::exception&) {
    // An exception counts as a failed check, so an order whose state could not be read is refused
    // rather than edited.
    checked = false;
  }
  if (!checked) {
    ShowMessage(false, L"检查订单状态出现未知错误", hwnd());
    return false;
  }
  if (!refused.empty()) {
    ShowInvalidList(title, {L"订单编号", L"操作失败原因"}, refused);
    return false;
  }
  return true;
}

void CTradeCheckWindow::OnSaveReceiver() {
  const int tradeId = GetCtrlInt(this, "#span_tradeid", 0);
  // The server is asked before the boxes are looked at, so an order that may not be edited is
  // refused whatever was typed. The filter panel lists the same TradeStatus, 2.
  if (!AllEditable({tradeId}, true, 2)) return;
  if (!currentRow_) {
    ShowMessage(false, L"请选择要修改的订单", hwnd());
    return;
  }
  // The three texts are read once. Validation, the update, the check after a lost reply and the
  // screen update all use these copies, so they cannot disagree if a box changes meanwhile.
  const std::wstring sndTo = GetCtrlText(this, "#edt_sndto_down", L"");
  const std::wstring adr = GetCtrlText(this, "#edt_adr_down", L"");
  const std::wstring tel = GetCtrlText(this, "#edt_tel_down", L"");
  // The table refers to the strings above and must not outlive them. Its order decides which
  // message comes first: with receiver and phone both empty, only the receiver is reported.
  const struct {
    const std::wstring& text;
    const char* box;
    const wchar_t* message;
  } required[] = {{sndTo, "#edt_sndto_down", L"收货人不能为空!"},
                  {adr, "#edt_adr_down", L"地址不能为空!"},
                  {tel, "#edt_tel_down", L"收货人电话不能为空!"}};
  for (const auto& r : required) {
    if (!r.text.empty()) continue;
    // Takes the disabled state off the empty box so that the user can fill it in.
    SetCtrlState(this, r.box, 0, htmlayout::STATE_DISABLED);
    ShowMessage(false, r.message, hwnd());
    return;
  }
  // Gathers the screen updates so that they run at one place, after the new values are known to be
  // stored. The references it captures are locals of this method, so it may only be called from
  // here.
  auto shown = [&] {
    SetCtrlText(this, "#edt_sndto", sndTo);
    SetCtrlText(this, "#edt_adr", adr);
    SetElemText(currentRow_, "[field=SndTo]", sndTo);
    SetElemText(currentRow_, "[field=Adr]", adr);
    if (infoForm_) SetElemText(infoForm_, "[field=CustomerInfo]", sndTo + L" " + adr);
    RefreshTradeRow(tradeId);
  };
  try {
    // The old phone, the update and the log entry share one transaction. If the log insert throws,
    // Commit is never reached and the update is not committed alone.
    CTransactionGuard guard(CreateDbConnection());
    // An asterisk marks the masked form: a box showing 138****0000 saves only receiver and
    // address, while a box with digits alone also writes the phone and a log entry.
    if (tel.find(L'*') == std::wstring::npos) {
      // The view log records the phone the order had: rows never carry it.
      std::string seen;
      // This has to run before the update, or the log would get the new phone instead of the old
      // one. Without a matching row, seen stays empty.
      ForEachServerRow(
          "SELECT Tel FROM g_trade_tradelist WHERE TradeID=:TradeID",
          [&](const soci::row& r) {
            seen = db::CellText(r, 0);
            return false;
          },
          {tradeId});
      ExecuteSql("Update g_trade_tradelist set SndTo=:SndTo,Adr=:Adr,Tel=:Tel where TradeID=:nTradeID",
                 {sndTo, adr, tel, tradeId});
      ExecuteSql("INSERT INTO g_sys_seetellog(CreateTime,modual,Tel , Uid)VALUES(NOW(),:modual, :Tel, :uid)",
                 {L"订单审核修改(新)", seen, BasicTools::GetCurrentUserId()});
    } else {
      ExecuteSql("Update g_trade_tradelist set SndTo=:SndTo,Adr=:Adr where TradeID=:nTradeID", {sndTo, adr, tradeId});
    }
    guard.Commit();
  } catch (const std::exception& e) {
    // An ordinary error ends the save with its own text. A lost reply leaves open whether the
    // commit took effect, so that case goes on to compare the stored values.
    if (!db::IsLostReply(e)) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
      return;
    }
    // The commit may have arrived: the stored receiver tells.
    const bool withTel = tel.find(L'*') == std::wstring::npos;
    const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
      // Starts as false so that a missing order row counts as not stored.
      bool same = false;
      ForEachServerRow("SELECT SndTo, Adr, Tel FROM g_trade_tradelist WHERE TradeID=:TradeID",
                       [&](const soci::row& r) {
                         // The stored UTF-8 is widened before the comparison with the box texts.
                         // The phone counts only if this save wrote it, since a masked text would
                         // not equal the stored number.
                         same = qv::Utf8ToWide(db::CellText(r, 0)) == sndTo && qv::Utf8ToWide(db::CellText(r, 1)) == adr &&
                                (!withTel || qv::Utf8ToWide(db::CellText(r, 2)) == tel);
                         return false;
                       },
                       {tradeId});
      return same;
    });
    // Only kStored goes on to the screen update. The other results keep the old display and differ
    // in advice: retry when the values are known to be absent, refresh and compare when nothing
    // could be confirmed.
    if (stored != db::StoredCheck::kStored) {
      ShowMessage(false,
                  stored == db::StoredCheck::kNotStored ? L"网络中断，收货信息未修改，已重新连接，请重试"
                                                        : L"网络中断，无法确认收货信息是否已修改，请在连接恢复后刷新核对",
                  hwnd());
      return;
    }
    ShowMessage(false, L"网络中断，已重新连接并核对：收货信息已修改", hwnd());
  }
  // The save is already done here. A separate try keeps a display error from being handled as a
  // failed or uncertain write.
  try {
    shown();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}
