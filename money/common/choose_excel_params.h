#pragma once
// The answer block of the Excel sheet and column choosers, passed by address as the
// dialog's parameter: the dialog writes the path once a workbook is loaded and the
// rest on confirmation (result 1); the block belongs to the caller.
#include <string>

struct ChooseExcelAnswer {
  std::wstring path;
  int sheet = 0;       // 0-based, in workbook order
  int postidCol = 0;   // waybill number
  int postageCol = 0;  // freight fee (the freight chooser only)
  int weightCol = 0;   // weight (the freight chooser only)
};
