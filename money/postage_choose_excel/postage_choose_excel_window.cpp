/*
 * Adds the fee and weight columns to the Excel chooser of the base class. It supplies their
 * preset, their checks and their copy into the answer, while the base class keeps the rest of the
 * dialog.
 */
#include "money/postage_choose_excel/postage_choose_excel_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"

const WindowClassRegistration& CPostageChooseExcelWindow::Registration() {
  static const WindowClassRegistration r{"PostageChooseExcelWindow",
                                         "CPostageChooseExcelWindow",
                                         L"money/money_settle/postage_choose_excel.html",
                                         L"选择Excel",
                                         600,
                                         400,
                                         0x92CC0000,
                                         0x92CC0000,
                                         0};
  return r;
}

CPostageChooseExcelWindow::~CPostageChooseExcelWindow() = default;

void CPostageChooseExcelWindow::AfterColumnsFilled() {
  // A statement's usual layout: waybill, fee, weight.
  SetCtrlInt(this, "#postage_col", 1);
  SetCtrlInt(this, "#weight_col", 2);
}

// The caption test comes first, so an unchosen fee column gets its own message. Both selects
// default to -1, so two unreadable values count as equal and are refused. The weight column takes
// no part in either test.
bool CPostageChooseExcelWindow::CheckOwnColumns() {
  if (Trim(GetCtrlText(this, "#postage_col>caption", L"")).empty()) return Say(L"请选择货运费对应的Excel列!"), false;
  if (GetCtrlInt(this, "#postage_col", -1) == GetCtrlInt(this, "#postid_col", -1))
    return Say(L"物流单号和货运费对应的Excel列相同!"), false;
  return true;
}

// A select without a readable value is written as column 0.
void CPostageChooseExcelWindow::WriteOwnColumns(ChooseExcelAnswer& answer) {
  answer.postageCol = GetCtrlInt(this, "#postage_col", 0);
  answer.weightCol = GetCtrlInt(this, "#weight_col", 0);
}

QV_REGISTER_WINDOW(CPostageChooseExcelWindow);
