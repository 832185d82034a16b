/*
 * Ties the cash-on-delivery chooser's page, title and size to a window class and adds nothing to
 * its behaviour: loading, events and saving run in CChooseExcelWindow with its default hooks, so
 * #postid_col is the single column select filled.
 */
#include "money/cod_choose_excel/cod_choose_excel_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CCodChooseExcelWindow::Registration() {
  static const WindowClassRegistration r{"CodChooseExcelWindow",
                                         "CCodChooseExcelWindow",
                                         L"money/money_settle/cod_choose_excel.html",
                                         L"选择Excel",
                                         600,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CCodChooseExcelWindow::~CCodChooseExcelWindow() = default;

QV_REGISTER_WINDOW(CCodChooseExcelWindow);
