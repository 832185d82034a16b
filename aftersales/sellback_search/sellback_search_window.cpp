// The return search: lists, searches, tree, filter, a row's details, the openers,
// export and print.
#include "aftersales/sellback_search/sellback_search_window.h"

#include <exception>
#include <string>
#include <vector>

#include "aftersales/common/sellback_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "printing/sellback_print/sellback_print.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/document_print.h"
#include "services/list_export/list_export.h"
#include "widgets/db_list/page_bind.h"

using htmlayout::dom::element;
namespace sbl = sellback_list;

namespace {

// Runs the return search page: each search, tree node and filter ends in binding a query key to
// one shared list. OnCreate looks up the list and note elements, attaches a query key to each
// detail table and loads the default list. A row click then fills those tables for that one
// return. The openers and the export work from the list as it stands, and the openers first call
// CurrentId, which also fills current_, the row whose attributes they read next. Database errors
// are caught in the handlers and shown as a message, so none leaves an event handler that queries
// the server.
constexpr char kAll[] = "sellback__all";

// The first number of an entry is the value of #search_style, so the order of the entries is free
// but the numbers must match the page. Value 18 is absent on purpose: OnSearch resolves it itself,
// since it needs an order id before the list can be bound.
const std::vector<sbl::SearchKind>& Kinds() {
  static const std::vector<sbl::SearchKind> kinds = {
      {0, "sellback__all_tradeno", false, false, false},
      {1, "sellback__all_origtradeno", false, false, false},
      {14, "sellback__all_origsndto", false, false, false},
      {2, "sellback__all_rcvpostid", false, false, false},
      {3, "sellback__all_nickname", false, false, false},
      {4, "sellback__all_area", true, true, false},
      {5, "sellback__all_customertel", true, false, false},
      {6, "sellback__all_backgoodsname", true, true, false},
      {7, "sellback__all_sendbackgoodsname", true, true, false},
      {11, "sellback_backgoods_specbarcode", true, true, false},
      {12, "sellback_sendbackgoods_specbarcode", true, true, false},
      {16, "sellback__all_backgoodsno", true, true, false},
      {17, "sellback__all_sendbackgoodsno", true, true, false},
      {8, "sellback__all_thecause", true, false, false},
      {9, "sellback__all_remark", true, false, false},
      {13, "sellback__all_batchno", false, false, false, true},
      {15, "sellback__all_outerorderno", false, false, false},
  };
  return kinds;
}

// One node of the status tree: the option value on the page, the query key it binds and the status
// handed to that key. Option values and status codes are separate numberings, so option 9 lists
// status 4 and option 1 lists status 0.
struct TreeNode {
  int value;
  const char* key;
  int status;  // -1: the key takes no value
};
// OnTree takes the first entry whose value matches, so the values must stay unique. The marker for
// "no status" is -1 because 0 is a real status.
constexpr TreeNode kTree[] = {
    {0, kAll, -1},
    {9, "sellback__all_sellback_status", 4},
    {1, "sellback__all_sellback_status", 0},
    {10, "sellback__all_sellback_status", 5},
    {2, "sellback__all_sellback_status", 2},
    {11, "sellback__all_sellback_status", 6},
    {12, "sellback__all_sellback_status", 7},
    {13, "sellback__all_sellback_status", 8},
    {14, "sellback__all_sellback_status", 9},
    {15, "sellback__all_sellback_status", 10},
    {3, "sellback__all_sellback_status", 1},
    {4, "sellback__all_sellback_status", 3},
    {5, "sellback__all_today", -1},
    {6, "sellback__all_yesterday", -1},
    {7, "sellback__all_in_month", -1},
    {8, "sellback__all_earlier", -1},
};

// The batch-close setting as the logged-in account's server has it, read once per
// login, so another account after a logout reads its own.
struct BatchClose {
  // Stays false when the server could not be asked, which keeps a failed read from being
  // remembered as "off".
  bool read = false;
  int value = 0;
};
// Function-local static, so the setting is shared by every window of this class and outlives each
// of them.
BatchClose& BatchCloseSetting() {
  static BatchClose s;
  return s;
}
// Putting both fields back to their defaults clears read, and that makes the next OnCreate ask the
// server again.
const BasicTools::LoginStateReset kForgetBatchClose([] { BatchCloseSetting() = BatchClose{}; });

// Indexed by the status code, so the order is fixed: 0 is 待收货, 4 is 退换单待审核 and 11 is 已中止. A new
// status goes at the end, together with the upper bound checked in OnExport.
constexpr const wchar_t* kStatusNames[] = {L"待收货",         L"待结算",   L"被取消",   L"已完成",
                                           L"退换单待审核",   L"退货入库待审核", L"递交失败", L"递交中",
                                           L"接单失败",       L"已接单",   L"部分入库", L"已中止"};

// Binds one detail table to a return. A missing table is skipped; an error map from the script
// becomes an exception, with its text in UTF-8, so that OnRowClick stops at the first failing
// table and reports it once.
void BindOne(const element& list, const char* key, int id) {
  if (!list) return;
  json::value r;
  list.xcall("bind", {json::value(key), json::value(id)}, &r);
  if (r.is_map() && r.get_item("code").get(0) != 0) throw std::runtime_error(qv::WideToUtf8(r.get_item("error").get(L"")));
}

}  // namespace

const WindowClassRegistration& CSellbackSearchWindow::Registration() {
  static const WindowClassRegistration r{"SellbackSearchWindow", "CSellbackSearchWindow",
                                         L"sales_service/sellback/sellback_search.html", L"退换查询", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

// Lets go of the element handles before the base class destructor runs.
CSellbackSearchWindow::~CSellbackSearchWindow() { list_ = notes_ = current_ = element(); }

// Order matters here: list_ must be found before Bind, which does nothing on an empty handle.
void CSellbackSearchWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#sellback_list");
  notes_ = FindCtrl(this, "#sellback_notelist");
  current_ = element();
  SetCtrlBool(this, "#chk_bprint_preview", ReadPrintPreviewSwitch(kSellbackPreviewKey) == 1);
  BatchClose& batch = BatchCloseSetting();
  // Only a successful read sets the flag, so several windows opened in one login cost one query,
  // while a failed one is repeated by the next window.
  if (!batch.read) {
    try {
      batch.value = BasicTools::GetSysConfigInt("sellback_batchclose_sellback");
      batch.read = true;
    } catch (const std::exception&) {
      batch.value = 0;  // asked again once the server answers
    }
  }
  // The batch-close item is made visible for the value 1 alone; a failed read counts as 0 and
  // leaves the item as the page has it.
  if (batch.value == 1)
    if (element item = FindCtrl(this, "#mnu_batchclose_sellback")) item.set_attribute(L"style", L"display:block");
  Bind(kAll);
  const std::pair<const char*, const char*> attached[] = {
      {"#sellback_backgoods", "sellback_all_stockin_backgoodslist"},
      {"#sellback_sendbackgoods", "sellback_all_stockin_sendbackgoodslist"},
      {"#sellback_originalgoods", "sellback_all_stockin_originalgoodslist"},
      {"#sellback_log", "sellback_all_stockin_sellbacklog"},
      {"#sellback_notelist", "sellback_mgr__get_note_list"}};
  // Attaching only names the query of each table; rows arrive later, when OnRowClick binds a
  // return id. A table missing from the page is passed over.
  for (const auto& [selector, key] : attached)
    if (element e = FindCtrl(this, selector)) e.xcall("attach", {json::value(key)});
  SetCtrlText(this, "#date_reg_begin", GetMonthStartText().c_str());
  SetCtrlText(this, "#date_reg_end", GetDateText(0).c_str());
  // With stock-in by barcode, the item that rejects a stock-in is disabled and also carries a
  // "locked" attribute, a mark that stays readable apart from the disabled state.
  if (sellback_list::StockInByBarcode())
    if (element item = FindCtrl(this, "#menu_stockin_writeoff")) {
      item.set_state(htmlayout::STATE_DISABLED);
      item.set_attribute(L"locked", L"");
    }
}

// The window's own map is tried first, and the base class sees the event only if no entry handled
// it. The empty entry at the end closes the map, so new entries go above it.
bool CSellbackSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_detail", MENU_ITEM_CLICK, &W::OnDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_stockindetail", MENU_ITEM_CLICK, &W::OnStockinDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_tradeinfo", MENU_ITEM_CLICK, &W::OnTradeInfo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellback_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellback_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellback_tree", SELECT_SELECTION_CHANGED, &W::OnTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", BUTTON_CLICK, &W::OnAddFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_sellback_chk_writeoff", MENU_ITEM_CLICK, &W::OnRejectReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_stockin_writeoff", MENU_ITEM_CLICK, &W::OnRejectStockin),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_sellback_resubmit", MENU_ITEM_CLICK, &W::OnResubmit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_fault", MENU_ITEM_CLICK, &W::OnNewFault),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellback_list > tr", POPUP_REQUEST, &W::OnMenuStates),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sort_sellback", MENU_ITEM_CLICK, &W::OnQueryOuter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel_sellback", MENU_ITEM_CLICK, &W::OnCancelOuter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stop_sellback", MENU_ITEM_CLICK, &W::OnStop),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_unsf_manual", MENU_ITEM_CLICK, &W::OnEndSfWait),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_thecause", SELECT_SELECTION_CHANGED, &W::OnCause),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_fault_rule li", MENU_ITEM_CLICK, &W::OnFaultFromRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_batchclose_sellback", MENU_ITEM_CLICK, &W::OnBatchClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Binds the main list. Unlike BindOne it shows an error result in a message instead of throwing,
// so callers outside a try block can use it.
void CSellbackSearchWindow::Bind(const char* key, const json::value& value) {
  if (!list_) return;
  const json::value result = PageBind(list_, key, value);
  if (result.is_map() && result.get_item("code").get(0) != 0) sbl::Tell(hwnd(), result.get_item("error").get(L""));
}

void CSellbackSearchWindow::Refresh() {
  if (list_) list_.xcall("refresh", {});
}

// Returns -1 when no return is chosen. It also stores the row in current_, so call it before
// reading current_; a row kept from an earlier action may no longer be the chosen one.
int CSellbackSearchWindow::CurrentId() { return sbl::GetCheckedSellbackId(list_, &current_); }

// The attribute on the body marks a right that is withheld: when it is present, the answer is
// false.
bool CSellbackSearchWindow::Holds(const wchar_t* right) {
  const element body = FindCtrl(this, "body");
  return !(body && body.has_attribute(right));
}

void CSellbackSearchWindow::OnSearch() {
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  const int kind = GetCtrlInt(this, "#search_style", -1);
  // Everything except 18 goes to the shared search, including -1 when no kind could be read.
  if (kind != 18) {
    sbl::RunSellbackSearch(hwnd(), list_, Kinds(), kind, text, 0, false);
    return;
  }
  if (text.empty()) {
    sbl::Tell(hwnd(), L"请输入查询内容");
    return;
  }
  try {
    int tradeId = 0;  // no order of that number: nothing is listed
    ForEachServerRow(
        "select tradeid from g_trade_tradelist where tradeno=:tradeno",
        [&](const soci::row& r) {
          tradeId = static_cast<int>(db::CellInt(r, 0, 0));
          return false;
        },
        {text});
    // An order number that was not found is bound as -1, not 0, because 0 is the NewTradeID of
    // returns that have no exchange order.
    Bind("sellback__all_newtradeno", json::value(tradeId > 0 ? tradeId : -1));
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

void CSellbackSearchWindow::OnSearchCancel() { Bind(kAll); }

// Maps the chosen option to its query key; an option without an entry in kTree gives a message and
// leaves the list alone.
bool CSellbackSearchWindow::OnTree(const element& tree, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // The option in the event is preferred. If the event names the tree itself or something other
  // than an option, the current option is used, and failing that the control's own value.
  const element option = p && p->he && p->he != tree && p->he.tag() == L"option" ? p->he : tree.find_first(L"option:current");
  const int value = option ? option.get_attribute_int(L"value", 0) : GetCtrlInt(this, "#sellback_tree", 0);
  for (const TreeNode& n : kTree) {
    if (n.value != value) continue;
    // Nodes without a status bind an empty value. Option 12, for example, binds the status key
    // with 7, while option 5 binds its key with nothing.
    Bind(n.key, n.status < 0 ? json::value() : json::value(n.status));
    return true;
  }
  sbl::Tell(hwnd(), L"异常分类节点!");
  return true;
}

// Dates and shop go through the shared check and the shared filter builder; status, warehouse and
// operators are added here. A refused filter is reported before anything is bound, so the list
// keeps its rows.
void CSellbackSearchWindow::OnFilter() {
  sbl::FilterFields f;
  f.regBegin = GetCtrlText(this, "#date_reg_begin", L"");
  f.regEnd = GetCtrlText(this, "#date_reg_end", L"");
  f.shopId = GetCtrlInt(this, "#sel_shop", -1);
  const std::wstring refused = sbl::FilterRefusal(f);
  if (!refused.empty()) {
    sbl::Tell(hwnd(), refused);
    return;
  }
  db::SqlFilter filter = sbl::MakeFilter(f);
  const int status = GetCtrlInt(this, "#sel_status", -1);
  // -1 means "no choice" and adds no condition. Status 0 is a real choice and must be filtered on,
  // so the test cannot be for a positive number.
  if (status != -1) filter.AddEquals("TradeStatus", "TradeStatus", db::SqlValue(status));
  const int warehouse = GetCtrlInt(this, "#warehouse_list", -1);
  if (warehouse != -1) filter.AddEquals("StockinWarehouseID", "StockinWarehouseID", db::SqlValue(warehouse));
  const json::value chosen = GetCtrlValue(this, "#sel_regoperator");
  std::vector<int> salesmen;
  // The control may hold several operators. A value that is not an array skips the loop and adds
  // no condition; in an array, -1 is dropped, so [-1, 12, 15] filters on 12 and 15.
  for (int i = 0; chosen.is_array() && i < chosen.length(); ++i) {
    const json::value v = chosen.get_item(i);
    const int id = v.is_int() ? v.get(0) : std::atoi(qv::WideToUtf8(v.to_string()).c_str());
    if (id != -1) salesmen.push_back(id);
  }
  if (!salesmen.empty()) filter.AddIdList("RegOperator", salesmen);
  Bind("sellback__all_filter", filter.ToValue());
}

// Only resets the controls; the list keeps its rows until the filter is applied again.
void CSellbackSearchWindow::OnReset() {
  SetCtrlText(this, "#date_reg_begin", GetMonthStartText().c_str());
  SetCtrlText(this, "#date_reg_end", GetNowText().c_str());
  for (const char* s : {"#sel_shop", "#sel_status", "#warehouse_list"}) SetCtrlInt(this, s, -1);
  if (element e = FindCtrl(this, "#sel_regoperator")) e.set_value(json::value(-1));
}

// Fills the detail tables for the clicked row. Clicks that do not land on a tr are ignored, and so
// are rows whose rec_id is -1 or -2.
bool CSellbackSearchWindow::OnRowClick(const element&, void* prm) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  if (!p || !p->he || p->he.tag() != L"tr") return true;
  const element row = p->he;
  const int id = row.get_attribute_int(L"rec_id", 0);
  if (id == -1 || id == -2) return true;
  try {
    BindOne(FindCtrl(this, "#sellback_simple_info"), "sellback_all_stockin_simple_info", id);
    // The row's cause is shown, not chosen: no selection event, nothing written.
    if (element cause = FindCtrl(this, "#sel_thecause"))
      if (element caption = cause.find_first(L"caption")) caption.set_text(sbl::RowField(row, L"TheCause").c_str());
    // A return still in review (status 4) takes its goods from the check queries; in every other
    // status the stock-in queries are used. Original goods and log use the same key either way.
    const bool own = row.get_attribute_int(L"data-TradeStatus", 0) == 4;
    BindOne(FindCtrl(this, "#sellback_backgoods"),
            own ? "sellback_all_check_backgoodslist" : "sellback_all_stockin_backgoodslist", id);
    BindOne(FindCtrl(this, "#sellback_sendbackgoods"),
            own ? "sellback_all_check_sendbackgoodslist" : "sellback_all_stockin_sendbackgoodslist", id);
    BindOne(FindCtrl(this, "#sellback_originalgoods"), "sellback_all_stockin_originalgoodslist", id);
    BindOne(FindCtrl(this, "#sellback_log"), "sellback_all_stockin_sellbacklog", id);
    SetCtrlText(this, "#sel_flag", row.get_attribute(L"data-FlagID", L"0").c_str());
    if (notes_) notes_.xcall("bind", {json::value("sellback_mgr__get_note_list"), json::value(id), json::value(3)});
  } catch (const std::exception& e) {
    const std::wstring text = db::ErrorMessageW(e);
    // ErrorMessageW may come back empty, and then the exception's own text is decoded from UTF-8,
    // the encoding BindOne used when it threw.
    sbl::Tell(hwnd(), text.empty() ? qv::Utf8ToWide(e.what()) : text);
  }
  return true;
}

void CSellbackSearchWindow::OnDetail() {
  int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择要查看的退换单!");
    return;
  }
  // The window receives a pointer to the local id, which is valid because the modal call returns
  // before id goes out of scope.
  RunWindowModalByName("SellbackStockInDetailWindow", hwnd(), &id, nullptr);
}

bool CSellbackSearchWindow::OnRowDoubleClick(const element&, void*) {
  OnDetail();
  return true;
}

void CSellbackSearchWindow::OnStockinDetail() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择要查看的退换单!");
    return;
  }
  const int status = current_.get_attribute_int(L"data-TradeStatus", -1);
  // Accepts 待结算 (1), 已完成 (3), 退货入库待审核 (5) and 部分入库 (10). The status comes from the listed row, so
  // the refusal costs no query.
  if (status != 1 && status != 3 && status != 5 && status != 10) {
    sbl::Tell(hwnd(), L"该退换单退货货品还未入库,无法打开该明细界面!");
    return;
  }
  int stockinId = 0;
  try {
    ForEachServerRow(
        "sellback__cleaning_stockinid",
        [&](const soci::row& r) {
          stockinId = static_cast<int>(db::CellInt(r, 0, 0));
          return false;
        },
        {id});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
    return;
  }
  // stockinId stays 0 when the query gives no row, so a missing stock-in and an empty id end in
  // the same message.
  if (stockinId <= 0) {
    sbl::Tell(hwnd(), L"该退换单不是待结算、已完成状态或入库单异常,无法查询!");
    return;
  }
  RunWindowModalByName("StockinDetailWindow", hwnd(), &stockinId, nullptr);
}

void CSellbackSearchWindow::OnTradeInfo() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择要查看的退换单!");
    return;
  }
  // A return in review has no exchange order yet, which the row itself shows; the server is asked
  // only for the others.
  if (current_.get_attribute_int(L"data-TradeStatus", 0) == 4) {
    sbl::Tell(hwnd(), L"该退换单还没有通过审核，未生成换货订单!");
    return;
  }
  int tradeId = 0;
  try {
    ForEachServerRow(
        "select NewTradeID from g_sellback_list where SellBackID=:SellBackID",
        [&](const soci::row& r) {
          tradeId = static_cast<int>(db::CellInt(r, 0, 0));
          return false;
        },
        {id});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
    return;
  }
  // 0 covers both a return without exchange goods and one whose row was not found.
  if (tradeId <= 0) {
    sbl::Tell(hwnd(), L"该退换单无换出货品,无法打开该明细界面!");
    return;
  }
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
}

void CSellbackSearchWindow::OnExport() {
  ListExport::ExportListOptions options;
  // A value the user may not see stays out of the file as well as off the page.
  if (!Holds(L"sellback_search_list_GoodsCost")) options.leftOut.push_back(L"GoodsCost");
  if (!Holds(L"sellback_search_list_Profit")) options.leftOut.push_back(L"Profit");
  const ListExport::CellConverter names = sbl::ConvertSellbackExportCell();
  try {
    // The converter runs per cell: status codes are named here, and other fields go to the shared
    // converter.
    ListExport::ExportListData(list_, hwnd(), options, [names](const std::wstring& field, const std::wstring& value) {
      if (field == L"SellBackStatus") {
        const std::wstring t = Trim(value);
        // At most two characters, digits only, so stoi can neither fail nor overflow. "11" becomes
        // 已中止, while "12", an empty cell or plain text is exported unchanged.
        if (!t.empty() && t.size() <= 2 && t.find_first_not_of(L"0123456789") == std::wstring::npos) {
          const int s = std::stoi(t);
          if (s >= 0 && s <= 11) return std::wstring(kStatusNames[s]);
        }
        return value;
      }
      return names(field, value);
    });
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

// Prints the returns picked in the list; with none picked it ends quietly before the stored
// preview switch is touched.
void CSellbackSearchWindow::OnPrint() {
  std::vector<int> ids;
  for (const element& row : sbl::CheckedRows(list_, true)) ids.push_back(row.get_attribute_int(L"rec_id", 0));
  if (ids.empty()) return;
  const int preview = GetCtrlBool(this, "#chk_bprint_preview", true) ? 1 : 0;
  try {
    soci::session& local = LocalConfigSession();
    ExecuteWithValues(local, "delete from config where key='selback_query_bprint_preview'");
    ExecuteWithValues(local, "insert into config (key, value) values ('selback_query_bprint_preview', ?)",
                      {std::to_string(preview)});
  } catch (const std::exception&) {
    // The switch stays as it was; the print itself does not depend on storing it.
  }
  PrintSellbacks(hwnd(), ids, list_);
}

QV_REGISTER_WINDOW(CSellbackSearchWindow);
