// District aliases on the region tree: the edit follows the chosen option, a city's
// districts are read once, lookups and saves by company and names, the log row of a
// changed alias, and nothing at all for the root.
#include <filesystem>
#include <string>
#include <vector>

#include <soci/soci.h>
#include "app/elements/element_helpers.h"

#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "settings_fixture.h"
#include "support/test_paths.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

class TownAliasTest : public SettingsTest {
 protected:
  // Two databases are filled: companies and aliases in db_, the region tree's provinces, cities
  // and districts in the local config database.
  void SetUp() override {
    SettingsTest::SetUp();
    LogIn(3);
    // The unique key over company, province, city and district is what turns a second save of the
    // same place into a conflict, and so into an update. The alias of 宁波市 has an empty District
    // because it belongs to the city itself.
    db_.Exec(R"(
      insert into g_cfg_logisticlist(LogisticID, LogisticName) values (1, '顺丰速运'), (2, '中通快递');
      create table g_cfg_districtalias(LogisticID INT DEFAULT 0, City VARCHAR(255) DEFAULT '',
        District VARCHAR(255) DEFAULT '', DistrictAlias VARCHAR(255) DEFAULT '', ModifiedTime DATETIME,
        Province VARCHAR(255) DEFAULT '', UNIQUE(LogisticID, Province, City, District));
      insert into g_cfg_districtalias(LogisticID, Province, City, District, DistrictAlias) values
        (1, '浙江省', '杭州市', '西湖区', '西湖'), (2, '浙江省', '杭州市', '西湖区', '西湖(中通)'),
        (1, '浙江省', '宁波市', '', '宁波(顺丰)');
    )");
    // Replaces the window's insert with one SQLite accepts. On a conflict, excluded is the row
    // that could not be inserted, so the stored alias and time take the new values.
    RewriteWhen(
        "INSERT INTO g_cfg_districtalias",
        "INSERT INTO g_cfg_districtalias(LogisticID,Province,City,District,DistrictAlias,ModifiedTime) "
        "VALUES(:LogisticID,:Province,:City,:District,:DistrictAlias,NOW()) ON CONFLICT DO UPDATE SET "
        "DistrictAlias=excluded.DistrictAlias, ModifiedTime=excluded.ModifiedTime");
    // Has to come before the inserts below, which go through this session.
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    LocalConfigSession()
        << "insert into province(SerialID, ProvinceID, ProvinceName) values (1, 33, '浙江省')";
    LocalConfigSession()
        << "insert into city(RecID, CityID, CityName, ProvinceID) values (1, 3301, '杭州市', 33), "
           "(2, 3302, '宁波市', 33)";
    // Both districts belong to 3301. City 3302 gets none, which makes it the case where the city
    // itself takes an alias.
    LocalConfigSession() << "insert into district(RecID, DistrictID, DistrictName, CityID) values "
                            "(1, 330106, '西湖区', 3301), (2, 330108, '滨江区', 3301)";
  }
  void TearDown() override {
    // Closed before the base teardown and before dir_, which holds the database file, is
    // destroyed.
    CloseLocalConfigDb();
    SettingsTest::TearDown();
  }
  // Clicks an option as a user would: on its caption when it has one.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* value) {
    const element o = Find(w, L"#region").find_first(std::wstring(L"option[value='") + value + L"']");
    // Options are nested, so the selector takes only a caption directly under this option, not one
    // of a child option.
    const element caption = o.find_first(L":root > text");
    in::Click(caption ? caption : o);
  }
  // Puts the enabled state and the text into one string, such as "on:西湖", so one comparison checks
  // both.
  static std::wstring Edit(htmlayout::CCoolWindow* w) {
    const element e = Find(w, L"#edt_town_alias");
    return (e.get_state(htmlayout::STATE_DISABLED) ? L"off:" : L"on:") + GetCtrlText(w, "#edt_town_alias");
  }
  // group_concat gives NULL when there are no rows; the tests rely on that arriving as an empty
  // string.
  std::string Logs() { return Query("select group_concat(Modual||'|'||Events, ';') from g_sys_systemlog"); }
  // Counts the recorded requests whose SQL contains the part. Requests made earlier count too, so
  // callers compare with a number taken before.
  size_t Sent(const std::string& part) {
    size_t n = 0;
    for (const auto& r : Requests())
      if (r.sql.find(part) != std::string::npos) ++n;
    return n;
  }

  TempDir dir_;
};

TEST_F(TownAliasTest, TheEditFollowsTheRegionAndTheCompany) {
  std::vector<std::wstring> seen;
  size_t districtsFirst = 0, districtsAgain = 0;
  Run("TownAliasWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    seen.push_back(Edit(w));
    in::ChooseOption(Find(w, L"#qvx_logistic"), json::value(1));
    Choose(w, L"33");  // opens the province
    seen.push_back(Edit(w));
    Choose(w, L"3301");
    // Counts the options nested under the city, which are its two districts.
    districtsFirst = Find(w, L"#region").find_first(L"option[value='3301']").select_all(L"option").size();
    seen.push_back(Edit(w));  // a city with districts
    Choose(w, L"330106");
    seen.push_back(Edit(w));
    // Changing only the company must reload the alias of the district already chosen: 西湖 becomes
    // 西湖(中通).
    in::ChooseOption(Find(w, L"#qvx_logistic"), json::value(2));
    seen.push_back(Edit(w));
    Choose(w, L"330108");
    seen.push_back(Edit(w));  // nothing stored
    Choose(w, L"3301");       // closed
    Choose(w, L"3301");       // and opened again
    // Would be 4 if opening the city again added its districts a second time.
    districtsAgain = Find(w, L"#region").find_first(L"option[value='3301']").select_all(L"option").size();
    in::ChooseOption(Find(w, L"#qvx_logistic"), json::value(1));
    Choose(w, L"3302");
    seen.push_back(Edit(w));  // a city without districts
    // Returning to the root must both disable the edit and clear the alias it showed.
    Choose(w, L"0");
    seen.push_back(Edit(w));
  });
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"off:", L"off:", L"off:", L"on:西湖", L"on:西湖(中通)", L"on:",
                                             L"on:宁波(顺丰)", L"off:"}));
  EXPECT_EQ(districtsFirst, 2u);
  EXPECT_EQ(districtsAgain, 2u);
}

TEST_F(TownAliasTest, AChangedAliasIsLoggedWithItsOldAndNewText) {
  // The cases build on each other and cannot be reordered: the third one's old text is what the
  // second one saved. Its log row also shows that the spaces around the typed alias are kept.
  struct Case {
    const wchar_t* typed;  // null: saved as loaded
    const char* log;       // the new log row, null for none
  } cases[] = {
      {nullptr, nullptr},
      {L"西湖区(顺丰)", "区县别名管理|顺丰速运 杭州市 西湖区由:西湖改为:西湖区(顺丰)"},
      {L" 西湖 ", "区县别名管理|顺丰速运 杭州市 西湖区由:西湖区(顺丰)改为: 西湖 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? qv::WideToUtf8(c.typed) : "unchanged");
    db_.Exec("delete from g_sys_systemlog");
    // Success is reported for the unchanged alias as well, although that save adds no log row.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"设置成功");
    Run("TownAliasWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      in::ChooseOption(Find(w, L"#qvx_logistic"), json::value(1));
      Choose(w, L"33");
      Choose(w, L"3301");
      Choose(w, L"330106");
      if (c.typed) {
        // The loaded alias is removed first so that the typed text is the whole new value.
        SetCtrlText(w, "#edt_town_alias", L"");
        in::TypeText(Find(w, L"#edt_town_alias"), c.typed);
      }
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(Logs(), c.log ? c.log : "");
    // The save must update the existing row; a second one would make this 2.
    EXPECT_EQ(Query("select count(*) from g_cfg_districtalias where LogisticID=1 and District='西湖区'"),
              "1");
    // The unchanged save writes too, so its row also gets a ModifiedTime.
    EXPECT_EQ(Query("select count(*) from g_cfg_districtalias where ModifiedTime is not null"), "1");
    // Cleared again so that the next case counts only its own write.
    db_.Exec("update g_cfg_districtalias set ModifiedTime=null");
  }
  // The other company's alias is its own.
  EXPECT_EQ(Query("select DistrictAlias from g_cfg_districtalias where LogisticID=2"), "西湖(中通)");
}

// Another user changes the alias while it is shown: the save is refused, the other alias
// stays and nothing is logged.
TEST_F(TownAliasTest, AnAliasChangedMeanwhileIsNotOverwritten) {
  db_.Exec("delete from g_sys_systemlog");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"区县别名已经被系统或者其它人员修改，请重新打开后再修改！");
  Run("TownAliasWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::ChooseOption(Find(w, L"#qvx_logistic"), json::value(1));
    Choose(w, L"33");
    Choose(w, L"3301");
    Choose(w, L"330106");
    SetCtrlText(w, "#edt_town_alias", L"");
    in::TypeText(Find(w, L"#edt_town_alias"), L"我的别名");
    // Runs after the window has loaded 西湖 and before the save, so the stored alias no longer
    // matches the one that was shown.
    db_.Exec(
        "update g_cfg_districtalias set DistrictAlias='别人的别名' where LogisticID=1 and District='西湖区'");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Query("select DistrictAlias from g_cfg_districtalias where LogisticID=1 and District='西湖区'"),
            "别人的别名");
  EXPECT_EQ(Logs(), "");
}

TEST_F(TownAliasTest, SavingOnTheRootOrAProvinceDoesNothing) {
  // Matches the bare table name, so a lookup would be noticed as well as a write. It is taken
  // before the window opens, so opening must not touch the table either.
  const size_t before = Sent("g_cfg_districtalias");
  Run("TownAliasWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The first save is made with nothing chosen yet, the next two on the root and on a province.
    in::Click(Find(w, L"#btn_save"));
    Choose(w, L"0");
    in::Click(Find(w, L"#btn_save"));
    Choose(w, L"33");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Sent("g_cfg_districtalias"), before);
  EXPECT_EQ(Logs(), "");
}

// A city whose districts could not be read is no city without districts: it takes no
// alias of its own and its districts are read when it is chosen again.
TEST_F(TownAliasTest, ACityWhoseDistrictsFailedToLoadIsReadAgain) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  const size_t before = Sent("INSERT INTO g_cfg_districtalias");
  std::vector<std::wstring> seen;
  bool districtShown = false;
  Run("TownAliasWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"33");
    // Renaming the table makes the district read fail but keeps its rows, so the later rename
    // restores them.
    LocalConfigSession() << "alter table district rename to district_away";
    Choose(w, L"3301");
    seen.push_back(Edit(w));
    // The edit is disabled here; typing and saving must still send no insert, which the final
    // count checks.
    in::TypeText(Find(w, L"#edt_town_alias"), L"杭州");
    in::Click(Find(w, L"#btn_save"));
    LocalConfigSession() << "alter table district_away rename to district";
    // Moves to another city first, so that choosing 3301 again is a change of selection.
    Choose(w, L"3302");
    Choose(w, L"3301");
    seen.push_back(Edit(w));
    districtShown = static_cast<bool>(Find(w, L"#region").find_first(L"option[value='330106']"));
    Choose(w, L"330106");
    // No company is chosen in this test, so the expected 西湖 relies on the window starting with
    // company 1.
    seen.push_back(Edit(w));
  });
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"off:", L"off:", L"on:西湖"}));
  EXPECT_TRUE(districtShown);
  EXPECT_EQ(Sent("INSERT INTO g_cfg_districtalias"), before);
}

TEST_F(TownAliasTest, AFailedSaveShowsTheErrorAndLogsNothing) {
  // The rewrite from SetUp matches the same insert, so it is dropped before the failure is set up
  // for it.
  ClearRewrites();
  FailWhen("INSERT INTO g_cfg_districtalias");
  // No text is given, so the test does not fix the wording of the error.
  boxes_.ExpectMessageBox(win::IDOK);
  Run("TownAliasWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"33");
    Choose(w, L"3302");
    // The typed text makes the alias differ from the stored 宁波(顺丰), so a log row would be due if
    // the save had succeeded.
    in::TypeText(Find(w, L"#edt_town_alias"), L"宁波");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Logs(), "");
}

TEST_F(TownAliasTest, TheExportNamesTheCompaniesUnderTheExportsCaptions) {
  const std::filesystem::path file = dir_.path() / "alias.csv";
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
  // Answers No, so the exported file is not opened.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
  Run("TownAliasWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The column choice opens over the window: OK there, every column kept.
    PostGuiTask([] {
      // This task is posted before the export click because that click does not return while the
      // column window is open. The window object is taken from the user data of whichever window
      // is active when the task runs.
      auto* fields = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      // Checks the pointer before using it, then that it is the column window. A failure leaves
      // only this task, not the whole test.
      ASSERT_TRUE(fields && GetWindowRegistryName(fields) == "ExportFieldWindow");
      in::Click(Find(fields, L"#btn_ok"));
    });
    in::Click(Find(w, L"#btn_export"));
  });
  // The lines are searched for one by one, so the order of the rows is left open, while the order
  // of the columns is fixed.
  const std::string csv = ReadFileBytes(file);
  EXPECT_NE(csv.find("物流公司,省,市,区县,区县别名"), std::string::npos) << csv;
  EXPECT_NE(csv.find("顺丰速运,浙江省,杭州市,西湖区,西湖"), std::string::npos) << csv;
  EXPECT_NE(csv.find("中通快递,浙江省,杭州市,西湖区,西湖(中通)"), std::string::npos) << csv;
  // The empty district keeps its column, which gives the two commas in a row.
  EXPECT_NE(csv.find("顺丰速运,浙江省,宁波市,,宁波(顺丰)"), std::string::npos) << csv;
}

}  // namespace
}  // namespace qvtest
