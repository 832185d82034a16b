/*
 * Checks the services around the window system: clipboard, printers, sound, opening of links,
 * known folders, random bytes and the clock. Printing, sound and link opening go through a
 * replaceable service, so the tests install a recording or fake one, call the ordinary function
 * and then read what the service was given. The setters return the service they replace, and it
 * has to be put back because the fake is an object that dies with its test. The clipboard is
 * likewise shared between tests and is reset around each one.
 */
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/base/textconv.h"
#include "platform/win/clipboard.h"
#include "platform/win/printer.h"
#include "platform/win/shell.h"
#include "platform/win/sound.h"
#include "support/test_paths.h"
#include "support/win_fixture.h"

using namespace win;

namespace {

// The clipboard outlives a single test, so it is reset on both sides: no test sees an earlier
// one's text or leaves its own behind.
class WinClipboard : public ::testing::Test {
protected:
  void SetUp() override { ResetClipboard(); }
  void TearDown() override { ResetClipboard(); }
};

TEST_F(WinClipboard, TextGoesInAsUnicodeAndSystemCodePage) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(SetClipboardUnicodeText(L"x"));  // must be emptied first
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_TRUE(SetClipboardUnicodeText(L"中文\tA"));
  EXPECT_TRUE(SetClipboardAnsiText(qv::WideToAnsi(L"中文\tA")));
  EXPECT_TRUE(CloseClipboard());
  // Reading here needs no OpenClipboard, whereas setting text after the close is refused.
  std::wstring w;
  std::string a;
  ASSERT_TRUE(GetClipboardUnicodeText(&w));
  ASSERT_TRUE(GetClipboardAnsiText(&a));
  EXPECT_EQ(w, L"中文\tA");
  // Each of the two Chinese characters takes two bytes in the code page; the tab and the A stay
  // single bytes.
  EXPECT_EQ(a, "\xD6\xD0\xCE\xC4\tA");
  EXPECT_FALSE(SetClipboardUnicodeText(L"closed"));

  // Only Unicode text put: the code-page copy is made on the way out.
  OpenClipboard(nullptr);
  // Emptying also drops the code-page text of the first round, so what is read below can only come
  // from the new Unicode text.
  EmptyClipboard();
  SetClipboardUnicodeText(L"雀洛");
  CloseClipboard();
  ASSERT_TRUE(GetClipboardAnsiText(&a));
  EXPECT_EQ(qv::AnsiToWide(a), L"雀洛");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST_F(WinClipboard, OneHolderAtATime) {
  SetClipboardHeldElsewhere(true);
  EXPECT_FALSE(OpenClipboard(nullptr));
  SetClipboardHeldElsewhere(false);
  ASSERT_TRUE(OpenClipboard(nullptr));
  BOOL other = 1;
  // The holder is a thread, not the process: a second thread is refused while this one has the
  // clipboard open. The join makes the result ready to read.
  std::thread([&] { other = OpenClipboard(nullptr); }).join();
  EXPECT_FALSE(other);
  CloseClipboard();
  std::thread([&] {
    other = OpenClipboard(nullptr);
    // The thread that opened the clipboard has to close it itself before it ends.
    CloseClipboard();
  }).join();
  EXPECT_TRUE(other);
}

// Installs a fake service with three printers: a local one at 600 dpi that is the default, a fax
// and a network one. The order of adding matters, since a test looks up the fax at index 1 of the
// list.
class WinPrinter : public ::testing::Test {
protected:
  void SetUp() override {
    FakePrinterService::Printer laser;
    laser.name = L"Laser";
    laser.dpi = 600;
    fake.AddPrinter(laser);
    FakePrinterService::Printer fax;
    fax.name = L"Fax";
    fax.attributes = PRINTER_ATTRIBUTE_FAX;
    fake.AddPrinter(fax);
    FakePrinterService::Printer net;
    net.name = L"\\\\srv\\Label";
    net.attributes = PRINTER_ATTRIBUTE_NETWORK;
    net.dpi = 203;
    fake.AddPrinter(net);
    fake.SetDefault(L"Laser");
    previous = SetPrinterService(&fake);
  }
  // The fake is a member of the fixture, so it must be uninstalled here, before the fixture is
  // destroyed.
  void TearDown() override { SetPrinterService(previous); }
  FakePrinterService fake;
  PrinterService* previous = nullptr;
};

TEST_F(WinPrinter, EnumeratesOpensAndReportsPaperInDeviceUnits) {
  std::vector<PrinterInfo> list;
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, &list));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].attributes & PRINTER_ATTRIBUTE_FAX, PRINTER_ATTRIBUTE_FAX);
  list.clear();
  EnumPrintersW(PRINTER_ENUM_LOCAL, &list);
  // Without PRINTER_ENUM_CONNECTIONS the network printer drops out, which leaves the laser and the
  // fax.
  EXPECT_EQ(list.size(), 2u);

  std::wstring def;
  ASSERT_TRUE(GetDefaultPrinterW(&def));
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(def.c_str(), &h, nullptr));
  std::wstring name;
  EXPECT_TRUE(GetPrinterNameW(h, &name));
  EXPECT_EQ(name, L"Laser");
  HANDLE bad = nullptr;
  EXPECT_FALSE(OpenPrinterW(L"Nope", &bad, nullptr));
  EXPECT_EQ(bad, nullptr);

  DEVMODEW a4;
  a4.fields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
  // Paper is given in tenths of a millimetre and an inch has 254 of them. A4 at 600 dpi is thus
  // 2100 * 600 / 254 = 4960 by 2970 * 600 / 254 = 7015 device units, both rounded down.
  a4.paperWidth = 2100;
  a4.paperLength = 2970;
  a4.orientation = DMORIENT_PORTRAIT;
  HDC dc = CreateDCW(nullptr, name.c_str(), nullptr, &a4);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2100 * 600 / 254);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 2970 * 600 / 254);
  // The printable width is the sheet less the same unprintable margin on the left and on the
  // right.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, PHYSICALWIDTH) - 2 * GetDeviceCaps(dc, PHYSICALOFFSETX));
  DeleteDC(dc);
  // The paper fields keep their portrait values; the orientation alone swaps the sides, so the
  // physical width becomes 7015.
  a4.orientation = DMORIENT_LANDSCAPE;
  dc = CreateDCW(nullptr, name.c_str(), nullptr, &a4);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2970 * 600 / 254);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  DeleteDC(dc);
  EXPECT_FALSE(DeleteDC(dc));

  HDC screen = CreateDCW(L"DISPLAY", L"DISPLAY", nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  // A screen DC cannot start a document.
  EXPECT_EQ(StartDocW(screen, nullptr), -1);
  DeleteDC(screen);
  EXPECT_TRUE(ClosePrinter(h));
  EXPECT_FALSE(ClosePrinter(h));
}

TEST_F(WinPrinter, RecordsDocumentsPagesAndSettings) {
  DEVMODEW dm;
  dm.fields = DM_PAPERSIZE;
  dm.paperSize = DMPAPER_A5;
  HDC dc = CreateDCW(nullptr, L"Laser", nullptr, &dm);
  DOCINFOW di;
  di.lpszDocName = L"发货单";
  int job = StartDocW(dc, &di);
  ASSERT_GT(job, 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_GT(StartPage(dc), 0);
    EXPECT_GT(EndPage(dc), 0);
  }
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_LE(StartPage(dc), 0);  // no document open
  DeleteDC(dc);
  ASSERT_EQ(fake.Jobs().size(), 1u);
  EXPECT_EQ(fake.Jobs()[0].pages, 2);
  EXPECT_EQ(fake.Jobs()[0].settings.paperSize, DMPAPER_A5);
  // Events are kept in call order, and pages are numbered from 1 within the document.
  EXPECT_EQ(fake.Events(), (std::vector<std::wstring>{L"StartDoc Laser 发货单", L"StartPage 1", L"EndPage 1",
                                                      L"StartPage 2", L"EndPage 2", L"EndDoc"}));
  fake.SetFailStartDoc(true);
  dc = CreateDCW(nullptr, L"Laser", nullptr, nullptr);
  EXPECT_LE(StartDocW(dc, &di), 0);
  DeleteDC(dc);
  // With no service installed, listing printers still succeeds but finds none, while asking for
  // the default printer fails. TearDown puts the earlier service back afterwards.
  SetPrinterService(nullptr);
  std::vector<PrinterInfo> none;
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, &none));
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(GetDefaultPrinterW(nullptr));
}

// Builds the least that passes for a wave here: the RIFF and WAVE marks plus a length, with the
// rest zero. The length is little-endian and leaves out the first 8 bytes, so 10 data bytes give a
// 54-byte file with 46, 0, 0, 0 at offset 4.
std::vector<unsigned char> Wave(std::size_t dataBytes) {
  std::vector<unsigned char> w(44 + dataBytes, 0);
  std::memcpy(w.data(), "RIFF", 4);
  std::uint32_t n = static_cast<std::uint32_t>(w.size() - 8);
  for (int i = 0; i < 4; ++i) w[4 + i] = static_cast<unsigned char>(n >> (8 * i));
  std::memcpy(w.data() + 8, "WAVE", 4);
  return w;
}

TEST(WinSound, PlaysWavesFromMemoryOrFileAndStops) {
  RecordingSoundService rec;
  SoundService* prev = SetSoundService(&rec);
  auto wave = Wave(10);
  std::vector<unsigned char> padded = wave;
  // The buffer grows to 154 bytes, but its RIFF length still says 46 + 8 = 54, and just those are
  // expected to reach the service.
  padded.resize(wave.size() + 100, 0xAA);  // bytes after the file are not played
  EXPECT_TRUE(sndPlaySoundW(padded.data(), SND_MEMORY | SND_NODEFAULT | SND_ASYNC));
  ASSERT_EQ(rec.played.size(), 1u);
  EXPECT_EQ(rec.played[0].bytes, wave);
  EXPECT_TRUE(rec.played[0].async);
  const char notWave[16] = "not a wave file";
  EXPECT_FALSE(sndPlaySoundW(notWave, SND_MEMORY));
  qvtest::TempDir dir;
  qvtest::WriteFileBytes(dir / "ok.wav", std::string(wave.begin(), wave.end()));
  std::wstring path = qv::Utf8ToWide((dir / "ok.wav").string());
  // Without SND_MEMORY the pointer is taken as a wide file path, not as sound data.
  EXPECT_TRUE(sndPlaySoundW(path.c_str(), SND_SYNC));
  EXPECT_FALSE(rec.played.back().async);
  // A null sound means stop; it reaches the service as a stop and not as another play.
  EXPECT_TRUE(sndPlaySoundW(nullptr, 0));
  EXPECT_EQ(rec.stops, 1);
  SetSoundService(prev);
  EXPECT_TRUE(sndPlaySoundW(wave.data(), SND_MEMORY));  // silent default
}

TEST(WinShell, OpensThroughTheInstalledOpenerAndRefusesOptionLikeTargets) {
  RecordingUrlOpener rec;
  UrlOpener* prev = SetUrlOpener(&rec);
  EXPECT_TRUE(ShellOpen(L"https://example.com/pdd/雀洛.zip"));
  // An opener command would read a target with a leading dash as an option. This one and the empty
  // one are refused before the opener is called, so it records a single target.
  EXPECT_FALSE(ShellOpen(L"--help"));
  EXPECT_FALSE(ShellOpen(L""));
  EXPECT_EQ(rec.opened, (std::vector<std::wstring>{L"https://example.com/pdd/雀洛.zip"}));
  SetUrlOpener(prev);
}

TEST(WinShell, CommandOpenerPassesTheTargetAsOneArgumentWithoutAShell) {
  qvtest::TempDir dir;
  std::string out = (dir / "args").string();
  std::string script = (dir / "opener").string();
  // The script writes its argument count and then each argument, each followed by a bar. A target
  // split at a space would show a count above 1.
  qvtest::WriteFileBytes(script, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out + "'\n");
  chmod(script.c_str(), 0700);
  CommandUrlOpener opener(script, true);
  // A shell would act on the ampersand, the semicolon, the backquotes and the $( ) here, and would
  // create the file pwned. Both the exact text and the absence of that file are checked.
  std::wstring target = L"https://x.cn/a?b=1&c=$(touch pwned);d `id` 雀洛";
  ASSERT_TRUE(opener.Open(target));
  EXPECT_EQ(qvtest::ReadFileBytes(out), "1|" + qv::WideToUtf8(target) + "|");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  CommandUrlOpener missing((dir / "none").string(), true);
  EXPECT_FALSE(missing.Open(L"x"));
}

TEST(WinShell, KnownFoldersFollowXdgVariables) {
  // The values are copied into strings because setenv may invalidate the pointer that getenv
  // returned.
  std::string oldData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/data/x", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(GetKnownFolder(CSIDL_LOCAL_APPDATA), L"/data/x");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(GetKnownFolder(CSIDL_LOCAL_APPDATA), L"/home/u/.local/share");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(GetKnownFolder(CSIDL_APPDATA), L"/home/u/.config");
  EXPECT_EQ(GetKnownFolder(0x7777), L"");
  oldData.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", oldData.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
  EXPECT_FALSE(GetProgramFolder().empty());
}

TEST(WinShell, RandomBytesDiffer) {
  unsigned char a[64] = {}, b[64] = {};
  ASSERT_TRUE(RandomBytes(a, sizeof a));
  ASSERT_TRUE(RandomBytes(b, sizeof b));
  // The buffers start out zeroed, so calls that wrote nothing would leave them equal and fail
  // here. Two random fills of 64 bytes match with a chance of 1 in 2 to the 512th.
  EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
  // A length of 0 succeeds and needs no buffer.
  EXPECT_TRUE(RandomBytes(nullptr, 0));
}

TEST(WinClock, FakeClockMovesOnlyWhenTold) {
  // The clock keeps two times, one for ticks and one for the calendar, and Advance moves both: 500
  // becomes 750, and the Unix time gains the same 250.
  FakeClock fake(500, 1'700'000'000'000);
  ScopedClock scoped(&fake);
  EXPECT_EQ(GetTickCount(), 500u);
  int woken = 0;
  int id = AddClockListener([&] { ++woken; });
  fake.Advance(250);
  EXPECT_EQ(GetClock().NowMs(), 750);
  EXPECT_EQ(GetClock().UnixTimeMs(), 1'700'000'000'250);
  EXPECT_EQ(woken, 1);
  // The listener holds a reference to a local counter, so it is removed before that counter goes
  // away; later advances no longer reach it.
  RemoveClockListener(id);
  fake.Advance(1);
  EXPECT_EQ(woken, 1);
}

}  // namespace
