/*
 * Builds one mail as text and sends it through libcurl. SendSmtpMail refuses bad fields first, has
 * BuildSmtpMessage assemble headers and body, and lets libcurl pull the result through ReadUpload.
 * Meanwhile KeepServerLines remembers the server's latest line, which may join the error text.
 * Failures leave through one lambda that masks the password.
 */
#include "db/support/smtp.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "db/support/http.h"
#include "db/support/random.h"

namespace {

std::string Base64(const std::string& in) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap for inputs shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    // The casts matter: a plain char above 0x7F may be negative, and its sign bits would push the
    // table index out of range.
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One or two bytes are left over, and = fills the missing digits: "M" gives "TQ==", "Ma" gives
  // "TWE=".
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < in.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// An encoded word for a header; plain ASCII without specials stays as it is.
std::string EncodedWord(const std::string& text) {
  bool plain = true;
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E || std::strchr("\"=?()<>,;:\\", c)) plain = false;
  // A single unusual byte makes the whole text encoded; UTF-8 letters beyond ASCII qualify, as
  // their bytes lie above 0x7E.
  return plain ? text : "=?UTF-8?B?" + Base64(text) + "?=";
}

bool HasLineBreakOrNul(const std::string& s) {
  // The explicit length 3 is what gets the NUL into the search set; without it the string would
  // end before it.
  return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

std::string Domain(const std::string& address) {
  // The last @ counts. Without one, or with nothing after it, the Message-ID still needs a
  // right-hand side and gets localhost.
  const auto at = address.rfind('@');
  return at == std::string::npos || at + 1 == address.size() ? "localhost" : address.substr(at + 1);
}

struct Upload {
  std::string data;
  std::size_t at = 0;
};

// libcurl calls this repeatedly; at never passes the end, so the subtraction cannot wrap, and a
// return of 0 ends the upload.
size_t ReadUpload(char* p, size_t size, size_t n, void* user) {
  auto* u = static_cast<Upload*>(user);
  const std::size_t k = std::min(size * n, u->data.size() - u->at);
  std::memcpy(p, u->data.data() + u->at, k);
  u->at += k;
  return k;
}

// Only the server's answers are kept: what the client sends holds the credentials.
int KeepServerLines(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  if (type == CURLINFO_HEADER_IN) {
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Blank lines do not displace an earlier answer, and a later answer replaces it, so the last
    // non-empty line remains.
    if (!line.empty()) *static_cast<std::string*>(user) = line;
  }
  return 0;
}

void Scrub(std::string& text, const std::string& secret) {
  // An empty string is found at any position, so the loop below would insert masks without end.
  if (secret.empty()) return;
  // The search goes on after each mask: a secret the mask itself contains ("*") ends too.
  static constexpr char kMask[] = "***";
  for (std::size_t at = 0; (at = text.find(secret, at)) != std::string::npos; at += sizeof kMask - 1)
    text.replace(at, secret.size(), kMask);
}

}  // namespace

// Puts the fields in as they are and checks none of them: line breaks must have been refused
// before, as SendSmtpMail does. Time and id are parameters, so the same arguments give the same
// text.
std::string BuildSmtpMessage(const SmtpMail& m, std::time_t now, const std::string& messageId) {
  char date[64];
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  std::string out;
  out += "Date: " + std::string(date) + "\r\n";
  out += "From: " + (m.senderName.empty() ? std::string() : EncodedWord(m.senderName) + " ") + "<" + m.login + ">\r\n";
  out += "To: <" + m.recipient + ">\r\n";
  out += "Subject: " + EncodedWord(m.subject) + "\r\n";
  out += "Message-ID: <" + messageId + "@" + Domain(m.login) + ">\r\n";
  out += "X-Mailer: QuorvaneCn\r\n";
  out += "X-Priority: 3 (Normal)\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += std::string("Content-Type: ") + (m.html ? "text/html" : "text/plain") + "; charset=UTF-8\r\n";
  out += "Content-Transfer-Encoding: base64\r\n\r\n";
  const std::string body = Base64(m.body);
  // Base64 is cut into lines of 76 characters: a 100-byte body becomes 136 digits, in lines of 76
  // and 60.
  for (std::size_t i = 0; i < body.size(); i += 76) out += body.substr(i, 76) + "\r\n";
  return out;
}

bool SendSmtpMail(const SmtpMail& m, std::string* error) {
  // Takes the text by value so it can be masked before it is handed out; a null error pointer is
  // allowed.
  auto fail = [&](std::string why) {
    Scrub(why, m.password);
    if (error) *error = why;
    return false;
  };
  // A line break would let a value add headers or SMTP commands of its own.
  if (HasLineBreakOrNul(m.recipient) || HasLineBreakOrNul(m.subject) || HasLineBreakOrNul(m.senderName) ||
      HasLineBreakOrNul(m.login))
    return fail("收件人、主题、发件人名称或账号中含有换行符或空字符");
  if (m.server.empty() || m.recipient.empty() || m.port <= 0 || m.port > 65535) return fail("邮件服务器或收件人为空");

  unsigned char random[12];
  std::string id;
  if (GenerateRandomBytes(random, sizeof random))
    for (unsigned char c : random) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", c);
      id += hex;
    }
  else
    id = std::to_string(std::time(nullptr));
  Upload upload{BuildSmtpMessage(m, std::time(nullptr), id)};

  std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
  if (!easy) return fail("无法初始化邮件发送");
  CURL* h = easy.get();
  // Port 465 speaks TLS from the first byte. Elsewhere the connection starts plain, and
  // CURLUSESSL_ALL below makes libcurl give up if it cannot be upgraded.
  const bool implicitTls = m.port == 465;
  const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") + m.server + ":" + std::to_string(m.port);
  const std::string from = "<" + m.login + ">";
  curl_slist* rcpt = curl_slist_append(nullptr, ("<" + m.recipient + ">").c_str());
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> rcptGuard(rcpt, curl_slist_free_all);
  std::string caFile, lastServerLine;
  char curlError[CURL_ERROR_SIZE] = "";
  const HttpSettings settings = GetHttpSettings();

  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // Keeps libcurl from using signals for timeouts, which would disturb other threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  ApplyTlsTrust(h, caFile);
  curl_easy_setopt(h, CURLOPT_USERNAME, m.login.c_str());
  curl_easy_setopt(h, CURLOPT_PASSWORD, m.password.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, &ReadUpload);
  curl_easy_setopt(h, CURLOPT_READDATA, &upload);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curlError);
  // libcurl calls the debug function only in verbose mode; with the function set, nothing is
  // printed to stderr.
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &KeepServerLines);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &lastServerLine);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
  // Gives up when less than 1 byte per second moves for stallSeconds; a slow but steady transfer
  // may take as long as it needs.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, settings.stallSeconds);

  const CURLcode rc = curl_easy_perform(h);
  if (rc == CURLE_OK) return true;
  std::string why = curlError[0] ? curlError : curl_easy_strerror(rc);
  // The server's own words tell the user most (a refused login, an unknown recipient).
  if (!lastServerLine.empty() && lastServerLine[0] >= '4' && lastServerLine[0] <= '5')
    why += ": " + lastServerLine;
  return fail(why);
}
