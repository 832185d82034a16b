// Gift strategies on the private MariaDB with the demo data (strategies 38400-38499),
// logged in as admin: the table's columns, the list with its computed columns, searches,
// suggestions and blockings, groups and the remark keywords; the editor's load, the
// order of its checks, its exclusions and its saves read back from the database.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "settings/common/gift_strategy.h"
#include "support/stand_in_windows.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class GiftOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be asked
    // for here before s_ is used.
    if (HasFatalFailure()) return;
    keep_ = std::make_unique<KeptRows>(s_);
    // The condition 1=1 takes in the whole strategy table, since tests insert, change and delete
    // strategies. The other two cover the log rows of this module and the single key of the remark
    // keywords.
    keep_->Keep("g_cfg_giftsetting", "1=1");
    keep_->Keep("g_sys_systemlog", "Modual='赠品策略'");
    keep_->Keep("g_cfg_sys", "CfgKey='gift_nogift_key'");
    // The SKU picker answers the ids queued here, one a run.
    standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [this](const StandInRun&, void* p) {
      // ASSERT returns from the lambda, so front() is not reached on an empty queue. A picker
      // opened without a queued id therefore fails the test instead of reading past the queue.
      ASSERT_FALSE(specs_.empty()) << "an SKU picker nobody expected";
      static_cast<SpecPickParams*>(p)->SpecVector->push_back(specs_.front());
      specs_.pop_front();
    });
  }
  void TearDown() override {
    // KeptRows was built on the base class's session, so it is destroyed while the base fixture is
    // still standing.
    keep_.reset();
    PickerOnServer::TearDown();
  }

  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#setting_list"); }
  static std::wstring Cell(const element& row, const wchar_t* field) {
    return GetElemText(row, ("[field=" + qv::WideToUtf8(field) + "]").c_str());
  }
  static void Field(htmlayout::CCoolWindow* w, const std::wstring& name, const std::wstring& text) {
    Type(w, (L"[field=" + name + L"]").c_str(), text);
  }
  static void Tick(htmlayout::CCoolWindow* w, const std::wstring& name, bool on = true) {
    EXPECT_TRUE(in::Check(Find(w, (L"[field=" + name + L"]").c_str()), on)) << qv::WideToUtf8(name);
    qvview::Pump();
  }
  static bool Ticked(htmlayout::CCoolWindow* w, const std::wstring& name) {
    return Find(w, (L"[field=" + name + L"]").c_str()).get_state(htmlayout::STATE_CHECKED);
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Adds one shop to those already ticked: the current array is read, extended and set as a whole.
  // With shop 1 ticked, a call for 3 sets [1,3]. A shop passed twice would be appended twice. If
  // the option is missing, ASSERT leaves this helper but the calling test goes on.
  static void ShopTick(htmlayout::CCoolWindow* w, int shopId) {
    const element option =
        Find(w, (L"#sel_shoplist widget[type=select] option[value=\"" + std::to_wstring(shopId) + L"\"]").c_str());
    ASSERT_TRUE(option);
    // The ticks of a check list as its drop-down reports them to the page.
    json::value ticked = Find(w, L"#sel_shoplist").get_value();
    ticked.set_item(ticked.length(), json::value(shopId));
    Find(w, L"#sel_shoplist").set_value(ticked);
    qvview::Pump();
  }
  // A null date leaves its control untouched, which is how the check of a missing end date is set
  // up.
  static void Dates(htmlayout::CCoolWindow* w, const wchar_t* start, const wchar_t* end) {
    if (start) {
      EXPECT_TRUE(in::SetDateValue(Find(w, L"#begin_date"), start));
    }
    if (end) {
      EXPECT_TRUE(in::SetDateValue(Find(w, L"#end_date"), end));
    }
    qvview::Pump();
  }
  // A gift in slot k through its SKU picker.
 public:
  // The id is queued first because the click runs the picker that takes it. For k = 2 the button
  // is #btn_add_giftspec2 and the count field GiftGoodsCount2. This method is public because the
  // steps of the save checks call it through a GiftOnServer reference, which protected access does
  // not allow from a test class derived from it.
  void Gift(htmlayout::CCoolWindow* w, int k, int specId, const std::wstring& count) {
    specs_.push_back(specId);
    Click(w, (L"#btn_add_giftspec" + std::to_wstring(k)).c_str());
    Field(w, L"GiftGoodsCount" + std::to_wstring(k), count);
  }
  int Rows() { return std::stoi(Column("SELECT COUNT(*) FROM g_cfg_giftsetting").at(0)); }
  // Takes a LIKE pattern, so the caller supplies the % itself. Rows come back in RecID order,
  // which lets tests compare the whole vector.
  std::vector<std::string> Logs(const std::string& like) {
    return Column("SELECT Events FROM g_sys_systemlog WHERE Modual='赠品策略' AND Events LIKE :e ORDER BY RecID",
                  {like});
  }
  // The column name is spliced into the SQL text and must be a literal from the test; the id is
  // bound. A row that is missing makes at(0) throw, which fails the test.
  std::string Value(const std::string& column, int id) {
    return Column("SELECT " + column + " FROM g_cfg_giftsetting WHERE RecID=:id", {id}).at(0);
  }
  // Opens the list with 2000 rows a page, so that looking up a strategy by id does not depend on
  // which page it falls on. A test about paging has to call Run itself.
  void OpenList(const std::function<void(htmlayout::CCoolWindow*)>& act) {
    Run("GiftSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(2000)));
      qvview::Pump();
      act(w);
    });
  }
  // Null params open an empty editor for a new strategy. Otherwise the params hold the strategy's
  // id and then 0 to change it or 1 to copy it. The result is 1 when a row was stored and 2 when
  // an unchanged strategy was saved.
  int OpenEditor(gift_strategy::GiftEditorParams* params, const std::function<void(htmlayout::CCoolWindow*)>& act) {
    return Run("GiftSettingEditWindow", params, act);
  }

  std::deque<int> specs_;

 protected:
  // Held by pointer so that it can be built after the base SetUp and dropped before the base
  // TearDown.
  std::unique_ptr<KeptRows> keep_;
  StandInWindows standIns_;
};

TEST_F(GiftOnServer, TheTableHoldsEveryColumnOfTheRecordInItsKind) {
  using K = gift_strategy::ColumnKind;
  for (const gift_strategy::Column& c : gift_strategy::Columns()) {
    // NUMERIC_SCALE is NULL for text and time types, which makes the inner CONCAT NULL and the
    // suffix empty. A decimal with four places gives "decimal,4", an int gives "int,0" and a
    // varchar plain "varchar".
    const std::vector<std::string> type = Column(
        "SELECT CONCAT(DATA_TYPE, IFNULL(CONCAT(',', NUMERIC_SCALE), '')) FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='g_cfg_giftsetting' AND COLUMN_NAME=:c",
        {std::string(c.name)});
    // Stops here when the table lacks the column, since type[0] is read below.
    ASSERT_EQ(type.size(), 1u) << c.name;
    const char* expected = c.kind == K::kFlag       ? "tinyint,0"
                           : c.kind == K::kKey || c.kind == K::kInt ? "int,0"
                           : c.kind == K::kDecimal  ? "decimal,4"
                           : c.kind == K::kText     ? "text"
                           : c.kind == K::kShortText ? "varchar"
                           : c.kind == K::kDateTime ? "datetime"
                                                    : "time";
    EXPECT_EQ(type[0], expected) << c.name;
  }
  // The loop proves that the record's columns exist in the table; equal counts prove that the
  // table has no further ones.
  EXPECT_EQ(std::stoi(Column("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
                             "TABLE_NAME='g_cfg_giftsetting'").at(0)),
            static_cast<int>(gift_strategy::Columns().size()));
}

TEST_F(GiftOnServer, TheListShowsTheConditionsInWords) {
  OpenList([&](htmlayout::CCoolWindow* w) {
    const element amount = Row(List(w), 38400);
    ASSERT_TRUE(amount);
    EXPECT_EQ(Cell(amount, L"Amount"), L"100.00~200.00");
    // The expected text is read from the database and joins goods and SKU name without a space.
    // Strategy 38400 has a second gift, SKU 34, which this cell leaves out although the count cell
    // below shows both counts.
    EXPECT_EQ(Cell(amount, L"Gift"), qv::Utf8ToWide(Column("SELECT CONCAT(g.GoodsName, gs.SpecName) FROM "
                                                            "g_goods_goodsspec gs JOIN g_goods_goodslist g "
                                                            "USING(GoodsID) WHERE gs.SpecID=12").at(0)));
    EXPECT_EQ(Cell(amount, L"GiftGoodsCount"), L"2,1");
    EXPECT_EQ(Cell(amount, L"ShopIDList"), L"雀洛旗舰店,雀洛家居专营店");
    EXPECT_EQ(Cell(amount, L"MoneyType"), L"货款总额");
    EXPECT_EQ(Cell(amount, L"TotalCount"), L"不限");
    // The deleted shop is left out of the names.
    EXPECT_EQ(Cell(Row(List(w), 38417), L"ShopIDList"), L"雀洛旗舰店,雀洛折扣店");
    // Bought goods: a count without the amount condition shows no amount whatever is stored.
    const element goods = Row(List(w), 38407);
    EXPECT_EQ(Cell(goods, L"Amount"), L"不限");
    EXPECT_EQ(Cell(goods, L"GoodsNum"), L"2");
    EXPECT_EQ(Cell(goods, L"GoodsCount"), L"3");
    EXPECT_EQ(Cell(goods, L"Goods"), L"纯棉T恤小码");
    EXPECT_EQ(Cell(Row(List(w), 38401), L"MoneyType"), L"按分类");
    EXPECT_EQ(Cell(Row(List(w), 38415), L"CountType"), L"指定平台货品ID");
    EXPECT_EQ(Cell(Row(List(w), 38426), L"PayTime"), L"09:00:00~12:00:00");
    EXPECT_EQ(Cell(Row(List(w), 38426), L"CusBuyMoney"), L"100.00~500.00");
    EXPECT_EQ(Cell(Row(List(w), 38427), L"Extract"), L"个灯");
    EXPECT_EQ(Cell(Row(List(w), 38428), L"GoodsKeyword"), L"卫衣儿童");
    EXPECT_EQ(Cell(Row(List(w), 38423), L"Brand"), L"雀洛");
    EXPECT_EQ(Cell(Row(List(w), 38421), L"bBlockup"), L"是");
  });
}

TEST_F(GiftOnServer, SearchesFindNamesWordsInOrderBoughtGoodsInAnyRowAndShops) {
  OpenList([&](htmlayout::CCoolWindow* w) {
    Type(w, L"#edt_search", L"节日 三");
    Click(w, L"#btn_search");
    // The whole id list is compared, so a search that finds too much fails as well as one that
    // finds nothing.
    EXPECT_EQ(Ids(List(w)), std::vector<int>{38420});
    // The second bought goods of 38407 is the goods 牛仔裤, taken by its goods name.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_position"), json::value(2)));
    qvview::Pump();
    Type(w, L"#edt_search", L"牛仔");
    Click(w, L"#btn_search");
    EXPECT_EQ(Ids(List(w)), std::vector<int>{38407});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_position"), json::value(3)));
    qvview::Pump();
    Type(w, L"#edt_search", L"QV0003");
    Click(w, L"#btn_search");
    EXPECT_EQ(Ids(List(w)), std::vector<int>{38407});
    // By shop: nothing chosen lists nothing; the shop's strategies otherwise.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_position"), json::value(1)));
    qvview::Pump();
    // Searching by shop swaps the text box for the shop list, so the text left from the previous
    // search plays no part.
    EXPECT_EQ(Find(w, L"#edt_search").get_style_attribute(L"display"), L"none");
    Click(w, L"#btn_search");
    EXPECT_TRUE(Ids(List(w)).empty());
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#qvx_shoplist"), json::value(3)));
    Click(w, L"#btn_search");
    // Other strategies may hold shop 3 too, so these are checked for presence instead of comparing
    // the full list.
    for (int id : {38402, 38406, 38417}) EXPECT_TRUE(Row(List(w), id)) << id;
    EXPECT_FALSE(Row(List(w), 38401));
    // An empty text is refused before anything runs.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_position"), json::value(0)));
    Type(w, L"#edt_search", L"  ");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查找的内容！");
    Click(w, L"#btn_search");
  });
}

TEST_F(GiftOnServer, SuggestionsAreEndedMoreThanAWeekAgoByPaymentOrOrderTime) {
  OpenList([&](htmlayout::CCoolWindow* w) {
    // Both blocking commands stay disabled until the suggestions are on show, and cancelling the
    // search disables them again.
    EXPECT_TRUE(Find(w, L"#btn_bblockup").get_state(htmlayout::STATE_DISABLED));
    Click(w, L"#btn_chk_blockup");
    EXPECT_FALSE(Find(w, L"#btn_bblockup").get_state(htmlayout::STATE_DISABLED));
    EXPECT_FALSE(Find(w, L"#mnu_bblockup").get_state(htmlayout::STATE_DISABLED));
    for (int id = 38430; id <= 38474; ++id) EXPECT_TRUE(Row(List(w), id)) << id;
    // 38421 is already blocked, so it is not suggested again.
    for (int id : {38475, 38476, 38421, 38400}) EXPECT_FALSE(Row(List(w), id)) << id;
    Click(w, L"#btn_search_cancel");
    EXPECT_TRUE(Find(w, L"#btn_bblockup").get_state(htmlayout::STATE_DISABLED));
    EXPECT_TRUE(Find(w, L"#mnu_bblockup").get_state(htmlayout::STATE_DISABLED));
  });
}

TEST_F(GiftOnServer, BlockingAllBlocksThePageShownAndLogsEachInItsTransaction) {
  // The same condition as the suggestions, counted by the server. The limit is midnight seven days
  // back: on the 20th, an end at 23:59 on the 12th counts and one at 00:00 on the 13th does not.
  const int suggested = std::stoi(Column("SELECT COUNT(*) FROM g_cfg_giftsetting WHERE bBlockup=0 AND TimeClass IN "
                                         "(0,1) AND EndTime < CURRENT_DATE() - INTERVAL 7 DAY").at(0));
  // There must be more suggestions than the 30 rows of a page, or blocking the page and blocking
  // everything could not be told apart.
  ASSERT_GE(suggested, 45);
  Run("GiftSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Run is used directly because OpenList would set 2000 rows a page.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(30)));
    Click(w, L"#btn_chk_blockup");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定停用全部策略？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"停用成功");
    Click(w, L"#btn_bblockup");
    // With 45 suggestions, 30 are blocked and the reloaded list must count 15. The default of -1
    // keeps a missing attribute from passing as a count.
    EXPECT_EQ(List(w).get_attribute_int(L"total_count_value", -1), suggested - 30);
  });
  EXPECT_EQ(Logs("停用策略：%").size(), 30u);
  EXPECT_EQ(std::stoi(Column("SELECT COUNT(*) FROM g_cfg_giftsetting WHERE bBlockup=0 AND TimeClass IN (0,1) AND "
                             "EndTime < CURRENT_DATE() - INTERVAL 7 DAY").at(0)),
            suggested - 30);
}

TEST_F(GiftOnServer, BlockingTheCheckedLogsOnlyWhatWasNotBlockedAndAFailureLeavesNoLogRow) {
  OpenList([&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_chk_blockup");
    // The base class's Tick checks rows of a list; it needs the qualifier because the Tick of this
    // fixture, for fields, hides it.
    PickerOnServer::Tick(List(w), {38430, 38431});
    // Another workstation blocks 38431 meanwhile.
    ExecuteWithValues(s_, "UPDATE g_cfg_giftsetting SET bBlockup=1 WHERE RecID=38431");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定停用选中策略？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"停用成功");
    Menu(w, Row(List(w), 38430), L"#mnu_bblockup");
    // Two rows were checked, but only 38430 changed from unblocked to blocked, so a single log row
    // is right.
    EXPECT_EQ(Logs("停用策略：%"), std::vector<std::string>{"停用策略：过期活动01"});
    EXPECT_EQ(Value("bBlockup", 38430), "1");

    // The update refused: the log rows go with it.
    ExecuteWithValues(s_,
                      "CREATE TRIGGER qv_test_refuse_block BEFORE UPDATE ON g_cfg_giftsetting FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='停用被拒绝'");
    PickerOnServer::Tick(List(w), {38432});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定停用选中策略？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"停用被拒绝");
    Menu(w, Row(List(w), 38432), L"#mnu_bblockup");
    // Dropped before the test goes on, since the trigger would refuse later updates of the table
    // too.
    ExecuteWithValues(s_, "DROP TRIGGER qv_test_refuse_block");
    // The one row is from the first blocking. A second would mean that the log was written outside
    // the transaction of the refused update.
    EXPECT_EQ(Logs("停用策略：%").size(), 1u);
    EXPECT_EQ(Value("bBlockup", 38432), "0");
  });
}

TEST_F(GiftOnServer, GroupsAreNamedAsTypedAskBeforeJoiningAndTheEmptyItemRemovesThem) {
  // The first name belongs to an existing group and must bring up the question. The second is new,
  // and its apostrophe would end an SQL string if the name were spliced in unescaped.
  std::deque<std::wstring> names{L"节日", L"王's组"};
  // Stands in for the window that asks for a name, and answers by writing into the json value the
  // caller passed.
  standIns_.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(names.front()));
    names.pop_front();
  });
  OpenList([&](htmlayout::CCoolWindow* w) {
    PickerOnServer::Tick(List(w), {38400});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该分组已存在，且有3个赠品策略，是否继续新建？");
    Menu(w, Row(List(w), 38400), L"#li_groupname_new");
    EXPECT_EQ(Value("GroupName", 38400), "节日");
    PickerOnServer::Tick(List(w), {38401});
    // No message box is queued here, because a group that does not exist yet is created without
    // asking.
    Menu(w, Row(List(w), 38401), L"#li_groupname_new");
    EXPECT_EQ(Value("GroupName", 38401), "王's组");
    // The group lists know the new group.
    bool listed = false;
    for (const element& li : Find(w, L"#mnu_groupname_change").select_all(L"li")) listed = listed || li.text() == L"王's组";
    EXPECT_TRUE(listed);
    PickerOnServer::Tick(List(w), {38418});
    EXPECT_TRUE(in::RightClick(Row(List(w), 38418)));
    const element sub = Find(w, L"#mnu_groupname_change");
    // Shows the submenu by hand when the right click has not brought it up, so that its first
    // item, the empty one, can be clicked.
    if (!sub.is_visible()) sub.show_popup(sub.parent());
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_groupname_change > li:first-child")));
    qvview::Pump();
    EXPECT_EQ(Value("GroupName", 38418), "");
  });
}

TEST_F(GiftOnServer, KeywordsAreStoredAsUtf8AndLoggedOnlyWhenChanged) {
  OpenList([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存关键字成功!");
    // Nothing was typed, so the save reports success and yet must leave no log row.
    Click(w, L"#btn_save");
    EXPECT_TRUE(Logs("客服备注不送关键字%").empty());
    Type(w, L"#edt_nogiftkey", L"不要赠品,退款");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存关键字成功!");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(Column("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='gift_nogift_key'").at(0), "不要赠品,退款");
  const std::vector<std::string> logs = Logs("客服备注不送关键字%");
  ASSERT_EQ(logs.size(), 1u);
  // rfind with position 0 is a test for the prefix. The old keywords between the two checked
  // pieces are left open, as they depend on the data found.
  EXPECT_EQ(logs[0].rfind("客服备注不送关键字，从“", 0), 0u);
  EXPECT_NE(logs[0].find("”修改为“不要赠品,退款”"), std::string::npos);
}

TEST_F(GiftOnServer, AChangeRereadsItsOwnRowAndADeleteLogsTheName) {
  OpenList([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Row(List(w), 38403).child(1)));
    qvview::Pump();
    // Queued before the click on #btn_mdy, which opens the editor and returns once it is closed.
    InActiveDialog("GiftSettingEditWindow", [&](htmlayout::CCoolWindow* editor) {
      Field(editor, L"GroupName", L"改过");
      Click(editor, L"#btn_save");
    });
    Click(w, L"#btn_mdy");
    // No search is run in between, so the new group in the cell shows that the list reread the row
    // by itself.
    EXPECT_EQ(Cell(Row(List(w), 38403), L"GroupName"), L"改过");
    EXPECT_EQ(Value("GroupName", 38403), "改过");

    EXPECT_TRUE(in::Click(Row(List(w), 38406).child(1)));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定要删除此赠品策略？");
    Click(w, L"#btn_del");
    EXPECT_FALSE(Row(List(w), 38406));
    EXPECT_TRUE(Column("SELECT RecID FROM g_cfg_giftsetting WHERE RecID=38406").empty());
  });
  EXPECT_EQ(Logs("删除赠品策略:%"), std::vector<std::string>{"删除赠品策略:实收去邮费满59"});
  // A change is logged under the strategy's name, with the old and new value of the field, here
  // from empty to 改过.
  EXPECT_EQ(Logs("实收含邮费满99:%"), std::vector<std::string>{"实收含邮费满99:分组从\"\"修改为\"改过\";  "});
}

TEST_F(GiftOnServer, TheEditorLoadsGiftsSlotBySlotShopsAndTheAmountClass) {
  gift_strategy::GiftEditorParams compact{38400, 0};
  OpenEditor(&compact, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=GiftSpecID1]"), L"12");
    EXPECT_EQ(GetCtrlText(w, "[field=GiftSpecID2]"), L"34");
    EXPECT_EQ(GetCtrlText(w, "[field=GiftGoodsCount1]"), L"2");
    EXPECT_EQ(GetCtrlText(w, "[field=GiftGoodsCount2]"), L"1");
    EXPECT_EQ(GetCtrlText(w, "[field=GiftSpecBarcode1]"), L"6900001000012");
    // A slot without a gift loads as SKU 0, not as an empty text.
    EXPECT_EQ(GetCtrlText(w, "[field=GiftSpecID3]"), L"0");
  });
  gift_strategy::GiftEditorParams negative{38416, 0};
  OpenEditor(&negative, [&](htmlayout::CCoolWindow* w) {
    // Slot 2 has no count, yet the third gift stays in slot 3 with its count of 2: a gap does not
    // move later gifts forward.
    EXPECT_EQ(GetCtrlText(w, "[field=GiftGoodsCount2]"), L"");
    EXPECT_EQ(GetCtrlText(w, "[field=GiftSpecID3]"), L"9");
    EXPECT_EQ(GetCtrlText(w, "[field=GiftGoodsCount3]"), L"2");
  });
  gift_strategy::GiftEditorParams shops{38417, 0};
  OpenEditor(&shops, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#sel_shoplist>caption").text(), L"雀洛旗舰店,雀洛折扣店");
  });
  gift_strategy::GiftEditorParams byClass{38401, 0};
  OpenEditor(&byClass, [&](htmlayout::CCoolWindow* w) {
    // The amount is set by class here, so the class list is shown with its stored value 2 and the
    // maximum stays empty.
    EXPECT_EQ(Find(w, L"#sel_moeny_type_class").get_style_attribute(L"display"), L"block");
    EXPECT_EQ(GetCtrlInt(w, "#sel_moeny_type_class", -1), 2);
    EXPECT_EQ(GetCtrlText(w, "[field=MaxAmount]"), L"");
  });
  gift_strategy::GiftEditorParams goods{38407, 0};
  OpenEditor(&goods, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=GoodsName]"), L"纯棉T恤 小码");
    EXPECT_EQ(GetCtrlText(w, "[field=SpecBarcode2]"), L"QV0003");
  });
}

// Each case opens a new editor, performs its steps and saves once. Most cases satisfy the earlier
// checks and break the next one, so the message that appears also proves the order. The last case
// has no shop at all and still gets the message about letters, which shows that the number fields
// are checked before the shop.
TEST_F(GiftOnServer, EachCheckOfTheSaveStopsItInOrderAndSendsNothing) {
  using Step = std::function<void(GiftOnServer&, htmlayout::CCoolWindow*)>;
  const Step shop = [](GiftOnServer&, htmlayout::CCoolWindow* w) { ShopTick(w, 1); };
  const Step amount = [](GiftOnServer&, htmlayout::CCoolWindow* w) {
    Tick(w, L"bAmount");
    Field(w, L"MinAmount", L"10");
  };
  const Step gift = [](GiftOnServer& t, htmlayout::CCoolWindow* w) { t.Gift(w, 1, 1, L"1"); };
  const Step named = [](GiftOnServer&, htmlayout::CCoolWindow* w) { Field(w, L"SettingName", L"检查顺序"); };
  const Step dated = [](GiftOnServer&, htmlayout::CCoolWindow* w) { Dates(w, L"2027-01-01", L"2027-02-01"); };
  struct Case {
    std::vector<Step> steps;
    const wchar_t* message;  // null: a question answered No
  };
  const std::vector<Case> cases = {
      {{}, L"请设定店铺"},
      {{shop}, L"没有选中任何赠品条件，请选择"},
      {{shop, amount, [](GiftOnServer& t, htmlayout::CCoolWindow* w) { t.Gift(w, 1, 1, L"0.5"); }}, L"请设置赠品数量"},
      {{shop, [](GiftOnServer&, htmlayout::CCoolWindow* w) { Tick(w, L"bAmount"); }, gift}, L"请设定最小金额"},
      {{shop, [](GiftOnServer&, htmlayout::CCoolWindow* w) { Tick(w, L"bCount"); }, gift}, L"请设定最小数量"},
      {{shop, [](GiftOnServer&, htmlayout::CCoolWindow* w) { Tick(w, L"bGoods"); }, gift}, L"请设定货品"},
      {{shop,
        [](GiftOnServer& t, htmlayout::CCoolWindow* w) {
          // The goods go into the second slot without a count, so the save gets past the check for
          // goods and stops at the one for their number.
          Tick(w, L"bGoods");
          t.specs_.push_back(2);
          Click(w, L"#btn_add_spec2");
        },
        gift},
       L"请设定货品数量"},
      {{shop,
        [](GiftOnServer&, htmlayout::CCoolWindow* w) {
          // With the tick alone the save stops at the minimum count; with 0.5 as the total it asks
          // a question instead, and No has to leave the editor open.
          Tick(w, L"bCount");
          Field(w, L"TotalCount", L"0.5");
        },
        gift},
       nullptr},
      {{shop, [](GiftOnServer&, htmlayout::CCoolWindow* w) { Tick(w, L"bPayTime"); }, gift}, L"请设定付款时间"},
      {{shop, [](GiftOnServer&, htmlayout::CCoolWindow* w) { Tick(w, L"bExtract"); }, gift}, L"请设定关键词"},
      {{shop,
        [](GiftOnServer&, htmlayout::CCoolWindow* w) {
          // Unit and keyword are both filled, so this is not the refusal of the case before but a
          // question, again answered No.
          Tick(w, L"bExtract");
          Field(w, L"ExtractUnit", L"个");
          Field(w, L"Keyword", L"3个灯");
        },
        gift},
       nullptr},
      {{shop, [](GiftOnServer&, htmlayout::CCoolWindow* w) { Tick(w, L"bGoodsNameExtract"); }, gift},
       L"请设定货品关键词"},
      {{shop, [](GiftOnServer&, htmlayout::CCoolWindow* w) { Tick(w, L"bSpecNameExtract"); }, gift},
       L"请设定规格关键词"},
      {{shop, amount}, L"请设定赠品  "},
      {{shop, amount, gift}, L"请设定策略名称"},
      {{shop, amount, gift, named,
        [](GiftOnServer&, htmlayout::CCoolWindow* w) {
          Tick(w, L"bCusBuyMoney");
          Field(w, L"CusBuyMoneyMin", L"200");
          Field(w, L"CusBuyMoneyMax", L"100");
        }},
       L"请检查客户累计金额，最小金额不能大于最大金额"},
      {{shop, amount, gift, named}, L"请设定开始日期"},
      {{shop, amount, gift, named, [](GiftOnServer&, htmlayout::CCoolWindow* w) { Dates(w, L"2027-01-01", nullptr); }},
       L"请设定结束日期"},
      {{shop, amount, gift, named,
        [](GiftOnServer&, htmlayout::CCoolWindow* w) { Dates(w, L"2027-01-01", L"2027-01-01"); }},
       L"有效期开始时间须早于结束时间！"},
      {{shop, amount, gift, named, dated, [](GiftOnServer&, htmlayout::CCoolWindow* w) { Tick(w, L"bTradeGoodsNO"); }},
       L"勾选购买平台货品编号选项，请填写平台货品编号内容！"},
      {{shop, amount, gift, named, dated,
        [](GiftOnServer&, htmlayout::CCoolWindow* w) {
          // The number is filled in this time, which moves the save on to the missing count.
          Tick(w, L"bTradeGoodsNO");
          Field(w, L"TradeGoodsNO", L"TB-1");
        }},
       L"勾选购买平台货品编号选项，请设定货品数量！"},
      {{shop, amount, gift, named, dated,
        [](GiftOnServer&, htmlayout::CCoolWindow* w) {
          // The count type demands a platform goods number on its own, although bTradeGoodsNO is
          // not ticked.
          EXPECT_TRUE(in::ChooseOption(Find(w, L"#qvx_count_type"), json::value(7)));
          qvview::Pump();
        }},
       L"请填写平台货品编号内容！"},
      // Letters in a number field are refused by its name before any other check.
      {{shop, amount, gift, named, dated,
        [](GiftOnServer&, htmlayout::CCoolWindow* w) { Field(w, L"MaxAmount", L"100元"); }},
       L"“最大金额”只能输入数字和小数点"},
      {{[](GiftOnServer&, htmlayout::CCoolWindow* w) { Field(w, L"AddGiftCount", L"2次"); }},
       L"“倍增后额外赠送次数”只能输入数字"},
  };
  const int before = Rows();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Puts the index of the case into failure messages, since the cases share the same assertions.
    SCOPED_TRACE(i);
    const int result = OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
      for (const Step& step : cases[i].steps) step(*this, w);
      if (cases[i].message)
        boxes_.ExpectMessageBox(win::IDOK).Text(cases[i].message);
      else
        boxes_.ExpectMessageBox(win::IDNO);
      Click(w, L"#btn_save");
      // A result still at -1 means that the save has not closed the editor.
      EXPECT_EQ(w->ModalResult, -1);
    });
    EXPECT_NE(result, 1);
    // No step left over means that the expected box really appeared. The queue of SKUs is checked
    // below in the same way.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    EXPECT_TRUE(specs_.empty());
  }
  EXPECT_EQ(Rows(), before);
  EXPECT_TRUE(Logs("新建赠品策略:%").empty());
}

TEST_F(GiftOnServer, ARefusedSaveKeepsTheDialogAndALoadThatFailedCannotBeSaved) {
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_refuse_gift BEFORE INSERT ON g_cfg_giftsetting FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='策略保存被拒绝'");
  const int before = Rows();
  // A copy of a complete strategy passes the editor's own checks, so the save gets as far as the
  // insert that the trigger refuses.
  gift_strategy::GiftEditorParams copy{38400, 1};
  EXPECT_NE(OpenEditor(&copy, [&](htmlayout::CCoolWindow* w) {
              boxes_.ExpectMessageBox(win::IDOK).Text(L"策略保存被拒绝");
              Click(w, L"#btn_save");
              EXPECT_EQ(w->ModalResult, -1);
              EXPECT_EQ(GetCtrlText(w, "[field=SettingName]"), L"满100送袜子");
            }),
            1);
  ExecuteWithValues(s_, "DROP TRIGGER qv_test_refuse_gift");
  EXPECT_EQ(Rows(), before);
  EXPECT_TRUE(Logs("新建赠品策略:%").empty());

  // A copy whose load failed would still name the strategy it came from.
  ExecuteWithValues(s_, "RENAME TABLE g_goods_goodslist TO qv_test_goodslist_away");
  const std::string loaded = Value("SettingName", 38400);
  // Queued before OpenEditor because the load fails while the window opens, ahead of the callback.
  boxes_.ExpectMessageBox(win::IDOK);  // the server's error text
  OpenEditor(&copy, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    Field(w, L"SettingName", L"不应写入");
    // The click has to report failure on the disabled button; the name typed above must not reach
    // the database.
    EXPECT_FALSE(in::Click(Find(w, L"#btn_save")));
  });
  ExecuteWithValues(s_, "RENAME TABLE qv_test_goodslist_away TO g_goods_goodslist");
  EXPECT_EQ(Value("SettingName", 38400), loaded);
  EXPECT_EQ(Rows(), before);
}

TEST_F(GiftOnServer, FamiliesExcludeEachOther) {
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    const std::vector<std::wstring> six{L"bBrand", L"bClass", L"bTradeGoodsNO", L"bExtract", L"bGoodsNameExtract",
                                        L"bSpecNameExtract"};
    // set_state bypasses the page's handlers. Ticked as a user would, these boxes would clear one
    // another and could not be on together.
    for (const std::wstring& name : six) Find(w, (L"[field=" + name + L"]").c_str()).set_state(htmlayout::STATE_CHECKED);
    Find(w, L"[field=bGoods]").set_state(htmlayout::STATE_CHECKED);
    // Even unticking bGoods clears the other family, so the handler must react to the click and
    // not just to a tick.
    Tick(w, L"bGoods", false);
    for (const std::wstring& name : six) EXPECT_FALSE(Ticked(w, name)) << qv::WideToUtf8(name);
    Tick(w, L"bAmount");
    Tick(w, L"bNoRemark");
    Tick(w, L"bMemberPoint");
    EXPECT_TRUE(Ticked(w, L"bAmount"));
    // The keyword condition clears amount, remark and points together. The steps after it show
    // that the keyword and brand conditions replace each other too.
    Tick(w, L"bExtract");
    for (const wchar_t* name : {L"bAmount", L"bNoRemark", L"bMemberPoint"}) EXPECT_FALSE(Ticked(w, name));
    EXPECT_TRUE(Ticked(w, L"bExtract"));
    Tick(w, L"bSpecNameExtract");
    EXPECT_FALSE(Ticked(w, L"bExtract"));
    Tick(w, L"bBrand");
    EXPECT_FALSE(Ticked(w, L"bSpecNameExtract"));
  });
}

TEST_F(GiftOnServer, ANewStrategyIsStoredWithEmptyMarkedFieldsAsZeroThenCopiedAndChanged) {
  const int before = Rows();
  const int result = OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    Field(w, L"SettingName", L"新建测试策略");
    ShopTick(w, 1);
    ShopTick(w, 3);
    Tick(w, L"bGoods");
    specs_.push_back(1);
    Click(w, L"#btn_add_spec");
    Field(w, L"GoodsCount", L"2");
    Gift(w, 1, 12, L"1.5");
    Dates(w, L"2027-01-01", L"2027-03-01");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  // Has to hold before MAX(RecID) can be taken as the id of the new strategy.
  ASSERT_EQ(Rows(), before + 1);
  const int id = std::stoi(Column("SELECT MAX(RecID) FROM g_cfg_giftsetting").at(0));
  // CONCAT_WS skips NULLs, so a field stored as NULL would drop out and shift the text. The second
  // bought goods, left empty, must therefore read 0|0.0000.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', SettingName, ShopIDList, bGoods, SpecID, bGoodsType, GoodsCount, SpecID2, "
                   "GoodsCount2, MinAmount, TotalCount, TradeGoodsCount, GiftSpecID, GiftGoodsCount, StartTime, "
                   "EndTime) FROM g_cfg_giftsetting WHERE RecID=:id",
                   {id}).at(0),
            // Shops in the check list's order (by OrderPos, the highest first).
            "新建测试策略|3,1|1|1|0|2.0000|0|0.0000|0.0000|0.0000|0|12|1.5|2027-01-01 00:00:00|2027-03-01 00:00:00");
  EXPECT_EQ(Logs("新建赠品策略:%"), std::vector<std::string>{"新建赠品策略:新建测试策略"});

  // Reopened, the count shows its whole part; unchanged, the save writes nothing.
  gift_strategy::GiftEditorParams change{id, 0};
  EXPECT_EQ(OpenEditor(&change, [&](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(GetCtrlText(w, "[field=GiftGoodsCount1]"), L"1");
              EXPECT_EQ(GetCtrlText(w, "[field=GoodsName]"), L"纯棉T恤 小码");
              Click(w, L"#btn_save");
            }),
            2);
  // A copy inserts a row of its own even unchanged.
  gift_strategy::GiftEditorParams copy{id, 1};
  EXPECT_EQ(OpenEditor(&copy, [&](htmlayout::CCoolWindow* w) { Click(w, L"#btn_save"); }), 1);
  EXPECT_EQ(Rows(), before + 2);
  EXPECT_EQ(Logs("新建赠品策略:%").size(), 2u);
  // A change logs only what changed.
  EXPECT_EQ(OpenEditor(&change, [&](htmlayout::CCoolWindow* w) {
              Field(w, L"GroupName", L"测试组");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(Value("GroupName", id), "测试组");
  // The editor shows the gift count as 1 while 1.5 is stored. The log names the group alone, so
  // that difference must not be taken for a change.
  EXPECT_EQ(Logs("新建测试策略:%"), std::vector<std::string>{"新建测试策略:分组从\"\"修改为\"测试组\";  "});
}

}  // namespace
}  // namespace qvtest
