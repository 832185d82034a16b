// The shop authorisation tab and the manual key entry, opened by name over the dti
// test peer, driven as a person would; results read back from the database.
#include "shops/shop_authorize/shop_authorize_window.h"

#include <string>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/shop_auth/shop_auth_params.h"
#include "tests/settings/settings_fixture.h"
#include "tests/shops/shop_auth_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Drives the shop authorisation window and the manual key entry window with typed text, clicks and
// expected message boxes, then checks what reached g_cfg_shoplist. The fixture seeds seven shops
// before each test, and a test hands Run a callback that works the opened window. Values read
// inside the callback go into locals so that they can be compared after Run returns. An expected
// message box is queued before the click that raises it, in the order the boxes appear. The second
// suite derives from the first to reuse its shops and helpers.
class ShopAuthorizeWindowTest : public SettingsTest {
 protected:
  // Shop 1 starts with stored keys and bAuthorize set, so the tests of keeping and cancelling use
  // it. Shop 4 is the one with bBlockUp set; the others start unauthorised with empty keys.
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(kShopAuthTables);
    db_.Exec(R"(
      insert into g_cfg_shoplist(ShopID, ShopName, ShopType, bBlockUp, bAuthorize, SessionKey, SessionDate, AppKey,
        AppSecret, PlatformAccount) values
        (1, '淘宝店', 1, 0, 1, 'KEEP-KEY', '2026-12-01 09:30:00', 'tbkey', 'tbsecret', 'tb-account'),
        (2, '拼多多店', 39, 0, 0, '', null, '', '', ''),
        (3, '亚马逊店', 5, 0, 0, '', null, '', '', ''),
        (4, '停用店', 1, 1, 0, '', null, '', '', ''),
        (5, '一号店', 6, 0, 0, '', null, '', '', ''),
        (6, '贝壳店', 71, 0, 0, '', null, '', '', ''),
        (7, '拍拍店', 4, 0, 0, '', null, '', '', '');
    )");
  }
  // cols may be an SQL expression, so several columns joined with '|' are checked by one
  // comparison, as in "0|KEEP-KEY|2026-12-01 09:30:00".
  std::string Shop(int id, const std::string& cols) {
    return Query("select " + cols + " from g_cfg_shoplist where ShopID=" + std::to_string(id));
  }
  // The field is emptied first so that text the window loaded does not mix with what is typed. An
  // empty text therefore means a cleared field with no key input.
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    SetCtrlText(w, qv::WideToUtf8(sel).c_str(), L"");
    if (!text.empty()) in::TypeText(Find(w, sel), text);
  }
};

// The clicks are ordered so that the button goes none, block, none, block: each expected value
// differs from the one before it and cannot be a leftover.
TEST_F(ShopAuthorizeWindowTest, ListsActiveShopsAndTheManualButtonFollowsThePlatform) {
  std::wstring rows, typeOf2, afterAmazon, afterPdd, afterBare;
  Run("ShopAuthorizeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#shop_list");
    rows = Rows(list);
    typeOf2 = RowWith(list, L"拼多多店").get_attribute(L"data-ShopType", L"");
    EXPECT_EQ(Find(w, L"#btn_manual").get_style_attribute(L"display"), L"none");
    in::Click(RowWith(list, L"亚马逊店"));
    afterAmazon = Find(w, L"#btn_manual").get_style_attribute(L"display");
    in::Click(RowWith(list, L"拼多多店"));
    afterPdd = Find(w, L"#btn_manual").get_style_attribute(L"display");
    element bare = RowWith(list, L"贝壳店");
    // A row that carries no type must still offer manual entry. The click before this one left the
    // button hidden, so "block" here comes from this row.
    bare.remove_attribute(L"data-ShopType");
    in::Click(bare);
    afterBare = Find(w, L"#btn_manual").get_style_attribute(L"display");
  });
  EXPECT_EQ(rows.find(L"停用店"), std::wstring::npos) << qv::WideToUtf8(rows);
  EXPECT_NE(rows.find(L"淘宝店"), std::wstring::npos) << qv::WideToUtf8(rows);
  EXPECT_EQ(typeOf2, L"39");
  EXPECT_EQ(afterAmazon, L"block");
  EXPECT_EQ(afterPdd, L"none");
  EXPECT_EQ(afterBare, L"block");
}

TEST_F(ShopAuthorizeWindowTest, CancelClearsOnlyTheFlag) {
  Run("ShopAuthorizeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // No row has been selected yet, so the click ends in the warning without a confirmation.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择店铺!");
    in::Click(Find(w, L"#btn_cancel"));
    in::Click(RowWith(Find(w, L"#shop_list"), L"淘宝店"));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确认取消对店铺【淘宝店】的授权？");
    in::Click(Find(w, L"#btn_cancel"));
    // Read between the two rounds: answering No must leave the flag at 1 before Yes is tried.
    EXPECT_EQ(Shop(1, "bAuthorize"), "1");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消对店铺【淘宝店】的授权？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"授权已取消");
    in::Click(Find(w, L"#btn_cancel"));
  });
  EXPECT_EQ(Shop(1, "bAuthorize || '|' || SessionKey || '|' || SessionDate"), "0|KEEP-KEY|2026-12-01 09:30:00");
}

TEST_F(ShopAuthorizeWindowTest, PinduoduoOfAListedAccountWithTheSwitchHandledGoesToManualEntry) {
  // The login account "demo" is the second name in the comma-separated list, so comparing the
  // whole setting with the account would not match.
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values ('shop_auth_pdd_accounts', 'other,demo'), "
           "('shop_auth_b_pdd_handled', '1')");
  BasicTools::SetLoginAccount(L"demo");
  bool manualOpened = false;
  Run("ShopAuthorizeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(RowWith(Find(w, L"#shop_list"), L"拼多多店"));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认对店铺【拼多多店】授权");
    in::Click(Find(w, L"#btn_master_auth"));
    manualOpened = FindOpenWindow("TBAppInputWindow", false) != nullptr ||
                   GetWindowRegistryName(FirstOpenWindow()) == "TBAppInputWindow";
    // Windows opened by the click are destroyed until the first open one is w itself or none is
    // left, so that the callback does not return with the entry form still open over w.
    for (htmlayout::CCoolWindow* open = FirstOpenWindow(); open && open != w; open = FirstOpenWindow()) {
      if (GetWindowRegistryName(open) == "TBAppInputWindow") manualOpened = true;
      win::DestroyWindow(open->hwnd());
    }
  });
  EXPECT_TRUE(manualOpened);
}

class TBAppInputTest : public ShopAuthorizeWindowTest {};

// Shop 1 has a secret and a session key stored. The form shows both fields empty, with a hint on
// the secret, and saving them empty must leave the stored values as they were.
TEST_F(TBAppInputTest, FormNeverHoldsTheStoredSecretAndAnEmptyOneKeepsIt) {
  ShopAuthInputParam p{1, 1};
  std::wstring secret, session, secretHint, account;
  const int result = Run("TBAppInputWindow", &p, [&](htmlayout::CCoolWindow* w) {
    secret = GetCtrlText(w, "#edt_appsecret");
    session = GetCtrlText(w, "#edt_sessionkey");
    secretHint = Find(w, L"#edt_appsecret").get_attribute(L"novalue", L"");
    account = GetCtrlText(w, "#edt_account");
    EXPECT_TRUE(Find(w, L"#edt_account").get_state(htmlayout::STATE_READONLY));
    // Clearing the read-only account from code must not reach the database: PlatformAccount is
    // still tb-account after the save.
    Type(w, L"#edt_account", L"");
    Type(w, L"#edt_appkey", L"newkey");
    in::Click(Find(w, L".btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(secret, L"");
  EXPECT_EQ(session, L"");
  EXPECT_EQ(secretHint, L"已保存，留空不修改");
  EXPECT_EQ(account, L"tb-account");
  EXPECT_EQ(Shop(1, "AppKey || '|' || AppSecret || '|' || SessionKey || '|' || PlatformAccount || '|' || bAuthorize"),
            "newkey|tbsecret|KEEP-KEY|tb-account|1");
  // The save writes a new SessionDate even though the session key itself was kept.
  EXPECT_NE(Shop(1, "SessionDate"), "2026-12-01 09:30:00");
}

TEST_F(TBAppInputTest, RequiredFieldsPerPlatformAndMode) {
  struct Case {
    int shop;
    unsigned char mode;
    const wchar_t *account, *key, *secret, *session;
    bool saves;
  } cases[] = {
      {7, 1, L"", L"k", L"s", L"x", false},      // 拍拍: the account too
      {7, 1, L"12345", L"k", L"s", L"x", true},
      {7, 0, L"12345", L"k", L"", L"", false},   // application keys: the secret too
      {6, 1, L"", L"", L"", L"", false},         // 贝壳优品: the session key
      {6, 1, L"", L"", L"", L"tok", true},
      {5, 1, L"m1", L"", L"sec", L"key", true},  // 1号店: the key is always "qvx"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shop) + "/" + std::to_string(c.mode) + "/" + qv::WideToUtf8(c.session));
    // Shop 7 is used by three cases, and an empty secret keeps a stored one. Without this reset,
    // the "s" saved by the second case could satisfy the third, which must be refused for its
    // missing secret.
    db_.Exec("update g_cfg_shoplist set AppKey='', AppSecret='', SessionKey='', bAuthorize=0 where ShopID=" +
             std::to_string(c.shop));
    ShopAuthInputParam p{c.shop, c.mode};
    const int result = Run("TBAppInputWindow", &p, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"#edt_account", c.account);
      // Keys are typed only where the form takes them. The shop 5 case gives no key, yet "qvx" is
      // expected in its row below.
      if (!Find(w, L"#edt_appkey").get_state(htmlayout::STATE_READONLY)) Type(w, L"#edt_appkey", c.key);
      Type(w, L"#edt_appsecret", c.secret);
      Type(w, L"#edt_sessionkey", c.session);
      if (!c.saves) boxes_.ExpectMessageBox(win::IDOK).Text(L"输入有误,请重新输入");
      in::Click(Find(w, L".btn_save"));
    });
    EXPECT_EQ(result == 1, c.saves);
    if (c.saves && c.mode == 1) {
      EXPECT_EQ(Shop(c.shop, "bAuthorize"), "1");
    }
    if (!c.saves) {
      // The flag and two empty strings join to "0", so this one comparison shows that a refused
      // save left the flag, key and session key unwritten.
      EXPECT_EQ(Shop(c.shop, "bAuthorize || AppKey || SessionKey"), "0");
    }
  }
  EXPECT_EQ(Shop(5, "AppKey || '|' || AppSecret || '|' || SessionKey"), "qvx|sec|key");
  EXPECT_EQ(Shop(6, "SessionKey"), "tok");
}

TEST_F(TBAppInputTest, AppOnlyModeAbove4ClosesAtOnceAndDictionaryHintsWin) {
  // Shop 3 has type 5: with mode 0 the window returns 1 although the callback does nothing, and no
  // key is written. Shop 7, of type 4, does get the form in that mode, as the test above shows.
  ShopAuthInputParam amazon{3, 0};
  EXPECT_EQ(Run("TBAppInputWindow", &amazon, [](htmlayout::CCoolWindow*) {}), 1);
  EXPECT_EQ(Shop(3, "bAuthorize || AppKey || AppSecret || SessionKey"), "0");

  // The row is for type 71, which is shop 6's. Its flags are strings: "1" makes the account
  // read-only and "0" leaves the key editable. The secret and session key have no flag here and
  // stay editable.
  db_.Exec(R"(insert into quorv_dict.g_cfg_shopauthorize values (71, '', '',
              '{"sessionkey":"贝壳 token","accountreadonly":"1","appkeyreadonly":"0"}'))");
  ShopAuthInputParam shell{6, 1};
  std::wstring hints[4];
  bool ro[4] = {};
  Run("TBAppInputWindow", &shell, [&](htmlayout::CCoolWindow* w) {
    const wchar_t* ids[4] = {L"#edt_account", L"#edt_appkey", L"#edt_appsecret", L"#edt_sessionkey"};
    for (int i = 0; i < 4; ++i) {
      hints[i] = Find(w, ids[i]).get_attribute(L"novalue", L"");
      ro[i] = Find(w, ids[i]).get_state(htmlayout::STATE_READONLY);
    }
  });
  EXPECT_EQ(hints[0], L"");
  EXPECT_EQ(hints[1], L"");
  EXPECT_EQ(hints[3], L"贝壳 token");
  EXPECT_TRUE(ro[0]);
  EXPECT_FALSE(ro[1]);
  EXPECT_FALSE(ro[2]);
  EXPECT_FALSE(ro[3]);
}

}  // namespace
}  // namespace qvtest
