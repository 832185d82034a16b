// The row callbacks of the newest sheet imports (call history, operator registration,
// platform settlement, freight statement, distributor goods, rank prices), handed the
// rows of a sheet as the import run hands them: one map of the member's fields a row.
// Input: the first byte picks the import; then rows, one a line, cells split at tabs
// and given to the member's fields in the order of its headings.
//
// Invariants: each row is accepted at most once and listed at most once (call history
// lists a row without a phone and still stages it; the freight statement drops a row
// without a waybill); a row whose number cell is no number (as the imports' one
// reading says) is never accepted; no callback throws.
#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "crm/crm_call_search/call_history_import.h"
#include "fuzz/fuzz_target.h"
#include "money/distri_distributor_goods/distri_distributor_goods_window.h"
#include "money/distri_rank_price/distri_rank_price_window.h"
#include "money/money_agent_excel_chk/jd_settlement_import.h"
#include "money/money_postage_charge/postage_settlement.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/list_import/import_run.h"
#include "statistics/import_performance/import_performance_window.h"

namespace {

struct Import {
  ListImport::ImportMember member;
  std::vector<std::wstring> fields;  // of the headings, in their order
  // number cells: field, a minus allowed, an empty cell allowed
  struct Number {
    const wchar_t* field;
    bool minus;
    bool empty;
  };
  std::vector<Number> numbers;
};

std::vector<std::wstring> FieldsOf(const std::wstring& headings) {
  std::vector<std::wstring> out;
  for (std::size_t at = headings.find(L'('); at != std::wstring::npos; at = headings.find(L'(', at + 1)) {
    const std::size_t comma = headings.find(L',', at);
    if (comma == std::wstring::npos) break;
    out.push_back(Trim(headings.substr(at + 1, comma - at - 1)));
  }
  return out;
}

std::vector<Import>& Imports() {
  static auto* all = [] {
    auto* v = new std::vector<Import>;
    auto add = [&](ListImport::ImportMember m, std::vector<Import::Number> numbers) {
      std::vector<std::wstring> fields = FieldsOf(m.headings);
      v->push_back({std::move(m), std::move(fields), std::move(numbers)});
    };
    add(call_search::HisCallImport(), {});
    add(sta_perf::OperatorImport(0, 1, 0), {});
    add(jd_settlement::Member(1, false, 1, std::make_shared<jd_settlement::Outcome>()),
        {{L"AllTotal", true, true}, {L"GoodsTotal", true, true}, {L"Commission", true, true},
         {L"ChkableTotal", true, true}, {L"CxMoney", true, true}});
    add(PostageCharge::PostageImport(), {{L"Weight", true, true}, {L"PostFee", true, true}});
    add(CDistributorGoodsWindow::ImportMember(1), {});
    add(CDistriRankPriceWindow::PriceImportMember(1), {{L"RankPrice", false, false}});
    return v;
  }();
  return *all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  Import& im = Imports()[data[0] % Imports().size()];
  const std::wstring text = qv::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  soci::session unused;  // a batch never fills: nothing is sent
  ListImport::ImportRunContext c(unused, im.member.table, im.member.columns, im.member.form, 1u << 30);
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find(L'\n', at);
    if (end == std::wstring::npos) end = text.size();
    ListImport::ImportRow row;
    std::size_t field = 0;
    for (std::size_t from = at; field < im.fields.size() && from <= end; ++field) {
      std::size_t tab = text.find(L'\t', from);
      if (tab == std::wstring::npos || tab > end) tab = end;
      row[im.fields[field]] = text.substr(from, tab - from);
      from = tab + 1;
    }
    at = end + 1;
    const int accepted = c.RowCount();
    const std::size_t listed = c.Errors().Rows.size();
    im.member.appendRow(c, row);
    const int newlyAccepted = c.RowCount() - accepted;
    const std::size_t newlyListed = c.Errors().Rows.size() - listed;
    QV_FUZZ_CHECK(newlyAccepted <= 1 && newlyListed <= 1);
    if (newlyAccepted) {
      for (const Import::Number& n : im.numbers) {
        const std::wstring cell = ListImport::Cell(row, n.field);
        if (n.empty && Trim(cell).empty()) continue;
        QV_FUZZ_CHECK(ListImport::ImportNumber(cell, n.minus).has_value());
      }
    }
  }
  return 0;
}
