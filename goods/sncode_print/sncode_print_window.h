#pragma once
// "SNcodePrintWindow" (SN码打印): a print list of SN codes, gathered through the SN
// search dialog or a sheet of merchant codes and SN codes, printed one label per code
// on a format of the label program; the codes that printed are then marked printed
// with a log row each. A tab of the main window (货品管理 > SN码打印); no parameter.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

class CSNcodePrintWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSNcodePrintWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnAddCodes();
  void OnDeleteChecked();
  void OnClear();
  bool OnRefreshTemplates();
  void OnPrint();
  void OnExport();
  void OnImport();
  // Appends a row per code not listed yet, in the order given; false after telling a
  // database failure (the rows appended so far stay).
  bool FillRows(const std::vector<int>& ids);
  std::vector<htmlayout::dom::element> DataRows() const;

  htmlayout::dom::element goodsList_;
};
