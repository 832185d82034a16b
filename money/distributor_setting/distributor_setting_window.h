#pragma once
// "DistributorSettingWindow" (分销商设置): the directory of distributors; searches by name,
// number or rank, opens the editor and a distributor's recharge log, blocks a
// distributor, and lists every distributor's recharges over a chosen period.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/events.h"

namespace db {
class SqlFilter;
}

class CDistributorSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistributorSettingWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The longest recharge-detail period in days: the server setting data_time_selector,
  // read once a login (0 or missing: 60).
  static int RechargePeriodLimit();
  // The refusal of a recharge-detail period, empty when it may be shown.
  static std::wstring CheckRechargePeriod(const std::wstring& start, const std::wstring& end);

 private:
  void OnNew();
  void OnModify();
  void OnBlockUp();
  void OnSearch();
  void OnCancelSearch();
  void OnRechargeLog();
  void OnRechargeDetail();
  bool OnRowDoubleClick(const htmlayout::dom::element& row);
  void BindAll();
  int FirstTickedId();

  htmlayout::dom::element list_;
};
