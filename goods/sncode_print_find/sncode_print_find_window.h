#pragma once
// "SNcodePrintFindWindow" (SN码选择): finds SN codes by print state, use state and a
// keyword, picks some into a second list and hands their ids to the opener. Run
// modally with the address of the opener's std::vector<int>; result 1 when the
// picked list held rows (their SNIDs appended in list order), else 2.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace sncode_print {

// The found list's filter: the keyword of the kind (0 merchant code, whole; 1 SN code
// and 2 goods number, from the start; 3 goods name and 4 SKU name, anywhere), then
// the print state and use state (-1: any). The keyword is only ever bound; "%" and "_"
// typed stay wildcards, a quote or backslash is the character itself. A kind outside
// 0..4 adds no keyword and sets *badKind.
db::SqlFilter FindFilter(int kind, const std::wstring& keyword, int printState, int useState, bool* badKind);

}  // namespace sncode_print

class CSNcodePrintFindWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSNcodePrintFindWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnStatusFilter();
  bool OnStatusChanged(const htmlayout::dom::element& he, void* params);
  void OnPick();
  bool OnFoundDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnRemovePicked();
  void OnConfirm();
  void BindFound(const db::SqlFilter& filter);

  std::vector<int>* result_ = nullptr;
  htmlayout::dom::element found_;
  htmlayout::dom::element picked_;
};
