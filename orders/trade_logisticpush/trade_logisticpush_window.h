#pragma once
// "TradeLogisticPush" (物流推送): completed orders shipped with a thermal-paper company
// (EMS-RM, ZT-RM, YTO-RM, WX-RM) whose logistics data the server still has to push or
// failed to push (g_trade_extend.LogisticStatus 0/1), a tab of the main window. The
// user queues them again or marks them pushed. No parameter.
#include "app/registry/window_classes.h"
#include "orders/common/logistic_list_frame.h"

class CTradeLogisticPush : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeLogisticPush() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnTradeClick(const htmlayout::dom::element& list, void* params);
  bool OnTreeChanged(const htmlayout::dom::element& tree, void* params);
  void OnSearchType();
  void OnLogistic();
  void OnShop();
  void OnSearch();
  void OnSearchCancel();
  void OnMarkPushed();
  void OnPushAgain();
  void OnOrderDetail();
  void OnExport();

  LogisticListFrame frame_;
};
