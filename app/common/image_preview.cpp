/*
 * Shows one picture in a modal window and tells the caller whether it was closed by its save
 * button. ShowImagePreview packs title and url into a map, which OnCreate unpacks before
 * ShowPicture fills the #pic_show element. Web urls go through a replaceable hook, other urls
 * straight into the element. A static initializer also installs the same dialog as the preview
 * function of the other windows.
 */
#include "app/common/image_preview.h"

#include <cwchar>
#include <cwctype>

#include "app/elements/element_helpers.h"
#include "platform/htmlayout/events.h"

namespace {

bool PreviewFromBaseWindow(const wchar_t* title, const std::wstring& url, win::HWND owner) {
  return ShowImagePreview(title, url, owner);
}
// The picture icons of every window preview through this dialog.
const bool g_installed = (SetImagePreviewFunction(&PreviewFromBaseWindow), true);

// While this is null, a web url leaves the picture blank.
ImagePreviewWebSourceFn g_webSource = nullptr;

bool IsWebSource(const std::wstring& url) {
  auto starts = [&](const wchar_t* scheme) {
    const std::size_t n = std::wcslen(scheme);
    if (url.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (static_cast<wchar_t>(std::towlower(url[i])) != scheme[i]) return false;
    return true;
  };
  return starts(L"http://") || starts(L"https://");
}

}  // namespace

void SetImagePreviewWebSource(ImagePreviewWebSourceFn fn) { g_webSource = fn; }

bool ShowImagePreview(const wchar_t* title, const std::wstring& url, win::HWND parent) {
  json::value map = json::value::make_map();
  map.set_item("type", json::value(0));
  map.set_item("url", json::value(url));
  map.set_item("title", json::value(title ? title : L""));
  // The map lives on this stack frame, which is enough because the call is modal. Only result 1
  // from OnSave gives true; OnCancel's 2 gives false.
  return RunWindowModalByName("ImagePreviewWindow", parent, &map, nullptr) == 1;
}

const WindowClassRegistration& CImagePreviewWindow::Registration() {
  static const WindowClassRegistration r = [] {
    WindowClassRegistration x{"ImagePreviewWindow", "CImagePreviewWindow", L"common/image_preview.html",
                              L"图片预览", 640, 520, 0, 0, 0};
    FindWindowClassStyle(x.name, true, &x.modalStyle, &x.exStyle);
    // The extended style is taken from the modal lookup alone.
    FindWindowClassStyle(x.name, false, &x.modelessStyle, nullptr);
    return x;
  }();
  return r;
}

void CImagePreviewWindow::OnCreate(void* param) {
  const auto* map = static_cast<const json::value*>(param);
  if (!map) return;
  // Type 0 is the only kind the callers pass: a titled picture at a url.
  if (map->get_item("type").get(0) != 0) return;
  std::wstring title = map->get_item("title").to_string();
  if (!title.empty()) SetTitle(title.c_str());
  url_ = map->get_item("url").to_string();
  ShowPicture();
}

void CImagePreviewWindow::ShowPicture() {
  htmlayout::dom::element pic = FindCtrl(this, "#pic_show");
  if (!pic) return;
  // Set again even when equal, so that the engine loads the picture once more.
  pic.remove_attribute(L"src");
  // The old src is already gone here, so an empty url leaves an empty picture.
  if (url_.empty()) return;
  if (!IsWebSource(url_))
    pic.set_attribute(L"src", url_);
  else if (g_webSource)
    g_webSource(url_, pic);
}

bool CImagePreviewWindow::HandleEvent(const htmlayout::dom::element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CImagePreviewWindow::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &CImagePreviewWindow::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CImagePreviewWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CImagePreviewWindow::OnSave() {
  CloseWithResult(this, 1);
}

void CImagePreviewWindow::OnReset() {
  // Reloads from the stored url_, so OnCreate's map is not needed again.
  ShowPicture();
}

void CImagePreviewWindow::OnCancel() {
  CloseWithResult(this, 2);
}

QV_REGISTER_WINDOW(CImagePreviewWindow);
