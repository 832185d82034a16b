/*
 * Prints documents of one kind from an HTML page. The caller first loads rows with
 * LoadPrintDocuments into two maps keyed by id; PrintDocumentsNow then loads the page, turns the
 * stored bill template into one block and one goods row, opens the printer, clones and fills the
 * block for each id, and sends the result as one job. DocumentPrintKind supplies the keys, texts
 * and padding that differ between kinds. Rows travel as JSON maps with upper-cased column names,
 * which the binding step looks up.
 */
#include "services/bill_printer/document_print.h"

#include <chrono>
#include <cwctype>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/core/gui_task.h"
#include "app/loaders/res_loader.h"
#include "app/print/printers.h"
#include "db/decimal.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"
#include "services/pictures/goods_pictures.h"
#include "services/pictures/picture_codec.h"

using htmlayout::dom::element;

void MakePrintRequest(PrintRequestRecord& request, std::vector<int>* ids, const element& list, int value) {
  // Keeps the pointer, not a copy, so the id list must outlive the request.
  std::get<0>(request) = ids;
  std::get<1>(request) = list;
  std::get<2>(request) = value;
}

int ReadLocalConfigInt(const char* key, int def) {
  std::string k = key, v;
  soci::indicator ind = soci::i_null;
  try {
    soci::session& s = LocalConfigSession();
    s << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    if (!s.got_data() || ind != soci::i_ok) return def;
  } catch (const std::exception&) {
    return def;
  }
  // A stored text that is no number gives 0 here, not def; def stands for a missing, null or
  // unreadable row.
  return std::atoi(v.c_str());
}

int ReadPrintPreviewSwitch(const char* key) {
  return ReadLocalConfigInt(key, 1);
}

int TemplatePaperTenths(const json::value& tpl, const char* key) {
  const std::wstring text = BillTemplateText(tpl, key, L"0");
  if (!decimal::IsDecimal(text)) return 0;
  try {
    // Floor drops what is finer than a tenth: 210.55 mm gives 2105, and 0.05 mm gives 0, which
    // counts as no size.
    const decimal tenths = (decimal(text) * 10).Floor();
    // a paper mode holds a short; anything larger is no paper size
    if (tenths < decimal(1) || tenths > decimal(32767)) return 0;
    return tenths.ToInt();
  } catch (const std::exception&) {
    return 0;
  }
}

bool DocumentPrintObject::OnLoadData(const std::wstring& url, std::string& bytes) {
  const std::wstring folder = GetGoodsPictureFolder();
  if (!folder.empty() && url.rfind(L"app:/", 0) == 0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // substr(4) keeps the slash, giving an absolute path. Both paths are resolved before they are
    // compared, so with the folder /pics, "app:/pics/../etc/x" becomes /etc/x; relative to /pics
    // that begins with "..", and the request goes on to the base class.
    const fs::path file = fs::weakly_canonical(fs::path(qv::WideToUtf8(url.substr(4))), ec);
    const fs::path root = fs::weakly_canonical(fs::path(qv::WideToUtf8(folder)), ec);
    const fs::path rel = file.lexically_relative(root);
    if (!ec && !rel.empty() && *rel.begin() != ".." && ReadPictureFile(file.string(), &bytes)) return true;
  }
  return CCoolPrint::OnLoadData(url, bytes);
}

bool LoadPrintPage(htmlayout::CCoolPrint& doc, const std::wstring& path) {
  // A path already starting with "app:" is used as given; "a/b.html" becomes "app:/a/b.html".
  const std::wstring url = path.rfind(L"app:", 0) == 0 ? path : L"app:/" + path;
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  if (!::LoadResource(url, &data, &size)) return false;
  // Copied because the resource is released before the page is parsed.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ::ReleaseResource(url);
  return doc.LoadHtml(url, bytes);
}

void WaitForPictureDownloads(int maxMs) {
  // A deadline, not a failure: pictures still pending after maxMs are left behind and the caller
  // carries on. The queue is drained on each turn so that tasks waiting for this thread can run in
  // the meantime.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  DrainGuiTasks();
  while (PendingPictureDownloads() > 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    DrainGuiTasks();
  }
}

std::vector<PrintMapMember> PrintMapMembers(const std::vector<std::string>& names) {
  // Binding looks columns up by their upper-cased names, whatever case the server gave.
  // A name given twice keeps the place of its first column and the value of its last;
  // names alike but for case fold the same way into the first of them. Built in one
  // pass: a map set member by member searches its keys each time, which for a wide row
  // costs more than reading it.
  const std::size_t n = names.size();
  struct Columns {
    std::size_t first, last;
  };
  // The keys are views into names, so names must not change while this map is in use.
  std::unordered_map<std::string_view, Columns> byName;
  byName.reserve(n);
  // Pointers to elements stay valid as the map grows, unlike iterators, so each column can keep
  // its entry without a second lookup.
  std::vector<const std::pair<const std::string_view, Columns>*> nameOf(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto [at, added] = byName.try_emplace(names[i], Columns{i, i});
    if (!added) at->second.last = i;
    nameOf[i] = &*at;
  }
  std::unordered_map<std::string, std::size_t> slotOfUpper;
  slotOfUpper.reserve(n);
  std::vector<PrintMapMember> members;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& [name, columns] = *nameOf[i];
    // Later repeats of an exact name are already covered by columns.last. For {"id", "Name", "ID",
    // "Name"}: id opens slot ID with column 0, Name opens NAME with column 3, ID moves slot ID to
    // column 2, and the last Name is skipped.
    if (columns.first != i) continue;
    std::string upper = JsonRowKey(name);
    const auto [at, added] = slotOfUpper.try_emplace(upper, members.size());
    if (added)
      members.push_back({std::move(upper), columns.last});
    else
      members[at->second].column = columns.last;
  }
  return members;
}

json::value RowToPrintMap(const soci::row& row) {
  std::vector<std::string> names(row.size());
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = row.get_properties(i).get_name();
  json::value map = json::value::make_map();
  // Appending relies on PrintMapMembers having made the keys unique.
  for (const PrintMapMember& m : PrintMapMembers(names)) map.append_item(json::value(m.key), RowCellToJson(row, m.column));
  return map;
}

std::vector<json::value> LoadRowsById(const char* key, const char* param, int id, bool seqNo) {
  std::vector<json::value> rows;
  // bound must stay in place while the rowset is read, since soci::use keeps a reference to it.
  int bound = id;
  soci::rowset<soci::row> result = (PrepareSql(*CreateDbConnection(), key), soci::use(bound, param));
  int seq = 0;
  for (const soci::row& r : result) {
    json::value map = RowToPrintMap(r);
    // Numbering starts at 1 and follows the order in which the statement returns the rows.
    if (seqNo) SetJsonRowField("SeqNO", map, json::value(++seq));
    rows.push_back(map);
  }
  return rows;
}

bool LoadPrintDocuments(const std::vector<int>& ids, const char* documentKey, const char* goodsKey,
                        const char* param, const wchar_t* failed, PrintDocumentMap& docs, PrintGoodsMap& goods) {
  try {
    const int uid = BasicTools::GetCurrentUserId();
    for (int id : ids) {
      // Goods may be empty, leaving an id with no lines; a missing document row fails the whole
      // load. On failure both maps keep what was read before, so the caller must not print from
      // them.
      goods[id] = LoadRowsById(goodsKey, param, id, true);
      std::vector<json::value> rows = LoadRowsById(documentKey, param, id, false);
      if (rows.empty()) {
        ShowMessage(false, failed, nullptr);
        return false;
      }
      // the bill names the one who prints it, whoever registered the document
      SetJsonRowField("PrintOperator", rows.front(), json::value(uid));
      docs[id] = rows.front();
    }
  } catch (const std::exception&) {
    ShowMessage(false, failed, nullptr);
    return false;
  }
  return true;
}

void BindPrintRow(const element& container, const char* key, const json::value& row) {
  std::set<std::string> columns;
  std::vector<std::string> fields;
  // A row that is not a map binds as an empty one. The collected column and field names are not
  // needed here.
  BindJsonFields(columns, key, row.is_map() ? row : json::value::make_map(), container, fields);
}

element AppendBoundRow(const element& table, const element& rowTemplate, const char* key,
                       const json::value& row) {
  // Cloned, so the template row stays unbound for the next line.
  element line = rowTemplate.clone();
  table.append(line);
  BindPrintRow(line, key, row);
  if (element picture = line.find_first(L"picture")) {
    const json::value name = GetJsonRowField("PicName", row);
    const std::wstring ref = name.is_string() ? name.get_chars() : std::wstring();
    GetLocalPicturePath(ref, picture, true, false, true);
  }
  return line;
}

bool OpenDocumentPrinter(win::HWND owner, int kind, const wchar_t* failText, win::HANDLE* printer,
                         PrintOffsets* offsets) {
  std::wstring name;
  if (!OpenBillPrinter(name, owner, printer, kind)) {
    std::wstring text = failText;
    std::vector<std::wstring> printers;
    EnumPrinterNames(&printers);
    // The hint is added when the system lists no printers at all; a cancelled printer dialog ends
    // here too, with failText alone if printers exist.
    if (printers.empty()) text += L"\n" + std::wstring(kNoPrinterHint);
    ShowMessage(false, text, owner);
    if (owner) win::SetFocus(owner);
    return false;
  }
  // The default printer has an empty name and so gets {0, 0}.
  GetSendBillPrintMargins(name.c_str(), offsets);
  return true;
}

int PrintDocumentNow(win::HANDLE printer, int paperWidth, int paperHeight, int orientation,
                     htmlayout::CCoolPrint& doc, const std::wstring& jobName, int offsetLeft, int offsetTop,
                     int padLeft, int padTop, int padRight, int padBottom) {
  // The narrowing casts hold for sizes from TemplatePaperTenths, which stops at 32767. The device
  // mode is null when the printer's settings cannot be read, and is passed on as such.
  std::unique_ptr<win::DEVMODEW> paper =
      CreatePaperDevMode(printer, static_cast<short>(paperWidth), static_cast<short>(paperHeight),
                         static_cast<short>(orientation));
  WaitForPictureDownloads();
  // print pages never read file: addresses; a picture's path goes through the print
  // object instead, which serves the picture folder only
  for (const element& picture : doc.root().select_all(L"picture[src]")) {
    const std::wstring src = picture.get_attribute(L"src", L"");
    if (src.rfind(L"file://", 0) == 0) picture.set_attribute(L"src", src.substr(7));
  }
  // Rows and picture sources may have changed since the page was last measured, so the old layout
  // no longer holds.
  doc.InvalidateMeasure();
  return PrintHtmlDocument(printer, paper.get(), doc, jobName, offsetLeft, offsetTop, padLeft, padTop,
                           padRight, padBottom, false);
}

bool IsPictureColumn(const std::wstring& field) {
  static const wchar_t kName[] = L"picname";
  if (field.size() != 7) return false;
  for (std::size_t i = 0; i < 7; ++i)
    if (static_cast<wchar_t>(std::towlower(field[i])) != kName[i]) return false;
  return true;
}

void AppendColumnPicture(const element& cell, const std::wstring& size) {
  element picture = element::create(*cell.document(), L"picture");
  cell.append(picture);
  // One number sets both sides, so "20" gives a 20mm square; an empty size leaves the picture
  // unsized.
  if (!size.empty()) {
    const std::wstring side = size + L"mm";
    picture.set_style_attribute(L"width", side.c_str());
    picture.set_style_attribute(L"height", side.c_str());
  }
  // the filling step shows the picture; binding must leave the cell alone
  cell.set_attribute(L"not_bind", L"true");
}

// ---- table-style documents ----

namespace {

element CreateDocElement(const element& near, const wchar_t* tag) {
  return element::create(*near.document(), tag);
}

element AppendPlainRow(const element& table, const element& rowTemplate) {
  element line = rowTemplate.clone();
  table.append(line);
  return line;
}

}  // namespace

element AppendBillBlock(const element& parent) {
  element block = CreateDocElement(parent, L"div");
  block.set_attribute(L"block", L"");
  parent.append(block);
  return block;
}

bool BillStyleHasMembers(const json::value& v) {
  return v.is_map() && v.length() > 0;
}

BillGoodsTable AppendBillGoodsTable(const element& block, const element& rowHolder) {
  BillGoodsTable out;
  out.table = CreateDocElement(block, L"table");
  block.append(out.table);
  element header = CreateDocElement(out.table, L"tr");
  header.set_attribute(L"class", L"header");
  out.table.append(header);
  out.header = header;
  // The template row hangs under rowHolder, outside the block, so cloning the block for a document
  // does not carry an unfilled goods row along.
  out.rowTemplate = CreateDocElement(rowHolder, L"tr");
  rowHolder.append(out.rowTemplate);
  return out;
}

bool RenderDocumentTemplate(const DocumentPrintKind& kind, const element& root, const json::value& tpl,
                            const std::wstring& pictureSize, RenderedDocumentTemplate* out) {
  // A side that reads 0 covers a size that is absent, not a number or out of range.
  const int width = TemplatePaperTenths(tpl, kBillWidth);
  const int height = TemplatePaperTenths(tpl, kBillHeight);
  if (width < 1 || height < 1) {
    ShowMessage(true, kind.noPaperText, nullptr);
    return false;
  }
  element block = root.find_first(L"div.temp > div");
  element rowHolder = root.find_first(L"div.temp > table");
  if (!block || !rowHolder) throw std::runtime_error("print page without its template container");

  // Blocks are appended as they are rendered, so these calls fix the order on paper: title,
  // header, goods table, footer.
  kind.renderBlock(tpl.get_item("title"), AppendBillBlock(block));
  kind.renderBlock(tpl.get_item("header"), AppendBillBlock(block));
  const BillGoodsTable goods = AppendBillGoodsTable(block, rowHolder);
  const element& table = goods.table;
  const element& header = goods.header;
  const element& rowTemplate = goods.rowTemplate;

  const bool columnWidths = kind.tableWidths && GetBillTemplateOption(tpl, kBillUseTableWidth) != 0;
  const json::value tableObj = tpl.get_item(kBillTable);
  ApplyDocumentBillStyle(tableObj, table, false);
  if (!BillTableHasGrid(tableObj)) table.set_attribute(L"no_grid", L"");
  const json::value columns = tableObj.get_item("rows");
  const int n = columns.is_array() ? columns.length() : 0;
  for (int i = 0; i < n; ++i) {
    const json::value col = columns.get_item(i);
    // Header and goods cells are made in pairs. A column that is no map or has no field is dropped
    // before either is made, so the two rows keep matching positions.
    if (!col.is_map()) continue;
    const std::wstring field = BillTemplateText(col, "field");
    if (field.empty()) continue;
    std::wstring caption = BillTemplateText(col, "name");
    element th = CreateDocElement(header, L"td");
    header.append(th);
    if (kind.replacedCaptions) {
      // Works on caption, so it has to come before set_text.
      ApplyBillFieldCaption(col, caption);
      th.set_attribute(L"field", field);
      th.set_attribute(L"not_bind", L"");
    }
    th.set_text(caption);
    if (BillStyleHasMembers(col.get_item("hstyle"))) ApplyDocumentBillStyle(col.get_item("hstyle"), th, true);
    if (columnWidths) {
      const std::wstring share = BillTemplateText(col.get_item("hstyle"), "table_width");
      // Set after the header style, so a width given by that style is overridden.
      if (!share.empty()) th.set_style_attribute(L"width", share.c_str());
    }
    element td = CreateDocElement(rowTemplate, L"td");
    rowTemplate.append(td);
    td.set_attribute(L"field", field);
    if (BillStyleHasMembers(col.get_item("dstyle"))) ApplyDocumentBillStyle(col.get_item("dstyle"), td, true);
    if (kind.pictures && IsPictureColumn(field)) AppendColumnPicture(td, pictureSize);
  }
  kind.renderBlock(tpl.get_item("footer"), AppendBillBlock(block));
  out->block = block;
  out->rowTemplate = rowTemplate;
  out->paperWidth = width;
  out->paperHeight = height;
  return true;
}

std::wstring ReadBillTemplateText(const char* cfgKey) {
  // the key is one of the kinds' constants, never input
  const std::string sql = std::string("select CfgValue from g_cfg_sys where CfgKey='") + cfgKey + "'";
  std::string value;
  soci::indicator ind = soci::i_null;
  RunSql(*CreateDbConnection(), sql), soci::into(value, ind);
  // A missing row and a null value both give the empty text, which BuildDocumentPrintPage reports
  // as no template.
  return ind == soci::i_ok ? qv::Utf8ToWide(value) : std::wstring();
}

bool BuildDocumentPrintPage(const DocumentPrintKind& kind, const element& root,
                            const std::wstring& pictureSize, RenderedDocumentTemplate* out) {
  std::wstring text;
  try {
    // Soci errors are reported with their own text here; other exceptions pass on to the catch in
    // PrintDocumentsNow.
    text = ReadBillTemplateText(kind.templateKey);
  } catch (const soci::soci_error& e) {
    ShowMessage(true, L"操作失败:" + qv::Utf8ToWide(e.what()), nullptr);
    return false;
  }
  if (text.empty()) {
    ShowMessage(true, kind.noTemplateText, nullptr);
    return false;
  }
  return RenderDocumentTemplate(kind, root, ParseBillTemplate(std::wstring_view(text)), pictureSize, out);
}

void FillPrintDocument(const DocumentPrintKind& kind, const element& list,
                       const RenderedDocumentTemplate& tpl, int id, const PrintDocumentMap& docs,
                       const PrintGoodsMap& goods, bool sumRow) {
  element doc = tpl.block.clone();
  list.append(doc);
  auto row = docs.find(id);
  // An id without a document row still gets a block, bound to an empty map.
  BindPrintRow(doc, kind.documentKey, row == docs.end() ? json::value::make_map() : row->second);
  element table = doc.find_first(L"table");
  if (!table) return;
  auto lines = goods.find(id);
  if (lines != goods.end())
    for (const json::value& line : lines->second) {
      if (kind.pictures)
        AppendBoundRow(table, tpl.rowTemplate, kind.goodsKey, line);
      else
        BindPrintRow(AppendPlainRow(table, tpl.rowTemplate), kind.goodsKey, line);
    }
  // Comes last, since the sum covers rows already in the table.
  if (sumRow) AddTableSumRow(table, true);
}

bool PrintDocumentsNow(const DocumentPrintKind& kind, const PrintDocumentMap& docs,
                       const PrintGoodsMap& goods, win::HWND owner, const std::vector<int>& ids,
                       const std::wstring& pictureSize,
                       bool (*beforeTemplate)(win::HWND owner, const std::vector<int>& ids),
                       const std::function<void(win::HWND owner, const std::vector<int>& ids)>& afterPrint) {
  DocumentPrintObject doc;
  if (!LoadPrintPage(doc, kind.printPage)) {
    ShowMessage(false, kind.failureText, owner);
    return false;
  }
  // A refusal ends the print without a message from here, before a printer is opened.
  if (beforeTemplate && !beforeTemplate(owner, ids)) return false;
  win::HANDLE printer = nullptr;
  // Closes the printer on the returns inside the try as well as after an exception from
  // afterPrint.
  struct Closer {
    win::HANDLE* h;
    ~Closer() { ClosePrinterHandle(h); }
  } closer{&printer};
  int job = 0;
  try {
    RenderedDocumentTemplate tpl;
    // The template is checked before the printer dialog, so a missing template or paper size is
    // reported without first asking for a printer.
    if (!BuildDocumentPrintPage(kind, doc.root(), pictureSize, &tpl)) return false;
    PrintOffsets offsets;
    if (!OpenDocumentPrinter(owner, kind.printerKind, kind.printerText, &printer, &offsets)) return false;
    element list = doc.root().find_first(kind.list);
    if (!list) throw std::runtime_error("print page without its list");
    // A kind without a switch gets no sum row; otherwise the setting must be exactly 1.
    const bool sumRow = kind.sumRowSwitch && BasicTools::GetSysConfigInt(kind.sumRowSwitch) == 1;
    std::wstring suffix;
    for (int id : ids) {
      FillPrintDocument(kind, list, tpl, id, docs, goods, sumRow);
      auto row = docs.find(id);
      // The first non-empty job field names the whole job: for ids {5, 8} where 5 has an empty
      // field, the name ends with 8's value.
      if (suffix.empty() && row != docs.end()) {
        const json::value v = GetJsonRowField(kind.jobField, row->second);
        if (v.is_string())
          suffix = v.get_chars();
        else if (!v.is_undefined() && !v.is_null())
          suffix = v.to_string();
      }
    }
    job =
        PrintDocumentNow(printer, tpl.paperWidth, tpl.paperHeight, 1, doc, kind.jobPrefix + suffix,
                         offsets.left, offsets.top, kind.padLeft, kind.padTop, kind.padRight, kind.padBottom);
  } catch (const std::exception&) {
    ShowMessage(false, kind.failureText, owner);
    return false;
  }
  if (job <= 0) {
    ShowMessage(false, kPrintJobFailedText, owner);
    return false;
  }
  // Runs once a job exists and outside the try, so an exception here reaches the caller instead of
  // being shown as a failed print.
  if (afterPrint) afterPrint(owner, ids);
  return true;
}
