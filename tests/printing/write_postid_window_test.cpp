// The waybill number entry window over a scripted server: loading in the opener's
// order, generating from a first number, the save checks and their one transaction,
// pool allocation paired by id, and the print hand-over with its copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/print/html_print.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/headless.h"
#include "platform/win/printer.h"
#include "printing/waybill_number/write_postid_window.h"
#include "services/trade_script_fixture.h"
#include "services/window_steps.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "support/win_responder.h"

namespace write_postid_window_test {

using htmlayout::dom::element;
using qvtest::DtiResultSet;
using qvtest::DtiValue;
namespace in = htmlayout::input;

// Under rule 0 the digits count on by the increment and keep their width with leading zeros:
// AB0000999 plus 1 carries to AB0001000. An empty result means that there is no next number, and
// the window turns that into a message and stops generating.
TEST(WaybillNumberRules, NextNumberByIncrementAndByRule) {
  struct Case {
    const wchar_t* previous;
    const wchar_t* rule;
    int increment;
    const wchar_t* next;  // empty: no waybill number
  } cases[] = {
      {L"AB0000999", L"0", 1, L"AB0001000"},
      {L"AB0001000", L"0", 1, L"AB0001001"},
      {L"AB0000990", L"0", 5, L"AB0000995"},
      {L"X99", L"0", 1, L""},                 // too short to be a waybill number
      {L"EA1234567890", L"EMS", 1, L""},     // the rule does not fit a 12-character number
  };
  for (const auto& c : cases)
    EXPECT_EQ(NextWaybillNumber(c.previous, c.rule, c.increment), c.next) << qv::WideToUtf8(c.previous);
}

TEST(WaybillNumberRules, PatternMatchesTheWholeNumber) {
  bool valid = false;
  // The flag starts out false, so finding it true proves that the call sets it for a usable
  // pattern.
  EXPECT_TRUE(WaybillNumberMatches(L"[0-9]{12}", L"123456789012", &valid));
  EXPECT_TRUE(valid);
  // a search would find twelve digits inside these
  EXPECT_FALSE(WaybillNumberMatches(L"[0-9]{12}", L"X123456789012", nullptr));
  // The whole text has to match, so a thirteenth digit fails. The flag pointer may be null when
  // the caller does not care whether the pattern was usable.
  EXPECT_FALSE(WaybillNumberMatches(L"[0-9]{12}", L"1234567890123", nullptr));
  // a pattern the engine cannot take is reported and enforces nothing
  EXPECT_TRUE(WaybillNumberMatches(L"(a", L"anything", &valid));
  // The flag was true from the first call, so this proves that an unusable pattern resets it.
  EXPECT_FALSE(valid);
}

// The first two lists run in parallel, an id and its number at the same position, and the third
// holds the ids of the window's rows. Pairing goes by id: N2 belongs to 12 because both stand
// third in the answer, whatever place 12 has in the window.
TEST(WaybillNumberRules, AllocationPairsEachNumberWithItsOwnId) {
  std::vector<std::pair<int, std::wstring>> pairs;
  std::vector<int> unknown;
  // 99 is no row of the list: its number must not slide onto 12 or 13
  ASSERT_TRUE(PairAllocatedNumbers({L"11", L"99", L"12", L"13"}, {L"N1", L"N9", L"N2", L"N3"}, {11, 12, 13}, &pairs,
                                   &unknown));
  EXPECT_EQ(pairs, (std::vector<std::pair<int, std::wstring>>{{11, L"N1"}, {12, L"N2"}, {13, L"N3"}}));
  EXPECT_EQ(unknown, std::vector<int>{99});
  // Both lists are emptied so that the check after the refusal shows that the failed call added
  // nothing.
  pairs.clear();
  unknown.clear();
  // Two ids with one number cannot be paired with certainty, so the whole answer is refused,
  // including the first id that does have a number.
  EXPECT_FALSE(PairAllocatedNumbers({L"11", L"12"}, {L"N1"}, {11, 12}, &pairs, &unknown));
  EXPECT_TRUE(pairs.empty());
}

class WritePostIdWindowTest : public qvtest::TradeScriptTest {
 protected:
  // The base class goes first, and the thread id, timers, skin and window classes have to be in
  // place before Run opens a window. The local config database is created in the fixture's own
  // temporary directory.
  void SetUp() override {
    TradeScriptTest::SetUp();
    LoadSqlCatalog();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
  }
  // Windows go first, and the tasks they leave queued are drained while the config database and
  // the timers still exist. Closing those earlier would let a late task run without them. The base
  // class comes last, mirroring SetUp.
  void TearDown() override {
    ShutdownWindows();
    DrainGuiTasks();
    qvview::ResetViewsForTest();
    CloseLocalConfigDb();
    ReleaseThreadTimers();
    // A message box that was scripted but never appeared leaves a step behind, so a test also
    // fails when the window stays silent.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    TradeScriptTest::TearDown();
  }

  static DtiResultSet Value(const std::string& v) { return Rows({{"CFGVALUE", 0}}, {{DtiValue::Str(v)}}); }
  // A setting that does not exist gives no row at all, which is a different answer from a row with
  // an empty value.
  static DtiResultSet NoRow() { return Rows({{"CFGVALUE", 0}}, {}); }
  // Rows of the loading query for these ids (numbers by id, empty when absent).
  static DtiResultSet Entries(const std::vector<std::pair<int, std::string>>& rows) {
    std::vector<std::vector<DtiValue>> out;
    for (const auto& [id, post] : rows)
      out.push_back({DtiValue::Int(id, 6), DtiValue::Str("顺丰"), DtiValue::Str("T" + std::to_string(id)),
                     DtiValue::Str("客户" + std::to_string(id)), DtiValue::Str("收件人"), DtiValue::Str("店铺"),
                     DtiValue::Str(post), DtiValue::Str("5"), DtiValue::Str("")});
    // The cells pushed above follow this column list one for one, so a new column needs its cell
    // at the same position. The company id in the rows is 5, the same as in Params, so that these
    // rows do not count as checked for another company.
    return Rows({{"TRADEID", 6},
                 {"LOGISTICNAME", 0},
                 {"TRADENO", 0},
                 {"NICKNAME", 0},
                 {"SNDTO", 0},
                 {"SHOPNAME", 0},
                 {"POSTID", 0},
                 {"TOPLOGISTICID", 0},
                 {"TOPLOGISTICMSG", 0}},
                std::move(out));
  }
  // The loading steps of number-editing mode: rows, service code, area check, rule.
  void ExpectLoad(DtiResultSet rows, const std::string& serviceCode = "", const std::string& rule = "") {
    // The four reads must stay in the window's order. An empty serviceCode or rule is answered
    // with no row; the service code STO-RM makes the company a pooled one, and a rule such as EMS
    // becomes the chosen numbering rule.
    script->Expect("", std::move(rows));
    script->Expect("select ErpLogisticCode from g_cfg_logisticlist where LogisticID=:LogisticID",
                   serviceCode.empty() ? NoRow() : Value(serviceCode));
    script->Expect("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey", NoRow());
    script->Expect("select LogisticCode from g_cfg_logisticlist where LogisticID=:LogisticID ",
                   rule.empty() ? NoRow() : Value(rule));
  }
  // The reads ahead of the transaction: pattern, duplicates allowed, empty allowed.
  void ExpectSaveSettings(const std::string& pattern, int duplicatable, int emptyAllowed) {
    // These three reads come before START TRANSACTION in the save tests, also when the save is
    // refused later. Both switches travel as text, 0 or 1.
    script->Expect("", Rows({{"REGMAILNO", 0}, {"BUNCHKREGEXP", 6}}, {{DtiValue::Str(pattern), DtiValue::Int(0, 6)}}));
    script->Expect("", Value(std::to_string(duplicatable)));
    script->Expect("", Value(std::to_string(emptyAllowed)));
  }
  // One row for each order that already has one of the numbers: its id, its status and the number.
  // The save decides from these rows whether a number counts as taken.
  static DtiResultSet Holders(const std::vector<std::tuple<int, int, std::string>>& rows) {
    std::vector<std::vector<DtiValue>> out;
    for (const auto& [id, status, post] : rows)
      out.push_back({DtiValue::Int(id, 6), DtiValue::Int(status, 6), DtiValue::Str(post)});
    return Rows({{"TRADEID", 6}, {"TRADESTATUS", 6}, {"POSTID", 0}}, std::move(out));
  }

  // The modal call returns after the window has closed, so the step has to be registered before
  // it. The window works on params through a pointer; the caller's object lives until the call is
  // over. The result is the window's modal result, where 1 stands for a completed save or print.
  int Run(WaybillNoEntryParams& params, qvtest::WindowStep act) {
    qvtest::InWindow("WritePostIDWindow", std::move(act));
    return RunWindowModalByName("WritePostIDWindow", nullptr, &params, nullptr);
  }
  // Company 5 is what the tests expect later in the bound values and in the print parameters.
  // Without the second argument the window opens for editing numbers, not for printing.
  static WaybillNoEntryParams Params(std::vector<int> ids, bool print = false) {
    WaybillNoEntryParams p;
    p.LogisticID = 5;
    p.bPrint = print;
    p.TradeIDs = std::move(ids);
    return p;
  }
  // Only rows with a rec_id are orders, so other rows of the table are not counted. The result is
  // in display order, which the row indexes of the tests refer to.
  static std::vector<element> RowsOf(htmlayout::CCoolWindow* w) {
    return w->root().select_all(L"#tradelist > tr[rec_id]");
  }
  // The index is not checked, so a test has to know that the row exists; it counts from 0.
  static element Edit(htmlayout::CCoolWindow* w, int i) { return RowsOf(w)[i].find_first(L"[field=PostID]"); }
  // Reads the control's current value, so it sees both typed and generated numbers.
  static std::wstring Number(htmlayout::CCoolWindow* w, int i) {
    return ValueToText(Edit(w, i).get_value(), L"", false);
  }
  // Pumping after the click lets the work queued by the handler finish before the test looks at
  // the result. The ASSERT needs a void function and leaves only this helper, so the calling test
  // goes on after a missing element.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    element e = w->root().find_first(selector);
    ASSERT_TRUE(e) << qv::WideToUtf8(selector);
    in::Click(e);
    qvview::Pump();
  }
  // Returns the requests sent after a count taken earlier. Tests take the count when loading is
  // done, so that index 0 is the first statement of the save.
  std::vector<qvtest::DtiRequest> Since(std::size_t from) const {
    auto all = script->Requests();
    return std::vector<qvtest::DtiRequest>(all.begin() + static_cast<long>(from), all.end());
  }
  // Joins the values bound to a statement with blanks, in binding order. The cut is at the first
  // colon, so a value that contains a colon itself stays whole; a text without a colon is taken
  // complete, because npos plus 1 wraps to 0.
  static std::string Uses(const qvtest::DtiRequest& r) {
    std::string s;
    for (const std::string& u : r.UseTexts()) s += (s.empty() ? "" : " ") + u.substr(u.find(':') + 1);
    return s;
  }

  qvtest::TempDir dir_;
  // Holds the answers for message boxes. A box has to be scripted before the press that raises it,
  // because it is answered while the click is still being handled.
  qvtest::ScriptedResponder boxes_;
  qvtest::StandInWindows standIns_;
};

TEST_F(WritePostIdWindowTest, RowsFollowTheOpenersOrderAndTheCountIsWhatTheServerReturned) {
  Start();
  // the server answers in its own order and lacks 102
  ExpectLoad(Entries({{103, "SF3"}, {101, "SF1"}}), "", "EMS");
  WaybillNoEntryParams params = Params({101, 102, 103});
  Run(params, [&](htmlayout::CCoolWindow* w) {
    auto rows = RowsOf(w);
    // Three rows for two answered orders: the rows are made from the opener's ids, and the
    // server's answer merely fills them.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].get_attribute(L"rec_id", L""), L"101");
    EXPECT_EQ(rows[1].get_attribute(L"rec_id", L""), L"102");
    EXPECT_EQ(rows[2].get_attribute(L"rec_id", L""), L"103");
    EXPECT_EQ(Number(w, 0), L"SF1");
    // The order the server did not return keeps its place with empty cells, so the rows after it
    // do not move up.
    EXPECT_EQ(Number(w, 1), L"");
    EXPECT_EQ(GetElemText(rows[1], L"[field='TradeNO']"), L"");
    // The number as loaded stays on the row, apart from the one in the edit field.
    EXPECT_EQ(rows[2].get_attribute(L"wsOldPostID", L""), L"SF3");
    EXPECT_EQ(Edit(w, 0).get_attribute(L"novalue", L""), L"此处填写首条物流单号");
    // The count is that of the orders found, 2, and not the number of rows shown, 3.
    EXPECT_EQ(GetCtrlText(w, L"#total_count"), L"2");
    EXPECT_EQ(GetCtrlText(w, L"#sel_logistic"), L"EMS");
    // The increment belongs to plain counting; with the EMS rule chosen it cannot be edited.
    EXPECT_TRUE(w->root().find_first(L"#edt_increment").get_state(htmlayout::STATE_DISABLED));
    // number-editing mode: the send-bill options are hidden
    EXPECT_EQ(w->root().find_first(L"body").get_attribute(L"show_mode", L""), L"write");
    EXPECT_FALSE(w->root().find_first(L"#syn_sendbill").is_visible());
    EXPECT_EQ(w->root().find_first(L"#btn_save").text(), L"保存");
  });
  ExpectScriptDone();
}

// The seed is the first row unless empty numbers are allowed. In the second case the setting is 1,
// so the two empty rows at the top are skipped, the seed is CD0000010, and an increment of 2 gives
// CD0000012 and CD0000014 below it.
TEST_F(WritePostIdWindowTest, GeneratingFillsTheRowsAfterTheSeed) {
  struct Case {
    const char* name;
    std::vector<std::wstring> before;  // the rows' numbers before the press
    std::string emptyAllowed;          // setting; "" no read expected
    std::wstring increment;
    std::vector<std::wstring> after;
    const wchar_t* message;  // expected box, or null
    bool changed;
  } cases[] = {
      {"increment", {L"AB0000999", L"", L""}, "0", L"1", {L"AB0000999", L"AB0001000", L"AB0001001"}, nullptr, true},
      {"empty allowed", {L"", L"", L"CD0000010", L"", L""}, "1", L"2",
       {L"", L"", L"CD0000010", L"CD0000012", L"CD0000014"}, nullptr, true},
      {"no seed", {L"", L"", L""}, "0", L"1", {L"", L"", L""}, L"请填写第一个物流单号", false},
      {"increment 0", {L"AB0000999", L"", L""}, "0", L"0", {L"AB0000999", L"", L""}, L"请填写递增量", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    std::vector<int> ids;
    std::vector<std::pair<int, std::string>> served;
    for (std::size_t i = 0; i < c.before.size(); ++i) {
      // Ids run from 201 in row order, and the server returns each row with the number it has
      // before the press.
      ids.push_back(static_cast<int>(201 + i));
      served.emplace_back(static_cast<int>(201 + i), qv::WideToUtf8(c.before[i]));
    }
    ExpectLoad(Entries(served));
    // The setting is read once for a press, also in the cases that end in a message.
    script->Expect("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey", Value(c.emptyAllowed));
    WaybillNoEntryParams params = Params(ids);
    Run(params, [&](htmlayout::CCoolWindow* w) {
      in::SetEditValue(w->root().find_first(L"#edt_increment"), c.increment);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, L"#btn_generate");
      for (std::size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(Number(w, static_cast<int>(i)), c.after[i]) << i;
      // The changed mark on the table is set when numbers were filled in; a refused press leaves
      // it absent.
      EXPECT_EQ(w->root().find_first(L"#tradelist").get_attribute(L"changed", L""), c.changed ? L"true" : L"");
    });
    ExpectScriptDone();
  }
}

// A rule whose next number is no number stops at once: nothing is written and the
// table is not marked.
TEST_F(WritePostIdWindowTest, ANumberTheRuleCannotContinueStopsGenerating) {
  Start();
  // The seed is the 12-character number for which NextWaybillNumber gives an empty text under EMS.
  ExpectLoad(Entries({{301, "EA1234567890"}, {302, ""}}), "", "EMS");
  script->Expect("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey", Value("0"));
  WaybillNoEntryParams params = Params({301, 302});
  Run(params, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"物流单号不符合标准");
    Press(w, L"#btn_generate");
    EXPECT_EQ(Number(w, 1), L"");
    EXPECT_EQ(w->root().find_first(L"#tradelist").get_attribute(L"changed", L""), L"");
  });
  ExpectScriptDone();
}

TEST_F(WritePostIdWindowTest, GeneratingFromARowAndForTheSelection) {
  Start();
  // After loading, nothing more is scripted: unlike the generate button, the two menu commands
  // used here work without reading the setting.
  ExpectLoad(Entries({{401, ""}, {402, "AB0000100"}, {403, ""}, {404, ""}}));
  WaybillNoEntryParams params = Params({401, 402, 403, 404});
  Run(params, [&](htmlayout::CCoolWindow* w) {
    auto rows = RowsOf(w);
    // No row is chosen yet, so there is no place to start from.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择开始的行");
    Press(w, L"#mnu_gen_down_postid");
    // The checked state marks the chosen row; the start row supplies the seed and keeps its own
    // number.
    rows[1].set_state(htmlayout::STATE_CHECKED);
    Press(w, L"#mnu_gen_down_postid");
    // Rows above the start stay as they were, even when they are empty.
    EXPECT_EQ(Number(w, 0), L"");
    EXPECT_EQ(Number(w, 2), L"AB0000101");
    EXPECT_EQ(Number(w, 3), L"AB0000102");
    // the selection: 401 and 403 chosen, 401 empty
    for (auto& r : rows) r.set_state(0, htmlayout::STATE_CHECKED);
    rows[0].set_state(htmlayout::STATE_CHECKED);
    rows[2].set_state(htmlayout::STATE_CHECKED);
    // The first row of the selection has to supply the seed, and 401 is still empty. The number in
    // 402 does not help, because that row is not selected.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请填写第一个物流单号");
    Press(w, L"#mnu_gen_range_postid");
    in::SetEditValue(Edit(w, 0), L"ZZ0000001");
    Press(w, L"#mnu_gen_range_postid");
    // Counting goes from one selected row to the next: row 1 is passed over, and the AB0000101
    // that row 2 had before is replaced.
    EXPECT_EQ(Number(w, 2), L"ZZ0000002");
    EXPECT_EQ(Number(w, 3), L"AB0000102") << "rows outside the selection keep their numbers";
  });
  ExpectScriptDone();
}

// The save checks: each refusal stops before anything is written and rolls back the
// transaction the holder check ran in.
TEST_F(WritePostIdWindowTest, SaveChecksRefuseBeforeAnythingIsWritten) {
  // The holders are what the server reports as orders that already have one of the numbers, each
  // as id, status and number.
  struct Case {
    const char* name;
    std::vector<std::wstring> numbers;
    std::string pattern;
    int duplicatable, emptyAllowed;
    std::vector<std::tuple<int, int, std::string>> holders;
    const wchar_t* message;
    int selectedRow;  // -1: none
  } cases[] = {
      {"duplicate in the list", {L"SF0000001", L"SF0000001"}, "", 0, 0, {}, L"当前填写的物流单号里有重复单号！SF0000001", -1},
      {"empty", {L"SF0000001", L""}, "", 0, 0, {}, L"物流单号不完整！", -1},
      {"partial match", {L"SF0000001", L"SF0000002X"}, "SF[0-9]{7}", 0, 0, {}, L"物流单号格式不正确！", -1},
      // the holder is one of the window's own rows, but already shipped
      {"shipped holder", {L"SF0000001", L"SF0000002"}, "", 0, 0, {{501, 8, "SF0000002"}}, L"物流单号SF0000002重复！", 1},
      {"foreign holder", {L"SF0000001", L"SF0000002"}, "", 0, 0, {{999, 5, "SF0000001"}}, L"物流单号SF0000001重复！", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    ExpectLoad(Entries({{501, ""}, {502, ""}}));
    ExpectSaveSettings(c.pattern, c.duplicatable, c.emptyAllowed);
    // Every case has the same script, so the checks that need no server, such as a repeated or an
    // empty number, also come after the procedure call and end in a rollback.
    script->Expect("START TRANSACTION");
    script->Expect("CALL SP_EXAMINE_POSTID(:tradeids,:postids)", Holders(c.holders));
    script->Expect("ROLLBACK");
    WaybillNoEntryParams params = Params({501, 502});
    const int result = Run(params, [&](htmlayout::CCoolWindow* w) {
      for (std::size_t i = 0; i < c.numbers.size(); ++i) in::SetEditValue(Edit(w, static_cast<int>(i)), c.numbers[i]);
      // The message names the number at fault when one number is to blame; for an incomplete or
      // badly formed list it is general.
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, L"#btn_save");
      EXPECT_TRUE(win::IsWindow(w->hwnd())) << "a refused save keeps the window open";
      auto rows = RowsOf(w);
      // A taken number selects the row it was typed in, so the user can find it: SF0000002 stands
      // in row 1, SF0000001 in row 0. Refusals that concern the list as a whole select nothing.
      for (int i = 0; i < 2; ++i) EXPECT_EQ(rows[i].get_state(htmlayout::STATE_CHECKED), i == c.selectedRow) << i;
    });
    EXPECT_NE(result, 1);
    ExpectScriptDone();
    // Looks through everything sent, the loading statements included, for a write or a commit.
    for (const auto& r : script->Requests()) {
      EXPECT_EQ(r.sql.find("UPDATE"), std::string::npos) << r.sql;
      EXPECT_NE(r.sql, "COMMIT");
    }
  }
}

// What passes: an own row of status 5, anything with duplicates allowed; the writes
// are bound per order with one log line each and the opener's rows change after the
// commit only.
TEST_F(WritePostIdWindowTest, SaveWritesChangedNumbersBoundInOneTransaction) {
  struct Case {
    const char* name;
    int duplicatable;
    std::vector<std::tuple<int, int, std::string>> holders;
  } cases[] = {
      {"own row of status 5", 0, {{602, 5, "SF0000001"}}},
      {"duplicates allowed", 1, {{999, 8, "SF0000001"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A page without a window plays the opener: its table has the rows that the save is to update
    // afterwards.
    htmlayout::CCoolPrint opener;
    ASSERT_TRUE(opener.LoadHtml(L"app:/print/list.html",
                                "<html><body><table id=\"list\"><tr rec_id=\"601\"><td field=\"PostID\"></td></tr>"
                                "<tr rec_id=\"602\"><td field=\"PostID\">OLD</td></tr></table></body></html>"));
    Start();
    ExpectLoad(Entries({{601, ""}, {602, "OLD"}}));
    ExpectSaveSettings("", c.duplicatable, 0);
    script->Expect("START TRANSACTION");
    script->Expect("CALL SP_EXAMINE_POSTID(:tradeids,:postids)", Holders(c.holders));
    // Both numbers are written before the first log line, and everything lies between START
    // TRANSACTION and COMMIT, so a failure at either stage can undo the whole save.
    script->Expect("UPDATE g_trade_tradelist SET PostID=? WHERE TradeID=?", DtiResultSet::Affected(1));
    script->Expect("UPDATE g_trade_tradelist SET PostID=? WHERE TradeID=?", DtiResultSet::Affected(1));
    script->Expect("INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) VALUES (?, ?, ?)");
    script->Expect("INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) VALUES (?, ?, ?)");
    script->Expect("COMMIT");
    WaybillNoEntryParams params = Params({601, 602});
    // The window is given an element inside the opener's page; the page is declared before the
    // call and outlives it.
    params.ListElement = opener.root().find_first(L"#list");
    std::size_t loaded = 0;
    const int result = Run(params, [&](htmlayout::CCoolWindow* w) {
      // Taken inside the step, when loading is over, so the indexes below count the statements of
      // the save alone.
      loaded = script->Requests().size();
      // The quote and the backslash would break or change a statement put together as text. They
      // have to arrive unchanged as bound values.
      in::SetEditValue(Edit(w, 0), L"O'1\\");
      in::SetEditValue(Edit(w, 1), L"SF0000001");
      Press(w, L"#btn_save");
    });
    EXPECT_EQ(result, 1);
    ExpectScriptDone();
    auto ex = Since(loaded);
    // Three settings, the start, the holder check, two updates, two log lines and the commit make
    // ten. Index 4 is therefore the holder check, 5 and 6 are the updates and 7 and 8 the log
    // lines.
    ASSERT_EQ(ex.size(), 10u);
    // Ids and numbers travel as two comma-joined lists in row order, the nth number belonging to
    // the nth id.
    EXPECT_EQ(Uses(ex[4]), "601,602 O'1\\,SF0000001");
    EXPECT_EQ(Uses(ex[5]), "O'1\\ 601") << "stored as typed, as a value";
    EXPECT_EQ(Uses(ex[6]), "SF0000001 602");
    // The bound values are the order, the operator 7 and the text. The order had no number before,
    // so nothing stands between the words for from and to.
    EXPECT_EQ(Uses(ex[7]), "601 7 物流单号从：改为：O'1\\");
    EXPECT_EQ(Uses(ex[8]), "602 7 物流单号从：OLD改为：SF0000001");
    element row = opener.root().find_first(L"tr[rec_id=\"602\"]");
    EXPECT_EQ(GetElemText(row, L"td[field=PostID]"), L"SF0000001");
    // After the commit the opener's row shows the new number and is hidden from the list.
    EXPECT_TRUE(row.has_attribute(L"hidden"));
  }
}

// Purchase returns: every row's number is written through the catalog statement,
// changed or not, and no order log line is written.
TEST_F(WritePostIdWindowTest, PurchaseReturnsWriteEveryRowWithoutLogLines) {
  Start();
  // The columns stand in a different order here than in Entries, with SNDTO last, so the cells
  // follow this list.
  auto rows = Rows({{"TRADEID", 6}, {"LOGISTICNAME", 0}, {"TRADENO", 0}, {"NICKNAME", 0}, {"SHOPNAME", 0},
                    {"POSTID", 0}, {"TOPLOGISTICID", 0}, {"TOPLOGISTICMSG", 0}, {"SNDTO", 0}},
                   {{DtiValue::Int(751, 6), DtiValue::Str("顺丰"), DtiValue::Str("CT751"), DtiValue::Str("供货商甲"),
                     DtiValue::Str(""), DtiValue::Str("KEEP1"), DtiValue::Str(""), DtiValue::Str(""),
                     DtiValue::Str("供货商甲")},
                    {DtiValue::Int(752, 6), DtiValue::Str("顺丰"), DtiValue::Str("CT752"), DtiValue::Str("供货商乙"),
                     DtiValue::Str(""), DtiValue::Str(""), DtiValue::Str(""), DtiValue::Str(""),
                     DtiValue::Str("供货商乙")}});
  ExpectLoad(std::move(rows));
  ExpectSaveSettings("", 0, 0);
  script->Expect("START TRANSACTION");
  // The holder check for purchase returns is one query per number, not the procedure used for
  // orders. KEEP1 is found on 751, the very row that has it, and so does not count as a duplicate.
  script->Expect("SELECT OrderID FROM g_purchase_return WHERE PostID=:PostID LIMIT 1",
                 Rows({{"ORDERID", 6}}, {{DtiValue::Int(751, 6)}}));
  script->Expect("SELECT OrderID FROM g_purchase_return WHERE PostID=:PostID LIMIT 1", Rows({{"ORDERID", 6}}, {}));
  script->Expect("UPDATE g_purchase_return SET PostID=:PostID WHERE OrderID=:OrderID");
  script->Expect("UPDATE g_purchase_return SET PostID=:PostID WHERE OrderID=:OrderID");
  script->Expect("COMMIT");
  WaybillNoEntryParams params = Params({751, 752});
  // This flag moves loading, holder check and update to the purchase return table.
  params.bPurchaseReturn = true;
  std::size_t loaded = 0;
  const int result = Run(params, [&](htmlayout::CCoolWindow* w) {
    loaded = script->Requests().size();
    EXPECT_EQ(GetElemText(RowsOf(w)[0], L"[field='NickName']"), L"供货商甲");
    in::SetEditValue(Edit(w, 1), L"NEW2");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  ExpectScriptDone();
  auto ex = Since(loaded);
  // Three settings, the start, two holder queries, two updates and the commit make nine, so the
  // updates are at 6 and 7.
  ASSERT_EQ(ex.size(), 9u);
  // Row 751 was not touched in the window, and its number is written all the same.
  EXPECT_EQ(Uses(ex[6]), "KEEP1 751");
  EXPECT_EQ(Uses(ex[7]), "NEW2 752");
  // The first request is the loading query, which already reads the purchase return table.
  EXPECT_NE(script->Requests().front().sql.find("FROM g_purchase_return pr"), std::string::npos);
}

// A failing log line undoes the numbers already written: nothing of the save stays
// and the opener's list is untouched.
TEST_F(WritePostIdWindowTest, AFailingLogLineRollsBackTheNumbers) {
  htmlayout::CCoolPrint opener;
  ASSERT_TRUE(opener.LoadHtml(L"app:/print/list.html",
                              "<html><body><table id=\"list\"><tr rec_id=\"701\"><td field=\"PostID\"></td></tr>"
                              "</table></body></html>"));
  Start();
  ExpectLoad(Entries({{701, ""}}));
  ExpectSaveSettings("", 0, 0);
  script->Expect("START TRANSACTION");
  script->Expect("CALL SP_EXAMINE_POSTID(:tradeids,:postids)", Holders({}));
  // The number itself is written successfully; the error comes one statement later, so there is
  // something to undo.
  script->Expect("UPDATE g_trade_tradelist SET PostID=? WHERE TradeID=?", DtiResultSet::Affected(1));
  script->Expect("INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) VALUES (?, ?, ?)",
                 DtiResultSet::Error(1146, "Table 'g_trade_log' doesn't exist"));
  script->Expect("ROLLBACK");
  WaybillNoEntryParams params = Params({701});
  params.ListElement = opener.root().find_first(L"#list");
  const int result = Run(params, [&](htmlayout::CCoolWindow* w) {
    in::SetEditValue(Edit(w, 0), L"SF0000009");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存物流单号失败!");
    Press(w, L"#btn_save");
    // The window stays open after the failure, with the typed number still there for another try.
    EXPECT_TRUE(win::IsWindow(w->hwnd()));
  });
  EXPECT_NE(result, 1);
  ExpectScriptDone();
  for (const auto& r : script->Requests()) EXPECT_NE(r.sql, "COMMIT");
  element row = opener.root().find_first(L"tr[rec_id=\"701\"]");
  // The opener is updated after a successful commit, so a rollback has to leave its row without
  // the number and still visible.
  EXPECT_EQ(GetElemText(row, L"td[field=PostID]"), L"");
  EXPECT_FALSE(row.has_attribute(L"hidden"));
}

// Pool allocation of the pooled company 5 ("STO-RM"): the answers of SP_CREATE_POSTID.
class PoolAllocationTest : public WritePostIdWindowTest {
 protected:
  // The two lists are comma-joined and pair by position; code 0 is success. Giving lists of
  // different length or another code is how the error cases are made.
  static DtiResultSet Answer(const std::string& ids, const std::string& numbers, int code = 0) {
    return Rows({{"@P_TRADEIDS", 0}, {"@P_POSTIDS", 0}, {"@P_ERRORCODE", 6}},
                {{DtiValue::Str(ids), DtiValue::Str(numbers), DtiValue::Int(code, 6)}});
  }
  // The procedure returns its results in session variables, so each round consists of the call and
  // a select that reads them.
  void ExpectAllocation(DtiResultSet answer) {
    script->Expect("CALL SP_CREATE_POSTID(@P_TradeIDS,@P_PostIDs,@P_ErrorCode,:LogisticID,:TradeIDs,:Operatorid)");
    script->Expect("SELECT @P_TradeIDS,@P_PostIDs,@P_ErrorCode", std::move(answer));
  }
  // A pool fetch that succeeds: the company's range counted on from its newest number.
  void ExpectFetch() {
    // The range is answered in CUSTOMERID and CUSTOMERPWD, from 268000000100 to 268000000999.
    script->Expect("select ErpLogisticCode from g_cfg_logisticlist where LogisticID=:LogisticID", Value("STO-RM"));
    script->Expect("", Rows({{"CUSTOMERID", 0}, {"CUSTOMERPWD", 0}, {"REGMAILNO", 0}, {"BUNCHKREGEXP", 6}},
                            {{DtiValue::Str("268000000100"), DtiValue::Str("268000000999"), DtiValue::Str(""),
                              DtiValue::Int(0, 6)}}));
    // With 268000000105 as the newest number, 894 are left before the end of the range, enough for
    // the 100 that the next answer reports as stored.
    script->Expect("", Value("268000000105"));
    script->Expect("", DtiResultSet::Affected(100));
  }
  // Collects the bound values of each allocation call, so that a test can see which orders a later
  // round asked for. The comparison with position 0 makes this a test of how the statement begins.
  std::vector<std::string> AllocationIds() const {
    std::vector<std::string> out;
    for (const auto& r : script->Requests())
      if (r.sql.rfind("CALL SP_CREATE_POSTID", 0) == 0) out.push_back(Uses(r));
    return out;
  }
};

TEST_F(PoolAllocationTest, AShortAnswerFetchesIntoThePoolAndAsksForTheRowsLeft) {
  Start();
  ExpectLoad(Entries({{801, ""}, {802, ""}, {803, ""}, {804, ""}, {805, ""}}), "STO-RM");
  // answered in the server's order: each number goes to its own id
  ExpectAllocation(Answer("803,801,805", "P3,P1,P5"));
  // The first answer leaves 802 and 804 without a number, which is what sets off the fetch and the
  // second call.
  ExpectFetch();
  ExpectAllocation(Answer("802,804", "P2,P4"));
  WaybillNoEntryParams params = Params({801, 802, 803, 804, 805});
  Run(params, [&](htmlayout::CCoolWindow* w) {
    // Numbers of a pooled company come from the pool, so the fields cannot be typed in.
    EXPECT_TRUE(Edit(w, 0).get_state(htmlayout::STATE_READONLY));
    Press(w, L"#btn_generate");
    // Row n has to show Pn. The answer names 803 first with P3, so filling the rows in the order
    // of the answer would put P3 into the first row.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Number(w, i), L"P" + std::to_wstring(i + 1)) << i;
    EXPECT_EQ(w->root().find_first(L"#tradelist").get_attribute(L"changed", L""), L"true");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该物流不允许清空");
    // Clearing is refused for a pooled company, and the numbers stay.
    Press(w, L"#btn_clear");
    EXPECT_EQ(Number(w, 0), L"P1");
  });
  ExpectScriptDone();
  // The second call asks for the two open rows and not for the whole list; asking for all five
  // again would allocate numbers to orders that already have one. The 5 is the company and the 7
  // the operator.
  EXPECT_EQ(AllocationIds(), (std::vector<std::string>{"5 801,802,803,804,805 7", "5 802,804 7"}));
}

// An answer naming an order outside the list: the list's own rows get their numbers,
// nothing shifts, and the press stops with the report.
// The row menu's generating items are hidden for a pooled company.
TEST_F(PoolAllocationTest, TheRowMenuHidesGeneratingForAPooledCompany) {
  Start();
  ExpectLoad(Entries({{841, ""}}), "STO-RM");
  WaybillNoEntryParams params = Params({841});
  Run(params, [&](htmlayout::CCoolWindow* w) {
    // The items are checked after the menu has been opened by a right click on a cell, the way a
    // user reaches it.
    in::RightClick(RowsOf(w)[0].find_first(L"td"));
    qvview::Pump();
    EXPECT_EQ(w->root().find_first(L"#mnu_gen_down_postid").get_style_attribute(L"display"), L"none");
    EXPECT_EQ(w->root().find_first(L"#mnu_gen_range_postid").get_style_attribute(L"display"), L"none");
  });
  ExpectScriptDone();
}

TEST_F(PoolAllocationTest, AnAnswerForAnUnknownOrderWritesOnlyTheListsRows) {
  Start();
  ExpectLoad(Entries({{811, ""}, {812, ""}}), "STO-RM");
  // Order 999 is not in the list, so Q9 has no row to go to. No fetch is scripted: the press ends
  // with the report and does not start another round.
  ExpectAllocation(Answer("811,999,812", "Q1,Q9,Q2"));
  WaybillNoEntryParams params = Params({811, 812});
  Run(params, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"分配结果含有不在列表中的订单");
    Press(w, L"#btn_generate");
    EXPECT_EQ(Number(w, 0), L"Q1");
    // Filling by position would have put Q9 here; pairing by id gives 812 its own number.
    EXPECT_EQ(Number(w, 1), L"Q2");
  });
  ExpectScriptDone();
}

// Empty answers: one press makes at most five rounds whatever the server says; once
// five fetches went unanswered the next press stops before fetching again.
TEST_F(PoolAllocationTest, EmptyAnswersAreBounded) {
  Start();
  ExpectLoad(Entries({{821, ""}}), "STO-RM");
  // Each round is an allocation that brings nothing followed by a fetch, up to
  // kMaxAllocationRounds in the first press.
  for (int i = 0; i < kMaxAllocationRounds; ++i) {
    ExpectAllocation(Answer("", ""));
    ExpectFetch();
  }
  // The second press still asks once, since the pool may have been filled in the meantime. No
  // fetch follows, because the retry count is used up.
  ExpectAllocation(Answer("", ""));
  WaybillNoEntryParams params = Params({821});
  Run(params, [&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_generate");
    auto* win = dynamic_cast<CWritePostIDWindow*>(w);
    ASSERT_NE(win, nullptr);
    // The count belongs to the window and is kept from one press to the next; resetting it on each
    // press would allow endless fetching.
    EXPECT_EQ(win->FetchRetryCount(), 5);
    // Five fetches of 100 numbers, the amount ExpectFetch reports as stored, make the 500 of the
    // message.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"每次最多获取500个单号");
    Press(w, L"#btn_generate");
  });
  ExpectScriptDone();
}

TEST_F(PoolAllocationTest, ErrorsOfTheAllocation) {
  struct Case {
    const char* name;
    DtiResultSet answer;
    const wchar_t* message;
  } cases[] = {
      {"lists of different length", Answer("831", "A1,A2"), L"生成物流单号出现未知错误，请关闭界面重新选择打印订单"},
      {"unknown company", Answer("", "", 1), L"生成物流单号出现未知错误，请关闭界面重新选择打印订单"},
      {"server failure", DtiResultSet::Error(1305, "PROCEDURE failed"), L"分配物流单号错误"},
  };
  // The loop takes the cases by plain reference because each answer is moved into the script,
  // which a const row would not allow.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    ExpectLoad(Entries({{831, ""}}), "STO-RM");
    ExpectAllocation(std::move(c.answer));
    WaybillNoEntryParams params = Params({831});
    Run(params, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, L"#btn_generate");
      // No number may be written in any of these cases, not even the A1 that would have matched
      // the single order.
      EXPECT_EQ(Number(w, 0), L"");
    });
  }
  // more than 4000 characters of ids: nothing is asked
  Start();
  // Six hundred ids of six digits with 599 commas make 4199 characters, just beyond the limit.
  std::vector<int> ids;
  for (int i = 0; i < 600; ++i) ids.push_back(100000 + i);
  // The server returns no orders, yet the list still has 600 rows, as they come from the opener's
  // ids. No allocation is scripted, so the check has to come before the call.
  ExpectLoad(Entries({}), "STO-RM");
  WaybillNoEntryParams params = Params(ids);
  Run(params, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单数量过多，请从新选择");
    Press(w, L"#btn_generate");
  });
  ExpectScriptDone();
}

// Print mode with two copies and nothing changed: the print window gets a, a, b, b,
// the copies are traced, the entry window waits in the saving mode, and a print
// window that did not print ends it with 2 (never 1, which reads as printed).
TEST_F(WritePostIdWindowTest, PrintHandsTheCopiesOverAndANonPrintEndsWithTwo) {
  std::vector<WaybillPrintParams> prints;
  standIns_.Register("TradeExpressWindow", 2,
                     [&](const qvtest::StandInRun&, void* p) { prints.push_back(*static_cast<WaybillPrintParams*>(p)); });
  Start();
  // In print mode the template list is read ahead of the loading steps.
  script->Expect("", Rows({{"TEMPLATEID", 6}, {"TEMPLATENAME", 0}}, {{DtiValue::Int(3, 6), DtiValue::Str("顺丰模板")}}));
  ExpectLoad(Entries({{901, "SF1"}, {902, "SF2"}}));
  // The number of copies is traced when the orders are handed over, ahead of the print window.
  script->Expect("SET @global_debug_db_trace=:str");
  WaybillNoEntryParams params = Params({901, 902}, true);
  const int result = Run(params, [&](htmlayout::CCoolWindow* w) {
    element body = w->root().find_first(L"body");
    EXPECT_EQ(w->root().find_first(L"#btn_save").text(), L"打印");
    EXPECT_EQ(body.get_attribute(L"log_mode", L""), L"multi");
    in::ChooseOption(w->root().find_first(L"#sel_template"), json::value(3));
    in::SetEditValue(w->root().find_first(L"#edt_print_times"), L"2");
    Press(w, L"#btn_save");
    auto* win = dynamic_cast<CWritePostIDWindow*>(w);
    ASSERT_NE(win, nullptr);
    // Once handed over, the print is no longer pending, and the same button now saves numbers.
    // That is why its caption and both body attributes change with it.
    EXPECT_FALSE(win->PrintPending());
    EXPECT_EQ(w->root().find_first(L"#btn_save").text(), L"保存");
    EXPECT_EQ(body.get_attribute(L"show_mode", L""), L"write");
    EXPECT_EQ(body.get_attribute(L"log_mode", L""), L"nolog");
    EXPECT_TRUE(prints.empty()) << "the print window opens after the entry window's own press";
    // The print window opens after a delay on the test's clock, so time has to be moved on and the
    // messages pumped before it runs and its result comes back.
    clock.Advance(20);
    win::PumpUntilIdle();
    qvview::Pump();
    // read here: the step's own close afterwards would stand for a cancel
    EXPECT_EQ(w->ModalResult, 2);
  });
  EXPECT_NE(result, 1);
  ExpectScriptDone();
  ASSERT_EQ(prints.size(), 1u);
  // The copies of one order lie next to each other, so sorting the printed sheets is not needed.
  EXPECT_EQ(prints[0].TradeIDs, (std::vector<int>{901, 901, 902, 902}));
  EXPECT_EQ(prints[0].source, WaybillPrintSource::Orders);
  EXPECT_EQ(prints[0].LogisticID, 5);
  EXPECT_EQ(prints[0].TemplateID, 3);
  bool traced = false;
  for (const auto& r : script->Requests())
    if (r.sql == "SET @global_debug_db_trace=:str") traced = Uses(r) == "物流单打印次数：2";
  EXPECT_TRUE(traced);
}

// The buyer's window asked again (物流单套打 while it waits in the saving mode after a
// print): it lists the orders asked for now in print mode, its printer list holds each
// printer once, and the earlier hand-over coming back unprinted leaves it open.
TEST_F(WritePostIdWindowTest, ANewRequestReplacesTheOrdersAndOutlivesTheEarlierHandOver) {
  // One fake printer makes the length of the printer list predictable; the service that was active
  // before is put back after the run, while the fake one still exists.
  win::FakePrinterService printers;
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  printers.AddPrinter(pdf);
  win::PrinterService* previous = win::SetPrinterService(&printers);
  standIns_.Register("TradeExpressWindow", 2);
  Start();
  // Each answer is given away to the script, so the lambda builds a new one for each of the two
  // loads.
  const auto templates = [] {
    return Rows({{"TEMPLATEID", 6}, {"TEMPLATENAME", 0}}, {{DtiValue::Int(3, 6), DtiValue::Str("顺丰模板")}});
  };
  script->Expect("", templates());
  ExpectLoad(Entries({{901, "SF1"}}));
  // A new request repeats the whole loading sequence in the same window, the template list
  // included.
  script->Expect("", templates());
  ExpectLoad(Entries({{903, "SF3"}, {904, ""}}));
  WaybillNoEntryParams params = Params({901}, true);
  Run(params, [&](htmlayout::CCoolWindow* w) {
    auto* win = dynamic_cast<CWritePostIDWindow*>(w);
    ASSERT_NE(win, nullptr);
    // The title and the printer count are noted before the second load. Loading that added to them
    // instead of replacing them would show as a difference afterwards.
    const std::wstring title = win::GetWindowTextW(w->hwnd());
    const std::size_t printerCount = w->root().select_all(L"#sendbill_printer option").size();
    Press(w, L"#btn_save");
    // The first request has to be handed over at this point, with its print window not open yet;
    // otherwise the test would not reach the overlap it is about.
    ASSERT_FALSE(win->PrintPending());
    ASSERT_EQ(w->root().find_first(L"#btn_save").text(), L"保存");
    WaybillNoEntryParams again = Params({903, 904}, true);
    // The second request arrives while the first print window is still waiting to open.
    win->TakeRequest(again);
    // the first hand-over's print window opens now and does not print
    clock.Advance(20);
    win::PumpUntilIdle();
    qvview::Pump();
    // The value -1 means that the window has not been ended. The earlier print window comes back
    // with 2, which without a new request would end this one.
    EXPECT_EQ(w->ModalResult, -1) << "the earlier hand-over closed the window of the new request";
    ASSERT_EQ(RowsOf(w).size(), 2u);
    EXPECT_EQ(RowsOf(w)[0].get_attribute(L"rec_id", L""), L"903");
    EXPECT_EQ(Number(w, 0), L"SF3");
    EXPECT_EQ(RowsOf(w)[1].get_attribute(L"rec_id", L""), L"904");
    EXPECT_EQ(GetCtrlText(w, L"#total_count"), L"2");
    // The window is back in print mode for the new orders: pending again, with the print caption,
    // and with an empty show_mode instead of write.
    EXPECT_TRUE(win->PrintPending());
    EXPECT_EQ(w->root().find_first(L"#btn_save").text(), L"打印");
    EXPECT_EQ(win::GetWindowTextW(w->hwnd()), title);
    const element body = w->root().find_first(L"body");
    EXPECT_EQ(body.get_attribute(L"show_mode", L""), L"");
    EXPECT_EQ(body.get_attribute(L"log_mode", L""), L"multi");
    // A mark left from the earlier orders would make the new list count as edited.
    EXPECT_FALSE(w->root().find_first(L"#tradelist").has_attribute(L"changed"));
    EXPECT_EQ(w->root().select_all(L"#sendbill_printer option").size(), printerCount);
    EXPECT_EQ(w->root().document()->focus(), Edit(w, 0)) << "the first number waits for the scan";
    // The message is posted, not sent, so the window closes after this step has returned and not
    // in the middle of it.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  // Puts the former service back before the fake one goes out of scope.
  win::SetPrinterService(previous);
  ExpectScriptDone();
}

// The online-delivery legend in print mode: rows checked for another company read
// "待确认" in blue, refused addresses carry their refusal in red. A pooled company asks
// before printing rows without numbers; No stops.
TEST_F(WritePostIdWindowTest, OnlineDeliveryLegendAndTheEmptyNumberQuestion) {
  standIns_.Register("TradeExpressWindow", 1);
  Start();
  // There are no templates for this company, which the log_mode check below depends on.
  script->Expect("", Rows({{"TEMPLATEID", 6}, {"TEMPLATENAME", 0}}, {}));
  // The cells follow the column list below. The last two arguments are the company the address was
  // checked for and the refusal text, the only things in which the rows differ apart from the id.
  auto row = [](int id, const char* top, const char* msg) {
    return std::vector<DtiValue>{DtiValue::Int(id, 6), DtiValue::Str("顺丰"), DtiValue::Str("T"),
                                 DtiValue::Str("客户"), DtiValue::Str("收件人"), DtiValue::Str("店铺"),
                                 DtiValue::Str(""), DtiValue::Str(top), DtiValue::Str(msg)};
  };
  script->Expect("", Rows({{"TRADEID", 6}, {"LOGISTICNAME", 0}, {"TRADENO", 0}, {"NICKNAME", 0}, {"SNDTO", 0},
                           {"SHOPNAME", 0}, {"POSTID", 0}, {"TOPLOGISTICID", 0}, {"TOPLOGISTICMSG", 0}},
                          {row(921, "9", ""), row(922, "5", "超区"), row(923, "5", "")}));
  // Written out instead of using ExpectLoad, because that helper answers the area check with no
  // row, and the legend needs the setting to be on. The order is the same: service code, area
  // check, rule.
  script->Expect("", Value("STO-RM"));
  script->Expect("", Value("1"));
  script->Expect("", NoRow());
  WaybillNoEntryParams params = Params({921, 922, 923}, true);
  Run(params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(w->root().find_first(L"#checklogistic").is_visible());
    EXPECT_EQ(w->root().find_first(L"body").get_attribute(L"log_mode", L""), L"") << "no template but 无";
    // The window is opened for company 5. Row 921 was checked for 9 and is to be confirmed, 922
    // has the right company but a refusal, and 923 has neither and stays unmarked.
    auto rows = RowsOf(w);
    EXPECT_EQ(rows[0].get_attribute(L"title", L""), L"待确认");
    EXPECT_EQ(rows[0].get_style_attribute(L"color"), L"blue");
    EXPECT_EQ(rows[1].get_attribute(L"title", L""), L"超区");
    EXPECT_EQ(rows[1].get_style_attribute(L"color"), L"red");
    EXPECT_EQ(rows[2].get_attribute(L"title", L""), L"");
    // The question is asked because the company is pooled and the rows have no number. It has to
    // be scripted before the press, with No as the answer.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"热敏打印，物流单号为空，是否继续?\n(本次打印后续订单为空将不再提示)");
    Press(w, L"#btn_save");
    auto* win = dynamic_cast<CWritePostIDWindow*>(w);
    ASSERT_NE(win, nullptr);
    // After No the print is still pending and nothing was handed over, so the user can allocate
    // numbers and press again.
    EXPECT_TRUE(win->PrintPending());
  });
  ExpectScriptDone();
}

// Number-editing mode without changes closes at once with 1; copies below one stop.
TEST_F(WritePostIdWindowTest, NothingChangedClosesWithOneAndNoCopiesStops) {
  Start();
  // Only the loading is scripted, so closing without changes must not read settings or open a
  // transaction.
  ExpectLoad(Entries({{911, "SF1"}}));
  WaybillNoEntryParams params = Params({911});
  const int result = Run(params, [&](htmlayout::CCoolWindow* w) {
    // The number of copies is checked on each press, also in number-editing mode, where nothing is
    // printed. The window stays open, so the second press with 1 can go through.
    in::SetEditValue(w->root().find_first(L"#edt_print_times"), L"0");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"物流单打印次数不能小于1");
    Press(w, L"#btn_save");
    in::SetEditValue(w->root().find_first(L"#edt_print_times"), L"1");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  ExpectScriptDone();
}

}  // namespace write_postid_window_test
