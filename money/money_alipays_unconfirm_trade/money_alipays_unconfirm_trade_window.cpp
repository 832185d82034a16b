/*
 * Lists platform orders with their confirmation state and marks them as booked, either the whole
 * filter or the checked rows. FilterFor turns the form into a bound condition, and OnFilter gives
 * it to the list and the totals and keeps it in lastFilter_ for the bulk mark. Both marks ask
 * first, then run through GuardedChange with a write and a check that counts the orders still
 * unmarked. The count and the bulk write share one join text, so they address orders by the same
 * rules.
 */
#include "money/money_alipays_unconfirm_trade/money_alipays_unconfirm_trade_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/list_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace {

// The LEFT JOIN keeps orders that have no extension row. WHERE TRUE lets each condition start with
// AND, even when there is just one, and lets the filter be empty. Text appended after the $WHERE$
// place continues the statement, so further conditions must begin with AND; the closing space
// keeps the two apart.
constexpr char kFilterJoin[] =
    " FROM g_api_tradelist tt LEFT JOIN g_api_tradeextend te FORCE KEY(PRIMARY) ON tt.BillID=te.BillID WHERE "
    "TRUE "
    "$WHERE$ ";
constexpr int kOriginalOrderDocument = 15;

// Runs a statement of the filter's orders with its values bound; the first column of the
// first row, when `into` is given.
void RunUnconfirmFilterStatement(const std::string& sql, const db::SqlFilter& filter, int* into) {
  const db::ListStatement ls = db::BuildStatementText(sql, {filter.ToValue()}, false);
  // Thrown as a std::exception, so a statement that could not be built takes the same path as a
  // database error in the callers that catch one.
  if (!ls.error.empty()) throw std::runtime_error(ls.error);
  // Declared before the statement so that it is destroyed after it: the values bound below must
  // live as long as the statement that uses them.
  CAnyTypeHolderList holders;
  soci::statement st(*CreateDbConnection());
  db::BindListValues(st, holders, ls);
  // The output has to be registered before define_and_bind. A write passes null and registers
  // none.
  if (into) st.exchange(soci::into(*into));
  st.alloc();
  // The order is fixed by SOCI: allocate, prepare, define and bind, then execute; true asks it to
  // exchange the data, which fills `into`.
  st.prepare(ls.sql);
  st.define_and_bind();
  st.execute(true);
}

// `extra` narrows the filter further and must begin with AND, since it follows the filter's own
// conditions.
int UnconfirmFilterCount(const db::SqlFilter& filter, const char* extra = "") {
  int n = 0;
  RunUnconfirmFilterStatement(std::string("SELECT COUNT(1)") + kFilterJoin + extra, filter, &n);
  return n;
}

}  // namespace

const WindowClassRegistration& CMoneyAlipaysUnConfirmTradeWindow::Registration() {
  static const WindowClassRegistration r{"MoneyAlipaysUnConfirmTradeWindow",
                                         "CMoneyAlipaysUnConfirmTradeWindow",
                                         L"money/money_alipay/money_alipays_unconfirm_trade.html",
                                         L"平台订单确认分析",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyAlipaysUnConfirmTradeWindow::~CMoneyAlipaysUnConfirmTradeWindow() = default;

// Uses no control or member, so the result depends on the form alone. Nothing is returned when a
// date is missing or unreadable, and `refusal` then holds the text to show; otherwise `refusal` is
// left as it was.
std::optional<db::SqlFilter> CMoneyAlipaysUnConfirmTradeWindow::FilterFor(const FilterForm& form,
                                                                          std::wstring& refusal) {
  OrderFilterWhere w;
  const std::wstring no = Trim(form.tradeNo);
  if (!no.empty()) w.Bind(" AND tt.TradeNO=? ", db::SqlValue(qv::WideToUtf8(no)));
  const std::wstring b = Trim(form.beginDate), e = Trim(form.endDate);
  // An empty text and one that does not parse both end as nullopt, so one test covers the two
  // cases.
  const std::optional<std::string> from = b.empty() ? std::nullopt : ParseFilterDateTime(b);
  const std::optional<std::string> to = e.empty() ? std::nullopt : ParseFilterDateTime(e);
  // Both dates are required whatever else is set, so an order number alone is not enough for a
  // filter.
  if (!from || !to) {
    refusal = L"时间填写不完整!";
    return std::nullopt;
  }
  // Indexed by the time type of the form. The column name is joined into the SQL text, which is
  // possible because it comes from this fixed list; what the user typed is bound as a value.
  static const char* const kColumns[] = {"te.ConfirmTime", "tt.TradeTime", "tt.PayTime", "tt.SndTime",
                                         "te.RightCostTime"};
  // Guards the index into kColumns. A type outside 0 to 4 leaves the filter without a time
  // condition.
  if (form.timeType >= 0 && form.timeType <= 4) {
    const std::string column = kColumns[form.timeType];
    // The first ten characters are the date; a typed time is dropped and whole days are compared.
    // A begin at 14:30 counts from 00:00:00 of its day, and an end at 09:15 reaches 23:59:59 of
    // its day, both ends included.
    w.Bind(" AND " + column + ">=? ", db::SqlValue(from->substr(0, 10) + " 00:00:00"));
    w.Bind(" AND " + column + "<=? ", db::SqlValue(to->substr(0, 10) + " 23:59:59"));
  }
  // For the shop and the status, -1 means no restriction.
  if (form.shop != -1) w.Bind(" AND tt.ShopID=? ", db::SqlValue(form.shop));
  if (form.tradeStatus != -1) w.Bind(" AND tt.CurStatus=? ", db::SqlValue(form.tradeStatus));
  // An order without an extension row reads as all zero.
  if (form.confirmed == 0) w.Code(" AND (te.ConfirmStatus IS NULL OR te.ConfirmStatus=0)");
  // An order without an extension row has NULL here and is left out, as it should be for a set
  // flag. Values other than 0 and 1 add no condition, which is how -1 lists both states; the two
  // flags below work the same way.
  if (form.confirmed == 1) w.Code(" AND te.ConfirmStatus=1 ");
  if (form.marked == 0) w.Code(" AND (te.bMarked IS NULL OR te.bMarked=0)");
  if (form.marked == 1) w.Code(" AND te.bMarked=1 ");
  if (form.inRight == 0) w.Code(" AND (te.bInRight IS NULL OR te.bInRight=0)");
  if (form.inRight == 1) w.Code(" AND te.bInRight=1 ");
  return w.filter();
}

// Gives either a key with its value or a refusal, so the caller can use the key as soon as the
// refusal is null.
CMoneyAlipaysUnConfirmTradeWindow::Search CMoneyAlipaysUnConfirmTradeWindow::SearchFor(
    int type, const std::wstring& typed) {
  Search s;
  const std::wstring text = Trim(typed);
  if (text.empty()) {
    s.refusal = L"请输入要查找的关键字!";
    return s;
  }
  switch (type) {
    case 1:
      s.key = "money_alipay_unconfirm_confirmed_filter_tradeno";
      // The order number is passed without a wildcard, unlike the two name searches.
      s.value = text;
      break;
    case 2: {
      // The words in order from the start; typed wildcards match only themselves.
      std::wstring pattern = Trim(qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(text))));
      // Runs after the escaping, so these % signs remain wildcards while typed ones do not: "ab
      // cd" becomes "ab%cd" and, with the closing sign, "ab%cd%".
      for (wchar_t& c : pattern)
        if (c == L' ') c = L'%';
      s.key = "money_alipay_unconfirm_confirmed_filter_nickname";
      s.value = pattern + L"%";
      break;
    }
    case 3:
      s.key = "money_alipay_unconfirm_confirmed_filter_customername";
      s.value = MakeLikePattern(text);
      break;
    default:
      s.refusal = L"无效的搜索类型!";
      break;
  }
  return s;
}

void CMoneyAlipaysUnConfirmTradeWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  SetCtrlText(this, "#date_begin", GetDateText(0));
  // The page's "now" is not resolved by every date control.
  SetCtrlText(this, "#date_end", GetTodayText());
  // Comes after both dates are set, because FilterFor refuses a form without them.
  OnFilter();
}

bool CMoneyAlipaysUnConfirmTradeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyAlipaysUnConfirmTradeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_src_detail", MENU_ITEM_CLICK, &W::OnViewOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_totalout_detail", MENU_ITEM_CLICK, &W::OnViewAccountLines),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mark_accounted", BUTTON_CLICK, &W::OnMarkFilterBooked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_mark_accounted", MENU_ITEM_CLICK, &W::OnMarkSelectedBooked),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CMoneyAlipaysUnConfirmTradeWindow::OnFilter() {
  FilterForm form;
  form.tradeNo = GetCtrlText(this, "#edt_tradeno", L"");
  form.timeType = GetCtrlInt(this, "#sel_timetype", 0);
  form.beginDate = OrderFilterControlText(FindCtrl(this, "#date_begin"));
  form.endDate = OrderFilterControlText(FindCtrl(this, "#date_end"));
  form.tradeStatus = GetCtrlInt(this, "#sel_tradestatus", -1);
  form.shop = GetCtrlInt(this, "#sel_shop", -1);
  form.confirmed = GetCtrlInt(this, "#sel_status", -1);
  form.marked = GetCtrlInt(this, "#sel_bmarked", -1);
  form.inRight = GetCtrlInt(this, "#sel_binright", -1);
  std::wstring refusal;
  const std::optional<db::SqlFilter> f = FilterFor(form, refusal);
  // A refusal leaves the list, the totals and lastFilter_ as they were.
  if (!f) return ShowMessage(false, refusal, hwnd());
  if (list_) list_.xcall("page_bind", {json::value("money_alipay_unconfirm_confirmed_filter"), f->ToValue()});
  // OnMarkFilterBooked works on this copy, so edits in the panel have no effect on a bulk mark
  // until they have been accepted as a filter.
  lastFilter_ = *f;
  ShowFilterTotals(*f);
}

void CMoneyAlipaysUnConfirmTradeWindow::ShowFilterTotals(const db::SqlFilter& filter) {
  // The totals element is looked up on each call, and a page without it is passed over.
  if (const element info = FindCtrl(this, "#div_filterinfo"))
    info.xcall("bind", {json::value("money_alipay_unconfirm_confirmed_filter_collect"), filter.ToValue()});
}

void CMoneyAlipaysUnConfirmTradeWindow::OnShowAll() {
  if (list_)
    list_.xcall("page_bind",
                {json::value("money_alipay_unconfirm_confirmed_filter"), db::SqlFilter().ToValue()});
  ShowFilterTotals(db::SqlFilter());
}

void CMoneyAlipaysUnConfirmTradeWindow::OnSearch() {
  const Search s = SearchFor(GetCtrlInt(this, "#sel_search_type", 0), GetCtrlText(this, "#search_text", L""));
  // SearchFor has set a key whenever this is null. The search rebinds the list alone; lastFilter_
  // and the totals are not touched.
  if (s.refusal) return ShowMessage(false, s.refusal, hwnd());
  if (list_) list_.xcall("page_bind", {json::value(s.key), json::value(s.value)});
}

// Changes controls and runs no query, so the list and lastFilter_ stay until the next accepted
// filter.
void CMoneyAlipaysUnConfirmTradeWindow::OnReset() {
  SetCtrlText(this, "#date_begin", L"");
  SetCtrlText(this, "#date_end", L"");
  for (const char* sel : {"#sel_shop", "#sel_status", "#sel_bmarked", "#sel_binright"})
    SetCtrlInt(this, sel, -1);
}

bool CMoneyAlipaysUnConfirmTradeWindow::OnRowDblClick(const element&, void* prm) {
  element row = prm ? element(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he) : element();
  // The event can come from an element inside the row; the BillID is an attribute of the tr
  // itself.
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  const int billId = row ? WholeIntAttr(row, L"rec_id") : 0;
  // An id of 0, which also stands for no row at all, opens nothing.
  if (billId > 0) BasicTools::OpenDocumentByType(kOriginalOrderDocument, hwnd(), billId);
  return true;
}

void CMoneyAlipaysUnConfirmTradeWindow::OnViewOrder() {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  const int billId = row ? WholeIntAttr(row, L"rec_id") : 0;
  if (billId > 0) BasicTools::OpenDocumentByType(kOriginalOrderDocument, hwnd(), billId);
}

void CMoneyAlipaysUnConfirmTradeWindow::OnViewAccountLines() {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (!row) return;
  // The lines are found by the row's order number, not by its BillID.
  MoneyUtils::OpenCommonDetailWindow(L"其它费用明细", nullptr, hwnd(),
                                     "money_alipay_unconfirm_confirmed_filter_totalout_detail",
                                     json::value(row.get_attribute(L"data-TradeNO", L"")));
}

// Tells three results apart: done, known to have failed, and not known. The list is refreshed for
// an unknown result too, because the marks may have been written; after a known failure it stays
// as it is.
void CMoneyAlipaysUnConfirmTradeWindow::TellMarked(bool done, bool unknown) {
  if (!done && !unknown) return ShowMessage(false, L"操作发送异常!", hwnd());
  ShowMessage(false, done ? L"操作完成!" : kOutcomeNotKnown, hwnd());
  if (list_) list_.xcall("refresh", {});
}

void CMoneyAlipaysUnConfirmTradeWindow::OnMarkFilterBooked() {
  // One copy serves the count, the write and the check, so all three use the same condition even
  // if lastFilter_ changes while the question is open.
  const db::SqlFilter filter = lastFilter_;
  int count = 0;
  try {
    // Counts every order of the filter, including those already marked, so the number in the
    // question can be higher than the number of marks that change.
    count = UnconfirmFilterCount(filter);
  } catch (const std::exception&) {
    return ShowMessage(false, L"操作发送异常!", hwnd());
  }
  if (count < 1) return ShowMessage(false, L"筛选内记录数为0!", hwnd());
  if (!AskYesNo(L"提示", hwnd(), L"确定将该筛选内" + std::to_wstring(count) + L"条记录标记为已结账?")) return;
  const db::GuardedResult r = db::GuardedChange(
      "mark platform orders booked",
      [&] {
        // An order without an extension row gets one with bMarked 1; for an existing row just
        // bMarked is updated and its other columns stay. A repeat leaves the same state. The check
        // after it holds when no order of the filter is without the mark: with 5 orders and 4
        // marked the count is 1, and the check fails.
        RunUnconfirmFilterStatement(
            std::string("INSERT INTO g_api_tradeextend(BillID, bMarked) SELECT tt.BillID, 1") + kFilterJoin +
                "ON DUPLICATE KEY UPDATE bMarked=1 ",
            filter, nullptr);
      },
      [&] { return UnconfirmFilterCount(filter, " AND (te.bMarked IS NULL OR te.bMarked<>1)") == 0; });
  // Neither flag is set for any other outcome, which TellMarked reports as a failure.
  TellMarked(r.outcome == db::GuardedOutcome::kDone, r.outcome == db::GuardedOutcome::kUnknown);
}

void CMoneyAlipaysUnConfirmTradeWindow::OnMarkSelectedBooked() {
  const std::vector<element> rows = list_ ? TradeBatch::CheckedRows(list_) : std::vector<element>{};
  if (rows.empty()) return ShowMessage(false, L"未选中要修改的记录!", hwnd());
  if (!AskYesNo(L"提示", hwnd(), L"确定将选中的" + std::to_wstring(rows.size()) + L"条记录标记为已结账?"))
    return;
  // Order ids are texts on the server: bound as they are listed.
  std::vector<db::SqlValues> marks;
  // Kept beside `marks` because the check has to name the same orders again after the write.
  std::vector<std::string> ids;
  for (const element& row : rows) {
    ids.push_back(qv::WideToUtf8(row.get_attribute(L"rec_id", L"")));
    // The values follow the column order given to the insert below, BillID and then bMarked.
    marks.push_back({db::SqlValue(ids.back()), db::SqlValue(1)});
  }
  const db::GuardedResult r = db::GuardedChange(
      "mark chosen platform orders booked",
      [&] {
        // Uses the same update on a duplicate key as the bulk mark, so rows that already exist are
        // marked in place and a repeat does no harm.
        BasicTools::InsertRowsBound(*CreateDbConnection(), "g_api_tradeextend", {"BillID", "bMarked"}, marks,
                                    100, {false, "ON DUPLICATE KEY UPDATE bMarked=1"});
      },
      [&] {
        OrderFilterWhere w;
        // One condition per order, each beginning with OR; the leading FALSE below gives the first
        // one something to follow.
        for (const std::string& id : ids) w.Bind(" OR tt.BillID=? ", db::SqlValue(id));
        db::SqlFilter open;
        // The brackets hold the OR list together. Without them the AND conditions added later
        // would apply to the last order alone, and marked orders would be counted as open.
        open.Add(" AND (FALSE" + w.filter().text() + ")", w.filter().values());
        return UnconfirmFilterCount(open, " AND (te.bMarked IS NULL OR te.bMarked<>1)") == 0;
      });
  TellMarked(r.outcome == db::GuardedOutcome::kDone, r.outcome == db::GuardedOutcome::kUnknown);
}

void CMoneyAlipaysUnConfirmTradeWindow::OnExport() {
  if (!list_) return;
  try {
    // An error during the export is shown to the user and goes no further.
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CMoneyAlipaysUnConfirmTradeWindow);
