/*
 * Prepares the waybills of the given orders, previews them, prints them as one job and marks the
 * orders as printed. OnParams loads template, background and print data and checks each document;
 * it leaves the results in template_, orderRows_ and goodsRows_, which printing reads without
 * loading them again. OnPrint, reached from the button or directly from OnParams when the preview
 * is off, chooses between two ways of printing. Both start with PrintPreamble, which makes the
 * checks and fills run_, and end with MarkPrinted and result 1. printSent_ keeps one window from
 * sending its job twice.
 */
#include "printing/waybill/trade_express_window.h"

#include <soci/soci.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/entry/launcher_info.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "app/binding/record_binding.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/shell.h"
#include "services/basic_tools/current_user.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_printer/print_batch_no.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_print/list_print.h"
#include "services/pictures/goods_pictures.h"
#include "services/trade_utils/print_data.h"
#include "services/waybill_print/platform_print_data.h"
#include "services/waybill_print/waybill_marks.h"
#include "services/waybill_print/waybill_print_data.h"
#include "services/waybill_print/waybill_run.h"
#include "services/waybill_template/waybill_template.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kNetworkError = L"网络错误，请重试";
constexpr const wchar_t* kNothingInTemplate = L"模板没有可打印的内容";
constexpr const wchar_t* kNothingToPrint = L"没有可打印的物流单";
constexpr const wchar_t* kMarksLost = L"物流单已打印，但打印标记保存失败，请勿重复打印";
constexpr const wchar_t* kUnknownOrders = L"以下订单已不存在，未保存打印标记：";

// A function-local static is built on first use, so the map exists whenever it is first touched,
// whatever the order of static initialisation.
std::map<int, LogisticTypeRecord>& LogisticTypes() {
  static std::map<int, LogisticTypeRecord> cache;
  return cache;
}
// Kept apart from the map so that a table without rows also counts as read and is not queried at
// each lookup.
bool g_logisticTypesLoaded = false;

// Logistics settings change with the account: a new login reads them again.
const BasicTools::LoginStateReset kResetLogisticTypes([] {
  LogisticTypes().clear();
  g_logisticTypesLoaded = false;
});

// A missing key and a NULL value both come back as empty text. Database errors are thrown on to
// the caller, and the callers here catch them.
std::string TradeExpressLocalText(const std::string& key) {
  std::string v;
  soci::indicator ind = soci::i_null;
  soci::session& s = LocalConfigSession();
  s << "select value from config where key=?", soci::use(key), soci::into(v, ind);
  return s.got_data() && ind == soci::i_ok ? v : std::string();
}

// Accepts a number or its text. Only an absent, empty or differently typed field gives `missing`;
// text is read up to the first non-digit, so "12a" gives 12 and "abc" gives 0.
int TradeExpressRowInt(const json::value& row, const char* name, int missing) {
  json::value v = GetJsonRowField(name, row);
  if (v.is_int32()) return v.get(0);
  if (v.is_string() && !v.get_chars().empty()) return std::wcstol(v.get_chars().c_str(), nullptr, 10);
  return missing;
}

}  // namespace

const LogisticTypeRecord* FindLogisticType(int logisticId) {
  if (!g_logisticTypesLoaded) {
    // Read into a local map first: if the query throws, the cache and its flag are unchanged and
    // the next call tries again.
    std::map<int, LogisticTypeRecord> read;
    ForEachServerRow("SELECT LogisticID, LogisticType, ErpLogisticCode FROM g_cfg_logisticlist ",
                     [&](const soci::row& r) {
                       read[static_cast<int>(db::CellInt(r, 0))] = {static_cast<int>(db::CellInt(r, 1)),
                                                                    qv::Utf8ToWide(db::CellText(r, 2))};
                       return true;
                     });
    LogisticTypes() = std::move(read);
    g_logisticTypesLoaded = true;
  }
  auto it = LogisticTypes().find(logisticId);
  // The pointer leads into the cache and is void once a new login clears it, so use it at once and
  // do not store it. An unknown id gives nullptr.
  return it == LogisticTypes().end() ? nullptr : &it->second;
}

std::wstring WaybillBackgroundFile(const std::wstring& billStyle, const std::wstring& programFolder) {
  // a file name only: whatever a template names, the picture comes from this folder
  std::wstring base = billStyle.substr(billStyle.find_last_of(L"/\\") == std::wstring::npos
                                           ? 0
                                           : billStyle.find_last_of(L"/\\") + 1);
  // "." and ".." name folders, not pictures. An empty programFolder would make the path relative,
  // to be looked up in whatever the current directory is.
  if (base.empty() || base == L"." || base == L".." || programFolder.empty()) return {};
  namespace fs = std::filesystem;
  fs::path file = fs::path(qv::WideToUtf8(programFolder)) / "images" / "express" / qv::WideToUtf8(base);
  std::error_code ec;
  // With the error_code overload a missing file or unreadable folder ends in an empty result
  // instead of an exception.
  if (!fs::is_regular_file(file, ec)) return {};
  return qv::Utf8ToWide(file.string());
}

const WindowClassRegistration& CTradeExpressWindow::Registration() {
  static const WindowClassRegistration r{"TradeExpressWindow",
                                         "CTradeExpressWindow",
                                         L"trade/trade_print/trade_express.html",
                                         L"打印物流单",
                                         900,
                                         650,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

// The printer is remembered per logistics company in the local config, under "logistic_12_printer"
// for id 12. A failed read is told and then treated like a printer not yet chosen.
void CTradeExpressWindow::FillPrinters(int logisticId) {
  std::vector<std::wstring> printers;
  EnumPrinterNames(&printers);
  AppendOptionElements(printers, FindCtrl(this, L"#sel_printer_setting > popup"));
  std::string remembered;
  try {
    remembered = TradeExpressLocalText("logistic_" + std::to_string(logisticId) + "_printer");
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
  if (!remembered.empty()) {
    printer_ = qv::Utf8ToWide(remembered);
    SetCtrlText(this, L"#sel_printer_setting", printer_);
  } else {
    // nothing chosen yet: the box says so instead of standing empty
    SetCtrlText(this, L"#sel_printer_setting", L"");
    // printer_ is empty here, so PrintPreamble has nothing to compare the box with; the raised
    // flag makes it save the first choice.
    printerChanged_ = true;
  }
}

bool CTradeExpressWindow::LoadTemplate(const WaybillPrintParams& params, std::wstring* billStyle,
                                       std::wstring* billData) {
  // A TemplateID of 1 or more takes that named template; otherwise the one stored with the
  // logistics company is used.
  const bool chosen = params.TemplateID >= 1;
  bool found = false;
  ForEachServerRow(
      chosen ? "SELECT billStyle,billData,TemplateName FROM g_cfg_logistictemplate WHERE TemplateID=:LogisticID"
             : "SELECT billStyle,billData,LogisticName FROM g_cfg_logisticlist WHERE LogisticID=:LogisticID",
      [&](const soci::row& r) {
        *billStyle = qv::Utf8ToWide(db::CellText(r, 0));
        *billData = qv::Utf8ToWide(db::CellText(r, 1));
        // Kept for MarkPrinted, which passes it along with the print marks: the template's name
        // or, without a chosen template, the company's.
        templateName_ = qv::Utf8ToWide(db::CellText(r, 2));
        found = true;
        return false;
      },
      {db::SqlValue(chosen ? params.TemplateID : params.LogisticID)});
  // The placeholder is called :LogisticID in both statements, though the first one receives the
  // template id. Without a matching row the outputs keep their values and the result is false.
  return found;
}

// Checks one order and lets the platform loaders complete its row in place. On false the user has
// been told and the window already closed with result 2, so the caller has to stop at once.
bool CTradeExpressWindow::CheckDocument(const WaybillPrintParams& params, json::value& row) {
  const LogisticTypeRecord* type = FindLogisticType(params.LogisticID);
  // Depends on the logistics company alone, so each row of a run sets the same value; MarkPrinted
  // passes it on.
  printFlag_ = type && type->LogisticType == 7 ? L"0" : L"1";
  const int shopType = TradeExpressRowInt(row, "ShopType", -1);
  if (type && type->ErpLogisticCode == L"YIXUN" && shopType != 15) {
    ShowMessage(false, L"店铺类型与物流公司不匹配", hwnd());
    CloseWithResult(this, 2);
    return false;
  }
  // Only these two sources load the data for shop type 15. The shop type 7 case below does not
  // look at the source.
  const bool orders =
      params.source == WaybillPrintSource::Orders || params.source == WaybillPrintSource::ExtraPackages;
  bool ok = true;
  if (orders && shopType == 15) ok = LoadYixunPrintData(row);
  if (ok && shopType == 7 && TradeExpressRowInt(row, "ChargeType", -1) == 4) ok = LoadDangdangPrintData(row);
  if (!ok) {
    // A loader that fails leaves its reason in the row's msg field.
    json::value msg = row.get_item("msg");
    ShowMessage(false, msg.is_string() ? msg.get_chars() : std::wstring(), hwnd());
    win::SetFocus(hwnd());
    CloseWithResult(this, 2);
    return false;
  }
  return true;
}

void CTradeExpressWindow::OnParams(WaybillPrintParams& params) {
  // Set back first, because these fields would otherwise carry the state of an earlier print into
  // this one.
  printSent_ = false;
  printFlag_ = L"1";
  logisticId_ = params.LogisticID;
  source_ = params.source;
  callerList_ = params.ListElement;
  composer_.ResetGoodsBlock();
  FillPrinters(params.LogisticID);
  try {
    std::wstring billStyle, billData;
    LoadTemplate(params, &billStyle, &billData);
    std::wstring folder = qv::Utf8ToWide(LauncherFolder().string());
    if (folder.empty()) folder = win::GetProgramFolder();
    background_ = WaybillBackgroundFile(billStyle, folder);
    // No local picture was found for the bill style; the composer is told so through
    // defaultBackground.
    remoteBackground_ = background_.empty();
    if (remoteBackground_) {
      // the stand-in picture is a workstation setting, fetched over http(s) only
      std::wstring url;
      // A setting that cannot be read leaves url empty. It then fails both prefix tests, and the
      // waybill is shown without a background.
      try {
        url = qv::Utf8ToWide(TradeExpressLocalText("trade_express_default_background"));
      } catch (const std::exception&) {
      }
      if (url.rfind(L"http://", 0) == 0 || url.rfind(L"https://", 0) == 0)
        background_ = GetLocalPicturePath(url, element(), true, false, true);
    }
    // Both forms are kept: the print engine takes the raw text with each order, while the checks,
    // the page setup and the composer use the parsed value.
    templateText_ = billData;
    auto parsed = ParseWaybillTemplateValue(billData);
    template_ = parsed ? *parsed : json::value();

    WaybillPrintData data;
    // A template that did not parse is replaced by an empty map for the loader. On false no row
    // has been stored, so nothing is shown or printed.
    if (!LoadWaybillPrintData(params, template_.is_map() ? template_ : json::value::make_map(), data, hwnd()))
      return;
    goodsDetail_ = data.goodsDetail;
    goodsRows_ = std::move(data.goodsRows);
    specSeparator_ = data.specSeparator;

    bool preview = ReadPrintPreviewSwitch("trade_bPrintExpressPreview") != 0;
    // The caller can switch the preview off but not on: noPreview overrides the setting, while 0
    // leaves the setting in force.
    if (params.noPreview != 0) preview = false;

    json::value codes = TradeUtils::LoadTopPackageCodes(data.shopIds);
    json::value status = codes.get_item("status");
    // Only an integer status of 0 lets the run go on; a missing or differently typed status stops
    // it before any panel or page is made.
    if (!status.is_int() || status.get(0LL) != 0) {
      json::value msg = codes.get_item("msg");
      ShowMessage(false, msg.is_string() ? msg.get_chars() : std::wstring(), hwnd());
      return;
    }

    // The composer works from these fields, so they are filled before the first
    // ComposeOrderWaybill call in the loop.
    composer_.root = root();
    composer_.owner = hwnd();
    composer_.tmpl = template_;
    // the view shows a local picture by its file address only: a bare path would be
    // read against the page's own address and show a broken picture
    composer_.background = background_.empty() || background_.rfind(L"file://", 0) == 0
                               ? background_
                               : L"file://" + background_;
    composer_.defaultBackground = remoteBackground_;
    composer_.source = params.source;
    element container = FindCtrl(this, L"#panel");
    element model = FindCtrl(this, L".temp > .panel");
    int seq = 0;
    // Follows the caller's order, not that of the loaded rows. An id without a row is skipped and
    // uses up no number: for 5, 8, 9 with 8 missing, 5 gets SeqNO 1 and 9 gets 2.
    for (int id : params.TradeIDs) {
      auto found = std::find_if(data.rows.begin(), data.rows.end(),
                                [&](const json::value& r) { return TradeExpressRowInt(r, "TradeID", 0) == id; });
      if (found == data.rows.end()) continue;
      json::value row = *found;
      SetJsonRowField("SeqNO", row, json::value(++seq));
      // every document is checked and completed, previewed or not, before anything prints
      if (!CheckDocument(params, row)) return;
      // Stored only after CheckDocument has completed the row, since printing uses orderRows_ as
      // it stands.
      orderRows_.push_back(row);
      if (!preview || !container || !model) continue;
      element panel = model.clone();
      container.append(panel);
      // Panels past this limit stay uncomposed to keep the preview short, but their rows are
      // already in orderRows_ and are printed like the others.
      if (seq > kMaxComposedWaybills) continue;
      std::vector<json::value> goods;
      if (goodsDetail_) {
        auto g = goodsRows_.find(id);
        if (g != goodsRows_.end()) goods = g->second;
      }
      composer_.ComposeOrderWaybill(goods, panel, row);
    }
    // the preview says what 打印 would: empty panels would pass for blank paper
    if (preview && container && !WaybillTemplatePrintsData(template_, orderRows_)) {
      while (container.children_count() > 0) container.child(0).destroy();
      element note = element::create(*container.document(), L"div", kNothingInTemplate);
      note.set_attribute(L"class", L"nothing");
      container.append(note);
    }
    // Reached only once every found row has passed CheckDocument, so a refused order cannot leave
    // half of a batch printed.
    if (!preview) OnPrint();
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
}

bool CTradeExpressWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &CTradeExpressWindow::OnPrint),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeExpressWindow::Tell(const wchar_t* text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

// The gate both print paths pass before a printer is opened. It tells the user about each refusal
// itself, so on false the caller just returns.
bool CTradeExpressWindow::PrintPreamble() {
  if (printSent_) {
    SendPrintTrace(L"已点击过打印按钮");
    Tell(L"已点击过打印按钮,请确认文档是否已发送到打印机!\r\n如果需要重新发送到打印机,请关闭预览窗口重新打印!");
    return false;
  }
  // Built anew for each press, so nothing of a refused attempt is carried over.
  run_ = Run();
  run_.printer = GetCtrlText(this, L"#sel_printer_setting");
  // Compares the box with the remembered printer. Once raised, the flag stays up for the life of
  // the window.
  if (!printer_.empty() && printer_ != run_.printer) printerChanged_ = true;
  run_.numbering = ReadLocalConfigInt("trade_bUse_SortNO_to_PrintOrder", 0) != 0;
  // The choice is saved even if a later check refuses the run. A failed save is told but does not
  // stop the printing.
  if (printerChanged_) {
    try {
      std::string key = "logistic_" + std::to_string(logisticId_) + "_printer";
      std::string value = qv::WideToUtf8(run_.printer);
      LocalConfigSession() << "insert or replace into config(key,value)  values(?,?)", soci::use(key),
          soci::use(value);
    } catch (const std::exception&) {
      Tell(kNetworkError);
    }
  }
  if (source_ == WaybillPrintSource::Orders) {
    try {
      if (BasicTools::GetSysConfigInt("trade_bPreventPrintTwice") != 0) {
        std::vector<int> ids;
        for (const json::value& row : orderRows_) ids.push_back(TradeExpressRowInt(row, "TradeID", 0));
        // An empty list would also produce "IN()", which is not valid SQL.
        if (ids.empty()) {
          Tell(L"无效的待打印订单!");
          return false;
        }
        const bool overTrade = BasicTools::GetSysConfigInt("trade_overtrade_bPreventPrintTwice") != 0;
        CErrorList errors(L"打印失败原因列表");
        errors.SetHeader(L"订单编号", L"错误原因");
        // Finds those orders of this run that already carry the mark; ids 3 and 7 give "IN(3,7)".
        // A single hit refuses the whole run, and the list names the orders concerned.
        ForEachServerRow("SELECT TradeID, TradeNO, bPrintExpress FROM g_trade_tradelist WHERE TradeID IN(" +
                             JoinIntsA(",", ids) + ") AND bPrintExpress=1 " +
                             (overTrade ? " AND TradeStatus<>11" : ""),
                         [&](const soci::row& r) {
                           if (db::CellInt(r, 2) != 0)
                             errors.AddRow(qv::Utf8ToWide(db::CellText(r, 1)), L"物流单已打印,请确认!");
                           return true;
                         });
        if (!errors.Rows.empty()) {
          SendPrintTrace(L"存在已打印的物流单");
          Tell(L"存在已打印的物流单,请确认后重新打印!");
          ShowErrorList(errors, hwnd());
          return false;
        }
      }
    } catch (const std::exception& e) {
      // If the check cannot be made, printing is refused: unlike a lost printer choice, a second
      // waybill for the same order does harm.
      Tell((L"检测订单是否重复打印出现异常:" + qv::Utf8ToWide(e.what())).c_str());
      return false;
    }
  }
  const WaybillPaper paper = ReadWaybillPaper(template_);
  if (paper.templateWidth <= 0 || paper.templateHeight <= 0) {
    Tell(L"物流模板未正确设置，请先设置");
    return false;
  }
  // the paper goes to the printer in tenths of a millimetre as a short
  if (paper.paperWidth < 1 || paper.paperHeight < 1 || paper.paperWidth > 32767 || paper.paperHeight > 32767) {
    Tell(L"打印纸大小未设置");
    return false;
  }
  // a waybill with no receiver and no number on it is no waybill: nothing is sent or marked
  if (!WaybillTemplatePrintsData(template_, orderRows_)) {
    Tell(kNothingInTemplate);
    return false;
  }
  // The page setup enters run_ only after all checks have passed; OpenRunPrinter and the offsets
  // depend on it.
  run_.paperWidth = paper.paperWidth;
  run_.paperHeight = paper.paperHeight;
  run_.left = paper.left;
  run_.top = paper.top;
  return true;
}

bool CTradeExpressWindow::MarkPrinted(const std::vector<int>& ids, const std::wstring& batchNo) {
  // Other sources carry no marks here. True lets the caller go on and close the window as after a
  // normal run.
  if (source_ != WaybillPrintSource::Orders) return true;
  WaybillMarkRequest mark;
  mark.tradeIds = ids;
  mark.printFlag = printFlag_;
  mark.batchNo = batchNo;
  mark.form = WaybillLogForm::PrintWindow;
  mark.name = templateName_;
  mark.list = callerList_;
  mark.numbering = run_.numbering;
  std::vector<int> unknown;
  try {
    unknown = MarkWaybillsPrinted(mark);
  } catch (const std::exception&) {
    // The paper is out but the marks are not stored. On false the caller leaves the window open
    // with printSent_ still set, so another press is refused.
    Tell(kMarksLost);
    return false;
  }
  // Orders that no longer exist are only reported, for example as "3,7"; the run still counts as
  // successful.
  if (!unknown.empty()) {
    std::wstring list;
    for (int id : unknown) list += (list.empty() ? L"" : L",") + std::to_wstring(id);
    Tell((std::wstring(kUnknownOrders) + list).c_str());
  }
  return true;
}

namespace {

// The printer, its paper settings and a device context of one run, released on every
// way out.
struct RunPrinter {
  win::HANDLE handle = nullptr;
  std::unique_ptr<win::DEVMODEW> paper;
  win::HDC dc = nullptr;
  // The device context goes before the printer handle. The paper settings outlive both, since
  // members are destroyed after this body has run.
  ~RunPrinter() {
    DeleteDcHandle(&dc);
    ClosePrinterHandle(&handle);
  }
};

// Opens the run's printer with its paper size; the message to tell when that fails,
// else nullptr.
const wchar_t* OpenRunPrinter(RunPrinter& printer, const std::wstring& name, int paperWidth, int paperHeight) {
  if (name.empty()) {
    SendPrintTrace(L"未选择打印机");
    return L"请选择打印机！";
  }
  if (!OpenPrinterByName(&printer.handle, name)) {
    SendPrintTrace(L"打印机故障");
    return L"打印机故障！";
  }
  // The casts rely on the range check in PrintPreamble: unchecked, 40000 would become -25536 as a
  // short. If this step fails, the handle opened above stays in `printer`, whose destructor closes
  // it.
  printer.paper = CreatePaperDevMode(printer.handle, static_cast<short>(paperWidth), static_cast<short>(paperHeight),
                                     win::DMORIENT_PORTRAIT);
  if (!printer.paper) {
    SendPrintTrace(L"设置打印机页大小失败");
    return L"设置打印机页大小失败";
  }
  return nullptr;
}

}  // namespace

void CTradeExpressWindow::OnPrint() {
  try {
    // Read at each press. If the setting cannot be read, neither path is taken and nothing is
    // printed; the same catch covers PrintPerOrder.
    if (WaybillPrintPerOrder()) {
      PrintPerOrder();
      return;
    }
  } catch (const std::exception&) {
    Tell(kNetworkError);
    return;
  }
  PrintDocumentMode();
}

// Builds the pages of all orders in the engine first and opens the printer only then, so a failure
// while building leaves no job behind.
void CTradeExpressWindow::PrintDocumentMode() {
  if (!PrintPreamble()) return;
  CListPrint engine;
  if (!engine.LoadPage(template_)) {
    Tell(L"物流模板未正确设置，请先设置");
    return;
  }
  const std::wstring batchNo = MakePrintBatchNo();
  std::vector<int> ids;
  // Start values that the first id replaces: 12, 7, 30 end as 7 and 30, the range that names the
  // print job.
  int smallest = 2147483647, largest = 0;
  for (json::value& row : orderRows_) {
    const int id = TradeExpressRowInt(row, "TradeID", 0);
    // Set before the pages are built so that they can show the number. All rows share one batch
    // number, and the marks get the same one.
    SetJsonRowField("PrintBatchNO", row, json::value(batchNo));
    std::vector<json::value> goods;
    if (goodsDetail_) {
      auto g = goodsRows_.find(id);
      if (g != goodsRows_.end()) goods = g->second;
    }
    // goods stays empty when the template has no goods detail or the order has no goods rows; the
    // order still gets its pages.
    engine.AddWaybillPages(row, templateText_, goods);
    smallest = std::min(smallest, id);
    largest = std::max(largest, id);
    ids.push_back(id);
  }
  SendPrintTrace(std::to_wstring(ids.size()));
  if (ids.empty()) {
    Tell(kNothingToPrint);
    return;
  }
  RunPrinter printer;
  if (const wchar_t* refused = OpenRunPrinter(printer, run_.printer, run_.paperWidth, run_.paperHeight)) {
    Tell(refused);
    return;
  }
  // Raised before the job goes out, so that PrintPreamble refuses any further press; only a failed
  // job lowers it again.
  printSent_ = true;
  // The template's own offsets are the starting point; GetWaybillPrintMargins can then adjust them
  // for this company and printer.
  PrintOffsets offsets{run_.left, run_.top};
  GetWaybillPrintMargins(logisticId_, run_.printer.c_str(), &offsets);
  bool cut = false;
  try {
    cut = WaybillCutPerPanel();
  } catch (const std::exception&) {
    // unread, the engine keeps its panels flowing as before
  }
  // Set on every run, false included, because the switch is not part of this engine object and
  // could keep the value of an earlier run.
  SetWaybillOnePagePerPanel(cut);
  if (engine.PrintDocument(WaybillDocumentName(smallest, largest), printer.handle, printer.paper.get(),
                           offsets.left, offsets.top) <= 0) {
    // nothing reached the printer: nothing is marked, and a new press may try again
    printSent_ = false;
    Tell(kPrintJobFailedText);
    return;
  }
  if (!MarkPrinted(ids, batchNo)) return;
  SendPrintTrace(L"打印完成");
  CloseWithResult(this, 1);
}

// Opens the job itself and sends each order's pages straight to the device context instead of
// collecting them first. From StartPrintJob on, a failure may therefore come after some pages.
void CTradeExpressWindow::PrintPerOrder() {
  if (!PrintPreamble()) return;
  CListPrint engine;
  if (!engine.LoadPage(template_)) {
    Tell(L"物流模板未正确设置，请先设置");
    return;
  }
  RunPrinter printer;
  if (const wchar_t* refused = OpenRunPrinter(printer, run_.printer, run_.paperWidth, run_.paperHeight)) {
    Tell(refused);
    return;
  }
  PrintOffsets offsets{run_.left, run_.top};
  GetWaybillPrintMargins(logisticId_, run_.printer.c_str(), &offsets);
  int smallest = 2147483647, largest = 0;
  // A loop of its own, because the job's name needs the smallest and largest id before the first
  // page is printed.
  for (const json::value& row : orderRows_) {
    const int id = TradeExpressRowInt(row, "TradeID", 0);
    smallest = std::min(smallest, id);
    largest = std::max(largest, id);
  }
  if (orderRows_.empty()) {
    Tell(kNothingToPrint);
    return;
  }
  printSent_ = true;
  const std::wstring batchNo = MakePrintBatchNo();
  printer.dc = CreatePrinterDc(&printer.handle, printer.paper.get());
  PrintJobRecord record;
  // Without a device context the || skips StartPrintJob. In both cases no page has been sent yet,
  // so the guard can be lowered for a new try.
  if (!printer.dc || StartPrintJob(printer.handle, record, printer.dc, WaybillDocumentName(smallest, largest),
                                   printer.paper.get(), offsets.left, offsets.top) <= 0) {
    printSent_ = false;
    Tell(kPrintJobFailedText);
    return;
  }
  std::vector<int> ids;
  for (json::value& row : orderRows_) {
    const int id = TradeExpressRowInt(row, "TradeID", 0);
    SetJsonRowField("PrintBatchNO", row, json::value(batchNo));
    std::vector<json::value> goods;
    if (goodsDetail_) {
      auto g = goodsRows_.find(id);
      if (g != goodsRows_.end()) goods = g->second;
    }
    engine.PrintWaybillPages(row, printer.dc, record, templateText_, goods);
    // Collected during the loop but marked only after EndDoc has accepted the job as a whole.
    ids.push_back(id);
  }
  if (win::EndDoc(printer.dc) <= 0) {
    // the spooler dropped the job: nothing is marked, the guard stays as pages may be out
    Tell(kPrintJobFailedText);
    return;
  }
  SendPrintTrace(std::to_wstring(ids.size()));
  if (!MarkPrinted(ids, batchNo)) return;
  SendPrintTrace(L"打印完成");
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CTradeExpressWindow);
