// The loader chain: the embedded page archive, files below a root folder, barcode
// pictures and sounds.
#include <gtest/gtest.h>
#include <png.h>
#include <zint.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "support/test_paths.h"

namespace {

// Checks the loaders singly and then as a chain: the archive against the page sources on disk, the
// file loader against a temporary folder, barcode pictures against Zint's own drawing, and sounds
// through a recording sink. A load hands back a pointer and a length into memory the loader keeps,
// so contents are copied by length before they are compared, which also keeps zero bytes. Null for
// both outputs asks just whether a url is served. The chain is shared by the process, so its
// fixture fills it before a test and empties it afterwards.
std::string Bytes(const unsigned char* b, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(b), n);
}

TEST(PageArchive, EmbeddedArchiveServesPagesByAnyCaseAndPrefix) {
  htmlayout::CZipResLoader zip(L"SKIN");
  ASSERT_TRUE(zip.HasArchive());
  EXPECT_EQ(zip.Name(), L"/");
  // Read from the source tree, so this holds as long as the archive was packed from the same file.
  std::string expected =
      qvtest::ReadFileBytes(std::filesystem::path(QV_SOURCE_DIR) / "resources/common/sample.html");
  const unsigned char* first = nullptr;
  std::size_t n = 0;
  ASSERT_TRUE(zip.Load(L"app:/common/sample.html", &first, &n));
  EXPECT_EQ(Bytes(first, n), expected);
  EXPECT_EQ(first[n], 0);  // pages are handed over zero-terminated
  // The app: prefix, one leading slash or backslash and letter case make no difference to the
  // lookup.
  for (const wchar_t* url : {L"common/sample.html", L"/common/sample.html", L"\\common/sample.html",
                             L"app:COMMON/Sample.HTML", L"Common/SAMPLE.html"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(url)));
    const unsigned char* b = nullptr;
    ASSERT_TRUE(zip.Load(url, &b, &n));
    EXPECT_EQ(Bytes(b, n), expected);
  }
  const unsigned char* again = nullptr;
  ASSERT_TRUE(zip.Load(L"common/sample.html", &again, &n));
  const unsigned char* again2 = nullptr;
  ASSERT_TRUE(zip.Load(L"common/sample.html", &again2, &n));
  // Comparing addresses, not contents, is what shows that the second load did not unpack the entry
  // again.
  EXPECT_EQ(again, again2);  // served from the cache
  // Entries stay cached: only drive paths are ever released.
  EXPECT_FALSE(zip.Release(L"common/sample.html"));
  // A backslash is accepted in front but not inside a path, "app:" leaves an empty name, and
  // parent steps are not resolved.
  for (const wchar_t* url :
       {L"common\\sample.html", L"common/nothing.html", L"", L"app:", L"../common/sample.html"})
    EXPECT_FALSE(zip.Load(url, nullptr, nullptr)) << testing::PrintToString(std::wstring(url));
}

// Pages share panels and sheets from other files of the archive; the engine keeps an
// include it cannot load as an empty element and skips a missing sheet, so a moved or
// misspelt piece would leave a window without its tool bar and nothing would say so.
TEST(PageArchive, EveryPageFindsTheFragmentsAndSheetsItNames) {
  htmlayout::CZipResLoader zip(L"SKIN");
  ASSERT_TRUE(zip.HasArchive());
  const std::filesystem::path root = std::filesystem::path(QV_SOURCE_DIR) / "resources";
  // A set, so a piece that one page asks for twice is reported once, and in a stable order.
  std::set<std::wstring> missing;
  int pages = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".html") continue;
    // The generic form has forward slashes on Windows too, which the archive needs inside a path;
    // a page becomes, for example, app:/common/sample.html.
    const std::wstring url = L"app:/" + std::filesystem::relative(entry.path(), root).generic_wstring();
    // The engine asks for a page's parts through this callback. It answers from the archive,
    // although the page itself is read from disk, so a piece that exists in the folder but was not
    // packed still counts as missing.
    htmlayout::Document doc([&](const std::wstring& asked, std::string& bytes) {
      const unsigned char* b = nullptr;
      std::size_t n = 0;
      if (!zip.Load(asked, &b, &n)) {
        // pictures are the view's to fetch; pieces of markup and sheets are the page's own
        if (asked.ends_with(L".html") || asked.ends_with(L".css")) missing.insert(url + L" -> " + asked);
        return false;
      }
      bytes = Bytes(b, n);
      return true;
    });
    doc.LoadHtml(qvtest::ReadFileBytes(entry.path()), url);
    ++pages;
    // An include still in the tree was not replaced by its content. This also catches a piece
    // whose extension the callback does not look for.
    for (const auto& left : doc.root().select_all(L"include"))
      missing.insert(url + L" -> " + left.get_attribute(L"src", L""));
  }
  // With a wrong root the walk would find no pages and the test would otherwise pass without
  // checking anything.
  ASSERT_GT(pages, 0);
  for (const std::wstring& m : missing) ADD_FAILURE() << qv::WideToUtf8(m);
}

TEST(PageArchive, ZipFileLoaderAndMissingFile) {
  htmlayout::CZipResLoader missing(L"/nonexistent/archive.zip");
  EXPECT_FALSE(missing.HasArchive());
  EXPECT_FALSE(missing.Load(L"common/sample.html", nullptr, nullptr));
  // The same archive from a file.
  qvtest::TempDir dir;
  // The embedded bytes are written out unchanged, so the same constructor is seen to open an
  // archive by path as well as by name.
  std::size_t size = 0;
  const unsigned char* data = GetPageArchive(&size);
  qvtest::WriteFileBytes(dir / "skin.zip", Bytes(data, size));
  htmlayout::CZipResLoader fromFile((dir / "skin.zip").wstring());
  ASSERT_TRUE(fromFile.HasArchive());
  EXPECT_TRUE(fromFile.Load(L"common/sample.html", nullptr, nullptr));
}

TEST(FileLoader, ServesFilesInsideItsRootOnly) {
  qvtest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "images/wav");
  qvtest::WriteFileBytes(dir / "page.html", "<p>x</p>");
  qvtest::WriteFileBytes(dir / "images/wav/success.wav", "RIFF");
  // 0x100000 bytes, one mebibyte, is the largest size still served; the next file is one byte
  // longer and is refused.
  qvtest::WriteFileBytes(dir / "exact.bin", std::string(0x100000, 'a'));
  qvtest::WriteFileBytes(dir / "over.bin", std::string(0x100001, 'a'));
  qvtest::WriteFileBytes(dir / "empty.bin", "");
  // Really present beside the root, so a refusal below comes from the root check and not from an
  // absent file.
  qvtest::WriteFileBytes(dir.path().parent_path() / "outside_qv_loader.txt", "secret");
  htmlayout::CFileResLoader files(dir.path().wstring());
  EXPECT_EQ(files.Name(), dir.path().wstring());

  // Separators of both kinds work, but a path that climbs out, an absolute path, another scheme, a
  // folder or an empty file gives nothing. "images/.." stays inside and is still refused, since it
  // names the root folder itself.
  struct Case {
    std::wstring url;
    bool served;
  } cases[] = {
      {L"page.html", true},
      {L"app:page.html", true},
      {L"app:/page.html", true},
      {L"images\\wav\\success.wav", true},
      {L"exact.bin", true},
      {L"over.bin", false},
      {L"empty.bin", false},
      {L"missing.html", false},
      {L"http://example.com/page.html", false},
      {L"../outside_qv_loader.txt", false},
      {L"images/../../outside_qv_loader.txt", false},
      {L"images/..", false},
      {(dir.path().parent_path() / "outside_qv_loader.txt").wstring(), false},
      {L"C:/Windows/win.ini", false},
      {L"images", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(files.Load(c.url, nullptr, nullptr), c.served) << testing::PrintToString(c.url);
  // It lies outside the temporary folder, so it has to be removed by hand.
  std::filesystem::remove(dir.path().parent_path() / "outside_qv_loader.txt");

  // Cached under the key without "app:"; released only by that exact url.
  const unsigned char* a = nullptr;
  std::size_t n = 0;
  ASSERT_TRUE(files.Load(L"app:page.html", &a, &n));
  EXPECT_EQ(Bytes(a, n), "<p>x</p>");
  EXPECT_FALSE(files.Release(L"app:page.html"));
  // The bytes behind the pointer belong to the cache entry, so they must not be read after this.
  // The second release finds no entry and gives false.
  EXPECT_TRUE(files.Release(L"page.html"));
  EXPECT_FALSE(files.Release(L"page.html"));
}

// ---- barcodes ----

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

bool DecodePng(const std::string& png, Picture* out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, png.data(), png.size())) return false;
  // Has to be set between the two reads: the first fills in the size from the header, and both the
  // buffer size and the decoding follow the format chosen here.
  img.format = PNG_FORMAT_RGB;
  out->width = static_cast<int>(img.width);
  out->height = static_cast<int>(img.height);
  out->rgb.resize(PNG_IMAGE_SIZE(img));
  // A row stride of 0 asks libpng for tightly packed rows, the same layout Zint's bitmap has.
  bool ok = png_image_finish_read(&img, nullptr, out->rgb.data(), 0, nullptr) != 0;
  png_image_free(&img);
  return ok;
}

// What Zint itself renders for the same settings.
Picture Reference(int symbology, float height, bool text, const std::string& data) {
  zint_symbol* s = ZBarcode_Create();
  // Zero for symbology or height leaves Zint's default, just as a url that does not mention the
  // setting should.
  if (symbology) s->symbology = symbology;
  if (height > 0) s->height = height;
  s->show_hrt = text ? 1 : 0;
  Picture p;
  // Zint's warnings rank below ZINT_ERROR and still give a bitmap. An error leaves the picture
  // empty, which the caller checks.
  if (ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(data.data()),
                                 static_cast<int>(data.size()), 0) < ZINT_ERROR) {
    p.width = s->bitmap_width;
    p.height = s->bitmap_height;
    // The bitmap belongs to the symbol, so it is copied before the symbol is deleted. Widening
    // first keeps the product out of int arithmetic.
    p.rgb.assign(s->bitmap, s->bitmap + static_cast<std::size_t>(p.width) * p.height * 3);
  }
  ZBarcode_Delete(s);
  return p;
}

TEST(BarcodeLoader, UrlsBecomeTheSymbolsZintDraws) {
  // Everything after "value=" is data, so "abc;def" and "x=y" stay whole. Escapes are decoded
  // after the split: a%3Bb%3D1 becomes "a;b=1", and %E4%B8%AD becomes the three UTF-8 bytes of one
  // character. Unknown settings are ignored, and the text is drawn unless notext is set.
  struct Case {
    std::wstring url;
    int symbology;
    float height;
    bool text;
    std::string data;
  } cases[] = {
      {L"barcode:encoding=20;height=40;notext=1;value=12345678", BARCODE_CODE128, 40, false, "12345678"},
      {L"barcode:value=abc;def", 0, 0, true, "abc;def"},
      {L"barcode:value=a%3Bb%3D1", 0, 0, true, "a;b=1"},
      {L"barcode:unknown=5;notext=0;value=x=y", 0, 0, true, "x=y"},
      {L"barcode:value=%E4%B8%AD", 0, 0, true, "\xE4\xB8\xAD"},
  };
  CBarcodeResLoader loader;
  EXPECT_EQ(loader.Name(), L"barcode");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.url));
    const unsigned char* b = nullptr;
    std::size_t n = 0;
    ASSERT_TRUE(loader.Load(c.url, &b, &n));
    Picture got;
    ASSERT_TRUE(DecodePng(Bytes(b, n), &got));
    Picture want = Reference(c.symbology, c.height, c.text, c.data);
    // Guards the comparison, since an empty reference would say nothing about the loader.
    ASSERT_GT(want.width, 0);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_TRUE(got.rgb == want.rgb);
    // Bars: the picture is black and white only and has both.
    bool black = false, white = false;
    // Steps one pixel at a time, so a picture left blank in one colour fails below.
    for (std::size_t i = 0; i + 2 < got.rgb.size(); i += 3) {
      black |= got.rgb[i] == 0 && got.rgb[i + 1] == 0 && got.rgb[i + 2] == 0;
      white |= got.rgb[i] == 255 && got.rgb[i + 1] == 255 && got.rgb[i + 2] == 255;
    }
    EXPECT_TRUE(black && white);
    // Pictures are made again after each release.
    EXPECT_TRUE(loader.Release(c.url));
    EXPECT_FALSE(loader.Release(c.url));
  }
  // The height setting reaches the symbol.
  Picture tall, low;
  std::string png;
  // Takes the settings without the "barcode:" prefix. The text is off in both pictures, so the
  // heights differ through the bars alone, while equal widths show that height does not change the
  // scale.
  ASSERT_TRUE(MakeBarcodePng("encoding=20;height=80;notext=1;value=1", &png));
  ASSERT_TRUE(DecodePng(png, &tall));
  ASSERT_TRUE(MakeBarcodePng("encoding=20;height=20;notext=1;value=1", &png));
  ASSERT_TRUE(DecodePng(png, &low));
  EXPECT_GT(tall.height, low.height);
  EXPECT_EQ(tall.width, low.width);
}

// A scale beyond what any print needs draws at the cap, and a symbol whose picture
// would still be huge gives none, before Zint spends the memory on it.
TEST(BarcodeLoader, ScaleAndPixelsAreBounded) {
  Picture over, atCap, small;
  std::string png;
  ASSERT_TRUE(MakeBarcodePng("encoding=20;scale=80.5;value=12345678", &png));
  ASSERT_TRUE(DecodePng(png, &over));
  ASSERT_TRUE(MakeBarcodePng("encoding=20;scale=10;value=12345678", &png));
  ASSERT_TRUE(DecodePng(png, &atCap));
  // 80.5 is drawn as 10, so both pictures have the same size.
  EXPECT_EQ(over.width, atCap.width);
  EXPECT_EQ(over.height, atCap.height);
  ASSERT_TRUE(MakeBarcodePng("encoding=20;scale=2;value=12345678", &png));
  ASSERT_TRUE(DecodePng(png, &small));
  // Width grows in proportion to the scale: 10 is five times 2.
  EXPECT_EQ(atCap.width, small.width * 5);
  // The first has an allowed scale but too many pixels once multiplied by its height. Neither nan
  // nor inf may reach the drawing; nan compares false with any bound, so a plain limit check would
  // let it through.
  for (const std::string& params : {std::string("encoding=20;scale=10;height=1000;value=12345678901234567890"),
                                    std::string("scale=nan;value=1"), std::string("scale=inf;value=1")}) {
    SCOPED_TRACE(params);
    EXPECT_FALSE(MakeBarcodePng(params, &png));
  }
}

TEST(BarcodeLoader, MalformedUrlsGiveNoPicture) {
  CBarcodeResLoader loader;
  // Without a non-empty value there is nothing to draw, a setting without "=" spoils the whole
  // url, and the prefix must be in lower case. A failed load caches nothing, so releasing it gives
  // false as well.
  for (const wchar_t* url :
       {L"barcode:encoding=58", L"barcode:", L"barcode:value", L"barcode:height;value=1",
        L"barcode:encoding=20;notext=1", L"barcode:encoding=20;value=", L"Barcode:value=1", L"page.html"}) {
    EXPECT_FALSE(loader.Load(url, nullptr, nullptr)) << testing::PrintToString(std::wstring(url));
    EXPECT_FALSE(loader.Release(url));
  }
}

// ---- the chain and sounds ----

class LoaderChain : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "images/wav");
    std::filesystem::create_directories(dir.path() / "common");
    qvtest::WriteFileBytes(dir / "images/wav/success.wav", "RIFFwave");
    qvtest::WriteFileBytes(dir / "common/sample.html", "file copy");
    // The chain takes over these objects, and FreeResourceLoaders lets them go. The last one added
    // is asked first, so this order puts barcodes ahead of the archive and the archive ahead of
    // files.
    AddResourceLoader(new htmlayout::CFileResLoader(dir.path().wstring()));
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    AddResourceLoader(new CBarcodeResLoader());
  }
  void TearDown() override { FreeResourceLoaders(); }
  qvtest::TempDir dir;
};

TEST_F(LoaderChain, AskedBarcodeArchiveThenFiles) {
  htmlayout::CResLoader* from = nullptr;
  ASSERT_TRUE(LoadResource(L"barcode:value=1", nullptr, nullptr, &from));
  EXPECT_EQ(from->Name(), L"barcode");
  const unsigned char* b = nullptr;
  std::size_t n = 0;
  ASSERT_TRUE(LoadResource(L"common/sample.html", &b, &n, &from));
  // SetUp wrote "file copy" under this same name, so the loader's name tells which of the two
  // answered.
  EXPECT_EQ(from->Name(), L"/");  // the archive wins over the file of the same name
  ASSERT_TRUE(LoadResource(L"images/wav/success.wav", &b, &n, &from));
  EXPECT_EQ(from->Name(), dir.path().wstring());
  EXPECT_FALSE(LoadResource(L"common/none.html", nullptr, nullptr));
  EXPECT_TRUE(ReleaseResource(L"barcode:value=1"));
  EXPECT_FALSE(ReleaseResource(L"common/sample.html"));
  // TearDown calls this again, so freeing an already empty chain has to work.
  FreeResourceLoaders();
  EXPECT_FALSE(HasResourceLoaders());
  EXPECT_FALSE(LoadResource(L"common/sample.html", nullptr, nullptr));
}

// The sink is a plain function pointer that cannot capture anything, so the record is kept outside
// the test.
std::vector<std::string> g_played;
bool RecordSound(const unsigned char* b, std::size_t n, bool) {
  // A null buffer is the request to stop, recorded as a marker so that its place among the sounds
  // can be checked.
  g_played.push_back(b ? Bytes(b, n) : std::string("<stop>"));
  return true;
}

TEST_F(LoaderChain, SoundPlayer) {
  // The sink is shared by the process; the previous one is kept and put back at the end.
  SoundSink old = SetSoundSink(&RecordSound);
  g_played.clear();
  {
    CSoundPlayer player;
    EXPECT_FALSE(player.Play(true));
    EXPECT_FALSE(player.Load(L"images\\wav\\none.wav"));
    ASSERT_TRUE(player.Load(L"images\\wav\\success.wav"));
    EXPECT_TRUE(player.Play(true));
    // Play silences whatever was sounding before it starts. Exactly two entries also show that the
    // refused play and the loads sent nothing to the sink.
    EXPECT_EQ(g_played, (std::vector<std::string>{"<stop>", "RIFFwave"}));
    player.Stop();
    EXPECT_TRUE(player.url().empty());
    // Stop also forgets the loaded sound, so a new load is needed before playing again.
    EXPECT_FALSE(player.Play(false));
    ASSERT_TRUE(player.Load(L"images\\wav\\success.wav"));
  }  // destroyed while loaded: stops
  EXPECT_EQ(g_played.back(), "<stop>");
  SetSoundSink(old);
}

}  // namespace
