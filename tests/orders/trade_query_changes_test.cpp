// The order query's in-place changes over the dti test peer (SQLite): the record
// flag, notes, the print remark, extra parcels, copying an order and the flag-state
// switch of the filter panel.
#include <string>
#include <vector>

#include "orders/trade_query/trade_query_window.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The batch procedure is answered from two tables that a test fills: canned_refusals holds the
// orders it turns down, canned_pass the pass count. The helpers check rows, work buttons and
// menus, and read back what was bound or logged.
class TradeQueryChangesTest : public TradeQueryTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, because the script below adds to and updates tables that it
    // has made.
    TradeQueryTest::SetUp();
    // Operator 2 owns the extra note on order 12, while the session belongs to operator 9. Parcel
    // 1 starts without a number and parcel 2 with ZT-A, which gives the parcel test both a first
    // number and a changed one.
    db_.Exec(R"(
      create table canned_refusals(Pos INT, TradeNO VARCHAR(64), ErrorMsg VARCHAR(255));
      create table canned_pass(n INT);
      insert into canned_pass values(0);
      insert into g_cfg_recordflag values(4, '#99FF99', '新品', 2);
      insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values
        (5, '中通', 'ZTO', 0), (6, '顺丰电子面单', 'SF-RM', 0), (7, '京东', 'JD', 0), (8, '停用', 'YTO', 1);
      update g_trade_tradelist set TradeFlagID = 4 where TradeID in (12, 15);
      insert into g_trade_log(TradeID, OperatorID, LogDetail, LogTime, Type) values
        (12, 2, '别人的便签', '2026-01-02 05:04:05', 1);
      insert into g_trade_moreorder(RecID, TradeID, LogisticID, PostID, bPrint, CreateTime) values
        (1, 12, 5, '', 0, '2026-01-03 08:00:00'), (2, 12, 5, 'ZT-A', 0, '2026-01-03 09:00:00');
    )");
    // Every bound value must be present, so a missing binding fails the statement.
    RewriteWhen("SP_TRADES_MODIFY_BATCH",
                "SELECT TradeNO, ErrorMsg FROM canned_refusals WHERE ? IS NOT NULL AND ? IS NOT NULL AND "
                "? IS NOT NULL AND ? IS NOT NULL ORDER BY Pos");
    // The pass count is asked for in a statement of its own and stays 0 throughout this fixture.
    // The flag test still expects repainted rows, so the refusals decide which rows change, not
    // the count.
    RewriteWhen("SELECT @PassCount", "SELECT n FROM canned_pass");
  }
  // Makes the checked set exactly `ids`: set_state sets the bits of its first argument and clears
  // those of its second. An empty list leaves no row checked.
  static void Check(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* button) {
    EXPECT_TRUE(in::Click(Find(w, button))) << qv::WideToUtf8(button);
    qvview::Pump();
  }
  // Opens the item's popup first if it is closed, anchored at the last list row. It opens one
  // level only, so the item's direct parent has to be the popup. A failed ASSERT leaves this
  // helper, but not the test that called it.
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    element menu = item.parent();
    if (!menu.is_visible()) menu.show_popup(Find(w, L"#trade_list > tr:last-child"));
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // The values of the last statement holding `part`, without names and types.
  // Calls holding `part` fail with a server error (before any rewrite); "" none.
  void FailCall(const std::string& part) {
    // An empty part would be found in every statement, so it serves as the request to lift the
    // failure instead.
    if (part.empty()) return FailWhere(nullptr);
    // The predicate is used after this call has returned, so it holds its own copy of `part`.
    FailWhere([part](const DtiRequest& r) { return r.sql.find(part) != std::string::npos; });
  }
  // Walks the requests from newest to oldest and stops at the first match, so earlier calls do not
  // mix in. Each text is cut after its first colon only, which keeps colons inside a value.
  // Without a matching request the result is empty.
  std::vector<std::string> Bound(const std::string& part) const {
    std::vector<std::string> out;
    const std::vector<DtiRequest> all = Requests();
    for (auto r = all.rbegin(); r != all.rend(); ++r) {
      if (r->sql.find(part) == std::string::npos) continue;
      for (const std::string& u : r->UseTexts()) out.push_back(u.substr(u.find(':') + 1));
      break;
    }
    return out;
  }
  // The order's extra parcels in the bottom tab, the parcel `recId` checked.
  static void ShowParcels(htmlayout::CCoolWindow* w, int tradeId, int recId) {
    // The click chooses the order whose parcels are shown, so it comes before the tab is opened.
    ClickRow(w, tradeId);
    ShowTab(w, L"tab_moreorder");
    // Each parcel row has the bit either set or cleared, so only the one with `recId` ends up
    // checked. The default 0 keeps a row without the attribute from matching parcel 1 or 2.
    for (const element& r : Find(w, L"#trade_morecorder").select_all(L":root > tr[rec_id]"))
      r.set_state(r.get_attribute_int(L"data-RecID", 0) == recId ? htmlayout::STATE_CHECKED : 0,
                  r.get_attribute_int(L"data-RecID", 0) == recId ? 0 : htmlayout::STATE_CHECKED);
  }
  // Joins the order's Type 0 lines with a bar; notes have Type 1 and stay out. The inner select
  // puts the lines in RecID order before they are joined, and ifnull turns the NULL of an order
  // without lines into an empty text.
  std::string Logs(int tradeId) {
    return QueryText("select ifnull(group_concat(LogDetail, '|'), '') from (select LogDetail from g_trade_log "
                     "where TradeID = " + std::to_string(tradeId) + " and Type = 0 order by RecID)");
  }
};

// The flag goes to every order the procedure did not refuse; "无" empties colour,
// title and cell; refused orders keep their flag and no message names them.
TEST_F(TradeQueryChangesTest, FlagRewritesOnlyTheRowsTheProcedurePassed) {
  Open([&](htmlayout::CCoolWindow* w) {
    {
      SCOPED_TRACE("无 on two orders");
      Check(w, {12, 15});
      // Colour and title are planted by hand, so the checks after the call show that they were
      // emptied and not just absent from the start.
      Row(w, 12).set_style_attribute(L"background-color", L"#99FF99");
      Row(w, 12).set_attribute(L"title", L"新品");
      boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(L"确定要对选中的 2 个订单修改标记?");
      Menu(w, L"#mnu_sel_flag > li[value=\"0\"]");
      // The ids travel as one comma-separated value, 15 before 12 although 12 was checked first.
      // The chosen flag 0 and the operator 9 follow.
      EXPECT_EQ(Bound("SP_TRADES_MODIFY_BATCH"), (std::vector<std::string>{"1", "15,12", "0", "9"}));
      Check(w, {});  // a checked row shows the selection's colour
      for (int id : {12, 15}) {
        EXPECT_EQ(Row(w, id).get_style_attribute(L"background-color"), L"") << id;
        EXPECT_EQ(Row(w, id).get_attribute(L"title", L"x"), L"") << id;
        EXPECT_EQ(Row(w, id).get_attribute(L"data-TradeFlagID", L""), L"0") << id;
        EXPECT_EQ(GetElemText(Row(w, id), "[field=TradeFlagID]"), L"") << id;
      }
    }
    {
      SCOPED_TRACE("one of two refused, from the picker");
      // The refusal names its order by number, not by id. It belongs to order 12, which must stay
      // at the 0 of the step before while 15 moves to 4.
      db_.Exec("insert into canned_refusals values(1, 'AB_1', '订单已被他人签出')");
      Check(w, {12, 15});
      boxes_.ExpectMessageBox(win::IDYES);
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(4)));
      qvview::Pump();
      EXPECT_EQ(Row(w, 15).get_attribute(L"data-TradeFlagID", L""), L"4");
      EXPECT_EQ(Row(w, 15).get_attribute(L"title", L""), L"新品");
      EXPECT_EQ(GetElemText(Row(w, 15), "[field=TradeFlagID]"), L"新品");
      EXPECT_EQ(Row(w, 12).get_attribute(L"data-TradeFlagID", L""), L"0");
    }
    {
      SCOPED_TRACE("one order: no question; the menu sets the picker");
      // The canned refusal would answer each further call until it is deleted.
      db_.Exec("delete from canned_refusals");
      Check(w, {20});
      Menu(w, L"#mnu_sel_flag > li[value=\"4\"]");
      EXPECT_EQ(Row(w, 20).get_attribute(L"data-TradeFlagID", L""), L"4");
      EXPECT_EQ(GetCtrlInt(w, "#sel_flag", 0), 4);
    }
    {
      SCOPED_TRACE("a database error");
      FailCall("SP_TRADES_MODIFY_BATCH");
      Check(w, {20});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
      Menu(w, L"#mnu_sel_flag > li[value=\"0\"]");
      // Order 20 holds 4 from the step before, so a row repainted in spite of the error would show
      // 0 here.
      EXPECT_EQ(Row(w, 20).get_attribute(L"data-TradeFlagID", L""), L"4");
      FailCall("");
    }
  });
  // Refusals are never listed.
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
}

TEST_F(TradeQueryChangesTest, NotesCountTheFirstInRedAndOnlyTheWriterChangesOne) {
  // Order 15 has to start without notes, so that the counter can be seen going from 0 to 1.
  db_.Exec("delete from g_trade_log where TradeID = 15");
  std::vector<json::value> asked;
  // One map serves both directions: `type` tells the dialog what is asked for, and `Note` carries
  // the typed text back.
  standIns_.Register("TradeInputWindow", 1, [&](const StandInRun&, void* param) {
    auto* map = static_cast<json::value*>(param);
    asked.push_back(*map);
    map->set_item("Note", json::value(L"改过的便签"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 15);
    ShowTab(w, L"tab_note");
    EXPECT_EQ(Find(w, L"#note_count").text(), L"0");
    Press(w, L"#btn_new_note");
    EXPECT_EQ(Find(w, L"#note_count").text(), L"1");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"red");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"font-size"), L"1.5em");
    // The new note is stored under the logged-in operator 9 with Type 1, which keeps it out of the
    // lines that Logs reads.
    EXPECT_EQ(QueryText("select OperatorID || ':' || LogDetail from g_trade_log where TradeID = 15 and Type = 1"),
              "9:改过的便签");

    ClickRow(w, 12);
    ShowTab(w, L"tab_note");
    // Checks the notes that contain the text and unchecks the others, so the previous pick does
    // not linger.
    const auto pick = [&](const char* text) {
      for (const element& r : Find(w, L"#trade_notelist").select_all(L":root > tr[rec_id]"))
        r.set_state(r.text().find(qv::Utf8ToWide(text)) != std::wstring::npos ? htmlayout::STATE_CHECKED : 0,
                    r.text().find(qv::Utf8ToWide(text)) != std::wstring::npos ? 0 : htmlayout::STATE_CHECKED);
    };
    // This note belongs to operator 2, so operator 9 is turned away before the dialog opens:
    // `asked` stays at the 1 left by the new note.
    pick("别人的便签");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Press(w, L"#btn_mdy_note");
    ASSERT_EQ(asked.size(), 1u);
    pick("便签一");
    Press(w, L"#btn_mdy_note");
  });
  ASSERT_EQ(asked.size(), 2u);
  // The two buttons differ in the type they hand over: 10 for a new note, 11 for changing one.
  EXPECT_EQ(asked[0].get_item("type").get(0), 10);
  EXPECT_EQ(asked[1].get_item("type").get(0), 11);
  EXPECT_EQ(QueryText("select LogDetail from g_trade_log where TradeID = 12 and OperatorID = 9 and Type = 1"),
            "改过的便签");
  EXPECT_EQ(QueryText("select LogDetail from g_trade_log where TradeID = 12 and OperatorID = 2"), "别人的便签");
}

// The log line quotes the server's remark, not the one the panel shows.
TEST_F(TradeQueryChangesTest, PrintRemarkLogsTheStoredRemarkAndRefusesARowWithoutId) {
  // Counts how often the dialog opens. The row without an id has to be refused before that point,
  // so the total stays at 1.
  int asked = 0;
  standIns_.Register("TradeInputWindow", 1, [&](const StandInRun&, void* param) {
    ++asked;
    static_cast<json::value*>(param)->set_item("AppendRemark", json::value(L"轻放"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 15);  // the panel shows order 15's remark
    // The clicked order and the checked one differ on purpose: the change must go to 12, and a log
    // line built from the panel would quote order 15's remark.
    Check(w, {12});
    Press(w, L"#btn_append_remark");
    EXPECT_EQ(Find(w, L"#append_remark").text(), L"轻放");
    EXPECT_EQ(Row(w, 12).get_attribute(L"data-AppendRemark", L""), L"轻放");

    Check(w, {20});
    // The id is removed only after the row is checked, because Check looks for rows by rec_id. The
    // row then stays checked but no longer names an order.
    Row(w, 20).remove_attribute(L"rec_id");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的订单！");
    Press(w, L"#btn_append_remark");
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(QueryText("select AppendRemark from g_trade_tradelist where TradeID = 12"), "轻放");
  EXPECT_EQ(Logs(12), "已审核|打印备注从[易碎] 修改到 [轻放]");
}

// (answer) -> stored number and log line; a refused or unchanged answer writes
// nothing, and a failing log line leaves the parcel as it was.
TEST_F(TradeQueryChangesTest, ParcelNumberIsTrimmedLimitedAndStoredWithItsLogLine) {
  // Used with two characters before and one after, it makes an answer of 33 characters that
  // trimming brings back to 30. That answer is accepted, so the limit applies to the trimmed text.
  const std::wstring thirty(30, L'7');
  // The cases run in order on one database and build on each other: the fourth stores ZT-B, which
  // the failing fifth has to leave in place.
  struct Case {
    const char* what;
    int recId;
    std::wstring answer;
    const wchar_t* message;  // null: none
    bool failLog;
    std::string stored;
    std::string log;
  } cases[] = {
      {"31 characters", 1, std::wstring(31, L'8'), L"单号长度过长，请不要超过30位!", false, "", ""},
      {"30 after trimming, the first number", 1, L" \t" + thirty + L"\n", nullptr, false, qv::WideToUtf8(thirty),
       "多物流包裹记录单号:" + qv::WideToUtf8(thirty)},
      {"the same number", 2, L"ZT-A", nullptr, false, "ZT-A", ""},
      {"a changed number", 2, L"ZT-B", nullptr, false, "ZT-B", "多包裹物流单号由:ZT-A 修改为:ZT-B"},
      {"the log line fails", 2, L"ZT-C", L"添加物流信息失败！", true, "ZT-B", ""},
  };
  std::wstring answer;
  std::vector<std::wstring> prompts;  // title|hint|default|text area
  standIns_.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    // The fallback -1 makes a missing nTextArea visible, since it differs from the expected 1.
    prompts.push_back(m->get_item("title").get(L"") + L"|" + m->get_item("hint").get(L"") + L"|" +
                      m->get_item("default").get(L"") + L"|" + std::to_wstring(m->get_item("nTextArea").get(-1)));
    m->set_item("feedback", json::value(answer));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answer = c.answer;
    // Both wordings of the log line begin with 多, so this clears what the case before logged and
    // the comparison below sees the current case alone.
    db_.Exec("delete from g_trade_log where TradeID = 12 and LogDetail like '多%'");
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    if (c.failLog) FailWhen("INSERT INTO g_trade_log");
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {12});
      ShowParcels(w, 12, c.recId);
      // ShowParcels clicks the order's row, so the checked set is put back to this one order
      // before the button is pressed.
      Check(w, {12});
      Press(w, L"#btn_mdy_order");
    });
    FailWhen("");
    EXPECT_EQ(QueryText("select PostID from g_trade_moreorder where RecID = " + std::to_string(c.recId)), c.stored);
    EXPECT_EQ(QueryText("select ifnull(group_concat(LogDetail), '') from g_trade_log where TradeID = 12 and "
                        "LogDetail like '多%'"),
              c.log);
  }
  // The dialog opened in all five cases, so length and sameness are judged only once an answer is
  // there.
  ASSERT_EQ(prompts.size(), 5u);
  // The prompt offers the stored number as its default: empty for parcel 1, and ZT-A for parcel 2
  // while the change to ZT-B is still to come.
  EXPECT_EQ(prompts[0], L"设置多物流单号|请输入物流单号:||1");
  EXPECT_EQ(prompts[3], L"设置多物流单号|请输入物流单号:|ZT-A|1");
}

TEST_F(TradeQueryChangesTest, NewParcelNeedsACompanyAndGoesWithItsLogLine) {
  // The failing run goes first: its count has to be 0, and the single log line at the end can then
  // come only from the second run.
  for (bool failLog : {true, false}) {
    SCOPED_TRACE(failLog ? "log fails" : "stored");
    if (failLog) {
      FailWhen("INSERT INTO g_trade_log");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"添加物流信息失败！");
    }
    Open([&](htmlayout::CCoolWindow* w) {
      ClickRow(w, 15);
      ShowTab(w, L"tab_moreorder");
      Check(w, {15});
      // Counting starts after the tab is filled. The bracket in the searched text picks out
      // statements with a column list right behind the table name, as an insert has.
      const std::size_t from = Requests().size();
      Find(w, L"#sel_new_logistic").set_value(json::value());
      Press(w, L"#btn_new_order");  // no company chosen: nothing
      EXPECT_EQ(SentSince(from, "g_trade_moreorder("), 0u);
      // Companies with platform e-waybill codes and blocked ones are not offered.
      std::vector<std::wstring> offered;
      for (const element& o : Find(w, L"#sel_new_logistic").select_all(L"popup option"))
        offered.push_back(o.get_attribute(L"value", L""));
      // Of the four seeded companies, 6 and 7 drop out by their codes SF-RM and JD, and 8 by its
      // bBlockUp of 1, which leaves 5.
      EXPECT_EQ(offered, (std::vector<std::wstring>{L"5"}));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_new_logistic"), json::value(5)));
      Press(w, L"#btn_new_order");
    });
    FailWhen("");
    EXPECT_EQ(QueryText("select count(*) from g_trade_moreorder where TradeID = 15"), failLog ? "0" : "1");
  }
  EXPECT_EQ(Logs(15), "添加多物流记录");
}

TEST_F(TradeQueryChangesTest, CopyOpensTheManualOrderForTheCheckedOrderOnly) {
  std::vector<json::value> opened;
  standIns_.Register("TradeManualWindow", 1, [&](const StandInRun&, void* param) {
    opened.push_back(*static_cast<json::value*>(param));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {});
    // The attribute alone is no selection: order 15 carries it but lacks the checked state, so the
    // copy is refused.
    Row(w, 15).set_attribute(L"check", L"1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要复制的订单");
    Menu(w, L"#mnu_trade_copy");
    Check(w, {15});
    Menu(w, L"#mnu_trade_copy");
  });
  // One opening for two menu clicks shows that the refused attempt did not reach the window.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].get_item("type").get(0), 1);
  // Read with the fallback -1, so a missing customerid would not pass for 0.
  EXPECT_EQ(opened[0].get_item("customerid").get(-1), 0);
  EXPECT_EQ(opened[0].get_item("tradeid").get(0), 15);
}

// During business hours with the slow-query warning on, "有" warns and the flag
// choice keeps its state; otherwise it follows the switch.
TEST_F(TradeQueryChangesTest, FlagStateSwitchWaitsOutBusinessHours) {
  // Fixes the server's hour at 10, within business hours, whatever the time of the test run.
  RewriteWhen("SELECT HOUR(NOW())", "SELECT 10");
  for (const char* alert : {"1", "0"}) {
    SCOPED_TRACE(alert);
    SetSys("trade_query_bshow_slow_alert", alert);
    // The login is dropped and repeated after the setting changes, so that the window opens under
    // the new value.
    BasicTools::ResetLoginState();
    LogIn(9, L"1");
    const bool warned = std::string(alert) == "1";
    if (warned) boxes_.ExpectMessageBox(win::IDOK);
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::Click(Find(w, L"#left_tabs [panel=tab_sort]")));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#flag_state"), json::value(1)));
      qvview::Pump();
      // With the warning the flag choice has to stay disabled; without it, choosing 1 has to
      // enable it.
      EXPECT_EQ((Find(w, L"#flag_content").get_state() & htmlayout::STATE_DISABLED) != 0, warned);
    });
  }
}

}  // namespace
}  // namespace qvtest
