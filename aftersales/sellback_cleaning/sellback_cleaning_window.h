#pragma once
// "SellbackCleaningWindow" (退换结算, a tab from 售 后 > 退换管理): the received returns
// awaiting settlement (status 1), settling, rejecting the stock-in and the stock-in
// document. No parameter, no result.
#include <string>

#include "aftersales/common/sellback_worklist_frame.h"
#include "app/registry/window_classes.h"

class CSellbackCleaningWindow : public CSellbackWorklistFrame {
 public:
  static const WindowClassRegistration& Registration();
  CSellbackCleaningWindow();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  bool SearchOwnKind(int kind, const std::wstring& text) override;

 private:
  void OnSettle();
  void OnRejectStockIn();
  void OnStockInDetail();
};

namespace sellback_cleaning {
// The nickname search's pattern: typed "%" and "_" match themselves, every blank any
// run of characters, and the name begins with the text.
std::wstring NicknamePattern(const std::wstring& typed);
}  // namespace sellback_cleaning
