// "快速审单": the workstation's rules pick the selected rows that meet them, or, with
// nothing selected, up to 2000 orders awaiting review on the server; the review
// procedure decides each of them as an automatic review.
#include "orders/trade_check/trade_check_auto.h"

#include <soci/soci.h>

#include <algorithm>
#include <exception>
#include <set>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/ewaybill_handover.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/waybill_commands.h"

using htmlayout::dom::element;

namespace trade_check {

namespace {

// A row that is missing and a value that is NULL both come back as empty text, so the readers
// below need no separate case for a workstation that has never stored the key.
std::string ReadLocalValue(soci::session& local, const std::string& key, bool& found) {
  std::string v;
  soci::indicator ind = soci::i_null;
  local << "select value from config where key=:key", soci::use(key), soci::into(v, ind);
  found = local.got_data() && ind == soci::i_ok;
  return found ? v : std::string();
}

// Switches count as on above 0; text that is no number is off.
int SwitchValue(const std::string& v) {
  const decimal d(v);
  return d > decimal(0) ? 1 : 0;
}

// A stored bound as "YYYY-MM-DD HH:MM:SS"; empty when none, nothing when unreadable.
std::optional<std::string> PayBound(const std::wstring& text) {
  // The three results must stay apart: empty text means no bound, no value means a refusal in
  // AutoCheckRulesRefusal, and anything else is a bound whose fixed width lets plain text
  // comparison give the order in time.
  const std::wstring t = Trim(text);
  if (t.empty()) return std::string();
  return ParseFilterDateTime(t);
}

// The colours as the platform's RemarkFlag values, in the order they are tested.
struct Colour {
  // A pointer to the switch in AutoCheckRules, so the row test and the statement walk the same
  // table and cannot disagree on a colour's number.
  int AutoCheckRules::*on;
  int value;
};
constexpr Colour kColours[] = {
    {&AutoCheckRules::flagGray, 0},  {&AutoCheckRules::flagRed, 1},  {&AutoCheckRules::flagYellow, 2},
    {&AutoCheckRules::flagGreen, 3}, {&AutoCheckRules::flagBlue, 4}, {&AutoCheckRules::flagPurple, 5},
};

}  // namespace

AutoCheckRules ReadAutoCheckRules(soci::session& local) {
  AutoCheckRules r;
  struct Switch {
    const char* key;
    int AutoCheckRules::*field;
  };
  static const Switch kSwitches[] = {
      {"autocheck_NoCustomerRemark", &AutoCheckRules::noCustomerRemark},
      {"autocheck_NoRemark", &AutoCheckRules::noRemark},
      {"autocheck_NoFavourable", &AutoCheckRules::noFavourable},
      {"autocheck_NoInvoice", &AutoCheckRules::noInvoice},
      {"autocheck_FlagGray", &AutoCheckRules::flagGray},
      {"autocheck_FlagRed", &AutoCheckRules::flagRed},
      {"autocheck_FlagYellow", &AutoCheckRules::flagYellow},
      {"autocheck_FlagBlue", &AutoCheckRules::flagBlue},
      {"autocheck_FlagGreen", &AutoCheckRules::flagGreen},
      {"autocheck_FlagPurple", &AutoCheckRules::flagPurple},
      {"autocheck_NoNotifyRemark", &AutoCheckRules::noNotifyRemark},
      {"autocheck_NoAdr", &AutoCheckRules::noAdr},
  };
  // ReadLocalValue sets this on each call; the rules depend only on the returned text, as empty
  // text already means off or unset.
  bool found = false;
  for (const Switch& s : kSwitches) r.*s.field = SwitchValue(ReadLocalValue(local, s.key, found));
  r.startTime = qv::Utf8ToWide(ReadLocalValue(local, "autocheck_StartTime", found));
  r.endTime = qv::Utf8ToWide(ReadLocalValue(local, "autocheck_EndTime", found));
  r.checkTradeFlag = SwitchValue(ReadLocalValue(local, "autocheck_CheckTradeFlag", found));
  const std::string flags = ReadLocalValue(local, "autocheck_TradeFlag", found);
  // Expects a JSON array such as [3,5], which gives the ids 3 and 5. Anything that is no array
  // leaves the list empty, and with checkTradeFlag on an empty list asks for orders without a
  // flag.
  const json::value list = json::value::parse_json(flags);
  // An element that is no integer counts as 0.
  for (int i = 0; list.is_array() && i < list.length(); ++i) r.tradeFlags.push_back(list.get_item(i).get(0));
  r.weightMin = decimal(ReadLocalValue(local, "autocheck_EsWeightMin", found));
  r.weightMax = decimal(ReadLocalValue(local, "autocheck_EsWeightMax", found));
  return r;
}

const wchar_t* AutoCheckRulesRefusal(const AutoCheckRules& r) {
  // The order of the bounds matters only when an upper one is set: 2 and 1 are refused, while 2
  // and 0 mean "2 or more" and pass.
  if (!r.weightMax.IsZero() && r.weightMin > r.weightMax) return L"填写重量区间有误!";
  // Tests whether PayBound returned a value, not whether its text is empty, so a blank bound is
  // accepted here.
  if (!PayBound(r.startTime) || !PayBound(r.endTime)) return L"时间格式不正确!";
  return nullptr;
}

bool AutoCheckRowPasses(const AutoCheckRules& r, const AutoCheckRow& row) {
  // With both bounds 0 the weight is not looked at. Otherwise 1.5 and 0 ask for at least 1.5, 1.5
  // and 1.5 for exactly that weight, and 0 and 3 for 0 to 3 with both ends included.
  // BuildAutoCheckQuery makes the same four cases, so change them together.
  if (!(r.weightMin.IsZero() && r.weightMax.IsZero())) {
    // An empty weight cell counts as 0.0, so it fails any lower bound above 0.
    const decimal w(row.weight.empty() ? std::wstring(L"0.0") : row.weight);
    if (r.weightMax.IsZero()) {
      if (w < r.weightMin) return false;
    } else if (r.weightMin == r.weightMax) {
      if (w != r.weightMin) return false;
    } else if (w < r.weightMin || w > r.weightMax) {
      return false;
    }
  }
  if (r.noCustomerRemark && !row.customerRemark.empty()) return false;
  if (r.noRemark && !row.remark.empty()) return false;
  if (r.noFavourable && decimal(row.favourable) > decimal(0)) return false;
  // A row without the invoice attribute fails, just as bInvoice = 0 on the server leaves out NULL.
  if (r.noInvoice && (!row.invoice || *row.invoice != 0)) return false;
  // The flag must be present even for gray: its value is 0, and a missing flag must not be taken
  // for it.
  for (const Colour& c : kColours)
    if (r.*c.on && (!row.remarkFlag || *row.remarkFlag != c.value)) return false;
  if (r.noNotifyRemark && !row.notifyRemark.empty()) return false;
  // One of these characters anywhere in the address rejects the row; an empty address passes.
  if (r.noAdr)
    for (const wchar_t* c : {L"镇", L"村", L"组"})
      if (row.adr.find(c) != std::wstring::npos) return false;
  if (r.checkTradeFlag) {
    // Without listed flags only rows with no flag pass, which covers both 0 and the -1 that RowOf
    // sets for a missing attribute. With 3 and 5 listed, a row with flag 4 or -1 fails.
    if (r.tradeFlags.empty()) {
      if (row.tradeFlagId > 0) return false;
    } else if (std::find(r.tradeFlags.begin(), r.tradeFlags.end(), row.tradeFlagId) == r.tradeFlags.end()) {
      return false;
    }
  }
  // Both bounds inclusive, compared as date-times; a row without a readable pay
  // time is outside any bound, as NULL is on the server.
  const std::string b = PayBound(r.startTime).value_or(""), e = PayBound(r.endTime).value_or("");
  if (!b.empty() || !e.empty()) {
    const std::optional<std::string> pay = ParseFilterDateTime(Trim(row.payTime));
    if (!pay) return false;
    if (!b.empty() && *pay < b) return false;
    if (!e.empty() && *pay > e) return false;
  }
  return true;
}

// Builds the server's counterpart of AutoCheckRowPasses, one condition for each rule that is on. A
// rule changed in one of the two must be changed in the other, or selected rows and the server
// search would follow different rules.
AutoCheckQuery BuildAutoCheckQuery(const AutoCheckRules& r) {
  AutoCheckQuery q;
  // OnAutoCheck reads TradeID and LogisticID by position, as columns 0 and 2, so the order of the
  // select list has to stay.
  q.sql =
      "select TradeID, TradeNO,LogisticID from V_TradeList3 vt RIGHT JOIN V_ShopList vs ON vs.ShopID=vt.ShopID "
      "where TradeStatus=2 ";
  // Appends a fragment and its value in one step, which keeps the values in the order of their
  // placeholders.
  const auto bind = [&q](const char* code, db::SqlValue v) {
    q.sql += code;
    q.values.push_back(std::move(v));
  };
  if (!(r.weightMin.IsZero() && r.weightMax.IsZero())) {
    if (r.weightMax.IsZero()) {
      bind(" AND vt.EstimateWeight>=:wmin", r.weightMin);
    } else if (r.weightMin == r.weightMax) {
      bind(" AND vt.EstimateWeight=:w", r.weightMin);
    } else {
      // One BETWEEN written as two fragments, because each call carries a single value; nothing
      // may be added between them.
      bind(" AND vt.EstimateWeight BETWEEN :wmin", r.weightMin);
      bind(" AND :wmax", r.weightMax);
    }
  }
  if (r.noCustomerRemark) q.sql += " and (CustomerRemark IS NULL OR CustomerRemark = '') ";
  if (r.noRemark) q.sql += " and (Remark IS NULL OR Remark = '') ";
  if (r.noFavourable) q.sql += " and IFNULL(FavourableTotal,0) <= 0 ";
  if (r.noInvoice) q.sql += " and bInvoice = 0 ";
  for (const Colour& c : kColours)
    if (r.*c.on) q.sql += " and RemarkFlag = " + std::to_string(c.value) + " ";
  if (r.noNotifyRemark) q.sql += " and (NotifyRemark IS NULL OR NotifyRemark = '')  ";
  // NULL NOT LIKE gives NULL, which would drop orders without an address; IFNULL keeps them, as
  // the row test does.
  if (r.noAdr) q.sql += " and IFNULL(Adr,'') NOT LIKE '%镇%' and IFNULL(Adr,'') NOT LIKE '%村%' and IFNULL(Adr,'') NOT LIKE '%组%' ";
  if (const std::string b = PayBound(r.startTime).value_or(""); !b.empty()) bind(" and PayTime >= :PayBegin", b);
  if (const std::string e = PayBound(r.endTime).value_or(""); !e.empty()) bind(" and PayTime <= :PayEnd", e);
  if (r.checkTradeFlag) {
    if (r.tradeFlags.empty()) {
      q.sql += " and IFNULL(TradeFlagID,0) <= 0 ";
    } else {
      // The ids are integers joined into the text, so no stored text reaches the statement. The
      // branch above keeps out the empty list, for which in() would not be valid SQL.
      q.sql += " and TradeFlagID in(" + JoinIntsA(",", r.tradeFlags) + ") ";
    }
  }
  // There is no ordering, so which 2000 of a larger number come back is not fixed; further runs
  // take up the rest, as the question in OnAutoCheck tells the user.
  q.sql += "  limit 2000";
  return q;
}

}  // namespace trade_check

namespace {

using namespace trade_check;

AutoCheckRow RowOf(const element& tr) {
  AutoCheckRow row;
  const auto cell = [&tr](const wchar_t* field) {
    const element c = tr.find_first(std::wstring(L"[field=") + field + L"]");
    return c ? c.text() : std::wstring();
  };
  // Keeps a missing attribute apart from a stored 0, a difference the invoice and colour rules
  // rely on.
  const auto optInt = [&tr](const wchar_t* name) -> std::optional<int> {
    if (!tr.has_attribute(name)) return std::nullopt;
    return IntAttr(tr, name);
  };
  const element w = tr.find_first(L"[field=EstimateWeight]");
  row.weight = w ? w.text() : L"0.0";
  row.customerRemark = cell(L"CustomerRemark");
  row.remark = cell(L"Remark");
  row.favourable = tr.get_attribute(L"data-FavourableTotal", L"");
  row.invoice = optInt(L"data-bInvoice");
  row.remarkFlag = optInt(L"data-RemarkFlag");
  row.notifyRemark = tr.get_attribute(L"data-NotifyRemark", L"");
  row.adr = cell(L"Adr");
  row.tradeFlagId = tr.has_attribute(L"data-TradeFlagID") ? IntAttr(tr, L"data-TradeFlagID") : -1;
  row.payTime = cell(L"PayTime");
  return row;
}

}  // namespace

void CTradeCheckWindow::AddAutoCheckEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.push_back(QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_auto_check", BUTTON_CLICK, &W::OnAutoCheck));
}

void CTradeCheckWindow::OnAutoCheck() {
  // Taken before the dialog opens, so the run works on the rows that were selected when the button
  // was clicked.
  const std::vector<element> selected = SelectedRows(tradeList_);
  if (RunWindowModalByName("TradeAutoCheckConfigWindow", hwnd(), nullptr, nullptr) != 1) return;
  AutoCheckRules rules;
  try {
    // Read only after the dialog has closed with 1, so that settings stored while it was open take
    // effect in this run.
    rules = ReadAutoCheckRules(LocalConfigSession());
  } catch (const std::exception& e) {
    ShowMessage(false, LocalWriteFailureText(e), hwnd());
    return;
  }
  if (const wchar_t* refusal = AutoCheckRulesRefusal(rules)) {
    ShowMessage(false, refusal, hwnd());
    return;
  }
  std::vector<int> candidates, waybillIds;
  // Both ways of searching collect through this, so waybillIds is always a subset of candidates,
  // in the same order.
  const auto addCandidate = [&](int id, int logisticId) {
    candidates.push_back(id);
    if (TradeUtils::IsPlatformEWaybillCompany(logisticId)) waybillIds.push_back(id);
  };
  std::set<int> refused;
  TradeErrorRows refusedRows;
  // An empty selection means a search over the server, hence the extra question. A selection in
  // which no row passes does not fall back to that search; it ends with the "nothing found"
  // message below.
  if (selected.empty()) {
    if (!AskYesNo(L"雀洛管理系统", hwnd(),
                  L"系统一次处理的订单数量上限2000，如果满足的条件的订单数量过多，请重试几次。是否继续？"))
      return;
    try {
      const AutoCheckQuery q = BuildAutoCheckQuery(rules);
      ForEachServerRow(q.sql, [&](const soci::row& r) {
        addCandidate(static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 2)));
        return true;
      }, q.values);
    } catch (const std::exception& e) {
      // Orders collected before the failure are given up: the return comes before RunReview, so no
      // partial list is reviewed.
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
      if (tradeList_) tradeList_.xcall("refresh", {});
      ResetDetailViews();
      return;
    }
  } else {
    for (const element& tr : selected)
      if (AutoCheckRowPasses(rules, RowOf(tr))) addCandidate(RowTradeId(tr), IntAttr(tr, L"data-LogisticID"));
  }
  if (candidates.empty()) {
    ShowMessage(false, L"没有找到符合条件的订单", hwnd());
    return;
  }
  if (!RunReview(candidates, waybillIds, false, true, refused, refusedRows)) return;
  // Counts the orders handed to the review; the message shows this number only when none of them
  // was refused.
  const std::size_t count = candidates.size();
  if (refusedRows.empty()) {
    ShowMessage(false,
                count >= 2000 ? std::wstring(L"审核完成, 共2000条")
                              : L"审核完成, 符合条件的订单共" + std::to_wstring(count) + L"条",
                hwnd());
  } else {
    ShowInvalidList(L"审核未成功订单", {L"订单编号", L"操作失败原因"}, refusedRows);
  }
  // Reached after either message, since some orders may have been reviewed even when others were
  // refused.
  DropReviewedRows(candidates, refused);
}
