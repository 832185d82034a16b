// The component preview windows over a scripted server and a loopback stand-in of
// the print component: at most five documents in a preview task, and the pictures
// each platform's replies bring.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <filesystem>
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
#include "printing/print_component/component_preview_window.h"
#include "printing/print_component/sample_preview.h"
#include "services/print_component/printer_manager.h"
#include "services/trade_script_fixture.h"
#include "services/window_steps.h"
#include "support/test_paths.h"
#include "support/win_responder.h"
#include "tests/support/push_test_server.h"
#include "tests/support/ws_test_peer.h"

namespace component_preview_window_test {

using htmlayout::dom::element;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

// Fixture that runs a real preview window in a modal loop. Trade queries are answered from the
// ordered script, and a loopback WebSocket peer takes the component's place. A test sets the
// peer's replies, calls Start, queues the expected reads and then calls Open. Both platform
// addresses lead to the same peer port, so the platform under test is picked by the window name
// alone.
class ComponentPreviewWindowTest : public qvtest::TradeScriptTest {
 protected:
  void SetUp() override {
    TradeScriptTest::SetUp();
    LoadSqlCatalog();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // Ends in a slash because the expected local picture is formed by plain joining: folder_ +
    // "c.png".
    folder_ = (dir_.path() / "HttpRoot").string() + "/";
    std::filesystem::create_directories(folder_);
    // soci::use binds by reference, so the key needs a named string that lives until the statement
    // has run.
    std::string k = PlatformTemplatePreview::kPddPreviewFolderKey;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k),
        soci::use(folder_);
    // The reset comes before the overrides, so the manager starts this test with just this peer's
    // port for both addresses.
    PrinterManager::ResetForTest();
    PrinterManager::SetPortOverride(PrintComponent::kCainiaoUrl, peer_.port());
    PrinterManager::SetPortOverride(PrintComponent::kPddUrl, peer_.port());
  }
  void TearDown() override {
    // The client is stopped first, so no new reply arrives while the windows are shut down and the
    // queued GUI tasks are drained.
    PrinterManager::ResetForTest();
    ShutdownWindows();
    DrainGuiTasks();
    qvview::ResetViewsForTest();
    CloseLocalConfigDb();
    ReleaseThreadTimers();
    // A step left over means that an expected message box never appeared; counting here, after the
    // drain, includes boxes raised late.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    TradeScriptTest::TearDown();
  }
  static DtiResultSet Cfg(int v) { return Rows({{"CFGVALUE", 0}}, {{DtiValue::Str(std::to_string(v))}}); }
  // Queues the seven results the document builder reads, in its order: two settings, the template
  // row, the print data, an empty trade list, one more setting and another empty trade list. A
  // changed read order in the builder has to be followed here.
  void ExpectDocuments(const std::vector<int>& ids) {
    script->Expect("", Cfg(0));
    script->Expect("", Cfg(0));
    script->Expect("", Rows({{"TEMPLATENAME", 0}, {"USERSTDTEMPLATEURL", 0}, {"USERSTDTEMPLATECUSTOMURL", 0},
                             {"CUSTOMFIELDS", 0}, {"SIMPLEGOODSDETAIL", 0}, {"FIELDINTERVAL", 0},
                             {"GOODSINTERVAL", 0}},
                            {{DtiValue::Str("一联单"), DtiValue::Str("https://t/std"), DtiValue::Str("https://t/c"),
                              DtiValue::Str(""), DtiValue::Str("[]"), DtiValue::Str(""), DtiValue::Str("")}}));
    std::vector<std::vector<DtiValue>> data;
    // One row for each id, so eight ids give eight rows: the limit of five documents has to come
    // from the code under test, not from this data.
    for (int id : ids) data.push_back({DtiValue::Str(std::to_string(id)), DtiValue::Str("{}")});
    script->Expect("", Rows({{"TRADEID", 0}, {"PRINTDATA", 0}}, std::move(data)));
    script->Expect("", Rows({{"TRADEID", 6}}, {}));
    script->Expect("", Cfg(0));
    script->Expect("", Rows({{"TRADEID", 6}}, {}));
  }
  // Returns the addresses in the order select_all gives the elements. An element without the
  // attribute adds an empty string, so a picture lacking an address still shows up in the
  // comparison.
  static std::vector<std::string> Pictures(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    std::vector<std::string> out;
    for (const element& p : w->root().select_all(selector))
      out.push_back(qv::WideToUtf8(p.get_attribute(L"address", L"")));
    return out;
  }
  // The step is registered before the window runs, because RunWindowModalByName returns only after
  // the modal loop has ended. For the same reason the request can live on this stack frame.
  void Open(const char* name, std::vector<int> ids, qvtest::WindowStep act) {
    ComponentPreviewRequest r;
    r.LogisticID = 31;
    r.TradeIDs = std::move(ids);
    r.TemplateID = 4;
    qvtest::InWindow(name, std::move(act));
    RunWindowModalByName(name, nullptr, &r, nullptr);
  }

  qvtest::TempDir dir_;
  std::string folder_;
  qvtest::ScriptedResponder boxes_;
  qvtest::WsTestPeer peer_;
};

TEST_F(ComponentPreviewWindowTest, EightOrdersSendFiveDocumentsAndEveryReplyAddsItsPictures) {
  // Called for a received frame; its three replies all carry the requestID of that one task, which
  // is how they reach the same window.
  peer_.SetScript([](const std::string& frame) {
    const json::value task = json::value::parse_json(frame);
    auto reply = [&](const char* status, const char* msg, std::vector<const char*> images) {
      json::value r = json::value::make_map();
      r.set_item("requestID", task.get_item("requestID"));
      r.set_item("status", json::value(status));
      r.set_item("msg", json::value(msg));
      json::value list = json::value::make_array();
      for (const char* i : images) list.append(json::value(i));
      r.set_item("previewImage", list);
      return r.to_utf8(json::CVT_JSON_LITERAL);
    };
    // The first reply mixes an https address with a file: address, and only the https one is
    // expected in the window.
    return std::vector<std::string>{reply("success", "", {"https://cdn.example.com/1.png", "file:///etc/passwd"}),
                                    reply("failed", "", {"https://cdn.example.com/2.png"}),
                                    reply("failed", "模板不存在", {"https://cdn.example.com/3.png"})};
  });
  Start();
  ExpectDocuments({1, 2, 3, 4, 5, 6, 7, 8});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"模板不存在");
  Open("CainiaoPrintPreviewWindow", {1, 2, 3, 4, 5, 6, 7, 8}, [&](htmlayout::CCoolWindow* w) {
    // A failed ASSERT in this step leaves only the lambda; the modal run and the checks after Open
    // still go on.
    ASSERT_TRUE(peer_.WaitForFrames(0, 1));
    // The box belongs to the last reply, so waiting for it also gives the two earlier replies time
    // to arrive.
    ASSERT_TRUE(qvtest::PumpUntil([&] { return boxes_.PendingSteps() == 0; }));
    qvview::Pump();
    // A "failed" without a reason still shows its pictures; the one with a reason only says it.
    EXPECT_EQ(Pictures(w, L"#pic > picture.bill_pic[nopreview=\"1\"]"),
              (std::vector<std::string>{"https://cdn.example.com/1.png", "https://cdn.example.com/2.png"}));
  });
  ExpectScriptDone();
  const json::value task = json::value::parse_json(peer_.Frames(0)[0]).get_item("task");
  EXPECT_EQ(task.get_item("documents").length(), 5);
  // The serialized form tells a JSON boolean from a string, which would come out with quotes
  // around it.
  EXPECT_EQ(task.get_item("preview").to_utf8(json::CVT_JSON_LITERAL), "true");
  EXPECT_EQ(task.get_item("previewType").get_chars(), L"image");
  EXPECT_EQ(task.get_item("printer").get_chars(), L"");
}

// Of the three messages only the two PrintResultNotify ones may add pictures. The address ending
// in p/c.png gives two: c.png in the configured folder and the address itself. The one ending in
// ".." gives just its address, which makes three in all.
TEST_F(ComponentPreviewWindowTest, PddNotificationsShowTheFolderPictureAndTheAddress) {
  peer_.SetScript([](const std::string& frame) {
    const json::value task = json::value::parse_json(frame);
    auto reply = [&](const char* cmd, const char* url) {
      json::value r = json::value::make_map();
      r.set_item("requestID", task.get_item("requestID"));
      r.set_item("cmd", json::value(cmd));
      r.set_item("previewURL", json::value(url));
      // Here the status sits in an entry of the printStatus array, not at the top level as in the
      // Cainiao replies above.
      json::value st = json::value::make_map();
      st.set_item("status", json::value("success"));
      json::value all = json::value::make_array();
      all.append(st);
      r.set_item("printStatus", all);
      return r.to_utf8(json::CVT_JSON_LITERAL);
    };
    return std::vector<std::string>{reply("print", "http://127.0.0.1:5000/a.png"),
                                    reply("PrintResultNotify", "http://127.0.0.1:5000/p/c.png"),
                                    reply("PrintResultNotify", "http://127.0.0.1:5000/p/..")};
  });
  Start();
  ExpectDocuments({1, 2});
  Open("PddPrintPreviewWindow", {1, 2}, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(peer_.WaitForFrames(0, 1));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return w->root().select_all(L"#pic > picture").size() >= 3; }));
    // The wait above stops as soon as three pictures exist, so these extra rounds give an unwanted
    // fourth one time to show up.
    for (int i = 0; i < 10; ++i) qvview::Pump();
    EXPECT_EQ(Pictures(w, L"#pic > picture"),
              (std::vector<std::string>{folder_ + "c.png", "http://127.0.0.1:5000/p/c.png",
                                        "http://127.0.0.1:5000/p/.."}))
        << "a \"..\" segment names no local picture; other commands show nothing";
    // The class marks only the picture from the local folder; the two address pictures match just
    // the wider selector.
    EXPECT_EQ(Pictures(w, L"#pic > picture.bill_pic"), (std::vector<std::string>{folder_ + "c.png"}));
  });
  ExpectScriptDone();
  const json::value sent = json::value::parse_json(peer_.Frames(0)[0]);
  const json::value task = sent.get_item("task");
  // The value is a string that holds the text of a JSON array, not an array, hence get_chars and
  // the escaped quotes.
  EXPECT_EQ(task.get_item("notifyType").get_chars(), L"[\"print\"]");
  EXPECT_TRUE(task.get_item("previewType").is_undefined());
  EXPECT_EQ(task.get_item("documents").get_item(0).get_item("documentID").get_chars(), L"1");
  EXPECT_EQ(task.key(task.length() - 1).get_chars(), L"notifyType") << "after the documents";
}

}  // namespace component_preview_window_test
