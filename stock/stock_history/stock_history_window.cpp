// The stock ledger of a period.
#include "stock/stock_history/stock_history_window.h"

#include <exception>
#include <stdexcept>

#include "app/base/query_params.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_history/ledger.h"

using htmlayout::dom::element;
using stock_lines::Tell;


const WindowClassRegistration& CStockHistoryWindow::Registration() {
  static const WindowClassRegistration r{"StockHistoryWindow", "CStockHistoryWindow",
                                         L"Stock/stock_history/stock_history.html", L"库存台账", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockHistoryWindow::~CStockHistoryWindow() { list_ = element(); }

void CStockHistoryWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#stock_history_list");
  if (list_) list_.xcall("attach", {json::value("stock_history_filter_spec")});
  SetCtrlText(this, "#sta_date_begin", GetDateText(0).c_str());
  SetCtrlText(this, "#sta_date_end", GetDateText(0).c_str());
  classes_.Fill(FindCtrl(this, "#sel_class"), "goods_mgr__all_goodsclass");
  brands_.Fill(FindCtrl(this, "#sel_brand"), "goods_mgr__all_goodsbrand");
  SetCtrlInt(this, "#sel_goods_flag", -1);
  try {
    // Nonzero lets the user choose all warehouses at once. A setting that cannot be read counts as
    // 0, the mode in which OnFilter falls back to warehouse 1.
    allWarehouses_ = BasicTools::GetSysConfigInt("stock_chglog_bhaveallwarehouse");
  } catch (const std::exception&) {
    allWarehouses_ = 0;
  }
  if (allWarehouses_ != 0) {
    if (element ware = FindCtrl(this, "#sel_ware")) {
      ware.xcall("bind_select", {json::value("common__get_warehousename_all")});
      element popup = ware.find_first(L"popup");
      // The extra option carries -1, the value LedgerFilter takes as no warehouse condition. It
      // must exist before the selection is set to -1 below.
      element option = element::create(*ware.document(), L"option", L"全部");
      option.set_attribute(L"value", L"-1");
      (popup ? popup : ware).append(option);
      SetCtrlInt(this, "#sel_ware", -1);
    }
  }
}

bool CStockHistoryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockHistoryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_spec_period_detail", MENU_ITEM_CLICK, &W::OnPeriodDetail),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Runs in stages: read the controls, let the server calculate, bind the list, remember the ledger
// shown, then read the totals. A failure up to the bind returns before the remembered state
// changes, so a drill-down keeps the conditions of the last ledger that was bound.
void CStockHistoryWindow::OnFilter() {
  stock_history::LedgerInput in;
  const std::wstring beginDate = Trim(GetCtrlText(this, "#sta_date_begin", L""));
  const std::wstring endDate = Trim(GetCtrlText(this, "#sta_date_end", L""));
  if (beginDate.empty() || endDate.empty()) return Tell(hwnd(), L"请选择起止日期!");
  // The default times span whole days, so 2024-03-01 to 2024-03-02 becomes 2024-03-01 00:00:00 to
  // 2024-03-02 23:59:59. Calculate later checks the joined texts.
  in.start = beginDate + L" " + Trim(GetCtrlText(this, "#sta_time_begin", L"00:00:00"));
  in.end = endDate + L" " + Trim(GetCtrlText(this, "#sta_time_end", L"23:59:59"));
  in.excludeBlocked = GetCtrlBool(this, "#chk_bshowblockup", true);
  in.showAll = GetCtrlInt(this, "#chk_bshowall", 0);
  const element type = FindCtrl(this, "[name='sta_type']:checked");
  in.type = type ? type.get_attribute_int(L"value", 0) : 0;
  // With no checked button the type is 0 and is refused here; past this line LedgerKey cannot
  // return null when the list is bound.
  if (in.type <= 0 || !stock_history::LedgerKey(in.type)) return Tell(hwnd(), L"统计类型无效!");
  in.goodsNo = GetCtrlText(this, "#edt_goodsno", L"");
  in.goodsName = GetCtrlText(this, "#edt_goodsname", L"");
  in.goodsName2 = GetCtrlText(this, "#edt_goodsnameshort", L"");
  in.classValue = GetCtrlInt(this, "#sel_class", -1);
  // Only a real class has descendants to add: -1 means any class and 0 none.
  if (in.classValue > 0) in.classBelow = classes_.Below(in.classValue);
  in.brandValue = GetCtrlInt(this, "#sel_brand", -1);
  if (in.brandValue > 0) in.brandBelow = brands_.Below(in.brandValue);
  in.flag = GetCtrlInt(this, "#sel_goods_flag", -1);
  in.warehouse = GetCtrlInt(this, "#sel_ware", allWarehouses_ ? -1 : 1);
  // -1 would make LedgerFilter drop the warehouse condition, so it is replaced when the setting
  // does not allow all warehouses.
  if (!allWarehouses_ && in.warehouse == -1) in.warehouse = 1;
  // One condition serves the list, the totals and the later drill-down, so the three stay in
  // agreement.
  const db::SqlFilter where = stock_history::LedgerFilter(in);
  try {
    // invalid_argument is a logic_error, which the runtime_error handler would not catch, so both
    // handlers are needed.
    stock_history::Calculate(*CreateDbConnection(), in, CollectQueryParams(FindCtrl(this, "body")));
  } catch (const std::invalid_argument& e) {
    return Tell(hwnd(), qv::Utf8ToWide(e.what()));
  } catch (const std::runtime_error& e) {
    return Tell(hwnd(), qv::Utf8ToWide(e.what()));
  }
  try {
    if (list_) list_.xcall("page_bind", {json::value(stock_history::LedgerKey(in.type)), where.ToValue()});
  } catch (const std::exception& e) {
    return Tell(hwnd(), L"处理库存台账数据失败：" + qv::Utf8ToWide(e.what()));
  }
  // Stored only after the bind succeeded. OnPeriodDetail reads this filter and the three list
  // attributes instead of the controls, so edits made since then do not shift the drill-down.
  ledgerWhere_ = where;
  if (list_) {
    list_.set_attribute(L"sta_type", std::to_wstring(in.type).c_str());
    list_.set_attribute(L"start_date", in.start.c_str());
    list_.set_attribute(L"end_date", in.end.c_str());
  }
  // A failure here is told separately and leaves the bound list and its drill-down state in place.
  try {
    const auto totals = stock_history::ReadTotals(*CreateDbConnection(), where);
    SetCtrlText(this, "#total_beginstock", qv::Utf8ToWide(totals.first).c_str());
    SetCtrlText(this, "#total_endstock", qv::Utf8ToWide(totals.second).c_str());
  } catch (const std::exception& e) {
    Tell(hwnd(), L"汇总信息异常：" + qv::Utf8ToWide(e.what()));
  }
}

// Resets controls only. The state kept for the drill-down stays until the next successful
// OnFilter.
void CStockHistoryWindow::OnReset() {
  SetCtrlText(this, "#sta_date_begin", GetDateText(0).c_str());
  SetCtrlText(this, "#sta_date_end", GetDateText(0).c_str());
  for (const char* id : {"#edt_goodsno", "#edt_goodsname", "#edt_goodsnameshort"}) SetCtrlText(this, id, L"");
  for (const char* id : {"#sel_class", "#sel_brand", "#sel_goods_flag"}) SetCtrlInt(this, id, -1);
  // OnCreate adds the -1 option only when allWarehouses_ is nonzero, hence warehouse 1 otherwise.
  SetCtrlInt(this, "#sel_ware", allWarehouses_ ? -1 : 1);
}

void CStockHistoryWindow::OnExport() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    Tell(hwnd(), qv::Utf8ToWide(e.what()));
  }
}

void CStockHistoryWindow::OnPeriodDetail() {
  if (!list_) return;
  const element row = list_.find_first(L"tr:checked");
  if (!row) return;
  db::SqlFilter f;
  try {
    // If no ledger has been bound yet, an absent sta_type reads as 0, which DrillDown refuses with
    // a message. The row's rec_id is the group id, so type 4 with rec_id 3 narrows the log to
    // th.WarehouseID=3.
    f = stock_history::DrillDown(list_.get_attribute_int(L"sta_type", 0), row.get_attribute_int(L"rec_id", 0),
                                 list_.get_attribute(L"start_date", L""), list_.get_attribute(L"end_date", L""),
                                 ledgerWhere_);
  } catch (const std::invalid_argument& e) {
    return Tell(hwnd(), qv::Utf8ToWide(e.what()));
  }
  MoneyUtils::OpenCommonDetailWindow(L"库存台账明细", {}, hwnd(), "stock_history_filter_detail", f.ToValue());
}

QV_REGISTER_WINDOW(CStockHistoryWindow);
