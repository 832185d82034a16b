// The picture source dialog opened by name as the goods editors open it: the typed
// address, a file of the goods-picture folder (inside it by real path only, name and
// size limits) and an upload to the loopback picture server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/localconfig/local_config.h"
#include "goods/goods_pic_select/goods_pic_select_window.h"
#include "picker_fixture.h"
#include "services/basic_tools/sys_config.h"
#include "services/pictures/goods_pictures.h"
#include "support/http_test_server.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// A 1 x 1 PNG.
const std::string kPng(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\n"
    "IDATx\x9c" "c\0\x01\0\0\x05\0\x01\r\n-\xb4\0\0\0\0IEND\xae" "B`\x82",
    67);

// Sets up a picture folder of its own in a temporary directory and opens the dialog with an empty
// map as its parameter; the tests judge it by the dialog's result and by what the map holds
// afterwards.
class PicSelect : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    folder_ = fs::path(root_.path()) / "images";
    fs::create_directories(folder_ / "sub");
    // A sibling whose name begins with the picture folder's name: a check that compares only the
    // leading text "images" would let its files through.
    fs::create_directories(root_.path() / "images2");
    // The setting has to be in the local config before InitGoodsPictureFolder, and the reset
    // between them drops what an earlier test left in memory.
    LocalConfigSession() << "insert into config(key, value) values('setting_goodspic_directory', '" +
                                folder_.string() + "')";
    ResetPictureSupportForTest();
    InitGoodsPictureFolder();
  }
  void TearDown() override {
    ResetPictureSupportForTest();
    standIns_.reset();
    PickerOnServer::TearDown();
  }
  // Writes a file of exactly the given size, making its folders as needed. The content is filler
  // and no picture, which is enough because the local way is tested on path, name and size.
  fs::path File(const fs::path& path, std::size_t bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'p');
    return path;
  }
  // Picks the way and presses "确定" once; the choice map afterwards.
  int Choose(int way, json::value& choice, int presses = 1) {
    // Returns the dialog's result: 1 when a picture was handed over, with the map filled in.
    return Run("GoodsPicSelectWindow", &choice, [&](htmlayout::CCoolWindow* w) {
      in::Click(Find(w, (L"[field='CheckID'][value='" + std::to_wstring(way) + L"']").c_str()));
      for (int i = 0; i < presses; ++i) in::Click(Find(w, L"#btn_save"));
    });
  }
  // Made on first use, so tests that need no replaced window run without any.
  StandInWindows& StandIns() {
    if (!standIns_) standIns_ = std::make_unique<StandInWindows>();
    return *standIns_;
  }

  TempDir root_;
  fs::path folder_;
  std::unique_ptr<StandInWindows> standIns_;
};

TEST_F(PicSelect, LocalFileMustLieInsideThePictureFolder) {
  const std::wstring folderText = GetGoodsPictureFolder();
  // The folder text ends in a slash; the refusal message and the file dialog's start folder below
  // use it in this form.
  ASSERT_EQ(folderText, qv::Utf8ToWide(folder_.string() + "/"));
  // A link that lies inside the folder by its path but leads out of it. Only resolving the path
  // tells the two apart.
  fs::create_directory_symlink(root_.path() / "images2", folder_ / "link_out");
  File(root_.path() / "images2" / "x.png", 10);
  // 96 letters and ".png" make 100 characters, the longest name taken; 97 letters make 101, the
  // first one refused.
  const std::string name100 = std::string(96, 'n') + ".png", name101 = std::string(97, 'n') + ".png";
  const std::wstring outside = L"请拷贝到指定目录" + folderText;
  // The size limit falls between 513023 and 513024 bytes. 513024 is 501 x 1024, so in whole
  // kilobytes, rounded down, the one counts as 500 and passes while the other counts as 501 and is
  // refused.
  struct Case {
    const char* what;
    fs::path pick;
    std::size_t bytes;     // written when not 0
    std::wstring refusal;  // empty: taken
  } cases[] = {
      {"sub-folder", folder_ / "sub" / "a.png", 100, L""},
      {"other folder with the folder's name as prefix", root_.path() / "images2" / "x.png", 0, outside},
      {"other letter case", root_.path() / "IMAGES" / "a.png", 100, outside},
      {"dot-dot out", folder_ / ".." / "images2" / "x.png", 0, outside},
      {"symlink out", folder_ / "link_out" / "x.png", 0, outside},
      {"name of 100 characters", folder_ / name100, 10, L""},
      {"name of 101 characters", folder_ / name101, 10, L"图片文件名过长"},
      {"512000 bytes", folder_ / "a.jpg", 512000, L""},
      {"513023 bytes", folder_ / "b.jpg", 513023, L""},
      {"513024 bytes", folder_ / "c.jpg", 513024, L"商品图片大小不得超过500KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases with 0 bytes pick the x.png written above, reached by three different paths, and must
    // not overwrite it.
    if (c.bytes) File(c.pick, c.bytes);
    boxes_.ExpectFileDialog(win::FileDialogKind::Open, qv::Utf8ToWide(c.pick.string()))
        .Check([&](const win::FileDialogRequest& r) { EXPECT_EQ(r.initialDir, folderText); });
    if (!c.refusal.empty()) boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal).Caption(L"雀洛管理系统");
    json::value choice;
    const int result = Choose(2, choice);
    if (c.refusal.empty()) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(choice.get_item("nType").get(0), 2);
      // The resolved path is handed back, not the text that was picked.
      EXPECT_EQ(choice.get_item("picSrc").get_chars(), qv::Utf8ToWide(fs::canonical(c.pick).string()));
    } else {
      // A refusal must leave the map as it was, since the caller reads its picture from there.
      EXPECT_NE(result, 1);
      EXPECT_FALSE(choice.is_map()) << "nothing is handed back";
    }
  }
  // A cancelled pick leaves the dialog open and the map untouched.
  boxes_.ExpectFileDialog(win::FileDialogKind::Open, L"");
  json::value choice;
  EXPECT_NE(Choose(2, choice), 1);
  EXPECT_FALSE(choice.is_map());
}

TEST_F(PicSelect, TypedAddress) {
  struct Case {
    int result;          // of the prompt
    std::wstring typed;
    std::wstring message;
    int dialog;          // result of the picture dialog
  } cases[] = {
      {1, L" http://pic.example/a b.jpg", L"", 1},
      {1, L"", L"网络图片链接不能为空!", 0},
      {2, L"http://never", L"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    // Fresh for each case, so the check of the hint also proves that the prompt was opened this
    // time.
    std::wstring hint;
    StandIns().Register("FeedBackWindow", c.result, [&](const StandInRun&, void* param) {
      auto* map = static_cast<json::value*>(param);
      hint = map->get_item("hint").get_chars();
      // The text is written even when the prompt returns 2, so the third case shows that the
      // result decides and not the text left in the map.
      map->set_item("feedback", json::value(c.typed));
    });
    if (!c.message.empty()) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    json::value choice;
    const int result = Choose(1, choice);
    EXPECT_EQ(hint, L"网络图片链接：");
    if (c.dialog == 1) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(choice.get_item("nType").get(0), 1);
      EXPECT_EQ(choice.get_item("picSrc").get_chars(), c.typed);  // as typed, blanks kept
    } else {
      EXPECT_NE(result, 1);
      EXPECT_FALSE(choice.is_map());
    }
  }
}

TEST_F(PicSelect, UploadThroughThePictureServer) {
  HttpTestServer server;
  server.SetUploadAnswer(R"({"url":"https://img.example.com/g/up.png"})");
  // The dialog finds the upload address in the system setting, so this must be in place before it
  // opens.
  BasicTools::SetSysConfig(kPictureUploadUrlKey, server.Url("/upload"));
  // Lies beside the picture folder and not in it: the folder rule holds for local files, not for
  // uploads.
  const fs::path picture = root_.path() / "up.png";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is picked.
  std::ofstream(picture, std::ios::binary) << kPng;
  boxes_.ExpectFileDialog(win::FileDialogKind::Open, qv::Utf8ToWide(picture.string()));
  json::value choice;
  EXPECT_EQ(Choose(3, choice), 1);
  // Way 3 was chosen, yet the map says 1: an uploaded picture comes back as an address, just like
  // a typed one.
  EXPECT_EQ(choice.get_item("nType").get(0), 1);
  EXPECT_EQ(choice.get_item("picSrc").get_chars(), L"https://img.example.com/g/up.png");
  EXPECT_EQ(server.Requests().size(), 1u);
  // Cancelled upload: the dialog stays, nothing is handed back.
  boxes_.ExpectFileDialog(win::FileDialogKind::Open, L"");
  json::value none;
  EXPECT_NE(Choose(3, none), 1);
  EXPECT_FALSE(none.is_map());
  // The setting would outlive this test's server and send later uploads to an address where
  // nothing answers.
  ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey='sys_picture_upload_url'");
}

TEST_F(PicSelect, CancelEndsWithTwo) {
  json::value choice;
  const int result = Run("GoodsPicSelectWindow", &choice,
                         [](htmlayout::CCoolWindow* w) { in::Click(Find(w, L".btn_cancel")); });
  // Cancel has a result of its own, checked exactly here, where the refusals above only rule out
  // 1.
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(choice.is_map());
}

}  // namespace
}  // namespace qvtest
