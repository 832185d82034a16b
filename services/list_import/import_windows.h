#pragma once
// The two windows of an import: the file and sheet ("SelectExcelWindow") and the
// mapping of the sheet's columns onto the caller's fields ("ImportFieldWindow").
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "services/list_import/import_excel.h"

namespace ListImport {

struct ImportFieldParam {
  std::vector<ImportColumn> columns;
  std::vector<std::wstring> headings;
  // Answer: per heading, the field names mapped onto it.
  std::vector<std::vector<std::wstring>> chosen;
};

}  // namespace ListImport

// Parameter: a map {"template_path": text}; on OK it gains "excel_path" and "sheet"
// (0-based) and the result is 1.
class CSelectExcelWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnBrowse();
  void OnTemplate();
  void OnOk();
  void OnCancel();

  json::value* map_ = nullptr;
};

// Parameter: ImportFieldParam. One line per field, each with a drop-down of the
// sheet's headings preset by caption; a required field left unmapped is refused.
class CImportFieldWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnOk();
  void OnCancel();

  ListImport::ImportFieldParam* param_ = nullptr;
};
