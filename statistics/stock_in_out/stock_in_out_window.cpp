/*
 * Reports goods moved into and out of stock in a period, optionally narrowed by warehouse, goods,
 * class and brand. OnSearch lets ReadFilter turn the controls and the choices kept in members into
 * one filter, then binds the paged list with it. That filter does two jobs: its conditions narrow
 * the statement, and its extra values fill placeholders the statement already contains.
 */
#include "statistics/stock_in_out/stock_in_out_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "statistics/common/stock_report.h"

using htmlayout::dom::element;

const WindowClassRegistration& CStockIoWindow::Registration() {
  static const WindowClassRegistration r{"stock_in_out",
                                         "CStockIoWindow",
                                         L"statistic/sta_stock/stock_in_out.html",
                                         L"出入库报表",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CStockIoWindow::~CStockIoWindow() = default;

void CStockIoWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#stock_in_out_list");
  sta_stock::FillTrees(this);
  SetCtrlText(this, "#business_date_begin", GetDateText(0));
  SetCtrlText(this, "#business_date_end", GetDateText(0));
  // Runs after the dates are set, so the window opens with today's movements.
  OnSearch();
}

bool CStockIoWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockIoWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_class", SELECT_SELECTION_CHANGED, &W::OnClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_brand", SELECT_SELECTION_CHANGED, &W::OnBrand),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsno", BUTTON_CLICK, &W::OnGoods),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Returns no filter when either time cannot be read. It shows no message itself; OnSearch does
// that.
std::optional<db::SqlFilter> CStockIoWindow::ReadFilter() const {
  // The begin is given 00:00:00 and the end 23:59:59, so the same date in both controls covers
  // that whole day.
  const auto begin = sta_stock::ControlDateTime(this, "#business_date_begin", nullptr, L"00:00:00");
  const auto end = sta_stock::ControlDateTime(this, "#business_date_end", nullptr, L"23:59:59");
  if (!begin || !end) return std::nullopt;
  // A negative number stands for no warehouse, while 0 counts as an id. With 5 chosen, the value
  // goes into the condition and into both extra placeholders; with none chosen, the condition is
  // left out but the placeholders are still bound, as -1.
  const int ware = GetCtrlInt(this, "#sel_ware", -1);
  db::SqlFilter f;
  if (ware >= 0) f.AddEquals("sin.WarehouseID", "inout_in_ware", db::SqlValue(ware));
  // A negative goodsId_ means no goods were chosen and adds no condition.
  if (goodsId_ >= 0) f.AddEquals("g.GoodsID", "inout_goods", db::SqlValue(goodsId_));
  f.Add(" AND sin.CHKTime BETWEEN :inout_in_begin AND :inout_in_end",
        {{"inout_in_begin", db::SqlValue(*begin)}, {"inout_in_end", db::SqlValue(*end)}});
  // An empty id list means no restriction, so the condition is left out.
  if (!classes_.empty()) f.AddIdList("g.ClassID", classes_);
  if (!brands_.empty()) f.AddIdList("g.BrandID", brands_);
  // The statement's own placeholders: the stock rows and stock-out lines of the same scope.
  f.Add("", {{"inout_stock_ware", db::SqlValue(ware < 0 ? -1 : ware)},
             {"inout_out_ware", db::SqlValue(ware < 0 ? -1 : ware)},
             {"inout_out_begin", db::SqlValue(*begin)},
             {"inout_out_end", db::SqlValue(*end)}});
  return f;
}

void CStockIoWindow::OnSearch() {
  const auto f = ReadFilter();
  if (!f) {
    ShowMessage(false, L"请选择正确的起止时间！", hwnd());
    return;
  }
  // Disabled only after the filter has been accepted, so the early return above cannot leave the
  // button locked.
  SetCtrlAttr(this, "#btn_filter", L"disabled", L"1");
  // Clearing first means a failed bind does not leave the previous search's rows under the new
  // conditions.
  if (list_) ClearListElement(list_, true);
  try {
    if (list_) list_.xcall("page_bind", {json::value("sta_stock__inout"), f->ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // Placed after the catch so that the button is enabled again when the bind has failed with an
  // exception caught above.
  RemoveCtrlAttr(this, "#btn_filter", L"disabled");
}

void CStockIoWindow::OnExport() {
  sta_stock::ExportReport(this, list_);
}

QV_REGISTER_WINDOW(CStockIoWindow);
