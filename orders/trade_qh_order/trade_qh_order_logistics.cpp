// The futures order desk's logistics: the waybill number of one order, e-waybill
// numbers from the logistics-print service, waybill printing through the number
// window, the pre-synchronisation marks, the customer's phone and the unique-code
// arrival summary with its single-piece switch.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_print/trade_print_rows.h"
#include "orders/trade_qh_order/trade_qh_order_window.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/waybill_params.h"
#include "services/money_utils/money_lists.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/trade_pages.h"
#include "services/trade_utils/waybill_commands.h"

using htmlayout::dom::element;
using TradeBatch::LeadingIntAttr;

namespace {

// MarkPreLogisticSyn copies this text into the LogDetail value of each log row it writes.
const wchar_t kQhoPreSynLog[] = L"执行预同步物流";

}  // namespace

namespace trade_qh_order {

// The text starts with WHERE and ends with ORDER BY, so it fits a statement that has neither and
// that names its tables tl and gu.
db::SqlFilter UcodeArriveFilter(bool includeOneOne) {
  db::SqlFilter f;
  f.Add(" WHERE tl.TradeStatus = 10 AND tl.OuterTradeStatus = 0 AND gu.Status = 2");
  // This has to be added between the fixed conditions and the ORDER BY. With includeOneOne false,
  // an order whose SellSkuCount is 1 drops out and one with 2 stays; with true the count is not
  // tested.
  if (!includeOneOne) f.Add(" AND tl.SellSkuCount >1");
  f.Add(" ORDER BY gu.TradeID,gu.Ucode ");
  return f;
}

// Returns the first reason that applies, or an empty string when the order may be marked, so the
// order of the tests decides which text the user reads. The tests below the StateRefusal call look
// at the row as the list shows it and not at the database.
std::wstring PreLogisticSynRefusal(const element& row, int checkoutWhenEdit, int userId) {
  std::wstring refusal = TradePrintRows::StateRefusal(row, true, checkoutWhenEdit, userId);
  if (!refusal.empty()) return refusal;
  // A TradeStatus of 4 is still refused here, 5 is the lowest that passes.
  if (LeadingIntAttr(row, L"data-TradeStatus") <= 4) return L"订单还没审核";
  if (TradePrintRows::RowCellText(row, L"PostID").empty()) return L"订单没有物流单号";
  if (TradePrintRows::RowCellText(row, L"LogisticID").empty()) return L"订单没有物流公司";
  if (row.get_attribute(L"data-TradeNO2", L"").empty()) return L"订单非平台订单";
  return {};
}

// Writes the status, the flag and the log line of all the orders as one unit. It judges no order
// itself: OnPreLogisticSyn passes the ids that PreLogisticSynRefusal let through. A database error
// leaves as an exception, which the caller shows.
void MarkPreLogisticSyn(const std::vector<int>& tradeIds, int userId) {
  // Without this an empty list would build "in ()", which MySQL rejects as a syntax error.
  if (tradeIds.empty()) return;
  soci::session& s = *CreateDbConnection();
  std::vector<db::SqlValues> marks, lines;
  // The values must stand in the order of the column lists given to InsertRowsBound below. Ids 7
  // and 9 with user 3 give the marks (7,1) and (9,1) and the log rows (7,3,text) and (9,3,text).
  for (int id : tradeIds) {
    marks.push_back({id, 1});
    lines.push_back({id, userId, std::wstring(kQhoPreSynLog)});
  }
  // A half-marked order would be synchronised without its log line, or logged
  // without being synchronised.
  CTransactionGuard guard(&s);
  // The ids are ints, so joining them into the statement brings no typed text into the SQL.
  ExecuteWithValues(s, "update g_api_tradelist set CurStatus=5 where TradeID in (" + JoinIntsA(",", tradeIds) + ")");
  BasicTools::InsertForm upsert;
  // An order that already has a g_trade_extend row would break its unique key on a plain insert.
  // The suffix turns that case into an update of the flag, so marking an order a second time
  // succeeds.
  upsert.suffix = "ON DUPLICATE KEY UPDATE bPreLogisticSyn=1";
  BasicTools::InsertRowsBound(s, "g_trade_extend", {"TradeID", "bPreLogisticSyn"}, marks, 100, upsert);
  // No upsert form is passed here, so each run adds its own log row, even for an order marked
  // before.
  BasicTools::InsertRowsBound(s, "g_trade_log", {"TradeID", "OperatorID", "LogDetail"}, lines, 100);
  // An exception from one of the three writes leaves the function before this line, so nothing is
  // committed in part.
  guard.Commit();
}

}  // namespace trade_qh_order

// Appends to the list that HandleEvent builds. The closing empty entry is added there after all
// groups, so none may be put in here: the entries behind it would be cut off.
void CTradeQhOrderWindow::AddLogisticsEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQhOrderWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_postid", MENU_ITEM_CLICK, &W::OnModifyPostID),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_get_logisticsno", MENU_ITEM_CLICK, &W::OnGetLogisticsNo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_print_express", MENU_ITEM_CLICK, &W::OnPrintExpress),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_pre_logisticsyn", MENU_ITEM_CLICK, &W::OnPreLogisticSyn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#ucode_arrive_sort", BUTTON_CLICK, &W::OnUcodeArriveSort),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#include_one_one", BUTTON_STATE_CHANGED, &W::OnIncludeOneOneChanged),
  });
}

// Runs the checks that need no input first (row, order id, carrier, waybill kind, checkout), so
// the user isn't asked for a number that would be refused anyway. After the dialog come the format
// and duplicate checks, then the write, then the update of the controls.
void CTradeQhOrderWindow::OnModifyPostID() {
  const element row = SelectedRow();
  if (!row) return;
  const int tradeId = LeadingIntAttr(row, L"rec_id");
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return;
  }
  const int logisticId = LeadingIntAttr(row, L"data-LogisticID");
  if (logisticId < 1) {
    ShowMessage(false, L"未指定物流方式!", hwnd());
    return;
  }
  if (TradeUtils::GetWaybillKind(logisticId) > 0) {
    ShowMessage(false, L"该物流不支持修改物流单号", hwnd());
    return;
  }
  // A code above 0 means the order can't be changed now, and msg carries the text for the user.
  const TradeOpResult lock = TradeUtils::CheckQhTradeCheckout(tradeId);
  if (ValueToInt(lock.get_item("code"), 0) > 0) {
    ShowMessage(false, lock.get_item("msg").get(L""), hwnd());
    return;
  }
  // The same map travels both ways: rec_id and type go in, and PostID and bForce are read from it
  // once the dialog has returned 1. Another result ends the method with nothing changed.
  json::value param = json::value::make_map();
  param.set_item("rec_id", json::value(tradeId));
  param.set_item("type", json::value(5));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &param, nullptr) != 1) return;
  const std::wstring postId = param.get_item("PostID").get(L"");
  // A forced number skips both the format check and the duplicate lookup, even where the setting
  // forbids duplicates.
  const bool forced = ValueToInt(param.get_item("bForce"), 0) == 1;
  try {
    if (!forced) {
      if (!BasicTools::IsValidLogisticNo(postId, logisticId)) {
        ShowMessage(false, L"物流单号格式不正确！", hwnd());
        return;
      }
      const int duplicatable = BasicTools::GetSysConfigInt("trade_bPostIDDuplicatable");
      bool taken = false;
      // The order's own id is excluded, so typing its present number again doesn't count as a
      // duplicate. One hit settles the question, hence LIMIT 1 and a callback that returns false.
      ForEachServerRow(
          "SELECT TradeID FROM g_trade_tradelist WHERE PostID=:PostID AND TradeID<>:TradeID LIMIT 1",
          [&](const soci::row&) {
            taken = true;
            return false;
          },
          {postId, tradeId});
      // A number in use elsewhere is refused when the setting is 0; with another value it is
      // accepted without a message.
      if (taken && duplicatable == 0) {
        ShowMessage(false, L"物流单号" + postId + L"重复！", hwnd());
        return;
      }
    }
    // The old number is taken from the list cell, and it is also what the log line quotes. If it
    // equals the typed one, neither the update nor the log is written and no success message
    // appears.
    const std::wstring old = GetElemText(row, "[field='PostID']");
    if (old != postId) {
      // A stored number without its log line would hide who changed it.
      CTransactionGuard guard(CreateDbConnection());
      ExecuteSql("trade_onway__modify_postid", {postId, tradeId});
      TradeUtils::WriteTradeLog(tradeId, L"物流单号从：" + old + L"改为：" + postId);
      guard.Commit();
      ShowMessage(false, L"修改成功", nullptr);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"修改失败！", hwnd());
    return;
  }
  // Patches the row and the edit box in place, so the list keeps its page and its checked rows.
  SetElemText(row, "td[field=PostID]", postId);
  SetCtrlText(this, "#edt_postid", postId);
}

// Works on all checked rows at once. The ids that need a number are collected while each row's
// checkout state is tested, and the service is asked after the loop has passed every row.
void CTradeQhOrderWindow::OnGetLogisticsNo() {
  const std::vector<element> rows = tradeList_ ? TradeBatch::CheckedRows(tradeList_) : std::vector<element>();
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  std::vector<int> ids;
  try {
    for (const element& row : rows) {
      const int tradeId = LeadingIntAttr(row, L"rec_id");
      if (TradeUtils::IsPlatformWaybillCode(BasicTools::GetErpLogisticCode(LeadingIntAttr(row, L"data-LogisticID"))))
        ids.push_back(tradeId);
      // This also runs for rows whose carrier needs no number. With three checked rows and the
      // last one locked, the method returns here and no number is requested for the first two.
      const TradeOpResult lock = TradeUtils::CheckQhTradeCheckout(tradeId);
      if (ValueToInt(lock.get_item("code"), 0) > 0) {
        ShowMessage(false, L"订单签出状态有误：" + lock.get_item("msg").get(L""), hwnd());
        return;
      }
    }
  } catch (const std::exception& e) {
    ShowError(e);
    return;
  }
  // An empty list asks the service for nothing and only looks like a request.
  if (ids.empty()) {
    ShowMessage(false, L"所选订单没有需要获取单号的电子面单物流", hwnd());
    return;
  }
  // The method gets no numbers back to put into the rows, so it reloads the list after the call.
  TradeUtils::DealLogisticPrintTrades(TradeBatch::IdText(ids));
  tradeList_.xcall("refresh", {});
}

// Gathers the checked orders into params, has them checked for editing and hands what remains to
// the number window. Mixed carriers or a declined reprint end the run before anything is opened.
void CTradeQhOrderWindow::OnPrintExpress() {
  const std::vector<element> rows = tradeList_ ? TradeBatch::CheckedRows(tradeList_) : std::vector<element>();
  if (rows.empty()) {
    ShowMessage(false, L"请选择要打印的订单", hwnd());
    return;
  }
  WaybillNoEntryParams params;
  bool confirmed = false;
  for (const element& row : rows) {
    const int rowLogistic = LeadingIntAttr(row, L"data-LogisticID");
    // Rows without a company before the first one with a company pass.
    if (params.LogisticID == 0) {
      // Carriers 0, 0, 5, 5 pass and leave 5 here. The sequence 5, 0 is refused, because 0 differs
      // from a carrier already set.
      params.LogisticID = rowLogistic;
    } else if (rowLogistic != params.LogisticID) {
      ShowMessage(false, L"所选择的订单必须是相同的物流", hwnd());
      return;
    }
    // The question is put once, for the first order already printed, and names that order. A yes
    // covers the later ones too; a no cancels the whole run.
    if (!confirmed && LeadingIntAttr(row, L"data-bPrintExpress") > 0) {
      if (!AskYesNo(L"雀洛管理系统", hwnd(), TradePrintRows::RowTradeNo(row) + L"已打印物流单，确定重新打印吗？"))
        return;
      confirmed = true;
    }
    params.TradeIDs.push_back(LeadingIntAttr(row, L"rec_id"));
  }
  TradeErrorRows refused;
  // A false result and an exception end in the same message below. Refusals of single orders are
  // not failures of the check; they come back in refused.
  bool checked = false;
  try {
    checked = CheckTradesEditable(params.TradeIDs, false, true, false, 0, refused);
  } catch (const std::exception&) {
    checked = false;
  }
  if (!checked) {
    ShowMessage(false, L"检查订单状态出现未知错误", hwnd());
    return;
  }
  if (!refused.empty()) ShowInvalidList(L"打印失败订单列表", {L"订单编号", L"操作失败原因"}, refused);
  // Each checked row added an id, so the list can be empty here only if the check has taken
  // refused ids out of it. The orders left are still printed after the refusals have been shown.
  if (params.TradeIDs.empty()) return;
  params.bPrint = true;
  params.bPurchaseReturn = false;
  params.ListElement = tradeList_;
  params.SendBillTemplateID = -1;
  // The window gets the address of a local, which holds because the call is modal and returns
  // before params goes out of scope.
  RunWindowModalByName("WritePostIDWindow", hwnd(), &params, nullptr);
}

// Sorts the checked rows into orders to mark and refusals to report. A refused row doesn't stop
// the others, unlike a locked row in OnGetLogisticsNo.
void CTradeQhOrderWindow::OnPreLogisticSyn() {
  const std::vector<element> rows = tradeList_ ? TradeBatch::CheckedRows(tradeList_) : std::vector<element>();
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  CErrorList report = TradePrintRows::OrderReport();
  std::vector<int> ids;
  try {
    // The setting and the user are read once, so all rows are judged by the same values.
    const int checkoutWhenEdit = BasicTools::GetSysConfigInt("trade_bCheckoutWhenEdit");
    const int userId = BasicTools::GetCurrentUserId();
    for (const element& row : rows) {
      const std::wstring refusal = trade_qh_order::PreLogisticSynRefusal(row, checkoutWhenEdit, userId);
      if (refusal.empty())
        ids.push_back(LeadingIntAttr(row, L"rec_id"));
      else
        report.AddRow(TradePrintRows::RowTradeNo(row), refusal);
    }
    // With nothing to mark, the refusals are shown and the list is not reloaded.
    if (ids.empty()) {
      if (!report.Rows.empty()) ShowErrorList(report, hwnd());
      return;
    }
    trade_qh_order::MarkPreLogisticSyn(ids, userId);
  } catch (const std::exception& e) {
    ShowError(e);  // nothing was marked
    return;
  }
  tradeList_.xcall("refresh", {});
  // The success text needs a report without rows. With five rows checked and two refused, three
  // are marked and the user sees the list of the two.
  if (report.Rows.empty())
    ShowMessage(false, L"预同步成功", hwnd());
  else
    ShowErrorList(report, hwnd());
}

// The number comes from the row's data-Tel attribute, and a blank one is passed on as it is.
// Without a selected row the command does nothing and shows no message.
void CTradeQhOrderWindow::OnSeeTel() {
  const element row = SelectedRow();
  if (!row) return;
  TradeUtils::ShowCustomerPhone(hwnd(), row.get_attribute(L"data-Tel", L""));
}

void CTradeQhOrderWindow::OnUcodeArriveSort() {
  // The box is read at the click and not from the stored setting, so the summary follows what is
  // on screen even if storing it failed.
  const bool includeOneOne = GetCtrlBool(this, "#include_one_one", false);
  try {
    MoneyUtils::OpenCommonDetailWindow(L"唯一码到货登记汇总", {}, hwnd(), "trade_qh_ucode_arrive_sort",
                                       trade_qh_order::UcodeArriveFilter(includeOneOne).ToValue());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), nullptr);
  }
}

// Stores the box under the key that OnCreate reads back at the next start.
bool CTradeQhOrderWindow::OnIncludeOneOneChanged(const element&, void*) {
  try {
    // soci::use binds a reference, so the text needs a named variable that outlives the statement.
    // "1" and "0" are turned back into a number by QhoLocalInt.
    const std::string value = GetCtrlBool(this, "#include_one_one", false) ? "1" : "0";
    LocalConfigSession() << "insert or replace into config(key, value) values('trade_qh_order_include_one_one',?)",
        soci::use(value);
  } catch (const std::exception&) {
    // The box keeps its state for this run; the next start shows the stored one.
  }
  return true;
}
