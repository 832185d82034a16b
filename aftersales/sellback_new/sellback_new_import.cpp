// The new-return window's goods import: a sheet of merchant codes replaces the rows of
// the returned or the exchange list, each row checked before it becomes a goods row.
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "aftersales/sellback_new/sellback_new_shared.h"
#include "aftersales/sellback_new/sellback_new_window.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/attribute_key.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"
#include "services/list_import/import_excel.h"

using htmlayout::dom::element;
using namespace sellback_new;

namespace sellback_new {
struct FoundSpec {
  int spec = 0, goods = 0, multi = 0, fit = 0;
  std::wstring goodsNo, goodsName, specCode, specName;
};
struct ImportCells {
  // The template's places are kept with the cells: a waiting line is filled after the
  // import, whatever the window's own template lines became since.
  explicit ImportCells(const TemplateLines& l) : lines(l) {}
  const TemplateLines lines;
  const TemplateLines::Field code = lines.FieldOf(L"SpecBarCode"), goodsNo = lines.FieldOf(L"GoodsNO"),
                             goodsName = lines.FieldOf(L"GoodsName"), specCode = lines.FieldOf(L"SpecCode"),
                             specName = lines.FieldOf(L"SpecName"), count = lines.FieldOf(L"SellCount"),
                             dis = lines.FieldOf(L"SellDis"), price = lines.FieldOf(L"SellPrice"),
                             fit = lines.FieldOf(L"bFit"), multi = lines.FieldOf(L"bMultiSpec"),
                             gift = lines.FieldOf(L"bGift"), remark = lines.FieldOf(L"Remark"),
                             total = lines.FieldOf(L"SellTotal");
  // An edit gives back the text it was given, so a row total can follow from the texts.
  const bool edits = IsEdit(count) && IsEdit(price) && IsEdit(dis);

  // The attributes every imported line gets, in the order they are set.
  enum Attr : std::size_t { kRecId, kSpecId, kGoodsId, kMulti, kDataMulti, kFit, kGift, kSendBack, kAttrs };
  void SetAttributes(const element& line, const std::wstring (&values)[kAttrs]) const {
    for (std::size_t i = 0; i < kAttrs; ++i) {
      const unsigned count = line.attribute_count();
      if (attrs.at[i] < count)
        htmlayout::dom::set_attribute_at(line, attrs.at[i], attrs.keys[i], values[i]);
      else if (attrs.at[i] == count && !attrs.own[i])
        htmlayout::dom::append_new_attribute(line, attrs.keys[i], values[i]);
      else
        line.set_attribute(attrs.keys[i].str(), values[i]);
    }
  }

 private:
  // Each name interned once, with the place it takes on a line fresh from the template:
  // the template's own, or the next one after the template's.
  struct LineAttrs {
    explicit LineAttrs(const element& templ) {
      static constexpr const wchar_t* kNames[kAttrs] = {L"rec_id",     L"data-specid",     L"data-goodsid",
                                                         L"bmultispec", L"data-bmultispec", L"data-bfit",
                                                         L"data-bgift", L"bsendback"};
      const unsigned count = templ ? templ.attribute_count() : 0;
      unsigned next = count;
      for (std::size_t i = 0; i < kAttrs; ++i) {
        keys.emplace_back(kNames[i]);
        at[i] = next;
        for (unsigned a = 0; a < count && !own[i]; ++a)
          if (templ.attribute_name(a) == kNames[i]) {
            at[i] = a;
            own[i] = true;
          }
        if (!own[i]) ++next;
      }
    }
    std::vector<htmlayout::dom::attribute_key> keys;
    unsigned at[kAttrs] = {};
    bool own[kAttrs] = {};
  };
  const LineAttrs attrs{lines.templ()};

  bool IsEdit(const TemplateLines::Field& f) const {
    const element cell = lines.Cell(lines.templ(), f);
    return cell && cell.tag() == L"input";
  }
};
}  // namespace sellback_new

namespace {

bool importLinesWait = true;

// A found code's texts as an imported line's cells show them, written in this order.
struct LineTexts {
  std::shared_ptr<const ImportCells> cells;
  std::shared_ptr<const std::map<std::wstring, FoundSpec>> found;  // keeps `f`
  const FoundSpec* f = nullptr;
  std::wstring code, count, dis, price, remark, total;

  void operator()(const element& line) const {
    const TemplateLines& lines = cells->lines;
    const auto put = [&](const TemplateLines::Field& field, const std::wstring& text) {
      SetCellText(lines.Cell(line, field), text);
    };
    put(cells->code, code);
    put(cells->goodsNo, f->goodsNo);
    put(cells->goodsName, f->goodsName);
    put(cells->specCode, f->specCode);
    put(cells->specName, f->specName);
    put(cells->count, count);
    put(cells->dis, dis);
    put(cells->price, price);
    put(cells->fit, f->fit == 1 ? L"是" : L"否");
    put(cells->multi, f->multi == 1 ? L"是" : L"否");
    put(cells->gift, L"否");
    put(cells->remark, remark);
    if (!total.empty()) put(cells->total, total);
  }
};

constexpr std::size_t kCodesPerLookup = 100;

// The goods rows of the sheet's codes, 100 codes a statement. The server compares each
// typed code with its collation, as a lookup of one code did, and answers it with the
// row; a code's first row counts.
std::map<std::wstring, FoundSpec> LookUpCodes(const ListImport::SheetRows& rows, std::size_t codeRank) {
  std::vector<std::string> codes;
  std::set<std::wstring_view> seen;  // the rows outlive it
  if (codeRank != ListImport::SheetFields::npos)
    for (const auto& row : rows.rows) {
      const std::wstring& code = row.Text(codeRank);
      if (seen.insert(code).second) codes.push_back(qv::WideToUtf8(code));
    }
  std::map<std::wstring, FoundSpec> found;
  for (std::size_t at = 0; at < codes.size(); at += kCodesPerLookup) {
    std::string typed;
    db::SqlValues values;
    for (std::size_t i = at; i < codes.size() && i < at + kCodesPerLookup; ++i) {
      typed += (i == at ? "SELECT :c" : " UNION ALL SELECT :c") + std::to_string(i - at) + (i == at ? " AS Code" : "");
      values.push_back(codes[i]);
    }
    ForEachServerCursorRow(
        "SELECT t.Code, gs.SpecID, gs.GoodsID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, g.bMultiSpec, g.bFit "
        "FROM (" + typed + ") t JOIN g_goods_goodsspec gs ON gs.SpecBarcode=t.Code JOIN g_goods_goodslist g ON "
        "g.GoodsID=gs.GoodsID",
        [&](const db::RowCursor& r) {
          const auto [at, added] = found.try_emplace(db::CellWideText(r, 0));
          if (!added) return true;  // a code's first row counts
          at->second = FoundSpec{static_cast<int>(db::CellInt(r, 1)), static_cast<int>(db::CellInt(r, 2)),
                                 static_cast<int>(db::CellInt(r, 7)), static_cast<int>(db::CellInt(r, 8)),
                                 db::CellWideText(r, 3), db::CellWideText(r, 4), db::CellWideText(r, 5),
                                 db::CellWideText(r, 6)};
          return true;
        },
        values);
  }
  return found;
}

}  // namespace

namespace sellback_new {
struct ImportSheet {
  std::shared_ptr<const ImportCells> cells;
  std::shared_ptr<const std::map<std::wstring, FoundSpec>> found;
  // the sheet's fields by their rank in its rows
  std::size_t code, count, remark, dis, price;
};

void SetImportLinesWaitForTest(bool wait) { importLinesWait = wait; }
}  // namespace sellback_new

void CSellbackNewWindow::OnImport(const element& list) {
  if (!list) return;
  const std::vector<element> before = Rows(list);
  if (!before.empty() && !Ask(hwnd(), L"该操作将会清除列表中已有的数据,是否继续?")) return;
  for (const element& row : before) written_.Forget(row);
  ClearListElement(list, true);
  // Found now, the search passes no line of the sheet.
  FindTotalsFields();
  // Rows the emptying kept are read back with the sheet's.
  FilledSums sums;
  const bool emptied = Rows(list).empty();
  sums.list = list;
  try {
    // The sheet is read whole, so its codes are looked up a hundred to a statement.
    const bool done = ListImport::ImportExcelRows(
        hwnd(),
        L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
        L"(SellCount,数量)(SellPrice,价格)(SellDis,折扣)(Remark,备注)",
        L"SpecBarcode,SellCount", L"商家编码***货品名称***规格***错误原因", L"",
        [this, list, &sums](ListImport::SheetRows& rows) {
          const std::size_t code = rows.Rank(L"SpecBarcode");
          const ImportSheet sheet{std::make_shared<const ImportCells>(Lines()),
                                  std::make_shared<const std::map<std::wstring, FoundSpec>>(LookUpCodes(rows, code)),
                                  code,
                                  rows.Rank(L"SellCount"),
                                  rows.Rank(L"Remark"),
                                  rows.Rank(L"SellDis"),
                                  rows.Rank(L"SellPrice")};
          std::vector<std::wstring> errors;
          errors.reserve(rows.rows.size());
          for (auto& row : rows.rows) errors.push_back(ImportRow(list, sheet, row, sums));
          return errors;
        });
    const FilledSums* filled = emptied ? &sums : nullptr;
    RecalcListTotal(list, filled);
    RecalcMoneyTotalsAfter(filled);
    if (done) Tell(hwnd(), L"导入成功");
  } catch (const std::exception&) {
    Tell(hwnd(), kNetworkError);
  }
}

std::wstring CSellbackNewWindow::ImportRow(const element& list, const ImportSheet& sheet,
                                           ListImport::SheetRow& row, FilledSums& sums) {
  // the row is not read again: its texts move into the line
  std::wstring code = row.Take(sheet.code), count = row.Take(sheet.count), remark = row.Take(sheet.remark);
  std::wstring dis = row.Take(sheet.dis), price = row.Take(sheet.price);
  // The sheet's texts come trimmed, so a checked one is read as it is.
  if (dis.empty()) dis = L"1.0000";
  if (price.empty()) price = L"0.0000";
  const auto hit = sheet.found->find(code);
  if (hit == sheet.found->end()) return code + L"*** *** ***未找到该商家编码对应的单品";
  const FoundSpec& f = hit->second;
  const auto refused = [&](const std::wstring& text, const wchar_t* why) {
    return code + L"***" + f.goodsName + L"***" + f.specName + L"***" + text + why;
  };
  if (count.empty() || !BasicTools::IsDecimalText(count)) return refused(count, L"--货品数量不合法");
  if (!BasicTools::IsDecimalText(dis)) return refused(dis, L"--货品折扣不合法");
  if (!BasicTools::IsDecimalText(price)) return refused(price, L"--货品价格价格不合法");
  const ImportCells& cells = *sheet.cells;
  const TemplateLines& lines = cells.lines;
  if (!lines) return L"";
  // The edits hold the texts as written: the total is worked out from them, not read
  // back, and the line's cells can wait until something reads them.
  const bool waits = cells.edits && importLinesWait;
  const decimal number(count);
  std::wstring total;
  if (cells.edits) total = (number * decimal(price) * decimal(dis)).ToWString(4);
  // summed as the total's text shows it, to four places
  const WrittenSums written{cells.edits ? decimal(total) : decimal(0), number};
  LineTexts texts{sheet.cells,       sheet.found,      &f,
                  std::move(code),   std::move(count), std::move(dis),
                  std::move(price),  std::move(remark), std::move(total)};
  const element line = waits ? lines.MakeWaiting(std::move(texts)) : lines.Make();
  list.append(line);
  // A combination goods is known by its goods id, as the pickers give it.
  const std::wstring id = IntWideText(f.fit == 1 ? f.goods : f.spec);
  const std::wstring multi = IntWideText(f.multi);
  cells.SetAttributes(line, {id, id, IntWideText(f.goods), multi, multi, IntWideText(f.fit), L"0",
                             list == send_ ? L"1" : L"0"});
  if (waits) {
    written_.Keep(line, written);
    sums.total += written.total;
    sums.count += written.count;
    ++sums.rows;
    return L"";
  }
  texts(line);
  if (!cells.edits) RecalcRowTotal(line);
  sums.total += cells.edits ? written.total : NumberOf(CellText(lines.Cell(line, cells.total)));
  sums.count += cells.edits ? written.count : NumberOf(CellText(lines.Cell(line, cells.count)));
  ++sums.rows;
  return L"";
}
