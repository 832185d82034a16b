#pragma once
// What page initialisation needs from the login: the user's right groups and the
// rights of a window. The login lies above this layer and installs its source at
// start-up. Rights on a page only hide, flag or disable elements; the server must
// check every right on its side too.
#include <string>
#include <vector>

struct PageRight {
  int RightType = 0;         // 0 hide the element, 1 set the body attribute, 2 disable the element
  std::wstring ElementName;  // element id (0, 2) or attribute name (1)
};

class PageRightsSource {
 public:
  virtual ~PageRightsSource() = default;
  // Whether a user is logged in. Windows opened before any login (the login's own
  // windows, the client update) carry no user whose rights could apply.
  virtual bool HasUser() { return true; }
  // The user's groups as a comma list; "0" is the administrator.
  virtual std::wstring GetUserGroupIds() = 0;
  // Both raise when the rights cannot be read.
  virtual std::vector<PageRight> GetRestrictedRights(const std::string& windowName) = 0;
  virtual std::vector<PageRight> GetGrantedRights(const std::string& windowName,
                                                  const std::wstring& groups) = 0;
};

// Not owned; null restores the default, which raises on every read so that no page
// opens unrestricted before the login's source is in place.
void SetPageRightsSource(PageRightsSource* source);
PageRightsSource& GetPageRightsSource();

// Whether the current user sees an element that a window's rights hide (type 0):
// the administrator and windows without a user always do. Raises when the rights
// cannot be read.
bool PageElementShown(const std::string& windowName, const std::wstring& elementId);
