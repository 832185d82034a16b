// The province tab: which warehouse ships a SKU to a province; the rule dialog, and
// a delete of the checked rules together with its log row.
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

// Looked up afresh at each use, so the tab keeps no element of its own between events.
element ProvinceList(CGoodsDetailWindow* w) { return FindCtrl(w, "#goods_warehouse_province"); }

struct ProvinceTab {
  CGoodsDetailWindow* w;

  // A `recId` of 0, which OnNew passes, stands for a rule not stored yet; OnEdit passes the
  // checked row's id. The list is read again on result 1; after another result it stays as it was.
  void Open(int recId) {
    json::value m = json::value::make_map();
    m.set_item("RecID", json::value(recId));
    m.set_item("GoodsID", json::value(w->goodsId()));
    if (RunWindowModalByName("GoodsWarehouseProvinceWindow", w->hwnd(), &m, nullptr) == 1)
      goods_detail::RefreshList(ProvinceList(w));
  }
  void OnNew() { Open(0); }
  // Works on the first checked row, whereas OnDelete takes the whole selection.
  void OnEdit() {
    const element row = goods_detail::CheckedRow(ProvinceList(w));
    if (!row) return w->Say(L"请选择要修改的记录");
    Open(goods_detail::RecId(row));
  }
  bool OnRowDoubleClick(const element&, void*) {
    OnEdit();
    return true;
  }
  void OnDelete() {
    const std::vector<element> rows = goods_detail::CheckedRowsOf(ProvinceList(w));
    if (rows.empty()) return w->Say(L"请选择要删除的记录");
    if (!AskYesNo(goods_detail::kTabCaption, w->hwnd(), L"你确定删除选中的记录？?")) return;
    // The ids are integers turned back into text, so the IN list holds nothing but numbers and
    // commas: rows 7 and 9 give "7,9". The empty selection was turned away above, as "IN ()" is
    // not valid SQL.
    std::string in;
    std::wstring log = L"删除地域匹配仓库记录:";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      in += (i ? "," : "") + std::to_string(goods_detail::RecId(rows[i]));
      // One "(barcode,province)" pair for each rule, so the log still tells which rules went once
      // their rows are gone.
      log += (i ? L"," : L"") + std::wstring(L"(") + goods_detail::CellText(rows[i], L"SpecBarcode") + L"," +
             goods_detail::CellText(rows[i], L"Province") + L")";
    }
    // The log row has to be written inside the same function as the delete: RunLoggedChange looks
    // up the goods' newest log row after the writes and uses it to find out whether a commit with
    // a lost reply was stored.
    if (goods_detail::RunLoggedChange(w, "delete province rules", [&] {
          ExecuteWithValues(*CreateDbConnection(), "DELETE FROM g_goods_warehouse WHERE RecID IN (" + in + ")");
          GoodsUtils::InsertGoodsEditLog(w->goodsId(), log);
        }))
      goods_detail::RefreshList(ProvinceList(w));
  }
  bool Dispatch(const element& he, unsigned group, void* prm) {
    using namespace htmlayout;
    using T = ProvinceTab;
    static const EventMapEntry map[] = {
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_warehouse_province", BUTTON_CLICK, &T::OnNew),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_warehouse_province", BUTTON_CLICK, &T::OnEdit),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_warehouse_province", BUTTON_CLICK, &T::OnDelete),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_warehouse_province", TABLE_ROW_DBL_CLICK, &T::OnRowDoubleClick),
        {},
    };
    return DispatchEventMap(this, map, he, group, prm);
  }

};

bool ProvinceEvents(CGoodsDetailWindow& w, const element& he, unsigned group, void* prm) {
  ProvinceTab tab{&w};
  return tab.Dispatch(he, group, prm);
}

// Runs when the tab is first opened, as OnTab marks the list loaded; later changes reach the list
// through RefreshList.
void LoadRules(CGoodsDetailWindow& w, const element& list) {
  goods_detail::BindList(list, "goods_warehouse_province", {json::value(w.goodsId())});
}

// The constructor enters the loader and the handler during static initialisation. The first
// argument must equal the `panel` attribute of the tab in the page, or OnTab finds no loader for
// it.
const goods_detail::TabRegistration kProvinceTab(L"goods_warehouse_province", L"#goods_warehouse_province", LoadRules,
                                                 ProvinceEvents);

}  // namespace
