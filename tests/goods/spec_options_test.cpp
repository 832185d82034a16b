// Spec options on the private MariaDB with the demo rows 21621-21632: the combinations
// the SKU generator builds, its save, the option editor's checks and the management
// window's delete, search and class rename.
#include <gtest/gtest.h>

#include "goods/common/spec_combinations.h"
#include "goods/picker_fixture.h"
#include "goods/spec_management/spec_management_window.h"
#include "goods/spec_option/spec_option_window.h"
#include "services/basic_tools/lookups.h"
#include "support/stand_in_windows.h"
#include "widgets/checklists/check_lists.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Checks the combining step alone, without a window or server. Ids, names and codes of a row have
// to come from the same options in the same slot order.
TEST(SpecCombinations, EachRowTakesIdNameAndCodeFromTheSameOptions) {
  using spec_combinations::Combination;
  // Flattens each combination to "ids|name|code", so a mismatch prints readably.
  const auto text = [](const std::vector<Combination>& cs) {
    std::vector<std::string> out;
    for (const Combination& c : cs) out.push_back(qv::WideToUtf8(c.ids + L"|" + c.name + L"|" + c.code));
    return out;
  };
  // The fields are the option id, its class id, its name and its number. White has an empty number
  // on purpose.
  const SpecOptionRecord red{1, 7, L"红", L"r"}, blue{2, 7, L"蓝", L"b"}, white{5, 7, L"白", L""};
  const SpecOptionRecord s{3, 8, L"S", L"s"}, m{4, 8, L"M", L"m"};
  struct Case {
    const char* what;
    std::vector<std::vector<SpecOptionRecord>> slots;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"colours by sizes, the first slot fastest",
       {{red, blue}, {s, m}},
       {"1,3|红S|rs", "2,3|蓝S|bs", "1,4|红M|rm", "2,4|蓝M|bm"}},
      // Without a number the option adds nothing to the code, and the others keep theirs.
      {"an option without a number", {{white, red}, {s}}, {"5,3|白S|s", "1,3|红S|rs"}},
      {"a slot with nothing ticked is left out", {{}, {red}, {}}, {"1|红|r"}},
      {"nothing ticked", {{}, {}}, {"||"}},
  };
  // Empty slots are skipped, yet with all slots empty there is still one combination, whose three
  // parts are empty and print as "||".
  for (const Case& c : cases) EXPECT_EQ(text(spec_combinations::Combine(c.slots)), c.rows) << c.what;
  // A caption is split at commas and at blanks alike, and an empty caption gives no names rather
  // than one empty name.
  EXPECT_EQ(spec_combinations::CaptionNames(L"红,蓝 白"), (std::vector<std::wstring>{L"红", L"蓝", L"白"}));
  EXPECT_TRUE(spec_combinations::CaptionNames(L"").empty());
}

// Works on fixed demo rows shared by all tests here. Restore brings them to a known state both
// before and after each test, so a test that stopped halfway does not disturb the next one.
class SpecOptionsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    Restore();
  }
  void TearDown() override {
    // Comes before the base class tears down, because it still sends statements over the session.
    Restore();
    PickerOnServer::TearDown();
  }
  void Restore() {
    // The trigger goes first: a test that broke off could have left it behind, and it would refuse
    // inserts into the SKU table.
    Exec("DROP TRIGGER IF EXISTS qv_test_spec_refuses");
    Exec("DELETE FROM g_goods_editlog WHERE GoodsID IN (21631, 21632)");
    // Barcodes have to go before the SKUs, since the subquery finds them through the SKU rows.
    // SpecCode 'QVT' marks the SKUs the tests add to goods 21631, whose own demo SKU stays.
    Exec("DELETE FROM g_goods_barcode WHERE SpecID IN (SELECT SpecID FROM g_goods_goodsspec WHERE GoodsID=21632 OR "
         "SpecCode='QVT')");
    Exec("DELETE FROM g_goods_goodsspec WHERE GoodsID=21632 OR SpecCode='QVT'");
    Exec("UPDATE g_goods_goodslist SET bMultiSpec=0 WHERE GoodsID IN (21631, 21632)");
    // Deletes by class and not by id, which also removes options that the editor test added under
    // new ids. The insert below brings back the six known ones.
    Exec("DELETE FROM g_cfg_goodsspec WHERE OptionClassID IN (21621, 21622, 21623)");
    Exec("INSERT INTO g_cfg_goodsspec (OptionID, OptionClassID, OptionName, OptionNO) VALUES (21621, 21621, '红', "
         "'R'), (21622, 21621, '蓝', 'B'), (21623, 21621, '米白', ''), (21624, 21622, 'S', 'S'), (21625, 21622, 'M', "
         "'M'), (21626, 21622, 'L', 'L')");
    // Picks the name by position: RecID 21621 gives 1 and so 颜色, 21622 gives 尺码 and 21623 gives
    // 款式.
    Exec("UPDATE g_cfg_otherlist SET ListValue=ELT(RecID - 21620, '颜色', '尺码', '款式') WHERE RecID BETWEEN 21621 AND "
         "21623");
    // The rows changed behind the cache, so it has to be emptied or a window could show options
    // from the test before.
    BasicTools::ClearSpecOptionsCache();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  // The first value of the result, or an empty string if there is no row.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Sets the complete set of ticks for the slot and does not add to it, so ids names the old ticks
  // again when one more is wanted. The caption is rebuilt by hand because the value is set
  // directly and not by clicks.
  static void Tick(htmlayout::CCoolWindow* w, int pos, const wchar_t* ids) {
    const element dd = Find(w, (L"[pos=" + std::to_wstring(pos) + L"] widget[type='select-dropdown']").c_str());
    ASSERT_TRUE(dd);
    htmlayout::dd_checks_behavior::SetValue(dd, json::value(ids));
    htmlayout::dd_checks_behavior::RebuildCaption(dd);
  }
  // Rows of the generator as "merchant code|name|code|SpecOptionID".
  static std::vector<std::string> Rows(htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    for (const element& r : Find(w, L"#goodsspec_list").select_all(L":root > tr:not(.header)")) {
      const auto cell = [&](const wchar_t* f) {
        const element e = r.find_first((std::wstring(L"[field=") + f + L"]").c_str());
        // Some fields are plain cells and others are edit controls, so the text or the value is
        // taken. A missing field shows as "?" in the row.
        return e ? (e.tag() == L"td" ? e.text() : ElementValueText(e, L"")) : std::wstring(L"?");
      };
      out.push_back(qv::WideToUtf8(cell(L"SpecBarCode") + L"|" + cell(L"SpecName") + L"|" + cell(L"SpecCode") + L"|" +
                                   r.get_attribute(L"SpecOptionID", L"")));
    }
    return out;
  }
  static json::value Goods(int goodsId) {
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(goodsId));
    m.set_item("SpecID", json::value(0));
    m.set_item("bMultiSpec", json::value(0));
    return m;
  }
};

// Generating twice with the same ticks must not add a row twice, and more ticks add only what is
// new.
TEST_F(SpecOptionsOnServer, TheGeneratorListsOneRowPerCombinationOnce) {
  json::value goods = Goods(21632);
  Run("GoodsSpecAutoWindow", &goods, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"[pos=0] > span").text(), L"颜色");
    EXPECT_EQ(Find(w, L"[pos=2] > span").text(), L"款式");
    EXPECT_EQ(GetCtrlText(w, ".defaults [field='SpecPriceDetail']", L""), L"159");
    EXPECT_EQ(GetCtrlText(w, ".defaults [field='SpecLength']", L""), L"40");
    Tick(w, 0, L"21621,21622");
    Tick(w, 1, L"21624,21625");
    Click(w, L"#btn_auto");
    Click(w, L"#btn_auto");
    // The merchant code is the goods number followed by the combined option numbers: QVGG21632
    // with R and S gives QVGG21632RS. Colours change fastest, as in the combining step.
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"QVGG21632RS|红S|RS|21621,21624", "QVGG21632BS|蓝S|BS|21622,21624",
                                                  "QVGG21632RM|红M|RM|21621,21625", "QVGG21632BM|蓝M|BM|21622,21625"}));
    // One more tick adds only its combinations; the option without a number keeps the size's.
    Tick(w, 0, L"21621,21622,21623");
    Click(w, L"#btn_auto");
    // Three colours by two sizes make six. The four existing rows stay in place and the two new
    // ones follow, so the first new one has index 4.
    EXPECT_EQ(Rows(w).size(), 6u);
    EXPECT_EQ(Rows(w)[4], "QVGG21632S|米白S|S|21623,21624");
    boxes_.ExpectMessageBox(win::IDNO).Text(L"是否删除该条记录?");
    // Child 0 is the header, so child 6 is the last of the six rows. Answering No keeps it, and
    // the second double click with Yes removes it.
    EXPECT_TRUE(in::DoubleClick(Find(w, L"#goodsspec_list").child(6).child(0)));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否删除该条记录?");
    EXPECT_TRUE(in::DoubleClick(Find(w, L"#goodsspec_list").child(6).child(0)));
    qvview::Pump();
    EXPECT_EQ(Rows(w).size(), 5u);
  });
}

TEST_F(SpecOptionsOnServer, TheSaveRefusesAMerchantCodeInUseAndRollsBackOnAFailure) {
  // Occupies the merchant code of the blue S row under other goods, so the save has to leave that
  // row out and report it.
  Exec("INSERT INTO g_goods_goodsspec (GoodsID, SpecBarcode, SpecCode, SpecName) VALUES (21631, 'QVGG21632BS', 'QVT', "
       "'占用')");
  json::value goods = Goods(21632);
  const auto generate = [&](htmlayout::CCoolWindow* w) {
    Tick(w, 0, L"21621,21622");
    Tick(w, 1, L"21624,21625");
    Click(w, L"#btn_auto");
  };
  // A failure at the third row leaves nothing of the save.
  Exec("CREATE TRIGGER qv_test_spec_refuses BEFORE INSERT ON g_goods_goodsspec FOR EACH ROW BEGIN IF NEW.SpecCode='BM' "
       "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='测试拒绝'; END IF; END");
  int first = Run("GoodsSpecAutoWindow", &goods, [&](htmlayout::CCoolWindow* w) {
    generate(w);
    // The code in use only skips its own row. The save goes on with RS and RM until the trigger
    // refuses BM, and then the whole save is undone.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"系统中已存在该商家编码QVGG21632BS");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作失败!");
    Click(w, L"#btn_save");
    // The dialog must still be open after the failure, with no result set.
    EXPECT_EQ(w->ModalResult, -1);
  });
  EXPECT_NE(first, 1);
  // RS and RM were inserted before the failure, so a count of 0 for the SKUs and for the log shows
  // that both were rolled back.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_goodsspec WHERE GoodsID=21632"), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_editlog WHERE GoodsID=21632"), "0");
  Exec("DROP TRIGGER qv_test_spec_refuses");
  const int saved = Run("GoodsSpecAutoWindow", &goods, [&](htmlayout::CCoolWindow* w) {
    generate(w);
    // The user cleared one barcode: asked, and kept on Yes.
    const element edit = Find(w, L"#goodsspec_list").child(3).find_first(L"[field=BarCode]");
    // Child 3 is the red M row, after the header, RS and BS.
    edit.set_value(json::value(L""));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"系统中已存在该商家编码QVGG21632BS");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"条码为空, 是否继续?");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(saved, 1);
  // The casts turn the decimal columns into plain numbers such as 159 and 40, whatever scale the
  // columns have.
  EXPECT_EQ(Column("SELECT CONCAT(SpecBarcode, '|', SpecName, '|', SpecOptionID, '|', CAST(SpecPriceDetail AS DOUBLE), "
                   "'|', CAST(SpecLength AS SIGNED)) FROM g_goods_goodsspec WHERE GoodsID=21632 ORDER BY SpecID"),
            (std::vector<std::string>{"QVGG21632RS|红S|21621,21624|159|40", "QVGG21632RM|红M|21621,21625|159|40",
                                      "QVGG21632BM|蓝M|21622,21625|159|40"}));
  // Each barcode starts out as the merchant code. The cleared one is stored as a row with an empty
  // barcode and is not left out.
  EXPECT_EQ(Column("SELECT b.Barcode FROM g_goods_barcode b JOIN g_goods_goodsspec gs ON gs.SpecID=b.SpecID WHERE "
                   "gs.GoodsID=21632 ORDER BY b.SpecID"),
            (std::vector<std::string>{"QVGG21632RS", "", "QVGG21632BM"}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_editlog WHERE GoodsID=21632"), "3");
  EXPECT_EQ(One("SELECT bMultiSpec FROM g_goods_goodslist WHERE GoodsID=21632"), "1");
}

// A generation whose commit reply is lost is read back by its last log row: the SKUs are
// stored once with their log rows, it is told so, and the dialog ends as saved.
TEST_F(SpecOptionsOnServer, AGenerationWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  Exec("INSERT INTO g_goods_goodsspec (GoodsID, SpecBarcode, SpecCode, SpecName) VALUES (21631, 'QVGG21632BS', 'QVT', "
       "'占用')");
  json::value goods = Goods(21632);
  int saved = 0;
  {
    // The inner block ends the wrapped session before the counts below are read.
    LostCommitSession lost(&s_);
    saved = Run("GoodsSpecAutoWindow", &goods, [&](htmlayout::CCoolWindow* w) {
      Tick(w, 0, L"21621,21622");
      Tick(w, 1, L"21624,21625");
      Click(w, L"#btn_auto");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"系统中已存在该商家编码QVGG21632BS");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
      // Armed only now, so the reply that gets lost belongs to the save and not to anything the
      // dialog did earlier.
      lost.Arm();
      Click(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(saved, 1);
  // Three and not six: the reconnect checked what had been stored and did not repeat the save.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_goodsspec WHERE GoodsID=21632"), "3");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_editlog WHERE GoodsID=21632"), "3");
}

// Within a class neither the name nor the number may repeat, while another class may use the same
// name. Option id 0 opens the editor for a new option.
TEST_F(SpecOptionsOnServer, TheOptionEditorKeepsNamesAndNumbersApartInAClass) {
  struct Case {
    const char* what;
    int optionId;
    int classId;
    const wchar_t* name;
    const wchar_t* number;
    const wchar_t* message;
  };
  const Case cases[] = {
      {"empty name", 0, 21621, L" ", L"X", L"可选名称不能为空！"},
      {"empty number", 0, 21621, L"黑", L"", L"可选编号不能为空！"},
      {"name of another option", 0, 21621, L"蓝", L"K", L"同一类别的规格字段不能重复！"},
      {"number of another option", 0, 21621, L"黑", L"B", L"同一类别的规格字段不能重复！"},
      // Finding itself by its name must not hide 蓝 found by the number.
      {"own name, another's number", 21621, 21621, L"红", L"B", L"同一类别的规格字段不能重复！"},
      {"itself unchanged", 21621, 21621, L"红", L"R", L"保存成功！"},
      {"a name of another class", 0, 21622, L"红", L"XR", L"保存成功！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpecOptionEditParams p{c.classId, c.optionId, L"", L""};
    Run("SpecOptionWindow", &p, [&](htmlayout::CCoolWindow* w) {
      SetCtrlText(w, "#edit_name", c.name);
      SetCtrlText(w, "#edit_no", c.number);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Click(w, L"#btn_save");
    });
  }
  // Exactly one row proves that the last case really stored its option in the second class.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_goodsspec WHERE OptionClassID=21622 AND OptionName='红'"), "1");
}

TEST_F(SpecOptionsOnServer, TheManagementWindowDeletesUnusedOptionsSearchesAndRenamesClasses) {
  StandInWindows prompts;
  // Answers for the two rename prompts, used in order: the first name already belongs to another
  // class and the second is free.
  std::vector<std::wstring> answers = {L"颜色", L"尺寸"};
  prompts.Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("feedback", json::value(answers.empty() ? L"" : answers.front()));
    if (!answers.empty()) answers.erase(answers.begin());
  });
  Run("SpecManagementWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Without a chosen class no option can be added, so the window asks for one first.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择自定义属性");
    Click(w, L"#btn_new");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#wgt_class"), json::value(21621)));
    qvview::Pump();
    const element list = Find(w, L"#option_value_list");
    EXPECT_EQ(Ids(list), (std::vector<int>{21621, 21622, 21623}));
    // 红 is used by SKU 21631 ("21621,21624"); the others go.
    for (int id : Ids(list)) Row(list, id).set_state(htmlayout::STATE_CHECKED, 0);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认删除选中的可选值？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该规格字段已被使用,不能删除");
    Click(w, L"#btn_del");
    EXPECT_EQ(Ids(list), (std::vector<int>{21621}));
    SetCtrlText(w, "#search_keyword", L"红");
    Click(w, L"#btn_search");
    EXPECT_EQ(Ids(list), (std::vector<int>{21621}));
    // A single % acts as a wildcard here, so the remaining option is still listed although its
    // name holds no such sign.
    SetCtrlText(w, "#search_keyword", L"%");
    Click(w, L"#btn_search");
    EXPECT_EQ(Ids(list), (std::vector<int>{21621}));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#wgt_class"), json::value(21622)));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该规格的所属分类已存在!");
    Click(w, L"#btn_modclass");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功!");
    Click(w, L"#btn_modclass");
    // The class keeps its id when it is renamed, so the drop-down still offers it under the same
    // value.
    EXPECT_TRUE(Find(w, L"#wgt_class option[value=\"21622\"]"));
  });
  EXPECT_EQ(One("SELECT ListValue FROM g_cfg_otherlist WHERE RecID=21622"), "尺寸");
  EXPECT_EQ(Column("SELECT OptionID FROM g_cfg_goodsspec WHERE OptionClassID=21621"), (std::vector<std::string>{"21621"}));
  // Ids are compared whole. 21624 is found as the second entry of "21621,21624", while 2162 is
  // merely the beginning of both and does not count as used.
  EXPECT_TRUE(spec_management::OptionInUse(s_, 21624));
  EXPECT_FALSE(spec_management::OptionInUse(s_, 2162));
}

}  // namespace
}  // namespace qvtest
