/*
 * Lists the print templates of the kind held in kind_ and runs the page's commands on the checked
 * row. HandleEvent maps buttons, the kind selector and the row double-click to handlers, which
 * call a modal window or a database statement and then have the list bind or refresh itself. The
 * kind also picks the list key, statement, detail window and designer, so handlers rule out values
 * other than 1 and 2 before they rely on it. Copying inserts a row, binds the list again and looks
 * the new row up there to open its designer.
 */
#include "printing/trade_template/trade_template_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {

// Both helpers take whatever is not 1 as kind 2, so a caller must have ruled out the root (kind 0)
// beforehand.
const char* ListKey(int kind) { return kind == 1 ? "trade_print_express_list" : "trade_print_sendbill_list"; }
const char* DetailWindow(int kind) {
  return kind == 1 ? "ExpressTemplateDetailWindow" : "SendBillTemplateDetailWindow";
}

}  // namespace

const WindowClassRegistration& CTradeTemplateWindow::Registration() {
  static const WindowClassRegistration r{"TradeTemplateWindow", "CTradeTemplateWindow",
                                         L"trade/trade_print/trade_template.html", L"模板设置", 800, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CTradeTemplateWindow::OnCreate(void* param) {
  if (param) {
    // A map whose Type is not an integer gives kind 0, not the field's initial 1, and LoadList
    // then binds nothing.
    const json::value type = static_cast<const json::value*>(param)->get_item("Type");
    kind_ = type.is_int() ? type.get(0) : 0;
  }
  // Must be found before LoadList runs: with an empty list_, BindAll silently does nothing.
  list_ = FindCtrl(this, "#displaylist");
  SetCtrlInt(this, "#director", kind_);
  LoadList();
}

bool CTradeTemplateWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeTemplateWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_temp", BUTTON_CLICK, &W::OnDesign),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#displaylist", TABLE_ROW_DBL_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#director", SELECT_SELECTION_CHANGED, &W::OnDirectorChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::LoadList),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_copy", BUTTON_CLICK, &W::OnCopy),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeTemplateWindow::LoadList() {
  SetCtrlText(this, "#search_item", L"");
  if (element body = FindCtrl(this, "body")) body.set_attribute(L"current", std::to_wstring(kind_));
  // The root of the tree shows no kind: the rows of the last one stay.
  if (kind_ == 1 || kind_ == 2) BindAll();
}

void CTradeTemplateWindow::BindAll() {
  // The full list takes the key alone; OnSearch binds a by-name key with the name pattern as a
  // second argument.
  if (list_) list_.xcall("bind", {json::value(ListKey(kind_))});
}

// Gives an empty element both without a list and without a checked row, so callers need only test
// the result.
element CTradeTemplateWindow::FirstChecked() const {
  return list_ ? list_.find_first(L"tr:checked") : element();
}

void CTradeTemplateWindow::OnDirectorChanged() {
  const json::value v = GetCtrlValue(this, "#director");
  // At kind 0 the old rows stay on screen and can still be checked, which is why the handlers test
  // kind_ and not just the row.
  kind_ = v.is_int() ? v.get(0) : 0;
  LoadList();
}

void CTradeTemplateWindow::OnSearch() {
  const std::wstring text = settings::Trimmed(GetCtrlText(this, "#search_item"));
  // Blank input is refused, since the pattern would become "%%" and match each name. A text such
  // as "abc" is sent as "%abc%".
  if (text.empty()) {
    ShowMessage(false, L"搜索内容无效", hwnd());
    return;
  }
  if ((kind_ != 1 && kind_ != 2) || !list_) return;
  // Left unescaped on purpose: "%" and "_" typed by the user act as wildcards.
  list_.xcall("bind", {json::value(kind_ == 1 ? "trade_print_expresstemplate_byname"
                                               : "trade_print_sendbilltemplate_byname"),
                       json::value(L"%" + text + L"%")});
}

void CTradeTemplateWindow::OnNew() {
  if (kind_ != 1 && kind_ != 2) return;
  // The detail window gets the address of id: 0 here, the checked row's id in OnModify. Only
  // result 1 makes the list load again.
  int id = 0;
  if (RunWindowModalByName(DetailWindow(kind_), hwnd(), &id, nullptr) == 1) BindAll();
}

// Serves both the button and the double-click. The result is true on every path, so it does not
// tell whether a template was changed.
bool CTradeTemplateWindow::OnModify() {
  if (kind_ != 1 && kind_ != 2) return true;
  const element row = FirstChecked();
  if (!row) {
    ShowMessage(false, L"请选择要修改的模板", hwnd());
    return true;
  }
  int id = settings::RowId(row);
  if (RunWindowModalByName(DetailWindow(kind_), hwnd(), &id, nullptr) == 1 && list_) list_.xcall("refresh", {});
  return true;
}

void CTradeTemplateWindow::OnDelete() {
  if (kind_ != 1 && kind_ != 2) return;
  const element row = FirstChecked();
  if (!row) {
    ShowMessage(false, L"请选择要删除的模板", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定要删除选中的模板?")) return;
  // When the delete does not go through, the list is left as it is, with the row still in it.
  if (!settings::RunChange(hwnd(),
                           kind_ == 1 ? "trade_print_expresstemplate_delete" : "trade_print_sendbilltemplate_delete",
                           {settings::RowId(row)}, kind_ == 1 ? L"网络错误，请重试" : L"删除模板错误!"))
    return;
  BindAll();
}

void CTradeTemplateWindow::OnDesign() {
  const element row = FirstChecked();
  if (!row) {
    ShowMessage(false, L"请选择要修改的模板", hwnd());
    return;
  }
  if (kind_ == 1 || kind_ == 2) OpenDesigner(row);
}

// Needs a row of the current kind: for kind 1 the logistics id and bill style are read from the
// row's attributes, with 0 and empty text if they are absent. The map m lives here until the modal
// window returns.
void CTradeTemplateWindow::OpenDesigner(const element& row) {
  json::value m = json::value::make_map();
  const char* designer = "SendBillDesignWindow";
  if (kind_ == 1) {
    designer = "listdesign";
    m.set_item("logistic_id", json::value(row.get_attribute_int(L"data-LogisticID", 0)));
    m.set_item("bill_style", json::value(row.get_attribute(L"data-BillStyle", L"")));
  }
  m.set_item("is_default", json::value(0));
  m.set_item("template_id", json::value(settings::RowId(row)));
  if (RunWindowModalByName(designer, hwnd(), &m, nullptr) == 1 && list_) list_.xcall("refresh", {});
}

void CTradeTemplateWindow::OnCopy() {
  if (kind_ != 1 && kind_ != 2) return;
  const element row = FirstChecked();
  if (!row) {
    ShowMessage(false, L"请选择要复制的模板", hwnd());
    return;
  }
  // Id, logistics id and name are read up front; the row is not touched again once BindAll has
  // reloaded the list.
  const int id = settings::RowId(row);
  const int logisticId = row.get_attribute_int(L"data-LogisticID", 0);
  const element cell = row.find_first(L"[field=TemplateName]");
  const std::wstring old = cell ? cell.text() : L"";
  std::wstring name;
  // The name is taken as typed: blanks and an empty name are the user's choice.
  if (!PromptText(name, L"模板名称：", hwnd(), L"模板复制", (old + L"-副本").c_str(), 0, L"")) return;
  // A false result covers a taken name as well as a failed statement; either way no row was added
  // and the list stays as it is.
  if (!(kind_ == 1 ? CopyExpress(id, name, logisticId) : CopySendBill(id, name))) return;
  BindAll();
  int newId = 0;
  try {
    newId = BasicTools::GetLastInsertId();
  } catch (const std::exception&) {
    // The copy already exists and the list has been reloaded; only the opening of its designer is
    // dropped.
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  if (!list_) return;
  // The new row is found by its rec_id attribute, tr[rec_id="57"] for id 57. If the list does not
  // show it, no designer opens.
  if (element added = list_.find_first(L"tr[rec_id=\"" + std::to_wstring(newId) + L"\"]")) OpenDesigner(added);
}

bool CTradeTemplateWindow::CopyExpress(int id, const std::wstring& name, int logisticId) {
  const std::string n = qv::WideToUtf8(name);
  // A name has to be unique within one logistics company only. A negative count means the check
  // itself failed, so nothing is inserted.
  const int taken = settings::CountRows(
      hwnd(),
      "select TemplateID from g_cfg_logistictemplate where TemplateName = :TemplateName and LogisticID = "
      ":LogisticID ",
      {n, logisticId});
  if (taken < 0) return false;
  if (taken > 0) {
    ShowMessage(false, L"该物流公司下的模板名重复！", hwnd());
    return false;
  }
  // The database copies all but the name from the source row, LogisticID included; the logisticId
  // argument serves the name check alone.
  return settings::RunChange(
      hwnd(),
      "INSERT INTO g_cfg_logistictemplate(LogisticID, TemplateName, BillStyle, bBlockUp, BillData) SELECT "
      "LogisticID, :TemplateName, BillStyle, bBlockUp, BillData FROM g_cfg_logistictemplate WHERE TemplateID = "
      ":TemplateID",
      {n, id});
}

bool CTradeTemplateWindow::CopySendBill(int id, const std::wstring& name) {
  const std::string n = qv::WideToUtf8(name);
  // Delivery notes belong to no logistics company, so the name must be unique in the whole table.
  const int taken = settings::CountRows(
      hwnd(), "select TemplateID from g_cfg_sendbilltemplate where TemplateName = :TemplateName", {n});
  if (taken < 0) return false;
  if (taken > 0) {
    ShowMessage(false, L"改发货单模板名重复！", hwnd());
    return false;
  }
  return settings::RunChange(
      hwnd(),
      "INSERT INTO g_cfg_sendbilltemplate(TemplateName,bBlockUp,BillData) SELECT :TemplateName,bBlockUp,BillData "
      "FROM g_cfg_sendbilltemplate WHERE TemplateID=:TemplateID",
      {n, id});
}

QV_REGISTER_WINDOW(CTradeTemplateWindow);
