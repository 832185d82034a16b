// The number cells of the money imports' sheets: a cell that is no number ("." among
// them) refuses its row, named in the error list, rather than reaching the server as 0.
// The row callbacks run against a context whose batch never fills, so no row is sent.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "money/distri_rank_price/distri_rank_price_window.h"
#include "money/money_agent_excel_chk/jd_settlement_import.h"
#include "money/money_postage_charge/postage_settlement.h"
#include "platform/base/textconv.h"
#include "services/list_import/import_run.h"

namespace {

// One sheet row, keyed by column name, and the error line it should leave.
struct Case {
  ListImport::ImportRow row;
  std::wstring refusal;  // empty: accepted
};

// Feeds each row to the import's own appendRow callback. Every case gets a fresh context, so
// RowCount and Errors speak of that row alone: an accepted row gives 1 and no error, a refused one
// 0 and exactly its error line.
void RunRows(const ListImport::ImportMember& m, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.refusal));
    // The session is never connected. The batch limit of 1000 is far above the one row added, so
    // nothing tries to use it.
    soci::session unused;
    ListImport::ImportRunContext context(unused, m.table, m.columns, m.form, 1000);
    // Sets the sheet row that a refusal may name; the rank price message quotes it as 第2行.
    context.SetSheetRow(2);
    m.appendRow(context, c.row);
    EXPECT_EQ(context.RowCount(), c.refusal.empty() ? 1 : 0);
    EXPECT_EQ(context.Errors().Rows,
              c.refusal.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.refusal});
  }
}

// A rank price must be a plain number that is not negative. Blanks around a lone point do not help
// it, exponent form is refused, and an empty cell is refused too, while ".5" passes without a
// leading digit.
TEST(MoneyImportNumberCells, RankPriceSheet) {
  auto row = [](const wchar_t* price) {
    return ListImport::ImportRow{{L"RankName", L"金牌"}, {L"SpecBarcode", L"A-1"}, {L"RankPrice", price}};
  };
  const std::wstring refused = L"金牌***A-1***第2行分销价格有误";
  RunRows(CDistriRankPriceWindow::PriceImportMember(1), {{row(L"."), refused},
                                                         {row(L" . "), refused},
                                                         {row(L"-1"), refused},
                                                         {row(L"1e3"), refused},
                                                         {row(L""), refused},
                                                         {row(L"12.5"), L""},
                                                         {row(L".5"), L""}});
}

// The sheet's rules differ: the commission may be negative, so "-1.5" passes, yet "-" and "-."
// have no digit and fail. "1,0" fails on its comma, and an empty total is accepted.
TEST(MoneyImportNumberCells, PlatformSettlementSheet) {
  auto row = [](const wchar_t* total, const wchar_t* commission) {
    return ListImport::ImportRow{{L"TradeNO2", L"JD1"},       {L"AllTotal", total},   {L"GoodsTotal", L"9"},
                                 {L"Commission", commission}, {L"ChkableTotal", L"8"}};
  };
  const std::wstring refused = L"JD1***金额格式不正确";
  RunRows(jd_settlement::Member(1, false, 1, std::make_shared<jd_settlement::Outcome>()),
          {{row(L".", L"1"), refused},
           {row(L"10", L"-"), refused},
           {row(L"10", L"-."), refused},
           {row(L"10", L"1,0"), refused},
           {row(L"10", L"-1.5"), L""},
           {row(L"", L"1"), L""}});
}

// Weight and fee are checked separately, and the message says which was wrong. Both may be empty,
// unlike the price in the rank sheet.
TEST(MoneyImportNumberCells, FreightStatement) {
  auto row = [](const wchar_t* weight, const wchar_t* fee) {
    return ListImport::ImportRow{{L"PostID", L"ZT1"}, {L"Weight", weight}, {L"PostFee", fee}};
  };
  RunRows(PostageCharge::PostageImport(), {{row(L".", L"5"), L"ZT1***重量格式不正确"},
                                           {row(L"1.5", L"."), L"ZT1***费用格式不正确"},
                                           {row(L"1.5", L"五元"), L"ZT1***费用格式不正确"},
                                           {row(L"1.5", L"5"), L""},
                                           {row(L"", L""), L""}});
}

}  // namespace
