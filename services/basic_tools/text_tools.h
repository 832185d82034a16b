#pragma once
// Text helpers of the business windows: password digests, masked names and phone
// numbers, amounts in capital numerals, id lists, number checks, URL encoding.
#include <string>
#include <vector>

#include "db/decimal.h"

namespace BasicTools {

// MD5 of the text in the system code page (GBK) as 32 lower-case hex digits: the
// form in which the server stores passwords. The converted clear text is wiped.
std::wstring Md5Hex(const std::wstring& text);

// First character kept, the last one too from three characters on, one star for
// every other character; one character or none stays as it is.
std::wstring MaskName(const std::wstring& name);
// Masks the middle of a phone number by its length (6 or fewer: unchanged).
std::wstring MaskPhone(const std::wstring& phone);
// An identity number or phone with its first 3 and last 4 characters kept and the
// rest starred; a text of 7 characters or fewer is starred whole.
std::wstring MaskPersonal(const std::wstring& text);

// The amount in capital money numerals, rounded half up to the fen:
// 1234.5 -> "壹仟贰佰叁拾肆元伍角整", -0.05 -> "负伍分", 0 -> "零元整".
// "整" ends a text without fen. Amounts of 10^16 or more, and non-numbers, give
// the empty text.
std::wstring ToChineseMoney(const decimal& amount);
std::wstring ToChineseMoney(double amount);

// "3,x,5" -> {3, 0, 5}; a text without comma gives one number; empty gives none.
std::vector<int> SplitIdList(const std::wstring& text);

// After trimming blanks, tabs, CR and LF: empty, or digits with at most one ".";
// with allowMinus also one leading "-" that is not the whole text.
bool IsDecimalText(const std::wstring& text, bool allowMinus = false);

// The text after the first `start` up to the next `end`; with an empty end up to
// the next "http/1.1", or when there is none the next line feed. Empty when the
// text is empty, `start` does not occur or the end is not found.
std::wstring ExtractTextBetween(const std::wstring& text, const std::wstring& start, const std::wstring& end);

// URL-encodes text given in the system code page, as UTF-8: letters, digits, "-",
// "." and "~" stay, a blank becomes "+", every other byte "%xx" (lower-case). The
// whole result is written, however long. False for a missing input or output.
bool UrlEncode(const char* ansiText, std::string* out);

}  // namespace BasicTools
