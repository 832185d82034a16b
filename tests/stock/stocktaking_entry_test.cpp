// 盘点录入 on the demo's open sheets 50006 (1 line), 50007 (100), 50008 (101) and
// 50009 (250): the confirm in chunks of 100 in one transaction, what a chunk carries,
// the count helpers, scanning, the remembered account, and what the server books.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/soci/soci_adapter.h"
#include "platform/base/textfuncs.h"
#include "server/lost_commit_session.h"
#include "stock/stock_pd_entry/stock_pd_entry_window.h"
#include "stocktaking_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the count entry window against a real database and checks the calls it sends, the boxes
// it shows and what the server books. Choose() stands in for the sheet picker, so a press on the
// select button loads the given sheet. The tests then fill the count fields and confirm, and
// Calls() turns the recorded procedure calls into short texts. Confirming changes stock shared by
// the cases, so SetUp copies the warehouse's figures and TearDown puts them back and reopens the
// demo sheets.
class StocktakingEntry : public StocktakingOnServer {
 protected:
  void SetUp() override {
    StocktakingOnServer::SetUp();
    // Stock-ins above this id were made by the test; the counts below and the clean-up rely on it.
    lastStockin_ = One("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
    // A temporary table lives only as long as the connection that made it, so TearDown has to
    // reach the same connection to restore from it.
    Exec(
        "CREATE TEMPORARY TABLE qv_pos_keep SELECT RecID, Stock, LastPdCount FROM g_stock_positions WHERE "
        "WarehouseID=49001");
    Exec("CREATE TEMPORARY TABLE qv_spec_keep SELECT RecID, Stock FROM g_stock_spec WHERE WarehouseID=49001");
    // The book as the sheets were made, whatever earlier cases left on the positions.
    Exec(
        "UPDATE g_stock_positions p JOIN g_stock_pddetail d ON d.SpecID=p.SpecID AND "
        "d.PositionsID=p.PositionsID "
        "SET p.Stock=d.StockOld WHERE d.PdID=50009");
  }
  void TearDown() override {
    // Goes first, because the reset of the detail lines further down would fire the trigger again.
    // IF EXISTS covers the cases that never made it.
    Exec("DROP TRIGGER IF EXISTS qv_test_pd_entry");
    Exec(
        "UPDATE g_stock_positions p JOIN qv_pos_keep k ON k.RecID=p.RecID SET p.Stock=k.Stock, "
        "p.LastPdCount=k.LastPdCount");
    // Must run before the copies are dropped below, as they are the only record of the earlier
    // stock.
    Exec("UPDATE g_stock_spec s JOIN qv_spec_keep k ON k.RecID=s.RecID SET s.Stock=k.Stock");
    Exec("DROP TEMPORARY TABLE qv_pos_keep");
    Exec("DROP TEMPORARY TABLE qv_spec_keep");
    Exec("DELETE FROM g_stock_stockindetail WHERE StockinID>" + lastStockin_);
    Exec("DELETE FROM g_stock_stockin WHERE StockinID>" + lastStockin_);
    Exec(
        "UPDATE g_stock_pddetail SET StockPd=0, ExceedCount=0, ExceedMoney=0, PriceCost=0, Remark='' WHERE "
        "PdID "
        "BETWEEN 50006 AND 50009");
    // Status 0 without a time makes the four sheets open again, so the next case can confirm them.
    Exec("UPDATE g_stock_pd SET Status=0, PdTime=NULL, PdUid=0 WHERE PdID BETWEEN 50006 AND 50009");
    StocktakingOnServer::TearDown();
  }

  // The sheet the picker hands back.
  void Choose(int pdId) {
    StandIns().Register("StockPdSelectWindow", 1,
                        [pdId](const StandInRun&, void* p) { *static_cast<int*>(p) = pdId; });
  }
  // A new open sheet with the first `n` lines of the 250-line demo sheet.
  int SheetOf(int n) {
    Exec(
        "INSERT INTO g_stock_pd (PdNO, OperatorID, Status, WarehouseID, CreateTime) VALUES ('PDTEST', 1, 0, "
        "49001, "
        "NOW())");
    const std::string id = One("SELECT MAX(PdID) FROM g_stock_pd");
    // The order by RecID makes the first n lines the same on every run. With n = 0 nothing is
    // copied and the sheet stays without lines.
    Exec("INSERT INTO g_stock_pddetail (PdID, SpecID, PositionsID, StockOld) SELECT " + id +
         ", SpecID, PositionsID, StockOld FROM g_stock_pddetail WHERE PdID=50009 ORDER BY RecID LIMIT " +
         std::to_string(n));
    return std::stoi(id);
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#pddetail_list"); }
  // Fetches the rows afresh at each call, so it also works after the list has been filled again.
  static element Count(htmlayout::CCoolWindow* w, std::size_t i) {
    return DataRows(List(w)).at(i).find_first(L"[field='StockPd']");
  }
  static std::wstring CountOf(htmlayout::CCoolWindow* w, std::size_t i) {
    return Count(w, i).get_value().to_string();
  }
  // "bLast/CallNum/lines" of each procedure call, in order.
  std::vector<std::string> Calls(std::size_t from = 0) {
    std::vector<std::string> out;
    // The record grows over the whole test; `from` lets a case skip the calls made before it.
    const auto sent = Sent("call SP_PD_ENTRY");
    for (std::size_t i = from; i < sent.size(); ++i) {
      const DtiRequest& q = sent[i];
      const auto u = q.UseTexts();
      if (u.size() < 6) continue;
      // Takes what follows the first '='. If there is none, npos + 1 wraps to 0 and the whole text
      // is kept; the lambda below does the same with the last ':'.
      const std::string info = u[2].substr(u[2].find('=') + 1);
      const auto value = [](const std::string& t) { return t.substr(t.rfind(':') + 1); };
      // A line has four fields, each followed by a comma. A hundred lines give 400 commas, and
      // (400 + 1) / 4 is 100 in whole numbers. This holds only while no remark contains a comma.
      const std::size_t commas = std::count(info.begin(), info.end(), ',');
      out.push_back(value(u[3]) + "/" + value(u[5]) + "/" +
                    std::to_string(info.empty() ? 0 : (commas + 1) / 4));
    }
    return out;
  }
  // Typed, then Enter: the scan field's default button is hidden.
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const element edit = Find(w, L"#edt_barcode");
    // Clears what an earlier scan may have left, since the code is typed key by key and would be
    // added to it.
    SetCtrlText(w, "#edt_barcode", L"");
    edit.set_focus();
    in::TypeText(edit, code);
    EXPECT_TRUE(in::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  std::string lastStockin_;
};

TEST_F(StocktakingEntry, ConfirmSendsChunksOfAHundredLinesAndBooksTheSheet) {
  // A pdId of 0 asks for a sheet built on the spot with that many lines. The sizes sit around the
  // chunk limit: 100 lines still fit one call marked as last, 101 need a second call numbered 1,
  // and a sheet without lines still sends one call, which closes it.
  struct Case {
    const char* name;
    int lines;
    int pdId;
    std::vector<std::string> calls;
  } cases[] = {
      {"no line", 0, 0, {"1/0/0"}},
      {"a hundred lines", 100, 50007, {"1/0/100"}},
      {"a hundred and one", 101, 50008, {"0/0/100", "1/1/1"}},
      {"two hundred", 200, 0, {"0/0/100", "1/1/100"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pdId == 0) c.pdId = SheetOf(c.lines);
    // Notes how many calls earlier cases made, so that Calls(before) lists only those of this
    // case.
    const std::size_t before = Sent("call SP_PD_ENTRY").size();
    Choose(c.pdId);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"盘点完成");
    std::size_t shown = 0;
    // A start value the window would not show, so the empty text expected later proves that the
    // field was read and had been cleared.
    std::wstring pdNoAfter = L"?";
    Run("StockPdEntryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Click(w, L"#btn_pd_select");
      shown = DataRows(List(w)).size();
      // Everything counted one more than the book says.
      for (const element& r : DataRows(List(w))) {
        const std::wstring stock = GetElemText(r, "[field='Stock']");
        r.find_first(L"[field='StockPd']").set_value(json::value(std::to_wstring(std::stoi(stock) + 1)));
      }
      Click(w, L"#btn_ok");
      pdNoAfter = Find(w, L"#pd_info [field=PdNO]").get_value().to_string();
      EXPECT_TRUE(DataRows(List(w)).empty());
    });
    EXPECT_EQ(shown, static_cast<std::size_t>(c.lines));
    EXPECT_EQ(Calls(before), c.calls);
    EXPECT_EQ(pdNoAfter, L"");
    const std::string pd = std::to_string(c.pdId);
    EXPECT_EQ(One("SELECT CONCAT(Status, '|', PdTime IS NOT NULL) FROM g_stock_pd WHERE PdID=" + pd), "1|1");
    EXPECT_EQ(
        One("SELECT COUNT(*) FROM g_stock_pddetail WHERE ExceedCount=1 AND StockPd=StockOld+1 AND PdID=" +
            pd),
        std::to_string(c.lines));
    // The left join keeps a stock-in that has no detail, and COUNT(d.RecID) skips the NULL it
    // yields. The sheet without lines is therefore expected as "1|0": one stock-in, no goods.
    EXPECT_EQ(
        One("SELECT CONCAT(COUNT(DISTINCT s.StockinID), '|', COUNT(d.RecID)) FROM g_stock_stockin s LEFT "
            "JOIN "
            "g_stock_stockindetail d ON d.StockinID=s.StockinID WHERE s.OperationType=5 AND s.Status=1 AND "
            "s.TargetID=" +
            pd),
        "1|" + std::to_string(c.lines));
    // The confirm has just raised the stock by one. Without this reset, the next case would start
    // from positions that no longer match the StockOld of its lines.
    Exec(
        "UPDATE g_stock_positions p JOIN g_stock_pddetail d ON d.SpecID=p.SpecID AND "
        "d.PositionsID=p.PositionsID "
        "SET p.Stock=d.StockOld WHERE d.PdID=50009");
  }
}

// A count whose commit reply is lost is read back from the sheet's state: booked once,
// told so, and the window emptied so that it is not counted twice.
TEST_F(StocktakingEntry, ACountWhoseCommitReplyIsLostIsReadBackAndBookedOnce) {
  Choose(50006);
  // Starts at a number other than 0, so that 0 afterwards proves the list was really read.
  std::size_t left = 99;
  {
    // The inner block ends the lost-reply session before the database is checked below.
    LostCommitSession lost(&s_);
    Run("StockPdEntryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Click(w, L"#btn_pd_select");
      for (const element& r : DataRows(List(w))) {
        const std::wstring stock = GetElemText(r, "[field='Stock']");
        r.find_first(L"[field='StockPd']").set_value(json::value(std::to_wstring(std::stoi(stock) + 1)));
      }
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：盘点完成");
      lost.Arm();
      Click(w, L"#btn_ok");
      EXPECT_TRUE(lost.Dropped());
      left = DataRows(List(w)).size();
    });
  }
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', PdTime IS NOT NULL) FROM g_stock_pd WHERE PdID=50006"), "1|1");
  // A count sent again after the reconnect would leave two stock-ins for the sheet.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE OperationType=5 AND TargetID=50006 AND StockinID>" +
                lastStockin_),
            "1");
}

TEST_F(StocktakingEntry, ARefusedSecondChunkLeavesNoCountOnTheServer) {
  // The first chunk's first line closes the sheet, so the second call is refused.
  Exec(
      "CREATE TRIGGER qv_test_pd_entry AFTER UPDATE ON g_stock_pddetail FOR EACH ROW BEGIN IF "
      "NEW.RecID=50112 THEN "
      "UPDATE g_stock_pd SET Status=5 WHERE PdID=50008; END IF; END");
  // The lines of sheet 50007 run from 50012 to 50111, so the trigger's 50112 is the first line of
  // this sheet and fires within the first chunk.
  Choose(50008);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"盘点单不存在或不是未盘点状态");
  std::size_t kept = 0;
  Run("StockPdEntryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_pd_select");
    for (const element& r : DataRows(List(w)))
      r.find_first(L"[field='StockPd']").set_value(json::value(L"7"));
    Click(w, L"#btn_ok");
    kept = DataRows(List(w)).size();
  });
  EXPECT_EQ(Calls(), (std::vector<std::string>{"0/0/100", "1/1/1"}));
  // All 101 rows stay in the window, so the typed counts are not lost with the refusal.
  EXPECT_EQ(kept, 101u);
  // The trigger had set the status to 5 within the same transaction. Finding 0 shows that the
  // rollback took back the first chunk and the trigger's change with it.
  EXPECT_EQ(One("SELECT Status FROM g_stock_pd WHERE PdID=50008"), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_pddetail WHERE PdID=50008 AND (StockPd<>0 OR ExceedCount<>0)"),
            "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin_), "0");
}

TEST_F(StocktakingEntry, ALineCarriesItsCountOrMinusOneAndItsRemarkWithoutCommas) {
  Choose(50007);
  // The boxes are expected in this order: the first press stops at the malformed number, the
  // second goes through.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"1.2.3 : 输入数量不合法");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"盘点完成");
  Run("StockPdEntryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_pd_select");
    const auto rows = DataRows(List(w));
    Count(w, 0).set_value(json::value(L"1.2.3"));
    Click(w, L"#btn_ok");  // refused before any call
    Count(w, 0).set_value(json::value(L"5"));
    rows[0].find_first(L"[field='Remark']").set_value(json::value(L"a,b'c"));
    Count(w, 2).set_value(json::value(L".5"));
    Click(w, L"#btn_ok");
  });
  const auto sent = Sent("call SP_PD_ENTRY");
  // One call in all, so the refused press sent nothing.
  ASSERT_EQ(sent.size(), 1u);
  const std::string info = sent[0].UseTexts()[2];
  // The comma in the remark became a space while the quote stayed, and an empty remark travels as
  // a single space. The untouched second row is sent as -1.
  EXPECT_NE(info.find("50012,49001,5,a b'c,50013,49002,-1, ,50014,49003,.5, ,"), std::string::npos) << info;
  // The three lines have 4, 5 and 6 on the books. Counting 5 gives a difference of 1, the -1 is
  // booked as the 5 already there with no difference, and .5 gives -5.5.
  EXPECT_EQ(
      One("SELECT GROUP_CONCAT(CONCAT(StockPd, '|', ExceedCount, '|', Remark) ORDER BY RecID SEPARATOR ';') "
          "FROM g_stock_pddetail WHERE RecID BETWEEN 50012 AND 50014"),
      "5.0000|1.0000|a b'c;5.0000|0.0000|;0.5000|-5.5000|");
  // The position takes over the count both as its stock and as its last counted amount.
  EXPECT_EQ(One("SELECT CONCAT(Stock, '|', LastPdCount) FROM g_stock_positions WHERE RecID=49001"),
            "5.0000|5.0000");
}

TEST_F(StocktakingEntry, CountsAreFilledScannedAndShownAsTheBoxSays) {
  std::vector<std::wstring> seen;
  Choose(50007);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该商品在盘点单中存在多个货位,请手工录入!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品!");
  Run("StockPdEntryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_pd_select");
    Click(w, L"#btn_apply_allrows");  // no count had the focus: nothing
    seen.push_back(CountOf(w, 5));
    Count(w, 1).set_value(json::value(L"2.5"));
    // Fills only the rows still blank: row 0 becomes 0.0000 while row 1 keeps its 2.5.
    Click(w, L"#btn_zero");
    seen.push_back(CountOf(w, 0) + L"|" + CountOf(w, 1));
    // Switches to the short form without trailing zeros, so 0.0000 is shown as 0.
    EXPECT_TRUE(in::Click(Find(w, L"#stockpd_showstyle")));
    qvview::Pump();
    seen.push_back(CountOf(w, 0) + L"|" + CountOf(w, 1));
    // The click gives this field the focus, which makes it the count that the next button copies
    // to all rows.
    EXPECT_TRUE(in::Click(Count(w, 1)));
    qvview::Pump();
    Click(w, L"#btn_apply_allrows");  // always four decimals
    seen.push_back(CountOf(w, 0) + L"|" + CountOf(w, 99));
    // SKU 49001 lies on ten positions of this sheet.
    Scan(w, L"6949000000001");
    seen.push_back(CountOf(w, 0));
    int checked = 0;
    for (const element& r : DataRows(List(w))) checked += (r.get_state() & htmlayout::STATE_CHECKED) ? 1 : 0;
    seen.push_back(std::to_wstring(checked));
    Scan(w, L"no-such-code");
  });
  Choose(50006);
  Run("StockPdEntryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_pd_select");
    Count(w, 0).set_value(json::value(L"2.5000"));
    // This sheet has a single row for the code, so the scan adds one: 2.5000 becomes 3.0000, and
    // the scan field is emptied for the next code.
    Scan(w, L"6949000000001");
    seen.push_back(CountOf(w, 0) + L"|" + Find(w, L"#edt_barcode").get_value().to_string());
  });
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"", L"0.0000|2.5", L"0|2.5", L"2.5000|2.5000", L"2.5000", L"10",
                                             L"3.0000|"}));
}

TEST_F(StocktakingEntry, TheYearEndSheetBooksItsDifferencesAndTheReportAddsThemUp) {
  Choose(50009);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"盘点完成");
  int sum = 0, gains = 0, losses = 0;
  Run("StockPdEntryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_pd_select");
    int i = 0;
    // Two more, one fewer (one more on an empty position) and as booked, in turn.
    for (const element& r : DataRows(List(w))) {
      const int stock = std::stoi(GetElemText(r, "[field='Stock']"));
      // i++ has already taken effect when the second test reads i. Row 0 gets +2, row 1 sees i = 2
      // and gets 0, row 2 sees i = 3 and gets -1, or +1 where the stock is 0 so that no count goes
      // negative. Then the pattern repeats.
      const int diff = i++ % 3 == 0 ? 2 : i % 3 == 2 ? 0 : stock > 0 ? -1 : 1;
      sum += diff;
      gains += diff > 0;
      losses += diff < 0;
      r.find_first(L"[field='StockPd']").set_value(json::value(std::to_wstring(stock + diff)));
    }
    Click(w, L"#btn_ok");
  });
  const std::string total = std::to_string(sum) + ".0000", lines = std::to_string(gains + losses);
  // Makes sure that the demo data really yields a loss; with gains alone the booking of negative
  // differences would go untested.
  EXPECT_GE(losses, 1);
  EXPECT_EQ(One("SELECT CONCAT(SUM(ExceedCount>0), '|', SUM(ExceedCount<0), '|', SUM(ExceedCount)) FROM "
                "g_stock_pddetail WHERE PdID=50009"),
            std::to_string(gains) + "|" + std::to_string(losses) + "|" + total);
  // Every counted position holds its count, and the warehouse the sum of the differences.
  EXPECT_EQ(
      One("SELECT COUNT(*) FROM g_stock_pddetail d JOIN g_stock_positions p ON p.SpecID=d.SpecID AND "
          "p.PositionsID=d.PositionsID WHERE d.PdID=50009 AND p.Stock=d.StockPd AND p.LastPdCount=d.StockPd"),
      "250");
  // Compares with the copy taken in SetUp. A spec may lie on several positions, so only the sum
  // over the warehouse is compared with the differences.
  EXPECT_EQ(One("SELECT CONCAT(SUM(s.Stock - k.Stock)) FROM g_stock_spec s JOIN qv_spec_keep "
                "k ON k.RecID=s.RecID"),
            total);
  // Rows counted as booked get no stock-in line, so the number of lines is gains plus losses and
  // not 250.
  EXPECT_EQ(One("SELECT CONCAT(COUNT(*), '|', SUM(d.GoodsCount)) FROM g_stock_stockin s JOIN "
                "g_stock_stockindetail d "
                "ON d.StockinID=s.StockinID WHERE s.OperationType=5 AND s.Status=1 AND s.TargetID=50009"),
            lines + "|" + total);
  // Read from the stored lines, so the report is checked against what was booked and not against a
  // price worked out here.
  const std::string money =
      One("SELECT CONCAT(ROUND(SUM(ExceedMoney), 2)) FROM g_stock_pddetail WHERE PdID=50009");
  std::wstring totals, listed;
  Run("StockPdExceedWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#edt_pdno", L"PD2026121950009");
    Click(w, L"#btn_filter");
    totals = GetCtrlText(w, "#all_exceedcount", L"?") + L"|" + GetCtrlText(w, "#all_exceedmoney", L"?");
    listed = GetCtrlText(w, "#total_count", L"?");
  });
  EXPECT_EQ(totals, std::to_wstring(sum) + L".00|" + qv::Utf8ToWide(money));
  EXPECT_EQ(listed, qv::Utf8ToWide(lines));
}

TEST_F(StocktakingEntry, CountingSheetsAddTheirTotalsOrAreRefusedWhole) {
  // Counting sheets of the test's own: 990001/990002 on the sheet's positions, 990003 of
  // another warehouse, 990004 with a pair the sheet lacks, 990005 empty.
  Exec(
      "INSERT INTO g_stock_checkspec (StockCheckID, WarehouseID, bHavePositions) VALUES (990001, 49001, 1), "
      "(990002, "
      "49001, 1), (990003, 1, 1), (990004, 49001, 1), (990005, 49001, 1)");
  Exec(
      "INSERT INTO g_stock_checkspec_detail (StockCheckID, SpecID, PositionsID, GoodsCount) VALUES (990001, "
      "49001, "
      "49001, 3), (990002, 49001, 49001, 2), (990002, 49002, 49001, 1.5), (990003, 49001, 49001, 1), "
      "(990004, 49001, "
      "49001, 1), (990004, 49060, 49010, 1)");
  std::vector<int> chosen;
  // `chosen` is captured by reference, so each case can change what the picker returns without
  // registering it again.
  StandIns().Register("StockCheckSpecSelcetWindow", 1,
                      [&](const StandInRun&, void* p) { *static_cast<std::vector<int>*>(p) = chosen; });
  struct Case {
    std::vector<int> sheets;
    const wchar_t* told;
    std::wstring counts;  // rows 0 and 10 afterwards
  } cases[] = {
      {{990001, 990002}, nullptr, L"5.0000|1.5000"},
      {{990001}, nullptr, L"8.0000|1.5000"},  // added to what the rows hold
      {{990001, 990003}, L"所选的计数单不全是当前仓库的货位计数单，请重新选择", L"8.0000|1.5000"},
      {{990004}, L"选中的计数单中存在 1 条盘点单之外的单品或货位记录!", L"8.0000|1.5000"},
      {{990005}, L"所选的计数单没有货品!", L"8.0000|1.5000"},
  };
  Choose(50007);
  std::vector<std::wstring> seen;
  // Expected ahead of the cases' own boxes, because the press without a sheet comes first.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择盘点单");
  for (const Case& c : cases)
    if (c.told) boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
  Run("StockPdEntryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_get_stockcheckorder");  // no sheet yet
    Click(w, L"#btn_pd_select");
    for (const Case& c : cases) {
      chosen = c.sheets;
      Click(w, L"#btn_get_stockcheckorder");
      // Rows 0 and 10 are the first rows of goods 49001 and 49002, the two that the counting
      // sheets touch.
      seen.push_back(CountOf(w, 0) + L"|" + CountOf(w, 10));
    }
  });
  Exec("DELETE FROM g_stock_checkspec_detail WHERE StockCheckID BETWEEN 990001 AND 990005");
  Exec("DELETE FROM g_stock_checkspec WHERE StockCheckID BETWEEN 990001 AND 990005");
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(seen[i], cases[i].counts) << i;
  // No count is written before the confirm.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_pddetail WHERE PdID=50007 AND StockPd<>0"), "0");
}

TEST_F(StocktakingEntry, TheAccountIsRememberedOnTheWorkstation) {
  // Stores another account than the one chosen later, so that both the reading at the start and
  // the writing afterwards are seen.
  LocalConfigSession() << "insert or replace into config(key, value) values('PDAcountID', '50007')";
  Choose(50006);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择盘点单");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"盘点完成");
  int opened = 0;
  Run("StockPdEntryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    opened = GetCtrlInt(w, "#sel_account", 0);
    Click(w, L"#btn_ok");  // no sheet yet
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_account"), json::value(50006)));
    qvview::Pump();
    Click(w, L"#btn_pd_select");
    Click(w, L"#btn_ok");
  });
  EXPECT_EQ(opened, 50007);
  // The press without a sheet sent no call, so only the real confirm is recorded.
  EXPECT_TRUE(Sent("call SP_PD_ENTRY").size() == 1u);
  std::string value;
  LocalConfigSession() << "select value from config where key='PDAcountID'", soci::into(value);
  EXPECT_EQ(value, "50006");
}

}  // namespace
}  // namespace qvtest
