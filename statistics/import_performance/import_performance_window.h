#pragma once
// "ImportPerformanceWindow" (批量登记操作员): registers pickers, scanners or packers on
// orders afterwards from a sheet of (waybill or order number, user number) pairs.
#include "app/registry/window_classes.h"
#include "services/list_import/import_run.h"

namespace sta_perf {

// The import of the dialog's choices: numbers are waybill numbers (typeNo 0) or order
// numbers (1); the role is picker (0), scanner (1) or packer (2); `cover` overwrites
// an operator already registered.
ListImport::ImportMember OperatorImport(int typeNo, int role, int cover);

}  // namespace sta_perf

class CImportPerformanceWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnImport();
};
