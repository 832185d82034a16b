#include "platform/base/textconv.h"
#include "platform/base/utf8_append.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsValidScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The UTF-8 bytes of a character at or beyond U+0080 (an invalid one as U+FFFD) at p;
// returns the end.
char* EncodeBeyondAscii(char32_t c, char* p) {
  if (!IsValidScalar(c)) c = kReplacement;
  if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | (c >> 6));
  } else {
    if (c < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
    } else {
      *p++ = static_cast<char>(0xF0 | (c >> 18));
      *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    }
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  *p++ = static_cast<char>(0x80 | (c & 0x3F));
  return p;
}

// Decodes one scalar at s[i], advancing i; malformed input yields U+FFFD and
// consumes one byte so decoding resynchronises.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  unsigned char b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len;
  char32_t c, min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + len > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < len; ++k) {
    unsigned char b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || !IsValidScalar(c)) {
    ++i;
    return kReplacement;
  }
  i += len;
  return c;
}

std::string Iconv(const char* to, const char* from, std::string_view in, char fallback) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  std::vector<char> buf(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf.data(), buf.size() - dstLeft);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // Invalid or incomplete input: emit the fallback and skip one unit.
      (void)fallback;
      size_t unit = std::string_view(from) == "UTF-32LE" ? 4 : 1;
      if (std::string_view(to) == "UTF-32LE") {
        char32_t rep = kReplacement;
        out.append(reinterpret_cast<const char*>(&rep), 4);
      } else {
        out.push_back(fallback);
      }
      if (unit > srcLeft) unit = srcLeft;
      src += unit;
      srcLeft -= unit;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view s) {
  std::wstring out;
  AssignUtf8ToWide(out, s);
  return out;
}

void AssignUtf8ToWide(std::wstring& out, std::string_view s) {
  // never more characters than bytes: write in place, then cut (pages run to megabytes)
  out.resize(s.size());
  wchar_t* w = out.data();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t i = 0, n = s.size();
  while (i < n) {
    // Statements and most names are ASCII: eight bytes at a time while no byte has its
    // high bit, a loop the compiler widens in registers.
    while (i + 8 <= n) {
      std::uint64_t eight;
      std::memcpy(&eight, p + i, sizeof eight);
      if (eight & 0x8080808080808080ULL) break;
      for (int k = 0; k < 8; ++k) w[k] = wchar_t(p[i + k]);
      w += 8;
      i += 8;
    }
    if (i >= n) break;
    if (p[i] < 0x80) {
      *w++ = wchar_t(p[i++]);
      continue;
    }
    *w++ = static_cast<wchar_t>(DecodeUtf8(s, i));
  }
  out.resize(size_t(w - out.data()));
}

std::string WideToUtf8(std::wstring_view s) {
  std::string out;
  AppendWideAsUtf8(out, s);
  return out;
}

void AppendWideAsUtf8(std::string& out, std::wstring_view s) {
  // Sized first and written in place: Chinese text takes three bytes a character,
  // which growing byte by byte would reallocate for.
  std::size_t bytes = 0;
  for (wchar_t w : s) {
    char32_t c = static_cast<char32_t>(w);
    if (!IsValidScalar(c)) c = kReplacement;
    bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  const std::size_t at = out.size();
  out.resize(at + bytes);
  char* p = out.data() + at;
  if (bytes == s.size()) {
    // Only ASCII (nothing took more than a byte, and a replacement takes three).
    for (wchar_t w : s) *p++ = static_cast<char>(w);
    return;
  }
  for (wchar_t w : s) {
    char32_t c = static_cast<char32_t>(w);
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
      continue;
    }
    p = EncodeBeyondAscii(c, p);
  }
}

bool SameAsWideToUtf8(std::wstring_view wide, std::string_view utf8) {
  // A statement's text is mostly ASCII: eight characters at a time while both sides are
  // ASCII and alike (a byte at or above 0x80 never stands for a character alone).
  constexpr std::size_t kBlock = 8;
  std::size_t at = 0, from = 0;
  static_assert(sizeof(wchar_t) == 4);
  while (from + kBlock <= wide.size() && at + kBlock <= utf8.size()) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(utf8.data() + at));
    if (_mm_movemask_epi8(bytes) != 0) break;  // a byte beyond ASCII
    const __m128i halves = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
    const __m128i lo = _mm_unpacklo_epi16(halves, _mm_setzero_si128());
    const __m128i hi = _mm_unpackhi_epi16(halves, _mm_setzero_si128());
    const auto* w = reinterpret_cast<const __m128i*>(wide.data() + from);
    const __m128i same =
        _mm_and_si128(_mm_cmpeq_epi32(lo, _mm_loadu_si128(w)), _mm_cmpeq_epi32(hi, _mm_loadu_si128(w + 1)));
    if (_mm_movemask_epi8(same) != 0xFFFF) break;
#else
    std::uint32_t differs = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
      const auto b = static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[at + k]));
      differs |= (static_cast<std::uint32_t>(wide[from + k]) ^ b) | (b & 0x80);
    }
    if (differs) break;
#endif
    from += kBlock;
    at += kBlock;
  }
  for (wchar_t w : wide.substr(from)) {
    const char32_t c = static_cast<char32_t>(w);
    if (c < 0x80) {
      if (at >= utf8.size() || utf8[at] != static_cast<char>(c)) return false;
      ++at;
      continue;
    }
    char bytes[4];
    const std::size_t n = static_cast<std::size_t>(EncodeBeyondAscii(c, bytes) - bytes);
    if (utf8.substr(at, n) != std::string_view(bytes, n)) return false;
    at += n;
  }
  return at == utf8.size();
}

std::u16string WideToUtf16(std::wstring_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (wchar_t w : s) {
    char32_t c = static_cast<char32_t>(w);
    if (!IsValidScalar(c)) c = kReplacement;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::wstring Utf16ToWide(std::u16string_view s) {
  std::wstring out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00)));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out.push_back(static_cast<wchar_t>(kReplacement));
    } else {
      out.push_back(static_cast<wchar_t>(u));
    }
  }
  return out;
}

size_t Utf16Length(std::wstring_view s) {
  size_t n = 0;
  for (wchar_t w : s) n += (static_cast<char32_t>(w) >= 0x10000 && static_cast<char32_t>(w) <= 0x10FFFF) ? 2 : 1;
  return n;
}

std::string WideToAnsi(std::wstring_view s) {
  std::u32string u32;
  u32.reserve(s.size());
  for (wchar_t w : s) u32.push_back(IsValidScalar(static_cast<char32_t>(w)) ? static_cast<char32_t>(w) : U'?');
  std::string_view bytes(reinterpret_cast<const char*>(u32.data()), u32.size() * 4);
  return Iconv("GBK", "UTF-32LE", bytes, '?');
}

std::wstring AnsiToWide(std::string_view s) {
  std::string raw = Iconv("UTF-32LE", "GBK", s, '?');
  std::wstring out;
  out.reserve(raw.size() / 4);
  for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
    char32_t c;
    std::char_traits<char>::copy(reinterpret_cast<char*>(&c), raw.data() + i, 4);
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view s) { return WideToAnsi(Utf8ToWide(s)); }
std::string AnsiToUtf8(std::string_view s) { return WideToUtf8(AnsiToWide(s)); }

}  // namespace qv
