#pragma once
// "SellbackStockInWindow" (退货入库, a tab from 售 后 > 退换管理): the reviewed returns
// awaiting their parcel (status 0), receiving, sending back to review and cancelling.
// No parameter, no result.
#include "aftersales/common/sellback_worklist_frame.h"
#include "app/registry/window_classes.h"

class CSellbackStockInWindow : public CSellbackWorklistFrame {
 public:
  static const WindowClassRegistration& Registration();
  CSellbackStockInWindow();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnStockIn();
  void OnSendBack();
  void OnSendBackBatch();
  void OnCancel();
  void OnCancelBatch();
};
