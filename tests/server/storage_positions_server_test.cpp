// Storage positions on the private MariaDB: the default-position swap, the position
// editor's single and batch saves and the expiry-date shelving, with the demo rows of
// warehouse 51001 (positions HW-A-01 51001, HW-A-02 51002, HW-A-03 51003, HW-B-01
// 51004; temporary -51001) put back before each case.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/stock_utils/positions.h"
#include "widgets/page_init/page_rights.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Spliced in after WHERE or AND, so the resets touch only the five demo SKUs. BETWEEN takes in
// both ends, 51001 and 51005.
constexpr const char* kSkus = "SpecID BETWEEN 51001 AND 51005";

// Runs every case on the session s_ with real rows in the stock tables. A case sets its rows up
// with Exec, drives a window or StockUtils, then compares State, Everything or Log with texts
// written out in full. Since the code under test commits, nothing undoes itself: Reset has to put
// the rows back both before and after each case.
class StoragePositionsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before any statement goes out on s_.
    if (HasFatalFailure()) return;
    Reset();
  }
  void TearDown() override {
    // Comes before the base's TearDown because it still sends statements through s_.
    Reset();
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  void Reset() {
    // A case that ends early can leave the trigger of FailLogOf behind, and log inserts of later
    // cases would then fail. IF EXISTS lets this pass when there is none.
    Exec("DROP TRIGGER IF EXISTS qv_test_positions_fault");
    Exec(std::string("DELETE FROM g_stock_operpositionslog WHERE ") + kSkus);
    Exec(std::string("DELETE FROM g_stock_positions WHERE ") + kSkus);
    // The rows cover the corner cases: 51001 lies on two positions and the temporary one, 51002 on
    // two without a temporary row, 51003 only on the temporary one, 51004 on one without a
    // temporary row, and 51005 has rows but no default. The expected texts of the cases count on
    // these stocks, priorities and dates.
    Exec("INSERT INTO g_stock_positions (RecID, PositionsID, SpecID, WarehouseID, Priority, Stock, ProductionDate, "
         "Shelflife) VALUES (51001, 51001, 51001, 51001, 100, 12, '2026-03-01', '2027-03-01'), "
         "(51002, 51002, 51001, 51001, 200, 0, NULL, NULL), (51003, -51001, 51001, 51001, 300, 8, NULL, NULL), "
         "(51004, 51001, 51002, 51001, 100, 3, '2026-04-01', '2027-04-01'), "
         "(51005, 51002, 51002, 51001, 200, 5, '2026-05-01', '2027-05-01'), "
         "(51006, -51001, 51003, 51001, 100, 12, NULL, NULL), (51007, 51002, 51004, 51001, 100, 2, '2026-04-01', NULL), "
         "(51008, 51004, 51005, 51001, 200, 4, NULL, NULL), (51009, -51001, 51005, 51001, 300, 6, NULL, NULL)");
    // This is an UPDATE, so it resets the default of a stock row that exists but does not bring
    // back a deleted one. A case that deletes a row of g_stock_spec must insert it again itself.
    Exec("UPDATE g_stock_spec SET PositionsID = CASE SpecID WHEN 51003 THEN -51001 WHEN 51004 THEN 51002 "
         "WHEN 51005 THEN 0 ELSE 51001 END WHERE WarehouseID = 51001 AND " + std::string(kSkus));
  }
  // "position=stock@priority dates" of the SKU's rows by position, then its default.
  std::string State(int spec) {
    const std::string id = std::to_string(spec);
    // CONCAT gives NULL as soon as one part is NULL, hence an IFNULL around each date, around the
    // list (NULL when the SKU has no rows) and around the default. Positions sort as numbers, so
    // the temporary -51001 comes first. A seeded row reads "51001=12@100 2026-03-01/2027-03-01",
    // and a missing date shows as "-".
    return Column("SELECT CONCAT(IFNULL((SELECT GROUP_CONCAT(CONCAT(PositionsID, '=', FLOOR(Stock), '@', Priority, "
                  "' ', IFNULL(ProductionDate, '-'), '/', IFNULL(Shelflife, '-')) ORDER BY PositionsID) FROM "
                  "g_stock_positions WHERE WarehouseID = 51001 AND SpecID = " + id + "), ''), ' default ', "
                  "IFNULL((SELECT PositionsID FROM g_stock_spec WHERE WarehouseID = 51001 AND SpecID = " + id +
                  "), 'none'))")
        .at(0);
  }
  // A snapshot for the cases that must leave nothing behind: the state of all five SKUs and the
  // number of their log rows. Equal texts before and after mean that no row, default or log line
  // was kept.
  std::string Everything() {
    std::string all;
    for (int spec = 51001; spec <= 51005; ++spec) all += State(spec) + "\n";
    return all + Column(std::string("SELECT COUNT(*) FROM g_stock_operpositionslog WHERE ") + kSkus).at(0);
  }
  // The statement has no ORDER BY, so the order of several lines would be open. The cases here
  // expect one line at most.
  std::vector<std::string> Log(int spec) {
    return Column("SELECT OperateDetail FROM g_stock_operpositionslog WHERE WarehouseID = 51001 AND SpecID = " +
                  std::to_string(spec));
  }
  // The log line of that SKU fails on the server.
  void FailLogOf(int spec) {
    // SIGNAL makes the INSERT itself fail with this message, while log lines of other SKUs still
    // go in. The save therefore breaks after its earlier statements have run, which is what shows
    // whether they are rolled back. The trigger has one fixed name, so drop it before making
    // another.
    Exec("CREATE TRIGGER qv_test_positions_fault BEFORE INSERT ON g_stock_operpositionslog FOR EACH ROW "
         "IF NEW.SpecID = " + std::to_string(spec) + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='日志写入失败'; END IF");
  }
  static json::value Params(std::initializer_list<std::pair<const char*, json::value>> items) {
    json::value m = json::value::make_map();
    for (const auto& [k, v] : items) m.set_item(k, v);
    return m;
  }
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* sel, int id) {
    EXPECT_TRUE(in::ChooseOption(Find(w, sel), json::value(id))) << qv::WideToUtf8(sel) << " " << id;
  }
  // An empty text is allowed and leaves the field without a date, as the batch add does for both
  // of its dates.
  static void Date(htmlayout::CCoolWindow* w, const wchar_t* sel, const wchar_t* text) {
    EXPECT_TRUE(in::SetDateValue(Find(w, sel), text));
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) { EXPECT_TRUE(in::Click(Find(w, sel))); }
};

TEST_F(StoragePositionsOnServer, SetDefaultPositionSwapsOnlyWithAPartnerRow) {
  struct Case {
    const char* what;
    int spec;
    const char* setUp;
    int position;
    std::string state;
  };
  // The default is exchanged by swapping priorities. In the first case 51001 has 100 and 51002 has
  // 200; afterwards 51002 has 100, 51001 has 200 and the default is 51002. Where the old default
  // has no row of the SKU (default 0, or 51005 for SKU 51004) there is nothing to swap with, so
  // the priorities stay and only the default changes. Without a stock row none is created, and the
  // default reads "none".
  for (const Case& c : std::vector<Case>{
           {"swap with the former default", 51001, "", 51002,
            "-51001=8@300 -/-,51001=12@200 2026-03-01/2027-03-01,51002=0@100 -/- default 51002"},
           {"already the default", 51001, "", 51001,
            "-51001=8@300 -/-,51001=12@100 2026-03-01/2027-03-01,51002=0@200 -/- default 51001"},
           {"default 0", 51005, "", 51004, "-51001=6@300 -/-,51004=4@200 -/- default 51004"},
           {"no stock row", 51005, "DELETE FROM g_stock_spec WHERE WarehouseID = 51001 AND SpecID = 51005", 51004,
            "-51001=6@300 -/-,51004=4@200 -/- default none"},
           {"default without a row", 51004,
            "INSERT INTO g_stock_positions (PositionsID, SpecID, WarehouseID, Priority, Stock) VALUES "
            "(51003, 51004, 51001, 300, 1)",
            51003, "51002=2@100 2026-04-01/-,51003=1@300 -/- default 51003"},
       }) {
    SCOPED_TRACE(c.what);
    // The cases share SKUs, so each must start from the seeded rows and not from what the one
    // before it left.
    Reset();
    // An empty setUp means that the case needs no statement of its own.
    if (*c.setUp) Exec(c.setUp);
    // This case needs a second statement: the default must point to a position on which SKU 51004
    // has no row.
    if (std::string(c.what) == "default without a row")
      Exec("UPDATE g_stock_spec SET PositionsID = 51005 WHERE WarehouseID = 51001 AND SpecID = 51004");
    StockUtils::SetDefaultPosition(c.spec, 51001, c.position);
    EXPECT_EQ(State(c.spec), c.state);
  }
  // Puts back the stock row that the "no stock row" case deleted, since Reset only updates
  // existing ones. IGNORE keeps a row that is already there.
  Exec("INSERT IGNORE INTO g_stock_spec (RecID, WarehouseID, SpecID, Stock, PriceCost, PositionsID) VALUES "
       "(51005, 51001, 51005, 10, 20, 0)");
}

TEST_F(StoragePositionsOnServer, SingleAddRefusesADuplicateAndKeepsNothingOfAFailure) {
  const std::string before = Everything();
  auto add = [&](int position, const std::wstring& box) {
    // Type picks what the window does: 0 changes one row, 1 adds one, 2 adds for a batch of SKUs
    // and 3 changes a batch.
    json::value m = Params({{"Type", json::value(1)}, {"SpecID", json::value(51001)}, {"WarehouseID", json::value(51001)}});
    return Run("AddPositionsWindow", &m, [&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(Find(w, L"[field=SpecBarcode]").get_value().to_string(), L"QV51001-BU");
      EXPECT_EQ(Find(w, L"[field=WarehouseName]").get_value().to_string(), L"货位演示仓");
      Choose(w, L"#sel_pos", position);
      Date(w, L"#productiondate", L"2026-06-01");
      Date(w, L"#shelflife", L"2027-06-01");
      in::Check(Find(w, L"#cb_defpos"), true);
      in::Check(Find(w, L"#cb_transfer"), true);
      // The expected box is queued before the click, because the click is what brings it up.
      boxes_.ExpectMessageBox(win::IDOK).Text(box);
      Click(w, L"#btn_save");
    });
  };
  // Any result but 1 means that the window did not end as saved.
  EXPECT_NE(add(51001, L"该货位上已经有了此单品不能重复添加"), 1);
  EXPECT_EQ(Everything(), before);

  // The log line is the last statement: the row, default and transfer before it go too.
  FailLogOf(51001);
  // No text is given here because the server's message may stand anywhere in the box; it is
  // searched for below.
  boxes_.ExpectMessageBox(win::IDOK);
  json::value m = Params({{"Type", json::value(1)}, {"SpecID", json::value(51001)}, {"WarehouseID", json::value(51001)}});
  Run("AddPositionsWindow", &m, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_pos", 51003);
    in::Check(Find(w, L"#cb_defpos"), true);
    in::Check(Find(w, L"#cb_transfer"), true);
    Click(w, L"#btn_save");
  });
  ASSERT_FALSE(boxes_.Boxes().empty());
  EXPECT_NE(boxes_.Boxes().back().text.find(L"日志写入失败"), std::wstring::npos)
      << qv::WideToUtf8(boxes_.Boxes().back().text);
  // A failed log line must not be reported as a duplicate position.
  EXPECT_EQ(boxes_.Boxes().back().text.find(L"不能重复"), std::wstring::npos);
  EXPECT_EQ(Everything(), before);

  // With the trigger gone the same kind of add goes through, so the failure above came from the
  // log line alone.
  Exec("DROP TRIGGER qv_test_positions_fault");
  EXPECT_EQ(add(51003, L"添加成功"), 1);
  const std::string added = State(51001);
  EXPECT_NE(added.find("-51001=0@300"), std::string::npos) << added;
  // The new row holds the 8 pieces taken from the temporary position, which drops to 0, and has
  // priority 100 as the new default. The priority the former default ends up with is left open in
  // the next check.
  EXPECT_NE(added.find("51003=8@100 2026-06-01/2027-06-01"), std::string::npos) << added;
  EXPECT_NE(added.find("51001=12@"), std::string::npos) << added;
  EXPECT_NE(added.find("default 51003"), std::string::npos) << added;
  EXPECT_EQ(Log(51001), (std::vector<std::string>{"添加货位[HW-A-03],设置为默认货位,库存增加[8],暂存货位上减少[8]"
                                                   "，单品的保质期为：[2027-06-01]，单品的生产日期为：[2026-06-01]"}));
}

// An add whose commit reply is lost is read back by the SKU's positions log: added once
// with its log line, told so, and the dialog ends as saved.
TEST_F(StoragePositionsOnServer, AnAddWhoseCommitReplyIsLostIsReadBackAndDoneOnce) {
  json::value m = Params({{"Type", json::value(1)}, {"SpecID", json::value(51001)}, {"WarehouseID", json::value(51001)}});
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = Run("AddPositionsWindow", &m, [&](htmlayout::CCoolWindow* w) {
      Choose(w, L"#sel_pos", 51003);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：添加成功");
      // Armed just before the click, so that the commit lost is the one of this save and not of
      // something the window does while opening.
      lost.Arm();
      Click(w, L"#btn_save");
      // Proves that the reply really was dropped; otherwise the case would say nothing about
      // reading back.
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  // The transfer box was not ticked, so the new row starts with a stock of 0.
  EXPECT_NE(State(51001).find("51003=0@"), std::string::npos) << State(51001);
  // Had the add been repeated after the reconnect, there would be a second log line.
  EXPECT_EQ(Log(51001).size(), 1u);
}

TEST_F(StoragePositionsOnServer, ChangeMovesTheRowButNeverTheTemporaryOne) {
  json::value m = Params({{"Type", json::value(0)},
                          {"SpecID", json::value(51003)},
                          {"WarehouseID", json::value(51001)},
                          {"PositionsID", json::value(-51001)},
                          {"Shelflife", json::value(L"")},
                          {"ProductionDate", json::value(L"")}});
  Run("AddPositionsWindow", &m, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#sel_pos").get_value().get(0), -51001) << "the temporary position is offered as an option";
    Choose(w, L"#sel_pos", 51001);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"暂存货位只能修改保质期和生产日期，不能修改货位");
    Click(w, L"#btn_save");
    // After the refusal the drop-down is back on the temporary position, not on the refused
    // choice.
    EXPECT_EQ(Find(w, L"#sel_pos").get_value().get(0), -51001);
  });
  EXPECT_EQ(State(51003), "-51001=12@100 -/- default -51001");

  m = Params({{"Type", json::value(0)},
              {"SpecID", json::value(51002)},
              {"WarehouseID", json::value(51001)},
              {"PositionsID", json::value(51002)},
              {"Shelflife", json::value(L"2027-05-01")},
              {"ProductionDate", json::value(L"2026-05-01")}});
  EXPECT_EQ(Run("AddPositionsWindow", &m,
                [&](htmlayout::CCoolWindow* w) {
                  Choose(w, L"#sel_pos", 51003);
                  Date(w, L"#productiondate", L"2026-05-02");
                  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功");
                  Click(w, L"#btn_save");
                }),
            1);
  // The row moves from 51002 to 51003 with its stock 5 and priority 200 and takes the new
  // production date. The default stays 51001, since the moved row was not the default one.
  EXPECT_EQ(State(51002), "51001=3@100 2026-04-01/2027-04-01,51003=5@200 2026-05-02/2027-05-01 default 51001");
  EXPECT_EQ(Log(51002), (std::vector<std::string>{"修改货位信息：货位[HW-A-02]修改为[HW-A-03]，单品的保质期为：[2027-05-01]"
                                                   "，单品的生产日期为：[2026-05-02]"}));
}

TEST_F(StoragePositionsOnServer, BatchChangeFailingOnTheThirdSkuKeepsNothingAndNamesIt) {
  const std::string before = Everything();
  // 51004 is the last of the three SKUs, so 51001 and 51002 have already been changed when its log
  // line fails.
  FailLogOf(51004);
  json::value m = Params({{"Type", json::value(3)}, {"WarehouseID", json::value(51001)},
                          {"SpecIDVec", json::value(L"51001 51002 51004")}});
  Run("AddPositionsWindow", &m, [&](htmlayout::CCoolWindow* w) {
    // Either sign will do: the row hidden by its own style, or the body marked with nopos.
    EXPECT_TRUE(Find(w, L"#tr_pos").get_style_attribute(L"display") == L"none" ||
                w->root().find_first(L"body").get_attribute(L"nopos", L"") == L"true");
    // Only positions that hold one of the SKUs can be changed.
    EXPECT_FALSE(Find(w, L"#sel_pos_chg").find_first(L"option[value='51003']"));
    EXPECT_FALSE(Find(w, L"#sel_pos_chg").find_first(L"option[value='51004']"));
    // All three SKUs have a row on 51002, so none is passed over before the failing one is
    // reached.
    Choose(w, L"#sel_pos_chg", 51002);
    Choose(w, L"#sel_pos_all", 51003);
    boxes_.ExpectMessageBox(win::IDOK);
    Click(w, L"#btn_save");
  });
  ASSERT_FALSE(boxes_.Boxes().empty());
  const std::wstring text = boxes_.Boxes().back().text;
  // rfind with position 0 matches only at the start, so the text must begin with this. The failing
  // SKU is then named by its barcode, QV51001-BK.
  EXPECT_EQ(text.rfind(L"批量修改货位失败", 0), 0u) << qv::WideToUtf8(text);
  EXPECT_NE(text.find(L"QV51001-BK"), std::wstring::npos) << qv::WideToUtf8(text);
  EXPECT_EQ(Everything(), before);
}

TEST_F(StoragePositionsOnServer, BatchChangeMergesOntoTheNewPositionKeepingOneRow) {
  // 51001 and 51002 both lie on HW-A-01 and HW-A-02; 51001's default is the one
  // changed, 51002's the new one. 51003 lies on neither and is skipped.
  Exec("UPDATE g_stock_spec SET PositionsID = 51002 WHERE WarehouseID = 51001 AND SpecID = 51002");
  // Shelflife is left unset on purpose: the merged row of 51001 then shows 0000-00-00 for it.
  StockUtils::PositionAssignment a;
  a.WarehouseID = 51001;
  a.ProductionDate = L"2026-07-01";
  std::vector<std::size_t> steps;
  StockUtils::BatchChangePosition({51001, 51002, 51003}, 51001, 51002, a,
                                  [&](std::size_t done) { steps.push_back(done); });
  // Progress is told after each SKU, the skipped 51003 included, so the count reaches the size of
  // the list.
  EXPECT_EQ(steps, (std::vector<std::size_t>{1, 2, 3}));
  // Stocks add up, 12 + 0 = 12, on a single row that keeps priority 100 from HW-A-01. The default
  // was the position changed, so it follows to 51002.
  EXPECT_EQ(State(51001), "-51001=8@300 -/-,51002=12@100 2026-07-01/0000-00-00 default 51002")
      << "the moved row survives with its priority and the window's dates";
  // Here 3 + 5 = 8, but the row on the new position is the default one, so it keeps its priority
  // 200 and its own dates; the date in the assignment is not applied.
  EXPECT_EQ(State(51002), "51002=8@200 2026-05-01/2027-05-01 default 51002") << "the default row survives as it was";
  EXPECT_EQ(State(51003), "-51001=12@100 -/- default -51001");
  EXPECT_EQ(Log(51001), (std::vector<std::string>{"修改货位信息：货位[HW-A-01]修改为[HW-A-02]，单品的生产日期为：[2026-07-01]"}));
  EXPECT_EQ(Log(51003), std::vector<std::string>{});
}

TEST_F(StoragePositionsOnServer, BatchAddGivesThePositionAndSkipsASkuAlreadyThere) {
  json::value m = Params({{"Type", json::value(2)}, {"WarehouseID", json::value(51001)},
                          {"SpecIDVec", json::value(L"51001 x7 51005")}});
  EXPECT_EQ(Run("AddPositionsWindow", &m,
                [&](htmlayout::CCoolWindow* w) {
                  // The first click has no position chosen. The window only says so and stays
                  // open, so the same run can go on to a good save.
                  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择货位");
                  Click(w, L"#btn_save");
                  Choose(w, L"#sel_pos", 51001);
                  Date(w, L"#productiondate", L"");
                  Date(w, L"#shelflife", L"");
                  in::Check(Find(w, L"#cb_transfer"), true);
                  boxes_.ExpectMessageBox(win::IDOK).Text(L"批量添加货位成功");
                  Click(w, L"#btn_save");
                }),
            1);
  // SKU 51001 already lies on HW-A-01 and gets no second row, yet the transfer still happens: 12 +
  // 8 = 20 and the temporary stock falls to 0. With empty dates in the window the row keeps its
  // own.
  EXPECT_EQ(State(51001), "-51001=0@300 -/-,51001=20@100 2026-03-01/2027-03-01,51002=0@200 -/- default 51001");
  const std::string gray = State(51005);
  EXPECT_NE(gray.find("-51001=0@300"), std::string::npos) << gray;
  // SKU 51005 had no row there, so it gets a new one with the 6 pieces from its temporary
  // position. Its priority is left open.
  EXPECT_NE(gray.find("51001=6@"), std::string::npos) << gray;
  EXPECT_EQ(Log(51005), (std::vector<std::string>{"添加货位[HW-A-01],库存增加[6],暂存货位上减少[6]"}));
  // The "x7" in the list is no number; it must not end up as a row for SKU 0.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_stock_positions WHERE PositionsID = 51001 AND SpecID = 0"),
            (std::vector<std::string>{"0"}))
      << "an id that is none gets no row";
}

TEST_F(StoragePositionsOnServer, ABatchAddWhoseCommitReplyIsLostIsReadBackAndDoneOnce) {
  json::value m = Params({{"Type", json::value(2)}, {"WarehouseID", json::value(51001)},
                          {"SpecIDVec", json::value(L"51001 51005")}});
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = Run("AddPositionsWindow", &m, [&](htmlayout::CCoolWindow* w) {
      Choose(w, L"#sel_pos", 51003);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：批量添加货位成功");
      lost.Arm();
      Click(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  // One log line for each SKU and, below, two rows in all: the batch was neither lost nor done a
  // second time.
  EXPECT_EQ(Log(51001).size(), 1u);
  EXPECT_EQ(Log(51005).size(), 1u);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_stock_positions WHERE PositionsID=51003 AND SpecID IN (51001, 51005)"),
            (std::vector<std::string>{"2"}));
}

TEST_F(StoragePositionsOnServer, DeleteMakesTheMissingTemporaryRowAndFollowsTheDefault) {
  // 黑色 has no temporary row: nothing can be shelved from it.
  EXPECT_THROW(StockUtils::ShelveFromTemporary(51004, 51001, 51002, decimal(1), L""), std::invalid_argument);
  // The refused shelving must not have made a temporary row or moved any stock.
  EXPECT_EQ(State(51004), "51002=2@100 2026-04-01/- default 51002");
  // The return value is the stock that went to the temporary position, here the 2 pieces of
  // HW-A-02.
  EXPECT_EQ(StockUtils::DeleteSpecPosition(51004, 51001, 51002), decimal(2));
  // The new temporary row's priority is not fixed by this case, so it is read from the table. One
  // row is all the SKU has left, which makes at(0) the right one.
  EXPECT_EQ(State(51004), "-51001=2@" + Column("SELECT Priority FROM g_stock_positions WHERE SpecID = 51004").at(0) +
                              " -/- default -51001");
  EXPECT_EQ(Log(51004), (std::vector<std::string>{"删除货位：[HW-A-02],暂存货位上增量为[2]"}));
  EXPECT_THROW(StockUtils::DeleteSpecPosition(51004, 51001, -51001), std::invalid_argument);
}

TEST_F(StoragePositionsOnServer, ShelvingMovesFromTheTemporaryPositionOnlyOnAMatchingDate) {
  json::value m = Params({{"SpecID", json::value(51001)}, {"WarehouseID", json::value(51001)}});
  const int result = Run("LimitDateTransferWindow", &m, [&](htmlayout::CCoolWindow* w) {
    // The stock of the SKU's temporary row, the most that can be shelved.
    EXPECT_EQ(Find(w, L"#out_stock").get_value().to_string(), L"8");
    EXPECT_EQ(Find(w, L"[field=GoodsNO]").get_value().to_string(), L"QV51001");
    EXPECT_FALSE(Find(w, L"#sel_pos_in").find_first(L"option[value='-51001']")) << "never the temporary position";
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择上架货位");
    Click(w, L"#btn_transfer");
    Choose(w, L"#sel_pos_in", 51001);
    EXPECT_EQ(Find(w, L"#in_limitdate").text(), L"2026-03-01");
    EXPECT_EQ(Find(w, L"#in_stock").text(), L"12");
    struct Refusal {
      const wchar_t* count;
      const wchar_t* date;
      const wchar_t* box;
    };
    // An empty count and 0 get the same answer, and 9 is one more than the 8 pieces there are. The
    // last date, 2027-03-01, is the row's shelf life; it is refused because the comparison is with
    // the production date, 2026-03-01.
    for (const Refusal& r : {Refusal{L"", L"2026-03-01", L"请输入上架数量"},
                             Refusal{L"0", L"2026-03-01", L"请输入上架数量"},
                             Refusal{L"9", L"2026-03-01", L"上架数量超出了暂存货位上的库存，请确认数量"},
                             Refusal{L"5", L"2027-03-01", L"输入的有效期和货位上的有效期不一致，不能上架"}}) {
      SetElemText(w->root(), "#transfer_count", r.count);
      Date(w, L"#out_limitdate", r.date);
      boxes_.ExpectMessageBox(win::IDOK).Text(r.box);
      Click(w, L"#btn_transfer");
    }
    // None of the refusals above may have changed a row.
    EXPECT_EQ(State(51001), "-51001=8@300 -/-,51001=12@100 2026-03-01/2027-03-01,51002=0@200 -/- default 51001");
    // A position without a date takes goods only without one.
    Choose(w, L"#sel_pos_in", 51002);
    // The row's date is NULL in the table, and the window shows that as 0000-00-00.
    EXPECT_EQ(Find(w, L"#in_limitdate").text(), L"0000-00-00");
    Choose(w, L"#sel_pos_in", 51001);
    SetElemText(w->root(), "#transfer_count", L"5");
    Date(w, L"#out_limitdate", L"2026-03-01");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"上架成功");
    Click(w, L"#btn_transfer");
  });
  EXPECT_EQ(result, 1);
  // 5 pieces move: 8 - 5 = 3 and 12 + 5 = 17. Priorities, dates and the default stay as they were.
  EXPECT_EQ(State(51001), "-51001=3@300 -/-,51001=17@100 2026-03-01/2027-03-01,51002=0@200 -/- default 51001");
  EXPECT_EQ(Log(51001), (std::vector<std::string>{"修改货位信息：货位[HW-A-01],库存增加[5],暂存货位上减少[5]"
                                                   "，单品的生产日期为：[2026-03-01]"}));
}

TEST_F(StoragePositionsOnServer, NamedStatementsListPositionsByPriorityAndTheLogNewestFirst) {
  std::vector<std::string> rows;
  ForEachRow(
      "stock_positions__get_specpositions_by_id", s_,
      [&](const soci::row& r) {
        // Columns are read by index, so a change to the order of the statement's select list
        // breaks this. Column 0 is the row's RecID and not its position: the temporary row comes
        // out as 51003, although its PositionsID is -51001.
        rows.push_back(db::CellText(r, 0) + ":" + db::CellText(r, 5) + "/" + db::CellText(r, 7) + " " +
                       db::CellText(r, 10) + "|" + db::CellText(r, 11));
        return true;
      },
      {51001, 51001});
  EXPECT_EQ(rows, (std::vector<std::string>{"51001:HW-A-01/HW-A区 2027-03-01|2026-03-01",
                                            "51002:HW-A-02/HW-A区 0000-00-00|0000-00-00", "51003:暂存/ 0000-00-00|0000-00-00"}));
  std::vector<int> ids;
  const auto ids_of = [&](const char* key, const db::SqlValues& values) {
    ids.clear();
    // The comma expression pushes the id and then yields true, which the row callback has to
    // return.
    ForEachRow(key, s_, [&](const soci::row& r) { return ids.push_back(static_cast<int>(db::CellInt(r, 0))), true; },
               values);
    return ids;
  };
  EXPECT_EQ(ids_of("stock_positions__get_positionselect_spec_notemp", {51001, 51001}),
            (std::vector<int>{51001, 51002}));
  // The temporary position is not in this list either.
  EXPECT_EQ(ids_of("stock_positions__get_positionselect_all_1000", {51001}),
            (std::vector<int>{51001, 51002, 51003, 51004, 51005}));
  // The older line is inserted first, so the expected order cannot come from the order of
  // insertion.
  Exec("INSERT INTO g_stock_operpositionslog (SpecID, OperatorID, OperateDetail, WarehouseID, OperateTime) VALUES "
       "(51001, 1, 'older', 51001, '2026-01-01 08:00:00'), (51001, 1, 'newer', 51001, '2026-02-01 08:00:00')");
  rows.clear();
  ForEachRow(
      "stock_positions__get_positionslog_by_id", s_,
      [&](const soci::row& r) { return rows.push_back(db::CellText(r, 5)), true; }, {51001, 51001});
  EXPECT_EQ(rows, (std::vector<std::string>{"newer", "older"}));
}

TEST_F(StoragePositionsOnServer, APickedPositionBeyondTheListedOnesIsAddedAfterTheFirstOption) {
  json::value m = Params({{"Type", json::value(1)}, {"SpecID", json::value(51001)}, {"WarehouseID", json::value(51001)}});
  Run("AddPositionsWindow", &m, [&](htmlayout::CCoolWindow* w) {
    const htmlayout::dom::element sel = Find(w, L"#sel_pos");
    // As if HW-B-02 were beyond the 200 positions the drop-down lists.
    htmlayout::dom::element listed = sel.find_first(L"option[value='51005']");
    ASSERT_TRUE(listed);
    listed.detach();
    // The steps for the picker are set up before the click that opens it.
    InActiveDialog("GoodsPositionsSelectWindow", [](htmlayout::CCoolWindow* picker) {
      const htmlayout::dom::element row = picker->root().find_first(L"#positions_list tr[rec_id='51005']");
      ASSERT_TRUE(row);
      DoubleClick(row);
    });
    Click(w, L"#btn_add_pos");
    EXPECT_EQ(sel.get_value().get(0), 51005);
    // The picked position becomes the first option inside the group, with its name as the text,
    // and is selected at once.
    const htmlayout::dom::element first = sel.find_first(L"optgroup > option");
    ASSERT_TRUE(first);
    EXPECT_EQ(std::wstring(first.get_attribute(L"value")), L"51005");
    EXPECT_EQ(first.text(), L"HW-B-02");
  });
}

// The demo rights: 货位设置 is hidden from everyone but the warehouse group 2.
class CargoRights : public PageRightsSource {
 public:
  explicit CargoRights(std::wstring groups) : groups_(std::move(groups)) {}
  std::wstring GetUserGroupIds() override { return groups_; }
  // Restricts the menu entry for everyone, whatever the groups; GetGrantedRights then lifts it for
  // those that have it.
  std::vector<PageRight> GetRestrictedRights(const std::string& window) override {
    if (window == "main") return {PageRight{0, L"li_m_cargosetting"}};
    return {};
  }
  std::vector<PageRight> GetGrantedRights(const std::string& window, const std::wstring& groups) override {
    if (window == "main" && groups.find(L'2') != std::wstring::npos) return {PageRight{0, L"li_m_cargosetting"}};
    return {};
  }

 private:
  std::wstring groups_;
};

TEST_F(StoragePositionsOnServer, PositionSettingsFollowTheUsersRights) {
  json::value m = Params({{"Type", json::value(1)}, {"SpecID", json::value(51001)}, {"WarehouseID", json::value(51001)}});
  Run("AddPositionsWindow", &m, [&](htmlayout::CCoolWindow* w) {
    // Both get the window: "1,2" through the grant to group 2, "0" although this source grants it
    // nothing.
    for (const wchar_t* groups : {L"0", L"1,2"}) {
      SCOPED_TRACE(qv::WideToUtf8(groups));
      // The source is handed over as a pointer to this local object, so it must be replaced before
      // anything asks for rights after the loop body ends.
      CargoRights rights(groups);
      SetPageRightsSource(&rights);
      // The window only has to open; nothing is done in it.
      InActiveDialog("CargoSettingWindow", [](htmlayout::CCoolWindow*) {});
      Click(w, L"#btn_set_pos");
    }
    // Group 1 alone and a user without any group are both refused.
    for (const wchar_t* groups : {L"1", L""}) {
      SCOPED_TRACE(qv::WideToUtf8(groups));
      CargoRights rights(groups);
      SetPageRightsSource(&rights);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"权限不足！");
      Click(w, L"#btn_set_pos");
    }
    // Installs the regular source again, since the last CargoRights is gone and later cases must
    // not reach it.
    BasicTools::InstallPageRights();
  });
}

}  // namespace
}  // namespace qvtest
