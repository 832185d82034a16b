// Couriers, waybill numbers and print remarks of orders shipped outside the system,
// imported from a sheet through the common import run: the session's own copy of
// the import table, rows bound 100 at a time, then the server's procedure.
#include <exception>
#include <memory>
#include <string>

#include "app/common/dialogs.h"
#include "orders/trade_print/trade_print_window.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_import/import_run.h"

namespace {

constexpr const wchar_t* kLogisticOwnHeadings =
    L"(TradeNO,订单编号)(LogisticName,物流公司)(PostID,物流单号)(AppendRemark,打印备注)";
constexpr const wchar_t* kLogisticCompetitorHeadings =
    L"(TradeNO,来源单号)(LogisticName,物流公司)(PostID,物流单号)(AppendRemark,打印备注)";

void AppendLogisticRow(ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
  using ListImport::Cell;
  const std::wstring tradeNo = Cell(row, L"TradeNO");
  const std::wstring logistic = Cell(row, L"LogisticName");
  const std::wstring postId = Cell(row, L"PostID");
  const std::wstring prefix = tradeNo + L"***";
  if (tradeNo.empty()) return c.Refuse(prefix, L"订单编号为空");
  if (logistic.empty()) return c.Refuse(prefix, L"物流公司为空");
  if (postId.empty()) return c.Refuse(prefix, L"物流单号为空");
  c.Accept(prefix, {tradeNo, logistic, postId, Cell(row, L"AppendRemark")});
}

// The member with its settings read; they decide the headings, the first caption
// and how the procedure matches the rows.
ListImport::ImportMember LogisticImport(int importType) {
  ListImport::ImportMember m;
  m.headings = importType == 1 ? kLogisticCompetitorHeadings
                               : ListImport::ChooseHeadings(kLogisticOwnHeadings, kLogisticCompetitorHeadings);
  m.required = L"TradeNO,LogisticName,PostID";
  m.captions = {importType != 0 ? L"原始单号" : L"订单编号", L"错误信息"};
  m.table = "g_temp_import_tradelogistic";
  m.columns = {"TradeNO", "LogisticName", "PostID", "AppendRemark"};
  m.appendRow = AppendLogisticRow;
  m.procedure = "call SP_IMPORT_TRADELOGISTIC (:OperatorID,:ImportType)";
  m.procedureValues = {BasicTools::GetCurrentUserId(), importType};
  m.resultColumns = {"TradeNO", "ErrorMsg"};
  m.closeProgressLast = true;
  return m;
}

}  // namespace

void CTradePrintWindow::OnImportLogistic() {
  ListImport::ImportMember member;
  try {
    member = LogisticImport(BasicTools::GetSysConfigInt("trade_import_type"));
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  auto clean = std::make_shared<bool>(false);
  member.end = [clean](ListImport::ImportRunContext& c) { *clean = c.Errors().Rows.empty(); };
  try {
    if (ListImport::RunImport(hwnd(), member) && *clean) ShowMessage(false, L"导入完成", hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}
