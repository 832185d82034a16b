#pragma once
// The Excel sheet and column choosers (cash on delivery, freight): a workbook chosen
// by the user, its worksheets offered, then the first row of the chosen one as column
// names; path, sheet and columns go back in the caller's ChooseExcelAnswer. A chooser
// adds its own column lists and checks.
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "money/common/choose_excel_params.h"
#include "services/list_import/sheet_reader.h"

class CChooseExcelWindow : public CBaseWindow {
 public:
  ~CChooseExcelWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Loads the workbook into the chooser and appends its worksheet names; true when it
  // was read and has a worksheet. Otherwise the chooser keeps the workbook it had.
  static bool LoadSheetNames(CChooseExcelWindow* chooser, const std::wstring& path,
                             std::vector<std::wstring>& names);

 protected:
  // The column selects a chooser fills from the header row.
  virtual std::vector<const char*> ColumnSelects() const { return {"#postid_col"}; }
  // After the column lists were filled (defaults of a chooser's own).
  virtual void AfterColumnsFilled() {}
  // A chooser's own checks before the answer is written; false after telling why.
  virtual bool CheckOwnColumns() { return true; }
  virtual void WriteOwnColumns(ChooseExcelAnswer&) {}

  void Say(const std::wstring& text);
  void OnChooseFile();
  void OnSave();
  void LoadColumnNames();

  ChooseExcelAnswer* answer_ = nullptr;
  bool loaded_ = false;
  std::wstring workbook_;
  std::size_t sheetCount_ = 0;
};
