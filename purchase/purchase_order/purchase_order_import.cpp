// Goods import into the purchase order editor: a sheet of lines by merchant code
// (checked here, 100 distinct codes a lookup) or by barcode (checked by the server on
// the session's own copy of the import table).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwctype>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/binding/row_bind_plan.h"
#include "app/common/error_list.h"
#include "app/common/list_io.h"
#include "app/common/progress_window.h"
#include "db/soci/db_error.h"
#include "db/soci/kept_rows.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_order/purchase_order_window.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/goods_utils/sku_codes.h"
#include "services/list_import/import_run.h"
#include "services/purchase_utils/purchase_sku_rows.h"

using htmlayout::dom::element;
using namespace purchase_text;

namespace {

// What the purchase sheets say of a count, price or discount that is no number.
constexpr wchar_t kNoNumberText[] = L"数量、单价或折扣不是数字";

constexpr const char* kImportCountKey = "purchase_mgr__transform_goodscount";
constexpr const char* kLineTemplate = "table.detail > tr";

constexpr wchar_t kCodeColumns[] =
    L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecName,规格名称)(SpecCode,规格码)(num,数量)"
    L"(Stock,库存)(Price,单价)(PriceDis,折扣)(Remark,备注)";
constexpr wchar_t kBarcodeColumns[] =
    L"(Barcode,条码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecName,规格名称)(SpecCode,规格码)(num,数量)"
    L"(Stock,库存)(Price,单价)(PriceDis,折扣)(Remark,备注)";

std::wstring SheetCell(const std::map<std::wstring, std::wstring>& row, const wchar_t* column) {
  const auto it = row.find(column);
  return it == row.end() ? std::wstring() : it->second;
}

std::wstring ImportPrefix(const std::wstring& code, const std::wstring& name) { return code + L"***" + name + L"*** "; }

std::wstring FoldedCode(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

template <typename Row>
std::string NamedCell(const Row& r, const char* name) {
  for (std::size_t i = 0; i < r.size(); ++i) {
    const std::string n = r.get_properties(i).get_name();
    if (n.size() == std::strlen(name) && std::equal(n.begin(), n.end(), name, [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return db::CellText(r, i);
  }
  return std::string();
}

}  // namespace

// Named, since the import's state below holds one.
namespace purchase_import {

// The cells an imported line's sheet values go to, by their place in the template
// every line is cloned from; a line not of its shape has them searched.
class ImportedLineCells {
 public:
  explicit ImportedLineCells(const TemplateLines& placed) : placed_(placed) {
    for (std::size_t i = 0; i < kFields; ++i) {
      fields_[i] = placed_.FieldOf(kNames[i]);
      const element cell = placed_.Placed(placed_.templ(), fields_[i]);
      edit_[i] = cell && cell.tag() == L"input";
    }
  }
  enum Field : std::size_t { kNum, kPrice, kDis, kAmount, kRemark, kFields };
  void Find(const element& line) {
    for (std::size_t i = 0; i < kFields; ++i) {
      cells_[i] = placed_.Placed(line, fields_[i]);
      if (!cells_[i]) cells_[i] = LineCell(line, kNames[i]);
    }
  }
  const element& operator[](Field f) const { return cells_[f]; }
  // The template's cell there is an edit, which gives back the text it was given.
  bool Edit(Field f) const { return edit_[f]; }
  // Every figure a line's amount and share come from is an edit: they follow from the
  // sheet's texts alone, the discount the sheet leaves out from the template's own.
  bool FiguresFromSheet() const { return edit_[kNum] && edit_[kPrice] && edit_[kDis] && edit_[kAmount]; }
  std::wstring TemplateDiscount() const { return CellText(placed_.Placed(placed_.templ(), fields_[kDis]), L"0.0"); }

 private:
  static constexpr const wchar_t* kNames[kFields] = {L"num", L"Price", L"PriceDis", L"Amount", L"Remark"};
  const TemplateLines& placed_;
  TemplateLines::Field fields_[kFields];
  bool edit_[kFields] = {};
  element cells_[kFields];
};

// The sheet's values into a line just made, and its amount from the cells as they are
// then, as RecomputeAmount works it out; the line's share of the totals is added to
// `sums` as UpdateTotals reads it from those cells.
void FillImportedLine(ImportedLineCells& cells, const element& line, const std::wstring& price,
                      const std::wstring& dis, const decimal& count, const std::wstring& remark,
                      PurchaseLineSums* sums = nullptr) {
  using F = ImportedLineCells;
  cells.Find(line);
  // An edit gives back the text it was given: only a cell the sheet leaves as bound, or
  // one that is no edit, is read.
  const auto shown = [&](F::Field f, const std::wstring& text, const wchar_t* def) {
    const element& cell = cells[f];
    if (!cell) return std::wstring(def);
    if (!cells.Edit(f)) return CellText(cell, def);
    const std::wstring trimmed = ::Trim(text);
    return trimmed.empty() ? std::wstring(def) : trimmed;
  };
  std::wstring priceText, disText;
  if (!price.empty()) {
    SetCellText(cells[F::kPrice], price);
    priceText = shown(F::kPrice, price, L"0.0");
  } else {
    priceText = CellText(cells[F::kPrice], L"0.0");
  }
  if (!dis.empty()) {
    SetCellText(cells[F::kDis], dis);
    disText = shown(F::kDis, dis, L"0.0");
  } else {
    disText = CellText(cells[F::kDis], L"0.0");
  }
  const std::wstring num = BasicTools::FormatGoodsCount(count.ToWString(4, true));
  SetCellText(cells[F::kNum], num);
  SetCellText(cells[F::kRemark], remark);
  const std::wstring numShown = shown(F::kNum, num, L"0");
  const std::wstring amount = (decimal(priceText) * decimal(disText) * CountOfText(numShown)).ToWString(4);
  SetCellText(cells[F::kAmount], amount);
  if (sums) sums->Add(numShown, shown(F::kAmount, amount, L"0.0"));
}

// FillImportedLine's texts for a line of the template's shape whose figures are edits,
// without the line: its count and amount as written, and its share of the totals.
struct SheetFigures {
  std::wstring num, amount;
  std::wstring numShown;  // as the count's edit gives it back
};
SheetFigures FiguresOfSheet(const std::wstring& price, const std::wstring& dis, const std::wstring& templateDis,
                            const decimal& count) {
  const auto shown = [](const std::wstring& text, const wchar_t* def) {
    const std::wstring trimmed = ::Trim(text);
    return trimmed.empty() ? std::wstring(def) : trimmed;
  };
  SheetFigures f;
  f.num = BasicTools::FormatGoodsCount(count.ToWString(4, true));
  const std::wstring disText = dis.empty() ? templateDis : shown(dis, L"0.0");
  f.numShown = shown(f.num, L"0");
  f.amount = (decimal(shown(price, L"0.0")) * decimal(disText) * CountOfText(f.numShown)).ToWString(4);
  return f;
}

// FillImportedLine's writes, their texts worked out before. The cells are the caller's
// copy: a line made while this one is written finds its own.
void WriteImportedLine(ImportedLineCells cells, const element& line, const std::wstring& price,
                       const std::wstring& dis, const SheetFigures& figures, const std::wstring& remark) {
  using F = ImportedLineCells;
  cells.Find(line);
  if (!price.empty()) SetCellText(cells[F::kPrice], price);
  if (!dis.empty()) SetCellText(cells[F::kDis], dis);
  SetCellText(cells[F::kNum], figures.num);
  SetCellText(cells[F::kRemark], remark);
  SetCellText(cells[F::kAmount], figures.amount);
}

}  // namespace purchase_import

using purchase_import::ImportedLineCells;

// One import by merchant code.
struct PurchaseCodeImport {
  struct Row {
    std::wstring code{}, num{}, price{}, dis{}, remark{}, name{}, prefix{};
  };
  std::map<std::wstring, Row> batch;  // by the code as read
  std::vector<std::wstring> order;    // the batch's codes as the rows came
  // The SKUs lined before the batch: the editor's lines when the import began, and
  // those the earlier batches added (kept here, so no batch reads all lines again).
  std::set<int> lined;
  explicit PurchaseCodeImport(const TemplateLines& placed) : cells(placed) {}
  ImportedLineCells cells;
  // The newest line, shown once the import is over: scrolling to it after every
  // batch laid the whole list out again each time.
  element last;
  int accepted = 0;
  bool check = false, refuse = false;
  int provider = 0, source = 0;
  std::string warehouses;  // parsed ids
  CErrorList errors{L"错误列表"};
  // The totals: the lines there before, then each made line's share as it is filled.
  PurchaseLineSums sums;

  void Refuse(const std::wstring& prefix, const std::wstring& reason) { errors.AddLine(prefix + L"***" + reason); }
};

void CPurchaseOrderWindow::OnImport() {
  const bool byBarcode = BasicTools::GetSysConfigInt("trade_bPurchaseOrder_ImportDepandBarcode") != 0;
  const std::wstring list = WarehouseList();
  if (list.empty()) {
    Tell(hwnd(), L"请先选择仓库");
    return;
  }
  const int provider = Provider();
  if (provider < 1) {
    Tell(hwnd(), L"请先选择供货商");
    return;
  }
  // The stored list is outside text: only its parsed ids reach a statement.
  std::string warehouses;
  if (!PurchaseUtils::ParseWarehouseIdList(list, warehouses)) {
    Tell(hwnd(), L"请先选择仓库");
    return;
  }
  bool check = false, refuse = false;
  if (Ask(hwnd(), L"是否检查单价的一致性?")) {
    check = true;
    refuse = !Ask(hwnd(), L"若不一致，是否导入?");
  }
  const int source = PriceSource();
  if (byBarcode)
    ImportByBarcode(warehouses, provider, source, check, refuse);
  else
    ImportByCode(warehouses, provider, source, check, refuse);
}

void CPurchaseOrderWindow::ImportByCode(const std::string& warehouses, int provider, int source, bool check,
                                        bool refuse) {
  FindTotalFields();
  PurchaseCodeImport im(PlacedLines());
  for (const element& line : Lines()) im.lined.insert(line.get_attribute_int(L"rec_id", 0));
  im.sums = SumLines();
  im.errors.SetHeader(L"商家编码", L"货品名称", L"规格名称", L"错误信息");
  im.check = check;
  im.refuse = refuse;
  im.provider = provider;
  im.source = source;
  im.warehouses = warehouses;
  const bool read = ImportExcelFile(
      hwnd(), kCodeColumns, L"SpecBarcode", L"", L"", [&](const std::map<std::wstring, std::wstring>& row) {
        PurchaseCodeImport::Row r{SheetCell(row, L"SpecBarcode"), SheetCell(row, L"num"),    SheetCell(row, L"Price"),
                                  SheetCell(row, L"PriceDis"),    SheetCell(row, L"Remark"), SheetCell(row, L"GoodsName")};
        r.prefix = ImportPrefix(r.code, r.name);
        if (r.code.empty()) {
          im.Refuse(r.prefix, L"商家编码不能为空");
          return std::wstring();
        }
        if (im.batch.count(r.code)) {
          im.Refuse(r.prefix, L"存在商家编码重复的记录");
          return std::wstring();
        }
        // A figure that is no number would be read as 0 and lined as such.
        if (ListImport::IsNoNumber(r.num) || ListImport::IsNoNumber(r.price) || ListImport::IsNoNumber(r.dis)) {
          im.Refuse(r.prefix, kNoNumberText);
          return std::wstring();
        }
        im.order.push_back(r.code);
        im.batch.emplace(r.code, std::move(r));
        if (++im.accepted % GoodsUtils::kSpecCodesPerLookup == 0) {
          CodeBatchStep(im);
          im.batch.clear();
          im.order.clear();
        }
        return std::wstring();
      });
  bool finished = read;
  if (read) {
    ShowProgress(L"正在处理...", hwnd());
    UpdateProgress(100);
    if (im.accepted % GoodsUtils::kSpecCodesPerLookup != 0) {
      try {
        CodeBatchStep(im);
      } catch (const std::exception& e) {
        CloseProgress();
        Tell(hwnd(), db::ErrorMessageW(e));
        finished = false;
      }
    }
    if (finished) CloseProgress();
  }
  // Lines the batches before a failure made stay in the list: they count in the
  // totals and go with the next save like any other.
  if (!finished && !im.last) return;
  if (im.last) im.last.scroll_to_view();
  if (finished && !im.errors.Rows.empty()) ShowErrorList(im.errors, hwnd());
  // A batch that failed part way may leave a line half filled: the lines are read then.
  if (finished)
    ShowTotals(im.sums);
  else
    UpdateTotals();
  if (list_) list_.set_attribute(L"changed", L"true");
}

bool CPurchaseOrderWindow::CodeBatchStep(PurchaseCodeImport& im) {
  if (im.batch.empty()) return false;
  std::vector<std::wstring> codes;
  for (const auto& [code, row] : im.batch) codes.push_back(code);
  const std::set<int>& lined = im.lined;
  std::map<std::wstring, int> found;  // stored code -> SKU id
  std::set<std::wstring> matchedTyped;  // typed codes the server answered for, any spelling
  GoodsUtils::ForEachSpecByCodes(*CreateDbConnection(), codes, [&](const GoodsUtils::SpecCodeRow& r) {
    const std::wstring& stored = r.code;
    std::wstring reason;
    if (r.blocked)
      reason = L"商品已停用";
    else if (lined.count(r.specId))
      reason = L"商家编码有重复记录";
    else if (r.fit)
      reason = L"该商品是组合装，请拆分成单品，再导入";
    const auto it = im.batch.find(stored);
    if (it == im.batch.end()) {
      // Matched only under another letter case: told once for every typed
      // spelling the server folded onto this code.
      for (auto& [code, row] : im.batch)
        if (code != stored && FoldedCode(code) == FoldedCode(stored) && !matchedTyped.count(code)) {
          matchedTyped.insert(code);
          im.Refuse(row.prefix, L"导入的商家编码与系统维护的商家编码不一致，请检查数据的大小写");
        }
      return;
    }
    matchedTyped.insert(stored);
    if (!reason.empty()) {
      im.Refuse(it->second.prefix, reason);
      im.batch.erase(it);
      return;
    }
    found[stored] = r.specId;
  });
  // Case-only matches got their reason above; the rest of the unanswered codes are unknown.
  for (auto it = im.batch.begin(); it != im.batch.end();) {
    if (found.count(it->first)) {
      ++it;
      continue;
    }
    if (!matchedTyped.count(it->first)) im.Refuse(it->second.prefix, L"未找到该商家编码对应的单品");
    it = im.batch.erase(it);
  }
  if (found.empty()) return false;

  std::vector<int> ids;
  for (const std::wstring& code : im.order)
    if (const auto f = found.find(code); f != found.end()) ids.push_back(f->second);
  std::vector<int> added;
  // The batch's first line is bound and filled as it comes; the later ones join with
  // their own attributes and keep their row, their cells made when something reads
  // them. A line without a sheet price shows the bound one: it is made at once.
  const auto plan = std::make_shared<RowBindPlan>(kImportCountKey);
  const auto kept = std::make_shared<db::KeptRows>();
  const auto shape = std::make_shared<const TemplateLines>(PlacedLines());
  const auto cells = std::make_shared<ImportedLineCells>(*shape);
  const bool figuresFromSheet = cells->FiguresFromSheet();
  const std::wstring templateDis = figuresFromSheet ? cells->TemplateDiscount() : std::wstring();
  const bool pictures = ShowsPictures();
  struct LastFigures {
    std::wstring price, dis, num;
    purchase_import::SheetFigures figures;
  };
  std::optional<LastFigures> lastFigures;
  ForEachServerCursorRow(
      NewLinesStatement(JoinIntsA(",", ids), im.warehouses, im.source),
      [&](const db::RowCursor& r) {
        const int spec = static_cast<int>(db::CellInt(r, 0));
        const std::wstring stored = db::CellWideText(r, 1);
        const auto it = im.batch.find(stored);
        if (it == im.batch.end()) return true;
        const PurchaseCodeImport::Row& row = it->second;
        if (im.refuse && im.check) {
          const decimal system(NamedCell(r, "Price"));
          if (decimal(row.price) != system) {
            im.Refuse(row.prefix, L"导入单价和系统单价不一致,系统单价为:" + system.ToWString(4) + L",导入单价为：" +
                                      row.price + L";或者是系统中该供货商的报价不存在");
            return true;
          }
        }
        std::size_t at = 0;
        if (figuresFromSheet && !row.price.empty() && plan->planned() && kept->Keep(r, &at)) {
          // Sheets repeat their figures: the last line's are taken again for the same texts.
          if (!lastFigures || lastFigures->price != row.price || lastFigures->dis != row.dis ||
              lastFigures->num != row.num)
            lastFigures = LastFigures{row.price, row.dis, row.num,
                                      purchase_import::FiguresOfSheet(row.price, row.dis, templateDis, decimal(row.num))};
          const purchase_import::SheetFigures& figures = lastFigures->figures;
          const element line = AppendWaitingLine(
              kLineTemplate, r, *plan,
              [plan, kept, at, shape, cells, pictures, figures, price = row.price, dis = row.dis,
               remark = row.remark](const element& l) {
                kept->Read(at, [&](const soci::row& values) {
                  plan->BindCells(values, l, *shape, "Price");
                  if (pictures) ShowPicture(l, values);
                });
                purchase_import::WriteImportedLine(*cells, l, price, dis, figures, remark);
              },
              true);
          if (!line) return true;
          im.sums.Add(figures.numShown, figures.amount);
          waitingShares_.Keep(line, {figures.numShown, figures.amount});
          added.push_back(spec);
          im.last = line;
          return true;
        }
        // The sheet's price, where it gives one, is the line's. The bind reads a row
        // object: the cursor's own through SOCI, else its row kept and loaded into one.
        element line;
        const auto append = [&](const soci::row& values) {
          line = AppendLine(kLineTemplate, kImportCountKey, values, plan.get(), row.price.empty() ? "" : "Price");
        };
        if (const soci::row* values = r.sociRow())
          append(*values);
        else if (!kept->Keep(r, &at) || !kept->Read(at, append))
          db::ThrowDbError(db::kErrUsage, "The goods row could not be kept.");
        if (!line) return true;
        // An imported line is always a single SKU.
        line.remove_attribute(L"data-SpecID");
        purchase_import::FillImportedLine(im.cells, line, row.price, row.dis, decimal(row.num), row.remark,
                                          &im.sums);
        added.push_back(spec);
        im.last = line;
        return true;
      },
      {im.provider});
  im.lined.insert(added.begin(), added.end());
  return true;
}

void CPurchaseOrderWindow::ImportByBarcode(const std::string& warehouses, int provider, int source, bool check,
                                           bool refuse) {
  FindTotalFields();
  ListImport::ImportMember m;
  m.headings = kBarcodeColumns;
  m.required = L"Barcode";
  m.captions = {L"条码", L"货品名称", L"规格名称", L"错误信息"};
  m.table = "g_temp_import_purchase_goods_by_barcode";
  m.columns = {"Barcode", "num", "Price", "PriceDis", "Remark", "GoodsName", "ErrorMsg"};
  m.appendRow = [](ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
    const std::wstring code = ListImport::Cell(row, L"Barcode");
    const std::wstring prefix = ImportPrefix(code, ListImport::Cell(row, L"GoodsName"));
    if (code.empty()) {
      c.Refuse(prefix + L"***", L"条码不能为空");
      return;
    }
    if (ListImport::IsNoNumber(ListImport::Cell(row, L"num")) || ListImport::IsNoNumber(ListImport::Cell(row, L"Price")) ||
        ListImport::IsNoNumber(ListImport::Cell(row, L"PriceDis")))
      return c.Refuse(prefix + L"***", kNoNumberText);
    db::SqlValues v;
    for (const wchar_t* f : {L"Barcode", L"num", L"Price", L"PriceDis", L"Remark", L"GoodsName"})
      v.push_back(qv::WideToUtf8(ListImport::Cell(row, f)));
    v.push_back(qv::WideToUtf8(prefix));
    c.Accept(prefix, std::move(v));
  };
  m.procedure = "CALL SP_PURCHASE_IMPORT_BY_BARCODE(:OperatorID, :p2, :p3, :p4, :p5, :p6)";
  m.procedureValues = {BasicTools::GetCurrentUserId(), warehouses, provider, source, check ? 1 : 0, refuse ? 1 : 0};
  m.resultColumns = {"Barcode", "GoodsName", "SpecName", "ErrorMsg"};
  // The lines are bound from the procedure's temporary table, which only its session sees.
  m.callingThread = true;
  m.end = [this](ListImport::ImportRunContext& c) {
    ImportedLineCells cells(PlacedLines());
    RowBindPlan plan(kImportCountKey);
    ForEachRow(
        "SELECT SpecID, SpecBarcode, GoodsNO,GoodsName, PicName, Brand, SpecName, SpecCode,  "
        "GaugeCase,num,Stock,AlarmCount, SndCount, SellCount7,SellCount14,SellCount30,SellCountAll,Price,PriceDis,"
        "Amount,  Remark FROM tmp_import_purchase_by_barcode_target ",
        c.Session(), [&](const soci::row& r) {
          const element line = AppendLine(kLineTemplate, kImportCountKey, r, &plan);
          if (!line) return true;
          line.remove_attribute(L"data-SpecID");
          const std::wstring dis = decimal(NamedCell(r, "PriceDis")).ToWString(4);
          purchase_import::FillImportedLine(cells, line, L"", dis != L"0.0000" ? dis : L"",
                                            decimal(NamedCell(r, "num")), qv::Utf8ToWide(NamedCell(r, "Remark")));
          return true;
        });
  };
  ListImport::RunImport(hwnd(), m);
  UpdateTotals();
  if (list_) list_.set_attribute(L"changed", L"true");
}
