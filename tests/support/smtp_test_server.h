#pragma once
// A loopback SMTP server for the mail tests: 127.0.0.1 on an ephemeral port, STARTTLS
// with a certificate of the HTTP test server's throw-away CA, AUTH PLAIN against one
// login, and a record of every session (commands, envelope, data).
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

class SmtpTestServer {
 public:
  struct Options {
    std::string dir;  // where the certificates are made
    bool starttls = true;
    bool implicitTls = false;  // TLS from the first byte, as on port 465
    int port = 0;              // 0: an ephemeral one
    std::string login = "shop@example.com";
    std::string password = "s3cret-Pw";
    // The answer to a wrong login.
    std::string authRefusal = "535 5.7.8 Error: authentication failed: bad user name or password";
  };
  struct Session {
    std::vector<std::string> verbs;  // upper-case command words in order
    bool tls = false;
    bool authenticated = false;
    std::string mailFrom, rcptTo;  // the arguments as sent
    std::string data;              // the message, dot-unstuffed, without the final "."
  };

  // Throws std::runtime_error when the port cannot be bound.
  explicit SmtpTestServer(Options options);
  ~SmtpTestServer();
  int port() const;
  std::string CaFile() const;
  // The ended sessions; waits (up to 10 s) until at least `count` have ended.
  std::vector<Session> Sessions(std::size_t count = 0) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Decodes base64, ignoring line breaks; empty on bad input.
std::string DecodeBase64(const std::string& text);

}  // namespace qvtest
