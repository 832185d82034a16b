// Default button, hotkey fields, plain-text editors, remembered values and print
// elements, on pages with the shared sheet, driven by simulated keys and clicks.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "app/base_window_fixture.h"
#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "platform/win/printer.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/htmlayout/value.h"
#include "support/master_sheets.h"
#include "support/test_paths.h"
#include "widgets/behaviors/behaviors.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Counts the events that reach the window (nobody on the page handled them).
struct WindowSink : htmlayout::event_handler {
  // Subscribes to key and behavior events. Both handlers return false, so recording an event never
  // marks it as handled.
  WindowSink() : event_handler(htmlayout::HANDLE_KEY | htmlayout::HANDLE_BEHAVIOR_EVENT) {}
  std::vector<unsigned> keysDown;
  std::vector<std::wstring> clicked;
  bool handle_key(element, htmlayout::KEY_PARAMS& p) override {
    if (p.cmd == htmlayout::KEY_DOWN) keysDown.push_back(p.key_code);
    return false;
  }
  bool handle_event(element, htmlayout::BEHAVIOR_EVENT_PARAMS& p) override {
    // A click on an element without an id is recorded as an empty string, so buttons that a test
    // counts need ids.
    if (p.cmd == htmlayout::BUTTON_CLICK && p.heTarget) clicked.push_back(p.heTarget.get_attribute(L"id", L""));
    return false;
  }
};

// Holds one page at a time. sink_ is declared after doc_ and would be destroyed before it, so
// TearDown detaches the sink and drops the page while both still exist.
class PageTest : public ::testing::Test {
 protected:
  ProgramMasterSheets sheets_;  // the program's shared rules, before any page loads
  // The sink is attached before the markup loads. The shared sheet is appended after the markup,
  // so UpdateBehaviors comes last to let the sheet's rules reach elements that are already there.
  // A second call in the same test builds a fresh document, so nothing set on the old page carries
  // over.
  void Load(const std::string& body) {
    doc_ = std::make_unique<htmlayout::Document>();
    doc_->AttachWindowEventHandler(&sink_);
    doc_->LoadHtml("<html><body>" + body + "</body></html>", L"app:/test/page.html");
    doc_->AppendStyleSheet(ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/common.css"));
    doc_->UpdateBehaviors();
  }
  void TearDown() override {
    // doc_ is null when a test never called Load, hence the check.
    if (doc_) doc_->DetachWindowEventHandler(&sink_);
    doc_.reset();
  }
  element E(const wchar_t* sel) const { return doc_->root().find_first(sel); }
  // Does not check for a match, so the selector has to name an element of the loaded page.
  std::wstring Text(const wchar_t* sel) const { return E(sel).get_value().to_string(); }

  std::unique_ptr<htmlayout::Document> doc_;
  WindowSink sink_;
};

// The lists are compared in order, so the sequence in which the sheet names the behaviors is
// checked as well as the set.
TEST_F(PageTest, SharedSheetBindsTheBehaviorsByAttribute) {
  Load(R"(<input id="a" def_btn="#b"><input id="b" lp_key="k1">
<div id="c" class="dd_checks" lp_key="k2"></div><div id="d" class="dd_checks" lp_key="k3" auto_bind="x"></div>
<div id="e" class="dd_checks"></div>)");
  using V = std::vector<std::wstring>;
  EXPECT_EQ(E(L"#a").behaviors(), V{L"def-button"});
  EXPECT_EQ(E(L"#b").behaviors(), V{L"local-persist"});
  EXPECT_EQ(E(L"#c").behaviors(), (V{L"dropdown", L"dd-checks", L"local-persist"}));
  EXPECT_EQ(E(L"#d").behaviors(), (V{L"dropdown", L"dd-checks", L"local-persist", L"db-list"}));
  // The dd_checks class alone binds nothing: without lp_key or auto_bind the element gets no
  // behavior at all.
  EXPECT_TRUE(E(L"#e").behaviors().empty());
}

// ---- def-button ----

TEST_F(PageTest, EnterPressesTheDefaultButtonOnceOrGoesOnWhenNoneMatches) {
  // #q names its button by attribute and gets the behavior from the shared sheet, while #styled
  // sets both the behavior and the button in its own style. #none has the behavior but its
  // selector finds no button, and #plain has no behavior.
  Load(R"(<input id="q" def_btn="#btn_search"><input id="styled" style="behavior: def-button; -def-btn: '#btn_goto_page'">
<input id="none" def_btn="#btn_missing"><input id="plain">
<button id="btn_search">查询</button><button id="btn_goto_page">跳转</button>)");
  struct Case {
    const wchar_t* box;
    std::vector<std::wstring> clicks;
    // True when the Enter key-down is expected to reach the window because nothing on the page
    // handled it.
    bool enterGoesOn;
  } cases[] = {
      {L"#q", {L"btn_search"}, false},
      {L"#styled", {L"btn_goto_page"}, false},
      {L"#none", {}, true},
      {L"#plain", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.box, c.box + wcslen(c.box)));
    // The sink lives as long as the test, so leftovers of the previous box would be counted here
    // without clearing.
    sink_.clicked.clear();
    sink_.keysDown.clear();
    doc_->SetFocus(E(c.box));
    in::Key(*doc_, htmlayout::VK_RETURN, 0, L'\r');
    // Comparing the whole list also catches a button pressed twice by one Enter.
    EXPECT_EQ(sink_.clicked, c.clicks);
    EXPECT_EQ(!sink_.keysDown.empty(), c.enterGoesOn);
  }
}

TEST_F(PageTest, OtherKeysInADefaultButtonBoxAreTyped) {
  Load(R"(<input id="q" def_btn="#btn_search"><button id="btn_search">查询</button>)");
  in::TypeText(E(L"#q"), L"ab");
  EXPECT_EQ(Text(L"#q"), L"ab");
  EXPECT_TRUE(sink_.clicked.empty());
}

// ---- hotkey ----

TEST(HotkeyName, NamesKeysWithTheirModifiersInFixedOrder) {
  using namespace htmlayout;
  struct Case {
    // alt is a mask of modifier flags and key a virtual key code. The order of the flags in the
    // expression has no effect, so the name alone fixes the order of the modifiers.
    unsigned alt, key;
    const wchar_t* name;
  } cases[] = {
      {CONTROL_KEY_PRESSED, 'A', L"CTRL+A"},
      {ALT_KEY_PRESSED | SHIFT_KEY_PRESSED | CONTROL_KEY_PRESSED, 'Z', L"CTRL+SHIFT+ATL+Z"},
      {SHIFT_KEY_PRESSED, '7', L"SHIFT+7"},
      {CONTROL_KEY_PRESSED, 0x08, L"CTRL+BACK"},
      {CONTROL_KEY_PRESSED, 0x0C, L"CTRL+CLEAR"},
      {CONTROL_KEY_PRESSED, 0x0D, L"CTRL+RETURN"},
      {CONTROL_KEY_PRESSED, 0x1B, L"CTRL+ESCAPE"},
      {CONTROL_KEY_PRESSED, 0x20, L"CTRL+SPACE"},
      {CONTROL_KEY_PRESSED, 0x21, L"CTRL+PRIOR"},
      {CONTROL_KEY_PRESSED, 0x2C, L"CTRL+SNAPSHOT"},
      {CONTROL_KEY_PRESSED, 0x2F, L"CTRL+HELP"},
      {CONTROL_KEY_PRESSED, 0x5B, L"CTRL+LWIN"},
      {CONTROL_KEY_PRESSED, 0x5D, L"CTRL+APPS"},
      {CONTROL_KEY_PRESSED, 0x60, L"CTRL+NUMPAD0"},
      {CONTROL_KEY_PRESSED, 0x69, L"CTRL+NUMPAD9"},
      {CONTROL_KEY_PRESSED, 0x6C, L"CTRL+SEPARATOR"},
      {CONTROL_KEY_PRESSED, 0x6F, L"CTRL+DIVIDE"},
      {ALT_KEY_PRESSED, 0x73, L"ATL+F4"},
      {ALT_KEY_PRESSED, 0x87, L"ATL+F24"},
      {0, 'A', L""},                       // no modifier: no name
      {CONTROL_KEY_PRESSED, 0x88, L""},    // past F24
      {CONTROL_KEY_PRESSED, 0x40, L""},    // between digits and letters
      {CONTROL_KEY_PRESSED, 0x11, L""},    // the Ctrl key itself
  };
  for (const auto& c : cases) EXPECT_EQ(HotkeyName(c.alt, c.key), c.name) << std::hex << c.key;
}

// A combination is stored as one number, with the modifier mask in the high word and the key code
// in the low word. Ctrl is 2, Shift 4 and Alt 1, so Ctrl+Shift+A is (2|4) << 16 | 0x41 = 0x60041,
// and Alt with key 0x73 is 0x10073. A plain letter is typed as text and leaves the stored number
// at 0.
TEST_F(PageTest, HotkeyFieldRecordsCombinationsAndLetsPlainKeysType) {
  using namespace htmlayout;
  Load(R"(<input id="hk" style="behavior: hotkey">)");
  element hk = E(L"#hk");
  struct Case {
    unsigned key, alt;
    // The character sent with the key; 0 for combinations, which type no text.
    wchar_t ch;
    const wchar_t* text;
    int value;
  } cases[] = {
      {'A', 0, L'A', L"A", 0},
      {'A', CONTROL_KEY_PRESSED | SHIFT_KEY_PRESSED, 0, L"CTRL+SHIFT+A", 0x60041},
      {0x73, ALT_KEY_PRESSED, 0, L"ATL+F4", 0x10073},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.key << " " << c.alt);
    // Text and stored number are both reset, because the cases share one field and could otherwise
    // pass on what the previous case left.
    hk.set_value(json::value(L""));
    hk.xcall("set", {json::value(0)});
    doc_->SetFocus(hk);
    in::Key(*doc_, c.key, c.alt, c.ch);
    EXPECT_EQ(Text(L"#hk"), c.text);
    json::value got;
    ASSERT_TRUE(hk.xcall("get", {}, &got));
    // The fallback -1 differs from the expected values, so a result that is not a number cannot
    // pass for a stored 0.
    EXPECT_EQ(got.get(-1), c.value);
  }
}

TEST_F(PageTest, HotkeyScriptMethods) {
  Load(R"(<input id="hk" style="behavior: hotkey">)");
  element hk = E(L"#hk");
  json::value r;
  ASSERT_TRUE(hk.xcall("get", {}, &r));
  EXPECT_EQ(r.get(-1), 0) << "nothing stored yet";

  // Setting a number also rewrites the visible text: 0x20025 splits into modifier 2 and key 0x25.
  ASSERT_TRUE(hk.xcall("set", {json::value(0x20025)}));  // Ctrl + Left
  EXPECT_EQ(Text(L"#hk"), L"CTRL+LEFT");
  ASSERT_TRUE(hk.xcall("get", {}, &r));
  EXPECT_EQ(r.get(-1), 0x20025);

  ASSERT_TRUE(hk.xcall("set", {json::value(0)}));
  EXPECT_EQ(Text(L"#hk"), L"");
  ASSERT_TRUE(hk.xcall("set", {json::value(L"CTRL+A")})) << "not a number stores 0";
  ASSERT_TRUE(hk.xcall("get", {}, &r));
  EXPECT_EQ(r.get(-1), 0);

  // A wrong number of arguments and an unknown method name both make xcall itself return false,
  // unlike a call that runs and gives back a result.
  EXPECT_FALSE(hk.xcall("set", {json::value(1), json::value(2)}));
  EXPECT_FALSE(hk.xcall("clear", {}));
}

// ---- plaintext-fix ----

TEST_F(PageTest, PlainTextEditorSwallowsOnlyTheFormattingShortcuts) {
  using namespace htmlayout;
  Load(R"(<plaintext id="pt" style="behavior: plaintext-fix"></plaintext>)");
  struct Case {
    unsigned key, alt;
    bool swallowed;
  } cases[] = {
      {'B', CONTROL_KEY_PRESSED, true},  {'D', CONTROL_KEY_PRESSED, true},
      {'I', CONTROL_KEY_PRESSED, true},  {'U', CONTROL_KEY_PRESSED, true},
      {'C', CONTROL_KEY_PRESSED, false}, {'B', 0, false},
      {'B', CONTROL_KEY_PRESSED | SHIFT_KEY_PRESSED, false}, {'U', ALT_KEY_PRESSED, false},
  };
  for (const auto& c : cases) {
    sink_.keysDown.clear();
    doc_->SetFocus(E(L"#pt"));
    in::Key(*doc_, c.key, c.alt);
    EXPECT_EQ(sink_.keysDown.empty(), c.swallowed) << char(c.key) << " " << c.alt;
  }
}

// ---- local-persist ----

class LocalPersistTest : public PageTest {
 protected:
  // The store has to be open before a page loads, because the behaviors read their saved values
  // while the page is being set up.
  void SetUp() override { OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string()); }
  // The page goes first, so its behaviors are gone before the store they use is closed.
  void TearDown() override {
    PageTest::TearDown();
    CloseLocalConfigDb();
  }
  void Put(const std::string& key, const std::string& value) {
    // soci binds by reference and runs the statement at the end of the full expression, so the
    // values sit in locals that outlive it.
    std::string k = key, v = value;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  std::string Stored(const std::string& key) {
    std::string k = key, v;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    return LocalConfigSession().got_data() && ind == soci::i_ok ? v : "<none>";
  }

  TempDir dir_;
};

// The two radio buttons share one lp_key, so the group has a single stored value: the value of the
// checked button. The markup defaults differ from what the tests choose, which shows whether a
// value came from the store.
const char* kFilters = R"(
<input id="chk" type="checkbox" lp_key="f_chk" checked>
<input id="r1" type="radio" name="ship'mode" value="air" lp_key="f_ship" checked>
<input id="r2" type="radio" name="ship'mode" value="sea" lp_key="f_ship">
<select id="sel" lp_key="f_sel"><option value="0">全部</option><option value="1">已付款</option><option value="2">已发货</option></select>
<widget id="dd" type="select-dropdown" lp_key="f_dd"><caption></caption><popup><option value="0">全部</option><option value="5">五</option></popup></widget>
<input id="txt" lp_key="f_txt" value="默认">
<div id="dc" class="dd_checks" lp_key="f_dc"><caption>全部</caption>
  <widget type="select" multiple="checks"><option value="1">淘宝</option><option value="2">京东</option><option value="3">拼多多</option></widget></div>
)";

TEST_F(LocalPersistTest, ValuesChosenOnThePageComeBackOnTheNextOpen) {
  Load(kFilters);
  in::Check(E(L"#chk"), false);
  in::Click(E(L"#r2"));
  in::ChooseOption(E(L"#sel"), json::value(2));
  in::ChooseOption(E(L"#dd"), json::value(5));
  // Empties the box first, so that the default text of the markup does not mix with the typed one.
  E(L"#txt").set_value(json::value(L""));
  in::TypeText(E(L"#txt"), L"张三");

  // No save is called here: changing a control is enough to write its value.
  EXPECT_EQ(Stored("f_chk"), "0");
  EXPECT_EQ(Stored("f_ship"), "sea");
  EXPECT_EQ(Stored("f_sel"), "2");
  EXPECT_EQ(Stored("f_dd"), "5");
  EXPECT_EQ(Stored("f_txt"), "张三");

  Load(kFilters);  // the page opens again with its markup defaults
  EXPECT_FALSE(E(L"#chk").get_state(htmlayout::STATE_CHECKED));
  EXPECT_FALSE(E(L"#r1").get_state(htmlayout::STATE_CHECKED));
  EXPECT_TRUE(E(L"#r2").get_state(htmlayout::STATE_CHECKED));
  EXPECT_EQ(E(L"#sel").get_value().get(-1), 2);
  EXPECT_EQ(E(L"#dd").get_value().get(-1), 5);
  EXPECT_EQ(Text(L"#txt"), L"张三");
}

// Covers usable and unusable stored texts. For the check box "1" ticks, while "0" and "true" leave
// it unticked. A radio value that no button has keeps the markup's choice, text that is no number
// leaves the lists at 0, and an empty text leaves the box's default.
TEST_F(LocalPersistTest, RestoredTextsByControl) {
  struct Case {
    const char* key;
    const char* stored;
    const wchar_t* sel;
    std::function<bool(element)> expect;
  } cases[] = {
      {"f_chk", "1", L"#chk", [](element e) { return e.get_state(htmlayout::STATE_CHECKED); }},
      {"f_chk", "0", L"#chk", [](element e) { return !e.get_state(htmlayout::STATE_CHECKED); }},
      {"f_chk", "true", L"#chk", [](element e) { return !e.get_state(htmlayout::STATE_CHECKED); }},
      {"f_ship", "sea", L"#r2", [](element e) { return e.get_state(htmlayout::STATE_CHECKED); }},
      {"f_ship", "rail", L"#r1", [](element e) { return e.get_state(htmlayout::STATE_CHECKED); }},
      {"f_sel", "abc", L"#sel", [](element e) { return e.get_value().get(-1) == 0; }},
      {"f_sel", "1", L"#sel", [](element e) { return e.get_value().get(-1) == 1; }},
      {"f_dd", "x5", L"#dd", [](element e) { return e.get_value().get(-1) == 0; }},
      {"f_txt", "", L"#txt", [](element e) { return e.get_value().to_string() == L"默认"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    // Rows of earlier cases would be restored as well, so the table is emptied first. Put then has
    // to come before Load, which is when values are restored.
    LocalConfigSession() << "delete from config";
    Put(c.key, c.stored);
    Load(kFilters);
    EXPECT_TRUE(c.expect(E(c.sel)));
  }
}

TEST_F(LocalPersistTest, CheckListRestoresItsInnerListAndRebuildsTheCaption) {
  // "1,3" ticks the options with values 1 and 3, and the caption becomes their two texts joined by
  // a comma in place of the markup's caption.
  Put("f_dc", "1,3");
  Load(kFilters);
  auto checked = E(L"#dc widget").get_value();
  ASSERT_TRUE(checked.is_array());
  EXPECT_EQ(checked.length(), 2);
  EXPECT_EQ(E(L"#dc caption").text(), L"淘宝,拼多多");

  in::Click(E(L"#dc option[value=2]"));
  // Option 2 was ticked last but is stored in the middle, so the saved list follows the options
  // and not the order of the clicks.
  EXPECT_EQ(Stored("f_dc"), "1,2,3");
}

TEST_F(LocalPersistTest, RadioNameWithAQuoteIsSavedAndScriptMethodsWork) {
  Load(kFilters);
  in::Click(E(L"#r2"));
  EXPECT_EQ(Stored("f_ship"), "sea");
  // the button that lost its check must not overwrite the choice
  ASSERT_TRUE(E(L"#r1").xcall("save", {}));
  EXPECT_EQ(Stored("f_ship"), "sea");

  // Changes the store behind the open page, so the new text can only arrive through the explicit
  // load below.
  Put("f_txt", "李四");
  json::value r;
  ASSERT_TRUE(E(L"#txt").xcall("load", {}, &r));
  EXPECT_TRUE(r.get(false));
  EXPECT_EQ(Text(L"#txt"), L"李四");
}

TEST_F(LocalPersistTest, UnreadableStoreLeavesThePageDefaultsAndLosesNothing) {
  Put("f_txt", "保存的");
  CloseLocalConfigDb();
  Load(kFilters);  // session closed: nothing to read
  EXPECT_EQ(Text(L"#txt"), L"默认");
  EXPECT_TRUE(E(L"#chk").get_state(htmlayout::STATE_CHECKED));
  // With the session closed the box still changes on the page, and the failed save neither throws
  // nor undoes the click.
  in::Check(E(L"#chk"), false);  // saving fails quietly
  EXPECT_FALSE(E(L"#chk").get_state(htmlayout::STATE_CHECKED));

  OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
  EXPECT_EQ(Stored("f_txt"), "保存的");
  // The value that could not be saved is not kept for later: reopening the store does not bring it
  // in.
  EXPECT_EQ(Stored("f_chk"), "<none>");
  Load(kFilters);
  EXPECT_EQ(Text(L"#txt"), L"保存的");
}

TEST_F(LocalPersistTest, KeyIsBoundNotSpliced) {
  // Pasted between quotes, this key would turn the condition into key='x' or key like '%', which
  // matches the row "other" and would show its value in the box. Bound as a parameter, it is just
  // an unusual key that finds no row.
  const char* page = R"(<input id="k" lp_key="x' or key like '%">)";
  Put("other", "secret");
  Load(page);
  EXPECT_EQ(Text(L"#k"), L"");
  in::TypeText(E(L"#k"), L"v");
  EXPECT_EQ(Stored("x' or key like '%"), "v");
  EXPECT_EQ(Stored("other"), "secret");
}

// ---- print ----

struct FakePrintJob : htmlayout::PrintJob {
  static inline std::vector<std::string> log;
  static inline int result = 7;
  bool LoadHtml(const std::string& bytes, const std::wstring& base) override {
    log.push_back("load " + qv::WideToUtf8(base) + " " + std::to_string(bytes.size()));
    return true;
  }
  int Print(const std::wstring& printer) override {
    log.push_back("print [" + qv::WideToUtf8(printer) + "]");
    return result;
  }
};

class PrintTest : public PageTest {
 protected:
  // The static log outlives each test, so it is emptied here. The factory is set before any page
  // loads, since a print element with a src loads it on attach.
  void SetUp() override {
    AddResourceLoader(new StringPageLoader({{L"print/bill.html", "<html><body>单据</body></html>"}}));
    FakePrintJob::log.clear();
    previous_ = htmlayout::SetPrintJobFactory([]() -> std::unique_ptr<htmlayout::PrintJob> {
      return std::make_unique<FakePrintJob>();
    });
  }
  // The page is destroyed before the factory is put back and the resource loaders are freed, so no
  // print element is left when they go. Restoring previous_ also undoes a factory that a test set
  // itself.
  void TearDown() override {
    PageTest::TearDown();
    htmlayout::SetPrintJobFactory(previous_);
    FreeResourceLoaders();
  }
  htmlayout::PrintJobFactory previous_ = nullptr;
};

TEST_F(PrintTest, AttachLoadsTheSourceAndScriptsLoadAndPrint) {
  Load(R"(<div id="p" style="behavior: print" src="print/bill.html"></div><div id="q" style="behavior: print"></div>)");
  // The relative src resolves from the root of app:/ and not from the page's own folder
  // app:/test/. The size counts UTF-8 bytes: 26 for the tags and 3 for each of the two Chinese
  // characters, 32 in all. #q has no src and loads nothing.
  EXPECT_EQ(FakePrintJob::log, (std::vector<std::string>{"load app:/print/bill.html 32"}));

  element q = E(L"#q");
  json::value r;
  FakePrintJob::log.clear();
  // Method names match in any letter case. The fallback passed to get is the opposite of the
  // expected result, so a missing result fails the check.
  ASSERT_TRUE(q.xcall("LOAD", {json::value(L"app:/print/bill.html")}, &r));
  EXPECT_TRUE(r.get(false));
  ASSERT_TRUE(q.xcall("load", {json::value(L"print/missing.html")}, &r));
  EXPECT_FALSE(r.get(true));
  // Given a path, print loads that page first; when this fails it returns false and sends nothing
  // to the printer.
  ASSERT_TRUE(q.xcall("print", {json::value(L"print/missing.html")}, &r));
  EXPECT_FALSE(r.get(true));
  EXPECT_EQ(FakePrintJob::log, (std::vector<std::string>{"load app:/print/bill.html 32"})) << "nothing printed";

  FakePrintJob::log.clear();
  // A path with a leading slash leads to the same address as the relative one.
  ASSERT_TRUE(q.xcall("Print", {json::value(L"/print/bill.html")}, &r));
  EXPECT_EQ(r.get(-1), 7);
  // Without an argument the page loaded before is printed again, with no second load in the log.
  ASSERT_TRUE(q.xcall("print", {}, &r));
  EXPECT_EQ(FakePrintJob::log,
            (std::vector<std::string>{"load app:/print/bill.html 32", "print []", "print []"}))
      << "the default printer, not the page path";

  EXPECT_FALSE(q.xcall("print", {json::value(1), json::value(2)}));
  EXPECT_FALSE(q.xcall("preview", {}));
}

TEST_F(PrintTest, WithoutAPrinterEveryPrintReportsFailure) {
  // Without a factory the built-in print job is used.
  htmlayout::SetPrintJobFactory(nullptr);
  Load(R"(<div id="p" style="behavior: print" src="print/bill.html"></div>)");
  json::value r;
  ASSERT_TRUE(E(L"#p").xcall("print", {}, &r));
  // The call itself succeeds; the failure shows as job number 0, which the fallback -1 keeps apart
  // from a missing result.
  EXPECT_EQ(r.get(-1), 0);
}

TEST_F(PrintTest, TheDefaultPrintObjectPutsThePageOnTheDefaultPrinter) {
  htmlayout::SetPrintJobFactory(nullptr);
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  auto dir = std::filesystem::temp_directory_path() / ("qv-print-canvas-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  win::PdfFolderPrinterService printers(dir.string());
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  printers.AddPrinter(pdf);
  printers.SetDefault(L"PDF");
  // The service is a local of this test and is handed over by address, so the previous one is kept
  // to be put back after printing.
  win::PrinterService* previous = win::SetPrinterService(&printers);
  Load(R"(<div id="p" style="behavior: print" src="print/bill.html"></div>)");
  json::value r;
  ASSERT_TRUE(E(L"#p").xcall("print", {}, &r));
  win::SetPrinterService(previous);
  int job = r.get(-1);
  EXPECT_GT(job, 0);
  // Stops the test when the count is wrong, because the next line reads the first job.
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].pages, 1);
  // The number returned to the script is the same one that finds the job's output file.
  EXPECT_TRUE(std::filesystem::exists(printers.PathOf(job)));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qvtest
