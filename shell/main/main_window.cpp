#include "shell/main/main_window.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/base/cool_panel.h"
#include "app/base/embedded_window.h"
#include "app/base/validation.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/registry/main_window_param.h"
#include "db/soci/db_error.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/main_window_link.h"
#include "services/crm_utils/crm_macros.h"
#include "shell/login/user_rights.h"
#include "shell/push/push_service.h"

using htmlayout::dom::element;

namespace {

CMainWindow* g_main = nullptr;
CSystemTray g_tray;

std::vector<LogoutHook>& Hooks() {
  static std::vector<LogoutHook> hooks;
  return hooks;
}

constexpr char kMainName[] = "main";
// Posted to the main window when a window in one of its tabs went.
constexpr win::UINT kTabWindowGone = win::WM_USER + 0x101;

// A tab's window closing by itself (its own close button, a script's close) takes its
// tab along; the tab is removed once the window's destruction is over.
void OnWindowDestroyed(CBaseWindow* w) {
  if (!g_main || !w || !w->hwnd() || w == g_main) return;
  win::HWND panel = win::GetParent(w->hwnd());
  if (IsCoolPanel(panel) && win::GetParent(panel) == g_main->hwnd())
    win::PostMessageW(g_main->hwnd(), kTabWindowGone, 0, 0);
}

std::wstring AttrText(const std::wstring& v) {
  std::wstring out;
  for (wchar_t c : v) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// ---- tray ----

CSystemTray& GetSystemTray() {
  return g_tray;
}

bool CSystemTray::Show(win::HWND owner, const std::wstring& tip) {
  if (shown_) Remove();
  data_ = win::NotifyIconData{owner, 1, kCallbackMessage, tip};
  shown_ = win::Shell_NotifyIconW(win::NIM_ADD, data_) != 0;
  return shown_;
}

void CSystemTray::Remove() {
  if (!shown_) return;
  win::Shell_NotifyIconW(win::NIM_DELETE, data_);
  shown_ = false;
}

bool CSystemTray::Readd() {
  if (!data_.hwnd) return false;
  shown_ = win::Shell_NotifyIconW(win::NIM_ADD, data_) != 0;
  return shown_;
}

// ---- logout hooks ----

void RegisterLogoutHook(LogoutHook hook) {
  auto& hooks = Hooks();
  if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void UnregisterLogoutHook(LogoutHook hook) {
  auto& hooks = Hooks();
  hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

// ---- main window ----

const WindowClassRegistration& CMainWindow::Registration() {
  static const WindowClassRegistration r = *FindWindowClassData(kMainName);
  return r;
}

CMainWindow* CMainWindow::Instance() {
  return g_main;
}

CMainWindow::~CMainWindow() {
  if (g_main == this) g_main = nullptr;
}

void CMainWindow::OnCreate(void* param) {
  g_main = this;
  AddWindowDestroyObserver(&OnWindowDestroyed);
  taskbarCreated_ = win::RegisterWindowMessageW(L"TaskbarCreated");
  GetSystemTray().Show(hwnd(), kProductCaption);
  HideForbiddenItems();
  StartPushService();
  // The SMS and mail windows copy these name lists per use.
  CrmUtils::InitMailMacroTable();
  CrmUtils::InitSmsMacroTables();
  // Posted: the welcome page reads the server, and the main window shows first.
  if (param == kMainWindowAtLogin)
    PostGuiTask([] {
      if (CMainWindow* main = Instance()) OpenTab("WelcomeWindow", main, L"WelcomeWindow", L"欢迎");
    });
}

void CMainWindow::HideForbiddenItems() {
  const std::wstring failure = L"网络异常,获得权限数据失败,请重新登录!";
  try {
    for (const element& item : root().select_all(L"li[target]")) {
      std::wstring id = item.get_attribute(L"id", L"");
      if (!BasicTools::HasRight(kMainName, id)) item.set_style_attribute(L"display", L"none");
    }
  } catch (const std::exception& e) {
    // Without the rights table no menu decision can be made: the user logs in again.
    win::MessageBoxW(hwnd(), (failure + db::ErrorMessageW(e)).c_str(), kProductCaption,
                     win::MB_OK | win::MB_ICONWARNING);
    win::SetFocus(hwnd());
    win::PostQuitMessage(0);
  }
}

void CMainWindow::OnDestroy() {
  GetSystemTray().Remove();
  if (g_main == this) g_main = nullptr;
  if (!loggingOff_) win::PostQuitMessage(0);
  CBaseWindow::OnDestroy();
}

bool CMainWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (taskbarCreated_ && msg == taskbarCreated_) {
    GetSystemTray().Readd();
    return true;
  }
  if (msg == kTabWindowGone) {
    RemoveClosedTabs();
    return true;
  }
  if (msg == CSystemTray::kCallbackMessage) {
    if (lParam == win::WM_LBUTTONDBLCLK || lParam == win::WM_LBUTTONUP) {
      win::ShowWindow(hwnd(), win::SW_SHOWNORMAL);
      win::SetForegroundWindow(hwnd());
    }
    return true;
  }
  return CBaseWindow::OnMessage(msg, wParam, lParam);
}

bool CMainWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_restore", BUTTON_CLICK, &CMainWindow::OnRestore),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_logout", BUTTON_CLICK, &CMainWindow::Logout),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_exit", BUTTON_CLICK, &CMainWindow::OnExit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_strip .tab_close", BUTTON_CLICK, &CMainWindow::OnTabClose),
      {},
  };
  if (group == HANDLE_BEHAVIOR_EVENT && OnMenuItemClick(he, prm)) return true;
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CMainWindow::OnMenuItemClick(const element&, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  if (!p || p->cmd != htmlayout::MENU_ITEM_CLICK) return false;
  // A posted click names the item as its source; a user's click may come from an
  // element inside the item.
  element item = p->he ? p->he : p->heTarget;
  if (item && !item.test(L"li[target]")) item = item.find_nearest_parent(L"li[target]");
  if (!item || item.root() != root()) return false;
  OpenMenuItem(item);
  return true;
}

namespace {
// The areas reach the main window through these; it sits above them all.
const bool g_linked = [] {
  BasicTools::MainWindowCalls calls;
  calls.openTab = [](const char* name, const std::wstring& tabId, const std::wstring& caption) {
    return CMainWindow::OpenTab(name, nullptr, tabId, caption);
  };
  calls.root = [] {
    CMainWindow* main = CMainWindow::Instance();
    return main ? main->root() : element();
  };
  calls.mayOpenMenuItem = &CMainWindow::MayOpenMenuItem;
  BasicTools::SetMainWindowCalls(calls);
  return true;
}();
}  // namespace

bool CMainWindow::MayOpenMenuItem(const element& item) {
  const std::wstring id = item ? item.get_attribute(L"id", L"") : std::wstring();
  try {
    return BasicTools::HasRight(kMainName, id);
  } catch (const std::exception&) {
    return false;
  }
}

bool CMainWindow::OpenMenuItem(const element& item) {
  if (!MayOpenMenuItem(item)) return false;
  const std::string target = qv::WideToUtf8(item.get_attribute(L"target", L""));
  if (target.empty()) return false;
  // A dialog that shows one of several lists learns which from the item's `page`; a
  // modeless window would outlive the map, so it gets none.
  json::value pageParam;
  void* param = nullptr;
  if (item.has_attribute(L"page")) {
    pageParam = json::value::make_map();
    pageParam.set_item("value", json::value(item.get_attribute_int(L"page", 0)));
    param = &pageParam;
  }
  if (const wchar_t* dlg = item.get_attribute(L"dlg")) {
    if (std::wstring(dlg) == L"modeless")
      return OpenWindowByName(hwnd(), nullptr, target.c_str(), nullptr, true, nullptr) != nullptr;
    RunWindowModalByName(target.c_str(), hwnd(), param, nullptr);
    return true;
  }
  std::wstring caption = item.get_attribute(L"caption", L"");
  if (caption.empty()) caption = item.text();
  return OpenTab(target.c_str(), this, qv::Utf8ToWide(target), caption);
}

bool CMainWindow::OpenTab(const char* name, CMainWindow* main, const std::wstring& tabId,
                          const std::wstring& caption) {
  if (!main) main = Instance();
  if (!main || !name || !*name || tabId.empty()) return false;
  element tabs = FindCtrl(main, "#main_tabs");
  element strip = FindCtrl(main, "#tab_strip");
  element panels = FindCtrl(main, "#tab_panels");
  if (!tabs || !strip || !panels) return false;
  const std::wstring quoted = htmlayout::dom::QuoteSelectorValue(tabId);
  if (element open = strip.find_first(L":root > [panel=" + quoted + L"]")) {
    element panel = panels.find_first(L":root > [name=" + quoted + L"]");
    element widget = panel ? panel.find_first(L"widget") : element();
    if (CBaseWindow* shown = GetPanelWindow(main->GetControlWindow(widget))) {
      tabs.set_value(json::value(tabId));
      // Chosen again from the menu: the keys typed next go to the tab's page (a desk's
      // scan field keeps its focus), not to the menu that was clicked.
      win::SetFocus(shown->hwnd());
      return true;
    }
    // Its window closed itself: the tab is made anew rather than shown empty.
    open.destroy();
    if (panel) panel.destroy();
  }
  htmlayout::Document& doc = *strip.document();
  // The window is made before its tab: a window that cannot be opened (its box saying
  // so is up meanwhile) never shows an empty tab.
  element panel = element::create(doc, L"div");
  panel.set_attribute(L"name", tabId);
  panels.append(panel);
  // Markup, not element::create: the page reports widgets that enter it as markup,
  // and the report makes the panel that opens the window.
  panel.set_html(L"<widget type=\"wnd\" wnd_class=\"" + AttrText(qv::Utf8ToWide(name)) + L"\" wnd_name=\"" +
                 AttrText(tabId) + L"\" sys_menu=\"" +
                 AttrText(L"#tab_strip > [panel=" + quoted + L"] > .sys_menu") + L"\"></widget>");
  element widget = panel.find_first(L"widget");
  if (!main->GetControlWindow(widget)) {
    panel.destroy();
    return false;
  }
  element tab = element::create(doc, L"li");
  tab.set_attribute(L"panel", tabId);
  element title = element::create(doc, L"span", caption);
  title.set_attribute(L"class", L"tab_caption");
  tab.append(title);
  element sysMenu = element::create(doc, L"span");
  sysMenu.set_attribute(L"class", L"sys_menu");
  tab.append(sysMenu);
  element close = element::create(doc, L"button", L"×");
  close.set_attribute(L"class", L"tab_close");
  close.set_attribute(L"title", L"关闭");
  tab.append(close);
  strip.append(tab);
  tabs.set_value(json::value(tabId));
  return true;
}

CBaseWindow* CMainWindow::ActiveTabWindow() const {
  element tabs = FindCtrl(this, "#main_tabs");
  element panels = FindCtrl(this, "#tab_panels");
  if (!tabs || !panels) return nullptr;
  std::wstring selected = tabs.get_value().to_string();
  if (selected.empty()) return nullptr;
  element panel = panels.find_first(L":root > [name=" + htmlayout::dom::QuoteSelectorValue(selected) + L"]");
  element widget = panel ? panel.find_first(L"widget") : element();
  return GetPanelWindow(GetControlWindow(widget));
}

CBaseWindow* CMainWindow::TabWindow(const element& tab) const {
  element panels = FindCtrl(this, "#tab_panels");
  const wchar_t* id = tab ? tab.get_attribute(L"panel") : nullptr;
  if (!panels || !id) return nullptr;
  element panel = panels.find_first(L":root > [name=" + htmlayout::dom::QuoteSelectorValue(id) + L"]");
  element widget = panel ? panel.find_first(L"widget") : element();
  return GetPanelWindow(GetControlWindow(widget));
}

bool CMainWindow::CloseTab(const element& tab) {
  if (!tab) return false;
  if (CBaseWindow* w = TabWindow(tab)) {
    // the system close command, so a window that refuses to close keeps its tab
    win::HWND h = w->hwnd();
    win::SendMessageW(h, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
    if (win::IsWindow(h)) return false;
  }
  RemoveClosedTabs();
  return true;
}

void CMainWindow::OnTabClose(const element& button) {
  CloseTab(button.find_nearest_parent(L"li[panel]"));
}

void CMainWindow::RemoveClosedTabs() {
  element tabs = FindCtrl(this, "#main_tabs");
  element strip = FindCtrl(this, "#tab_strip");
  element panels = FindCtrl(this, "#tab_panels");
  if (!tabs || !strip || !panels) return;
  std::wstring selected = tabs.get_value().to_string();
  bool selectedGone = false;
  for (const element& tab : strip.select_all(L":root > li[panel]")) {
    if (TabWindow(tab)) continue;
    std::wstring id = tab.get_attribute(L"panel", L"");
    if (id == selected) selectedGone = true;
    if (element panel = panels.find_first(L":root > [name=" + htmlayout::dom::QuoteSelectorValue(id) + L"]"))
      panel.destroy();  // its widget's panel window goes with it
    tab.destroy();
  }
  if (!selectedGone) return;
  unsigned n = strip.children_count();
  tabs.set_value(json::value(n ? strip.child(n - 1).get_attribute(L"panel", L"") : std::wstring()));
}

void CMainWindow::OnRestore() {
  if (auto* w = dynamic_cast<CEmbeddedWindow*>(ActiveTabWindow())) w->Restore();
}

void CMainWindow::OnExit() {
  win::DestroyWindow(hwnd());
}

void CMainWindow::Logout() {
  loggingOff_ = true;
  for (LogoutHook hook : std::vector<LogoutHook>(Hooks())) hook();
  CloseDbConnection();
  BasicTools::ResetLoginState();
  // Nothing else could end the program without a login window.
  if (!OpenWindowByName(nullptr, nullptr, "LoginWindow", nullptr, true, nullptr)) win::PostQuitMessage(0);
  win::DestroyWindow(hwnd());
}

QV_REGISTER_WINDOW(CMainWindow);
