#include "support/dti_server_dialect.h"

#include <cctype>
#include <cstdlib>
#include <regex>

namespace qvtest {

namespace {

bool IsIdent(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool StartsWithNoCase(const std::string& s, std::size_t at, const char* word) {
  for (std::size_t i = 0; word[i]; ++i) {
    if (at + i >= s.size() || std::tolower(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
  }
  return true;
}

// One code point of UTF-8 text at p (advances p); ASCII letters folded to lower case.
unsigned NextChar(const unsigned char*& p, const unsigned char* end) {
  unsigned c = *p++;
  if (c < 0x80) return static_cast<unsigned>(std::tolower(static_cast<int>(c)));
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  while (more-- > 0 && p < end && (*p & 0xC0) == 0x80) c = (c << 8) | *p++;
  return c;
}

bool LikeMatch(const unsigned char* pat, const unsigned char* pend, const unsigned char* s,
               const unsigned char* send, unsigned escape) {
  while (pat < pend) {
    unsigned pc = NextChar(pat, pend);
    if (pc == '%') {
      while (pat < pend && *pat == '%') ++pat;
      if (pat == pend) return true;
      for (const unsigned char* t = s;;) {
        if (LikeMatch(pat, pend, t, send, escape)) return true;
        if (t >= send) return false;
        NextChar(t, send);
      }
    }
    if (s >= send) return false;
    unsigned sc = NextChar(s, send);
    if (pc == '_') continue;
    if (pc == escape && pat < pend) pc = NextChar(pat, pend);
    if (pc != sc) return false;
  }
  return s == send;
}

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  unsigned escape = '\\';
  if (argc == 3) {
    const unsigned char* e = sqlite3_value_text(argv[2]);
    const int n = sqlite3_value_bytes(argv[2]);
    if (e && n > 0) escape = NextChar(e, e + n);
  }
  const unsigned char* pat = sqlite3_value_text(argv[0]);
  const int pn = sqlite3_value_bytes(argv[0]);
  const unsigned char* s = sqlite3_value_text(argv[1]);
  const int sn = sqlite3_value_bytes(argv[1]);
  sqlite3_result_int(ctx, LikeMatch(pat, pat + pn, s, s + sn, escape) ? 1 : 0);
}

}  // namespace

ServerPaging TakeServerPaging(std::string& sql) {
  static const std::regex prefix(
      R"(^\s*SET\s+@sys_page_no\s*=\s*(-?\d+)\s*,\s*@sys_page_size\s*=\s*(-?\d+)\s*,\s*@sys_calc_rows\s*=\s*(\d+)\s*;)",
      std::regex::icase);
  std::smatch m;
  ServerPaging p;
  if (!std::regex_search(sql, m, prefix)) return p;
  p.present = true;
  p.page = std::atoll(m[1].str().c_str());
  p.size = std::atoll(m[2].str().c_str());
  p.calc_rows = m[3].str() != "0";
  sql = m.suffix().str();
  return p;
}

bool IsFoundRowsQuery(const std::string& sql) {
  static const std::regex found(R"(^\s*select\s+@sys_found_rows\s*;?\s*$)", std::regex::icase);
  return std::regex_match(sql, found);
}

std::string RewriteForServer(const std::string& sql, std::vector<std::string>* occurrences) {
  std::string out;
  out.reserve(sql.size() + 16);
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
      std::size_t j = i + 1;
      while (j < sql.size() && sql[j] != c) j += (sql[j] == '\\' && c != '`') ? 2 : 1;
      j = std::min(j + 1, sql.size());
      out.append(sql, i, j - i);
      i = j;
      continue;
    }
    // Index hints are the server's business; SQLite plans on its own.
    if ((i == 0 || !IsIdent(sql[i - 1])) && StartsWithNoCase(sql, i, "force index")) {
      const std::size_t close = sql.find(')', i);
      if (close != std::string::npos) {
        i = close + 1;
        continue;
      }
    }
    // GROUP_CONCAT(x SEPARATOR 's') is SQLite's group_concat(x, 's').
    if ((i == 0 || !IsIdent(sql[i - 1])) && StartsWithNoCase(sql, i, "separator") &&
        (i + 9 >= sql.size() || !IsIdent(sql[i + 9]))) {
      out += ',';
      i += 9;
      continue;
    }
    if ((i == 0 || !IsIdent(sql[i - 1])) && StartsWithNoCase(sql, i, "last_insert_id")) {
      std::size_t j = i + 14;
      while (j < sql.size() && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
      if (j + 1 < sql.size() && sql[j] == '(' && sql[j + 1] == ')') {
        out += "last_insert_rowid()";
        i = j + 2;
        continue;
      }
    }
    if (c == '@' && i + 1 < sql.size() &&
        (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_') &&
        (i == 0 || sql[i - 1] != '@')) {
      // Server variables ignore case; each occurrence gets a number of its own so it
      // never shares one with a placeholder.
      std::size_t j = i + 1;
      std::string name = "@";
      while (j < sql.size() && IsIdent(sql[j]))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(sql[j++])));
      occurrences->push_back(name);
      out += "?" + std::to_string(occurrences->size());
      i = j;
      continue;
    }
    if (c == '?') {
      occurrences->push_back("");
      out += "?" + std::to_string(occurrences->size());
      ++i;
      continue;
    }
    if (c == ':' && i + 1 < sql.size() &&
        (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_') &&
        (i == 0 || sql[i - 1] != ':')) {
      std::size_t j = i + 1;
      while (j < sql.size() && IsIdent(sql[j])) ++j;
      occurrences->push_back(sql.substr(i + 1, j - i - 1));
      out += "?" + std::to_string(occurrences->size());
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

void RegisterServerLike(sqlite3* db) {
  for (int argc : {2, 3}) {
    sqlite3_create_function(db, "like", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, LikeFunction,
                            nullptr, nullptr);
  }
}

}  // namespace qvtest
