// The bill designers open from 设  置 > 模板设计, each as a dialog without a parameter.
#include "tests/shell/main_fixture.h"

namespace qvtest {
namespace {

class BillDesignerMenuTest : public MainWindowFixture {};

TEST_F(BillDesignerMenuTest, TheTemplateDesignMenuRunsTheDesigners) {
  const struct {
    const wchar_t* item;
    const char* target;
    const wchar_t* text;
  } items[] = {
      {L"li_m_process_design", "GoodsProcessPrintDesignWindow", L"加工单设计"},
      {L"li_m_returnbill_design", "ReturnBillDesignWindow", L"采购退货单设计"},
      {L"li_m_aorder_design", "PurchaseAOrderTemplateWindow", L"采购到货单设计"},
      {L"li_m_sendbill_design", "SendBillDesignWindow", L"发货单设计"},
      {L"li_m_singlecollect_design", "SendBillSingleCollectDesignWindow", L"分拣单设计"},
      {L"li_m_collect_design", "SendBillCollectDesignWindow", L"汇总单设计"},
      {L"li_m_salesbill_design", "SalesBillDesignWindow", L"小票设计"},
      {L"li_m_goodsfit_design", "GoodsFitDetailDesignWindow", L"组合装详单设计"},
      {L"li_m_stock_stockin_print_design", "StockinPrintTemplate", L"入库单设计"},
      {L"li_m_stock_stockout_print_design", "StockoutPrintTemplate", L"出库单设计"},
      {L"li_m_stock_stocktransfer_print_design", "StockTransferPrintTemplate", L"调拨单设计"},
      {L"li_m_sellback_print_design", "SellbackPrintDesignWindow", L"售后退换单设计"},
  };
  // Targets are registered before the login, so a click on a menu item ends in a run recorded
  // under the target's name, with its modality and parameter, instead of a designer page.
  for (const auto& i : items) standIns.Register(i.target, 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  for (const auto& i : items) {
    SCOPED_TRACE(i.target);
    // Runs pile up across clicks. Cleared here, the size check below counts this item alone;
    // without it the second item would find two.
    standIns.ClearRuns();
    // The selector chain also pins the place of the item: moved out of the template design submenu
    // of the settings menu, it would no longer be found here, even with its id and caption
    // unchanged.
    EXPECT_EQ(Find(main, (std::wstring(L"#li_setting #li_template_design #") + i.item).c_str()).text(), i.text);
    ASSERT_TRUE(ClickMenuItem(main, i.item));
    const auto runs = standIns.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, i.target);
    EXPECT_TRUE(runs[0].modal);
    EXPECT_EQ(runs[0].param, nullptr);
  }
}

}  // namespace
}  // namespace qvtest
