/*
 * Lists the label templates and runs the dialogs that create, rename and design them. The list
 * binds itself to a named data source, and row actions take the id from the ticked row and pass
 * its address to a modal window. A result of 1 from that window makes the list reload. The detail
 * dialog loads one name when it gets an id above 0, and on save updates that record or inserts a
 * new one.
 */
#include "printing/barcode_template/barcode_template_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

void TemplateSay(win::HWND owner, const std::wstring& text) { ShowMessage(false, text, owner); }
// A row without a rec_id attribute gives 0, which the detail dialog treats as a new template.
int TemplateRowId(const element& row) { return row.get_attribute_int(L"rec_id", 0); }

}  // namespace

// --- The template list ----------------------------------------------------------------

const WindowClassRegistration& CBarcodeTemplateWindow::Registration() {
  static const WindowClassRegistration r{"BarcodeTemplateWindow", "CBarcodeTemplateWindow",
                                         L"setting/design_setting/barcode_template.html", L"条码模板设置", 800, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CBarcodeTemplateWindow::~CBarcodeTemplateWindow() = default;

void CBarcodeTemplateWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#displaylist");
  if (list_) list_.xcall("bind", {json::value("setting_barcode_template_list")});
}

bool CBarcodeTemplateWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CBarcodeTemplateWindow;
  // A double click on a row runs the same handler as the design button, and that handler works on
  // the ticked row.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnRename),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_temp", BUTTON_CLICK, &W::OnDesign),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#displaylist", TABLE_ROW_DBL_CLICK, &W::OnDesign),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Tells the user when no row is ticked, so callers just return on an empty element without a
// message of their own.
element CBarcodeTemplateWindow::Ticked() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) TemplateSay(hwnd(), L"请选择要修改的模板");
  return row;
}

void CBarcodeTemplateWindow::Refresh() {
  if (list_) list_.xcall("refresh", {});
}

void CBarcodeTemplateWindow::OnNew() {
  // No parameter means a new template: the dialog then keeps its id at 0 and inserts on save.
  if (RunWindowModalByName("BarcodeDetailWindow", hwnd(), nullptr, nullptr) == 1) Refresh();
}

void CBarcodeTemplateWindow::OnRename() {
  const element row = Ticked();
  if (!row) return;
  // The local can be passed by address because the modal call returns only after the dialog has
  // closed.
  int recId = TemplateRowId(row);
  if (RunWindowModalByName("BarcodeDetailWindow", hwnd(), &recId, nullptr) == 1) Refresh();
}

void CBarcodeTemplateWindow::OnDelete() {
  const element row = Ticked();
  if (!row) return;
  const element name = row.find_first(L"[field=TemplateName]");
  // A row without a name cell is still deletable; the question then shows an empty name between
  // the quotes.
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定删除模板“" + (name ? name.text() : std::wstring()) + L"”吗？")) return;
  try {
    ExecuteWithValues(*CreateDbConnection(), "delete from g_cfg_barcode_template where RecID=:RecID",
                      {db::SqlValue(TemplateRowId(row))});
  } catch (const std::exception&) {
    // Returning here skips the refresh, so the list keeps showing the row that was not deleted.
    return TemplateSay(hwnd(), L"删除失败");
  }
  Refresh();
}

void CBarcodeTemplateWindow::OnDesign() {
  const element row = Ticked();
  if (!row) return;
  int recId = TemplateRowId(row);
  if (RunWindowModalByName("BarcodeDesignWindow", hwnd(), &recId, nullptr) == 1) Refresh();
}

QV_REGISTER_WINDOW(CBarcodeTemplateWindow);

// --- The name dialog ------------------------------------------------------------------

const WindowClassRegistration& CBarcodeDetailWindow::Registration() {
  static const WindowClassRegistration r{"BarcodeDetailWindow", "CBarcodeDetailWindow",
                                         L"setting/design_setting/barcode_template_detail.html", L"编辑模板", 400, 200,
                                         0x92C80000, 0x92C80000, 0};
  return r;
}

CBarcodeDetailWindow::~CBarcodeDetailWindow() = default;

void CBarcodeDetailWindow::OnCreate(void* param) {
  recId_ = param ? *static_cast<const int*>(param) : 0;
  form_ = FindCtrl(this, "#template_info");
  // A new template needs no data, so the form stays as the page defines it.
  if (recId_ < 1 || !form_) return;
  json::value r;
  form_.xcall("bind", {json::value("setting_barcode_template_detail"), json::value(recId_)}, &r);
  // A map with a "code" entry is the error form of the answer; its "error" text is shown and the
  // dialog stays open.
  if (r.is_map() && !r.get_item("code").is_undefined())
    ShowMessage(false, ValueToText(r.get_item("error"), L"", false), hwnd());
  // Cleared after the bind so that the loaded record counts as unchanged. OnSave reads this
  // attribute to tell whether the user has edited anything.
  form_.remove_attribute(L"changed");
}

bool CBarcodeDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CBarcodeDetailWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CBarcodeDetailWindow::OnSave() {
  // An existing template without edits closes with 2, not 1, so the list is not reloaded and
  // nothing is written. A new template skips this test and goes on to the name check.
  if (recId_ > 0 && form_ && !form_.has_attribute(L"changed")) return CloseWithResult(this, 2);
  // Trimming comes before the empty check, so a name of blanks alone is refused and stored names
  // have no blanks at the ends.
  const std::wstring name = Trim(GetCtrlText(this, "#edt_templatename", L""));
  if (name.empty()) return TemplateSay(hwnd(), L"模板名称不能为空！");
  // A refused write is shown and the dialog stays for another try.
  try {
    if (recId_ > 0)
      ExecuteWithValues(*CreateDbConnection(),
                        "update g_cfg_barcode_template set TemplateName=:TemplateName where RecID=:RecID",
                        {db::SqlValue(name), db::SqlValue(recId_)});
    else
      ExecuteWithValues(*CreateDbConnection(), "insert into g_cfg_barcode_template(TemplateName) values(:TemplateName)",
                        {db::SqlValue(name)});
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // The list window compares the result with 1 and reloads.
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CBarcodeDetailWindow);
