// Outsourced stock orders end to end on the private MariaDB with the demo data: an
// order scanned into a type-9 warehouse and saved, then edited in a modal run, each
// change read back from the database.
#include <gtest/gtest.h>

#include "services/basic_tools/current_user.h"
#include "stock/outer_stock_order_fixture.h"

namespace qvtest {
namespace {

class OuterStockOrdersServer : public OuterStockOrdersOnServer {};

TEST_F(OuterStockOrdersServer, AnOrderIsScannedSavedAndItsRemarkEdited) {
  OpenOrderEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseIn(w, L"#sel_warehouse_type", 9);
    ChooseIn(w, L"#sel_order_type", 1);
    ChooseIn(w, L"#sel_warehouse", 24251);
    ScanCode(w, L"6900001000010");
    ScanCode(w, L"6900001000013");
    ScanCode(w, L"6900001000010");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建委外出入库单成功");
    Press(w, L"#btn_save");
    CloseThroughFrame(w);
  });
  ASSERT_EQ(NewOrders(), "1");
  const std::string id = LastOrder();
  EXPECT_EQ(One("SELECT CONCAT(OuterType, '|', WarehouseType, '|', WarehouseID, '|', OuterStatus, '|', RegOperatorID) "
                "FROM g_outerstock_order WHERE OrderID=" + id),
            "1|9|24251|0|" + std::to_string(BasicTools::GetCurrentUserId()));
  EXPECT_EQ(StoredOrderLines(id), (std::vector<std::string>{"10|2.0000|71.0000|", "13|1.0000|30.5000|"}));
  EXPECT_EQ(OrderLog(id), (std::vector<std::string>{"新建委外出入库单"}));

  json::value edit = OrderParam(std::stoi(id), 0);
  EXPECT_EQ(OpenOrderEditor(&edit,
                            [&](htmlayout::CCoolWindow* w) {
                              Find(w, L"#edt_remark").set_value(json::value(L"到仓后放B区"));
                              boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
                              Press(w, L"#btn_save");
                            }),
            1);
  EXPECT_EQ(One("SELECT Remark FROM g_outerstock_order WHERE OrderID=" + id), "到仓后放B区");
  EXPECT_EQ(OrderLog(id), (std::vector<std::string>{"新建委外出入库单", "备注从\"\"修改为\"到仓后放B区\";  "}));
}

}  // namespace
}  // namespace qvtest
