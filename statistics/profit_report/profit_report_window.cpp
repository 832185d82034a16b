/*
 * Computes a profit report per day or month. OnCompute reads the dates and radio choices,
 * BuildReport checks them and builds one statement with bound dates, and a stored procedure then
 * prepares the period list that the statement starts from. The procedure therefore has to run
 * before the list is bound. BuildReport and Notes are static and touch no window state.
 */
#include "statistics/profit_report/profit_report_window.h"

#include <cwchar>
#include <exception>
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "statistics/common/log_browser.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

const WindowClassRegistration& CProfitReportWindow::Registration() {
  static const WindowClassRegistration r{"ProfitReportWindow",
                                         "CProfitReportWindow",
                                         L"statistic/sta_sell/profit_report.html",
                                         L"利润报表",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CProfitReportWindow::~CProfitReportWindow() { list_ = element(); }

void CProfitReportWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#report_list");
  // Offsets -30 to -1 give the thirty days that end yesterday, leaving out the unfinished current
  // day.
  SetCtrlText(this, "#date_begin", GetDateText(-30));
  SetCtrlText(this, "#date_end", GetDateText(-1));
  // Must follow the two date settings and the list lookup, because it reads all three.
  OnCompute();
}

bool CProfitReportWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CProfitReportWindow;
  // In this window #btn_reset opens the formula notes; it does not reset the choices.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnCompute),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnNotes),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

std::optional<CProfitReportWindow::Report> CProfitReportWindow::BuildReport(const Choices& c) {
  // The positions in both arrays are the values of moneyType and timeType, so their order must
  // match the Choices fields and the radio values in the page.
  static const char* const kIncome[] = {"tt.AllTotal", "tt.RcvTotal", "te.ConfirmTotal", "te.ConfirmTotal-te.OtherFee"};
  static const char* const kTime[] = {"tt.SndTime", "te.ConfirmTime"};
  const auto begin = sta_sales::ValidDate(Trim(c.begin)), end = sta_sales::ValidDate(Trim(c.end));
  // These checks guard the array indexing and the dereferencing of both dates below. They also
  // mean that only fixed column names are joined into the SQL text, while the dates are bound.
  if (!begin || !end || c.moneyType < 0 || c.moneyType > 3 || c.timeType < 0 || c.timeType > 1 ||
      c.reportType < 0 || c.reportType > 1)
    return std::nullopt;
  const bool monthly = c.reportType == 1;
  // The month key is the date's first seven characters: no quoted format is needed.
  auto key = [&](const std::string& col) {
    // An order of 2024-03-15 gets the key 2024-03 in a monthly report and 2024-03-15 in a daily
    // one. TempValue must have the same form, or the joins find nothing.
    return monthly ? "LEFT(DATE(" + col + "),7)" : "DATE(" + col + ")";
  };
  const std::string next = sta_sales::NextDay(*end);
  // Filled by range() as a side effect while the SQL text is put together, so it may be used only
  // after that expression is complete.
  db::SqlValue::Members values;
  // Each range ends before the next day, so the end date's business after midnight counts.
  auto range = [&](const std::string& col, const std::string& name) {
    // The name prefix keeps the bound values of the four subqueries apart: pr_trade gives
    // :pr_trade_b and :pr_trade_e. An end date of 2024-03-31 binds 2024-04-01 with a strict
    // less-than.
    values.push_back({name + "_b", db::SqlValue(*begin)});
    values.push_back({name + "_e", db::SqlValue(next)});
    return col + ">=:" + name + "_b AND " + col + "<:" + name + "_e";
  };
  // With ConfirmTime the range tests a column of the joined table, so orders without a
  // g_trade_extend row drop out despite the LEFT JOIN.
  const std::string time = kTime[c.timeType];
  // Starting from the period table keeps periods without business, and IFNULL turns their gaps
  // into 0. Each source is summed per period before it is joined, so rows of one cannot multiply
  // another's. Example: income 1000, return profit 20, other -50, cost 600 and refunds 30 give
  // 1000+20-50-600-30 = 340, with the refund column showing -30.
  std::string sql =
      "SELECT tmp.TempValue AS ReportDate, IFNULL(TotalSalesIn,0) AS TotalSalesIn, IFNULL(TradeTotalCost,0) AS "
      "TradeTotalCost, IFNULL(-1*TotalDrawback,0) AS TotalDrawback, IFNULL(SellbackPayTotal,0) AS SellbackPayTotal, "
      "IFNULL(SellbackCost,0) AS SellbackCost, IFNULL(OtherInOut,0) AS OtherInOut, "
      // Refunds paid lower the profit, as the column shows them.
      "IFNULL(TotalSalesIn,0)+IFNULL(SellbackProfit,0)+IFNULL(OtherInOut,0)-IFNULL(TradeTotalCost,0)-"
      "IFNULL(TotalDrawback,0) AS TotalProfit FROM temp_generate_table tmp "
      "LEFT JOIN (SELECT " + key(time) + " AS ReportDate, SUM(" + kIncome[c.moneyType] +
      ") AS TotalSalesIn, SUM(tt.GoodsCost+tt.CommissionFee+tt.PackageCost+tt.PostCost) AS TradeTotalCost "
      "FROM g_trade_tradelist tt LEFT JOIN g_trade_extend te FORCE KEY (PRIMARY) ON tt.TradeID=te.TradeID WHERE " +
      range(time, "pr_trade") + " AND tt.TradeType<>4 GROUP BY ReportDate) _TradeInfo ON "
      "tmp.TempValue=_TradeInfo.ReportDate "
      "LEFT JOIN (SELECT " + key("CreateTime") + " AS ReportDate, SUM(DrawBackValue) AS TotalDrawback FROM "
      "g_trade_drawback WHERE " + range("CreateTime", "pr_drawback") + " GROUP BY ReportDate) _DrawbackInfo ON "
      "tmp.TempValue=_DrawbackInfo.ReportDate "
      "LEFT JOIN (SELECT " + key("ChargeTime") + " AS ReportDate, SUM(PayTotal+Profit) AS SellbackCost, "
      "SUM(PayTotal) AS SellbackPayTotal, SUM(Profit) AS SellbackProfit FROM g_sellback_list WHERE " +
      range("ChargeTime", "pr_sellback") + " AND TradeStatus=3 GROUP BY ReportDate) _SellbackInfo ON "
      "tmp.TempValue=_SellbackInfo.ReportDate "
      "LEFT JOIN (SELECT " + key("ChkTime") + " AS ReportDate, SUM(AmountIn-AmountOut) AS OtherInOut FROM "
      "g_money_inout WHERE " + range("ChkTime", "pr_inout") + " AND CurStatus IN (1, 3) AND ItemID IN (SELECT "
      "ItemID FROM g_cfg_inoutitemlist WHERE bCost=1 OR bOtherIn=1) GROUP BY ReportDate) _InOutInfo ON "
      "tmp.TempValue=_InOutInfo.ReportDate ORDER BY tmp.TempValue ASC";
  // Keeps the inclusive end date for the procedure, while the statement is bound to the day after
  // it.
  Report r{monthly ? 4 : 3, *begin, *end, db::SqlFilter()};
  r.statement.Add(sql, values);
  return r;
}

const wchar_t* CProfitReportWindow::Notes() {
  return L"核算公式为:\n"
         L"利润 = 销售收入 + 退换利润 + 期间费用 - 销售成本 + 补偿退款\n"
         L"销售收入= 页面左侧选择的销售收入类型(排除售后订单)\n"
         L"销售成本 = 订单的货品成本+佣金成本+打包费用+邮资成本(排除售后订单)\n"
         L"生产成本 = 销售货品成本价 - 退换成本(退换成本=退回货品总成本-换出货品总成本)\n"
         L"期间费用 = 收支项目为生活费用的所有收支合计(收支项目需勾选日常费用和其他收入)\n"
         L"退换成本 = 退换单的实退金额+退换利润\n"
         L"实退合计 = 根据结算时间计算的退款金额\n";
}

void CProfitReportWindow::OnCompute() {
  // Reads the value of the group's checked radio button. With none checked, or a value that is no
  // number, the result is 0, which replaces the defaults in Choices.
  auto checked = [&](const char* group) {
    const element e = FindCtrl(this, std::string("[name='") + group + "']:checked");
    return e ? static_cast<int>(std::wcstol(e.get_attribute(L"value", L"0").c_str(), nullptr, 10)) : 0;
  };
  Choices c;
  c.begin = OrderFilterControlText(FindCtrl(this, "#date_begin"));
  c.end = OrderFilterControlText(FindCtrl(this, "#date_end"));
  c.timeType = checked("type_trade_time");
  c.moneyType = checked("type_trade_money");
  c.reportType = checked("type_report");
  if (Trim(c.begin).empty() || Trim(c.end).empty()) {
    ShowMessage(false, L"请完整选择报表日期!", hwnd());
    return;
  }
  const std::optional<Report> r = BuildReport(c);
  if (!r || !list_) return;
  try {
    // Prepares the periods from begin to end that the statement reads as temp_generate_table, so
    // it must come before the bind.
    ExecuteSql("CALL SP_GENERATE_LIST_TABLE(:Type, :ValueBegin, :ValueEnd)",
               {db::SqlValue(r->periodType), db::SqlValue(r->begin), db::SqlValue(r->end)});
    json::value result;
    list_.xcall("bind", {json::value("sta_sell_profit_report"), r->statement.ToValue()}, &result);
    // The bind can report failure in its result instead of throwing. A nonzero code is turned into
    // an exception so that both kinds reach the same handler and no sum row is added.
    if (result.is_map() && !result.get_item("code").is_undefined() && result.get_item("code").get(0) != 0)
      throw std::runtime_error(result.get_item("error").to_utf8());
    AddTableSumRow(list_, true);
  } catch (const std::exception&) {
    sta_log::SayUnowned(L"统计时发生错误");
  }
}

void CProfitReportWindow::OnNotes() {
  std::wstring text = Notes();
  ShowExpandEdit(text, hwnd(), true);
}

void CProfitReportWindow::OnExport() { sta_log::ExportList(list_, hwnd()); }

QV_REGISTER_WINDOW(CProfitReportWindow);
