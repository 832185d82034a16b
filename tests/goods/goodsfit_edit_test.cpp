// The pack editor on the private MariaDB with the demo SKUs and packs: a new pack
// from picked SKUs with its shares, the save's refusals with nothing written, a
// failing member insert rolled back and told, and an edited pack whose members alone
// are rewritten and logged.
#include <gtest/gtest.h>

#include "goods/goodsfit_edit/goodsfit_edit_window.h"
#include "spec_list_fixture.h"
#include "support/demo_rows.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class PackEditor : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    // The highest ids before the test mark what the test creates: TearDown deletes above them and
    // NewGoodsCount counts above them. They are kept as text because they are only ever joined
    // into SQL.
    lastGoods_ = Column("SELECT IFNULL(MAX(GoodsID), 0) FROM g_goods_goodslist").at(0);
    lastSpec_ = Column("SELECT IFNULL(MAX(SpecID), 0) FROM g_goods_goodsspec").at(0);
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
    lastCall_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_procedure_call_log").at(0);
    // The real SKU picker is never opened. This replacement ends with result 1 and hands over
    // picks_ as it stands at that moment, so a test has to fill picks_ before it clicks the
    // button.
    StandIns().Register("GoodsSpecMultipleSelectWindow", 1, [this](const StandInRun&, void* param) {
      *static_cast<SpecPickParams*>(param)->SpecVector = picks_;
    });
  }
  void TearDown() override {
    // Dropped before anything else, since the demo file puts member rows back further down and a
    // trigger left in place would also reach into the next tests.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_fitdetail_fails");
    // A pack's members carry its goods id as FitID, which is why the mark for goods ids serves
    // here too.
    ExecuteWithValues(s_, "DELETE FROM g_goods_fitdetail WHERE FitID>" + lastGoods_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE SpecID>" + lastSpec_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodsspec WHERE SpecID>" + lastSpec_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodslist WHERE GoodsID>" + lastGoods_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM dev_procedure_call_log WHERE RecID>" + lastCall_);
    // Only the blocking tests insert stock rows, and they use RecIDs from this range.
    ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE RecID BETWEEN 20690 AND 20699");
    // A saved pack's members and barcodes come back under new RecIDs, outside the demo range.
    ExecuteWithValues(s_, "DELETE FROM g_goods_fitdetail WHERE FitID BETWEEN 20601 AND 20699");
    ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE SpecID BETWEEN 20601 AND 20699");
    // Saving rewrites members and barcodes of the demo packs, so their original rows are loaded
    // again from the demo file. The leftovers are deleted first, or the restored packs would hold
    // both the old and the new members.
    RestoreDemoFile(s_, "579-goods-combination-packs.sql", 20601, 20699,
                    {{"g_goods_goodslist", "GoodsID"},
                     {"g_goods_goodsspec", "SpecID"},
                     {"g_goods_barcode", "RecID"},
                     {"g_goods_fitdetail", "RecID"},
                     {"g_goods_editlog", "RecID"},
                     {"g_api_specmatch", "RecID"}});
    // The base class goes last because the clean-up above still needs its session.
    SpecListOnServer::TearDown();
  }

  // Runs the editor, with act playing the user, and returns its modal result. The pumping
  // afterwards lets messages posted while the dialog closed finish before the test looks at the
  // database.
  int Edit(GoodsFitEditParams* params, std::function<void(htmlayout::CCoolWindow*)> act) {
    const int r = Run("GoodsFitEditWindow", params, std::move(act));
    win::PumpUntilIdle();
    return r;
  }
  static element Members(htmlayout::CCoolWindow* w) { return Find(w, L"#goodsfit_detail"); }
  // Gives an empty element when the SKU is not listed, so callers have to test it before use.
  static element Cell(htmlayout::CCoolWindow* w, int specId, const wchar_t* field) {
    const element row = Row(Members(w), specId);
    return row ? row.find_first(std::wstring(L"[field=") + field + L"]") : element();
  }
  // Replaces a member cell's text as a user types it.
  static void TypeCell(htmlayout::CCoolWindow* w, int specId, const wchar_t* field, const std::wstring& text) {
    const element c = Cell(w, specId, field);
    // An ASSERT in a helper leaves only the helper: the test goes on after a missing cell, and the
    // printed SKU tells which one it was.
    ASSERT_TRUE(c) << specId;
    // The old text is cleared first, so the typed keys make up the whole value. The clearing is
    // done by code, the new value by key input, which is what the editor is meant to react to.
    c.set_value(json::value(L""));
    in::TypeText(c, text);
    qvview::Pump();
  }
  static std::wstring CellValue(htmlayout::CCoolWindow* w, int specId, const wchar_t* field) {
    const element c = Cell(w, specId, field);
    return c ? ElementValueText(c, L"") : L"<none>";
  }
  void AddPicked(htmlayout::CCoolWindow* w, std::vector<int> ids) {
    // Has to come before the click, because the replaced picker copies picks_ while the click is
    // being handled.
    picks_ = std::move(ids);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_items")));
    qvview::Pump();
  }
  // Fills the fields a new pack needs. The retail price of 400 matters to the fixed price check: a
  // fixed member at 400.01 is refused against it.
  static void FillHead(htmlayout::CCoolWindow* w, const std::wstring& code, const std::wstring& barcode) {
    Type(w, L"[field=GoodsName]", L"测试组合装");
    Type(w, L"[field=SpecBarcode]", code);
    Type(w, L"[field=Barcode]", barcode);
    Type(w, L"[field=PriceDetail]", L"400");
  }
  // Only clicks; the save may have been refused. Callers learn the outcome from ModalResult, which
  // stays -1 while the dialog is open, or from the result of Edit.
  static void Save(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }
  int NewGoodsCount() {
    return std::stoi(Column("SELECT COUNT(*) FROM g_goods_goodslist WHERE GoodsID>" + lastGoods_).at(0));
  }
  // One text per member in the form SKU:quantity:price:share:fixed, for example
  // 3:2.0000:129.0000:0.6667:0. Sorting by RecID gives the order in which the members were
  // inserted.
  std::vector<std::string> StoredMembers(const std::string& fitId) {
    return Column("SELECT CONCAT(SpecID, ':', GoodsCount, ':', Price, ':', WeightRate, ':', bFixFlag) FROM "
                  "g_goods_fitdetail WHERE FitID=" + fitId + " ORDER BY RecID");
  }

  std::vector<int> picks_;
  std::string lastGoods_, lastSpec_, lastLog_, lastCall_;
};

TEST_F(PackEditor, ANewPackOfPickedSkusIsStoredWithItsSharesBarcodeAndLog) {
  const int result = Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    // Blocking is offered for stored packs only.
    EXPECT_EQ(Find(w, L"#chk_blockup").parent().get_style_attribute(L"display"), std::wstring(L"none"));
    AddPicked(w, {2, 3});
    // Both SKUs cost 129, so each one carries half of the amount.
    EXPECT_EQ(CellValue(w, 2, L"WeightRate"), L"0.5000");
    TypeCell(w, 3, L"num", L"2");
    // With two pieces of SKU 3 the amounts are 129 and 258 out of 387, which gives 0.3333 and
    // 0.6667.
    EXPECT_EQ(CellValue(w, 2, L"WeightRate"), L"0.3333");
    EXPECT_EQ(CellValue(w, 3, L"WeightRate"), L"0.6667");
    EXPECT_EQ(CellValue(w, 3, L"SellTotal"), L"258.0000");
    EXPECT_EQ(GetCtrlText(w, "#goodstotaltotal", L""), L"387.0000");
    // Picking a listed SKU again raises its quantity instead of adding a row.
    AddPicked(w, {2});
    EXPECT_EQ(Ids(Members(w)), (std::vector<int>{2, 3}));
    // SKU 2 now counts twice as well, so both rows stand at 258 and the shares return to one half.
    EXPECT_EQ(CellValue(w, 2, L"num"), L"2.0000");
    EXPECT_EQ(CellValue(w, 2, L"WeightRate"), L"0.5000");
    // Back to one piece, so the stored shares differ from each other and a mix-up of the two rows
    // would show.
    TypeCell(w, 2, L"num", L"1");
    FillHead(w, L"QVF20690", L"6920690000001");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  // The merchant code typed into the SpecBarcode field is also stored as the goods number, which
  // is how the new pack is found.
  const std::vector<std::string> id =
      Column("SELECT GoodsID FROM g_goods_goodslist WHERE GoodsNO='QVF20690' AND bFit=1 AND bBlockUp=0");
  // Stops the test here if no pack was stored, since id[0] is read in everything that follows.
  ASSERT_EQ(id.size(), 1u);
  EXPECT_EQ(StoredMembers(id[0]), (std::vector<std::string>{"2:1.0000:129.0000:0.3333:0", "3:2.0000:129.0000:0.6667:0"}));
  EXPECT_EQ(Column("SELECT CONCAT(gs.SpecBarcode, '|', gs.Barcode, '|', CAST(gs.SpecPriceDetail AS DECIMAL(10,2)), '|', "
                   "b.type) FROM g_goods_goodsspec gs JOIN g_goods_barcode b ON b.SpecID=gs.SpecID WHERE gs.GoodsID=" +
                   id[0]),
            std::vector<std::string>{"QVF20690|6920690000001|400.00|2"});
  EXPECT_EQ(Column("SELECT Summary FROM g_goods_editlog WHERE GoodsID=" + id[0]), std::vector<std::string>{"新建组合装"});
}

// Typed values go through the editor's model of the member rows: after every kind of
// edit, one row after another, each row and the footer show what the members' numbers
// on the page give, and the save stores them so.
TEST_F(PackEditor, TypedValuesShowWhatTheMembersOnThePageGive) {
  // Rebuilds the members from the cells as they are shown, runs the shared share and total
  // functions over them and compares the outcome with the page. A page that is already consistent
  // must come out unchanged, so a row the editor forgot to refresh is found here.
  const auto expectShownAsComputed = [](htmlayout::CCoolWindow* w, const char* step) {
    SCOPED_TRACE(step);
    const std::vector<int> ids = Ids(Members(w));
    std::vector<goods_common::FitMember> ms;
    for (int id : ids) {
      goods_common::FitMember m;
      // A cell that does not hold a number counts as 0.
      const auto number = [&](const wchar_t* f) { return goods_common::ParseFitNumber(CellValue(w, id, f)).value_or(decimal()); };
      m.quantity = number(L"num");
      m.price = number(L"SpecPriceDetail");
      m.weightRate = number(L"WeightRate");
      m.fixedPrice = Row(Members(w), id).get_attribute(L"data-bFixFlag", L"") == std::wstring(L"1");
      // The share is taken from the page along with the rest, because a fixed member's share is
      // typed in and cannot be derived from the others.
      ms.push_back(m);
    }
    goods_common::RecomputeFitShares(ms);
    for (size_t i = 0; i < ids.size(); ++i) {
      // Compared as text with four decimals, the precision the page shows.
      EXPECT_EQ(CellValue(w, ids[i], L"WeightRate"), ms[i].weightRate.ToWString(4)) << ids[i];
      EXPECT_EQ(CellValue(w, ids[i], L"SellTotal"), goods_common::FitRowTotal(ms[i]).ToWString(4)) << ids[i];
    }
    const goods_common::FitTotals t = goods_common::ComputeFitTotals(ms);
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), t.quantity.ToWString(4));
    EXPECT_EQ(GetCtrlText(w, "#goodstotaltotal", L""), t.amount.ToWString(4));
  };
  std::vector<std::string> shown;
  const int result = Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    AddPicked(w, {2, 3, 4, 13});
    TypeCell(w, 3, L"num", L"2");
    expectShownAsComputed(w, "a quantity");
    // From here on SKU 4 is a fixed member, so the quantity typed next goes through a list of
    // fixed and ordinary members together.
    in::Click(Cell(w, 4, L"bFixFlag"));
    qvview::Pump();
    TypeCell(w, 3, L"num", L"1");
    expectShownAsComputed(w, "a quantity after a member was fixed");
    // A share typed into a fixed member counts from the next typed value on.
    TypeCell(w, 4, L"WeightRate", L"0.2");
    TypeCell(w, 13, L"num", L"3");
    expectShownAsComputed(w, "a quantity after a fixed member's share");
    EXPECT_EQ(CellValue(w, 4, L"WeightRate"), L"0.2000");
    TypeCell(w, 4, L"SpecPriceDetail", L"50");
    expectShownAsComputed(w, "a fixed member's price");
    // SKU 4 still has its quantity of 1, so its total is the new price of 50.
    EXPECT_EQ(CellValue(w, 4, L"SellTotal"), L"50.0000");
    // With a quantity of 0 the row adds nothing to the amount but stays in the list; the 4 typed
    // next must bring it back into the shares.
    TypeCell(w, 2, L"num", L"0");
    expectShownAsComputed(w, "a quantity of 0");
    TypeCell(w, 2, L"num", L"4");
    expectShownAsComputed(w, "the quantity typed again");
    // Taken before the save, as the page shows them, and compared at the end with the stored rows,
    // so a value rounded or recomputed on the way to the database would be noticed.
    for (int id : {2, 3, 4, 13})
      shown.push_back(std::to_string(id) + ":" + qv::WideToUtf8(CellValue(w, id, L"WeightRate")));
    FillHead(w, L"QVF20690", L"6920690000001");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  const std::vector<std::string> id = Column("SELECT GoodsID FROM g_goods_goodslist WHERE GoodsNO='QVF20690'");
  ASSERT_EQ(id.size(), 1u);
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', WeightRate) FROM g_goods_fitdetail WHERE FitID=" + id[0] +
                   " ORDER BY RecID"),
            shown);
}

// One refused save: the head fields, the SKUs to pick, an optional change to the member rows and
// the boxes in the order they must appear, each with the answer given to it.
struct Refusal {
  const char* name;
  const wchar_t* code;
  const wchar_t* barcode;
  std::vector<int> picks;
  std::function<void(htmlayout::CCoolWindow*)> tweak;
  std::vector<std::pair<int, std::wstring>> boxes;  // answer, text
};

TEST_F(PackEditor, RefusedSavesWriteNothingAndKeepTheDialog) {
  // Each case ends at one check, and the boxes also fix the order of the checks. The first two
  // have an empty barcode but expect no question about it, so the merchant code and the goods
  // number are checked earlier. Without members, the barcode question comes before the request to
  // pick goods.
  const std::vector<Refusal> cases = {
      {"merchant code of a SKU", L"6900001000001", L"", {2, 3}, {}, {{win::IDOK, L"系统中已存在该商家编码，请重新输入!"}}},
      {"goods number in use", L"QV0001", L"", {2, 3}, {}, {{win::IDOK, L"系统中已存在货品编号!"}}},
      {"barcode on another SKU, not continued", L"QVF20690", L"6920601000001", {2, 3}, {},
       {{win::IDNO, L"系统中其他货品已存在相同的条码, 是否继续?"}}},
      {"shares typed off 1", L"QVF20690", L"6920690000001", {2, 3},
       [](htmlayout::CCoolWindow* w) { TypeCell(w, 2, L"WeightRate", L"0.4"); },
       {{win::IDOK, L"非固定价格商品金额占比总和不为1"}}},
      {"no member", L"QVF20690", L"", {}, {}, {{win::IDYES, L"条码为空, 是否继续?"}, {win::IDOK, L"请选择货品"}}},
      {"every member fixed", L"QVF20690", L"6920690000001", {2, 3},
       [](htmlayout::CCoolWindow* w) {
         // Fixing both members leaves no ordinary member to share the rest of the price.
         for (int id : {2, 3}) in::Click(Cell(w, id, L"bFixFlag"));
         qvview::Pump();
       },
       {{win::IDOK, L"不能所有的组合商品都是固定价格"}}},
      {"fixed price above the pack's retail price", L"QVF20690", L"6920690000001", {2, 3},
       [](htmlayout::CCoolWindow* w) {
         in::Click(Cell(w, 2, L"bFixFlag"));
         qvview::Pump();
         // One cent above the retail price of 400 that FillHead types, the smallest step over the
         // limit.
         TypeCell(w, 2, L"SpecPriceDetail", L"400.01");
       },
       {{win::IDOK, L"单品的价格不能高于组合装的零售价"}}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // Queued before Edit, as the boxes come up while the dialog is running.
    for (const auto& [answer, text] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
    bool open = false;
    const int result = Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
      if (!c.picks.empty()) AddPicked(w, c.picks);
      // The rows have to exist before they can be changed, so this follows the picking.
      if (c.tweak) c.tweak(w);
      FillHead(w, c.code, c.barcode);
      Save(w);
      // Read inside the callback, because the window no longer exists once Edit has returned.
      open = w->ModalResult == -1;
    });
    EXPECT_TRUE(open);
    EXPECT_NE(result, 1);
    EXPECT_EQ(NewGoodsCount(), 0);
    // No step may be left over: a check that stopped showing its box would otherwise go unnoticed.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }
}

TEST_F(PackEditor, AFailingMemberInsertRollsThePackBackAndIsTold) {
  // Only SKU 13, the last one picked, is refused. The other three members are acceptable, so rows
  // written before the failure have to be taken back by the rollback.
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_fitdetail_fails BEFORE INSERT ON g_goods_fitdetail FOR EACH ROW BEGIN "
                    "IF NEW.SpecID=13 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='member insert refused'; END IF; END");
  boxes_.ExpectMessageBox(win::IDOK);
  std::vector<int> kept;
  bool open = false;
  const int result = Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    AddPicked(w, {2, 3, 4, 13});
    FillHead(w, L"QVF20690", L"6920690000001");
    Save(w);
    open = w->ModalResult == -1;
    kept = Ids(Members(w));
  });
  EXPECT_NE(result, 1);
  EXPECT_TRUE(open);
  // After the failure the user still has all four members on the page and can try again.
  EXPECT_EQ(kept, (std::vector<int>{2, 3, 4, 13}));
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_NE(boxes_.Boxes()[0].text.find(L"member insert refused"), std::wstring::npos);
  // The goods row, the SKU row and the log row all have to be gone, not just the members.
  EXPECT_EQ(NewGoodsCount(), 0);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_goodsspec WHERE SpecID>" + lastSpec_).at(0), "0");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_editlog WHERE RecID>" + lastLog_).at(0), "0");
}

TEST_F(PackEditor, EditingOnlyMembersRewritesThemLogsThemAndRefreshesTheStockRule) {
  // The change time is part of this text, so even an update that writes the same values back would
  // show up if it touched the time.
  const std::vector<std::string> goodsBefore =
      Column("SELECT CONCAT(GoodsNO, GoodsName, PriceDetail, IFNULL(NewTime,'')) FROM g_goods_goodslist WHERE GoodsID=20601");
  GoodsFitEditParams params{20601, 1, 0};
  const int result = Edit(&params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Ids(Members(w)), (std::vector<int>{1, 4}));
    EXPECT_EQ(GetCtrlText(w, "[field=GoodsName]", L""), L"洗护两件套");
    // The pack's own SKU is never taken as a member.
    AddPicked(w, {20601});
    EXPECT_EQ(Ids(Members(w)), (std::vector<int>{1, 4}));
    // The amounts become 129 and 3 x 59.90 = 179.70, together 308.70. That gives 129 / 308.70 =
    // 0.4179 and 0.5821 for SKU 4.
    TypeCell(w, 4, L"num", L"3");
    EXPECT_EQ(CellValue(w, 1, L"WeightRate"), L"0.4179");
    EXPECT_EQ(CellValue(w, 4, L"WeightRate"), L"0.5821");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(StoredMembers("20601"), (std::vector<std::string>{"1:1.0000:129.0000:0.4179:0", "4:3.0000:59.9000:0.5821:0"}));
  // The head fields were not touched, so neither the update of the pack itself nor a barcode
  // insert may be sent.
  EXPECT_EQ(SentCount("goods_mgr__update_goodsfit"), 0u);
  EXPECT_EQ(SentCount("INSERT INTO g_goods_barcode"), 0u);
  EXPECT_EQ(Column("SELECT CONCAT(GoodsNO, GoodsName, PriceDetail, IFNULL(NewTime,'')) FROM g_goods_goodslist WHERE GoodsID=20601"),
            goodsBefore);
  // Only SKU 4 was typed into, but both members are logged, because the new quantity also moved
  // the share of SKU 1 from 0.5185 to 0.4179.
  EXPECT_EQ(Column("SELECT Summary FROM g_goods_editlog WHERE RecID>" + lastLog_),
            std::vector<std::string>{"修改货品[商家编码:6900001000001 品名：纯棉T恤 规格:小码 数量:1.00 价格占比:0.5185] 为 [ "
                                     "数量:1.00 价格占比:0.4179] 修改货品[商家编码:6900001000004 品名：连帽卫衣 规格:小码 "
                                     "数量:2.00 价格占比:0.4815] 为 [ 数量:3.00 价格占比:0.5821] "});
  // The demo procedure leaves its call in this table, which shows that the stock rule was
  // refreshed exactly once, for this pack.
  EXPECT_EQ(Column("SELECT ProcName FROM dev_procedure_call_log WHERE RecID>" + lastCall_),
            std::vector<std::string>{"SP_REFRESH_STOCK_SYNCRULE(1,20601)"});
}

// The commit runs on the server and its answer never comes back: the changed members
// tell the change is stored, and nothing is written twice.
TEST_F(PackEditor, AMemberChangeWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  GoodsFitEditParams params{20601, 1, 0};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = Edit(&params, [&](htmlayout::CCoolWindow* w) {
      TypeCell(w, 4, L"num", L"3");
      // Armed after the typing and right before the save, so that the lost reply belongs to the
      // save's commit.
      lost.Arm();
      Save(w);
      // Makes sure the reply really was lost; an ordinary save would store the same members and
      // prove nothing.
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(StoredMembers("20601"), (std::vector<std::string>{"1:1.0000:129.0000:0.4179:0", "4:3.0000:59.9000:0.5821:0"}));
}

// Two editors of one pack: the second one opened saves first, on its own session; the
// first is refused, writes nothing and ends so that it is opened again.
TEST_F(PackEditor, MembersSavedElsewhereMeanwhileAreNotOverwritten) {
  GoodsFitEditParams params{20601, 1, 0};
  int first = 0, second = 0;
  first = Edit(&params, [&](htmlayout::CCoolWindow* w) {
    {
      // Never armed, so no reply is lost here: it only gives the second editor a session of its
      // own, and the block ends it before the first editor goes on.
      LostCommitSession other(&s_);
      GoodsFitEditParams again{20601, 1, 0};
      // The second editor runs on top of the first, which has already loaded the members and keeps
      // its older state.
      second = RunOver("GoodsFitEditWindow", &again, [&](htmlayout::CCoolWindow* w2) {
        TypeCell(w2, 4, L"num", L"3");
        Save(w2);
      });
    }
    // Typed only after the other save, so the first editor tries to write 5 over a quantity of 3
    // that it has never seen.
    TypeCell(w, 4, L"num", L"5");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"组合装已经被系统或者其它人员修改，请重新打开后再修改！");
    Save(w);
  });
  EXPECT_EQ(second, 1);
  // The result 2 is neither a save (1) nor a dialog left open (-1): the editor ends itself after
  // the message.
  EXPECT_EQ(first, 2);
  // SKU 4 keeps the 3 of the second editor; the 5 was not written.
  EXPECT_EQ(StoredMembers("20601"), (std::vector<std::string>{"1:1.0000:129.0000:0.4179:0", "4:3.0000:59.9000:0.5821:0"}));
}

TEST_F(PackEditor, ACopyIsSavedAsANewPackWithAllMembers) {
  // The last value makes this a copy: 20602 is the source, and the save creates a new goods row.
  GoodsFitEditParams params{20602, 0, 1};
  const int result = Edit(&params, [&](htmlayout::CCoolWindow* w) {
    // The source pack already uses its own code and barcode, so the copy is given new ones.
    Type(w, L"[field=SpecBarcode]", L"QVF20691");
    Type(w, L"[field=Barcode]", L"6920691000001");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  const std::vector<std::string> id = Column("SELECT GoodsID FROM g_goods_goodslist WHERE GoodsNO='QVF20691' AND bFit=1");
  ASSERT_EQ(id.size(), 1u);
  EXPECT_EQ(StoredMembers(id[0]), StoredMembers("20602"));
  EXPECT_EQ(Column("SELECT Summary FROM g_goods_editlog WHERE GoodsID=" + id[0]), std::vector<std::string>{"新建组合装"});
  // Without this count the comparison above would also pass if both packs had no members at all.
  // It shows too that the source kept its three.
  EXPECT_EQ(StoredMembers("20602").size(), 3u);
}

TEST_F(PackEditor, AnOrdinaryGoodsTurnedIntoAPackKeepsItsSkuAndLogsTheConversion) {
  // Starts as ordinary goods, with bFit 0 here and in the row of g_api_specmatch below; the
  // conversion has to change both.
  ExecuteWithValues(s_, "INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, PriceDetail, bFit, bBlockUp) "
                        "VALUES (20692, 'QVT20692', '待改组合', 100, 0, 0)");
  ExecuteWithValues(s_, "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecBarcode, SpecPriceDetail) VALUES "
                        "(20692, 20692, 'QVT20692', 100)");
  ExecuteWithValues(s_, "INSERT INTO g_api_specmatch (RecID, GoodsID, SpecID, bFit) VALUES (20692, 20692, 20692, 0)");
  // The SKU row below is inserted without a barcode, so the save asks before it goes on.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"条码为空, 是否继续?");
  GoodsFitEditParams params{20692, 0, 0};
  const int result = Edit(&params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=SpecBarcode]", L""), L"QVT20692");
    // The second id is the goods' own SKU. It is dropped, since a pack cannot be its own member,
    // and only SKU 2 is listed.
    AddPicked(w, {2, 20692});
    EXPECT_EQ(Ids(Members(w)), (std::vector<int>{2}));
    Type(w, L"[field=GoodsName]", L"改成的组合");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Column("SELECT CONCAT(g.bFit, m.bFit, g.GoodsName, gs.SpecID) FROM g_goods_goodslist g JOIN "
                   "g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID JOIN g_api_specmatch m ON m.GoodsID=g.GoodsID "
                   "WHERE g.GoodsID=20692"),
            std::vector<std::string>{"11改成的组合20692"});
  EXPECT_EQ(StoredMembers("20692"), std::vector<std::string>{"2:1.0000:129.0000:1.0000:0"});
  const std::vector<std::string> log = Column("SELECT Summary FROM g_goods_editlog WHERE GoodsID=20692 ORDER BY RecID");
  ASSERT_FALSE(log.empty());
  // Only the first entry is fixed here; the save may log further changes, such as the new name,
  // after it.
  EXPECT_EQ(log.front(), "改为组合装");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The four boxes come in this order: a click with nothing ticked, a deletion answered with no, the
// double click answered with yes, and the empty barcode on saving.
TEST_F(PackEditor, DeletingTickedMembersAsksRecomputesAndLogsTheDeletedOne) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的货品");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"你确定删除选中的货品?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除选中的货品?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"条码为空, 是否继续?");
  GoodsFitEditParams params{20602, 1, 0};
  const int result = Edit(&params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_del_items")));
    qvview::Pump();
    Tick(Members(w), {16});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_del_items")));
    qvview::Pump();
    // The answer was no, so all three members are still listed.
    EXPECT_EQ(Ids(Members(w)), (std::vector<int>{13, 16, 19}));
    // A double click on a member row deletes as the button does.
    DoubleClick(Row(Members(w), 16));
    qvview::Pump();
    EXPECT_EQ(Ids(Members(w)), (std::vector<int>{13, 19}));
    // SKUs 13 and 19 remain with 29.90 and 89.90, together 119.80, so 29.90 / 119.80 gives 0.2496
    // and the other 0.7504.
    EXPECT_EQ(CellValue(w, 13, L"WeightRate"), L"0.2496");
    EXPECT_EQ(CellValue(w, 19, L"WeightRate"), L"0.7504");
    EXPECT_EQ(GetCtrlText(w, "#goodstotaltotal", L""), L"119.8000");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(StoredMembers("20602"),
            (std::vector<std::string>{"13:1.0000:29.9000:0.2496:0", "19:1.0000:89.9000:0.7504:0"}));
  const std::vector<std::string> log = Column("SELECT Summary FROM g_goods_editlog WHERE RecID>" + lastLog_);
  ASSERT_EQ(log.size(), 1u);
  // Read from the database because the name is part of the expected log text.
  const std::string name16 = Column("SELECT g.GoodsName FROM g_goods_goodsspec gs JOIN g_goods_goodslist g ON "
                                    "g.GoodsID=gs.GoodsID WHERE gs.SpecID=16").at(0);
  // The share in the log is the one SKU 16 had before it was deleted, not a recomputed one.
  const std::string deleted = "删除货品[商家编码:6900001000016 品名:" + name16 + " 规格:小码 数量:1.00 价格占比:0.2940]  ";
  // Checked with ASSERT because the subtraction below is unsigned: a shorter log text would wrap
  // around and make substr throw.
  ASSERT_GE(log[0].size(), deleted.size()) << log[0];
  EXPECT_EQ(log[0].substr(log[0].size() - deleted.size()), deleted) << log[0];
  // The log starts with the change of SKU 13, whose share moved, and ends with the deletion.
  EXPECT_EQ(log[0].find("修改货品[商家编码:6900001000013"), 0u) << log[0];
}

TEST_F(PackEditor, BlockingAStoredPackAsksOnlyWhenAWarehouseHoldsAWholePack) {
  // 20601's members are stocked in both warehouses; 20690's only member has no stock row.
  ExecuteWithValues(s_, "INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, PriceDetail, bFit, bBlockUp) VALUES "
                        "(20690, 'QVF20690', '无货组合', 5, 1, 0), (20691, 'QVT20691', '无货单品', 5, 0, 1)");
  ExecuteWithValues(s_, "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecBarcode, Barcode, SpecPriceDetail) VALUES "
                        "(20690, 20690, 'QVF20690', '6920690000001', 5), (20691, 20691, 'QVT20691', '', 5)");
  ExecuteWithValues(s_, "INSERT INTO g_goods_fitdetail (RecID, FitID, SpecID, GoodsCount, Price, WeightRate) VALUES "
                        "(20690, 20690, 20691, 1, 5, 1)");
  const auto blocked = [&](int id) {
    return Column("SELECT bBlockUp FROM g_goods_goodslist WHERE GoodsID=" + std::to_string(id)).at(0);
  };
  // Ticks the box and saves answersBefore times with the answer no, which has to leave the dialog
  // open each time, then once more for good. The boxes themselves must be queued by the caller.
  const auto tickBlockUpAndSave = [&](int id, int answersBefore) {
    GoodsFitEditParams params{id, 1, 0};
    return Edit(&params, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::Click(Find(w, L"#chk_blockup")));
      qvview::Pump();
      for (int i = 0; i < answersBefore; ++i) {
        Save(w);
        EXPECT_EQ(w->ModalResult, -1);
      }
      Save(w);
    });
  };

  boxes_.ExpectMessageBox(win::IDNO).Text(L"此货品有库存，是否停用？");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"此货品有库存，是否停用？");
  // One save is answered with no and the next with yes, matching the two boxes queued above.
  EXPECT_EQ(tickBlockUpAndSave(20601, 1), 1);
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
  EXPECT_EQ(blocked(20601), "1");
  EXPECT_EQ(Column("SELECT Summary FROM g_goods_editlog WHERE GoodsID=20601 AND RecID>" + lastLog_),
            std::vector<std::string>{"停用从\"否\"修改为\"是\";  "});

  // The list of boxes grows over the whole test, so the count is taken before this run and must be
  // the same after it.
  const std::size_t boxesBefore = boxes_.Boxes().size();
  EXPECT_EQ(tickBlockUpAndSave(20690, 0), 1);
  EXPECT_EQ(boxes_.Boxes().size(), boxesBefore);
  EXPECT_EQ(blocked(20690), "1");
}

// A member without a stock row in a warehouse has none there: that warehouse makes no
// pack, however much the other members hold.
TEST_F(PackEditor, AMemberWithoutAStockRowInAWarehouseLeavesThatWarehouseWithoutPacks) {
  ExecuteWithValues(s_, "INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, PriceDetail, bFit, bBlockUp) VALUES "
                        "(20690, 'QVF20690', '缺货组合', 10, 1, 0), (20691, 'QVT20691', '缺货单品', 5, 0, 1)");
  ExecuteWithValues(s_, "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecBarcode, Barcode, SpecPriceDetail) VALUES "
                        "(20690, 20690, 'QVF20690', '6920690000001', 10), (20691, 20691, 'QVT20691', '', 5)");
  // SKU 1 is stocked in both demo warehouses.
  ExecuteWithValues(s_, "INSERT INTO g_goods_fitdetail (RecID, FitID, SpecID, GoodsCount, Price, WeightRate) VALUES "
                        "(20690, 20690, 20691, 1, 5, 0.5), (20691, 20690, 1, 1, 5, 0.5)");
  // A precondition of the cases below: with SKU 1 stocked in both warehouses, the rows of SKU
  // 20691 alone decide whether a pack can be made.
  ASSERT_EQ(Column("SELECT COUNT(*) FROM g_stock_spec WHERE SpecID=1 AND Stock>=1 AND WarehouseID IN (1, 2)"),
            std::vector<std::string>{"2"});
  struct Case {
    const char* stockRows;  // of SKU 20691; null: none anywhere
    bool asks;
  };
  // The values are RecID, SKU, warehouse and stock. A stock of 0 in warehouse 1 asks nothing, just
  // like no row at all. Four pieces in warehouse 2 make whole packs there, and an empty warehouse
  // 1 beside it does not take the question away.
  const Case cases[] = {{nullptr, false},
                        {"(20690, 20691, 1, 0)", false},
                        {"(20690, 20691, 2, 4)", true},
                        {"(20690, 20691, 1, 0), (20691, 20691, 2, 3)", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stockRows ? c.stockRows : "no rows");
    // The previous case left the pack blocked. Without this reset the click below would clear the
    // tick instead of setting it.
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=20690");
    // The cases use the same RecIDs again, so the rows of the previous one have to go first.
    ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE RecID BETWEEN 20690 AND 20699");
    if (c.stockRows)
      ExecuteWithValues(s_, std::string("INSERT INTO g_stock_spec (RecID, SpecID, WarehouseID, Stock) VALUES ") +
                                c.stockRows);
    const std::size_t boxesBefore = boxes_.Boxes().size();
    if (c.asks) boxes_.ExpectMessageBox(win::IDYES).Text(L"此货品有库存，是否停用？");
    GoodsFitEditParams params{20690, 1, 0};
    EXPECT_EQ(Edit(&params, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::Click(Find(w, L"#chk_blockup")));
      qvview::Pump();
      Save(w);
    }), 1);
    // Counted against the number before the run: one more box if the case asks, none otherwise.
    EXPECT_EQ(boxes_.Boxes().size(), boxesBefore + (c.asks ? 1 : 0));
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    EXPECT_EQ(Column("SELECT bBlockUp FROM g_goods_goodslist WHERE GoodsID=20690"), std::vector<std::string>{"1"});
  }
}

TEST_F(PackEditor, AChangedBarcodeOfAStoredPackIsCheckedAgainstItsOwnAndOtherSkus) {
  // 20601's SKU has a second barcode besides its main one.
  ExecuteWithValues(s_, "INSERT INTO g_goods_barcode (RecID, SpecID, Barcode, type) VALUES (20690, 20601, "
                        "'6920601000009', 2)");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"货品已存在相同的条码");
  GoodsFitEditParams own{20601, 1, 0};
  bool open = false;
  // The new barcode is the second one of this very SKU. That is refused outright, without the
  // choice to continue that a barcode of other goods gets.
  EXPECT_NE(Edit(&own, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"[field=Barcode]", L"6920601000009");
    Save(w);
    open = w->ModalResult == -1;
  }), 1);
  EXPECT_TRUE(open);
  // The refused save left the main barcode as it was.
  EXPECT_EQ(Column("SELECT Barcode FROM g_goods_goodsspec WHERE SpecID=20601"), std::vector<std::string>{"6920601000001"});

  // 20602 takes the main barcode of 20601 once the user agrees.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"系统中其他货品已存在相同的条码, 是否继续?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"系统中其他货品已存在相同的条码, 是否继续?");
  GoodsFitEditParams other{20602, 1, 0};
  EXPECT_EQ(Edit(&other, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"[field=Barcode]", L"6920601000001");
    Save(w);
    // After the no the dialog stays open with the typed barcode, so the second save asks the same
    // question again.
    EXPECT_EQ(w->ModalResult, -1);
    Save(w);
  }), 1);
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
  // The join finds a row only if the new main barcode also has its own entry in g_goods_barcode
  // for this SKU, here with type 2.
  EXPECT_EQ(Column("SELECT CONCAT(gs.Barcode, '|', b.type) FROM g_goods_goodsspec gs JOIN g_goods_barcode b ON "
                   "b.SpecID=gs.SpecID AND b.Barcode=gs.Barcode WHERE gs.SpecID=20602"),
            std::vector<std::string>{"6920601000001|2"});
}

}  // namespace
}  // namespace qvtest
