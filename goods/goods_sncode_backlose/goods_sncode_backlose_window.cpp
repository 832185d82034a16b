/*
 * Runs the dialog that stages SN codes on the server, lists them and takes them out of a chosen
 * warehouse. Codes come in through the window parameter or a sheet import, and both paths end in
 * BindList, which has the table show what is staged. OnSave then checks the rows shown, runs the
 * save and pushes the resulting stock-out. The staged codes belong to the database session, so
 * staging and saving depend on that session staying the same.
 */
#include "goods/goods_sncode_backlose/goods_sncode_backlose_window.h"

#include <utility>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/list_io.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/thread_session.h"
#include "widgets/pickers/picker_common.h"
#include "goods/goods_sncode_backlose/sncode_staging.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"

using htmlayout::dom::element;
namespace bl = goods_sncode_backlose;

const WindowClassRegistration& CGoodsSncodeBackLoseWindow::Registration() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const WindowClassRegistration r{"GoodsSncodeBackLoseWindow",
                                         "CGoodsSncodeBackLoseWindow",
                                         L"goods_mgr/goods_outersncode/goods_sncode_backlose.html",
                                         L"返厂丢失",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x90CF0000,
                                         0};
  return r;
}

CGoodsSncodeBackLoseWindow::~CGoodsSncodeBackLoseWindow() = default;

void CGoodsSncodeBackLoseWindow::OnCreate(void* param) {
  list_ = FindCtrl(this, "#goodssncode_list");
  // The vector stays the caller's and is only read here. With a null parameter StageCodes still
  // runs, with no codes.
  const auto* codes = static_cast<const std::vector<std::wstring>*>(param);
  CErrorList report(L"错误列表");
  report.SetHeader(L"SN码", L"错误信息");
  try {
    // Codes a closed dialog left staged on this connection would go out with these.
    bl::ClearStaging(*CreateDbConnection());
    bl::StageCodes(*CreateDbConnection(), codes ? *codes : std::vector<std::wstring>{}, report);
    BindList();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // Shown after the try block, so codes refused before a failed staging call are still listed.
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
}

bool CGoodsSncodeBackLoseWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSncodeBackLoseWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  // The base class sees an event only when the map has not handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsSncodeBackLoseWindow::BindList() {
  if (list_) list_.xcall("bind", {json::value("goods_outersncode_import")});
}

void CGoodsSncodeBackLoseWindow::OnImport() {
  CErrorList report(L"错误列表");
  report.SetHeader(L"SN码", L"错误信息");
  bool read = false;
  try {
    bl::SheetStaging staging(*CreateDbConnection(), report);
    read = ImportExcelFile(hwnd(), L"(SnCode,SN码)(SpecBarcode,商家编码)(GoodsName,货品名称)", L"SnCode", L"", L"",
                           [&](const std::map<std::wstring, std::wstring>& row) {
                             // A row without the SnCode column goes on as an empty code, which Add
                             // refuses into the report. Refusals travel through the report alone,
                             // so the text returned here is always empty.
                             const auto it = row.find(L"SnCode");
                             staging.Add(it == row.end() ? std::wstring() : it->second);
                             return std::wstring();
                           });
    // Full batches have gone out during the reading; this sends the rest and fetches the codes the
    // server refused.
    if (read) staging.Finish();
  } catch (const std::exception& e) {
    report.AddLine(db::ErrorMessageW(e));
    // Batches sent before the failure may already be staged, so the import counts as read: the
    // error is listed and the table is bound again.
    read = true;
  }
  if (!read) return;
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
  try {
    BindList();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CGoodsSncodeBackLoseWindow::OnClear() {
  if (!list_ || list_.children_count() == 0) return;
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定清空所有数据？")) return;
  try {
    bl::ClearStaging(*CreateDbConnection());
    BindList();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CGoodsSncodeBackLoseWindow::OnSave() {
  const std::vector<element> rows = goods_pick::DataRows(list_);
  if (rows.empty()) return;
  const int warehouseId = GetCtrlInt(this, "#qvx_warehouse", 0);
  if (warehouseId == 0) return ShowMessage(false, L"请选择仓库", hwnd());
  const int type = GetCtrlInt(this, "#qvx_type", 0);
  if (type == 0) return ShowMessage(false, L"请选择操作类型", hwnd());
  CErrorList report(L"错误列表");
  report.SetHeader(L"SN码", L"错误原因");
  for (const element& row : rows) {
    // A row without the attribute gives 0, which cannot match because warehouse 0 was refused
    // above. With warehouse 3 chosen, rows carrying 0 or 5 are both listed, and one such row stops
    // the whole save.
    if (row.get_attribute_int(L"data-WarehouseID", 0) == warehouseId) continue;
    const element cell = row.find_first(L"[field=SnCode]");
    report.AddRow(cell ? cell.text() : std::wstring(), L"该SN码在该仓库不存在");
  }
  if (!report.Rows.empty()) return ShowErrorList(report, hwnd());
  // The procedure reads the codes staged on this session, which a reconnect drops: a
  // lost reply cannot be read back and the save is never sent again on the new session.
  bl::SaveAnswer saved;
  bool sent = false, lostStaging = false;
  const db::GuardedResult r = db::GuardedChange("SN code back/lose", [&] {
    // The guard can run this again after a reconnect. The first run turns sent to true and saves;
    // a second finds it true, sets lostStaging and sends nothing.
    if (std::exchange(sent, true)) return void(lostStaging = true);
    saved = bl::Save(*CreateDbConnection(), warehouseId, type, BasicTools::GetCurrentUserId());
  });
  // lostStaging is tested beside the outcome because a second run returns normally without having
  // saved, so kDone alone does not prove a save.
  if (r.outcome != db::GuardedOutcome::kDone || lostStaging) {
    if (r.reconnectFailed) return;
    // Only kFailed is a definite failure: its message is shown and the list stays. Otherwise the
    // text says the outcome is not known, and the list is read again, since the staged codes may
    // have gone with the old session.
    const bool unknown = r.outcome != db::GuardedOutcome::kFailed;
    ShowMessage(false, unknown ? std::wstring(kOutcomeNotKnown) : qv::Utf8ToWide(r.message), hwnd());
    if (!unknown) return;
    try {
      BindList();
    } catch (const std::exception& e) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
    }
    return;
  }
  // The procedure ran and refused; its own message is shown and the dialog stays open with the
  // list.
  if (saved.code != 0) return ShowMessage(false, saved.message, hwnd());
  try {
    soci::session& s = *CreateDbConnection();
    // The stock-out already exists on the server here. A failed push is therefore only told, and
    // the dialog still closes with 1.
    const bl::PushAnswer pushed = bl::PushStockout(s, warehouseId, saved.stockoutId);
    ShowMessage(false, pushed.pushed ? std::wstring(L"操作成功") : L"推送失败:" + pushed.message, hwnd());
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsSncodeBackLoseWindow);
