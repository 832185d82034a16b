#pragma once
// The framework window: a window of the class "CoolWindow" whose client area shows
// one page. CCoolComponent binds an object to the page's root element and routes
// element events to HandleEvent; CCoolWindow adds the window itself.
#include <string>

#include "app/core/handler_guard.h"
#include "app/framework/view.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

win::LRESULT CoolWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

namespace htmlayout {

// Sent to the root element once a page is bound, before OnCreate.
inline constexpr unsigned ComponentAttachedEvent = FIRST_APPLICATION_EVENT_CODE + 10;
// Sent by "svhook" to an element before a different value is set on it; the new
// value's text is the event's data.
inline constexpr unsigned SetValueChangedEvent = FIRST_APPLICATION_EVENT_CODE + 11;

class CCoolWindow;

struct WindowCreateParams {
  CCoolWindow* window = nullptr;
  std::wstring page;
  void* param = nullptr;
  win::HMENU menu = nullptr;
  win::HWND parent = nullptr;
  win::RECT rect;
  win::DWORD style = 0;
  std::wstring caption;
  win::DWORD exStyle = 0;
};

class CCoolComponent : public event_handler {
 public:
  CCoolComponent() = default;
  ~CCoolComponent() override;
  CCoolComponent(const CCoolComponent&) = delete;
  CCoolComponent& operator=(const CCoolComponent&) = delete;

  virtual void OnCreate(void* param) {}
  virtual bool HandleEvent(const dom::element& he, unsigned group, void* params) { return false; }
  virtual void OnBind(void* param) {}

  // Binds the component to the window's page root.
  static bool Attach(win::HWND hwnd, CCoolComponent* component, void* param);

  const dom::element& root() const { return root_; }
  win::HWND hwnd() const { return hwnd_; }

  // Every event of the page's elements goes to HandleEvent; what it throws ends here.
  bool handle(dom::element he, unsigned group, void* params) override {
    return RunGuardedOr(hwnd_, "event", true, [&] { return HandleEvent(he, group, params); });
  }

 protected:
  void DetachRoot();

  dom::element root_;
  win::HWND hwnd_ = nullptr;
  bool handlerAttached_ = false;

  friend class CCoolWindow;
  friend win::LRESULT(::CoolWindowProc)(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
};

class CCoolWindow : public CCoolComponent, public qvview::notification_handler {
 public:
  CCoolWindow();
  ~CCoolWindow() override;

  bool AutoDelete = true;
  bool CloseAllowed = true;
  bool CustomFrame = true;
  int ModalResult = 0;

  virtual bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) { return false; }
  virtual void OnMessageDone(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {}
  virtual bool PreCreate(WindowCreateParams& params, void* param) { return true; }
  virtual bool OnCreating(void* param) { return true; }
  virtual void OnDestroy() {}
  virtual bool OnScriptCall(const dom::element& he, XCALL_PARAMS& params);
  virtual bool OnMethodCall(const dom::element& he, METHOD_PARAMS& params) { return false; }
  virtual win::LRESULT DefaultProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
  virtual void* GetExternal() { return nullptr; }
  // Corner points: four groups (top-left, top-right, bottom-right, bottom-left),
  // each ended by a point whose x is 0xFFFFFF.
  virtual const win::POINT* GetRegionPoints() { return nullptr; }
  virtual win::HRGN CreateRegion(int width, int height);

  // Engine notifications.
  virtual win::LRESULT OnCreateControl(qvview::NMHL_CREATE_CONTROL* params);
  virtual win::LRESULT OnLoadData(qvview::NMHL_LOAD_DATA* params);
  virtual win::LRESULT OnAttachBehavior(qvview::NMHL_ATTACH_BEHAVIOR* params);
  win::LRESULT on_notification(unsigned code, void* params) override;

  static bool Create(CCoolWindow* window, win::HWND parent, const wchar_t* caption, const wchar_t* page,
                     const win::RECT& rect, win::DWORD style, win::DWORD exStyle, void* param);
  // Ends a waiting modal loop with the code, or closes the window with it.
  static void CloseWithResult(CCoolWindow* window, int code);

 private:
  struct MethodCallSink : event_handler {
    MethodCallSink() : event_handler(HANDLE_METHOD_CALL) {}
    CCoolWindow* owner = nullptr;
    bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;
  };
  MethodCallSink methodSink_;
  static win::LRESULT HandleCreate(win::HWND hwnd, win::LPARAM lParam);

  friend win::LRESULT(::CoolWindowProc)(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
};

// True when a loader delivered the page and it was loaded and bound.
bool LoadWindowPage(CCoolComponent* component, const std::wstring& path, void* param);
// The base url of a page path.
std::wstring PageBaseUrl(const std::wstring& path);

// The application object: opens the first window and undoes it at the end.
class CCoolApp {
 public:
  virtual ~CCoolApp() = default;
  virtual bool OnStart() = 0;
  virtual bool OnExit() = 0;
};

}  // namespace htmlayout

win::LRESULT CoolWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
// Registers "CoolWindow" and the control host class "AxHost"; false when either fails.
bool RegisterCoolWindowClasses(win::HICON icon);
// Registers the classes, then starts the application (its OnStart result).
bool RegisterCoolWindowClass(win::HICON icon);
int RunModalLoop(htmlayout::CCoolWindow* window);

htmlayout::CCoolApp* GetCoolApp();
void SetCoolApp(htmlayout::CCoolApp* app);
win::HINSTANCE GetLibraryModule();
void SetLibraryModule(win::HINSTANCE module);
