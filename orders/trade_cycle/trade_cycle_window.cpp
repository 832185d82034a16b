// The periodic order window's frame: creation, the customer picker, the address
// cascade, the cycle goods rows (add, delete, reset, new) and the period's total.
#include "orders/trade_cycle/trade_cycle_window.h"

#include <soci/soci.h>

#include <algorithm>
#include <cwchar>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/forms/form_mode.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/hand_order_form.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/crm_utils/crm_openers.h"

using htmlayout::dom::element;

namespace {

// Fills and edits the periodic order form and works out what the chosen goods cost over the
// period. The rows of the goods table are the working data: adding and deleting change them, and
// the total is worked out from them anew each time, with no copy kept. RecalcCycleTotal reads
// prices and calendar values from the database, then leaves the arithmetic to two functions that
// touch neither form nor database. customerId_ holds the bound customer, 0 for none, and is what
// the save starts from. Customer data is bound before the region lists, which are filled from
// province down to district.
constexpr wchar_t kCycleCaption[] = L"雀洛管理系统";
constexpr wchar_t kCycleNetworkError[] = L"网络错误，请重试";
constexpr char kCycleRegionSql[] = "select province, city, Town from g_customer_customerlist where CustomerID=:p1";
constexpr char kCycleGoodsKey[] = "trade_cycle_goodsinfo";
// Picks the price column by number: 1 gives SpecPriceDetail, 3 gives SpecPriceMember. ELT yields
// NULL for a number outside 1 to 7, and the left join yields NULL for goods without a spec row;
// both become 0 instead of making the product NULL.
constexpr char kCyclePriceColumn[] =
    "IFNULL(ELT(:PriceType,SpecPriceDetail,SpecPriceWholesale,SpecPriceMember,SpecPricePurchase,SpecPrice1,SpecPrice2,"
    "SpecPrice3),0.0000)";

element CycleCurrentOption(const element& dropdown) {
  return dropdown ? dropdown.find_first(L":root > popup > option:current") : element();
}

int CycleOptionVal(const element& option) {
  return option ? static_cast<int>(std::wcstol(option.get_attribute(L"val", L"0").c_str(), nullptr, 10)) : 0;
}

int CycleAttrInt(const element& row, const wchar_t* name) {
  return row ? static_cast<int>(std::wcstol(row.get_attribute(name, L"0").c_str(), nullptr, 10)) : 0;
}

// The quantity as the total counts it: its whole part, 0 when unreadable.
int CycleQuantity(const element& row) {
  const element edit = row.find_first(L"[field='SellCount']");
  if (!edit) return 0;
  // "2.7" counts as 2 and "abc" as 0.
  return static_cast<int>(std::wcstol(Trim(ElementValueText(edit, L"")).c_str(), nullptr, 10));
}

// Stays zero when the query returns no row. Database errors pass through to the caller, which has
// to catch them.
decimal CycleFirstDecimal(const std::string& sql, const db::SqlValues& values) {
  decimal d;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        d = decimal(db::CellText(r, 0));
        return false;
      },
      values);
  return d;
}

int CycleFirstInt(const std::string& sql, const db::SqlValues& values) {
  int v = 0;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        v = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      values);
  return v;
}

}  // namespace

namespace trade_cycle {

// How many sends fall into the period. Type 1 sends every so many days with the first on the start
// day: 30 days at a frequency of 7 gives 30 / 7 + 1 = 5. Other types send on a fixed day of the
// month. From 10 January to 20 March the span is 2; day 15 adds one for March and makes 3, while
// day 5 adds one for March, loses one for January and makes 2.
int SendsInPeriod(const Period& p, int frequencyType, int frequency, int sendDate) {
  int sends = 0;
  if (frequencyType == 1) {
    // A frequency of 0 or less counts as a single send and keeps the division from failing.
    sends = frequency > 0 ? p.days / frequency + 1 : 1;
  } else {
    sends = p.monthSpan;
    if (sendDate <= p.endDay) ++sends;
    if (sendDate < p.startDay) --sends;
  }
  // The dates can be the wrong way round while the user is still editing, which may push the count
  // below zero.
  return std::max(sends, 0);
}

// Sums amount times quantity. When type 1 goods stand beside other types, their sends beyond the
// longest of the others are taken off again. Say a type 1 row costs 10 per send, quantity 2, 5
// sends, so 100, and another row costs 90 with 3 sends: the sum is 190, less 20 * (5 - 3) = 40,
// which leaves 150. No rows give zero.
decimal PeriodTotal(const std::vector<PricedRow>& rows) {
  decimal total, samePerSend;
  int lastSameSends = 0, maxOtherSends = 0;
  bool mixed = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PricedRow& r = rows[i];
    // Comparing with the first row is enough: if two rows differ from each other, at least one of
    // them differs from the first.
    if (r.goodsType != rows[0].goodsType) mixed = true;
    if (r.goodsType == 1) {
      samePerSend += r.perSend * r.quantity;
      lastSameSends = r.sends;
    } else {
      maxOtherSends = i == 0 ? r.sends : std::max(maxOtherSends, r.sends);
    }
    total += r.amount * r.quantity;
  }
  // samePerSend is the cost of one send of all type 1 rows together, so one multiplication takes
  // off the surplus sends.
  if (mixed && lastSameSends > maxOtherSends) total -= samePerSend * (lastSameSends - maxOtherSends);
  return total;
}

}  // namespace trade_cycle

const WindowClassRegistration& CTradeCycleWindow::Registration() {
  static const WindowClassRegistration r{"TradeCycleWindow", "CTradeCycleWindow", L"trade/trade_cycle/trade_cycle.html",
                                         L"周期订单",       1030,                700,
                                         0x13C40000,         0x53C40000,          0};
  return r;
}

CTradeCycleWindow::~CTradeCycleWindow() { goodsTable_ = element(); }

// The focus is put back on this window once the message has been shown.
void CTradeCycleWindow::Message(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

bool CTradeCycleWindow::Ask(const std::wstring& question) {
  const bool yes = AskYesNo(kCycleCaption, hwnd(), question);
  win::SetFocus(hwnd());
  return yes;
}

// Queried afresh on each call, so rows just added or deleted are taken into account. The header
// row is left out, and a missing table gives an empty list.
std::vector<element> CTradeCycleWindow::Rows() const {
  return goodsTable_ ? goodsTable_.select_all(L":root > tr:not(.header)") : std::vector<element>();
}

// The goods table is looked up first because the row methods work through goodsTable_. Both dates
// start as today, the first ten characters of the current time.
void CTradeCycleWindow::OnCreate(void* param) {
  goodsTable_ = FindCtrl(this, "#tradegoods");
  const std::wstring today = GetNowText().substr(0, 10);
  SetCtrlText(this, "#trade_start_date", today.c_str());
  SetCtrlText(this, "#trade_end_date", today.c_str());
  try {
    if (element province = FindCtrl(this, "#province"))
      province.xcall("bind_select", {json::value("common__get_all_province")});
    SetCtrlInt(this, "#sel_seller", BasicTools::GetCurrentUserId());
    SetCtrlAttrUtf8(this, "body", L"show_mode", "save");
    SetCtrlState(this, "#invoice", htmlayout::STATE_READONLY, 0);
    // The cast is unchecked: a caller passes the address of a json::value or null. A map may name
    // a customer under "customerid"; other values, and ids below 1, open the form with no customer
    // bound.
    const json::value* map = static_cast<const json::value*>(param);
    if (map && map->is_map()) {
      const json::value id = map->get_item("customerid");
      if (id.is_int() && id.get(0) >= 1) {
        customerId_ = id.get(0);
        BindCustomerInfo(customerId_);
        FillRegionsOfCustomer(customerId_, false);
      }
    }
  } catch (const std::exception&) {
    Message(kCycleNetworkError);
  }
}

void CTradeCycleWindow::BindCustomerInfo(int customerId) {
  const element form = FindCtrl(this, "#customerinfo");
  if (!form) return;
  const json::value r = form.xcall("bind", {json::value("trade_manual__customerinfo"), json::value(customerId)});
  // The form's script reports failure by returning a map with an "error" entry. It is turned into
  // an exception so that callers handle it in the same catch as a database error.
  if (r.is_map()) throw std::runtime_error(qv::WideToUtf8(ValueToText(r.get_item("error"), L"", false)));
}

// Works strictly downwards, because each list is loaded by the val of the option chosen above it:
// set the province, read its current option, load the cities, and the same again for the
// districts. An empty name keeps the current choice. Where a level has no current option the work
// stops and the lists below stay as they are.
void CTradeCycleWindow::FillRegionSelects(const std::wstring& province, const std::wstring& city,
                                          const std::wstring& town) {
  const element p = FindCtrl(this, "#province"), c = FindCtrl(this, "#city"), d = FindCtrl(this, "#district");
  if (!p || !c || !d) return;
  if (!province.empty()) SetCtrlText(this, "#province", province.c_str());
  const element po = CycleCurrentOption(p);
  if (!po) return;
  c.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(CycleOptionVal(po))});
  if (!city.empty()) SetCtrlText(this, "#city", city.c_str());
  const element co = CycleCurrentOption(c);
  if (!co) return;
  d.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(CycleOptionVal(co))});
  if (!town.empty()) SetCtrlText(this, "#district", town.c_str());
}

// setAlias also writes city and town, with a space between, into the DistrictAlias field. The
// picker asks for this; opening the window with a customer does not. Exceptions are left to the
// caller.
void CTradeCycleWindow::FillRegionsOfCustomer(int customerId, bool setAlias) {
  std::wstring province, city, town;
  ForEachServerRow(
      kCycleRegionSql,
      [&](const soci::row& r) {
        province = qv::Utf8ToWide(db::CellText(r, 0));
        city = qv::Utf8ToWide(db::CellText(r, 1));
        town = qv::Utf8ToWide(db::CellText(r, 2));
        return false;
      },
      {db::SqlValue(customerId)});
  FillRegionSelects(province, city, town);
  if (setAlias) SetCtrlText(this, "[field=DistrictAlias]", (city + L" " + town).c_str());
}

void CTradeCycleWindow::OnSelectCustomer() {
  // The picker works on a copy, so customerId_ keeps its value when nothing is picked.
  int chosen = customerId_;
  // Without the history menu: a periodic order copies no earlier order.
  if (!CrmUtils::PickCustomer(hwnd(), chosen, false)) return;
  customerId_ = chosen;
  if (customerId_ == 0) return;
  try {
    BindCustomerInfo(customerId_);
    FillRegionsOfCustomer(customerId_, true);
  } catch (const std::exception&) {
    Message(kCycleNetworkError);
  }
}

// Goods already in the table get one more in their quantity instead of a second row. The others
// are read in one query and appended in the order they were picked. The total is worked out once,
// at the end.
void CTradeCycleWindow::AddCycleGoods() {
  std::vector<json::value> picked;
  if (RunWindowModalByName("CycleGoodsInfoSelectWindow", hwnd(), &picked, nullptr) == 0 || picked.empty()) return;
  if (goodsTable_) goodsTable_.xcall("unselect_all", {});
  std::vector<bool> present(picked.size(), false);
  std::vector<int> newIds;
  for (std::size_t i = 0; i < picked.size(); ++i) {
    const int id = ValueToInt(picked[i].get_item("CycleID"), 0);
    const element row =
        goodsTable_ ? goodsTable_.find_first((L"tr[data-CycleID='" + std::to_wstring(id) + L"']").c_str()) : element();
    if (row) {
      present[i] = true;
      // A quantity of 1 becomes 2; an empty or unreadable one counts as 0 and becomes 1.
      if (element edit = row.find_first(L"[field='SellCount']"))
        edit.set_value(json::value(std::to_wstring(CycleQuantity(row) + 1)));
    } else {
      newIds.push_back(id);
    }
  }
  std::map<int, json::value> rows;
  try {
    if (!newIds.empty()) {
      db::SqlFilter ids;
      ids.AddIdList("CycleID", newIds);
      // SendFrequency carries whichever value fits the type, Frequency for a nonzero type and
      // SendDate for 0. The constant '1' is the starting quantity of a new row.
      ForEachServerRow(
          "SELECT CycleID,SpecID,CycleNo,CycleName,GoodsType,FrequencyType,Frequency,SendDate,"
          "IF(FrequencyType,Frequency,SendDate) AS SendFrequency,'1'AS SellCount FROM g_goods_cyclelist WHERE 1=1" +
              ids.text(),
          [&](const soci::row& r) {
            json::value m = json::value::make_map();
            RowToJson(r, m);
            // Keyed by id because the query promises no order; the loop below restores the order
            // of picking.
            rows[static_cast<int>(db::CellInt(r, 0))] = m;
            return true;
          });
    }
  } catch (const std::exception&) {
    Message(kCycleNetworkError);
    return;
  }
  const element templ = FindCtrl(this, "table.temp>tr");
  for (std::size_t i = 0; i < picked.size(); ++i) {
    if (present[i]) continue;
    const auto found = rows.find(ValueToInt(picked[i].get_item("CycleID"), 0));
    // Goods picked but no longer found in the table of cycles are passed over.
    if (found == rows.end() || !templ || !goodsTable_) continue;
    element row = templ.clone();
    goodsTable_.append(row);
    std::set<std::string> dataColumns;
    std::vector<std::string> fields;
    BindJsonFields(dataColumns, kCycleGoodsKey, found->second, row, fields);
  }
  RecalcCycleTotal();
}

// Serves both the delete button and a double click on a row. Without a marked row nothing happens,
// not even the question.
void CTradeCycleWindow::OnDeleteGoods() {
  const element row = goodsTable_ ? goodsTable_.find_first(L":root > tr:checked, :root > tr[check=1]") : element();
  if (!row) return;
  if (Ask(L"确定删除选中货品信息？")) {
    element doomed = row;
    doomed.destroy();
  }
  RecalcCycleTotal();
}

// Reads the controls, asks the database for calendar values and prices, and writes the total. If
// the calendar values cannot be read, the old total stays on show. A price error affects just its
// own row.
void CTradeCycleWindow::RecalcCycleTotal() {
  const std::vector<element> rows = Rows();
  const int priceType = GetCtrlInt(this, "#price_type", 1);
  const std::wstring start = GetCtrlText(this, "#trade_start_date", L"");
  const std::wstring end = GetCtrlText(this, "#trade_end_date", L"");
  trade_cycle::Period period;
  try {
    // Counts calendar months and ignores days: 20 November 2024 to 10 February 2025 gives 3. The
    // end date is bound first, as in the SQL text. SendsInPeriod corrects the count by the days of
    // the month read next.
    period.monthSpan = CycleFirstInt(
        "SELECT PERIOD_DIFF(EXTRACT(YEAR_MONTH FROM :EndDate),EXTRACT(YEAR_MONTH FROM :StartDate)); ",
        {db::SqlValue(qv::WideToUtf8(end)), db::SqlValue(qv::WideToUtf8(start))});
    period.endDay = CycleFirstInt("SELECT DAYOFMONTH(:Date);", {db::SqlValue(qv::WideToUtf8(end))});
    period.startDay = CycleFirstInt("SELECT DAYOFMONTH(:Date);", {db::SqlValue(qv::WideToUtf8(start))});
  } catch (const std::exception&) {
    Message(kCycleNetworkError);
    return;
  }
  period.days = DaysBetween(start, end);

  std::vector<trade_cycle::PricedRow> priced;
  for (const element& row : rows) {
    trade_cycle::PricedRow p;
    const int cycleId = CycleAttrInt(row, L"rec_id");
    p.goodsType = CycleAttrInt(row, L"data-GoodsType");
    p.quantity = CycleQuantity(row);
    p.sends = trade_cycle::SendsInPeriod(period, CycleAttrInt(row, L"data-FrequencyType"),
                                         CycleAttrInt(row, L"data-Frequency"), CycleAttrInt(row, L"data-SendDate"));
    try {
      // Type 1 sends the same goods each time, so one price times the number of sends is enough.
      // Other types have their own rows per send, which are added up by CycleNumber.
      if (p.goodsType == 1) {
        p.perSend = CycleFirstDecimal(std::string("select ") + kCyclePriceColumn +
                                          "*GoodsCount from g_goods_cyclelist gcl left join g_goods_goodsspec gs on "
                                          "gs.SpecID=gcl.SpecID where CycleID=:CycleID",
                                      {db::SqlValue(priceType), db::SqlValue(cycleId)});
        p.amount = p.perSend * p.sends;
      } else {
        const int periods =
            CycleFirstInt("select COUNT(1) from g_goods_cycle_extend where CycleID=:CycleID", {db::SqlValue(cycleId)});
        // A period longer than the per-send rows sends each of them once.
        const bool allRows = periods < p.sends;
        // With 3 rows and 5 sends the count drops to 3 and all rows are summed; with 12 rows and 5
        // sends only CycleNumber 1 to 5 are. The lowered count is also what PeriodTotal holds the
        // type 1 goods against.
        if (allRows) p.sends = periods;
        const std::string sql = std::string("select IFNULL(SUM(") + kCyclePriceColumn +
                                "*GoodsCount),0.0000) from g_goods_cycle_extend gcl left join g_goods_goodsspec gs on "
                                "gs.SpecID=gcl.SpecID where CycleID=:CycleID";
        p.amount = allRows ? CycleFirstDecimal(sql, {db::SqlValue(priceType), db::SqlValue(cycleId)})
                           : CycleFirstDecimal(sql + " and CycleNumber<=:CycleNumber",
                                               {db::SqlValue(priceType), db::SqlValue(cycleId), db::SqlValue(p.sends)});
      }
    } catch (const std::exception&) {
      Message(kCycleNetworkError);
      // The row stays in the list at zero cost, so the remaining rows are still priced and
      // counted.
      p.amount = decimal();
      p.perSend = decimal();
    }
    priced.push_back(p);
  }
  SetCtrlText(this, "#alltotal", trade_cycle::PeriodTotal(priced).ToWString(4).c_str());
}

// Clearing customerId_ belongs with emptying the fields: otherwise the next save would start from
// the customer of the former order.
void CTradeCycleWindow::ResetForm() {
  for (const element& edit : root().select_all(L"input[type='text']")) edit.set_value(json::value(L""));
  customerId_ = 0;
  for (const char* sel : {"#province", "#city", "#district"}) SetCtrlText(this, sel, L"无");
  if (goodsTable_) goodsTable_.xcall("clear_all", {});
}

// Opens the form that a save has locked, then empties it for the next order.
void CTradeCycleWindow::OnNew() {
  SetFormEditable(this, true);
  ResetForm();
}

void CTradeCycleWindow::OnInvoiceSwitch() { hand_order_form::ShowInvoiceEditable(this); }

void CTradeCycleWindow::OnFlagManager() { hand_order_form::ManageOrderFlags(this, hwnd()); }

void CTradeCycleWindow::OnProvinceChanged() { hand_order_form::OnProvinceChosen(this); }

void CTradeCycleWindow::OnCityChanged() { hand_order_form::OnCityChosen(this); }

bool CTradeCycleWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CTradeCycleWindow;
  // Quantity, price type and both dates lead to RecalcCycleTotal, since each of them changes the
  // total. The empty entry ends the table. Events that match no entry go on to the base class.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#province", SELECT_SELECTION_CHANGED, &W::OnProvinceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#city", SELECT_SELECTION_CHANGED, &W::OnCityChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnSelectCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::AddCycleGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete_goods", BUTTON_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradegoods", TABLE_ROW_DBL_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#binvoice", BUTTON_STATE_CHANGED, &W::OnInvoiceSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::ResetForm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnFlagManager),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='SellCount']", EDIT_VALUE_CHANGED, &W::RecalcCycleTotal),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#price_type,#trade_start_date,#trade_end_date", SELECT_SELECTION_CHANGED,
               &W::RecalcCycleTotal),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeCycleWindow);
