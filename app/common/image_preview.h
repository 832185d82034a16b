#pragma once
// The picture preview dialog and the call that shows it.
#include <string>

#include "app/registry/window_classes.h"

// Runs "ImagePreviewWindow" modally with {"type": 0, "url", "title"}; true when the
// user confirms.
bool ShowImagePreview(const wchar_t* title, const std::wstring& url, win::HWND parent);

// Puts a web address into the preview's picture element; the picture service
// installs it (a page never loads a web address itself).
using ImagePreviewWebSourceFn = void (*)(const std::wstring& url, htmlayout::dom::element picture);
void SetImagePreviewWebSource(ImagePreviewWebSourceFn fn);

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
