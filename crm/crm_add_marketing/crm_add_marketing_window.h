#pragma once
// "CrmAddMarketingWindow" (新建营销任务): asks a new marketing task's name, summary and
// days until it expires, refusing a name a task already has. Run modally with the
// address of the opener's value map; on 1 the map holds marketing_name (trimmed),
// marketing_summary and marketing_remain_days (at least 1). It writes nothing, so two
// users may still create tasks of one name at the same moment.
#include "app/registry/window_classes.h"

class CCrmAddMarketingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnSave(const htmlayout::dom::element&);

  json::value* params_ = nullptr;
};
