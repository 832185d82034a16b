/*
 * Pages the order log into one list control along two paths, a search on a single text and a
 * filter on dates, operator, shops and log text. OnFilter gathers the fields into a FilterInput,
 * and BuildQuery turns them, without touching the window or the database, into a Query that is a
 * refusal, a plain time range or a procedure call. RunProcedure carries out the last kind:
 * CallProcedure leaves its results on the database session, and the list is then bound on that
 * same session. The handlers share list_, which OnCreate sets.
 */
#include "statistics/trade_log_detail/trade_log_detail_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "statistics/common/log_browser.h"

using htmlayout::dom::element;

const WindowClassRegistration& CTradeLogMgrWindow::Registration() {
  static const WindowClassRegistration r{"TradeLogMgrWindow",
                                         "CTradeLogMgrWindow",
                                         L"statistic/sta_log_mgr/trade_log_detail.html",
                                         L"订单日志管理界面",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CTradeLogMgrWindow::~CTradeLogMgrWindow() {
  // Lets go of the list element while the window object is still whole, before the base destructor
  // runs.
  list_ = element();
}

void CTradeLogMgrWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#log_list");
  // The log is the largest table: nothing is read until a search or a filter asks.
  if (list_) list_.xcall("attach", {json::value("trade_log_list")});
  // These values just fill the fields in advance; OnFilter reads them back when the user asks.
  SetCtrlText(this, "#reg_date_begin", GetDateText(-1));
  SetCtrlText(this, "#reg_date_end", GetDateText(0));
}

bool CTradeLogMgrWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeLogMgrWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#log_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  // The base class sees an event when no entry in the table has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeLogMgrWindow::OnSearch() {
  searchStyle_ = GetCtrlInt(this, "#search_style", 0);
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  if (Trim(text).empty()) return ShowMessage(false, L"请输入搜索内容！", hwnd());
  std::optional<std::wstring> failed;
  // Style 1 binds the text as typed and style 2 turns it into a contains pattern first. Another
  // style runs no statement and empties the list, so old rows are not taken for its result.
  if (searchStyle_ == 1)
    failed = sta_log::PageBind(list_, "trade_log_searchno", {json::value(text)});
  else if (searchStyle_ == 2)
    failed = sta_log::PageBind(list_, "trade_log_searchname", {json::value(sta_log::ContainsPattern(text))});
  else if (list_)
    list_.xcall("clear_all", {});
  // The box is emptied after a failed search too; a blank text has already returned above.
  SetCtrlText(this, "#search_text", L"");
  if (failed) ShowMessage(false, L"获取数据失败：" + *failed, hwnd());
}

// Compared with the trimmed text's length in wchar_t units, so on Windows a character outside the
// basic plane counts as two.
static constexpr std::size_t kLogTextLimit = 1024;

// Checks run from cheap to specific and the first failure sets refusal and returns, leaving the
// remaining fields at their defaults. Callers must therefore test refusal before they use anything
// else.
CTradeLogMgrWindow::Query CTradeLogMgrWindow::BuildQuery(const FilterInput& in) {
  Query q;
  if (Trim(in.begin).empty() || Trim(in.end).empty()) {
    q.refusal = L"请选择开始时间，截止时间！";
    return q;
  }
  // Only calendar days reach the server, and only as bound values.
  const std::string begin = sta_log::Day(in.begin), end = sta_log::Day(in.end);
  if (begin.empty() || end.empty()) {
    q.refusal = L"请选择开始时间，截止时间！";
    return q;
  }
  // A difference of 0 (the same day) up to 31 passes, 32 is refused as too long, and -1 is refused
  // below as reversed.
  const int days = DaysBetween(qv::Utf8ToWide(begin), qv::Utf8ToWide(end));
  if (days > 31) {
    q.refusal = L"筛选时间不得超过一个月！";
    return q;
  }
  if (days < 0) {
    q.refusal = L"开始时间不能晚于截止时间！";
    return q;
  }
  // The procedure takes the text into 1024 characters: a longer one is told here, in
  // the window's words, not by the server's error.
  if (Trim(in.text).size() > kLogTextLimit) {
    q.refusal = L"筛选内容过长，最多1024个字";
    return q;
  }
  q.start = begin;
  // BETWEEN includes both ends. The bare begin day counts as its midnight, so the end needs a time
  // of day or the last day's entries would be cut off.
  q.end = end + " 23:59:59";
  q.user = in.user;
  // Ticking every shop leaves shops empty, just like ticking none, and empty means no restriction.
  // With shops 3 and 8 ticked out of five the text is "3,8".
  if (!in.everyShopTicked) q.shops = qv::WideToUtf8(JoinInts(L",", in.shops));
  q.text = qv::WideToUtf8(Trim(in.text));
  // One condition beyond the dates is enough for the procedure: user 5 with no shops and no text
  // gives true, while user -1 with both empty gives false and takes the time range.
  q.procedure = !(q.shops.empty() && q.user == -1 && q.text.empty());
  if (!q.procedure)
    // Unqualified: the count statement reads g_trade_log without the list's alias.
    q.timeRange.Add(" AND LogTime BETWEEN :log_begin AND :log_end",
                    {{"log_begin", db::SqlValue(begin)}, {"log_end", db::SqlValue(q.end)}});
  return q;
}

void CTradeLogMgrWindow::OnFilter() {
  FilterInput in;
  in.begin = OrderFilterControlText(FindCtrl(this, "#reg_date_begin"));
  in.end = OrderFilterControlText(FindCtrl(this, "#reg_date_end"));
  in.user = GetCtrlInt(this, "#user_list", 0);
  if (const element shops = FindCtrl(this, "#sel_shoplist")) {
    in.shops = OrderFilterIds(shops.get_value());
    const size_t options = shops.select_all(L"option").size();
    // Without the test for options, an empty drop-down would compare 0 with 0 and count as fully
    // ticked.
    in.everyShopTicked = options > 0 && in.shops.size() == options;
  }
  in.text = GetCtrlText(this, "#edt_loginfo", L"");
  const Query q = BuildQuery(in);
  if (q.refusal) return sta_log::SayUnowned(q.refusal);
  if (!q.procedure) {
    if (const auto failed = sta_log::PageBind(list_, "trade_log_list_time", {q.timeRange.ToValue()}))
      ShowMessage(false, L"获取数据失败：" + *failed, hwnd());
    return;
  }
  RunProcedure(q);
}

std::pair<int, std::wstring> CTradeLogMgrWindow::CallProcedure(soci::session& s, const Query& q) {
  // The bound values are local copies that outlive the statement, as SOCI binds by reference.
  std::string start = q.start, end = q.end, shops = q.shops, text = q.text;
  int user = q.user;
  RunSql(s,
         "CALL SP_TRADE_LOG_QUERY(@TRADE_LOG_QUERY_ResultCode, @TRADE_LOG_QUERY_ErrorMsg, :StartTime, "
         ":EndTime,:OperationID,:ShopIDs,:LogDetail)"),
      soci::use(start), soci::use(end), soci::use(user), soci::use(shops), soci::use(text);
  int code = 0;
  std::string message;
  // The indicators are needed because SOCI throws when a null is fetched without one. A null code
  // then reads as 0, which RunProcedure takes as success, and a null message reads as empty.
  soci::indicator codeInd = soci::i_ok, messageInd = soci::i_ok;
  RunSql(s, "SELECT @TRADE_LOG_QUERY_ResultCode, @TRADE_LOG_QUERY_ErrorMsg"), soci::into(code, codeInd),
      soci::into(message, messageInd);
  return {codeInd == soci::i_null ? 0 : code, qv::Utf8ToWide(messageInd == soci::i_null ? "" : message)};
}

void CTradeLogMgrWindow::RunProcedure(const Query& q) {
  // The answer lives in session variables and a session table: the call, the read
  // and the bind all use this thread's one session, in this order.
  try {
    const auto [code, message] = CallProcedure(*CreateDbConnection(), q);
    // A non-zero code ends here with the procedure's own message, so the list keeps what it showed
    // before.
    if (code != 0) {
      ShowMessage(false, L"获取订单日志失败!" + message, hwnd());
      return;
    }
    if (const auto failed = sta_log::PageBind(list_, "trade_log_list_search"))
      ShowMessage(false, L"获取数据失败：" + *failed, hwnd());
  } catch (const std::exception& e) {
    ShowMessage(false, L"获取数据失败：" + db::ErrorMessageW(e), hwnd());
  }
}

// Resets the fields alone: the rows stay until the next search or filter. User -1 and an empty
// shop list are the values BuildQuery reads as no restriction.
void CTradeLogMgrWindow::OnReset() {
  SetCtrlText(this, "#reg_date_begin", GetDateText(-1));
  SetCtrlText(this, "#reg_date_end", GetNowText());
  SetCtrlInt(this, "#user_list", -1);
  SetCtrlText(this, "#sel_shoplist", L"");
  SetCtrlText(this, "#edt_loginfo", L"");
}

void CTradeLogMgrWindow::OnExport() {
  sta_log::ExportList(list_, hwnd());
}

bool CTradeLogMgrWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  // A missing row and a row without rec_id both give 0, so one test below refuses them together.
  int tradeId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId <= 0) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return false;
  }
  // The id is passed by address; the local variable stays alive because the modal call returns
  // after the window has closed.
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
  return true;
}

QV_REGISTER_WINDOW(CTradeLogMgrWindow);
