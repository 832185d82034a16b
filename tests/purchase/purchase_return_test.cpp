// The purchase-return editor: the return's transitions, the pack split and the change
// texts on their own, then the editor on the private MariaDB with the demo data,
// opened by name and driven as a user would.
#include <gtest/gtest.h>

#include "purchase/purchase_order_fixture.h"
#include "purchase/purchase_return_new/purchase_return_window.h"
#include "services/goods_utils/picker_params.h"
#include "services/purchase_utils/purchase_params.h"
#include "services/purchase_utils/purchase_return_records.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using PurchaseUtils::PurchaseReturnAction;
using PurchaseUtils::PurchaseReturnState;

// The flags move independently of each other, and the status turns to 2 (已完成) only once both the
// send flag and the settle flag are set, whichever comes second. The check flag plays no part in
// that: a sent and settled return completes with it at 0 or at 1.
TEST(PurchaseReturnRecords, TransitionsKeepTheFlagsApartAndCompleteOnlyWhenShippedAndSettled) {
  struct Case {
    const char* name;
    PurchaseReturnState before;
    PurchaseReturnAction action;
    bool allowed;
    PurchaseReturnState after;
  };
  // A state reads status, check, send, settle. Sending {0, 0, 0, 1} sets the third figure and, as
  // the fourth is already 1, lifts the status to 2. The two undo-send actions differ only in the
  // status: from {2, 0, 1, 1} the send list leaves 2 and the query goes back to 0. A refused case
  // leaves its last state empty, since it is not read.
  const Case cases[] = {
      {"send a settled return", {0, 0, 0, 1}, PurchaseReturnAction::kSend, true, {2, 0, 1, 1}},
      {"settle a shipped return", {0, 1, 1, 0}, PurchaseReturnAction::kSettle, true, {2, 1, 1, 1}},
      {"send only", {0, 0, 0, 0}, PurchaseReturnAction::kSend, true, {0, 0, 1, 0}},
      {"send twice", {0, 0, 1, 0}, PurchaseReturnAction::kSend, false, {}},
      {"send a cancelled one", {1, 0, 0, 0}, PurchaseReturnAction::kSend, false, {}},
      {"undo send in the send list", {2, 0, 1, 1}, PurchaseReturnAction::kUndoSendInSendList, true, {2, 0, 0, 1}},
      {"undo send in the query", {2, 0, 1, 1}, PurchaseReturnAction::kUndoSendInQuery, true, {0, 0, 0, 1}},
      {"undo settle in the query", {2, 0, 1, 1}, PurchaseReturnAction::kUndoSettle, true, {0, 0, 1, 0}},
      {"undo a check never made", {0, 0, 0, 0}, PurchaseReturnAction::kUndoCheck, false, {}},
      {"check", {0, 0, 0, 0}, PurchaseReturnAction::kCheck, true, {0, 1, 0, 0}},
      {"cancel keeps the flags", {0, 1, 1, 0}, PurchaseReturnAction::kCancel, true, {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is empty when the action is refused, so presence is compared with the allowed
    // column before the new state is read.
    const auto next = PurchaseUtils::ApplyReturnAction(c.before, c.action);
    ASSERT_EQ(next.has_value(), c.allowed);
    if (next) {
      EXPECT_EQ(*next, c.after);
    }
  }
  EXPECT_STREQ(PurchaseUtils::PurchaseReturnTransitionOf(PurchaseReturnAction::kCreate).log, L"手工新建采购退货单");
  EXPECT_STREQ(PurchaseUtils::PurchaseReturnStatusText(2), L"已完成");
  EXPECT_STREQ(PurchaseUtils::PurchaseReturnFlagText(0), L"否");
}

// Splitting keeps the discount and works the price back from the member's share of the pack's
// amount, so price, discount and count still multiply to that share.
TEST(PurchaseReturnRecords, APackMemberKeepsPriceTimesDiscountTimesCountEqualToItsAmount) {
  purchase_return::ReturnPageLine pack;
  pack.Count = decimal(2);
  pack.Price = decimal(50);
  pack.PriceDis = decimal(L"0.9");
  pack.Remark = L"包装破损";
  // The pack is worth 2 x 50 x 0.9 = 90. The member comes 3 to a pack with a 0.4 share, so its
  // count is 2 x 3 = 6, its amount 90 x 0.4 = 36, and its price 36 / (6 x 0.9) = 6.6667.
  const auto v = purchase_return::SplitReturnPack(pack, {101, decimal(3), decimal(L"0.4")});
  EXPECT_EQ(v.GoodsCount.ToString(4) + "|" + v.Price.ToString(4) + "|" + v.PriceDis.ToString(4) + "|" +
                v.Amount.ToString(4),
            "6.0000|6.6667|0.9000|36.0000");
  // The pack's own remark stays in front and the split note is appended to it without a separator.
  EXPECT_EQ(v.Remark, L"包装破损组合装拆分");
  // What a merge or a bill recomputes from the stored figures comes back to the amount.
  EXPECT_EQ((v.Price * v.PriceDis * v.GoodsCount).ToString(2), "36.00");
}

TEST(PurchaseReturnRecords, ChangeTextsOfAnEditedReturn) {
  using purchase_return::BuildReturnChangeText;
  // After the id come price, discount and quantity, then code, name and specification. The stored
  // figures are texts while the current line holds decimals, so the comparison has to be by value
  // and not by spelling.
  const std::vector<purchase_return::SnapshotLine> snapshot = {{1, L"10", L"1", L"2", L"A1", L"Cup", L"Red"}};
  const auto now = [](const wchar_t* num, const wchar_t* price) {
    return purchase_return::CurrentLine{1, L"A1", L"Cup", L"Red", decimal(num), decimal(price), decimal(1)};
  };
  // A change to one figure prints all three: only the quantity moves from 2 to 3 here, yet
  // discount and price are listed with equal old and new values.
  EXPECT_EQ(BuildReturnChangeText({}, true, snapshot, {now(L"3", L"10")}),
            L"修改货品[商家编码:A1 品名：Cup 规格:Red 数量:2.00] 为 [ 数量:3.00] [折扣:1.00] 为 [ 折扣:1.00]  "
            L"[单价:10.00] 为 [ 单价:10.00] ");
  // 2 and 2.0000 are the same quantity.
  EXPECT_EQ(BuildReturnChangeText({}, true, snapshot, {now(L"2.0000", L"10.0000")}), L"");
  // A header field is told only when its old and new texts differ, so the supplier pair 甲/甲 is
  // left out. With the second argument false the lines are passed over, although the quantity went
  // from 2 to 3.
  EXPECT_EQ(BuildReturnChangeText({{L"出库仓库", L"杭州主仓", L"广州分仓"}, {L"供货商", L"甲", L"甲"}}, false, snapshot,
                                  {now(L"3", L"10")}),
            L"出库仓库从\"杭州主仓\"修改为\"广州分仓\";  ");
  const purchase_return::CurrentLine added{2, L"B2", L"Pot", L"", decimal(L"1.5"), decimal(3), decimal(1)};
  EXPECT_EQ(BuildReturnChangeText({}, true, snapshot, {now(L"2", L"10"), added}),
            L"添加货品[商家编码:B2 品名：Pot 规格: 数量:1.50]  ");
  // A deleted line says nothing.
  EXPECT_EQ(BuildReturnChangeText({}, true, snapshot, {}), L"");
}

// Drives the editor against real tables. Rows a test adds are recognised by ids above the marks
// taken in SetUp, which lets TearDown remove them without touching the demo data.
class PurchaseReturnEditor : public PurchaseOrderOnServer {
 protected:
  // The number 27101 serves three tables in these tests: this provider, the towel's SKU and the
  // pending demo return.
  static constexpr int kReturnProvider = 27101;
  static constexpr int kWarehouse = 1;
  static constexpr const wchar_t* kTowel = L"6927100000001";       // SKU 27101, its default barcode
  static constexpr const wchar_t* kTowelOther = L"6927100000011";  // SKU 27101, another barcode
  static constexpr const wchar_t* kCupOther = L"6927100000022";    // SKU 27102, which has no default barcode
  static constexpr const wchar_t* kGiftBox = L"6927100000003";     // pack 27103
  static constexpr const wchar_t* kEmptyBox = L"6927100000004";    // pack 27104 without members

  void SetUp() override {
    PurchaseOrderOnServer::SetUp();
    // The demo goods are unblocked for the length of a test; TearDown blocks the same id range
    // again.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 27101 AND 27104");
    // Must be read before the test writes anything, since a later mark would leave the test's own
    // rows behind. On an empty table MAX gives NULL, and the 0 put in its place makes every row
    // count as new.
    lastReturn_ = One("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_return");
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_purchasereturn_log");
    SetWholeCounts(false);
  }
  void TearDown() override {
    const std::string newer = " WHERE OrderID>" + lastReturn_;
    // Log rows go by their own RecID and not by order, which also catches rows written for a
    // return older than the mark.
    Exec("DELETE FROM g_purchasereturn_log WHERE RecID>" + lastLog_);
    Exec("DELETE FROM g_purchase_returnbarcode" + newer);
    Exec("DELETE FROM g_purchase_returndetail" + newer);
    Exec("DELETE FROM g_purchase_return" + newer);
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 27101 AND 27104");
    // Set back to '1' after each test, whether or not the test switched the panel off.
    Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='trade_bPurchaseOrder_ShowBarcodeInfo'");
    PurchaseOrderOnServer::TearDown();
  }

  // A null param opens a new return; editing and viewing pass the JSON made by OrderEditorParams.
  // The result is the window's own: 1 after an edit was saved, something else after a refused one.
  int OpenReturn(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseReturnWindow", param, std::move(act));
  }
  // Needs to run before the first scan, because scanning without a provider only brings up the
  // message to choose one.
  static void ChooseHeader(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(kReturnProvider)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_ware"), json::value(kWarehouse)));
    qvview::Pump();
  }
  // Types into a line's cell and leaves it, as a user moving on.
  static void TypeAndLeave(htmlayout::CCoolWindow* w, int spec, const wchar_t* field, const std::wstring& text) {
    TypeInto(Line(w, spec), field, text);
    // Moving the focus away is what makes the editor check the cell and bring amounts and tallies
    // up to date, so the text alone would not be enough.
    Find(w, L"#edit_barcode").set_focus();
    qvview::Pump();
  }
  // The barcode panel as "code=count" rows, in order.
  static std::wstring Tallies(htmlayout::CCoolWindow* w) {
    std::wstring out;
    const element panel = Find(w, L"#tab_goodsbarcode_list");
    // Starts at 1 because the panel's first child is not a tally row. A missing panel gives an
    // empty string, the same as a panel without rows.
    for (unsigned i = 1; panel && i < panel.children_count(); ++i) {
      const element row = panel.child(i);
      out += CellOf(row, L"BarCode") + L"=" + CellOf(row, L"CheckCount") + L";";
    }
    return out;
  }
  std::vector<std::string> StoredReturnLines(const std::string& order) {
    // RecID order is the order of writing, so the expected lists below also check the sequence of
    // the lines. The casts keep the stored four decimals visible, as in 6.0000.
    return Column("SELECT CONCAT(SpecID, '|', CAST(GoodsCount AS CHAR), '|', CAST(Price AS CHAR), '|', "
                  "CAST(PriceDis AS CHAR), '|', CAST(Amount AS CHAR), '|', Remark) FROM g_purchase_returndetail "
                  "WHERE OrderID=" + order + " ORDER BY RecID");
  }
  std::string NewReturns() { return One("SELECT COUNT(*) FROM g_purchase_return WHERE OrderID>" + lastReturn_); }
  // This is the highest id in the table, whoever made it. It names the test's own return only if
  // one was saved, which is why tests pair it with NewReturns.
  std::string LastReturn() { return One("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_return"); }
  // A copy of the pending demo return 27101 with its lines and tallies.
  std::string CopyOfDemoReturn() {
    // Status is forced to 0 and the check, send and settle flags are left to their column
    // defaults, so the copy can be edited. Its id lies above the mark and TearDown removes it.
    Exec("INSERT INTO g_purchase_return (OrderNO, ProviderID, WarehouseID, AOrderID, FlagID, MoneyTotal, CurStatus, "
         "RegOperatorID, RegDate, Remark) SELECT 'CT-COPY', ProviderID, WarehouseID, AOrderID, FlagID, MoneyTotal, 0, "
         "RegOperatorID, RegDate, Remark FROM g_purchase_return WHERE OrderID=27101");
    const std::string id = LastReturn();
    // Copying in RecID order keeps the towel as the first line, which the tests rely on when they
    // read front().
    Exec("INSERT INTO g_purchase_returndetail (OrderID, SpecID, GoodsCount, Price, PriceDis, Amount, Remark) SELECT " +
         id + ", SpecID, GoodsCount, Price, PriceDis, Amount, Remark FROM g_purchase_returndetail WHERE OrderID=27101 "
              "ORDER BY RecID");
    Exec("INSERT INTO g_purchase_returnbarcode (OrderID, SpecID, Barcode, BarcodeCount, bFit) SELECT " + id +
         ", SpecID, Barcode, BarcodeCount, bFit FROM g_purchase_returnbarcode WHERE OrderID=27101");
    return id;
  }

  StandInWindows standIns_;
  // Kept as text because they are only ever spliced into SQL.
  std::string lastReturn_, lastLog_;
};

TEST_F(PurchaseReturnEditor, PickingScanningAndTheCellChecks) {
  std::wstring picked, scanned, tally, applied;
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    auto* p = static_cast<SpecPickParams*>(param);
    // The picks go back to the editor through the vector in the parameters; the registered 1 is
    // the window's result.
    if (p && p->SpecVector) *p->SpecVector = {27101, 27102};
  });
  struct CellCase {
    const wchar_t* field;
    const wchar_t* text;
    const wchar_t* message;  // null: accepted
  };
  // Both ends of the discount range, 0 and 1, are accepted and 1.5 is not. An empty price is
  // refused with the same words as a bad quantity.
  const CellCase cells[] = {
      {L"num", L"0", L"请输入大于0的整数"},       {L"num", L"abc", L"请输入大于0的整数"},
      {L"PriceDis", L"1.5", L"请输入大于0小于1的小数"}, {L"PriceDis", L"1", nullptr},
      {L"PriceDis", L"0", nullptr},               {L"Price", L"", L"请输入大于0的整数"},
  };
  // The expected boxes are queued in table order, the order in which the loop inside the window
  // brings them up.
  for (const CellCase& c : cells)
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseHeader(w);
    // Repeated scans of one barcode raise the same line and the same tally: 3 x 7.5 = 22.5, with a
    // single tally row of 3.
    for (int i = 0; i < 3; ++i) Scan(w, kTowel);
    scanned = CellOf(Line(w, 27101), L"num") + L"|" + CellOf(Line(w, 27101), L"Amount");
    tally = Tallies(w);
    // The picker's SKU 27101 is on the return: raised; 27102 is new at the provider's price (none: 0).
    in::Click(Find(w, L"#btn_new_items"));
    qvview::Pump();
    // The pick takes the towel from 3 to 4 and adds one cup. The total is 4 x 7.5 = 30, as the
    // cup's price of 0 adds nothing.
    picked = CellOf(Line(w, 27101), L"num") + L"|" + CellOf(Line(w, 27102), L"num") + L"|" +
             CellOf(Line(w, 27102), L"Price") + L"|" + CellOf(Line(w, 27102), L"PriceDis") + L"|" +
             Text(w, "#goods_count");
    for (const CellCase& c : cells) {
      SCOPED_TRACE(qv::WideToUtf8(std::wstring(c.field) + L"=" + c.text));
      TypeAndLeave(w, 27101, c.field, c.text);
      if (!c.message) {
        // The accepted cases in the table are all discounts, so this one column is enough to look
        // at.
        EXPECT_EQ(CellOf(Line(w, 27101), L"PriceDis"), c.text);
      }
      // Put back what a good cell holds before the next case.
      Put(Line(w, 27101), c.field, c.field == std::wstring(L"PriceDis") ? L"1.0000" : L"4");
    }
    // Replaces the 4 that the last price case left in the cell. Applied to all lines, 9 gives 4 x
    // 9 = 36 for the towel and 1 x 9 for the cup, 45 together.
    TypeAndLeave(w, 27101, L"Price", L"9");
    in::Click(Find(w, L"#btn_apply_to_all"));
    qvview::Pump();
    applied = CellOf(Line(w, 27101), L"Price") + L"|" + CellOf(Line(w, 27102), L"Price") + L"|" +
              CellOf(Line(w, 27102), L"Amount") + L"|" + Text(w, "#goods_count");
  });
  EXPECT_EQ(scanned, L"3.0000|22.5000");
  EXPECT_EQ(tally, L"6927100000001=3;");
  EXPECT_EQ(picked, L"4.0000|1|0.0000|1.0000|30.0000");
  EXPECT_EQ(applied, L"9.0000|9.0000|9.0000|45.0000");
}

TEST_F(PurchaseReturnEditor, BarcodeTalliesFollowScansAndQuantities) {
  std::wstring afterFive, afterFour, afterDelete, noDefault;
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除所选择的货品?");
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseHeader(w);
    Scan(w, kTowelOther);
    Scan(w, kTowelOther);
    // Two pieces were scanned on the other barcode, so the 3 that are missing from 5 are booked on
    // the default barcode.
    TypeAndLeave(w, 27101, L"num", L"5");
    afterFive = Tallies(w);
    // The tallies now hold 5, more than the line's 4. The split cannot be kept, so the scanned row
    // goes and the whole 4 is booked on the default barcode.
    TypeAndLeave(w, 27101, L"num", L"4");
    afterFour = Tallies(w);
    // An SKU without a default barcode counts only what was scanned.
    Scan(w, kCupOther);
    TypeAndLeave(w, 27102, L"num", L"3");
    noDefault = Tallies(w);
    // Clears any selection left by the scans, so that the delete takes the towel alone and the
    // cup's tally must survive.
    Find(w, L"#purchase_list").xcall("unselect_all", {});
    Line(w, 27101).set_state(htmlayout::STATE_CHECKED, 0);
    in::Click(Find(w, L"#btn_del_items"));
    qvview::Pump();
    afterDelete = Tallies(w);
  });
  EXPECT_EQ(afterFive, L"6927100000011=2;6927100000001=3;");
  EXPECT_EQ(afterFour, L"6927100000001=4;");
  EXPECT_EQ(noDefault, L"6927100000001=4;6927100000022=1;");
  EXPECT_EQ(afterDelete, L"6927100000022=1;");
}

TEST_F(PurchaseReturnEditor, UnderWholeCountsTheTalliesShowWholePieces) {
  // Overrides the setting made in SetUp and has to come before the window opens.
  SetWholeCounts(true);
  std::wstring tallies;
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseHeader(w);
    Scan(w, kTowelOther);
    Scan(w, kTowelOther);
    // 5.5 less the 2 scanned leaves 3.5 for the default barcode.
    TypeAndLeave(w, 27101, L"num", L"5.5");
    tallies = Tallies(w);
  });
  // The fraction of the booked 3.5 is dropped, as every count is under whole counts.
  EXPECT_EQ(tallies, L"6927100000011=2;6927100000001=3;");
}

TEST_F(PurchaseReturnEditor, WithThePanelOffNothingIsCountedOrStored) {
  Exec("UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='trade_bPurchaseOrder_ShowBarcodeInfo'");
  // The order counts: the setting is written first, then the login state is dropped and the user
  // set again, and only then is the window opened.
  BasicTools::ResetLoginState();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  BasicTools::SetCurrentUser(admin);
  std::wstring body, tally;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建成功");
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseHeader(w);
    Scan(w, kTowelOther);
    tally = Tallies(w);
    // The "-" default tells a missing attribute apart from one with a value.
    body = Find(w, L"body").get_attribute(L"nobarcode", L"-");
    Save(w);
  });
  EXPECT_EQ(body, L"true");
  EXPECT_EQ(tally, L"");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_returnbarcode WHERE OrderID=" + LastReturn()), "0");
  // Shows that the return itself was saved, so the zero tallies above belong to it and not to an
  // older return.
  EXPECT_EQ(NewReturns(), "1");
}

TEST_F(PurchaseReturnEditor, ANewReturnSplitsPacksStoresTalliesAndLogsItsCreation) {
  std::wstring button;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建成功");
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseHeader(w);
    Scan(w, kGiftBox);
    Scan(w, kTowelOther);
    Scan(w, kEmptyBox);
    TypeAndLeave(w, 27103, L"num", L"2");
    TypeAndLeave(w, 27103, L"PriceDis", L"0.9");
    // A quote and a backslash would break a statement that had the text pasted into it; both must
    // arrive unchanged in each member's remark.
    Put(Line(w, 27103), L"Remark", L"O'Neil\\");
    SetCtrlText(w, "[field=OrderRemark]", L"退回'测试\\");
    Save(w);
    button = Find(w, L"#btn_save").text();
  });
  EXPECT_EQ(button, L"新建");
  const std::string id = LastReturn();
  // Stops here if nothing was saved, as the id would then name an older return and the checks
  // below would read its rows.
  ASSERT_EQ(NewReturns(), "1");
  // The pack as its members (6 x 6.6667 x 0.9 = 36, 4 x 15 x 0.9 = 54), the towel as typed;
  // the pack without members writes nothing.
  EXPECT_EQ(StoredReturnLines(id),
            (std::vector<std::string>{"27101|6.0000|6.6667|0.9000|36.0000|O'Neil\\组合装拆分",
                                      "27102|4.0000|15.0000|0.9000|54.0000|O'Neil\\组合装拆分",
                                      "27101|1.0000|7.5000|1.0000|7.5000|"}));
  // The total is 36 + 54 + 7.5 = 97.5, with nothing from the empty pack. The 0000 is status 0
  // followed by the three flags, all unset.
  EXPECT_EQ(One("SELECT CONCAT(ProviderID, '|', WarehouseID, '|', CAST(MoneyTotal AS CHAR), '|', Remark, '|', "
                "CurStatus, bChk, bSnd, bCharge, '|', LEFT(OrderNO, 2)) FROM g_purchase_return WHERE OrderID=" + id),
            "27101|1|97.5000|退回'测试\\|0000|CT");
  // Tallies stay with the SKU that was scanned, not with the pack's members: the gift box keeps
  // its own barcode with the typed count of 2. The empty pack has a tally although it wrote no
  // line.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', Barcode, ':', CAST(BarcodeCount AS CHAR), ':', bFit) FROM "
                   "g_purchase_returnbarcode WHERE OrderID=" + id + " ORDER BY SpecID, Barcode"),
            (std::vector<std::string>{"27101:6927100000011:1.0000:0", "27103:6927100000003:2.0000:0",
                                      "27104:6927100000004:1.0000:0"}));
  EXPECT_EQ(One("SELECT LogDetail FROM g_purchasereturn_log WHERE OrderID=" + id), "手工新建采购退货单");
  // The typed texts travel as bound values only.
  for (const DtiRequest& q : Sent("g_purchase_return")) EXPECT_EQ(q.sql.find("O'Neil"), std::string::npos);
}

TEST_F(PurchaseReturnEditor, RefusedSavesLeaveNoHeader) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"退货单号生成失败，请重试");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入大于0的整数");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除所选择的货品?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请添加货品");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择供货商");
  std::wstring renumbered;
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseHeader(w);
    Scan(w, kTowel);
    // Numbering failed: a return without a number is not saved, and a new one is drawn.
    SetCtrlText(w, "[field=OrderNO]", L"");
    // The save is refused over the empty number and fills in a fresh one, so the next save gets
    // past this check and reaches the lines.
    Save(w);
    renumbered = Text(w, "[field=OrderNO]");
    // Put sets the cell without leaving it, so the refusal of 0 comes from the check made by the
    // save.
    Put(Line(w, 27101), L"num", L"0");
    Save(w);
    Line(w, 27101).set_state(htmlayout::STATE_CHECKED, 0);
    in::Click(Find(w, L"#btn_del_items"));
    qvview::Pump();
    // With its only line deleted, the return is refused for having no goods.
    Save(w);
    // Provider 0 means none chosen, and the scan that follows is answered with the last of the
    // queued messages.
    Find(w, L"#sel_provider").set_value(json::value(0));
    Scan(w, kTowel);
  });
  EXPECT_EQ(NewReturns(), "0");
  EXPECT_EQ(renumbered.substr(0, 2), L"CT");
}

TEST_F(PurchaseReturnEditor, AServerRefusalOfANewReturnIsToldAndLeavesNothing) {
  // The remark column holds 255 characters: a longer one is refused by the server.
  boxes_.ExpectMessageBox(win::IDOK);
  bool enabled = false;
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseHeader(w);
    Scan(w, kTowel);
    // 300 characters pass the editor and fail only at the server, which is the path under test.
    // The expected box names no text, as the wording is not the point here.
    Put(Find(w, L"#purchase_new"), L"OrderRemark", std::wstring(300, L'长'));
    Save(w);
    // The save button must be usable again after the failure, so the user can shorten the remark
    // and retry.
    enabled = !Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_EQ(NewReturns(), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE RecID>" + lastLog_), "0");
  EXPECT_TRUE(enabled);
}

TEST_F(PurchaseReturnEditor, EditingAReturnLogsItsChangesAndRefusesOneSentMeanwhile) {
  const std::string id = CopyOfDemoReturn();
  const int orderId = std::stoi(id);
  // The same parameters open all three edits below; each opening loads what the one before it
  // stored.
  json::value mod = PurchaseUtils::OrderEditorParams(L"mod", orderId);
  // Unchanged: no header, no lines, no log row, and the window ends with 1.
  EXPECT_EQ(OpenReturn(&mod, [&](htmlayout::CCoolWindow* w) { Save(w); }), 1);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE RecID>" + lastLog_), "0");
  EXPECT_EQ(StoredReturnLines(id).size(), 2u);

  std::wstring tallies;
  EXPECT_EQ(OpenReturn(&mod,
                       [&](htmlayout::CCoolWindow* w) {
                         tallies = Tallies(w);
                         // One more towel than before: the extra piece is booked on the default
                         // barcode, whose tally goes from 1 to 2 while the other barcode keeps its
                         // 1. The new total is 3 x 7.5 + 15 = 37.5.
                         TypeAndLeave(w, 27101, L"num", L"3");
                         Save(w);
                       }),
            1);
  // Stored tallies come back through the count transform, as stored.
  EXPECT_EQ(tallies, L"6927100000011=1.0000;6927100000001=1.0000;6927100000022=1.0000;");
  EXPECT_EQ(One("SELECT LogDetail FROM g_purchasereturn_log WHERE OrderID=" + id + " ORDER BY RecID DESC LIMIT 1"),
            "修改货品[商家编码:QR27101 品名：退货演示毛巾 规格:白色 数量:2.00] 为 [ 数量:3.00] [折扣:1.00] 为 [ 折扣:1.00]  "
            "[单价:7.50] 为 [ 单价:7.50] ");
  EXPECT_EQ(One("SELECT OperatorID FROM g_purchasereturn_log WHERE OrderID=" + id + " ORDER BY RecID DESC LIMIT 1"),
            "1");
  EXPECT_EQ(StoredReturnLines(id).front(), "27101|3.0000|7.5000|1.0000|22.5000|");
  EXPECT_EQ(One("SELECT CAST(MoneyTotal AS CHAR) FROM g_purchase_return WHERE OrderID=" + id), "37.5000");
  EXPECT_EQ(Column("SELECT CONCAT(Barcode, '=', CAST(BarcodeCount AS CHAR)) FROM g_purchase_returnbarcode WHERE "
                   "OrderID=" + id + " ORDER BY Barcode"),
            (std::vector<std::string>{"6927100000001=2.0000", "6927100000011=1.0000", "6927100000022=1.0000"}));

  // Sent from the send list while the editor was open: refused, nothing written.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"退货单状态已改变，无法修改！");
  EXPECT_NE(OpenReturn(&mod,
                       [&](htmlayout::CCoolWindow* w) {
                         TypeAndLeave(w, 27101, L"num", L"7");
                         // Runs after the window has loaded the return and before it saves, so the
                         // refusal has to come from the state in the database at the time of
                         // saving, not from the one loaded.
                         Exec("UPDATE g_purchase_return SET bSnd=1 WHERE OrderID=" + id);
                         Save(w);
                       }),
            1);
  // Still 3 and not 7: the refused save left the lines as the second edit stored them.
  EXPECT_EQ(StoredReturnLines(id).front(), "27101|3.0000|7.5000|1.0000|22.5000|");
}

TEST_F(PurchaseReturnEditor, OpeningMakesStoredTalliesAddUpToTheirLines) {
  // The towel's line holds 2 but its tallies only 1; the cup's holds 1 but its tally 3.
  const std::string id = CopyOfDemoReturn();
  // Leaves the towel with 1 piece on its other barcode against a line of 2.
  Exec("DELETE FROM g_purchase_returnbarcode WHERE OrderID=" + id + " AND Barcode='6927100000001'");
  // Three pieces against a cup line of 1, on an SKU with no default barcode.
  Exec("UPDATE g_purchase_returnbarcode SET BarcodeCount=3 WHERE OrderID=" + id + " AND Barcode='6927100000022'");
  json::value mod = PurchaseUtils::OrderEditorParams(L"mod", std::stoi(id));
  std::wstring opened;
  // Nothing is saved here, so the corrected tallies exist only in the window and the second
  // opening starts from the stored rows again.
  OpenReturn(&mod, [&](htmlayout::CCoolWindow* w) { opened = Tallies(w); });
  // The towel's missing piece goes onto its default barcode; the cup's tally, above its
  // line and without a default barcode to book the line on, goes.
  EXPECT_EQ(opened, L"6927100000011=1.0000;6927100000001=1;");

  // A line of nothing keeps no tally; one whose tallies add up keeps them as stored.
  Exec("UPDATE g_purchase_returndetail SET GoodsCount=0 WHERE OrderID=" + id + " AND SpecID=27101");
  Exec("UPDATE g_purchase_returnbarcode SET BarcodeCount=1 WHERE OrderID=" + id + " AND Barcode='6927100000022'");
  OpenReturn(&mod, [&](htmlayout::CCoolWindow* w) { opened = Tallies(w); });
  // The towel still has a stored tally of 1, but its line is now 0 and the tally is dropped. The
  // cup's 1 matches its line and keeps the stored four decimals, whereas a count booked on opening
  // shows as a plain 1.
  EXPECT_EQ(opened, L"6927100000022=1.0000;");
}

TEST_F(PurchaseReturnEditor, ViewShowsTheReturnReadOnly) {
  // Opens the demo return itself and not a copy, as this test does not save.
  json::value view = PurchaseUtils::OrderEditorParams(L"view", 27101);
  std::wstring mode, lines, total;
  bool disabled = false;
  OpenReturn(&view, [&](htmlayout::CCoolWindow* w) {
    mode = Find(w, L"body").get_attribute(L"show_mode", L"");
    for (int id : LineIds(w)) lines += std::to_wstring(id) + L";";
    total = Text(w, "#goods_count");
    disabled = Find(w, L"#sel_provider").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_EQ(mode, L"view");
  EXPECT_EQ(lines, L"27101;27102;");
  // Two towels at 7.5 and one cup at 15.
  EXPECT_EQ(total, L"30.0000");
  EXPECT_TRUE(disabled);
}

}  // namespace
}  // namespace qvtest
