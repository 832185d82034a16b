/*
 * Keeps, for each table name found after a write keyword, the sequence number of its latest noted
 * write, so that data read earlier can be checked for staleness. NoteTableWrites stamps the
 * tables; a number taken from LastTableWrite before a read is later handed to WrittenSince with
 * that read's lowered SQL. The map is touched only under g_mutex, while the atomic counter is also
 * read without it.
 */
#include "db/sql/table_writes.h"

#include <atomic>
#include <map>
#include <mutex>

namespace db {

namespace {

std::mutex g_mutex;
std::map<std::string, std::uint64_t, std::less<>> g_written;  // table -> sequence of its last write
std::atomic<std::uint64_t> g_sequence{0};

// Expects lowered text, since capitals do not count. Bytes from 0x80 up do, which keeps UTF-8
// names whole.
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

void SkipSpace(std::string_view s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
}

std::string_view Word(std::string_view s, std::size_t& i) {
  const std::size_t from = i;
  while (i < s.size() && IsWordChar(s[i])) ++i;
  return s.substr(from, i - from);
}

// The table after a write keyword at `i` ("insert ignore into t", "delete from `t`",
// "update db.t"); empty when none follows.
std::string TableAfter(std::string_view s, std::size_t i) {
  // Four words cover "insert low_priority ignore into t", where the table comes fourth.
  for (int words = 0; words < 4; ++words) {
    SkipSpace(s, i);
    const bool quoted = i < s.size() && s[i] == '`';
    if (quoted) ++i;
    std::string_view w = Word(s, i);
    if (w.empty()) return std::string();
    if (quoted && i < s.size() && s[i] == '`') ++i;
    // A backquoted word is taken as a name even when it reads like a modifier.
    if (!quoted && (w == "into" || w == "from" || w == "ignore" || w == "low_priority" || w == "delayed" ||
                    w == "high_priority" || w == "quick"))
      continue;
    // "db.t" is kept as "t", so tables of one name in different databases share an entry.
    if (i < s.size() && s[i] == '.') {
      ++i;
      if (i < s.size() && s[i] == '`') ++i;
      w = Word(s, i);
    }
    return std::string(w);
  }
  return std::string();
}

bool ContainsWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool before = at == 0 || !IsWordChar(text[at - 1]);
    const std::size_t end = at + word.size();
    // Both neighbours are checked, so "goods" is not found inside "goods_class".
    if (before && (end >= text.size() || !IsWordChar(text[end]))) return true;
  }
  return false;
}

}  // namespace

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void NoteTableWrites(std::string_view sql) {
  // Most statements read: find a write keyword before lowering the whole text.
  static constexpr std::string_view kKeys[] = {"insert", "replace", "update", "delete"};
  std::string lower;
  bool looked = false;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    // Setting this bit lowers ASCII letters; other bytes it changes do no harm, because the
    // keyword is compared in the lowered copy, whose positions match.
    const char c = sql[i] | 0x20;
    if (c != 'i' && c != 'r' && c != 'u' && c != 'd') continue;
    if (!looked) {
      lower = LowerAscii(sql);
      looked = true;
    }
    if (i > 0 && IsWordChar(lower[i - 1])) continue;
    for (std::string_view key : kKeys) {
      if (lower.compare(i, key.size(), key) != 0) continue;
      const std::size_t end = i + key.size();
      // A parenthesis right after the word marks a function call, as in replace(name, 'a', 'b').
      if (end >= lower.size() || IsWordChar(lower[end]) || lower[end] == '(') break;
      const std::string table = TableAfter(lower, end);
      if (table.empty()) break;
      std::lock_guard<std::mutex> lock(g_mutex);
      g_written[table] = ++g_sequence;
      break;
    }
  }
}

std::uint64_t LastTableWrite() {
  return g_sequence;
}

bool WrittenSince(std::uint64_t since, std::string_view lowerSql) {
  if (g_sequence <= since) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& [table, seq] : g_written)
    if (seq > since && ContainsWord(lowerSql, table)) return true;
  return false;
}

}  // namespace db
