// Goods pictures: the picture folder, references from the database, the picture
// cache fed from a loopback HTTP(S) server, and the watermark pictures.
#include <fontconfig/fontconfig.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdlib.h>

#include <soci/soci.h>
#include <filesystem>

#include "app/core/gui_task.h"
#include "db/localconfig/local_config.h"
#include "db/support/http.h"
#include "db/support/md5.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"
#include "services/pictures/goods_pictures.h"
#include "services/pictures/picture_codec.h"
#include "support/http_test_server.h"
#include "support/test_paths.h"
#include "support/win_fixture.h"

namespace fs = std::filesystem;
using htmlayout::dom::element;

namespace qvtest {

// A w x h picture in the format ("png", "jpeg", "bmp"), red.
std::string MakePicture(int w, int h, const char* type) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
  // The fill colour is read as RGBA, so ff 00 00 ff is opaque red; the picture has no alpha
  // channel to keep the last byte.
  gdk_pixbuf_fill(p, 0xff0000ff);
  gchar* buf = nullptr;
  gsize size = 0;
  GError* err = nullptr;
  gdk_pixbuf_save_to_buffer(p, &buf, &size, type, &err, nullptr);
  g_clear_error(&err);
  g_object_unref(p);
  // Copied by length because picture bytes contain zeros. The buffer belongs to GLib and has to go
  // back through g_free.
  std::string out(buf, size);
  g_free(buf);
  return out;
}

// Pixels of a decoded picture in rows that lie stride bytes apart, which can be more than w *
// channels. With 3 channels and a stride of 16, at(2, 1) points to byte 1 * 16 + 2 * 3 = 22. There
// is no range check, and the pointer is good only while this object lives unchanged.
struct Decoded {
  int w = 0, h = 0, channels = 0, stride = 0;
  std::string pixels;
  const unsigned char* at(int x, int y) const {
    return reinterpret_cast<const unsigned char*>(pixels.data()) + y * stride + x * channels;
  }
};

// A file that cannot be decoded gives a Decoded with zero sizes and no pixels instead of a
// failure, so a test has to check the size before it calls at().
Decoded DecodeFile(const fs::path& p) {
  Decoded d;
  GError* err = nullptr;
  GdkPixbuf* pix = gdk_pixbuf_new_from_file(p.c_str(), &err);
  g_clear_error(&err);
  if (!pix) return d;
  d.w = gdk_pixbuf_get_width(pix);
  d.h = gdk_pixbuf_get_height(pix);
  d.channels = gdk_pixbuf_get_n_channels(pix);
  d.stride = gdk_pixbuf_get_rowstride(pix);
  // The last row of a pixbuf need not carry its padding, so only its real pixels are counted. A 5
  // x 2 picture with 3 channels and stride 16 gives 16 + 15 = 31 bytes; copying 32 could read past
  // the end.
  d.pixels.assign(reinterpret_cast<const char*>(gdk_pixbuf_read_pixels(pix)),
                  static_cast<std::size_t>(d.stride) * (d.h - 1) + d.w * d.channels);
  g_object_unref(pix);
  return d;
}

// Gives each test its own temporary directory holding the data folder, the config database and the
// picture folder. Tests place files or serve them over loopback HTTP, ask GetLocalPicturePath for
// a reference, and then look at the returned path and at the src of an element in doc_. Picture
// support keeps state outside the fixture, so it is reset both before and after a test.
class PicturesTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // The test's own thread plays the UI thread, since WaitForDownloads pumps messages and runs
    // the GUI tasks on it.
    SetUiThreadId(win::GetCurrentThreadId());
    const char* old = ::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer. hadXdg_ is kept apart
    // so that TearDown can tell an unset variable from an empty one.
    if (old) oldXdg_ = old;
    hadXdg_ = old != nullptr;
    ::setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    // The order matters from here: the setting is written into this database, and
    // InitGoodsPictureFolder works from the setting and the existing directory.
    OpenLocalConfigDb("sqlite3://db=\"" + (dir_ / "config.qvx").string() + "\"");
    fs::create_directories(dir_ / "pics");
    SetFolderSetting((dir_ / "pics").string());
    ResetPictureSupportForTest();
    InitGoodsPictureFolder();
  }
  void TearDown() override {
    // Downloads stop before their poster is taken away, and tasks still queued are run while the
    // config database is open. Settings and limits go back to their defaults so that the next test
    // does not inherit them.
    StopAsyncHttp();
    SetHttpTaskPoster(nullptr);
    SetHttpSettings(HttpSettings());
    SetPictureLimits(PictureLimits());
    DrainGuiTasks();
    ResetPictureSupportForTest();
    CloseLocalConfigDb();
    if (hadXdg_)
      ::setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    WinTest::TearDown();
  }

  // Changes the stored value only. The folder in use follows after the next
  // InitGoodsPictureFolder.
  void SetFolderSetting(const std::string& dir) {
    LocalConfigSession()
        << "insert or replace into config(key, value) values('setting_goodspic_directory', ?)",
        soci::use(dir);
  }

  std::string Folder() { return qv::WideToUtf8(GetGoodsPictureFolder()); }

  void StartDownloads() {
    // Set before the downloader starts, so that finished downloads have a way onto the UI thread
    // from the first one on.
    SetHttpTaskPoster([](std::function<void()> f) { PostGuiTask(std::move(f)); });
    // A return of 1 means this call started the downloader; 0 means it was already running. As
    // this is a helper, a failed ASSERT leaves only the helper and the test goes on.
    ASSERT_EQ(StartAsyncHttp(), 1);
  }

  // Runs UI tasks until no picture download is outstanding.
  void WaitForDownloads() {
    // The count is tested before GetMessageW, which blocks until a message comes. With nothing
    // outstanding, waiting first could hang the test.
    while (PendingPictureDownloads() > 0) {
      win::MSG m;
      win::GetMessageW(&m, nullptr, 0, 0);
      DrainGuiTasks();
    }
  }

  // Looks the element up again on each call, so it also finds elements of a page loaded later.
  element Img(const char* id) {
    return doc_.root().find_first((std::wstring(L"#") + qv::Utf8ToWide(id)).c_str());
  }

  TempDir dir_;
  htmlayout::Document doc_;
  std::string oldXdg_;
  bool hadXdg_ = false;
};

TEST_F(PicturesTest, FolderFromTheSettingWhenWritableElseImagesUnderTheDataFolder) {
  EXPECT_EQ(Folder(), (dir_ / "pics").string() + "/");
  // The file is the trace of the write test that InitGoodsPictureFolder makes before it accepts a
  // folder.
  EXPECT_EQ(ReadFileBytes(dir_ / "pics" / ".data"), "test");

  // A folder that cannot take the test file gives way to the per-user folder.
  SetFolderSetting((dir_ / "missing" / "deeper").string());
  InitGoodsPictureFolder();
  std::string images = (dir_ / "xdg" / "Quorvane" / "images").string() + "/";
  EXPECT_EQ(Folder(), images);
  EXPECT_TRUE(fs::is_directory(images));
  // The fallback must not create the configured folder as a side effect.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));

  // A folder setting written with its slash keeps one.
  SetFolderSetting((dir_ / "pics").string() + "/");
  InitGoodsPictureFolder();
  EXPECT_EQ(Folder(), (dir_ / "pics").string() + "/");

  // The start-up takes the folder and starts the downloader, once.
  ResetPictureSupportForTest();
  EXPECT_EQ(Folder(), "");
  InitPictureSupport();
  EXPECT_EQ(Folder(), (dir_ / "pics").string() + "/");
  // A return of 0 proves that InitPictureSupport had already started the downloader.
  EXPECT_EQ(StartAsyncHttp(), 0);
  InitPictureSupport();
  // The shut-down lets the next run start it again.
  StopAsyncHttp();
  RunExitCallbacks();
  InitPictureSupport();
  EXPECT_EQ(Folder(), (dir_ / "pics").string() + "/");
  EXPECT_EQ(StartAsyncHttp(), 0);
}

TEST_F(PicturesTest, ReferencesFromTheDatabase) {
  WriteFileBytes(dir_ / "pics" / "a.png", MakePicture(4, 3, "png"));
  // A real picture outside the folder, so that the refusals below come from the path and not from
  // unreadable content.
  WriteFileBytes(dir_ / "secret.jpg", MakePicture(4, 3, "jpeg"));
  WriteFileBytes(dir_ / "pics" / "fake.jpg", "not a picture at all");
  doc_.LoadHtml("<html><body><img id=p src=old></body></html>");
  struct Case {
    std::wstring ref;
    bool shown;
  } cases[] = {
      {L"", false},
      {L"a.png", true},
      {L"missing.jpg", false},
      {L"fake.jpg", false},  // checked: not a picture
      {L"../secret.jpg", false},
      {qv::Utf8ToWide((dir_ / "secret.jpg").string()), false},
      {L"/etc/passwd", false},
      {L"C:\\x.jpg", false},
      {L"..", false},
      {L"file:///etc/passwd", false},
      {L"sub\\a.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.ref));
    // Put back each round; otherwise the src set by a.png would still be there when the next
    // reference is refused.
    Img("p").set_attribute(L"src", L"old");
    std::wstring path = GetLocalPicturePath(c.ref, Img("p"), true, false, true);
    if (c.shown) {
      std::string expect = (dir_ / "pics" / "a.png").string();
      EXPECT_EQ(qv::WideToUtf8(path), expect);
      EXPECT_EQ(Img("p").get_attribute(L"src", L""), L"file://" + qv::Utf8ToWide(expect));
    } else {
      EXPECT_EQ(path, L"");
      EXPECT_EQ(Img("p").get_attribute(L"src", L""), L"old");
    }
  }
  // A file the user chose on this machine may be named by its absolute path.
  std::wstring own = qv::Utf8ToWide((dir_ / "secret.jpg").string());
  // The last argument admits the same absolute path that the table above sees refused when it is
  // left out. The empty element shows that a path is returned even with nothing to display it in.
  EXPECT_EQ(GetLocalPicturePath(own, element(), true, false, true, true), own);
  // Without the check a file is shown as found.
  EXPECT_NE(GetLocalPicturePath(L"fake.jpg", element(), false, false, true), L"");
}

TEST_F(PicturesTest, ThumbnailsAreSmallAndFollowThePicture) {
  WriteFileBytes(dir_ / "pics" / "big.png", MakePicture(800, 400, "png"));
  doc_.LoadHtml("<html><body><img id=p></body></html>");
  GetLocalPicturePath(L"big.png", Img("p"), true, true, true);
  std::wstring src = Img("p").get_attribute(L"src", L"");
  ASSERT_EQ(src.rfind(L"file://", 0), 0u);
  fs::path thumb = qv::WideToUtf8(src.substr(7));
  EXPECT_EQ(thumb.parent_path().string() + "/", Folder() + kThumbnailFolder + "/");
  Decoded d = DecodeFile(thumb);
  // The longer side is scaled to kThumbnailSide and the ratio is kept, so 800 x 400 comes out half
  // as high as wide.
  EXPECT_EQ(d.w, kThumbnailSide);
  EXPECT_EQ(d.h, kThumbnailSide / 2);

  // A changed picture gets a new thumbnail.
  WriteFileBytes(dir_ / "pics" / "big.png", MakePicture(100, 300, "png"));
  // Sets the picture clearly later than its thumbnail. Both may be written so close together that
  // their times would not tell which is newer.
  fs::last_write_time(dir_ / "pics" / "big.png", fs::last_write_time(thumb) + std::chrono::seconds(5));
  GetLocalPicturePath(L"big.png", Img("p"), true, true, true);
  // Reads the same path again: the new thumbnail replaces the old one. Now the height is the
  // longer side, and the width is 100/300 of it, rounded down.
  d = DecodeFile(thumb);
  EXPECT_EQ(d.w, 100 * kThumbnailSide / 300);
  EXPECT_EQ(d.h, kThumbnailSide);
}

TEST_F(PicturesTest, PictureLimitsRefuseOversizedPictures) {
  WriteFileBytes(dir_ / "pics" / "wide.png", MakePicture(300, 200, "png"));
  WriteFileBytes(dir_ / "pics" / "ok.bmp", MakePicture(20, 10, "bmp"));
  EXPECT_TRUE(CheckPictureFile((dir_ / "pics" / "wide.png").string()));
  EXPECT_TRUE(CheckPictureFile((dir_ / "pics" / "ok.bmp").string()));
  // 300 x 200 is 60000 pixels and the limit is 59999, one too few, while the byte limit is far out
  // of reach.
  SetPictureLimits({1 << 20, 300 * 200 - 1});
  EXPECT_FALSE(CheckPictureFile((dir_ / "pics" / "wide.png").string()));
  // Here the byte limit of 100 must do the refusing, as 40 million pixels are far more than the
  // picture has.
  SetPictureLimits({100, 40'000'000});
  EXPECT_FALSE(CheckPictureFile((dir_ / "pics" / "wide.png").string()));
  // A truncated picture is not a picture.
  std::string png = MakePicture(50, 50, "png");
  // A PNG's signature and header chunk take 33 bytes, so width and height are still readable in
  // the 45 that remain. Reading the size alone would let this file pass.
  WriteFileBytes(dir_ / "pics" / "cut.png", png.substr(0, 45));
  SetPictureLimits(PictureLimits());
  EXPECT_FALSE(CheckPictureFile((dir_ / "pics" / "cut.png").string()));
  // A BMP information header of a size no version has (here 4 GB, which the decoder
  // would allocate) or beyond the file's end is refused before decoding.
  for (const std::string& size : {std::string("\x00\xFF\xFF\xFF", 4), std::string("\x7C\x00\x00\x00", 4)}) {
    std::string bmp = MakePicture(20, 10, "bmp");
    // Byte 14 of a BMP holds the information header's size, lowest byte first. The first value
    // reads as 0xFFFFFF00. The second is 124, so the header would end at byte 138 of a file cut to
    // 114.
    bmp.replace(14, 4, size);
    if (size[0] == '\x7C') bmp.resize(14 + 100);
    WriteFileBytes(dir_ / "pics" / "claims.bmp", bmp);
    EXPECT_FALSE(CheckPictureFile((dir_ / "pics" / "claims.bmp").string()));
  }
  // So is a BMP whose pixels are said to start beyond its end (about 4 GB in) or inside
  // its headers.
  for (const std::string& offset : {std::string("\x00\xFF\xFF\xFF", 4), std::string("\x10\x00\x00\x00", 4)}) {
    std::string bmp = MakePicture(20, 10, "bmp");
    // Byte 10 holds where the pixels start. The second value is 16, which lies within the 54 bytes
    // of headers.
    bmp.replace(10, 4, offset);
    EXPECT_FALSE(CheckPictureBytes(bmp));
  }
}

TEST_F(PicturesTest, AddressesAreFetchedIntoTheCacheAndShownOnArrival) {
  HttpTestServer server;
  server.ServeFile("a.png", MakePicture(6, 5, "png"), "image/png");
  server.ServeFile("text.png", "<html>no picture here</html>", "image/png");
  // The picture itself is complete; the 8000 bytes after it take the body past the limit of 4096
  // set below.
  server.ServeFile("big.png", MakePicture(200, 200, "png") + std::string(8000, 'x'), "image/png");
  SetPictureLimits({4096, 40'000'000});
  StartDownloads();
  doc_.LoadHtml(
      "<html><body><img id=ok src=old><img id=missing src=old><img id=text src=old><img id=big src=old>"
      "<img id=gone src=old></body></html>");
  struct Case {
    const char* id;
    std::string url;
    bool shown;
  } cases[] = {
      {"ok", server.Url("/file/a.png"), true},
      {"missing", server.Url("/file/none.png"), false},  // 404
      {"text", server.Url("/file/text.png"), false},
      {"big", server.Url("/file/big.png"), false},  // beyond the byte limit
  };
  for (const Case& c : cases) {
    // Nothing is cached yet, so the path comes back empty for good and bad addresses alike. The
    // src is set later, when the download ends.
    EXPECT_EQ(GetLocalPicturePath(qv::Utf8ToWide(c.url), Img(c.id), true, false, true), L"");
  }
  // An element that leaves its page before the picture arrives is left alone.
  element gone = Img("gone");
  // The added "?2" makes this another address with its own cache file, so it cannot be served by
  // the download for the first element.
  GetLocalPicturePath(qv::Utf8ToWide(server.Url("/file/a.png") + "?2"), gone, true, false, true);
  gone.detach();
  WaitForDownloads();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::string cached = PictureCachePath(c.url);
    // 32 hex digits and the closing zero.
    char md5[33];
    ComputeMd5Hex(md5, c.url.data(), c.url.size());
    EXPECT_EQ(cached, Folder() + "cache/" + md5);
    EXPECT_EQ(fs::exists(cached), c.shown);
    EXPECT_EQ(Img(c.id).get_attribute(L"src", L""), c.shown ? L"file://" + qv::Utf8ToWide(cached) : L"old");
  }
  EXPECT_EQ(gone.get_attribute(L"src", L""), L"old");
  // Nothing half-written stays behind: the picture and the detached element's copy.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder() + "cache"), fs::directory_iterator()), 2);

  // Cached now: shown at once, without a request.
  doc_.LoadHtml("<html><body><img id=again></body></html>");
  std::wstring path = GetLocalPicturePath(qv::Utf8ToWide(cases[0].url), Img("again"), true, false, true);
  EXPECT_EQ(qv::WideToUtf8(path), PictureCachePath(cases[0].url));
  EXPECT_EQ(PendingPictureDownloads(), 0u);
}

TEST_F(PicturesTest, HttpsAddressesNeedATrustedCertificate) {
  TempDir certs;
  HttpTestServer server(true, certs.path().string());
  server.ServeFile("a.png", MakePicture(6, 5, "png"), "image/png");
  StartDownloads();
  doc_.LoadHtml("<html><body><img id=untrusted src=old><img id=trusted src=old></body></html>");
  GetLocalPicturePath(qv::Utf8ToWide(server.Url("/file/a.png")), Img("untrusted"), true, false, true);
  WaitForDownloads();
  EXPECT_EQ(Img("untrusted").get_attribute(L"src", L""), L"old");

  // The downloader keeps running while the settings change, so they have to take effect for the
  // next request. The address is the same as before, which also shows that a failed fetch does not
  // block a later one.
  HttpSettings s;
  s.extraCaFile = server.CaFile();
  SetHttpSettings(s);
  GetLocalPicturePath(qv::Utf8ToWide(server.Url("/file/a.png")), Img("trusted"), true, true, true);
  WaitForDownloads();
  std::wstring src = Img("trusted").get_attribute(L"src", L"");
  EXPECT_NE(src.find(qv::Utf8ToWide(kThumbnailFolder)), std::wstring::npos);
  // The picture is 6 pixels wide and stays so: a thumbnail is not enlarged to kThumbnailSide.
  EXPECT_EQ(DecodeFile(qv::WideToUtf8(src.substr(7))).w, 6);
}

TEST_F(PicturesTest, WatermarkIsGrayTextOnWhiteAtTheMeasuredSize) {
  std::wstring path = DrawPictureWatermark(L"易碎 Fragile 123", nullptr);
  ASSERT_EQ(qv::WideToUtf8(path), Folder() + "taobao/WaterRemark.jpg");
  Decoded d = DecodeFile(qv::WideToUtf8(path));
  // Guards the pixel reads below, since a failed decode has no pixels.
  ASSERT_GT(d.w, 0);
  // 48 pt is 64 px at 96 dpi: one line of that font, wider than high.
  EXPECT_GE(d.h, 64);
  EXPECT_LE(d.h, 110);
  EXPECT_GT(d.w, 3 * d.h);
  // JPEG is lossy, so the corners need only be close to white, 245 or more in each channel.
  for (auto [x, y] : {std::pair{0, 0}, {d.w - 1, 0}, {0, d.h - 1}, {d.w - 1, d.h - 1}}) {
    const unsigned char* p = d.at(x, y);
    EXPECT_GE(p[0], 245);
    EXPECT_GE(p[1], 245);
    EXPECT_GE(p[2], 245);
  }
  int gray = 0;
  for (int y = 0; y < d.h; ++y)
    for (int x = 0; x < d.w; ++x) {
      const unsigned char* p = d.at(x, y);
      // 0x69 is 105, so each channel may lie from 82 to 128. Blended letter edges fall outside and
      // are not counted; more than 2 percent of the area must still match.
      if (std::abs(p[0] - 0x69) < 24 && std::abs(p[1] - 0x69) < 24 && std::abs(p[2] - 0x69) < 24) ++gray;
    }
  EXPECT_GT(gray, d.w * d.h / 50);

  // The fixed second text: half the size, its own file.
  std::wstring second = DrawPictureWatermark(kSecondWatermarkText, nullptr);
  ASSERT_EQ(qv::WideToUtf8(second), Folder() + "taobao/WaterRemark2.jpg");
  Decoded s = DecodeFile(qv::WideToUtf8(second));
  // Twice the second height may differ from the first by up to 12 pixels, as text heights are
  // rounded and do not halve exactly.
  EXPECT_NEAR(s.h * 2, DecodeFile(qv::WideToUtf8(path)).h, 12);
  EXPECT_EQ(DrawPictureWatermark(L"", nullptr), L"");

  // "黑体" is drawn with a CJK face, not with whatever the fallback finds first.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("黑体:bold"));
  // Both substitutions must be applied to the pattern before FcFontMatch, or the configured
  // aliases and defaults play no part in the match.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  ASSERT_NE(match, nullptr);
  FcChar8* family = nullptr;
  FcPatternGetString(match, FC_FAMILY, 0, &family);
  // The family text belongs to the match, so it is copied before the pattern is destroyed.
  std::string face = family ? reinterpret_cast<const char*>(family) : "";
  EXPECT_TRUE(face.find("CJK") != std::string::npos || face.find("Zen Hei") != std::string::npos) << face;
  FcPatternDestroy(match);
  FcPatternDestroy(pattern);
}

}  // namespace qvtest
