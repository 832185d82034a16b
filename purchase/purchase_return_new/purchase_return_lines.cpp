// Lines of the purchase-return editor: SKUs from the picker, packs and scans, the
// cell check, apply to all, delete, the check before a save and the line writer.
#include <cwctype>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/binding/row_bind_plan.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_return_new/purchase_return_window.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/purchase_utils/purchase_sku_rows.h"

using htmlayout::dom::element;

namespace purchase_return {

// A cell as a number; what is no plain decimal counts as 0.
decimal ReturnCellValue(const element& line, const wchar_t* field) {
  // Arithmetic callers can use this without testing the cell first, because text such as "abc"
  // gives a default decimal instead of reaching the decimal constructor. The price is that a bad
  // cell and a real 0 look the same here, so CheckAllLines and OnCellLeft test the text
  // themselves.
  const std::wstring text = purchase_text::LineText(line, field, L"0.0");
  return BasicTools::IsDecimalText(text) ? decimal(text) : decimal();
}

// Lower-casing lets OnCellLeft and OnApplyToAll compare with "num", "price" and "pricedis" however
// the page spells the attribute: "PriceDis" becomes "pricedis". A cell without the attribute gives
// an empty string, which matches none of them.
std::wstring ReturnFieldLower(const element& e) {
  std::wstring lower;
  for (wchar_t c : e.get_attribute(L"field", L"")) lower += static_cast<wchar_t>(std::towlower(c));
  return lower;
}

// Turns one pack line into the line of one member. For a pack with Price 100, PriceDis 0.9 and
// Count 2, a member with GoodsCount 4 and WeightRate 0.5 gets GoodsCount 8, Price 100 * 0.5 / 4 =
// 12.5 and Amount 100 * 0.9 * 0.5 * 2 = 90, which equals 12.5 * 0.9 * 8.
ReturnLineValues SplitReturnPack(const ReturnPageLine& pack, const ReturnPackMember& member) {
  ReturnLineValues v;
  v.SpecID = member.SpecID;
  v.GoodsCount = member.GoodsCount * pack.Count;
  // WeightRate is the member's share of the pack price, spread over the pieces in one pack. The
  // test keeps a member with a zero count from dividing by zero.
  v.Price = member.GoodsCount != decimal(0) ? pack.Price * member.WeightRate / member.GoodsCount : decimal();
  v.PriceDis = pack.PriceDis;
  // Worked out from the pack price, not from v.Price, so that rounding of the unit price stays out
  // of the amount. A pack at 10 with one member of 3 pieces and rate 1 stores a unit price of
  // 3.3333 but an amount of 10, not 9.9999.
  v.Amount = pack.Price * pack.PriceDis * member.WeightRate * pack.Count;
  v.Remark = pack.Remark + L"组合装拆分";
  return v;
}

// Writes plain lines as they are and packs as one row per member, then stores the goods total, and
// commits last. An exception from a statement leaves before Commit. SaveNew and SaveExisting reach
// this through WriteLines with a guard of their own already open on the same session.
void WriteReturnLines(soci::session& s, int orderId, const std::vector<ReturnPageLine>& lines,
                      const decimal& goodsTotal, const std::function<void(int)>& progress) {
  CTransactionGuard guard(&s);
  const std::string insert = ResolveSql("purchase_return__insert_orderdetail");
  // Shared by plain lines and pack members, so both are stored with the same four-decimal text for
  // count, price, discount and amount.
  const auto write = [&](const ReturnLineValues& v) {
    ExecuteWithValues(s, insert,
                      {orderId, v.SpecID, v.GoodsCount.ToString(4), v.Price.ToString(4), v.PriceDis.ToString(4),
                       v.Amount.ToString(4), v.Remark});
  };
  const int n = static_cast<int>(lines.size());
  for (int i = 0; i < n; ++i) {
    const ReturnPageLine& l = lines[i];
    // Reports the share of lines already written: with 4 lines it gives 25, 50 and 75, and the
    // call after the loop gives 100. The callback may be empty, hence the test. With no lines the
    // loop body never runs, so n is not a zero divisor.
    if (progress && i > 0) progress(i * 100 / n);
    if (!l.bFit) {
      write({l.SpecID, l.Count, l.Price, l.PriceDis, l.Price * l.PriceDis * l.Count, l.Remark});
      continue;
    }
    // The members are collected first and written after the query has ended, so no insert runs on
    // the session while its rows are still being fetched.
    std::vector<ReturnPackMember> members;
    ForEachRow(
        "SELECT SpecID,GoodsCount,WeightRate FROM g_goods_fitdetail WHERE FitID=:FitID", s,
        [&](const soci::row& r) {
          members.push_back(
              {static_cast<int>(db::CellInt(r, 0)), decimal(db::CellText(r, 1)), decimal(db::CellText(r, 2))});
          return true;
        },
        {l.FitID});
    for (const ReturnPackMember& m : members) write(SplitReturnPack(l, m));
  }
  if (progress) progress(100);
  // The total comes from the caller and is not summed from the rows above. It shares their
  // transaction, so lines and total are committed together.
  ExecuteWithValues(s, ResolveSql("purchase_return__update_goodstotal"), {goodsTotal.ToString(4), orderId});
  guard.Commit();
}

}  // namespace purchase_return

using purchase_return::ReturnCellValue;

namespace {
// A row counts as a line unless its class begins with "header"; a row without a class is a line.
// Lines and the kept_ hooks share this test, so both see the same rows.
bool IsReturnLine(const element& row) {
  if (row.tag() != L"tr") return false;
  const wchar_t* c = row.get_attribute(L"class");
  return !(c && std::wstring_view(c).starts_with(L"header"));
}
}  // namespace

// Returns a separate vector, not a live view of the list, so callers may destroy rows while they
// walk it. Without a list the result is empty.
std::vector<element> CPurchaseReturnWindow::Lines() const {
  std::vector<element> out;
  for (unsigned i = 0; list_ && i < list_.children_count(); ++i)
    if (const element row = list_.child(i); IsReturnLine(row)) out.push_back(row);
  return out;
}

// Tells kept_ how to read a row. The key must have the same form as the one LineOf builds, false
// plus rec_id, or lookups miss. The first share is the Amount cell, which ShowTotal reads back as
// sums[0]; the other two are zero.
BasicTools::KeptLines::Hooks CPurchaseReturnWindow::LineHooks() {
  BasicTools::KeptLines::Hooks h;
  h.isLine = IsReturnLine;
  h.key = [](const element& line) { return BasicTools::KeptLines::Key{false, line.get_attribute_int(L"rec_id", 0)}; };
  h.share = [](const element& line) {
    return BasicTools::KeptLines::Share{ReturnCellValue(line, L"Amount"), decimal(), decimal()};
  };
  return h;
}

element CPurchaseReturnWindow::LineOf(int specId) { return kept_.Find({false, specId}); }

void CPurchaseReturnWindow::ChooseOnly(const element& line) {
  if (list_) list_.xcall("unselect_all", {});
  if (line) {
    line.set_state(htmlayout::STATE_CHECKED, 0);
    line.scroll_to_view();
  }
}

// Clones a template row, appends it and fills it from the query row, with the given plan or with
// columns collected for the key. Column 0 must be the id, since it becomes rec_id. Returns an
// empty element when the template or the list is absent, so callers have to test the result.
element CPurchaseReturnWindow::AppendBound(const char* templ, const char* key, const soci::row& row,
                                          RowBindPlan* plan) {
  const element t = Template(templ);
  if (!t || !list_) return element();
  const bool kept = kept_.Kept();
  const element line = t.clone();
  list_.append(line);
  try {
    if (plan) {
      plan->Bind(row, line);
    } else {
      std::vector<std::string> fields;
      std::set<std::string> data;
      CollectDataColumns(key, data);
      BindRowFields(fields, key, row, line, data);
    }
  } catch (...) {
    // A failed binding takes the half-filled row out of the list again before the error goes on;
    // otherwise it would be counted by Lines and could be saved.
    line.destroy();
    throw;
  }
  line.set_attribute(L"rec_id", qv::Utf8ToWide(db::CellText(row, 0)));
  // This has to follow the setting of rec_id, because the key hook reads that attribute and would
  // see 0 before.
  if (kept) kept_.KeepNew(line);
  return line;
}

// Amount is Price * PriceDis * num with four decimals: 12.5, 0.9 and 8 give 90.0000. Note comes
// after the cell is written because the share hook reads the Amount cell. Call this after any
// change to one of the three factors, or the total goes stale.
void CPurchaseReturnWindow::RecomputeAmount(const element& line) {
  const decimal amount = ReturnCellValue(line, L"Price") * ReturnCellValue(line, L"PriceDis") *
                         ReturnCellValue(line, L"num");
  purchase_text::SetLineText(line, L"Amount", amount.ToWString(4));
  kept_.Note(line);
}

// Adds one to the count of a line that is already there. It clears the selection but does not
// check the line, nor refresh the shown total or the barcodes; the callers do that.
void CPurchaseReturnWindow::RaiseLine(const element& line) {
  if (list_) list_.xcall("unselect_all", {});
  purchase_text::SetLineText(line, L"num", (ReturnCellValue(line, L"num") + decimal(1)).ToWString(4));
  RecomputeAmount(line);
}

void CPurchaseReturnWindow::UpdateTotal() { ShowTotal(kept_.SumAll()); }

// "#goods_count" holds the sum of the line amounts, not a number of pieces. The save reads the
// goods total back from this control, so it has to be current before SaveNew or WriteLines runs;
// OnSave sees to that with UpdateTotal.
void CPurchaseReturnWindow::ShowTotal(const BasicTools::KeptLines::Share& sums) {
  SetCtrlText(this, "#goods_count", sums[0].ToWString(4));
}

// Looks a template row up once and keeps it under its selector. Because t is a reference into
// templates_, a new lookup replaces the stored element when it is empty or no longer connected to
// the document.
element CPurchaseReturnWindow::Template(const char* selector) {
  element& t = templates_[selector];
  if (!t || !t.is_connected()) t = FindCtrl(this, selector);
  return t;
}

void CPurchaseReturnWindow::ReconcileLine(const element& line, BarcodeIndex* index) {
  ReconcileBarcodes(line.get_attribute_int(L"rec_id", 0), purchase_text::LineText(line, L"SpecBarCode", L""),
                    ReturnCellValue(line, L"num"), line.get_attribute_int(L"data-bFit", 0) == 1 ? 1 : 0, index);
}

// Appends one SKU with the price taken for the current provider. The result is empty when the
// query finds nothing, the template is absent or an exception was caught; only the exception shows
// a message here. Barcodes, pack attributes and the total are left to the caller.
element CPurchaseReturnWindow::AddSkuLine(int specId, bool pack) {
  try {
    soci::row r;
    if (!PurchaseUtils::QuerySpecWithPrice(specId, provider_, PurchaseUtils::kPriceFromProvider, r)) return element();
    const element line = AppendBound("table.detail > tr", pack ? "purchase_mgr__transform_goodscount" : "", r);
    if (!line) return element();
    RecomputeAmount(line);
    if (const element count = purchase_text::LineCell(line, L"num")) count.set_focus();
    line.scroll_to_view();
    return line;
  } catch (const std::exception& e) {
    purchase_text::Tell(hwnd(), db::ErrorMessageW(e));
    return element();
  }
}

void CPurchaseReturnWindow::OnAddItems() {
  if (!ProviderAndWarehouseFirst()) return;
  std::vector<int> picked;
  if (!GoodsUtils::SelectSpecs(&picked, true, hwnd()) || picked.empty()) return;
  std::vector<int> fresh;
  element last;
  for (int id : picked) {
    if (element line = LineOf(id)) {
      RaiseLine(line);
      ReconcileBarcodes(id, purchase_text::LineText(line, L"SpecBarCode", L""), ReturnCellValue(line, L"num"), 0);
      last = line;
    } else if (id > 0) {
      // An id that was picked twice goes into the statement once, so it yields one new line. Ids
      // of 0 or less that match no line are dropped.
      bool seen = false;
      for (int f : fresh) seen = seen || f == id;
      if (!seen) fresh.push_back(id);
    }
  }
  if (!fresh.empty()) {
    try {
      // One statement for every new SKU; the ids are integers, the provider bound.
      const std::string ids = JoinIntsA(",", fresh);
      // IN alone promises no order, so FIELD restores the order of picking: for 7,3 the row of 7
      // comes first. The left join keeps a SKU the provider has no price for, with price 0. SpecID
      // stays the first column because AppendBound makes it rec_id.
      ForEachServerRow(
          "SELECT gs.SpecID, gs.SpecBarCode, g.GoodsNO, g.GoodsName, gb.Brand, gs.SpecCode, gs.SpecName, "
          "g.GaugeCase, IFNULL(gp.Price,0.0000) AS Price FROM g_goods_goodsspec gs LEFT JOIN g_goods_provider gp ON "
          "gp.SpecID=gs.SpecID AND gp.ProviderID=:ProviderID LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID "
          "LEFT JOIN g_goods_goodsbrand gb ON gb.BrandID=g.BrandID WHERE gs.SpecID IN (" + ids +
              ") ORDER BY FIELD(gs.SpecID, " + ids + ")",
          [&](const soci::row& r) {
            const element line = AppendBound("table.detail > tr", "", r);
            if (!line) return false;
            RecomputeAmount(line);
            ReconcileLine(line);
            return true;
          },
          {provider_});
    } catch (const std::exception& e) {
      purchase_text::Tell(hwnd(), db::ErrorMessageW(e));
    }
  }
  // Set by lines that were already in the list, so a pick of new SKUs alone leaves the selection
  // as it was.
  if (last) ChooseOnly(last);
  UpdateTotal();
  MarkChanged(false, true);
}

void CPurchaseReturnWindow::OnAddPacks() {
  if (!ProviderAndWarehouseFirst()) return;
  std::vector<int> packs;
  GoodsFitPickParams params;
  params.bMulti = false;
  params.result = &packs;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || packs.empty()) return;
  try {
    for (int goodsId : packs) {
      // The picker returns goods ids while lines are keyed by SpecID, so the id is translated
      // before LineOf can tell whether the pack is already listed.
      const int specId = GoodsUtils::GetGoodsSpecId(goodsId);
      if (element line = LineOf(specId)) {
        RaiseLine(line);
        line.set_state(htmlayout::STATE_CHECKED, 0);
        line.set_attribute(L"data-bFit", L"1");
        ReconcileBarcodes(specId, purchase_text::LineText(line, L"SpecBarCode", L""), ReturnCellValue(line, L"num"), 1);
        continue;
      }
      if (element line = AddSkuLine(specId, true)) {
        // WriteLines reads data-bFit and data-GoodsID back: the first makes the line a pack, the
        // second becomes the FitID whose members are written in its place.
        line.set_attribute(L"data-SpecID", std::to_wstring(specId));
        line.set_attribute(L"data-bFit", L"1");
        line.set_attribute(L"data-GoodsID", std::to_wstring(goodsId));
        ReconcileBarcodes(specId, purchase_text::LineText(line, L"SpecBarCode", L""), decimal(1), 1);
      }
    }
  } catch (const std::exception&) {
    purchase_text::Tell(hwnd(), L"网络错误，请重试");
  }
  UpdateTotal();
  MarkChanged(false, true);
}

void CPurchaseReturnWindow::OnScan() {
  const std::wstring code = ::Trim(GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) return;
  if (!ProviderAndWarehouseFirst()) return;
  try {
    const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
    if (!hit.is_map()) {
      purchase_text::Tell(hwnd(), L"没有找到该条码对应的货品!");
      return;
    }
    const json::value fit = hit.get_item("bFit");
    const int bFit = fit.is_int() ? fit.get(0) : -1;
    int specId = hit.get_item("SpecID").get(0);
    int goodsId = 0;
    // For a pack the "SpecID" of the hit is really a goods id. It is kept for data-GoodsID and
    // translated, since LineOf and AddSkuLine both expect a SpecID.
    if (bFit == 1) {
      goodsId = specId;
      specId = GoodsUtils::GetGoodsSpecId(goodsId);
    }
    element line = LineOf(specId);
    if (line) {
      RaiseLine(line);
      line.set_state(htmlayout::STATE_CHECKED, 0);
    } else if ((line = AddSkuLine(specId, bFit == 1))) {
      line.set_attribute(L"data-SpecID", std::to_wstring(specId));
      line.set_attribute(L"data-bFit", bFit == 1 ? std::wstring(L"1") : std::to_wstring(bFit));
      if (bFit == 1) line.set_attribute(L"data-GoodsID", std::to_wstring(goodsId));
    }
    // A scan adds 1 to the code that was read, whereas the other paths hand over the whole count
    // of the line.
    if (line) AddBarcodeCount(specId, code, purchase_text::LineText(line, L"SpecBarCode", L""), decimal(1), 0);
  } catch (const std::exception&) {
    purchase_text::Tell(hwnd(), L"网络错误，请重试");
  }
  // The box is emptied and focused for the next scan, also after a caught error. A code without a
  // match has returned earlier and stays in the box.
  SetCtrlText(this, "#edit_barcode", L"");
  if (element edit = FindCtrl(this, "#edit_barcode")) edit.set_focus();
  // the line raised or added noted itself
  ShowTotal(kept_.Sum());
  MarkChanged(false, true);
}

// Checks a cell when the focus leaves it, then brings the line's amount, barcodes and the total up
// to date. Cells whose row is not a direct child of the list are ignored. The result is false on
// every path, so a refused value is reported but the event goes on.
bool CPurchaseReturnWindow::OnCellLeft(const element& cell) {
  element line = cell;
  while (line && line.tag() != L"tr") line = line.parent();
  if (!line || line.parent() != list_ || checking_) return false;
  // The message box below can take the focus and raise this event again; the flag makes that inner
  // call return at once. It must be cleared on each way out, or no later cell would be checked.
  checking_ = true;
  const std::wstring text = ::Trim(ElementValueText(cell, L""));
  const std::wstring field = purchase_return::ReturnFieldLower(cell);
  const wchar_t* error = nullptr;
  if (text.empty() || !BasicTools::IsDecimalText(text)) {
    error = L"请输入大于0的整数";
  } else {
    const decimal value(text);
    // The count must be above 0, the price may be 0, and the discount is a factor from 0 to 1 with
    // both ends allowed: 0.9 means 90 percent of the price. Other fields need only be decimal
    // numbers.
    if (field == L"num" && value <= decimal(0))
      error = L"请输入大于0的整数";
    else if (field == L"price" && value < decimal(0))
      error = L"请输入大于0的数";
    else if (field == L"pricedis" && (value < decimal(0) || value > decimal(1)))
      error = L"请输入大于0小于1的小数";
  }
  if (error) {
    ChooseOnly(line);
    purchase_text::Tell(hwnd(), error);
    checking_ = false;
    return false;
  }
  // Stored after the check has passed, so OnApplyToAll starts from a cell that held a valid value.
  // The uid is kept, not the element, and is looked up again when needed.
  rememberedCell_ = cell.uid();
  RecomputeAmount(line);
  ReconcileLine(line);
  UpdateTotal();
  MarkChanged(false, true);
  checking_ = false;
  return false;
}

void CPurchaseReturnWindow::OnApplyToAll() {
  if (rememberedCell_ == 0 || !list_ || !list_.document()) return;
  const element cell = list_.document()->GetElementByUID(rememberedCell_);
  if (!cell) return;
  element line = cell;
  while (line && line.tag() != L"tr") line = line.parent();
  if (!line || line.parent() != list_) return;
  const std::wstring field = purchase_return::ReturnFieldLower(cell);
  std::wstring text = ::Trim(ElementValueText(cell, L""));
  if (text.empty() || !BasicTools::IsDecimalText(text)) text = L"0.0";
  const std::wstring value = decimal(text).ToWString(4);
  const wchar_t* target = field == L"num" ? L"num" : field == L"price" ? L"Price" : L"PriceDis";
  // The new text is set first because ReconcileLine and RecomputeAmount both read the cells.
  // Barcodes depend on the count, so a price or discount leaves them alone.
  for (const element& l : Lines()) {
    purchase_text::SetLineText(l, target, value);
    if (field == L"num") ReconcileLine(l);
    RecomputeAmount(l);
  }
  UpdateTotal();
  MarkChanged(false, true);
}

void CPurchaseReturnWindow::OnDeleteItems() {
  std::vector<element> chosen;
  for (const element& line : Lines())
    if (line.get_state(htmlayout::STATE_CHECKED) || line.get_attribute_int(L"check", 0) == 1) chosen.push_back(line);
  if (chosen.empty()) {
    purchase_text::Tell(hwnd(), L"请选择要删除的货品");
    return;
  }
  if (!purchase_text::Ask(hwnd(), L"你确定删除所选择的货品?")) return;
  MarkChanged(false, true);
  for (const element& line : chosen) {
    // The count of 0 is passed on before the row goes, since its id and barcode are read from the
    // row itself.
    ReconcileBarcodes(line.get_attribute_int(L"rec_id", 0), purchase_text::LineText(line, L"SpecBarCode", L""),
                      decimal(0), 0);
    if (line.has_attribute(L"new")) line.destroy();
  }
  UpdateTotal();
}

// Stops at the first bad line, selects it and tells the user. IsDecimalText is asked before each
// conversion, so decimal never gets bad text. Lines that pass get a fresh Amount, which the
// UpdateTotal in OnSave then sums.
bool CPurchaseReturnWindow::CheckAllLines() {
  for (const element& line : Lines()) {
    const std::wstring num = purchase_text::LineText(line, L"num", L"0.0");
    const std::wstring price = purchase_text::LineText(line, L"Price", L"0.0");
    const std::wstring dis = purchase_text::LineText(line, L"PriceDis", L"0.0");
    const wchar_t* error = nullptr;
    // A cell that is no number is refused, never saved as 0.
    if (!BasicTools::IsDecimalText(num) || decimal(num) <= decimal(0))
      error = L"请输入大于0的整数";
    else if (!BasicTools::IsDecimalText(price) || decimal(price) < decimal(0))
      error = L"请输入大于0的数";
    else if (!BasicTools::IsDecimalText(dis) || decimal(dis) < decimal(0) || decimal(dis) > decimal(1))
      error = L"请输入大于0小于1的小数";
    if (error) {
      ChooseOnly(line);
      purchase_text::Tell(hwnd(), error);
      return false;
    }
    RecomputeAmount(line);
  }
  return true;
}

// Collects the rows marked "new" and hands them to WriteReturnLines. False means the user has
// already been told why and the caller must roll back; database errors leave as exceptions.
bool CPurchaseReturnWindow::WriteLines(soci::session& s, int orderId) {
  std::vector<element> rows;
  for (const element& line : Lines())
    if (line.has_attribute(L"new")) rows.push_back(line);
  if (rows.empty()) {
    purchase_text::Tell(hwnd(), L"请添加货品");
    return false;
  }
  std::vector<purchase_return::ReturnPageLine> lines;
  for (const element& line : rows) {
    purchase_return::ReturnPageLine l;
    l.SpecID = line.get_attribute_int(L"rec_id", 0);
    l.Count = ReturnCellValue(line, L"num");
    if (l.Count <= decimal(0)) {
      ChooseOnly(line);
      // SaveNew disabled the button before it came here, so it is enabled again for the user to
      // correct the count and retry.
      SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
      purchase_text::Tell(hwnd(), L"请正确输入货品数量");
      return false;
    }
    l.Price = ReturnCellValue(line, L"Price");
    l.PriceDis = ReturnCellValue(line, L"PriceDis");
    l.bFit = line.get_attribute_int(L"data-bFit", 0) == 1;
    // Used for packs only; a plain line is written by its SpecID.
    l.FitID = line.get_attribute_int(L"data-GoodsID", 0);
    l.Remark = purchase_text::LineText(line, L"Remark", L"");
    lines.push_back(l);
  }
  ShowProgress(L"正在生成...", hwnd());
  try {
    purchase_return::WriteReturnLines(s, orderId, lines, decimal(GetCtrlText(this, "#goods_count", L"0.0")),
                                      [](int percent) { UpdateProgress(percent); });
  } catch (...) {
    // The progress window has to be closed on the error path too before the exception reaches the
    // caller's guard.
    CloseProgress();
    throw;
  }
  CloseProgress();
  return true;
}
