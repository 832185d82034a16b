// Page initialisation in windows opened by name: the page-size selector shows the
// user's last size and the user's rights are on the page before the window's own
// creation handler runs.
#include <soci/soci.h>

#include <map>
#include <stdexcept>

#include "app/base/base_window.h"
#include "app/base/cool_panel.h"
#include "app/base_window_fixture.h"
#include "app/core/gui_task.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "support/master_sheets.h"
#include "support/test_paths.h"
#include "support/win_fixture.h"
#include "widgets/page_init/page_rights.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// The caption starts empty, so any text later read from it was written while the page was
// initialised. The options are 20, 50 and 100; the captions 30 and 700 that the page-size test
// expects therefore match no option.
const char* kPage = R"(<html><body>
<button id="btn_del">删除</button>
<button id="btn_edit">修改</button>
<input id="price" type="text">
<widget id="sel_page_size" type="select-dropdown"><caption></caption>
<popup><option value="20">20</option><option value="50">50</option><option value="100">100</option></popup></widget>
<button id="btn_refresh">刷新</button>
</body></html>)";

const char* kPageNoRefresh = R"(<html><body>
<widget id="sel_page_size" type="select-dropdown"><caption></caption>
<popup><option value="50">50</option></popup></widget>
</body></html>)";

// What the page showed when the window's own code began.
struct Seen {
  // Tells a handler that ran and found nothing changed from one that never ran: the other flags
  // are false in both cases.
  bool created = false;
  bool delHidden = false, editHidden = false, priceDisabled = false;
  bool bodyHasCostRight = false;
  std::wstring caption, captionValue;
  bool option50Checked = false;
  bool selectorEditable = false;
  std::wstring defBtn;
};

// Global because the window is created by name and records here from its own handler. Tests that
// open several windows assign a fresh Seen before the next one, so no value carries over.
Seen g_seen;

class CRightsPageWindow : public CBaseWindow {
 public:
  // Not const, so that a test can open the same window class with another page.
  static inline const wchar_t* page = L"test/rights.html";
  static const WindowClassRegistration& Registration() {
    static WindowClassRegistration r{"QvRightsPage", "CRightsPageWindow", nullptr, L"权限", 600, 400,
                                     0x13CF0000,     0x13CF0000,          0};
    // The registration object is initialised only on the first call, so the page is copied in on
    // every call; otherwise a page set by a later test would not be picked up.
    r.page = page;
    return r;
  }
  // Only records what it finds. The tests compare the values after the open call returns, so the
  // record holds the state before any later step could change the page.
  void OnCreate(void*) override {
    element r = root();
    g_seen.created = true;
    // An element that is missing from the page counts as not hidden, so a false here does not
    // prove that the element exists.
    auto hidden = [&](const wchar_t* sel) {
      element e = r.find_first(sel);
      return e && e.get_style_attribute(L"display") == L"none";
    };
    g_seen.delHidden = hidden(L"#btn_del");
    g_seen.editHidden = hidden(L"#btn_edit");
    element price = r.find_first(L"#price");
    g_seen.priceDisabled = price && price.get_state(htmlayout::STATE_DISABLED);
    g_seen.bodyHasCostRight = r.find_first(L"body").has_attribute(L"show_cost");
    element sel = r.find_first(L"#sel_page_size");
    g_seen.caption = sel.find_first(L"caption").text();
    // The fallback text keeps a missing value attribute apart from one that is present but empty.
    g_seen.captionValue = sel.find_first(L"caption").get_attribute(L"value", L"<none>");
    element o50 = sel.find_first(L"option[value=\"50\"]");
    g_seen.option50Checked = o50 && o50.get_state(htmlayout::STATE_CHECKED);
    g_seen.selectorEditable = sel.has_attribute(L"editable");
    g_seen.defBtn = sel.get_attribute(L"def_btn", L"");
  }
};

// The login's rights as a table per window and group; reads fail on request.
class RightsDouble : public PageRightsSource {
 public:
  std::wstring groups;
  // Restrictions by window name. Reading a name without an entry adds an empty list, which means
  // no restrictions.
  std::map<std::string, std::vector<PageRight>> restricted;
  // granted[window][group]
  std::map<std::string, std::map<std::wstring, std::vector<PageRight>>> granted;
  bool fail = false;
  bool user = true;  // somebody is logged in
  // Counts both kinds of rights read, including those that throw, since the counter is raised
  // before the failure. The user and group queries are not counted.
  int reads = 0;

  bool HasUser() override { return user; }
  std::wstring GetUserGroupIds() override { return groups; }
  std::vector<PageRight> GetRestrictedRights(const std::string& w) override {
    ++reads;
    if (fail) throw std::runtime_error("Lost connection to server");
    return restricted[w];
  }
  // Joins the grants of each group in a comma-separated list. For "3,5" the first pass takes "3"
  // (start 0, end 1), the second "5" (start 2, end 3), and start 4 is past the size 3 and ends the
  // loop. An empty list makes one pass with the empty group name, which has no grants unless a
  // test adds them.
  std::vector<PageRight> GetGrantedRights(const std::string& w, const std::wstring& gs) override {
    ++reads;
    if (fail) throw std::runtime_error("Lost connection to server");
    std::vector<PageRight> out;
    std::size_t start = 0;
    while (start <= gs.size()) {
      std::size_t end = gs.find(L',', start);
      if (end == std::wstring::npos) end = gs.size();
      for (const auto& r : granted[w][gs.substr(start, end - start)]) out.push_back(r);
      start = end + 1;
    }
    return out;
  }
};

class WinInitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    ASSERT_TRUE(RegisterCoolPanelClass());
    // The pages link nothing: the program's master sheets attach win_init.
    AddResourceLoader(new StringPageLoader({{L"test/rights.html", kPage}, {L"test/norefresh.html", kPageNoRefresh}}));
    // The database lies in the fixture's own directory, so page sizes stored by one test are not
    // found by the next.
    OpenLocalConfigDb("sqlite3://db=" + (dir_ / "config.qvx").string());
    // The source is a pointer to a fixture member, so TearDown has to take it out again before the
    // fixture is destroyed.
    SetPageRightsSource(&rights_);
    g_seen = Seen{};
    // The page is a static that outlives the fixture; without this line a test that switches pages
    // would change the ones after it.
    CRightsPageWindow::page = L"test/rights.html";
    // The window's rights: hide the delete button, flag the cost, disable the price.
    rights_.restricted["QvRightsPage"] = {
        {0, L"btn_del"}, {1, L"show_cost"}, {2, L"price"}, {9, L"btn_edit"}, {0, L"no_such_element"}};
  }
  void TearDown() override {
    SetPageRightsSource(nullptr);
    for (const char* n : registered_) UnregisterWindowCreatorForTest(n);
    CloseLocalConfigDb();
    win::ResetWindowSystemForTest();
    qvview::ResetViewsForTest();
    FreeResourceLoaders();
  }
  // Registers the test window under the given name and opens it. The name decides which
  // restrictions and which stored page size belong to the window. The pointer itself is kept until
  // TearDown, so callers must pass string literals or text that lives as long.
  CBaseWindow* Open(const char* name = "QvRightsPage") {
    RegisterWindowCreatorImpl(name, &StandardWindowCreator<CRightsPageWindow>, typeid(CRightsPageWindow));
    registered_.push_back(name);
    return OpenWindowByName(nullptr, name, name, nullptr, true, nullptr);
  }
  void StorePageSize(const std::string& window, int size) {
    // For the default window the key is "local_pagesize_QvRightsPage".
    const std::string key = "local_pagesize_" + window;
    LocalConfigSession() << "insert or replace into config(key, value) values(:k, :v)", soci::use(key, "k"),
        soci::use(size, "v");
  }
  // Takes messages off the queue without dispatching them, up to and including the quit message.
  // When there is none, the queue is drained and the code is left untouched.
  static bool QuitPosted(int* code) {
    win::MSG m{};
    while (win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) {
      if (m.message == win::WM_QUIT) {
        *code = static_cast<int>(m.wParam);
        return true;
      }
    }
    return false;
  }

  win::FakeClock clock_;
  // Holds a pointer to the clock above, so the clock must be declared first: members are destroyed
  // in reverse order.
  win::ScopedClock scoped_{&clock_};
  ScriptedResponder responder_;
  TempDir dir_;
  RightsDouble rights_;
  std::vector<const char*> registered_;
  ProgramMasterSheets sheets_;
};

TEST_F(WinInitTest, RightsAreAppliedBeforeTheWindowsOwnCodeAndGrantsUndoThem) {
  struct Case {
    const wchar_t* groups;
    bool delHidden, bodyFlag, priceDisabled;
  };
  // Group 5 holds the delete button and the price, group 3 nothing.
  rights_.granted["QvRightsPage"][L"5"] = {{0, L"btn_del"}, {2, L"price"}};
  // Groups "3,5" lift the restrictions on the button and the price through group 5, while the cost
  // flag, which nobody grants, stays. Group "3" and an empty list lift nothing. Group "0" ends
  // with none of the restrictions, although nothing is granted to it here.
  for (const Case& c : {Case{L"3,5", false, true, false}, Case{L"3", true, true, true},
                        Case{L"", true, true, true}, Case{L"0", false, false, false}}) {
    SCOPED_TRACE(testing::Message() << "groups '" << qv::WideToUtf8(c.groups) << "'");
    g_seen = Seen{};
    rights_.groups = c.groups;
    CBaseWindow* w = Open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(g_seen.created);
    EXPECT_EQ(g_seen.delHidden, c.delHidden);
    EXPECT_EQ(g_seen.bodyHasCostRight, c.bodyFlag);
    EXPECT_EQ(g_seen.priceDisabled, c.priceDisabled);
    EXPECT_FALSE(g_seen.editHidden) << "unknown right types are ignored";
    win::DestroyWindow(w->hwnd());
  }
}

TEST_F(WinInitTest, LoginAndFeedbackWindowsAndWindowsBeforeAnyLoginAreNeverRestricted) {
  rights_.groups = L"";
  // Any rights read would now throw, so a window that opens normally shows that the check came
  // first.
  rights_.fail = true;  // not even asked
  // Before any login (the client update, the sub-account login) there is no user
  // whose rights could apply; asking the server would fail and close the window.
  rights_.user = false;
  rights_.restricted["QvRightsPage"] = {{0, L"btn_del"}};
  CBaseWindow* before = Open();
  ASSERT_TRUE(before);
  EXPECT_TRUE(g_seen.created);
  EXPECT_FALSE(g_seen.delHidden);
  win::DestroyWindow(before->hwnd());
  // With a user logged in, only the window name can still exempt the two windows below.
  rights_.user = true;
  for (const char* name : {"LoginWindow", "FeedBackWindow"}) {
    rights_.restricted[name] = {{0, L"btn_del"}};
    g_seen = Seen{};
    CBaseWindow* w = Open(name);
    ASSERT_TRUE(w) << name;
    EXPECT_TRUE(g_seen.created);
    EXPECT_FALSE(g_seen.delHidden) << name;
    win::DestroyWindow(w->hwnd());
  }
  // Covers all three openings: the one before login and the two exempt names.
  EXPECT_EQ(rights_.reads, 0);
}

TEST_F(WinInitTest, FailedFirstRightsLoadOfMainEndsTheRunWithNothingApplied) {
  rights_.groups = L"3";
  rights_.restricted["main"] = {{0, L"btn_del"}};
  rights_.fail = true;
  // The expected text is the fixed message followed directly by the text of the exception that the
  // rights double throws.
  responder_.ExpectMessageBox(win::IDOK)
      .Caption(L"雀洛管理系统")
      .Text(L"网络异常,获得权限数据失败,请重新登录!Lost connection to server");
  CBaseWindow* w = Open("main");
  ASSERT_TRUE(w);
  EXPECT_EQ(responder_.PendingSteps(), 0u);
  ASSERT_EQ(responder_.Boxes().size(), 1u);
  EXPECT_EQ(responder_.Boxes()[0].owner, w->hwnd());
  // Starts at a value other than the expected 0, so that the 0 must come from the quit message.
  int code = -1;
  EXPECT_TRUE(QuitPosted(&code));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(g_seen.delHidden) << "nothing of the failed load is applied";
}

TEST_F(WinInitTest, FailedRightsReadClosesAnyOtherWindowUnshown) {
  rights_.groups = L"3";
  rights_.fail = true;
  // A failing read, and no rights source installed at all.
  for (bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "failing source" : "no source");
    SetPageRightsSource(installed ? &rights_ : nullptr);
    responder_.ExpectMessageBox(win::IDOK).Text(
        installed ? L"网络异常,获得权限数据失败,请重新登录!Lost connection to server"
                  : L"网络异常,获得权限数据失败,请重新登录!rights are not available");
    g_seen = Seen{};
    CBaseWindow* w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(responder_.PendingSteps(), 0u);
    // Kept apart because the window no longer exists after the loop, when the handle is tested.
    win::HWND hwnd = w->hwnd();
    // The window still exists at this point, but its page body is already hidden.
    EXPECT_EQ(w->root().find_first(L"body").get_style_attribute(L"display"), L"none");
    // The close request is queued: running the queue destroys the window.
    win::MSG m{};
    bool closeSeen = false, quit = false;
    while (win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) {
      // Noted before the dispatch, since handling the close message destroys the window.
      if (m.hwnd == hwnd && m.message == win::WM_CLOSE) closeSeen = true;
      if (m.message == win::WM_QUIT) quit = true;
      win::DispatchMessageW(&m);
    }
    EXPECT_TRUE(closeSeen);
    EXPECT_FALSE(win::IsWindow(hwnd));
    EXPECT_FALSE(quit) << "only the main window ends the run";
  }
}

TEST_F(WinInitTest, PageSizeSelectorShowsTheStoredSizeWithinRange) {
  rights_.groups = L"0";
  struct Case {
    int stored;  // -1: nothing stored
    const wchar_t* caption;
    bool option50;
  };
  // Stored sizes 0 and 5000 are out of range and show 30, just as when nothing is stored. 50 is in
  // range and also checks its option. 700 is in range without an option of its own, so only the
  // caption shows it.
  for (const Case& c : {Case{-1, L"30", false}, Case{0, L"30", false}, Case{5000, L"30", false},
                        Case{50, L"50", true}, Case{700, L"700", false}}) {
    SCOPED_TRACE(c.stored);
    // Removes the size of the previous case; the case with -1 then really has nothing stored.
    LocalConfigSession() << "delete from config";
    if (c.stored >= 0) StorePageSize("QvRightsPage", c.stored);
    g_seen = Seen{};
    CBaseWindow* w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(g_seen.caption, c.caption);
    EXPECT_EQ(g_seen.captionValue, c.caption);
    EXPECT_EQ(g_seen.option50Checked, c.option50);
    EXPECT_TRUE(g_seen.selectorEditable);
    EXPECT_EQ(g_seen.defBtn, L"#btn_refresh");
    win::DestroyWindow(w->hwnd());
  }
}

TEST_F(WinInitTest, SelectorWithoutRefreshButtonIsNotMadeEditable) {
  rights_.groups = L"0";
  CRightsPageWindow::page = L"test/norefresh.html";
  StorePageSize("QvRightsPage", 50);
  ASSERT_TRUE(Open());
  // Only the editable mark and the default button depend on the refresh button. The stored size
  // still reaches the caption and the matching option.
  EXPECT_FALSE(g_seen.selectorEditable);
  EXPECT_EQ(g_seen.defBtn, L"");
  EXPECT_EQ(g_seen.caption, L"50");
  EXPECT_TRUE(g_seen.option50Checked);
}

}  // namespace
}  // namespace qvtest
