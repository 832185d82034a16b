/*
 * Creates or changes one authorisation: a record in g_cfg_interfacelist, whose connection data is
 * one JSON text, and its links in g_cfg_interfacewarehouse under the same InterfaceID. OnCreate
 * fills the form, the connection edits and the warehouse ticks; HandleEvent marks the form once
 * the user changes something; OnSave checks the entries, packs the edits into the InterfaceInfo
 * field and runs Write through settings::SaveLoaded. An empty LoadedInterfaceID means a new
 * record; otherwise it keeps the name as loaded, by which the old links are found even after a
 * rename.
 */
#include "settings/interface_warehouse/interface_warehouse_window.h"

#include <exception>
#include <stdexcept>
#include <string_view>

#include <soci/soci.h>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/catalog_helpers.h"
#include "services/field_transform/interface_types.h"
#include "settings/common/loaded_save.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;

namespace {

// Ties a JSON member to the edit that shows it. LoadInfo and InfoText walk the same table, so a
// member added there is both read and written.
struct InfoMember {
  const char* name;
  const char* edit;  // null: always empty
};

// The members of InterfaceInfo in the order they are written.
constexpr InfoMember kInfo[] = {
    {"AccountID", "#edt_accountid"}, {"UserName", "#edt_username"},
    {"PassWord", "#edt_password"},   {"Ticket", nullptr},
    {"Year", "#edt_year"},           {"ServiceUrl", "#edt_serviceurl"},
    {"AuthorUrl", "#edt_authorurl"},
};

// Accepts a year stored as the number 2024 as well as the string "2024"; a missing member, an
// object or an array gives an empty text.
std::wstring MemberText(const json::value& map, const char* name) {
  const json::value v = map.get_item(name);
  if (v.is_string()) return v.get_chars();
  if (v.is_number() || v.is_bool()) return ValueToText(v, L"", false);
  return {};
}

void Display(const element& e, bool on) {
  if (!e) return;
  const std::wstring tag = e.tag();
  // The value follows the tag because "block" on a cell or table would break its layout. Elements
  // the page lacks are skipped.
  const wchar_t* shown = tag == L"td" ? L"table-cell" : tag == L"table" ? L"table" : L"block";
  e.set_style_attribute(L"display", on ? shown : L"none");
}

// Carries a text meant for the user, in UTF-8. Its own type lets ErrorText show it unchanged and
// lets the save return it as a refusal, while database errors travel on as exceptions.
class FormRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns the form's reply into exceptions, so the loading and saving steps can follow one another
// without testing each result. An undefined extra is left out of the call.
void FormCall(const element& form, const char* method, const char* key, const json::value& extra) {
  json::value r;
  if (extra.is_undefined())
    form.xcall(method, {json::value(key)}, &r);
  else
    form.xcall(method, {json::value(key), extra}, &r);
  // A reply that is no map, or one with code 0 or none, passes as success.
  if (r.is_map() && ValueToInt(r.get_item("code"), 0) != 0) {
    // Comes before the refusal below: a lost connection must not reach the user as a refused
    // entry, since the save handles it differently.
    if (db::IsConnectionLost(ValueToInt(r.get_item("code"), 0))) change_outcome::RaiseOnFormFailure(r);
    std::wstring text = ValueToText(r.get_item("error"), L"", false);
    throw FormRefused(qv::WideToUtf8(text.empty() ? L"数据库错误" : text));
  }
}

std::wstring ErrorText(const std::exception& e) {
  if (dynamic_cast<const FormRefused*>(&e)) return qv::Utf8ToWide(e.what());
  return db::ErrorMessageW(e);
}

}  // namespace

const WindowClassRegistration& CInterfaceWarehouse::Registration() {
  // Taller than the classic 300 px, so the U8 rows leave the buttons in view.
  static const WindowClassRegistration r{"InterfaceWarehouse",
                                         "CInterfaceWarehouse",
                                         L"api_setting/interface_authorize/interface_warehouse.html",
                                         L"新建授权",
                                         450,
                                         380,
                                         0x928C0000,
                                         0x52000000,
                                         0};
  return r;
}

void CInterfaceWarehouse::OnCreate(void* param) {
  CBaseWindow::OnCreate(param);
  if (const auto* map = static_cast<const json::value*>(param); map && map->is_map()) {
    const json::value recid = map->get_item("recid");
    // A recid that is no integer becomes 0.
    Recid = recid.is_int() ? recid.get(0) : 0;
    LoadedInterfaceID = MemberText(*map, "InterfaceID");
  }
  form_ = FindCtrl(this, "#interface_info");
  // The captions come from the table the lists' type column reads.
  if (element popup = FindCtrl(this, "[field=InterfaceType] popup")) {
    // The options must exist before a type is set or bound, or the value would have no option to
    // select. U8 is the preset for a new authorisation; the bind replaces it for a stored one.
    for (const interface_types::Type& t : interface_types::kTypes) {
      element o = element::create(*popup.document(), L"option", t.caption);
      popup.append(o);
      o.set_attribute(L"value", std::to_wstring(t.code));
    }
    SetCtrlInt(this, "[field=InterfaceType]", interface_types::kU8);
  }
  if (!LoadedInterfaceID.empty()) {
    SetTitle(L"修改授权信息");
    // The steps build on each other, and the first failure skips the rest. The window then stays
    // open after the message with what was loaded so far.
    try {
      FormCall(form_, "bind", "interface_authorize__interface_getinfo", json::value(LoadedInterfaceID));
      LoadInfo();
      LoadWarehouses();
      // The record with its warehouses, as the save rewrites both.
      loaded_ = change_outcome::LoadedRecord(
          "SELECT InterfaceType, InterfaceID, InterfaceName, InterfaceInfo, ModifyTime, (SELECT "
          "GROUP_CONCAT(w.WarehouseID) FROM g_cfg_interfacewarehouse w WHERE w.InterfaceID=l.InterfaceID) "
          "FROM "
          "g_cfg_interfacelist l WHERE Recid=:Recid",
          {Recid});
      // The warehouse ids come as one joined text such as "3,7", so a link added by someone else
      // alters the record even when the interface row itself is untouched.
      loaded_.Load();
    } catch (const std::exception& e) {
      win::MessageBoxW(hwnd(), ErrorText(e).c_str(), settings::kBoxCaption, win::MB_OK);
    }
  }
  // Runs last, so the rows match the type that was loaded and not the preset.
  ShowU8Rows();
}

// Read apart from the form, so the stored text with its password never reaches the page;
// a stored text that is no JSON object fills nothing.
void CInterfaceWarehouse::LoadInfo() {
  std::wstring stored;
  // Cell 3 is the statement's fourth column, so the order of its columns matters here.
  ForEachServerRow("interface_authorize__interface_getinfo",
                   [&](const soci::row& r) { return stored = qv::Utf8ToWide(db::CellText(r, 3)), false; },
                   {qv::WideToUtf8(LoadedInterfaceID)});
  bool ok = false;
  const json::value info = json::value::from_string(stored, json::CVT_JSON_LITERAL, &ok);
  if (!ok || !info.is_map()) return;
  for (const InfoMember& m : kInfo) {
    if (!m.edit) continue;
    const std::wstring text = MemberText(info, m.name);
    if (std::string_view(m.name) == "PassWord") {
      // Only the placeholder tells that a password exists. The edit stays empty, which InfoText
      // reads as "keep the stored one".
      storedPassword_ = text;
      if (!text.empty()) SetCtrlAttr(this, m.edit, L"placeholder", L"已保存，不修改请留空");
      continue;
    }
    SetCtrlText(this, m.edit, text);
  }
}

void CInterfaceWarehouse::LoadWarehouses() {
  const element dd = FindCtrl(this, "#qvx_warehouse");
  const element options = dd ? htmlayout::dd_checks_behavior::InnerList(dd) : element();
  std::wstring caption;
  ForEachServerRow(
      "SELECT WarehouseID FROM g_cfg_interfacewarehouse WHERE InterfaceID=:InterfaceID",
      [&](const soci::row& r) {
        const std::wstring id = std::to_wstring(db::CellInt(r, 0));
        // A linked warehouse that the list does not offer is passed over: neither ticked nor named
        // in the caption.
        if (element o = options ? options.find_first(L"option[value='" + id + L"']") : element()) {
          o.set_state(htmlayout::STATE_CHECKED, 0);
          caption += o.text() + L",";
        }
        // Goes on to the next link; the one-row reads in this window return false instead.
        return true;
      },
      {qv::WideToUtf8(LoadedInterfaceID)});
  while (!caption.empty() && caption.back() == L',') caption.pop_back();
  // Two ticks leave "A,B," and the loop cuts the last comma. OnSave takes an empty caption as no
  // warehouse chosen, so it has to agree with the ticks.
  SetCtrlText(this, "#qvx_warehouse>caption", caption);
}

bool CInterfaceWarehouse::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CInterfaceWarehouse;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=InterfaceType]", SELECT_SELECTION_CHANGED, &W::ShowU8Rows),
      {},
  };
  if (group == HANDLE_BEHAVIOR_EVENT && form_ && prm) {
    // What the user changes inside the form marks it, so a save without changes writes nothing.
    const auto* p = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prm);
    // The sinking bit is masked out so that an event compares equal in either phase. Marking does
    // not consume it: the event still goes through the map and the base class.
    const unsigned cmd = p->cmd & ~SINKING;
    if ((cmd == EDIT_VALUE_CHANGED || cmd == SELECT_SELECTION_CHANGED || cmd == SELECT_STATE_CHANGED ||
         cmd == BUTTON_STATE_CHANGED) &&
        p->heTarget && p->heTarget.is_inside(form_))
      OnChanged();
  }
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CInterfaceWarehouse::OnChanged() {
  // OnSave looks for the attribute's presence, not its value.
  form_.set_attribute(L"changed", L"1");
}

void CInterfaceWarehouse::ShowU8Rows() {
  const bool u8 = GetCtrlInt(this, "[field=InterfaceType]", -1) == interface_types::kU8;
  Display(FindCtrl(this, "#u8"), u8);
  Display(FindCtrl(this, "#td_label_u8_authorurl"), u8);
  Display(FindCtrl(this, "#td_edt_u8_authorurl"), u8);
}

// Written by the JSON writer, so a quote or brace typed into an edit stays inside its value.
std::wstring CInterfaceWarehouse::InfoText() const {
  json::value out = json::value::make_map();
  for (const InfoMember& m : kInfo) {
    std::wstring text = m.edit ? settings::Trimmed(GetCtrlText(this, m.edit)) : std::wstring();
    // A password of blanks is trimmed to empty and keeps the stored one as well. For a new
    // authorisation nothing is stored, so the member is written empty, as Ticket is.
    if (std::string_view(m.name) == "PassWord" && text.empty()) text = storedPassword_;
    out.set_item(m.name, json::value(text));
  }
  return out.to_string(json::CVT_JSON_LITERAL);
}

void CInterfaceWarehouse::OnSave() {
  // An untouched form ends here, before any check, for a new authorisation too. The caller
  // refreshes only on 1, so 2 costs it nothing.
  if (!form_ || !form_.has_attribute(L"changed")) {
    CloseWithResult(this, 2);
    return;
  }
  // The name is stored trimmed, so it is checked trimmed: blanks around a taken name
  // are no new name, and blanks around the own name keep it.
  const std::wstring account = settings::Trimmed(GetCtrlText(this, "[field=InterfaceID]"));
  if (account.empty()) {
    win::MessageBoxW(hwnd(), L"用户账号不能为空", settings::kBoxCaption, win::MB_OK);
    if (element e = FindCtrl(this, "[field=InterfaceID]")) e.set_focus();
    return;
  }
  // The own name is not counted, so any hit belongs to another record: with "pda1" loaded, " pda1
  // " trims to the same name and skips the query.
  if (account != LoadedInterfaceID) {
    int same = 0;
    try {
      ForEachServerRow("select count(*) from g_cfg_interfacelist where InterfaceID=:InterfaceID",
                       [&](const soci::row& r) { return same = static_cast<int>(db::CellInt(r, 0)), false; },
                       {qv::WideToUtf8(account)});
    } catch (const std::exception& e) {
      win::MessageBoxW(hwnd(), ErrorText(e).c_str(), settings::kBoxCaption, win::MB_OK);
      return;
    }
    if (same >= 1) {
      win::MessageBoxW(hwnd(), L"用户账号已存在", settings::kBoxCaption, win::MB_OK);
      return;
    }
  }
  if (GetCtrlText(this, "#qvx_warehouse>caption").empty()) {
    win::MessageBoxW(hwnd(), L"请选择授权仓库", settings::kBoxCaption, win::MB_OK);
    return;
  }
  // The links are written under this name: the record must carry the same one.
  SetCtrlText(this, "[field=InterfaceID]", account);
  // Has to be set before the save runs, because the form call in Write passes no JSON of its own.
  SetCtrlText(this, "[field=InterfaceInfo]", InfoText());
  // Only integer ids go into the warehouse statement.
  std::string ids;
  // The ids are put into the statement as text, not bound. Ticked values 3, "x", 7 give "3,7"; if
  // none is an integer the text stays empty and Write refuses it.
  const json::value ticked = htmlayout::dd_checks_behavior::GetValue(FindCtrl(this, "#qvx_warehouse"));
  for (int i = 0; ticked.is_array() && i < ticked.length(); ++i) {
    const json::value v = ticked.get_item(i);
    if (!v.is_int()) continue;
    if (!ids.empty()) ids += ',';
    ids += std::to_string(v.get(0));
  }
  const std::wstring trimmed = settings::Trimmed(account);
  settings::LoadedSave save;
  save.what = "interface authorisation save";
  // Without a loaded record there is nothing to compare, so a new authorisation passes null.
  save.loaded = LoadedInterfaceID.empty() ? nullptr : &loaded_;
  save.changedText = L"授权信息已经被系统或者其它人员修改，请重新打开后再修改！";
  // An empty text means written, any other is the refusal to show. Only FormRefused is caught
  // here; database errors pass on to SaveLoaded.
  save.write = [&]() -> std::wstring {
    try {
      Write(trimmed, ids);
    } catch (const FormRefused& e) {
      return qv::Utf8ToWide(e.what());
    }
    return L"";
  };
  // The account is unique (checked above): a new authorisation holding it is the one sent.
  if (LoadedInterfaceID.empty())
    save.stored = [&] {
      return change_outcome::HasRow("SELECT 1 FROM g_cfg_interfacelist WHERE InterfaceID=:InterfaceID",
                                    {qv::WideToUtf8(trimmed)});
    };
  save.texts = {L"保存成功!", L"网络中断，授权信息未保存，已重新连接，请重新保存", L"", false};
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  CloseWithResult(this, 1);
}

// Inside the save's transaction; a refusal is raised as FormRefused.
void CInterfaceWarehouse::Write(const std::wstring& account, const std::string& ids) {
  if (!LoadedInterfaceID.empty()) {
    FormCall(form_, "update", "interface_authorize__interface_update", json::value(Recid));
    // Deletes by the name as loaded, not the one typed: after a rename from pda1 to pda2 the links
    // under pda1 go, and the insert below creates those of pda2.
    ExecuteSql("delete from g_cfg_interfacewarehouse where InterfaceID=:InterfaceID",
               {qv::WideToUtf8(LoadedInterfaceID)});
  } else {
    FormCall(form_, "insert", "interface_authorize__interface_insert", json::value());
  }
  // An empty list would give "in ()", which MySQL rejects as a syntax error.
  if (ids.empty()) throw FormRefused(qv::WideToUtf8(L"仓库不能为空"));
  // WarehouseNO is taken from the warehouse list at this moment. An id no longer found there
  // simply yields no link.
  ExecuteSql(
      "insert into g_cfg_interfacewarehouse(InterfaceID,WarehouseID,WarehouseNO) select :InterfaceID,"
      "WarehouseID,WarehouseNO from g_cfg_warehouselist where WarehouseID in (" +
          ids + ")",
      {qv::WideToUtf8(account)});
}

QV_REGISTER_WINDOW(CInterfaceWarehouse);
