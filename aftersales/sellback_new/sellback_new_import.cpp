// The new-return window's goods import: a sheet of merchant codes replaces the rows of
// the returned or the exchange list, each row checked before it becomes a goods row.
#include <exception>
#include <map>
#include <string>

#include "aftersales/sellback_new/sellback_new_shared.h"
#include "aftersales/sellback_new/sellback_new_window.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"
#include "services/list_import/import_run.h"

using htmlayout::dom::element;
using namespace sellback_new;

void CSellbackNewWindow::OnImport(const element& list) {
  if (!list) return;
  if (!Rows(list).empty() && !Ask(hwnd(), L"该操作将会清除列表中已有的数据,是否继续?")) return;
  ClearListElement(list, true);
  try {
    ListImport::LineImportMember member;
    member.headings =
        L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
        L"(SellCount,数量)(SellPrice,价格)(SellDis,折扣)(Remark,备注)";
    member.required = L"SpecBarcode,SellCount";
    member.header = L"商家编码***货品名称***规格***错误原因";
    member.appendRow = [this, list](const ListImport::ImportRow& row) { return ImportRow(list, row); };
    const bool done = ListImport::RunLineImport(hwnd(), member);
    RecalcListTotal(list);
    RecalcMoneyTotals();
    if (done) Tell(hwnd(), L"导入成功");
  } catch (const std::exception&) {
    Tell(hwnd(), kNetworkError);
  }
}

std::wstring CSellbackNewWindow::ImportRow(const element& list, const std::map<std::wstring, std::wstring>& row) {
  const auto cell = [&](const wchar_t* key) {
    const auto it = row.find(key);
    return it == row.end() ? std::wstring() : it->second;
  };
  const std::wstring code = cell(L"SpecBarcode"), count = cell(L"SellCount"), remark = cell(L"Remark");
  std::wstring dis = cell(L"SellDis"), price = cell(L"SellPrice");
  if (Trim(dis).empty()) dis = L"1.0000";
  if (Trim(price).empty()) price = L"0.0000";
  struct Found {
    int spec = 0, goods = 0, multi = 0, fit = 0;
    std::wstring goodsNo, goodsName, specCode, specName;
  } f;
  bool found = false;
  ForEachServerRow(
      "SELECT gs.SpecID, gs.GoodsID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, g.bMultiSpec, g.bFit FROM "
      "g_goods_goodsspec gs JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE gs.SpecBarcode=:SpecBarcode",
      [&](const soci::row& r) {
        found = true;
        const auto text = [&](std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); };
        f = {static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)), static_cast<int>(db::CellInt(r, 6)),
             static_cast<int>(db::CellInt(r, 7)), text(2), text(3), text(4), text(5)};
        return false;
      },
      {code});
  if (!found) return code + L"*** *** ***未找到该商家编码对应的单品";
  const std::wstring who = code + L"***" + f.goodsName + L"***" + f.specName + L"***";
  if (Trim(count).empty() || !BasicTools::IsDecimalText(count)) return who + count + L"--货品数量不合法";
  if (!BasicTools::IsDecimalText(dis)) return who + dis + L"--货品折扣不合法";
  if (!BasicTools::IsDecimalText(price)) return who + price + L"--货品价格价格不合法";
  const element templ = FindCtrl(this, "#goods_list tr");
  if (!templ) return L"";
  const element line = templ.clone();
  list.append(line);
  // A combination goods is known by its goods id, as the pickers give it.
  const std::wstring id = std::to_wstring(f.fit == 1 ? f.goods : f.spec);
  line.set_attribute(L"rec_id", id);
  line.set_attribute(L"data-SpecID", id);
  line.set_attribute(L"data-GoodsID", std::to_wstring(f.goods));
  line.set_attribute(L"bMultiSpec", std::to_wstring(f.multi));
  line.set_attribute(L"data-bMultiSpec", std::to_wstring(f.multi));
  line.set_attribute(L"data-bFit", std::to_wstring(f.fit));
  line.set_attribute(L"data-bGift", L"0");
  line.set_attribute(L"bsendback", list == send_ ? L"1" : L"0");
  SetCellText(line, L"SpecBarCode", code);
  SetCellText(line, L"GoodsNO", f.goodsNo);
  SetCellText(line, L"GoodsName", f.goodsName);
  SetCellText(line, L"SpecCode", f.specCode);
  SetCellText(line, L"SpecName", f.specName);
  SetCellText(line, L"SellCount", count);
  SetCellText(line, L"SellDis", dis);
  SetCellText(line, L"SellPrice", price);
  SetCellText(line, L"bFit", f.fit == 1 ? L"是" : L"否");
  SetCellText(line, L"bMultiSpec", f.multi == 1 ? L"是" : L"否");
  SetCellText(line, L"bGift", L"否");
  SetCellText(line, L"Remark", remark);
  RecalcRowTotal(line);
  return L"";
}
