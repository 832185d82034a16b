// The client's bytes against transcripts written by an independent script
// (tests/data/dti/make_golden.py) from the same fixed random inputs.
#include <gtest/gtest.h>

#include "db/decimal.h"
#include "db/dti/dti_backend.h"
#include "db/dti/dti_statement.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"

namespace {

using qvtest::DtiBytes;
using qvtest::DtiPeer;

// Fixture that replaces the client's two changing inputs, its random bytes and its tick count,
// with values read from golden.txt. Everything the client sends then depends on the test's inputs
// alone and can be compared byte for byte. TearDown installs default settings again, so the fixed
// random source does not reach tests that run later.
class DtiGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    golden_ = qvtest::ReadDtiHexFile("golden.txt");
    auto s = qvtest::DtiTestSettings();
    const DtiBytes x = golden_.at("x");
    const DtiBytes nonce = golden_.at("client_nonce");
    s.random_bytes = [x, nonce](unsigned char* buf, size_t n) {
      // The value is chosen by the requested length alone: a request as long as x gets x, any
      // other gets the nonce or fails. The two golden values must therefore differ in length, or
      // the nonce would never be handed out.
      const DtiBytes& src = n == x.size() ? x : nonce;
      if (n != src.size()) return false;
      std::copy(src.begin(), src.end(), buf);
      return true;
    };
    const DtiBytes& t = golden_.at("tick");
    // Most significant byte first: bytes 01 02 03 04 give 0x01020304. The casts come before the
    // shifts because a plain byte would be promoted to a signed int.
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
  // The expected login frame was written for this pair of numbers, so the peer's must be fixed as
  // well as the client's.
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
  // Without a length this takes the rest of the stream, so stray bytes after the login fail the
  // test too.
  EXPECT_EQ(raw.substr(hello.size() + key.size()), login);
}

TEST_F(DtiGolden, CompressedExecuteRequestAndZlibReply) {
  namespace sd = soci::details;
  DtiPeer::Options o;
  const DtiBytes reply = golden_.at("execute_reply");
  o.on_request = [reply](const DtiBytes&) { return reply; };
  DtiPeer peer(o);
  soci::dti_session_backend b;
  b.open(peer.Parameters(), false);

  std::string no = "T\u5355-1", remark;
  decimal amount("12.50");
  std::tm created{};
  // std::tm counts years from 1900 and months from 0, so 124, 2, 5 is 2024-03-05.
  created.tm_year = 124;
  created.tm_mon = 2;
  created.tm_mday = 5;
  created.tm_hour = 6;
  created.tm_min = 7;
  created.tm_sec = 8;
  short qty = -2;
  std::vector<int> ids{1, 0, 3};
  soci::indicator ok = soci::i_ok, null = soci::i_null;
  soci::indicator id_inds[3] = {soci::i_ok, soci::i_null, soci::i_ok};

  soci::dti_statement_backend st(b);
  st.prepare(Text("execute_sql"), sd::st_one_time_query);
  std::vector<std::unique_ptr<sd::standard_use_type_backend>> uses;
  for (int i = 0; i < 5; ++i) uses.emplace_back(st.make_use_type_backend());
  // SOCI takes the position by reference, so it has to be a variable, shared here by the four
  // positional binds.
  int pos = 1;
  uses[0]->bind_by_name("no", &no, sd::x_stdstring, true);
  uses[1]->bind_by_pos(pos, &amount, soci::dti::x_decimal, true);
  uses[2]->bind_by_pos(pos, &created, sd::x_stdtm, true);
  uses[3]->bind_by_pos(pos, &qty, sd::x_short, true);
  uses[4]->bind_by_pos(pos, &remark, sd::x_stdstring, true);
  for (int i = 0; i < 4; ++i) uses[static_cast<size_t>(i)]->pre_use(&ok);
  uses[4]->pre_use(&null);
  std::unique_ptr<sd::vector_use_type_backend> vu(st.make_vector_use_type_backend());
  vu->bind_by_name("ids", &ids, sd::x_integer);
  vu->pre_use(id_inds);
  EXPECT_EQ(st.execute(0), sd::statement_backend::ef_success);

  const DtiBytes sent = peer.Connections().at(0).requests.at(0);
  ASSERT_EQ(sent.at(0), 6);
  // The first byte stays outside the compressed part. Comparing the inflated body keeps the test
  // independent of how a given zlib build packs the same data.
  EXPECT_EQ(qvtest::RawInflate(sent.data() + 1, sent.size() - 1), golden_.at("execute_body"));

  ASSERT_EQ(st.row_total(), 2u);
  std::string text;
  unsigned long long id = 0;
  // The third argument names the target type and must match the pointer: 1 goes with std::string,
  // 6 with unsigned long long.
  soci::dti::ConvertCell(st.cell(0, 0), st.columns()[0].type, 1, &text);
  EXPECT_EQ(text, no);
  soci::dti::ConvertCell(st.cell(0, 1), st.columns()[1].type, 1, &text);
  EXPECT_EQ(text, "12.50");
  soci::dti::ConvertCell(st.cell(0, 2), st.columns()[2].type, 1, &text);
  EXPECT_EQ(text, "2024-03-05 06:07:08");
  soci::dti::ConvertCell(st.cell(0, 3), st.columns()[3].type, 6, &id);
  // This is 2^64 - 2, which would show as -2 if the value passed through a signed 64-bit type.
  EXPECT_EQ(id, 18446744073709551614ULL);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(st.cell(1, c).null);
}

}  // namespace
