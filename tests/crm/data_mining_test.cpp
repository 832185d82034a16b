// The data mining window over the dti test peer: the list follows the form, a refused
// form keeps the listed customers, and the batch label and the new task reach exactly
// the listed customers, the task and its members in one transaction.
#include <string>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"
#include "services/crm_utils/customer_condition.h"
#include "services/crm_utils/send_params.h"
#include "services/goods_utils/picker_params.h"
#include "tests/crm/mining_tables.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Gives each test the customers, trades, goods and class tables that the window reads, plus two
// helpers that work on the open window.
class DataMiningTest : public SettingsTest {
 protected:
  void SetUp() override {
    // The base goes first, since the statements below already use its db_.
    SettingsTest::SetUp();
    db_.Exec(kMiningCustomerTable);
    // The trades decide most expected lists. Shop 1 has trade 11 of customer 1 and trades 13 and
    // 14 of customer 3; shop 2 has trade 12 of customer 2 and trade 15 of customer 5. Customer 4
    // has no trade, so it can show only while no trade condition is set. The goods tables stay
    // empty here, and tests that need goods fill them before they open the window.
    db_.Exec(R"(
      drop table if exists g_trade_tradelist;
      drop table if exists g_trade_goodslist;
      drop table if exists g_goods_goodsspec;
      drop table if exists g_goods_goodslist;
            create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, CustomerID INT, ShopID INT, RegOperatorID INT,
        Province VARCHAR(255), City VARCHAR(255), TradeTime DATETIME, AllTotal DECIMAL);
      create table g_trade_goodslist(TradeID INT, SpecID INT, GoodsID INT);
      create table g_goods_goodsspec(SpecID INTEGER PRIMARY KEY, GoodsID INT);
      create table g_goods_goodslist(GoodsID INTEGER PRIMARY KEY, ClassID INT, BrandID INT, GoodsName VARCHAR(255));
      drop table if exists g_goods_goodsclass;
      drop table if exists g_goods_goodsbrand;
      create table g_goods_goodsclass(ClassID INTEGER PRIMARY KEY, FatherID INT, ClassName VARCHAR(255), OrderPos INT);
      create table g_goods_goodsbrand(BrandID INTEGER PRIMARY KEY, FatherID INT, Brand VARCHAR(255), OrderPos INT);
      create table g_cfg_customerclass(ClassID INTEGER PRIMARY KEY, ClassName VARCHAR(255), data TEXT,
        statement TEXT, TreeFlag INT DEFAULT 0);
      create table g_customer_marketing(MarketingID INTEGER PRIMARY KEY, CreateTime DATETIME, MarketingName VARCHAR(255),
        Summary VARCHAR(255), CurStatus INT, DeadLine VARCHAR(255), HistoryDate DATETIME);
      create table g_customer_marketingdetail(MarketingID INT, CustomerID INT);
      insert into g_cfg_customerclass values (7, 'VIP', '', '', 1);
      insert into g_cfg_shoplist(ShopID, ShopName) values (1, '旗舰店'), (2, '分销店');
      insert into g_customer_customerlist(CustomerID, NickName, TradeTotal) values
        (1, 'a', 10), (2, 'b', 20), (3, 'c', 30), (4, 'd', 0), (5, 'O''Neil', 50);
      insert into g_trade_tradelist values (11, 1, 1, 2, '浙江省', '杭州市', '2026-12-01', 10),
        (12, 2, 2, 2, '浙江省', '宁波市', '2026-12-02', 20), (13, 3, 1, 1, '江苏省', '南京市', '2026-12-03', 15),
        (14, 3, 1, 1, '江苏省', '南京市', '2026-12-04', 15), (15, 5, 2, 2, 'O''Neil', '', '2026-12-05', 50);
    )");
    LogIn(3);
  }
  // Reads the customer ids from the rows on screen, in their displayed order, so a comparison
  // checks the sorting as well as the choice of customers. Rows without a rec_id are passed over.
  static std::wstring Ids(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& row : FindCtrl(w, "#customer_list").select_all(L"tr[rec_id]")) {
      if (!out.empty()) out += L',';
      out += row.get_attribute(L"rec_id", L"");
    }
    return out;
  }
  static void Press(htmlayout::CCoolWindow* w, const char* id) { in::Click(FindCtrl(w, id)); }
};

// One window goes through the whole sequence, and each step builds on the list left by the one
// before. Both the screen and the tables are checked, because a batch must act on what is listed
// and not on what the form holds at that moment.
TEST_F(DataMiningTest, BatchActionsReachExactlyTheListedCustomers) {
  // Both batch buttons open the same dialog and differ in mode. Mode 1 takes one value, the label
  // id 7 that ends up in ClassID; otherwise six texts are given, one for each self-defined field.
  standIns.Register("CrmCustomerInfoModify", 1, [](const StandInRun&, void* p) {
    auto* r = static_cast<CrmUtils::CustomerInfoModifyRequest*>(p);
    r->values = r->mode == 1 ? std::vector<std::wstring>{L"7"}
                             : std::vector<std::wstring>{L"男", L"无", L"无", L"无", L"无", L"夜"};
  });
  // Answers the new task dialog by filling the caller's JSON value. The name and the summary are
  // found again in the task row below.
  standIns.Register("CrmAddMarketingWindow", 1, [](const StandInRun&, void* p) {
    auto* m = static_cast<json::value*>(p);
    m->set_item("marketing_name", json::value(L"回访"));
    m->set_item("marketing_summary", json::value(L"江苏"));
    m->set_item("marketing_remain_days", json::value(30));
  });
  Run("CrmDataMiningWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(Ids(w), L"1,2,3,4,5");
    // Customer 3 has two trades in shop 1, so a plain join would list it twice.
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#shop_list"), json::value(1)));
    Press(w, "#btn_customer_filter");
    EXPECT_EQ(Ids(w), L"1,3") << "one row per customer";

    // A refused form leaves the list and the customers the batch acts on.
    SetCtrlText(w, "#total_consume_money_edit", L"1.2.3");
    // The expected box is queued before the press, because the press itself brings it up.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"累计消费输入不正确！");
    Press(w, "#btn_customer_filter");
    EXPECT_EQ(Ids(w), L"1,3");
    // The 2 in the question is the number of listed customers, 1 and 3, although the form now
    // holds an amount that was refused. The change is made after the answer IDYES.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定将修改本次筛选出的2个客户标签?");
    Press(w, "#btn_modify_customer_mark_batch");
    EXPECT_EQ(Query("select group_concat(CustomerID) from g_customer_customerlist where ClassID=7"), "1,3");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定将修改本次筛选出的2个客户自定义属性?");
    Press(w, "#btn_modify_customer_selfdefineproperty_batch");
    // Fields 1, 2 and 6 are read back to show that the values keep their positions: the first is
    // 男, the second 无 and the last 夜. Customers outside the list must not appear.
    EXPECT_EQ(
        Query("select group_concat(CustomerID || UserDefineField1 || UserDefineField2 || UserDefineField6) "
              "from g_customer_customerlist where UserDefineField1 <> ''"),
        "1男无夜,3男无夜");

    // The task gets exactly the listed customers.
    SetCtrlText(w, "#total_consume_money_edit", L"");
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#shop_list"), json::value(2)));
    Press(w, "#btn_customer_filter");
    EXPECT_EQ(Ids(w), L"2,5");
    // Two boxes come up during one press, the question and then the result, and they are queued in
    // that order.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定将本次筛选出的2个客户添加到营销任务?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"添加至营销任务成功!");
    Press(w, "#btn_mark_market");
    EXPECT_EQ(Query("select MarketingID || ':' || MarketingName || ':' || Summary || ':' || CurStatus from "
                    "g_customer_marketing"),
              "1:回访:江苏:0");
    // The task got id 1, and its members are customers 2 and 5, the ones listed for shop 2.
    EXPECT_EQ(Query("select group_concat(MarketingID || '-' || CustomerID) from g_customer_marketingdetail"),
              "1-2,1-5");

    // Members that cannot be written leave no task behind.
    FailWhen("INSERT INTO g_customer_marketingdetail");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"添加至营销任务失败!");
    Press(w, "#btn_mark_market");
    EXPECT_EQ(Query("select count(*) from g_customer_marketing"), "1");
    FailWhen("");

    // The form still has shop 2 chosen; this button lists all five customers regardless of it.
    Press(w, "#btn_all_trades1");
    EXPECT_EQ(Ids(w), L"1,2,3,4,5");
  });
}

// A group lists the customers its saved rows select, whatever its stored statement text
// says; the batch then labels exactly those.
TEST_F(DataMiningTest, AGroupListsWhatItsRowsSelectAndTheBatchFollows) {
  json::value row = json::value::make_map();
  row.set_item("source_btn", json::value(L"btn_add_trade_total"));
  row.set_item("condition", json::value(L"1"));
  row.set_item("value", json::value(L"25"));
  std::wstring data = CrmUtils::WriteAdvancedSearchData({row});
  // The data is put into an SQL literal below, so its single quotes have to be doubled.
  ReplaceAll(L"'", L"''", data);
  // Group 21 holds text that is not JSON, for the case of a group that cannot be read.
  db_.Exec("insert into g_cfg_customerclass values (20, '大客户', '" + qv::WideToUtf8(data) +
           "', ' AND 1=1', 0), (21, '坏分组', 'not json', '', 0)");
  standIns.Register("CrmCustomerInfoModify", 1, [](const StandInRun&, void* p) {
    static_cast<CrmUtils::CustomerInfoModifyRequest*>(p)->values = {L"7"};
  });
  Run("CrmDataMiningWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    ASSERT_TRUE(Find(w, L"#wgt_class option[value='20']"));
    // The groups sit in their own panel, which has to be opened and its messages handled before an
    // option is picked.
    in::Click(Find(w, L"#left_panel .strip div[panel='class']"));
    qvview::Pump();
    ASSERT_TRUE(in::PickOption(Find(w, L"#wgt_class option[value='20']")));
    // Customer 5 with a total of 50 stands before customer 3 with 30; customers 1, 2 and 4 with
    // 10, 20 and 0 are left out.
    EXPECT_EQ(Ids(w), L"5,3");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"获得分组信息失败,请重新打开该界面!");
    ASSERT_TRUE(in::PickOption(Find(w, L"#wgt_class option[value='21']")));
    EXPECT_EQ(Ids(w), L"5,3") << "a group that cannot be read keeps the list";
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定将修改本次筛选出的2个客户标签?");
    Press(w, "#btn_modify_customer_mark_batch");
    // The ids come from the table here, so their order differs from that of the list.
    EXPECT_EQ(Query("select group_concat(CustomerID) from g_customer_customerlist where ClassID=7"), "3,5");
  });
}

// The goods buttons: a picked goods shows its name and filters by it; the second press
// clears it, and the filter no longer names the goods.
TEST_F(DataMiningTest, APickedGoodsFiltersUntilItIsCleared) {
  // Goods 3 was sold only in trade 13 of customer 3; goods 1 was sold in trade 11 of customer 1
  // and trade 15 of customer 5.
  db_.Exec(R"(
    insert into g_goods_goodslist values (1, 0, 0, '红茶'), (3, 0, 0, '绿茶');
    insert into g_goods_goodsspec values (10, 1), (30, 3);
    insert into g_trade_goodslist values (11, 10, 1), (13, 30, 3), (15, 10, 1);
  )");
  standIns.Register("GoodsSelectWindow", 1, [](const StandInRun&, void* p) {
    auto* params = static_cast<GoodsPickParams*>(p);
    const_cast<std::vector<int>*>(static_cast<const std::vector<int>*>(params->at("data")))->push_back(3);
  });
  Run("CrmDataMiningWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    Press(w, "#buy_number_goods_btn");
    EXPECT_EQ(GetCtrlText(w, "#buy_number_goods_edit", L""), L"绿茶");
    EXPECT_EQ(Find(w, L"#buy_number_goods_btn").text(), L"清除商品");
    Press(w, "#btn_customer_filter");
    EXPECT_EQ(Ids(w), L"3");
    Press(w, "#buy_number_goods_btn");
    EXPECT_EQ(GetCtrlText(w, "#buy_number_goods_edit", L""), L"");
    Press(w, "#btn_customer_filter");
    EXPECT_EQ(Ids(w), L"1,2,3,4,5");
  });
}

// The class choices are the classes by name, a sub-class under its father, and a chosen
// class takes its sub-classes along. Reset empties the form but binds nothing; the next
// filter lists every customer again.
TEST_F(DataMiningTest, ClassesCarryTheirSubClassesAndResetEmptiesTheForm) {
  // Class 7 is under class 5, and class 6 has no goods. Goods 1 of class 5 was bought by customers
  // 1 and 5, goods 3 of class 7 by customer 3, so class 5 with its sub-class gives 1, 3 and 5.
  db_.Exec(R"(
    insert into g_goods_goodslist values (1, 5, 0, '红茶'), (3, 7, 0, '茶杯');
    insert into g_goods_goodsspec values (10, 1), (30, 3);
    insert into g_trade_goodslist values (11, 10, 1), (13, 30, 3), (15, 10, 1);
    insert into g_goods_goodsclass values (7, 5, '茶杯类', 0), (5, 0, '茶叶', 0), (6, 0, '茶具', 0);
  )");
  standIns.Register("GoodsSelectWindow", 1, [](const StandInRun&, void* p) {
    auto* params = static_cast<GoodsPickParams*>(p);
    const_cast<std::vector<int>*>(static_cast<const std::vector<int>*>(params->at("data")))->push_back(1);
  });
  Run("CrmDataMiningWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    const element classes = FindCtrl(w, "#buy_select_class");
    const element tea = classes.find_first(L"option[value='5']");
    ASSERT_TRUE(tea);
    // The option of the sub-class is nested in this one, so only the first two characters are
    // compared.
    EXPECT_EQ(tea.text().substr(0, 2), L"茶叶") << "the name, not the father's id";
    const element cups = classes.find_first(L"option[value='7']");
    ASSERT_TRUE(cups);
    EXPECT_EQ(cups.parent(), tea) << "a sub-class sits under its father";
    ASSERT_TRUE(in::ChooseOption(classes, json::value(5)));
    Press(w, "#btn_customer_filter");
    EXPECT_EQ(Ids(w), L"1,3,5") << "goods of the class and of its sub-class";

    // Class 5 is still chosen. Of the trades with goods 1, trade 11 is in shop 1 and trade 15 in
    // shop 2, so only customer 1 is left.
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#shop_list"), json::value(1)));
    SetCtrlText(w, "#total_consume_money_edit", L"5");
    Press(w, "#buy_number_goods_btn");
    Press(w, "#btn_customer_filter");
    const std::wstring filtered = Ids(w);
    EXPECT_EQ(filtered, L"1");
    SetCtrlText(w, "#date_month_begin", L"3");
    Press(w, "#btn_reset1");
    // The list must stay as it was although the form is now empty; a reset alone runs no query.
    EXPECT_EQ(Ids(w), filtered) << "reset binds nothing";
    EXPECT_EQ(GetCtrlText(w, "#shop_list > caption"), L"全部");
    EXPECT_EQ(GetCtrlText(w, "#buy_select_class > caption"), L"全部");
    EXPECT_EQ(GetCtrlText(w, "#total_consume_money_edit"), L"");
    EXPECT_EQ(GetCtrlText(w, "#buy_number_goods_edit"), L"");
    EXPECT_EQ(Find(w, L"#buy_number_goods_btn").text(), L"...");
    EXPECT_EQ(GetCtrlText(w, "#date_month_begin"), L"3") << "the birthday inputs keep their values";
    // The reset kept month 3, which would otherwise still count as a birthday limit in the next
    // filter.
    SetCtrlText(w, "#date_month_begin", L"1");
    Press(w, "#btn_customer_filter");
    EXPECT_EQ(Ids(w), L"1,2,3,4,5");
  });
}

}  // namespace
}  // namespace qvtest
