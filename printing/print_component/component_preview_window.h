#pragma once
// "CainiaoPrintPreviewWindow" and "PddPrintPreviewWindow": the first five waybills of
// a component print batch as the platform's component renders them. Each sends one
// preview task while it is created and appends the pictures of every reply; they
// print nothing and change no order.
#include <string>
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "printing/print_component/sample_preview.h"
#include "services/bill_printer/waybill_params.h"

class CComponentPreviewWindow : public CBaseWindowT<ComponentPreviewRequest> {
 public:
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
  void OnDestroy() override;

 protected:
  using Platform = PlatformTemplatePreview::Platform;
  explicit CComponentPreviewWindow(Platform platform) : platform_(platform) {}
  void OnParams(ComponentPreviewRequest& params) override;

 private:
  void OnSave();
  void ShowReply(const std::wstring& text);
  void AppendPicture(const std::wstring& src, bool local, bool marked);

  Platform platform_;
  int logisticId_ = 0;
  std::vector<int> tradeIds_;
  int templateId_ = 0;
  std::wstring previewFolder_;  // the Pinduoduo component's picture folder
};

class CCainiaoPrintPreviewWindow : public CComponentPreviewWindow {
 public:
  CCainiaoPrintPreviewWindow() : CComponentPreviewWindow(Platform::kCainiao) {}
  static const WindowClassRegistration& Registration();
};

class CPddPrintPreviewWindow : public CComponentPreviewWindow {
 public:
  CPddPrintPreviewWindow() : CComponentPreviewWindow(Platform::kPdd) {}
  static const WindowClassRegistration& Registration();
};
