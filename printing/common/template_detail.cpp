/*
 * Edits the name and details of one template, new or existing, through a form that loads and
 * stores itself by statement keys. The id passed at opening decides the path: above 0 the form is
 * bound and later updated, otherwise it starts unbound and is inserted. The derived window
 * supplies the keys, the same-name lookup and the extra insert values.
 */
#include "printing/common/template_detail.h"

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {

// A result that is no map, or a map without a code, counts as success.
bool Failed(const json::value& r) { return r.is_map() && r.get_item("code").get(0) != 0; }

}  // namespace

void CTemplateDetailWindow::OnCreate(void* param) {
  templateId_ = param ? *static_cast<const int*>(param) : 0;
  form_ = FindCtrl(this, "#template_info");
  // Runs for new templates too, and before stored values are bound.
  PrepareForm();
  if (templateId_ < 1 || !form_) return;
  json::value r;
  form_.xcall("bind", {json::value(kind().detailKey), json::value(templateId_)}, &r);
  if (r.is_map()) ShowMessage(true, r.get_item("error").to_string(), hwnd());
}

bool CTemplateDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CTemplateDetailWindow::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &CTemplateDetailWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTemplateDetailWindow::OnSave() {
  if (!form_) return;
  // An untouched existing template closes with 2, as cancel does, so the caller sees no change.
  if (templateId_ > 0 && !form_.has_attribute(L"changed")) {
    CloseWithResult(this, 2);
    return;
  }
  const std::wstring name = settings::Trimmed(GetCtrlText(this, "#edt_templatename"));
  if (name.empty()) {
    ShowMessage(false, L"模板名称不能为空！", hwnd());
    return;
  }
  // A failed check or write leaves the dialog open for another try.
  try {
    for (int id : SameNamed(name)) {
      // The template's own id is skipped, or saving it under its present name would count as a
      // clash.
      if (templateId_ > 0 && id == templateId_) continue;
      ShowMessage(false, kind().nameTaken, hwnd());
      return;
    }
    // What was checked is what gets stored.
    SetCtrlText(this, "#edt_templatename", name);
    json::value r;
    if (templateId_ > 0)
      form_.xcall("update", {json::value(kind().updateKey), json::value(templateId_)}, &r);
    else
      form_.xcall("insert", {json::value(kind().insertKey), InsertExtra()}, &r);
    if (Failed(r)) return;
  } catch (const std::exception&) {
    return;
  }
  CloseWithResult(this, 1);
}

void CTemplateDetailWindow::OnCancel() { CloseWithResult(this, 2); }
