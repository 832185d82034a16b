#pragma once
// "DistributorRechargeLogWindow" (分销商充值记录): the recharges of one distributor (an
// int* DistributorID), searched by the operator's name as typed.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/events.h"

namespace db {
class SqlFilter;
}

class CDistributorRechargeLogWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistributorRechargeLogWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The recharge rows of the distributor; with an operator text, those whose operator's
  // name holds it literally.
  static db::SqlFilter RechargeFilter(int distributorId, const std::wstring& operatorText);

 private:
  void OnSearch();
  void OnShowAll();
  void OnExport();

  int distributorId_ = 0;
  htmlayout::dom::element list_;
};
