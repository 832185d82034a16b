/*
 * Writes stock, position and log rows for many goods at once from a single form. OnCreate keeps
 * the row elements handed over by the caller, and OnSave checks the form, takes the goods ids out
 * of those rows and runs AssignWarehouse through db::GuardedChange. Before the change OnSave notes
 * the highest log RecID, so the check callback can tell this save's log rows from older ones.
 */
#include "goods/goods_warehouse_add/goods_warehouse_add_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"

using htmlayout::dom::element;

namespace goods_warehouse {

void AssignWarehouse(soci::session& s, const std::vector<int>& goodsIds, const Assignment& a,
                     int operatorId) {
  // With no ids both the IN list and the VALUES list would be empty, which is not valid SQL.
  if (goodsIds.empty()) return;
  // The ids are ints, so goods 7 and 9 become the text "7,9", placed straight into the IN list
  // instead of being bound.
  const std::string ids = JoinIntsA(",", goodsIds);
  std::string logSql = "INSERT INTO g_goods_editlog(GoodsID, OperatorID, OperatorTime, Summary) VALUES ";
  db::SqlValues logValues;
  // Each goods gets its own numbered placeholders: for goods 7 and 9 the text is "(:g0, :o0,
  // NOW(), :s0), (:g1, :o1, NOW(), :s1)". The values carry no names, so they must be pushed in
  // exactly this order: goods, operator, warehouse name.
  for (std::size_t i = 0; i < goodsIds.size(); ++i) {
    const std::string n = std::to_string(i);
    logSql += (i ? ", " : "") + std::string("(:g") + n + ", :o" + n + ", NOW(), :s" + n + ")";
    logValues.push_back(goodsIds[i]);
    logValues.push_back(operatorId);
    logValues.push_back(a.warehouseName);
  }
  // Three statements apart would leave stock rows without positions or log behind a failure.
  CTransactionGuard guard(&s);
  // INSERT IGNORE passes over a row that collides with a unique key, so a SKU already kept in this
  // warehouse keeps its own alarm settings. The position is minus the warehouse id: warehouse 5
  // gives -5.
  ExecuteWithValues(
      s,
      "insert ignore into g_stock_spec(SpecID,WarehouseID,PositionsID,AlarmDays,AlarmCount,AlarmType) "
      "   select SpecID,:WarehouseID,:PositionsID,:AlarmDays,:AlarmCount,:AlarmType  "
      "from g_goods_goodsspec where GoodsID IN (" +
          ids + ")",
      {a.warehouseId, -a.warehouseId, a.alarmDays, a.alarmCount, a.alarmType});
  // Must use the same negative position id as the stock rows above. Priority is the time of the
  // insert in Unix seconds.
  ExecuteWithValues(s,
                    "insert ignore into g_stock_positions(SpecID,PositionsID,Priority,WarehouseID)  "
                    "select SpecID,:PositionsID,(unix_timestamp(NOW())),:WarehouseID "
                    "from g_goods_goodsspec where GoodsID IN (" +
                        ids + ")",
                    {-a.warehouseId, a.warehouseId});
  // The log gets a row for each goods even when both inserts above skipped all of its SKUs.
  ExecuteWithValues(s, logSql, logValues);
  guard.Commit();
}

}  // namespace goods_warehouse

const WindowClassRegistration& CGoodsWarehouseMultiAddWindow::Registration() {
  static const WindowClassRegistration r{"GoodsWarehouseMultiAddWindow",
                                         "CGoodsWarehouseMultiAddWindow",
                                         L"goods_mgr/goods_detail/goods_warehouse_add.html",
                                         L"批量添加仓库",
                                         600,
                                         300,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CGoodsWarehouseMultiAddWindow::~CGoodsWarehouseMultiAddWindow() = default;

void CGoodsWarehouseMultiAddWindow::OnCreate(void* param) {
  if (param) rows_ = *static_cast<const std::vector<element>*>(param);
  // No warehouse until the user picks one: a preselected first warehouse would be
  // saved by a user who only set the alarm.
  SetCtrlText(this, "#warehouse_list", L"");
}

bool CGoodsWarehouseMultiAddWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsWarehouseMultiAddWindow;
  // The empty entry ends the table. Events that no entry handles go on to the base class.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsWarehouseMultiAddWindow::OnSave() {
  goods_warehouse::Assignment a;
  a.warehouseId = GetCtrlInt(this, "#warehouse_list", 0);
  if (a.warehouseId == 0) return ShowMessage(false, L"没有选择仓库！", hwnd());
  a.alarmCount = GetCtrlInt(this, "#warehouse_detail [field='AlarmCount']", 0);
  // A control missing from the page counts as unchecked.
  const auto checked = [this](const char* sel) {
    const element e = FindCtrl(this, sel);
    return e && e.get_state(htmlayout::STATE_CHECKED);
  };
  // With neither box checked, type and days both stay 0. The year box is tested second, so it
  // would win if both were checked.
  if (checked("#fresh_day")) {
    a.alarmType = 1;
    a.alarmDays = GetCtrlInt(this, "#edt_fresh_day", 0);
  }
  if (checked("#fresh_year")) {
    a.alarmType = 2;
    a.alarmDays = GetCtrlInt(this, "#edt_fresh_year", 0);
  }
  // Days are required only with an alarm type: type 1 with an empty box is refused, type 0 passes
  // with 0 days.
  if (a.alarmType > 0 && a.alarmDays < 1) return ShowMessage(false, L"警戒库存天数请输入大于0的整数", hwnd());
  std::vector<int> goodsIds;
  for (const element& row : rows_) {
    // An empty element yields 0, and one bad row refuses the whole save before anything is
    // written.
    const int id = row ? goods_pick::RowId(row) : 0;
    if (id < 1) return ShowMessage(false, L"存在无效的货品ID", hwnd());
    goodsIds.push_back(id);
  }
  long long lastLog = 0;
  const db::GuardedResult read = db::GuardedRead("warehouse assignment", [&] {
    a.warehouseName = BasicTools::GetWarehouseName(a.warehouseId);
    // IFNULL turns the NULL of an empty log table into 0, so any later RecID is greater.
    ForEachServerRow("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog", [&](const soci::row& r) {
      lastLog = db::CellInt(r, 0);
      return false;
    });
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) ShowMessage(false, qv::Utf8ToWide(read.message), hwnd());
    return;
  }
  const db::GuardedResult r = db::GuardedChange(
      "warehouse assignment",
      [&] { goods_warehouse::AssignWarehouse(*CreateDbConnection(), goodsIds, a, BasicTools::GetCurrentUserId()); },
      [&] {
        // The log rows go with the stock rows: one of this goods with the warehouse's name.
        bool logged = false;
        // Takes only log rows newer than the noted RecID: with 500 noted, an older row for the
        // same goods and warehouse does not match. Looking for the first goods is enough, because
        // all log rows are committed together.
        ForEachServerRow(
            "SELECT 1 FROM g_goods_editlog WHERE RecID>:RecID AND GoodsID=:GoodsID AND Summary=:Summary",
            [&](const soci::row&) { return logged = true, false; }, {lastLog, goodsIds.front(), a.warehouseName});
        return logged;
      });
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，仓库未添加，已重新连接，请重新保存", L"",
                                        [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); });
  // The window stays open with its input, so the user can save again.
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) return;
  // Stored, or it may be: the list reads it again.
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

// Closed as by its frame, with the default result.
void CGoodsWarehouseMultiAddWindow::OnCancel() {
  // The message is posted, not sent, so the window closes after this handler has returned.
  win::PostMessageW(hwnd(), win::WM_CLOSE, 0, 0);
}

QV_REGISTER_WINDOW(CGoodsWarehouseMultiAddWindow);
