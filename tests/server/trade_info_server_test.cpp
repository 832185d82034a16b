// The order edit window on the private MariaDB with the demo data, the modification
// stand-in and the change-time trigger, logged in as admin: a change by a second
// session makes the save stale, a save stores what the page shows (a pack becomes
// its members with the same total), and a save with review moves the order to 5.
// Orders changed here are put back (the area shares one database).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/decimal.h"
#include "goods/picker_fixture.h"
#include "orders/trade_info/trade_info_window.h"
#include "services/trade_utils/order_dialog_params.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Each case drives the window through Open and then reads the stored order back through One. The
// window writes to the shared demo database, so a case that changes an order also has to write the
// old values back itself: TearDown here resets settings, not rows.
class TradeInfoOnServer : public PickerOnServer {
 protected:
  // The base fixture comes up first and goes down last. The settings are reset at both ends, so a
  // choice made in one case does not carry into the next.
  void SetUp() override {
    PickerOnServer::SetUp();
    ResetTradeInfoSettingsForTest();
    CurrentUserRecord admin;
    // UID 1 is the operator the log query in the save case looks for (OperatorID=1).
    admin.UID = 1;
    admin.UserName = L"admin";
    admin.GroupIds = L"0";
    BasicTools::SetCurrentUser(admin);
  }
  void TearDown() override {
    ResetTradeInfoSettingsForTest();
    PickerOnServer::TearDown();
  }
  // Hands act to Run and returns the window's result. The result is taken before the clean-up
  // loop, which destroys any window still open so that the next case starts with none.
  int Open(int tradeId, const wchar_t* from, std::function<void(htmlayout::CCoolWindow*)> act) {
    TradeInfoModifyParam p;
    p.TradeID = tradeId;
    p.TradeFrom = from;
    const int result = Run("TradeInfoModifyWindow", &p, std::move(act));
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    return result;
  }
  // A second user's session on the same database.
  void OpenSecondSession(soci::session& other) {
    // The caller owns the session. It is a connection apart from s_, so its updates come from
    // someone other than the window under test.
    soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  }
  // First column of the first row. No row gives an empty string, so a missing order shows up as a
  // failed comparison instead of an exception.
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // The rows are looked up at each call, so the count and the indexes are right again after goods
  // have been added to the list.
  static std::vector<element> Lines(htmlayout::CCoolWindow* w) {
    return Find(w, L"#tradegoods_list").select_all(L":root > tr[rec_id]");
  }
  // The soci statement is a temporary that runs at the end of the expression, so the change is
  // made before Exec returns.
  void Exec(const std::string& sql) { s_ << sql; }
};

TEST_F(TradeInfoOnServer, AChangeByAnotherSessionMakesTheSaveStale) {
  // Read before the first update below, because the last statement of the case puts this text
  // back.
  const std::string before = One("SELECT Remark FROM g_trade_tradelist WHERE TradeID=8004");
  soci::session b;
  OpenSecondSession(b);
  // B changed it just now, so A's load and B's next change fall in the same second.
  b << "UPDATE g_trade_tradelist SET Remark='B先改' WHERE TradeID=8004";
  // Registered before Open, since the box comes up during the save click inside the callback.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单已经被系统或者其它人员修改，请刷新后重新进行修改！");
  EXPECT_EQ(Open(8004, L"1",
                 [&](htmlayout::CCoolWindow* w) {
                   // The order matters: this change falls between the window's load and the click
                   // on save, and it is what the save has to notice.
                   b << "UPDATE g_trade_tradelist SET Remark='B又改' WHERE TradeID=8004";
                   in::SetEditValue(Find(w, L"#edt_sndto"), L"A改的人");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            2);
  // Two separate proofs: the remark shows that the other session's text survived, and the
  // recipient shows that none of the refused edit was written.
  EXPECT_EQ(One("SELECT Remark FROM g_trade_tradelist WHERE TradeID=8004"), "B又改");
  EXPECT_EQ(One("SELECT SndTo FROM g_trade_tradelist WHERE TradeID=8004"), "朱芳");
  // Bound as a value, so quotes in the old remark need no escaping.
  b << "UPDATE g_trade_tradelist SET Remark=:r WHERE TradeID=8004", soci::use(before);
}

TEST_F(TradeInfoOnServer, ASaveStoresWhatThePageShows) {
  // Filled inside the callback just before the save click, because the controls can't be read once
  // Open has returned.
  std::wstring pageTotal, goodsTotal, postage, favourable, packTotal;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功");
  EXPECT_EQ(Open(8001, L"2",
                 [&](htmlayout::CCoolWindow* w) {
                   // An ASSERT in here leaves the lambda and not the test, so the checks and the
                   // restoring SQL after Open still run.
                   ASSERT_EQ(Lines(w).size(), 2u);
                   in::SetEditValue(Lines(w)[0].find_first(L"[field=SellCount]"), L"3");
                   in::SetEditValue(Lines(w)[0].find_first(L"[field=Discount]"), L"0.9");
                   // The pack by its merchant code, priced below its members.
                   in::ChooseOption(Find(w, L"#sel_addgoods_type"), json::value(L"1"));
                   in::TypeText(Find(w, L"#edt_addgoods_inputcode"), L"6900001000069");
                   in::Key(*w->root().document(), htmlayout::VK_RETURN);
                   ASSERT_EQ(Lines(w).size(), 3u);
                   // Index 2 is the line just added, behind the two original ones. The price has
                   // an odd number of cents: half of 180.01 is 90.005, so members rounded on their
                   // own could miss the pack's total by a cent.
                   in::SetEditValue(Lines(w)[2].find_first(L"[field=SellPrice]"), L"180.01");
                   packTotal = GetElemText(Lines(w)[2], "[field=SellTotal]");
                   ASSERT_TRUE(in::SetEditValue(Find(w, L"#edit_postage_total"), L"12"));
                   pageTotal = GetCtrlText(w, "#span_all_selltotal");
                   goodsTotal = GetCtrlText(w, "#edit_goods_total");
                   postage = GetCtrlText(w, "#edit_postage_total");
                   favourable = GetCtrlText(w, "#edit_favourable_total");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  // Compares numbers, not text, because the column and the page may write the same amount with
  // different decimals.
  auto same = [](const std::string& stored, const std::wstring& page) {
    return decimal(stored) == decimal(page);
  };
  // From here to the restore the checks are EXPECT, not ASSERT, so a mismatch can't skip the
  // statements that put the order back.
  EXPECT_TRUE(same(One("SELECT SUM(SellCount*SellPrice-DiscountMoney) FROM g_trade_goodslist WHERE TradeID=8001"),
                   pageTotal));
  EXPECT_TRUE(same(One("SELECT GoodsTotal FROM g_trade_tradelist WHERE TradeID=8001"), goodsTotal));
  EXPECT_TRUE(same(One("SELECT PostageTotal FROM g_trade_tradelist WHERE TradeID=8001"), postage));
  EXPECT_TRUE(same(One("SELECT FavourableTotal FROM g_trade_tradelist WHERE TradeID=8001"), favourable));
  // The pack became its two members, with the pack line's total between them.
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID=8001 AND SplitFitID=31"), "2");
  EXPECT_TRUE(same(One("SELECT SUM(SellCount*SellPrice-DiscountMoney) FROM g_trade_goodslist WHERE TradeID=8001 AND "
                       "SplitFitID=31"),
                   packTotal));
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID=8001 AND SpecID=69"), "0");
  // A prefix test, which holds whether the column reads 7 or 7.0000. The original lines give 3 and
  // 1, and the pack's members the other 3.
  EXPECT_EQ(One("SELECT SellSkuCount FROM g_trade_tradelist WHERE TradeID=8001").rfind("7", 0), 0u);
  // MySQL's LIKE treats the square bracket as a plain character, so the pattern asks for the
  // literal text with the bracket.
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=8001 AND OperatorID=1 AND LogDetail LIKE '%添加货品[%'"),
            "1");

  // The members go first, because the update two statements down touches every line of the order
  // and should meet just the two original ones. The restored totals agree with each other: 188.8
  // goods plus 10 postage less 0 discount is 198.8.
  Exec("DELETE FROM g_trade_goodslist WHERE TradeID=8001 AND SplitFitID=31");
  Exec("DELETE FROM g_trade_log WHERE TradeID=8001");
  Exec("UPDATE g_trade_goodslist SET SellCount=1, DiscountMoney=0 WHERE TradeID=8001");
  Exec("UPDATE g_trade_tradelist SET GoodsTotal=188.8, PostageTotal=10, FavourableTotal=0, RcvTotal=198.8, "
       "SellSkuCount=2, GoodsTypeCount=2 WHERE TradeID=8001");
}

TEST_F(TradeInfoOnServer, SaveAndReviewMovesTheOrderToFive) {
  // The case starts the order from status 2, but the clean-up below writes 1.
  Exec("UPDATE g_trade_tradelist SET TradeStatus=2 WHERE TradeID=8005");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改并自动审核成功!");
  EXPECT_EQ(Open(8005, L"1",
                 [&](htmlayout::CCoolWindow* w) {
                   // An edit goes along with the review, so the checks can tell a save with review
                   // from a review that drops the page's changes.
                   in::SetEditValue(Find(w, L"#edt_snd_zip"), L"310013");
                   in::Click(Find(w, L"#btn_save_check"));
                 }),
            1);
  EXPECT_EQ(One("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=8005"), "5");
  EXPECT_EQ(One("SELECT Zip FROM g_trade_tradelist WHERE TradeID=8005"), "310013");
  // The reviewer and review time are cleared together with the status, so the order no longer
  // looks reviewed to later cases.
  Exec("UPDATE g_trade_tradelist SET TradeStatus=1, Zip='', ChkTime=NULL, ChkOperatorID=0 WHERE TradeID=8005");
  Exec("DELETE FROM g_trade_log WHERE TradeID=8005");
}

}  // namespace
}  // namespace qvtest
