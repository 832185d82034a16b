// The counter sale's customer side and its sheet import: the customer and recommender
// pickers, the last prices of the chosen customer, goods lines from a spreadsheet.
#include <soci/soci.h>

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_cashsales/trade_cashsales_window.h"
#include "orders/trade_info/trade_info_shared.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/crm_utils/crm_openers.h"
#include "services/list_import/import_excel.h"

using htmlayout::dom::element;
using trade_info::EnableElement;
using trade_info::RowDecimal;
using trade_info::SetRowField;

namespace {

// Returns no row for id 0 or an unknown customer, which CashFirstText turns into empty text.
constexpr char kCashCustomerNameSql[] = "SELECT CustomerName FROM g_customer_customerlist WHERE CustomerID=:CustomerID";
// ImportGoodsRow reads these columns by position, SpecID, bFit, GoodsID, so their order must stay
// as it is.
constexpr char kCashImportSpecSql[] =
    "Select SpecID,bFit,ggs.GoodsID from g_goods_goodsspec ggs left join g_goods_goodslist ggl on "
    "ggs.GoodsID=ggl.GoodsID where SpecBarCode=:Barcode ";

// A column absent from the sheet reads as empty text, the same as an empty cell, so callers need
// no check of their own.
std::wstring CashImportCell(const std::map<std::wstring, std::wstring>& row, const wchar_t* key) {
  const auto it = row.find(key);
  return it == row.end() ? std::wstring() : it->second;
}

// Text of the first column of the first row; empty when there is none.
std::wstring CashFirstText(const char* sql, int id) {
  std::wstring text;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        text = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      },
      {db::SqlValue(id)});
  return text;
}

// A null value drops the inline display, so the element falls back to the style the page gives it.
void CashShow(const element& e, bool show) {
  if (e) e.set_style_attribute(L"display", show ? nullptr : L"none");
}

// Four decimals with the tail cut: "2.5000" becomes "2.5", and "3.0000" loses its zeros and then
// its point. Zeros are cut only when there is a point, otherwise "100" would turn into "1".
std::wstring CashShortest(const decimal& d) {
  std::wstring s = d.ToWString(4);
  if (s.find(L'.') != std::wstring::npos) {
    while (!s.empty() && s.back() == L'0') s.pop_back();
    if (!s.empty() && s.back() == L'.') s.pop_back();
  }
  // A tiny negative amount printed as "-0.0000" has shrunk to "-0" by now.
  return s == L"-0" ? L"0" : s;
}

}  // namespace

// Binds the chosen customer into the form first and stores customerId_ only once that has worked,
// so a failed bind leaves the earlier id in force for ApplyLastPrices.
void CCashSalesWindow::OnCustomerPicker() {
  // The customer list belongs to the CRM desk; the registry answers while it is absent.
  int chosen = -1;
  // Cancelling, or an id below 1, leaves the current customer untouched; the recommender picker
  // behaves differently.
  if (!CrmUtils::PickCustomer(hwnd(), chosen, false) || chosen < 1) return;
  try {
    if (const element form = FindCtrl(this, "#customerinfo")) {
      // The page's bind call answers with a map only on failure. Throwing its error text sends it
      // through the same catch as database errors.
      const json::value r = form.xcall("bind", {json::value("trade_manual__customerinfo_member"), json::value(chosen)});
      if (r.is_map()) throw std::runtime_error(qv::WideToUtf8(ValueToText(r.get_item("error"), L"", false)));
    }
    EnableElement(FindCtrl(this, "#edt_nickname"), false);
    EnableElement(FindCtrl(this, "#btn_rebate_coefficient"), false);
    customerId_ = chosen;
    // Read after the bind, so a recommender that the bind filled in is the one whose name gets
    // looked up.
    const int recommender = GetCtrlInt(this, "#recommend_customerid_edit", 0);
    SetCtrlText(this, "#edit_rebate_coefficient", CashFirstText(kCashCustomerNameSql, recommender));
    const element points = FindCtrl(this, "#edt_member_points");
    if (pointsToMoney_ != 0) {
      decimal available;
      bool found = false;
      ForEachServerRow(
          "SELECT PointsCanUsed FROM g_customer_memberlist WHERE CustomerID=:CustomerID",
          [&](const soci::row& r) {
            available = decimal(static_cast<long long>(db::CellInt(r, 0)));
            found = true;
            return false;
          },
          {db::SqlValue(chosen)});
      SetCtrlText(this, "#edt_member_points", L"");
      // At least one whole point is needed: a balance of 0, or no member row, hides the field.
      const bool show = found && !(available < decimal(1));
      if (points) {
        // RecalcSaleTotals reads this attribute as the upper limit for the points typed in, and
        // OnCheckbox uses it to decide whether to show the field again.
        points.set_attribute(L"points", show ? available.ToWString(1).c_str() : L"0");
        points.set_attribute(L"novalue", show ? (L"积分可用" + available.ToWString(0)).c_str() : L"");
      }
      CashShow(points, show);
      CashShow(FindCtrl(this, "#td_member_points"), show);
    } else if (points) {
      // With points payment switched off the limit is zero, so no typed points could count.
      points.set_attribute(L"points", L"0");
    }
    // The sale totals read the fields that the goods sums write, hence this order. Lines repriced
    // by the last call refresh both again through SetLinePrice.
    RecalcGoodsSums();
    RecalcSaleTotals();
    ApplyLastPrices(Lines());
  } catch (const std::exception& e) {
    Message(db::ErrorMessageW(e));
  }
}

void CCashSalesWindow::OnRecommenderPicker() {
  int chosen = 0;
  std::wstring name;
  try {
    // A cancelled picker leaves 0: the recommender is cleared.
    if (!CrmUtils::PickCustomer(hwnd(), chosen, false)) chosen = 0;
    if (chosen > 0) name = CashFirstText(kCashCustomerNameSql, chosen);
  } catch (const std::exception& e) {
    Message(db::ErrorMessageW(e));
  }
  // Id and name are written together after the try, so the pair is replaced on every path, a
  // cancelled one included.
  SetCtrlText(this, "#recommend_customerid_edit", std::to_wstring(chosen));
  SetCtrlText(this, "#edit_rebate_coefficient", name);
}

// Goes through RecalcLineTotal, so the goods sums and the receivable follow each price change at
// once.
void CCashSalesWindow::SetLinePrice(const element& line, const std::wstring& text) {
  SetRowField(line, L"PriceDetail", text);
  RecalcLineTotal(line);
}

// Does nothing unless price type 10 is chosen. It returns false only when a line has no SpecID or
// the query fails. Example: SKU 11 was last sold to this customer at 8.5 and SKU 12 never was, so
// their lines get "8.50" and "0.00".
bool CCashSalesWindow::ApplyLastPrices(const std::vector<element>& lines) {
  const element priceType = Kept(fields_.priceType, false, "#price_type");
  if ((priceType ? ValueToInt(GetElementValue(priceType), 1) : 1) != 10) return true;
  // Without a customer there is no history to ask for, so the price is zero.
  if (customerId_ < 1) {
    for (const element& line : lines) SetLinePrice(line, L"0.00");
    return true;
  }
  std::vector<int> specIds;
  std::vector<element> single;
  for (const element& line : lines) {
    const int specId = line.get_attribute_int(L"data-SpecID", 0);
    if (specId < 1) return false;
    // Packs get zero and stay out of the query, which looks prices up by SpecID.
    if (line.get_attribute_int(L"data-bFit", 0) != 0) {
      SetLinePrice(line, L"0.00");
      continue;
    }
    specIds.push_back(specId);
    single.push_back(line);
  }
  if (specIds.empty()) return true;
  std::map<int, decimal> last;
  try {
    db::SqlFilter ids;
    ids.AddIdList("tg.SpecID", specIds);
    ForEachServerRow(
        ReplaceWhereMarker(ResolveSql("trade_manual_goodsinfo_lastprice"), ids.text()),
        [&](const soci::row& r) {
          // Newest order first: the first row of a SKU is its last price.
          last.emplace(static_cast<int>(db::CellInt(r, 0)), decimal(db::CellText(r, 1)));
          return true;
        },
        {db::SqlValue(customerId_)});
  } catch (const std::exception&) {
    Message(L"加载数据失败!");
    return false;
  }
  for (const element& line : single) {
    const auto at = last.find(line.get_attribute_int(L"data-SpecID", 0));
    SetLinePrice(line, (at == last.end() ? decimal() : at->second).ToWString(2));
  }
  return true;
}

void CCashSalesWindow::OnImportGoods() {
  if (GetCtrlInt(this, "#warehouse", 0) < 0) {
    Message(L"无仓库信息,无法获得可订购量");
  } else {
    bool done = false;
    try {
      // Each sheet row goes to ImportGoodsRow under the keys named first in the brackets. The
      // texts it returns have four parts joined by "***", matching the error captions given here.
      done = ListImport::ImportExcelFile(
          hwnd(),
          L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecName,规格名称)(SpecCode,规格码)"
          L"(num,数量)(SellDis,折扣)(Price,单价)(Remark,备注)",
          L"SpecBarcode,Price,num", L"商家编码***货品名称***规格***错误原因", L"",
          [this](const std::map<std::wstring, std::wstring>& row) { return ImportGoodsRow(row); });
    } catch (const std::exception& e) {
      Message(db::ErrorMessageW(e));
    }
    if (done) Message(L"导入成功");
  }
  // Runs even after a failed import, since rows read before the failure may already be lines, and
  // new lines from AddImportedGoodsLine do not refresh the sums themselves.
  RecalcGoodsSums();
  RecalcSaleTotals();
}

// Empty text means the row was accepted; any other text is its line in the error list.
std::wstring CCashSalesWindow::ImportGoodsRow(const std::map<std::wstring, std::wstring>& row) {
  const std::wstring code = CashImportCell(row, L"SpecBarcode");
  int specId = 0, fit = 0, goodsId = 0;
  bool found = false;
  ForEachServerRow(
      kCashImportSpecSql,
      [&](const soci::row& r) {
        specId = static_cast<int>(db::CellInt(r, 0));
        fit = static_cast<int>(db::CellInt(r, 1));
        goodsId = static_cast<int>(db::CellInt(r, 2));
        found = true;
        return false;
      },
      {db::SqlValue(qv::WideToUtf8(code))});
  if (!found) return code + L"***" + CashImportCell(row, L"GoodsName") + L"*** ***未找到商品编码对应的货品";
  // A pack is identified by its GoodsID and a single item by its SpecID, as FindLine and
  // BindNewLine expect.
  AddImportedGoodsLine(fit != 0, fit != 0 ? goodsId : specId, CashImportCell(row, L"Price"),
                       CashImportCell(row, L"num"), CashImportCell(row, L"Remark"), CashImportCell(row, L"SellDis"));
  return std::wstring();
}

// Goods already on the sale only gain the sheet's count; the price, remark and discount of their
// line stay.
void CCashSalesWindow::AddImportedGoodsLine(bool pack, int id, const std::wstring& price, const std::wstring& count,
                                            const std::wstring& remark, const std::wstring& discount) {
  if (const element line = FindLine(pack, id)) {
    // The count arrives as text: read it the way a line cell is read.
    SetRowField(line, L"SellCount", CashShortest(RowDecimal(line, L"SellCount", L"0.0") + decimal(Trim(count))));
    RecalcLineTotal(line);
    SelectOnly(line);
    return;
  }
  try {
    const element line = BindNewLine(pack, id);
    if (!line) return;
    SetRowField(line, L"PriceDetail", price);
    SetRowField(line, L"SellCount", count);
    SetRowField(line, L"Remark", remark);
    // An empty discount means full price, factor 1; left empty it would read as 0 below and make
    // the total zero. "0.90" is stored as "0.9".
    SetRowField(line, L"SellDis", Trim(discount).empty() ? std::wstring(L"1") : CashShortest(decimal(Trim(discount))));
    // Read back from the cells just written: count 3, price 10 and factor 0.9 give "27.0000".
    const decimal total = RowDecimal(line, L"SellCount", L"0.0") * RowDecimal(line, L"PriceDetail", L"0.0") *
                          RowDecimal(line, L"SellDis", L"0.0");
    SetRowField(line, L"SellTotal", total.ToWString(4));
    SelectOnly(line);
  } catch (const std::exception& e) {
    Message(db::ErrorMessageW(e));
  }
}
