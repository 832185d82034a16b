// The stock-out editor on the demo data: lines with their stock and shortage colour,
// the refusals before saving, new documents with packs split, the automatic check
// and the outer warehouse's push, SN codes booked and released, edits; a save whose
// commit reply is lost, and an edit saved elsewhere meanwhile.
#include <gtest/gtest.h>

#include "app/common/error_list.h"
#include "services/list_import/import_excel.h"
#include "stock/common/stock_lines.h"
#include "support/test_paths.h"
#include "server/lost_commit_session.h"
#include "stock_in_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Barcodes the tests type through Scan. The stock named beside each one is what TearDown puts
// back, so a test that changes stock rows may rely on these figures in the next test too.
constexpr const wchar_t* kHoodie = L"6943000000001";   // SKU 43001, 10 in both warehouses
constexpr const wchar_t* kShort = L"6943000000002";    // SKU 43002, 1 in 43002, 10 in 43001
constexpr const wchar_t* kNoStock = L"6943000000003";  // SKU 43003, no stock row
constexpr const wchar_t* kWatch = L"6943000000004";    // SKU 43004, SN goods, 3 in 43002
constexpr const wchar_t* kGiftBox = L"6943000000005";  // pack 43003: one 43001, three 43002

// Fixture for the stock-out editor. SetUp notes the highest document id, the tests drive the
// window and read the tables back, and TearDown deletes what lies above that id and rebuilds the
// demo document 43001 with its SN codes and stock rows.
class StockOut : public StockInOnServer {
 protected:
  static constexpr int kPlain = 43002, kOuter = 43001;
  void SetUp() override {
    StockInOnServer::SetUp();
    // The three demo goods are blocked outside these tests: TearDown sets bBlockUp back to 1.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 43001 AND 43003");
    // Every document with a higher id counts as made by the test. IFNULL turns an empty table into
    // "0", so the text can always be joined into the SQL conditions below.
    lastOut_ = One("SELECT IFNULL(MAX(StockoutID), 0) FROM g_stock_stockout");
  }
  // Undoes the test in the database before the base class ends. It restores fixed values instead
  // of reversing single steps, so it also works after a test that stopped half way.
  void TearDown() override {
    const std::string newer = " WHERE StockoutID>" + lastOut_;
    Exec("DELETE FROM g_stockout_log WHERE StockID>" + lastOut_ + " OR StockID=43001");
    // The lines of document 43001 go as well, because an edit may have changed or replaced them;
    // the insert below brings back its one line of SKU 43004.
    Exec("DELETE FROM g_stock_stockoutdetail" + newer + " OR StockoutID=43001");
    Exec("INSERT INTO g_stock_stockoutdetail (RecID, StockoutID, SpecID, GoodsCount, Price, Remark, PositionsID) "
         "VALUES (43001, 43001, 43004, 1, 0, '', -43002)");
    Exec("DELETE FROM g_stock_stockout" + newer);
    Exec("UPDATE g_stock_stockout SET Status=0, WarehouseID=43002, TheCause='SN出库', Remark='' WHERE StockoutID=43001");
    // The codes are deleted and inserted anew because a test may have deleted one, which an UPDATE
    // would not bring back. Afterwards SN43-01 and SN43-03 are free, SN43-02 is used without a
    // document, and SN43-04 is booked to document 43001.
    Exec("DELETE FROM g_goods_snlog WHERE SNID BETWEEN 43001 AND 43004");
    Exec("DELETE FROM g_goods_sncode WHERE SNID BETWEEN 43001 AND 43004");
    Exec("INSERT INTO g_goods_sncode (SNID, SpecID, SNcode, SNStatus, StockoutID) VALUES (43001, 43004, 'SN43-01', 0, "
         "0), (43002, 43004, 'SN43-02', 1, 0), (43003, 43004, 'SN43-03', 0, 0), (43004, 43004, 'SN43-04', 1, 43001)");
    // RecID is the id of the stock row, not of the SKU. Row 43001 is the hoodie in warehouse
    // 43002, the row that the stock checks below read.
    Exec("UPDATE g_stock_spec SET Stock=CASE RecID WHEN 43002 THEN 1 WHEN 43003 THEN 3 ELSE 10 END WHERE RecID "
         "BETWEEN 43001 AND 43005");
    // Removes stock rows that a test added to the two warehouses, so that a SKU without a stock
    // row is without one again.
    Exec("DELETE FROM g_stock_spec WHERE WarehouseID IN (43001, 43002) AND RecID NOT BETWEEN 43001 AND 43005");
    Exec("DELETE FROM g_stock_positions WHERE WarehouseID IN (43001, 43002)");
    Exec("UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='stock_bStockoutOtherAutoCheck'");
    // A refusal left in this table would also answer the pushes of later tests.
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND FirstArg='43001'");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 43001 AND 43003");
    StockInOnServer::TearDown();
  }
  // A null param opens a new document, a pointer to an id opens that document for editing. act
  // runs while the window is open. The result is the window's own: the tests see 1 after a saved
  // edit and 2 after a refused one.
  int OpenOut(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("StockOutWindow", param, std::move(act));
  }
  // The highest id is the document just saved, as long as nothing else writes to the table; it is
  // "0" when the table is empty.
  std::string LastOut() { return One("SELECT IFNULL(MAX(StockoutID), 0) FROM g_stock_stockout"); }
  // Counts only above the mark from SetUp, so "0" means that the test stored no document at all.
  std::string NewOuts() { return One("SELECT COUNT(*) FROM g_stock_stockout WHERE StockoutID>" + lastOut_); }
  // Gives each stored line as "SKU|count" with the four decimals of the column, for example
  // "43001|2.0000". Sorting by SKU makes the comparison independent of the order in which the save
  // wrote the lines.
  std::vector<std::string> OutLines(const std::string& id) {
    return Column("SELECT CONCAT(SpecID, '|', CAST(GoodsCount AS CHAR)) FROM g_stock_stockoutdetail WHERE "
                  "StockoutID=" + id + " ORDER BY SpecID");
  }
  // A plain unchecked stock-out of two hoodies from warehouse 43002.
  int PlainDocument() {
    // Status 0 keeps the document open for editing. Written straight into the table it has no log
    // entry, so the tests can expect exactly the one entry that their own save adds.
    Exec("INSERT INTO g_stock_stockout (StockoutNO, WarehouseID, OperatorID, Status, TheCause, OperationType, bUseSN) "
         "VALUES ('CK-EDIT', 43002, 1, 0, '报损出库', 0, 0)");
    const std::string id = LastOut();
    Exec("INSERT INTO g_stock_stockoutdetail (StockoutID, SpecID, GoodsCount, Price, Remark, PositionsID) VALUES (" +
         id + ", 43001, 2, 0, '', -43002)");
    return std::stoi(id);
  }
  // A line that was not found gives false instead of a style lookup on a null element.
  static bool Pink(const element& line) {
    return line && std::wstring(line.get_style_attribute(L"background")) == L"pink";
  }

  std::string lastOut_;
};

// A line is pink when its count exceeds the stock: 3 of 10 is fine, 2 of 1 is short, and a SKU
// without a stock row counts as 0. The pack needs one 43001 and three 43002, so the single 43002
// in the plain warehouse allows 0 packs, while the 10 in the outer one allow 3.
TEST_F(StockOut, LinesShowTheirStockAndTurnPinkWhenShort) {
  struct Seen {
    std::wstring count, stock;
    bool pink;
  };
  // Copies the texts and the colour while the window is open, because the lines change with each
  // step and are gone when the expectations run.
  const auto seen = [](const element& line) {
    return Seen{CellOf(line, L"[field=GoodsCount]"), CellOf(line, L"[field=Stock]"), Pink(line)};
  };
  Seen hoodie, shortAfterTwo, none, pack, packElsewhere, shortElsewhere;
  OpenOut(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kPlain);
    // Scanning a listed code again raises its count instead of adding a line, so three scans give
    // one line with 3.
    for (int i = 0; i < 3; ++i) Scan(w, kHoodie);
    hoodie = seen(Line(w, 43001));
    Scan(w, kShort);
    Scan(w, kShort);
    shortAfterTwo = seen(Line(w, 43002));
    Scan(w, kNoStock);
    none = seen(Line(w, 43003));
    Scan(w, kGiftBox);
    pack = seen(Line(w, 43005));
    // The line of a pack is found by its SKU 43005 and carries the id of the pack goods, 43003,
    // beside it.
    EXPECT_EQ(Line(w, 43005).get_attribute(L"data-GoodsID", L""), L"43003");
    // The lines stay as they are; only their stock and colour are read again for the other
    // warehouse.
    ChooseWarehouse(w, kOuter);
    packElsewhere = seen(Line(w, 43005));
    shortElsewhere = seen(Line(w, 43002));
  });
  EXPECT_EQ(hoodie.count, L"3");
  EXPECT_EQ(hoodie.stock, L"10");
  EXPECT_FALSE(hoodie.pink);
  EXPECT_EQ(shortAfterTwo.count, L"2");
  EXPECT_EQ(shortAfterTwo.stock, L"1");
  EXPECT_TRUE(shortAfterTwo.pink);
  EXPECT_EQ(none.stock, L"0");
  EXPECT_TRUE(none.pink);
  EXPECT_EQ(pack.stock, L"0");
  EXPECT_TRUE(pack.pink);
  // In the other warehouse the pack's members are there: the rows follow it.
  EXPECT_FALSE(packElsewhere.pink) << qv::WideToUtf8(packElsewhere.stock);
  EXPECT_FALSE(shortElsewhere.pink);
}

// Each case puts a good hoodie line first and a bad line after it. The save must show the message
// for the bad line, colour that line only and store nothing.
TEST_F(StockOut, RefusalsBeforeSavingNameTheRow) {
  struct Case {
    const wchar_t* code;
    std::wstring count;
    std::wstring message;
  } cases[] = {
      {kShort, L"1.2.3", L"输入数量不合法"},
      {kShort, L"2",
       L"实际库存不足 \n货品名称: 出库演示卫衣 \n 规格: 蓝色 \n 仓库: 出库演示仓 \n当前库存:1.00"},
      {kGiftBox, L"1", L"组合装库存不足 \n货品名称: 出库演示礼盒 \n仓库: 出库演示仓 \n当前库存:0.00 "},
      {kNoStock, L"1", L"指定仓库不存在该货品 \n 货品名称: 出库演示卫衣 \n 规格: 红色 \n 仓库: 出库演示仓"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.message));
    // The box is announced before the window opens, because Save shows it inside the act and the
    // answer must be ready by then.
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    bool pink = false;
    OpenOut(nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouse(w, kPlain);
      Scan(w, kHoodie);
      Scan(w, c.code);
      const std::vector<element> lines = Lines(w);
      // The case's code was scanned last, so its line is the last one. Put replaces the count of 1
      // that the scan gave it.
      Put(lines.back(), L"[field=GoodsCount]", c.count);
      Save(w);
      // Both halves matter: the bad row is marked and the good one before it is not.
      pink = Pink(lines.back()) && !Pink(lines.front());
    });
    EXPECT_TRUE(pink);
  }
  // Checked once after the loop, so it covers all four refusals.
  EXPECT_EQ(NewOuts(), "0");
}

// With the automatic check switched on, saving also checks the document: it is stored with Status
// 1 and the stock falls at once. The editor stays open with an empty list for the next document.
TEST_F(StockOut, NewDocumentIsCheckedAndTakesTheStock) {
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='stock_bStockoutOtherAutoCheck'");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  std::wstring emptied;
  OpenOut(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kPlain);
    // 43002 is here the value of an entry in the cause list, not the warehouse. Its text 报损出库 is
    // what the document stores.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_stockout_cause"), json::value(43002)));
    Scan(w, kHoodie);
    Scan(w, kHoodie);
    Save(w);
    emptied = std::to_wstring(Lines(w).size());
  });
  EXPECT_EQ(emptied, L"0");
  const std::string id = LastOut();
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', TheCause, '|', OperationType) FROM g_stock_stockout WHERE StockoutID=" + id),
            "1|报损出库|0");
  EXPECT_EQ(OutLines(id), std::vector<std::string>{"43001|2.0000"});
  // 10 in stock less the 2 scanned leaves 8.
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE RecID=43001"), "8.0000");
}

// The outer warehouse gets single SKUs, never the pack line. The document is stored whether or not
// the push succeeds; the outcome shows in its Status, 2 or 4, and a refusal adds a second log
// entry.
TEST_F(StockOut, OuterWarehouseGetsPacksAsMembersAndThePushOutcome) {
  struct Case {
    const char* answer;
    std::string status, log;
  } cases[] = {
      {nullptr, "2", ""},
      {"INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) VALUES ('outer', "
       "'deliver_order', '43001', 10, 0, '仓库停止接单')",
       "4", "推送失败:仓库停止接单"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The refusing answer stays in the table until TearDown, so the case that needs it has to come
    // last.
    if (c.answer) Exec(c.answer);
    // A refusal is shown to the user with the same text that goes into the log.
    boxes_.ExpectMessageBox(win::IDOK).Text(c.log.empty() ? L"操作成功" : qv::Utf8ToWide(c.log));
    OpenOut(nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouse(w, kOuter);
      // With the caption of the cause emptied, the stored document carries 委外手动出库, as checked
      // below.
      stock_lines::SetCaptionText(Find(w, L"#sel_stockout_cause"), L"");
      Scan(w, kGiftBox);
      Put(Line(w, 43005), L"[field=GoodsCount]", L"2");
      Save(w);
    });
    const std::string id = LastOut();
    // Two packs of (one A, three B): A 2, B 6.
    EXPECT_EQ(OutLines(id), (std::vector<std::string>{"43001|2.0000", "43002|6.0000"}));
    EXPECT_EQ(One("SELECT CONCAT(Status, '|', TheCause, '|', OuterOrderNO<>'') FROM g_stock_stockout WHERE "
                  "StockoutID=" + id),
              c.status + "|委外手动出库|1");
    std::vector<std::string> log{"委外手动出库"};
    if (!c.log.empty()) log.push_back(c.log);
    EXPECT_EQ(Column("SELECT Content FROM g_stockout_log WHERE StockID=" + id), log);
    // Both cases leave calls in this log, so the newest one is read. It starts with the outer
    // warehouse's id and ends with the id of the new document.
    EXPECT_EQ(One("SELECT Args FROM dev_ext_cmd_log WHERE Module='outer' ORDER BY RecID DESC LIMIT 1"),
              "[43001,6," + id + "]");
  }
}

// Once the watch is listed, scanned texts are taken as its SN codes. SN43-01 is free and accepted,
// SN43-02 is already used, and the last text matches no code. The boxes are expected in that
// order, followed by the success of the save.
TEST_F(StockOut, SnCodesAreBookedToTheNewDocument) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该货品的该SN码已经被使用");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该货品不存在该SN码");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  OpenOut(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kPlain);
    EXPECT_TRUE(in::Check(Find(w, L"#chk_usesn"), true));
    qvview::Pump();
    Scan(w, kWatch);
    Scan(w, L"SN43-01");
    Scan(w, L"SN43-02");
    // The quote and the bracket are part of the scanned text and must end in the plain "no such
    // code" message, not in a failed query.
    Scan(w, L"a'b]");
    // The count follows the accepted codes: three scans, one accepted.
    EXPECT_EQ(CellOf(Line(w, 43004), L"[field=GoodsCount]"), L"1");
    Save(w);
  });
  const std::string id = LastOut();
  const std::string no = One("SELECT StockoutNO FROM g_stock_stockout WHERE StockoutID=" + id);
  EXPECT_EQ(One("SELECT bUseSN FROM g_stock_stockout WHERE StockoutID=" + id), "1");
  EXPECT_EQ(OutLines(id), std::vector<std::string>{"43004|1.0000"});
  // Booking changes the code's status from 0 to 1 and writes the id of the document into it.
  EXPECT_EQ(One("SELECT CONCAT(SNStatus, '|', StockoutID) FROM g_goods_sncode WHERE SNID=43001"), "1|" + id);
  EXPECT_EQ(Column("SELECT LogDetail FROM g_goods_snlog WHERE SNID=43001"), std::vector<std::string>{"SN出库单出库" + no});
}

// The code is free when it is scanned and changes before the save. The save must look at it again,
// name how many codes are affected and store neither document nor log.
TEST_F(StockOut, SnCodesChangedMeanwhileStoreNothing) {
  struct Case {
    const char* meanwhile;
    const wchar_t* message;
  } cases[] = {
      {"UPDATE g_goods_sncode SET SNStatus=1 WHERE SNID=43003", L"所选SN码存在1个编码已被使用！"},
      {"DELETE FROM g_goods_sncode WHERE SNID=43003", L"所选SN码存在1个编码已被删除！"},
  };
  for (const Case& c : cases) {
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    OpenOut(nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouse(w, kPlain);
      EXPECT_TRUE(in::Check(Find(w, L"#chk_usesn"), true));
      qvview::Pump();
      Scan(w, kWatch);
      Scan(w, L"SN43-03");
      // Stands for another user, between the scan and the save.
      Exec(c.meanwhile);
      Save(w);
    });
    // The first case leaves the code used and the second leaves it deleted. Deleting and inserting
    // covers both, and the next round needs the code free to scan it.
    Exec("DELETE FROM g_goods_sncode WHERE SNID=43003");
    Exec("INSERT INTO g_goods_sncode (SNID, SpecID, SNcode, SNStatus, StockoutID) VALUES (43003, 43004, 'SN43-03', 0, 0)");
  }
  EXPECT_EQ(NewOuts(), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_snlog WHERE SNID BETWEEN 43001 AND 43004"), "0");
}

// Document 43001 holds one code, SN43-04. Removing it in the editor and saving must free the code,
// log this for the code and the document, and leave other codes alone.
TEST_F(StockOut, EditReleasesARemovedCode) {
  int id = 43001;
  std::wstring title, button;
  bool locked = false;
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除当前所选的SN码？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  const int result = OpenOut(&id, [&](htmlayout::CCoolWindow* w) {
    title = Text(w, L".sys_caption .sys_title");
    button = Find(w, L"#btn_save").text();
    locked = Find(w, L"#chk_usesn").get_state(htmlayout::STATE_DISABLED);
    const element sn = Find(w, L"#tab_goodssncode_list");
    // Stops before child(1) is used on a shorter list. ASSERT leaves only this lambda, so the
    // expectations after OpenOut still run.
    ASSERT_EQ(sn.children_count(), 2u);
    EXPECT_TRUE(in::Click(sn.child(1)));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_delselect")));
    qvview::Pump();
    // The count drops from 1 to 0 with its only code, and the save below accepts a line with 0.
    EXPECT_EQ(CellOf(Line(w, 43004), L"[field=GoodsCount]"), L"0");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(title, L"修改出库单");
  EXPECT_EQ(button, L"保存");
  EXPECT_TRUE(locked);
  EXPECT_EQ(One("SELECT CONCAT(SNStatus, '|', StockoutID) FROM g_goods_sncode WHERE SNID=43004"), "0|0");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_goods_snlog WHERE SNID=43004"),
            std::vector<std::string>{"SN出库单删除此SN码CK202612010001"});
  // SN43-02 is used as well but does not belong to this document, so the release must not touch
  // it.
  EXPECT_EQ(One("SELECT CONCAT(SNStatus, '|', StockoutID) FROM g_goods_sncode WHERE SNID=43002"), "1|0");
  EXPECT_EQ(Column("SELECT Content FROM g_stockout_log WHERE StockID=43001"), std::vector<std::string>{"修改出库单"});
}

// The status is changed after the editor has loaded the document, so only a fresh look during the
// save can notice it. The line and the log must stay as they were.
TEST_F(StockOut, EditOfADocumentCheckedMeanwhileChangesNothing) {
  int id = 43001;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"出库单状态不正确");
  OpenOut(&id, [&](htmlayout::CCoolWindow* w) {
    Exec("UPDATE g_stock_stockout SET Status=1 WHERE StockoutID=43001");
    Save(w);
  });
  EXPECT_EQ(OutLines("43001"), std::vector<std::string>{"43004|1.0000"});
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stockout_log WHERE StockID=43001"), "0");
}

// The commit runs on the server and its answer never comes back: the save reads what
// it left, says so, and a second press takes nothing more.
TEST_F(StockOut, ASaveWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  // With the automatic check on, a save that ran twice would also show in the stock: 6 instead of
  // 8.
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='stock_bStockoutOtherAutoCheck'");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
  // Answers the second press: the list is empty by then, so there is nothing to save.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要出库的货品");
  std::wstring after;
  bool dropped = false;
  {
    LostCommitSession lost(&s_);
    OpenOut(nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouse(w, kPlain);
      Scan(w, kHoodie);
      Scan(w, kHoodie);
      // Armed right before the save, so that the commit of this save is the one whose reply is
      // lost.
      lost.Arm();
      Save(w);
      dropped = lost.Dropped();
      after = std::to_wstring(Lines(w).size()) +
              (Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED) ? L"|off" : L"|on");
      Save(w);
    });
  }
  EXPECT_TRUE(dropped);
  // The list is emptied and the button enabled, just as after an ordinary save.
  EXPECT_EQ(after, L"0|on");
  ASSERT_EQ(NewOuts(), "1");
  EXPECT_EQ(OutLines(LastOut()), std::vector<std::string>{"43001|2.0000"});
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE RecID=43001"), "8.0000");
}

// The same loss while editing: the count goes from 2 to 3, the window ends with 1 like any saved
// edit, and the log holds the change once.
TEST_F(StockOut, AnEditWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  int id = PlainDocument();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功!");
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = OpenOut(&id, [&](htmlayout::CCoolWindow* w) {
      Put(Lines(w).at(0), L"[field=GoodsCount]", L"3");
      lost.Arm();
      Save(w);
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  const std::string sid = std::to_string(id);
  EXPECT_EQ(OutLines(sid), std::vector<std::string>{"43001|3.0000"});
  EXPECT_EQ(Column("SELECT Content FROM g_stockout_log WHERE StockID=" + sid), std::vector<std::string>{"修改出库单"});
}

// Two editors of one document: the second one opened saves first, on its own session;
// the first is refused, writes nothing and ends so that it is opened again.
TEST_F(StockOut, AnEditSavedElsewhereMeanwhileIsNotOverwritten) {
  int id = PlainDocument();
  const std::string sid = std::to_string(id);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"出库单已经被系统或者其它人员修改，请重新打开后再修改！");
  int first = 0, second = 0;
  first = OpenOut(&id, [&](htmlayout::CCoolWindow* w) {
    {
      LostCommitSession other(&s_);
      // Runs inside the act of the first editor, which has therefore loaded the document before
      // this one saves it. That makes the first editor's copy out of date.
      second = RunOver("StockOutWindow", &id, [&](htmlayout::CCoolWindow* w2) {
        Put(Lines(w2).at(0), L"[field=GoodsCount]", L"4");
        Save(w2);
      });
    }
    Put(Lines(w).at(0), L"[field=GoodsCount]", L"6");
    Save(w);
  });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 2);
  // 4 is the count of the editor that saved; the 6 typed into the first one never reaches the
  // table.
  EXPECT_EQ(OutLines(sid), std::vector<std::string>{"43001|4.0000"});
  EXPECT_EQ(Column("SELECT Content FROM g_stockout_log WHERE StockID=" + sid), std::vector<std::string>{"修改出库单"});
}

TEST_F(StockOut, DocumentsRefusedAtOpening) {
  struct Case {
    int id;
    const char* before;
    const wchar_t* message;
  } cases[] = {
      {0, nullptr, L"无效的出库单ID!"},
      {43001, "UPDATE g_goods_sncode SET SNStatus=0 WHERE SNID=43004",
       L"SN出库单所使用SN码存在1个编码不存在或状态发生变更，禁止操作！"},
  };
  for (const Case& c : cases) {
    if (c.before) Exec(c.before);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    // The window takes a pointer to a changeable int, while c is const, so it gets a copy.
    int id = c.id;
    // No act is given because these documents are refused while opening: the window shows its
    // message and ends with 2 by itself.
    EXPECT_EQ(OpenOut(&id, {}), 2) << c.id;
  }
}

TEST_F(StockOut, SheetRowsBecomeLinesAndRefusedRowsTheirReport) {
  std::vector<std::wstring> report;
  // Takes the place of the report window and copies its header and rows, so the report can be
  // compared as plain texts.
  StandIns().Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* list = static_cast<const CErrorList*>(param);
    report.push_back(list->Header);
    for (const std::wstring& r : list->Rows) report.push_back(r);
  });
  ListImport::ImportChoices choices;
  // Answers the choice of the workbook without a dialog: the demo sheet from the source tree, its
  // first page.
  choices.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/stockout.csv");
    *sheet = 0;
    return true;
  };
  // Matches the columns to the headings with the preset mapping; a column without its heading
  // makes it return false.
  choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(choices);
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
  // With refused rows the import ends in their report, without "导入成功".
  std::vector<std::wstring> lines;
  OpenOut(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kPlain);
    // This line is there to be cleared: the question about existing data is answered with yes, and
    // the watch must be missing from the result.
    Scan(w, kWatch);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_import")));
    qvview::Pump();
    for (const element& line : Lines(w))
      lines.push_back(line.get_attribute(L"rec_id", L"") + L"|" + line.get_attribute(L"data-bFit", L"") + L"|" +
                      CellOf(line, L"[field=GoodsCount]") + L"|" + CellOf(line, L"[field=Stock]") + L"|" +
                      (Pink(line) ? L"pink" : L"-"));
    // The report stays open beside the editor: the editor is closed by its own handle.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  // Destroys whatever window is still open, so that none is left for the next test.
  while (htmlayout::CCoolWindow* left = FirstOpenWindow()) {
    win::DestroyWindow(left->hwnd());
    win::PumpUntilIdle();
  }
  // The choices are set for the whole process; without this reset a later import would read this
  // sheet too.
  ListImport::SetImportChoices({});
  // 2 of 10 is enough, 5 of 1 is short, and one pack against a pack stock of 0 is short as well.
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"43001|0|2|10|-", L"43002|0|5|1|pink", L"43005|1|1|0|pink"}));
  EXPECT_EQ(report, (std::vector<std::wstring>{L"商家编码***货品名称***规格***错误原因",
                                               L"QV-NO-SUCH*** *** ***未找到该商家编码对应的单品",
                                               L"QV43001-C***出库演示卫衣***红色***两件--调拨数量不合法"}));
}

TEST_F(StockOut, CountingSheetsAddTheirSumsPerSku) {
  // Sheet 43903 is not chosen below. Its 50 pieces of SKU 43002 would appear as a line of their
  // own if all sheets were read.
  Exec("INSERT INTO g_stock_checkspec_detail (StockCheckID, SpecID, GoodsID, bFit, GoodsCount) VALUES "
       "(43901, 43001, 43001, 0, 3), (43902, 43001, 43001, 0, 4), (43902, 43003, 43001, 0, 2.5), "
       "(43903, 43002, 43001, 0, 50)");
  // Stays null unless the picker is really opened, which is checked at the end.
  std::vector<int>* given = nullptr;
  StandIns().Register("StockCheckSpecSelcetWindow", 1, [&](const StandInRun&, void* param) {
    given = static_cast<std::vector<int>*>(param);
    *given = {43901, 43902};
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"引用计数单完成");
  std::vector<std::wstring> lines;
  OpenOut(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kPlain);
    Scan(w, kHoodie);
    Scan(w, kHoodie);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_get_stockcheckorder")));
    qvview::Pump();
    for (const element& line : Lines(w))
      lines.push_back(line.get_attribute(L"rec_id", L"") + L"|" + CellOf(line, L"[field=GoodsCount]") + L"|" +
                      CellOf(line, L"[field=Stock]") + L"|" + (Pink(line) ? L"pink" : L"-"));
  });
  // TearDown does not clear this table, so the test removes its own sheets.
  Exec("DELETE FROM g_stock_checkspec_detail WHERE StockCheckID BETWEEN 43901 AND 43903");
  EXPECT_NE(given, nullptr);
  // 2 scanned + 3 + 4 counted; the SKU without a stock row comes in pink, its 2.5 cut
  // to whole pieces by the demo's sys_IntGoodsCount.
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"43001|9|10|-", L"43003|2|0|pink"}));
}

// The SKU button runs the real warehouse SKU picker on the editor's warehouse; the
// chosen SKUs become lines with their stock, one already listed is not added again.
TEST_F(StockOut, WarehouseSkuPickerAddsItsChoiceAsLines) {
  std::wstring hoodieCount, shortStock;
  int lines = 0, shown = 0;
  OpenOut(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kPlain);
    Scan(w, kHoodie);
    // Set up before the click, because the picker runs inside the click that opens it.
    InActiveDialog("WarehouseSpecSelectWindow", [&](htmlayout::CCoolWindow* d) {
      // The picker must start on the warehouse chosen in the editor.
      shown = GetCtrlInt(d, "#sel_warehouselist");
      const element list = Find(d, L"#spec_list");
      DoubleClick(Row(list, 43002));
      DoubleClick(Row(list, 43001));
      in::Click(Find(d, L"#btn_save"));
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add_spec")));
    hoodieCount = CellOf(Line(w, 43001), L"[field=GoodsCount]");
    shortStock = CellOf(Line(w, 43002), L"[field=Stock]");
    lines = static_cast<int>(Ids(Find(w, L"#spec_list")).size());
  });
  EXPECT_EQ(shown, kPlain);
  // Still the 1 from the scan: choosing a listed SKU neither adds a line nor raises its count.
  EXPECT_EQ(hoodieCount, L"1");
  EXPECT_EQ(shortStock, L"1");
  EXPECT_EQ(lines, 2);
}

}  // namespace
}  // namespace qvtest
