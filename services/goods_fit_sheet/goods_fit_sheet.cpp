/*
 * Fetches combination packs and their goods in bulk, renders the pack template into a print page
 * once, and clones the resulting sheet for each pack. Loading fills two maps keyed by pack goods
 * id; rendering yields a sheet block, a row template and the paper size; filling binds the maps
 * into clones of the block. The print path runs on one document and must render before it fills or
 * prints. Orientation and picture size are shared by the whole process: each rendering overwrites
 * the first, while the second stays cached.
 */
#include "services/goods_fit_sheet/goods_fit_sheet.h"

#include <cstdlib>
#include <cwctype>
#include <optional>
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/print/html_print.h"
#include "app/print/printers.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_printer/wrapped_goods_table.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"

using htmlayout::dom::element;

namespace {

// Both keys serve twice: they look up the catalog statement, and they are passed to the binding
// calls that fill the sheet and its rows.
constexpr const char* kInfoKey = "goods_fit_print_fitinfo";
constexpr const char* kDetailKey = "goods_fit_print_fitdetail";
constexpr const wchar_t* kPrintFailed = L"组合装信息加载失败，无法打印！";

// Holds 1 until the first rendering, then what the last rendered template asked for. The print
// reads it from here, not from the template struct.
int g_orientation = 1;
std::optional<std::wstring> g_pictureSize;

// Caches the setting on first use. A failed read caches an empty text too, so the setting is not
// read again until the test reset clears it.
const std::wstring& PictureSize() {
  if (!g_pictureSize) {
    try {
      g_pictureSize = qv::Utf8ToWide(BasicTools::GetSysConfig("trade_sendbillImageSize"));
    } catch (const std::exception&) {
      return *(g_pictureSize = std::wstring());
    }
  }
  return *g_pictureSize;
}

// Text keeps its leading digits, so "12a" gives 12; a float loses its fraction, so 7.9 gives 7;
// null or another type gives 0.
int RowInt(const json::value& row, const char* name) {
  const json::value v = GetJsonRowField(name, row);
  if (v.is_int()) return static_cast<int>(v.get(0LL));
  if (v.is_string()) return std::wcstol(v.get_chars().c_str(), nullptr, 10);
  if (v.is_float()) return static_cast<int>(v.get(0.0));
  return 0;
}

// Runs a pack statement for all ids at once; the ids are integers, so the filter
// text holds digits and commas only.
template <class Store>
bool LoadPackRows(const char* key, const std::vector<int>& ids, Store store) {
  // An empty list would leave the filter without a value, so no statement runs and this counts as
  // success.
  if (ids.empty()) return true;
  try {
    const char* sql = GetCatalogSql(key);
    // The ids 3, 7 and 12 reach the statement as "3,7,12" in place of the where marker. A key
    // without catalog text is itself used as the statement.
    const std::string text = ReplaceWhereMarker(sql ? sql : key, JoinIntsA(",", ids));
    soci::rowset<soci::row> rows = PrepareSql(*CreateDbConnection(), text);
    // Rows stored before an exception stay in the caller's map although the result is false.
    for (const soci::row& r : rows) store(RowToPrintMap(r));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

element CreateIn(const element& near, const wchar_t* tag) {
  return element::create(*near.document(), tag);
}

// Leaves the header rows of a cloned sheet's table (both shapes: rows straight in
// the table, or two-line row groups).
void RemoveDataRows(const element& table) {
  // Walks backwards because destroying a child shifts the indexes of those after it. A row group
  // is emptied first and goes only if nothing is left in it, so a group with a header row
  // survives.
  for (unsigned i = table.children_count(); i-- > 0;) {
    element c = table.child(i);
    const std::wstring tag = c.tag();
    if (tag == L"tr" && c.get_attribute(L"class", L"") != L"header") {
      c.destroy();
    } else if (tag == L"tbody") {
      RemoveDataRows(c);
      if (c.children_count() == 0) c.destroy();
    }
  }
}

}  // namespace

int GoodsFitPrintOrientation() {
  return g_orientation;
}

void ResetGoodsFitPictureSizeForTest() {
  g_pictureSize.reset();
}

// When the statement returns a pack twice, its last row wins.
bool LoadGoodsFitInfoRows(const std::vector<int>& ids, GoodsFitInfoMap& info) {
  return LoadPackRows(kInfoKey, ids, [&](const json::value& row) { info[RowInt(row, "GoodsID")] = row; });
}

// Rows gather under their pack in the order the statement returns them, which becomes the print
// order. Calling this again with the same map adds the rows a second time.
bool LoadGoodsFitDetailRows(const std::vector<int>& ids, GoodsFitDetailMap& detail) {
  return LoadPackRows(kDetailKey, ids,
                      [&](const json::value& row) { detail[RowInt(row, "FitID")].push_back(row); });
}

// Loads into local maps first, then copies pack by pack in the order of the ids. One pack without
// goods refuses the whole batch, but packs handled before it are already in the caller's maps, so
// use the maps only after a true result.
bool LoadGoodsFitPrintData(const std::vector<int>& ids, GoodsFitInfoMap& info, GoodsFitDetailMap& detail) {
  if (ids.empty()) return false;
  try {
    GoodsFitInfoMap packs;
    if (!LoadGoodsFitInfoRows(ids, packs)) {
      ShowMessage(false, L"加载组合装信息失败!", nullptr);
      return false;
    }
    GoodsFitDetailMap lines;
    if (!LoadGoodsFitDetailRows(ids, lines)) {
      ShowMessage(false, L"加载组合装详细信息失败!", nullptr);
      return false;
    }
    for (int id : ids) {
      auto rows = lines.find(id);
      if (rows == lines.end() || rows->second.empty()) {
        ShowMessage(false, L"包含货品明细为空的组合装,无法进行打印!", nullptr);
        return false;
      }
      std::vector<json::value> numbered;
      // Numbering restarts for each pack: packs of three and two lines get 1, 2, 3 and 1, 2.
      int seq = 0;
      for (const json::value& r : rows->second) {
        json::value copy = r;
        SetJsonRowField("SeqNO", copy, json::value(++seq));
        numbered.push_back(copy);
      }
      detail[id] = std::move(numbered);
      auto pack = packs.find(id);
      // A pack with goods but no row of its own is kept, with an empty map for its fields.
      json::value row = pack == packs.end() ? json::value::make_map() : pack->second;
      const json::value remark = GetJsonRowField("Remark", row);
      if (remark.is_string()) {
        std::wstring text = remark.get_chars();
        // the pack archive stores line breaks escaped
        for (std::size_t at; (at = text.find(L"\\r\\n")) != std::wstring::npos;) text.replace(at, 4, L"\r\n");
        SetJsonRowField("Remark", row, json::value(text));
      }
      info[id] = row;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"组合装详单信息加载失败，无法打印！", nullptr);
    return false;
  }
  return true;
}

// Turns the page's container into a sheet made of title block, goods table and closing block.
// `out` is written only at the end, so a false result or an exception leaves it as it was, though
// the orientation may have changed by then.
bool RenderGoodsFitTemplate(const element& root, const json::value& tpl, GoodsFitSheetTemplate* out) {
  const int maxRows = GetBillTemplateOption(tpl, kBillMaxRowsFit);

  element list = root.find_first(L"#trade_list");
  const std::wstring font = BillTemplateText(tpl, kBillFontFamily);
  if (list && !font.empty()) list.set_style_attribute(L"font-family", font.c_str());
  g_orientation = BillTemplateText(tpl, kBillPrintStyle) == L"LANDSCAPE" ? 2 : 1;
  if (list && BillTemplateInt(tpl, kBillNoPageBreak) == 1) list.remove_attribute(L"page_break");

  const int width = TemplatePaperTenths(tpl, kBillWidth);
  const int height = TemplatePaperTenths(tpl, kBillHeight);
  if (width < 1 || height < 1) {
    ShowMessage(true, L"组合装详单纸张大小未设置", nullptr);
    return false;
  }

  element block = root.find_first(L"div.goodsfit > div");
  element rowHolder = root.find_first(L"div.goodsfit > table");
  if (!block || !rowHolder) throw std::runtime_error("page without the pack sheet container");
  // Stored on the block so that clones carry it and the fill step can read the limit without the
  // template.
  block.set_attribute(L"max_rows_fit", std::to_wstring(maxRows));

  element title = CreateIn(block, L"div");
  title.set_attribute(L"block", L"");
  block.append(title);
  RenderBillTemplateBlock(tpl.get_item("title"), title);

  const element rowTemplate = AppendWrappedGoodsTable(block, rowHolder, tpl, PictureSize());
  element last = CreateIn(block, L"div");
  last.set_attribute(L"block", L"");
  block.append(last);

  out->block = block;
  out->rowTemplate = rowTemplate;
  out->paperWidth = width;
  out->paperHeight = height;
  return true;
}

// Only a database error while reading the template is told here; a failure in parsing or rendering
// passes to the caller as an exception.
bool BuildGoodsFitDetailPage(const element& root, GoodsFitSheetTemplate* out) {
  std::wstring text;
  try {
    text = ReadBillTemplateText("Goods_Fit_DetailTemplate");
  } catch (const soci::soci_error& e) {
    ShowMessage(true, L"操作失败:" + qv::Utf8ToWide(e.what()), nullptr);
    return false;
  }
  if (text.empty()) {
    ShowMessage(true, L"组合装详单模板未设置", nullptr);
    return false;
  }
  return RenderGoodsFitTemplate(root, ParseBillTemplate(std::wstring_view(text)), out);
}

// With a limit of 10, 23 rows make sheets of 10, 10 and 3. The limit is tested before a row is
// added, so exactly 10 rows leave no empty second sheet. A limit of 0 puts all rows on one sheet,
// and a pack without detail rows still gets a sheet with its own fields.
void FillGoodsFitDetailSheet(const element& list, const element& block, int goodsId,
                             const GoodsFitDetailMap& detail, const element& rowTemplate,
                             const GoodsFitInfoMap& info) {
  const int maxRows = block.get_attribute_int(L"max_rows_fit", 0);
  element sheet = block.clone();
  list.append(sheet);
  auto pack = info.find(goodsId);
  BindPrintRow(sheet, kInfoKey, pack == info.end() ? json::value::make_map() : pack->second);
  element table = sheet.find_first(L"table");
  if (!table) return;
  auto rows = detail.find(goodsId);
  if (rows == detail.end()) return;
  int count = 0;
  for (const json::value& row : rows->second) {
    if (maxRows > 0 && count == maxRows) {
      // a further sheet repeats the pack's fields and the header lines
      sheet = sheet.clone();
      list.append(sheet);
      table = sheet.find_first(L"table");
      // The clone copies the full previous sheet, goods rows included, so these must go before new
      // ones are added.
      RemoveDataRows(table);
      count = 0;
    }
    ++count;
    AppendBoundRow(table, rowTemplate, kDetailKey, row);
  }
}

bool PrintGoodsFitDetailNow(const GoodsFitInfoMap& info, const GoodsFitDetailMap& detail, win::HWND owner,
                            const std::vector<int>& ids) {
  DocumentPrintObject doc;
  if (!LoadPrintPage(doc, L"trade/trade_print/trade_sendbill_print_new.html")) {
    ShowMessage(false, kPrintFailed, owner);
    return false;
  }
  win::HANDLE printer = nullptr;
  struct Closer {
    win::HANDLE* h;
    // Closes the printer on every way out, early returns and caught exceptions included. It holds
    // the variable's address because the handle is filled in later.
    ~Closer() { ClosePrinterHandle(h); }
  } closer{&printer};
  int job = 0;
  try {
    GoodsFitSheetTemplate tpl;
    // Must come before the print call below, which uses the paper size and orientation set here.
    // On false the user has already been told, so no second message follows.
    if (!BuildGoodsFitDetailPage(doc.root(), &tpl)) return false;
    PrintOffsets offsets;
    if (!OpenDocumentPrinter(owner, kSendBillPrinter, L"打印机设置错误", &printer, &offsets)) return false;
    element list = doc.root().find_first(L"#trade_list");
    if (!list) throw std::runtime_error("print page without its list");
    for (int id : ids) FillGoodsFitDetailSheet(list, tpl.block, id, detail, tpl.rowTemplate, info);
    job = PrintDocumentNow(printer, tpl.paperWidth, tpl.paperHeight, g_orientation, doc, L"组合装详单",
                           offsets.left, offsets.top, 0, 30, 0, 40);
  } catch (const std::exception&) {
    ShowMessage(false, kPrintFailed, owner);
    return false;
  }
  // A print call that returns without an exception may still have made no job; a number of 0 or
  // below counts as failure.
  if (job <= 0) {
    ShowMessage(false, kPrintJobFailedText, owner);
    return false;
  }
  return true;
}
