/*
 * Turns the inputs of the filter panel into one SQL condition whose values are bound as
 * parameters. At least one of the two date pairs has to read as dates, or no filter is built at
 * all; the other conditions are added just when their input is set. Each clause starts with AND,
 * so the text extends a WHERE that already exists and cannot stand alone.
 */
#include "crm/crm_call_search/call_search_filter.h"

#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace call_search {

namespace {

// "YYYY-MM-DD" of a date text, or empty when it is none.
std::string CallFilterDay(const std::wstring& text) {
  const std::wstring t = Trim(text);
  // The parser decides whether the text is a date, and the loop below then insists on padded
  // digits: "2024-3-5 10:00" is refused because position 6 holds a dash where a digit is due.
  if (t.size() < 10 || ParseDateTimeText(t, false) < 0) return {};
  for (int i = 0; i < 10; ++i)
    if ((i == 4 || i == 7) ? t[i] != L'-' : (t[i] < L'0' || t[i] > L'9')) return {};
  return qv::WideToUtf8(t.substr(0, 10));
}

bool AddCallFilterRange(db::SqlFilter& f, const char* column, const char* name, const std::wstring& begin,
              const std::wstring& end) {
  const std::string from = CallFilterDay(begin), to = CallFilterDay(end);
  // A half-filled pair counts as no pair: it adds nothing and returns false.
  if (from.empty() || to.empty()) return false;
  // The prefix keeps the parameter names apart, :CallBegin from :LastBegin, so both ranges fit
  // into one statement.
  const std::string b = std::string(name) + "Begin", e = std::string(name) + "End";
  // The last day counts in full: a range from 2024-03-01 to 2024-03-01 runs from 00:00:00 to
  // 23:59:59 of that day.
  f.Add(std::string(" AND ") + column + " BETWEEN :" + b + " AND :" + e + " ",
        {{b, from + " 00:00:00"}, {e, to + " 23:59:59"}});
  return true;
}

}  // namespace

std::optional<db::SqlFilter> BuildCallFilter(const CallFilterInput& in) {
  db::SqlFilter f;
  if (in.customerId > 0) f.Add(" AND cl.CustomerID=:CustomerID ", {{"CustomerID", in.customerId}});
  const bool byCall = AddCallFilterRange(f, "cl.CreateTime", "Call", in.callBegin, in.callEnd);
  const bool byLast = AddCallFilterRange(f, "cl.LastHandleTime", "Last", in.lastBegin, in.lastEnd);
  // Either range is enough. Both calls have run by now, so when both pairs are readable a call
  // must fall into both.
  if (!byCall && !byLast) return std::nullopt;
  // Zero and the default -1 both mean that nothing was chosen.
  if (in.callType > 0) f.Add(" AND cl.TelTypeID=:TelTypeID ", {{"TelTypeID", in.callType}});
  if (in.operatorId > 0) f.Add(" AND cl.OperatorID=:OperatorID ", {{"OperatorID", in.operatorId}});
  if (!in.tel.empty()) f.Add(" AND cl.Tel LIKE :Tel", {{"Tel", qv::WideToUtf8(in.tel) + "%"}});
  if (!in.handleInfo.empty())
    f.Add(" AND nl.NoteType=5 AND nl.NoteInfo LIKE :HandleInfo",
          {{"HandleInfo", qv::WideToUtf8(MakeLikePattern(in.handleInfo))}});
  for (const auto& [slot, text] : in.reserves) {
    // The column comes from the slot number alone, never from the page's text.
    if (slot < 1 || slot > 20 || text.empty()) continue;
    const std::string column = "Reserve" + std::to_string(slot);
    f.Add(" AND cl." + column + " LIKE :" + column, {{column, qv::WideToUtf8(text) + "%"}});
  }
  return f;
}

}  // namespace call_search
