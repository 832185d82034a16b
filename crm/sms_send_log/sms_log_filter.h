#pragma once
// The SMS log's filter controls as one bound filter, for the list and its totals alike.
#include <string>
#include <variant>

#include "db/sql/sql_filter.h"

namespace sms_log {

struct SmsLogFilterInput {
  std::wstring dateBegin, dateEnd;  // date texts of the creation time
  int operatorId = -1;
  int status = -1;  // 1 stands for both waiting states
  int smsType = -1;
  std::wstring tel, msg, batchNo;  // blanks become wildcards, typed ones stay
};

// The filter, or the message that refuses the input.
std::variant<db::SqlFilter, std::wstring> BuildSmsLogFilter(const SmsLogFilterInput& in);

}  // namespace sms_log
