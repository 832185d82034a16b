#include "orders/common/trade_batch_frame.h"

#include <cwchar>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"

using htmlayout::dom::element;

namespace TradeBatch {

std::vector<element> CheckedRows(const element& list) {
  std::vector<element> out;
  if (!list) return out;
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (row.tag() != L"tr" || row.test(L".header")) continue;
    const wchar_t* check = row.get_attribute(L"check");
    if (row.get_state(htmlayout::STATE_CHECKED) || (check && std::wcscmp(check, L"1") == 0)) out.push_back(row);
  }
  return out;
}

element FirstCheckedRow(const element& list) {
  if (!list) return element();
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (row.tag() == L"tr" && !row.test(L".header") && row.get_state(htmlayout::STATE_CHECKED)) return row;
  }
  return element();
}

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

element FindOrderRow(const element& list, int tradeId) {
  if (!list) return element();
  return list.find_first(L":root > tr[rec_id=\"" + std::to_wstring(tradeId) + L"\"]");
}

void ForEachRowNotRefused(const std::vector<element>& rows, const std::set<std::wstring>& refusedNumbers,
                          const std::function<void(const element&)>& patch) {
  for (const element& row : rows)
    if (!refusedNumbers.count(GetElemText(row, "[field=TradeNO]"))) patch(row);
}

void ShowRefusedReport(const std::wstring& title, const std::wstring& reasonCaption, const TradeErrorRows& rows) {
  CErrorList report(title);
  report.SetHeader(L"订单编号", reasonCaption);
  for (const TradeErrorRow& r : rows) report.AddRow(r.size() > 0 ? r[0] : L"", r.size() > 1 ? r[1] : L"");
  ShowErrorList(report, nullptr);
}

}  // namespace TradeBatch

namespace {

TradeBatchModifyResult RunBatchModify(const char* sql, const db::SqlValues& values) {
  TradeBatchModifyResult out;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        std::wstring no = qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "TradeNO")));
        out.refused.push_back({no, qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "ErrorMsg")))});
        out.refusedNumbers.insert(std::move(no));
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
  return RunBatchModify("CALL SP_TRADES_MODIFY_BATCH(@PassCount,:TEMP_VALUE,:TradeIDStr,:ModifyBatchID, :OperatorID);",
                        {kind, qv::WideToUtf8(tradeIds), newId, BasicTools::GetCurrentUserId()});
}

TradeBatchModifyResult TradeBatchModifyWarehouseByAddress(const std::wstring& tradeIds) {
  return RunBatchModify("CALL SP_TRADES_MODIFY_WA_BATCH(@PassCount,:TradeIDStr, :OperatorID);",
                        {qv::WideToUtf8(tradeIds), BasicTools::GetCurrentUserId()});
}
