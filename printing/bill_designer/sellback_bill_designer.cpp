// The return bill designer: a kind of the one bill designer over the return bill page.
#include "app/registry/window_registry.h"
#include "printing/bill_designer/bill_designer_window.h"

const WindowClassRegistration& CSellbackPrintDesignWindow::Registration() {
  static const WindowClassRegistration r{"SellbackPrintDesignWindow", "CSellbackPrintDesignWindow",
                                         L"sales_service/salesservice_print/sellback_print_design.html",
                                         L"售后退换单模板设计", 1000, 700, 0x928C0000, 0x928C0000, 0};
  return r;
}

// The key is written into both statements, so the base's own load and store serve this kind
// without overrides. With no summary key there is one value to store, and oneTransaction keeps its
// default. No block reader is named either, which leaves the choice to the captions switch.
const BillDesignerKind& CSellbackPrintDesignWindow::Kind() const {
  static const BillDesignerKind k{
      .loadSql = "SELECT CfgValue from g_cfg_sys WHERE CfgKey='print_sellback_data'",
      .saveSql = "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('print_sellback_data', :Value)",
      .previewLoadSql = nullptr,
      .previewSaveSql = nullptr,
      .summaryKey = nullptr,
      .summarySaveSql = nullptr,
      .pageHeight = 297,
      .showLoadError = true,
      .captions = true,
      .topPackagePicture = false,
  };
  return k;
}

QV_REGISTER_WINDOW(CSellbackPrintDesignWindow);
