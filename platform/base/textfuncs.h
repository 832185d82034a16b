#pragma once
// Small text helpers used everywhere: SQL literals and LIKE patterns, trimming,
// splitting and joining, number texts, document codes and the date texts the
// server statements expect. Wide text is what the user sees; narrow text is
// UTF-8 SQL. Nothing here keeps state or throws on bad input.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// ---- SQL literals ----

// Escapes the text for a MySQL string literal: backspace, tab, line feed and
// carriage return become \b \t \n \r, NUL becomes \0, a backslash is doubled and
// a single quote doubled. With `like`, "%" and "_" get a backslash in front.
// With `quote` the result is enclosed in single quotes.
std::wstring QuoteSql(std::wstring_view text, bool quote = true, bool like = false);
// The same over bytes, always quoted, never escaping "%" or "_". For UTF-8 (what
// SQL text is here) and single-byte text only: in GBK a trail byte can be 0x5C or
// 0x27 and would be escaped as if it stood alone. Convert GBK text to UTF-8 first.
std::string QuoteSqlA(std::string_view text);
// A LIKE pattern matching texts that contain all words in order: every blank and
// ideographic space becomes "%" and "%" goes at both ends. The user's own "%" and
// "_" stay wildcards; quote the result with QuoteSql(..., like = false).
std::wstring MakeLikePattern(std::wstring_view text);

// ---- Text ----

// The text with every character case-folded over all of Unicode ("Été" and "éTÉ",
// full-width "Ｔａ" and "ｔａ" fold alike), whatever locale the program runs in.
std::wstring FoldCase(std::wstring_view text);
// True when the texts are equal once case-folded.
bool SameTextIgnoringCase(std::wstring_view a, std::wstring_view b);
// Without blanks, tabs, CR and LF at both ends.
std::wstring Trim(std::wstring_view text);
// The same, as a view into text.
std::wstring_view TrimView(std::wstring_view text);
// Without characters of `set` at both ends.
std::wstring TrimChars(std::wstring_view set, std::wstring_view text);
// Trim of a zero-terminated text; a null pointer gives an empty text.
std::wstring TrimCStr(const wchar_t* text);
// Returns the part before the first `sep`; `text` keeps what follows it. Without
// an occurrence the whole text is returned and `text` becomes empty. With `trim`
// both are trimmed.
std::wstring SplitFirst(std::wstring_view sep, std::wstring& text, bool trim);
// Clears `out` and fills it with the pieces between separators; empty pieces are
// kept, the rest after the last separator is always added, an empty text (after
// trimming) gives no pieces. An empty separator gives the whole text as one piece.
void Split(std::wstring_view sep, std::wstring_view text, std::vector<std::wstring>& out, bool trim);
// Split at " " with trimming.
void SplitBySpace(std::wstring_view text, std::vector<std::wstring>& out);
std::wstring JoinInts(std::wstring_view sep, const std::vector<int32_t>& values);
std::wstring JoinStrings(std::wstring_view sep, const std::vector<std::wstring>& values);
std::string JoinNarrowStrings(std::string_view sep, const std::vector<std::string>& values);
// Replaces every occurrence, continuing after each inserted replacement so its
// own text is never searched again. An empty `find` replaces nothing.
void ReplaceAll(std::wstring_view find, std::wstring_view replacement, std::wstring& text);
void ReplaceAllA(std::string_view find, std::string_view replacement, std::string& text);

// ---- Numbers ----

// Every character is a decimal digit (true for an empty text).
bool IsAllDigits(std::wstring_view text);
// Not empty, only digits and at most one ".".
bool IsDecimalText(std::wstring_view text);
// Writes `value` with `decimals` decimals ("%.*f") into `buffer`, which holds at
// least 64 wide characters, and returns it. The text is cut at 63 characters and
// always zero-terminated.
wchar_t* FormatFixedPoint(int decimals, wchar_t* buffer, double value);
// Reads the text as a signed 64-bit decimal (leading number, as atoll), adds
// `amount` and pads the digits with leading zeros to the text's length; a longer
// result is kept whole. The sum saturates at the 64-bit limits.
std::wstring AddToNumberText(std::wstring_view text, int32_t amount);
// The digits std::to_wstring writes, without its wide formatted print.
std::wstring IntWideText(long long v);
std::wstring UnsignedWideText(unsigned long long v);
// Puts "0" in front until the text has `width` characters.
std::wstring PadWithZeros(std::wstring_view text, int width);
// The next document code: prefix, digit run, letter suffix; the last (at most
// seven) digits of the run advance by `step` modulo 10,000,000 and keep their
// width. "PO000123A" + 1 = "PO000124A", "X99" + 1 = "X00". Counting down stops at
// zero: "X05" - 10 = "X00". A code without digits is returned unchanged.
std::wstring IncrementCodeText(std::wstring_view code, int32_t step);

// ---- Dates (local time zone) ----
// The functions without a time argument use the current time; the *At forms take
// it explicitly.

std::wstring GetNowText();  // "YYYY-MM-DD hh:mm:ss"
std::wstring GetNowTextAt(std::time_t now);
std::wstring GetTodayText();  // "YYYY-MM-DD"
std::wstring GetTodayTextAt(std::time_t now);
// Year, month and day joined by `sep`.
std::wstring GetTodayTextSep(std::wstring_view sep);
std::wstring GetTodayTextSepAt(std::wstring_view sep, std::time_t now);
// Today plus `days` (negative for the past), "YYYY-MM-DD"; any int is a valid count.
std::wstring GetDateText(int days);
std::wstring GetDateTextAt(int days, std::time_t now);
// First day of the current month, "YYYY-MM-01".
std::wstring GetMonthStartText();
std::wstring GetMonthStartTextAt(std::time_t now);
// "%d-%02d-%02d %02d:%02d:%02d" in local time; empty when the value has no
// broken-down local time.
std::wstring FormatLocalTime(int64_t time);
// Reads "YYYY-MM-DD hh:mm:ss" at fixed positions (the time part only with
// `withTime`, else midnight) as local time. A text too short for the fields it
// must hold, a field that does not start with a digit ("2024- 7-19"), or a date
// the clock cannot represent, gives -1.
int64_t ParseDateTimeText(std::wstring_view text, bool withTime);
// Whole calendar days from `first` to `second` (texts "%d-%d-%d"); negative when
// `second` is earlier. Counted on the calendar, so a daylight-saving change in
// between does not lose a day. A text that is not a date gives 0.
int DaysBetween(std::wstring_view first, std::wstring_view second);
