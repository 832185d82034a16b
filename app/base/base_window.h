#pragma once
// The base of every concrete window: the static event map, the base commands every
// window inherits (list header menu, expand-edit buttons, picture preview), the
// default window shape, the close check and windows embedded in page widgets.
#include <map>
#include <string>

#include "app/base/event_map.h"
#include "app/framework/cool_window.h"

class CBaseWindow : public htmlayout::CCoolWindow {
 public:
  CBaseWindow();
  ~CBaseWindow() override;

  // Set by the creator for a modal run.
  bool ModalFlag = false;

  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  // Swallows the system close command while CanClose says no.
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
  bool PreCreate(htmlayout::WindowCreateParams& params, void* param) override;
  // Tells the destroy observers; windows that override it call it too.
  void OnDestroy() override;
  const win::POINT* GetRegionPoints() override;
  // False keeps the window open on the system close command.
  virtual bool CanClose() { return true; }
  // Escape in a dialog: its cancel button is clicked, or without one the dialog closes
  // with 2 as its close box does. A window whose work cannot be called off keeps it.
  virtual void OnEscapeKey();
  // Widgets of type "wnd" get a "CoolPanel" hosting the window they name.
  win::LRESULT OnCreateControl(qvview::NMHL_CREATE_CONTROL* params) override;

  // The interface of the control hosted in the matched element; null when none.
  void* QueryActiveXControl(const char* selector, const char* interfaceId);
  // The child window made for a widget, null when none.
  win::HWND GetControlWindow(const htmlayout::dom::element& widget) const;

  // Window text and the page's ".sys_caption .sys_title".
  void SetTitle(const wchar_t* text);
  // Range checks of the inputs under the container (the whole page for null).
  bool ValidateInputs(const wchar_t* containerSelector = nullptr);

 protected:
  // Handlers of the base event map.
  void OnTabHeadConfig(const htmlayout::dom::element& item);
  void OnTabHeadSaveLayout(const htmlayout::dom::element& item);
  bool OnTabHeadResetLayout(const htmlayout::dom::element& item, void* params);
  bool OnListHeaderMenuRequest(const htmlayout::dom::element& header, void* params);
  bool OnExpandEditButton(const htmlayout::dom::element& button, void* params);
  bool OnPicturePreviewMouse(const htmlayout::dom::element& box, void* params);
  void OnTabHeadCopy(const htmlayout::dom::element& item);
  // A `.btn_cancel` that the window's own map left alone closes the dialog with 2,
  // as its close box does.
  bool OnCancelButton(const htmlayout::dom::element& button);

 private:
  std::map<unsigned, win::HWND> controls_;  // widget uid -> its child window
};

// Services above the framework that keep pointers to windows (the pushed-message
// client's hooks) forget a window here, before its object can be deleted.
using WindowDestroyObserver = void (*)(CBaseWindow* window);
// Adding the same observer twice keeps one.
void AddWindowDestroyObserver(WindowDestroyObserver observer);

// The element that owns the menu an item belongs to (the item itself outside menus).
htmlayout::dom::element MenuOwnerOf(const htmlayout::dom::element& item);

// Column-width layouts of lists.
std::string LayoutDigest(const wchar_t* captions);  // MD5 of the UTF-16LE text, lower-case hex
// The key a list's widths are saved under, and its captions: the list's key, or the
// key its catalog captions name.
std::string LayoutKeyOf(const std::string& listKey, const wchar_t** captions);

// Picture preview of a window (title, url, owner) -> shown. Installed by the common
// windows; without one the press is not handled.
using ImagePreviewFn = bool (*)(const wchar_t* title, const std::wstring& url, win::HWND owner);
void SetImagePreviewFunction(ImagePreviewFn fn);
