// The transfer stock-out and stock-in windows and their order picker on the demo
// transfers, driven as a warehouse user would: choosing the order, scanning, the row
// colours, the refusals and the saves read back from the database.
#include <gtest/gtest.h>

#include "server/dropped_statement_session.h"
#include "server/lost_commit_session.h"
#include "services/goods_utils/picker_params.h"
#include "stock_in_fixture.h"
#include "support/transfer_demo.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Plays a stock-out or receipt from picking the order to saving it, then reads the documents,
// stock and status back from the database. ChooseOrder fills the window, scans or typed counts set
// the rows, and a save books them. Order status links the steps: 1 can be taken out, 2 can be
// received, 8 is partly received and 3 is finished. Expected message boxes are queued in the order
// in which they appear. Tests that loop over saves mostly restore the demo per case, but the one
// on receipt prices lets its cases add up.
constexpr const wchar_t* kWhiteM = L"6947000000001";  // SKU 24701
constexpr const wchar_t* kWhiteL = L"6947000000002";  // SKU 24702
constexpr const wchar_t* kGiftBox = L"6947000000005";  // pack 24702 (SKU 24705): two 24701, one 24702

// Fixture for both windows. The demo orders go from warehouse 24701 to warehouse 24702, and the
// helpers below read rows from the open window or figures from the database.
class TransferScan : public StockInOnServer {
 public:
  // The cases' steps change the database as another workstation would.
  using StockInOnServer::Exec;

 protected:
  void SetUp() override {
    StockInOnServer::SetUp();
    RestoreTransferDemo(s_);
    UnblockTransferGoods(s_);
  }
  void TearDown() override {
    // A trigger is part of the schema and outlives the test. Left behind, it would make later
    // inserts of document lines fail, so it goes before anything else; IF EXISTS covers the tests
    // that create none.
    Exec("DROP TRIGGER IF EXISTS qv_test_transfer_fails");
    RestoreTransferDemo(s_);
    StockInOnServer::TearDown();
  }

  int OpenOut(std::function<void(htmlayout::CCoolWindow*)> act) { return Run("TransferOutWindow", nullptr, act); }
  int OpenIn(std::function<void(htmlayout::CCoolWindow*)> act) { return Run("TransferInWindow", nullptr, act); }

  // "引用调拨单>>", then a double click on the order in the picker.
  static void ChooseOrder(htmlayout::CCoolWindow* w, int id) {
    // The picker's steps are handed over before the click that opens it. The ASSERT inside leaves
    // just this lambda, so the outer steps still run on after a failure.
    InActiveDialog("TransferSelectWindow", [id](htmlayout::CCoolWindow* picker) {
      const element row = Row(Find(picker, L"#transfer_list"), id);
      ASSERT_TRUE(row) << "order " << id << " is not offered";
      DoubleClick(row);
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_get_order")));
    qvview::Pump();
  }
  static element OrderRow(htmlayout::CCoolWindow* w, int spec) {
    // A row is found by its own SpecID. For a pack that is the pack's id, such as 24705, and not
    // the id of one of its members.
    return Find(w, L"#transfer_detail").find_first(L":root > tr[data-SpecID=\"" + std::to_wstring(spec) + L"\"]");
  }
  static std::vector<element> OrderRows(htmlayout::CCoolWindow* w) {
    std::vector<element> out;
    const element list = Find(w, L"#transfer_detail");
    // Starts at 1 to skip the caption row; a list that is not found gives no rows.
    for (unsigned i = 1; list && i < list.children_count(); ++i) out.push_back(list.child(i));
    return out;
  }
  static std::wstring Count(const element& row) { return CellOf(row, L"[id=transfer_count]"); }
  // An empty text means the row has no colour, "?" means there is no such row. The tests compare
  // with both meanings in mind, so keep them apart.
  static std::wstring Colour(const element& row) {
    return row ? std::wstring(row.get_style_attribute(L"background")) : L"?";
  }
  static bool Checked(const element& row) { return row && row.get_state(htmlayout::STATE_CHECKED); }

  std::string Status(int id) { return One("SELECT Status FROM g_stock_transfer WHERE TransferID=" + std::to_string(id)); }
  // Stock and in-transit count of a SKU, whole pieces.
  std::string Stock(int warehouse, int spec) {
    // Gives for example "1|11": one piece in stock and eleven on their way. The casts drop the
    // decimals, so the tests compare whole pieces.
    return One("SELECT CONCAT(CAST(Stock AS SIGNED), '|', CAST(TransferCount AS SIGNED)) FROM g_stock_spec WHERE "
               "WarehouseID=" + std::to_string(warehouse) + " AND SpecID=" + std::to_string(spec));
  }
  std::vector<std::string> OutLines(int transferId) {
    // OperationType 2 limits the documents to transfers, as BillID alone holds just a number.
    // Sorting by SKU makes the result independent of the order of writing.
    return Column("SELECT CONCAT(d.SpecID, '|', CAST(d.GoodsCount AS SIGNED), '|', d.Remark) FROM "
                  "g_stock_stockoutdetail d JOIN g_stock_stockout o ON o.StockoutID=d.StockoutID WHERE o.BillID=" +
                  std::to_string(transferId) + " AND o.OperationType=2 ORDER BY d.SpecID");
  }
  std::vector<std::string> InLines(int transferId) {
    // Stock-in 24701 belongs to the demo itself and is left out, so the result holds what the test
    // received. Sorting by document first keeps several receipts of one order in the order they
    // were saved.
    return Column("SELECT CONCAT(d.SpecID, '|', CAST(d.GoodsCount AS SIGNED), '|', CAST(d.Price AS SIGNED)) FROM "
                  "g_stock_stockindetail d JOIN g_stock_stockin i ON i.StockinID=d.StockinID WHERE i.TargetID=" +
                  std::to_string(transferId) + " AND i.StockinID<>24701 ORDER BY d.StockinID, d.SpecID");
  }
};

TEST_F(TransferScan, ThreeScansColourTheRowByItsOrderedCount) {
  // Three scans against three ordered counts: 3 of 2 is too many and turns pink, 3 of 3 is
  // complete and turns green, 3 of 4 is still short and stays uncoloured.
  struct Case {
    int ordered;
    const wchar_t* colour;
  } cases[] = {{2, L"pink"}, {3, L"green"}, {4, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ordered);
    // Changed before the window opens, so the order is loaded with this count. Nothing is saved in
    // this test, so the passes need no restore between them.
    Exec("UPDATE g_stock_transferdetail SET GoodsCount=" + std::to_string(c.ordered) + " WHERE RecID=24701");
    std::wstring count, colour;
    bool checked = false, otherUntouched = false;
    OpenOut([&](htmlayout::CCoolWindow* w) {
      ChooseOrder(w, 24701);
      EXPECT_EQ(Text(w, L"#edt_orderno"), L"DB2026121024701");
      EXPECT_EQ(Text(w, L"#edt_outwarehouse"), L"调拨演示发货仓");
      EXPECT_EQ(Text(w, L"#edt_inwarehouse"), L"调拨演示收货仓");
      for (int i = 0; i < 3; ++i) Scan(w, kWhiteM);
      count = Count(OrderRow(w, 24701));
      colour = Colour(OrderRow(w, 24701));
      checked = Checked(OrderRow(w, 24701));
      // A scan may touch the row of its own SKU and no other.
      otherUntouched = Count(OrderRow(w, 24702)).empty() && Colour(OrderRow(w, 24702)).empty();
      EXPECT_EQ(Text(w, L"#edt_barcode"), L"?");  // emptied for the next scan
    });
    EXPECT_EQ(count, L"3");
    EXPECT_EQ(colour, c.colour);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(otherUntouched);
  }
}

TEST_F(TransferScan, ScansThatAreRefused) {
  // A pack's barcode counts the pack's own row; its members are no lines of this order.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择调拨单");
  // The messages follow the steps below: a scan with no order chosen, a SKU that is no line of the
  // order, and a barcode that no goods carry. The two pack scans in between raise none.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"货品不在调拨单列表中不能添加，如需添加请重建一个新的调拨单");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品!");
  std::wstring pack, kept;
  OpenOut([&](htmlayout::CCoolWindow* w) {
    Scan(w, kWhiteM);
    ChooseOrder(w, 24702);
    Scan(w, kGiftBox);
    Scan(w, kGiftBox);
    pack = Count(OrderRow(w, 24705));
    Scan(w, kWhiteM);
    Scan(w, L"6947009999999");
    // An unknown barcode stays in the box, unlike an accepted one, which is emptied for the next
    // scan.
    kept = Text(w, L"#edt_barcode");
  });
  EXPECT_EQ(pack, L"2");
  EXPECT_EQ(kept, L"6947009999999");
}

TEST_F(TransferScan, PickedSkusAndTypedCountsRecolourTheirRows) {
  // The picker hands back 24702 twice and 24703 once. A repeated SKU counts as often as it occurs,
  // so 24702 reaches 2, its ordered count; 24703 is not in the order and raises the message.
  StandIns().Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    auto* p = static_cast<SpecPickParams*>(param);
    *p->SpecVector = {24702, 24703, 24702};
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"货品不在调拨单列表中不能添加，如需添加请重建一个新的调拨单");
  std::wstring picked, pickedColour, typedColour, allA, allB;
  OpenOut([&](htmlayout::CCoolWindow* w) {
    ChooseOrder(w, 24701);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_multisel_spec")));
    qvview::Pump();
    picked = Count(OrderRow(w, 24702));
    pickedColour = Colour(OrderRow(w, 24702));
    // 4 typed where 3 are ordered: the row turns pink as it would by scanning.
    TypeInto(OrderRow(w, 24701), L"[id=transfer_count]", L"4");
    typedColour = Colour(OrderRow(w, 24701));
    // Sets the rows to their ordered counts and overwrites what was there: the typed 4 goes back
    // to 3 and the colour follows.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_get_ordercount")));
    qvview::Pump();
    allA = Count(OrderRow(w, 24701)) + L"|" + Colour(OrderRow(w, 24701));
    allB = Count(OrderRow(w, 24702)) + L"|" + Colour(OrderRow(w, 24702));
  });
  EXPECT_EQ(picked, L"2");
  EXPECT_EQ(pickedColour, L"green");
  EXPECT_EQ(typedColour, L"pink");
  EXPECT_EQ(allA, L"3|green");
  EXPECT_EQ(allB, L"2|green");
}

TEST_F(TransferScan, StockOutSaves) {
  // count is the step that fills in the counts after the order is chosen; asked tells whether the
  // save first asks about counts that differ from the order.
  struct Case {
    const char* name;
    int order;
    std::function<void(htmlayout::CCoolWindow*)> count;
    bool asked;
    std::vector<std::string> lines;  // the stock-out's lines
    std::vector<std::pair<int, std::string>> target;  // SKU: stock|in transit in the target
  };
  // The target starts with 11 of 24701 and 6 of 24702 in transit, and what is taken out is added.
  // Three packs of two 24701 and one 24702 are booked as their members: 6 and 3, giving 17 and 9.
  // An SKU that is both a line and a member becomes one line of 4. Empty counts are booked as 0
  // once confirmed, and the figures stay as they were.
  const Case cases[] = {
      {"every count empty", 24701, [](htmlayout::CCoolWindow*) {}, true,
       {"24701|0|", "24702|0|"}, {{24701, "1|11"}, {24702, "0|6"}}},
      {"remark added", 24701,
       [](htmlayout::CCoolWindow* w) {
         in::Click(Find(w, L"#btn_get_ordercount"));
         TypeInto(OrderRow(w, 24701), L"[id=edt_remark]", L"破损");
       },
       false, {"24701|3| 调出追加:破损", "24702|2|"}, {{24701, "1|14"}, {24702, "0|8"}}},
      {"pack of 2 A and 1 B taken 3", 24702,
       [](htmlayout::CCoolWindow* w) { TypeInto(OrderRow(w, 24705), L"[id=transfer_count]", L"3"); }, false,
       {"24701|6|", "24702|3|"}, {{24701, "1|17"}, {24702, "0|9"}}},
      {"SKU as a line and a member", 24703, [](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_get_ordercount")); },
       false, {"24701|4|", "24702|1|"}, {{24701, "1|15"}, {24702, "0|7"}}},
      {"no stock row in the target", 24704,
       [](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_get_ordercount")); }, false, {"24703|2|"},
       {{24703, "0|2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case moved stock and status, and the expected figures count from the demo's
    // start.
    RestoreTransferDemo(s_);
    UnblockTransferGoods(s_);
    // Queued ahead of the success message, since the question comes before the save.
    if (c.asked) boxes_.ExpectMessageBox(win::IDYES).Text(L"调出数量不等于开单调拨数量，是否继续？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨出库操作成功");
    // An impossible start value: 0 can come only from the emptied list, not from steps that never
    // ran.
    size_t left = 99;
    OpenOut([&](htmlayout::CCoolWindow* w) {
      ChooseOrder(w, c.order);
      c.count(w);
      qvview::Pump();
      Save(w);
      left = OrderRows(w).size();
      EXPECT_EQ(Text(w, L"#edt_orderno"), L"?");
      // The window let the order go with the save.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择调拨单");
      Scan(w, kWhiteM);
    });
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(Status(c.order), "2");
    EXPECT_EQ(OutLines(c.order), c.lines);
    // The header names the order by its full number: DB20261210 followed by 24701 gives
    // DB2026121024701.
    EXPECT_EQ(One("SELECT CONCAT(Status, '|', TheCause, '|', Remark) FROM g_stock_stockout WHERE BillID=" +
                  std::to_string(c.order)),
              "1|库存调拨|调拨单号：DB20261210" + std::to_string(c.order));
    for (const auto& [spec, figures] : c.target) EXPECT_EQ(Stock(24702, spec), figures) << spec;
    // Exactly one log line, so a step that is logged twice fails as well as one that is not
    // logged.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_transferlog WHERE Content='调拨出库' AND TransferID=" +
                  std::to_string(c.order)),
              "1");
  }
  // The new stock row waits at the target's temporary position, which got its row.
  EXPECT_EQ(One("SELECT PositionsID FROM g_stock_spec WHERE WarehouseID=24702 AND SpecID=24703"), "-24702");
  // These checks see the database as the last case left it, so the case without a stock row must
  // stay last in the array. The temporary position's id is the warehouse's id negated: 24702 gives
  // -24702.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_positions WHERE WarehouseID=24702 AND SpecID=24703 AND "
                "PositionsID=-24702"),
            "1");
  // The line of order 24704: both pieces are recorded as taken out, and the remark stays empty
  // because none was typed.
  EXPECT_EQ(One("SELECT CONCAT(CAST(TransferoutCount AS SIGNED), '|', Remark) FROM g_stock_transferdetail WHERE "
                "RecID=24706"),
            "2|");
}

// A stock-out or receipt whose commit reply is lost is read back by its log line: stored
// once, told so, and the window lets the order go so that it is not saved twice.
TEST_F(TransferScan, AStepWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  // out picks the window; told, logged and status are what that window's step must leave behind.
  struct Case {
    bool out;
    int order;
    const wchar_t* told;
    const char* logged;
    const char* status;
  } cases[] = {
      {true, 24701, L"网络中断，已重新连接并核对：调拨出库操作成功", "调拨出库", "2"},
      {false, 24705, L"网络中断，已重新连接并核对：调拨入库操作成功", "调拨入库", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    RestoreTransferDemo(s_);
    UnblockTransferGoods(s_);
    std::size_t left = 99;
    {
      LostCommitSession lost(&s_);
      // One sequence serves both windows, since they share the ids of their buttons and lists.
      const auto act = [&](htmlayout::CCoolWindow* w) {
        ChooseOrder(w, c.order);
        in::Click(Find(w, L"#btn_get_ordercount"));
        qvview::Pump();
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        // Armed after the order and its counts are in place, so that the loss falls on the save.
        lost.Arm();
        Save(w);
        EXPECT_TRUE(lost.Dropped());
        left = OrderRows(w).size();
      };
      if (c.out)
        OpenOut(act);
      else
        OpenIn(act);
    }
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(Status(c.order), c.status);
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_transferlog WHERE Content='" + std::string(c.logged) +
                  "' AND TransferID=" + std::to_string(c.order)),
              "1");
    // Counts the stored documents: a save repeated after the reconnect would give 2. The demo's
    // own stock-in 24701 is excluded on the receiving side.
    EXPECT_EQ(One(std::string(c.out ? "SELECT COUNT(*) FROM g_stock_stockout WHERE OperationType=2 AND BillID="
                                    : "SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID<>24701 AND TargetID=") +
                  std::to_string(c.order)),
              "1");
  }
}

TEST_F(TransferScan, StockOutRefusalsLeaveNothing) {
  // act receives the test as an argument because the lambdas capture nothing and some need its
  // Exec. pink tells whether a row is marked after the refusal.
  struct Case {
    const char* name;
    int order;
    std::function<void(TransferScan*, htmlayout::CCoolWindow*)> act;
    std::vector<std::wstring> messages;
    bool pink;
  };
  // The limits are missed by one: 31 where 30 are in stock, 11 packs where 10 can be made. In the
  // merged case the stock is 3 while the order asks for 4 of 24701 in all, a sum that shows up
  // only when line and member are added. That refusal marks no row, and neither does a bad number.
  const Case cases[] = {
      {"letters pasted", 24701,
       [](TransferScan*, htmlayout::CCoolWindow* w) { Put(OrderRow(w, 24701), L"[id=transfer_count]", L"1.2.3"); },
       {L"输入数量不合法"}, false},
      {"a negative count", 24701,
       [](TransferScan*, htmlayout::CCoolWindow* w) { Put(OrderRow(w, 24701), L"[id=transfer_count]", L"-1"); },
       {L"输入数量不合法"}, false},
      {"short stock", 24701,
       [](TransferScan*, htmlayout::CCoolWindow* w) { Put(OrderRow(w, 24701), L"[id=transfer_count]", L"31"); },
       {L"实际库存不足 \n货品名称: 调拨演示T恤 \n 规格: 白色M \n 仓库: 调拨演示发货仓 \n当前库存:30.00"}, true},
      {"short pack", 24702,
       [](TransferScan*, htmlayout::CCoolWindow* w) { Put(OrderRow(w, 24705), L"[id=transfer_count]", L"11"); },
       {L"组合装库存不足 \n货品名称: 调拨演示礼盒 \n仓库: 调拨演示发货仓 \n当前库存:10.00 "}, true},
      // Each part passes alone; together they ask more than the stock.
      {"merged line short", 24703,
       [](TransferScan* t, htmlayout::CCoolWindow* w) {
         t->Exec("UPDATE g_stock_spec SET Stock=3 WHERE RecID=24701");
         // The ordered counts are filled in after the stock was lowered to 3, and the save then
         // has to find the shortage.
         in::Click(Find(w, L"#btn_get_ordercount"));
       },
       {L"实际库存不足 \n货品名称: 调拨演示T恤 \n 规格: 白色M \n 仓库: 调拨演示发货仓 \n当前库存:3.00",
        L"库存不足，出库失败"},
       false},
      {"taken out elsewhere meanwhile", 24701,
       [](TransferScan* t, htmlayout::CCoolWindow*) { t->Exec("UPDATE g_stock_transfer SET Status=2 WHERE TransferID=24701"); },
       {L"调拨单状态不正确"}, false},
      // The server refuses the document's lines: its own text, and the header and the
      // order's counts written before go back with them.
      {"the server fails while writing", 24701,
       [](TransferScan* t, htmlayout::CCoolWindow* w) {
         in::Click(Find(w, L"#btn_get_ordercount"));
         // Created after the window is ready, so the failure hits the middle of the save: the
         // insert of the lines fails when the header has already been written in the same
         // transaction.
         t->Exec("CREATE TRIGGER qv_test_transfer_fails BEFORE INSERT ON g_stock_stockoutdetail FOR EACH ROW SIGNAL "
                 "SQLSTATE '45000' SET MESSAGE_TEXT='出库明细写入失败'");
       },
       {L"出库明细写入失败"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Dropped at the start of each pass, so that a trigger from an earlier case does not decide
    // the result of the next.
    Exec("DROP TRIGGER IF EXISTS qv_test_transfer_fails");
    RestoreTransferDemo(s_);
    UnblockTransferGoods(s_);
    const std::string status = Status(c.order);
    for (const std::wstring& m : c.messages) boxes_.ExpectMessageBox(win::IDOK).Text(m);
    bool pink = false, kept = false;
    OpenOut([&](htmlayout::CCoolWindow* w) {
      ChooseOrder(w, c.order);
      c.act(this, w);
      Save(w);
      for (const element& row : OrderRows(w)) pink = pink || Colour(row) == L"pink";
      // After a refusal the order and its rows must still be there, so the user can correct the
      // counts without choosing again.
      kept = !OrderRows(w).empty() && Text(w, L"#edt_orderno") != L"?";
    });
    EXPECT_EQ(pink, c.pink);
    EXPECT_TRUE(kept);
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockout WHERE BillID=" + std::to_string(c.order)), "0");
    // The target's figures are the demo's start values, so nothing was put in transit.
    EXPECT_EQ(Stock(24702, 24701), "1|11");
    // Zero in total shows that counts written to the order before the failure were taken back too.
    EXPECT_EQ(One("SELECT CAST(SUM(TransferoutCount) AS SIGNED) FROM g_stock_transferdetail WHERE TransferID=" +
                  std::to_string(c.order)),
              "0");
    // That case sets status 2 itself, so its status is meant to differ from the one read at the
    // start.
    if (std::string(c.name) != "taken out elsewhere meanwhile") {
      EXPECT_EQ(Status(c.order), status);
    }
  }
}

TEST_F(TransferScan, ReceiptsInOneAndSeveralSteps) {
  // 5 taken out: 3 received, then the 2 that remain.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"调入数量不等于调出数量，是否继续？");
  // One success message per save. The first save also raises the question, as 3 is not the 5 taken
  // out; the second takes the whole rest and is not asked.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨入库操作成功");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨入库操作成功");
  std::wstring remaining;
  OpenIn([&](htmlayout::CCoolWindow* w) {
    ChooseOrder(w, 24705);
    TypeInto(OrderRow(w, 24701), L"[id=transfer_count]", L"3");
    Save(w);
  });
  // 8 marks the order as partly received, which keeps it on offer in the receiving window's
  // picker.
  EXPECT_EQ(Status(24705), "8");
  // Starting from 1|11, the 3 received move from transit to stock: 4|8. The remaining 2 make it
  // 6|6 further down.
  EXPECT_EQ(Stock(24702, 24701), "4|8");
  OpenIn([&](htmlayout::CCoolWindow* w) {
    ChooseOrder(w, 24705);
    // On reopening, the TransferoutCount cell shows what is still to come, 5 less 3, and the count
    // starts empty.
    remaining = CellOf(OrderRow(w, 24701), L"[field='TransferoutCount']") + L"|" + Count(OrderRow(w, 24701));
    in::Click(Find(w, L"#btn_get_ordercount"));
    Save(w);
  });
  EXPECT_EQ(remaining, L"2|");
  EXPECT_EQ(Status(24705), "3");
  EXPECT_EQ(Stock(24702, 24701), "6|6");
  // Two receipts make two documents; they are not merged into one line of 5.
  EXPECT_EQ(InLines(24705), (std::vector<std::string>{"24701|3|20", "24701|2|20"}));
  EXPECT_EQ(Column("SELECT CONCAT(OperationType, '|', Status, '|', CAST(OtherCost AS SIGNED)) FROM g_stock_stockin "
                   "WHERE TargetID=24705"),
            (std::vector<std::string>{"2|1|0", "2|1|0"}));
}

TEST_F(TransferScan, ReceiptPricesOtherCostAndTheCheckSetting) {
  // check is written to the setting that decides whether a receipt is booked as checked: "1" gives
  // a document of status 1, "0" one of status 0. The order itself reaches status 3 in both cases.
  struct Case {
    const char* name;
    int order;
    const char* check;  // stock_bTransferInAutoCheck
    const wchar_t* otherCost;
    std::vector<std::string> lines;  // SKU|count|price
    std::string document;            // Status|OtherCost of the stock-in
    std::string status;
  };
  // Three packs received come in as 6 of 24701 at 20 and 3 of 24702 at 15, so the price is the
  // member's and not the pack's.
  const Case cases[] = {
      {"pack received 3 at its members' costs", 24707, "1", L"", {"24701|6|20", "24702|3|15"}, "1|0", "3"},
      {"negative cost price enters at 0", 24706, "0", L"15", {"24702|3|15", "24704|3|0"}, "0|15", "3"},
  };
  // The demo is deliberately not restored between these cases: the figures after the loop are the
  // sum of both receipts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec(std::string("UPDATE g_cfg_sys SET CfgValue='") + c.check + "' WHERE CfgKey='stock_bTransferInAutoCheck'");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨入库操作成功");
    OpenIn([&](htmlayout::CCoolWindow* w) {
      ChooseOrder(w, c.order);
      in::Click(Find(w, L"#btn_get_ordercount"));
      // An empty text leaves the box as the window set it, and the document then shows a cost of
      // 0.
      if (*c.otherCost) Type(w, L"#edt_othercost", c.otherCost);
      Save(w);
    });
    EXPECT_EQ(InLines(c.order), c.lines);
    EXPECT_EQ(One("SELECT CONCAT(Status, '|', CAST(OtherCost AS SIGNED)) FROM g_stock_stockin WHERE StockinID<>24701 "
                  "AND TargetID=" + std::to_string(c.order)),
              c.document);
    EXPECT_EQ(Status(c.order), c.status);
  }
  // In transit before: 11 of A, 6 of B, 3 of D. The pack's receipt, checked at once, put
  // its 6 A and 3 B into stock; the other stayed unchecked, so its 3 B and 3 D did not.
  EXPECT_EQ(Stock(24702, 24701), "7|5");
  // Both receipts lower the transit count: 6 less 3 less 3 is 0. Just the checked one adds to
  // stock, so it holds 3 and not 6.
  EXPECT_EQ(Stock(24702, 24702), "3|0");
  EXPECT_EQ(Stock(24702, 24704), "0|0");
}

TEST_F(TransferScan, ReceiptRefusals) {
  // checked is whether the row of 24702 is ticked after the refusal; emptied is whether the window
  // has dropped its rows and the order number.
  struct Case {
    const char* name;
    std::function<void(TransferScan*, htmlayout::CCoolWindow*)> act;
    std::vector<std::wstring> messages;
    bool checked;  // the row of SKU 24702
    bool emptied;
  };
  // Too many pieces or a bad number leave the row ticked and the list in place. An order that no
  // longer awaits goods empties the list, as no count could be corrected there. A server error
  // keeps the list but ticks nothing.
  const Case cases[] = {
      {"4 where 3 remain",
       [](TransferScan*, htmlayout::CCoolWindow* w) { Put(OrderRow(w, 24702), L"[id=transfer_count]", L"4"); },
       {L"调入数量不能超出调出数量"}, true, false},
      {"letters pasted",
       [](TransferScan*, htmlayout::CCoolWindow* w) { Put(OrderRow(w, 24702), L"[id=transfer_count]", L"a1"); },
       {L"输入数量不合法"}, true, false},
      // The list said 3; another receipt took 2 of them meanwhile.
      {"received elsewhere meanwhile",
       [](TransferScan* t, htmlayout::CCoolWindow* w) {
         in::Click(Find(w, L"#btn_get_ordercount"));
         // Run after the counts were filled in, so the window's figures are out of date and the
         // save has to compare with the database.
         t->Exec("UPDATE g_stock_transferdetail SET TransferinCount=3 WHERE RecID=24708");
       },
       {L"调入数量不能超出调出数量"}, true, false},
      {"no longer awaiting goods",
       [](TransferScan* t, htmlayout::CCoolWindow*) { t->Exec("UPDATE g_stock_transfer SET Status=3 WHERE TransferID=24706"); },
       {L"调拨单不是待入库或部分入库状态，请重新引用其它调拨单"}, false, true},
      {"the server fails while writing",
       [](TransferScan* t, htmlayout::CCoolWindow* w) {
         in::Click(Find(w, L"#btn_get_ordercount"));
         // Fails the insert of the receipt's lines, so the checks below show that no header stayed
         // behind on its own.
         t->Exec("CREATE TRIGGER qv_test_transfer_fails BEFORE INSERT ON g_stock_stockindetail FOR EACH ROW SIGNAL "
                 "SQLSTATE '45000' SET MESSAGE_TEXT='入库明细写入失败'");
       },
       {L"入库明细写入失败"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DROP TRIGGER IF EXISTS qv_test_transfer_fails");
    RestoreTransferDemo(s_);
    UnblockTransferGoods(s_);
    for (const std::wstring& m : c.messages) boxes_.ExpectMessageBox(win::IDOK).Text(m);
    bool checked = false, emptied = false;
    std::wstring afterwards;
    OpenIn([&](htmlayout::CCoolWindow* w) {
      ChooseOrder(w, 24706);
      c.act(this, w);
      Save(w);
      // Also false when the row is gone, which is what the emptied case expects.
      checked = Checked(OrderRow(w, 24702));
      emptied = OrderRows(w).empty() && Text(w, L"#edt_orderno") == L"?";
      if (c.emptied) {
        // The order is still chosen: a scan looks for its line.
        boxes_.ExpectMessageBox(win::IDOK).Text(L"货品不在调拨单列表中不能添加，如需添加请重建一个新的调拨单");
        Scan(w, kWhiteL);
      }
    });
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(emptied, c.emptied);
    // The one document is the demo's own earlier stock-in for this order, so a count of 1 means
    // the refused save added none.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=24706"), "1");
    // Still the start values: nothing went into stock and nothing left transit.
    EXPECT_EQ(Stock(24702, 24702), "0|6");
  }
}

TEST_F(TransferScan, ALostConnectionWhenTheSaveReadsTheStatusIsToldAndWritesNothing) {
  struct Case {
    const char* name;
    bool in;
    int order;
  } cases[] = {{"stock-out", false, 24701}, {"receipt", true, 24706}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestoreTransferDemo(s_);
    UnblockTransferGoods(s_);
    // Document counts are taken before the save and compared afterwards, because the receipt's
    // order already has a stock-in and a fixed 0 would not fit both cases.
    const std::string status = Status(c.order), outs = One("SELECT COUNT(*) FROM g_stock_stockout WHERE BillID=" +
                                                               std::to_string(c.order));
    const std::string ins = One("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=" + std::to_string(c.order));
    bool dropped = false, kept = false;
    {
      DroppedStatementSession session(&s_);
      auto act = [&](htmlayout::CCoolWindow* w) {
        ChooseOrder(w, c.order);
        in::Click(Find(w, L"#btn_get_ordercount"));
        qvview::Pump();
        // The two windows word their status query differently, down to upper and lower case, so
        // each needs its own text to match. Changing either query means changing the text here, or
        // the connection is never dropped.
        session.ArmText(c.in ? "SELECT status from g_stock_transfer" : "select Status from g_stock_transfer");
        boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
        Save(w);
        dropped = session.Dropped();
        kept = !OrderRows(w).empty() && Text(w, L"#edt_orderno") != L"?";
      };
      if (c.in)
        OpenIn(act);
      else
        OpenOut(act);
    }
    // Without this check a text that matches no statement would go unnoticed as the cause of a
    // failure.
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(kept);  // the order and its counts stay for another try
    EXPECT_EQ(Status(c.order), status);
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockout WHERE BillID=" + std::to_string(c.order)), outs);
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=" + std::to_string(c.order)), ins);
  }
}

TEST_F(TransferScan, ThePickerListsTheCallersStatusesAndHandsTheOrderBack) {
  // param holds the keys given to the picker and demo the orders it must then list, highest id
  // first.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> param;
    std::vector<int> demo;  // the demo orders listed, in list order
  };
  // Status1 adds a second status: with 8 the partly received 24706 appears, with 0 it is missing,
  // so 0 counts as no second status. Without any status the picker lists 24708, which none of the
  // other cases shows.
  const Case cases[] = {
      {"stock-out", {{"Status", 1}}, {24704, 24703, 24702, 24701}},
      {"stock-in", {{"Status", 2}, {"Status1", 8}}, {24707, 24706, 24705}},
      {"second status 0", {{"Status", 2}, {"Status1", 0}}, {24707, 24705}},
      {"no status", {}, {24708}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::value param = json::value::make_map();
    for (const auto& [k, v] : c.param) param.set_item(k, json::value(v));
    std::vector<int> demo;
    Run("TransferSelectWindow", &param, [&](htmlayout::CCoolWindow* w) {
      for (int id : Ids(Find(w, L"#transfer_list")))
        if (id >= 24701 && id <= 24709) demo.push_back(id);
    });
    EXPECT_EQ(demo, c.demo);
  }

  // A keyword with a quote, typed "%" kept as the wildcard, statuses kept.
  json::value param = json::value::make_map();
  param.set_item("Status", json::value(1));
  std::vector<int> found, lines;
  // param goes in with the wanted status and comes back filled with the chosen order. Run returns
  // the window's result, 1 after a choice.
  const int result = Run("TransferSelectWindow", &param, [&](htmlayout::CCoolWindow* w) {
    in::ChooseOption(Find(w, L"#sel_search_cause"), json::value(2));
    Type(w, L"#edit_keyword", L"O'Neil%");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    found = Ids(Find(w, L"#transfer_list"));
    // A single click shows the order's lines without closing the picker; the double click further
    // down makes the choice.
    in::Click(Row(Find(w, L"#transfer_list"), 24704));
    qvview::Pump();
    lines = Ids(Find(w, L"#transfer_detail"));
    DoubleClick(Row(Find(w, L"#transfer_list"), 24704));
  });
  EXPECT_EQ(found, (std::vector<int>{24704}));
  EXPECT_EQ(lines, (std::vector<int>{24706}));
  EXPECT_EQ(result, 1);
  // The picker adds the order's fields to the caller's own object. Callers need no further query
  // for the number, the warehouses or the cause.
  EXPECT_EQ(param.get_item("TransferID").get(0), 24704);
  EXPECT_EQ(param.get_item("TransferNO").to_string(), L"DB2026121024704");
  EXPECT_EQ(param.get_item("Status").get(0), 1);
  EXPECT_EQ(param.get_item("OutWarehouseID").get(0), 24701);
  EXPECT_EQ(param.get_item("InWarehouseID").get(0), 24702);
  EXPECT_EQ(param.get_item("OutWarehouseName").to_string(), L"调拨演示发货仓");
  EXPECT_EQ(param.get_item("InWarehouseName").to_string(), L"调拨演示收货仓");
  EXPECT_EQ(param.get_item("TheCause").to_string(), L"O'Neil补货");
  // Picks the recorded requests that contain this text, to look at the SQL as it was sent.
  const std::vector<DtiRequest> sent = Sent("st.TheCause like");
  ASSERT_FALSE(sent.empty());
  // The keyword must not appear in the statement's text, since it travels as a bound value. The
  // status, a number from the caller, is written into the text.
  EXPECT_EQ(sent.back().sql.find("O'Neil"), std::string::npos) << sent.back().sql;
  EXPECT_NE(sent.back().sql.find("AND st.Status =1"), std::string::npos) << sent.back().sql;

  // An empty keyword is refused and the list stays.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询关键字");
  // param is used again and now also carries the order chosen above; its status is still 1.
  Run("TransferSelectWindow", &param, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_search")); });
}

}  // namespace
}  // namespace qvtest
