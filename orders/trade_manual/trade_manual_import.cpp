// The manual order's goods from a sheet: each row's merchant code resolved to a SKU or
// a pack, a new line or more pieces on the line already there.
#include <soci/soci.h>

#include <exception>
#include <map>
#include <string>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_info/trade_info_shared.h"
#include "orders/trade_manual/trade_manual_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/pickers.h"
#include "services/bill_printer/document_print.h"
#include "services/list_import/import_excel.h"

using htmlayout::dom::element;
using trade_info::SetRowField;

namespace {

constexpr char kImportSpecByCodeSql[] =
    "Select SpecID,bFit,ggs.GoodsID from g_goods_goodsspec ggs left join g_goods_goodslist ggl on "
    "ggs.GoodsID=ggl.GoodsID where SpecBarCode=:Barcode ";

std::wstring ImportCell(const std::map<std::wstring, std::wstring>& row, const wchar_t* key) {
  const auto it = row.find(key);
  return it == row.end() ? std::wstring() : it->second;
}

// Digits from the start; anything else ends the number ("1.5" is 1, "x" is 0).
int ImportWholeCount(const std::wstring& text) {
  long long n = 0;
  for (wchar_t c : Trim(text)) {
    if (c < L'0' || c > L'9') break;
    n = n * 10 + (c - L'0');
    if (n > 1000000000) break;
  }
  return static_cast<int>(n);
}

decimal ImportFirstDecimal(const std::string& keyOrSql, const db::SqlValues& values) {
  decimal v;
  ForEachServerRow(
      keyOrSql,
      [&](const soci::row& r) {
        v = decimal(db::CellText(r, 0));
        return false;
      },
      values);
  return v;
}

}  // namespace

void CTradeManualWindow::OnImportGoods() {
  bool done = false;
  try {
    done = ListImport::ImportExcelFile(
        hwnd(),
        L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecName,规格名称)(SpecCode,规格码)(num,数量)"
        L"(SellDis,折扣)(Price,单价)(Remark,备注)",
        L"SpecBarcode,Price,num", L"商家编码***货品名称***规格***错误原因", L"",
        [this](const std::map<std::wstring, std::wstring>& row) { return ImportGoodsRow(row); });
  } catch (const std::exception&) {
    Message(L"网络错误，请重试");
  }
  if (done) Message(L"导入成功");
  RecalcOrderAmounts();
  if (goodsTable_) goodsTable_.set_attribute(L"changed", L"true");
}

std::wstring CTradeManualWindow::ImportGoodsRow(const std::map<std::wstring, std::wstring>& row) {
  const std::wstring code = ImportCell(row, L"SpecBarcode");
  int specId = 0, fit = 0, goodsId = 0;
  bool found = false;
  // A failure here ends the import: it is the import's own "网络错误，请重试".
  ForEachServerRow(
      kImportSpecByCodeSql,
      [&](const soci::row& r) {
        specId = static_cast<int>(db::CellInt(r, 0));
        fit = static_cast<int>(db::CellInt(r, 1));
        goodsId = static_cast<int>(db::CellInt(r, 2));
        found = true;
        return false;
      },
      {db::SqlValue(qv::WideToUtf8(code))});
  if (!found) return code + L"****" + ImportCell(row, L"GoodsName") + L"*** ***未找到商品编码对应的货品";
  AddImportedGoodsLine(fit != 0 ? goodsId : specId, fit != 0, ImportCell(row, L"Price"), ImportCell(row, L"num"),
                       ImportCell(row, L"Remark"), ImportCell(row, L"SellDis"));
  return std::wstring();
}

void CTradeManualWindow::AddImportedGoodsLine(int id, bool pack, const std::wstring& price, const std::wstring& count,
                                              const std::wstring& remark, const std::wstring& rate) {
  if (element line = FindLine(pack ? L"pack" : L"spec", id)) {
    const int sum = ElementValueInt(trade_info::RowCell(line, L"SellCount"), 0) + ImportWholeCount(count);
    SetRowField(line, L"SellCount", std::to_wstring(sum));
    RecalcGoodsLine(line);
    ShowLine(line);
    return;
  }
  try {
    json::value goods;
    ForEachServerRow(
        pack ? "trade_manual__goodsfitinfo_recid" : "trade_manual__goodsinfo_goodsid",
        [&](const soci::row& r) {
          goods = RowToPrintMap(r);
          return false;
        },
        {db::SqlValue(id)});
    const element line = NewLineFromTemplate();
    if (!line) return;
    BindLineRow(line, goods);
    SetRowField(line, L"bFit", pack ? L"是" : L"否");
    if (pack)
      line.set_attribute(L"data-SpecWeight",
                         ImportFirstDecimal("SELECT IFNULL(SUM(SpecWeight), 0) FROM g_goods_fitdetail gf LEFT JOIN "
                                            "g_goods_goodsspec gs ON gf.SpecID=gs.SpecID WHERE gf.FitID=:FitID ",
                                            {db::SqlValue(id)})
                             .ToWString(4));
    const int warehouse = GetCtrlInt(this, "#warehouse", 0);
    if (warehouse < 0) {
      Message(L"无仓库信息,无法获得可订购量");
      return;
    }
    const decimal stock =
        ImportFirstDecimal(pack ? "common__get_fitgoods_available_stock" : "common__get_goods_available_stock",
                           {db::SqlValue(id), db::SqlValue(warehouse)});
    SetRowField(line, L"AvailableCount", stock.ToWString(4));
    SetRowField(line, L"PriceDetail", price);
    SetRowField(line, L"SellCount", count);
    SetRowField(line, L"Remark", remark);
    const decimal r = Trim(rate).empty() ? decimal(1) : decimal(Trim(rate));
    SetRowField(line, L"SellDis", r.ToWString(0));
    SetRowField(line, L"PriceDetailDis", (decimal(Trim(price)) * r).ToWString(0));
    RecalcGoodsLine(line);
  } catch (const std::exception& e) {
    Message(db::ErrorMessageW(e));
  }
}
