// Collect and sorting bill pages: the template's skeleton in the page's holding
// place, then pages copied from its block and filled with goods rows.
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"
#include "services/collect_bill/collect_bill.h"

using htmlayout::dom::element;

namespace {

int g_collectOrientation[2] = {1, 1};

int CollectKindIndex(CollectBillKind kind) {
  return kind == CollectBillKind::Sorting ? 1 : 0;
}

bool RenderCollectSkeleton(CollectBillKind kind, const json::value& tpl, const element& body, CollectBillTemplate* out) {
  const bool sorting = kind == CollectBillKind::Sorting;
  const bool useTableWidth = GetBillTemplateOption(tpl, kBillUseTableWidth) != 0;
  out->orientation = BillTemplateText(tpl, kBillPrintStyle) == L"LANDSCAPE" ? 2 : 1;
  g_collectOrientation[CollectKindIndex(kind)] = out->orientation;
  out->paperWidth = TemplatePaperTenths(tpl, kBillWidth);
  out->paperHeight = TemplatePaperTenths(tpl, kBillHeight);
  const bool unshowGoods = sorting && GetBillTemplateOption(tpl, kBillUnshowGoods) != 0;
  const int maxRows = sorting ? GetBillTemplateOption(tpl, kBillMaxRows) : 0;
  if (out->paperWidth < 1 || out->paperHeight < 1) {
    ShowMessage(true, sorting ? L"分拣单纸张大小未设置" : L"汇总单纸张大小未设置", nullptr);
    return false;
  }
  const element block = body.find_first(sorting ? L"div.single > div" : L"div.temp > div");
  const element holder = body.find_first(sorting ? L"div.single > table" : L"div.temp > table");
  if (!block || !holder) throw std::runtime_error("print page without its template container");
  if (sorting) {
    block.set_attribute(L"max_rows", std::to_wstring(maxRows));
    block.set_attribute(L"bunshow_goods", unshowGoods ? L"1" : L"0");
  }
  const auto renderBlock = sorting ? &RenderSortingBillBlock : &RenderCollectBillBlock;
  renderBlock(tpl.get_item("title"), AppendBillBlock(block));
  const BillGoodsTable goods = AppendBillGoodsTable(block, holder);
  const element& table = goods.table;
  if (unshowGoods) table.set_style_attribute(L"display", L"none");

  const json::value tableObj = tpl.get_item(kBillTable);
  ApplyBillStyle(tableObj, table, true, false);
  if (!BillTableHasGrid(tableObj)) table.set_attribute(L"no_grid", L"");
  const json::value columns = tableObj.is_map() ? tableObj.get_item("rows") : json::value();
  const int n = columns.is_array() ? columns.length() : 0;
  for (int i = 0; i < n; ++i) {
    const json::value col = columns.get_item(i);
    if (!col.is_map()) continue;
    const std::wstring field = BillTemplateText(col, "field");
    if (field.empty()) continue;
    element th = element::create(*table.document(), L"td");
    goods.header.append(th);
    th.set_text(BillTemplateText(col, "name"));
    if (sorting) th.set_attribute(L"field", field);
    if (BillStyleHasMembers(col.get_item("hstyle"))) ApplyBillStyle(col.get_item("hstyle"), th, false, useTableWidth);
    element td = element::create(*table.document(), L"td");
    goods.rowTemplate.append(td);
    td.set_attribute(L"field", field);
    if (BillStyleHasMembers(col.get_item("dstyle"))) ApplyBillStyle(col.get_item("dstyle"), td, false, false);
  }
  renderBlock(tpl.get_item("footer"), AppendBillBlock(block));
  out->block = block;
  out->rowTemplate = goods.rowTemplate;
  return true;
}

bool RenderStoredCollectTemplate(CollectBillKind kind, const element& body, CollectBillTemplate* out) {
  const bool sorting = kind == CollectBillKind::Sorting;
  try {
    const std::wstring text =
        ReadBillTemplateText(sorting ? "trade_SendBillSingleCollectTemplate" : "trade_SendBillCollectTemplate");
    if (text.empty()) {
      ShowMessage(true, sorting ? L"分拣单打印模板未设置" : L"汇总单打印模板未设置", nullptr);
      return false;
    }
    return RenderCollectSkeleton(kind, ParseBillTemplate(std::wstring_view(text)), body, out);
  } catch (const std::exception& e) {
    ShowMessage(true, L"操作失败:" + qv::Utf8ToWide(e.what()), nullptr);
    return false;
  }
}

void SetCollectHeaderValues(const element& page, const std::wstring& collectNo) {
  SetBillHeaderValue(page, L"PrintTime", GetNowText());
  SetBillHeaderValue(page, L"UserName", BasicTools::GetCurrentUser().UserName);
  SetBillHeaderValue(page, L"PrintCollectNO", collectNo);
  SetBillHeaderValue(page, L"OrderNO", collectNo);
}

void AppendCollectGoodsRow(const element& table, const element& rowTemplate, const char* key, const CollectGoodsRow& row) {
  element line = rowTemplate.clone();
  table.append(line);
  BindPrintRow(line, key, row);
}

}  // namespace

bool RenderCollectBillTemplate(CollectBillKind kind, const json::value& tpl, const element& body,
                               CollectBillTemplate* out) {
  try {
    return RenderCollectSkeleton(kind, tpl, body, out);
  } catch (const std::exception& e) {
    ShowMessage(true, L"操作失败:" + qv::Utf8ToWide(e.what()), nullptr);
    return false;
  }
}

bool RenderCollectTemplate(const element& body, CollectBillTemplate* out) {
  return RenderStoredCollectTemplate(CollectBillKind::Collect, body, out);
}

bool RenderSortingTemplate(const element& body, CollectBillTemplate* out) {
  return RenderStoredCollectTemplate(CollectBillKind::Sorting, body, out);
}

int CollectBillOrientation(CollectBillKind kind) {
  return g_collectOrientation[CollectKindIndex(kind)];
}

bool SetBillHeaderValue(const element& page, const wchar_t* field, const std::wstring& value) {
  const element el = page.find_first(std::wstring(L"[field=") + field + L"]");
  if (!el) return false;
  // a barcode draws the value it is given; any other element shows it as text
  if (el.has_attribute(L"barcode"))
    el.set_value(json::value(value));
  else
    el.set_text(value);
  return true;
}

std::wstring FillCollectPage(const element& list, const CollectBillTemplate& tpl, const CollectGoodsRows& rows,
                             const std::wstring& collectNo, bool sumRow) {
  element page = tpl.block.clone();
  list.append(page);
  const element table = page.find_first(L"table");
  if (!table) throw std::runtime_error("collect page without its goods table");
  decimal total(0);
  for (const CollectGoodsRow& row : rows) {
    AppendCollectGoodsRow(table, tpl.rowTemplate, "trade_print__tradegoods_collect", row);
    const json::value v = GetJsonRowField("SellTotal", row);
    const std::wstring text = v.is_string() ? std::wstring(v.get_chars())
                              : (v.is_undefined() || v.is_null()) ? std::wstring(L"0.00")
                                                                  : std::wstring(v.to_string());
    if (decimal::IsDecimal(text)) total += decimal(text);
  }
  if (sumRow) AddTableSumRow(table, true);
  const std::wstring totalText = total.ToWString(2);
  SetCollectHeaderValues(page, collectNo);
  SetBillHeaderValue(page, L"TotalMoney", totalText);
  return totalText;
}

std::wstring FirstPickerName(const std::vector<int>& ids) {
  if (ids.empty()) return {};
  const std::string sql = ReplaceWhereMarker(
      "SELECT PickerName FROM g_trade_tradelist WHERE TradeID IN ($WHERE$) AND PickerName<>'' ORDER BY TradeID "
      "LIMIT 1",
      JoinIntsA(",", ids));
  std::wstring name;
  ForEachRow(sql, *CreateDbConnection(), [&](const soci::row& r) {
    name = qv::Utf8ToWide(db::CellText(r, 0));
    return false;
  });
  return name;
}

void BuildSortingPages(const CollectGoodsRows& rows, const element& rowTemplate, const element& list,
                       const element& block, const std::wstring& collectNo, const std::vector<int>& pickerIds,
                       bool sumRow) {
  element page = block.clone();
  list.append(page);
  element table = page.find_first(L"table");
  if (!table) throw std::runtime_error("sorting page without its goods table");
  const int maxRows = block.get_attribute_int(L"max_rows", 0);
  const bool unshowGoods = block.get_attribute_int(L"bunshow_goods", 0) != 0;
  SetCollectHeaderValues(page, collectNo);
  if (page.find_first(L"[field=OperatorName]") && !pickerIds.empty())
    SetBillHeaderValue(page, L"OperatorName", FirstPickerName(pickerIds));
  int count = 0;
  for (const CollectGoodsRow& row : rows) {
    if (maxRows >= 1 && count >= maxRows && !unshowGoods) {
      if (sumRow) AddTableSumRow(table, true);
      // a copy of the full page repeats the group's title, footer and header values
      element next = page.clone();
      list.append(next);
      page = next;
      table = page.find_first(L"table");
      for (const element& tr : table.select_all(L"tr:not(.header)")) tr.destroy();
      count = 0;
    }
    AppendCollectGoodsRow(table, rowTemplate, "trade_print__tradegoods_singlecollect", row);
    ++count;
  }
  if (sumRow) AddTableSumRow(table, true);
}
