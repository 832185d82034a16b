/*
 * Builds a goods table from a template's column list, on one line or wrapped onto two. One pass
 * over the columns adds a header cell to the visible table and a matching data cell to the row
 * template, so both keep the same order and spans. The row template goes into a separate holder
 * and is returned for the caller to clone per goods row.
 */
#include "services/bill_printer/wrapped_goods_table.h"

#include <cstdlib>

#include "services/bill_printer/document_print.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"

using htmlayout::dom::element;

namespace {

element NewElementNear(const element& near, const wchar_t* tag) {
  return element::create(*near.document(), tag);
}

element AppendGoodsLine(const element& parent, bool header) {
  element tr = NewElementNear(parent, L"tr");
  if (header) tr.set_attribute(L"class", L"header");
  parent.append(tr);
  return tr;
}

}  // namespace

element AppendWrappedGoodsTable(const element& block, const element& rowHolder, const json::value& tpl,
                                const std::wstring& pictureSize) {
  const int wrap = GetBillTemplateOption(tpl, kBillWrapCols);
  const bool useWidth = GetBillTemplateOption(tpl, kBillUseTableWidth) != 0;
  element table = NewElementNear(block, L"table");
  block.append(table);
  element headers[2], lines[2], rowTemplate;
  if (wrap < 1) {
    // Without wrapping, both slots name the same row, and the row template is a plain tr instead
    // of a tbody holding two.
    headers[0] = headers[1] = AppendGoodsLine(table, true);
    rowTemplate = NewElementNear(rowHolder, L"tr");
    lines[0] = lines[1] = rowTemplate;
  } else {
    element head = NewElementNear(table, L"tbody");
    table.append(head);
    headers[0] = AppendGoodsLine(head, true);
    headers[1] = AppendGoodsLine(head, true);
    rowTemplate = NewElementNear(rowHolder, L"tbody");
    lines[0] = AppendGoodsLine(rowTemplate, false);
    lines[1] = AppendGoodsLine(rowTemplate, false);
  }
  rowHolder.append(rowTemplate);

  const json::value tableObj = tpl.get_item(kBillTable);
  ApplyBillStyle(tableObj, table, false, false);
  std::wstring tableWidth, tableLeft;
  // Centring is worked out only when the template uses table widths; a false result leaves the
  // table's position alone.
  if (useWidth && BillTableCentring(tableObj, &tableWidth, &tableLeft)) {
    table.set_style_attribute(L"position", L"relative");
    table.set_style_attribute(L"width", tableWidth.c_str());
    table.set_style_attribute(L"left", tableLeft.c_str());
  }
  if (!BillTableHasGrid(tableObj)) table.set_attribute(L"no_grid", L"");

  const json::value columns = tableObj.get_item("rows");
  const int n = columns.is_array() ? columns.length() : 0;
  int spanning = 0, span = 1;
  // Equal lines need no span. Five columns wrapped at 3 give lines of 3 and 2: column index 4
  // spans 2. Wrapped at 2 they give 2 and 3: index 1, the end of the first line, spans 2.
  if (n > 2 && wrap > 0 && n - wrap != wrap) {
    spanning = n - wrap > wrap ? wrap - 1 : n - 1;
    span = std::abs(n - 2 * wrap) + 1;
  }
  for (int i = 0; i < n; ++i) {
    const json::value col = columns.get_item(i);
    if (!col.is_map()) continue;
    const std::wstring field = BillTemplateText(col, "field");
    if (field.empty()) continue;
    const int line = wrap >= 1 && i >= wrap ? 1 : 0;
    const bool spans = spanning > 0 && i == spanning;
    std::wstring caption = BillTemplateText(col, "name");
    ApplyBillFieldCaption(col, caption);
    element th = NewElementNear(headers[line], L"td");
    headers[line].append(th);
    th.set_text(caption);
    th.set_attribute(L"field", field);
    th.set_attribute(L"not_bind", L"");
    if (spans) th.set_attribute(L"colspan", std::to_wstring(span));
    // Only header cells are passed the table-width option; data cells below always get false.
    if (BillStyleHasMembers(col.get_item("hstyle"))) ApplyBillStyle(col.get_item("hstyle"), th, true, useWidth);
    element td = NewElementNear(lines[line], L"td");
    lines[line].append(td);
    td.set_attribute(L"field", field);
    if (spans) td.set_attribute(L"colspan", std::to_wstring(span));
    if (BillStyleHasMembers(col.get_item("dstyle"))) ApplyBillStyle(col.get_item("dstyle"), td, true, false);
    if (IsPictureColumn(field)) AppendColumnPicture(td, pictureSize);
  }
  return rowTemplate;
}
