// The SMS log's filter: whole days, both waiting states, and typed texts as bound values.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "crm/sms_send_log/sms_log_filter.h"
#include "db/sql/sql_value.h"

namespace qvtest {
namespace {

// Gives the value bound under a name as text, numbers in decimal. "(none)" means the name is not
// bound at all, which differs from an empty text bound to it.
std::string BoundSms(const db::SqlFilter& f, const std::string& name) {
  for (const auto& [n, v] : f.values())
    if (n == name) return v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt());
  return "(none)";
}

TEST(SmsLogFilter, DaysStatesAndTypedTextsAreBound) {
  using sms_log::SmsLogFilterInput;
  struct Case {
    const char* what;
    SmsLogFilterInput in;
    const wchar_t* refusal;  // empty: a filter
    const char* name;
    const char* value;
    const char* textHas;  // a piece of the filter text, or ""
  };
  // A complete filter for February; each input below changes it in one or two fields, so an
  // outcome can be traced to them.
  auto month = [] {
    SmsLogFilterInput in;
    in.dateBegin = L"2026-02-01";
    in.dateEnd = L"2026-02-28";
    return in;
  };
  SmsLogFilterInput noBegin = month(), noEnd = month(), waiting = month(), failed = month(), tel = month(),
                    quote = month();
  noBegin.dateBegin = L"";
  // A lone space counts as no date.
  noEnd.dateEnd = L" ";
  // State 1 stands for 1 and 2 together and is written into the text as IN (1,2), so no CurStatus
  // is bound. State 4 is compared through a bound value.
  waiting.status = 1;
  failed.status = 4;
  // The outer spaces are trimmed, the inner one becomes a wildcard and the whole is wrapped in
  // wildcards: %138%0000%.
  tel.tel = L" 138 0000 ";
  quote.msg = L"O'Brien 50%";
  quote.batchNo = L"B_1";
  const Case cases[] = {
      {"no start", noBegin, L"创建时间-开始时间为空!", "", "", ""},
      {"no end", noEnd, L"创建时间-结束时间为空!", "", "", ""},
      {"the last day's last second", month(), L"", "CreateEnd", "2026-02-28 23:59:59", ""},
      {"both waiting states", waiting, L"", "CurStatus", "(none)", "CurStatus IN (1,2)"},
      {"another state exactly", failed, L"", "CurStatus", "4", "CurStatus=:CurStatus"},
      {"two groups in order", tel, L"", "Phones", "%138%0000%", ""},
      {"a quote stays a value", quote, L"", "Msg", "%O'Brien%50%%", ""},
      {"typed wildcards are kept", quote, L"", "BatchNO", "%B_1%", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answer is either the refusal's message or the filter, never both, so each branch asserts
    // which one it holds before reading it.
    const auto r = sms_log::BuildSmsLogFilter(c.in);
    if (*c.refusal) {
      ASSERT_TRUE(std::holds_alternative<std::wstring>(r));
      EXPECT_EQ(std::get<std::wstring>(r), c.refusal);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<db::SqlFilter>(r));
    const db::SqlFilter& f = std::get<db::SqlFilter>(r);
    EXPECT_EQ(BoundSms(f, c.name), c.value);
    EXPECT_TRUE(db::IsPlainSqlCode(f.text())) << f.text();
    if (*c.textHas) {
      EXPECT_NE(f.text().find(c.textHas), std::string::npos) << f.text();
    }
  }
}

}  // namespace
}  // namespace qvtest
