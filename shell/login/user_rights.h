#pragma once
// The logged-in user's rights. Rights of a window are the elements its page hides,
// flags or disables unless one of the user's groups is granted them. The server owns
// the rights tables and must check rights on its side as well: hiding an element in
// the client only keeps honest users from a feature.
#include <string>
#include <vector>

namespace BasicTools {

struct RightRecord {
  int RightType = 0;          // 0 hide the element, 1 set the body attribute, 2 disable the element
  std::wstring ElementName;   // element id (0, 2) or attribute name (1)
  bool operator==(const RightRecord&) const = default;
};

// The current user's right groups as a comma list ("0" is the administrator group);
// empty before login or when the user has no group.
std::wstring GetUserGroupIds();

// The window's restricted rights (empty when it has none). The first call of the
// process loads the whole table on the calling thread's server session; a failure
// of that load raises.
void GetRestrictedRights(std::vector<RightRecord>& rights, const char* windowName);

// The window's rights granted to `groups`. The table is loaded for one group list
// and reloaded when asked for another, so a user never sees another user's grants.
// A failure of the load raises.
void GetGrantedRights(std::vector<RightRecord>& rights, const char* windowName, const std::wstring& groups);

// For decisions in code: may the current user use `element` of the window? False
// before login; true for the administrator group and for elements no right names;
// otherwise true only when a group of the user is granted a right on it. Database
// failures raise as above.
bool HasRight(const char* windowName, const std::wstring& element);

// Forgets the rights tables; the logout reset (ResetLoginState) runs it.
void ResetUserRights();

}  // namespace BasicTools
