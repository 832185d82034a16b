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
        if (!exists) return ShowMessage(false, L"无效的规则ID!", hwnd());
      }
    } else
      ExecuteSql(
          "INSERT INTO g_cfg_warehouseadr(WarehouseID,Adr,bBlockUp) VALUES (:WarehouseID,:Adr,:bBlockUp)",
          {warehouse, adr, blocked});
  } catch (const std::exception& e) {
    // Another administrator may have stored the address since the check.
    return ShowMessage(false, db::ErrorCode(e) == kDuplicateKey ? kAdrTaken : kAdrNetworkError, hwnd());
  }
  ShowMessage(false, L"保存成功!", hwnd());
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CWarehouseAdrDetailWindow);
