// 退货预入库: goods lines from scans and pickers, the total, and the save of the parcel
// with its stock-in in one transaction, on the private MariaDB with the demo goods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aftersales/backgoods_register/backgoods_register_window.h"
#include "returned_parcels_fixture.h"
#include "services/goods_utils/picker_params.h"
#include "tests/server/lost_commit_session.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using WStrings = std::vector<std::wstring>;

// Drives the returned-goods window through its controls and then reads back what reached the
// database. Each window test first queues the message boxes it expects, in the order they will
// appear, then gives Open a lambda that fills, scans, clicks and finally closes the window through
// its frame. What the window showed is copied into locals, so most comparisons run after Open has
// returned. Rows are then read by the number of the new parcel or stock-in. The table of count
// texts needs no window and calls the two parsing functions directly.
class BackGoodsRegister : public ParcelsOnServer {
 public:
  using ParcelsOnServer::Refuse;

 protected:
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) { return Run("BackGoodsRegisteWindow", nullptr, std::move(act)); }
  // A choice that fails is reported with its selector but does not stop the test. The pump lets
  // the window react before the next step reads or types anything.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* selector, int value) {
    EXPECT_TRUE(in::ChooseOption(Find(w, selector), json::value(value))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // The gift box (count 2) and two 白色M, warehouse 1, courier 1, a tracking number.
  void FillParcel(htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_warehouse", 1);
    Choose(w, L"#sel_logistic", 1);
    TypeInto(w, L"#edt_postid", L"SF2880199999");
    TypeInto(w, L"#edt_postage", L"12.5");
    TypeInto(w, L"#edt_remark", L"客户寄回");
    // Scanning a code twice makes one line with count 2, not two lines. The save test relies on
    // this when it expects 2.0000 for the pack and for the loose shirt.
    Scan(w, L"6928800000014");
    Scan(w, L"6928800000014");
    Scan(w, L"6928800000012");
    Scan(w, L"6928800000012");
  }
};

TEST(BackGoodsRegisterCounts, WholePiecesAndStoredCounts) {
  using backgoods_register::StoredCount;
  using backgoods_register::WholePieces;
  // The two results are independent: 2.5 counts as 2 pieces but is stored as 2.5, and the
  // fourteen-digit text counts as 0 pieces yet is stored in full. Empty text is accepted as 0,
  // while a negative number, letters or a second decimal point are refused.
  const struct {
    const wchar_t* text;
    long long pieces;
    bool stored;
    const char* value;
  } cases[] = {
      {L"3", 3, true, "3"},        {L"2.5", 2, true, "2.5"},   {L"", 0, true, "0"},
      {L" 4 ", 4, true, "4"},      {L"1.2.3", 0, false, ""},   {L"abc", 0, false, ""},
      {L"-2", 0, false, ""},       {L"99999999999999", 0, true, "99999999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    EXPECT_EQ(WholePieces(c.text), c.pieces);
    decimal d;
    EXPECT_EQ(StoredCount(c.text, d), c.stored);
    // For refused text the table leaves value empty, so what StoredCount left in d is not
    // compared.
    if (c.stored) {
      EXPECT_EQ(d, decimal(c.value));
    }
  }
}

TEST_F(BackGoodsRegister, ScansCountOnePieceEachAndKeepSkuAndPackApart) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品!");
  WStrings lines, afterTyped, unknown;
  std::wstring total, totalTyped, history, kept;
  Open([&](htmlayout::CCoolWindow* w) {
    for (int i = 0; i < 3; ++i) Scan(w, L"6928800000011");
    // SKU 28803 and pack 28803 share the number but are different goods.
    Scan(w, L"6928800000013");
    Scan(w, L"6928800000014");
    lines = Lines(w);
    // Three pieces of the shirt, one pair of shorts and one pack: 3 + 1 + 1 = 5.
    total = Text(w, "#sp_goodscount");
    // A count typed as 2.5 counts 2 in the total, and the next scan makes it 3.
    const htmlayout::dom::element count = LineOf(w, kShorts, 0).find_first(L"[field='SellCount']");
    // Emptied first, so that the typed 2.5 replaces the scanned count of 1 instead of joining it.
    count.set_value(json::value(L""));
    count.set_focus();
    in::TypeText(count, L"2.5");
    qvview::Pump();
    // The total now takes 2 whole pieces from the 2.5: 3 + 2 + 1 = 6.
    totalTyped = Text(w, "#sp_goodscount");
    Scan(w, L"6928800000013");
    afterTyped = Lines(w);
    // An unknown code stays in the field for correction.
    Scan(w, L"6928800009999");
    unknown = Lines(w);
    history = Text(w, "#td_hisbarcode");
    kept = Text(w, "#edt_barcode");
    CloseThroughFrame(w);
  });
  // The third field is 是 for the pack and the fourth for the shirt with several specs. This is how
  // the two goods numbered 28803 are told apart here.
  EXPECT_EQ(lines, (WStrings{L"YR28801-WS|3|否|是", L"YR28802|1|否|否", L"YR28803|1|是|否"}));
  EXPECT_EQ(total, L"5");
  EXPECT_EQ(totalTyped, L"6");
  EXPECT_EQ(afterTyped, (WStrings{L"YR28801-WS|3|否|是", L"YR28802|3|否|否", L"YR28803|1|是|否"}));
  EXPECT_EQ(unknown, afterTyped);
  EXPECT_EQ(history, L"6928800009999");
  EXPECT_EQ(kept, L"6928800009999");
}

TEST_F(BackGoodsRegister, PickersAddOrCountUpAndDeletingTheOnlyLineEmptiesTheList) {
  // The same spec is returned twice on purpose: the window has to merge the two into one line with
  // count 2.
  StandIns().Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* p) {
    *static_cast<SpecPickParams*>(p)->SpecVector = {kShirtS, kShirtS, kShorts};
  });
  StandIns().Register("GoodsFitSelectWindow", 1, [](const StandInRun&, void* p) {
    static_cast<GoodsFitPickParams*>(p)->result->push_back(kGiftBox);
  });
  // The boxes are answered in this order: No keeps the pack, Yes deletes it, and the last one
  // refuses to save an empty list.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要删除该货品!");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要删除该货品!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"货品列表为空!");
  WStrings picked, kept;
  std::wstring total;
  Open([&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_addgoods");
    Click(w, L"#btn_addfitgoods");
    picked = Lines(w);
    Click(w, L"#btn_delete");  // the pack is the selected line; No keeps it
    kept = Lines(w);
    // The other rows are taken straight out of the page, past the window's own delete, so that the
    // pack is the last line left.
    for (const auto& row : Find(w, L"#tb_list").select_all(L":root > tr:not(.header)"))
      if (row.get_attribute(L"data-bFit", L"") == L"0") row.destroy();
    Click(w, L"#btn_delete");
    // Before the rows were removed the total was 2 + 1 + 1 = 4. Reaching 0 needs a recount of the
    // rows still present; taking the pack's 1 off the old total would leave 3.
    total = Text(w, "#sp_goodscount");
    Click(w, L"#btn_save");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(picked, (WStrings{L"YR28801-WS|2|否|是", L"YR28802|1|否|否", L"YR28803|1|是|否"}));
  EXPECT_EQ(kept, picked);
  EXPECT_EQ(total, L"0");
  EXPECT_EQ(NewParcels(), "0");
}

TEST_F(BackGoodsRegister, SavesTheParcelItsLinesAndThePackMembersAsStockinLines) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  std::wstring button, afterNew, warehouse;
  WStrings linesAfterNew;
  Open([&](htmlayout::CCoolWindow* w) {
    FillParcel(w);
    Click(w, L"#btn_save");
    button = Text(w, "#btn_save");
    EXPECT_TRUE(Find(w, L"#div_main").get_state(htmlayout::STATE_DISABLED));
    Click(w, L"#btn_save");  // 新建
    // Joined as button, total, tracking number and remark, so "保存|0||" means that the last two
    // fields are empty.
    afterNew = Text(w, "#btn_save") + L"|" + Text(w, "#sp_goodscount") + L"|" + Text(w, "#edt_postid") + L"|" +
               Text(w, "#edt_remark");
    linesAfterNew = Lines(w);
    // Warehouse and courier outlast the cleared form, which helps with a run of parcels. The
    // fallback is 0, so an expected 1 cannot come from an empty selection.
    warehouse = std::to_wstring(GetCtrlInt(w, "#sel_warehouse", 0)) + L"|" + std::to_wstring(GetCtrlInt(w, "#sel_logistic", 0));
    CloseThroughFrame(w);
  });
  EXPECT_EQ(button, L"新建");
  EXPECT_EQ(afterNew, L"保存|0||");
  EXPECT_TRUE(linesAfterNew.empty());
  EXPECT_EQ(warehouse, L"1|1");
  // Stops here on any other count, because LastParcel would then name a row this test did not
  // write.
  ASSERT_EQ(NewParcels(), "1");
  const std::string id = LastParcel();
  // The typed 12.5 comes back with the column's four decimals. The stock-in time is checked for
  // presence, since its value changes with each run.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', WarehouseID, LogisticID, PostID, Postage, FlagID, Remark, RegOperator, "
                   "StockInTime IS NOT NULL) FROM g_sellback_preback WHERE RegisteID=" + id),
            (std::vector<std::string>{"1|1|SF2880199999|12.5000|0|客户寄回|1|1"}));
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', bFit, SpecID, SellCount, GoodsName, bMultiSpec, SpecBarCode) FROM "
                   "g_sellback_prebackgoodslist WHERE RegisteID=" + id + " ORDER BY bFit DESC"),
            (std::vector<std::string>{"1|28803|2.0000|预入库演示礼盒|0|YR28803", "0|28802|2.0000|预入库演示衬衫|1|YR28801-WM"}));
  // The pack goes into stock as its members: 3 x 2 of 白色S and 1 x 2 of 短裤.
  const std::string stockin = One("SELECT StockInID FROM g_sellback_preback WHERE RegisteID=" + id);
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', WarehouseID, OperationType, Status, TheCause, Remark) FROM g_stock_stockin "
                   "WHERE StockinID=" + stockin),
            (std::vector<std::string>{"1|3|0|售后退货预入库|客户寄回"}));
  // 28803 is the shorts from inside the pack, not the pack, which shares the number. The loose
  // shirts give 28802x2.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, 'x', GoodsCount) FROM g_stock_stockindetail WHERE StockinID=" + stockin +
                   " ORDER BY SpecID"),
            (std::vector<std::string>{"28801x6.0000", "28802x2.0000", "28803x2.0000"}));
}

TEST_F(BackGoodsRegister, ARefusedSaveLeavesNothingAndTheFormAsItWas) {
  // The highest number before the saves, or 0 for an empty table; a stock-in above it was written
  // by this test.
  const std::string lastStockin = One("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
  const struct {
    const char* name;
    // The fixture is passed in because the lambdas capture nothing. Refuse can be called on it
    // since BackGoodsRegister makes it public: a derived test class cannot reach a protected
    // member through a base pointer.
    std::function<void(BackGoodsRegister*, htmlayout::CCoolWindow*)> arrange;
    std::wstring message;
  } cases[] = {
      {"count that is no number",
       [](BackGoodsRegister*, htmlayout::CCoolWindow* w) {
         LineOf(w, kShirtM, 0).find_first(L"[field='SellCount']").set_value(json::value(L"1.2.3"));
       },
       L"货品数量不是有效的数字!"},
      {"freight that is no number",
       [](BackGoodsRegister*, htmlayout::CCoolWindow* w) { Find(w, L"#edt_postage").set_value(json::value(L"1.2.3")); },
       L"到付邮资不是有效的数值,请重新输入."},
      {"a stock-in line the server refuses",
       [](BackGoodsRegister* t, htmlayout::CCoolWindow*) { t->Refuse("g_stock_stockindetail", "SpecID=28803 AND StockinID>28999"); },
       L"保存中出现异常,保存失败!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    WStrings before, after;
    Open([&](htmlayout::CCoolWindow* w) {
      FillParcel(w);
      c.arrange(this, w);
      // Read after arrange, so the bad count is part of what the form has to keep.
      before = Lines(w);
      Click(w, L"#btn_save");
      after = Lines(w);
      EXPECT_EQ(Text(w, "#btn_save"), L"保存");
      EXPECT_FALSE(Find(w, L"#div_main").get_state(htmlayout::STATE_DISABLED));
      CloseThroughFrame(w);
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(NewParcels(), "0");
    // In the third case the failure comes at a detail row, so a stock-in header written before it
    // has to disappear with the parcel.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin), "0");
    // IF EXISTS lets the two cases that never call Refuse run the same line.
    Exec("ALTER TABLE g_stock_stockindetail DROP CONSTRAINT IF EXISTS qv_test_refuse");
  }
}

TEST_F(BackGoodsRegister, TheAutomaticCheckStocksInOrItsRefusalTakesAllBack) {
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE RecID=28801");
  const std::string lastStockin = One("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
  const std::string stockBefore = One("SELECT Stock FROM g_stock_spec WHERE SpecID=28802 AND WarehouseID=1");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  Open([&](htmlayout::CCoolWindow* w) {
    FillParcel(w);
    Click(w, L"#btn_save");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockin WHERE StockinID>" + lastStockin), "1");
  // The two loose 白色M pieces raise this stock by 2. The pack holds no 白色M, so it adds nothing to
  // this row.
  EXPECT_EQ(One("SELECT Stock - " + stockBefore + " FROM g_stock_spec WHERE SpecID=28802 AND WarehouseID=1"), "2");

  // The server refuses the check: the parcel, its lines and its stock-in all go back.
  Refuse("g_stock_stockin", "Status=1 AND Remark='审核时被拒'");
  // Counted afresh, because the first save left a parcel and a stock-in that must stay.
  const std::string parcels = One("SELECT COUNT(*) FROM g_sellback_preback");
  const std::string stockins = One("SELECT COUNT(*) FROM g_stock_stockin");
  // No text is given, so the wording of this message is not fixed by the test.
  boxes_.ExpectMessageBox(win::IDOK);
  Open([&](htmlayout::CCoolWindow* w) {
    FillParcel(w);
    // Replaces the usual remark so that the condition above applies. A row with this remark and
    // status 0 still meets it, so the refusal strikes when the check sets status 1.
    TypeInto(w, L"#edt_remark", L"审核时被拒");
    Click(w, L"#btn_save");
    EXPECT_EQ(Text(w, "#btn_save"), L"保存");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_preback"), parcels);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin"), stockins);
}

TEST_F(BackGoodsRegister, AnEmptyTrackingNumberAsksFirst) {
  boxes_.ExpectMessageBox(win::IDNO).Text(L"输入物流物流单号会方便后面引用该预入库单,确定不填写物流单号?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"输入物流物流单号会方便后面引用该预入库单,确定不填写物流单号?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  std::string afterNo;
  Open([&](htmlayout::CCoolWindow* w) {
    FillParcel(w);
    TypeInto(w, L"#edt_postid", L"");
    // An empty count is stored as 0, as it was left.
    LineOf(w, kShirtM, 0).find_first(L"[field='SellCount']").set_value(json::value(L""));
    Click(w, L"#btn_save");
    // Read between the two clicks, to show that No stored nothing before Yes saves the same form.
    afterNo = NewParcels();
    Click(w, L"#btn_save");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(afterNo, "0");
  ASSERT_EQ(NewParcels(), "1");
  // Compared inside the query, so the number of decimals in the stored 0 does not matter.
  EXPECT_EQ(One("SELECT SellCount=0 FROM g_sellback_prebackgoodslist WHERE SpecID=28802 AND RegisteID=" + LastParcel()),
            "1");
}

TEST_F(BackGoodsRegister, AReplyLostAfterTheCommitIsReadBackAndNeverSentTwice) {
  std::wstring button;
  {
    LostCommitSession lost(&s_);
    lost.Arm();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    Open([&](htmlayout::CCoolWindow* w) {
      FillParcel(w);
      Click(w, L"#btn_save");
      button = Text(w, "#btn_save");
      CloseThroughFrame(w);
    });
    // Without this the test would also pass when no reply was lost, as a plain save leaves the
    // same button and rows.
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(button, L"新建");
  ASSERT_EQ(NewParcels(), "1");
  // Three rows, as after a plain save: 白色S, 白色M and the shorts.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockindetail WHERE StockinID=(SELECT StockInID FROM g_sellback_preback "
                "WHERE RegisteID=" + LastParcel() + ")"),
            "3");
}

}  // namespace
}  // namespace qvtest
