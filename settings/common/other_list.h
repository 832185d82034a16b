#pragma once
// Rows of the general catalogue table g_cfg_otherlist, and the two-level categories
// its list type 11 keeps.
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace settings {

// What a row means depends on ListType (OtherListType): 8 and 9 stock causes,
// 11 account detail categories, 13 position groups (ListNO the group, ExtraID its
// warehouse), ...
struct OtherListRecord {
  int RecID = 0;
  int ListType = 0;
  int ListNO = 0;  // stored as text; a text that is no whole number reads as 0
  std::wstring ListValue;
  int OrderPos = 0;
  int ExtraID = 0;
};

// The rows of one list type in display order; false after a server failure (shown).
bool ReadOtherList(win::HWND owner, int listType, std::vector<OtherListRecord>* out);

// List type 11: the row with OrderPos 0 names category ListNO; rows with another
// OrderPos are its sub-categories, numbered by OrderPos.
struct AccountDetailCategory {
  int no = 0;
  std::wstring name;  // empty when no row names the category
  std::vector<OtherListRecord> subs;  // by OrderPos
};
inline constexpr int kAccountDetailCategoryList = 11;

// Categories by number; rows of other list types are left out.
std::vector<AccountDetailCategory> GroupAccountDetailCategories(const std::vector<OtherListRecord>& rows);

}  // namespace settings
