// The login's rights reach page initialisation through the widgets' seam.
#include "shell/rights/page_rights_source.h"

#include "app/entry/startup_steps.h"
#include "services/basic_tools/current_user.h"
#include "shell/login/user_rights.h"
#include "widgets/page_init/page_rights.h"

namespace {

std::vector<PageRight> ToPageRights(const std::vector<BasicTools::RightRecord>& records) {
  std::vector<PageRight> out;
  out.reserve(records.size());
  for (const auto& r : records) out.push_back(PageRight{r.RightType, r.ElementName});
  return out;
}

class LoginRightsSource : public PageRightsSource {
 public:
  bool HasUser() override { return BasicTools::GetCurrentUser().UID != -1; }
  std::wstring GetUserGroupIds() override { return BasicTools::GetUserGroupIds(); }
  std::vector<PageRight> GetRestrictedRights(const std::string& windowName) override {
    std::vector<BasicTools::RightRecord> records;
    BasicTools::GetRestrictedRights(records, windowName.c_str());
    return ToPageRights(records);
  }
  std::vector<PageRight> GetGrantedRights(const std::string& windowName,
                                          const std::wstring& groups) override {
    std::vector<BasicTools::RightRecord> records;
    BasicTools::GetGrantedRights(records, windowName.c_str(), groups);
    return ToPageRights(records);
  }
};

LoginRightsSource g_loginRights;

}  // namespace

void BasicTools::InstallPageRights() {
  SetPageRightsSource(&g_loginRights);
}

QV_STARTUP_STEP(qv::kStartupAfterBindHandlers, "page rights", &BasicTools::InstallPageRights);
