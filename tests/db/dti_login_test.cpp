// Connection, key exchanges and login of the dti backend against the loopback test peer.
#include <gtest/gtest.h>
#include <soci/session.h>

#include <memory>

#include "db/dti/dti_backend.h"
#include "db/soci/db_error.h"
#include "support/dti_peer.h"
#include "support/dti_test_util.h"

using qvtest::DtiErrorOf;
using qvtest::DtiFault;
using qvtest::DtiPeer;
using qvtest::DtiReply;
using Err = std::pair<int, std::string>;

namespace {

// Fixture that installs the test settings before each test and default ones after it, so a test
// may install its own, such as a failing random source, without restoring anything. Replies and
// WithFault build the options of a peer that misbehaves in one chosen way, and ExpectClosed checks
// the end of a session from both sides.
class DtiLogin : public ::testing::Test {
 protected:
  void SetUp() override { soci::dti::SetSettings(qvtest::DtiTestSettings()); }
  void TearDown() override { soci::dti::SetSettings(soci::dti::Settings()); }

  // One entry also serves a peer that is connected to again: the tests below that open twice
  // against such a peer get the same status both times.
  static DtiPeer::Options Replies(std::vector<DtiReply> r) {
    DtiPeer::Options o;
    o.login_replies = std::move(r);
    return o;
  }
  static DtiPeer::Options WithFault(DtiFault f) {
    DtiPeer::Options o;
    o.fault = f;
    return o;
  }
  // The backend is closed and the peer saw the client close its end.
  static void ExpectClosed(soci::dti_session_backend& b, DtiPeer& peer, size_t connection = 0,
                           bool peer_closed_first = false) {
    // The client's own state comes first: a failed or closed session must have let go of its
    // socket and buffers and forgotten its redirects.
    EXPECT_FALSE(b.is_connected());
    EXPECT_FALSE(b.has_buffers());
    EXPECT_EQ(b.redirect_count(), 0);
    // The peer learns of the close through the socket, so its record can lag behind the client's
    // return; reading it before this wait would be a race. A failed ASSERT leaves this helper, not
    // the calling test.
    ASSERT_TRUE(peer.WaitEnded(connection));
    // When the peer hung up first, the end of the connection says nothing about the client, so
    // that check is left out.
    if (!peer_closed_first) {
      EXPECT_TRUE(peer.Connections()[connection].client_closed);
    }
  }
};

TEST_F(DtiLogin, GroupModeLoginThenStatusRequests) {
  DtiPeer peer;
  soci::dti_session_backend b;
  b.open(peer.Parameters("version=2.1.1200.3 pass='s p'"), false);
  ASSERT_TRUE(b.is_connected());
  b.begin();
  b.commit();
  b.rollback();

  // The record is copied here, so it must be taken after the three requests for their commands to
  // be in it.
  auto c = peer.Connections().at(0);
  EXPECT_EQ(c.key_mode, "group");
  ASSERT_EQ(c.logins.size(), 1u);
  EXPECT_TRUE(c.logins[0].group_form);
  // The version text is packed into decimal digits: 2.1.1200.3 becomes 2*100000000 + 1*1000000 +
  // 1200*100 + 3 = 201120003.
  EXPECT_EQ(c.logins[0].version, 201120003u);
  EXPECT_EQ(c.logins[0].account, "");
  EXPECT_EQ(c.logins[0].user, "tester");
  // The single quotes in the parameters keep the space inside the value; without them it would
  // separate two parameters. The key is "pass" here and "password" in the signed test, and both
  // end up in this field.
  EXPECT_EQ(c.logins[0].password, "s p");
  EXPECT_FALSE(c.logins[0].reconnect);
  EXPECT_EQ(c.commands, (std::vector<int>{1, 2, 3}));
  // The first frame on the wire is the unenciphered group exchange.
  ASSERT_GE(c.raw_in.size(), 5u);
  // Four bytes of frame length come first, so index 4 is the first byte after them.
  EXPECT_EQ(c.raw_in[4], '\0');

  b.close();
  ExpectClosed(b, peer);
  EXPECT_EQ(DtiErrorOf([&] { b.begin(); }), Err(21, "Session is not connected."));
}

// Giving an account is what selects the signed exchange and the login form that carries the
// account; the group test above gives none. The reconnect flag comes from the second argument of
// open.
TEST_F(DtiLogin, SignedModeLoginCarriesAccountAndReconnectFlag) {
  DtiPeer peer;
  soci::dti_session_backend b;
  b.open(peer.Parameters("account=8001 version=3.0.0.1 password=pw"), true);
  ASSERT_TRUE(b.is_connected());
  b.begin();

  auto c = peer.Connections().at(0);
  EXPECT_EQ(c.key_mode, "signed");
  EXPECT_EQ(c.hello_address, "127.0.0.1");
  EXPECT_EQ(c.hello_version, 300000001u);
  ASSERT_EQ(c.logins.size(), 1u);
  EXPECT_FALSE(c.logins[0].group_form);
  EXPECT_EQ(c.logins[0].account, "8001");
  EXPECT_EQ(c.logins[0].password, "pw");
  EXPECT_TRUE(c.logins[0].reconnect);
  EXPECT_EQ(c.commands, (std::vector<int>{1}));
  // A hello for "127.0.0.1" (9 characters) has the length field 16.
  ASSERT_GE(c.raw_in.size(), 20u);
  // The length is sent most significant byte first and does not count its own four bytes, hence
  // the minimum of 4 + 16 = 20 above. The explicit size 4 is needed because std::string would
  // otherwise stop at the first zero byte.
  EXPECT_EQ(c.raw_in.substr(0, 4), std::string("\0\0\0\x10", 4));
}

TEST_F(DtiLogin, HostNameIsResolved) {
  DtiPeer peer;
  soci::dti_session_backend b;
  b.open("host=localhost port=" + std::to_string(peer.port()) + " user=u account=1", false);
  EXPECT_TRUE(b.is_connected());
  // The hello carries the resolved address, not the name from the parameters. The account is given
  // so that the signed exchange, which sends the hello, is used.
  EXPECT_EQ(peer.Connections().at(0).hello_address, "127.0.0.1");
}

TEST_F(DtiLogin, Status17RaisesButKeepsTheConnection) {
  for (const char* extra : {"", "account=9"}) {
    SCOPED_TRACE(extra);
    DtiPeer peer(Replies({{17, "\xe5\xaf\x86\xe7\xa0\x81\xe9\x94\x99\xe8\xaf\xaf"}}));
    soci::dti_session_backend b;
    EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters(extra), false); }),
              Err(17, "\xe5\xaf\x86\xe7\xa0\x81\xe9\x94\x99\xe8\xaf\xaf"));
    EXPECT_TRUE(b.is_connected());
    EXPECT_TRUE(b.has_buffers());
    b.begin();
    b.commit();
    b.rollback();
    // All three commands arrived on connection 0, so the session went on over the socket of the
    // refused login and did not quietly open another.
    EXPECT_EQ(peer.Connections().at(0).commands, (std::vector<int>{1, 2, 3}));
  }
}

// Counterpart of the status 17 test: a status such as 9 ends the session, yet its code and text
// still reach the caller.
TEST_F(DtiLogin, OtherStatusesCloseTheSession) {
  DtiPeer peer(Replies({{9, "account disabled"}}));
  soci::dti_session_backend b;
  EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters(), false); }), Err(9, "account disabled"));
  ExpectClosed(b, peer);
}

// Once logged in, an error status answers just the request it belongs to. The rollback after the
// failed commit still goes out and gets its own reply, so a caller can handle the error on the
// same session.
TEST_F(DtiLogin, FailedStatusRequestKeepsTheSession) {
  DtiPeer::Options o;
  o.command_reply = {1213, "deadlock"};
  DtiPeer peer(o);
  soci::dti_session_backend b;
  b.open(peer.Parameters(), false);
  EXPECT_EQ(DtiErrorOf([&] { b.commit(); }), Err(1213, "deadlock"));
  EXPECT_TRUE(b.is_connected());
  EXPECT_EQ(DtiErrorOf([&] { b.rollback(); }), Err(1213, "deadlock"));
}

// Peers chained by redirects; the last one accepts the login.
struct Chain {
  // Makes redirects + 1 peers: Chain(3) holds peers 0 to 3, of which 0 to 2 answer with status 20
  // and the address of the next one.
  explicit Chain(int redirects) {
    peers.resize(redirects + 1);
    // Built from the last to the first, because a redirecting peer needs the address of its
    // successor, which exists once that successor has been constructed.
    for (int i = redirects; i >= 0; --i) {
      DtiPeer::Options o;
      if (i < redirects) o.login_replies = {{20, peers[i + 1]->Address()}};
      peers[i] = std::make_unique<DtiPeer>(o);
    }
  }
  std::vector<std::unique_ptr<DtiPeer>> peers;
};

TEST_F(DtiLogin, ThreeRedirectsAreFollowed) {
  for (const char* extra : {"", "account=77"}) {
    SCOPED_TRACE(extra);
    Chain chain(3);
    soci::dti_session_backend b;
    b.open(chain.peers[0]->Parameters(extra), false);
    ASSERT_TRUE(b.is_connected());
    EXPECT_EQ(b.redirect_count(), 3);
    b.begin();
    // Peer 0 is left out because its exchange follows the parameters: without an account it is the
    // group one.
    for (int i = 1; i <= 3; ++i) {
      auto c = chain.peers[i]->Connections().at(0);
      // Every redirect target gets the signed exchange; the login keeps its first form.
      EXPECT_EQ(c.key_mode, "signed");
      ASSERT_EQ(c.logins.size(), 1u);
      EXPECT_EQ(c.logins[0].group_form, std::string(extra).empty());
      EXPECT_EQ(c.logins[0].user, "tester");
    }
    // The request goes to the peer at the end of the chain, which is the one that accepted the
    // login.
    EXPECT_EQ(chain.peers[3]->Connections().at(0).commands, (std::vector<int>{1}));
    b.close();
    EXPECT_EQ(b.redirect_count(), 0);
  }
}

// Peers 0 to 3 all redirect. The moves 0 to 1, 1 to 2 and 2 to 3 use up the three allowed, so the
// answer of peer 3 is the fourth and peer 4 must not see a connection.
TEST_F(DtiLogin, FourthRedirectIsRefused) {
  Chain chain(4);
  soci::dti_session_backend b;
  EXPECT_EQ(DtiErrorOf([&] { b.open(chain.peers[0]->Parameters(), false); }),
            Err(5, "redirect too many times"));
  EXPECT_FALSE(b.is_connected());
  EXPECT_FALSE(b.has_buffers());
  EXPECT_EQ(b.redirect_count(), 0);
  EXPECT_EQ(chain.peers[4]->ConnectionCount(), 0u);
}

// With redirect=0 the status 20 is raised like an error, its text being the target address, so the
// caller can decide what to do with it. The target itself is not contacted.
TEST_F(DtiLogin, RedirectForbiddenGivesTheTarget) {
  DtiPeer target;
  DtiPeer peer(Replies({{20, target.Address()}}));
  soci::dti_session_backend b;
  EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters("redirect=0"), false); }), Err(20, target.Address()));
  EXPECT_FALSE(b.is_connected());
  EXPECT_EQ(target.ConnectionCount(), 0u);
}

TEST_F(DtiLogin, ARedirectToAPortPastTheRangeFailsToConnect) {
  // The first port does not fit in 64 bits, the second is one above the highest port, the third is
  // negative. Cut down to 16 bits, 65536 would turn into 0 and -1 into 65535, ports the server did
  // not name.
  for (const char* target : {"127.0.0.1:99999999999999999999", "127.0.0.1:65536", "127.0.0.1:-1"}) {
    SCOPED_TRACE(target);
    DtiPeer peer(Replies({{20, target}}));
    soci::dti_session_backend b;
    EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters(), false); }), Err(23, "connect failed"));
    EXPECT_FALSE(b.is_connected());
  }
}

TEST_F(DtiLogin, RefusedExchangesAndReplies) {
  struct Case {
    DtiFault fault;
    const char* extra;
    Err error;
  };
  // The parameters select the exchange a fault is met in: the hello, signature and server block
  // faults need an account, the group count faults need none, and closing mid-frame and the
  // oversized string are tried in both. Code 7 is a bad signature, 23 a lost connection, 24 a
  // malformed message and 25 a length over the limit.
  const Case cases[] = {
      {DtiFault::kBadSignature, "account=1", {7, "server key signature does not verify"}},
      {DtiFault::kGroupCountZero, "", {24, "invalid packet"}},
      {DtiFault::kGroupCountTooBig, "", {24, "invalid packet"}},
      {DtiFault::kHelloReplyTooShort, "account=1", {24, "invalid packet"}},
      {DtiFault::kHelloReplyTooLong, "account=1", {24, "invalid packet"}},
      {DtiFault::kShortServerBlock, "account=1", {24, "invalid packet"}},
      {DtiFault::kCloseMidFrame, "", {23, "disconnected when read"}},
      {DtiFault::kCloseMidFrame, "account=1", {23, "disconnected when read"}},
      {DtiFault::kOversizedFrame, "", {25, "too big packet"}},
      {DtiFault::kNegativeFrameLength, "", {25, "too big packet"}},
      {DtiFault::kOversizedString, "", {25, "too big string"}},
      {DtiFault::kOversizedString, "account=1", {25, "too big string"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    SCOPED_TRACE(c.extra);
    DtiPeer peer(WithFault(c.fault));
    soci::dti_session_backend b;
    EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters(c.extra), false); }), c.error);
    // kCloseMidFrame is the case in which the peer hangs up itself; after the others the client
    // must be the one that closes.
    ExpectClosed(b, peer, 0, c.fault == DtiFault::kCloseMidFrame);
  }
}

TEST_F(DtiLogin, ServerSignedWithAnotherKeyIsRefused) {
  // The server's own key pair stands in for a signing key the client does not trust.
  DtiPeer::Options o;
  o.keys = qvtest::DtiTestKeys::Get();
  // The signature is made with a complete key pair, so it is sound in itself and fails because it
  // does not match the signing key the client holds.
  o.keys->signing_modulus = o.keys->server_modulus;
  o.keys->signing_private = o.keys->server_private;
  DtiPeer peer(o);
  soci::dti_session_backend b;
  EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters("account=1"), false); }).first, 7);
  ExpectClosed(b, peer);
}

TEST_F(DtiLogin, AServerModulusOfOneIsRefused) {
  // Signed by the trusted key, but the key message would be 0 whatever the nonce.
  DtiPeer::Options o;
  o.keys = qvtest::DtiTestKeys::Get();
  o.keys->server_modulus = qvtest::DtiBytes(16, 0x00);
  // The number is stored most significant byte first, so a last byte of 1 makes the value 1. Error
  // 24 instead of 7 shows that the signature passed and the modulus itself was turned down.
  o.keys->server_modulus.back() = 0x01;
  DtiPeer peer(o);
  soci::dti_session_backend b;
  EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters("account=1"), false); }), Err(24, "invalid packet"));
  ExpectClosed(b, peer);
}

TEST_F(DtiLogin, KeyExchangeStatusIsRaised) {
  DtiPeer::Options o;
  // The refusal comes in answer to the key exchange, before a login is accepted, and ends the
  // session with the peer's own code and text.
  o.key_reply = {6, "client too old"};
  DtiPeer peer(o);
  soci::dti_session_backend b;
  EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters("account=1"), false); }), Err(6, "client too old"));
  ExpectClosed(b, peer);
}

// Unlike an oversized count, which raises error 25, a negative one does not break the login.
TEST_F(DtiLogin, NegativeStringCountReadsAsEmptyText) {
  DtiPeer peer(WithFault(DtiFault::kNegativeStringLength));
  soci::dti_session_backend b;
  b.open(peer.Parameters(), false);
  EXPECT_TRUE(b.is_connected());
}

TEST_F(DtiLogin, StalledPeerTimesOutAndClosesTheSession) {
  // Replaces the settings from SetUp with ones that have a short timeout, so the stall ends
  // quickly. The peer keeps its end open, and a timeout is reported with the same code and text as
  // a dropped connection.
  soci::dti::SetSettings(qvtest::DtiTestSettings(150));
  for (const char* extra : {"", "account=1"}) {
    SCOPED_TRACE(extra);
    DtiPeer peer(WithFault(DtiFault::kStallLogin));
    soci::dti_session_backend b;
    EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters(extra), false); }), Err(23, "disconnected when read"));
    ExpectClosed(b, peer);
  }
}

TEST_F(DtiLogin, ConnectAndSetupFailures) {
  qvtest::DtiClosedPort closed;
  // One backend goes through every failure below, so each failed open must leave it fit to be
  // opened again.
  soci::dti_session_backend b;
  EXPECT_EQ(DtiErrorOf([&] { b.open("host=127.0.0.1 user=u port=" + std::to_string(closed.port()), false); }),
            Err(23, "connect failed"));
  EXPECT_FALSE(b.has_buffers());
  // Names under .invalid are reserved and do not resolve, so this fails in the lookup, before
  // there is a socket to connect.
  EXPECT_EQ(DtiErrorOf([&] { b.open("host=no-such-host.invalid user=u", false); }),
            Err(23, "connect failed"));
  EXPECT_EQ(DtiErrorOf([&] { b.open("host=127.0.0.1 user=u port=70000", false); }),
            Err(23, "connect failed"));

  DtiPeer peer;
  auto settings = qvtest::DtiTestSettings();
  // The connection is made before random bytes are asked for, so this failure has a live socket to
  // clean up, which ExpectClosed checks on connection 0.
  settings.random_bytes = [](unsigned char*, size_t) { return false; };
  soci::dti::SetSettings(settings);
  EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters(), false); }), Err(23, "random source failed"));
  ExpectClosed(b, peer, 0);

  // No keys configured: neither exchange can run.
  soci::dti::SetSettings(soci::dti::Settings());
  EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters(), false); }).first, 3);
  EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters("account=1"), false); }).first, 3);
  EXPECT_FALSE(b.is_connected());
}

TEST_F(DtiLogin, SociSessionsOpenByBackendName) {
  soci::RegisterDtiBackend();
  DtiPeer peer;
  // This session stays open to the end of the test and holds connection 0, which is why the
  // sessions below start at index 1.
  soci::session kept("dti://" + peer.Parameters());
  soci::RegisterDtiBackend();  // again, with a session open
  {
    soci::session sql("dti://" + peer.Parameters());
    sql.begin();
    sql.commit();
    EXPECT_EQ(sql.get_backend_name(), "dti");
  }
  ASSERT_TRUE(peer.WaitEnded(1));
  EXPECT_EQ(peer.Connections()[1].commands, (std::vector<int>{1, 2}));
  {
    // SOCI's reconnect opens a fresh backend that tells the server it is a reconnect.
    soci::session sql("dti://" + peer.Parameters());
    sql.reconnect();
    sql.begin();
    auto c = peer.Connections();
    // Connection 0 is the kept session, 1 the one from the block above, 2 the first open here and
    // 3 the one made by reconnect.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_FALSE(c[2].logins.at(0).reconnect);
    EXPECT_TRUE(c[3].logins.at(0).reconnect);
    EXPECT_EQ(c[3].commands, (std::vector<int>{1}));
  }

  // A plain open reports status 17 and drops the connection ...
  DtiPeer refusing(Replies({{17, "verify"}}));
  EXPECT_EQ(DtiErrorOf([&] { soci::session sql("dti://" + refusing.Parameters()); }), Err(17, "verify"));
  ASSERT_TRUE(refusing.WaitEnded(0));
  // ... while OpenSession keeps it for the caller to go on with.
  soci::session sql;
  // The session object exists before the call and outlives the exception, unlike one whose
  // constructor throws, so the connection has an owner to stay with.
  EXPECT_EQ(DtiErrorOf([&] { soci::dti::OpenSession(sql, refusing.Parameters()); }), Err(17, "verify"));
  ASSERT_TRUE(sql.is_connected());
  sql.begin();
  EXPECT_EQ(refusing.Connections().at(1).commands, (std::vector<int>{1}));
}

}  // namespace

namespace {

// A login answered with the phone-verification status keeps its connection for the
// verification statements, on the backend and through OpenSession alike.
TEST_F(DtiLogin, PhoneVerificationStatusKeepsTheConnection) {
  DtiPeer peer(Replies({{8, "{\"data\":\"13800000000\"}"}}));
  soci::dti_session_backend b;
  // The status text is handed on unchanged, so the caller can read the data in it from the error.
  EXPECT_EQ(DtiErrorOf([&] { b.open(peer.Parameters(), false); }), Err(8, "{\"data\":\"13800000000\"}"));
  EXPECT_TRUE(b.is_connected());
  b.begin();
  EXPECT_EQ(peer.Connections().at(0).commands, (std::vector<int>{1}));

  soci::session sql;
  EXPECT_EQ(DtiErrorOf([&] { soci::dti::OpenSession(sql, peer.Parameters()); }),
            Err(8, "{\"data\":\"13800000000\"}"));
  ASSERT_TRUE(sql.is_connected());
  sql.commit();
  EXPECT_EQ(peer.ConnectionCount(), 2u);
  // The first backend is still open on connection 0, so the session's commit must show up on
  // connection 1.
  EXPECT_EQ(peer.Connections().at(1).commands, (std::vector<int>{2}));
}

}  // namespace
