// The print centre's goods tab (service case about some lines, replacing a line's
// SKU, sorting by quantity) and small order-list actions: batch weighing, clearing
// wait marks, the customer's phone and the remembered send-bill template.
#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_menu_bodies.h"
#include "orders/trade_print/trade_print_rows.h"
#include "orders/trade_print/trade_print_window.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/goods_utils/pickers.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;
using TradeBatch::LeadingIntAttr;

namespace {

constexpr std::size_t kWaitMarkRowLimit = 2000;
const wchar_t kWeighedLog[] = L"订单批量称重";

std::wstring GoodsCell(const element& row, const wchar_t* field) {
  const element cell = row.find_first((L"[field='" + std::wstring(field) + L"']").c_str());
  return cell ? cell.text() : std::wstring();
}

// One block per line, each ending in two line breaks.
std::wstring ServiceCaseText(const std::vector<element>& rows) {
  std::wstring text;
  for (const element& row : rows)
    text += L"商家编码:" + GoodsCell(row, L"SpecBarCode") + L"货品编号:" + GoodsCell(row, L"TradeGoodsNO") +
            L"  品名:" + GoodsCell(row, L"TradeGoodsName") + L"\n规格码:" + GoodsCell(row, L"TradeSpecCode") +
            L"  规格名:" + GoodsCell(row, L"TradeSpecName") + L"  数量:" + GoodsCell(row, L"SellCount") + L"\n\n";
  return text;
}

decimal DecimalOr0(const std::wstring& text) { return decimal::IsDecimal(text) ? decimal(text) : decimal("0.00"); }

}  // namespace

void CTradePrintWindow::OnGoodsServiceCase() {
  const std::vector<element> rows = TradeBatch::CheckedRows(goodsList_);
  if (rows.empty()) return;
  try {
    SalesServiceUtils::OpenNewServiceCaseForTrade(LeadingIntAttr(rows.front(), L"data-TradeID"),
                                                  ServiceCaseText(rows), hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradePrintWindow::OnChangeGoods() {
  if (currentTradeId_ <= 0) {
    ShowMessage(false, L"请重新选择订单", hwnd());
    return;
  }
  const element line = TradeBatch::FirstCheckedRow(goodsList_);
  if (!line) {
    ShowMessage(false, L"请选择货品", hwnd());
    return;
  }
  int code = 0;
  std::wstring message;
  try {
    // The line's SKU by its id: the row's own id is its place in the list.
    int oldSpecId = 0;
    ForEachServerRow(
        "SELECT SpecID FROM g_trade_goodslist WHERE RecID=:RecID AND TradeID=:TradeID",
        [&](const soci::row& r) { return oldSpecId = static_cast<int>(db::CellInt(r, 0)), false; },
        {LeadingIntAttr(line, L"data-RecID"), currentTradeId_});
    if (oldSpecId <= 0) return;
    const element order = TradeBatch::FindOrderRow(tradeList_, currentTradeId_);
    if (!order) {
      ShowMessage(false, L"订单没找到", hwnd());
      return;
    }
    const int warehouseId = LeadingIntAttr(order, L"data-WarehouseID");
    if (warehouseId <= 0) {
      ShowMessage(false, L"订单没选择仓库", hwnd());
      return;
    }
    std::vector<int> chosen;
    if (!GoodsUtils::SelectWarehouseSpecs(false, warehouseId, &chosen, hwnd()) || chosen.empty()) return;
    const int newSpecId = chosen.front();
    if (newSpecId == oldSpecId) {
      ShowMessage(false, L"替换和被替换的货品相同", hwnd());
      return;
    }
    bool inOrder = false;
    ForEachServerRow(
        "SELECT 1 FROM g_trade_goodslist WHERE TradeID=:TradeID AND SpecID=:SpecID LIMIT 1",
        [&](const soci::row&) { return inOrder = true, false; }, {currentTradeId_, newSpecId});
    if (inOrder && !AskYesNo(L"雀洛管理系统", hwnd(), L"选择的货品在订单中已存在，是否继续？")) return;
    decimal available("0.00");
    ForEachServerRow(
        "select (stock-sndcount) count from g_stock_spec where warehouseid=:warehouseid and specid=:specid limit 1",
        [&](const soci::row& r) { return available = DecimalOr0(qv::Utf8ToWide(db::CellText(r, 0))), false; },
        {warehouseId, newSpecId});
    const decimal quantity = DecimalOr0(GoodsCell(line, L"SellCount"));
    if (quantity >= available && !AskYesNo(L"雀洛管理系统", hwnd(), L"选择的货品在该仓库里库存不足，是否继续？"))
      return;
    ExecuteSql("CALL SP_TRADE_CHANGEGOODS(@error_code,@error_msg,:P_TradeID,:P_OldSpecID,:P_NewSpecID,:P_OperatorID)",
               {currentTradeId_, oldSpecId, newSpecId, BasicTools::GetCurrentUserId()});
    ForEachServerRow("Select @error_code,@error_msg", [&](const soci::row& r) {
      code = static_cast<int>(db::CellInt(r, 0));
      message = qv::Utf8ToWide(db::CellText(r, 1));
      return false;
    });
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  if (code != 0) {
    ShowMessage(false, message, hwnd());
    return;
  }
  goodsList_.xcall("refresh", {});
}

bool CTradePrintWindow::OnSortGoods(const element& he, void*) {
  const int value = he.get_attribute_int(L"value", 0);
  if (currentDetailTab_ != L"tab_goods" || !goodsList_ || !goodsList_.find_first(L"tr:not(.header)") ||
      currentTradeId_ <= 0)
    return true;
  std::string condition = " where TradeID=" + std::to_string(currentTradeId_);
  if (value == 1) condition += " order by sellcount asc";
  if (value == 2) condition += " order by sellcount desc";
  goodsList_.xcall("bind", {json::value("trade_print__select_trade_goods_sort"), json::value(condition)});
  // The line numbers follow the order shown.
  int seq = 0;
  for (const element& cell : goodsList_.select_all(L":root > tr:not(.header) > [field=SeqNO]"))
    cell.set_text(std::to_wstring(++seq));
  return true;
}

void CTradePrintWindow::OnSetTradesWeight() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  CErrorList report = TradePrintRows::OrderReport();
  std::vector<int> ids;
  try {
    ids = TradePrintRows::PassingIds(rows, true, report, [](const element& row) {
      return LeadingIntAttr(row, L"data-TradeStatus") < 5 ? std::wstring(L"订单还没审核") : std::wstring();
    });
  } catch (const std::exception&) {
    ShowMessage(false, L"未知错误", hwnd());
    return;
  }
  if (ids.empty()) {
    if (!report.Rows.empty()) ShowErrorList(report, hwnd());
    return;
  }
  std::wstring typed;
  if (!PromptText(typed, L"请设置订单的重量", hwnd(), L"重量", L"", kPromptLine, nullptr)) return;
  // A weight that is no number above 0 must not be reported as weighed.
  if (!decimal::IsDecimal(typed) || !(decimal(typed) > decimal(0))) {
    ShowMessage(false, L"请输入大于0的重量", hwnd());
    return;
  }
  long long mark = -1;  // set once the weights are about to be sent
  try {
    const std::string list = JoinIntsA(",", ids);
    const std::string user = std::to_string(BasicTools::GetCurrentUserId());
    std::string log;
    for (int id : ids)
      log += (log.empty() ? "INSERT INTO g_trade_log(TradeID,OperatorID,LogDetail) values(" : ",(") +
             std::to_string(id) + "," + user + ",'" + qv::WideToUtf8(kWeighedLog) + "')";
    mark = TradeUtils::TradeLogMark();
    // A weight never goes without its log lines.
    CTransactionGuard guard(CreateDbConnection());
    ExecuteSql("UPDATE g_trade_tradelist SET bWeight=1,Weight=:Weight,WeightTime=NOW() WHERE TradeID IN (" + list + ")",
               {decimal(typed)});
    ExecuteSql(log);
    guard.Commit();
  } catch (const std::exception& e) {
    if (mark < 0 || !db::IsLostReply(e)) {
      ShowMessage(false, L"未知错误", hwnd());
      return;
    }
    // The commit may have arrived: the weighing's log lines tell (a weight may have
    // been the same before).
    const db::StoredCheck stored = TradeUtils::LoggedAfterLoss(mark, ids, kWeighedLog);
    if (stored != db::StoredCheck::kStored) {
      ShowMessage(false,
                  stored == db::StoredCheck::kNotStored ? L"网络中断，订单未称重，已重新连接，请重试"
                                                        : L"网络中断，无法确认订单是否已称重，请在连接恢复后刷新核对",
                  hwnd());
      return;
    }
    RefreshList();
    ShowMessage(false, L"网络中断，已重新连接并核对：批量称重成功", hwnd());
    if (!report.Rows.empty()) ShowErrorList(report, hwnd());
    return;
  }
  RefreshList();
  if (report.Rows.empty())
    ShowMessage(false, L"批量称重成功", hwnd());
  else
    ShowErrorList(report, hwnd());
}

void CTradePrintWindow::OnClearWaitMark() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要清除等待标记的订单", hwnd());
    return;
  }
  if (rows.size() > kWaitMarkRowLimit) {
    ShowMessage(false, L"单次选择的订单过多，请不要超过两千条", hwnd());
    return;
  }
  try {
    ExecuteSql("update g_trade_extend set exc2=0 where TradeID in (" + JoinIntsA(",", TradeBatch::RowIds(rows)) +
               ") AND exc2 = 1");
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  ShowMessage(false, L"全部清除成功！", hwnd());
}

void CTradePrintWindow::OnSeeTel() { TradeMenus::SeeTel(hwnd(), tradeList_); }

// The list reads itself again through its own refresh button; this puts the
// remembered template back.
bool CTradePrintWindow::OnRefresh(const element&, void*) {
  int templateId = 0;
  try {
    ForEachRow("select value from config where key='trade_PrintSndTemplateID'", LocalConfigSession(),
               [&](const soci::row& r) { return templateId = std::atoi(db::CellText(r, 0).c_str()), false; });
  } catch (const std::exception&) {
  }
  SetCtrlInt(this, "#sendbill_template", templateId);
  return false;
}
