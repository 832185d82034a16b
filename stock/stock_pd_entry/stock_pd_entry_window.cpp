// The count entry of an open stocktaking sheet and its confirm on the server.
#include "stock/stock_pd_entry/stock_pd_entry_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/goods_queries.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"
#include "stock/common/stocktaking.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
constexpr char kInfoKey[] = "stock_pd__get_info_by_pdid";
constexpr char kLinesKey[] = "stock_pd__get_pddetail_for_entry";

// A missing row or field gives an empty element. ValueOf turns that into empty text and SetValueOf
// ignores it, so callers can chain these helpers without testing each step.
element CountEdit(const element& row) {
  return row ? row.find_first(L"[field='StockPd']") : element();
}
element RemarkEdit(const element& row) {
  return row ? row.find_first(L"[field='Remark']") : element();
}
std::wstring ValueOf(const element& edit) {
  return edit ? edit.get_value().to_string() : std::wstring();
}
void SetValueOf(const element& edit, const std::wstring& text) {
  if (edit) edit.set_value(json::value(text));
}
}  // namespace

namespace stock_pd_entry {
std::wstring CountText(const std::wstring& count, bool integerDisplay) {
  std::wstring text = decimal(Trim(count)).ToWString(4);
  // Text without a decimal point must leave before the trimming, or "100" would shrink to "1".
  // With a point, the loop stops at it: "10.0000" becomes "10." and then "10", keeping the zero of
  // the ten.
  if (!integerDisplay || text.find(L'.') == std::wstring::npos) return text;
  while (!text.empty() && text.back() == L'0') text.pop_back();
  if (!text.empty() && text.back() == L'.') text.pop_back();
  return text;
}
}  // namespace stock_pd_entry

const WindowClassRegistration& CStockPdEntryWindow::Registration() {
  static const WindowClassRegistration r{"StockPdEntryWindow",
                                         "CStockPdEntryWindow",
                                         L"Stock/stock_pd/stock_pd_entry.html",
                                         L"盘点录入",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CStockPdEntryWindow::~CStockPdEntryWindow() {
  list_ = element();
  lastCount_ = element();
}

void CStockPdEntryWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#pddetail_list");
  int account = 0;
  try {
    // The indicator starts as null, so a query that yields no row is treated like a null value:
    // the account stays 0 and the dropdown is left alone.
    soci::indicator ind = soci::i_null;
    stocktaking::QueryPdAccountSetting(LocalConfigSession()), soci::into(account, ind);
    if (ind != soci::i_ok) account = 0;
  } catch (const std::exception&) {
    account = 0;  // the dropdown starts on its first account
  }
  if (account != 0) SetCtrlInt(this, "#sel_account", account);
}

bool CStockPdEntryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockPdEntryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_pd_select", BUTTON_CLICK, &W::OnChooseSheet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_stockcheckorder", BUTTON_CLICK, &W::OnReferCountSheets),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply_allrows", BUTTON_CLICK, &W::OnApplyToAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_zero", BUTTON_CLICK, &W::OnZeroEmpty),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockpd_showstyle", BUTTON_STATE_CHANGED, &W::OnShowStyle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &W::OnConfirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_FOCUS, "[field='StockPd']", FOCUS_GOT | SINKING, &W::OnCountFocus),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

bool CStockPdEntryWindow::IntegerDisplay() const {
  return GetCtrlBool(this, "#stockpd_showstyle");
}

std::vector<element> CStockPdEntryWindow::Rows() const {
  std::vector<element> out;
  if (!list_) return out;
  // select_all also finds rows nested deeper in the list. The parent test keeps the list's direct
  // children, so a table inside a cell does not count as another line.
  for (const element& r : list_.select_all(L"tr:not(.header)"))
    if (r.parent() == list_) out.push_back(r);
  return out;
}

bool CStockPdEntryWindow::OnCountFocus(const element& edit, void*) {
  // Remembers the edit itself, not its text, because OnApplyToAll needs it after the click has
  // moved the focus to the button. Returning false lets the focus event continue to the edit.
  lastCount_ = edit;
  return false;
}

void CStockPdEntryWindow::OnChooseSheet() {
  int pdId = 0;
  if (RunWindowModalByName("StockPdSelectWindow", hwnd(), &pdId, nullptr) != 1) return;
  try {
    // The bind below replaces the rows, so an edit remembered from the previous sheet must not
    // remain the source for OnApplyToAll.
    lastCount_ = element();
    if (const element info = FindCtrl(this, "#pd_info"))
      info.xcall("bind", {json::value(kInfoKey), json::value(pdId)});
    if (list_) list_.xcall("bind", {json::value(kLinesKey), json::value(pdId)});
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

void CStockPdEntryWindow::OnScan() {
  const std::wstring code = Trim(GetCtrlText(this, "#edt_barcode", L""));
  if (code.empty()) return;
  // Reports a failed scan and returns the focus to the barcode edit, leaving the code in place.
  // The callers return its void result to end the handler in one statement.
  const auto refocus = [this](const wchar_t* text) {
    Tell(hwnd(), text);
    SetCtrlState(this, "#edt_barcode", htmlayout::STATE_FOCUS, 0);
  };
  try {
    const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
    if (!hit.is_map()) return refocus(L"没有找到该条码对应的货品!");
    if (hit.get_item("bFit").get(0) == 1) return refocus(L"盘点录入不支持扫描组合装");
    const int specId = hit.get_item("SpecID").get(0);
    std::vector<element> rows;
    // A barcode identifies the SKU but not the position, so a sheet that holds the SKU in several
    // positions gives several matches. Those rows are checked for the user and no count is
    // changed.
    for (const element& r : Rows())
      if (r.get_attribute_int(L"data-SpecID", 0) == specId) rows.push_back(r);
    if (rows.empty()) return refocus(L"该商品不在盘点单中存在!");
    if (rows.size() > 1) {
      list_.xcall("unselect_all", {});
      for (const element& r : rows) r.set_state(htmlayout::STATE_CHECKED, 0);
      Tell(hwnd(), L"该商品在盘点单中存在多个货位,请手工录入!");
      return;
    }
    const element edit = CountEdit(rows[0]);
    // A scan counts whole pieces: the cast drops any fraction before one is added. A count of
    // 2.5000 becomes 2, then 3, shown as "3" or "3.0000" depending on the display option.
    const decimal whole(static_cast<long long>(decimal(Trim(ValueOf(edit))).ToDouble()));
    SetValueOf(edit, stock_pd_entry::CountText((whole + 1).ToWString(0), IntegerDisplay()));
    // Emptying the edit and focusing it again lets the next scan start at once.
    SetCtrlText(this, "#edt_barcode", L"");
    SetCtrlState(this, "#edt_barcode", htmlayout::STATE_FOCUS, 0);
    rows[0].scroll_to_view();
    BasicTools::UnselectAllRows(rows[0]);
  } catch (const std::exception&) {
    Tell(hwnd(), stocktaking::kNetworkErrorText);
  }
}

void CStockPdEntryWindow::OnApplyToAll() {
  if (!lastCount_) return;
  // The value is read at the click, so edits made since the focus arrived are included. It then
  // overwrites the count in each row, filled or not.
  const std::wstring text = decimal(Trim(ValueOf(lastCount_))).ToWString(4);
  for (const element& r : Rows()) SetValueOf(CountEdit(r), text);
}

void CStockPdEntryWindow::OnZeroEmpty() {
  const std::wstring zero = IntegerDisplay() ? L"0" : L"0.0000";
  for (const element& r : Rows()) {
    const element edit = CountEdit(r);
    // Fills blanks only; counts already entered, including a typed zero, stay as they are.
    if (Trim(ValueOf(edit)).empty()) SetValueOf(edit, zero);
  }
}

void CStockPdEntryWindow::OnShowStyle() {
  const bool whole = IntegerDisplay();
  for (const element& r : Rows()) {
    const element edit = CountEdit(r);
    const std::wstring text = Trim(ValueOf(edit));
    // A blank means that nothing was entered, so it is left blank and not turned into a zero by
    // the conversion to decimal.
    if (!text.empty()) SetValueOf(edit, stock_pd_entry::CountText(text, whole));
  }
}

void CStockPdEntryWindow::OnReferCountSheets() {
  const int pdId = GetCtrlInt(this, "#edit_pdid", 0);
  if (pdId <= 0) {
    Tell(hwnd(), L"请选择盘点单");
    return;
  }
  std::vector<int> sheets;
  if (RunWindowModalByName("StockCheckSpecSelcetWindow", hwnd(), &sheets, nullptr) != 1 || sheets.empty())
    return;
  // The ids come from the picker's own list of integers.
  const std::string ids = stocktaking::CountSheetIdList(sheets);
  const int warehouse = GetCtrlInt(this, "#txt_warehouseid", 0);
  try {
    // The checks on warehouse, foreign lines and empty sheets all run before the first edit is
    // changed, so a refusal by any of them leaves the entered counts untouched.
    if (!stocktaking::CountSheetsOfWarehouse(ids, warehouse)) {
      Tell(hwnd(), L"所选的计数单不全是当前仓库的货位计数单，请重新选择");
      return;
    }
    const std::string pairs =
        "select distinct d.SpecID, d.PositionsID from g_stock_checkspec_detail d where "
        "d.StockCheckID in (" +
        ids + ")";
    // Counts the SKU and position pairs that have no line in this stocktaking sheet. Matching the
    // SKU alone is not enough, as the same SKU may stand in another position.
    const long long outside = stocktaking::CountOf(
        "select count(1) from (" + pairs +
            ") t where not exists (select 1 from g_stock_pddetail p where p.PdID=:PdID and p.SpecID=t.SpecID "
            "and p.PositionsID=t.PositionsID)",
        {pdId});
    if (outside > 0) {
      Tell(hwnd(), L"选中的计数单中存在 " + std::to_wstring(outside) + L" 条盘点单之外的单品或货位记录!");
      return;
    }
    // Counts distinct pairs, which is also the number of groups the paged query below returns, so
    // `total` can bound its offsets.
    const long long total = stocktaking::CountOf("select count(1) from (" + pairs + ") t", {});
    if (total == 0) {
      Tell(hwnd(), L"所选的计数单没有货品!");
      return;
    }
    const std::vector<element> rows = Rows();
    // Reads pages of 4000 groups: a total of 9000 gives offsets 0, 4000 and 8000. The order by SKU
    // and position keeps the pages from overlapping or skipping a group.
    for (long long offset = 0; offset < total; offset += 4000) {
      bool missing = false;
      ForEachServerRow(
          "select SpecID, PositionsID, SUM(GoodsCount) from g_stock_checkspec_detail where StockCheckID in "
          "(" +
              ids + ") group by SpecID, PositionsID order by SpecID, PositionsID limit " +
              std::to_string(offset) + ",4000",
          [&](const soci::row& r) {
            const int spec = static_cast<int>(db::CellInt(r, 0));
            const int position = static_cast<int>(db::CellInt(r, 1));
            for (const element& row : rows)
              if (row.get_attribute_int(L"data-SpecID", 0) == spec &&
                  row.get_attribute_int(L"data-PositionsID", 0) == position) {
                const element edit = CountEdit(row);
                // The counted sum is added to what the row already holds: 5 in the edit and 3 from
                // the sheets give 8.0000. Referring to the same sheets again therefore adds their
                // sum again.
                SetValueOf(edit, (decimal(Trim(ValueOf(edit))) + decimal(db::CellText(r, 2))).ToWString(4));
                return true;
              }
            // The earlier check compared the pairs with the sheet's lines on the server; this one
            // catches a pair that has no row on screen.
            missing = true;
            return false;
          });
      if (missing) {
        Tell(hwnd(), L"盘点单加载过程发生异常，未找到对应货位的货品!");
        return;
      }
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"引用计数单失败");
  }
}

void CStockPdEntryWindow::OnConfirm() {
  const int pdId = GetCtrlInt(this, "#edit_pdid", 0);
  if (pdId <= 0) {
    Tell(hwnd(), L"请选择盘点单");
    return;
  }
  const int account = GetCtrlInt(this, "#sel_account", 0);
  try {
    LocalConfigSession() << "insert or replace into config(key, value) values('PDAcountID', ?)",
        soci::use(account);
  } catch (const std::exception&) {
    // Only the workstation's next default; the count goes on.
  }
  const std::vector<element> rows = Rows();
  // The texts are checked before the progress window and the transaction start, so a bad number
  // costs no server work. A blank passes here and is handed on as empty text.
  for (const element& r : rows) {
    const std::wstring count = Trim(ValueOf(CountEdit(r)));
    if (!count.empty() && !IsDecimalText(count)) {
      Tell(hwnd(), count + L" : 输入数量不合法");
      return;
    }
  }
  ShowProgress(L"正在录入盘点数据...", hwnd());
  std::wstring refusal;
  // The first function makes the change. The second looks up whether the sheet is counted, which
  // can answer the question when the connection failed around the commit.
  const db::GuardedResult r = db::GuardedChange(
      "stocktaking count",
      [&] {
        // Cleared at the start of the change so that the text left afterwards belongs to its
        // latest run.
        refusal.clear();
        soci::session& s = *CreateDbConnection();
        // All chunks or none: a refusal midway takes the earlier chunks back.
        CTransactionGuard guard(&s);
        stocktaking::PdEntryChunks chunks(s, pdId, account, static_cast<int>(rows.size()), UpdateProgress);
        // A refused Add just ends the loop. Finish must still be called, since its result decides
        // between commit and rollback for the whole sheet.
        for (const element& row : rows)
          if (!chunks.Add(static_cast<int>(row.get_attribute_int(L"rec_id", 0)),
                          row.get_attribute_int(L"data-PositionsID", 0), ValueOf(CountEdit(row)),
                          ValueOf(RemarkEdit(row))))
            break;
        if (!chunks.Finish()) {
          refusal = chunks.Refusal();
          guard.Rollback();
          return;
        }
        guard.Commit();
      },
      [&] { return stocktaking::SheetCounted(pdId); });
  CloseProgress();
  // A refusal returns normally from the change, so the outcome alone looks like success and the
  // text has to be tested first. A result that rests on the read-back goes on to TellSaveOutcome
  // instead.
  if (!refusal.empty() && r.outcome == db::GuardedOutcome::kDone && !r.readBack) {
    Tell(hwnd(), refusal);
    return;
  }
  const stock_saves::SaveTold told = stock_saves::TellSaveOutcome(
      hwnd(), r, L"盘点完成", L"网络中断，盘点未保存，已重新连接，请重新盘点",
      L"盘点发生未知错误:" + qv::Utf8ToWide(r.message));
  // When nothing was saved, the entered counts stay on screen for another attempt.
  if (told == stock_saves::SaveTold::kNotSaved || told == stock_saves::SaveTold::kFailed) return;
  // A count that may be booked is not offered for a second one: the sheet is chosen again.
  if (list_) ClearListElement(list_, true);
  lastCount_ = element();
  // Also empties the hidden inputs, so that values of the finished sheet do not remain in the
  // form.
  if (const element body = FindCtrl(this, "body"))
    for (const element& edit : body.select_all(L"input[type=text], input[type=hidden]"))
      SetValueOf(edit, L"");
  SetCtrlText(this, "#txt_warehouseid", L"");
}

QV_REGISTER_WINDOW(CStockPdEntryWindow);
