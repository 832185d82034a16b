// Scans turned into SKUs, the SKU-of-goods check, the goods edit log and the
// position-use checks on the wire, with the barcode choice window stood in.
#include <optional>
#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "services/goods_utils/goods_queries.h"
#include "support/stand_in_windows.h"
#include "support/win_fixture.h"
#include "support/win_responder.h"
#include "tests/services/export_fixture.h"
#include "tests/services/trade_script_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;
using Texts = std::vector<std::string>;

// The columns stand in the order in which BarRow lays out its cells. Blocked goods and SKUs are
// filtered out by the statement itself, so the scripted replies hold only rows that have passed
// it.
const char kBarcode[] =
    "select gbar.SpecID,type,gs.GoodsID,gg.bNeedSNcode,gbar.GoodsCount from g_goods_barcode gbar  LEFT JOIN  "
    "g_goods_goodsspec gs ON gbar.SpecID=gs.SpecID  LEFT JOIN g_goods_goodslist gg ON gg.GoodsID = "
    "gs.GoodsID  "
    "where gbar.BarCode=:BarCode and gg.bBlockUp = 0 and gs.bBlockUp=0 ";
// SNStatus=0 is part of the condition, so a used SN code comes back as no rows at all. That empty
// reply is what sends ResolveSnCode on to the barcode statement.
const char kSnCode[] =
    "select gsn.SpecID,SNStatus,gs.GoodsID,gsn.SNcode from g_goods_sncode gsn  LEFT JOIN  g_goods_goodsspec "
    "gs ON "
    "gsn.SpecID=gs.SpecID  LEFT JOIN g_goods_goodslist g ON gs.GoodsID=g.GoodsID  where gsn.SNcode=:SNcode "
    "AND "
    "g.bBlockUp=0 AND gs.bBlockUp=0 and SNStatus=0";

// A hit as JSON text, its keys in their order; "0" for the integer 0.
std::string HitText(const json::value& v) {
  return v.to_utf8(json::CVT_JSON_LITERAL);
}

// Runs the queries against a scripted server. A test queues replies with Expect in the order the
// statements should come, calls GoodsUtils, and uses ExpectScriptDone to confirm that none is left
// over. Requests() then shows the bound values as name=type:value, such as "SpecID=3:4", with 3
// for integers and 1 for text. A value bound by position has no name, as in "=3:5".
class GoodsQueriesTest : public qvtest::TradeScriptTest {
 protected:
  static DtiValue I(int v) { return DtiValue::Int(v, 4); }
  // The count is passed as decimal text, such as "6.0000", and the code under test has to turn it
  // into the plain 6 seen in the expected JSON.
  static std::vector<DtiValue> BarRow(int spec, int type, int goods, int needSn, const char* count) {
    return {I(spec), I(type), I(goods), I(needSn), DtiValue::Str(count, 3)};
  }
  static DtiResultSet BarRows(std::vector<std::vector<DtiValue>> rows) {
    return Rows({{"SpecID", 4}, {"type", 4}, {"GoodsID", 4}, {"bNeedSNcode", 4}, {"GoodsCount", 3}},
                std::move(rows));
  }
  // Each row has status 0 and goods 30; only the SKU varies.
  static DtiResultSet SnRows(std::vector<int> specs) {
    std::vector<std::vector<DtiValue>> rows;
    for (int s : specs) rows.push_back({I(s), I(0), I(30), DtiValue::Str("SN1")});
    return Rows({{"SpecID", 4}, {"SNStatus", 4}, {"GoodsID", 4}, {"SNcode", 0}}, std::move(rows));
  }
  // The default of -1000 is none of the codes compared below, so a result without a code fails the
  // check instead of passing as 0.
  static int Code(const json::value& r) { return r.get_item("code").get(-1000); }
  static std::wstring Msg(const json::value& r) { return r.get_item("msg").to_string(); }
};

TEST_F(GoodsQueriesTest, BarcodesResolveToOneHitOrTheUsersChoice) {
  const auto two = BarRows({BarRow(2, 0, 1, 0, "1.0000"), BarRow(3, 0, 1, 0, "1.0000")});
  struct Case {
    const char* what;
    DtiResultSet reply;
    bool useCount;
    int windowResult;  // 0: the window must not run
    std::string hit;
  };
  // For the pack, type 2 sets bFit to 1 and puts the goods ID 31 where the SKU 69 would stand. A
  // count of "6.0000" gives 6 with useCount and 1 without it. No rows, a null cell, a server error
  // and a missing choice window all end as "0", so the caller cannot tell them apart from the
  // result.
  const Case cases[] = {
      {"nothing", BarRows({}), true, 0, "0"},
      {"one SKU", BarRows({{BarRow(67, 0, 30, 1, "1.0000")}}), false, 0,
       "{\"bFit\":0,\"SpecID\":67,\"GoodsCount\":1,\"bSNCode\":0,\"bNeedSNcode\":1}"},
      {"a pack stands for its goods", BarRows({{BarRow(69, 2, 31, 0, "1.0000")}}), false, 0,
       "{\"bFit\":1,\"SpecID\":31,\"GoodsCount\":1,\"bSNCode\":0,\"bNeedSNcode\":0}"},
      {"the count when asked for", BarRows({{BarRow(65, 0, 29, 0, "6.0000")}}), true, 0,
       "{\"bFit\":0,\"SpecID\":65,\"GoodsCount\":6,\"bSNCode\":0,\"bNeedSNcode\":0}"},
      {"one piece when not", BarRows({{BarRow(65, 0, 29, 0, "6.0000")}}), false, 0,
       "{\"bFit\":0,\"SpecID\":65,\"GoodsCount\":1,\"bSNCode\":0,\"bNeedSNcode\":0}"},
      {"two SKUs, no choice window", two, false, kUnknownWindowResult, "0"},
      {"a null cell is a failure", BarRows({{I(5), I(0), I(2), DtiValue::Null(4), DtiValue::Str("1", 3)}}),
       false, 0, "0"},
      {"a server error", DtiResultSet::Error(1146, "Table doesn't exist"), false, 0, "0"},
  };
  win::HWND parent = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::StandInWindows standIns;
    std::size_t offered = 0;
    // A choice window that cannot be opened: the built one made missing for the case.
    if (c.windowResult == kUnknownWindowResult) standIns.Unregister("BarCodeSelectWindow");
    if (c.windowResult != 0 && c.windowResult != kUnknownWindowResult) {
      standIns.Register("BarCodeSelectWindow", c.windowResult, [&](const qvtest::StandInRun&, void* param) {
        auto* hits = static_cast<std::vector<json::value>*>(param);
        offered = hits->size();
        if (c.windowResult != 1) return;
        json::value chosen = json::value::make_map();
        chosen.set_item("bFit", json::value(0));
        chosen.set_item("SpecID", (*hits)[1].get_item("SpecID"));
        chosen.set_item("GoodsCount", json::value(1));
        chosen.set_item("bSNCode", json::value(0));
        hits->clear();
        hits->push_back(chosen);
      });
    }
    Start();
    script->Expect(kBarcode, c.reply);
    // A choice window that cannot be opened says so.
    std::optional<qvtest::ScriptedResponder> boxes;
    // The responder exists only in the round that should show a box, and its step is queued first
    // because the box comes up inside the call below. No pending step afterwards proves that it
    // was shown.
    if (c.windowResult == kUnknownWindowResult) boxes.emplace().ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
    const json::value hit = GoodsUtils::ResolveBarcode(parent, L"6900009000002", c.useCount);
    if (boxes) {
      EXPECT_EQ(boxes->PendingSteps(), 0u);
    }
    // Comparing text also fixes the order of the keys and the integer form of the count.
    EXPECT_EQ(HitText(hit), c.hit);
    ExpectScriptDone();
    EXPECT_EQ(script->Requests()[0].UseTexts(), (Texts{"BarCode=1:6900009000002"}));
    const auto runs = standIns.Runs();
    if (c.windowResult == 0 || c.windowResult == kUnknownWindowResult) {
      EXPECT_TRUE(runs.empty());
    } else {
      ASSERT_EQ(runs.size(), 1u);
      EXPECT_TRUE(runs[0].modal);
      EXPECT_EQ(runs[0].parent, parent);
      EXPECT_EQ(offered, 2u);
    }
  }
}

TEST_F(GoodsQueriesTest, SnCodesFallBackToTheBarcodeAndLetServerErrorsThrough) {
  Start();
  // An SN hit needs one statement only. Its JSON has no GoodsCount and no bNeedSNcode, unlike a
  // barcode hit.
  script->Expect(kSnCode, SnRows({68}));
  EXPECT_EQ(HitText(GoodsUtils::ResolveSnCode(nullptr, L"SN2026000001")),
            "{\"SpecID\":68,\"bFit\":0,\"bSNCode\":1}");
  EXPECT_EQ(script->Requests()[0].UseTexts(), (Texts{"SNcode=1:SN2026000001"}));

  // A used SN code that is some SKU's barcode: the barcode's hit, counted as one.
  script->Expect(kSnCode, SnRows({}));
  // The barcode row says 6 pieces, but this path does not ask for the count, so the hit carries 1.
  script->Expect(kBarcode, BarRows({{BarRow(66, 0, 29, 0, "6.0000")}}));
  EXPECT_EQ(HitText(GoodsUtils::ResolveSnCode(nullptr, L"6900001000066")),
            "{\"bFit\":0,\"SpecID\":66,\"GoodsCount\":1,\"bSNCode\":0,\"bNeedSNcode\":0}");
  script->Expect(kSnCode, SnRows({}));
  // Only when both lookups come back empty is the answer "0".
  script->Expect(kBarcode, BarRows({}));
  EXPECT_EQ(HitText(GoodsUtils::ResolveSnCode(nullptr, L"SN2026000002")), "0");
  ExpectScriptDone();

  // A failed SN lookup is thrown and does not fall back to the barcode. ResolveBarcode, given the
  // same error, answers "0".
  script->Expect(kSnCode, DtiResultSet::Error(1146, "Table doesn't exist"));
  EXPECT_THROW(GoodsUtils::ResolveSnCode(nullptr, L"SN1"), soci::soci_error);
}

TEST_F(GoodsQueriesTest, SpecOfGoodsNamesBothInFullWhenItDoesNotBelong) {
  const char check[] = "select SpecID from g_goods_goodsspec where GoodsID=:GoodsID and SpecID=:SpecID";
  // Long enough to show that the name reaches the message uncut.
  const std::string longName(300, 'x');
  Start();
  // All five replies are queued ahead for three calls. The first call uses one, the second uses
  // the empty check and both names, and the third gets the server error.
  script->Expect(check, Rows({{"SpecID", 4}}, {{I(4)}}));
  script->Expect(check, Rows({{"SpecID", 4}}, {}));
  script->Expect("select GoodsName from g_goods_goodslist where GoodsID=:GoodsID",
                 Rows({{"GoodsName", 0}}, {{DtiValue::Str(longName)}}));
  script->Expect("select SpecName from g_goods_goodsspec where SpecID=:SpecID",
                 Rows({{"SpecName", 0}}, {{DtiValue::Str("小码")}}));
  script->Expect(check, DtiResultSet::Error(2013, "Lost connection"));
  const json::value ok = GoodsUtils::CheckSpecOfGoods(2, 4);
  EXPECT_EQ(Code(ok), 0);
  EXPECT_EQ(Msg(ok), L"success");
  const json::value other = GoodsUtils::CheckSpecOfGoods(2, 1);
  // The code separates the outcomes: 0 when the SKU belongs to the goods, -1 when it does not, -99
  // when the check itself failed. A server error ends up in the result and is not thrown.
  EXPECT_EQ(Code(other), -1);
  EXPECT_EQ(Msg(other), L"货品对应的规格不存在 \n 货品名称: " + std::wstring(300, L'x') + L" \n 规格: 小码");
  const json::value failed = GoodsUtils::CheckSpecOfGoods(2, 1);
  EXPECT_EQ(Code(failed), -99);
  EXPECT_EQ(Msg(failed), L"未知错误");
  ExpectScriptDone();
  EXPECT_EQ(script->Requests()[0].UseTexts(), (Texts{"GoodsID=3:2", "SpecID=3:4"}));
}

TEST_F(GoodsQueriesTest, EditLogLinesByTheCurrentUserFromIntegerIdsOnly) {
  Start();
  script->Expect(
      "insert into g_goods_editlog(GoodsID, OperatorID, Summary) values (:GoodsID, :OperatorID, :Summary) ",
      DtiResultSet::Affected(1));
  script->Expect(
      "INSERT INTO g_goods_editlog(GoodsID, OperatorID, Summary) SELECT GoodsID,:OperatorID,:Summary FROM "
      "g_goods_goodslist WHERE GoodsID IN (1,99,-2)",
      DtiResultSet::Affected(2));
  GoodsUtils::InsertGoodsEditLog(5, L"零售价从 1 修改为 2");
  GoodsUtils::InsertGoodsEditLogBatch({1, 99, -2}, L"批量修改分类");
  ExpectScriptDone();
  const auto requests = script->Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The single insert binds its three values by position, so the names are empty. The 7 is the
  // current user's ID, which the caller does not pass.
  EXPECT_EQ(requests[0].UseTexts(), (Texts{"=3:5", "=3:7", "=1:零售价从 1 修改为 2"}));
  // The batch binds only operator and summary. The goods IDs stand in the statement text itself,
  // written from integers, which is why -2 appears there unchanged.
  EXPECT_EQ(requests[1].UseTexts(), (Texts{"OperatorID=3:7", "Summary=1:批量修改分类"}));

  script->Expect("", DtiResultSet::Error(1146, "Table 'quorv.g_goods_editlog' doesn't exist"));
  EXPECT_THROW(GoodsUtils::InsertGoodsEditLog(5, L"x"), soci::soci_error);
}

// The batch insert reports trouble in a message box and returns normally, while the single insert
// throws on the same server error.
TEST_F(GoodsQueriesTest, BatchLogFailuresAndAnEmptyListAreShownWithoutOwner) {
  Start();
  qvtest::ScriptedResponder boxes;
  boxes.ExpectMessageBox(win::IDOK)
      .Owner(nullptr)
      .Caption(L"雀洛管理系统")
      .Text(L"日志生成错误，货品id传参为空");
  GoodsUtils::InsertGoodsEditLogBatch({}, L"x");
  // An empty list is turned away before any statement is sent; "IN ()" would not be valid SQL.
  EXPECT_TRUE(script->Requests().empty());
  script->Expect("", DtiResultSet::Error(1146, "Table 'quorv.g_goods_editlog' doesn't exist"));
  boxes.ExpectMessageBox(win::IDOK)
      .Owner(nullptr)
      .Caption(L"雀洛管理系统")
      .Text(L"Table 'quorv.g_goods_editlog' doesn't exist");
  // The box shows the server's own text, and the call does not throw.
  GoodsUtils::InsertGoodsEditLogBatch({3}, L"x");
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  ExpectScriptDone();
}

TEST_F(GoodsQueriesTest, ShelfUseStopsAtTheFirstUsedPosition) {
  const char positions[] = "SELECT PositionsID FROM g_cfg_positionslist WHERE ShelfID=:nGoodsID ";
  const char used[] = "SELECT  RecID FROM g_stock_positions WHERE PositionsID=:id limit 1";
  const auto ids = [](std::vector<int> v) {
    std::vector<std::vector<DtiValue>> rows;
    for (int i : v) rows.push_back({I(i)});
    return Rows({{"PositionsID", 4}}, std::move(rows));
  };
  const DtiResultSet none = Rows({{"RecID", 4}}, {});
  Start();
  // Shelf 2 has positions 4, 5 and 6. Position 4 is free and 5 has a stock record, so no reply is
  // queued for 6; asking about it would upset the script.
  script->Expect(positions, ids({4, 5, 6}));
  script->Expect(used, none);
  script->Expect(used, Rows({{"RecID", 4}}, {{I(11)}}));
  EXPECT_TRUE(GoodsUtils::IsShelfUsed(2));
  // A shelf without positions counts as unused, with no further statement.
  script->Expect(positions, ids({}));
  EXPECT_FALSE(GoodsUtils::IsShelfUsed(4));
  script->Expect(positions, ids({5}));
  script->Expect(used, none);
  EXPECT_FALSE(GoodsUtils::IsShelfUsed(9));
  ExpectScriptDone();
  const auto requests = script->Requests();
  // Three statements for shelf 2, one for shelf 4 and two for shelf 9.
  ASSERT_EQ(requests.size(), 6u);
  // The shelf ID is bound by position, so the name in the statement does not show. The position
  // check binds its value by the name id.
  EXPECT_EQ(requests[0].UseTexts(), (Texts{"=3:2"}));
  EXPECT_EQ(requests[1].UseTexts(), (Texts{"id=3:4"}));
  EXPECT_EQ(requests[2].UseTexts(), (Texts{"id=3:5"}));

  script->Expect(used, DtiResultSet::Error(1146, "Table doesn't exist"));
  EXPECT_THROW(GoodsUtils::IsPositionUsed(1), soci::soci_error);
}

// The choice window over real hits: SKUs 2 and 3 share a barcode, SKU 4 is blocked.
class GoodsChoiceTest : public qvtest::ServicesWindowTest {
 protected:
  // Adds the columns and tables that the two lookups read, before the rows that fill them. SKU 4
  // carries the same barcode and SN code as the others, so it would turn up as a third hit if the
  // filter on blocked SKUs were lost.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    db_.Exec(R"(
      alter table g_goods_goodslist add column bBlockUp INT default 0;
      alter table g_goods_goodslist add column bNeedSNcode INT default 0;
      alter table g_goods_goodsspec add column bBlockUp INT default 0;
      create table g_goods_barcode(SpecID INT, BarCode VARCHAR(255), GoodsCount DECIMAL(19,4), type INT);
      create table g_goods_sncode(SpecID INT, SNcode VARCHAR(255), SNStatus INT);
      insert into g_goods_goodslist(GoodsID, GoodsName) values (1, '纯棉T恤');
      insert into g_goods_goodsspec(SpecID, GoodsID, SpecName, bBlockUp) values (2, 1, '中码', 0), (3, 1, '大码', 0),
                                                                          (4, 1, '加大', 1);
      insert into g_goods_barcode values (2, '690', 1, 0), (3, '690', 1, 0), (4, '690', 1, 0);
      insert into g_goods_sncode values (2, 'SN1', 0), (3, 'SN1', 0), (4, 'SN1', 0);
    )");
  }
  // One registry serves all rounds of a test, unlike in the scripted tests, where each round makes
  // its own.
  qvtest::StandInWindows standIns;
};

TEST_F(GoodsChoiceTest, SeveralHitsAreOfferedAndOnlyTheChosenOneComesBack) {
  qvtest::ScriptedWindowClass cls;
  win::HWND parent = cls.Create();
  struct Case {
    int result;
    bool sn;
    std::string hit;
  };
  // Each lookup is run once with a pick and once without. Any result other than 1 must give "0",
  // even though two valid hits were found.
  const Case cases[] = {
      {1, false, R"({"bFit":0,"SpecID":3,"GoodsCount":1,"bSNCode":0})"},
      {2, false, "0"},
      {1, true, R"({"bFit":0,"SpecID":3,"GoodsCount":1,"bSNCode":1})"},
      {0, true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.result) + (c.sn ? " sn" : " barcode"));
    std::vector<int> offered;
    // Registered anew each round, because the callback refers to that round's offered and c.
    standIns.Register("BarCodeSelectWindow", c.result, [&](const qvtest::StandInRun&, void* param) {
      auto* hits = static_cast<std::vector<json::value>*>(param);
      for (const json::value& h : *hits) offered.push_back(h.get_item("SpecID").get(0));
      // Leaves both hits in the list, so the "0" expected here shows that leftovers are not
      // mistaken for a choice.
      if (c.result != 1) return;
      json::value chosen = json::value::make_map();
      chosen.set_item("bFit", json::value(0));
      // Takes the second hit, SKU 3. A lookup that simply returned the first would give 2 and
      // fail.
      chosen.set_item("SpecID", (*hits)[1].get_item("SpecID"));
      chosen.set_item("GoodsCount", json::value(1));
      // The map has no bNeedSNcode, and neither has the expected text: the chosen entry comes back
      // as the window wrote it.
      chosen.set_item("bSNCode", json::value(c.sn ? 1 : 0));
      hits->clear();
      hits->push_back(chosen);
    });
    // Drops the runs of earlier rounds, so that the count of one below speaks for this call alone.
    standIns.ClearRuns();
    const json::value hit =
        c.sn ? GoodsUtils::ResolveSnCode(parent, L"SN1") : GoodsUtils::ResolveBarcode(parent, L"690", true);
    EXPECT_EQ(HitText(hit), c.hit);
    EXPECT_EQ(offered, (std::vector<int>{2, 3}));
    const auto runs = standIns.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].modal);
    EXPECT_EQ(runs[0].parent, parent);
  }
}

}  // namespace
