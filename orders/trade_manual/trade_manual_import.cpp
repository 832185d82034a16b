// The manual order's goods from a sheet: each row's merchant code resolved to a SKU or
// a pack, a new line or more pieces on the line already there.
#include <soci/soci.h>

#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/elements/template_lines.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_info/trade_info_shared.h"
#include "orders/trade_manual/trade_manual_goods_texts.h"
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

// The sheet's column keys made once: a key written as a literal makes a text per look-up.
const std::wstring kImportCode = L"SpecBarcode", kImportName = L"GoodsName", kImportPrice = L"Price",
                   kImportCount = L"num", kImportRemark = L"Remark", kImportRate = L"SellDis";

const std::wstring& ImportCell(const ListImport::SheetRow& row, const std::wstring& key) {
  return row[key];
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

// Codes per statement when a sheet is read ahead: each is an argument of FIELD, and
// SQLite (the test peer) takes at most 127 arguments to a function.
constexpr std::size_t kImportCodeChunk = 100;
// SKU ids per statement, written into it as numbers.
constexpr std::size_t kImportIdChunk = 500;

// Several codes in one statement. The server says which typed code a row answers
// (FIELD compares as the row's column does, so case and padding match as in the one-code
// look-up); a typed code equal to an earlier one of the same statement in that
// comparison gets no row of its own and is asked again.
std::string ImportSpecByCodesSql(std::size_t n) {
  std::string field, in;
  for (std::size_t i = 0; i < n; ++i) {
    field += ",:f" + std::to_string(i);
    in += (i ? ",:c" : ":c") + std::to_string(i);
  }
  return "Select FIELD(SpecBarCode" + field +
         "),SpecID,bFit,ggs.GoodsID from g_goods_goodsspec ggs left join g_goods_goodslist ggl on "
         "ggs.GoodsID=ggl.GoodsID where SpecBarCode in (" + in + ") ";
}

// common__get_goods_available_stock for many SKUs at once.
constexpr char kImportStockBySpecsSql[] =
    "SELECT SpecID, IFNULL(SUM(Stock-SndCount),0) AS AvailableStock FROM g_stock_spec WHERE "
    "WarehouseID=:WarehouseID $WHERE$ GROUP BY SpecID";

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

// Named, not file-local: a type of a field of the class this file defines.
namespace trade_manual_detail {
// The goods rows read ahead and where their texts go in a new line: shared by the lines
// whose cells wait, which may be made long after the import ended.
struct ManualAheadGoods {
  trade_manual::ManualGoodsTexts goods;
  std::unique_ptr<trade_manual::ManualLineLayout> layout;
};

// What a line read ahead is given besides its goods row.
struct ManualAheadLine {
  int specId = 0;
  std::wstring stock{}, price{}, count{}, remark{}, rate{};
  trade_manual::ManualMadeAmounts amounts{};
};
}  // namespace trade_manual_detail
using trade_manual_detail::ManualAheadGoods;
using trade_manual_detail::ManualAheadLine;

namespace {

// Every cell of a line read ahead, in the order a line bound by its own statement gets them.
void FillManualAheadLine(const element& line, const ManualAheadGoods& ahead, const ManualAheadLine& given) {
  const trade_manual::ManualLineLayout& layout = *ahead.layout;
  // the cells a picked row fills are all written below
  trade_manual::BindManualLineCells(line, ahead.goods.bySpec.at(given.specId), layout, false);
  layout.Put(line, L"bFit", L"否");
  layout.Put(line, L"AvailableCount", given.stock);
  layout.Put(line, L"PriceDetail", given.price);
  layout.Put(line, L"SellCount", given.count);
  layout.Put(line, L"Remark", given.remark);
  layout.Put(line, L"SellDis", given.rate);
  trade_manual::WriteMadeAmounts(line, layout, given.amounts);
}

}  // namespace

// What one import knows before its rows are taken: whatever is absent (a statement
// failed) is asked row by row, as a single row is.
struct CTradeManualWindow::ImportBatch {
  struct Code {
    bool found = false;
    int specId = 0, fit = 0, goodsId = 0;
  };
  std::map<std::wstring, Code> codes;
  // The goods rows of the SKUs asked ahead (none for an SKU without one), as the texts
  // of every cell and data attribute of a line, and where they go in a new line.
  trade_manual::ManualGoodsTexts goods;
  std::set<int> asked;
  std::shared_ptr<const ManualAheadGoods> ahead;
  std::map<int, decimal> stock;      // by SpecID, in the form's warehouse
  // The first line of each (pack, SpecID), so a long sheet does not walk the table per row.
  std::map<std::pair<bool, int>, element> lines;
  // Found once: after every new line a search walks the whole grown page.
  element templ;
  TemplateLines waiting;
  // The first line read ahead is made at once: the lines waiting after it take its size.
  bool madeOne = false;
  // The form's warehouse, read once: reading a drop-down's value walks its options, and
  // nothing can change it while the sheet is taken.
  int warehouse = 0;
};

void CTradeManualWindow::OnImportGoods() {
  bool done = false;
  try {
    done = ListImport::ImportExcelRows(
        hwnd(),
        L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecName,规格名称)(SpecCode,规格码)(num,数量)"
        L"(SellDis,折扣)(Price,单价)(Remark,备注)",
        L"SpecBarcode,Price,num", L"商家编码***货品名称***规格***错误原因", L"",
        [this](const ListImport::SheetRows& rows) { return ImportGoodsRows(rows); });
  } catch (const std::exception&) {
    Message(L"网络错误，请重试");
  }
  if (done) Message(L"导入成功");
  RecalcOrderAmounts();
  if (goodsTable_) goodsTable_.set_attribute(L"changed", L"true");
}

std::vector<std::wstring> CTradeManualWindow::ImportGoodsRows(const ListImport::SheetRows& rows) {
  ImportBatch batch;
  for (const element& line : Lines())
    batch.lines.emplace(
        std::make_pair(line.get_attribute_int(L"data-bFit", 0) == 1, line.get_attribute_int(L"data-SpecID", 0)), line);
  batch.templ = FindCtrl(this, lineTemplate_.c_str());
  batch.waiting = TemplateLines(batch.templ);
  ReadImportAhead(rows, batch);
  struct Current {
    ImportBatch*& at;
    ~Current() { at = nullptr; }
  } current{importBatch_ = &batch};
  std::vector<std::wstring> errors;
  errors.reserve(rows.rows.size());
  for (const auto& row : rows.rows) errors.push_back(ImportGoodsRow(row));
  return errors;
}

void CTradeManualWindow::ReadImportAhead(const ListImport::SheetRows& rows, ImportBatch& batch) {
  std::vector<std::wstring> codes;
  std::set<std::wstring_view> seen;  // the rows outlive it
  const std::size_t codeRank = rows.Rank(kImportCode);
  for (const auto& row : rows.rows) {
    const std::wstring& code = row.Text(codeRank);
    if (seen.insert(code).second) codes.push_back(code);
  }
  try {
    for (std::size_t at = 0; at < codes.size(); at += kImportCodeChunk) {
      std::vector<std::wstring> pending(codes.begin() + static_cast<std::ptrdiff_t>(at),
                                        codes.begin() + static_cast<std::ptrdiff_t>(std::min(codes.size(), at + kImportCodeChunk)));
      while (!pending.empty()) {
        db::SqlValues values;
        for (int twice = 0; twice < 2; ++twice)
          for (const std::wstring& code : pending) values.push_back(db::SqlValue(qv::WideToUtf8(code)));
        std::vector<bool> answered(pending.size(), false);
        ForEachServerCursorRow(
            ImportSpecByCodesSql(pending.size()),
            [&](const db::RowCursor& r) {
              const long long n = db::CellInt(r, 0);
              if (n < 1 || n > static_cast<long long>(pending.size()) || answered[n - 1]) return true;
              answered[n - 1] = true;
              batch.codes[pending[n - 1]] = {true, static_cast<int>(db::CellInt(r, 1)),
                                             static_cast<int>(db::CellInt(r, 2)), static_cast<int>(db::CellInt(r, 3))};
              return true;
            },
            values);
        std::vector<std::wstring> rest;
        for (std::size_t i = 0; i < pending.size(); ++i)
          if (!answered[i]) rest.push_back(pending[i]);
        if (rest.size() == pending.size()) {
          for (const std::wstring& code : rest) batch.codes[code] = ImportBatch::Code{};
          break;
        }
        pending = std::move(rest);
      }
    }
  } catch (const std::exception&) {
    // The codes left are asked row by row, so a failure shows where it did before.
  }

  std::vector<int> specs;
  std::set<int> taken;
  for (const std::wstring& code : codes) {
    const auto hit = batch.codes.find(code);
    if (hit == batch.codes.end() || !hit->second.found || hit->second.fit != 0) continue;
    const int id = hit->second.specId;
    if (batch.lines.count({false, id}) || !taken.insert(id).second) continue;
    specs.push_back(id);
  }
  const int warehouse = batch.warehouse = GetCtrlInt(this, "#warehouse", 0);
  // With a warehouse every cell a picked row fills gets the sheet's texts or the amounts
  // after them: the goods row's texts for those cells are not made.
  const std::set<std::string> shown = trade_manual::ManualShownColumns(batch.templ, warehouse < 0);
  try {
    for (std::size_t at = 0; at < specs.size(); at += kImportIdChunk) {
      const std::vector<int> ids(specs.begin() + static_cast<std::ptrdiff_t>(at),
                                 specs.begin() + static_cast<std::ptrdiff_t>(std::min(specs.size(), at + kImportIdChunk)));
      trade_manual::ReadManualGoodsTexts(ids, shown, batch.goods);
      std::map<int, decimal> stock;
      if (warehouse >= 0) {
        db::SqlFilter stockIds;
        stockIds.AddIdList("SpecID", ids);
        for (int id : ids) stock[id] = decimal();
        ForEachServerCursorRow(
            ReplaceWhereMarker(kImportStockBySpecsSql, stockIds.text()),
            [&](const db::RowCursor& r) {
              const int id = static_cast<int>(db::CellInt(r, 0));
              if (stock.count(id)) stock[id] = decimal(db::CellText(r, 1));
              return true;
            },
            {db::SqlValue(warehouse)});
      }
      batch.asked.insert(ids.begin(), ids.end());
      batch.stock.merge(stock);
    }
  } catch (const std::exception&) {
    // The SKUs left are read line by line, each failure shown as before. A chunk read
    // only in part counts as not read: its rows are read again, by line.
    for (auto at = batch.goods.bySpec.begin(); at != batch.goods.bySpec.end();)
      at = batch.asked.count(at->first) ? std::next(at) : batch.goods.bySpec.erase(at);
  }
  if (batch.asked.empty()) return;
  auto ahead = std::make_shared<ManualAheadGoods>();
  ahead->goods = std::move(batch.goods);
  ahead->layout = std::make_unique<trade_manual::ManualLineLayout>(batch.templ, ahead->goods);
  batch.ahead = std::move(ahead);
}

std::wstring CTradeManualWindow::ImportGoodsRow(const ListImport::SheetRow& row) {
  const std::wstring& code = ImportCell(row, kImportCode);
  ImportBatch::Code hit;
  const auto known = importBatch_ ? importBatch_->codes.find(code) : std::map<std::wstring, ImportBatch::Code>::iterator();
  if (importBatch_ && known != importBatch_->codes.end()) {
    hit = known->second;
  } else {
    // A failure here ends the import: it is the import's own "网络错误，请重试".
    ForEachServerRow(
        kImportSpecByCodeSql,
        [&](const soci::row& r) {
          hit = {true, static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)),
                 static_cast<int>(db::CellInt(r, 2))};
          return false;
        },
        {db::SqlValue(qv::WideToUtf8(code))});
  }
  if (!hit.found) return code + L"****" + ImportCell(row, kImportName) + L"*** ***未找到商品编码对应的货品";
  AddImportedGoodsLine(hit.fit != 0 ? hit.goodsId : hit.specId, hit.fit != 0, ImportCell(row, kImportPrice),
                       ImportCell(row, kImportCount), ImportCell(row, kImportRemark), ImportCell(row, kImportRate));
  return std::wstring();
}

element CTradeManualWindow::ImportedLine(bool pack, int id) const {
  if (!importBatch_) return FindLine(pack ? L"pack" : L"spec", id);
  const auto at = importBatch_->lines.find({pack, id});
  return at == importBatch_->lines.end() ? element() : at->second;
}

void CTradeManualWindow::AddImportedGoodsLine(int id, bool pack, const std::wstring& price, const std::wstring& count,
                                              const std::wstring& remark, const std::wstring& rate) {
  if (element line = ImportedLine(pack, id)) {
    const int sum = ElementValueInt(trade_info::RowCell(line, L"SellCount"), 0) + ImportWholeCount(count);
    SetRowField(line, L"SellCount", std::to_wstring(sum));
    RecalcGoodsLine(line);
    ShowLine(line);
    return;
  }
  try {
    if (AddAheadGoodsLine(id, pack, price, count, remark, rate)) return;
    // A SKU read ahead is bound from its texts; anything else from its own statement.
    const trade_manual::ManualLineLayout* ahead = !pack && importBatch_ && importBatch_->ahead &&
                                                          importBatch_->asked.count(id)
                                                      ? importBatch_->ahead->layout.get()
                                                      : nullptr;
    json::value goods;
    if (!ahead)
      ForEachServerRow(
          pack ? "trade_manual__goodsfitinfo_recid" : "trade_manual__goodsinfo_goodsid",
          [&](const soci::row& r) {
            goods = RowToPrintMap(r);
            return false;
          },
          {db::SqlValue(id)});
    // Within a sheet the line is filled before it joins the table, so the table is not
    // restyled for every cell; whatever ends its filling, it joins.
    const element line = importBatch_ ? NewLineFromTemplate(importBatch_->templ, false) : NewLineFromTemplate();
    if (!line) return;
    struct Join {
      element table, line;
      void operator()() {
        if (line) table.append(line);
        line = element();
      }
      ~Join() { (*this)(); }
    } join{goodsTable_, importBatch_ ? line : element()};
    if (ahead)
      trade_manual::BindManualLineTexts(line, importBatch_->ahead->goods, *ahead, id, true);
    else
      BindLineRow(line, goods);
    auto put = [&](const wchar_t* field, const std::wstring& text) {
      if (ahead)
        ahead->Put(line, field, text);
      else
        SetRowField(line, field, text);
    };
    if (importBatch_)
      importBatch_->lines.emplace(
          std::make_pair(line.get_attribute_int(L"data-bFit", 0) == 1, line.get_attribute_int(L"data-SpecID", 0)), line);
    put(L"bFit", pack ? L"是" : L"否");
    if (pack)
      line.set_attribute(L"data-SpecWeight",
                         ImportFirstDecimal("SELECT IFNULL(SUM(SpecWeight), 0) FROM g_goods_fitdetail gf LEFT JOIN "
                                            "g_goods_goodsspec gs ON gf.SpecID=gs.SpecID WHERE gf.FitID=:FitID ",
                                            {db::SqlValue(id)})
                             .ToWString(4));
    const int warehouse = importBatch_ ? importBatch_->warehouse : GetCtrlInt(this, "#warehouse", 0);
    if (warehouse < 0) {
      join();
      Message(L"无仓库信息,无法获得可订购量");
      return;
    }
    const auto aheadStock = !pack && importBatch_ ? importBatch_->stock.find(id) : std::map<int, decimal>::iterator();
    const decimal stock =
        !pack && importBatch_ && aheadStock != importBatch_->stock.end()
            ? aheadStock->second
            : ImportFirstDecimal(pack ? "common__get_fitgoods_available_stock" : "common__get_goods_available_stock",
                                 {db::SqlValue(id), db::SqlValue(warehouse)});
    put(L"AvailableCount", stock.ToWString(4));
    put(L"PriceDetail", price);
    put(L"SellCount", count);
    put(L"Remark", remark);
    const decimal r = Trim(rate).empty() ? decimal(1) : decimal(Trim(rate));
    const std::wstring rateText = r.ToWString(0);
    put(L"SellDis", rateText);
    const std::wstring discounted = (decimal(Trim(price)) * r).ToWString(0);
    // A line whose amounts' cells are placed is written once: its amounts follow from
    // the texts just put.
    if (ahead && ahead->amountsPlaced) {
      RecalcMadeLine(line, *ahead, count, price, rateText);
    } else {
      put(L"PriceDetailDis", discounted);
      if (ahead)
        RecalcMadeLine(line, *ahead);
      else
        RecalcGoodsLine(line);
    }
  } catch (const std::exception& e) {
    Message(db::ErrorMessageW(e));
  }
}

bool CTradeManualWindow::AddAheadGoodsLine(int id, bool pack, const std::wstring& price, const std::wstring& count,
                                           const std::wstring& remark, const std::wstring& rate) {
  // Anything that would end otherwise than with every cell written (no warehouse, its
  // stock or row not read, a template whose amounts are not worked out from the texts)
  // is made as before.
  if (pack || !importBatch_ || !importBatch_->ahead || !importBatch_->asked.count(id) ||
      importBatch_->warehouse < 0 || !goodsTable_)
    return false;
  const std::shared_ptr<const ManualAheadGoods>& ahead = importBatch_->ahead;
  const trade_manual::ManualLineLayout& layout = *ahead->layout;
  const auto stock = importBatch_->stock.find(id);
  const auto row = ahead->goods.bySpec.find(id);
  if (!layout.textsReadBack || stock == importBatch_->stock.end() || row == ahead->goods.bySpec.end()) return false;
  ManualAheadLine given{id, stock->second.ToWString(4), price, count, remark};
  given.rate = (Trim(rate).empty() ? decimal(1) : decimal(Trim(rate))).ToWString(0);
  given.amounts = trade_manual::MadeAmounts(count, price, given.rate);
  const GivenAmounts kept{given.amounts.count, given.amounts.count * given.amounts.price, given.amounts.total};
  element line;
  if (importBatch_->madeOne) {
    line = importBatch_->waiting.MakeWaiting(
        [ahead, given = std::move(given)](const element& l) { FillManualAheadLine(l, *ahead, given); });
    if (!line) return false;
    trade_manual::BindManualLineAttributes(line, row->second, layout);
  } else {
    // Filled before it joins the table, so the table is not restyled for every cell.
    line = NewLineFromTemplate(importBatch_->templ, false);
    if (!line) return false;
    trade_manual::BindManualLineAttributes(line, row->second, layout);
    FillManualAheadLine(line, *ahead, given);
    importBatch_->madeOne = true;
  }
  importBatch_->lines.emplace(
      std::make_pair(line.get_attribute_int(L"data-bFit", 0) == 1, line.get_attribute_int(L"data-SpecID", 0)), line);
  goodsTable_.append(line);
  // one the page made as it joined reads as it shows
  waitingAmounts_.Keep(line, kept);
  return true;
}
