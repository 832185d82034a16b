// Shop warehouses and coverage: the shop's rows checked before any is written and
// written in one transaction, the default priority, the region tree's roll-up, the
// coverage saved in bound batches of 50 inside one transaction, and find-next.
#include <string>
#include <vector>

#include <soci/soci.h>
#include "app/elements/element_helpers.h"

#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "settings_fixture.h"
#include "support/test_paths.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Drives "ShopWarehouseWindow" over two stores: the peer's tables behind db_, which hold shops,
// warehouses and coverage, and a local config database that supplies provinces and cities. SetUp
// seeds both, and each test then ticks, types and clicks inside the action given to Run. Window
// state has to be copied out during that action, while stored rows are checked after Run returns.
// Some tests also read the recorded requests to check the order of the statements.
class ShopWarehouseTest : public SettingsTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the shop and warehouse tables that the inserts below fill.
    SettingsTest::SetUp();
    // Warehouse 3 is blocked yet shop 1 holds a row for it, so a save that rewrote all of the
    // shop's rows would show up as a loss. The UNIQUE pair on g_cfg_shop_warehouse is what the
    // rewritten ON CONFLICT clause needs to turn a repeated insert into an update.
    db_.Exec(R"(
      insert into g_cfg_shoplist(ShopID, ShopName, OrderPos) values (1, '雀洛一店', 3), (2, '雀洛二店', 2), (3, '其他店', 1);
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName, bBlockUp) values
        (1, '杭州主仓', 0), (2, '广州分仓', 0), (3, '停用仓', 1), (4, '杭州备仓', 0);
      create table g_cfg_shop_warehouse(ShopID INT DEFAULT 0, WarehouseID INT DEFAULT 0, CreateTime DATETIME,
        Priority INT DEFAULT 0, UNIQUE(ShopID, WarehouseID));
      insert into g_cfg_shop_warehouse(ShopID, WarehouseID, Priority) values (1, 1, 10), (1, 3, 4), (2, 2, 8);
      create table g_cfg_warehouse_area(RecID INTEGER PRIMARY KEY AUTOINCREMENT, CityID INT DEFAULT 0,
        ProvinceID INT DEFAULT 0, WarehouseID INT DEFAULT 0, bEditFlag TINYINT DEFAULT 0, City VARCHAR(255) DEFAULT '',
        CreateTime DATETIME DEFAULT CURRENT_TIMESTAMP, Province VARCHAR(255) DEFAULT '', UNIQUE(WarehouseID, CityID));
    )");
    // SQLite's upsert names the new row "excluded".
    RewriteWhen(
        "insert into g_cfg_shop_warehouse",
        "insert into g_cfg_shop_warehouse(ShopID,WarehouseID,Priority,CreateTime) "
        "VALUES(:ShopID,:WarehouseID,:Priority,NOW()) ON CONFLICT DO UPDATE SET Priority=excluded.Priority");
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // Three provinces of 100, 19 and 1 cities: 120 in all; one name with a quote.
    LocalConfigSession() << "insert into province(SerialID, ProvinceID, ProvinceName) values "
                            "(1, 10, '甲省'), (2, 20, '乙省'), (3, 30, 'O''Neil省')";
    std::string cities = "insert into city(RecID, CityID, CityName, ProvinceID) values ";
    for (int i = 0; i < 120; ++i) {
      // Index 99 is the last city of province 10, 100 to 118 belong to province 20, and 119 alone
      // to province 30. CityID is 1000 plus the index, so those borders are cities 1099, 1100,
      // 1118 and 1119.
      const int province = i < 100 ? 10 : i < 119 ? 20 : 30;
      const std::string name = i == 119 ? "D'Arcy市" : "城" + std::to_string(i);
      // The comma goes before each row except the first. City 119 is written with a doubled quote
      // because this is literal SQL; the stored name has a single one.
      cities += (i ? "," : "") + std::string("(") + std::to_string(i + 1) + "," + std::to_string(1000 + i) +
                ",'" + (i == 119 ? "D''Arcy市" : name) + "'," + std::to_string(province) + ")";
    }
    LocalConfigSession() << cities;
  }
  void TearDown() override {
    // The database file lies under dir_, so it is closed here, before the fixture's members are
    // destroyed.
    CloseLocalConfigDb();
    SettingsTest::TearDown();
  }
  // Toggles a row by pressing and releasing the mouse at the centre of the first cell's icon box.
  // The box is taken in document coordinates because the mouse events are sent to the document:
  // with left 10 and right 26, x is 18. A second call on the same row unticks it.
  static void Tick(const element& row) {
    const element cell = row.child(0);
    const htmlayout::Rect r = cell.get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS);
    const htmlayout::Point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const element hit = row.document()->ElementAt(at.x, at.y);
    in::MouseDown(*row.document(), at);
    in::MouseUp(*row.document(), at);
  }
  // Finds a row by warehouse ID, not by position. Warehouse 3 is blocked and has no row to find.
  static element Row(htmlayout::CCoolWindow* w, int warehouse) {
    return Find(w, L"#shop_warehouse").find_first(L"tr[rec_id='" + std::to_wstring(warehouse) + L"']");
  }
  // Writes each listed row as id, name, tick and priority, so the whole table compares as one
  // string. A ticked row with priority 10 gives "1:杭州主仓:v10;", and an unticked one with an empty
  // field ends in "-;". The tick is read from the row's own checked state, not from its cell.
  static std::wstring Shown(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& row : Find(w, L"#shop_warehouse").select_all(L"tr[rec_id]")) {
      const element edit = row.find_first(L"[field=Priority]");
      out += row.get_attribute(L"rec_id", L"") + L":" + row.find_first(L"[field=WarehouseName]").text() +
             L":" + (row.get_state(htmlayout::STATE_CHECKED) ? L"v" : L"-") + ElementValueText(edit, L"") +
             L";";
    }
    return out;
  }
  static void SetPriority(htmlayout::CCoolWindow* w, int warehouse, const wchar_t* text) {
    const element edit = Row(w, warehouse).find_first(L"[field=Priority]");
    // Ticking may already have filled in a 1, so the field is emptied before typing; otherwise the
    // new text could join the old.
    edit.set_value(json::value(std::wstring()));
    in::TypeText(edit, text);
    // a text the field's filter keeps out of typing reaches it as a stored row would: the
    // save still checks it
    if (edit.get_value().to_string() != text) edit.set_value(json::value(std::wstring(text)));
  }
  // Reads the rows of every shop, so a save that touched shop 2 would be seen too. The ordered
  // subquery feeds the rows by shop and then warehouse, giving for the seed "1:1:10|1:3:4|2:2:8".
  std::string ShopRows() {
    return Query(
        "select group_concat(ShopID||':'||WarehouseID||':'||Priority, '|') from "
        "(select * from g_cfg_shop_warehouse order by ShopID, WarehouseID)");
  }
  // Coverage tests call this before they use the tree or its save button.
  static void OpenCoverage(htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L".tabs > .strip > div[panel='warehouse_area']"));
  }
  // Selecting by value is unambiguous here: the root is 0, provinces are 10 to 30 and city IDs
  // start at 1000.
  static element Option(htmlayout::CCoolWindow* w, const std::wstring& sel) {
    return Find(w, L"#area_tree").find_first(sel);
  }
  // Checked is tested before incomplete, so a node carrying both would be reported as checked.
  static std::wstring State(const element& o) {
    if (o.get_state(htmlayout::STATE_CHECKED)) return L"checked";
    if (o.get_state(htmlayout::STATE_INCOMPLETE)) return L"part";
    return L"clear";
  }

  TempDir dir_;
};

TEST_F(ShopWarehouseTest, TheShopsWarehousesAreCheckedFirstThenWrittenTogether) {
  // The four texts cover an empty field, zero, a non-digit and a number beyond the 32-bit range.
  // Only the empty one has its own message.
  struct Case {
    const wchar_t* priority;  // typed into warehouse 4's row after ticking it
    const wchar_t* message;
  } refused[] = {
      {L"", L"请输入优先级"}, {L"0", L"优先级请设置为大于0的整数"}, {L"x5", L"优先级请设置为大于0的整数"},
      {L"99999999999", L"优先级请设置为大于0的整数"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(qv::WideToUtf8(c.priority));
    // The confirmation is expected before the refusal: priorities are checked only after the user
    // has agreed to save.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定保存店铺的出货仓库？");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    bool focused = false;
    Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // Warehouse 1 unticked: a delete that must not run before the refusal.
      Tick(Row(w, 1));
      Tick(Row(w, 4));
      SetPriority(w, 4, c.priority);
      in::Click(Find(w, L"#btn_save_warehouse"));
      // Read inside the action, because the row belongs to the window and is gone once Run
      // returns.
      focused = Row(w, 4).find_first(L"[field=Priority]").get_state(htmlayout::STATE_FOCUS);
    });
    EXPECT_TRUE(focused);
    // The seed must be intact after each refusal, which also lets the next case start without
    // reseeding.
    EXPECT_EQ(ShopRows(), "1:1:10|1:3:4|2:2:8");
  }

  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定保存店铺的出货仓库？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功！");
  std::wstring shown, filled, kept;
  Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The first shop is chosen; the disabled warehouse is not offered.
    shown = Shown(w);
    Tick(Row(w, 4));  // ticked and clicked with no priority: 1
    filled = ElementValueText(Row(w, 4).find_first(L"[field=Priority]"), L"");
    Tick(Row(w, 2));
    SetPriority(w, 2, L"7");
    Tick(Row(w, 2));  // unticked
    Tick(Row(w, 2));  // ticked again: the typed priority stays
    kept = ElementValueText(Row(w, 2).find_first(L"[field=Priority]"), L"");
    Tick(Row(w, 1));  // unticked: its row goes
    in::Click(Find(w, L"#btn_save_warehouse"));
  });
  EXPECT_EQ(shown, L"1:杭州主仓:v10;2:广州分仓:-;4:杭州备仓:-;");
  EXPECT_EQ(filled, L"1");
  EXPECT_EQ(kept, L"7");
  // The disabled warehouse keeps its row.
  EXPECT_EQ(ShopRows(), "1:2:7|1:3:4|1:4:1|2:2:8");
  // Reduces the recorded statements to the ones that matter here. Comparing rfind at position 0
  // with 0 is a "starts with" test.
  std::vector<std::string> order;
  for (const auto& r : Requests()) {
    if (r.sql == "START TRANSACTION") order.push_back("begin");
    if (r.sql == "COMMIT") order.push_back("commit");
    if (r.sql.rfind("insert into g_cfg_shop_warehouse", 0) == 0) order.push_back("allow");
    if (r.sql.rfind("delete from g_cfg_shop_warehouse", 0) == 0) order.push_back("disallow");
  }
  // Warehouse 1 gives the single delete, and warehouses 2 and 4 give the two inserts. The hidden
  // warehouse 3 must cause no statement at all.
  EXPECT_EQ(order, (std::vector<std::string>{"begin", "disallow", "allow", "allow", "commit"}));
}

// Another user changes the shop's warehouses while they are shown: the save is refused
// and what the other stored stays.
TEST_F(ShopWarehouseTest, ASaveOverAnotherUsersChangeOfTheShopIsRefused) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定保存店铺的出货仓库？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"店铺仓库已经被系统或者其它人员修改，请重新打开后再修改！");
  Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(Row(w, 4));
    // Runs after the window has loaded its rows and before the save. Only a priority changes, so
    // comparing the set of warehouse IDs would not notice it; the stored priorities have to be
    // compared as well.
    db_.Exec("update g_cfg_shop_warehouse set Priority=3 where ShopID=1 and WarehouseID=1");
    in::Click(Find(w, L"#btn_save_warehouse"));
  });
  EXPECT_EQ(ShopRows(), "1:1:3|1:3:4|2:2:8");
}

TEST_F(ShopWarehouseTest, ChoosingAShopLoadsItsWarehouses) {
  std::wstring shown;
  Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Shop 1 was shown first with warehouse 1 ticked at 10, so the expected text also proves that
    // the earlier shop's ticks and priorities are cleared.
    in::ChooseOption(Find(w, L"#shoplist"), json::value(2));
    shown = Shown(w);
  });
  EXPECT_EQ(shown, L"1:杭州主仓:-;2:广州分仓:v8;4:杭州备仓:-;");
}

TEST_F(ShopWarehouseTest, TheTreeRollsUpTheStoredCities) {
  // Expected states are for the root and provinces 10, 20 and 30. Cities 1100 and 1118 are two of
  // province 20's 19, hence "part". City 1119 is all of province 30, so that province is checked
  // while the root stays partial.
  struct Case {
    const char* rows;  // (ProvinceID, CityID) of warehouse 1
    const wchar_t *root, *first, *second, *third;
  } cases[] = {
      {"(10, 1000)", L"part", L"part", L"clear", L"clear"},
      {"(20, 1100),(20, 1118)", L"part", L"clear", L"part", L"clear"},
      {"(30, 1119)", L"part", L"clear", L"clear", L"checked"},
      {"", L"clear", L"clear", L"clear", L"clear"},
      // A city the tree does not have is skipped.
      {"(10, 99999)", L"clear", L"clear", L"clear", L"clear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // Each case needs an empty table, or rows of the case before would add to the roll-up.
    db_.Exec("delete from g_cfg_warehouse_area");
    // An empty list would leave "values" with nothing after it, which is not valid SQL. SQLite
    // names the columns of a VALUES list column1 and column2.
    if (*c.rows)
      db_.Exec(
          std::string(
              "insert into g_cfg_warehouse_area(ProvinceID, CityID, WarehouseID) select column1, column2, 1 "
              "from (values ") +
          c.rows + ")");
    std::vector<std::wstring> states;
    Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      OpenCoverage(w);
      for (const wchar_t* sel :
           {L"option[value='0']", L"option[value='10']", L"option[value='20']", L"option[value='30']"})
        states.push_back(State(Option(w, sel)));
    });
    EXPECT_EQ(states, (std::vector<std::wstring>{c.root, c.first, c.second, c.third}));
  }
  // Every city of every province: the root is full.
  db_.Exec(
      "with recursive s(v) as (select 0 union all select v + 1 from s where v < 118) "
      "insert into g_cfg_warehouse_area(ProvinceID, CityID, WarehouseID) "
      "select case when v < 100 then 10 else 20 end, 1000 + v, 1 from s");
  // The recursive query yields 0 to 118, which is cities 1000 to 1118; this adds the 120th. The
  // last case's row for the unknown city 99999 is still in the table, so the root must come out
  // full in spite of it.
  db_.Exec("insert into g_cfg_warehouse_area(ProvinceID, CityID, WarehouseID) values (30, 1119, 1)");
  std::wstring root;
  Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    OpenCoverage(w);
    root = State(Option(w, L"option[value='0']"));
  });
  EXPECT_EQ(root, L"checked");
}

TEST_F(ShopWarehouseTest, CoverageIsSavedInBoundBatchesOfFiftyInOneTransaction) {
  // The same city is stored for two warehouses: warehouse 1's row must be updated in place, and
  // warehouse 2's must not be touched.
  db_.Exec(
      "insert into g_cfg_warehouse_area(ProvinceID, CityID, WarehouseID, Province, City) values "
      "(10, 1000, 1, '甲省', '城0'), (10, 1000, 2, '甲省', '城0')");
  // Remembered before the save. If the row were deleted and inserted again, it would get a new
  // RecID and the comparison below would fail.
  const std::string kept =
      Query("select RecID from g_cfg_warehouse_area where WarehouseID=1 and CityID=1000");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定保存仓库覆盖范围？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功！");
  Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    OpenCoverage(w);
    // The root is only partly covered at this point, and one click on its mark selects all 120
    // cities.
    in::Click(Option(w, L"option[value='0']").find_first(L".mark"));
    in::Click(Find(w, L"#btn_save_area"));
  });
  EXPECT_EQ(Query("select count(*) from g_cfg_warehouse_area where WarehouseID=1 and bEditFlag=0"), "120");
  EXPECT_EQ(Query("select RecID from g_cfg_warehouse_area where WarehouseID=1 and CityID=1000"), kept);
  EXPECT_EQ(Query("select Province||'/'||City from g_cfg_warehouse_area where CityID=1119"),
            "O'Neil省/D'Arcy市");
  EXPECT_EQ(Query("select count(*) from g_cfg_warehouse_area where WarehouseID=2"), "1");
  std::vector<std::string> order;
  for (const auto& r : Requests()) {
    if (r.sql == "START TRANSACTION") order.push_back("begin");
    if (r.sql == "COMMIT") order.push_back("commit");
    if (r.sql.rfind("update g_cfg_warehouse_area", 0) == 0) order.push_back("mark");
    if (r.sql.rfind("delete from g_cfg_warehouse_area", 0) == 0) order.push_back("sweep");
    if (r.sql.rfind("INSERT INTO g_cfg_warehouse_area", 0) == 0) {
      // The name with a quote must not stand in the statement text; the stored value checked above
      // shows that it still arrives whole.
      EXPECT_EQ(r.sql.find("D'Arcy"), std::string::npos);
      std::size_t rows = 1;
      // Rows of a multi-row insert are parted by "),(", so 49 separators mean 50 rows. Stepping
      // past each match keeps the search moving.
      for (std::size_t at = 0; (at = r.sql.find("),(", at)) != std::string::npos; ++at) ++rows;
      order.push_back(std::to_string(rows));
      EXPECT_NE(r.sql.find("ON DUPLICATE KEY UPDATE bEditFlag=0"), std::string::npos);
    }
  }
  // 120 cities make batches of 50, 50 and 20. The mark precedes them and the sweep follows,
  // because the upserts set bEditFlag back to 0 on the rows that stay.
  EXPECT_EQ(order, (std::vector<std::string>{"begin", "mark", "50", "50", "20", "sweep", "commit"}));

  // A province unticked, another whole: the unticked cities' rows go, nothing is half left.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定保存仓库覆盖范围？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"数据库错误");
  // The sweep is the last statement before the commit, so failing it tests the rollback when the
  // mark and the batches have already run.
  FailWhen("delete from g_cfg_warehouse_area");
  Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    OpenCoverage(w);
    in::Click(Option(w, L"option[value='10']").find_first(L".mark"));
    in::Click(Find(w, L"#btn_save_area"));
  });
  // All 120 rows with bEditFlag 0 show that the marks were undone too, not only the deletes.
  EXPECT_EQ(Query("select count(*) from g_cfg_warehouse_area where WarehouseID=1 and bEditFlag=0"), "120");
  // Replaces the failing pattern with one that matches no statement, so the next save can go
  // through.
  FailWhen("no such statement");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定保存仓库覆盖范围？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功！");
  std::wstring province;
  Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    OpenCoverage(w);
    // The window has loaded the 120 stored cities again, so this click unticks province 10 once
    // more. Its 100 cities go and 19 + 1 = 20 remain.
    in::Click(Option(w, L"option[value='10']").find_first(L".mark"));
    province = State(Option(w, L"option[value='10']"));
    in::Click(Find(w, L"#btn_save_area"));
  });
  EXPECT_EQ(province, L"clear");
  EXPECT_EQ(Query("select count(*) from g_cfg_warehouse_area where WarehouseID=1"), "20");
}

TEST_F(ShopWarehouseTest, FindNextWrapsAndStartsAgainAfterTheSearchEnds) {
  std::vector<std::wstring> current;
  std::wstring red;
  Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Returns the text of the first green option, which is the current match, or an empty string
    // when nothing is highlighted.
    const auto green = [&] {
      for (const element& o : Find(w, L"#shoplist").select_all(L"[value]"))
        if (o.get_style_attribute(L"color") == L"green") return o.text();
      return std::wstring();
    };
    in::TypeText(Find(w, L"#edt_shop"), L"雀洛");
    // Two shops match, so the third click has to wrap round to the first.
    for (int i = 0; i < 3; ++i) {
      in::Click(Find(w, L"#btn_select_shop"));
      current.push_back(green());
    }
    // Collected before the search is cancelled, since that removes the highlighting. Red marks
    // matches other than the current one: after the wrap that is the second shop alone, and 其他店 is
    // not coloured.
    for (const element& o : Find(w, L"#shoplist").select_all(L"[value]"))
      if (o.get_style_attribute(L"color") == L"red") red += o.text() + L";";
    in::Click(Find(w, L"#btn_search_cancel_shop"));
    current.push_back(green());
    // The search text is still in the box, and the search starts from the first match instead of
    // going on to the second.
    in::Click(Find(w, L"#btn_select_shop"));
    current.push_back(green());
    // The warehouse names of the shop's table.
    in::TypeText(Find(w, L"#edt_warehouse"), L"杭州");
    in::Click(Find(w, L"#btn_select_warehouse"));
    // The second click moves from 杭州主仓 past 广州分仓, which does not match, to 杭州备仓. The loop below
    // adds every green name, so a highlight left on the first match would make the list too long.
    in::Click(Find(w, L"#btn_select_warehouse"));
    for (const element& c : Find(w, L"#shop_warehouse").select_all(L"[field=WarehouseName]"))
      if (c.get_style_attribute(L"color") == L"green") current.push_back(c.text());
  });
  EXPECT_EQ(current, (std::vector<std::wstring>{L"雀洛一店", L"雀洛二店", L"雀洛一店", L"", L"雀洛一店",
                                                L"杭州备仓"}));
  EXPECT_EQ(red, L"雀洛二店;");
}

}  // namespace
}  // namespace qvtest
