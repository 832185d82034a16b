/*
 * Lists the strategies of g_stock_lock in one control and shows the checked row's lines in a
 * second. Opening the window, searching and cancelling a search all rebind the list through
 * PageBind and clear the lines, since the row they belonged to may be gone; a row click fills them
 * again. Modify and delete take the id from the checked row but read the lock state anew from the
 * server, because the list may be older than the table. Delete and disable write inside a
 * transaction and change the page once it has committed.
 */
#include "settings/stock_lock/stock_lock_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/system_log.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {

// Keys for page_bind: a filter on the gs or g columns goes with the second, an sl filter or an
// empty one with the first.
constexpr char kListKey[] = "stock_lock_all";
constexpr char kBySpecKey[] = "stock_lock_all_byspecinfo";
constexpr wchar_t kModule[] = L"库存锁定策略";

// Reads the id from the row's rec_id attribute. A null row, a missing attribute, or text that
// std::stoi rejects or finds out of range gives 0, which OnModify takes as nothing checked.
int RowLockId(const element& row) {
  const wchar_t* v = row ? row.get_attribute(L"rec_id") : nullptr;
  if (!v) return 0;
  try {
    return std::stoi(v);
  } catch (...) {
    return 0;
  }
}

// IF(bBlockUp=0,bLock,0): a disabled strategy counts as not locked whatever the server
// has not re-evaluated yet; one not found counts as locked.
int LockState(soci::session& s, int lockId, std::string* number = nullptr, std::string* name = nullptr) {
  // Stays 1 when no row comes back; number and name are then left untouched.
  int state = 1;
  ForEachRow("SELECT IF(bBlockUp=0,bLock,0),LockNO,LockName FROM g_stock_lock WHERE LockID=:LockID", s,
             [&](const soci::row& r) {
               state = static_cast<int>(db::CellInt(r, 0));
               if (number) *number = db::CellText(r, 1);
               if (name) *name = db::CellText(r, 2);
               return false;
             },
             {lockId});
  return state;
}

// A LIKE pattern whose backslashes match themselves; "%" and "_" stay wildcards.
std::string LiteralBackslashes(const std::string& pattern) {
  // With MySQL's default LIKE escape a lone backslash would swallow the character after it. So A\1
  // becomes A\\1, and \% becomes \\%, a real backslash followed by a wildcard.
  std::string out;
  for (char c : pattern) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

const WindowClassRegistration& CStockLockWindow::Registration() {
  static const WindowClassRegistration r{"StockLockWindow",
                                         "CStockLockWindow",
                                         L"setting/stock_setting/stock_lock.html",
                                         L"库存锁定",
                                         1024,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CStockLockWindow::~CStockLockWindow() = default;

void CStockLockWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#setting_list");
  lines_ = FindCtrl(this, "#stock_lock_detail");
  // Both handles are looked up first because BindAll works on them.
  BindAll();
  if (lines_) lines_.xcall("attach", {json::value("stock_lock_detail")});
}

bool CStockLockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockLockWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#setting_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#setting_list > tr:not(.header)", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_bblockup", MENU_ITEM_CLICK, &W::OnDisable),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Returns false silently when the list element is missing, and false after showing the error text
// when the reply is a map with a non-zero code. Any other reply counts as success.
bool CStockLockWindow::PageBind(const char* key, const json::value& filter) {
  if (!list_) return false;
  json::value result;
  list_.xcall("page_bind", {json::value(key), filter}, &result);
  if (result.is_map() && ValueToInt(result.get_item("code"), 0) != 0) {
    ShowMessage(false, ValueToText(result.get_item("error"), L"", false), hwnd());
    return false;
  }
  return true;
}

void CStockLockWindow::BindAll() {
  PageBind(kListKey, db::SqlFilter().ToValue());
  if (lines_) lines_.xcall("clear_all", {});
}

int CStockLockWindow::CheckedLockId() const {
  return RowLockId(root().find_first(L"#setting_list > tr:checked"));
}

void CStockLockWindow::OnRowClick() {
  if (lines_) settings::BindList(lines_, "stock_lock_detail", {json::value(CheckedLockId())});
}

bool CStockLockWindow::OnRowDoubleClick(const element&) {
  OnModify();
  return true;
}

void CStockLockWindow::OnNew() {
  if (RunWindowModalByName("StockLockDetailWindow", hwnd(), nullptr, nullptr) == 1) BindAll();
}

void CStockLockWindow::OnModify() {
  // Not const, because its address is the dialog's parameter; the local outlives the modal run.
  int lockId = CheckedLockId();
  if (lockId == 0) return ShowMessage(false, L"请选择需要修改的策略", hwnd());
  try {
    // A strategy deleted since the list was read also answers 1, so it is refused here instead of
    // being opened.
    if (LockState(*CreateDbConnection(), lockId) == 1)
      return ShowMessage(false, L"已锁定的策略无法修改，请先停用策略！", hwnd());
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  if (RunWindowModalByName("StockLockDetailWindow", hwnd(), &lockId, nullptr) == 1) BindAll();
}

void CStockLockWindow::OnDelete() {
  const element row = root().find_first(L"#setting_list > tr:checked");
  if (!row) return ShowMessage(false, L"请选择需要删除的策略", hwnd());
  // Asked before the transaction opens, so no transaction waits for the user's answer.
  if (!AskYesNo(settings::kBoxCaption, hwnd(), L"你确定要删除此策略？")) return;
  const int lockId = RowLockId(row);
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    std::string number, name;
    if (LockState(s, lockId, &number, &name) == 1) {
      // Ends the transaction before the message box, which would otherwise keep it open for as
      // long as the box is shown.
      guard.Rollback();
      return ShowMessage(false, L"已锁定的策略无法删除，请先停用策略！", hwnd());
    }
    ExecuteWithValues(s, "DELETE FROM g_stock_lock WHERE LockID=:LockID", {lockId});
    ExecuteWithValues(s, "DELETE FROM g_stock_lockdetail WHERE LockID=:LockID", {lockId});
    // Uses the number and name read before the delete, as the row can no longer supply them. If
    // writing the log raises, the Commit below is skipped.
    BasicTools::WriteSystemLogOrRaise(kModule, L"删除库存锁定策略，编号:" + qv::Utf8ToWide(number) + L" 名称:" +
                                                   qv::Utf8ToWide(name));
    guard.Commit();
  } catch (const std::exception&) {
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  // Reached after the commit alone, as the refusal and the error path return earlier. The handle
  // is copied because row is const; the copy refers to the same page element.
  element(row).destroy();
}

void CStockLockWindow::OnDisable() {
  if (!AskYesNo(settings::kBoxCaption, hwnd(), L"确定停用选中策略？")) return;
  std::vector<int> ids;
  if (list_)
    for (const element& row : list_.select_all(L":root > tr:checked")) ids.push_back(RowLockId(row));
  if (ids.empty()) return ShowMessage(false, L"请选择需要停用的策略", nullptr);
  try {
    soci::session& s = *CreateDbConnection();
    {
      // The log names exactly the strategies the update disables: both commit together.
      CTransactionGuard guard(&s);
      db::SqlFilter filter;
      // One filter serves both statements, so they cover the same checked ids.
      filter.AddIdList("LockID", ids);
      // Has to run before the update: it selects rows with bBlockUp=0, which the update sets to 1.
      // With strategy 3 enabled and 7 already disabled, only 3 gets a log entry.
      ExecuteWithValues(s,
                        "INSERT INTO g_sys_systemlog(CreateTime, Modual, Events, Uid) SELECT NOW(), :Module, "
                        "concat(:p1,LockNO,:p2,LockName), FN_CUR_USER_ID() FROM g_stock_lock WHERE bBlockUp=0 " +
                            filter.text(),
                        {std::wstring(kModule), std::wstring(L"停用库存锁定策略，编号:"), std::wstring(L" 名称:")});
      // TRUE gives the filter's leading AND a condition to follow.
      ExecuteWithValues(s, "UPDATE g_stock_lock SET bBlockUp = 1 WHERE TRUE " + filter.text());
      guard.Commit();
    }
    // Runs after the commit and outside the guard's scope, so an error here is reported while the
    // strategies stay disabled.
    ExecuteWithValues(s, "CALL SP_STOCK_LOCK_CHECKLOCK()");
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  ShowMessage(false, L"停用成功", nullptr);
  if (list_) list_.xcall("refresh", {});
}

void CStockLockWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#edt_search"));
  if (text.empty()) {
    ShowMessage(false, L"请输入查找的内容！", hwnd());
    if (element edit = FindCtrl(this, "#edt_search")) edit.set_state(htmlayout::STATE_FOCUS);
    return;
  }
  const std::string typed = qv::WideToUtf8(text);
  db::SqlFilter filter;
  const char* key = kListKey;
  // A missing or unknown position falls to the default, which leaves the list and the lines as
  // they are.
  switch (GetCtrlInt(this, "#sel_position", -1)) {
    case 0:
      // Prefix search: typing A1 gives A1%, which finds A1 and A102.
      filter.Add(" AND sl.LockNO LIKE :no", {{"no", LiteralBackslashes(typed) + "%"}});
      break;
    // The pattern is built first and its backslashes doubled after, which leaves its percent signs
    // working as wildcards.
    case 1:
      // Blanks stand for any text between the words; the typed wildcards are kept as typed.
      filter.Add(" AND sl.LockName LIKE :name", {{"name", LiteralBackslashes(qv::WideToUtf8(MakeLikePattern(text)))}});
      break;
    // This search and the next compare for equality, so a partial code finds nothing.
    case 2:
      key = kBySpecKey;
      filter.AddEquals("gs.SpecBarcode", "code", typed);
      break;
    case 3:
      key = kBySpecKey;
      filter.AddEquals("g.GoodsNO", "no", typed);
      break;
    default:
      return;
  }
  PageBind(key, filter.ToValue());
  if (lines_) lines_.xcall("clear_all", {});
}

void CStockLockWindow::OnSearchCancel() { BindAll(); }

QV_REGISTER_WINDOW(CStockLockWindow);
