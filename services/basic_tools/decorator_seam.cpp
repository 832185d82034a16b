/*
 * Connects the list decorators of the widgets with the record flags, user id and system settings
 * of these services. The start-up step hands the decorators one shared object that forwards their
 * calls, and two static registrations have the widget caches cleared when the login state is
 * reset.
 */
#include "services/basic_tools/decorator_seam.h"

#include "app/entry/startup_steps.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/record_flag.h"
#include "services/basic_tools/sys_config.h"
#include "widgets/decorators/after_bind.h"
#include "widgets/decorators/decorator_services.h"
#include "widgets/layouts/cache_items.h"
#include "widgets/layouts/column_layout.h"

namespace BasicTools {

namespace {

class BusinessDecoratorServices : public DecoratorServices {
 public:
  RecordFlagColour GetRecordFlag(int flagId) override {
    // The qualified name is needed: inside the class, the plain name would find this member
    // instead of the service function.
    const RecordFlag f = BasicTools::GetRecordFlag(flagId);
    return RecordFlagColour{f.BgColor, f.FlagName};
  }
  int CurrentUserId() override { return GetCurrentUserId(); }
  bool GetSysConfigs(const std::vector<std::string>& keys, std::map<std::string, std::string>& out) override {
    // When this gives false, no setting is read and `out` keeps what the caller had in it.
    if (!htmlayout::LoginReadsRemembered()) return false;
    out = BasicTools::GetSysConfigs(keys);
    return true;
  }
};

// The decorators are given a plain pointer to this object, so it has static storage and outlives
// its installation.
BusinessDecoratorServices g_decoratorServices;

// The marker colours and column layouts of the widgets belong to the login too.
const LoginStateReset kClearDecorators(&ClearDecoratorCaches);
const LoginStateReset kClearLayouts(&ClearUserCaches);

}  // namespace

void InstallDecoratorServices() {
  SetDecoratorServices(&g_decoratorServices);
}

QV_STARTUP_STEP(qv::kStartupAfterBindHandlers, "decorator services", &InstallDecoratorServices);

}  // namespace BasicTools
