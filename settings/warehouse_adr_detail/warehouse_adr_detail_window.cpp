#include "settings/warehouse_adr_detail/warehouse_adr_detail_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "settings/common/loaded_save.h"

using htmlayout::dom::element;

namespace {
constexpr wchar_t kAdrNetworkError[] = L"网络错误，请重试";
constexpr wchar_t kAdrTaken[] = L"已存在其他规则使用该地址!";
// The server's refusal of a second row under a unique key.
constexpr int kDuplicateKey = 1062;
}  // namespace

const WindowClassRegistration& CWarehouseAdrDetailWindow::Registration() {
  static const WindowClassRegistration r{"WarehouseAdrDetailWindow",
                                         "CWarehouseAdrDetailWindow",
                                         L"setting/warehouse_adr_detail.html",
                                         L"新建按地址刷新仓库策略设置",
                                         550,
                                         300,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CWarehouseAdrDetailWindow::OnCreate(void* param) {
  if (!param) return;
  recId_ = *static_cast<const int*>(param);
  try {
    bool found = false;
    ForEachServerRow("SELECT WarehouseID, Adr,bBlockUp FROM g_cfg_warehouseadr WHERE RecID=:RecID",
                     [&](const soci::row& r) {
                       found = true;
                       SetCtrlInt(this, "#warehouse_list", static_cast<int>(db::CellInt(r, 0)));
                       SetCtrlText(this, "#edt_keyword", qv::Utf8ToWide(db::CellText(r, 1)));
                       SetCtrlBool(this, "#chk_bblockup", db::CellInt(r, 2) != 0);
                       return false;
                     },
                     {recId_});
    if (!found) ShowMessage(false, L"无效的规则ID!", hwnd());
    loaded_ = change_outcome::LoadedRecord(
        "SELECT WarehouseID, Adr, bBlockUp FROM g_cfg_warehouseadr WHERE RecID=:RecID", {recId_});
    loaded_.Load();
  } catch (const std::exception&) {
    ShowMessage(false, kAdrNetworkError, hwnd());
  }
}

bool CWarehouseAdrDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CWarehouseAdrDetailWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CWarehouseAdrDetailWindow::OnSave() {
  const std::wstring adr = Trim(GetCtrlText(this, "#edt_keyword"));
  const int blocked = GetCtrlBool(this, "#chk_bblockup") ? 1 : 0;
  const int warehouse = GetCtrlInt(this, "#warehouse_list", 0);
  if (adr.empty()) return ShowMessage(false, L"地址不能为空!", hwnd());
  if (warehouse == 0) return ShowMessage(false, L"未选择仓库!", hwnd());
  try {
    bool taken = false;
    const auto seen = [&](const soci::row&) { return taken = true, false; };
    if (recId_ > 0)
      ForEachServerRow("SELECT RecID FROM g_cfg_warehouseadr WHERE Adr=:Adr AND RecID <> :RecID", seen,
                       {adr, recId_});
    else
      ForEachServerRow("SELECT RecID FROM g_cfg_warehouseadr WHERE Adr=:Adr", seen, {adr});
    if (taken) return ShowMessage(false, kAdrTaken, hwnd());
  } catch (const std::exception&) {
    return ShowMessage(false, kAdrNetworkError, hwnd());
  }
  settings::LoadedSave save;
  save.oneStatement = true;
  save.what = "warehouse address rule save";
  save.loaded = recId_ > 0 ? &loaded_ : nullptr;
  save.changedText = L"规则已经被系统或者其它人员修改，请重新打开后再修改！";
  save.goneText = L"无效的规则ID!";
  save.write = [&] {
    try {
      if (recId_ > 0) {
        soci::session& s = *CreateDbConnection();
        // No row changed is also what an unchanged rule answers: only a rule that is gone
        // (deleted since, or never loaded) is refused, never told as saved.
        if (ExecuteCountingRows(s,
                                "UPDATE g_cfg_warehouseadr SET WarehouseID=:WarehouseID,Adr=:Adr,bBlockUp=:bBlockUp "
                                "WHERE RecID=:RecID",
                                {warehouse, adr, blocked, recId_}) == 0) {
          bool exists = false;
          ForEachRow("SELECT RecID FROM g_cfg_warehouseadr WHERE RecID=:RecID", s,
                     [&](const soci::row&) { return exists = true, false; }, {recId_});
          if (!exists) return std::wstring(L"无效的规则ID!");
        }
      } else
        ExecuteSql(
            "INSERT INTO g_cfg_warehouseadr(WarehouseID,Adr,bBlockUp) VALUES (:WarehouseID,:Adr,:bBlockUp)",
            {warehouse, adr, blocked});
    } catch (const std::exception& e) {
      // Another administrator may have stored the address since the check.
      if (db::ErrorCode(e) == kDuplicateKey) return std::wstring(kAdrTaken);
      throw;
    }
    return std::wstring();
  };
  // The address is unique: a new rule holding it is the one sent.
  if (recId_ == 0)
    save.stored = [&] {
      return change_outcome::HasRow("SELECT 1 FROM g_cfg_warehouseadr WHERE Adr=:Adr", {adr});
    };
  save.texts = {L"保存成功!", L"网络中断，规则未保存，已重新连接，请重新保存", kAdrNetworkError, true};
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CWarehouseAdrDetailWindow);
