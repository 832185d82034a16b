// Libraries opened on first use: a missing one gives null handles and functions (the
// forwarders then fail as their library fails without a server), a present one gives
// its own functions, each opened once.
#include <gtest/gtest.h>

#include "platform/ondemand/on_demand_library.h"

namespace {

TEST(OnDemandLibrary, AMissingLibraryGivesNothingAndAPresentOneItsOwnFunctions) {
  EXPECT_EQ(qv::OnDemandLibrary("libqv-not-installed.so.0"), nullptr);
  EXPECT_EQ(qv::OnDemandSymbol("libqv-not-installed.so.0", "anything"), nullptr);
  void* z = qv::OnDemandLibrary("libz.so.1");
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(qv::OnDemandLibrary("libz.so.1"), z) << "opened once";
  EXPECT_EQ(qv::OnDemandSymbol("libz.so.1", "no_such_function"), nullptr);
  const auto version = qv::OnDemandFunction<const char* (*)()>("libz.so.1", "zlibVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
}

}  // namespace
