// Transfer order editor: the ways lines come in. Picked SKUs, scans (packs too), sheet
// imports and counting sheets; a SKU has one line, which each way changes in place.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/pickers.h"
#include "services/list_import/import_run.h"
#include "services/stock_utils/stock_queries.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_transfer/stock_transfer_window.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

// Text is read up to its first non-digit, so "12a" gives 12 and text without a leading number
// gives 0.
int TransferMapInt(const json::value& m, const char* name) {
  const json::value v = m.get_item(name);
  if (v.is_int()) return v.get(0);
  return static_cast<int>(std::wcstol(v.to_string().c_str(), nullptr, 10));
}

// A value that is neither an integer nor a string gives empty text, which TransferCount then turns
// into zero.
std::wstring TransferMapText(const json::value& m, const char* name) {
  const json::value v = m.get_item(name);
  if (v.is_int()) return std::to_wstring(v.get(0));
  return v.is_string() ? v.to_string() : std::wstring();
}

// Text that is no decimal counts as zero instead of raising an error, so callers can add to the
// result directly.
decimal TransferCount(const std::wstring& text) {
  const std::wstring t = ::Trim(text);
  return IsDecimalText(t) ? decimal(t) : decimal();
}

// A column absent from the sheet and an empty cell look the same to the caller.
std::wstring TransferImportCell(const std::map<std::wstring, std::wstring>& row, const wchar_t* key) {
  const auto it = row.find(key);
  return it == row.end() ? std::wstring() : it->second;
}

// Accepts an empty element, which callers pass when no line was added or the last batch of 50 has
// just been shown.
void ShowLast(const element& line) {
  if (!line) return;
  line.scroll_to_view();
  BasicTools::UnselectAllRows(line);
}

}  // namespace

// Adds one line per SKU id, with stock figures of the out warehouse. It doesn't look for existing
// lines, so callers must pass only SKUs that aren't listed yet. Database errors go to the caller,
// which chooses the message.
void CStockTransferWindow::AddSkuLines(const std::vector<int>& specIds,
                                       const std::map<int, std::pair<std::wstring, std::wstring>>& countAndRemark) {
  // An empty id list would produce "IN ()", which is not valid SQL.
  if (specIds.empty()) return;
  int added = 0;
  element last;
  // The warehouse and the ids are integers; nothing typed reaches the text.
  ForEachServerRow(
      "select gs.SpecID, gs.SpecBarcode, g.GoodsID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, "
      "IFNULL(ss.OrderCount, 0) AS OrderCount, IFNULL(ss.SndCount, 0) AS SndCount, IFNULL(ss.Stock, 0) AS Stock,'1' "
      "AS GoodsCount,IFNULL(ss.Stock, 0)-IFNULL(ss.SndCount,0)-IFNULL(ss.OrderCount,0) AS "
      "CanSellCount,IFNULL(ss.Stock, 0)-IFNULL(ss.SndCount,0) AS CanSendCount,'' As Remark  from g_goods_goodsspec gs "
      " left join g_stock_spec ss on ss.WarehouseID=" +
          std::to_string(outWarehouse_) +
          " AND ss.SpecID=gs.SpecID  left join g_goods_goodslist g on gs.GoodsID=g.GoodsID  where gs.SpecID IN (" +
          JoinIntsA(",", specIds) + ")",
      [&](const soci::row& r) {
        const element line = NewLine(r);
        if (!line) return false;
        const int specId = static_cast<int>(db::CellInt(r, 0));
        // Marks the line as a plain SKU; SaveTransfer reads this attribute to choose between the
        // pack check and the SKU check.
        line.set_attribute(L"data-bFit", L"0");
        line.set_attribute(L"data-GoodsID", std::to_wstring(db::CellInt(r, 2)));
        // A SKU without an entry keeps the count of 1 and the blank remark from the select.
        const auto it = countAndRemark.find(specId);
        if (it != countAndRemark.end()) {
          SetCell(line, L"GoodsCount", it->second.first);
          SetCell(line, L"Remark", it->second.second);
        }
        MarkStockShortageRow(line);
        last = line;
        // Scrolling happens once per 50 lines; clearing last spares the final ShowLast a repeat
        // after a full batch.
        if (++added % 50 == 0) {
          ShowLast(last);
          last = element();
        }
        return true;
      });
  ShowLast(last);
}

// Changes listed SKUs at once and gathers the others for a single query at the end. If that query
// fails, the changes already made to listed lines remain.
void CStockTransferWindow::AddPickedSpecs() {
  std::vector<json::value> chosen;
  if (!GoodsUtils::SelectSpecsWithPrice(&chosen, 2, true, hwnd(), 0) || chosen.empty()) return;
  try {
    std::map<int, std::pair<std::wstring, std::wstring>> picked;
    std::vector<int> fresh;
    for (const json::value& row : chosen) {
      const int specId = TransferMapInt(row, "SpecID");
      const std::wstring count = TransferCount(TransferMapText(row, "Number")).ToWString(2);
      const std::wstring remark = TransferMapText(row, "Remark");
      // When a new SKU is picked twice, the later row wins here while fresh keeps its id once:
      // picks of 3 and then 5 give one line with 5.
      picked[specId] = {count, remark};
      // A listed SKU takes the picked count and remark in place of its own.
      if (const element line = LineOf(specId)) {
        SetCell(line, L"GoodsCount", count);
        SetCell(line, L"Remark", remark);
        MarkStockShortageRow(line);
      } else if (std::find(fresh.begin(), fresh.end(), specId) == fresh.end()) {
        fresh.push_back(specId);
      }
    }
    AddSkuLines(fresh, picked);
  } catch (const std::exception&) {
    Tell(hwnd(), L"货品添加失败");
  }
}

// Resolves the code to a SKU or a pack and hands it to AddScannedLine. The early returns leave the
// code in the box, while the normal end clears it and sets the focus for the next scan.
void CStockTransferWindow::ScanBarcode() {
  const std::wstring code = ::Trim(GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) return;
  json::value hit;
  try {
    hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (!hit.is_map()) {
    Tell(hwnd(), L"没有找到该条码对应的货品!");
    return;
  }
  // For a pack this id is the pack's goods id, not a SKU id; the block below moves it to goodsId
  // and looks up the SKU.
  int specId = TransferMapInt(hit, "SpecID");
  const int bFit = TransferMapInt(hit, "bFit") == 1 ? 1 : 0;
  int goodsId = 0;
  if (bFit) {
    // A pack's line is keyed by the pack's own SKU.
    goodsId = specId;
    try {
      soci::session& s = *CreateDbConnection();
      int own = 0;
      RunSql(s, "SELECT SpecID FROM g_goods_goodsspec WHERE GoodsID=:GoodsID"), soci::into(own), soci::use(goodsId);
      // Thrown so that a pack without a SKU row ends in the same message as a failed query.
      if (!s.got_data()) throw std::runtime_error("pack without its own SKU");
      specId = own;
    } catch (const std::exception&) {
      Tell(hwnd(), L"网络错误，请重试");
      return;
    }
  }
  // goodsId is still 0 here for a plain SKU.
  AddScannedLine(goodsId, specId, bFit);
  SetCtrlText(this, "#edit_barcode", L"");
  SetCtrlState(this, "#edit_barcode", htmlayout::STATE_FOCUS, 0);
}

// A repeated scan raises the count of the existing line; only a first scan reads the database and
// adds a line.
void CStockTransferWindow::AddScannedLine(int goodsId, int specId, int bFit) {
  if (const element line = LineOf(specId)) {
    const decimal was = TransferCount(CellText(line, L"GoodsCount", L"0"));
    // The fraction is dropped before adding, so 2.5 becomes 3, and an unreadable count starts
    // again at 1.
    SetCell(line, L"GoodsCount", std::to_wstring(was.Floor().ToInt() + 1));
    MarkStockShortageRow(line);
    ShowLast(line);
    return;
  }
  try {
    soci::session& s = *CreateDbConnection();
    soci::row r;
    // The pack query names the warehouse twice under different placeholders, so each one gets its
    // own bound variable, in the order of the text.
    int wh = outWarehouse_, wh2 = outWarehouse_, id = specId;
    // The two queries return the same columns. The pack query takes Stock from
    // FN_GET_FITGOODS_STOCK instead of the stock row of the pack's SKU.
    if (bFit)
      RunSql(s,
             "select gs.SpecID, gs.SpecBarcode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, IFNULL(ss.OrderCount, "
             "0) AS OrderCount, IFNULL(ss.SndCount, 0) AS SndCount, FN_GET_FITGOODS_STOCK(g.GoodsID,:WarehouseID,1) AS "
             "Stock,'1' AS GoodsCount,IFNULL(ss.Stock, 0)-IFNULL(ss.SndCount,0)-IFNULL(ss.OrderCount,0) AS "
             "CanSellCount,IFNULL(ss.Stock, 0)-IFNULL(ss.SndCount,0) AS CanSendCount,'' As Remark  from "
             "g_goods_goodsspec gs LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID LEFT JOIN g_stock_spec ss ON "
             "ss.WarehouseID=:OutWarehouseID AND ss.SpecID=gs.SpecID where gs.SpecID=:SpecID"),
          soci::into(r), soci::use(wh), soci::use(wh2), soci::use(id);
    else
      RunSql(s,
             "select gs.SpecID, gs.SpecBarcode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, IFNULL(ss.OrderCount, "
             "0) AS OrderCount, IFNULL(ss.SndCount, 0) AS SndCount, IFNULL(ss.Stock, 0)AS Stock,'1' AS "
             "GoodsCount,IFNULL(ss.Stock, 0)-IFNULL(ss.SndCount,0)-IFNULL(ss.OrderCount,0) AS CanSellCount,IFNULL(ss.Stock, "
             "0)-IFNULL(ss.SndCount,0) AS CanSendCount,'' As Remark  from g_goods_goodsspec gs  left join g_stock_spec "
             "ss on ss.WarehouseID=:WarehouseID AND ss.SpecID=gs.SpecID  left join g_goods_goodslist g on "
             "gs.GoodsID=g.GoodsID  where gs.SpecID=:SpecID "),
          soci::into(r), soci::use(wh), soci::use(id);
    // A SKU id without a row adds no line and shows no message.
    if (!s.got_data()) return;
    const element line = NewLine(r);
    if (!line) return;
    line.set_attribute(L"data-bFit", bFit ? L"1" : L"0");
    // This is 0 for a plain SKU, which is enough because SaveTransfer reads the goods id only when
    // data-bFit is set.
    line.set_attribute(L"data-GoodsID", std::to_wstring(goodsId));
    // Replaces the Stock cell with the figure from GetFitGoodsStock, the same call SaveTransfer
    // later checks the count against. It has to come before the shortage marking.
    if (bFit)
      BasicTools::SetGoodsCountValue("[field=Stock]", StockUtils::GetFitGoodsStock(goodsId, outWarehouse_), line);
    MarkStockShortageRow(line);
    ShowLast(line);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

// The list is emptied before the import starts, so cancelled or failed imports don't bring the
// former lines back.
void CStockTransferWindow::ImportLines() {
  if (!Lines().empty() && !Ask(hwnd(), L"该操作将会清除列表中已有的数据,是否继续?")) return;
  RemoveAllLines();
  // One set of the merchant codes met, for this run only.
  std::set<std::wstring> seen;
  ListImport::LineImportMember member;
  // The first name in each pair is the key under which AppendImportRow looks up the cell, so the
  // two must stay in step.
  member.headings = L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)(GoodsCount,数量)";
  member.required = L"SpecBarcode,GoodsCount";
  // These four titles stand in the order of the four texts AppendImportRow gives to ImportRefusal:
  // code, goods name, specification and reason.
  member.header = L"商家编码***货品名称***规格***错误原因";
  // The callback holds seen by reference, so it must not be kept beyond this function.
  member.appendRow = [this, &seen](const ListImport::ImportRow& row) { return AppendImportRow(row, seen); };
  if (ListImport::RunLineImport(hwnd(), member)) Tell(hwnd(), L"导入成功");
}

// Returns empty text when the line was added and otherwise the refusal for that row. All checks
// and the stock query come before the template is cloned, so a refused row leaves no half-filled
// line.
std::wstring CStockTransferWindow::AppendImportRow(const std::map<std::wstring, std::wstring>& row,
                                                   std::set<std::wstring>& seen) {
  const std::wstring code = TransferImportCell(row, L"SpecBarcode");
  const std::wstring count = ::Trim(TransferImportCell(row, L"GoodsCount"));
  const SpecByCode f = FindSpecByCode(code);
  if (!f.found) return ImportRefusal({code, L"", L"", L"未找到该商家编码对应的单品"});
  if (!IsDecimalText(count) || ListImport::IsNoNumber(count))
    return ImportRefusal({code, f.GoodsName, f.SpecName, count + L"--调拨数量不合法"});
  // The code is recorded only after its count was accepted. A row with count "x" therefore doesn't
  // block a later row with the same code and count 5, but a third row is then refused as a
  // duplicate.
  if (!seen.insert(code).second) return ImportRefusal({code, f.GoodsName, f.SpecName, L"导入重复"});
  decimal stock;
  try {
    stock = StockUtils::GetSpecStock(f.SpecID, outWarehouse_);
  } catch (const std::exception&) {
    return ImportRefusal({code, f.GoodsName, f.SpecName, L"网络错误，请重试"});
  }
  if (!template_ || !specList_) return ImportRefusal({code, f.GoodsName, f.SpecName, L"网络错误，请重试"});
  const element line = template_.clone();
  specList_.append(line);
  // rec_id holds the SKU id, which SaveTransfer stages as SpecID.
  line.set_attribute(L"rec_id", std::to_wstring(f.SpecID));
  SetCell(line, L"SpecBarcode", code);
  SetCell(line, L"GoodsNO", f.GoodsNO);
  SetCell(line, L"GoodsName", f.GoodsName);
  SetCell(line, L"SpecCode", f.SpecCode);
  SetCell(line, L"SpecName", f.SpecName);
  SetCell(line, L"Stock", stock.ToWString(0));
  SetCell(line, L"GoodsCount", count);
  MarkStockShortageRow(line);
  return {};
}

// Adds the summed counts of the chosen counting sheets to the list. Listed SKUs are raised in
// place and keep their remark; the rest are gathered and added by one AddSkuLines call after the
// read.
void CStockTransferWindow::ReferenceCountingSheets() {
  std::vector<int> sheets;
  if (RunWindowModalByName("StockCheckSpecSelcetWindow", hwnd(), &sheets, nullptr) != 1 || sheets.empty()) return;
  std::map<int, std::pair<std::wstring, std::wstring>> fresh;
  std::vector<int> freshIds;
  try {
    // One row comes back per SKU, which also keeps freshIds free of duplicates. A single detail
    // row keeps its remark as it is. Several have their non-blank remarks bracketed and joined:
    // "a", "" and "b" become "[a],[b]", since NULLIF turns the blank into a NULL that GROUP_CONCAT
    // skips.
    ForEachServerRow(
        "SELECT SpecID, IF(COUNT(1)=1,Remark,IFNULL(GROUP_CONCAT(CONCAT('[',NULLIF(Remark,''),']')),'')) AS Remark, "
        "SUM(GoodsCount) AS GoodsCount FROM g_stock_checkspec_detail cd WHERE cd.StockCheckID IN ( " +
            JoinIntsA(",", sheets) + ") GROUP BY SpecID",
        [&](const soci::row& r) {
          const int specId = static_cast<int>(db::CellInt(r, 0));
          const decimal sum(db::CellText(r, 2));
          if (const element line = LineOf(specId)) {
            // The sum is added, not substituted: a line with 4 and sheets with 2 and 3 end at 9.
            // Running the same sheets again adds them once more.
            BasicTools::SetGoodsCountValue("[field=GoodsCount]",
                                           TransferCount(CellText(line, L"GoodsCount", L"0")) + sum, line);
            MarkStockShortageRow(line);
          } else {
            fresh[specId] = {sum.ToWString(2), qv::Utf8ToWide(db::CellText(r, 1))};
            freshIds.push_back(specId);
          }
          return true;
        });
  } catch (const std::exception&) {
    Tell(hwnd(), L"引用计数单失败");
    return;
  }
  // This has its own handler because the listed SKUs have already been raised by now, and only the
  // new lines are missing if it fails.
  try {
    AddSkuLines(freshIds, fresh);
  } catch (const std::exception&) {
    Tell(hwnd(), L"货品添加失败");
    return;
  }
  Tell(hwnd(), L"引用计数单完成");
}
