#include "crm/common/customer_search.h"

#include "db/sql/sql_filter.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace customer_search {

std::wstring NetNamePattern(const std::wstring& text) {
  std::wstring pattern = qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(Trim(text))));
  ReplaceAll(L" ", L"%", pattern);
  return pattern + L"%";
}

}  // namespace customer_search
