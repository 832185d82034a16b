// The review list of new returns: lists, searches, filter, row details, the review
// loop and the cancels.
#include "aftersales/sellback_check/sellback_check_window.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "aftersales/common/sellback_list.h"
#include "app/binding/record_binding.h"
#include "app/common/change_outcome.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "aftersales/common/sellback_edits.h"
#include "services/sales_service_utils/sellback_imports.h"
#include "services/sales_service_utils/sellback_pushes.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "services/sales_service_utils/sellback_review.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;
namespace sbl = sellback_list;
namespace sbe = sellback_edits;

namespace {

// The first key fills the whole list, the second reads one return by id so RebindRow can refresh a
// single row, and the third takes the filter built in OnFilter.
constexpr char kNeedCheck[] = "sellback__all_needcheck";
constexpr char kNeedCheckById[] = "sellback__all_needcheck_byid";
constexpr char kNeedCheckFilter[] = "sellback__all_needcheck_filter";
constexpr int kWaitReview = 4;

// Built on the first call and handed to RunSellbackSearch with the value of #search_style. The
// leading numbers do not follow the position, for example 13 stands fourth, so an entry must not
// be looked up by index.
const std::vector<sbl::SearchKind>& Kinds() {
  static const std::vector<sbl::SearchKind> kinds = {
      {0, "sellback__all_stockin_tradeno", false, false, true},
      {1, "sellback__all_stockin_origtradeno", false, false, true},
      {2, "sellback__all_stockin_rcvpostid", false, false, true},
      {13, "sellback__all_stockin_CustomerName", false, false, true},
      {3, "sellback__all_stockin_nickname", false, false, true},
      {4, "sellback__all_stockin_area", true, true, true},
      {5, "sellback__all_stockin_customertel", true, false, true},
      {6, "sellback__all_stockin_backgoodsname", true, true, true},
      {7, "sellback__all_check_sendbackgoodsname", true, true, false},
      {11, "sellback__all_backgoods_specbarcode", true, true, true},
      {12, "sellback__all_sendbackgoods_specbarcode", true, true, true},
      {8, "sellback__all_stockin_thecause", true, false, true},
      {9, "sellback__all_stockin_remark", true, false, true},
  };
  return kinds;
}

// The batch-cancel setting as the logged-in account's server has it; read once per
// login, so another account after a logout reads its own.
struct BatchSetting {
  bool read = false;
  std::string value;
};
// A function-local static is created on first use, so the setting exists whenever the reset
// callback below or a window asks for it.
BatchSetting& CancelBatchSetting() {
  static BatchSetting s;
  return s;
}
// Clears the value together with the read mark, so the next window created after a reset asks the
// server again.
const BasicTools::LoginStateReset kForgetBatchSetting([] { CancelBatchSetting() = BatchSetting{}; });

constexpr std::size_t kBatchLimit = 1000;

// A pane missing from the page is skipped, so callers need no null check of their own.
void BindOne(const element& list, const char* key, int id) {
  if (list) list.xcall("bind", {json::value(key), json::value(id)});
}

}  // namespace

const WindowClassRegistration& CSellbackCheckWindow::Registration() {
  static const WindowClassRegistration r{"SellbackCheckWindow", "CSellbackCheckWindow",
                                         L"sales_service/sellback/sellback_check.html", L"退货单审核", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CSellbackCheckWindow::~CSellbackCheckWindow() {
  list_ = back_ = send_ = log_ = notes_ = current_ = element();
}

void CSellbackCheckWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#sellback_check_list");
  back_ = FindCtrl(this, "#sellback_backgoods");
  send_ = FindCtrl(this, "#sellback_sendbackgoods");
  log_ = FindCtrl(this, "#sellback_log");
  notes_ = FindCtrl(this, "#sellback_notelist");
  current_ = element();
  if (list_) list_.xcall("page_bind", {json::value(kNeedCheck)});
  // The four detail panes get their query keys here but no return id. OnRowClick binds the same
  // keys with the id of the clicked row, so a key has to be changed in both places.
  if (back_) back_.xcall("attach", {json::value("sellback_all_check_backgoodslist")});
  if (send_) send_.xcall("attach", {json::value("sellback_all_check_sendbackgoodslist")});
  if (log_) log_.xcall("attach", {json::value("sellback_all_stockin_sellbacklog")});
  if (notes_) notes_.xcall("attach", {json::value("sellback_mgr__get_note_list")});
  SetCtrlText(this, "#date_reg_end", GetDateText(0).c_str());
  BatchSetting& batch = CancelBatchSetting();
  // The mark is set after the read has succeeded. If GetSysConfig throws, it stays false and the
  // next window created tries again.
  if (!batch.read) {
    try {
      batch.value = BasicTools::GetSysConfig("sellback_cancel_batch");
      batch.read = true;
    } catch (const std::exception&) {
      batch.value.clear();  // offered again once the server answers
    }
  }
  // An empty value, which is also what a failed read leaves, or "0" hides the batch cancel;
  // another value such as "1" leaves the menu item visible.
  if (batch.value.empty() || batch.value == "0")
    if (element item = FindCtrl(this, "#menu_cancel_batch")) item.set_attribute(L"style", L"display:none");
}

bool CSellbackCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackCheckWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_check", BUTTON_CLICK, &W::OnReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_check", MENU_ITEM_CLICK, &W::OnReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_detail", MENU_ITEM_CLICK, &W::OnDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_cancel", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_cancel_batch", MENU_ITEM_CLICK, &W::OnCancelBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_unsf_manual", MENU_ITEM_CLICK, &W::OnEndSfWait),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellback_check_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellback_check_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_backgoods_add", BUTTON_CLICK, &W::OnAddBack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sendbackgoods_add", BUTTON_CLICK, &W::OnAddSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_backgoods_chg", BUTTON_CLICK, &W::OnChangeBack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sendbackgoods_chg", BUTTON_CLICK, &W::OnChangeSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_backgoods_del", BUTTON_CLICK, &W::OnDeleteBack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sendbackgoods_del", BUTTON_CLICK, &W::OnDeleteSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#shop", SELECT_SELECTION_CHANGED, &W::OnShopChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", BUTTON_CLICK, &W::OnNewFlag),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Also stores the selected row in current_, which RebindRow and the checks on row attributes rely
// on. Callers treat -1 as nothing selected.
int CSellbackCheckWindow::CurrentId() { return sbl::GetCheckedSellbackId(list_, &current_); }

void CSellbackCheckWindow::OnSearch() {
  sbl::RunSellbackSearch(hwnd(), list_, Kinds(), GetCtrlInt(this, "#search_style", 0),
                    GetCtrlText(this, "#search_text", L""), kWaitReview);
}

void CSellbackCheckWindow::OnSearchCancel() {
  // Binds the unfiltered list again, as OnCreate does; the search and filter fields keep their
  // contents.
  if (list_) list_.xcall("page_bind", {json::value(kNeedCheck)});
}

void CSellbackCheckWindow::OnFilter() {
  sbl::FilterFields f;
  f.regBegin = GetCtrlText(this, "#date_reg_begin", L"");
  f.regEnd = GetCtrlText(this, "#date_reg_end", L"");
  // -1 stands for no shop or warehouse chosen, the same value OnReset puts back.
  f.shopId = GetCtrlInt(this, "#sel_shop", -1);
  f.warehouseId = GetCtrlInt(this, "#warehouse_list", -1);
  // An empty text means the filter is accepted; otherwise the text is the reason to show and the
  // list stays as it was.
  const std::wstring refused = sbl::FilterRefusal(f);
  if (!refused.empty()) {
    sbl::Tell(hwnd(), refused);
    return;
  }
  if (list_) list_.xcall("page_bind", {json::value(kNeedCheckFilter), sbl::MakeFilter(f).ToValue()});
}

void CSellbackCheckWindow::OnReset() {
  // With a date text of the form yyyy-mm-dd the first eight characters are "yyyy-mm-", so adding
  // "01" gives the first day of the current month. Only the fields change; the list waits for the
  // filter button.
  SetCtrlText(this, "#date_reg_begin", (GetDateText(0).substr(0, 8) + L"01").c_str());
  SetCtrlText(this, "#date_reg_end", GetDateText(0).c_str());
  SetCtrlInt(this, "#sel_shop", -1);
  SetCtrlInt(this, "#warehouse_list", -1);
}

bool CSellbackCheckWindow::OnRowClick(const element&, void* prm) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // Clicks that did not land on a table row are reported as handled and change nothing.
  if (!p || !p->he || p->he.tag() != L"tr") return true;
  const element row = p->he;
  const int id = row.get_attribute_int(L"rec_id", 0);
  // Rows with these two ids stand for no return, so the panes keep showing the previous one.
  if (id == -1 || id == -2) return true;
  try {
    if (element info = FindCtrl(this, "#sellback_simple_info")) {
      const json::value r = info.xcall("bind", {json::value("sellback_all_stockin_simple_info"), json::value(id)});
      // The bind reports a failure by answering with a map that holds the error text. Throwing it
      // sends such failures through the same handler as database errors and skips the remaining
      // panes.
      if (r.is_map()) throw std::runtime_error(qv::WideToUtf8(r.get_item("error").get(L"")));
    }
    BindOne(back_, "sellback_all_check_backgoodslist", id);
    BindOne(send_, "sellback_all_check_sendbackgoodslist", id);
    int shopId = 0, warehouseId = 0;
    ForEachServerRow(
        "sellback_check__get_shopid_warehouseid",
        [&](const soci::row& r) {
          shopId = std::atoi(db::CellText(r, 0).c_str());
          warehouseId = std::atoi(db::CellText(r, 1).c_str());
          return false;
        },
        {db::SqlValue(id)});
    // Set without a selection event: these are the stored values, not a user's choice.
    SetCtrlInt(this, "#shop", shopId);
    SetCtrlInt(this, "#warehouse", warehouseId);
    // The flag comes from the row's own attribute, without another query, so it is as fresh as the
    // last time the row was bound.
    SetCtrlText(this, "#sel_flag", row.get_attribute(L"data-FlagID", L"0").c_str());
    if (notes_)
      notes_.xcall("bind", {json::value("sellback_mgr__get_note_list"), json::value(id), json::value(3)});
    BindOne(log_, "sellback_all_stockin_sellbacklog", id);
  } catch (const std::exception& e) {
    // Where no database message can be drawn from the exception, its what() text is shown, read as
    // UTF-8 like the text thrown above.
    const std::wstring text = db::ErrorMessageW(e);
    sbl::Tell(hwnd(), text.empty() ? qv::Utf8ToWide(e.what()) : text);
  }
  return true;
}

bool CSellbackCheckWindow::OnRowDoubleClick(const element&, void*) {
  int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选中要审核的退换单!");
    return true;
  }
  // current_ was set by CurrentId just above, so the screening flag belongs to the same return as
  // id.
  if (current_ && current_.get_attribute_int(L"data-bSFManual", 0) == 1) {
    sbl::Tell(hwnd(), L"退换单退货处于人工确认中,不能进行该修改操作");
    return true;
  }
  // Result 1 is the one that calls for rereading the row; after another result the row is left as
  // it is.
  if (RunWindowModalByName("SellbackCheckDetailWindow", hwnd(), &id, nullptr) != 1) return true;
  RebindRow(id);
  return true;
}

// Refills one row in place, so the rest of the list is not reloaded. current_ must already be the
// row of sellbackId, because the values are written into current_ without comparing ids. If the
// query finds nothing, the row keeps its old contents.
void CSellbackCheckWindow::RebindRow(int sellbackId) {
  if (!current_) return;
  try {
    std::set<std::string> dataColumns;
    CollectDataColumns(kNeedCheckById, dataColumns);
    ForEachServerRow(
        kNeedCheckById,
        [&](const soci::row& r) {
          std::vector<std::string> fields;
          BindRowFields(fields, kNeedCheckById, r, current_, dataColumns);
          // Column 0 of the by-id query must be the return id, since the row's rec_id is taken
          // from it and later actions read that attribute.
          current_.set_attribute(L"rec_id", qv::Utf8ToWide(db::CellText(r, 0)));
          return false;
        },
        {db::SqlValue(sellbackId)});
    BindOne(log_, "sellback_all_stockin_sellbacklog", sellbackId);
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

void CSellbackCheckWindow::OnDetail() {
  int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选中要查看的退换单!");
    return;
  }
  RunWindowModalByName("SellbackStockInDetailWindow", hwnd(), &id, nullptr);
}

// Reviews the checked returns one after another, each with its own service call and, if needed,
// its own push. The first failure ends the loop: with three rows and a refusal on the second, the
// first stays reviewed and the third is not touched.
void CSellbackCheckWindow::OnReview() {
  const std::vector<element> rows = sbl::CheckedRows(list_);
  if (rows.empty()) return;
  if (rows.size() >= 2 && !sbl::Ask(hwnd(), L"选中多个退换单，确定要继续吗？")) return;
  bool readBack = false;
  try {
    for (const element& row : rows) {
      // Moves current_ along with the loop, so it points at the return being worked on when the
      // loop stops.
      current_ = row;
      const int id = row.get_attribute_int(L"rec_id", 0);
      if (id == -1) {
        sbl::Tell(hwnd(), L"请选中要审核的退换单!");
        return;
      }
      const ServiceOpResult r = SalesServiceUtils::ReviewSellback(id);
      if (ServiceOpCode(r) != 0) {
        sbl::Tell(hwnd(), ServiceOpMsg(r));
        // Perhaps reviewed: the list shows the server.
        if (ServiceOpCode(r) == -98 && list_) list_.xcall("refresh", {});
        return;
      }
      // One row confirmed by reading back is enough to mark the whole run, and later rows cannot
      // clear the mark. The final message then carries the stored prefix.
      readBack = readBack || r.get_item("readBack").get(0) == 1;
      int type = 0, outer = 0;
      // Type and outer warehouse are read from the server after the review, not from the list row,
      // which may be older.
      ForEachServerRow(
          "select SellbackType,OuterWarehouseID from g_sellback_list where SellbackID=:SellbackID",
          [&](const soci::row& x) {
            type = std::atoi(db::CellText(x, 0).c_str());
            outer = std::atoi(db::CellText(x, 1).c_str());
            return false;
          },
          {db::SqlValue(id)});
      // A type of 0, also the default when no row is found, skips the push, and the review alone
      // completes this return.
      if (type >= 1) {
        const SellbackPushResult pushed = SalesServiceUtils::PushSellbackToOuterWarehouse(id, outer, type);
        const json::value ok = pushed.get_item("OrderStatus");
        // The push counts as accepted only when OrderStatus is a boolean and true. A missing field
        // or a value of another type is treated as a failure, and its StatusMessage is shown.
        if (!(ok.is_bool() && ok.get(false))) {
          sbl::Tell(nullptr, pushed.get_item("StatusMessage").get(L""));
          return;
        }
        // Logged after the push was accepted, so a refused push leaves no such entry.
        SalesServiceUtils::InsertSellbackLog(id, L"退换单递交外部仓储");
      }
    }
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), L"操作失败");
    return;
  }
  sbl::Tell(hwnd(), readBack ? std::wstring(change_outcome::kStoredPrefix) + L"退换单审核成功！" : L"退换单审核成功！");
  if (list_) list_.xcall("refresh", {});
}

void CSellbackCheckWindow::OnCancel() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选中要取消的退换单!");
    return;
  }
  // Read from the row that CurrentId stored. The number appears in the question and goes to the
  // cancel call with the id.
  const std::wstring number = sbl::RowField(current_, L"SellBackNO");
  if (!sbl::Ask(hwnd(), L"确定取消该退换单[" + number + L"]")) return;
  const sbl::OpResult r = sbl::CancelWaitingSellback(id, number);
  if (r.code != 0) {
    sbl::Tell(hwnd(), r.msg);
    // With an unknown outcome the return may already be cancelled, so the list is read again to
    // show the server's state. For other failures the list stays as it is.
    if (r.code == sbl::kOutcomeUnknown && list_) list_.xcall("refresh", {});
    return;
  }
  // The message is put in front of the success text, so a remark that comes with code 0 still
  // reaches the user.
  sbl::Tell(hwnd(), r.msg + L"取消该退换单成功!");
  if (list_) list_.xcall("refresh", {});
}

void CSellbackCheckWindow::OnCancelBatch() {
  const std::vector<element> rows = sbl::CheckedRows(list_, true);
  if (rows.empty()) {
    sbl::Tell(hwnd(), L"请选择要取消的退换单!");
    return;
  }
  // The limit is inclusive: 1000 returns pass and 1001 are refused before any id is collected.
  if (rows.size() > kBatchLimit) {
    sbl::Tell(hwnd(), L"一次批量取消的退换单不能超过1000条!");
    return;
  }
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(row.get_attribute_int(L"rec_id", 0));
  const sbl::BatchCancelResult r = sbl::CancelWaitingSellbacks(ids);
  // Looked at before the code, because it names the returns that were refused and why. The table
  // of numbers and reasons then replaces the single message.
  if (!r.refused.empty()) {
    CErrorList report(L"批量取消退换单错误列表");
    report.SetHeader(L"订单编号", L"错误原因");
    for (const auto& [number, reason] : r.refused) report.AddRow(number, reason);
    ShowErrorList(report, hwnd());
    return;
  }
  if (r.code != 0) {
    sbl::Tell(hwnd(), r.msg);
    if (r.code == sbl::kOutcomeUnknown && list_) list_.xcall("refresh", {});
    return;
  }
  sbl::Tell(hwnd(), r.msg + L"批量取消该退换单成功!");
  if (list_) list_.xcall("refresh", {});
}

void CSellbackCheckWindow::OnEndSfWait() {
  const std::vector<element> rows = sbl::CheckedRows(list_);
  if (rows.empty()) return;
  // Acts on the first checked row alone, even when several are checked, and makes it current_ so
  // that RebindRow refreshes the right row.
  current_ = rows.front();
  const int id = current_.get_attribute_int(L"rec_id", 0);
  if (!sbl::Ask(hwnd(), L"确认取消顺丰人工确认等待?")) return;
  const ServiceOpResult r = SalesServiceUtils::CancelSellbackSFManualWait(id, L"");
  if (ServiceOpCode(r) != 0) {
    sbl::Tell(hwnd(), ServiceOpMsg(r));
    return;
  }
  RebindRow(id);
  sbl::Tell(hwnd(), L"取消成功!");
}

void CSellbackCheckWindow::OnNewNote() {
  const int id = CurrentId();
  // Covers -1 for no selection as well as other ids that cannot belong to a return.
  if (id <= 0) {
    sbl::Tell(hwnd(), L"请选中要审核的退换单!");
    return;
  }
  std::wstring text;
  if (!sbl::AskNoteText(hwnd(), L"内部便签", L"", text)) return;
  // The panes are refreshed after a successful result only; the log pane is included so that it is
  // read again along with the notes.
  if (!sbl::TellOpResult(hwnd(), sbl::AddSellbackNote(id, text), sbl::kNetworkError, L"便签已添加")) return;
  if (notes_) notes_.xcall("refresh", {});
  if (log_) log_.xcall("refresh", {});
}

void CSellbackCheckWindow::OnChangeNote() {
  int noteId = 0;
  std::wstring old, text;
  // Fills the note id, its old text and the new one. A false answer ends here with nothing
  // changed.
  if (!sbl::AskNoteEdit(hwnd(), notes_, noteId, old, text)) return;
  const int id = CurrentId();
  // The old text travels with the new one, so the service receives both sides of the change.
  if (!sbl::TellOpResult(hwnd(), sbl::ChangeSellbackNote(id, noteId, old, text), sbl::kNetworkError,
                         L"便签已修改"))
    return;
  if (notes_) notes_.xcall("refresh", {});
  if (log_) log_.xcall("refresh", {});
}

void CSellbackCheckWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, sbl::ConvertSellbackExportCell());
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

namespace {
// Data rows of a line list.
std::size_t ReviewLineCount(const element& list) {
  // Leading fixed rows and children other than tr are left out. With fixedrows at 1 and four tr
  // children, index 0 is skipped and the result is 3; a null list gives 0.
  std::size_t n = 0;
  const int fixed = list ? list.get_attribute_int(L"fixedrows", 0) : 0;
  for (unsigned i = 0; list && i < list.children_count(); ++i)
    if (static_cast<int>(i) >= fixed && list.child(i).tag() == L"tr") ++n;
  return n;
}
}  // namespace

// Returns true only after telling the user that the return is in screening. Without a selection it
// returns false, so callers have to test the id themselves. A found row becomes current_;
// otherwise current_ keeps its previous value.
bool CSellbackCheckWindow::RefusedInScreening() {
  element row;
  if (sbl::GetCheckedSellbackId(list_, &row) == -1) return false;
  current_ = row;
  if (row.get_attribute_int(L"data-bSFManual", 0) != 1) return false;
  sbl::Tell(hwnd(), L"退换单退货处于人工确认中,不能进行该修改操作");
  return true;
}

// Side 0 is the returned goods and 1 the exchange goods, and a record id of 0 asks for a new line.
// The map is a local passed by address, which holds because the modal call returns after the
// editor has closed. True means the editor answered 1.
bool CSellbackCheckWindow::RunLineEditor(int side, int recId, int sellbackId) {
  json::value map = json::value::make_map();
  map.set_item("bSendback", json::value(side));
  map.set_item("nRecID", json::value(recId));
  map.set_item("nSellbackID", json::value(sellbackId));
  return RunWindowModalByName("SellbackCheckGoodsDetailWindow", hwnd(), &map, nullptr) == 1;
}

// The editor saved the line with the totals and its log row: the list only shows them.
void CSellbackCheckWindow::AfterLineChange(int side, int sellbackId) {
  const element lines = side ? send_ : back_;
  try {
    if (lines) lines.xcall("refresh", {});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
  // Runs even when the pane could not be refreshed, so the row in the main list still gets its new
  // values. It relies on current_, which RefusedInScreening or CurrentId set before the editor
  // opened.
  RebindRow(sellbackId);
}

void CSellbackCheckWindow::AddLine(int side) {
  const int id = CurrentId();
  if (id == -1) return sbl::Tell(hwnd(), L"请选中要添加的退换单!");
  if (RefusedInScreening()) return;
  if (!RunLineEditor(side, 0, id)) return;
  AfterLineChange(side, id);
  // Counted after AfterLineChange refreshed the pane, so a count of 1 means the line just added is
  // the first: going from 0 to 1 continues, going from 1 to 2 returns here.
  if (side != 1 || ReviewLineCount(send_) != 1) return;
  // The first exchange line takes the shop and warehouse chosen beforehand.
  try {
    ExecuteSql("update g_sellback_list set ShopID=:ShopID, WareHouseID=:WareHouseID where SellbackID=:SellbackID",
               {GetCtrlInt(this, "#shop", 0), GetCtrlInt(this, "#warehouse", 0), id});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

void CSellbackCheckWindow::ChangeLine(int side) {
  const element lines = side ? send_ : back_;
  const std::vector<element> rows = sbl::CheckedRows(lines);
  if (rows.empty()) return sbl::Tell(hwnd(), side ? L"请选中要修改的换货货品!" : L"请选中要修改的退货货品!");
  // When several lines are checked, the first one is edited.
  const int recId = rows.front().get_attribute_int(L"rec_id", 0);
  if (RefusedInScreening()) return;
  const int id = CurrentId();
  if (id <= 0) return;
  if (!RunLineEditor(side, recId, id)) return;
  AfterLineChange(side, id);
}

void CSellbackCheckWindow::DeleteLine(int side) {
  if (RefusedInScreening()) return;
  const element lines = side ? send_ : back_;
  const std::size_t count = ReviewLineCount(lines);
  if (count == 0) return;
  // A return must keep at least one returned line, so the last one is refused before the user is
  // asked. Exchange lines have no such minimum and may all be deleted.
  if (side == 0 && count == 1) return sbl::Tell(nullptr, sbe::kLastReturnedLine);
  const std::vector<element> rows = sbl::CheckedRows(lines);
  if (rows.empty()) return sbl::Tell(hwnd(), side ? L"请选中要删除的换货货品!" : L"请选中要删除的退货货品!");
  if (!sbl::Ask(hwnd(), side ? L"确认删除该换货货品!" : L"确认删除该退货货品!")) return;
  const int recId = rows.front().get_attribute_int(L"rec_id", 0);
  const int id = CurrentId();
  if (id <= 0) return;
  const sbe::EditResult r = sbe::DeleteLine(id, side, recId);
  // The delete call can refuse the last returned line too, since the pane may be out of date. That
  // refusal is shown without an owner window, like the same message above.
  if (r.code != 0) return sbl::Tell(r.msg == sbe::kLastReturnedLine ? nullptr : hwnd(), r.msg);
  AfterLineChange(side, id);
}

void CSellbackCheckWindow::OnShopChanged() { ChangeExchangePlace("#shop", "ShopID", L"确认更改所在店铺？"); }

void CSellbackCheckWindow::OnWarehouseChanged() {
  ChangeExchangePlace("#warehouse", "WareHouseID", L"确认更改所在仓库？");
}

// Shared by the shop and warehouse dropdowns. It runs after the user has already changed the
// control, so the new value is either stored or, when the question is declined, replaced by the
// one on the server.
void CSellbackCheckWindow::ChangeExchangePlace(const char* selector, const char* column, const wchar_t* question) {
  const int id = CurrentId();
  if (RefusedInScreening()) return;
  if (id <= 0) return;
  try {
    // Without exchange lines the choice waits for the first one.
    if (!SalesServiceUtils::HasExchangeGoods(id)) return;
    const std::string col = column;  // one of two fixed column names
    if (sbl::Ask(hwnd(), question)) {
      // A column name cannot be a bound parameter, so it is joined into the text, while the value
      // and the id are bound.
      ExecuteSql("update g_sellback_list set " + col + "=:Value where SellbackID=:SellbackID",
                 {GetCtrlInt(this, selector, 0), id});
      return;
    }
    int stored = 0;
    ForEachServerRow(
        "select " + col + " from g_sellback_list where SellbackID=:SellbackID",
        [&](const soci::row& r) {
          stored = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {id});
    // Without this, a declined change would leave the dropdown showing a choice that was not
    // saved.
    SetCtrlInt(this, selector, stored);
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

void CSellbackCheckWindow::OnSetFlag() {
  try {
    // The list itself is handed over along with the flag, so which returns are marked is decided
    // inside the call.
    SalesServiceUtils::SetSellbackFlag(GetCtrlInt(this, "#sel_flag", 0), hwnd(), list_);
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

void CSellbackCheckWindow::OnNewFlag() {
  int kind = 9;
  if (RunWindowModalByName("FlagWindow", hwnd(), &kind, nullptr) != 1) return;
  try {
    // The dropdown is refreshed before the list, so the changed flags can be chosen as soon as the
    // window returns to the user. Both wait for result 1 from the flag window.
    if (element flags = FindCtrl(this, "#sel_flag")) flags.xcall("refresh", {});
    if (list_) list_.xcall("refresh", {});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

QV_REGISTER_WINDOW(CSellbackCheckWindow);
