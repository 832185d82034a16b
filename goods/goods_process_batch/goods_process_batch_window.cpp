/*
 * Runs a list of processing templates one after another with a shared account and shared
 * warehouses. OnCreate turns the opener's ids into table rows showing name and fee; the user fills
 * in run count and remark there. OnStart reads each row back into a plan, runs it, and removes the
 * row if it went through. Rows that remain are therefore the ones still to be done, and a second
 * start takes up only those.
 */
#include "goods/goods_process_batch/goods_process_batch_window.h"

#include <exception>
#include <map>
#include <string>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/goods_process.h"

using htmlayout::dom::element;

const WindowClassRegistration& CGoodsProcessBatchWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProcessBatchWindow", "CGoodsProcessBatchWindow",
                                         L"goods_mgr/goods_process/goods_process_batch.html", L"批量加工", 800, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsProcessBatchWindow::~CGoodsProcessBatchWindow() { list_ = element(); }

void CGoodsProcessBatchWindow::OnCreate(void* param) {
  list_ = FindCtrl(this, "#tab_process");
  if (param) ids_ = *static_cast<const std::vector<int>*>(param);
  const element templ = FindCtrl(this, ".batchrow > tr");
  // Also keeps an empty id list from reaching the statement below.
  if (!list_ || !templ || ids_.empty()) return;
  struct Plan {
    std::string name, fee;
  };
  // Looked up by id because the rows may arrive in another order than the ids were given.
  std::map<int, Plan> plans;
  try {
    // The ids are written from integers only.
    const std::string sql =
        ReplaceWhereMarker(GetCatalogSql("goods_mgr__goodsprocess_batchinfo"), JoinIntsA(",", ids_));
    ForEachServerRow(
        sql,
        [&](const soci::row& r) {
          // The statement must return id, name and fee in this order.
          plans[static_cast<int>(db::CellInt(r, 0))] = {db::CellText(r, 1), db::CellText(r, 2)};
          return true;
        },
        {});
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // Follows the opener's order: ids 7, 3 give rows 7, 3, whereas walking the map would give 3, 7.
  for (int id : ids_) {
    const auto it = plans.find(id);
    // An id the statement returned nothing for gets no row.
    if (it == plans.end()) continue;
    element row = templ.clone();
    list_.append(row);
    row.set_attribute(L"rec_id", std::to_wstring(id));
    SetElemTextUtf8(row, "[field=ProcessName]", it->second.name);
    SetElemTextUtf8(row, "[field=OtherFee]", it->second.fee);
    // Removing the used entry makes a repeated id count once: 7, 3, 7 gives two rows.
    plans.erase(it);
  }
}

bool CGoodsProcessBatchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsProcessBatchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnStart),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsProcessBatchWindow::OnStart() {
  const int account = GetCtrlInt(this, "#sel_account", 0);
  // An account is required whatever the fees are, even if each of them is 0.
  if (account == 0) return ShowMessage(false, L"请选择支出账户!", hwnd());
  const int products = GetCtrlInt(this, "#sel_products_warehouse", 0);
  const int materials = GetCtrlInt(this, "#sel_material_warehouse", 0);
  // A separate list of handles, so destroying a row during the loop does not shift the ones still
  // to come.
  const std::vector<element> rows = goods_pick::DataRows(list_);
  if (rows.empty()) return ShowMessage(false, L"请选择要加工的模板", hwnd());
  CErrorList report(L"错误列表");
  report.SetHeader(L"加工方案", L"错误信息");
  ShowProgress(L"正在加工处理...", hwnd());
  // The one session serves all plans of the batch.
  soci::session& s = *CreateDbConnection();
  const int operatorId = BasicTools::GetCurrentUserId();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const element& row = rows[i];
    goods_process::BatchPlan plan;
    plan.processId = goods_pick::RowId(row);
    plan.runs = ElementValueInt(FindElem(row, "[field=ProcessNum]"), 0);
    plan.remark = ElementValueText(FindElem(row, "[field=Remark]"), L"");
    plan.name = GetElemText(row, "[field=ProcessName]", L"");
    plan.fee = GetElemText(row, "[field=OtherFee]", L"");
    // Set before the plan runs: three rows show 33, 66 and 100, so 100 means the last plan has
    // started.
    UpdateProgress(static_cast<int>((i + 1) * 100 / rows.size()));
    const goods_process::BatchPlanOutcome out =
        goods_process::RunBatchPlan(s, plan, account, operatorId, products, materials);
    // A refused plan does not stop the batch; its line is kept for the report and its row stays
    // with the user's input.
    if (out.done)
      row.destroy();
    else
      report.AddLine(out.line);
  }
  // The progress window goes away before the messages that wait for the user.
  CloseProgress();
  ShowMessage(false, L"处理完成，处理成功的方案已从页面移除", hwnd());
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
}

QV_REGISTER_WINDOW(CGoodsProcessBatchWindow);
