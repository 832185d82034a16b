#include "support/dti_peer.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rc4.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace qvtest {

namespace {

// The peer's primitives come from OpenSSL, not from the client's code, so the
// two ends do not share a bug.
DtiBytes Md5(std::initializer_list<const DtiBytes*> parts) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
  for (auto* p : parts) EVP_DigestUpdate(ctx, p->data(), p->size());
  DtiBytes d(16);
  unsigned int n = 16;
  EVP_DigestFinal_ex(ctx, d.data(), &n);
  EVP_MD_CTX_free(ctx);
  return d;
}

DtiBytes ModExp(const DtiBytes& base, const DtiBytes& exp, const DtiBytes& mod) {
  BN_CTX* ctx = BN_CTX_new();
  BIGNUM* b = BN_bin2bn(base.data(), static_cast<int>(base.size()), nullptr);
  BIGNUM* e = BN_bin2bn(exp.data(), static_cast<int>(exp.size()), nullptr);
  BIGNUM* m = BN_bin2bn(mod.data(), static_cast<int>(mod.size()), nullptr);
  BIGNUM* r = BN_new();
  BN_mod_exp(r, b, e, m, ctx);
  DtiBytes out(BN_num_bytes(r));
  BN_bn2bin(r, out.data());
  BN_free(b);
  BN_free(e);
  BN_free(m);
  BN_free(r);
  BN_CTX_free(ctx);
  return out;
}

DtiBytes Random(size_t n) {
  DtiBytes b(n);
  RAND_bytes(b.data(), static_cast<int>(n));
  return b;
}

const DtiBytes kSalt = {'K', 'L', 'A', 'M', 'T'};
const DtiBytes kMarker = {'Q', 'V', 'K', 'M'};

void PutBE32(DtiBytes& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}
void PutLE32(DtiBytes& out, uint32_t v) {
  for (int s = 0; s <= 24; s += 8) out.push_back(static_cast<unsigned char>(v >> s));
}
uint32_t BE32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t LE32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct Abort {};

class Cipher : public DtiStreamCipher {
 public:
  void Init(const DtiBytes& key) { RC4_set_key(&key_, static_cast<int>(key.size()), key.data()); }
  void Crypt(DtiBytes& b) {
    if (!b.empty()) RC4(&key_, b.size(), b.data(), b.data());
  }
  void Crypt(unsigned char* p, size_t n) override {
    if (n) RC4(&key_, n, p, p);
  }
  std::unique_ptr<DtiStreamCipher> Ahead(size_t n) const override {
    auto c = std::make_unique<Cipher>();
    c->key_ = key_;
    unsigned char skip[4096];
    for (; n > 0; n -= std::min(n, sizeof skip)) RC4(&c->key_, std::min(n, sizeof skip), skip, skip);
    return c;
  }
  void Become(const DtiStreamCipher& other) override { key_ = static_cast<const Cipher&>(other).key_; }

 private:
  RC4_KEY key_{};
};

}  // namespace

DtiPeer::DtiPeer() : DtiPeer(Options()) {}

DtiPeer::DtiPeer(Options options) : options_(std::move(options)) {
  if (pipe(stop_pipe_) != 0) throw std::runtime_error("pipe");
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(static_cast<uint16_t>(options_.port));
  int one = 1;
  if (listen_fd_ >= 0 && options_.port) setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      listen(listen_fd_, SOMAXCONN) != 0)
    throw std::runtime_error("dti peer cannot listen");
  socklen_t len = sizeof sa;
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&sa), &len);
  port_ = ntohs(sa.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

DtiPeer::~DtiPeer() {
  // The stop pipe stays readable: every poll of every thread wakes up.
  char c = 1;
  (void)!write(stop_pipe_[1], &c, 1);
  acceptor_.join();
  for (auto& w : workers_)
    if (w.joinable()) w.join();
  close(listen_fd_);
  close(stop_pipe_[0]);
  close(stop_pipe_[1]);
}

std::string DtiPeer::Parameters(const std::string& extra, const std::string& user) const {
  std::string s = "host=127.0.0.1 port=" + std::to_string(port_) + " user=" + user;
  if (!extra.empty()) s += " " + extra;
  return s;
}

DtiBytes DtiPeer::StatusBody(const DtiReply& r) {
  DtiBytes b;
  PutLE32(b, static_cast<uint32_t>(r.status));
  PutLE32(b, static_cast<uint32_t>(r.message.size()));
  b.insert(b.end(), r.message.begin(), r.message.end());
  return b;
}

std::string DtiPeer::Address() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::vector<DtiPeerConnection> DtiPeer::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

size_t DtiPeer::ConnectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_.size();
}

bool DtiPeer::WaitEnded(size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(options_.io_timeout_ms + 1000),
                           [&] { return index < connections_.size() && connections_[index].ended; });
}

template <class F>
void DtiPeer::Record(size_t index, F&& f) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    f(connections_[index]);
  }
  changed_.notify_all();
}

void DtiPeer::AcceptLoop() {
  size_t live = 0;  // threads started and not joined yet
  // Threads of ended connections are joined soon after they end, so their
  // stacks go at once and a peer that runs for days does not keep every
  // finished thread; the memory their connections freed goes back with them.
  auto join_ended = [&] {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t joined = 0;
    for (size_t i = 0; i < workers_.size(); ++i)
      if (connections_[i].ended && workers_[i].joinable()) workers_[i].join(), ++joined;
    live -= joined;
    if (joined) malloc_trim(0);
  };
  for (;;) {
    pollfd p[2] = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    const int r = poll(p, 2, live ? 250 : -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[1].revents) return;
    join_ended();
    if (r == 0) continue;
    sockaddr_in from{};
    socklen_t from_len = sizeof from;
    int fd = accept4(listen_fd_, reinterpret_cast<sockaddr*>(&from), &from_len, SOCK_CLOEXEC);
    if (fd < 0) continue;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A client that stops reading must not hold the peer's shutdown.
    timeval tv{options_.io_timeout_ms / 1000, (options_.io_timeout_ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (options_.keepalive_idle_s > 0) {
      setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
      setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &options_.keepalive_idle_s, sizeof(int));
      setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &options_.keepalive_interval_s, sizeof(int));
      setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &options_.keepalive_count, sizeof(int));
    }
    const uint64_t order = AdmitStranger(fd, from.sin_family == AF_INET ? ntohl(from.sin_addr.s_addr) : 0);
    std::lock_guard<std::mutex> lock(mutex_);
    size_t index = connections_.size();
    connections_.emplace_back();
    workers_.emplace_back([this, index, fd, order] { Serve(index, fd, order); });
    ++live;
  }
}

uint64_t DtiPeer::AdmitStranger(int fd, uint32_t address) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Closing the oldest wakes its thread, which ends the connection as one that gave
  // up; its socket stays open until it has left the list, so a number reused by
  // a later connection is never shut here.
  auto close_oldest = [&](auto keep_looking) {
    for (auto it = stranger_sockets_.begin(); it != stranger_sockets_.end(); ++it) {
      if (keep_looking(it->second)) continue;
      shutdown(it->second.fd, SHUT_RDWR);
      if (--strangers_by_address_[it->second.address] == 0) strangers_by_address_.erase(it->second.address);
      stranger_sockets_.erase(it);
      strangers_closed_.fetch_add(1);
      return;
    }
  };
  const size_t per_address = options_.max_strangers_per_address;
  if (per_address) {
    auto at = strangers_by_address_.find(address);
    if (at != strangers_by_address_.end() && at->second >= per_address)
      close_oldest([&](const StrangerSocket& s) { return s.address != address; });
  }
  if (options_.max_strangers && stranger_sockets_.size() >= options_.max_strangers)
    close_oldest([](const StrangerSocket&) { return false; });
  const uint64_t order = ++stranger_order_;
  stranger_sockets_.emplace(order, StrangerSocket{fd, address});
  ++strangers_by_address_[address];
  return order;
}

void DtiPeer::LeaveStrangers(uint64_t order) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = stranger_sockets_.find(order);
  if (it == stranger_sockets_.end()) return;
  if (--strangers_by_address_[it->second.address] == 0) strangers_by_address_.erase(it->second.address);
  stranger_sockets_.erase(it);
}

namespace {

// The reply body `body` changed as a reply fault asks; unchanged for other faults.
DtiBytes FaultyReply(DtiFault fault, const DtiBytes& body) {
  auto content = [&] {
    if (body.empty()) return DtiBytes{};
    if (body[0] == 0) return DtiBytes(body.begin() + 1, body.end());
    return RawInflate(body.data() + 1, body.size() - 1);
  };
  switch (fault) {
    case DtiFault::kReplyFlushedFinalBlock:
      return CompressDtiReply(content(), false);
    case DtiFault::kReplyCutMidBlock: {
      DtiBytes z = RawDeflate(content());
      DtiBytes out{1};
      out.insert(out.end(), z.begin(), z.begin() + z.size() / 2);
      return out;
    }
    case DtiFault::kReplyUnknownTypeNulls:
    case DtiFault::kReplyUnknownTypeValue: {
      DtiResultSet r;
      r.columns = {{"ID", 4}, {"X", 8}};
      r.rows = {{DtiValue::Int(1, 4), DtiValue::Null(8)}, {DtiValue::Int(2, 4), DtiValue::Null(8)}};
      if (fault == DtiFault::kReplyUnknownTypeValue) r.rows[1][1] = DtiValue::Str("?", 8);
      return EncodeDtiReply(r);
    }
    default:
      return body;
  }
}

}  // namespace

void DtiPeer::Serve(size_t index, int fd, uint64_t stranger_order) {
  using Clock = std::chrono::steady_clock;
  using Deadline = std::optional<Clock::time_point>;
  const int stop = stop_pipe_[0];
  bool client_closed = false;
  bool logged_in = false;
  const Deadline login_deadline =
      options_.login_timeout_ms > 0
          ? Deadline(Clock::now() + std::chrono::milliseconds(options_.login_timeout_ms))
          : std::nullopt;
  auto after = [](int ms) {
    return ms > 0 ? Deadline(Clock::now() + std::chrono::milliseconds(ms)) : std::nullopt;
  };
  auto earlier = [](Deadline a, Deadline b) { return !a ? b : !b ? a : std::min(*a, *b); };
  // Before the login every wait also ends at the login deadline.
  auto bounded = [&](Deadline d) { return logged_in ? d : earlier(d, login_deadline); };

  // Waits until fd is readable: false when `ms` passed first (-1: no limit).
  // Throws on stop.
  auto readable_within = [&](int ms) {
    for (;;) {
      pollfd p[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
      int r = poll(p, 2, ms);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 || (r > 0 && p[1].revents)) throw Abort();
      return r > 0;
    }
  };
  // Waits until fd is readable; throws on stop and once the deadline passed.
  auto wait_readable = [&](Deadline deadline) {
    for (;;) {
      int ms = -1;
      if (deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
        if (left <= 0) throw Abort();
        ms = static_cast<int>(std::min<long long>(left, 1 << 30));
      }
      if (readable_within(ms)) return;
    }
  };
  // Reads n bytes into `out`, which grows with the bytes that came (never more
  // than a step ahead of them), so a length announced and not sent costs nothing.
  auto read_into = [&](DtiBytes& out, size_t n, Deadline deadline) {
    constexpr size_t kStep = 64 * 1024;
    out.clear();
    while (out.size() < n) {
      wait_readable(deadline);
      const size_t got = out.size();
      out.resize(std::min(n, got + kStep));
      ssize_t r = recv(fd, out.data() + got, out.size() - got, 0);
      if (r < 0 && errno == EINTR) {
        out.resize(got);
        continue;
      }
      if (r <= 0) {
        client_closed = (r == 0 || errno == ECONNRESET);
        throw Abort();
      }
      out.resize(got + static_cast<size_t>(r));
      if (options_.record_traffic)
        Record(index,
               [&](DtiPeerConnection& c) { c.raw_in.append(reinterpret_cast<char*>(out.data() + got), r); });
    }
  };
  auto read_exact = [&](size_t n) {
    DtiBytes out;
    read_into(out, n, bounded(after(options_.io_timeout_ms)));
    return out;
  };
  auto write_all = [&](const DtiBytes& b) {
    size_t done = 0;
    while (done < b.size()) {
      ssize_t r = send(fd, b.data() + done, b.size() - done, MSG_NOSIGNAL);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) throw Abort();
      done += static_cast<size_t>(r);
    }
  };
  // Holds the connection open until the client closes it (or the peer stops,
  // or, before the login, its deadline passes).
  auto wait_for_close = [&] {
    for (;;) {
      wait_readable(bounded(std::nullopt));
      char c;
      ssize_t r = recv(fd, &c, 1, 0);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        client_closed = (r == 0 || errno == ECONNRESET);
        throw Abort();
      }
      if (options_.record_traffic) Record(index, [&](DtiPeerConnection& conn) { conn.raw_in.push_back(c); });
    }
  };
  // Bytes a frame before the login holds, counted against the shared cap (and a
  // long frame's against the long frames' half as well).
  struct LoginHold {
    std::atomic<size_t>& pool;
    std::atomic<size_t>& long_pool;
    size_t n = 0, long_n = 0;
    ~LoginHold() {
      pool.fetch_sub(n);
      long_pool.fetch_sub(long_n);
    }
  };
  // Counted until the login is done or the connection ends.
  struct Stranger {
    DtiPeer& peer;
    uint64_t order;
    bool counted = true;
    Stranger(DtiPeer& p, uint64_t o) : peer(p), order(o) { peer.strangers_.fetch_add(1); }
    void LoggedIn() {
      if (!counted) return;
      peer.strangers_.fetch_sub(1);
      peer.LeaveStrangers(order);
      counted = false;
    }
    ~Stranger() { LoggedIn(); }
  } stranger(*this, stranger_order);
  // Reads a frame into `out`: its length is checked before any of its body is
  // read, and once its first byte has come the rest must follow in time.
  auto read_frame_into = [&](DtiBytes& out, Deadline first_byte) {
    wait_readable(bounded(first_byte));
    const Deadline whole = bounded(after(options_.io_timeout_ms));
    DtiBytes head;
    read_into(head, 4, whole);
    const uint32_t len = BE32(head.data());
    const size_t limit = logged_in ? 0x300000 : std::min<size_t>(0x300000, options_.login_frame_limit);
    if (len > limit) throw Abort();
    LoginHold hold{login_bytes_, login_long_bytes_};
    if (!logged_in && options_.login_memory_cap) {
      const size_t cap = options_.login_memory_cap;
      if (len > options_.login_text_frame) {
        const size_t half = cap / 2;
        const size_t share =
            std::max(options_.login_text_frame, half / std::max<size_t>(1, strangers_.load()));
        if (len > share) throw Abort();
        hold.long_n = len;
        if (login_long_bytes_.fetch_add(len) + len > half) throw Abort();
      }
      hold.n = len;
      if (login_bytes_.fetch_add(len) + len > cap) throw Abort();
    }
    read_into(out, len, whole);
  };
  auto read_frame = [&] {
    DtiBytes out;
    read_frame_into(out, after(options_.io_timeout_ms));
    return out;
  };
  auto send_frame = [&](const DtiBytes& body) {
    DtiBytes head;
    PutBE32(head, static_cast<uint32_t>(body.size()));
    // Held back until the body follows, so that a frame leaves in full packets.
    for (size_t done = 0; done < head.size();) {
      ssize_t r =
          send(fd, head.data() + done, head.size() - done, MSG_NOSIGNAL | (body.empty() ? 0 : MSG_MORE));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) throw Abort();
      done += static_cast<size_t>(r);
    }
    write_all(body);
  };
  auto status_body = &DtiPeer::StatusBody;

  const DtiTestKeys& keys = options_.keys ? *options_.keys : DtiTestKeys::Get();
  const DtiFault fault = options_.fault;
  Cipher cipher;
  std::function<DtiBytes(const DtiBytes&)> session_handler;
  std::function<void(const DtiBytes&, DtiBytes&)> session_serve_into;
  std::function<void(const DtiBytes&, DtiBytes&, DtiStreamCipher&)> session_serve_enciphered;
  std::function<bool()> session_release;
  try {
    DtiBytes body = read_frame();
    const uint32_t len = static_cast<uint32_t>(body.size());
    if (len < 1) throw Abort();
    const bool group = len >= 5 && body[0] == 0 && LE32(&body[1]) + 5 == len;

    if (group) {
      Record(index, [](DtiPeerConnection& c) { c.key_mode = "group"; });
      DtiBytes a(body.begin() + 5, body.end());
      DtiBytes y = options_.private_number.empty() ? Random(128) : options_.private_number;
      DtiBytes b = ModExp(keys.group_generator, y, keys.group_prime);
      DtiBytes reply;
      if (fault == DtiFault::kGroupCountZero || fault == DtiFault::kGroupCountTooBig) {
        PutLE32(reply, fault == DtiFault::kGroupCountZero ? 0 : 257);
        reply.resize(reply.size() + 257, 1);
        send_frame(reply);
        wait_for_close();
      }
      PutLE32(reply, static_cast<uint32_t>(b.size()));
      reply.insert(reply.end(), b.begin(), b.end());
      send_frame(reply);
      DtiBytes s = ModExp(a, y, keys.group_prime);
      cipher.Init(Md5({&s, &kSalt}));
    } else {
      Record(index, [](DtiPeerConnection& c) { c.key_mode = "signed"; });
      const unsigned char t = body[0];
      for (size_t i = 1; i < body.size(); ++i) body[i] ^= t;
      if (body.size() < 7 || body[1] != 2 || body.back() != 0) throw Abort();
      Record(index, [&](DtiPeerConnection& c) {
        c.hello_tick = t;
        c.hello_version = BE32(&body[2]);
        c.hello_address.assign(body.begin() + 6, body.end() - 1);
      });
      if (fault == DtiFault::kHelloReplyTooShort || fault == DtiFault::kHelloReplyTooLong) {
        DtiBytes h;
        PutBE32(h, fault == DtiFault::kHelloReplyTooShort ? 24 : 4096);
        h.resize(h.size() + 24, 0);
        write_all(h);
        wait_for_close();
      }
      // Server block: two texts, an 8-byte field, the server's own modulus.
      DtiBytes block = {'q', 'v', '-', 't', 'e', 's', 't', 0, 0};
      block.insert(block.end(), 8, 0x5A);
      if (fault == DtiFault::kShortServerBlock)
        block.insert(block.end(), 7, 0x33);
      else
        block.insert(block.end(), keys.server_modulus.begin(), keys.server_modulus.end());
      DtiBytes signature = ModExp(Md5({&block}), keys.signing_private, keys.signing_modulus);
      if (fault == DtiFault::kBadSignature) signature.back() ^= 0x01;
      DtiBytes payload;
      PutBE32(payload, static_cast<uint32_t>(block.size()));
      payload.insert(payload.end(), block.begin(), block.end());
      payload.insert(payload.end(), signature.begin(), signature.end());
      const DtiBytes server_nonce = options_.server_nonce.empty() ? Random(20) : options_.server_nonce;
      const unsigned char k = Random(1)[0];
      DtiBytes reply;
      PutBE32(reply, static_cast<uint32_t>(21 + payload.size()));
      reply.insert(reply.end(), server_nonce.begin(), server_nonce.end());
      reply.push_back(k);
      for (unsigned char c : payload) reply.push_back(c ^ k);
      write_all(reply);

      DtiBytes count = read_exact(4);
      const uint32_t n = BE32(count.data());
      if (n < 1 || n > 4092) throw Abort();
      DtiBytes c = ModExp(read_exact(n), keys.server_private, keys.server_modulus);
      if (c.size() != 24 || !std::equal(kMarker.begin(), kMarker.end(), c.begin())) throw Abort();
      DtiBytes client_nonce(c.begin() + 4, c.end());
      cipher.Init(Md5({&server_nonce, &client_nonce, &kSalt}));
      DtiBytes status = status_body(options_.key_reply);
      cipher.Crypt(status);
      send_frame(status);
      if (options_.key_reply.status != 0) wait_for_close();
    }

    // Login requests until one is not a redirect.
    size_t login_no = 0;
    for (;;) {
      DtiBytes req = read_frame();
      cipher.Crypt(req);
      DtiLoginRequest login;
      {
        sockaddr_in from{};
        socklen_t from_len = sizeof from;
        char text[INET_ADDRSTRLEN] = {};
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&from), &from_len) == 0 && from.sin_family == AF_INET &&
            inet_ntop(AF_INET, &from.sin_addr, text, sizeof text))
          login.peer_address = text;
      }
      auto parse = [&](size_t pos) {
        std::string* fields[] = {&login.account, &login.user, &login.password};
        for (auto* f : fields) {
          if (pos + 4 > req.size()) return false;
          int32_t n = static_cast<int32_t>(LE32(&req[pos]));
          pos += 4;
          if (n < 0 || pos + n > req.size()) return false;
          f->assign(req.begin() + pos, req.begin() + pos + n);
          pos += n;
        }
        if (pos + 1 != req.size()) return false;
        login.reconnect = req[pos] != 0;
        return true;
      };
      bool ok;
      if (group) {
        ok = req.size() >= 5 && req[0] == 2 && parse(5);
        login.group_form = true;
      } else {
        ok = parse(0);
        if (!ok && req.size() >= 5 && req[0] == 2) ok = parse(5), login.group_form = true;
      }
      if (!ok) throw Abort();
      if (login.group_form) login.version = LE32(&req[1]);
      Record(index, [&](DtiPeerConnection& c) { c.logins.push_back(login); });

      DtiReply r;
      if (!options_.login_replies.empty())
        r = options_.login_replies[std::min(login_no, options_.login_replies.size() - 1)];
      ++login_no;
      if (options_.on_login && r.status == 0 && fault == DtiFault::kNone) {
        Options::LoginOutcome outcome = options_.on_login(login);
        r = outcome.reply;
        // 8: the session serves what the verification may run until it is confirmed.
        if (r.status == 0 || r.status == 17 || r.status == 8) {
          session_handler = std::move(outcome.handler);
          session_serve_into = std::move(outcome.serve_into);
          session_serve_enciphered = std::move(outcome.serve_enciphered);
          session_release = std::move(outcome.release);
        }
      }
      switch (fault) {
        case DtiFault::kStallLogin:
          wait_for_close();
          break;
        case DtiFault::kCloseMidFrame: {
          DtiBytes part;
          PutBE32(part, 100);
          part.resize(14, 0);
          write_all(part);
          throw Abort();
        }
        case DtiFault::kOversizedFrame:
        case DtiFault::kNegativeFrameLength: {
          DtiBytes h;
          PutBE32(h, fault == DtiFault::kOversizedFrame ? 0x300001u : 0xFFFFFFFFu);
          write_all(h);
          wait_for_close();
          break;
        }
        case DtiFault::kOversizedString:
        case DtiFault::kNegativeStringLength: {
          DtiBytes b;
          PutLE32(b, 0);
          PutLE32(b, fault == DtiFault::kOversizedString ? 0x200001u : 0xFFFFFFFFu);
          cipher.Crypt(b);
          send_frame(b);
          if (fault == DtiFault::kOversizedString) wait_for_close();
          r.status = 0;
          break;
        }
        default: {
          DtiBytes b = status_body(r);
          cipher.Crypt(b);
          send_frame(b);
        }
      }
      if (fault == DtiFault::kNegativeStringLength) break;
      if (r.status == 20) throw Abort();  // the client moves on to the target
      // 17 and 8 (phone verification pending) keep serving the connection.
      if (r.status == 0 || r.status == 17 || r.status == 8) break;
      wait_for_close();
    }
    logged_in = true;
    stranger.LoggedIn();

    // Requests of the open session.
    bool first_reply = true;
    // The request and the reply body: their buffers serve request after request
    // while the session is busy, and large ones are given back once it is quiet.
    DtiBytes req, b;
    bool holding = false;  // a large frame passed since the buffers were last given back
    bool served = false;   // a request was served since then
    const int idle = options_.idle_timeout_ms == 0 ? options_.io_timeout_ms : options_.idle_timeout_ms;
    for (;;) {
      const Deadline idle_deadline = after(idle);
      if ((holding || (served && session_release)) && !readable_within(options_.release_after_ms)) {
        // A handler that held much may have swapped its buffers with ours.
        if (session_release && session_release()) holding = true;
        if (holding) {
          DtiBytes().swap(req);
          DtiBytes().swap(b);
          malloc_trim(0);
        }
        holding = served = false;
      }
      read_frame_into(req, idle_deadline);
      cipher.Crypt(req);
      const int command = req.empty() ? -1 : req[0];
      if (options_.record_traffic) {
        DtiRequest decoded;
        try {
          decoded = DecodeDtiRequest(req);
        } catch (const std::exception&) {
          decoded.command = -1;
        }
        Record(index, [&](DtiPeerConnection& c) {
          c.commands.push_back(command);
          c.requests.push_back(req);
          c.decoded.push_back(decoded);
          c.arrival.push_back(arrivals_++);
        });
      }
      if (session_serve_enciphered && fault == DtiFault::kNone) {
        try {
          session_serve_enciphered(req, b, cipher);
        } catch (const DtiDropConnection&) {
          throw Abort();
        } catch (const DtiStallReply&) {
          wait_for_close();
        }
        send_frame(b);
        holding = holding || req.size() > options_.keep_buffer_bytes || b.size() > options_.keep_buffer_bytes;
        served = true;
        continue;
      }
      const auto& handler = session_handler ? session_handler : options_.on_request;
      if (session_serve_into || handler) {
        try {
          if (session_serve_into)
            session_serve_into(req, b);
          else
            b = handler(req);
        } catch (const DtiDropConnection&) {
          throw Abort();
        } catch (const DtiStallReply&) {
          wait_for_close();
        }
      } else if (command == 4 || command == 6) {
        b = EncodeDtiReply(DtiResultSet::Error(41, "request not served by the test peer"));
      } else {
        DtiReply r = options_.command_reply;
        if (command < 1 || command > 3) r = {41, "request not served by the test peer"};
        b = status_body(r);
      }
      if (first_reply) {
        first_reply = false;
        switch (fault) {
          case DtiFault::kReplyCutMidFrame: {
            DtiBytes part;
            PutBE32(part, static_cast<uint32_t>(b.size()));
            cipher.Crypt(b);
            part.insert(part.end(), b.begin(), b.begin() + b.size() / 2);
            write_all(part);
            throw Abort();
          }
          case DtiFault::kReplyOversizedFrame:
          case DtiFault::kReplyNegativeFrameLength: {
            DtiBytes h;
            PutBE32(h, fault == DtiFault::kReplyOversizedFrame ? 0x300001u : 0xFFFFFFFFu);
            write_all(h);
            wait_for_close();
            break;
          }
          default:
            if (fault != DtiFault::kNone) b = FaultyReply(fault, b);
        }
      }
      cipher.Crypt(b);
      send_frame(b);
      // What was written counts, not what was reserved: untouched pages cost nothing.
      holding = holding || req.size() > options_.keep_buffer_bytes || b.size() > options_.keep_buffer_bytes;
      served = true;
    }
  } catch (const Abort&) {
  }
  stranger.LoggedIn();  // off the strangers' list before the socket's number is free again
  close(fd);
  Record(index, [&](DtiPeerConnection& c) {
    c.ended = true;
    c.client_closed = client_closed;
  });
}

}  // namespace qvtest
