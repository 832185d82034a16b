/*
 * Drives the order printing window: it fills a paged order list from named statements and shows
 * details of the selected order in tabs below. HandleEvent routes page events to handlers;
 * filters, searches and resets change the list through BindList or a direct page_bind call, then
 * usually call ClearDetailPanels. A row click or tab change leads to LoadDetailTab, which binds
 * the open tab's panel and records the order in that panel's trade_id attribute, so the same order
 * is not fetched twice. OnCreate must have looked up the element handles before any of this works.
 * Remark and note edits go to the server first and reach the page afterwards.
 */
#include "orders/trade_print/trade_print_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/order_list_events.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "services/trade_utils/trade_log.h"
#include "widgets/db_list/page_bind.h"

using htmlayout::dom::element;

namespace {

// The list the window opens with and OnSearchCancel returns to. The same statement is entry 5 of
// the print filter and value 13 of the type filter.
constexpr const char* kFirstList = "trade_print__filter_express_unprinted";
// Every quick filter maps the value 0 to this statement, which takes no parameter.
constexpr const char* kAllTrades = "trade_print__all_trades";

// Valid for behavior events alone, since prm is cast without a check and must not be null. For a
// selection change, he is the newly chosen option; for row events the handlers here treat it as
// the row. The reference points into the event parameters, so callers copy the element.
const element& SourceOf(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

// Page text is wide and database text is UTF-8, so text crossing between them goes through this
// pair.
std::wstring Wide(const std::string& s) { return qv::Utf8ToWide(s); }
std::string Utf8(const std::wstring& s) { return qv::WideToUtf8(s); }

// The keyword with LIKE's own characters taken literally.
std::wstring EscapeLike(const std::wstring& text) { return Wide(db::SqlFilter::EscapeLike(Utf8(text))); }

// Gives 0 for a null row as well as for a row without rec_id, so callers can test for an id below
// 1 instead of checking the row first.
int RowId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }

// A missing row and a missing cell both give empty text, so a column absent from the list empties
// its field instead of failing.
std::wstring CellText(const element& row, const wchar_t* selector) {
  const element cell = row ? row.find_first(selector) : element();
  return cell ? cell.text() : L"";
}

// Reads one number from the local configuration table, where values are read as text. No row, a
// null value and text that does not start with a number all give 0; database errors are thrown to
// the caller.
int LocalConfigInt(const std::string& key) {
  std::string k = key, v;
  soci::indicator ind = soci::i_null;
  soci::session& s = LocalConfigSession();
  // SOCI runs the statement at the end of this full expression, so got_data and ind are meaningful
  // only from the next line on.
  s << "select value from config where key=?", soci::use(k), soci::into(v, ind);
  if (!s.got_data() || ind != soci::i_ok) return 0;
  return std::atoi(v.c_str());
}

// Ties a tab name to its statement and its panel. The panel is a pointer to member, not an
// element, so one static table can serve every window instance.
struct DetailTab {
  const wchar_t* name;
  const char* key;
  element CTradePrintWindow::*list;
};

// The number of the chosen filter option. No option or no value attribute gives 0, which the
// filters treat as all orders.
int TreeValue(void* prm) {
  const element option = SourceOf(prm);
  return option ? option.get_attribute_int(L"value", 0) : 0;
}

}  // namespace

const WindowClassRegistration& CTradePrintWindow::Registration() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const WindowClassRegistration r{"TradePrintWindow", "CTradePrintWindow",
                                         L"trade/trade_print/trade_print.html", L"单据打印", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CTradePrintWindow::~CTradePrintWindow() = default;

void CTradePrintWindow::OnCreate(void*) {
  // Filter state is reset before any control is bound, so the window starts with no goods
  // condition and no goods class.
  goods_ = GoodsConditionSet();
  simpleGoodsClassId_ = 0;
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#goods_list");
  logList_ = FindCtrl(this, "#trade_loglist");
  noteList_ = FindCtrl(this, "#trade_notelist");
  payList_ = FindCtrl(this, "#trade_paylist");
  sendBillTemplate_ = FindCtrl(this, "#sendbill_template");
  moreOrderList_ = FindCtrl(this, "#trade_morecorder");
  stockList_ = FindCtrl(this, "#tab_goods_stock");
  tradeInfo_ = FindCtrl(this, "#tradeinfo");
  filterPanel_ = FindCtrl(this, "#div_filter");
  try {
    // Needs tradeList_ from the lookups above; with a null handle BindList returns false and loads
    // nothing.
    BindList(kFirstList);
    // Elements missing from the page are skipped, so a layout without one of the panels still
    // opens.
    const auto attach = [](const element& e, const char* key) {
      if (e) e.xcall("attach", {json::value(key)});
    };
    // The attached keys are the ones LoadDetailTab binds later with an order id. A statement
    // renamed here has to be renamed in its table too.
    attach(goodsList_, "trade_print__select_trade_goods");
    attach(logList_, "trade_chk__trade_log");
    attach(noteList_, "trade_chk__trade_note");
    attach(payList_, "trade_chk__trade_pay");
    if (sendBillTemplate_) sendBillTemplate_.xcall("bind_select", {json::value("trade_print_sendbill_list_info")});
    attach(stockList_, "trade_chk__trade_goods_stock");
    attach(moreOrderList_, "trade_chk_trade_moreorder");
    // Matches the first name in LoadDetailTab's table, so a row click loads goods until another
    // tab is opened.
    currentDetailTab_ = L"tab_goods";
  } catch (const std::exception&) {
    ShowMessage(false, L"加载订单信息失败！", hwnd());
  }
  if (const element send = FindCtrl(this, "#btn_send_goods")) {
    // The confirm setting wins: when it is on, the button is hidden and the second setting is not
    // looked at. With confirm off and direct sending on, the button stays and its text becomes the
    // direct stock-out wording.
    if (BasicTools::GetSysConfigInt("trade_bOpenConfirmGoods") != 0)
      send.set_attribute(L"style", L"display:none");
    else if (BasicTools::GetSysConfigInt("trade_bOpenSendGoods") != 0)
      send.set_text(L"直接出库");
  }
  int templateId = 0;
  // A configuration that cannot be read is no reason to stop opening the window; templateId then
  // keeps its 0, the same value a missing entry gives.
  try {
    templateId = LocalConfigInt("trade_PrintSndTemplateID");
  } catch (const std::exception&) {
  }
  SetCtrlInt(this, "#sendbill_template", templateId);
  // The position groups of every warehouse until warehouses are chosen.
  if (const element warehouses = FindCtrl(this, "#sel_warehouselist")) OnWarehouseListClosed(warehouses, nullptr);
  LoadFilterTags();
}

bool CTradePrintWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradePrintWindow;
  // Later actions take their places in this order; the numbers in the gaps belong to them.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnDetailTabExpanded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_print", SELECT_SELECTION_CHANGED, &W::OnPrintFilterChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_type", SELECT_SELECTION_CHANGED, &W::OnTypeFilterChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_logistic", SELECT_SELECTION_CHANGED,
               &W::OnLogisticFilterChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnShopFilterChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_invoice", SELECT_SELECTION_CHANGED, &W::OnInvoiceModeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_remark", SELECT_SELECTION_CHANGED, &W::OnRemarkChoiceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append_remark", BUTTON_CLICK, &W::OnAppendRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_show_all", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_flag", SELECT_SELECTION_CHANGED, &W::OnFlagFilterChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnModifyNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_notelist", TABLE_ROW_DBL_CLICK, &W::OnModifyNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sortbill_setting", BUTTON_CLICK, &W::OnSortBillSetting),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouselist", POPUP_DISMISSED, &W::OnWarehouseListClosed),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouselist", SELECT_SELECTION_CHANGED, &W::OnWarehouseListClosed),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_goods_gather", BUTTON_CLICK, &W::OnGoodsGather),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort_trade_onegoods", BUTTON_CLICK, &W::OnOneGoodsType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[copy_rows]", MENU_ITEM_CLICK, &W::OnCopyRows),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort_reset", BUTTON_CLICK, &W::OnFilterReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_simplegoods", BUTTON_CLICK, &W::OnSelectSimpleGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_filter", BUTTON_CLICK, &W::OnSaveFilter),
      QV_CLICK("span[filter]", &W::OnFilterTagClick),
      QV_CLICK("[filter_del]", &W::OnFilterTagDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list > tr:not(.header)", POPUP_REQUEST, &W::OnContextMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".mnu_modify_logistic_batch > li", MENU_ITEM_CLICK, &W::OnLogisticMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sel_flag > li", MENU_ITEM_CLICK, &W::OnFlagMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".mnu_choice_pickerlist > li", MENU_ITEM_CLICK, &W::OnPickerMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnFlagSelectChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", BUTTON_CLICK, &W::OnAddFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_freeze", MENU_ITEM_CLICK, &W::OnFreeze),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_unfreeze", MENU_ITEM_CLICK, &W::OnUnfreeze),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_checkout_trade", BUTTON_CLICK, &W::OnCheckout),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_checkin_trade", BUTTON_CLICK, &W::OnCheckin),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_set_reserved1,#mnu_set_reserved2", MENU_ITEM_CLICK, &W::OnCustomAttribute),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reserved1,#btn_reserved2", BUTTON_CLICK, &W::OnCustomAttribute),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnTradeDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_goto_check", MENU_ITEM_CLICK, &W::OnRevertCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_postid", MENU_ITEM_CLICK, &W::OnModifyPostId),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_invoice_title", MENU_ITEM_CLICK, &W::OnModifyInvoiceTitle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_force_checkout", MENU_ITEM_CLICK, &W::OnForceCheckout),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_send_goods", BUTTON_CLICK, &W::OnDirectSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_send_goods", MENU_ITEM_CLICK, &W::OnDirectSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_force_send", MENU_ITEM_CLICK, &W::OnForceSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_set_printstatus", MENU_ITEM_CLICK, &W::OnSetPrintStatus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_set_batchno", MENU_ITEM_CLICK, &W::OnSetBatchNo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_search_batchno", MENU_ITEM_CLICK, &W::OnSearchBatchNo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockout_cancel", MENU_ITEM_CLICK, &W::OnStockoutCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print_sendbill,#btn_print_express,#btn_cn_print_express,#btn_cn_print_express_pdd,#btn_fill_postid,#btn_template,#btn_print_invoice", BUTTON_CLICK, &W::OnPrintAction),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_goods_gather", BUTTON_CLICK, &W::OnCollectBill),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_gather", BUTTON_CLICK, &W::OnSortingBill),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_postid_batch", MENU_ITEM_CLICK, &W::OnModifyPostIdBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_clear_refund", MENU_ITEM_CLICK, &W::OnClearRefund),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_pre_logisticsyn", MENU_ITEM_CLICK, &W::OnPreLogisticSyn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_lbp_dataload", BUTTON_CLICK, &W::OnLoadLbpData),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_get_logisticsno", MENU_ITEM_CLICK, &W::OnGetLogisticsNo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_get_sf_postid", MENU_ITEM_CLICK, &W::OnGetSfPostId),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel_sf_postid", MENU_ITEM_CLICK, &W::OnCancelSfPostId),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_query_sf_master_trade", MENU_ITEM_CLICK, &W::OnQuerySfMasterTrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_logistic", BUTTON_CLICK, &W::OnImportLogistic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_order", BUTTON_CLICK, &W::OnNewParcel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_order", BUTTON_CLICK, &W::OnModifyParcelPostId),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print_order", BUTTON_CLICK, &W::OnPrintParcel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_cmd_goods_case", MENU_ITEM_CLICK, &W::OnGoodsServiceCase),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_cmd_changegoods", MENU_ITEM_CLICK, &W::OnChangeGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_asc,#btn_desc", BUTTON_CLICK, &W::OnSortGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_set_tradesweight", MENU_ITEM_CLICK, &W::OnSetTradesWeight),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del_wait_mark", MENU_ITEM_CLICK, &W::OnClearWaitMark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &W::OnRefresh),
      {},
  };
  // The base class sees the event only if DispatchEventMap returns false. The empty entry closing
  // the table marks its end, so new entries go before it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Loads the order list from a named statement. Failure has two forms: a map result with a non-zero
// code returns false, while an exception passes through to the caller. A map without a code, or a
// result that is no map, counts as success.
bool CTradePrintWindow::BindList(const char* key, const json::value& value) {
  if (!tradeList_) return false;
  const json::value result = PageBind(tradeList_, key, value);
  return !(result.is_map() && result.get_item("code").get(0) != 0);
}

// Forgets which order each panel shows, without touching the panel's content. LoadDetailTab
// compares against this mark, so clearing it makes the next click on an order fetch its details
// again, even if it is the order shown before.
void CTradePrintWindow::ClearDetailPanels() {
  for (const element* e : {&goodsList_, &tradeInfo_, &stockList_, &payList_, &noteList_, &logList_, &moreOrderList_})
    if (*e) e->set_attribute(L"trade_id", L"");
}

// Binds the panel of the open tab to the order and leaves the other panels alone; they are loaded
// when their tab is opened. A tab name outside the table does nothing.
void CTradePrintWindow::LoadDetailTab(int tradeId) {
  // The names must equal the panel attributes of the tabs, because OnDetailTabExpanded copies that
  // attribute into currentDetailTab_.
  static const DetailTab kTabs[] = {
      {L"tab_goods", "trade_print__select_trade_goods", &CTradePrintWindow::goodsList_},
      {L"tab_tradeinfo", "trade_chk__get_part_tradeinfo_by_tradeid", &CTradePrintWindow::tradeInfo_},
      {L"tab_stock", "trade_chk__trade_goods_stock", &CTradePrintWindow::stockList_},
      {L"tab_pay", "trade_chk__trade_pay", &CTradePrintWindow::payList_},
      {L"tab_note", "trade_chk__trade_note", &CTradePrintWindow::noteList_},
      {L"tab_log", "trade_chk__trade_log", &CTradePrintWindow::logList_},
      {L"tab_moreorder", "trade_chk_trade_moreorder", &CTradePrintWindow::moreOrderList_},
  };
  for (const DetailTab& tab : kTabs) {
    if (currentDetailTab_ != tab.name) continue;
    const element& list = this->*tab.list;
    // Skips a panel already marked with this order. If order 1001 is loaded under goods and the
    // user opens the log tab, the log panel has another mark and is bound; going back to goods
    // finds 1001 and runs no query.
    if (!list || list.get_attribute_int(L"trade_id", 0) == tradeId) return;
    list.set_attribute(L"trade_id", std::to_wstring(tradeId).c_str());
    list.xcall("bind", {json::value(tab.key), json::value(tradeId)});
    return;
  }
}

// --- Order list and detail tabs ------------------------------------------------------

bool CTradePrintWindow::OnTradeRowDoubleClick(const element&, void* prm) {
  return OrderListEvents::OnOrderRowDoubleClick(hwnd(), SourceOf(prm));
}

void CTradePrintWindow::ShowNoteCount(int count) {
  const element e = FindCtrl(this, "#note_count");
  if (!e) return;
  e.set_text(std::to_wstring(count));
  // From one note on, the number turns red and larger so that it stands out.
  if (count >= 1) {
    e.set_style_attribute(L"color", L"red");
    e.set_style_attribute(L"font-size", L"1.5em");
  } else {
    // A null value removes the inline style set by the other branch, so the page's own styling
    // applies again.
    e.set_style_attribute(L"color", nullptr);
    e.set_style_attribute(L"font-size", nullptr);
  }
}

// Shows the clicked order in the fields and the open detail tab. Values come from the row itself,
// some from visible cells and some from data attributes; the note count and the tab's content are
// fetched separately.
bool CTradePrintWindow::OnTradeRowClick(const element&, void* prm) {
  const element row = SourceOf(prm);
  const int tradeId = RowId(row);
  // A source without a positive rec_id is no order row, and the fields keep what they show.
  if (tradeId < 1) return false;
  try {
    // This call comes first, so if counting fails with an exception, none of the fields below has
    // changed yet.
    ShowNoteCount(TradeUtils::CountTradeNotes(tradeId));
    SetCtrlText(this, "#customer_remark", CellText(row, L"[field=CustomerRemark]"));
    SetCtrlText(this, "#remark", CellText(row, L"[field=Remark]"));
    SetCtrlText(this, "#append_remark", row.get_attribute(L"data-AppendRemark", L""));
    SetCtrlText(this, "#edt_tradeno", CellText(row, L"[field=TradeNO]"));
    SetCtrlText(this, "#edt_nickname", CellText(row, L"[field=NickName]"));
    SetCtrlText(this, "#edt_tradeno2", row.get_attribute(L"data-TradeNO2", L""));
    SetCtrlText(this, "#edt_postid", CellText(row, L"[field=PostID]"));
    SetCtrlInt(this, "#sel_flag", row.get_attribute_int(L"data-TradeFlagID", 0));
    LoadDetailTab(tradeId);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return false;
  }
  // Set only after everything above succeeded, so a failed click leaves the previous order as the
  // current one.
  currentTradeId_ = tradeId;
  return true;
}

bool CTradePrintWindow::OnDetailTabExpanded(const element&, void* prm) {
  const element tab = SourceOf(prm);
  if (!tab) return false;
  // Stored before the check for a selected row. With no order selected the handler returns false,
  // yet the next row click already loads this tab.
  currentDetailTab_ = tab.get_attribute(L"panel", L"");
  const element body = FindCtrl(this, "body");
  if (body) {
    // The body carries the sortbutton attribute on every tab except goods.
    if (currentDetailTab_ == L"tab_goods")
      body.remove_attribute(L"sortbutton");
    else
      body.set_attribute(L"sortbutton", L"true");
  }
  // Looks for the selected row only, not for ticked ones, unlike the remark and note handlers,
  // which accept either.
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  const int tradeId = RowId(row);
  if (tradeId < 1) return false;
  LoadDetailTab(tradeId);
  return true;
}

// Value 1 switches the page to invoice mode and empties the title field. Other values, including
// the -1 used when none can be read, switch to the mode without invoice and leave the title alone.
bool CTradePrintWindow::OnInvoiceModeChanged(const element& he, void*) {
  const element body = FindCtrl(this, "body");
  if (ElementValueInt(he, -1) == 1) {
    if (body) body.set_attribute(L"show_mode", L"invoice");
    SetCtrlText(this, "#edit_invoice_title", L"");
  } else if (body) {
    body.set_attribute(L"show_mode", L"noinvoice");
  }
  return true;
}

bool CTradePrintWindow::OnRemarkChoiceChanged(const element& he, void*) {
  return OrderListEvents::OnRemarkChoiceChanged(this, he);
}

// The position groups of the chosen warehouses; the ids travel as an id list, never
// as text taken from the page.
bool CTradePrintWindow::OnWarehouseListClosed(const element& he, void*) {
  // This handler works from he and ignores prm, which is why OnCreate can call it with a null prm
  // to fill the groups at start.
  std::vector<int> ids;
  const json::value v = GetElementValue(he);
  // The control may answer with an array or a single value. A single 0 counts as no choice: the
  // value 7 gives the list {7}, the value 0 an empty list.
  if (v.is_array()) {
    for (int i = 0; i < v.length(); ++i) ids.push_back(ValueToInt(v.get_item(i), 0));
  } else if (!v.is_undefined() && !v.is_null()) {
    const int id = ValueToInt(v, 0);
    if (id != 0) ids.push_back(id);
  }
  db::SqlFilter filter;
  // With no ids the condition is left out entirely, so the statement receives an unrestricted
  // filter and lists all position groups.
  if (!ids.empty()) filter.AddIdList("ExtraID", ids);
  if (const element group = FindCtrl(this, "#sel_posgroup"))
    group.xcall("bind_list", {json::value("setting_get__pos_group"), filter.ToValue()});
  return true;
}

void CTradePrintWindow::OnSortBillSetting() { RunWindowModalByName("SortBillSettingWindow", hwnd(), nullptr, nullptr); }

// --- Quick filters ---------------------------------------------------------------------

bool CTradePrintWindow::BindTree(const char* key, const json::value& value) {
  // The list answers a statement it could not read with an error, it does not throw.
  bool bound = true;
  try {
    // A null key stands for a filter value without a statement: the list stays as it is and bound
    // remains true, so no failure is reported.
    if (key) bound = BindList(key, value);
  } catch (const std::exception&) {
    bound = false;
  }
  // Both kinds of failure, the false result and the exception, end in the same message. The panels
  // keep their marks then, because the method returns before clearing them.
  if (!bound) {
    ShowMessage(false, L"过滤失败！", hwnd());
    return false;
  }
  // The marks are cleared only once the list was accepted, since the order they belong to may not
  // be in the new list.
  ClearDetailPanels();
  return true;
}

// The option value is the index into the table, so the order of the keys is fixed by the page.
// Value 2 picks the printed express list; values outside 0 to 6 give a null key.
bool CTradePrintWindow::OnPrintFilterChanged(const element&, void* prm) {
  static const char* const kKeys[] = {kAllTrades,
                                      "trade_print__filter_sendbill_printed",
                                      "trade_print__filter_express_printed",
                                      "trade_print__filter_invoice_printed",
                                      "trade_print__filter_sendbill_unprinted",
                                      "trade_print__filter_express_unprinted",
                                      "trade_print__filter_invoice_unprinted"};
  const int v = TreeValue(prm);
  // The bound 7 is the number of entries and has to change together with the table.
  return BindTree(v >= 0 && v < 7 ? kKeys[v] : nullptr, json::value());
}

bool CTradePrintWindow::OnTypeFilterChanged(const element&, void* prm) {
  // Values are paired with keys because they are not contiguous: 12, 17 to 80 and 83 have no
  // entry. An unknown value leaves key null.
  static const std::pair<int, const char*> kKeys[] = {
      {0, kAllTrades},
      {1, "trade_print__filter_by_stock"},
      {2, "trade_print__filter_by_shortstock"},
      {3, "trade_print__filter_by_unmerge"},
      {4, "trade_print__filter_by_logistic_error"},
      {5, "trade_print__filter_by_warehouse_error"},
      {6, "trade_print__filter_by_bNOByAir"},
      {7, "trade_print__filter_by_COD"},
      {8, "trade_print__filter_by_only_1goods"},
      {9, "trade_print__filter_by_morethan_10goods"},
      {10, "trade_print__filter_by_only_1type_goods"},
      {11, "trade_print__filter_by_morethan_10type_goods"},
      {13, "trade_print__filter_express_unprinted"},
      {14, "trade_print__filter_by_waitpick"},
      {15, "trade_print__filter_by_waitscan"},
      {16, "trade_print__filter_by_stockouted"},
      {81, "trade_print__tree_filter_have_sellback"},
      {82, "trade_print__tree_filter_have_drawback"},
      {84, "trade_print__tree_filter_have_refund"},
      {85, "trade_print__tree_filter_have_freeze"},
      {86, "trade_print__tree_filter_nopostid"},
      {87, "trade_print__tree_filter_large"},
  };
  const int v = TreeValue(prm);
  const char* key = nullptr;
  // The loop does not stop at a match, so were a value listed twice, the later entry would win.
  for (const auto& [value, k] : kKeys)
    if (value == v) key = k;
  return BindTree(key, json::value());
}

bool CTradePrintWindow::OnLogisticFilterChanged(const element&, void* prm) {
  const int v = TreeValue(prm);
  // 0 shows all orders; any other value is passed to the statement as its parameter. The shop and
  // flag filters follow the same pattern.
  return v == 0 ? BindTree(kAllTrades, json::value()) : BindTree("trade_print__filter_by_logistic", json::value(v));
}

bool CTradePrintWindow::OnShopFilterChanged(const element&, void* prm) {
  const int v = TreeValue(prm);
  return v == 0 ? BindTree(kAllTrades, json::value()) : BindTree("trade_print__filter_by_shop", json::value(v));
}

bool CTradePrintWindow::OnFlagFilterChanged(const element&, void* prm) {
  const int v = TreeValue(prm);
  return v == 0 ? BindTree(kAllTrades, json::value()) : BindTree("trade_print__filter_by_flag", json::value(v));
}

void CTradePrintWindow::OnOneGoodsType() {
  BindList("trade_print__one_goodstype");
  ClearDetailPanels();
}

void CTradePrintWindow::OnGoodsGather() {
  // The dialog gets the address of this local, which stays valid because the modal call returns
  // before status goes out of scope.
  int status = 5;
  RunWindowModalByName("TradeGatherWindow", hwnd(), &status, nullptr);
}

// --- Keyword search and exports --------------------------------------------------------

// Equality searches bind the keyword as typed; LIKE searches take its own "%", "_"
// and "\" literally before adding their wildcards.
void CTradePrintWindow::OnSearch() {
  try {
    // Trimming first makes a keyword of blanks count as empty, and the length check for phone
    // numbers then counts only what is left.
    const std::wstring k = Trim(GetCtrlText(this, "#t_search_keyword", L""));
    if (k.empty()) {
      ShowMessage(false, L"输入查询关键字!", hwnd());
      return;
    }
    // Two forms of the keyword are kept apart: k and kv are for equality and database lookups, e
    // and like for LIKE. Passing the escaped form to an equality search would make it look for the
    // escape characters as well.
    const std::wstring e = EscapeLike(k);
    const json::value kv(k), like(MakeLikePattern(e));
    const int type = GetCtrlInt(this, "#sel_search_type", 0);
    switch (type) {
      case 0: BindList("trade_print__search_by_tradno", kv); break;
      case 1: {
        std::wstring pattern;
        // Blanks, including the full-width space U+3000, become wildcards. This runs on the
        // escaped text, so the added percent signs stay active while typed ones remain literal.
        // "ab cd" becomes "ab%cd%", which matches names starting with ab and containing cd later.
        for (wchar_t c : e) pattern += (c == L' ' || c == L'\x3000') ? L'%' : c;
        BindList("trade_print__search_by_nickname", json::value(pattern + L"%"));
        break;
      }
      case 2: {
        int customerId = 0;
        // First finds the customer behind the platform order number through the nickname. The left
        // join with IFNULL yields 0 when the nickname has no customer, and customerId also stays 0
        // when no order has that number.
        ForEachServerRow(
            "SELECT IFNULL(CustomerID,0) FROM g_api_tradelist at left join g_customer_customerlist cl on "
            "at.NickName=cl.NickName where at.TradeNO=:TradeNO",
            [&](const soci::row& r) { return customerId = db::CellInt(r, 0), false; }, {Utf8(k)});
        if (customerId != 0) {
          if (tradeList_)
            tradeList_.xcall("page_bind", {json::value("trade_print__search_by_oritradno"), json::value(customerId), kv});
        } else {
          // Without a customer the search falls back to finding the keyword anywhere within the
          // order number.
          BindList("trade_print__search_by_oritradno2", json::value(L"%" + e + L"%"));
        }
        break;
      }
      case 3: BindList("trade_print__search_by_postid", kv); break;
      case 4: BindList("trade_print__search_by_adr", like); break;
      case 5:
        // Measured on the trimmed keyword before escaping, so escape characters do not count
        // towards the four. The search matches from the start of the number: "1381" is bound as
        // "1381%".
        if (k.size() < 4) {
          ShowMessage(false, L"按电话查询需至少输入前四位数", hwnd());
          return;
        }
        BindList("trade_print__search_by_tel", json::value(e + L"%"));
        break;
      case 6: BindList("trade_print__search_by_customerremark", like); break;
      case 7: BindList("trade_print__search_by_remark", like); break;
      case 8: BindList("trade_print__search_by_appendremark", like); break;
      case 9: BindList("trade_print__search_by_goodsno", kv); break;
      case 10: BindList("trade_print__search_by_goodsname", like); break;
      case 11: {
        int specId = 0;
        // The barcode is turned into a spec id first, as the list statement searches by id. An
        // unknown barcode ends with a message and leaves the list and the panels unchanged.
        ForEachServerRow("SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarCode=:SpecBarCode",
                         [&](const soci::row& r) { return specId = db::CellInt(r, 0), false; }, {Utf8(k)});
        if (specId < 1) {
          ShowMessage(false, L"未找到该商家编码对应的商品!", hwnd());
          return;
        }
        BindList("trade_print__search_by_specbarcode", json::value(specId));
        break;
      }
      case 12: BindList("trade_print__search_by_barcode", kv); break;
      case 13: BindList("trade_print__search_by_sndto", like); break;
      case 14: BindList("trade_print__filter_by_print_batchno", kv); break;
      case 15: BindList("trade_print__filter_by_print_collectno", kv); break;
      case 16: BindList("trade_print__search_by_platgoodsname", like); break;
      case 17: BindList("trade_print__search_by_platspecname", like); break;
      case 18: BindList("trade_print__search_by_shortname", like); break;
      case 19: BindList("trade_print__search_by_moreorder", kv); break;
      default: break;
    }
    // Selects the keyword so that the next one typed replaces it. The early returns above skip
    // this and the clearing of the panels.
    if (const element edit = FindCtrl(this, "#t_search_keyword")) edit.xcall("selectAll", {json::value(true)});
    ClearDetailPanels();
  } catch (const std::exception&) {
    ShowMessage(false, L"搜索出错!", hwnd());
  }
}

// Goes back to the opening list rather than to all orders.
void CTradePrintWindow::OnSearchCancel() {
  BindList(kFirstList);
  ClearDetailPanels();
}

void CTradePrintWindow::OnExport() {
  try {
    // The send state is no list column; it is offered to the export so its text form shows.
    ListExport::ExportListOptions options;
    options.extraColumns = L"(bSnd,发货状态)";
    // The callback turns the send state into words, 0 into not sent and 1 into sent, and hands
    // other fields and values through unchanged. The literals are wrapped in std::wstring so that
    // all returns of the lambda deduce the same type.
    ListExport::ExportListData(tradeList_, hwnd(), options, [](const std::wstring& field, const std::wstring& value) {
      if (field == L"bSnd" && value == L"0") return std::wstring(L"未发货");
      if (field == L"bSnd" && value == L"1") return std::wstring(L"已发货");
      return value;
    });
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

void CTradePrintWindow::OnExportDetail() {
  // Not static, unlike the table in LoadDetailTab, because it holds addresses of this window's own
  // members. The order info tab has no entry, so exporting while it is open does nothing.
  const std::pair<const wchar_t*, const element*> kLists[] = {
      {L"tab_goods", &goodsList_}, {L"tab_stock", &stockList_}, {L"tab_pay", &payList_},
      {L"tab_note", &noteList_},   {L"tab_log", &logList_},     {L"tab_moreorder", &moreOrderList_},
  };
  for (const auto& [name, list] : kLists) {
    if (currentDetailTab_ != name) continue;
    try {
      ListExport::ExportListData(*list, hwnd(), {}, nullptr);
    } catch (const std::exception&) {
      ShowMessage(false, L"导出失败！", hwnd());
    }
    return;
  }
}

// --- Print remark and notes ------------------------------------------------------------

// The prompt starts from, and compares with, the remark of the order it changes: the
// clicked order may be another one than the first checked.
void CTradePrintWindow::OnAppendRemark() {
  // Takes the first row in list order that is either selected or ticked.
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked,tr[check=1]") : element();
  if (!row) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  const int tradeId = RowId(row);
  const std::wstring current = row.get_attribute(L"data-AppendRemark", L"");
  std::wstring answer;
  if (!PromptText(answer, L"请输入修改后的打印备注:", hwnd(), L"修改打印备注", current.c_str(), kPromptArea, nullptr))
    return;
  answer = Trim(answer);
  // An unchanged answer causes no server call. Empty text is accepted and clears an existing
  // remark, because only equality with the old text is tested.
  if (answer == current) return;
  try {
    TradeUtils::UpdateAppendRemark(tradeId, answer);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  // Reached only after the server took the change. The row attribute has to follow the edit field,
  // since a later row click and the next prompt both read the remark from it.
  SetCtrlText(this, "#append_remark", answer);
  row.set_attribute(L"data-AppendRemark", answer.c_str());
  if (const element cell = row.find_first(L"[field=AppendRemark]")) cell.set_text(answer);
}

void CTradePrintWindow::OnNewNote() {
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked,tr[check=1]") : element();
  if (!row) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  const int tradeId = RowId(row);
  // The map goes both ways: it carries the id and type to the dialog and is read for Note
  // afterwards. Type is 10 for adding a note and 11 in OnModifyNote.
  json::value param = json::value::make_map();
  param.set_item("rec_id", json::value(tradeId));
  param.set_item("type", json::value(10));
  // A result other than 1 ends here with nothing saved.
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &param, nullptr) != 1) return;
  try {
    TradeUtils::AddTradeNote(tradeId, param.get_item("Note").get(L""));
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  // Raises the displayed number by one instead of counting on the server again; 0 becomes 1 and
  // takes on the red style.
  ShowNoteCount(GetCtrlInt(this, "#note_count", 0) + 1);
  if (noteList_) noteList_.xcall("refresh", {});
}

// Serves both the button and a double click in the note list, so it looks up the selected or
// ticked note itself instead of using the event's source.
void CTradePrintWindow::OnModifyNote() {
  const element row = noteList_ ? noteList_.find_first(L"tr:checked,tr[check=1]") : element();
  if (!row) {
    ShowMessage(false, L"请选择要修改的便签!", hwnd());
    return;
  }
  // Only the note's creator may change it. The check comes before the dialog opens, so others do
  // not type text that would then be refused.
  if (row.get_attribute_int(L"data-OperatorID", 0) != BasicTools::GetCurrentUserId()) {
    ShowMessage(false, L"你不是此条便签的创建者，不能修改此便签!", hwnd());
    return;
  }
  // Here rec_id is the id of the note, whereas OnNewNote passes the id of the order under the same
  // name.
  const int noteId = RowId(row);
  json::value param = json::value::make_map();
  param.set_item("rec_id", json::value(noteId));
  param.set_item("type", json::value(11));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &param, nullptr) != 1) return;
  try {
    TradeUtils::UpdateTradeNote(noteId, param.get_item("Note").get(L""));
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  // The list is fetched again to show the new text; the note count does not change, so it is left
  // alone.
  if (noteList_) noteList_.xcall("refresh", {});
}

bool CTradePrintWindow::OnCopyRows(const element& he, void*) { return OrderListEvents::OnCopyRows(this, he); }

QV_REGISTER_WINDOW(CTradePrintWindow);
