/*
 * Both ways to fill the price list, the search and its cancel, build their filter in Condition and
 * bind the same named statement, so they differ in the filter alone. OnCreating must run first: it
 * sets distributorId_, and each later binding does nothing while that is 0. OnCreate then looks up
 * the list control and shows the unsearched list by way of OnCancelSearch. Export works on the
 * list control as it stands and builds no filter of its own.
 */
#include "money/distri_price_search/distri_price_search_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "money/common/login_distributor.h"
#include "money/common/rank_price_search.h"
#include "platform/base/textfuncs.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kPrices = "distri_search_pricelist_all";

}  // namespace

const WindowClassRegistration& CDistriPriceSearchWindow::Registration() {
  static const WindowClassRegistration r{"DistriPriceSearchWindow",
                                         "CDistriPriceSearchWindow",
                                         L"money/distributor/distri_price_search.html",
                                         L"分销价格查询",
                                         600,
                                         400,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CDistriPriceSearchWindow::~CDistriPriceSearchWindow() = default;

// An id of 0 means no distributor; returning false for it refuses the creation.
bool CDistriPriceSearchWindow::OnCreating(void*) {
  distributorId_ = money::LoginDistributorOrRefuse(this, L"当前登录账号不是分销商账号！");
  return distributorId_ != 0;
}

void CDistriPriceSearchWindow::OnCreate(void*) {
  // Must come before OnCancelSearch, which returns at once without list_.
  list_ = FindCtrl(this, "#price_list");
  OnCancelSearch();
}

bool CDistriPriceSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistriPriceSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_excel", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

db::SqlFilter CDistriPriceSearchWindow::Condition(int kind, const std::wstring& text, bool& known) const {
  db::SqlFilter f;
  f.Add(" WHERE TRUE");
  // An empty text short-circuits to known = true and adds no search condition, so Condition(0,
  // L"", known) yields the distributor's full list. With a text, known tells whether the kind was
  // accepted.
  known = text.empty() || money::AddRankPriceSearch(f, kind, text);
  f.Add(" AND dl.bBlockUp = 0").AddEquals("dl.DistributorID", "distributor", db::SqlValue(distributorId_));
  return f;
}

void CDistriPriceSearchWindow::OnSearch() {
  if (distributorId_ == 0 || !list_) return;
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return ShowMessage(false, money::kSearchTextMissing, hwnd());
  bool known = false;
  const db::SqlFilter f = Condition(GetCtrlInt(this, "#search_cause", 0), text, known);
  // A kind that adds no condition binds nothing; otherwise the full list would pass for a search
  // result.
  if (known) list_.xcall("page_bind", {json::value(kPrices), f.ToValue()});
}

void CDistriPriceSearchWindow::OnCancelSearch() {
  if (distributorId_ == 0 || !list_) return;
  bool known = false;
  list_.xcall("page_bind", {json::value(kPrices), Condition(0, L"", known).ToValue()});
}

void CDistriPriceSearchWindow::OnExport() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CDistriPriceSearchWindow);
