/*
 * Prints a set of returns as bills, at once or from a modal preview. The shared document printing
 * code does the layout and output as described by kSellbackPrint, while this code supplies the
 * data: a detail row and a list of goods rows for each return, both keyed by its id. Those maps
 * have to be loaded before a bill is filled or printed. The picture size is shared state, which
 * PrintSellbacks refreshes before it chooses between preview and print because both paths use it.
 */
#include "printing/sellback_print/sellback_print.h"

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_template/bill_render.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kSellbackLoadFailed = L"信息加载失败，无法打印！";
constexpr const char* kSellbackDetailKey = "sellback_print_detail_info";
constexpr const char* kSellbackGoodsPreKey = "sellback_goods_print_pre_detail_info";
constexpr const char* kSellbackGoodsTradeKey = "sellback_goods_print_trade_detail_info";

// Read by the layout and by the print. PrintSellbacks overwrites it on each call, so a size given
// through SetSellbackPictureSize lasts only until then.
std::wstring g_sellbackPictureSize;

int SellbackRowInt(const json::value& row, const char* name) {
  return ValueToInt(GetJsonRowField(name, row), 0);
}

std::vector<json::value> LoadSellbackGoods(const json::value& detail, int id) {
  const int status = SellbackRowInt(detail, "TradeStatus");
  // before review or after a cancel the exchange exists only as the return's own lines
  const char* key = status == kSellbackCancelled || status == kSellbackWaitReview ? kSellbackGoodsPreKey : kSellbackGoodsTradeKey;
  // soci::use binds by reference, so the parameters need named variables that live until the rows
  // have been read. The id is held twice because the statement takes it under two names,
  // SellbackID and OutSellbackID.
  int stockinWarehouse = SellbackRowInt(detail, "StockinWarehouseID"), sellback = id;
  int warehouse = SellbackRowInt(detail, "WarehouseID"), outSellback = id;
  std::vector<json::value> rows;
  soci::rowset<soci::row> result =
      (PrepareSql(*CreateDbConnection(), key), soci::use(stockinWarehouse, "StockinWarehouseID"),
       soci::use(sellback, "SellbackID"), soci::use(warehouse, "WarehouseID"),
       soci::use(outSellback, "OutSellbackID"));
  int seq = 0;
  for (const soci::row& r : result) {
    json::value map = RowToPrintMap(r);
    // GoodsType 1 prints as 换货 and any other value as 退货.
    SetJsonRowField("GOODSTYPE", map, json::value(SellbackRowInt(map, "GoodsType") == 1 ? L"换货" : L"退货"));
    // Counts from 1 within one return: three lines get 1, 2 and 3, and the next return starts at 1
    // again because `seq` is local.
    SetJsonRowField("SeqNO", map, json::value(++seq));
    rows.push_back(map);
  }
  return rows;
}

// One bound insert for the whole print, at the server's time.
void WriteSellbackPrintLog(win::HWND owner, const std::vector<int>& ids) {
  if (ids.empty()) return;
  try {
    soci::session& s = *CreateDbConnection();
    std::string now;
    // Read once before the rows are built, so all log lines of one print carry the same time.
    RunSql(s, "SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')"), soci::into(now);
    const int uid = BasicTools::GetCurrentUserId();
    std::vector<db::SqlValues> rows;
    // The values must keep the order of the column list in the insert below: return, user, text,
    // time.
    for (int id : ids) rows.push_back({id, uid, L"打印售后退换单", now});
    BasicTools::InsertRowsBound(s, "g_sellback_log", {"SellbackID", "operator", "LogDetail", "LogTime"}, rows);
  } catch (const std::exception&) {
    // the bills are printed; only their log line is missing
    ShowMessage(false, L"网络错误，请重试", owner);
  }
}

}  // namespace

// The initialisers are positional and must follow the member order of DocumentPrintKind. The
// detail key is the same one LoadSellbackPrintData loads with, so a change has to suit both uses.
const DocumentPrintKind kSellbackPrint{
    "print_sellback_data",
    L"打印模板未设置",
    L"模板纸张大小未设置",
    &RenderDocumentBillBlock,
    true,
    true,
    kSellbackDetailKey,
    kSellbackGoodsPreKey,
    L"#trade_list",
    nullptr,
    L"sales_service/salesservice_print/sellback_print_new.html",
    kSellbackPrinter,
    L"打印机设置错误",
    kSellbackLoadFailed,
    L"售后退换单-",
    "SellbackNO",
    0,
    30,
    0,
    40,
};

const std::wstring& SellbackPictureSize() {
  return g_sellbackPictureSize;
}
void SetSellbackPictureSize(const std::wstring& size) {
  g_sellbackPictureSize = size;
}

bool LoadSellbackPrintData(PrintDocumentMap& details, PrintGoodsMap& goods, const std::vector<int>& ids) {
  try {
    for (int id : ids) {
      // The detail row comes first because its status and warehouse ids decide which goods query
      // runs and with what values. An id listed twice is loaded again and replaces its own entry.
      std::vector<json::value> rows = LoadRowsById(kSellbackDetailKey, "SellbackID", id, false);
      // One return without a detail row ends the load for the whole set, so a true result means
      // that each id has an entry in both maps.
      if (rows.empty()) {
        ShowMessage(false, kSellbackLoadFailed, nullptr);
        return false;
      }
      details[id] = rows.front();
      goods[id] = LoadSellbackGoods(rows.front(), id);
    }
  } catch (const std::exception&) {
    ShowMessage(false, kSellbackLoadFailed, nullptr);
    return false;
  }
  return true;
}

bool BuildSellbackBillLayout(const element& root, RenderedDocumentTemplate* out) {
  return BuildDocumentPrintPage(kSellbackPrint, root, g_sellbackPictureSize, out);
}

// Expects maps from a load that returned true. The log writer goes along as a callback, as the
// shared code knows when the bills have been printed.
bool PrintSellbacksNow(win::HWND owner, const PrintGoodsMap& goods, const std::vector<int>& ids,
                       const PrintDocumentMap& details) {
  return PrintDocumentsNow(kSellbackPrint, details, goods, owner, ids, g_sellbackPictureSize, nullptr, &WriteSellbackPrintLog);
}

bool PrintSellbacks(win::HWND owner, std::vector<int>& ids, const element& list) {
  const int preview = ReadPrintPreviewSwitch(kSellbackPreviewKey);
  try {
    g_sellbackPictureSize = qv::Utf8ToWide(BasicTools::GetSysConfig("trade_sendbillImageSize"));
  } catch (const std::exception&) {
    // A failed read doesn't stop the print. The size is cleared because it would otherwise still
    // hold the value of an earlier call.
    g_sellbackPictureSize.clear();
  }
  if (preview != 0) {
    PrintRequestRecord request;
    // The request carries a pointer to the caller's ids, not a copy; the modal run keeps them
    // valid for as long as the window uses them.
    MakePrintRequest(request, &ids, list, -1);
    return RunWindowModalByName("SellbackPrintWindow", owner, &request, nullptr) == 1;
  }
  PrintDocumentMap details;
  PrintGoodsMap goods;
  if (!LoadSellbackPrintData(details, goods, ids)) return false;
  return PrintSellbacksNow(owner, goods, ids, details);
}

// ---- preview window ----

const WindowClassRegistration& CSellbackPrintWindow::Registration() {
  static const WindowClassRegistration r{"SellbackPrintWindow",
                                         "CSellbackPrintWindow",
                                         L"sales_service/salesservice_print/sellback_print.html",
                                         L"打印售后退换单",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CSellbackPrintWindow::OnParams(PrintRequestRecord& request) {
  std::vector<int>* ids = std::get<0>(request);
  if (ids && LoadSellbackPrintData(details_, goods_, *ids)) {
    try {
      // The layout is needed only while the preview is filled. The print button later hands over
      // the loaded data, not this template.
      RenderedDocumentTemplate tpl;
      if (BuildSellbackBillLayout(FindCtrl(this, L"body"), &tpl)) {
        loaded_ = true;
        element list = FindCtrl(this, L"#trade_list");
        // Walks the ids rather than the maps, so the bills appear in the order the caller listed
        // the returns.
        for (int id : *ids) FillPrintDocument(kSellbackPrint, list, tpl, id, details_, goods_, false);
      }
    } catch (const std::exception&) {
      ShowMessage(false, kSellbackLoadFailed, hwnd());
      win::SetFocus(hwnd());
    }
  }
  // a preview that shows nothing offers nothing to print
  if (!loaded_) SetCtrlState(this, L"#btn_print", htmlayout::STATE_DISABLED, 0);
}

bool CSellbackPrintWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackPrintWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrintClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK, &W::OnPrinterSetting),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  // The button map is tried first; what it leaves unhandled goes to the base class.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSellbackPrintWindow::OnPrintClick() {
  // All three are needed: loaded data, a request, and an id list inside it, whose pointer can be
  // null.
  if (!loaded_ || !params_ || !std::get<0>(*params_)) return;
  // Passes on the maps loaded for the preview instead of loading the returns again. The window
  // closes only when the print succeeds.
  if (PrintSellbacksNow(hwnd(), goods_, *std::get<0>(*params_), details_)) CloseWithResult(this, 1);
}

void CSellbackPrintWindow::OnPrinterSetting() {
  // Tells the dialog which printer to set; passed by address, it has to outlive the modal run.
  int kind = kSellbackPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

void CSellbackPrintWindow::OnCancel() {
  // PrintSellbacks counts only 1 as printed, so closing with 2 makes it return false.
  CloseWithResult(this, 2);
}

QV_REGISTER_WINDOW(CSellbackPrintWindow);
