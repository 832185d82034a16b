// The total stock list over the chosen warehouses.
#include "stock/stock_all/stock_all_window.h"

#include <algorithm>
#include <exception>
#include <set>
#include <soci/soci.h>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "stock/common/stock_lines.h"
#include "stock/common/stock_list_actions.h"
#include "stock/common/tree_dropdown.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {

// The cast holds only for HANDLE_BEHAVIOR_EVENT, the group that every row of the event map below
// names; in another group prm points to a different structure.
const element& EventSource(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

// The ids of every option below the chosen one, at all levels, in document order.
std::vector<int> Below(const element& option) {
  std::vector<int> ids;
  if (!option) return ids;
  // For option 5 holding 6, which in turn holds 7, the result is 6, 7. The chosen id is left out
  // because TreeCondition writes it separately.
  for (const element& o : option.select_all(L"option"))
    if (o != option) ids.push_back(o.get_attribute_int(L"value", 0));
  return ids;
}

// Ties a tab's value attribute to the list element on that tab and to the catalog key of the
// statement that fills it; BindDetail looks the row up by value.
struct DetailTab {
  int value;
  const char* list;
  const char* key;
};
// Value 2 is also the initial activeTab_ and the tab whose rows BindDetail colours, and its key is
// repeated in the attach call of OnCreate, so a change to that row has to be carried to those
// places.
constexpr DetailTab kTabs[] = {
    {1, "#normal_list", "goods_mgr__get_goods_by_specid"},
    {2, "#spec_list", "stock_goods__normalwarehouse"},
    {3, "#provider_list", "stock_goods__provider"},
    {4, "#selling_list", "stock_goods__selling"},
    {5, "#purchasing_list", "stock_goods__purchaseing"},
    {6, "#returning_list", "sellback_common__stock_info_goodsid"},
    {7, "#transfering_list", "transferinfo_bygoodsid"},
};

}  // namespace

const WindowClassRegistration& CStockAllWindow::Registration() {
  static const WindowClassRegistration r{"StockAllWindow", "CStockAllWindow", L"Stock/stock_all/stock_all.html",
                                         L"总库存", 800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

CStockAllWindow::~CStockAllWindow() { list_ = element(); }

void CStockAllWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#all_goods_list");
  try {
    // The empty list fills the table with the usable warehouses. This comes before the first Apply
    // because the list and totals statements join that table; after a failure here, Apply tries
    // again through EnsureWarehouses.
    stock_all::FillWarehouseTable(*CreateDbConnection(), {});
  } catch (const std::exception& e) {
    Tell(hwnd(), qv::Utf8ToWide(e.what()));
  }
  // Search type 9 is the flag search, so a window that opens in that mode starts with the flag
  // select's choice instead of the unfiltered list.
  if (GetCtrlInt(this, "#sel_search_type", 1) == 9) {
    if (element body = FindCtrl(this, "body")) body.set_attribute(L"show_mode", L"search9");
    Apply(stock_all::FlagChoice(GetCtrlInt(this, "#sel_flag_search", -1)));
  } else {
    Apply(stock_all::ListChoice{});
  }
  if (element spec = FindCtrl(this, "#spec_list")) spec.xcall("attach", {json::value("stock_goods__normalwarehouse")});
  // The list's own filter row picks among the names the rows show.
  stock_common::TreeDropDown().Fill(FindCtrl(this, "#lf_class"), "goods_mgr__all_goodsclass");
  stock_common::TreeDropDown().Fill(FindCtrl(this, "#lf_brand"), "goods_mgr__all_goodsbrand");
}

bool CStockAllWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockAllWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_class", SELECT_SELECTION_CHANGED, &W::OnClassTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_brand", SELECT_SELECTION_CHANGED, &W::OnBrandTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_provider", SELECT_SELECTION_CHANGED, &W::OnProviderTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_search_type", SELECT_SELECTION_CHANGED, &W::OnSearchType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag_search", SELECT_SELECTION_CHANGED, &W::OnFlagSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &W::OnRefresh),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sel_ids", BUTTON_CLICK, &W::OnChooseWarehouses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", BUTTON_CLICK, &W::OnFlagManager),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_price", BUTTON_CLICK, &W::OnImportPrice),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#all_goods_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#all_goods_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#detail", ACTIVATE_CHILD, &W::OnTabShown),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_fast_pd", MENU_ITEM_CLICK, &W::OnFastPd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_record", MENU_ITEM_CLICK, &W::OnTradeRecord),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockinout_record", MENU_ITEM_CLICK, &W::OnStockInOutRecord),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_purchase_detail", MENU_ITEM_CLICK, &W::OnPurchaseRecord),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_add_specremark", MENU_ITEM_CLICK, &W::OnSpecRemark),
      {},
  };
  // The base class gets an event only when DispatchEventMap returns false.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// A missing control or a value that is not an array gives an empty list. FillWarehouseTable reads
// that as all usable warehouses, while OnChooseWarehouses refuses it.
std::vector<int> CStockAllWindow::CheckedWarehouses() const {
  std::vector<int> ids;
  const element dd = FindCtrl(this, "#sel_warehouse_ids");
  if (!dd) return ids;
  const json::value v = htmlayout::dd_checks_behavior::GetValue(dd);
  for (int i = 0; v.is_array() && i < v.length(); ++i) {
    const json::value item = v.get_item(i);
    // An item that is not an integer becomes 0 instead of being skipped, so the result has one id
    // for each item of the array.
    ids.push_back(item.is_int() ? item.get(0) : 0);
  }
  return ids;
}

// Called before work that joins the warehouse table, since a temporary table vanishes with its
// session. While the table exists the current ticks are ignored here; they reach an existing table
// through OnChooseWarehouses.
void CStockAllWindow::EnsureWarehouses() {
  try {
    stock_all::EnsureWarehouseTable(*CreateDbConnection(), CheckedWarehouses());
  } catch (const std::exception&) {
    // The list statements report a table still missing.
  }
}

// A user whose rights hide the cost gets statements without it, so neither the list
// nor its export carries the figure.
std::string CStockAllWindow::ListKey(const std::string& key) const {
  const element body = FindCtrl(this, "body");
  // With the mark on the body, "stock_all__stocklist_all" becomes
  // "stock_all__stocklist_all_noprice". A new list key therefore needs a second statement under
  // the suffixed name.
  return body && body.has_attribute(L"stockall_pricecost") ? key + "_noprice" : key;
}

// The common path by which a filter takes effect. It sets the provider mark, makes sure of the
// warehouse table, binds the list and then recomputes the totals from the same choice, so that
// rows and totals line describe one filter.
void CStockAllWindow::Apply(const stock_all::ListChoice& c) {
  if (element body = FindCtrl(this, "body")) {
    if (c.providerFilter)
      body.set_attribute(L"providersql", L"true");
    else
      body.remove_attribute(L"providersql");
  }
  EnsureWarehouses();
  const std::string key = ListKey(c.key);
  if (list_) {
    stock_list_actions::LeaveOutHiddenFields(list_, L"stockall_");
    // An undefined value means the statement takes no parameter, so the key is passed alone.
    if (c.value.is_undefined())
      list_.xcall("page_bind", {json::value(key)});
    else
      list_.xcall("page_bind", {json::value(key), c.value});
  }
  // Stored before the call because RecomputeTotals reads the condition from totals_. OnRefresh and
  // OnFastPd later reuse the filter kept here.
  totals_.condition = c.totals.condition;
  RecomputeTotals(c.totals.kind);
}

void CStockAllWindow::RecomputeTotals(int kind) {
  totals_.kind = kind;
  const std::vector<std::string> hidden = stock_list_actions::TotalsHiddenByRights(list_, L"stockall_");
  std::map<std::string, std::string> totals;
  try {
    totals = stock_all::ReadTotals(*CreateDbConnection(), totals_, hidden);
  } catch (const std::exception& e) {
    // After a failed read the figures already in the bar stay as they are.
    Tell(hwnd(), qv::Utf8ToWide(e.what()));
    return;
  }
  const element bar = FindCtrl(this, ".lv_page_info");
  if (!bar) return;
  for (element span : bar.select_all(L"[tinit]")) {
    const std::string column = qv::WideToUtf8(span.get_attribute(L"tinit"));
    const auto it = totals.find(column);
    // The tinit attribute of a span names its totals column. A withheld column is blanked, because
    // ReadTotals returns it as 0 and that would pass for a real figure; a column absent from the
    // map, as when the statement gave no row, shows 0.
    if (std::find(hidden.begin(), hidden.end(), column) != hidden.end())
      span.set_text(L"");
    else
      span.set_text(it == totals.end() ? L"0" : qv::Utf8ToWide(it->second));
  }
}

bool CStockAllWindow::OnClassTree(const element&, void* prm) {
  const element option = EventSource(prm);
  // Without an option the value is 0, the root of the tree, for which ClassChoice returns the
  // unfiltered list.
  Apply(stock_all::ClassChoice(option ? option.get_attribute_int(L"value", 0) : 0, Below(option)));
  return true;
}

bool CStockAllWindow::OnBrandTree(const element&, void* prm) {
  const element option = EventSource(prm);
  Apply(stock_all::BrandChoice(option ? option.get_attribute_int(L"value", 0) : 0, Below(option)));
  return true;
}

bool CStockAllWindow::OnProviderTree(const element&, void* prm) {
  const element option = EventSource(prm);
  Apply(stock_all::ProviderChoice(option ? option.get_attribute_int(L"value", 0) : 0));
  return true;
}

void CStockAllWindow::OnSearch() {
  if (element body = FindCtrl(this, "body")) body.remove_attribute(L"providersql");
  const int type = GetCtrlInt(this, "#sel_search_type", 1);
  const std::wstring keyword = Trim(GetCtrlText(this, "#edit_keyword", L""));
  if (keyword.empty()) return Tell(hwnd(), L"请输入搜索关键词");
  // Type 9 has no keyword statement; its filter is applied by OnFlagSearch when the flag select
  // changes.
  if (type == 9) return;
  Apply(stock_all::KeywordChoice(type, keyword));
}

// A default ListChoice means all rows, usable goods in the totals and no further condition; its
// false providerFilter also makes Apply remove the provider mark.
void CStockAllWindow::OnSearchCancel() { Apply(stock_all::ListChoice{}); }

bool CStockAllWindow::OnSearchType(const element&, void*) {
  element body = FindCtrl(this, "body");
  if (GetCtrlInt(this, "#sel_search_type", 1) == 9) {
    if (body) body.set_attribute(L"show_mode", L"search9");
    const bool provider = body && body.has_attribute(L"providersql");
    stock_all::ListChoice c = stock_all::FlagChoice(GetCtrlInt(this, "#sel_flag_search", -1));
    c.providerFilter = provider;  // the flag search leaves the provider mark alone
    Apply(c);
  } else if (body) {
    body.remove_attribute(L"show_mode");
  }
  return true;
}

bool CStockAllWindow::OnFlagSearch(const element&, void*) {
  element body = FindCtrl(this, "body");
  stock_all::ListChoice c = stock_all::FlagChoice(GetCtrlInt(this, "#sel_flag_search", -1));
  // FlagChoice leaves providerFilter false, and Apply would then remove providersql, so the
  // present state is copied into the choice.
  c.providerFilter = body && body.has_attribute(L"providersql");
  Apply(c);
  return true;
}

void CStockAllWindow::OnRefresh() {
  // The list behaviour re-reads its page; the totals follow the filter in force.
  EnsureWarehouses();
  RecomputeTotals(totals_.kind);
}

void CStockAllWindow::OnChooseWarehouses() {
  element button = FindCtrl(this, "#btn_sel_ids");
  // Disabled while the table is rebuilt and the message shown, so a second click cannot start the
  // same work; it is enabled again after success, failure and an empty choice alike.
  if (button) button.set_attribute(L"disabled", L"1");
  const std::vector<int> ids = CheckedWarehouses();
  if (ids.empty()) {
    ShowMessage(false, L"未选择仓库，请重试！", nullptr);
  } else {
    try {
      stock_all::FillWarehouseTable(*CreateDbConnection(), ids);
      ShowMessage(false, L"操作成功！", nullptr);
    } catch (const std::exception& e) {
      ShowMessage(false, qv::Utf8ToWide(e.what()), nullptr);
    }
  }
  if (button) button.remove_attribute(L"disabled");
}

bool CStockAllWindow::OnRowClick(const element&, void* prm) {
  const element row = EventSource(prm);
  // An event whose source is not a table row is consumed without touching the selection.
  if (!row || row.tag() != L"tr") return true;
  EnsureWarehouses();
  // Kept so that OnTabShown can bind another tab to the same SKU without a new click; it is 0
  // until a row has been chosen.
  selectedSpec_ = row.get_attribute_int(L"rec_id", 0);
  SetCtrlInt(this, "#sel_flag", row.get_attribute_int(L"data-FlagID", 0));
  BindDetail();
  return true;
}

bool CStockAllWindow::OnTabShown(const element& tabs, void*) {
  const element tab = tabs.find_first(L"[panel][selected]");
  if (!tab) return true;
  // A tab without a value attribute leaves activeTab_ unchanged.
  activeTab_ = tab.get_attribute_int(L"value", activeTab_);
  EnsureWarehouses();
  BindDetail();
  return true;
}

// Fills only the tab on show; the statement of another tab runs once OnTabShown has made that tab
// active. An activeTab_ that matches no row of kTabs binds nothing.
void CStockAllWindow::BindDetail() {
  for (const DetailTab& t : kTabs) {
    if (t.value != activeTab_) continue;
    element list = FindCtrl(this, t.list);
    // A tab whose statement is not written yet stays empty.
    if (!list || !FindCatalogRecord(t.key)) return;
    try {
      list.xcall("bind", {json::value(t.key), json::value(selectedSpec_)});
    } catch (const std::exception&) {
      return;
    }
    // The colouring needs the rows in place, so it follows the bind and is skipped when the bind
    // threw.
    if (t.value == 2) stock_list_actions::ColourWarehouseRows(list);
    return;
  }
}

// --- Row actions ----------------------------------------------------------------------

bool CStockAllWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = EventSource(prm);
  if (!row || row.tag() != L"tr") return true;
  if (stock_list_actions::OpenGoodsDetail(hwnd(), row)) {
    // The refresh runs a statement that joins the warehouse table, so the table is checked first.
    // When OpenGoodsDetail returns false, the list is left alone.
    EnsureWarehouses();
    if (list_) list_.xcall("refresh", {});
  }
  return true;
}

void CStockAllWindow::OnFastPd() {
  // The key goes through ListKey so that it fits the user's right to see the cost, and the
  // callback lets the action restore the warehouse table. The totals are read again, with the
  // filter in force, only when FastPd returns true.
  if (stock_list_actions::FastPd(hwnd(), list_, 0, ListKey("stock_all__stocklist_byspecid").c_str(), [this] { EnsureWarehouses(); }))
    RecomputeTotals(totals_.kind);
}

void CStockAllWindow::OnTradeRecord() { stock_list_actions::TradeRecord(hwnd(), list_, 0); }

void CStockAllWindow::OnStockInOutRecord() { stock_list_actions::StockInOutRecord(hwnd(), list_, 0); }

void CStockAllWindow::OnPurchaseRecord() { stock_list_actions::PurchaseRecord(hwnd(), list_); }

void CStockAllWindow::OnSpecRemark() { stock_list_actions::SpecRemark(hwnd(), list_); }

bool CStockAllWindow::OnSetFlag(const element&, void*) {
  stock_list_actions::SetFlag(hwnd(), list_, GetCtrlInt(this, "#sel_flag", 0));
  return true;
}

void CStockAllWindow::OnFlagManager() {
  int flagType = 10;
  // The address of a local is enough here because the modal call returns before flagType goes out
  // of scope. Result 1 makes the flag select reload its options.
  if (RunWindowModalByName("FlagWindow", hwnd(), &flagType, nullptr) == 1)
    if (element flags = FindCtrl(this, "#sel_flag")) flags.xcall("refresh", {});
}

void CStockAllWindow::OnExport() {
  EnsureWarehouses();
  // The prefix is the one Apply and RecomputeTotals use, so the same set of rights governs the
  // list, its totals and the export.
  stock_list_actions::ExportList(hwnd(), list_, L"stockall_");
}

void CStockAllWindow::OnImportPrice() {
  if (stock_list_actions::ImportPriceCost(hwnd()) == ListImport::ImportEnd::kNotKnown) OnRefresh();
}

QV_REGISTER_WINDOW(CStockAllWindow);
