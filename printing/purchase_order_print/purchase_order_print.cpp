// Purchase order bills: loading, the print at once with its log and the preview window.
#include "printing/purchase_order_print/purchase_order_print.h"

#include <exception>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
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

constexpr const wchar_t* kOrderLoadFailed = L"信息加载失败，无法打印！";
// Looked up exactly as spelled, so the letters have to stay as they are.
constexpr const char* kOrderPreviewKey = "pruchase_stock_bprint_preview";

// Written by PrintPurchaseOrders and read later by the preview window and the print, so both work
// with the same size.
std::wstring g_orderPictureSize;

// Number 0 returns the base unchanged; base "print_purchase_order_data" with 2 gives
// "print_purchase_order_data-2".
std::string OrderKeyWithNumber(const char* base, int n) {
  std::string key = base;
  if (n != 0) key += "-" + std::to_string(n);
  return key;
}

// One bound statement for every printed order, in list order.
void WriteOrderPrintLog(win::HWND owner, const std::vector<int>& ids) {
  // An empty list would leave a statement that ends at VALUES, so nothing is sent.
  if (ids.empty()) return;
  std::string sql = "INSERT INTO g_purchase_log(OrderID, OperatorID, LogDetail)VALUES";
  db::SqlValues values;
  const int uid = BasicTools::GetCurrentUserId();
  // The first group has no comma before it. Two orders 3 and 8 give two groups and the values 3,
  // uid, 8, uid, in the order of the named columns.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    sql += i ? ",(?,?,'打印采购单')" : "(?,?,'打印采购单')";
    values.emplace_back(ids[i]);
    values.emplace_back(uid);
  }
  try {
    ExecuteWithValues(*CreateDbConnection(), sql, values);
  } catch (const std::exception&) {
    // the bills are on paper already; only the log is missing
    ShowMessage(false, L"网络错误，请重试", owner);
  }
}

}  // namespace

std::string PurchaseOrderTemplateKey(int n) { return OrderKeyWithNumber("print_purchase_order_data", n); }
std::string PurchaseOrderSumRowKey(int n) { return OrderKeyWithNumber("print_purchase_order_bshowcollect", n); }

// kind keeps raw pointers into templateKey and sumRowKey. Members are built in the order they are
// declared, so both strings must stay declared before kind. A copy's kind would still point into
// the strings of the first object, which is why copying is deleted. The remaining values are given
// by position and must follow the members of DocumentPrintKind.
PurchaseOrderPrintKind::PurchaseOrderPrintKind(int n)
    : templateKey(PurchaseOrderTemplateKey(n)),
      sumRowKey(PurchaseOrderSumRowKey(n)),
      kind{templateKey.c_str(),
           L"打印模板未设置",
           L"模板纸张大小未设置",
           &RenderDocumentBillBlock,
           true,
           true,
           "purchase_order_print_detail",
           "purchase_order_print_goods_detail",
           L"#trade_list",
           sumRowKey.c_str(),
           L"purchase/purchase_print/purchase_order_print_new.html",
           kPurchaseOrderPrinter,
           L"打印机设置错误",
           kOrderLoadFailed,
           L"采购单-",
           "OrderNO",
           0,
           30,
           0,
           40} {}

const std::wstring& PurchaseOrderPictureSize() { return g_orderPictureSize; }

// The same two detail names stand in PurchaseOrderPrintKind, so change them together. "OrderID"
// names the key here, where the arrival orders use "AOrderID".
bool LoadPurchaseOrdersForPrint(const std::vector<int>& ids, PrintDocumentMap& docs, PrintGoodsMap& goods) {
  return LoadPrintDocuments(ids, "purchase_order_print_detail", "purchase_order_print_goods_detail", "OrderID",
                            kOrderLoadFailed, docs, goods);
}

bool PrintPurchaseOrderBills(win::HWND owner, const std::vector<int>& ids, const PrintDocumentMap& docs,
                             const PrintGoodsMap& goods, int n) {
  // Has to live until PrintDocumentsNow returns, because k.kind points into its strings.
  const PurchaseOrderPrintKind k(n);
  // The log writer returns nothing, so a failed log cannot turn a finished print into a failure.
  return PrintDocumentsNow(k.kind, docs, goods, owner, ids, g_orderPictureSize, nullptr, &WriteOrderPrintLog);
}

bool PrintPurchaseOrders(win::HWND parent, int n, std::vector<int>& ids, const element* list) {
  const int preview = ReadPrintPreviewSwitch(kOrderPreviewKey);
  try {
    g_orderPictureSize = qv::Utf8ToWide(BasicTools::GetSysConfig("trade_sendbillImageSize"));
  } catch (const std::exception&) {
    // Drops the size of an earlier print instead of reusing it when the setting cannot be read.
    g_orderPictureSize.clear();
  }
  if (preview != 0) {
    PrintRequestRecord request;
    // A caller without a list passes null, which becomes an empty element. n travels in the
    // request, so the window lays out and prints with the same template number.
    MakePrintRequest(request, &ids, list ? *list : element(), n);
    // The window closes with 1 only after a successful print, so closing it any other way returns
    // false.
    return RunWindowModalByName("PurchaseOrderPrintWindow", parent, &request, nullptr) == 1;
  }
  PrintDocumentMap docs;
  PrintGoodsMap goods;
  // A failed load ends here, before anything reaches the printer or the log.
  if (!LoadPurchaseOrdersForPrint(ids, docs, goods)) return false;
  return PrintPurchaseOrderBills(parent, ids, docs, goods, n);
}

// ---- preview window ----

const WindowClassRegistration& CPurchaseOrderPrintWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseOrderPrintWindow",
                                         "CPurchaseOrderPrintWindow",
                                         L"purchase/purchase_print/purchase_order_print.html",
                                         L"打印采购单",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CPurchaseOrderPrintWindow::OnParams(PrintRequestRecord& request) {
  std::vector<int>* ids = std::get<0>(request);
  // Leaving early keeps loaded_ false, and OnPrint then refuses to print.
  if (!ids || !LoadPurchaseOrdersForPrint(*ids, docs_, goods_)) return;
  try {
    // Stays in scope for the build and all the fills below, which read the keys it owns.
    const PurchaseOrderPrintKind k(std::get<2>(request));
    RenderedDocumentTemplate tpl;
    if (!BuildDocumentPrintPage(k.kind, FindCtrl(this, L"body"), g_orderPictureSize, &tpl)) return;
    // One reading serves every order, so the sum row appears on all of them or on none.
    const bool sumRow = BasicTools::GetSysConfigInt(k.sumRowKey.c_str()) == 1;
    element list = FindCtrl(this, L"#trade_list");
    for (int id : *ids) FillPrintDocument(k.kind, list, tpl, id, docs_, goods_, sumRow);
    // Set last, so that a failed template build or an exception halfway through the orders also
    // leaves the window unable to print.
    loaded_ = true;
  } catch (const std::exception&) {
    ShowMessage(false, kOrderLoadFailed, hwnd());
  }
}

bool CPurchaseOrderPrintWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseOrderPrintWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK, &W::OnPrinterSetting),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPurchaseOrderPrintWindow::OnPrint() {
  // Without a request or its ids there is nothing to print, and the dereferences below would fail.
  if (!params_ || !std::get<0>(*params_)) return;
  // bills that never loaded would print empty
  if (!loaded_) {
    ShowMessage(false, kOrderLoadFailed, hwnd());
    return;
  }
  // Prints the maps filled in OnParams, so the paper shows the data that was previewed. The window
  // closes only on success; otherwise it stays open for another try.
  if (PrintPurchaseOrderBills(hwnd(), *std::get<0>(*params_), docs_, goods_, std::get<2>(*params_)))
    CloseWithResult(this, 1);
}

void CPurchaseOrderPrintWindow::OnPrinterSetting() {
  // The dialog reads the kind through this pointer as an int, and the local outlives the modal
  // call.
  int kind = kPurchaseOrderPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

QV_REGISTER_WINDOW(CPurchaseOrderPrintWindow);
