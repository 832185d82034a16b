// The money account and income/expense item editors: their name tests, presets and the
// untouched balance, and the catalogue window's pages that run them.
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Runs the account editor, the item editor and the window that lists both kinds of record against
// a small seeded database, then compares stored rows, captions and messages with fixed texts. A
// test opens a window through Run, whose callback plays the user, and checks the outcome once Run
// is back. The expected message boxes are queued in boxes_ before the click that raises them.
// Accounts() and Items() flatten a table into one string, so a single comparison also catches a
// change in a row or column the test did not mean to touch.
class InOutEditorsTest : public SettingsTest {
 protected:
  // The base SetUp comes first because db_ is used right after it. Only the account table is
  // created here; the item table merely gets rows, so it must already exist. The balances and
  // order positions differ from the column defaults, so a value that was lost or reset shows up in
  // the comparisons.
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(R"(
      create table g_cfg_inoutaccountlist(AccountID INTEGER PRIMARY KEY AUTOINCREMENT, AccountName VARCHAR(255) DEFAULT '',
        AccountType INT DEFAULT 0, Balance DECIMAL(19,4) DEFAULT 0, bBlockUp TINYINT DEFAULT 0, bCHK TINYINT DEFAULT 0,
        OrderPos INT DEFAULT 0, UNIQUE(AccountName));
      insert into g_cfg_inoutaccountlist values (1, '现金', 2, 123.45, 0, 0, 3), (2, '支付宝', 1, 9, 0, 1, 8);
      insert into g_cfg_inoutitemlist(ItemID, ItemName, ItemType, bCost) values (1, '房租', 1, 1), (2, '返利', 0, 0);
    )");
  }
  // Clears the field first, because an opened editor already holds the stored name and typing
  // would otherwise add to it.
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* id, const std::wstring& text) {
    SetCtrlText(w, id, L"");
    in::TypeText(Find(w, id), text);
  }
  // Gives one "id:name:type:balance:bBlockUp:bCHK:OrderPos" group per row, such as
  // "2:支付宝:1:9:0:1:8". The inner select fixes the row order. A NULL in one of the columns would
  // make the whole row disappear from the text, since || then yields NULL and group_concat skips
  // it.
  std::string Accounts() {
    return Query(
        "select group_concat(r, ' ') from (select AccountID||':'||AccountName||':'||AccountType||':'||"
        "Balance||':'||bBlockUp||':'||bCHK||':'||OrderPos r from g_cfg_inoutaccountlist order by AccountID)");
  }
  // Works like Accounts(), in the order id, name, type, bCost, bOtherIn, bBlockUp.
  std::string Items() {
    return Query(
        "select group_concat(r, ' ') from (select ItemID||':'||ItemName||':'||ItemType||':'||bCost||':'||"
        "bOtherIn||':'||bBlockUp r from g_cfg_inoutitemlist order by ItemID)");
  }
};

// The cases share one database and run in order, so each expected text includes what earlier cases
// saved. After " 现金" is saved for account 1, the next case still expects it there beside its own
// new row 3. The two editors differ on blanks: three blanks become an account name, while two
// blanks are refused as an empty item name.
TEST_F(InOutEditorsTest, NamesAreCountedAsEnteredAndOnlyAnotherRowsNameIsRefused) {
  struct Case {
    const char* window;
    int id;  // 0: new
    const wchar_t* name;
    const wchar_t* message;
    int result;
    // Null for the item cases, which then leave the account table uncompared; the items are
    // compared in every case.
    const char* accounts;
    const char* items;
  } cases[] = {
      {"InOutAccountWindow", 1, L"现金", L"保存账户信息成功!", 1, "1:现金:2:123.45:0:0:3 2:支付宝:1:9:0:1:8",
       "1:房租:1:1:0:0 2:返利:0:0:0:0"},
      {"InOutAccountWindow", 1, L"支付宝", L"该账户名已存在!", 2, "1:现金:2:123.45:0:0:3 2:支付宝:1:9:0:1:8",
       "1:房租:1:1:0:0 2:返利:0:0:0:0"},
      {"InOutAccountWindow", 0, L"现金", L"该账户名已存在!", 2, "1:现金:2:123.45:0:0:3 2:支付宝:1:9:0:1:8",
       "1:房租:1:1:0:0 2:返利:0:0:0:0"},
      {"InOutAccountWindow", 0, L"", L"账户名不能为空!", 2, "1:现金:2:123.45:0:0:3 2:支付宝:1:9:0:1:8",
       "1:房租:1:1:0:0 2:返利:0:0:0:0"},
      // Counted as entered: " 现金" is not "现金", and blanks alone are a name.
      {"InOutAccountWindow", 1, L" 现金", L"保存账户信息成功!", 1,
       "1: 现金:2:123.45:0:0:3 2:支付宝:1:9:0:1:8", "1:房租:1:1:0:0 2:返利:0:0:0:0"},
      {"InOutAccountWindow", 0, L"   ", L"保存账户信息成功!", 1,
       "1: 现金:2:123.45:0:0:3 2:支付宝:1:9:0:1:8 3:   :2:0:0:0:0", "1:房租:1:1:0:0 2:返利:0:0:0:0"},
      {"InOutItemWindow", 1, L"房租", L"保存成功!", 1, nullptr, "1:房租:1:1:0:0 2:返利:0:0:0:0"},
      {"InOutItemWindow", 1, L"返利", L"该收支项目名称已存在!", 2, nullptr, "1:房租:1:1:0:0 2:返利:0:0:0:0"},
      {"InOutItemWindow", 0, L"返利", L"该收支项目名称已存在!", 2, nullptr, "1:房租:1:1:0:0 2:返利:0:0:0:0"},
      {"InOutItemWindow", 0, L"  ", L"收支项目名称不能为空!", 2, nullptr, "1:房租:1:1:0:0 2:返利:0:0:0:0"},
      {"InOutItemWindow", 0, L"快递费", L"保存成功!", 1, nullptr,
       "1:房租:1:1:0:0 2:返利:0:0:0:0 3:快递费:1:0:0:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + qv::WideToUtf8(c.name));
    const bool account = std::string(c.window) == "InOutAccountWindow";
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message).Caption(L"雀洛管理系统");
    int id = c.id;
    std::wstring title;
    // A null parameter opens the editor for a new record, a pointer to the id opens that row. The
    // id is copied to a local first because the case itself is const.
    const int result = Run(c.window, c.id ? &id : nullptr, [&](htmlayout::CCoolWindow* w) {
      title = win::GetWindowTextW(w->hwnd());
      Type(w, account ? L"#edt_accountname" : L"#edt_itemname", c.name);
      in::Click(Find(w, L"#btn_save"));
    });
    // Only 1 means saved; any other result is folded into 2, so a refused name is not tied to one
    // particular closing code.
    EXPECT_EQ(result == 1 ? 1 : 2, c.result);
    EXPECT_EQ(title, account ? (c.id ? L"编辑收支账户" : L"新建收支账户")
                             : (c.id ? L"编辑收支项目" : L"添加收支项目"));
    if (c.accounts) {
      EXPECT_EQ(Accounts(), c.accounts);
    }
    EXPECT_EQ(Items(), c.items);
  }
}

TEST_F(InOutEditorsTest, EditorsLoadTheRowAndNewRecordsStartAsCashAndExpense) {
  struct Case {
    const char* window;
    int id;
    const char* type;  // selector of the type drop-down
    // Holds name|type text|order position or bCost|bCHK or bOtherIn|bBlockUp. Account 2 gives
    // "支付宝|担保交易|8|1|0": type 1 by its label, OrderPos 8, bCHK set, not blocked.
    const char* shown;
  } cases[] = {
      {"InOutAccountWindow", 0, "#sel_accounttype", "|现金账户|0|0|0"},
      {"InOutAccountWindow", 2, "#sel_accounttype", "支付宝|担保交易|8|1|0"},
      {"InOutItemWindow", 0, "#sel_itemtype", "|支|0|0|0"},
      {"InOutItemWindow", 1, "#sel_itemtype", "房租|支|1|0|0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.id));
    const bool account = std::string(c.window) == "InOutAccountWindow";
    int id = c.id;
    std::wstring shown;
    Run(c.window, c.id ? &id : nullptr, [&](htmlayout::CCoolWindow* w) {
      element type = Find(w, qv::Utf8ToWide(c.type).c_str());
      const element chosen = type.find_first(L"option:checked");
      // When no option is checked the type part becomes "?", so the comparison fails with a
      // readable text instead of reading from an empty element.
      shown = GetCtrlText(w, account ? "#edt_accountname" : "#edt_itemname") + L"|" +
              (chosen ? chosen.text() : L"?") + L"|" +
              (account ? GetCtrlText(w, "#edt_orderpos") : std::to_wstring(GetCtrlBool(w, "#sel_bcost"))) +
              L"|" + std::to_wstring(GetCtrlBool(w, account ? "#sel_bchk" : "#sel_botherin")) + L"|" +
              std::to_wstring(GetCtrlBool(w, "#sel_bblockup"));
    });
    EXPECT_EQ(qv::WideToUtf8(shown), c.shown);
  }

  // Every control changed and saved; the balance stays the money documents'.
  int id = 1;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存账户信息成功!");
  Run("InOutAccountWindow", &id, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_accounttype"), json::value(3)));
    Type(w, L"#edt_orderpos", L"12");
    // A click toggles the box, and account 1 starts with both flags at 0, so one click on each
    // stores 1.
    in::Click(Find(w, L"#sel_bchk"));
    in::Click(Find(w, L"#sel_bblockup"));
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Accounts(), "1:现金:3:123.45:1:1:12 2:支付宝:1:9:0:1:8");
  // The stored 123.45 would look untouched even if the editor wrote the loaded balance back. The
  // statements themselves are therefore searched: whatever names the account table and does not
  // start with "SELECT" must not mention Balance.
  for (const auto& r : Requests())
    if (r.sql.find("g_cfg_inoutaccountlist") != std::string::npos && r.sql.rfind("SELECT", 0) != 0) {
      EXPECT_EQ(r.sql.find("Balance"), std::string::npos) << r.sql;
    }
}

TEST_F(InOutEditorsTest, CataloguePagesRunTheEditorsAndReadTheirListAgain) {
  struct Case {
    int page;
    const char* editor;
    const wchar_t* row;
    const wchar_t* caption;
    int id;
  } cases[] = {
      {3, "InOutAccountWindow", L"支付宝", L"收支账户", 2},
      {4, "InOutItemWindow", L"返利", L"收支项目", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    std::vector<std::string> runs;
    standIns.Register(c.editor, 1, [&](const StandInRun&, void* param) {
      runs.push_back(param ? std::to_string(*static_cast<int*>(param)) : "new");
      // What the editor would have saved: the list shows it once read again.
      if (param)
        db_.Exec(c.page == 3 ? "update g_cfg_inoutaccountlist set AccountName='改名' where AccountID=2"
                             : "update g_cfg_inoutitemlist set ItemName='改名' where ItemID=2");
    });
    std::wstring caption, rows, nameShown;
    json::value m = json::value::make_map();
    // The value selects the page: 3 lists the accounts, 4 the items.
    m.set_item("value", json::value(c.page));
    Run("OtherConfigWindow", &m, [&](htmlayout::CCoolWindow* w) {
      caption = win::GetWindowTextW(w->hwnd());
      nameShown = Find(w, L"#name_box").get_style_attribute(L"display");
      in::Click(Find(w, L"#btn_add"));
      // No row is chosen yet, so this edit click must end in the message and not reach the editor;
      // a stray call would add a third entry to runs.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择要修改的项目!");
      in::Click(Find(w, L"#btn_edit"));
      in::Click(RowWith(Find(w, L"#config_list"), c.row));
      in::Click(Find(w, L"#btn_edit"));
      rows = Rows(Find(w, L"#config_list"));
    });
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(nameShown, L"none");
    EXPECT_EQ(runs, (std::vector<std::string>{"new", std::to_string(c.id)}));
    EXPECT_NE(rows.find(L"改名"), std::wstring::npos) << qv::WideToUtf8(rows);
  }
}

// Two clients counting at once both find a name free: the server's unique key decides,
// and the loser keeps the dialog with the name told as taken.
TEST_F(InOutEditorsTest, TheServersUniqueNameIsToldAsTaken) {
  // With the count answered as empty the name check passes although 支付宝 is taken by row 2. The
  // insert then meets UNIQUE(AccountName), which is the path under test.
  EmptyWhen("SELECT COUNT(*) FROM g_cfg_inoutaccountlist");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该账户名已存在!");
  bool open = false;
  EXPECT_NE(Run("InOutAccountWindow", nullptr,
                [&](htmlayout::CCoolWindow* w) {
                  Type(w, L"#edt_accountname", L"支付宝");
                  in::Click(Find(w, L"#btn_save"));
                  // Has to be read inside the callback, while the dialog can still be open.
                  open = FirstOpenWindow() == w;
                }),
            1);
  EmptyWhen("");
  EXPECT_TRUE(open);
  EXPECT_EQ(Accounts(), "1:现金:2:123.45:0:0:3 2:支付宝:1:9:0:1:8");
}

}  // namespace
}  // namespace qvtest
