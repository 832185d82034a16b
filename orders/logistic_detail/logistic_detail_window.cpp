/*
 * Edits the logistics company and waybill number of one order in a modal dialog. OnCreate loads
 * both values and keeps them, and OnSave compares the fields with them to tell whether anything
 * needs writing. A change is checked against the company's number rule, then written with its log
 * line in one transaction. The result code tells the opener whether to read its list again.
 */
#include "orders/logistic_detail/logistic_detail_window.h"

#include <exception>

#include "app/common/dialogs.h"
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
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"

using htmlayout::dom::element;

const WindowClassRegistration& CLogisticDetailWindow::Registration() {
  static const WindowClassRegistration r{"LogisticSynDetailWindow", "CLogisticDetailWindow",
                                         L"trade/logistic_syn/logistic_detail.html", L"修改物流", 400, 200,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CLogisticDetailWindow::OnCreate(void* param) {
  // The id is copied, so the caller's string is needed only during this call.
  if (param) billId_ = *static_cast<const std::wstring*>(param);
  try {
    ForEachServerRow(
        "logistic_syn__get_logistic",
        [&](const soci::row& r) {
          // The statement must give the company id first and the number second. Without a row the
          // members keep 0 and an empty text.
          logisticId_ = static_cast<int>(db::CellInt(r, 0));
          postId_ = qv::Utf8ToWide(db::CellText(r, 1));
          return false;
        },
        {qv::WideToUtf8(billId_)});
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
  SetCtrlInt(this, "#sel_logistic", logisticId_);
  SetCtrlText(this, "#edt_postid", postId_);
}

void CLogisticDetailWindow::OnSave() {
  const int logisticId = GetCtrlInt(this, "#sel_logistic", 0);
  const std::wstring postId = Trim(GetCtrlText(this, "#edt_postid", L""));
  // Nothing changed: close with 1 and write neither order nor log. As this precedes the rule
  // check, an old number that breaks the rule can still be closed with save.
  if (logisticId == logisticId_ && postId == postId_) {
    CloseWithResult(this, 1);
    return;
  }
  if (!BasicTools::IsValidLogisticNo(postId, logisticId)) {
    ShowMessage(false, L"物流单号不符合规则", hwnd());
    return;
  }
  const int uid = BasicTools::GetCurrentUser().UID;
  const std::string bill = qv::WideToUtf8(billId_);
  const std::string post = qv::WideToUtf8(postId);
  // The change and its log line go together: a log without the change, or a change
  // nobody can trace, is worse than asking the user to save again.
  const db::GuardedResult result = db::GuardedChange("logistic detail save", [&] {
    // The transaction is opened on this session, and the name query and the log insert are given
    // the same one.
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ExecuteSql("logistic_syn__set_logistic", {logisticId, post, bill});
    std::string name;
    // The log names the company instead of its id; an unknown id leaves the name empty.
    ForEachRow("SELECT LogisticName FROM `g_cfg_logisticlist` WHERE LogisticID = :LogisticID", s,
               [&](const soci::row& r) {
                 name = db::CellText(r, 0);
                 return false;
               },
               {logisticId});
    // TradeID is taken from the platform order by its BillID, so an order that is not found gets
    // no log line.
    ExecuteWithValues(s, "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT TradeID,:p1,:p2  FROM  "
                         "g_api_tradelist WHERE BillID = :p3 ",
                      {uid, "修改物流单：物流公司：" + name + "；物流单号：" + post, bill});
    guard.Commit();
  });
  // The dialog stays open after a failure, with the user's input kept for another try. When
  // reconnectFailed is set, no message is shown here.
  if (result.outcome == db::GuardedOutcome::kFailed) {
    if (!result.reconnectFailed) ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  // Neither done nor failed: the change may or may not be stored. Closing with 1 makes
  // CLogisticSynWindow refresh its list, so the user sees what the server holds.
  if (result.outcome != db::GuardedOutcome::kDone) {
    ShowMessage(false, L"操作结果未知，已重新读取，请核对", hwnd());
    CloseWithResult(this, 1);
    return;
  }
  ShowMessage(false, L"修改成功", hwnd());
  CloseWithResult(this, 1);
}

// CLogisticSynWindow refreshes only on 1, so 2 leaves its list as it is.
void CLogisticDetailWindow::OnCancel() { CloseWithResult(this, 2); }

bool CLogisticDetailWindow::HandleEvent(const element& he, unsigned group, void* params) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_save", htmlayout::BUTTON_CLICK, &CLogisticDetailWindow::OnSave),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK, &CLogisticDetailWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CLogisticDetailWindow);
