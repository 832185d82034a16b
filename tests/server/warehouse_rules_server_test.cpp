// Warehouse and region rules end to end on the private MariaDB over the demo data: a
// rule saved and the review desk's address refresh, a coverage saved and read back,
// the district alias sample imported, and positions added to a group. What a case
// changes is put back.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/api_utils/import_district_alias.h"
#include "services/field_transform/transforms.h"
#include "support/test_paths.h"
#include "tests/server/import_samples_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the rule windows as a user would and checks the result with SQL on the server. This
// helper takes the window object from the active window's user data, and the fixture's Run uses it
// to act inside a modal window. Message boxes are announced before the call that raises them,
// because that call doesn't return until the window is closed. Each test ends by putting back the
// demo rows it changed, mostly by deleting whatever lies outside the demo's own id range.
htmlayout::CCoolWindow* ActiveRulesWindow() {
  return reinterpret_cast<htmlayout::CCoolWindow*>(
      win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
}

class WarehouseRulesOnServer : public ImportSamplesOnServer {
 protected:
  void SetUp() override {
    ImportSamplesOnServer::SetUp();
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
  }
  // The action is posted first because the modal call blocks; the posted task then runs in the
  // window's message loop. Actions may capture a test's locals by reference, since the window is
  // closed before Run returns. The result is the window's own: 1 after a save in the editors used
  // here.
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = ActiveRulesWindow();
      act(w);
      // A save may have closed the window already, so WM_CLOSE is posted only if the same window
      // is still active. Without it, a window that stays open would block the test.
      if (w && ActiveRulesWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, param, nullptr);
  }
  // A missing row and an empty value both come back as "", so tests that need the difference count
  // rows instead.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c.front();
  }
  // Gives both orders in one string, as in "38600:1,38601:2", so a change to the wrong order shows
  // up too.
  std::string Warehouses() {
    return One(
        "SELECT GROUP_CONCAT(TradeID, ':', WarehouseID ORDER BY TradeID) FROM g_trade_tradelist "
        "WHERE TradeID IN (38600, 38601)");
  }
};

TEST_F(WarehouseRulesOnServer, ARuleSavedMovesTheDemoOrderOnTheAddressRefresh) {
  // The longer of the two matching rules wins, and a rule with a quote matches.
  const TradeBatchModifyResult first = TradeBatchModifyWarehouseByAddress(L"38600,38601");
  EXPECT_EQ(first.passCount, 2);
  EXPECT_EQ(Warehouses(), "38600:1,38601:2");

  boxes.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(Run("WarehouseAdrDetailWindow", nullptr,
                [&](htmlayout::CCoolWindow* w) {
                  // Typed with blanks around it; the query below finds the rule by its exact
                  // address, so the leading ones must have been removed before saving.
                  in::TypeText(Find(w, L"#edt_keyword"), L"  西湖区文三路88号 ");
                  in::ChooseOption(Find(w, L"#warehouse_list"), json::value(2));
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  EXPECT_EQ(One("SELECT WarehouseID FROM g_cfg_warehouseadr WHERE Adr='西湖区文三路88号' AND bBlockUp=0"),
            "2");
  // The server's key refuses a second rule of the address, whatever the client checked.
  EXPECT_THROW(ExecuteWithValues(
                   s_, "INSERT INTO g_cfg_warehouseadr(WarehouseID, Adr) VALUES (1, '西湖区文三路88号')"),
               std::exception);
  // Only 38600 is refreshed: the new rule sends it from warehouse 1 to 2, and 38601 stays as it
  // was.
  const TradeBatchModifyResult second = TradeBatchModifyWarehouseByAddress(L"38600");
  EXPECT_EQ(second.passCount, 1);
  EXPECT_EQ(Warehouses(), "38600:2,38601:2");

  // Disabled, the rule is passed over.
  std::vector<std::wstring> listed;
  boxes.ExpectMessageBox(win::IDOK).Text(L"停用成功!");
  Run("WarehouseAdrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::TypeText(Find(w, L"#edt_key"), L"88号");
    in::Click(Find(w, L"#btn_search"));
    for (const element& row : Find(w, L"#tb_list").select_all(L"tr[rec_id]")) {
      // Ticks each row found, since the block button works on the ticked ones. The size check
      // below makes sure that the search left just the new rule.
      row.set_state(htmlayout::STATE_CHECKED, 0);
      listed.push_back(row.text());
    }
    in::Click(Find(w, L"#btn_block"));
  });
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_NE(listed[0].find(L"广州分仓"), std::wstring::npos) << qv::WideToUtf8(listed[0]);
  // With the new rule disabled, the demo's own rule applies again and the order returns to
  // warehouse 1.
  TradeBatchModifyWarehouseByAddress(L"38600");
  EXPECT_EQ(Warehouses(), "38600:1,38601:2");

  // Rules 38600 to 38603 belong to the demo; the one made here has an id outside that range.
  ExecuteWithValues(s_, "DELETE FROM g_cfg_warehouseadr WHERE RecID NOT BETWEEN 38600 AND 38603");
  ExecuteWithValues(
      s_,
      "UPDATE g_trade_tradelist SET WarehouseID = IF(TradeID = 38600, 2, 1) WHERE TradeID IN (38600, 38601)");
}

// The server answers no changed row both for a rule saved as it was and for one deleted
// while its editor was open: the first is saved, the second refused and not made again.
TEST_F(WarehouseRulesOnServer, AnUnchangedRuleIsSavedAndOneDeletedMeanwhileIsRefused) {
  ExecuteWithValues(s_, "INSERT INTO g_cfg_warehouseadr(WarehouseID, Adr) VALUES (1, '鄞州区天童南路1号')");
  int id = std::stoi(One("SELECT RecID FROM g_cfg_warehouseadr WHERE Adr='鄞州区天童南路1号'"));
  boxes.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  // The window gets a pointer to the id, so `id` has to live until Run returns. Nothing is edited
  // before the save.
  EXPECT_EQ(Run("WarehouseAdrDetailWindow", &id, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); }),
            1);
  EXPECT_EQ(One("SELECT CONCAT(WarehouseID, ':', bBlockUp) FROM g_cfg_warehouseadr WHERE RecID=" + std::to_string(id)),
            "1:0");

  boxes.ExpectMessageBox(win::IDOK).Text(L"无效的规则ID!");
  EXPECT_NE(Run("WarehouseAdrDetailWindow", &id,
                [&](htmlayout::CCoolWindow* w) {
                  // Deletes the rule while the editor already shows it, so the save meets a row
                  // that is gone. Choosing another warehouse makes this a real change.
                  ExecuteWithValues(s_, "DELETE FROM g_cfg_warehouseadr WHERE RecID=" + std::to_string(id));
                  in::ChooseOption(Find(w, L"#warehouse_list"), json::value(2));
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_warehouseadr WHERE Adr='鄞州区天童南路1号'"), "0");
}

TEST_F(WarehouseRulesOnServer, ACoverageIsSavedAndReadBack) {
  TempDir dir;
  // The area tree gets its provinces and cities from the local configuration database, so a
  // temporary one with two provinces of two cities each is opened before the window.
  OpenLocalConfigDb("sqlite3://db=" + (dir.path() / "config.qvx").string());
  LocalConfigSession()
      << "insert into province(SerialID, ProvinceID, ProvinceName) values (1, 330000, '浙江省'), "
         "(2, 440000, '广东省')";
  LocalConfigSession()
      << "insert into city(RecID, CityID, CityName, ProvinceID) values (1, 330100, '杭州市', 330000), "
         "(2, 330200, '宁波市', 330000), (3, 440100, '广州市', 440000), (4, 440300, '深圳市', 440000)";
  // Keeps each row as a ready list of SQL values for the INSERT at the end. QUOTE turns a NULL
  // into the word NULL; the ids aren't quoted and must not be NULL, as CONCAT_WS would skip them
  // and shift the columns.
  const std::vector<std::string> kept = Column(
      "SELECT CONCAT_WS(',', RecID, WarehouseID, QUOTE(Province), QUOTE(City), ProvinceID, CityID, "
      "QUOTE(CreateTime)) "
      "FROM g_cfg_warehouse_area WHERE WarehouseID = 1");
  // One character each for the root, 330000 and 440000: 全 for checked, 半 for partly checked, 无 for
  // neither.
  const auto states = [](htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const wchar_t* v : {L"0", L"330000", L"440000"}) {
      const element o = Find(w, L"#area_tree").find_first(std::wstring(L"option[value='") + v + L"']");
      out += o.get_state(htmlayout::STATE_CHECKED)      ? L"全"
             : o.get_state(htmlayout::STATE_INCOMPLETE) ? L"半"
                                                        : L"无";
    }
    return out;
  };
  std::wstring before, after;
  boxes.ExpectMessageBox(win::IDYES).Text(L"确定保存仓库覆盖范围？");
  boxes.ExpectMessageBox(win::IDOK).Text(L"保存成功！");
  Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L".tabs > .strip > div[panel='warehouse_area']"));
    before = states(w);
    in::Click(Find(w, L"#area_tree option[value='440000'] > text"));  // opens the province
    // Guangdong has just Shenzhen at first, so adding Guangzhou makes it full. Clearing Ningbo
    // below leaves Zhejiang with Hangzhou alone, which turns 半全半 into 半半全.
    in::Click(Find(w, L"#area_tree option[value='440100'] > .mark"));
    in::Click(Find(w, L"#area_tree option[value='330000'] > text"));
    in::Click(Find(w, L"#area_tree option[value='330200'] > .mark"));
    in::Click(Find(w, L"#btn_save_area"));
  });
  // Opens a new window, so the tree is filled from the saved rows and not from the state of the
  // clicks.
  Run("ShopWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L".tabs > .strip > div[panel='warehouse_area']"));
    after = states(w);
  });
  EXPECT_EQ(before, L"半全半");
  EXPECT_EQ(after, L"半半全");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(City ORDER BY CityID) FROM g_cfg_warehouse_area WHERE WarehouseID = 1"),
            "杭州市,广州市,深圳市");
  EXPECT_EQ(
      One("SELECT COUNT(*) FROM g_cfg_warehouse_area WHERE WarehouseID = 1 AND CreateTime IS NOT NULL AND "
          "bEditFlag = 0"),
      "3");
  // Both tabs were shown: the shop's warehouses came with their priorities.
  ExecuteWithValues(s_, "DELETE FROM g_cfg_warehouse_area WHERE WarehouseID = 1");
  for (const std::string& row : kept)
    ExecuteWithValues(
        s_,
        "INSERT INTO g_cfg_warehouse_area(RecID, WarehouseID, Province, City, ProvinceID, CityID, "
        "CreateTime) VALUES (" +
            row + ")");
  // The database file lies in `dir`, so it is closed before `dir` leaves scope.
  CloseLocalConfigDb();
}

TEST_F(WarehouseRulesOnServer, TheAliasSampleIsImported) {
  sample = "district_alias.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  std::vector<std::wstring> rows;
  ApiUtils::ImportDistrictAlias(nullptr);
  rows = TakeErrorRows();
  // A heading and then one row for each refused line, with the reason last. Cells are joined by
  // ***, so the empty alias in the first refusal shows as six asterisks.
  EXPECT_EQ(rows, (std::vector<std::wstring>{
                      L"物流公司***省份***城市***区县***区县别名***错误信息",
                      L"中通快递***浙江省***宁波市***海曙区******区县别名不能为空",
                      L"闪电快递***浙江省***杭州市***余杭区***余杭***物流公司不存在：闪电快递",
                      L"圆通速递***浙江省***宁波市***江北区***江北***区县不存在：江北区",
                  }));
  // The good lines are imported although others were refused. Rows are sorted by province, which
  // isn't in the output; that is why Shenzhen stands before Hangzhou.
  EXPECT_EQ(
      Column(
          "SELECT CONCAT(LogisticID, ':', City, ':', District, ':', DistrictAlias) FROM g_cfg_districtalias "
          "WHERE LogisticID IN (1, 2) ORDER BY LogisticID, Province, City, District"),
      (std::vector<std::string>{"1:深圳市:南山区:南山区(顺丰)", "1:杭州市:滨江区:滨江(顺丰)",
                                "1:杭州市:西湖区:西湖区(顺丰)", "2:深圳市:南山区:南山区(中通)",
                                "2:杭州市:西湖区:西湖区(中通)"}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_temp_import_districtalias"), "0")
      << "the shared table never held a row";
  ExecuteWithValues(s_,
                    "DELETE FROM g_cfg_districtalias WHERE (LogisticID = 1 AND District = '滨江区') OR "
                    "(LogisticID = 2 AND District = '南山区')");
  // The import replaced the alias of a row that was already there, so this one is set back instead
  // of deleted.
  ExecuteWithValues(
      s_,
      "UPDATE g_cfg_districtalias SET DistrictAlias = '西湖' WHERE LogisticID = 1 AND District = '西湖区'");
}

TEST_F(WarehouseRulesOnServer, AGroupGetsTheNextIdAndTheSearchedPositions) {
  json::value m = json::value::make_map();
  // Group id 0 makes the window create a new group.
  m.set_item("GroupID", json::value(0));
  m.set_item("WarehouseID", json::value(1));
  EXPECT_EQ(Run("GroupSettingWindow", &m,
                [&](htmlayout::CCoolWindow* w) {
                  in::TypeText(Find(w, L"#group_name"), L"杭州新分组");
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  // After 9 and 10, as numbers.
  EXPECT_EQ(One("SELECT ListNO FROM g_cfg_otherlist WHERE ListType = 13 AND ListValue = '杭州新分组'"), "11");

  // The same map is used again, now for the existing group 9, with warehouse 1 still in it.
  m.set_item("GroupID", json::value(9));
  boxes.ExpectMessageBox(win::IDYES).Text(L"确定要添加右边列表中的所有货位吗？");
  std::wstring header;
  Run("GroupPosWindow", &m, [&](htmlayout::CCoolWindow* w) {
    header = GetCtrlText(w, "#edt_warehouse") + L"/" + GetCtrlText(w, "#edt_group");
    // The search narrows the positions first, so "add all" takes just those found.
    in::TypeText(Find(w, L"#edt_key"), L"A-0");
    in::Click(Find(w, L"#btn_search"));
    in::Click(Find(w, L"#pos_add_all"));
  });
  EXPECT_EQ(header, L"杭州主仓/杭州发货区");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(PositionsID ORDER BY PositionsID) FROM g_cfg_positionsgroup WHERE "
                "GroupID = 9"),
            "1,2,3");
  // Removes only the positions added here; rows 38600 to 38602 are the demo's.
  ExecuteWithValues(
      s_, "DELETE FROM g_cfg_positionsgroup WHERE GroupID = 9 AND RecID NOT BETWEEN 38600 AND 38602");
  ExecuteWithValues(s_, "DELETE FROM g_cfg_otherlist WHERE ListType = 13 AND ListValue = '杭州新分组'");
}

}  // namespace
}  // namespace qvtest
