// The SKU option management window. Searches bind the typed text as a LIKE pattern;
// the class rename checks the name among the SKU option classes only.
#include "goods/spec_management/spec_management_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/spec_option/spec_option_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace spec_management {

namespace {
constexpr wchar_t kCaption[] = L"雀洛管理系统";
void Tell(win::HWND owner, const std::wstring& text) { win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_OK); }
bool Ask(win::HWND owner, const std::wstring& text) {
  return win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_YESNO | win::MB_ICONINFORMATION) == win::IDYES;
}
// Gives the first marked row even when several are marked, and an empty element when there is no
// list or no mark.
element ChosenRow(const element& list) {
  return list ? list.find_first(L":root > tr:checked, :root > tr[check=1]") : element();
}
}  // namespace

// FIND_IN_SET compares whole comma-separated elements: for "3,11" it gives 2 for option 11 and 0
// for option 1. One hit settles the question, so the callback sets the flag and, through the comma
// operator, returns false to end the walk.
bool OptionInUse(soci::session& s, int optionId) {
  bool used = false;
  ForEachRow("SELECT SpecID FROM g_goods_goodsspec WHERE FIND_IN_SET(:OptionID, SpecOptionID) LIMIT 1", s,
             [&](const soci::row&) { return used = true, false; }, {std::to_wstring(optionId)});
  return used;
}

}  // namespace spec_management

const WindowClassRegistration& CSpecManagementWindow::Registration() {
  static const WindowClassRegistration r{"SpecManagementWindow", "CSpecManagementWindow",
                                         L"goods_mgr/goods_spec/goods_spec.html", L"货品规格管理", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CSpecManagementWindow::~CSpecManagementWindow() {
  list_ = element();
  tree_ = element();
}

void CSpecManagementWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#option_value_list");
  tree_ = FindCtrl(this, "#wgt_class");
  // 0 stands for no class chosen; OnNew and OnRenameClass refuse to work until the tree has set a
  // class of 1 or more.
  classId_ = 0;
  if (list_) list_.xcall("attach", {json::value("select_all_specname_by_classID")});
}

bool CSpecManagementWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSpecManagementWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wgt_class", SELECT_SELECTION_CHANGED, &W::OnClassChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#option_value_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modclass", BUTTON_CLICK, &W::OnRenameClass),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CSpecManagementWindow::OnClassChosen(const element&, void* prm) {
  // The chosen tree item comes from the event's own he field, not from the element argument. An
  // item without a value counts as class 0.
  const element item = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // Set before the list is bound, so a new option or a rename goes to the newly chosen class even
  // if the binding fails.
  classId_ = item ? item.get_attribute_int(L"value", 0) : 0;
  try {
    if (list_) list_.xcall("page_bind", {json::value("select_all_specname_by_classID"), json::value(classId_)});
  } catch (const std::exception&) {
    spec_management::Tell(hwnd(), L"操作失败");
  }
  return false;
}

void CSpecManagementWindow::OnNew() {
  if (classId_ < 1) return spec_management::Tell(hwnd(), L"请选择自定义属性");
  SpecOptionEditParams p;
  p.OptionClassID = classId_;
  // The dialog is modal, so the parameters on this stack frame live as long as it needs them.
  // Result 1 means a save, the one case where the list has to be read again.
  if (RunWindowModalByName("SpecOptionWindow", hwnd(), &p, nullptr) == 1 && list_) list_.xcall("refresh", {});
}

void CSpecManagementWindow::OnModify() {
  const element row = spec_management::ChosenRow(list_);
  if (!row) return spec_management::Tell(hwnd(), L"请选择要修改的字段");
  SpecOptionEditParams p;
  p.OptionClassID = classId_;
  // An id above 0 is what makes the dialog edit instead of insert. The name and number come from
  // the row's attributes, so the dialog opens with what the list last loaded, without another
  // query.
  p.OptionID = row.get_attribute_int(L"rec_id", 0);
  p.OptionName = row.get_attribute(L"data-OptionName", L"");
  p.OptionNO = row.get_attribute(L"data-OptionNO", L"");
  if (RunWindowModalByName("SpecOptionWindow", hwnd(), &p, nullptr) == 1 && list_) list_.xcall("refresh", {});
}

bool CSpecManagementWindow::OnRowDoubleClick(const element&, void*) {
  OnModify();
  return true;
}

// Treats each marked row on its own: with three marked and the second in use, the first and third
// are deleted and one message is shown. A database error ends the loop, and the rows handled
// before it stay deleted.
void CSpecManagementWindow::OnDelete() {
  const std::vector<element> rows =
      list_ ? list_.select_all(L":root > tr:checked, :root > tr[check=1]") : std::vector<element>();
  if (rows.empty()) return spec_management::Tell(hwnd(), L"请选择要删除的可选值");
  if (!spec_management::Ask(hwnd(), L"确认删除选中的可选值？")) return;
  try {
    soci::session& s = *CreateDbConnection();
    for (element row : rows) {
      const int id = row.get_attribute_int(L"rec_id", 0);
      if (id > 0) {
        if (spec_management::OptionInUse(s, id)) {
          spec_management::Tell(hwnd(), L"该规格字段已被使用,不能删除");
          // Skips the destroy below as well, so an option that is still in use stays visible in
          // the list.
          continue;
        }
        ExecuteWithValues(s, "DELETE FROM g_cfg_goodsspec WHERE OptionID=:OptionID", {id});
      }
      // Comes after the DELETE, so a statement that raises leaves its row in the list. A row
      // without a positive id has nothing to delete in the database and just leaves the list.
      row.destroy();
    }
  } catch (const std::exception&) {
    spec_management::Tell(hwnd(), L"操作失败！");
  }
}

void CSpecManagementWindow::OnSearch() {
  const std::wstring keyword = ::Trim(GetCtrlText(this, "#search_keyword", L""));
  if (keyword.empty()) return spec_management::Tell(hwnd(), L"输入查询关键字!");
  const std::wstring pattern = MakeLikePattern(::Trim(keyword));
  const int kind = GetCtrlInt(this, "#sel_search_type", 0);
  // Kind 1 searches names and kind 2 numbers, both within the current class; any other value has
  // no statement and the search ends without a message.
  const char* key = kind == 1 ? "select_specname_by_specname" : kind == 2 ? "select_specname_by_specno" : nullptr;
  if (!key || !list_) return;
  try {
    list_.xcall("page_bind", {json::value(key), json::value(classId_), json::value(pattern)});
  } catch (const std::exception&) {
    spec_management::Tell(hwnd(), L"搜索出错！");
  }
}

// Binds the same statement as choosing a class does, so the list returns to all options of the
// current class; the typed keyword stays in its edit.
void CSpecManagementWindow::OnSearchCancel() {
  if (list_) list_.xcall("page_bind", {json::value("select_all_specname_by_classID"), json::value(classId_)});
}

void CSpecManagementWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    // Shows the text of the error itself, where the other handlers give a fixed message.
    spec_management::Tell(hwnd(), db::ErrorMessageW(e));
  }
}

void CSpecManagementWindow::OnRenameClass() {
  if (classId_ < 1) return spec_management::Tell(hwnd(), L"请选择要修改的规格分类!");
  try {
    soci::session& s = *CreateDbConnection();
    std::wstring current;
    // The prompt starts from the stored name, not from the tree's text. ListType=12 is repeated in
    // all three statements here, because other kinds of entries share the table. If no row is
    // found, the prompt starts empty.
    ForEachRow("SELECT ListValue FROM g_cfg_otherlist WHERE ListType=12 AND RecID=:RecID", s,
               [&](const soci::row& r) { return current = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {classId_});
    std::wstring name;
    if (!PromptText(name, L"规格所属分类:", hwnd(), L"修改规格所属分类", current.c_str(), kPromptLine, nullptr)) return;
    // Has to come before the check for a taken name: that query does not exclude the class's own
    // row, so an unchanged name would be reported as already existing.
    if (name == current) return;
    if (name.empty()) return spec_management::Tell(hwnd(), L"规格所属分类不能为空!");
    bool taken = false;
    ForEachRow("SELECT RecID FROM g_cfg_otherlist WHERE ListType=12 AND ListValue=:ListValue", s,
               [&](const soci::row&) { return taken = true, false; }, {name});
    if (taken) return spec_management::Tell(hwnd(), L"该规格的所属分类已存在!");
    ExecuteWithValues(s, "UPDATE g_cfg_otherlist SET ListValue=:ListValue WHERE RecID=:RecID AND ListType=12",
                      {name, classId_});
  } catch (const std::exception&) {
    return spec_management::Tell(hwnd(), L"操作失败！");
  }
  // Reached after a successful update alone, since every refusal and the error branch return
  // earlier.
  if (tree_) tree_.xcall("refresh", {});
  spec_management::Tell(hwnd(), L"修改成功!");
}

QV_REGISTER_WINDOW(CSpecManagementWindow);
