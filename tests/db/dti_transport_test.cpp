// Framing limits and byte-level requests of an open dti session.
#include <gtest/gtest.h>

#include <memory>

#include "db/dti/dti_backend.h"
#include "support/dti_peer.h"
#include "support/dti_test_util.h"

using qvtest::DtiBytes;
using qvtest::DtiErrorOf;
using qvtest::DtiPeer;
using Err = std::pair<int, std::string>;

namespace {

class DtiTransport : public ::testing::Test {
 protected:
  void SetUp() override { soci::dti::SetSettings(qvtest::DtiTestSettings()); }
  void TearDown() override { soci::dti::SetSettings(soci::dti::Settings()); }

  // A peer answering every request with `reply`, and a session open on it.
  void Open(std::function<DtiBytes(const DtiBytes&)> reply) {
    DtiPeer::Options o;
    o.on_request = std::move(reply);
    peer_ = std::make_unique<DtiPeer>(o);
    session_.open(peer_->Parameters(), false);
    ASSERT_TRUE(session_.is_connected());
  }

  std::unique_ptr<DtiPeer> peer_;
  soci::dti_session_backend session_;
};

TEST_F(DtiTransport, LargestFrameAndStringAreAccepted) {
  Open([](const DtiBytes& req) {
    DtiBytes body = DtiPeer::StatusBody({5, std::string(0x200000, 'm')});
    if (req[0] == 2) body.resize(0x300000, 0);  // status frame filled up to the limit
    return body;
  });
  auto [code, message] = DtiErrorOf([&] { session_.begin(); });
  EXPECT_EQ(code, 5);
  EXPECT_EQ(message, std::string(0x200000, 'm'));
  EXPECT_EQ(DtiErrorOf([&] { session_.commit(); }).first, 5);
  EXPECT_TRUE(session_.is_connected());
}

TEST_F(DtiTransport, ShortReplyReadWholeKeepsTheSession) {
  Open([](const DtiBytes&) { return DtiBytes{0, 0}; });
  EXPECT_EQ(DtiErrorOf([&] { session_.begin(); }), Err(24, "left data not enough"));
  // The frame was read whole and deciphered: the next request goes out and meets the same reply.
  EXPECT_TRUE(session_.is_connected());
  EXPECT_EQ(DtiErrorOf([&] { session_.begin(); }), Err(24, "left data not enough"));
  EXPECT_EQ(peer_->Connections().at(0).commands, (std::vector<int>{1, 1}));
}

TEST_F(DtiTransport, OverlongRequestIsRefusedBeforeSending) {
  Open([](const DtiBytes&) { return DtiPeer::StatusBody({0, ""}); });
  std::vector<char> big(0x300000);
  session_.DtiBeginRequest(4);
  session_.DtiWriteBytes(big.data(), 0x300000 - 5);  // fills the buffer exactly
  EXPECT_EQ(DtiErrorOf([&] { session_.DtiWriteBytes(big.data(), 1); }), Err(25, "out of memory to write"));
  // The next request starts from an empty buffer and the cipher is still in step.
  session_.begin();
  EXPECT_EQ(peer_->Connections().at(0).commands, (std::vector<int>{1}));
}

TEST_F(DtiTransport, StringFieldsAndCipherStayInStep) {
  Open([](const DtiBytes&) { return DtiPeer::StatusBody({0, "ok"}); });
  for (int round = 0; round < 3; ++round) {
    session_.DtiBeginRequest(9);
    session_.DtiWriteString("abc", 0);  // 0: up to the NUL
    session_.DtiWriteString(nullptr, 0);
    session_.DtiWriteString("xyz", 2);
    session_.DtiSendFrame(true);
    session_.DtiReadStatusReply();
  }
  const DtiBytes expected = {9, 3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0, 2, 0, 0, 0, 'x', 'y'};
  auto requests = peer_->Connections().at(0).requests;
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& r : requests) EXPECT_EQ(r, expected);
}

TEST_F(DtiTransport, LostPeerClosesTheSession) {
  Open([](const DtiBytes&) { return DtiPeer::StatusBody({0, ""}); });
  peer_.reset();
  EXPECT_EQ(DtiErrorOf([&] { session_.begin(); }).first, 23);
  EXPECT_FALSE(session_.is_connected());
  EXPECT_FALSE(session_.has_buffers());
}

}  // namespace
