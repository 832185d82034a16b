// Money of the order edit window: lines, totals, sums, and the handlers that change
// them. Every amount is read back from the page as a decimal.
#include <exception>

#include "app/common/dialogs.h"
#include "db/soci/db_error.h"
#include "orders/trade_info/trade_info_money.h"
#include "orders/trade_info/trade_info_shared.h"
#include "orders/trade_info/trade_info_window.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"

using htmlayout::dom::element;
using namespace trade_info;

void CTradeInfoModifyWindow::RecalcLine(const element& row) {
  if (!row) return;
  const LineMoney m = LineFromDiscount(RowDecimal(row, L"SellCount", L"0.0"), RowDecimal(row, L"SellPrice", L"0.0000"),
                                       RowDecimal(row, L"Discount", L"0.0000"));
  SetRowField(row, L"DiscountMoney", MoneyText(m.discountMoney));
  SetRowField(row, L"SellTotal", MoneyText(m.total));
  SetRowField(row, L"SellPriceDis", m.priceDis.ToWString(4));
}

// Adds up count x list price, before discount, so changing only a factor leaves the goods total as
// it was. The difference to OrigGoodsTotal goes to #amount_changed, which OnSave sends along.
void CTradeInfoModifyWindow::RecalcGoodsTotal() {
  const std::vector<element> rows = GoodsRows();
  decimal goodsTotal;
  for (const element& row : rows)
    goodsTotal += RowDecimal(row, L"SellCount", L"0.0") * RowDecimal(row, L"SellPrice", L"0.0000");
  SetCtrlText(this, "#edit_goods_total", rows.empty() ? std::wstring(L"0") : MoneyText(goodsTotal));
  SetCtrlText(this, "#amount_changed", MoneyText(goodsTotal - OrigGoodsTotal));
}

// Reads the goods total back from the page, so RecalcGoodsTotal has to run first. Goods 200,
// postage 10 and an order total of 180 give a discount of 30.
void CTradeInfoModifyWindow::RecalcFavourable() {
  const decimal fav = CtrlDecimal(this, "#edit_goods_total", L"0.0000") +
                      CtrlDecimal(this, "#edit_postage_total", L"0.0000") -
                      CtrlDecimal(this, "#edit_trade_alltotal", L"0.0000");
  SetCtrlText(this, "#edit_favourable_total", MoneyText(fav));
}

void CTradeInfoModifyWindow::RecalcFavourableIfEditable() {
  if (TradeFrom == 2 || WarehouseType == 8) RecalcFavourable();
}

// Sums the SellTotal texts already in the rows, so every changed line must be written before this
// runs. With the received total refreshed, line totals of 90 and 60 plus postage 10 make 160.
void CTradeInfoModifyWindow::RefreshSums(bool refreshReceived) {
  decimal sellTotalSum, countSum;
  for (const element& row : GoodsRows()) {
    sellTotalSum += RowDecimal(row, L"SellTotal", L"0.00");
    countSum += RowDecimal(row, L"SellCount", L"0");
  }
  SetCtrlText(this, "#span_all_selltotal", MoneyText(sellTotalSum));
  SetCtrlText(this, "#span_all_goodstotal", MoneyText(countSum));
  if (refreshReceived && TradeFrom == 2 && GetCtrlBool(this, "#chk_brefresh_rcvtotal")) {
    SetCtrlText(this, "#edit_trade_alltotal",
                MoneyText(sellTotalSum + CtrlDecimal(this, "#edit_postage_total", L"0")));
    // The order total was just replaced, so a discount worked out from the old one no longer fits
    // it.
    RecalcFavourableIfEditable();
  }
}

void CTradeInfoModifyWindow::OnAmountEdited(const element& cell) {
  try {
    RecalcLine(cell.find_nearest_parent(L"tr"));
    RecalcGoodsTotal();
    RecalcFavourable();
    RefreshSums(true);
    // Only the uid is kept, and OnApplyAll looks the cell up again, because the row may be gone by
    // then.
    LastEditedCell = cell.uid();
    // BuildChangeLog and OnSave look at the goods lines only when this mark is set.
    if (goodsList_) goodsList_.set_attribute(L"changed", L"true");
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Works backwards from the typed discounted price to the factor: count 2, price 50 and typed 40
// give factor 0.8, total 80 and discount 20. The list price stays, so the goods total needs no new
// sum.
void CTradeInfoModifyWindow::OnDiscountedPriceEdited(const element& cell) {
  const element row = cell.find_nearest_parent(L"tr");
  if (!row) return;
  const auto line = LineFromDiscountedPrice(RowDecimal(row, L"SellCount", L"0.0"),
                                            RowDecimal(row, L"SellPrice", L"0.0000"),
                                            RowDecimal(row, L"SellPriceDis", L"0.0000"));
  if (!line) return;
  SetRowField(row, L"Discount", line->discount.ToWString(4));
  SetRowField(row, L"DiscountMoney", MoneyText(line->discountMoney));
  SetRowField(row, L"SellTotal", MoneyText(line->total));
  RefreshSums(true);
  if (goodsList_) goodsList_.set_attribute(L"changed", L"true");
}

void CTradeInfoModifyWindow::OnPostageEdited() {
  RecalcFavourableIfEditable();
}

void CTradeInfoModifyWindow::OnApplyAll() {
  htmlayout::Document* doc = root() ? root().document() : nullptr;
  const element cell = doc && LastEditedCell ? doc->GetElementByUID(LastEditedCell) : element();
  if (!cell || !cell.is_connected()) return;
  const std::wstring field = cell.get_attribute(L"field", L"");
  std::wstring text = ::Trim(ElementValueText(cell, L""));
  // Read once before the loop, since the loop also rewrites the cell the value comes from. An
  // empty cell counts as zero.
  const decimal value(text.empty() ? std::wstring(L"0.000") : text);
  for (const element& row : GoodsRows()) {
    if (field == L"SellCount")
      BasicTools::SetGoodsCountValue("[field=SellCount]", value, row);
    else if (field == L"SellPrice" || field == L"Discount")
      SetRowField(row, field.c_str(), value.ToWString(4));
    else
      return;
    RecalcLine(row);
  }
  RecalcGoodsTotal();
  RecalcFavourable();
  RefreshSums(true);
  if (goodsList_) goodsList_.set_attribute(L"changed", L"true");
}

void CTradeInfoModifyWindow::OnShareFavourable() {
  const std::vector<element> rows = GoodsRows();
  std::vector<ShareLine> lines;
  for (const element& row : rows)
    lines.push_back({RowDecimal(row, L"SellCount", L"0.00"), RowDecimal(row, L"SellPrice", L"0.00")});
  const ShareResult shared = ShareFavourable(lines, CtrlDecimal(this, "#edit_favourable_total", L"0.00"));
  if (!shared.refusal.empty()) {
    ShowMessage(false, shared.refusal, hwnd());
    return;
  }
  if (shared.lines.empty()) return;
  // The result holds one entry per row in the same order. The values are written directly, as
  // RecalcLine would undo the rounding rest: list totals 10 and 20 with discount 10 give factor
  // 0.6667 and a last total of 13.333, where RecalcLine would give 13.334.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SharedLine& l = shared.lines[i];
    SetRowField(rows[i], L"Discount", l.discount.ToWString(4));
    SetRowField(rows[i], L"SellPriceDis", l.priceDis.ToWString(4));
    SetRowField(rows[i], L"DiscountMoney", MoneyText(l.discountMoney));
    SetRowField(rows[i], L"SellTotal", MoneyText(l.total));
  }
  RefreshSums(true);
  if (goodsList_) goodsList_.set_attribute(L"changed", L"true");
}
