// The blocked packs. Searches bind their patterns; a member search filters the list by
// the FitIDs the server returned, written from integers. A restore that fails midway
// keeps the packs done before and tells the user.
#include "goods/goodsfit_block/goodsfit_block_window.h"

#include <exception>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/goods_count.h"
#include "services/goods_utils/goods_queries.h"
#include "services/list_export/list_export.h"
#include "services/stock_utils/stock_queries.h"

using htmlayout::dom::element;

namespace goods_fit_block {

std::string ContainsPattern(const std::wstring& text) {
  std::string out = "%";
  // Going byte by byte is sound in UTF-8: the bytes of a multi-byte character are 0x80 or higher,
  // so none can be mistaken for a backslash. The text a\b becomes %a\\b%.
  for (char c : qv::WideToUtf8(text)) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

}  // namespace goods_fit_block

namespace {

constexpr const char* kAllBlockedFits = "goods_mgr__all_goodsfit_block";

void FitBlockErrorBox(const std::exception& e) {
  win::MessageBoxW(nullptr, db::ErrorMessageW(e).c_str(), L"ERROR", win::MB_ICONERROR);
}

// Binds the pattern as the statement's one value and collects the first column of the rows. The
// callback returns true to get the next row; an empty vector means that nothing matched.
std::vector<int> BlockedFitIds(const char* key, const std::string& pattern) {
  std::vector<int> ids;
  ForEachServerRow(key, [&](const soci::row& r) {
    ids.push_back(static_cast<int>(db::CellInt(r, 0)));
    return true;
  }, {db::SqlValue(pattern)});
  return ids;
}

}  // namespace

const WindowClassRegistration& CGoodsFitBlockWindow::Registration() {
  static const WindowClassRegistration r{"GoodsFitBlockWindow", "CGoodsFitBlockWindow",
                                         L"goods_mgr/goods_fit/goodsfit_block.html", L"停用组合装", 1000, 800,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsFitBlockWindow::~CGoodsFitBlockWindow() {
  list_ = element();
  detail_ = element();
}

void CGoodsFitBlockWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#goodsfit_list");
  detail_ = FindCtrl(this, "#goodsfit_detail");
  try {
    BindAll();
  } catch (const std::exception& e) {
    FitBlockErrorBox(e);
  }
}

bool CGoodsFitBlockWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  // Windows uses the low four bits of wParam in WM_SYSCOMMAND itself, so they are masked off
  // before the comparison with SC_CLOSE. A ModalResult other than -1 is left alone, and without a
  // restore the base class handles the close.
  if (msg == win::WM_SYSCOMMAND && (wParam & 0xFFF0) == win::SC_CLOSE && restored_ && ModalResult == -1) {
    CloseWithResult(this, 1);
    return true;
  }
  return CBaseWindow::OnMessage(msg, wParam, lParam);
}

bool CGoodsFitBlockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsFitBlockWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodsfit_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancelblock", BUTTON_CLICK, &W::OnRestore),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_fitdetail", BUTTON_CLICK, &W::OnExportMembers),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsFitBlockWindow::BindAll() {
  if (list_) list_.xcall("page_bind", {json::value(kAllBlockedFits)});
}

void CGoodsFitBlockWindow::OnSearch() {
  // The member table goes first, because it belongs to a pack that the new result may not contain.
  if (detail_) ClearListElement(detail_, true);
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  const int mode = GetCtrlInt(this, "#search_cause", 0);
  if (text.empty()) {
    ShowMessage(false, L"请输入要搜索的内容", hwnd());
    win::SetFocus(hwnd());
    if (element box = FindCtrl(this, "#search_item")) box.set_focus();
    return;
  }
  const std::string pattern = goods_fit_block::ContainsPattern(text);
  try {
    // Modes 1 and 2 search by member in two steps: one query finds the pack ids, then the list is
    // bound with a filter on them. No ids means an empty list, so the second query is skipped.
    // Modes 3 to 5 bind a single statement with the pattern, and another mode leaves key null and
    // brings the full list back.
    if (mode == 1 || mode == 2) {
      const std::vector<int> ids = BlockedFitIds(mode == 1 ? "goods_mgr_getfitid_byname" : "goods_mgr_getfitid_byno", pattern);
      if (ids.empty()) {
        if (list_) ClearListElement(list_, true);
        return;
      }
      db::SqlFilter f;
      f.AddIdList("g.GoodsID", ids);
      list_.xcall("page_bind", {json::value(mode == 1 ? "goods_mgr__getfit_byname_block" : "goods_mgr__getfit_byno_block"),
                                f.ToValue()});
      return;
    }
    const char* key = mode == 3   ? "goods_mgr__getfit_by_fitname_block"
                      : mode == 4 ? "goods_mgr__getfit_by_fitno_block"
                      : mode == 5 ? "goods_mgr__getfit_byremark_block"
                                  : nullptr;
    if (!key)
      BindAll();
    else
      list_.xcall("page_bind", {json::value(key), json::value(pattern)});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CGoodsFitBlockWindow::OnSearchCancel() {
  try {
    BindAll();
  } catch (const std::exception& e) {
    FitBlockErrorBox(e);
  }
}

void CGoodsFitBlockWindow::ShowMembers() {
  // A row click and a warehouse change both end here. The stock figure needs a chosen warehouse,
  // so it is skipped for 0, while the member table is bound either way and gets the 0 passed on.
  const int warehouse = GetCtrlInt(this, "#sel_warehouse", 0);
  if (warehouse > 0)
    BasicTools::SetGoodsCountValue("#txt_stock", StockUtils::GetFitGoodsStock(current_, warehouse), this);
  if (detail_)
    detail_.xcall("bind", {json::value("goods_mgr__get_goodsfitdetail_byid"), json::value(warehouse),
                           json::value(current_)});
}

// The event can come from a cell or something inside it, so the walk climbs to the nearest tr.
// That row must sit directly in list_ and not be the header; otherwise current_ stays as it was
// and false leaves the event to other handlers.
bool CGoodsFitBlockWindow::OnRowClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  while (row && row.tag() != L"tr") row = row.parent();
  if (!row || row.parent() != list_ || row.test(L".header")) return false;
  current_ = goods_pick::RowId(row);
  ShowMembers();
  return true;
}

void CGoodsFitBlockWindow::OnWarehouse() {
  // A value of 0 or less names no warehouse, so the members and stock on screen stay.
  if (GetCtrlInt(this, "#sel_warehouse", 0) <= 0) return;
  ShowMembers();
}

// Each ticked pack gets its own transaction. With three packs ticked and the second failing, the
// first stays restored and the third is not tried.
void CGoodsFitBlockWindow::OnRestore() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return ShowMessage(false, L"请选择要恢复的组合装", hwnd());
  for (const element& row : rows) {
    const int id = goods_pick::RowId(row);
    // A pack's restore and its log row stand or fall together; the packs done before stay.
    const db::GuardedResult r = db::GuardedChange(
        "pack restore",
        [&] {
          // The guard, the update and the log row have to work on the same session; a statement
          // sent over another one would be outside this transaction and survive its rollback.
          CTransactionGuard guard(CreateDbConnection());
          ExecuteWithValues(*CreateDbConnection(), "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=:GoodsID", {id});
          GoodsUtils::InsertGoodsEditLog(id, L"恢复正常使用");
          guard.Commit();
        },
        [&] {
          bool open = false;
          ForEachServerRow("SELECT 1 FROM g_goods_goodslist WHERE GoodsID=:GoodsID AND bBlockUp=0",
                           [&](const soci::row&) { return open = true, false; }, {id});
          return open;
        });
    // readBack means the success was learned from the second query and not from the change's own
    // reply. The user is told so, and the loop goes on with the next pack.
    if (r.outcome == db::GuardedOutcome::kDone) {
      restored_ = true;
      if (r.readBack) ShowMessage(false, std::wstring(kLostReplyStored) + L"组合装已恢复", hwnd());
      continue;
    }
    if (TellSaveOutcome(r, L"", L"网络中断，组合装未恢复，已重新连接，请重试", L"网络错误，请重试",
                        [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); }) == SaveTold::kUnknown) {
      // With an unknown outcome the pack may well be restored, so it counts towards the window's
      // result of 1, and the list is read again to show what the server holds. The loop then
      // stops, as it does after a plain failure.
      restored_ = true;
      if (list_) list_.xcall("refresh", {});
    }
    return;
  }
  if (list_) list_.xcall("refresh", {});
}

void CGoodsFitBlockWindow::OnExport() {
  try {
    // The converter rewrites one column for the exported list: bBlockUp turns from 1 into 是 and
    // from 0 into 否. Another value in that column, and the other fields, pass through unchanged.
    ListExport::ExportListData(list_, hwnd(), {}, [](const std::wstring& field, const std::wstring& value) {
      if (field == L"bBlockUp") return value == L"1" ? std::wstring(L"是") : value == L"0" ? std::wstring(L"否") : value;
      return value;
    });
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CGoodsFitBlockWindow::OnExportMembers() {
  try {
    ListExport::ExportListData(detail_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CGoodsFitBlockWindow);
