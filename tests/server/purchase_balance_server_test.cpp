// The arrival settlement end to end on the developer's server: a demo arrival settled
// from the window with an account, and a free settlement of 150 SKUs booked as one
// stock-in that raises their stock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "purchase/purchase_balance/purchase_balance_save.h"
#include "purchase/purchase_balance_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Settles a demo arrival through the window and by a direct call to SettleArrival, and a batch of
// goods without an arrival through SettleFreeLines, then compares accounts, dues, pre-payments and
// stock with worked amounts. SKUs made by a case carry the QVBAL- prefix, by which TearDown finds
// them. It deletes stock and provider rows before the SKU rows, since their subqueries look the
// ids up there, and leaves the base class for last.
class PurchaseBalanceServer : public BalanceOnServer {
 protected:
  void TearDown() override {
    // The SKUs a case made for itself.
    Exec("DELETE FROM g_stock_spec WHERE SpecID IN (SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarcode LIKE "
         "'QVBAL-%')");
    Exec("DELETE FROM g_goods_provider WHERE SpecID IN (SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarcode LIKE "
         "'QVBAL-%')");
    Exec("DELETE FROM g_goods_goodslist WHERE GoodsNO LIKE 'QVBAL-%'");
    Exec("DELETE FROM g_goods_goodsspec WHERE SpecBarcode LIKE 'QVBAL-%'");
    BalanceOnServer::TearDown();
  }
};

TEST_F(PurchaseBalanceServer, ADemoArrivalIsSettledWithAnAccountFromTheWindow) {
  // The boxes are listed in the order they appear: first the question about leaving the
  // pre-payment unused, then the success message.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该到货单对应的采购单有预付款记录,确认本次不使用预付款进行结算?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  Run("PurchaseBalanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Registered before the button is clicked, because the picker opens inside that click.
    InActiveDialog("PurchaseAOrderSelectWindow", [](htmlayout::CCoolWindow* picker) {
      in::DoubleClick(Row(Find(picker, L"#purchase_order_list"), kArrival));
      qvview::Pump();
    });
    Click(w, L"#btn_get_order");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_account"), json::value(kAccount)));
    TypeInto(Find(w, L"[field=CashTotal]"), L"41.5");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, '|', CAST(TotalFee AS CHAR)) FROM g_purchase_arrivalorder WHERE "
                "AOrderID=26701"),
            "2|141.5000");
  // The cash comes off the account: 10000 - 41.5 = 9958.5.
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_inoutaccountlist WHERE AccountID=26701"), "9958.5000");
  // What the cash does not cover becomes a due: 141.5 - 41.5 = 100.
  EXPECT_EQ(One("SELECT CAST(MoneyTotal AS CHAR) FROM g_money_due WHERE CustomerID=26701 AND OperationID=26701"),
            "100.0000");
  // The pre-payment was not used: the provider's balance and the order's pre-payment stay.
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_providerlist WHERE ProviderID=26701"), "-200.0000");
  // Status 1 is the untouched pre-payment; the next case, which uses it, ends with 2.
  EXPECT_EQ(One("SELECT CurStatus FROM g_money_pre WHERE PreID=26701"), "1");
  EXPECT_EQ(One("SELECT LogDetail FROM g_purchase_arrivallog WHERE AOrderID=26701 ORDER BY RecID DESC LIMIT 1"),
            "到货单结算");
}

TEST_F(PurchaseBalanceServer, WithThePrepaymentTheWholePayableComesOffIt) {
  purchase_balance::BalanceHeader h;
  h.operatorId = 1;
  h.warehouseId = kWarehouse;
  h.providerId = kProvider;
  h.allTotal = decimal(L"141.5");
  h.cashTotal = decimal(50);  // not paid: the switch empties the cash
  h.usePrepay = true;
  const auto out = purchase_balance::SettleArrival(s_, h, kArrival, {});
  EXPECT_EQ(out.code, 0) << qv::WideToUtf8(out.message);
  EXPECT_EQ(out.stockinId, 26701);
  // The payable is set against the provider's balance: -200 + 141.5 = -58.5.
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_providerlist WHERE ProviderID=26701"), "-58.5000");
  // The account keeps its full 10000 although the header carried 50 in cash.
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_inoutaccountlist WHERE AccountID=26701"), "10000.0000");
  EXPECT_EQ(One("SELECT CurStatus FROM g_money_pre WHERE PreID=26701"), "2");
  // The pre-payment covers the whole amount, so no due is written.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_money_due WHERE CustomerID=26701"), "0");
}

TEST_F(PurchaseBalanceServer, AFreeSettlementOf150LinesIsOneStockinOf150Lines) {
  for (int i = 1; i <= 150; ++i) {
    const std::string no = "QVBAL-" + std::to_string(i);
    Exec("INSERT INTO g_goods_goodslist (GoodsNO, GoodsName, bBlockUp) VALUES ('" + no + "', '结算批量', 0)");
    // LAST_INSERT_ID() belongs to the connection, so both inserts must run on the same one, with
    // no other insert between them.
    Exec("INSERT INTO g_goods_goodsspec (GoodsID, SpecBarcode, SpecName, bBlockUp) VALUES (LAST_INSERT_ID(), '" + no +
         "', '标准', 0)");
  }
  std::vector<purchase_balance::BalanceLine> lines;
  for (const std::string& id : Column("SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarcode LIKE 'QVBAL-%' ORDER BY "
                                      "SpecID"))
    lines.push_back({std::stoi(id), L"2", decimal(3), decimal(1), L"批量"});
  // Stops the case here if a SKU is missing, before lines[0] is used and the totals are set for
  // 150 lines.
  ASSERT_EQ(lines.size(), 150u);
  // Just the first SKU has a stock row beforehand, so the settlement must both raise an existing
  // row and create the other 149.
  Exec("INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock) VALUES (26701, " + std::to_string(lines[0].specId) +
       ", 5)");
  purchase_balance::BalanceHeader h;
  h.operatorId = 1;
  h.warehouseId = kWarehouse;
  h.providerId = kProvider;
  h.accountId = kAccount;
  // 150 lines of 2 pieces at 3 each, with discount 1, make 900.
  h.goodsTotal = h.allTotal = decimal(900);
  h.cashTotal = decimal(900);
  const auto out = purchase_balance::SettleFreeLines(s_, h, lines);
  ASSERT_EQ(out.code, 0) << qv::WideToUtf8(out.message);
  // One stock-in holds all the lines: 150 of them with 2 pieces each give 300.
  EXPECT_EQ(One("SELECT CONCAT(COUNT(*), '|', CAST(SUM(GoodsCount) AS CHAR)) FROM g_stock_stockindetail WHERE "
                "StockinID=" + std::to_string(out.stockinId)),
            "150|300.0000");
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', WarehouseID) FROM g_stock_stockin WHERE StockinID=" +
                std::to_string(out.stockinId)),
            "1|26701");
  // The existing row is added to, not replaced: 5 + 2 = 7.
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE WarehouseID=26701 AND SpecID=" +
                std::to_string(lines[0].specId)),
            "7.0000");
  // The other SKUs started without a row and end with the 2 pieces just booked.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_spec WHERE WarehouseID=26701 AND SpecID IN (SELECT SpecID FROM "
                "g_goods_goodsspec WHERE SpecBarcode LIKE 'QVBAL-%') AND Stock=2"),
            "149");
  // The whole amount was paid in cash: 10000 - 900 = 9100.
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_inoutaccountlist WHERE AccountID=26701"), "9100.0000");
  // The provider's rows of the SKUs now hold the last purchase price.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_provider WHERE ProviderID=26701 AND LastPurchasePrice=3"), "150");
}

}  // namespace
}  // namespace qvtest
