// 委外仓库库存 end to end on the private MariaDB with the demo data and the outer-system
// stand-ins: opened by name, a demo warehouse chosen, the outsourced stock brought down
// to the system's through a pushed stock-out and the system stock brought down to the
// outsourced one through a checked stock-in; afterwards only the SKU the outer system
// refuses still differs.
#include <gtest/gtest.h>

#include "stock/outsourced_stock_fixture.h"

namespace qvtest {
namespace {

class OutsourcedStockServer : public OutsourcedStockOnServer {};

TEST_F(OutsourcedStockServer, ADemoWarehouseIsAlignedBothWays) {
  std::vector<int> differing;
  Run("StockOuterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouseOf(w, kKejie);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要调整委外的库存吗？此操作将更新委外仓库的库存");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"库存调整成功");
    Command(w, 81002, L"#mnu_adjust_outerstock");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要调整系统的库存吗？此操作将更新系统内的库存");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调整成功");
    Command(w, 81003, L"#mnu_adjust_sysstock");
    htmlayout::input::Click(Find(w, L"#btn_exception"));
    qvview::Pump();
    differing = Ids(Find(w, L"#goods_list"));
  });
  EXPECT_EQ(differing, (std::vector<int>{81004}));
  EXPECT_EQ(NewStockouts(), (std::vector<std::string>{"1|委外调整|根据系统库存调整委外仓库库存|81002x3|1"}));
  EXPECT_EQ(NewStockins(), (std::vector<std::string>{"1|委外调整|根据委外库存调整系统库存|81003x-3|0"}));
  EXPECT_EQ(Stocks(81002), "5|5|5");
  EXPECT_EQ(Stocks(81003), "6|6|6");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_positions WHERE WarehouseID=81001 AND SpecID=81003 AND Stock=-3"), "1");
  const std::vector<std::string> sent = DeliveriesSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].rfind("[81001,6,", 0), 0u) << sent[0];
}

}  // namespace
}  // namespace qvtest
