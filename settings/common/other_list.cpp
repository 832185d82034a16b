#include "settings/common/other_list.h"

#include <soci/soci.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/catalog_helpers.h"

namespace settings {

namespace {

int IntCell(const soci::row& r, std::size_t i) { return static_cast<int>(db::CellInt(r, i)); }

}  // namespace

bool ReadOtherList(win::HWND owner, int listType, std::vector<OtherListRecord>* out) {
  const db::GuardedResult r = db::GuardedRead("g_cfg_otherlist by ListType", [&] {
    out->clear();
    ForEachServerRow(
        "SELECT RecID, ListType, ListNO, ListValue, OrderPos, ExtraID FROM g_cfg_otherlist "
        "WHERE ListType=:ListType ORDER BY OrderPos, RecID",
        [&](const soci::row& row) {
          OtherListRecord rec;
          rec.RecID = IntCell(row, 0);
          rec.ListType = IntCell(row, 1);
          rec.ListNO = IntCell(row, 2);
          rec.ListValue = qv::Utf8ToWide(db::CellText(row, 3));
          rec.OrderPos = IntCell(row, 4);
          rec.ExtraID = IntCell(row, 5);
          out->push_back(std::move(rec));
          return true;
        },
        db::SqlValues{listType});
  });
  if (r.outcome == db::GuardedOutcome::kDone) return true;
  out->clear();
  if (!r.reconnectFailed) Warn(owner, L"网络错误，请重试");
  return false;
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
