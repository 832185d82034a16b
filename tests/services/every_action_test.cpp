// Every registered window opened alone, headless, over an empty test peer: each button and
// menu item its event maps bind is pressed once, and none may answer "此功能暂不可用" but
// those listed with their reasons in every_action_unbuilt.txt beside this file. Every
// other window is a stub that opens nothing, so a press that opens a window ends at
// once; boxes are declined and file dialogs cancelled, so nothing is chosen or saved.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "app/base/event_map.h"
#include "db/sql/thread_session.h"
#include "app/framework/view.h"
#include "app/registry/window_classes.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/opened_by_callers.h"
#include "support/win_fixture.h"
#include "tests/services/export_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Windows of the test program itself, not of the system.
const std::set<std::string> kTestWindows = {"GalleryTall",   "BrokenWindow",  "DisplayChild",  "DisplayChoice",
                                            "DisplayDrag",   "DisplayFilled", "DisplayList",   "DisplayMain",
                                            "DisplayMenu",   "DisplayPanel",  "QvHostWindow",  "QvListWindow",
                                            "QvSampleWindow", "QvTabWindow",  "ShapedWindow"};

// Windows not walked here, with why.
const std::map<std::string, const char*> kNotWalked = {
    {"LoginWindow", "starts a login of its own, which replaces the server connection (its own tests press it)"},
    {"SubAccountLoginWindow", "a login step: reads the local configuration file, which this fixture has none of"},
    {"TradeAutoCheckConfigWindow", "reads the local configuration file, which this fixture has none of"},
};

// Presses that end what the walk stands on: a window's press named "registry#id".
const std::map<std::string, const char*> kNotPressed = {
    {"main#btn_logout", "logs the user out: the session is closed by design (the main window's own cases press it)"},
    {"main#btn_exit", "ends the program (the main window's own cases press it)"},
};

std::set<const EventMapEntry*> g_maps;
void SeeMap(const EventMapEntry* map) { g_maps.insert(map); }

// Declines every box and records its text; cancels every file dialog.
class DecliningResponder : public win::Responder {
 public:
  DecliningResponder() : previous_(win::SetResponder(this)) {}
  ~DecliningResponder() override { win::SetResponder(previous_); }
  int OnMessageBox(const win::MessageBoxRequest& r) override {
    texts.push_back(r.text);
    return win::DeclineAnswer(r.type);
  }
  bool OnFileDialog(const win::FileDialogRequest&, std::wstring*) override { return false; }
  std::vector<std::wstring> texts;

 private:
  win::Responder* previous_;
};

htmlayout::CCoolWindow* OpensNothing(win::HWND, const wchar_t*, void*, bool) { return nullptr; }
struct StubWindowType {};

// name -> reason, from the file beside this test: "Name  reason" a line, '#' comments; a
// name "Window#id" stands for one press of that window.
std::map<std::string, std::string> UnbuiltByDesign() {
  std::map<std::string, std::string> out;
  std::ifstream f(std::string(QV_SOURCE_DIR) + "/tests/services/every_action_unbuilt.txt");
  for (std::string line; std::getline(f, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find_first_of(" \t");
    const std::string name = line.substr(0, space);
    const size_t reason = space == std::string::npos ? space : line.find_first_not_of(" \t", space);
    out[name] = reason == std::string::npos ? "" : line.substr(reason);
  }
  return out;
}

// The menus an item sits in, shown outermost first, as a user opens them.
bool PressMenuItem(const element& root, const element& item) {
  std::vector<element> menus;
  for (element p = item.parent(); p; p = p.parent())
    if (p.tag() == L"menu") menus.push_back(p);
  for (auto m = menus.rbegin(); m != menus.rend(); ++m)
    if (!m->is_visible()) m->show_popup(m->parent().tag() == L"li" ? m->parent() : root);
  return in::Click(item);
}

// A page hides what it keeps for later with the class temp: no user can press it.
bool HiddenByPage(const element& e) {
  for (element p = e; p; p = p.parent()) {
    const std::wstring cls = p.get_attribute(L"class", L"");
    if ((L" " + cls + L" ").find(L" temp ") != std::wstring::npos) return true;
  }
  return false;
}

std::string Describe(const element& e, const char* selector) {
  const std::wstring id = e.get_attribute(L"id", L"");
  std::string text = qv::WideToUtf8(e.text());
  if (text.size() > 40) text.resize(40);
  return std::string(selector) + (id.empty() ? "" : " #" + qv::WideToUtf8(id)) + " \"" + text + "\"";
}

class EveryAction : public ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    LogIn(1);
    owner_ = owners_.Create(nullptr, win::WS_OVERLAPPEDWINDOW);
    for (const std::string& name : RegisteredWindowNames()) {
      if (kTestWindows.count(name)) continue;
      taken_.push_back(TakeWindowRegistrationForTest(name.c_str()));
      RegisterWindowCreatorImpl(name.c_str(), &OpensNothing, typeid(StubWindowType));
    }
    SetEventMapObserverForTest(&SeeMap);
  }
  void TearDown() override {
    SetEventMapObserverForTest(nullptr);
    for (const TakenWindowRegistration& t : taken_) {
      UnregisterWindowCreatorForTest(t.name.c_str());
      RestoreWindowRegistrationForTest(t);
    }
    if (win::IsWindow(owner_)) win::DestroyWindow(owner_);
    ServicesWindowTest::TearDown();
  }

  // The window opened alone with the stub owner; null when it does not stay open.
  htmlayout::CCoolWindow* Open(const TakenWindowRegistration& t) {
    UnregisterWindowCreatorForTest(t.name.c_str());
    RestoreWindowRegistrationForTest(t);
    g_maps.clear();
    declined_.texts.clear();
    CBaseWindow* w = OpenWindowByName(owner_, nullptr, t.name.c_str(), nullptr, true, nullptr);
    UnregisterWindowCreatorForTest(t.name.c_str());
    RegisterWindowCreatorImpl(t.name.c_str(), &OpensNothing, typeid(StubWindowType));
    qvview::Pump();
    if (!w) return nullptr;
    const win::HWND h = w->hwnd();
    if (!win::IsWindow(h)) return nullptr;
    // An event no row takes: every map of the window and its parts is walked once.
    htmlayout::BEHAVIOR_EVENT_PARAMS probe{};
    probe.cmd = 0x7FFF;
    probe.heTarget = w->root();
    probe.he = w->root();
    w->HandleEvent(w->root(), htmlayout::HANDLE_BEHAVIOR_EVENT, &probe);
    return w;
  }

  static void Close(htmlayout::CCoolWindow* w, win::HWND h) {
    if (w && win::IsWindow(h)) win::DestroyWindow(h);
    // and whatever a press opened beside it
    while (htmlayout::CCoolWindow* open = FirstOpenWindow()) {
      const win::HWND o = open->hwnd();
      if (o && win::IsWindow(o))
        win::DestroyWindow(o);
      else
        RemoveOpenWindow(open);
    }
    qvview::Pump();
    DrainGuiTasks();
  }

  DecliningResponder declined_;
  ScriptedWindowClass owners_{L"QvEveryActionOwner"};
  win::HWND owner_ = nullptr;
  std::vector<TakenWindowRegistration> taken_;
};

TEST_F(EveryAction, NoBoundButtonOrMenuItemAnswersThatItIsUnavailable) {
  const auto start = std::chrono::steady_clock::now();
  const std::map<std::string, std::string> unbuilt = UnbuiltByDesign();
  for (const auto& [name, why] : unbuilt) {
    EXPECT_FALSE(why.empty()) << name << " is listed without a reason";
    if (name.find('#') == std::string::npos) {
      EXPECT_FALSE(IsWindowRegistered(name.c_str())) << name << " is built now: take it off every_action_unbuilt.txt";
    }
  }
  std::set<std::string> unbuiltMet;
  const std::string connect = ServerConnectString();
  int windows = 0, presses = 0;
  for (const TakenWindowRegistration& t : taken_) {
    SCOPED_TRACE(t.name);
    if (kOpenedByCallers.count(t.name)) continue;  // opened with its caller's block, in its own cases
    if (kNotWalked.count(t.name)) continue;
    htmlayout::CCoolWindow* w = nullptr;
    try {
      w = Open(t);
    } catch (const std::exception& x) {
      ADD_FAILURE() << t.name << " throws while opening: " << x.what();
    }
    if (!w) {
      if (std::getenv("QV_EVERY_ACTION_VERBOSE")) std::fprintf(stderr, "every action: %s stays not open\n", t.name.c_str());
      Close(nullptr, nullptr);
      if (!MainServerSession().get_backend()) {
        ADD_FAILURE() << t.name << " leaves the program without its server connection";
        ConnectServerDb(connect);
      }
      continue;
    }
    ++windows;
    std::vector<std::pair<const char*, unsigned>> rows;  // selector, code
    for (const EventMapEntry* map : g_maps)
      for (const EventMapEntry* row = map; row->selector; ++row)
        if (row->group == htmlayout::HANDLE_BEHAVIOR_EVENT &&
            (row->code == htmlayout::BUTTON_CLICK || row->code == htmlayout::MENU_ITEM_CLICK))
          rows.emplace_back(row->selector, static_cast<unsigned>(row->code));
    win::HWND h = w->hwnd();
    for (const auto& [selector, code] : rows) {
      // The elements the row binds when the window opens; a list of items filled from
      // the server is one action, so the first few stand for the rest.
      const std::wstring sel = qv::Utf8ToWide(selector);
      const std::vector<element> found = w->root().select_all(sel.c_str());
      for (size_t i = 0; i < found.size() && i < 3; ++i) {
        if (!win::IsWindow(h)) {  // the press before closed it: open it again
          Close(nullptr, nullptr);
          w = Open(t);
          if (!w) break;
          h = w->hwnd();
        }
        const std::vector<element> again = w->root().select_all(sel.c_str());
        if (i >= again.size()) break;
        const element e = again[i];
        if (HiddenByPage(e)) continue;
        if (kNotPressed.count(t.name + "#" + qv::WideToUtf8(e.get_attribute(L"id", L"")))) continue;
        const std::string what = Describe(e, selector);
        declined_.texts.clear();
        testing::internal::CaptureStderr();
        bool pressed = false;
        std::string thrown;
        try {
          pressed = code == htmlayout::MENU_ITEM_CLICK ? PressMenuItem(w->root(), e) : in::Click(e);
          if (pressed) qvview::Pump();
        } catch (const std::exception& x) {
          thrown = x.what();
        }
        const std::string log = testing::internal::GetCapturedStderr();
        if (!thrown.empty()) ADD_FAILURE() << t.name << ": " << what << " throws " << thrown;
        if (!pressed) continue;
        ++presses;
        for (const std::wstring& text : declined_.texts) {
          if (text != kFeatureUnavailableText) continue;
          // The registry names what it could not open: a name left out by design may.
          const size_t at = log.find("window \"");
          std::string missing =
              at == std::string::npos ? "" : log.substr(at + 8, log.find('"', at + 8) - at - 8);
          const std::string press = t.name + "#" + qv::WideToUtf8(e.get_attribute(L"id", L""));
          for (const std::string& key : {missing, press})
            if (!key.empty() && unbuilt.count(key)) {
              unbuiltMet.insert(key);
              missing = "listed";
            }
          if (missing == "listed") continue;
          ADD_FAILURE() << t.name << ": " << what << " answers 此功能暂不可用"
                        << (missing.empty() ? "" : " (opens " + missing + ")");
        }
      }
      if (!w) break;
    }
    Close(w, h);
    if (!MainServerSession().get_backend()) {
      ADD_FAILURE() << t.name << " leaves the program without its server connection";
      ConnectServerDb(connect);
    }
  }
  for (const auto& [name, why] : unbuilt)
    if (!unbuiltMet.count(name)) std::fprintf(stderr, "every action: %s listed but no press met it\n", name.c_str());
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "every action: %d windows, %d presses in %.1f s\n", windows, presses, seconds);
  EXPECT_GT(windows, 300);
}

}  // namespace
}  // namespace qvtest
