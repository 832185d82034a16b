/*
 * Edits the attribute slots shown as nodes of a tree: choosing a slot loads its name, enabled flag
 * and option values. Option values are written at once by OnNew and OnModify, while the name and
 * flag wait for OnSave. Two members guard that save: loaded_ holds the slot's row as last read and
 * loadedSlot_ says which slot it belongs to. LoadSlot sets both, after a slot is chosen and again
 * after a save, so they must change together. Values below 100 are class nodes, which the handlers
 * do not edit.
 */
#include "settings/cfg_user_defined_field/user_define_field_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/catalog_helpers.h"
#include "settings/common/loaded_save.h"

using htmlayout::dom::element;

namespace {

// One statement covers a slot's first save and later ones. On an existing row only the name and
// flag change; UdfClass is written by the insert alone. Its placeholder is spelled :bUdfClass, and
// the name given in OnSave has to match.
const char kSaveSlot[] =
    "INSERT INTO g_cfg_user_defined_field(UdfID, UdfName, bUsed, UdfClass)VALUES(:UdfID, :UdfName, :bUsed, "
    ":bUdfClass)ON DUPLICATE KEY UPDATE UdfName=:UdfName, bUsed=:bUsed ";

// Values by name: the upsert names UdfName and bUsed twice.
void ExecuteNamed(const char* sql, const std::vector<std::pair<const char*, db::SqlValue>>& values) {
  soci::session& s = *CreateDbConnection();
  // The holders keep the bound values and must live until execute has run, since the statement
  // refers to them.
  CAnyTypeHolderList holders;
  soci::statement st(s);
  for (const auto& [name, value] : values) BindJsonValue(name, st, holders, value);
  // SOCI's manual sequence is fixed: bind the values, then alloc, prepare, define_and_bind and
  // execute.
  st.alloc();
  st.prepare(sql);
  st.define_and_bind();
  st.execute(true);
}

}  // namespace

const WindowClassRegistration& CUserDefineFieldWindow::Registration() {
  static const WindowClassRegistration r{"UserDefineFieldWindow",
                                         "CUserDefineFieldWindow",
                                         L"setting/cfg_user_defined_field.html",
                                         L"自定义属性",
                                         800,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CUserDefineFieldWindow::~CUserDefineFieldWindow() = default;

// Stored names replace the page's captions: a row with UdfID 203 renames the node
// option[value='203']. A row without a name or a matching node changes nothing.
void CUserDefineFieldWindow::OnCreate(void*) {
  tree_ = FindCtrl(this, "#tree_user_defined_field");
  list_ = FindCtrl(this, "#option_value_list");
  try {
    ForEachServerRow("SELECT UdfID, UdfName, UdfClass, bUsed FROM g_cfg_user_defined_field",
                     [&](const soci::row& r) {
                       const long long id = db::CellInt(r, 0);
                       const std::wstring name = qv::Utf8ToWide(db::CellText(r, 1));
                       // Only slot nodes: a class node's text would take its slots with it.
                       if (id < 100 || name.empty()) return true;
                       element node = tree_.find_first(L"option[value='" + std::to_wstring(id) + L"']");
                       if (node) node.set_text(name);
                       return true;
                     });
  } catch (const std::exception&) {
    // The page's captions stay.
  }
}

bool CUserDefineFieldWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CUserDefineFieldWindow;
  // OnModify receives no row, from the button or from the double click. It works on the current
  // row, which OnRowClick marks.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_MOUSE, "#option_value_list tr[rec_id]", MOUSE_DCLICK | SINKING, &W::OnModify),
      QV_CLICK("#option_value_list tr[rec_id]", &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tree_user_defined_field", SELECT_SELECTION_CHANGED, &W::OnSlotChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The node and its value come back together. Callers test the node first and then the value, and
// || guarantees that the value has been filled in by then.
element CUserDefineFieldWindow::CurrentNode(int& value) {
  element node = tree_ ? tree_.find_first(L"option:current") : element();
  value = node ? node.get_attribute_int(L"value", 0) : 0;
  return node;
}

bool CUserDefineFieldWindow::OnRowClick(const element& row) {
  return settings::SelectRow(row);
}

void CUserDefineFieldWindow::BindOptions(int udfId) {
  list_.xcall("page_bind", {json::value("setting_udf_get_optvalue_all"), json::value(udfId)});
}

void CUserDefineFieldWindow::OnSlotChosen() {
  int id = 0;
  // A class node keeps what the previous slot showed.
  if (!CurrentNode(id) || id < 100) return;
  // The option list is bound before the name and flag are read, so it already shows the new slot
  // even if that read fails.
  BindOptions(id);
  // A slot without a row shows as unnamed and off, not with the previous slot's values.
  std::wstring name;
  bool used = false;
  try {
    ForEachServerRow("SELECT UdfName, bUsed FROM g_cfg_user_defined_field WHERE UdfID=:UdfID",
                     [&](const soci::row& r) {
                       name = qv::Utf8ToWide(db::CellText(r, 0));
                       used = db::CellInt(r, 1) == 1;
                       // One row is enough for a UdfID, so the reading stops here.
                       return false;
                     },
                     {id});
  } catch (const std::exception&) {
    return ShowMessage(false, L"加载信息失败!", hwnd());
  }
  LoadSlot(id);
  SetCtrlText(this, "#edt_udf_name", name);
  SetCtrlBool(this, "#chk_bused", used);
}

void CUserDefineFieldWindow::LoadSlot(int id) {
  loaded_ = change_outcome::LoadedRecord(
      "SELECT UdfName, bUsed FROM g_cfg_user_defined_field WHERE UdfID=:UdfID", {id});
  // Set ahead of Load so that it holds even when Load throws. OnSave then still hands over this
  // slot's unread record instead of none.
  loadedSlot_ = id;
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // A slot never read refuses its save as changed rather than overwrite it.
  }
}

void CUserDefineFieldWindow::OnNew() {
  int id = 0;
  if (!CurrentNode(id) || id < 100) return;
  std::wstring answer;
  // A false return leaves without any change; an answer of blanks is a separate case and gets its
  // own message below.
  if (!PromptText(answer, L"输入新增值:", hwnd(), L"输入新增值", L"", kPromptLine, nullptr)) return;
  const std::wstring value = Trim(answer);
  if (value.empty()) return ShowMessage(false, L"请输入非空值", hwnd());
  try {
    ExecuteSql("INSERT INTO g_cfg_udf_option_value(UdfID, OptionValue)VALUES(:UdfID,:OptionValue)",
               {id, value});
  } catch (const std::exception&) {
    return ShowMessage(false, L"新增失败!", hwnd());
  }
  // Binding again reads the list from the server, which brings in the new value with its row id.
  BindOptions(id);
}

void CUserDefineFieldWindow::OnModify() {
  const element row = settings::CurrentRow(list_);
  if (!row) return;
  const int optionId = settings::RowId(row);
  const element cell = row.find_first(L"[field=OptionValue]");
  // The cell text is kept exactly as shown, because the update below compares it with the stored
  // value.
  const std::wstring current = cell ? cell.text() : std::wstring();
  std::wstring answer;
  if (!PromptText(answer, L"请输入要修改的值:", hwnd(), L"修改值", current.c_str(), kPromptLine, nullptr))
    return;
  const std::wstring value = Trim(answer);
  // An unchanged value ends here, without a write or a message.
  if (value == current) return;
  try {
    // The value shown is part of the condition: another user's change is not overwritten.
    if (ExecuteCountingRows(*CreateDbConnection(),
                            "UPDATE g_cfg_udf_option_value SET OptionValue=:OptionValue WHERE "
                            "OptionValueID=:OptionValueID AND OptionValue=:Shown",
                            {value, optionId, current}) == 0) {
      // If the cell showed "red" and another user has since stored "green", no row matches. The
      // list is refreshed so that the user sees the present value before trying again.
      list_.xcall("refresh", {});
      return ShowMessage(false, L"该值已经被系统或者其它人员修改，请重新打开后再修改！", hwnd());
    }
  } catch (const std::exception&) {
    return ShowMessage(false, L"修改失败!", hwnd());
  }
  list_.xcall("refresh", {});
  ShowMessage(false, L"修改成功!", hwnd());
}

void CUserDefineFieldWindow::OnSave() {
  int id = 0;
  element node = CurrentNode(id);
  if (!node) return;
  if (id < 100) return ShowMessage(false, L"请选择好对应的自定义属性再进行保存!", nullptr);
  const std::wstring name = Trim(GetCtrlText(this, "#edt_udf_name", L""));
  // Reduced to 0 or 1, the values that the stored check below and the == 1 test in OnSlotChosen
  // work with.
  const int used = GetCtrlInt(this, "#chk_bused", 0) ? 1 : 0;
  if (name.empty()) return ShowMessage(false, L"请输入属性名称!", hwnd());
  settings::LoadedSave save;
  save.what = "user defined field save";
  // The record is passed only if it was read for this very slot, so slot 204 is not compared with
  // the values of 203.
  save.loaded = loadedSlot_ == id ? &loaded_ : nullptr;
  save.changedText = L"自定义属性已经被系统或者其它人员修改，请重新打开后再修改！";
  // Both lambdas hold the locals by reference, so they may run only while this method is active.
  save.write = [&] {
    // The class comes from the slot number by integer division: 203 / 100 gives 2.
    ExecuteNamed(kSaveSlot, {{"UdfID", id}, {"UdfName", name}, {"bUsed", used}, {"bUdfClass", id / 100}});
    return std::wstring();
  };
  // Tells whether the save reached the table by looking for a row with exactly this id, name and
  // flag.
  save.stored = [&] {
    return change_outcome::HasRow(
        "SELECT 1 FROM g_cfg_user_defined_field WHERE UdfID=:UdfID AND UdfName=:UdfName AND bUsed=:bUsed",
        {id, name, used});
  };
  save.texts = {L"保存成功!", L"网络中断，自定义属性未保存，已重新连接，请重新保存", L"保存失败!", true};
  // When nothing was saved, the tree caption and the loaded record stay as they were, so both
  // still describe the earlier state.
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  node.set_text(name);
  // The next save compares with what this one stored.
  LoadSlot(id);
}

QV_REGISTER_WINDOW(CUserDefineFieldWindow);
