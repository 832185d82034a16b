// The provider tab: the providers of the goods' SKUs, their dialog and delete.
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "goods/goods_detail/goods_detail_tabs.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;

namespace {

// Shows the providers of the goods' SKUs and lets the user add, edit or delete one. Adding and
// editing fill the same map and pass it to one dialog through Run, while deleting runs directly
// with a log text. The list is reloaded only after a change that succeeded, and the selection is
// read from it on each event.
element ProviderList(CGoodsDetailWindow* w) { return FindCtrl(w, "#goods_provider_list"); }

struct ProviderTab {
  CGoodsDetailWindow* w;

  // The dialog gets the map's address, so the map must live until the modal call ends; both
  // callers keep it as a local.
  void Run(json::value& m) {
    if (RunWindowModalByName("GoodsProviderNewWindow", w->hwnd(), &m, nullptr) == 1)
      goods_detail::RefreshList(ProviderList(w));
  }
  void OnNew() {
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(w->goodsId()));
    // RecID 0 stands for a pairing not stored yet; OnEdit passes the row's own id instead.
    m.set_item("RecID", json::value(0));
    m.set_item("SpecName", json::value(L""));
    m.set_item("SpecID", json::value(0));
    m.set_item("MultiSpec", json::value(w->multiSpec()));
    Run(m);
  }
  void OnEdit() {
    const element row = goods_detail::CheckedRow(ProviderList(w));
    if (!row) return w->Say(L"请选择要修改的记录");
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(w->goodsId()));
    m.set_item("RecID", json::value(goods_detail::RecId(row)));
    m.set_item("SpecName", json::value(goods_detail::CellText(row, L"SpecName")));
    // The SpecID is not a shown cell but an attribute of the row; if it is missing, 0 is passed.
    m.set_item("SpecID", json::value(row.get_attribute_int(L"data-SpecID", 0)));
    Run(m);
  }
  // Edits the checked row, whichever element the event names.
  bool OnRowDoubleClick(const element&, void*) {
    OnEdit();
    return true;
  }
  void OnDelete() {
    const element row = goods_detail::CheckedRow(ProviderList(w));
    if (!row) return w->Say(L"请选择要删除的供货商");
    if (!AskYesNo(goods_detail::kTabCaption, w->hwnd(), L"你确定删除此供货商?")) return;
    // The pairing and its log row stand or fall together.
    if (goods_detail::RunLoggedChange(w, "delete provider", [&] {
          ExecuteSql("goods_mgr__delete_goodsprovider", {goods_detail::RecId(row)});
          // The name comes from the list row, so it can still be read after the delete statement
          // has run.
          GoodsUtils::InsertGoodsEditLog(w->goodsId(), L"删除供货商：" + goods_detail::CellText(row, L"ProviderName"));
        }))
      goods_detail::RefreshList(ProviderList(w));
  }
  bool Dispatch(const element& he, unsigned group, void* prm) {
    using namespace htmlayout;
    using T = ProviderTab;
    static const EventMapEntry map[] = {
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_provider", BUTTON_CLICK, &T::OnNew),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_provider", BUTTON_CLICK, &T::OnEdit),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_provider", BUTTON_CLICK, &T::OnDelete),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_provider_list", TABLE_ROW_DBL_CLICK, &T::OnRowDoubleClick),
        {},
    };
    return DispatchEventMap(this, map, he, group, prm);
  }

};

bool ProviderEvents(CGoodsDetailWindow& w, const element& he, unsigned group, void* prm) {
  ProviderTab tab{&w};
  return tab.Dispatch(he, group, prm);
}

void LoadProviders(CGoodsDetailWindow& w, const element& list) {
  goods_detail::BindList(list, "goods_mgr__get_provider_list", {json::value(w.goodsId())});
}

// Constructing this constant is what joins the tab to its loader and events; no other line uses
// it.
const goods_detail::TabRegistration kProviderTab(L"goods_provider", L"#goods_provider_list", LoadProviders,
                                                 ProviderEvents);

}  // namespace
