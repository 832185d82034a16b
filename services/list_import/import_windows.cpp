/*
 * Runs the two dialogs of a sheet import: one takes the file path and sheet number, the other
 * pairs the import's fields with the sheet's headings. Each window keeps a pointer to the caller's
 * object, passed through OnCreate, so that object must outlive the window. The answer is written
 * into it only in OnOk, once the checks pass. Result 1 means the answer was written; 2 means
 * cancelled or opened without a usable object. Button clicks arrive through HandleEvent's tables,
 * and what these don't take goes to CBaseWindow.
 */
#include "services/list_import/import_windows.h"

#include <cwchar>

#include "app/common/dialogs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/shell.h"

using htmlayout::dom::element;

namespace {

// Descriptions and patterns alternate, each ended by \0; the literal's own terminator adds the
// second \0 that closes the list.
constexpr wchar_t kExcelFilter[] = L"Excel Files(*.xls;*.xlsx;*.csv)\0*.xls;*.xlsx;*.csv\0All Files(*.*)\0*.*\0";

// A whole decimal number, else `def`.
long WholeNumber(const std::wstring& text, long def) {
  // wcstol would read empty text as 0, which is a valid heading position.
  if (text.empty()) return def;
  wchar_t* end = nullptr;
  const long v = std::wcstol(text.c_str(), &end, 10);
  // The whole text must be used up: "2" gives 2, while "2a" and "1.5" stop early and give `def`.
  return end && *end == 0 ? v : def;
}

}  // namespace

const WindowClassRegistration& CSelectExcelWindow::Registration() {
  static const WindowClassRegistration r = *FindWindowClassData("SelectExcelWindow");
  return r;
}

void CSelectExcelWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  // A value that is no map counts as none: OnTemplate then does nothing and OnOk closes like a
  // cancel.
  if (map_ && !map_->is_map()) map_ = nullptr;
  const std::wstring templ = map_ ? map_->get_item("template_path").to_string() : std::wstring();
  if (templ.empty())
    if (element row = root().find_first(L"#template_row")) row.set_style_attribute(L"display", L"none");
}

void CSelectExcelWindow::OnBrowse() {
  const std::wstring path = ChooseFileToOpen(nullptr, kExcelFilter, hwnd(), nullptr);
  // An empty path leaves the field with its earlier text.
  if (!path.empty()) root().find_first(L"#excel_path").set_value(json::value(path));
}

void CSelectExcelWindow::OnTemplate() {
  if (map_) win::ShellOpen(map_->get_item("template_path").to_string());
}

void CSelectExcelWindow::OnOk() {
  if (!map_) return CloseWithResult(this, 2);
  const std::wstring path = root().find_first(L"#excel_path").get_value().to_string();
  if (path.empty()) {
    ShowMessage(true, L"请选择要导入的文件!", hwnd());
    return;
  }
  // The default -1 lies outside the accepted range, so unreadable text gets the same message as a
  // number out of range.
  const long sheet = WholeNumber(root().find_first(L"#sheet").get_value().to_string(), -1);
  if (sheet < 1 || sheet > 255) {
    ShowMessage(true, L"请输入正确的sheet序号!", hwnd());
    return;
  }
  map_->set_item("excel_path", json::value(path));
  // The user counts sheets from 1, the caller gets them from 0: "1" is stored as 0, "255" as 254.
  map_->set_item("sheet", json::value(static_cast<int>(sheet - 1)));
  CloseWithResult(this, 1);
}

void CSelectExcelWindow::OnCancel() {
  CloseWithResult(this, 2);
}

bool CSelectExcelWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_browse", BUTTON_CLICK, &CSelectExcelWindow::OnBrowse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_template", BUTTON_CLICK, &CSelectExcelWindow::OnTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &CSelectExcelWindow::OnOk),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CSelectExcelWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CSelectExcelWindow);

const WindowClassRegistration& CImportFieldWindow::Registration() {
  static const WindowClassRegistration r{"ImportFieldWindow", "CImportFieldWindow", L"common/import_field.html",
                                         L"导入字段设置", 520, 460, 0x12000000, 0x52000000, 0x80000};
  return r;
}

void CImportFieldWindow::OnCreate(void* param) {
  param_ = static_cast<ListImport::ImportFieldParam*>(param);
  element table = root().find_first(L"#field_list");
  if (!param_ || !table) return;
  htmlayout::Document& doc = *root().document();
  std::wstring missing;
  // A required field without a preset is no error yet: it starts on the blank option, and OnOk
  // asks for it.
  const auto preset = ListImport::PresetMapping(param_->columns, param_->headings, &missing);
  for (std::size_t i = 0; i < param_->columns.size(); ++i) {
    const ListImport::ImportColumn& c = param_->columns[i];
    element tr = element::create(doc, L"tr");
    // OnOk finds the field again by this attribute and skips rows without it.
    tr.set_attribute(L"index", std::to_wstring(i));
    element caption = element::create(doc, L"td", c.caption);
    caption.set_attribute(L"class", L"caption");
    if (c.required) {
      element star = element::create(doc, L"span", L"*");
      star.set_attribute(L"class", L"required");
      caption.append(star);
    }
    tr.append(caption);
    element cell = element::create(doc, L"td");
    // Options carry the heading's position: headings may hold any character.
    element select = element::create(doc, L"select");
    select.set_attribute(L"class", L"heading");
    element none = element::create(doc, L"option", L"");
    none.set_attribute(L"value", L"-1");
    select.append(none);
    // -1 is the blank option. The last match wins: a field preset under headings 0 and 2 ends up
    // with 2.
    int chosen = -1;
    for (std::size_t h = 0; h < param_->headings.size(); ++h) {
      element o = element::create(doc, L"option", param_->headings[h]);
      o.set_attribute(L"value", std::to_wstring(h));
      select.append(o);
      if (h < preset.size())
        for (const auto& name : preset[h])
          if (name == c.name) chosen = static_cast<int>(h);
    }
    cell.append(select);
    tr.append(cell);
    table.append(tr);
    select.set_value(json::value(std::to_wstring(chosen)));
  }
}

void CImportFieldWindow::OnOk() {
  if (!param_) return CloseWithResult(this, 2);
  // Turns one heading per field into a list of fields per heading, empty lists included. With
  // three headings and fields A and B both set to position 2, the result is {}, {}, {A, B}.
  std::vector<std::vector<std::wstring>> chosen(param_->headings.size());
  for (const element& tr : root().find_first(L"#field_list").select_all(L":root > tr[index]")) {
    // A missing index becomes -1, which as size_t is the largest value, so the one comparison
    // below rejects it too.
    const std::size_t i = static_cast<std::size_t>(tr.get_attribute_int(L"index", -1));
    if (i >= param_->columns.size()) continue;
    const ListImport::ImportColumn& c = param_->columns[i];
    const long h = WholeNumber(tr.find_first(L"select").get_value().to_string(), -1);
    if (h < 0 || static_cast<std::size_t>(h) >= chosen.size()) {
      if (c.required) {
        ShowMessage(true, c.caption + L"不能为空", hwnd());
        // The window stays open and the caller's `chosen` is untouched, since the list so far is
        // local.
        return;
      }
      continue;
    }
    chosen[static_cast<std::size_t>(h)].push_back(c.name);
  }
  param_->chosen = std::move(chosen);
  CloseWithResult(this, 1);
}

void CImportFieldWindow::OnCancel() {
  CloseWithResult(this, 2);
}

bool CImportFieldWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &CImportFieldWindow::OnOk),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CImportFieldWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CImportFieldWindow);
