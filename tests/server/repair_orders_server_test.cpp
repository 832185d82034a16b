// A repair order end to end on the private MariaDB: registered in the window for a
// sale, reviewed with its waiting SMS and sent back; one awaiting shipping shipped with
// its checked stock-out, and one whose check is refused leaving no document.
#include <gtest/gtest.h>

#include "aftersales/repair_fixture.h"
#include "services/repair_utils/repair_ops.h"

namespace qvtest {
namespace {

TEST_F(RepairOnServer, AnOrderRegisteredForASaleIsReviewedAndSentBack) {
  json::value params = Params(99, 0, 1, 6);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  const int result = Run("RepairNewWindow", &params, [](htmlayout::CCoolWindow* w) {
    // Filled from order 1: its buyer, shop and goods; the buyer's courier starts at none.
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"QT2026120001");
    EXPECT_EQ(GetCtrlText(w, "[field=FromName]"), L"陈娟");
    EXPECT_EQ(GetCtrlText(w, "[field=SpecBarCode]"), L"6900001000006");
    EXPECT_EQ(GetCtrlInt(w, "[field=FromLogisticID]", -1), 0);
    EXPECT_EQ(GetCtrlText(w, "#sp_from_tip"), L"买家寄件信息");
    TypeFault(w, L"屏幕闪烁");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  const std::string id = One("SELECT MAX(RepairID) FROM g_repair_list");
  ASSERT_NE(id, lastRepair_) << "nothing was inserted";
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', TradeID, '|', FromSpecID, '|', FromGoodsCount, '|', ShopID, '|', "
                "ErrorDescription, '|', CreateOperatorID, '|', LEFT(RepairNO, 2), '|', ToName, '|', ToAdr) FROM "
                "g_repair_list WHERE RepairID=" + id),
            "0|1|6|1|2|屏幕闪烁|1|BX|陈娟|幸福路4号")
      << "the same-address box fills the return address";
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, ':', LogDetail) FROM g_repair_log WHERE RepairID=" + id),
            (std::vector<std::string>{"1:创建保修单"}));

  // Reviewed: the review SMS waits; sent back: it is withdrawn and the order waits again.
  EXPECT_EQ(ServiceOpCode(RepairUtils::CheckRepair(std::stoi(id))), 0);
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', CheckOperatorID) FROM g_repair_list WHERE RepairID=" + id), "1|1");
  EXPECT_EQ(Column("SELECT CONCAT(SmsType, ':', CurStatus) FROM g_sms_send WHERE TargetID=" + id),
            (std::vector<std::string>{"12:2"}));
  EXPECT_EQ(ServiceOpCode(RepairUtils::RejectRepairCheck(std::stoi(id), L"资料不全")), 0);
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', CheckOperatorID, '|', CAST(CheckTime AS CHAR)) FROM g_repair_list "
                "WHERE RepairID=" + id),
            "0|0|0000-00-00 00:00:00");
  EXPECT_EQ(Column("SELECT CONCAT(SmsType, ':', CurStatus) FROM g_sms_send WHERE TargetID=" + id),
            (std::vector<std::string>{"12:5"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_repair_log WHERE RepairID=" + id + " ORDER BY RecID"),
            (std::vector<std::string>{"创建保修单", "审核保修单", "保修单驳回审核:资料不全"}));
}


TEST_F(RepairOnServer, ShippingMakesACheckedRepairStockoutAndARefusedCheckLeavesNone) {
  const std::string id = CopyOf(30108);  // SF-RM return: the courier is asked too
  EXPECT_EQ(ServiceOpCode(RepairUtils::StockoutRepair(std::stoi(id))), 0);
  const std::string stockout = One("SELECT StockoutID FROM g_repair_list WHERE RepairID=" + id);
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', StockoutOperatorID) FROM g_repair_list WHERE RepairID=" + id), "4|1");
  EXPECT_EQ(One("SELECT CONCAT(OperationType, '|', Status, '|', BillID, '|', WarehouseID, '|', TheCause, '|', Remark) "
                "FROM g_stock_stockout WHERE StockoutID=" + stockout),
            "7|1|" + id + "|1|保修出库|保修出库:BX202612010008");
  EXPECT_EQ(One("SELECT CONCAT(SpecID, '|', CAST(GoodsCount AS SIGNED)) FROM g_stock_stockoutdetail WHERE StockoutID=" +
                stockout),
            "6|1");
  EXPECT_EQ(One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=6"), std::to_string(std::stoi(stock_) - 1));
  EXPECT_EQ(Column("SELECT CONCAT(SmsType, ':', CurStatus) FROM g_sms_send WHERE TargetID=" + id),
            (std::vector<std::string>{"14:2"}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE RecID>" + lastCmd_ + " AND Method='deal_repair'"), "1");

  // More than the warehouse holds: the check refuses and the document goes with the rest.
  const std::string big = CopyOf(30109);
  Exec("UPDATE g_repair_list SET FromGoodsCount=100000 WHERE RepairID=" + big);
  const std::string before = One("SELECT MAX(StockoutID) FROM g_stock_stockout");
  const ServiceOpResult r = RepairUtils::StockoutRepair(std::stoi(big));
  EXPECT_EQ(ServiceOpCode(r), -10);
  EXPECT_EQ(ServiceOpMsg(r).rfind(L"保修发货出库失败:库存不足", 0), 0u) << qv::WideToUtf8(ServiceOpMsg(r));
  EXPECT_EQ(One("SELECT MAX(StockoutID) FROM g_stock_stockout"), before);
  EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=" + big), "3");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sms_send WHERE TargetID=" + big), "0");
}

}  // namespace
}  // namespace qvtest
