// The service-case lists (事务处理, 事务关闭, 事务查询): searches and the filter as bound
// statements, and the status changes, handling entries, detail panel, contacts and
// exports on the private MariaDB with the demo cases 29700-29759.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "aftersales/case_lists_fixture.h"
#include "aftersales/common/case_list_frame.h"
#include "aftersales/servicecase_search/servicecase_search_window.h"
#include "platform/win/shell.h"
#include "server/lost_commit_session.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/send_params.h"
#include "db/sql/list_sql.h"
#include "support/test_paths.h"
#include "widgets/checklists/check_lists.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Tests the case lists at two levels. The plain tests call the search and filter builders and the
// text helpers without a window, and compare statement keys, conditions and bound values. The
// CaseLists tests open the handling, closing and search windows on the demo cases, with message
// boxes, prompts and notes queued for the steps that need them, and then compare the list with the
// case rows and their log. SetStatus writes past the window to play another user. Case numbers can
// be fixed because the fixture restores the demo cases after each test.
std::string Bound(const db::SqlFilter& f, const std::string& name) {
  for (const auto& [k, v] : f.values())
    if (k == name) return v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt64());
  // A marker instead of an empty string, so that a value bound as empty text is not mistaken for
  // one that was never bound.
  return "<none>";
}

// Keeps the order of binding, and a value used for two columns appears twice, as in the customer
// search.
std::vector<std::string> Texts(const db::SqlValues& values) {
  std::vector<std::string> out;
  for (const auto& v : values) out.push_back(v.AsText());
  return out;
}

TEST(CaseListSearch, EachKindBindsItsValuesAndRefusesEmptyInput) {
  struct Case {
    int kind;
    std::wstring text;
    const char* key;  // of the search window
    std::vector<std::string> values;
    const wchar_t* refusal;
  };
  // Outer blanks are trimmed and inner ones become %, including the wide space U+3000. A quote
  // stays as typed because the text is bound; a backslash is doubled, so b\c is bound as b\\c. A
  // typed % is kept, so 50% gives %50%%. Kind 0 is refused, while kind 8 returns neither a refusal
  // nor a key.
  const Case cases[] = {
      {0, L"SW1", nullptr, {}, L"无效的搜索选项!"},
      {2, L" \t\r\n", nullptr, {}, L"搜索内容为空!"},
      {1, L" SW'1 ", "servicescase_search_search_caseno", {"SW'1"}, nullptr},
      {2, L"o'neil", "servicescase_search_search_customer", {"o'neil%", "o'neil%"}, nullptr},
      {3, L"尽快 处理", "servicescase_search_search_caseinfo", {"%尽快%处理%", "%尽快%处理%"}, nullptr},
      {3, L"50%", "servicescase_search_search_caseinfo", {"%50%%", "%50%%"}, nullptr},
      {4, L"a\x3000" L"b\\c", "servicescase_search_search_handleinfo", {"%a%b\\\\c%"}, nullptr},
      {5, L"DD1", "servicescase_search_search_tradeno", {"DD1"}, nullptr},
      {6, L"YT1", "servicescase_search_search_postid", {"YT1"}, nullptr},
      {7, L"139", "servicescase_search_search_tel", {"139%"}, nullptr},
      {8, L"x", nullptr, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const case_list::CaseSearch s = case_list::BuildCaseSearch(case_list::SearchKind(), c.kind, c.text);
    EXPECT_EQ(s.refusal, c.refusal ? c.refusal : L"");
    // A null key is compared as empty text, so the rows without a statement need no separate
    // branch.
    EXPECT_STREQ(s.key ? s.key : "", c.key ? c.key : "");
    EXPECT_EQ(Texts(s.values), c.values);
  }
  // The closing window's number search carries its own key.
  EXPECT_STREQ(case_list::BuildCaseSearch(case_list::ClosingKind(), 1, L"SW1").key,
               "servicescase_closing_search_caseid");
}

TEST(CaseListFilter, DatesTypesAndUsersAreBoundAndTheEndDayCountsWhole) {
  using case_list::CaseFilterInput;
  CaseFilterInput in;
  in.regBegin = L"2026-12-01";
  in.regEnd = L"2026-12-20 08:15:00";  // the reset writes a time; the day is meant
  in.caseType = 29700;
  // A top type is matched from the start of the tree path, "29700>%". The sub-type below is
  // matched inside the path, "%>29701>%", because its parent's number stands in front of it.
  in.caseTypeIsTop = true;
  // Two users are written as a list of integers in the condition, while a single user is bound as
  // :assigned, as the next block shows.
  in.assigned = {2, 3};
  in.status = 3;
  in.logistic = 1;
  auto r = case_list::BuildCaseFilter(case_list::SearchKind(), in);
  // Stops here when the filter was refused, because the lines below dereference it.
  ASSERT_TRUE(r.filter);
  EXPECT_EQ(r.filter->text(),
            " AND sc.RegTime>=:reg_b AND sc.RegTime<=:reg_e and sc.AssignedStaff in (2,3)"
            " AND ct.TreeIndex LIKE :case_type and sc.CurStatus = :status and tt.LogisticID = :logistic");
  EXPECT_EQ(Bound(*r.filter, "reg_b"), "2026-12-01 00:00:00");
  // The 08:15:00 typed with the end day is dropped and the day's last second is bound, so cases
  // registered later that day are still found.
  EXPECT_EQ(Bound(*r.filter, "reg_e"), "2026-12-20 23:59:59");
  EXPECT_EQ(Bound(*r.filter, "case_type"), "29700>%");
  // The count of the pager gets the same conditions and joins what they name.
  const db::ListStatement ls = db::BuildStatementText("servicescase_search_search_filter", {r.filter->ToValue()});
  ASSERT_TRUE(ls.error.empty()) << ls.error;
  EXPECT_NE(ls.count_sql.find("LEFT JOIN g_cfg_treelist ct"), std::string::npos);
  // The filter text starts with its own AND, which is why it can follow WHERE TRUE directly.
  EXPECT_NE(ls.count_sql.find("WHERE TRUE " + r.filter->text()), std::string::npos) << ls.count_sql;
  EXPECT_EQ(ls.count_sql.find("SP_EXEC"), std::string::npos);

  // A sub-type takes its own subtree, not its parent; one user alone is one value.
  in = CaseFilterInput{};
  in.caseType = 29701;
  in.assigned = {3};
  r = case_list::BuildCaseFilter(case_list::HandlingKind(), in);
  ASSERT_TRUE(r.filter);
  EXPECT_EQ(r.filter->text(), " and sc.AssignedStaff = :assigned AND ct.TreeIndex LIKE :case_type");
  EXPECT_EQ(Bound(*r.filter, "case_type"), "%>29701>%");
  // Handling has no status or 转审时间 panel: they add nothing there.
  in = CaseFilterInput{};
  // A start without an end is refused as incomplete for the closing window further down. Here it
  // is ignored, together with the status and the user -1.
  in.chkBegin = L"2026-12-01";
  in.status = 1;
  in.assigned = {-1};
  r = case_list::BuildCaseFilter(case_list::HandlingKind(), in);
  ASSERT_TRUE(r.filter);
  // The filter is present but has no conditions. A refused input is different: it gives no filter
  // at all, plus a message.
  EXPECT_TRUE(r.filter->empty());

  struct Refused {
    std::wstring regBegin, regEnd, chkBegin, chkEnd;
    const wchar_t* message;
  };
  // The first three rows give one end of a range. The last one gives both, so it gets past that
  // check and is refused for its format.
  const Refused refused[] = {
      {L"2026-12-01", L"", L"", L"", L"登记时间不完整!"},
      {L"", L"2026-12-01", L"", L"", L"登记时间不完整!"},
      {L"", L"", L"2026-12-01", L"", L"转审时间不完整!"},
      {L"2026-12-01", L"x' OR '1'='1", L"", L"", L"时间格式不正确!"},
  };
  for (const Refused& c : refused) {
    CaseFilterInput bad;
    bad.regBegin = c.regBegin;
    bad.regEnd = c.regEnd;
    bad.chkBegin = c.chkBegin;
    bad.chkEnd = c.chkEnd;
    // The closing kind is used because it reads the 转审 dates as well; the handling kind would
    // ignore the third row.
    const auto out = case_list::BuildCaseFilter(case_list::ClosingKind(), bad);
    EXPECT_FALSE(out.filter);
    EXPECT_EQ(out.message, c.message);
  }
}

TEST(CaseListEntries, AnEntryIsTextUserAndTimeClosedByACarriageReturn) {
  EXPECT_EQ(case_list::HandlingEntry(L"事务关闭", L"admin", L"2026-12-20 09:05:01"),
            L"事务关闭(admin 2026-12-20 09:05:01)\r");
  EXPECT_EQ(case_list::ExportCaseCell(L"CurStatus", L"3"), L"被取消");
  // A status without a word of its own is exported as it stands, not as an empty cell.
  EXPECT_EQ(case_list::ExportCaseCell(L"CurStatus", L"9"), L"9");
  // The phone keeps its first three and last four digits.
  EXPECT_EQ(case_list::ExportCaseCell(L"Tel", L"13900297000"), L"139****7000");
}

class CaseLists : public CaseListsOnServer {
 protected:
  // What a list opens with: the cases registered from the first of the month.
  std::size_t ThisMonth(const std::string& condition) {
    return std::stoul(One("SELECT COUNT(*) FROM g_services_caselist WHERE " + condition +
                          " AND RegTime>=DATE_FORMAT(NOW(), '%Y-%m-01') AND RegTime<CURDATE() + INTERVAL 1 DAY"));
  }
  // Picks a type in the filter's tree as a user does: the drop-down, the nodes above, the node.
  static void ChooseType(htmlayout::CCoolWindow* w, int id) {
    // The option must exist before the tree is opened; a failed ASSERT ends this helper, and the
    // calling test goes on.
    const element option = Find(w, (L"#sel_casetype option[value='" + std::to_wstring(id) + L"']").c_str());
    ASSERT_TRUE(option) << id;
    in::Click(Find(w, L"#sel_casetype"));
    Reveal(option);
    // Confirms that the click really chose the type, because a filter run with the old choice
    // could still return plausible rows.
    EXPECT_EQ(GetCtrlInt(w, "#sel_casetype", -1), id);
  }
};

TEST_F(CaseLists, HandlingPassesMarkedCasesOnAndKeepsOneChangedMeanwhile) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要审核的事务！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"事务状态已改变：SW297000003");
  Run("ServiceCaseHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    const std::vector<int> ids = Ids(List(w));
    EXPECT_EQ(ids.size(), ThisMonth("CurStatus=0")) << "the cases in handling registered this month";
    // One other case may stand before 29700. If it is missing altogether, the position equals the
    // length of the list and the check fails too.
    EXPECT_LT(std::find(ids.begin(), ids.end(), 29700) - ids.begin(), 2) << "newest first";
    EXPECT_FALSE(Listed(w, 29720)) << "waiting to be closed";
    for (const element& row : List(w).select_all(L"tr[rec_id]")) {
      // The row carries the nick but no phone, so the number cannot be picked out of the list's
      // markup.
      EXPECT_FALSE(row.has_attribute(L"data-Tel"));
      EXPECT_TRUE(row.has_attribute(L"data-NickName"));
    }
    // Nothing is marked yet, which brings up the first of the two queued messages.
    Press(w, L"#btn_save");
    Tick(List(w), {29700, 29701, 29702, 29703});
    // Written straight to the table, so the window still shows 29703 as in handling when it is
    // saved. One changed case must not hold back the other three.
    SetStatus(29703, 3);  // another user cancels it meanwhile
    Press(w, L"#btn_save");
    for (int id : {29700, 29701, 29702}) EXPECT_FALSE(Listed(w, id)) << id;
    EXPECT_TRUE(Listed(w, 29703));
  });
  for (int id : {29700, 29701, 29702}) {
    // LEFT takes 13 characters, the six of 事务转入审核 and the seven of "(admin ", and so cuts off the
    // time that follows.
    EXPECT_EQ(Case(id, "CurStatus, ToConfirmTime IS NOT NULL, LEFT(HandleInfo, 13)"), "1|1|事务转入审核(admin ") << id;
    EXPECT_EQ(NewLog(id), (std::vector<std::string>{"事务转入审核"})) << id;
  }
  // CONCAT_WS skips NULL, so the missing time is turned into 'none' to keep its place. The
  // trailing bar shows that HandleInfo is empty text and not NULL.
  EXPECT_EQ(Case(29703, "CurStatus, IFNULL(ToConfirmTime, 'none'), HandleInfo"), "3|none|");
  EXPECT_TRUE(NewLog(29703).empty());
}

TEST_F(CaseLists, AReplyLostAfterTheCommitIsReadBackFromTheLogAndTheListShowsTheServer) {
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：事务状态已修改");
    Run("ServiceCaseHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ShowAll(w);
      Tick(List(w), {29710, 29711});
      // Armed after the marks are set, so the list is opened and shown in full before a reply is
      // lost.
      lost.Arm();
      Press(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
      EXPECT_FALSE(Listed(w, 29710)) << "the list shows what the server holds";
      // An unmarked case is still there, so the list was read again and not just emptied.
      EXPECT_TRUE(Listed(w, 29712));
    });
  }
  for (int id : {29710, 29711}) {
    EXPECT_EQ(Case(id, "CurStatus"), "1") << id;
    // One log line per case: sending the change again would have left a second one.
    EXPECT_EQ(NewLog(id), (std::vector<std::string>{"事务转入审核"})) << "stored once";
  }
}

// An appended handling whose commit reply is lost: its log line read back says stored,
// the detail shows it and it is appended once.
TEST_F(CaseLists, AnAppendWhoseCommitReplyIsLostIsReadBackAndAppendedOnce) {
  notes_ = {L"丢失之后"};
  std::wstring shown;
  {
    LostCommitSession lost(&s_);
    Run("ServiceCaseHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ShowAll(w);
      Pick(w, 29705);
      // Queued once the window is open and the case picked, next to the press that brings it up.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：处理信息已追加");
      lost.Arm();
      Press(w, L"#btn_append");
      EXPECT_TRUE(lost.Dropped());
      shown = GetCtrlText(w, "#sp_handleinfo");
    });
  }
  EXPECT_TRUE(shown.starts_with(L"丢失之后(admin ")) << qv::WideToUtf8(shown);
  EXPECT_EQ(NewLog(29705), std::vector<std::string>{"追加处理:丢失之后"});
  // The length lost by removing the text, divided by the length of the text, gives the number of
  // copies. Both lengths are in bytes, so multi-byte characters cancel out: one copy gives 1, two
  // copies give 2.
  EXPECT_EQ(Case(29705, "(LENGTH(HandleInfo) - LENGTH(REPLACE(HandleInfo, '丢失之后', ''))) DIV LENGTH('丢失之后')"), "1")
      << "appended once";
}

TEST_F(CaseLists, HandlingCancelsTheFirstMarkedCaseAndAppendsNewestFirst) {
  notes_ = {L"第一次：已联系", L"第二次：客户说'好的' 100%"};
  Run("ServiceCaseHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Pick(w, 29705);
    Press(w, L"#btn_append");
    Press(w, L"#btn_append");
    Press(w, L"#btn_append");  // the dialog cancelled: nothing is written
    const std::wstring shown = GetCtrlText(w, "#sp_handleinfo");
    EXPECT_TRUE(shown.starts_with(L"第二次：客户说'好的' 100%(admin ")) << qv::WideToUtf8(shown);
    // The carriage return that ends an entry also separates it from the older one behind it.
    EXPECT_NE(shown.find(L")\r第一次：已联系(admin "), std::wstring::npos);
    // The two rows appended here and the one that was there before.
    EXPECT_EQ(Ids(Find(w, L"#tb_loglist")).size(), 3u) << "the new log rows are shown";

    Tick(List(w), {29706, 29707});
    Pick(w, 29706);
    // Takes the mark off 29707 again, so cancelling has to hit 29706 and leave 29707 at status 0.
    Tick(List(w), {29707});
    Press(w, L"#btn_cancel");
    EXPECT_FALSE(Listed(w, 29706));
    EXPECT_TRUE(Listed(w, 29707));

    // Saved in the detail and passed on meanwhile: the row leaves the handling list.
    Pick(w, 29708);
    detailResult_ = 1;
    // Runs while the detail counts as open. When it returns as saved, the window has to read the
    // status again instead of trusting its row, since the handling list holds status 0.
    onDetail_ = [this] { SetStatus(29708, 1); };
    DoubleClick(Row(List(w), 29708));
    EXPECT_FALSE(Listed(w, 29708));
  });
  ASSERT_EQ(details_.size(), 1u);
  EXPECT_FALSE(details_[0].get_item("bView").is_int()) << "only the search window opens a case read-only";
  // The quote and the percent sign are stored exactly as typed, so neither was taken as part of a
  // statement or a format.
  EXPECT_EQ(NewLog(29705), (std::vector<std::string>{"追加处理:第一次：已联系", "追加处理:第二次：客户说'好的' 100%"}));
  EXPECT_EQ(Case(29706, "CurStatus"), "3");
  EXPECT_EQ(NewLog(29706), (std::vector<std::string>{"取消事务"}));
  EXPECT_EQ(Case(29707, "CurStatus"), "0");
}

TEST_F(CaseLists, ClosingClosesEachWithItsOwnEntryAndRejectsWithOneReason) {
  boxes_.ExpectMessageBox(win::IDNO).Text(L"是否为所有被选事务填写同一驳回理由");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"是否为所有被选事务填写同一驳回理由");
  // One answer for two presses of the rejection button: No must not use it up, and Yes uses it for
  // both marked cases.
  Prompts({L"客户'不认可' 50%处理"});
  Run("ServiceCaseCloseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    EXPECT_EQ(Ids(List(w)).size(), ThisMonth("CurStatus=1"));
    Tick(List(w), {29720, 29721});
    Press(w, L"#btn_save");
    EXPECT_FALSE(Listed(w, 29720));
    EXPECT_FALSE(Listed(w, 29721));
    Tick(List(w), {29722, 29723});
    Press(w, L"#btn_rebut");  // No: nothing asked, nothing changed
    // Read while the window is still open, because the next press changes this case.
    EXPECT_EQ(Case(29722, "CurStatus"), "1");
    Press(w, L"#btn_rebut");
    EXPECT_FALSE(Listed(w, 29722));
    EXPECT_FALSE(Listed(w, 29723));
  });
  // A single prompt was shown although two cases were rejected.
  EXPECT_EQ(hints_, (std::vector<std::wstring>{L"驳回理由|添加驳回理由"}));
  for (int id : {29720, 29721}) {
    // Eleven characters, the four of 事务关闭 and the seven of "(admin ". The closing time changes
    // with each run, so it is checked to lie within the last minute.
    EXPECT_EQ(Case(id, "CurStatus, ConfirmTime > NOW() - INTERVAL 1 MINUTE, LEFT(HandleInfo, 11)"), "2|1|事务关闭(admin ");
    EXPECT_EQ(NewLog(id), (std::vector<std::string>{"事务关闭"}));
  }
  for (int id : {29722, 29723}) {
    const std::string info = Case(id, "CurStatus, ToConfirmTime, HandleInfo");
    // Rejecting returns the case to handling and sets its hand-over time to the zero date, not to
    // NULL, which CONCAT_WS would have skipped.
    EXPECT_TRUE(info.starts_with("0|0000-00-00 00:00:00|事务驳回，驳回原因：客户'不认可' 50%处理(admin ")) << info;
    // A rejection logs the whole entry with reason, user, time and carriage return, whereas
    // closing logs just 事务关闭.
    const std::vector<std::string> log = NewLog(id);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("事务驳回，驳回原因：客户'不认可' 50%处理(admin ")) << log[0];
    EXPECT_TRUE(log[0].ends_with(")\r"));
  }
}

TEST_F(CaseLists, SearchRestoresOnlyCancelledCasesAndSendsBackByStatus) {
  // The messages follow the steps below: restoring the completed 29735, sending it back to
  // handling, sending the waiting 29720 back to closing, and restoring 29751 after its status
  // changed. The one prompt answer is left for the step that succeeds.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"只能恢复已取消事务!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该事务不是待关闭状态不能回退到处理中状态");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该事务不是已完成状态不能回退到待关闭状态");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该事务状态已改变，请刷新后重试");
  Prompts({L"客户追加要求"});
  Run("ServiceCaseSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    EXPECT_EQ(Ids(List(w)).size(), ThisMonth("TRUE"));
    Pick(w, 29750);  // cancelled
    EXPECT_EQ(Find(w, L"#btn_resume").get_attribute(L"style", L""), L"display:block");
    // 全选 over a search that found a completed case: the button still shows for the
    // cancelled one clicked before, and the marked case is refused.
    Search(w, 1, L"SW297000035");
    Press(w, L"#btn_sel_all");
    Press(w, L"#btn_resume");
    // Leaves the search result, so that the cases picked below are listed again.
    Press(w, L"#btn_search_cancel");
    ShowAll(w);
    Pick(w, 29735);  // completed
    EXPECT_EQ(Find(w, L"#btn_resume").get_attribute(L"style", L""), L"display:none");
    Menu(w, Row(List(w), 29735), L"#li_rebut_handle");
    // The step that is allowed: 29735 is completed and goes back to waiting, with the queued
    // prompt answer as its reason.
    Menu(w, Row(List(w), 29735), L"#li_reject_to_close");
    Pick(w, 29720);  // waiting to be closed
    Menu(w, Row(List(w), 29720), L"#li_reject_to_close");
    Pick(w, 29750);  // cancelled
    EXPECT_EQ(Find(w, L"#btn_resume").get_attribute(L"style", L""), L"display:block");
    // The row still says cancelled, so the button is offered. The refusal has to come from the
    // status in the database.
    SetStatus(29751, 0);  // restored by someone else meanwhile
    Pick(w, 29751);
    Press(w, L"#btn_resume");
    Pick(w, 29750);
    Press(w, L"#btn_resume");
    EXPECT_EQ(Row(List(w), 29750).get_attribute(L"data-CurStatus", L""), L"0") << "the list is read again";
  });
  // The 18 characters end exactly after the reason. The closing time is set to the zero date, as
  // the case is no longer closed.
  EXPECT_EQ(Case(29735, "CurStatus, ConfirmTime, LEFT(HandleInfo, 18)"), "1|0000-00-00 00:00:00|事务驳回到待关闭，原因：客户追加要求");
  EXPECT_EQ(NewLog(29735).size(), 1u);
  EXPECT_EQ(Case(29750, "CurStatus"), "0");
  EXPECT_EQ(NewLog(29750), (std::vector<std::string>{"恢复事务"}));
  EXPECT_TRUE(NewLog(29751).empty());
  EXPECT_EQ(Case(29720, "CurStatus"), "1");
}

TEST_F(CaseLists, SearchesAndTheFilterFindWhatTheyBindAndTypeNothingIntoStatements) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"登记时间不完整!");
  Run("ServiceCaseSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Search(w, 3, L"'尽快 处理'");  // both words, in CaseInfo
    // All demo cases, 29700 to 29759. The quotes around the words are searched as ordinary
    // characters.
    EXPECT_EQ(Ids(List(w)).size(), 60u);
    Search(w, 3, L"退款50%");  // the Summary
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{29704, 29714, 29724, 29734, 29744, 29754}));
    Search(w, 2, L"o'neil");  // prefix of the nick
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{29706, 29707}));
    Search(w, 1, L"SW297000012");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{29712}));
    // A true prefix of the number found just before, SW297000012. The number search finds nothing
    // for it, while the nick search above accepts a prefix.
    Search(w, 1, L"SW29700001");  // the whole number only
    EXPECT_TRUE(Ids(List(w)).empty());
    Search(w, 6, L"YT2970000005");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{29710, 29711}));
    EXPECT_EQ(GetCtrlText(w, "#total_count"), L"2");

    // The filter: a top type with its sub-types, two users, one logistics company.
    SetCtrlText(w, "#reg_date_end", L"");
    Press(w, L"#btn_filter");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{29710, 29711})) << "a refused filter leaves the list";
    Press(w, L"#btn_reset");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{29710, 29711})) << "the reset binds nothing";
    // The reset may write a time after the day, so the first ten characters are compared.
    EXPECT_EQ(GetCtrlText(w, "#reg_date_begin").substr(0, 10),
              qv::Utf8ToWide(One("SELECT CAST(DATE_FORMAT(NOW(), '%Y-%m-01') AS CHAR)")));
    EXPECT_EQ(GetCtrlText(w, "#reg_date_end").substr(0, 10), qv::Utf8ToWide(One("SELECT CAST(CURDATE() AS CHAR)")));
    ChooseType(w, 29700);
    EXPECT_TRUE(htmlayout::dd_checks_behavior::SetValue(Find(w, L"#sel_assigned"), json::value(L"2,3")));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#logistic"), json::value(1)));
    Press(w, L"#btn_filter");
    // The same conditions written independently, in the order of the list, so both the cases and
    // their order are checked.
    const std::vector<int> expected = IntColumn(
        "SELECT sc.CaseID FROM g_services_caselist sc JOIN g_cfg_treelist ct ON ct.RecID=sc.CaseType "
        "JOIN g_trade_tradelist tt ON tt.TradeID=sc.TradeID WHERE ct.TreeIndex LIKE CONCAT(29700, '>%') AND "
        "sc.AssignedStaff IN (2,3) AND tt.LogisticID=1 AND sc.RegTime>=DATE_FORMAT(NOW(), '%Y-%m-01') "
        "ORDER BY sc.RegTime DESC, sc.CaseID DESC");
    // Without this, an empty list would match an empty expectation and the filter would prove
    // nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Ids(List(w)), expected);
    EXPECT_EQ(GetCtrlText(w, "#total_count"), std::to_wstring(expected.size()));
    // A sub-type leaves its parent's own cases out.
    Press(w, L"#btn_reset");
    ChooseType(w, 29701);
    Press(w, L"#btn_filter");
    // This loop would pass on an empty list; the check after it makes sure that cases were found.
    for (int id : Ids(List(w))) EXPECT_NE(One("SELECT CaseType FROM g_services_caselist WHERE CaseID=" + std::to_string(id)), "29700") << id;
    EXPECT_TRUE(Listed(w, 29702) && Listed(w, 29700)) << "开线 and 做工 are below 做工";
  });
  // Looks for the searched texts in the statements that were sent. None may occur, because they
  // travel as bound values.
  for (const char* typed : {"尽快", "o'neil", "SW297000012", "YT2970000005", "29700>", "2026-"})
    EXPECT_EQ(SentCount(typed), 0u) << typed;
  EXPECT_EQ(SentCount("SP_EXEC"), 0u);
}

TEST_F(CaseLists, SameOrderAndSameCustomerGroupCasesOfEveryStatus) {
  std::vector<int> trade, nick, searchTrade;
  Run("ServiceCaseHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Press(w, L"#btn_same_trade");
    trade = Ids(List(w));
    Press(w, L"#btn_same_nick");
    nick = Ids(List(w));
  });
  Run("ServiceCaseSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Press(w, L"#btn_same_trade");
    searchTrade = Ids(List(w));
  });
  // %1 stands for the grouping column. The value 0 is left out, so cases without an order or
  // customer do not form one big group.
  const std::string shared =
      " IN (SELECT x FROM (SELECT %1 AS x FROM g_services_caselist WHERE %1<>0 GROUP BY %1 HAVING COUNT(1)>1) s)";
  const auto grouped = [&](const std::string& column, const std::string& status) {
    std::string in = shared;
    // Replaces each %1 in turn and ends when none is left, which holds because the column names do
    // not contain that mark.
    for (std::size_t at; (at = in.find("%1")) != std::string::npos;) in.replace(at, 2, column);
    return IntColumn("SELECT CaseID FROM g_services_caselist WHERE " + status + column + in + " ORDER BY " + column +
                     " DESC, CaseID DESC");
  };
  // The status limits the rows shown but not the grouping. A case in handling therefore appears
  // even if the case sharing its order has another status.
  EXPECT_EQ(trade, grouped("TradeID", "CurStatus=0 AND "));
  EXPECT_EQ(nick, grouped("CustomerID", "CurStatus=0 AND "));
  EXPECT_EQ(searchTrade, grouped("TradeID", ""));
  // Cases 29718 (处理中) and 29719 share order 29709 with nothing else in handling but
  // each other; 29738 (已完成) shares 29719 with 29739 and shows only in the search.
  EXPECT_NE(std::find(trade.begin(), trade.end(), 29718), trade.end());
  EXPECT_EQ(std::find(trade.begin(), trade.end(), 29738), trade.end());
  EXPECT_NE(std::find(searchTrade.begin(), searchTrade.end(), 29738), searchTrade.end());
}

TEST_F(CaseLists, ContactsTakeTheFirstMarkedCaseAndTheSmsReadsThePhoneByCase) {
  win::RecordingUrlOpener opener;
  opener.result = true;
  win::UrlOpener* previous = win::SetUrlOpener(&opener);
  std::wstring smsTel;
  StandIns().Register("SmsSendSimpleWindow", 2,
                      [&](const StandInRun&, void* p) { smsTel = static_cast<CrmUtils::SmsSendSimpleParams*>(p)->tel; });
  Run("ServiceCaseCloseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Tick(List(w), {29724, 29721});  // 29721 comes first in the list
    // The menu is opened on 29724, but the marked 29721 stands higher in the list and supplies the
    // contact.
    Menu(w, Row(List(w), 29724), L"#li_relate_wangwang");
    // After this click the QQ and the SMS go to 29724; its customer's number ends in 12, whereas
    // the chat before went to buyer 10.
    Pick(w, 29724);
    Menu(w, Row(List(w), 29724), L"#li_relate_qq");
    Menu(w, Row(List(w), 29724), L"#li_relate_sms");
  });
  // Put back before the first ASSERT. An early return would otherwise leave the global opener
  // pointing at a local object that no longer exists.
  win::SetUrlOpener(previous);
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_NE(opener.opened[0].find(L"case_buyer_10"), std::wstring::npos) << qv::WideToUtf8(opener.opened[0]);
  EXPECT_EQ(opener.opened[1], std::wstring(CrmUtils::kQqChatLinkPrefix) + L"100297012");
  EXPECT_EQ(smsTel, L"13900297012");
}

TEST_F(CaseLists, DetailContactsAndPhoneReadTheCaseOnlyWhenAsked) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"QQ号为空!");
  // No text is given back from the box that shows the phone; the test needs just its title and
  // hint.
  Prompts({std::nullopt});  // the phone's box
  Run("ServiceCaseSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Pick(w, 29735);
    EXPECT_EQ(GetCtrlText(w, "#edt_caseno"), L"SW297000035");
    EXPECT_EQ(GetCtrlText(w, "#edt_tradeno"), L"DD20297000017");
    EXPECT_EQ(GetCtrlText(w, "#sp_summary"), L"客户说'质量差'");
    Menu(w, Row(List(w), 29735), L"#li_relate_qq");  // customer 29717 has no QQ
    Menu(w, Row(List(w), 29735), L"#mnu_see_tel");
    // Completed: the detail opens read-only; saved, the row is read again.
    detailResult_ = 1;
    onDetail_ = [this] { Exec("UPDATE g_services_caselist SET Summary='改过的主题' WHERE CaseID=29735"); };
    DoubleClick(Row(List(w), 29735));
    // The new summary has to reach both the row and the detail pane, as each shows its own copy.
    EXPECT_EQ(Row(List(w), 29735).find_first(L"td[field=Summary]").text(), L"改过的主题");
    EXPECT_EQ(GetCtrlText(w, "#sp_summary"), L"改过的主题");
    Pick(w, 29700);
    // Now the detail closes as not saved. onDetail_ is still set and writes 29735's summary again,
    // which changes none of the checks below.
    detailResult_ = 2;
    DoubleClick(Row(List(w), 29700));
  });
  EXPECT_EQ(hints_, (std::vector<std::wstring>{L"右键查看电话号|客户电话号为:"}));
  ASSERT_EQ(details_.size(), 2u);
  EXPECT_EQ(details_[0].get_item("CaseID").get(0), 29735);
  EXPECT_EQ(details_[0].get_item("bView").get(0), 1);
  // 29700 is still in handling, so it opens for editing and the flag is 0.
  EXPECT_EQ(details_[1].get_item("bView").get(0), 0);
  // Looking at the phone leaves exactly one log row. The fixture's TearDown removes such rows by
  // the demo phones' common prefix, so a repeated run starts from none.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sys_seetellog WHERE Tel='13900297017'"), "1");
}

TEST_F(CaseLists, TheLogExportHoldsBothCasesNewestFirstWithThePhoneMasked) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "logs.csv";
  // Pressed without a marked row, the detail export just shows this message. The save dialogs
  // after it are queued in the order of the exports, first the logs and then the list.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要导出的行!");
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
  boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
  const std::filesystem::path listFile = dir.path() / "list.csv";
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(listFile.string()));
  boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
  Run("ServiceCaseSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Press(w, L"#btn_export_detail");
    Tick(List(w), {29720, 29735});
    // Set up before the press, because the field dialog opens during it and has to be answered
    // there.
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { in::Click(Find(d, L"#btn_ok")); });
    Press(w, L"#btn_export_detail");
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { in::Click(Find(d, L"#btn_ok")); });
    Press(w, L"#btn_export_info");
  });
  // The list's export: status words, the phone masked as in the cells.
  const std::string list = ReadFileBytes(listFile);
  EXPECT_NE(list.find("被取消"), std::string::npos) << list.substr(0, 300);
  // This is the phone of 29735's customer, which is why the search below can look for the same
  // number.
  EXPECT_EQ(list.find("13900297017"), std::string::npos);
  const std::string csv = ReadFileBytes(file);
  const std::size_t a = csv.find("SW297000035"), b = csv.find("SW297000020");
  // Both numbers must be found before their positions are compared; a missing one would give npos
  // and a misleading order. The cases were marked the other way round, so the order comes from the
  // export.
  ASSERT_NE(a, std::string::npos) << csv;
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b) << "the newer case first";
  EXPECT_NE(csv.find("事务转入审核"), std::string::npos);
  EXPECT_NE(csv.find("待关闭"), std::string::npos);
  EXPECT_EQ(csv.find("13900297017"), std::string::npos) << "no whole phone in the file";
  // The absence of the whole number would also hold if the phone column were missing; the masked
  // form shows that it is there.
  EXPECT_NE(csv.find("139****7017"), std::string::npos);
}

}  // namespace
}  // namespace qvtest
