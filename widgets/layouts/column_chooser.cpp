#include "widgets/layouts/column_chooser.h"

#include <soci/soci.h>
#include <set>

#include "app/base/layout_text.h"
#include "app/common/dialogs.h"
#include "app/core/named_objects.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kProductCaption[] = L"雀洛管理系统";

// The layout key and its captions, following a reference to another key once; false
// when there are none.
bool LayoutKeyAndCaptions(const std::string& key, std::string* layoutKey, std::wstring* captions) {
  const wchar_t* caps = nullptr;
  *layoutKey = LayoutKeyOf(key, &caps);
  if (!caps || !*caps) return false;
  *captions = caps;
  return true;
}

std::string NameOf(const char* prefix, const std::string& layoutKey, const std::wstring& captions) {
  return prefix + layoutKey + "_" + LayoutDigest(captions.c_str());
}

std::wstring Group(const element& option) {
  return L"(" + option.get_attribute(L"value", L"") + L"," + option.text() + L")";
}

}  // namespace

std::wstring LoadChooserLayout(const std::string& key) {
  std::string layoutKey;
  std::wstring captions;
  if (!LayoutKeyAndCaptions(key, &layoutKey, &captions)) return {};
  std::string data;
  try {
    soci::indicator ind = soci::i_ok;
    std::string name = NameOf("sql_", layoutKey, captions);
    RunSql(*CreateDbConnection(),
           "select LayoutData from g_cfg_ui_layout where UserID=@cur_user_id and LayoutName=:LayoutName"),
        soci::use(name, "LayoutName"), soci::into(data, ind);
    if (ind != soci::i_ok) data.clear();
  } catch (const std::exception&) {
    data.clear();  // the user sees the catalog's default instead
  }
  return data.empty() ? captions : qv::Utf8ToWide(data);
}

const WindowClassRegistration& CTabHeadConfigWindow::Registration() {
  static const WindowClassRegistration r = *FindWindowClassData("TabHeaderConfig");
  return r;
}

void CTabHeadConfigWindow::OnCreate(void* param) {
  if (param) list_ = *static_cast<const element*>(param);
  notDraggable_ = list_ && list_.get_attribute(L"class", L"").find(L"nodraggable") != std::wstring::npos;
  FillFieldList();
  if (notDraggable_) {
    element fields = root().find_first(L"#fields");
    std::wstring cls = fields.get_attribute(L"class", L"");
    fields.set_attribute(L"class", cls.empty() ? std::wstring(L"nodraggable") : cls + L" nodraggable");
    root().find_first(L".tip").set_text(L"");
  }
}

std::string CTabHeadConfigWindow::ListKey() const {
  json::value r;
  if (!list_ || !list_.xcall("sql", {}, &r)) return {};
  return r.is_string() ? qv::WideToUtf8(r.get_chars()) : std::string();
}

void CTabHeadConfigWindow::FillFieldList() {
  const std::string key = ListKey();
  if (key.empty()) return;
  const std::wstring text = LoadChooserLayout(key);
  if (text.empty()) return;
  std::set<std::wstring> shown, hidden;
  for (const LayoutGroup& g : ParseLayoutText(text)) (g.hidden ? hidden : shown).insert(g.field);
  // A list whose columns cannot be moved keeps the catalog's order; the user's layout
  // only decides the checks.
  std::wstring source = text;
  if (notDraggable_) {
    std::string layoutKey;
    if (!LayoutKeyAndCaptions(key, &layoutKey, &source)) return;
  }
  element fields = root().find_first(L"#fields");
  htmlayout::Document& doc = *root().document();
  for (const LayoutGroup& g : ParseLayoutText(source)) {
    const bool on = shown.count(g.field) > 0;
    if (!on && !hidden.count(g.field)) continue;
    element option = element::create(doc, L"option", g.value);
    option.set_attribute(L"value", g.field);
    fields.append(option);
    if (on) option.set_state(htmlayout::STATE_CHECKED, 0);
  }
}

void CTabHeadConfigWindow::SaveColumnLayout() {
  element fields = root().find_first(L"#fields");
  std::wstring checked, unchecked;
  fields.select(L"option:checked", [&](const element& o) {
    checked += Group(o);
    return false;
  });
  if (checked.empty()) {
    ShowMessage(true, L"至少要选择一个字段", hwnd());
    return;
  }
  fields.select(L"option:not(:checked)", [&](const element& o) {
    unchecked += Group(o);
    return false;
  });
  const std::wstring text = unchecked.empty() ? checked : checked + L"," + unchecked;
  std::string layoutKey;
  std::wstring captions;
  if (!LayoutKeyAndCaptions(ListKey(), &layoutKey, &captions)) return;
  const std::string name = NameOf("sql_", layoutKey, captions);
  try {
    const std::string data = qv::WideToUtf8(text);
    RunSql(*CreateDbConnection(),
           "replace into g_cfg_ui_layout(UserID, LayoutName, LayoutData) values(@cur_user_id, :LayoutName, "
           ":LayoutData)"),
        soci::use(name, "LayoutName"), soci::use(data, "LayoutData");
    RemoveTimedObject(name);
    list_.xcall("refresh", {});
  } catch (const std::exception&) {
    ShowMessage(true, L"保存失败", hwnd());
    return;
  }
  CloseWithResult(this, 1);
}

void CTabHeadConfigWindow::ResetColumnLayout() {
  if (!AskYesNo(kProductCaption, hwnd(), L"您确定重置所有字段？")) return;
  const std::string key = ListKey();
  if (key.empty()) return;
  std::string layoutKey;
  std::wstring captions;
  if (!LayoutKeyAndCaptions(key, &layoutKey, &captions)) return;
  try {
    for (const char* prefix : {"sql_", "lo_"}) {
      const std::string name = NameOf(prefix, layoutKey, captions);
      RunSql(*CreateDbConnection(),
             "delete from g_cfg_ui_layout where UserID=@cur_user_id and LayoutName=:LayoutName"),
          soci::use(name, "LayoutName");
      RemoveTimedObject(name);
    }
  } catch (const std::exception&) {
    ShowMessage(true, L"保存失败", hwnd());
    return;
  }
  root().find_first(L"#fields").set_text(L"");
  FillFieldList();
}

void CTabHeadConfigWindow::OnCancel() {
  CloseWithResult(this, 2);
}

bool CTabHeadConfigWindow::HandleEvent(const element& he, unsigned group, void* params) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_save", htmlayout::BUTTON_CLICK,
               &CTabHeadConfigWindow::SaveColumnLayout),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_reset", htmlayout::BUTTON_CLICK,
               &CTabHeadConfigWindow::ResetColumnLayout),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK,
               &CTabHeadConfigWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTabHeadConfigWindow);
