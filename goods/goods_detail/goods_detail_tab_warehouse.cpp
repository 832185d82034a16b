// The warehouse tab: the goods' stock rows, the positions of the clicked one, and the
// warehouse settings dialog; a stock row goes with its positions in one transaction.
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "goods/goods_detail/goods_detail_tabs.h"
#include "platform/base/fileutil.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;

namespace {

// Gives an empty element when the page has no such list; CheckedRow, BindList and RefreshList
// accept that.
element WarehouseList(CGoodsDetailWindow* w) { return FindCtrl(w, "#goods_warehouse_list"); }

struct WarehouseTab {
  CGoodsDetailWindow* w;

  // Serves both adding and editing. An empty `row` gives 0 for the three ids and empty names,
  // because RecId and CellText accept a missing row and the attributes are read behind a test.
  void Open(const element& row) {
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(w->goodsId()));
    m.set_item("SpecID", json::value(row ? row.get_attribute_int(L"data-SpecID", 0) : 0));
    m.set_item("WarehouseID", json::value(row ? row.get_attribute_int(L"data-WarehouseID", 0) : 0));
    // The stock row's own id, next to the SKU and warehouse ids that it joins; 0 tells the dialog
    // that there is no row yet.
    m.set_item("RecID", json::value(goods_detail::RecId(row)));
    m.set_item("WarehouseName", json::value(goods_detail::CellText(row, L"WarehouseName")));
    m.set_item("SpecName", json::value(goods_detail::CellText(row, L"SpecName")));
    if (RunWindowModalByName("GoodsWarehouseNewWindow", w->hwnd(), &m, nullptr) == 1)
      goods_detail::RefreshList(WarehouseList(w));
  }
  // The empty element is what makes Open build a map for a new stock row.
  void OnAdd() { Open(element()); }
  void OnEdit() {
    const element row = goods_detail::CheckedRow(WarehouseList(w));
    if (!row) return w->Say(L"请选择要修改的仓库");
    Open(row);
  }
  bool OnRowDoubleClick(const element&, void*) {
    OnEdit();
    return true;
  }
  // Fills the positions list for the checked row. It reads the check mark and not the element
  // passed in, so the row must be checked by the time this handler runs.
  bool OnRowClick(const element&, void*) {
    const element row = goods_detail::CheckedRow(WarehouseList(w));
    if (!row) return w->Say(L"请选择要修改的仓库"), true;
    // The statement takes its values by position, warehouse first and SKU second; the delete below
    // names them in the other order.
    goods_detail::BindList(FindCtrl(w, "#spec_positions_list"), "stock_positions__get_specpositions_by_id",
                           {json::value(row.get_attribute_int(L"data-WarehouseID", 0)),
                            json::value(row.get_attribute_int(L"data-SpecID", 0))});
    return true;
  }
  // Asks, then removes the stock row, its positions and writes the log through RunLoggedChange.
  // The refusals come before the question, so the user is not asked about a delete that cannot go
  // ahead.
  void OnDelete() {
    const element row = goods_detail::CheckedRow(WarehouseList(w));
    if (!row) return w->Say(L"请选择要删除的仓库");
    if (static_cast<long long>(std::wcstod(goods_detail::CellText(row, L"Stock").c_str(), nullptr)) != 0)
      return w->Say(L"库存不为空，不能删除");
    if (!AskYesNo(goods_detail::kTabCaption, w->hwnd(), L"你确定删除此仓库?")) return;
    // The pair that ties the positions to this stock row: they are deleted by SKU and warehouse,
    // while the stock row itself goes by its RecID.
    const int spec = row.get_attribute_int(L"data-SpecID", 0);
    const int warehouse = row.get_attribute_int(L"data-WarehouseID", 0);
    // Put together from the row's cells, so the log keeps the SKU and warehouse names as the user
    // saw them.
    const std::wstring log =
        goods_detail::CellText(row, L"SpecName") + L" 删除仓库:" + goods_detail::CellText(row, L"WarehouseName");
    // The rows and their log row stand or fall together; a refusal is told.
    if (goods_detail::RunLoggedChange(w, "delete warehouse", [&] {
          ExecuteWithValues(*CreateDbConnection(),
                            "delete from g_stock_positions where SpecID=:SpecID and WarehouseID=:WarehouseID",
                            {db::SqlValue(spec), db::SqlValue(warehouse)});
          // Reads the id from the row while the function runs, so the row must still be in the
          // list; the refresh therefore waits until RunLoggedChange has returned.
          ExecuteSql("goods_mgr__delete_goodsware", {goods_detail::RecId(row)});
          // Needed for more than the record: RunLoggedChange takes the newest log row as its proof
          // that this delete was stored.
          GoodsUtils::InsertGoodsEditLog(w->goodsId(), log);
        }))
      goods_detail::RefreshList(WarehouseList(w));
  }
  bool Dispatch(const element& he, unsigned group, void* prm) {
    using namespace htmlayout;
    using T = WarehouseTab;
    // The list has two entries with different event codes: a click shows the positions, a double
    // click opens the settings dialog.
    static const EventMapEntry map[] = {
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_ware", BUTTON_CLICK, &T::OnAdd),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_ware", BUTTON_CLICK, &T::OnEdit),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_ware", BUTTON_CLICK, &T::OnDelete),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_warehouse_list", TABLE_ROW_DBL_CLICK, &T::OnRowDoubleClick),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_warehouse_list", TABLE_ROW_CLICK, &T::OnRowClick),
        {},
    };
    return DispatchEventMap(this, map, he, group, prm);
  }

};

// The tab object lives for this one event and holds just the window's address, so nothing may be
// kept in it from one event to the next.
bool WarehouseEvents(CGoodsDetailWindow& w, const element& he, unsigned group, void* prm) {
  WarehouseTab tab{&w};
  return tab.Dispatch(he, group, prm);
}

// Fills the stock rows alone; the positions list waits for a click on one of them.
void LoadWarehouses(CGoodsDetailWindow& w, const element& list) {
  goods_detail::BindList(list, "goods_mgr__get_warehouse_multi", {json::value(w.goodsId())});
}

// OnTab uses the list selector to find the element it hands to LoadWarehouses, and marks that
// element as loaded.
const goods_detail::TabRegistration kWarehouseTab(L"goods_warehouse", L"#goods_warehouse_list", LoadWarehouses,
                                                  WarehouseEvents);

}  // namespace
