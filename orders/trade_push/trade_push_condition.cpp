// The condition panel of the push window: the filled controls become one filter on
// the list statement's marker. Typed texts and times travel only as bound values;
// the filter text holds code, integers and decimals.
#include <cwctype>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/order_list_events.h"
#include "orders/trade_push/trade_push_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

using htmlayout::dom::element;

namespace {

using PushCondMembers = db::SqlValue::Members;

std::string PushCondUtf8(const std::wstring& s) { return qv::WideToUtf8(s); }

// The LIKE pattern of a typed text: its own wildcards literal, blanks (also U+3000)
// spread, found anywhere.
std::string PushCondPattern(const std::wstring& text) {
  return PushCondUtf8(MakeLikePattern(qv::Utf8ToWide(db::SqlFilter::EscapeLike(PushCondUtf8(text)))));
}

std::string PushCondContains(const std::wstring& text) {
  return "%" + db::SqlFilter::EscapeLike(PushCondUtf8(text)) + "%";
}

std::vector<int> PushCondIds(const json::value& v) {
  std::vector<int> ids;
  if (v.is_array())
    for (int i = 0; i < v.length(); ++i) ids.push_back(ValueToInt(v.get_item(i), 0));
  return ids;
}

// The order ids a lookup finds; a lost connection is reopened and the read runs once
// more. Throws with the server's text when it still fails.
std::vector<int> PushCondLookup(const char* sql, const db::SqlValues& values) {
  std::vector<int> ids;
  const db::GuardedResult r = db::GuardedRead(sql, [&] {
    ids.clear();
    ForEachServerRow(sql, [&](const soci::row& row) { return ids.push_back(db::CellInt(row, 0)), true; }, values);
  });
  if (r.outcome != db::GuardedOutcome::kDone) throw std::runtime_error(r.message);
  return ids;
}

bool PushCondDigits(std::wstring_view s, std::size_t from, std::size_t n) {
  for (std::size_t i = from; i < from + n; ++i)
    if (i >= s.size() || !std::iswdigit(s[i])) return false;
  return true;
}

// "YYYY-MM-DD" of a real calendar day.
bool PushCondIsDate(const std::wstring& d) {
  if (d.size() != 10 || d[4] != L'-' || d[7] != L'-' || !PushCondDigits(d, 0, 4) || !PushCondDigits(d, 5, 2) ||
      !PushCondDigits(d, 8, 2))
    return false;
  const int y = std::stoi(d.substr(0, 4)), m = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || day < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return day <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// "hh:mm:ss" of a time of day.
bool PushCondIsTime(const std::wstring& t) {
  if (t.size() != 8 || t[2] != L':' || t[5] != L':' || !PushCondDigits(t, 0, 2) || !PushCondDigits(t, 3, 2) ||
      !PushCondDigits(t, 6, 2))
    return false;
  return std::stoi(t.substr(0, 2)) < 24 && std::stoi(t.substr(3, 2)) < 60 && std::stoi(t.substr(6, 2)) < 60;
}

// One end of the pay-time range: nothing without a date; the date alone at midnight
// (or without a time), else the date, a blank and the time. False when the widgets
// hold something that is no date or time.
bool PushCondPayTime(const std::wstring& date, const std::wstring& time, std::string& out) {
  out.clear();
  if (date.empty()) return true;
  if (!PushCondIsDate(date)) return false;
  if (time.empty() || time == L"00:00:00") {
    out = PushCondUtf8(date);
    return true;
  }
  if (!PushCondIsTime(time)) return false;
  out = PushCondUtf8(date + L" " + time);
  return true;
}

// A min/max pair of counts or weights: nothing when both are zero, an open upper end
// when max is zero, else equality or a range; false for a reversed range.
template <typename N, typename Text>
bool PushCondRange(db::SqlFilter& f, const char* column, const N& min, const N& max, const N& zero, Text text) {
  if (min == zero && max == zero) return true;
  if (max == zero) {
    f.Add(std::string(" AND ") + column + ">=" + text(min));
    return true;
  }
  if (max < min) return false;
  if (min == max)
    f.Add(std::string(" AND ") + column + "=" + text(min));
  else
    f.Add(std::string(" AND ") + column + " BETWEEN " + text(min) + " AND " + text(max));
  return true;
}

}  // namespace

void COuterSysTradePushWindow::ClearLists() {
  if (tradeList_) ClearListElement(tradeList_, true);
  if (goodsList_) ClearListElement(goodsList_, true);
}

bool COuterSysTradePushWindow::BuildCondition(db::SqlFilter& f) {
  const auto text = [this](const char* sel) { return Trim(GetCtrlText(this, sel, L"")); };
  const std::wstring have = text("#edt_have_goodsname");
  const std::wstring nothave = text("#edt_nothave_goodsname");

  if (!have.empty()) f.Add(" LEFT JOIN V_TradeGoodsList vg ON vg.TradeID = vt3.TradeID ");
  f.Add(" WHERE vt3.TradeStatus=11 ");
  // No order can both hold and lack the same name.
  if (!have.empty() && have == nothave) {
    ClearLists();
    return false;
  }
  if (!have.empty())
    f.Add(" AND (vg.TradeGoodsName LIKE :HaveName1 OR vg.PlatGoodsName LIKE :HaveName2 OR vg.GoodsName2 LIKE "
          ":HaveName3)",
          {{"HaveName1", PushCondPattern(have)}, {"HaveName2", PushCondPattern(have)},
           {"HaveName3", PushCondPattern(have)}});
  if (!nothave.empty()) {
    const std::string p = PushCondPattern(nothave);
    try {
      const std::vector<int> ids = PushCondLookup(
          "SELECT DISTINCT tg.TradeID FROM g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt ON tt.TradeID=tg.TradeID "
          "LEFT JOIN g_goods_goodslist g ON g.GoodsID=tg.GoodsID WHERE tt.TradeStatus=11 AND "
          "(tg.TradeGoodsName LIKE :Name1 OR tg.PlatGoodsName LIKE :Name2 OR g.GoodsName2 LIKE :Name3)",
          {p, p, p});
      if (!ids.empty()) f.Add(" AND vt3.TradeID NOT IN(" + JoinIntsA(",", ids) + ")");
    } catch (const std::exception&) {
      ShowMessage(false, L"网络异常!", hwnd());
    }
  }
  const std::wstring goodsNo = text("#edt_filter_specbarcode");
  if (!goodsNo.empty()) {
    std::vector<int> ids;
    try {
      ids = PushCondLookup(
          "SELECT DISTINCT(tg.TradeID)AS TradeID FROM g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt "
          "USING(TradeID)   WHERE tt.TradeStatus=11 AND tg.TradeGoodsNO=:GoodsNO",
          {PushCondUtf8(goodsNo)});
    } catch (const std::exception& e) {
      ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
      return false;
    }
    if (ids.empty()) {
      ClearLists();
      return false;
    }
    f.Add(" AND vt3.TradeID IN (" + JoinIntsA(",", ids) + ")");
  }

  std::string begin, end;
  if (!PushCondPayTime(GetCtrlText(this, "#begin_date", L""), GetCtrlText(this, "#begin_time", L""), begin) ||
      !PushCondPayTime(GetCtrlText(this, "#end_date", L""), GetCtrlText(this, "#end_time", L""), end)) {
    ShowMessage(false, L"时间格式不正确!", hwnd());
    return false;
  }
  if (!begin.empty() && !end.empty())
    f.Add(" AND vt3.PayTime BETWEEN :PayTimeBegin AND :PayTimeEnd", {{"PayTimeBegin", begin}, {"PayTimeEnd", end}});
  else if (!begin.empty())
    f.Add(" AND vt3.PayTime >=:PayTimeBegin", {{"PayTimeBegin", begin}});
  else if (!end.empty())
    f.Add(" AND vt3.PayTime <=:PayTimeEnd", {{"PayTimeEnd", end}});

  if (const int from = GetCtrlInt(this, "#sel_tradefrom", 0); from != 0)
    f.Add(" AND vt3.TradeFrom =" + std::to_string(from));
  const struct {
    const char* control;
    const char* column;
  } kLists[] = {{"#sel_logistic", "vt3.LogisticID"},
                {"#sel_shoplist", "vt3.ShopID"},
                {"#sel_warehouselist", "vt3.WarehouseID"}};
  for (const auto& l : kLists) {
    const std::vector<int> ids = PushCondIds(GetCtrlValue(this, l.control));
    if (!ids.empty()) f.Add(std::string(" AND ") + l.column + " IN (" + JoinIntsA(",", ids) + ")");
  }
  switch (GetCtrlInt(this, "#flag_state", -1)) {
    case 0: f.Add(" AND vt3.TradeFlagID =0"); break;
    case 1: {
      const std::vector<int> flags = PushCondIds(GetCtrlValue(this, "#flag_content"));
      f.Add(flags.empty() ? std::string(" AND vt3.TradeFlagID >0")
                          : " AND vt3.TradeFlagID IN (" + JoinIntsA(",", flags) + ")");
      break;
    }
    default: break;
  }
  if (const int flag = GetCtrlInt(this, "#sel_remarkflag", -1); flag >= 0)
    f.Add(" AND RemarkFlag =" + std::to_string(flag));
  if (const std::wstring adr = text("#edit_address"); !adr.empty())
    f.Add(" AND vt3.Adr LIKE :Address", {{"Address", PushCondContains(adr)}});

  // The empty text is a bound value: the filter text holds no literal.
  const PushCondMembers empties2 = {{"NoText1", ""}, {"NoText2", ""}};
  switch (GetCtrlInt(this, "#sel_remark", -1)) {
    case 0:
      f.Add("  AND ((CustomerRemark IS NULL OR CustomerRemark=:NoText1) AND (vt3.Remark IS NULL OR "
            "vt3.Remark=:NoText2)) ",
            empties2);
      break;
    case 1:
      f.Add(" AND  ((CustomerRemark IS NOT NULL AND CustomerRemark<>:NoText1) AND (vt3.Remark IS  NULL OR "
            "vt3.Remark=:NoText2))   ",
            empties2);
      break;
    case 2:
      f.Add(" AND ((CustomerRemark IS  NULL OR CustomerRemark=:NoText1) AND (vt3.Remark IS NOT NULL AND "
            "vt3.Remark<>:NoText2))  ",
            empties2);
      break;
    case 3:
      f.Add(" AND ((CustomerRemark IS NOT NULL AND CustomerRemark<>:NoText1) AND (vt3.Remark IS NOT NULL AND "
            "vt3.Remark<>:NoText2)) ",
            empties2);
      break;
    case 4:
      f.Add(" AND ((CustomerRemark IS NOT NULL AND CustomerRemark<>:NoText1) OR (vt3.Remark IS NOT NULL AND "
            "vt3.Remark<>:NoText2)) ",
            empties2);
      break;
    default: f.Add(" "); break;
  }
  if (const std::wstring r = text("#edit_customer_remark"); !r.empty())
    f.Add(" AND CustomerRemark LIKE :CustomerRemark", {{"CustomerRemark", PushCondContains(r)}});
  if (const std::wstring r = text("#edit_remark"); !r.empty())
    f.Add(" AND vt3.Remark LIKE :Remark", {{"Remark", PushCondContains(r)}});

  const auto intText = [](int n) { return std::to_string(n); };
  if (!PushCondRange(f, "vt3.GoodsTypeCount", GetCtrlInt(this, "#goods_type_count_min", 0),
                     GetCtrlInt(this, "#goods_type_count_max", 0), 0, intText)) {
    ShowMessage(false, L"填写货品种类数区间有误!", hwnd());
    return false;
  }
  if (!PushCondRange(f, "vt3.SellSkuCount", GetCtrlInt(this, "#goods_total_count_min", 0),
                     GetCtrlInt(this, "#goods_total_count_max", 0), 0, intText)) {
    ShowMessage(false, L"填写货品总数区间有误!", hwnd());
    return false;
  }
  const decimal minWeight(GetCtrlText(this, "#es_weight_min", L"0.0"));
  const decimal maxWeight(GetCtrlText(this, "#es_weight_max", L"0.0"));
  if (!PushCondRange(f, "vt3.EstimateWeight", minWeight, maxWeight, decimal(0),
                     [](const decimal& d) {
                       // Fixed notation with the decimals the value needs: 1.50 is "1.5".
                       std::string t = d.ToString(0);
                       if (t.find('.') != std::string::npos) {
                         while (t.back() == '0') t.pop_back();
                         if (t.back() == '.') t.pop_back();
                       }
                       return t;
                     })) {
    ShowMessage(false, L"填写重量区间有误!", hwnd());
    return false;
  }

  switch (GetCtrlInt(this, "#sel_filter_cod", 0)) {
    case 1: f.Add(" AND vt3.ChargeType=4 "); break;
    case -1: f.Add(" AND vt3.ChargeType<>4 "); break;
    default: break;
  }
  switch (GetCtrlInt(this, "#sel_invoice", 0)) {
    case 1: f.Add(" AND vt3.bInvoice=1 "); break;
    case 2: f.Add(" AND vt3.bInvoice=0 "); break;
    default: break;
  }
  return true;
}

void COuterSysTradePushWindow::OnConditionFilter() {
  db::SqlFilter filter;
  try {
    if (!BuildCondition(filter)) return;
  } catch (const std::exception&) {
    ShowMessage(false, L"筛选失败！", hwnd());
    return;
  }
  bool ok = false;
  try {
    ok = BindList("trade_push__trade_filter_by_sort", filter.ToValue());
  } catch (const std::exception&) {
  }
  if (!ok) ShowMessage(false, L"筛选失败！", hwnd());
}

// Texts and times empty, dates and check lists cleared. A select goes back to its
// first option ("全部"): the value -1 is "否" of the cash-on-delivery select, so a
// reset to -1 would leave a condition set.
void COuterSysTradePushWindow::OnConditionReset() {
  const element panel = FindCtrl(this, "#tradesort");
  if (!panel) return;
  for (const element& e : panel.select_all(L"input[type=text], input:not([type])")) e.set_value(json::value(L""));
  for (const element& e : panel.select_all(L"select")) {
    const element first = e.find_first(L"option");
    if (first) e.set_value(json::value::from_string(first.get_attribute(L"value", L""), json::CVT_SIMPLE));
  }
  for (const element& e : panel.select_all(L"widget")) {
    std::wstring type = e.get_attribute(L"type", L"");
    for (auto& c : type) c = static_cast<wchar_t>(std::towlower(c));
    if (type == L"time" || type == L"date")  // -1 would stand in a date widget as text
      e.set_value(json::value(L""));
    else if (type != L"select")  // the inner list of a check list
      e.set_value(json::value(-1));
  }
  // A value set by code raises no change: the remark boxes follow "全部" here.
  if (const element remark = FindCtrl(this, "#sel_remark")) OrderListEvents::OnRemarkChoiceChanged(this, remark);
}

bool COuterSysTradePushWindow::OnRemarkChoiceChanged(const element& he, void*) {
  return OrderListEvents::OnRemarkChoiceChanged(this, he);
}
