// The manual order's arithmetic: a line's total and discounted price, the order
// amounts, edits of cells and amounts, applying a value to all lines, sharing the
// order discount, the postage, deleting lines and the reset.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_info/trade_info_shared.h"
#include "orders/trade_manual/trade_manual_goods_texts.h"
#include "orders/trade_manual/trade_manual_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"

using htmlayout::dom::element;
using trade_info::RowDecimal;
using trade_info::SetRowField;

namespace trade_manual {

// Derives the shown amounts from a stored discount in money. Price 10, count 3 and discount 6 give
// a gross of 30, a total of 24, a rate of 0.8 and a discounted price of 8. Each division has its
// own guard: a zero gross leaves the rate at decimal(), and a zero count leaves the price
// undiscounted.
LoadedLine LineFromStored(const decimal& price, const decimal& count, const decimal& discountMoney) {
  LoadedLine l;
  const decimal gross = price * count;
  l.sellTotal = gross - discountMoney;
  l.sellDis = gross.IsZero() ? decimal() : l.sellTotal / gross;
  l.priceDis = count.IsZero() ? price : price - discountMoney / count;
  return l;
}

// Spreads the order discount as one common rate. Lines of 2 x 10 and 1 x 30 with favourable 5,
// received 48 and postage 3 have goods of 50 and a rate of 0.9; the first line gets 18 and the
// last takes what is left, 48 - 3 - 18 = 27. The result is either empty or has one entry per line
// in the same order.
std::vector<ShareOutput> ShareDiscount(const std::vector<ShareInput>& lines, const decimal& favourable,
                                       const decimal& received, const decimal& postage, std::wstring& refusal) {
  // Cleared first, so that an empty result with an empty refusal means there was nothing to share,
  // and one with a text means the sharing was refused.
  refusal.clear();
  if (lines.empty() || favourable.IsZero()) return {};
  decimal goods;
  for (const ShareInput& l : lines) goods += l.count * l.price;
  // Goods is the divisor of the rate. Past this check at least one line has goods money, so the
  // backward search for the rest line ends on such a line.
  if (goods.IsZero()) {
    refusal = L"总货款为零，不能分摊";
    return {};
  }
  const decimal rate = (goods - favourable) / goods;
  // The rounding rest goes on the last line that has goods money: on a free line it
  // would make a negative total.
  std::size_t restLine = lines.size() - 1;
  while (restLine > 0 && (lines[restLine].count * lines[restLine].price).IsZero()) --restLine;
  std::vector<ShareOutput> out;
  decimal sum;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A line without a price shows a rate of 1.00, not the order's rate, as no part of the
    // discount falls on it.
    const ShareInput& l = lines[i];
    // The line is worked out from the rate as shown, as a later edit of it would be.
    const std::wstring dis = l.price.IsZero() ? std::wstring(L"1.00") : rate.ToWString(4);
    const decimal shown(dis);
    ShareOutput o;
    o.sellDis = dis;
    o.priceDis = (l.price * shown).ToWString(4);
    o.sellTotal = (l.count * l.price * shown).ToWString(4);
    out.push_back(o);
  }
  // The rest line can lie before trailing free lines, so it is left out by its index and its total
  // is set only once all the others are summed.
  for (std::size_t i = 0; i < out.size(); ++i)
    if (i != restLine) sum += decimal(out[i].sellTotal);
  // Received includes the postage, so the line totals add up to exactly received less postage.
  // This line's total can therefore differ slightly from count * price * rate, and a later
  // RecalcGoodsLine on it replaces the total with that product.
  out[restLine].sellTotal = (received - postage - sum).ToWString(4);
  return out;
}

}  // namespace trade_manual

namespace {

// Where a field's cell sits in the lines, learnt from the first line that has it and
// checked on every other: the lines are copies of one template, and walking each line's
// cells by name was most of an order's recalculation. A line laid out otherwise is
// walked.
class ManualCellAt {
 public:
  // Keeps the pointer and not a copy, so the field name must outlive the object, as a literal
  // does.
  explicit ManualCellAt(const wchar_t* field) : field_(field) {}

  // Tries the remembered place first and falls back to the walk, which also renews the place. With
  // td_ 3 and inner_ 0 the cell is the first child of the row's fourth child. Returns an empty
  // element when the line lacks the field.
  element In(const element& line) {
    if (td_ >= 0 && static_cast<unsigned>(td_) < line.children_count()) {
      const element td = line.child(static_cast<unsigned>(td_));
      // An inner index beyond the children gives an empty element, which Named refuses, so the
      // line is walked.
      const element cell = inner_ < 0 || static_cast<unsigned>(inner_) >= td.children_count()
                               ? (inner_ < 0 ? td : element())
                               : td.child(static_cast<unsigned>(inner_));
      if (Named(cell)) return cell;
    }
    const element cell = trade_info::RowCell(line, field_);
    if (cell) {
      const element parent = cell.parent();
      // A field on the td itself is stored with inner_ -1, one inside a td by both indexes. The
      // place is only a hint for the next line, where Named decides whether it holds.
      if (parent == line) {
        td_ = static_cast<int>(cell.index());
        inner_ = -1;
      } else {
        td_ = static_cast<int>(parent.index());
        inner_ = static_cast<int>(cell.index());
      }
    }
    return cell;
  }

 private:
  bool Named(const element& cell) const {
    // An empty element or one without a field attribute is no match. The view makes the comparison
    // one of characters; two bare pointers would compare addresses.
    const wchar_t* f = cell ? cell.get_attribute(L"field") : nullptr;
    return f && std::wstring_view(f) == field_;
  }
  const wchar_t* field_;
  // -1 means no place is learnt yet, so the first line is walked.
  int td_ = -1;
  int inner_ = -1;
};

// As trade_info::RowDecimal, from the cell found already.
decimal ManualTextDecimal(const std::wstring& text, const wchar_t* def) {
  return decimal(Trim(text.empty() ? std::wstring(def) : text));
}

// An edit answers with its value; a plain cell has none and is read by its text. The default
// serves for a missing cell and for one where both are empty.
decimal ManualCellDecimal(const element& cell, const wchar_t* def) {
  if (!cell) return decimal(Trim(def));
  std::wstring text = ElementValueText(cell, L"");
  if (text.empty()) text = cell.text();
  return ManualTextDecimal(text, def);
}

// Count 3, price 9.99 and rate 0.85 give the total 25.4745 and the discounted price 8.4915. Both
// are worked out from the unrounded inputs, as in RecalcGoodsLine, so a line made here and one
// recalculated later agree.
trade_manual::ManualMadeAmounts MadeAmountsOf(const decimal& count, const decimal& price, const decimal& rate) {
  trade_manual::ManualMadeAmounts a{count, price, rate, decimal(), (count * price * rate).ToWString(4),
                                    (price * rate).ToWString(4)};
  // Read back from the four-decimal text, so that order totals built from it match those summed
  // from the cells.
  a.total = decimal(a.totalText);
  return a;
}

}  // namespace

namespace trade_manual {

ManualMadeAmounts MadeAmounts(const std::wstring& count, const std::wstring& price, const std::wstring& rate) {
  return MadeAmountsOf(ManualTextDecimal(count, L"0.0"), ManualTextDecimal(price, L"0.0"),
                       ManualTextDecimal(rate, L"0.0"));
}

// Written as SetRowField writes them.
void WriteMadeAmounts(const element& line, const ManualLineLayout& layout, const ManualMadeAmounts& amounts) {
  // The layout's pointers are followed unchecked: the template must have both cells, which callers
  // establish through the layout's flags before they come here.
  if (const element cell = ManualLineLayout::At(line, *layout.sellTotal)) cell.set_value(json::value(amounts.totalText));
  if (const element cell = ManualLineLayout::At(line, *layout.priceDis))
    cell.set_value(json::value(amounts.priceDisText));
}

}  // namespace trade_manual

// The rate is the source here, and the total and discounted price follow from it. The total uses
// the unrounded product: 100 x 0.3333 x 0.5 is 16.665, whatever the discounted price rounds to.
// Order totals are not touched, so a caller changing many lines can run RecalcOrderAmounts once at
// the end.
void CTradeManualWindow::RecalcGoodsLine(const element& line) {
  const decimal count = RowDecimal(line, L"SellCount", L"0.0");
  const decimal price = RowDecimal(line, L"PriceDetail", L"0.0");
  const decimal rate = RowDecimal(line, L"SellDis", L"0.0");
  SetRowField(line, L"SellTotal", (count * price * rate).ToWString(4));
  SetRowField(line, L"PriceDetailDis", (price * rate).ToWString(4));
}

void CTradeManualWindow::RecalcMadeLine(const element& line, const trade_manual::ManualLineLayout& layout) {
  using trade_manual::ManualLineLayout;
  // Without placed amounts the layout's cell pointers may be null, so the line is searched by
  // field name instead.
  if (!layout.amountsPlaced) return RecalcGoodsLine(line);
  const decimal count = ManualCellDecimal(ManualLineLayout::At(line, *layout.sellCount), L"0.0");
  const decimal price = ManualCellDecimal(ManualLineLayout::At(line, *layout.price), L"0.0");
  const decimal rate = ManualCellDecimal(ManualLineLayout::At(line, *layout.sellDis), L"0.0");
  trade_manual::WriteMadeAmounts(line, layout, MadeAmountsOf(count, price, rate));
}

void CTradeManualWindow::RecalcMadeLine(const element& line, const trade_manual::ManualLineLayout& layout,
                                        const std::wstring& count, const std::wstring& price,
                                        const std::wstring& rate) {
  if (!layout.amountsPlaced) return RecalcGoodsLine(line);
  // An edit gives back the value it was given; a plain cell's text is read as the page keeps it.
  const auto value = [&](const trade_manual::ManualLineLayout::Cell* c, const std::wstring& text) {
    const element cell = trade_manual::ManualLineLayout::At(line, *c);
    // Only an input inside a td takes the given text. A td itself or another kind of control is
    // read from the page, and a missing cell counts as zero.
    if (!cell || c->inner < 0 || cell.tag() != L"input") return ManualCellDecimal(cell, L"0.0");
    return ManualTextDecimal(text, L"0.0");
  };
  trade_manual::WriteMadeAmounts(
      line, layout, MadeAmountsOf(value(layout.sellCount, count), value(layout.price, price), value(layout.sellDis, rate)));
}

// Rebuilds the order amounts from the lines alone, apart from the postage, which is read and kept.
// Goods 100 with line totals of 90 and postage 8 give a favourable of 10 and an overall 98. A
// favourable or overall amount typed by hand is overwritten here.
void CTradeManualWindow::RecalcOrderAmounts() {
  decimal goods, favourable, quantity;
  ManualCellAt countAt(L"SellCount"), priceAt(L"PriceDetail"), totalAt(L"SellTotal");
  for (const element& line : Lines()) {
    // A line whose cells are still waiting to be filled cannot be read, so the amounts recorded
    // when it was imported stand in for them.
    if (const GivenAmounts* given = waitingAmounts_.Given(line)) {
      goods += given->goods;
      favourable += given->goods - given->total;
      quantity += given->count;
      continue;
    }
    const decimal count = ManualCellDecimal(countAt.In(line), L"0.0");
    const decimal price = ManualCellDecimal(priceAt.In(line), L"0.0");
    const decimal total = ManualCellDecimal(totalAt.In(line), L"0.0");
    goods += count * price;
    // Taken from the total as shown and not from the rate, so a rounding rest placed by
    // ShareDiscount is counted too.
    favourable += count * price - total;
    quantity += count;
  }
  // Every field is found before any is written: a look-up right after a change walks
  // the whole page, where one on an unchanged page uses its index.
  auto field = [this](element& kept, const char* selector) {
    // The reference writes the found element back into amountFields_, and it is searched again
    // only once it has left the page.
    if (!kept || !kept.is_connected()) kept = FindCtrl(this, selector);
    return kept;
  };
  const element goodsTotal = field(amountFields_.goods, "#edt_goodstotal");
  const element favourableTotal = field(amountFields_.favourable, "#edt_favtotal");
  const element countTotal = field(amountFields_.count, "#goodstotalcount");
  const element allTotal = field(amountFields_.all, "#alltotal");
  const element postageEdit = field(amountFields_.postage, "[field='PostageTotal']");
  const std::wstring postageText = postageEdit ? Trim(ValueToText(GetElementValue(postageEdit), L"", false)) : std::wstring();
  const decimal postage(postageText.empty() ? std::wstring(L"0") : postageText);
  auto write = [](const element& e, const std::wstring& text) {
    if (e) e.set_value(json::value(text));
  };
  write(goodsTotal, goods.ToWString(4));
  write(favourableTotal, favourable.ToWString(4));
  write(countTotal, BasicTools::GoodsCountText(quantity));
  write(allTotal, (goods + postage - favourable).ToWString(4));
}

void CTradeManualWindow::OnCellEdited(const element& cell) {
  const element line = cell.find_nearest_parent(L"tr");
  // Only rows directly in the goods table count; a cell in a nested or other table changes nothing
  // and is not remembered for OnApplyToAll.
  if (!line || !goodsTable_ || line.parent() != goodsTable_) return;
  lastEditedCell_ = cell.uid();
  // The line goes first, as the order amounts are summed from its SellTotal.
  RecalcGoodsLine(line);
  RecalcOrderAmounts();
}

// Works the other way round from RecalcGoodsLine: the typed price is the source and the rate
// follows. Price 3, discounted price 1 and count 3 give a rate of 0.3333 but a total of 3;
// recalculating from the shown rate would give 2.9997 and change the typed price.
void CTradeManualWindow::OnDiscountedPriceEdited(const element& cell) {
  const element line = cell.find_nearest_parent(L"tr");
  if (!line || !goodsTable_ || line.parent() != goodsTable_) return;
  lastEditedCell_ = cell.uid();
  const decimal price = RowDecimal(line, L"PriceDetail", L"0.0000");
  // No rate can be derived from a zero price, so the line and the order amounts stay as they are.
  if (price.IsZero()) return;
  const decimal discounted = RowDecimal(line, L"PriceDetailDis", L"0.0000");
  const decimal count = RowDecimal(line, L"SellCount", L"0.0");
  SetRowField(line, L"SellDis", (discounted / price).ToWString(4));
  SetRowField(line, L"SellTotal", (count * discounted).ToWString(4));
  RecalcOrderAmounts();
}

void CTradeManualWindow::OnApplyToAll() {
  const element cell = lastEditedCell_ && root() ? root().document()->GetElementByUID(lastEditedCell_) : element();
  // The cell is kept by its uid and looked up anew, since its line may have been deleted since the
  // edit.
  if (!cell || !goodsTable_ || !cell.is_inside(goodsTable_)) return;
  const std::wstring field = cell.get_attribute(L"field", L"");
  std::wstring text = Trim(ElementValueText(cell, L""));
  // An empty cell counts as zero, and that zero is then applied to the lines.
  const decimal value(text.empty() ? std::wstring(L"0.000") : text);
  // Takes direct rows only, without the header and fixed ones. An edited field other than the
  // three below leaves the lines unchanged.
  for (const element& line : goodsTable_.select_all(L":root > tr:not(.header):not(.fixed)")) {
    if (field == L"SellCount") {
      BasicTools::SetGoodsCountValue("[field=SellCount]", value, line);
      RecalcGoodsLine(line);
    } else if (field == L"SellDis") {
      SetRowField(line, L"SellDis", value.ToWString(4));
      RecalcGoodsLine(line);
    } else if (field == L"PriceDetailDis") {
      const decimal price = RowDecimal(line, L"PriceDetail", L"0.0");
      // A line without a price has no rate to derive and is skipped, while the others still take
      // the value.
      if (price.IsZero()) continue;
      const decimal rate = value / price;
      SetRowField(line, L"PriceDetailDis", value.ToWString(4));
      // Uses the full rate and avoids RecalcGoodsLine, which would start from the four-decimal
      // rate: 10 on a price of 30 would come back as 9.999.
      SetRowField(line, L"SellTotal", (RowDecimal(line, L"SellCount", L"0.0") * price * rate).ToWString(4));
      SetRowField(line, L"SellDis", rate.ToWString(4));
    }
  }
  RecalcOrderAmounts();
}

// Keeps goods + postage = received + favourable. With goods 100, postage 10 and favourable 5,
// received is 105; typing 100 as received makes the favourable 10. An edited postage moves
// received, any other edit moves the favourable. The lines are untouched until OnShareFavourable,
// and RecalcOrderAmounts replaces both results from the lines.
void CTradeManualWindow::OnAmountEdited(const element& edit) {
  const decimal goods = trade_info::CtrlDecimal(this, "#edt_goodstotal", L"0.0");
  const decimal postage = trade_info::CtrlDecimal(this, "#postage", L"0.0");
  const decimal received = trade_info::CtrlDecimal(this, "#alltotal", L"0.0");
  if (edit.get_attribute(L"id", L"") == L"postage") {
    const decimal favourable = trade_info::CtrlDecimal(this, "#edt_favtotal", L"0.0");
    SetCtrlText(this, "#alltotal", (goods + postage - favourable).ToWString(4).c_str());
  } else {
    SetCtrlText(this, "#edt_favtotal", (goods + postage - received).ToWString(4).c_str());
  }
}

// Brings the lines into step with the order amounts, which are the input here and are not
// recalculated afterwards.
void CTradeManualWindow::OnShareFavourable() {
  const std::vector<element> lines = Lines();
  if (lines.empty()) return;
  const decimal favourable = trade_info::CtrlDecimal(this, "#edt_favtotal", L"0.00");
  if (favourable.IsZero()) return;
  std::vector<trade_manual::ShareInput> in;
  for (const element& line : lines)
    in.push_back({RowDecimal(line, L"SellCount", L"0.00"), RowDecimal(line, L"PriceDetail", L"0.00")});
  std::wstring refusal;
  const std::vector<trade_manual::ShareOutput> out = trade_manual::ShareDiscount(
      in, favourable, trade_info::CtrlDecimal(this, "#alltotal", L"0.0000"),
      trade_info::CtrlDecimal(this, "#postage", L"0.0000"), refusal);
  if (!refusal.empty()) {
    Message(refusal);
    return;
  }
  // Outputs stand in the order of the inputs, so an index means the same line in both. The values
  // are written as they are, because a recalculation would undo the rest given to one line.
  for (std::size_t i = 0; i < out.size() && i < lines.size(); ++i) {
    SetRowField(lines[i], L"SellDis", out[i].sellDis);
    SetRowField(lines[i], L"PriceDetailDis", out[i].priceDis);
    SetRowField(lines[i], L"SellTotal", out[i].sellTotal);
  }
}

void CTradeManualWindow::OnCalcPostage() {
  decimal weight;
  for (const element& line : Lines()) {
    // a line still waiting has the count the import gave it
    const GivenAmounts* given = waitingAmounts_.Given(line);
    const decimal count = given ? given->count : RowDecimal(line, L"SellCount", L"0");
    weight += decimal(Trim(line.get_attribute(L"data-SpecWeight", L"0"))) * count;
  }
  const int logistic = GetCtrlInt(this, "#logistic", 0);
  if (logistic <= 0) {
    Message(L"尚未选择货运方式!");
    return;
  }
  auto caption = [this](const char* sel) {
    std::wstring text = GetCtrlText(this, sel, L"");
    // "无" is the caption of an unchosen region and goes to the server as an empty text.
    return text == L"无" ? std::wstring() : text;
  };
  const std::wstring province = caption("#province > caption"), city = caption("#city > caption"),
                     town = caption("#district > caption");
  try {
    // The match kind is a setting of the account: read once per run.
    static const int matchType = BasicTools::GetSysConfigInt("trade_LogisticMatchType");
    // Match type 1 looks the postage up by shop, any other by warehouse. The setting's static is
    // left unset if reading it throws, so the next calculation tries again.
    const int matchId = matchType == 1 ? GetCtrlInt(this, "#shop", 0) : GetCtrlInt(this, "#warehouse", 0);
    decimal postage;
    ForEachServerRow(
        "SELECT FN_CALC_POST_COST_I(:MatchID, :LogisticID, :Province, :City, :Town, :Weight)",
        [&](const soci::row& r) {
          // Without a row the postage stays at its initial zero.
          postage = decimal(db::CellText(r, 0));
          return false;
        },
        {db::SqlValue(matchId), db::SqlValue(logistic), db::SqlValue(qv::WideToUtf8(province)),
         db::SqlValue(qv::WideToUtf8(city)), db::SqlValue(qv::WideToUtf8(town)),
         db::SqlValue(weight.ToString(4))});
    SetCtrlText(this, "#postage", postage.ToWString(4).c_str());
    RecalcOrderAmounts();
  } catch (const std::exception&) {
    // When the setting or the statement fails, nothing has been written yet and the old postage
    // and totals stay.
    Message(L"自动计算邮资出现异常");
  }
}

void CTradeManualWindow::OnDeleteGoods() {
  // A line counts as chosen by its checked state or by a check attribute of 1.
  std::vector<element> checked = goodsTable_ ? goodsTable_.select_all(L":root > tr:checked, :root > tr[check=1]")
                                             : std::vector<element>();
  if (checked.empty()) {
    Message(L"请选择要删除的货品");
    return;
  }
  if (!Ask(L"确认删除所选货品记录?")) return;
  // The elements were collected beforehand, so removing one does not disturb the loop, and the
  // totals are worked out once after the last.
  for (element& line : checked) line.destroy();
  RecalcOrderAmounts();
}

void CTradeManualWindow::ResetForm() {
  for (const element& edit : root().select_all(L"input[type='text']")) {
    // Inputs under .temp belong to templates; blanking them would change what later clones start
    // with.
    if (edit.find_nearest_parent(L".temp")) continue;
    edit.set_value(json::value(L""));
  }
  customerId_ = 0;
  for (const char* sel : {"#province", "#city", "#district"}) SetCtrlText(this, sel, L"无");
  if (goodsTable_) goodsTable_.xcall("clear_all", {});
  // The recorded amounts belong to lines that have just been cleared, so they go with them.
  waitingAmounts_.Clear();
  SetCtrlInt(this, "#histotal", 0);
  SetCtrlInt(this, "#goodstotalcount", 0);
  SetCtrlText(this, "#hisbarcode", L"");
}
