/*
 * Keeps the list of warehouse rules by address: it searches them, opens the editor on one and
 * blocks or unblocks several at once. The ticked rows are the selection that Edit and SetBlocked
 * read from the page when they run, so no copy is held in the window. BindAll and OnSearch bind
 * the same statement with a different filter, and Refresh follows each change that went through.
 */
#include "settings/warehouse_adr/warehouse_adr_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/catalog_helpers.h"
#include "settings/common/like_pattern.h"

using htmlayout::dom::element;

namespace {
constexpr char kAdrListKey[] = "cfg_warehouse_adr";
constexpr char kAdrEditor[] = "WarehouseAdrDetailWindow";
}  // namespace

const WindowClassRegistration& CWarehouseAdrWindow::Registration() {
  static const WindowClassRegistration r{"WarehouseAdrWindow",
                                         "CWarehouseAdrWindow",
                                         L"setting/warehouse_adr.html",
                                         L"按地址刷新仓库策略设置",
                                         500,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CWarehouseAdrWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  BindAll();
}

bool CWarehouseAdrWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CWarehouseAdrWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#tb_list tr[rec_id]", MOUSE_DCLICK | SINKING, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_block", BUTTON_CLICK, &W::OnBlock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_unblock", BUTTON_CLICK, &W::OnUnblock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Asks the list to refresh itself instead of binding it again, so no filter has to be passed from
// here.
void CWarehouseAdrWindow::Refresh() {
  if (list_) list_.xcall("refresh", {});
}

void CWarehouseAdrWindow::OnNew() {
  // A null parameter opens the editor without a rule; Edit passes a pointer to the RecID instead.
  if (RunWindowModalByName(kAdrEditor, hwnd(), nullptr, nullptr) == 1) Refresh();
}

void CWarehouseAdrWindow::OnModify() {
  Edit();
}

bool CWarehouseAdrWindow::OnRowDoubleClick(const element& row) {
  // The row double clicked becomes the ticked one the editor opens.
  if (!row.get_state(htmlayout::STATE_CHECKED)) settings::SelectRow(row);
  Edit();
  return true;
}

// Works on a single row, while SetBlocked takes every ticked one. With nothing ticked it returns
// without a message.
void CWarehouseAdrWindow::Edit() {
  if (!list_) return;
  const element row = list_.find_first(L"tr:checked");
  if (!row) return;
  int id = row.get_attribute_int(L"rec_id", 0);
  // A row without a rec_id reads as 0 and stops here, before the editor is opened on it.
  if (id < 1) return ShowMessage(false, L"无效的行!", hwnd());
  if (RunWindowModalByName(kAdrEditor, hwnd(), &id, nullptr) == 1) Refresh();
}

void CWarehouseAdrWindow::OnBlock() {
  SetBlocked(1);
}
void CWarehouseAdrWindow::OnUnblock() {
  SetBlocked(0);
}

// Shared by both buttons: 1 blocks, 0 unblocks, and the value also picks the message texts.
void CWarehouseAdrWindow::SetBlocked(int value) {
  std::vector<int32_t> ids;
  if (list_)
    for (const element& row : list_.select_all(L"tr:checked"))
      ids.push_back(row.get_attribute_int(L"rec_id", 0));
  // Has to come before the statement is built, because an empty IN list is not valid SQL.
  if (ids.empty())
    return ShowMessage(false, value ? L"请选择要停用的规则!" : L"请选择要取消停用的规则!", hwnd());
  // The ids are integers and the flag is one of two literals, so no text from the page enters the
  // statement. Blocking rules 3 and 8 gives SET bBlockUp=1 and IN (3,8).
  const std::string sql = std::string("UPDATE g_cfg_warehouseadr SET bBlockUp=") + (value ? "1" : "0") +
                          " WHERE RecID IN (" + qv::WideToUtf8(JoinInts(L",", ids)) + ")";
  try {
    ExecuteSql(sql, {});
  } catch (const std::exception&) {
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  ShowMessage(false, value ? L"停用成功!" : L"取消停用成功!", hwnd());
  Refresh();
}

// An empty pattern shows the whole list again, the same as cancelling the search.
void CWarehouseAdrWindow::OnSearch() {
  const std::wstring pattern = settings::ContainsPattern(GetCtrlText(this, "#edt_key"));
  if (pattern.empty()) {
    BindAll();
    return;
  }
  db::SqlFilter f;
  // The condition starts with AND because it is added to the WHERE part of the list's statement.
  // The pattern travels as the bound value kw and is not joined into the SQL text.
  f.Add(" AND Adr LIKE :kw ", {{"kw", db::SqlValue(qv::WideToUtf8(pattern))}});
  settings::BindList(list_, kAdrListKey, {f.ToValue()});
}

void CWarehouseAdrWindow::OnCancelSearch() {
  BindAll();
}

// The statement's filter marker is filled with nothing: every rule.
void CWarehouseAdrWindow::BindAll() {
  settings::BindList(list_, kAdrListKey, {json::value("")});
}

QV_REGISTER_WINDOW(CWarehouseAdrWindow);
