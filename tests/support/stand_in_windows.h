#pragma once
// Stand-in windows registered under the names of windows that do not exist yet (or
// that a test wants to watch): each run records its name, parent and parameter,
// lets the test read the parameter while it is valid, and a modal run ends with a
// chosen result.
#include <functional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"

namespace qvtest {

struct StandInRun {
  std::string name;
  win::HWND parent = nullptr;
  void* param = nullptr;
  bool modal = false;
  win::HWND hwnd = nullptr;
};

class StandInWindows {
 public:
  // Called inside the stand-in's creation with its parameter (valid only then).
  using OnCreate = std::function<void(const StandInRun& run, void* param)>;

  StandInWindows() = default;
  ~StandInWindows();  // unregisters every name it registered
  StandInWindows(const StandInWindows&) = delete;
  StandInWindows& operator=(const StandInWindows&) = delete;

  // A modal run ends with `result`; modeless windows stay open.
  void Register(const std::string& name, int result = 1, OnCreate onCreate = {});
  // Changes the result of the name's later runs (also from inside its OnCreate).
  void SetResult(const std::string& name, int result);
  // Leaves `name` unregistered until this object ends, so a caller meets a window
  // that does not exist even where the real one is built.
  void Unregister(const std::string& name);
  std::vector<StandInRun> Runs() const;
  void ClearRuns();
};

// The stand-in windows are embedded windows, so they can live in tabs.
class CStandInWindow : public CEmbeddedWindow {
 public:
  void OnCreate(void* param) override;
  int slot = -1;
  win::HWND creatorParent = nullptr;
};

}  // namespace qvtest
