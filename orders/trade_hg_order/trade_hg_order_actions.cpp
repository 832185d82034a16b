// The customs actions of the order list's context menu: re-handle, push again, clear
// the declaration number, close and query the declaration, payment number and
// received amount, logistics company, reject the review and bind the consumer.
// Order ids come from the rows as integers; every state check a change depends on is
// part of the change itself.
#include <soci/soci.h>

#include <exception>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/base/validation.h"
#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/progress_window.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_hg_order/trade_hg_order_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/trade_hg_utils/customs_commands.h"
#include "services/trade_utils/trade_dialogs.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;

namespace {

// Shown when a push-again change returns false, which covers both an empty id set and a single
// order outside the accepted states.
constexpr wchar_t kHgWrongStates[] = L"选中的订单存在订单状态或者海关状态不对!\n请检查订单相关信息。";
// Shared by the payment number and received amount changes, whose updates accept the same states.
constexpr wchar_t kHgPayWrongState[] = L"订单状态或者海关状态不对!";
// Compared with >, so 100 checked orders pass and 101 are refused. Each order costs a query call
// of its own while the user waits.
constexpr std::size_t kHgQueryLimit = 100;

// Drops ids below 1 and repeats, keeping the first-seen order: {5, 0, 5, 7} becomes {5, 7}.
// RunPushAgain compares the size of this list with the number of rows updated, so a repeated id
// would make a good batch look refused.
std::vector<int> HgDistinct(const std::vector<int>& ids) {
  std::vector<int> out;
  std::set<int> seen;
  for (int id : ids)
    if (id > 0 && seen.insert(id).second) out.push_back(id);
  return out;
}

// Gives empty text for a null row or a row without the TradeNO cell, so callers can join the
// result into a question without a check.
std::wstring HgTradeNo(const element& row) {
  const element cell = row ? row.find_first(L"[field=TradeNO]") : element();
  return cell ? cell.text() : L"";
}

// An answer that is not a map, or has no integer code, yields -1. Callers take 0 alone as success,
// so a malformed answer counts as a failure.
int HgResultCode(const TradeOpResult& r) {
  const json::value code = r.is_map() ? r.get_item("code") : json::value();
  return code.is_int() ? code.get(-1) : -1;
}

// Falls back to empty text under the same conditions as the code, so a failed result without a
// message can still be shown or listed.
std::wstring HgResultMsg(const TradeOpResult& r) {
  const json::value msg = r.is_map() ? r.get_item("msg") : json::value();
  return msg.is_string() ? msg.get(L"") : L"";
}

// TradeStatus 10 and customs state 0..5, read and locked inside the caller's transaction.
bool HgPaymentEditable(soci::session& s, int tradeId) {
  // Stays false when the order does not exist, so a missing order is refused just like one in the
  // wrong state.
  bool ok = false;
  // FOR UPDATE holds the row until the caller's transaction ends. Nobody can move the order to
  // another state between this check and the update that follows, provided both run on the same
  // session.
  ForEachRow("SELECT TradeStatus, OuterTradeStatus FROM g_trade_tradelist WHERE TradeID=:TradeID FOR UPDATE",
             s,
             [&](const soci::row& r) {
               // Both conditions must hold: status 10 with customs state 5 passes, status 10 with
               // state 6 does not.
               ok = db::CellInt(r, 0) == 10 && db::CellInt(r, 1) <= 5;
               return false;
             },
             {db::SqlValue(tradeId)});
  return ok;
}

}  // namespace

namespace trade_hg_order {

// Sends the orders back to customs state 2, all of them or none. The accepted states stand in the
// WHERE clause, so an order that moved on since the list was loaded is left out of the row count
// and makes the whole batch fail.
bool RunPushAgain(PushAgain kind, const std::vector<int>& ids) {
  const std::vector<int> unique = HgDistinct(ids);
  // An empty list would produce "IN ()", which is not valid SQL. The caller reports this false
  // with the wrong-state message.
  if (unique.empty()) return false;
  // Repush takes state 9 alone and keeps the declaration number. The other kind takes states 3, 9
  // and 10 and moves the number to OuterTradeNO2. That copy must stand before OuterTradeNO=''
  // because assignments run left to right; swapped, the old number would be lost.
  const std::string update = kind == PushAgain::Repush
                                 ? "UPDATE g_trade_tradelist SET OuterTradeStatus=2 WHERE TradeID IN (" +
                                       JoinIntsA(",", unique) + ") AND TradeStatus=10 AND OuterTradeStatus=9"
                                 : "UPDATE g_trade_tradelist SET OuterTradeStatus=2, "
                                   "OuterTradeNO2=OuterTradeNO, OuterTradeNO='' WHERE "
                                   "TradeID IN (" +
                                       JoinIntsA(",", unique) +
                                       ") AND TradeStatus=10 AND OuterTradeStatus IN (3,9,10)";
  soci::session* s = CreateDbConnection();
  CTransactionGuard guard(s);
  // Every state the update sets differs from the ones it takes, so each taken order counts.
  if (ExecuteCountingRows(*s, update) != static_cast<long long>(unique.size())) {
    // With three orders chosen and one in a state not accepted, two rows are updated; 2 differs
    // from 3, so those two are undone as well.
    guard.Rollback();
    return false;
  }
  guard.Commit();
  return true;
}

// Decides by the locked read instead of a row count, since saving the number already stored may
// change no row and would then look like a refusal. Returns false without writing when the state
// does not fit.
bool UpdateChargeId(int tradeId, const std::wstring& chargeId) {
  soci::session* s = CreateDbConnection();
  CTransactionGuard guard(s);
  if (!HgPaymentEditable(*s, tradeId)) return false;
  // The number is bound as a UTF-8 value, not joined into the statement, because it is free text
  // typed by the user.
  ExecuteWithValues(
      *s,
      "UPDATE g_trade_tradelist SET ChargeID=:ChargeID WHERE TradeID=:TradeID AND TradeStatus=10 AND "
      "OuterTradeStatus<=5",
      {db::SqlValue(qv::WideToUtf8(chargeId)), db::SqlValue(tradeId)});
  guard.Commit();
  return true;
}

// Stores the amount and recomputes two totals from it in one statement. With goods lines of 2 x 50
// less 5, postage 10 and a new amount of 90, GoodsTotal becomes 95 and FavourableTotal 90 - 95 -
// 10 = -15, so a discount is stored as a negative number. An order without goods lines gets a
// goods total of 0. The id is bound twice because the subquery has its own placeholder, and the
// values follow the order of the placeholders.
bool UpdateReceivedAmount(int tradeId, const decimal& amount) {
  soci::session* s = CreateDbConnection();
  CTransactionGuard guard(s);
  // Nothing has been written at this return. The lock taken here also covers the recalculation
  // below.
  if (!HgPaymentEditable(*s, tradeId)) return false;
  // Assignments apply left to right: the discount comes from the new amount and the new
  // goods total. The receivable total is derived from these columns; no column of its own.
  ExecuteWithValues(
      *s,
      "UPDATE g_trade_tradelist SET RcvTotal=:RcvTotal, GoodsTotal=(SELECT "
      "IFNULL(SUM(SellCount*SellPrice-DiscountMoney), 0) FROM g_trade_goodslist WHERE "
      "TradeID=:GoodsTradeID), FavourableTotal=RcvTotal-GoodsTotal-PostageTotal WHERE TradeID=:TradeID "
      "AND TradeStatus=10 AND OuterTradeStatus<=5",
      {db::SqlValue(amount), db::SqlValue(tradeId), db::SqlValue(tradeId)});
  guard.Commit();
  return true;
}

}  // namespace trade_hg_order

// Routes the menu events to their handlers. An item in the markup with another id reaches none of
// these, so the selectors and the markup must change together.
void CTradeHgOrderWindow::AddActionEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeHgOrderWindow;
  // Appends, so entries that other functions put into the list stay in place.
  m.insert(
      m.end(),
      {
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list > tr:not(.header)", POPUP_REQUEST,
                   &W::OnTradeMenuPopup),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_rehandle", MENU_ITEM_CLICK, &W::OnRehandle),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_re_push", MENU_ITEM_CLICK, &W::OnRepush),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_empty_no", MENU_ITEM_CLICK, &W::OnClearNumber),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_close_hgorder", MENU_ITEM_CLICK, &W::OnCloseDeclaration),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_query_mftstatus", MENU_ITEM_CLICK, &W::OnQueryDeclaration),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_chargeid", MENU_ITEM_CLICK, &W::OnChangeChargeId),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_rcvtotal", MENU_ITEM_CLICK, &W::OnChangeAmount),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_logistic_batch > li", MENU_ITEM_CLICK,
                   &W::OnChangeLogistic),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_goto_check", MENU_ITEM_CLICK, &W::OnRejectReview),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_rebind_hgcustomer", MENU_ITEM_CLICK, &W::OnBindConsumer),
      });
}

// Sets three menu items to match the customs state just before the menu appears. The other items
// are not touched here; their handlers and the SQL conditions do the refusing.
bool CTradeHgOrderWindow::OnTradeMenuPopup(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // Rows can raise popups other than the order menu, and those are left alone.
  if (!p->he || p->he.get_attribute(L"id", L"") != L"trade_menu") return false;
  const element first = FirstChosenRow();
  if (!first) return false;  // the items keep the states of the last opening
  // The first chosen row alone decides, read from the attribute the list holds and not from the
  // database. Further checked rows may have other states.
  const trade_hg_order::CustomsMenu menu =
      trade_hg_order::CustomsMenuFor(TradeBatch::LeadingIntAttr(first, L"data-OuterTradeStatus"));
  const std::pair<const char*, bool> kItems[] = {{"#mnu_query_mftstatus", menu.query},
                                                 {"#mnu_close_hgorder", menu.close},
                                                 {"#mnu_modify_logistic", menu.logistic}};
  for (const auto& [selector, on] : kItems) {
    if (on) {
      RemoveCtrlAttr(this, selector, L"disabled");
      // The third argument is the state to set and the fourth the state to clear. Attribute and
      // state are changed together in both branches, so the markup and the live element agree.
      SetCtrlState(this, selector, 0, htmlayout::STATE_DISABLED);
    } else {
      SetCtrlAttr(this, selector, L"disabled", L"1");
      SetCtrlState(this, selector, htmlayout::STATE_DISABLED, 0);
    }
  }
  return false;  // the menu opens as usual
}

// Hands the whole selection to a stored procedure as one comma-joined text, such as "12,15". The
// rows that come back are the refused orders, so an empty result means that everything was
// accepted.
void CTradeHgOrderWindow::OnRehandle() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要处理的订单!", hwnd());
    return;
  }
  if (!AskYesNo(kProductCaption, hwnd(),
                L"确定对选择的 " + std::to_wstring(rows.size()) + L" 个订单执行该操作?"))
    return;
  CErrorList errors(L"重新处理错误列表");
  errors.SetHeader(L"订单编号", L"错误原因");
  try {
    ForEachServerRow("CALL SP_HG_ORDER_REHANDLE(:TradeIDs)",
                     [&](const soci::row& r) {
                       // A refused row may carry fewer than two fields, so each one is checked
                       // before it is read and a missing one is shown blank.
                       const TradeErrorRow e = TradeBatch::ReadRefusedRow(r);
                       errors.AddRow(e.size() > 0 ? e[0] : L"", e.size() > 1 ? e[1] : L"");
                       return true;
                     },
                     {db::SqlValue(JoinIntsA(",", TradeBatch::RowIds(rows)))});
  } catch (const std::exception& e) {
    ShowMessage(false, L"重新处理发生异常:" + db::ErrorMessageW(e), hwnd());
    return;
  }
  if (errors.Rows.empty()) {
    ShowMessage(false, L"操作完成!", hwnd());
    RefreshList();
  } else {
    ShowErrorList(errors, hwnd());
  }
}

void CTradeHgOrderWindow::OnRepush() {
  PushAgainChosen(trade_hg_order::PushAgain::Repush);
}
void CTradeHgOrderWindow::OnClearNumber() {
  PushAgainChosen(trade_hg_order::PushAgain::ClearNumber);
}

// The common path of both push-again items: they differ in the warning shown and in the kind
// handed to RunPushAgain.
void CTradeHgOrderWindow::PushAgainChosen(trade_hg_order::PushAgain kind) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要处理的订单!", hwnd());
    return;
  }
  const wchar_t* warning =
      kind == trade_hg_order::PushAgain::Repush
          ? L"请只对状态为推送失败,并且失败原因为预校验失败的订单的执行该操作,\r\n确定对选择的订单执行该操作!"
          : L"请只对申报系统内原申报单号已关闭的订单执行该操作,\r\n确定对选择的订单执行该操作!";
  if (!AskYesNo(kProductCaption, hwnd(), warning)) return;
  // The lambda may capture by reference because RunCustomsChange calls it before returning, while
  // rows and kind still exist.
  RunCustomsChange([&] { return trade_hg_order::RunPushAgain(kind, TradeBatch::RowIds(rows)); },
                   kHgWrongStates);
}

// Turns the three outcomes of a change into messages: false shows the given refusal, an exception
// shows its text, true reports success and reloads the list. A change passed here must therefore
// have committed before it returns true.
void CTradeHgOrderWindow::RunCustomsChange(const std::function<bool()>& change, const wchar_t* refusal) {
  try {
    if (!change()) {
      ShowMessage(false, refusal, hwnd());
      return;
    }
  } catch (const std::exception& e) {
    ShowMessage(false, L"重新处理发生异常:" + db::ErrorMessageW(e), hwnd());
    return;
  }
  ShowMessage(false, L"操作完成!", hwnd());
  RefreshList();
}

// Closes the declaration first and then rereads this one order, so the rest of the list keeps its
// checks and position.
void CTradeHgOrderWindow::OnCloseDeclaration() {
  const element row = FirstChosenRow();
  if (!row) {
    ShowMessage(false, L"请选择要关闭的订单!", hwnd());
    return;
  }
  if (!AskYesNo(kProductCaption, hwnd(), L"确定关闭该海关订单申报 " + HgTradeNo(row) + L" ?")) return;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  const TradeOpResult result = TradeHgUtils::CloseHgTrade(tradeId);
  // Nothing in the list has been touched yet, so a failed close can end here with the message it
  // returned.
  if (HgResultCode(result) != 0) {
    ShowMessage(false, HgResultMsg(result), hwnd());
    return;
  }
  // The declaration is closed by now. A failure from here on concerns the display, which is why
  // the message asks for a manual refresh and does not report a failed close.
  try {
    bool found = false;
    ForEachServerRow("trade_hg_order_query_tradeid",
                     [&](const soci::row& r) {
                       std::vector<std::string> fields;
                       std::set<std::string> dataColumns;
                       // Writes the fresh values into the existing row element under the same
                       // query key, without building a new row.
                       BindRowFields(fields, "trade_hg_order_query_tradeid", r, row, dataColumns);
                       found = true;
                       return false;
                     },
                     {db::SqlValue(tradeId)});
    // No row back means the query does not return the order any more, so its row leaves the list.
    if (!found) {
      element gone = row;
      // The parent is fetched before destroy(), since a removed row cannot lead back to its list.
      // The list is needed for the recount.
      const element list = gone.parent();
      gone.destroy();
      htmlayout::db_list_behavior::RecountRows(list);
    }
  } catch (const std::exception& e) {
    ShowMessage(false, L"刷新失败,请手工刷新:" + db::ErrorMessageW(e), hwnd());
    return;
  }
  ShowMessage(false, L"关闭成功!", hwnd());
}

// Asks for the declaration state of each checked order in turn. A refused order is noted and the
// loop goes on; an exception ends the whole run.
void CTradeHgOrderWindow::OnQueryDeclaration() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要查询的订单!", hwnd());
    return;
  }
  if (rows.size() > kHgQueryLimit) {
    ShowMessage(false, L"查询的订单过多，一次请不要超过一百!", hwnd());
    return;
  }
  const std::wstring question =
      rows.size() == 1 ? L"确定手工查询该订单对应申报单状态 " + HgTradeNo(rows.front()) + L" ?"
                       : L"确定手工查询 " + std::to_wstring(rows.size()) + L" 个订单的对应申报单状态?";
  if (!AskYesNo(kProductCaption, hwnd(), question)) return;
  CErrorList errors(L"申报单查询失败信息");
  errors.SetHeader(L"订单号", L"错误原因");
  ShowProgress(L"正在查询...", hwnd());
  try {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The state shown decides: what the list says is below 8 is not asked for.
      if (TradeBatch::LeadingIntAttr(rows[i], L"data-OuterTradeStatus") >= 8) {
        const TradeOpResult r =
            TradeHgUtils::QueryHgTradeStatus(TradeBatch::LeadingIntAttr(rows[i], L"rec_id"));
        // Collected under the order number, so one failed order does not hide the results of the
        // others.
        if (HgResultCode(r) != 0) errors.AddRow(HgTradeNo(rows[i]), HgResultMsg(r));
      } else {
        errors.AddRow(HgTradeNo(rows[i]), L"该状态不支持查询申报单状态!");
      }
      // Multiplies before dividing, because the integer division (i + 1) / size would stay 0 until
      // the last row. Three rows report 33, 66 and 100.
      UpdateProgress(static_cast<int>((i + 1) * 100 / rows.size()));
    }
  } catch (const std::exception&) {
    // The progress window is closed on this path too, before the message, or it would stay open
    // after the handler returns.
    CloseProgress();
    ShowMessage(false, L"查询过程中发生异常！", hwnd());
    return;
  }
  CloseProgress();
  if (errors.Rows.empty()) {
    ShowMessage(false, L"查询成功!", hwnd());
  } else {
    ShowErrorList(errors, hwnd());
    RefreshList();
  }
}

// Takes one order, the first chosen. The question is a reminder; the state itself is checked under
// lock in UpdateChargeId.
void CTradeHgOrderWindow::OnChangeChargeId() {
  const element row = FirstChosenRow();
  if (!row) {
    ShowMessage(false, L"请选择要处理的订单!", hwnd());
    return;
  }
  if (!AskYesNo(kProductCaption, hwnd(), L"请只对支付单未推送或者推送失败的修改支付单号!")) return;
  std::wstring text;
  if (!PromptText(text, L"请输入新的支付单号:", hwnd(), L"输入新的支付单号", L"", 0, nullptr)) return;
  // Trimmed before the empty check, so an input of blanks is refused and surrounding spaces do not
  // end up in the stored number.
  text = Trim(text);
  if (text.empty()) {
    ShowMessage(false, L"输入的支付单号为空!", hwnd());
    return;
  }
  RunCustomsChange(
      [&] { return trade_hg_order::UpdateChargeId(TradeBatch::LeadingIntAttr(row, L"rec_id"), text); },
      kHgPayWrongState);
}

// The same steps as for the payment number, with a number check added. UpdateReceivedAmount tests
// the state and derives the other totals.
void CTradeHgOrderWindow::OnChangeAmount() {
  const element row = FirstChosenRow();
  if (!row) {
    ShowMessage(false, L"请选择要处理的订单!", hwnd());
    return;
  }
  if (!AskYesNo(kProductCaption, hwnd(), L"请只对支付单未推送或者推送失败的修改实收金额!")) return;
  std::wstring text;
  if (!PromptText(text, L"请输入新的实收金额(货款总额和订单优惠将重新计算):", hwnd(), L"输入新的支付金额",
                  L"", 0, nullptr))
    return;
  text = Trim(text);
  if (text.empty()) {
    ShowMessage(false, L"输入的实收金额为空!", hwnd());
    return;
  }
  // Checked before anything is converted, so decimal::Parse below receives text that IsDecimal has
  // accepted.
  if (!decimal::IsDecimal(text)) {
    ShowMessage(false, L"无效的金额!", hwnd());
    return;
  }
  RunCustomsChange(
      [&] {
        return trade_hg_order::UpdateReceivedAmount(TradeBatch::LeadingIntAttr(row, L"rec_id"),
                                                    decimal::Parse(qv::WideToUtf8(text)));
      },
      kHgPayWrongState);
}

// Sets the company from the clicked menu entry on the checked orders. It returns true on each
// path, so the click counts as handled even when the user backs out.
bool CTradeHgOrderWindow::OnChangeLogistic(const element& item, void*) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要修改物流的订单", hwnd());
    return true;
  }
  const int logisticId = TradeBatch::LeadingIntAttr(item, L"value");
  bool cod = false;
  // Charge type 4 is cash on delivery, as the question below says. One such order in the selection
  // is enough to ask.
  for (const element& r : rows) cod = cod || TradeBatch::LeadingIntAttr(r, L"data-ChargeType") == 4;
  if (cod && !AskYesNo(kProductCaption, hwnd(), L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?"))
    return true;
  // A separate question from the one above: several orders with a cash on delivery one among them
  // need two confirmations, a single ordinary order needs none.
  if (rows.size() >= 2 &&
      !AskYesNo(kProductCaption, hwnd(), TradeBatch::CountQuestion(rows.size(), L" 个订单修改物流公司?")))
    return true;
  try {
    // Removing ids below 1 can leave the list empty, and the check below then skips a statement
    // that would end in "IN()".
    const std::vector<int> ids = HgDistinct(TradeBatch::RowIds(rows));
    if (!ids.empty())
      ExecuteWithValues(
          *CreateDbConnection(),
          "UPDATE g_trade_tradelist SET LogisticID=:LogisticID WHERE TradeID IN(" + JoinIntsA(",", ids) + ")",
          {db::SqlValue(logisticId)});
  } catch (const std::exception& e) {
    ShowMessage(false, L"修改物流发生异常:" + db::ErrorMessageW(e), hwnd());
    return true;
  }
  ShowMessage(false, L"修改成功!", hwnd());
  RefreshList();
  return true;
}

// Sends one order back from review. The order of steps matters: reason, current state, closing the
// declaration where needed, and last the stored procedure that does the revert.
void CTradeHgOrderWindow::OnRejectReview() {
  const element row = FirstChosenRow();
  if (!row) {
    ShowMessage(false, L"请选择要驳回审核的订单!", hwnd());
    return;
  }
  if (!AskYesNo(kProductCaption, hwnd(), L"确定将该海关订单申报 " + HgTradeNo(row) + L" 驳回审核?")) return;
  std::wstring reason;
  if (!TradeUtils::ChooseRevertCheckReason(hwnd(), reason)) return;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  try {
    // Starting at -1 makes an order that no longer exists fail the test for status 10, so it gets
    // the same message as a changed one.
    long long tradeStatus = -1, state = -1;
    // Read from the database and not from the row's attributes, because the list may be older than
    // the order's present state.
    ForEachServerRow("SELECT TradeStatus, OuterTradeStatus FROM g_trade_tradelist WHERE TradeID=:TradeID",
                     [&](const soci::row& r) {
                       tradeStatus = db::CellInt(r, 0);
                       state = db::CellInt(r, 1);
                       return false;
                     },
                     {db::SqlValue(tradeId)});
    if (tradeStatus != 10) {
      ShowMessage(false, L"订单状态已经发生变更!", hwnd());
      return;
    }
    // In states 8 and 9 the declaration is closed first, after a warning. Other states go straight
    // to the procedure.
    if (state == 8 || state == 9) {
      if (!AskYesNo(kProductCaption, hwnd(),
                    L"该订单海关检验已完成,驳回审核会将该订单进行关闭,并导致该单无法推送使用!\r\n"
                    L"如果是预校验失败需要修改,请点重新推送后驳回审核"))
        return;
      const TradeOpResult closed = TradeHgUtils::CloseHgTrade(tradeId);
      // The second question appears only if closing failed, since && stops at a zero code. The
      // user may then still go on with the revert.
      if (HgResultCode(closed) != 0 &&
          !AskYesNo(kProductCaption, hwnd(), L"海关订单关闭失败,是否继续驳回审核?\r\n" + HgResultMsg(closed)))
        return;
    }
    CErrorList errors(L"驳回审核错误原因");
    errors.SetHeader(L"订单编号", L"错误原因");
    // As with re-handling, the returned rows are refusals and an empty result is success.
    ForEachServerRow("CALL SP_REVERT_CHECK_TRADES(FN_CUR_USER_ID(), :Reason, :TradeID, 0)",
                     [&](const soci::row& r) {
                       const TradeErrorRow e = TradeBatch::ReadRefusedRow(r);
                       errors.AddRow(e.size() > 0 ? e[0] : L"", e.size() > 1 ? e[1] : L"");
                       return true;
                     },
                     {db::SqlValue(qv::WideToUtf8(reason)), db::SqlValue(std::to_string(tradeId))});
    if (errors.Rows.empty()) {
      ShowMessage(false, L"驳回审核成功!", hwnd());
      RefreshList();
    } else {
      ShowErrorList(errors, hwnd());
    }
  } catch (const std::exception& e) {
    ShowMessage(false, L"驳回审核异常:" + db::ErrorMessageW(e), hwnd());
  }
}

// Links a chosen customs consumer with the order and with the order's customer. Without a checked
// row it ends silently.
void CTradeHgOrderWindow::OnBindConsumer() {
  const element row = tradeList_ ? TradeBatch::FirstCheckedRow(tradeList_) : element();
  if (!row) return;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  const int customerId = TradeBatch::LeadingIntAttr(row, L"data-CustomerID");
  // The customer id is written into the consumer's record below, so an order without one has
  // nothing to link.
  if (customerId < 1) {
    ShowMessage(false, L"异常订单,该订单无关联客户,无法进行消费者绑定!", hwnd());
    return;
  }
  // The order's source is passed to the picker. A result below 1 means no consumer was chosen, and
  // nothing is changed.
  const int consumer =
      TradeHgUtils::SelectHgCustomer(hwnd(), TradeBatch::LeadingIntAttr(row, L"data-OrderFrom"));
  if (consumer < 1) return;
  try {
    // The order and the identity name each other: both change or neither.
    soci::session* s = CreateDbConnection();
    CTransactionGuard guard(s);
    // Despite its name, bOperating holds the consumer's RecID here, the same id the next statement
    // uses to find the record.
    ExecuteWithValues(*s, "UPDATE g_trade_tradelist SET bOperating=:HgCustomerID WHERE TradeID=:TradeID",
                      {db::SqlValue(consumer), db::SqlValue(tradeId)});
    ExecuteWithValues(*s, "UPDATE g_hg_customer SET CustomerID=:CustomerID WHERE RecID=:RecID",
                      {db::SqlValue(customerId), db::SqlValue(consumer)});
    // Reached only when both updates ran without an exception; one that throws skips the commit.
    guard.Commit();
  } catch (const std::exception& e) {
    ShowMessage(false, L"更新关联失败:" + db::ErrorMessageW(e), hwnd());
    return;
  }
  ShowMessage(false, L"重新关联成功!", hwnd());
  RefreshList();
}
