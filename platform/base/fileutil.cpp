#include "platform/base/fileutil.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/base/textconv.h"

#ifndef QV_VERSION_TEXT
#error "QV_VERSION_TEXT must be defined by the build"
#endif

namespace fs = std::filesystem;

namespace {

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// Parts of a version text are read like atoi: leading blanks and a sign are
// taken, so a text cut out of a list (" 2.1.1200.3") reads the same.
long long LeadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    if (v < 1000000000000LL) v = v * 10 + (s[i] - '0');
  return neg ? -v : v;
}

}  // namespace

std::string GetFileVersionText(const std::string& modulePath) {
  if (modulePath.empty()) return QV_VERSION_TEXT;
  if (SameFile(modulePath, "/proc/self/exe")) return QV_VERSION_TEXT;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&GetFileVersionText), &info) && info.dli_fname &&
      SameFile(modulePath, info.dli_fname))
    return QV_VERSION_TEXT;
  return "1.0.0.0";
}

uint32_t VersionToNumber(std::string_view text) {
  size_t dots[3];
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    pos = text.find('.', pos);
    if (pos == std::string_view::npos) return 0;
    dots[i] = pos++;
  }
  const long long a = LeadingNumber(text.substr(0, dots[0]));
  const long long b = LeadingNumber(text.substr(dots[0] + 1));
  const long long c = LeadingNumber(text.substr(dots[1] + 1));
  const long long d = LeadingNumber(text.substr(dots[2] + 1));
  char buf[128];
  std::snprintf(buf, sizeof buf, "%02lld%02lld%04lld%02lld", a, b, c, d);
  // Read back as strtoul does: a leading minus wraps, digits stop at the first other character.
  const char* p = buf;
  const bool neg = *p == '-';
  if (neg) ++p;
  uint64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > UINT32_MAX) return UINT32_MAX;
  }
  return neg ? static_cast<uint32_t>(0u - static_cast<uint32_t>(v)) : static_cast<uint32_t>(v);
}

std::wstring UrlEscape(std::wstring_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = qv::WideToUtf8(text);
  std::wstring out;
  out.reserve(utf8.size() * 3);
  for (unsigned char c : utf8) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (keep) {
      out.push_back(c);
    } else {
      out.push_back(L'%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::wstring UrlEscapeUtf8(std::string_view utf8) {
  return UrlEscape(qv::Utf8ToWide(utf8));
}

bool DeleteFolder(const std::wstring& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const fs::path p(qv::WideToUtf8(path));
  if (!fs::exists(fs::symlink_status(p, ec))) return false;
  fs::remove_all(p, ec);
  return !ec;
}

bool AppendLogLine(std::string_view text, std::string_view logName) {
  return AppendLogLineAt(text, logName, std::time(nullptr));
}

bool AppendLogLineAt(std::string_view text, std::string_view logName, std::time_t now) {
  std::tm tm{};
  if (!localtime_r(&now, &tm)) return false;
  const std::string path = "log/" + std::string(logName);
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return false;
  bool ok = std::fprintf(f, "%d:%d:%d\t", tm.tm_hour, tm.tm_min, tm.tm_sec) > 0;
  ok = ok && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = ok && std::fputc('\n', f) != EOF;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

int ConnectTcp(uint16_t port, const std::string& host, int socket) {
  if (socket < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) == 1) {
    return ::connect(socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 ? 1 : 0;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return 0;
  int result = 0;
  // A TCP socket whose connect failed may connect again on Linux.
  for (addrinfo* ai = list; ai && !result; ai = ai->ai_next) {
    if (ai->ai_family != AF_INET || ai->ai_addrlen < sizeof(sockaddr_in)) continue;
    addr.sin_addr = reinterpret_cast<const sockaddr_in*>(ai->ai_addr)->sin_addr;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) result = 1;
  }
  freeaddrinfo(list);
  return result;
}

size_t HexToBytes(std::string_view hex, unsigned char* out) {
  auto nibble = [](char c) -> unsigned {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
  };
  size_t n = hex.size() / 2;
  if (n > 32) n = 32;
  if (!out) return 0;
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<unsigned char>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
  return n;
}
