// The cost tab: the goods' cost price per stock row, changed for one row, for every
// row from one, or for the checked rows. Costs are bound values; ids come from the rows
// as integers; the log rows and the change are one transaction.
#include <exception>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "goods/goods_detail/goods_detail_tabs.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;

namespace {

// Lists the cost price of each stock row of the goods and changes it for one row, for all rows
// from one, or for the checked rows. An event reaches CostEvents, which builds a CostTab for that
// event alone, so nothing is remembered in between and the selection is read from the list each
// time. Each handler settles its rows and price first, then runs the update and its log text
// inside RunLoggedChange, and reloads the list only if that reports success.
element CostList(CGoodsDetailWindow* w) { return FindCtrl(w, "#goods_cost_list"); }

// Read from the list and not from the database, so the old price in a log text is the one the user
// was looking at.
std::wstring CostOf(const element& row) { return goods_detail::ShortDecimalText(goods_detail::CellText(row, L"PriceCost")); }

std::wstring CostChangeLog(const element& row, const std::wstring& cost) {
  return L"修改成本价[" + goods_detail::CellText(row, L"SpecCode") + L"][" + goods_detail::CellText(row, L"SpecName") +
         L"][" + goods_detail::CellText(row, L"WarehouseName") + L"], 由[" + CostOf(row) + L"]修改到[" + cost + L"]";
}

struct CostTab {
  CGoodsDetailWindow* w;

  // Works on the checked row, not on the element of the event. Every path returns true, so the
  // double click counts as handled even when the dialog is cancelled.
  bool OnRowDoubleClick(const element&, void*) {
    const element row = goods_detail::CheckedRow(CostList(w));
    if (!row) return w->Say(L"请选择要修改的记录"), true;
    decimal cost(0);
    if (RunWindowModalByName("GoodsSetFixCostWindow", w->hwnd(), &cost, nullptr) != 1) return true;
    // This text serves the log alone, from four decimals and then shortened; the update binds the
    // decimal itself.
    const std::wstring text = goods_detail::ShortDecimalText(cost.ToWString(4));
    if (goods_detail::RunLoggedChange(w, "cost", [&] {
          ExecuteWithValues(*CreateDbConnection(), "update g_stock_spec set PriceCost=:PriceCost where RecID=:RecID",
                            {db::SqlValue(cost), db::SqlValue(goods_detail::RecId(row))});
          GoodsUtils::InsertGoodsEditLog(w->goodsId(), CostChangeLog(row, text));
        }))
      goods_detail::RefreshList(CostList(w));
    return true;
  }
  void OnApplyToAll() {
    const element row = goods_detail::CheckedRow(CostList(w));
    if (!row) return w->Say(L"请选择要修改的记录");
    // The price applied is the one shown in the checked row, so the user is not asked for one. The
    // statement gets the price and the goods id, not the row's id.
    const std::wstring cost = CostOf(row);
    if (goods_detail::RunLoggedChange(w, "cost to all", [&] {
          ExecuteSql("goods_mgr__update_dynamiccost", {db::SqlValue(decimal(cost)), w->goodsId()});
          GoodsUtils::InsertGoodsEditLog(w->goodsId(), L"应用成本价[" + goods_detail::CellText(row, L"SpecCode") + L"][" +
                                                           goods_detail::CellText(row, L"SpecName") + L"][" +
                                                           goods_detail::CellText(row, L"WarehouseName") + L"][" + cost +
                                                           L"]到其他规格");
        }))
      goods_detail::RefreshList(CostList(w));
  }
  void OnSetChecked() {
    const std::vector<element> rows = goods_detail::CheckedRowsOf(CostList(w));
    if (rows.empty()) return w->Say(L"请选择要修改成本价的记录!");
    std::wstring typed;
    if (!PromptText(typed, L"请成本价(元):", w->hwnd(), L"设置成本价", L"", 0, nullptr)) return;
    typed = Trim(typed);
    // Digits with at most one point: no sign, no exponent, nothing else.
    if (typed.empty() || !BasicTools::IsDecimalText(typed)) return w->Say(L"无效的输入价格!");
    std::vector<db::SqlValue> values{db::SqlValue(decimal(typed))};
    // Builds a text such as 3,8,15 for the IN clause. It cannot be empty, because an empty
    // selection has returned above, and "in ()" would be a syntax error. Only integers enter the
    // statement text; the price stays a bound value.
    std::string in;
    for (const element& row : rows) {
      in += (in.empty() ? "" : ",") + std::to_string(goods_detail::RecId(row));
    }
    if (goods_detail::RunLoggedChange(
            w, "cost of checked rows",
            [&] {
              // One log line per row, since each has its own old price, but a single update for
              // them all. The new price is logged as typed, without shortening.
              for (const element& row : rows) GoodsUtils::InsertGoodsEditLog(w->goodsId(), CostChangeLog(row, typed));
              ExecuteWithValues(*CreateDbConnection(),
                                "update g_stock_spec set PriceCost = :PriceCost where RecID in (" + in + ")", values);
            },
            L"修改成功!"))
      goods_detail::RefreshList(CostList(w));
  }
  bool Dispatch(const element& he, unsigned group, void* prm) {
    using namespace htmlayout;
    using T = CostTab;
    static const EventMapEntry map[] = {
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_cost_list", TABLE_ROW_DBL_CLICK, &T::OnRowDoubleClick),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cost_set_mnu", MENU_ITEM_CLICK, &T::OnApplyToAll),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cost_price_mnu", MENU_ITEM_CLICK, &T::OnSetChecked),
        {},
    };
    return DispatchEventMap(this, map, he, group, prm);
  }

};

bool CostEvents(CGoodsDetailWindow& w, const element& he, unsigned group, void* prm) {
  CostTab tab{&w};
  return tab.Dispatch(he, group, prm);
}

void LoadCosts(CGoodsDetailWindow& w, const element& list) {
  goods_detail::BindList(list, "goods_mgr__get_dynamiccost", {json::value(w.goodsId())});
}

// Nothing here refers to this constant by name: constructing it is what ties the tab to its list
// selector, loader and event handler.
const goods_detail::TabRegistration kCostTab(L"goods_cost", L"#goods_cost_list", LoadCosts, CostEvents);

}  // namespace
