#pragma once
// "CaiNiaoPrintWindow": the e-waybills of a batch of orders of one logistics company
// printed through the platform's print component as one task, optionally after their
// send bills, and marked printed when the component answers "success" for that task.
// Opened modeless from the print centre under kComponentPrintWindowKey.
#include <string>
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/waybill_params.h"
#include "services/print_component/print_component_task.h"

// Shown when a reply is neither "success" nor "failed" with a reason, when the
// component never answered, and when the user prints again before the answer.
inline constexpr wchar_t kComponentUnknownResult[] = L"打印组件返回未知结果，请在打印组件中确认";
inline constexpr wchar_t kComponentNoReply[] = L"打印组件未回复，请在打印组件中确认打印结果";
inline constexpr wchar_t kComponentTaskPending[] = L"上一个打印任务尚未完成";

class CCaiNiaoPrintWindow : public CBaseWindowT<ComponentPrintRequest> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
  void OnDestroy() override;

 protected:
  void OnParams(ComponentPrintRequest& params) override;

 private:
  bool Pdd() const { return platformCode_ == L"PDD"; }
  void OnPrint();
  void OnPreview();
  bool PrintSendBillsFirst();
  void OnReply(const std::wstring& text);
  bool MarkPrinted(const std::wstring& taskId);

  htmlayout::dom::element table_;
  int logisticId_ = 0;
  std::vector<int> tradeIds_;
  htmlayout::dom::element list_;
  int sendBillTemplateId_ = -1;
  bool savePrinter_ = false;
  std::wstring rememberedPrinter_;
  std::wstring templateName_;
  std::wstring platformCode_;
  std::string pendingTaskId_;  // the task sent and not answered yet
};
