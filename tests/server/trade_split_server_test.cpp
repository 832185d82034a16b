// The order split windows on the private MariaDB with the demo data: orders 9601
// (SKU 1 × 6 at 59.9 with remark "加急", SKU 4 × 3 at 10 with discount 1, postage 8)
// and 9602 (SKU 1 × 6, SKU 4 × 2) await review; 9603 holds SKU 1 only; schemes 9601
// "两件T恤" (SKU 1 × 2, three times) and 9602 (SKU 1 × 1 and SKU 7, which no order
// holds).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "support/stand_in_windows.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Split-off orders keep the TradeNO2 of the order they came from, so this filter finds the three
// seeded orders and whatever a test has split from them. The cleanup and most of the counting
// checks depend on that.
constexpr const char* kSplitOrders = "TradeNO2 IN ('TB9601','TB9602','TB9603')";

// Seeds the same three orders and two schemes before and after each test. The windows and the
// checks work on one database, so a test that changes a table Reset does not cover has to undo
// that itself.
class TradeSplitOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base only returns from the base's SetUp, so it has to be asked for
    // here before Reset sends SQL.
    if (HasFatalFailure()) return;
    Reset();
  }
  void TearDown() override {
    // Comes before the base teardown because Reset still executes on s_.
    Reset();
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  // The three orders, their lines and the two schemes as the demo data has them.
  void Reset() {
    // Has to be the first statement: a trigger left by a test rejects inserts. The one on
    // g_cfg_tradegoodssplitdetail, for example, would refuse the rows of scheme 9602 inserted
    // further down.
    Exec("DROP TRIGGER IF EXISTS qv_test_split_fault");
    // Logs, lines and extend rows are found through the order table, so they go before the orders.
    // With the orders deleted first, the subqueries would no longer find the rows of split-off
    // orders.
    Exec("DELETE FROM g_trade_log WHERE TradeID IN (SELECT TradeID FROM g_trade_tradelist WHERE " +
         std::string(kSplitOrders) + ")");
    Exec("DELETE FROM g_trade_goodslist WHERE TradeID IN (SELECT TradeID FROM g_trade_tradelist WHERE " +
         std::string(kSplitOrders) + ")");
    // The extend rows of the three seeded orders stay, as nothing below would insert them again.
    // The save test expects the pay account of 9601 to reach the new order.
    Exec("DELETE FROM g_trade_extend WHERE TradeID IN (SELECT TradeID FROM g_trade_tradelist WHERE " +
         std::string(kSplitOrders) + " AND TradeID NOT IN (9601, 9602, 9603))");
    Exec("DELETE FROM g_trade_tradelist WHERE " + std::string(kSplitOrders) + " AND TradeID NOT IN (9601, 9602, 9603)");
    // The header amounts agree with the lines inserted next. For 9601: 6 × 59.9 + 3 × 10 = 389.4,
    // plus postage 8, minus favourable 1, gives 396.4, and SellSkuCount is 6 + 3 = 9 pieces. For
    // 9602: 8 × 59.9 = 479.2.
    Exec("UPDATE g_trade_tradelist SET TradeStatus=2, bFreezed=0, bSplit=0, CheckoutOperatorID=0, TradeFlagID=0, "
         "GoodsTotal=CASE TradeID WHEN 9601 THEN 389.4 WHEN 9602 THEN 479.2 ELSE 119.8 END, "
         "PostageTotal=IF(TradeID=9601, 8, 0), FavourableTotal=IF(TradeID=9601, 1, 0), "
         "RcvTotal=CASE TradeID WHEN 9601 THEN 396.4 WHEN 9602 THEN 479.2 ELSE 119.8 END, "
         "SellSkuCount=CASE TradeID WHEN 9601 THEN 9 WHEN 9602 THEN 8 ELSE 2 END, "
         "GoodsTypeCount=IF(TradeID=9603, 1, 2) WHERE TradeID IN (9601, 9602, 9603)");
    // The RecIDs are fixed because the tests address lines in the window by them, as in
    // SplitCount(w, 96012, ...).
    Exec("INSERT INTO g_trade_goodslist (RecID, TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, "
         "TradeSpecCode, TradeSpecName, SellCount, SellPrice, DiscountMoney, PlatGoodsName, PlatSpecName, Remark) "
         "VALUES (96011, 9601, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 6, 59.9, 0, '平台纯棉T恤', '平台小码', '加急'),"
         "(96012, 9601, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 3, 10, 1, '平台连帽卫衣', '平台小码', ''),"
         "(96021, 9602, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 6, 59.9, 0, '平台纯棉T恤', '平台小码', ''),"
         "(96022, 9602, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, 0, '平台连帽卫衣', '平台小码', ''),"
         "(96031, 9603, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 2, 59.9, 0, '平台纯棉T恤', '平台小码', '')");
    // Removes the rows of schemes numbered 9601 and up, including those a test created, and rows
    // whose scheme no longer exists. Schemes below 9601 keep theirs.
    Exec("DELETE FROM g_cfg_tradegoodssplitdetail WHERE SplitID NOT IN (SELECT SplitID FROM g_cfg_tradegoodssplit "
         "WHERE SplitID < 9601) OR SplitID IN (9601, 9602)");
    Exec("DELETE FROM g_cfg_tradegoodssplit WHERE SplitID >= 9601");
    Exec("INSERT INTO g_cfg_tradegoodssplit (SplitID, SplitName, SplitCount, OperatorID) VALUES "
         "(9601, '两件T恤', 3, 1), (9602, 'T恤加牛仔裤', 0, 1)");
    Exec("INSERT INTO g_cfg_tradegoodssplitdetail (SplitID, SpecID, Num) VALUES (9601, 1, 2), (9602, 1, 1), (9602, 7, 1)");
    // Puts back the numbering row that the empty document number test deletes. The NOT EXISTS
    // leaves a row that is already there untouched.
    Exec("INSERT IGNORE INTO g_sys_noplan (_FieldName, _TableName, PrefixStr) SELECT 'TradeNO', 'g_trade_tradelist', "
         "'QT' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM g_sys_noplan WHERE _TableName='g_trade_tradelist' "
         "AND _FieldName='TradeNO')");
  }

  static element MainRow(htmlayout::CCoolWindow* w, int recId) { return Row(Find(w, L"#main_goods_list"), recId); }
  // Reads the element's value first and falls back to its text when the value is undefined, null
  // or empty, so it serves input fields and plain cells alike. A missing field gives "?", which a
  // check cannot mistake for an empty cell.
  static std::wstring Cell(const element& row, const wchar_t* field) {
    const element cell = row.find_first(std::wstring(L"[field=") + field + L"]");
    if (!cell) return L"?";
    const json::value v = GetElementValue(cell);
    const std::wstring text = v.is_undefined() || v.is_null() ? std::wstring() : v.to_string();
    return text.empty() ? cell.text() : text;
  }
  // Types the split count of a main line and leaves the field as a user would.
  static void SplitCount(htmlayout::CCoolWindow* w, int recId, const std::wstring& text) {
    const element edit = MainRow(w, recId).find_first(L"[field=SplitCount]");
    // ASSERT only leaves this helper, not the test that called it; the caller goes on and fails at
    // its own checks.
    ASSERT_TRUE(edit);
    // Emptied first so that the typed text replaces an earlier count instead of joining it. An
    // empty text therefore just clears the field.
    SetCtrlText(CtrlWindow(edit.parent()), "[field=SplitCount]", L"");
    if (!text.empty()) in::TypeText(edit, text);
    in::Click(Find(w, L"#edt_alltotal_new"));  // the focus leaves the split count
    qvview::Pump();
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector)));
    qvview::Pump();
  }
  static std::vector<element> NewRows(htmlayout::CCoolWindow* w) {
    // Takes direct child rows without the header, so the size of the result is the number of
    // generated lines.
    return Find(w, L"#new_goods_list").select_all(L":root > tr:not(.header)");
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const char* selector) { return GetCtrlText(w, selector, L""); }
  // Meant for queries that give one row with a whole number, such as COUNT(*). A query without
  // rows makes at(0) throw.
  int Count(const std::string& sql) { return std::stoi(Column(sql).at(0)); }
  // What the split orders hold now, for "nothing written" checks.
  std::vector<std::string> Snapshot() {
    // Covers the order lines only, not the header amounts or the log, so tests that care about
    // those query them separately. Lines of split-off orders are included through TradeNO2, which
    // makes an unwanted split show up as extra entries.
    return Column("SELECT CONCAT(g.TradeID, ':', g.SpecID, ':', g.SellCount, ':', g.DiscountMoney, ':', g.SellPrice) "
                  "FROM g_trade_goodslist g JOIN g_trade_tradelist t ON t.TradeID=g.TradeID WHERE t." +
                  std::string(kSplitOrders) + " ORDER BY g.RecID");
  }
  // The windows take a pointer to the order id as their parameter, so this has to be a variable
  // and not a literal.
  int SplitTrade = 9601;
  StandInWindows standIns_;
};

// --- Manual split window: generation, totals, receivable

TEST_F(TradeSplitOnServer, GenerationGivesEachNewLineItsShareWithoutLosingACent) {
  // The discount goes along in proportion to the pieces and is rounded to four decimals. One piece
  // out of 3 with discount 1 takes 0.3333, so its total is 10 - 0.3333 = 9.6667. With 0.0001 over
  // 2 pieces, the half share of 0.00005 rounds up to 0.0001 and the total is 9.9999. Taking the
  // whole line takes the whole discount: 30 - 1 = 29.
  struct Case {
    const char* name;
    const char* lineUpdate;  // applied to line 96012 before the window opens
    std::wstring split;
    std::wstring count, discount, total, remainder;
  } cases[] = {
      {"discount 3 over 3", "DiscountMoney=3", L"1", L"1", L"1.0000", L"9.0000", L"2"},
      {"discount 1 over 3", "DiscountMoney=1", L"1", L"1", L"0.3333", L"9.6667", L"2"},
      {"0.0001 over 2", "DiscountMoney=0.0001, SellCount=2", L"1", L"1", L"0.0001", L"9.9999", L"1"},
      {"the whole line", "DiscountMoney=1", L"3", L"3", L"1.0000", L"29.0000", L"0"},
      {"a fraction with whole counts", "DiscountMoney=0", L"1.5", L"1", L"0.0000", L"15.0000", L"1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Only the line changes, not the order header. That is enough here, since the test reads the
    // generated row and does not save.
    Exec(std::string("UPDATE g_trade_goodslist SET ") + c.lineUpdate + " WHERE RecID=96012");
    Run("TradeSplitWindow", &SplitTrade, [&](htmlayout::CCoolWindow* w) {
      SplitCount(w, 96012, c.split);
      // Checked before generating: leaving the split count is enough to update the remainder.
      EXPECT_EQ(Cell(MainRow(w, 96012), L"RemainderCount"), c.remainder);
      Click(w, L"#btn_generate_new_trade");
      const std::vector<element> rows = NewRows(w);
      // Fatal, because rows[0] is read right after; it leaves the callback and not the whole test.
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(Cell(rows[0], L"SellCount"), c.count);
      EXPECT_EQ(Cell(rows[0], L"SellPrice"), L"10.0000");
      EXPECT_EQ(Cell(rows[0], L"DiscountMoney"), c.discount);
      EXPECT_EQ(Cell(rows[0], L"SellTotal"), c.total);
      EXPECT_EQ(Text(w, "#edt_oritradeno_new"), L"TB9601");
    });
  }
}

TEST_F(TradeSplitOnServer, GenerationRefusesBadCountsAndIgnoresEmptyOnes) {
  Run("TradeSplitWindow", &SplitTrade, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_generate_new_trade");  // all empty: nothing, no message
    EXPECT_TRUE(NewRows(w).empty());
    struct Bad {
      std::wstring text, message;
    } bad[] = {{L"1.2.3", L"拆分数量输入不正确！"}, {L"4", L"拆分数量不能大于销售数量！"}};
    for (const Bad& b : bad) {
      SplitCount(w, 96012, b.text);
      // The expected box and its answer are registered before the click, since the box comes up
      // while the click is being handled.
      boxes_.ExpectMessageBox(win::IDOK).Text(b.message);
      Click(w, L"#btn_generate_new_trade");
      EXPECT_TRUE(NewRows(w).empty());
      // The refused line is marked in the list so the user can find it.
      EXPECT_TRUE(MainRow(w, 96012).get_state(htmlayout::STATE_CHECKED));
    }
    // Leaving a split count drops what was generated; the totals stay until the next one.
    SplitCount(w, 96012, L"1");
    Click(w, L"#btn_generate_new_trade");
    ASSERT_EQ(NewRows(w).size(), 1u);
    // The edit is on the other line, which shows that the whole generated list is dropped and not
    // just the row of the line being edited.
    SplitCount(w, 96011, L"2");
    EXPECT_TRUE(NewRows(w).empty());
    EXPECT_EQ(Text(w, "#edt_goodstotal_new"), L"10.0000");
  });
}

// The two sides have to add up to the opened order. The new one has 10 - 0.3333 = 9.6667 and no
// postage; the main one keeps 389.4 - 10 = 379.4 of goods, all 8 of postage and 0.6667 of
// favourable, so 386.7333. Together that is 396.4.
TEST_F(TradeSplitOnServer, TotalsAndReceivableRedivision) {
  Run("TradeSplitWindow", &SplitTrade, [&](htmlayout::CCoolWindow* w) {
    SplitCount(w, 96012, L"1");
    Click(w, L"#btn_generate_new_trade");
    EXPECT_EQ(Text(w, "#edt_goodstotal_new"), L"10.0000");
    EXPECT_EQ(Text(w, "#edt_favourable_new"), L"0.3333");
    EXPECT_EQ(Text(w, "#edt_alltotal_new"), L"9.6667");
    EXPECT_EQ(Text(w, "#edt_postagetotal_new"), L"0.0000");
    EXPECT_EQ(Text(w, "#edt_goodstotal_main"), L"379.4000");
    EXPECT_EQ(Text(w, "#edt_favourable_main"), L"0.6667");
    EXPECT_EQ(Text(w, "#edt_alltotal_main"), L"386.7333");

    // A typed receivable leaves the goods totals alone and is balanced through the favourable
    // amounts. For 8.5 the new order gets 10 - 8.5 = 1.5 and the main receivable becomes 396.4 -
    // 8.5 = 387.9, so its favourable is 379.4 + 8 - 387.9 = -0.5. A negative favourable is an
    // expected result.
    struct Typed {
      std::wstring typed, mainAll, newFavourable, mainFavourable;
    } typed[] = {
        {L"0", L"396.4", L"10", L"-9"},  // the whole new goods value becomes its favourable
        {L"8.5", L"387.9", L"1.5", L"-0.5"},
    };
    for (const Typed& t : typed) {
      SCOPED_TRACE(qv::WideToUtf8(t.typed));
      Type(w, L"#edt_alltotal_new", t.typed);
      qvview::Pump();
      // Compared as decimals, so that "10" and "10.0000" count as equal.
      EXPECT_EQ(decimal(Text(w, "#edt_alltotal_main")), decimal(t.mainAll));
      EXPECT_EQ(decimal(Text(w, "#edt_favourable_new")), decimal(t.newFavourable));
      EXPECT_EQ(decimal(Text(w, "#edt_favourable_main")), decimal(t.mainFavourable));
    }
    // Refused at the save, nothing written: a negative receivable, and one the
    // stored four decimals would round apart.
    for (const wchar_t* bad : {L"-1", L"5.00001"}) {
      Type(w, L"#edt_alltotal_new", bad);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入正确的实收金额");
      Click(w, L"#btn_save");
      // After an input error the button stays usable, so the user can correct the amount and save
      // again.
      EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    }
  });
  EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM g_trade_tradelist WHERE ") + kSplitOrders), 3);
}

// The window is opened once with the setting on and once without it, which shows that the setting
// is what locks the field and that it is read again for each opening.
TEST_F(TradeSplitOnServer, ReceivableLockedBySetting) {
  Exec("INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('trade_FactreceiveCheck_ChangeMoney', '1') "
       "ON DUPLICATE KEY UPDATE CfgValue='1'");
  Run("TradeSplitWindow", &SplitTrade, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Find(w, L"#edt_alltotal_new").get_state(htmlayout::STATE_DISABLED));
  });
  // Reset does not touch g_cfg_sys, so the row has to be deleted here; left behind, it would lock
  // the receivable field for later tests that type into it.
  Exec("DELETE FROM g_cfg_sys WHERE CfgKey='trade_FactreceiveCheck_ChangeMoney'");
  Run("TradeSplitWindow", &SplitTrade, [&](htmlayout::CCoolWindow* w) {
    EXPECT_FALSE(Find(w, L"#edt_alltotal_new").get_state(htmlayout::STATE_DISABLED));
  });
}

// --- Manual split: the save

TEST_F(TradeSplitOnServer, SaveSplitsIntoTwoOrdersThatAddUpToTheOpeningOne) {
  int flagType = 0;
  // Stands in for the flag window and notes the type it is opened with.
  standIns_.Register("FlagWindow", 1, [&](const StandInRun&, void* p) { flagType = *static_cast<int*>(p); });
  const int result = Run("TradeSplitWindow", &SplitTrade, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#add_flag");
    EXPECT_EQ(flagType, 2);
    SplitCount(w, 96011, L"2");
    SplitCount(w, 96012, L"1");
    Click(w, L"#btn_generate_new_trade");
    const std::vector<element> rows = NewRows(w);
    ASSERT_EQ(rows.size(), 2u);
    // The text is typed in front of the remark copied from the line, which is why the stored
    // remark is later expected as "先发加急".
    in::TypeText(rows[0].find_first(L"[field=Remark]"), L"先发");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"拆分成功！");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  const std::string mine = std::string("FROM g_trade_tradelist WHERE TradeNO2='TB9601'");
  EXPECT_EQ(Column("SELECT COUNT(*) " + mine).at(0), "2");
  // MIN(bSplit) being 1 means that both orders are marked as split. GoodsTotal + PostageTotal -
  // FavourableTotal is summed next to RcvTotal to show that the stored receivable agrees with its
  // parts.
  EXPECT_EQ(Column("SELECT CONCAT(SUM(GoodsTotal), '/', SUM(FavourableTotal), '/', SUM(PostageTotal), '/', "
                   "SUM(GoodsTotal+PostageTotal-FavourableTotal), '/', SUM(RcvTotal), '/', MIN(bSplit)) " + mine),
            (std::vector<std::string>{"389.4000/1.0000/8.0000/396.4000/396.4000/1"}));
  // Per SKU the stored counts and discounts add up to the line as loaded.
  EXPECT_EQ(Column("SELECT CONCAT(g.SpecID, ':', SUM(g.SellCount), ':', SUM(g.DiscountMoney)) FROM g_trade_goodslist g "
                   "JOIN g_trade_tradelist t ON t.TradeID=g.TradeID WHERE t.TradeNO2='TB9601' GROUP BY g.SpecID "
                   "ORDER BY g.SpecID"),
            (std::vector<std::string>{"1:6.0000:0.0000", "4:3.0000:1.0000"}));
  const std::string newId = Column("SELECT TradeID " + mine + " AND TradeID<>9601").at(0);
  const std::string newNo = Column("SELECT TradeNO FROM g_trade_tradelist WHERE TradeID=" + newId).at(0);
  // Two of 6 and one of 3 pieces moved, so 9601 keeps 4 + 2 = 6 and the new order has 3. Both
  // still hold two kinds of goods, and the postage stays with 9601, which sorts first by its lower
  // id.
  EXPECT_EQ(Column("SELECT CONCAT(SellSkuCount, '/', GoodsTypeCount, '/', PostageTotal) FROM g_trade_tradelist "
                   "WHERE TradeID IN (9601, " + newId + ") ORDER BY TradeID"),
            (std::vector<std::string>{"6.0000/2.0000/8.0000", "3.0000/2.0000/0.0000"}));
  EXPECT_EQ(Column("SELECT Remark FROM g_trade_goodslist WHERE TradeID=" + newId + " ORDER BY SpecID"),
            (std::vector<std::string>{"先发加急", ""}));
  EXPECT_EQ(Column("SELECT PayAccount FROM g_trade_extend WHERE TradeID=" + newId),
            (std::vector<std::string>{"buyer9601@pay"}));
  // The two log entries point at each other: the opened order names its child's number and the new
  // order names its parent's.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE TradeID IN (9601, " + newId + ") ORDER BY TradeID"),
            (std::vector<std::string>{"订单拆分,子订单编号：" + newNo, "订单拆分,父订单编号：QS2026129601"}));
}

// The reply of the split's commit is lost after the server ran it: reconnected, the new
// order being there tells that it is stored; said so, and split once only.
TEST_F(TradeSplitOnServer, ASplitWhoseCommitReplyIsLostIsReadBack) {
  int result = 0;
  {
    // Lives in a block of its own so that it is gone before the checks below read through s_.
    LostCommitSession lossy(&s_);
    result = Run("TradeSplitWindow", &SplitTrade, [&](htmlayout::CCoolWindow* w) {
      SplitCount(w, 96011, L"2");
      Click(w, L"#btn_generate_new_trade");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：拆分成功！");
      // Armed right before the save, so that the commit losing its reply is the save's and not an
      // earlier one.
      lossy.Arm();
      Click(w, L"#btn_save");
    });
    // Without this check the test could pass without any reply having been lost.
    EXPECT_TRUE(lossy.Dropped());
  }
  EXPECT_EQ(result, 1);
  // Two orders mean the split was stored and not repeated; a second run of the save would have
  // left another order under the same TradeNO2.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeNO2='TB9601'").at(0), "2");
  EXPECT_EQ(Column("SELECT SUM(SellCount)=6 FROM g_trade_goodslist g JOIN g_trade_tradelist t ON t.TradeID=g.TradeID "
                   "WHERE t.TradeNO2='TB9601' AND g.SpecID=1").at(0),
            "1");
}

// The cases fall into two groups. Mistakes in the user's own input leave the save button enabled,
// while changes made by someone else after the opening disable it, because the window then shows
// an order that is out of date.
TEST_F(TradeSplitOnServer, SaveRefusalsWriteNothing) {
  const std::vector<std::string> before = Snapshot();
  // What another user does between the opening and the save, on a session of its own.
  soci::session other;
  // Needs its own connection, because s_ is the session the window under test works on.
  soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  struct Case {
    const char* name;
    std::wstring split96011, split96012;
    std::string otherChange;
    std::wstring message;
    bool buttonEnabled;
  } cases[] = {
      {"nothing generated", L"", L"", "", L"没有拆分出来的货品！", true},
      {"all pieces", L"6", L"3", "", L"不能把主订单的所有货品都拆分到新订单中！", true},
      {"price changed", L"", L"1", "UPDATE g_trade_goodslist SET SellPrice=11 WHERE RecID=96012; "
       "UPDATE g_trade_tradelist SET GoodsTotal=392.4 WHERE TradeID=9601",
       L"订单已经被系统或者其它人员修改，请刷新后重新进行修改！", false},
      {"status changed", L"", L"1", "UPDATE g_trade_tradelist SET TradeStatus=5 WHERE TradeID=9601",
       L"订单状态不是待审核，不能进行拆分！", false},
      {"pieces changed", L"", L"1", "UPDATE g_trade_tradelist SET SellSkuCount=10 WHERE TradeID=9601",
       L"请查看该订单是否有合并", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const std::vector<std::string> opening = Snapshot();
    Run("TradeSplitWindow", &SplitTrade, [&](htmlayout::CCoolWindow* w) {
      if (!c.split96011.empty()) SplitCount(w, 96011, c.split96011);
      if (!c.split96012.empty()) SplitCount(w, 96012, c.split96012);
      if (!c.split96011.empty() || !c.split96012.empty()) Click(w, L"#btn_generate_new_trade");
      std::string rest = c.otherChange;
      // Sends the statements one at a time, cut at "; ". For the last one find gives npos, substr
      // then returns the whole rest, and the loop ends.
      while (!rest.empty()) {
        const std::size_t semi = rest.find("; ");
        other << rest.substr(0, semi);
        rest = semi == std::string::npos ? "" : rest.substr(semi + 2);
      }
      // Taken after the other user's change and before the save, so any difference afterwards
      // comes from the window.
      const std::vector<std::string> changed = Snapshot();
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Click(w, L"#btn_save");
      EXPECT_EQ(!Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED), c.buttonEnabled);
      EXPECT_EQ(Snapshot(), changed);
    });
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM g_trade_tradelist WHERE ") + kSplitOrders), 3);
    // Reset has removed the log entries of 9601, so even a single one would come from the refused
    // save.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM g_trade_log WHERE TradeID=9601"), 0);
  }
  other.close();
  Reset();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TradeSplitOnServer, EmptyDocumentNumberRollsBackAndAFailureMidwayToo) {
  // Without this row no order number can be generated, which makes the save fail after it has been
  // started.
  Exec("DELETE FROM g_sys_noplan WHERE _TableName='g_trade_tradelist' AND _FieldName='TradeNO'");
  const std::vector<std::string> before = Snapshot();
  Run("TradeSplitWindow", &SplitTrade, [&](htmlayout::CCoolWindow* w) {
    SplitCount(w, 96012, L"1");
    Click(w, L"#btn_generate_new_trade");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
    Click(w, L"#btn_save");
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    EXPECT_EQ(Snapshot(), before);
    // Snapshot does not cover the header, so its total and its split mark are checked here.
    EXPECT_EQ(Column("SELECT CONCAT(GoodsTotal, '/', bSplit) FROM g_trade_tradelist WHERE TradeID=9601"),
              (std::vector<std::string>{"389.4000/0"}));
  });
  // Brings back the numbering row, so that the second save gets past the order number and reaches
  // the trigger.
  Reset();
  // Fires only for ids above 9603, which are the orders a split creates, so the seeded orders are
  // not affected. The failure comes when the new order's extend row is inserted.
  Exec("CREATE TRIGGER qv_test_split_fault BEFORE INSERT ON g_trade_extend FOR EACH ROW "
       "IF NEW.TradeID > 9603 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='扩展写入失败'; END IF");
  Run("TradeSplitWindow", &SplitTrade, [&](htmlayout::CCoolWindow* w) {
    SplitCount(w, 96012, L"1");
    Click(w, L"#btn_generate_new_trade");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"拆分失败！");
    Click(w, L"#btn_save");
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
  });
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM g_trade_tradelist WHERE ") + kSplitOrders), 3);
}

// --- Split by scheme

class TradeCommonGoodsOnServer : public TradeSplitOnServer {
 protected:
  // As the review desk does before it opens the window, on the same session.
  void CommonGoods(const std::string& ids, int count) {
    // Puts its result into temp_trades_common_goods, which belongs to the session. It therefore
    // has to run on s_ before each opening of the window, and count has to match the number of ids
    // in the list.
    ExecuteWithValues(s_, "CALL SP_TRADE_COMMON_GOODS(@common_goods_code, @common_goods_msg, :TradeIDStr, :TradeCount);",
                      {ids, count});
  }
  static element ListRow(htmlayout::CCoolWindow* w, int spec) { return Row(Find(w, L"#tb_list"), spec); }
  static void Choose(htmlayout::CCoolWindow* w, int splitId) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_splitinfo"), json::value(splitId)));
    qvview::Pump();
  }
  // Passed to the window by address; the same orders have to be given to CommonGoods as text.
  std::vector<int> ids_{9601, 9602};
};

TEST_F(TradeCommonGoodsOnServer, SchemesFillTheCountsAndTheSplitRepeats) {
  CommonGoods("9601,9602", 2);
  const int result = Run("TradeCommonGoodsWindow", &ids_, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Text(w, "#sp_tradecount"), L"2");
    EXPECT_EQ(Ids(Find(w, L"#tb_list")), (std::vector<int>{1, 4}));
    // The shared count of a SKU is the smallest that the orders hold: 6 and 6 give 6 for SKU 1, 3
    // and 2 give 2 for SKU 4.
    EXPECT_EQ(decimal(Cell(ListRow(w, 1), L"GoodsCount")), decimal(6));
    EXPECT_EQ(decimal(Cell(ListRow(w, 4), L"GoodsCount")), decimal(2));
    // A scheme with a SKU the orders do not share: the rest is filled.
    boxes_.ExpectMessageBox(win::IDOK)
        .Text(L"加载完成，公共货品不包含部分拆分策略货品，未全部加载数量！\n进行拆分前请进行确认！");
    Choose(w, 9602);
    EXPECT_EQ(Cell(ListRow(w, 1), L"SplitCount"), L"1");
    EXPECT_EQ(Cell(ListRow(w, 4), L"SplitCount"), L"0");
    EXPECT_EQ(Text(w, "#td_repeat_count"), L"1");  // its repeat count 0 leaves the field

    // The editor's changes show in the list whatever it answers.
    standIns_.Register("TradeCommonGoodsNewWindow", 2, [&](const StandInRun&, void*) {
      Exec("INSERT INTO g_cfg_tradegoodssplit (SplitID, SplitName, SplitCount) VALUES (9603, '新策略', 1)");
    });
    Click(w, L"#btn_splitinfo");
    EXPECT_TRUE(Find(w, L"#sel_splitinfo option[value=\"9603\"]"));

    boxes_.ExpectMessageBox(win::IDOK).Text(L"加载完成！");
    Choose(w, 9601);
    EXPECT_EQ(Text(w, "#td_repeat_count"), L"3");
    EXPECT_EQ(Cell(ListRow(w, 1), L"SplitCount"), L"2");
    // 2 × 4 is more than the 6 both orders hold.
    Type(w, L"#td_repeat_count", L"4");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"在指定的拆分次数下,该货品拆分量大于公共货品数量!");
    Click(w, L"#btn_save");
    EXPECT_TRUE(ListRow(w, 1).get_state(htmlayout::STATE_CHECKED));
    // Still one order per number, so the refusal came before either of them was split.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeNO2 IN ('TB9601','TB9602')"), 2);

    Type(w, L"#td_repeat_count", L"3");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量拆分成功2 个订单");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  // Each order split three times; the mains keep SKU 4 only.
  for (const char* no : {"TB9601", "TB9602"}) {
    SCOPED_TRACE(no);
    // The main order and its three split-off orders.
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeNO2='") + no + "'"), 4);
    EXPECT_EQ(Column(std::string("SELECT CONCAT(g.SpecID, ':', SUM(g.SellCount), ':', SUM(g.DiscountMoney)) FROM "
                                 "g_trade_goodslist g JOIN g_trade_tradelist t ON t.TradeID=g.TradeID WHERE t.TradeNO2='") +
                     no + "' GROUP BY g.SpecID ORDER BY g.SpecID"),
              (std::vector<std::string>{"1:6.0000:0.0000", no == std::string("TB9601") ? "4:3.0000:1.0000"
                                                                                        : "4:2.0000:0.0000"}));
  }
  EXPECT_EQ(Column("SELECT CONCAT(SUM(GoodsTotal), '/', SUM(FavourableTotal), '/', SUM(RcvTotal)) FROM "
                   "g_trade_tradelist WHERE TradeNO2='TB9601'"),
            (std::vector<std::string>{"389.4000/1.0000/396.4000"}));
}

TEST_F(TradeCommonGoodsOnServer, AllRefusedGivesTwoAndAFailingCallIsShown) {
  // Frozen orders are refused one by one, so the batch as a whole goes through with 0 orders split
  // and the window closes with 2.
  Exec("UPDATE g_trade_tradelist SET bFreezed=1 WHERE TradeID IN (9601, 9602)");
  CommonGoods("9601,9602", 2);
  standIns_.Register("ErrorListWindow", 1, [&](const StandInRun&, void*) {});
  int result = Run("TradeCommonGoodsWindow", &ids_, [&](htmlayout::CCoolWindow* w) {
    SetElemText(ListRow(w, 4), "[field=SplitCount]", L"1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量拆分成功0 个订单");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 2);

  Reset();
  Exec("CREATE TRIGGER qv_test_split_fault BEFORE INSERT ON g_trade_log FOR EACH ROW "
       "IF NEW.TradeID > 9603 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='日志写入失败'; END IF");
  // Run again because Reset has changed the orders since the first call.
  CommonGoods("9601,9602", 2);
  result = Run("TradeCommonGoodsWindow", &ids_, [&](htmlayout::CCoolWindow* w) {
    SetElemText(ListRow(w, 4), "[field=SplitCount]", L"1");
    // No text is given because the message only has to contain the trigger's text; that is looked
    // for after the click.
    boxes_.ExpectMessageBox(win::IDOK);
    Click(w, L"#btn_save");
    // Fatal, since back() on an empty list would be undefined.
    ASSERT_FALSE(boxes_.Boxes().empty());
    EXPECT_NE(boxes_.Boxes().back().text.find(L"日志写入失败"), std::wstring::npos)
        << qv::WideToUtf8(boxes_.Boxes().back().text);
    EXPECT_EQ(w->ModalResult, -1);  // still open
  });
  EXPECT_NE(result, 1);
}

TEST_F(TradeCommonGoodsOnServer, TwoSessionsEachSeeTheirOwnCommonGoods) {
  soci::session other;
  soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  CommonGoods("9601,9602", 2);
  // Order 9603 holds 2 pieces of SKU 1 and nothing else, so the other session shares only SKU 1,
  // with the smaller count of 2.
  ExecuteWithValues(other, "CALL SP_TRADE_COMMON_GOODS(@c, @m, :TradeIDStr, :TradeCount)", {"9601,9603", 2});
  std::vector<std::string> theirs;
  // The comma expression adds the cell and returns true, so the reading goes on to the next row.
  ForEachRow("SELECT CONCAT(SpecID, ':', GoodsCount) FROM temp_trades_common_goods ORDER BY SpecID", other,
             [&](const soci::row& r) { return theirs.push_back(db::CellText(r, 0)), true; });
  EXPECT_EQ(theirs, (std::vector<std::string>{"1:2.0000"}));
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', GoodsCount) FROM temp_trades_common_goods ORDER BY SpecID"),
            (std::vector<std::string>{"1:6.0000", "4:2.0000"}));
  // A second call in the other session must not disturb the two rows of this one either.
  ExecuteWithValues(other, "CALL SP_TRADE_COMMON_GOODS(@c, @m, :TradeIDStr, :TradeCount)", {"9602,9603", 2});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM temp_trades_common_goods"), (std::vector<std::string>{"2"}));
  other.close();
}

// --- Batch split by SKU

TEST_F(TradeSplitOnServer, BatchBySkuLimitsTheOrdersAndSplitsByKindOrCount) {
  // One more than the limit of 500. The same id repeated is enough, so the limit counts list
  // entries and not distinct orders.
  std::vector<int> tooMany(501, 9601);
  Run("TradeSplitGoodsWindow", &tooMany, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"#edt_splitspecbarcode", L"6900001000004");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"拆分数量过大不能超过500条!");
    Click(w, L"#btn_save");
  });
  // Still just the opened order, so nothing was split before the refusal.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeNO2='TB9601'"), 1);

  // 500 pass the check; the repeats of 9601 are refused after its one split.
  std::vector<int> ids(500, 9601);
  // Order 9603 has no SKU 4, so it adds nothing to the count of split orders.
  ids[1] = 9603;
  standIns_.Register("ErrorListWindow", 1, [&](const StandInRun&, void*) {});
  int shownCount = 0;
  const int result = Run("TradeSplitGoodsWindow", &ids, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Find(w, L"#edt_splitcount").get_state(htmlayout::STATE_READONLY));
    // Read from the field rather than written into the test, because the request below has to
    // carry whatever the field shows.
    shownCount = GetCtrlInt(w, "#edt_splitcount", 0);
    Type(w, L"#edt_splitspecbarcode", L"6900001000004");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量拆分成功1 个订单");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  std::vector<std::string> sent;
  // Looks through the requests the server side has decoded and keeps the values of the last batch
  // call.
  for (const auto& c : peer_->Connections())
    for (const DtiRequest& r : c.decoded)
      if (r.sql.find("SP_TRADE_SPLIT_SPEC_BATCH") != std::string::npos) sent = r.UseTexts();
  // Fatal, because the values are then read by index.
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_NE(sent[0].find("9601,9603,9601"), std::string::npos) << sent[0];  // the ids as the caller listed them
  EXPECT_NE(sent[2].find("6900001000004"), std::string::npos) << sent[2];   // the merchant code as text
  // Type 1 sends whatever the read-only count field gives.
  const std::string count = ":" + std::to_string(shownCount);
  EXPECT_EQ(sent[3].substr(sent[3].size() - count.size()), count) << sent[3];
  // Splitting by kind moves the whole line: all 3 pieces, and with them the full discount of 1.
  EXPECT_EQ(Column("SELECT CONCAT(g.SpecID, ':', g.SellCount, ':', g.DiscountMoney) FROM g_trade_goodslist g JOIN "
                   "g_trade_tradelist t ON t.TradeID=g.TradeID WHERE t.TradeNO2='TB9601' AND t.TradeID<>9601"),
            (std::vector<std::string>{"4:3.0000:1.0000"}));

  // By count, completely: 9602's 6 pieces of SKU 1 go out two at a time.
  std::vector<int> one{9602};
  Run("TradeSplitGoodsWindow", &one, [&](htmlayout::CCoolWindow* w) {
    // Type 2 splits by count, which unlocks the count field and makes the count mandatory.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sdp_splittype"), json::value(2)));
    qvview::Pump();
    EXPECT_FALSE(Find(w, L"#edt_splitcount").get_state(htmlayout::STATE_READONLY));
    Type(w, L"#edt_splitspecbarcode", L"6900001000001");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入拆分数量!");
    Click(w, L"#btn_save");
    Type(w, L"#edt_splitcount", L"2");
    EXPECT_TRUE(in::Click(Find(w, L"#chk_split_all")));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量拆分成功1 个订单");
    Click(w, L"#btn_save");
  });
  // 6 pieces at two each make three new orders with one line each. The line of SKU 4 comes first
  // because it keeps its old, lower RecID in the main order.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', SellCount) FROM g_trade_goodslist g JOIN g_trade_tradelist t ON "
                   "t.TradeID=g.TradeID WHERE t.TradeNO2='TB9602' ORDER BY g.RecID"),
            (std::vector<std::string>{"4:2.0000", "1:2.0000", "1:2.0000", "1:2.0000"}));
}

// --- Scheme editor

TEST_F(TradeSplitOnServer, SchemeEditorNamesQuantitiesAndAllOrNothingSaves) {
  std::vector<int> picked{4, 1};
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [&](const StandInRun&, void* p) {
    // Hands the choice back as the real picker does for its caller, by adding to the vector the
    // caller passed in.
    for (int spec : picked) static_cast<SpecPickParams*>(p)->SpecVector->push_back(spec);
  });
  Run("TradeCommonGoodsNewWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_splitinfo"), json::value(9601)));
    qvview::Pump();
    EXPECT_EQ(Text(w, "#edt_name"), L"两件T恤");
    EXPECT_EQ(Text(w, "#edt_repeat_count"), L"3");
    // Picking a SKU already listed raises its quantity; a new one comes with 1.
    Click(w, L"#btn_add_spec");
    const element list = Find(w, L"#tb_list");
    EXPECT_EQ(Cell(list.find_first(L"tr[data-SpecID=\"1\"]"), L"Num"), L"3");
    EXPECT_EQ(Cell(list.find_first(L"tr[data-SpecID=\"4\"]"), L"Num"), L"1");
    // Another scheme's name is refused; a quantity of 0 refuses the whole save.
    Type(w, L"#edt_name", L"T恤加牛仔裤");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该策略名称已被使用！");
    Click(w, L"#btn_save");
    Type(w, L"#edt_name", L"两件T恤");
    SetElemText(list.find_first(L"tr[data-SpecID=\"4\"]"), "[field=Num]", L"0");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"货品拆分数量不能为0！");
    Click(w, L"#btn_save");
    // The stored rows are unchanged although SKU 1 already stood at 3 in the window: one bad
    // quantity keeps the valid ones from being saved too.
    EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', Num) FROM g_cfg_tradegoodssplitdetail WHERE SplitID=9601"),
              (std::vector<std::string>{"1:2.0000"}));
    // Its own name is accepted.
    SetElemText(list.find_first(L"tr[data-SpecID=\"4\"]"), "[field=Num]", L"2");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存完成！");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', Num) FROM g_cfg_tradegoodssplitdetail WHERE SplitID=9601 ORDER BY SpecID"),
            (std::vector<std::string>{"1:3.0000", "4:2.0000"}));

  // A failure in the middle leaves the scheme as it was.
  Exec("CREATE TRIGGER qv_test_split_fault BEFORE INSERT ON g_cfg_tradegoodssplitdetail FOR EACH ROW "
       "IF NEW.SplitID = 9602 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='明细写入失败'; END IF");
  Run("TradeCommonGoodsNewWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_splitinfo"), json::value(9602)));
    qvview::Pump();
    Type(w, L"#edt_name", L"改名");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存发生异常");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(Column("SELECT SplitName FROM g_cfg_tradegoodssplit WHERE SplitID=9602"),
            (std::vector<std::string>{"T恤加牛仔裤"}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM g_cfg_tradegoodssplitdetail WHERE SplitID=9602"), 2);
  // Dropped here so that the rest of the test saves without the fault in place.
  Exec("DROP TRIGGER IF EXISTS qv_test_split_fault");

  // A new scheme, then deleted with its rows.
  picked = {7};
  Run("TradeCommonGoodsNewWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_del_splitinfo");  // "新建" chosen: nothing asked
    Type(w, L"#edt_name", L"单条牛仔裤");
    Click(w, L"#btn_add_spec");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存完成！");
    Click(w, L"#btn_save");
    // After the save the new scheme is the selected one, so its id can be read from the selection.
    const int id = GetCtrlInt(w, "#sel_splitinfo", 0);
    // No repeat count was entered, which is stored as 0.
    EXPECT_EQ(Column("SELECT CONCAT(SplitCount, ':', OperatorID) FROM g_cfg_tradegoodssplit WHERE SplitID=:id", {id}),
              (std::vector<std::string>{"0.0000:1"}));
    // The two boxes come in this order: the question, answered with yes, then the notice that the
    // scheme is gone.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除此策略?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功");
    Click(w, L"#btn_del_splitinfo");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM g_cfg_tradegoodssplitdetail WHERE SplitID=" + std::to_string(id)), 0);
    EXPECT_EQ(Text(w, "#edt_name"), L"");
  });
  EXPECT_EQ(Count("SELECT COUNT(*) FROM g_cfg_tradegoodssplit WHERE SplitName='单条牛仔裤'"), 0);
}

// The replies of the scheme editor's commits are lost after the server ran them:
// reconnected, the stored scheme tells, for a new one (found by its name), an edit and
// a delete; each is said to be done, and done once.
TEST_F(TradeSplitOnServer, SchemeSavesWhoseCommitReplyIsLostAreReadBack) {
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [&](const StandInRun&, void* p) {
    static_cast<SpecPickParams*>(p)->SpecVector->push_back(7);
  });
  {
    LostCommitSession lossy(&s_);
    Run("TradeCommonGoodsNewWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"#edt_name", L"断线新建");
      Click(w, L"#btn_add_spec");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存完成！");
      // Armed separately for each of the three commits, and Dropped is asked after each to show
      // that this one really lost its reply.
      lossy.Arm();
      Click(w, L"#btn_save");
      EXPECT_TRUE(lossy.Dropped());
      const int id = GetCtrlInt(w, "#sel_splitinfo", 0);
      // The join gives one row per detail, so a scheme whose detail row was stored twice would
      // show up as a second entry.
      EXPECT_EQ(Column("SELECT CONCAT(SplitName, ':', d.SpecID, ':', d.Num) FROM g_cfg_tradegoodssplit s JOIN "
                       "g_cfg_tradegoodssplitdetail d ON d.SplitID=s.SplitID WHERE s.SplitID=:id",
                       {id}),
                (std::vector<std::string>{"断线新建:7:1.0000"}));

      SetElemText(Find(w, L"#tb_list").find_first(L"tr[data-SpecID=\"7\"]"), "[field=Num]", L"2");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存完成！");
      lossy.Arm();
      Click(w, L"#btn_save");
      EXPECT_TRUE(lossy.Dropped());
      // Still a single row, now with 2: the edit replaced the old quantity and was not applied on
      // top of it.
      EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', Num) FROM g_cfg_tradegoodssplitdetail WHERE SplitID=:id", {id}),
                (std::vector<std::string>{"7:2.0000"}));

      boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除此策略?");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：删除成功");
      lossy.Arm();
      Click(w, L"#btn_del_splitinfo");
      EXPECT_TRUE(lossy.Dropped());
      EXPECT_EQ(Text(w, "#edt_name"), L"");
    });
  }
  // Searched by name and not by id, so a second copy of the scheme left by a repeated save would
  // be found as well.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM g_cfg_tradegoodssplit WHERE SplitName='断线新建'"), 0);
}

}  // namespace
}  // namespace qvtest
