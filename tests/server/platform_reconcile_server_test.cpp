// The platform reconciliation windows on the private MariaDB with the demo data: today's
// account lines with their totals and net colour, the bounds of a range, the searches,
// the category summary and its drill-down, the orders' filter and both markings, the
// goods lines the server selects from a JSON object of conditions (per session), and
// the settlement sheet's import in batches with its summary and failure list.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "money/money_agent_excel_chk/jd_settlement_import.h"
#include "money/money_goods_detail/money_goods_detail_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/list_import/import_excel.h"
#include "support/class_tree_checks.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "support/when_window_opens.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Fixture for windows that are run to their end on the demo data. Tests copy what they need out of
// a window inside the Run callback and mostly compare it afterwards. ChooseSheet answers an
// import's questions, TakeErrorRows collects its failures and Sent shows which statements reached
// the server.
class PlatformReconcileOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    ServeWorkerSessions();
  }
  void TearDown() override {
    // The import choices are kept outside the fixture, so a file chosen in one test would still be
    // chosen in the next one if they were not cleared here.
    ListImport::SetImportChoices({});
    PickerOnServer::TearDown();
  }
  // With no row in the result, at(0) throws, which gtest reports as a failure of the test instead
  // of reading past the end of the vector.
  std::string One(const std::string& sql) { return Column(sql).at(0); }
  // Ids stay text because some orders have ids such as "Q1". They are sorted, so comparisons say
  // which rows are listed but nothing about their order on the screen. Digits sort before letters,
  // so "32652" comes before "Q1".
  static std::vector<std::wstring> RowIds(htmlayout::CCoolWindow* w, const wchar_t* list = L"#tb_list") {
    std::vector<std::wstring> out;
    for (const element& r : Find(w, list).select_all(L"tr[rec_id]"))
      out.push_back(r.get_attribute(L"rec_id", L""));
    std::sort(out.begin(), out.end());
    return out;
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    in::Click(Find(w, sel));
    qvview::Pump();
  }
  static void Set(htmlayout::CCoolWindow* w, const wchar_t* sel, const json::value& v) {
    Find(w, sel).set_value(v);
  }
  // The file the next import chooses, its columns preset by their headings.
  void ChooseSheet(const std::wstring& path) {
    ListImport::ImportChoices c;
    // The path is captured by copy because the function is called later, when ChooseSheet has
    // returned. It fills in the path and sheet 0, then returns true for a file having been chosen.
    c.selectFile = [path](win::HWND, const std::wstring&, std::wstring* p, int* sheet) {
      return *p = path, *sheet = 0, true;
    };
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings,
                      std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      // The mapping counts as accepted only when PresetMapping reports no missing column, so a
      // sheet with an unknown heading can't go on with part of its columns.
      return missing.empty();
    };
    ListImport::SetImportChoices(c);
  }
  // The rows of the open error list (cells joined by "***"), closing the windows.
  static std::vector<std::wstring> TakeErrorRows() {
    // Every open window is destroyed on the way, not only the failure list, so a dialog that calls
    // this from its own callback must not be used afterwards. Rows are copied before their window
    // goes. The heading row is included, so callers that compare the whole result must remove it
    // first.
    std::vector<std::wstring> rows;
    win::PumpUntilIdle();
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      if (win::GetWindowTextW(w->hwnd()) == L"Excel导入对账失败列表")
        for (const auto& tr : Find(w, L"#list").select_all(L"tr")) {
          std::wstring line;
          // The separator goes in front of every cell but the first: the cells "JD32657" and
          // "金额格式不正确" become "JD32657***金额格式不正确".
          for (unsigned c = 0; c < tr.children_count(); ++c) line += (c ? L"***" : L"") + tr.child(c).text();
          rows.push_back(line);
        }
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    return rows;
  }
  // Statements this test's session sent that begin with `head`.
  std::vector<std::string> Sent(const std::string& head) {
    // Goes through all connections of the peer, so statements sent from a worker's session are
    // found too. The match is on the exact beginning of the text, including case and spacing.
    std::vector<std::string> out;
    for (const DtiPeerConnection& c : peer_->Connections())
      for (const DtiRequest& q : c.decoded)
        if (q.sql.rfind(head, 0) == 0) out.push_back(q.sql);
    return out;
  }
};

TEST_F(PlatformReconcileOnServer, TodaysAccountLinesWithTotalsBoundsAndSearches) {
  std::vector<std::wstring> opened, afterRange, payPrefix, memo;
  std::wstring totalIn, totalOut, net, netColour, subTypes;
  // The incomplete range further down raises this box. It is expected once, so the complete range
  // before it must pass without one.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"日志时间填写不完整!");
  Run("MoneyAlipaysWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    opened = RowIds(w);
    totalIn = GetCtrlText(w, "#sp_totalin");
    totalOut = GetCtrlText(w, "#sp_totalout");
    net = GetCtrlText(w, "#sp_totalinout");
    netColour = Find(w, L"#sp_totalinout").get_style_attribute(L"color");
    // A range whose ends are exactly two lines' times holds both.
    Set(w, L"#time_reg_begin", json::value(L"09:30:00"));
    // The ends are the times of 32651 and 32653 or lie around them: of the five lines shown at
    // opening, these two and 32652 remain. An exclusive comparison would lose a line at its edge.
    Set(w, L"#time_reg_end", json::value(L"11:00:00"));
    Click(w, L"#btn_filter");
    afterRange = RowIds(w);
    const std::wstring rangeIn = GetCtrlText(w, "#sp_totalin");
    // One date alone is refused and the list stays.
    Set(w, L"#date_reg_begin", json::value());
    Click(w, L"#btn_filter");
    EXPECT_EQ(RowIds(w), afterRange);
    in::ChooseOption(Find(w, L"#sel_search_type"), json::value(1));
    in::SetEditValue(Find(w, L"#search_text"), L"2015");
    Click(w, L"#btn_search");
    payPrefix = RowIds(w);
    in::ChooseOption(Find(w, L"#sel_search_type"), json::value(3));
    in::SetEditValue(Find(w, L"#search_text"), L"退 款");
    Click(w, L"#btn_search");
    memo = RowIds(w);
    // The search leaves the totals of the last filter.
    EXPECT_EQ(GetCtrlText(w, "#sp_totalin"), rangeIn);
    in::ChooseOption(Find(w, L"#sel_alipay_type"), json::value(4));
    // Choosing the category refills the sub-category list, so pending messages are handled before
    // its options are read.
    qvview::Pump();
    for (const element& o : Find(w, L"#sel_alipay_subtype").select_all(L"option[value]"))
      subTypes += o.text() + L";";
  });
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"32650", L"32651", L"32652", L"32653", L"32654"}));
  EXPECT_EQ(Trim(totalIn), L"780.0000");
  EXPECT_EQ(Trim(totalOut), L"55.0000");
  // The net is income less outgoings, 780 - 55 = 725, and being above zero it is shown in green.
  EXPECT_EQ(Trim(net), L"725.0000");
  EXPECT_EQ(netColour, L"green");
  EXPECT_EQ(afterRange, (std::vector<std::wstring>{L"32651", L"32652", L"32653"}));
  EXPECT_EQ(payPrefix, (std::vector<std::wstring>{L"32650", L"32651"}));
  EXPECT_EQ(memo, (std::vector<std::wstring>{L"32651"}));
  // Only category 4's own sub-categories.
  EXPECT_NE(subTypes.find(L"交易付款;退款;"), std::wstring::npos) << subTypes;
  EXPECT_EQ(subTypes.find(L"服务费"), std::wstring::npos);
}

TEST_F(PlatformReconcileOnServer, TheSummaryGroupsByShopAndDrillsDownByTheGroupOverTheKeptRange) {
  json::value drill;
  auto standIns = std::make_unique<StandInWindows>();
  standIns->Register("MoneyCommonDetailWindow", 1,
                     [&](const StandInRun&, void* p) { drill = *static_cast<json::value*>(p); });
  std::vector<std::wstring> groups;
  std::wstring sumIn;
  Run("MoneyAlipayTypeCollectWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // This month's lines of category 4 only.
    Set(w, L"#date_reg_begin", json::value(GetMonthStartText()));
    in::ChooseOption(Find(w, L"#sel_alipay_type"), json::value(4));
    Click(w, L"#btn_filter");
    for (const element& r : Find(w, L"#tb_list").select_all(L"tr[data-Type]"))
      groups.push_back(std::wstring(r.get_attribute(L"data-Type", L"")) + L"/" +
                       r.get_attribute(L"data-SubType", L"") + L"/" + r.get_attribute(L"data-ShopID", L""));
    const element sum = Find(w, L"#tb_list").find_first(L"tr.fixed");
    ASSERT_TRUE(sum);
    sumIn = Trim(GetElemText(sum, "td:nth-child(4)", L""));
    // The row of sub-category 1 in shop 2, listed above as "4/1/2". Shop 1 has the same
    // sub-category, so a drill-down that ignored the shop would list more lines.
    const element shop2 = Find(w, L"#tb_list").find_first(L"tr[data-SubType='1'][data-ShopID='2']");
    ASSERT_TRUE(shop2);
    in::DoubleClick(shop2.child(0));
    qvview::Pump();
  });
  standIns.reset();
  EXPECT_EQ(groups, (std::vector<std::wstring>{L"4/1/1", L"4/1/2", L"4/2/1"}));
  EXPECT_EQ(sumIn.substr(0, 6), L"400.00");
  ASSERT_FALSE(drill.is_undefined());
  EXPECT_EQ(drill.get_item("title").to_string(), L"平台收支明细");
  std::vector<std::wstring> lines;
  Run("MoneyCommonDetailWindow", &drill, [&](htmlayout::CCoolWindow* w) { lines = RowIds(w); });
  // Shop 2's payment lines of the month: today's and the first's.
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"32652", L"32655"}));
}

TEST_F(PlatformReconcileOnServer, OrdersFilterAndBothMarkingsBindTheirOrders) {
  ExecuteWithValues(s_, "DELETE FROM g_api_tradelist WHERE BillID IN ('Q1', 'Q2', 'Q3')");
  // Removing the extension row of 32653 while 32652 keeps its own, with the mark reset, makes the
  // marking by ticks cover both cases: a row to be created and a row to be updated.
  ExecuteWithValues(s_, "DELETE FROM g_api_tradeextend WHERE BillID IN ('Q1', 'Q2', 'Q3', '32653')");
  ExecuteWithValues(s_, "UPDATE g_api_tradeextend SET bMarked=0 WHERE BillID='32652'");
  ExecuteWithValues(
      s_,
      "INSERT INTO g_api_tradelist (BillID, ShopID, TradeNO, TradeTime, TotalMoney) VALUES "
      "('Q1', 3, 'JD''Q1', '2015-03-31 23:59:59', 1), ('Q2', 3, 'JDQ2', '2015-04-01 00:00:00', 2), "
      "('Q3', 3, 'JDQ3', '2015-04-02 00:00:00', 3)");
  // Q3 gets no extension row on purpose. It must still be listed as unconfirmed and be marked
  // along with Q1 and Q2.
  ExecuteWithValues(s_,
                    "INSERT INTO g_api_tradeextend (BillID, bInRight, RightCostTime) VALUES "
                    "('Q1', 1, '2015-03-31 23:59:59'), ('Q2', 1, '2015-04-01 00:00:00')");
  std::vector<std::wstring> rights, unconfirmed, quoted;
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定将该筛选内3条记录标记为已结账?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成!");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定将选中的2条记录标记为已结账?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成!");
  Run("MoneyAlipaysUnConfirmTradeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::ChooseOption(Find(w, L"#sel_timetype"), json::value(4));
    Set(w, L"#date_begin", json::value(L"2015-03-01"));
    // The end date covers its whole day: Q1 at 23:59:59 on 31 March is in, Q2 at midnight one
    // second later is out.
    Set(w, L"#date_end", json::value(L"2015-03-31"));
    Click(w, L"#btn_filter");
    rights = RowIds(w);
    // The quote is part of the order number, stored as JD'Q1 by the doubled quote in the INSERT.
    // The filter finds the order only if the text reaches the server as typed.
    in::SetEditValue(Find(w, L"#edt_tradeno"), L"JD'Q1");
    Set(w, L"#date_end", json::value(L"2015-04-30"));
    Click(w, L"#btn_filter");
    quoted = RowIds(w);
    // Shop 3's orders of April's first days without a confirmation, extension row or not.
    in::SetEditValue(Find(w, L"#edt_tradeno"), L"");
    in::ChooseOption(Find(w, L"#sel_timetype"), json::value(1));
    Set(w, L"#date_begin", json::value(L"2015-03-01"));
    in::ChooseOption(Find(w, L"#sel_shop"), json::value(3));
    in::ChooseOption(Find(w, L"#sel_status"), json::value(0));
    // This is the last filter before the marking. Its three orders, Q1 to Q3, are the 3 named in
    // the first question.
    Click(w, L"#btn_filter");
    unconfirmed = RowIds(w);
    // A search shows other orders; the marking takes the last filter's.
    in::ChooseOption(Find(w, L"#sel_search_type"), json::value(2));
    in::SetEditValue(Find(w, L"#search_text"), L"京东买家");
    Click(w, L"#btn_search");
    Click(w, L"#btn_mark_accounted");
    // The ticked orders of the search, by their text ids.
    for (const wchar_t* id : {L"32652", L"32653"}) {
      const element row = Find(w, L"#tb_list").find_first(std::wstring(L"tr[rec_id='") + id + L"']");
      ASSERT_TRUE(row) << id;
      row.set_attribute(L"check", L"1");
    }
    Click(w, L"#mnu_mark_accounted");
  });
  EXPECT_EQ(rights, (std::vector<std::wstring>{L"Q1"}));
  EXPECT_EQ(quoted, (std::vector<std::wstring>{L"Q1"}));
  EXPECT_EQ(unconfirmed, (std::vector<std::wstring>{L"Q1", L"Q2", L"Q3"}));
  // 32650 stays out of the result and 32651 is in it although the test marks neither, so those two
  // show the state the demo data gave them. The other five come from the two markings, three by
  // filter and two by ticks.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(BillID ORDER BY BillID) FROM g_api_tradeextend WHERE bMarked=1 AND "
                   "BillID IN ('32650', '32651', '32652', '32653', 'Q1', 'Q2', 'Q3')"),
            (std::vector<std::string>{"32651,32652,32653,Q1,Q2,Q3"}));
}

TEST_F(PlatformReconcileOnServer, GoodsLinesComeFromTheConditionsOfEachSessionAlone) {
  CMoneyGoodsDetailWindow::FilterForm f;
  f.timeType = 1;
  f.beginDate = GetDateText(-7);
  f.endDate = GetDateText(0);
  // Pasted into a statement as it stands, this title would end the string and make the condition
  // true for every line. Zero rows show that it is compared as plain text.
  f.ptTitle = L"x' OR '1'='1";
  std::wstring refusal;
  const std::string typed = CMoneyGoodsDetailWindow::Conditions(f, refusal);
  // The procedure leaves its result in a temporary table of the calling session, so the count has
  // to be read through the same session.
  ExecuteWithValues(s_, "CALL SP_API_TRADE_GOODS_FILTER(:q)", {db::SqlValue(typed)});
  EXPECT_EQ(One("SELECT COUNT(*) FROM temp_api_tradegoods_filter"), "0");

  f.ptTitle.clear();
  f.refund = 3;
  ExecuteWithValues(s_, "CALL SP_API_TRADE_GOODS_FILTER(:q)",
                    {db::SqlValue(CMoneyGoodsDetailWindow::Conditions(f, refusal))});
  // The pack line (refund 5) as its two members, the line without SKU (refund 3).
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(RecID, ':', GoodsType, ':', SpecID) ORDER BY RecID, SpecID) "
                   "FROM temp_api_tradegoods_filter"),
            (std::vector<std::string>{"32651:1:1,32651:1:4,32652:2:0"}));

  // A second user's filter on a session of its own leaves this one's rows.
  soci::session other;
  // Temporary tables are separate for each session, so both users can have a table of this name at
  // once. The empty object sets no condition for the second user.
  soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-clerk'", "zhangmin"));
  ExecuteWithValues(other, "CALL SP_API_TRADE_GOODS_FILTER(:q)", {db::SqlValue(std::string("{}"))});
  std::string theirs;
  // Returning false stops after the first row, which is all a COUNT gives.
  ForEachRow("SELECT COUNT(*) FROM temp_api_tradegoods_filter", other,
             [&](const soci::row& r) { return theirs = db::CellText(r, 0), false; });
  EXPECT_EQ(One("SELECT COUNT(*) FROM temp_api_tradegoods_filter"), "3");
  // The two counts must differ. If the second filter also gave 3 rows, the check before this one
  // could not tell whose rows it had counted.
  EXPECT_NE(theirs, "3");
  other.close();

  std::vector<std::wstring> listed;
  Run("MoneyGoodsDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Classes and brands by name, a sub-class under its father.
    const element classes = Find(w, L"#select_class");
    EXPECT_EQ(OptionPlace(classes, 1), "服装<");
    EXPECT_EQ(OptionPlace(classes, 5), "上衣<1");
    EXPECT_EQ(OptionPlace(classes, -1), "全部<");
    EXPECT_EQ(OptionPlace(Find(w, L"#select_brand"), 78001), "期货潮牌童装<78000");
    in::ChooseOption(Find(w, L"#time_type"), json::value(1));
    Set(w, L"#date_begin", json::value(GetDateText(-7)));
    Click(w, L"#btn_filter");
    for (const element& r : Find(w, L"#trade_sell_detail_list").select_all(L"tr[data-GoodsType]"))
      if (WholeIntAttr(r, L"rec_id") >= 32650)
        listed.push_back(std::wstring(r.get_attribute(L"rec_id", L"")) + L":" +
                         r.get_attribute(L"data-GoodsType", L""));
  });
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::wstring>{L"32650:0", L"32651:1", L"32651:1", L"32652:2", L"32653:0"}));
}

// The schema's own table of the staging table's name.
constexpr char kSchemaStaging[] =
    "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='quorv' AND "
    "TABLE_NAME='g_tmp_jd_over_money_import'";

TEST_F(PlatformReconcileOnServer, TheSampleSheetReconcilesAndListsItsFailures) {
  // The test needs a permanent table with the same name as the import's temporary one; without it,
  // the check at the end that it survived would mean nothing.
  ASSERT_EQ(One(kSchemaStaging), "1");
  // Confirmations left by an earlier run would look like results of this one, so the three orders
  // start without an extension row.
  ExecuteWithValues(s_, "DELETE FROM g_api_tradeextend WHERE BillID IN ('32654', '32655', '32656')");
  ChooseSheet(qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/jd_settlement.csv"));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"共导入对账数据 5条 \r对账成功 3 条 \r失败 2 条");
  std::vector<std::wstring> rows;
  Run("MoneyAgentExcelChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::ChooseOption(Find(w, L"#sel_excel_type"), json::value(1));
    in::ChooseOption(Find(w, L"#sel_shoplist"), json::value(1));
    Click(w, L"#btn_import");
    // The failure list stays open beside the dialog: read, then both closed.
    rows = TakeErrorRows();
  });
  EXPECT_NE(std::find(rows.begin(), rows.end(), L"JD32657***金额格式不正确"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), L"JD39999***订单不存在"), rows.end());
  EXPECT_EQ(
      Column("SELECT GROUP_CONCAT(CONCAT(BillID, ':', ConfirmTotal) ORDER BY BillID) FROM g_api_tradeextend "
             "WHERE BillID IN ('32654', '32655', '32656') AND ConfirmStatus=1"),
      (std::vector<std::string>{"32654:99.0000,32655:150.0000,32656:45.5000"}));
  // The staging table went with the run, the schema's table of that name stayed.
  EXPECT_EQ(Sent("DROP TEMPORARY TABLE IF EXISTS g_tmp_jd_over_money_import").size(), 1u);
  // Within a session a temporary table hides the permanent one of the same name. A plain DROP
  // TABLE sent once the temporary table is gone would remove the schema's own table.
  EXPECT_TRUE(Sent("DROP TABLE").empty());
  EXPECT_EQ(One(kSchemaStaging), "1");
}

// Without 强制对账 an amount due that differs from the order's total is refused by the
// server and leaves the order unconfirmed; each reconciled order gets a log row of the
// user who imported.
TEST_F(PlatformReconcileOnServer, WithoutForcingADifferentAmountIsRefusedAndEachReconciledOrderIsLogged) {
  ExecuteWithValues(s_, "DELETE FROM g_api_tradeextend WHERE BillID IN ('32654', '32655', '32656')");
  ExecuteWithValues(s_, "DELETE FROM g_money_log WHERE LogDetail LIKE 'Excel导入对账%'");
  ChooseSheet(qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/jd_settlement.csv"));
  // The same five rows as in the forced import, but 32655 moves from the reconciled to the failed:
  // its amount due differs from the order's total of 158. That turns 3 and 2 into 2 and 3.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"共导入对账数据 5条 \r对账成功 2 条 \r失败 3 条");
  std::vector<std::wstring> rows;
  bool forced = true;
  Run("MoneyAgentExcelChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::ChooseOption(Find(w, L"#sel_excel_type"), json::value(1));
    in::ChooseOption(Find(w, L"#sel_shoplist"), json::value(1));
    Click(w, L"#chk_bforcechk");
    // Read before the import, since TakeErrorRows closes the dialog. The default of true, here and
    // in the variable, means that a control that can't be found fails the test instead of passing
    // for an unticked box.
    forced = GetCtrlBool(w, "#chk_bforcechk", true);
    Click(w, L"#btn_import");
    rows = TakeErrorRows();
  });
  EXPECT_FALSE(forced);
  rows.erase(std::remove(rows.begin(), rows.end(), L"Excel订单编号***失败原因"), rows.end());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"JD32655***应结货款与订单金额不符(158.0000)", L"JD32657***金额格式不正确",
                                             L"JD39999***订单不存在"}));
  EXPECT_EQ(
      Column("SELECT GROUP_CONCAT(CONCAT(BillID, ':', ConfirmStatus, ':', ConfirmTotal, ':', OtherFee) ORDER BY "
             "BillID) FROM g_api_tradeextend WHERE BillID IN ('32654', '32655', '32656')"),
      (std::vector<std::string>{"32654:1:99.0000:4.9500,32656:1:45.5000:2.2800"}));
  const std::string uid = std::to_string(BasicTools::GetCurrentUserId());
  // Fields run as user, operator, type, text and result, with the user's id in the first two.
  // GROUP_CONCAT joins the rows with a comma, so the expected text is one string holding both
  // 32654 and 32656.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(Uid, ':', Operator, ':', LogType, ':', LogDetail, ':', OptResult) "
                   "ORDER BY BillID) FROM g_money_log WHERE LogDetail LIKE 'Excel导入对账%'"),
            (std::vector<std::string>{uid + ":" + uid + ":2:Excel导入对账,平台订单:JD32654:0," + uid + ":" + uid +
                                      ":2:Excel导入对账,平台订单:JD32656:0"}));
}

// The reconciliation failing on the server (its sheet gone from the session) is told in
// the dialog's own words, never as the server's text, confirms nothing and still lists
// the rows refused before; the progress window says what the server is doing.
TEST_F(PlatformReconcileOnServer, AFailedReconciliationIsToldAndConfirmsNothing) {
  ExecuteWithValues(s_, "DELETE FROM g_api_tradeextend WHERE BillID IN ('32654', '32655', '32656')");
  ChooseSheet(qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/jd_settlement.csv"));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理导入数据异常!");
  ListImport::ImportMember m = jd_settlement::Member(1, true, 1, std::make_shared<jd_settlement::Outcome>());
  // The server's work waits on its worker until the progress window has been read.
  std::wstring progress = L"<not read>";
  // The promise is fulfilled by the callback on the progress window, and the server's step waits
  // on the future. This keeps the window open long enough for its title to be read.
  std::promise<void> read;
  std::future<void> wasRead = read.get_future();
  WhenWindowOpens("progress_window", [&](htmlayout::CCoolWindow* w) {
    progress = w->root().find_first(L"#title").get_value().to_string();
    read.set_value();
  });
  m.afterSheet = [&](ListImport::ImportRunContext& c) {
    // The wait has an upper limit, so a progress window that never opens can't hang the test. The
    // text then remains "<not read>" and the check on it fails.
    wasRead.wait_for(std::chrono::seconds(60));
    // Dropping the sheet alone would uncover the schema's table of that name. The replacement with
    // a single column keeps it hidden and makes the reconciliation fail for want of its columns.
    ExecuteWithValues(c.Session(), "DROP TEMPORARY TABLE g_tmp_jd_over_money_import");
    ExecuteWithValues(c.Session(), "CREATE TEMPORARY TABLE g_tmp_jd_over_money_import (RecID INT)");
  };
  EXPECT_FALSE(ListImport::RunImport(nullptr, m));
  EXPECT_EQ(progress, L"正在处理导入数据...");
  // The row refused before the server came to it is still listed.
  const std::vector<std::wstring> rows = TakeErrorRows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), L"JD32657***金额格式不正确"), rows.end());
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_api_tradeextend WHERE BillID IN ('32654', '32655', '32656')"), "0");
}

TEST_F(PlatformReconcileOnServer, TwoHundredFiftyRowsGoInThreeBatchesAndAQuoteIsStoredAsTyped) {
  TempDir dir;
  {
    // The inner block closes the stream before the import opens the file, so the rows are fully
    // written by then.
    std::ofstream f(dir / "jd.csv");
    f << "订单编号,订单总金额,货款,佣金,应结货款\n";
    f << "JD'Q9,1.5,1.5,0,1.5\n";
    // Counting from 1 to 249 gives 249 unknown orders, which with the quoted one make 250 rows:
    // two full batches of 100 and one of 50.
    for (int i = 1; i < 250; ++i) f << "JDX" << i << ",1,1,0,1\n";
  }
  ExecuteWithValues(s_, "DELETE FROM g_api_tradelist WHERE BillID='Q9'");
  ExecuteWithValues(s_, "DELETE FROM g_api_tradeextend WHERE BillID='Q9'");
  ExecuteWithValues(
      s_,
      "INSERT INTO g_api_tradelist (BillID, ShopID, TradeNO, TotalMoney) VALUES ('Q9', 1, 'JD''Q9', 1.5)");
  ChooseSheet((dir / "jd.csv").wstring());
  boxes_.ExpectMessageBox(win::IDOK).Text(L"共导入对账数据 250条 \r对账成功 1 条 \r失败 249 条");
  EXPECT_TRUE(ListImport::RunImport(
      nullptr, jd_settlement::Member(1, false, 1, std::make_shared<jd_settlement::Outcome>())));
  const std::vector<std::wstring> failed = TakeErrorRows();
  EXPECT_EQ(
      std::count_if(failed.begin(), failed.end(),
                    [](const std::wstring& r) { return r.find(L"***订单不存在") != std::wstring::npos; }),
      249);
  std::vector<std::size_t> groups;
  // Each row of an INSERT opens one parenthesis, so counting them after VALUES gives the size of
  // the batch. Starting there leaves out the parenthesis of the column list. The count holds
  // because no value in this sheet contains a parenthesis.
  for (const std::string& sql : Sent("INSERT INTO g_tmp_jd_over_money_import"))
    groups.push_back(std::count(sql.begin() + sql.find("VALUES"), sql.end(), '('));
  EXPECT_EQ(groups, (std::vector<std::size_t>{100, 100, 50}));
  EXPECT_EQ(One("SELECT ConfirmTotal FROM g_api_tradeextend WHERE BillID='Q9'"), "1.5");
}

}  // namespace
}  // namespace qvtest
