// The welcome page's picture: the account's value over the dictionary's, "default"
// in any case and empty texts letting the next one through, the dictionary key by
// database version, and only bare names or web addresses reaching the picture cache.
#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "settings/welcome/welcome_window.h"
#include "settings_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

TEST(WelcomePicture, AccountOverDictionaryAndSafeReferencesOnly) {
  struct Case {
    const wchar_t* account;  // null: no row
    const wchar_t* dictionary;
    const wchar_t* chosen;  // what the page shows; empty: its own picture
  } cases[] = {
      {L"a.png", L"d.png", L"a.png"},
      {L"DeFault", L"d.png", L"d.png"},
      {L"", L"d.png", L"d.png"},
      {nullptr, L"Default", L""},
      {L"default", L"", L""},
      {L" https://pic.example.com/w.png ", L"d.png", L"https://pic.example.com/w.png"},
      {L"Default", L"http://pic.example.com/d.png", L"http://pic.example.com/d.png"},
      // Anything but a bare name or an address keeps the page's own picture.
      {L"../x.png", L"d.png", L""},
      {L"/etc/passwd", L"d.png", L""},
      {L"file:///tmp/x.png", L"d.png", L""},
      {L"..\\x.png", L"d.png", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(std::wstring(c.account ? c.account : L"(none)") + L" / " + c.dictionary));
    // The server gives the rows in either order.
    for (bool accountFirst : {true, false}) {
      std::vector<std::pair<int, std::wstring>> rows;
      if (accountFirst && c.account) rows.emplace_back(2, c.account);
      rows.emplace_back(1, c.dictionary);
      if (!accountFirst && c.account) rows.emplace_back(2, c.account);
      std::wstring picture = CWelcomeWindow::ChoosePicture(rows);
      if (!CWelcomeWindow::IsPictureReference(picture)) picture.clear();
      EXPECT_EQ(picture, c.chosen);
    }
  }
  EXPECT_STREQ(CWelcomeWindow::DictionaryKey(500), "system_welcom_window_pic");
  EXPECT_STREQ(CWelcomeWindow::DictionaryKey(501), "system_welcom_window_pic_new");
  EXPECT_STREQ(CWelcomeWindow::DictionaryKey(0), "system_welcom_window_pic");
}

class WelcomeTest : public SettingsTest {};

TEST_F(WelcomeTest, VersionPicksTheDictionaryKeyAndAFailureKeepsThePage) {
  db_.Exec(R"(
    attach database ':memory:' as quorv_dict;
    create table quorv_dict.dict_syscfg(CfgKey VARCHAR(255), CfgValue VARCHAR(255));
    insert into quorv_dict.dict_syscfg values ('system_welcom_window_pic', 'old.png'),
      ('system_welcom_window_pic_new', 'new.png');
    insert into g_cfg_sys(CfgKey, CfgValue) values ('system_welcom_window_pic', 'Default');
  )");
  struct Case {
    const char* version;
    const char* key;
  } cases[] = {{"500", "'system_welcom_window_pic'"}, {"501", "'system_welcom_window_pic_new'"},
               {"x501", "'system_welcom_window_pic'"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    db_.Exec(std::string("replace into g_cfg_sys(CfgKey, CfgValue) values ('sys_DbVersion', '") + c.version + "')");
    const size_t sent = RequestCount();
    std::wstring src;
    Run("WelcomeWindow", nullptr, [&](htmlayout::CCoolWindow* w) { src = Find(w, L"#img_welcome").get_attribute(L"src", L""); });
    bool asked = false;
    for (size_t i = sent; i < Requests().size(); ++i)
      asked |= Requests()[i].sql.find(std::string("dict_syscfg WHERE CfgKey=") + c.key) != std::string::npos;
    EXPECT_TRUE(asked);
    // The chosen name is not in the picture folder: the page keeps its own picture.
    EXPECT_EQ(src, L"../skin/main/welcome.png");
  }
  FailWhen("dict_syscfg");
  std::wstring src;
  Run("WelcomeWindow", nullptr, [&](htmlayout::CCoolWindow* w) { src = Find(w, L"#img_welcome").get_attribute(L"src", L""); });
  FailWhen("");
  EXPECT_EQ(src, L"../skin/main/welcome.png");
}

}  // namespace
}  // namespace qvtest
