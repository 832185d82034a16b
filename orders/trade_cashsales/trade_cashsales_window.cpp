/*
 * Runs the counter sale form, from picking or scanning goods to saving the sale and printing its
 * bill. Each row of the goods table is one item: data- attributes hold its ids and price list, and
 * its cells hold price, count, discount factor and total. A changed line flows from line total to
 * goods sums to sale totals, and each stage reads the page fields that the one before it wrote, so
 * RecalcGoodsSums or RecalcLineSums must run before RecalcSaleTotals. OnSave validates, stages the
 * lines and calls the stored procedure in one transaction, then locks the form until the same
 * button starts a new sale.
 */
#include "orders/trade_cashsales/trade_cashsales_window.h"

#include <soci/soci.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/base/query_params.h"
#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/trade_info/trade_info_shared.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "printing/sales_bill/sales_bill.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/document_print.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/stock_utils/stock_queries.h"

using htmlayout::dom::element;
using trade_info::EnableElement;
using trade_info::RowCell;
using trade_info::RowDecimal;
using trade_info::RowField;
using trade_info::SetRowField;

namespace {

constexpr wchar_t kCashSaleCaption[] = L"雀洛管理系统";
// BindNewLine loads a line with one of the first two statements: the first takes a SpecID, the
// second the GoodsID of a pack.
const char kCashSaleSpecKey[] = "trade_manual__goodsinfo_goodsid";
const char kCashSalePackKey[] = "trade_manual__goodsfitinfo_recid_needspecid";
const char kCashSaleCaptionsKey[] = "trade_cashsales__pregoodsinfo_goodsid";
// BindNewLine copies these columns into data- attributes of the row. ApplyPriceType, LineKey,
// FillStock and SaveSale read them back by name, so a name dropped here silently turns into their
// default.
const char* const kCashSaleRowAttrs[] = {"SpecID",   "GoodsID",    "bMultiSpec",     "bFit",   "PriceDetail",
                                         "PriceWholesale", "PricePurchase", "PriceMember", "Price1", "Price2",
                                         "Price3",   "SpecWeight", "SpecLastPurchasePrice"};

// Decimal text without trailing zeros ("12.5", "3").
std::wstring CashSaleShortest(const decimal& d) {
  // "12.5000" loses three zeros; "3.0000" loses four and then its point. Text without a point is
  // left alone, so "100" keeps its zeros.
  std::wstring s = d.ToWString(4);
  if (s.find(L'.') != std::wstring::npos) {
    while (!s.empty() && s.back() == L'0') s.pop_back();
    if (!s.empty() && s.back() == L'.') s.pop_back();
  }
  return s == L"-0" ? L"0" : s;
}

// SaveSale binds amounts as decimal text, which avoids the rounding of a binary floating-point
// value.
std::string CashSaleShortestA(const decimal& d) { return qv::WideToUtf8(CashSaleShortest(d)); }

decimal CashSaleCtrlDecimal(const CtrlWindow& w, const char* sel, const wchar_t* def) {
  return trade_info::CtrlDecimal(w, sel, def);
}

// Digits with at most one point; empty passes.
bool IsPlainAmount(const std::wstring& text) {
  // "12.5" passes, while "1.2.3" and "1e3" fail.
  int points = 0;
  for (wchar_t c : text) {
    if (c == L'.') {
      if (++points > 1) return false;
    } else if (c < L'0' || c > L'9') {
      // A minus sign ends up here as well, so text that passes can't be negative.
      return false;
    }
  }
  return true;
}

// Reads the local settings store. An absent key, a null and an empty value all give def, while
// text that is no number gives 0 through atoi.
int ReadCashSaleSetting(const char* key, int def) {
  std::string k = key, v;
  // Starts as null so that a query without a row falls through to def.
  soci::indicator ind = soci::i_null;
  LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v, ind);
  return ind == soci::i_ok && !v.empty() ? std::atoi(v.c_str()) : def;
}

// Stored as text, the form ReadCashSaleSetting parses. The replace overwrites the old value only
// as long as key is unique in the table.
void WriteCashSaleSetting(const char* key, int value) {
  std::string k = key, v = std::to_string(value);
  LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
}

void SetCashSaleChoice(const CtrlWindow& w, const char* sel, int value) {
  if (element e = FindCtrl(w, sel)) e.set_value(json::value(value));
}

// Showing removes the inline display instead of setting one. An element hidden by the page's own
// style would therefore stay hidden, which is why OnCreate does the hiding.
void ShowElement(const element& e, bool show) {
  if (e) e.set_style_attribute(L"display", show ? nullptr : L"none");
}

// The price, count and total cells of a goods line found in one walk of its cells,
// each the first that RowCell would give.
struct SumCells {
  element price, count, total;
};
// The field attribute may sit on the cell itself or on an element directly inside it, so both
// levels are looked at and nothing deeper.
SumCells LineSumCells(const element& line) {
  SumCells c;
  const auto take = [&c](const element& e) {
    const wchar_t* f = e.get_attribute(L"field");
    if (!f) return;
    const std::wstring_view name(f);
    element* slot = name == L"PriceDetail" ? &c.price : name == L"SellCount" ? &c.count
                  : name == L"SellTotal"   ? &c.total : nullptr;
    // The first match wins, so a later element with the same field name can't replace it.
    if (slot && !*slot) *slot = e;
  };
  // An empty line gives three empty cells, which CellDecimal then reads as its default.
  for (unsigned i = 0; line && i < line.children_count(); ++i) {
    const element td = line.child(i);
    take(td);
    for (unsigned k = 0; k < td.children_count(); ++k) take(td.child(k));
    if (c.price && c.count && c.total) break;
  }
  return c;
}

// As RowDecimal reads a cell.
decimal CellDecimal(const element& cell, const wchar_t* def) {
  if (!cell) return decimal(Trim(std::wstring(def)));
  std::wstring text = ElementValueText(cell, L"");
  // Cells that are plain text rather than inputs may have no value, so their text is read instead.
  if (text.empty()) text = cell.text();
  return decimal(Trim(text.empty() ? std::wstring(def) : text));
}

}  // namespace

// The static is built on the first call, and every later call returns the same object.
const WindowClassRegistration& CCashSalesWindow::Registration() {
  static const WindowClassRegistration r{"TradeCashSalesWindow", "CCashSalesWindow",
                                         L"trade/trade_new/trade_cashsales.html", L"现款销售", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CCashSalesWindow::~CCashSalesWindow() {
  // Element handles are let go while the members still exist. Attaching kept_ to an empty element
  // cuts its tie to the goods table before goods_ itself is dropped.
  kept_.Clear();
  kept_.Attach(element());
  goods_ = totals_ = lineTemplate_ = countText_ = element();
  fields_ = ScanFields();
}

// Searching only the totals block is a shorter walk; a page without that block falls back to the
// whole window.
CtrlWindow CCashSalesWindow::Totals() const { return totals_ ? CtrlWindow(totals_) : CtrlWindow(this); }

// Looks a field up once and keeps it in the given slot. It searches again when the slot is empty
// or its element has left the page, so callers never work on a detached field. The result is empty
// when the page has no such field, and callers must allow for that.
element CCashSalesWindow::Kept(element& field, bool inTotals, const char* selector) const {
  if (!field || !field.is_connected()) field = inTotals ? FindCtrl(Totals(), selector) : FindCtrl(this, selector);
  return field;
}

void CCashSalesWindow::Message(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  // The focus returns to the window, so a caller that wants it in a certain field must set it
  // after this call, as ValidateCashSale does.
  win::SetFocus(hwnd());
}

void CCashSalesWindow::OnCreate(void*) {
  try {
    usePriceDis_ = BasicTools::GetSysConfigInt("member_level_usepricedis");
    pointsToMoney_ = BasicTools::GetSysConfigInt("member_points_tomoney");
    const int ratio = BasicTools::GetSysConfigInt("member_points_tomoney_ratio");
    // RecalcSaleTotals divides by this ratio, so zero must not get through. At 100, 250 points are
    // worth 2.50.
    pointsRatio_ = ratio == 0 ? 100 : ratio;
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
  // Defaults come first; the stored choices further down overwrite them when they hold a usable
  // value.
  SetCashSaleChoice(this, "#cleaningstyle", 3);
  SetCashSaleChoice(this, "#sel_seller", BasicTools::GetCurrentUserId());
  goods_ = FindCtrl(this, "#tradegoods");
  // kept_ needs the goods table, so this has to follow the lookup of goods_.
  kept_.Attach(goods_);
  totals_ = FindCtrl(this, "#totals");
  lineTemplate_ = FindCtrl(this, "table.temp>tr");
  if (goods_) goods_.xcall("attach", {json::value(kCashSaleCaptionsKey)});
  customerId_ = 0;
  // A ticked box means a sale without a recorded customer, which is why the customer block starts
  // hidden.
  SetCtrlBool(this, "[name='bsavecustomer']", true);
  // Hidden here, not in the page: a style of the page would outlast the show.
  ShowElement(FindCtrl(this, "#customerinfo"), false);
  ShowElement(FindCtrl(this, "#edt_member_points"), false);
  ShowElement(FindCtrl(this, "#td_member_points"), false);
  EnableElement(FindCtrl(this, "#edit_rebate_coefficient"), false);
  try {
    const int shop = ReadCashSaleSetting("cashsale_shop", 0);
    const int warehouse = ReadCashSaleSetting("cashsale_warehouse", 0);
    const int charge = ReadCashSaleSetting("cashsale_charge_type", 3);
    const int account = ReadCashSaleSetting("cashsale_receive_account", 0);
    const int printOnSubmit = ReadCashSaleSetting("cashsale_bprintonsubmit", 0);
    // A stored value of 0 or less counts as no choice and leaves the control as it is.
    if (charge > 0) SetCashSaleChoice(this, "#cleaningstyle", charge);
    if (account > 0) SetCashSaleChoice(this, "#account", account);
    if (shop > 0) SetCashSaleChoice(this, "[field=ShopID]", shop);
    if (warehouse > 0) SetCashSaleChoice(this, "[field=WarehouseID]", warehouse);
    SetCtrlBool(this, "[name='bprint_bill_on_submit']", printOnSubmit == 1);
  } catch (const std::exception& e) {
    ShowMessage(false, LocalWriteFailureText(e), hwnd());
  }
  // Run by hand once the stored charge type is in place, so that the paid-now field matches it.
  OnChargeTypeChanged();
  SetCtrlBool(this, "#binvoice", false);
  OnInvoiceChanged();
  try {
    if (BasicTools::GetSysConfigInt("statistic_bWarehouseShopRight") != 0)
      if (element w = FindCtrl(this, "#warehouse"))
        w.xcall("bind_select", {json::value("common__get_warehousename_all_right")});
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
  if (element code = FindCtrl(this, "#barcode")) code.set_focus();
}

// Only direct child rows count: :root keeps rows of a table nested inside a cell out of the
// result.
std::vector<element> CCashSalesWindow::Lines() const {
  return goods_ ? goods_.select_all(L":root > tr:not(.header)") : std::vector<element>();
}

namespace {
// The line's goods; a flag that is neither 0 nor 1 is no line of any goods.
std::pair<bool, int> LineKey(const element& line) {
  // The pack flag is part of the key because a SpecID and a GoodsID may be the same number:
  // {false, 7} and {true, 7} are different goods. INT_MIN keeps a malformed row from matching a
  // real id.
  const int fit = line.get_attribute_int(L"data-bFit", 0);
  if (fit != 0 && fit != 1) return {false, INT_MIN};
  return {fit == 1, line.get_attribute_int(fit == 1 ? L"data-GoodsID" : L"data-SpecID", 0)};
}
}  // namespace

// Tells kept_ which rows are lines, what identifies them and what each one adds to the sums. The
// key must agree with the pair FindLine searches for.
BasicTools::KeptLines::Hooks CCashSalesWindow::LineHooks() {
  BasicTools::KeptLines::Hooks h;
  h.isLine = [](const element& row) { return row.tag() == L"tr" && !row.test(L".header"); };
  h.key = LineKey;
  h.share = [](const element& line) {
    const SumCells cells = LineSumCells(line);
    const decimal price = CellDecimal(cells.price, L"0.0");
    const decimal n = CellDecimal(cells.count, L"0.0");
    // The order is gross, discount, count, and WriteGoodsSums reads it by index. Price 10, count 3
    // and total 27 give {30, 3, 3}: the discount is whatever the total falls short of the gross.
    return BasicTools::KeptLines::Share{price * n, price * n - CellDecimal(cells.total, L"0.0"), n};
  };
  return h;
}

// The id is a GoodsID for a pack and a SpecID otherwise; mixing them up finds the wrong line or
// none.
element CCashSalesWindow::FindLine(bool pack, int id) { return kept_.Find({pack, id}); }

// Checked and current are moved together, because OnDeleteLine finds its row by the checked state.
void CCashSalesWindow::SelectOnly(const element& line) {
  constexpr unsigned kChoice = htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT;
  // only the lines that hold a choice change
  if (goods_)
    for (const element& other : goods_.kids_marked(0, kChoice, {}))
      if (other.tag() == L"tr" && !other.test(L".header")) other.set_state(0, kChoice);
  // Set last, since the line itself may have been among those just cleared.
  line.set_state(kChoice, 0);
}

// Takes the price from the row's own attributes, so changing the type needs no query. With type 5,
// data-Price1 of 20, factor 0.9 and count 2, the total is "36.0000". The goods sums are left to
// the caller.
void CCashSalesWindow::ApplyPriceType(const element& line, int priceType) {
  const wchar_t* attr = L"data-PriceDetail";
  switch (priceType) {
    case 2: attr = L"data-PriceWholesale"; break;
    case 3: attr = L"data-PriceMember"; break;
    case 4: attr = L"data-PricePurchase"; break;
    case 5: attr = L"data-Price1"; break;
    case 6: attr = L"data-Price2"; break;
    case 7: attr = L"data-Price3"; break;
    // Type 1 and unknown types use the retail attribute set above.
    default: break;
  }
  // Type 10 is priced by ApplyLastPrices once the line exists.
  const decimal price = priceType == 10 ? decimal() : decimal(line.get_attribute(attr, L"0"));
  SetRowField(line, L"PriceDetail", price.ToWString(priceType == 10 ? 2 : 4));
  const decimal total = price * RowDecimal(line, L"SellDis", L"0.0") * RowDecimal(line, L"SellCount", L"0.0");
  SetRowField(line, L"SellTotal", total.ToWString(4));
}

// Pack stock is asked for by GoodsID and single stock by SpecID, each through its own query.
void CCashSalesWindow::FillStock(const element& line, int warehouse) {
  const bool pack = line.get_attribute_int(L"data-bFit", 0) != 0;
  const decimal stock = pack ? StockUtils::GetFitGoodsStock(line.get_attribute_int(L"data-GoodsID", 0), warehouse)
                             : StockUtils::GetSpecStock(line.get_attribute_int(L"data-SpecID", 0), warehouse);
  BasicTools::SetGoodsCountValue("[field=AvailableCount]", stock, line);
}

// Loads one goods row, appends a copy of the template and fills its attributes. It returns an
// empty element when the goods are not found or the page lacks the table or template. A failed
// goods query throws, and the caller has to catch it.
element CCashSalesWindow::BindNewLine(bool pack, int id) {
  json::value row;
  ForEachServerRow(
      pack ? kCashSalePackKey : kCashSaleSpecKey,
      [&](const soci::row& r) {
        row = RowToPrintMap(r);
        return false;
      },
      {db::SqlValue(id)});
  const element templ = lineTemplate_;
  if (!row.is_map() || !templ || !goods_) return element();
  // Asked before the append, because the new row itself changes the table that kept_ watches.
  const bool kept = kept_.Kept();
  const element line = AppendBoundRow(goods_, templ, kCashSaleSpecKey, row);
  for (const char* name : kCashSaleRowAttrs) {
    const json::value v = GetJsonRowField(name, row);
    line.set_attribute(L"data-" + qv::Utf8ToWide(name), ValueToText(v, L"", false));
  }
  // The pack statement reads bFit from the goods; ordinary goods are never packs.
  line.set_attribute(L"data-bFit", pack ? L"1" : L"0");
  // The line must carry the id it was requested with, or FindLine would miss it and the same pack
  // would get a second row.
  if (pack) line.set_attribute(L"data-GoodsID", std::to_wstring(id));
  // Comes after the attributes, since LineKey reads the flag and ids from them.
  if (kept) kept_.KeepNew(line);
  // A failed stock query is reported but the line stays, so goods can still be sold without the
  // figure.
  try {
    const element warehouse = Kept(fields_.warehouse, false, "#warehouse");
    // A negative warehouse value is passed on as 0.
    FillStock(line, std::max(0, warehouse ? ValueToInt(GetElementValue(warehouse), 0) : 0));
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
  // This is only the text shown; the code tests data-bFit.
  SetRowField(line, L"bFit", pack ? L"是" : L"否");
  return line;
}

// Goods already on the sale get one more in their row instead of a second row, and keep their
// price and discount. Callers add the goods sums for a new line, as only the existing-line branch
// recalculates.
element CCashSalesWindow::AddGoodsLine(bool pack, int id) {
  const element priceTypeField = Kept(fields_.priceType, false, "#price_type");
  const int priceType = priceTypeField ? ValueToInt(GetElementValue(priceTypeField), 1) : 1;
  if (element line = FindLine(pack, id)) {
    // A count of 2 becomes 3.
    BasicTools::SetGoodsCountValue("[field=SellCount]", RowDecimal(line, L"SellCount", L"0.0") + decimal(1), line);
    SelectOnly(line);
    RecalcLineTotal(line);
    return line;
  }
  element line;
  try {
    line = BindNewLine(pack, id);
  } catch (const std::exception&) {
    Message(L"网络错误，请重试");
    return element();
  }
  // Nothing was appended in this case, so the callers skip the line.
  if (!line) return element();
  ApplyPriceType(line, priceType);
  // Rewrites the four-decimal text in short form, "12.5000" as "12.5", and puts the same figure in
  // the total as the price of one piece.
  const decimal price = RowDecimal(line, L"PriceDetail", L"0.0");
  SetRowField(line, L"PriceDetail", CashSaleShortest(price));
  SetRowField(line, L"SellTotal", CashSaleShortest(price));
  SelectOnly(line);
  return line;
}

// The full chain for one changed line: its total, the goods sums, the receivable and the change.
// Count 2, price 10 and factor 0.9 give "18.0000".
void CCashSalesWindow::RecalcLineTotal(const element& line) {
  const decimal total = RowDecimal(line, L"SellCount", L"0.0") * RowDecimal(line, L"PriceDetail", L"0.0") *
                        RowDecimal(line, L"SellDis", L"0.0");
  SetRowField(line, L"SellTotal", total.ToWString(4));
  RecalcLineSums(line);
  RecalcSaleTotals();
}

// For changes to many lines or a removed one, where a single line's share isn't enough.
void CCashSalesWindow::RecalcGoodsSums() { WriteGoodsSums(kept_.SumAll()); }

// For one changed line: kept_ takes note of it, and the sum comes from the shares it holds.
void CCashSalesWindow::RecalcLineSums(const element& line) {
  kept_.Note(line);
  WriteGoodsSums(kept_.Sum());
}

namespace {
// As CtrlDecimal reads a field.
decimal FieldDecimal(const element& e, const wchar_t* def) {
  // A missing field and an empty one both give def, so a page without the field still computes.
  const std::wstring text = e ? Trim(ValueToText(GetElementValue(e), L"", false)) : std::wstring();
  return decimal(text.empty() ? std::wstring(def) : text);
}
void SetFieldText(const element& e, const std::wstring& text) {
  if (e) e.set_value(json::value(text));
}
}  // namespace

// Expects the order set by the share hook. It writes the fields only; RecalcSaleTotals has to
// follow to bring the receivable up to date.
void CCashSalesWindow::WriteGoodsSums(const BasicTools::KeptLines::Share& sums) {
  const decimal& goods = sums[0];
  const decimal& discount = sums[1];
  const decimal& count = sums[2];
  SetFieldText(Kept(fields_.goodsTotal, true, "#edt_goodstotal"), goods.ToWString(4));
  SetFieldText(Kept(fields_.discount, true, "#discost"), discount.ToWString(4));
  // found once: the page holds it from the start to the end
  if (!countText_ || !countText_.is_connected()) countText_ = FindCtrl(this, "#goodstotalcount");
  if (countText_) countText_.set_value(json::value(BasicTools::GoodsCountText(count)));
}

// Goods 100, discount 10 and favour 5 leave 85. A member ratio of 0.9 makes 76.5, and 250 points
// at 100 to one take off 2.5, so 74.0000 is due; with 80 in cash the change is 6.0000.
void CCashSalesWindow::RecalcSaleTotals() {
  const decimal goods = FieldDecimal(Kept(fields_.goodsTotal, true, "#edt_goodstotal"), L"0.0000");
  const decimal discount = FieldDecimal(Kept(fields_.discount, true, "#discost"), L"0.0000");
  const decimal favour = FieldDecimal(Kept(fields_.favour, true, "#credittotal"), L"0.0000");
  const decimal cash = FieldDecimal(Kept(fields_.cash, true, "#edt_cash"), L"0.0000");
  const element anonymous = Kept(fields_.anonymous, false, "[name='bsavecustomer']");
  // The member ratio and the points count only for a recorded customer. A page without the box is
  // treated as recorded.
  const bool recorded = !(anonymous && ValueToBool(GetElementValue(anonymous), false));
  const element pointsField = Kept(fields_.points, true, "#edt_member_points");
  decimal points = FieldDecimal(pointsField, L"0");
  const int available = pointsField ? pointsField.get_attribute_int(L"points", 0) : 0;
  // Points above the customer's limit are cut to it, and the field is corrected so that the user
  // sees the number actually used.
  if (points > decimal(available)) {
    points = decimal(available);
    if (pointsField) pointsField.set_value(json::value(available));
  }
  const decimal ratio = FieldDecimal(Kept(fields_.priceDis, false, "#edt_member_pricedis"), L"0.0000");
  // The order of the next steps matters: the ratio applies before the points come off. Taking the
  // points first would give 82.5 * 0.9 = 74.25 instead of 74.
  decimal receivable = goods - discount - favour;
  // A ratio of zero stands for no member discount; multiplying by it would make the sale free.
  if (usePriceDis_ != 0 && recorded && ratio != decimal()) receivable = receivable * ratio;
  if (pointsToMoney_ != 0 && recorded) receivable = receivable - points / decimal(pointsRatio_);
  const decimal change = cash - receivable;
  SetFieldText(Kept(fields_.receivable, true, "#alltotal"), receivable.ToWString(4));
  SetFieldText(Kept(fields_.change, true, "#edt_change"), change.ToWString(4));
  SetFieldText(Kept(fields_.shownChange, false, "#sp_change"), change.ToWString(4));
}

// Cash has no effect on the receivable, so only the two change fields need new text.
void CCashSalesWindow::OnCashChanged() {
  const decimal change = CashSaleCtrlDecimal(Totals(), "#edt_cash", L"0.0000") -
                         CashSaleCtrlDecimal(Totals(), "#alltotal", L"0.0000");
  SetCtrlText(Totals(), "#edt_change", change.ToWString(4));
  SetCtrlText(this, "#sp_change", change.ToWString(4));
}

// Spreads the sale-wide deduction over the lines as one common factor. With gross 200, favour 15
// and line discounts of 5, the ratio is (200 - 20) / 200 = 0.9.
void CCashSalesWindow::ShareFavourable() {
  const std::vector<element> lines = Lines();
  if (lines.empty()) return;
  // The existing line discounts are included because the common factor replaces each line's own
  // one; without them they would be lost.
  const decimal favour = CashSaleCtrlDecimal(this, "#credittotal", L"0.00") + CashSaleCtrlDecimal(this, "#discost", L"0.00");
  if (favour == decimal()) return;
  decimal gross;
  for (const element& line : lines)
    gross += RowDecimal(line, L"PriceDetail", L"0.00") * RowDecimal(line, L"SellCount", L"0.00");
  // The gross is the divisor below, so it must be above zero.
  if (!(gross > decimal())) {
    ShowMessage(false, L"总货款为零，不能分摊", hwnd());
    return;
  }
  const decimal ratio = (gross - favour) / gross;
  for (const element& line : lines) {
    const decimal price = RowDecimal(line, L"PriceDetail", L"0.00");
    // Lines without a price have nothing to reduce and keep the factor 1.00.
    SetRowField(line, L"SellDis", price == decimal() ? std::wstring(L"1.00") : ratio.ToWString(4));
    // Uses the ratio itself, not the four-decimal text in the discount cell.
    SetRowField(line, L"SellTotal", (RowDecimal(line, L"SellCount", L"0.00") * price * ratio).ToWString(4));
  }
  // The deduction now sits in the line totals. Left in this field, it would be subtracted a second
  // time by RecalcSaleTotals.
  SetCtrlText(this, "#credittotal", L"0");
  RecalcGoodsSums();
  RecalcSaleTotals();
}

// Resolves the code, adds or raises its line, prices it when last prices are on, and then clears
// the field for the next scan.
void CCashSalesWindow::OnBarcode() {
  const element input = Kept(fields_.barcode, false, "#barcode");
  const std::wstring code = Trim(ElementValueText(input, L""));
  if (code.empty()) return;
  const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  // Written before the result is checked, so the last code shows even when no goods match it.
  SetFieldText(Kept(fields_.lastBarcode, false, "#hisbarcode"), code);
  if (!hit.is_map()) {
    Message(L"没有找到该条码对应的货品!");
    if (input) input.set_focus();
    return;
  }
  const bool pack = ValueToInt(hit.get_item("bFit"), 0) == 1;
  if (const element line = AddGoodsLine(pack, ValueToInt(hit.get_item("SpecID"), 0))) {
    ApplyLastPrices({line});
    // Needed even after ApplyLastPrices, which does nothing for price types other than 10 and so
    // leaves a new line out of the sums.
    RecalcLineSums(line);
  } else {
    RecalcGoodsSums();
  }
  RecalcSaleTotals();
  // Focus first: a field taking the focus shows its own text again.
  if (input) {
    input.set_focus();
    input.set_value(json::value(L""));
  }
}

void CCashSalesWindow::OnLineEdited(const element& cell) {
  const element line = cell.find_nearest_parent(L"tr");
  // The parent check lets only direct rows of the goods table through; a field elsewhere in the
  // page, such as one in the template row, must not enter the sums.
  if (line && goods_ && line.parent() == goods_) RecalcLineTotal(line);
}

void CCashSalesWindow::OnPriceTypeChanged() {
  const int priceType = GetCtrlInt(this, "#price_type", 1);
  // Last prices need a query for the customer, while the other types come from attributes already
  // on each row.
  if (priceType == 10)
    ApplyLastPrices(Lines());
  else
    for (const element& line : Lines()) ApplyPriceType(line, priceType);
  RecalcGoodsSums();
  RecalcSaleTotals();
}

void CCashSalesWindow::OnWarehouseChanged() {
  const int warehouse = GetCtrlInt(this, "#warehouse", 0);
  // With no warehouse chosen, the stock figures already shown stay.
  if (warehouse < 1) return;
  try {
    for (const element& line : Lines()) FillStock(line, warehouse);
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
}

void CCashSalesWindow::OnDeleteLine() {
  // Relies on the checked state that SelectOnly keeps to a single row.
  const element line = goods_ ? goods_.find_first(L":root > tr:checked") : element();
  if (!line) return;
  if (!AskYesNo(kCashSaleCaption, hwnd(), L"确认删除该条货品记录?")) return;
  line.destroy();
  // The removed row can no longer be noted by itself, so the sums are taken from all lines.
  RecalcGoodsSums();
  RecalcSaleTotals();
}

void CCashSalesWindow::OnSelectGoods() {
  std::vector<int> specs;
  if (!GoodsUtils::SelectSpecs(&specs, true, hwnd())) return;
  std::vector<element> added;
  // A line that could not be built comes back empty and is left out. Goods already on the sale are
  // included, with their count raised by one.
  for (int id : specs)
    if (const element line = AddGoodsLine(false, id)) added.push_back(line);
  // Only the lines touched here are priced again; the others keep prices the user may have typed.
  ApplyLastPrices(added);
  RecalcGoodsSums();
  RecalcSaleTotals();
}

void CCashSalesWindow::OnSelectGoodsFit() {
  std::vector<int> packs;
  GoodsFitPickParams params;
  params.bMulti = false;
  // The dialog writes into this local vector, which is valid because the modal call returns before
  // the vector goes out of scope.
  params.result = &packs;
  // Results other than 1 leave the sale as it is.
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1) return;
  std::vector<element> added;
  for (int id : packs)
    if (const element line = AddGoodsLine(true, id)) added.push_back(line);
  ApplyLastPrices(added);
  RecalcGoodsSums();
  RecalcSaleTotals();
}

// Bound to every checkbox of the page, so it sorts them by name and ignores the ones it doesn't
// know.
void CCashSalesWindow::OnCheckbox(const element& box) {
  const std::wstring name = box.get_attribute(L"name", L"");
  const bool checked = box.get_state(htmlayout::STATE_CHECKED);
  if (name == L"bsavecustomer") {
    ShowElement(FindCtrl(this, "#customerinfo"), !checked);
    // Points typed for a customer must not survive the switch in either direction.
    SetCtrlText(this, "#edt_member_points", L"");
    // The field comes back only when the limit stored by the customer picker isn't zero.
    const bool showPoints = !checked && GetCtrlAttrOr(this, "#edt_member_points", L"points", 0) != 0;
    ShowElement(FindCtrl(this, "#edt_member_points"), showPoints);
    ShowElement(FindCtrl(this, "#td_member_points"), showPoints);
    // Switching the customer on or off decides whether the member ratio and points apply, so the
    // receivable has to be worked out again.
    RecalcGoodsSums();
    RecalcSaleTotals();
  } else if (name == L"bprint_bill_on_submit") {
    try {
      // Saved on the click itself; OnSave stores the other remembered choices only after a sale.
      WriteCashSaleSetting("cashsale_bprintonsubmit", checked ? 1 : 0);
    } catch (const std::exception& e) {
      ShowMessage(false, LocalWriteFailureText(e), hwnd());
    }
  }
}

void CCashSalesWindow::OnInvoiceChanged() {
  const bool on = GetCtrlBool(this, "#binvoice");
  // Null removes the readonly attribute, while an empty string sets it, as its mere presence locks
  // the field.
  for (const char* sel : {"#invoice", "#invoice_content"})
    if (element e = FindCtrl(this, sel)) e.set_attribute(L"readonly", on ? nullptr : L"");
  if (on)
    if (element e = FindCtrl(this, "#invoice")) e.set_focus();
}

// The extra amount field belongs to charge type 5 alone. It is emptied on each change, so an
// amount typed under that type can't stay behind in the hidden field.
void CCashSalesWindow::OnChargeTypeChanged() {
  SetCtrlText(this, "#cash_money", L"");
  const bool owed = GetCtrlInt(this, "#cleaningstyle", 3) == 5;
  SetCtrlText(this, "#tip_cash_money", owed ? L"现付金额:" : L"");
  ShowElement(FindCtrl(this, "#tip_cash_money"), owed);
  ShowElement(FindCtrl(this, "#cash_money"), owed);
}

// Stops at the first problem, tells the user and returns false. It also changes the form: empty
// line cells are filled and three totals are rounded, so it must run before SaveSale collects the
// fields.
bool CCashSalesWindow::ValidateCashSale() {
  if (Trim(GetCtrlText(this, "#shop")).empty()) return Message(L"所在店铺为空!"), false;
  if (Trim(GetCtrlText(this, "#warehouse")).empty()) return Message(L"仓库为空!"), false;
  const bool recorded = !GetCtrlBool(this, "[name='bsavecustomer']");
  if (recorded && Trim(GetCtrlText(this, "#edt_nickname")).empty()) return Message(L"客户ID为空!"), false;
  const std::vector<element> lines = Lines();
  if (lines.empty()) return Message(L"订单货品为空!"), false;
  if (GetCtrlInt(this, "[field='AccountID']", 0) < 1) return Message(L"收款账户为空!"), false;
  // Too little cash is only a question; the user may go on with the sale.
  if (CashSaleCtrlDecimal(this, "#edt_cash", L"0.0000") < CashSaleCtrlDecimal(this, "#alltotal", L"0.0000") &&
      !AskYesNo(kCashSaleCaption, hwnd(), L"现收金额低于应收金额,是否继续?"))
    return false;
  // goods_ can be used without a check because the line list above was not empty.
  for (const element& edit : goods_.select_all(
           L"input[field='SellCount'], input[field='PriceDetail'], input[field='SellDis'], input[field='SellTotal']")) {
    const bool count = edit.get_attribute(L"field", L"") == L"SellCount";
    std::wstring text = Trim(ElementValueText(edit, L""));
    if (text.empty()) {
      // An empty count is taken as one piece, and the other empty cells as zero.
      text = count ? L"1.0" : L"0.0";
      edit.set_value(json::value(text));
    }
    const wchar_t* fault = nullptr;
    if (!IsPlainAmount(text))
      fault = L"输入不是有效的数字!";
    else if (count && decimal(text) == decimal())
      fault = L"订单货品数量不能为0";
    if (fault) {
      // Selecting the row and focusing the cell shows the user which of many lines the message is
      // about.
      SelectOnly(edit.find_nearest_parent(L"tr"));
      Message(fault);
      edit.set_focus();
      return false;
    }
  }
  // The minus sign is rejected here too, so a negative deduction can't raise the receivable.
  const std::wstring credit = Trim(GetCtrlText(this, "#credittotal"));
  if (!IsPlainAmount(credit)) {
    Message(L"抵扣金额小于0或者不是有效的值,请重新输入");
    if (element e = FindCtrl(this, "#credittotal")) e.set_focus();
    return false;
  }
  // Two decimals from here on: "74.0000" becomes "74.00" in the fields that SaveSale sends.
  for (const char* sel : {"#edt_goodstotal", "#credittotal", "#alltotal"})
    SetCtrlText(this, sel, CashSaleCtrlDecimal(this, sel, L"0").ToWString(2));
  return true;
}

// Returns the new trade id, or 0 when the sale wasn't made, after which OnSave lets the user try
// again. Staged rows, the procedure call and the id lookup share one session and one guard, and
// the commit is reached only when the procedure reported 0.
int CCashSalesWindow::SaveSale() {
  const bool recorded = !GetCtrlBool(this, "[name='bsavecustomer']");
  // Cleared before the form is collected, or details left in the hidden customer block would go
  // along with an anonymous sale.
  if (!recorded)
    for (const char* sel : {"#edt_nickname", "#edt_customername", "#edt_adr", "#edt_zip", "#edt_tel"})
      SetCtrlText(this, sel, L"");
  const std::wstring params = CollectQueryParams(root());
  soci::session& session = *CreateDbConnection();
  try {
    CTransactionGuard guard(&session);
    const std::wstring tradeNo = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"TradeNO");
    // An empty number would key the staged rows of every failed sale alike.
    if (Trim(tradeNo).empty()) {
      guard.Rollback();
      return 0;
    }
    std::vector<db::SqlValues> rows;
    for (const element& line : Lines()) {
      const decimal price = RowDecimal(line, L"PriceDetail", L"0.0");
      // Price is the undiscounted unit price and EndPrice the discounted one: 10 at factor 0.9
      // gives "10" and "9". Neither is multiplied by the count, which has its own column. The
      // order must match the column list below.
      rows.push_back({db::SqlValue(line.get_attribute_int(L"data-SpecID", 0)),
                      db::SqlValue(CashSaleShortestA(RowDecimal(line, L"SellCount", L"0.0"))),
                      db::SqlValue(CashSaleShortestA(price)),
                      db::SqlValue(CashSaleShortestA(price * RowDecimal(line, L"SellDis", L"0.0"))),
                      db::SqlValue(RowField(line, L"Remark", L"")), db::SqlValue(tradeNo)});
    }
    BasicTools::InsertRowsBound(session, "g_temp_specnum_detail",
                                {"SpecID", "GoodsCount", "Price", "EndPrice", "Remark", "OuterNO"}, rows);
    // The trade number in OuterNO marks the staged rows of this sale, and the procedure receives
    // the same number.
    ExecuteWithValues(session,
                      "CALL SP_CASHSALES(@cash_sales_code,@cash_sales_msg,:OperatorID,:QueryParams,:TradeNO,:TradeNO2,1,0)",
                      {db::SqlValue(BasicTools::GetCurrentUserId()), db::SqlValue(params), db::SqlValue(tradeNo),
                       db::SqlValue(tradeNo)});
    // Starts as a failure, so a missing result row or a null code is never taken for success.
    long long code = -1;
    std::string msg;
    // User variables belong to one connection, so this has to run on the session that made the
    // call.
    ForEachRow("SELECT @cash_sales_code, @cash_sales_msg", session, [&](const soci::row& r) {
      code = db::CellInt(r, 0, -1);
      msg = db::CellText(r, 1);
      return false;
    });
    if (code != 0) {
      // Takes the staged rows back together with whatever the procedure did.
      guard.Rollback();
      ShowMessage(false, qv::Utf8ToWide(msg), hwnd());
      return 0;
    }
    int tradeId = 0;
    ForEachRow("SELECT TradeID FROM g_trade_tradelist WHERE TradeNO=:TradeNO", session,
               [&](const soci::row& r) {
                 tradeId = static_cast<int>(db::CellInt(r, 0));
                 return false;
               },
               {db::SqlValue(tradeNo)});
    guard.Commit();
    return tradeId > 0 ? tradeId : 0;
  } catch (const std::exception&) {
    Message(L"发生未知错误！");
    return 0;
  }
}

// Setting bsave to "0" turns the next click on the save button into the start of a new sale. The
// buttons are enabled after the fieldsets are disabled, so that the wider lock comes first.
void CCashSalesWindow::EnterSavedState(int tradeId) {
  SetCtrlAttr(this, "#btn_save", L"bsave", L"0");
  for (const element& fs : root().select_all(L"fieldset")) EnableElement(fs, false);
  if (element b = FindCtrl(this, "#btn_save")) b.set_text(L"新建");
  EnableElement(FindCtrl(this, "#btn_reset"), false);
  EnableElement(FindCtrl(this, "#btn_save"), true);
  // OnPrintBill takes its id from here, which allows the bill to be printed again until the form
  // is reset.
  SetCtrlAttrInt(this, "#btn_print_bill", L"lasttradeid", tradeId);
  EnableElement(FindCtrl(this, "#btn_print_bill"), true);
}

// The one button saves or starts a new sale, depending on bsave. It is disabled first so that a
// second click can't start another save, and each path that leaves the form open for saving must
// enable it again.
void CCashSalesWindow::OnSave() {
  const element save = FindCtrl(this, "#btn_save");
  EnableElement(save, false);
  if (save.get_attribute(L"bsave", L"1") != L"1") {
    for (const element& fs : root().select_all(L"fieldset")) EnableElement(fs, true);
    if (element b = FindCtrl(this, "#btn_save")) b.set_text(L"保存");
    EnableElement(FindCtrl(this, "#btn_reset"), true);
    // Also puts bsave back to "1", so the following click saves.
    ResetCashSale();
    SetCtrlText(this, "#goodstotalcount", L"0.00");
    SetCtrlText(this, "[field='Balance']", L"0.00");
    EnableElement(save, true);
    return;
  }
  if (Lines().size() > kLinesWithoutQuestion &&
      !AskYesNo(kCashSaleCaption, hwnd(), L"销售货品种类超过一百种,是否继续保存？\n(货品数量过多请考虑分批次销售)")) {
    EnableElement(save, true);
    return;
  }
  if (!ValidateCashSale()) {
    EnableElement(save, true);
    return;
  }
  const int warehouse = GetCtrlInt(this, "#warehouse", 0);
  const int tradeId = SaveSale();
  if (tradeId < 1) {
    EnableElement(save, true);
    return;
  }
  // The sale exists from here on: a failed follow-up is told on its own and the form
  // stays saved, so nobody sells the same goods twice.
  EnterSavedState(tradeId);
  // Stays true when printing wasn't asked for, so no print failure is reported then.
  bool printed = true;
  if (GetCtrlBool(this, "[name='bprint_bill_on_submit']")) {
    try {
      // PrintSalesBill takes a pointer, so it gets a copy and tradeId stays untouched.
      int id = tradeId;
      printed = PrintSalesBill(&id, hwnd());
    } catch (const std::exception&) {
      printed = false;
    }
  }
  Message(L"新建订单成功！");
  if (!printed) Message(L"小票打印失败");
  // Remembered for OnCreate of the next window. A failure here gets its own message and doesn't
  // affect the sale.
  try {
    WriteCashSaleSetting("cashsale_shop", GetCtrlInt(this, "#shop", 0));
    WriteCashSaleSetting("cashsale_warehouse", warehouse);
    WriteCashSaleSetting("cashsale_charge_type", GetCtrlInt(this, "#cleaningstyle", 3));
    WriteCashSaleSetting("cashsale_receive_account", GetCtrlInt(this, "#account", 0));
  } catch (const std::exception&) {
    Message(L"本机设置保存失败");
  }
}

void CCashSalesWindow::OnPrintBill() {
  // Reads 0 when no sale has been saved in this window, which leads to the message below.
  int tradeId = GetCtrlAttrOr(this, "#btn_print_bill", L"lasttradeid", 0);
  if (tradeId > 0)
    PrintSalesBill(&tradeId, hwnd());
  else
    Message(L"无效的订单,无法打印小票!");
}

// Empties the form for the next customer but leaves the choices for shop, warehouse and account,
// which usually stay the same between sales.
void CCashSalesWindow::ResetCashSale() {
  for (const element& edit : root().select_all(L"input[type='text']")) {
    // The goods rows are removed as a whole further down, so their cells need no clearing.
    if (goods_ && edit.is_inside(goods_)) continue;
    // New lines are copies of the template row, so its inputs must keep their starting values.
    if (edit.find_nearest_parent(L".temp")) continue;
    edit.set_value(json::value(L""));
  }
  customerId_ = 0;
  EnableElement(FindCtrl(this, "#btn_print_bill"), false);
  SetCtrlAttr(this, "#btn_save", L"bsave", L"1");
  EnableElement(FindCtrl(this, "#edt_nickname"), true);
  EnableElement(FindCtrl(this, "#btn_rebate_coefficient"), true);
  if (goods_) goods_.xcall("clear_all", {});
  SetCtrlText(this, "#goodstotalcount", L"0.00");
  SetCtrlText(this, "#histradecount", L"0");
  SetCtrlText(this, "#hisbarcode", L"");
  SetCtrlText(this, "#sp_change", L"0.0000");
  SetCtrlText(this, "#edt_member_points", L"");
  // Without this the next customer's entry could be measured against the previous customer's
  // points.
  SetCtrlAttr(this, "#edt_member_points", L"points", L"0");
  SetCtrlAttr(this, "#edt_member_points", L"novalue", L"");
  ShowElement(FindCtrl(this, "#edt_member_points"), false);
  ShowElement(FindCtrl(this, "#td_member_points"), false);
  // Brings the paid-now field in line with the charge type, which the reset leaves as it was.
  OnChargeTypeChanged();
  SetCtrlBool(this, "#binvoice", false);
  OnInvoiceChanged();
}

bool CCashSalesWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CCashSalesWindow;
  // The table is built once and closed by the empty entry. SellTotal isn't among the edited
  // fields, so typing into that cell doesn't start a recalculation, while count, price and
  // discount do.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnCustomerPicker),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rebate_coefficient", BUTTON_CLICK, &W::OnRecommenderPicker),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsfit", BUTTON_CLICK, &W::OnSelectGoodsFit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete_goods", BUTTON_CLICK, &W::OnDeleteLine),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradegoods", TABLE_ROW_DBL_CLICK, &W::OnDeleteLine),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnBarcode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::ResetCashSale),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#binvoice", BUTTON_STATE_CHANGED, &W::OnInvoiceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[type='checkbox']", BUTTON_STATE_CHANGED, &W::OnCheckbox),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='SellCount'], [field='PriceDetail'], [field='SellDis']",
               EDIT_VALUE_CHANGED, &W::OnLineEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#credittotal,#edt_member_points", EDIT_VALUE_CHANGED, &W::RecalcSaleTotals),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#edt_cash", EDIT_VALUE_CHANGED, &W::OnCashChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print_bill", BUTTON_CLICK, &W::OnPrintBill),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#price_type", SELECT_SELECTION_CHANGED, &W::OnPriceTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cleaningstyle", SELECT_SELECTION_CHANGED, &W::OnChargeTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_share_favourable", BUTTON_CLICK, &W::ShareFavourable),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_goods", BUTTON_CLICK, &W::OnImportGoods),
      {},
  };
  // The base class sees only those events that no entry of the table has handled.
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CCashSalesWindow);
