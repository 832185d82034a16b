/*
 * Shows a tree filled from a catalogue statement and hands the double-clicked node's number back
 * to the opener. The opener's map travels both ways: OnCreate takes the statement key from it and
 * LoadTree binds the tree, then the double click writes the choice into it and closes the window
 * with 1.
 */
#include "services/basic_tools/tree_selector_window.h"

#include <string>

#include "app/elements/element_helpers.h"
#include "db/catalog/sql_catalog.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"

using htmlayout::dom::element;

namespace {

const wchar_t kCaption[] = L"雀洛管理系统";

// The node's value as a decimal integer; 0 when it is absent or not wholly a number
// ("12abc" is no 12), or out of range.
int NodeValue(const element& node) {
  const wchar_t* v = node.get_attribute(L"value");
  if (!v || !*v) return 0;
  const wchar_t* p = v;
  const bool minus = *p == L'-';
  if (*p == L'-' || *p == L'+') ++p;
  if (!*p) return 0;
  long long n = 0;
  for (; *p; ++p) {
    if (*p < L'0' || *p > L'9') return 0;
    n = n * 10 + (*p - L'0');
    // Checked after each digit, so n cannot overflow; 2147483648 itself passes here because
    // -2147483648 is still a valid int, and the last test rejects the positive one.
    if (n > 2147483648LL) return 0;
  }
  if (minus) n = -n;
  return n < -2147483648LL || n > 2147483647LL ? 0 : static_cast<int>(n);
}

}  // namespace

const WindowClassRegistration& CCommonTreeSelectorWindow::Registration() {
  static const WindowClassRegistration r{"CommonTreeSelectorWindow", "CCommonTreeSelectorWindow",
                                         L"setting/right_setting/common_tree_selector.html", L"选择", 800, 600,
                                         0x90CF0000, 0x90CF0000, 0};
  return r;
}

void CCommonTreeSelectorWindow::OnCreate(void* param) {
  // Borrowed from the opener, not copied: the map must stay alive until the window has closed.
  map_ = static_cast<json::value*>(param);
  if (!map_) {
    win::MessageBoxW(hwnd(), L"无效的传入参数！", kCaption, win::MB_OK | win::MB_ICONWARNING);
    // Posted rather than sent, so the close is handled after OnCreate has returned.
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  const std::string key = qv::WideToUtf8(map_->get_item("SQL_Name").to_string());
  if (key.empty()) {
    win::MessageBoxW(hwnd(), L"无效的数据绑定!", kCaption, win::MB_OK | win::MB_ICONWARNING);
    return;
  }
  LoadTree(key);
}

bool CCommonTreeSelectorWindow::LoadTree(const std::string& key) {
  element tree = FindCtrl(this, "#common_tree");
  if (!tree) return false;
  // Only statements of the catalogue: the map's text is never run as SQL.
  if (!IsCatalogKey(key)) {
    win::MessageBoxW(hwnd(), L"无效的数据绑定!", kCaption, win::MB_OK | win::MB_ICONWARNING);
    return false;
  }
  // Anything but true from bind_tree counts as a failure, as does a failed call.
  json::value result;
  // The tree's db-list binding reads the rows (retrying once after a lost connection).
  if (!tree.xcall("bind_tree", {json::value(key)}, &result) || result != json::value(true)) {
    win::MessageBoxW(hwnd(), L"网络错误，请重试", kCaption, win::MB_OK | win::MB_ICONWARNING);
    return false;
  }
  return true;
}

bool CCommonTreeSelectorWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#common_tree option", MOUSE_DCLICK | SINKING,
               &CCommonTreeSelectorWindow::OnNodeDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CCommonTreeSelectorWindow::OnNodeDoubleClick() {
  element tree = FindCtrl(this, "#common_tree");
  // Takes the tree's current option rather than the event's element, so a double click with
  // nothing current gets the prompt.
  element current = tree ? tree.find_first(L"option:current") : element();
  if (!current) {
    win::MessageBoxW(hwnd(), L"请选中要选择的节点!", kCaption, win::MB_OK | win::MB_ICONWARNING);
    return;
  }
  if (!map_) return;
  // Written before closing, so the value is in place when the opener sees the result 1.
  map_->set_item("Value", json::value(NodeValue(current)));
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CCommonTreeSelectorWindow);
