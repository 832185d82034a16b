// The scale reader against a pty that stands for the scale: frames written to the
// master side reach subscribed windows as ScaleReading messages.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <soci/soci.h>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "app/entry/after_loop_steps.h"
#include "db/localconfig/local_config.h"
#include "platform/serial/serial_port.h"
#include "services/scale/scale.h"
#include "services/scale/scale_parser.h"
#include "support/pty.h"
#include "support/test_paths.h"
#include "support/win_fixture.h"

namespace {

// Runs the scale reader on a pty whose slave side is registered as port 3. SetUp writes the scale
// settings to a temporary config database, a test connects windows and writes lines to the master
// side, and the reader posts the grams to those windows as messages. TearDown stops the reader
// first, while the windows, the port path and the database it may use are still there.
class ScaleTest : public qvtest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    OpenLocalConfigDb("sqlite3://db=\"" + (dir_ / "config.qvx").string() + "\"");
    ASSERT_FALSE(pty_.slave().empty());
    qvserial::SetSerialDevicePath(3, pty_.slave());
    Configure(1, 3, 9600);
    cls_.emplace();
  }
  void TearDown() override {
    ShutdownScaleReader();
    cls_.reset();
    qvserial::SetSerialDevicePath(3, "");
    CloseLocalConfigDb();
    WinTest::TearDown();
  }

  void Configure(int model, int port, int rate) {
    soci::session& s = LocalConfigSession();
    // The old rows go first, so a negative argument, which writes no row, really leaves its
    // setting missing instead of keeping the value from an earlier call.
    s << "delete from config where key like 'escale_%'";
    auto put = [&](const char* key, int v) {
      // soci::use binds by reference, so the key needs a std::string that lives until the
      // statement has run at the end of the expression.
      std::string k = key;
      if (v >= 0) s << "insert or replace into config(key, value) values(:k, :v)", soci::use(k), soci::use(v);
    };
    put("escale_device_type", model);
    put("escale_com_port", port);
    put("escale_bandrate", rate);
  }

  // The next scale message of the window; blocks until the reader posts it.
  int NextWeight(win::HWND h) {
    win::MSG m;
    // The same message as lower and upper bound leaves other messages in the queue. GetMessage
    // gives 0 for a quit message, which fails here too.
    EXPECT_GT(win::GetMessageW(&m, h, ScaleReading, ScaleReading), 0);
    EXPECT_EQ(m.lParam, 0);
    // Grams travel as 32 bits in an unsigned wParam. Going through uint32 brings the sign back:
    // 0xFFFFFF1D becomes -227.
    return static_cast<int>(static_cast<std::uint32_t>(m.wParam));
  }

  bool Queued(win::HWND h) {
    win::MSG m;
    // Looks without removing, so a message found here can still be read by NextWeight.
    return win::PeekMessageW(&m, h, ScaleReading, ScaleReading, win::PM_NOREMOVE) != 0;
  }

  qvtest::TempDir dir_;
  qvtest::Pty pty_;
  // Registered after the window system's reset.
  std::optional<qvtest::ScriptedWindowClass> cls_;
};

// A line needs one valid number followed by a known unit, in either case and with or without a
// space. The result is whole grams, halves rounded away from zero: 1.2345 kg is 1234.5 g and gives
// 1235. Whatever doesn't fit a signed 32-bit count gives no value.
TEST(ScaleParserTest, WeightLinesToGrams) {
  struct Case {
    const char* line;
    std::optional<int> grams;
  } cases[] = {
      {"ST,GS,+  1.250kg", 1250},
      {"+001.2345 kg", 1235},  // half up
      {"  -0.5005kg", -501},   // half away from zero
      {"wn0000.000kg", 0},
      {"1250 g", 1250},
      {"12.5g", 13},
      {"1 lb", 454},                    // 453.59237
      {"2.5 LB", 1134},                 // 1133.98
      {"+ 10.000 lbs", 4536},           // 4535.9237
      {"0.001lb", 0},                   // 0.4536 rounds down
      {"0.002lb", 1},                   // 0.907
      {"ST,GS,  1.250", std::nullopt},  // no unit
      {"kg", std::nullopt},
      {"", std::nullopt},
      {"1.2.3kg", std::nullopt},  // "3kg" after a second point is not a number of its own
      {"99999999999999999999kg", std::nullopt},
      {"3000000 kg", std::nullopt},  // beyond a 32-bit gram count
      {"2147483 kg", 2147483000},
      {"-2147483648 g", -2147483647 - 1},  // the least count fits too
      {"-2147483649 g", std::nullopt},
      {"2147483648 g", std::nullopt},
      {"5 kgs", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseWeightLine(c.line), c.grams);
  }
}

TEST(ScaleParserTest, LinesSplitAcrossReadsAndOverlongLinesDropped) {
  AsciiWeightLineParser p;
  std::vector<int> got;
  auto sink = [&](int g) { got.push_back(g); };
  // The two pieces join to "ST,+1.200kg" and give 1200. The lengths passed are exact byte counts,
  // and the extra line end adds no reading.
  p.Feed("ST,+1.2", 7, sink);
  p.Feed("00kg\r\n\n", 7, sink);
  // Ten characters over the limit, so the whole line is dropped even though it ends in a unit. The
  // parser must start afresh after its line end, or the -100 that follows would be lost.
  std::string longLine(AsciiWeightLineParser::kMaxLine + 10, '7');
  longLine += "kg\r\n";
  p.Feed(longLine.data(), longLine.size(), sink);
  p.Feed("junk\n-0.1kg\n", 12, sink);
  EXPECT_EQ(got, (std::vector<int>{1200, -100}));
}

TEST(ScaleParserTest, SurvivesMutatedInput) {
  // Runs under the sanitizer build as well: no read beyond a buffer, no overflow.
  const std::string seeds[] = {"ST,GS,+  1.250kg\r\n", "-0.5lb\n", "12345 g\r", "wn0000.000kg\n"};
  // The fixed seed repeats the same inputs on each run, so a failure can be reproduced. One parser
  // serves all rounds, so unfinished lines from one round run into the next.
  std::mt19937 rng(12345);
  AsciiWeightLineParser p;
  std::uint64_t readings = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string s = seeds[rng() % 4];
    int edits = 1 + rng() % 6;
    for (int e = 0; e < edits; ++e) {
      std::size_t at = s.empty() ? 0 : rng() % s.size();
      switch (rng() % 4) {
        case 0:
          if (!s.empty()) s[at] = static_cast<char>(rng());
          break;
        case 1:
          // The literal has 20 characters, so the index stays from 0 to 19 and never picks the
          // closing NUL.
          s.insert(at, std::string(1 + rng() % 40, "0123456789.-+kglb \r\n"[rng() % 20]));
          break;
        case 2:
          if (!s.empty()) s.erase(at, 1 + rng() % 3);
          break;
        default:
          s.append(std::string(rng() % 100, static_cast<char>(rng())));
          break;
      }
    }
    (void)ParseWeightLine(s);
    p.Feed(s.data(), s.size(), [&](int) { ++readings; });
  }
  // Makes sure that some mutated lines still parse; otherwise a parser that refused everything
  // would pass.
  EXPECT_GT(readings, 0u);
}

TEST_F(ScaleTest, FramesReachTheSubscribedWindowInGrams) {
  EXPECT_FALSE(ConnectScale(nullptr));
  win::HWND h = cls_->Create();
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(ConnectScale(h));
  EXPECT_TRUE(IsScaleRunning());
  pty_.Write("ST,GS,+  1.250kg\r\n");
  EXPECT_EQ(NextWeight(h), 1250);
  pty_.Write("-0.5 lb\r\n");
  // 0.5 lb is 226.796 g, so this also checks that a negative weight survives the trip through the
  // message.
  EXPECT_EQ(NextWeight(h), -227);
  DisconnectScale(h);
}

TEST_F(ScaleTest, SameWeightWithin200MsIsPostedOnce) {
  win::HWND h = cls_->Create();
  ASSERT_TRUE(ConnectScale(h));
  pty_.Write("1.000kg\n");
  EXPECT_EQ(NextWeight(h), 1000);
  // The clock moves only by hand, and only after the first weight has arrived, so the repeat falls
  // exactly 1 ms inside the limit.
  clock.Advance(kScaleRepeatMs - 1);
  pty_.Write("1.000kg\n2.000kg\n");
  // The repeat was read (counted) but only the new weight arrives.
  EXPECT_EQ(NextWeight(h), 2000);
  EXPECT_EQ(GetScaleCounters().readings, 3u);
  EXPECT_FALSE(Queued(h));
  // Exactly the limit is enough for the same weight to be posted again. That makes three posts:
  // 1000, 2000 and 2000.
  clock.Advance(kScaleRepeatMs);
  pty_.Write("2.000kg\n");
  EXPECT_EQ(NextWeight(h), 2000);
  EXPECT_EQ(GetScaleCounters().posts, 3u);
  DisconnectScale(h);
}

TEST_F(ScaleTest, TwoSubscribersAndTheLastDisconnectStopsTheReader) {
  win::HWND a = cls_->Create(), b = cls_->Create(), gone = cls_->Create();
  ASSERT_TRUE(ConnectScale(a));
  ASSERT_TRUE(ConnectScale(b));
  ASSERT_TRUE(ConnectScale(gone));
  win::DestroyWindow(gone);
  pty_.Write("0.300kg\n");
  EXPECT_EQ(NextWeight(a), 300);
  EXPECT_EQ(NextWeight(b), 300);
  // The destroyed window was dropped, not counted as a delivery.
  EXPECT_EQ(GetScaleCounters().posts, 2u);

  // Without force the reader keeps running while a window listens. Once the last one has
  // disconnected, the same call gives true, even though there is nothing left to stop.
  EXPECT_FALSE(StopScale(false));  // windows still listen
  EXPECT_TRUE(IsScaleRunning());
  DisconnectScale(a);
  EXPECT_TRUE(IsScaleRunning());
  EXPECT_FALSE(pty_.SlaveClosed());
  DisconnectScale(b);
  // The thread was joined and the port closed before DisconnectScale returned.
  EXPECT_FALSE(IsScaleRunning());
  EXPECT_TRUE(pty_.SlaveClosed());
  EXPECT_TRUE(StopScale(false));
}

TEST_F(ScaleTest, ForcedStopKeepsSubscribersForTheReconnect) {
  win::HWND a = cls_->Create(), b = cls_->Create();
  ASSERT_TRUE(ConnectScale(a));
  ASSERT_TRUE(ConnectScale(b));
  EXPECT_TRUE(StopScale(true));
  EXPECT_FALSE(IsScaleRunning());
  EXPECT_TRUE(pty_.SlaveClosed());
  // Only a connects again, yet b gets the weight too, because a forced stop ends the reader but
  // keeps the list of windows.
  ASSERT_TRUE(ConnectScale(a));
  pty_.Write("4.5kg\n");
  EXPECT_EQ(NextWeight(a), 4500);
  EXPECT_EQ(NextWeight(b), 4500);
}

TEST_F(ScaleTest, TheEndOfTheMessageLoopStopsTheReader) {
  win::HWND h = cls_->Create();
  ASSERT_TRUE(ConnectScale(h));
  qv::RunAfterLoopSteps();
  EXPECT_FALSE(IsScaleRunning());
  EXPECT_TRUE(pty_.SlaveClosed());
  // The subscribers went with it: a new reader posts to no one.
  Configure(1, 3, 9600);
  win::HWND other = cls_->Create();
  ASSERT_TRUE(ConnectScale(other));
  // Two weights are sent so that the first has gone out to the subscribers before the second
  // arrives. A leftover h would then have a message waiting when it is checked.
  pty_.Write("1kg\n2kg\n");
  EXPECT_EQ(NextWeight(other), 1000);
  EXPECT_EQ(NextWeight(other), 2000);
  EXPECT_FALSE(Queued(h));
  DisconnectScale(other);
}

TEST_F(ScaleTest, MissingSettingsOrDeviceGiveFalse) {
  struct Case {
    int model, port, rate;  // -1: no row
    const char* device;     // null: the pty
  } cases[] = {
      {-1, 3, 9600, nullptr},
      {1, -1, 9600, nullptr},
      {1, 3, -1, nullptr},
      {0, 3, 9600, nullptr},
      {1, 0, 9600, nullptr},
      {1, 3, 0, nullptr},
      {1, 3, 9600, "/nonexistent/ttyS2"},
  };
  win::HWND h = cls_->Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << "," << c.port << "," << c.rate);
    Configure(c.model, c.port, c.rate);
    // A null device puts the pty back, so only the setting under test can make the connection
    // fail. The -1 cases have no row at all; the 0 cases have a row with an unusable value.
    qvserial::SetSerialDevicePath(3, c.device ? c.device : pty_.slave());
    EXPECT_FALSE(ConnectScale(h));
    EXPECT_FALSE(IsScaleRunning());
  }
}

TEST_F(ScaleTest, RatesWithoutAStandardConstantUseACustomRate) {
  // 7200 and 14400 are the rates without a termios constant; the others check that the usual way
  // still works. The rate is read back from the open port, not taken from the request.
  for (int rate : {600, 1200, 7200, 9600, 14400, 19200}) {
    SCOPED_TRACE(rate);
    int fd = qvserial::OpenSerialPort(pty_.slave(), rate);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(qvserial::SerialPortRate(fd), rate);
    ::close(fd);
  }
  EXPECT_EQ(qvserial::OpenSerialPort(pty_.slave(), 0), -1);
  EXPECT_EQ(qvserial::OpenSerialPort(dir_.path().string(), 9600), -1);  // not a terminal
}

TEST(SerialDevicePathTest, PortNumbersMapToDevices) {
  // Port n maps to ttyS(n - 1), as the numbers start at 1 on one side and at 0 on the other. Port
  // 0 has no device and gives an empty path.
  EXPECT_EQ(qvserial::SerialDevicePath(1), "/dev/ttyS0");
  EXPECT_EQ(qvserial::SerialDevicePath(10), "/dev/ttyS9");
  EXPECT_EQ(qvserial::SerialDevicePath(0), "");
  ::setenv("QV_COM4", "/dev/ttyUSB0", 1);
  EXPECT_EQ(qvserial::SerialDevicePath(4), "/dev/ttyUSB0");
  qvserial::SetSerialDevicePath(4, "/dev/pts/9");
  // A path set in code wins over the environment variable, which wins over the default. Setting an
  // empty path removes the first, so with the variable gone too, port 4 is back at ttyS3.
  EXPECT_EQ(qvserial::SerialDevicePath(4), "/dev/pts/9");
  qvserial::SetSerialDevicePath(4, "");
  ::unsetenv("QV_COM4");
  EXPECT_EQ(qvserial::SerialDevicePath(4), "/dev/ttyS3");
}

}  // namespace
