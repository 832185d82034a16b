// The arrival order editor end to end on the developer's server: an arrival awaiting
// review corrected and saved, one in stock taken into stock again, and a settled one
// opened through the document opener.
#include <gtest/gtest.h>

#include "purchase/purchase_aorder_fixture.h"
#include "services/basic_tools/pickers.h"
#include "tests/server/lost_commit_session.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

using Strings = std::vector<std::string>;

// Drives the arrival editor through its own controls, then reads the arrival, its order, the stock
// and the logs back from the database. Message boxes and dialog callbacks are registered before
// the click that raises them, because that click runs the modal window. The lost reply cases add
// LostCommitSession, which breaks the connection at a chosen point of the save.
class PurchaseAOrderServer : public ArrivalEditorOnServer {};

TEST_F(PurchaseAOrderServer, AnArrivalAwaitingReviewIsCorrectedWithItsOrderCounts) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  json::value mod = Params(L"mod", 26101);
  const int result = Run("PurchaseAOrderWindow", &mod, [&](htmlayout::CCoolWindow* w) {
    Leave(w, Cell(Line(w, 26101), L"GoodsCount"), L"5");
    // The scan adds the line that the next step prices, so it has to come first.
    Scan(w, kPhones);
    Leave(w, Cell(Line(w, 26104), L"Price"), L"88");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  // The last figure is count times price: 5 x 20 = 100, 2 x 20 = 40, 1 x 12 and 1 x 88, together
  // the 240 checked as GoodsTotal below.
  EXPECT_EQ(ArrivalLines(26101),
            (Strings{"26101:5/0/20/100", "26102:2/0/20/40", "26103:1/0/12/12", "26104:1/0/88/88"}));
  EXPECT_EQ(OrderLines(26101), (Strings{"26101:10/2/8/0", "26102:6/4/2/0", "26103:0/0/1/0", "26104:0/0/1/0"}));
  EXPECT_EQ(One("SELECT CONCAT(CAST(GoodsTotal AS DOUBLE), '|', CAST(TotalFee AS DOUBLE)) FROM g_purchase_arrivalorder "
                "WHERE AOrderID=26101"),
            "240|245");
  // The whole save is expected as a single log row. A changed line lists its discount and price
  // too, even where they stay the same.
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, '|', LogDetail) FROM g_purchase_arrivallog WHERE AOrderID=26101"),
            (Strings{"1|修改货品[商家编码:QV26101-R 品名：到货演示雨伞 规格:红色 数量:4.00] 为 [ 数量:5.00] [折扣:1.00] "
                     "为 [ 折扣:1.00]  [单价:20.00] 为 [ 单价:20.00] 添加货品[商家编码:QV26103 品名：到货演示耳机 "
                     "规格:标准 数量:1.00]  "}));
}

TEST_F(PurchaseAOrderServer, AnArrivalInStockSavedHasANewStockInAndTheOldOneWrittenOff) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  json::value mod = Params(L"mod", 26103);
  EXPECT_EQ(Run("PurchaseAOrderWindow", &mod,
                [&](htmlayout::CCoolWindow* w) {
                  Leave(w, Cell(Line(w, 26101), L"GoodsCount"), L"3");
                  Click(w, L"#btn_save");
                }),
            1);
  // The oldest stock-in is the demo's own, now written off; the query after this one looks at its
  // replacement.
  EXPECT_EQ(Column("SELECT CONCAT(StockinID, '|', Status, '|', bWriteOff) FROM g_stock_stockin WHERE TargetID=26103 "
                   "AND OperationType=1 ORDER BY StockinID")
                .front(),
            "26101|-1|1");
  // The sum runs over every stock-in of this arrival with Status 1, so a second live one would
  // push it above 3.
  EXPECT_EQ(One("SELECT CONCAT(CAST(SUM(d.GoodsCount) AS DOUBLE), '|', MIN(s.WarehouseID)) FROM g_stock_stockin s JOIN "
                "g_stock_stockindetail d ON d.StockinID=s.StockinID WHERE s.TargetID=26103 AND s.Status=1"),
            "3|26101");
  EXPECT_EQ(One("SELECT CAST(Stock AS DOUBLE) FROM g_stock_spec WHERE RecID=26101"), "3");
  // The last three figures add up to the first: 5 + 0 + 3 = 8.
  EXPECT_EQ(OrderLines(26102)[0], "26101:8/5/0/3");
}

// 重新入库 from the arrival desk on an arrival in stock, a reply lost at each point of the
// save: what was not stored is told so and the next press saves it; what was stored is
// read back and told; with the read back lost too, told unknown and the editor closes, so
// no second press can take the arrival in again. Every way one new stock-in, stock 3.
TEST_F(PurchaseAOrderServer, ARestockWhoseReplyIsLostIsToldAndTakenInOnce) {
  enum Arm { kCallReplyLost, kCallLost, kCommitLost, kCommitRan, kCommitAndReadBackLost };
  const wchar_t* const kNotStored = L"网络中断，到货单未保存，已重新连接，请重新保存";
  const struct {
    const char* what;
    Arm arm;
    const wchar_t* told;
    const wchar_t* again;  // the second press (nullptr: the editor closed)
  } cases[] = {
      {"the stock-in procedure's reply lost", kCallReplyLost, kNotStored, L"操作完成"},
      {"the stock-in procedure's request lost", kCallLost, kNotStored, L"操作完成"},
      {"the commit never arrived", kCommitLost, kNotStored, L"操作完成"},
      {"the commit's reply lost", kCommitRan, L"网络中断，已重新连接并核对：操作完成", nullptr},
      {"the read back lost too", kCommitAndReadBackLost, L"操作结果未知，已重新读取，请核对", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before has already restocked arrival 26103, so each one starts again from the demo
    // rows.
    RestoreDemo();
    int editorResult = 0;
    {
      // The block ends the lost session before the checks below query the database.
      LostCommitSession lost(&s_, true);
      Run("PurchaseAStockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        // The larger page is chosen first so that row 26103 can be found in the list.
        EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
        qvview::Pump();
        const element row = Row(Find(w, L"#purchase_order_list"), 26103);
        ASSERT_TRUE(row);
        EXPECT_TRUE(htmlayout::input::Click(row));
        InActiveDialog("PurchaseAOrderWindow", [&](htmlayout::CCoolWindow* editor) {
          Leave(editor, Cell(Line(editor, 26101), L"GoodsCount"), L"3");
          // Armed after the editor has loaded and the count is typed, so the break falls on the
          // save and not on the queries that open the editor.
          switch (c.arm) {
            case kCallReplyLost: lost.ArmOn("SP_PURCHASE_AORDER_RETURNCHECK"); break;
            case kCallLost: lost.ArmBeforeOn("SP_PURCHASE_AORDER_RETURNCHECK"); break;
            case kCommitLost: lost.ArmBeforeCommit(); break;
            case kCommitRan: lost.Arm(); break;
            case kCommitAndReadBackLost:
              lost.Arm();
              // A second loss, on the statement that reads the arrival back after the commit.
              lost.ThenOn("g_purchase_arrivalorder");
              break;
          }
          boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
          Click(editor, L"#btn_save");
          // Proves that the connection really broke; without it a case whose trigger matched no
          // statement would go unnoticed.
          EXPECT_TRUE(lost.Dropped());
          if (c.again) {
            // A ModalResult of -1 means that the editor is still open.
            EXPECT_EQ(editor->ModalResult, -1) << "the editor stays for another press";
            boxes_.ExpectMessageBox(win::IDOK).Text(c.again);
            Click(editor, L"#btn_save");
          }
          EXPECT_EQ(boxes_.PendingSteps(), 0u);
          // Copied out here because the editor pointer is not used beyond this callback.
          editorResult = editor->ModalResult;
        });
        Menu(w, row, L"#mnu_abort_purchase");
      });
    }
    EXPECT_EQ(editorResult, 1) << "the editor closed";
    // Exactly two rows are expected, so an arrival taken in twice would show up as a third.
    EXPECT_EQ(Column("SELECT CONCAT(Status, '|', bWriteOff) FROM g_stock_stockin WHERE TargetID=26103 AND "
                     "OperationType=1 ORDER BY StockinID"),
              (Strings{"-1|1", "1|0"}))
        << "the old stock-in written off, one new one";
    EXPECT_EQ(One("SELECT CAST(Stock AS DOUBLE) FROM g_stock_spec WHERE RecID=26101"), "3");
  }
}

TEST_F(PurchaseAOrderServer, TheDocumentOpenerShowsASettledArrivalWhoseRemarkMayChange) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetWindowRegistryName(w), "PurchaseAOrderWindow");
    // The editor opens in view mode, yet the remark can still be edited and saved.
    EXPECT_EQ(GetCtrlAttr(w, "body", L"show_mode").value_or(L""), L"view");
    SetCtrlText(w, "#edt_remark", L"结清后补注");
    Click(w, L"#btn_save");
  });
  // The call blocks until the editor closes, which is why the steps were queued beforehand.
  EXPECT_EQ(BasicTools::OpenDocumentByType(14, nullptr, 26104), 1);
  EXPECT_EQ(Logs(26104), (Strings{"备注从\"已结清\"修改为\"结清后补注\";  "}));
}

}  // namespace
}  // namespace qvtest
