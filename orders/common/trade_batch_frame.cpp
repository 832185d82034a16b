/*
 * Carries a batch command from the ticked rows of an order list to the server and back into the
 * same rows. Rows are collected and checked, their ids are joined into one text, and a procedure
 * answers with the orders it refused. The rows that were not refused are then patched, hidden or
 * removed in place, so the list needs no reload. Refusals are matched to rows either by order
 * number or by order id, depending on what the procedure returns. The row elements are held across
 * the whole run, and the pieces that show a box take the owner window.
 */
#include "orders/common/trade_batch_frame.h"

#include <cwchar>
#include <exception>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_state.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/record_flag.h"
#include "services/basic_tools/sys_config.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;

namespace TradeBatch {

// The cell order is fixed: number, reason, then the optional id. ShowRefusedReport reads the first
// two, RunBatchModify takes the first as the number, and LockOutcome expects the id in the third.
TradeErrorRow ReadRefusedRow(const soci::row& r, const char* idColumn) {
  TradeErrorRow row{qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "TradeNO"))),
                    qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "ErrorMsg")))};
  if (idColumn) row.push_back(qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, idColumn))));
  return row;
}

std::vector<element> CheckedRows(const element& list) {
  std::vector<element> out;
  if (!list) return out;
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (row.tag() != L"tr" || row.test(L".header")) continue;
    const wchar_t* check = row.get_attribute(L"check");
    // Either mark is enough, and the attribute must be exactly "1", so a row with check="0" counts
    // only through its state.
    if (row.get_state(htmlayout::STATE_CHECKED) || (check && std::wcscmp(check, L"1") == 0)) out.push_back(row);
  }
  return out;
}

// Looks at the live state alone; a row carrying just check="1" is passed over here although
// CheckedRows would take it.
element FirstCheckedRow(const element& list) {
  if (!list) return element();
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (row.tag() == L"tr" && !row.test(L".header") && row.get_state(htmlayout::STATE_CHECKED)) return row;
  }
  return element();
}

// "12abc" gives 12 and "abc" gives 0. Text beyond plus or minus 2147483647 also gives 0 instead of
// a number cut down to int, so a caller cannot tell such a value from a missing one.
int LeadingIntAttr(const element& e, const wchar_t* name) {
  const wchar_t* text = e ? e.get_attribute(name) : nullptr;
  if (!text) return 0;
  const long long v = std::wcstoll(text, nullptr, 10);
  return v > 2147483647LL || v < -2147483647LL ? 0 : static_cast<int>(v);
}

std::vector<int> RowIds(const std::vector<element>& rows) {
  std::vector<int> ids;
  ids.reserve(rows.size());
  for (const element& r : rows) ids.push_back(LeadingIntAttr(r, L"rec_id"));
  return ids;
}

std::wstring IdText(const std::vector<int>& ids) { return qv::Utf8ToWide(JoinIntsA(",", ids)); }

std::wstring CountQuestion(std::size_t count, const std::wstring& tail) {
  return L"确定要对选中的 " + std::to_wstring(count) + tail;
}

// The selector is anchored at the list itself, so a row of a table nested inside a cell cannot
// match by its rec_id.
element FindOrderRow(const element& list, int tradeId) {
  if (!list) return element();
  return list.find_first(L":root > tr[rec_id=\"" + std::to_wstring(tradeId) + L"\"]");
}

// The cell has to show the bare order number: the text is compared whole, and a row whose number
// is not found in the set is patched as passed.
void ForEachRowNotRefused(const std::vector<element>& rows, const std::set<std::wstring>& refusedNumbers,
                          const std::function<void(const element&)>& patch) {
  for (const element& row : rows)
    if (!refusedNumbers.count(GetElemText(row, "[field=TradeNO]"))) patch(row);
}

void ShowRefusedReport(const std::wstring& title, const std::wstring& reasonCaption, const TradeErrorRows& rows) {
  CErrorList report(title);
  report.SetHeader(L"订单编号", reasonCaption);
  // A row with fewer than two cells still gets its line, with blanks in place of what it lacks.
  for (const TradeErrorRow& r : rows) report.AddRow(r.size() > 0 ? r[0] : L"", r.size() > 1 ? r[1] : L"");
  ShowErrorList(report, nullptr);
}

std::vector<element> VisibleRows(const std::vector<element>& rows) {
  std::vector<element> out;
  for (const element& r : rows)
    if (!r.has_attribute(L"hidden") && r.is_visible()) out.push_back(r);
  return out;
}

namespace {
const wchar_t kCaption[] = L"雀洛管理系统";
const wchar_t kSameLogistics[] = L"所选择的订单必须是相同的物流";
}  // namespace

// Companies and warehouses are compared with those of the first row, not between neighbours. On
// false, `taken` may already hold the rows before the one that ended the run, so callers must not
// use it then.
bool CheckRows(win::HWND owner, const std::vector<element>& rows, const RowChecks& c, std::vector<element>& taken) {
  taken.clear();
  int logistic = 0, warehouse = 0;
  bool first = true;
  const bool sendBill = c.printed == PrintedGuard::SendBill;
  const wchar_t* flag = sendBill ? L"data-bPrintSndBill" : L"data-bPrintExpress";
  // -1 means not read yet; the setting is fetched only when a printed row turns up, so a selection
  // without one costs no read.
  int prevent = -1;   // trade_bPreventPrintTwice, read at the first printed row
  int printedAnswer = -1;  // the answer that holds for every printed row
  for (const element& row : rows) {
    if (c.sameLogistics) {
      // Without `requireLogistics`, 0 is compared like any other company: rows with 0 and 0 pass,
      // rows with 0 and 5 are refused.
      const int id = LeadingIntAttr(row, L"data-LogisticID");
      if (c.requireLogistics && id == 0) {
        ShowMessage(false, L"请先设置订单的配送物流", owner);
        return false;
      }
      if (first) logistic = id;
      else if (id != logistic) {
        ShowMessage(false, kSameLogistics, owner);
        return false;
      }
    }
    if (c.sameWarehouse) {
      const int id = LeadingIntAttr(row, L"data-warehouseid");
      if (first) warehouse = id;
      else if (warehouse != 0 && id != warehouse) {
        if (!AskYesNo(kCaption, owner, L"所选订单不全为同一仓库，是否继续？")) return false;
        // After a Yes the reference becomes 0, which switches the comparison off. With warehouses
        // 3, 3, 5, 7 the question comes once, at 5, and 7 passes unasked. A first row with
        // warehouse 0 has the same effect from the start.
        warehouse = 0;
      }
    }
    // Cleared before the printed guard, whose `continue` would skip it. The first row therefore
    // stays the reference even when the guard leaves it out.
    first = false;
    if (c.printed != PrintedGuard::None && LeadingIntAttr(row, flag) >= 1) {
      if (prevent < 0) prevent = BasicTools::GetSysConfigInt("trade_bPreventPrintTwice") != 0 ? 1 : 0;
      if (prevent == 1) {
        if (printedAnswer < 0)
          ShowMessage(false, sendBill ? L"订单已打印发货单，不可重复打印！" : L"订单已打印物流单，不可重复打印！",
                      owner);
        // Remembering the refusal keeps the message to one box, however many printed rows follow.
        printedAnswer = 0;
      } else if (printedAnswer < 0) {
        printedAnswer = AskYesNo(kCaption, owner,
                                 sendBill ? L"订单已打印发货单，确定重新打印吗？" : L"订单已打印物流单，确定重新打印吗？")
                            ? 1
                            : 0;
      }
      // Only the printed row is dropped; the loop goes on, so unprinted orders of the same
      // selection still reach `taken`.
      if (printedAnswer == 0) continue;
    }
    taken.push_back(row);
  }
  return true;
}

// One id cannot differ from itself, so fewer than two need no query. A database error is not
// caught here and reaches the caller.
bool CheckSameLogisticsOnServer(win::HWND owner, const std::vector<int>& ids, int logisticId) {
  if (ids.size() < 2) return true;
  bool other = false;
  ForEachServerRow(
      "SELECT 1 FROM g_trade_tradelist WHERE TradeID IN (" + JoinIntsA(",", ids) + ") AND LogisticID!=:LogisticID LIMIT 1",
      [&](const soci::row&) { return other = true, false; }, {logisticId});
  if (other) ShowMessage(false, kSameLogistics, owner);
  return !other;
}

bool CheckDeskIdText(win::HWND owner, const std::wstring& idText) {
  if (idText.size() <= kDeskIdTextLimit) return true;
  ShowMessage(false, L"一次所选订单过多，请重新选择", owner);
  return false;
}

// The set holds 0 for a refused row without a readable id, and LeadingIntAttr gives 0 for a list
// row without rec_id, so the two match each other.
std::set<int> RefusedIds(const TradeErrorRows& rows, std::size_t cell) {
  std::set<int> ids;
  for (const TradeErrorRow& r : rows)
    ids.insert(r.size() > cell ? static_cast<int>(std::wcstol(r[cell].c_str(), nullptr, 10)) : 0);
  return ids;
}

void HideRow(const element& row) {
  // Both the state and the attribute must go, because CheckedRows accepts either one: a hidden row
  // that kept a mark would be taken again by the next command.
  row.set_state(0, htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT);
  row.remove_attribute(L"check");
  if (!row.has_attribute(L"hidden")) row.set_attribute(L"hidden", L"");
}

void RemoveRowsNotRefused(const std::vector<element>& rows, const std::set<int>& refusedIds) {
  // The parent is fetched before the loop, since afterwards the first row may be destroyed. All
  // rows are taken to belong to this one list.
  const element list = rows.empty() ? element() : rows.front().parent();
  for (const element& row : rows)
    if (!refusedIds.count(LeadingIntAttr(row, L"rec_id"))) row.destroy();
  // the rows that went no longer count in the pager
  if (list) htmlayout::db_list_behavior::RecountRows(list);
}

void MarkLockHolder(const std::vector<element>& rows, const std::set<int>& refusedIds) {
  const CurrentUserRecord user = BasicTools::GetCurrentUser();
  for (const element& row : rows) {
    if (refusedIds.count(LeadingIntAttr(row, L"rec_id"))) continue;
    row.set_attribute(L"checkio", L"1");
    row.set_attribute(L"data-CheckoutOperatorID", std::to_wstring(user.UID));
    SetElemText(row, "[field=CheckoutOperatorName]", user.UserName);
  }
}

bool LockOutcome(win::HWND owner, bool ok, const TradeErrorRows& refused, std::size_t sent, const wchar_t* failure,
                 const wchar_t* title, std::set<int>& refusedIds) {
  if (!ok) {
    ShowMessage(false, failure, owner);
    return false;
  }
  if (!refused.empty()) ShowInvalidList(title, {L"订单编号", L"操作失败原因"}, refused);
  // With 3 orders sent, 3 refusals give false because nothing is left to patch, while 2 give true.
  // `refusedIds` is written only on true.
  if (refused.size() >= sent) return false;
  refusedIds = RefusedIds(refused, 2);
  return true;
}

bool AskForceCheckoutPassword(win::HWND owner) {
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(1));
  input.set_item("type", json::value(9));
  // The map goes in with the window's settings and comes back with the typed password; any answer
  // but 1 counts as leaving the dialog.
  if (RunWindowModalByName("TradeInputWindow", owner, &input, nullptr) != 1) return false;
  bool matches = false;
  try {
    matches = TradeUtils::MatchesPasswordSetting(input.get_item("password").get(L""), "trade_ForceCheckoutPassWord");
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), owner);
    return false;
  }
  input.set_item("password", json::value(L""));
  if (!matches) ShowMessage(false, L"密码错误", owner);
  return matches;
}

const wchar_t* FlagText(int value) { return value != 0 ? L"是" : L"否"; }

bool RunFieldChange(win::HWND owner, const element& list, const FieldChange& m, int newValue,
                    const std::function<bool(const std::vector<element>&)>& beforeQuestion,
                    const std::function<void(const element&)>& patch) {
  // The rows are collected once, so the question, the id text, the patching and the count
  // comparison all refer to the same selection, whatever is ticked meanwhile.
  const std::vector<element> rows = CheckedRows(list);
  if (rows.empty()) {
    ShowMessage(false, m.emptySelection, owner);
    return false;
  }
  if (m.maxRows > 0 && rows.size() > m.maxRows) {
    ShowMessage(false, L"单次选择的订单过多，请不要超过两千条", owner);
    return false;
  }
  if (beforeQuestion && !beforeQuestion(rows)) return false;
  // A single order goes through unasked unless `askForOne` is set.
  if ((rows.size() > 1 || m.askForOne) && !AskYesNo(kCaption, owner, CountQuestion(rows.size(), m.questionTail)))
    return false;
  const std::wstring ids = IdText(RowIds(rows));
  try {
    // The flag is read before the procedure runs: if that read fails, no order has been changed
    // yet. Flag 0 is not looked up and has only a name.
    RecordFlag flag;
    if (m.kind == kBatchFieldFlag) {
      if (newValue != 0) flag = BasicTools::GetRecordFlag(newValue);
      else flag.FlagName = m.noFlagName;
    }
    // Kind 0 sends no new value, as the procedure picks the warehouse; `newValue` then has no
    // effect on the call.
    const TradeBatchModifyResult result =
        m.kind == 0 ? TradeBatchModifyWarehouseByAddress(ids) : TradeBatchModify(m.kind, ids, newValue);
    const std::wstring value = std::to_wstring(newValue);
    ForEachRowNotRefused(rows, result.refusedNumbers, [&](const element& row) {
      if (m.kind == kBatchFieldFlag) {
        row.set_style_attribute(L"background-color", flag.BgColor.empty() ? nullptr : flag.BgColor.c_str());
        row.set_attribute(L"title", flag.FlagName);
        row.set_attribute(L"data-TradeFlagID", value);
        SetElemText(row, m.flagCell, flag.FlagName);
      }
      if (patch) patch(row);
    });
    // Compares the server's count with the rows sent: 5 rows and a count of 4 are short, even if
    // the procedure listed no refused order. The report can then be empty, which `WhenRefused`
    // avoids.
    const bool shortCount = result.passCount != static_cast<int>(rows.size());
    switch (m.report) {
      case FieldChange::Report::WhenCountShort:
        if (shortCount) ShowRefusedReport(m.reportTitle, L"错误原因", result.refused);
        break;
      case FieldChange::Report::WhenRefused:
        if (!result.refused.empty()) ShowRefusedReport(m.reportTitle, L"错误原因", result.refused);
        break;
      case FieldChange::Report::CountShortElseAllDone:
        if (shortCount) ShowRefusedReport(m.reportTitle, L"错误原因", result.refused);
        else ShowMessage(false, L"全部修改成功！", owner);
        break;
      case FieldChange::Report::DoneThenCountShort:
        ShowMessage(false, L"处理完成!", owner);
        if (shortCount) ShowRefusedReport(m.reportTitle, L"错误原因", result.refused);
        break;
      case FieldChange::Report::Never:
        break;
    }
  } catch (const std::exception& e) {
    // This also catches errors thrown by `patch` or the report, so false does not prove that the
    // server left the orders unchanged.
    ShowMessage(false, m.failureShowsError ? db::ErrorMessageW(e) : std::wstring(L"网络错误，请重试"), owner);
    return false;
  }
  return true;
}

}  // namespace TradeBatch

namespace {

// The procedure's rows are read to the end first, each filling both the report and the number set,
// and only then is the count asked for.
TradeBatchModifyResult RunBatchModify(const char* sql, const db::SqlValues& values) {
  TradeBatchModifyResult out;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        out.refused.push_back(TradeBatch::ReadRefusedRow(r));
        out.refusedNumbers.insert(out.refused.back().front());
        return true;
      },
      values);
  // @PassCount lives in this thread's session, which the call above used too.
  ForEachServerRow("SELECT @PassCount;", [&](const soci::row& r) {
    out.passCount = static_cast<int>(db::CellInt(r, 0));
    return false;
  });
  return out;
}

}  // namespace

TradeBatchModifyResult TradeBatchModify(int kind, const std::wstring& tradeIds, int newId) {
  // The values stand in the order of the placeholders; `kind` fills TEMP_VALUE and `newId` fills
  // ModifyBatchID.
  return RunBatchModify("CALL SP_TRADES_MODIFY_BATCH(@PassCount,:TEMP_VALUE,:TradeIDStr,:ModifyBatchID, :OperatorID);",
                        {kind, qv::WideToUtf8(tradeIds), newId, BasicTools::GetCurrentUserId()});
}

TradeBatchModifyResult TradeBatchModifyWarehouseByAddress(const std::wstring& tradeIds) {
  return RunBatchModify("CALL SP_TRADES_MODIFY_WA_BATCH(@PassCount,:TradeIDStr, :OperatorID);",
                        {qv::WideToUtf8(tradeIds), BasicTools::GetCurrentUserId()});
}
