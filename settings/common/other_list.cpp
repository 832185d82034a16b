#include "settings/common/other_list.h"

#include <soci/soci.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "settings/common/catalog_helpers.h"

namespace settings {

namespace {

int IntCell(const soci::row& r, std::size_t i) {
  if (r.get_indicator(i) == soci::i_null) return 0;
  switch (r.get_properties(i).get_data_type()) {
    case soci::dt_integer:
      return r.get<int>(i);
    case soci::dt_long_long:
      return static_cast<int>(r.get<long long>(i));
    case soci::dt_unsigned_long_long:
      return static_cast<int>(r.get<unsigned long long>(i));
    case soci::dt_double:
      return static_cast<int>(r.get<double>(i));
    case soci::dt_string: {
      const std::string s = r.get<std::string>(i);
      char* end = nullptr;
      const long v = std::strtol(s.c_str(), &end, 10);
      return !s.empty() && end && *end == 0 ? static_cast<int>(v) : 0;
    }
    default:
      return 0;
  }
}

}  // namespace

bool ReadOtherList(win::HWND owner, int listType, std::vector<OtherListRecord>* out) {
  out->clear();
  try {
    ForEachServerRow(
        "SELECT RecID, ListType, ListNO, ListValue, OrderPos, ExtraID FROM g_cfg_otherlist "
        "WHERE ListType=:ListType ORDER BY OrderPos, RecID",
        [&](const soci::row& r) {
          OtherListRecord rec;
          rec.RecID = IntCell(r, 0);
          rec.ListType = IntCell(r, 1);
          rec.ListNO = IntCell(r, 2);
          if (r.get_indicator(3) != soci::i_null) rec.ListValue = qv::Utf8ToWide(r.get<std::string>(3));
          rec.OrderPos = IntCell(r, 4);
          rec.ExtraID = IntCell(r, 5);
          out->push_back(std::move(rec));
          return true;
        },
        db::SqlValues{listType});
  } catch (const std::exception&) {
    out->clear();
    Warn(owner, L"网络错误，请重试");
    return false;
  }
  return true;
}

std::vector<AccountDetailCategory> GroupAccountDetailCategories(const std::vector<OtherListRecord>& rows) {
  std::map<int, AccountDetailCategory> byNo;
  for (const OtherListRecord& r : rows) {
    if (r.ListType != kAccountDetailCategoryList) continue;
    AccountDetailCategory& c = byNo[r.ListNO];
    c.no = r.ListNO;
    if (r.OrderPos == 0) {
      // Two naming rows: the first (lowest RecID) stands, as the statements' joins
      // would show one of them.
      if (c.name.empty()) c.name = r.ListValue;
    } else {
      c.subs.push_back(r);
    }
  }
  std::vector<AccountDetailCategory> out;
  for (auto& [no, c] : byNo) {
    std::stable_sort(c.subs.begin(), c.subs.end(),
                     [](const OtherListRecord& a, const OtherListRecord& b) { return a.OrderPos < b.OrderPos; });
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace settings
