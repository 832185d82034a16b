/*
 * Turns the SQL of a list, given as a catalogue key or as text, into a statement to run, its count
 * statement and the values to bind, and takes plain SELECTs apart so that other code can rework
 * them. BuildStatementText puts the filter in place first and derives the count from the result;
 * BindListValues then binds what it collected. SplitPlainSelect must succeed before SplitJoins,
 * SelectItemExpr, SelectItemNameOf or ResolveOrderBy can use its pieces. Most searches go through
 * ScanCode, which skips literals, quoted names and comments and tracks parenthesis depth. The one
 * state shared between calls is a small, mutex-guarded cache of count statements.
 */
#include "db/sql/list_sql.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "db/catalog/sql_catalog.h"
#include "db/sql/sql_filter.h"

namespace db {

namespace {

// The cast matters: std::isspace is undefined for a negative char, which a byte of UTF-8 text can
// be.
bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Only the text is upper-cased, so `word` must be given in capitals. There is no check of what
// stands around the match: "FROM" is also found at the start of "FROMAGE", and callers test the
// neighbours themselves.
bool WordAt(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  }
  return true;
}

// Walks the text and reports every character that is SQL code (not inside a
// literal, a quoted name or a comment) with its parenthesis depth. The visitor
// returns true to stop; the position where it stopped is returned (npos: never).
template <class Visit>
std::size_t ScanCode(std::string_view text, Visit visit) {
  // Depth counts from the start of the text, so callers scan the whole text and filter by position
  // rather than scan a tail, which could begin inside a literal or a parenthesis.
  int depth = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\'' || c == '"' || c == '`') {
      std::size_t j = i + 1;
      while (j < text.size()) {
        // A backslash escapes the next character in '...' and "..." but is an ordinary character
        // in a backquoted name.
        if (text[j] == '\\' && c != '`') {
          j += 2;
          continue;
        }
        if (text[j] == c) {
          // A doubled quote is a quote character within the literal: in 'it''s' the scan goes on
          // to the last quote.
          if (j + 1 < text.size() && text[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // With no closing quote j has reached the end or passed it, so i lands beyond the text and
      // the outer loop stops: the rest counts as literal.
      i = j + 1;
      continue;
    }
    if (c == '#' || (c == '-' && i + 1 < text.size() && text[i + 1] == '-')) {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 2;
      continue;
    }
    // Closing before the visit and opening after it gives both parentheses the depth outside them.
    // In "a(b)" the visitor sees a, ( and ) at depth 0 and b at depth 1.
    if (c == ')') --depth;
    if (visit(i, depth)) return i;
    if (c == '(') ++depth;
    ++i;
  }
  return std::string_view::npos;
}

// Position of a top-level keyword that has whitespace before and after it, at or
// after `from`.
std::size_t FindTopLevelWord(std::string_view text, std::string_view word, std::size_t from) {
  // Stricter than FindTopWord: blanks are required on both sides, so "FROM(" is not found and
  // BuildCountSql falls back to wrapping.
  return ScanCode(text, [&](std::size_t i, int depth) {
    return i >= from && depth == 0 && i > 0 && IsSpace(text[i - 1]) && WordAt(text, i, word) &&
           i + word.size() < text.size() && IsSpace(text[i + word.size()]);
  });
}

// Whether the text holds "\s+W1\s+W2\s+" (or "\s+W1\s+" without W2) anywhere.
bool HasSpacedWords(std::string_view text, std::string_view w1, std::string_view w2) {
  // Plain text search, with literals, comments and subqueries included. A chance hit only makes
  // BuildCountSql wrap a statement it could have shortened, and the wrapped count is still right.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!IsSpace(text[i - 1]) || !WordAt(text, i, w1)) continue;
    std::size_t j = i + w1.size();
    std::size_t k = j;
    while (k < text.size() && IsSpace(text[k])) ++k;
    if (k == j || k == text.size()) continue;
    if (w2.empty()) return true;
    if (!WordAt(text, k, w2)) continue;
    k += w2.size();
    if (k < text.size() && IsSpace(text[k])) return true;
  }
  return false;
}

constexpr const char* kRefusedText = kNotPlainCodeText;

}  // namespace

// Cuts at the first ORDER BY outside parentheses; whatever follows it, a LIMIT included, goes too.
// One inside a subquery or an OVER (...) stays, since its depth is not 0.
std::string StripOrderBy(std::string_view sql) {
  const std::size_t n = sql.size();
  const std::size_t at = ScanCode(sql, [&](std::size_t i, int depth) {
    if (depth != 0 || i == 0 || !IsSpace(sql[i - 1]) || !WordAt(sql, i, "ORDER")) return false;
    std::size_t k = i + 5;
    const std::size_t gap = k;
    while (k < n && IsSpace(sql[k])) ++k;
    if (k == gap || !WordAt(sql, k, "BY")) return false;
    k += 2;
    return k < n && IsSpace(sql[k]);
  });
  if (at == std::string_view::npos) return std::string(sql);
  // The clause starts with the blank in front of ORDER and runs to the end.
  return std::string(sql.substr(0, at - 1));
}

// Counts the rows of a statement in one of two ways. A simple SELECT has its select list replaced:
// "SELECT a, b FROM t WHERE x = 1 ORDER BY a" becomes "SELECT COUNT(*) FROM t WHERE x = 1".
// Anything else is counted as a derived table.
std::string BuildCountSql(std::string_view sql) {
  bool wrap = false;
  std::size_t p = 0;
  while (p < sql.size() && IsSpace(sql[p])) ++p;
  std::size_t from = std::string_view::npos;
  if (!WordAt(sql, p, "SELECT") || p + 6 >= sql.size() || !IsSpace(sql[p + 6])) {
    wrap = true;
  } else {
    std::size_t q = p + 6;
    while (q < sql.size() && IsSpace(sql[q])) ++q;
    // A FROM inside parentheses (a subquery, EXTRACT(x FROM y)) does not end the
    // select list; without a top-level FROM the statement is wrapped.
    from = FindTopLevelWord(sql, "FROM", p + 7);
    // DISTINCT needs its select list to decide which rows remain, so the list cannot be replaced.
    // A column whose name merely begins with DISTINCT is wrapped as well, which costs speed but
    // not correctness.
    wrap = WordAt(sql, q, "DISTINCT") || from == std::string_view::npos;
  }
  // With GROUP BY a bare COUNT(*) would give one number per group, and with UNION only the first
  // branch would lose its columns.
  if (wrap || HasSpacedWords(sql, "GROUP", "BY") || HasSpacedWords(sql, "UNION", "")) {
    // MySQL demands an alias for a derived table.
    return "SELECT COUNT(*) FROM (" + StripOrderBy(sql) + ") _TABLE_ALIAS_";
  }
  // Skips FROM and the one blank that FindTopLevelWord made sure of, five characters in all.
  return StripOrderBy("SELECT COUNT(*) FROM " + std::string(sql.substr(from + 5)));
}

namespace {

// A list's statement is counted on every bind with the same text (its filter set in
// place): the count made of a text is kept, a few texts at a time.
std::string CountSqlOf(const std::string& sql) {
  constexpr std::size_t kKept = 64;
  static std::mutex mu;
  static std::unordered_map<std::string, std::string> made;
  {
    // The lock is released while the count is built. Two threads may then build the same text,
    // which is harmless: the results are equal and emplace keeps the first.
    std::lock_guard<std::mutex> lock(mu);
    if (const auto it = made.find(sql); it != made.end()) return it->second;
  }
  std::string count = BuildCountSql(sql);
  std::lock_guard<std::mutex> lock(mu);
  // The whole cache is dropped at 64 texts instead of ageing single entries. Results are returned
  // as copies, so clearing cannot pull a string from under another thread.
  if (made.size() >= kKept) made.clear();
  made.emplace(sql, count);
  return count;
}

}  // namespace

// On refusal `error` is set while `sql` still holds text, so a caller must look at `error` before
// running anything.
ListStatement BuildStatementText(std::string_view statement, const SqlValues& values, bool withCount) {
  ListStatement ls;
  const char* catalogSql = GetCatalogSql(statement);
  const bool isKey = catalogSql != nullptr;
  ls.sql = isKey ? std::string(catalogSql) : std::string(statement);
  const char* catalogCount = isKey ? GetCatalogCountSql(statement) : nullptr;
  std::string count = catalogCount ? catalogCount : "";

  // The arguments end at the first Undefined: of {1, Undefined, 3} only the 1 is used.
  std::size_t n = 0;
  while (n < values.size() && values[n].kind() != SqlValue::Undefined) ++n;

  if (n >= 1 && SqlFilter::IsFilter(values[0])) {
    if (n > 1) {
      ls.error = "筛选条件必须是唯一的参数";
      return ls;
    }
    SqlFilter filter;
    try {
      filter = SqlFilter::FromValue(values[0]);
    } catch (const std::invalid_argument&) {
      ls.error = kRefusedText;
      return ls;
    }
    // Without a marker the condition would be dropped silently and the list would show every row.
    // An empty filter has nothing to lose and passes.
    if (!HasWhereMarker(ls.sql) && !filter.empty()) {
      ls.error = "语句没有筛选条件的位置($WHERE$)，未执行查询";
      return ls;
    }
    ls.sql = ReplaceWhereMarker(ls.sql, filter.text());
    // The catalogue's count takes the same filter text, so the total and the rows follow the same
    // conditions.
    count = ReplaceWhereMarker(count, filter.text());
    ls.named = filter.values();
    ls.substituted = true;
  } else if (isKey && n == 1 && values[0].kind() == SqlValue::String && HasWhereMarker(ls.sql)) {
    // A filter written as text: only code may stand there, never typed input.
    if (!IsPlainSqlCode(values[0].AsText())) {
      ls.error = kRefusedText;
      return ls;
    }
    ls.sql = ReplaceWhereMarker(ls.sql, values[0].AsText());
    count = ReplaceWhereMarker(count, values[0].AsText());
    ls.substituted = true;
  } else {
    // A lone string also lands here, bound as a value, when the statement is not a catalogue key
    // or has no marker.
    ls.positional.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
  }
  if (!withCount) return ls;
  // Stays true for an empty count too, so a missing catalogue count and one of blanks are treated
  // alike. The count is then made from `ls.sql` after the filter was put in, and so carries its
  // conditions.
  bool countBlank = true;
  for (char c : count) countBlank = countBlank && IsSpace(c);
  ls.count_sql = countBlank ? CountSqlOf(ls.sql) : count;
  return ls;
}

// An empty name stands for binding by position. BuildStatementText fills either `positional` or
// `named`, so the two styles do not mix in one statement.
void BindListValues(soci::statement& st, CAnyTypeHolderList& holders, const ListStatement& ls) {
  for (const auto& v : ls.positional) BindJsonValue(std::string(), st, holders, v);
  for (const auto& [name, v] : ls.named) BindJsonValue(name, st, holders, v);
}

namespace {

// The result points into the caller's text, which must outlive it.
std::string_view TrimView(std::string_view t) {
  while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
  return t;
}

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

// The output name of one select item: its alias after a last top-level AS, else
// the column after the last dot.
std::string ItemName(std::string_view item) {
  // No search for AS is needed, as the name is the run of name characters at the end: "t.price AS
  // cost" gives cost, "t.price" gives price, and "SUM(x)" gives an empty name because it ends in a
  // parenthesis.
  item = TrimView(item);
  std::size_t end = item.size();
  if (end >= 2 && item[end - 1] == '`') {
    const std::size_t open = item.rfind('`', end - 2);
    return open == std::string_view::npos ? std::string() : std::string(item.substr(open + 1, end - open - 2));
  }
  std::size_t start = end;
  while (start > 0 && IsNameChar(item[start - 1])) --start;
  return std::string(item.substr(start, end - start));
}

}  // namespace

// Drops the named columns, or with `asZero` keeps their places with a constant. Without "b",
// "SELECT a, t.b FROM t" becomes "SELECT a FROM t", or "SELECT a, 0 AS b FROM t". Names are
// compared with exact case, and a text that does not begin with SELECT comes back unchanged.
std::string WithoutSelectColumns(std::string_view sql, const std::vector<std::string>& names, bool asZero) {
  if (names.empty()) return std::string(sql);
  std::size_t at = 0;
  while (at < sql.size() && IsSpace(sql[at])) ++at;
  if (!WordAt(sql, at, "SELECT")) return std::string(sql);
  at += 6;
  // Item boundaries at depth 0, up to the outermost FROM.
  std::vector<std::pair<std::size_t, std::size_t>> items;
  std::size_t itemStart = at, listEnd = std::string_view::npos;
  int depth = 0;
  char quote = 0;
  for (std::size_t i = at; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      // A doubled quote needs no case of its own here: the first closes the literal and the second
      // opens it again at once.
      if (c == '\\' && quote != '`') ++i;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') quote = c;
    else if (c == '(') ++depth;
    else if (c == ')') --depth;
    else if (depth == 0 && c == ',') {
      items.emplace_back(itemStart, i);
      itemStart = i + 1;
    } else if (depth == 0 && (c == 'F' || c == 'f') && IsSpace(sql[i - 1]) && WordAt(sql, i, "FROM") &&
               (i + 4 == sql.size() || !IsNameChar(sql[i + 4]))) {
      listEnd = i;
      break;
    }
  }
  // A SELECT without FROM has a select list that runs to the end.
  if (listEnd == std::string_view::npos) listEnd = sql.size();
  items.emplace_back(itemStart, listEnd);
  std::vector<std::string> kept;
  bool changed = false;
  for (const auto& [from, to] : items) {
    const std::string_view item = sql.substr(from, to - from);
    const std::string name = ItemName(item);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      kept.emplace_back(TrimView(item));
      continue;
    }
    changed = true;
    if (asZero) kept.push_back("0 AS " + name);
  }
  // A statement must keep at least one column.
  if (!changed || kept.empty()) return std::string(sql);
  std::string out(sql.substr(0, at));
  out += ' ';
  for (std::size_t i = 0; i < kept.size(); ++i) out += (i ? ", " : "") + kept[i];
  out += ' ';
  out += sql.substr(listEnd);
  return out;
}

namespace {

// A top-level keyword standing as a word of its own (not a part of a name or a
// qualified column), at or after `from`.
std::size_t FindTopWord(std::string_view text, std::string_view word, std::size_t from) {
  // Unlike FindTopLevelWord it accepts any neighbour that cannot belong to a name, so ")FROM("
  // matches, while "t.from", "@from" and "from_date" do not.
  return ScanCode(text, [&](std::size_t i, int depth) {
    if (i < from || depth != 0 || !WordAt(text, i, word)) return false;
    if (i > 0 && (IsNameChar(text[i - 1]) || text[i - 1] == '.' || text[i - 1] == '@')) return false;
    const std::size_t end = i + word.size();
    return end == text.size() || !IsNameChar(text[end]);
  });
}

// The top-level pieces of a comma-separated list.
std::vector<std::string_view> SplitTopCommas(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // The visitor never stops the scan; ScanCode is used here just to see commas outside literals
  // and parentheses. "a, f(b, c)" gives two pieces, and an empty text gives one empty piece.
  ScanCode(text, [&](std::size_t i, int depth) {
    if (depth == 0 && text[i] == ',') {
      out.push_back(TrimView(text.substr(start, i - start)));
      start = i + 1;
    }
    return false;
  });
  out.push_back(TrimView(text.substr(start)));
  return out;
}

bool IsPlainName(std::string_view t) {
  // Between backquotes any character may stand except another backquote, so `a`.`b` is not taken
  // for one name.
  if (t.size() >= 2 && t.front() == '`' && t.back() == '`') return t.find('`', 1) == t.size() - 1;
  if (t.empty()) return false;
  for (char c : t)
    if (!IsNameChar(c)) return false;
  return true;
}

// A table name as the FROM clause writes it: names and dots, each part maybe quoted.
bool IsTableName(std::string_view t) {
  // Parentheses and blanks fail the test, which turns away subqueries and function calls.
  // SplitJoins uses it for the column references of a condition too.
  if (t.empty() || t.front() == '.' || t.back() == '.') return false;
  for (char c : t)
    if (!IsNameChar(c) && c != '.' && c != '`') return false;
  return true;
}

std::string Unquoted(std::string_view t) {
  std::string out;
  for (char c : t)
    if (c != '`') out.push_back(c);
  return out;
}

// The expression of one select item: the item without its alias.
std::string_view ItemExpr(std::string_view item) {
  item = TrimView(item);
  const std::size_t as = FindTopWord(item, "AS", 0);
  if (as != std::string_view::npos) {
    // the last top-level AS names the item (CAST(x AS ...) is inside parentheses)
    std::size_t last = as;
    // FindTopWord returns the next AS from two characters on, until none is left. "CAST(a AS CHAR)
    // AS b" gives "CAST(a AS CHAR)".
    for (std::size_t at = as; at != std::string_view::npos; at = FindTopWord(item, "AS", at + 2)) last = at;
    return TrimView(item.substr(0, last));
  }
  // "expr alias": a name after a blank that follows the end of an operand.
  std::size_t start = item.size();
  if (start >= 2 && item[start - 1] == '`') {
    start = item.rfind('`', start - 2);
    if (start == std::string_view::npos) return item;
  } else {
    while (start > 0 && IsNameChar(item[start - 1])) --start;
  }
  // No blank before the last name means no alias: in "t.price" a dot precedes it, and the item is
  // returned whole.
  if (start == 0 || start == item.size() || !IsSpace(item[start - 1])) return item;
  const std::string_view before = TrimView(item.substr(0, start));
  const char last = before.empty() ? '\0' : before.back();
  // "price cost" has an operand before the last name, so cost is an alias; in "a + b" the text
  // before b ends in an operator, so b belongs to the expression.
  if (IsNameChar(last) || last == ')' || last == '\'' || last == '"' || last == '`') return before;
  return item;
}

}  // namespace

bool HasPlaceholder(std::string_view sql) {
  // A colon counts only with a name character behind it, so ":=" is no placeholder, nor is the
  // colon in the literal '10:30', which ScanCode skips.
  return ScanCode(sql, [&](std::size_t i, int) {
    if (sql[i] == '?') return true;
    return sql[i] == ':' && i + 1 < sql.size() && (IsNameChar(sql[i + 1]));
  }) != std::string_view::npos;
}

// Case, blanks and backquotes are ignored, so "`T`.`Id`" equals "t.id", but a qualifier counts:
// "t.id" is not "id". Two empty references never match, which keeps unnamed select items from
// being found by an empty name.
bool SameColumnRef(std::string_view a, std::string_view b) {
  std::string x, y;
  for (char c : a)
    if (c != '`' && !IsSpace(c)) x.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  for (char c : b)
    if (c != '`' && !IsSpace(c)) y.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return !x.empty() && x == y;
}

// Accepts one SELECT made of a list, FROM, and optional WHERE and ORDER BY, and returns false for
// other shapes. `out` may be half filled after false, so it is to be used only after true.
bool SplitPlainSelect(std::string_view sql, PlainSelect& out) {
  sql = TrimView(sql);
  // One statement: a closing semicolon at most.
  const std::size_t semi = ScanCode(sql, [&](std::size_t i, int depth) { return depth == 0 && sql[i] == ';'; });
  if (semi != std::string_view::npos) {
    if (!TrimView(sql.substr(semi + 1)).empty()) return false;
    sql = TrimView(sql.substr(0, semi));
  }
  if (!WordAt(sql, 0, "SELECT") || sql.size() <= 6 || !IsSpace(sql[6])) return false;
  // Any of these words outside parentheses ends the attempt; inside a subquery they are allowed.
  // The search starts behind the leading SELECT, so finding SELECT means a second one.
  for (const char* w : {"DISTINCT", "DISTINCTROW", "GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "LIMIT",
                        "OFFSET", "FETCH", "WINDOW", "INTO", "PROCEDURE", "FOR", "LOCK", "SELECT"}) {
    if (FindTopWord(sql, w, 6) != std::string_view::npos) return false;
  }
  const std::size_t from = FindTopWord(sql, "FROM", 6);
  if (from == std::string_view::npos) return false;
  const std::size_t where = FindTopWord(sql, "WHERE", from + 4);
  std::size_t order = std::string_view::npos;
  // Each ORDER is tested for a following BY, so the bare word used as a name is passed over. A
  // second ORDER BY is refused.
  for (std::size_t at = FindTopWord(sql, "ORDER", from + 4); at != std::string_view::npos;
       at = FindTopWord(sql, "ORDER", at + 5)) {
    std::size_t k = at + 5;
    while (k < sql.size() && IsSpace(sql[k])) ++k;
    if (k > at + 5 && WordAt(sql, k, "BY") && k + 2 < sql.size() && IsSpace(sql[k + 2])) {
      if (order != std::string_view::npos) return false;
      order = at;
    }
  }
  // The slices below rely on the order FROM, WHERE, ORDER BY; otherwise their lengths would wrap
  // around below zero.
  if (where != std::string_view::npos && order != std::string_view::npos && order < where) return false;
  const std::size_t fromEnd = where != std::string_view::npos ? where : order != std::string_view::npos ? order : sql.size();
  out = PlainSelect{};
  out.selectList = std::string(TrimView(sql.substr(6, from - 6)));
  out.from = std::string(TrimView(sql.substr(from + 4, fromEnd - from - 4)));
  if (where != std::string_view::npos) {
    const std::size_t end = order != std::string_view::npos ? order : sql.size();
    out.where = std::string(TrimView(sql.substr(where + 5, end - where - 5)));
    if (out.where.empty()) return false;
  }
  if (order != std::string_view::npos) {
    // The loop above proved that blanks and BY follow ORDER, so the first non-blank is the B and
    // two more characters lead past the word.
    const std::size_t by = sql.find_first_not_of(" \t\r\n", order + 5) + 2;
    out.orderBy = std::string(TrimView(sql.substr(by)));
    if (out.orderBy.empty()) return false;
  }
  if (out.selectList.empty() || out.from.empty()) return false;

  // The first table and what its columns are qualified with.
  const std::string_view f = out.from;
  // Stops at a comma as well: "a, b" gives table a and leaves ", b" in `joins`, which SplitJoins
  // then refuses.
  std::size_t i = 0;
  while (i < f.size() && !IsSpace(f[i]) && f[i] != ',') ++i;
  const std::string_view table = f.substr(0, i);
  if (!IsTableName(table)) return false;
  out.table = Unquoted(table);
  const std::size_t dot = out.table.rfind('.');
  // Columns are qualified by the last part of the name, orders for "shop.orders", unless an alias
  // found below replaces it.
  out.column = dot == std::string::npos ? out.table : out.table.substr(dot + 1);
  std::string_view rest = TrimView(f.substr(i));
  if (WordAt(rest, 0, "AS") && rest.size() > 2 && IsSpace(rest[2])) rest = TrimView(rest.substr(2));
  std::size_t j = 0;
  while (j < rest.size() && (IsNameChar(rest[j]) || rest[j] == '`')) ++j;
  const std::string_view alias = rest.substr(0, j);
  bool isWord = false;
  for (const char* w : {"LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "JOIN", "STRAIGHT_JOIN", "NATURAL", "FULL", "USE",
                        "FORCE", "IGNORE", "PARTITION", "ON", "USING"}) {
    // The lengths must agree, so LEFT in "orders LEFT JOIN" is a keyword, while "lefty" is still
    // an alias.
    isWord = isWord || (alias.size() == std::strlen(w) && WordAt(alias, 0, w));
  }
  if (!alias.empty() && !isWord && IsPlainName(alias)) {
    out.column = Unquoted(alias);
    rest = TrimView(rest.substr(j));
  }
  out.joined = !rest.empty();
  out.joins = std::string(rest);
  return true;
}

// Reads the joins left to right, eating `rest` from the front. Each must be LEFT, INNER or plain
// JOIN with a single column = column condition; otherwise it returns false, and `out` may already
// hold the earlier joins. Whether a join was LEFT or INNER is not recorded.
bool SplitJoins(const PlainSelect& s, std::vector<JoinedTable>& out) {
  out.clear();
  std::string_view rest = TrimView(s.joins);
  const auto word = [&](std::string_view w) {
    // Consumes the word and the blanks after it only when it stands whole; otherwise `rest` is
    // untouched and the next alternative can be tried.
    if (rest.size() < w.size() || !WordAt(rest, 0, w) || (rest.size() > w.size() && IsNameChar(rest[w.size()])))
      return false;
    rest = TrimView(rest.substr(w.size()));
    return true;
  };
  const auto name = [&]() {
    std::size_t i = 0;
    while (i < rest.size() && (IsNameChar(rest[i]) || rest[i] == '.' || rest[i] == '`')) ++i;
    const std::string_view n = rest.substr(0, i);
    rest = TrimView(rest.substr(i));
    return n;
  };
  while (!rest.empty()) {
    // OUTER is accepted only after LEFT. RIGHT, CROSS or a comma are not consumed, so the JOIN
    // test below fails on them.
    if (!word("LEFT")) word("INNER");
    else word("OUTER");
    if (!word("JOIN")) return false;
    JoinedTable j;
    const std::string_view table = name();
    if (!IsTableName(table)) return false;
    j.table = Unquoted(table);
    const std::size_t dot = j.table.rfind('.');
    j.column = dot == std::string::npos ? j.table : j.table.substr(dot + 1);
    word("AS");
    // ON is ruled out before an alias is read, or "JOIN t ON ..." would take ON for the alias.
    if (!WordAt(rest, 0, "ON") || (rest.size() > 2 && IsNameChar(rest[2]))) {
      const std::string_view alias = name();
      if (!IsPlainName(alias)) return false;
      j.column = Unquoted(alias);
    }
    if (!word("ON")) return false;
    // The condition runs to the next join.
    std::size_t end = rest.size();
    // FindTopWord gives npos for an absent word, the largest value, so std::min ignores it and the
    // nearest join wins.
    for (const char* w : {"LEFT", "RIGHT", "INNER", "CROSS", "JOIN", "NATURAL", "STRAIGHT_JOIN"})
      end = std::min(end, FindTopWord(rest, w, 0));
    const std::string_view cond = TrimView(rest.substr(0, end));
    rest = TrimView(rest.substr(end));
    const std::size_t eq = cond.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view l = TrimView(cond.substr(0, eq)), r = TrimView(cond.substr(eq + 1));
    // Also refuses compound conditions and other comparisons: "a.id = b.id AND a.x = 1" leaves a
    // right side with blanks, and "a.n <= b.n" a left side ending in "<".
    if (!IsTableName(l) || !IsTableName(r)) return false;
    j.left = Unquoted(l);
    j.right = Unquoted(r);
    out.push_back(std::move(j));
  }
  return true;
}

// Finds the expression behind an output name. Two items with that name are ambiguous, so the
// answer is empty, the same as for none.
std::string SelectItemExpr(const PlainSelect& s, std::string_view name) {
  std::string found;
  int matches = 0;
  for (const std::string_view item : SplitTopCommas(s.selectList)) {
    if (SameColumnRef(ItemName(item), name)) {
      ++matches;
      found = std::string(ItemExpr(item));
    }
  }
  return matches == 1 ? found : std::string();
}

// The reverse of SelectItemExpr. An empty result may also mean that the one matching item has no
// readable name, as with "SUM(x)".
std::string SelectItemNameOf(const PlainSelect& s, std::string_view expr) {
  std::string found;
  int matches = 0;
  for (const std::string_view item : SplitTopCommas(s.selectList)) {
    if (SameColumnRef(ItemExpr(item), expr)) {
      ++matches;
      found = ItemName(item);
    }
  }
  return matches == 1 ? found : std::string();
}

// Rewrites each sort item as the expression it stands for, so the order no longer depends on
// select positions or aliases. With "a, SUM(b) AS s" both "2 DESC" and "s DESC" give SUM(b),
// descending. False means the order could not be resolved, and `out` may be partly filled.
bool ResolveOrderBy(const PlainSelect& s, std::vector<OrderItem>& out) {
  out.clear();
  if (s.orderBy.empty()) return false;
  const std::vector<std::string_view> items = SplitTopCommas(s.selectList);
  for (std::string_view item : SplitTopCommas(s.orderBy)) {
    OrderItem o;
    std::size_t end = item.size();
    std::size_t start = end;
    while (start > 0 && std::isalpha(static_cast<unsigned char>(item[start - 1]))) --start;
    // The direction must follow a blank, so a column such as "t.desc", or "desc" standing alone,
    // stays an expression.
    if (start > 0 && IsSpace(item[start - 1])) {
      const std::string_view word = item.substr(start);
      if (word.size() == 4 && WordAt(word, 0, "DESC")) {
        o.desc = true;
        end = start;
      } else if (word.size() == 3 && WordAt(word, 0, "ASC")) {
        end = start;
      }
    }
    const std::string_view expr = TrimView(item.substr(0, end));
    if (expr.empty()) return false;
    std::string resolved(expr);
    if (std::all_of(expr.begin(), expr.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      const std::size_t n = static_cast<std::size_t>(std::atoi(std::string(expr).c_str()));
      // Positions count from 1, so 0 and numbers past the select list are refused.
      if (n == 0 || n > items.size()) return false;
      resolved = std::string(ItemExpr(items[n - 1]));
    } else if (IsPlainName(expr)) {
      int matches = 0;
      for (const std::string_view it : items) {
        if (!SameColumnRef(ItemName(it), expr)) continue;
        ++matches;
        resolved = std::string(ItemExpr(it));
      }
      // A name that matches no item stays as written and is taken as a column; one that matches
      // several cannot be settled.
      if (matches > 1) return false;
    }
    // A placeholder takes its value from its place in the statement, so such an expression cannot
    // be carried elsewhere on its own.
    if (resolved.empty() || HasPlaceholder(resolved)) return false;
    o.expr = std::move(resolved);
    out.push_back(std::move(o));
  }
  return true;
}

}  // namespace db
