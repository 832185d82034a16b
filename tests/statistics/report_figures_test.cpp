// Every report window of the statistics menu against the demo data on the private
// MariaDB: opened by the name its menu item targets, given a date range and a second
// filter as a user sets them, queried with its own button; then every figure of each
// row and every total cell is compared with SQL written here from what the figure is
// meant to be (its sum, count or formula over the source rows), never from the
// window's statement. A failing row names the window, the filter set and the column.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/win/headless.h"
#include "statistics/sta_test_helpers.h"
#include "support/test_paths.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;
using Window = htmlayout::CCoolWindow;

// One figure of the totals line: the span and the SQL of its one value.
struct Total {
  const char* span;
  std::string sql;
};

struct ReportCase {
  const char* window;   // the registry name the menu item targets
  const char* filters;  // what `set` chose, for the failure message
  std::function<void(Window*)> set;
  const wchar_t* button;  // the query button
  const wchar_t* list;
  // The list's rows: the key (the row's rec_id, or the text of this field) and each
  // figure under the name of its column; SQL gives the key first, then the figures
  // named as the columns.
  const wchar_t* keyField;
  std::string rows;
  std::vector<Total> totals;
  // A server setting the window needs, for this session only ("key=value").
  const char* setting = nullptr;
  // Time the window's own one-shot timers need after the button (the board's counts).
  int timersMs = 0;
};

// A cell's text as a number when it is one ("12", "12.5000", "-3.25"), else nothing.
bool AsNumber(const std::string& text, double* out) {
  static const std::regex number(R"(\s*-?[0-9]+(\.[0-9]+)?\s*)");
  if (!std::regex_match(text, number)) return false;
  *out = std::strtod(text.c_str(), nullptr);
  return true;
}

bool SameFigure(std::string shown, const std::string& expected) {
  // A log text may hold a colon of its own.
  if (Trim(qv::Utf8ToWide(shown)) == Trim(qv::Utf8ToWide(expected))) return true;
  // A totals cell may carry its label ("退换总额:313.0000").
  for (const char* colon : {":", "\xEF\xBC\x9A"})
    if (const std::size_t at = shown.rfind(colon); at != std::string::npos)
      shown = shown.substr(at + std::strlen(colon));
  double a = 0, b = 0;
  if (AsNumber(shown, &a) && AsNumber(expected, &b))
    return std::fabs(a - b) < 0.00005 * std::max(1.0, std::fabs(b));
  return Trim(qv::Utf8ToWide(shown)) == Trim(qv::Utf8ToWide(expected));
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The statistics menu's items: target -> item id.
std::map<std::string, std::string> StatisticsMenu() {
  const std::string page = ReadFileBytes(std::filesystem::path(QV_SOURCE_DIR) / "resources/main/main.html");
  std::map<std::string, std::string> out;
  static const std::regex item(R"re(id="(li_m_li_sta_[^"]+)"\s+target="([^"]+)")re");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), item); it != std::sregex_iterator(); ++it)
    out[(*it)[2]] = (*it)[1];
  return out;
}

class ReportFiguresOnServer : public PickerOnServer {
 protected:
  using Rows = std::map<std::string, std::map<std::string, std::string>>;

  // The SQL's rows by their first column, each figure under its column's name.
  Rows Expected(const std::string& sql) {
    Rows out;
    ForEachRow(sql, s_, [&](const soci::row& r) {
      std::map<std::string, std::string>& figures = out[db::CellText(r, 0)];
      for (std::size_t i = 1; i < r.size(); ++i)
        figures[Upper(r.get_properties(i).get_name())] =
            r.get_indicator(i) == soci::i_null ? std::string() : db::CellText(r, i);
      return true;
    });
    return out;
  }
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // The list's data rows (the header and any sum row aside), the cells of the named
  // columns by the row's key.
  static Rows Shown(const element& list, const wchar_t* keyField, const std::set<std::string>& columns) {
    Rows out;
    for (const element& tr : list.select_all(L":root > tr")) {
      if (tr.get_attribute(L"class", L"").find(L"header") != std::wstring::npos || tr.find_first(L"th"))
        continue;
      if (tr.get_attribute(L"class", L"").find(L"fixed") != std::wstring::npos ||
          tr.has_attribute(L"bcollect"))
        continue;
      std::string key;
      if (keyField && std::wstring(keyField).rfind(L"@rec_id,", 0) == 0) {
        // A line of a document: the document's id and a field of the line.
        const element td = tr.find_first((std::wstring(L"td[field='") + (keyField + 8) + L"']").c_str());
        key =
            qv::WideToUtf8(tr.get_attribute(L"rec_id", L"") + L"|" + (td ? Trim(td.text()) : std::wstring()));
      } else if (keyField) {
        const element td = tr.find_first((std::wstring(L"td[field='") + keyField + L"']").c_str());
        if (!td) continue;
        key = qv::WideToUtf8(Trim(td.text()));
      } else {
        if (!tr.has_attribute(L"rec_id")) continue;
        key = qv::WideToUtf8(tr.get_attribute(L"rec_id", L""));
      }
      if (key == "合计") continue;
      std::map<std::string, std::string>& cells = out[key];
      for (const element& td : tr.select_all(L"td[field]")) {
        const std::string field = Upper(qv::WideToUtf8(td.get_attribute(L"field", L"")));
        if (columns.count(field)) cells[field] = qv::WideToUtf8(td.text());
      }
    }
    return out;
  }

  void Check(const ReportCase& c) {
    const std::string where = std::string(c.window) + " [" + c.filters + "] ";
    static const std::map<std::string, std::string> menu = StatisticsMenu();
    EXPECT_TRUE(menu.count(c.window)) << where << "has no item in the statistics menu";
    const Rows expected = c.rows.empty() ? Rows() : Expected(c.rows);
    std::set<std::string> columns;
    for (const auto& [key, figures] : expected)
      for (const auto& [name, value] : figures) columns.insert(name);
    if (c.setting) {
      const std::string kv(c.setting);
      SessionSetting(s_, kv.substr(0, kv.find('=')), kv.substr(kv.find('=') + 1));
    }
    Rows shown;
    std::map<std::string, std::string> totals;
    bool opened = false;
    Run(c.window, nullptr, [&](Window* w) {
      opened = true;
      if (FindCtrl(w, "#sel_page_size")) SetCtrlInt(w, "#sel_page_size", 3000);
      if (c.set) c.set(w);
      // A view without a query button (the live rankings) binds as it opens.
      if (c.button) {
        EXPECT_TRUE(in::Click(Find(w, c.button))) << where << "no " << qv::WideToUtf8(c.button);
      }
      qvview::Pump();
      if (c.timersMs) {
        clock.Advance(c.timersMs);
        win::PumpUntilIdle();
        qvview::Pump();
      }
      if (c.list) shown = Shown(Find(w, c.list), c.keyField, columns);
      for (const Total& t : c.totals) {
        // A count span that is a button shows its count as its text, not as its value.
        std::wstring text = GetCtrlText(w, t.span);
        if (text.empty())
          if (const element e = Find(w, qv::Utf8ToWide(t.span).c_str())) text = e.text();
        totals[t.span] = qv::WideToUtf8(text);
      }
    });
    ASSERT_TRUE(opened) << where << "did not open";
    if (!c.rows.empty()) {
      EXPECT_FALSE(expected.empty()) << where << "the demo data gives no row to compare";
      for (const auto& [key, figures] : expected) {
        const auto row = shown.find(key);
        if (row == shown.end()) {
          ADD_FAILURE() << where << "row " << key << " is missing";
          continue;
        }
        for (const auto& [name, value] : figures) {
          const auto cell = row->second.find(name);
          const std::string text = cell == row->second.end() ? "<no cell>" : cell->second;
          EXPECT_TRUE(SameFigure(text, value))
              << where << "row " << key << ", column " << name << ": shows " << text << ", is " << value;
        }
      }
      for (const auto& [key, cells] : shown)
        EXPECT_TRUE(expected.count(key)) << where << "row " << key << " should not be listed";
    }
    for (const Total& t : c.totals) {
      const std::string value = One(t.sql);
      EXPECT_TRUE(SameFigure(totals[t.span], value))
          << where << "total " << t.span << ": shows " << totals[t.span] << ", is " << value;
    }
  }
};

void Tick(Window* w, const char* dropdown, std::initializer_list<int> ids) {
  TickOptions(Find(w, qv::Utf8ToWide(dropdown).c_str()), ids);
}
void SetDate(Window* w, const char* control, int daysFromToday) {
  FindCtrl(w, control).set_value(json::value(GetDateText(daysFromToday)));
}
std::string Day(int daysFromToday) {
  return "CURDATE() + INTERVAL " + std::to_string(daysFromToday) + " DAY";
}
std::string DayRange(const char* column, int from, int to) {
  return std::string(" ") + column + " BETWEEN TIMESTAMP(" + Day(from) + ", '00:00:00') AND TIMESTAMP(" +
         Day(to) + ", '23:59:59')";
}

// ---- shipment reports ----

// 发货明细账: the shipped orders (bSnd>0) of the range; 总订单数 their count, 总邮资成本
// the sum of their postage cost, 订单总额 the sum of what was received.
std::vector<ReportCase> ShipmentCases() {
  std::vector<ReportCase> out;
  {
    const std::string w = " FROM g_trade_tradelist t WHERE t.bSnd>0 AND" + DayRange("t.SndTime", -2, 0) +
                          " AND t.ShopID IN (1,3)";
    out.push_back(
        {"SendDetailWindow",
         "send time of the last three days, shops 1 and 3",
         [](Window* x) {
           SetDate(x, "#snddate_begin", -2);
           Tick(x, "#sel_shoplist", {1, 3});
         },
         L"#btn_filter",
         L"#list",
         nullptr,
         "SELECT t.TradeID, t.PostCost AS PostCost, t.PostageTotal AS PostageTotal, t.RcvTotal AS RcvTotal,"
         " t.Weight AS Weight" +
             w,
         {{"#all_count", "SELECT COUNT(*)" + w},
          {"#all_postage", "SELECT IFNULL(SUM(t.PostCost),0)" + w},
          {"#all_trade_total", "SELECT IFNULL(SUM(t.RcvTotal),0)" + w}}});
  }
  {
    const std::string w = " FROM g_trade_tradelist t WHERE t.bSnd>0 AND" + DayRange("t.PayTime", -3, -1) +
                          " AND t.WarehouseID=2 AND t.LogisticID IN (1,2)";
    out.push_back({"SendDetailWindow",
                   "payment time of the three days before today, warehouse 2, companies 1-2",
                   [](Window* x) {
                     SetCtrlInt(x, "#sel_time_type", 2);
                     SetDate(x, "#snddate_begin", -3);
                     SetDate(x, "#snddate_end", -1);
                     Tick(x, "#sel_warehouselist", {2});
                     Tick(x, "#sel_logisticlist", {1, 2});
                   },
                   L"#btn_filter",
                   L"#list",
                   nullptr,
                   "SELECT t.TradeID, t.PostCost AS PostCost, t.RcvTotal AS RcvTotal" + w,
                   {{"#all_count", "SELECT COUNT(*)" + w},
                    {"#all_postage", "SELECT IFNULL(SUM(t.PostCost),0)" + w},
                    {"#all_trade_total", "SELECT IFNULL(SUM(t.RcvTotal),0)" + w}}});
  }
  // 发货日报表: one row per send date, 订单总数 its orders, 订单总额 their received
  // amounts, 邮资总额 the postage charged, 邮资成本 the postage cost.
  for (const auto& [filters, shops, set] :
       std::vector<std::tuple<const char*, std::string, std::function<void(Window*)>>>{
           {"send dates of the last four days, shops 1 and 2", " AND t.ShopID IN (1,2)",
            [](Window* x) {
              SetDate(x, "#sndtime_begin", -3);
              Tick(x, "#sel_shoplist", {1, 2});
            }},
           {"send dates of the last four days, warehouse 1, company 3",
            " AND t.WarehouseID=1 AND t.LogisticID=3", [](Window* x) {
              SetDate(x, "#sndtime_begin", -3);
              Tick(x, "#sel_warehouselist", {1});
              Tick(x, "#sel_logisticlist", {3});
            }}}) {
    const std::string w =
        " FROM g_trade_tradelist t WHERE t.bSnd>0 AND" + DayRange("t.SndTime", -3, 0) + shops;
    out.push_back(
        {"GoodsDaySendWindow",
         filters,
         set,
         L"#btn_filter",
         L"#list",
         L"SndDate",
         "SELECT DATE_FORMAT(t.SndTime,'%Y-%m-%d'), COUNT(*) AS PackageCount, SUM(t.RcvTotal) AS AllRcvTotal,"
         " SUM(t.PostageTotal) AS PostPostageSum, SUM(t.PostCost) AS PostCostSum" +
             w + " GROUP BY 1",
         {{"#all_count", "SELECT COUNT(*)" + w}, {"#all_postage", "SELECT IFNULL(SUM(t.PostCost),0)" + w}}});
  }
  // 发货汇总账: one row per shop, warehouse or company; 订单金额 the receivable AllTotal.
  struct Grouping {
    int type;
    const char* filters;
    const char* column;
  };
  for (const Grouping& g : {Grouping{1, "yesterday and today by shop", "t.ShopID"},
                            Grouping{2, "yesterday and today by warehouse", "t.WarehouseID"},
                            Grouping{3, "yesterday and today by logistics company", "t.LogisticID"}}) {
    const std::string w = " FROM g_trade_tradelist t WHERE t.bSnd>0 AND" + DayRange("t.SndTime", -1, 0);
    const int type = g.type;
    out.push_back(
        {"SendCollectWindow",
         g.filters,
         [type](Window* x) {
           SetDate(x, "#snddate_begin", -1);
           SetCtrlInt(x, "#sel_collect_type", type);
         },
         L"#btn_filter",
         L"#list",
         nullptr,
         std::string("SELECT ") + g.column +
             ", COUNT(*) AS PackageCount, SUM(t.AllTotal + 0) AS AllTotalSum,"
             " SUM(t.PostageTotal) AS PostageTotalSum, SUM(t.PostCost) AS PostCostSum" +
             w + " GROUP BY 1",
         {{"#all_count", "SELECT COUNT(*)" + w}, {"#all_postage", "SELECT IFNULL(SUM(t.PostCost),0)" + w}}});
  }
  // 物流追踪明细账: the tracked waybills with their orders, on the latest tracking time;
  // 总订单数 the rows, 总邮资 and 订单总额 the orders' postage cost and received
  // amounts, 问题包裹数 the waybills in status 4.
  {
    const std::string w =
        " FROM g_trade_tradelist t JOIN g_api_logisticlist ll ON ll.LogisticID=t.LogisticID AND"
        " ll.PostID=t.PostID WHERE" +
        DayRange("ll.LastDetailTime", 0, 0) + " AND t.ShopID IN (1,2)";
    ReportCase c{"LogisticPostDetailWindow",
                 "tracking updated today, shops 1 and 2",
                 [](Window* x) {
                   Tick(x, "#sel_shoplist", {1, 2});
                 },
                 L"#btn_filter",
                 L"#list",
                 nullptr,
                 "SELECT t.TradeID, t.PostCost AS PostCost, t.RcvTotal AS RcvTotal" + w,
                 {{"#all_count", "SELECT COUNT(*)" + w},
                  {"#all_postage", "SELECT IFNULL(SUM(t.PostCost),0)" + w},
                  {"#all_trade_total", "SELECT IFNULL(SUM(t.RcvTotal),0)" + w},
                  {"#all_poststatus_error", "SELECT COUNT(*)" + w + " AND ll.PostStatus=4"}}};
    c.setting = "logistic_post_usekdn=1";
    out.push_back(std::move(c));
  }
  return out;
}

// ---- sales reports ----

// 销售日统计 and 销售月统计: the server's daily sums per shop, summed per day or month of
// the range over the checked shops; the totals line the same sums over the range.
std::vector<ReportCase> SalesStatCases() {
  std::vector<ReportCase> out;
  const std::string sums =
      "SUM(NewTrades) AS NewTradesSum, SUM(NewTradeMoney) AS NewTradeMoneySum, SUM(CheckTrades) AS "
      "CheckTradesSum,"
      " SUM(CheckTradeMoney) AS CheckTradeMoneySum, SUM(SendTrades) AS SendTradesSum,"
      " SUM(SendTradeMoney) AS SendTradeMoneySum, SUM(SendGoodsCost) AS SendGoodsCostSum,"
      " SUM(SendCommissionFee) AS SendCommissionFeeSum, SUM(SendDrawbackValue) AS SendDrawbackValueSum,"
      " SUM(SendPackageCost) AS SendPackageCostSum, SUM(SendTradeProfit) AS SendTradeProfitSum,"
      " SUM(SendPostage) AS SendPostageSum, SUM(SendPostCost) AS SendPostCostSum,"
      " SUM(SendPostage-SendPostCost) AS SendPostProfitSum";
  const auto totals = [](const std::string& w) {
    return std::vector<Total>{
        {"#all_new_trades", "SELECT IFNULL(SUM(NewTrades),0)" + w},
        {"#all_new_trade_money", "SELECT IFNULL(SUM(NewTradeMoney),0)" + w},
        {"#all_check_trades", "SELECT IFNULL(SUM(CheckTrades),0)" + w},
        {"#all_check_trade_money", "SELECT IFNULL(SUM(CheckTradeMoney),0)" + w},
        {"#all_send_trades", "SELECT IFNULL(SUM(SendTrades),0)" + w},
        {"#all_send_trade_money", "SELECT IFNULL(SUM(SendTradeMoney),0)" + w},
        {"#all_send_goods_cost", "SELECT IFNULL(SUM(SendGoodsCost),0)" + w},
        {"#all_send_commission_fee", "SELECT IFNULL(SUM(SendCommissionFee),0)" + w},
        {"#all_send_drawback_value", "SELECT IFNULL(SUM(SendDrawbackValue),0)" + w},
        {"#all_send_package_cost", "SELECT IFNULL(SUM(SendPackageCost),0)" + w},
        {"#all_send_post_cost", "SELECT IFNULL(SUM(SendPostCost),0)" + w},
        {"#all_send_trade_profit", "SELECT IFNULL(SUM(SendTradeProfit),0)" + w},
        {"#all_send_postage", "SELECT IFNULL(SUM(SendPostage),0)" + w},
        {"#all_send_post_profit", "SELECT IFNULL(SUM(SendPostage-SendPostCost),0)" + w},
    };
  };
  {
    const std::string w =
        " FROM g_sta_daysell WHERE ShopID IN (1,3) AND TradeDateTime BETWEEN " + Day(-20) + " AND " + Day(-5);
    out.push_back({"day_sell", "twenty to five days ago, shops 1 and 3",
                   [](Window* x) {
                     SetDate(x, "#clander_select_begin", -20);
                     SetDate(x, "#clander_select_end", -5);
                     Tick(x, "#sel_shop_list", {1, 3});
                   },
                   L"#btn_search", L"#goods_sell_list", L"yyyymmdd",
                   "SELECT DATE_FORMAT(TradeDateTime,'%Y-%m-%d'), " + sums + w + " GROUP BY 1", totals(w)});
  }
  {
    // January to March of last year, shop 2.
    const std::string w =
        " FROM g_sta_daysell WHERE ShopID=2 AND TradeDateTime >= MAKEDATE(YEAR(CURDATE())-1, 1) AND "
        "TradeDateTime < "
        "MAKEDATE(YEAR(CURDATE())-1, 1) + INTERVAL 3 MONTH";
    out.push_back({"month_sell", "January to March of last year, shop 2",
                   [](Window* x) {
                     const int year = std::stoi(qv::WideToUtf8(GetDateText(0)).substr(0, 4)) - 1;
                     SetCtrlInt(x, "#date_year_begin", year);
                     SetCtrlInt(x, "#date_month_begin", 1);
                     SetCtrlInt(x, "#date_year_end", year);
                     SetCtrlInt(x, "#date_month_end", 3);
                     Tick(x, "#sel_shop_list", {2});
                   },
                   L"#btn_search", L"#goods_sell_list", L"yyyymm",
                   "SELECT DATE_FORMAT(TradeDateTime,'%Y-%m'), " + sums + w + " GROUP BY 1", totals(w)});
  }
  return out;
}

// 利润报表: one row per day of the range (every day, with or without business);
// 销售收入 the chosen amount of the orders sent that day (after-sales orders aside), 销售
// 成本 their goods, commission, packing and postage costs, 补偿退款 the refunds paid that
// day as a negative figure, 实退合计 and 退换成本 the completed returns settled that day,
// 期间费用 the day's checked expense and other-income entries, 利润 income plus the
// returns' profit plus expenses less cost less refunds.
std::vector<ReportCase> ProfitCases() {
  std::vector<ReportCase> out;
  for (const auto& [filters, money, income] : std::vector<std::tuple<const char*, int, std::string>>{
           {"ten days to yesterday by send time, received amounts", 1, "tt.RcvTotal"},
           {"ten days to yesterday by send time, receivable amounts", 0, "tt.AllTotal + 0"}}) {
    const auto day = [](const char* column) {
      return std::string(" WHERE ") + column + " >= " + Day(-10) + " AND " + column + " < " + Day(0);
    };
    const std::string trade = "(SELECT DATE(tt.SndTime) AS d, SUM(" + income +
                              ") AS Sales,"
                              " SUM(tt.GoodsCost+tt.CommissionFee+tt.PackageCost+tt.PostCost) AS Cost"
                              " FROM g_trade_tradelist tt" +
                              day("tt.SndTime") + " AND tt.TradeType<>4 GROUP BY 1)";
    const std::string drawback =
        "(SELECT DATE(CreateTime) AS d, SUM(DrawBackValue) AS Paid FROM g_trade_drawback" +
        day("CreateTime") + " GROUP BY 1)";
    const std::string returns =
        "(SELECT DATE(ChargeTime) AS d, SUM(PayTotal) AS Pay, SUM(PayTotal+Profit) AS Cost,"
        " SUM(Profit) AS Profit FROM g_sellback_list" +
        day("ChargeTime") + " AND TradeStatus=3 GROUP BY 1)";
    const std::string inout =
        "(SELECT DATE(ChkTime) AS d, SUM(AmountIn-AmountOut) AS Net FROM g_money_inout" + day("ChkTime") +
        " AND CurStatus IN (1,3) AND ItemID IN (SELECT ItemID FROM"
        " g_cfg_inoutitemlist WHERE bCost=1 OR bOtherIn=1) GROUP BY 1)";
    const int m = money;
    out.push_back({"ProfitReportWindow",
                   filters,
                   [m](Window* x) {
                     SetDate(x, "#date_begin", -10);
                     const element radio =
                         Find(x, (L"[name='type_trade_money'][value='" + std::to_wstring(m) + L"']").c_str());
                     if (radio && !radio.get_state(htmlayout::STATE_CHECKED)) {
                       EXPECT_TRUE(in::Click(radio));
                     }
                   },
                   L"#btn_filter",
                   L"#report_list",
                   L"ReportDate",
                   "WITH RECURSIVE days(d) AS (SELECT " + Day(-10) +
                       " UNION ALL SELECT d + INTERVAL 1 DAY FROM days"
                       " WHERE d < " +
                       Day(-1) +
                       ") SELECT DATE_FORMAT(days.d,'%Y-%m-%d'), IFNULL(t.Sales,0) AS TotalSalesIn,"
                       " IFNULL(t.Cost,0) AS TradeTotalCost, -IFNULL(dr.Paid,0) AS TotalDrawback,"
                       " IFNULL(r.Pay,0) AS SellbackPayTotal, IFNULL(r.Cost,0) AS SellbackCost, "
                       "IFNULL(io.Net,0) AS OtherInOut,"
                       " IFNULL(t.Sales,0)+IFNULL(r.Profit,0)+IFNULL(io.Net,0)-IFNULL(t.Cost,0)-IFNULL(dr."
                       "Paid,0) AS TotalProfit"
                       " FROM days LEFT JOIN " +
                       trade + " t ON t.d=days.d LEFT JOIN " + drawback +
                       " dr ON dr.d=days.d"
                       " LEFT JOIN " +
                       returns + " r ON r.d=days.d LEFT JOIN " + inout + " io ON io.d=days.d",
                   {}});
  }
  return out;
}

// 销售汇总账: one row per SKU of the selected order lines; 总数量 the pieces, 总金额 the
// lines' money (price times count less the discount), 总成本 cost times count, 总退货量
// the returned pieces; the totals line the same over every selected line, 实际 ones
// without the returned pieces.
std::vector<ReportCase> SellCollectCases() {
  std::vector<ReportCase> out;
  const auto rows = [](const std::string& w) {
    return "SELECT tg.SpecID, FLOOR(SUM(tg.SellCount)) AS TotalCount, SUM(tg.BackCount) AS TotalBackCount,"
           " SUM(tg.SellPrice*tg.SellCount-tg.DiscountMoney) AS TotalMoney, SUM(tg.GoodsCost*tg.SellCount) "
           "AS TotalCost,"
           " SUM(tg.DiscountMoney) AS AvgDiscountMoney" +
           w + " GROUP BY tg.SpecID";
  };
  const auto totals = [](const std::string& w) {
    return std::vector<Total>{
        {"#all_count", "SELECT FLOOR(IFNULL(SUM(tg.SellCount),0))" + w},
        {"#all_amont", "SELECT IFNULL(SUM(tg.SellPrice*tg.SellCount-tg.DiscountMoney),0)" + w},
        {"#all_cost", "SELECT IFNULL(SUM(tg.GoodsCost*tg.SellCount),0)" + w},
        {"#all_discountmoney", "SELECT IFNULL(SUM(tg.DiscountMoney),0)" + w},
        {"#all_real_count", "SELECT FLOOR(IFNULL(SUM(tg.SellCount-tg.BackCount),0))" + w},
        {"#all_real_cost", "SELECT IFNULL(SUM(tg.GoodsCost*(tg.SellCount-tg.BackCount)),0)" + w},
    };
  };
  const std::string lines =
      " FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID=tg.TradeID WHERE";
  {
    const std::string w = lines + DayRange("t.SndTime", -60, 0) + " AND t.ShopID IN (1,2)";
    out.push_back({"sell_collect", "send time of the last 61 days, shops 1 and 2",
                   [](Window* x) {
                     SetDate(x, "#bussiness_date_begin", -60);
                     Tick(x, "#shopname", {1, 2});
                   },
                   L"#btn_filter", L"#trade_sell_list", nullptr, rows(w), totals(w)});
  }
  {
    const std::string w = lines + DayRange("t.TradeTime", -3, 0) + " AND t.WarehouseID=1";
    out.push_back({"sell_collect", "order time of the last four days, warehouse 1",
                   [](Window* x) {
                     SetCtrlInt(x, "#peroidtime", 1);
                     SetDate(x, "#bussiness_date_begin", -3);
                     Tick(x, "#sel_ware", {1});
                   },
                   L"#btn_filter", L"#trade_sell_list", nullptr, rows(w), totals(w)});
  }
  return out;
}

// ---- stock and purchase reports ----
// Count columns show their whole part (trim_count), money four decimals.

// 入库明细账 and 出库明细账: the lines of documents not cancelled, 数量, 单价 and 总额
// (price times count); the stock-in ledger's 数量 and 总成本 totals sum those lines.
// 入库汇总账 and 出库汇总账: the lines of checked documents (Status above 0) per SKU.
std::vector<ReportCase> StockCases() {
  std::vector<ReportCase> out;
  const std::string in =
      " FROM g_stock_stockindetail sid JOIN g_stock_stockin sin ON sin.StockinID=sid.StockinID"
      " LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=sid.SpecID WHERE";
  const std::string outLines =
      " FROM g_stock_stockoutdetail sod JOIN g_stock_stockout sout ON sout.StockoutID=sod.StockoutID"
      " LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=sod.SpecID WHERE";
  const auto lastWeek = [](Window* x) {
    SetDate(x, "#business_date_begin", -6);
    if (FindCtrl(x, "#createtime_date_begin")) SetDate(x, "#createtime_date_begin", -30);
  };
  for (const int ware : {1, 2}) {
    const std::string w = in + " sin.Status<>-1 AND" + DayRange("sin.CHKTime", -6, 0) + " AND" +
                          DayRange("sin.CreateTime", -30, 0) + " AND sin.WarehouseID=" + std::to_string(ware);
    out.push_back(
        {"stock_in_detail",
         ware == 1 ? "checked in the last week, warehouse 1" : "checked in the last week, warehouse 2",
         [lastWeek, ware](Window* x) {
           lastWeek(x);
           Tick(x, "#sel_ware", {ware});
         },
         L"#btn_filter",
         L"#stock_in_detail_list",
         L"@rec_id,SpecBarCode",
         "SELECT CONCAT(sin.StockinID,'|',IFNULL(gs.SpecBarcode,'')), FLOOR(sid.GoodsCount) AS GoodsCount,"
         " sid.Price AS Price, sid.Price*sid.GoodsCount AS TotalMoney" +
             w,
         {{"#goods_spec_counts", "SELECT IFNULL(SUM(sid.GoodsCount),0)" + w},
          {"#total_price_cost", "SELECT IFNULL(SUM(sid.Price*sid.GoodsCount),0)" + w}}});
  }
  {
    const std::string w =
        outLines + " sout.Status<>-1 AND" + DayRange("sout.CHKTime", -6, 0) + " AND sout.WarehouseID=1";
    out.push_back(
        {"stock_out_detail",
         "checked in the last week, warehouse 1",
         [lastWeek](Window* x) {
           lastWeek(x);
           Tick(x, "#sel_ware", {1});
         },
         L"#btn_filter",
         L"#stock_out_detail_list",
         L"@rec_id,SpecBarCode",
         "SELECT CONCAT(sout.StockoutID,'|',IFNULL(gs.SpecBarcode,'')), FLOOR(sod.GoodsCount) AS GoodsCount,"
         " sod.Price AS Price, sod.Price*sod.GoodsCount AS TotalMoney" +
             w,
         {}});
  }
  for (const int ware : {1, 2}) {
    const std::string w = in + " sin.Status>0 AND" + DayRange("sin.CHKTime", -6, 0) +
                          " AND sin.WarehouseID=" + std::to_string(ware);
    out.push_back(
        {"stock_in_collect",
         ware == 1 ? "checked in the last week, warehouse 1" : "checked in the last week, warehouse 2",
         [lastWeek, ware](Window* x) {
           lastWeek(x);
           Tick(x, "#sel_ware", {ware});
         },
         L"#btn_filter",
         L"#stock_in_collect_list",
         nullptr,
         "SELECT sid.SpecID, FLOOR(SUM(sid.GoodsCount)) AS GoodsCount, SUM(sid.Price*sid.GoodsCount) AS "
         "TotalMoney" +
             w + " GROUP BY sid.SpecID",
         {{"#goods_spec_counts", "SELECT IFNULL(SUM(sid.GoodsCount),0)" + w},
          {"#total_price_cost", "SELECT IFNULL(SUM(sid.Price*sid.GoodsCount),0)" + w}}});
  }
  {
    const std::string w =
        outLines + " sout.Status>0 AND" + DayRange("sout.CHKTime", -6, 0) + " AND sout.WarehouseID=1";
    out.push_back({"stock_out_collect",
                   "checked in the last week, warehouse 1",
                   [lastWeek](Window* x) {
                     lastWeek(x);
                     Tick(x, "#sel_ware", {1});
                   },
                   L"#btn_filter",
                   L"#stock_out_collect_list",
                   nullptr,
                   "SELECT sod.SpecID, FLOOR(SUM(sod.GoodsCount)) AS GoodsCount, "
                   "SUM(sod.Price*sod.GoodsCount) AS TotalMoney" +
                       w + " GROUP BY sod.SpecID",
                   {}});
  }
  // 出入库报表: per SKU stocked in by checked documents of warehouse 1 in the period, its
  // stock there (期初), what checked documents stocked in and out there in the period and
  // the difference (期末); each source summed on its own.
  {
    const std::string period = DayRange("CHKTime", -6, 0);
    out.push_back(
        {"stock_in_out",
         "checked in the last week, warehouse 1",
         [](Window* x) {
           SetDate(x, "#business_date_begin", -6);
           SetCtrlInt(x, "#sel_ware", 1);
         },
         L"#btn_filter",
         L"#stock_in_out_list",
         nullptr,
         "SELECT i.SpecID, FLOOR(IFNULL(st.Stock,0)) AS Stock, FLOOR(i.StockinCount) AS StockinCount,"
         " FLOOR(IFNULL(o.StockOutCount,0)) AS StockOutCount,"
         " FLOOR(i.StockinCount-IFNULL(o.StockOutCount,0)) AS RemainCount"
         " FROM (SELECT sid.SpecID, SUM(sid.GoodsCount) AS StockinCount FROM g_stock_stockindetail sid"
         " JOIN g_stock_stockin sin ON sin.StockinID=sid.StockinID WHERE sin.Status>0 AND sin.WarehouseID=1 "
         "AND"
         " sin." +
             period.substr(1) +
             " GROUP BY sid.SpecID) i"
             " JOIN g_goods_goodsspec gs ON gs.SpecID=i.SpecID"
             " LEFT JOIN (SELECT SpecID, SUM(Stock) AS Stock FROM g_stock_spec WHERE WarehouseID=1 GROUP BY "
             "SpecID) st"
             " ON st.SpecID=i.SpecID"
             " LEFT JOIN (SELECT sod.SpecID, SUM(sod.GoodsCount) AS StockOutCount FROM "
             "g_stock_stockoutdetail sod"
             " JOIN g_stock_stockout sout ON sout.StockoutID=sod.StockoutID WHERE sout.Status>0 AND "
             "sout.WarehouseID=1"
             " AND sout." +
             period.substr(1) + " GROUP BY sod.SpecID) o ON o.SpecID=i.SpecID",
         {}});
  }
  return out;
}

// 采购汇总账: the purchase-order lines per SKU, amounts at the discounted price; the
// totals the same over all lines. 采购明细账: the lines one by one with the same totals.
std::vector<ReportCase> PurchaseCases() {
  std::vector<ReportCase> out;
  const std::string lines =
      " FROM g_purchase_orderdetail pod JOIN g_purchase_order po ON po.OrderID=pod.OrderID WHERE";
  struct Kind {
    int kind;
    const char* filters;
    std::string condition;
  };
  const Kind kinds[] = {
      {2, "orders created in the last 30 days", DayRange("po.RegDate", -30, 0)},
      {11, "arrival documents created in the last 30 days",
       " pod.OrderID IN (SELECT pa.OrderID FROM g_purchase_arrivalorder pa WHERE" +
           DayRange("pa.RegDate", -30, 0) + ")"},
  };
  for (const Kind& k : kinds) {
    const std::string w = lines + k.condition;
    const int kind = k.kind;
    const auto set = [kind](Window* x) {
      SetCtrlInt(x, "#peroidtime", kind);
      SetDate(x, "#bussiness_date_begin", -30);
    };
    out.push_back(
        {"goods_purchase_collect",
         k.filters,
         set,
         L"#btn_filter",
         L"#goods_purchase_collect_list",
         nullptr,
         "SELECT pod.SpecID, FLOOR(SUM(pod.PurchaseCount)) AS PurchaseCount,"
         " SUM(pod.Price*pod.PriceDis*pod.PurchaseCount) AS PurchasePrice, FLOOR(SUM(pod.OnwayCount)) AS "
         "OnwayCount,"
         " FLOOR(SUM(pod.StockinCount)) AS StockinCount, SUM(pod.Price*pod.PriceDis*pod.StockinCount) AS "
         "StockinCountPrice" +
             w + " GROUP BY pod.SpecID",
         {{"#all_purchasecount", "SELECT FLOOR(IFNULL(SUM(pod.PurchaseCount),0))" + w},
          {"#all_onwaycount", "SELECT FLOOR(IFNULL(SUM(pod.OnwayCount),0))" + w},
          {"#all_stockincount", "SELECT FLOOR(IFNULL(SUM(pod.StockinCount),0))" + w},
          {"#all_purchase_amount", "SELECT IFNULL(SUM(pod.Price*pod.PriceDis*pod.PurchaseCount),0)" + w},
          {"#all_stockin_amount", "SELECT IFNULL(SUM(pod.Price*pod.PriceDis*pod.StockinCount),0)" + w}}});
    out.push_back(
        {"goods_purchase_detail",
         k.filters,
         set,
         L"#btn_filter",
         L"#goods_purchase_detail_list",
         L"@rec_id,SpecBarCode",
         "SELECT CONCAT(pod.OrderID,'|',IFNULL(gs.SpecBarcode,'')), FLOOR(pod.PurchaseCount) AS "
         "PurchaseCount,"
         " FLOOR(pod.OnwayCount) AS OnwayCount, FLOOR(pod.StockinCount) AS StockinCount, pod.Price AS Price" +
             std::string(" FROM g_purchase_orderdetail pod JOIN g_purchase_order po ON po.OrderID=pod.OrderID"
                         " LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=pod.SpecID WHERE") +
             k.condition,
         {{"#all_purchasecount", "SELECT IFNULL(SUM(pod.PurchaseCount),0)" + w},
          {"#all_onwaycount", "SELECT IFNULL(SUM(pod.OnwayCount),0)" + w},
          {"#all_stockincount", "SELECT IFNULL(SUM(pod.StockinCount),0)" + w},
          {"#all_amont", "SELECT IFNULL(SUM(pod.Price*pod.PriceDis*pod.PurchaseCount),0)" + w}}});
  }
  return out;
}

// 销售明细账: each line of the sold orders; 单品总金额 price times count less the
// discount, 总成本 cost times count; the totals sum the lines.
std::vector<ReportCase> SellDetailCases() {
  std::vector<ReportCase> out;
  const std::string lines =
      " FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID=tg.TradeID"
      " LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=tg.SpecID WHERE t.bSnd>0 AND";
  struct Set {
    const char* filters;
    std::string where;
    std::function<void(Window*)> set;
  };
  const Set sets[] = {
      {"send time of the last 61 days, shops 1 and 3",
       DayRange("t.SndTime", -60, 0) + " AND t.ShopID IN (1,3)",
       [](Window* x) {
         SetDate(x, "#bussiness_date_begin", -60);
         Tick(x, "#shopname", {1, 3});
       }},
      {"send time of the last 61 days, warehouse 2", DayRange("t.SndTime", -60, 0) + " AND t.WarehouseID=2",
       [](Window* x) {
         SetDate(x, "#bussiness_date_begin", -60);
         Tick(x, "#sel_ware", {2});
       }},
  };
  for (const Set& z : sets) {
    const std::string w = lines + z.where;
    out.push_back(
        {"sell_detail",
         z.filters,
         z.set,
         L"#btn_filter",
         L"#trade_sell_detail_list",
         L"@rec_id,SpecBarcode",
         "SELECT CONCAT(t.TradeID,'|',IFNULL(gs.SpecBarcode,'')), FLOOR(tg.SellCount) AS SellCount,"
         " tg.SellPrice*tg.SellCount-tg.DiscountMoney AS TotalMoney, tg.GoodsCost*tg.SellCount AS "
         "TotalGoodsCost,"
         " t.RcvTotal AS RcvTotal" +
             w,
         {{"#all_count", "SELECT FLOOR(IFNULL(SUM(tg.SellCount),0))" + w},
          {"#all_amont", "SELECT IFNULL(SUM(tg.SellPrice*tg.SellCount-tg.DiscountMoney),0)" + w},
          {"#all_cost", "SELECT IFNULL(SUM(tg.GoodsCost*tg.SellCount),0)" + w},
          {"#all_real_count", "SELECT FLOOR(IFNULL(SUM(tg.SellCount-tg.BackCount),0))" + w},
          {"#all_real_cost", "SELECT IFNULL(SUM(tg.GoodsCost*(tg.SellCount-tg.BackCount)),0)" + w}}});
  }
  return out;
}

// ---- returns ----

// 售后退货明细账: each goods line of the returns registered in the range; 单品合计
// count times price times discount; the totals count each return's money once.
std::vector<ReportCase> ReturnsCases() {
  std::vector<ReportCase> out;
  const std::string returns =
      " FROM g_sellback_list gsl WHERE" + DayRange("gsl.RegTime", -6, 0) + " AND gsl.ShopID=1";
  const std::string lines =
      " FROM g_sellback_goodslist gbl JOIN g_sellback_list gsl ON gsl.SellbackID=gbl.SellbackID"
      " LEFT JOIN g_goods_goodsspec ggs ON ggs.SpecID=gbl.SpecID WHERE" +
      DayRange("gsl.RegTime", -6, 0) + " AND gsl.ShopID=1";
  out.push_back({"SellBackDetailWindow",
                 "registered in the last week, shop 1",
                 [](Window* x) {
                   SetDate(x, "#bussiness_date_begin", -6);
                   Tick(x, "#shopname", {1});
                 },
                 L"#btn_filter",
                 L"#sellback_list",
                 L"@rec_id,SpecBarcode",
                 "SELECT CONCAT(gsl.SellbackID,'|',IFNULL(ggs.SpecBarcode,'')), "
                 "gbl.SellCount*gbl.SellPrice*gbl.SellDis AS "
                 "SpecTotalMoney, gsl.AllTotalPay AS AllTotalPay, gsl.PayTotal AS PayTotal" +
                     lines,
                 {{"#all_real_count", "SELECT IFNULL(SUM(gbl.SellCount),0)" + lines},
                  {"#all_real_needpay", "SELECT IFNULL(SUM(gsl.AllTotalPay),0)" + returns},
                  {"#all_real_pay", "SELECT IFNULL(SUM(gsl.PayTotal),0)" + returns},
                  {"#all_real_profit", "SELECT IFNULL(SUM(gsl.Profit),0)" + returns},
                  {"#all_real_cost", "SELECT IFNULL(SUM(gsl.GoodsCost),0)" + returns}}});
  // 售后退货汇总账: the goods lines of returns awaiting settlement or completed (1, 3)
  // per SKU; 退货数量 their counts, 退货总金额 price times count times discount; the
  // totals row the stocked-in pieces (of the return's own stock-in, that SKU), their value
  // at the line's price and discount, and their cost.
  {
    const std::string w =
        " FROM g_sellback_goodslist sg JOIN g_sellback_list sl ON sl.SellbackID=sg.SellbackID"
        " WHERE sl.TradeStatus IN (1,3) AND" +
        DayRange("sl.RegTime", -6, 0) + " AND sl.ShopID IN (1,2)";
    const std::string stocked =
        "(SELECT IFNULL(SUM(d.GoodsCount),0) FROM g_stock_stockindetail d JOIN g_stock_stockin i ON"
        " i.StockinID=d.StockinID WHERE sl.StockinID>0 AND d.StockinID=sl.StockinID AND d.SpecID=sg.SpecID)";
    out.push_back({"SellBackSummaryWindow",
                   "registered in the last week, shops 1 and 2",
                   [](Window* x) {
                     SetDate(x, "#bussiness_date_begin", -6);
                     Tick(x, "#shopname", {1, 2});
                   },
                   L"#btn_filter",
                   L"#sellback_list",
                   nullptr,
                   "SELECT sg.SpecID, SUM(sg.SellCount) AS BackSellCount,"
                   " SUM(sg.SellPrice*sg.SellCount*sg.SellDis) AS BackTotalPrice, SUM(" +
                       stocked + ") AS BackStockinCount" + w + " GROUP BY sg.SpecID",
                   {{"#tr_total [field=TotalCount]", "SELECT IFNULL(SUM(" + stocked + "),0)" + w},
                    {"#tr_total [field=TotalMoney]",
                     "SELECT IFNULL(SUM(sg.SellPrice*sg.SellDis*" + stocked + "),0)" + w},
                    {"#tr_total [field=TotalCost]", "SELECT IFNULL(SUM(sg.GoodsCost*" + stocked + "),0)" + w}}});
  }
  // 退换统计分析: per shop or per reason the returns registered in the period, 退货总金额
  // and 换货总金额 their goods, 退换货次数 their number (the status -1: every one not
  // cancelled).
  for (const auto& [filters, supervise, status, key, condition] :
       std::vector<std::tuple<const char*, int, int, std::string, std::string>>{
           {"registered in the last 40 days, completed, by shop", 0, 3, "IFNULL(cs.ShopName,'')",
            " AND sl.TradeStatus=3"},
           {"registered in the last 40 days, not cancelled, by reason", 2, -1, "IFNULL(sl.TheCause,'')",
            " AND sl.TradeStatus<>2"}}) {
    const std::string w =
        " FROM g_sellback_list sl LEFT JOIN g_cfg_shoplist cs ON cs.ShopID=sl.ShopID WHERE" +
        DayRange("sl.RegTime", -40, 0) + condition;
    const int sup = supervise, st = status;
    out.push_back({"SellBackAnalysisWindow",
                   filters,
                   [sup, st](Window* x) {
                     SetCtrlInt(x, "#sel_supervise", sup);
                     SetCtrlInt(x, "#sel_status", st);
                     SetDate(x, "#business_date_begin", -40);
                   },
                   L"#btn_filter",
                   L"#statistic_in_control_list",
                   supervise == 0 ? L"ShopName" : L"TheCause",
                   "SELECT " + key +
                       ", SUM(sl.GoodsTotalPay) AS GoodsTotalPay, SUM(sl.GoodsTotalRcv) AS GoodsTotalRcv,"
                       " COUNT(1) AS num" +
                       w + " GROUP BY 1",
                   {}});
  }
  // 退换分析: per reason the returns registered in the range, 退货总额 and 换货总额 their
  // returned and exchanged goods, 实际营收 exchanged goods and postage less returned.
  for (const auto& [filters, status, condition] : std::vector<std::tuple<const char*, int, std::string>>{
           {"registered this month, completed", 3, " AND TradeStatus=3"},
           {"registered in the last 40 days, every status but waiting and cancelled", -1,
            " AND TradeStatus NOT IN (0,2)"}}) {
    const bool month = status == 3;
    const std::string w =
        " FROM g_sellback_list WHERE" +
        (month ? " RegTime BETWEEN TIMESTAMP(CURDATE() - INTERVAL DAYOFMONTH(CURDATE())-1 DAY, '00:00:00')"
                 " AND TIMESTAMP(CURDATE(), '23:59:59')"
               : DayRange("RegTime", -40, 0)) +
        condition;
    const int st = status;
    out.push_back(
        {"SellBackReasonWindow",
         filters,
         [st, month](Window* x) {
           if (!month) SetDate(x, "#date_begin", -40);
           SetCtrlInt(x, "#sel_status", st);
         },
         L"#btn_save",
         L"#tb_list",
         L"TheCause",
         "SELECT IFNULL(TheCause,''), SUM(GoodsTotalPay) AS GoodsTotalPay, SUM(GoodsTotalRcv) AS "
         "GoodsTotalRcv,"
         " SUM(GoodsTotalRcv+PostageTotal-GoodsTotalPay) AS Rcv_Pay" +
             w + " GROUP BY 1",
         {{"#tb_list tr[bcollect] td[field=GoodsTotalPay]", "SELECT IFNULL(SUM(GoodsTotalPay),0)" + w},
          {"#tb_list tr[bcollect] td[field=GoodsTotalRcv]", "SELECT IFNULL(SUM(GoodsTotalRcv),0)" + w},
          {"#tb_list tr[bcollect] td[field=Rcv_Pay]",
           "SELECT IFNULL(SUM(GoodsTotalRcv+PostageTotal-GoodsTotalPay),0)" + w}}});
  }
  return out;
}

// ---- customers ----

// 客单价统计: per shop the orders placed in the range, 交易额 the sum of their AllTotal,
// 交易数 their count, 客单价 the one over the other; per province the same over the
// received amounts.
std::vector<ReportCase> CustomerCases() {
  std::vector<ReportCase> out;
  const std::string w = " FROM g_trade_tradelist t WHERE" + DayRange("t.TradeTime", -3, 0);
  out.push_back({"CustomerOrderWindow",
                 "orders of the last four days by shop",
                 [](Window* x) { SetDate(x, "#date_search_begin", -3); },
                 L"#btn_filter",
                 L"#customer_order_list",
                 nullptr,
                 "SELECT t.ShopID, SUM(t.AllTotal + 0) AS Sum, COUNT(t.AllTotal) AS Count,"
                 " SUM(t.AllTotal + 0)/COUNT(t.AllTotal) AS Avg" +
                     w +
                     " AND t.ShopID IN (SELECT ShopID FROM g_cfg_shoplist)"
                     " GROUP BY t.ShopID",
                 {}});
  out.push_back({"CustomerOrderWindow",
                 "orders of the last four days by province",
                 [](Window* x) {
                   SetDate(x, "#date_search_begin", -3);
                   SetCtrlInt(x, "#sel_search_mode", 3);
                 },
                 L"#btn_filter",
                 L"#customer_order_list",
                 L"Province",
                 "SELECT t.Province, SUM(t.RcvTotal) AS Sum, COUNT(t.TradeID) AS Count, "
                 "SUM(t.RcvTotal)/COUNT(t.TradeID) AS Avg" +
                     w + " GROUP BY t.Province",
                 {}});
  // 客户排行: per customer the orders of the period, 交易次数 their count, 交易额 the sum
  // of their AllTotal, 毛利 of their gross profit.
  for (const auto& [filters, mode, column] : std::vector<std::tuple<const char*, int, const char*>>{
           {"order time of the last week, by order total", 0, "g.TradeTime"},
           {"send time of the last week, by order total", 1, "g.SndTime"}}) {
    const std::string w =
        " FROM g_trade_tradelist g JOIN g_customer_customerlist cc ON cc.CustomerID=g.CustomerID"
        " WHERE cc.CustomerID>0 AND" +
        DayRange(column, -6, 0);
    const int m = mode;
    out.push_back({"CustomerRankWindow",
                   filters,
                   [m](Window* x) {
                     SetCtrlInt(x, "#sel_search_time", m);
                     SetDate(x, "#date_search_begin", -6);
                   },
                   L"#btn_filter",
                   L"#customer_list",
                   nullptr,
                   "SELECT cc.CustomerID, COUNT(g.TradeID) AS TradeCount, SUM(g.AllTotal + 0) AS TradeTotal,"
                   " SUM(g.TotalProfit) AS ProfitTotal" +
                       w + " GROUP BY cc.CustomerID",
                   {}});
  }
  // 评价查询: the ratings of the period, of a level, in the checked shops.
  {
    const std::string w = " FROM g_sta_comment sc WHERE" + DayRange("sc.CreateTime", -30, 0) +
                          " AND sc.RateLevel=2 AND sc.ShopID IN (1,2)";
    out.push_back(
        {"CommentListWindow",
         "rated in the last 30 days, negative, shops 1 and 2",
         [](Window* x) {
           SetDate(x, "#comment_date_begin", -30);
           SetCtrlInt(x, "#sel_rate_level", 2);
           Tick(x, "#sel_shoplist", {1, 2});
         },
         L"#btn_filter",
         L"#comment_list",
         L"@rec_id,SpecCode",
         "SELECT CONCAT(IFNULL(sc.TradeID,0),'|',IFNULL(sc.SpecCode,'')), sc.PriceDetail AS PriceDetail" + w,
         {}});
  }
  // 评价分析: the ratings of the period per shop or per SKU, 中差评总次数 their number,
  // 总价格 the goods value of the rated platform order lines, 频率（次/天） the number over
  // the period's 31 calendar days.
  for (const auto& [filters, cat, key, keyField] :
       std::vector<std::tuple<const char*, int, std::string, const wchar_t*>>{
           {"rated in the last 30 days, by shop", 2, "IFNULL(cs.ShopName,'')", L"ShopName"},
           {"rated in the last 30 days, by SKU", 1, "IFNULL(sc.SpecCode,'')", L"SpecCode"}}) {
    const std::string w =
        " FROM g_sta_comment sc LEFT JOIN g_api_tradegoods t ON sc.SubOrderNO=t.OrderNO"
        " LEFT JOIN g_cfg_shoplist cs ON cs.ShopID=sc.ShopID WHERE" +
        DayRange("sc.CreateTime", -30, 0);
    const int c = cat;
    out.push_back({"CommentAnalysisWindow",
                   filters,
                   [c](Window* x) {
                     SetCtrlInt(x, "#sel_cat", c);
                     SetDate(x, "#comment_date_begin", -30);
                   },
                   L"#btn_filter",
                   L"#comment_analysis_list",
                   keyField,
                   "SELECT " + key + ", COUNT(1) AS Num, SUM(t.GoodsTotal) AS GoodsTotal,"
                   " ROUND(COUNT(1) / 31, 3) AS Frequency" + w + " GROUP BY 1",
                   {}});
  }
  return out;
}

// 客户分布: the customers registered (or last trading) in the range, counted per province
// (both ends whole days).
std::vector<ReportCase> DistributionCases() {
  std::vector<ReportCase> out;
  for (const auto& [filters, time, column] : std::vector<std::tuple<const char*, int, const char*>>{
           {"registered in the last 60 days, by province", 1, "RegTime"},
           {"last trading in the last 60 days, by province", 2, "LastTradeDate"}}) {
    const std::string w = std::string(" FROM g_customer_customerlist WHERE DATE(") + column + ") BETWEEN " +
                          Day(-60) + " AND " + Day(0);
    const int t = time;
    out.push_back({"CustomerDistributionWindow",
                   filters,
                   [t](Window* x) {
                     SetCtrlInt(x, "#sel_search_time", t);
                     SetCtrlText(x, "#date_search_begin", GetDateText(-60));
                   },
                   L"#btn_search",
                   L"#distribution_list",
                   L"Province",
                   "SELECT Province, COUNT(CustomerID) AS Count" + w + " GROUP BY Province",
                   {}});
  }
  return out;
}

// ---- staff performance ----

// 扫描员, 结算员, 审单员 and 检视员绩效: per operator the orders of the period on the
// chosen time (here the order time) in the checked shops: 订单数量 the distinct orders,
// 货品数量 their pieces, 货款总额, 订单应收总额 and 订单实收总额 their sums.
std::vector<ReportCase> PerformanceCases() {
  std::vector<ReportCase> out;
  struct Member {
    const char* window;
    const wchar_t* list;
    const char* op;
  };
  for (const Member& m : {Member{"ScannerPerformanceWindow", L"#tab_scanner_performance", "ScannerID"},
                          Member{"ChargePerformanceWindow", L"#charger_performance", "ChargeOperatorID"},
                          Member{"CheckerPerformanceWindow", L"#tab_checker_performance", "ChkOperatorID"},
                          Member{"WatcherPerformanceWindow", L"#tab_watcher_performance", "WatcherID"}}) {
    const std::string op = std::string("tt.") + m.op;
    const std::string w = " FROM g_trade_tradelist tt WHERE " + op + ">0 AND" +
                          DayRange("tt.TradeTime", -6, 0) + " AND tt.ShopID IN (1,2)";
    out.push_back(
        {m.window,
         "order time of the last week, shops 1 and 2",
         [](Window* x) {
           SetCtrlInt(x, "#type_time", 2);
           SetDate(x, "#date_begin", -6);
           Tick(x, "#sel_shop_name", {1, 2});
         },
         L"#btn_filter",
         m.list,
         nullptr,
         "SELECT " + op +
             ", COUNT(DISTINCT tt.TradeID) AS TradeCount, FLOOR(SUM(tt.SellSkuCount)) AS GoodsCount,"
             " SUM(tt.GoodsTotal) AS AllGoodsTotal, SUM(tt.AllTotal + 0) AS AllAllTotal, SUM(tt.RcvTotal) AS "
             "AllRcvTotal" +
             w + " GROUP BY " + op,
         {}});
  }
  // 打包员, 发货员 and 拣货员绩效 on the send time in warehouse 1.
  struct Sent {
    const char* window;
    const wchar_t* list;
    const char* op;
    int kind;  // the send time's value in the member's time drop-down
    const char* figures;
  };
  for (const Sent& m :
       {Sent{"PackagerPerformanceWindow", L"#packager_performance", "PackagerID", 1,
             ", SUM(tt.Weight) AS AllWeight, SUM(tt.PackGrades) AS AllGrades, SUM(tt.RcvTotal) AS "
             "PackRcvTotal"},
        Sent{"SenderPerformanceWindow", L"#tab_sender_performance", "SndOperatorID", 1,
             ", SUM(tt.GoodsTotal) AS AllGoodsTotal, SUM(tt.AllTotal + 0) AS AllAllTotal, SUM(tt.RcvTotal) "
             "AS AllRcvTotal"},
        Sent{"PickerPerformanceWindow", L"#picker_performance", "PickerID", 3,
             ", SUM(tt.Weight) AS AllWeight, FLOOR(SUM(tt.PickErrorCount)) AS PickErrorCountAll,"
             " COUNT(NULLIF(tt.PickErrorCount,0)) AS PickErrorTradeCount, SUM(tt.RcvTotal) AS "
             "PickRcvTotal"}}) {
    const std::string op = std::string("tt.") + m.op;
    const std::string w = " FROM g_trade_tradelist tt WHERE " + op + ">0 AND" +
                          DayRange("tt.SndTime", -6, 0) + " AND tt.WarehouseID=1";
    const int kind = m.kind;
    out.push_back(
        {m.window,
         "send time of the last week, warehouse 1",
         [kind](Window* x) {
           SetCtrlInt(x, "#type_time", kind);
           SetDate(x, "#date_begin", -6);
           Tick(x, "#sel_warehouse_name", {1});
         },
         L"#btn_filter",
         m.list,
         nullptr,
         "SELECT " + op +
             ", COUNT(DISTINCT tt.TradeID) AS TradeCount, FLOOR(SUM(tt.SellSkuCount)) AS GoodsCount" +
             m.figures + w + " GROUP BY " + op,
         {}});
  }
  // 打单员绩效: per user the orders whose waybill (物流单数) and whose delivery note
  // (发货单数) that user printed in the period, in the checked shops.
  {
    const std::string shops = " AND ShopID IN (1,2)";
    const std::string post = "(SELECT COUNT(*) FROM g_trade_tradelist p WHERE p.PrinterID=u.Uid AND" +
                             DayRange("p.PrinterTime", -6, 0) + shops + ")";
    const std::string send = "(SELECT COUNT(*) FROM g_trade_tradelist d WHERE d.PrintSendID=u.Uid AND" +
                             DayRange("d.PrintSendTime", -6, 0) + shops + ")";
    out.push_back({"PrinterPerformanceWindow",
                   "printed in the last week, shops 1 and 2",
                   [](Window* x) {
                     SetDate(x, "#date_begin", -6);
                     Tick(x, "#sel_shop_name", {1, 2});
                   },
                   L"#btn_filter",
                   L"#tab_printer_performance",
                   nullptr,
                   "SELECT * FROM (SELECT u.Uid, " + post + " AS PostCount, " + send +
                       " AS SendCount FROM g_sys_userlist u) x WHERE PostCount>0 OR SendCount>0",
                   {}});
  }
  // 业务员绩效: per salesman (none is a row of its own) the orders not cancelled.
  {
    const std::string w = " FROM g_trade_tradelist tt WHERE tt.TradeStatus>0 AND" +
                          DayRange("tt.TradeTime", -6, 0) + " AND tt.ShopID IN (1,3)";
    out.push_back(
        {"SalesManPerformanceWindow",
         "order time of the last week, shops 1 and 3",
         [](Window* x) {
           SetCtrlInt(x, "#type_time", 1);
           SetDate(x, "#date_begin", -6);
           Tick(x, "#sel_shop_name", {1, 3});
         },
         L"#btn_filter",
         L"#tab_salesman_performance",
         nullptr,
         "SELECT tt.SalesManID, COUNT(1) AS TradeCount, SUM(tt.SalesGrades) AS TradeSalesGrades,"
         " SUM(tt.RcvTotal) AS TradeTotal, SUM(tt.DrawbackValue) AS TradeDrawbackTotal,"
         " SUM(tt.RcvTotal-tt.DrawbackValue) AS TradeTotalAct, SUM(tt.GoodsTotal) AS GoodsAllTotal" +
             w + " GROUP BY tt.SalesManID",
         {}});
  }
  return out;
}

// ---- goods ----

// 畅销货品分析: per SKU the server's daily sales of the period in the checked warehouses
// (销量, 金额, 日均销售量 the sales over the days of the period, rounded) beside the SKU's
// stock rows in the same warehouses (当前库存, 订购量, 待发货量), the SKUs that sold at
// least the threshold (5).
std::vector<ReportCase> SellerCases() {
  std::vector<ReportCase> out;
  const std::string sales =
      "(SELECT SpecID, SUM(SellCount) AS Sales, SUM(MoneyTotal) AS MoneyTotal FROM g_sta_specdaysell"
      " WHERE Stadate BETWEEN " +
      Day(-20) + " AND " + Day(0) + " AND WarehouseID=1 GROUP BY SpecID)";
  const std::string stock =
      "(SELECT SpecID, SUM(Stock) AS Stock, SUM(OrderCount) AS OrderCount, SUM(SndCount) AS SndCount"
      " FROM g_stock_spec WHERE WarehouseID=1 GROUP BY SpecID)";
  out.push_back({"MarketableAnalysisWindow",
                 "sales of the last 21 days, warehouse 1",
                 [](Window* x) {
                   SetDate(x, "#date_search_begin", -20);
                   Tick(x, "#sel_warehouselist", {1});
                 },
                 L"#btn_filter",
                 L"#spec_list",
                 nullptr,
                 "SELECT st.SpecID, FLOOR(sl.Sales) AS Sales, sl.MoneyTotal AS MoneyTotal,"
                 " FLOOR(ROUND(sl.Sales/21)) AS DayAvgSales, FLOOR(st.Stock) AS Stock, FLOOR(st.OrderCount) "
                 "AS OrderCount,"
                 " FLOOR(st.SndCount) AS SndCount FROM " +
                     stock + " st JOIN " + sales + " sl ON sl.SpecID=st.SpecID WHERE sl.Sales>=5",
                 {}});
  // 滞销货品分析: the SKUs of warehouse 2 that sold at most 5 (no sales: 0) while holding
  // at least 50, blocked or not.
  {
    const std::string sales2 =
        "(SELECT SpecID, SUM(SellCount) AS Sales, SUM(MoneyTotal) AS MoneyTotal FROM g_sta_specdaysell"
        " WHERE Stadate BETWEEN " +
        Day(-20) + " AND " + Day(0) + " AND WarehouseID=2 GROUP BY SpecID)";
    const std::string stock2 =
        "(SELECT SpecID, SUM(Stock) AS Stock, SUM(OrderCount) AS OrderCount, SUM(SndCount) AS SndCount"
        " FROM g_stock_spec WHERE WarehouseID=2 GROUP BY SpecID)";
    out.push_back(
        {"UnmarketableAnalysisWindow",
         "sales of the last 21 days, warehouse 2, at most 5 sold, 50 in stock",
         [](Window* x) {
           SetDate(x, "#date_search_begin", -20);
           Tick(x, "#sel_warehouselist", {2});
           SetCtrlInt(x, "#date_bblockup", -1);
         },
         L"#btn_customer_filter",
         L"#spec_list",
         nullptr,
         "SELECT st.SpecID, FLOOR(IFNULL(sl.Sales,0)) AS Sales, IFNULL(sl.MoneyTotal,0) AS MoneyTotal,"
         " FLOOR(st.Stock) AS Stock FROM " +
             stock2 +
             " st JOIN g_goods_goodsspec gs ON gs.SpecID=st.SpecID"
             " LEFT JOIN " +
             sales2 + " sl ON sl.SpecID=st.SpecID WHERE IFNULL(sl.Sales,0)<=5 AND st.Stock>=50",
         {}});
  }
  return out;
}

// 货品转仓查询: the goods-lack records of the range in the checked shops, with the SKU's
// stock and its ordered, waiting and sold quantities as the server recorded them.
std::vector<ReportCase> GoodsLackCases() {
  std::vector<ReportCase> out;
  const std::string w =
      " FROM g_trade_goodslack tgl LEFT JOIN g_api_tradelist at ON at.BillID=tgl.BillID"
      " LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=tgl.SpecID"
      " LEFT JOIN g_goods_goodslist gl ON gl.GoodsID=gs.GoodsID WHERE" +
      DayRange("tgl.CreateTime", -30, 0) + " AND tgl.ShopID=2";
  out.push_back({"GoodsLackQueryWindow",
                 "recorded in the last 31 days, shop 2",
                 [](Window* x) {
                   SetDate(x, "#date_begin", -30);
                   SetDate(x, "#date_end", 0);
                   Tick(x, "#shop", {2});
                 },
                 L"#btn_sort",
                 L"#info_list",
                 L"@rec_id,GoodsNO",
                 "SELECT CONCAT(IFNULL(at.TradeNO,''),'|',IFNULL(gl.GoodsNO,'')), FLOOR(tgl.Stock) AS Stock,"
                 " FLOOR(tgl.OrderCount) AS OrderCount, FLOOR(tgl.SndCount) AS SndCount, "
                 "FLOOR(tgl.SellCount) AS SellCount" +
                     w,
                 {}});
  return out;
}

// 待办事项: each count of the whole account with the text after it; the board has no
// filter, so its one case is the refresh.
std::vector<ReportCase> BoardCases() {
  const auto count = [](const char* from, const char* text) {
    return std::string("SELECT CONCAT(COUNT(1),'") + text + "') FROM " + from;
  };
  ReportCase board{
      "SchedulesWindow",
      "the whole account",
      {},
      L"#btn_refresh",
      nullptr,
      nullptr,
      "",
      {{"#purchase_check", count("g_purchase_order WHERE CurStatus=0", "个未审核")},
       {"#purchase_order_arrival", count("g_purchase_arrivalorder WHERE CurStatus=0", "个未审核")},
       {"#purchase_return_send", count("g_purchase_return WHERE CurStatus=0", "个未结算")},
       {"#purchase_order_settlement", count("g_purchase_arrivalorder WHERE CurStatus=1", "个未结算")},
       {"#sp_salesservice_wait_handle", count("g_services_caselist WHERE CurStatus=0", "个未处理")},
       {"#sp_salesservice_wait_close", count("g_services_caselist WHERE CurStatus=1", "个未关闭")},
       {"#sp_pt_refund_wait_handle", count("g_api_refundlist WHERE RefundStatus=0", "个待处理")},
       {"#trade_wait_weight", count("g_trade_tradelist WHERE TradeStatus=5 AND bStockOut>0", "个待称重")},
       {"#sellback_check", count("g_sellback_list WHERE TradeStatus=4", "个未审核")},
       {"#sellback_settlement", count("g_sellback_list WHERE TradeStatus=1", "个未结算")},
       {"#stock_in", count("g_stock_stockin WHERE Status=0", "个未审核入库")},
       {"#stock_out", count("g_stock_stockout WHERE Status=0", "个未审核出库")},
       {"#stock_transfer", count("g_stock_transfer WHERE Status=0", "个未审核")},
       {"#stock_pd_order", count("g_stock_pd WHERE Status=0", "个未盘点")},
       {"#sellback_stockinchk", count("g_sellback_list WHERE TradeStatus=5", "个未审核入库")},
       {"#trade_order_check", count("g_trade_tradelist WHERE TradeStatus=2", "个未审核")},
       {"#trade_finance_check", count("g_trade_tradelist WHERE TradeStatus=4", "个未审核")},
       {"#trade_scanning_check",
        count("g_trade_tradelist WHERE TradeStatus=5 AND bStockout=0 AND bPrintExpress>0 AND PickerID>0",
              "个未扫描")},
       {"#trade_printing_check",
        count("g_trade_tradelist WHERE TradeStatus=5 AND bStockout=0 AND bPrintExpress=0", "个未打印")},
       {"#trade_picking_check",
        count("g_trade_tradelist WHERE TradeStatus=5 AND bStockout=0 AND bPrintExpress>0 AND PickerID=0",
              "个未拣货")},
       {"#trade_auto_pretrade", count("g_trade_tradelist WHERE TradeStatus=1", "个预订单")}}};
  board.timersMs = 200;
  return {board};
}

// 打包, 拣货, 扫描 and 销售业绩: today's ranking, one row per staff member with a name,
// of the orders of the stage's time after midnight (no filter bar: the views bind as
// they open and sort by orders).
std::vector<ReportCase> LiveCases() {
  std::vector<ReportCase> out;
  struct View {
    const char* window;
    const wchar_t* list;
    const wchar_t* nameField;
    std::string select;
    std::string where;
  };
  const std::string today = "CURDATE()";
  const std::string money =
      ", SUM(tt.GoodsTotal) AS GoodsTotal, SUM(tt.PostageTotal) AS PostageTotal,"
      " SUM(tt.RcvTotal) AS RcvTotal";
  const View views[] = {
      {"PackagePerformanceWindow", L"#packager_performance", L"PackagerName",
       "IFNULL(MAX(tt.PackagerName),''), COUNT(tt.TradeID) AS TradeCount, FLOOR(SUM(tt.SellSkuCount)) AS "
       "GoodsCount,"
       " FLOOR(SUM(tt.PackGrades)) AS AllGrades" +
           money,
       "tt.SndTime > " + today +
           " AND tt.TradeStatus>=5 AND tt.bStockout=1 AND tt.PackagerID>0 GROUP BY tt.PackagerID"},
      {"PickPerformanceWindow", L"#picker_performance", L"PickerName",
       "IFNULL(MAX(tt.PickerName),''), COUNT(tt.TradeID) AS TradeCount, FLOOR(SUM(tt.SellSkuCount)) AS "
       "GoodsCount" +
           money,
       "tt.LastModifyTime > " + today + " AND tt.PickTime > " + today +
           " AND tt.TradeStatus>=5 AND tt.PickerID>0 GROUP BY tt.PickerID"},
      {"ScanPerformanceWindow", L"#scanner_performance", L"ScannerName",
       "IFNULL(MAX(tt.ScannerName),''), COUNT(tt.TradeID) AS TradeCount, FLOOR(SUM(tt.SellSkuCount)) AS "
       "GoodsCount" +
           money,
       "tt.LastModifyTime > " + today + " AND tt.StockOutTime > " + today +
           " AND tt.TradeStatus>=5 AND tt.ScannerID>0 GROUP BY tt.ScannerID"},
      {"SellPerformanceWindow", L"#sell_performance", L"SalesManName",
       "IFNULL(MAX(tt.SalesManName),''), COUNT(tt.TradeID) AS TradeCount, SUM(tt.AllTotal + 0) AS TradeTotal,"
       " SUM(tt.SalesGrades) AS AllSalesGrades",
       "tt.TradeTime > " + today + " AND tt.SalesManID>0 GROUP BY tt.SalesManID"},
  };
  for (const View& v : views)
    out.push_back({v.window,
                   "today, ranked by orders",
                   {},
                   nullptr,
                   v.list,
                   v.nameField,
                   "SELECT " + v.select + " FROM g_trade_tradelist tt WHERE " + v.where,
                   {}});
  return out;
}

// 订单日志 and 查看号码日志: the lines of the range written by the chosen operator (the
// order log through its procedure, as any owner makes it), newest first; a line of the
// order log is found by its order and time.
std::vector<ReportCase> LogCases() {
  std::vector<ReportCase> out;
  out.push_back({"TradeLogMgrWindow",
                 "the last 32 days, operator zhangmin",
                 [](Window* x) {
                   SetCtrlText(x, "#reg_date_begin", GetDateText(-31));
                   SetCtrlText(x, "#reg_date_end", GetDateText(0));
                   EXPECT_TRUE(in::ChooseOption(Find(x, L"#user_list"), json::value(2)));
                 },
                 L"#btn_filter",
                 L"#log_list",
                 L"@rec_id,LogTime",
                 "SELECT CONCAT(gl.TradeID,'|',gl.LogTime), IFNULL(gt.TradeNO,'') AS TradeNO,"
                 " IFNULL(gu.Username,'') AS Username, gl.LogDetail AS LogDetail FROM g_trade_log gl"
                 " LEFT JOIN g_trade_tradelist gt ON gt.TradeID=gl.TradeID"
                 " LEFT JOIN g_sys_userlist gu ON gu.Uid=gl.OperatorID WHERE gl.OperatorID=2 AND" +
                     DayRange("gl.LogTime", -31, 0),
                 {}});
  out.push_back({"SeeTelWindow",
                 "this month, user zhangmin",
                 [](Window* x) {
                   SetCtrlText(x, "#reg_date_begin", GetMonthStartText());
                   SetCtrlText(x, "#reg_date_end", GetDateText(0));
                   Tick(x, "#user_list", {2});
                 },
                 L"#btn_filter",
                 L"#log_list",
                 nullptr,
                 "SELECT gss.RecID, IFNULL(gu.Username,'') AS Username, DATE_FORMAT(gss.CreateTime,'%Y-%m-%d %H:%i:%s') AS CreateTime,"
                 " gss.modual AS modual, gss.Tel AS Tel FROM g_sys_seetellog gss"
                 " LEFT JOIN g_sys_userlist gu ON gu.Uid=gss.Uid WHERE gss.Uid=2 AND gss.CreateTime BETWEEN"
                 " CURDATE() - INTERVAL DAYOFMONTH(CURDATE())-1 DAY AND TIMESTAMP(CURDATE(), '23:59:59')",
                 {}});
  // 货品日志: the goods log lines of the range by the chosen operator, as admin sees them
  // (in the setting's list, so the price lines too), by goods and time.
  out.push_back({"GoodsLogMgrWindow",
                 "the last 400 days, operator zhangmin",
                 [](Window* x) {
                   SetCtrlText(x, "#reg_date_begin", GetDateText(-400));
                   SetCtrlText(x, "#reg_date_end", GetDateText(0));
                   EXPECT_TRUE(in::ChooseOption(Find(x, L"#user_list"), json::value(2)));
                 },
                 L"#btn_filter",
                 L"#log_list",
                 L"@rec_id,OperatorTime",
                 "SELECT CONCAT(ge.GoodsID,'|',ge.OperatorTime), IFNULL(gl.GoodsNO,'') AS GoodsNO,"
                 " IFNULL(gl.GoodsName,'') AS GoodsName, IFNULL(gu.Username,'') AS Username,"
                 " ge.Summary AS Summary FROM g_goods_editlog ge LEFT JOIN g_goods_goodslist gl ON"
                 " gl.GoodsID=ge.GoodsID LEFT JOIN g_sys_userlist gu ON gu.Uid=ge.OperatorID"
                 " WHERE ge.OperatorID=2 AND" +
                     DayRange("ge.OperatorTime", -400, 0),
                 {}});
  // 采购单日志 and 到货单日志: the day tree's "this month" node, the lines since the
  // first of the month began, by document and time.
  const struct {
    const char* window;
    const char* table;
    const char* id;
    const char* docs;
    const char* number;
  } purchase[] = {{"PurchaseOrderLogMgrWindow", "g_purchase_log", "OrderID", "g_purchase_order", "OrderNO"},
                  {"PurchaseAOrderLogMgrWindow", "g_purchase_arrivallog", "AOrderID", "g_purchase_arrivalorder",
                   "AOrderNO"}};
  for (const auto& p : purchase)
    out.push_back({p.window,
                   "this month in the day tree",
                   {},
                   L"#tr_account option[value=\"-3\"]",
                   L"#log_list",
                   L"@rec_id,LogTime",
                   std::string("SELECT CONCAT(l.") + p.id + ",'|',l.LogTime), IFNULL(d." + p.number + ",'') AS " +
                       p.number + ", IFNULL(gu.Username,'') AS Username, l.LogDetail AS LogDetail FROM " +
                       p.table + " l LEFT JOIN " + p.docs + " d ON d." + p.id + "=l." + p.id +
                       " LEFT JOIN g_sys_userlist gu ON gu.Uid=l.OperatorID"
                       " WHERE l.LogTime >= CURDATE() - INTERVAL DAYOFMONTH(CURDATE())-1 DAY",
                   {}});
  return out;
}

// 发货包裹分析 as it opens (grouped by logistics company: 包裹数量 and 应收合计) over the
// orders sent in the range of the ticked shops; 订单货品分析 grouped by its default
// field (the picker), the pieces of the lines of the orders sent in the range from a
// warehouse.
std::vector<ReportCase> AnalysisCases() {
  std::vector<ReportCase> out;
  out.push_back({"SendPackageStatWindow",
                 "sent in the last three days, shops 1 and 2",
                 [](Window* x) {
                   SetDate(x, "#send_date_begin", -2);
                   SetCtrlText(x, "#send_time_begin", L"00:00:00");
                   SetDate(x, "#send_date_end", 0);
                   SetCtrlText(x, "#send_time_end", L"23:59:59");
                   Tick(x, "#sel_shop", {1, 2});
                 },
                 L"#btn_query",
                 L"#trade_list",
                 L"LogisticID",
                 "SELECT IFNULL(lg.LogisticName,''), COUNT(1) AS Num, SUM(tl.AllTotal + 0) AS AllTotal"
                 " FROM g_trade_tradelist tl LEFT JOIN g_cfg_logisticlist lg ON lg.LogisticID=tl.LogisticID"
                 " WHERE tl.ShopID IN (1,2) AND" +
                     DayRange("tl.SndTime", -2, 0) + " GROUP BY tl.LogisticID",
                 {}});
  out.push_back({"TradeStatWindow",
                 "sent in the last 31 days, warehouse 1",
                 [](Window* x) {
                   SetDate(x, "#send_date_begin", -30);
                   SetCtrlText(x, "#send_time_begin", L"00:00:00");
                   SetDate(x, "#send_date_end", 0);
                   SetCtrlText(x, "#send_time_end", L"23:59:59");
                   Tick(x, "#sel_warehouse", {1});
                 },
                 L"#btn_query",
                 L"#trade_list",
                 L"PickerName",
                 "SELECT IFNULL(tl.PickerName,''), FLOOR(SUM(gl.SellCount)) AS Num FROM g_trade_tradelist tl"
                 " LEFT JOIN g_trade_goodslist gl ON gl.TradeID=tl.TradeID WHERE tl.WarehouseID=1 AND" +
                     DayRange("tl.SndTime", -30, 0) + " GROUP BY tl.PickerName",
                 {}});
  return out;
}

std::vector<ReportCase> AllCases() {
  std::vector<ReportCase> out;
  for (auto part : {ShipmentCases, SalesStatCases, ProfitCases, SellCollectCases, SellDetailCases, StockCases,
                    PurchaseCases, ReturnsCases, CustomerCases, PerformanceCases, SellerCases, GoodsLackCases,
                    DistributionCases, BoardCases, LiveCases, LogCases,
                    AnalysisCases})
    for (ReportCase& c : part()) out.push_back(std::move(c));
  return out;
}

TEST_F(ReportFiguresOnServer, EveryFigureOfEveryReportIsWhatItIsMeantToBe) {
  for (const ReportCase& c : AllCases()) {
    SCOPED_TRACE(std::string(c.window) + " [" + c.filters + "]");
    Check(c);
  }
}

// The reports by send time count what carries one: an order still before shipment has
// none unless marked sent (cancelled orders keep the time they were cancelled after).
TEST_F(ReportFiguresOnServer, NoDemoOrderBeforeShipmentCarriesASendTime) {
  EXPECT_EQ(Column("SELECT TradeID FROM g_trade_tradelist WHERE SndTime IS NOT NULL AND bSnd=0"
                   " AND TradeStatus NOT IN (0, 8, 9, 10, 11) ORDER BY TradeID"),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace qvtest
