// The order query's after-sales work on the current order: service cases (blank, from
// a template, from goods lines), returns, faults, their details, compensations with
// their query and write-off, and contacting the buyer.
#include <soci/soci.h>

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_contact.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/crm_utils/crm_mail.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/crm_sms.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_types.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/trade_utils/trade_pages.h"

using htmlayout::dom::element;

namespace trade_query {

std::wstring GoodsCaseText(const std::vector<GoodsLine>& lines) {
  std::wstring text;
  for (const GoodsLine& l : lines)
    text += L"商家编码:" + l.specBarCode + L"货品编号:" + l.goodsNo + L"  品名:" + l.goodsName + L"\n规格码:" +
            l.specCode + L"  规格名:" + l.specName + L"  数量:" + l.sellCount + L"\n\n";
  return text;
}

json::value OrderNoticeFor(const element& row, const std::wstring& tel) {
  const auto cell = [&row](const wchar_t* field) {
    const element c = row.find_first(std::wstring(L"[field='") + field + L"']");
    return c ? c.text() : std::wstring();
  };
  const auto weight = [&cell](const wchar_t* field) {
    const std::wstring t = cell(field);
    return t.empty() ? std::wstring(L"0.0") : t;
  };
  json::value m = json::value::make_map();
  const std::pair<const char*, std::wstring> kItems[] = {
      {"Tel", tel},
      {"NickName", cell(L"NickName")},
      {"TradeNO", cell(L"TradeNO")},
      {"TradeNO2", cell(L"TradeNO2")},
      {"CustomerName", cell(L"SndTo")},
      {"ShopName", cell(L"ShopID")},
      {"LogisticName", cell(L"LogisticID")},
      {"PostID", cell(L"PostID")},
      {"SndTime", cell(L"SndTime")},
      {"TradeTime", cell(L"TradeTime")},
      {"PostageTotal", cell(L"PostageTotal")},
      {"AllTotal", cell(L"AllTotal")},
      {"RcvTotal", cell(L"RcvTotal")},
      {"PayTime", cell(L"PayTime")},
      {"EstimateWeight", weight(L"EstimateWeight")},
      {"Weight", weight(L"Weight")},
  };
  for (const auto& [key, value] : kItems) m.set_item(key, json::value(value));
  return m;
}

}  // namespace trade_query

using namespace trade_query;

namespace {

const element& ItemOf(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

int CaseRowId(const element& row, const wchar_t* attr = L"rec_id") { return row ? row.get_attribute_int(attr, 0) : 0; }

// Whether a statement on one id gives a row; database errors reach the caller.
bool HasRow(const char* sql, int id) {
  bool any = false;
  ForEachServerRow(sql, [&any](const soci::row&) { return any = true, false; }, {id});
  return any;
}

std::wstring RuleText(int tradeId, int ruleId) {
  std::wstring text;
  ForEachServerRow(
      "SELECT FN_RULE_READ(:TradeID,:RuleID)",
      [&text](const soci::row& r) {
        text = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      },
      {tradeId, ruleId});
  return text;
}

}  // namespace

void CTradeQueryWindow::AddAftersalesEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_servicescase", MENU_ITEM_CLICK, &W::OnNewServiceCase),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_servicescase_rule li", MENU_ITEM_CLICK, &W::OnServiceCaseRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_quick_lack_servicescase", MENU_ITEM_CLICK, &W::OnGoodsServiceCase),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_sellback", MENU_ITEM_CLICK, &W::OnNewSellback),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_fault", MENU_ITEM_CLICK, &W::OnNewFault),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_fault_rule li", MENU_ITEM_CLICK, &W::OnFaultRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_servicescase", TABLE_ROW_DBL_CLICK, &W::OnServiceCaseDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_servicescase_detail", MENU_ITEM_CLICK, &W::OnServiceCaseDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_sellbacklist", TABLE_ROW_DBL_CLICK, &W::OnSellbackDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_drawback", MENU_ITEM_CLICK, &W::OnDrawback),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_drawback_detail", BUTTON_CLICK, &W::OnDrawbackQuery),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_drawback_cancel", MENU_ITEM_CLICK, &W::OnDrawbackWriteOff),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_wangwang", MENU_ITEM_CLICK, &W::OnRelateWangwang),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_qq", MENU_ITEM_CLICK, &W::OnRelateQq),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_sms", MENU_ITEM_CLICK, &W::OnRelateSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_group_sms", MENU_ITEM_CLICK, &W::OnRelateGroupSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_email", MENU_ITEM_CLICK, &W::OnRelateEmail),
  });
}

element CTradeQueryWindow::CurrentOrderRow() const {
  return tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
}

// An order that has a case already asks before another is made; false to stop.
bool CTradeQueryWindow::AskIfCaseExists(int tradeId) {
  if (!HasRow("SELECT CaseID FROM g_services_caselist WHERE TradeID=:TradeID", tradeId)) return true;
  return AskYesNo(L"雀洛管理系统", hwnd(), L"该订单已存在事务,是否继续新建事务?");
}

void CTradeQueryWindow::OnNewServiceCase() {
  const int tradeId = CaseRowId(CurrentOrderRow());
  if (tradeId < 1) {
    ShowMessage(false, L"请选择要新建事务的订单！", hwnd());
    return;
  }
  try {
    if (!AskIfCaseExists(tradeId)) return;
    if (SalesServiceUtils::OpenNewServiceCase(hwnd(), tradeId, 0) && serviceCaseList_)
      serviceCaseList_.xcall("refresh", {});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

bool CTradeQueryWindow::OnServiceCaseRule(const element&, void* prm) {
  const element item = ItemOf(prm);
  if (!item || item.find_first(L":root > menu")) return false;
  const int ruleId = item.get_attribute_int(L"value", 0);
  const int tradeId = CaseRowId(CurrentOrderRow());
  if (tradeId < 1) {
    ShowMessage(false, L"请选择要新建事务的订单！", hwnd());
    return true;
  }
  try {
    if (!AskIfCaseExists(tradeId)) return true;
    const std::wstring text = RuleText(tradeId, ruleId);
    if (SalesServiceUtils::OpenNewServiceCaseForTrade(tradeId, text, hwnd()) && serviceCaseList_)
      serviceCaseList_.xcall("refresh", {});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  return true;
}

void CTradeQueryWindow::OnGoodsServiceCase() {
  if (!goodsList_) return;
  const std::vector<element> rows = goodsList_.select_all(L"tr:checked, tr[check='1']");
  if (rows.empty()) return;
  std::vector<GoodsLine> lines;
  for (const element& row : rows) {
    const auto cell = [&row](const wchar_t* field) {
      const element c = row.find_first(std::wstring(L"[field='") + field + L"']");
      return c ? c.text() : std::wstring();
    };
    lines.push_back({cell(L"SpecBarCode"), cell(L"TradeGoodsNO"), cell(L"TradeGoodsName"), cell(L"TradeSpecCode"),
                     cell(L"TradeSpecName"), cell(L"SellCount")});
  }
  const int tradeId = rows.front().get_attribute_int(L"data-TradeID", 0);
  SalesServiceUtils::OpenNewServiceCaseForTrade(tradeId, GoodsCaseText(lines), hwnd());
}

void CTradeQueryWindow::OnNewSellback() {
  const element row = CurrentOrderRow();
  const int tradeId = CaseRowId(row);
  if (tradeId < 1) {
    ShowMessage(false, L"请选择要新建退换的订单！", hwnd());
    return;
  }
  const int status = row.get_attribute_int(L"data-TradeStatus", 0);
  if (status != 8 && status != 11) {
    ShowMessage(false, L"只有发货在途和已完成订单才可新建退换单!", hwnd());
    return;
  }
  try {
    if (HasRow("SELECT SellbackID FROM g_sellback_list WHERE OrigTradeID=:TradeID", tradeId) &&
        !AskYesNo(L"雀洛管理系统", hwnd(), L"该订单下已经存在退换单,是否继续创建退换单?"))
      return;
    if (SalesServiceUtils::OpenNewSellback(tradeId, hwnd()) && sellbackList_) sellbackList_.xcall("refresh", {});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeQueryWindow::OnNewFault() {
  const int tradeId = CaseRowId(CurrentOrderRow());
  if (tradeId < 1) {
    ShowMessage(false, L"请选择要新建追责的订单！", hwnd());
    return;
  }
  SalesServiceUtils::OpenNewFault(kFaultFromTrade, tradeId, hwnd());
}

bool CTradeQueryWindow::OnFaultRule(const element&, void* prm) {
  const element item = ItemOf(prm);
  if (!item || item.find_first(L":root > menu")) return false;
  const int ruleId = item.get_attribute_int(L"value", 0);
  const int tradeId = CaseRowId(CurrentOrderRow());
  if (tradeId < 1) {
    ShowMessage(false, L"请选择要新建追责的订单！", hwnd());
    return true;
  }
  try {
    json::value map = json::value::make_map();
    map.set_item("SourceType", json::value(static_cast<int>(kFaultFromTrade)));
    map.set_item("SourceID", json::value(tradeId));
    map.set_item("SourceInfo", json::value(RuleText(tradeId, ruleId)));
    RunWindowModalByName("FaultNewWindow", hwnd(), &map, nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  return true;
}

void CTradeQueryWindow::OnServiceCaseDetail() { TradeContact::ServiceCaseDetail(hwnd(), serviceCaseList_); }

bool CTradeQueryWindow::OnSellbackDetail(const element&, void* prm) {
  TradeContact::SellbackDetail(hwnd(), ItemOf(prm));
  return true;
}

void CTradeQueryWindow::OnDrawback() {
  if (!tradeList_) return;
  const std::vector<element> rows = tradeList_.select_all(L"tr[check=1], tr:checked");
  if (rows.empty()) return;
  if (rows.size() > 1 && !AskYesNo(L"雀洛管理系统", hwnd(), L"是否确定要批量进行订单补款操作")) return;
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(CaseRowId(row));
  if (RunWindowModalByName("TradeDrawBackWindow", hwnd(), &ids, nullptr) != 1) return;
  for (const element& row : rows)
    if (!RewriteDrawbackCell(row)) break;
}

// The order's compensation as stored now, into its cell when the column is shown;
// false when the read failed (the refresh then ends quietly).
bool CTradeQueryWindow::RewriteDrawbackCell(const element& row) {
  const element cell = row ? row.find_first(L"[field='DrawbackValue']") : element();
  if (!cell || !cell.is_visible()) return true;
  decimal value;
  try {
    ForEachServerRow(
        "SELECT DrawbackValue FROM g_trade_tradelist WHERE TradeID=:TradeID",
        [&value](const soci::row& r) {
          value = decimal(db::CellText(r, 0));
          return false;
        },
        {CaseRowId(row)});
  } catch (const std::exception&) {
    return false;
  }
  cell.set_text(qv::Utf8ToWide(value.ToString(4)));
  return true;
}

void CTradeQueryWindow::OnDrawbackQuery() { RunWindowModalByName("TradeDrawbackQueryWindow", hwnd(), nullptr, nullptr); }

void CTradeQueryWindow::OnDrawbackWriteOff() {
  const element row = drawbackList_ ? drawbackList_.find_first(L"tr:checked") : element();
  if (!row) return;
  const int inOutId = row.get_attribute_int(L"data-InOutID", 0);
  if (inOutId <= 0) {
    ShowMessage(false, L"请选择要核销的补款单!", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"是否确定要核销选中的补款单")) return;
  std::wstring reason;
  if (!PromptText(reason, L"请输入核销补款单的原因:", hwnd(), L"核销补款单原因", L"", kPromptLine, nullptr)) return;
  const int user = BasicTools::GetCurrentUser().UID;
  try {
    // The write-off and its log line go together, so the row never shows a state
    // the server does not hold.
    CTransactionGuard guard(CreateDbConnection());
    const MoneyUtils::MoneyResult r = MoneyUtils::WriteOffInOut(inOutId, user, reason);
    if (MoneyUtils::ResultCode(r) != 0) {
      guard.Rollback();
      ShowMessage(false, MoneyUtils::ResultMsg(r), hwnd());
      return;
    }
    MoneyUtils::WriteMoneyLog(user, MoneyUtils::kBillInOut, inOutId, 2, L"核销收支单", 0);
    guard.Commit();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  row.set_attribute(L"data-CurStatus", L"3");
  if (const element cell = row.find_first(L"[field='CurStatus']")) cell.set_text(L"已核销");
  RewriteDrawbackCell(CurrentOrderRow());
}

void CTradeQueryWindow::OnRelateWangwang() { TradeContact::Wangwang(hwnd(), CurrentOrderRow()); }

void CTradeQueryWindow::OnRelateQq() { TradeContact::Qq(hwnd(), CurrentOrderRow()); }

void CTradeQueryWindow::OnRelateSms() { TradeContact::Sms(hwnd(), CurrentOrderRow(), TradeContact::OrderTable::Live); }

void CTradeQueryWindow::OnRelateGroupSms() { TradeContact::GroupSms(hwnd(), tradeList_, TradeContact::OrderTable::Live); }

void CTradeQueryWindow::OnRelateEmail() { TradeContact::Email(hwnd(), CurrentOrderRow()); }
