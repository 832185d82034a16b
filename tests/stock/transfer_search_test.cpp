// 调拨单查询 on the query demo: the nine searches and the status filter, the context menu
// by the first checked order, the corrections read back from the database, the detail
// dialog, printing and the goods-line export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/win/printer.h"
#include "server/lost_commit_session.h"
#include "services/list_export/export_field_window.h"
#include "stock/transfer_search/transfer_search_window.h"
#include "support/test_paths.h"
#include "transfer_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The demo orders in the order the unfiltered list shows them, which is not id order. Results are
// compared as whole vectors, so a changed sort fails a test as surely as a missing order does.
const std::vector<int> kAll{24853, 24852, 24851, 24855, 24854, 24856, 24857,
                            24862, 24863, 24864, 24858, 24861, 24859};

class TransferSearch : public TransferQueryOnServer {
 protected:
  // Runs act inside the open window. The tests copy what they need out through captured variables
  // and compare most of it after this returns.
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) { return Run("TransferSearchWindow", nullptr, act); }
  // Selects by the option's value, not its position. Value 4 is the option that lists every order
  // and has nothing to do with an order whose stored status is 4.
  static void ChooseStatus(htmlayout::CCoolWindow* w, int status) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_transfer_type"), json::value(status)));
    qvview::Pump();
  }
  // cancel, stock-out write-off, stock-in write-off, stop; then whether 重新递交 shows.
  static std::vector<bool> MenuFor(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(List(w), id);
    EXPECT_TRUE(row) << id;
    // An empty vector can't equal a five-element expectation, so a missing row also fails the
    // caller's comparison instead of dereferencing nothing.
    if (!row) return {};
    // The row is clicked first because the menu depends on the checked order, not just on where
    // the right click lands.
    EXPECT_TRUE(in::Click(row));
    EXPECT_TRUE(in::RightClick(row));
    qvview::Pump();
    std::vector<bool> on;
    // The order of these ids fixes the positions in the returned vector, and the expected vectors
    // in the menu test rely on it.
    for (const wchar_t* item :
         {L"#mnu_transfer_cancel", L"#mnu_transferout_writeoff", L"#mnu_transferin_writeoff", L"#mnu_transfer_stop"})
      on.push_back(!Find(w, item).get_state(htmlayout::STATE_DISABLED));
    // This item is hidden or displayed rather than greyed, so its style is read instead of the
    // disabled state. It fills the fifth position.
    on.push_back(std::wstring(Find(w, L"#mnu_deliver_outer").get_style_attribute(L"display")) == L"block");
    // Closes the popup, so that the next row of the loop starts without a menu left open.
    in::Key(*row.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
    return on;
  }
  // ASSERT_TRUE leaves only this helper. After a missing row the calling test carries on, and its
  // own checks on status and list then run against an order nothing was done to.
  static void Correct(htmlayout::CCoolWindow* w, int id, const wchar_t* item) {
    const element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::Click(row));
    PickerOnServer::Menu(w, row, item);
  }
};

TEST_F(TransferSearch, NineSearchesAndTheStatusFilter) {
  // The field number picks what the keyword is matched against. Quotes in a keyword must count as
  // plain text: D'Arcy finds 24854, while the keyword built around OR finds nothing instead of
  // everything.
  struct Case {
    int field;
    std::wstring keyword;
    std::vector<int> found;
  } cases[] = {
      {1, L"DB2026121824851", {24851}},
      {1, L"DB20261218", {}},  // a LIKE on the keyword as typed: the whole number
      {1, L"DB20261218%", {24853, 24852, 24851}},
      {2, L"QV24852", {24851, 24854, 24863, 24864, 24858}},
      {2, L"QV2485", {}},
      {3, L"查询 袜子", {24851, 24854, 24863, 24864, 24858}},
      {4, L"QV24851-BL", {24852, 24862, 24858, 24861}},
      {5, L"6948500000004", {24857}},  // the pack's own barcode
      {6, L"D'Arcy", {24854}},
      {7, L"查询发货", kAll},
      {8, L"调拨 收货", kAll},
      {9, L"zhangmin", {24853, 24859}},
      {9, L"zhang", {}},
      {2, L"' OR ''='", {}},
  };
  // Filled while the window is open and compared after it has closed, one entry per case in the
  // same order.
  std::vector<std::vector<int>> found;
  std::vector<int> atLoad, awaitingIn, partly, all, searchedWhileFiltered, cancelled;
  Open([&](htmlayout::CCoolWindow* w) {
    atLoad = DemoIds(List(w));
    for (const Case& c : cases) {
      Search(w, c.field, c.keyword);
      found.push_back(DemoIds(List(w)));
    }
    ChooseStatus(w, 2);
    awaitingIn = DemoIds(List(w));
    ChooseStatus(w, 8);
    partly = DemoIds(List(w));
    Search(w, 6, L"补货");  // every status, whatever the filter shows
    searchedWhileFiltered = DemoIds(List(w));
    // Back to the option for all orders, which must bring the complete list again even though a
    // keyword search came just before.
    ChooseStatus(w, 4);
    all = DemoIds(List(w));
    // A narrow filter is set first, so the cancel button has something to undo. It must put the
    // filter back to 4 and reload every order, yet leave the keyword in its box.
    ChooseStatus(w, 2);
    Click(w, L"#btn_search_cancel");
    cancelled = DemoIds(List(w));
    EXPECT_EQ(GetCtrlInt(w, "#sel_transfer_type", 0), 4);
    EXPECT_EQ(GetCtrlText(w, "#edit_keyword", L""), L"补货");
  });
  EXPECT_EQ(atLoad, kAll);
  // An ASSERT, because the loop below indexes cases by the position in found.
  ASSERT_EQ(found.size(), std::size(cases));
  for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], cases[i].found) << qv::WideToUtf8(cases[i].keyword);
  EXPECT_EQ(awaitingIn, (std::vector<int>{24856}));
  EXPECT_EQ(partly, (std::vector<int>{24857}));
  EXPECT_EQ(searchedWhileFiltered, (std::vector<int>{24852, 24851, 24855, 24854, 24856, 24862, 24863, 24864, 24858}));
  EXPECT_EQ(all, kAll);
  EXPECT_EQ(cancelled, kAll);
}

// One order for each status in the demo, all tried in the same open window. At most one of the
// five entries is available for any of them.
TEST_F(TransferSearch, TheMenuOffersWhatTheFirstCheckedOrdersStatusAllows) {
  const std::vector<bool> none(5, false);
  struct Case {
    int id;
    std::vector<bool> on;  // cancel, out write-off, in write-off, stop, resubmit shown
  } cases[] = {
      {24861, none},                                  // 已取消
      {24851, {true, false, false, false, false}},    // 待审核
      {24854, {true, false, false, false, false}},    // 待出库
      {24856, {false, true, false, false, false}},    // 待入库
      {24858, {false, false, true, false, false}},    // 已完成
      {24862, none},                                  // 正在递交
      {24855, {false, false, false, false, true}},    // 接单失败
      {24863, {true, false, false, false, false}},    // 已接单
      {24864, none},                                  // 过账完成
      {24857, {false, false, false, true, false}},    // 部分入库
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.id);
      EXPECT_EQ(MenuFor(w, c.id), c.on);
    }
  });
}

// Each case changes the database behind an open list, so the menu still offers the correction and
// the refusal has to come from the checks made when it is carried out.
TEST_F(TransferSearch, CorrectionsThatAreRefused) {
  struct Case {
    const char* name;
    int id;
    const wchar_t* item;
    const char* before;  // what another workstation did meanwhile
    const wchar_t* message;
  } cases[] = {
      {"cancel of an order taken out meanwhile", 24854, L"#mnu_transfer_cancel",
       "UPDATE g_stock_transfer SET Status=2 WHERE TransferID=24854", L"调拨单不是待审核或待出库状态, 不能取消"},
      {"stock-out write-off without a live stock-out", 24856, L"#mnu_transferout_writeoff",
       "UPDATE g_stock_stockout SET Status=-1 WHERE StockoutID=24851", L"对应的出库单状态不正确"},
      {"stock-out write-off the server refuses", 24856, L"#mnu_transferout_writeoff",
       "UPDATE g_stock_stockout SET Status=0 WHERE StockoutID=24851", L"撤销出库失败：出库单不是已审核状态，不能冲销"},
      {"stock-in write-off the server refuses", 24858, L"#mnu_transferin_writeoff",
       "UPDATE g_stock_spec SET Stock=5 WHERE WarehouseID=24852 AND SpecID=24851",
       L"撤销入库失败：库存不足，不能撤销入库，单品ID：24851"},
      {"resubmission the outer warehouse refuses", 24855, L"#mnu_deliver_outer",
       "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) VALUES ('outer', 'deliver_order', "
       "'24851', 10, 0, '仓库满了')",
       L"委外仓库返回错误：仓库满了"},
      {"stop waiting once it was stopped", 24857, L"#mnu_transfer_stop",
       "UPDATE g_stock_transfer SET Status=3 WHERE TransferID=24857", L"调拨单状态不正确"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restored for each case, since the SQL of the previous one has altered orders, stock or the
    // prepared answers.
    RestoreTransferQueryDemo(s_);
    Open([&](htmlayout::CCoolWindow* w) {
      // The list still shows the order as it was.
      Exec(c.before);
      // Read after the interfering update, not before it. In the first case that update moves
      // 24854 to 2, and the refused cancel must leave it at 2.
      const std::string moved = Status(c.id);
      // The box opens while Correct is running, so the expected text and the answer have to be
      // queued beforehand.
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Correct(w, c.id, c.item);
      EXPECT_EQ(Status(c.id), moved);
    });
    // The same two values are expected after every case, because a refused correction must move no
    // stock.
    EXPECT_EQ(Stock(kSource, 24851), "50|0");
    EXPECT_EQ(Stock(kTarget, 24853), "12|4");
  }
  // A refused resubmission keeps its new number; the next attempt stores another.
  RestoreTransferQueryDemo(s_);
  // Starts with the number stored in the demo, so the two attempts give three values, and each
  // must differ from the one before it.
  std::vector<std::string> numbers{OuterNo(24855)};
  for (int i = 0; i < 2; ++i) {
    // Armed again in each round, as it covers one delivery only.
    RefuseNextDelivery("仓库满了");
    Open([&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"委外仓库返回错误：仓库满了");
      Correct(w, 24855, L"#mnu_deliver_outer");
    });
    numbers.push_back(OuterNo(24855));
  }
  EXPECT_NE(numbers[0], numbers[1]);
  EXPECT_NE(numbers[1], numbers[2]);
  EXPECT_EQ(Status(24855), "5");
}

// Each correction is checked in three places: the stored status, the caption in the still open
// list, and the values that the case's own SQL reads back.
TEST_F(TransferSearch, CorrectionsChangeTheOrderItsStockAndItsLog) {
  struct Case {
    const char* name;
    int id;
    const wchar_t* item;
    const wchar_t* message;  // nullptr: none
    std::string status;
    std::vector<std::pair<std::string, std::string>> reads;  // SQL, value
  };
  // A prefix to which the order id is appended. It yields one sent/received pair per line in RecID
  // order, so "10/0,10/0,8/0" means three lines sent with nothing received. The casts drop
  // decimals that would otherwise show up in the strings.
  const std::string lines = "SELECT GROUP_CONCAT(CAST(TransferoutCount AS SIGNED), '/', CAST(TransferinCount AS SIGNED) "
                            "ORDER BY RecID) FROM g_stock_transferdetail WHERE TransferID=";
  // Yields "stock|in transit" for one warehouse and, once the caller adds it, one SpecID.
  const std::string stock = "SELECT CONCAT(CAST(Stock AS SIGNED), '|', CAST(TransferCount AS SIGNED)) FROM g_stock_spec "
                            "WHERE WarehouseID=";
  // The figures fit together. Spec 24851 in warehouse 24852 starts at 20|9: 4 on the way from
  // 24856 and 5 from 24857. Writing off the stock-out of 24856 leaves 20|5 and returns 4 to the
  // source, 50 to 54. Stopping 24857 leaves 20|4. Writing off the stock-in of 24858 takes 8 back
  // into transit, giving 12|17. A change to the demo's quantities therefore touches several cases
  // at once.
  const Case cases[] = {
      {"cancel an accepted outsourced order", 24863, L"#mnu_transfer_cancel", L"操作成功", "-1",
       {{"SELECT GROUP_CONCAT(Content) FROM g_stock_transferlog WHERE TransferID=24863", "取消调拨单"}}},
      {"write off the stock-out", 24856, L"#mnu_transferout_writeoff", L"撤销出库成功", "1",
       {{lines + "24856", "0/0"},
        {"SELECT Status FROM g_stock_stockout WHERE StockoutID=24851", "-1"},
        {stock + "24851 AND SpecID=24851", "54|0"},
        {stock + "24852 AND SpecID=24851", "20|5"},
        {"SELECT GROUP_CONCAT(Content ORDER BY RecID) FROM g_stock_transferlog WHERE TransferID=24856",
         "调拨出库,撤销出库"}}},
      {"write off the stock-ins", 24858, L"#mnu_transferin_writeoff", L"撤销入库成功", "2",
       {{lines + "24858", "10/0,10/0,8/0"},
        {"SELECT Status FROM g_stock_stockin WHERE StockinID=24852", "-1"},
        {stock + "24852 AND SpecID=24851", "12|17"},
        {stock + "24852 AND SpecID=24853", "2|14"}}},
      {"resubmit", 24855, L"#mnu_deliver_outer", nullptr, "4",
       {{"SELECT OuterOrderNO<>'WT2026121700001' AND OuterOrderNO<>'' FROM g_stock_transfer WHERE TransferID=24855", "1"},
        {"SELECT Content FROM g_stock_transferlog WHERE TransferID=24855 ORDER BY RecID DESC LIMIT 1",
         "重新递交转储单"}}},
      // 24856 still carries 4 灰色L to the same warehouse: they stay in transit.
      {"stop waiting", 24857, L"#mnu_transfer_stop", nullptr, "3",
       {{stock + "24852 AND SpecID=24851", "20|4"},
        {stock + "24852 AND SpecID=24853", "12|0"},
        {"SELECT Content FROM g_stock_transferlog WHERE TransferID=24857 ORDER BY RecID DESC LIMIT 1", "停止等待"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestoreTransferQueryDemo(s_);
    std::wstring shown;
    Open([&](htmlayout::CCoolWindow* w) {
      // With no message in the case, no box is queued: the correction is expected to finish
      // silently.
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Correct(w, c.id, c.item);
      const element row = Row(List(w), c.id);
      const element cell = row ? row.find_first(L"td[field='Status']") : element();
      // A missing row or cell yields "?", which is no status caption, so the comparison below
      // fails instead of the test crashing.
      shown = cell ? std::wstring(cell.text()) : L"?";
    });
    EXPECT_EQ(Status(c.id), c.status);
    EXPECT_EQ(shown, transfer_search::StatusCaption(qv::Utf8ToWide(c.status)));
    // The SQL text is printed on failure, as one case can hold several reads.
    for (const auto& [sql, value] : c.reads) EXPECT_EQ(One(sql), value) << sql;
  }
}

// A correction whose reply is lost is read back by the log line it writes: done once,
// told so, and the list shows the order as stored.
TEST_F(TransferSearch, ACorrectionWhoseReplyIsLostIsReadBack) {
  // dropAt is text from the statement whose reply gets lost. Where it is null, the loss happens at
  // the commit instead.
  struct Case {
    int id;
    const wchar_t* item;
    const char* dropAt;  // null: the commit
    const wchar_t* told;
    const char* logged;
    std::string status;
  } cases[] = {
      {24863, L"#mnu_transfer_cancel", nullptr, L"网络中断，已重新连接并核对：操作成功", "取消调拨单", "-1"},
      {24856, L"#mnu_transferout_writeoff", nullptr, L"网络中断，已重新连接并核对：撤销出库成功", "撤销出库", "1"},
      // The procedure runs on its own, without a transaction of ours.
      {24858, L"#mnu_transferin_writeoff", "SP_TRANSFER_WRITEOFF_STOCKINORDERS",
       L"网络中断，已重新连接并核对：撤销入库成功", "撤销入库", "2"},
      {24857, L"#mnu_transfer_stop", nullptr, L"网络中断，已重新连接并核对：保存成功", "停止等待", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    RestoreTransferQueryDemo(s_);
    std::wstring shown;
    {
      // Lives in a block of its own, so it is gone before the checks below read the database.
      LostCommitSession lost(&s_);
      Open([&](htmlayout::CCoolWindow* w) {
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        // Armed only once the window is open and just before the correction, so the statements
        // that load the list are not the ones to be cut off.
        if (c.dropAt)
          lost.ArmOn(c.dropAt);
        else
          lost.Arm();
        Correct(w, c.id, c.item);
        // Confirms that a reply really was lost during the correction and that the case did not
        // simply run undisturbed.
        EXPECT_TRUE(lost.Dropped());
        const element row = Row(List(w), c.id);
        const element cell = row ? row.find_first(L"td[field='Status']") : element();
        shown = cell ? std::wstring(cell.text()) : L"?";
      });
    }
    EXPECT_EQ(Status(c.id), c.status);
    EXPECT_EQ(shown, transfer_search::StatusCaption(qv::Utf8ToWide(c.status)));
    // Exactly one such log line: none would mean the correction was reported but not done, two
    // that it was repeated after reconnecting.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_transferlog WHERE Content='" + std::string(c.logged) +
                  "' AND TransferID=" + std::to_string(c.id)),
              "1");
  }
}

// A resubmit the outer system took whose state update is lost: told unknown, never
// sent again, and the list shows the order as the server holds it.
TEST_F(TransferSearch, AResubmitWhoseReplyIsLostIsToldUnknownAndTheListReadAgain) {
  RestoreTransferQueryDemo(s_);
  std::wstring shown;
  {
    LostCommitSession lost(&s_);
    Open([&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
      // Drops the reply of the statement containing this text, the update to status 4, which comes
      // after the outer system has accepted the order.
      lost.ArmOn("Status=4");
      Correct(w, 24855, L"#mnu_deliver_outer");
      EXPECT_TRUE(lost.Dropped());
      const element row = Row(List(w), 24855);
      const element cell = row ? row.find_first(L"td[field='Status']") : element();
      shown = cell ? std::wstring(cell.text()) : L"?";
    });
  }
  // Only the reply was lost. The update itself took effect, so both the database and the list read
  // again must show 4.
  EXPECT_EQ(Status(24855), "4");
  EXPECT_EQ(shown, transfer_search::StatusCaption(L"4"));
}

TEST_F(TransferSearch, TabsShowTheLinesOrTheLogOfTheClickedOrder) {
  std::vector<int> lines, logBeforeAnyRow;
  std::vector<std::wstring> log;
  Open([&](htmlayout::CCoolWindow* w) {
    const element logTab = Find(w, L"#transfer_tab .tab_strip > [panel=log]");
    ASSERT_TRUE(logTab);
    EXPECT_TRUE(in::Click(logTab));
    qvview::Pump();
    // Read with the log tab open and no order clicked yet, when it must be empty.
    logBeforeAnyRow = Ids(Find(w, L"#transfer_log_detail"));
    Choose(w, 24859);
    const element list = Find(w, L"#transfer_log_detail");
    // Starts at 1 to pass over the list's first child. Rows without a Content cell are left out as
    // well.
    for (unsigned i = 1; i < list.children_count(); ++i)
      if (const element cell = list.child(i).find_first(L"td[field=Content]")) log.push_back(cell.text());
    EXPECT_TRUE(in::Click(Find(w, L"#transfer_tab .tab_strip > [panel=normal]")));
    qvview::Pump();
    Choose(w, 24858);
    lines = Ids(Find(w, L"#transfer_detail"));
  });
  EXPECT_TRUE(logBeforeAnyRow.empty());
  EXPECT_EQ(log, (std::vector<std::wstring>{L"调拨出库", L"调拨入库", L"调拨入库"}));
  // These are ids of goods lines, not of orders. That the first equals the order's id is a
  // coincidence of the demo data.
  EXPECT_EQ(lines, (std::vector<int>{24858, 24859, 24860}));
}

TEST_F(TransferSearch, ADoubleClickOpensTheOrdersDetail) {
  std::wstring head;
  std::vector<int> lines;
  Open([&](htmlayout::CCoolWindow* w) {
    // Set up before the double click, because the callback must already be in place when the
    // dialog opens.
    InActiveDialog("TransferDetailWindow", [&](htmlayout::CCoolWindow* d) {
      for (const char* f : {"[field=TransferNO]", "[field=Status]", "[field=OutWarehouseName]", "[field=TheCause]"})
        head += GetCtrlText(d, f, L"?") + L"|";
      lines = Ids(Find(d, L"#detail_list"));
    });
    DoubleClick(Row(List(w), 24858));
  });
  EXPECT_EQ(head, L"DB2026060424858|已完成|调拨查询发货仓|门店补货|");
  EXPECT_EQ(lines, (std::vector<int>{24858, 24859, 24860}));
}

// A null parameter and a pointer to 0 are refused with different messages, queued here in the
// order of the two runs below.
TEST_F(TransferSearch, TheDetailRefusesAMissingOrBadId) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"参数错误");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨单号有误");
  // Start with a dummy entry, so that ending up empty proves the callback ran and found no lines,
  // not that it was never called.
  std::vector<int> nullLines{-1}, zeroLines{-1};
  Run("TransferDetailWindow", nullptr, [&](htmlayout::CCoolWindow* d) { nullLines = Ids(Find(d, L"#detail_list")); });
  int zero = 0;
  Run("TransferDetailWindow", &zero, [&](htmlayout::CCoolWindow* d) {
    zeroLines = Ids(Find(d, L"#detail_list"));
    EXPECT_EQ(GetCtrlText(d, "[field=TransferNO]", L""), L"");
  });
  EXPECT_TRUE(nullLines.empty());
  EXPECT_TRUE(zeroLines.empty());
}

TEST_F(TransferSearch, PrintRemembersThePreviewChoiceAndPrintsTheCheckedBills) {
  win::FakePrinterService printers;
  win::FakePrinterService::Printer p;
  p.name = L"PDF";
  p.dpi = 300;
  printers.AddPrinter(p);
  printers.SetDefault(L"PDF");
  // The previous service is kept because printers is local to this test. It has to be put back
  // before the function ends, or later code would use a destroyed object.
  win::PrinterService* previous = win::SetPrinterService(&printers);
  // Stored before the window opens. The test queues no answer for a printer dialog, so printing
  // has to go straight to the default printer.
  LocalConfigSession() << "insert or replace into config(key, value) values('show_printer_dlg', '0')";
  Open([&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_print");  // nothing checked: nothing printed, nothing stored
    int stored = 0;
    LocalConfigSession() << "SELECT COUNT(*) FROM config WHERE key='stock_stocktransfer_bprint_preview'",
        soci::into(stored);
    EXPECT_EQ(stored, 0);
    Tick(List(w), {24858, 24856});
    // One click ends with "0" being stored, so the box starts out ticked and this switches the
    // preview off.
    in::Click(Find(w, L"#chk_print_preview"));
    Click(w, L"#btn_print");
  });
  win::SetPrinterService(previous);
  std::string value;
  LocalConfigSession() << "SELECT value FROM config WHERE key='stock_stocktransfer_bprint_preview'", soci::into(value);
  EXPECT_EQ(value, "0");
  // Two orders were ticked, yet they go out as a single job.
  EXPECT_EQ(printers.Jobs().size(), 1u);
}

TEST_F(TransferSearch, TheCheckedOrdersLinesAreExportedWithTheirStatusCaption) {
  TempDir dir;
  const std::filesystem::path file = dir / "lines.csv";
  Open([&](htmlayout::CCoolWindow* w) {
    // Exporting with nothing ticked only brings up this request to choose rows.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要导出的行!");
    Click(w, L"#btn_export_order");
    Tick(List(w), {24858, 24851});
    // Stands in for the field dialog and returns 1. The void pointer is the dialog's parameter, so
    // the cast must name exactly the type the export passes.
    StandIns().Register("ExportFieldWindow", 1, [&](const StandInRun&, void* p) {
      static_cast<ListExport::ExportFieldChoice*>(p)->kind = ListExport::FileKind::Csv;
    });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    // No text is given, so only the answer matters here: the box that follows the save is answered
    // with No.
    boxes_.ExpectMessageBox(win::IDNO);
    Click(w, L"#btn_export_order");
  });
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t rows = 0;
  for (std::size_t at = text.find("DB2026060424858"); at != std::string::npos; at = text.find("DB2026060424858", at + 1))
    ++rows;
  // The order number is repeated on every goods line, and 24858 has three of them.
  EXPECT_EQ(rows, 3u) << text;
  EXPECT_NE(text.find("已完成"), std::string::npos);
  EXPECT_NE(text.find("待审核"), std::string::npos);
  // The number of an order that was listed but not ticked must not appear.
  EXPECT_EQ(text.find("DB2026121624856"), std::string::npos);
}

TEST(TransferStatusCaption, CodesAndAnythingElse) {
  EXPECT_EQ(transfer_search::StatusCaption(L"-1"), L"已取消");
  EXPECT_EQ(transfer_search::StatusCaption(L"8"), L"部分入库");
  // Values just outside the known range, and text that merely begins with a digit, give an empty
  // caption: "3a" must not be read as 3.
  for (const wchar_t* odd : {L"", L"9", L"-2", L"3a", L"abc"}) EXPECT_EQ(transfer_search::StatusCaption(odd), L"");
}

}  // namespace
}  // namespace qvtest
