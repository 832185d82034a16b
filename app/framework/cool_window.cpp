/*
 * Runs the life of a page window, from creation through messages and modal runs to destruction.
 * Create passes its parameters through CreateWindowExW to HandleCreate, which ties the object to
 * the window, sets up the engine view and loads the page; Attach then binds the page root and fits
 * the window to it. CoolWindowProc offers each message to the object first, then to the engine,
 * then to its own cases. ModalResult is shared between RunModalLoop and CloseWithResult, where -1
 * means a modal run is still waiting for its result.
 */
#include "app/framework/cool_window.h"

#include <cstdint>
#include <cstring>
#include <cwctype>
#include <vector>

#include "app/core/gui_task.h"
#include "app/host/ax_host.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/win/headless.h"

namespace {

htmlayout::CCoolApp* g_coolApp = nullptr;
win::HINSTANCE g_libraryModule = nullptr;

// An x with this value ends one group of points in a region list.
constexpr win::LONG kRegionEnd = 0xFFFFFF;

// Null before HandleCreate stores the pointer and again once WM_NCDESTROY has cleared it.
htmlayout::CCoolWindow* WindowOf(win::HWND hwnd) {
  return reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(hwnd, win::GWLP_USERDATA));
}

// Writes only when the presence of the attribute has to change; one already there keeps its value.
void SetRootFlag(htmlayout::dom::element root, const wchar_t* name, bool on, const wchar_t* value) {
  if (!root) return;
  bool has = root.has_attribute(name);
  if (on && !has) root.set_attribute(name, value);
  if (!on && has) root.remove_attribute(name);
}

void ApplyRegion(htmlayout::CCoolWindow* w, win::HWND hwnd, int width, int height, bool redraw) {
  win::HRGN rgn = w->CreateRegion(width, height);
  // The system owns a region it has accepted, so only a refused one is deleted here. With no
  // region the window is left as it is.
  if (rgn && !win::SetWindowRgn(hwnd, rgn, redraw ? 1 : 0)) win::DeleteObject(rgn);
}

}  // namespace

htmlayout::CCoolApp* GetCoolApp() {
  return g_coolApp;
}
void SetCoolApp(htmlayout::CCoolApp* app) {
  g_coolApp = app;
}
win::HINSTANCE GetLibraryModule() {
  return g_libraryModule;
}
void SetLibraryModule(win::HINSTANCE module) {
  g_libraryModule = module;
}

namespace htmlayout {

// ---- component ----

CCoolComponent::~CCoolComponent() {
  // The page must not keep a handler pointer to a destroyed object.
  DetachRoot();
}

// May be called repeatedly: the flag allows one detach for each attach.
void CCoolComponent::DetachRoot() {
  if (handlerAttached_ && root_) root_.detach_event_handler(this);
  handlerAttached_ = false;
  root_ = dom::element();
}

// Binds a component to the page now loaded in hwnd. OnBind runs before the component receives root
// events, OnCreate last, when the attributes and the size are settled.
bool CCoolComponent::Attach(win::HWND hwnd, CCoolComponent* c, void* param) {
  // A component can be attached again after another page load, so the old root has to let go of it
  // first.
  c->DetachRoot();
  c->hwnd_ = hwnd;
  c->root_ = qvview::GetRootElement(hwnd);
  c->OnBind(param);
  if (c->root_) {
    c->root_.attach_event_handler(c);
    c->handlerAttached_ = true;
  }

  dom::element root = c->root_;
  auto style = static_cast<win::DWORD>(win::GetWindowLongPtrW(hwnd, win::GWL_STYLE));
  if (root) {
    if (style & win::WS_CHILD) {
      root.set_attribute(L"child", L"true");
    } else {
      root.set_attribute(L"top", L"true");
      if (style & win::WS_BORDER) root.set_attribute(L"border", L"true");
      if (style & win::WS_MINIMIZEBOX) root.set_attribute(L"minbox", L"true");
      if (style & win::WS_MAXIMIZEBOX) root.set_attribute(L"maxbox", L"true");
      if (style & win::WS_THICKFRAME) root.set_attribute(L"resizable", L"true");
    }
  }

  // Grow the window to what the page needs; a top-level window keeps its centre.
  win::RECT rc;
  win::GetWindowRect(hwnd, &rc);
  int width = rc.right - rc.left, height = rc.bottom - rc.top;
  int needW = std::max(width, qvview::GetMinWidth(hwnd));
  // The height is asked for at the width the page needs, because it can depend on that width.
  int needH = qvview::GetMinHeight(hwnd, needW);
  if (width < needW || height < needH) {
    int newW = std::max(width, needW), newH = std::max(height, needH);
    if (style & win::WS_CHILD) {
      win::SetWindowPos(hwnd, nullptr, 0, 0, newW, newH,
                        win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    } else {
      // Half of the growth goes to each side: a window at left 100 and 400 wide that needs 500
      // moves to left 50, and its centre stays at 300.
      win::SetWindowPos(hwnd, nullptr, rc.left - (newW - width) / 2, rc.top - (newH - height) / 2, newW, newH,
                        win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
  } else {
    // Nothing moves or grows here; SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE so that
    // the frame is worked out again.
    win::SetWindowPos(
        hwnd, nullptr, 0, 0, 0, 0,
        win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_FRAMECHANGED);
  }

  if (root) root.send_event(ComponentAttachedEvent, 0, root);
  c->OnCreate(param);
  return true;
}

// ---- window ----

CCoolWindow::CCoolWindow() {
  methodSink_.owner = this;
}

CCoolWindow::~CCoolWindow() {
  // The object can outlive its window, for example after a modal run. WM_NCDESTROY has then
  // detached the sink and destroyed the view, and HasView prevents a second detach.
  if (hwnd_ && qvview::HasView(hwnd_)) qvview::WindowDetachEventHandler(hwnd_, &methodSink_);
}

bool CCoolWindow::MethodCallSink::handle_method_call(dom::element he, METHOD_PARAMS& p) {
  return RunGuardedOr(owner->hwnd(), "call", true, [&] {
    if (p.methodID == XCALL) return owner->OnScriptCall(he, static_cast<XCALL_PARAMS&>(p));
    return owner->OnMethodCall(he, p);
  });
}

// Handles the calls a page script makes by name. False means an unknown name or unsuitable
// arguments.
bool CCoolWindow::OnScriptCall(const dom::element& he, XCALL_PARAMS& p) {
  const std::string& name = p.method_name;
  if (name == "debug") return true;
  if (name == "close") {
    // Code 2 is the result when the script gives none, or gives an integer that is not 32-bit.
    int code = 2;
    if (p.argv.size() > 1) return false;
    if (p.argv.size() == 1) {
      const json::value& a = p.argv[0];
      if (!a.is_int()) return false;
      code = a.is_int32() ? a.get(2) : 2;
    }
    CloseWithResult(this, code);
    return true;
  }
  if (name == "strcmp") {
    if (p.argv.size() != 2) return false;
    std::string a = qv::WideToAnsi(p.argv[0].to_string());
    std::string b = qv::WideToAnsi(p.argv[1].to_string());
    int r = std::strcmp(a.c_str(), b.c_str());
    // The script gets a "less than" boolean, not a three-way result: "a","b" gives true, while
    // equal texts give false. The comparison is by bytes of the ANSI form.
    p.retval = json::value(r < 0);
    return true;
  }
  return false;
}

win::LRESULT CCoolWindow::DefaultProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  return win::DefWindowProcW(hwnd_, msg, wParam, lParam);
}

// Builds the outline from four point groups, one a corner, clockwise from the top left, each
// measured from its own corner. At 200 by 100 the point (5,0) becomes (5,0), (195,0), (195,100)
// and (5,100) in groups 0 to 3. All four end marks must be present, even for empty groups, or the
// walk runs past the list. The caller owns the returned region.
win::HRGN CCoolWindow::CreateRegion(int width, int height) {
  const win::POINT* pts = GetRegionPoints();
  if (!pts) return nullptr;
  std::vector<win::POINT> poly;
  for (int group = 0; group < 4; ++group) {
    for (; pts->x != kRegionEnd; ++pts) {
      win::POINT p = *pts;
      if (group == 1 || group == 2) p.x = width - p.x;
      if (group == 2 || group == 3) p.y = height - p.y;
      poly.push_back(p);
    }
    ++pts;
  }
  if (poly.empty()) return nullptr;
  return win::CreatePolygonRgn(poly.data(), static_cast<int>(poly.size()), win::WINDING);
}

win::LRESULT CCoolWindow::OnCreateControl(qvview::NMHL_CREATE_CONTROL* p) {
  // An element that already has a control window is left alone.
  if (!p || !p->he || p->outControlHwnd || p->he.tag() != L"widget") return 0;
  std::wstring type = p->he.get_attribute(L"type", L"");
  // Lower-casing lets "ActiveX" match as well.
  for (wchar_t& c : type) c = static_cast<wchar_t>(std::towlower(c));
  if (type == L"activex") p->outControlHwnd = CreateAxHostWindow(hwnd_, p->he);
  return 0;
}

win::LRESULT CCoolWindow::OnLoadData(qvview::NMHL_LOAD_DATA* p) {
  if (!p) return 0;
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  CResLoader* from = nullptr;
  if (LoadResource(p->uri, &bytes, &size, &from)) {
    qvview::DataReady(p, reinterpret_cast<const char*>(bytes), size);
    // The bytes are borrowed from the loader, so they are handed to the engine before this
    // release.
    from->Release(p->uri);
  }
  return 0;
}

win::LRESULT CCoolWindow::OnAttachBehavior(qvview::NMHL_ATTACH_BEHAVIOR*) {
  return 0;
}

win::LRESULT CCoolWindow::on_notification(unsigned code, void* params) {
  switch (code) {
    case qvview::HLN_CREATE_CONTROL:
      return OnCreateControl(static_cast<qvview::NMHL_CREATE_CONTROL*>(params));
    case qvview::HLN_LOAD_DATA:
      return OnLoadData(static_cast<qvview::NMHL_LOAD_DATA*>(params));
    case qvview::HLN_ATTACH_BEHAVIOR:
      return OnAttachBehavior(static_cast<qvview::NMHL_ATTACH_BEHAVIOR*>(params));
    default:
      return 0;
  }
}

bool CCoolWindow::Create(CCoolWindow* w, win::HWND parent, const wchar_t* caption, const wchar_t* page,
                         const win::RECT& rect, win::DWORD style, win::DWORD exStyle, void* param) {
  // The system refuses to create a child window without a parent.
  if (!parent) style &= ~win::WS_CHILD;
  if (style & win::WS_CHILD) exStyle &= ~win::WS_EX_LAYERED;
  WindowCreateParams cp;
  cp.window = w;
  cp.page = page ? page : L"";
  cp.param = param;
  cp.parent = parent;
  cp.rect = rect;
  cp.style = style;
  cp.caption = caption ? caption : L"";
  cp.exStyle = exStyle;
  // PreCreate may change any of the parameters or refuse the window; the creation below therefore
  // reads only from cp.
  if (!w->PreCreate(cp, param)) return false;
  // WM_CREATE arrives before this call returns, so HandleCreate can use cp although it lives on
  // this stack.
  win::HWND h = win::CreateWindowExW(cp.exStyle, L"CoolWindow", cp.caption.c_str(), cp.style, cp.rect.left,
                                     cp.rect.top, cp.rect.right - cp.rect.left, cp.rect.bottom - cp.rect.top,
                                     cp.parent, cp.menu, g_libraryModule, &cp);
  return h != nullptr;
}

// During a modal run the code is stored and a WM_NULL posted, just to wake GetMessageW so the loop
// sees it. Otherwise, also on a second call in the same run, the code travels in the wParam of
// WM_CLOSE. Either way the window is still there on return.
void CCoolWindow::CloseWithResult(CCoolWindow* w, int code) {
  if (!w) return;
  if (w->ModalResult == -1) {
    w->ModalResult = code;
    win::PostMessageW(w->hwnd_, win::WM_NULL, 0, 0);
  } else {
    win::PostMessageW(w->hwnd_, win::WM_CLOSE, static_cast<win::WPARAM>(code), 0);
  }
}

// "common/a.htm" and "/common/a.htm" both become "app:/common/a.htm"; a path that starts with
// "app:" stays as it is.
std::wstring PageBaseUrl(const std::wstring& path) {
  if (path.compare(0, 4, L"app:") == 0) return path;
  return (!path.empty() && path[0] == L'/') ? L"app:" + path : L"app:/" + path;
}

// Needs a live window with a view. Attach comes last because the root element it takes belongs to
// the page just loaded.
bool LoadWindowPage(CCoolComponent* c, const std::wstring& path, void* param) {
  if (!c || !win::IsWindow(c->hwnd())) return false;
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  CResLoader* from = nullptr;
  if (!LoadResource(path, &bytes, &size, &from)) return false;
  std::string page(reinterpret_cast<const char*>(bytes), size);
  bool ok = qvview::LoadHtmlEx(c->hwnd(), page, PageBaseUrl(path));
  // Released whether or not the engine accepted the page.
  from->Release(path);
  if (!ok) return false;
  return CCoolComponent::Attach(c->hwnd(), c, param);
}

}  // namespace htmlayout

using htmlayout::CCoolWindow;

namespace {}  // namespace

// Ties object and window together. The callback has to be in place before the page loads, since
// the engine asks through it for the page's resources.
win::LRESULT CCoolWindow::HandleCreate(win::HWND hwnd, win::LPARAM lParam) {
  auto* cs = reinterpret_cast<win::CREATESTRUCTW*>(lParam);
  auto* cp = cs ? static_cast<htmlayout::WindowCreateParams*>(cs->lpCreateParams) : nullptr;
  if (!cp || !cp->window) return win::DefWindowProcW(hwnd, win::WM_CREATE, 0, lParam);
  CCoolWindow* w = cp->window;
  w->hwnd_ = hwnd;
  // From here on CoolWindowProc finds the object and offers it the messages.
  win::SetWindowLongPtrW(hwnd, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(w));
  qvview::CreateView(hwnd);
  qvview::SetCallback(hwnd, w);
  qvview::SetOption(hwnd, 4, 3);     // font smoothing: ClearType
  qvview::SetOption(hwnd, 2, 5000);  // connection time-out, ms
  qvview::WindowAttachEventHandler(hwnd, &w->methodSink_);
  if (w->CustomFrame) ApplyRegion(w, hwnd, cs->cx, cs->cy, true);
  if (!w->OnCreating(cp->param) || !htmlayout::LoadWindowPage(w, cp->page, cp->param)) {
    w->hwnd_ = nullptr;
    // Returning -1 makes the system destroy the window, which brings WM_NCDESTROY while the
    // pointer is still stored. Clearing AutoDelete keeps that from deleting an object the caller
    // of Create still holds.
    w->AutoDelete = false;
    return -1;
  }
  return win::DefWindowProcW(hwnd, win::WM_CREATE, 0, lParam);
}

namespace {

// Enlarges the proposed rectangle by the frame that default handling takes off afterwards, so the
// client area covers the whole window. With a frame of 4 and a caption of 20, top 100 becomes 76
// and default handling brings it back to 100.
void AdjustCustomFrame(win::HWND hwnd, win::NCCALCSIZE_PARAMS* p) {
  auto style = static_cast<win::DWORD>(win::GetWindowLongPtrW(hwnd, win::GWL_STYLE));
  // WS_CAPTION consists of two bits, one of them WS_BORDER; comparing with the full mask keeps a
  // plain border from counting as a caption.
  int caption = ((style & win::WS_CAPTION) == win::WS_CAPTION) ? win::GetSystemMetrics(win::SM_CYCAPTION) : 0;
  int fx = 0, fy = 0;
  if (style & win::WS_THICKFRAME) {
    fx = win::GetSystemMetrics(win::SM_CXFRAME);
    fy = win::GetSystemMetrics(win::SM_CYFRAME);
    if (!(style & win::WS_BORDER)) {
      fx -= win::GetSystemMetrics(win::SM_CXBORDER);
      fy -= win::GetSystemMetrics(win::SM_CYBORDER);
    }
  } else if (style & win::WS_DLGFRAME) {
    fx = win::GetSystemMetrics(win::SM_CXDLGFRAME);
    fy = win::GetSystemMetrics(win::SM_CYDLGFRAME);
  } else if (style & win::WS_BORDER) {
    fx = win::GetSystemMetrics(win::SM_CXBORDER);
    fy = win::GetSystemMetrics(win::SM_CYBORDER);
  }
  win::RECT& r = p->rgrc[0];
  r.left -= fx;
  r.right += fx;
  r.top -= fy + caption;
  r.bottom += fy;
}

}  // namespace

win::LRESULT CoolWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  const qvview::WindowProcedure running;
  CCoolWindow* w = WindowOf(hwnd);
  // A message the object claims ends here with result 0; neither the engine nor the cases below
  // see it.
  if (w && RunGuardedOr(hwnd, "message", true, [&] { return w->OnMessage(msg, wParam, lParam); })) return 0;
  win::LRESULT engineResult = 0;
  if (qvview::ProcND(hwnd, msg, wParam, lParam, &engineResult)) return engineResult;
  if (!w) {
    // Messages the system sends before WM_CREATE find no object and get default handling.
    if (msg == win::WM_CREATE) return CCoolWindow::HandleCreate(hwnd, lParam);
    return win::DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case win::WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<win::WINDOWPOS*>(lParam);
      // The outline depends on the size, so a pure move (SWP_NOSIZE) does not rebuild it.
      if (wp && !(wp->flags & win::SWP_NOSIZE)) ApplyRegion(w, hwnd, wp->cx, wp->cy, false);
      if (wp && !(wp->flags & win::SWP_NOSIZE)) {
        if (win::IsZoomed(hwnd))
          SetRootFlag(w->root(), L"maxed", true, L"");
        else if (!win::IsIconic(hwnd))
          SetRootFlag(w->root(), L"maxed", false, L"");
      }
      w->OnMessageDone(msg, wParam, lParam);
      return w->DefaultProc(msg, wParam, lParam);
    }
    case win::WM_NCCALCSIZE:
      // Only with a nonzero wParam does lParam point to NCCALCSIZE_PARAMS; otherwise it is a plain
      // RECT.
      if (w->CustomFrame && wParam) {
        AdjustCustomFrame(hwnd, reinterpret_cast<win::NCCALCSIZE_PARAMS*>(lParam));
        w->OnMessageDone(msg, wParam, lParam);
      }
      return w->DefaultProc(msg, wParam, lParam);
    case win::WM_CLOSE:
      // A window that may not close is hidden and stays alive; default handling would destroy it.
      if (!w->CloseAllowed) {
        win::ShowWindow(hwnd, win::SW_HIDE);
        return 0;
      }
      return w->DefaultProc(msg, wParam, lParam);
    case win::WM_NCACTIVATE:
      if (w->root()) SetRootFlag(w->root(), L"active", wParam != 0, L"");
      // Returning 1 lets the activation change go ahead, while skipping DefaultProc avoids the
      // system's own title bar drawing.
      return 1;
    case win::WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before the
      // comparison. Outside a modal run the default handling turns the command into WM_CLOSE.
      if ((wParam & 0xFFF0) == win::SC_CLOSE && w->ModalResult == -1) {
        CCoolWindow::CloseWithResult(w, 2);
        return 0;
      }
      return w->DefaultProc(msg, wParam, lParam);
    case win::WM_GETMINMAXINFO: {
      // Default handling comes first so that the limits set below are not overwritten by it.
      win::LRESULT r = w->DefaultProc(msg, wParam, lParam);
      auto* mmi = reinterpret_cast<win::MINMAXINFO*>(lParam);
      if (mmi && w->root()) {
        win::RECT wr, cr;
        win::GetWindowRect(hwnd, &wr);
        win::GetClientRect(hwnd, &cr);
        int minW = qvview::GetMinWidth(hwnd);
        int minH = qvview::GetMinHeight(hwnd, wr.right - wr.left);
        // The page's minimum is a client size. With a system frame the difference is added: a 400
        // wide window with a 384 wide client area adds 16.
        if (!w->CustomFrame) {
          minW += (wr.right - wr.left) - (cr.right - cr.left);
          minH += (wr.bottom - wr.top) - (cr.bottom - cr.top);
        }
        mmi->ptMinTrackSize = win::POINT{minW, minH};
        win::RECT wa;
        win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &wa, 0);
        mmi->ptMaxPosition = win::POINT{wa.left, wa.top};
        mmi->ptMaxSize = win::POINT{wa.right - wa.left, wa.bottom - wa.top};
      }
      w->OnMessageDone(msg, wParam, lParam);
      return r;
    }
    case win::WM_STYLECHANGED: {
      auto* ss = reinterpret_cast<win::STYLESTRUCT*>(lParam);
      htmlayout::dom::element root = w->root();
      if (ss && root && static_cast<int>(wParam) == win::GWL_STYLE) {
        // Only bits that changed touch the page, so attributes for unchanged styles stay as Attach
        // set them.
        win::DWORD lost = ss->styleOld & ~ss->styleNew, gained = ss->styleNew & ~ss->styleOld;
        if (lost & win::WS_CHILD) {
          root.remove_attribute(L"child");
          root.set_attribute(L"top", L"true");
        }
        if (gained & win::WS_CHILD) {
          root.remove_attribute(L"top");
          root.set_attribute(L"child", L"true");
        }
        if (lost & win::WS_BORDER) root.remove_attribute(L"border");
        if (gained & win::WS_BORDER) root.set_attribute(L"border", L"true");
        if (lost & win::WS_THICKFRAME) root.remove_attribute(L"resizable");
        if (gained & win::WS_THICKFRAME) root.set_attribute(L"resizable", L"true");
      }
      return w->DefaultProc(msg, wParam, lParam);
    }
    case win::WM_NCDESTROY: {
      // Read first, while the window still exists to be asked for its owner.
      win::HWND owner = win::GetWindow(hwnd, win::GW_OWNER);
      qvview::WindowDetachEventHandler(hwnd, &w->methodSink_);
      // Cut before OnDestroy, so a message sent from now on no longer reaches the object.
      win::SetWindowLongPtrW(hwnd, win::GWLP_USERDATA, 0);
      w->OnDestroy();
      win::LRESULT r = w->DefaultProc(msg, wParam, lParam);
      // The page goes with its window; the object may outlive both (modal runs).
      w->DetachRoot();
      qvview::DestroyView(hwnd);
      RemoveOpenWindow(w);
      if (owner) win::SetActiveWindow(owner);
      // Must stay the last use of w; the result was saved above for this reason.
      if (w->AutoDelete) delete w;
      return r;
    }
    default:
      return w->DefaultProc(msg, wParam, lParam);
  }
}

bool RegisterCoolWindowClasses(win::HICON icon) {
  win::WNDCLASSEXW wc{};
  wc.style = win::CS_DBLCLKS | win::CS_HREDRAW | win::CS_VREDRAW;
  wc.lpfnWndProc = &CoolWindowProc;
  wc.hInstance = g_libraryModule;
  wc.hIcon = icon;
  wc.hCursor = win::LoadCursorW(nullptr, win::IDC_ARROW);
  // A class background may be a system colour index plus one in place of a real brush.
  wc.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<std::uintptr_t>(win::COLOR_WINDOW + 1));
  wc.lpszClassName = L"CoolWindow";
  if (!win::RegisterClassExW(&wc)) return false;
  if (!RegisterAxHostClass()) {
    // Undoes the first registration, so a failed call leaves no class behind and can be repeated.
    win::UnregisterClassW(L"CoolWindow", g_libraryModule);
    return false;
  }
  return true;
}

bool RegisterCoolWindowClass(win::HICON icon) {
  if (!RegisterCoolWindowClasses(icon)) return false;
  // OnStart can create windows because the classes already exist; its result becomes the result of
  // the start.
  return g_coolApp ? g_coolApp->OnStart() : true;
}

// Blocks until the window closes or a result is set, then returns the code. The window is gone
// afterwards, but w is not deleted, because it is read after the window's end and remains the
// caller's.
int RunModalLoop(CCoolWindow* w) {
  w->AutoDelete = false;
  w->ModalResult = -1;
  win::HWND hwnd = w->hwnd();
  win::HWND owner = hwnd ? win::GetWindow(hwnd, win::GW_OWNER) : nullptr;
  // Set only if this run disabled the owner, so an inner run does not enable an owner that an
  // outer one disabled.
  bool reenable = false;
  if (owner && win::IsWindowEnabled(owner)) {
    win::EnableWindow(owner, 0);
    reenable = true;
  }
  // Stays the result if the window vanishes without a code, the message queue fails or the program
  // quits.
  int result = 2;
  bool quit = false;
  int quitCode = 0;
  if (hwnd && win::IsWindow(hwnd)) {
    const qvview::NestedLoop nested;
    win::MSG m;
    for (;;) {
      win::BOOL got = win::GetMessageW(&m, nullptr, 0, 0);
      if (got == 0) {
        // This loop has consumed WM_QUIT, so the code is kept and posted again at the end for the
        // outer loop.
        quit = true;
        quitCode = static_cast<int>(m.wParam);
        break;
      }
      if (got < 0) break;
      if (m.message == win::WM_CLOSE && m.hwnd == hwnd) {
        // The code is noted, and the message is still dispatched below so that the window really
        // closes.
        result = static_cast<int>(m.wParam);
      } else if (w->ModalResult != -1) {
        result = w->ModalResult;
        // No longer -1, so a later CloseWithResult posts WM_CLOSE instead of storing a code nobody
        // waits for.
        w->ModalResult = 0;
        break;
      }
      DrainGuiTasks();
      win::TranslateMessage(&m);
      // What an element's behavior throws (a list's bind) ends here too.
      RunGuarded(m.hwnd, "message", [&] { win::DispatchMessageW(&m); });
      qvview::Pump();
      // Without this test GetMessageW would go on waiting for a window that the dispatch has
      // destroyed.
      if (!win::IsWindow(hwnd)) break;
    }
  }
  // The owner is enabled before the window is destroyed; otherwise the system could not activate
  // it and would pick another window.
  if (reenable) win::EnableWindow(owner, 1);
  if (owner) win::SetActiveWindow(owner);
  if (hwnd && win::IsWindow(hwnd)) win::DestroyWindow(hwnd);
  if (quit) win::PostQuitMessage(quitCode);
  return result;
}
