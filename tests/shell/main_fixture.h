#pragma once
// The main window over a logged-in session on the dti test peer: headless windows
// from the page archive, stand-ins for the windows the menu opens, scripted boxes.
#include <sqlite3.h>

#include <memory>
#include <string>

#include "app/base/cool_panel.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "shell/main/main_window.h"
#include "support/stand_in_windows.h"
#include "support/win_responder.h"
#include "tests/app/app_fixture.h"
#include "tests/shell/shell_fixture.h"

namespace qvtest {

class MainWindowFixture : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(RegisterCoolPanelClass());
    // Other tests of this executable put a stand-in under "main" and remove it.
    RegisterWindowCreator("main", CMainWindow::Registration(), &StandardWindowCreator<CMainWindow>,
                          typeid(CMainWindow));
    server = std::make_unique<LoginPeer>();
    OpenLocalConfigDb("sqlite3://db=" + (root.path() / "config.qvx").string());
    win::RecordingTray().Clear();
    previousTray = win::SetTrayService(&win::RecordingTray());
  }
  void TearDown() override {
    AppTest::TearDown();
    CloseLocalConfigDb();
    server.reset();
    win::SetTrayService(previousTray);
    win::RecordingTray().Clear();
  }
  win::TrayService* previousTray = nullptr;

  CMainWindow* LoginAndOpenMain(const std::wstring& user) {
    if (server->Login(user) != 0) return nullptr;
    OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
    return CMainWindow::Instance();
  }

  // Clicks the item as a user would: every menu above it is opened first.
  static bool ClickMenuItem(CMainWindow* main, const std::wstring& id) {
    htmlayout::dom::element item = Find(main, (L"#" + id).c_str());
    if (!item) return false;
    std::vector<htmlayout::dom::element> owners;
    for (auto p = item.parent(); p; p = p.parent())
      if (p.tag() == L"li") owners.insert(owners.begin(), p);
    for (auto& o : owners)
      if (!htmlayout::input::Click(o)) return false;
    return htmlayout::input::Click(item);
  }

  // The first column of the first row as text ("" when none).
  std::string Query(const std::string& sql) {
    std::string out;
    sqlite3_exec(
        server->db.handle(), sql.c_str(),
        [](void* o, int n, char** v, char**) {
          auto* s = static_cast<std::string*>(o);
          if (s->empty() && n > 0 && v[0]) *s = v[0];
          return 0;
        },
        &out, nullptr);
    return out;
  }

  std::unique_ptr<LoginPeer> server;
  StandInWindows standIns;
  ScriptedResponder boxes;
};

}  // namespace qvtest
