// Thread timers on the UI loop, named functions and the timed object cache, all on
// the fake clock.
#include <atomic>
#include <thread>

#include "app/core/named_objects.h"
#include "app/core/thread_timers.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/headless.h"
#include "support/win_fixture.h"

namespace {

// Timers belong to the thread that called InitThreadTimers, so the map is made and released around
// each test on the test's own thread.
class TimersTest : public qvtest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    InitThreadTimers();
  }
  void TearDown() override {
    ReleaseThreadTimers();
    WinTest::TearDown();
  }
  // Moving the clock runs no callback by itself; the pump delivers what became due. The cache test
  // moves the clock alone, as expiry is judged on lookup.
  void Advance(int ms) {
    clock.Advance(ms);
    win::PumpUntilIdle();
  }
};

TEST_F(TimersTest, SetTimeoutRunsOnceAndMayReschedule) {
  std::vector<std::string> log;
  win::UINT second = 0;
  // The callback reads first by reference. That works because it runs from a later pump, after the
  // assignment is complete.
  win::UINT first = SetTimeout(100, [&] {
    log.push_back("first");
    EXPECT_EQ(GetThreadTimerMap()->count(first), 0u);  // its entry is gone while it runs
    second = SetTimeout(50, [&] { log.push_back("second"); });
  });
  ASSERT_NE(first, 0u);
  Advance(99);
  EXPECT_TRUE(log.empty());
  Advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_NE(second, 0u);
  // The second timer needs 50 ms; the longer step also shows that neither timer repeats.
  Advance(200);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(GetThreadTimerMap()->empty());
}

TEST_F(TimersTest, KillThreadTimer) {
  int runs = 0;
  win::UINT holder = SetTimeout(10, [&] { ++runs; });
  KillThreadTimer(holder);
  EXPECT_EQ(holder, 0u);
  Advance(50);
  EXPECT_EQ(runs, 0);
  // A holder whose timer already fired is still cleared.
  holder = SetTimeout(10, [&] { ++runs; });
  Advance(10);
  EXPECT_EQ(runs, 1);
  KillThreadTimer(holder);
  EXPECT_EQ(holder, 0u);
  win::UINT none = 0;
  KillThreadTimer(none);

  win::UINT repeat = SetRepeatTimer(10, [&] { ++runs; });
  Advance(10);
  Advance(10);
  Advance(10);
  // One run from the earlier one-shot timer plus three steps of 10 ms make 4.
  EXPECT_EQ(runs, 4);
  KillThreadTimer(repeat);
  Advance(50);
  EXPECT_EQ(runs, 4);
}

TEST_F(TimersTest, ReleaseKillsEverythingAndThreadsWithoutMapCannotSetTimers) {
  int runs = 0;
  SetTimeout(10, [&] { ++runs; });
  SetRepeatTimer(10, [&] { ++runs; });
  ReleaseThreadTimers();
  EXPECT_EQ(GetThreadTimerMap(), nullptr);
  Advance(100);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(SetTimeout(10, [] {}), 0u);
  InitThreadTimers();
  // Starts at 1 so that the 0 seen later must come from the thread. This thread has a map again by
  // now, the new one has none.
  win::UINT other = 1;
  std::thread([&] { other = SetTimeout(10, [] {}); }).join();
  EXPECT_EQ(other, 0u);
}

TEST(StartComThread, RunsACopyOfATemporary) {
  // many starts in a row: a start that still touched its own stack once returned
  // crashed now and then
  std::atomic<int> value{0};
  for (int i = 0; i < 300; ++i) {
    // The temporary function dies at the end of this statement, so the thread must work on its own
    // copy.
    std::thread t = StartComThread(std::function<void()>([&value] { ++value; }));
    t.join();
  }
  EXPECT_EQ(value, 300);
}

// ---- named functions ----

int g_calls = 0;
void Mark(const htmlayout::dom::element&, const std::string& field, void*) {
  // Adding 100 for any other field makes a wrong argument visible in the count.
  g_calls += field == "x" ? 1 : 100;
}

TEST(NamedFunctions, UnknownNamesGiveADoNothingFunction) {
  htmlayout::dom::element none;
  NamedFunction unknown = FindNamedFunction("never_registered");
  ASSERT_NE(unknown, nullptr);
  unknown(none, "x", nullptr);
  FindNamedFunction(nullptr)(none, "x", nullptr);
  EXPECT_TRUE(RegisterNamedFunction("mark", &Mark));
  g_calls = 0;
  FindNamedFunction("mark")(none, "x", nullptr);
  EXPECT_EQ(g_calls, 1);
  // Names are case-sensitive.
  EXPECT_NE(FindNamedFunction("Mark"), &Mark);
}

// ---- timed object cache ----

int g_deleted = 0;
// The cache owns what it is given; counting destructor calls shows when it deletes.
struct Item : CCacheItem {
  explicit Item(int v) : value(v) {}
  ~Item() override { ++g_deleted; }
  int value;
};

TEST_F(TimersTest, TimedObjectsExpireAndAreDeleted) {
  g_deleted = 0;
  // The lifetime is in seconds against a clock in milliseconds: 60 still holds at 59,999 and has
  // run out at exactly 60,000.
  PutTimedObject("layout", new Item(1)).lifetime = 60;
  clock.Advance(59'999);
  auto* got = dynamic_cast<Item*>(GetTimedObject("layout"));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->value, 1);
  clock.Advance(1);
  EXPECT_EQ(GetTimedObject("layout"), nullptr);
  EXPECT_EQ(g_deleted, 1);

  // Lifetime 0 never expires; a second object under the name deletes the first.
  PutTimedObject("forever", new Item(2));
  PutTimedObject("forever", new Item(3));
  EXPECT_EQ(g_deleted, 2);
  clock.Advance(10'000'000);
  EXPECT_EQ(dynamic_cast<Item*>(GetTimedObject("forever"))->value, 3);
  RemoveTimedObject("forever");
  EXPECT_EQ(g_deleted, 3);
  EXPECT_EQ(GetTimedObject("forever"), nullptr);
  // Removing a name that is gone changes nothing: the count goes from 3 to 5 through a and b
  // alone.
  RemoveTimedObject("forever");
  PutTimedObject("a", new Item(4));
  PutTimedObject("b", new Item(5));
  ClearTimedObjects();
  EXPECT_EQ(g_deleted, 5);
  EXPECT_EQ(GetTimedObject("a"), nullptr);
}

}  // namespace
