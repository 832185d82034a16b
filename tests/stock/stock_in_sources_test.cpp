// The stock-in editor filled from a purchase order (and the purchase side of its
// save), from counting sheets and from a sheet, on warehouse 42001 of the demo.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/common/error_list.h"
#include "services/list_import/import_excel.h"
#include "support/test_db.h"
#include "stockin_documents_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr int kWarehouse42 = 42001;

class StockInSources : public StockinDocumentsOnServer {
 protected:
  void SetUp() override {
    StockinDocumentsOnServer::SetUp();
    lastArrival_ = One("SELECT IFNULL(MAX(AOrderID), 0) FROM g_purchase_arrivalorder");
  }
  void TearDown() override {
    ListImport::SetImportChoices({});
    Exec("UPDATE g_sys_noplan SET _TableName='g_purchase_arrivalorder' WHERE _FieldName='AOrderNO' AND "
         "_TableName='g_purchase_arrivalorder_off'");
    Exec("DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID>" + lastArrival_);
    Exec("DELETE FROM g_purchase_arrivallog WHERE AOrderID>" + lastArrival_);
    Exec("DELETE FROM g_purchase_arrivalorder WHERE AOrderID>" + lastArrival_);
    Exec("DELETE FROM g_purchase_log WHERE OrderID IN (42001, 42002)");
    Exec("UPDATE g_purchase_orderdetail SET OnwayCount=CASE RecID WHEN 42001 THEN 10 WHEN 42002 THEN 10 WHEN 42003 "
         "THEN 0 WHEN 42004 THEN 2.5 ELSE 4 END, StockinCount=CASE RecID WHEN 42003 THEN 6 WHEN 42004 THEN 2.5 ELSE 0 "
         "END WHERE RecID BETWEEN 42001 AND 42005");
    Exec("UPDATE g_purchase_order SET CurStatus=IF(OrderID=42001, 2, 3), StockinStatus=IF(OrderID=42001, 0, 1) "
         "WHERE OrderID IN (42001, 42002)");
    Exec("UPDATE g_goods_goodsspec SET PurchaseCount=CASE SpecID WHEN 42001 THEN 10 WHEN 42002 THEN 14 ELSE 4 END "
         "WHERE SpecID BETWEEN 42001 AND 42003");
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) {
      win::DestroyWindow(left->hwnd());
      win::PumpUntilIdle();
    }
    StockinDocumentsOnServer::TearDown();
  }

  // The order picker chooses the order.
  void PickOrder(int orderId, const wchar_t* no, int state, int result = 1) {
    StandIns().Register("PurchaseOrderSelectWindow", result, [=](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      map->set_item("OrderID", json::value(orderId));
      map->set_item("OrderNO", json::value(no));
      map->set_item("OrderState", json::value(state));
    });
  }
  static std::vector<std::wstring> LineTexts(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& line : Lines(w))
      out.push_back(line.get_attribute(L"rec_id", L"") + L"|" + CellOf(line, L"[field=GoodsCount]") + L"|" +
                    CellOf(line, L"[field=Price]") + L"|" + CellOf(line, L"[field=PositionsName]") + L"|" +
                    CellOf(line, L"[field=PositionsID]") + L"|" + CellOf(line, L"[field=Remark]"));
    return out;
  }
  std::string OrderLine(int recId) {
    return One("SELECT CONCAT(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM OnwayCount)), '|', TRIM(TRAILING '.' "
               "FROM TRIM(TRAILING '0' FROM StockinCount))) FROM g_purchase_orderdetail WHERE RecID=" +
               std::to_string(recId));
  }
  std::string Order(int id) {
    return One("SELECT CONCAT(CurStatus, '|', StockinStatus) FROM g_purchase_order WHERE OrderID=" + std::to_string(id));
  }
  std::string PurchaseCount(int spec) {
    return One("SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM PurchaseCount)) FROM g_goods_goodsspec WHERE "
               "SpecID=" +
               std::to_string(spec));
  }
  std::string NewArrivals() {
    return One("SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE AOrderID>" + lastArrival_);
  }

  std::string lastArrival_;
};

TEST_F(StockInSources, AnOrderFillsTheLinesWithItsPricesAndRemark) {
  PickOrder(42002, L"CG2026120042002", 3);
  std::vector<std::wstring> lines;
  std::wstring remark;
  bool priceReadonly = false;
  int cancelled = -1;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse42);
    Click(w, L"#btn_get_order");
    // State 3: only lines still on the way, whole pieces (2.5 gives 2).
    lines = LineTexts(w);
    remark = Text(w, L"#edt_remark");
    priceReadonly = Line(w, 42002).find_first(L"[field=Price]").has_attribute(L"readonly");
    // Scanning a SKU outside the order, adding, deleting: refused.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"采购单中没有此货品，不能添加");
    Scan(w, L"6900001000001");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"引用采购单禁止手动添加货品！");
    Click(w, L"#btn_add_spec");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"引用采购单禁止删除货品，如要删除请清空！");
    Click(w, L"#btn_delete");
    // A scan of an order line raises it and keeps the order's price.
    Scan(w, L"6942000000003");
    lines.push_back(CellOf(Line(w, 42003), L"[field=GoodsCount]") + L"|" + CellOf(Line(w, 42003), L"[field=Price]"));
    // A cancelled picker leaves the list empty.
    StandIns().SetResult("PurchaseOrderSelectWindow", 2);
    Click(w, L"#btn_get_order");
    cancelled = static_cast<int>(Lines(w).size());
  });
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"42002|2|30.0000|RK42-01|42001|", L"42003|4|15.0000|RK42-02|42002|",
                                              L"5|15.0000"}));
  EXPECT_EQ(remark, L"引用采购单:CG2026120042002");
  EXPECT_TRUE(priceReadonly);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(StockInSources, TheReferenceGoesWithClearAWarehouseChangeOrAnEmptyOrderAndStaysAfterASave) {
  struct Case {
    const char* name;
    std::function<void(htmlayout::CCoolWindow*)> drop;
  } cases[] = {
      {"清空", [this](htmlayout::CCoolWindow* w) {
         boxes_.ExpectMessageBox(win::IDYES).Text(L"是否真的要清空列表?");
         Click(w, L"#btn_clear");
       }},
      {"another warehouse", [this](htmlayout::CCoolWindow* w) {
         boxes_.ExpectMessageBox(win::IDYES).Text(L"改变仓库的话会删除现有列表中的显示的数据，确定改变吗？");
         ChooseWarehouse(w, kWarehouse);
       }},
      {"an order with nothing left on the way", [this](htmlayout::CCoolWindow* w) {
         Exec("UPDATE g_purchase_orderdetail SET OnwayCount=0 WHERE OrderID=42001");
         Click(w, L"#btn_get_order");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickOrder(42001, L"CG2026120042001", 2);
    std::size_t referenced = 0, afterScan = 0;
    OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouse(w, kWarehouse42);
      Click(w, L"#btn_get_order");
      referenced = Lines(w).size();
      c.drop(w);
      // Free again: a SKU outside the order is taken without a word.
      Scan(w, L"6900001000001");
      afterScan = Lines(w).size();
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(referenced, 2u);
    EXPECT_EQ(afterScan, 1u);
    TearDown();
    SetUp();
  }

  // A save keeps the reference: the emptied editor still refuses foreign goods, and the
  // next save against the order records a second arrival.
  PickOrder(42001, L"CG2026120042001", 2);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"采购单中没有此货品，不能添加");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  std::size_t afterSave = 9;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse42);
    Click(w, L"#btn_get_order");
    Save(w);
    afterSave = Lines(w).size();
    Scan(w, L"6900001000001");
    Scan(w, L"6942000000001");  // SKU 42001, a line of the order
    Save(w);
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(afterSave, 0u);
  EXPECT_EQ(NewArrivals(), "2");
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', CAST(StockinCount AS SIGNED)) FROM g_purchase_arrivalorderdetail WHERE "
                   "AOrderID=(SELECT MAX(AOrderID) FROM g_purchase_arrivalorder)"),
            (std::vector<std::string>{"42001|1"}));
}

TEST_F(StockInSources, SavingAgainstAnOrderRecordsTheArrivalAndTheOrdersState) {
  struct Case {
    const char* name;
    std::wstring first;  // count typed on SKU 42001's line ("" keeps the order's 10)
    std::string line1, line2, order, purchase1, purchase2;
  } cases[] = {
      {"all of every line", L"", "0|10", "0|10", "5|2", "0", "4"},
      {"6 of 10", L"6", "4|6", "0|10", "3|1", "4", "4"},
      {"12 of 10", L"12", "0|12", "0|10", "4|2", "0", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickOrder(42001, L"CG2026120042001", 2);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouse(w, kWarehouse42);
      Click(w, L"#btn_get_order");
      if (!c.first.empty()) Put(Line(w, 42001), L"[field=GoodsCount]", c.first);
      Put(Line(w, 42002), L"[field=Remark]", L"破损'一件");
      Save(w);
    });
    EXPECT_EQ(OrderLine(42001), c.line1);
    EXPECT_EQ(OrderLine(42002), c.line2);
    EXPECT_EQ(Order(42001), c.order);
    EXPECT_EQ(PurchaseCount(42001), c.purchase1);
    EXPECT_EQ(PurchaseCount(42002), c.purchase2);
    const std::string first = c.first.empty() ? "10" : qv::WideToUtf8(c.first);
    const std::string total = std::to_string(30 * std::stoi(first) + 270);
    EXPECT_EQ(One("SELECT CONCAT(a.CurStatus, '|', a.StockInStatus, '|', a.WarehouseID, '|', a.bOtherStockIn, '|', "
                  "CAST(a.GoodsTotal AS SIGNED), '|', CAST(a.TotalFee AS SIGNED), '|', a.OrderID, '|', a.AOrderNO LIKE "
                  "'DH%') FROM g_purchase_arrivalorder a WHERE a.AOrderID>" +
                  lastArrival_),
              "1|2|42001|1|" + total + "|" + total + "|42001|1");
    EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', CAST(StockinCount AS SIGNED), '|', Remark) FROM "
                     "g_purchase_arrivalorderdetail WHERE AOrderID>" +
                     lastArrival_ + " ORDER BY SpecID"),
              (std::vector<std::string>{"42001|" + first + "|首批", "42002|10|破损'一件"}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockindetail WHERE StockinID=" + LastNewStockin()), "2");
    EXPECT_EQ(One("SELECT OperationType FROM g_stock_stockin WHERE StockinID=" + LastNewStockin()), "0");
    EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=42001").size(), 2u);
    // Every value of the three collections is bound.
    for (const auto& q : Sent("INSERT INTO g_purchase_arrivalorderdetail"))
      EXPECT_EQ(q.sql.find("破损"), std::string::npos);
    TearDown();
    SetUp();
  }
}

TEST_F(StockInSources, AnArrivalWithoutANumberTakesTheWholeSaveBack) {
  Exec("UPDATE g_sys_noplan SET _TableName='g_purchase_arrivalorder_off' WHERE _FieldName='AOrderNO' AND "
       "_TableName='g_purchase_arrivalorder'");
  PickOrder(42001, L"CG2026120042001", 2);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse42);
    Click(w, L"#btn_get_order");
    Save(w);
    EXPECT_EQ(Lines(w).size(), 2u);  // kept for another try
  });
  Exec("UPDATE g_sys_noplan SET _TableName='g_purchase_arrivalorder' WHERE _FieldName='AOrderNO' AND "
       "_TableName='g_purchase_arrivalorder_off'");
  EXPECT_EQ(NewStockins(), "0");
  EXPECT_EQ(NewArrivals(), "0");
  EXPECT_EQ(OrderLine(42001), "10|0");
  EXPECT_EQ(Order(42001), "2|0");
}

TEST_F(StockInSources, TwoReceiversOfOneOrderKeepBothCounts) {
  PickOrder(42001, L"CG2026120042001", 2);
  // Another workstation receives 3 of SKU 42001 and holds its transaction a moment.
  const std::string other =
      "bash " QV_SOURCE_DIR "/scripts/devdb.sh sql " + TestDbFolder() +
      " quorv -e \"START TRANSACTION; SELECT OnwayCount FROM g_purchase_orderdetail WHERE RecID=42001 FOR UPDATE; "
      "UPDATE g_purchase_orderdetail SET OnwayCount=7, StockinCount=3 WHERE RecID=42001; DO SLEEP(1.5); COMMIT;\" "
      ">/dev/null 2>&1";
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse42);
    Click(w, L"#btn_get_order");
    Put(Line(w, 42001), L"[field=GoodsCount]", L"6");
    std::thread t([&] { (void)!std::system(other.c_str()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Save(w);
    t.join();
  });
  EXPECT_EQ(OrderLine(42001), "1|9");  // 10 - 3 - 6 on the way, 3 + 6 received
}

// Two clerks on one server: a save against an order stages its counts in its own
// session's table, so rows another session keeps in the shared one stay as they were.
TEST_F(StockInSources, ASaveLeavesOtherSessionsStagedCountsAlone) {
  qvtest::DtiMariadbExecutor other(qvtest::TestDb());
  other.Exec("INSERT INTO tmp_table_purchaseheck_update (OrderID, SpecID, CountType, GoodsCount) VALUES (42002, 42003, 1, 7)");
  const auto staged = [&other] {
    qvtest::DtiRequest q;
    q.command = 4;
    q.sql = "SELECT CONCAT(OrderID, '|', SpecID, '|', CountType, '|', CAST(GoodsCount AS SIGNED)) FROM "
            "tmp_table_purchaseheck_update";
    std::vector<std::string> out;
    for (const auto& row : other.Run(q).rows) out.push_back(row.at(0).s);
    return out;
  };
  PickOrder(42001, L"CG2026120042001", 2);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse42);
    Click(w, L"#btn_get_order");
    Save(w);
    // while this clerk's session is still open
    EXPECT_EQ(staged(), std::vector<std::string>{"42002|42003|1|7"});
  });
  EXPECT_EQ(staged(), std::vector<std::string>{"42002|42003|1|7"});
  EXPECT_EQ(OrderLine(42001), "0|10");
  EXPECT_EQ(PurchaseCount(42001), "0");
  other.Exec("DELETE FROM tmp_table_purchaseheck_update");
}

TEST_F(StockInSources, CountingSheetsAddTheirSumsAndAnOrderRefusesForeignGoods) {
  StandIns().Register("StockCheckSpecSelcetWindow", 1,
                      [](const StandInRun&, void* p) { *static_cast<std::vector<int>*>(p) = {42001, 42002}; });
  std::vector<std::wstring> lines, afterOrder;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse42);
    Scan(w, L"6942000000003");  // already one of SKU 42003
    boxes_.ExpectMessageBox(win::IDOK).Text(L"引用计数单完成");
    Click(w, L"#btn_get_stockcheckorder");
    lines = LineTexts(w);
  });
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"42003|3|15.0000|RK42-02|42002|", L"42001|7|30.0000|RK42-01|42001|"}));

  // Order 42001 does not hold SKU 42003 of sheet 42001.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"计数单中存在采购单中没有的货品");
  PickOrder(42001, L"CG2026120042001", 2);
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse42);
    Click(w, L"#btn_get_order");
    Click(w, L"#btn_get_stockcheckorder");
    afterOrder = LineTexts(w);
  });
  EXPECT_EQ(afterOrder, (std::vector<std::wstring>{L"42001|10|30.0000|RK42-01|42001|首批", L"42002|10|27.0000|RK42-01|42001|"}));
}

TEST_F(StockInSources, SheetRowsBecomeLinesAndRefusedRowsTheirReport) {
  std::vector<std::wstring> report;
  StandIns().Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* list = static_cast<const CErrorList*>(param);
    report.push_back(list->Header);
    for (const std::wstring& r : list->Rows) report.push_back(r);
  });
  ListImport::ImportChoices choices;
  choices.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/stockin.csv");
    *sheet = 0;
    return true;
  };
  choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(choices);
  PickOrder(42001, L"CG2026120042001", 2);
  std::vector<std::wstring> lines;
  std::wstring total;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse42);
    Click(w, L"#btn_get_order");
    // No: the lines stay.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"该操作将会清除列表中已有的数据,是否继续?");
    Click(w, L"#btn_import");
    EXPECT_EQ(Lines(w).size(), 2u);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
    Click(w, L"#btn_import");
    lines = LineTexts(w);
    total = Text(w, L"#txt_totalcount");
    // The reference went with the old lines: a line may be deleted again.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的货品");
    Click(w, L"#btn_delete");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Save(w);
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"42001|3|31.5|RK42-02|42002|到货\"加急'批", L"42001|2||暂存|-42001|",
                                              L"42003|1.5|15|暂存|-42001|"}));
  EXPECT_EQ(total, L"6.5000");
  EXPECT_EQ(report, (std::vector<std::wstring>{L"商家编码***货品名称***规格***错误原因",
                                               L"QV-NO-SUCH*** *** ***未找到该商家编码对应的单品",
                                               L"QV42001-M***审核演示衬衫***白色M***三件--入库数量不合法",
                                               L"QV42001-M***审核演示衬衫***白色M***12元--价格不合法"}));
  // Saved as typed, the two lines of one SKU on two positions kept apart.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM GoodsCount)), '|', "
                   "PositionsID, '|', Remark) FROM g_stock_stockindetail WHERE StockinID=" +
                   LastNewStockin() + " ORDER BY RecID"),
            (std::vector<std::string>{"42001|3|42002|到货\"加急'批", "42001|2|-42001|", "42003|1.5|-42001|"}));
  EXPECT_EQ(NewArrivals(), "0");
}

}  // namespace
}  // namespace qvtest
