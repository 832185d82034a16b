// The outsourced warehouse's access settings dialog, opened by name with a settings map
// as the warehouse editor opens it: per kind its caption, section and members written
// back trimmed; the shop codes of the cross-border kind as JSON; secrets that are never
// put into the page, kept when their field is left empty and never sent or logged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "db/localconfig/local_config.h"
#include "services/basic_tools/current_user.h"
#include "settings_fixture.h"
#include "shell/rights/page_rights_source.h"
#include "support/master_sheets.h"
#include "support/test_paths.h"
#include "widgets/page_init/page_rights.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Every test goes through Open, which runs the dialog modally: values wanted from the page are
// copied out inside the callback, since the window is gone once Open returns, and the map is
// checked afterwards.
class WarehouseAuthorize : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // Shops 1 to 3 are active and shop 4 has bBlockUp = 1. ShopCodesRoundTripAsJson relies on
    // that: shop 4 has a stored code but no entry in the drop-down.
    db_.Exec(
        "insert into g_cfg_shoplist(ShopID, ShopName, ShopType, OrderPos, bBlockUp) values "
        "(1, '甲店', 1, 0, 0), (2, '乙店', 2, 0, 0), (3, '丙店', 1, 0, 0), (4, '停用店', 1, 0, 1)");
    // The shop drop-downs bind themselves through the program's shared rules, which
    // also apply the user's rights (none are restricted here).
    db_.Exec(
        "create table g_sys_right(RightID INTEGER PRIMARY KEY, GroupID INT, KeyValue VARCHAR(255));"
        "create table g_sys_rightdetail(RightID INT, ElementName VARCHAR(255), RightType INT, "
        "WindowName VARCHAR(255));");
    BasicTools::InstallPageRights();
    // The database file lies in dir_, so TearDown has to close it before the fixture's members are
    // destroyed and the folder goes with them.
    OpenLocalConfigDb("sqlite3://db=" + (dir_ / "config.qvx").string());
    CurrentUserRecord u;
    u.UID = 7;
    u.UserName = L"zhang";
    u.GroupIds = L"1";
    BasicTools::SetCurrentUser(u);
    sheets_ = std::make_unique<ProgramMasterSheets>();
  }
  void TearDown() override {
    // Created last in SetUp and so released first here, before the base class takes down what it
    // set up.
    sheets_.reset();
    SettingsTest::TearDown();
    // The rights source and the local configuration are set through free functions, so no member's
    // destructor would undo them. Left in place, they would carry over into the next test.
    SetPageRightsSource(nullptr);
    CloseLocalConfigDb();
  }

  // Opens the dialog over `map`, runs `act` in it and gives back the result.
  int Open(json::value* map, std::function<void(htmlayout::CCoolWindow*)> act) {
    // The callback holds its own copy of `act`. A failed ASSERT inside it leaves the callback
    // alone, so a missing window is reported, `act` is skipped and Open still returns the dialog's
    // result.
    return Run("WarehouseAuthorizeWindow", map, [act](htmlayout::CCoolWindow* w) {
      ASSERT_NE(w, nullptr);
      act(w);
    });
  }
  // Enters text the way a user would: the old content is cleared, the field gets the focus and the
  // characters arrive as input, so the page's own handlers run. Pumping afterwards lets them
  // finish before the caller reads anything. The ASSERT ends this helper, not the test that called
  // it.
  static void Type(htmlayout::CCoolWindow* w, const char* selector, const std::wstring& text) {
    SetCtrlText(w, selector, L"");
    const element e = FindCtrl(w, selector);
    ASSERT_TRUE(e) << selector;
    e.set_focus();
    in::TypeText(e, text);
    qvview::Pump();
  }
  static void Save(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(FindCtrl(w, "#btn_save")));
    qvview::Pump();
  }
  // The order of the result is that of the list here, not of the page. Comparing it with a vector
  // of one name therefore proves both that this section is shown and that the other four are
  // hidden.
  static std::vector<std::string> VisibleSections(htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    for (const char* s : {"#kj_div", "#sf_div", "#gsm_div", "#hg_div", "#qm_div"})
      if (FindCtrl(w, s).is_visible()) out.push_back(s);
    return out;
  }
  static std::wstring Member(const json::value& map, const char* name) {
    const json::value v = map.get_item(name);
    return v.is_string() ? v.get_chars() : L"<" + ValueToText(v, L"none", false) + L">";
  }

  TempDir dir_;
  std::unique_ptr<ProgramMasterSheets> sheets_;
};

// The kind goes in as a number. AnotherKindOrNoKindOpensEmptyAndChangesNothing also passes it as
// text that is no number.
json::value MapOf(int kind) {
  json::value m = json::value::make_map();
  m.set_item("WMSType", json::value(kind));
  return m;
}

// One round per kind: open with stored values, retype one text field, click the check box if the
// kind has one, save, then compare the map. The second text member shows that a field nobody
// touched is written back with the value it was shown with.
TEST_F(WarehouseAuthorize, EachKindShowsItsSectionAndWritesItsMembersTrimmed) {
  struct Case {
    int kind;
    std::wstring caption;
    std::string section;
    const char* field;  // a text member: shown, then retyped with blanks around it
    const char* member;
    const char* check;  // its check box and member, or null
    const char* checkMember;
    const char* otherField;  // another of its members, left as shown
    const char* otherMember;
  } cases[] = {
      {1, L"科捷仓储授权", "#kj_div", "#edt_custid", "CustID", nullptr, nullptr, "#edt_goodsgroup", "GoodsGroup"},
      {3, L"顺丰仓储授权", "#sf_div", "#sf_edt_account", "SFaccount", "#sf_edt_value_insured", "SFValueInsured",
       "#sf_edt_company", "SFcompany"},
      {7, L"GSM仓储授权", "#gsm_div", "#gsm_edt_vendor", "GSMvendor", nullptr, nullptr, "#gsm_edt_salecompany",
       "Salecompany"},
      {8, L"跨境购仓储授权", "#hg_div", "#hg_edt_customs", "customs", "#hg_edt_bnopayorder", "bNoPayOrder",
       "#hg_edt_orgname", "OrgName"},
      {9, L"奇门仓储授权", "#qm_div", "#qm_edt_api_url", "api_url", nullptr, nullptr, "#qm_edt_customer_id",
       "customer_id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    json::value map = MapOf(c.kind);
    map.set_item(c.member, json::value(L"旧值"));
    map.set_item(c.otherMember, json::value(L"保留值"));
    // A member that belongs to no field of the dialog. It has to come through the save unchanged,
    // so saving must write into the given map and not replace it by a new one.
    map.set_item("Untouched", json::value(L"别的设置"));
    // Starts as "0", so the single click below has to turn it into "1".
    if (c.check) map.set_item(c.checkMember, json::value(L"0"));
    std::wstring caption, shown, other;
    std::vector<std::string> visible;
    const int result = Open(&map, [&](htmlayout::CCoolWindow* w) {
      caption = win::GetWindowTextW(w->hwnd());
      visible = VisibleSections(w);
      shown = GetCtrlText(w, c.field, L"");
      other = GetCtrlText(w, c.otherField, L"");
      // There are blanks at both ends, a tab among them, and one blank inside. Trimming may take
      // the outer ones alone, which leaves L"新值 A".
      Type(w, c.field, L" \t新值 A ");
      if (c.check) {
        EXPECT_TRUE(in::Click(FindCtrl(w, c.check)));
      }
      Save(w);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(visible, std::vector<std::string>{c.section});
    EXPECT_EQ(shown, L"旧值");
    EXPECT_EQ(other, L"保留值");
    EXPECT_EQ(Member(map, c.member), L"新值 A");
    EXPECT_EQ(Member(map, c.otherMember), L"保留值");
    EXPECT_EQ(Member(map, "Untouched"), L"别的设置");
    if (c.check) {
      EXPECT_EQ(Member(map, c.checkMember), L"1");
    }
  }
}

TEST_F(WarehouseAuthorize, CheckBoxesStoreOneOrZeroAndTheWarehouseSystemsShopIsItsId) {
  json::value map = MapOf(9);
  // The stored id 3 must preselect shop 3. The drop-down's text is read back as the id L"3", not
  // as the shop's name.
  map.set_item("use_id", json::value(L"3"));
  std::wstring shop;
  Open(&map, [&](htmlayout::CCoolWindow* w) {
    shop = GetCtrlText(w, "#qm_edt_userid", L"");
    // The option is chosen by the number 1, yet the map has to hold the text L"1"; Member would
    // show a number in angle brackets and fail the comparison.
    EXPECT_TRUE(in::ChooseOption(FindCtrl(w, "#qm_edt_userid"), json::value(1)));
    Save(w);
  });
  EXPECT_EQ(shop, L"3");
  EXPECT_EQ(Member(map, "use_id"), L"1");

  json::value sf = MapOf(3);
  // The opposite direction of the check box case in the first test: a stored "1" shows as checked,
  // and one click must store "0" rather than drop the member.
  sf.set_item("SFValueInsured", json::value(L"1"));
  bool checked = false;
  Open(&sf, [&](htmlayout::CCoolWindow* w) {
    checked = GetCtrlBool(w, "#sf_edt_value_insured", false);
    EXPECT_TRUE(in::Click(FindCtrl(w, "#sf_edt_value_insured")));
    Save(w);
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(Member(sf, "SFValueInsured"), L"0");
  EXPECT_EQ(Member(sf, "SFcompany"), L"");  // a member of the kind is written even when empty
}

// Four ways of giving no usable kind: no WMSType, a kind without a section (2), text that is no
// number, and no map at all. Each must still open, show no section and accept the save button.
TEST_F(WarehouseAuthorize, AnotherKindOrNoKindOpensEmptyAndChangesNothing) {
  json::value noKind = json::value::make_map();
  noKind.set_item("Key", json::value(L"k"));
  json::value kind2 = MapOf(2);
  json::value textKind = json::value::make_map();
  textKind.set_item("WMSType", json::value(L"abc"));
  // The cast is needed because a braced list in a range-for must have elements of one type; a bare
  // nullptr beside json::value pointers would not compile.
  for (json::value* map : {&noKind, &kind2, &textKind, static_cast<json::value*>(nullptr)}) {
    const json::value before = map ? *map : json::value();
    std::wstring caption;
    std::vector<std::string> visible;
    const int result = Open(map, [&](htmlayout::CCoolWindow* w) {
      caption = win::GetWindowTextW(w->hwnd());
      visible = VisibleSections(w);
      Save(w);
    });
    // Saving counts as confirmed even though there was nothing to write.
    EXPECT_EQ(result, 1);
    // Differs by one character from the caption expected for kind 1: 仓库 here, 仓储 there. A kind
    // wrongly treated as 1 would show up in this comparison.
    EXPECT_EQ(caption, L"科捷仓库授权");
    EXPECT_TRUE(visible.empty());
    if (map) {
      EXPECT_EQ(*map, before);
    }
  }
}

// Edits a plain field, a secret and a shop code, because each is handled differently on saving:
// trimmed, kept when empty, and merged into JSON. None of them may reach the map before the save
// button is pressed.
TEST_F(WarehouseAuthorize, CancelAfterEditsLeavesTheMapAsItWas) {
  json::value map = MapOf(8);
  map.set_item("UserID", json::value(L"hg-user"));
  map.set_item("ShopKeyInfo", json::value(L"{\"1\":\"A1\"}"));
  const json::value before = map;
  const int result = Open(&map, [&](htmlayout::CCoolWindow* w) {
    Type(w, "#hg_edt_userid", L"changed");
    Type(w, "#hg_edt_password", L"typed-secret");
    Type(w, "#hg_edt_shopkey", L"Z");
    EXPECT_TRUE(in::Click(FindCtrl(w, ".btn_cancel")));
    qvview::Pump();
  });
  // Callers take 1 as "saved", so cancelling may return anything else.
  EXPECT_NE(result, 1);
  EXPECT_EQ(map, before);
}

// Codes typed for several shops in turn are all kept; a blank code is no member; a
// code the user cannot see (its shop no longer listed) survives the save.
TEST_F(WarehouseAuthorize, ShopCodesRoundTripAsJson) {
  // Traced through: shop 1 keeps A1, shop 2 gains B2, shop 3 loses C3 because its code is
  // overwritten with blanks, and shop 4 keeps OLD4 unseen. Three members remain.
  json::value map = MapOf(8);
  map.set_item("ShopKeyInfo", json::value(L"{\"1\":\"A1\",\"3\":\"C3\",\"4\":\"OLD4\"}"));
  std::wstring first, afterSwitch, third, attrOf2;
  const int result = Open(&map, [&](htmlayout::CCoolWindow* w) {
    const element shops = FindCtrl(w, "#hg_sel_shopid");
    EXPECT_TRUE(in::ChooseOption(shops, json::value(1)));
    qvview::Pump();
    first = GetCtrlText(w, "#hg_edt_shopkey", L"");
    EXPECT_TRUE(in::ChooseOption(shops, json::value(2)));
    qvview::Pump();
    Type(w, "#hg_edt_shopkey", L"  B2 ");
    // Read before another shop is chosen, so the option's attribute has to follow the typing
    // itself and not wait for the drop-down to change.
    attrOf2 = FindCtrl(w, "#hg_sel_shopid option[value=\"2\"]").get_attribute(L"shopkey", L"?");
    EXPECT_TRUE(in::ChooseOption(shops, json::value(3)));
    qvview::Pump();
    third = GetCtrlText(w, "#hg_edt_shopkey", L"");
    Type(w, "#hg_edt_shopkey", L"   ");
    // Going back to a shop that was shown earlier proves that the codes typed in between did not
    // spill over into its own.
    EXPECT_TRUE(in::ChooseOption(shops, json::value(1)));
    qvview::Pump();
    afterSwitch = GetCtrlText(w, "#hg_edt_shopkey", L"");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(first, L"A1");
  EXPECT_EQ(attrOf2, L"  B2 ");  // kept as typed while the dialog is open
  EXPECT_EQ(third, L"C3");
  EXPECT_EQ(afterSwitch, L"A1");
  bool ok = false;
  // Parsed again instead of compared as text, so the order of the members and the spacing of the
  // JSON do not matter.
  const json::value codes = json::value::from_string(Member(map, "ShopKeyInfo"), json::CVT_JSON_LITERAL, &ok);
  ASSERT_TRUE(ok) << qv::WideToUtf8(Member(map, "ShopKeyInfo"));
  ASSERT_TRUE(codes.is_map());
  EXPECT_EQ(codes.length(), 3);
  EXPECT_EQ(Member(codes, "1"), L"A1");
  EXPECT_EQ(Member(codes, "2"), L"B2");
  // The member must be gone; an empty code left in the JSON would read L"" here.
  EXPECT_EQ(Member(codes, "3"), L"<none>");
  EXPECT_EQ(Member(codes, "4"), L"OLD4");
}

// The stored texts are empty, broken, and valid JSON that is not a map; each must count as no
// codes. The typed ones hold quotes, braces, a backslash and a comma. Pasted in without escaping,
// the second would give {"1":""},"2":"x"}, which is why the result must parse, have one member and
// return the typed text exactly.
TEST_F(WarehouseAuthorize, ShopCodesWithJsonCharactersAndBrokenStoredTextStayValid) {
  struct Case {
    std::wstring stored;  // ShopKeyInfo passed in
    std::wstring typed;   // for shop 1
  } cases[] = {
      {L"", L"a\"b}{c\\d"},
      {L"{not json", L"\"},\"2\":\"x"},
      {L"[1,2]", L"码,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    json::value map = MapOf(8);
    map.set_item("ShopKeyInfo", json::value(c.stored));
    Open(&map, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(FindCtrl(w, "#hg_sel_shopid"), json::value(1)));
      qvview::Pump();
      EXPECT_EQ(GetCtrlText(w, "#hg_edt_shopkey", L""), L"");
      Type(w, "#hg_edt_shopkey", c.typed);
      Save(w);
    });
    bool ok = false;
    const json::value codes = json::value::from_string(Member(map, "ShopKeyInfo"), json::CVT_JSON_LITERAL, &ok);
    ASSERT_TRUE(ok && codes.is_map()) << qv::WideToUtf8(Member(map, "ShopKeyInfo"));
    EXPECT_EQ(codes.length(), 1);
    EXPECT_EQ(Member(codes, "1"), c.typed);
  }
}

// The stored secrets are kept when their field stays empty, replaced when one is typed,
// never shown in the page, and never reach the server or the program's output.
TEST_F(WarehouseAuthorize, SecretsAreKeptWhenLeftEmptyAndNeverShownSentOrLogged) {
  struct Case {
    int kind;
    const char* field;
    const char* member;
    const wchar_t* typed;  // null: left empty
  } cases[] = {
      {1, "#edt_key", "Key", nullptr},          {1, "#edt_key", "Key", L"new-kj-key"},
      {3, "#sf_edt_checkword", "SFcheckword", nullptr}, {3, "#sf_edt_checkword", "SFcheckword", L"new-check"},
      {7, "#gsm_edt_key", "Key", nullptr},      {7, "#gsm_edt_key", "Key", L" new-gsm-key "},
      {8, "#hg_edt_password", "Password", nullptr}, {8, "#hg_edt_password", "Password", L"new-pass"},
  };
  // Capturing starts before the first dialog and ends after the last, so one search below covers
  // the output of all rounds.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::vector<std::wstring> pages;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.typed ? " typed" : " empty"));
    json::value map = MapOf(c.kind);
    map.set_item(c.member, json::value(L"stored-secret-1"));
    std::wstring shown, type;
    Open(&map, [&](htmlayout::CCoolWindow* w) {
      const element e = FindCtrl(w, c.field);
      shown = GetCtrlText(w, c.field, L"");
      type = e.get_attribute(L"type", L"");
      if (c.typed) Type(w, c.field, c.typed);
      // The visible text and the value of every attribute of every element are collected before
      // saving, so a secret hidden in an attribute would be found as well as one on display.
      pages.push_back(w->root().text());
      for (const element& any : w->root().select_all(L"*"))
        for (unsigned i = 0; i < any.attribute_count(); ++i) pages.push_back(any.attribute_value(i));
      Save(w);
    });
    EXPECT_EQ(type, L"password");
    EXPECT_EQ(shown, L"");
    // The GSM key is typed with a blank at each end and stored without them, so secrets are
    // trimmed like other members. A null `typed` leaves the stored one.
    EXPECT_EQ(Member(map, c.member), c.typed ? Trim(c.typed) : std::wstring(L"stored-secret-1"));
  }
  const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  // The typed secrets are listed without surrounding blanks, so the search finds them in either
  // form.
  for (const char* secret : {"stored-secret-1", "new-kj-key", "new-check", "new-gsm-key", "new-pass"}) {
    EXPECT_EQ(out.find(secret), std::string::npos) << secret;
    // Both places a value could travel in are searched: the statement's own text and the values
    // bound to it.
    for (const DtiRequest& r : Requests()) {
      EXPECT_EQ(r.sql.find(secret), std::string::npos) << secret;
      for (const std::string& u : r.UseTexts()) EXPECT_EQ(u.find(secret), std::string::npos) << secret;
    }
  }
  // The stored secret alone is looked for here, because the typed ones were entered into the page
  // by the test itself.
  for (const std::wstring& text : pages) EXPECT_EQ(text.find(L"stored-secret-1"), std::wstring::npos);
  EXPECT_EQ(Query("select count(*) from g_sys_systemlog"), "0");
}

}  // namespace
}  // namespace qvtest
