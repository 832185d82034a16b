// The stock bill designers: kinds of the one bill designer window over the stock pages.
#include "printing/bill_designer/bill_designer_window.h"

#include "app/registry/window_registry.h"
#include "services/bill_template/bill_render.h"

namespace {

// What the three stock designers share; the caller fills in the statements.
BillDesignerKind StockDesignerKind(const char* loadSql, const char* saveSql, const char* summaryKey,
                                   const char* summarySaveSql, bool widths) {
  // The initialisers have to follow the field order of BillDesignerKind. The strings are kept as
  // bare pointers, so callers must pass text that lives as long as the kind, such as literals.
  // Naming the reader here means the captions switch no longer chooses it. The one widths argument
  // drives tableWidths, moveModeAtOpen and useTableWidth, so a bill gets the whole column-width
  // handling or none of it.
  return BillDesignerKind{
      .loadSql = loadSql,
      .saveSql = saveSql,
      .previewLoadSql = nullptr,
      .previewSaveSql = nullptr,
      .summaryKey = summaryKey,
      .summarySaveSql = summarySaveSql,
      .pageHeight = 297,
      .showLoadError = true,
      .captions = true,
      .topPackagePicture = false,
      .paperKind = 0,
      .header = true,
      .canvas = BillDesignerCanvas::Family,
      .read = &kSendBillReadVariant,
      .tableWidths = widths,
      .moveModeAtOpen = widths,
      .columnGaps = true,
      .useTableWidth = widths,
      .oneTransaction = true,
      .checkedPictureUrl = true,
  };
}

}  // namespace

const WindowClassRegistration& CStockinPrintTemplate::Registration() {
  static const WindowClassRegistration r{"StockinPrintTemplate", "CStockinPrintTemplate",
                                         L"Stock/stock_print/stockin_print_template.html", L"入库单模板设计", 1000,
                                         700, 0x928C0000, 0x928C0000, 0};
  return r;
}

// Built at the first call and shared by all later ones, so the returned reference stays valid. The
// summary key stands twice, once for reading and once inside the store statement. Both must name
// the same key, or a saved switch would not be found at the next opening.
const BillDesignerKind& CStockinPrintTemplate::Kind() const {
  static const BillDesignerKind k = StockDesignerKind(
      "SELECT CfgValue from g_cfg_sys WHERE CfgKey='print_stockin_data'",
      "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('print_stockin_data', :Value)", "print_stockin_bshowcollect",
      "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('print_stockin_bshowcollect', :Value)", true);
  return k;
}

const WindowClassRegistration& CStockoutPrintTemplate::Registration() {
  static const WindowClassRegistration r{"StockoutPrintTemplate", "CStockoutPrintTemplate",
                                         L"Stock/stock_print/stockout_print_template.html", L"出库单模板设计", 1000,
                                         700, 0x928C0000, 0x928C0000, 0};
  return r;
}

// Differs from stock-in by its keys alone; the final true turns the column widths on here too. A
// key changed in the select must change in the REPLACE as well, since the two statements are
// separate texts.
const BillDesignerKind& CStockoutPrintTemplate::Kind() const {
  static const BillDesignerKind k = StockDesignerKind(
      "SELECT CfgValue from g_cfg_sys WHERE CfgKey='print_stockout_data'",
      "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('print_stockout_data', :Value)", "print_stockout_bshowcollect",
      "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('print_stockout_bshowcollect', :Value)", true);
  return k;
}

const WindowClassRegistration& CStockTransferPrintTemplate::Registration() {
  static const WindowClassRegistration r{"StockTransferPrintTemplate", "CStockTransferPrintTemplate",
                                         L"Stock/stock_print/stock_transfer_print_template.html",
                                         L"调拨单模板设计", 1000, 700, 0x928C0000, 0x928C0000, 0};
  return r;
}

// The final false leaves out sized columns, the opening move mode and the table's own width. Paper
// height, captions, block reader and the single transaction stay those of the other two stock
// bills.
const BillDesignerKind& CStockTransferPrintTemplate::Kind() const {
  static const BillDesignerKind k = StockDesignerKind(
      "SELECT CfgValue from g_cfg_sys WHERE CfgKey='print_stocktransfer_data'",
      "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('print_stocktransfer_data', :Value)",
      "print_stocktransfer_bshowcollect",
      "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('print_stocktransfer_bshowcollect', :Value)", false);
  return k;
}

QV_REGISTER_WINDOW(CStockinPrintTemplate);
QV_REGISTER_WINDOW(CStockoutPrintTemplate);
QV_REGISTER_WINDOW(CStockTransferPrintTemplate);
