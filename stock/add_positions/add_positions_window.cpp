/*
 * Assigns storage positions to one SKU or to many. OnCreate takes Type from the caller's map and
 * prepares the controls for it, and OnSave branches on the same Type to SaveAdd, SaveChange or
 * SaveBatch. Each of these reads the shared dates and options through ReadAssignment, runs its
 * change inside GuardedPositionsChange and lets Told judge the outcome before it reports success.
 * Closing with 1 tells the caller to read its rows again, which also happens when the outcome is
 * unknown; cancelling closes with 2.
 */
#include "stock/add_positions/add_positions_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/base/validation.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "stock/common/document_saves.h"
#include "widgets/page_init/page_rights.h"

using htmlayout::dom::element;
using StockUtils::PositionAssignment;
using StockUtils::PositionChange;

namespace {

// Turns a space-separated list into ids in the same order, keeping duplicates and zeros: "12 7x
// abc" gives 12, 7 and 0.
std::vector<int> SpecIds(const std::wstring& text) {
  std::vector<std::wstring> pieces;
  SplitBySpace(text, pieces);
  std::vector<int> ids;
  for (const std::wstring& p : pieces) {
    // A piece that does not start with digits reads as 0.
    int v = 0;
    for (wchar_t c : p) {
      // The size test stops the loop before the multiplication can overflow: v is at most
      // 100000000 when it is multiplied, so the result is at most 1000000009, which fits an int.
      if (c < L'0' || c > L'9' || v > 100000000) break;
      v = v * 10 + (c - L'0');
    }
    ids.push_back(v);
  }
  return ids;
}

// Serves the batch error message, so it must not fail itself: a database error or an empty barcode
// falls back to the id as text, and the user still learns which SKU was at fault.
std::wstring SpecBarcode(int specId) {
  std::wstring code;
  try {
    ForEachServerRow(
        "SELECT SpecBarcode FROM g_goods_goodsspec WHERE SpecID=:SpecID",
        [&](const soci::row& r) {
          code = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {specId});
  } catch (const std::exception&) {
  }
  return code.empty() ? std::to_wstring(specId) : code;
}

}  // namespace

const WindowClassRegistration& CAddPositionsWindow::Registration() {
  static const WindowClassRegistration r{"AddPositionsWindow", "CAddPositionsWindow",
                                         L"stock/stock_positions/add_positions.html", L"添加货位", 300, 400,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CAddPositionsWindow::OnCreate(void* param) {
  const json::value* p = static_cast<const json::value*>(param);
  // A null or non-map parameter is replaced by an empty map, so the reads below always have a map
  // to work on.
  json::value m = p && p->is_map() ? *p : json::value::make_map();
  Type = m.get_item("Type").get(0);
  WarehouseID = m.get_item("WarehouseID").get(0);
  // Today is the starting value for both dates; Type 0 overwrites it further down with the dates
  // of the row being changed.
  SetCtrlText(this, "#shelflife", GetTodayText());
  SetCtrlText(this, "#productiondate", GetTodayText());
  try {
    ForEachServerRow(
        "SELECT WarehouseName FROM g_cfg_warehouselist WHERE WarehouseID=:WarehouseID",
        [&](const soci::row& r) {
          SetCtrlTextUtf8(this, "[field=WarehouseName]", db::CellText(r, 0));
          return false;
        },
        {WarehouseID});
    // Must come before SelectPositionOption, which searches the drop-down and adds an option when
    // the position is not there.
    BindPositions("#sel_pos");
    element body = root().find_first(L"body");
    if (Type == 0 || Type == 1) {
      SpecID = m.get_item("SpecID").get(0);
      LoadSpec();
      if (Type == 0) {
        SetTitle(L"修改货位");
        PositionsID = m.get_item("PositionsID").get(0);
        SelectPositionOption(FindCtrl(this, "#sel_pos"), PositionsID);
        SetCtrlText(this, "#shelflife", ValueToText(m.get_item("Shelflife"), L"", false));
        SetCtrlText(this, "#productiondate", ValueToText(m.get_item("ProductionDate"), L"", false));
      }
    } else if (Type == 2 || Type == 3) {
      SpecIDVec = ValueToText(m.get_item("SpecIDVec"), L"", false);
      SetTitle(Type == 2 ? L"批量添加货位" : L"批量修改货位");
      for (const wchar_t* a : {L"nospecbarcode", L"nogoodsname", L"nospecname"})
        if (body) body.set_attribute(a, L"true");
      // Type 3 works with two more drop-downs: #sel_pos_chg names the position to change and
      // #sel_pos_all the new one. SaveBatch reads both.
      if (Type == 3) {
        for (const wchar_t* a : {L"nopos", L"chgbefore", L"chgafter"})
          if (body) body.set_attribute(a, L"true");
        BindPositions("#sel_pos_all");
        BindChangeable();
      }
    }
  } catch (const std::exception&) {
    // The window shows what it got.
  }
}

// The LEFT JOIN keeps the SKU's row when its goods row is missing, so name and barcode still show.
// Database errors pass up to OnCreate, which catches them.
void CAddPositionsWindow::LoadSpec() {
  ForEachServerRow(
      "SELECT gs.SpecName, g.GoodsName, gs.SpecBarcode FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist g ON "
      "g.GoodsID=gs.GoodsID WHERE gs.SpecID=:SpecID",
      [&](const soci::row& r) {
        SetCtrlTextUtf8(this, "[field=SpecName]", db::CellText(r, 0));
        SetCtrlTextUtf8(this, "[field=GoodsName]", db::CellText(r, 1));
        SetCtrlTextUtf8(this, "[field=SpecBarcode]", db::CellText(r, 2));
        return false;
      },
      {SpecID});
}

void CAddPositionsWindow::BindPositions(const char* selector) {
  if (element sel = FindCtrl(this, selector)) {
    // Without a value the bind would pick its first position; "请选择" stays chosen.
    sel.set_value(json::value(0));
    sel.xcall("bind_select", {json::value("stock_positions__get_positionselect_all_1000"), json::value(WarehouseID)});
  }
}

// Offers positions from this warehouse that belong to the listed SKUs, by handing the drop-down's
// statement a filter with bound values. The value is set to 0 first for the same reason as in
// BindPositions.
void CAddPositionsWindow::BindChangeable() {
  db::SqlFilter f;
  f.AddEquals("sl.WarehouseID", "WarehouseID", WarehouseID).AddIdList("sp.SpecID", SpecIds(SpecIDVec));
  if (element sel = FindCtrl(this, "#sel_pos_chg")) {
    sel.set_value(json::value(0));
    sel.xcall("bind_select", {json::value("stock_positions__get_positionselect_chg"), f.ToValue()});
  }
}

// May query the database and so may throw; its callers catch that themselves. The existing option
// is reused when there is one, so picking the same position twice adds no duplicate.
void CAddPositionsWindow::SelectPositionOption(const element& dropdown, int positionsId) {
  if (!dropdown) return;
  if (!dropdown.find_first(L"[value='" + std::to_wstring(positionsId) + L"']")) {
    std::wstring name;
    ForEachServerRow(
        "SELECT PositionsName FROM g_cfg_positionslist WHERE PositionsID=:ID",
        [&](const soci::row& r) {
          name = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {positionsId});
    // A new option goes to the top of the first group, or to the end of the drop-down when it has
    // no groups.
    element group = dropdown.find_first(L"optgroup");
    element option = element::create(*dropdown.document(), L"option", name);
    option.set_attribute(L"value", std::to_wstring(positionsId));
    if (group)
      group.insert(option, 0);
    else
      dropdown.append(option);
  }
  // Comes last because the option has to exist before it can be selected.
  dropdown.set_value(json::value(positionsId));
}

bool CAddPositionsWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CAddPositionsWindow;
  // Both picker buttons share one handler, which tells them apart by the src attribute of the
  // button clicked.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_pos, #btn_add_chg_pos", BUTTON_CLICK, &W::OnPickPosition),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_set_pos", BUTTON_CLICK, &W::OnPositionSettings),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Sorts a guarded result into stored, not stored and unknown. After false the caller must return
// at once, since the window may already be closing. When reconnecting failed, nothing is said
// here.
bool CAddPositionsWindow::Told(const db::GuardedResult& r, const std::wstring& failed) {
  switch (r.outcome) {
    case db::GuardedOutcome::kDone: return true;
    case db::GuardedOutcome::kFailed:
      // With readBack set, the connection was lost and is back, and the change is known not to be
      // stored, so the user is asked to save again.
      if (r.readBack)
        Tell(L"网络中断，货位未保存，已重新连接，请重新保存");
      else if (!r.reconnectFailed)
        Tell(failed);
      return false;
    default:
      // It may be stored: the window ends so that the lists read the rows again.
      if (!r.reconnectFailed) Tell(stock_saves::kUnknownOutcome);
      CloseWithResult(this, 1);
      return false;
  }
}

void CAddPositionsWindow::Tell(const std::wstring& text) {
  win::MessageBoxW(hwnd(), text.c_str(), kProductCaption, win::MB_OK | win::MB_ICONINFORMATION);
  // Returns the keyboard focus to this window once the message box is closed.
  win::SetFocus(hwnd());
}

bool CAddPositionsWindow::OnPickPosition(const element& he, void*) {
  // The button's src attribute holds the selector of the drop-down it fills.
  element dropdown = FindCtrl(this, qv::WideToUtf8(he.get_attribute(L"src")).c_str());
  if (!dropdown) return true;
  json::value m = json::value::make_map();
  m.set_item("WarehouseID", json::value(WarehouseID));
  m.set_item("PositionsID", json::value(0));
  // The map is passed by address because the selection window writes the chosen position into
  // PositionsID; a result other than 1 leaves the drop-down as it was.
  if (RunWindowModalByName("GoodsPositionsSelectWindow", hwnd(), &m, nullptr) != 1) return true;
  try {
    SelectPositionOption(dropdown, m.get_item("PositionsID").get(0));
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
  return true;
}

void CAddPositionsWindow::OnPositionSettings() {
  // The user's own rights decide, not how the main menu happens to be drawn.
  bool shown = false;
  try {
    shown = PageElementShown("main", L"li_m_cargosetting");
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
    return;
  }
  if (!shown) {
    Tell(L"权限不足！");
    return;
  }
  RunWindowModalByName("CargoSettingWindow", hwnd(), nullptr, nullptr);
}

void CAddPositionsWindow::OnCancel() { CloseWithResult(this, 2); }

// Stops at the first invalid date, so on false the assignment may be partly filled and callers
// drop it. Dates are stored in the form NormalizePositionDate gives them.
bool CAddPositionsWindow::ReadAssignment(PositionAssignment& a) {
  a.WarehouseID = WarehouseID;
  if (!StockUtils::NormalizePositionDate(GetCtrlText(this, "#shelflife"), a.Shelflife)) {
    Tell(L"保质期不是有效的日期，请按年-月-日填写");
    return false;
  }
  if (!StockUtils::NormalizePositionDate(GetCtrlText(this, "#productiondate"), a.ProductionDate)) {
    Tell(L"生产日期不是有效的日期，请按年-月-日填写");
    return false;
  }
  a.MakeDefault = GetCtrlBool(this, "#cb_defpos");
  a.FromTemporary = GetCtrlBool(this, "#cb_transfer");
  return true;
}

void CAddPositionsWindow::OnSave() {
  switch (Type) {
    case 0: SaveChange(); break;
    case 1: SaveAdd(); break;
    case 2:
    case 3: SaveBatch(); break;
    default: break;
  }
}

void CAddPositionsWindow::SaveAdd() {
  const int pos = GetCtrlInt(this, "#sel_pos");
  // 0 is the value of the "请选择" entry, so nothing has been chosen yet.
  if (pos == 0) {
    Tell(L"请选择货位");
    return;
  }
  PositionAssignment a;
  if (!ReadAssignment(a)) return;
  // The lambda overwrites this when the change runs to its end. If the connection breaks first, no
  // result comes back and the starting value remains.
  PositionChange result = PositionChange::kSaved;
  const db::GuardedResult r = StockUtils::GuardedPositionsChange(
      "position add", SpecID, a.WarehouseID, [&] { result = StockUtils::AddSpecPosition(SpecID, pos, a); });
  if (!Told(r, L"添加失败：" + qv::Utf8ToWide(r.message))) return;
  // The result counts only when it came from the call itself. After a read-back the row was found
  // stored, so it is reported as saved. On a duplicate the window stays open for another choice.
  if (!r.readBack && result == PositionChange::kAlreadyThere) {
    Tell(L"该货位上已经有了此单品不能重复添加");
    return;
  }
  Tell(r.readBack ? std::wstring(stock_saves::kLostStored) + L"添加成功" : std::wstring(L"添加成功"));
  CloseWithResult(this, 1);
}

void CAddPositionsWindow::SaveChange() {
  const int pos = GetCtrlInt(this, "#sel_pos");
  if (pos == 0) {
    Tell(L"请选择货位");
    return;
  }
  PositionAssignment a;
  if (!ReadAssignment(a)) return;
  PositionChange result = PositionChange::kSaved;
  const db::GuardedResult r = StockUtils::GuardedPositionsChange(
      "position change", SpecID, a.WarehouseID,
      [&] { result = StockUtils::ChangeSpecPosition(SpecID, PositionsID, pos, a); });
  if (!Told(r, L"修改失败")) return;
  // The change was confirmed by reading it back, so whatever the interrupted call left in result
  // no longer matters.
  if (r.readBack) result = PositionChange::kSaved;
  if (result == PositionChange::kTemporaryIsFixed) {
    Tell(L"暂存货位只能修改保质期和生产日期，不能修改货位");
    try {
      // Puts the old position back in the drop-down and keeps the window open, so that the user
      // can still save new dates for it.
      SelectPositionOption(FindCtrl(this, "#sel_pos"), PositionsID);
    } catch (const std::exception&) {
    }
    return;
  }
  if (result == PositionChange::kAlreadyThere) {
    Tell(L"该货位上已有本单品，不能重复");
    return;
  }
  Tell(r.readBack ? std::wstring(stock_saves::kLostStored) + L"修改成功" : std::wstring(L"修改成功"));
  CloseWithResult(this, 1);
}

void CAddPositionsWindow::SaveBatch() {
  const bool add = Type == 2;
  // When adding, pos is the position to give. When changing, it is the position to replace and to
  // is the new one. Only pos is checked for 0, so to can reach BatchChangePosition as 0.
  const int pos = add ? GetCtrlInt(this, "#sel_pos") : GetCtrlInt(this, "#sel_pos_chg");
  const int to = add ? 0 : GetCtrlInt(this, "#sel_pos_all");
  if (pos == 0) {
    Tell(add ? L"请选择货位" : L"请选择要修改的货位");
    return;
  }
  PositionAssignment a;
  if (!ReadAssignment(a)) return;
  const std::vector<int> ids = SpecIds(SpecIDVec);
  const std::size_t n = ids.size();
  int failedSpec = 0;
  ShowProgress(L"正在处理...", hwnd());
  const auto progress = [n](std::size_t done) {
    // Whole percent, rounded down: 3 of 8 done gives 300 / 8 = 37. An empty list divides by 1
    // instead of 0.
    UpdateProgress(static_cast<int>(done * 100 / (n ? n : 1)));
  };
  const db::GuardedResult r = StockUtils::GuardedPositionsChange(add ? "batch position add" : "batch position change", ids,
                                                                 a.WarehouseID, [&] {
    try {
      if (add)
        StockUtils::BatchAddPosition(ids, pos, a, progress);
      else
        StockUtils::BatchChangePosition(ids, pos, to, a, progress);
    } catch (const StockUtils::BatchPositionError& e) {
      // Notes the SKU for the message and throws again, because the guard has to see the failure
      // to treat the batch as not saved.
      failedSpec = e.SpecID();
      throw;
    }
  });
  // The progress window goes away before any message box is shown.
  CloseProgress();
  const std::wstring failed = add ? L"批量添加货位失败" : L"批量修改货位失败";
  // A plain failure is told here rather than in Told so that the message can name the SKU's
  // barcode. failedSpec stays 0 when the error belongs to no single SKU, and then the general text
  // is used. A failure found by read-back goes on to Told for its network message.
  if (r.outcome == db::GuardedOutcome::kFailed && !r.readBack) {
    if (!r.reconnectFailed)
      Tell(failedSpec ? failed + L"：商家编码[" + SpecBarcode(failedSpec) + L"]出错，全部未保存。" +
                            qv::Utf8ToWide(r.message)
                      : failed);
    return;
  }
  if (!Told(r, failed)) return;
  const std::wstring done = add ? L"批量添加货位成功" : L"批量修改货位成功";
  Tell(r.readBack ? std::wstring(stock_saves::kLostStored) + done : done);
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CAddPositionsWindow);
