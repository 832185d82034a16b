/*
 * Prints purchase returns through the shared table-style document code, configured by one constant
 * kind record. With preview on, the ids go to a modal window; otherwise every return is loaded
 * before the shared print starts, so a failed load prints nothing. Layout and filling are separate
 * steps: the rendered template must exist before bills are appended from it.
 */
#include "services/bill_printer/return_bill_print.h"

#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_template/bill_render.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kReturnBillLoadFailed = L"订单信息加载失败，无法打印！";

}  // namespace

// Values are positional and must follow the field order of DocumentPrintKind; the last four are
// left, top, right and bottom padding, and tableWidths keeps its default false.
const DocumentPrintKind kReturnBillPrint{
    "purchase_ReturnBillTemplate",
    L"退货单打印模板未设置",
    L"退货单纸张大小未设置",
    &RenderReturnBillBlock,
    false,
    false,
    "purchase_return__sndbill_otherinfo",
    "purchase_return__get_detail_byorderid",
    L"#trade_list",
    "purchase_ReturnBill_bshowcollect",
    L"purchase/purchase_return/purchase_returnbill_print_new.html",
    kReturnBillPrinter,
    L"打印机设置失败",
    L"退货单信息加载失败，无法打印！",
    L"退货单-",
    "OrderNO",
    0,
    20,
    0,
    30,
};

bool LoadReturnBillData(const std::vector<int>& ids, ReturnBillData* data) {
  try {
    for (int id : ids) {
      std::vector<json::value> header = LoadRowsById("purchase_return__sndbill_otherinfo", "OrderID", id, false);
      if (header.empty()) {
        ShowMessage(false, kReturnBillLoadFailed, nullptr);
        return false;
      }
      data->headers[id] = header.front();
      // A return without goods lines is accepted; only a missing header row stops the load. On
      // failure, returns read earlier stay in data.
      data->lines[id] = LoadRowsById("purchase_return__get_detail_byorderid", "OrderID", id, true);
    }
  } catch (const std::exception&) {
    ShowMessage(false, kReturnBillLoadFailed, nullptr);
    return false;
  }
  return true;
}

bool BuildReturnBillLayout(const element& root, RenderedDocumentTemplate* out) {
  return BuildDocumentPrintPage(kReturnBillPrint, root, L"", out);
}

void FillReturnBills(const element& list, const RenderedDocumentTemplate& tpl, const ReturnBillData& data,
                     const std::vector<int>& ids) {
  const bool sumRow = BasicTools::GetSysConfigInt(kReturnBillPrint.sumRowSwitch) == 1;
  for (int id : ids) FillPrintDocument(kReturnBillPrint, list, tpl, id, data.headers, data.lines, sumRow);
}

bool PrintReturnBillsDirect(const ReturnBillData& data, const std::vector<int>& ids, win::HWND owner) {
  return PrintDocumentsNow(kReturnBillPrint, data.headers, data.lines, owner, ids, L"", nullptr);
}

bool PrintReturnBills(const std::vector<int>& ids, win::HWND owner) {
  if (ReadPrintPreviewSwitch(kReturnBillPreviewKey) != 0) {
    // The window gets a pointer to this copy, which outlives the modal run; any result other than
    // 1 counts as not printed.
    std::vector<int> list = ids;
    return RunWindowModalByName("PrintReturnBillWindow", owner, &list, nullptr) == 1;
  }
  ReturnBillData data;
  if (!LoadReturnBillData(ids, &data)) return false;
  return PrintReturnBillsDirect(data, ids, owner);
}
