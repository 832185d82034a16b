// 盘点开单 on the demo warehouse: the selection modes with their statements, the
// large-set rule at 499/500/600 rows, the custom selection, the SKU choice and the save.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "app/common/error_list.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/sql_value.h"
#include "widgets/checklists/check_lists.h"
#include "server/lost_commit_session.h"
#include "stock/common/stocktaking.h"
#include "stocktaking_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The candidate set of a custom selection: ids written as integers, figures bound.
TEST(StocktakingCandidates, IdsAreWrittenAndFiguresBound) {
  using stocktaking::UserDefinedPdParams;
  // The checks run in three ways: every inText piece must occur in the filter text, no notInText
  // piece may occur, and bound must equal the full set of value names, so an extra bound value
  // fails as well as a missing one.
  struct Case {
    const char* name;
    UserDefinedPdParams p;
    bool defaultPos;
    std::vector<std::string> inText, notInText;
    std::vector<std::string> bound;  // value names
  };
  // The base block asks for the whole warehouse. Class and brand "0" mean no restriction, which
  // the first case proves by finding neither ClassID nor BrandID in the text.
  UserDefinedPdParams base;
  base.WarehouseID = 49001;
  base.ClassIDs = "0";
  base.BrandIDs = "0";
  // Works on a copy, so each case differs from base only in what its change sets, and base itself
  // stays usable for the refusal loop at the end.
  auto with = [&](auto change) {
    UserDefinedPdParams p = base;
    change(p);
    return p;
  };
  // The first case also rules out "ss." and "tab.", so the joins for default positions and sales
  // must be written only when a figure or the flag asks for them.
  const Case cases[] = {
      {"whole warehouse", base, false, {" where g.bBlockUp=0 and gs.bBlockUp=0 and g.bFit=0 ", "sp.WarehouseID = 49001"},
       {"ClassID", "BrandID", "ss.", "tab."}, {}},
      {"figures bound",
       with([](UserDefinedPdParams& p) {
         // These three figures must show up as value names and not as digits. The " 7" in the
         // forbidden pieces has a leading space, so it catches the figure written after an
         // operator and a blank without tripping over a 7 inside some other text.
         p.MinPrice = decimal("1234.5");
         p.MaxStock = decimal("7");
         p.SellDays = 30;
       }),
       false,
       {"sp.Stock < :MaxStock", "gs.SpecPriceDetail > :MinPrice", "<=:SellDays", "sp.Stock<tab.SellCounts"},
       {"1234", "30", " 7"},
       {"MaxStock", "MinPrice", "SellDays"}},
      {"default position with sales joins ss once",
       with([](UserDefinedPdParams& p) { p.SellDays = 3; }), true,
       {"left join g_stock_spec ss", "sp.PositionsID=ss.PositionsID"}, {}, {"SellDays"}},
      {"shelves, flag, class tree and brand without one",
       with([](UserDefinedPdParams& p) {
         // Shelf ids come with their parentheses and class ids without, yet both must end as a
         // bracketed list. Brand "-1" stands for goods without a brand and turns into BrandID=0.
         // Nothing is bound here, since all four are ids.
         p.ShelfIDs = "(49001,49002)";
         p.FlagID = 5;
         p.ClassIDs = "12,15,16";
         p.BrandIDs = "-1";
       }),
       false, {"pl.ShelfID in (49001,49002)", "g.FlagID =5", "g.ClassID in (12,15,16)", " and g.BrandID=0 "}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const db::SqlFilter f = stocktaking::CandidateFilter(c.p, c.defaultPos);
    for (const std::string& s : c.inText) EXPECT_NE(f.text().find(s), std::string::npos) << s << " in " << f.text();
    for (const std::string& s : c.notInText) EXPECT_EQ(f.text().find(s), std::string::npos) << s << " in " << f.text();
    std::vector<std::string> names;
    for (const auto& [name, value] : f.values()) names.push_back(name);
    // Both name lists are sorted before comparing, because the order in which the filter binds its
    // values is not part of the rule. Duplicates survive the sort, so a name bound twice would
    // still fail.
    std::sort(names.begin(), names.end());
    std::vector<std::string> want = c.bound;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
    if (c.defaultPos) {
      const std::string& t = f.text();
      // The first and last occurrence being the same place means the table is named once. Default
      // position and sales figures both need this join, and a second one under the same alias
      // would make the statement invalid.
      EXPECT_EQ(t.find("g_stock_spec"), t.rfind("g_stock_spec"));
    }
  }
  // Id texts that are no integer lists never reach the statement.
  for (const char* bad : {"(1,2) or 1=1", "1;drop", "(1,,2)", "12a"}) {
    // Each bad text is tried in one field at a time. Going back to base before setting ClassIDs
    // makes sure the second exception comes from the class list and not from the shelf text left
    // over.
    UserDefinedPdParams p = base;
    p.ShelfIDs = bad;
    EXPECT_THROW(stocktaking::CandidateFilter(p, false), std::invalid_argument) << bad;
    p = base;
    p.ClassIDs = bad;
    EXPECT_THROW(stocktaking::CandidateFilter(p, false), std::invalid_argument) << bad;
  }
}

// A plain figure has at least one digit and at most one point, which may stand first or last: ".5"
// and "5." pass, a lone "." does not. Signs, exponents, blanks, hex and empty text are refused.
TEST(StocktakingCandidates, PlainFigures) {
  for (const wchar_t* ok : {L"0", L"12.5", L"1000", L".5", L"5."}) EXPECT_TRUE(stocktaking::IsPlainFigure(ok)) << ok;
  for (const wchar_t* bad : {L"", L".", L"1e3", L"abc", L"-1", L"1.2.3", L"1 2", L"0x10"})
    EXPECT_FALSE(stocktaking::IsPlainFigure(bad)) << bad;
}

// Fixture for the window that opens a new sheet. Open runs the window with the demo warehouse
// chosen and hands it to the test's callback; the tests queue the expected message boxes before
// the click that raises them.
class StocktakingNew : public StocktakingOnServer {
 protected:
  static void ChooseWarehouse(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouselist"), json::value(id)));
    qvview::Pump();
  }
  // Opens the window on the demo warehouse; `act` runs then.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    // ModalResult is still -1 when nothing in act has closed the window. It is then closed by a
    // message posted to its own handle, so that Run can return; a window already answered is left
    // alone.
    Run("StockPdNewWindow", nullptr, [act](htmlayout::CCoolWindow* w) {
      ChooseWarehouse(w, kWarehouse);
      act(w);
      // A report the window opened may stand first among the windows now.
      if (w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }
  void Save(htmlayout::CCoolWindow* w) { Click(w, L"#btn_pd_ok"); }
};

TEST_F(StocktakingNew, ModesFillTheListFromTheirStatements) {
  // SKU 49001 changed on position 49001 since the last count (stock differs), SKU
  // 49002 stocked in since then on 49002; SKU 49060 and goods 49006 created today.
  Exec("UPDATE g_stock_positions SET LastPdCount=LastPdCount+1 WHERE SpecID=49001 AND PositionsID=49001");
  // The stock time is put just past the count time of this one row, so the row counts as changed
  // although its LastPdCount still fits. The two updates thus cover both ways a row can become
  // due.
  Exec("UPDATE g_stock_positions SET LastStockupTime=LastPdTime+1 WHERE SpecID=49002 AND PositionsID=49002");
  Exec("UPDATE g_goods_goodsspec SET CreateTime=NOW() WHERE SpecID=49060");
  // A null question means the mode starts without asking. The key names the catalog statement that
  // must have been sent, and first is the expected top row as "SKU/position".
  struct Case {
    const wchar_t* item;
    const wchar_t* question;
    bool defaultPos;
    std::string key;
    std::size_t rows;
    std::string first;
  } cases[] = {
      {L"#mnu_pd_inc", L"单品增量盘点是盘点在上次盘点之后库存有变化的单品,是否继续?", false, "stock_pd__speclist_inc",
       2, "49001/49001"},
      {L"#mnu_pd_positions_inc", L"货位增量盘点是盘点在上次盘点之后库存有变化的货位上的所有,是否继续?", false,
       "stock_pd__speclist_inc_positions", 120, "49001/49001"},
      {L"#mnu_pd_today", nullptr, false, "stock_pd__speclist_today", 10, "49060/49001"},
      {L"#mnu_pd_today", nullptr, true, "stock_pd__speclist_today_defaultpos", 1, "49060/49010"},
      {L"#mnu_pd_inc", L"单品增量盘点是盘点在上次盘点之后库存有变化的单品,是否继续?", true,
       "stock_pd__speclist_inc_defaultpos", 2, "49001/49001"},
  };
  // Results are gathered inside the window and checked after it has closed, because a failing
  // ASSERT in a lambda leaves only the lambda and not the test.
  std::vector<std::vector<std::string>> got;
  std::vector<std::string> afterNo;
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      // The box keeps its state from one mode to the next, so it is set in each round, also when
      // the case wants it off.
      SetCtrlBool(w, "#cb_pd_default", c.defaultPos);
      if (c.question) boxes_.ExpectMessageBox(win::IDYES).Text(c.question);
      Mode(w, c.item);
      got.push_back(Pairs(w));
    }
    // The last case left the default-position box ticked and its two rows in the list. Answering
    // No here must therefore leave exactly got[4], which is compared at the end.
    boxes_.ExpectMessageBox(win::IDNO).Text(cases[0].question);
    Mode(w, L"#mnu_pd_inc");
    afterNo = Pairs(w);
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].key);
    // The size is asserted before front() is used, since front() on an empty vector is undefined.
    // The 120 rows of the position mode are two positions with 60 SKUs each.
    ASSERT_EQ(got[i].size(), cases[i].rows);
    EXPECT_EQ(got[i].front(), cases[i].first);
    // Each mode's statement ran with the warehouse as its one bound value.
    const std::string sql = ResolveSql(cases[i].key);
    // The first 60 characters only narrow the search, as several modes may begin alike. The
    // comparison with the whole catalog text then picks the right statement and shows that it was
    // sent with its placeholder still in place.
    bool seen = false;
    for (const DtiRequest& q : Sent(sql.substr(0, 60)))
      if (q.sql == sql) {
        seen = true;
        const std::vector<std::string> uses = q.UseTexts();
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_NE(uses[0].find("49001"), std::string::npos) << uses[0];
      }
    // Without this flag the loop would pass when no request matched, as none of its checks would
    // have run.
    EXPECT_TRUE(seen);
  }
  // Position 49002 changed for SKU 49002 only: all 60 rows of positions 49001 and 49002.
  EXPECT_EQ(got[1][59], "49060/49001");
  // Rows are grouped by position with SKUs ascending inside. Indexes 0 to 59 hold SKUs 49001 to
  // 49060 on position 49001, so index 60 starts again with SKU 49001 on position 49002.
  EXPECT_EQ(got[1][60], "49001/49002");
  EXPECT_EQ(afterNo, got[4]);  // No leaves the list as it was
}

// A small list of ten rows is loaded first, so the test can tell "list kept" from "list empty"
// after both the No and the Yes answer.
TEST_F(StocktakingNew, FiveHundredRowsAskAndAreWrittenOnTheServer) {
  // 600 rows: asked, No keeps the list; Yes writes the sheet on the server.
  std::vector<std::string> before, afterNo;
  Open([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"单品增量盘点是盘点在上次盘点之后库存有变化的单品,是否继续?");
    // No position is named, so SKU 49001 becomes due on all its ten positions. That stays far
    // below the limit and goes straight into the list.
    Exec("UPDATE g_stock_positions SET LastPdCount=LastPdCount+1 WHERE SpecID=49001");
    Mode(w, L"#mnu_pd_inc");
    before = Pairs(w);
    boxes_.ExpectMessageBox(win::IDNO).Text(L"数据超过500条，将直接生成盘点单，确定生成吗？");
    Mode(w, L"#mnu_pd_all");
    afterNo = Pairs(w);
    // The summary carries a quote and one backslash, the characters that would end or alter an SQL
    // literal. Reading it back unchanged below shows it travelled as a value.
    SetCtrlText(w, "#edit_pd_summary", L"全仓'盘点\\");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"数据超过500条，将直接生成盘点单，确定生成吗？");
    // Boxes are queued in the order they appear: first the question, then the notice that the
    // sheet is stored.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"盘点单已保存");
    Mode(w, L"#mnu_pd_all");
    EXPECT_EQ(GetCtrlText(w, "#edit_pd_summary", L""), L"");
    EXPECT_EQ(Pairs(w), before);  // the list is not touched
  });
  EXPECT_EQ(before.size(), 10u);
  EXPECT_EQ(afterNo, before);
  // One new sheet after a No and a Yes means that the No wrote nothing. It also makes MAX(PdID)
  // below a sound way to find the sheet.
  ASSERT_EQ(NewSheets(), "1");
  const std::string pd = One("SELECT MAX(PdID) FROM g_stock_pd");
  // One row is folded into one text, so state, operator, warehouse, summary, number prefix and
  // creation time are checked together. State 0 is an open sheet.
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', OperatorID, '|', WarehouseID, '|', Summary, '|', LEFT(PdNO, 2), '|', "
                "CreateTime IS NOT NULL) FROM g_stock_pd WHERE PdID=" + pd),
            "0|1|49001|全仓'盘点\\|PD|1");
  // Every position row with its book quantity, nothing counted yet.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_pddetail d JOIN g_stock_positions sp ON sp.SpecID=d.SpecID AND "
                "sp.PositionsID=d.PositionsID AND sp.WarehouseID=49001 AND sp.Stock=d.StockOld WHERE d.StockPd=0 AND "
                "d.PdID=" + pd),
            "600");
  // The joined count above proves 600 correct lines; this one proves there are no others. A
  // further line with a wrong book quantity would leave the first count at 600 and raise this one
  // to 601.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_pddetail WHERE PdID=" + pd), "600");
  // No typed text and no figure of the user entered the statement.
  ASSERT_FALSE(Sent("insert into g_stock_pd(").empty());
  // The shorter search text also matches the statement that writes the lines into
  // g_stock_pddetail, so the summary is looked for in both. The ASSERT before it keeps the loop
  // from running over nothing.
  for (const DtiRequest& q : Sent("insert into g_stock_pd")) EXPECT_EQ(q.sql.find("全仓"), std::string::npos);
  // The search window finds it by its number.
  const std::string number = One("SELECT PdNO FROM g_stock_pd WHERE PdID=" + pd);
  std::vector<int> found;
  Run("StockPdSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_cause"), json::value(1)));
    Type(w, L"#edit_keyword", qv::Utf8ToWide(number));
    Click(w, L"#btn_search");
    found = Ids(Find(w, L"#pd_list"));
  });
  EXPECT_EQ(found, (std::vector<int>{std::stoi(pd)}));
}

// The limit is tested from both sides. Sixty SKUs on ten positions make 600 rows, ten blocked SKUs
// take away 100, and 500 is the smallest count that asks.
TEST_F(StocktakingNew, FourHundredNinetyNineRowsEnterTheListAndFiveHundredAsk) {
  // Ten SKUs blocked leave 500 rows; one position row moved away leaves 499.
  Exec("UPDATE g_goods_goodsspec SET bBlockUp=1 WHERE SpecID BETWEEN 49051 AND 49060");
  // at500 stays 0 because No leaves the list empty as it was. at499 is read after one more row has
  // left the warehouse.
  std::size_t at500 = 0, at499 = 0;
  Open([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDNO).Text(L"数据超过500条，将直接生成盘点单，确定生成吗？");
    Mode(w, L"#mnu_pd_all");
    at500 = Pairs(w).size();
    Exec("UPDATE g_stock_positions SET WarehouseID=0 WHERE RecID=49001");
    // No box is queued for this call: with 499 rows the mode must fill the list without a
    // question.
    Mode(w, L"#mnu_pd_all");
    at499 = Pairs(w).size();
    const std::vector<std::string> pairs = Pairs(w);
    // Guards front() and back() below. A failure leaves the callback only, and the size checks
    // after Open still run.
    ASSERT_FALSE(pairs.empty());
    // substr(6) drops the five-digit SKU and the slash, so "49002/49001" yields "49001". The first
    // and last position show that the sort runs across the whole list.
    EXPECT_EQ(pairs.front().substr(6), "49001");  // ordered by position name
    EXPECT_EQ(pairs.back().substr(6), "49010");
  });
  EXPECT_EQ(at500, 0u);
  EXPECT_EQ(at499, 499u);
  EXPECT_EQ(NewSheets(), "0");
}

// Follows one small sheet from the refusal of an empty list through the choice of SKUs to the
// stored lines, with a stock change between showing and saving.
TEST_F(StocktakingNew, TheListIsSavedAsASheetWithItsBookQuantities) {
  Open([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要盘点的货品");
    Save(w);
    // An empty list stores no workstation setting either.
    std::string none;
    soci::indicator noneInd = soci::i_null;
    // got_data tells whether a row came back, which the text alone could not: a missing row and a
    // stored empty value would look the same. It speaks of the session's last statement, so it has
    // to follow this one directly.
    LocalConfigSession() << "select value from config where key='PDdefault'", soci::into(none, noneInd);
    EXPECT_FALSE(LocalConfigSession().got_data());
    Exec("UPDATE g_goods_goodsspec SET CreateTime=NOW() WHERE SpecID IN (49011, 49012)");
    // With default positions each SKU brings one row instead of ten. The same tick is what the
    // save must store as PDdefault, read back as "1" after the window has closed.
    SetCtrlBool(w, "#cb_pd_default", true);
    Mode(w, L"#mnu_pd_today");
    ASSERT_EQ(Pairs(w), (std::vector<std::string>{"49011/49001", "49012/49002"}));
    // The stock changes meanwhile: the sheet keeps what the list showed.
    Exec("UPDATE g_stock_positions SET Stock=Stock+100 WHERE SpecID=49011");
    SetCtrlText(w, "#edit_pd_summary", L"今日新增");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"盘点单已保存");
    Save(w);
    // After a good save the list and the summary are cleared, so a second click cannot store the
    // same rows again. The warehouse stays chosen for the next sheet.
    EXPECT_TRUE(Pairs(w).empty());
    EXPECT_EQ(GetCtrlText(w, "#edit_pd_summary", L""), L"");
    EXPECT_EQ(GetCtrlInt(w, "#sel_warehouselist", 0), kWarehouse);
  });
  std::string value;
  soci::indicator ind = soci::i_null;
  LocalConfigSession() << "select value from config where key='PDdefault'", soci::into(value, ind);
  EXPECT_EQ(value, "1");
  ASSERT_EQ(NewSheets(), "1");
  // Taking the 100 off again gives the quantity the list showed before the change. The nested TRIM
  // drops trailing zeros and then the point, so 12.5000 becomes 12.5 and 12.0000 becomes 12,
  // whatever scale each column has.
  const std::string book11 = One("SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM Stock-100)) FROM "
                                  "g_stock_positions WHERE SpecID=49011 AND PositionsID=49001");
  const std::string book12 = One("SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM Stock)) FROM "
                                  "g_stock_positions WHERE SpecID=49012 AND PositionsID=49002");
  // Sorting by RecID gives the order in which the lines were written, which must be that of the
  // list. The counted quantity is not trimmed and thus reads 0.0000.
  EXPECT_EQ(Column("SELECT CONCAT(d.SpecID, '/', d.PositionsID, '=', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM "
                   "d.StockOld)), '|', d.StockPd+0) FROM g_stock_pddetail d WHERE d.PdID=(SELECT MAX(PdID) FROM "
                   "g_stock_pd) ORDER BY d.RecID"),
            (std::vector<std::string>{"49011/49001=" + book11 + "|0.0000", "49012/49002=" + book12 + "|0.0000"}));
  EXPECT_EQ(One("SELECT Summary FROM g_stock_pd WHERE PdID=(SELECT MAX(PdID) FROM g_stock_pd)"), "今日新增");
}

TEST_F(StocktakingNew, NoNumberSavesNothing) {
  // The numbering row for g_stock_pd is renamed away, so the save finds no plan to draw a number
  // from and has to give up.
  Exec("UPDATE g_sys_noplan SET _TableName='g_stock_pd_off' WHERE _TableName='g_stock_pd'");
  Exec("UPDATE g_goods_goodsspec SET CreateTime=NOW() WHERE SpecID=49011");
  std::size_t kept = 0;
  Open([&](htmlayout::CCoolWindow* w) {
    Mode(w, L"#mnu_pd_today");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
    Save(w);
    // The ten rows are still there after the refusal, so the user can save again without choosing
    // anew.
    kept = Pairs(w).size();
    // The large-set rule rolls back the same way.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"数据超过500条，将直接生成盘点单，确定生成吗？");
    // In the large-set way the failure comes after the Yes, so two boxes are expected. The counts
    // at the end cover both attempts at once.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
    Mode(w, L"#mnu_pd_all");
  });
  EXPECT_EQ(kept, 10u);
  EXPECT_EQ(NewSheets(), "0");
  EXPECT_EQ(NewLines(), "0");
}

// A line the server refuses takes the whole sheet back, in both ways of saving.
TEST_F(StocktakingNew, ARefusedLineLeavesNoSheet) {
  // The trigger refuses SKU 49012 alone, so lines of 49011 can already be written when the error
  // comes. That makes the test cover the undoing of lines as well as of the sheet's head.
  Exec("CREATE TRIGGER qv_test_pd_fault BEFORE INSERT ON g_stock_pddetail FOR EACH ROW "
       "IF NEW.SpecID=49012 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='磁盘已满'; END IF");
  Exec("UPDATE g_goods_goodsspec SET CreateTime=NOW() WHERE SpecID IN (49011, 49012)");
  std::size_t kept = 0;
  std::wstring error;
  Open([&](htmlayout::CCoolWindow* w) {
    Mode(w, L"#mnu_pd_today");
    SetCtrlText(w, "#edit_pd_summary", L"重试");
    // No text is fixed for this box, because the server's message stands inside a longer one. It
    // is searched for in the recorded boxes after the window has closed.
    boxes_.ExpectMessageBox(win::IDOK).Before([] {});
    Save(w);
    kept = Pairs(w).size();
    EXPECT_EQ(GetCtrlText(w, "#edit_pd_summary", L""), L"重试");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"数据超过500条，将直接生成盘点单，确定生成吗？");
    // The large-set way answers with a general text, whereas the list way passes on what the
    // server said.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Mode(w, L"#mnu_pd_all");
  });
  // Dropped before the first ASSERT, since a failing one returns from the test and would leave the
  // trigger on the table for those that follow.
  Exec("DROP TRIGGER IF EXISTS qv_test_pd_fault");
  const auto boxes = boxes_.Boxes();
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(L"磁盘已满"), std::wstring::npos) << qv::WideToUtf8(boxes[0].text);
  // Two SKUs on ten positions each: the list keeps its 20 rows, and the summary was checked to
  // stay too, so the save can be repeated.
  EXPECT_EQ(kept, 20u);
  EXPECT_EQ(NewSheets(), "0");
  EXPECT_EQ(NewLines(), "0");
}

// A sheet whose commit reply is lost is read back under its number: stored once, told
// so, and neither the list nor the summary is left for a second save; in both ways of saving.
TEST_F(StocktakingNew, ASheetWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  // The list way stores two SKUs on ten positions, 20 lines, and the large-set way stores the
  // whole warehouse, 600 lines.
  struct Case {
    bool largeSet;
    const char* lines;
  } cases[] = {{false, "20"}, {true, "600"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largeSet);
    // Taken anew in each round, because the first round has already stored a sheet. IFNULL turns
    // an empty table into 0, so the comparison built from it stays valid SQL.
    const std::string before = One("SELECT IFNULL(MAX(PdID), 0) FROM g_stock_pd");
    // Both start with values the checks below refuse, so a callback that stops early cannot pass
    // for a cleared window.
    std::size_t left = 99;
    std::wstring summary = L"?";
    {
      // Lives in its own block, so it is gone before the stored rows are counted below.
      LostCommitSession lost(&s_);
      Open([&](htmlayout::CCoolWindow* w) {
        if (!c.largeSet) {
          Exec("UPDATE g_goods_goodsspec SET CreateTime=NOW() WHERE SpecID IN (49011, 49012)");
          Mode(w, L"#mnu_pd_today");
        }
        SetCtrlText(w, "#edit_pd_summary", L"断线");
        if (c.largeSet) boxes_.ExpectMessageBox(win::IDYES).Text(L"数据超过500条，将直接生成盘点单，确定生成吗？");
        boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：盘点单已保存");
        // Armed last, after the setup statement and the filling of the list, so that the commit
        // that loses its reply is the one of the save.
        lost.Arm();
        if (c.largeSet)
          Mode(w, L"#mnu_pd_all");
        else
          Save(w);
        // Proves that a reply really was lost; without it the round would say nothing about the
        // recovery.
        EXPECT_TRUE(lost.Dropped());
        left = Pairs(w).size();
        summary = GetCtrlText(w, "#edit_pd_summary", L"");
      });
    }
    // A save that simply ran again after the loss would leave two sheets here and twice the lines
    // below.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_pd WHERE PdID>" + before), "1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_pddetail WHERE PdID>" + before), c.lines);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(summary, L"");
  }
}

TEST_F(StocktakingNew, CustomSelectionRefusesTypedFiguresAndBindsThem) {
  std::vector<std::string> pairs;
  std::vector<std::wstring> refusals;
  Open([&](htmlayout::CCoolWindow* w) {
    // The dialog's steps are set up before the menu item is chosen, because the dialog runs while
    // Mode is still at work.
    InActiveDialog("UserDefinedPDWindow", [&](htmlayout::CCoolWindow* d) {
      for (const wchar_t* bad : {L"1e3", L"abc"}) {
        Find(d, L"#edit_price").set_value(json::value(bad));  // pasted past the key filter
        boxes_.ExpectMessageBox(win::IDOK).Text(L"价格请输入数字");
        Click(d, L"#btn_save");
        // A refused figure leaves ModalResult at -1, so the dialog stays open and the next value
        // can be tried in it.
        EXPECT_EQ(d->ModalResult, -1);
      }
      // The price is made good first, so the next refusal can come only from the stock field.
      Find(d, L"#edit_price").set_value(json::value(L"65.5"));
      Find(d, L"#edit_stock").set_value(json::value(L"1e3"));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"库存请输入数字");
      Click(d, L"#btn_save");
      Find(d, L"#edit_stock").set_value(json::value(L"3"));
      // Shelf B (positions 49006-49010) only.
      const element shelves = Find(d, L"#sel_shelflist");
      EXPECT_TRUE(htmlayout::dd_checks_behavior::SetValue(shelves, json::value(49002)));
      Click(d, L"#btn_save");
    });
    Mode(w, L"#mnu_pd_userdef");
    pairs = Pairs(w);
  });
  // Prices are 20 + 5 x the SKU's number within its goods: above 65.5 are 10 of every ten.
  std::vector<std::string> want;
  // The expected rows come from a query of its own over the same tables and not from fixed
  // numbers, so they follow the demo data.
  for (const std::string& pair : Column(
           "SELECT CONCAT(sp.SpecID, '/', sp.PositionsID) FROM g_stock_positions sp JOIN g_goods_goodsspec gs ON "
           "gs.SpecID=sp.SpecID JOIN g_cfg_positionslist pl ON pl.PositionsID=sp.PositionsID WHERE sp.WarehouseID=49001 "
           "AND gs.SpecPriceDetail>65.5 AND sp.Stock<3 AND pl.ShelfID=49002 ORDER BY pl.PositionsName, sp.RecID"))
    want.push_back(pair);
  // Two empty lists would compare equal, so there must be rows that meet all three conditions.
  ASSERT_FALSE(want.empty());
  // Sorted copies are compared: this checks which rows were chosen and leaves their order open.
  std::vector<std::string> sortedGot = pairs, sortedWant = want;
  std::sort(sortedGot.begin(), sortedGot.end());
  std::sort(sortedWant.begin(), sortedWant.end());
  EXPECT_EQ(sortedGot, sortedWant);
  // The statement text holds no typed figure; the figures travelled as values.
  bool seen = false;
  for (const DtiRequest& q : Sent("gs.SpecPriceDetail >")) {
    seen = true;
    EXPECT_EQ(q.sql.find("65.5"), std::string::npos);
    EXPECT_NE(q.sql.find(":MinPrice"), std::string::npos);
    EXPECT_NE(q.sql.find("pl.ShelfID in (49002)"), std::string::npos);
  }
  EXPECT_TRUE(seen);
}

TEST_F(StocktakingNew, TheSelectionDialogAnswersTreesShelvesAndFiguresOrNothing) {
  // The chosen class first, then every class below it at any depth.
  const auto subtree = [&](int id) {
    // The walk starts with the class itself and adds the classes whose FatherID is already in the
    // set. Sorting begins after the first entry, so the chosen class stays in front; that needs
    // the id to exist, as an empty result has no first entry.
    std::vector<std::string> ids = Column(
        "WITH RECURSIVE t AS (SELECT ClassID FROM g_goods_goodsclass WHERE ClassID=" + std::to_string(id) +
        " UNION ALL SELECT c.ClassID FROM g_goods_goodsclass c JOIN t ON c.FatherID=t.ClassID) SELECT ClassID FROM t");
    std::sort(ids.begin() + 1, ids.end());
    return ids;
  };
  // Brings the dialog's text into the same shape as subtree: "1,9,4" becomes 1, 4, 9 with the
  // first entry left in place. The last piece has no comma after it and is added after the loop,
  // so even an empty text gives one entry.
  const auto parts = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
      out.push_back(text.substr(start, comma - start));
    out.push_back(text.substr(start));
    std::sort(out.begin() + 1, out.end());
    return out;
  };
  struct Case {
    int cls, brand;
    std::vector<std::string> classIds;
    std::string brandIds;
  } cases[] = {
      {1, 0, subtree(1), "0"},  // a class with sub-classes brings them along
      {6, -1, {"6"}, "-1"},
      {-1, 0, {"-1"}, "0"},
      {0, 2, {"0"}, "2"},
  };
  // Class 1 must bring at least two classes besides itself, or its case would say nothing about
  // the tree.
  ASSERT_GE(cases[0].classIds.size(), 3u);
  for (const Case& c : cases) {
    stocktaking::UserDefinedPdParams p;
    p.WarehouseID = kWarehouse;
    // The dialog writes its answer straight into p and returns 1 on save. Stock and days are left
    // untouched in it and must come back as 0, which is no limit.
    const int result = Run("UserDefinedPDWindow", &p, [&](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_class"), json::value(c.cls)));
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_brand"), json::value(c.brand)));
      Find(d, L"#edit_price").set_value(json::value(L"12.5"));
      Click(d, L"#btn_save");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(parts(p.ClassIDs), c.classIds) << p.ClassIDs;
    EXPECT_EQ(p.BrandIDs, c.brandIds);
    EXPECT_EQ(p.ShelfIDs, "");  // none checked: no parentheses
    EXPECT_EQ(p.MinPrice, decimal("12.5"));
    EXPECT_EQ(p.MaxStock, decimal(0));
    EXPECT_EQ(p.SellDays, 0);
  }
  // Cancel leaves the block as it was.
  stocktaking::UserDefinedPdParams kept;
  kept.WarehouseID = kWarehouse;
  // A text the dialog would not produce itself, so any write on cancel would show.
  kept.ClassIDs = "untouched";
  EXPECT_EQ(Run("UserDefinedPDWindow", &kept, [](htmlayout::CCoolWindow* d) { Click(d, L".btn_cancel"); }), 2);
  EXPECT_EQ(kept.ClassIDs, "untouched");
}

TEST_F(StocktakingNew, ChosenSkusAreAddedOnceAndMissingOnesReported) {
  // SKU 49005 stands twice and SKU 1 is unknown to the warehouse, so one answer tests both the
  // removal of doubles and the report.
  std::vector<int> pick{49005, 49005, 1};
  std::vector<std::wstring> report;
  // Takes the place of the report window and notes title and header as one entry, followed by one
  // entry for each row.
  StandIns().Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* list = static_cast<const CErrorList*>(param);
    report.push_back(list->Title + L"|" + list->Header);
    for (const std::wstring& r : list->Rows) report.push_back(r);
  });
  StandIns().Register("GoodsSpecMultipleSelectWindow", 1, [&](const StandInRun&, void* p) {
    *static_cast<SpecPickParams*>(p)->SpecVector = pick;
  });
  std::vector<std::string> pairs;
  Open([&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_pd_add");  // SKU 1 has no row in the warehouse
    pairs = Pairs(w);
    pick = {49005};
    Click(w, L"#btn_pd_add");
    EXPECT_EQ(Pairs(w).size(), 10u);
    // Double-clicking a row removes the checked rows after the question.
    const element list = Find(w, L"#pd_list");
    ASSERT_EQ(DataRows(list).size(), 10u);
    EXPECT_TRUE(in::Click(DataRows(list)[0]));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    // The click before has chosen this one row, so the question concerns it alone and nine rows
    // remain. The rows are fetched again for each step instead of being held across a change.
    DoubleClick(DataRows(list)[0]);
    EXPECT_EQ(Pairs(w).size(), 9u);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否真的要清空列表?");
    Click(w, L"#btn_pd_clear");
    EXPECT_TRUE(Pairs(w).empty());
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的货品");
    Click(w, L"#btn_pd_delete");
  });
  ASSERT_EQ(pairs.size(), 10u);
  EXPECT_EQ(pairs.front(), "49005/49001");
  // One heading and one row: SKU 1 was reported once, and the second round with a known SKU
  // reported nothing.
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[0], L"仓库中不存在的单品列表|货品名称***不存在的规格名称");
  EXPECT_NE(report[1].find(L"***"), std::wstring::npos);
}

}  // namespace
}  // namespace qvtest
