/*
 * Puts recording windows behind registered window names. Register gives the registry the creator
 * function of one slot; opening the name then builds a CStandInWindow, whose OnCreate uses its
 * slot number to find the name, result and callback. Slots and runs are global, so all
 * StandInWindows objects share them, and a slot's owner decides which destructor gives the name
 * back.
 */
#include "support/stand_in_windows.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "app/registry/window_classes.h"

namespace qvtest {

namespace {

struct Slot {
  std::string name;
  int result = 1;
  StandInWindows::OnCreate onCreate;
  const StandInWindows* owner = nullptr;
  WindowCreator previous = nullptr;  // the real window's, given back at the end
  TakenWindowRegistration taken;     // a registration made missing, given back whole
};

constexpr int kSlots = 40;
std::array<Slot, kSlots> g_slots;
std::vector<StandInRun> g_runs;

template <int I>
htmlayout::CCoolWindow* Create(win::HWND parent, const wchar_t* caption, void* param, bool modal) {
  win::RECT rc = CenteredWindowRect(parent, 400, 300);
  auto* w = new CStandInWindow();
  // Must be set before the Create call below, since OnCreate runs inside it and indexes g_slots
  // with this number.
  w->slot = I;
  w->creatorParent = parent;
  w->AutoDelete = true;
  w->CloseAllowed = true;
  w->CustomFrame = true;
  w->ModalFlag = modal;
  win::DWORD style = modal ? 0x928C0000 : 0x52000000;
  if (!htmlayout::CCoolWindow::Create(w, parent, caption ? caption : L"", L"common/sample.html", rc, style, 0,
                                      param)) {
    delete w;
    return nullptr;
  }
  return w;
}

// Makes one function per slot, because a creator gets no argument that tells which name was
// opened; entry i always belongs to g_slots[i].
template <int... I>
constexpr std::array<WindowCreator, sizeof...(I)> MakeCreators(std::integer_sequence<int, I...>) {
  return {&Create<I>...};
}
constexpr auto kCreators = MakeCreators(std::make_integer_sequence<int, kSlots>());

}  // namespace

void CStandInWindow::OnCreate(void* param) {
  Slot& s = g_slots[slot];
  StandInRun run{s.name, creatorParent, param, ModalFlag, hwnd()};
  g_runs.push_back(run);
  if (s.onCreate) s.onCreate(run, param);
  // Posted, not sent, so the window closes only when messages are next handled, after creation.
  // The result is read after the callback, which may have changed it.
  if (ModalFlag) win::PostMessageW(hwnd(), win::WM_CLOSE, static_cast<win::WPARAM>(s.result), 0);
}

StandInWindows::~StandInWindows() {
  for (Slot& s : g_slots) {
    if (s.owner != this) continue;
    if (s.taken.creator) {
      RestoreWindowRegistrationForTest(s.taken);
      s = Slot();
      continue;
    }
    // Unregistering would also drop the real class's name, so a real window just
    // gets its creator back.
    if (s.previous)
      RegisterWindowCreatorImpl(s.name.c_str(), s.previous, typeid(CStandInWindow));
    else
      UnregisterWindowCreatorForTest(s.name.c_str());
    s = Slot();
  }
  // Empties the whole shared log, including runs of other objects still alive.
  g_runs.clear();
}

void StandInWindows::Register(const std::string& name, int result, OnCreate onCreate) {
  for (int i = 0; i < kSlots; ++i) {
    Slot& s = g_slots[i];
    if (s.owner && s.name != name) continue;
    if (!s.owner) s.previous = FindWindowCreator(name.c_str());
    s.name = name;
    s.result = result;
    s.onCreate = std::move(onCreate);
    s.owner = this;
    RegisterWindowCreatorImpl(s.name.c_str(), kCreators[i], typeid(CStandInWindow));
    return;
  }
  ADD_FAILURE() << "no free stand-in slot for " << name;
}

void StandInWindows::SetResult(const std::string& name, int result) {
  for (Slot& s : g_slots)
    if (s.owner == this && s.name == name) s.result = result;
}

void StandInWindows::Unregister(const std::string& name) {
  for (Slot& s : g_slots) {
    if (s.owner && s.name != name) continue;
    if (s.owner) {
      // The slot keeps its previous creator, so the destructor can still restore the real window.
      UnregisterWindowCreatorForTest(name.c_str());  // a stand-in of ours: its real window stays taken
    } else {
      s.taken = TakeWindowRegistrationForTest(name.c_str());
      s.name = name;
      s.owner = this;
    }
    s.onCreate = {};
    return;
  }
  ADD_FAILURE() << "no free stand-in slot for " << name;
}

std::vector<StandInRun> StandInWindows::Runs() const {
  return g_runs;
}

void StandInWindows::ClearRuns() {
  g_runs.clear();
}

}  // namespace qvtest
