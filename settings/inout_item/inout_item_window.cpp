/*
 * Creates or edits one row of g_cfg_inoutitemlist. OnCreate binds the form and, for an existing
 * item, loads the same row into loaded_ for later comparison. OnSave tests the name, then
 * describes the save in a LoadedSave (how to write, how to find a stored row, which texts to show)
 * and hands it to settings::SaveLoaded, whose answer decides whether the window closes.
 */
#include "settings/inout_item/inout_item_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "settings/common/loaded_save.h"
#include "widgets/db_info/named_record.h"

using htmlayout::dom::element;

const WindowClassRegistration& CInOutItemWindow::Registration() {
  static const WindowClassRegistration r{"InOutItemWindow",
                                         "CInOutItemWindow",
                                         L"setting/config/inout_item.html",
                                         L"收支项目",
                                         500,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CInOutItemWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#item_info");
  itemId_ = param ? *static_cast<const int*>(param) : 0;
  if (!param) return SetTitle(L"添加收支项目");
  SetTitle(L"编辑收支项目");
  form_.xcall("bind", {json::value("cfg_single_inoutitem"), json::value(itemId_)});
  // Taken after the bind, so it holds the stored name that OnSave compares with.
  FindCtrl(this, "#edt_itemname").set_attribute(L"orig_value", GetCtrlText(this, "#edt_itemname", L""));
  loaded_ = change_outcome::LoadedRecord(
      "SELECT ItemName, ItemType, bCost, bOtherIn, bBlockUp FROM g_cfg_inoutitemlist WHERE ItemID=:ItemID",
      {itemId_});
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // An item never read refuses its save as changed rather than overwrite it.
  }
}

bool CInOutItemWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CInOutItemWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CInOutItemWindow::OnSave() {
  const std::wstring name = GetCtrlText(this, "#edt_itemname", L"");
  // Trim serves this test only: " Rent " passes and is counted below with its blanks.
  if (Trim(name).empty()) return ShowMessage(false, L"收支项目名称不能为空!", hwnd());
  long long count = 0;
  const db::GuardedResult counted = db::GuardedRead("g_cfg_inoutitemlist by ItemName", [&] {
    // Set back on each run of the body, so a repeated read starts from zero.
    count = 0;
    ForEachServerRow("SELECT COUNT(*) from g_cfg_inoutitemlist WHERE ItemName=:ItemName; ",
                     [&](const soci::row& r) { return count = db::CellInt(r, 0), false; }, {name});
  });
  if (counted.outcome != db::GuardedOutcome::kDone) {
    if (!counted.reconnectFailed) ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  std::wstring original;
  // Any id below 1 takes the insert path.
  const bool edit = itemId_ >= 1;
  const bool hasOriginal = edit && settings::OriginalName(FindCtrl(this, "#edt_itemname"), original);
  // An edit with its name unchanged counts 1, its own row; the original name lets that pass, while
  // a new item has none to offer.
  if (settings::NameTakenByOther(name, hasOriginal ? &original : nullptr, count))
    return ShowMessage(false, L"该收支项目名称已存在!", hwnd());
  // A new item's lost reply is read back by its name (unique, checked above): never
  // stored twice, nor refused afterwards as a name taken by itself.
  settings::LoadedSave save;
  save.oneStatement = true;
  save.what = "inout item save";
  // A new item has no earlier state to be compared with.
  save.loaded = edit ? &loaded_ : nullptr;
  save.changedText = L"收支项目已经被系统或者其它人员修改，请重新打开后再修改！";
  // The lambdas capture locals by reference, so the save has to run before OnSave returns, as it
  // does below. The form call differs by path: only the update carries the item's id.
  save.write = [&] {
    return edit ? settings::FormWrite(form_, "update", json::value("cfg_update_inoutitem"),
                                      json::value(itemId_), L"该收支项目名称已存在!", L"保存收支项目失败!")
                : settings::FormWrite(form_, "insert", json::value("cfg_insert_inoutitem"), json::value(),
                                      L"该收支项目名称已存在!", L"保存收支项目失败!");
  };
  // Left unset for an edit: finding the name would not show whether the other fields were written.
  if (!edit)
    save.stored = [&] {
      return change_outcome::HasRow("SELECT 1 FROM g_cfg_inoutitemlist WHERE ItemName=:ItemName", {name});
    };
  save.texts = {L"保存成功!", L"网络中断，收支项目未保存，已重新连接，请重新保存", L"", true};
  // Only kNotDone keeps the window open for another try; other answers close it with 1.
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CInOutItemWindow);
