// The outsourced-order list exported with readable texts: names for ids from
// lists read once per export, codes as texts, and a failure told to the user.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/textconv.h"
#include "services/field_transform/map_value.h"
#include "services/list_import/sheet_reader.h"
#include "services/stock_utils/outer_stock_orders.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"
#include "widgets/db_list/db_list.h"

namespace {

namespace fs = std::filesystem;

// Exports a bound order list to a CSV file in a temporary folder; one test reads the file back
// cell by cell, the other makes a name list fail. SetUp seeds the name tables and three orders,
// then binds the orders to a list on an in-memory page. The tests queue the answers for the field
// choice, the file dialog and the closing message first, because the export asks for them while it
// runs.
class OuterStockExport : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    // Order 3 points at warehouse 52 and user 9, which have no row; order 2 points at company 2,
    // which has none either, and at the blocked user 4.
    db_.Exec(R"(
      create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255), bBlockUp TINYINT);
      insert into g_sys_userlist values (1, 'admin', 0), (4, 'wangfang', 1);
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values (51, '科捷委外仓', 1),
        (53, '顺丰委外仓', 3);
      insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp, RegMailNO, bUnChkRegExp)
        values (1, '顺丰速运', 'SF', 0, '', 0);
      create table g_outerstock_order(OrderID INTEGER PRIMARY KEY, WarehouseID INT, WarehouseType INT,
                                      OuterStatus INT, StockStatus INT, RegOperatorID INT, LogisticID INT);
      insert into g_outerstock_order values (1, 51, 6, 13, 2, 1, 1), (2, 53, 10, 0, 1, 4, 2),
                                            (3, 52, 7, 3, 0, 9, 1);
    )");
    LogIn(1);
    doc.LoadHtml(R"(<html><body>
      <table class="listview" id="orders" fixedrows="1" row_template="#tpl > tr">
        <tr class="header"><td>仓库</td><td>仓库类型</td><td>状态</td><td>执行</td><td>制单人</td><td>物流</td></tr>
      </table>
      <table id="tpl"><tr><td field="WarehouseID"></td><td field="WarehouseType"></td><td field="OuterStatus"></td>
        <td field="StockStatus"></td><td field="RegOperatorID"></td><td field="LogisticID"></td></tr></table>
    </body></html>)");
    // HTMLayout attaches behaviors through CSS, so the style sheet must be in place and applied
    // before bind is called on the list.
    doc.AppendStyleSheet(qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css"));
    doc.UpdateBehaviors();
    json::value r;
    Orders().xcall("bind",
                   {json::value("SELECT OrderID, WarehouseID, WarehouseType, OuterStatus, StockStatus, RegOperatorID, "
                                "LogisticID FROM g_outerstock_order ORDER BY OrderID")},
                   &r);
  }
  void TearDown() override {
    // The map values live outside the fixture, so they are cleared here and not left for the next
    // test.
    FieldTransform::ClearMapValues();
    ServicesWindowTest::TearDown();
  }
  htmlayout::dom::element Orders() { return doc.root().find_first(L"#orders"); }
  int RequestsHolding(const std::string& part) {
    int n = 0;
    for (const auto& r : Requests()) n += r.sql.find(part) != std::string::npos;
    return n;
  }

  htmlayout::Document doc;
  qvtest::TempDir dir;
};

TEST_F(OuterStockExport, CellsAreNamedAndListsReadOnce) {
  const fs::path file = dir / "orders.csv";
  qvtest::AnswerExportFields();
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
  boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
  StockUtils::ExportOuterStockOrders(Orders(), nullptr);

  ListImport::Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &s), ListImport::LoadError::None);
  // One header row plus three orders; order r is therefore read from sheet row r + 1 below.
  ASSERT_EQ(s.RowCount(), 4);
  // Warehouse type 6 comes out empty, type 7 as a text and type 10 as its bare number.
  const std::vector<std::vector<std::wstring>> expected = {
      {L"科捷委外仓", L"", L"已入库", L"已完成", L"admin", L"顺丰速运"},
      // A blocked user and an unknown company have no name.
      {L"顺丰委外仓", L"10", L"待审核", L"部分执行", L"", L""},
      {L"", L"GSM仓储", L"递交失败", L"未完成", L"", L"顺丰速运"},
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c)
      EXPECT_EQ(BasicTools::GetExcelCellText(s, r + 1, c), expected[r][c]) << r << "," << c;
  // Three orders carry a warehouse id, so a lookup per row would count 3, and names kept from an
  // earlier export would count 0.
  EXPECT_EQ(RequestsHolding("FROM g_cfg_warehouselist"), 1);
  EXPECT_EQ(RequestsHolding("FROM g_sys_userlist"), 1);
  EXPECT_EQ(RequestsHolding("FROM g_cfg_logisticlist"), 1);
}

TEST_F(OuterStockExport, AFailureIsToldNotRaised) {
  // The bind in SetUp has already gone through, so the failure hits the name lookup during the
  // export.
  FailWhen("FROM g_cfg_warehouselist");
  qvtest::AnswerExportFields();
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide((dir / "x.csv").string()));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"导出失败！");
  StockUtils::ExportOuterStockOrders(Orders(), nullptr);
}

}  // namespace
