#pragma once
// Goods and SKU pickers opened by name over the private MariaDB with the demo data,
// logged in as admin, driven as a user would; every message box must be scripted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "shell/rights/page_rights_source.h"
#include "support/test_paths.h"
#include "widgets/page_init/page_rights.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "services/goods_utils/picker_params.h"
#include "support/master_sheets.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {

class PickerOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    AdminOnServer::SetUp();
    // Pages apply the user's rights and keep remembered choices, as at a workstation.
    BasicTools::InstallPageRights();
    OpenLocalConfigDb("sqlite3://db=" + (configDir_.path() / "config.qvx").string());
    sheets_ = std::make_unique<ProgramMasterSheets>();
  }
  void TearDown() override {
    sheets_.reset();
    SetPageRightsSource(nullptr);
    CloseLocalConfigDb();
    AdminOnServer::TearDown();
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }

  // Runs the picker modally; `act` runs once it is open. A step that left it open
  // closes it through the frame, so a failure cannot hang the modal loop.
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act = {}) {
    InModalLoop(std::move(act));
    return RunWindowModalByName(name, nullptr, param, nullptr);
  }
  // Runs `act` in the next window once its modal loop runs; a step that left it open
  // closes it, so a failure cannot hang the loop.
  static void InModalLoop(std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w && act) act(w);
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }

  // Runs a window modally over the one open (a second editor of the same record, say);
  // `act` runs in the new window, the active one, which is closed if left open.
  static int RunOver(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w) {
        ADD_FAILURE() << "no active window";
        return;
      }
      act(w);
      if (w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, param, nullptr);
  }
  // Runs `act` in the dialog the next step opens (the active window, which must be the
  // one registered under `name`), then closes it if the step left it open.
  static void InActiveDialog(const std::string& name, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([name, act] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != name) {
        ADD_FAILURE() << name << " is not the active window";
        return;
      }
      act(w);
      if (w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }

  // The frame's close button.
  static void CloseThroughFrame(htmlayout::CCoolWindow* w) {
    win::SendMessageW(w->hwnd(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  }
  // The first column of a query's rows as integers.
  std::vector<int> IntColumn(const std::string& sql) {
    std::vector<int> out;
    for (const std::string& v : Column(sql)) out.push_back(std::stoi(v));
    return out;
  }
  // rec_ids of a list's data rows.
  static std::vector<int> Ids(const htmlayout::dom::element& list) {
    std::vector<int> out;
    const int fixed = list ? list.get_attribute_int(L"fixedrows", 0) : 0;
    for (unsigned i = 0; list && i < list.children_count(); ++i) {
      const htmlayout::dom::element row = list.child(i);
      if (static_cast<int>(i) < fixed || row.tag() != L"tr") continue;
      out.push_back(row.get_attribute_int(L"rec_id", 0));
    }
    return out;
  }
  // The data row with that rec_id.
  static htmlayout::dom::element Row(const htmlayout::dom::element& list, int id) {
    return list ? list.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]")
                : htmlayout::dom::element();
  }
  // Adds the rows with those ids to the list's selection (Ctrl+click).
  static void Tick(const htmlayout::dom::element& list, const std::vector<int>& ids) {
    for (int id : ids) {
      htmlayout::dom::element row = Row(list, id);
      EXPECT_TRUE(row) << "no row " << id;
      if (row) htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED);
    }
    qvview::Pump();
  }
  // A double click on a row; the list reports it as a posted event.
  static void DoubleClick(const htmlayout::dom::element& row) {
    EXPECT_TRUE(htmlayout::input::DoubleClick(row));
    qvview::Pump();
  }
  // The context menu item of a list row.
  static void Menu(htmlayout::CCoolWindow* w, const htmlayout::dom::element& row, const wchar_t* item) {
    EXPECT_TRUE(htmlayout::input::RightClick(row));
    EXPECT_TRUE(htmlayout::input::Click(Find(w, item)));
    qvview::Pump();
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* selector, const std::wstring& text) {
    SetCtrlText(w, qv::WideToUtf8(selector).c_str(), L"");
    if (text.empty()) return;
    const htmlayout::dom::element e = Find(w, selector);
    htmlayout::input::TypeText(e, text);
    // a text the field's filter keeps out of typing reaches it as a stored row would: the
    // save still checks it
    if (e.get_value().to_string() != text) e.set_value(json::value(text));
  }

  ScriptedResponder boxes_;

 private:
  TempDir configDir_;
  std::unique_ptr<ProgramMasterSheets> sheets_;
};

}  // namespace qvtest
