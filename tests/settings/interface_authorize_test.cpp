// Outer-system authorisations: the list with its warehouses, the editor's checks, the
// InterfaceInfo text it writes, the U8 password that never reaches the page, and the
// warehouse links that move with a rename and go with a delete.
#include <gtest/gtest.h>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/field_transform/transforms.h"
#include "settings_fixture.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Drives the authorisation list and its editor against three seeded authorisations whose
// InterfaceInfo is a JSON object, plain text and a JSON array. Edit opens the editor on a stored
// row, while Run with a null parameter opens it for a new one. Type and Warehouse fill the form,
// and Links and Info read back what the save left in the two tables. The tests follow an
// authorisation through loading, refused saves, rename, rollback and delete, and check that its
// row and its warehouse links change together.
class InterfaceAuthorizeTest : public SettingsTest {
 protected:
  // Replaces the warehouse table with one that has the columns used here; the plain drop needs the
  // base SetUp to have created it. The transforms are registered before a test can open a window.
  // Warehouse 1 is linked to both qv-u8 and qv-other, and qv-pda has two links, so a delete or
  // rename that hits the wrong rows can be seen.
  void SetUp() override {
    SettingsTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(R"(
      drop table g_cfg_warehouselist;
      create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY AUTOINCREMENT, bBlockUp TINYINT DEFAULT 0,
        OrderPos INT DEFAULT 0, WarehouseName VARCHAR(255) DEFAULT '', WarehouseNO VARCHAR(255) DEFAULT '',
        WarehouseType INT DEFAULT 0);
      create table g_cfg_interfacelist(Recid INTEGER PRIMARY KEY AUTOINCREMENT, InterfaceType INT DEFAULT 0,
        InterfaceID VARCHAR(64) UNIQUE, InterfaceName VARCHAR(255) DEFAULT '', InterfaceInfo TEXT,
        CreateTime DATETIME, ModifyTime DATETIME);
      create table g_cfg_interfacewarehouse(InterfaceID VARCHAR(64), WarehouseID INT, WarehouseNO VARCHAR(255));
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseNO) values
        (1, '杭州主仓', 'HZ-01'), (2, '广州分仓', 'GZ-02'), (3, 'PDA仓', 'PDA-03');
      insert into g_cfg_interfacelist(Recid, InterfaceType, InterfaceID, InterfaceName, InterfaceInfo) values
        (7, 0, 'qv-u8', 'U8对接', '{"AccountID":"001","UserName":"u8admin","PassWord":"u8-secret","Ticket":"","Year":"2026","ServiceUrl":"http://u8","AuthorUrl":"http://u8/auth"}'),
        (8, 5, 'qv-pda', 'PDA', 'not json'),
        (9, 2, 'qv-other', '外部', '[1,2]');
      insert into g_cfg_interfacewarehouse values ('qv-u8', 1, 'HZ-01'), ('qv-pda', 2, 'GZ-02'), ('qv-pda', 3, 'PDA-03'),
        ('qv-other', 1, 'HZ-01');
    )");
  }
  // Lists the links by warehouse id, as in "2:GZ-02,3:PDA-03" for qv-pda. An account without links
  // is expected to read as an empty string. The account is pasted into the SQL as it stands, so it
  // must not contain a single quote.
  std::string Links(const std::string& account) {
    return Query(
        "select group_concat(WarehouseID || ':' || WarehouseNO, ',') from (select * from "
        "g_cfg_interfacewarehouse where InterfaceID='" +
        account + "' order by WarehouseID)");
  }
  // Returns type|name|InterfaceInfo of one account, with the JSON as stored text. The same rule on
  // quotes applies as in Links.
  std::string Info(const std::string& account) {
    return Query(
        "select InterfaceType || '|' || InterfaceName || '|' || InterfaceInfo from g_cfg_interfacelist "
        "where InterfaceID='" +
        account + "'");
  }
  // Passes both the account name and the row id, since the name can be edited while Recid stays
  // the same. The tests expect 1 back after a save and 2 when nothing was changed.
  int Edit(const std::wstring& account, int recid, std::function<void(htmlayout::CCoolWindow*)> act) {
    json::value m = json::value::make_map();
    m.set_item("InterfaceID", json::value(account));
    m.set_item("recid", json::value(recid));
    return Run("InterfaceWarehouse", &m, std::move(act));
  }
  // Sets the whole text, so leading and trailing blanks arrive exactly as given. A failed ASSERT
  // leaves only this helper; the callback that called it goes on.
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    element e = Find(w, sel);
    ASSERT_TRUE(e) << qv::WideToUtf8(sel);
    in::SetEditValue(e, text);
  }
  // Ticks or unticks the warehouse in the check list as the user would.
  static void Warehouse(htmlayout::CCoolWindow* w, int id, bool on) {
    element dd = Find(w, L"#qvx_warehouse");
    element option = dd.find_first(L"option[value='" + std::to_wstring(id) + L"']");
    ASSERT_TRUE(option);
    // A click toggles the option, so one that is already in the wanted state must be left alone.
    if (option.get_state(htmlayout::STATE_CHECKED) == on) return;
    if (!option.is_visible()) {
      EXPECT_TRUE(in::Click(dd));
    }  // the user opens the list first
    EXPECT_TRUE(in::Click(option));
    // Confirms that the click took effect; otherwise a later failure on the links would point at
    // the save instead of the list.
    EXPECT_EQ(option.get_state(htmlayout::STATE_CHECKED), on);
  }
};

TEST_F(InterfaceAuthorizeTest, TheEditorLoadsTheStoredAuthorisationButNotItsPassword) {
  std::wstring html, title, caption;
  bool u8 = false;
  Edit(L"qv-u8", 7, [&](htmlayout::CCoolWindow* w) {
    title = win::GetWindowTextW(w->hwnd());
    // The markup is taken before the type is changed, while the U8 rows are on show, and is
    // searched for the stored password afterwards. This covers the whole body, not just the
    // password field.
    html = Find(w, L"body").html();
    u8 = Find(w, L"#u8").is_visible() && Find(w, L"#td_edt_u8_authorurl").is_visible();
    caption = Find(w, L"#qvx_warehouse>caption").text();
    EXPECT_EQ(GetElemText(Find(w, L"body"), "#edt_username"), L"u8admin");
    EXPECT_EQ(GetElemText(Find(w, L"body"), "#edt_authorurl"), L"http://u8/auth");
    EXPECT_EQ(GetElemText(Find(w, L"body"), "#edt_password"), L"");
    // Another type hides the U8 rows.
    in::ChooseOption(Find(w, L"[field=InterfaceType]"), json::value(5));
    EXPECT_FALSE(Find(w, L"#u8").is_visible());
    EXPECT_FALSE(Find(w, L"#td_label_u8_authorurl").is_visible());
  });
  EXPECT_EQ(title, L"修改授权信息");
  EXPECT_TRUE(u8);
  // The closed list's caption shows the name of the ticked warehouse, so this also proves that
  // link 1 was loaded.
  EXPECT_EQ(caption, L"杭州主仓");
  EXPECT_EQ(html.find(L"u8-secret"), std::wstring::npos);

  // Stored texts that are no JSON object fill nothing.
  for (const auto& [account, recid] : {std::pair<std::wstring, int>{L"qv-pda", 8}, {L"qv-other", 9}}) {
    Edit(account, recid, [&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(GetElemText(Find(w, L"body"), "#edt_serviceurl"), L"");
      EXPECT_FALSE(Find(w, L"#u8").is_visible());
    });
  }
}

// The refusals come first and must leave the three rows and the links as seeded, because the later
// save and the count of name checks build on that state.
TEST_F(InterfaceAuthorizeTest, SavesCheckTheAccountAndTheWarehouses) {
  struct Case {
    const wchar_t* account;  // editing qv-u8 (7); null: a new one
    const wchar_t* typed;    // the account name typed
    // Ticks and then unticks warehouse 1, so the save has a free name but no warehouse left and
    // reaches the warehouse check.
    bool untickAll;
    const wchar_t* message;  // null: saved
  } cases[] = {
      {nullptr, L"", false, L"用户账号不能为空"},
      {nullptr, L"qv-pda", false, L"用户账号已存在"},
      {nullptr, L"  qv-pda ", false, L"用户账号已存在"},
      {L"qv-u8", L"qv-pda", false, L"用户账号已存在"},
      {nullptr, L"qv-new", true, L"请选择授权仓库"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    const auto act = [&](htmlayout::CCoolWindow* w) {
      Type(w, L"[field=InterfaceID]", c.typed);
      Type(w, L"[field=InterfaceName]", L"名称");
      // A new authorisation starts without warehouses; ticking one keeps the name checks from
      // being hidden behind the missing warehouse. When qv-u8 is edited, its own link is already
      // ticked.
      if (!c.account) Warehouse(w, 1, true);
      if (c.untickAll) Warehouse(w, 1, false);
      in::Click(Find(w, L"#btn_save"));
    };
    if (c.account)
      Edit(c.account, 7, act);
    else
      Run("InterfaceWarehouse", nullptr, act);
  }
  EXPECT_EQ(Query("select count(*) from g_cfg_interfacelist"), "3");
  EXPECT_EQ(Links("qv-u8"), "1:HZ-01");

  // Kept name, blanks around it too: no duplicate check, and the links are written anew.
  EXPECT_EQ(Edit(L"qv-u8", 7,
                 [&](htmlayout::CCoolWindow* w) {
                   // The trailing blank is cut off before the comparison, so this counts as the
                   // stored name and not as a rename.
                   Type(w, L"[field=InterfaceID]", L"qv-u8 ");
                   Type(w, L"[field=InterfaceName]", L"U8 财务");
                   Warehouse(w, 2, true);
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_EQ(Links("qv-u8"), "1:HZ-01,2:GZ-02");
  // Counts over the whole test. The empty name is refused without a query; "qv-pda", "  qv-pda ",
  // the rename of qv-u8 to qv-pda and "qv-new" ask once each, which makes 4. The kept name must
  // not add a fifth, as it would find its own row.
  int dupChecks = 0;
  for (const auto& c : peer_->Connections())
    for (const auto& q : c.decoded)
      dupChecks +=
          q.sql.find("select count(*) from g_cfg_interfacelist where InterfaceID") != std::string::npos;
  EXPECT_EQ(dupChecks, 4);  // the new names and the rename; not the kept one
}

TEST_F(InterfaceAuthorizeTest, ARenameMovesTheLinksAndThePasswordIsKeptOrReplaced) {
  EXPECT_EQ(Edit(L"qv-u8", 7,
                 [&](htmlayout::CCoolWindow* w) {
                   // The blanks must not be stored: the links and the row are looked up below as
                   // "qv-u8-new".
                   Type(w, L"[field=InterfaceID]", L" qv-u8-new ");
                   // A quote and a brace would end the JSON string and the object early if the
                   // text were pasted in without escaping.
                   Type(w, L"#edt_year", L"20\"27\"}");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_EQ(Links("qv-u8"), "");
  EXPECT_EQ(Links("qv-u8-new"), "1:HZ-01");
  bool ok = false;
  // The text is parsed instead of searched, so the check shows that the three fields can still be
  // read as separate values.
  const json::value info =
      json::value::parse_json(Query("select InterfaceInfo from g_cfg_interfacelist where Recid=7"), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(info.get_item("PassWord").get_chars(), L"u8-secret");  // empty field: kept
  EXPECT_EQ(info.get_item("Year").get_chars(), L"20\"27\"}");      // escaped, one value
  EXPECT_EQ(info.get_item("Ticket").get_chars(), L"");
  // The row with Recid 7 carries the new name, so the rename updated it and did not add a second
  // authorisation.
  EXPECT_EQ(Query("select InterfaceID from g_cfg_interfacelist where Recid=7"), "qv-u8-new");

  EXPECT_EQ(Edit(L"qv-u8-new", 7,
                 [&](htmlayout::CCoolWindow* w) {
                   // The editor never shows the stored password, so an empty field has to mean
                   // "keep" and only typed text replaces it.
                   Type(w, L"#edt_password", L"typed-secret");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_NE(Info("qv-u8-new").find("\"PassWord\":\"typed-secret\""), std::string::npos);

  // Nothing changed: 2, nothing written.
  const std::string before = Info("qv-u8-new");
  // Saving an untouched form gives 2, the result that tells the caller there is nothing new to
  // show.
  EXPECT_EQ(Edit(L"qv-u8-new", 7, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); }), 2);
  EXPECT_EQ(Info("qv-u8-new"), before);
}

TEST_F(InterfaceAuthorizeTest, ARefusedWriteRollsBackAndIsShown) {
  // Refuses only the link insert, so the authorisation's own insert is not the statement that
  // fails. The count of 0 at the end then shows that no authorisation is left without its
  // warehouses.
  FailWhere([](const DtiRequest& q) {
    return q.sql.find("insert into g_cfg_interfacewarehouse") != std::string::npos;
  });
  // No text is fixed here because the message is the server's error; below it only has to be the
  // single box and not empty.
  boxes_.ExpectMessageBox(win::IDOK);
  bool open = false;
  Run("InterfaceWarehouse", nullptr, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"[field=InterfaceID]", L"qv-new");
    Warehouse(w, 3, true);
    in::Click(Find(w, L"#btn_save"));
    open = FirstOpenWindow() == w;
  });
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_FALSE(boxes_.Boxes()[0].text.empty());
  EXPECT_EQ(Query("select count(*) from g_cfg_interfacelist where InterfaceID='qv-new'"), "0");
}

TEST_F(InterfaceAuthorizeTest, TheListShowsWarehousesAndDeletesWithTheLinks) {
  // The boxes are expected in the order of the clicks: modify and delete without a chosen row,
  // then the question once qv-pda is chosen.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择授权数据");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择授权数据");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除此授权?");
  std::wstring types, warehouses, after;
  Run("InterfaceAuthorize", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tab_authorize_list");
    types = Rows(list);
    in::Click(Find(w, L"#btn_modify"));
    in::Click(Find(w, L"#btn_delete"));
    in::Click(RowWith(list, L"qv-pda"));
    warehouses = Find(w, L"#tab_authorize_warehouse").text();
    in::Click(Find(w, L"#btn_delete"));
    // The list is looked up afresh, so the rows read are those shown after the delete.
    after = Rows(Find(w, L"#tab_authorize_list"));
  });
  EXPECT_NE(types.find(L"U8"), std::wstring::npos);
  // The seeded name is only 外部, so this text must come from the way type 2 is shown, not from the
  // stored name.
  EXPECT_NE(types.find(L"外部系统2"), std::wstring::npos);
  EXPECT_NE(warehouses.find(L"PDA仓"), std::wstring::npos);
  EXPECT_NE(warehouses.find(L"广州分仓"), std::wstring::npos);
  EXPECT_EQ(after.find(L"qv-pda"), std::wstring::npos);
  EXPECT_EQ(Links("qv-pda"), "");
  // Deleting qv-pda must take only its own links.
  EXPECT_EQ(Links("qv-u8"), "1:HZ-01");
}

// The two deletes are one change: a refused link delete leaves the authorisation too.
TEST_F(InterfaceAuthorizeTest, ARefusedDeleteKeepsTheAuthorisationAndItsLinks) {
  // The two spaces belong to the pattern. It has to match the statement as it is sent; otherwise
  // the delete succeeds and the error box expected below does not come.
  FailWhen("delete  from g_cfg_interfacewarehouse");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除此授权?");
  boxes_.ExpectMessageBox(win::IDOK);
  std::wstring after;
  Run("InterfaceAuthorize", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(RowWith(Find(w, L"#tab_authorize_list"), L"qv-pda"));
    in::Click(Find(w, L"#btn_delete"));
    after = Rows(Find(w, L"#tab_authorize_list"));
  });
  EXPECT_NE(after.find(L"qv-pda"), std::wstring::npos);
  EXPECT_EQ(Query("select count(*) from g_cfg_interfacelist where InterfaceID='qv-pda'"), "1");
  EXPECT_EQ(Links("qv-pda"), "2:GZ-02,3:PDA-03");
}

}  // namespace
}  // namespace qvtest
