/*
 * Turns the controls of an order filter panel into SQL conditions on an OrderFilterWhere, then
 * binds a list or reads a sum by such a filter. Control values are first normalised, then the
 * builders append their pieces, or nothing when a control is unset. Bind takes a text with one
 * placeholder and its value, so pieces must be added in the order their placeholders stand. Input
 * that cannot be used throws OrderFilterStop with a message, which ends the building midway.
 */
#include "widgets/fields/order_filter_text.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <cwctype>

#include "app/base/query_params.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

using htmlayout::dom::element;

namespace {

// Reads at most maxDigits digits and moves `at` past them, also when it then returns false for too
// few. The cap keeps `v` far from overflow: callers ask for four digits at most.
bool FilterTextNumber(const std::string& s, std::size_t& at, int minDigits, int maxDigits, int& out) {
  int n = 0, v = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9' && n < maxDigits) {
    v = v * 10 + (s[at++] - '0');
    ++n;
  }
  out = v;
  return n >= minDigits;
}

bool FilterTextChar(const std::string& s, std::size_t& at, char c) {
  if (at >= s.size() || s[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

// Parts are matched strictly and written back in one fixed form: "2024-3-5" gives "2024-03-05
// 00:00:00" and "2024-3-5T8:30" gives "2024-03-05 08:30:00".
std::optional<std::string> ParseFilterDateTime(const std::wstring& text) {
  const std::string s = qv::WideToUtf8(Trim(text));
  std::size_t at = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  if (!FilterTextNumber(s, at, 4, 4, y) || !FilterTextChar(s, at, '-') ||
      !FilterTextNumber(s, at, 1, 2, mo) || !FilterTextChar(s, at, '-') || !FilterTextNumber(s, at, 1, 2, d))
    return std::nullopt;
  if (at < s.size()) {
    if (s[at] != ' ' && s[at] != 'T') return std::nullopt;
    ++at;
    if (!FilterTextNumber(s, at, 1, 2, h) || !FilterTextChar(s, at, ':') ||
        !FilterTextNumber(s, at, 2, 2, mi))
      return std::nullopt;
    if (at < s.size() && (!FilterTextChar(s, at, ':') || !FilterTextNumber(s, at, 2, 2, se)))
      return std::nullopt;
    if (at != s.size()) return std::nullopt;
  }
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month is checked before the day because it indexes kDays; month 13 must stop here first.
  // February gets its 29th only in leap years: 2000 and 2024, not 1900.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0))
    return std::nullopt;
  if (h > 23 || mi > 59 || se > 59) return std::nullopt;
  char out[80];  // room for any int, so the compiler sees no truncation
  std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, se);
  return std::string(out);
}

// LIKE takes a backslash as its escape sign, so one meant literally is doubled. The wildcards %
// and _ are left as they are.
std::string EscapeLikeBackslash(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::wstring OrderFilterControlText(const element& control) {
  if (!control) return L"";
  const json::value v = GetElementValue(control);
  // -1 is what ResetOrderFilterPanel gives an unset choice, so it reads as no filter, as does a
  // true or false.
  if (v.is_undefined() || v.is_null() || v.is_bool() || (v.is_int() && v.get(0) == -1)) return L"";
  return ValueToText(v, L"", false);
}

std::vector<int> OrderFilterIds(const json::value& value) {
  std::vector<int> ids;
  if (!value.is_array()) return ids;
  for (int i = 0; i < value.length(); ++i) ids.push_back(ValueToInt(value.get_item(i), 0));
  return ids;
}

// The order of the tests matters: `editable` comes before the tick box and text tests, so an
// editable input gets 全部 and not an empty text. Hidden inputs keep their values.
void ResetOrderFilterPanel(const element& panel) {
  if (!panel) return;
  for (const element& e : panel.select_all(L"input, textarea, select, widget")) {
    std::wstring type = e.get_attribute(L"type", L"");
    for (wchar_t& c : type) c = static_cast<wchar_t>(std::towlower(c));
    const std::wstring tag = e.tag();
    if (type == L"hidden") continue;
    if (type == L"time") {
      e.set_value(json::value(L""));
    } else if (e.has_attribute(L"editable")) {
      e.set_value(json::value(L"全部"));
    } else if (type == L"checkbox" || type == L"radio") {
      e.set_value(json::value(false));
    } else if (tag == L"textarea" || (tag == L"input" && type != L"date")) {
      e.set_value(json::value(L""));
    } else {
      e.set_value(json::value(-1));
    }
  }
}

// A date bound of the panel: empty, or a time that parses (else the run stops).
std::string OrderFilterTime(const std::wstring& text) {
  const std::wstring t = Trim(text);
  // The zero date stands for no bound; the parser would refuse it, since years start at 1.
  if (t.empty() || t == L"0000-00-00 00:00:00") return {};
  const std::optional<std::string> parsed = ParseFilterDateTime(t);
  if (!parsed) throw OrderFilterStop{L"时间格式不正确!"};
  return *parsed;
}

// A date control with its time of day; midnight and no time add nothing.
std::string OrderFilterDateAndTime(const std::wstring& date, const std::wstring& time) {
  std::wstring text = Trim(date);
  const std::wstring t = Trim(time);
  // Midnight is left out so that a time control at 00:00:00 beside an empty date still means no
  // bound; with a date, the parser adds it anyway. Another time without a date does not parse and
  // stops the run.
  if (!t.empty() && t != L"00:00:00") text += L" " + t;
  return OrderFilterTime(text);
}

void OrderFilterRange(OrderFilterWhere& w, const std::string& column, const std::string& b, const std::string& e) {
  if (b.empty() && e.empty()) return;
  if (b.empty()) return w.Bind(" AND " + column + " <=?", db::SqlValue(e));
  if (e.empty()) return w.Bind(" AND " + column + " >=?", db::SqlValue(b));
  w.Bind(" AND " + column + " BETWEEN ?", db::SqlValue(b));
  w.Bind(" AND ?", db::SqlValue(e));
}

// Integer min/max pair: nothing, a lower bound, equality or a range.
void OrderFilterCountRange(OrderFilterWhere& w, const char* column, int min, int max, const wchar_t* refusal) {
  // 0 means not filled in. So 3 and 0 give >=3, 0 and 5 give BETWEEN 0 AND 5, 4 and 4 give =4, and
  // 5 and 3 stop with `refusal`.
  if (min == 0 && max == 0) return;
  const std::string c = std::string(" AND ") + column;
  if (min != 0 && max == 0) return w.Code(c + ">=" + std::to_string(min));
  if (min > max) throw OrderFilterStop{refusal};
  if (min == max) return w.Code(c + "=" + std::to_string(min));
  w.Code(c + " BETWEEN " + std::to_string(min) + " AND " + std::to_string(max));
}

// A weight bound as the decimal type writes it; a text that is no plain number is 0.
decimal OrderFilterWeight(const std::wstring& text) {
  // "1.5" and "-2" pass, while "1.5kg", "1.2.3" and a lone "-" give 0, which
  // OrderFilterWeightRange takes as no bound.
  const std::string t = qv::WideToUtf8(Trim(text));
  bool digits = false, point = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else if (!(c == '-' && i == 0)) {
      return decimal(0);
    }
  }
  if (!digits) return decimal(0);
  try {
    return decimal::Parse(t);
  } catch (const std::exception&) {
    return decimal(0);
  }
}

void OrderFilterWeightRange(OrderFilterWhere& w, const char* column, const std::wstring& minText,
                            const std::wstring& maxText) {
  const decimal min = OrderFilterWeight(minText);
  const decimal max = OrderFilterWeight(maxText);
  if (min.IsZero() && max.IsZero()) return;
  const std::string c = std::string(" AND ") + column;
  // Max 0 leaves only the lower bound, so it is tested before max < min; otherwise 2 and 0 would
  // be refused.
  if (max.IsZero()) {
    w.Bind(c + ">=?", db::SqlValue(min));
  } else if (max < min) {
    throw OrderFilterStop{L"填写重量区间有误!"};
  } else if (min == max) {
    w.Bind(c + "=?", db::SqlValue(min));
  } else {
    w.Bind(c + " BETWEEN ?", db::SqlValue(min));
    w.Bind(" AND ?", db::SqlValue(max));
  }
}

void OrderFilterIdList(OrderFilterWhere& w, const char* column, const std::vector<int>& ids) {
  if (ids.empty()) return;
  db::SqlFilter f;
  f.AddIdList(column, ids);
  w.Code(f.text());
}

void OrderFilterFlagState(OrderFilterWhere& w, const char* column, int state, const std::vector<int>& flags) {
  const std::string c = std::string(" AND ") + column;
  if (state == 0)
    w.Code(c + "=0");
  else if (state == 1 && flags.empty())
    w.Code(c + ">0");
  else if (state == 1)
    OrderFilterIdList(w, column, flags);
}


int OrderFilterRowCount(const char* table) {
  int n = 0;
  ForEachServerRow(std::string("SELECT COUNT(*) FROM ") + table, [&](const soci::row& r) {
    n = static_cast<int>(db::CellInt(r, 0));
    return false;
  });
  return n;
}

std::string OrderFilterGoodsNamePattern(const std::wstring& text) {
  // Escaping runs before MakeLikePattern, so that it touches only the typed text and not what the
  // pattern adds.
  return qv::WideToUtf8(MakeLikePattern(qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(text)))));
}

void OrderFilterProvinces(OrderFilterWhere& w, const element& select, const std::string& column) {
  if (!select) return;
  const std::vector<element> all = select.select_all(L"option");
  const std::vector<element> checked = select.select_all(L"option:checked");
  if (checked.empty() || checked.size() >= all.size()) return;
  // Each round adds one placeholder with its value: three names give " AND c IN (?", ",?" and
  // ",?)", a single one " AND c IN (?)".
  for (std::size_t i = 0; i < checked.size(); ++i)
    w.Bind((i == 0 ? " AND " + column + " IN (?" : std::string(",?")) + (i + 1 == checked.size() ? ")" : ""),
           db::SqlValue(qv::WideToUtf8(checked[i].text())));
}

void OrderFilterFitGoods(OrderFilterWhere& w, const element& panel, int status, const std::string& idColumn) {
  const std::string n = std::to_string(status);
  const std::wstring params = panel ? CollectQueryParams(panel) : std::wstring();
  // The result comes back in user variables, which belong to one session: the CALL and the SELECT
  // must run on the same one and spell the names alike, or the SELECT reads NULL. `status` is part
  // of the names, which keeps the results of different statuses apart.
  ExecuteSql("CALL SP_TRADE_FITGOODS_FILTER(@fitgoodsfilter_" + n + "_code, @fitgodsfilter_" + n + "_msg, :params)",
             {db::SqlValue(qv::WideToUtf8(params))});
  int code = 0;
  std::wstring message;
  ForEachServerRow("SELECT @fitgoodsfilter_" + n + "_code, @fitgodsfilter_" + n + "_msg;", [&](const soci::row& r) {
    code = static_cast<int>(db::CellInt(r, 0));
    message = qv::Utf8ToWide(db::CellText(r, 1));
    return false;
  });
  if (code != 0) throw OrderFilterStop{L"按照组合装条件筛选失败,请重试或者去掉相关条件:\r\n" + message};
  w.Code(" AND " + idColumn + " IN(SELECT TradeID FROM tmp_trade_fitgoods_filter fittmp WHERE fittmp.TradeStatus=" + n +
         ")");
}

// States 1 and 2 differ only in the test of TopLogisticMsg; a NULL message passes neither = nor
// <>.
void OrderFilterSendStatus(OrderFilterWhere& w, int state, const std::string& a) {
  switch (state) {
    case 1:
      w.Bind(" AND " + a + ".LogisticID=" + a + ".TopLogisticID AND " + a + ".TopLogisticMsg=? AND " + a +
                 ".LogisticID<>0 ",
             db::SqlValue(""));
      break;
    case 2:
      w.Bind(" AND " + a + ".LogisticID=" + a + ".TopLogisticID AND " + a + ".TopLogisticMsg<>? AND " + a +
                 ".LogisticID<>0 ",
             db::SqlValue(""));
      break;
    case 3:
      // Without the brackets the OR would undo the conditions joined before it with AND.
      w.Code(" AND (" + a + ".LogisticID<>" + a + ".TopLogisticID OR " + a + ".LogisticID=0 )");
      break;
    default:
      break;
  }
}

// This piece is a HAVING clause, so it has to come after every WHERE condition. 3 and 0 give >3,
// without 3 itself; 3 and 7 give 3 to 7 with both ends; 7 and 3 add no condition.
void OrderFilterHandleDays(OrderFilterWhere& w, int min, int max) {
  if (min > 0 && max <= 0)
    w.Code(" HAVING HandleDays>" + std::to_string(min));
  else if (min <= max && max > 0)
    w.Code(" HAVING HandleDays BETWEEN " + std::to_string(min) + " AND " + std::to_string(max));
}

bool BindOrderFilter(const element& list, const char* key, const OrderFilterWhere& w) {
  if (!list) return true;
  try {
    json::value r;
    list.xcall("page_bind", {json::value(key), w.filter().ToValue()}, &r);
    // An answer map with a "code" counts as failed, whatever its number. An exception gives false
    // too, and a null list true, as there is nothing to bind.
    return !(r.is_map() && !r.get_item("code").is_undefined());
  } catch (const std::exception&) {
    return false;
  }
}

decimal ReadOrderFilterSum(const char* sql, const db::SqlFilter& filter) {
  const db::ListStatement ls = db::BuildStatementText(sql, {filter.ToValue()});
  if (!ls.error.empty()) throw std::runtime_error(ls.error);
  decimal sum;
  // Declared before `st` and so destroyed after it, since the statement is bound through these
  // holders.
  CAnyTypeHolderList holders;
  soci::statement st(*CreateDbConnection());
  db::BindListValues(st, holders, ls);
  // SOCI needs this order: exchange the output, alloc, prepare, define and bind, then execute.
  // execute(true) also fetches the first row into `sum`.
  st.exchange(soci::into(sum));
  st.alloc();
  st.prepare(ls.sql);
  st.define_and_bind();
  st.execute(true);
  return sum;
}
