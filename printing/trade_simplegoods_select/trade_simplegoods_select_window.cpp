/*
 * Lets the user pick a group of goods-summary conditions and maintain the groups and conditions on
 * the way. A click on a group sets classId_ and binds the condition list to it, and the other
 * actions work from classId_ or from the checked row. OnChoose reads the statement of each
 * condition in the group and hands the caller a map from TypeID to statement together with the
 * group ID. Changes go to the server at once, after which the lists are refreshed.
 */
#include "printing/trade_simplegoods_select/trade_simplegoods_select_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/trade_utils/trade_pages.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kTitle[] = L"当前选择分组为：";

// Gives an empty text when the ID has no row, so a condition deleted meanwhile does not raise an
// error. Database exceptions pass through to the caller.
std::wstring ReadText(const char* sql, int id) {
  std::string text;
  ForEachServerRow(sql, [&](const soci::row& r) { return text = db::CellText(r, 0), false; }, {id});
  return qv::Utf8ToWide(text);
}

// Returns an empty element when the list itself is missing, so callers need a single test for "no
// list" and "nothing selected".
element Checked(const element& list, const wchar_t* selector) {
  return list ? list.find_first(selector) : element();
}

}  // namespace

const WindowClassRegistration& CTradeSimpleGoodsSelectWindow::Registration() {
  static const WindowClassRegistration r{"TradeSimpleGoodsSelectWindow", "CTradeSimpleGoodsSelectWindow",
                                         L"trade/trade_print/trade_simplegoods_select.html",
                                         L"选择货品摘要筛选条件", 1000, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

void CTradeSimpleGoodsSelectWindow::OnCreate(void* param) {
  // Without a parameter the window works on its own members, so the other methods can use params_
  // and map_ without null checks. When the caller passes them, both have to outlive the window.
  params_ = param ? static_cast<SimpleGoodsPickParams*>(param) : &own_;
  map_ = params_->mapsimplegoods ? params_->mapsimplegoods : &ownMap_;
  classId_ = params_->ClassID;
  classList_ = FindCtrl(this, "#classlist");
  typeList_ = FindCtrl(this, "#simplegoodslist");
  // The name only serves the title. If the query fails the title stays without a name and the
  // window opens all the same.
  std::wstring name;
  try {
    name = ReadText("select ClassName from g_cfg_simplegoodsclass where ClassID=:p1", classId_);
  } catch (const std::exception&) {
  }
  ShowTitle(name);
  if (classList_) classList_.xcall("page_bind", {json::value("cfg_simplegoods_class")});
}

void CTradeSimpleGoodsSelectWindow::ShowTitle(const std::wstring& name) {
  SetCtrlText(this, "#select_title", kTitle + name);
}

bool CTradeSimpleGoodsSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeSimpleGoodsSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_class", BUTTON_CLICK, &W::OnNewClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mod_class", BUTTON_CLICK, &W::OnModClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_class", BUTTON_CLICK, &W::OnDelClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_type", BUTTON_CLICK, &W::OnNewType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mod_type", BUTTON_CLICK, &W::OnModType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#simplegoodslist", TABLE_ROW_DBL_CLICK, &W::OnModType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_type", BUTTON_CLICK, &W::OnDelType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#classlist", TABLE_ROW_CLICK, &W::OnClassClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear_class", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_class", BUTTON_CLICK, &W::OnChoose),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#classlist", TABLE_ROW_DBL_CLICK, &W::OnChoose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeSimpleGoodsSelectWindow::OnNewClass() {
  // A null parameter opens the group window for a new group, while OnModClass passes the ID of an
  // existing one. Result 1 means there is something to refresh.
  if (RunWindowModalByName("SimpleGoodsClassWindow", hwnd(), nullptr, nullptr) == 1 && classList_)
    classList_.xcall("refresh", {});
}

void CTradeSimpleGoodsSelectWindow::OnModClass() {
  if (!Checked(classList_, L"tr:checked")) {
    ShowMessage(false, L"请选择要修改的分组", hwnd());
    return;
  }
  // A copy is passed, so the dialog has no access to classId_ itself.
  int id = classId_;
  if (RunWindowModalByName("SimpleGoodsClassWindow", hwnd(), &id, nullptr) == 1 && classList_)
    classList_.xcall("refresh", {});
}

void CTradeSimpleGoodsSelectWindow::OnDelClass() {
  if (!Checked(classList_, L"tr:checked,tr[check=1]")) {
    ShowMessage(false, L"请选择要删除的分组", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"该分组中筛选条件将一并删除，确认删除该分组？")) return;
  // The conditions go first and the group second. If the first statement fails, the second is not
  // run, and the group stays in the list with its conditions.
  if (!settings::RunChange(hwnd(), "delete from g_cfg_simplegoodstype where ClassID=:p1", {classId_}) ||
      !settings::RunChange(hwnd(), "delete from g_cfg_simplegoodsclass where ClassID=:p1", {classId_}))
    return;
  if (classList_) classList_.xcall("refresh", {});
  if (typeList_) typeList_.xcall("clear_all", {});
}

void CTradeSimpleGoodsSelectWindow::OnNewType() {
  if (!Checked(classList_, L"tr:checked")) {
    ShowMessage(false, L"请选择分组", hwnd());
    return;
  }
  // Mode 3 creates a condition, and the ID passed is that of the group. OnModType uses mode 2 and
  // passes the ID of the condition.
  if (TradeUtils::OpenTradeAdvancedSearch(classId_, 3, hwnd()) && typeList_) typeList_.xcall("refresh", {});
}

// Serves the button and the double click on a row; both work on the checked row.
bool CTradeSimpleGoodsSelectWindow::OnModType() {
  const element row = Checked(typeList_, L"tr:checked");
  if (!row) {
    ShowMessage(false, L"请选择要修改的筛选条件", hwnd());
    return true;
  }
  if (TradeUtils::OpenTradeAdvancedSearch(settings::RowId(row), 2, hwnd()) && typeList_)
    typeList_.xcall("refresh", {});
  return true;
}

void CTradeSimpleGoodsSelectWindow::OnDelType() {
  const element row = Checked(typeList_, L"tr:checked,tr[check=1]");
  if (!row) {
    ShowMessage(false, L"请选择要删除的筛选条件", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确认删除该筛选条件？")) return;
  if (!settings::RunChange(hwnd(), "delete from g_cfg_simplegoodstype where TypeID=:p1", {settings::RowId(row)}))
    return;
  if (typeList_) typeList_.xcall("refresh", {});
}

// Makes the clicked group the current one and shows its conditions.
bool CTradeSimpleGoodsSelectWindow::OnClassClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // Clicks that did not hit a data row, such as one on a heading, carry no rec_id and must not
  // change classId_.
  if (!row || row.tag() != L"tr" || !row.has_attribute(L"rec_id")) return false;
  classId_ = settings::RowId(row);
  const element cell = row.find_first(L"[field=ClassName]");
  const std::wstring name = cell ? cell.text() : L"";
  ShowTitle(name);
  SetCtrlText(this, "#type_title", name + L">筛选条件");
  settings::BindList(typeList_, "cfg_simplegoods_type", {json::value(classId_)});
  // The click is reported as not handled, so it can still take its normal course in the list.
  return false;
}

// Group 0 stands for no selection. Pressing the save button afterwards returns an empty map and
// ClassID 0 to the caller.
void CTradeSimpleGoodsSelectWindow::OnClear() {
  map_->clear();
  classId_ = 0;
  ShowTitle(L"");
}

// Reached from the save button and from a double click on a group.
bool CTradeSimpleGoodsSelectWindow::OnChoose() {
  std::map<int, std::wstring>& out = *map_;
  out.clear();
  // Binds the list again for classId_, so the rows read below belong to the current group even if
  // the list showed something else.
  if (!settings::BindList(typeList_, "cfg_simplegoods_type", {json::value(classId_)})) return true;
  const std::vector<element> rows = typeList_.select_all(L"tr[rec_id]");
  // An empty list is an error only for a real group; with group 0 it is the cleared selection and
  // goes through.
  if (classId_ != 0 && rows.empty()) {
    ShowMessage(false, L"分组内没有筛选条件", hwnd());
    return true;
  }
  // Collected apart from the map of the caller, so a query failing halfway cannot leave that map
  // with part of the group.
  std::map<int, std::wstring> chosen;
  try {
    for (const element& row : rows) {
      const int id = settings::RowId(row);
      chosen[id] = ReadText("select Statement from g_cfg_simplegoodstype where TypeID=:p1", id);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return true;
  }
  out = std::move(chosen);
  // The group ID is written only on success, together with the map, before the window closes with
  // 1.
  params_->ClassID = classId_;
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CTradeSimpleGoodsSelectWindow);
