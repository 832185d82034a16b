#include "widgets/page_init/page_rights.h"

#include <stdexcept>

namespace {

class NoRightsSource : public PageRightsSource {
 public:
  std::wstring GetUserGroupIds() override { return L""; }
  std::vector<PageRight> GetRestrictedRights(const std::string&) override {
    throw std::runtime_error("rights are not available");
  }
  std::vector<PageRight> GetGrantedRights(const std::string&, const std::wstring&) override {
    throw std::runtime_error("rights are not available");
  }
};

NoRightsSource g_none;
PageRightsSource* g_source = &g_none;

}  // namespace

void SetPageRightsSource(PageRightsSource* source) {
  g_source = source ? source : &g_none;
}

PageRightsSource& GetPageRightsSource() {
  return *g_source;
}

bool PageElementShown(const std::string& windowName, const std::wstring& elementId) {
  PageRightsSource& source = GetPageRightsSource();
  if (!source.HasUser()) return true;
  const std::wstring groups = source.GetUserGroupIds();
  if (groups == L"0") return true;
  auto names = [&](const std::vector<PageRight>& rights) {
    for (const PageRight& r : rights)
      if (r.RightType == 0 && r.ElementName == elementId) return true;
    return false;
  };
  if (!names(source.GetRestrictedRights(windowName))) return true;
  return !groups.empty() && names(source.GetGrantedRights(windowName, groups));
}
