// The archived stock-out statements and the SKU's stock over all warehouses, on the
// private MariaDB with a few archived documents made for the case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {
namespace {

// Runs statements from the SQL catalog by key over the session s_, with no window involved. SetUp
// puts in four stock-outs with lines, logs and notes under fixed ids; Listed and Counted then run
// a list statement and the count statement that goes with it. The rows are built so that a missing
// type filter or a doubled document shows as a wrong id or count.
class ArchivedStockoutsOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    LoadSqlCatalog();
    AdminOnServer::SetUp();
    // Needs the session, so it follows the base SetUp. Rows left by a run that broke off would
    // otherwise clash with the fixed ids or be listed twice.
    TearDownRows();
    // 48901: an other stock-out (cause 报损) of two SKUs of QV48001; 48902: the sales
    // stock-out of order 48901; 48903: a transfer out whose cause text also says 报损;
    // 48904: an other stock-out with BillID 48901, which is no sales stock-out.
    Exec("INSERT INTO g_stock_his_stockout (StockoutID, StockoutNO, WarehouseID, OperatorID, OperationType, Status, "
         "BillID, TheCause, Remark, CreateTime) VALUES "
         "(48901, 'CK48901', 48001, 1, 0, 2, 0, '报损', '加急 退回', '2026-10-03 10:00:00'),"
         "(48902, 'CK48902', 48001, 3, 1, 2, 48901, '', '100%到', '2026-10-04 10:00:00'),"
         "(48903, 'CK48903', 48002, 1, 2, 2, 0, '报损调出', '', '2026-10-05 10:00:00'),"
         "(48904, 'CK48904', 48001, 1, 0, 2, 48901, '盘亏', '', '2026-10-06 10:00:00')");
    // 48904 has no line at all, so it can turn up in searches on the document but not in those by
    // goods or barcode. 48901 has two lines: PositionsID 0 reads as an empty position name and -1
    // as 暂存.
    Exec("INSERT INTO g_stock_his_stockoutdetail (RecID, StockoutID, SpecID, PositionsID, GoodsCount, Remark) VALUES "
         "(48901, 48901, 48001, 0, 2, ''), (48902, 48901, 48002, -1, 1, '破损'),"
         "(48903, 48902, 48003, 0, 3, ''), (48904, 48903, 48001, 0, 1, '')");
    Exec("INSERT INTO g_stockout_his_log (RecID, OperatorID, StockID, Content, CreateTime) VALUES "
         "(48901, 1, 48901, '创建出库单', '2026-10-03 10:00:00'), (48902, 1, 48901, '出库', '2026-10-03 11:00:00'),"
         "(48903, 1, 48902, '出库', '2026-10-04 10:00:00')");
    // Both notes have TargetID 48901 and differ in NoteType, 7 for the stock-out and 1 for the
    // order of the same number, so a statement that looks at the target alone returns one note too
    // many.
    Exec("INSERT INTO g_note_list (RecID, NoteID, TargetID, NoteType, NoteInfo, RegOperator, CreateTime) VALUES "
         "(48901, 48901, 48901, 7, '已拍照', 1, '2026-10-03 12:00:00'),"
         "(48902, 48902, 48901, 1, '订单便签', 1, '2026-10-03 12:00:00')");
  }
  void TearDown() override {
    TearDownRows();
    AdminOnServer::TearDown();
  }
  // Deletes by fixed id ranges, so a row added to SetUp outside them would stay in the database.
  void TearDownRows() {
    Exec("DELETE FROM g_stock_his_stockout WHERE StockoutID BETWEEN 48901 AND 48904");
    Exec("DELETE FROM g_stock_his_stockoutdetail WHERE RecID BETWEEN 48901 AND 48904");
    Exec("DELETE FROM g_stockout_his_log WHERE RecID BETWEEN 48901 AND 48903");
    Exec("DELETE FROM g_note_list WHERE RecID BETWEEN 48901 AND 48902");
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }

  // The case's documents a list statement returns, in its order.
  std::vector<int> Listed(const char* key, const db::SqlValues& values) {
    std::vector<int> ids;
    ForEachRow(key, s_, [&](const soci::row& r) {
      // The first column of a list statement has to be the document id. Ids outside the case's
      // range are passed over, but a repeated id is kept, so a join that doubles a document fails
      // the comparison.
      const int id = std::stoi(db::CellText(r, 0));
      if (id >= 48901 && id <= 48904) ids.push_back(id);
      return true;
    }, values);
    return ids;
  }
  // -1 stands for a key without a count statement as well as for a query without a row. Each
  // search expects at least one document, so -1 fails its check.
  int Counted(const char* key, const db::SqlValues& values) {
    const char* count = GetCatalogCountSql(key);
    if (!count) return -1;
    const std::vector<std::string> n = Column(count, values);
    return n.empty() ? -1 : std::stoi(n[0]);
  }
};

// Each search finds its documents, newest first, a document with two matching lines
// once, and its count statement counts the same documents.
TEST_F(ArchivedStockoutsOnServer, EachListFindsItsDocumentsOnce) {
  // A text search brings its own wildcards: '%加急%退回%' matches the remark '加急 退回', the middle %
  // covering the space. The search for 报损 expects 48901 alone, since 48903 has that word in its
  // cause but is of type 2.
  struct Case {
    const char* key;
    db::SqlValues values;
    std::vector<int> ids;
  } cases[] = {
      {"stock_history_io__stockoutlist_all", {}, {48904, 48903, 48902, 48901}},
      {"stock_history_io__stockoutlist_by_stockoutno", {db::SqlValue(std::string("CK48902"))}, {48902}},
      {"stock_history_io__stockoutlist_by_stockoutid", {db::SqlValue(48903)}, {48903}},
      {"stock_history_io__stockoutlist_by_goodsno", {db::SqlValue(std::string("QV48001"))}, {48903, 48901}},
      {"stock_history_io__stockoutlist_by_goodsname", {db::SqlValue(std::string("%分仓演示%衬衫%"))}, {48903, 48901}},
      {"stock_history_io__stockoutlist_by_specbarcode", {db::SqlValue(std::string("QV48001-02"))}, {48901}},
      {"stock_history_io__stockoutlist_by_barcode", {db::SqlValue(std::string("6948000000003"))}, {48902}},
      {"stock_history_io__stockoutlist_by_remark", {db::SqlValue(std::string("%100%%"))}, {48902}},
      {"stock_history_io__stockoutlist_by_remark", {db::SqlValue(std::string("%加急%退回%"))}, {48901}},
      {"stock_history_io__stockoutlist_by_warehouse", {db::SqlValue(std::string("分仓演示二仓"))}, {48903}},
      {"stock_history_io__stockoutlist_by_operator", {db::SqlValue(std::string("liqiang"))}, {48902}},
      {"stock_history_io__stockoutlist_by_tradeid", {db::SqlValue(48901)}, {48902}},
      {"stock_history_io__stockoutlist_by_operationtype", {db::SqlValue(0)}, {48904, 48901}},
      {"stock_history_io__stockoutlist_by_cause", {db::SqlValue(std::string("%报损%"))}, {48901}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Listed(c.key, c.values), c.ids);
    // Only the case's documents are certain; other archived rows may match too.
    EXPECT_GE(Counted(c.key, c.values), static_cast<int>(c.ids.size()));
  }
  // Exact this time: QV48001 is in 48901 with two lines and in 48903 with one, so counting lines
  // would give 3 where counting documents gives 2.
  EXPECT_EQ(Counted("stock_history_io__stockoutlist_by_goodsno", {db::SqlValue(std::string("QV48001"))}), 2);
  EXPECT_EQ(Column(GetCatalogSql("stock_history_io__stockoutlist_by_stockoutid"), {db::SqlValue(48902)}),
            std::vector<std::string>{"48902"});
}

// One document's lines, log and notes, by its id; another id shows none of them.
TEST_F(ArchivedStockoutsOnServer, ADocumentsLinesLogAndNotes) {
  // Collects one column, counted from 0, of the rows found for an id. push_back returns nothing,
  // so the comma operator supplies the true that the row callback returns.
  const auto cells = [&](const char* key, int id, std::size_t column) {
    std::vector<std::string> out;
    ForEachRow(key, s_, [&](const soci::row& r) { return out.push_back(db::CellText(r, column)), true; },
               {db::SqlValue(id)});
    return out;
  };
  EXPECT_EQ(cells("stock_history_io__get_stockout_detail", 48901, 2),
            (std::vector<std::string>{"QV48001-01", "QV48001-02"}));
  EXPECT_EQ(cells("stock_history_io__get_stockout_detail", 48901, 7), (std::vector<std::string>{"", "暂存"}));
  EXPECT_EQ(cells("stock_history_io__get_stockout_log", 48901, 3), (std::vector<std::string>{"创建出库单", "出库"}));
  EXPECT_EQ(cells("stock_history_io__get_stockout_log", 48901, 2), (std::vector<std::string>{"admin", "admin"}));
  EXPECT_EQ(cells("stock_history_io__get_stockout_note", 48901, 3), std::vector<std::string>{"已拍照"});
  for (const char* key : {"stock_history_io__get_stockout_detail", "stock_history_io__get_stockout_log",
                          "stock_history_io__get_stockout_note"})
    EXPECT_TRUE(cells(key, 0, 0).empty()) << key;
}

// A SKU's stock row in each warehouse that holds one.
TEST_F(ArchivedStockoutsOnServer, TheSkusStockInEveryWarehouse) {
  std::vector<std::string> rows;
  ForEachRow("stock_warehouse__specstock_detail", s_, [&](const soci::row& r) {
    return rows.push_back(db::CellText(r, 1) + ":" + db::CellText(r, 2)), true;
  }, {db::SqlValue(48001)});
  // The expectation is read from the tables instead of being written out. Warehouse order and the
  // whole-number form of the stock must match the catalog statement, because the rows are compared
  // as text and in order.
  const std::vector<std::string> expected = Column(
      "SELECT CONCAT(w.WarehouseName, ':', CAST(ss.Stock AS SIGNED)) FROM g_stock_spec ss JOIN g_cfg_warehouselist w ON "
      "w.WarehouseID=ss.WarehouseID WHERE ss.SpecID=48001 ORDER BY w.OrderPos DESC, ss.WarehouseID");
  EXPECT_EQ(rows, expected);
  // Keeps two empty lists from passing as equal.
  EXPECT_GE(rows.size(), 2u);
}

}  // namespace
}  // namespace qvtest
