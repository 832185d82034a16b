#pragma once
// "ExportFieldWindow": the user picks the columns of an export and the file kind.
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "services/list_export/file_writers.h"

namespace ListExport {

struct ExportColumn {
  std::wstring field, caption;
  bool checked = true;
};

struct ExportFieldChoice {
  std::vector<ExportColumn> columns;  // offered in this order; `checked` is the answer
  FileKind kind = FileKind::Xlsx;     // preset, then the kind chosen
};

// Runs the window modally; true when the user went on with at least one column.
bool ChooseExportFields(win::HWND owner, ExportFieldChoice* choice);
// The save dialog for a file of the kind; empty when cancelled.
std::wstring ChooseExportFile(win::HWND owner, FileKind kind);

}  // namespace ListExport

class CExportFieldWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnOk();
  void OnCancel();
  void CheckAll(bool on);
  void OnAll() { CheckAll(true); }
  void OnNone() { CheckAll(false); }

  ListExport::ExportFieldChoice* choice_ = nullptr;
};
