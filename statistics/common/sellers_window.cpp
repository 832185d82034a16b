/*
 * Drives the best and slow seller pages, with slow_ choosing defaults, checks and the drill-down.
 * Opening the page resets the fields and searches at once; a search gathers them into Input, lets
 * Build judge them, and either shows the refusal or binds the list with the resulting filter. A
 * double click on a row builds the period again from the date fields and opens the sales behind
 * that SKU. The list element found in OnCreate serves search and export.
 */
#include "statistics/common/sellers_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/pickers.h"
#include "services/money_utils/money_lists.h"
#include "statistics/common/log_browser.h"

using htmlayout::dom::element;

CSellerAnalysisWindow::~CSellerAnalysisWindow() { list_ = element(); }

void CSellerAnalysisWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#spec_list");
  if (!slow_) SetCtrlText(this, "#date_search_end", GetTodayText());
  // OnReset does not write this field for slow sellers, so it is filled here, and a date already
  // present stays.
  if (slow_ && OrderFilterControlText(FindCtrl(this, "#date_search_end")).empty())
    SetCtrlText(this, "#date_search_end", GetTodayText());
  // The reset comes first, since the search reads the fields it fills.
  OnReset();
  OnSearch();
}

bool CSellerAnalysisWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellerAnalysisWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_customer_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSellerAnalysisWindow::OnReset() {
  SetCtrlText(this, "#edit_sales", L"5");
  for (const char* sel : {"#sel_warehouselist", "#sel_class", "#sel_brand"})
    if (const element e = FindCtrl(this, sel)) e.set_value(json::value(L""));
  SetCtrlText(this, "#date_search_begin", GetMonthStartText());
  if (slow_) {
    SetCtrlText(this, "#edit_stocks", L"50");
    SetCtrlText(this, "#date_laststockintime", L"");
  } else {
    SetCtrlText(this, "#date_search_end", GetTodayText());
  }
}

void CSellerAnalysisWindow::OnSearch() {
  sta_sellers::Input in;
  in.slow = slow_;
  in.sales = GetCtrlText(this, "#edit_sales");
  // The slow-only fields are read on both pages; Build ignores them unless slow is set.
  in.stocks = GetCtrlText(this, "#edit_stocks");
  in.begin = OrderFilterControlText(FindCtrl(this, "#date_search_begin"));
  in.end = OrderFilterControlText(FindCtrl(this, "#date_search_end"));
  in.lastStockIn = OrderFilterControlText(FindCtrl(this, "#date_laststockintime"));
  in.blocked = GetCtrlInt(this, "#date_bblockup", 0);
  // A drop-down that is not found leaves its ids empty, which Build takes as no condition.
  for (auto [sel, ids] : {std::pair{"#sel_warehouselist", &in.warehouses}, std::pair{"#sel_class", &in.classes},
                          std::pair{"#sel_brand", &in.brands}})
    if (const element e = FindCtrl(this, sel)) *ids = OrderFilterIds(e.get_value());
  const auto built = sta_sellers::Build(in);
  if (const auto* refusal = std::get_if<sta_sellers::Refusal>(&built)) {
    ShowMessage(false, refusal->text, hwnd());
    if (refusal->field) {
      // the button a press left disabled takes the next press
      SetCtrlState(this, "#btn_customer_filter", 0, htmlayout::STATE_DISABLED);
      if (const element e = FindCtrl(this, refusal->field)) {
        // The window needs the keyboard focus before one of its elements can take it.
        win::SetFocus(hwnd());
        e.set_focus();
      }
    }
    return;
  }
  if (const auto error = sta_log::PageBind(list_, "marketable__in_where",
                                           {std::get<sta_sellers::Query>(built).where.ToValue()}))
    ShowMessage(false, *error, hwnd());
}

void CSellerAnalysisWindow::OnExport() { sta_log::ExportList(list_, hwnd()); }

bool CSellerAnalysisWindow::OnRowDoubleClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  // False reports the event as not handled when there is no row; after that the double click
  // counts as handled, even if nothing opens.
  if (!row) return false;
  const int specId = row.get_attribute_int(L"rec_id", 0);
  if (specId < 1) return true;
  // Only the period matters here. Sales and stocks stay empty, which Build accepts, so only the
  // dates can cause a refusal, and the list filter it builds goes unused.
  sta_sellers::Input in;
  in.slow = slow_;
  in.begin = OrderFilterControlText(FindCtrl(this, "#date_search_begin"));
  in.end = OrderFilterControlText(FindCtrl(this, "#date_search_end"));
  const auto built = sta_sellers::Build(in);
  if (const auto* refusal = std::get_if<sta_sellers::Refusal>(&built)) {
    ShowMessage(false, refusal->text, hwnd());
    return true;
  }
  const sta_sellers::Query& q = std::get<sta_sellers::Query>(built);
  try {
    if (slow_) {
      // The three texts carry no names, so their order matters: id, begin, end.
      std::vector<std::wstring> texts{std::to_wstring(specId), qv::Utf8ToWide(q.begin), qv::Utf8ToWide(q.end)};
      RunWindowModalByName("SalesDetailWindow", hwnd(), &texts, nullptr);
    } else {
      // DetailFilter limits the list to this SKU and to the period from 00:00:00 of the first day
      // to 23:59:59 of the last.
      MoneyUtils::OpenCommonDetailWindow(
          L"畅销分析-详细",
          [](int tradeId, win::HWND window) {
            BasicTools::OpenDocumentByType(1, window, tradeId);
            return 1;
          },
          hwnd(), "marketable__details_all", sta_sellers::DetailFilter(specId, q).ToValue());
    }
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}
