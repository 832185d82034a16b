#pragma once
// The one module that converts between the text encodings of the system:
// UTF-8 (SQL, wire bytes), wide text (what the user sees; wchar_t is UTF-32 here),
// UTF-16 (where a count or hash is over UTF-16 units) and the system code page
// (GBK, for names in zip archives and narrow message texts).
#include <string>
#include <string_view>

namespace qv {

// Malformed UTF-8 sequences become U+FFFD; never throws on bad input.
std::wstring Utf8ToWide(std::string_view s);
// The same into `out`, whose buffer is reused (a row's cells, read row after row).
void AssignUtf8ToWide(std::wstring& out, std::string_view s);
// Lone surrogates and values beyond U+10FFFF become U+FFFD.
std::string WideToUtf8(std::wstring_view s);
// Whether WideToUtf8(wide) would give `utf8`, without making it.
bool SameAsWideToUtf8(std::wstring_view wide, std::string_view utf8);

std::u16string WideToUtf16(std::wstring_view s);
// Unpaired surrogates become U+FFFD.
std::wstring Utf16ToWide(std::u16string_view s);
// Number of UTF-16 units the text takes.
size_t Utf16Length(std::wstring_view s);

// System code page (GBK). Unmappable characters become '?' on the way out and
// U+FFFD on the way in.
std::string WideToAnsi(std::wstring_view s);
std::wstring AnsiToWide(std::string_view s);
std::string Utf8ToAnsi(std::string_view s);
std::string AnsiToUtf8(std::string_view s);

}  // namespace qv
