// The component batch print window over a scripted server and a loopback stand-in
// of the print component: loading by platform, the checks before anything prints,
// the task as sent, and what each kind of reply does to the orders and the window.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/headless.h"
#include "platform/win/printer.h"
#include "printing/print_component/component_print_window.h"
#include "services/print_component/printer_manager.h"
#include "services/trade_script_fixture.h"
#include "services/window_steps.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "support/win_responder.h"
#include "tests/support/push_test_server.h"
#include "tests/support/ws_test_peer.h"

namespace component_print_window_test {

using htmlayout::dom::element;
using qvtest::DtiResultSet;
using qvtest::DtiValue;
namespace in = htmlayout::input;

// How the stand-in component answers a task.
enum class Answer { kSuccess, kFailedWithText, kUnknown, kNothing, kStaleSuccess };

// Fixture for the batch print window. The script answers the database requests, a fake printer
// service offers one printer, and the peer passes each task to Reply, which answers as answer_
// says at that moment. Tests can therefore change the component's behaviour with AnswerWith while
// the window is open. A typical test queues the load, calls Run, and inside the step queues the
// builder's reads and the expected boxes before it presses a button.
class ComponentPrintWindowTest : public qvtest::TradeScriptTest {
 protected:
  void SetUp() override {
    TradeScriptTest::SetUp();
    LoadSqlCatalog();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    printers_ = std::make_unique<win::FakePrinterService>();
    win::FakePrinterService::Printer p;
    p.name = L"热敏一号";
    printers_->AddPrinter(p);
    // Only the raw pointer is installed. The fixture keeps ownership, so TearDown has to put the
    // earlier service back before printers_ is destroyed.
    previousPrinters_ = win::SetPrinterService(printers_.get());
    PrinterManager::ResetForTest();
    PrinterManager::SetPortOverride(PrintComponent::kCainiaoUrl, peer_.port());
    PrinterManager::SetPortOverride(PrintComponent::kPddUrl, peer_.port());
    // The peer calls this on its own thread, so whatever Reply shares with the test is guarded by
    // mu_.
    peer_.SetScript([this](const std::string& frame) { return Reply(frame); });
  }
  void TearDown() override {
    // Runs first, so the client stops using the peer, and a clock that reads fixture members,
    // before the rest is taken down.
    PrinterManager::ResetForTest();
    ShutdownWindows();
    DrainGuiTasks();
    qvview::ResetViewsForTest();
    win::SetPrinterService(previousPrinters_);
    CloseLocalConfigDb();
    ReleaseThreadTimers();
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    TradeScriptTest::TearDown();
  }

  // Builds the answer to one task by echoing its requestID and taskID. The lock is held for the
  // whole body, so a concurrent AnswerWith takes effect either before this reply or after it, not
  // halfway through.
  std::vector<std::string> Reply(const std::string& frame) {
    const json::value task = json::value::parse_json(frame);
    std::lock_guard<std::mutex> lk(mu_);
    // Set once in a test and then kept, so a later stale answer can still quote the first task.
    if (firstFrame_.empty()) firstFrame_ = frame;
    json::value source = task;
    // The reply to the current task then carries the first task's ids: a "success" that belongs to
    // a print already finished.
    if (answer_ == Answer::kStaleSuccess) source = json::value::parse_json(firstFrame_);
    json::value r = json::value::make_map();
    r.set_item("requestID", source.get_item("requestID"));
    r.set_item("taskID", source.get_item("task").get_item("taskID"));
    switch (answer_) {
      case Answer::kSuccess:
      case Answer::kStaleSuccess: r.set_item("status", json::value("success")); break;
      case Answer::kFailedWithText:
        r.set_item("status", json::value("failed"));
        r.set_item("msg", json::value("打印机缺纸"));
        break;
      // Neither "success" nor "failed", so the window has to treat the outcome as unknown.
      case Answer::kUnknown: r.set_item("status", json::value("queued")); break;
      // An empty list sends nothing back, which leaves the window's task open; the pending check
      // relies on this.
      case Answer::kNothing: return {};
    }
    return {r.to_utf8(json::CVT_JSON_LITERAL)};
  }
  // Affects only frames handled after the call, so it must come before the press whose task it is
  // meant for.
  void AnswerWith(Answer a) {
    std::lock_guard<std::mutex> lk(mu_);
    answer_ = a;
  }

  // Replaces an existing value, so tests that loop over cases can set the same key again.
  void SetLocal(const std::string& key, const std::string& value) {
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(key), soci::use(value);
  }
  // The indicator starts as null, so a key with no row gives an empty string, just as a stored
  // NULL does.
  std::string Local(const std::string& key) {
    std::string v;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(key), soci::into(v, ind);
    return ind == soci::i_ok ? v : "";
  }

  static DtiResultSet Cfg(int v) { return Rows({{"CFGVALUE", 0}}, {{DtiValue::Str(std::to_string(v))}}); }
  // Loading: the orders (all of one platform code) and the platform's template list.
  void ExpectLoad(const std::vector<int>& ids, const std::string& code) {
    std::vector<std::vector<DtiValue>> rows;
    // Id 501 becomes the row with trade number "T501" and post number "P501". The platform code in
    // the last column is the same in each row, since the window works for one platform at a time.
    for (int id : ids)
      rows.push_back({DtiValue::Int(id, 6), DtiValue::Str("快递"), DtiValue::Str("T" + std::to_string(id)),
                      DtiValue::Str("买家"), DtiValue::Str("收件人"), DtiValue::Str("店铺"),
                      DtiValue::Str("P" + std::to_string(id)), DtiValue::Str("0"), DtiValue::Str(""),
                      DtiValue::Str(code)});
    script->Expect("", Rows({{"TRADEID", 6}, {"LOGISTICNAME", 0}, {"TRADENO", 0}, {"NICKNAME", 0}, {"SNDTO", 0},
                             {"SHOPNAME", 0}, {"POSTID", 0}, {"TOPLOGISTICID", 0}, {"TOPLOGISTICMSG", 0},
                             {"ERPLOGISTICCODE", 0}},
                            std::move(rows)));
    // "PDD" expects the pdd template query; another code, such as "SF" in the tests below, expects
    // the cainiao one. The single template has id 4, the value a test selects.
    script->Expect(GetCatalogSql(code == "PDD" ? "pdd_print_templatelist" : "cainiao_print_templatelist"),
                   Rows({{"TEMPLATEID", 4}, {"TEMPLATENAME", 0}}, {{DtiValue::Int(4, 4), DtiValue::Str("一联单")}}));
  }
  // The builder's reads for the orders, each with stored print data.
  void ExpectDocuments(const std::vector<int>& ids) {
    // Seven results in the order the builder reads them. The case table further down counts on
    // this number, so the two must change together.
    script->Expect("", Cfg(0));
    script->Expect("", Cfg(0));
    script->Expect("", Rows({{"TEMPLATENAME", 0}, {"USERSTDTEMPLATEURL", 0}, {"USERSTDTEMPLATECUSTOMURL", 0},
                             {"CUSTOMFIELDS", 0}, {"SIMPLEGOODSDETAIL", 0}, {"FIELDINTERVAL", 0},
                             {"GOODSINTERVAL", 0}},
                            {{DtiValue::Str("一联单"), DtiValue::Str("https://t/std"), DtiValue::Str("https://t/c"),
                              DtiValue::Str(""), DtiValue::Str("[]"), DtiValue::Str(""), DtiValue::Str("")}}));
    std::vector<std::vector<DtiValue>> data;
    for (int id : ids) data.push_back({DtiValue::Str(std::to_string(id)), DtiValue::Str(R"({"encryptedData":"E"})")});
    script->Expect("", Rows({{"TRADEID", 0}, {"PRINTDATA", 0}}, std::move(data)));
    script->Expect("", Rows({{"TRADEID", 6}}, {}));
    script->Expect("", Cfg(0));
    script->Expect("", Rows({{"TRADEID", 6}}, {}));
  }
  // The expected write after a successful print is one transaction: an update for each order, one
  // statement that covers them all, two status procedures and the commit. With three orders that
  // is 1 + 3 + 1 + 2 + 1 = 8 statements.
  void ExpectMarks(std::size_t updates) {
    script->Expect("START TRANSACTION");
    for (std::size_t i = 0; i < updates; ++i) script->Expect("", DtiResultSet::Affected(1));
    script->Expect("", DtiResultSet::Affected(static_cast<int64_t>(updates)));
    script->Expect("CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 6, NULL)");
    script->Expect("CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 8, NULL)");
    script->Expect("COMMIT");
  }

  // Takes the request by reference because the window is given its address and uses it while the
  // modal loop runs. The step must be queued first, as the call returns only when the window is
  // done.
  int Run(ComponentPrintRequest& request, qvtest::WindowStep act) {
    qvtest::InWindow("CaiNiaoPrintWindow", std::move(act));
    return RunWindowModalByName("CaiNiaoPrintWindow", nullptr, &request, nullptr);
  }
  // The logistic id 31 is also part of the local key "logistic_31_printer", under which the chosen
  // printer is remembered.
  static ComponentPrintRequest Request(std::vector<int> ids) {
    ComponentPrintRequest r;
    r.LogisticID = 31;
    r.TradeIDs = std::move(ids);
    return r;
  }
  static bool Visible(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    return w->root().find_first(selector).is_visible();
  }
  // A missing element fails the test but leaves only this helper. The pump after the click lets
  // the window handle what the click has queued before the caller goes on.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    element e = w->root().find_first(selector);
    ASSERT_TRUE(e) << qv::WideToUtf8(selector);
    in::Click(e);
    qvview::Pump();
  }
  // The name must equal the one given to the fake printer in SetUp.
  void ChoosePrinter(htmlayout::CCoolWindow* w) { SetCtrlText(w, L"#sel_printer", L"热敏一号"); }
  std::vector<std::string> Uses(std::size_t request) const {
    return script->Requests().at(request).UseTexts();
  }

  qvtest::TempDir dir_;
  qvtest::ScriptedResponder boxes_;
  qvtest::StandInWindows standIns_;
  std::unique_ptr<win::FakePrinterService> printers_;
  win::PrinterService* previousPrinters_ = nullptr;
  // Guards answer_ and firstFrame_, which the test thread and the peer's thread both use.
  std::mutex mu_;
  Answer answer_ = Answer::kSuccess;
  std::string firstFrame_;
  // Atomic because the client's thread reads it through the test clock while the test thread moves
  // it on.
  std::atomic<long long> seconds_{0};
  // A fixed base: the test clock stands still until seconds_ is changed, however long the test
  // really takes.
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  qvtest::WsTestPeer peer_;  // last: its thread uses the members above until it ends
};

TEST_F(ComponentPrintWindowTest, PddOrdersPrintOnTheirComponentAndSuccessMarksInRequestOrder) {
  Start();
  // Turned on for this test, which later looks for the running numbers 1 to 3 among the values
  // bound to the updates.
  SetLocal("trade_bUse_SortNO_to_PrintOrder", "1");
  // The server lists the orders in its own order; the marks follow the request's.
  ExpectLoad({503, 501, 502}, "PDD");
  // This order differs both from the server's 503, 501, 502 and from ascending ids, so neither of
  // those could pass for it.
  ComponentPrintRequest request = Request({502, 503, 501});
  const int result = Run(request, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Visible(w, L"#btn_print_pdd"));
    EXPECT_TRUE(Visible(w, L"#btn_print_pdd_preview"));
    EXPECT_FALSE(Visible(w, L"#btn_print"));
    EXPECT_FALSE(Visible(w, L"#btn_print_preview"));
    EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"拼多多电子面单打印");
    EXPECT_EQ(GetCtrlText(w, L"#total_count"), L"3");
    ChoosePrinter(w);
    SetCtrlText(w, L"#sel_template", L"4");
    // Reads and marks are queued before the press: the documents are built on the click, while the
    // marks are written only once the success reply is in.
    ExpectDocuments({502, 503, 501});
    ExpectMarks(3);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"打印成功！可在拼多多打印组件中查看打印详情！");
    // The handle is copied while the window exists, because w must not be used once the window is
    // gone.
    const win::HWND h = w->hwnd();
    Press(w, L"#btn_print_pdd");
    ASSERT_TRUE(peer_.WaitForFrames(0, 1));
    // The order of the two tests matters: ModalResult is read only while the handle still names a
    // window.
    EXPECT_TRUE(qvtest::PumpUntil([&] { return !win::IsWindow(h) || w->ModalResult == 1; }))
        << "success closes the window";
    // The wait above took the loop's wake-up message: the run ends on the next one.
    win::PostMessageW(h, win::WM_NULL, 0, 0);
  });
  EXPECT_EQ(result, 1);
  ExpectScriptDone();
  EXPECT_EQ(Local("logistic_31_printer"), "热敏一号") << "the first print remembers the printer";

  const json::value sent = json::value::parse_json(peer_.Frames(0)[0]);
  const json::value task = sent.get_item("task");
  EXPECT_EQ(task.get_item("notifyType").to_utf8(json::CVT_JSON_LITERAL), R"("[\"print\"]")");
  EXPECT_TRUE(task.get_item("previewType").is_undefined());
  EXPECT_EQ(task.get_item("printer").get_chars(), L"热敏一号");
  EXPECT_EQ(task.get_item("preview").to_utf8(json::CVT_JSON_LITERAL), "false");
  ASSERT_EQ(task.get_item("documents").length(), 3);
  // The documents follow the request too: 502 comes first although the server listed 503 first.
  EXPECT_EQ(task.get_item("documents").get_item(0).get_item("documentID").get_chars(), L"502");

  // The updates in the request's order, numbered 1 to 3, with the component's task id.
  const std::string taskId = qv::WideToUtf8(task.get_item("taskID").get_chars());
  const std::vector<qvtest::DtiRequest> all = script->Requests();
  // rfind with position 0 can match only at the start of the text, so the loop stops at the first
  // statement that begins with this update.
  std::size_t update = 0;
  while (update < all.size() && all[update].sql.rfind("UPDATE g_trade_tradelist", 0) != 0) ++update;
  // Three updates and the log statement after them are read below, so index update + 3 must exist.
  ASSERT_LT(update + 3, all.size());
  const int expected[] = {502, 503, 501};
  // The updates are checked by position. For i = 1 the bound values must hold the task id, the
  // number 2 and order 503.
  for (int i = 0; i < 3; ++i) {
    const std::vector<std::string> uses = all[update + i].UseTexts();
    ASSERT_EQ(uses.size(), 6u);
    EXPECT_NE(uses[1].find(taskId), std::string::npos) << uses[1];
    EXPECT_NE(uses[4].find(std::to_string(i + 1)), std::string::npos) << uses[4];
    EXPECT_NE(uses[5].find(std::to_string(expected[i])), std::string::npos) << uses[5];
  }
  // The statement right after the three updates is the log entry; it names the template and uses
  // the component's task id as the batch.
  EXPECT_NE(all[update + 3].UseTexts().at(1).find("使用拼多多组件打印物流单:一联单, 批次：" + taskId), std::string::npos);
}

// Each case stops the print at a different check, and in none of them may a task reach the
// component or a send bill be printed. The cases share one fixture, so the state they change is
// set again at the top of the loop.
TEST_F(ComponentPrintWindowTest, NothingPrintsWithoutPrinterComponentOrTemplateChoice) {
  // The first two cases stop before the builder reads anything. In the third the documents have
  // already been read when the template choice is cancelled, hence seven requests and no message.
  const struct {
    const char* name;
    bool printer;
    bool componentUp;
    bool confirmTemplate;
    const wchar_t* message;
    std::size_t builderReads;  // requests after loading
  } cases[] = {
      {"no printer", false, true, false, L"请选择打印机！", 0},
      {"component down, send bills on", true, false, false, L"无法与菜鸟组件建立连接，请检查菜鸟组件是否开启！", 0},
      {"template choice cancelled", true, true, true, nullptr, 7},
  };
  standIns_.Register("FeedBackWindow", 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    // Repeated for each case because the port differs between them and the manager must not go on
    // with the earlier one.
    PrinterManager::ResetForTest();
    // A second peer is opened just to learn a port number. It ends with the inner block, so a
    // later connection to that port finds nobody listening.
    int freePort = 0;
    {
      qvtest::WsTestPeer gone;
      freePort = gone.port();
    }
    PrinterManager::SetPortOverride(PrintComponent::kCainiaoUrl, c.componentUp ? peer_.port() : freePort);
    SetLocal("trade_bPrintConfirmSndTemplate", c.confirmTemplate ? "1" : "0");
    SetLocal("trade_write_post_print", "1");
    ExpectLoad({501}, "SF");
    ComponentPrintRequest request = Request({501});
    // Counts the frames on the newest connection. Without any connection the result is 0, because
    // ConnectionCount() - 1 would wrap round to a huge index.
    const std::size_t framesBefore = peer_.ConnectionCount() ? peer_.Frames(peer_.ConnectionCount() - 1).size() : 0;
    Run(request, [&](htmlayout::CCoolWindow* w) {
      EXPECT_FALSE(Visible(w, L"#btn_print_pdd"));
      // Ticked in each case, so that a send bill printed too early would show up as extra
      // requests.
      SetCtrlBool(w, L"#chk_sndbill", true);
      if (c.printer) ChoosePrinter(w);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      if (c.builderReads) ExpectDocuments({501});
      // Taken after loading, so the difference counts only what the click causes: 0 or 7.
      const std::size_t before = script->Requests().size();
      Press(w, L"#btn_print");
      EXPECT_EQ(script->Requests().size() - before, c.builderReads) << "no send bill was printed";
      EXPECT_TRUE(win::IsWindow(w->hwnd()));
    });
    ExpectScriptDone();
    const std::size_t framesAfter = peer_.ConnectionCount() ? peer_.Frames(peer_.ConnectionCount() - 1).size() : 0;
    EXPECT_EQ(framesAfter, framesBefore) << "no task went out";
    if (c.confirmTemplate) {
      EXPECT_EQ(standIns_.Runs().size(), 1u) << "the template was asked for";
    }
    standIns_.ClearRuns();
  }
}

// After an answer that is not a success the window must show the reason, stay open and accept a
// new print. The step then sends a task that gets no answer, to see that a further press is
// refused while it is open.
TEST_F(ComponentPrintWindowTest, RepliesOtherThanSuccessWriteNoMarksAndKeepTheWindow) {
  const struct {
    const char* name;
    Answer answer;
    const wchar_t* message;
  } cases[] = {
      {"failed with text", Answer::kFailedWithText, L"打印机缺纸"},
      {"unknown status", Answer::kUnknown, kComponentUnknownResult},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    // Needed for each case, since the step below leaves the answer at kNothing.
    AnswerWith(c.answer);
    // With the printer already remembered the step does not have to choose one.
    SetLocal("logistic_31_printer", "热敏一号");
    ExpectLoad({501, 502}, "SF");
    ComponentPrintRequest request = Request({501, 502});
    Run(request, [&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(GetCtrlText(w, L"#sel_printer"), L"热敏一号") << "the remembered printer";
      ExpectDocuments({501, 502});
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, L"#btn_print");
      EXPECT_TRUE(qvtest::PumpUntil([&] { return boxes_.PendingSteps() == 0; }));
      qvview::Pump();
      EXPECT_TRUE(win::IsWindow(w->hwnd()));
      // The answered task no longer blocks: the user can print again.
      AnswerWith(Answer::kNothing);
      // The second print builds its documents anew, so the seven reads are queued again. The third
      // press is stopped as pending before it reads anything, so nothing is queued for it.
      ExpectDocuments({501, 502});
      Press(w, L"#btn_print");
      boxes_.ExpectMessageBox(win::IDOK).Text(kComponentTaskPending);
      Press(w, L"#btn_print");
    });
    ExpectScriptDone();
    // No marks were queued either, so an update would already have broken the script; this states
    // the rule directly.
    for (const std::string& sql : Sqls()) EXPECT_EQ(sql.find("UPDATE g_trade_tradelist"), std::string::npos);
  }
}

TEST_F(ComponentPrintWindowTest, ALateReplyOrATimeOutMarksNothing) {
  // The clock lives in the fixture: the client's thread reads it until TearDown resets it.
  PrinterManager::SetClock([this] { return start_ + std::chrono::seconds(seconds_.load()); });
  Start();
  // The first task has to end with an answer, because a second print is refused while one is open.
  // Its frame is also the one the stale reply quotes later.
  AnswerWith(Answer::kFailedWithText);
  SetLocal("logistic_31_printer", "热敏一号");
  ExpectLoad({501}, "SF");
  ComponentPrintRequest request = Request({501});
  Run(request, [&](htmlayout::CCoolWindow* w) {
    ExpectDocuments({501});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"打印机缺纸");
    Press(w, L"#btn_print");
    ASSERT_TRUE(qvtest::PumpUntil([&] { return boxes_.PendingSteps() == 0; }));
    // The second task is answered "success" with the first task's ids: no marks.
    AnswerWith(Answer::kStaleSuccess);
    ExpectDocuments({501});
    Press(w, L"#btn_print");
    // Both tasks go over the same connection, so the second is frame 2 of connection 0.
    ASSERT_TRUE(peer_.WaitForFrames(0, 2));
    // A stale reply is meant to have no visible effect, so there is nothing to wait for; the
    // rounds only give it the chance to do damage.
    for (int i = 0; i < 20; ++i) qvview::Pump();
    EXPECT_TRUE(win::IsWindow(w->hwnd()));
    // The second task itself is never answered: the client's time-out reaches the window.
    boxes_.ExpectMessageBox(win::IDOK).Text(kComponentNoReply);
    // Moves the test clock from 0 to 61 seconds, past the client's time-out. The box is expected
    // beforehand because the client's thread may notice the jump at once.
    seconds_ = 61;
    EXPECT_TRUE(qvtest::PumpUntil([&] { return boxes_.PendingSteps() == 0; }));
    qvview::Pump();
    EXPECT_TRUE(win::IsWindow(w->hwnd()));
  });
  ExpectScriptDone();
  for (const std::string& sql : Sqls()) EXPECT_EQ(sql.find("UPDATE g_trade_tradelist"), std::string::npos);
}

}  // namespace component_print_window_test
