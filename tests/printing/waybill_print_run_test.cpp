// The print button of the waybill print window over a scripted server and the
// PDF-folder printer: the guard, printer choice and memory, the double-print check,
// template and paper checks, both print modes, marks only after the printer took the
// job, empty runs, and the pages read back from the PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/error_list.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "db/sql/id_parts.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/printer.h"
#include "printing/waybill/trade_express_window.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_printer/document_print.h"
#include "services/trade_script_fixture.h"
#include "services/waybill_print/waybill_run.h"
#include "services/window_steps.h"
#include "support/print_fixture.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "support/win_responder.h"

namespace waybill_print_run_test {

using htmlayout::dom::element;
using qvtest::DtiResultSet;
using qvtest::DtiValue;


std::wstring W(const std::string& s) {
  return qv::Utf8ToWide(s);
}

const char kTemplate[] =
    R"({"width":400,"height":300,"page_width":"100","page_height":"150","goods_fields":1,"sprites":[)"
    R"({"field":"SndTo","left":0.1,"top":0.1,"width":0.8,"height":0.2}]})";

// Printers that can vanish after they were listed, or refuse their settings.
class Printers : public win::PdfFolderPrinterService {
 public:
  using PdfFolderPrinterService::PdfFolderPrinterService;
  bool Exists(const std::wstring& name) override { return !gone.count(name) && FakePrinterService::Exists(name); }
  bool GetDefaults(const std::wstring& name, win::DEVMODEW* settings) override {
    return !noSettings.count(name) && FakePrinterService::GetDefaults(name, settings);
  }
  std::set<std::wstring> gone, noSettings;
};

class WaybillPrintRunTest : public qvtest::TradeScriptTest {
 protected:
  void SetUp() override {
    TradeScriptTest::SetUp();
    LoadSqlCatalog();
    SetUiThreadId(win::GetCurrentThreadId());
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    AddResourceLoader(new CBarcodeResLoader());
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    std::filesystem::create_directories(dir_.path() / "pdf");
    printers_ = std::make_unique<Printers>((dir_.path() / "pdf").string());
    for (const wchar_t* name : {L"PDF", L"Label", L"Gone", L"Stiff"}) {
      win::FakePrinterService::Printer p;
      p.name = name;
      p.dpi = 150;
      p.marginTenthsMm = 0;
      printers_->AddPrinter(p);
    }
    printers_->gone.insert(L"Gone");
    printers_->noSettings.insert(L"Stiff");
    previous_ = win::SetPrinterService(printers_.get());
    standIns_.Register("ErrorListWindow", 1,
                       [this](const qvtest::StandInRun&, void* p) { reports_.push_back(*static_cast<CErrorList*>(p)); });
  }
  void TearDown() override {
    ShutdownWindows();
    DrainGuiTasks();
    qvview::ResetViewsForTest();
    win::SetPrinterService(previous_);
    CloseLocalConfigDb();
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    TradeScriptTest::TearDown();
  }
  void PutLocal(const std::string& key, const std::string& value) {
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(key),
        soci::use(value);
  }
  std::string Local(const std::string& key) {
    std::string v;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(key), soci::into(v, ind);
    return LocalConfigSession().got_data() && ind == soci::i_ok ? v : "<none>";
  }

  static DtiResultSet NoRow() { return Rows({{"CFGVALUE", 0}}, {}); }
  static DtiResultSet Value(const char* v) { return Rows({{"CFGVALUE", 0}}, {{DtiValue::Str(v)}}); }

  // The window's loading: template, settings, session values, the orders (with goods
  // rows first when the template has an add-on page), package codes, courier types.
  void ExpectLoad(const std::string& tmpl, const std::vector<int>& ids, int goodsLines = -1) {
    script->Expect("", Rows({{"BILLSTYLE", 0}, {"BILLDATA", 0}, {"LOGISTICNAME", 0}},
                            {{DtiValue::Str(""), DtiValue::Str(tmpl), DtiValue::Str("顺丰")}}));
    // the orders are read in parts of 200, each part with its own settings and statements
    const std::vector<std::vector<int>> parts = ids.empty() ? std::vector<std::vector<int>>{{}} : SplitIds(ids, 200);
    for (const std::vector<int>& part : parts) {
      script->Expect("", NoRow());
      script->Expect("", NoRow());
      script->Expect("Set @TRADE_SEPARATE_WORD=:word");
      script->Expect("set @cfg_goods_fields=:i");
      if (goodsLines >= 0) {
        std::vector<std::vector<DtiValue>> goods;
        for (int id : part)
          for (int i = 1; i <= goodsLines; ++i)
            goods.push_back({DtiValue::Int(id, 6),
                             DtiValue::Str("货品" + std::to_string(id) + "-" + std::to_string(i)), DtiValue::Int(i, 6)});
        script->Expect("", Rows({{"TRADEID", 6}, {"GOODSNAME", 0}, {"SELLCOUNT", 6}}, std::move(goods)));
      }
      std::vector<std::vector<DtiValue>> rows;
      for (int id : part)
        rows.push_back({DtiValue::Int(id, 6), DtiValue::Int(3, 6), DtiValue::Int(1, 6), DtiValue::Int(1, 6),
                        DtiValue::Str("收件人" + std::to_string(id))});
      script->Expect("", Rows({{"TRADEID", 6}, {"SHOPID", 6}, {"SHOPTYPE", 6}, {"CHARGETYPE", 6}, {"SNDTO", 0}},
                              std::move(rows)));
    }
    if (!ids.empty()) script->Expect("", NoRow());  // package codes off
    if (!typesRead_ && !ids.empty())
      script->Expect("SELECT LogisticID, LogisticType, ErpLogisticCode FROM g_cfg_logisticlist ",
                     Rows({{"LOGISTICID", 6}, {"LOGISTICTYPE", 6}, {"ERPLOGISTICCODE", 0}},
                          {{DtiValue::Int(5, 6), DtiValue::Int(1, 6), DtiValue::Str("SF")}}));
    typesRead_ = typesRead_ || !ids.empty();
  }
  void ExpectSetting(DtiResultSet reply = NoRow()) {
    script->Expect("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey", std::move(reply));
  }
  void ExpectTrace() { script->Expect("SET @global_debug_db_trace=:str"); }
  void ExpectMarks(int orders) {
    script->Expect("START TRANSACTION");
    for (int i = 0; i < orders; ++i) script->Expect("", DtiResultSet::Affected(1));
    script->Expect("", DtiResultSet::Affected(orders));
    script->Expect("CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 6, NULL)");
    script->Expect("CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 8, NULL)");
    script->Expect("COMMIT");
  }
  // Opens the window for the ids, chooses the printer (null: leaves the choice), runs
  // `act` after each press; the window's result.
  int Run(const std::vector<int>& ids, const wchar_t* printer, int presses = 1,
          std::function<void(CTradeExpressWindow*, int)> act = {},
          WaybillPrintSource source = WaybillPrintSource::Orders) {
    WaybillPrintParams params;
    params.LogisticID = 5;
    params.TradeIDs = ids;
    params.source = source;
    qvtest::InWindowClosedByHandle("TradeExpressWindow", [=, this](htmlayout::CCoolWindow* w) {
      auto* win = dynamic_cast<CTradeExpressWindow*>(w);
      ASSERT_NE(win, nullptr);
      if (printer) {
        Choose(w, printer);
        EXPECT_EQ(GetCtrlText(w, L"#sel_printer_setting"), printer);
      }
      for (int i = 0; i < presses; ++i) {
        htmlayout::input::Click(qvtest::Find(w, L"#btn_print"));
        if (act) act(win, i);
        if (!win::IsWindow(w->hwnd()) || w->ModalResult != -1) break;
      }
    });
    return RunWindowModalByName("TradeExpressWindow", nullptr, &params, nullptr);
  }
  // The printer choice as the window reads it.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* printer) {
    SetCtrlText(w, L"#sel_printer_setting", printer);
    EXPECT_EQ(GetCtrlText(w, L"#sel_printer_setting"), printer);
  }
  std::vector<std::string> TraceTexts() const {
    std::vector<std::string> out;
    for (const auto& r : script->Requests())
      if (r.sql == "SET @global_debug_db_trace=:str" && !r.UseTexts().empty())
        out.push_back(r.UseTexts()[0].substr(r.UseTexts()[0].find(':') + 1));
    return out;
  }
  std::size_t Holding(const std::string& part) const {
    std::size_t n = 0;
    for (const auto& r : script->Requests()) n += r.sql.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  qvtest::TempDir dir_;
  qvtest::ScriptedResponder boxes_;
  qvtest::StandInWindows standIns_;
  std::vector<CErrorList> reports_;
  std::unique_ptr<Printers> printers_;
  win::PrinterService* previous_ = nullptr;
  bool typesRead_ = false;
};

TEST_F(WaybillPrintRunTest, PaperOffsetsAndDocumentName) {
  struct Case {
    const char* tmpl;
    int width, height, paperWidth, paperHeight, left, top;
  } cases[] = {
      {R"({"width":400,"height":300})", 400, 300, 2310, 1270, 0, 0},
      {R"({"width":400,"height":300,"page_width":"231.05","page_height":"99.99","margin_left":"1.5",)"
       R"("margin_top":"-0.255"})",
       400, 300, 2310, 999, 150, -26},
      {R"({"width":"400","height":300,"page_width":100})", 0, 300, 2310, 1270, 0, 0},
      {R"({"width":400,"height":300,"page_width":"0.05","page_height":"abc"})", 400, 300, 0, 0, 0, 0},
      {R"({"width":400,"height":300,"margin_left":"0.29"})", 400, 300, 2310, 1270, 29, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpl);
    const WaybillPaper p = ReadWaybillPaper(json::value::parse_json(c.tmpl));
    EXPECT_EQ(p.templateWidth, c.width);
    EXPECT_EQ(p.templateHeight, c.height);
    EXPECT_EQ(p.paperWidth, c.paperWidth);
    EXPECT_EQ(p.paperHeight, c.paperHeight);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
  }
  EXPECT_EQ(WaybillDocumentName(1003, 1010), L"物流单-(1003-1010)");
  EXPECT_EQ(WaybillDocumentName(1005, 1005), L"物流单-(1005)");
}

// Document mode end to end: the printer is remembered, the job takes the template's
// paper and the ids' range as its name, then the orders are marked and the window ends
// with 1.
TEST_F(WaybillPrintRunTest, DocumentModePrintsThenMarks) {
  Start();
  ExpectLoad(R"({"width":400,"height":300,"page_width":"231.05","sprites":[)"
             R"({"field":"SndTo","left":0.1,"top":0.1,"width":0.8,"height":0.2}]})",
             {1005, 1003, 1010});
  ExpectSetting();  // print mode
  ExpectSetting();  // double-print check off
  ExpectTrace();    // the count
  ExpectSetting(Value("1"));  // one page per panel
  ExpectMarks(3);
  ExpectTrace();
  EXPECT_EQ(Run({1005, 1003, 1010}, L"Label"), 1);
  ExpectScriptDone();
  EXPECT_EQ(TraceTexts(), (std::vector<std::string>{"3", "打印完成"}));
  ASSERT_EQ(printers_->Jobs().size(), 1u);
  const auto& job = printers_->Jobs()[0];
  EXPECT_EQ(job.printer, L"Label");
  EXPECT_EQ(job.docName, L"物流单-(1003-1010)");
  EXPECT_EQ(job.settings.paperWidth, 2310);
  EXPECT_EQ(job.settings.paperLength, 1270);
  EXPECT_EQ(job.pages, 3);
  EXPECT_EQ(Local("logistic_5_printer"), "Label") << "no printer was remembered: the choice is stored";
  const std::string text = printtest::Shell("pdftotext " + printtest::Quote(printers_->PathOf(job.id)) + " -");
  EXPECT_LT(text.find("收件人1005"), text.find("收件人1003"));
  EXPECT_LT(text.find("收件人1003"), text.find("收件人1010"));
}

// Everything that stops a run before the printer took the job: nothing marked, the
// window stays open.
// What counts as printing something of the documents: a text or barcode sprite of a
// column the rows hold (on the waybill or its add-on page), in any case of its name;
// fixed kinds only as barcodes of such a column.
TEST(WaybillTemplatePrints, ColumnsOfTheRowsCountFixedKindsDoNot) {
  bool ok = false;
  json::value row = json::value::parse_json(R"({"SNDTO":"林晓","STATICPICTURE":"P1","POSTID":null})", &ok);
  ASSERT_TRUE(ok);
  const struct {
    const char* sprites;
    bool prints;
  } cases[] = {
      {R"("sprites":[{"field":"sndto"}])", true},
      {R"("sprites":[{"field":"PostID","barcode":1}])", true},  // an empty number is still the column
      {R"("sprites":[{"field":"StaticPicture","barcode":1}])", true},
      {R"("sprites":[{"field":"StaticPicture","desc":"a.png"},{"field":"PrintDate"},{"field":"Line"}])", false},
      {R"("sprites":[{"field":"ReceiverName"},{"field":""},{"field":3}])", false},
      {R"("sprites":[],"addinfo":{"sprites":[{"field":"SndTo"}]})", true},
      {R"("sprites":"SndTo")", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sprites);
    const json::value tmpl = json::value::parse_json(std::string(R"({"width":400,"height":300,)") + c.sprites + "}", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(WaybillTemplatePrintsData(tmpl, {row}), c.prints);
  }
  EXPECT_TRUE(WaybillTemplatePrintsData(json::value(), {})) << "no rows: the empty run says so itself";
}

TEST_F(WaybillPrintRunTest, RunsThatStopWriteNothing) {
  struct Case {
    const char* name;
    const char* tmpl;
    const wchar_t* printer;
    const wchar_t* message;
    std::vector<std::string> traces;
    bool failJob = false;
  } cases[] = {
      {"no printer", kTemplate, nullptr, L"请选择打印机！", {"1", "未选择打印机"}},
      {"printer cannot open", kTemplate, L"Gone", L"打印机故障！", {"1", "打印机故障"}},
      {"paper refused", kTemplate, L"Stiff", L"设置打印机页大小失败", {"1", "设置打印机页大小失败"}},
      {"template width as text", R"({"width":"400","height":300,"sprites":[]})", L"PDF",
       L"物流模板未正确设置，请先设置", {}},
      {"paper below 1", R"({"width":400,"height":300,"page_width":"0.05","sprites":[]})", L"PDF",
       L"打印纸大小未设置", {}},
      {"job refused", kTemplate, L"PDF", kPrintJobFailedText, {"1"}, true},
      // templates that would print a blank waybill
      {"no sprites", R"({"width":400,"height":300,"sprites":[]})", L"PDF", L"模板没有可打印的内容", {}},
      {"a column the rows lack",
       R"({"width":100,"height":150,"sprites":[{"field":"ReceiverName","left":0.05,"top":0.1,"width":0.4,"height":0.05}]})",
       L"PDF", L"模板没有可打印的内容", {}},
      {"fixed texts, lines and dates only",
       R"({"width":400,"height":300,"sprites":[{"field":"StaticText","desc":"收件人","left":0.1,"top":0.1,"width":0.3,)"
       R"("height":0.1},{"field":"line","left":0.1,"top":0.3,"width":0.8,"height":0.01},{"field":"PrintDate","left":0.1,)"
       R"("top":0.5,"width":0.5,"height":0.1},{"field":"","left":0.1,"top":0.7,"width":0.5,"height":0.1}]})",
       L"PDF", L"模板没有可打印的内容", {}},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    ExpectLoad(c.tmpl, {1001});
    if (first) ExpectSetting();  // the print mode, once per login
    ExpectSetting();             // double-print check off
    for (std::size_t i = 0; i < c.traces.size(); ++i) ExpectTrace();
    if (c.failJob) ExpectSetting();  // one page per panel, read on the first job
    first = false;
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    printers_->SetFailStartDoc(c.failJob);
    bool sentAfter = true;
    int result = Run({1001}, c.printer, 1, [&](CTradeExpressWindow* w, int) { sentAfter = w->PrintSent(); });
    printers_->SetFailStartDoc(false);
    EXPECT_NE(result, 1);
    EXPECT_FALSE(sentAfter) << "nothing reached the printer, a new press may try again";
    ExpectScriptDone();
    EXPECT_EQ(TraceTexts(), c.traces);
    EXPECT_EQ(Holding("UPDATE"), 0u);
    EXPECT_EQ(Holding("g_trade_log"), 0u);
  }
  for (const auto& job : printers_->Jobs()) EXPECT_EQ(job.pages, 0);
}

// An empty run tells so and stays open; nothing is printed in either mode.
TEST_F(WaybillPrintRunTest, AnEmptyRunIsNoPrint) {
  Start();
  ExpectLoad(kTemplate, {});
  ExpectSetting();
  ExpectSetting();
  ExpectTrace();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没有可打印的物流单");
  EXPECT_NE(Run({1001}, L"PDF"), 1);
  ExpectScriptDone();
  EXPECT_TRUE(printers_->Jobs().empty());

  // the check switched on: no rows is refused before anything else
  BasicTools::ResetLoginState();
  typesRead_ = false;
  Start();
  ExpectLoad(kTemplate, {});
  ExpectSetting();
  ExpectSetting(Value("1"));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的待打印订单!");
  EXPECT_NE(Run({1001}, L"PDF"), 1);
  ExpectScriptDone();

  BasicTools::ResetLoginState();
  typesRead_ = false;
  Start();
  ExpectLoad(kTemplate, {});
  ExpectSetting(Value("1"));  // per order
  ExpectSetting();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没有可打印的物流单");
  EXPECT_NE(Run({1001}, L"PDF"), 1);
  ExpectScriptDone();
  EXPECT_TRUE(printers_->Jobs().empty());
}

// One of three orders printed before: its number in the list, nothing printed. With
// the completed-order switch the server leaves status 11 out and all three print.
TEST_F(WaybillPrintRunTest, DoublePrintCheck) {
  const char* check = "SELECT TradeID, TradeNO, bPrintExpress FROM g_trade_tradelist WHERE TradeID IN(1001,1002,1003) "
                      "AND bPrintExpress=1 ";
  Start();
  ExpectLoad(kTemplate, {1001, 1002, 1003});
  ExpectSetting();
  ExpectSetting(Value("1"));
  ExpectSetting();
  script->Expect(check, Rows({{"TRADEID", 6}, {"TRADENO", 0}, {"BPRINTEXPRESS", 6}},
                             {{DtiValue::Int(1002, 6), DtiValue::Str("T1002"), DtiValue::Int(1, 6)}}));
  ExpectTrace();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"存在已打印的物流单,请确认后重新打印!");
  EXPECT_NE(Run({1001, 1002, 1003}, L"PDF"), 1);
  ExpectScriptDone();
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"打印失败原因列表");
  EXPECT_EQ(reports_[0].Header, L"订单编号***错误原因");
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"T1002***物流单已打印,请确认!"}));
  EXPECT_TRUE(printers_->Jobs().empty());
  EXPECT_EQ(Holding("UPDATE"), 0u);

  Start();
  ExpectLoad(kTemplate, {1001, 1002, 1003});
  ExpectSetting(Value("1"));
  ExpectSetting(Value("1"));
  script->Expect(std::string(check) + " AND TradeStatus<>11", Rows({{"TRADEID", 6}}, {}));
  ExpectTrace();
  ExpectSetting();
  ExpectMarks(3);
  ExpectTrace();
  EXPECT_EQ(Run({1001, 1002, 1003}, L"PDF"), 1);
  ExpectScriptDone();
  EXPECT_EQ(printers_->Jobs().back().pages, 3);
}

// Per-order mode: one job, a page per panel, marks after the job. A marking failure
// leaves the waybills printed, says so, and keeps the guard: the next press only warns.
TEST_F(WaybillPrintRunTest, PerOrderModeKeepsTheGuardWhenTheMarksFail) {
  Start();
  ExpectLoad(kTemplate, {1003, 1005});
  ExpectSetting(Value("1"));
  ExpectSetting();
  ExpectTrace();
  script->Expect("START TRANSACTION");
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Error(1205, "Lock wait timeout"));
  script->Expect("ROLLBACK");
  ExpectTrace();  // the guard's
  boxes_.ExpectMessageBox(win::IDOK).Text(L"物流单已打印，但打印标记保存失败，请勿重复打印");
  boxes_.ExpectMessageBox(win::IDOK).Text(
      L"已点击过打印按钮,请确认文档是否已发送到打印机!\r\n如果需要重新发送到打印机,请关闭预览窗口重新打印!");
  std::vector<bool> sent;
  EXPECT_NE(Run({1003, 1005}, L"PDF", 2, [&](CTradeExpressWindow* w, int) { sent.push_back(w->PrintSent()); }), 1);
  ExpectScriptDone();
  EXPECT_EQ(sent, (std::vector<bool>{true, true}));
  EXPECT_EQ(TraceTexts(), (std::vector<std::string>{"2", "已点击过打印按钮"}));
  ASSERT_EQ(printers_->Jobs().size(), 1u);
  EXPECT_EQ(printers_->Jobs()[0].pages, 2);
  EXPECT_EQ(printers_->Jobs()[0].docName, L"物流单-(1003-1005)");

  // the same mode when all goes well; other sources print without check and marks
  Start();
  ExpectLoad(kTemplate, {1005});
  ExpectTrace();
  ExpectTrace();
  EXPECT_EQ(Run({1005}, L"PDF", 1, {}, WaybillPrintSource::ExtraPackages), 1);
  ExpectScriptDone();
  EXPECT_EQ(TraceTexts(), (std::vector<std::string>{"1", "打印完成"}));
  EXPECT_EQ(printers_->Jobs().back().docName, L"物流单-(1005)");
}

// Document mode with a printer that cannot be opened marks nothing; the same window
// prints and marks once a working printer is chosen.
TEST_F(WaybillPrintRunTest, APrinterThatFailsLeavesTheOrdersUnprinted) {
  PutLocal("logistic_5_printer", "Gone");
  Start();
  ExpectLoad(kTemplate, {1001, 1002});
  ExpectSetting();
  ExpectSetting();
  ExpectTrace();
  ExpectTrace();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"打印机故障！");
  ExpectSetting();
  ExpectTrace();
  ExpectSetting();
  ExpectMarks(2);
  ExpectTrace();
  int result = Run({1001, 1002}, nullptr, 2, [&](CTradeExpressWindow* w, int press) {
    if (press == 0) {
      EXPECT_EQ(w->RememberedPrinter(), L"Gone");
      EXPECT_EQ(Holding("UPDATE"), 0u) << "nothing marked before the printer took the job";
      Choose(w, L"PDF");
    }
  });
  EXPECT_EQ(result, 1);
  ExpectScriptDone();
  EXPECT_EQ(Local("logistic_5_printer"), "PDF") << "another printer than the remembered one is stored";
  EXPECT_EQ(Holding("UPDATE g_trade_tradelist"), 2u);
}

// One page per waybill panel: three orders, each followed by its goods pages.
TEST_F(WaybillPrintRunTest, PanelsComeOutAsPagesInOrder) {
  const std::string tmpl =
      R"({"width":400,"height":300,"page_width":"100","page_height":"75","sprites":[)"
      R"({"field":"SndTo","left":0.1,"top":0.1,"width":0.8,"height":0.2},)"
      R"({"field":"StaticText","desc":"addinfo GoodsInfo","left":0.1,"top":0.5,"width":0.5,"height":0.1}],)"
      R"("addinfo":{"goods_fields":3,"GFieldsStr":"GoodsName,SellCount","Gtrmaxcount":2,"borderpos":0,)"
      R"("GBeginNum":0,"GBeyondCnt":0,"sprites":[{"field":"GoodsInfo","left":0.05,"top":0.05,"width":0.9,)"
      R"("height":0.9}]}})";
  Start();
  ExpectLoad(tmpl, {2001, 2002, 2003}, 3);
  ExpectSetting();
  ExpectSetting();
  ExpectTrace();
  ExpectSetting(Value("1"));
  ExpectMarks(3);
  ExpectTrace();
  EXPECT_EQ(Run({2001, 2002, 2003}, L"PDF"), 1);
  ExpectScriptDone();
  ASSERT_EQ(printers_->Jobs().size(), 1u);
  const std::string pdf = printers_->PathOf(printers_->Jobs()[0].id);
  // each order: its waybill and two goods pages (two lines, then one)
  ASSERT_EQ(printtest::PdfPages(pdf), 9);
  for (int k = 0; k < 3; ++k) {
    const std::string id = std::to_string(2001 + k);
    SCOPED_TRACE(id);
    EXPECT_NE(printtest::PdfText(pdf, 3 * k + 1).find("收件人" + id), std::string::npos)
        << printtest::PdfText(pdf, 3 * k + 1);
    EXPECT_NE(printtest::PdfText(pdf, 3 * k + 2).find("货品" + id + "-1"), std::string::npos);
    EXPECT_NE(printtest::PdfText(pdf, 3 * k + 3).find("货品" + id + "-3"), std::string::npos);
  }
}

// A run of thousands of waybills is one document as a run of three: every panel is a
// page and every order is marked after the printer took the job.
TEST_F(WaybillPrintRunTest, ThousandsOfPanelsPrintAndAreMarked) {
  for (int count : {1000, 5000}) {
    SCOPED_TRACE(count);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(100001 + i);
    if (count != 1000) {
      BasicTools::ResetLoginState();
      typesRead_ = false;
    }
    Start();
    ExpectLoad(R"({"width":400,"height":300,"page_width":"100","page_height":"150","sprites":[)"
               R"({"field":"SndTo","left":0.1,"top":0.1,"width":0.8,"height":0.2},)"
               R"({"field":"TradeID","barcode":1,"encoding":20,"left":0.05,"top":0.6,"width":0.5,"height":0.15}]})",
               ids);
    ExpectSetting();  // print mode
    ExpectSetting();  // double-print check off
    ExpectTrace();    // the count
    ExpectSetting(Value("1"));  // one page per panel
    ExpectMarks(count);
    ExpectTrace();
    const std::size_t jobsBefore = printers_->Jobs().size();
    EXPECT_EQ(Run(ids, L"PDF"), 1);
    ExpectScriptDone();
    EXPECT_EQ(TraceTexts(), (std::vector<std::string>{std::to_string(count), "打印完成"}));
    ASSERT_EQ(printers_->Jobs().size(), jobsBefore + 1);
    const auto& job = printers_->Jobs().back();
    EXPECT_EQ(job.pages, count);
    EXPECT_EQ(job.docName, L"物流单-(100001-" + std::to_wstring(100000 + count) + L")");
    const std::string pdf = printers_->PathOf(job.id);
    EXPECT_EQ(printtest::PdfPages(pdf), count);
    // the text tool spaces out the digits of a narrow box
    const auto recipientOn = [&](int page) {
      std::string text = printtest::PdfText(pdf, page);
      text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
      return text.find("收件人" + std::to_string(100000 + page)) != std::string::npos;
    };
    for (int page : {1, count / 2, count}) EXPECT_TRUE(recipientOn(page)) << page;
  }
}

// The template's left offset moves the print; offsets stored on this workstation for
// the company and printer take its place.
TEST_F(WaybillPrintRunTest, StoredOffsetsReplaceTheTemplates) {
  const std::string tmpl =
      R"({"width":400,"height":300,"page_width":"100","page_height":"75","margin_left":"1.5","margin_top":"0",)"
      R"("sprites":[{"field":"SndTo","left":0.1,"top":0.1,"width":0.8,"height":0.2}]})";
  std::vector<int> columns;
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "template");
    if (stored) {
      PutLocal(WaybillMarginKey(true, 5, L"PDF"), "4");
      PutLocal(WaybillMarginKey(false, 5, L"PDF"), "0");
    }
    Start();
    ExpectLoad(tmpl, {3001});
    if (!stored) ExpectSetting();
    ExpectSetting();
    ExpectTrace();
    if (!stored) ExpectSetting();
    ExpectMarks(1);
    ExpectTrace();
    EXPECT_EQ(Run({3001}, L"PDF"), 1);
    ExpectScriptDone();
    const std::string pdf = printers_->PathOf(printers_->Jobs().back().id);
    columns.push_back(printtest::FirstPage(pdf, 150, dir_.path().string()).FirstDarkColumn());
    ASSERT_GT(columns.back(), 0);
  }
  // 4 mm instead of 1.5 mm: 2.5 mm further right, about 15 dots at 150 dpi
  EXPECT_NEAR(columns[1] - columns[0], 15, 2) << columns[0] << " " << columns[1];
}

}  // namespace waybill_print_run_test
