// The record flags editor: one kind or every kind, the in-use test of each kind,
// rows added and deleted before a save, empty names, the order font colours, the
// flag cache after a save and a save the server refuses.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/record_flag.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Drives the flag editor against a test database that plays the server. SetUp rebuilds the flag
// table with five flags of kinds 0, 2 and 3 and adds the tables whose rows can put a flag in use.
// Open starts the window for one kind, or for every kind with -1, and its callback finds rows by
// their shown name, edits them and clicks save. Afterwards Flags turns one kind's stored rows into
// a string to compare. Message boxes are expected before the click that raises them.
class FlagTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The flag table is recreated with AUTOINCREMENT and ids 1 to 5 taken, so the first flag a
    // test saves gets 6 and the next 7. Tests compare these ids literally.
    db_.Exec(R"(
      drop table g_cfg_recordflag;
      create table g_cfg_recordflag(FlagID INTEGER PRIMARY KEY AUTOINCREMENT, BgColor VARCHAR(255) DEFAULT '',
        FlagName VARCHAR(255) DEFAULT '', FlagType INT DEFAULT 0);
      insert into g_cfg_recordflag values (1, '#ff0000', '缺货', 0), (2, '#00ff00', '加急', 2),
        (3, '#0000ff', '已完成用', 2), (4, '#ffff00', '急采', 3), (5, '#cccccc', '未用', 3);
      alter table g_goods_goodslist add column FlagID INT DEFAULT 0;
      alter table g_trade_tradelist add column TradeFlagID INT DEFAULT 0;
      alter table g_trade_tradelist add column TradeStatus INT DEFAULT 0;
      create table g_purchase_order(FlagID INT);
      create table g_purchase_return(FlagID INT);
      create table g_services_caselist(FlagID INT);
      create table g_sellback_list(FlagID INT);
      create table g_stock_spec(FlagID INT);
      create table g_stock_pd(FlagID INT);
      create table g_sellback_preback(FlagID INT);
      create view V_Sellback as select FlagID from g_sellback_preback;
    )");
  }
  // Passes the address of the parameter, which stays valid because Run returns only after the
  // callback is done with the window. In these tests 1 means saved with changes and 2 means
  // nothing to save.
  int Open(int kind, std::function<void(htmlayout::CCoolWindow*)> act) { return Run("FlagWindow", &kind, act); }
  // Matches the text shown now, unsaved edits included, so a renamed row is found only under its
  // new name. No match gives an empty element, which the tests use as false.
  static element Row(htmlayout::CCoolWindow* w, const std::wstring& name) {
    for (const element& row : Find(w, L"#flag_list").select_all(L"tr:not(.header)"))
      if (ElementValueText(row.find_first(L"[field=FlagName]"), L"") == name) return row;
    return {};
  }
  static void Name(const element& row, const std::wstring& name) {
    const element e = row.find_first(L"[field=FlagName]");
    // Cleared first, because typing 急采购 into a field that still holds 急采 would mix the two names.
    e.set_value(json::value(L""));
    in::TypeText(e, name);
  }
  static void Kind(htmlayout::CCoolWindow* w, int kind) {
    // The click's result is not checked, since one test clicks a disabled kind on purpose.
    in::Click(Find(w, (L"#flag_class li[value=\"" + std::to_wstring(kind) + L"\"]").c_str()));
  }
  // New rows go to the end of the list, so right after a click on the new button this is the added
  // row. An empty list gives an empty element.
  static element LastRow(htmlayout::CCoolWindow* w) {
    const auto rows = Find(w, L"#flag_list").select_all(L"tr:not(.header)");
    return rows.empty() ? element() : rows.back();
  }
  std::string Flags(int kind) {
    // The inner select sorts by id first so that group_concat joins the rows in that order. Kind 3
    // as seeded reads "4:急采:#ffff00|5:未用:#cccccc".
    return Query("select group_concat(FlagID||':'||FlagName||':'||BgColor, '|') from (select * from "
                 "g_cfg_recordflag where FlagType=" +
                 std::to_string(kind) + " order by FlagID)");
  }
  // Counts over the whole request log of the test, so callers compare a value taken before with
  // one taken after.
  size_t Deletes() {
    size_t n = 0;
    for (const auto& r : Requests())
      if (r.sql.find("DELETE FROM g_cfg_recordflag") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(FlagTest, OneKindClosesWithItsResultAndEveryKindStaysOpen) {
  // Opened for purchase orders: the other kinds cannot be chosen; a save with changes closes with 1.
  std::vector<std::wstring> enabled;
  EXPECT_EQ(Open(3,
                 [&](htmlayout::CCoolWindow* w) {
                   for (const element& li : Find(w, L"#flag_class").select_all(L"li[value]"))
                     if (!li.get_state(htmlayout::STATE_DISABLED)) enabled.push_back(li.get_attribute(L"value", L""));
                   Kind(w, 2);  // disabled: stays on kind 3
                   // 急采 belongs to kind 3, so finding it shows that the click on kind 2 did not
                   // switch the list.
                   EXPECT_TRUE(Row(w, L"急采"));
                   in::Click(Find(w, L"#btn_new_flag"));
                   Name(LastRow(w), L"待付款");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_EQ(enabled, std::vector<std::wstring>{L"3"});
  // The new flag takes id 6 after the five seeded ones, and #ffff00 is the colour a row gets when
  // none is picked.
  EXPECT_EQ(Flags(3), "4:急采:#ffff00|5:未用:#cccccc|6:待付款:#ffff00");
  // Nothing changed: 2, nothing written.
  EXPECT_EQ(Open(3, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); }), 2);

  // Every kind: switching drops unsaved rows, a save stays open and says so.
  const size_t deletesBefore = Deletes();
  Open(-1, [&](htmlayout::CCoolWindow* w) {
    // 缺货 is of kind 0: with -1 the window opens on that kind.
    EXPECT_TRUE(Row(w, L"缺货"));
    in::Click(Find(w, L"#btn_new_flag"));
    Kind(w, 2);
    EXPECT_FALSE(Row(w, L"缺货"));
    EXPECT_TRUE(Row(w, L"加急"));
    // Exactly the two seeded flags of kind 2, so the unsaved row added under kind 0 did not come
    // along.
    EXPECT_EQ(Find(w, L"#flag_list").select_all(L"tr:not(.header)").size(), 2u);
    // A new row deleted before saving leaves no trace.
    in::Click(Find(w, L"#btn_new_flag"));
    // The click selects the row that the delete button acts on.
    in::Click(LastRow(w));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除此标记");
    in::Click(Find(w, L"#btn_del_flag"));
    in::Click(Find(w, L"#btn_new_flag"));
    Name(LastRow(w), L"大单");
    // Together with the new row this makes one save carry both an insert and an update.
    Name(Row(w, L"加急"), L"特急");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存完成");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_TRUE(FirstOpenWindow() == w);
    // After the save the row carries the id the database gave it, 7 because the first part of the
    // test took 6. The open window can then treat it as a stored flag.
    EXPECT_EQ(LastRow(w).get_attribute(L"rec_id", L""), L"7");
  });
  // The deleted row had never been stored, so removing it must not send a DELETE.
  EXPECT_EQ(Deletes(), deletesBefore);
  EXPECT_EQ(Flags(2), "2:特急:#00ff00|3:已完成用:#0000ff|7:大单:#ffff00");
  // The row added under kind 0 and dropped by the switch was not saved with kind 2 either.
  EXPECT_EQ(Flags(0), "1:缺货:#ff0000");
}

TEST_F(FlagTest, InUseFlagsOfEachKindAreKept) {
  // Flag 90 is tried once per row. Kind 2 appears twice because the order's status decides: 5
  // keeps the flag in use, 11 does not.
  struct Case {
    int kind;
    const char* use;  // makes flag 90 used by a record of the kind; null: only completed orders use it
    bool used;
  } cases[] = {
      {0, "insert into g_goods_goodslist(GoodsID, FlagID) values (1, 90)", true},
      {2, "insert into g_trade_tradelist(TradeID, TradeFlagID, TradeStatus) values (1, 90, 5)", true},
      {2, "insert into g_trade_tradelist(TradeID, TradeFlagID, TradeStatus) values (2, 90, 11)", false},
      {3, "insert into g_purchase_order values (90)", true},
      {4, "insert into g_purchase_return values (90)", true},
      {8, "insert into g_services_caselist values (90)", true},
      {9, "insert into g_sellback_list values (90)", true},
      {10, "insert into g_stock_spec values (90)", true},
      {11, "insert into g_stock_pd values (90)", true},
      {12, "insert into g_sellback_preback values (90)", true},
      // A goods row using the id says nothing about a service case's flag.
      {8, "insert into g_goods_goodslist(GoodsID, FlagID) values (1, 90)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    // Every table that can hold a use is emptied for each case. Otherwise the order with status 5
    // would still block the delete in the status 11 case.
    db_.Exec(
        "delete from g_goods_goodslist; delete from g_trade_tradelist; delete from g_purchase_order; "
        "delete from g_purchase_return; delete from g_services_caselist; delete from g_sellback_list; "
        "delete from g_stock_spec; delete from g_stock_pd; delete from g_sellback_preback; "
        "delete from g_cfg_recordflag where FlagID=90; insert into g_cfg_recordflag values (90, '#123456', '试用', " +
        std::to_string(c.kind) + ");");
    db_.Exec(c.use);
    if (c.used)
      boxes_.ExpectMessageBox(win::IDOK).Text(L"标记使用中，不能删除");
    else
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除此标记");
    Open(c.kind, [&](htmlayout::CCoolWindow* w) {
      in::Click(Row(w, L"试用"));
      in::Click(Find(w, L"#btn_del_flag"));
      // Save is clicked after a refused delete too, because the refusal must also keep the save
      // from removing the flag.
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(Query("select count(*) from g_cfg_recordflag where FlagID=90"), c.used ? "1" : "0");
  }
}

TEST_F(FlagTest, EmptyNameAndRefusedSaveStoreNothing) {
  const std::string before = Flags(3);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"标记名称不能为空");
  Open(3, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_new_flag"));
    Name(LastRow(w), L"   ");
    // A valid rename beside the blank name: the whole save must be refused, so this change may not
    // be stored on its own.
    Name(Row(w, L"急采"), L"急采购");
    in::Click(Find(w, L"#btn_save"));
    // The row at fault is left selected, and the save button below stays usable for another try.
    EXPECT_TRUE(LastRow(w).get_state(htmlayout::STATE_CHECKED));
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
  });
  EXPECT_EQ(Flags(3), before);

  // The insert after the update fails: the update is rolled back too, the window stays.
  FailWhen("INSERT INTO g_cfg_recordflag");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  std::wstring newId;
  // Only a stored save closes with 1. How the window ends after the callback does not matter here,
  // so other results pass.
  EXPECT_NE(Open(3,
                 [&](htmlayout::CCoolWindow* w) {
                   // This rename supplies the update that has to be undone when the insert fails.
                   Name(Row(w, L"急采"), L"急采购");
                   in::Click(Find(w, L"#btn_new_flag"));
                   Name(LastRow(w), L"新标记");
                   in::Click(Find(w, L"#btn_save"));
                   EXPECT_TRUE(FirstOpenWindow() == w);
                   EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
                   newId = LastRow(w).get_attribute(L"rec_id", L"");
                 }),
            1);
  // Lifts the forced failure before the database is read again.
  FailWhen("");
  // The failed row must not have received an id, or it would pass for a stored flag although the
  // table has no such row.
  EXPECT_EQ(newId, L"");
  EXPECT_EQ(Flags(3), before);
}

// Another user changes the kind's flags while they are shown: the save is refused, what
// the other stored stays, and the window stays open.
TEST_F(FlagTest, ASaveOverAnotherUsersChangeOfTheKindIsRefused) {
  // In the first case the other user changes flag 5 while this one edits flag 4, so the check has
  // to cover the whole kind and not just the edited rows. The second case changes no existing row
  // at all.
  const struct {
    const char* what;
    const char* meanwhile;
    const char* stored;  // kind 3 afterwards
  } cases[] = {
      {"a renamed flag", "update g_cfg_recordflag set FlagName='别人改的' where FlagID=5",
       "4:急采:#ffff00|5:别人改的:#cccccc"},
      {"a new flag", "insert into g_cfg_recordflag values (6, '#000000', '别人加的', 3)",
       "4:急采:#ffff00|5:未用:#cccccc|6:别人加的:#000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings kind 3 back to its two seeded flags, undoing what the previous case stored.
    db_.Exec(
        "delete from g_cfg_recordflag where FlagID>5; update g_cfg_recordflag set FlagName='未用' where "
        "FlagID=5");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"标记已经被系统或者其它人员修改，请重新打开后再修改！");
    EXPECT_NE(Open(3,
                   [&](htmlayout::CCoolWindow* w) {
                     // Without a change of its own the save would have nothing to write and would
                     // end with 2, as the unchanged case does.
                     Name(Row(w, L"急采"), L"急采购");
                     // Goes straight to the database while the window still shows the list it
                     // loaded earlier.
                     db_.Exec(c.meanwhile);
                     in::Click(Find(w, L"#btn_save"));
                     EXPECT_TRUE(FirstOpenWindow() == w);
                   }),
              1);
    // Neither expected string contains 急采购, so the refused rename left no part behind.
    EXPECT_EQ(Flags(3), c.stored);
  }
}

TEST_F(FlagTest, FontColoursInsertNineThenUpdateAndTheCacheSeesNewColours) {
  // This read comes before any edit, so the cache may already hold the old colour. The last check
  // would then see #ffff00 if a save did not refresh it.
  EXPECT_EQ(BasicTools::GetRecordFlag(4).BgColor, L"#ffff00");
  // One box for each of the two saves in the window opened for every kind. The later save with
  // kind 3 closes its window and shows none.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存完成");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存完成");
  Open(-1, [&](htmlayout::CCoolWindow* w) {
    Kind(w, 13);
    EXPECT_EQ(Find(w, L"body").get_attribute(L"usefont", L""), L"true");
    // No row of kind 13 is seeded, so saving without an edit still has to create the whole set.
    in::Click(Find(w, L"#btn_save"));
    // The second save updates the rows the first one made.
    const element refund = Find(w, L"#tab_font_list tr[FlagName=\"订单已退款\"]");
    // A click on the colour cell brings up the palette whose entry is picked next.
    in::Click(refund.find_first(L"[field=BgColor]"));
    in::Click(Find(w, L"#external-items li[value=\"#3366cc\"]"));
    in::Click(Find(w, L"#btn_save"));
  });
  // 9 and not 18: the second save found the rows of the first and changed them.
  EXPECT_EQ(Query("select count(*) from g_cfg_recordflag where FlagType=13"), "9");
  EXPECT_EQ(Query("select BgColor from g_cfg_recordflag where FlagType=13 and FlagName='订单已退款'"), "#3366cc");
  // A colour nobody picked keeps its default through both saves.
  EXPECT_EQ(Query("select BgColor from g_cfg_recordflag where FlagType=13 and FlagName='需要开具发票'"), "#FFA500");
  // The id is looked up because the table assigned it when the first save inserted the row.
  EXPECT_EQ(BasicTools::GetRecordFlag(
                std::stoi(Query("select FlagID from g_cfg_recordflag where FlagName='订单已退款'")))
                .BgColor,
            L"#3366cc");

  // A stored colour shows on opening; a flag's new colour reaches the cache.
  Open(3, [&](htmlayout::CCoolWindow* w) {
    Kind(w, 3);
    in::Click(Row(w, L"急采").find_first(L"[field=BgColor]"));
    in::Click(Find(w, L"#external-items li[value=\"#ff00ff\"]"));
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Query("select BgColor from g_cfg_recordflag where FlagID=4"), "#ff00ff");
  EXPECT_EQ(BasicTools::GetRecordFlag(4).BgColor, L"#ff00ff");
}

}  // namespace
}  // namespace qvtest
