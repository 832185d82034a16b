// The arrival order editor's lines: adding by scan or picker, removing, the cell and
// fee checks, apply-to-all, repricing, removing SN codes and the footer's totals.
#include <soci/soci.h>

#include <cwctype>
#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/progress_window.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_aorder/purchase_aorder_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/pickers.h"
#include "services/purchase_utils/arrival_orders.h"

using htmlayout::dom::element;
using namespace purchase_text;

namespace {

decimal ArrivalCellDec(const element& row, const wchar_t* field) {
  return CPurchaseAOrderWindow::CellNumber(LineCell(row, field));
}

// Either mark is enough: the element's checked state or a check attribute of "1".
bool IsChosenRow(const element& row) {
  return row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute(L"check", L"") == L"1";
}

// Indexed by source - 1, so the order must follow the price sources 1 to 5. The first statement
// binds two values and the others one; RepriceAll builds its values to match.
constexpr const char* kArrivalSourcePrice[] = {
    "SELECT IFNULL(Price,0.0000)  FROM g_goods_provider  WHERE SpecID=:SpecID AND ProviderID=:ProviderID",
    "SELECT IFNULL(SpecPriceDetail,0.0000)  FROM g_goods_goodsspec   WHERE SpecID=:SpecID",
    "SELECT IFNULL(SpecPriceWholesale,0.0000)  FROM g_goods_goodsspec   WHERE SpecID=:SpecID",
    "SELECT IFNULL(SpecPriceMember,0.0000)  FROM g_goods_goodsspec  WHERE SpecID=:SpecID",
    "SELECT IFNULL(SpecPricePurchase,0.0000)  FROM g_goods_goodsspec   WHERE SpecID=:SpecID",
};

// The numbers must agree with kArrivalSourcePrice. Source 1 has no case, because its price is in
// g_goods_provider and not in the SKU's own row; it gets 0.0000 here. The result is pasted into a
// statement, so it must stay one of these fixed texts.
const char* ArrivalSpecPriceColumn(int source) {
  switch (source) {
    case 2: return "IFNULL(s.SpecPriceDetail,0.0000)";
    case 3: return "IFNULL(s.SpecPriceWholesale,0.0000)";
    case 4: return "IFNULL(s.SpecPriceMember,0.0000)";
    case 5: return "IFNULL(s.SpecPricePurchase,0.0000)";
    default: return "0.0000";
  }
}

}  // namespace

// An empty cell or one that holds no number counts as 0, so amounts and totals can be worked out
// whatever the user has typed.
decimal CPurchaseAOrderWindow::CellNumber(const element& cell) {
  const std::wstring t = CellText(cell, L"");
  return !t.empty() && BasicTools::IsDecimalText(t) ? decimal(t) : decimal();
}

// The numbers are used bare in ShowArrivalTotals: 0 and 1 are the fees it reads, 2 to 4 the totals
// it writes. A found element is kept and looked up again only once it is no longer connected to
// the page.
element CPurchaseAOrderWindow::TotalsField(int which) {
  static const char* const kFields[] = {"[field=OtherFee]", "[field=FavourableTotal]", "[field=AllTotal]",
                                        "[field=GoodsTotal]", "[field=TotalCount]"};
  element& e = totalsFields_[which];
  if (!e || !e.is_connected()) e = FindCtrl(this, kFields[which]);
  return e;
}

// For changes that may have touched several lines; RecalcLineTotals is the counterpart for a
// single one.
void CPurchaseAOrderWindow::RecalcArrivalTotals() { ShowArrivalTotals(keptLines_.SumAll()); }

// The line is noted before the sums are read, so that they take in its new cells.
void CPurchaseAOrderWindow::RecalcLineTotals(const element& line) {
  keptLines_.Note(line);
  ShowArrivalTotals(keptLines_.Sum());
}

// Expects the goods amount in sums[0] and the count in sums[1]. The order total is goods plus
// OtherFee less FavourableTotal: 100 with fees of 10 and 5 gives 105. A fee that is missing or no
// number counts as 0. OnFeeCellLeft repeats this formula, so the two must change together.
void CPurchaseAOrderWindow::ShowArrivalTotals(const BasicTools::KeptLines::Share& sums) {
  // OnScan compares this counter to learn whether a focus change has already run the totals.
  ++totalsRuns_;
  const decimal& goods = sums[0];
  const decimal& count = sums[1];
  const auto fee = [&](int which) {
    const element e = TotalsField(which);
    const std::wstring t = ::Trim(e ? ValueToText(GetElementValue(e), L"0.0", false) : std::wstring(L"0.0"));
    return BasicTools::IsDecimalText(t) && !t.empty() ? decimal(t) : decimal();
  };
  const decimal all = goods + fee(0) - fee(1);
  const auto show = [&](int which, const decimal& d) {
    if (const element e = TotalsField(which)) e.set_value(json::value(d.ToWString(4)));
  };
  show(2, all);
  show(3, goods);
  show(4, count);
  MarkChanged();
}

// Amount is Price times PriceDis times GoodsCount: 10 at 0.9 for 3 pieces gives 27. The indexes
// below follow the order of the names passed to LineCells.
void CPurchaseAOrderWindow::RecomputeAmount(const element& row) {
  // the four cells found in one walk of the line
  const std::vector<element> cells = LineCells(row, {L"Price", L"PriceDis", L"GoodsCount", L"Amount"});
  SetCellText(cells[3], (CellNumber(cells[0]) * CellNumber(cells[1]) * CellNumber(cells[2])).ToWString(4));
}

// Tries up to three statements and takes the first that yields a row: the line of the purchase
// order with its ordered price and discount, then the provider's price when the source is 1, then
// the SKU alone with the price column of the source. Returns false when none yields a row or the
// database fails, and tells the user only in the second case. The totals are left to the caller.
bool CPurchaseAOrderWindow::AddArrivalLine(int specId) {
  // found once: a selector of classes walks the page past every line
  if (!newLineTemplate_ || !newLineTemplate_.is_connected()) newLineTemplate_ = FindCtrl(this, "table.newgoods > tr");
  const element templ = newLineTemplate_;
  if (!templ || !lines_) return false;
  try {
    soci::session& s = *CreateDbConnection();
    // Asked before the new row is appended, so the answer describes the lines as they stood
    // without it.
    const bool kept = keptLines_.Kept();
    element row;
    // The first row of the statement, bound into a new line from the template.
    const auto read = [&](const std::string& sql, const db::SqlValues& values) {
      ForEachRow(
          sql, s,
          [&](const soci::row& r) {
            const element line = templ.clone();
            lines_.append(line);
            std::vector<std::string> fields;
            std::set<std::string> data;
            try {
              BindRowFields(fields, "purchase_select_specinfo", r, line, data);
            } catch (...) {
              // The clone is already among the lines when its fields are bound, so a failed
              // binding must take it out again or a half-filled line would stay on the page.
              line.destroy();
              throw;
            }
            row = line;
            return false;
          },
          values);
      return static_cast<bool>(row);
    };
    if (!read("select s.SpecID,g.GoodsNO,g.GoodsName,s.SpecName,pod.Price,pod.PriceDis,s.SpecBarCode,pod.PurchaseCount,"
              "0 as StockinCount,pod.StockinCount as AllStockinCount  from g_goods_goodslist g  left join "
              "g_goods_goodsspec s on s.GoodsID = g.GoodsID  left join g_purchase_orderdetail pod on pod.SpecID = "
              "s.SpecID  where pod.SpecID = :SpecID and pod.OrderID = :OrderID ",
              {specId, orderId_})) {
      // Not ordered: priced by the arrival's provider or price source.
      const int provider = GetCtrlInt(this, "#sel_provider", 0);
      const int source = GetCtrlInt(this, "#sel_price", 0);
      const bool priced =
          source == 1 &&
          read("SELECT gp.SpecID,gs.SpecBarCode,g.GoodsNO, g.GoodsName, gs.SpecCode,gs.SpecName,1.0000 as PriceDis, 0 "
               "as PurchaseCount,0 as StockinCount,0 as AllStockinCount,gp.Price  FROM g_goods_provider gp   LEFT "
               "JOIN g_goods_goodsspec gs ON gp.SpecID=gs.SpecID  LEFT JOIN g_goods_goodslist g ON "
               "gs.GoodsID=g.GoodsID  WHERE gp.SpecID=:SpecID AND gp.ProviderID=:ProviderID ",
               {specId, provider});
      // Source 1 also ends up here when the provider has no price for the SKU; the line is then
      // added with the price 0.0000.
      if (!priced)
        read(std::string("SELECT s.SpecID,s.SpecBarCode,g.GoodsNO,g.GoodsName,s.SpecCode,s.SpecName,1.0000 as "
                         "PriceDis,0 as PurchaseCount,0 as StockinCount,0 as AllStockinCount,") +
                 ArrivalSpecPriceColumn(source) +
                 " as Price FROM g_goods_goodsspec s LEFT JOIN g_goods_goodslist g ON s.GoodsID=g.GoodsID WHERE "
                 "s.SpecID=:SpecID",
             {specId});
    }
    if (!row) return false;
    // A new line has no stored record; the change log tells it by that.
    row.remove_attribute(L"rec_id");
    // Repricing, the snapshot and the removal of SN codes read the SKU from this attribute.
    row.set_attribute(L"data-SpecID", std::to_wstring(specId));
    if (kept) keptLines_.KeepNew(row);
    RecomputeAmount(row);
    // OnScan counts on this focus: moving it away again is what sets off the check of the cell and
    // the totals.
    if (const element count = LineCell(row, L"GoodsCount")) count.set_focus();
    row.scroll_to_view();
    BasicTools::UnselectAllRows(row);
    return true;
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
    return false;
  }
}

// Serves a SKU that already has a line, whether shown or removed. The count goes on from what the
// line holds, so a line removed with 3 comes back with 4.
void CPurchaseAOrderWindow::BringBack(const element& row, bool focusCount) {
  row.remove_attribute(L"hidden");
  BasicTools::UnselectAllRows(row);
  SetLineText(row, L"GoodsCount", (ArrivalCellDec(row, L"GoodsCount") + decimal(1)).ToWString(4));
  // The line and the totals follow at once: no cell check may come after a scan.
  RecomputeAmount(row);
  RecalcLineTotals(row);
  row.scroll_to_view();
  BasicTools::UnselectAllRows(row);
  if (focusCount)
    if (const element count = LineCell(row, L"GoodsCount")) count.set_focus();
}

void CPurchaseAOrderWindow::OnScan() {
  const std::wstring code = ::Trim(GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) return;
  const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  if (!hit.is_map()) {
    Tell(hwnd(), L"没有找到该条码对应的货品!");
    return;
  }
  const json::value fit = hit.get_item("bFit");
  // The value may arrive as an integer or as text, hence the two ways of reading it; SpecID below
  // is treated alike.
  const int bFit = fit.is_int() ? fit.get(0) : LeadingInt(fit.to_string());
  if (bFit == 1) {
    Tell(hwnd(), L"扫描到的是组合装，验货入库不支持组合装");
    return;
  }
  // Any other value than 0 ends the scan without a message, and the code stays in the field.
  if (bFit != 0) return;
  const json::value spec = hit.get_item("SpecID");
  const int specId = spec.is_int() ? spec.get(0) : LeadingInt(spec.to_string());
  // Taken before the line is added or brought back, to be compared once the focus has moved.
  const unsigned runs = totalsRuns_;
  bool added = false;
  if (const element row = RowOfSpec(specId))
    BringBack(row, false);
  else
    added = AddArrivalLine(specId);
  SetCtrlText(this, "#edit_barcode", L"");
  // The new line's count cell, focused by the line, adds the totals up as it loses the
  // focus to the scan field; only when it did not are they added up here.
  if (element edit = FindCtrl(this, "#edit_barcode")) {
    // the new line's amount was just written from the cells the focus leaves unchanged
    newLineLeaving_ = added;
    // The flag is set only around this call, so it works only for a cell check that runs inside
    // set_focus. It makes OnLineCellLeft skip RecomputeAmount but still add up the totals.
    edit.set_focus();
    newLineLeaving_ = false;
  }
  // With the counter at 7 before and still 7 now, nothing has added up the new line. BringBack
  // runs the totals itself, so only an added line needs this.
  if (added && totalsRuns_ == runs) ShowArrivalTotals(keptLines_.Sum());
  MarkChanged();
}

void CPurchaseAOrderWindow::OnPickSpecs() {
  std::vector<int> specs;
  if (!GoodsUtils::SelectSpecs(&specs, true, hwnd()) || specs.empty()) return;
  // A SKU that has a line already gets one more piece instead of a second line.
  for (int specId : specs) {
    if (const element row = RowOfSpec(specId))
      BringBack(row, true);
    else
      AddArrivalLine(specId);
  }
  // AddArrivalLine does not touch the totals, so they are summed here once for all the picked
  // SKUs.
  RecalcArrivalTotals();
  MarkChanged();
}

// Lines are hidden and not destroyed, because BuildArrivalChangeLog later finds the removed ones
// by their hidden attribute and reads their cells.
void CPurchaseAOrderWindow::OnRemoveLines() {
  if (mode_ == L"view") return;
  std::vector<element> chosen;
  std::size_t shown = 0, chosenShown = 0;
  for (const element& row : LineRows()) {
    const bool removed = row.has_attribute(L"hidden");
    if (!removed) ++shown;
    if (!IsChosenRow(row)) continue;
    chosen.push_back(row);
    if (!removed) ++chosenShown;
  }
  if (chosen.empty()) {
    Tell(hwnd(), L"请选择要删除选中的货品");
    return;
  }
  // At least one shown line must remain: with 3 shown, choosing 2 passes and choosing 3 is
  // refused. Lines hidden earlier are left out of both counts, as they would distort the
  // comparison.
  if (chosenShown >= shown) {
    Tell(hwnd(), L"到货单信息不能小于1!");
    return;
  }
  if (!Ask(hwnd(), L"你确定删除选中的货品?")) return;
  for (const element& row : chosen) {
    row.set_attribute(L"hidden", L"");
    // The second argument names the state to clear. A removed line stays among LineRows, so the
    // next removal would look at its checked state again.
    row.set_state(0, htmlayout::STATE_CHECKED);
  }
  Tell(hwnd(), L"删除成功!");
  RecalcArrivalTotals();
}

bool CPurchaseAOrderWindow::OnLineCellLeft(const element& cell, void*) {
  std::wstring text = ::Trim(ElementValueText(cell, L""));
  if (text.empty()) text = L"0.0";
  element row = cell.parent();
  while (row && row.tag() != L"tr") row = row.parent();
  // a refused value stays on the page and counts in the next totals
  if (row && lines_ && row.parent() == lines_) keptLines_.Note(row);
  const auto refuse = [&](const wchar_t* message) {
    if (row) BasicTools::UnselectAllRows(row);
    Tell(hwnd(), message);
    return false;
  };
  if (!BasicTools::IsDecimalText(text)) return refuse(L"请输入大于0的整数");
  const decimal value(text);
  const std::wstring field = cell.get_attribute(L"field", L"");
  // Compares without regard to case; equal lengths are checked first, which keeps the index inside
  // both texts.
  const auto is = [&](const wchar_t* name) {
    if (field.size() != std::wstring(name).size()) return false;
    for (std::size_t i = 0; i < field.size(); ++i)
      if (std::towlower(field[i]) != std::towlower(name[i])) return false;
    return true;
  };
  if (is(L"GoodsCount") && value < decimal(0)) return refuse(L"请输入大于0的整数");
  if (is(L"Price") && value < decimal(0)) return refuse(L"请输入大于0的数");
  if (is(L"PriceDis") && (value < decimal(0) || value > decimal(1))) return refuse(L"请输入大于0小于1的小数");
  // Only a cell that passed the checks is remembered, since OnApplyToAll copies its value to every
  // line.
  lastCheckedCell_ = std::to_wstring(cell.uid());
  if (row) {
    if (!newLineLeaving_) RecomputeAmount(row);
    RecalcLineTotals(row);
  } else {
    // A cell outside any table row has no line to note, so all lines are summed.
    RecalcArrivalTotals();
  }
  MarkChanged();
  return true;
}

// Only notes the line, and only when the row sits directly in lines_; amount and totals wait until
// the cell is left.
bool CPurchaseAOrderWindow::OnLineValueChanged(const element& cell) {
  const element row = cell.find_nearest_parent(L"tr");
  if (row && lines_ && row.parent() == lines_) keptLines_.Note(row);
  return false;
}

// Unlike a line's cell, an empty fee is refused.
bool CPurchaseAOrderWindow::OnFeeCellLeft(const element& cell, void*) {
  const std::wstring text = ::Trim(ElementValueText(cell, L""));
  if (text.empty() || (text != L"0" && text != L"0.0" && !BasicTools::IsDecimalText(text))) {
    // Told once the focus has moved, so the box does not open inside the focus change.
    const win::HWND owner = hwnd();
    // The callback captures the window handle and not the object, so it does not depend on this
    // object still existing when the timer fires.
    SetTimeout(10, [owner] { Tell(owner, L"请输入0或者大于0的数"); });
    return false;
  }
  const auto fee = [&](const char* sel) {
    const std::wstring t = ::Trim(GetCtrlText(this, sel, L"0.0"));
    return BasicTools::IsDecimalText(t) && !t.empty() ? decimal(t) : decimal();
  };
  // Uses the goods total as the page shows it, so the lines need not be summed for a change of
  // fee.
  const decimal all = fee("[field=GoodsTotal]") + fee("[field=OtherFee]") - fee("[field=FavourableTotal]");
  SetCtrlText(this, "[field=AllTotal]", all.ToWString(4));
  MarkChanged();
  return true;
}

// Copies the cell that last passed OnLineCellLeft to the same field of every line: with a Price of
// 12.5 checked last, every line gets 12.5. Lines hidden by a removal are among LineRows and get it
// too. Nothing happens before a first cell has passed, or when the remembered cell can no longer
// be found.
void CPurchaseAOrderWindow::OnApplyToAll() {
  if (lastCheckedCell_.empty() || !lines_ || !lines_.document()) return;
  const element cell = lines_.document()->GetElementByUID(static_cast<unsigned>(std::stoul(lastCheckedCell_)));
  if (!cell) return;
  const std::wstring field = cell.get_attribute(L"field", L"");
  std::wstring text = ::Trim(ElementValueText(cell, L""));
  const decimal value = !text.empty() && BasicTools::IsDecimalText(text) ? decimal(text) : decimal();
  const bool known = field == L"GoodsCount" || field == L"Price" || field == L"PriceDis";
  for (const element& row : LineRows()) {
    // For any other field the cells stay as they are and only the amounts are worked out again.
    if (known) SetLineText(row, field.c_str(), value.ToWString(4));
    RecomputeAmount(row);
  }
  RecalcArrivalTotals();
}

// Overwrites the price of every line, including one typed by hand. A line gets 0 when the source
// is outside 1 to 5 or its statement finds no row.
void CPurchaseAOrderWindow::RepriceAll(int source, int provider) {
  const std::vector<element> rows = LineRows();
  ShowProgress(L"处理中...", hwnd());
  try {
    soci::session& s = *CreateDbConnection();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const element& row = rows[i];
      const int spec = row.get_attribute_int(L"data-SpecID", 0);
      decimal price;
      if (source >= 1 && source <= 5) {
        // Bound by position, so the provider must come second and only for source 1.
        const db::SqlValues values = source == 1 ? db::SqlValues{spec, provider} : db::SqlValues{spec};
        ForEachRow(
            kArrivalSourcePrice[source - 1], s,
            [&](const soci::row& r) {
              price = decimal(db::CellText(r, 0));
              return false;
            },
            values);
      }
      SetLineText(row, L"Price", price.ToWString(4));
      RecomputeAmount(row);
      // Multiplied before the division, as whole numbers would otherwise give 0 until the last
      // line: the third of 8 lines shows 37.
      UpdateProgress(static_cast<int>((i + 1) * 100 / rows.size()));
    }
  } catch (const std::exception&) {
    CloseProgress();
    Tell(hwnd(), L"网络错误，请重试");
    // Lines before the failing one keep their new price and the rest their old one, so the totals
    // must be summed from this mixed state.
    RecalcArrivalTotals();
    return;
  }
  CloseProgress();
  RecalcArrivalTotals();
}

void CPurchaseAOrderWindow::OnPriceSourceChanged() {
  const element select = FindCtrl(this, "#sel_price");
  RepriceAll(select ? ElementValueInt(select, 0) : 0, GetCtrlInt(this, "#sel_provider", 0));
}

void CPurchaseAOrderWindow::OnProviderChanged() {
  const element select = FindCtrl(this, "#sel_provider");
  const int provider = select ? ElementValueInt(select, 0) : 0;
  // Only source 1 takes its price from the provider; with the other sources a new provider leaves
  // the prices alone.
  if (GetCtrlInt(this, "#sel_price", 0) == 1) RepriceAll(1, provider);
  MarkChanged();
}

// All or nothing: one used code among the chosen ones stops the whole removal, and a failed check
// stops it too. The page is changed only after the check has passed.
void CPurchaseAOrderWindow::OnRemoveSnCodes() {
  std::vector<element> chosen;
  for (const element& row : SnRows())
    if (row.get_state(htmlayout::STATE_CHECKED)) chosen.push_back(row);
  if (chosen.empty()) {
    Tell(hwnd(), L"请选择要删除的SN码！");
    return;
  }
  if (!Ask(hwnd(), L"确定删除当前所选的SN码？")) return;
  long long used = 0;
  try {
    soci::session& s = *CreateDbConnection();
    std::vector<std::pair<int, std::wstring>> pairs;
    for (const element& row : chosen)
      pairs.emplace_back(row.get_attribute_int(L"data-SpecID", 0), row.get_attribute(L"data-SNcode", L""));
    // The codes go into tmp_sncode_check first, so one statement on the same session can check
    // them all.
    PurchaseUtils::FillArrivalSnCheck(s, pairs);
    // A code without a row in g_goods_sncode has a null SNStatus after the join and is not counted
    // as used.
    RunSql(s,
           "SELECT COUNT(*) FROM tmp_sncode_check t LEFT JOIN g_goods_sncode sn ON t.SpecID=sn.SpecID AND "
           "t.SNcode=sn.SNcode WHERE SNStatus=1"),
        soci::into(used);
  } catch (const std::exception&) {
    Tell(hwnd(), L"校验SN码使用状态时发生异常！");
    return;
  }
  if (used >= 1) {
    Tell(hwnd(), L"所选SN码存在" + std::to_wstring(used) + L"个编码已经被使用！");
    return;
  }
  for (const element& sn : chosen) {
    if (const element row = RowOfSpec(sn.get_attribute_int(L"data-SpecID", 0)))
    {
      // Each code stands for one piece: removing three codes of a SKU takes its line from 10 to 7.
      // The line itself stays, even at 0.
      SetLineText(row, L"GoodsCount", (ArrivalCellDec(row, L"GoodsCount") - decimal(1)).ToWString(2));
      RecomputeAmount(row);
    }
    sn.destroy();
  }
  RecalcArrivalTotals();
}
