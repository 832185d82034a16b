// The distributor settlement over the test peer: the filter's refusals and the period
// it keeps, removing whole orders from the work table, and the settlement's checks and
// what it sends. The server's procedures stand in as recorded calls with set answers;
// the work table is a table of the peer.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "money/distri_balance/distri_balance_window.h"
#include "platform/base/textfuncs.h"
#include "tests/money/distributor_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

TEST(DistriBalancePeriod, CheckedThenWholeDays) {
  struct Case {
    const char* what;
    std::wstring start, end;
    const wchar_t* refusal;
    const char* from;
    const char* to;
  } cases[] = {
      {"31 days", L"2026-11-30", L"2026-12-31", nullptr, "2026-11-30 00:00:00", "2026-12-31 23:59:59"},
      {"a time on the end", L"2026-12-01", L"2026-12-02 08:30:00", nullptr, "2026-12-01 00:00:00",
       "2026-12-02 23:59:59"},
      {"32 days", L"2026-11-29", L"2026-12-31", L"筛选时间不得超过一个月！", nullptr, nullptr},
      {"reversed", L"2026-12-31", L"2026-12-30", L"开始时间不能晚于截止时间！", nullptr, nullptr},
      {"no start", L"", L"2026-12-30", L"请选择起始时间和截止时间！", nullptr, nullptr},
      {"no end", L"2026-12-30", L"  ", L"请选择起始时间和截止时间！", nullptr, nullptr},
      {"no date", L"2026-12-30'--", L"2026-12-30", L"请选择起始时间和截止时间！", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wchar_t* refusal = nullptr;
    const auto p = CDistriBalanceWindow::ReadPeriod(c.start, c.end, refusal);
    if (c.refusal) {
      EXPECT_FALSE(p);
      EXPECT_EQ(std::wstring(refusal ? refusal : L""), c.refusal);
      continue;
    }
    ASSERT_TRUE(p);
    EXPECT_EQ(p->start, c.from);
    EXPECT_EQ(p->end, c.to);
  }
}

class DistriBalanceTest : public DistributorTest {
 protected:
  void SetUp() override {
    DistributorTest::SetUp();
    db_.Exec(R"(
      update g_cfg_shoplist set bDistribute=1, DistributorID=5 where ShopID=12;
      create table tmp_distribute_shoplist(ShopID INT NOT NULL DEFAULT 0);
      create table tmp_distribute_balance_info(RecID INT, DistributorID INT, RankID INT, TradeID INT, ShopID INT,
        SpecID INT, TradeNO VARCHAR(64), SpecBarcode VARCHAR(255), GoodsName VARCHAR(255), GoodsNO VARCHAR(255),
        SpecName VARCHAR(255), SellCount DECIMAL, RankPrice DECIMAL, SpecTotal DECIMAL, GoodsTotal DECIMAL,
        PostCost DECIMAL, SpecTradeTotal DECIMAL);
      insert into tmp_distribute_balance_info values
        (1, 5, 1, 77, 11, 301, 'T77', 'B1', '卫衣', 'G1', 'M', 1, 40, 40, 100, 8, 108),
        (2, 5, 1, 77, 11, 302, 'T77', 'B2', '卫衣', 'G1', 'L', 1, 60, 60, 100, 8, 108),
        (3, 5, 1, 78, 11, 301, 'T78', 'B1', '卫衣', 'G1', 'M', 1, 40, 40, 40, 6, 46),
        (4, 5, 1, 79, 12, 303, 'T79', 'B3', 'T恤', 'G2', 'S', 2, 25, 50, 50, 5, 55);
      create table get_data_calls(Distributor VARCHAR(64), Start VARCHAR(64), End VARCHAR(64));
      create table get_data_answer(code INT, msg VARCHAR(255));
      insert into get_data_answer values(0, '');
      create table balance_calls(p1, p2, p3, p4, p5, p6, p7, p8, p9, p10);
      create table balance_answer(code INT, msg VARCHAR(255));
      insert into balance_answer values(0, '');
    )");
    RewriteWhen("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_distribute_shoplist", "SELECT 1");
    RewriteWhen("SP_DISTRIBUT_GET_DATA", "INSERT INTO get_data_calls VALUES(?, ?, ?)");
    RewriteWhen("SELECT @code", "SELECT code FROM get_data_answer");
    RewriteWhen("SELECT @msg", "SELECT msg FROM get_data_answer");
    // The totals count each order once, as the server's session variables do.
    RewriteWhen("SELECT @dis_ban_posttotal",
                "SELECT printf('%.2f', sum(PostCost)), printf('%.2f', sum(GoodsTotal)), printf('%.2f', "
                "sum(SpecTradeTotal)) FROM (SELECT * FROM tmp_distribute_balance_info GROUP BY TradeID)");
    RewriteWhen("INTO @dis_ban_posttotal", "SELECT 1");
    RewriteWhen("SP_DISTRIBUT_BALANCE", "INSERT INTO balance_calls VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    RewriteWhen("SELECT @resultcode", "SELECT code FROM balance_answer");
    RewriteWhen("SELECT @resultmsg", "SELECT msg FROM balance_answer");
  }
  // Distributor 5 with both its shops, over the given period, filtered.
  void Filter(htmlayout::CCoolWindow* w, const wchar_t* start, const wchar_t* end) {
    SetCtrlText(w, "#date_begin", start);
    SetCtrlText(w, "#date_end", end);
    Click(w, L"#btn_sort");
  }
  void Prepare(htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_distributor", 5);
    Toggle(w, L"#sel_shop", {11, 12});
  }
  static std::wstring Totals(htmlayout::CCoolWindow* w) {
    return GetCtrlText(w, "#edt_posttotal") + L"|" + GetCtrlText(w, "#edt_goodstotal") + L"|" +
           GetCtrlText(w, "#edt_alltotal");
  }
  std::string Calls(const char* table) {
    return Query(std::string("select group_concat(c, ' / ') from (select ") +
                 (std::string(table) == "get_data_calls"
                      ? "Distributor||','||Start||','||End"
                      : "p1||','||p2||','||p3||','||p4||','||p5||','||p6||','||"
                        "p7||','||p8||','||p9||','||p10") +
                 " as c from " + table + " order by rowid)");
  }
};

TEST_F(DistriBalanceTest, FilterRefusesThenKeepsOnlyAPeriodTheServerAccepted) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择分销商！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择店铺");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择起始时间和截止时间！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"筛选时间不得超过一个月！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"开始时间不能晚于截止时间！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"分销商已停用");
  // The settlement after the refused filters sends the accepted 31-day period.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"实际结算金额和应结合计金额不同,是否继续?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"结算成功!");
  std::wstring totals, balance;
  std::size_t rows = 0;
  Run("DistriBalanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_sort");
    Choose(w, L"#sel_distributor", 5);
    balance = GetCtrlText(w, "#edt_dis_banlance");
    Click(w, L"#btn_sort");
    Toggle(w, L"#sel_shop", {11, 12});
    Filter(w, L"", L"2026-12-31");
    Filter(w, L"2026-11-30", L"2026-12-31");
    rows = Find(w, L"#ban_list").select_all(L"tr[rec_id]").size();
    totals = Totals(w);
    Filter(w, L"2026-11-29", L"2026-12-31");
    Filter(w, L"2026-12-31", L"2026-12-01");
    db_.Exec("update get_data_answer set code=1, msg='分销商已停用'");
    Filter(w, L"2026-12-10", L"2026-12-11");
    Type(w, L"#edt_moneypay", L"100");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(balance, L"5000");
  EXPECT_EQ(rows, 4u);
  EXPECT_EQ(totals, L"19.00|190.00|209.00");
  EXPECT_EQ(Calls("get_data_calls"),
            "5,2026-11-30 00:00:00,2026-12-31 23:59:59 / 5,2026-12-10 00:00:00,2026-12-11 23:59:59");
  EXPECT_EQ(Calls("balance_calls"), "5,2026-11-30 00:00:00,2026-12-31 23:59:59,100,19.00,190.00,209.00,,1,0");
  EXPECT_EQ(Query("select group_concat(ShopID) from tmp_distribute_shoplist"), "11,12");
}

TEST_F(DistriBalanceTest, RemovingALineTakesItsWholeOrderOutOnce) {
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定本次不结算所选记录？将去除所选记录相关订单的所有记录");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定本次不结算所选记录？将去除所选记录相关订单的所有记录");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  std::wstring before, after;
  std::vector<std::wstring> left;
  std::string sent;
  Run("DistriBalanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    Filter(w, L"2026-12-01", L"2026-12-31");
    before = Totals(w);
    const element list = Find(w, L"#ban_list");
    list.find_first(L"tr[rec_id='2']").set_state(htmlayout::STATE_CHECKED);
    Click(w, L"#btn_delete");
    const std::size_t from = RequestCount();
    Click(w, L"#btn_delete");
    for (const std::string& sql : SqlSince(from))
      if (sql.find("DELETE FROM tmp_distribute_balance_info") != std::string::npos) sent = sql;
    after = Totals(w);
    for (const element& row : list.select_all(L"tr[rec_id]"))
      left.push_back(row.get_attribute(L"rec_id", L""));
  });
  EXPECT_EQ(before, L"19.00|190.00|209.00");
  // Order 77 has two lines of 100 goods and 8 postage: both go, its amounts once.
  EXPECT_EQ(after, L"11.00|90.00|101.00");
  EXPECT_EQ(left, (std::vector<std::wstring>{L"3", L"4"}));
  EXPECT_EQ(sent.find("77"), std::string::npos) << sent;
}

TEST_F(DistriBalanceTest, SettlementChecksAmountBalanceAndAccount) {
  const wchar_t* kDiffers = L"实际结算金额和应结合计金额不同,是否继续?";
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择分销商");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"要结算的分销订单货品列表为空!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的实际结算金额!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的实际结算金额!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"余额不足，请充值后重试！");
  boxes_.ExpectMessageBox(win::IDNO).Text(kDiffers);
  boxes_.ExpectMessageBox(win::IDYES).Text(kDiffers);  // the whole balance
  boxes_.ExpectMessageBox(win::IDOK).Text(L"结算成功!");
  boxes_.ExpectMessageBox(win::IDYES).Text(kDiffers);  // empty amount
  boxes_.ExpectMessageBox(win::IDOK).Text(L"余额不足");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择收款账户");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"结算成功!");
  std::wstring balanceAfter, payAfter;
  Run("DistriBalanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_save");
    Prepare(w);
    Click(w, L"#btn_save");
    Filter(w, L"2026-12-01", L"2026-12-31");
    Type(w, L"#edt_moneypay", L"1.2.3");
    Click(w, L"#btn_save");
    SetCtrlText(w, "#edt_moneypay", L"--5");
    Click(w, L"#btn_save");
    Type(w, L"#edt_moneypay", L"5000.01");
    Click(w, L"#btn_save");
    Type(w, L"#edt_moneypay", L"5000");
    Click(w, L"#btn_save");
    // The balance shown is the one compared; the one read back afterwards is the server's.
    db_.Exec("update g_cfg_distributorlist set Balance=0 where DistributorID=5");
    Click(w, L"#btn_save");
    balanceAfter = GetCtrlText(w, "#edt_dis_banlance");
    payAfter = GetCtrlText(w, "#edt_moneypay");
    // Empty amount: "0" after the question; the procedure's own refusal is shown as it comes.
    db_.Exec("update balance_answer set code=4, msg='余额不足'");
    Filter(w, L"2026-12-01", L"2026-12-31");
    Click(w, L"#btn_save");
    db_.Exec("update balance_answer set code=0, msg=''");
    Click(w, L"#busebalance");
    Find(w, L"#sel_account").set_value(json::value());
    Type(w, L"#edt_moneypay", L"209.00");
    Click(w, L"#btn_save");
    Choose(w, L"#sel_account", 41);
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(balanceAfter, L"0");
  EXPECT_EQ(payAfter, L"");
  // The refused settlement (an empty amount sent as 0) was rolled back with its booking.
  EXPECT_EQ(Calls("balance_calls"),
            "5,2026-12-01 00:00:00,2026-12-31 23:59:59,5000,19.00,190.00,209.00,,1,0 / "
            "5,2026-12-01 00:00:00,2026-12-31 23:59:59,209.00,19.00,190.00,209.00,,0,41");
  size_t sent = 0;
  for (const auto& c : peer_->Connections())
    for (const auto& q : c.decoded) sent += q.sql.find("CALL SP_DISTRIBUT_BALANCE") != std::string::npos;
  EXPECT_EQ(sent, 3u);
}

TEST_F(DistriBalanceTest, ASettlementNeedsTheListOfItsDistributor) {
  // A distributor deleted after the window read its choices leaves the list in place.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择分销商，筛选后重试！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的订单!");
  std::vector<int> opened;
  standIns.Register("TradeDetailWindow", 1, [&](const StandInRun&, void* param) {
    opened.push_back(*static_cast<const int*>(param));
  });
  std::wstring balance;
  Run("DistriBalanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    Filter(w, L"2026-12-01", L"2026-12-31");
    const element list = Find(w, L"#ban_list");
    list.find_first(L"tr[rec_id='4']").set_state(htmlayout::STATE_CHECKED);
    Click(w, L"#menu_trade_detail");
    db_.Exec("delete from g_cfg_distributorlist where DistributorID=6");
    Choose(w, L"#sel_distributor", 6);
    balance = GetCtrlText(w, "#edt_dis_banlance");
    Click(w, L"#btn_save");
    list.find_first(L"tr[rec_id='4']").remove_attribute(L"data-TradeID");
    Click(w, L"#menu_trade_detail");
  });
  EXPECT_EQ(opened, (std::vector<int>{79}));
  EXPECT_EQ(balance, L"");
  EXPECT_EQ(Calls("balance_calls"), "");
}

}  // namespace
}  // namespace qvtest
