#pragma once
// The strength rule of a new operator password and the form it is stored in.
#include <string>

namespace settings {

// At least six characters with a digit, a lower-case letter and one of "!@#$%^&*".
bool PasswordMeetsRule(const std::wstring& password);
inline constexpr wchar_t kPasswordRuleMessage[] = L"新设置的密码最少6位，必须包含数字、字符、字母！";

// The salted hash the login checks; empty when no random salt could be had.
std::string StoredPasswordForm(const std::wstring& password);

// Whether the typed text is the password of the stored form: the salted hash, or the
// older 32-digit MD5 value. Any other stored text matches nothing.
bool PasswordMatchesStored(const std::wstring& typed, const std::string& stored);

}  // namespace settings
