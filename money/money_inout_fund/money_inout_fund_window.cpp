/*
 * Supplies the fund list's own statements, filter, tree nodes and totals to CMoneyListFrame, which
 * calls them through the overridden virtuals. Events go to this window's map first and to the base
 * frame only if the map doesn't handle them. The net amount is not queried: it is worked out from
 * the sum cells on the page once the base has shown its totals. Writing off bills changes the
 * affected rows in place and then refreshes those totals under the current condition.
 */
#include "money/money_inout_fund/money_inout_fund_window.h"

#include <exception>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/money_bills.h"

using htmlayout::dom::element;

namespace {

// The keys are matched to their slots by position, so a new or moved key shifts the meaning of
// those after it without any error from the compiler. The inner braces hold the four search keys
// as one member.
const CMoneyListFrame::Keys kFundKeys{
    "money_inout_fund_all",
    "money_inout_fund_today",
    "money_inout_fund_yesterday",
    "money_inout_fund_month",
    "money_inout_fund_account",
    "money_inout_fund_settled_filter",
    "money_inout_chked_money_sta",
    {"money_inout_fund_search_customername", "money_inout_fund_search_inoutid", "money_inout_fund_search_summary",
     "money_inout_fund_search_money"},
};

// A sum cell's text; what is no number counts 0.
decimal FundSumCell(const element& sums, const char* field) {
  const std::wstring text = Trim(GetElemText(sums, field, L"0.00"));
  // The text is tested before it is converted, so a blank or non-numeric cell costs no exception.
  // The catch below covers text that passes this test and still cannot be converted.
  if (text.empty() || !BasicTools::IsDecimalText(text, true)) return decimal(0);
  try {
    return decimal(text);
  } catch (const std::exception&) {
    return decimal(0);
  }
}

}  // namespace

const WindowClassRegistration& CMoneyInOutFundWindow::Registration() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for whoever holds it.
  static const WindowClassRegistration r{"MoneyInOutFundWindow",
                                         "CMoneyInOutFundWindow",
                                         L"money/money_operation/money_inout_fund.html",
                                         L"账户资金明细",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyInOutFundWindow::CMoneyInOutFundWindow() : CMoneyListFrame(kFundKeys) {}
CMoneyInOutFundWindow::~CMoneyInOutFundWindow() = default;

bool CMoneyInOutFundWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyInOutFundWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_inout_cancel", MENU_ITEM_CLICK, &W::OnWriteOff),
      {},
  };
  // The order matters: the base handler runs only when this window's map returns false, so an
  // entry here takes precedence over the same event in the frame.
  return DispatchEventMap(this, map, he, group, prm) || CMoneyListFrame::HandleEvent(he, group, prm);
}

// Returning true means the node belongs to this window and key has been set. Returning false
// leaves key and condition untouched. For example, -12 gives the settled_canceled key plus the
// extra condition, while -10 gives a key alone.
bool CMoneyInOutFundWindow::OwnTreeNode(int value, const char*& key, db::SqlFilter& condition) {
  switch (value) {
    case -10:
      key = "money_inout_fund_all";
      return true;
    case -11:
    case -12:
      // Cancelled and written-off bills are not checked: their checked sums are 0.
      key = value == -11 ? "money_inout_fund_unsettled_canceled" : "money_inout_fund_settled_canceled";
      condition.Add(" AND FALSE ");
      return true;
    default:
      return false;
  }
}

// An empty result means there is nothing to run, which differs from a filter without conditions.
// The conditions gather in w in the order of the calls below.
std::optional<OrderFilterWhere> CMoneyInOutFundWindow::ReadFilter() {
  OrderFilterWhere w;
  const money_list::DatePair reg =
      money_list::ReadDatePair(OrderFilterControlText(FindCtrl(this, "#date_reg_begin")),
                               OrderFilterControlText(FindCtrl(this, "#date_reg_end")));
  const money_list::DatePair chk =
      money_list::ReadDatePair(OrderFilterControlText(FindCtrl(this, "#date_chk_begin")),
                               OrderFilterControlText(FindCtrl(this, "#date_chk_end")));
  // One complete pair is enough to go on: with both registration dates filled and the check dates
  // blank, the filter is still built. Only two incomplete pairs stop it, and the user is told
  // first.
  if (!reg.Complete() && !chk.Complete()) return Say(money_list::kDatesIncomplete), std::nullopt;
  money_list::AddDatePair(w, "CreateTime", reg);
  money_list::AddDatePair(w, "ChkTime", chk);
  if (!ReadCounterpart(w)) return std::nullopt;
  // -1 is the fallback for a select without a value, here and in the selects below; ResetFilter
  // puts the same -1 back.
  money_list::AddChoice(w, "AccountID", GetCtrlInt(this, "#sel_account", -1));
  money_list::AddChoice(w, "ItemID", GetCtrlInt(this, "#sel_item", -1));
  const int status = GetCtrlInt(this, "#sel_status", -1);
  // -2 is one choice that stands for two statuses, so it can't go through AddChoice, which takes a
  // single value. Status 3 is the one OnWriteOff gives a row, so written-off bills are listed
  // under this choice too.
  if (status == -2)
    w.Code(" AND CurStatus IN (1,3) ");
  else
    money_list::AddChoice(w, "CurStatus", status);
  money_list::AddChoice(w, "RegOperatorID", GetCtrlInt(this, "#sel_username", -1));
  money_list::AddChoice(w, "InOutType", GetCtrlInt(this, "#sel_inouttype", -1));
  money_list::AddDirection(w, GetCtrlText(this, "#sel_inorouttype>caption", L""));
  return w;
}

// The base resets the shared controls first; what follows covers the check dates, status and kind
// that ReadFilter reads here.
void CMoneyInOutFundWindow::ResetFilter() {
  CMoneyListFrame::ResetFilter();
  for (const char* date : {"#date_chk_begin", "#date_chk_end"})
    if (element e = FindCtrl(this, date)) e.set_value(json::value());
  SetCtrlInt(this, "#sel_status", -1);
  SetCtrlInt(this, "#sel_inouttype", -1);
}

// The base call has to come first, because the net is computed from the cells under #sta_info and
// would otherwise be taken from the previous condition's sums.
void CMoneyInOutFundWindow::ShowFilterTotals(const db::SqlFilter& condition) {
  CMoneyListFrame::ShowFilterTotals(condition);
  const element sums = FindCtrl(this, "#sta_info");
  if (!sums) return;
  // With 100.00 in and 250.50 out the net shown is -150.50. A cell that holds no number counts as
  // 0, so the other side alone decides the result.
  const decimal net = FundSumCell(sums, "[field='MoneyInTotal']") - FundSumCell(sums, "[field='MoneyOutTotal']");
  SetCtrlText(this, "#chked_money_inout", net.ToWString(2));
}

void CMoneyInOutFundWindow::OnWriteOff() {
  // The texts are matched by position. The second and third are two halves of one question, with
  // their blanks kept for the number that stands between them.
  static const money_list::BatchTexts texts{L"请选择要核销的收支单!",
                                            L"确定核销选中的 ",
                                            L" 条收支单",
                                            L"核销收支单原因",
                                            L"请输入核销收支单的原因:",
                                            L"核销收支单失败信息",
                                            L"正在进行核销操作...",
                                            L"核销收支单",
                                            L"核销收支单成功!"};
  // Read once and captured by value, so the bills of one batch are written off under the same
  // user.
  const int user = BasicTools::GetCurrentUserId();
  money_list::RunBatch(
      this, list_, texts,
      [user](int id, const std::wstring& reason) { return MoneyUtils::WriteOffInOut(id, user, reason); },
      [](const element& row) {
        // The attribute holds the status code and the cell its text. Both change together so that
        // the row agrees with itself without the list being loaded again.
        row.set_attribute(L"data-CurStatus", L"3");
        SetElemText(row, "[field='CurStatus']", L"已核销");
      },
      [this] { ShowFilterTotals(Condition()); });
}

QV_REGISTER_WINDOW(CMoneyInOutFundWindow);
