// The client's bytes against transcripts written by an independent script
// (tests/data/dti/make_golden.py) from the same fixed random inputs.
#include <gtest/gtest.h>

#include "db/dti/dti_backend.h"
#include "support/dti_peer.h"

namespace {

using qvtest::DtiBytes;
using qvtest::DtiPeer;

class DtiGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    golden_ = qvtest::ReadDtiHexFile("golden.txt");
    auto s = qvtest::DtiTestSettings();
    const DtiBytes x = golden_.at("x");
    const DtiBytes nonce = golden_.at("client_nonce");
    s.random_bytes = [x, nonce](unsigned char* buf, size_t n) {
      const DtiBytes& src = n == x.size() ? x : nonce;
      if (n != src.size()) return false;
      std::copy(src.begin(), src.end(), buf);
      return true;
    };
    const DtiBytes& t = golden_.at("tick");
    const uint32_t tick = (uint32_t(t[0]) << 24) | (uint32_t(t[1]) << 16) | (uint32_t(t[2]) << 8) | t[3];
    s.tick_count = [tick] { return tick; };
    soci::dti::SetSettings(s);
  }
  void TearDown() override { soci::dti::SetSettings(soci::dti::Settings()); }

  std::string Text(const char* name) const {
    const DtiBytes& b = golden_.at(name);
    return std::string(b.begin(), b.end());
  }
  // The login text as the login window builds it, without the "dti://" prefix.
  std::string Parameters(const DtiPeer& peer, const std::string& account) const {
    std::string t = soci::dti::BuildConnectionText(account, Text("version"), "127.0.0.1", peer.port(),
                                                   Text("user"), Text("password"));
    return t.substr(6);
  }

  std::map<std::string, DtiBytes> golden_;
};

TEST_F(DtiGolden, GroupExchangeAndLogin) {
  DtiPeer::Options o;
  o.private_number = golden_.at("y");
  DtiPeer peer(o);
  soci::dti_session_backend b;
  b.open(Parameters(peer, ""), false);
  ASSERT_TRUE(b.is_connected());
  const std::string expected = Text("group_frame") + Text("group_login");
  EXPECT_EQ(peer.Connections().at(0).raw_in, expected);
}

TEST_F(DtiGolden, HelloKeyMessageAndSignedLogin) {
  DtiPeer::Options o;
  o.server_nonce = golden_.at("server_nonce");
  DtiPeer peer(o);
  soci::dti_session_backend b;
  b.open(Parameters(peer, Text("account")), true);
  ASSERT_TRUE(b.is_connected());
  const std::string raw = peer.Connections().at(0).raw_in;
  const std::string hello = Text("hello"), key = Text("key_message"), login = Text("signed_login");
  EXPECT_EQ(raw.substr(0, hello.size()), hello);
  EXPECT_EQ(raw.substr(hello.size(), key.size()), key);
  EXPECT_EQ(raw.substr(hello.size() + key.size()), login);
}

}  // namespace
