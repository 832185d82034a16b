/*
 * Wraps each case in a known state of the demo documents. The set-up only clears bBlockUp on the
 * goods; documents, stock, logs and notes are put back in the tear-down, so a case starts from
 * what the one before it left. The small readers hand back single columns as text, ready to
 * compare with literals.
 */
#pragma once
// The stock-out check and search windows on the demo documents 44001-44016 (warehouse
// 44001 and the outer warehouses 51 and 57); what a case changes is put back afterwards.
#include <string>
#include <vector>

#include "stock_documents_desk.h"

namespace qvtest {

class StockoutDocumentsOnServer : public StockDocumentsDesk {
 protected:
  void SetUp() override {
    StockDocumentsDesk::SetUp();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=44001");
  }
  void TearDown() override {
    // Runs while the base fixture is still set up, as it sends its statements through Exec.
    Restore();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=44001");
    StockDocumentsDesk::TearDown();
  }
  // The demo's documents, stock, logs and notes as the demo file has them.
  void Restore() {
    // A trigger left behind would make the next write-off of 44004 fail as well.
    Exec("DROP TRIGGER IF EXISTS qv_test_stockout_fault");
    // Ids named in no branch, such as 44004, 44005 and 44014 to 44016, get Status 1.
    Exec("UPDATE g_stock_stockout SET Status=CASE WHEN StockoutID<=44003 THEN 0 WHEN StockoutID=44006 THEN -1 "
         "WHEN StockoutID IN (44007, 44009) THEN 4 WHEN StockoutID=44008 THEN 6 WHEN StockoutID=44010 THEN 2 WHEN "
         "StockoutID=44011 THEN 3 WHEN StockoutID=44012 THEN 5 WHEN StockoutID=44013 THEN 7 ELSE 1 END, bWriteOff=0, WriteOffType=0, "
         "CHKOperatorID=IF(StockoutID BETWEEN 44001 AND 44003 OR StockoutID=44006, 0, 1), Remark=CASE StockoutID WHEN "
         "44001 THEN '出库审核演示一' WHEN 44002 THEN '出库审核演示二' WHEN 44003 THEN '出库审核演示三' ELSE Remark END "
         "WHERE StockoutID BETWEEN 44001 AND 44016");
    // Deletes rows a case added and keeps the two demo rows, which the next statement resets to 10
    // and 1.
    Exec("DELETE FROM g_stock_spec WHERE WarehouseID=44001 AND RecID NOT BETWEEN 44001 AND 44002");
    Exec("UPDATE g_stock_spec SET Stock=IF(RecID=44001, 10, 1) WHERE RecID BETWEEN 44001 AND 44002");
    Exec("DELETE FROM g_stock_positions WHERE WarehouseID=44001 AND RecID NOT BETWEEN 44001 AND 44002");
    Exec("UPDATE g_stock_positions SET Stock=IF(RecID=44001, 10, 1) WHERE RecID BETWEEN 44001 AND 44002");
    Exec("DELETE FROM g_stockout_log WHERE StockID BETWEEN 44001 AND 44016 AND RecID NOT BETWEEN 44001 AND 44002");
    Exec("DELETE FROM g_note_list WHERE NoteType=7 AND TargetID BETWEEN 44001 AND 44016 AND RecID NOT BETWEEN "
         "44001 AND 44002");
    Exec("UPDATE g_note_list SET NoteInfo=IF(RecID=44001, '管理员的出库便签', '张敏的出库便签') WHERE RecID BETWEEN "
         "44001 AND 44002");
  }

  std::string StatusOf(int id) {
    return One("SELECT Status FROM g_stock_stockout WHERE StockoutID=" + std::to_string(id));
  }
  std::string StockOf(int spec) {
    // The zeros go first and then the point: 11.0000 becomes 11. and then 11, while 10.0000 stops
    // at the point and keeps its own zero.
    return One("SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM Stock)) FROM g_stock_spec WHERE "
               "WarehouseID=44001 AND SpecID=" +
               std::to_string(spec));
  }
  static std::vector<int> DemoIds(const htmlayout::dom::element& list) { return DemoIdsBetween(list, 44001, 44016); }
};

}  // namespace qvtest
