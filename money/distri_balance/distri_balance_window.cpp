/*
 * Settles a distributor's orders of a period in steps that share one database connection. OnFilter
 * stores the chosen shops, has a procedure gather the orders, then shows the list and its totals;
 * OnRemoveOrders takes orders out of that set, and OnSettle books what is left. The shop table,
 * the work table and the @dis_ban_ totals live in the connection's session, so a lost connection
 * means filtering again. distributorId_, period_ and shopText_ tie the steps together: a new
 * distributor or another set of shops empties the list, and OnSettle refuses an empty list.
 */
#include "money/distri_balance/distri_balance_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "money/common/period_check.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/money_bills.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kBalanceCaption[] = L"雀洛管理系统";
// The table lasts as long as the connection, so later calls find it there and StoreShops has to
// empty it.
constexpr char kCreateShops[] =
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_distribute_shoplist (ShopID INT(11) NOT NULL DEFAULT 0)";

// Returning false from the callback ends the reading after the first row. Without a row the text
// stays empty.
std::wstring BalanceFirstText(const char* sql, const db::SqlValues& values = {}) {
  std::wstring text;
  ForEachRow(
      sql, *CreateDbConnection(),
      [&](const soci::row& r) {
        text = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      },
      values);
  return text;
}

// Selects a procedure's code and, when it is not 0, its message; true on code 0.
bool BalanceProcedureAccepted(const char* codeSql, const char* msgSql, std::wstring& message) {
  // The variables belong to the connection that ran the CALL, so read them there, before another
  // CALL sets them again. An empty code is not "0" and counts as a refusal.
  const std::wstring code = BalanceFirstText(codeSql);
  if (Trim(code) == L"0") return true;
  message = BalanceFirstText(msgSql);
  return false;
}

}  // namespace

const WindowClassRegistration& CDistriBalanceWindow::Registration() {
  static const WindowClassRegistration r{"DistriBalanceWindow",
                                         "CDistriBalanceWindow",
                                         L"money/distributor/distri_balance.html",
                                         L"分销商结算",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CDistriBalanceWindow::~CDistriBalanceWindow() = default;

void CDistriBalanceWindow::OnCreate(void*) {
  SetCtrlText(this, "#date_begin", GetDateText(-1));
  if (GetCtrlText(this, "#date_end", L"").empty()) SetCtrlText(this, "#date_end", GetDateText(0));
  list_ = FindCtrl(this, "#ban_list");
  // No distributor is chosen yet, so OnFilter and OnSettle refuse until one is.
  distributorId_ = 0;
  shopText_.clear();
  // Matches the page's attribute to the box as loaded, since no change event has come yet.
  OnBalanceSwitch();
}

bool CDistriBalanceWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistriBalanceWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_distributor", SELECT_SELECTION_CHANGED, &W::OnChooseDistributor),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_shop", SELECT_SELECTION_CHANGED, &W::OnShopsChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnRemoveOrders),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#busebalance", BUTTON_STATE_CHANGED, &W::OnBalanceSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSettle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_trade_detail", MENU_ITEM_CLICK, &W::OnOrderDetail),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CDistriBalanceWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
}

std::optional<CDistriBalanceWindow::Period> CDistriBalanceWindow::ReadPeriod(const std::wstring& start,
                                                                             const std::wstring& end,
                                                                             const wchar_t*& refusal) {
  // On return refusal is null exactly when there is a period. It points at constant text, so the
  // caller need not copy or free it.
  refusal = money::CheckPeriod(Trim(start), Trim(end));
  if (refusal) return std::nullopt;
  const std::optional<std::string> from = ParseFilterDateTime(Trim(start));
  const std::optional<std::string> to = ParseFilterDateTime(Trim(end));
  // CheckPeriod tests for empty texts and counts days; a text that does not parse as a date ends
  // here, with the message of a missing one.
  if (!from || !to) {
    refusal = money::kPeriodMissing;
    return std::nullopt;
  }
  // Widened to whole days: the same date at both ends covers that day from 00:00:00 to 23:59:59.
  return Period{from->substr(0, 10) + " 00:00:00", to->substr(0, 10) + " 23:59:59"};
}

std::vector<int> CDistriBalanceWindow::CheckedShops() {
  const element box = FindCtrl(this, "#sel_shop");
  // Without the control the result is empty, which the filter and the settlement treat as no shop
  // chosen.
  return box ? OrderFilterIds(htmlayout::dd_checks_behavior::GetValue(box)) : std::vector<int>{};
}

// The procedure calls pass no shops among their parameters, so this table has to hold the current
// choice before either of them runs. Errors go to the caller.
void CDistriBalanceWindow::StoreShops(const std::vector<int>& shops) {
  soci::session& s = *CreateDbConnection();
  ExecuteWithValues(s, kCreateShops);
  // Clears the shops of an earlier call on the same connection, which would otherwise be added to
  // these.
  ExecuteWithValues(s, "DELETE FROM tmp_distribute_shoplist;");
  std::vector<db::SqlValues> rows;
  for (int id : shops) rows.push_back({db::SqlValue(id)});
  BasicTools::InsertRowsBound(s, "tmp_distribute_shoplist", {"ShopID"}, rows, 500);
}

void CDistriBalanceWindow::ClearTotals() {
  for (const char* field : {"#edt_posttotal", "#edt_goodstotal", "#edt_alltotal"})
    SetCtrlText(this, field, L"");
}

void CDistriBalanceWindow::ClearList() {
  if (list_) ClearListElement(list_, true);
}

// Reads the totals from session variables instead of adding up the rows on screen. OnRemoveOrders
// recomputes the same variables, so it must do that before calling this.
void CDistriBalanceWindow::ShowTotals() {
  std::wstring post, goods, trade;
  ForEachRow("SELECT @dis_ban_posttotal,@dis_ban_goodstotal,@dis_ban_tradetotal", *CreateDbConnection(),
             [&](const soci::row& r) {
               post = qv::Utf8ToWide(db::CellText(r, 0));
               goods = qv::Utf8ToWide(db::CellText(r, 1));
               trade = qv::Utf8ToWide(db::CellText(r, 2));
               return false;
             });
  SetCtrlText(this, "#edt_alltotal", trade);
  SetCtrlText(this, "#edt_posttotal", post);
  SetCtrlText(this, "#edt_goodstotal", goods);
}

// Lets a database error through; both calls in OnSettle catch it, because by then the settlement
// is already made.
void CDistriBalanceWindow::ShowBalance() {
  SetCtrlText(
      this, "#edt_dis_banlance",
      BalanceFirstText("SELECT Balance FROM g_cfg_distributorlist WHERE DistributorID =:DistributorID",
                       {db::SqlValue(distributorId_)}));
}

void CDistriBalanceWindow::OnFilter() {
  if (distributorId_ < 1) return Say(L"请选择分销商！");
  const std::vector<int> shops = CheckedShops();
  if (shops.empty()) return Say(L"请选择店铺");
  const wchar_t* refusal = nullptr;
  const std::optional<Period> period =
      ReadPeriod(GetCtrlText(this, "#date_begin", L""), GetCtrlText(this, "#date_end", L""), refusal);
  if (!period) return Say(refusal);
  try {
    // The shops go in first, as the CALL names just the distributor and the period.
    StoreShops(shops);
    ExecuteWithValues(*CreateDbConnection(), "CALL SP_DISTRIBUT_GET_DATA(@code,@msg,:p1,:p2,:p3)",
                      {db::SqlValue(distributorId_), db::SqlValue(period->start), db::SqlValue(period->end)});
    std::wstring message;
    // A refusal leaves period_ and the list as they were.
    if (!BalanceProcedureAccepted("SELECT @code", "SELECT @msg", message)) return Say(message);
    // Only now does the work table belong to this period: a settlement sends the period
    // whose orders it holds.
    period_ = *period;
    // The list query gets no distributor or period of its own, so it has to follow the CALL.
    if (list_) list_.xcall("page_bind", {json::value("distri_banlancelist")});
    ShowTotals();
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

bool CDistriBalanceWindow::OnChooseDistributor() {
  // Stored before the lookup, so it already holds the new number if the lookup fails or finds
  // nothing. The old rows then stay listed, and OnSettle compares their distributor with this one.
  distributorId_ = GetCtrlInt(this, "#sel_distributor", 0);
  if (distributorId_ < 1) {
    SetCtrlText(this, "#edt_dis_banlance", L"");
    return false;
  }
  std::wstring balance;
  // Tells a distributor that is not in the table from one whose balance reads as an empty text.
  bool found = false;
  try {
    ForEachRow("SELECT Balance FROM g_cfg_distributorlist WHERE DistributorID =:DistributorID",
               *CreateDbConnection(),
               [&](const soci::row& r) {
                 balance = qv::Utf8ToWide(db::CellText(r, 0));
                 found = true;
                 return false;
               },
               {db::SqlValue(distributorId_)});
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
    return true;
  }
  SetCtrlText(this, "#edt_dis_banlance", found ? balance : std::wstring());
  if (!found) return false;
  // The shops shown belong to the previous distributor: the caption is emptied and the choices are
  // loaded anew.
  SetCtrlText(this, "#sel_shop>caption", L"");
  if (const element shops = FindCtrl(this, "#sel_shop"))
    shops.xcall("bind_select",
                {json::value("distri__get_shopname_bydistributorid"), json::value(distributorId_)});
  // Rows and totals of the previous distributor must not be left for a settlement under the new
  // one.
  ClearTotals();
  ClearList();
  return true;
}

void CDistriBalanceWindow::OnShopsChanged() {
  const std::wstring text = TradeBatch::IdText(CheckedShops());
  // An event that leaves the same shops checked keeps the list; a real change empties it, since
  // its orders were gathered for other shops.
  if (text == shopText_) return;
  ClearTotals();
  ClearList();
  shopText_ = text;
}

void CDistriBalanceWindow::OnRemoveOrders() {
  if (!list_) return;
  std::vector<int> trades;
  // Rows without rec_id are passed over. Several rows may name the same order, and a repeated
  // number does no harm in the IN list.
  for (const element& row : list_.select_all(L"tr:checked"))
    if (row.get_attribute(L"rec_id")) trades.push_back(TradeBatch::LeadingIntAttr(row, L"data-TradeID"));
  if (trades.empty()) return;
  if (!AskYesNo(kBalanceCaption, hwnd(), L"确定本次不结算所选记录？将去除所选记录相关订单的所有记录")) return;
  std::string marks;
  db::SqlValues ids;
  for (int id : trades) {
    // Builds one placeholder per value, numbered from 1: orders 101, 101 and 205 give
    // ":t1,:t2,:t3". The size is read before the value is added, so mark and value stay in step.
    marks += (marks.empty() ? ":t" : ",:t") + std::to_string(ids.size() + 1);
    ids.emplace_back(id);
  }
  try {
    soci::session& s = *CreateDbConnection();
    // Deletes by order, so the rows of an order that were not selected go too, as the question
    // announces.
    ExecuteWithValues(s, "DELETE FROM tmp_distribute_balance_info WHERE TradeID IN (" + marks + ")", ids);
    // The inner select takes one row per order before summing, because an order can have several
    // rows in the table: three rows with a PostCost of 10 add 10, not 30. It must run on the same
    // connection, where ShowTotals reads the variables.
    ExecuteWithValues(
        s,
        "SELECT SUM(PostCost),SUM(GoodsTotal),SUM(SpecTradeTotal) INTO "
        "@dis_ban_posttotal,@dis_ban_goodstotal,@dis_ban_tradetotal  FROM (select "
        "PostCost,GoodsTotal,SpecTradeTotal from  tmp_distribute_balance_info group by tradeid ) tmp");
    ShowTotals();
    list_.xcall("refresh", {});
  } catch (const std::exception& e) {
    // Returns here so that the success message below is not shown after an error.
    return Say(db::ErrorMessageW(e));
  }
  Say(L"操作成功");
}

void CDistriBalanceWindow::OnBalanceSwitch() {
  const element body = FindCtrl(this, "body");
  if (!body) return;
  // The attribute is taken away instead of being set to false, so a page rule that tests for its
  // presence stops matching.
  if (GetCtrlBool(this, "#busebalance"))
    body.set_attribute(L"usebalance", L"true");
  else
    body.remove_attribute(L"usebalance");
}

// The checks run from the choices to the amounts and write nothing. Storing the shops is the first
// write, and the booking comes last.
void CDistriBalanceWindow::OnSettle() {
  if (distributorId_ < 1) return Say(L"请选择分销商");
  const std::vector<int> shops = CheckedShops();
  if (shops.empty()) return Say(L"请选择店铺");
  // Looks for a row with rec_id, so a list holding just its heading counts as empty.
  const element first = list_ ? list_.find_first(L"tr[rec_id]") : element();
  if (!first) return Say(L"要结算的分销订单货品列表为空!");
  // Catches rows left from another distributor when OnChooseDistributor stopped early. One row is
  // enough, as a filter gathers the orders of a single distributor.
  if (TradeBatch::LeadingIntAttr(first, L"data-DistributorID") != distributorId_)
    return Say(L"请选择分销商，筛选后重试！");

  std::wstring amount = Trim(GetCtrlText(this, "#edt_moneypay", L""));
  // A blank amount means 0 and has to be replaced before the number test; unless the total is 0
  // too, the user is then asked about the difference.
  if (amount.empty()) amount = L"0";
  const std::wstring totalText = Trim(GetCtrlText(this, "#edt_alltotal", L""));
  if (!BasicTools::IsDecimalText(amount, true)) return Say(L"无效的实际结算金额!");
  const decimal pay(amount);
  // Serves the comparison with the paid amount alone, where an unreadable total counts as 0. The
  // procedure gets the field's own text.
  const decimal total(BasicTools::IsDecimalText(totalText, true) && !totalText.empty() ? totalText
                                                                                       : std::wstring(L"0"));

  const int fromBalance = GetCtrlBool(this, "#busebalance") ? 1 : 0;
  int account = 0;
  if (fromBalance) {
    // The balance the user sees is the one checked; the server checks its own again.
    const std::wstring shown = Trim(GetCtrlText(this, "#edt_dis_banlance", L""));
    const bool number = !shown.empty() && BasicTools::IsDecimalText(shown, true);
    // An equal amount passes: with 100 shown, 100 is accepted and 100.01 refused. A balance that
    // is no number counts as 0, so any positive amount is refused.
    if (decimal(number ? shown : std::wstring(L"0")) < pay) return Say(L"余额不足，请充值后重试！");
  } else {
    // An account is required just for money received from outside the balance; otherwise 0 is sent
    // in its place.
    account = GetCtrlInt(this, "#sel_account", 0);
    if (account <= 0) return Say(L"请选择收款账户");
  }
  // A different amount is allowed, above or below the total, once the user confirms it.
  if (pay != total && !AskYesNo(kBalanceCaption, hwnd(), L"实际结算金额和应结合计金额不同,是否继续?")) return;

  // Replaces an empty field by "0", so the procedure gets a number for a total not shown; other
  // texts pass unchanged.
  auto orZero = [this](const char* sel) {
    const std::wstring t = GetCtrlText(this, sel, L"");
    return t.empty() ? std::wstring(L"0") : t;
  };
  try {
    // Stored again from the boxes as they are now. An error at this point comes before the
    // booking, so nothing has been settled.
    StoreShops(shops);
  } catch (const std::exception&) {
    return Say(L"网络错误，请重试");
  }
  // The settlement joins the booking's transaction, with the booking's key: after a lost
  // reply it is read back, never settled twice.
  std::string key = MoneyUtils::NewBookingKey();
  const MoneyUtils::BookingOutcome b = MoneyUtils::BookOnce(key, [&] {
    // The period is the one kept by the last successful filter, so dates edited since do not
    // change what is settled. The three totals are sent as the page shows them.
    ExecuteWithValues(
        *CreateDbConnection(),
        "CALL SP_DISTRIBUT_BALANCE(@resultcode,@resultmsg,:p1,:p2,:p3,:p4,:p5,:p6,:p7,:p8,:p9,:p10)",
        {db::SqlValue(distributorId_), db::SqlValue(period_.start), db::SqlValue(period_.end),
         db::SqlValue(amount), db::SqlValue(orZero("#edt_posttotal")),
         db::SqlValue(orZero("#edt_goodstotal")), db::SqlValue(orZero("#edt_alltotal")),
         db::SqlValue(GetCtrlText(this, "#edt_summary", L"")), db::SqlValue(fromBalance),
         db::SqlValue(account)});
    std::wstring message;
    // A refusal becomes code -1 with the procedure's message. A database error is not caught here
    // and passes out to BookOnce.
    if (!BalanceProcedureAccepted("SELECT @resultcode", "SELECT @resultmsg", message))
      return MoneyUtils::MakeMoneyResult(-1, message);
    return MoneyUtils::MakeMoneyResult(0, L"");
  });
  switch (b.kind) {
    case MoneyUtils::BookingOutcome::kBooked:
      break;
    case MoneyUtils::BookingOutcome::kRefused:
      // List, totals and entries stay, so the user can correct them and try again.
      return Say(MoneyUtils::ResultMsg(b.result));
    default:
      // The session's work table went with the connection: the orders are listed again
      // by a new filter.
      ClearList();
      ClearTotals();
      if (b.reconnectFailed) return;
      // Just the first text says that nothing was saved; for any other outcome the user is told to
      // check. The amount and summary typed are kept in both cases.
      return Say(b.kind == MoneyUtils::BookingOutcome::kNotStored
                     ? L"网络中断，结算未保存，已重新连接，请重新筛选后结算"
                     : L"操作结果未知，已重新读取，请核对");
  }
  // Booked, though the reply was lost: the page is cleared as after a success, but the user is
  // asked to check the result.
  if (b.lostReply) {
    Say(L"操作结果未知，已重新读取，请核对");
    ClearList();
    ClearTotals();
    SetCtrlText(this, "#edt_moneypay", L"");
    SetCtrlText(this, "#edt_summary", L"");
    try {
      // Read again whether or not the balance was used, so that the user has a current figure to
      // check against.
      ShowBalance();
    } catch (const std::exception&) {
      // The balance shown stays; the settlement is told.
    }
    return;
  }
  Say(L"结算成功!");
  ClearList();
  ClearTotals();
  // Emptied so that the amount and summary do not carry over into the next settlement.
  SetCtrlText(this, "#edt_moneypay", L"");
  SetCtrlText(this, "#edt_summary", L"");
  // A payment into an account leaves the shown balance alone; one taken from the balance makes it
  // outdated.
  if (!fromBalance) return;
  try {
    ShowBalance();
  } catch (const std::exception& e) {
    // Concerns the reading of the balance alone; the settlement stands.
    Say(db::ErrorMessageW(e));
  }
}

void CDistriBalanceWindow::OnReset() {
  if (list_) list_.xcall("clear_all", {});
  SetCtrlCaption(this, "#btn_save", L"确定");
  SetCtrlText(this, "#date_end", GetNowText());
  SetCtrlText(this, "#date_begin", GetDateText(-1));
  SetCtrlInt(this, "#sel_distributor", 0);
  for (const char* field :
       {"#edt_posttotal", "#edt_goodstotal", "#edt_alltotal", "#edt_moneypay", "#edt_summary"})
    SetCtrlText(this, field, L"");
  SetCtrlBool(this, "#busebalance", true);
  // Called directly after setting the box, so the page's attribute is right whether or not the
  // change raised an event.
  OnBalanceSwitch();
  // Makes OnFilter and OnSettle refuse until a distributor is chosen again; the period kept from
  // the last filter cannot be settled before that.
  distributorId_ = 0;
}

void CDistriBalanceWindow::OnOrderDetail() {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (!row) return;
  int tradeId = TradeBatch::LeadingIntAttr(row, L"data-TradeID");
  if (tradeId <= 0) return Say(L"无效的订单!");
  // The window receives the address of a local variable, which is valid while this call runs, so
  // it has to stay modal.
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
}

QV_REGISTER_WINDOW(CDistriBalanceWindow);
