#pragma once
// The picture preview dialog and the call that shows it.
#include <string>

#include "app/registry/window_classes.h"

// Runs "ImagePreviewWindow" modally with {"type": 0, "url", "title"}; true when the
// user confirms.
bool ShowImagePreview(const wchar_t* title, const std::wstring& url, win::HWND parent);

class CImagePreviewWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void ShowPicture();
  void OnSave();
  void OnReset();
  void OnCancel();

  std::wstring url_;
};
