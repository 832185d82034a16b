// 事务处理 and 追加处理: the case detail's change log, its save guarded by the case's
// change time, the read-only opening, and the stamped handling notes with the quick
// phrases, on the private MariaDB with the demo cases 28801-28802.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aftersales/append_handle/append_handle_window.h"
#include "db/dti/dti_backend.h"
#include "returned_parcels_fixture.h"
#include "server/lost_commit_session.h"
#include "services/basic_tools/pickers.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;

// Fixture for the case detail dialog. Tests may rewrite the quick phrases (ListType 4 of
// g_cfg_otherlist), which are shared rows of the database, so they are read before each test and
// put back after it.
class CaseDetail : public ParcelsOnServer {
 protected:
  void SetUp() override {
    ParcelsOnServer::SetUp();
    // Each entry is "id=phrase". TearDown splits at the first '=', so a phrase that itself
    // contains '=' comes back whole.
    phrases_ = Column("SELECT CONCAT(RecID, '=', ListValue) FROM g_cfg_otherlist WHERE ListType=4 ORDER BY RecID");
  }
  void TearDown() override {
    // The whole list goes first, because SetPhrases leaves rows with ids of their own that the
    // inserts below would not replace.
    Exec("DELETE FROM g_cfg_otherlist WHERE ListType=4");
    for (const std::string& p : phrases_) {
      const std::string id = p.substr(0, p.find('=')), value = p.substr(p.find('=') + 1);
      // ListNO is not part of the saved text and is derived from the id: 29500 gets slot '1', any
      // other id slot '3'.
      Exec("INSERT INTO g_cfg_otherlist (RecID, ListType, ListNO, ListValue) VALUES (" + id + ", 4, IF(" + id +
           "=29500, '1', '3'), '" + value + "')");
    }
    ParcelsOnServer::TearDown();
  }
  // Opens the dialog by its registered name and lets act drive it; the parameter map lives on this
  // stack frame while Run is working. The result is 1 after a save and also after a save refused
  // as outdated, 2 after closing through the frame, and -1 when the case id is 0.
  int Open(int caseId, int view, std::function<void(htmlayout::CCoolWindow*)> act) {
    json::value m = json::value::make_map();
    m.set_item("CaseID", json::value(caseId));
    m.set_item("bView", json::value(view));
    return Run("ServicesCaseDetailWindow", &m, std::move(act));
  }
  // Returns the log lines a test has added, oldest first. Ids 28800 to 28999 are left out as the
  // range of the demo rows, so an empty result means that nothing was logged.
  std::vector<std::string> NewLogs(int caseId) {
    return Column("SELECT LogDetail FROM g_services_caselog WHERE CaseID=" + std::to_string(caseId) +
                  " AND RecID NOT BETWEEN 28800 AND 28999 ORDER BY RecID");
  }
  // Replaces the whole list, so a slot that is not passed has no row at all, while a slot passed
  // with an empty text has a row with an empty phrase.
  void SetPhrases(const std::vector<std::pair<int, std::string>>& slots) {
    Exec("DELETE FROM g_cfg_otherlist WHERE ListType=4");
    for (const auto& [slot, text] : slots)
      Exec("INSERT INTO g_cfg_otherlist (ListType, ListNO, ListValue) VALUES (4, '" + std::to_string(slot) + "', '" +
           text + "')");
  }

 private:
  std::vector<std::string> phrases_;
};

// The limit is three characters: the seven of the first phrase are cut to three plus dots, while a
// phrase of exactly three stays whole. An empty phrase gets the placeholder caption.
TEST(AppendHandleCaptions, ThreeCharactersAndDotsOrWaitingForSetUp) {
  EXPECT_EQ(append_handle::PhraseCaption(L"已联系客户处理"), L"已联系...");
  EXPECT_EQ(append_handle::PhraseCaption(L"已退款"), L"已退款");
  EXPECT_EQ(append_handle::PhraseCaption(L""), L"(待启用)");
}

// One save writes one log line, with a piece for each changed field giving its old and new value.
// The priority is logged by its caption, 紧急, but stored as its number, 4.
TEST_F(CaseDetail, APhoneAndAPriorityChangeAreLoggedInPageOrderAndStored) {
  EXPECT_EQ(Open(kPlainCase, 0, [&](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(Text(w, "#sel_thecause > caption"), L"错发");
              EXPECT_FALSE(Find(w, L"#sel_shop").get_state(htmlayout::STATE_DISABLED));
              TypeInto(w, L"#edt_tel", L"13900000000");
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(4)));
              // Lets work queued by the choice run before the save reads the page.
              qvview::Pump();
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(NewLogs(kPlainCase),
            (std::vector<std::string>{"修改事务:联系电话从\"13928800002\"修改为\"13900000000\"; 标记从\"一般\"修改为\"紧急\"; "}));
  // The first two columns carry the edits; the others show that the save left untouched fields as
  // they were.
  EXPECT_EQ(One("SELECT CONCAT_WS('|', Tel, FlagID, CaseType, Summary, ShopID, AssignedStaff) FROM g_services_caselist "
                "WHERE CaseID=28802"),
            "13900000000|4|28803|颜色发错|2|1");
}

// The commit runs on the server and its answer never comes back: the log line read back
// says saved, the dialog ends as after a save and the change is logged once.
TEST_F(CaseDetail, ASaveWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  // Declared outside the block so that it can be checked after the session wrapper is gone.
  int result = 0;
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    result = Open(kPlainCase, 0, [&](htmlayout::CCoolWindow* w) {
      TypeInto(w, L"#edt_tel", L"13900000001");
      // Armed only now, so the queries that loaded the case are not affected and the lost reply
      // belongs to the save.
      lost.Arm();
      Click(w, L"#btn_save");
      // Proves that the reply really was dropped; an ordinary save would also end with 1 and one
      // log line.
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  // A save repeated after the reconnect would show up here as a second line.
  EXPECT_EQ(NewLogs(kPlainCase), (std::vector<std::string>{"修改事务:联系电话从\"13928800002\"修改为\"13900000001\"; "}));
  EXPECT_EQ(One("SELECT Tel FROM g_services_caselist WHERE CaseID=28802"), "13900000001");
}

// The empty summary is only a question, the empty content a refusal. Three clicks on save use the
// three boxes below in order: No on the first, Yes and then the refusal on the second, none on the
// third.
TEST_F(CaseDetail, SavingUnchangedLogsTheBareTitleAndTheContentIsRequired) {
  boxes_.ExpectMessageBox(win::IDNO).Text(L"该事物主题为空，确定是否继续？");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该事物主题为空，确定是否继续？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"事务内容为空!");
  EXPECT_EQ(Open(kPlainCase, 0, [&](htmlayout::CCoolWindow* w) {
              TypeInto(w, L"#edt_summary", L"");
              Click(w, L"#btn_save");  // No: stays
              // Kept so that the exact text can be put back; any difference would be logged as a
              // change by the last save.
              const std::wstring content = Text(w, "#edt_caseinfo");
              SetCtrlText(w, "#edt_caseinfo", L"");
              Click(w, L"#btn_save");  // Yes, then the empty content refuses
              // -1 is the value while the dialog is still open, so the refusal did not end it.
              EXPECT_EQ(w->ModalResult, -1);
              SetCtrlText(w, "#edt_caseinfo", content.c_str());
              TypeInto(w, L"#edt_summary", L"颜色发错");
              Click(w, L"#btn_save");
            }),
            1);
  // Both fields are back to their loaded texts, so the comparison finds nothing to add after the
  // title.
  EXPECT_EQ(NewLogs(kPlainCase), (std::vector<std::string>{"修改事务:"}));
}

// Two failures with different endings: an outdated case closes the dialog, since its loaded data
// can no longer be saved, while an update refused by the server leaves it open with the user's
// input.
TEST_F(CaseDetail, ASaveOverAnotherSessionsChangeIsRefusedAndAFailedUpdateKeepsTheDialog) {
  soci::session other;
  // A second connection makes the change, so the dialog's own session knows nothing of it.
  soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"事务已被修改，请重新加载！");
  // The case is already loaded when this function runs, so the change time held by the dialog is
  // older than the one the update sets.
  EXPECT_EQ(Open(kPlainCase, 0, [&](htmlayout::CCoolWindow* w) {
              // Saved elsewhere within the same second: the trigger still moves the time on.
              ExecuteWithValues(other, "UPDATE g_services_caselist SET Adr='另一个地址' WHERE CaseID=28802");
              TypeInto(w, L"#edt_tel", L"13900000001");
              Click(w, L"#btn_save");
            }),
            1);
  other.close();
  // The old phone next to the new address shows that the refused save wrote none of its fields
  // over the other session's.
  EXPECT_EQ(One("SELECT CONCAT_WS('|', Tel, Adr) FROM g_services_caselist WHERE CaseID=28802"), "13928800002|另一个地址");
  EXPECT_TRUE(NewLogs(kPlainCase).empty());

  // The server refuses the update: the message is shown, nothing is logged, the dialog stays.
  Refuse("g_services_caselist", "Tel='13900000002'");
  // No text is pinned here, as the wording comes with the server's error.
  boxes_.ExpectMessageBox(win::IDOK);
  EXPECT_EQ(Open(kPlainCase, 0, [&](htmlayout::CCoolWindow* w) {
              TypeInto(w, L"#edt_tel", L"13900000002");
              Click(w, L"#btn_save");
              EXPECT_EQ(w->ModalResult, -1);
              // The dialog is still open after the failed save and has to be closed here, or the
              // modal run would not return.
              CloseThroughFrame(w);
            }),
            2);
  EXPECT_TRUE(NewLogs(kPlainCase).empty());
}

TEST_F(CaseDetail, TheDocumentOpenerShowsTheOrdersCaseReadOnly) {
  // Set inside the callback and checked at the end; without it the test would pass even if the
  // checks never ran.
  bool checked = false;
  // Queued before the opener is called, because that call returns only once the dialog has closed.
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    checked = true;
    EXPECT_EQ(GetWindowRegistryName(w), "ServicesCaseDetailWindow");
    EXPECT_TRUE(Find(w, L"#main_div").get_state(htmlayout::STATE_DISABLED));
    EXPECT_TRUE(Find(w, L"#btn_append").get_state(htmlayout::STATE_DISABLED));
    EXPECT_EQ(Find(w, L"#savearea").get_style_attribute(L"display"), L"none");
    EXPECT_TRUE(Find(w, L"#sel_shop").get_state(htmlayout::STATE_DISABLED));
    EXPECT_EQ(Text(w, "#edt_tradeno"), L"QT2026128801");
    EXPECT_EQ(Text(w, "#sel_thecause > caption"), L"少件");
    EXPECT_GE(Find(w, L"#tb_loglist").children_count(), 3u);  // header and two log lines
    CloseThroughFrame(w);
  });
  EXPECT_EQ(BasicTools::OpenDocumentByType(19, nullptr, kOrderCase), 2);
  EXPECT_TRUE(checked);
  // A case id of 0 is refused with a message, so there is no window to drive and act stays empty.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的界面交互,请重新打开窗口!");
  EXPECT_EQ(Open(0, 0, {}), -1);
}

// Three visits to the note dialog (saved, cancelled, saved) and then a save of the case, all
// within one opening, so the dialog has to keep up with the change time its own notes move on.
TEST_F(CaseDetail, AnAppendedNoteIsStampedPutFirstAndLoggedAndTheSaveStillWorks) {
  SetPhrases({{1, "已联系客户处理"}, {2, "已退款"}, {3, ""}});
  // Two boxes for three visits: the cancelled one reports nothing.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"追加处理成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"追加处理成功!");
  std::wstring captions, titles, typed;
  EXPECT_EQ(Open(kPlainCase, 0, [&](htmlayout::CCoolWindow* w) {
              // Each driver is set before the click on #btn_append, because that click runs the
              // note dialog and comes back only after it has closed.
              InActiveDialog("AppendHandleWindow", [&](htmlayout::CCoolWindow* d) {
                for (const char* b : {"#btn_qt1", "#btn_qt2", "#btn_qt3"}) {
                  captions += Text(d, b) + L"|";
                  titles += Find(d, qv::Utf8ToWide(b).c_str()).get_attribute(L"title", L"") + L"|";
                }
                TypeInto(d, L"#append_txt", L"草稿备注");
                // The selected "草稿" alone is replaced by the phrase, the caret then stands
                // after it, and the next phrase goes in there, before "备注".
                Find(d, L"#append_txt").xcall("setSelection", {json::value(0), json::value(2)});
                // Replacing characters 0 to 2 leaves "已联系客户处理备注" with the caret at 7, where the
                // second phrase is then inserted.
                Click(d, L"#btn_qt1");
                Click(d, L"#btn_qt2");
                typed = Text(d, "#append_txt");
                Click(d, L"#btn_save");
              });
              Click(w, L"#btn_append");
              // Cancelled: nothing is written.
              InActiveDialog("AppendHandleWindow", [&](htmlayout::CCoolWindow* d) { Click(d, L"#btn_cancel"); });
              Click(w, L"#btn_append");
              InActiveDialog("AppendHandleWindow", [&](htmlayout::CCoolWindow* d) {
                TypeInto(d, L"#append_txt", L"第二条");
                // the user stands between "第二" and "条": the phrase goes in there
                Find(d, L"#append_txt").xcall("setSelection", {json::value(2), json::value(2)});
                Click(d, L"#btn_qt2");
                Click(d, L"#btn_save");
              });
              Click(w, L"#btn_append");
              // The notes moved the change time on; the dialog's own save is not refused.
              TypeInto(w, L"#edt_adr", L"北京市朝阳区建国路99号");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(captions, L"已联系...|已退款|(待启用)|");
  // The title holds the full phrase where the caption is cut; the empty slot shows the placeholder
  // in both.
  EXPECT_EQ(titles, L"已联系客户处理|已退款|(待启用)|");
  EXPECT_EQ(typed, L"已联系客户处理已退款备注");
  const std::string handle = One("SELECT HandleInfo FROM g_services_caselist WHERE CaseID=28802");
  const std::vector<std::string> logs = NewLogs(kPlainCase);
  // Two notes and one save of the case. It stops the test here, as the lines below index into the
  // list.
  ASSERT_EQ(logs.size(), 3u);
  // "note(user yyyy-mm-dd hh:mm:ss)\r", the newest first, and the log holds the same text.
  const std::string first = "已联系客户处理已退款备注(admin ", second = "第二已退款条(admin ";
  // Lengths are in UTF-8 bytes. Each note adds 21 to its known start: 19 for the time, one for ")"
  // and one for "\r".
  ASSERT_EQ(handle.size(), second.size() + 21 + first.size() + 21);
  EXPECT_EQ(handle.substr(0, second.size()), second);
  // Skips the 19 characters of the time, whose value the test cannot know, and checks what closes
  // the stamp.
  EXPECT_EQ(handle.substr(second.size() + 19, 2), ")\r");
  EXPECT_EQ(handle.substr(second.size() + 21, first.size()), first);
  EXPECT_EQ(handle.back(), '\r');
  // The log runs oldest first but HandleInfo newest first, so the first log line matches the tail
  // of the field.
  EXPECT_EQ(logs[0], "追加处理:" + handle.substr(second.size() + 21));
  EXPECT_EQ(logs[1], "追加处理:" + handle.substr(0, second.size() + 21));
  // Only the address is listed: the notes added meanwhile do not count as an edit of the case.
  EXPECT_EQ(logs[2], "修改事务:地址从\"北京市朝阳区建国路88号\"修改为\"北京市朝阳区建国路99号\"; ");
}

// Without a parameter the note dialog ends with 2, the same result as a cancel, where the case
// detail gives -1.
TEST_F(CaseDetail, TheNoteDialogWithoutAParameterCloses) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的界面交互,请重新打开界面！");
  EXPECT_EQ(Run("AppendHandleWindow", nullptr, {}), 2);
}

}  // namespace
}  // namespace qvtest
