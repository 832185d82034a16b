// 店铺授权 opened by name on the private MariaDB: the tab lists the demo shops, a Taobao flow
// through the server's nonce and an HTTPS token endpoint stores the token, and a
// cancellation keeps the key and its date.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "app/base/cool_panel.h"
#include "app/framework/view.h"
#include "db/support/http.h"
#include "platform/htmlayout/input.h"
#include "services/shop_auth/auth_flow.h"
#include "services/shop_auth/auth_state.h"
#include "shell/main/main_window.h"
#include "shops/shop_authorize/shop_authorize_window.h"
#include "support/http_test_server.h"
#include "tests/goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The cases open the shop authorization tab on the server database, drive it by clicks and read
// the shop rows back. SetUp copies the demo shops and settings into temporary tables and TearDown
// puts them back, so a case may change both freely within the copied ID ranges. In the token case
// a replay browser stands in for the login page and a local HTTPS server for the platform, so the
// whole exchange runs without the network. InTab opens the tab and hands it over with its real
// type.
class ShopAuthOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    ASSERT_TRUE(RegisterCoolPanelClass());
    // A temporary table lives as long as its session and is visible only there, so a leftover is
    // dropped first, and TearDown has to use the same session.
    Exec("DROP TEMPORARY TABLE IF EXISTS qv_keep_shops");
    Exec(
        "CREATE TEMPORARY TABLE qv_keep_shops AS SELECT * FROM g_cfg_shoplist WHERE ShopID BETWEEN 71001 AND "
        "71010");
    Exec("DROP TEMPORARY TABLE IF EXISTS qv_keep_cfg");
    Exec("CREATE TEMPORARY TABLE qv_keep_cfg AS SELECT * FROM g_cfg_sys WHERE RecID BETWEEN 71001 AND 71015");
  }
  void TearDown() override {
    // Windows go before the rows are restored; the pump lets each one finish closing before the
    // next is looked for.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    // Deleted before the copy goes back, as the kept rows carry the same IDs.
    Exec("DELETE FROM g_cfg_shoplist WHERE ShopID BETWEEN 71001 AND 71010");
    Exec("INSERT INTO g_cfg_shoplist SELECT * FROM qv_keep_shops");
    Exec("DELETE FROM g_cfg_sys WHERE RecID BETWEEN 71001 AND 71015");
    Exec("INSERT INTO g_cfg_sys SELECT * FROM qv_keep_cfg");
    Exec("DROP TEMPORARY TABLE qv_keep_shops");
    Exec("DROP TEMPORARY TABLE qv_keep_cfg");
    SetHttpSettings(HttpSettings());
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // CONCAT_WS skips NULL along with its separator: 1, NULL and x give "1|x", not "1||x".
  std::string Shop(int id, const std::string& cols) {
    return One("SELECT CONCAT_WS('|', " + cols + ") FROM g_cfg_shoplist WHERE ShopID=" + std::to_string(id));
  }
  // Opens the tab by its registry name and runs `act` in it.
  void InTab(std::function<void(CShopAuthorizeWindow*)> act) {
    Run("ShopAuthorizeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      auto* tab = dynamic_cast<CShopAuthorizeWindow*>(w);
      // A failed ASSERT leaves only this lambda, so the checks after InTab still run.
      ASSERT_NE(tab, nullptr);
      act(tab);
    });
  }
  static element ShopRow(CShopAuthorizeWindow* w, int id) {
    return Find(w, L"#shop_list").find_first(L"tr[rec_id='" + std::to_wstring(id) + L"']");
  }
};

TEST_F(ShopAuthOnServer, TheTabListsTheDemoShopsAndATaobaoFlowStoresTheToken) {
  // The process ID in the name keeps test runs side by side out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("shop_auth_server_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  HttpTestServer platform(true, dir.string());
  platform.SetTokenAnswer(R"({"access_token":"demo-token-71001","expires_in":86400})");
  HttpSettings trust;
  // The server has to exist by now, as it supplies the CA file that lets the client verify its
  // certificate.
  trust.extraCaFile = platform.CaFile();
  SetHttpSettings(trust);
  InitAsyncHttp();
  // Points the platform's host at the local server before the tab is opened and the flow starts.
  Exec("UPDATE g_cfg_sys SET CfgValue='" + platform.Url("") + "' WHERE CfgKey='shop_auth_host_1'");

  InTab([&](CShopAuthorizeWindow* tab) {
    std::vector<int> ids;
    for (int id : Ids(Find(tab, L"#shop_list")))
      if (id > 71000 && id < 71100) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{71001, 71002, 71003, 71004, 71005, 71006, 71007, 71008, 71009}));
    EXPECT_EQ(ShopRow(tab, 71007).get_attribute(L"data-ShopType", L""), L"39");

    auto owned = std::make_unique<ShopAuth::ReplayAuthBrowser>();
    // The tab takes ownership below, so the plain pointer for reading the navigations is taken
    // first and is good only while the tab keeps this browser.
    ShopAuth::ReplayAuthBrowser* browser = owned.get();
    tab->ReplaceBrowser(std::move(owned));
    // From the database clock, which the stored date is compared with, and a second early so that
    // a save within the same second still passes.
    const std::string before = One("SELECT NOW() - INTERVAL 1 SECOND");
    in::Click(ShopRow(tab, 71001));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认对店铺【雀洛淘宝旗舰店】授权");
    in::Click(Find(tab, L"#btn_master_auth"));
    ASSERT_EQ(browser->navigations.size(), 1u);
    const std::string url = browser->navigations[0].url;
    const auto parsed = ShopAuth::ParseUrl(url);
    ASSERT_TRUE(parsed);
    const std::string state = ShopAuth::QueryValue(parsed->query, "state").value_or("");
    // The state begins with the nonce, then the shop ID: from "N-71001-1-..." this takes N.
    const std::string nonce = state.substr(0, state.find('-'));
    // The flag is still 0 because the login page hasn't answered yet.
    EXPECT_EQ(One("SELECT CONCAT(ShopID, '|', bUsed) FROM g_cfg_shopauth_nonce WHERE Nonce='" + nonce + "'"),
              "71001|0");
    const std::string sign = Shop(71001, "Sign");
    EXPECT_EQ(sign.size(), 32u);
    // The digest is keyed with the shop's Sign and covers only the first three parts; "-0-jd_new"
    // follows outside it.
    EXPECT_EQ(state, nonce + "-71001-1-" + ShopAuth::StateDigest(sign, nonce + "-71001-1") + "-0-jd_new");

    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存Session Key成功!");
    browser->Finish("https://127.0.0.1:18119/auth2.php?state=" + ShopAuth::FormEscape(state),
                    L"授权码(请在雀洛中粘贴)：Tb71001Code");
    // The token request is asynchronous, so messages must be pumped before the request and the
    // stored token can be checked.
    qvview::Pump();
    ASSERT_EQ(platform.Requests().size(), 1u);
    // In the body %26 and %3D stand for & and =; unescaped, they would split the value into
    // further form fields.
    EXPECT_NE(platform.Requests()[0].body.find("client_secret=demo%26tb%3Dsecret&"), std::string::npos)
        << platform.Requests()[0].body;
    EXPECT_EQ(Shop(71001, "bAuthorize, SessionKey"), "1|demo-token-71001");
    EXPECT_EQ(One("SELECT SessionDate >= '" + before + "' FROM g_cfg_shoplist WHERE ShopID=71001"), "1");
    // The row is looked up anew, so the check sees the list as it is after the save.
    const element flag = ShopRow(tab, 71001).find_first(L"[field=bAuthorize]");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag.text(), L"是");
  });
  std::filesystem::remove_all(dir);
}

TEST_F(ShopAuthOnServer, CancelKeepsTheKeyAndItsDate) {
  InTab([&](CShopAuthorizeWindow* tab) {
    in::Click(ShopRow(tab, 71009));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消对店铺【雀洛淘宝二店】的授权？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"授权已取消");
    in::Click(Find(tab, L"#btn_cancel"));
  });
  // Only bAuthorize changes; the key and the date are still the demo values.
  EXPECT_EQ(Shop(71009, "bAuthorize, SessionKey, SessionDate"), "0|demo-session-key|2026-12-01 09:30:00");
}

}  // namespace
}  // namespace qvtest
