#include "db/dti/dti_connection_string.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "db/soci/db_error.h"

namespace soci::dti {

namespace {

const char kMalformed[] = "Malformed connection string.";

bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsKeyChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

[[noreturn]] void Malformed() {
  db::ThrowDbError(3, kMalformed);
}

// strtol over the whole value with the 32-bit range of the original platform's long.
bool ParseLong(const std::string& v, long* out) {
  errno = 0;
  char* end = nullptr;
  long long n = std::strtoll(v.c_str(), &end, 10);
  if (errno != 0 || end != v.c_str() + v.size()) return false;
  if (n > INT32_MAX || n < INT32_MIN) return false;
  *out = static_cast<long>(n);
  return true;
}

// atoi without undefined behaviour on overflow.
int AtoiClamped(const std::string& v) {
  errno = 0;
  long long n = std::strtoll(v.c_str(), nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

}  // namespace

ConnectParams ParseConnectionString(std::string_view text) {
  ConnectParams p;
  size_t i = 0;
  const size_t n = text.size();
  auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  for (;;) {
    while (i < n && IsSpace(at(i))) ++i;
    if (i >= n) break;
    size_t key_start = i;
    while (i < n && IsKeyChar(at(i))) ++i;
    std::string_view key = text.substr(key_start, i - key_start);
    while (i < n && IsSpace(at(i))) ++i;
    if (i >= n) db::ThrowDbError(3, "Unexpected end of connection string.");
    if (text[i] != '=') Malformed();
    ++i;

    std::string value;
    if (i < n && text[i] == '\'') {
      ++i;
      for (;;) {
        if (i >= n) Malformed();
        char c = text[i++];
        if (c == '\'') break;
        if (c == '\\') {
          if (i >= n) Malformed();
          c = text[i++];
        }
        value.push_back(c);
      }
    } else {
      while (i < n && !IsSpace(at(i))) {
        char c = text[i++];
        if (c == '\'') Malformed();
        if (c == '\\') {
          if (i >= n) Malformed();
          c = text[i++];
        }
        value.push_back(c);
      }
    }

    if (key == "port" && !p.port_given) {
      long v = 0;
      if (!ParseLong(value, &v)) Malformed();
      p.port = static_cast<int>(v);
      p.port_given = true;
    } else if (key == "account") {
      p.account = value;
    } else if (key == "host" && !p.host_given) {
      p.host = value;
      p.host_given = true;
    } else if (key == "user" && !p.user_given) {
      p.user = value;
      p.user_given = true;
    } else if ((key == "pass" || key == "password") && !p.password_given) {
      p.password = value;
      p.password_given = true;
    } else if (key == "version") {
      p.version = VersionToNumber(value);
    } else if (key == "redirect") {
      p.redirect = AtoiClamped(value) != 0;
    } else {
      Malformed();
    }
  }
  return p;
}

uint32_t VersionToNumber(std::string_view text) {
  size_t dots[3];
  size_t found = 0;
  for (size_t k = 0; k < text.size() && found < 3; ++k)
    if (text[k] == '.') dots[found++] = k;
  if (found < 3) return 0;
  std::string parts[4] = {
      std::string(text.substr(0, dots[0])), std::string(text.substr(dots[0] + 1, dots[1] - dots[0] - 1)),
      std::string(text.substr(dots[1] + 1, dots[2] - dots[1] - 1)), std::string(text.substr(dots[2] + 1))};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d%02d%04d%02d", AtoiClamped(parts[0]), AtoiClamped(parts[1]),
                AtoiClamped(parts[2]), AtoiClamped(parts[3]));
  // strtoul with a 32-bit unsigned long: overflow gives the largest value, a
  // leading minus negates modulo 2^32.
  const char* s = buf;
  bool negative = false;
  if (*s == '-') {
    negative = true;
    ++s;
  }
  uint64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + static_cast<uint64_t>(*s - '0');
    if (v > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  }
  uint32_t r = static_cast<uint32_t>(v);
  return negative ? static_cast<uint32_t>(0u - r) : r;
}

std::string BuildConnectionText(std::string_view account, std::string_view version_text,
                                std::string_view host, int port, std::string_view user,
                                std::string_view password) {
  auto quoted = [](std::string_view v) {
    std::string out = "'";
    for (char c : v) {
      if (c == '\\' || c == '\'') out.push_back('\\');
      out.push_back(c);
    }
    out.push_back('\'');
    return out;
  };
  std::string t = "dti://account=" + quoted(account);
  t += " version=" + quoted(version_text);
  t += " host=" + quoted(host);
  t += " port=" + std::to_string(port);
  t += " user=" + quoted(user);
  t += " pass=" + quoted(password);
  return t;
}

}  // namespace soci::dti
