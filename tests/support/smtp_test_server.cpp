/*
 * Runs a scripted SMTP dialogue over OpenSSL on one background thread. The constructor loads the
 * certificates, binds and listens before it starts the thread, so the port is fixed once it
 * returns. The thread serves one client at a time: Serve fills a Session while it answers
 * commands, and Record publishes it when the dialogue ends. Sessions() reads that list from the
 * test's thread under the same mutex, so a half-finished session is not seen. The destructor wakes
 * the thread through the listener and joins it before freeing what it uses.
 */
#include "support/smtp_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "support/http_test_server.h"

namespace qvtest {

std::string DecodeBase64(const std::string& text) {
  std::string in;
  for (char c : text)
    if (c != '\r' && c != '\n') in += c;
  // EVP_DecodeBlock works on whole groups of four characters, so any other length is bad input.
  if (in.size() % 4) return {};
  std::string out(in.size() / 4 * 3 + 1, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  if (n < 0) return {};
  // EVP_DecodeBlock counts padding as decoded zero bytes: "AGE=" yields n = 3, and the one '='
  // cuts that to the two real bytes, NUL and 'a'.
  std::size_t pad = 0;
  if (!in.empty() && in.back() == '=') ++pad;
  if (in.size() > 1 && in[in.size() - 2] == '=') ++pad;
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}

struct SmtpTestServer::Impl {
  Options options;
  SSL_CTX* ctx = nullptr;
  int listener = -1;
  int port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  mutable std::condition_variable ended;
  // The one member both threads change or read while the server runs, so it is touched only under
  // the mutex; the others are set before the thread starts.
  std::vector<Session> sessions;

  // One client connection, plain or after STARTTLS.
  struct Conn {
    int fd = -1;
    SSL* ssl = nullptr;
    std::string buffer;
    bool Send(const std::string& s) {
      if (ssl) return SSL_write(ssl, s.data(), static_cast<int>(s.size())) > 0;
      // MSG_NOSIGNAL turns a send to a client that has hung up into an error instead of a SIGPIPE
      // that would end the test program.
      return ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size());
    }
    // Bytes after the line stay in the buffer for the next call, so a line split over reads and
    // several lines in one read both work. False means closed, failed or timed out, and an
    // unfinished line is then dropped.
    bool ReadLine(std::string& line) {
      for (;;) {
        const auto at = buffer.find("\r\n");
        if (at != std::string::npos) {
          line = buffer.substr(0, at);
          buffer.erase(0, at + 2);
          return true;
        }
        char buf[4096];
        const int n = ssl ? SSL_read(ssl, buf, sizeof buf) : static_cast<int>(::recv(fd, buf, sizeof buf, 0));
        if (n <= 0) return false;
        buffer.append(buf, static_cast<std::size_t>(n));
      }
    }
  };

  void Record(const Session& s) {
    std::lock_guard<std::mutex> l(mutex);
    sessions.push_back(s);
    ended.notify_all();
  }

  void Serve(int fd) {
    Conn c;
    c.fd = fd;
    Session s;
    // Each way out of Serve passes through here, so a dialogue broken off early is recorded too.
    // The socket itself stays open for the accept loop to close.
    auto done = [&] {
      if (c.ssl) {
        SSL_shutdown(c.ssl);
        SSL_free(c.ssl);
      }
      Record(s);
    };
    if (options.implicitTls) {
      c.ssl = SSL_new(ctx);
      SSL_set_fd(c.ssl, fd);
      if (SSL_accept(c.ssl) != 1) return done();
      s.tls = true;
    }
    if (!c.Send("220 qv-test ESMTP\r\n")) return done();
    std::string line;
    while (c.ReadLine(line)) {
      const auto space = line.find(' ');
      std::string verb = line.substr(0, space), arg = space == std::string::npos ? "" : line.substr(space + 1);
      for (char& ch : verb) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
      // Noted before the command is judged, so refused and unknown ones appear as well. Message
      // lines and a separate AUTH response are read further down and do not.
      s.verbs.push_back(verb);
      if (verb == "EHLO" || verb == "HELO") {
        std::string answer = "250-qv-test\r\n";
        // Offered only while the connection is plain; an EHLO repeated after the upgrade no longer
        // lists it.
        if (options.starttls && !c.ssl) answer += "250-STARTTLS\r\n";
        answer += "250-AUTH PLAIN\r\n250 SIZE 10000000\r\n";
        c.Send(answer);
      } else if (verb == "STARTTLS" && options.starttls && !c.ssl) {
        // The go-ahead must leave in plain text, before c.ssl is set, because Send switches to TLS
        // as soon as it is.
        c.Send("220 2.0.0 go ahead\r\n");
        c.ssl = SSL_new(ctx);
        SSL_set_fd(c.ssl, fd);
        // Plain bytes that came in behind STARTTLS are dropped, or they would be read as commands
        // sent under TLS.
        c.buffer.clear();
        if (SSL_accept(c.ssl) != 1) return done();
        s.tls = true;
      } else if (verb == "AUTH") {
        // Six is the length of "PLAIN ". A bare "AUTH PLAIN" leaves nothing, so an empty challenge
        // asks for the response on a line of its own.
        std::string initial = arg.size() > 6 ? arg.substr(6) : "";
        if (initial.empty()) {
          c.Send("334 \r\n");
          if (!c.ReadLine(initial)) return done();
        }
        const std::string plain = DecodeBase64(initial);
        // The PLAIN form is identity, NUL, login, NUL, password, with the identity empty here. The
        // NULs are built by count because a "\0" literal would append nothing. Undecodable input
        // becomes an empty string and cannot match.
        const std::string expected = std::string(1, '\0') + options.login + std::string(1, '\0') + options.password;
        if (plain == expected) {
          s.authenticated = true;
          c.Send("235 2.7.0 Authentication successful\r\n");
        } else {
          c.Send(options.authRefusal + "\r\n");
        }
      } else if (verb == "MAIL") {
        s.mailFrom = arg;
        c.Send(s.authenticated ? "250 2.1.0 Ok\r\n" : "530 5.7.0 Authentication required\r\n");
      } else if (verb == "RCPT") {
        s.rcptTo = arg;
        c.Send("250 2.1.5 Ok\r\n");
      } else if (verb == "DATA") {
        c.Send("354 End data with <CR><LF>.<CR><LF>\r\n");
        // A leading double dot loses one dot, so "..x" is stored as ".x", while a lone "." ends
        // the message.
        std::string data;
        while (c.ReadLine(line) && line != ".") data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
        s.data = data;
        c.Send("250 2.0.0 Ok: queued\r\n");
      } else if (verb == "QUIT") {
        c.Send("221 2.0.0 Bye\r\n");
        break;
      } else if (verb == "RSET" || verb == "NOOP") {
        c.Send("250 2.0.0 Ok\r\n");
      } else {
        c.Send("502 5.5.2 Error: command not recognized\r\n");
      }
    }
    done();
  }
};

SmtpTestServer::SmtpTestServer(Options options) : impl_(new Impl) {
  Impl& m = *impl_;
  m.options = std::move(options);
  MakeTestCertificates(m.options.dir);
  m.ctx = SSL_CTX_new(TLS_server_method());
  if (!m.ctx || SSL_CTX_use_certificate_chain_file(m.ctx, (m.options.dir + "/srv.pem").c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(m.ctx, (m.options.dir + "/srv.key").c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("smtp test server: no certificate");
  m.listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(m.options.port));
  socklen_t len = sizeof a;
  const int reuse = 1;
  // Lets a fixed port be bound again while connections of an earlier server on it still linger.
  if (m.listener >= 0) ::setsockopt(m.listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  if (m.listener < 0 || ::bind(m.listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(m.listener, 8) != 0 || ::getsockname(m.listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (m.listener >= 0) ::close(m.listener);
    SSL_CTX_free(m.ctx);
    throw std::runtime_error("smtp test server cannot bind");
  }
  // getsockname has overwritten the address with the bound one, so a requested port 0 is now the
  // real number.
  m.port = ntohs(a.sin_port);
  m.thread = std::thread([&m] {
    for (;;) {
      const int c = ::accept4(m.listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) return;  // the listener was shut down
      // A silent client is given up after 10 seconds without data; otherwise it would block later
      // clients and the destructor's join.
      timeval tv{10, 0};
      ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      m.Serve(c);
      ::shutdown(c, SHUT_RDWR);
      ::close(c);
    }
  });
}

SmtpTestServer::~SmtpTestServer() {
  ::shutdown(impl_->listener, SHUT_RDWR);
  if (impl_->thread.joinable()) impl_->thread.join();
  ::close(impl_->listener);
  SSL_CTX_free(impl_->ctx);
}

int SmtpTestServer::port() const {
  return impl_->port;
}
std::string SmtpTestServer::CaFile() const {
  return impl_->options.dir + "/ca.pem";
}
std::vector<SmtpTestServer::Session> SmtpTestServer::Sessions(std::size_t count) const {
  std::unique_lock<std::mutex> l(impl_->mutex);
  // Gives up after 10 seconds and returns what there is, so a caller must check the size; a count
  // of 0 does not wait.
  impl_->ended.wait_for(l, std::chrono::seconds(10), [&] { return impl_->sessions.size() >= count; });
  return impl_->sessions;
}

}  // namespace qvtest
