// A mail server's replies to the mail sender: the input's first line is the account's
// password, every further line one line the server sends; the server answers each
// command with its lines up to the last line of a reply ("250 " after "250-"). A
// STARTTLS command is answered "220" by the peer itself, which then speaks TLS with a
// certificate of a throw-away CA the sender is told to trust, so the replies to AUTH,
// MAIL, RCPT and DATA are read as well.
//
// Invariants: the send fails with a reason or succeeds only after the server accepted
// the message (a "354" among the replies); the reason never holds the password,
// whatever the server echoes back.
#include <openssl/ssl.h>
#include <signal.h>

#include <cstdlib>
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

// The throw-away CA and the peer's certificate (for 127.0.0.1), made once.
SSL_CTX* TlsContext() {
  static SSL_CTX* ctx = [] {
    const std::string d = qvfuzz::ScratchFolder();
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string quiet = " >/dev/null 2>&1";
    bool ok = std::system(("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d +
                           "/ca.pem -days 2 -subj /CN=qv-fuzz-ca" + quiet).c_str()) == 0 &&
              std::system(("openssl req" + ec + " -keyout " + d + "/srv.key -out " + d +
                           "/srv.csr -subj /CN=127.0.0.1" + quiet).c_str()) == 0 &&
              std::system(("printf 'subjectAltName=IP:127.0.0.1\\n' >" + d + "/ext.cnf && openssl x509 -req -in " +
                           d + "/srv.csr -CA " + d + "/ca.pem -CAkey " + d + "/ca.key -CAcreateserial -out " + d +
                           "/srv.pem -days 2 -extfile " + d + "/ext.cnf" + quiet).c_str()) == 0;
    if (!ok) qvfuzz::Fail("cannot make the peer's certificate (openssl)", __FILE__, __LINE__);
    SSL_CTX* c = SSL_CTX_new(TLS_server_method());
    if (!c || SSL_CTX_use_certificate_chain_file(c, (d + "/srv.pem").c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(c, (d + "/srv.key").c_str(), SSL_FILETYPE_PEM) != 1)
      qvfuzz::Fail("cannot load the peer's certificate", __FILE__, __LINE__);
    HttpSettings s = GetHttpSettings();
    s.extraCaFile = d + "/ca.pem";
    SetHttpSettings(s);
    return c;
  }();
  return ctx;
}

// One command line from the sender, plain or over TLS; empty when it stops sending.
std::string ReadLine(int fd, SSL* ssl) {
  if (!ssl) return qvfuzz::LoopbackPeer::ReadUntil(fd, "\n", 100);
  std::string got;
  char c = 0;
  while (got.size() < 65536 && (SSL_pending(ssl) > 0 || qvfuzz::LoopbackPeer::WaitReadable(fd, 1000)) &&
         SSL_read(ssl, &c, 1) == 1) {
    got += c;
    if (c == '\n') break;
  }
  return got;
}

void Send(int fd, SSL* ssl, const std::string& s) {
  if (ssl)
    SSL_write(ssl, s.data(), static_cast<int>(s.size()));
  else
    qvfuzz::LoopbackPeer::SendAll(fd, s);
}

qvfuzz::LoopbackPeer& Peer() {
  static auto* peer = new qvfuzz::LoopbackPeer([](int fd) {
    std::vector<std::string> lines;
    {
      std::lock_guard<std::mutex> l(g_mutex);
      lines = g_lines;
    }
    SSL* ssl = nullptr;
    size_t next = 0;
    bool inData = false;
    for (int turn = 0; next < lines.size() && turn < 64; ++turn) {
      // The greeting first, then one reply per command received (the message's lines
      // are read up to its final "." before the reply to DATA's end).
      std::string command;
      if (turn > 0) {
        command = ReadLine(fd, ssl);
        if (command.empty()) break;
        if (inData) {
          if (command != ".\r\n" && command != ".\n") {
            --turn;
            continue;
          }
          inData = false;
        }
      }
      if (!ssl && (command.rfind("STARTTLS", 0) == 0 || command.rfind("starttls", 0) == 0)) {
        Send(fd, nullptr, "220 2.0.0 Ready to start TLS\r\n");
        ssl = SSL_new(TlsContext());
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) break;
        continue;
      }
      std::string reply;
      while (next < lines.size()) {
        reply += lines[next] + "\r\n";
        if (LastOfReply(lines[next++])) break;
      }
      if (command.rfind("DATA", 0) == 0 && reply.rfind("354", 0) == 0) inData = true;
      Send(fd, ssl, reply);
    }
    if (ssl) {
      SSL_shutdown(ssl);
      SSL_free(ssl);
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
    TlsContext();
    // The peer writes TLS records with write(): a sender that hung up must not end the
    // process with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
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
  if (sent) {
    QV_FUZZ_CHECK(text.find("\n354") != std::string::npos);
  } else {
    QV_FUZZ_CHECK(!error.empty());
  }
  QV_FUZZ_CHECK(mail.password.empty() || error.find(mail.password) == std::string::npos);
  return 0;
}
