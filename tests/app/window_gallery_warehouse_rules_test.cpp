// Warehouse and region rules on the gallery's screen, each opened from its menu item or
// its opener as a new user would: 店铺仓库范围 with both tabs, 区县别名设置 down to a
// district's alias, the address rules and their editor from the warehouse catalogue,
// and a position group's editor and positions from 货位设置 (run as its menu item's tab
// would be, modally).
#include <soci/soci.h>

#include "db/localconfig/local_config.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// The handlers passed to WhenOpen run while the window they wait for is on screen, often one
// inside another, so the tests gather what the handlers see in locals and judge it after the outer
// window has gone.
class WindowGalleryWarehouseRules : public WindowGallery {
 protected:
  // The base set-up comes first, then the three region tables are emptied and filled again, so
  // that rows left by an earlier test can neither double an id nor add a region.
  void SetUp() override {
    WindowGallery::SetUp();
    // The workstation's region tables as the login's sync leaves them: the demo regions.
    LocalConfigSession() << "delete from province";
    LocalConfigSession() << "delete from city";
    LocalConfigSession() << "delete from district";
    // The ids form a tree across the three tables: province 330000 holds cities 330100 and 330200,
    // and 330100 holds districts 330106 and 330108. The tests address regions by these numbers.
    LocalConfigSession()
        << "insert into province(SerialID, ProvinceID, ProvinceName) values (1, 110000, '北京市'), "
           "(2, 330000, '浙江省'), (3, 440000, '广东省')";
    // 440000 gets two cities, so the province can be covered in part, which is what the region tab
    // is expected to show for it.
    LocalConfigSession()
        << "insert into city(RecID, CityID, CityName, ProvinceID) values (1, 110100, '北京市', 110000), "
           "(2, 330100, '杭州市', 330000), (3, 330200, '宁波市', 330000), "
           "(4, 440100, '广州市', 440000), (5, 440300, '深圳市', 440000)";
    LocalConfigSession()
        << "insert into district(RecID, DistrictID, DistrictName, CityID) values "
           "(1, 330106, '西湖区', 330100), (2, 330108, '滨江区', 330100), (3, 440305, '南山区', 440300)";
  }
  // Waits for the window's data before taking the picture and running the rules, so that both meet
  // a loaded page. The broken rules are returned, not reported, which lets a caller put the tab or
  // window in front of each text.
  std::vector<std::string> Look(htmlayout::CCoolWindow* w, const std::string& picture) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (picture + ".png")).wstring()));
    return ViewRules(h, picture);
  }
  // A settings menu item, clicked on the screen, until its window was seen.
  static void FromSettingsMenu(CMainWindow* main, const wchar_t* item, const bool* seen) {
    // The space at the end of the prefix makes the item a descendant: L"#li_m_townalias" becomes
    // "#li_setting #li_m_townalias".
    const element e = main->root().find_first(std::wstring(L"#li_setting ") + item);
    // An ASSERT in a helper leaves just the helper. The test goes on with its flag still false,
    // and its own check of the flag then fails as well.
    ASSERT_TRUE(e);
    // The flag has to be the one given to WhenOpen, and WhenOpen has to be called first, because
    // the click is judged by that flag turning true.
    EXPECT_TRUE(ClickMenuItem(main->hwnd(), main->root().find_first(L"#li_setting"), e, [seen] { return *seen; }));
  }
  static CMainWindow* Main() {
    // The cast gives null both when no window was opened and when it is of another type, so a
    // caller needs a single null check.
    auto* main =
        dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
    if (main) WaitForData(main->hwnd(), main->root());
    return main;
  }
};

TEST_F(WindowGalleryWarehouseRules, ShopWarehousesWithBothTabsAndTheDistrictAliases) {
  CMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  bool seen = false;
  std::vector<std::string> broken;
  std::wstring shopRows, covered;
  WhenOpen(
      "ShopWarehouseWindow",
      [&](htmlayout::CCoolWindow* w) {
        for (std::string& b : Look(w, "ShopWarehouseWindow-shop")) broken.push_back("shop: " + b);
        // The rows are read while the shop tab is the one in front, before the click below
        // switches to the regions.
        shopRows = w->root().find_first(L"#shop_warehouse").text();
        ClickAt(w->hwnd(), w->root().find_first(L".tabs > .strip > div[panel='warehouse_area']"));
        qvview::Pump();
        // The click aims at the option's own text child and not at the option element, which can
        // hold further options beneath it.
        ClickAt(w->hwnd(), w->root().find_first(L"#area_tree option[value='330000'] > text"));
        qvview::Pump();
        for (std::string& b : Look(w, "ShopWarehouseWindow-area")) broken.push_back("area: " + b);
        const element zj = w->root().find_first(L"#area_tree option[value='330000']");
        const element gd = w->root().find_first(L"#area_tree option[value='440000']");
        // A missing province leaves the text empty. Otherwise each half tells its own state:
        // 330000 checked and 440000 incomplete give 浙江全广东半, and a ? in the failure message shows
        // which of the two is off.
        if (zj && gd)
          covered = std::wstring(zj.get_state(htmlayout::STATE_CHECKED) ? L"浙江全" : L"浙江?") +
                    (gd.get_state(htmlayout::STATE_INCOMPLETE) ? L"广东半" : L"广东?");
      },
      &seen);
  FromSettingsMenu(main, L"#li_m_shop_warehouse", &seen);
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_NE(shopRows.find(L"杭州主仓"), std::wstring::npos) << qv::WideToUtf8(shopRows);
  EXPECT_NE(shopRows.find(L"广州分仓"), std::wstring::npos);
  EXPECT_EQ(covered, L"浙江全广东半");

  // Both are used again for the second window. A flag left true would make the menu click count as
  // answered before the alias window had opened.
  seen = false;
  broken.clear();
  std::wstring alias;
  WhenOpen(
      "TownAliasWindow",
      [&](htmlayout::CCoolWindow* w) {
        // 顺丰速运, whose demo alias for 西湖区 is shown.
        EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#qvx_logistic"), json::value(1)));
        qvview::Pump();
        // The order follows the tree from province to city to district, with a pump after each
        // click so that one level has reacted before the next is looked up.
        for (const wchar_t* sel : {L"option[value='330000'] > text", L"option[value='330100'] > text",
                                   L"option[value='330106']"}) {
          ClickAt(w->hwnd(), w->root().find_first(std::wstring(L"#region ") + sel));
          qvview::Pump();
        }
        for (std::string& b : Look(w, "TownAliasWindow")) broken.push_back(b);
        alias = w->root().find_first(L"#edt_town_alias").get_value().to_string();
      },
      &seen);
  FromSettingsMenu(main, L"#li_m_townalias", &seen);
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(alias, L"西湖");
  CloseAll();
}

TEST_F(WindowGalleryWarehouseRules, AddressRulesFromTheWarehouseCatalogue) {
  CMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  // The three windows open out of each other, and each has its own flag, so a failure shows how
  // far the chain got.
  bool catalogueSeen = false, listSeen = false, editorSeen = false;
  std::vector<std::string> broken;
  std::wstring rules, loaded;
  WhenOpen(
      "BaseSettingWindow",
      [&](htmlayout::CCoolWindow* catalogue) {
        WaitForData(catalogue->hwnd(), catalogue->root());
        // Set up inside the catalogue's handler and ahead of the click that opens the list; the
        // editor's handler is nested in the same way one level further down.
        WhenOpen(
            "WarehouseAdrWindow",
            [&](htmlayout::CCoolWindow* w) {
              for (std::string& b : Look(w, "WarehouseAdrWindow")) broken.push_back(b);
              rules = w->root().find_first(L"#tb_list").text();
              const element row = w->root().find_first(L"#tb_list tr[rec_id='38603']");
              // The row is put into the checked state directly, without a click, before 修改 is
              // pressed to open its editor.
              if (row) row.set_state(htmlayout::STATE_CHECKED, 0);
              WhenOpen(
                  "WarehouseAdrDetailWindow",
                  [&](htmlayout::CCoolWindow* d) {
                    for (std::string& b : Look(d, "WarehouseAdrDetailWindow-38603"))
                      broken.push_back("editor: " + b);
                    loaded = d->root().find_first(L"#edt_keyword").get_value().to_string();
                  },
                  &editorSeen);
              // the list has just opened: a click lost to its first layouts is made again
              qvtest::ClickOpens(
                  w->hwnd(), [&] { return ClickAt(w->hwnd(), w->root().find_first(L"#btn_modify")); },
                  [&] { return editorSeen; }, 5000, kWait);
            },
            &listSeen);
        // The first callable makes the click and the second tells whether the list has come, so
        // the flag set for the inner handler is also what ends the attempts.
        qvtest::ClickOpens(
            catalogue->hwnd(), [&] { return ClickAt(catalogue->hwnd(), catalogue->root().find_first(L"#btn_warehouse_adr")); },
            [&] { return listSeen; }, 5000, kWait);
      },
      &catalogueSeen);
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(1));
  // The call returns when the catalogue has closed, so the map and the locals that the handlers
  // hold by reference outlive the whole chain.
  RunWindowModalByName("BaseSettingWindow", main->hwnd(), &m, nullptr);
  EXPECT_TRUE(catalogueSeen);
  EXPECT_TRUE(listSeen);
  EXPECT_TRUE(editorSeen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_NE(rules.find(L"西湖区文三路"), std::wstring::npos) << qv::WideToUtf8(rules);
  // The keyword holds an apostrophe, which SQL uses as its quote. It has to come through unchanged
  // twice, in the list's text here and in the editor's field below.
  EXPECT_NE(rules.find(L"O'Neil大厦"), std::wstring::npos);
  EXPECT_EQ(loaded, L"O'Neil大厦");
  CloseAll();
}

TEST_F(WindowGalleryWarehouseRules, PositionGroupsFromThePositionSettings) {
  CMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  // The order of the steps is also the index into the seen flags: steps[0] goes with seen[0] and
  // steps[1] with seen[1].
  struct Step {
    const char* window;
    const wchar_t* button;
  } steps[] = {{"GroupPosWindow", L"#btn_group_pos"}, {"GroupSettingWindow", L"#btn_edit_group"}};
  std::wstring members, name;
  bool cargoSeen = false;
  std::vector<std::string> broken;
  bool seen[2] = {false, false};
  WhenOpen(
      "CargoSettingWindow",
      [&](htmlayout::CCoolWindow* cargo) {
        WaitForData(cargo->hwnd(), cargo->root());
        // The groups belong to the chosen warehouse, so the choice is followed by a second wait
        // before the group's row is looked up.
        htmlayout::input::ChooseOption(cargo->root().find_first(L"#sel_warehouse"), json::value(1));
        WaitForData(cargo->hwnd(), cargo->root());
        const element row = cargo->root().find_first(L"#group_list tr[rec_id='9']");
        // push_back returns void, so returning it notes the failure and leaves the handler in one
        // statement. Neither button is pressed then, and both seen flags stay false.
        if (!row) return broken.push_back("the demo group 杭州发货区 is not listed");
        ClickAt(cargo->hwnd(), row);
        qvview::Pump();
        for (int i = 0; i < 2; ++i) {
          const Step& s = steps[i];
          // The handler takes its step by copy and everything else by reference, while the address
          // of seen[i] is worked out here, in the pass it belongs to.
          WhenOpen(
              s.window,
              [&, s](htmlayout::CCoolWindow* w) {
                for (std::string& b : Look(w, std::string(s.window) + "-9"))
                  broken.push_back(s.window + (": " + b));
                // One handler serves both windows: each value is taken from a window that has its
                // element, and a window without it leaves the value alone.
                if (const element l = w->root().find_first(L"#group_pos_list")) members = l.text();
                if (const element e = w->root().find_first(L"#group_name")) name = e.get_value().to_string();
              },
              &seen[i]);
          // the first click after a window closed can come while the list is not yet
          // taking clicks again: made again when lost
          qvtest::ClickOpens(
              cargo->hwnd(), [&] { return ClickAt(cargo->hwnd(), cargo->root().find_first(s.button)); },
              [&] { return seen[i]; }, 5000, kWait);
        }
      },
      &cargoSeen);
  RunWindowModalByName("CargoSettingWindow", main->hwnd(), nullptr, nullptr);
  EXPECT_TRUE(cargoSeen);
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(seen[1]);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_NE(members.find(L"A-01-01"), std::wstring::npos) << qv::WideToUtf8(members);
  EXPECT_NE(members.find(L"A-02-01"), std::wstring::npos);
  EXPECT_EQ(name, L"杭州发货区");
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
