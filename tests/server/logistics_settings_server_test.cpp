// E-waybill authorisation, not commonly used companies and outer-system authorisations
// on the private MariaDB with the demo rows, driven as a user would.
#include <gtest/gtest.h>

#include "tests/goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Works the logistics settings windows as a user would and then reads the tables to see what was
// saved. Before each test the five tables these windows write are copied into temporary tables,
// and afterwards their whole contents are put back, so tests may change any demo row. A test
// passes a company id or a json map to the inherited Run, acts on the window in a callback and,
// where it checks the result, takes 1 as saved. Passwords, per-operator marks and blanks around
// names are the points the tests look at most closely.
class LogisticsSettingsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Temporary tables belong to one connection, so the copy and the restore must use the same
    // session. The DROP clears a copy that an earlier test on that session could not remove;
    // otherwise the CREATE would fail.
    for (const char* t : {"g_cfg_logisticlist", "g_note_list", "g_logistic_address", "g_cfg_interfacelist",
                          "g_cfg_interfacewarehouse"}) {
      Exec(std::string("DROP TEMPORARY TABLE IF EXISTS qv_keep_") + t);
      Exec(std::string("CREATE TEMPORARY TABLE qv_keep_") + t + " AS SELECT * FROM " + t);
    }
  }
  void TearDown() override {
    // A test that failed midway can leave windows open. They go before the tables are restored,
    // and the pump lets their pending messages be handled before the next window is looked up.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    // Deleting everything first also removes rows a test added. The copy was made with SELECT *,
    // so its columns are in the same order and the rows come back with their old ids.
    for (const char* t : {"g_cfg_logisticlist", "g_note_list", "g_logistic_address", "g_cfg_interfacelist",
                          "g_cfg_interfacewarehouse"}) {
      Exec(std::string("DELETE FROM ") + t);
      Exec(std::string("INSERT INTO ") + t + " SELECT * FROM qv_keep_" + t);
      Exec(std::string("DROP TEMPORARY TABLE qv_keep_") + t);
    }
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  // Gives an empty string when there is no row, so a missing row fails the comparison instead of
  // crashing. It can't be told from a stored empty value this way.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // CONCAT_WS skips NULL but keeps empty strings: 'a', NULL, 'c' gives "a|c", whereas 'a', '', 'c'
  // gives "a||c". A NULL column therefore shortens the expected text.
  std::string Company(int id, const std::string& cols) {
    return One("SELECT CONCAT_WS('|', " + cols +
               ") FROM g_cfg_logisticlist WHERE LogisticID=" + std::to_string(id));
  }
};

TEST_F(LogisticsSettingsOnServer, ADemoTopCompanyIsAuthorisedWithTheCopiedCodes) {
  int id = 38704;
  EXPECT_EQ(Run("LogisticAuthorizeWindow", &id,
                [&](htmlayout::CCoolWindow* w) {
                  // The demo's TOP company uses SF: its service rows are shown.
                  EXPECT_TRUE(Find(w, L"#tr_logistic_type_sf_top").is_visible());
                  // The carrier code chosen here ends up in CustomerPwd, which for this kind of
                  // company holds no password.
                  in::ChooseOption(Find(w, L"#logistic_list_top"), json::value(L"EYB"));
                  in::ChooseOption(Find(w, L"#table_authorize_type3 [field=ShopID]"), json::value(2));
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  // Only EYB and shop 2 were chosen in the window. The other platforms' codes and the waybill
  // pattern have to be filled in by the save.
  EXPECT_EQ(
      Company(38704,
              "CustomerPwd,ShopID,LogisticCode,JosLogisticID,DDLogisticsCode,VipshopLogisticsCode,RegMailNO"),
      "EYB|2|EMS|465|ems|1200000560|^[A-Z]{2}[0-9]{9}[A-Z]{2}$");

  // A form with a stored password: left empty it keeps it, typed it replaces it.
  id = 38705;
  // The order matters: the empty pass expects the stored password to survive, and the typed pass
  // then replaces it. The other way round the stored one would be gone before it was checked.
  for (const wchar_t* typed : {L"", L"yto-new-secret"}) {
    EXPECT_EQ(Run("LogisticAuthorizeWindow", &id,
                  [&](htmlayout::CCoolWindow* w) {
                    // The stored password must not reach the page at all, not even as the value of
                    // a hidden field.
                    EXPECT_EQ(Find(w, L"body").html().find(L"yto-stored-secret"), std::wstring::npos);
                    in::SetEditValue(Find(w, L"#table_authorize_type4 [field=CustomerCode]"), L"3.5");
                    if (*typed)
                      in::SetEditValue(Find(w, L"#table_authorize_type4 [field=CustomerPwd]"), typed);
                    in::Click(Find(w, L"#btn_save"));
                  }),
              1);
    // The code has to come back exactly as typed, "3.5", without padding to a fixed number of
    // decimals.
    EXPECT_EQ(Company(38705, "CustomerID,CustomerCode,CustomerPwd"),
              std::string("yto-38705|3.5|") + (*typed ? "yto-new-secret" : "yto-stored-secret"));
  }

  // The PDD company's sender address is replaced, never doubled.
  id = 38710;
  Run("LogisticAddressWindow", &id, [&](htmlayout::CCoolWindow* w) {
    // The contact name is only read and the phone only changed, so the check below also shows that
    // a field left alone keeps its value.
    EXPECT_EQ(ElementValueText(Find(w, L"[field=LLinkMan]"), L""), L"王发货");
    in::SetEditValue(Find(w, L"[field=LPhone]"), L"0571-12345678");
    in::Click(Find(w, L"#btn_save"));
  });
  // COUNT tells a replaced row from an added one: a second address for the company would give 2.
  // MAX merely lets the columns stand beside the count and gives the row's own values when there
  // is one.
  EXPECT_EQ(One("SELECT CONCAT(COUNT(*), '|', MAX(LPhone), '|', MAX(LLinkMan)) FROM g_logistic_address WHERE "
                "LogisticID=38710"),
            "1|0571-12345678|王发货");
}

TEST_F(LogisticsSettingsOnServer, MarksAreSavedAndTheUsedListLeavesThemOut) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功，重启软件后生效");
  EXPECT_EQ(Run("LogisticCommonlyUsed", nullptr,
                [&](htmlayout::CCoolWindow* w) {
                  const element list = Find(w, L"#commonly_used");
                  // Marks are kept per operator. 38701 is marked for the signed-in operator, while
                  // the mark on 38703 belongs to somebody else and must not show here.
                  EXPECT_EQ(Row(list, 38701).get_attribute(L"check", L""), L"1");
                  EXPECT_NE(Row(list, 38703).get_attribute(L"check", L""), L"1");  // zhangmin's mark
                  Tick(list, {38702, 38705});
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  // After the ticks 38705 is stored as marked and 38702 is not, and the untouched 38701 keeps its
  // mark.
  EXPECT_EQ(
      Column("SELECT TargetID FROM g_note_list WHERE NoteType=12 AND RegOperator='1' ORDER BY TargetID"),
      (std::vector<std::string>{"38701", "38705"}));
  // Saving may replace only the operator's own marks; those of operator 2 have to be there
  // unchanged.
  EXPECT_EQ(
      Column("SELECT TargetID FROM g_note_list WHERE NoteType=12 AND RegOperator='2' ORDER BY TargetID"),
      (std::vector<std::string>{"38703", "38713"}));
  // The used list must drop what this operator marked as well as blocked companies, and the unused
  // list must hold exactly the operator's own marks, 38701 and 38705.
  const std::vector<std::string> used = Column("common__get_logisticname_used");
  const auto has = [](const std::vector<std::string>& v, const char* id) {
    return std::find(v.begin(), v.end(), id) != v.end();
  };
  EXPECT_FALSE(has(used, "38701"));
  EXPECT_FALSE(has(used, "38705"));
  EXPECT_TRUE(has(used, "38702"));
  EXPECT_TRUE(has(used, "38703"));   // hidden by another operator only
  EXPECT_FALSE(has(used, "38750"));  // blocked
  EXPECT_EQ(Column("common__get_logisticname_unused"), (std::vector<std::string>{"38701", "38705"}));
}

TEST_F(LogisticsSettingsOnServer, APdaAuthorisationWithTwoWarehouses) {
  EXPECT_EQ(Run("InterfaceWarehouse", nullptr,
                [&](htmlayout::CCoolWindow* w) {
                  in::ChooseOption(Find(w, L"[field=InterfaceType]"), json::value(5));
                  // The fields for another interface type have to disappear once type 5 is chosen.
                  EXPECT_FALSE(Find(w, L"#u8").is_visible());
                  // The blanks around the name are deliberate: the row below must hold it trimmed.
                  in::SetEditValue(Find(w, L"[field=InterfaceName]"), L" 二号PDA ");
                  in::SetEditValue(Find(w, L"[field=InterfaceID]"), L"quorv-pda-02");
                  in::SetEditValue(Find(w, L"#edt_serviceurl"), L"http://127.0.0.1:18120/pda2");
                  const element dd = Find(w, L"#qvx_warehouse");
                  in::Click(dd);
                  // The list has to be opened by the click above before its options can be hit. It
                  // takes several choices, so the second click adds a warehouse instead of
                  // replacing the first.
                  for (int wh : {38702, 38703})
                    EXPECT_TRUE(in::Click(dd.find_first(L"option[value='" + std::to_wstring(wh) + L"']")));
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  // The service address has no column of its own; it is stored as ServiceUrl inside the JSON of
  // InterfaceInfo.
  EXPECT_EQ(One("SELECT CONCAT_WS('|', InterfaceType, InterfaceName, JSON_VALUE(InterfaceInfo, "
                "'$.ServiceUrl')) FROM "
                "g_cfg_interfacelist WHERE InterfaceID='quorv-pda-02'"),
            "5|二号PDA|http://127.0.0.1:18120/pda2");
  // The warehouse numbers were never typed. The save has to take them from the chosen warehouses,
  // one link row for each.
  EXPECT_EQ(Column("SELECT CONCAT(WarehouseID, ':', WarehouseNO) FROM g_cfg_interfacewarehouse WHERE "
                   "InterfaceID='quorv-pda-02' ORDER BY WarehouseID"),
            (std::vector<std::string>{"38702:PDA-WH-A", "38703:PDA-WH-B"}));

  // The list shows it with its type's caption and its warehouses under it.
  std::wstring rows, warehouses;
  Run("InterfaceAuthorize", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tab_authorize_list");
    rows = list.text();
    // The warehouse table follows the selected row, so it is read only after the click.
    for (const element& row : list.select_all(L"tr[rec_id]"))
      if (row.get_attribute(L"data-InterfaceID", L"") == L"quorv-pda-02") in::Click(row);
    warehouses = Find(w, L"#tab_authorize_warehouse").text();
  });
  EXPECT_NE(rows.find(L"quorv-u8"), std::wstring::npos);
  EXPECT_NE(rows.find(L"PDA"), std::wstring::npos);
  EXPECT_NE(warehouses.find(L"PDA拣货仓B"), std::wstring::npos);
}

// The account name is stored trimmed and checked trimmed: blanks around a taken name
// are refused as taken, blanks around the own name keep it (the server's comparison
// ignores trailing blanks, so checking the typed text refused the own name).
TEST_F(LogisticsSettingsOnServer, BlanksAroundAnAccountNameNeitherTakeNorLoseIt) {
  const std::string before = One("SELECT COUNT(*) FROM g_cfg_interfacelist");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"用户账号已存在");
  // Leading blanks are the telling case here: a comparison that ignores only trailing ones would
  // let this name through as new. A warehouse is chosen so that nothing but the name can be the
  // reason for the refusal.
  EXPECT_NE(Run("InterfaceWarehouse", nullptr,
                [&](htmlayout::CCoolWindow* w) {
                  in::SetEditValue(Find(w, L"[field=InterfaceName]"), L"重复");
                  in::SetEditValue(Find(w, L"[field=InterfaceID]"), L"  quorv-u8");
                  const element dd = Find(w, L"#qvx_warehouse");
                  in::Click(dd);
                  EXPECT_TRUE(in::Click(dd.find_first(L"option[value='38702']")));
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_interfacelist"), before);

  // The record id identifies the account for the edit and again for the check afterwards. stoi
  // throws if the demo row is missing, which fails the test.
  const int recid = std::stoi(One("SELECT Recid FROM g_cfg_interfacelist WHERE InterfaceID='quorv-u8'"));
  const auto links = Column(
      "SELECT CONCAT(WarehouseID, ':', WarehouseNO) FROM g_cfg_interfacewarehouse WHERE InterfaceID='quorv-u8' "
      "ORDER BY WarehouseID");
  // With no links to begin with, the comparison at the end would hold even if the save had dropped
  // them.
  ASSERT_FALSE(links.empty());
  json::value m = json::value::make_map();
  m.set_item("InterfaceID", json::value(L"quorv-u8"));
  m.set_item("recid", json::value(recid));
  EXPECT_EQ(Run("InterfaceWarehouse", &m,
                [&](htmlayout::CCoolWindow* w) {
                  in::SetEditValue(Find(w, L"[field=InterfaceID]"), L"quorv-u8 ");
                  in::SetEditValue(Find(w, L"[field=InterfaceName]"), L"U8 财务");
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  // Found by its id, not by its name, so this shows that the same row was updated. A trailing
  // blank that got stored would show before the bar.
  EXPECT_EQ(One("SELECT CONCAT(InterfaceID, '|', InterfaceName) FROM g_cfg_interfacelist WHERE Recid=" +
                std::to_string(recid)),
            "quorv-u8|U8 财务");
  EXPECT_EQ(Column("SELECT CONCAT(WarehouseID, ':', WarehouseNO) FROM g_cfg_interfacewarehouse WHERE "
                   "InterfaceID='quorv-u8' ORDER BY WarehouseID"),
            links);
}

}  // namespace
}  // namespace qvtest
