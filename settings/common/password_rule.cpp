#include "settings/common/password_rule.h"

#include <cctype>
#include <regex>

#include "platform/base/textconv.h"
#include "services/basic_tools/password_hash.h"
#include "services/basic_tools/text_tools.h"

namespace settings {

bool PasswordMeetsRule(const std::wstring& password) {
  static const std::wregex rule(L"^(?=.*[0-9])(?=.*[a-z])(?=.*[!@#$%^&*]).{6,}$", std::regex::ECMAScript);
  return std::regex_match(password, rule);
}

std::string StoredPasswordForm(const std::wstring& password) {
  return BasicTools::MakePasswordHash(qv::WideToUtf8(password));
}

bool PasswordMatchesStored(const std::wstring& typed, const std::string& stored) {
  if (BasicTools::IsPasswordHash(stored)) return BasicTools::CheckPasswordHash(qv::WideToUtf8(typed), stored);
  if (stored.size() != 32) return false;
  std::string lower;
  for (unsigned char c : stored) {
    if (!std::isxdigit(c)) return false;
    lower += static_cast<char>(std::tolower(c));
  }
  return BasicTools::SameSecretText(qv::WideToUtf8(BasicTools::Md5Hex(typed)), lower);
}

}  // namespace settings
