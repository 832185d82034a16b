// A mail server's replies to the mail sender: the input's first line is the account's
// password, every further line one line the server sends; the server answers each
// command with its lines up to the last line of a reply ("250 " after "250-").
//
// Invariants: the send fails (no TLS is ever offered here) with a reason, and the
// reason never holds the password, whatever the server echoes back.
#include <string>
#include <vector>

#include "db/support/http.h"
#include "db/support/smtp.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/loopback_peer.h"

namespace {

std::mutex g_mutex;
std::vector<std::string> g_lines;

bool LastOfReply(const std::string& line) {
  return line.size() < 4 || line[3] != '-';
}

qvfuzz::LoopbackPeer& Peer() {
  static auto* peer = new qvfuzz::LoopbackPeer([](int fd) {
    std::vector<std::string> lines;
    {
      std::lock_guard<std::mutex> l(g_mutex);
      lines = g_lines;
    }
    size_t next = 0;
    for (int turn = 0; next < lines.size() && turn < 64; ++turn) {
      // The greeting first, then one reply per command received.
      // A TLS hello has no line end: waiting long for one would only slow the run.
      if (turn > 0 && qvfuzz::LoopbackPeer::ReadUntil(fd, "\n", 100).empty()) break;
      std::string reply;
      while (next < lines.size()) {
        reply += lines[next] + "\r\n";
        if (LastOfReply(lines[next++])) break;
      }
      qvfuzz::LoopbackPeer::SendAll(fd, reply);
    }
  });
  return *peer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool settled = [] {
    HttpSettings s;
    s.connectTimeoutMs = 300;
    s.stallSeconds = 2;
    SetHttpSettings(s);
    return true;
  }();
  (void)settled;
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t nl = text.find('\n');
  SmtpMail mail;
  mail.password = text.substr(0, std::min<size_t>(nl, 64));
  std::vector<std::string> lines;
  for (size_t at = nl == std::string::npos ? text.size() : nl + 1; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  {
    std::lock_guard<std::mutex> l(g_mutex);
    g_lines = std::move(lines);
  }
  mail.server = "127.0.0.1";
  mail.port = Peer().port();
  mail.login = "sender@example.com";
  mail.recipient = "buyer@example.com";
  mail.subject = "订单发货通知";
  mail.body = "您的订单已发货";
  std::string error;
  const bool sent = SendSmtpMail(mail, &error);
  QV_FUZZ_CHECK(!sent);
  QV_FUZZ_CHECK(!error.empty());
  QV_FUZZ_CHECK(mail.password.empty() || error.find(mail.password) == std::string::npos);
  return 0;
}
