#pragma once
// "ServiceCaseSearchWindow" (事务查询, a tab from 售 后 > 事务跟踪): cases of every
// status. Restores cancelled cases, sends completed or waiting cases back, starts
// fault records from a case, shows the customer's phone and exports the list or the
// logs of marked cases.
#include <string>

#include "aftersales/common/case_list_frame.h"
#include "app/registry/window_classes.h"

class CServiceCaseSearchWindow : public CServiceCaseListWindow {
 public:
  CServiceCaseSearchWindow();
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnResume();
  void OnRejectToClosing();
  void OnRejectToHandling();
  void OnNewFault();
  bool OnNewFaultFromTemplate(const htmlayout::dom::element& item);
  void OnCaseTemplates();
  void OnShowTel();
  void OnExportLogs();

 protected:
  void ShowCaseDetail() override;

 private:
  // A send-back of the current row from `from` to `to`, its reason asked.
  void RejectCurrent(int from, int to, const wchar_t* refusal, const wchar_t* text, const char* resetTime);
};

namespace case_search {
// The log export's statement for the cases, newest case first.
std::string CaseLogExportSql(const std::vector<int>& caseIds);
}  // namespace case_search
