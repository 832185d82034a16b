// The client update: downloads served on loopback, patched, checked against the
// test signing key and moved into the version folder the launcher reads; every
// failure leaves neither a temporary file nor a version folder.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/entry/crash_report.h"
#include "app/entry/quorv_entry.h"
#include "app/entry/startup_services.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/support/signature.h"
#include "launcher/test_signing.h"
#include "platform/base/client_data_folder.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "shell/login/login_server.h"
#include "shell/push/push_service.h"
#include "shell/update/client_update.h"
#include "shell/update/client_update_window.h"
#include "support/http_test_server.h"
#include "support/test_paths.h"
#include "tests/app/app_fixture.h"
#include "tests/shell/shell_fixture.h"

namespace fs = std::filesystem;

namespace {

// Fits an int, which matters where the version comes back as an exit code.
constexpr std::uint32_t kVersion = 201120003;

// The library and display module a patch is made against, and the new ones (larger,
// partly equal).
const std::string kOldLibrary = qvtest::PatternBytes(3000);
// The prefix shifts the pattern by eight bytes against the library's, so a patch made for one file
// yields wrong bytes when applied to the other.
const std::string kOldModule = "display " + qvtest::PatternBytes(2000);
// Changes 50 bytes in the middle and adds a tail, so a patch has to cover equal bytes, different
// bytes and bytes beyond the end of the old file.
std::string NewLibrary() {
  std::string s = kOldLibrary;
  s.replace(100, 50, std::string(50, 'N'));
  return s + "appended part of the new version";
}
std::string NewModule() {
  std::string s = kOldModule;
  s.replace(300, 20, std::string(20, 'M'));
  return s + "new display module";
}
// Package entry names.
const std::string kLib = "libQuorvane.so", kMod = "libQuorvaneDisplay.so";

// The patch format's integer: eight bytes, least significant first, with the sign in the top bit
// of the last byte instead of two's complement. 258 becomes 02 01 00 00 00 00 00 00, and -1
// becomes 01 00 00 00 00 00 00 80.
std::string Number(std::int64_t v) {
  std::string b(8, '\0');
  std::uint64_t mag = static_cast<std::uint64_t>(v < 0 ? -v : v);
  for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((mag >> (8 * i)) & 0xFF);
  if (v < 0) b[7] = static_cast<char>(b[7] | 0x80);
  return b;
}

// A "BSDIFF40" patch with one control entry: every byte from the diff block added
// to the old file's byte at the same place. Only the right old file gives `target`.
std::string MakePatch(const std::string& old, const std::string& target) {
  // Each diff byte is the difference modulo 256. With 'a' (0x61) in the old file and 'N' (0x4E) in
  // the target it is 0xED, and 0x61 + 0xED wraps round to 0x4E. Past the end of the old file the
  // target's byte is stored as it is.
  std::string diff(target.size(), '\0');
  for (std::size_t i = 0; i < target.size(); ++i)
    diff[i] = static_cast<char>(target[i] - (i < old.size() ? old[i] : 0));
  // The control entry reads: add this many diff bytes, copy no extra bytes, move the old position
  // by nothing.
  std::string control = Number(static_cast<std::int64_t>(target.size())) + Number(0) + Number(0);
  // The head is 32 bytes: the magic, then the lengths of the control block, the diff block and the
  // new file. The new file's length therefore stands at byte 24, which ServedFiles overwrites. The
  // blocks follow uncompressed, and there is no extra block.
  return "BSDIFF40" + Number(static_cast<std::int64_t>(control.size())) +
         Number(static_cast<std::int64_t>(diff.size())) + Number(static_cast<std::int64_t>(target.size())) +
         control + diff;
}

// Flips one bit five bytes from the end and keeps the length, so neither a size check nor
// unpacking would notice. The input needs at least five bytes.
std::string BadSignature(std::string signedBytes) {
  signedBytes[signedBytes.size() - 5] ^= 0x01;
  return signedBytes;
}

// Names in a folder (empty when it does not exist).
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code forms do not throw; a missing folder ends the loop at once and gives an empty
  // list, so "no temp folder" and "empty temp folder" look the same to the tests.
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    out.push_back(it->path().filename().string());
  return out;
}

// A window of the thread by registry name; modal windows are in no list of open ones.
htmlayout::CCoolWindow* ModalWindow(const char* name) {
  // Looks at the calling thread's windows, so it has to run on the UI thread. The tests call it
  // from a posted task or from a message box step, while the modal window is open.
  for (win::HWND h : win::GetThreadTopLevelWindows()) {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(h, win::GWLP_USERDATA));
    if (w && GetWindowRegistryName(w) == name) return w;
  }
  return nullptr;
}

// Gives each test its own client data folder, its own old files to patch and a small size limit.
// RunWindow then goes through the real window and its worker, and the path helpers below name the
// places where files may appear or must not.
class ClientUpdateTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    launchertest::UseTestKey();
    // Moves the client data folder under the test's root, so nothing of a real installation is
    // read or written.
    setenv("XDG_DATA_HOME", (root / "local").c_str(), 1);
    // The folder has to exist beforehand: without it PrepareClientVersion refuses, as the end of
    // its test shows.
    fs::create_directories(Data());
    qvtest::WriteFileBytes(root / "old.so", kOldLibrary);
    qvtest::WriteFileBytes(root / "old-display.so", kOldModule);
    ClientUpdateLimits limits;
    // 65536 bytes: the 40000-byte libraries of the progress tests fit, while the /size/100000
    // route goes over it.
    limits.maxBytes = 64 * 1024;
    // Patches are applied to these two files instead of whatever library the test program runs
    // from.
    limits.oldLibrary = root / "old.so";
    limits.oldModule = root / "old-display.so";
    SetClientUpdateLimits(limits);
  }
  void TearDown() override {
    // The worker is stopped first, because it may still use the limits and folders that the
    // following lines take away.
    GetClientUpdateState().StopWorker();
    SetClientUpdateLimits(ClientUpdateLimits());
    AppTest::TearDown();
    unsetenv("XDG_DATA_HOME");
  }

  fs::path Data() const { return root / "local" / "Quorvane"; }
  // The folder name is the version padded with zeros to ten digits, as in 0301000001 for
  // 301000001.
  fs::path VersionFolder(std::uint32_t v = kVersion) const { return Data() / qv::VersionFolderName(v); }
  fs::path Library(std::uint32_t v = kVersion) const { return VersionFolder(v) / kLib; }
  fs::path Module(std::uint32_t v = kVersion) const { return VersionFolder(v) / kMod; }
  // The place PrepareClientVersion takes a version from when it is allowed to move one.
  fs::path Preload(std::uint32_t v = kVersion) const { return Data() / "cache" / "preload" / qv::VersionFolderName(v); }
  std::vector<std::string> Temp() const { return Entries(Data() / "cache" / "temp"); }

  // Blocks until the window closes, so `target` may live on the stack. The tests expect 1 for a
  // prepared version and 2 for a refused or failed one.
  int RunWindow(const std::string& url, std::uint32_t version = kVersion) {
    ClientUpdateTarget target{qv::Utf8ToWide(url), version};
    return RunWindowModalByName("ClientUpdateWindow", nullptr, &target, nullptr);
  }

  qvtest::HttpTestServer server;
};

// One round per served file. The expected message also fixes the stage that refuses: unpacking,
// patching, checking the signature or measuring the size. The patch cases show that the signature
// is checked on the patched result, since a patch that applies cleanly but gives an unsigned
// library is still refused.
TEST_F(ClientUpdateTest, ServedFiles) {
  const std::string signedLib = launchertest::SignBytes(NewLibrary());
  const std::string signedMod = launchertest::SignBytes(NewModule());
  // The patches lead to the signed bytes, so a patched file ends up identical to one served whole.
  const std::string libPatch = MakePatch(kOldLibrary, signedLib), modPatch = MakePatch(kOldModule, signedMod);
  const std::string bigPatch = [&] {
    std::string p = libPatch;
    // 1 << 30 bytes against a limit of 65536. The patch itself is small, so the announced length
    // alone has to cause the refusal, before any such amount is allocated or written.
    p.replace(24, 8, Number(1 << 30));  // announces a library far beyond the limit
    return p;
  }();
  auto package = [](const std::string& lib, const std::string& mod) {
    return launchertest::UpdatePackage({{kLib, lib}, {kMod, mod}});
  };
  const std::string good = package(signedLib, signedMod);
  struct Case {
    const char* what;
    std::string body;  // served as /file/<index>; empty with `path` set: that route
    const char* path;
    const wchar_t* message;  // nullptr: prepared
  } cases[] = {
      {"signed library and module", good, nullptr, nullptr},
      {"module first", launchertest::UpdatePackage({{kMod, signedMod}, {kLib, signedLib}}), nullptr, nullptr},
      {"both as patches", package(libPatch, modPatch), nullptr, nullptr},
      {"patched library, whole module", package(libPatch, signedMod), nullptr, nullptr},
      // A library without its display module would start and refuse every window.
      {"bare signed library", signedLib, nullptr, kUpdateNoDisplayModule},
      {"bare library patch", libPatch, nullptr, kUpdateNoDisplayModule},
      {"package without the module", launchertest::UpdatePackage({{kLib, signedLib}}), nullptr,
       kUpdateNoDisplayModule},
      {"package without the library", launchertest::UpdatePackage({{kMod, signedMod}}), nullptr, kUpdateBadPackage},
      {"library twice", launchertest::UpdatePackage({{kLib, signedLib}, {kLib, signedLib}, {kMod, signedMod}}),
       nullptr, kUpdateBadPackage},
      {"entry naming a path", launchertest::UpdatePackage({{kLib, signedLib}, {kMod, signedMod}, {"../x.so", "x"}}),
       nullptr, kUpdateBadPackage},
      {"cut inside the module", good.substr(0, good.size() - 10), nullptr, kUpdateBadPackage},
      {"cut inside an entry head", good + std::string("\x05\x00lib", 5), nullptr, kUpdateBadPackage},
      {"neither package nor library", "plain text", nullptr, kUpdateBadPackage},
      {"library with a bad signature", package(BadSignature(signedLib), signedMod), nullptr, kUpdateBadSignature},
      {"module with a bad signature", package(signedLib, BadSignature(signedMod)), nullptr, kUpdateBadSignature},
      {"unsigned module", package(signedLib, NewModule()), nullptr, kUpdateBadSignature},
      {"patch giving an unsigned library", package(MakePatch(kOldLibrary, NewLibrary()), signedMod), nullptr,
       kUpdateBadSignature},
      {"module patch made against the library", package(signedLib, MakePatch(kOldLibrary, signedMod)), nullptr,
       kUpdateBadSignature},
      {"damaged patch", package(libPatch.substr(0, 200), signedMod), nullptr, kUpdatePatchFailed},
      {"patch header only", package(std::string("BSDIFF40") + "\x10", signedMod), nullptr, kUpdatePatchFailed},
      {"patch of a library beyond the limit", package(bigPatch, signedMod), nullptr, kUpdateTooLarge},
      {"empty file", "", nullptr, kUpdateEmpty},
      {"404", "", "/status/404", kUpdateDownloadFailed},
      {"not served", "", "/file/missing", kUpdateDownloadFailed},
      {"cut transfer", "", "/cut", kUpdateDownloadFailed},
      {"oversized body", "", "/size/100000", kUpdateTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(VersionFolder());
    // The element's index serves as its route name. The loop must hold a reference into `cases`;
    // with a copy the subtraction would be meaningless.
    std::string path = c.path ? c.path : std::string("/file/") + std::to_string(&c - cases);
    // An empty body without a path is served too: that is the "empty file" case, a download that
    // succeeds and brings nothing.
    if (!c.path) server.Serve(std::to_string(&c - cases), c.body);
    qvtest::ScriptedResponder boxes;
    // A box is scripted for the failures alone, so a prepared version has to finish without
    // showing one.
    if (c.message) boxes.ExpectMessageBox(win::IDOK).Text(c.message).Caption(L"雀洛管理系统");
    int result = RunWindow(server.Url(path));
    EXPECT_EQ(boxes.PendingSteps(), 0u);
    if (c.message) {
      EXPECT_NE(result, 1);
      // The folder must not exist at all, even where the library was good and the module was not:
      // the two files appear together or not at all.
      EXPECT_FALSE(fs::exists(VersionFolder()));
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(qvtest::ReadFileBytes(Library()), signedLib);
      EXPECT_EQ(qvtest::ReadFileBytes(Module()), signedMod);
      // With moving switched off this succeeds from the version folder alone, so what the window
      // installed also passes the check made at start-up.
      EXPECT_TRUE(PrepareClientVersion(kVersion, false));
    }
    EXPECT_TRUE(Temp().empty()) << testing::PrintToString(Temp());
    // The window has to join its worker before the modal run returns; a thread still running would
    // outlive this round's server route and folders.
    EXPECT_FALSE(GetClientUpdateState().worker.joinable());
  }
}

// The first three are refused for the target itself; the last is a good download that cannot be
// put in place. All four must leave the temp folder empty.
TEST_F(ClientUpdateTest, RefusedTargetsAndAVersionFolderInTheWay) {
  server.Serve("lib", launchertest::SignedUpdate(NewLibrary(), NewModule()));
  struct Case {
    const char* what;
    std::string url;
    std::uint32_t version;
    const wchar_t* message;
  } cases[] = {
      // Only http and https: a local file would install whatever lies there.
      {"file address", "file://" + (root / "old.so").string(), kVersion, kUpdateBadTarget},
      {"version 0", server.Url("/file/lib"), 0, kUpdateBadTarget},
      {"version the launcher never loads", server.Url("/file/lib"), 4294967295u, kUpdateBadTarget},
      {"a file where the version folder goes", server.Url("/file/lib"), kVersion, kUpdateWriteFailed},
  };
  // Written before the loop, so it is there in each round, but just the last case gets far enough
  // to meet it.
  qvtest::WriteFileBytes(VersionFolder(), "not a folder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::ScriptedResponder boxes;
    boxes.ExpectMessageBox(win::IDOK).Text(c.message);
    EXPECT_EQ(RunWindow(c.url, c.version), 2);
    EXPECT_EQ(boxes.PendingSteps(), 0u);
    EXPECT_TRUE(Temp().empty()) << testing::PrintToString(Temp());
  }
  // The obstacle is neither deleted nor overwritten.
  EXPECT_EQ(qvtest::ReadFileBytes(VersionFolder()), "not a folder");
  // The folder name version 0 would have had.
  EXPECT_FALSE(fs::exists(Data() / "0000000000"));
}

TEST_F(ClientUpdateTest, HttpsWithTheServersCertificateOnly) {
  qvtest::TempDir certs;
  // The server writes its certificate files into this folder, and CaFile names the one a client
  // needs in order to trust it.
  qvtest::HttpTestServer tls(true, certs.path().string());
  tls.Serve("lib", launchertest::SignedUpdate(NewLibrary(), NewModule()));
  // Not trusted: the download fails before anything is written.
  {
    qvtest::ScriptedResponder boxes;
    boxes.ExpectMessageBox(win::IDOK).Text(kUpdateDownloadFailed);
    EXPECT_EQ(RunWindow(tls.Url("/file/lib")), 2);
    EXPECT_FALSE(fs::exists(VersionFolder()));
  }
  // The settings apply to the whole process, so the old ones are kept and put back. The check
  // between is an EXPECT, so a failure there does not skip the restoring.
  HttpSettings s = GetHttpSettings();
  HttpSettings trusted = s;
  trusted.extraCaFile = tls.CaFile();
  SetHttpSettings(trusted);
  EXPECT_EQ(RunWindow(tls.Url("/file/lib")), 1);
  SetHttpSettings(s);
  EXPECT_TRUE(PrepareClientVersion(kVersion, false));
}

TEST_F(ClientUpdateTest, CancelWhileTheServerStalls) {
  // Once the server has sent its first bytes the window and its worker exist: the
  // user cancels, or closes the window, through the UI thread's queue.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> act;
  } cases[] = {
      {"cancel button",
       [](htmlayout::CCoolWindow* w) {
         // Pressing the button merely asks the worker to stop; the window is still there to show
         // that state, and closes later.
         EXPECT_TRUE(htmlayout::input::Click(qvtest::Find(w, L"#btn_cancel")));
         EXPECT_EQ(qvtest::Find(w, L"#status").text(), L"正在取消...");
       }},
      {"window closed", [](htmlayout::CCoolWindow* w) { win::SendMessageW(w->hwnd(), win::WM_CLOSE, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::HttpTestServer stalling;
    // RunWindow occupies this thread until the window closes, so a second one has to wait for the
    // stall and act as the user. It touches no window itself: the action is posted and runs in the
    // modal loop.
    std::thread user([&] {
      stalling.WaitStalled();
      PostGuiTask([&c] {
        htmlayout::CCoolWindow* w = ModalWindow("ClientUpdateWindow");
        ASSERT_NE(w, nullptr);
        c.act(w);
      });
    });
    // No box: the user asked for it.
    EXPECT_NE(RunWindow(stalling.Url("/stall")), 1);
    // The thread refers to this round's `c` and `stalling`, so it must have ended before they go
    // out of scope.
    user.join();
    EXPECT_FALSE(GetClientUpdateState().worker.joinable());
    EXPECT_TRUE(Temp().empty()) << testing::PrintToString(Temp());
    EXPECT_FALSE(fs::exists(VersionFolder()));
  }
}

// The worker's progress and its verdict reach the page in order: while the
// message is shown, the bar stands at the whole download.
TEST_F(ClientUpdateTest, ProgressAndTheMessageReachThePage) {
  // The signature is bad but the download is complete, so the refusal comes after the last
  // progress report. A failed transfer would leave the bar short of 100.
  server.Serve("lib", launchertest::UpdatePackage({{kLib, BadSignature(launchertest::SignBytes(qvtest::PatternBytes(40000)))},
                                                   {kMod, launchertest::SignBytes(NewModule())}}));
  qvtest::ScriptedResponder boxes;
  // The step runs while the box is up, the one moment when the final status can be read from the
  // page before the window closes.
  boxes.ExpectMessageBox(win::IDOK).Text(kUpdateBadSignature).Before([] {
    htmlayout::CCoolWindow* w = ModalWindow("ClientUpdateWindow");
    ASSERT_NE(w, nullptr);
    // Falls back to -1, so a bar without a number cannot pass for one at zero.
    EXPECT_EQ(qvtest::Find(w, L"#progress").get_value().get(-1), 100);
    EXPECT_EQ(qvtest::Find(w, L"#status").text(), kUpdateBadSignature);
    EXPECT_EQ(qvtest::Find(w, L"#version").text(), L"正在下载新版本 201120003");
  });
  EXPECT_EQ(RunWindow(server.Url("/file/lib")), 2);
  EXPECT_EQ(boxes.PendingSteps(), 0u);
}

// Progress as the window gets it: bytes so far against the announced length.
TEST_F(ClientUpdateTest, ProgressCountsTheBytes) {
  const std::string signedNew = launchertest::SignedUpdate(qvtest::PatternBytes(40000), NewModule());
  server.Serve("lib", signedNew);
  ClientUpdateState& state = GetClientUpdateState();
  // The download is called directly, without the window, so the test clears the stop flag itself.
  // The state is shared by the whole process, and a flag left set by an earlier test would carry
  // over.
  state.stopEvent = false;
  ClientUpdateTarget target{qv::Utf8ToWide(server.Url("/file/lib")), kVersion};
  std::vector<std::pair<std::int64_t, std::int64_t>> seen;
  ClientUpdateOutcome o =
      DownloadClientVersion(target, state, [&](std::int64_t r, std::int64_t t) { seen.emplace_back(r, t); });
  state.http.reset();
  EXPECT_TRUE(o.prepared);
  ASSERT_FALSE(seen.empty());
  const auto size = static_cast<std::int64_t>(signedNew.size());
  // The last report has to reach the full size, so a window that follows the reports ends at 100
  // percent.
  EXPECT_EQ(seen.back().first, size);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].second, size);
    if (i) {
      // Strictly more each time: no report is repeated and the bar never moves backwards.
      EXPECT_GT(seen[i].first, seen[i - 1].first);
    }
  }
}

// Every update of a build that trusts the test key says so on stderr, refused or not.
TEST_F(ClientUpdateTest, EveryStartNamesTheTestKeyOfSuchABuild) {
  EXPECT_EQ(BuiltWithTestSigningKey(), launchertest::BuildKeyIsTestKey());
  ClientUpdateState& state = GetClientUpdateState();
  state.stopEvent = false;
  // Two starts, because a warning printed once per process would pass the first and fail the
  // second.
  for (int start = 0; start < 2; ++start) {
    testing::internal::CaptureStderr();
    // The ftp address is refused without a connection, and the null callback shows that progress
    // reports are optional.
    DownloadClientVersion(ClientUpdateTarget{L"ftp://x/lib", kVersion}, state, nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    // Compares two truth values, so the test holds in either kind of build: the warning is present
    // exactly when the test key is built in.
    EXPECT_EQ(err.find(kTestSigningKeyWarning) != std::string::npos, BuiltWithTestSigningKey()) << err;
  }
  state.http.reset();
}

TEST_F(ClientUpdateTest, PrepareClientVersion) {
  // Folder and preload get different contents, so the check afterwards can tell which of the two
  // was kept.
  const std::string good = launchertest::SignBytes("good library"), other = launchertest::SignBytes("other");
  const std::string goodMod = launchertest::SignBytes("good module"), otherMod = launchertest::SignBytes("other mod");
  // kInvalid: the library's signature is bad; kNoModule: a valid library alone;
  // kBadModule: the module's signature is bad.
  enum Where { kNone, kValid, kInvalid, kNoModule, kBadModule };
  // Lays out one folder in the given state. kNone creates nothing, not even the folder, which the
  // check for a missing version folder depends on.
  auto put = [](const fs::path& folder, Where w, const std::string& lib, const std::string& mod) {
    if (w == kNone) return;
    fs::create_directories(folder);
    qvtest::WriteFileBytes(folder / kLib, w == kInvalid ? BadSignature(lib) : lib);
    if (w != kNoModule) qvtest::WriteFileBytes(folder / kMod, w == kBadModule ? BadSignature(mod) : mod);
  };
  // The order of preference in short: a valid version folder wins and the preload stays where it
  // is; otherwise a valid preload is moved in, if moving is allowed; otherwise the answer is
  // false. A preload with a bad or missing part stays where it is.
  struct Case {
    const char* what;
    Where folder, preload;
    bool move;
    bool expected;
    bool fromPreload;  // the version folder holds the preload's files afterwards
    bool preloadStays;
  } cases[] = {
      {"folder valid", kValid, kNone, false, true, false, false},
      {"folder valid, preload left alone", kValid, kValid, true, true, false, true},
      {"nothing", kNone, kNone, true, false, false, false},
      {"valid preload, no move", kNone, kValid, false, false, false, true},
      {"valid preload moved", kNone, kValid, true, true, true, false},
      {"invalid preload never moved", kNone, kInvalid, true, false, false, true},
      {"preload without its module never moved", kNone, kNoModule, true, false, false, true},
      {"preload with a bad module never moved", kNone, kBadModule, true, false, false, true},
      {"invalid folder, no move", kInvalid, kValid, false, false, false, true},
      {"invalid folder replaced by the preload", kInvalid, kValid, true, true, true, false},
      {"folder without its module, no move", kNoModule, kNone, false, false, false, false},
      {"folder without its module replaced by the preload", kNoModule, kValid, true, true, true, false},
      {"folder with a bad module replaced by the preload", kBadModule, kValid, true, true, true, false},
      {"invalid folder, invalid preload", kInvalid, kInvalid, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(VersionFolder());
    fs::remove_all(Preload());
    put(VersionFolder(), c.folder, other, otherMod);
    put(Preload(), c.preload, good, goodMod);
    EXPECT_EQ(PrepareClientVersion(kVersion, c.move), c.expected);
    // For "invalid folder replaced by the preload" the folder starts with the spoiled "other"
    // pair. The result is true, both files must then be the "good" pair, and the preload's library
    // is gone.
    if (c.expected) {
      EXPECT_EQ(qvtest::ReadFileBytes(Library()), c.fromPreload ? good : other);
      EXPECT_EQ(qvtest::ReadFileBytes(Module()), c.fromPreload ? goodMod : otherMod);
    }
    EXPECT_EQ(fs::exists(Preload() / kLib), c.preloadStays);
    // A refusal must not leave an empty version folder behind where there was none before.
    if (c.folder == kNone && !c.expected) {
      EXPECT_FALSE(fs::exists(VersionFolder()));
    }
  }
  // Folders the launcher never loads.
  for (std::uint32_t v : {0u, 4294967295u}) {
    // The files put there are valid, so the refusal can come from the version number alone.
    put(VersionFolder(v), kValid, good, goodMod);
    EXPECT_FALSE(PrepareClientVersion(v, true)) << v;
  }
  // No client data folder at all.
  setenv("XDG_DATA_HOME", (root / "nowhere").c_str(), 1);
  EXPECT_FALSE(PrepareClientVersion(kVersion, true));
}

// The way in for other paths (a pushed update notice): a version already present
// needs no download; otherwise the window's result decides.
TEST_F(ClientUpdateTest, StartClientUpdate) {
  // Compared with what SignedUpdate packed on its own, so signing the same bytes twice has to give
  // the same result.
  const std::string signedNew = launchertest::SignBytes(NewLibrary());
  server.Serve("lib", launchertest::SignedUpdate(NewLibrary(), NewModule()));
  EXPECT_TRUE(StartClientUpdate(kVersion, qv::Utf8ToWide(server.Url("/file/lib")), nullptr));
  EXPECT_EQ(qvtest::ReadFileBytes(Library()), signedNew);
  // Present and valid: no window, so the dead address is never asked.
  EXPECT_TRUE(StartClientUpdate(kVersion, qv::Utf8ToWide(server.Url("/status/404")), nullptr));
  // Not present and not to be had: the window's message, and false.
  qvtest::ScriptedResponder boxes;
  // Scripted just before the third call, so the first two have to do without any box.
  boxes.ExpectMessageBox(win::IDOK).Text(kUpdateDownloadFailed);
  EXPECT_FALSE(StartClientUpdate(kVersion + 1, qv::Utf8ToWide(server.Url("/status/404")), nullptr));
  EXPECT_EQ(boxes.PendingSteps(), 0u);
}

// A pushed notice asks first; only a yes leads into the update, and a prepared
// version ends the run with that version for the launcher.
TEST_F(ClientUpdateTest, PushedNoticeAsksThenUpdates) {
  // The setter is the way to read the handler: it returns the one installed before, which the next
  // line puts back.
  const ClientUpdateNoticeHandler installed = SetClientUpdateNoticeHandler(nullptr);
  SetClientUpdateNoticeHandler(installed);
  ASSERT_NE(installed, nullptr);
  // Empties this thread's message queue and returns the code of a quit message, or -1 if there was
  // none. Other messages are dropped undelivered, so it is called after everything to be observed
  // has happened.
  auto quitCode = [] {
    int code = -1;
    win::MSG m;
    while (win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE))
      if (m.message == win::WM_QUIT) code = static_cast<int>(m.wParam);
    return code;
  };
  const std::string signedNew = launchertest::SignBytes(NewLibrary());
  server.Serve("lib", launchertest::SignedUpdate(NewLibrary(), NewModule()));
  const ClientUpdateNotice notice{kVersion, qv::Utf8ToWide(server.Url("/file/lib"))};
  {
    qvtest::ScriptedResponder boxes;
    boxes.ExpectMessageBox(win::IDNO).Text(L"雀洛客户端版本与服务器端版本不一致，立即下载");
    installed(notice);
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
  EXPECT_FALSE(fs::exists(Library()));
  // Declining must neither download nor end the run.
  EXPECT_EQ(quitCode(), -1);
  {
    qvtest::ScriptedResponder boxes;
    boxes.ExpectMessageBox(win::IDYES).Text(L"雀洛客户端版本与服务器端版本不一致，立即下载");
    installed(notice);
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
  EXPECT_EQ(qvtest::ReadFileBytes(Library()), signedNew);
  // The quit code is the version number itself, which is how the launcher learns what to load.
  EXPECT_EQ(quitCode(), static_cast<int>(kVersion));
}

// The version prompt of the automatic login, through the entry, against the test
// peer: the server answers 7, the user says yes, the library is served and the
// entry returns the version for the launcher.
struct PeerLoginServices : StartupServices {
  int LoginServer(const std::wstring& host, int port, const std::wstring& account, const std::wstring& user,
                  const std::wstring& password, json::value* reply) override {
    return BasicTools::LoginServer(host, port, account, user, password, reply);
  }
  // Hands the stored text back as it is, so the test can write the password into the configuration
  // unprotected.
  std::wstring UnprotectPassword(const std::string& stored) override { return qv::Utf8ToWide(stored); }
  bool PrepareClientVersion(std::uint32_t version, bool move) override {
    // The leading :: is needed. Without it the name would find this member, which would call
    // itself without end.
    return ::PrepareClientVersion(version, move);
  }
  void StopClientUpdate() override { GetClientUpdateState().StopWorker(); }
};

// Builds on the plain window fixture, because QuorvEntry does its own start-up. The home folder,
// the login peer and the download server are all local to the test.
class ClientUpdateEntryTest : public qvtest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    launchertest::UseTestKey();
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    // The services object is a member of this fixture while the pointer to it is process-wide, so
    // TearDown has to put the previous one back before the fixture is destroyed.
    previous = SetStartupServices(&services);
  }
  void TearDown() override {
    RemoveCrashHandler();
    // The entry's start-up steps install the real region copy for the login; the
    // other tests log in without a local configuration.
    BasicTools::SetRegionSyncHook(nullptr);
    qvview::ResetViewsForTest();
    SetStartupServices(previous);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    WinTest::TearDown();
  }
  qvtest::TempDir home;
  PeerLoginServices services;
  StartupServices* previous = nullptr;
  qvtest::LoginPeer peer;
  qvtest::HttpTestServer http;
};

TEST_F(ClientUpdateEntryTest, VersionReplyUpdatesAndReturnsTheVersion) {
  const std::string signedNew = launchertest::SignBytes(NewLibrary());
  http.Serve("q.so", launchertest::SignedUpdate(NewLibrary(), NewModule()));
  // Reply code 7 carries the version as text, together with the address to load it from.
  peer.Start({{7, R"({"version":"301000001","url":")" + http.Url("/file/q.so") + R"("})"}});
  fs::path data = home / "data" / "Quorvane";
  fs::create_directories(data);
  // Written at the place the entry will look in, then closed again so that the entry can open it
  // for itself.
  OpenLocalConfigDb("sqlite3://db=" + (data / "config.qvx").string());
  // With bAutoLogin set the entry logs in without a login window; host and port lead it to the
  // test peer.
  for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{
           {"bAutoLogin", "1"}, {"LoginUser", "zhang"}, {"LoginPwd", "pw"}, {"svr_host", "127.0.0.1"},
           {"svr_port", std::to_string(peer.peer->port())}})
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
  CloseLocalConfigDb();

  qvtest::ScriptedResponder boxes;
  boxes.ExpectMessageBox(win::IDYES).Text(L"雀洛客户端版本与服务器端版本不一致，立即下载");
  std::wstring arg0 = L"/opt/quorvane/quorvane";
  // Ends with a null pointer, as the argument array of a C program does.
  wchar_t* argv[] = {arg0.data(), nullptr};
  // 301000001 is below 2147483647, so the version fits the entry's int result unchanged.
  EXPECT_EQ(QuorvEntry(nullptr, nullptr, 1, argv, 1), 301000001);
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  // The version has nine digits, so the folder name gets one leading zero.
  EXPECT_EQ(qvtest::ReadFileBytes(data / "0301000001" / kLib), signedNew);
  EXPECT_EQ(qvtest::ReadFileBytes(data / "0301000001" / kMod), launchertest::SignBytes(NewModule()));
  EXPECT_TRUE(Entries(data / "cache" / "temp").empty());
  EXPECT_FALSE(GetClientUpdateState().worker.joinable());
}

}  // namespace
