// The new-return window end to end on the developer's server: opened by name as the
// order windows open it, an order looked up by its number, an exchange line added and
// the return saved; with the automatic review on, a Kejie return is reviewed, its
// exchange order made and the return submitted to the outer warehouse.
#include <gtest/gtest.h>

#include "aftersales/sellback_new_fixture.h"
#include "services/sales_service_utils/aftersales_openers.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using Strings = std::vector<std::string>;

class SellbackNewServer : public SellbackNewOnServer {
 protected:
  // Looks the order up by its number, keeps its first line and exchanges it.
  void FillAndExchange(htmlayout::CCoolWindow* w) {
    TypeField(w, L"#edt_tradeno", L"QT2026128101");
    EXPECT_TRUE(in::Key(*Find(w, L"#edt_tradeno").document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
    ChooseReason(w);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认删除?");
    const auto rows = RowsOf(Back(w));
    for (std::size_t i = 1; i < rows.size(); ++i) in::Click(rows[i], htmlayout::CONTROL_KEY_PRESSED);
    Click(w, L"#btn_delete_back_goods");
    Click(w, L"#btn_copy_back_goods");
  }
};

TEST_F(SellbackNewServer, AReturnFromAnOrderIsSavedAwaitingReview) {
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetWindowRegistryName(w), "SellbackNewWindow");
    FillAndExchange(w);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    Click(w, L"#btn_save");
  });
  EXPECT_TRUE(SalesServiceUtils::OpenNewSellback(0, nullptr));
  const std::string id = LastReturn();
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', LEFT(SellBackNO, 10), '|', OrigTradeID, '|', NewTradeID, '|', "
                "CAST(AllTotalPay AS CHAR)) FROM g_sellback_list WHERE SellbackID=" + id),
            "4|RB" + One("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')") + "|28101|0|0.0000");
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', CAST(SellCount AS CHAR)) FROM g_sellback_goodslist WHERE SellbackID=" + id),
            (Strings{"28111:2.0000"}));
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', CAST(SellCount AS CHAR)) FROM g_sellback_goodslist_out WHERE SellbackID=" +
                   id),
            (Strings{"28111:2.0000"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=" + id), (Strings{"新建退换单"}));
  // The lists read the return through the view with its derived columns.
  EXPECT_EQ(One("SELECT CONCAT(SellBackStatus, '|', NickName, '|', OrigTradeNO, '|', ShopName <> '', '|', Days) FROM "
                "V_Sellback2 WHERE SellbackID=" + id),
            "4|退换演示客户|QT2026128101|1|0");
}

TEST_F(SellbackNewServer, WithTheAutomaticReviewAKejieReturnMakesItsExchangeOrderAndIsSubmitted) {
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='other_bSellbackCheckAutoCheck'");
  const std::size_t commands = Sent("sys_ext_cmd").size();
  const int result = OpenForOrder(kOrderDone, [&](htmlayout::CCoolWindow* w) {
    FillAndExchange(w);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    ChooseType(w, 1);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_out_warehouse"), json::value(51)));
    qvview::Pump();
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Sent("sys_ext_cmd").size(), commands + 1);
  const std::string id = LastReturn();
  // Submitted to the Kejie warehouse, which is working on it (7).
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', SellbackType, '|', OuterWarehouseID, '|', OuterOrderNO <> '') FROM "
                "g_sellback_list WHERE SellbackID=" + id),
            "7|1|51|1");
  const std::string order = One("SELECT NewTradeID FROM g_sellback_list WHERE SellbackID=" + id);
  EXPECT_NE(order, "0");
  EXPECT_EQ(One("SELECT CONCAT(TradeType, '|', SndTo) FROM g_trade_tradelist WHERE TradeID=" + order), "4|林晓");
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', CAST(SellCount AS CHAR)) FROM g_trade_goodslist WHERE TradeID=" + order),
            (Strings{"28111:2.0000"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=" + id + " ORDER BY RecID").front(),
            "新建退换单");
  // The review's SMS waits in the state the cancels withdraw.
  EXPECT_EQ(One("SELECT CONCAT(SmsType, '|', CurStatus) FROM g_sms_send WHERE TargetID=" + id), "15|2");
}

// Opened for a demo order (as the order windows open it), the return is worth the order's
// goods: the warehouse day's one T-shirt of 129 gives 退货额 129, not 0.
TEST_F(SellbackNewServer, AReturnOpenedForAnOrderIsWorthItsGoods) {
  OpenForOrder(13500, [&](htmlayout::CCoolWindow* w) {
    const auto rows = RowsOf(Back(w));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(GetElemText(rows[0], "[field=SellTotal]"), L"129.0000");
    EXPECT_EQ(GetCtrlText(w, "#goodstotal_pay"), L"129.0000");
    EXPECT_EQ(GetCtrlText(w, "#alltotal_pay"), L"129.0000");
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
}

// The completed demo order QVCK13012 returned whole refunds what it received, whether
// the return is opened for it or it is looked up by its number: its received total is
// its one line's, so the refund is no more than was paid.
TEST_F(SellbackNewServer, TheCompletedDemoOrderReturnedWholeRefundsWhatItReceived) {
  const std::string received = One("SELECT CAST(RcvTotal AS CHAR) FROM g_trade_tradelist WHERE TradeID=13012");
  std::wstring opened, looked;
  OpenForOrder(13012, [&](htmlayout::CCoolWindow* w) {
    ASSERT_EQ(RowsOf(Back(w)).size(), 1u);
    opened = GetCtrlText(w, "#alltotal_pay");
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    TypeField(w, L"#edt_tradeno", L"QVCK13012");
    EXPECT_TRUE(in::Key(*Find(w, L"#edt_tradeno").document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
    ASSERT_EQ(RowsOf(Back(w)).size(), 1u);
    looked = GetCtrlText(w, "#alltotal_pay");
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  SalesServiceUtils::OpenNewSellback(0, nullptr);
  EXPECT_EQ(qv::WideToUtf8(opened), received);
  EXPECT_EQ(qv::WideToUtf8(looked), received);
}

TEST_F(SellbackNewServer, ARefusedSubmissionIsToldAndTheReturnStaysSaved) {
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='other_bSellbackCheckAutoCheck'");
  Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) VALUES ('outer', 'deliver_order', "
       "'57', 10, 0, '仓库拒收')");
  const int result = OpenForOrder(kOrderDone, [&](htmlayout::CCoolWindow* w) {
    FillAndExchange(w);
    ChooseType(w, 7);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_out_warehouse"), json::value(57)));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"递交外部退货单失败仓库拒收");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    Click(w, L"#btn_save");
  });
  Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND Method='deliver_order' AND FirstArg='57'");
  EXPECT_EQ(result, 1);
  // Reviewed, and refused by the GSM warehouse (8).
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', NewTradeID > 0) FROM g_sellback_list WHERE SellbackID=" + LastReturn()),
            "8|1");
}

}  // namespace
}  // namespace qvtest
