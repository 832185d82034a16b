/*
 * Gathers unique codes in an on-page list, lets the user set a label count per row, and prints
 * them through the label engine. Codes picked in a dialog are read as records and cloned into
 * rows, and printing later reads the rows back from the page, so edited counts and deletions take
 * effect without a separate model. The data-Ucode attribute marks a row as belonging to the list
 * and guards against repeats. The chosen printer is kept in the local config: read at startup and
 * stored after a complete run.
 */
#include "orders/trade_qh_ucode_print/trade_qh_ucode_print_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/common/dialogs.h"
#include "app/common/list_io.h"
#include "app/elements/element_helpers.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/bill_printer/bill_printer.h"
#include "services/label_engine/label_engine.h"
#include "services/pictures/goods_pictures.h"
#include "services/trade_utils/futures_ucodes.h"
#include "services/trade_utils/order_dialog_params.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kUcodePrintCaption[] = L"雀洛管理系统";
constexpr char kUcodePrinterKey[] = "goods_UcodePrinter";

// The cells the code statement fills, in row order; the picture and the label
// count have cells of their own.
constexpr const char* kUcodePrintFields[] = {"UCode",         "TradeNO",     "SpecBarcode", "TradeID",   "TradeTime",
                                        "SellSkuCount",  "GoodsTypeCount", "WarehouseName", "LogisticID",
                                        "ProviderNames", "GoodsNO",     "Brand",       "ClassName", "GoodsName",
                                        "GoodsName2",    "SpecName",    "SpecCode",    "PriceCost"};

// "3.0000" shows as 3, "2.5000" as 2.5.
std::wstring UcodeCountText(std::wstring text) {
  const std::size_t dot = text.find(L'.');
  // Whole numbers must leave here, or the loop below would eat their own zeros and turn 100 into
  // 1.
  if (dot == std::wstring::npos) return text;
  while (!text.empty() && text.back() == L'0') text.pop_back();
  // Drops the point left behind when all decimals were zeros: 3.0000 becomes "3." in the loop and
  // 3 here.
  if (!text.empty() && text.back() == L'.') text.pop_back();
  return text;
}

// The selector accepts both a count cell holding an input and an input that carries the field name
// itself. A row without either gives 0 copies. wcstol reads leading digits, so "12x" gives 12 and
// text without a leading number gives 0.
int UcodeRowCopies(const element& row) {
  const element edit = row.find_first(L"[field=PrintCount] input, input[field=PrintCount]");
  if (!edit) return 0;
  return static_cast<int>(std::wcstol(Trim(ElementValueText(edit, L"0")).c_str(), nullptr, 10));
}

}  // namespace

CTradeQhUcodePrintWindow::~CTradeQhUcodePrintWindow() { list_ = element(); }

const WindowClassRegistration& CTradeQhUcodePrintWindow::Registration() {
  static const WindowClassRegistration r{"TradeQhUcodePrintWindow", "CTradeQhUcodePrintWindow",
                                         L"trade/trade_qh/trade_qh_ucode_print.html", L"期货唯一码打印", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

void CTradeQhUcodePrintWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#ucode_list");
  LoadPrinters();
  // The engine is needed just to fill the format list and is released when OnCreate ends; OnPrint
  // sets up its own run. If attaching fails, the window still opens, without this fill.
  std::unique_ptr<LabelEngine> engine;
  if (AttachLabelEngine(&engine)) FillLabelFormatList(*engine, this);
}

void CTradeQhUcodePrintWindow::LoadPrinters() {
  std::wstring saved;
  try {
    std::string k = kUcodePrinterKey, v;
    // Starts as null so that a key with no stored row leaves saved empty, the same as a stored
    // null.
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    if (ind == soci::i_ok) saved = qv::Utf8ToWide(v);
  } catch (const std::exception&) {
    // A failed read costs only the remembered choice: the method goes on and still offers the
    // installed printers.
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  std::vector<std::wstring> printers;
  EnumPrinterNames(&printers);
  AppendPrinterOptions(printers, FindCtrl(this, "#printer_list"), saved);
  // Set as text whether or not the name was among the enumerated printers.
  if (!saved.empty()) SetCtrlText(this, "#printer_list", saved);
}

bool CTradeQhUcodePrintWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeQhUcodePrintWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_ucode", BUTTON_CLICK, &W::OnAddUcode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_item", BUTTON_CLICK, &W::OnDeleteItems),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_all", BUTTON_CLICK, &W::OnDeleteAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh_template", BUTTON_CLICK, &W::OnRefreshTemplates),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply", BUTTON_CLICK, &W::OnApply),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_MOUSE, "#ucode_list > tr:not(.header)", MOUSE_DCLICK, &W::OnDeleteRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_sort_1", SELECT_SELECTION_CHANGED, &W::OnSort1),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_sort_2", SELECT_SELECTION_CHANGED, &W::OnSort2),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_sort_3", SELECT_SELECTION_CHANGED, &W::OnSort3),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Returns a snapshot of the children that carry data-Ucode, which lets the delete methods destroy
// rows while looping. The order is that of the page, and labels are handed to the printing in the
// same order.
std::vector<element> CTradeQhUcodePrintWindow::Rows() const {
  std::vector<element> rows;
  if (!list_) return rows;
  for (unsigned i = 0; i < list_.children_count(); ++i) {
    const element r = list_.child(i);
    if (r.get_attribute(L"data-Ucode")) rows.push_back(r);
  }
  return rows;
}

bool CTradeQhUcodePrintWindow::Listed(const std::wstring& code) const {
  // Compared in code, not through a selector: the code is outside text.
  for (const element& r : Rows())
    if (r.get_attribute(L"data-Ucode", L"") == code) return true;
  return false;
}

void CTradeQhUcodePrintWindow::OnAddUcode() {
  UcodePickParams pick;
  // A result of 1 with at least one code means the pick was accepted; anything else leaves the
  // list untouched.
  if (RunWindowModalByName("TradeQhAddUcode", hwnd(), &pick, nullptr) != 1 || pick.codes.empty()) return;
  try {
    // The sort levels are applied in this read alone. New rows go below those already listed, so a
    // later change of level does not rearrange the page.
    const std::vector<TradeUtils::UcodePrintRecord> found = TradeUtils::ReadUcodePrintRows(
        pick.codes, GetCtrlInt(this, "#sel_sort_1", 0), GetCtrlInt(this, "#sel_sort_2", 0),
        GetCtrlInt(this, "#sel_sort_3", 0));
    const element templ = root().find_first(L".temp > tr");
    // May be null, in which case the LogisticID cell shows the stored id as it is.
    const FieldTransformFn logistics = FindFieldTransform("logistics");
    for (const TradeUtils::UcodePrintRecord& rec : found) {
      const std::wstring code(TradeUtils::RecordText(rec, "Ucode"));
      // Listed looks at the live page on each pass, so it also catches a code that occurs twice
      // within the same pick, provided the first one got its row and attribute in an earlier pass.
      if (code.empty() || Listed(code) || !templ || !list_) continue;
      element row = templ.clone();
      list_.append(row);
      for (const char* field : kUcodePrintFields) {
        std::wstring text(TradeUtils::RecordText(rec, field));
        if (std::string_view(field) == "SellSkuCount") text = UcodeCountText(text);
        if (std::string_view(field) == "LogisticID" && logistics)
          text = logistics(text.c_str(), "LogisticID", 0, nullptr, 0, nullptr);
        SetElemText(row, std::string("[field=") + field + "]", text);
      }
      // From here on Rows() and Listed() see the row. Without the attribute it could be neither
      // deleted nor printed, and the same code could be added again.
      row.set_attribute(L"data-Ucode", code.c_str());
      const std::wstring pic(TradeUtils::RecordText(rec, "PicName"));
      if (const element picture = row.find_first(L"picture"); picture && !pic.empty())
        GetLocalPicturePath(pic, picture, true, true, true);
    }
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CTradeQhUcodePrintWindow::OnDeleteItems() {
  if (!AskYesNo(kUcodePrintCaption, hwnd(), L"确定删除选中信息？")) return;
  // Selection is either the checked state or a check attribute; a row with one of them goes.
  for (const element& r : Rows())
    if (r.get_state(htmlayout::STATE_CHECKED) || r.get_attribute(L"check")) r.destroy();
}

// A double click takes the same path as the delete button, with the same question, and acts on the
// selected rows, not on the element passed in.
bool CTradeQhUcodePrintWindow::OnDeleteRow(const element&) {
  OnDeleteItems();
  return true;
}

void CTradeQhUcodePrintWindow::OnDeleteAll() {
  if (!AskYesNo(kUcodePrintCaption, hwnd(), L"确定清空列表信息？")) return;
  for (const element& r : Rows()) r.destroy();
}

bool CTradeQhUcodePrintWindow::OnRefreshTemplates() { return RefreshLabelFormatList(this); }

void CTradeQhUcodePrintWindow::OnApply() {
  // An empty field falls back to 0 and is refused along with negative numbers, so a bulk change
  // writes counts of 1 or more. It overwrites counts typed into single rows.
  const int n = GetCtrlInt(this, "#print_num", 0);
  if (n <= 0) {
    ShowMessage(false, L"请输入有效数量", hwnd());
    return;
  }
  for (const element& r : Rows())
    if (const element edit = r.find_first(L"[field=PrintCount] input, input[field=PrintCount]"))
      edit.set_value(json::value(std::to_wstring(n)));
}

void CTradeQhUcodePrintWindow::OnExport() { ExportFixedRowsByExcelApp(list_, hwnd(), L"", {}); }

// k is 1 to 3 and names both the control and the config key, while the array counts from 0. Say
// level 3 was just set to the field level 1 already has: if that is reported as a repeat,
// #sel_sort_3 goes back to 0 and the key trade_qh_ucode_print_sort_3 is deleted, so the refused
// choice does not stay in the local config. The other two levels keep their values.
void CTradeQhUcodePrintWindow::CheckSortLevel(int k) {
  const int levels[3] = {GetCtrlInt(this, "#sel_sort_1", 0), GetCtrlInt(this, "#sel_sort_2", 0),
                         GetCtrlInt(this, "#sel_sort_3", 0)};
  if (!TradeUtils::UcodeSortLevelRepeats(levels, k)) return;
  ShowMessage(false, L"该字段与其他两个字段之一相同，请重新选择！", hwnd());
  const std::string sel = "#sel_sort_" + std::to_string(k);
  SetCtrlInt(this, sel, 0);
  try {
    std::string key = "trade_qh_ucode_print_sort_" + std::to_string(k);
    LocalConfigSession() << "delete from config where key=?", soci::use(key);
  } catch (const std::exception& e) {
    ShowMessage(false, LocalWriteFailureText(e), hwnd());
  }
}

void CTradeQhUcodePrintWindow::OnPrint() {
  const std::wstring printer = GetCtrlText(this, "#printer_list");
  if (printer.empty()) {
    ShowMessage(false, L"打印机未设置", hwnd());
    return;
  }
  const int format = ChosenLabelFormat(this);
  // 0 stands for no usable format, and the method ends here without a message of its own.
  if (format == 0) return;
  const std::vector<element> rows = Rows();
  if (rows.empty()) {
    ShowMessage(false, L"请选择唯一码", hwnd());
    return;
  }
  LabelPrintRun run(hwnd());
  // Begun before the question, so a format or printer that can't be started is reported before the
  // user is asked to confirm.
  if (!run.Begin(format, printer)) {
    run.ShowError();
    return;
  }
  if (!AskYesNo(kUcodePrintCaption, hwnd(), L"确定打印唯一码？")) return;

  std::vector<std::wstring> headers;
  // Non-empty rows imply that list_ is set, so it needs no test here. Headers and cells are
  // matched by position: cell j of a row belongs to header j, so the columns of both must keep the
  // same order.
  if (const element header = list_.find_first(L":root > tr.header"))
    for (unsigned j = 0; j < header.children_count(); ++j) headers.push_back(Trim(header.child(j).text()));
  std::vector<TradeUtils::UcodeLabelRow> labels;
  for (const element& r : rows) {
    TradeUtils::UcodeLabelRow label;
    label.Ucode = r.get_attribute(L"data-Ucode", L"");
    for (unsigned j = 0; j < r.children_count(); ++j) {
      const element cell = r.child(j);
      const element edit = cell.find_first(L"input");
      // A cell with an input contributes the value typed into it, because that value is not part
      // of the cell's text.
      label.cells.push_back(edit ? ElementValueText(edit, L"") : cell.text());
    }
    label.copies = UcodeRowCopies(r);
    labels.push_back(std::move(label));
  }
  const TradeUtils::UcodeLabelRun result = TradeUtils::PrintUcodeLabels(run, headers, labels);
  // An incomplete run ends here, so its printer is not remembered as the choice for next time.
  if (!result.complete) {
    ShowMessage(false, result.message, hwnd());
    return;
  }
  try {
    std::string value = qv::WideToUtf8(printer);
    // The key spelled out in this statement must equal kUcodePrinterKey, which LoadPrinters reads.
    // Replacing instead of adding a second row relies on key being unique in the config table.
    LocalConfigSession() << "insert or replace into config(key, value) values('goods_UcodePrinter', ?)",
        soci::use(value);
  } catch (const std::exception& e) {
    // Failing to store the printer doesn't undo the printing, so the result message still follows.
    ShowMessage(false, LocalWriteFailureText(e), hwnd());
  }
  ShowMessage(false, result.message, nullptr);
}

QV_REGISTER_WINDOW(CTradeQhUcodePrintWindow);
