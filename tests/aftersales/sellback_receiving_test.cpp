// 收货入库, 按批次审核 and 退换单详细 on the private MariaDB with the receiving demo
// (ids 29100-29299): counts typed and scanned, packs, barcode tallies, a registered parcel
// taken over, the one-transaction receipt with its refusals, the batch review and the
// read-only detail.
#include <gtest/gtest.h>

#include <algorithm>

#include "aftersales/sellback_stockin_op/sellback_stockin_op_window.h"
#include "services/list_export/export_field_window.h"
#include "services/list_import/sheet_reader.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "support/test_paths.h"
#include "sellback_new_fixture.h"
#include "sellback_worklists_demo.h"
#include "server/lost_commit_session.h"
#include "support/recording_sound_service.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Shared fixture for the receiving, batch review and detail cases. SetUp saves the stock rows and
// the highest receipt ids, then loads the demo rows, and TearDown works from those marks to remove
// what a case wrote. A case that commits a receipt and goes on with the same return has to reset
// it itself, with CleanReceipts followed by Restore.
class SellbackReceiving : public SellbackNewOnServer {
 protected:
  // SellbackIDs handed to Receive. 29111 expects 2 of SKU 28111 and 1 of 28113, 29113 expects 1 of
  // 28114, and 29114 holds a single line whose SKU is 28112.
  static constexpr int kTwoLines = 29111, kPackLine = 29112, kParcelWaybill = 29113, kNoStockRow = 29114;

  void SetUp() override {
    SellbackNewOnServer::SetUp();
    // A run that stopped before TearDown leaves this table behind, and CREATE TABLE would then
    // fail.
    Exec("DROP TABLE IF EXISTS qv_test_stock_292");
    Exec("CREATE TABLE qv_test_stock_292 AS SELECT * FROM g_stock_spec WHERE SpecID IN (28111, 28112, 28113, 28114)");
    // High-water marks: rows with larger ids count as written by the case. IFNULL turns an empty
    // table into 0, so the "greater than" conditions built from the mark stay valid SQL.
    lastStockin_ = One("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
    lastDetail_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_stock_stockindetail");
    Restore();
  }
  // The order matters. The failure trigger goes first, because it could otherwise reject the
  // writes that follow. Receipts are deleted before the demo rows are loaded again, and the stock
  // rows come back last from the copy made in SetUp, which also undoes bookings and deleted rows.
  void TearDown() override {
    Exec("DROP TRIGGER IF EXISTS qv_test_fail_292");
    // Covers the rows that Setting inserts, so the recId passed there has to lie between 29290 and
    // 29299. Keys that already existed are handled by the next line through changed_.
    Exec("DELETE FROM g_cfg_sys WHERE RecID BETWEEN 29290 AND 29299");
    for (const auto& [key, old] : changed_) Exec("UPDATE g_cfg_sys SET CfgValue='" + old + "' WHERE CfgKey='" + key + "'");
    CleanReceipts();
    Restore();
    Exec("DELETE FROM g_stock_spec WHERE SpecID IN (28111, 28112, 28113, 28114)");
    Exec("INSERT INTO g_stock_spec SELECT * FROM qv_test_stock_292");
    Exec("DROP TABLE IF EXISTS qv_test_stock_292");
    SellbackNewOnServer::TearDown();
  }
  void Restore() {
    RestoreReceivingDemoRows([this](const std::string& sql) { Exec(sql); });
  }
  // Sets a server switch for the case; TearDown puts the old value back.
  void Setting(int recId, const char* key, const char* value) {
    const std::string old = One(std::string("SELECT IFNULL(MAX(CfgValue), '<none>') FROM g_cfg_sys WHERE CfgKey='") + key + "'");
    if (old == "<none>")
      Exec(std::string("INSERT INTO g_cfg_sys (RecID, CfgKey, CfgValue) VALUES (") + std::to_string(recId) + ", '" + key +
           "', '" + value + "')");
    else
      Exec(std::string("UPDATE g_cfg_sys SET CfgValue='") + value + "' WHERE CfgKey='" + key + "'"), changed_.push_back({key, old});
  }
  // Deletes by the marks from SetUp. A parcel taken over keeps its earlier StockinID, which lies
  // at or below the mark, so it is not removed here and depends on Restore instead.
  void CleanReceipts() {
    Exec("DELETE FROM g_sellback_stockin_goodsbarcode WHERE StockinID>" + lastStockin_);
    Exec("DELETE FROM g_stock_stockindetail WHERE RecID>" + lastDetail_);
    Exec("DELETE FROM g_stock_stockin WHERE StockinID>" + lastStockin_);
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#backgoodslist"); }
  // Message boxes open while the click is handled, so their answers must be queued with
  // ExpectMessageBox before calling this. Pumping afterwards lets posted work finish before the
  // caller reads the window.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // As a scanner does: the code, then Enter, which presses the hidden button.
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const element edit = Find(w, L"#goods_barcode");
    SetCtrlText(w, "#goods_barcode", code);
    // The key is sent to the document and not to the edit, so the edit needs the focus for Enter
    // to count as typed in it.
    edit.set_focus();
    in::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  // Returns the cell's text, not a number. The same quantity can read "2" or "2.00" depending on
  // how it got there, so expected values must match the exact spelling.
  static std::wstring Count(htmlayout::CCoolWindow* w, int specId) {
    return CellOf(RowOf(List(w), specId), L"ChkCount");
  }
  // Opens the receiving dialog on one return, runs act inside it and gives back the dialog's
  // result, where 1 means the receipt was stored. The dialog gets the address of the local copy,
  // which lives until Run returns.
  int Receive(int id, std::function<void(htmlayout::CCoolWindow*)> act) {
    int param = id;
    return Run("SellbackStockInOPWindow", &param, std::move(act));
  }
  // "SpecID:count" of the return's stock-in lines, by SKU.
  std::string StockinLines(int sellbackId) {
    // The inner TRIM drops trailing zeros and the outer one the point left over: 2.0000 becomes
    // "2." and then "2", while 1.5000 becomes "1.5". Without any line the result is an empty
    // string. Only stock-ins of type 3 that target the return count, so a parcel shows up here
    // once it has been retyped.
    return One("SELECT IFNULL(GROUP_CONCAT(CONCAT(sd.SpecID, ':', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM sd.GoodsCount))) ORDER BY sd.SpecID), '') FROM "
               "g_stock_stockindetail sd JOIN g_stock_stockin si ON si.StockinID=sd.StockinID WHERE si.OperationType=3 "
               "AND si.TargetID=" + std::to_string(sellbackId));
  }
  // The cases rely on three values: 0 before the receipt, 5 once goods are received and wait for
  // review, 1 after the review.
  std::string Status(int id) { return One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=" + std::to_string(id)); }

  // Empty when no box has been shown yet.
  std::wstring LastBox() const {
    const auto b = boxes_.Boxes();
    return b.empty() ? std::wstring() : b.back().text;
  }
  // Whether a box so far showed the text.
  bool Saw(const std::wstring& part) const {
    for (const auto& b : boxes_.Boxes())
      if (b.text.find(part) != std::wstring::npos) return true;
    return false;
  }

  // Kept as text because they are spliced straight into SQL conditions.
  std::string lastStockin_, lastDetail_;
  // Key and former value of each switch that already existed when Setting changed it.
  std::vector<std::pair<std::string, std::string>> changed_;
};

// Runs the same return through four pairs of typed counts. A differing count asks and is stored as
// typed, for example 3 against 2 expected. A typed 0 asks a different question, and neither a zero
// nor an empty count gets a stock-in line.
TEST_F(SellbackReceiving, CountsAgainstTheExpectedOnesAskWhatTheyMustAndStoreTheReceipt) {
  struct Case {
    const wchar_t* red;  // expected 2
    const wchar_t* hat;  // expected 1
    // Asked in this order before the success box, each answered with Yes.
    std::vector<std::wstring> questions;
    std::string lines;
    // Whether the stock-in remark must say the count was forced. The zero count in the last case
    // asks its question but does not set this.
    bool forced;
  } cases[] = {
      {L"2", L"1", {}, "28111:2,28113:1", false},
      {L"3", L"1", {L"货品[TH28101]数量校验失败,是否按照填写的校验量强制入库?"}, "28111:3,28113:1", true},
      {L"1.5", L"", {L"货品[TH28101]数量校验失败,是否按照填写的校验量强制入库?"}, "28111:1.5", true},
      {L"2", L"0", {L"存在货品校验量为0,是否继续入库?"}, "28111:2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(std::wstring(c.red) + L"/" + c.hat));
    // Each case commits a receipt, so the return has to be reset before the next one. The log
    // entry is deleted too, since the check below expects exactly one per case.
    CleanReceipts();
    Exec("DELETE FROM g_sellback_log WHERE SellbackID=29111");
    Restore();
    int result = Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
      TypeInto(RowOf(List(w), 28111), L"ChkCount", c.red);
      TypeInto(RowOf(List(w), 28113), L"ChkCount", c.hat);
      // The blanks around the text must not be stored: the return's remark is expected to end in
      // "AB", with nothing between the letters or after them.
      Type(w, L"#stockin_add_remark", L" B ");
      for (const std::wstring& q : c.questions) boxes_.ExpectMessageBox(win::IDYES).Text(q);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
      Press(w, L"#btn_save");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(StockinLines(kTwoLines), c.lines);
    // One string checks the received status, the extended remark, the waybill, the operator and,
    // through StockinID>0, that the return is linked to its stock-in.
    EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', Remark, '|', RcvPostID, '|', RcvOperator, '|', StockinID>0) FROM "
                  "g_sellback_list WHERE SellbackID=29111"),
              "5| AB|YT2911100011|1|1");
    // The return number is followed by two blanks in either case; the forced note comes after them
    // when a count differed.
    EXPECT_EQ(One("SELECT Remark FROM g_stock_stockin WHERE StockinID=(SELECT StockinID FROM g_sellback_list WHERE "
                  "SellbackID=29111)"),
              std::string("退换单号：RB2026112029111  ") + (c.forced ? "校验量与待入库量不符,强制入库" : ""));
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=29111 AND LogDetail='收货入库'"), "1");
    // No batch number was typed, so an empty one must be remembered. 'none' would mean that the
    // key was not written at all.
    EXPECT_EQ(One("SELECT IFNULL(MAX(CfgValue), 'none') FROM g_cfg_sys WHERE CfgKey='sellback_laststockin_batchno1'"), "");
  }
}

// The commit runs on the server and its answer never comes back: the return received
// onto its stock-in says stored; the dialog ends with 1 and there is one receipt.
TEST_F(SellbackReceiving, AReceiptWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  // The log check at the end counts exactly one entry, so earlier ones are removed along with the
  // receipts.
  CleanReceipts();
  Exec("DELETE FROM g_sellback_log WHERE SellbackID=29111");
  Restore();
  int result = 0;
  {
    // Lives in its own block so that it is gone before the checks below query the database.
    LostCommitSession lost(&s_);
    result = Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
      TypeInto(RowOf(List(w), 28111), L"ChkCount", L"2");
      TypeInto(RowOf(List(w), 28113), L"ChkCount", L"1");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
      // Armed only now, so that the queries for opening the dialog and filling in the counts run
      // undisturbed and the loss falls on the save.
      lost.Arm();
      Press(w, L"#btn_save");
      // Proves that a reply really was lost; without it the case could pass on an ordinary save.
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(StockinLines(kTwoLines), "28111:2,28113:1");
  EXPECT_EQ(One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=29111"), "5");
  // A dialog that simply saved again after reconnecting would leave a second stock-in here.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE OperationType=3 AND TargetID=29111"), "1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=29111 AND LogDetail='收货入库'"), "1");
}

// The trigger rejects the line for SKU 28113, so the stock-in and the line for 28111 must be
// rolled back with it. The second half changes the status behind the open dialog, which the save
// has to notice.
TEST_F(SellbackReceiving, AFailureInsideTheReceiptStoresNothingAndAChangedStatusIsRefused) {
  // The second line's stock-in line fails.
  Exec("CREATE TRIGGER qv_test_fail_292 BEFORE INSERT ON g_stock_stockindetail FOR EACH ROW "
       "BEGIN IF NEW.SpecID=28113 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='第二行写入失败'; END IF; END");
  bool saveEnabled = false;
  int result = Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
    // Fills in the expected counts, 2 and 1, so no question about differing counts comes before
    // the save.
    Press(w, L"#btn_default_number");
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, L"#btn_save");
    // Read while the dialog is still open: after a failed save the user must be able to try again.
    saveEnabled = !Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_NE(result, 1);
  EXPECT_TRUE(Saw(L"第二行写入失败"));
  EXPECT_TRUE(saveEnabled);
  EXPECT_EQ(Status(kTwoLines), "0");
  EXPECT_EQ(StockinLines(kTwoLines), "");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin_), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=29111"), "0");
  // Without this the second half could fail because of the trigger and not because of the changed
  // status.
  Exec("DROP TRIGGER qv_test_fail_292");

  // Received by someone else while the dialog was open.
  result = Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_default_number");
    // Written by the test while the dialog still shows the old status, so the save can only refuse
    // if it checks the status in the database.
    Exec("UPDATE g_sellback_list SET TradeStatus=5 WHERE SellbackID=29111");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单状态已发送改变!");
    Press(w, L"#btn_save");
  });
  EXPECT_NE(result, 1);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin_), "0");
}

// Receipt and automatic review are separate steps here. When the review fails, the receipt stays,
// the return remains at 5, the failure is logged once and the dialog still reports success.
TEST_F(SellbackReceiving, ARefusedAutomaticReviewKeepsTheReceiptAndStillEndsWithOne) {
  Setting(29291, "stock_bStockinSellbackAutoCheck", "1");
  // The review's booking fails; the receipt before it stands.
  Exec("CREATE TRIGGER qv_test_fail_292 BEFORE UPDATE ON g_stock_stockin FOR EACH ROW "
       "BEGIN IF NEW.TargetID=29111 AND NEW.Status<>OLD.Status THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='x'; "
       "END IF; END");
  // The trigger reacts only to a change of the stock-in's Status, so the insert that makes up the
  // receipt gets through and the booking of the review is what fails.
  const int result = Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_default_number");
    // Two boxes in this order: the failed review, whose text is checked below because it carries a
    // reason, and then the success of the receipt.
    boxes_.ExpectMessageBox(win::IDOK);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(Saw(L"收获入库成功，退货入库自动审核失败:"));
  EXPECT_EQ(Status(kTwoLines), "5");
  EXPECT_EQ(StockinLines(kTwoLines), "28111:2,28113:1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=29111 AND LogDetail LIKE '退货入库自动审核失败:%'"),
            "1");
}

// Follows the counts through a row of scans without saving. Two codes of one SKU add up to 2, the
// pack then brings red to 3 and hats to 2, and a refused pack scan must leave both as they are.
TEST_F(SellbackReceiving, ScansCountSkusAndPacksAndRefuseUnknownCodes) {
  RecordingSoundService sounds;
  std::vector<std::wstring> seen;
  std::wstring keptCode;
  Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
    Scan(w, L"6929100000011");
    Scan(w, L"6929100000911");  // a second code of the same SKU
    seen.push_back(Count(w, 28111) + L"|" + Count(w, 28113));
    Scan(w, L"6929100000015");  // pack of 1 red + 2 hats, flag on: no question
    seen.push_back(Count(w, 28111) + L"|" + Count(w, 28113));
    // Turns the pack flag off, so the next scan of the same pack asks first. The No has to leave
    // 3.00 and 2.00 untouched.
    in::Click(Find(w, L"widget[name='bfittip']"));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDNO);
    Scan(w, L"6929100000015");
    seen.push_back(Count(w, 28111) + L"|" + Count(w, 28113));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"没找到该条码对应的货品!");
    Scan(w, L"<b>NOPE</b>");
    // An unknown code stays in the edit exactly as scanned, including its angle brackets, which
    // must not be taken as markup.
    keptCode = GetCtrlText(w, "#goods_barcode", L"");
    // Socks are not on the return: asked, then added as a new row.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"扫描的条码不在入库货品列表内,继续添加该货品?");
    Scan(w, L"6929100000014");
    seen.push_back(Count(w, 28114) + L"|" + CellOf(RowOf(List(w), 28114), L"SellCount"));
    // The hats stand at 2 with 1 expected, and the row's colour has to show it.
    seen.push_back(RowOf(List(w), 28113).get_style_attribute(L"background-color"));
  });
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"2.00|0", L"3.00|2.00", L"3.00|2.00", L"1|0", L"#FF9999"}));
  EXPECT_EQ(keptCode, L"<b>NOPE</b>");
  EXPECT_TRUE(sounds.Played().empty());  // both sound switches off
}

// With tallies on, counts come from scans alone. Each code keeps its own row even when two codes
// belong to one SKU, and the rows are stored under the StockinID of the receipt.
TEST_F(SellbackReceiving, BarcodeModeTalliesEachCodeAndStoresTheTalliesWithTheReceipt) {
  Setting(29292, "other_bSellbackStockinShowBarcode", "1");
  Setting(29293, "sellback_scan_barcode_not_exist_order", "1");
  RecordingSoundService sounds;
  std::vector<std::wstring> tallies;
  bool countsDisabled = false;
  const int result = Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
    // The count cells must be locked, or a typed count could drift away from the tallies.
    countsDisabled = CellAt(RowOf(List(w), 28111), L"ChkCount").get_state(htmlayout::STATE_DISABLED);
    Scan(w, L"6929100000011");
    Scan(w, L"6929100000911");
    Scan(w, L"6929100000011");
    Scan(w, L"6929100000013");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"扫描的条码不在入库货品列表内,继续添加该货品?");
    // Even after the Yes the goods are refused in this mode. This scan accounts for the single
    // "fail" sound expected below; the accepted scans before it are silent.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"当前开启收货入库添加条码统计功能，无法添加货品！");
    Scan(w, L"6929100000014");
    // Rows stand in the order of first scan: the first code twice, the second code of the same SKU
    // once, then the hat.
    for (const element& r : RowsOf(Find(w, L"#tab_goodsbarcode_list")))
      tallies.push_back(CellOf(r, L"BarCode") + L"|" + CellOf(r, L"SpecBarCode") + L"|" + CellOf(r, L"CheckCount"));
    // Two scans of one code and one of the other make 3 for SKU 28111, against 2 expected.
    boxes_.ExpectMessageBox(win::IDYES);  // three red ones of two
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Press(w, L"#btn_save");
  });
  EXPECT_TRUE(countsDisabled);
  EXPECT_EQ(tallies, (std::vector<std::wstring>{L"6929100000011|TH28101-RM|2", L"6929100000911|TH28101-RM|1",
                                                L"6929100000013|TH28102|1"}));
  EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"fail"}));
  EXPECT_EQ(result, 1);
  // Sorted by the barcode's text, so the second red code ending in 911 comes after the hat's code
  // ending in 013.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SpecID, ':', Barcode, ':', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM BarcodeCount))) ORDER BY Barcode) FROM "
                "g_sellback_stockin_goodsbarcode WHERE StockinID=(SELECT StockinID FROM g_sellback_list WHERE "
                "SellbackID=29111)"),
            "28111:6929100000011:2,28113:6929100000013:1,28111:6929100000911:1");
}

// Taking over a parcel reuses the stock-in it already has: the type becomes 3 and the target the
// return, and no new stock-in is written. Once that is done, a second return may still load the
// parcel but is refused when saving.
TEST_F(SellbackReceiving, ATakenOverParcelRetypesItsStockInAndCannotServeASecondReturn) {
  // Stands in for the picker: it writes the chosen parcel number through the int pointer and ends
  // with 1. 29102 is the parcel's number; its stock-in is 29105.
  standIns_.Register("BackGoodsDetailWindow", 1, [](const StandInRun&, void* p) { *static_cast<int*>(p) = 29102; });
  std::vector<std::wstring> counts;
  int result = Receive(kParcelWaybill, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"引用完成, 共引用货品 2个\n其中组合装1个");
    Press(w, L"#btn_import_history");
    // Two goods become three rows, because the pack is split into 1 of 28111 and 2 of 28113 next
    // to the single 28114. The postage is taken from the parcel as well.
    counts.push_back(Count(w, 28114) + L"|" + Count(w, 28111) + L"|" + Count(w, 28113));
    counts.push_back(GetCtrlText(w, "#stockin_postage", L""));
    // 28111 and 28113 are not expected on this return, so each asks. 28114 matches with 1 and does
    // not.
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(counts, (std::vector<std::wstring>{L"1.00|1|2", L"6.0000"}));
  EXPECT_EQ(One("SELECT CONCAT(OperationType, '|', TargetID) FROM g_stock_stockin WHERE StockinID=29105"), "3|29113");
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', StockinID) FROM g_sellback_list WHERE SellbackID=29113"), "5|29105");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin_), "0");
  // The two SKUs that came with the parcel are added to the return's goods with an expected count
  // of 0, while the return's own line keeps its 1.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SpecID, ':', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM SellCount))) ORDER BY SpecID) FROM g_sellback_goodslist "
                "WHERE SellbackID=29113"),
            "28111:0,28113:0,28114:1");

  // The same parcel for another return.
  result = Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, L"#btn_import_history");
    // The parcel brings 1, 2 and 1 of 28111, 28113 and 28114, while this return expects 2, 1 and
    // none of them.
    for (int i = 0; i < 3; ++i) boxes_.ExpectMessageBox(win::IDYES);  // each SKU's count differs
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该预入库单已被其他退换单引用");
    Press(w, L"#btn_save");
  });
  EXPECT_NE(result, 1);
  EXPECT_EQ(Status(kTwoLines), "0");
  EXPECT_EQ(One("SELECT TargetID FROM g_stock_stockin WHERE StockinID=29105"), "29113");
}

// Each save is stopped by a different check, in the order the dialog makes them: batch and
// warehouse, missing stock row, then postage. The last dialog is stopped by a waybill that belongs
// to a registered parcel.
TEST_F(SellbackReceiving, ReceiptChecksRefuseBeforeAnythingIsWritten) {
  // The blue T-shirt has no stock row in warehouse 1, whatever earlier cases booked.
  Exec("DELETE FROM g_stock_spec WHERE SpecID=28112 AND WarehouseID=1");
  // Ties the batch number to warehouse 2 through another return, so receiving 29114 into warehouse
  // 1 under the same number conflicts.
  Exec("UPDATE g_sellback_list SET BatchNo='PC29199', WarehouseID=2 WHERE SellbackID=29104");
  Receive(kNoStockRow, [&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_default_number");
    Type(w, L"#goods_batchno", L"PC29199");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"同一批次应对应同一仓库!");
    Press(w, L"#btn_save");
    // Clearing the batch number gets past the first check, so that the next save reaches the
    // question about the stock row.
    Type(w, L"#goods_batchno", L"");
    boxes_.ExpectMessageBox(win::IDNO).Text(L"存在收货仓库没有的货品,是否继续入库?");
    Press(w, L"#btn_save");
    Type(w, L"#stockin_postage", L"1-2");
    // The question about the stock row returns on each save and needs a Yes here before the
    // postage is looked at.
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"邮资格式不正确,请重新输入");
    Press(w, L"#btn_save");
  });
  Receive(kParcelWaybill, [&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_default_number");
    boxes_.ExpectMessageBox(win::IDNO);
    Press(w, L"#btn_save");
  });
  // Checked in part because the full message goes on with the time of the registration.
  EXPECT_TRUE(Saw(L"该物流单号在退货预入库中有记录,\n预入库号:29102 物流单号:SF2911300013"));
  EXPECT_EQ(Status(kNoStockRow), "0");
  EXPECT_EQ(Status(kParcelWaybill), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin_), "0");
}

// The batch holds two returns. 29101 is reviewed, 29102 is then refused, and the first review must
// stand and be named in the message, so the user knows what has already been done.
TEST_F(SellbackReceiving, TheBatchReviewNamesWhatWasReviewedWhenALaterReturnIsRefused) {
  Setting(29294, "sellback_stockin_batch_scan_barcode", "1");
  RecordingSoundService sounds;
  std::vector<std::wstring> seen;
  const int result = Run("SellbackStockInBatchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#goods_batchno"), json::value(L"PC29101")));
    qvview::Pump();
    const element list = Find(w, L"#backgoodslist");
    seen.push_back(CellOf(RowOf(list, 28111), L"SellCount") + L"|" + CellOf(RowOf(list, 28114), L"RegistCount"));
    Scan(w, L"6929100000011");
    Scan(w, L"6929100000011");  // one piece stocked in: the second is too many
    // The extra scan still raises the count to 2.00 and leaves the code in the edit, with a "fail"
    // sound. The counts are therefore typed back to 1 below before saving.
    seen.push_back(Count(w, 28111) + L"|" + GetCtrlText(w, "#goods_barcode", L""));
    TypeInto(RowOf(list, 28111), L"ChkCount", L"1");
    TypeInto(RowOf(list, 28114), L"ChkCount", L"1");
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, L"#btn_save");
    seen.push_back(LastBox());
    std::vector<int> left;
    for (const element& r : RowsOf(list)) left.push_back(r.get_attribute_int(L"data-SpecID", 0));
    seen.push_back(std::to_wstring(left.size()));
  });
  EXPECT_NE(result, 1);
  EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"success", "fail"}));
  // The checks below index into seen, so a callback that ended early has to stop the case here.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], L"1.0000|1");
  EXPECT_EQ(seen[1], L"2.00|6929100000011");
  // The message starts with the batch's failure and the server's own reason for 29102.
  const std::wstring reason = ServiceOpMsg(SalesServiceUtils::CheckSellbackStockin(29102));
  EXPECT_FALSE(reason.empty());
  // rfind with position 0 tests whether the text starts with the given part. The reason comes from
  // asking the service again for 29102, which is still refused.
  EXPECT_EQ(seen[2].rfind(L"退货批次入库审核失败" + reason + L"，", 0), 0u) << qv::WideToUtf8(seen[2]);
  EXPECT_NE(seen[2].find(L"，已审核：RB2026121929101"), std::wstring::npos) << qv::WideToUtf8(seen[2]);
  EXPECT_EQ(seen[3], L"1");  // only the refused return's goods are left
  EXPECT_EQ(Status(29101), "1");
  EXPECT_EQ(Status(29102), "5");
}

// Each question is answered with No and then with Yes. No must leave the return at 5 and the
// button usable; Yes reviews 29101 with the quantity its stock-in holds, whatever was typed.
TEST_F(SellbackReceiving, TheBatchReviewAsksItsThreeQuestionsAndANoReviewsNothing) {
  // Batch PC29101: SKU 28111 has 1 stocked in, 28114 has 1 registered.
  struct Case {
    const char* name;
    bool strict;                  // sellback_stockin_batch_scan_barcode
    const wchar_t* count28111;    // ChkCount typed
    const wchar_t* count28114;
    int question;                 // 1 below registered, 2 differs from stocked, 3 a zero count
  } cases[] = {
      {"below the registered count, strict", true, L"1", L"0", 1},  // then the zero question
      {"differs from the stocked count", false, L"2", L"1", 2},
      {"a zero count", false, L"1", L"0", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Setting(29295, "sellback_stockin_batch_scan_barcode", c.strict ? "1" : "0");
    // No comes first because it changes nothing, so the Yes run starts from the same rows. After
    // the Yes, Restore resets the batch for the next case.
    for (bool yes : {false, true}) {
      SCOPED_TRACE(yes ? "yes" : "no");
      std::wstring asked;
      bool enabledAgain = false;
      const int result = Run("SellbackStockInBatchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#goods_batchno"), json::value(L"PC29101")));
        qvview::Pump();
        const element list = List(w);
        const element a = RowOf(list, 28111), b = RowOf(list, 28114);
        // Leaves only the callback when a row is missing; the checks after Run are still made.
        ASSERT_TRUE(a && b);
        TypeInto(a, L"ChkCount", c.count28111);
        TypeInto(b, L"ChkCount", c.count28114);
        // Built from the cells on screen. Strict mode compares 0 typed with 1 registered for
        // 28114. Without it, 2 typed against 1 stocked in for 28111 asks the second question, and
        // the lone 0 for 28114 the third.
        asked = c.question == 1   ? L"商家编码为[" + CellOf(b, L"SpecBarCode") + L"]的货品 检验量小于登记量，是否继续?"
                : c.question == 2 ? L"货品[" + CellOf(a, L"GoodsNO") + L"]数量校验不符,将以待入库量入库,是否继续?"
                                  : std::wstring(L"存在货品校验量为0,将以待入库量入库,是否继续入库?");
        boxes_.ExpectMessageBox(yes ? win::IDYES : win::IDNO).Text(asked);
        // The 0 typed for 28114 is both below the registered count and a zero count, so this case
        // asks twice.
        if (yes && c.question == 1)
          boxes_.ExpectMessageBox(win::IDYES).Text(L"存在货品校验量为0,将以待入库量入库,是否继续入库?");
        if (yes) boxes_.ExpectMessageBox(win::IDOK);  // the later refusal of 29102
        Press(w, L"#btn_save");
        enabledAgain = !(Find(w, L"#btn_save").get_state() & htmlayout::STATE_DISABLED);
      });
      EXPECT_NE(result, 1);
      EXPECT_TRUE(enabledAgain);
      if (!yes) {
        EXPECT_EQ(boxes_.Boxes().back().text, asked);  // nothing told after the No
        EXPECT_EQ(Status(29101), "5");
      } else {
        EXPECT_EQ(Status(29101), "1");  // reviewed with what its stock-in holds
        // In the second case 2 was typed, yet the stock-in keeps its 1: the typed count is a check
        // and is not written.
        EXPECT_EQ(StockinLines(29101), "28111:1");
        Restore();
      }
      EXPECT_EQ(Status(29102), "5");
    }
  }
}

// Opens the detail for a received return and then for one still under review, because the goods
// table has different columns for the two.
TEST_F(SellbackReceiving, TheDetailShowsTheStockedInCountsAndAnEmptyExchangeTab) {
  std::vector<std::wstring> back;
  std::wstring number;
  // Starting values that fail the checks at the end if the callback does not get to set them.
  std::size_t exchangeRows = 99, exchangeHeads = 0;
  int param = 29101;
  Run("SellbackStockInDetailWindow", &param, [&](htmlayout::CCoolWindow* w) {
    number = GetCtrlText(w, "[field=SellBackNO]", L"");
    for (const element& r : RowsOf(Find(w, L"#sellback_backgoods")))
      back.push_back(CellOf(r, L"SpecBarCode") + L"|" + CellOf(r, L"StockinCount"));
    exchangeRows = RowsOf(Find(w, L"#sellback_sendbackgoods")).size();
    const element exchange = Find(w, L"#sellback_sendbackgoods");
    // The first child of the table is its header row, so the empty exchange tab must still have
    // column heads.
    exchangeHeads = exchange.children_count() ? exchange.child(0).children_count() : 0;
  });
  // A return still under review shows its lines with prices and flags, no stocked-in count.
  std::vector<std::wstring> columns;
  param = 28101;
  Run("SellbackStockInDetailWindow", &param, [&](htmlayout::CCoolWindow* w) {
    const element back = Find(w, L"#sellback_backgoods");
    // The hf attribute of a header cell names the field shown in that column, which is what the
    // checks below search for.
    if (back.children_count())
      for (unsigned i = 0; i < back.child(0).children_count(); ++i)
        columns.push_back(back.child(0).child(i).get_attribute(L"hf", L""));
  });
  EXPECT_NE(std::find(columns.begin(), columns.end(), L"bFit"), columns.end());
  EXPECT_NE(std::find(columns.begin(), columns.end(), L"SellPrice"), columns.end());
  EXPECT_EQ(std::find(columns.begin(), columns.end(), L"StockinCount"), columns.end());
  EXPECT_EQ(number, L"RB2026121929101");
  EXPECT_EQ(back, (std::vector<std::wstring>{L"TH28101-RM|1"}));
  EXPECT_EQ(exchangeRows, 0u);
  EXPECT_GT(exchangeHeads, 0u);
}

// The export follows the tab that is open, so each case clicks a tab, exports to a file of its own
// and reads that file back.
TEST_F(SellbackReceiving, TheDetailExportsTheListOfTheTabShown) {
  // Stands in for the field chooser: it sets the file kind to CSV through the pointer, leaves the
  // other choices alone and ends with 1.
  standIns_.Register("ExportFieldWindow", 1, [](const StandInRun&, void* p) {
    static_cast<ListExport::ExportFieldChoice*>(p)->kind = ListExport::FileKind::Csv;
  });
  struct Case {
    const wchar_t* panel;
    std::vector<std::wstring> rows;  // first column, then the third, of each exported row
  } cases[] = {
      {L"p_backgoods", {L"商家编码|货品名称", L"TH28101-RM|退换演示T恤"}},
      {L"p_sellbacklog", {L"记录时间|日志详细", L"2026-11-28 13:00:00|退换单收货入库"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.panel));
    TempDir dir;
    const std::filesystem::path file = dir / "detail.csv";
    int param = 29101;
    Run("SellbackStockInDetailWindow", &param, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::Click(Find(w, (L".strip > div[panel='" + std::wstring(c.panel) + L"']").c_str())));
      qvview::Pump();
      boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
      // Answered with No so that no outside program opens the file.
      boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
      Press(w, L"#btn_export");
    });
    ListImport::Sheet sheet;
    ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &sheet), ListImport::LoadError::None);
    std::vector<std::wstring> rows;
    // Row 0 holds the column heads, which is why each expected list starts with them.
    for (int r = 0; r < sheet.RowCount(); ++r)
      rows.push_back(BasicTools::GetExcelCellText(sheet, r, 0) + L"|" + BasicTools::GetExcelCellText(sheet, r, 2));
    EXPECT_EQ(rows, c.rows);
  }
}

// Takes one return through both windows: received by scanning, then approved in the review list.
// The return goes from 0 to 5 to 1, its stock-in from 0 to 1.
TEST_F(SellbackReceiving, AReturnReceivedByScanningIsThenApprovedInTheReviewList) {
  Setting(29295, "other_bSellbackStockinShowBarcode", "1");
  const int received = Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
    // Two codes of the red shirt and one hat give exactly the expected 2 and 1, so the save asks
    // nothing.
    Scan(w, L"6929100000011");
    Scan(w, L"6929100000911");
    Scan(w, L"6929100000013");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Press(w, L"#btn_save");
  });
  ASSERT_EQ(received, 1);
  const std::string stockin = One("SELECT StockinID FROM g_sellback_list WHERE SellbackID=29111");
  EXPECT_EQ(One("SELECT CONCAT(OperationType, '|', TargetID, '|', Status) FROM g_stock_stockin WHERE StockinID=" + stockin),
            "3|29111|0");
  EXPECT_EQ(StockinLines(kTwoLines), "28111:2,28113:1");
  // One row for each code scanned, not for each SKU.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_stockin_goodsbarcode WHERE StockinID=" + stockin), "3");
  EXPECT_EQ(Status(kTwoLines), "5");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=29111 AND LogDetail='收货入库'"), "1");

  Run("SellbackStockInChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#sellback_list");
    ASSERT_TRUE(Row(list, kTwoLines));
    in::Click(Row(list, kTwoLines));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量退货入库审核成功!");
    Press(w, L"#btn_stockin_chk");
  });
  EXPECT_EQ(Status(kTwoLines), "1");
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockin WHERE StockinID=" + stockin), "1");
}

TEST_F(SellbackReceiving, TheWaybillHintWaitsForAPauseInTyping) {
  // The document's clock is replaced by one that reads this variable, so the test sets the time
  // itself. It is declared outside the callback because the clock keeps a reference to it.
  uint64_t now = 1000;
  bool early = true;
  Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
    htmlayout::Document& doc = *w->root().document();
    doc.SetClock([&now] { return now; });
    Type(w, L"#stockin_rcvpostid", L"SF2911300013");
    now += 200;
    doc.DoTimers();
    // 200 after typing the hint must not be there yet. The variable starts as true so that a
    // callback that does not reach this line fails the case.
    early = !boxes_.Boxes().empty();
    boxes_.ExpectMessageBox(win::IDOK).Text(
        L"该物流单号在退货预入库中有记录,\n预入库号:29102 物流单号:SF2911300013 预入库时间:2026-11-20 09:00:00,\n"
        L"若为同一批货品,请引用该预入库单,防止货品重复入库!");
    // Now 500 have passed since typing and the hint is due, so the wait must be longer than 200
    // and no longer than 500.
    now += 300;
    doc.DoTimers();
    qvview::Pump();
    now += 1000;
    doc.DoTimers();  // one look-up for the whole number
  });
  EXPECT_FALSE(early);
}

// The return lists only the blue shirt, so the pack's red shirt is asked about. After the No, no
// part of the pack may be counted and no row added.
TEST_F(SellbackReceiving, APackWithAPartOffTheListCountsNothingWhenRefused) {
  std::vector<std::wstring> rows;
  Receive(kNoStockRow, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDNO).Text(
        L"货品列表中不存在组合装子货品:\n编号[TH28101]\n名称[退换演示T恤]\n规格名[红色M]\n继续添加该货品?");
    Scan(w, L"6929100000015");
    for (const element& r : RowsOf(List(w))) rows.push_back(CellOf(r, L"SpecBarCode") + L"|" + CellOf(r, L"ChkCount"));
  });
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"TH28101-BL|0"}));
}

// Three scans of one code and two of another make 5 for the same SKU. Clearing the first tally
// takes off its 3 and leaves 2.
TEST_F(SellbackReceiving, ClearingATallyTakesItsScansOffTheCount) {
  Setting(29296, "other_bSellbackStockinShowBarcode", "1");
  std::wstring before, after, tally;
  Receive(kTwoLines, [&](htmlayout::CCoolWindow* w) {
    for (const wchar_t* code : {L"6929100000011", L"6929100000011", L"6929100000011", L"6929100000911", L"6929100000911"})
      Scan(w, code);
    before = Count(w, 28111);
    const element tallies = Find(w, L"#tab_goodsbarcode_list");
    // The first row belongs to the code scanned first, the one with three scans.
    const element first = RowsOf(tallies).front();
    in::Click(first);
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定清空该条码的数量吗？");
    Menu(w, first, L"#mnu_barcodecountclear");
    after = Count(w, 28111);
    // The cleared row stays in the table with 0, so the element fetched before can still be read.
    tally = CellOf(first, L"CheckCount");
  });
  EXPECT_EQ(before, L"5.00");
  EXPECT_EQ(after, L"2");
  EXPECT_EQ(tally, L"0");
}

// Cancelling a takeover must undo all it filled in: the return's own line comes back with count 0,
// waybill and postage are reset, and scanning is possible again.
TEST_F(SellbackReceiving, ReleasingATakenOverParcelPutsTheReturnsLinesBack) {
  standIns_.Register("BackGoodsDetailWindow", 1, [](const StandInRun&, void* p) { *static_cast<int*>(p) = 29102; });
  std::vector<std::wstring> rows;
  std::wstring attr, waybill, postage;
  bool scanEnabled = false;
  Receive(kParcelWaybill, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, L"#btn_import_history");
    Press(w, L"#btn_import_cancel");
    for (const element& r : RowsOf(List(w))) rows.push_back(CellOf(r, L"SpecBarCode") + L"|" + CellOf(r, L"ChkCount"));
    // The "?" defaults here and for the postage tell a missing value from one that was reset.
    attr = List(w).get_attribute(L"bprestockin", L"?");
    waybill = GetCtrlText(w, "#stockin_rcvpostid", L"");
    postage = GetCtrlText(w, "#stockin_postage", L"?");
    scanEnabled = !Find(w, L"#goods_barcode").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"TH28103|0"}));
  EXPECT_EQ(attr, L"0");
  EXPECT_EQ(waybill, L"");
  EXPECT_EQ(postage, L"0.0");
  EXPECT_TRUE(scanEnabled);
}

}  // namespace
}  // namespace qvtest
