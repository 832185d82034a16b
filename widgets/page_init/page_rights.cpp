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
