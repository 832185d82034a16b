#pragma once
// The window gallery's fixture: registered windows on a real screen, a private X server
// of a common laptop size with a window manager, the private MariaDB with the demo
// data, logged in as admin. Each window is given time for its data, photographed into
// build/gallery/<name>.png and checked on the view's own geometry (measured in the web
// view, not taken from the engine). Runs only when asked (QV_XVFB_TEST=1, the app_gallery
// ctest entries), since the toolkit starts once per process. The cases are spread over
// window_gallery_<subject>_test.cpp; the X headers stay out of this header, for their
// short macro names.
#include <gtest/gtest.h>
#include <soci/soci.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/core/message_loop.h"
#include "app/core/thread_timers.h"
#include "app/entry/quorv_entry.h"
#include "app/entry/startup_steps.h"
#include "app/framework/base_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/checklists/check_lists.h"
#include "widgets/db_list/db_list.h"
#include "widgets/list_rows/list_rows.h"
#include "db/sql/thread_session.h"
#include "services/list_import/import_excel.h"
#include "support/transfer_demo.h"
#include "support/transfer_editor_demo.h"
#include "support/transfer_query_demo.h"
#include "aftersales/sellback_worklists_demo.h"
#include "platform/htmlayout/input.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/display/display.h"
#include "platform/display/gtk_internal.h"
#include "platform/htmlayout/controls.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "platform/win/printer.h"
#include "platform/win/waiter.h"
#include "app/base/cool_panel.h"
#include "support/stand_in_windows.h"
#include "services/basic_tools/current_user.h"
#include "services/bill_printer/waybill_params.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_template/bill_template.h"
#include "services/goods_utils/picker_params.h"
#include "shell/main/main_window.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/print_fixture.h"
#include "support/when_window_opens.h"
#include "support/test_db.h"
#include "support/test_paths.h"
#include "support/xvfb_server.h"

namespace qvgallery {

using htmlayout::dom::element;

inline constexpr int kWait = 30000;
// How long what a click opens may take once the click has gone through the view.
inline constexpr int kClickGrace = 5000;

// The folder of the process's private MariaDB (support/test_db.h).
inline std::string GalleryDbFolder() { return qvtest::TestDbFolder(); }

// A box a window shows while it opens is answered as a user who closes it would, and
// noted: a window that cannot show itself without a box fails.
class NotingResponder : public win::Responder {
 public:
  int OnMessageBox(const win::MessageBoxRequest& r) override {
    boxes.push_back(r.text);
    if (!answers.empty()) {
      const int a = answers.front();
      answers.erase(answers.begin());
      return a;
    }
    return win::DeclineAnswer(r.type);
  }
  bool OnFileDialog(const win::FileDialogRequest&, std::wstring*) override { return false; }
  std::vector<std::wstring> boxes;
  std::vector<int> answers;  // given to the next boxes in turn, as a user would answer them
};

struct Outcome {
  std::string name;
  std::vector<std::string> broken;  // "rule: where"
};

// Every gallery suite derives from this one: the X server, the display back-end and the
// database start once per process, with the first suite, and stop after the last case
// (window_gallery_fixture.cpp), since the toolkit cannot start twice in one process.
class WindowGallery : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  // After the process's last case; nothing when no gallery case ran.
  static void StopForTheProcess();

  void SetUp() override;
  void TearDown() override;

 public:
  // The steps the subject files share, also for their helpers outside a case's body.
  static void CloseAll();

  // The main window's tab of a menu item, once it has shown its data; a failure names it.
  static CBaseWindow* OpenTabWithData(CMainWindow* main, const wchar_t* id, const char* name);

  // The main window's tab opened by clicks on the menu elements `clicks` in turn, as a
  // user would, once it has shown its data; null, and a failure, when another came.
  static CBaseWindow* OpenByClicks(CMainWindow* main, const std::vector<std::wstring>& clicks, const char* name);
  // The same for the stock menu's `group` submenu item `id` (no '#').
  static CBaseWindow* OpenStockMenuTab(CMainWindow* main, const char* group, const wchar_t* id, const char* name);

  // The window's reads are answered and the view has shown them: the view has painted
  // nothing new for a while (bounded; nothing here asserts on time).
  static void WaitForData(win::HWND h, const element& root);

  // Opens the window alone, photographs it and checks it; empty `broken` when it
  // keeps every rule.
  Outcome Check(const std::string& name);

  // The lists of the window that it bound while opening and that show no row.
  static std::vector<std::string> EmptyBoundLists(const element& root);

  // The rules the window's view breaks, measured in the view.
  static std::vector<std::string> ViewRules(win::HWND h, const std::string& name, nlohmann::json* stats = nullptr);

  static std::filesystem::path Folder() { return std::filesystem::path(QV_BINARY_DIR) / "gallery"; }

  // The active window when it has that registry name, else null.
  static htmlayout::CCoolWindow* Active(const char* name);
  // Once its data has shown: the window photographed as `name`.png and the rules it breaks.
  static std::vector<std::string> Look(htmlayout::CCoolWindow* w, const std::string& name);
  // Empty when the window (of its own, not a tab's) stands in the work area frame and
  // all; else what is outside.
  static std::string FrameOutsideWorkArea(win::HWND h);
  // Posted before the call that opens the dialog `name`: runs `act` on it once it is the
  // active window, sets `seen`, then closes it.
  static void WhenOpen(const char* name, std::function<void(htmlayout::CCoolWindow*)> act, bool* seen);
  // Runs `open`, which opens the dialog `name` modally, at once or (a click sent through
  // the X server) a moment later; once its data has shown runs `inside` on it, looks at
  // it as `shot`, closes it and fails for each rule it breaks, or when it never opens.
  static void SeeDialog(const char* name, const std::string& shot, const std::function<void()>& open,
                        const std::function<void(htmlayout::CCoolWindow*)>& inside = {});

 protected:
  static inline bool tried_ = false, started_ = false;
  std::unique_ptr<qvtest::DtiPeer> peer_;
  qvtest::TempDir config_, pages_;
  NotingResponder boxes_;
  win::Responder* previous_ = nullptr;

  friend class GalleryProcessEnd;
};

// One case per window that opens alone (window_gallery_every_window_test.cpp), so that
// the shards share them out.
class WindowGalleryEach : public WindowGallery, public ::testing::WithParamInterface<std::string> {};

bool Xdo(std::vector<std::string> args);

// The active window's object, whatever its registry name.
htmlayout::CCoolWindow* ActiveCoolWindow();

// Where the element is on screen, once the window manager has placed the windows.
win::RECT ScreenRectOf(win::HWND h, const element& e);

std::string InView(win::HWND h, const element& e, const std::string& what);

// A tab opened from the 订  单 menu by its item, once the tab shows that window.
CBaseWindow* OpenOrderMenuTab(CMainWindow* main, const wchar_t* item, const char* name);

// Where the element is on screen once the X server shows its window there too: a
// window just opened can be mapped there after the window manager has answered.
win::RECT ClickSpotOf(win::HWND h, const element& e);

// A click with the pointer in the middle of the element, once the view has drawn it.
bool ClickAt(win::HWND h, const element& e);

// A menu's item clicked with the pointer: the menu clicked until the item shows, then the
// item, waiting until `done` holds. A loaded machine can deliver a click after the pump
// that should have taken it, so neither click is taken as done at once.
bool ClickMenuItem(win::HWND h, const element& menu, const element& item, const std::function<bool()>& done);

// Until the keyboard's keys reach the field: its window has the screen's keyboard, and
// the engine and the view both have the field focused.
bool FocusLanded(win::HWND h, const element& field);

// A click into the field, once its focus has landed (FocusLanded): the view takes keys
// and pointer clicks by separate ways, so keys typed before the focus lands can reach the
// field focused before.
bool ClickInto(win::HWND h, const element& field);

// A scanner's keystrokes into the field: a click into it, the text, Enter.
bool ScanInto(win::HWND h, const element& field, const std::string& text);

std::string ServerText(const std::string& sql);

}  // namespace qvgallery
