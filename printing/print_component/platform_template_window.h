#pragma once
// "CaiNiaoTemplateDownWindow" and "PddTemplateWindow": the platforms' standard
// templates, opened as tabs from 设  置 > 模板设计 without a parameter. The user
// downloads them for a shop through the server, matches one to logistics companies
// with its goods-list settings, blocks, unblocks or deletes it, and previews it on
// sample data through the platform's print component (double click on a row).
#include <string>

#include "app/registry/window_classes.h"
#include "printing/print_component/sample_preview.h"
#include "services/print_component/print_component_task.h"

class CPlatformTemplateWindow : public CBaseWindow {
 public:
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
  void OnDestroy() override;

 protected:
  using Platform = PlatformTemplatePreview::Platform;
  explicit CPlatformTemplateWindow(Platform platform) : platform_(platform) {}

  // The first checked row of the list and its TemplateID (0 when none).
  htmlayout::dom::element SelectedRow();
  int SelectedTemplateId();

  void OnTemplateRowClick();
  void OnMatchLogistics();
  void OnDeleteTemplate();
  void OnBlockTemplate();
  void OnUnblockTemplate();
  void OnDownloadTemplates();
  void OnTemplateRowDblClick();

  void RunOnSelected(const char* sql, const wchar_t* refusedText, bool ask);
  void SendSamplePreview(const json::value& task);
  void ShowReply(const std::wstring& text);
  void AppendPicture(const std::wstring& src, bool nopreview);

  Platform platform_;
  htmlayout::dom::element list_;
  std::wstring previewFolder_;
  std::wstring lastPreviewUrl_, lastPreviewFile_;
};

class CCaiNiaoTemplateDownWindow : public CPlatformTemplateWindow {
 public:
  CCaiNiaoTemplateDownWindow() : CPlatformTemplateWindow(Platform::kCainiao) {}
  static const WindowClassRegistration& Registration();
};

class CPddTemplateWindow : public CPlatformTemplateWindow {
 public:
  CPddTemplateWindow() : CPlatformTemplateWindow(Platform::kPdd) {}
  static const WindowClassRegistration& Registration();
};

// The sixteen goods-detail fields of a template's simple goods list: the option
// value is the index, the key what SimpleGoodsDetail stores.
struct GoodsDetailField {
  const char* key;
  const wchar_t* caption;
};
extern const GoodsDetailField kGoodsDetailFields[16];
