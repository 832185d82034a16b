// One price changed by hand, with its log row.
#include <exception>
#include <optional>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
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

using htmlayout::dom::element;

namespace {

constexpr wchar_t kPriceRowGone[] = L"该记录已不存在，请刷新后重试";
constexpr wchar_t kPriceChanged[] = L"该价格已被他人修改，请刷新后重试";

// What the price dialog shows about one price row: code is the SKU's SpecBarcode, and price is
// kept as a number so that the caller chooses its text form.
struct CurrentPrice {
  std::wstring code, rankName;
  decimal price;
};

// Reads the row without a lock, for display. Nothing is returned when the rank has no price for
// the SKU. The LEFT JOINs keep a price row whose rank or SKU record is missing.
std::optional<CurrentPrice> ReadPrice(int rankId, int specId) {
  std::optional<CurrentPrice> out;
  ForEachServerRow(
      "SELECT gs.SpecBarcode,r.RankName,p.RankPrice FROM g_distri_rankspec_price p "
      "LEFT JOIN g_cfg_distri_ranklist r ON r.RankID=p.RankID LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=p.SpecID "
      "WHERE p.RankID=:RankID AND p.SpecID=:SpecID",
      [&](const soci::row& r) {
        out = CurrentPrice{qv::Utf8ToWide(db::CellText(r, 0)), qv::Utf8ToWide(db::CellText(r, 1)),
                           decimal(db::CellText(r, 2))};
        return false;
      },
      {rankId, specId});
  return out;
}

}  // namespace

// Turns the typed price into the text form that is shown, written and logged. Returns false for a
// text that is no decimal, and then leaves priceText alone.
bool CDistriRankPriceWindow::PriceEntryText(const std::wstring& entered, std::wstring& priceText) {
  if (!BasicTools::IsDecimalText(entered, true)) return false;
  priceText = decimal(entered).ToWString(2);
  return !priceText.empty();
}

// Writes one price and its log row in one transaction. Returns null on success, else the refusal
// to show. oldText must come from ToWString(2), because it is compared as text with the stored
// price in that same form.
const wchar_t* CDistriRankPriceWindow::ChangeRankPrice(soci::session& s, int rankId, int specId,
                                                       const std::wstring& oldText, const std::wstring& newText,
                                                       int operatorId) {
  CTransactionGuard guard(&s);
  // The price is read again under its row lock: a price another user changed since it was
  // shown is not overwritten (nor logged with a wrong old price).
  std::optional<std::wstring> stored;
  ForEachRow(
      "SELECT RankPrice FROM g_distri_rankspec_price WHERE RankID=:p1 AND SpecID=:p2 FOR UPDATE", s,
      [&](const soci::row& r) { return stored = decimal(db::CellText(r, 0)).ToWString(2), false; },
      {rankId, specId});
  if (!stored) {
    guard.Rollback();
    return kPriceRowGone;
  }
  // If the dialog showed 12.00 and another user has since stored 15.00, the texts differ and the
  // 15.00 stays.
  if (*stored != oldText) {
    guard.Rollback();
    return kPriceChanged;
  }
  // The number is parsed from the same text that goes into the log, so price and log agree.
  ExecuteWithValues(s, "UPDATE g_distri_rankspec_price SET RankPrice = :p1 WHERE SpecID=:p2 AND RankID=:p3",
                    {decimal(newText), specId, rankId});
  ExecuteWithValues(s,
                    "INSERT INTO g_distri_rankspec_price_editlog (RankID,SpecID,OperatorID,LogDetail) "
                    "VALUES( :P1,:P2,:P3,:P4)",
                    {rankId, specId, operatorId, L"修改价格，原来的价格：" + oldText + L",修改后的价格：" + newText});
  guard.Commit();
  return nullptr;
}

// Reached by a double click on a row and by two controls, so it takes the checked row and not the
// event's source.
void CDistriRankPriceWindow::OnModifyPrice() {
  const element row = priceList_ ? priceList_.find_first(L":root > tr:checked") : element();
  if (!row) return ShowMessage(false, L"请选择需要修改的记录", nullptr);
  const int specId = row.get_attribute_int(L"data-SpecID", 0);
  const int rankId = row.get_attribute_int(L"data-RankID", 0);
  try {
    // Read from the server instead of the list, whose figures may be old.
    const std::optional<CurrentPrice> current = ReadPrice(rankId, specId);
    if (!current) return Say(kPriceRowGone);
    const std::wstring currentText = current->price.ToWString(2);
    const std::wstring tip = L"分销等级：" + current->rankName + L"\n\r商家编码：" + current->code +
                             L"\n\r当前价格：" + currentText;
    std::wstring entered;
    if (!PromptText(entered, L"分销价格:", hwnd(), L"修改分销价格", currentText.c_str(), kPromptLine, tip.c_str()))
      return;
    // An entry left as offered ends here, without a question or a log row.
    if (entered == currentText) return;
    std::wstring newText;
    if (!PriceEntryText(entered, newText)) return Say(L"无效的金额!");
    if (!AskYesNo(L"雀洛管理系统", hwnd(),
                  L"确定对分销等级：" + current->rankName + L",商家编码：" + current->code +
                      L",修改价格？\n\r当前价格：" + currentText + L",修改后价格：" + newText))
      return;
    // currentText goes along as the expected old price. The prompt and the question can stay open
    // for long, and ChangeRankPrice uses it to notice a change made meanwhile.
    if (const wchar_t* refusal =
            ChangeRankPrice(*CreateDbConnection(), rankId, specId, currentText, newText, BasicTools::GetCurrentUserId()))
      return Say(refusal);
    priceList_.xcall("refresh", {});
    // The log on display was loaded before the new log row was written, so it is emptied; the next
    // click on a row loads it anew.
    if (priceLog_) ClearListElement(priceLog_, true);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}
