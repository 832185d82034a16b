/*
 * Lets the user tick the columns of an export and pick a file kind in a modal window.
 * ChooseExportFields hands the window a pointer to the caller's choice; OnCreate keeps it and
 * fills the page from it, and OnOk writes the answer back through it. The choice must therefore
 * outlive the modal run. Result 1 means accepted and 2 cancelled, and a cancelled window leaves
 * the choice untouched. The save dialog is a separate step that callers run afterwards.
 */
#include "services/list_export/export_field_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

// These strings are the page's `#file_kind` values; OnOk compares against the same ones, so both
// places must change together.
const wchar_t* KindValue(ListExport::FileKind k) {
  switch (k) {
    case ListExport::FileKind::Csv:
      return L"csv";
    case ListExport::FileKind::Html:
      return L"html";
    default:
      return L"xlsx";
  }
}

}  // namespace

const WindowClassRegistration& CExportFieldWindow::Registration() {
  static const WindowClassRegistration r{"ExportFieldWindow", "CExportFieldWindow", L"common/export_field.html",
                                         L"导出", 360, 460, 0x928C0000, 0x928C0000, 0};
  return r;
}

void CExportFieldWindow::OnCreate(void* param) {
  // The cast is unchecked: whoever opens this window must pass an ExportFieldChoice or null. With
  // null the page stays unfilled and OnOk closes as cancelled.
  choice_ = static_cast<ListExport::ExportFieldChoice*>(param);
  element fields = root().find_first(L"#fields");
  if (!choice_ || !fields) return;
  htmlayout::Document& doc = *root().document();
  json::value on = json::value::make_array();
  for (std::size_t i = 0; i < choice_->columns.size(); ++i) {
    // Options carry their position: field names may hold any character.
    element o = element::create(doc, L"option", choice_->columns[i].caption);
    o.set_attribute(L"value", std::to_wstring(i));
    fields.append(o);
    if (choice_->columns[i].checked) o.set_state(htmlayout::STATE_CHECKED, 0);
  }
  root().find_first(L"#file_kind").set_value(json::value(KindValue(choice_->kind)));
}

void CExportFieldWindow::CheckAll(bool on) {
  // Returning false keeps the search going, so the change reaches each option and not just the
  // first.
  root().find_first(L"#fields").select(L"option", [on](const element& o) {
    o.set_state(on ? unsigned(htmlayout::STATE_CHECKED) : 0u, on ? 0u : unsigned(htmlayout::STATE_CHECKED));
    return false;
  });
}

void CExportFieldWindow::OnOk() {
  if (!choice_) return CloseWithResult(this, 2);
  // Answers are gathered here first, so a refused OK changes nothing in the caller's choice.
  std::vector<bool> on(choice_->columns.size(), false);
  bool any = false;
  root().find_first(L"#fields").select(L"option:checked", [&](const element& o) {
    // A missing value reads as -1, which becomes a huge unsigned number and fails the range check
    // below.
    const std::size_t i = static_cast<std::size_t>(o.get_attribute_int(L"value", -1));
    if (i < on.size()) on[i] = any = true;
    return false;
  });
  if (!any) {
    ShowMessage(true, L"请选择要导出的列！", hwnd());
    return;
  }
  for (std::size_t i = 0; i < on.size(); ++i) choice_->columns[i].checked = on[i];
  const std::wstring kind = root().find_first(L"#file_kind").get_value().to_string();
  choice_->kind = kind == L"csv"    ? ListExport::FileKind::Csv
                  : kind == L"html" ? ListExport::FileKind::Html
                                    : ListExport::FileKind::Xlsx;
  CloseWithResult(this, 1);
}

void CExportFieldWindow::OnCancel() {
  CloseWithResult(this, 2);
}

bool CExportFieldWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &CExportFieldWindow::OnOk),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CExportFieldWindow::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_all", BUTTON_CLICK, &CExportFieldWindow::OnAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_none", BUTTON_CLICK, &CExportFieldWindow::OnNone),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CExportFieldWindow);

namespace ListExport {

bool ChooseExportFields(win::HWND owner, ExportFieldChoice* choice) {
  if (!choice || choice->columns.empty()) return false;
  if (RunWindowModalByName("ExportFieldWindow", owner, choice, nullptr) != 1) return false;
  // Checked again on the caller's data, so true guarantees at least one ticked column.
  for (const ExportColumn& c : choice->columns)
    if (c.checked) return true;
  return false;
}

// The user may type another extension in the dialog, so callers take the final kind from
// KindOfPath on the returned path.
std::wstring ChooseExportFile(win::HWND owner, FileKind kind) {
  switch (kind) {
    case FileKind::Csv:
      return ChooseFileToSave(L"*.csv", owner, L"csv");
    case FileKind::Html:
      return ChooseFileToSave(L"*.html", owner, L"html");
    default:
      return ChooseFileToSave(L"*.xlsx", owner, L"xlsx");
  }
}

}  // namespace ListExport
