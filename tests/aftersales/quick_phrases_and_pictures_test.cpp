// The quick phrases dialog and the case lists' picture operations on the private
// MariaDB: all three phrases or none, and pictures stored, removed and logged together.
#include <gtest/gtest.h>

#include <filesystem>

#include "aftersales/common/case_pictures.h"
#include "aftersales/service_case_fixture.h"
#include "server/lost_commit_session.h"
#include "support/http_test_server.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;
namespace fs = std::filesystem;

namespace qvtest {
namespace {

// Both the expected and the refused saves are judged by the rows left in g_cfg_otherlist, not by
// what the dialog shows.
class QuickPhrases : public ServiceCaseOnServer {
 protected:
  // An emptied phrase gives "2:", while a slot without a row gives no entry at all, so the tests
  // can tell the two apart. RecID settles the order should a slot ever hold two rows.
  std::vector<std::string> Slots() {
    return Column("SELECT CONCAT(ListNO, ':', ListValue) FROM g_cfg_otherlist WHERE ListType=4 ORDER BY ListNO, RecID");
  }
};

TEST_F(QuickPhrases, ShowsTheStoredSlotsAndSavesAllThree) {
  std::wstring shown;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(Run("QuickInputSetWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
              // Slot 2 has no row yet, so its box adds nothing between two bars and the expected
              // text contains "||".
              for (const wchar_t* sel : {L"[orderpos='1']", L"[orderpos='2']", L"[orderpos='3']"})
                shown += ElementValueText(Find(w, sel), L"") + L"|";
              // The apostrophe would end a quoted SQL text early if the phrase went into the
              // statement unescaped, so it has to come back unchanged.
              Type(w, L"[orderpos='1']", L"您好，O'Neil");
              Type(w, L"[orderpos='3']", L"");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(shown, L"已联系客户，等待回复||已登记补偿，待财务处理|");
  // The empty slot 2 is a row now; an emptied phrase stays a row.
  EXPECT_EQ(Slots(), (std::vector<std::string>{"1:您好，O'Neil", "2:", "3:"}));
  // Cancelling returns 2 and a successful save returns 1; callers can tell them apart by the
  // result alone.
  EXPECT_EQ(Run("QuickInputSetWindow", nullptr, [&](htmlayout::CCoolWindow* w) { Click(w, L".btn_cancel"); }), 2);
}

TEST_F(QuickPhrases, AFailingSlotLeavesTheOthersAsTheyWere) {
  // The refusal hangs on slot 2's new text only. Slot 1's change is acceptable by itself, so
  // finding it absent afterwards shows that the slots are saved as a unit.
  Refuse("g_cfg_otherlist", "ListType = 4 AND ListValue = '坏'");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  EXPECT_EQ(Run("QuickInputSetWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
              Type(w, L"[orderpos='1']", L"改过");
              Type(w, L"[orderpos='2']", L"坏");
              Click(w, L"#btn_save");
              // A failed save leaves the dialog open, so the test has to close it, which gives 2
              // instead of 1.
              CloseThroughFrame(w);
            }),
            2);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"1:已联系客户，等待回复", "3:已登记补偿，待财务处理"}));
}

// The commit runs on the server and its answer never comes back: every slot holding
// what was sent says stored; a commit lost on its way leaves the slots and the dialog.
TEST_F(QuickPhrases, ASaveWhoseCommitIsLostIsReadBackFromTheSlots) {
  // One way of losing the commit: `ran` says whether the server carried it out, `told` is the
  // message that must follow, `result` the dialog's result and `slots` the rows expected
  // afterwards.
  struct Case {
    bool ran;
    const wchar_t* told;
    int result;
    std::vector<std::string> slots;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：保存成功!", 1,
       {"1:丢失之后", "2:", "3:已登记补偿，待财务处理"}},
      {false, L"网络中断，快捷短语未保存，已重新连接，请重新保存", 2,
       {"1:已联系客户，等待回复", "3:已登记补偿，待财务处理"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // Both cases start from the same slots. Without this reset the second would find the first
    // one's phrases already stored, and the read-back would match although its own commit never
    // ran.
    Exec("DELETE FROM g_cfg_otherlist WHERE ListType=4 AND ListNO='2'");
    Exec("UPDATE g_cfg_otherlist SET ListValue='已联系客户，等待回复' WHERE ListType=4 AND ListNO='1'");
    int result = 0;
    {
      // The inner block ends the LostCommitSession before the slots are read for the checks below.
      LostCommitSession lost(&s_);
      result = Run("QuickInputSetWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        Type(w, L"[orderpos='1']", L"丢失之后");
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        // Arm lets the commit run and loses its answer; ArmBeforeCommit loses the commit itself.
        // The dialog sees a broken connection both times and can only tell them apart by reading
        // the slots.
        if (c.ran)
          lost.Arm();
        else
          lost.ArmBeforeCommit();
        Click(w, L"#btn_save");
        // Proves that the connection really broke during the save, so the case can't pass on an
        // ordinary one.
        EXPECT_TRUE(lost.Dropped());
        if (!c.ran) CloseThroughFrame(w);
      });
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Slots(), c.slots);
  }
}

// The case lists' picture area: a list row of a case made current in a window that
// holds the area, as the lists are.
class CasePictures : public ServiceCaseOnServer {
 protected:
  // Runs `act` in a window with a picture area and a case list put in by hand. A caseId of 0
  // leaves the list empty, so there is no current row, and no pictures are loaded.
  void WithCase(int caseId, std::function<void(CBaseWindow*)> act) {
    Run("NewServiceCaseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      auto* window = static_cast<CBaseWindow*>(w);
      element list = element::create(*w->root().document(), L"table");
      list.set_attribute(L"id", L"tb_caselist");
      w->root().append(list);
      if (caseId) {
        element row = element::create(*w->root().document(), L"tr");
        row.set_attribute(L"rec_id", std::to_wstring(caseId));
        list.append(row);
        // The picture operations are handed only the window, so the case has to be found there:
        // the row carries its id in rec_id and is marked as the current one by its checked state.
        row.set_state(htmlayout::STATE_CHECKED);
        case_pictures::LoadCasePictures(window, caseId);
      }
      act(window);
    });
  }
  // Names of the pictures stored for a case. In these rows MapValue2 holds the name and MapValue
  // the address.
  std::vector<std::string> Stored(const char* caseId) {
    return Column(std::string("SELECT MapValue2 FROM g_cfg_maplist WHERE MapType=1 AND MapKey='") + caseId + "'");
  }
  // Lines up to lastLog_ are left out, so a test compares only what was logged after that mark.
  std::vector<std::string> Logs(const char* caseId) {
    return Column("SELECT LogDetail FROM g_services_caselog WHERE RecID>" + lastLog_ + " AND CaseID=" + caseId +
                  " ORDER BY RecID");
  }
};

TEST_F(CasePictures, AConfirmedPictureIsStoredAndLoggedACancelledOneIsNot) {
  WithCase(29501, [&](CBaseWindow* w) {
    EXPECT_EQ(PictureNames(w), std::vector<std::wstring>{L"物流截图"});
    // 2 cancels the preview and 1 confirms it. The same address and name are entered both times,
    // so the answer is the only difference between the two attempts.
    previewAnswer_ = 2;
    Prompts({L"https://pictures.example.com/n.jpg", L"新图"});
    // True although nothing gets stored: the result doesn't tell a cancelled picture from a saved
    // one. False is what comes back when no row is current.
    EXPECT_TRUE(case_pictures::AddNetworkPicture(w));
    previewAnswer_ = 1;
    Prompts({L"https://pictures.example.com/n.jpg", L"新图"});
    EXPECT_TRUE(case_pictures::AddNetworkPicture(w));
    EXPECT_EQ(PictureNames(w), (std::vector<std::wstring>{L"物流截图", L"新图"}));
  });
  EXPECT_EQ(Stored("29501"), (std::vector<std::string>{"物流截图", "新图"}));
  EXPECT_EQ(Logs("29501"), std::vector<std::string>{"添加图片:新图"});
}

TEST_F(CasePictures, DeletingOneOfTwoEqualPicturesRemovesBothWithTheirLog) {
  // Adds a second picture with a name the case already has, so the area shows three pictures, two
  // of them alike.
  Exec("INSERT INTO g_cfg_maplist (MapType, MapKey, MapValue, MapValue2) VALUES "
       "(1, '29500', 'https://pictures.example.com/case/29500-box.jpg', '外箱照片')");
  // The answers are used in this order: the first delete is declined and keeps all three pictures,
  // the second is confirmed.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确认要删除该关联图片!");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认要删除该关联图片!");
  WithCase(29500, [&](CBaseWindow* w) {
    EXPECT_EQ(PictureNames(w), (std::vector<std::wstring>{L"外箱照片", L"货品照片", L"外箱照片"}));
    EXPECT_TRUE(case_pictures::DeleteCasePicture(w, Find(w, L"#div_picture [pic_name='外箱照片'] [picture_delete]")));
    EXPECT_EQ(PictureNames(w).size(), 3u);
    EXPECT_TRUE(case_pictures::DeleteCasePicture(w, Find(w, L"#div_picture [pic_name='外箱照片'] [picture_delete]")));
    EXPECT_EQ(PictureNames(w), std::vector<std::wstring>{L"货品照片"});
  });
  EXPECT_EQ(Stored("29500"), std::vector<std::string>{"货品照片"});
  // Two rows went but one line is logged, because the log follows the user's action and not the
  // number of rows.
  EXPECT_EQ(Logs("29500"), std::vector<std::string>{"删除图片:外箱照片"});
}

// The commit runs on the server and its answer never comes back: the log line read back
// says stored, the area shows the picture and it is stored once.
TEST_F(CasePictures, AnAddOrDeleteWhoseCommitReplyIsLostIsReadBackAndDoneOnce) {
  // Filled inside the window and compared after both it and the lost session are gone.
  std::vector<std::wstring> added, deleted;
  {
    LostCommitSession lost(&s_);
    WithCase(29501, [&](CBaseWindow* w) {
      previewAnswer_ = 1;
      Prompts({L"https://pictures.example.com/lost.jpg", L"丢失图"});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：图片已添加");
      lost.Arm();
      EXPECT_TRUE(case_pictures::AddNetworkPicture(w));
      EXPECT_TRUE(lost.Dropped());
      added = PictureNames(w);
      // Deleting asks first and reports afterwards, so the question has to be expected before the
      // message about the lost connection.
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确认要删除该关联图片!");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：图片已删除");
      // Armed again so that the delete loses a commit reply of its own, apart from the one lost by
      // the add.
      lost.Arm();
      EXPECT_TRUE(case_pictures::DeleteCasePicture(w, Find(w, L"#div_picture [pic_name='物流截图'] [picture_delete]")));
      EXPECT_TRUE(lost.Dropped());
      deleted = PictureNames(w);
    });
  }
  EXPECT_EQ(added, (std::vector<std::wstring>{L"物流截图", L"丢失图"}));
  EXPECT_EQ(deleted, std::vector<std::wstring>{L"丢失图"});
  EXPECT_EQ(Stored("29501"), std::vector<std::string>{"丢失图"});
  // Exactly one line for each action: repeating the work after the lost reply would show here as a
  // double entry.
  EXPECT_EQ(Logs("29501"), (std::vector<std::string>{"添加图片:丢失图", "删除图片:物流截图"}));
}

TEST_F(CasePictures, AFailingLogLineKeepsThePictureOutAndTheAreaAsItWas) {
  // Only the log line of an added picture is refused, and only for this case. The picture's own
  // row is acceptable, so its absence shows that it was undone together with the log.
  Refuse("g_services_caselog", "LogDetail LIKE '添加图片:%' AND CaseID = 29502");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"添加失败!");
  WithCase(29502, [&](CBaseWindow* w) {
    Prompts({L"https://pictures.example.com/n.jpg", L"失败的图"});
    case_pictures::AddNetworkPicture(w);
    EXPECT_EQ(PictureNames(w), std::vector<std::wstring>{L"聊天记录"});
  });
  EXPECT_EQ(Stored("29502"), std::vector<std::string>{"聊天记录"});
}

// The upload's answer is the stored address; the user still names and confirms it.
TEST_F(CasePictures, AnUploadedPictureIsNamedPreviewedAndStoredWithTheServersAddress) {
  HttpTestServer server;
  server.SetUploadAnswer(R"({"url":"https://img.example.com/case/up.png"})");
  // MAX returns a row even when the setting is missing, and IFNULL turns its NULL into an empty
  // text, which means "nothing to put back" at the end.
  const std::string oldServer =
      One("SELECT IFNULL(MAX(CfgValue), '') FROM g_cfg_sys WHERE CfgKey='sys_picture_upload_url'");
  Exec("DELETE FROM g_cfg_sys WHERE CfgKey='sys_picture_upload_url'");
  Exec("INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('sys_picture_upload_url', '" + server.Url("/upload") + "')");
  TempDir dir;
  const fs::path file = dir / "破损.png";
  WriteFileBytes(file, ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/check_off.png"));
  WithCase(29501, [&](CBaseWindow* w) {
    // An empty path stands for a file dialog closed without a choice. No name is asked for, and
    // the single request counted at the end belongs to the second call.
    boxes_.ExpectFileDialog(win::FileDialogKind::Open, L"");
    EXPECT_TRUE(case_pictures::UploadLocalPicture(w));
    boxes_.ExpectFileDialog(win::FileDialogKind::Open, qv::Utf8ToWide(file.string()));
    // Only the name is prompted for, unlike a network picture, which needs address and name.
    Prompts({L"上传的图"});
    // Emptied so that the comparison sees this upload's preview alone.
    previewed_.clear();
    EXPECT_TRUE(case_pictures::UploadLocalPicture(w));
    EXPECT_EQ(previewed_, std::vector<std::wstring>{L"https://img.example.com/case/up.png"});
    EXPECT_EQ(PictureNames(w), (std::vector<std::wstring>{L"物流截图", L"上传的图"}));
  });
  Exec("DELETE FROM g_cfg_sys WHERE CfgKey='sys_picture_upload_url'");
  if (!oldServer.empty())
    Exec("INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('sys_picture_upload_url', '" + oldServer + "')");
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(Column("SELECT MapValue FROM g_cfg_maplist WHERE MapType=1 AND MapKey='29501' AND MapValue2='上传的图'"),
            std::vector<std::string>{"https://img.example.com/case/up.png"});
  EXPECT_EQ(Logs("29501"), std::vector<std::string>{"添加图片:上传的图"});
}

TEST_F(CasePictures, WithoutACurrentRowNothingIsAskedOrStoredAndACaseWithoutPicturesShowsOnlyTheButtons) {
  WithCase(0, [&](CBaseWindow* w) {
    EXPECT_FALSE(case_pictures::AddNetworkPicture(w));
    EXPECT_FALSE(case_pictures::UploadLocalPicture(w));
    // The element passed lies outside any picture, and no confirmation box is expected.
    EXPECT_FALSE(case_pictures::DeleteCasePicture(w, Find(w, L"#btn_add_pic")));
    case_pictures::LoadCasePictures(w, 29503);
    const element area = Find(w, L"#div_picture");
    // ASSERT_TRUE leaves only this lambda, which is enough to keep children_count from being
    // called on an empty element.
    ASSERT_TRUE(area);
    EXPECT_EQ(area.children_count(), 2u);
  });
}

}  // namespace
}  // namespace qvtest
