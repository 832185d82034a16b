#include "settings/flag/flag_window.h"

#include <soci/soci.h>

#include <exception>
#include <utility>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/record_flag.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kFlagNetworkError[] = L"网络错误，请重试";
constexpr int kFontKind = 13;
constexpr char kFlagsOfKind[] = "SELECT FlagID,FlagName,BgColor FROM g_cfg_recordflag where FlagType=:FlagType";

std::wstring ColourOf(const element& row) {
  const element b = row.find_first(L"[field=BgColor]");
  return b ? b.get_attribute(L"value", L"") : std::wstring();
}

void SetColour(const element& button, const std::wstring& colour) {
  if (!button) return;
  button.set_attribute(L"value", colour);
  button.set_style_attribute(L"background-color", colour.c_str());
}

std::wstring NameOf(const element& row) {
  const element e = row.find_first(L"[field=FlagName]");
  if (!e) return {};
  // The font rows name their state in a text cell, the flag rows in an edit.
  const std::wstring value = ElementValueText(e, L"");
  return Trim(value.empty() ? e.text() : value);
}

}  // namespace

const WindowClassRegistration& CFlagWindow::Registration() {
  static const WindowClassRegistration r{"FlagWindow", "CFlagWindow", L"/setting/Flag.html", L"标记", 900, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

const char* CFlagWindow::InUseSql(int kind) {
  switch (kind) {
    case 2: return "SELECT TradeFlagID FROM g_trade_tradelist WHERE TradeStatus <>11 AND TradeFlagID=:FlagID LIMIT 1";
    case 3: return "SELECT FlagID FROM g_purchase_order WHERE FlagID=:FlagID LIMIT 1";
    case 4: return "SELECT FlagID FROM g_purchase_return WHERE FlagID=:FlagID LIMIT 1";
    case 6: return "SELECT FlagID FROM g_stock_stockin WHERE FlagID=:FlagID LIMIT 1";
    case 7: return "SELECT FlagID FROM g_stock_stockout WHERE FlagID=:FlagID LIMIT 1";
    // Service cases and stock rows carry these kinds' flags.
    case 8: return "SELECT FlagID FROM g_services_caselist WHERE FlagID=:FlagID LIMIT 1";
    case 9: return "SELECT FlagID FROM g_sellback_list WHERE FlagID=:FlagID LIMIT 1";
    case 10: return "SELECT FlagID FROM g_stock_spec WHERE FlagID=:FlagID LIMIT 1";
    case 11: return "SELECT FlagID FROM g_stock_pd WHERE FlagID=:FlagID LIMIT 1";
    case 12: return "SELECT FlagID FROM  V_Sellback  WHERE FlagID=:FlagID LIMIT 1";
    default: return "SELECT FlagID FROM g_goods_goodslist WHERE FlagID=:FlagID LIMIT 1";
  }
}

void CFlagWindow::OnCreate(void* param) {
  list_ = FindCtrl(this, "#flag_list");
  const int asked = param ? *static_cast<const int*>(param) : -1;
  everyKind_ = asked == -1;
  const int kind = everyKind_ ? 0 : asked;
  for (const element& item : root().select_all(L"#flag_class li[value]")) {
    const bool mine = item.get_attribute_int(L"value", -100) == kind;
    if (mine) item.set_attribute(L"current", L"true");
    else item.remove_attribute(L"current");
    if (!everyKind_ && !mine) item.set_state(htmlayout::STATE_DISABLED, 0);
  }
  SwitchKind(kind);
}

bool CFlagWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CFlagWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_flag", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_flag", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#external-items li", MENU_ITEM_CLICK, &W::OnColourChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#flag_list [field=FlagName]", EDIT_VALUE_CHANGED, &W::OnEdited),
      QV_EVENT(HANDLE_MOUSE, "#flag_list > tr:not([rec_id])", MOUSE_DCLICK | SINKING, &W::OnUnsavedRowDoubleClick),
      QV_CLICK("[field=BgColor]", &W::OnColourClick),
      QV_CLICK("#flag_list > tr:not(.header)", &W::OnRowClick),
      QV_CLICK("#flag_class li[value]", &W::OnKindClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CFlagWindow::OnRowClick(const element& row) {
  for (const element& r : list_.select_all(L"tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
  row.set_state(htmlayout::STATE_CHECKED, 0);
  return false;  // the edit in the row still takes the click
}

bool CFlagWindow::OnKindClick(const element& item) {
  if (item.get_state(htmlayout::STATE_DISABLED)) return true;
  for (const element& i : root().select_all(L"#flag_class li[current]")) i.remove_attribute(L"current");
  item.set_attribute(L"current", L"true");
  SwitchKind(item.get_attribute_int(L"value", 0));
  return true;
}

void CFlagWindow::SwitchKind(int kind) {
  kind_ = kind;
  ClearListElement(list_, true);
  list_.set_attribute(L"changed", L"false");
  deleted_.clear();
  if (kind_ == kFontKind) {
    root().find_first(L"body").set_attribute(L"usefont", L"true");
    FillFonts();
  } else {
    root().find_first(L"body").remove_attribute(L"usefont");
    FillList();
  }
  try {
    loadedFlags_ = FlagSnapshot(kind_, false);
  } catch (const std::exception&) {
    // Never read: the save refuses as changed rather than overwrite the kind's flags.
    loadedFlags_ = L"\x01";
  }
}

// The kind's flags as stored, one text, so a save can tell another user's change of them.
std::wstring CFlagWindow::FlagSnapshot(int kind, bool lock) {
  std::wstring out;
  ForEachServerRow(
      std::string("SELECT FlagID, FlagName, BgColor FROM g_cfg_recordflag WHERE FlagType=:FlagType "
                  "ORDER BY FlagID") +
          (lock ? " FOR UPDATE" : ""),
      [&](const soci::row& r) {
        for (std::size_t i = 0; i < r.size(); ++i)
          out += (r.get_indicator(i) == soci::i_null ? L"\x01" : qv::Utf8ToWide(db::CellText(r, i))) +
                 std::wstring(1, L'\x1f');
        out += L'\n';
        return true;
      },
      {kind});
  return out;
}

void CFlagWindow::FillList() {
  const element templ = root().find_first(L"#tab_black > tr");
  if (!templ) return;
  try {
    ForEachServerRow(
        kFlagsOfKind,
        [&](const soci::row& r) {
          const element row = templ.clone();
          list_.append(row);
          row.set_attribute(L"rec_id", std::to_wstring(db::CellInt(r, 0)));
          if (const element name = row.find_first(L"[field=FlagName]"))
            name.set_value(json::value(qv::Utf8ToWide(db::CellText(r, 1))));
          SetColour(row.find_first(L"[field=BgColor]"), qv::Utf8ToWide(db::CellText(r, 2)));
          return true;
        },
        {kind_});
  } catch (const std::exception&) {
    ShowMessage(false, kFlagNetworkError, hwnd());
  }
}

void CFlagWindow::FillFonts() {
  try {
    ForEachServerRow(
        kFlagsOfKind,
        [&](const soci::row& r) {
          const std::wstring name = qv::Utf8ToWide(db::CellText(r, 1));
          for (const element& row : root().select_all(L"#tab_font_list tr[FlagName]"))
            if (row.get_attribute(L"FlagName", L"") == name) {
              row.set_attribute(L"rec_id", std::to_wstring(db::CellInt(r, 0)));
              SetColour(row.find_first(L"[field=BgColor]"), qv::Utf8ToWide(db::CellText(r, 2)));
            }
          return true;
        },
        {kFontKind});
  } catch (const std::exception&) {
    ShowMessage(false, kFlagNetworkError, hwnd());
  }
}

void CFlagWindow::MarkChanged() {
  list_.set_attribute(L"changed", L"true");
}

void CFlagWindow::OnNew() {
  const element templ = root().find_first(L"#tab_black > tr");
  if (!templ || kind_ == kFontKind) return;
  const element row = templ.clone();
  list_.append(row);
  SetColour(row.find_first(L"[field=BgColor]"), L"#ffff00");
  MarkChanged();
}

void CFlagWindow::OnDelete() {
  const element row = list_.find_first(L"tr:checked");
  if (!row) return;
  const int id = row.get_attribute_int(L"rec_id", 0);
  if (id > 0) {
    bool used = false;
    try {
      ForEachServerRow(InUseSql(kind_), [&](const soci::row&) { return used = true, false; }, {id});
    } catch (const std::exception&) {
      return ShowMessage(false, kFlagNetworkError, hwnd());
    }
    if (used) return ShowMessage(false, L"标记使用中，不能删除", hwnd());
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定删除此标记")) return;
  row.destroy();
  MarkChanged();
  // A row never saved has nothing on the server to delete.
  if (id > 0) deleted_.push_back(id);
}

bool CFlagWindow::OnUnsavedRowDoubleClick(const element& row) {
  OnRowClick(row);
  OnDelete();
  return true;
}

bool CFlagWindow::OnColourClick(const element& button) {
  const element menu = root().find_first(L"#external-items");
  if (!menu) return false;
  colourTarget_ = button;
  menu.show_popup(button);
  return true;
}

bool CFlagWindow::OnColourChosen(const element& item) {
  const element menu = root().find_first(L"#external-items");
  if (menu) menu.hide_popup();
  if (!colourTarget_) return true;
  SetColour(colourTarget_, item.get_attribute(L"value", L""));
  if (colourTarget_.is_inside(list_)) MarkChanged();
  colourTarget_ = element();
  return true;
}

bool CFlagWindow::OnEdited(const element&) {
  MarkChanged();
  return false;
}

bool CFlagWindow::SaveRows(const std::vector<element>& rows) {
  // Ids reach the page only after the commit: a rolled back insert must stay new.
  std::vector<std::pair<element, int>> inserted;
  try {
    CTransactionGuard guard(CreateDbConnection());
    if (FlagSnapshot(kind_, true) != loadedFlags_) {
      guard.Rollback();
      ShowMessage(false, L"标记已经被系统或者其它人员修改，请重新打开后再修改！", hwnd());
      return false;
    }
    for (const int id : deleted_) ExecuteSql("flag_mgr__del_flag_byid", {id});
    for (const element& row : rows) {
      const std::wstring name = NameOf(row);
      const std::wstring colour = ColourOf(row);
      const int id = row.get_attribute_int(L"rec_id", 0);
      if (id >= 1) {
        ExecuteSql("flag_mgr__update_flag_byid", {name, kind_, colour, id});
        continue;
      }
      ExecuteSql("flag_mgr__insert_flag", {name, kind_, colour});
      int newId = 0;
      ForEachServerRow("SELECT LAST_INSERT_ID()", [&](const soci::row& r) {
        newId = static_cast<int>(db::CellInt(r, 0));
        return false;
      });
      inserted.emplace_back(row, newId);
    }
    guard.Commit();
  } catch (const std::exception&) {
    ShowMessage(false, kFlagNetworkError, hwnd());
    return false;
  }
  for (const auto& [row, id] : inserted) row.set_attribute(L"rec_id", std::to_wstring(id));
  deleted_.clear();
  try {
    // The next save compares with what this one stored.
    loadedFlags_ = FlagSnapshot(kind_, false);
  } catch (const std::exception&) {
    loadedFlags_ = L"\x01";
  }
  // Every list reads the changed names and colours at its next lookup.
  BasicTools::ClearRecordFlagCache();
  return true;
}

void CFlagWindow::OnSave() {
  const element button = FindCtrl(this, "#btn_save");
  button.set_state(htmlayout::STATE_DISABLED, 0);
  const auto enable = [&] { button.set_state(0, htmlayout::STATE_DISABLED); };
  if (kind_ == kFontKind) {
    const std::vector<element> rows = root().select_all(L"#tab_font_list tr:not(.header)");
    deleted_.clear();
    if (SaveRows(rows)) ShowMessage(false, L"保存完成", hwnd());
    return enable();
  }
  list_.xcall("unselect_all", {});
  if (list_.get_attribute(L"changed", L"") != L"true") {
    enable();
    if (!everyKind_) CloseWithResult(this, 2);
    return;
  }
  const std::vector<element> rows = list_.select_all(L"tr:not(.header)");
  for (const element& row : rows)
    if (NameOf(row).empty()) {
      ShowMessage(false, L"标记名称不能为空", hwnd());
      row.set_state(htmlayout::STATE_CHECKED, 0);
      if (const element e = row.find_first(L"[field=FlagName]")) e.set_focus();
      return enable();
    }
  if (!SaveRows(rows)) return enable();
  list_.set_attribute(L"changed", L"false");
  if (!everyKind_) return CloseWithResult(this, 1);
  ShowMessage(false, L"保存完成", hwnd());
  enable();
}

QV_REGISTER_WINDOW(CFlagWindow);
