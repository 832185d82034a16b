#include "app/base/base_window.h"

#include <soci/soci.h>

#include <algorithm>
#include <cwctype>
#include <vector>
#include <exception>

#include "app/base/cool_panel.h"
#include "app/base/table_text.h"
#include "app/base/validation.h"
#include "app/core/gui_task.h"
#include "app/core/named_objects.h"
#include "app/elements/element_helpers.h"
#include "app/host/ax_host.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/support/md5.h"
#include "platform/base/textconv.h"
#include "app/framework/view.h"
#include "platform/htmlayout/input.h"
#include "platform/htmlayout/value.h"
#include "platform/win/dialogs.h"

using htmlayout::dom::element;

namespace {

constexpr win::LONG kEnd = 0xFFFFFF;
// top-left, top-right (x mirrored), bottom-right (both mirrored), bottom-left (y mirrored)
const win::POINT kCorners[] = {
    {0, 4}, {1, 2}, {3, 0},       {kEnd, kEnd},  //
    {3, 0}, {1, 2}, {0, 4},       {kEnd, kEnd},  //
    {0, 1}, {1, 0}, {kEnd, kEnd},                //
    {1, 0}, {0, 1}, {kEnd, kEnd},
};

ImagePreviewFn g_imagePreview = nullptr;

constexpr unsigned kMenuItemClick = htmlayout::MENU_ITEM_CLICK;
constexpr int kContextMenuSinking =
    static_cast<int>(unsigned(htmlayout::CONTEXT_MENU_REQUEST) | unsigned(htmlayout::SINKING));

// The catalog key a list is bound to (its db-list method "sql").
std::string ListKey(const element& table) {
  if (!table) return {};
  json::value ret;
  if (!table.xcall("sql", {}, &ret)) return {};
  return ret.is_string() ? qv::WideToUtf8(ret.get_chars()) : std::string();
}

long long CellInt64(const soci::row& r) {
  if (r.size() == 0 || r.get_indicator(0) == soci::i_null) return 0;
  switch (r.get_properties(0).get_data_type()) {
    case soci::dt_integer:
      return r.get<int>(0);
    case soci::dt_long_long:
      return r.get<long long>(0);
    case soci::dt_unsigned_long_long:
      return static_cast<long long>(r.get<unsigned long long>(0));
    case soci::dt_double:
      return static_cast<long long>(r.get<double>(0));
    case soci::dt_string:
      return std::atoll(r.get<std::string>(0).c_str());
    default:
      return 0;
  }
}

// Runs the statement with the members of `named` bound by name; rows go to onRow.
void RunNamed(soci::session& session, const std::string& sql, const db::SqlValue& named,
              const RowCallback& onRow = {}) {
  CAnyTypeHolderList holders;  // outlives the statement
  soci::statement st(session);
  BindJsonValue(std::string(), st, holders, named);
  soci::row row;
  if (onRow) st.exchange(soci::into(row));
  st.alloc();
  st.prepare(sql);
  st.define_and_bind();
  bool got = st.execute(true);
  while (onRow && got) {
    if (!onRow(row)) break;
    got = st.fetch();
  }
}

void Message(win::HWND owner, const wchar_t* text, bool warning) {
  win::MessageBoxW(owner, text, kProductCaption, win::MB_OK | (warning ? win::MB_ICONWARNING : 0));
  if (owner) win::SetFocus(owner);
}

}  // namespace

void SetImagePreviewFunction(ImagePreviewFn fn) {
  g_imagePreview = fn;
}

element MenuOwnerOf(const element& item) {
  element menu = item.find_nearest_parent(L"menu, popup");
  if (!menu) return item;
  element owner = menu.parent();
  return owner ? owner : item;
}

std::string LayoutDigest(const wchar_t* captions) {
  return Utf16Md5Hex(captions ? captions : L"");
}

std::string LayoutKeyOf(const std::string& listKey, const wchar_t** captions) {
  const wchar_t* own = GetCatalogCaptions(listKey);
  if (own && *own && !std::wcschr(own, L'(')) {
    std::string other = qv::WideToUtf8(own);
    if (captions) *captions = GetCatalogCaptions(other);
    return other;
  }
  if (captions) *captions = own;
  return listKey;
}

CBaseWindow::CBaseWindow() = default;
CBaseWindow::~CBaseWindow() = default;

namespace {

// A function key that nothing in a child window's page took (the window of a tab of
// the main window) goes on to the page of the top-level window that holds it, whose
// menu may name the key. Only as it bubbles: the child's own page had it first.
bool PassFunctionKeyOn(win::HWND hwnd, const element& root, const htmlayout::KEY_PARAMS& k) {
  if (k.cmd != htmlayout::KEY_DOWN || k.key_code < 0x70 || k.key_code > 0x87 ||
      (k.alt_state & (htmlayout::CONTROL_KEY_PRESSED | htmlayout::ALT_KEY_PRESSED)))
    return false;
  if (!hwnd || !(win::GetWindowLongPtrW(hwnd, win::GWL_STYLE) & win::WS_CHILD)) return false;
  win::HWND top = win::GetAncestor(hwnd, win::GA_ROOT);
  htmlayout::Document* doc = top && top != hwnd ? qvview::GetViewDocument(top) : nullptr;
  if (!doc || !doc->root() || doc == root.document()) return false;
  return htmlayout::input::Key(*doc, k.key_code, k.alt_state, 0);
}

// Escape that nothing in the page took, in a dialog: a window of its own that runs
// modally or pops up (a tab's window and the main window are no dialogs). An open
// drop-down or popup takes it first, as the engine closes it.
bool IsDialogEscape(const CBaseWindow& w, const element& root, const htmlayout::KEY_PARAMS& k) {
  if (k.cmd != htmlayout::KEY_DOWN || k.key_code != htmlayout::VK_ESCAPE ||
      (k.alt_state & (htmlayout::CONTROL_KEY_PRESSED | htmlayout::ALT_KEY_PRESSED)))
    return false;
  const win::HWND hwnd = w.hwnd();
  if (!hwnd) return false;
  const auto style = win::GetWindowLongPtrW(hwnd, win::GWL_STYLE);
  if (style & win::WS_CHILD) return false;
  if (!w.ModalFlag && !(style & win::WS_POPUP)) return false;
  return root && !root.find_first(L":popup");
}

}  // namespace

bool CBaseWindow::HandleEvent(const element& he, unsigned group, void* params) {
  if (group == htmlayout::HANDLE_KEY && params) {
    const auto& key = *static_cast<const htmlayout::KEY_PARAMS*>(params);
    if (PassFunctionKeyOn(hwnd(), root(), key)) return true;
    if (IsDialogEscape(*this, root(), key)) {
      // Acted on after the key's delivery: the cancel may close the page the key is in.
      const win::HWND self = hwnd();
      PostGuiTask([self, this] {
        if (win::IsWindow(self) &&
            win::GetWindowLongPtrW(self, win::GWLP_USERDATA) == reinterpret_cast<win::LONG_PTR>(this))
          OnEscapeKey();
      });
      return true;
    }
  }
  static const EventMapEntry kBaseMap[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".tab_head_config", kMenuItemClick,
               &CBaseWindow::OnTabHeadConfig),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".tab_head_save_lo", kMenuItemClick,
               &CBaseWindow::OnTabHeadSaveLayout),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".tab_head_reset_lo", kMenuItemClick,
               &CBaseWindow::OnTabHeadResetLayout),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "table.listview > tr.header", kContextMenuSinking,
               &CBaseWindow::OnListHeaderMenuRequest),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".edit_with_btn btn", htmlayout::BUTTON_CLICK,
               &CBaseWindow::OnExpandEditButton),
      QV_EVENT(htmlayout::HANDLE_MOUSE, "#popup_picture_preview", htmlayout::MOUSE_DOWN,
               &CBaseWindow::OnPicturePreviewMouse),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".tab_head_copy", kMenuItemClick,
               &CBaseWindow::OnTabHeadCopy),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK,
               &CBaseWindow::OnCancelButton),
      {},
  };
  return DispatchEventMap(this, kBaseMap, he, group, params) || CCoolWindow::HandleEvent(he, group, params);
}

bool CBaseWindow::OnCancelButton(const element&) {
  // a tab's window lives as long as its tab; only a window of its own closes here
  if (!hwnd() || (win::GetWindowLongPtrW(hwnd(), win::GWL_STYLE) & win::WS_CHILD)) return false;
  if (CanClose()) CloseWithResult(this, 2);
  return true;
}

void CBaseWindow::OnEscapeKey() {
  if (!root()) return;
  // The page's cancel button, as if clicked, so the window's own cancel runs.
  for (const element& b : root().select_all(L".btn_cancel, #btn_cancel"))
    if (b.is_visible() && !b.get_state(htmlayout::STATE_DISABLED)) {
      b.send_event(htmlayout::BUTTON_CLICK, 0, b);
      return;
    }
  if (CanClose()) CloseWithResult(this, 2);
}

bool CBaseWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg == win::WM_SYSCOMMAND && (wParam & 0xFFF0) == win::SC_CLOSE && !CanClose()) return true;
  return CCoolWindow::OnMessage(msg, wParam, lParam);
}

namespace {
std::vector<WindowDestroyObserver>& DestroyObservers() {
  static std::vector<WindowDestroyObserver> observers;
  return observers;
}
}  // namespace

void AddWindowDestroyObserver(WindowDestroyObserver observer) {
  auto& list = DestroyObservers();
  if (observer && std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void CBaseWindow::OnDestroy() {
  for (WindowDestroyObserver observer : DestroyObservers()) observer(this);
  CCoolWindow::OnDestroy();
}

bool CBaseWindow::PreCreate(htmlayout::WindowCreateParams& params, void* param) {
  if ((params.style & win::WS_CHILD) && params.parent) params.exStyle &= ~win::WS_EX_LAYERED;
  if (!ModalFlag && params.parent) params.style &= 0x7F77FFFF;
  // A window opened in a tab's panel is a child of the panel, drawn inside the main
  // window's workspace, whatever style its class uses when it runs on its own.
  if (!ModalFlag && IsCoolPanel(params.parent)) {
    params.style = (params.style & ~win::WS_POPUP) | win::WS_CHILD;
    params.exStyle &= ~win::WS_EX_LAYERED;
  }
  return CCoolWindow::PreCreate(params, param);
}

const win::POINT* CBaseWindow::GetRegionPoints() {
  return kCorners;
}

win::LRESULT CBaseWindow::OnCreateControl(qvview::NMHL_CREATE_CONTROL* p) {
  std::wstring type;
  if (p && p->he && p->he.tag() == L"widget") {
    type = p->he.get_attribute(L"type", L"");
    for (auto& c : type) c = static_cast<wchar_t>(std::towlower(c));
    if (type == L"wnd") {
      std::wstring cls = p->he.get_attribute(L"wnd_class", L"");
      std::wstring key = p->he.get_attribute(L"wnd_name", L"");
      if (!cls.empty()) {
        win::HWND panel = CreateCoolPanel(hwnd_, cls, key.empty() ? cls : key, p->he.uid());
        if (panel) {
          p->outControlHwnd = panel;
          controls_[p->he.uid()] = panel;
        }
      }
    }
  }
  win::LRESULT r = CCoolWindow::OnCreateControl(p);
  if (p && p->he && type == L"activex") {
    if (!p->outControlHwnd) p->outControlHwnd = CreateAxHostWindow(hwnd_, p->he);
    if (p->outControlHwnd) controls_[p->he.uid()] = p->outControlHwnd;
  }
  return r;
}

win::HWND CBaseWindow::GetControlWindow(const element& widget) const {
  if (!widget) return nullptr;
  auto it = controls_.find(widget.uid());
  if (it == controls_.end() || !win::IsWindow(it->second)) return nullptr;
  return it->second;
}

void* CBaseWindow::QueryActiveXControl(const char* selector, const char* interfaceId) {
  element e = FindCtrl(this, selector);
  CActiveXWnd* ax = FindAxHostWindow(GetControlWindow(e));
  if (!ax) return nullptr;
  void* out = nullptr;
  return ax->QueryAxControl(interfaceId, &out) == S_OK ? out : nullptr;
}

void CBaseWindow::SetTitle(const wchar_t* text) {
  const std::wstring t = text ? text : L"";
  if (hwnd_) win::SetWindowTextW(hwnd_, t.c_str());
  if (element e = FindCtrl(this, ".sys_caption .sys_title")) e.set_value(json::value(t));
}

bool CBaseWindow::ValidateInputs(const wchar_t* containerSelector) {
  return ValidateInputsUnder(hwnd_, root_, containerSelector);
}

// ---- base map handlers ----

void CBaseWindow::OnTabHeadConfig(const element& item) {
  element owner = MenuOwnerOf(item);
  owner.set_state(0, htmlayout::STATE_CHECKED);
  element table = owner.find_nearest_parent(L"table");
  if (!table) return;
  win::HWND top = hwnd_ ? win::GetAncestor(hwnd_, win::GA_ROOT) : nullptr;
  RunWindowModalByName("TabHeaderConfig", top, &table, nullptr);
}

void CBaseWindow::OnTabHeadSaveLayout(const element& item) {
  element owner = MenuOwnerOf(item);
  owner.set_state(0, htmlayout::STATE_CHECKED);
  bool saved = false;
  try {
    element table = owner.find_nearest_parent(L"table");
    element header = table ? table.find_first(L"tr") : element();
    const std::string key = ListKey(table);
    if (header && !key.empty()) {
      std::wstring data;
      for (unsigned i = 0; i < header.children_count(); ++i) {
        element cell = header.child(i);
        const wchar_t* hf = cell.get_attribute(L"hf");
        if (!hf) break;
        data += L"(" + std::wstring(hf) + L"," + std::to_wstring(cell.get_location().width()) + L")";
      }
      const wchar_t* captions = nullptr;
      const std::string layoutKey = LayoutKeyOf(key, &captions);
      const std::string name = "lo_" + layoutKey + "_" + LayoutDigest(captions);
      soci::session* s = CreateDbConnection();
      RunNamed(*s,
               "replace into g_cfg_ui_layout(Type, UserID, LayoutName, LayoutData) values(1, @cur_user_id, "
               ":LayoutName, :LayoutData)",
               db::SqlValue::MakeMap({{"LayoutName", name}, {"LayoutData", qv::WideToUtf8(data)}}));
      RemoveTimedObject(name);
      saved = true;
    }
  } catch (const std::exception&) {
    saved = false;
  }
  Message(hwnd_, saved ? L"保存成功" : L"保存失败", !saved);
}

bool CBaseWindow::OnTabHeadResetLayout(const element& item, void*) {
  element owner = MenuOwnerOf(item);
  owner.set_state(0, htmlayout::STATE_CHECKED);
  element table = owner.find_nearest_parent(L"table");
  element header = table ? table.find_first(L"tr") : element();
  const std::string key = ListKey(table);
  if (!header || key.empty()) return false;
  const std::string digest = LayoutDigest(GetCatalogCaptions(key));
  const std::string names[2] = {"lo_" + key + "_" + digest, "sql_" + key + "_" + digest};
  bool ok = true;
  try {
    soci::session* s = CreateDbConnection();
    for (int i = 0; i < 2; ++i) {
      long long recId = 0;
      bool found = false;
      RunNamed(*s,
               "select RecID from g_cfg_ui_layout where UserID=@cur_user_id and LayoutName=:LayoutName and "
               "Type=:Type",
               db::SqlValue::MakeMap({{"LayoutName", names[i]}, {"Type", i == 0 ? 1 : 0}}),
               [&](const soci::row& r) {
                 recId = CellInt64(r);
                 found = true;
                 return false;
               });
      if (found)
        RunNamed(*s,
                 i == 0 ? "delete from g_cfg_ui_layout where RecID=:RecID  "
                        : "delete from g_cfg_ui_layout where RecID=:RecID ",
                 db::SqlValue::MakeMap({{"RecID", recId}}));
    }
  } catch (const std::exception&) {
    ok = false;
  }
  if (ok) Message(hwnd_, L"重置成功", false);
  RemoveTimedObject(names[0]);
  RemoveTimedObject(names[1]);
  table.xcall("refresh", {});
  return true;
}

bool CBaseWindow::OnListHeaderMenuRequest(const element& header, void*) {
  const std::string key = ListKey(header.parent());
  const wchar_t* captions = key.empty() ? nullptr : GetCatalogCaptions(key);
  // not handled: the menu opens
  return !(captions && *captions);
}

bool CBaseWindow::OnExpandEditButton(const element& button, void*) {
  element input = button.prev_sibling();
  if (!input) return false;
  if (!input.find_nearest_parent(L"[expand_edit]")) return false;
  const std::wstring old = ValueToText(input.get_value(), L"", false);
  const bool readonly = input.has_attribute(L"readonly");
  json::value prm = json::value::make_map();
  prm.set_item("txt", json::value(old));
  prm.set_item("readonly", json::value(readonly ? L"1" : L"0"));
  int result = RunWindowModalByName("ExpandEditDisplayWindow", hwnd_, &prm, nullptr);
  if (result == 1 && !readonly) {
    json::value txt = prm.get_item("txt");
    std::wstring now = txt.is_string() ? txt.get_chars() : txt.to_string();
    if (now != old) {
      input.set_value(json::value(now));
      input.set_attribute(L"changed", L"true");
      input.post_event(htmlayout::EDIT_VALUE_CHANGED, 0, input);
    }
  }
  return true;
}

bool CBaseWindow::OnPicturePreviewMouse(const element& box, void* params) {
  auto* mp = static_cast<htmlayout::MOUSE_PARAMS*>(params);
  if (!mp) return false;
  // the zoom icon is the box's foreground image; pages place it with foreground-position
  if (!box.get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS).contains(mp->pos_document)) return false;
  element img = box.find_first(L"img");
  if (!img) return false;
  const wchar_t* url = img.get_attribute(L"pic_thumbnail");
  if (!url) url = img.get_attribute(L"src");
  if (!url || !g_imagePreview) return false;
  return g_imagePreview(L"图片预览", url, hwnd_);
}

void CBaseWindow::OnTabHeadCopy(const element& item) {
  element owner = MenuOwnerOf(item);
  owner.set_state(0, htmlayout::STATE_CHECKED);
  element table = owner.find_nearest_parent(L"table");
  if (!table) return;
  CopyTextToClipboard(CollectSelectedCellsText(table));
}
