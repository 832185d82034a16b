// The call history over the SQLite stand-in: the filter's bound form, the searches and
// the panes of a chosen call, and the append and the field save as one transaction each.
#include <gtest/gtest.h>

#include <string>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "crm/crm_call_search/call_search_filter.h"
#include "db/sql/sql_value.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/pickers.h"
#include "tests/crm/call_desk_tables.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Covers the call history from the filter builder up to the window. The first test feeds
// BuildCallFilter directly and uses this helper to read back one bound value by name, with
// "(none)" for a name that was never bound. The window tests then filter, choose calls and save
// over seeded rows, and check both the controls and the tables. Failing saves are forced with a
// trigger, and another user's change is played by a direct update while the window is open.
std::string Bound(const db::SqlFilter& f, const std::string& name) {
  for (const auto& [n, v] : f.values())
    if (n == name) return v.AsText();
  return "(none)";
}

TEST(CallSearchFilter, DatesAndTypedTextsAreBoundAndOnlyFixedColumnsNamed) {
  using call_search::CallFilterInput;
  struct Case {
    const char* what;
    CallFilterInput in;
    bool refused;
    // Left empty for the refused cases, where there is no filter to look into.
    const char* name;   // a bound value's name
    const char* value;  // and its value
  };
  CallFilterInput oneCallDate;
  // A begin without an end is no period, so the whole filter is refused, not just this condition.
  oneCallDate.callBegin = L"2026-01-01";
  CallFilterInput month;
  month.callBegin = L"2026-02-01";
  month.callEnd = L"2026-02-28";
  CallFilterInput notADate = month;
  notADate.callEnd = L"2026-02-3x";
  CallFilterInput quote = month;
  // The typed quote and wildcard go into the value as they are; the filter adds its own trailing %
  // to match from the start, which makes "138'%%".
  quote.tel = L"138'%";
  CallFilterInput handled = month;
  // The times of day are there to be ignored: an end of 09:00:00 is bound as 23:59:59 of the same
  // day.
  handled.lastBegin = L"2026-03-01 08:00:00";
  handled.lastEnd = L"2026-03-02 09:00:00";
  // The blank becomes a wildcard and one is put at either end, "%退%货%", so both parts must occur
  // in this order with anything between them.
  handled.handleInfo = L"退 货";
  CallFilterInput reserve = month;
  // Slot 3 is a good one and is bound as a prefix. Slot 21 must not become a column name, and slot
  // 4 has no text and must add no condition.
  reserve.reserves = {{3, L"微'信"}, {21, L"x"}, {0, L"y"}, {4, L""}};
  const Case cases[] = {
      {"one call date only", oneCallDate, true, "", ""},
      {"an unreadable end", notADate, true, "", ""},
      {"the last day's evening", month, false, "CallEnd", "2026-02-28 23:59:59"},
      {"the first day's midnight", month, false, "CallBegin", "2026-02-01 00:00:00"},
      {"a quote and a wildcard in the number", quote, false, "Tel", "138'%%"},
      {"the handling pair's days", handled, false, "LastEnd", "2026-03-02 23:59:59"},
      {"the handling text's blanks", handled, false, "HandleInfo", "%退%货%"},
      {"a call field", reserve, false, "Reserve3", "微'信%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto f = call_search::BuildCallFilter(c.in);
    ASSERT_EQ(!f, c.refused);
    // A refused input has been fully checked by now, and f must not be dereferenced for it.
    if (!f) continue;
    EXPECT_EQ(Bound(*f, c.name), c.value);
    // Text and values are checked apart: what was typed belongs among the bound values, and the
    // SQL text must hold plain code only.
    EXPECT_TRUE(db::IsPlainSqlCode(f->text())) << f->text();
    EXPECT_EQ(f->text().find("Reserve21"), std::string::npos);
    EXPECT_EQ(f->text().find("Reserve4"), std::string::npos) << "an empty field is no condition";
  }
}

// Seeds three calls that differ in what the tests ask about. Call 5 has a customer, an order, a
// type and a note. Call 6 falls in the last second of January and has a quote in its number, and
// call 7 falls in the first second of February and names customer 99, who has no row. Calls 5 and
// 6 belong to operator 3, call 7 to operator 1.
class CallSearchTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(CallDeskTables());
    db_.Exec(R"(
      drop table if exists g_sys_userlist;
      create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255), bBlockUp INT DEFAULT 0);
      insert into g_sys_userlist(Uid, UserName) values (1, '系统'), (3, '张敏');
      insert into g_cfg_otherlist(RecID, ListType, ListValue) values (7, 10, '咨询');
      insert into g_customer_customerlist(CustomerID, NickName, CustomerName, Tel) values
        (1, 'tea_lover', '李四', '13800138000');
      insert into g_trade_tradelist(TradeID, TradeNO, TradeTime, Tel, CustomerID) values
        (10, 'T10', '2026-01-01 10:00:00', '13800138000', 1);
      insert into g_callcenter_list(RecID, CreateTime, LastHandleTime, Tel, CustomerID, TradeID, TelTypeID, OperatorID,
        HandleInfo, Reserve2) values
        (5, '2026-01-02 09:00:00', '2026-01-02 09:10:00', '13800138000', 1, 10, 7, 3, '问物流', '电话'),
        (6, '2026-01-31 23:59:59', '2026-01-31 23:59:59', '0571''88', 0, 0, 0, 3, '', ''),
        (7, '2026-02-01 00:00:00', '2026-02-01 00:00:00', '13912345678', 99, 0, 0, 1, '', '');
      insert into g_note_list(TargetID, CreateTime, NoteInfo, NoteType, RegOperator) values
        (5, '2026-01-02 09:10:00', '问物流', 5, '3');
      insert into g_cfg_user_defined_field values (402, 1, 4, '来电渠道');
      insert into g_cfg_udf_option_value values (1, 402, '电话'), (2, 402, '微信');
    )");
    LogIn(3);
  }
  // Lists the shown calls in their order on the page, each id followed by a blank, as in "7 6 5 ";
  // rows without a rec_id are passed over and an empty list gives an empty text.
  static std::wstring Ids(const element& list) {
    std::wstring out;
    for (const element& row : list.select_all(L"tr[rec_id]")) out += row.get_attribute(L"rec_id", L"") + L" ";
    return out;
  }
  // Sets the call dates and the number and clears the handling dates. The type, the operator and
  // the call fields are left alone, so a test that set one must put it back before the next
  // filter.
  void Filter(htmlayout::CCoolWindow* w, const wchar_t* begin, const wchar_t* end, const wchar_t* tel) {
    SetCtrlText(w, "#call_date_begin", begin);
    SetCtrlText(w, "#call_date_end", end);
    SetCtrlText(w, "#last_date_begin", L"");
    SetCtrlText(w, "#last_date_end", L"");
    SetCtrlText(w, "#edt_tel", tel);
    in::Click(Find(w, L"#btn_filter"));
  }
  // The detail tab whose buttons the next clicks reach, as a user opens it.
  static void ShowTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    in::Click(Find(w, (std::wstring(L"#detail_tabs > .strip > div[panel='") + panel + L"']").c_str()));
    qvview::Pump();
  }
  // The assertion ends only this helper, not the calling test, so a missing row shows up as a
  // failure here and perhaps more after it.
  void Choose(htmlayout::CCoolWindow* w, const wchar_t* id) {
    const element row = FindCtrl(w, std::string("#tb_list tr[rec_id='") + qv::WideToUtf8(id) + "']");
    ASSERT_TRUE(row);
    in::Click(row);
    // The panes are filled from the row's posted events, so they can be read only after these have
    // run.
    qvview::Pump();
  }
};

TEST_F(CallSearchTest, TheFilterTakesWholeDaysAndTypedTextsAsValues) {
  Run("HisCallWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    const element list = FindCtrl(w, "#tb_list");
    // No filter has been pressed yet: the window opens with all three calls, the latest first.
    EXPECT_EQ(Ids(list), L"7 6 5 ");
    EXPECT_EQ(Find(w, L"#tb_list [hf='Reserve2']").text(), L"来电渠道");
    EXPECT_EQ(Find(w, L"#tb_filter [field='Reserve2']").parent().get_style_attribute(L"display"), L"block");

    // A begin date alone is refused with this message, the window's side of the refusal tested
    // above.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择筛选时间段!");
    Filter(w, L"2026-01-01", L"", L"");
    Filter(w, L"2026-01-01", L"2026-01-31", L"");
    EXPECT_EQ(Ids(list), L"6 5 ") << "the last second of the last day counts";
    // The quote is part of the value, so it finds call 6 with its number 0571'88 and does not
    // break the statement.
    Filter(w, L"2026-01-01", L"2026-01-31", L"0571'");
    EXPECT_EQ(Ids(list), L"6 ");
    SetCtrlText(w, "#tb_filter [field='Reserve2']", L"电");
    Filter(w, L"2026-01-01", L"2026-01-31", L"");
    EXPECT_EQ(Ids(list), L"5 ") << "a call field matches from its start";
    // A page's field attribute never names a column: only the fixed slots filter.
    FindCtrl(w, "#tb_filter [field='Reserve2']").set_attribute(L"field", L"Tel OR 1=1 OR Reserve2");
    // The 电 typed earlier is still in the renamed field. Call 7 has an empty Reserve2 and would be
    // missing if that field still filtered, while a condition built from the attribute could let
    // in the other two.
    Filter(w, L"2026-01-01", L"2026-02-28", L"139");
    EXPECT_EQ(Ids(list), L"7 ");
    // The type and handler lists offer their rows after 全部, and a chosen one filters.
    EXPECT_EQ(FindCtrl(w, "#sel_calltype").text(), L"全部咨询");
    EXPECT_EQ(FindCtrl(w, "#sel_regoperator").text(), L"全部系统张敏");
    // 7 is the id of 咨询, which only call 5 carries; -1 stands for 全部 and lifts the condition
    // again.
    SetCtrlInt(w, "#sel_calltype", 7);
    Filter(w, L"2026-01-01", L"2026-02-28", L"");
    EXPECT_EQ(Ids(list), L"5 ");
    SetCtrlInt(w, "#sel_calltype", -1);
    SetCtrlInt(w, "#sel_regoperator", 1);
    Filter(w, L"2026-01-01", L"2026-02-28", L"");
    EXPECT_EQ(Ids(list), L"7 ");
    SetCtrlInt(w, "#sel_regoperator", -1);

    // Style 2 searches by number. The text has a trailing blank that is not trimmed, so it equals
    // no stored number, although without the blank it would be call 5's.
    SetCtrlText(w, "#search_style", L"2");
    SetCtrlText(w, "#search_text", L"13800138000 ");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_EQ(Ids(list), L"") << "the number is compared as typed";
    // Blanks alone count as no search text and are refused with a message.
    SetCtrlText(w, "#search_text", L"   ");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索内容！");
    in::Click(Find(w, L"#btn_search"));
  });
}

TEST_F(CallSearchTest, AChosenCallFillsThePanesOrSaysWhatIsGone) {
  Run("HisCallWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    Choose(w, L"5");
    EXPECT_EQ(GetCtrlText(w, "#single_trade_info [field='TradeNO']"), L"T10");
    EXPECT_EQ(GetCtrlText(w, "#tb_cusinfo [field='NickName']"), L"tea_lover");
    EXPECT_EQ(FindCtrl(w, "#udf_list [field='Reserve2']").find_first(L"caption").text(), L"电话");
    EXPECT_EQ(FindCtrl(w, "#handle_history").children_count(), 2u) << "the header and the one note";
    // Call 7 names customer 99, who does not exist, so merely choosing the call raises the
    // message.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未找到已关联的客户信息");
    Choose(w, L"7");
    // Call 7 has order 0; the pane must drop T10, which call 5 left there.
    EXPECT_EQ(GetCtrlText(w, "#single_trade_info [field='TradeNO']"), L"");
    ShowTab(w, L"trade");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"尚未关联订单!");
    in::Click(Find(w, L"#btn_show_trade_detail"));
  });
}

TEST_F(CallSearchTest, AnAppendAndAFieldSaveAreWholeOrNothing) {
  std::wstring typed = L"客户要求退货";
  standIns.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(typed));
  });
  // Lets the update of the call through and fails its note, so both saves below succeed only as a
  // whole. SQLite's raise(abort) undoes just the failing statement; taking back the update is up
  // to the save's own rollback.
  db_.Exec("create trigger no_note before insert on g_note_list begin select raise(abort, 'refused'); end;");
  Run("HisCallWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    ShowTab(w, L"handle");
    // Nothing is chosen yet, so the append stops before it asks for a text.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"先选择要追加处理的来电记录!");
    in::Click(Find(w, L"#btn_append_handle"));
    Choose(w, L"5");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"追加处理失败!");
    in::Click(Find(w, L"#btn_append_handle"));
    EXPECT_EQ(Query("select HandleInfo||'|'||LastHandleTime from g_callcenter_list where RecID=5"),
              "问物流|2026-01-02 09:10:00")
        << "the call's update goes back with its note";
    ShowTab(w, L"udf");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败!");
    // The option stays picked after the failed save, which is why the later save is pressed
    // without picking it again.
    in::PickOption(FindCtrl(w, "#udf_list [field='Reserve2']").find_first(L"popup > option[value='2']"));
    in::Click(Find(w, L"#btn_save_info"));
    EXPECT_EQ(Query("select Reserve2 from g_callcenter_list where RecID=5"), "电话");

    db_.Exec("drop trigger no_note");
    ShowTab(w, L"handle");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"追加处理成功!");
    in::Click(Find(w, L"#btn_append_handle"));
    ShowTab(w, L"udf");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save_info"));
    // The row in the list shows the new value at once, without another filter run.
    EXPECT_EQ(GetCtrlText(w, "#tb_list tr[rec_id='5'] [field='Reserve2']"), L"微信");
    // Nothing changed since the save: the note still says the save happened.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save_info"));
  });
  // Four notes in order of writing: the seeded one, the append, the field change, and the save
  // without changes, which leaves only the heading. The two failed attempts left none.
  EXPECT_EQ(Query("select group_concat(NoteInfo, '|') from (select NoteInfo from g_note_list where TargetID=5 "
                  "order by RecID)"),
            "问物流|客户要求退货|修改来电记录:来电渠道从\"电话\"修改为\"微信\";  |修改来电记录:");
  // The append also replaces the call's HandleInfo, so the earlier 问物流 remains only in the notes.
  EXPECT_EQ(Query("select HandleInfo||'|'||Reserve2 from g_callcenter_list where RecID=5"), "客户要求退货|微信");
}

// Reset leaves a filter that runs at once: today's handling, every other field empty,
// the operator and the customer button's caption as they were.
TEST_F(CallSearchTest, ResetLeavesTodaysHandlingAsTheFilter) {
  // Stands in for the customer picker and chooses customer 1 at once.
  standIns.Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* p) {
    static_cast<BasicTools::CustomerPickParams*>(p)->CustomerID = 1;
  });
  // A call handled today, the only one the reset filter should find. Local time is asked for
  // because SQLite's datetime('now') is UTC and could fall on another day.
  db_.Exec("insert into g_callcenter_list(RecID, CreateTime, LastHandleTime, Tel, CustomerID, TradeID, TelTypeID, "
           "OperatorID, HandleInfo) values (8, datetime('now','localtime'), datetime('now','localtime'), "
           "'13700000000', 0, 0, 0, 3, '')");
  Run("HisCallWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    const element list = FindCtrl(w, "#tb_list");
    Filter(w, L"2026-01-01", L"2026-01-31", L"0571");
    EXPECT_EQ(Ids(list), L"6 ");
    SetCtrlText(w, "#sel_regoperator", L"3");
    SetCtrlText(w, "#tb_filter [field='Reserve2']", L"电");
    in::Click(Find(w, L"#btn_select_customer"));
    EXPECT_EQ(GetCtrlText(w, "#edt_nickname"), L"tea_lover");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"清除");
    in::Click(Find(w, L"#btn_reset"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#call_date_begin"), L"");
    EXPECT_EQ(GetCtrlText(w, "#call_date_end"), L"");
    // Only the ten characters of the date are compared, as the field may carry a time after it.
    EXPECT_EQ(GetCtrlText(w, "#last_date_begin").substr(0, 10), GetTodayText());
    EXPECT_EQ(GetCtrlText(w, "#last_date_end").substr(0, 10), GetTodayText());
    EXPECT_EQ(GetCtrlText(w, "#edt_tel"), L"");
    EXPECT_EQ(GetCtrlText(w, "#edt_nickname"), L"");
    // 0 means no customer is chosen; the -1 given as default would show a missing attribute.
    EXPECT_EQ(GetCtrlAttrOr(w, "#edt_nickname", L"customerid", -1), 0);
    EXPECT_EQ(GetCtrlText(w, "#tb_filter [field='Reserve2']"), L"");
    EXPECT_EQ(GetCtrlInt(w, "#sel_regoperator", 0), 3);
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"清除");
    // Reset changes the controls only, so the list keeps the rows of the last filter until the
    // button is pressed.
    EXPECT_EQ(Ids(list), L"6 ") << "reset binds nothing";
    // The operator survives the reset, so it is set to 全部 by hand. The filter then runs with the
    // call dates empty, which is allowed as long as the handling dates are given.
    SetCtrlText(w, "#sel_regoperator", L"-1");
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(list), L"8 ");
  });
}

// Another user saves the call's fields while they are shown here: this save is refused,
// the other change stays and no note is written.
TEST_F(CallSearchTest, AFieldSaveOverAnotherUsersChangeIsRefused) {
  Run("HisCallWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    Choose(w, L"5");
    ShowTab(w, L"udf");
    in::PickOption(FindCtrl(w, "#udf_list [field='Reserve2']").find_first(L"popup > option[value='2']"));
    // The change comes after the panes were filled and touches Reserve3, not the Reserve2 edited
    // here, so the refusal shows that the check looks beyond the edited field.
    db_.Exec("update g_callcenter_list set Reserve3='别人填的' where RecID=5");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"来电记录已经被系统或者其它人员修改，请重新打开后再修改！");
    in::Click(Find(w, L"#btn_save_info"));
  });
  EXPECT_EQ(Query("select Reserve2||'|'||Reserve3 from g_callcenter_list where RecID=5"), "电话|别人填的");
  // The one note is the seeded one.
  EXPECT_EQ(Query("select count(*) from g_note_list where TargetID=5"), "1");
}

// The linked customer's pane: saved over another user's change of the customer it is
// refused and the other change stays; saved again after reopening it goes through.
TEST_F(CallSearchTest, TheLinkedCustomerSavedOverAnotherUsersChangeIsRefused) {
  Run("HisCallWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    Choose(w, L"5");
    ShowTab(w, L"cus");
    SetCtrlText(w, "#tb_cusinfo [field='CustomerName']", L"李四改");
    // Another user's change to a different field than the name typed above, made while the pane
    // still holds the old customer.
    db_.Exec("update g_customer_customerlist set Remark='别人改的' where CustomerID=1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"客户资料已经被系统或者其它人员修改，请重新打开后再修改！");
    in::Click(Find(w, L"#btn_save_cusinfo"));
    EXPECT_EQ(Query("select CustomerName||'|'||Remark from g_customer_customerlist where CustomerID=1"),
              "李四|别人改的");
    // Going to another call and back loads the customer afresh, with the other user's remark. Call
    // 6 serves for this because its customer is 0, which raises no message, unlike the missing
    // customer 99.
    Choose(w, L"6");
    Choose(w, L"5");
    // Typed again because reloading put the stored name back; the save then keeps the remark that
    // was loaded with it.
    SetCtrlText(w, "#tb_cusinfo [field='CustomerName']", L"李四改");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save_cusinfo"));
  });
  EXPECT_EQ(Query("select CustomerName||'|'||Remark from g_customer_customerlist where CustomerID=1"),
            "李四改|别人改的");
}

}  // namespace
}  // namespace qvtest
