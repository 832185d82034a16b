/*
 * Shows the logged price changes of the ranks as a read-only paged list. The list element does the
 * reading: each handler hands it the key of a named query through page_bind, either the one
 * without conditions or the one that takes a filter built here. The keyword search and the filter
 * panel each build a filter of their own, so a new one replaces the old and they never combine.
 * OnCreate must find the list first, since all handlers work through that one element and do
 * nothing to it when it is missing.
 */
#include "money/distri_rank_price_editlog/distri_rank_price_editlog_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

// Bound with no argument, while the search key below must be given a filter value.
constexpr const char* kAllLogs = "distri_price_editlog_list";
constexpr const char* kSearchLogs = "distri_price_editlog_list_search";
// The one search kind that OnSearch turns into a query.
constexpr int kByMerchantCode = 1;

}  // namespace

const WindowClassRegistration& CDistriRankPriceEditlogWindow::Registration() {
  static const WindowClassRegistration r{"DistriRankPriceEditlogWindow",
                                         "CDistriRankPriceEditlogWindow",
                                         L"money/distributor/distri_rank_price_editlog.html",
                                         L"分销级别价格修改日志管理",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CDistriRankPriceEditlogWindow::~CDistriRankPriceEditlogWindow() = default;

void CDistriRankPriceEditlogWindow::OnCreate(void*) {
  SetDefaultPanel();
  list_ = FindCtrl(this, "#log_list");
  // Every row, although the panel shows yesterday to now: the period counts once 筛选 is pressed.
  OnShowAll();
}

bool CDistriRankPriceEditlogWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistriRankPriceEditlogWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnResetFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  // An event that no entry of the table handles goes on to the base window.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CDistriRankPriceEditlogWindow::SetDefaultPanel() {
  SetCtrlText(this, "#reg_date_begin", GetDateText(-1).c_str());
  SetCtrlText(this, "#reg_date_end", GetNowText().c_str());
}

// An empty date sets no bound on its side. The end keeps its first ten characters, the date, and
// gets the last second of that day: 2024-03-05 08:00:00 becomes 2024-03-05 23:59:59. The start
// keeps its time as typed.
db::SqlFilter CDistriRankPriceEditlogWindow::PanelFilter(const std::wstring& begin, const std::wstring& end,
                                                         int operatorId, int rankId) {
  const std::string from = OrderFilterTime(begin);
  std::string to = OrderFilterTime(end);
  if (!to.empty()) to = to.substr(0, 10) + " 23:59:59";
  OrderFilterWhere w;
  // Always true, so that every later condition can begin with AND whichever of them are present.
  w.Code(" WHERE TRUE");
  OrderFilterRange(w, "lg.LogTime", from, to);
  if (operatorId != -1) w.Bind(" AND lg.OperatorID=?", db::SqlValue(operatorId));
  if (rankId != -1) w.Bind(" AND lg.RankID=?", db::SqlValue(rankId));
  return w.filter();
}

void CDistriRankPriceEditlogWindow::OnSearch() {
  const int kind = GetCtrlInt(this, "#search_style", 0);
  const std::wstring text = Trim(GetCtrlText(this, "#search_text", L""));
  if (text.empty()) return ShowMessage(false, L"请输入搜索内容！", hwnd());
  const int rank = GetCtrlInt(this, "#search_rank", 0);
  if (!list_) return;
  // Any other kind has no query, so the list is emptied instead of keeping rows that don't answer
  // the search.
  if (kind != kByMerchantCode) return ClearListElement(list_, true);
  db::SqlFilter f;
  f.Add(" WHERE TRUE");
  // In the search bar 0 stands for no rank chosen; in the filter panel it is -1.
  if (rank != 0) f.AddEquals("lg.RankID", "rank", db::SqlValue(rank));
  f.AddEquals("gs.SpecBarcode", "search_text", db::SqlValue(qv::WideToUtf8(text)));
  list_.xcall("page_bind", {json::value(kSearchLogs), f.ToValue()});
}

void CDistriRankPriceEditlogWindow::OnShowAll() {
  if (list_) list_.xcall("page_bind", {json::value(kAllLogs)});
}

void CDistriRankPriceEditlogWindow::OnFilter() {
  if (!list_) return;
  try {
    const db::SqlFilter f =
        PanelFilter(OrderFilterControlText(FindCtrl(this, "#reg_date_begin")),
                    OrderFilterControlText(FindCtrl(this, "#reg_date_end")), GetCtrlInt(this, "#user_list", 0),
                    GetCtrlInt(this, "#sort_rank", 0));
    list_.xcall("page_bind", {json::value(kSearchLogs), f.ToValue()});
  } catch (const OrderFilterStop& stop) {
    // The stop comes out of PanelFilter before the bind, so the list keeps its rows while the user
    // corrects the date.
    ShowMessage(false, stop.text, hwnd());
  }
}

void CDistriRankPriceEditlogWindow::OnResetFilter() {
  SetDefaultPanel();
  // -1 is the value for which PanelFilter leaves the condition out. The list is not bound again
  // until a button asks for it.
  for (const char* sel : {"#user_list", "#sort_rank"})
    if (const element choice = FindCtrl(this, sel)) choice.set_value(json::value(-1));
}

void CDistriRankPriceEditlogWindow::OnExport() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CDistriRankPriceEditlogWindow);
