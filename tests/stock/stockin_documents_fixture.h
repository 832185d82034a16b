#pragma once
// The stock-in check and search windows on the demo documents 42001-42008 (warehouse
// 42001); what a case changes is put back afterwards, and before.
#include <string>
#include <vector>

#include "stock_documents_desk.h"

namespace qvtest {

class StockinDocumentsOnServer : public StockDocumentsDesk {
 protected:
  // Put back first as well: a database is shared with the cases of other programs run
  // before (a print's log line, a note), which need not be this fixture's.
  void SetUp() override {
    StockDocumentsDesk::SetUp();
    PutBack();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 42001 AND 42002");
    MarkSent();
  }
  void TearDown() override {
    PutBack();
    StockDocumentsDesk::TearDown();
  }
  void PutBack() {
    Exec("DROP TRIGGER IF EXISTS qv_test_stockin_fault");
    Exec("UPDATE g_stock_stockin SET Status=CASE WHEN StockinID<=42003 THEN 0 WHEN StockinID=42008 THEN -1 ELSE 1 "
         "END, bWriteOff=0, WriteOffID=0, ChkOperatorID=IF(StockinID BETWEEN 42004 AND 42007, 1, 0), Remark=CASE "
         "StockinID WHEN 42001 THEN '审核演示一' WHEN 42002 THEN '审核演示二' WHEN 42003 THEN '审核演示三' WHEN 42004 "
         "THEN '查询演示' WHEN 42005 THEN '采购入库演示' WHEN 42006 THEN '盘点入库演示' WHEN 42007 THEN '冲销不足演示' "
         "ELSE '已取消演示' END WHERE StockinID BETWEEN 42001 AND 42008");
    Exec("DELETE FROM g_stock_spec WHERE WarehouseID=42001 AND RecID NOT BETWEEN 42001 AND 42003");
    Exec("UPDATE g_stock_spec SET Stock=CASE RecID WHEN 42001 THEN 20 WHEN 42002 THEN 5 ELSE 1 END WHERE RecID "
         "BETWEEN 42001 AND 42003");
    Exec("DELETE FROM g_stock_positions WHERE WarehouseID=42001 AND RecID NOT BETWEEN 42001 AND 42003");
    Exec("UPDATE g_stock_positions SET Stock=CASE RecID WHEN 42001 THEN 20 WHEN 42002 THEN 5 ELSE 1 END WHERE RecID "
         "BETWEEN 42001 AND 42003");
    // A correction through the editor rewrites the document's lines.
    Exec("DELETE FROM g_stock_stockindetail WHERE StockinID BETWEEN 42001 AND 42008 AND RecID NOT BETWEEN 42001 AND "
         "42010");
    Exec("INSERT INTO g_stock_stockindetail (RecID, StockinID, SpecID, GoodsCount, Price, Remark, PositionsID) VALUES "
         "(42001, 42001, 42001, 2, 30, '', 42001), (42002, 42001, 42003, 1.5, 15, '', 42002) ON DUPLICATE KEY UPDATE "
         "StockinID=VALUES(StockinID), SpecID=VALUES(SpecID), GoodsCount=VALUES(GoodsCount), Price=VALUES(Price), "
         "Remark=VALUES(Remark), PositionsID=VALUES(PositionsID)");
    Exec("DELETE FROM g_stockin_log WHERE StockID BETWEEN 42001 AND 42008 AND RecID NOT BETWEEN 42001 AND 42002");
    Exec("DELETE FROM g_note_list WHERE NoteType=6 AND TargetID BETWEEN 42001 AND 42008 AND RecID NOT BETWEEN 42001 "
         "AND 42002");
    Exec("UPDATE g_note_list SET NoteInfo=IF(RecID=42001, '管理员的便签', '张敏的便签') WHERE RecID IN (42001, 42002)");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 42001 AND 42002");
  }

  std::string StatusOf(int id) { return One("SELECT Status FROM g_stock_stockin WHERE StockinID=" + std::to_string(id)); }
  std::string StockOf(int spec) {
    // "26", "2.5": the figure without its trailing zeros.
    return One("SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM Stock)) FROM g_stock_spec WHERE "
               "WarehouseID=42001 AND SpecID=" +
               std::to_string(spec));
  }
  // The demo's own documents among a list's rows, in list order.
  static std::vector<int> DemoIds(const htmlayout::dom::element& list) { return DemoIdsBetween(list, 42001, 42008); }
};

}  // namespace qvtest
