/*
 * Shows the authorisations in one list and the warehouses of the clicked one in a second. The rows
 * carry the InterfaceID, which OnRowClick uses to rebind the second list. Adding and changing run
 * the modal "InterfaceWarehouse" and refresh after its result 1; deleting is done here, in one
 * transaction over both statements. OnModify and OnDelete both start from SelectedRow.
 */
#include "settings/interface_authorize/interface_authorize_window.h"

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

const WindowClassRegistration& CInterfaceAuthorize::Registration() {
  static const WindowClassRegistration r{"InterfaceAuthorize",
                                         "CInterfaceAuthorize",
                                         L"api_setting/interface_authorize/interface_authorize.html",
                                         L"接口授权",
                                         600,
                                         450,
                                         0x928C0000,
                                         0x52000000,
                                         0};
  return r;
}

void CInterfaceAuthorize::OnCreate(void* param) {
  CBaseWindow::OnCreate(param);
  list_ = FindCtrl(this, "#tab_authorize_list");
  warehouses_ = FindCtrl(this, "#tab_authorize_warehouse");
  if (warehouses_) {
    json::value r;
    // No authorisation is chosen yet, so only the statement's key is passed; the id follows with
    // the first row click.
    warehouses_.xcall("attach", {json::value("interface_authorize__interface_warehouse")}, &r);
  }
  settings::BindList(list_, "interface_authorize__interface_list");
}

bool CInterfaceAuthorize::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CInterfaceAuthorize;
  static const EventMapEntry map[] = {
      QV_CLICK("#tab_authorize_list tr[rec_id]", &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add", BUTTON_CLICK, &W::OnAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CInterfaceAuthorize::OnRowClick(const element& row) {
  const bool handled = settings::SelectRow(row);
  // A row without the attribute binds with an empty id.
  settings::BindList(warehouses_, "interface_authorize__interface_warehouse",
                     {json::value(row.get_attribute(L"data-InterfaceID", L""))});
  return handled;
}

element CInterfaceAuthorize::SelectedRow() {
  // A missing list counts as no selection. The user is told here, so callers just return on an
  // empty element.
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) win::MessageBoxW(hwnd(), L"请选择授权数据", settings::kBoxCaption, win::MB_OK);
  return row;
}

void CInterfaceAuthorize::OnAdd() {
  // The null parameter opens the editor for a new authorisation. Its result 2 means closed without
  // changes and needs no refresh.
  if (RunWindowModalByName("InterfaceWarehouse", hwnd(), nullptr, nullptr) == 1 && list_) {
    json::value r;
    list_.xcall("refresh", {}, &r);
  }
}

void CInterfaceAuthorize::OnModify() {
  const element row = SelectedRow();
  if (!row) return;
  // The map lives on this stack frame, which is enough because the call is modal. The editor
  // accepts recid only as an integer and takes anything else as 0.
  json::value m = json::value::make_map();
  m.set_item("InterfaceID", json::value(row.get_attribute(L"data-InterfaceID", L"")));
  m.set_item("recid", json::value(settings::RowId(row)));
  if (RunWindowModalByName("InterfaceWarehouse", hwnd(), &m, nullptr) != 1) return;
  json::value r;
  if (list_) list_.xcall("refresh", {}, &r);
  // The editor rewrites the warehouse links too, so the second list is refreshed with the first.
  if (warehouses_) warehouses_.xcall("refresh", {}, &r);
}

void CInterfaceAuthorize::OnDelete() {
  const element row = SelectedRow();
  if (!row) return;
  if (win::MessageBoxW(hwnd(), L"确定删除此授权?", settings::kBoxCaption,
                       win::MB_YESNO | win::MB_ICONINFORMATION) != win::IDYES)
    return;
  const std::string account = qv::WideToUtf8(row.get_attribute(L"data-InterfaceID", L""));
  try {
    // The authorisation and its warehouse links go together: an exception from either statement
    // skips Commit, so links are not left behind without their record.
    CTransactionGuard guard(CreateDbConnection());
    ExecuteSql("interface_authorize__interface_delete", {account});
    ExecuteSql("interface_authorize__interface_warehouse_delete", {account});
    guard.Commit();
  } catch (const std::exception& e) {
    win::MessageBoxW(hwnd(), db::ErrorMessageW(e).c_str(), settings::kBoxCaption, win::MB_OK);
    return;
  }
  json::value r;
  // Reached only after the commit. list_ needs no test here, since SelectedRow found the row
  // inside it.
  list_.xcall("refresh", {}, &r);
}

QV_REGISTER_WINDOW(CInterfaceAuthorize);
