// The dti key exchanges and the login reply as the client reads them from a server
// (here a loopback peer of this process that speaks the input): the group exchange's
// key reply, or the signed exchange's server block and its status frame, then the
// login reply, and on a redirect (status 20) the next server, which the peer plays
// again. The peer frames, signs (with the test signing key the client is set to
// trust) and enciphers what the input gives, so the fuzzer works on plain texts.
// Input: the first byte's bits: signed exchange (an account), a reconnect, the open
// through the session layer keeping a refused login, first reply and login reply
// sent as the input's bytes alone (no framing or signing); then per connection the
// pieces (fuzz_target.h) of the key reply (signed: server nonce, key byte, block),
// the status frame (signed only) and the login reply, as plain text. A redirect's
// host is always this machine's; "$PORT" in its text stands for the peer's port.
//
// Invariants: an open either logs in (the session connected) or raises the
// protocol's error; a raised login refusal carries the status and message the server
// sent (up to a NUL in its text, where the error's text ends); after a refusal only
// statuses 8 and 17 keep the connection; no open reads past a frame or hangs.
#include <sys/socket.h>
#include <unistd.h>

#include <soci/soci.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_crypto.h"
#include "db/dti/dti_settings.h"
#include "db/soci/db_error.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/loopback_peer.h"

namespace {

using soci::dti::Bytes;

Bytes Hex(const char* h) {
  Bytes b;
  for (size_t i = 0; h[i] && h[i + 1]; i += 2) b.push_back(static_cast<unsigned char>(std::stoi(std::string(h + i, 2), nullptr, 16)));
  return b;
}

// The group of the exchange is small (2^64 - 59, a prime): the key work of a large one
// would take most of each input's time, and the reading is the same. The signing key is
// the one of tests/data/dti/test_keys.txt (test use only).
const Bytes& GroupPrime() {
  static const Bytes b = Hex("ffffffffffffffc5");
  return b;
}
const Bytes& SigningModulus() {
  static const Bytes b = Hex("b08b4cc2b0c8c4b2de780939422e2ae1c2f334d8991358c236347f4202c5c8d6dcd3c67042c8cb02d35d646ce07ce9d1c5165c06752fadfbbd56a3c2db1b7ffd15e0104e044678c48bab4b10b35b548973eb8748798c54efca46de0445d034e88694ac9b07cd56d821b77aa3a8a7b411351ecfdc653c8a6559df76536070aeb9");
  return b;
}
const Bytes& SigningExponent() {
  static const Bytes b = Hex("010001");
  return b;
}
const Bytes& SigningPrivate() {
  static const Bytes b = Hex("06533750d25c9f0f7980fb739db761b9ecee21ba90e16c90a8b880c6b0aabd63554e1111fc928d1370d72bbdeadd0ed3812827ebe34eee00d2ebc3ba3b7764c2714611f892a93efed262df429338c93cbb2b87bfe0cc717f78c40907ac5beb5a751f76198db7a958fab47af9f71f4bc0bc09711086c65efde3a3b35910ef5601");
  return b;
}

// The client's random bytes: the same pattern for every call, so the peer knows the
// group secret and the client nonce.
void Pattern(unsigned char* buf, size_t n) {
  for (size_t i = 0; i < n; ++i) buf[i] = static_cast<unsigned char>(i * 37 + 11);
}

constexpr char kSalt[] = "KLAMT";

// What the peer last sent as a login refusal it expects to be raised.
struct Expected {
  bool known = false;
  int status = 0;
  std::string message;
};

struct Shared {
  std::mutex mutex;
  std::string input;
  unsigned generation = 0;
  Expected last;      // of the last reply the client should have read whole
  bool finalReply = false;  // the last frame sent was a login reply
};
Shared& State() {
  static Shared* s = new Shared;
  return *s;
}

void PutBE32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}
uint32_t GetBE32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
int32_t GetLE32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return static_cast<int32_t>(v);
}

// Reads exactly n bytes; false when the client stopped.
bool ReadExact(int fd, size_t n, std::string* out) {
  out->clear();
  char buf[4096];
  while (out->size() < n) {
    if (!qvfuzz::LoopbackPeer::WaitReadable(fd, 3000)) return false;
    const ssize_t r = ::read(fd, buf, std::min(sizeof buf, n - out->size()));
    if (r <= 0) return false;
    out->append(buf, static_cast<size_t>(r));
  }
  return true;
}
// A frame: 4-byte big-endian length and the body; the body's length, or nullopt.
std::optional<size_t> ReadFrame(int fd) {
  std::string head, body;
  if (!ReadExact(fd, 4, &head)) return std::nullopt;
  const uint32_t len = GetBE32(reinterpret_cast<const unsigned char*>(head.data()));
  if (len > (1u << 22) || !ReadExact(fd, len, &body)) return std::nullopt;
  return len;
}

// How many bytes of a status body the client deciphers (status, length, text), and
// the reply it reads, when it reads one whole.
size_t Consumed(const std::string& body, Expected* e) {
  *e = Expected();
  if (body.size() < 4) return body.size();
  if (body.size() < 8) return body.size();
  const int32_t count = GetLE32(body, 4);
  e->status = GetLE32(body, 0);
  if (count <= 0) {
    e->known = true;
    return 8;
  }
  if (count > soci::dti::kMaxStringSize || static_cast<size_t>(count) > body.size() - 8) return body.size();
  e->known = true;
  e->message = body.substr(8, static_cast<size_t>(count));
  return 8 + static_cast<size_t>(count);
}

// Sends a status body enciphered as far as the client reads it, keeping the cipher in
// step; what the client is to make of it is noted first (`final`: the open ends with
// it unless it is a success or a redirect).
void SendStatus(int fd, soci::dti::Rc4& rc4, std::string body, bool raw, bool final, Expected* e) {
  const size_t n = Consumed(body, e);
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().last = raw ? Expected() : *e;
    State().finalReply = final || (e->known && e->status != 0);
  }
  rc4.Crypt(reinterpret_cast<unsigned char*>(body.data()), n);
  std::string out;
  if (!raw) PutBE32(out, static_cast<uint32_t>(body.size()));
  qvfuzz::LoopbackPeer::SendAll(fd, out + body);
}

// A redirect (status 20) is always to this machine: the host becomes 127.0.0.1 and
// "$PORT" the peer's port.
std::string Redirected(std::string body, int port) {
  if (body.size() < 8 || GetLE32(body, 0) != 20) return body;
  const int32_t count = GetLE32(body, 4);
  std::string message = count > 0 && static_cast<size_t>(count) <= body.size() - 8 ? body.substr(8, count) : "";
  const std::string rest = count > 0 && static_cast<size_t>(count) <= body.size() - 8 ? body.substr(8 + count) : "";
  const size_t colon = message.find(':');
  message = "127.0.0.1" + (colon == std::string::npos ? std::string() : message.substr(colon));
  for (size_t at; (at = message.find("$PORT")) != std::string::npos;) message.replace(at, 5, std::to_string(port));
  std::string out = body.substr(0, 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(static_cast<uint32_t>(message.size()) >> (8 * i)));
  return out + message + rest;
}

void Talk(int fd, int port);

qvfuzz::LoopbackPeer& Peer() {
  static auto* peer = new qvfuzz::LoopbackPeer([](int fd) { Talk(fd, Peer().port()); });
  return *peer;
}

// The session key both ends derive.
void Key(std::initializer_list<std::string_view> pieces, soci::dti::Rc4& rc4) {
  unsigned char key[16];
  soci::dti::Md5Of(pieces, key);
  rc4.Init(key, sizeof key);
}

void Talk(int fd, int port) {
  static unsigned seen = ~0u;
  static size_t offset = 0;  // where this connection's pieces start
  static int connection = 0;
  std::string input;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    input = State().input;
    if (State().generation != seen) {
      seen = State().generation;
      offset = 1;
      connection = 0;
    } else {
      ++connection;
    }
    State().finalReply = false;
    State().last = Expected();
  }
  const uint8_t flags = input.empty() ? 0 : static_cast<uint8_t>(input[0]);
  qvfuzz::Input in(reinterpret_cast<const uint8_t*>(input.data()) + offset, input.size() - offset);
  const size_t before = in.left();
  const bool isSigned = connection > 0 || (flags & 1);
  const bool rawFirst = connection == 0 && (flags & 8);
  const bool rawLogin = flags & 16;
  const std::string keyReply(in.Piece(4096));
  const std::string status = isSigned ? std::string(in.Piece(4096)) : std::string();
  const std::string login = Redirected(std::string(in.Piece(8192)), port);
  offset += before - in.left();

  soci::dti::Rc4 rc4;
  Expected e;
  std::string out;
  if (!isSigned) {
    if (!ReadFrame(fd)) return;
    if (!rawFirst) PutBE32(out, static_cast<uint32_t>(keyReply.size()));
    qvfuzz::LoopbackPeer::SendAll(fd, out + keyReply);
    // the group secret: the server's value to the power of the client's secret
    if (keyReply.size() < 4) return;
    const int32_t m = GetLE32(keyReply, 0);
    if (m < 1 || m > 256 || static_cast<size_t>(m) > keyReply.size() - 4) return;
    Bytes x(128);
    Pattern(x.data(), x.size());
    const Bytes b(keyReply.begin() + 4, keyReply.begin() + 4 + m);
    const Bytes s = soci::dti::ModExp(b, x, GroupPrime());
    Key({std::string_view(reinterpret_cast<const char*>(s.data()), s.size()), std::string_view(kSalt, 5)}, rc4);
  } else {
    if (!ReadFrame(fd)) return;  // the hello
    std::string body;
    if (rawFirst) {
      body = keyReply;
    } else {
      // nonce (20), key byte, then the block and its signature scrambled with the key byte
      std::string head = keyReply.substr(0, std::min<size_t>(21, keyReply.size()));
      head.resize(21, '\0');
      const std::string block = keyReply.size() > 21 ? keyReply.substr(21) : std::string();
      unsigned char digest[16];
      soci::dti::Md5Of({block}, digest);
      const Bytes sig = soci::dti::ModExp(Bytes(digest, digest + 16), SigningPrivate(), SigningModulus());
      std::string payload;
      PutBE32(payload, static_cast<uint32_t>(block.size()));
      payload += block;
      payload.append(reinterpret_cast<const char*>(sig.data()), sig.size());
      for (char& c : payload) c = static_cast<char>(c ^ head[20]);
      body = head + payload;
    }
    PutBE32(out, static_cast<uint32_t>(body.size()));
    qvfuzz::LoopbackPeer::SendAll(fd, out + body);
    if (!ReadFrame(fd)) return;  // the key message
    unsigned char nonce[20];
    Pattern(nonce, sizeof nonce);
    std::string serverNonce = body.substr(0, std::min<size_t>(20, body.size()));
    serverNonce.resize(20, '\0');
    Key({serverNonce, std::string_view(reinterpret_cast<const char*>(nonce), 20), std::string_view(kSalt, 5)}, rc4);
    SendStatus(fd, rc4, status, false, false, &e);
    if (!e.known || e.status != 0) return;
  }
  const std::optional<size_t> sent = ReadFrame(fd);  // the login
  if (!sent) return;
  std::string skip(*sent, '\0');
  rc4.Crypt(reinterpret_cast<unsigned char*>(skip.data()), skip.size());
  SendStatus(fd, rc4, login, rawLogin, true, &e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 32768) return 0;
  static const bool configured = [] {
    soci::RegisterDtiBackend();
    soci::dti::Settings s;
    s.group_prime = GroupPrime();
    s.group_generator = {2};
    s.signing_modulus = SigningModulus();
    s.signing_exponent = SigningExponent();
    s.exchange_timeout_ms = 3000;
    s.session_timeout_ms = 3000;
    s.random_bytes = [](unsigned char* b, size_t n) {
      Pattern(b, n);
      return true;
    };
    s.tick_count = [] { return 0x1234u; };
    soci::dti::SetSettings(s);
    return true;
  }();
  (void)configured;
  const uint8_t flags = data[0];
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().input.assign(reinterpret_cast<const char*>(data), size);
    ++State().generation;
    State().last = Expected();
    State().finalReply = false;
  }
  const std::string params = std::string((flags & 1) ? "account='shop' " : "") + "version=1.0.0.1 host=127.0.0.1 port=" +
                             std::to_string(Peer().port()) + " user=u pass=p";
  const bool reconnect = flags & 2;
  if (flags & 4) {
    soci::session sql;
    try {
      soci::dti::OpenSession(sql, params, reconnect);
      QV_FUZZ_CHECK(sql.is_connected());
    } catch (const db::DbError& err) {
      Expected last;
      {
        std::lock_guard<std::mutex> lock(State().mutex);
        last = State().last;
      }
      if (last.known && last.status == db::ErrorCode(err) && soci::dti::KeepsConnection(last.status))
        QV_FUZZ_CHECK(sql.is_connected());
    }
    return 0;
  }
  soci::dti_session_backend b;
  try {
    b.open(params, reconnect);
    QV_FUZZ_CHECK(b.is_connected());
    std::lock_guard<std::mutex> lock(State().mutex);
    QV_FUZZ_CHECK(State().finalReply && ((flags & 16) || (State().last.known && State().last.status == 0)));
  } catch (const db::DbError& err) {
    Expected last;
    bool final = false;
    {
      std::lock_guard<std::mutex> lock(State().mutex);
      last = State().last;
      final = State().finalReply;
    }
    const int code = db::ErrorCode(err);
    // a refusal the client read whole is raised as the server said it
    if (final && last.known && last.status != 0 && last.status != 20) {
      QV_FUZZ_CHECK(code == last.status);
      // the error keeps its text as a C string: a NUL the server sent ends it
      QV_FUZZ_CHECK(db::ErrorMessage(err) == last.message.substr(0, last.message.find('\0')));
    }
    if (b.is_connected()) QV_FUZZ_CHECK(soci::dti::KeepsConnection(code));
  }
  b.close();
  return 0;
}
