#include "services/stock_bill/stock_bill.h"

#include <exception>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_template/bill_render.h"

using htmlayout::dom::element;

namespace {

DocumentPrintKind PrintKind(const char* templateKey, const char* documentKey, const char* goodsKey,
                            const char* sumRowSwitch, const wchar_t* printPage, const wchar_t* jobPrefix,
                            const char* jobField, bool tableWidths) {
  DocumentPrintKind k{templateKey,
                      L"打印模板未设置",
                      L"模板纸张大小未设置",
                      &RenderDocumentBillBlock,
                      true,
                      true,
                      documentKey,
                      goodsKey,
                      L"#trade_list",
                      sumRowSwitch,
                      printPage,
                      kOtherBillPrinter,
                      L"打印机设置错误",
                      kStockBillLoadFailed,
                      jobPrefix,
                      jobField,
                      0,
                      30,
                      0,
                      40};
  k.tableWidths = tableWidths;
  return k;
}

const StockBillKind kKinds[] = {
    {StockBillKindId::Stockin, "stock_stockin_bprint_preview", "StockinPrintWindow", "StockinID", "g_stockin_log",
     "StockID", "打印入库单",
     PrintKind("print_stockin_data", "stock_stockin_print_detail", "stock_stockin_print_goods_detail",
               "print_stockin_bshowcollect", L"Stock/stock_print/stockin_print_new.html", L"入库单-", "StockinNO",
               true)},
    {StockBillKindId::Stockout, "stock_stockout_bprint_preview", "StockoutPrintWindow", "StockoutID",
     "g_stockout_log", "StockID", "打印出库单",
     PrintKind("print_stockout_data", "stock_stockout_print_detail", "stock_stockout_print_goods_detail",
               "print_stockout_bshowcollect", L"Stock/stock_print/stockout_print_new.html", L"出库单-",
               "StockoutNO", true)},
    // transfer bills never size their columns from the template
    {StockBillKindId::Transfer, "stock_stocktransfer_bprint_preview", "StockTransferPrintWindow", "TransferID",
     "g_stock_transferlog", "TransferID", "打印调拨单",
     PrintKind("print_stocktransfer_data", "stock_stocktransfer_print_detail",
               "stock_stocktransfer_print_goods_detail", "print_stocktransfer_bshowcollect",
               L"Stock/stock_print/stock_transfer_print_new.html", L"调拨单-", "TransferNO", false)},
};

std::wstring g_pictureSize[3];

int Index(StockBillKindId id) { return static_cast<int>(id); }

bool RunEntry(StockBillKindId id, win::HWND owner, std::vector<int>& ids, const element& list) {
  const StockBillKind& kind = StockBillKindOf(id);
  const int preview = ReadPrintPreviewSwitch(kind.previewSwitch);
  try {
    g_pictureSize[Index(id)] = qv::Utf8ToWide(BasicTools::GetSysConfig("trade_sendbillImageSize"));
  } catch (const std::exception&) {
    g_pictureSize[Index(id)].clear();
  }
  if (preview != 0) {
    PrintRequestRecord request;
    MakePrintRequest(request, &ids, list, -1);
    return RunWindowModalByName(kind.previewWindow, owner, &request, nullptr) == 1;
  }
  StockBillData data;
  if (!LoadStockBillData(kind, ids, data)) return false;
  return PrintStockBillPages(kind, data, owner, ids);
}

}  // namespace

const StockBillKind& StockBillKindOf(StockBillKindId id) { return kKinds[Index(id)]; }

const std::wstring& StockBillPictureSize(StockBillKindId id) { return g_pictureSize[Index(id)]; }

bool LoadStockBillData(const StockBillKind& kind, const std::vector<int>& ids, StockBillData& data) {
  return LoadPrintDocuments(ids, kind.print.documentKey, kind.print.goodsKey, kind.idParam, kStockBillLoadFailed,
                            data.docs, data.goods);
}

bool BuildStockBillLayout(const StockBillKind& kind, const element& root, RenderedDocumentTemplate* out) {
  try {
    return BuildDocumentPrintPage(kind.print, root, StockBillPictureSize(kind.id), out);
  } catch (const std::exception& e) {
    ShowMessage(true, L"操作失败:" + qv::Utf8ToWide(e.what()), nullptr);
    return false;
  }
}

void FillStockBillPages(const StockBillKind& kind, const StockBillData& data, const std::vector<int>& ids,
                        const RenderedDocumentTemplate& tpl, const element& list) {
  const bool sumRow = BasicTools::GetSysConfigInt(kind.print.sumRowSwitch) == 1;
  for (int id : ids) FillPrintDocument(kind.print, list, tpl, id, data.docs, data.goods, sumRow);
}

bool WriteStockBillPrintLog(const StockBillKind& kind, const std::vector<int>& ids) {
  if (ids.empty()) return true;
  // table and column names are the kinds' constants; the values are all bound
  std::string sql = std::string("INSERT INTO ") + kind.logTable + "(" + kind.logIdColumn + ", OperatorID, Content)VALUES";
  db::SqlValues values;
  const int uid = BasicTools::GetCurrentUserId();
  const std::string text = kind.logText;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    sql += i ? ",(?,?,?)" : "(?,?,?)";
    values.emplace_back(ids[i]);
    values.emplace_back(uid);
    values.emplace_back(text);
  }
  try {
    ExecuteWithValues(*CreateDbConnection(), sql, values);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool PrintStockBillPages(const StockBillKind& kind, const StockBillData& data, win::HWND owner,
                         const std::vector<int>& ids) {
  return PrintDocumentsNow(kind.print, data.docs, data.goods, owner, ids, StockBillPictureSize(kind.id), nullptr,
                           [&kind](win::HWND w, const std::vector<int>& printed) {
                             if (!WriteStockBillPrintLog(kind, printed)) {
                               ShowMessage(false, kStockBillLogFailed, w);
                               if (w) win::SetFocus(w);
                             }
                           });
}

bool PrintStockins(win::HWND owner, std::vector<int>& ids, const element& list) {
  return RunEntry(StockBillKindId::Stockin, owner, ids, list);
}
bool PrintStockouts(win::HWND owner, std::vector<int>& ids, const element& list) {
  return RunEntry(StockBillKindId::Stockout, owner, ids, list);
}
bool PrintStockTransfers(win::HWND owner, std::vector<int>& ids, const element& list) {
  return RunEntry(StockBillKindId::Transfer, owner, ids, list);
}
