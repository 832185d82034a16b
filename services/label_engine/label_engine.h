#pragma once
// Label printing on the workstation's label program. Every label window reaches it
// the same way: attach (a fresh engine per action), list the open label formats into
// its `#print_template` drop-down (option values are 1-based format indexes, the first
// chosen), and print label sets through the fixed sequence of LabelPrintRun. The
// program behind the engine is installed with SetLabelEngineConnector: the glabels
// backend in the program (glabels_engine.h), a recording fake in tests.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/win.h"

namespace htmlayout {
class CCoolWindow;
}

// Result codes of the engine's members; 0 is success.
inline constexpr int kLabelOk = 0;
inline constexpr int kLabelFailed = 1;
inline constexpr int kLabelNoObject = 2;

// One open label format.
class LabelFormat {
 public:
  virtual ~LabelFormat() = default;
  virtual int Title(std::wstring* title) = 0;
  // The printer the format prints on.
  virtual int SetPrinter(const std::wstring& printer) = 0;
  // The values come from the caller, never from a database of the format.
  virtual int UseNoDatabase() = 0;
  virtual int SetNamedSubStringValue(const std::wstring& name, const std::wstring& value) = 0;
  virtual int SetIdenticalCopies(int copies) = 0;
  // Prints one label set with the values and copies set so far.
  virtual int PrintOut() = 0;
};

// The attached label program.
class LabelEngine {
 public:
  virtual ~LabelEngine() = default;
  // How many formats are open.
  virtual int FormatCount(int* count) = 0;
  // The format at a 1-based index; kLabelNoObject when there is none.
  virtual int GetFormat(int index, std::unique_ptr<LabelFormat>* format) = 0;
};

// Gives the running label program, or null when it cannot be reached.
using LabelEngineConnector = std::function<std::unique_ptr<LabelEngine>()>;
// Installs the connector (empty: none); returns the previous one.
LabelEngineConnector SetLabelEngineConnector(LabelEngineConnector connector);

// Attaches anew. True when attached (the holder's previous engine is released);
// false leaves the holder unchanged.
bool AttachLabelEngine(std::unique_ptr<LabelEngine>* holder);

// Empties `#print_template > popup` (or, without a popup, the `#print_template`
// select itself) and appends one option per open format (its title, value = index),
// then chooses the first. True when the list was filled
// completely, also with no format open (nothing chosen then); false when the formats
// or a format's title could not be read (the options added so far stay). Shows nothing.
bool FillLabelFormatList(LabelEngine& engine, htmlayout::CCoolWindow* window);

// The chosen `#print_template` index. With none chosen: 0, after refilling the list
// (the program may have been started since) and saying "请设置打印模板"; with
// `askOpen`, a program that is not running says "请打开标签打印软件" instead.
int ChosenLabelFormat(htmlayout::CCoolWindow* window, bool askOpen = false);

// The refresh button of a label window: attaches and refills the list, or says
// "请打开标签打印软件". Always counts as handled.
bool RefreshLabelFormatList(htmlayout::CCoolWindow* window);

// The messages of the print sequence.
inline constexpr wchar_t kLabelOpenProgram[] = L"请打开标签打印软件";
inline constexpr wchar_t kLabelProgramError[] = L"调用标签打印软件出错";
inline constexpr wchar_t kLabelPrinterError[] = L"设置打印机出错";

// A run that stopped at one row of its list: "第N行" (the list's rows counted from 1)
// before the failure's message, so the user knows where printing stopped.
std::wstring LabelRowFailureText(int row, const wchar_t* error);

// One print action on one label format. Begin attaches, takes the format, sets the
// printer and turns off the format's database; PrintSet prints one label set. A
// failure ends the action and releases the engine: the sets printed before stay
// printed. Its message is kept for ShowError, so a caller can first record what was
// printed.
class LabelPrintRun {
 public:
  explicit LabelPrintRun(win::HWND owner) : owner_(owner) {}
  bool Begin(int formatIndex, const std::wstring& printer);
  // Named values in order, then the copies; false after a failure.
  bool PrintSet(const std::vector<std::pair<std::wstring, std::wstring>>& values, int copies);
  // The failure's message; null when nothing failed.
  const wchar_t* error() const { return error_; }
  // Shows the failure's message, owned by the window (the focus goes back to it).
  void ShowError() const;

 private:
  bool Fail(const wchar_t* text);

  win::HWND owner_;
  const wchar_t* error_ = nullptr;
  std::unique_ptr<LabelEngine> engine_;
  std::unique_ptr<LabelFormat> format_;
};
