#pragma once
// One mail over SMTP on libcurl. The connection is always encrypted: implicit TLS on
// port 465, STARTTLS (required) on any other port; the server's certificate and name
// are checked as HttpSettings says. Texts are UTF-8.
#include <ctime>
#include <string>

struct SmtpMail {
  std::string server;
  int port = 25;
  std::string login;  // also the sender's address
  std::string password;
  std::string senderName;
  std::string recipient;
  std::string subject;
  std::string body;
  bool html = false;
};

// The message as handed to the server: headers (subject and display name in RFC 2047
// form) and the body in base64.
std::string BuildSmtpMessage(const SmtpMail& mail, std::time_t now, const std::string& messageId);

// True when the server took the mail. A recipient, subject, display name or login
// holding CR, LF or NUL is refused before any connection. `error` gets the reason
// (the server's last answer when it gave one), never the password. Nothing is logged.
bool SendSmtpMail(const SmtpMail& mail, std::string* error);
