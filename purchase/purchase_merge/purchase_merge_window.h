#pragma once
// "PurchaseMergeWindow" (合并采购单, modal): merges the orders whose ids the caller's
// std::vector<int> holds into the first one. Ends with 1 after a merge, 2 after a
// refused or failed one.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/decimal.h"

namespace purchase_merge {
struct MergeHeader {
  std::wstring rcvDate;
  int flagId = 0;
  decimal otherFee;
  std::wstring remark;
};
// In one transaction: the orders are locked and refused (raising with the prefixed
// text) when one left state 0 or differs in provider or warehouse list; the others'
// lines go into the first, the others go with their lines, the amounts and total are
// recomputed and the log written.
void MergeOrders(const std::vector<int>& ids, const MergeHeader& header);
}  // namespace purchase_merge

class CPurchaseMergeWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  std::vector<int> ids_;
};
