// Picture uploads: the chosen file reaches the server as a multipart field; files
// that are empty, too large or no pictures are refused before any request.
#include <filesystem>

#include "db/support/http.h"
#include "platform/base/textconv.h"
#include "services/pictures/goods_pictures.h"
#include "services_fixture.h"
#include "support/http_test_server.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace qvtest {

// Runs UploadPicture from the file dialog to the returned address, against an HTTP server inside
// the test. A test sets the server's answer and the configured address, queues the dialog's choice
// and any expected message box, and only then calls UploadPicture, which returns an empty string
// on failure. MakePicture supplies real image bytes; it is declared outside the unnamed namespace
// so that it links to its definition in another test source.
std::string MakePicture(int w, int h, const char* type);  // goods_pictures_test.cpp

namespace {

class UploadPictureTest : public ServicesTest {
 protected:
  // The base set-up runs first because SetServer needs its database. Tests start from a working
  // server and change only what they are about.
  void SetUp() override {
    ServicesTest::SetUp();
    server_.SetUploadAnswer(R"({"url":"https://img.example.com/g/abc.png"})");
    SetServer(server_.Url("/upload"));
  }
  // Deleting first keeps one row per key however often a test switches servers; an empty url
  // leaves no row, which is the unconfigured state.
  void SetServer(const std::string& url) {
    db_.Exec("delete from g_cfg_sys where CfgKey='sys_picture_upload_url'");
    if (!url.empty())
      db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('sys_picture_upload_url', '" + url + "')");
  }
  // Writes the file and queues one dialog answer, so it is needed once before each UploadPicture
  // call that should find a file.
  std::wstring Choose(const std::string& name, const std::string& bytes) {
    fs::path p = dir_ / name;
    WriteFileBytes(p, bytes);
    boxes_.ExpectFileDialog(win::FileDialogKind::Open, qv::Utf8ToWide(p.string()));
    return qv::Utf8ToWide(p.string());
  }

  TempDir dir_;
  HttpTestServer server_;
};

TEST_F(UploadPictureTest, TheChosenPictureReachesTheServer) {
  std::string png = MakePicture(30, 20, "png");
  Choose("商品.png", png);
  EXPECT_EQ(UploadPicture(nullptr), L"https://img.example.com/g/abc.png");
  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].files.size(), 1u);
  EXPECT_EQ(requests[0].files[0].name, "file");
  // Only the file name is sent, not its directory, and its Chinese characters arrive as UTF-8.
  EXPECT_EQ(requests[0].files[0].filename, "商品.png");
  EXPECT_EQ(requests[0].files[0].contentType, "image/png");
  EXPECT_EQ(requests[0].files[0].content, png);
  // The dialog offered the three picture kinds.
  auto dialogs = boxes_.FileDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  ASSERT_FALSE(dialogs[0].filters.empty());
  EXPECT_EQ(dialogs[0].filters[0].second, L"*.jpg;*.png;*.bmp");
}

TEST_F(UploadPictureTest, UnfitFilesAreRefusedWithoutARequest) {
  std::string jpeg = MakePicture(10, 10, "jpeg");
  // Each row fails for one reason. renamed.jpg has a good extension but foreign bytes; looks.png
  // has a real PNG signature before garbage, so testing the signature alone would not do;
  // picture.gif holds a valid JPEG and fails by its extension.
  struct Case {
    const char* name;
    std::string bytes;
    const wchar_t* message;
  } cases[] = {
      {"empty.jpg", "", L"图片文件为空"},
      {"large.jpg", jpeg + std::string(1024 * 1024, '\0'), L"图片大小不能超过1M"},
      {"renamed.jpg", "%PDF-1.4 this is no picture", L"所选文件不是有效的图片"},
      {"looks.png", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage", L"所选文件不是有效的图片"},
      {"picture.gif", jpeg, L"请选择jpg、png或bmp格式的图片"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choose(c.name, c.bytes);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message).Caption(L"雀洛管理系统");
    EXPECT_EQ(UploadPicture(nullptr), L"");
  }
  // Must be read before the next upload, which does reach the server.
  EXPECT_TRUE(server_.Requests().empty());
  // Exactly 1 MB is still taken.
  std::string full = jpeg + std::string(1024 * 1024 - jpeg.size(), '\0');
  // The padding brings the file to 1048576 bytes, so the limit is inclusive, and zeros after the
  // JPEG data do not make it invalid.
  Choose("full.jpg", full);
  EXPECT_NE(UploadPicture(nullptr), L"");
}

TEST_F(UploadPictureTest, CancelNoServerAndBadAnswers) {
  // An empty path stands for a cancelled dialog; no message box is queued, as cancelling is not an
  // error.
  boxes_.ExpectFileDialog(win::FileDialogKind::Open, L"");
  EXPECT_EQ(UploadPicture(nullptr), L"");

  std::string bmp = MakePicture(8, 8, "bmp");
  SetServer("");
  Choose("a.bmp", bmp);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"未设置图片上传服务器地址");
  EXPECT_EQ(UploadPicture(nullptr), L"");

  SetServer(server_.Url("/upload"));
  // No url, no JSON, an address that is not a web address, and a url that is a number: all end in
  // the same message.
  for (const char* answer : {"{}", "not json", R"({"url":"file:///etc/passwd"})", R"({"url":5})"}) {
    SCOPED_TRACE(answer);
    server_.SetUploadAnswer(answer);
    Choose("a.bmp", bmp);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"上传图片失败");
    EXPECT_EQ(UploadPicture(nullptr), L"");
  }
  SetServer(server_.Url("/status/500"));
  Choose("a.bmp", bmp);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"上传图片失败");
  EXPECT_EQ(UploadPicture(nullptr), L"");
}

TEST_F(UploadPictureTest, HttpsServersMustShowATrustedCertificate) {
  TempDir certs;
  // Declared after certs, so the server is destroyed before the directory it was given.
  HttpTestServer tls(true, certs.path().string());
  tls.SetUploadAnswer(R"({"url":"https://img.example.com/g/t.png"})");
  SetServer(tls.Url("/upload"));
  std::string png = MakePicture(5, 5, "png");
  Choose("a.png", png);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"上传图片失败");
  EXPECT_EQ(UploadPicture(nullptr), L"");
  // The connection fails at the certificate, before any picture data is sent.
  EXPECT_TRUE(tls.Requests().empty());

  HttpSettings trust;
  trust.extraCaFile = tls.CaFile();
  SetHttpSettings(trust);
  Choose("a.png", png);
  EXPECT_EQ(UploadPicture(nullptr), L"https://img.example.com/g/t.png");
  // The settings outlive this test, so they are reset, and before the ASSERT below, which could
  // leave the function early.
  SetHttpSettings(HttpSettings());
  ASSERT_EQ(tls.Requests().size(), 1u);
  EXPECT_EQ(tls.Requests()[0].files.at(0).content, png);
}

}  // namespace
}  // namespace qvtest
