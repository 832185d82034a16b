/*
 * Prints goods processing orders, either at once or from a preview window, with kGoodsProcessPrint
 * describing the document to the shared print services. PrintGoodsProcessOrder reads the preview
 * switch and takes one of the two ways. Both load through LoadGoodsProcessPrintData and print
 * through PrintGoodsProcessNow, so a change to either function reaches both. The preview window
 * keeps the loaded maps and prints from them.
 */
#include "printing/goods_process_print/goods_process_print.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_template/bill_render.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kPreviewKey = "goods_bProcessPrintPreview";
constexpr const wchar_t* kLoadFailed = L"订单信息加载失败，无法打印！";

}  // namespace

// The values are positional, so a new or moved member of DocumentPrintKind must be matched here at
// the same place.
const DocumentPrintKind kGoodsProcessPrint{
    "goods_ProcessPrint_Template",
    L"加工单打印模板未设置",
    L"加工单纸张大小未设置",
    &RenderReturnBillBlock,
    false,
    false,
    "goods_mgr__goodsprocess_print",
    "goods_mgr__goodsdetail_print",
    L"#process_list",
    "goods_ProcessPrint_bshowcollect",
    L"goods_mgr/goods_process/goods_process_print_new.html",
    kProcessPrinter,
    L"打印机设置失败",
    L"加工单信息加载失败，无法打印！",
    L"加工模板-",
    "ProcessName",
    0,
    20,
    0,
    30,
};

// Fills both maps by ProcessID. After true each id has an entry in docs and goods. After false the
// ids before the failing one may already be filled, so the maps must not be printed; the user has
// been told by then.
bool LoadGoodsProcessPrintData(const std::vector<int>& ids, PrintDocumentMap& docs, PrintGoodsMap& goods) {
  try {
    for (int id : ids) {
      std::vector<json::value> rows = LoadRowsById("goods_mgr__goodsprocess_print", "ProcessID", id, false);
      // An order without a header row gets an empty map, so later lookups still find its id.
      docs[id] = rows.empty() ? json::value::make_map() : rows.front();
      goods[id] = LoadRowsById("goods_mgr__goodsdetail_print", "ProcessID", id, true);
    }
  } catch (const std::exception&) {
    ShowMessage(false, kLoadFailed, nullptr);
    return false;
  }
  return true;
}

bool BuildGoodsProcessPrintPage(const element& root, RenderedDocumentTemplate* out) {
  return BuildDocumentPrintPage(kGoodsProcessPrint, root, std::wstring(), out);
}

bool PrintGoodsProcessNow(const PrintDocumentMap& docs, const PrintGoodsMap& goods, win::HWND owner,
                          const std::vector<int>& ids) {
  return PrintDocumentsNow(kGoodsProcessPrint, docs, goods, owner, ids, std::wstring(), nullptr);
}

// With the switch at 0 the orders print directly; any other value opens the preview, which loads
// its own data. True means that the direct print succeeded or the preview closed with 1.
bool PrintGoodsProcessOrder(std::vector<int>& ids, win::HWND owner) {
  if (ReadPrintPreviewSwitch(kPreviewKey) != 0)
    return RunWindowModalByName("GoodsProcessPrintWindow", owner, &ids, nullptr) == 1;
  PrintDocumentMap docs;
  PrintGoodsMap goods;
  if (!LoadGoodsProcessPrintData(ids, docs, goods)) return false;
  return PrintGoodsProcessNow(docs, goods, owner, ids);
}

// ---- preview window ----

const WindowClassRegistration& CGoodsProcessPrintWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProcessPrintWindow",
                                         "CGoodsProcessPrintWindow",
                                         L"goods_mgr/goods_process/goods_process_print.html",
                                         L"货品加工单",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

// Loads once into docs_ and goods_, which the print button uses again, so paper and preview come
// from the same data. The page template is built once and then filled for each id in the caller's
// order.
void CGoodsProcessPrintWindow::OnParams(std::vector<int>& ids) {
  if (!LoadGoodsProcessPrintData(ids, docs_, goods_)) return;
  try {
    RenderedDocumentTemplate tpl;
    if (!BuildGoodsProcessPrintPage(FindCtrl(this, L"body"), &tpl)) return;
    const bool sumRow = BasicTools::GetSysConfigInt(kGoodsProcessPrint.sumRowSwitch) == 1;
    element list = FindCtrl(this, L"#process_list");
    for (int id : ids) FillPrintDocument(kGoodsProcessPrint, list, tpl, id, docs_, goods_, sumRow);
  } catch (const std::exception&) {
    ShowMessage(false, kLoadFailed, hwnd());
  }
}

bool CGoodsProcessPrintWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &CGoodsProcessPrintWindow::OnPrintClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK,
               &CGoodsProcessPrintWindow::OnPrinterSetting),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsProcessPrintWindow::OnPrintClick() {
  // Closes with 1 only after a successful print; otherwise the window stays open and the user can
  // change the printer and try again.
  if (params_ && PrintGoodsProcessNow(docs_, goods_, hwnd(), *params_)) CloseWithResult(this, 1);
}

void CGoodsProcessPrintWindow::OnPrinterSetting() {
  int kind = kProcessPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

QV_REGISTER_WINDOW(CGoodsProcessPrintWindow);
