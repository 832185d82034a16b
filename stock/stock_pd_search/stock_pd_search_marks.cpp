// What the stocktaking sheet search attaches to sheets without changing their state:
// record flags, internal notes and fault records.
#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/record_flag.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/stock_utils/document_notes.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"
#include "stock/common/stocktaking.h"
#include "stock/stock_pd_search/stock_pd_search_window.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
// Used by OnNewFault and OnFaultFromRule, which both need a highlighted sheet.
constexpr wchar_t kNoSheetForFault[] = L"请选择要新建追责的盘点单！";

// Gives an empty element when the list is missing or no row is highlighted, so callers must test
// the result before they ask for its id. With several rows highlighted the first one counts.
element FirstHighlightedSheet(const element& list) {
  return list ? list.find_first(L":root > tr:checked") : element();
}
}  // namespace

// Stores the flag chosen in #sel_flag on each selected sheet, one by one, and repaints each row as
// soon as its own write is done, so a full success needs no list reload. Flag 0 means no flag: the
// row turns white with the title 无, and no flag is looked up.
void CStockPdSearchWindow::OnSetFlag() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要标记的记录");
    return;
  }
  const int flagId = GetCtrlInt(this, "#sel_flag", 0);
  std::wstring colour = L"#ffffff", title = L"无";
  // Colour and name are fetched before the first write, so a failed lookup leaves the sheets as
  // they were.
  try {
    if (flagId != 0) {
      const RecordFlag flag = BasicTools::GetRecordFlag(flagId);
      colour = flag.BgColor;
      title = flag.FlagName;
    }
  } catch (const std::exception&) {
    Tell(hwnd(), stocktaking::kNetworkErrorText);
    return;
  }
  // One statement per sheet: the flags set before a failure stay set.
  for (const element& row : rows) {
    const int pdId = stock_documents_list::RowId(row);
    const db::GuardedResult r = db::GuardedChange(
        "stocktaking sheet flag", [&] { ExecuteSql("stock_pd__update_aflag", {flagId, pdId}); },
        [&] {
          // The state text holds the status, a bar and the flag: in "-1|5" the part after the bar
          // is "5", which matches flag 5. An empty state counts as not stored.
          const std::string state = stocktaking::SheetState(pdId);
          return !state.empty() && state.substr(state.find('|') + 1) == std::to_string(flagId);
        });
    if (r.outcome != db::GuardedOutcome::kDone) {
      stock_saves::TellSaveOutcome(hwnd(), r, L"", L"网络中断，标记未保存，已重新连接，请重试",
                                   stocktaking::kNetworkErrorText);
      // The flags as stored, whatever this one did.
      if (r.outcome != db::GuardedOutcome::kFailed && list_) list_.xcall("refresh", {});
      return;
    }
    // A result found by reading back gets its own message; an ordinary success stays silent.
    if (r.readBack) Tell(hwnd(), std::wstring(stock_saves::kLostStored) + L"标记已设置");
    row.set_style_attribute(L"background-color", colour.c_str());
    row.set_attribute(L"title", title);
    // OnRowClick copies this attribute into #sel_flag, so without the update the next click on the
    // row would show its former flag.
    row.set_attribute(L"data-FlagID", std::to_wstring(flagId));
  }
}

// A result other than 1 from the flag window leaves the cache and the select as they are.
// Otherwise cached flags are dropped, so that OnSetFlag does not paint with an outdated colour or
// name.
void CStockPdSearchWindow::OnEditFlags() {
  int flagType = stocktaking::kPdFlagType;
  if (RunWindowModalByName("FlagWindow", hwnd(), &flagType, nullptr) != 1) return;
  BasicTools::ClearRecordFlagCache();
  if (const element flags = FindCtrl(this, "#sel_flag")) flags.xcall("refresh", {});
}

void CStockPdSearchWindow::OnNewNote() {
  if (stock_documents_list::AddNoteToChosen(hwnd(), list_, StockUtils::kStockCountNote, L"请选择盘点单!", L"内部便签") &&
      notes_)
    notes_.xcall("refresh", {});
}

void CStockPdSearchWindow::OnChangeNote() {
  stock_documents_list::ChangeChosenNote(hwnd(), notes_, StockUtils::kStockCountNote);
}

void CStockPdSearchWindow::OnNewFault() {
  const element row = FirstHighlightedSheet(list_);
  if (!row) {
    Tell(hwnd(), kNoSheetForFault);
    return;
  }
  SalesServiceUtils::OpenNewFault(kFaultFromStockCount, stock_documents_list::RowId(row), hwnd());
}

// Opens the new fault window filled with the text that the server function FN_RULE_READ returns
// for the first highlighted sheet and the clicked rule. The sheet's id goes into the placeholder
// called TradeID. A failed query stops here, before the window opens.
bool CStockPdSearchWindow::OnFaultFromRule(const element& item) {
  int ruleId = item.get_attribute_int(L"value", 0);
  const element row = FirstHighlightedSheet(list_);
  if (!row) {
    Tell(hwnd(), kNoSheetForFault);
    return true;
  }
  int pdId = stock_documents_list::RowId(row);
  std::wstring text;
  try {
    // The indicator lets the function return SQL NULL, which SOCI would otherwise raise as an
    // error. NULL gives an empty text and the window still opens.
    soci::indicator ind = soci::i_null;
    RunSql(*CreateDbConnection(), "SELECT FN_RULE_READ(:TradeID,:RuleID)"), soci::into(text, ind), soci::use(pdId),
        soci::use(ruleId);
    if (ind != soci::i_ok) text.clear();
  } catch (const std::exception&) {
    Tell(hwnd(), stocktaking::kNetworkErrorText);
    return true;
  }
  json::value source = json::value::make_map();
  source.set_item("SourceType", json::value(stocktaking::kPdFaultSource));
  source.set_item("SourceID", json::value(pdId));
  source.set_item("SourceInfo", json::value(text));
  RunWindowModalByName("FaultNewWindow", hwnd(), &source, nullptr);
  return true;
}
