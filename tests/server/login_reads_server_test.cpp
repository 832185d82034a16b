// The choice lists and settings a login reads once, on the private MariaDB through the
// developer's server: the review desk opened twice, what the client's own writes and
// a catalogue window's change make it read again, a reconnection and a new login.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "db/sql/list_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/picker_fixture.h"
#include "services/basic_tools/decorator_seam.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/catalog_helpers.h"
#include "widgets/decorators/after_bind.h"
#include "widgets/decorators/decorator_services.h"
#include "widgets/layouts/cache_items.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr char kSysConfigRead[] = "SELECT CfgKey, CfgValue FROM g_cfg_sys";

class LoginReadsOnServer : public PickerOnServer {
 protected:
  // The program's start-up installs the decorators and their services.
  static void SetUpTestSuite() {
    PickerOnServer::SetUpTestSuite();
    RegisterAfterBindHandlers();
    BasicTools::InstallDecoratorServices();
  }
  static void TearDownTestSuite() {
    SetDecoratorServices(nullptr);
    PickerOnServer::TearDownTestSuite();
  }
  void SetUp() override {
    PickerOnServer::SetUp();
    LocalConfigSession() << "replace into config(key, value) values('local_pagesize_TradeCheckWindow', '30')";
    // As the login does once the user is known.
    htmlayout::RememberLoginReads(true);
  }
  void TearDown() override {
    htmlayout::RemoveRowCaches();
    PickerOnServer::TearDown();  // the logout's reset ends the login's reads
    EXPECT_FALSE(htmlayout::LoginReadsRemembered());
  }

  // Statement texts sent since the last call, with how often each went.
  std::map<std::string, int> Sent() {
    std::map<std::string, int> out;
    const auto connections = peer_->Connections();
    for (std::size_t i = 0; i < connections.size(); ++i) {
      const auto& decoded = connections[i].decoded;
      for (std::size_t k = i < seen_.size() ? seen_[i] : 0; k < decoded.size(); ++k) ++out[decoded[k].sql];
    }
    seen_.clear();
    for (const auto& c : connections) seen_.push_back(c.decoded.size());
    return out;
  }

  // Opens the review desk; `act` runs while it is open. Returns the statements of the
  // choice lists its page binds by itself.
  std::set<std::string> OpenDesk(std::function<void(htmlayout::CCoolWindow*)> act = {}) {
    std::set<std::string> lists;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      ASSERT_TRUE(w && GetWindowRegistryName(w) == "TradeCheckWindow");
      const win::HWND h = w->hwnd();
      for (const element& e : Find(w, L"body").select_all(L"[auto_bind]"))
        if (e.tag() != L"table")
          lists.insert(db::BuildStatementText(qv::WideToUtf8(e.get_attribute(L"auto_bind", L"")), {}).sql);
      if (act) act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("TradeCheckWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    lists.erase(std::string());
    return lists;
  }
  static std::wstring LogisticsOffered(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& o : Find(w, L"#sel_log popup").select_all(L"option")) out += o.text() + L"|";
    return out;
  }

  std::vector<std::size_t> seen_;
};

TEST_F(LoginReadsOnServer, TheReviewDeskReadsEachChoiceListAndTheSettingsOnce) {
  Sent();
  const std::set<std::string> lists = OpenDesk();
  ASSERT_GE(lists.size(), 10u);
  std::map<std::string, int> sent = Sent();
  int listReads = 0;
  for (const std::string& sql : lists) {
    EXPECT_LE(sent[sql], 1) << sql;
    listReads += sent[sql];
  }
  EXPECT_GT(listReads, 0);
  EXPECT_EQ(sent[kSysConfigRead], 1);
  for (const auto& [sql, n] : sent)
    if (sql.find("g_cfg_sys") != std::string::npos) {
      EXPECT_EQ(sql, kSysConfigRead) << "one read of the settings";
    }

  // The second window of the login reads none of them again.
  OpenDesk();
  sent = Sent();
  for (const std::string& sql : lists) EXPECT_EQ(sent.count(sql), 0u) << sql;
  EXPECT_EQ(sent.count(kSysConfigRead), 0u);
}

TEST_F(LoginReadsOnServer, WritesOfOursAndCatalogueChangesAreSeenByTheNextWindow) {
  const std::string id = Column("SELECT MIN(LogisticID) FROM g_cfg_logisticlist WHERE bBlockUp=0")[0];
  const std::string name = Column("SELECT LogisticName FROM g_cfg_logisticlist WHERE LogisticID=:id", {id})[0];
  std::wstring before;
  OpenDesk([&](htmlayout::CCoolWindow* w) { before = LogisticsOffered(w); });
  ASSERT_NE(before.find(qv::Utf8ToWide(name)), std::wstring::npos);

  // A change sent through the client makes the next window read the list again.
  ExecuteSql("UPDATE g_cfg_logisticlist SET LogisticName=:n WHERE LogisticID=:id", {std::string("改名快递"), id});
  std::wstring after;
  OpenDesk([&](htmlayout::CCoolWindow* w) { after = LogisticsOffered(w); });
  ExecuteSql("UPDATE g_cfg_logisticlist SET LogisticName=:n WHERE LogisticID=:id", {name, id});
  EXPECT_NE(after.find(L"改名快递"), std::wstring::npos) << qv::WideToUtf8(after);
  EXPECT_EQ(after.find(qv::Utf8ToWide(name) + L"|"), std::wstring::npos);

  // Settings: a save of ours is read back; a change the client cannot see (a
  // procedure's, another workstation's) shows once a settings window forgets them.
  const std::string key = "qv_test_login_reads";
  BasicTools::SetSysConfig(key, "1");
  EXPECT_EQ(BasicTools::GetSysConfigInt(key), 1);
  Sent();
  EXPECT_EQ(BasicTools::GetSysConfig(key), "1");
  EXPECT_EQ(Sent().count(kSysConfigRead), 0u);
  // Written on the database itself: this client never sees the statement.
  DtiMariadbExecutor(TestDb()).Exec("REPLACE INTO g_cfg_sys(CfgKey, CfgValue) VALUES('" + key + "', '2')");
  EXPECT_EQ(BasicTools::GetSysConfigInt(key), 1) << "remembered until forgotten";
  BasicTools::ForgetSysConfig();
  EXPECT_EQ(BasicTools::GetSysConfigInt(key), 2);
  EXPECT_EQ(BasicTools::GetSysConfigs({key, "no_such_key"}), (std::map<std::string, std::string>{{key, "2"}}));
  ExecuteSql("DELETE FROM g_cfg_sys WHERE CfgKey=:k", {key});
  EXPECT_EQ(BasicTools::GetSysConfig(key), "");

  // A catalogue window's change forgets the lists, whatever it wrote.
  OpenDesk();
  Sent();
  // (a statement that names no list's table: only the window's forgetting counts)
  EXPECT_TRUE(settings::RunChange(nullptr, "SELECT 1 FROM g_sys_userlist WHERE 1=0", {}, L""));
  OpenDesk();
  EXPECT_EQ(Sent()[db::BuildStatementText("common__get_logisticname", {}).sql], 1);
}

TEST_F(LoginReadsOnServer, AReconnectionKeepsWhatWasReadAndANewLoginReadsAgain) {
  OpenDesk();
  const std::string logistics = db::BuildStatementText("common__get_logisticname", {}).sql;
  Sent();
  ASSERT_TRUE(ReconnectSessionQuietly(s_));
  OpenDesk();
  std::map<std::string, int> sent = Sent();
  EXPECT_EQ(sent.count(logistics), 0u);
  EXPECT_EQ(sent.count(kSysConfigRead), 0u);

  // The logout forgets them; the next login reads them once more.
  CurrentUserRecord admin = BasicTools::GetCurrentUser();
  BasicTools::ResetLoginState();
  EXPECT_FALSE(htmlayout::LoginReadsRemembered());
  BasicTools::SetCurrentUser(admin);
  htmlayout::RememberLoginReads(true);
  OpenDesk();
  sent = Sent();
  EXPECT_EQ(sent[logistics], 1);
  EXPECT_EQ(sent[kSysConfigRead], 1);
}

}  // namespace
}  // namespace qvtest
