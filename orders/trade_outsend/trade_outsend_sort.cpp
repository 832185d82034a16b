// The advanced filter of the outsourced-order list: one condition of bound
// date-times and integer id lists for trade_outsend__trade_sort.
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/trade_outsend/trade_outsend_window.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

// The date-time field gives "0000-00-00 <time>" while its date is empty: no bound.
std::string SortTime(const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.empty() || t.rfind(L"0000-00-00", 0) == 0) return {};
  return OrderFilterTime(t);
}

void SortRange(OrderFilterWhere& w, const std::string& column, const std::string& begin, const std::string& end) {
  if (!begin.empty() && !end.empty()) {
    w.Bind(" AND " + column + " BETWEEN ?", db::SqlValue(begin));
    w.Bind(" AND ?", db::SqlValue(end));
  } else if (!begin.empty()) {
    w.Bind(" AND " + column + ">?", db::SqlValue(begin));
  } else if (!end.empty()) {
    w.Bind(" AND " + column + "<?", db::SqlValue(end));
  }
}

void SortIds(OrderFilterWhere& w, const std::string& column, const std::vector<int>& ids) {
  if (!ids.empty()) w.Code(" AND " + column + " IN (" + JoinIntsA(",", ids) + ")");
}

}  // namespace

namespace trade_outsend {

db::SqlFilter BuildSortFilter(const SortPanel& p) {
  OrderFilterWhere w;
  SortRange(w, "vt3.PayTime", SortTime(p.payBegin), SortTime(p.payEnd));
  SortRange(w, "vt3.ChkTime", SortTime(p.chkBegin), SortTime(p.chkEnd));
  SortIds(w, "vt3.LogisticID", p.logistics);
  SortIds(w, "vt3.ShopID", p.shops);
  SortIds(w, "vt3.WarehouseID", p.warehouses);
  SortIds(w, "vt3.ChkOperatorID", p.checkers);
  return w.filter();
}

}  // namespace trade_outsend

namespace {

// A date-time field as "date time"; empty while its date is empty or reset (-1), which
// the field's own value would give as "-1 ".
std::wstring SortFieldText(const element& field) {
  if (!field) return L"";
  const element date = field.find_first(L"widget[type=date]");
  if (!date) return OrderFilterControlText(field);
  std::wstring d = Trim(OrderFilterControlText(date));
  d = d.substr(0, d.find_first_of(L" T"));  // a date value may carry midnight
  if (d.empty()) return L"";
  return d + L" " + Trim(OrderFilterControlText(field.find_first(L"widget[type=time]")));
}

}  // namespace

void CTradeOutSendWindow::OnAdvancedFilter() {
  const auto text = [this](const char* sel) { return SortFieldText(FindCtrl(this, sel)); };
  const auto ids = [this](const char* sel) { return OrderFilterIds(GetCtrlValue(this, sel)); };
  trade_outsend::SortPanel p;
  p.payBegin = text("#pay_begin_dt");
  p.payEnd = text("#pay_end_dt");
  p.chkBegin = text("#chk_begin_dt");
  p.chkEnd = text("#chk_end_dt");
  p.logistics = ids("#sel_logistic");
  p.shops = ids("#sel_shoplist");
  p.warehouses = ids("#sel_warehouselist");
  p.checkers = ids("#sel_chkoperatorname");
  try {
    const db::SqlFilter filter = trade_outsend::BuildSortFilter(p);
    if (!tradeList_) return;
    json::value r;
    tradeList_.xcall("page_bind", {json::value("trade_outsend__trade_sort"), filter.ToValue()}, &r);
    if (r.is_map() && !r.get_item("code").is_undefined()) throw std::runtime_error("bind");
  } catch (const OrderFilterStop& stop) {
    ShowMessage(false, stop.text.c_str(), hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"筛选失败！", hwnd());
  }
}
