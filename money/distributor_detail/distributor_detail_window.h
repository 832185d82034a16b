#pragma once
// "DistributorDetailWindow" (编辑分销商目录): creates or edits one distributor and books
// recharges of its balance. Run modally with an int* holding the DistributorID (0 or
// none: a new distributor); result 1 after a save (or an unchanged edit), 2 otherwise.
// Shops, login users and receipt accounts point back to their distributor through
// bDistribute/DistributorID, kept in step with the record's id lists by each save.
// The balances are the server's: a save never writes them, a recharge raises both.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/events.h"

class CDistributorDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistributorDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void SaveDistributor();
  void RechargeDistributor();
  void MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p);
  std::vector<int> Ticked(const char* selector);
  void FillChecks(const char* selector, const char* key);
  // The balances as the server has them now.
  void ShowStoredBalances();

  int distributorId_ = 0;
  htmlayout::dom::element form_;
  // The key of a recharge whose outcome stayed unknown: sent again under it.
  std::string recharge_;
  // The saved fields as loaded (a save is refused once they changed); empty for a new one.
  std::wstring loaded_;
};
