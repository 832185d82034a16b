// Lines of the purchase order editor: SKUs from the picker, packs and scans, prices
// by source and provider, cell checks, totals and the bulk actions.
#include <cwctype>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/binding/row_bind_plan.h"
#include "app/common/error_list.h"
#include "app/common/progress_window.h"
#include "app/core/thread_timers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_order/purchase_order_window.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/purchase_utils/purchase_sku_rows.h"
#include "services/stock_utils/stock_queries.h"

using htmlayout::dom::element;
using namespace purchase_text;

namespace {

constexpr const char* kCountKey = "purchase_mgr__transform_goodscount";

// The count is taken to four decimal places first and then put in the shape FormatGoodsCount
// gives; new counts, picked counts and stock figures go through here so they look alike.
std::wstring CountText(const decimal& count) { return BasicTools::FormatGoodsCount(count.ToWString(4, true)); }

void SetCount(const element& line, const wchar_t* field, const decimal& count) {
  SetLineText(line, field, CountText(count));
}

// The 0.0 fallback gives decimal a number to read, so a line lacking the figure takes part in the
// products as zero.
decimal Dec(const element& line, const wchar_t* field) { return decimal(LineText(line, field, L"0.0")); }

}  // namespace

// Called before a SKU, pack or scan is added, since price and stock are looked up by provider and
// warehouses. The provider is checked first and only the first lack is told.
bool CPurchaseOrderWindow::CheckProviderAndWarehouses() {
  if (Provider() < 1) {
    Tell(hwnd(), L"请先选择供货商");
    return false;
  }
  if (WarehouseList().empty()) {
    Tell(hwnd(), L"请先选择仓库");
    return false;
  }
  return true;
}

// Amount is price times discount times count, read from the cells as they stand: 12.5 at 0.8 for 3
// gives 30.0000. Set those three cells first; the order's totals are left to the caller, so a loop
// over many lines sums once at its end.
void CPurchaseOrderWindow::RecomputeAmount(const element& line) {
  SetLineText(line, L"Amount", (Dec(line, L"Price") * Dec(line, L"PriceDis") * LineCount(line)).ToWString(4));
}

// Used when a pack or barcode already has its line: the count goes up by one instead of a second
// line being made. Callers refresh the totals.
void CPurchaseOrderWindow::RaiseCount(const element& line) {
  SetCount(line, L"num", LineCount(line) + decimal(1));
  RecomputeAmount(line);
}

// Works in two passes: the first sorts the picks into SKUs that have a line and SKUs that need
// one, made together from one statement; the second writes the picker's figures into the line of
// each pick. A SKU already in the order therefore has its count replaced by the picked number, not
// raised.
void CPurchaseOrderWindow::OnAddItems() {
  if (!CheckProviderAndWarehouses()) return;
  const int source = PriceSource();
  const int provider = Provider();
  std::vector<json::value> picks;
  if (!GoodsUtils::SelectSpecsWithPrice(&picks, source, true, hwnd(), provider) || picks.empty()) return;
  std::vector<int> fresh;
  element last;
  for (const json::value& p : picks) {
    const int id = p.get_item("SpecID").get(0);
    if (element line = LineOfSpec(id))
      last = line;
    else if (id > 0)
      fresh.push_back(id);
  }
  // The stored list is text, and only parsed ids may go into the statement; a list that cannot be
  // parsed is replaced by the single id 0.
  std::string wh;
  if (!PurchaseUtils::ParseWarehouseIdList(WarehouseList(), wh)) wh = "0";
  int added = 0;
  if (!fresh.empty()) {
    try {
      RowBindPlan plan(kCountKey);
      ForEachServerRow(
          NewLinesStatement(JoinIntsA(",", fresh), wh, source),
          [&](const soci::row& r) {
            const element line = AppendLine("table.detail > tr", kCountKey, r, &plan);
            if (!line) return false;
            last = line;
            // Scrolling and unselecting run once per 50 new lines to keep a long insert cheap.
            // With 120 lines this happens at 50 and 100, and the check after the second pass
            // covers the remaining 20.
            if (++added % 50 == 0) {
              line.scroll_to_view();
              BasicTools::UnselectAllRows(line);
            }
            return true;
          },
          {provider});
    } catch (const std::exception& e) {
      // The failure is told but does not end the method: lines bound before it stay, get their
      // picked figures below and count in the totals.
      Tell(hwnd(), db::ErrorMessageW(e));
    }
  }
  for (const json::value& p : picks) {
    const element line = LineOfSpec(p.get_item("SpecID").get(0));
    // A pick has no line here when its row was not returned or the statement failed before
    // reaching it.
    if (!line) continue;
    const decimal number(p.get_item("Number").to_string());
    const decimal dis(p.get_item("SellDis").to_string());
    const decimal price(p.get_item("Price").to_string());
    SetCount(line, L"num", number);
    SetLineText(line, L"PriceDis", dis.ToWString(4));
    SetLineText(line, L"Remark", p.get_item("Remark").to_string());
    SetLineText(line, L"Price", price.ToWString(4));
    // Worked out from the picked values themselves, not from the price and discount cells just
    // written with four places.
    SetLineText(line, L"Amount", (price * dis * number).ToWString(4));
  }
  if (last && added % 50 != 0) {
    last.scroll_to_view();
    BasicTools::UnselectAllRows(last);
  }
  UpdateTotals();
  MarkChanged(false, true);
}

// Finds or makes the line of one pick, a map with the SKU, number, discount, remark and price, and
// overwrites the line's figures with it. Exceptions are told here and not passed on, so a caller
// must look the line up again to learn whether it exists. Totals and the changed mark are also the
// caller's.
void CPurchaseOrderWindow::AddPickedLine(const json::value& pick, int providerId, int priceSource,
                                         const std::wstring& warehouseIds) {
  try {
    const json::value idv = pick.get_item("SpecID");
    // An id that is missing or not an integer is taken as 0 instead of being read as a number.
    const int id = idv.is_int() ? idv.get(0) : 0;
    element line = LineOfSpec(id);
    if (!line) {
      soci::row r;
      if (!PurchaseUtils::QueryProviderSpecStock(priceSource, warehouseIds, r, id, providerId)) return;
      line = AppendLine("table.detail > tr", kCountKey, r);
      if (!line) return;
    }
    SetCount(line, L"num", decimal(pick.get_item("Number").to_string()));
    SetLineText(line, L"PriceDis", pick.get_item("SellDis").to_string());
    SetLineText(line, L"Remark", pick.get_item("Remark").to_string());
    SetLineText(line, L"Price", pick.get_item("Price").to_string());
    // Has to follow the writes of count, discount and price, because it reads them back from the
    // cells.
    RecomputeAmount(line);
    line.scroll_to_view();
    BasicTools::UnselectAllRows(line);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

// Makes a pack's line from its provider row, keeping the count, price and discount the row was
// bound with. When no row is found it returns without a message, and the callers look the line up
// afterwards before marking it as a pack.
void CPurchaseOrderWindow::AddPackLine(int packSpecId, int providerId, int priceSource) {
  try {
    soci::row r;
    if (!PurchaseUtils::QueryProviderSpec(packSpecId, providerId, priceSource, r)) return;
    const element line = AppendLine("table.detail > tr", kCountKey, r);
    if (!line) return;
    line.set_attribute(L"data-SpecID", std::to_wstring(packSpecId));
    RecomputeAmount(line);
    // Focus moves to the count so the quantity can be typed straight away; OnScan takes it back to
    // the barcode box when it finishes.
    if (const element count = LineCell(line, L"num")) count.set_focus();
    line.scroll_to_view();
    BasicTools::UnselectAllRows(line);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

void CPurchaseOrderWindow::OnAddPacks() {
  if (!CheckProviderAndWarehouses()) return;
  std::vector<int> packs;
  GoodsFitPickParams params;
  params.bMulti = true;
  params.result = &packs;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || packs.empty()) return;
  const int source = PriceSource();
  try {
    for (int goodsId : packs) {
      // The picker hands back goods ids while the lines are found by SKU id, so each pack is
      // translated first. The goods id is still kept on a new line, as the later pack queries need
      // it.
      const int specId = GoodsUtils::GetGoodsSpecId(goodsId);
      if (element line = LineOfRecId(specId)) {
        list_.xcall("unselect_all", {});
        line.set_state(htmlayout::STATE_CHECKED, 0);
        line.set_attribute(L"data-bFit", L"1");
        RaiseCount(line);
        continue;
      }
      AddPackLine(specId, Provider(), source);
      if (element line = LineOfRecId(specId)) {
        line.set_attribute(L"data-SpecID", std::to_wstring(specId));
        // OnCheckLastPrices and RefreshStockFigures read data-bFit to choose the pack queries, and
        // data-GoodsID to run them; without both a pack would be looked up as a single SKU.
        line.set_attribute(L"data-bFit", L"1");
        line.set_attribute(L"data-GoodsID", std::to_wstring(goodsId));
      }
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
  // Reached after a failure as well, so the packs handled before it are in the totals.
  UpdateTotals();
  MarkChanged(false, true);
}

// Resolves one barcode and then takes one of three ways: an existing line gets one more, a single
// SKU is priced by the chosen source and added as a pick, and a pack goes through AddPackLine. An
// empty box is ignored without a message.
void CPurchaseOrderWindow::OnScan() {
  const std::wstring code = ::Trim(GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) return;
  if (!CheckProviderAndWarehouses()) return;
  const int source = PriceSource();
  try {
    const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
    if (!hit.is_map()) {
      // Returning here leaves the code in the box, where it can be corrected; the clearing at the
      // end is not reached.
      Tell(hwnd(), L"没有找到该条码对应的货品!");
      return;
    }
    const json::value fit = hit.get_item("bFit");
    // An answer without an integer flag gives -1, which takes the single SKU way below, since only
    // 1 means a pack.
    const int bFit = fit.is_int() ? fit.get(0) : -1;
    int specId = hit.get_item("SpecID").get(0);
    int goodsId = 0;
    // For a pack the answer's SpecID holds a goods id, so it is moved to goodsId and replaced by
    // the pack's own SKU id before any line is searched.
    if (bFit == 1) {
      goodsId = specId;
      specId = GoodsUtils::GetGoodsSpecId(goodsId);
    }
    if (element line = LineOfRecId(specId)) {
      list_.xcall("unselect_all", {});
      RaiseCount(line);
      line.scroll_to_view();
      list_.xcall("unselect_all", {});
    } else if (bFit != 1) {
      // Keeps its default when the source is outside 1 to 5 or no price row is found; the line is
      // added all the same.
      decimal price;
      soci::session& s = *CreateDbConnection();
      soci::row r;
      if (source == 1) {
        RunSql(s, "SELECT IFNULL(Price,0.0000)  FROM g_goods_provider  WHERE SpecID=:SpecID AND ProviderID=:ProviderID"),
            soci::into(r), soci::use(specId, "SpecID"), soci::use(Provider(), "ProviderID");
        if (s.got_data()) price = decimal(db::CellText(r, 0));
      } else if (source >= 2 && source <= 5) {
        // A column name cannot be a bound parameter, so it comes from this fixed table. Sources 2
        // to 5 map to places 0 to 3, for example 4 to SpecPriceMember; the range test above keeps
        // the index inside.
        static const char* const kColumn[] = {"SpecPriceDetail", "SpecPriceWholesale", "SpecPriceMember",
                                              "SpecPricePurchase"};
        RunSql(s, std::string("SELECT IFNULL(") + kColumn[source - 2] +
                      ",0.0000)  FROM g_goods_goodsspec   WHERE SpecID=:SpecID"),
            soci::into(r), soci::use(specId, "SpecID");
        if (s.got_data()) price = decimal(db::CellText(r, 0));
      }
      // Built with the picker's field names so that AddPickedLine can treat a scan like a pick.
      // Number 1 and discount 1.0000 make the first amount equal to the price.
      json::value pick = json::value::make_map();
      pick.set_item("SpecID", json::value(specId));
      pick.set_item("Number", json::value(L"1"));
      pick.set_item("Price", json::value(price.ToWString(4)));
      pick.set_item("SellDis", json::value(L"1.0000"));
      AddPickedLine(pick, Provider(), source, WarehouseList());
      // Looked up again because AddPickedLine may have told an error or found no row, leaving no
      // line to mark.
      if (element line = LineOfRecId(specId)) {
        line.set_attribute(L"data-bFit", decimal(bFit).ToWString(0));
        line.set_attribute(L"data-SpecID", std::to_wstring(specId));
      }
    } else {
      AddPackLine(specId, Provider(), source);
      if (element line = LineOfRecId(specId)) {
        line.set_attribute(L"data-bFit", L"1");
        line.set_attribute(L"data-SpecID", std::to_wstring(specId));
        line.set_attribute(L"data-GoodsID", std::to_wstring(goodsId));
      }
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
  UpdateTotals();
  // The box is emptied and focused again so that the next barcode can be scanned at once, also
  // after a new pack line took the focus.
  SetCtrlText(this, "#edit_barcode", L"");
  SetCtrlState(this, "#edit_barcode", htmlayout::STATE_FOCUS, 0);
  MarkChanged(false, true);
}

// Reprices the existing lines with one statement for the newly chosen source. With no lines, or a
// source outside 1 to 5, the order is only marked as changed.
void CPurchaseOrderWindow::OnPriceSourceChanged() {
  const element select = FindCtrl(this, "#sel_price");
  const int source = select ? ElementValueInt(select, 0) : 0;
  const std::vector<element> lines = Lines();
  if (lines.empty()) {
    MarkChanged(true, true);
    return;
  }
  // Ordered by source, with source 1 at place 0, so 3 picks the wholesale price. Each text ends
  // inside an open bracket that the id list and the closing bracket complete. A new source needs
  // its entry here, in the range test below and in the columns OnScan uses.
  static const char* const kHeads[] = {
      "SELECT SpecID,IFNULL(Price,0.0000) AS Price  FROM g_goods_provider  WHERE SpecID in (",
      "SELECT SpecID,IFNULL(SpecPriceDetail,0.0000) AS Price  FROM g_goods_goodsspec  WHERE SpecID in (",
      "SELECT SpecID,IFNULL(SpecPriceWholesale,0.0000) AS Price  FROM g_goods_goodsspec   WHERE SpecID in (",
      "SELECT SpecID,IFNULL(SpecPriceMember,0.0000) AS Price  FROM g_goods_goodsspec  WHERE SpecID in (",
      "SELECT SpecID,IFNULL(SpecPricePurchase,0.0000) AS Price  FROM g_goods_goodsspec   WHERE SpecID in (",
  };
  if (source < 1 || source > 5) {
    MarkChanged(true, true);
    return;
  }
  ShowProgress(L"处理中...", hwnd());
  try {
    // One statement over the lines' ids, which are integers read from the rows.
    std::vector<int> ids;
    for (const element& line : lines) ids.push_back(line.get_attribute_int(L"rec_id", 0));
    // The early return for an empty order also matters here: without ids the brackets would be
    // empty, which is no valid SQL.
    std::string sql = std::string(kHeads[source - 1]) + JoinIntsA(",", ids) + ")";
    db::SqlValues values;
    // Only the provider price table is keyed by provider; the other statements have no such
    // placeholder, so their value list stays empty.
    if (source == 1) {
      sql += " AND ProviderID=:ProviderID";
      values.push_back(Provider());
    }
    int done = 0;
    ForEachServerRow(
        sql,
        [&](const soci::row& r) {
          // Only SKUs with a row in the answer come through here; a line whose SKU has none keeps
          // its price and amount.
          if (const element line = LineOfSpec(static_cast<int>(db::CellInt(r, 0)))) {
            SetLineText(line, L"Price", decimal(db::CellText(r, 1)).ToWString(4));
            RecomputeAmount(line);
          }
          // Counts answered rows against all lines, in whole percent: the first of 3 gives 33. The
          // divisor cannot be zero, as an empty order has already returned.
          UpdateProgress(++done * 100 / static_cast<int>(lines.size()));
          return true;
        },
        values);
    CloseProgress();
  } catch (const std::exception&) {
    CloseProgress();
    Tell(hwnd(), L"网络错误，请重试");
  }
  UpdateTotals();
  MarkChanged(true, true);
}

// Does nothing unless the price source is 1, the only one that depends on the provider. The new
// provider comes as a parameter and is not read from the window. Totals are refreshed here, while
// marking the order as changed is left to the caller.
void CPurchaseOrderWindow::RepriceForProvider(int providerId) {
  const std::vector<element> lines = Lines();
  if (PriceSource() != 1 || lines.empty()) return;
  ShowProgress(L"处理中...", hwnd());
  try {
    soci::session& s = *CreateDbConnection();
    int done = 0;
    for (const element& line : lines) {
      soci::row r;
      const int spec = line.get_attribute_int(L"rec_id", 0);
      RunSql(s, "SELECT IFNULL(Price,0.0000)  FROM g_goods_provider  WHERE SpecID=:SpecID AND ProviderID=:ProviderID"),
          soci::into(r), soci::use(spec, "SpecID"), soci::use(providerId, "ProviderID");
      // A SKU the provider has no price row for drops to the default decimal, so a price of the
      // former provider does not linger.
      const decimal price = s.got_data() ? decimal(db::CellText(r, 0)) : decimal();
      SetLineText(line, L"Price", price.ToWString(4));
      RecomputeAmount(line);
      UpdateProgress(++done * 100 / static_cast<int>(lines.size()));
    }
    CloseProgress();
  } catch (const std::exception&) {
    CloseProgress();
    Tell(hwnd(), L"网络错误，请重试");
  }
  UpdateTotals();
}

namespace {

// Climbs to the nearest row and accepts it only as a direct child of the list. A cell in a heading
// or in a table nested inside a line gives an empty element, which callers take as not theirs.
element LineOfCell(const element& cell, const element& list) {
  element line = cell;
  while (line && line.tag() != L"tr") line = line.parent();
  return line && line.parent() == list ? line : element();
}

// Field names are compared in lower case in the cell checks, so PriceDis and pricedis count as the
// same field.
std::wstring LowerField(const element& cell) {
  std::wstring lower;
  for (wchar_t c : std::wstring(cell.get_attribute(L"field", L""))) lower += static_cast<wchar_t>(std::towlower(c));
  return lower;
}

// A blank cell is judged as 0.0: an emptied count is then refused, while an emptied price passes
// as zero.
std::wstring CellValueText(const element& cell) {
  const std::wstring text = ::Trim(ElementValueText(cell, L""));
  return text.empty() ? L"0.0" : text;
}

}  // namespace

// Returns null when the value passes, else the message to show. The message is a string literal,
// so OnCellLeft may hold the pointer until its timer runs. The number test comes first because the
// ranges need a decimal; fields without a range of their own need only be numbers.
const wchar_t* CPurchaseOrderWindow::CellRefusal(const element& cell, const std::wstring& text) const {
  if (!BasicTools::IsDecimalText(text)) return L"请输入大于0的整数";
  const decimal value(text);
  const std::wstring lower = LowerField(cell);
  if (lower == L"num") {
    // With whole counts the leading integer decides: 0.5 is refused and 1.5 passes, to be cut to 1
    // when the cell is left. With fractional counts 0.5 passes, as anything above zero does.
    if (BasicTools::IsIntGoodsCount() ? LeadingInt(text) < 1 : value <= decimal(0)) return L"请输入大于0的整数";
  } else if (lower == L"price" || lower == L"amount") {
    if (value < decimal(0)) return L"请输入大于0的数";
  } else if (lower == L"pricedis") {
    // Both ends are allowed: 0 makes the line free and 1 is the full price.
    if (value < decimal(0) || value > decimal(1)) return L"请输入大于0小于1的小数";
  }
  return nullptr;
}

void CPurchaseOrderWindow::RecomputeEditedLine(const element& cell, const element& line) {
  // Remembered as a uid so that OnApplyToAll can find the cell again, or learn that it is gone.
  lastEditedUid_ = std::to_wstring(cell.uid());
  const decimal count = LineCount(line);
  const decimal price = Dec(line, L"Price"), dis = Dec(line, L"PriceDis"), amount = Dec(line, L"Amount");
  // An edited amount is worked back into the price: 90 at discount 0.9 for 10 pieces gives
  // 10.0000. An edit of any other field works forward to the amount.
  if (LowerField(cell) == L"amount") {
    // With no discount or no count there is no price to find: it stays as it is.
    if (dis != decimal(0) && count != decimal(0)) SetLineText(line, L"Price", (amount / dis / count).ToWString(4));
  } else {
    SetLineText(line, L"Amount", (price * dis * count).ToWString(4));
  }
  UpdateTotals();
  MarkChanged(false, true);
}

// Each key changes the value: a value on its way (an emptied count, "0" before "05")
// is no error, and the line waits for one that passes.
bool CPurchaseOrderWindow::OnCellTyped(const element& cell) {
  const element line = LineOfCell(cell, list_);
  if (!line) return false;
  // While a value is refused, the amount and totals keep the figures of the last value that
  // passed; nothing is told until the cell is left.
  if (!CellRefusal(cell, CellValueText(cell))) RecomputeEditedLine(cell, line);
  // True means the cell belongs to a line of this list, not that its value passed.
  return true;
}

bool CPurchaseOrderWindow::OnCellLeft(const element& cell) {
  const element line = LineOfCell(cell, list_);
  if (!line) return false;
  const std::wstring text = CellValueText(cell);
  if (const wchar_t* refusal = CellRefusal(cell, text)) {
    const bool invalidText = !BasicTools::IsDecimalText(text);
    // A discount out of range, such as 1.5, is put back to full price at once; other refused
    // values stay in the cell to be corrected.
    if (!invalidText && LowerField(cell) == L"pricedis") cell.set_value(json::value(L"1.0000"));
    // Told once the focus has moved on, so the box does not open inside the focus change
    // and the focus can go back to the cell afterwards.
    const win::HWND owner = hwnd();
    const element list = list_;
    // The callback holds copies and no pointer to the window object, which may be gone when the
    // timer fires; hence the tests of the window handle and the line first.
    SetTimeout(10, [owner, list, line, cell, refusal, invalidText] {
      if (!win::IsWindow(owner) || !line.is_connected()) return;
      list.xcall("unselect_all", {});
      line.set_state(htmlayout::STATE_CHECKED, 0);
      Tell(owner, refusal);
      // Tested again because the line can go while the message box is open. Only a number out of
      // range brings the focus back.
      if (!invalidText && cell.is_connected()) cell.set_focus();
    });
    return false;
  }
  // Whole counts: the typed fraction is cut once the cell is left, so it holds what is saved.
  if (LowerField(cell) == L"num" && BasicTools::IsIntGoodsCount() && text.find(L'.') != std::wstring::npos)
    cell.set_value(json::value(std::to_wstring(LeadingInt(text))));
  // Comes after the cut above since it reads the count from the cell: 2.7 has become 2 by now, and
  // the amount is worked out from 2.
  RecomputeEditedLine(cell, line);
  return false;
}

void CPurchaseOrderWindow::OnOtherFeeChanged(const element& edit) {
  const std::wstring text = ::Trim(ElementValueText(edit, L""));
  if (!text.empty() && (text == L"0" || text == L"0.0" || BasicTools::IsDecimalText(text))) {
    // The goods amount is taken from its shown field instead of summing the lines again: 150.0000
    // and a fee of 10 give 160.0000. ShowTotals must therefore have filled that field before.
    const decimal total = decimal(GetCtrlText(this, "#goods_count", L"0.0")) + decimal(text);
    SetCtrlText(this, "#total_count", total.ToWString(4));
    // The flags are the other way round from a line edit: here only the order's own field changed,
    // not its lines.
    MarkChanged(true, false);
    return;
  }
  // Told once the change has been handled, so the box does not open inside the event.
  const win::HWND owner = hwnd();
  SetTimeout(10, [owner] { Tell(owner, L"请输入0或者大于0的数"); });
}

void PurchaseLineSums::Add(const std::wstring& num, const std::wstring& amount) {
  // Only the whole part of a count is added, so 2.5 adds 2, while amounts are added in full.
  // Import and SumLines both add through here and so agree on this.
  count += LeadingInt(num);
  total += decimal(amount);
}

// Reads every line again; the import by merchant code adds up shares as it goes and calls
// ShowTotals directly when it finishes.
void CPurchaseOrderWindow::UpdateTotals() { ShowTotals(SumLines()); }

PurchaseLineSums CPurchaseOrderWindow::SumLines() {
  PurchaseLineSums sums;
  // One walk of each line: a sheet of thousands of lines is summed after every import.
  const std::vector<const wchar_t*> fields{L"num", L"Amount"};
  // The cells' places are worked out once from the template and reused for each line, which spares
  // a search by field name per line.
  const TemplateLines& placed = PlacedLines();
  const TemplateLines::Field numField = placed.FieldOf(L"num"), amountField = placed.FieldOf(L"Amount");
  for (const element& line : Lines()) {
    // A line whose cells wait is summed from what the import wrote, not made to be read.
    if (const auto* given = waitingShares_.Given(line)) {
      sums.Add(given->first, given->second);
      continue;
    }
    element num = placed.Placed(line, numField), amount = placed.Placed(line, amountField);
    // A line not built like the template is searched by name; the cells come back in the order of
    // the fields list, count first.
    if (!num || !amount) {
      const std::vector<element> cells = LineCells(line, fields);
      num = cells[0];
      amount = cells[1];
    }
    sums.Add(CellText(num, L"0"), CellText(amount, L"0.0"));
  }
  return sums;
}

void CPurchaseOrderWindow::ShowTotals(const PurchaseLineSums& sums) {
  FindTotalFields();
  const decimal other(otherFee_ ? ValueToText(GetElementValue(otherFee_), L"0.0", false) : std::wstring(L"0.0"));
  // The order must match the ids in FindTotalFields: amount with the fee, amount of the goods
  // alone, number of pieces. Despite its name, #goods_count holds the goods amount, which
  // OnOtherFeeChanged reads back.
  const std::wstring texts[] = {(sums.total + other).ToWString(4), sums.total.ToWString(4),
                                std::to_wstring(sums.count)};
  for (std::size_t i = 0; i < std::size(texts); ++i)
    if (totalFields_[i]) totalFields_[i].set_value(json::value(texts[i]));
}

// The elements are kept between calls and searched again only when unset or no longer in the
// document, so frequent edits do not search the page each time.
void CPurchaseOrderWindow::FindTotalFields() {
  if (!otherFee_ || !otherFee_.is_connected()) otherFee_ = FindCtrl(this, "[field=OtherFee]");
  static constexpr const char* kTotals[] = {"#total_count", "#goods_count", "#goodstotalcount"};
  for (std::size_t i = 0; i < std::size(kTotals); ++i)
    if (!totalFields_[i] || !totalFields_[i].is_connected()) totalFields_[i] = FindCtrl(this, kTotals[i]);
}

void CPurchaseOrderWindow::OnDeleteItems() {
  std::vector<element> chosen;
  for (const element& line : Lines())
    if (line.get_state(htmlayout::STATE_CHECKED) || line.get_attribute_int(L"check", 0) == 1) chosen.push_back(line);
  if (chosen.empty()) {
    Tell(hwnd(), L"请选择要删除的货品");
    return;
  }
  // The first chosen line decides: if it lacks the attribute, nothing is asked or deleted.
  if (!chosen[0].has_attribute(L"new")) return;
  if (!Ask(hwnd(), L"你确定删除所选择的货品?")) return;
  MarkChanged(false, true);
  // Walks the list collected beforehand, so destroying lines does not disturb the loop. Lines
  // without the attribute are kept.
  for (const element& line : chosen)
    if (line.has_attribute(L"new")) line.destroy();
  UpdateTotals();
}

// Copies the value of the last edited cell to all lines, reading it now and not as it was when
// edited. Only count, price and discount are spread; for another field the lines stay as they are.
// With discount 0.9, a line of price 20 and count 5 gets the amount 90.0000.
void CPurchaseOrderWindow::OnApplyToAll() {
  if (lastEditedUid_.empty()) return;
  // The lookup gives an empty element once the cell has been removed, for example with its line,
  // and the method then ends quietly.
  const element cell = list_ && list_.document() ? list_.document()->GetElementByUID(static_cast<unsigned>(std::stoul(lastEditedUid_))) : element();
  if (!cell) return;
  const std::wstring field = cell.get_attribute(L"field", L"");
  const decimal value(::Trim(ElementValueText(cell, L"")).empty() ? std::wstring(L"0.0") : ElementValueText(cell, L""));
  for (const element& line : Lines()) {
    if (field == L"num") {
      SetLineText(line, L"num", value.ToWString(4));
      SetLineText(line, L"Amount", (Dec(line, L"Price") * Dec(line, L"PriceDis") * value).ToWString(4));
    } else if (field == L"Price") {
      SetLineText(line, L"Price", value.ToWString(4));
      SetLineText(line, L"Amount", (value * Dec(line, L"PriceDis") * LineCount(line)).ToWString(4));
    } else if (field == L"PriceDis") {
      SetLineText(line, L"PriceDis", value.ToWString(4));
      SetLineText(line, L"Amount", (Dec(line, L"Price") * value * LineCount(line)).ToWString(4));
    }
  }
  UpdateTotals();
}

void CPurchaseOrderWindow::OnApplySendCount() {
  bool changed = false;
  for (const element& line : Lines()) {
    const decimal pending(LineText(line, L"SndCount", L"0"));
    const decimal current(LineText(line, L"num", L"0"));
    // Compared as decimals, so 5 and 5.0000 are equal. Lines that already match are skipped, and
    // if all do, the order is not marked as changed.
    if (pending == current) continue;
    SetLineText(line, L"num", pending.Round().ToWString(0));
    SetLineText(line, L"Amount", (Dec(line, L"Price") * Dec(line, L"PriceDis") * pending).ToWString(4));
    changed = true;
  }
  if (!changed) return;
  MarkChanged(false, true);
  UpdateTotals();
}

// Lists the lines whose price differs from the last purchase price, with one query for each line.
// It changes nothing in the order.
void CPurchaseOrderWindow::OnCheckLastPrices() {
  CErrorList report(L"与最后采购价不同的货品");
  report.SetHeader(L"商家编码", L"单价", L"最后采购价");
  const std::vector<element> lines = Lines();
  if (lines.empty()) {
    Tell(hwnd(), L"未选择货品！");
    return;
  }
  if (PriceSource() != 1) {
    Tell(hwnd(), L"执行价格请选择进货价！");
    return;
  }
  try {
    soci::session& s = *CreateDbConnection();
    for (const element& line : lines) {
      const std::wstring price = Dec(line, L"Price").ToWString(4);
      soci::row r;
      // A pack is looked up in the goods list by its goods id, any other line by its SKU id; both
      // queries return code and price in the same order, so the reading below is shared.
      if (line.get_attribute(L"data-bFit", L"") == L"1") {
        RunSql(s, "SELECT GoodsNO,LastPurchasePrice FROM g_goods_goodslist WHERE bFit=1 AND bBlockUp=0 AND "
                  "GoodsID=:GoodsID "),
            soci::into(r), soci::use(line.get_attribute_int(L"data-GoodsID", 0), "GoodsID");
      } else {
        RunSql(s, " select SpecBarCode,SpecLastPurchasePrice FROM g_goods_goodsspec    where  SpecID=:SpecID "),
            soci::into(r), soci::use(line.get_attribute_int(L"rec_id", 0), "SpecID");
      }
      const bool got = s.got_data();
      const std::wstring code = got ? qv::Utf8ToWide(db::CellText(r, 0)) : std::wstring();
      const std::wstring last = got ? qv::Utf8ToWide(db::CellText(r, 1)) : std::wstring();
      // The two are compared as texts, the line's price with four places. A SKU or pack without a
      // row has an empty last price, so it is reported too, with an empty code.
      if (last != price) report.AddRow(code, price, last);
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    // A failure drops the differences found so far, so a partial list is not taken for the whole
    // one.
    return;
  }
  if (report.Rows.empty()) {
    Tell(hwnd(), L"没有与最后采购价不同的货品！");
    return;
  }
  ShowErrorList(report, hwnd());
}

// Refills the stock and sales figures of the lines NewLines gives for another set of warehouses. A
// list without usable ids leaves the figures as they are, and after a failure the lines already
// done keep their new ones.
void CPurchaseOrderWindow::RefreshStockFigures(const std::wstring& warehouseIds) {
  const std::vector<element> lines = NewLines();
  if (lines.empty()) return;
  std::string ids;
  if (!PurchaseUtils::ParseWarehouseIdList(warehouseIds, ids)) return;
  ShowProgress(L"处理中...", hwnd());
  try {
    int done = 0;
    for (const element& line : lines) {
      // Fresh for each line, so a SKU without figures does not take over those of the line before.
      decimal figures[6];
      if (line.get_attribute_int(L"data-bFit", 0) != 0) {
        ForEachServerRow(
            "purchase_getfitgoods_stocklist",
            [&](const soci::row& r) {
              // Stock is added up over all rows the procedure returns; the five other figures of a
              // pack keep their default.
              figures[0] += decimal(db::CellText(r, 1));
              return true;
            },
            {line.get_attribute_int(L"data-GoodsID", 0), ids});
      } else {
        SpecStockSales sales;
        StockUtils::GetSpecStockSales(line.get_attribute_int(L"rec_id", 0), ids, sales);
        if (sales.found) {
          figures[0] = sales.Stock;
          figures[1] = sales.AlarmCount;
          figures[2] = sales.SellCount7;
          figures[3] = sales.SellCount14;
          figures[4] = sales.SellCount30;
          figures[5] = sales.SellCountAll;
        }
      }
      // Same order as the places filled above, stock at 0 to total sales at 5; a change in one
      // must be made in the other.
      static const wchar_t* const kFields[] = {L"Stock",       L"AlarmCount", L"SellCount7",
                                               L"SellCount14", L"SellCount30", L"SellCountAll"};
      for (int i = 0; i < 6; ++i) SetCount(line, kFields[i], figures[i]);
      UpdateProgress(++done * 100 / static_cast<int>(lines.size()));
    }
    CloseProgress();
  } catch (const std::exception&) {
    CloseProgress();
    Tell(hwnd(), L"网络错误，请重试");
  }
}
