// Pages the program opens start with the logged-in user's rights and the page size
// the user chose last: the program's own master sheets attach the page
// initialisation, no page and no test links a sheet for it.
#include <soci/soci.h>

#include <filesystem>

#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "settings_fixture.h"
#include "shell/rights/page_rights_source.h"
#include "support/master_sheets.h"
#include "support/test_paths.h"
#include "widgets/page_init/page_rights.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// A list page of this test: the page-size selector and its refresh button, nothing linked.
const char* kPagedPage = R"(<html><body>
<widget id="sel_page_size" type="select-dropdown"><caption></caption>
<popup><option value="20">20</option><option value="50">50</option><option value="100">100</option></popup></widget>
<button id="btn_refresh">刷新</button>
</body></html>)";

// A bare list window for the page above. It adds no behaviour of its own, so whatever happens to
// the selector comes from the attached page initialisation. Its name QvPagedList is also the end
// of the key under which the page size is stored.
class CPagedListWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"QvPagedList", "CPagedListWindow", L"test/paged.html", L"列表",
                                           600,           400,                0x928C0000,          0x928C0000, 0};
    return r;
  }
};

class PageInitTest : public SettingsTest {
 protected:
  // Puts the rights source, a fresh local configuration and the test page in place before any
  // window opens. The page is written under dir_/test because the registration asks for
  // test/paged.html and the file loader starts at dir_.
  void SetUp() override {
    SettingsTest::SetUp();
    BasicTools::InstallPageRights();
    OpenLocalConfigDb("sqlite3://db=" + (dir_ / "config.qvx").string());
    std::filesystem::create_directories(dir_ / "test");
    WriteFileBytes(dir_ / "test" / "paged.html", kPagedPage);
    AddResourceLoader(new htmlayout::CFileResLoader(dir_.path().wstring()));
    RegisterWindowCreatorImpl("QvPagedList", &StandardWindowCreator<CPagedListWindow>, typeid(CPagedListWindow));
    // RightType decides what a missing right does: 0 hides the element, 1 sets an attribute on the
    // body, 2 disables the element. Nobody is granted rights 1 and 2, and the '0' for group 7 does
    // not count as a grant. Right 6 names an element the page lacks, and right 7 belongs to
    // another window.
    db_.Exec(R"(
      create table g_sys_right(RightID INTEGER PRIMARY KEY, GroupID INT, KeyValue VARCHAR(255));
      create table g_sys_rightdetail(RightID INT, ElementName VARCHAR(255), RightType INT, WindowName VARCHAR(255));
      insert into g_sys_rightdetail values
        (1, 'btn_del_shelf', 0, 'CargoSettingWindow'), (2, 'cargo_cost', 1, 'CargoSettingWindow'),
        (3, 'btn_add_position', 2, 'CargoSettingWindow'), (4, 'btn_edit_group', 0, 'CargoSettingWindow'),
        (5, 'shelf_name', 2, 'CargoSettingWindow'), (6, 'no_such_button', 0, 'CargoSettingWindow'),
        (7, 'btn_add_group', 0, 'OtherWindow');
      insert into g_sys_right(RightID, GroupID, KeyValue) values (4, 5, '1'), (5, 3, '1'), (3, 7, '0');
    )");
  }
  // The window creator, the rights source and the configuration database are set through free
  // functions and do not end with the fixture, so they are taken back here. The database is closed
  // before dir_ is destroyed.
  void TearDown() override {
    UnregisterWindowCreatorForTest("QvPagedList");
    SettingsTest::TearDown();
    SetPageRightsSource(nullptr);
    CloseLocalConfigDb();
  }
  void LogInGroups(const std::wstring& groups) {
    // Starts from a reset login, so that the groups of the case before cannot carry over.
    BasicTools::ResetLoginState();
    CurrentUserRecord u;
    u.UID = 7;
    u.UserName = L"zhang";
    u.GroupIds = groups;
    BasicTools::SetCurrentUser(u);
  }

  TempDir dir_;
  ProgramMasterSheets sheets_;  // what the entry installs at start-up, and nothing else
};

TEST_F(PageInitTest, RightsRowsHideFlagAndDisableElementsOfTheRealPage) {
  struct Case {
    const wchar_t* groups;
    bool delShelfShown, costFlag, addPositionEnabled, editGroupShown, shelfNameEnabled;
  };
  // Group 5 holds the group button, group 3 the shelf name; group 7's row is not granted.
  const Case cases[] = {
      {L"3", false, true, false, false, true},  {L"5", false, true, false, true, false},
      {L"3,5", false, true, false, true, true}, {L"7", false, true, false, false, false},
      {L"", false, true, false, false, false},  {L"0", true, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("groups '" + qv::WideToUtf8(c.groups) + "'");
    LogInGroups(c.groups);
    Run("CargoSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(Find(w, L"#btn_del_shelf").is_visible(), c.delShelfShown);
      EXPECT_EQ(Find(w, L"body").has_attribute(L"cargo_cost"), c.costFlag);
      // The state tells disabled and the table tells enabled, hence the negation.
      EXPECT_EQ(!Find(w, L"#btn_add_position").get_state(htmlayout::STATE_DISABLED), c.addPositionEnabled);
      EXPECT_EQ(Find(w, L"#btn_edit_group").is_visible(), c.editGroupShown);
      EXPECT_EQ(!Find(w, L"#shelf_name").get_state(htmlayout::STATE_DISABLED), c.shelfNameEnabled);
      // Another window's right stays with that window.
      EXPECT_TRUE(Find(w, L"#btn_add_group").is_visible());
    });
  }
}

TEST_F(PageInitTest, ThePageSizeChosenLastComesBack) {
  // 5000 is not among the selector's options, so it is treated like no stored value: the caption
  // shows 30. The list has no option 30 either, which is why nothing is checked then.
  struct Case {
    const char* stored;  // null: never chosen
    const wchar_t* shown;
    const wchar_t* checked;  // the option checked, "" for none
  };
  const Case cases[] = {{"50", L"50", L"50"}, {"100", L"100", L"100"}, {"5000", L"30", L""}, {nullptr, L"30", L""}};
  LogInGroups(L"3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    // Removes the row of the case before; the last case depends on there being none.
    LocalConfigSession() << "delete from config where key='local_pagesize_QvPagedList'";
    if (c.stored) {
      // soci::use binds a reference, so the value needs a variable that lives until the statement
      // has run.
      const std::string v = c.stored;
      LocalConfigSession() << "insert into config(key, value) values('local_pagesize_QvPagedList', :v)",
          soci::use(v, "v");
    }
    Run("QvPagedList", nullptr, [&](htmlayout::CCoolWindow* w) {
      ASSERT_NE(w, nullptr);
      element sel = Find(w, L"#sel_page_size");
      EXPECT_EQ(sel.find_first(L"caption").text(), c.shown);
      // The caption carries the size both as its text and as its value, and the two must agree.
      EXPECT_EQ(sel.find_first(L"caption").get_attribute(L"value", L""), c.shown);
      element checked = sel.find_first(L"option:checked");
      // With no option checked the element is empty and must not be asked for an attribute.
      EXPECT_EQ(checked ? checked.get_attribute(L"value", L"") : L"", c.checked);
      // Enter in the selector refreshes the list.
      EXPECT_TRUE(sel.has_attribute(L"editable"));
      EXPECT_EQ(sel.get_attribute(L"def_btn", L""), L"#btn_refresh");
    });
  }
}

}  // namespace
}  // namespace qvtest
