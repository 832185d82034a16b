#pragma once
// "CallHandleWindow" (客  户 > 呼叫处理): the desk for incoming calls. It switches the
// phone box's listener, takes the calls it hands over, looks the caller up (customer,
// latest order, earlier calls, orders, returns, repairs, cases) and records the call
// with its attributes, or appends to an earlier one.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

struct CallCenterRequest;

class CCallHandleWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCallHandleWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
  void OnDestroy() override;

  // Also for the call history window.
  void SearchByTel();
  void ClearCallWindow();
  void NextCall();
  void UpdateTabCounts();

 private:
  void OnIncomingCall(const CallCenterRequest& request);
  void ListenerSwitch();
  void StartListener();
  void OnAutoTakeChanged();
  void OnAddCallType();
  void OnSetListenPort();
  void OnSetTrim();
  void OnSaveCustomer();
  void OnNewCustomer();
  void OnSelectTrade();
  void OnShowTradeDetail();
  void OnTradeTrace();
  void OnNewCase();
  void OnNewSellback();
  void OnNewRepair();
  void OnNewTrade();
  bool OnHistoryOpen(const htmlayout::dom::element& list, void* params);
  bool OnCallClick(const htmlayout::dom::element& list, void* params);
  bool OnCallDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnRepairTraceFrom();
  void OnRepairTraceTo();
  void RepairTrace(const wchar_t* logisticAttr, const wchar_t* postAttr);

  void LoadCallAttributes();
  void LoadCallRecord(const htmlayout::dom::element& row);
  void SaveCallRecord();

  void SetStatus(bool busy);
  bool IsFree() const;
  int TradeIdShown() const;
  void FillCustomerLists();
  void NetworkError();

  int customerId_ = 0;
  bool ownsListener_ = false;
  htmlayout::dom::element cusinfo_, histrade_, hissellback_, hisrepair_, hiscase_, hiscall_, trade_, udf_, handles_;
};
