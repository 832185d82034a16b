/*
 * Pages one list of distributor goods, either whole or narrowed by a condition that Condition
 * assembles from the search fields. Both views use the same statement, and showing everything just
 * passes an empty filter. Import runs the member built by ImportMember under the current user's id
 * and then refreshes the list, while export hands the list element to ListExport. The handlers
 * share the list element found in OnCreate and skip their list work when the page has none.
 */
#include "money/distri_distributor_goods/distri_distributor_goods_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "money/common/rank_price_search.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;
using ListImport::Cell;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

constexpr const char* kAssignments = "distri_distributor_speclist_all";

}  // namespace

const WindowClassRegistration& CDistributorGoodsWindow::Registration() {
  static const WindowClassRegistration r{"DistributorGoodsWindow",
                                         "CDistributorGoodsWindow",
                                         L"money/distributor/distri_distributor_goods.html",
                                         L"分销商货品管理",
                                         600,
                                         400,
                                         0x120B0000,
                                         0x520B0000,
                                         0};
  return r;
}

CDistributorGoodsWindow::~CDistributorGoodsWindow() = default;

// The lookup must precede OnShowAll, which does nothing while `list_` is empty.
void CDistributorGoodsWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#spec_list");
  OnShowAll();
}

bool CDistributorGoodsWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistributorGoodsWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_excel", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

bool CDistributorGoodsWindow::Condition(int kind, int distributorId, const std::wstring& text, db::SqlFilter& f) {
  // The range test runs before anything is added, so an unknown kind leaves `f` as it came. It
  // relies on the three kinds having consecutive values from kByMerchantCode to kByGoodsName.
  if (kind < money::kByMerchantCode || kind > money::kByGoodsName) return false;
  f.Add("WHERE TRUE ");
  if (distributorId != 0) f.AddEquals("d.DistributorID", "distributor", db::SqlValue(distributorId));
  return money::AddRankPriceSearch(f, kind, text);
}

void CDistributorGoodsWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  // The text is trimmed first, so a box holding only spaces is refused as well.
  if (text.empty()) return ShowMessage(false, money::kSearchTextMissing, hwnd());
  db::SqlFilter f;
  // A distributor of 0, also the fallback given to GetCtrlInt, searches across all distributors.
  // When Condition returns false the list keeps its rows and no message appears.
  if (list_ && Condition(GetCtrlInt(this, "#search_cause", 0), GetCtrlInt(this, "#search_distributor", 0), text, f))
    list_.xcall("page_bind", {json::value(kAssignments), f.ToValue()});
}

void CDistributorGoodsWindow::OnShowAll() {
  if (list_) list_.xcall("page_bind", {json::value(kAssignments), db::SqlFilter().ToValue()});
}

void CDistributorGoodsWindow::OnExport() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CDistributorGoodsWindow::OnImport() {
  try {
    // Every end except kNotRun refreshes the list, not just a full success, so the rows are read
    // again whenever the import actually ran.
    if (ListImport::RunImportTold(hwnd(), ImportMember(BasicTools::GetCurrentUserId())) !=
            ListImport::ImportEnd::kNotRun &&
        list_)
      list_.xcall("refresh", {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CDistributorGoodsWindow);
