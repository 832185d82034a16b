/*
 * Loads purchase arrival orders and prints them from a template, either at once or through a modal
 * preview. PrintPurchaseAOrder chooses the way, and both ways end in PrintPurchaseAOrderNow, which
 * hands the print kind, the picture size and the log writer to PrintDocumentsNow. The preview
 * window loads its data in OnParams and prints those same maps later, without a second load. The
 * picture size is shared by the whole file and has to be set before a page is built or printed.
 */
#include "printing/purchase_aorder_print/purchase_aorder_print.h"

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_template/bill_render.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kAOrderLoadFailed = L"信息加载失败，无法打印！";
// Looked up exactly as spelled; changing a letter would miss the setting stored under this key.
constexpr const char* kAOrderPreviewKey = "pruchase_stock_aorder_bprint_preview";

// Shared by the page build and the print, so the preview and the paper use the same size. Empty
// until an entry sets it, and again when its setting cannot be read.
std::wstring g_pictureSize;

// One statement for the whole list; every value bound.
bool WriteArrivalLog(win::HWND owner, const std::vector<int>& ids) {
  // Without ids the statement would end at VALUES and be invalid, so having nothing to log counts
  // as success.
  if (ids.empty()) return true;
  std::string sql = "INSERT INTO g_purchase_arrivallog(AOrderID, OperatorID, LogDetail)VALUES";
  db::SqlValues values;
  const int uid = BasicTools::GetCurrentUserId();
  // Each id adds one group and two values in column order. Ids 7 and 9 give "(?,?,...),(?,?,...)"
  // with the values 7, uid, 9, uid.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    sql += i ? ",(?,?,'打印采购到货单')" : "(?,?,'打印采购到货单')";
    values.emplace_back(ids[i]);
    values.emplace_back(uid);
  }
  try {
    ExecuteWithValues(*CreateDbConnection(), sql, values);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", owner);
    return false;
  }
  return true;
}

}  // namespace

// Filled by position, so the order must follow the members of DocumentPrintKind; two swapped
// strings would still compile. The extern declaration in the header is what makes this const
// visible to other sources.
const DocumentPrintKind kPurchaseAOrderPrint{
    "print_purchase_aorder_data",
    L"打印模板未设置",
    L"模板纸张大小未设置",
    &RenderDocumentBillBlock,
    true,
    true,
    "purchase_aorder_print_detail",
    "purchase_aorder_print_goods_detail",
    L"#trade_list",
    "print_purchase_aorder_bshowcollect",
    L"purchase/purchase_print/purchase_aorder_print_new.html",
    kPurchaseAOrderPrinter,
    L"打印机设置错误",
    kAOrderLoadFailed,
    L"采购到货单-",
    "AOrderNO",
    0,
    30,
    0,
    40,
};

const std::wstring& PurchaseAOrderPictureSize() {
  return g_pictureSize;
}
void SetPurchaseAOrderPictureSize(const std::wstring& size) {
  g_pictureSize = size;
}

// The two detail names are also in kPurchaseAOrderPrint, so change them in both places.
bool LoadPurchaseAOrderPrintData(const std::vector<int>& ids, PrintDocumentMap& docs, PrintGoodsMap& goods) {
  return LoadPrintDocuments(ids, "purchase_aorder_print_detail", "purchase_aorder_print_goods_detail", "AOrderID",
                            kAOrderLoadFailed, docs, goods);
}

bool BuildPurchaseAOrderPrintPage(const element& root, RenderedDocumentTemplate* out) {
  return BuildDocumentPrintPage(kPurchaseAOrderPrint, root, g_pictureSize, out);
}

bool PrintPurchaseAOrderNow(const PrintDocumentMap& docs, const PrintGoodsMap& goods, win::HWND owner,
                            const std::vector<int>& ids) {
  return PrintDocumentsNow(kPurchaseAOrderPrint, docs, goods, owner, ids, g_pictureSize, &WriteArrivalLog);
}

bool PrintPurchaseAOrder(win::HWND owner, std::vector<int>& ids, const element& list) {
  // Read before anything is loaded, because with the preview on, the window does its own loading.
  const int preview = ReadPrintPreviewSwitch(kAOrderPreviewKey);
  try {
    g_pictureSize = qv::Utf8ToWide(BasicTools::GetSysConfig("trade_sendbillImageSize"));
  } catch (const std::exception&) {
    // Falls back to no size, so a failed read does not reuse the size of an earlier print.
    g_pictureSize.clear();
  }
  if (preview != 0) {
    PrintRequestRecord request;
    // The request carries a pointer to the caller's ids, which stay alive because the window is
    // modal. The -1 fills the number slot, which this window does not read.
    MakePrintRequest(request, &ids, list, -1);
    // Only a finished print closes the window with 1; any other result is reported as not printed.
    return RunWindowModalByName("PurchaseAOrderPrintWindow", owner, &request, nullptr) == 1;
  }
  PrintDocumentMap docs;
  PrintGoodsMap goods;
  if (!LoadPurchaseAOrderPrintData(ids, docs, goods)) return false;
  return PrintPurchaseAOrderNow(docs, goods, owner, ids);
}

// ---- preview window ----

const WindowClassRegistration& CPurchaseAOrderPrintWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAOrderPrintWindow",
                                         "CPurchaseAOrderPrintWindow",
                                         L"purchase/purchase_print/purchase_aorder_print.html",
                                         L"打印采购到货单",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CPurchaseAOrderPrintWindow::OnParams(PrintRequestRecord& request) {
  std::vector<int>* ids = std::get<0>(request);
  // Stops before the template is built when there are no ids or the load failed; the window itself
  // stays open.
  if (!ids || !LoadPurchaseAOrderPrintData(*ids, docs_, goods_)) return;
  try {
    RenderedDocumentTemplate tpl;
    if (!BuildPurchaseAOrderPrintPage(FindCtrl(this, L"body"), &tpl)) return;
    // Read once, so all documents of one preview agree on having a sum row.
    const bool sumRow = BasicTools::GetSysConfigInt(kPurchaseAOrderPrint.sumRowSwitch) == 1;
    element list = FindCtrl(this, L"#trade_list");
    // Follows the order of the ids: 7, 9 puts document 7 before document 9.
    for (int id : *ids) FillPrintDocument(kPurchaseAOrderPrint, list, tpl, id, docs_, goods_, sumRow);
  } catch (const std::exception&) {
    ShowMessage(false, kAOrderLoadFailed, hwnd());
  }
}

bool CPurchaseAOrderPrintWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &CPurchaseAOrderPrintWindow::OnPrintClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK,
               &CPurchaseAOrderPrintWindow::OnPrinterSetting),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPurchaseAOrderPrintWindow::OnPrintClick() {
  if (!params_ || !std::get<0>(*params_)) return;
  const element keep = std::get<1>(*params_);
  // A failed print leaves the window open, so the user can change the printer and try again.
  if (PrintPurchaseAOrderNow(docs_, goods_, hwnd(), *std::get<0>(*params_))) CloseWithResult(this, 1);
}

void CPurchaseAOrderPrintWindow::OnPrinterSetting() {
  // A real int variable is needed, since the dialog casts the pointer it receives to int* and
  // reads the kind from it. Only the arrival order row is then editable.
  int kind = kPurchaseAOrderPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

QV_REGISTER_WINDOW(CPurchaseAOrderPrintWindow);
