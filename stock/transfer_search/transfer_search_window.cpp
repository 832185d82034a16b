// The transfer query window: lists, searches, the status filter, both tabs, the detail
// dialog, printing and exports.
#include "stock/transfer_search/transfer_search_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/stock_bill/stock_bill.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
// Keeps one order list that the full list, a keyword search and a status choice each reload
// through page_bind, with the statement picked by a catalog key. A row click stores the order id
// and a tab change stores the tab number; both then go through BindCurrent, which loads only the
// open tab. Printing and the line export work on the ids of the selected rows, while the list
// export hands over the list element itself. Both exports share ExportCell, so a stored status
// code leaves as its caption.
constexpr char kAllKey[] = "stock_transfer__transferlist_all";

// Replaces the code in the Status field by its caption, so "3" becomes 已完成, and passes other
// fields through. A code that StatusCaption does not know becomes an empty cell.
std::wstring ExportCell(const std::wstring& field, const std::wstring& value) {
  return field == L"Status" ? transfer_search::StatusCaption(value) : value;
}
}  // namespace

namespace transfer_search {
SearchBinding SearchFor(int kind, const std::wstring& keyword) {
  // The null entry at index 0 lets `kind` index the table directly, so the order here must follow
  // the values of the search field select.
  static const char* const kKeys[] = {
      nullptr,
      "stock_transfer__transferlist_by_transferno",
      "stock_transfer__transferlist_by_goodsno",
      "stock_transfer__transferlist_by_goodsname",
      "stock_transfer__transferlist_by_specbarcode",
      "stock_transfer__transferlist_by_barcode",
      "stock_transfer__transferlist_by_TheCause",
      "stock_transfer__transferlist_by_outwarehouse",
      "stock_transfer__transferlist_by_inwarehouse",
      "stock_transfer__transferlist_by_operator",
  };
  // Guards the table index. The empty binding has a null key, which OnSearch takes as nothing to
  // load.
  if (kind < 1 || kind > 9) return {};
  SearchBinding b{kKeys[kind], keyword};
  // Goods name, cause and both warehouse names are searched as LIKE patterns. DoubledBackslashes
  // runs before MakeLikePattern because a backslash is LIKE's own escape character. The other five
  // kinds bind the keyword as typed.
  if (kind == 3 || kind == 6 || kind == 7 || kind == 8)
    b.value = MakeLikePattern(stock_documents_list::DoubledBackslashes(keyword));
  return b;
}

std::wstring StatusCaption(const std::wstring& code) {
  // The table starts at code -1, hence the index v + 1 below: "-1" gives 已取消, "0" gives 待审核 and
  // "8" gives 部分入库.
  static const wchar_t* const kCaptions[] = {L"已取消",   L"待审核", L"待出库", L"待入库",  L"已完成",
                                             L"正在递交", L"接单失败", L"已接单", L"过账完成", L"部分入库"};
  const std::wstring t = Trim(code);
  if (t.empty()) return {};
  std::size_t used = 0;
  int v = 0;
  try {
    // stoi throws for text without a leading number and for one beyond int; both count as an
    // unknown code.
    v = std::stoi(t, &used);
  } catch (const std::exception&) {
    return {};
  }
  // stoi stops at the first character that is no digit, so "3a" parses as 3 with used = 1 and
  // fails against the length 2. The range check keeps v + 1 inside the ten captions.
  if (used != t.size() || v < -1 || v > 8) return {};
  return kCaptions[v + 1];
}

// Compares captions, not codes, so these literals must stay identical to those in StatusCaption.
// 待出库 offers only the cancel; 接单失败 matches none and offers nothing.
MenuOffer OfferFor(const std::wstring& s) {
  MenuOffer m;
  m.cancel = s == L"待审核" || s == L"待出库" || s == L"已接单";
  m.writeOffOut = s == L"待入库";
  m.writeOffIn = s == L"已完成";
  m.stop = s == L"部分入库";
  return m;
}
}  // namespace transfer_search

const WindowClassRegistration& CTransferSearchWindow::Registration() {
  static const WindowClassRegistration r{"TransferSearchWindow", "CTransferSearchWindow",
                                         L"Stock/stock_transfer/transfer_search.html", L"调拨单查询", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

// The element references are dropped in the body, before the members and the base window are
// destroyed.
CTransferSearchWindow::~CTransferSearchWindow() {
  list_ = element();
  detail_ = element();
  log_ = element();
}

void CTransferSearchWindow::OnCreate(void*) {
  tab_ = 1;
  list_ = FindCtrl(this, "#transfer_list");
  detail_ = FindCtrl(this, "#transfer_detail");
  log_ = FindCtrl(this, "#transfer_log_detail");
}

// Gives an empty element when no row is selected, so a caller has to test the result before using
// it.
element CTransferSearchWindow::FirstChecked() const {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  return rows.empty() ? element() : rows.front();
}

bool CTransferSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTransferSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#transfer_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_transfer_type", SELECT_SELECTION_CHANGED, &W::OnStatusChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#transfer_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#transfer_list > tr", POPUP_REQUEST, &W::OnMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_transfer_cancel", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_transferout_writeoff", MENU_ITEM_CLICK, &W::OnWriteOffOut),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_transferin_writeoff", MENU_ITEM_CLICK, &W::OnWriteOffIn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_deliver_outer", MENU_ITEM_CLICK, &W::OnDeliverAgain),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_transfer_stop", MENU_ITEM_CLICK, &W::OnStopWaiting),
      // The engine's tab strip reports the tab it opened as ACTIVATE_CHILD.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#transfer_tab", ACTIVATE_CHILD, &W::OnTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_order", BUTTON_CLICK, &W::OnExportLines),
      {},
  };
  // The base window sees an event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Loads the order in transferId_ into the open tab only: 1 is the lines, 2 the log, and another
// number loads nothing. The hidden tab catches up when OnTab calls this again.
void CTransferSearchWindow::BindCurrent() {
  if (tab_ == 1 && detail_)
    detail_.xcall("bind", {json::value("stock_transfer__get_transfer_detail"), json::value(transferId_)});
  else if (tab_ == 2 && log_)
    log_.xcall("bind", {json::value("stock_transfer__logdetail"), json::value(transferId_)});
}

bool CTransferSearchWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row || row.get_attribute(L"class", L"") == L"header") {
    Tell(hwnd(), L"请选择调拨单");
    return true;
  }
  // The id is stored before binding because BindCurrent reads it, and it stays for a later tab
  // change.
  transferId_ = stock_documents_list::RowId(row);
  BindCurrent();
  return true;
}

bool CTransferSearchWindow::OnTab(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const element tab = p ? p->he : element();
  if (!tab || !tab.get_attribute(L"panel")) return true;
  // The tab's own `value` attribute is the number BindCurrent tests; a tab without one gives 0,
  // which binds nothing.
  tab_ = tab.get_attribute_int(L"value", 0);
  BindCurrent();
  return true;
}

bool CTransferSearchWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row || row.get_attribute(L"class", L"") == L"header") return true;
  // The dialog receives the address of this local, which stays valid because the modal run ends
  // before the function returns.
  int id = stock_documents_list::RowId(row);
  RunWindowModalByName("TransferDetailWindow", hwnd(), &id, nullptr);
  return true;
}

void CTransferSearchWindow::OnSearch() {
  const int kind = GetCtrlInt(this, "#sel_search_cause", 0);
  const std::wstring keyword = GetCtrlText(this, "#edit_keyword", L"");
  if (keyword.empty()) {
    Tell(hwnd(), L"请输入查询关键字");
    return;
  }
  const transfer_search::SearchBinding b = transfer_search::SearchFor(kind, keyword);
  // Only the keyword is passed on, so a search replaces a status-filtered list instead of
  // narrowing it.
  if (b.key && list_) list_.xcall("page_bind", {json::value(b.key), json::value(b.value)});
}

void CTransferSearchWindow::OnSearchCancel() {
  if (list_) list_.xcall("page_bind", {json::value(kAllKey)});
  // Puts the filter back to 4, its entry for all orders, so that it agrees with the list just
  // loaded.
  SetCtrlInt(this, "#sel_transfer_type", 4);
}

void CTransferSearchWindow::OnStatusChosen() {
  if (!list_) return;
  const int status = GetCtrlInt(this, "#sel_transfer_type", 4);
  // In this select 4 stands for all orders and uses the unfiltered statement; other values are
  // bound as the status code.
  if (status == 4)
    list_.xcall("page_bind", {json::value(kAllKey)});
  else
    list_.xcall("page_bind", {json::value("stock_transfer__transferlist_by_Status"), json::value(status)});
}

void CTransferSearchWindow::OnPrint() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) return;
  std::vector<int> ids;
  ids.reserve(rows.size());
  for (const element& row : rows) ids.push_back(stock_documents_list::RowId(row));
  const bool preview = GetCtrlBool(this, "#chk_print_preview", true);
  try {
    soci::session& cfg = LocalConfigSession();
    // Deleting first leaves a single row for the key after the insert.
    cfg << "DELETE FROM config WHERE key='stock_stocktransfer_bprint_preview'";
    int value = preview ? 1 : 0;
    // soci::use binds by reference, so the flag needs a named int that lives until the statement
    // has run.
    cfg << "INSERT INTO config(key,value)VALUES('stock_stocktransfer_bprint_preview',?)", soci::use(value);
  } catch (const std::exception&) {
    // The choice is only remembered for the next print; printing goes on.
  }
  PrintStockTransfers(hwnd(), ids, list_);
}

void CTransferSearchWindow::OnExport() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, hwnd(), {}, &ExportCell);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

void CTransferSearchWindow::OnExportLines() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要导出的行!");
    return;
  }
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(stock_documents_list::RowId(row));
  const char* sql = GetCatalogSql("stock_transfer__get_transfers_export_detail");
  // The ids are integers read from the rows, so joining them into the text adds digits and commas
  // only: rows 5 and 9 give " AND st.TransferID IN(5,9) ".
  const std::string text = ReplaceWhereMarker(sql ? sql : "stock_transfer__get_transfers_export_detail",
                                              " AND st.TransferID IN(" + JoinIntsA(",", ids) + ") ");
  try {
    // Each pair in the field list names a result column and its heading; Status must keep that
    // name, since ExportCell matches on it.
    ListExport::ExportQueryToExcel(
        hwnd(), text,
        L"(TransferNO,调拨单号)(Status,状态)(OutWarehouseName,调出仓库)(InWarehouseName,调入仓库)(UserName,经办人)"
        L"(CreateTime,时间)(TheCause,调拨原因)(Remark,备注)(SpecBarcode,商家编码)(GoodsNO,货品编号)"
        L"(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)(PositionsName,拣货货位)(Stock,库存)"
        L"(OrderCount,销售订购)(SndCount,待发货)(GoodsCount,调拨数量)(TransferoutCount,调出数量)"
        L"(TransferinCount,调入数量)(DetailRemark,备注)",
        &ExportCell);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

QV_REGISTER_WINDOW(CTransferSearchWindow);
