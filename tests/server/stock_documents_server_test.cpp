// Stock documents, their checks and cancels, and outsourced stock orders on the
// private MariaDB with the demo data and the check and outer-warehouse stand-ins,
// logged in as admin. Rows changed here are put back, as the area shares one database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/sql/transaction_guard.h"
#include "services/stock_utils/outer_stock_orders.h"
#include "services/stock_utils/stock_documents.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"

namespace {

using Texts = std::vector<std::string>;

class StockDocumentsOnServer : public qvtest::AdminOnServer {
 protected:
  // Gives the result as literal JSON text, so an expectation covers code, message and the order of
  // the keys in one comparison.
  static std::string Show(const json::value& v) { return v.to_utf8(json::CVT_JSON_LITERAL); }
  void Exec(const std::string& sql, const db::SqlValues& values = {}) { ExecuteWithValues(s_, sql, values); }
  std::string One(const std::string& sql, const db::SqlValues& values = {}) {
    const Texts t = Column(sql, values);
    return t.empty() ? "<none>" : t.front();
  }
  // Removes documents this test created.
  void DropStockin(int id) {
    // The log table calls the document StockID while header and lines call it StockinID; the
    // header goes last, after the rows that refer to it.
    Exec("DELETE FROM g_stock_stockindetail WHERE StockinID=?", {id});
    Exec("DELETE FROM g_stockin_log WHERE StockID=?", {id});
    Exec("DELETE FROM g_stock_stockin WHERE StockinID=?", {id});
  }
  void DropStockout(int id) {
    Exec("DELETE FROM g_stock_stockoutdetail WHERE StockoutID=?", {id});
    Exec("DELETE FROM g_stockout_log WHERE StockID=?", {id});
    Exec("DELETE FROM g_stock_stockout WHERE StockoutID=?", {id});
  }
  // Creates a header without lines in warehouse 1 and returns its id. The cause is set because the
  // creation log takes its text from it.
  int NewStockin(int type) {
    StockinHeader h;
    h.WarehouseID = 1;
    h.OperationType = type;
    h.TheCause = L"测试入库";
    return StockUtils::CreateStockin(h, decimal(0));
  }
  int NewStockout(int type) {
    StockoutHeader h;
    h.WarehouseID = 1;
    h.OperationType = type;
    h.TheCause = L"测试出库";
    return StockUtils::CreateStockout(h);
  }
  // Count and price come as text so that the decimals are built exactly, without a detour through
  // floating point. Position 0 leaves the choice to the service; another value, such as 6, is kept
  // as given.
  static void InLine(int stockinId, int specId, const char* count, const char* price, int position = 0) {
    StockinLine l;
    l.StockinID = stockinId;
    l.SpecID = specId;
    l.GoodsCount = decimal(count);
    l.PositionsID = position;
    StockUtils::AddStockinDetail(l, decimal(price));
  }
  // No position is passed, so the service has to choose one from the stocked positions. The price
  // is a fixed 1, as no test looks at it.
  static void OutLine(int stockoutId, int specId, const char* count) {
    StockoutLine l;
    l.StockoutID = stockoutId;
    l.SpecID = specId;
    l.GoodsCount = decimal(count);
    StockUtils::AddStockoutDetail(l, decimal(1));
  }
};

TEST_F(StockDocumentsOnServer, LinesMergeAndChooseTheirPositions) {
  const int in = NewStockin(0);
  ASSERT_GT(in, 0);
  // MariaDB answers REGEXP with 1 or 0, so the "1" means the number is RK followed by exactly
  // twelve digits.
  EXPECT_EQ(One("SELECT StockinNO REGEXP '^RK[0-9]{12}$' FROM g_stock_stockin WHERE StockinID=?", {in}), "1");
  EXPECT_EQ(Column("SELECT CONCAT(Content, '/', OperatorID) FROM g_stockin_log WHERE StockID=?", {in}),
            Texts{"测试入库/1"});
  // Two lines of one SKU become one with the counts added and the price averaged by count: (2 x 10
  // + 3 x 20) / 5 = 80 / 5 = 16.
  InLine(in, 21, "2", "10");
  InLine(in, 21, "3", "20");
  InLine(in, 70, "1", "5");  // no stock row in warehouse 1
  // An explicit position is stored unchanged, in contrast to SKU 70 above, which ends on -1
  // because none can be found for it.
  InLine(in, 22, "1", "5", 6);
  // SKU 21's default position in warehouse 1 is 2.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', GoodsCount, '@', Price, ':', PositionsID) FROM g_stock_stockindetail "
                   "WHERE StockinID=? ORDER BY SpecID",
                   {in}),
            (Texts{"21:5.0000@16.0000:2", "22:1.0000@5.0000:6", "70:1.0000@5.0000:-1"}));

  // SKU 40 on positions of priority 3 and 1, both stocked; SKU 50 on none.
  Exec("INSERT INTO g_stock_positions (PositionsID, SpecID, WarehouseID, Priority, Stock) VALUES "
       "(5, 40, 1, 3, 2), (4, 40, 1, 1, 2), (3, 41, 1, 1, 0)");
  // SKU 40 goes to position 4, so the lower priority number wins over position 5. Its lines of 1
  // and 2 merge into 3 and stay there, although that position holds 2. SKU 41 has a position with
  // stock 0, which does not count as stocked, hence -1.
  const int out = NewStockout(0);
  OutLine(out, 40, "1");
  OutLine(out, 40, "2");
  OutLine(out, 41, "1");
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', GoodsCount, ':', PositionsID) FROM g_stock_stockoutdetail "
                   "WHERE StockoutID=? ORDER BY SpecID",
                   {out}),
            (Texts{"40:3.0000:4", "41:1.0000:-1"}));
  Exec("DELETE FROM g_stock_positions WHERE SpecID IN (40, 41)");
  DropStockin(in);
  DropStockout(out);
}

TEST_F(StockDocumentsOnServer, AutoCheckBooksTheStockByTypeAndSetting) {
  const std::string stock = "SELECT CONCAT(SpecID, ':', Stock) FROM g_stock_spec WHERE WarehouseID=1 AND SpecID IN "
                            "(21, 22) ORDER BY SpecID";
  // The stock is noted before anything is booked, as the test compares differences and does not
  // depend on the amounts in the demo data.
  const Texts before = Column(stock);
  const std::string status = "SELECT Status FROM g_stock_stockin WHERE StockinID=?";

  // A two-line purchase stock-in is always checked and raises the stock.
  const int purchase = NewStockin(1);
  InLine(purchase, 21, "2", "10");
  InLine(purchase, 22, "3", "10");
  EXPECT_EQ(Show(StockUtils::AutoCheckStockin(purchase)), R"({"code":0,"msg":"success"})");
  EXPECT_EQ(One(status, {purchase}), "1");
  const Texts after = Column(stock);
  // Both SKUs must be present before the rows are indexed below.
  ASSERT_EQ(after.size(), 2u);
  // substr(3) skips the two-digit SKU and the colon: "21:7.0000" would leave "7.0000".
  EXPECT_EQ(decimal(after[0].substr(3)) - decimal(before[0].substr(3)), decimal(2));
  EXPECT_EQ(decimal(after[1].substr(3)) - decimal(before[1].substr(3)), decimal(3));

  // Other stock-ins follow their setting; repairs are never checked here.
  // The demo data holds the setting (off).
  Exec("UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='stock_bStockinOtherAutoCheck'");
  // Neither of these two documents gets a line, so checking one later moves no stock and the
  // figures in "after" stay valid to the end of the test.
  const int other = NewStockin(0);
  const int repair = NewStockin(7);
  // The success result does not say that the document was checked: both calls report it, yet both
  // documents are still at status 0 below.
  EXPECT_EQ(Show(StockUtils::AutoCheckStockin(other)), R"({"code":0,"msg":"success"})");
  EXPECT_EQ(Show(StockUtils::AutoCheckStockin(repair)), R"({"code":0,"msg":"success"})");
  EXPECT_EQ(One(status, {other}), "0");
  EXPECT_EQ(One(status, {repair}), "0");
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='stock_bStockinOtherAutoCheck'");
  // The same document is tried again after the setting was switched on. It passes now, so the
  // setting has to be read afresh on each call and not kept from the first one.
  EXPECT_EQ(Show(StockUtils::AutoCheckStockin(other)), R"({"code":0,"msg":"success"})");
  EXPECT_EQ(One(status, {other}), "1");
  // The setting is shared by the other tests and goes back to off before the next step.
  Exec("UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='stock_bStockinOtherAutoCheck'");

  // A sale that would take SKU 21 below 0 is refused and rolled back.
  const int sale = NewStockout(1);
  OutLine(sale, 21, "100000");
  const json::value refused = StockUtils::AutoCheckStockout(sale);
  // The default 0 would stand for success, so a result without a code fails here as well.
  EXPECT_EQ(refused.get_item("code").get(0), -1);
  EXPECT_EQ(refused.get_item("msg").to_string(), L"库存不足，不能出库，单品ID：21");
  // The roll-back is shown twice: the document is still unchecked, and both stock rows equal the
  // state after the purchase.
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockout WHERE StockoutID=?", {sale}), "0");
  EXPECT_EQ(Column(stock), after);

  // The undo subtracts exactly what the purchase booked, 2 and 3, and would have to change
  // together with the counts of its lines.
  Exec("UPDATE g_stock_spec SET Stock=Stock-2 WHERE WarehouseID=1 AND SpecID=21");
  Exec("UPDATE g_stock_spec SET Stock=Stock-3 WHERE WarehouseID=1 AND SpecID=22");
  Exec("UPDATE g_stock_positions SET Stock=Stock-2 WHERE WarehouseID=1 AND SpecID=21");
  // Stock=3 limits the delete to a position row holding just the amount booked here.
  Exec("DELETE FROM g_stock_positions WHERE WarehouseID=1 AND SpecID=22 AND Stock=3");
  for (int id : {purchase, other, repair}) DropStockin(id);
  DropStockout(sale);
}

TEST_F(StockDocumentsOnServer, CancelsFreeTheirSnCodesOrRefuse) {
  // The three refusals come first, as they change nothing: a document no longer waiting for its
  // check and one whose SN codes have changed both give -3 and differ by text, an unknown id gives
  // -2.
  EXPECT_EQ(Show(StockUtils::CancelStockin(5202, L"x")), R"({"code":-3,"msg":"入库单不是待审核状态, 不能取消"})");
  EXPECT_EQ(Show(StockUtils::CancelStockin(5204, L"x")),
            R"({"code":-3,"msg":"SN码如库单所录入的SN码数量发生变更，不能取消"})");
  EXPECT_EQ(Show(StockUtils::CancelStockin(999999, L"x")), R"({"code":-2,"msg":"入库单不存在"})");

  // On success the status becomes -1 and the reason given by the caller is stored as the remark.
  EXPECT_EQ(Show(StockUtils::CancelStockin(5203, L"录错了")), R"({"code":0,"msg":"success"})");
  EXPECT_EQ(One("SELECT CONCAT(Status, ':', Remark) FROM g_stock_stockin WHERE StockinID=5203"), "-1:录错了");
  // Cancelling a stock-in removes its SN rows altogether, while the stock-out further down keeps
  // its codes and only releases them.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_sncode WHERE StockinBatchNO='RK202612160003'"), "0");
  // The older log line of operator 3 stays next to the new one of operator 1. Sorting by text
  // makes the order independent of the times.
  EXPECT_EQ(Column("SELECT CONCAT(Content, '/', OperatorID) FROM g_stockin_log WHERE StockID=5203 ORDER BY Content"),
            (Texts{"SN入库/3", "取消入库单/1"}));

  // The cancelled SN stock-out frees its codes and logs each with its number.
  EXPECT_EQ(Show(StockUtils::CancelStockout(5203, L"")), R"({"code":0,"msg":"success"})");
  EXPECT_EQ(Column("SELECT CONCAT(SNcode, ':', SNStatus, ':', StockoutID) FROM g_goods_sncode WHERE SNcode LIKE "
                   "'SNCK5203-%' ORDER BY SNcode"),
            (Texts{"SNCK5203-01:0:0", "SNCK5203-02:0:0"}));
  EXPECT_EQ(Column("SELECT CONCAT(SNcode, ':', LogDetail) FROM g_goods_snlog WHERE SNcode LIKE 'SNCK5203-%' ORDER "
                   "BY SNcode"),
            (Texts{"SNCK5203-01:取消SN出库单CK202612160003", "SNCK5203-02:取消SN出库单CK202612160003"}));
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockout WHERE StockoutID=5203"), "-1");
  // A second cancel is refused because the first one moved the document to -1, so the codes cannot
  // be released twice.
  EXPECT_EQ(Show(StockUtils::CancelStockout(5203, L"")), R"({"code":-3,"msg":"出库单不是待审核状态, 不能取消"})");

  // A caller's roll-back takes the header and its log line with it.
  const std::string count = "SELECT COUNT(*) FROM g_stock_stockin WHERE TheCause='回滚入库'";
  {
    // No commit follows, so the guard rolls back when the block ends. CreateStockin has to work
    // inside this transaction: had it committed by itself, the header would survive.
    CTransactionGuard guard(&s_);
    StockinHeader h;
    h.WarehouseID = 1;
    h.TheCause = L"回滚入库";
    EXPECT_GT(StockUtils::CreateStockin(h, decimal(0)), 0);
    // The count is read on the same session, which sees its own uncommitted row.
    EXPECT_EQ(One(count), "1");
  }
  EXPECT_EQ(One(count), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stockin_log WHERE Content='回滚入库'"), "0");

  // From here the demo state is rebuilt by hand. The status goes back to 0 for both documents,
  // otherwise a later cancel would be refused.
  Exec("UPDATE g_stock_stockin SET Status=0, Remark='' WHERE StockinID=5203");
  Exec("DELETE FROM g_stockin_log WHERE StockID=5203 AND Content='取消入库单'");
  // The cancel deleted these two rows, so they are inserted anew with the batch number that ties
  // them to the stock-in.
  Exec("INSERT INTO g_goods_sncode (SpecID, SNcode, SNStatus, StockinBatchNO, StockinNO) VALUES "
       "(68, 'SNRK5203-01', 0, 'RK202612160003', 'RK202612160003'), "
       "(68, 'SNRK5203-02', 0, 'RK202612160003', 'RK202612160003')");
  Exec("UPDATE g_stock_stockout SET Status=0, Remark='' WHERE StockoutID=5203");
  Exec("DELETE FROM g_stockout_log WHERE StockID=5203 AND Content='取消出库单'");
  Exec("DELETE FROM g_goods_snlog WHERE SNcode LIKE 'SNCK5203-%'");
  // The released codes are bound to the stock-out again: status 1, its id and the fixed demo time.
  Exec("UPDATE g_goods_sncode SET SNStatus=1, StockoutID=5203, StockoutTime='2026-12-16 11:20:00' WHERE SNcode "
       "LIKE 'SNCK5203-%'");
}

TEST_F(StockDocumentsOnServer, OutsourcedOrderIsCheckedSubmittedAndTakenBack) {
  const std::string state = "SELECT CONCAT(OuterStatus, ':', OuterOrderNO, ':', CheckMsg) FROM g_outerstock_order "
                            "WHERE OrderID=?";
  const std::string log = "SELECT LogDetail FROM g_outerstock_orderlog WHERE OrderID=? ORDER BY LogDetail";

  // One call takes the order through the check and the submission, as the three log lines below
  // show.
  EXPECT_EQ(Show(StockUtils::CheckOuterStockOrders(1, nullptr, {5201})), R"({"success":true,"msg":""})");
  const std::string submitted = One(state, {5201});
  EXPECT_TRUE(submitted.rfind("2:WW", 0) == 0) << submitted;
  // The text is "2:", the number and a closing colon before the empty message. Cutting three
  // characters off the length leaves the number: "2:WW202612150005:" has 17 characters, of which
  // 14 remain.
  const std::string number = submitted.substr(2, submitted.size() - 3);
  // The log is sorted by its text, so the order of these lines says nothing about the order of the
  // steps.
  EXPECT_EQ(Column(log, {5201}), (Texts{"委外出入库单审核", "委外出入库单递交", "生成委外单号：" + number}));
  EXPECT_EQ(One("SELECT CHKOperatorID FROM g_outerstock_order WHERE OrderID=5201"), "1");
  // Reading the newest command shows that the order id reached the outer warehouse; older commands
  // in that log do not disturb the comparison.
  EXPECT_EQ(One("SELECT CONCAT(Module, ':', Method, ':', Args) FROM dev_ext_cmd_log ORDER BY RecID DESC LIMIT 1"),
            "outer:deliver_other_outorder:[5201]");

  // The outer warehouse cancels: back to 0 without the number.
  EXPECT_EQ(Show(StockUtils::RejectOuterStockOrderCheck(nullptr, 5201, 1, 0)), R"({"success":true,"msg":""})");
  // Status 0 with number and message both empty gives two colons in a row.
  EXPECT_EQ(One(state, {5201}), "0::");

  // A partly executed order is refused without force; with force the warehouse
  // refuses the cancel and the user declines.
  EXPECT_EQ(Show(StockUtils::RejectOuterStockOrderCheck(nullptr, 5208, 1, 0)),
            R"({"success":false,"msg":"单据已经部分执行，不允许驳回审核"})");
  {
    qvtest::ScriptedResponder boxes;
    // Answering No makes the refusal final, and the result then carries the warehouse's own
    // message.
    boxes.ExpectMessageBox(win::IDNO);
    EXPECT_EQ(Show(StockUtils::RejectOuterStockOrderCheck(nullptr, 5208, 1, 1)),
              R"({"success":false,"msg":"仓库已开始执行该单据，不能取消"})");
    // No step may be left over: this proves that the question was really asked.
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
  // The order keeps status 2 and its number, as it is still running at the warehouse; the refusal
  // is noted as its check message.
  EXPECT_EQ(One(state, {5208}), "2:WW202612150005:仓库已开始执行该单据，不能取消");

  // A set refusal: the order stays refused and the result says so.
  Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Msg) VALUES "
       "('outer', 'deliver_other_outorder', '5203', 0, '仓库停止接单')");
  {
    qvtest::ScriptedResponder boxes;
    // The box shows the single order's reason, whereas the returned message merely counts the
    // failures, here 1.
    boxes.ExpectMessageBox(win::IDOK).Text(L"仓库停止接单");
    EXPECT_EQ(Show(StockUtils::SubmitOuterStockOrders(nullptr, {5203}, 1)),
              R"({"success":false,"msg":"所选单据存在1个单据递交失败"})");
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
  EXPECT_EQ(One("SELECT CONCAT(OuterStatus, ':', CheckMsg) FROM g_outerstock_order WHERE OrderID=5203"),
            "3:仓库停止接单");

  Exec("DELETE FROM dev_ext_cmd_answer");
  Exec("DELETE FROM g_outerstock_orderlog WHERE OrderID IN (5201, 5203, 5208)");
  Exec("UPDATE g_outerstock_order SET OuterStatus=0, OuterOrderNO='', CHKOperatorID=0, CHKTime=NULL, OperatorID=0, "
       "OuterSendTime=NULL WHERE OrderID=5201");
  // This order began at status 1, checked but not submitted, unlike 5201, which goes back to 0.
  // Order 5208 below never left status 2 and gets just its message and operator reset.
  Exec("UPDATE g_outerstock_order SET OuterStatus=1, OuterOrderNO='', CheckMsg='', OperatorID=0 WHERE OrderID=5203");
  Exec("UPDATE g_outerstock_order SET CheckMsg='', OperatorID=0 WHERE OrderID=5208");
}

TEST_F(StockDocumentsOnServer, StoppedGsmStockoutReleasesItsCodes) {
  // A stock-out in an unsuitable status is refused. Document 5205 qualifies with status 6, the
  // value restored at the end.
  EXPECT_EQ(Show(StockUtils::StopStockout(5201)), R"({"success":false,"msg":"出库单状态不对"})");
  EXPECT_EQ(Show(StockUtils::StopStockout(5205)), R"({"success":true,"msg":""})");
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockout WHERE StockoutID=5205"), "7");
  // Both codes move from 0 to 1 and the movement rows of this bill are deleted.
  EXPECT_EQ(Column("SELECT CurStatus FROM g_cfg_sncode WHERE SnCode LIKE 'GSM5205-%'"), (Texts{"1", "1"}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_sncode_io WHERE BillID=5205"), "0");
  // The neighbouring bill keeps its movement row, so the delete is limited to the stopped
  // document.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_sncode_io WHERE BillID=5204"), "1");

  // Restores all three things that stopping changed: the status, the state of the codes and their
  // two movement rows.
  Exec("UPDATE g_stock_stockout SET Status=6 WHERE StockoutID=5205");
  Exec("UPDATE g_cfg_sncode SET CurStatus=0 WHERE SnCode LIKE 'GSM5205-%'");
  Exec("INSERT INTO g_cfg_sncode_io (BillID, BillNO, SnCode, Type, CreateTime) VALUES "
       "(5205, 'CK202612160005', 'GSM5205-01', 4, '2026-12-16 11:40:00'), "
       "(5205, 'CK202612160005', 'GSM5205-02', 4, '2026-12-16 11:40:00')");
}

}  // namespace
