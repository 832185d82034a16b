/*
 * Shows the goods archive list and turns clicks, menu picks and filter changes into list
 * statements or database changes. HandleEvent routes an event to its handler; searches, filters
 * and trees end in Bind, which hands a statement key and its values to the page's list script,
 * while other edits mostly end in Refresh. Changes to stored data made here run through
 * db::GuardedChange, mostly with a count query that tells whether a change arrived when its reply
 * was lost, and Told reports the outcome. OnCreate must find list_ first, because binding and
 * refreshing do nothing without it.
 */
#include "goods/goods_stock/goods_stock_window.h"

#include <ctime>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "goods/common/batch_lookup.h"
#include "goods/common/chosen_rows.h"
#include "widgets/pickers/picker_common.h"
#include "goods/goods_stock/goods_archive_actions.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/record_flag.h"
#include "services/field_transform/transforms.h"
#include "services/goods_utils/goods_editor_params.h"
#include "services/goods_utils/goods_queries.h"
#include "services/list_export/list_export.h"
#include "services/list_export/withheld_columns.h"
#include "services/pictures/goods_pictures.h"

using htmlayout::dom::element;
using goods_stock::ListBind;

namespace {

// The cast is unchecked, so prm must come from a HANDLE_BEHAVIOR_EVENT entry, the one group the
// event map of this window uses.
const element& ArchiveEventSource(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }
const element& ArchiveEventTarget(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->heTarget; }

// The option's id and the ids beneath it; {0} for no option.
std::vector<int> ArchiveTreeChoice(const element& option) {
  // The result holds at least one id here, so a click on something other than an option still
  // gives the class or brand statement the value 0.
  if (!option || option.tag() != L"option") return {0};
  return goods_pick::TreeIds(option);
}

// The row an element lies in, when it is a data row of the list.
element ArchiveRowOf(const element& list, element e) {
  // Climbs from the clicked element to the nearest tr and accepts it only when the list is its
  // direct parent. A click on text inside a cell finds the cell's row, while a tr nested deeper,
  // as in a table within a cell, gives an empty element.
  for (; e && e != list; e = e.parent())
    if (e.tag() == L"tr") return e.parent() == list ? e : element();
  return {};
}

}  // namespace

const WindowClassRegistration& CGoodsStockWindow::Registration() {
  // The static is built on the first call and lives until the program ends, so the returned
  // reference stays valid.
  static const WindowClassRegistration r{"GoodsStockWindow", "CGoodsStockWindow",
                                         L"goods_mgr/goods_stock/goods_stock.html", L"货品档案", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CGoodsStockWindow::~CGoodsStockWindow() = default;

void CGoodsStockWindow::OnCreate(void*) {
  // Must come before any Bind, which returns without listing while list_ is empty.
  list_ = FindCtrl(this, "#goods_list");
  // The filter drop-downs open with no choice: a remembered filter mode lists by 0.
  for (const char* dd : {"#sel_flag", "#sel_warehouse", "#sel_provider", "#select_logisticname"})
    SetCtrlText(this, dd, L"");
  SetCtrlInt(this, "#set_flag", 0);
  // A failed statement is shown in a box and the window still opens, since no std::exception
  // leaves OnCreate from here on.
  try {
    // A remembered filter mode shows its drop-down and filters by it at once.
    const int mode = GetCtrlInt(this, "#search_cause", 0);
    // These are the four modes that OnSearchMode answers with a drop-down; it does the listing
    // itself, so the plain list of all goods is not bound first.
    if (mode == 5 || mode == 6 || mode == 7 || mode == 13) return OnSearchMode();
    Bind(goods_stock::kAllGoods);
    FillLogisticMenus();
  } catch (const std::exception& e) {
    win::MessageBoxW(nullptr, db::ErrorMessageW(e).c_str(), L"ERROR", win::MB_ICONERROR);
  }
}

// 无 and 其他 first; 其他 opens the companies the user put aside.
void CGoodsStockWindow::FillLogisticMenus() {
  element used = FindCtrl(this, "#mnu_modify_logistic_batch_used");
  element unused = FindCtrl(this, "#mnu_modify_logistic_batch_unused");
  // Both menus are needed: when either is absent from the page, neither is filled.
  if (!used || !unused) return;
  // The value attribute carries the company's id, which OnDesignateLogistic reads back from the
  // clicked item together with its text.
  auto add = [](const element& menu, const std::wstring& value, const std::wstring& text) {
    element li = element::create(*menu.document(), L"li", text);
    li.set_attribute(L"value", value);
    menu.append(li);
    return li;
  };
  auto fill = [&](const element& menu, const char* key) {
    // Column 0 is the id and column 1 the UTF-8 name. Returning true asks for the next row, where
    // StoredCount returns false to stop after one.
    ForEachServerRow(ResolveSql(key), [&](const soci::row& r) {
      add(menu, std::to_wstring(db::CellInt(r, 0)), qv::Utf8ToWide(db::CellText(r, 1)));
      return true;
    });
  };
  fill(used, "common__get_logisticname_used");
  fill(unused, "common__get_logisticname_unused");
}

bool CGoodsStockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsStockWindow;
  constexpr unsigned kClick = BUTTON_CLICK, kItem = MENU_ITEM_CLICK, kChanged = SELECT_SELECTION_CHANGED;
  // Built once and ended by the empty entry, which must stay last. A button and a menu item may
  // share a handler, as #btn_new_goods and #mnu_new_goods do, but they need separate entries
  // because their event codes differ.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", CONTEXT_MENU_REQUEST, &W::OnContextMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", kClick, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", kClick, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", kChanged, &W::OnSearchMode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", kChanged, &W::OnFlagFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", kChanged, &W::OnWarehouseFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", kChanged, &W::OnProviderFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_logisticname", kChanged, &W::OnLogisticFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_class", kChanged, &W::OnClassTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_brand", kChanged, &W::OnBrandTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_selected", kItem, &W::OnMenuSelect),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refresh", kItem, &W::OnMenuRefresh),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_all", kItem, &W::OnMenuAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_goods", kClick, &W::OnNewGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_goods", kItem, &W::OnNewGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_goods", kClick, &W::OnModifyGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_chg_goods", kItem, &W::OnModifyGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del_goods", kItem, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_goodsfit", kItem, &W::OnConvertToPack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stop_goods", kItem, &W::OnStopGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_blockup", kClick, &W::OnBlockedGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_goods", kClick, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_select_goodsno", kItem, &W::OnBatchGoodsNo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_select_specbarcode", kItem, &W::OnBatchSpecBarcode),
      // Flags, batch edits, outer systems and imports.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#set_flag", kChanged, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", kClick, &W::OnFlagManager),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_mdy_goodsname", kItem, &W::OnRename),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_mdy_goodsbrand", kItem, &W::OnBrands),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_mdy_goodsclass", kItem, &W::OnClasses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add_provider", kItem, &W::OnAddProviders),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del_provider", kItem, &W::OnRemoveProviders),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add_warehouse", kItem, &W::OnAddWarehouses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_mdy_specbarcode", kItem, &W::OnBarcodesFromMerchantCodes),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".mnu_modify_logistic_batch > li", kItem, &W::OnDesignateLogistic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sync_goods_to_outer", kItem, &W::OnSyncToOuter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sync_goods_to_outerwarehouse_jos", kItem, &W::OnUploadToJdWarehouses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#update_outerwarehouse_goods_jos", kItem, &W::OnUpdateInJdWarehouses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_import_gw", kItem, &W::OnImportShippingWarehouses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_import_gwp", kItem, &W::OnImportProvinceWarehouses),
      {},
  };
  // The base class sees an event only when no entry of the map has handled it, so a handler that
  // returns false leaves the event open to others.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

namespace {

// The price columns the goods list's page hides by the user's rights.
std::vector<std::wstring> GoodsPricesHidden(const element& list) {
  // Each entry pairs a list field with the rights that govern it. Bind and OnExport both use the
  // result, so the list on screen and the exported file leave out the same price columns; a new
  // price column needs an entry here to be covered in both.
  static const std::vector<ListExport::ColumnRight> kRights = {
      {L"pricepurchase", {L"PricePurchase"}}, {L"PriceDetail", {L"PriceDetail"}},
      {L"PriceWholesale", {L"PriceWholesale"}}, {L"PriceMember", {L"PriceMember"}},
      {L"PriceBottom", {L"PriceBottom"}},
  };
  return ListExport::FieldsHiddenByRights(list, L"goods_list_", kRights);
}

}  // namespace

void CGoodsStockWindow::Bind(const ListBind& bind) {
  if (!list_ || !bind.key) return;
  // Worked out anew before every page_bind, so the columns are withheld before the page is asked
  // for rows.
  ListExport::WithholdColumns(list_, GoodsPricesHidden(list_));
  // The shape of the value decides the script call: no value gives page_bind(key), a single 5
  // gives page_bind(key, 5), and an array [3, 9] is spread into page_bind(key, 3, 9).
  if (bind.value.is_undefined())
    list_.xcall("page_bind", {json::value(bind.key)});
  else if (bind.value.is_array()) {
    std::vector<json::value> args{json::value(bind.key)};
    for (int i = 0; i < bind.value.length(); ++i) args.push_back(bind.value.get_item(i));
    list_.xcall("page_bind", args);
  } else
    list_.xcall("page_bind", {json::value(bind.key), bind.value});
}

// For statements without a parameter: the empty value is undefined and takes the key-only call.
void CGoodsStockWindow::Bind(const char* key) { Bind(ListBind{key, {}}); }

void CGoodsStockWindow::Refresh() {
  // Sends no key or value, unlike Bind, so a caller that wants another selection of goods has to
  // bind again.
  if (list_) list_.xcall("refresh", {});
}

void CGoodsStockWindow::Say(const std::wstring& text) { goods_pick::Say(hwnd(), text); }

bool CGoodsStockWindow::Ask(const std::wstring& text) { return goods_pick::Ask(hwnd(), text); }

void CGoodsStockWindow::SayError(const std::exception& e) { Say(db::ErrorMessageW(e)); }

long long CGoodsStockWindow::StoredCount(const std::string& sql) {
  // Starting at -1 keeps an empty answer apart from a real count: the checks below compare with 0
  // or 1, so a missing row never passes for a stored change.
  long long n = -1;
  ForEachServerRow(sql, [&](const soci::row& r) {
    n = db::CellInt(r, 0);
    return false;
  });
  return n;
}

bool CGoodsStockWindow::Told(const db::GuardedResult& r, const wchar_t* notSaved, const wchar_t* failed) {
  const SaveTold told = TellSaveOutcome(r, L"", notSaved, failed, [this](const std::wstring& t) { Say(t); });
  return told == SaveTold::kSaved || told == SaveTold::kUnknown;
}

// The goods flags are kind 0 of the record flags.
void CGoodsStockWindow::OnFlagManager() {
  int kind = 0;
  // A modal result of 1 is what this class takes as "something was changed" for each dialog it
  // opens; other results leave the list alone. The flag drop-down is reloaded as well, since its
  // choices come from the flags just edited.
  if (RunWindowModalByName("FlagWindow", hwnd(), &kind, nullptr) != 1) return;
  if (const element flags = FindCtrl(this, "#set_flag")) flags.xcall("refresh", {});
  Refresh();
}

// --- Searches, filters and trees --------------------------------------------------------

void CGoodsStockWindow::OnSearch() {
  // Trimmed first, so a text of blanks only is refused like an empty one and the cursor goes back
  // to the box.
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) {
    Say(L"请输入要搜索的内容");
    if (element box = FindCtrl(this, "#search_item")) box.set_focus();
    return;
  }
  Bind(goods_stock::SearchBind(GetCtrlInt(this, "#search_cause", 0), text));
}

void CGoodsStockWindow::OnSearchCancel() {
  // Clears only the text; the chosen search mode stays as it is.
  SetCtrlText(this, "#search_item", L"");
  Bind(goods_stock::kAllGoods);
}

void CGoodsStockWindow::OnSearchMode() {
  const int mode = GetCtrlInt(this, "#search_cause", 0);
  element body = FindCtrl(this, "body");
  auto show = [&](const wchar_t* what) {
    if (body) body.set_attribute(L"show_mode", what);
  };
  // The four filter modes put the name of their drop-down into the body's show_mode and list at
  // once by its current value. Any other mode only switches to the text search and lists nothing
  // until OnSearch runs.
  switch (mode) {
    case 5: show(L"sel_flag"); return OnFlagFilter();
    case 6: show(L"sel_warehouse"); return OnWarehouseFilter();
    case 7: show(L"sel_provider"); return OnProviderFilter();
    case 13: show(L"select_logisticname"); return OnLogisticFilter();
    default: show(L"search");
  }
}

void CGoodsStockWindow::OnFlagFilter() { Bind({"goods_mgr_get_byflag", json::value(GetCtrlInt(this, "#sel_flag", 0))}); }

void CGoodsStockWindow::OnWarehouseFilter() {
  const int warehouse = GetCtrlInt(this, "#sel_warehouse", 0);
  // Warehouse 0 has a statement of its own that takes no value, so it must not be passed on as an
  // ordinary id.
  if (warehouse == 0)
    Bind("goods_mgr_get_bywarehouse_no");
  else
    Bind({"goods_mgr_get_bywarehouse", json::value(warehouse)});
}

void CGoodsStockWindow::OnProviderFilter() {
  Bind({"goods_mgr_get_byprovider", json::value(GetCtrlInt(this, "#sel_provider", 0))});
}

void CGoodsStockWindow::OnLogisticFilter() {
  // The default is -1 and not 0, because 0 is a value to filter by: -1 lists all goods, while 0
  // goes to the logistic statement like any other id.
  const int logistic = GetCtrlInt(this, "#select_logisticname", -1);
  if (logistic == -1)
    Bind(goods_stock::kAllGoods);
  else
    Bind({"goods_mgr__all_logisticid", json::value(logistic)});
}

bool CGoodsStockWindow::OnClassTree(const element&, void* prm) {
  // An error ends in a message box, and the event still counts as handled.
  try {
    Bind(goods_stock::ClassBind(ArchiveTreeChoice(ArchiveEventSource(prm)), std::time(nullptr)));
  } catch (const std::exception& e) {
    win::MessageBoxW(nullptr, db::ErrorMessageW(e).c_str(), L"ERROR", win::MB_ICONERROR);
  }
  return true;
}

bool CGoodsStockWindow::OnBrandTree(const element&, void* prm) {
  try {
    Bind(goods_stock::BrandBind(ArchiveTreeChoice(ArchiveEventSource(prm))));
  } catch (const std::exception& e) {
    win::MessageBoxW(nullptr, db::ErrorMessageW(e).c_str(), L"ERROR", win::MB_ICONERROR);
  }
  return true;
}

// --- The list's rows and menu ------------------------------------------------------------

bool CGoodsStockWindow::OnRowClick(const element&, void* prm) {
  const element row = ArchiveRowOf(list_, ArchiveEventSource(prm));
  // A click outside the data rows is left unhandled, and the details keep showing the goods
  // clicked before.
  if (!row) return false;
  ShowGoods(goods_pick::RowId(row), row);
  return true;
}

void CGoodsStockWindow::ShowGoods(int goodsId, const element& row) {
  // One catch covers picture, flag, fields and log, so a failure in any of them gives a single
  // message.
  try {
    ShowPicture(goodsId);
    // Taken from the row's attribute and not from the database; OnSetFlag keeps that attribute
    // current after it saves a flag.
    SetCtrlInt(this, "#set_flag", row.get_attribute_int(L"data-FlagID", 0));
    if (element form = FindCtrl(this, "#goods_detail"))
      form.xcall("bind", {json::value("goods_mgr__get_goods_by_id"), json::value(goodsId)});
    if (element log = FindCtrl(this, "#goods_loglist"))
      log.xcall("bind", {json::value("goods_mgr__get_goods_log_by_id"), goods_stock::LogFilter(goodsId)});
  } catch (const std::exception&) {
    Say(L"网络错误，请重试");
  }
}

void CGoodsStockWindow::ShowPicture(int goodsId) {
  element picture = FindCtrl(this, "#goods_picture");
  if (!picture) return;
  // Both stay empty when the goods has no row, which ends in a hidden picture.
  std::wstring name, url;
  ForEachServerRow("SELECT PicName,picUrl FROM g_goods_goodslist where GoodsID=:GoodsID", [&](const soci::row& r) {
    name = qv::Utf8ToWide(db::CellText(r, 0));
    url = qv::Utf8ToWide(db::CellText(r, 1));
    return false;
  }, {goodsId});
  // The file name takes precedence over the address. A name counts as shown only when a path comes
  // back for it; an address counts as shown whatever path comes back; with neither, this stays
  // false.
  bool shown = false;
  // A named file is the goods-picture folder's; an address is fetched and cached.
  if (!Trim(name).empty())
    shown = !GetLocalPicturePath(Trim(name), picture, true, true, true).empty();
  else if (!Trim(url).empty())
    shown = (GetLocalPicturePath(Trim(url), picture, true, true, true), true);
  picture.set_style_attribute(L"display", shown ? L"inline" : L"none");
}

bool CGoodsStockWindow::OnRowDoubleClick(const element&, void*) {
  // The event's row is not used: the double click edits the list's current row, just as the modify
  // button does.
  OnModifyGoods();
  return true;
}

bool CGoodsStockWindow::OnContextMenu(const element&, void* prm) {
  // The target is the more exact element; the source stands in when the event carries no target.
  const element target = ArchiveEventTarget(prm) ? ArchiveEventTarget(prm) : ArchiveEventSource(prm);
  // Remembered for OnMenuSelect, which runs later from the menu item's own event and cannot tell
  // the row from that.
  menuRow_ = ArchiveRowOf(list_, target);
  if (menuRow_ && menuRow_.get_attribute(L"class", L"") == std::wstring(L"header")) return false;
  for (element e = target; e && e != list_; e = e.parent())
    if (e.tag() == L"tr" && std::wstring(e.get_attribute(L"class", L"")).find(L"header") != std::wstring::npos)
      return false;
  // set_state takes the bits to set and then the bits to clear, so the first call below enables
  // the modify item over a data row and the second disables it elsewhere.
  if (element item = FindCtrl(this, "li#mnu_chg_goods")) {
    if (menuRow_)
      item.set_state(0, htmlayout::STATE_DISABLED);
    else
      item.set_state(htmlayout::STATE_DISABLED, 0);
  }
  return false;  // the menu still shows
}

void CGoodsStockWindow::OnMenuSelect() {
  // The list may have been rebuilt since the menu opened. A row no longer in the document is
  // skipped, as ticking it would show nowhere.
  if (menuRow_ && menuRow_.is_connected()) menuRow_.set_attribute(L"check", L"1");
}

void CGoodsStockWindow::OnMenuRefresh() { Refresh(); }

void CGoodsStockWindow::OnMenuAll() {
  if (list_) list_.xcall("select_all", {});
}

// --- Goods actions -------------------------------------------------------------------------

void CGoodsStockWindow::OnNewGoods() {
  // Without a parameter the dialog starts a new goods; OnModifyGoods opens the same dialog with
  // the address of an existing id.
  if (RunWindowModalByName("GoodsDetailWindow", hwnd(), nullptr, nullptr) == 1) Refresh();
}

void CGoodsStockWindow::OnModifyGoods() {
  const element row = goods_common::FirstCurrentRow(list_);
  if (!row) return Say(L"请选择要修改的货品");
  // Not const, because its address is passed as the dialog's parameter; it outlives the modal
  // call.
  int goodsId = goods_pick::RowId(row);
  if (RunWindowModalByName("GoodsDetailWindow", hwnd(), &goodsId, nullptr) == 1) Refresh();
}

void CGoodsStockWindow::OnDeleteGoods() {
  const element row = goods_common::FirstCurrentRow(list_);
  if (!row) return Say(L"请选择要删除的货品");
  const int goodsId = goods_pick::RowId(row);
  // Filled by DeleteGoods when it declines to delete; an empty text means there was no objection.
  std::wstring refusal;
  // The second lambda answers whether the deletion is stored. A count of 0 means the goods is
  // gone; 1 means it is still there, and -1, no answer row, is not taken as deleted either.
  const db::GuardedResult r = db::GuardedChange(
      "goods delete", [&] { refusal = goods_stock::DeleteGoods(*CreateDbConnection(), goodsId); },
      [&] { return StoredCount("SELECT COUNT(*) FROM g_goods_goodslist WHERE GoodsID=" + std::to_string(goodsId)) == 0; });
  // The refusal is told only when the change itself replied. After a read-back the count has
  // decided the outcome, so Told reports that instead.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && !refusal.empty()) return Say(refusal);
  if (Told(r, L"网络中断，货品未删除，已重新连接，请重试", L"网络错误，请重试")) Refresh();
}

void CGoodsStockWindow::OnConvertToPack() {
  const std::vector<int> ids = goods_common::ChosenIds(list_);
  // Only the first chosen goods is converted, however many are ticked, and its id must be at least
  // 1.
  if (ids.empty() || ids.front() < 1) return Say(L"请选中要修改为组合装的货品");
  GoodsFitEditParams params;
  params.goodsId = ids.front();
  try {
    soci::session& s = *CreateDbConnection();
    const std::wstring refusal = goods_stock::FitConversionRefusal(s, params.goodsId);
    // A refusal ends the matter before any question is put. An open order line is weaker: it only
    // asks, and the user may go on.
    if (!refusal.empty()) return Say(refusal);
    if (goods_stock::HasOpenOrderLine(s, params.goodsId) &&
        !Ask(L"存在未完成的订单在使用此货品，继续修改可能导致订单无法发货处理\n是否依旧继续？"))
      return;
  } catch (const std::exception&) {
    return Say(L"网络错误，请重试");
  }
  // Asked in every case, so goods in an open order need two confirmations. The dialog below runs
  // outside the try block and its errors are not turned into the network message.
  if (!Ask(L"你确定将此货品改为组合装?\n如果此货品正在被未完成的订单、出入库单等单据使用，会导致单据无法完成!")) return;
  if (RunWindowModalByName("GoodsFitEditWindow", hwnd(), &params, nullptr) == 1) Refresh();
}

void CGoodsStockWindow::OnStopGoods() {
  const std::vector<int> ids = goods_common::ChosenIds(list_);
  if (ids.empty()) return Say(L"请选择要停用的货品");
  // One negative id refuses the whole batch before the database is touched.
  for (int id : ids)
    if (id < 0) return Say(L"货物ID无效!");
  int positive = 0, negative = 0;
  // Both counts are read before the first question, so no query stands between the user's answers.
  // The last argument picks the sign of the stock: 1 for goods in stock, -1 for negative stock.
  const db::GuardedResult read = db::GuardedRead("goods stop stock", [&] {
    soci::session& s = *CreateDbConnection();
    positive = goods_stock::CountStock(s, ids, 1);
    negative = goods_stock::CountStock(s, ids, -1);
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    // When the reconnect failed too, no message is given from here; the list is refreshed in
    // either case.
    if (!read.reconnectFailed) Say(qv::Utf8ToWide(read.message));
    return Refresh();
  }
  // The two questions are independent. With positive = 2 and negative = 1 both are asked, and a No
  // to either ends here with nothing stopped.
  if (positive >= 1 && !Ask(L"选中的货物中有货物存在库存，是否继续？")) return;
  if (negative >= 1 && !Ask(L"选中的货物中有货物为负库存，是否继续?")) return;
  const db::GuardedResult r = db::GuardedChange(
      "goods stop", [&] { goods_stock::StopGoods(*CreateDbConnection(), ids, BasicTools::GetCurrentUserId()); },
      [&] {
        // Counts the chosen goods that are still active. For ids 4 and 7, 0 means both are
        // stopped, while 1 means one is not and the change does not count as stored. The list of
        // ids cannot be empty here, which keeps the IN clause valid.
        return StoredCount("SELECT COUNT(*) FROM g_goods_goodslist WHERE bBlockUp=0 AND GoodsID IN (" +
                           JoinIntsA(",", ids) + ")") == 0;
      });
  // The answer is not needed, since the list is read again whatever the outcome.
  Told(r, L"网络中断，货品未停用，已重新连接，请重试", L"");
  Refresh();
}

// --- Batch edits ---------------------------------------------------------------------------

void CGoodsStockWindow::OnRename() {
  std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(L"请选择要批量修改的货品");
  if (RunWindowModalByName("GoodsNameWindow", hwnd(), &rows, nullptr) != 1) return;
  Refresh();
  Say(L"修改成功");
}

void CGoodsStockWindow::OnBrands() { RunTreeBatch("GoodsBrandMultiModWindow", "#wigt_brand"); }

void CGoodsStockWindow::OnClasses() { RunTreeBatch("GoodsClassMultiModWindow", "#wigt_class"); }

void CGoodsStockWindow::RunTreeBatch(const char* window, const char* tree) {
  std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(L"请选择要批量修改的货品");
  if (RunWindowModalByName(window, hwnd(), &rows, nullptr) != 1) return;
  // The tree is reloaded along with the list, because the batch dialog changes the brand or class
  // the goods hang under.
  if (element t = FindCtrl(this, tree)) t.xcall("refresh", {});
  Refresh();
}

void CGoodsStockWindow::OnAddWarehouses() {
  std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(L"请选择要批量修改的货品");
  if (RunWindowModalByName("GoodsWarehouseMultiAddWindow", hwnd(), &rows, nullptr) != 1) return;
  Say(L"批量添加仓库成功");
  Refresh();
}

void CGoodsStockWindow::OnAddProviders() {
  const std::vector<int> ids = goods_common::ChosenIds(list_);
  if (ids.empty()) return Say(L"请选择要批量添加供货商的货品");
  bool any = false;
  for (int id : ids) any = any || id > 0;
  // Ids of 0 or less stand for no goods; when there are no others, the action ends without a
  // message.
  if (!any) return;
  // Carries values both ways: -1 opens the shared dialog for adding, and after a result of 1 the
  // vector holds the provider ids to use.
  std::vector<int> providers{-1};
  if (RunWindowModalByName("GoodsProviderMultiModWindow", hwnd(), &providers, nullptr) != 1) return;
  const db::GuardedResult r = db::GuardedChange(
      "goods providers add", [&] { goods_stock::AddProviders(*CreateDbConnection(), ids, providers); },
      [&] {
        // Every active SKU of the goods has every provider, as the insert leaves them.
        std::vector<int> goods;
        // Never ends up empty, as the check above found at least one id over 0, so the IN clause
        // below has a value.
        for (int id : ids)
          if (id > 0) goods.push_back(id);
        // Pairs every active SKU with every provider and counts the pairs that have no
        // g_goods_provider row. Two SKUs and three providers make six pairs; with five rows
        // present the count is 1, and only 0 passes as stored.
        return StoredCount("SELECT COUNT(*) FROM g_goods_goodsspec gs JOIN g_goods_goodslist gg USING(GoodsID) JOIN "
                           "g_cfg_providerlist p ON p.ProviderID IN (" + JoinIntsA(",", providers) +
                           ") LEFT JOIN g_goods_provider gp ON gp.SpecID=gs.SpecID AND gp.ProviderID=p.ProviderID "
                           "WHERE gg.bBlockUp=0 AND gs.bBlockUp=0 AND gg.GoodsID IN (" + JoinIntsA(",", goods) +
                           ") AND gp.RecID IS NULL") == 0;
      });
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack) return goods_pick::Say(nullptr, L"添加成功!");
  Told(r, L"网络中断，供货商未添加，已重新连接，请重试", L"网络错误，请重试");
}

void CGoodsStockWindow::OnRemoveProviders() {
  const std::vector<int> ids = goods_common::ChosenIds(list_);
  if (ids.empty()) return Say(L"请选择要批量删除供货商的货品");
  // The value -2 opens the same dialog for removing; OnAddProviders uses -1.
  std::vector<int> providers{-2};
  if (RunWindowModalByName("GoodsProviderMultiModWindow", hwnd(), &providers, nullptr) != 1) return;
  ShowProgress(L"正在删除...请等待...", hwnd());
  const db::GuardedResult r = db::GuardedChange(
      "goods providers remove",
      [&] {
        goods_stock::RemoveProviders(*CreateDbConnection(), ids, providers, [](int percent) { UpdateProgress(percent); });
      },
      [&] {
        // Counts the links still left between the chosen goods and providers, so 0 also holds when
        // there was nothing to remove.
        return StoredCount("SELECT COUNT(*) FROM g_goods_provider gp JOIN g_goods_goodsspec gs ON gs.SpecID=gp.SpecID "
                           "WHERE gs.GoodsID IN (" + JoinIntsA(",", ids) + ") AND gp.ProviderID IN (" +
                           JoinIntsA(",", providers) + ")") == 0;
      });
  // Closed before Told, so the progress window is gone when the message appears.
  CloseProgress();
  if (Told(r, L"网络中断，供货商未删除，已重新连接，请重试", L"网络错误，请重试")) Refresh();
}

bool CGoodsStockWindow::OnDesignateLogistic(const element& item, void*) {
  if (item.find_first(L"menu")) return false;  // 其他 opens its sub-menu
  const int logisticId = item.get_attribute_int(L"value", 0);
  const std::wstring text = Trim(item.text());
  const std::vector<int> ids = goods_common::ChosenIds(list_);
  // With no goods chosen the click is taken as handled and nothing is said.
  if (ids.empty()) return true;
  const db::GuardedResult r = db::GuardedChange(
      "designated logistic",
      [&] {
        goods_stock::SetDesignatedLogistic(*CreateDbConnection(), ids, logisticId, text, BasicTools::GetCurrentUserId());
      },
      [&] {
        // IFNULL makes a goods without a company count as 0. Without it, NULL<>5 would be NULL,
        // the row would drop out of the count, and an unchanged goods would pass for stored.
        return StoredCount("SELECT COUNT(*) FROM g_goods_goodslist WHERE IFNULL(UseLogisticID, 0)<>" +
                           std::to_string(logisticId) + " AND GoodsID IN (" + JoinIntsA(",", ids) + ")") == 0;
      });
  // Say returns nothing, so the comma lets one statement give the message and still return true.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack) return Say(L"修改完成"), true;
  // A change reported as done, read back or not, leaves the list as it is. Only an outcome that is
  // not kDone but may still be stored reads it again.
  if (Told(r, L"网络中断，指定物流未修改，已重新连接，请重试", L"货品指定物流修改失败") && r.outcome != db::GuardedOutcome::kDone)
    Refresh();
  return true;
}

void CGoodsStockWindow::OnBarcodesFromMerchantCodes() {
  // The name must match exactly, and this comes before both questions, so other users are turned
  // away at once.
  if (BasicTools::GetCurrentUser().UserName != L"admin")
    return Say(L"由于此操作将对所有货品进行条码设置并且过程不可逆，\n请使用admin账户进行操作！");
  if (!Ask(L"确定要将所有货品的条码设置为货品编码吗？\n(请谨慎使用此操作！)")) return;
  if (!Ask(L"此操作将会对所有货品进行处理，错误使用可能导致严重后果！\n所有商品的默认条码都将被商家编码取代！是否继续？\n(请谨慎"
           L"使用此操作！操作不可逆！)"))
    return;
  long long skus = 0;
  // Read only to learn whether there is anything to change; a failed read ends the action before
  // the progress window opens.
  const db::GuardedResult read = db::GuardedRead("sku count", [&] { skus = StoredCount("SELECT COUNT(*) FROM g_goods_goodsspec"); });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) Say(L"网络错误，请重试");
    return;
  }
  if (skus == 0) return;
  ShowProgress(L"正在修改...", hwnd());
  // Every SKU's barcode at once: no read of ours tells this change from what was there,
  // so a lost reply is told as such and the list read again.
  const db::GuardedResult r =
      db::GuardedChange("barcodes from merchant codes", [&] { goods_stock::CopyMerchantCodesToBarcodes(*CreateDbConnection()); });
  CloseProgress();
  if (r.outcome == db::GuardedOutcome::kDone) return Say(L"处理完成！");
  if (Told(r, L"", L"网络错误，请重试")) Refresh();
}

void CGoodsStockWindow::OnSetFlag() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(L"请选择要标记的记录");
  const int flag = GetCtrlInt(this, "#set_flag", 0);
  // Flag 0 has no record to look up: it means a white row without a title. Other flags take colour
  // and name from their record, read before the loop so that a failure there leaves every row
  // untouched.
  std::wstring colour = L"#ffffff", name;
  try {
    if (flag != 0) {
      const RecordFlag f = BasicTools::GetRecordFlag(flag);
      colour = f.BgColor;
      name = f.FlagName;
    }
  } catch (const std::exception&) {
    return Say(L"网络错误，请重试");
  }
  for (const element& row : rows) {
    const int goodsId = goods_pick::RowId(row);
    // Every row is a guarded change of its own. With five rows and a failure on the third, the
    // first two stay flagged and the last two are not tried.
    const db::GuardedResult r = db::GuardedChange(
        "goods flag",
        [&] {
          soci::session& s = *CreateDbConnection();
          // A goods' flag and its log row stand or fall together; rows done before a
          // failure keep both.
          CTransactionGuard guard(&s);
          ExecuteWithValues(s, ResolveSql("goods_mgr__set_goodsflag"), {flag, goodsId});
          GoodsUtils::InsertGoodsEditLog(goodsId, L"添加标记：" + name);
          guard.Commit();
        },
        [&] {
          // Expects exactly one row for the goods with the wanted flag. IFNULL lets a stored NULL
          // match flag 0, so a cleared flag is recognised too.
          return StoredCount("SELECT COUNT(*) FROM g_goods_goodslist WHERE IFNULL(FlagID, 0)=" + std::to_string(flag) +
                             " AND GoodsID=" + std::to_string(goodsId)) == 1;
        });
    if (r.outcome != db::GuardedOutcome::kDone) {
      if (Told(r, L"网络中断，标记未保存，已重新连接，请重试", L"网络错误，请重试")) Refresh();
      return;
    }
    // The reply was lost but the check found the flag stored, so the user is told and the loop
    // goes on.
    if (r.readBack) Say(std::wstring(kLostReplyStored) + L"标记已设置");
    // The row is repainted in place instead of refreshing the list, and the new data-FlagID is
    // what ShowGoods reads at the next click.
    row.set_style_attribute(L"background-color", colour.c_str());
    row.set_attribute(L"title", name.c_str());
    row.set_attribute(L"data-FlagID", std::to_wstring(flag).c_str());
  }
}

void CGoodsStockWindow::OnBlockedGoods() {
  if (RunWindowModalByName("GoodsBlockWindow", hwnd(), nullptr, nullptr) == 1) Refresh();
}

// --- Export and batch look-ups ---------------------------------------------------------------

void CGoodsStockWindow::OnExport() {
  ListExport::ExportListOptions options;
  options.extraColumns = L"(GoodsID,系统ID)";
  options.leftOut = GoodsPricesHidden(list_);
  try {
    // Turns stored values into readable text for the file. In bMultiSpec "1" becomes 是 and "0"
    // becomes 否, while anything else, an empty cell included, passes unchanged; warehouse id lists
    // become names.
    ListExport::ExportListData(list_, hwnd(), options, [](const std::wstring& field, const std::wstring& value) {
      if (field == L"bMultiSpec") return value == L"1" ? std::wstring(L"是") : value == L"0" ? std::wstring(L"否") : value;
      if (field == L"GWIDList") return FieldTransform::WarehouseNames(value);
      return value;
    });
  } catch (const std::exception& e) {
    SayError(e);
  }
}

// The archive's conditions on the look-up tables.
void CGoodsStockWindow::OnBatchGoodsNo() {
  // The condition refers to the goods as g, so the statement that receives the filter must use
  // that alias. The filter handed to the callback becomes the value of that statement.
  goods_common::RunBatchLookup(hwnd(), goodsNoList_, goods_common::kBatchGoodsNo,
                               " AND g.GoodsNO IN (SELECT GoodsNO FROM tmp_goods_select_goodsno)",
                               [this](const json::value& f) { Bind({"goods_mgr__all_goodslist_byclass", f}); });
}

void CGoodsStockWindow::OnBatchSpecBarcode() {
  // Leads from barcode to SKU to goods, so three matching barcodes of one goods still list it
  // once. A barcode without a SKU yields a NULL id, which matches no goods.
  goods_common::RunBatchLookup(
      hwnd(), specBarcodeList_, goods_common::kBatchSpecBarcode,
      " AND g.GoodsID IN (SELECT gs.GoodsID FROM tmp_goods_select_specbarcode tmp LEFT JOIN g_goods_goodsspec gs ON "
      "gs.SpecBarcode=tmp.SpecBarcode)",
      [this](const json::value& f) { Bind({"goods_mgr__all_goodslist_byclass", f}); });
}

QV_REGISTER_WINDOW(CGoodsStockWindow);
