// The review desk's batch dialogs on the private MariaDB with the demo data and the
// server stand-ins, logged in as admin: the merge of one buyer's three orders (and
// its refusal of orders changed meanwhile), a SKU added to and removed from several
// orders, a SKU replaced, and shop and warehouse changed on three orders. Each case
// works on its own copies of the demo orders 9501-9504 and removes them afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/sql/transaction_guard.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "services/trade_utils/order_dialog_params.h"
#include "services/trade_utils/trade_types.h"
#include "support/stand_in_windows.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs the dialogs modally on copied orders, with clicks scripted and message boxes expected
// beforehand, then reads the outcome from the tables. Copy gives its orders new ids and an X on
// their numbers, so they stand beside the demo rows, and copies_ tells TearDown what to remove.
// The reserved counts in g_stock_spec are shared rows, so a case that moves them brings them back
// itself. RunDialog returns 1 when the dialog finished its run, even with some orders failed, and
// 2 when it was closed or turned the merge down. Inside a script, a ModalResult of -1 means that
// the dialog is still open.
class TradeBatchDialogsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    admin.GroupIds = L"0";
    BasicTools::SetCurrentUser(admin);
  }
  // Cleans up while the session s_ is still there, hence before the base TearDown. It also has to
  // cope with a case that ended early: dropping an id already gone deletes nothing, and IF EXISTS
  // covers the cases without a trigger.
  void TearDown() override {
    for (int id : copies_) Drop(id);
    // Each underscore matches exactly one character, so EMS9591X goes while a demo number without
    // the X stays. New copies need ids from 9500 to 9599 to be caught here.
    Exec("DELETE FROM g_logistic_postlist WHERE PostID LIKE 'EMS95__X'");
    Exec("DROP TRIGGER IF EXISTS trg_test_batch_stop");
    PickerOnServer::TearDown();
  }
  // Copies demo order `from` (with its lines, payment account, platform order, log
  // and pooled waybill number) as order `to`.
  void Copy(int from, int to) {
    const std::string f = std::to_string(from), t = std::to_string(to);
    // The row goes through a temporary table so that all its columns are carried over and the few
    // that must differ can be changed before the insert.
    Exec("CREATE TEMPORARY TABLE tmp_copy AS SELECT * FROM g_trade_tradelist WHERE TradeID=" + f);
    // An order without a waybill number keeps the empty one; any other gets a number made from its
    // new id, such as EMS9591X for 9591.
    Exec("UPDATE tmp_copy SET TradeID=" + t + ", TradeNO=CONCAT(TradeNO,'X'), PostID=IF(PostID='', '', " +
         "CONCAT('EMS', " + t + ", 'X'))");
    Exec("INSERT INTO g_trade_tradelist SELECT * FROM tmp_copy");
    // A temporary table lives as long as its session, so without this the next Copy could not
    // create it again.
    Exec("DROP TEMPORARY TABLE tmp_copy");
    // The columns are named here, unlike for the order row, so those left out take their defaults
    // instead of the source line's values.
    Exec("INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecCode, "
         "TradeSpecName, SellCount, SellPrice, DiscountMoney, PlatGoodsName, PlatSpecName) SELECT " + t +
         ", GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecCode, TradeSpecName, SellCount, SellPrice, "
         "DiscountMoney, PlatGoodsName, PlatSpecName FROM g_trade_goodslist WHERE TradeID=" + f);
    Exec("INSERT INTO g_trade_extend (TradeID, PayAccount) SELECT " + t + ", PayAccount FROM g_trade_extend WHERE "
         "TradeID=" + f);
    Exec("INSERT INTO g_api_tradelist (BillID, ShopID, TradeID, TradeNO, NickName, TotalMoney, PayTime) SELECT "
         "CONCAT(BillID,'X'), ShopID, " + t + ", TradeNO, NickName, TotalMoney, PayTime FROM g_api_tradelist WHERE "
         "TradeID=" + f);
    Exec("INSERT INTO g_trade_log (TradeID, OperatorID, Type, LogDetail, LogTime) SELECT " + t +
         ", OperatorID, Type, LogDetail, LogTime FROM g_trade_log WHERE TradeID=" + f);
    // The join finds the pooled number by waybill and company together, and copies its status. An
    // order whose number is not in the pool adds no row.
    Exec("INSERT INTO g_logistic_postlist (LogisticID, PostID, CreateTime, Status) SELECT p.LogisticID, "
         "CONCAT('EMS', " + t + ", 'X'), NOW(), p.Status FROM g_logistic_postlist p JOIN g_trade_tradelist tt ON "
         "tt.PostID=p.PostID AND tt.LogisticID=p.LogisticID WHERE tt.TradeID=" + f);
    copies_.push_back(to);
  }
  // Deletes by TradeID, which the waybill pool is not searched by; cases that reuse ids clear the
  // pool with a DELETE of their own. Reserved stock counts are not adjusted either.
  void Drop(int id) {
    const std::string t = std::to_string(id);
    for (const char* table : {"g_trade_goodslist", "g_trade_extend", "g_api_tradelist", "g_trade_log",
                              "g_trade_tradelist"})
      Exec(std::string("DELETE FROM ") + table + " WHERE TradeID=" + t);
  }
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string("<none>") : c[0];
  }
  void Exec(const std::string& sql) { s_ << sql; }
  // Windows still open after the run are destroyed, so that the next dialog of the same case
  // starts without them. The first open window is asked for anew after each one, since destroying
  // one may take others with it.
  int RunDialog(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    const int result = Run(name, param, std::move(act));
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    return result;
  }
  static std::vector<std::wstring> OptionTexts(htmlayout::CCoolWindow* w, const wchar_t* dropdown) {
    std::vector<std::wstring> out;
    for (const element& o : Find(w, dropdown).select_all(L"option")) out.push_back(o.text());
    return out;
  }
  // Compares as numbers, so that 109.9 equals a column printed as 109.9000.
  static bool Same(const std::string& a, const char* b) { return decimal(a) == decimal(b); }

  // May hold an id several times, as loops copy to the same ids in each pass.
  std::vector<int> copies_;
};

TEST_F(TradeBatchDialogsOnServer, ThreeOrdersOfOneBuyerBecomeTheFirst) {
  Copy(9501, 9591);
  Copy(9502, 9592);
  Copy(9503, 9593);
  // The order of the ids matters: the first is the main order that stays, the others are merged
  // into it and disappear.
  std::vector<int> ids{9591, 9592, 9593};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"合并成功 !\n订单货品数 已满 3  请注意是否需要添加赠品 !");
  EXPECT_EQ(RunDialog("TradeMergeWindow", &ids,
                      [&](htmlayout::CCoolWindow* w) {
                        // A, A, B: the address warning; each address listed once.
                        EXPECT_NE(GetCtrlText(w, "#t_invalid_goods_warning").find(L"订单地址不同"), std::wstring::npos);
                        EXPECT_EQ(OptionTexts(w, L"#sd_adr").size(), 2u);
                        EXPECT_EQ(OptionTexts(w, L"#sd_salesman"), std::vector<std::wstring>{L"zhangmin"});
                        // Remarks that differ are put one after the other, each in its own
                        // brackets.
                        EXPECT_EQ(GetCtrlText(w, "#edt_customerremark"), L"【要红色】【周末送】");
                        EXPECT_EQ(GetCtrlText(w, "#edt_remark"), L"【老客户】");
                        EXPECT_EQ(GetCtrlText(w, "#sd_shop > caption"), L"雀洛旗舰店");
                        EXPECT_EQ(GetCtrlText(w, "#sd_adr > caption"), L"文三路95号");
                        in::Click(Find(w, L"#btn_save"));
                      }),
            1);
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeID IN (9592, 9593)"), "0");
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID IN (9592, 9593)"), "0");
  // 10 from the first order, 2 x 20 from the second and 59.9 from the third make 109.9; with 5
  // postage the amount to receive is 114.9.
  EXPECT_TRUE(Same(One("SELECT GoodsTotal FROM g_trade_tradelist WHERE TradeID=9591"), "109.9"));
  EXPECT_TRUE(Same(One("SELECT PostageTotal FROM g_trade_tradelist WHERE TradeID=9591"), "5"));
  EXPECT_TRUE(Same(One("SELECT RcvTotal FROM g_trade_tradelist WHERE TradeID=9591"), "114.9"));
  EXPECT_TRUE(Same(One("SELECT SellSkuCount FROM g_trade_tradelist WHERE TradeID=9591"), "4"));
  EXPECT_EQ(One("SELECT TradeNO2 FROM g_trade_tradelist WHERE TradeID=9591"), "TB9501,TB9502");
  // Payment numbers are joined as they come: PAY9502 stands twice, as repeats are not removed.
  EXPECT_EQ(One("SELECT ChargeID FROM g_trade_tradelist WHERE TradeID=9591"), "PAY9501,PAY9502,PAY9502");
  EXPECT_EQ(One("SELECT CustomerRemark FROM g_trade_tradelist WHERE TradeID=9591"), "【要红色】【周末送】");
  // 1 at 10 and 2 at 20: one line of 3 at 16.6667 whose discount keeps the total at 50.
  EXPECT_EQ(One("SELECT CONCAT(COUNT(1), ':', MIN(SellCount), ':', MIN(SellPrice), ':', MIN(DiscountMoney)) FROM "
                "g_trade_goodslist WHERE TradeID=9591 AND SpecID=1"),
            "1:3.0000:16.6667:0.0001");
  // The lines must still add up to the order's GoodsTotal: 3 x 16.6667 - 0.0001 = 50 for SKU 1,
  // plus the 59.9 of the third order.
  EXPECT_TRUE(Same(One("SELECT SUM(SellCount*SellPrice-DiscountMoney) FROM g_trade_goodslist WHERE TradeID=9591"),
                   "109.9"));
  // The platform order is not deleted with the order it belonged to but now points to the main
  // one.
  EXPECT_EQ(One("SELECT TradeID FROM g_api_tradelist WHERE BillID='QVPAY9502X'"), "9591");
  // Log lines of a merged order move over too, with its number in front so that their origin can
  // still be read.
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=9591 AND LogDetail='被合并订单(SH2026129502X):下载订单'"),
            "1");
  EXPECT_EQ(One("SELECT LogDetail FROM g_trade_log WHERE TradeID=9591 AND LogDetail LIKE '订单合并%'"),
            "订单合并,原订单编号：SH2026129501X,SH2026129502X,SH2026129503X");
  // The same account paid two of the orders and is listed twice.
  EXPECT_EQ(One("SELECT PayAccount FROM g_trade_extend WHERE TradeID=9591"), "buyer9501@pay,buyer9501@pay");
  EXPECT_NE(One("SELECT SimpleGoods FROM g_trade_extend WHERE TradeID=9591").find("纯棉T恤 小码*3"), std::string::npos);
  // The other orders' pooled numbers of status 1 go back; 2 stays; the main order's is untouched.
  EXPECT_EQ(Column("SELECT CONCAT(PostID, ':', Status) FROM g_logistic_postlist WHERE PostID LIKE 'EMS95__X' ORDER BY "
                   "PostID"),
            (std::vector<std::string>{"EMS9591X:1", "EMS9592X:0", "EMS9593X:2"}));
}

// The reply of the merge's commit is lost after the server ran it: reconnected, the
// merged orders being gone tells that it is stored, and the user is told so.
TEST_F(TradeBatchDialogsOnServer, AMergeWhoseCommitReplyIsLostIsReadBack) {
  Copy(9501, 9591);
  Copy(9502, 9592);
  Copy(9503, 9593);
  int result = 0;
  {
    // Lives in a block of its own, so that it is gone before the checks below use s_ again.
    LostCommitSession lossy(&s_);
    std::vector<int> ids{9591, 9592, 9593};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：合并成功 !");
    result = RunDialog("TradeMergeWindow", &ids, [&](htmlayout::CCoolWindow* w) {
      // Armed just before the click, not when the dialog opens, so that the commit hit is one made
      // by saving.
      lossy.Arm();
      in::Click(Find(w, L"#btn_save"));
    });
    // Makes sure that a reply was really lost; otherwise the case would have tested an ordinary
    // merge.
    EXPECT_TRUE(lossy.Dropped());
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeID IN (9592, 9593)"), "0");
  // Exactly one merge line: the merge was not run a second time after reconnecting.
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=9591 AND LogDetail LIKE '订单合并%'"), "1");
}

TEST_F(TradeBatchDialogsOnServer, AMergeOfOrdersChangedMeanwhileChangesNothing) {
  struct Case {
    const char* name;
    const char* before;  // run before the dialog opens
    // True when the change comes from the second session while the dialog is already open; the
    // other cases change the order through `before`, ahead of loading.
    bool byOtherSessionAfterLoading;
  } cases[] = {
      {"changed by another session", nullptr, true},
      {"left awaiting review", "UPDATE g_trade_tradelist SET TradeStatus=1 WHERE TradeID=9592", false},
      {"checked out by another user",
       "UPDATE g_trade_tradelist SET CheckoutOperatorID=2, CheckoutOperatorName='zhangmin' WHERE TradeID=9592", false},
  };
  soci::session other;
  // A connection of its own, so that the change reaches the dialog's session as another user's
  // would.
  soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Copy(9501, 9591);
    Copy(9502, 9592);
    if (c.before) Exec(c.before);
    std::vector<int> ids{9591, 9592};
    // The three causes lead to the same refusal, so one text serves all passes.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单已经被系统或者其它人员修改，请刷新后重新进行修改！");
    EXPECT_EQ(RunDialog("TradeMergeWindow", &ids,
                        [&](htmlayout::CCoolWindow* w) {
                          if (c.byOtherSessionAfterLoading)
                            other << "UPDATE g_trade_tradelist SET Remark='别人改了' WHERE TradeID=9592";
                          in::Click(Find(w, L"#btn_save"));
                        }),
              2);
    EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeID=9592"), "1");
    // One line for each order, as copied: none has been moved to the main order.
    EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID IN (9591, 9592)"), "2");
    EXPECT_TRUE(Same(One("SELECT GoodsTotal FROM g_trade_tradelist WHERE TradeID=9591"), "10"));
    // The source order 9501 brings no log lines along, so any line here would come from the
    // refused merge.
    EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=9591"), "0");
    // The next pass copies to the same ids, so orders and pooled numbers have to go first.
    Drop(9591);
    Drop(9592);
    Exec("DELETE FROM g_logistic_postlist WHERE PostID LIKE 'EMS95__X'");
  }
}

TEST_F(TradeBatchDialogsOnServer, AMainOrderWithAJbdCompanyIsNotMerged) {
  Copy(9501, 9591);
  Copy(9502, 9592);
  // Company 8001 is set on the first id, since the refusal looks at the main order's company.
  Exec("UPDATE g_trade_tradelist SET LogisticID=8001 WHERE TradeID=9591");
  std::vector<int> ids{9591, 9592};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"主订单物流公司为京邦达，不允许合并");
  EXPECT_EQ(RunDialog("TradeMergeWindow", &ids,
                      [&](htmlayout::CCoolWindow* w) {
                        in::Click(Find(w, L"#btn_save"));
                        // Only cancelling remains.
                        EXPECT_TRUE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
                        CloseThroughFrame(w);
                      }),
            2);
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeID IN (9591, 9592)"), "2");
}

TEST_F(TradeBatchDialogsOnServer, ASkuAddedToThreeOrdersRaisesEachByExactlyItsAmount) {
  Copy(9501, 9581);
  Copy(9502, 9582);
  Copy(9503, 9583);
  Copy(9504, 9584);  // frozen
  // Sorted by id, so that position i is the same order in the list taken before and the one taken
  // after; position 3 is the frozen one.
  const std::string before = "SELECT GoodsTotal FROM g_trade_tradelist WHERE TradeID IN (9581,9582,9583,9584) ORDER "
                             "BY TradeID";
  const std::vector<std::string> totals = Column(before);
  // The reserved count is shared by all orders, so the case works with its difference and not with
  // its absolute value.
  const std::string reserved = "SELECT OrderCount FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=7";
  const decimal reservedBefore(One(reserved));
  TradeAddGoodsParams p;
  p.TradeIDs = {9581, 9582, 9583, 9584};
  p.SpecIDs = {7};
  // 0 adds the SKU, 1 takes it away again.
  p.Mode = 0;
  EXPECT_EQ(RunDialog("TradeAddGoodsWindow", &p,
                      [&](htmlayout::CCoolWindow* w) {
                        EXPECT_EQ(GetCtrlText(w, "[field=SellCount]"), L"1");
                        EXPECT_EQ(GetCtrlText(w, "[field=TradeGoodsNO]"), L"QV0003");
                        in::SetEditValue(Find(w, L"#edt_sellcount"), L"1.5");
                        in::SetEditValue(Find(w, L"[field=SellPrice]"), L"10.25");
                        // 1.5 x 10.25 = 15.375, shown with four decimals.
                        EXPECT_EQ(GetCtrlText(w, "#edt_selltotal"), L"15.3750");
                        in::Click(Find(w, L"#btn_save"));
                        // The frozen order is refused; the dialog stays open for another try.
                        EXPECT_EQ(w->ModalResult, -1);
                        CloseThroughFrame(w);
                      }),
            2);
  const std::vector<std::string> after = Column(before);
  ASSERT_EQ(after.size(), 4u);
  // The refusal of the fourth order does not hold back the other three: each has risen by the full
  // 15.375.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(decimal(after[i]) - decimal(totals[i]), decimal("15.375")) << i;
  EXPECT_EQ(after[3], totals[3]);
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID=9584 AND SpecID=7"), "0");
  // Three orders at 1.5 pieces reserve 4.5; the frozen one reserves nothing.
  EXPECT_EQ(decimal(One(reserved)) - reservedBefore, decimal("4.5"));
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=9581 AND LogDetail LIKE '批量添加货品%'"), "1");

  // Delete mode: the money and remark rows are hidden and 1.5 pieces leave each order again.
  p.TradeIDs = {9581, 9582, 9583};
  // The frozen order is left out this time, so the run can succeed and close the dialog with 1.
  p.Mode = 1;
  EXPECT_EQ(RunDialog("TradeAddGoodsWindow", &p,
                      [&](htmlayout::CCoolWindow* w) {
                        EXPECT_EQ(Find(w, L"#trade_goods_money").get_attribute(L"style"), std::wstring(L"display:none"));
                        in::SetEditValue(Find(w, L"#edt_sellcount"), L"1.5");
                        in::Click(Find(w, L"#btn_save"));
                      }),
            1);
  // Back to the exact total from before the addition, though delete mode was given a count and no
  // price.
  EXPECT_EQ(Column(before).at(0), totals[0]);
  EXPECT_EQ(decimal(One(reserved)), reservedBefore);
}

TEST_F(TradeBatchDialogsOnServer, TheAddDialogRefusesCountsAndTotalsBelowZeroAndSendsNothing) {
  Copy(9501, 9581);
  struct Case {
    const wchar_t* count;
    const wchar_t* discount;
    const wchar_t* message;
  } cases[] = {
      {L"", L"0", L"数量输入不正确！"},
      {L"0", L"0", L"数量输入不正确！"},
      {L"0.0", L"0", L"数量输入不正确！"},
      {L"1", L"10.5", L"优惠输入不正确！"},  // price 10: a total of -0.5000
  };
  TradeAddGoodsParams p;
  p.TradeIDs = {9581};
  p.SpecIDs = {1};
  // One box per case, in the order in which the script clicks through them.
  for (const Case& c : cases) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
  EXPECT_EQ(RunDialog("TradeAddGoodsWindow", &p,
                      [&](htmlayout::CCoolWindow* w) {
                        // Set once for all cases, so that the last one comes to 1 x 10 - 10.5 =
                        // -0.5. The first three fail on the count.
                        in::SetEditValue(Find(w, L"[field=SellPrice]"), L"10");
                        for (const Case& c : cases) {
                          in::SetEditValue(Find(w, L"#edt_sellcount"), c.count);
                          in::SetEditValue(Find(w, L"[field=DiscountMoney]"), c.discount);
                          in::Click(Find(w, L"#btn_save"));
                          // After each refusal the dialog must still be open, otherwise the next
                          // case would have nothing to type into.
                          EXPECT_EQ(w->ModalResult, -1);
                        }
                        CloseThroughFrame(w);
                      }),
            2);
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID=9581"), "1");
}

TEST_F(TradeBatchDialogsOnServer, ASkuIsReplacedByCodeInEveryOrderHoldingIt) {
  Copy(9501, 9581);
  Copy(9503, 9583);  // holds no piece of SKU 1
  const std::string codeOut = One("SELECT SpecBarCode FROM g_goods_goodsspec WHERE SpecID=1");
  const std::string codeIn = One("SELECT SpecBarCode FROM g_goods_goodsspec WHERE SpecID=2");
  // With equal codes the exchange would change nothing and the checks below would prove nothing,
  // so the case stops here.
  ASSERT_NE(codeOut, codeIn);
  std::vector<int> ids{9581, 9583};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要换入或者换出的货品!");
  EXPECT_EQ(RunDialog("TradeChangeGoodsWindow", &ids,
                      [&](htmlayout::CCoolWindow* w) {
                        in::Click(Find(w, L"#btn_save"));  // no codes: nothing is sent
                        Type(w, L"#edt_tradespecbarcode", qv::Utf8ToWide(codeOut));
                        Type(w, L"#edt_specbarcode", qv::Utf8ToWide(codeIn));
                        in::Click(Find(w, L"#btn_save"));
                        // 9581 has been changed by this same click: one refused order keeps the
                        // dialog open but does not undo the others.
                        EXPECT_EQ(w->ModalResult, -1);  // 9583 refused
                        // An unknown code still calls the server, with 0 for both: all refused.
                        Type(w, L"#edt_tradespecbarcode", L"NO-SUCH-CODE");
                        in::Click(Find(w, L"#btn_save"));
                        EXPECT_EQ(w->ModalResult, -1);
                        CloseThroughFrame(w);
                      }),
            2);
  // Out is the first mark, in the second: SKU 1 left 9581 for SKU 2 at its retail price.
  EXPECT_EQ(One("SELECT CONCAT(SpecID, ':', SellCount) FROM g_trade_goodslist WHERE TradeID=9581"), "2:1.0000");
  // The order holds a single piece, so its total equals the retail price of the SKU put in.
  EXPECT_EQ(One("SELECT GoodsTotal FROM g_trade_tradelist WHERE TradeID=9581"),
            One("SELECT SpecPriceDetail FROM g_goods_goodsspec WHERE SpecID=2"));
  EXPECT_EQ(One("SELECT SpecID FROM g_trade_goodslist WHERE TradeID=9583"), "4");
  // The piece reserved moved with it; put it back for the other cases.
  Exec("UPDATE g_stock_spec SET OrderCount=OrderCount+1 WHERE SpecID=1 AND WarehouseID=1");
  // Dropping the copies deletes their rows without touching the stock counts, so both SKUs are
  // corrected by hand.
  Exec("UPDATE g_stock_spec SET OrderCount=OrderCount-1 WHERE SpecID=2 AND WarehouseID=1");
}

TEST_F(TradeBatchDialogsOnServer, ShopAndWarehouseOfThreeOrdersChangeWithTheirReservedCounts) {
  Copy(9501, 9571);
  Copy(9502, 9572);
  Copy(9503, 9573);
  // One row per warehouse, sorted: position 0 is warehouse 1, which the orders leave, and position
  // 1 is warehouse 2, which they go to.
  const std::string reserved = "SELECT CONCAT(WarehouseID, ':', OrderCount) FROM g_stock_spec WHERE SpecID=1 ORDER BY "
                               "WarehouseID";
  const std::vector<std::string> before = Column(reserved);
  // Moving reserved counts renews the SKUs' platform matches; the other cases read them.
  Exec("CREATE TEMPORARY TABLE tmp_match_times AS SELECT RecID, LastModifyTime FROM g_api_specmatch");
  std::vector<int> ids{9571, 9572, 9573};
  TradeCommonInfoModifyParam p;
  p.TradeIDs = &ids;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功");
  EXPECT_EQ(RunDialog("TradeCommonInfoModifyWindow", &p,
                      [&](htmlayout::CCoolWindow* w) {
                        in::ChooseOption(Find(w, L"#sdp_shop"), json::value(2));
                        in::ChooseOption(Find(w, L"#sdp_warehouse"), json::value(2));
                        in::Click(Find(w, L"#btn_save"));
                      }),
            1);
  EXPECT_EQ(Column("SELECT CONCAT(ShopID, ':', WarehouseID) FROM g_trade_tradelist WHERE TradeID IN (9571,9572,9573)"),
            (std::vector<std::string>{"2:2", "2:2", "2:2"}));
  const std::vector<std::string> after = Column(reserved);
  ASSERT_EQ(after.size(), 2u);
  // Takes the count from a row such as 1:12, which gives 12.
  auto count = [](const std::string& row) { return decimal(row.substr(row.find(':') + 1)); };
  EXPECT_EQ(count(before[0]) - count(after[0]), decimal(3));  // 1 + 2 pieces of SKU 1
  EXPECT_EQ(count(after[1]) - count(before[1]), decimal(3));
  // One log line names both changed fields with the new names, not the ids 2 and 2 that were
  // chosen.
  EXPECT_EQ(One("SELECT LogDetail FROM g_trade_log WHERE TradeID=9571 AND LogDetail LIKE '批量修改%'"),
            "批量修改订单界面  所在店铺 修改为\"雀洛家居专营店\";  发货仓库 修改为\"广州分仓\";  ");
  // Put the reserved counts back for the other cases.
  Exec("UPDATE g_stock_spec SET OrderCount=OrderCount+3 WHERE SpecID=1 AND WarehouseID=1");
  Exec("UPDATE g_stock_spec SET OrderCount=OrderCount-3 WHERE SpecID=1 AND WarehouseID=2");
  // The third order holds one piece of SKU 4, which moved along with the three of SKU 1.
  Exec("UPDATE g_stock_spec SET OrderCount=OrderCount+1 WHERE SpecID=4 AND WarehouseID=1");
  Exec("UPDATE g_stock_spec SET OrderCount=OrderCount-1 WHERE SpecID=4 AND WarehouseID=2");
  // Joined by RecID, so that each match gets back its own time and not a common one.
  Exec("UPDATE g_api_specmatch m JOIN tmp_match_times t ON t.RecID=m.RecID SET m.LastModifyTime=t.LastModifyTime");
  Exec("DROP TEMPORARY TABLE tmp_match_times");
}

TEST_F(TradeBatchDialogsOnServer, CashOnDeliveryAsksOutsideAnyTransactionAndAStopListsWhatIsLeft) {
  Copy(9501, 9571);
  Copy(9502, 9572);
  Copy(9503, 9573);
  // The third order's update fails on the server.
  Exec("CREATE TRIGGER trg_test_batch_stop BEFORE UPDATE ON g_trade_tradelist FOR EACH ROW BEGIN IF NEW.TradeID = "
       "9573 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '测试停止'; END IF; END");
  std::vector<int> ids{9571, 9572, 9573};
  TradeCommonInfoModifyParam p;
  p.TradeIDs = &ids;
  boxes_.ExpectMessageBox(win::IDYES)
      .Text(L"你确定要把所选中订单全部改成货到付款？货到付款使用专用的物流方式")
      .Before([] { EXPECT_FALSE(InTransaction()); });
  // No text is given, since only the beginning of the message is checked further down.
  boxes_.ExpectMessageBox(win::IDOK);
  EXPECT_EQ(RunDialog("TradeCommonInfoModifyWindow", &p,
                      [&](htmlayout::CCoolWindow* w) {
                        in::ChooseOption(Find(w, L"#sdp_accounttype"), json::value(4));
                        in::Click(Find(w, L"#btn_save"));
                      }),
            1);
  // Searching backwards from position 0 can match nowhere but at the start, so this tests for the
  // prefix.
  EXPECT_EQ(boxes_.Boxes().at(1).text.rfind(L"修改失败", 0), 0u);
  // No shop chosen and no own setting: the common company 1; the waybill number cleared.
  EXPECT_EQ(Column("SELECT CONCAT(ChargeType, ':', LogisticID, ':', PostID) FROM g_trade_tradelist WHERE TradeID IN "
                   "(9571,9572,9573) ORDER BY TradeID"),
            (std::vector<std::string>{"4:1:", "4:1:", "1:9501:EMS9573X"}));
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=9573 AND LogDetail LIKE '批量修改%'"), "0");
}

// Each order's change and its log line are one: whichever of the two fails for the
// second order, that order is left as it was, the first stays changed with its line,
// and the report lists exactly the orders not changed.
TEST_F(TradeBatchDialogsOnServer, AFailureInEitherStatementOfAnOrderLeavesItWhole) {
  struct Case {
    const char* failing;
    // Just the head of the trigger; the creating statement adds the common end that raises the
    // error. Both strings therefore stop after the condition on order 9572.
    const char* trigger;
  } cases[] = {
      {"the change", "BEFORE UPDATE ON g_trade_tradelist FOR EACH ROW BEGIN IF NEW.TradeID = 9572"},
      {"the log line", "BEFORE INSERT ON g_trade_log FOR EACH ROW BEGIN IF NEW.TradeID = 9572"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    Copy(9501, 9571);
    Copy(9502, 9572);
    Copy(9503, 9573);
    Exec(std::string("CREATE TRIGGER trg_test_batch_stop ") + c.trigger +
         " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '测试停止'; END IF; END");
    StandInWindows standIns;
    TradeErrorRows report;
    // Takes the place of the report window and keeps a copy of its rows, so that they can be
    // checked once the dialog is gone.
    standIns.Register("InvalidListWindow", 1, [&](const StandInRun&, void* p) {
      report = static_cast<const InvalidListParams*>(p)->rows;
    });
    std::vector<int> ids{9571, 9572, 9573};
    TradeCommonInfoModifyParam p;
    p.TradeIDs = &ids;
    boxes_.ExpectMessageBox(win::IDOK);
    EXPECT_EQ(RunDialog("TradeCommonInfoModifyWindow", &p,
                        [&](htmlayout::CCoolWindow* w) {
                          in::ChooseOption(Find(w, L"#sdp_shop"), json::value(2));
                          in::Click(Find(w, L"#btn_save"));
                        }),
              1);
    EXPECT_EQ(boxes_.Boxes().back().text.rfind(L"修改失败", 0), 0u);
    // Puts the shop and the number of log lines of an order side by side: 2:1 is changed and
    // logged, 1:0 is neither. A half-done order would read 2:0 or 1:1.
    EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', ShopID, ':', (SELECT COUNT(1) FROM g_trade_log l WHERE "
                     "l.TradeID=t.TradeID AND l.LogDetail LIKE '批量修改%')) FROM g_trade_tradelist t WHERE TradeID "
                     "IN (9571,9572,9573) ORDER BY TradeID"),
              (std::vector<std::string>{"9571:2:1", "9572:1:0", "9573:1:0"}));
    ASSERT_EQ(report.size(), 2u);
    // The order that failed is listed with the server's own message, the one after it as not
    // changed, because the run stops at the first failure.
    EXPECT_EQ(report[0].at(0), L"SH2026129502X");
    EXPECT_NE(report[0].at(1).find(L"测试停止"), std::wstring::npos) << qv::WideToUtf8(report[0].at(1));
    EXPECT_EQ(report[1], (TradeErrorRow{L"SH2026129503X", L"未修改"}));
    // The next pass creates a trigger of the same name, and this one would act on its copies as
    // well.
    Exec("DROP TRIGGER trg_test_batch_stop");
    for (int id : copies_) Drop(id);
    copies_.clear();
    Exec("DELETE FROM g_logistic_postlist WHERE PostID LIKE 'EMS95__X'");
  }
}

// The reply of the first order's commit is lost after the server ran it: reconnected,
// its last change time tells it changed; the run stops there and the report lists
// exactly the orders not changed.
TEST_F(TradeBatchDialogsOnServer, ABatchChangeWhoseCommitReplyIsLostReportsWhatChanged) {
  Copy(9501, 9571);
  Copy(9502, 9572);
  Copy(9503, 9573);
  StandInWindows standIns;
  TradeErrorRows report;
  standIns.Register("InvalidListWindow", 1, [&](const StandInRun&, void* p) {
    report = static_cast<const InvalidListParams*>(p)->rows;
  });
  int result = 0;
  {
    LostCommitSession lossy(&s_);
    std::vector<int> ids{9571, 9572, 9573};
    TradeCommonInfoModifyParam p;
    p.TradeIDs = &ids;
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改失败\n网络中断，已重新连接，其后的订单未修改");
    result = RunDialog("TradeCommonInfoModifyWindow", &p, [&](htmlayout::CCoolWindow* w) {
      in::ChooseOption(Find(w, L"#sdp_shop"), json::value(2));
      // Armed after the shop is chosen and right before saving, so the first order's commit is the
      // one that loses its reply.
      lossy.Arm();
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_TRUE(lossy.Dropped());
  }
  EXPECT_EQ(result, 1);
  // The first order has its new shop and a single log line: its change was found to be stored and
  // was not repeated.
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', ShopID, ':', (SELECT COUNT(1) FROM g_trade_log l WHERE "
                   "l.TradeID=t.TradeID AND l.LogDetail LIKE '批量修改%')) FROM g_trade_tradelist t WHERE TradeID "
                   "IN (9571,9572,9573) ORDER BY TradeID"),
            (std::vector<std::string>{"9571:2:1", "9572:1:0", "9573:1:0"}));
  // The first order must not appear, since it did change. The second was never tried, so it
  // carries the plain note and no server error.
  EXPECT_EQ(report, (TradeErrorRows{{L"SH2026129502X", L"未修改"}, {L"SH2026129503X", L"未修改"}}));
}

TEST_F(TradeBatchDialogsOnServer, CashOnDeliveryTakesTheShopsOwnCompanyButAJbdCompanySparesMergedOrders) {
  Copy(9501, 9571);
  Copy(9502, 9572);
  // More than one platform number, separated by a comma, is what makes this order count as merged.
  Exec("UPDATE g_trade_tradelist SET TradeNO2='TB1,TB2' WHERE TradeID=9572");  // a merged order
  // The shop's id ends the key, so this setting applies to shop 3, chosen below. An existing row
  // is overwritten.
  Exec("INSERT INTO g_cfg_sys (CfgKey, CfgValue, Description) VALUES ('logi_CodLogisticsId_3', '8001', '') "
       "ON DUPLICATE KEY UPDATE CfgValue='8001'");
  std::vector<int> ids{9571, 9572};
  TradeCommonInfoModifyParam p;
  p.TradeIDs = &ids;
  // Nothing chosen: refused, the dialog stays open; then shop 3 with cash on delivery.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要修改的字段");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定要把所选中订单全部改成货到付款？货到付款使用专用的物流方式");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功");
  EXPECT_EQ(RunDialog("TradeCommonInfoModifyWindow", &p,
                      [&](htmlayout::CCoolWindow* w) {
                        in::Click(Find(w, L"#btn_save"));
                        EXPECT_EQ(w->ModalResult, -1);
                        in::ChooseOption(Find(w, L"#sdp_shop"), json::value(3));
                        in::ChooseOption(Find(w, L"#sdp_accounttype"), json::value(4));
                        in::Click(Find(w, L"#btn_save"));
                      }),
            1);
  // This row is no copy of an order, so TearDown would leave it behind for the other cases.
  Exec("DELETE FROM g_cfg_sys WHERE CfgKey='logi_CodLogisticsId_3'");
  // Both orders get the shop and the charge type, but the merged one keeps its company 9501
  // instead of taking 8001.
  EXPECT_EQ(Column("SELECT CONCAT(ShopID, ':', ChargeType, ':', LogisticID) FROM g_trade_tradelist WHERE TradeID IN "
                   "(9571,9572) ORDER BY TradeID"),
            (std::vector<std::string>{"3:4:8001", "3:4:9501"}));
}

}  // namespace
}  // namespace qvtest
