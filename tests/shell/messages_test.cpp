// Internal messages: writing an announcement as the server receives it, the
// announcement pop-up and the message window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/shell.h"
#include "services/basic_tools/current_user.h"
#include "services/message_utils/message_utils.h"
#include "shell/messages/message_windows.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/win_responder.h"
#include "tests/app/app_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;

// The current user 7 on a session to a scripted peer.
class WriteAnnouncementTest : public ::testing::Test {
 protected:
  // User 7 set here is what WriteAnnouncement later puts into the request as "SenderID=3:7". The
  // peer isn't started here, so a test can queue its expectations on the script before it calls
  // Start.
  void SetUp() override {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    CurrentUserRecord u;
    u.UID = 7;
    u.UserName = L"zhang";
    BasicTools::SetCurrentUser(u);
  }
  // The order matters: the thread lets go of the session pointer before the session is destroyed,
  // the session closes while its peer still answers, and the peer goes before the script its
  // handler came from. A fresh script then drops the old expectations and recorded requests, so a
  // test may call TearDown and SetUp between the rows of a table.
  void TearDown() override {
    SetThreadDbSession(nullptr);
    session_.reset();
    peer_.reset();
    script = std::make_unique<qvtest::DtiScript>();
    BasicTools::ResetLoginState();
    soci::dti::SetSettings(soci::dti::Settings());
  }
  void Start() {
    qvtest::DtiPeer::Options o;
    o.on_request = script->Handler();
    peer_ = std::make_unique<qvtest::DtiPeer>(o);
    session_ = std::make_unique<soci::session>();
    soci::dti::OpenSession(*session_, peer_->Parameters());
    SetThreadDbSession(session_.get());
  }
  // One row shaped like the procedure's result: code 0 means written, and any other code comes
  // back to the caller together with msg. The number given to a value matches the one on its
  // column, here 6 for both integers.
  static DtiResultSet Outcome(int code, const std::string& msg, int id) {
    DtiResultSet r;
    r.columns = {{"@msg_write_code", 6}, {"@msg_write_msg", 0}, {"@msg_write_id", 6}};
    r.rows = {{DtiValue::Int(code, 6), DtiValue::Str(msg), DtiValue::Int(id, 6)}};
    return r;
  }

  std::unique_ptr<qvtest::DtiScript> script = std::make_unique<qvtest::DtiScript>();

 private:
  // Declared before session_, so that by reverse destruction the session goes first even without
  // TearDown.
  std::unique_ptr<qvtest::DtiPeer> peer_;
  std::unique_ptr<soci::session> session_;
};

// No expectation is queued, so a refusal has to come from the checks made ahead of any database
// work.
TEST_F(WriteAnnouncementTest, RefusedMessagesSendNothing) {
  Start();
  struct Case {
    int type;
    const wchar_t *title, *body;
    int code;
    const wchar_t* msg;
  };
  // 299 and 400 lie just outside the accepted types, while 300 and 399 are the ends of the range
  // and get as far as the title and body checks. With type 300 and both texts empty the answer is
  // -2, so the title is checked before the body.
  const Case cases[] = {
      {299, L"停电通知", L"今晚停电", -1, L"消息类型错误"},
      {400, L"停电通知", L"今晚停电", -1, L"消息类型错误"},
      {0, L"", L"", -1, L"消息类型错误"},  // the type is checked first
      {300, L"", L"今晚停电", -2, L"消息标题为空"},
      {399, L"停电通知", L"", -3, L"消息内容为空"},
      {300, L"", L"", -2, L"消息标题为空"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Push is asked for in every row, so the empty request list below also shows that a refused
    // message isn't pushed.
    json::value r = MessageUtils::WriteAnnouncement(c.title, c.body, c.type, 0, true);
    // The fallback 0 is none of the expected codes, so a result without a code fails here.
    EXPECT_EQ(r.get_item("code").get(0), c.code);
    EXPECT_EQ(r.get_item("msg").to_string(), c.msg);
  }
  EXPECT_TRUE(script->Requests().empty());
}

TEST_F(WriteAnnouncementTest, WrittenByTheCurrentUserAndPushedOnlyWhenAskedAndWritten) {
  struct Case {
    const char* what;
    int type;
    int receiver;
    bool push;
    int procCode;
    std::vector<std::string> sent;  // statements after the call and its outcome
    int code;
    const wchar_t* msg;
  };
  const Case cases[] = {
      {"pushed to one user",
       300,
       12,
       true,
       0,
       {"sys_ext_msg", "UPDATE g_msg_list SET bSent=1 WHERE MsgID=:MsgID"},
       0,
       L""},
      {"stored only", 399, 0, false, 0, {}, 0, L""},
      {"procedure refuses", 300, 12, true, 3, {}, 3, L"接收人不存在"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answers are queued in the order the statements arrive: first the CALL, then the row with
    // its outcome, then whatever the push adds. Message id 42 in that row is the one the push has
    // to carry on.
    script->Expect("", DtiResultSet::Affected(1));
    script->Expect("", Outcome(c.procCode, c.procCode ? "接收人不存在" : "", 42));
    // The first extra statement, the notice, is answered with 0 affected rows and the UPDATE with
    // 1, so a notice that touches no row still has to be followed by marking the message as sent.
    for (std::size_t i = 0; i < c.sent.size(); ++i) script->Expect("", DtiResultSet::Affected(i ? 1 : 0));
    Start();

    json::value r =
        MessageUtils::WriteAnnouncement(L"盘点通知", L"<b>周五</b>盘点", c.type, c.receiver, c.push);
    // The fallback can't be 0 here, because 0 is the expected success code and would hide a
    // missing one.
    EXPECT_EQ(r.get_item("code").get(-99), c.code);
    EXPECT_EQ(r.get_item("msg").to_string(), c.msg);

    // The streamed text is evaluated only when the assertion fails, so Failures()[0] isn't read
    // from an empty list.
    ASSERT_TRUE(script->Failures().empty()) << script->Failures()[0];
    const auto requests = script->Requests();
    // The pushed case makes 2 + 2 = 4 requests, the other two make 2. This has to be an ASSERT,
    // since the lines below index into the list.
    ASSERT_EQ(requests.size(), 2 + c.sent.size());
    EXPECT_EQ(requests[0].sql.rfind("CALL I_MSG_WRITE_MSG(", 0), 0u) << requests[0].sql;
    // Receiver 0 stands for everybody and is sent as an empty list, not as "0".
    const std::string receiver = c.receiver ? std::to_string(c.receiver) : "";
    EXPECT_EQ(requests[0].UseTexts(),
              (std::vector<std::string>{"SenderID=3:7", "MsgType=3:" + std::to_string(c.type),
                                        "MsgTitle=1:盘点通知", "MsgBody=1:<b>周五</b>盘点",
                                        "ReceiverList=1:" + receiver}));
    for (std::size_t i = 0; i < c.sent.size(); ++i) EXPECT_EQ(requests[2 + i].sql, c.sent[i]);
    if (c.push && c.procCode == 0) {
      // The message server hears of the new message as an internal notice.
      EXPECT_EQ(requests[2].UseTexts(), (std::vector<std::string>{"=3:300", "=3:42"}));
      EXPECT_EQ(requests[3].UseTexts(), (std::vector<std::string>{"MsgID=3:42"}));
    }
    // Starts the next row with a new script and no open session, so its requests count from index
    // 0 again. The fixture's own TearDown still runs after the last row.
    TearDown();
    SetUp();
  }
}

// The message tables on the peer's SQLite file, the pages from the archive, the UI
// thread's timers on the fake clock.
class AnnouncementWindowTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    InitThreadTimers();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    // SQLite numbers the rows itself when an insert leaves out MsgID, so messages inserted later
    // get higher ids. Both users have bBlockUp 0, which is why the editor offers them both as
    // receivers.
    db.Exec(R"(
      create table g_sys_userlist(Uid INT, UserName VARCHAR(255), bBlockUp TINYINT);
      create table g_msg_list(MsgID INTEGER PRIMARY KEY, MsgType INT, MsgTitle VARCHAR(255), MsgBody TEXT,
                              MsgUrl VARCHAR(1024), SenderID INT, ReceiverList VARCHAR(1024), bSent TINYINT,
                              CreateTime DATETIME);
      insert into g_sys_userlist values(7, 'zhang', 0), (8, 'li', 0);
    )");
    qvtest::DtiPeer::Options o;
    o.on_request = db.Handler();
    peer = std::make_unique<qvtest::DtiPeer>(o);
    session = std::make_unique<soci::session>();
    soci::dti::OpenSession(*session, peer->Parameters());
    SetThreadDbSession(session.get());
    CurrentUserRecord u;
    u.UID = 7;
    BasicTools::SetCurrentUser(u);
    // The previous opener is kept because the recording one is a member of this fixture and
    // mustn't stay installed after it is gone.
    previousOpener = win::SetUrlOpener(&opener);
  }
  // The base teardown runs while the timers and the session still exist; they are released only
  // afterwards, the session before its peer.
  void TearDown() override {
    win::SetUrlOpener(previousOpener);
    AppTest::TearDown();
    ReleaseThreadTimers();
    SetThreadDbSession(nullptr);
    session.reset();
    peer.reset();
    BasicTools::ResetLoginState();
    soci::dti::SetSettings(soci::dti::Settings());
  }

  // All four keys are set even when their text is empty, so the tests cover empty values, not
  // absent keys. An empty windowTitle makes the pop-up use the message's title as its caption.
  static json::value Announcement(const std::wstring& title, const std::wstring& body,
                                  const std::wstring& url, const std::wstring& windowTitle = L"") {
    json::value m = json::value::make_map();
    m.set_item("MsgTitle", json::value(title));
    m.set_item("MsgBody", json::value(body));
    m.set_item("MsgUrl", json::value(url));
    m.set_item("WindowTitle", json::value(windowTitle));
    return m;
  }
  // Null when no such window is open, which the tests use to tell that the pop-up hasn't appeared
  // yet or has gone.
  static CSystemAnnouncementWindow* Popup() {
    return dynamic_cast<CSystemAnnouncementWindow*>(FindOpenWindow(kSystemAnnouncementName, false));
  }
  static CMessageSortWindow* Messages() {
    return dynamic_cast<CMessageSortWindow*>(FindOpenWindow(kMessageSortName, false));
  }
  // Moving the clock alone shows nothing; the pump afterwards lets the timers that came due do
  // their work.
  void Advance(int ms) {
    clock.Advance(ms);
    win::PumpUntilIdle();
  }
  // Takes only rows that carry a msgid, which leaves out the table's other rows, and reads the
  // title from the first cell in the order shown. The message window must be open.
  std::vector<std::wstring> ListedTitles() {
    std::vector<std::wstring> out;
    for (const auto& row : qvtest::Find(Messages(), L"#msg_list").select_all(L"tr[msgid]"))
      out.push_back(row.child(0).text());
    return out;
  }

  qvtest::DtiSqliteExecutor db;
  // Built on db, so it has to be declared after it.
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::unique_ptr<soci::session> session;
  win::RecordingUrlOpener opener;
  win::UrlOpener* previousOpener = nullptr;
  qvtest::ScriptedResponder boxes;
};

// 199 ms plus 1 ms pins the delay to exactly 200 ms, and the second announcement has to wait the
// full delay again although a pop-up was already open.
TEST_F(AnnouncementWindowTest, ANewAnnouncementReplacesTheOpenOneAfter200Ms) {
  MessageUtils::ShowAnnouncement(Announcement(L"第一条", L"内容一", L""));
  Advance(199);
  EXPECT_EQ(Popup(), nullptr);
  Advance(1);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(qvtest::Find(Popup(), L".header").text(), L"第一条");

  MessageUtils::ShowAnnouncement(Announcement(L"第二条", L"内容二", L"", L"系统公告"));
  EXPECT_EQ(Popup(), nullptr);  // the open one goes at once
  Advance(199);
  EXPECT_EQ(Popup(), nullptr);
  Advance(1);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(qvtest::Find(Popup(), L".header").text(), L"第二条");
  EXPECT_EQ(qvtest::Find(Popup(), L".sys_title").text(), L"系统公告");
  EXPECT_EQ(OpenWindowCount(), 1u);

  // Opened without a map it closes itself at once.
  OpenWindowByName(nullptr, "bare", kSystemAnnouncementName, nullptr, false, nullptr);
  win::PumpUntilIdle();
  EXPECT_EQ(FindOpenWindow("bare", false), nullptr);
}

TEST_F(AnnouncementWindowTest, TitleAndBodyShowAsTextNeverAsMarkup) {
  const std::wstring body = L"<script>alert(1)</script><b style=\"behavior:popup\">粗体</b>";
  const std::wstring title = L"<img src=x onclick=\"x()\">通知";
  MessageUtils::ShowAnnouncement(Announcement(title, body, L""));
  Advance(200);
  ASSERT_NE(Popup(), nullptr);
  auto header = qvtest::Find(Popup(), L".header");
  auto text = qvtest::Find(Popup(), L".text");
  // The whole source text coming back, tags included, together with a child count of 0 proves that
  // no element was made from it. The body is 57 characters long, below the length at which it
  // would be shortened, so it can be compared in full.
  EXPECT_EQ(header.text(), title);
  EXPECT_EQ(text.text(), body);
  EXPECT_EQ(header.children_count(), 0u);
  EXPECT_EQ(text.children_count(), 0u);
  EXPECT_FALSE(qvtest::Find(Popup(), L"script"));
  EXPECT_EQ(text.get_attribute(L"title", L""), body);
  EXPECT_EQ(qvtest::Find(Popup(), L".sys_title").text(), title);  // no window title: the message's

  struct Case {
    std::size_t length;
    std::wstring shown;
  };
  // Up to 60 characters stay as they are. At 61 the text is cut to 57 and three dots are added,
  // which makes 60 again.
  const Case cases[] = {
      {60, std::wstring(60, L'货')},
      {61, std::wstring(57, L'货') + L"..."},
      {0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(CSystemAnnouncementWindow::ShortBody(std::wstring(c.length, L'货')), c.shown);
  }
}

TEST_F(AnnouncementWindowTest, LinksOpenOnlyWebAddressesAndNoLinkLeadsToTheMessages) {
  struct Case {
    const char* what;
    const wchar_t* url;
    const wchar_t* clicked;
    std::vector<std::wstring> opened;
  };
  // Blanks around an address are trimmed before it is opened. A refused address opens nothing, and
  // it doesn't count as a missing link either: the message window stays closed.
  const Case cases[] = {
      {"https title", L"https://help.example/n/1", L".header", {L"https://help.example/n/1"}},
      {"http text, blanks around", L"  http://help.example/n/2 ", L".text", {L"http://help.example/n/2"}},
      {"a local file", L"file:///etc/passwd", L".header", {}},
      {"an option for the opener", L"--help", L".text", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder keeps adding to its list, so it is emptied for each row.
    opener.opened.clear();
    // The pop-up of the previous row is still open at this point and is replaced by this one.
    MessageUtils::ShowAnnouncement(Announcement(L"通知", L"内容", c.url));
    Advance(200);
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(htmlayout::input::Click(qvtest::Find(Popup(), c.clicked)));
    win::PumpUntilIdle();
    EXPECT_EQ(opener.opened, c.opened);
    EXPECT_NE(Popup(), nullptr);  // the announcement stays
    EXPECT_EQ(Messages(), nullptr);
  }

  // Without a link a click hands over to the message window and the pop-up goes.
  db.Exec(
      "insert into g_msg_list(MsgType, MsgTitle, MsgBody, SenderID, ReceiverList) "
      "values(300, '盘点通知', '周五盘点', 8, '')");
  // A link made only of blanks counts as no link.
  MessageUtils::ShowAnnouncement(Announcement(L"通知", L"内容", L" "));
  Advance(200);
  ASSERT_TRUE(htmlayout::input::Click(qvtest::Find(Popup(), L".text")));
  win::PumpUntilIdle();
  EXPECT_EQ(Popup(), nullptr);
  ASSERT_NE(Messages(), nullptr);
  EXPECT_EQ(ListedTitles(), (std::vector<std::wstring>{L"盘点通知"}));
}

TEST_F(AnnouncementWindowTest, TheMessageWindowListsTheUsersMessagesAndRefreshesInPlace) {
  // User 7 sees the first two rows: an empty receiver list addresses everybody, and "3,7" contains
  // 7. The third goes to 8 alone and isn't listed although 7 sent it; the fourth has a type the
  // window leaves out.
  db.Exec(R"(
    insert into g_msg_list(MsgType, MsgTitle, MsgBody, SenderID, ReceiverList)
      values(300, '<b>全员</b>', '<script>x()</script>正文', 8, ''),
            (301, '给张', '私信', 8, '3,7'),
            (300, '给李', '私信', 7, '8'),
            (200, '别的类型', '', 8, '');
  )");
  MessageUtils::OpenMessageSortWindow(nullptr);
  ASSERT_NE(Messages(), nullptr);
  // Newest first; titles as text.
  EXPECT_EQ(ListedTitles(), (std::vector<std::wstring>{L"给张", L"<b>全员</b>"}));
  EXPECT_FALSE(qvtest::Find(Messages(), L"#msg_list b"));
  // A row shows its message's text, as text.
  ASSERT_TRUE(htmlayout::input::Click(qvtest::Find(Messages(), L"#msg_list tr[msgid]:nth-child(3) td")));
  EXPECT_EQ(GetCtrlText(Messages(), "#msg_body"), L"<script>x()</script>正文");
  EXPECT_FALSE(qvtest::Find(Messages(), L"#msg_body script"));

  db.Exec(
      "insert into g_msg_list(MsgType, MsgTitle, MsgBody, SenderID, ReceiverList) "
      "values(300, '新公告', '内容', 8, '')");
  CMessageSortWindow* first = Messages();
  // Opening again keeps the same window object and reads the list anew, so the message just
  // inserted appears on top.
  MessageUtils::OpenMessageSortWindow(nullptr);
  EXPECT_EQ(Messages(), first);
  EXPECT_EQ(OpenWindowCount(), 1u);
  EXPECT_EQ(ListedTitles(), (std::vector<std::wstring>{L"新公告", L"给张", L"<b>全员</b>"}));
}

TEST_F(AnnouncementWindowTest, TheEditorSendsThroughWriteAnnouncementAndShowsItsRefusal) {
  // The editor is run modally; the test acts inside the modal loop.
  boxes.ExpectMessageBox(win::IDOK).Text(L"消息标题为空");
  int result = -1;
  // The task is posted first because the modal call below returns only once the editor has closed.
  // The title is left empty, so sending is refused with the expected box and the editor stays
  // open; the click on cancel then ends the loop with result 0.
  PostGuiTask([] {
    auto* w = FirstOpenWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(qvtest::Find(w, L"#sel_receiver").select_all(L"option").size(), 3u);  // 全部用户, zhang, li
    htmlayout::input::TypeText(qvtest::Find(w, L"#txt_body"), L"周五盘点");
    htmlayout::input::Click(qvtest::Find(w, L"#btn_send"));
    htmlayout::input::Click(qvtest::Find(w, L"#btn_cancel"));
  });
  result = RunWindowModalByName(kAnnouncementEditName, nullptr, nullptr, nullptr);
  EXPECT_EQ(result, 0);
  // No step left over means the refusal box was really shown.
  EXPECT_EQ(boxes.PendingSteps(), 0u);
}

// The editor on a scripted server: the receivers' list, then the message.
class AnnouncementEditorTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    CurrentUserRecord u;
    u.UID = 7;
    BasicTools::SetCurrentUser(u);
  }
  void TearDown() override {
    AppTest::TearDown();
    SetThreadDbSession(nullptr);
    session.reset();
    peer.reset();
    BasicTools::ResetLoginState();
    soci::dti::SetSettings(soci::dti::Settings());
  }
  // Call this after the expectations are queued and before the editor opens, since opening it
  // already reads the users.
  void Start() {
    qvtest::DtiPeer::Options o;
    o.on_request = script.Handler();
    peer = std::make_unique<qvtest::DtiPeer>(o);
    session = std::make_unique<soci::session>();
    soci::dti::OpenSession(*session, peer->Parameters());
    SetThreadDbSession(session.get());
  }

  qvtest::DtiScript script;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::unique_ptr<soci::session> session;
  qvtest::ScriptedResponder boxes;
};

TEST_F(AnnouncementEditorTest, SendsToTheChosenUserAndPushes) {
  DtiResultSet users;
  users.columns = {{"Uid", 4}, {"UserName", 0}};
  users.rows = {{DtiValue::Int(7, 4), DtiValue::Str("zhang")}, {DtiValue::Int(8, 4), DtiValue::Str("li")}};
  // Five answers in the order of use: the receivers' list when the editor opens, the procedure
  // call, its outcome, the notice and the update that marks the message as sent.
  script.Expect("SELECT Uid, UserName FROM g_sys_userlist WHERE bBlockUp=0 ORDER BY Uid", users);
  script.Expect("", DtiResultSet::Affected(1));
  DtiResultSet outcome;
  // These column names differ from those in Outcome above, so the result has to be read by
  // position for both tests to hold.
  outcome.columns = {{"code", 6}, {"msg", 0}, {"id", 6}};
  outcome.rows = {{DtiValue::Int(0, 6), DtiValue::Str(""), DtiValue::Int(5, 6)}};
  script.Expect("", outcome);
  script.Expect("sys_ext_msg", DtiResultSet::Affected(0));
  script.Expect("", DtiResultSet::Affected(1));
  Start();

  boxes.ExpectMessageBox(win::IDOK).Text(L"发布成功");
  PostGuiTask([] {
    auto* w = FirstOpenWindow();
    ASSERT_NE(w, nullptr);
    // The option's value is the Uid, so choosing 8 picks li and ends up as "ReceiverList=1:8".
    ASSERT_TRUE(htmlayout::input::ChooseOption(qvtest::Find(w, L"#sel_receiver"), json::value(8)));
    htmlayout::input::TypeText(qvtest::Find(w, L"#txt_title"), L"盘点");
    htmlayout::input::TypeText(qvtest::Find(w, L"#txt_body"), L"周五盘点");
    htmlayout::input::Click(qvtest::Find(w, L"#btn_send"));
  });
  // A successful send closes the editor by itself with 1, so no click on cancel is needed here.
  EXPECT_EQ(RunWindowModalByName(kAnnouncementEditName, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  ASSERT_TRUE(script.Failures().empty()) << script.Failures()[0];
  const auto requests = script.Requests();
  ASSERT_EQ(requests.size(), 5u);
  // Index 0 is the query for the receivers, so the call is at 1. The test picks no type; 300 is
  // what the editor sends by itself.
  EXPECT_EQ(requests[1].UseTexts(),
            (std::vector<std::string>{"SenderID=3:7", "MsgType=3:300", "MsgTitle=1:盘点",
                                      "MsgBody=1:周五盘点", "ReceiverList=1:8"}));
}

}  // namespace
