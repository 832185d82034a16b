/*
 * Turns one order into a printed receipt, either at once or from a modal preview. The order is
 * loaded into a SalesBillData, the template is rendered into a host page as a SalesBillLayout, and
 * the fill step clones that layout, binds the order to the clone and appends a row per goods line.
 * Filling needs the rendered root and the row pattern taken out of it, so the layout has to be
 * built first. Preview and print each render and fill a page of their own from the same loaded
 * data, so printing from the preview doesn't load the order again.
 */
#include "printing/sales_bill/sales_bill.h"

#include <soci/soci.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

// Each key is used twice: to load the rows and later to bind them to the receipt. Load and fill
// must therefore keep using the same key.
constexpr const char* kReceiptOrderKey = "trade_new__print_trade_info";
constexpr const char* kReceiptGoodsKey = "trade_new__print_goods_info";
constexpr const wchar_t* kReceiptPrintPage = L"trade/trade_new/trade_salesbill_print_new.html";

// `near` must already belong to a document, since its document pointer is dereferenced. The new
// element stays detached until the caller appends it.
element CreateReceiptElement(const element& near, const wchar_t* tag) { return element::create(*near.document(), tag); }

// Blocks stand on the receipt in the order of the calls: title and header first, then the footer
// once the goods table is in place.
element AppendReceiptBlock(const element& root, const json::value& block) {
  element e = CreateReceiptElement(root, L"div");
  e.set_attribute(L"block", L"");
  root.append(e);
  RenderDocumentBillBlock(block, e);
  return e;
}

// A column's caption or value cell; its style map, when it has entries, gives fonts and
// alignment only.
element AppendReceiptCell(const element& into, const std::wstring& text, const json::value& style) {
  element cell = CreateReceiptElement(into, L"div");
  if (!text.empty()) cell.set_text(text);
  into.append(cell);
  if (style.is_map() && style.length() > 0) ApplyDocumentBillStyle(style, cell, true);
  return cell;
}

// A column whose field is missing or isn't a string gives an empty name, which RenderSalesBill
// takes as the sign to leave that column out.
std::wstring ReceiptColumnField(const json::value& column) {
  const json::value f = column.get_item("field");
  return f.is_string() ? f.get_chars() : std::wstring();
}

// Each rendering draws its own receipt number.
std::wstring NewReceiptNumber() {
  // Stays empty when the query gives no row; the SalesNO fields are then set to empty text.
  std::wstring number;
  ForEachServerRow("select FN_GENERATE_SYS_NO('system', 'xiaopiao')", [&](const soci::row& r) {
    number = qv::Utf8ToWide(db::CellText(r, 0));
    return false;
  });
  return number;
}

}  // namespace

bool LoadSalesBillData(int tradeId, SalesBillData* data) {
  try {
    std::vector<json::value> order = LoadRowsById(kReceiptOrderKey, "TradeID", tradeId, false);
    // An id without an order row isn't treated as a failure: the order becomes an empty map, so
    // the later binding and the TradeNO lookup still have a map to work on.
    data->order = order.empty() ? json::value::make_map() : order.front();
    data->goods = LoadRowsById(kReceiptGoodsKey, "TradeID", tradeId, true);
  } catch (const std::exception&) {
    ShowMessage(false, L"订单货品信息加载失败，无法打印！", nullptr);
    return false;
  }
  return true;
}

// Writes `out` only after the whole receipt is built. On false the caller's layout is unchanged,
// though the page may already hold part of the receipt.
bool RenderSalesBill(const element& docRoot, const json::value& tpl, SalesBillLayout* out) {
  try {
    const int fixIndex1 = BillTemplateInt(tpl, "fixcolindex1"), fixWidth1 = BillTemplateInt(tpl, "fixcolwidth1");
    const int fixIndex2 = BillTemplateInt(tpl, "fixcolindex2"), fixWidth2 = BillTemplateInt(tpl, "fixcolwidth2");
    const int width = TemplatePaperTenths(tpl, kBillWidth), height = TemplatePaperTenths(tpl, kBillHeight);
    // Checked before anything is appended, so a template without a paper size leaves the page
    // untouched.
    if (width < 1 || height < 1) {
      ShowMessage(true, L"小票纸张大小未设置", nullptr);
      return false;
    }
    element root = docRoot.find_first(L"div.temp > div");
    if (!root) throw std::runtime_error("page without the receipt container");
    AppendReceiptBlock(root, tpl.get_item("title"));
    AppendReceiptBlock(root, tpl.get_item("header"));

    const json::value table = tpl.get_item("table");
    element list = CreateReceiptElement(root, L"div");
    list.set_attribute(L"class", L"saleslist");
    root.append(list);
    element captions = CreateReceiptElement(list, L"div");
    captions.set_attribute(L"class", L"header");
    list.append(captions);
    element pattern = CreateReceiptElement(list, L"div");
    list.append(pattern);
    ApplyDocumentBillStyle(table, list, false);
    if (BillTemplateInt(table, "grid") == 0) list.set_attribute(L"no_grid", L"");
    list.set_attribute(L"table", L"");

    const json::value columns = table.get_item("rows");
    const int n = columns.is_array() ? columns.length() : 0;
    // The first column goes straight into the caption and pattern rows, while columns 1 to n-1 go
    // into the `salestyle` groups beside it. Captions and pattern get their cells in the same
    // order, which keeps each value under its caption.
    if (n > 0) {
      const json::value first = columns.get_item(0);
      const std::wstring field = ReceiptColumnField(first);
      if (!field.empty()) {
        const json::value name = first.get_item("name");
        AppendReceiptCell(captions, name.is_string() ? name.get_chars() : L"", first.get_item("hstyle"));
        AppendReceiptCell(pattern, L"", first.get_item("dstyle")).set_attribute(L"field", field);
      }
    }
    element captionGroup = CreateReceiptElement(captions, L"div");
    captionGroup.set_attribute(L"sign", L"salestyle");
    captions.append(captionGroup);
    element valueGroup = CreateReceiptElement(pattern, L"div");
    valueGroup.set_attribute(L"sign", L"salestyle");
    pattern.append(valueGroup);
    for (int i = 1; i < n; ++i) {
      const json::value column = columns.get_item(i);
      const std::wstring field = ReceiptColumnField(column);
      // A skipped column adds neither caption nor value but still counts in `i`, so the
      // fixed-column indexes refer to positions in the template's array and not to visible
      // columns.
      if (field.empty()) continue;
      const json::value name = column.get_item("name");
      std::wstring caption = name.is_string() ? name.get_chars() : L"";
      ApplyBillFieldCaption(column, caption);
      element head = AppendReceiptCell(captionGroup, caption, column.get_item("hstyle"));
      element value = AppendReceiptCell(valueGroup, L"", column.get_item("dstyle"));
      value.set_attribute(L"field", field);
      // With fixcolindex1 = 2 and fixcolwidth1 = 40, the third entry of `rows` gets 40%. If both
      // indexes name the same column, the first pair wins as long as its width is above 0. Index 0
      // has no effect, because the loop starts at 1.
      const int fixed = i == fixIndex1 && fixWidth1 > 0 ? fixWidth1 : i == fixIndex2 && fixWidth2 > 0 ? fixWidth2 : 0;
      if (fixed > 0) {
        const std::wstring w = std::to_wstring(fixed) + L"%";
        // Caption and value cell take the same width; setting only one would push the two rows out
        // of line.
        for (const element& e : {head, value}) {
          e.set_style_attribute(L"min-width", w.c_str());
          e.set_style_attribute(L"width", w.c_str());
          e.set_style_attribute(L"text-wrap", L"unrestricted");
        }
      }
    }
    AppendReceiptBlock(root, tpl.get_item("footer"));
    // Receipt barcodes print at half size whatever the template says.
    for (const element& b : root.select_all(L"[barcode]")) b.set_attribute(L"scale", L"0.5");
    // Taken out only after the barcode pass, which can then still reach cells inside the pattern.
    // Once detached, the receipt carries no blank goods row, and FillSalesBill uses the pattern
    // for each goods line.
    pattern.detach();
    out->root = root;
    out->rowPattern = pattern;
    out->paperWidth = width;
    out->paperHeight = height;
  } catch (const std::exception& e) {
    ShowMessage(true, L"操作失败:" + qv::Utf8ToWide(e.what()), nullptr);
    return false;
  }
  return true;
}

bool BuildSalesBill(const element& docRoot, SalesBillLayout* out) {
  std::wstring text;
  try {
    text = ReadBillTemplateText("trade_SalesBillTemplate");
  } catch (const std::exception& e) {
    ShowMessage(true, L"操作失败:" + db::ErrorMessageW(e), nullptr);
    return false;
  }
  // An empty text means that no template is set, which gets its own message apart from a failed
  // read.
  if (text.empty()) {
    ShowMessage(true, L"小票打印模板未设置", nullptr);
    return false;
  }
  return RenderSalesBill(docRoot, ParseBillTemplate(std::wstring_view(text)), out);
}

void FillSalesBill(const element& list, const SalesBillLayout& layout, const SalesBillData& data) {
  // The clone takes the data and the layout's root stays unfilled, so one layout can serve several
  // fills.
  element receipt = layout.root.clone();
  list.append(receipt);
  BindPrintRow(receipt, kReceiptOrderKey, data.order);
  const std::wstring number = NewReceiptNumber();
  // Set after the binding, so the new number is what remains in these fields whatever the order
  // row put there.
  for (const element& e : receipt.select_all(L"[field=SalesNO]")) e.set_text(number);
  element goods = receipt.find_first(L"[class=saleslist]");
  // A receipt without a goods table is finished here, with its order fields and number filled.
  if (!goods) return;
  for (const json::value& row : data.goods) AppendBoundRow(goods, layout.rowPattern, kReceiptGoodsKey, row);
}

// Page, template and printer are settled before the receipt is filled, so no receipt number is
// drawn when one of them fails.
bool PrintSalesBillPage(win::HWND parent, const SalesBillData& data, int tradeId) {
  DocumentPrintObject doc;
  if (!LoadPrintPage(doc, kReceiptPrintPage)) {
    ShowMessage(false, L"小票信息加载失败，无法打印！", parent);
    return false;
  }
  SalesBillLayout layout;
  // No message here, as BuildSalesBill has already shown one.
  if (!BuildSalesBill(doc.root(), &layout)) return false;
  win::HANDLE printer = nullptr;
  // Declared before the printer is opened and holding the variable's address, so it sees the
  // handle stored later and closes it on each way out.
  struct Closer {
    win::HANDLE* h;
    ~Closer() { ClosePrinterHandle(h); }
  } closer{&printer};
  PrintOffsets offsets;
  if (!OpenDocumentPrinter(parent, kSalesBillPrinter, L"打印机设置错误", &printer, &offsets)) return false;
  int job = 0;
  try {
    element list = doc.root().find_first(L"#trade_list");
    if (!list) throw std::runtime_error("print page without its list");
    FillSalesBill(list, layout, data);
    // Names the print job: a TradeNO of "A17" gives "小票-A17", and one that isn't a string leaves
    // the prefix alone.
    const json::value no = GetJsonRowField("TradeNO", data.order);
    job = PrintDocumentNow(printer, layout.paperWidth, layout.paperHeight, 1, doc,
                           L"小票-" + (no.is_string() ? no.get_chars() : std::wstring()), offsets.left, offsets.top, 0,
                           0, 0, 0);
    if (job > 0) TradeUtils::WriteTradeLog(tradeId, L"打印小票");
  } catch (const std::exception&) {
    ShowMessage(false, L"小票信息加载失败，无法打印！", parent);
    return false;
  }
  if (job <= 0) {
    ShowMessage(false, kPrintJobFailedText, parent);
    return false;
  }
  return true;
}

bool PrintSalesBill(int* tradeId, win::HWND parent) {
  if (!tradeId) return false;
  // The preview gets the caller's pointer and copies the id in OnCreate. It closes with 1 only
  // after a print, so any other result counts as not printed.
  if (ReadPrintPreviewSwitch("trade_bSalesBillPreview") != 0)
    return RunWindowModalByName("PrintSalesBillWindow", parent, tradeId, nullptr) == 1;
  SalesBillData data;
  if (!LoadSalesBillData(*tradeId, &data)) return false;
  return PrintSalesBillPage(parent, data, *tradeId);
}

const WindowClassRegistration& CPrintSalesBillWindow::Registration() {
  static const WindowClassRegistration r{"PrintSalesBillWindow", "CPrintSalesBillWindow",
                                         L"trade/trade_new/trade_salesbill.html", L"小票", 300, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CPrintSalesBillWindow::OnCreate(void* param) {
  if (!param) return;
  tradeId_ = *static_cast<int*>(param);
  if (!LoadSalesBillData(tradeId_, &data_)) return;
  // Set as soon as the data is there, before the preview is rendered: printing depends on the data
  // alone, since PrintSalesBillPage builds its own page.
  loaded_ = true;
  SalesBillLayout layout;
  if (!BuildSalesBill(FindCtrl(this, L"body"), &layout)) return;
  try {
    FillSalesBill(FindCtrl(this, L"#trade_list"), layout, data_);
  } catch (const std::exception&) {
    ShowMessage(false, L"订单信息加载失败，无法打印！", hwnd());
  }
}

bool CPrintSalesBillWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &CPrintSalesBillWindow::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK, &CPrintSalesBillWindow::OnPrinterSetting),
      {},
  };
  // Events that the map doesn't handle go on to the base class.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPrintSalesBillWindow::OnPrint() {
  // The window stays open after a failed print, with its data kept for another try.
  if (loaded_ && PrintSalesBillPage(hwnd(), data_, tradeId_)) CloseWithResult(this, 1);
}

void CPrintSalesBillWindow::OnPrinterSetting() {
  // The dialog receives the address of this local, which stays valid because the modal run returns
  // before the method does.
  int kind = kSalesBillPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

QV_REGISTER_WINDOW(CPrintSalesBillWindow);
