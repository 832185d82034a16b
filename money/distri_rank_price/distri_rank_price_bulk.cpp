// The bulk operations on rank prices: the sheet import, a new rank's first prices,
// prices by a discount on the retail price, and new SKUs taken into every rank.
#include <exception>
#include <optional>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "money/distri_rank_price/distri_rank_price_window.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"

using ListImport::Cell;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

constexpr wchar_t kNoRankChosen[] = L"请选择分销级别！";
constexpr wchar_t kRankMissing[] = L"该分销级别不存在";

// A SKU takes part in the bulk operations unless it or its goods is blocked or the
// goods is a combination pack.
constexpr const char* kUsableSku = " g.bBlockup <> 1 AND gs.bBlockup<>1 AND g.bfit=0 ";

// The callback returns false after the first row, as one row settles the question. The statement
// must take exactly one value, the id.
bool Exists(soci::session& s, const char* sql, int id) {
  bool found = false;
  ForEachRow(sql, s, [&](const soci::row&) { return found = true, false; }, {id});
  return found;
}

}  // namespace

void CDistriRankPriceWindow::OnImportPrices() {
  try {
    // A run that did not take place changed nothing, so the list is reloaded for the other
    // outcomes alone.
    if (ListImport::RunImportTold(hwnd(), PriceImportMember(BasicTools::GetCurrentUserId())) != ListImport::ImportEnd::kNotRun &&
        priceList_)
      priceList_.xcall("refresh", {});
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

// Gives a rank its first price rows, copied from the retail price, and logs them. Returns null on
// success, else the text to show; both refusals leave before the first write.
const wchar_t* CDistriRankPriceWindow::InitRankPrices(soci::session& s, int rankId, int operatorId) {
  CTransactionGuard guard(&s);
  if (!Exists(s, "select 1 from g_cfg_distri_ranklist where RankID=:RankID", rankId)) return kRankMissing;
  // Once per rank; later SKUs come in through the SKU synchronisation.
  if (Exists(s, " select 1 from g_distri_rankspec_price where RankID =:RankID ", rankId))
    return L"该分销级别已初始化过价格！";
  // The WHERE tests columns of g, so a SKU without a goods row, where they are NULL, drops out in
  // spite of the LEFT JOIN. kUsableSku relies on the aliases gs and g and brings its own spaces at
  // both ends.
  ExecuteWithValues(s,
                    std::string("INSERT INTO g_distri_rankspec_price (RankID,SpecID,RankPrice) SELECT :RankID,SpecID,"
                                "SpecPriceDetail FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist g ON "
                                "gs.GoodsID= g.GoodsID WHERE") +
                        kUsableSku,
                    {rankId});
  // The rank had no prices before the insert above, so selecting by RankID logs just the rows that
  // were added. Run before that insert, it would log nothing.
  ExecuteWithValues(s,
                    "INSERT INTO g_distri_rankspec_price_editlog (RankID,SpecID,OperatorID,LogDetail) SELECT "
                    "RankID,SpecID,:P1,:P2 FROM g_distri_rankspec_price where RankID=:P3  ",
                    {operatorId, L"新建级别初始化分销价格", rankId});
  guard.Commit();
  return nullptr;
}

// Returns null and sets discount on success; on a refusal discount is left untouched. The discount
// is a factor, not a percentage: "0.85" passes, "85" is refused as greater than 1.
const wchar_t* CDistriRankPriceWindow::ReadDiscount(const std::wstring& text, decimal& discount) {
  // A text that is no number ("." or blanks among them) must never read as 0 and zero
  // every price of the rank: read as the imports read their numbers.
  const std::optional<decimal> d = ListImport::ImportNumber(text);
  if (!d) return L"无效的折扣!";
  // Exactly 1 is allowed and sets the rank's prices to the retail price.
  if (*d > decimal(1)) return L"折扣大于1！";
  discount = *d;
  return nullptr;
}

// Sets the rank's prices to retail price times discount: a retail price of 200 at 0.85 becomes
// 170. The base is the retail price and not the present rank price, so a second run with the same
// discount gives 170 again. SKUs without a price row for the rank get none here.
void CDistriRankPriceWindow::DiscountRankPrices(soci::session& s, int rankId, const decimal& discount,
                                                const std::wstring& discountText, int operatorId) {
  CTransactionGuard guard(&s);
  ExecuteWithValues(s,
                    std::string("UPDATE g_distri_rankspec_price SET RankPrice=(SELECT gs.SpecPriceDetail FROM "
                                "g_goods_goodsspec gs WHERE gs.SpecID=g_distri_rankspec_price.SpecID)*:Discount "
                                "WHERE RankID=:RankID AND SpecID IN (SELECT gs.SpecID FROM g_goods_goodsspec gs "
                                "JOIN g_goods_goodslist g ON gs.GoodsID=g.GoodsID WHERE") +
                        kUsableSku + ")",
                    {discount, rankId});
  // Uses the same SKU condition and rank as the update, so the rows logged are the rows repriced.
  // Change the two conditions together, or the log will no longer match the prices.
  ExecuteWithValues(s,
                    std::string("INSERT INTO g_distri_rankspec_price_editlog (RankID,SpecID,OperatorID,LogDetail) "
                                "SELECT rp.RankID,rp.SpecID,:OperatorID,:LogDetail  FROM g_distri_rankspec_price rp "
                                " LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=rp.SpecID "
                                " LEFT JOIN g_goods_goodslist g ON gs.GoodsID= g.GoodsID WHERE") +
                        kUsableSku + "AND rp.RankID=:RankID ",
                    {operatorId, L"根据折扣计算分销级别价格,折扣为：" + discountText, rankId});
  guard.Commit();
}

void CDistriRankPriceWindow::OnInitRankPrices() {
  try {
    const int rank = GetCtrlInt(this, "#rank_initprice", 0);
    // 0 is the default for a chooser without a value, so it counts as no rank chosen.
    if (rank == 0) return Say(kNoRankChosen);
    if (const wchar_t* refusal = InitRankPrices(*CreateDbConnection(), rank, BasicTools::GetCurrentUserId()))
      return Say(refusal);
    Say(L"操作成功");
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CDistriRankPriceWindow::OnDiscountRankPrices() {
  try {
    const int rank = GetCtrlInt(this, "#rank_discount_price", 0);
    if (rank == 0) return Say(kNoRankChosen);
    // An empty field is no discount either: it would zero the rank just the same.
    const std::wstring text = GetCtrlText(this, "#edit_discount", L"");
    soci::session& s = *CreateDbConnection();
    // The rank may have been deleted since the chooser was filled. Without this test the update
    // would match no row and still be told as a success.
    if (!Exists(s, "select 1 from g_cfg_distri_ranklist where RankID=:RankID", rank)) return Say(kRankMissing);
    decimal discount;
    // The discount is checked before the question, so the user is not asked to confirm a value
    // that is then refused.
    if (const wchar_t* refusal = ReadDiscount(text, discount)) return Say(refusal);
    if (!AskYesNo(L"雀洛管理系统", hwnd(), L"注:此操作会对该级别所有未停用单品生效\n确定是否维护了零售价?")) return;
    // The log text is made from the parsed number, not from the text as typed.
    DiscountRankPrices(s, rank, discount, discount.ToWString(0), BasicTools::GetCurrentUserId());
    Say(L"操作成功");
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CDistriRankPriceWindow::OnSyncSpecs() {
  try {
    if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定同步货品档案新建或取消停用的货品？")) return;
    soci::session& s = *CreateDbConnection();
    // The procedure reports through the session variables @resultcode and @errormsg. They exist in
    // this connection alone, so both must be read through the same s.
    ExecuteWithValues(s, "CALL SP_DISTRI_SYNC_SPEC(@resultcode,@errormsg,:P1)", {BasicTools::GetCurrentUserId()});
    long long code = 0;
    ForEachRow("SELECT @resultcode", s, [&](const soci::row& r) { return code = db::CellInt(r, 0), false; });
    // Code 0 is success; with another code the procedure's own message is fetched and shown.
    if (code == 0) return ShowMessage(false, L"同步成功!", nullptr);
    std::wstring message;
    ForEachRow("SELECT @errormsg", s,
               [&](const soci::row& r) { return message = qv::Utf8ToWide(db::CellText(r, 0)), false; });
    ShowMessage(false, message, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), nullptr);
  }
}
