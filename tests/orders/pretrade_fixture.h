#pragma once
// The pre-order list over the dti test peer (SQLite): the finance check's orders made
// pre-orders, with the columns the pre-order list reads, goods lines with pictures,
// stock rows, and canned answers of the transfer and edit-check procedures.
#include <string>

#include "tests/orders/finance_check_fixture.h"

namespace qvtest {
namespace {

const char* kPreTradeTables = R"(
drop view V_TradeList3;
alter table g_trade_tradelist add column EstimateWeight DECIMAL DEFAULT 0;
alter table g_trade_tradelist add column Tel VARCHAR(255) DEFAULT '';
alter table g_trade_tradelist add column RegTime DATETIME;
create view V_TradeList3 as select t.TradeID, t.TradeNO, t.TradeNO2, 0 as HandleDays, t.TradeStatus, c.NickName,
  s.ShopName, t.SndTo, '浙江省' as CusArea, t.Adr, t.GoodsTotal, t.PostageTotal, t.bInvoice, t.TradeType, t.TradeFrom,
  IFNULL(f.FlagName, '') as FlagName, t.PayTime, t.TradeTime, t.EstimateWeight, t.Tel, t.ChargeType, t.GoodsChanged,
  t.LogisticID, t.CustomerID, t.FavourableTotal, t.GoodsTotal + t.PostageTotal - t.FavourableTotal as AllTotal,
  t.RcvTotal, IFNULL(l.LogisticName, '') as LogisticName, t.CustomerRemark, t.Remark, t.AppendRemark, t.TradeFlagID,
  t.WarehouseID, t.CheckMsg, t.bFreezed, t.CheckoutOperatorID, t.RefundStatus, t.SellSkuCount
  from g_trade_tradelist t left join g_cfg_shoplist s on s.ShopID = t.ShopID
  left join g_customer_customerlist c on c.CustomerID = t.CustomerID
  left join g_cfg_logisticlist l on l.LogisticID = t.LogisticID
  left join g_cfg_recordflag f on f.FlagID = t.TradeFlagID and f.FlagType = 2;
create table g_trade_extend(TradeID INTEGER PRIMARY KEY, activatetime VARCHAR(255) DEFAULT '');
insert into g_trade_extend values(201, '2026-11-11'), (202, ''), (203, '');
alter table V_TradeGoodsList add column GaugeCase VARCHAR(255) DEFAULT '';
alter table V_TradeGoodsList add column WareHouseID INT DEFAULT 1;
create table g_stock_spec(RecID INTEGER PRIMARY KEY, SpecID INT, WarehouseID INT, Stock DECIMAL, OrderCount DECIMAL,
  SndCount DECIMAL, OnwayCount DECIMAL, PositionsID INT DEFAULT 0);
insert into g_stock_spec(SpecID, WarehouseID, Stock, OrderCount, SndCount, OnwayCount) values
  (11, 1, 20, 3, 2, 5), (11, 2, 4, 0, 0, 0);
update V_TradeGoodsList set SpecPicName = 'sku_11.jpg' where RecID = 1;
update V_TradeGoodsList set PicUrl = 'https://img.example.com/g2.jpg' where RecID = 2;
insert into V_TradeGoodsList(RecID, TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, SellCount, SellPrice,
  DiscountMoney, SellTotal, bSplitFit, bGift) values(3, 201, 2, 22, 'G2', '杯套', 1, 5, 0, 5, 0, 0);
update g_trade_tradelist set TradeStatus = 1 where TradeID in (201, 202, 203);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, RefundStatus) values
  (204, 'PR0204', 1, 1), (205, 'PR0205', 1, 1);
)";

class PreTradeTest : public FinanceCheckTest {
 protected:
  // The base SetUp must run first, since the script alters its tables. The edit-check query
  // returns refusals only when the bound parameters hold the expected values: a user id above 0, a
  // non-empty id list and zeros elsewhere. Any other binding yields no refusals, so a test
  // expecting one fails. The log rewrite writes a fixed order id 0 and operator 1, so those
  // columns prove nothing.
  void SetUp() override {
    FinanceCheckTest::SetUp();
    db_.Exec(kPreTradeTables);
    RewriteWhen("SP_PRETRADES_TO_CHK", FinanceCanned("TradeNO, ErrorMsg", 2));
    RewriteWhen("SELECT @PRETRADES_TO_CHK_PassCount", "SELECT n FROM canned_pass");
    RewriteWhen("SP_CANCEL_TRADES", FinanceCanned("BillID, TradeNO, ErrorMsg", 4));
    RewriteWhen("SP_CHECK_TRADE_EDITABLE",
                "SELECT BillID AS TradeID, TradeNO, ErrorMsg FROM canned_refusals WHERE :CurrentUserID > 0 AND "
                ":TradeIDs <> '' AND :NeedLock = 0 AND :CheckRefund = 0 AND :CheckStatus = 0 AND :TradeStatus = 0 "
                "ORDER BY Pos");
    // The log lines of the activation time: SQLite has no FN_CUR_USER_ID.
    RewriteWhen("FN_CUR_USER_ID()", "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT 0, 1, :ActivateTime");
  }
  // Called before OpenPre, so the window finds the value when it opens.
  void SetShowPictures(int on) {
    db_.Exec("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('trade_PreTrade_ShowPicture', '" +
             std::to_string(on) + "')");
  }
  void OpenPre(std::function<void(htmlayout::CCoolWindow*)> act) { Open(std::move(act), "PreTradeWindow"); }
  static void ShowPreTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    htmlayout::input::Click(Find(w, (std::wstring(L"#bottom_tab_info .strip > [panel=") + panel + L"]").c_str()));
    qvview::Pump();
  }
  // Counts sent statements containing the text. Tests compare it with a count taken earlier, not
  // with zero.
  std::size_t Binds(const std::string& part) const { return Sent(part).size(); }
};

}  // namespace
}  // namespace qvtest
