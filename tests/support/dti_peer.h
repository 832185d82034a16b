#pragma once
// A loopback stand-in for the application server: the server's side of the
// dti protocol (both key exchanges with the test keys, login with scripted
// statuses and redirects, status requests) with fault injection. Every
// connection runs on its own thread and is recorded for assertions.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "support/dti_messages.h"
#include "support/dti_test_keys.h"

namespace qvtest {

struct DtiLoginRequest {
  bool group_form = false;  // byte 2 and the version in front (group mode)
  uint32_t version = 0;
  std::string account, user, password;
  bool reconnect = false;
  std::string peer_address;  // the client's address as dotted text ("" when unknown)
};

struct DtiReply {
  int32_t status = 0;
  std::string message;
};

enum class DtiFault {
  kNone,
  // Key exchange
  kBadSignature,        // the server block's signature does not match
  kGroupCountZero,      // group reply count 0
  kGroupCountTooBig,    // group reply count 257
  kHelloReplyTooShort,  // hello reply length 24
  kHelloReplyTooLong,   // hello reply length 4096
  kShortServerBlock,    // a server block too short to hold a modulus
  // The login reply
  kStallLogin,            // no reply; waits until the client gives up
  kCloseMidFrame,         // half a reply, then the connection closes
  kOversizedFrame,        // frame length 0x300001
  kNegativeFrameLength,   // frame length 0xFFFFFFFF
  kOversizedString,       // message count 0x200001
  kNegativeStringLength,  // message count -1 (reads as an empty text)
  // The first reply after the login (the handler's reply, changed on the way out)
  kReplyFlushedFinalBlock,    // compressed, the deflate stream ends with a flush, no final block
  kReplyCutMidBlock,          // compressed, the deflate stream cut inside its block
  kReplyUnknownTypeNulls,     // columns ID (integer) and X (type 8) with two rows, X null in both
  kReplyUnknownTypeValue,     // the same with a non-null X in the second row
  kReplyCutMidFrame,          // half a frame, then the connection closes
  kReplyOversizedFrame,       // frame length 0x300001
  kReplyNegativeFrameLength,  // frame length 0xFFFFFFFF
};

struct DtiPeerConnection {
  std::string key_mode;  // "group" or "signed"; empty before the exchange
  uint8_t hello_tick = 0;
  uint32_t hello_version = 0;
  std::string hello_address;
  std::vector<DtiLoginRequest> logins;
  std::vector<int> commands;        // command bytes of requests after the login
  std::vector<DtiBytes> requests;   // their deciphered bodies
  std::vector<DtiRequest> decoded;  // the same requests decoded (command -1: undecodable)
  std::vector<uint64_t> arrival;    // each one's place among every connection's requests
  std::string raw_in;               // every byte the client sent, as sent
  bool ended = false;               // the connection is over (closed by either side)
  bool client_closed = false;       // the client closed it (end of stream or reset)
};

class DtiPeer {
 public:
  struct Options {
    // A frame, once its first byte has come, must arrive whole within this
    // time; it also bounds each send.
    int io_timeout_ms = 5000;
    // The key exchange and the login must be done this long after the
    // connection was accepted, or it is closed; 0: no limit of its own.
    int login_timeout_ms = 0;
    // How long a logged-in session may wait for its next request; 0: the I/O
    // time-out, -1: no limit.
    int idle_timeout_ms = 0;
    // Frames before the login is done hold a few short texts: a longer one
    // closes the connection before any of its body is read.
    size_t login_frame_limit = 64 * 1024;
    // Bytes that all connections not yet logged in may hold for their frames
    // at once; a frame that would go beyond closes its connection. 0: no cap.
    // Frames longer than a login's texts (`login_text_frame`) share half of it, each
    // connection at most its part of that half, so that slow strangers holding long
    // frames never take the room the short frames of a login need.
    size_t login_memory_cap = 0;
    size_t login_text_frame = 4096;
    // Connections not yet logged in, at most, in all and from one address, whatever
    // their frames hold: a newcomer beyond either cap closes the oldest stranger (of
    // its address for the second), so idle strangers hold a bounded number of
    // threads and never lock out the logins that come after them. 0: no cap.
    size_t max_strangers = 0;
    size_t max_strangers_per_address = 0;
    // Request and reply buffers larger than this are given back once the
    // session has been quiet for `release_after_ms`.
    size_t keep_buffer_bytes = 256 * 1024;
    int release_after_ms = 500;
    // Server-side TCP keepalive (idle, interval, count in seconds): a peer
    // that vanished is dropped even while its session may stay idle. 0: off.
    int keepalive_idle_s = 0, keepalive_interval_s = 5, keepalive_count = 3;
    // Loopback port to listen on; 0: any free port.
    int port = 0;
    DtiFault fault = DtiFault::kNone;
    // Keys the peer serves with; empty: the test keys.
    std::optional<DtiTestKeys> keys;
    // Fixed secrets for transcripts; empty means random.
    DtiBytes private_number;  // y of the group exchange (128 bytes)
    DtiBytes server_nonce;    // 20 bytes
    // Status frame of the signed exchange.
    DtiReply key_reply;
    // Login replies in order; the last one repeats. Empty: status 0.
    std::vector<DtiReply> login_replies;
    // Reply to begin (1), commit (2) and rollback (3).
    DtiReply command_reply;
    // Serves every request after the login when set: gets the deciphered
    // body, returns the reply body before enciphering. May throw
    // DtiDropConnection or DtiStallReply.
    std::function<DtiBytes(const DtiBytes& request)> on_request;
    // Decides each login that the scripted replies leave at status 0 when set:
    // the reply and, for a session that opens, the handler of its requests (in
    // place of on_request; it lives as long as the connection).
    struct LoginOutcome {
      DtiReply reply;
      std::function<DtiBytes(const DtiBytes& request)> handler;
      // In place of `handler`: writes the reply body into a buffer the
      // connection keeps from reply to reply.
      std::function<void(const DtiBytes& request, DtiBytes& reply)> serve_into;
      // In place of `serve_into` when set (and no fault is injected): the
      // reply comes back enciphered with the connection's cipher.
      std::function<void(const DtiBytes& request, DtiBytes& reply, DtiStreamCipher& cipher)> serve_enciphered;
      // Gives back memory the handler keeps between replies, when it holds
      // much; called when the session goes quiet. True when it gave any back.
      std::function<bool()> release;
    };
    std::function<LoginOutcome(const DtiLoginRequest&)> on_login;
    // Keep every byte and request of each connection for assertions; a
    // long-running server turns this off.
    bool record_traffic = true;
  };

  // A status reply body: 32-bit status and the message as a string field.
  static DtiBytes StatusBody(const DtiReply& reply);

  DtiPeer();
  explicit DtiPeer(Options options);
  ~DtiPeer();
  DtiPeer(const DtiPeer&) = delete;
  DtiPeer& operator=(const DtiPeer&) = delete;

  int port() const { return port_; }
  // "host=127.0.0.1 port=N user=<user>" plus extra pairs.
  std::string Parameters(const std::string& extra = "", const std::string& user = "tester") const;
  // Redirect target text "127.0.0.1:N" of this peer.
  std::string Address() const;

  std::vector<DtiPeerConnection> Connections() const;
  size_t ConnectionCount() const;
  // Bytes the connections not yet logged in hold for frames now.
  size_t LoginBytesHeld() const { return login_bytes_.load(); }
  // Waits (bounded by the I/O time-out) until connection `index` has ended.
  bool WaitEnded(size_t index);
  // Strangers closed so far to make room for newer ones.
  size_t StrangersClosed() const { return strangers_closed_.load(); }

 private:
  void AcceptLoop();
  void Serve(size_t index, int fd, uint64_t stranger);
  // Counts a new connection from `address` among the strangers, closing the oldest
  // beyond the caps; its place in their order.
  uint64_t AdmitStranger(int fd, uint32_t address);
  // The stranger `order` logged in or ended; before its socket closes.
  void LeaveStrangers(uint64_t order);
  template <class F>
  void Record(size_t index, F&& f);

  Options options_;
  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<DtiPeerConnection> connections_;
  uint64_t arrivals_ = 0;  // requests recorded so far, under mutex_
  std::vector<int> fds_;
  std::vector<std::thread> workers_;
  std::atomic<size_t> login_bytes_{0};
  std::atomic<size_t> login_long_bytes_{0};  // the part of login_bytes_ in long frames
  std::atomic<size_t> strangers_{0};         // connections not logged in yet
  // The strangers in the order they came (socket, address), under mutex_, with how
  // many came from each address.
  struct StrangerSocket {
    int fd;
    uint32_t address;
  };
  std::map<uint64_t, StrangerSocket> stranger_sockets_;
  std::unordered_map<uint32_t, size_t> strangers_by_address_;
  uint64_t stranger_order_ = 0;
  std::atomic<size_t> strangers_closed_{0};
};

}  // namespace qvtest
