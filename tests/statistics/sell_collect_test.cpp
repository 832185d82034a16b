// The sales summary and the reading of a page's query text on the server: values arrive
// whole by their length prefixes, the summary's rows and totals equal the sums of the
// order lines, and a SKU's detail dialog lists exactly the lines its row summed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/base/query_params.h"
#include "db/sql/sql_filter.h"
#include "goods/picker_fixture.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/sys_config.h"
#include "statistics/sell_collect/sell_collect_window.h"
#include "statistics/sta_test_helpers.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

class SellCollectOnServer : public PickerOnServer {
 protected:
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  // The cell texts of a column, by the row's record id.
  static std::map<int, std::wstring> Cells(const element& list, const wchar_t* field) {
    std::map<int, std::wstring> out;
    for (const element& tr : list.select_all(L"tr[rec_id]"))
      if (const element td = tr.find_first((std::wstring(L"td[field=") + field + L"]").c_str()))
        out[tr.get_attribute_int(L"rec_id", 0)] = td.text();
    return out;
  }
  // Today's shipped lines: what the summary's first search covers.
  const std::string kToday =
      " FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID=tg.TradeID WHERE "
      "t.SndTime BETWEEN CONCAT(CURDATE(),' 00:00:00') AND CONCAT(CURDATE(),' 23:59:59')";
};

TEST_F(SellCollectOnServer, TheQueryTextIsReadByItsLengthPrefixes) {
  const std::wstring tricky = L"\U00020BB7野家;07-shopid:0001-9";  // outside the BMP, holding an item
  const std::wstring text = QueryParamItem(L"goodsname", tricky) + L";" + QueryParamItem(L"shopid", L"1,2") +
                            L";" + QueryParamItem(L"tradetype", L"2");
  struct Case {
    const char* name;
    std::string value;  // "NULL": absent
  } cases[] = {
      {"goodsname", qv::WideToUtf8(tricky)},
      {"shopid", "1,2"},
      {"tradetype", "2"},
      {"warehouseid", "NULL"},
  };
  for (const Case& c : cases) {
    std::string got;
    ForEachRow("SELECT IFNULL(FN_STA_QUERY_PARAM(:t, :n), 'NULL')", s_,
               [&](const soci::row& r) {
                 got = r.get<std::string>(0);
                 return false;
               },
               {db::SqlValue(qv::WideToUtf8(text)), db::SqlValue(std::string(c.name))});
    EXPECT_EQ(got, c.value) << c.name;
  }
  // Id choices keep only integers: anything else becomes 0, which matches no row.
  EXPECT_EQ(One("SELECT FN_STA_ID_LIST('1 OR 1=1')"), "0");
  EXPECT_EQ(One("SELECT FN_STA_QUERY_INT('09-tradetype:0008-1 OR 1=1', 'tradetype', -1)"), "-1");
  EXPECT_EQ(One("SELECT FN_STA_ID_LIST('3,x,4')"), "3,0,4");
  EXPECT_EQ(One("SELECT IFNULL(FN_STA_ID_LIST(''), 'NULL')"), "NULL");
}

TEST_F(SellCollectOnServer, TodaysShipmentsSumPerSkuAndTheDetailListsExactlyTheSummedLines) {
  std::map<int, std::wstring> counts, money;
  std::wstring allCount, allMoney, allCost;
  std::optional<db::SqlFilter> scope;
  Run("sell_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#trade_sell_list");
    EXPECT_TRUE(Cells(list, L"TotalCount").empty());  // nothing before the first search
    SetCtrlInt(w, "#sel_page_size", 1000);
    Click(w, L"#btn_filter");
    counts = Cells(list, L"TotalCount");
    money = Cells(list, L"TotalMoney");
    allCount = GetCtrlText(w, "#all_count");
    allMoney = GetCtrlText(w, "#all_amont");
    allCost = GetCtrlText(w, "#all_cost");
    scope = static_cast<CSellCollectWindow*>(w)->DrillFilter();
  });
  ASSERT_FALSE(counts.empty());
  // Every SKU shipped today, each with its own sums.
  EXPECT_EQ(counts.size(), std::stoul(One("SELECT COUNT(DISTINCT tg.SpecID)" + kToday)));
  for (const int spec : {1, 2, 5}) {
    SCOPED_TRACE(spec);
    const std::string where = kToday + " AND tg.SpecID=" + std::to_string(spec);
    EXPECT_EQ(qv::WideToUtf8(counts[spec]), One("SELECT CAST(FLOOR(SUM(tg.SellCount)) AS CHAR)" + where));
    EXPECT_EQ(decimal(money[spec]),
              decimal(One("SELECT SUM(tg.SellPrice*tg.SellCount-tg.DiscountMoney)" + where)));
  }
  EXPECT_EQ(qv::WideToUtf8(allCount), One("SELECT CAST(FLOOR(SUM(tg.SellCount)) AS CHAR)" + kToday));
  EXPECT_EQ(decimal(allMoney),
            decimal(One("SELECT SUM(tg.SellPrice*tg.SellCount-tg.DiscountMoney)" + kToday)));
  EXPECT_EQ(decimal(allCost), decimal(One("SELECT SUM(tg.GoodsCost*tg.SellCount)" + kToday)));

  // SKU 1's dialog under the same scope: its lines, no other.
  ASSERT_TRUE(scope);
  json::value map = json::value::make_map();
  map.set_item("SpecID", json::value(1));
  map.set_item("GoodsName", json::value(L"纯棉T恤"));
  map.set_item("SpecName", json::value(L"小码"));
  map.set_item("sql", scope->ToValue());
  std::vector<int> orders;
  Run("collect_detail", &map,
      [&](htmlayout::CCoolWindow* w) { orders = Ids(Find(w, L"#goods_sell_detail_list")); });
  EXPECT_EQ(orders, IntColumn("SELECT t.TradeID" + kToday + " AND tg.SpecID=1 ORDER BY t.TradeID"));
  EXPECT_NE(std::find(orders.begin(), orders.end(), 35101), orders.end());

  // A value that did not come from this program's filter lists nothing.
  json::value forged = json::value::make_map();
  forged.set_item("SpecID", json::value(1));
  forged.set_item("sql", json::value(L" AND 1=1"));
  Run("collect_detail", &forged,
      [&](htmlayout::CCoolWindow* w) { EXPECT_TRUE(Ids(Find(w, L"#goods_sell_detail_list")).empty()); });
}

TEST_F(SellCollectOnServer, TheDrillScopeNarrowsAsTheSummaryDoes) {
  // Gifts only, among orders of the last 60 days: the one gift line of the demo orders.
  std::vector<int> specs;
  std::optional<db::SqlFilter> scope;
  Run("sell_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
    FindCtrl(w, "#bussiness_date_begin").set_value(json::value(GetDateText(-60)));
    SetCtrlInt(w, "#containgift", 3);
    TickOptions(Find(w, L"#tradefrom_name"), {2});  // 手工新建
    Click(w, L"#btn_filter");
    for (const auto& [id, text] : Cells(Find(w, L"#trade_sell_list"), L"TotalCount")) specs.push_back(id);
    scope = static_cast<CSellCollectWindow*>(w)->ReadDrillFilter();
  });
  const std::string where =
      " FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID=tg.TradeID WHERE tg.bGift=1 AND "
      "t.TradeFrom=2 AND t.SndTime>=CURDATE() - INTERVAL 60 DAY";
  EXPECT_EQ(specs, IntColumn("SELECT DISTINCT tg.SpecID" + where + " ORDER BY tg.SpecID"));
  EXPECT_NE(std::find(specs.begin(), specs.end(), 3), specs.end());  // the demo's gift line 35104
  ASSERT_TRUE(scope);
  // No typed value or date stands in the code of the scope.
  EXPECT_EQ(scope->text().find(qv::WideToUtf8(GetDateText(-60))), std::string::npos) << scope->text();
  EXPECT_NE(scope->text().find("tg.bGift=1"), std::string::npos);
}

// Without the summary's money, profit and cost rights the server leaves them out of the
// rows and the totals; counts stay.
TEST_F(SellCollectOnServer, WithoutTheRightsTheServerLeavesMoneyProfitAndCostOut) {
  soci::session clerk;
  soci::dti::OpenSession(clerk, peer_->Parameters("account=demo pass='demo-clerk'", "zhangmin"));
  clerk.uppercase_column_names(true);
  SetThreadDbSession(&clerk);
  CurrentUserRecord zhangmin;
  zhangmin.UID = 2;
  zhangmin.UserName = L"zhangmin";
  zhangmin.GroupIds = L"1";
  BasicTools::ResetLoginState();
  BasicTools::SetCurrentUser(zhangmin);
  std::map<int, std::wstring> money, counts;
  std::wstring allMoney, allCost, allProfit, allCount;
  Run("sell_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_filter");
    const element list = Find(w, L"#trade_sell_list");
    money = Cells(list, L"TotalMoney");
    counts = Cells(list, L"TotalCount");
    allMoney = GetCtrlText(w, "#all_amont");
    allCost = GetCtrlText(w, "#all_cost");
    allProfit = GetCtrlText(w, "#all_profit");
    allCount = GetCtrlText(w, "#all_count");
  });
  SetThreadDbSession(&s_);
  clerk.close();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  admin.GroupIds = L"0";
  BasicTools::ResetLoginState();
  BasicTools::SetCurrentUser(admin);
  ASSERT_FALSE(counts.empty());
  for (const auto& [spec, text] : money) EXPECT_EQ(text, L"") << spec;
  EXPECT_EQ(allMoney, L"");
  EXPECT_EQ(allCost, L"");
  EXPECT_EQ(allProfit, L"");
  EXPECT_NE(allCount, L"");
}

// A goods name typed with a character outside the BMP, a ";" and another item's text
// reaches the server whole, and the items after it still read: the goods so named is found.
TEST_F(SellCollectOnServer, ATypedGoodsNameArrivesWhole) {
  const auto clean = [&] {
    ExecuteWithValues(s_, "DELETE FROM g_trade_goodslist WHERE RecID=35190");
    ExecuteWithValues(s_, "DELETE FROM g_trade_tradelist WHERE TradeID=35190");
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodsspec WHERE SpecID=35190");
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodslist WHERE GoodsID=35190");
  };
  clean();
  const std::string name = qv::WideToUtf8(L"\U00020BB7野家;06-shopid:0001-9");
  ExecuteWithValues(
      s_, "INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName) VALUES (35190, 'QV35190', ?)",
      {db::SqlValue(name)});
  ExecuteWithValues(s_,
                    "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode) VALUES "
                    "(35190, 35190, 'X', '便当', '6935190000001')");
  ExecuteWithValues(
      s_,
      "INSERT INTO g_trade_tradelist (TradeID, TradeNO, ShopID, WarehouseID, TradeStatus, TradeType, "
      "TradeFrom, bSnd, TradeTime, SndTime) VALUES (35190, 'SD35190', 1, 1, 11, 1, 1, 1, NOW(), NOW())");
  ExecuteWithValues(s_,
                    "INSERT INTO g_trade_goodslist (RecID, TradeID, GoodsID, SpecID, SellCount, SellPrice, "
                    "DiscountMoney, GoodsCost) VALUES (35190, 35190, 35190, 35190, 1, 10, 0, 5)");
  std::vector<int> rows;
  Run("sell_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::SetEditValue(FindCtrl(w, "#edt_goodsname"), qv::Utf8ToWide(name));
    qvview::Pump();
    Click(w, L"#btn_filter");
    rows = Ids(Find(w, L"#trade_sell_list"));
  });
  clean();
  EXPECT_EQ(rows, (std::vector<int>{35190}));
}

// By order time, today's cancelled order counts unless 取消订单 is 不包含.
TEST_F(SellCollectOnServer, CancelledOrdersCountOnlyWhenIncluded) {
  const std::string today =
      " FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID=tg.TradeID WHERE tg.SpecID=4 AND "
      "t.TradeTime BETWEEN CONCAT(CURDATE(),' 00:00:00') AND CONCAT(CURDATE(),' 23:59:59')";
  for (const int cancelled : {1, 2}) {
    SCOPED_TRACE(cancelled);
    std::map<int, std::wstring> counts;
    Run("sell_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
      SetCtrlInt(w, "#peroidtime", 1);
      SetCtrlInt(w, "#containcancel", cancelled);
      SetCtrlInt(w, "#sel_page_size", 1000);
      Click(w, L"#btn_filter");
      counts = Cells(Find(w, L"#trade_sell_list"), L"TotalCount");
    });
    EXPECT_EQ(qv::WideToUtf8(counts[4]), One("SELECT CAST(FLOOR(SUM(tg.SellCount)) AS CHAR)" + today +
                                             (cancelled == 2 ? " AND t.TradeStatus<>0" : "")));
  }
  EXPECT_NE(One("SELECT COUNT(*)" + today + " AND t.TradeStatus=0"), "0");  // the demo's order 35111
}

// Lines whose goods were never matched to a SKU (id 0) count in the totals line, so they
// have a row of their own: the rows add up to the totals and the row opens those lines.
TEST_F(SellCollectOnServer, TheRowsAddUpToTheTotalsLineWithUnmatchedLinesInARowOfTheirOwn) {
  const std::string range =
      " FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID=tg.TradeID WHERE "
      "t.TradeTime BETWEEN CONCAT(CURDATE() - INTERVAL 3 DAY,' 00:00:00') AND CONCAT(CURDATE(),' 23:59:59')";
  std::map<int, std::wstring> counts;
  std::wstring allCount;
  std::optional<db::SqlFilter> scope;
  Run("sell_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlInt(w, "#peroidtime", 1);
    FindCtrl(w, "#bussiness_date_begin").set_value(json::value(GetDateText(-3)));
    SetCtrlInt(w, "#sel_page_size", 1000);
    Click(w, L"#btn_filter");
    counts = Cells(Find(w, L"#trade_sell_list"), L"TotalCount");
    allCount = GetCtrlText(w, "#all_count");
    scope = static_cast<CSellCollectWindow*>(w)->DrillFilter();
  });
  ASSERT_NE(One("SELECT COUNT(*)" + range + " AND tg.SpecID=0"), "0");  // the demo has such lines
  long rows = 0;
  for (const auto& [spec, count] : counts) rows += std::stol(qv::WideToUtf8(count));
  EXPECT_EQ(std::to_string(rows), qv::WideToUtf8(allCount));
  EXPECT_EQ(qv::WideToUtf8(allCount), One("SELECT CAST(FLOOR(SUM(tg.SellCount)) AS CHAR)" + range));
  ASSERT_TRUE(counts.count(0));
  EXPECT_EQ(qv::WideToUtf8(counts[0]),
            One("SELECT CAST(FLOOR(SUM(tg.SellCount)) AS CHAR)" + range + " AND tg.SpecID=0"));

  ASSERT_TRUE(scope);
  json::value map = json::value::make_map();
  map.set_item("SpecID", json::value(0));
  map.set_item("sql", scope->ToValue());
  std::vector<int> orders;
  Run("collect_detail", &map,
      [&](htmlayout::CCoolWindow* w) { orders = Ids(Find(w, L"#goods_sell_detail_list")); });
  EXPECT_EQ(orders, IntColumn("SELECT t.TradeID" + range + " AND tg.SpecID=0 ORDER BY t.TradeID"));
}

// A begin that is no date or a time past 23:59:59 refuses the search: nothing is bound.
TEST_F(SellCollectOnServer, AnImpossibleDateOrTimeListsNothing) {
  struct Case {
    const char* date;
    const wchar_t* time;
  } cases[] = {{"2026-02-30", L"00:00:00"}, {"2026-13-01", L"00:00:00"}, {nullptr, L"24:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date ? c.date : "time");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择正确的起止时间！");
    std::size_t rows = 1;
    Run("sell_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
      if (c.date) FindCtrl(w, "#bussiness_date_begin").set_value(json::value(qv::Utf8ToWide(c.date)));
      SetCtrlText(w, "#bussiness_time_begin", c.time);
      Click(w, L"#btn_filter");
      rows = Ids(Find(w, L"#trade_sell_list")).size();
    });
    EXPECT_EQ(rows, 0u);
  }
}

// A line without cost adds no profit unless the setting counts it, in the rows, the
// totals and the detail dialog alike; with sellcollect_flashback_adjust the summary
// searches as it opens.
TEST_F(SellCollectOnServer, ZeroCostLinesAddProfitOnlyWhenTheSettingCountsThem) {
  const std::string spec5 = kToday + " AND tg.SpecID=5";
  for (const bool counted : {false, true}) {
    SCOPED_TRACE(counted);
    ExecuteWithValues(s_,
                      "DELETE FROM g_cfg_sys WHERE CfgKey IN ('trade_stockout_bzerogoodscost_calcprofit', "
                      "'sellcollect_flashback_adjust')");
    ExecuteWithValues(s_, std::string("INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES "
                                      "('sellcollect_flashback_adjust', '1'), "
                                      "('trade_stockout_bzerogoodscost_calcprofit', '") +
                              (counted ? "1" : "0") + "')");
    BasicTools::ForgetSysConfig();
    std::map<int, std::wstring> profit;
    std::wstring allProfit;
    std::optional<db::SqlFilter> scope;
    Run("sell_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
      profit = Cells(Find(w, L"#trade_sell_list"), L"TotalProfit");
      allProfit = GetCtrlText(w, "#all_profit");
      scope = static_cast<CSellCollectWindow*>(w)->DrillFilter();
    });
    const std::string lineProfit =
        counted ? "tg.SellPrice*tg.SellCount-tg.DiscountMoney-tg.GoodsCost*tg.SellCount"
                : "IF(tg.GoodsCost=0, 0, tg.SellPrice*tg.SellCount-tg.DiscountMoney-"
                  "tg.GoodsCost*tg.SellCount)";
    ASSERT_TRUE(profit.count(5));
    EXPECT_EQ(decimal(profit[5]), decimal(One("SELECT SUM(" + lineProfit + ")" + spec5)));
    EXPECT_EQ(decimal(allProfit), decimal(One("SELECT SUM(" + lineProfit + ")" + kToday)));
    ASSERT_TRUE(scope);
    json::value map = json::value::make_map();
    map.set_item("SpecID", json::value(5));
    map.set_item("sql", scope->ToValue());
    std::map<int, std::wstring> lines;
    Run("collect_detail", &map, [&](htmlayout::CCoolWindow* w) {
      lines = Cells(Find(w, L"#goods_sell_detail_list"), L"TotalProfit");
    });
    // Order 35101's line of SKU 5 has no cost.
    ASSERT_TRUE(lines.count(35101));
    EXPECT_EQ(decimal(lines[35101]), counted ? decimal("40") : decimal("0"));
  }
  ExecuteWithValues(s_,
                    "DELETE FROM g_cfg_sys WHERE CfgKey IN ('trade_stockout_bzerogoodscost_calcprofit', "
                    "'sellcollect_flashback_adjust')");
  BasicTools::ForgetSysConfig();
}

}  // namespace
}  // namespace qvtest
