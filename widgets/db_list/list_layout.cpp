// The user's saved column layouts as lists read them.
#include "widgets/db_list/list_internal.h"

namespace dblist {

std::wstring LoadUserLayout(const std::string& name) {
  (void)name;
  return std::wstring();
}

}  // namespace dblist
