#include "platform/base/fileutil.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_paths.h"

namespace fs = std::filesystem;

TEST(FileUtil, VersionTexts) {
  EXPECT_EQ(GetFileVersionText(""), QV_VERSION_TEXT);
  EXPECT_EQ(GetFileVersionText("/proc/self/exe"), QV_VERSION_TEXT);
  EXPECT_EQ(GetFileVersionText(fs::read_symlink("/proc/self/exe").string()), QV_VERSION_TEXT);
  qvtest::TempDir dir;
  qvtest::WriteFileBytes(dir / "other.so", "not ours");
  EXPECT_EQ(GetFileVersionText((dir / "other.so").string()), "1.0.0.0");
  EXPECT_EQ(GetFileVersionText((dir / "missing.so").string()), "1.0.0.0");

  const struct {
    const char* text;
    uint32_t number;
  } cases[] = {
      {"2.1.1200.3", 201120003u},
      {"3.0.0.1", 300000001u},
      {"1.0.0", 0u},
      {"", 0u},
      {"1.2.3.4.5", 102000304u},
      {"99.99.9999.99", 0xFFFFFFFFu},
      {"43.0.0.0", 0xFFFFFFFFu},
      {"0.0.0.0", 0u},
      {"a.b.c.d", 0u},
      {"1...", 100000000u},
      {"42.0.0.0", 4200000000u},
      {"1.2.12345.6", 1021234506u},
      {" 2.1.1200.3", 201120003u},  // parts read like atoi: blanks and a sign are taken
      {"2. 1.\t1200.+3", 201120003u},
  };
  for (const auto& c : cases) EXPECT_EQ(VersionToNumber(c.text), c.number) << c.text;
  EXPECT_GT(VersionToNumber(QV_VERSION_TEXT), 0u);
}

TEST(FileUtil, UrlEscapeKeepsOnlyUnreserved) {
  const struct {
    std::wstring in, out;
  } cases[] = {
      {L"AZaz09-._~", L"AZaz09-._~"}, {L"a b/c?d#e%f", L"a%20b%2Fc%3Fd%23e%25f"},
      {L"k=v&x+y", L"k%3Dv%26x%2By"}, {L"雀", L"%E9%9B%80"},
      {L"\u3000\n", L"%E3%80%80%0A"}, {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEscape(c.in), c.out) << c.out;
  EXPECT_EQ(UrlEscapeUtf8("店铺 1"), L"%E5%BA%97%E9%93%BA%201");
  EXPECT_EQ(UrlEscapeUtf8("\xFF"), L"%EF%BF%BD");  // malformed UTF-8 becomes U+FFFD
}

TEST(FileUtil, DeleteFolder) {
  qvtest::TempDir dir;
  fs::create_directories(dir / "tree/sub");
  qvtest::WriteFileBytes(dir / "tree/sub/a.txt", "a");
  qvtest::WriteFileBytes(dir / "keep.txt", "k");
  fs::create_directory_symlink(dir.path(), dir / "tree/link");  // must not be followed
  EXPECT_TRUE(DeleteFolder((dir / "tree").wstring()));
  EXPECT_FALSE(fs::exists(dir / "tree"));
  EXPECT_TRUE(fs::exists(dir / "keep.txt"));
  EXPECT_TRUE(DeleteFolder((dir / "keep.txt").wstring()));
  EXPECT_FALSE(DeleteFolder((dir / "keep.txt").wstring()));
  EXPECT_FALSE(DeleteFolder(L""));
  fs::create_directories(dir / "中文目录");
  EXPECT_TRUE(DeleteFolder((dir.path().wstring() + L"/中文目录")));
}

TEST(FileUtil, AppendLogLine) {
  qvtest::TempDir dir;
  const fs::path oldCwd = fs::current_path();
  fs::current_path(dir.path());
  const char* oldTz = std::getenv("TZ");
  const std::string savedTz = oldTz ? oldTz : "";
  setenv("TZ", "UTC0", 1);
  tzset();

  EXPECT_FALSE(AppendLogLineAt("x", "app.log", 0));  // the folder is not created
  fs::create_directory("log");
  EXPECT_TRUE(AppendLogLineAt("first 中文", "app.log", 32707));  // 09:05:07
  EXPECT_TRUE(AppendLogLineAt("second", "app.log", 86399));
  EXPECT_TRUE(AppendLogLine("now", "app.log"));
  const std::string text = qvtest::ReadFileBytes(dir / "log/app.log");
  EXPECT_EQ(text.rfind("9:5:7\tfirst 中文\n23:59:59\tsecond\n", 0), 0u) << text;
  EXPECT_EQ(text.back(), '\n');

  if (oldTz)
    setenv("TZ", savedTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  fs::current_path(oldCwd);
}

TEST(FileUtil, ConnectTcpOnLoopback) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const uint16_t port = ntohs(addr.sin_port);

  for (const char* host : {"127.0.0.1", "localhost"}) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(ConnectTcp(port, host, s), 1) << host;
    close(s);
  }
  close(listener);  // nobody listens on the port any more
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_EQ(ConnectTcp(port, "127.0.0.1", s), 0);
  close(s);
  EXPECT_EQ(ConnectTcp(port, "127.0.0.1", -1), 0);
}

TEST(FileUtil, HexToBytes) {
  unsigned char out[40];
  std::fill(std::begin(out), std::end(out), 0xEE);
  EXPECT_EQ(HexToBytes("0a1b", out), 2u);
  EXPECT_EQ(out[0], 0x0A);
  EXPECT_EQ(out[1], 0x1B);
  EXPECT_EQ(out[2], 0xEE);
  EXPECT_EQ(HexToBytes("ff0", out), 1u);  // odd last character ignored
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(HexToBytes("AB", out), 1u);  // upper case is not recognised
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(HexToBytes("", out), 0u);
  const std::string longText(100, '1');
  EXPECT_EQ(HexToBytes(longText, out), 32u);
  EXPECT_EQ(out[31], 0x11);
  EXPECT_EQ(out[32], 0xEE);  // never beyond 32 bytes
}
