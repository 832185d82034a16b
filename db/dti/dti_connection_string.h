#pragma once
// The parameters text of a dti session: "key=value" pairs separated by
// whitespace; values may be single-quoted; a backslash takes the next byte
// literally.
#include <cstdint>
#include <string>
#include <string_view>

namespace soci::dti {

constexpr int kDefaultPort = 30000;

struct ConnectParams {
  std::string account;
  std::string host;
  std::string user;
  std::string password;
  int port = 0;
  uint32_t version = 1;
  bool redirect = true;
  bool port_given = false;
  bool host_given = false;
  bool user_given = false;
  bool password_given = false;
};

// Raises code 3 on a malformed text.
ConnectParams ParseConnectionString(std::string_view text);

// "a.b.c.d" -> the number written "%02d%02d%04d%02d"; 0 with fewer than four parts;
// values beyond 32 bits give 0xFFFFFFFF.
uint32_t VersionToNumber(std::string_view text);

// The full "dti://..." text of a login. Every value is quoted with backslash and
// quote escaped, so no field can add or change another pair.
std::string BuildConnectionText(std::string_view account, std::string_view version_text,
                                std::string_view host, int port, std::string_view user,
                                std::string_view password);

}  // namespace soci::dti
