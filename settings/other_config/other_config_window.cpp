/*
 * Runs several small catalogues through one window, each described by a row of kPages: how to list
 * it, and either the statements that add and rename entries or the name of an editor window.
 * OnCreate picks the row by the number in the caller's map. A click then copies an entry's name to
 * the edit and remembers it in shownId_ and shownName_; OnAdd and OnEdit write the edit's text
 * back and reload. In choosing mode a double click puts the id into the caller's map, which is not
 * copied and so must outlive the window.
 */
#include "settings/other_config/other_config_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/catalog_helpers.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "settings/common/loaded_save.h"
#include "widgets/layouts/cache_items.h"

using htmlayout::dom::element;

namespace settings {
namespace {

const char kInsertOther[] = "INSERT INTO g_cfg_otherlist (ListType, ListValue) VALUES (:ListType, :ListValue)";
// OnEdit binds name, id and type in this order. The condition on ListType keeps an id that belongs
// to another catalogue of the shared table from being renamed.
const char kUpdateOther[] = "UPDATE g_cfg_otherlist SET ListValue=:ListValue WHERE RecID=:RecID AND ListType=:ListType";
const char kNamedOther[] = "SELECT RecID FROM g_cfg_otherlist WHERE ListType=:ListType AND ListValue=:ListValue";
// Bound in the same order as kUpdateOther, so one list of values serves both the rename and the
// check that it arrived.
const char kRenamedOther[] =
    "SELECT RecID FROM g_cfg_otherlist WHERE ListValue=:ListValue AND RecID=:RecID AND ListType=:ListType";

// The first number is the page callers ask for, the fourth the ListType its rows are stored under:
// page 11 works on type 9. With type 0 no type is bound, so the statements of such a page must do
// without that placeholder, as those of page 5 do. Rows with null statements name an editor, and
// OnAdd and OnEdit turn to it before they touch any SQL.
const OtherConfigPage kPages[] = {
    {1, L"退换原因", "cfg_sellback_reason", 1, kInsertOther, kUpdateOther, kNamedOther, kRenamedOther},
    {3, L"收支账户", "cfg_all_account", 0, nullptr, nullptr, nullptr, nullptr, false, "InOutAccountWindow"},
    {4, L"收支项目", "cfg_all_inoutitem", 0, nullptr, nullptr, nullptr, nullptr, false, "InOutItemWindow"},
    {5, L"其它单位", "cfg_other_unit_info_all", 0, "cfg_insert_other_unit",
     "UPDATE g_cfg_otherunits SET UnitName=:UnitName WHERE UnitID=:UnitID",
     "SELECT UnitID FROM g_cfg_otherunits WHERE UnitName=:UnitName",
     "SELECT UnitID FROM g_cfg_otherunits WHERE UnitName=:UnitName AND UnitID=:UnitID"},
    {10, L"入库原因", "cfg_stockin_cause_tree", 8, kInsertOther, kUpdateOther, kNamedOther, kRenamedOther, true},
    {11, L"出库原因", "cfg_stockout_cause_tree", 9, kInsertOther, kUpdateOther, kNamedOther, kRenamedOther, true},
    {12, L"来电类别", "cfg_callcenter_teltype_all", 10, kInsertOther, kUpdateOther, kNamedOther, kRenamedOther},
    {14, L"追责类型", "cfg_fault_type_all", 14, kInsertOther, kUpdateOther, kNamedOther, kRenamedOther},
    {15, L"保修类型", "cfg_repair_type_all", 15, kInsertOther, kUpdateOther, kNamedOther, kRenamedOther},
    {16, L"会员等级", "cfg_member_level_all", 0, nullptr, nullptr, nullptr, nullptr, false, "MemberLevelWindows"},
};

}  // namespace

// The result points into the constant table, so page_ can keep it for the life of the window.
const OtherConfigPage* FindOtherConfigPage(int page) {
  for (const OtherConfigPage& p : kPages)
    if (p.page == page) return &p;
  return nullptr;
}

}  // namespace settings

const WindowClassRegistration& COtherConfig::Registration() {
  static const WindowClassRegistration r{"OtherConfigWindow", "COtherConfig", L"setting/other_config.html",
                                         L"其它设置", 600, 560, 0x90CF0000, 0x90CF0000, 0};
  return r;
}

void COtherConfig::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  if (!map_ || !map_->is_map()) {
    // Cleared so that nothing later writes through a pointer that holds no map.
    map_ = nullptr;
    settings::Warn(hwnd(), L"无效的传入参数！");
    // Posted rather than sent: the close is handled only after OnCreate has returned.
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  // A caller reads the choice after the window is gone, whatever ended it.
  map_->set_item("select_value", json::value(0));
  int page = 0, dbl = 0;
  if (!settings::IntMember(*map_, "value", page)) {
    settings::Warn(hwnd(), L"无效的传入参数！");
    return;
  }
  // Choosing needs dbl_type to be present and equal to 1; a missing member or another number
  // leaves the window for editing only.
  choose_ = settings::IntMember(*map_, "dbl_type", dbl) && dbl == 1;
  page_ = settings::FindOtherConfigPage(page);
  if (!page_) return;  // an unknown page stays an empty catalogue
  win::SetWindowTextW(hwnd(), page_->title);
  SetCtrlText(this, "#title", page_->title);
  // The editor takes the name with the rest of the record.
  if (page_->editor) FindCtrl(this, "#name_box").set_style_attribute(L"display", L"none");
  Reload();
}

void COtherConfig::Reload() {
  if (!page_) return;
  element list = FindCtrl(this, "#config_list");
  element tree = FindCtrl(this, "#cause_tree");
  if (!page_->tree) {
    settings::BindList(list, page_->listKey);
    return;
  }
  // The tree takes the place of the list, which stays hidden on these pages.
  list.set_style_attribute(L"display", L"none");
  tree.set_style_attribute(L"display", L"block");
  // bind_tree adds to the nodes there: a reload starts from an empty tree.
  tree.clear_children();
  tree.xcall("bind_tree", {json::value(page_->listKey)});
}

bool COtherConfig::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#config_list tr[rec_id]", MOUSE_DCLICK | SINKING, &COtherConfig::OnRowDoubleClick),
      QV_CLICK("#config_list tr[rec_id]", &COtherConfig::OnRowClick),
      QV_EVENT(HANDLE_MOUSE, "#cause_tree option", MOUSE_DCLICK | SINKING, &COtherConfig::OnNodeDoubleClick),
      QV_CLICK("#cause_tree option", &COtherConfig::OnNodeClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add", BUTTON_CLICK, &COtherConfig::OnAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_edit", BUTTON_CLICK, &COtherConfig::OnEdit),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Does nothing outside choosing mode. An id of 0 is no choice either, so the 0 that OnCreate put
// into the map keeps its meaning. The value is set before the close, as the caller reads it once
// the window has ended.
void COtherConfig::Choose(int id) {
  if (!choose_ || !map_ || id == 0) return;
  map_->set_item("select_value", json::value(id));
  CloseWithResult(this, 1);
}

void COtherConfig::OnRowDoubleClick(const element& row) {
  if (choose_ && settings::RowId(row) != 0) BasicTools::UnselectAllRows(row);
  Choose(settings::RowId(row));
}

void COtherConfig::OnNodeDoubleClick(const element& node) {
  Choose(node.get_attribute_int(L"value", 0));
}

// The clicked cause becomes the current node and its name goes to the edit.
bool COtherConfig::OnNodeClick(const element& node) {
  if (!page_ || node.get_attribute_int(L"value", 0) == 0) return false;
  // The old mark is removed by hand, because CurrentId later takes the first current option it
  // finds as the selected one.
  FindCtrl(this, "#cause_tree").select(L"option:current", [](const element& o) {
    o.set_state(0, htmlayout::STATE_CURRENT);
    return false;
  });
  node.set_state(htmlayout::STATE_CURRENT);
  // The node's own text, without its children's.
  std::wstring text = node.text();
  // node.text() includes the names of the causes below it, so each child's text is cut out again.
  // rfind takes the last occurrence, which spares the node's own name: for a node "AB" with a
  // child "B" the text "ABB" loses the B at index 2 and leaves "AB".
  for (const element& child : node.select_all(L":root > option")) {
    const std::wstring t = child.text();
    const std::size_t at = text.rfind(t);
    if (!t.empty() && at != std::wstring::npos) text.erase(at, t.size());
  }
  SetCtrlText(this, "#item_name", text);
  // Kept apart from the edit, whose text the user may change before saving: OnEdit needs the name
  // as it was shown.
  shownId_ = node.get_attribute_int(L"value", 0);
  shownName_ = text;
  return false;
}

// The id of the selected entry in whichever view the page uses. OnEdit takes 0 as nothing
// selected.
int COtherConfig::CurrentId() {
  if (page_ && page_->tree) {
    element node = FindCtrl(this, "#cause_tree").find_first(L"option:current");
    return node ? node.get_attribute_int(L"value", 0) : 0;
  }
  return settings::RowId(settings::CurrentRow(FindCtrl(this, "#config_list")));
}

// The clicked entry's name goes to the edit, ready to be renamed.
bool COtherConfig::OnRowClick(const element& row) {
  if (!page_ || settings::RowId(row) == 0) return false;
  settings::SelectRow(row);
  // The name is the first shown column after the id.
  element cell = row.find_first(L"td[field=ListValue],td[field=ItemName],td[field=UnitName],td[field=AccountName]");
  if (cell) SetCtrlText(this, "#item_name", cell.text());
  shownId_ = settings::RowId(row);
  shownName_ = cell ? cell.text() : std::wstring();
  return false;
}

// Hands back the trimmed text of the edit and refuses only an empty one; a name that is already in
// use passes.
bool COtherConfig::ValidName(std::wstring& name) {
  name = settings::Trimmed(GetCtrlText(this, "#item_name"));
  if (name.empty()) {
    settings::Warn(hwnd(), L"名称不能为空!");
    return false;
  }
  return true;
}

// A null id asks the editor for a new record. An answer other than 1 means nothing was stored, so
// the view is left as it is.
void COtherConfig::RunEditor(int* id) {
  if (RunWindowModalByName(page_->editor, hwnd(), id, nullptr) == 1) Reload();
}

void COtherConfig::OnAdd() {
  if (!page_) return;
  if (page_->editor) return RunEditor(nullptr);
  std::wstring name;
  if (!ValidName(name)) return;
  db::SqlValues values;
  // The type goes first, as kInsertOther expects: page 10 binds (8, name), page 5 only (name). The
  // same list is bound to namedSql.
  if (page_->listType != 0) values.push_back(page_->listType);
  values.push_back(name);
  // Names need not be unique: a new row holding it is what a lost reply is read back from.
  if (!settings::RunChange(hwnd(), page_->insertSql, values, {settings::StoredRows::kMore, page_->namedSql, values}))
    return;
  // Reached only after a successful insert; a failed one keeps the typed name for another try.
  SetCtrlText(this, "#item_name", L"");
  Reload();
}

void COtherConfig::OnEdit() {
  if (!page_) return;
  const int id = CurrentId();
  if (id == 0) {
    settings::Warn(hwnd(), L"请先选择要修改的项目!");
    return;
  }
  if (page_->editor) {
    // A local copy will do, since the editor runs modally and is finished before this variable
    // goes away.
    int edited = id;
    return RunEditor(&edited);
  }
  std::wstring name;
  if (!ValidName(name)) return;
  // The type goes last here, unlike in OnAdd: renaming entry 7 on page 10 binds (name, 7, 8).
  db::SqlValues values{name, id};
  if (page_->listType != 0) values.push_back(page_->listType);
  // The entry must still hold the name it showed when picked: another user's rename is
  // not overwritten.
  db::SqlValues shown{settings::Trimmed(shownName_), id};
  if (page_->listType != 0) shown.push_back(page_->listType);
  bool stale = false;
  settings::LoadedSave save;
  save.what = page_->updateSql;
  save.write = [&]() -> std::wstring {
    // Looks for the row under its id with the name that was shown. If the entry was picked as "A"
    // and has since become "B", no row is found and the update is not run. FOR UPDATE locks a row
    // that is found until the transaction ends. When the selected entry is not the one last
    // clicked, no shown name is known for it and the check is left out.
    stale = shownId_ == id && !change_outcome::HasRow(std::string(page_->renamedSql) + " FOR UPDATE", shown);
    if (stale) return L"该项目已经被系统或者其它人员修改，请刷新后再修改！";
    ExecuteSql(page_->updateSql, values);
    return L"";
  };
  save.stored = [&] { return change_outcome::HasRow(page_->renamedSql, values); };
  save.texts = {L"保存成功", L"网络中断，未保存，已重新连接，请重新保存", L"网络错误，请重试", false};
  const change_outcome::Told told = settings::SaveLoaded(hwnd(), save);
  // Both caches are dropped before the outcome is looked at, so the reload after a refused rename
  // does not show old names from them either.
  htmlayout::RemoveRowCaches();
  BasicTools::ForgetSysConfig();
  // A refused rename shows the stored names again.
  if (told == change_outcome::Told::kNotDone && !stale) return;
  Reload();
}

QV_REGISTER_WINDOW(COtherConfig);
