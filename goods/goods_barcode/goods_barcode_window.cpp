/*
 * Runs the barcode list window, where the searches bind different statement keys to one list
 * element, list_. OnCreate looks that element up and binds the full list; if the page has no such
 * element, Bind and Refresh do nothing. Adding and changing run a modal window and read the list
 * again on its result 1. Deleting goes through a guarded run with its own count query, and the
 * outcome told decides whether the list is read again.
 */
#include "goods/goods_barcode/goods_barcode_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/db_list/page_bind.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/goods_utils/goods_imports.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace goods_barcode {

// Modes count from 1 and the table from 0, so mode 3 reads modes[2]: the by-spec statement with a
// LIKE pattern. For a mode outside 1 to 6 likePattern keeps its old value, so the caller must test
// the key first. likePattern may be null.
const char* SearchKey(int mode, bool* likePattern) {
  struct Mode {
    const char* key;
    bool like;
  };
  static const Mode modes[] = {
      {"goods_barcode__get_byname", true},        {"goods_barcode__get_byno", false},
      {"goods_barcode_get_byspec", true},         {"goods_barcode_get_byspecbarcode", false},
      {"goods_barcode_get_byshortname", true},    {"goods_barcode_get_bybarcode", false},
  };
  if (mode < 1 || mode > 6) return nullptr;
  if (likePattern) *likePattern = modes[mode - 1].like;
  return modes[mode - 1].key;
}

void DeleteBarcodes(soci::session& session, const std::vector<int>& recIds) {
  // An empty list would produce "IN ()", which is not a valid condition.
  if (recIds.empty()) return;
  ExecuteWithValues(session, "DELETE FROM g_goods_barcode WHERE RecID IN (" + JoinIntsA(",", recIds) + ")");
}

}  // namespace goods_barcode

namespace {

constexpr const char* kAllBarcodeRows = "goods_barcode__all_goodslist";

}  // namespace

const WindowClassRegistration& CGoodsBarCodeWindow::Registration() {
  static const WindowClassRegistration r{"GoodsBarCodeWindow",
                                         "CGoodsBarCodeWindow",
                                         L"goods_mgr/goods_barcode/goods_barcode.html",
                                         L"货品条码",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CGoodsBarCodeWindow::~CGoodsBarCodeWindow() = default;

void CGoodsBarCodeWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#goods_list");
  if (!list_) return;
  json::value answer;
  // A map with a "code" in it is taken as a failure and its "error" text is shown; any other
  // answer counts as a filled list.
  list_.xcall("page_bind", {json::value(kAllBarcodeRows)}, &answer);
  if (answer.is_map() && !answer.get_item("code").is_undefined())
    win::MessageBoxW(nullptr, ValueToText(answer.get_item("error"), L"", false).c_str(), L"ERROR",
                     win::MB_ICONERROR);
}

bool CGoodsBarCodeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsBarCodeWindow;
  // Built once and ended by the empty entry. A double click and the change button share OnChange,
  // and the delete button and the menu item share OnDelete, so those handlers work from the
  // checked rows and not from the event's target.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_goods", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_goods", BUTTON_CLICK, &W::OnChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_goods", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del_goodsbarcode", MENU_ITEM_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_goods", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_goods", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_repet", BUTTON_CLICK, &W::OnDuplicates),
      {},
  };
  // The base class sees an event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// A statement that takes no value, such as kAllBarcodeRows, is bound with the default empty json
// value.
void CGoodsBarCodeWindow::Bind(const char* key, const json::value& value) {
  if (!list_) return;
  PageBind(list_, key, value);
}

void CGoodsBarCodeWindow::Refresh() {
  if (list_) list_.xcall("refresh", {});
}

void CGoodsBarCodeWindow::Say(const std::wstring& text) {
  goods_pick::Say(hwnd(), text);
}

// --- Searches -------------------------------------------------------------------------

// The typed text is bound as the statement's one value, never written into it.
void CGoodsBarCodeWindow::OnSearch() {
  // Trimmed first, so a text of blanks is refused like an empty one instead of being searched for.
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return Say(L"请输入要搜索的内容");
  bool like = false;
  const char* key = goods_barcode::SearchKey(GetCtrlInt(this, "#search_cause", 0), &like);
  // A missing search mode reads as 0, which has no key; the list then stays as it is.
  if (!key) return;
  // The LIKE modes get a pattern made from the typed text; the others compare with the trimmed
  // text itself, as UTF-8.
  Bind(key, json::value(like ? goods_pick::TypedLikePattern(text) : qv::WideToUtf8(text)));
}

// Goes back to the full list; the chosen search mode stays selected for the next search.
void CGoodsBarCodeWindow::OnSearchCancel() {
  SetCtrlText(this, "#search_item", L"");
  Bind(kAllBarcodeRows);
}

// Duplicates open in a common detail window, so the rows and the search in this list stay as they
// are. An exception ends here as a message.
void CGoodsBarCodeWindow::OnDuplicates() {
  try {
    MoneyUtils::OpenCommonDetailWindow(L"重复条码", {}, hwnd(), "goods_barcode__repet", json::value());
  } catch (const std::exception&) {
    ShowMessage(false, L"查询重复条码失败", nullptr);
  }
}

// --- Add, change, delete --------------------------------------------------------------

void CGoodsBarCodeWindow::OnNew() {
  if (RunWindowModalByName("GoodsBarCodeNewWindow", hwnd(), nullptr, nullptr) == 1) Refresh();
}

// With several rows checked only the first is changed. The dialog gets the address of the local
// recId, which stays valid because the modal run ends before this method returns.
void CGoodsBarCodeWindow::OnChange() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) return Say(L"请选择要修改的货品条码");
  int recId = goods_pick::RowId(row);
  if (RunWindowModalByName("GoodsBarCodeNewWindow", hwnd(), &recId, nullptr) == 1) Refresh();
}

// Collects the ids only after the question is confirmed. One default barcode among the checked
// rows stops the whole delete before any statement runs, so the user must uncheck it and start
// again.
void CGoodsBarCodeWindow::OnDelete() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(L"请选择要删除的条码!");
  if (!goods_pick::Ask(hwnd(), L"确定删除所选中的货品条码?")) return;
  std::vector<int> ids;
  for (const element& row : rows) {
    const element mark = row.find_first(L"[field=bAcBar]");
    // The default mark is read from the row's cell on the page, not from the server; a row without
    // that cell counts as not default.
    if (mark && Trim(mark.text()) == L"是") return Say(L"选择的条码中有默认条码，不能删除");
    ids.push_back(goods_pick::RowId(row));
  }
  const db::GuardedResult r = db::GuardedChange(
      "barcode delete", [&] { goods_barcode::DeleteBarcodes(*CreateDbConnection(), ids); },
      [&] {
        // Starts at -1, so a count that brings no row is not mistaken for 0 rows left. With three
        // ids, 0 left means the delete took effect; 1 to 3 left means it did not do so in full.
        long long left = -1;
        ForEachServerRow("SELECT COUNT(*) FROM g_goods_barcode WHERE RecID IN (" + JoinIntsA(",", ids) + ")",
                         [&](const soci::row& row) {
                           left = db::CellInt(row, 0);
                           return false;
                         });
        return left == 0;
      });
  const SaveTold told =
      TellSaveOutcome(r, L"", L"网络中断，条码未删除，已重新连接，请重试", L"网络错误，请重试", [this](const std::wstring& t) { Say(t); });
  // An unknown outcome refreshes too, because the rows may be gone already; after the other
  // outcomes the list stays as shown.
  if (told == SaveTold::kSaved || told == SaveTold::kUnknown) Refresh();
}

// --- Import and export ----------------------------------------------------------------

// The import stages in the run's own temporary copy of g_temp_import_barcode, so the
// shared table is not emptied: another workstation may be importing through it.
// A run whose answer never came was told "已重新读取": the list reads itself again.
void CGoodsBarCodeWindow::OnImport() {
  if (GoodsUtils::ImportBarcodes(hwnd()) == ListImport::ImportEnd::kNotKnown) Refresh();
}

// Exports from the list element itself; an exception is shown with its own message text instead of
// leaving the handler.
void CGoodsBarCodeWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

QV_REGISTER_WINDOW(CGoodsBarCodeWindow);
