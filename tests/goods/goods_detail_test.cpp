// The goods editor on the private MariaDB with the demo goods 20401-20403: the save's
// checks and questions with what was written, the edit-log summary, the placeholder
// number of a new goods with its first SKU and barcode, and the stored picture name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/localconfig/local_config.h"
#include "goods/common/goods_picture.h"
#include "goods/goods_detail/goods_detail_window.h"
#include "services/pictures/goods_pictures.h"
#include "spec_list_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr const char* kGoodsRow =
    "SELECT CONCAT(GoodsNO, '|', GoodsName, '|', ClassID, '|', CAST(PriceDetail AS DECIMAL(10,2)), '|', "
    "bNegativeStock, '|', bBlockUp) FROM g_goods_goodslist WHERE GoodsID=";

class GoodsEditor : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    lastGoods_ = Column("SELECT IFNULL(MAX(GoodsID), 0) FROM g_goods_goodslist").at(0);
    lastSpec_ = Column("SELECT IFNULL(MAX(SpecID), 0) FROM g_goods_goodsspec").at(0);
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
    lastCall_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_procedure_call_log").at(0);
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_goods_update_fails");
    ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE SpecID>" + lastSpec_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodsspec WHERE SpecID>" + lastSpec_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodslist WHERE GoodsID>" + lastGoods_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM dev_procedure_call_log WHERE RecID>" + lastCall_);
    ExecuteWithValues(s_,
                      "UPDATE g_goods_goodslist SET GoodsNO=CONCAT('QV', GoodsID), ClassID=IF(GoodsID=20401, 20403, 20402), "
                      "PriceDetail=ELT(GoodsID-20400, 129, 39, 59), bNegativeStock=0, bBlockUp=0, "
                      "GoodsName=ELT(GoodsID-20400, '编辑演示纯棉衬衫', '编辑演示陶瓷马克杯', '编辑演示收纳箱'), "
                      "PicName=IF(GoodsID=20401, 'gd20401.jpg', ''), "
                      "PicUrl=ELT(GoodsID-20400, 'http://127.0.0.1:1/goods/gd20401.jpg', "
                      "'http://127.0.0.1:1/goods/gd20402.jpg', '') WHERE GoodsID BETWEEN 20401 AND 20403");
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecPicName=IF(SpecID=20401, 'gd20401.jpg', '') "
                          "WHERE SpecID IN (20401, 20405)");
    SpecListOnServer::TearDown();
  }
  // Runs the editor for `goods` (0: a new goods); `act` runs once it is open.
  int Edit(int goods, std::function<void(htmlayout::CCoolWindow*)> act) {
    int id = goods;
    const int r = Run("GoodsDetailWindow", goods ? &id : nullptr, std::move(act));
    win::PumpUntilIdle();
    return r;
  }
  static void Save(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }
  static void Tick(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel)));
    qvview::Pump();
  }
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(GoodsID, '|', Summary) FROM g_goods_editlog WHERE RecID>" + lastLog_ +
                  " ORDER BY RecID");
  }
  std::vector<std::string> Calls() {
    return Column("SELECT ProcName FROM dev_procedure_call_log WHERE RecID>" + lastCall_ + " ORDER BY RecID");
  }
  std::vector<std::string> NewGoods() {
    return Column("SELECT GoodsNO FROM g_goods_goodslist WHERE GoodsID>" + lastGoods_);
  }

  std::string lastGoods_, lastSpec_, lastLog_, lastCall_;
};

// Three inputs of different kinds changed: one log row, page order, exact marks; the
// goods row and the stock-rule call are in the database.
TEST_F(GoodsEditor, SavedChangesAreListedInPageOrderAndTheRuleIsRefreshed) {
  const int r = Edit(20401, [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=GoodsName]"), L"编辑演示纯棉衬衫");
    EXPECT_EQ(Ids(Find(w, L"#goods_spec_list")), std::vector<int>{20401});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_class"), json::value(20402)));
    Type(w, L"[field=PriceDetail]", L"135.5");
    Tick(w, L"[field=bNegativeStock]");
    Save(w);
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Column(std::string(kGoodsRow) + "20401"), std::vector<std::string>{"QV20401|编辑演示纯棉衬衫|20402|135.50|1|0"});
  EXPECT_EQ(Logs(), std::vector<std::string>{"20401|类别：“衬衫”修改为“杯壶” 零售价:“129.0000”修改为“135.5” "
                                             "允许负库存:“否”修改为 “是”"});
  EXPECT_EQ(Calls(), std::vector<std::string>{"SP_REFRESH_STOCK_SYNCRULE(1,20401)"});
  // Untouched inputs keep their stored values; the warehouses are written in the order
  // the list shows them.
  EXPECT_EQ(Column("SELECT CONCAT('[', GWIDList, ']') FROM g_goods_goodslist WHERE GoodsID=20401"),
            std::vector<std::string>{"[2,1]"});
}

// The commit runs on the server and its answer never comes back: the log line read
// back tells the change is stored; the editor ends as saved, nothing is sent twice.
TEST_F(GoodsEditor, AChangeWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
  int r = 0;
  {
    LostCommitSession lost(&s_);
    r = Edit(20401, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"[field=PriceDetail]", L"135.5");
      lost.Arm();
      Save(w);
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Column(std::string(kGoodsRow) + "20401"), std::vector<std::string>{"QV20401|编辑演示纯棉衬衫|20403|135.50|0|0"});
  EXPECT_EQ(Logs().size(), 1u);
}

// The goods are changed by another user, or by the system (a stock-in's last purchase
// price), while the editor is open: the save is refused, the other change stays and
// nothing is logged.
TEST_F(GoodsEditor, ASaveOverAChangeMadeSinceOpeningIsRefused) {
  const std::string price =
      Column("SELECT LastPurchasePrice FROM g_goods_goodslist WHERE GoodsID=20401").at(0);
  const struct {
    const char* what;
    const char* meanwhile;
    const char* kept;
  } cases[] = {
      {"another user's name", "UPDATE g_goods_goodslist SET GoodsName='别人改的名' WHERE GoodsID=20401",
       "SELECT COUNT(*) FROM g_goods_goodslist WHERE GoodsID=20401 AND GoodsName='别人改的名' AND "
       "PriceDetail=129"},
      {"the system's last purchase price",
       "UPDATE g_goods_goodslist SET LastPurchasePrice=77 WHERE GoodsID=20401",
       "SELECT COUNT(*) FROM g_goods_goodslist WHERE GoodsID=20401 AND LastPurchasePrice=77 AND "
       "PriceDetail=129"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"货品已经被系统或者其它人员修改，请重新打开后再修改！");
    const int r = Edit(20401, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"[field=PriceDetail]", L"135.5");
      ExecuteWithValues(s_, c.meanwhile);
      Save(w);
      EXPECT_EQ(w->ModalResult, -1) << "the editor stays open";
    });
    EXPECT_NE(r, 1);
    EXPECT_EQ(Column(c.kept).at(0), "1");
    EXPECT_TRUE(Logs().empty());
    ExecuteWithValues(s_,
                      "UPDATE g_goods_goodslist SET GoodsName='编辑演示纯棉衬衫', LastPurchasePrice=:p WHERE "
                      "GoodsID=20401",
                      {price});
  }
}

// The commit is lost on its way and never runs: told not stored, nothing written and
// the editor kept; the next press stores once with one log line.
TEST_F(GoodsEditor, ACommitLostBeforeItRunsIsToldNotStoredAndTheNextPressStoresOnce) {
  int r = 0;
  std::vector<std::string> between, logsBetween;
  bool open = false;
  {
    LostCommitSession lost(&s_);
    r = Edit(20401, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"[field=PriceDetail]", L"135.5");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，货品未保存，已重新连接，请重新保存");
      lost.ArmBeforeCommit();
      Save(w);
      EXPECT_TRUE(lost.Dropped());
      open = w->ModalResult == -1;
      between = Column(std::string(kGoodsRow) + "20401");
      logsBetween = Logs();
      Save(w);
    });
  }
  EXPECT_TRUE(open);
  EXPECT_EQ(between, std::vector<std::string>{"QV20401|编辑演示纯棉衬衫|20403|129.00|0|0"});
  EXPECT_TRUE(logsBetween.empty());
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Column(std::string(kGoodsRow) + "20401"), std::vector<std::string>{"QV20401|编辑演示纯棉衬衫|20403|135.50|0|0"});
  EXPECT_EQ(Logs().size(), 1u);
}

TEST_F(GoodsEditor, NothingChangedClosesWithTwoAndWritesNothing) {
  EXPECT_EQ(Edit(20402, [](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(Ids(Find(w, L"#goods_spec_list")), (std::vector<int>{20402, 20403, 20404}));
              EXPECT_EQ(Find(w, L"#goods_spec_list tr[rec_id='20404']").get_attribute(L"title", L""), L"已停用");
              EXPECT_EQ(Find(w, L"#sel_flag caption").text(), L"无");
              Save(w);
            }),
            2);
  // Shipping warehouses set from the row must not count as a change either.
  EXPECT_EQ(Edit(20401, [](htmlayout::CCoolWindow* w) {
              Save(w);
            }),
            2);
  EXPECT_TRUE(Logs().empty());
  EXPECT_TRUE(Calls().empty());
}

// 保存并应用到规格 with nothing changed still copies the goods prices to every SKU and
// logs it, then closes with 2.
TEST_F(GoodsEditor, ApplyToSkusWithNothingChangedCopiesThePrices) {
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecPriceDetail=1, PackGrades=0 WHERE GoodsID=20402");
  EXPECT_EQ(Edit(20402, [](htmlayout::CCoolWindow* w) {
              EXPECT_TRUE(in::Click(Find(w, L"#btn_apply_to_spec")));
              qvview::Pump();
            }),
            2);
  EXPECT_EQ(Column("SELECT DISTINCT CAST(SpecPriceDetail AS CHAR) FROM g_goods_goodsspec WHERE GoodsID=20402"),
            std::vector<std::string>{"39.0000"});
  EXPECT_EQ(Logs(), std::vector<std::string>{"20402|应用到规格"});
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecPriceDetail=39, SpecPriceWholesale=0, SpecPriceMember=0, "
                        "SpecWeight=0 WHERE GoodsID=20402");
}

// A stock-in sets the last purchase price of the goods and its SKUs while the editor is
// open: 应用到规格 with nothing changed is refused as a save is, and the SKUs keep it.
TEST_F(GoodsEditor, ApplyToSkusOverAChangeMadeSinceOpeningIsRefused) {
  const std::string price = Column("SELECT LastPurchasePrice FROM g_goods_goodslist WHERE GoodsID=20402").at(0);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"货品已经被系统或者其它人员修改，请重新打开后再修改！");
  const int r = Edit(20402, [&](htmlayout::CCoolWindow* w) {
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET LastPurchasePrice=66 WHERE GoodsID=20402");
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecLastPurchasePrice=66 WHERE GoodsID=20402");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_apply_to_spec")));
    qvview::Pump();
    EXPECT_EQ(w->ModalResult, -1) << "the editor stays open";
  });
  EXPECT_NE(r, 2);
  EXPECT_EQ(Column("SELECT DISTINCT CAST(SpecLastPurchasePrice AS CHAR) FROM g_goods_goodsspec "
                   "WHERE GoodsID=20402"),
            std::vector<std::string>{"66.0000"});
  EXPECT_TRUE(Logs().empty());
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET LastPurchasePrice=:p WHERE GoodsID=20402", {price});
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecLastPurchasePrice=:p WHERE GoodsID=20402", {price});
}

// A changed form with 应用到规格: the save and the copy to every SKU go together.
TEST_F(GoodsEditor, ApplyToSkusWithAChangeSavesAndCopiesTheNewPrice) {
  EXPECT_EQ(Edit(20402, [](htmlayout::CCoolWindow* w) {
              Type(w, L"[field=PriceDetail]", L"41");
              EXPECT_TRUE(in::Click(Find(w, L"#btn_apply_to_spec")));
              qvview::Pump();
            }),
            1);
  EXPECT_EQ(Column("SELECT DISTINCT CAST(SpecPriceDetail AS CHAR) FROM g_goods_goodsspec WHERE GoodsID=20402"),
            std::vector<std::string>{"41.0000"});
  EXPECT_EQ(Logs().size(), 2u);
  EXPECT_EQ(Logs().back(), "20402|应用到规格");
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecPriceDetail=39, SpecPriceWholesale=0, SpecPriceMember=0, "
                        "SpecWeight=0 WHERE GoodsID=20402");
}

// Each refusal or answer of the save, with what it left in the database.
TEST_F(GoodsEditor, SaveChecksAndQuestions) {
  struct Case {
    const char* name;
    int goods;
    std::function<void(htmlayout::CCoolWindow*)> fill;
    std::vector<std::pair<std::wstring, int>> boxes;  // text, answer
    int result;
    std::string row;  // goods row afterwards ("" for a new goods: none created)
  } cases[] = {
      {"empty name", 20401, [](auto* w) { Type(w, L"[field=GoodsName]", L"  \t"); },
       {{L"请输入货品名称", win::IDOK}}, -1, "QV20401|编辑演示纯棉衬衫|20403|129.00|0|0"},
      {"number of another goods", 20401, [](auto* w) { Type(w, L"[field=GoodsNO]", L"QV20402"); },
       {{L"系统中已存在该系统编号!", win::IDOK}}, -1, "QV20401|编辑演示纯棉衬衫|20403|129.00|0|0"},
      {"stop with stock, No", 20403, [](auto* w) { Tick(w, L"#chk_blockup"); },
       {{L"此货品有库存，是否停用?", win::IDNO}}, -1, "QV20403|编辑演示收纳箱|20402|59.00|0|0"},
      {"stop with stock, Yes then No", 20403, [](auto* w) { Tick(w, L"#chk_blockup"); },
       {{L"此货品有库存，是否停用?", win::IDYES}, {L"此货品有仓库为负库存，是否停用？", win::IDNO}}, -1,
       "QV20403|编辑演示收纳箱|20402|59.00|0|0"},
      {"stop with stock, Yes twice", 20403, [](auto* w) { Tick(w, L"#chk_blockup"); },
       {{L"此货品有库存，是否停用?", win::IDYES}, {L"此货品有仓库为负库存，是否停用？", win::IDYES}}, 1,
       "QV20403|编辑演示收纳箱|20402|59.00|0|1"},
      {"new: merchant code in use", 0,
       [](auto* w) {
         Type(w, L"[field=GoodsName]", L"新货品");
         Type(w, L"[field=GoodsNO]", L"QV20402-A");
       },
       {{L"系统中已存在该商家编码，请重新输入!", win::IDOK}}, -1, ""},
      {"new: goods number in use", 0,
       [](auto* w) {
         Type(w, L"[field=GoodsName]", L"新货品");
         Type(w, L"[field=GoodsNO]", L"QV20403-X");
       },
       {}, -1, "created"},
      {"new: barcode in use, No", 0,
       [](auto* w) {
         Type(w, L"[field=GoodsName]", L"新货品");
         Type(w, L"[field=GoodsNO]", L"6920401000009");
       },
       {{L"系统已存在相同的条码, 是否继续?", win::IDNO}}, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [text, answer] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
    const int r = Edit(c.goods, [&](htmlayout::CCoolWindow* w) {
      c.fill(w);
      Save(w);
    });
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    if (c.goods) {
      EXPECT_EQ(r, c.result == 1 ? 1 : 0);  // 0: left open, closed by the test
      EXPECT_EQ(Column(std::string(kGoodsRow) + std::to_string(c.goods)), std::vector<std::string>{c.row});
      EXPECT_EQ(Logs().size(), c.result == 1 ? 1u : 0u);
    } else if (c.row.empty()) {
      EXPECT_TRUE(NewGoods().empty());
      EXPECT_TRUE(Logs().empty());
    } else {
      EXPECT_EQ(NewGoods(), std::vector<std::string>{"QV20403-X"});
      ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE SpecID>" + lastSpec_);
      ExecuteWithValues(s_, "DELETE FROM g_goods_goodsspec WHERE SpecID>" + lastSpec_);
      ExecuteWithValues(s_, "DELETE FROM g_goods_goodslist WHERE GoodsID>" + lastGoods_);
      ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    }
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=20403");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
  }
}

// A class or brand with sub-entries is refused and the drop-down goes back to 无; the
// flag manager edits the goods flags and the drop-down offers the new one, the goods
// keeping its own flag.
TEST_F(GoodsEditor, BranchesAreRefusedAndTheFlagManagerReloadsTheFlags) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请正确选择货品分类");
  std::vector<int> kinds;
  StandIns().Register("FlagWindow", 1, [&](const StandInRun&, void* p) {
    kinds.push_back(p ? *static_cast<int*>(p) : -100);
    ExecuteWithValues(s_, "INSERT INTO g_cfg_recordflag (FlagID, FlagName, BgColor, FlagType) VALUES "
                          "(20490, '试用标记', '#ff0000', 0)");
  });
  int cls = -1, flag = -1, flagBefore = -2;
  bool offered = false;
  Edit(20401, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_class"), json::value(20401)));  // 编辑演示 holds 杯壶 and 衬衫
    qvview::Pump();
    cls = GetCtrlInt(w, "#sel_class", -1);
    flagBefore = GetCtrlInt(w, "#sel_flag", -1);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add_flag")));
    qvview::Pump();
    offered = bool(Find(w, L"#sel_flag option[value=\"20490\"]"));
    flag = GetCtrlInt(w, "#sel_flag", -1);
  });
  ExecuteWithValues(s_, "DELETE FROM g_cfg_recordflag WHERE FlagID=20490");
  EXPECT_EQ(cls, 0);
  EXPECT_EQ(kinds, std::vector<int>{0});
  EXPECT_TRUE(offered);
  EXPECT_EQ(flag, flagBefore);
}

// A new goods left without a number takes the placeholder for goods, merchant code
// and barcode; the first SKU has the prices with four decimals; the editor stays open.
TEST_F(GoodsEditor, NewGoodsTakesThePlaceholderAndGetsItsFirstSku) {
  std::wstring placeholder;
  std::wstring mode;
  boxes_.ExpectMessageBox(win::IDYES).Text(L"系统已存在相同的条码, 是否继续?");
  Edit(0, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"new");
    placeholder = Find(w, L"[field=GoodsNO]").get_attribute(L"novalue", L"");
    // The placeholder is a barcode already in use: asked, and Yes goes on.
    ExecuteWithValues(*CreateDbConnection(), "INSERT INTO g_goods_barcode(SpecID, Barcode, type) VALUES (20403, :b, 2)",
                      {db::SqlValue(qv::WideToUtf8(placeholder))});
    Type(w, L"[field=GoodsName]", L"新建演示货品");
    Type(w, L"[field=PriceDetail]", L"12.5");
    Save(w);
    mode = Find(w, L"body").get_attribute(L"show_mode", L"");
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"修改货品信息");
  });
  ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE SpecID=20403 AND type=2 AND Barcode<>'6920401000009'");
  ASSERT_FALSE(placeholder.empty());
  EXPECT_EQ(mode, L"newdone");
  const std::string no = qv::WideToUtf8(placeholder);
  EXPECT_EQ(NewGoods(), std::vector<std::string>{no});
  EXPECT_EQ(Column("SELECT CONCAT(SpecCode, '|', SpecName, '|', SpecBarcode, '|', Barcode, '|', SpecPriceDetail) "
                   "FROM g_goods_goodsspec WHERE SpecID>" + lastSpec_),
            std::vector<std::string>{"||" + no + "|" + no + "|12.5000"});
  EXPECT_EQ(Column("SELECT CONCAT(Barcode, '|', type) FROM g_goods_barcode WHERE SpecID>" + lastSpec_),
            std::vector<std::string>{no + "|1"});
  ASSERT_EQ(Logs().size(), 1u);
  EXPECT_NE(Logs()[0].find("|新建"), std::string::npos);
}

// After a new goods was saved, 修改货品信息 reloads it for editing; the remark is no
// longer compared, so changing it saves without an entry, and the save closes with 1.
TEST_F(GoodsEditor, ANewGoodsReloadedIsEditedLikeAnExistingOne) {
  std::wstring mode;
  const int r = Edit(0, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"[field=GoodsName]", L"重载演示货品");
    Type(w, L"[field=GoodsNO]", L"QV20499");
    Save(w);
    Save(w);  // 修改货品信息
    mode = Find(w, L"body").get_attribute(L"show_mode", L"");
    EXPECT_EQ(GetCtrlText(w, "[field=GoodsNO]"), L"QV20499");
    Type(w, L"[field=Remark]", L"改过的备注");
    Save(w);
  });
  EXPECT_EQ(mode, L"mdy");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Column("SELECT Remark FROM g_goods_goodslist WHERE GoodsNO='QV20499'"), std::vector<std::string>{"改过的备注"});
  ASSERT_EQ(Logs().size(), 2u);
  EXPECT_NE(Logs()[0].find("|新建"), std::string::npos);
  EXPECT_EQ(Logs()[1].substr(Logs()[1].find('|')), "|");
}

// A failing update shows the server's text inside the window: nothing written, no log.
TEST_F(GoodsEditor, AFailingUpdateShowsItsTextAndWritesNothing) {
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_goods_update_fails BEFORE UPDATE ON g_goods_goodslist FOR EACH ROW "
                    "BEGIN IF NEW.GoodsID=20401 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='货品已被锁定'; END IF; END");
  boxes_.ExpectMessageBox(win::IDOK);
  EXPECT_EQ(Edit(20401, [](htmlayout::CCoolWindow* w) {
              Type(w, L"[field=PriceDetail]", L"1");
              Save(w);
            }),
            0);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_NE(boxes_.Boxes()[0].text.find(L"货品已被锁定"), std::wstring::npos);
  EXPECT_EQ(Column(std::string(kGoodsRow) + "20401"), std::vector<std::string>{"QV20401|编辑演示纯棉衬衫|20403|129.00|0|0"});
  EXPECT_TRUE(Logs().empty());
  EXPECT_TRUE(Calls().empty());
}

// A 1 x 1 PNG.
const std::string kEditorPng(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\n"
    "IDATx\x9c" "c\0\x01\0\0\x05\0\x01\r\n-\xb4\0\0\0\0IEND\xae" "B`\x82",
    67);

class GoodsEditorPicture : public GoodsEditor {
 protected:
  void SetUp() override {
    GoodsEditor::SetUp();
    folder_ = dir_.path() / "images";
    std::filesystem::create_directories(folder_ / "sub");
    LocalConfigSession() << "insert into config(key, value) values('setting_goodspic_directory', '" +
                                folder_.string() + "')";
    ResetPictureSupportForTest();
    InitGoodsPictureFolder();
  }
  void TearDown() override {
    ResetPictureSupportForTest();
    GoodsEditor::TearDown();
  }
  std::string File(const std::string& name) {
    std::ofstream(folder_ / name, std::ios::binary) << kEditorPng;
    return (folder_ / name).string();
  }
  // Saves goods 20403 (one SKU) after the dialog chose `src` of `type`.
  std::wstring shown_;
  void SaveWithPicture(int type, const std::string& src) {
    StandIns().Register("GoodsPicSelectWindow", 1, [type, src](const StandInRun&, void* param) {
      auto* map = static_cast<json::value*>(param);
      map->set_item("nType", json::value(type));
      map->set_item("picSrc", json::value(qv::Utf8ToWide(src)));
    });
    std::wstring& shown = shown_;
    EXPECT_EQ(Edit(20403, [&shown](htmlayout::CCoolWindow* w) {
                EXPECT_TRUE(in::Click(Find(w, L"#goods_picture")));
                qvview::Pump();
                shown = Find(w, L"#goods_picture").get_attribute(L"src", L"");
                Save(w);
              }),
              1);
  }
  std::vector<std::string> Pictures() {
    return Column("SELECT CONCAT(g.PicName, '|', g.PicUrl, '|', gs.SpecPicName, '|', gs.SpecPicUrl) FROM "
                  "g_goods_goodslist g JOIN g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID WHERE g.GoodsID=20403");
  }

  TempDir dir_;
  std::filesystem::path folder_;
};

// What a chosen picture leaves on the goods row and its one SKU: a folder file by its
// name below the folder (the thumbnail the editor shows is never stored), an address
// with the name emptied; the summary says the picture changed.
TEST_F(GoodsEditorPicture, TheChosenPictureIsStoredOnTheGoodsAndItsOnlySku) {
  struct Case {
    const char* what;
    int type;
    std::string src;
    std::string stored;
  } cases[] = {
      {"folder file", 2, File("p20403.png"), "p20403.png||p20403.png|"},
      {"file in a sub-folder", 2, (std::ofstream(folder_ / "sub" / "q.png") << kEditorPng, (folder_ / "sub" / "q.png").string()),
       "sub/q.png||sub/q.png|"},
      {"typed address", 1, "http://127.0.0.1:1/p/20403.png", "|http://127.0.0.1:1/p/20403.png||http://127.0.0.1:1/p/20403.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET PicName='', PicUrl='' WHERE GoodsID=20403");
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecPicName='', SpecPicUrl='' WHERE GoodsID=20403");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    SaveWithPicture(c.type, c.src);
    // A folder file is shown by its thumbnail, which must not be what is stored.
    if (c.type == 2) {
      EXPECT_NE(shown_.find(L"/thumbs/"), std::wstring::npos) << qv::WideToUtf8(shown_);
    }
    EXPECT_EQ(Pictures(), std::vector<std::string>{c.stored});
    EXPECT_EQ(Logs(), std::vector<std::string>{"20403|修改货品图片"});
  }
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecPicName='', SpecPicUrl='' WHERE GoodsID=20403");
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET PicName='', PicUrl='' WHERE GoodsID=20403");
}

// A picture name whose file is missing shows the address (here from the picture
// cache); once the file is there, the file is shown instead.
TEST_F(GoodsEditorPicture, AMissingFileFallsBackToTheAddress) {
  const std::string cached = PictureCachePath("http://127.0.0.1:1/goods/gd20401.jpg");
  ASSERT_FALSE(cached.empty());
  std::filesystem::create_directories(std::filesystem::path(cached).parent_path());
  std::ofstream(cached, std::ios::binary) << kEditorPng;
  std::wstring shown[2];
  for (bool present : {false, true}) {
    if (present) File("gd20401.jpg");
    Edit(20401, [&](htmlayout::CCoolWindow* w) {
      shown[present] = Find(w, L"#goods_picture").get_attribute(L"src", L"");
    });
  }
  EXPECT_FALSE(shown[0].empty());
  EXPECT_FALSE(shown[1].empty());
  EXPECT_NE(shown[0], shown[1]);
}

// The stored name is the chosen file's path below the folder; a thumbnail or a file
// elsewhere is never stored as a name.
TEST(GoodsPictureName, IsTheChosenFileBelowTheFolder) {
  TempDir dir;
  const std::filesystem::path folder = dir.path() / "images";
  std::filesystem::create_directories(folder / "sub");
  std::filesystem::create_directories(folder / "thumbs");
  const std::wstring base = qv::Utf8ToWide(folder.string()) + L"/";
  const struct {
    std::wstring file, stored;
  } cases[] = {
      {base + L"a.jpg", L"a.jpg"},
      {base + L"sub/b.jpg", L"sub/b.jpg"},
      {base + L"sub/../c.jpg", L"c.jpg"},
      {base + L"../images2/x.jpg", L""},
      {qv::Utf8ToWide(dir.path().string()) + L"/elsewhere.jpg", L""},
      {L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.file));
    EXPECT_EQ(goods_common::StoredPictureName(base, c.file), c.stored);
  }
  EXPECT_EQ(goods_common::StoredPictureName(L"", base + L"a.jpg"), L"");
}

}  // namespace
}  // namespace qvtest
