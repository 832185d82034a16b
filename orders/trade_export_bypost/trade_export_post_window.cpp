/*
 * Turns a scanned number into list rows: the text is trimmed and looked up, and an order the list
 * lacks becomes a clone of the page's template row. The rec_id attribute on the rows is the sole
 * record of which orders are present, so a deleted order can be scanned in again. Deleting,
 * clearing and exporting work on the list element without a query. A finished scan empties and
 * focuses the input for the next one.
 */
#include "orders/trade_export_bypost/trade_export_post_window.h"

#include "orders/common/scan_desk.h"

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/list_io.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {
// Names the lookup, its data columns and the row binding alike, so the three calls in
// AddScannedOrders have to share it.
const char kScanKey[] = "trade_export__bypost";
}  // namespace

const WindowClassRegistration& CTradeExportPostWindow::Registration() {
  static const WindowClassRegistration r{"TradeExportPostWindow", "CTradeExportPostWindow",
                                         L"trade/trade_export/trade_export_bypost.html", L"订单导出", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CTradeExportPostWindow::~CTradeExportPostWindow() { ScanList = element(); }

void CTradeExportPostWindow::OnCreate(void*) {
  ScanList = FindCtrl(this, "#tab_sorter_trade");
  // The page is laid out only after creation; focus then, so the first scan lands.
  scan_desk::FocusLater(this, "#edit_post");
}

std::wstring CTradeExportPostWindow::ScanText(const std::wstring& typed) { return TrimChars(L" \t\r\n", typed); }

db::GuardedResult CTradeExportPostWindow::AddScannedOrders(const element& list, const element& templ,
                                                          const std::string& scanned) {
  // A retried read skips the rows the first attempt added, by their order id.
  return db::GuardedRead(kScanKey, [&] {
    // The ids the list holds, read once a scan: a selector per result row would walk
    // every cell of a long list.
    std::unordered_set<std::wstring> held;
    // Built inside the retried part, so a second attempt starts from the list as the first one
    // left it. Children without the attribute are passed over.
    for (unsigned i = 0; list && i < list.children_count(); ++i)
      if (const wchar_t* id = list.child(i).get_attribute(L"rec_id")) held.insert(id);
    std::vector<std::string> fields;
    std::set<std::string> dataColumns;
    CollectDataColumns(kScanKey, dataColumns);
    ForEachServerRow(
        kScanKey,
        [&](const soci::row& row) {
          // False ends the reading: without a list or a template there is nowhere to put a row.
          if (!list || !templ) return false;
          const std::wstring id = qv::Utf8ToWide(db::CellText(row, 0));
          // insert reports false for an id held already, be it from an earlier scan or an earlier
          // row of this result; the row is skipped and reading goes on.
          if (!held.insert(id).second) return true;
          element line = templ.clone();
          // Index 1 keeps the header at 0 and puts the newest row on top: a result of A then B
          // stands as B, A. A list without children takes the row at 0.
          list.insert(line, list.children_count() > 0 ? 1 : 0);
          BindRowFields(fields, kScanKey, row, line, dataColumns);
          // The next scan collects this attribute into `held`; without it the same order would be
          // added twice.
          line.set_attribute(L"rec_id", id.c_str());
          return true;
        },
        {db::SqlValue(scanned)});  // one name, both places
  });
}

void CTradeExportPostWindow::FocusEdit() {
  // Emptied before the focus returns, so the next scan does not run on from the last number.
  SetCtrlText(this, "#edit_post", L"");
  SetCtrlState(this, "#edit_post", htmlayout::STATE_FOCUS, 0);
}

void CTradeExportPostWindow::OnInputTrade() {
  const std::wstring text = ScanText(GetCtrlText(this, "#edit_post", L""));
  if (text.empty()) {
    ShowMessage(false, L"物流单号为空！", hwnd());
    FocusEdit();
    return;
  }
  const db::GuardedResult r = AddScannedOrders(ScanList, FindCtrl(this, ".template tr"), qv::WideToUtf8(text));
  // On failure the number stays in the field for another try. A failed reconnect gets no further
  // message here.
  if (r.outcome != db::GuardedOutcome::kDone) {
    if (!r.reconnectFailed) ShowMessage(true, L"网络异常", hwnd());
    return;
  }
  if (ScanList) ScanList.update(true);
  FocusEdit();
}

void CTradeExportPostWindow::OnDeleteRows() {
  // A row counts as chosen by its checked state or by its check attribute. A missing list gives an
  // empty vector and ends at the message below, so ScanList exists from there on.
  std::vector<element> rows = ScanList ? ScanList.select_all(L"tr:checked,tr[check=1]") : std::vector<element>{};
  if (rows.empty()) {
    ShowMessage(false, L"请选择要删除的订单", hwnd());
    return;
  }
  if (!AskYesNo(nullptr, hwnd(), L"确定从列表中删除?")) return;
  // The rows were collected beforehand, so destroying one does not disturb the walk over the
  // others.
  for (element& row : rows) row.destroy();
  ScanList.update(true);
}

void CTradeExportPostWindow::OnClear() {
  if (!AskYesNo(nullptr, hwnd(), L"是否清空列表?")) return;
  ClearListElement(ScanList, true);
  FocusEdit();
}

void CTradeExportPostWindow::OnExport() { ExportFixedRowsByExcelApp(ScanList, hwnd(), L"订单导出", nullptr); }

bool CTradeExportPostWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CTradeExportPostWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_trade", BUTTON_CLICK, &W::OnInputTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_cell", BUTTON_CLICK, &W::OnDeleteRows),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeExportPostWindow);
