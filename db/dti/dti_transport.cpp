// Socket, framing, key exchanges and login of a dti session.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "db/dti/dti_backend.h"
#include "db/soci/db_error.h"
#include "db/support/deflate.h"

namespace soci {

using dti::Bytes;

namespace {

const char kSalt[] = "KLAMT";  // 5 bytes, appended to the key material in both modes

// Frame lengths travel big-endian, while the integers inside a frame body are little-endian (see
// DtiWriteInt32), so the two kinds of helper must not be swapped. A length of 261 becomes the
// bytes 00 00 01 05 here.
void PutBE32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

uint32_t GetBE32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::string_view View(const Bytes& b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}
std::string_view View(const unsigned char* p, size_t n) {
  return {reinterpret_cast<const char*>(p), n};
}

// True also for n == 0. The key exchanges use it to turn away a modulus of zero before it reaches
// ModExp.
bool IsZero(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

// Called before connect, so that on Linux the send timeout bounds the connection attempt as well
// as later sends.
void ApplySocketOptions(int fd, const dti::Settings& s) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Split into whole seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
  timeval tv{s.exchange_timeout_ms / 1000, (s.exchange_timeout_ms % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
  // The kernel takes keepalive times in whole seconds and refuses 0, so 500 ms is raised to 1 s;
  // 2900 ms is cut to 2 s.
  int idle = std::max(1, s.keepalive_idle_ms / 1000);
  int interval = std::max(1, s.keepalive_interval_ms / 1000);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
}

}  // namespace

dti_session_backend::dti_session_backend() = default;

dti_session_backend::~dti_session_backend() {
  DtiCloseSession();
}

// Can be called repeatedly and from a half-opened state: the destructor, open and the failure
// paths all come here. Afterwards the null buffers mark the session as closed, which
// DtiBeginRequest and ReceiveFrame check. request_sent_any_ is left alone because FailTransport
// still reads it after closing.
void dti_session_backend::DtiCloseSession() {
  redirect_count_ = 0;
  if (socket_ != -1) {
    ::close(socket_);
    socket_ = -1;
  }
  send_buffer_.reset();
  send_length_ = 0;
  receive_buffer_.reset();
  read_position_ = 0;
  received_length_ = 0;
  spare_buffer_.reset();
  // Takes the pooled frame buffer out and frees it, so a closed session keeps no frame memory
  // there; with an empty pool this does nothing.
  frame_pool_->Take().reset();
  cipher_.Clear();
}

// The error carries request_sent_any_, telling the caller whether any byte of the request had
// already left when the connection failed.
void dti_session_backend::FailTransport(int code, const char* message) {
  // The stream and the cipher are out of step with the server from here on.
  DtiCloseSession();
  throw dti::TransportError(message, code, request_sent_any_);
}

// Once a reply's body has been deciphered whole, a malformed field spoils that reply alone and the
// session stays open. Before that, the cipher position is unknown and the connection has to go.
void dti_session_backend::FailReply(int code, const char* message) {
  if (!reply_in_step_) FailTransport(code, message);
  throw dti::ReplyError(message, code);
}

// A value of 0 means no timeout at all to the socket layer, not an immediate one.
void dti_session_backend::SetTimeouts(int ms) {
  if (socket_ == -1) return;
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

void dti_session_backend::RandomBytes(unsigned char* buf, size_t n) {
  bool ok = settings_.random_bytes ? settings_.random_bytes(buf, n) : dti::SystemRandomBytes(buf, n);
  if (!ok) db::ThrowDbError(23, "random source failed");
}

// ---- open ----

void dti_session_backend::open(const std::string& connection_text, bool reconnect) {
  // Also sets the redirect count back to 0, so the limit below applies to each open separately.
  DtiCloseSession();
  pending_refusal_ = false;
  pending_message_.clear();
  const dti::ConnectParams p = dti::ParseConnectionString(connection_text);
  if (p.host.empty() || p.user.empty()) db::ThrowDbError(3, "empty host or user");
  settings_ = dti::GetSettings();

  try {
    send_buffer_.reset(new unsigned char[dti::kBufferSize]);
    receive_buffer_.reset(new unsigned char[dti::kBufferSize]);
    spare_buffer_.reset(new unsigned char[dti::kBufferSize]);
  } catch (const std::bad_alloc&) {
    DtiCloseSession();
    db::ThrowDbError(25, "out of memory");
  }

  std::string address = DtiConnectSocket(p.host, p.port_given ? p.port : dti::kDefaultPort);
  // An account in the connection string selects the signed key exchange; without one the group
  // exchange is used.
  const bool signed_mode = !p.account.empty();
  int32_t status = 0;
  std::string message;
  // From here a failure of any kind leaves the session fully closed before the exception goes on.
  try {
    if (signed_mode)
      DtiSignedKeyExchange(address, p.version);
    else
      DtiGroupKeyExchange();
    // One pass per server: send the login, read the answer, and go round again only on a redirect.
    for (;;) {
      // Leaves room for the length prefix that DtiSendFrame fills in. DtiBeginRequest is not used
      // because the login frame has no command byte.
      send_length_ = 4;
      // In signed mode the hello has already carried this byte and the version.
      if (!signed_mode) {
        const unsigned char two = 2;
        DtiWriteBytes(&two, 1);
        DtiWriteInt32(static_cast<int32_t>(p.version));
      }
      // The order is fixed, as the fields have no tags. In group mode the account is empty and
      // goes out as a bare length of 0.
      for (const std::string* s : {&p.account, &p.user, &p.password}) {
        DtiWriteInt32(static_cast<int32_t>(s->size()));
        DtiWriteBytes(s->data(), static_cast<int>(s->size()));
      }
      const unsigned char again = reconnect ? 1 : 0;
      DtiWriteBytes(&again, 1);
      DtiSendFrame(true);

      DtiReceiveFrame();
      // Status and message must be read in wire order, since each read advances the cipher.
      status = DtiReadInt32(true);
      message = DtiReadString(true);
      if (status != 20) break;

      ::close(socket_);
      // Only the socket is dropped: the buffers and the redirect count are needed for the next
      // server. Resetting the descriptor keeps the catch block from closing it a second time.
      socket_ = -1;
      if (!p.redirect) db::ThrowDbError(20, message);
      // Three redirects are followed; a fourth one fails.
      if (redirect_count_ == 3) db::ThrowDbError(5, "redirect too many times");
      ++redirect_count_;
      std::string host = message;
      int port = dti::kDefaultPort;
      // For a redirect the message is the new server: "db2:7000" gives host db2 and port 7000,
      // while "db2" alone keeps the default port.
      if (auto colon = message.find(':'); colon != std::string::npos) {
        host = message.substr(0, colon);
        // atoi's reading without its overflow: a number past the port range fails the
        // connect below instead of being undefined.
        errno = 0;
        const long long n = std::strtoll(message.c_str() + colon + 1, nullptr, 10);
        port = (errno == ERANGE || n < 0 || n > 65535) ? -1 : static_cast<int>(n);
      }
      // The cipher key belongs to one connection, so the new server needs its own exchange before
      // the login is repeated.
      address = DtiConnectSocket(host, port);
      DtiSignedKeyExchange(address, p.version);
    }
  } catch (...) {
    DtiCloseSession();
    throw;
  }

  // The connection and login ran under the exchange timeout; requests from now on use the session
  // timeout.
  SetTimeouts(settings_.session_timeout_ms);
  if (status == 0) return;
  // Such a status is reported by an exception, yet the session remains open. This stands outside
  // the try block, whose handler would close it.
  if (dti::KeepsConnection(status)) db::ThrowDbError(status, message);
  DtiCloseSession();
  db::ThrowDbError(status, message);
}

// Returns the dotted text of the address that accepted the connection, which the signed hello
// sends to the server. IPv4 only. A name that does not resolve leaves no candidates and ends in
// the same "connect failed" as a refused connection.
std::string dti_session_backend::DtiConnectSocket(const std::string& host, int port) {
  std::vector<in_addr> candidates;
  in_addr direct{};
  if (inet_pton(AF_INET, host.c_str(), &direct) == 1) {
    candidates.push_back(direct);
  } else {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res) == 0) {
      for (addrinfo* a = res; a; a = a->ai_next)
        if (a->ai_family == AF_INET)
          candidates.push_back(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr);
      freeaddrinfo(res);
    }
  }
  // Ports outside the TCP range would silently wrap to another port.
  if (port < 0 || port > 65535) candidates.clear();

  for (const in_addr& a : candidates) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) FailTransport(23, "socket failed.");
    ApplySocketOptions(fd, settings_);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr = a;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
      // The session takes over the descriptor only once connected; until then each failed attempt
      // closes its own.
      socket_ = fd;
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &a, text, sizeof text);
      return text;
    }
    ::close(fd);
  }
  FailTransport(23, "connect failed");
}

// A Diffie-Hellman exchange: sends g^x mod p, receives the server's value b, and both sides arrive
// at b^x mod p. Its MD5 together with the salt keys the cipher. Both frames travel unenciphered
// because no key exists yet.
void dti_session_backend::DtiGroupKeyExchange() {
  if (settings_.group_prime.empty() || settings_.group_generator.empty() ||
      IsZero(settings_.group_prime.data(), settings_.group_prime.size()))
    db::ThrowDbError(3, "dti key group is not configured");
  Bytes x(128);
  RandomBytes(x.data(), x.size());
  Bytes a = dti::ModExp(settings_.group_generator, x, settings_.group_prime);

  DtiBeginRequest(0);
  DtiWriteInt32(static_cast<int32_t>(a.size()));
  DtiWriteBytes(a.data(), static_cast<int>(a.size()));
  DtiSendFrame(false);

  DtiReceiveFrame();
  int32_t m = DtiReadInt32(false);
  // Checked before the allocation, so a negative or huge length never becomes a buffer size.
  if (m < 1 || m > 256) db::ThrowDbError(24, "invalid packet");
  Bytes b(static_cast<size_t>(m));
  DtiReadBytes(b.data(), m, false);
  Bytes s = dti::ModExp(b, x, settings_.group_prime);
  unsigned char key[16];
  // The explicit length 5 keeps the literal's terminating zero out of the hash.
  dti::Md5Of({View(s), std::string_view(kSalt, 5)}, key);
  cipher_.Init(key, sizeof key);
  dti::Wipe(x.data(), x.size());
  dti::Wipe(s.data(), s.size());
  dti::Wipe(key, sizeof key);
}

// The server proves itself by signing the block that holds its modulus; the client then sends a
// fresh nonce encrypted under that modulus. Both nonces and the salt give the cipher key. The
// messages before the final status frame go through the raw socket calls and are not enciphered by
// cipher_.
void dti_session_backend::DtiSignedKeyExchange(const std::string& address, uint32_t version) {
  const Bytes& n = settings_.signing_modulus;
  const Bytes& e = settings_.signing_exponent;
  if (n.empty() || e.empty() || IsZero(n.data(), n.size()) || settings_.key_marker.size() != 4)
    db::ThrowDbError(3, "dti server signing key is not configured");

  // Hello: tick byte, then the rest scrambled with it.
  const uint32_t tick = settings_.tick_count
                            ? settings_.tick_count()
                            : static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::steady_clock::now().time_since_epoch())
                                                        .count());
  const unsigned char t = static_cast<unsigned char>(tick);
  // 4 length bytes, then tick, the byte 2, a 4-byte version, the address and its zero: 7 bytes
  // beside the address. A 9-character address makes 20 bytes with a length field of 16.
  Bytes hello(4 + 7 + address.size());
  PutBE32(hello.data(), static_cast<uint32_t>(address.size() + 7));
  hello[4] = t;
  hello[5] = 2;
  PutBE32(&hello[6], version);
  std::memcpy(&hello[10], address.data(), address.size());
  hello.back() = 0;
  // Starts after the tick byte, which must stay readable for the server to undo the scrambling.
  for (size_t i = 5; i < hello.size(); ++i) hello[i] ^= t;
  SendRaw(hello.data(), hello.size(), "disconnected when send");

  unsigned char head[4];
  RecvExact(head, 4);
  const uint32_t d = GetBE32(head);
  // 25 is the 20-byte nonce, the scrambling byte and a 4-byte block length, so the fixed offsets
  // read below lie inside the reply.
  if (d < 25 || d > 4095) db::ThrowDbError(24, "invalid packet");
  Bytes reply(d);
  RecvExact(reply.data(), d);
  const unsigned char* server_nonce = reply.data();
  const unsigned char k = reply[20];
  Bytes payload(reply.begin() + 21, reply.end());
  for (auto& c : payload) c ^= k;

  const uint32_t block_len = GetBE32(payload.data());
  // The sum is taken in 64 bits so that a huge block length cannot wrap, and at least one
  // signature byte must follow the block. With a 200-byte payload the block may be 195 bytes at
  // most.
  if (block_len < 1 || uint64_t(block_len) + 4 >= payload.size()) db::ThrowDbError(24, "invalid packet");
  const unsigned char* block = payload.data() + 4;
  Bytes signature(payload.begin() + 4 + block_len, payload.end());

  unsigned char digest[16];
  dti::Md5Of({View(block, block_len)}, digest);
  Bytes v = dti::ModExp(signature, e, n);
  // The recovered value is a number, so a digest that starts with a zero byte can come back as 15
  // bytes; those are compared from the second digest byte on.
  const bool genuine = (v.size() == 16 && std::memcmp(v.data(), digest, 16) == 0) ||
                       (digest[0] == 0 && v.size() == 15 && std::memcmp(v.data(), digest + 1, 15) == 0);
  if (!genuine) db::ThrowDbError(7, "server key signature does not verify");

  // Server block: text NUL, text NUL, 8-byte field, then the server's modulus.
  const unsigned char* end = block + block_len;
  const unsigned char* z1 = static_cast<const unsigned char*>(std::memchr(block, 0, block_len));
  if (!z1 || end - (z1 + 1) < 13) db::ThrowDbError(24, "invalid packet");
  const unsigned char* z2 = static_cast<const unsigned char*>(std::memchr(z1 + 1, 0, end - (z1 + 1)));
  // Room for the 8-byte field and a modulus of at least 8 bytes.
  if (!z2 || end - (z2 + 1) < 16) db::ThrowDbError(24, "invalid packet");
  Bytes server_modulus(z2 + 1 + 8, end);
  if (IsZero(server_modulus.data(), server_modulus.size())) db::ThrowDbError(24, "invalid packet");

  unsigned char client_nonce[20];
  RandomBytes(client_nonce, sizeof client_nonce);
  // The encrypted message is 24 bytes: the 4-byte marker, then the nonce.
  Bytes c(settings_.key_marker.begin(), settings_.key_marker.end());
  c.insert(c.end(), client_nonce, client_nonce + 20);
  Bytes r = dti::ModExp(c, e, server_modulus);
  dti::Wipe(c.data(), c.size());
  // A modulus of one makes every key message 0: no key of ours would reach the server.
  if (r.empty() || r.size() > 4092) db::ThrowDbError(24, "invalid packet");
  Bytes message(4 + r.size());
  PutBE32(message.data(), static_cast<uint32_t>(r.size()));
  std::memcpy(message.data() + 4, r.data(), r.size());
  DtiSendAll(message.data(), static_cast<int>(message.size()));

  unsigned char key[16];
  // The order of the parts matters: the server must hash the same bytes to reach the same key.
  // server_nonce still points into reply, which therefore has to live until here.
  dti::Md5Of({View(server_nonce, 20), View(client_nonce, 20), std::string_view(kSalt, 5)}, key);
  cipher_.Init(key, sizeof key);
  dti::Wipe(key, sizeof key);
  dti::Wipe(client_nonce, sizeof client_nonce);

  // The first enciphered frame, by which the server accepts or refuses the exchange.
  DtiReceiveFrame();
  int32_t status = DtiReadInt32(true);
  std::string text = DtiReadString(true);
  if (status != 0) {
    DtiCloseSession();
    db::ThrowDbError(status, text);
  }
}

// ---- raw socket I/O ----

void dti_session_backend::SendRaw(const void* bytes, size_t n, const char* error) {
  const char* p = static_cast<const char*>(bytes);
  while (n > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the process.
    ssize_t r = ::send(socket_, p, n, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    // An expired send timeout ends here too, as send then returns -1.
    if (r <= 0) FailTransport(23, error);
    request_sent_any_ = true;
    p += r;
    n -= static_cast<size_t>(r);
  }
}

void dti_session_backend::RecvExact(void* target, size_t n) {
  char* p = static_cast<char*>(target);
  while (n > 0) {
    ssize_t r = ::recv(socket_, p, n, 0);
    if (r < 0 && errno == EINTR) continue;
    // 0 means the peer closed the connection; a receive timeout gives -1. Either way the frame is
    // incomplete.
    if (r <= 0) FailTransport(23, "disconnected when read");
    p += r;
    n -= static_cast<size_t>(r);
  }
}

// ---- framing ----

void dti_session_backend::DtiBeginRequest(unsigned char command) {
  if (!send_buffer_) db::ThrowDbError(21, "Session is not connected.");
  request_sent_any_ = false;
  // The first 4 bytes are kept for the length prefix, written by DtiSendFrame once the body is
  // complete.
  send_length_ = 4;
  DtiWriteBytes(&command, 1);
}

void dti_session_backend::DtiWriteBytes(const void* bytes, int n) {
  // The check comes before the copy, so a request that is too long throws with nothing of it sent
  // and the connection untouched.
  if (n < 0 || int64_t(send_length_) + n > dti::kBufferSize) db::ThrowDbError(25, "out of memory to write");
  if (n > 0) std::memcpy(send_buffer_.get() + send_length_, bytes, static_cast<size_t>(n));
  send_length_ += n;
}

void dti_session_backend::DtiWriteInt32(int32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  DtiWriteBytes(b, 4);
}

void dti_session_backend::DtiWriteInt64(int64_t v) {
  unsigned char b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i));
  DtiWriteBytes(b, 8);
}

// A length of 0 means "measure it", so the text must then end in a zero byte: ("abc", 0) writes 3
// characters, ("abc", 2) writes 2. A null text is written as an empty string.
void dti_session_backend::DtiWriteString(const char* text, int n) {
  if (!text) {
    DtiWriteInt32(0);
    return;
  }
  if (n == 0) n = static_cast<int>(std::strlen(text));
  DtiWriteInt32(n);
  DtiWriteBytes(text, n);
}

void dti_session_backend::DtiSendFrame(bool encipher) {
  unsigned char* buf = send_buffer_.get();
  // The body is enciphered in place, so a frame can be sent only once; the prefix stays plain
  // because the receiver needs it first. With send_length_ 9 the prefix says 5.
  if (encipher) cipher_.Crypt(buf + 4, static_cast<size_t>(send_length_ - 4));
  PutBE32(buf, static_cast<uint32_t>(send_length_ - 4));
  SendRaw(buf, static_cast<size_t>(send_length_), "disconnect when send");
  send_length_ = 0;
}

void dti_session_backend::DtiSendAll(const void* bytes, int n) {
  SendRaw(bytes, static_cast<size_t>(n), "disconnected when send");
}

void dti_session_backend::DtiReceiveFrame() {
  ReceiveFrame(false);
}

void dti_session_backend::ReceiveFrame(bool decipher) {
  // Cleared first, so that after a failure no bytes of an earlier reply can be read as this one.
  read_position_ = 0;
  received_length_ = 0;
  reply_in_step_ = false;
  if (!receive_buffer_) db::ThrowDbError(21, "Session is not connected.");
  unsigned char head[4];
  RecvExact(head, 4);
  // Read unsigned: a length with the top bit set is as oversized as any other.
  const uint32_t len = GetBE32(head);
  if (len > static_cast<uint32_t>(dti::kBufferSize)) FailTransport(25, "too big packet");
  // Each piece is deciphered as it lands, while the rest is still on its way.
  unsigned char* p = receive_buffer_.get();
  for (size_t left = len; left > 0;) {
    ssize_t r = ::recv(socket_, p, left, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) FailTransport(23, "disconnected when read");
    if (decipher) cipher_.Crypt(p, static_cast<size_t>(r));
    p += r;
    left -= static_cast<size_t>(r);
  }
  received_length_ = static_cast<int32_t>(len);
}

// With decipher set, every byte must be read exactly once and in order, since the cipher moves on
// with each read. It must be false for a body that has already been deciphered.
void dti_session_backend::DtiReadBytes(void* target, int n, bool decipher) {
  if (n < 0 || n > received_length_ - read_position_) FailReply(24, "left data not enough");
  unsigned char* out = static_cast<unsigned char*>(target);
  std::memcpy(out, receive_buffer_.get() + read_position_, static_cast<size_t>(n));
  if (decipher) cipher_.Crypt(out, static_cast<size_t>(n));
  read_position_ += n;
}

int32_t dti_session_backend::DtiReadInt32(bool decipher) {
  unsigned char b[4];
  DtiReadBytes(b, 4, decipher);
  return static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                              (uint32_t(b[3]) << 24));
}

std::string dti_session_backend::DtiReadString(bool decipher) {
  const int32_t count = DtiReadInt32(decipher);
  if (count <= 0) return std::string();
  // Refused before the allocation, so a corrupt length cannot ask for a huge string.
  if (count > dti::kMaxStringSize) FailReply(25, "too big string");
  std::string s(static_cast<size_t>(count), '\0');
  DtiReadBytes(s.data(), count, decipher);
  return s;
}

void dti_session_backend::DtiReadStatusReply() {
  DtiReceiveFrame();
  // Deciphering the whole body at once keeps the cipher in step with the
  // server even when the body holds more or less than a status and a message.
  cipher_.Crypt(receive_buffer_.get(), static_cast<size_t>(received_length_));
  // From here a bad length in the body raises a reply error and keeps the connection.
  reply_in_step_ = true;
  const int32_t status = DtiReadInt32(false);
  std::string message = DtiReadString(false);
  if (status != 0) db::ThrowDbError(status, message);
}

// Makes a body prepared in the spare buffer the current reply by exchanging pointers, without
// copying; the old reply's buffer becomes the spare.
void dti_session_backend::SwapReceiveAndSpare(int new_received_length) {
  std::swap(receive_buffer_, spare_buffer_);
  read_position_ = 0;
  received_length_ = new_received_length;
}

// The new length includes the 4 prefix bytes, which DtiSendFrame subtracts again.
void dti_session_backend::SwapSendAndSpare(int new_send_length) {
  std::swap(send_buffer_, spare_buffer_);
  send_length_ = new_send_length;
}

}  // namespace soci
