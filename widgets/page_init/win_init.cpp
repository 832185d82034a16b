#include "widgets/page_init/win_init.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "platform/base/textconv.h"
#include "platform/win/dialogs.h"
#include "platform/win/win.h"
#include "widgets/page_init/page_rights.h"

namespace htmlayout {

namespace {

win_init_behavior g_winInit;

constexpr int kDefaultPageSize = 30;
const wchar_t kRightsFailed[] = L"网络异常,获得权限数据失败,请重新登录!";
const wchar_t kProductCaption[] = L"雀洛管理系统";

CBaseWindow* WindowOf(const dom::element& he) {
  win::HWND hwnd = qvview::GetViewWindow(he);
  if (!hwnd) return nullptr;
  auto* w = reinterpret_cast<CCoolWindow*>(win::GetWindowLongPtrW(hwnd, win::GWLP_USERDATA));
  return dynamic_cast<CBaseWindow*>(w);
}

int StoredPageSize(const std::string& registryName) {
  int size = kDefaultPageSize;
  try {
    std::string key = "local_pagesize_" + registryName;
    std::string value;
    soci::indicator ind = soci::i_null;
    // The column keeps whatever type the writer gave; read it as text.
    LocalConfigSession() << "select value from config where key=:k", soci::use(key, "k"),
        soci::into(value, ind);
    if (ind == soci::i_ok) size = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
  } catch (const std::exception&) {
    // An unreadable local file must not keep the page from opening.
    size = kDefaultPageSize;
  }
  return size;
}

std::wstring OptionValueText(const dom::element& option) {
  if (const wchar_t* v = option.get_attribute(L"value")) return v;
  return option.text();
}

void InitPageSize(const dom::element& root, const std::string& registryName) {
  dom::element sel = root.find_first(L"#sel_page_size");
  if (!sel) return;
  if (root.find_first(L"#btn_refresh")) {
    sel.set_attribute(L"editable", L"");
    sel.set_attribute(L"def_btn", L"#btn_refresh");
  }
  int size = StoredPageSize(registryName);
  const std::wstring sizeText = std::to_wstring(size);
  dom::element caption = sel.find_first(L"caption");
  bool matched = false;
  for (const dom::element& option : sel.select_all(L"option")) {
    if (OptionValueText(option) != sizeText) continue;
    option.set_state(STATE_CHECKED);
    if (caption) {
      caption.set_attribute(L"value", sizeText);
      caption.set_text(sizeText);
    }
    matched = true;
    break;
  }
  if (matched && caption) return;
  // A stored size out of the lists' range would lay out thousands of rows.
  if (size < 1 || size > 1000) size = kDefaultPageSize;
  const std::wstring shown = std::to_wstring(size);
  SetElemText(sel, L"caption", shown);
  if (caption) caption.set_attribute(L"value", shown);
}

dom::element ById(const dom::element& root, const std::wstring& id) {
  return root.find_first(L"[id=" + dom::QuoteSelectorValue(id) + L"]");
}

void ApplyRight(const dom::element& root, const PageRight& r, bool restrict) {
  switch (r.RightType) {
    case 0:
      if (dom::element e = ById(root, r.ElementName))
        e.set_style_attribute(L"display", restrict ? L"none" : nullptr);
      break;
    case 1:
      if (dom::element body = root.find_first(L"body")) {
        if (restrict)
          body.set_attribute(r.ElementName, L"");
        else
          body.remove_attribute(r.ElementName);
      }
      break;
    case 2:
      if (dom::element e = ById(root, r.ElementName)) {
        if (restrict)
          e.set_state(STATE_DISABLED);
        else
          e.set_state(0, STATE_DISABLED);
      }
      break;
    default:
      break;
  }
}

void InitRights(const dom::element& root, CBaseWindow* window, const std::string& name) {
  if (name == "LoginWindow" || name == "FeedBackWindow") return;
  PageRightsSource& source = GetPageRightsSource();
  if (!source.HasUser()) return;
  const std::wstring groups = source.GetUserGroupIds();
  if (groups == L"0") return;
  std::vector<PageRight> restricted, granted;
  try {
    restricted = source.GetRestrictedRights(name);
    if (!groups.empty()) granted = source.GetGrantedRights(name, groups);
  } catch (const std::exception& e) {
    // Fail closed: a page whose rights are unknown never shows.
    if (dom::element body = root.find_first(L"body")) body.set_style_attribute(L"display", L"none");
    const std::wstring text = kRightsFailed + db::ErrorMessageW(e);
    win::HWND hwnd = window->hwnd();
    win::MessageBoxW(hwnd, text.c_str(), kProductCaption, win::MB_ICONERROR);
    if (name == "main") {
      // Without rights the program cannot be used: the user logs in again.
      win::SetFocus(hwnd);
      win::PostQuitMessage(0);
    } else {
      CCoolWindow::CloseWithResult(window, 2);
    }
    return;
  }
  for (const PageRight& r : restricted) ApplyRight(root, r, true);
  for (const PageRight& r : granted) ApplyRight(root, r, false);
}

}  // namespace

win_init_behavior::win_init_behavior() : behavior(HANDLE_BEHAVIOR_EVENT, "win_init") {}

void win_init_behavior::attached(dom::element he) {
  Document* doc = he.document();
  const unsigned uid = he.uid();
  AttachBehaviorEventFunction(
      [doc, uid](BEHAVIOR_EVENT_PARAMS&) {
        // The page may have been rebuilt since: act on it only while it is there.
        dom::element page = doc ? doc->GetElementByUID(uid) : dom::element();
        if (page && page.is_connected()) InitPage(page);
        return false;
      },
      he, ComponentAttachedEvent);
}

void win_init_behavior::InitPage(const dom::element& page) {
  CBaseWindow* window = WindowOf(page);
  if (!window) return;
  const dom::element root = window->root();
  const std::string name = GetWindowRegistryName(window);
  InitPageSize(root, name);
  InitRights(root, window, name);
}

}  // namespace htmlayout
