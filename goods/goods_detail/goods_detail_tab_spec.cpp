// The SKU tab's actions: new, edit and generated SKUs; the list itself is the editor's.
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "goods/goods_detail/goods_detail_tabs.h"

using htmlayout::dom::element;

namespace {

// The argument map of the SKU dialogs; a `specId` of 0 means that no existing SKU is meant. The
// dialog gets the map's address, so OnEdit can read a value back from it afterwards.
json::value SpecMap(const CGoodsDetailWindow& w, int specId) {
  json::value m = json::value::make_map();
  m.set_item("GoodsID", json::value(w.goodsId()));
  m.set_item("SpecID", json::value(specId));
  m.set_item("bMultiSpec", json::value(w.multiSpec()));
  return m;
}

struct SpecTab {
  CGoodsDetailWindow* w;

  // Adds a SKU through the dialog and then, for goods that were single-SKU, raises the multi-SKU
  // flag. The dialog comes first, so cancelling it leaves the flag as it was.
  void OnNew() {
    const bool single = w->multiSpec() == 0;
    if (single && !AskYesNo(goods_detail::kTabCaption, w->hwnd(), L"货品目前不是多规格的，你确定添加规格?")) return;
    json::value map = SpecMap(*w, 0);
    if (RunWindowModalByName("GoodsSpecNewWindow", w->hwnd(), &map, nullptr) != 1) return;
    if (single) {
      // The second function answers for a lost reply: it looks for the goods with the flag already
      // at 1, and a row found means the update was stored.
      const db::GuardedResult r = db::GuardedChange(
          "goods multi-SKU", [&] { ExecuteSql("goods_mgr__update_goods_bmultispec", {1, w->goodsId()}); },
          [&] {
            bool multi = false;
            // The callback's comma expression sets `multi` and returns false, which ends the
            // reading at the first row.
            ForEachServerRow("SELECT 1 FROM g_goods_goodslist WHERE GoodsID=:GoodsID AND bMultiSpec=1",
                             [&](const soci::row&) { return multi = true, false; }, {w->goodsId()});
            return multi;
          });
      // The window's own copy follows the database: it becomes 1 once the update is known to be
      // stored. Otherwise it stays 0, and the next new SKU asks the question and tries the update
      // again.
      if (TellSaveOutcome(r, L"", L"网络中断，货品未改为多规格，已重新连接，请重试", L"网络错误，请重试",
                          [this](const std::wstring& t) { w->Say(t); }) == SaveTold::kSaved)
        w->setMultiSpec(1);
    }
    // Read again whatever became of the flag, since the dialog has already reported its SKU as
    // done.
    w->LoadSkuList();
  }
  void OnEdit() {
    const element row = goods_detail::CheckedRow(FindCtrl(w, "#goods_spec_list"));
    if (!row) return w->Say(L"请选择要修改的货品规格");
    json::value map = SpecMap(*w, goods_detail::RecId(row));
    if (RunWindowModalByName("GoodsSpecNewWindow", w->hwnd(), &map, nullptr) != 1) return;
    // Taken from the map the dialog was given, not from the database; a value that is no integer
    // counts as 0.
    const json::value v = map.get_item("bMultiSpec");
    w->setMultiSpec(v.is_int() ? v.get(0) : 0);
    w->LoadSkuList();
  }
  bool OnRowDoubleClick(const element&, void*) {
    OnEdit();
    return true;
  }
  // Leaves the multi-SKU flag alone; a result of 1 just reads the list again.
  void OnAuto() {
    json::value map = SpecMap(*w, 0);
    if (RunWindowModalByName("GoodsSpecAutoWindow", w->hwnd(), &map, nullptr) == 1) w->LoadSkuList();
  }
  bool Dispatch(const element& he, unsigned group, void* prm) {
    using namespace htmlayout;
    using T = SpecTab;
    static const EventMapEntry map[] = {
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_spec", BUTTON_CLICK, &T::OnNew),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_spec", BUTTON_CLICK, &T::OnEdit),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_spec_list", TABLE_ROW_DBL_CLICK, &T::OnRowDoubleClick),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_auto", BUTTON_CLICK, &T::OnAuto),
        {},
    };
    return DispatchEventMap(this, map, he, group, prm);
  }

};

bool SpecEvents(CGoodsDetailWindow& w, const element& he, unsigned group, void* prm) {
  SpecTab tab{&w};
  return tab.Dispatch(he, group, prm);
}

// No loader is given here, and the registration skips an empty one. The window's OnCreate
// registers LoadSkuList under this same panel name.
const goods_detail::TabRegistration kSpecTab(L"goods_spec", L"#goods_spec_list", nullptr, SpecEvents);

}  // namespace
