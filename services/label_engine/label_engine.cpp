/*
 * Connects the windows to whatever label engine the connector slot yields. The list functions
 * attach an engine for the moment and number the options as GetFormat counts them, from 1. A print
 * run keeps its own engine: Begin must succeed before PrintSet, and the first failure drops format
 * and engine and keeps its text for ShowError.
 */
#include "services/label_engine/label_engine.h"

#include <utility>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"

using htmlayout::dom::element;

namespace {

LabelEngineConnector& LabelConnectorSlot() {
  // A local static is built at first use, so the slot is ready even for a caller that runs during
  // static initialisation.
  static LabelEngineConnector connector;
  return connector;
}

}  // namespace

LabelEngineConnector SetLabelEngineConnector(LabelEngineConnector connector) {
  return std::exchange(LabelConnectorSlot(), std::move(connector));
}

// On failure the holder keeps what it had.
bool AttachLabelEngine(std::unique_ptr<LabelEngine>* holder) {
  if (!holder || !LabelConnectorSlot()) return false;
  std::unique_ptr<LabelEngine> engine = LabelConnectorSlot()();
  if (!engine) return false;
  *holder = std::move(engine);
  return true;
}

bool FillLabelFormatList(LabelEngine& engine, htmlayout::CCoolWindow* window) {
  const element list = FindCtrl(window, "#print_template");
  element popup = FindCtrl(window, "#print_template > popup");
  if (!popup) popup = list;
  if (!popup) return false;
  popup.clear_children();
  int count = 0;
  if (engine.FormatCount(&count) != kLabelOk) return false;
  // An engine without formats is a success with an emptied list.
  if (count < 1) return true;
  for (int i = 1; i <= count; ++i) {
    std::unique_ptr<LabelFormat> format;
    if (engine.GetFormat(i, &format) != kLabelOk || !format) return false;
    std::wstring title;
    if (format->Title(&title) != kLabelOk || title.empty()) return false;
    element option = element::create(*popup.document(), L"option", title);
    option.set_attribute(L"value", std::to_wstring(i));
    popup.append(option);
  }
  // Preselects the first format; the options carry their index as value.
  list.set_value(json::value(1));
  return true;
}

// After refilling the list it still returns 0, although the first format is now selected, so the
// user sees the choice before starting again. askOpen matters when no engine could be attached.
int ChosenLabelFormat(htmlayout::CCoolWindow* window, bool askOpen) {
  const int format = GetCtrlInt(window, "#print_template", 0);
  if (format != 0) return format;
  std::unique_ptr<LabelEngine> engine;
  const bool running = AttachLabelEngine(&engine);
  if (running) FillLabelFormatList(*engine, window);
  ShowMessage(false, running || !askOpen ? L"请设置打印模板" : kLabelOpenProgram, window ? window->hwnd() : nullptr);
  return 0;
}

bool RefreshLabelFormatList(htmlayout::CCoolWindow* window) {
  std::unique_ptr<LabelEngine> engine;
  if (AttachLabelEngine(&engine))
    FillLabelFormatList(*engine, window);
  else
    ShowMessage(false, kLabelOpenProgram, window ? window->hwnd() : nullptr);
  return true;
}

std::wstring LabelRowFailureText(int row, const wchar_t* error) {
  // Row 3 with a null error gives "第3行" followed by kLabelProgramError.
  return L"第" + std::to_wstring(row) + L"行" + (error ? error : kLabelProgramError);
}

bool LabelPrintRun::Fail(const wchar_t* text) {
  // The format goes before the engine that made it. The text is kept as a pointer, so it must
  // outlive the run.
  format_.reset();
  engine_.reset();
  error_ = text;
  return false;
}

void LabelPrintRun::ShowError() const {
  if (error_) ShowMessage(false, error_, owner_);
}

bool LabelPrintRun::Begin(int formatIndex, const std::wstring& printer) {
  if (!AttachLabelEngine(&engine_)) return Fail(kLabelOpenProgram);
  if (engine_->GetFormat(formatIndex, &format_) != kLabelOk || !format_) return Fail(kLabelProgramError);
  if (format_->SetPrinter(printer) != kLabelOk) return Fail(kLabelPrinterError);
  if (format_->UseNoDatabase() != kLabelOk) return Fail(kLabelProgramError);
  return true;
}

bool LabelPrintRun::PrintSet(const std::vector<std::pair<std::wstring, std::wstring>>& values, int copies) {
  // After a failure there is no format, so later sets end here and the first error stays.
  if (!format_) return false;
  // A value the format has no sub-string for is no failure: the format decides which
  // names it prints.
  for (const auto& [name, value] : values) format_->SetNamedSubStringValue(name, value);
  if (format_->SetIdenticalCopies(copies) != kLabelOk) return Fail(kLabelProgramError);
  if (format_->PrintOut() != kLabelOk) return Fail(kLabelProgramError);
  return true;
}
