// Transfer orders on the private MariaDB: one demo order taken out and received in two
// receipts, and two workstations saving the same step of one order at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/stock_utils/transfers.h"
#include "support/transfer_demo.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {
namespace {

using Rows = std::vector<std::string>;

// Runs the transfer services against demo orders and checks the order, its stock-out and stock-in
// documents, the stock of both warehouses and the log after each step. Taking out lowers the
// source's stock and raises the target's in-transit count; receiving turns in-transit goods into
// stock. The race tests send the same step from two sessions and expect exactly one to be saved.
// The demo rows are restored before and after each test, so the expected numbers don't depend on
// the order of the tests.
class TransfersOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    RestoreTransferDemo(s_);
  }
  void TearDown() override {
    // Restoring uses the session s_, so it comes before the base class takes its part down.
    RestoreTransferDemo(s_);
    AdminOnServer::TearDown();
  }
  std::string One(const std::string& sql) {
    const Rows c = Column(sql);
    return c.empty() ? "<none>" : c[0];
  }
  // Static, like Sku, so that the captureless lambdas of the race tests can build their input on
  // another thread. The number is a fixed prefix and the id: 24701 gives DB2026121024701.
  static TransferMove Move(int id, std::vector<TransferLine> lines) {
    TransferMove m;
    m.TransferID = id;
    m.OutWarehouseID = 24701;
    m.InWarehouseID = 24702;
    m.TransferNO = L"DB20261210" + std::to_wstring(id);
    m.lines = std::move(lines);
    return m;
  }
  // `remark` is the text the line already has and `added` is what this step appends to it; the
  // service puts its own label between them.
  static TransferLine Sku(int recId, int specId, int count, const std::wstring& remark = L"",
                          const std::wstring& added = L"") {
    TransferLine l;
    l.RecID = recId;
    l.SpecID = specId;
    l.GoodsID = 24701;
    l.Count = decimal(count);
    l.Remark = remark;
    l.Added = added;
    return l;
  }
  // Stock and in-transit count of a SKU in a warehouse.
  std::string Stock(int warehouse, int spec) {
    // Strips the zeros and then the point: "27.0000" becomes "27." and then "27", and "0.0000"
    // becomes "0". This relies on the columns having decimals, as a plain "30" would be cut to
    // "3".
    return One("SELECT CONCAT(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM Stock)), '|', TRIM(TRAILING '.' FROM "
               "TRIM(TRAILING '0' FROM TransferCount))) FROM g_stock_spec WHERE WarehouseID=" +
               std::to_string(warehouse) + " AND SpecID=" + std::to_string(spec));
  }
  std::string Status(int id) { return One("SELECT Status FROM g_stock_transfer WHERE TransferID=" + std::to_string(id)); }

  // Runs `step` on two sessions at once, both held at the order's row until each has
  // sent its locking read; the codes come back sorted.
  std::vector<int> TwoAtOnce(int transferId, const std::function<TransferSaveResult()>& step) {
    // Three sessions take part: the holder locks the row and polls, while s_ and `second` each run
    // the step on their own thread, so no connection is used by two threads at once.
    soci::session holder, second;
    soci::dti::OpenSession(holder, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    soci::dti::OpenSession(second, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    second.uppercase_column_names(true);
    holder << "START TRANSACTION";
    int status = 0;
    holder << "SELECT Status FROM g_stock_transfer WHERE TransferID=" + std::to_string(transferId) + " FOR UPDATE",
        soci::into(status);
    // Each thread writes just its own element, so the vector needs no lock, and it is read only
    // after both joins.
    std::vector<int> codes(2, -1);
    std::thread other([&] {
      SetThreadDbSession(&second);
      codes[1] = step().code;
      SetThreadDbSession(nullptr);
    });
    std::thread mine([&] {
      SetThreadDbSession(&s_);
      codes[0] = step().code;
      SetThreadDbSession(nullptr);
    });
    for (int i = 0; i < 2000; ++i) {
      int waiting = 0;
      // The poll's own text contains the pattern too, so its connection is left out. The pattern
      // follows the wording of the step's locking read; if that changed, no waiter would be
      // counted and the loop would run through all its tries.
      holder << "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE '%g_stock_transfer where "
                "TransferID=%FOR UPDATE%' AND ID <> CONNECTION_ID()",
          soci::into(waiting);
      if (waiting >= 2) break;
      std::this_thread::yield();
    }
    // Releases the row. The two reads then get the lock one after the other, and the later one
    // sees what the earlier one committed.
    holder << "COMMIT";
    other.join();
    mine.join();
    SetThreadDbSession(&s_);
    second.close();
    holder.close();
    // Either session may win, so the codes are sorted and the expected lists are written in
    // ascending order.
    std::sort(codes.begin(), codes.end());
    return codes;
  }
};

TEST_F(TransfersOnServer, AnOrderGoesOutAndComesInInTwoReceipts) {
  TransferSaveResult out =
      StockUtils::TakeTransferOut(Move(24701, {Sku(24701, 24701, 3, L"旧", L"破损"), Sku(24702, 24702, 2)}));
  ASSERT_EQ(out.code, kTransferSaved) << (out.messages.empty() ? "" : qv::WideToUtf8(out.messages[0]));
  EXPECT_EQ(Status(24701), "2");
  EXPECT_EQ(Column("SELECT CONCAT(OperationType, '|', Status, '|', TheCause, '|', Remark) FROM g_stock_stockout "
                   "WHERE BillID=24701"),
            (Rows{"2|1|库存调拨|调拨单号：DB2026121024701"}));
  // The stock-out line keeps just the added text behind its label, while the transfer line further
  // down has the old remark in front of it.
  EXPECT_EQ(Column("SELECT CONCAT(d.SpecID, '|', CAST(d.GoodsCount AS SIGNED), '|', d.Remark) FROM "
                   "g_stock_stockoutdetail d JOIN g_stock_stockout o ON o.StockoutID=d.StockoutID WHERE "
                   "o.BillID=24701 ORDER BY d.SpecID"),
            (Rows{"24701|3| 调出追加:破损", "24702|2|"}));
  EXPECT_EQ(Stock(24701, 24701), "27|0");
  EXPECT_EQ(Stock(24701, 24702), "8|0");
  // The in-transit count includes goods of other demo orders: 11 were under way and 3 more make
  // 14. For the second SKU 6 and 2 make 8.
  EXPECT_EQ(Stock(24702, 24701), "1|14");
  EXPECT_EQ(Stock(24702, 24702), "0|8");
  EXPECT_EQ(Column("SELECT CONCAT(CAST(TransferoutCount AS SIGNED), '|', Remark) FROM g_stock_transferdetail WHERE "
                   "TransferID=24701 ORDER BY RecID"),
            (Rows{"3|旧 调出追加:破损", "2|"}));

  // Takes in all 3 of the first SKU but 1 of 2 of the second, which leaves the order partly
  // received, status 8. The remark passed is the one the stock-out left on the line.
  TransferSaveResult first = StockUtils::ReceiveTransfer(
      Move(24701, {Sku(24701, 24701, 3, L"旧 调出追加:破损", L"到货破损"), Sku(24702, 24702, 1)}));
  ASSERT_EQ(first.code, kTransferSaved);
  EXPECT_EQ(Status(24701), "8");
  // Names just the line with goods outstanding; 1 and 1 make the 2 sent, so the order is complete
  // with status 3.
  TransferSaveResult second = StockUtils::ReceiveTransfer(Move(24701, {Sku(24702, 24702, 1)}));
  ASSERT_EQ(second.code, kTransferSaved);
  EXPECT_EQ(Status(24701), "3");
  // Both receipts were checked at once: the goods are in the target's stock.
  EXPECT_EQ(Column("SELECT CONCAT(OperationType, '|', Status, '|', TargetID, '|', TheCause) FROM g_stock_stockin "
                   "WHERE TargetID=24701 ORDER BY StockinID"),
            (Rows{"2|1|24701|库存调拨", "2|1|24701|库存调拨"}));
  EXPECT_EQ(Column("SELECT CONCAT(d.SpecID, '|', CAST(d.GoodsCount AS SIGNED), '|', CAST(d.Price AS SIGNED), '|', "
                   "d.Remark) FROM g_stock_stockindetail d JOIN g_stock_stockin i ON i.StockinID=d.StockinID WHERE "
                   "i.TargetID=24701 ORDER BY d.StockinID, d.SpecID"),
            (Rows{"24701|3|20|旧 调出追加:破损 调入追加:到货破损", "24702|1|15|", "24702|1|15|"}));
  // The target had 1 in stock and 14 in transit; receiving 3 gives 4 and 11. The second SKU goes
  // from 0 and 8 to 2 and 6 over both receipts.
  EXPECT_EQ(Stock(24702, 24701), "4|11");
  EXPECT_EQ(Stock(24702, 24702), "2|6");
  EXPECT_EQ(Column("SELECT CONCAT(CAST(TransferoutCount AS SIGNED), '|', CAST(TransferinCount AS SIGNED)) FROM "
                   "g_stock_transferdetail WHERE TransferID=24701 ORDER BY RecID"),
            (Rows{"3|3", "2|2"}));
  EXPECT_EQ(Column("SELECT CONCAT(Content, '|', OperatorID, '|', CreateTime IS NOT NULL) FROM g_stock_transferlog "
                   "WHERE TransferID=24701 ORDER BY RecID"),
            (Rows{"调拨开单|1|1", "调拨出库|1|1", "调拨入库|1|1", "调拨入库|1|1"}));
  EXPECT_FALSE(InTransaction());
}

TEST_F(TransfersOnServer, TwoWorkstationsTakingOneOrderOutMakeOneStockOut) {
  const std::vector<int> codes = TwoAtOnce(
      24701, [] { return StockUtils::TakeTransferOut(Move(24701, {Sku(24701, 24701, 1), Sku(24702, 24702, 1)})); });
  EXPECT_EQ(codes, (std::vector<int>{kTransferSaved, kTransferWrongStatus}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockout WHERE BillID=24701"), "1");
  // One stock-out adds 1 to the 11 in transit and takes 1 from the 30 in the source. If both had
  // passed, the figures would be 13 and 28.
  EXPECT_EQ(Stock(24702, 24701), "1|12");
  EXPECT_EQ(Stock(24701, 24701), "29|0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_transferlog WHERE TransferID=24701 AND Content='调拨出库'"), "1");
}

TEST_F(TransfersOnServer, TwoReceiptsOfOneOrderNeverTakeInMoreThanWasSent) {
  // 5 were taken out: the first receipt of 3 passes, the other is refused whole.
  const std::vector<int> codes =
      TwoAtOnce(24705, [] { return StockUtils::ReceiveTransfer(Move(24705, {Sku(24707, 24701, 3)})); });
  EXPECT_EQ(codes, (std::vector<int>{kTransferSaved, kTransferOverReceived}));
  EXPECT_EQ(One("SELECT CAST(TransferinCount AS SIGNED) FROM g_stock_transferdetail WHERE RecID=24707"), "3");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=24705"), "1");
  // Only the first receipt counts: stock goes from 1 to 4 and in transit from 11 to 8.
  EXPECT_EQ(Stock(24702, 24701), "4|8");
  EXPECT_EQ(Status(24705), "8");
}

}  // namespace
}  // namespace qvtest
