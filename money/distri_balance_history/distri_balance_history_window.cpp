/*
 * Shows settlements in one list and the lines of the clicked settlement in another. Search and
 * filter each turn the page's fields into a bound SQL condition and page the first list with the
 * search statement, while show-all pages it with a statement that gets no condition. A row's
 * data-OrderID attribute links the rest: a click passes it to the detail list, and cancelling
 * sends it to a stored procedure inside MoneyUtils::BookOnce before the lists are brought up to
 * date. Both list elements are looked up once in OnCreate, so the handlers depend on it having
 * run.
 */
#include "money/distri_balance_history/distri_balance_history_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "money/common/period_check.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_bills.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kHistoryCaption[] = L"雀洛管理系统";
// Statement keys handed to the lists: the first is bound without a condition, the second goes with
// a SqlFilter value, and the third takes the id of one settlement.
constexpr char kHistoryAll[] = "distri_balance_his_order_list";
constexpr char kHistorySearch[] = "distri_balance_his_order_list_search";
constexpr char kHistoryDetail[] = "distri_balance_his_order_detail";
// A receipt number longer than this is no bill's number.
constexpr std::size_t kMaxIdDigits = 18;

}  // namespace

const WindowClassRegistration& CDistriBalanceHistoryWindow::Registration() {
  static const WindowClassRegistration r{"DistriBalanceHistoryWindow",
                                         "CDistriBalanceHistoryWindow",
                                         L"money/distributor/distri_balance_history.html",
                                         L"分销商结算历史",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CDistriBalanceHistoryWindow::~CDistriBalanceHistoryWindow() = default;

// Fills the date fields, yet the first load uses the statement without a condition, so the dates
// restrict nothing until the filter button is pressed. The detail list is only given its statement
// here; its rows come with the first row click.
void CDistriBalanceHistoryWindow::OnCreate(void*) {
  SetDefaultPeriod();
  orders_ = FindCtrl(this, "#order_list");
  details_ = FindCtrl(this, "#detail_list");
  if (orders_) orders_.xcall("page_bind", {json::value(kHistoryAll)});
  if (details_) details_.xcall("attach", {json::value(kHistoryDetail)});
}

// The window's own map is tried first and the base class sees only what no entry took. The empty
// entry ends the map, so new events go above it.
bool CDistriBalanceHistoryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistriBalanceHistoryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      // The list raises the row click; its source is the data row.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancelSettlement),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CDistriBalanceHistoryWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
}

void CDistriBalanceHistoryWindow::SetDefaultPeriod() {
  SetCtrlText(this, "#reg_date_begin", GetDateText(-1));
  SetCtrlText(this, "#reg_date_end", GetNowText());
}

// The text is checked before the kind, so an empty box is refused even for a kind that searches
// nothing. A null result therefore has two meanings, which the caller tells apart by `refusal`.
std::optional<db::SqlFilter> CDistriBalanceHistoryWindow::SearchCondition(int kind, const std::wstring& typed,
                                                                          const wchar_t*& refusal) {
  refusal = nullptr;
  const std::wstring text = Trim(typed);
  if (text.empty()) {
    refusal = L"请输入搜索内容！";
    return std::nullopt;
  }
  db::SqlFilter f;
  if (kind == 1) {
    // Both tests guard std::stoll below, which throws on text without a number or on overflow.
    // Eighteen digits always fit a 64-bit integer, since its largest value has nineteen; a
    // nineteen-digit entry is refused here even if it would fit.
    if (!IsAllDigits(text) || text.size() > kMaxIdDigits) {
      refusal = L"输入单号有误";
      return std::nullopt;
    }
    f.Add("WHERE TRUE  AND bo.InOutID=:inout", {{"inout", db::SqlValue(std::stoll(qv::WideToUtf8(text)))}});
    return f;
  }
  if (kind == 2) {
    // Compared as text for equality, so part of a number finds nothing.
    f.Add("WHERE TRUE  AND bo.OrderNO=:orderno", {{"orderno", db::SqlValue(text)}});
    return f;
  }
  // Any other kind: no condition and no refusal, on which OnSearch empties both lists.
  return std::nullopt;
}

std::optional<db::SqlFilter> CDistriBalanceHistoryWindow::FilterCondition(const std::wstring& start,
                                                                          const std::wstring& end,
                                                                          int operatorId, int distributorId,
                                                                          const wchar_t*& refusal) {
  // A null answer means the period is acceptable; it also resets `refusal`, so the caller's old
  // value can't survive.
  refusal = money::CheckPeriod(Trim(start), Trim(end));
  if (refusal) return std::nullopt;
  const std::optional<std::string> from = ParseFilterDateTime(Trim(start));
  const std::optional<std::string> to = ParseFilterDateTime(Trim(end));
  if (!from || !to) {
    refusal = money::kPeriodMissing;
    return std::nullopt;
  }
  db::SqlFilter f;
  // Only the date part, the first ten characters, is kept and widened to whole days. A start of
  // 2024-03-05 14:20:00 becomes 2024-03-05 00:00:00 and an end on the same date becomes 2024-03-05
  // 23:59:59, so one date in both fields covers that full day.
  f.Add(" WHERE TRUE  AND bo.CreateTime BETWEEN :start AND :end",
        {{"start", db::SqlValue(from->substr(0, 10) + " 00:00:00")},
         {"end", db::SqlValue(to->substr(0, 10) + " 23:59:59")}});
  // Just -1 means no restriction; 0 would be compared like a real id. OnReset puts both selections
  // back to -1 for this reason.
  if (operatorId != -1) f.AddEquals("bo.OperatorID", "operator", db::SqlValue(operatorId));
  if (distributorId != -1) f.AddEquals("bo.DistributorID", "distributor", db::SqlValue(distributorId));
  return f;
}

void CDistriBalanceHistoryWindow::OnSearch() {
  const wchar_t* refusal = nullptr;
  const std::optional<db::SqlFilter> f =
      SearchCondition(GetCtrlInt(this, "#search_style", 0), GetCtrlText(this, "#search_text", L""), refusal);
  // Has to come before the test of `f`, which is empty in the refused case too; otherwise a typing
  // error would clear the lists instead of being told.
  if (refusal) return Say(refusal);
  if (!f) {
    if (orders_) ClearListElement(orders_, true);
    if (details_) ClearListElement(details_, true);
    return;
  }
  if (orders_) orders_.xcall("page_bind", {json::value(kHistorySearch), f->ToValue()});
}

void CDistriBalanceHistoryWindow::OnShowAll() {
  if (orders_) orders_.xcall("page_bind", {json::value(kHistoryAll)});
}

void CDistriBalanceHistoryWindow::OnFilter() {
  const wchar_t* refusal = nullptr;
  const std::optional<db::SqlFilter> f =
      FilterCondition(GetCtrlText(this, "#reg_date_begin", L""), GetCtrlText(this, "#reg_date_end", L""),
                      GetCtrlInt(this, "#user_list", 0), GetCtrlInt(this, "#distributor_list", 0), refusal);
  // Each empty result of FilterCondition comes with a refusal, so the pointer is never null here.
  if (!f) return Say(refusal);
  if (orders_) orders_.xcall("page_bind", {json::value(kHistorySearch), f->ToValue()});
}

// Resets the fields only. The list keeps its present rows until the filter or show-all is pressed.
void CDistriBalanceHistoryWindow::OnReset() {
  SetDefaultPeriod();
  SetCtrlInt(this, "#user_list", -1);
  SetCtrlInt(this, "#distributor_list", -1);
}

void CDistriBalanceHistoryWindow::OnExport() {
  if (!orders_) return;
  try {
    ListExport::ExportListData(orders_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

bool CDistriBalanceHistoryWindow::OnRowClick(const element&, void* prm) {
  // The event's source may be an element inside the row, so the code climbs to the enclosing tr.
  // Header rows and rows without a positive id load nothing.
  element row = prm ? element(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he) : element();
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!row || row.test(L".header")) return false;
  const int id = TradeBatch::LeadingIntAttr(row, L"data-OrderID");
  if (id <= 0) return false;
  try {
    if (details_) details_.xcall("bind", {json::value(kHistoryDetail), json::value(id)});
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
  return true;
}

void CDistriBalanceHistoryWindow::OnCancelSettlement() {
  // Works on one settlement per press: with three rows checked, only the first is cancelled.
  // Nothing checked ends silently. A found row also proves that `orders_` is set, which the
  // refresh below relies on.
  const element row = orders_ ? TradeBatch::FirstCheckedRow(orders_) : element();
  if (!row) return;
  const int id = TradeBatch::LeadingIntAttr(row, L"data-OrderID");
  if (id == 0) return;
  if (!AskYesNo(kHistoryCaption, hwnd(), L"确定取消该分销结算单？")) return;
  // The cancellation gives money back: it joins a booking, so a lost reply is read back
  // by the booking's key instead of showing the driver's text.
  const MoneyUtils::BookingOutcome b = MoneyUtils::BookOnce(MoneyUtils::NewBookingKey(), [&] {
    soci::session& s = *CreateDbConnection();
    // The procedure answers through the user variables @resultcode and @resultmsg. These belong to
    // the server connection, so the SELECTs below must run on the same session as the CALL.
    ExecuteWithValues(s, "CALL SP_DISTRIBUT_BALANCE_WRITEOFF(@resultcode,@resultmsg,:OrderID,:OperatorID )",
                      {db::SqlValue(id), db::SqlValue(BasicTools::GetCurrentUserId())});
    std::wstring code, msg;
    ForEachRow("SELECT @resultcode", s, [&](const soci::row& r) {
      code = qv::Utf8ToWide(db::CellText(r, 0));
      return false;
    });
    // Success is the text "0" alone. A code that was never read stays empty and so counts as a
    // refusal, with the server's message as its text.
    if (Trim(code) == L"0") return MoneyUtils::MakeMoneyResult(0, L"");
    ForEachRow("SELECT @resultmsg", s, [&](const soci::row& r) {
      msg = qv::Utf8ToWide(db::CellText(r, 0));
      return false;
    });
    return MoneyUtils::MakeMoneyResult(-1, msg);
  }, L"网络错误，请重试");
  // Refused and not stored both leave before the refresh, because the server's data has not
  // changed and the lists are still right.
  if (b.kind == MoneyUtils::BookingOutcome::kRefused) return Say(MoneyUtils::ResultMsg(b.result));
  if (b.kind == MoneyUtils::BookingOutcome::kNotStored) {
    if (!b.reconnectFailed) Say(L"网络中断，未保存，已重新连接，请重新保存");
    return;
  }
  // Stored, or not known: the list shows what the server holds now.
  try {
    orders_.xcall("refresh", {});
  } catch (const std::exception&) {
    // The list keeps what it showed; the outcome is told below.
  }
  // The lines on display may belong to the settlement just cancelled, so they are dropped until
  // another row is clicked.
  if (details_) ClearListElement(details_, true);
  if (b.kind == MoneyUtils::BookingOutcome::kUnknown) {
    if (!b.reconnectFailed) Say(L"操作结果未知，已重新读取，请核对");
    return;
  }
  // A lost reply gets the "please check" text even when the outcome is not kUnknown; plain success
  // is told only when the reply arrived.
  Say(b.lostReply ? L"操作结果未知，已重新读取，请核对" : L"操作成功");
}

QV_REGISTER_WINDOW(CDistriBalanceHistoryWindow);
