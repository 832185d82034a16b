#pragma once
// The data mining batch actions on the customers a filter lists, all pages included.
// Each raises on a database failure and then has changed nothing.
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"

namespace data_mining {

// A new open task expiring `remainDays` from now, with every listed customer as a
// member, in one transaction. Its MarketingID; 0 when the server gave none (nothing
// is kept then).
int AddToNewTask(const db::SqlFilter& filter, const std::wstring& name, const std::wstring& summary, int remainDays);
// The listed customers' label (0: none).
void SetLabel(const db::SqlFilter& filter, int classId);
// The listed customers' six self-defined properties, 1 to 6.
void SetProperties(const db::SqlFilter& filter, const std::vector<std::wstring>& values);

}  // namespace data_mining
