// The new-return window: registration, opening, the order and customer lookups that
// fill the form, the exchange address, the receiver type and the small dialogs.
#include "aftersales/sellback_new/sellback_new_window.h"

#include <exception>
#include <string>

#include "aftersales/sellback_new/sellback_new_shared.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/crm_utils/crm_openers.h"
#include "services/money_utils/money_lists.h"
#include "services/sales_service_utils/sellback_types.h"
#include "services/trade_utils/trade_dialogs.h"

using htmlayout::dom::element;

namespace sellback_new {

// Provides the message and cell helpers shared by the window's code, and the window's own filling
// of the form. OnCreate finds the two goods lists and loads the first drop-downs; an order passed
// in, picked or typed then goes through FillFromOrder, which adds the goods rows and ends in
// ApplyOrderRow for shop, warehouse, total and receiver. Region lists depend on one another, so
// they are filled from province down to district. HandleEvent sends events through a map and
// treats by hand those whose handler needs to know which list is meant. Most handlers catch their
// own exceptions and show them as messages.
void Tell(win::HWND owner, const std::wstring& text) {
  win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_OK);
}

// Anything but Yes counts as a refusal, including the 0 MessageBoxW returns when it can't show the
// box, so a question never shown does not let a save go on.
bool Ask(win::HWND owner, const std::wstring& text) {
  return win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_YESNO | win::MB_ICONINFORMATION) == win::IDYES;
}

// Reads the text on display, not the value behind it. A missing drop-down or caption gives an
// empty text, which the checks before saving treat as nothing chosen.
std::wstring CaptionOf(const element& dropdown) {
  const element caption = dropdown ? dropdown.find_first(L":root > caption") : element();
  return caption ? caption.text() : std::wstring();
}

int RegionValue(const element& dropdown) {
  // Looks for the option marked as current inside the popup, so text merely shown in the caption
  // does not count as a choice.
  const element option = dropdown ? dropdown.find_first(L":root > popup > option:current") : element();
  // A `val` that does not start with a number also gives 0, since wcstol then converts nothing.
  return option ? static_cast<int>(std::wcstol(option.get_attribute(L"val", L"0").c_str(), nullptr, 10)) : 0;
}

// Gives the first element in the row whose field attribute matches. A null row or no match gives a
// null element, which the text functions below accept, so callers may chain them without testing.
element Cell(const element& row, const wchar_t* field) {
  return row ? row.find_first(std::wstring(L"[field='") + field + L"']") : element();
}

std::wstring CellText(const element& row, const wchar_t* field) { return CellText(Cell(row, field)); }

std::wstring CellText(const element& e) {
  if (!e) return L"";
  // An edit keeps its content as a value and a plain cell as text, so the tag decides where to
  // read. The result is trimmed, so a cell holding only blanks counts as empty.
  return Trim(e.tag() == L"input" ? ElementValueText(e, L"") : e.text());
}

void SetCellText(const element& row, const wchar_t* field, const std::wstring& text) {
  SetCellText(Cell(row, field), text);
}

void SetCellText(const element& e, const std::wstring& text) {
  // A row without this field is left as it is, without an error.
  if (!e) return;
  if (e.tag() == L"input")
    e.set_value_text(text);
  else
    e.set_text(text);
}

// Tests the text before converting it, so input the user is still typing gives 0 instead of an
// exception: " 12.50 " gives 12.50, while "abc" and an empty text give 0. Code that must tell 0
// from a bad text has to test it first, as ValidateNewSellback does.
decimal NumberOf(const std::wstring& raw) {
  const std::wstring text = Trim(raw);
  if (text.empty() || !BasicTools::IsDecimalText(text, true)) return decimal(0);
  return decimal(text);
}

decimal CellNumber(const element& row, const wchar_t* field) { return NumberOf(CellText(row, field)); }

namespace {

// The order row a lookup reads (and FillFromOrder's step 3).
constexpr char kOrderById[] =
    "SELECT TradeID, alltotal, SndTo, Tel, Province, City, Town, Adr, Zip, ShopID, WareHouseID, TradeStatus "
    "FROM g_trade_tradelist WHERE TradeID=:TradeID";
// Must list the same columns in the same order as the query by ID, since rows are read by
// position: 0 is the order's ID, 1 its total, 2 to 8 the receiver, 9 the shop, 10 the warehouse
// and 11 the status.
constexpr char kOrderByNumber[] =
    "SELECT TradeID, alltotal, SndTo, Tel, Province, City, Town, Adr, Zip, ShopID, WareHouseID, TradeStatus "
    "FROM g_trade_tradelist WHERE TradeNO=:TradeNO";

// Runs a db-info form's bind; its failure map becomes an exception.
void BindForm(const element& form, const char* key, int id) {
  // A form missing from the page is skipped without an error.
  if (!form) return;
  const json::value r = form.xcall("bind", {json::value(key), json::value(id)});
  // The bind call reports failure through its return value, so the map is turned into an exception
  // here; the callers' catch blocks then show it like any database error.
  if (r.is_map()) throw std::runtime_error(qv::WideToUtf8(ValueToText(r.get_item("error"), L"", false)));
}

// A handler's failure: the database's own text, else the network message.
void TellFailure(win::HWND owner, const std::exception& e) {
  const std::wstring text = db::ErrorMessageW(e);
  Tell(owner, text.empty() ? kNetworkError : text);
}

}  // namespace
}  // namespace sellback_new

using namespace sellback_new;

const WindowClassRegistration& CSellbackNewWindow::Registration() {
  // Built on the first call and kept for the life of the program, so the reference handed out
  // stays valid.
  static const WindowClassRegistration r{"SellbackNewWindow", "CSellbackNewWindow",
                                         L"sales_service/sellback/sellback_new.html", L"新建退换", 1024, 650,
                                         0x120C0000, 0x520C0000, 0};
  return r;
}

CSellbackNewWindow::~CSellbackNewWindow() {
  // Lets go of both list elements in the destructor's body, before any other member is destroyed.
  back_ = element();
  send_ = element();
}

// The parameter is optional: null opens an empty form, a map with "tradeid" opens it filled from
// that order. A failed query is told to the user but does not keep the window from opening.
void CSellbackNewWindow::OnCreate(void* param) {
  // Found once and kept: adding rows, the checks and the save all work on these two elements.
  back_ = FindCtrl(this, "#sellback_backgoods");
  send_ = FindCtrl(this, "#sellback_sendbackgoods");
  prebackRegisteId_ = 0;
  try {
    if (element province = FindCtrl(this, "#rcv_province"))
      province.xcall("bind_select", {json::value("common__get_all_province")});
  } catch (const std::exception& e) {
    TellFailure(hwnd(), e);
  }
  if (element out = FindCtrl(this, "#sel_out_warehouse")) out.set_style_attribute(L"display", L"none");
  // Called by hand so that the outer warehouse list fits the type selected at the start, before
  // any change event.
  TypeChanged();
  const json::value* map = static_cast<const json::value*>(param);
  if (!map) return;
  // Set for any parameter, even one without a usable order, and makes AfterStored close the window
  // after a save.
  openedForOrder_ = true;
  win::SetForegroundWindow(hwnd());
  const json::value id = map->is_map() ? map->get_item("tradeid") : json::value();
  // A value of another kind counts as 0, which leaves the form empty.
  const int tradeId = id.is_int() ? id.get(0) : 0;
  if (tradeId < 1) return;
  try {
    // -1 takes all goods of the order; false leaves the exchange list alone.
    FillFromOrder(tradeId, -1, false);
  } catch (const std::exception& e) {
    TellFailure(hwnd(), e);
  }
}

// Fills the form from one order. A specId of 0 or more adds only that spec, a negative one adds
// every line of the order. Existing returned rows are cleared first, so a second lookup replaces
// the goods of the first; exchanged rows go only with bothLists. Exceptions pass to the caller.
void CSellbackNewWindow::FillFromOrder(int tradeId, int specId, bool bothLists) {
  BindForm(FindCtrl(this, "#tradeinfo"), "sellback__new_tradeid", tradeId);
  ClearListElement(back_, true);
  if (bothLists) ClearListElement(send_, true);
  if (specId >= 0) {
    AddGoodsRow(back_, specId, tradeId, false);
  } else {
    // The specs are collected first and the rows added after the query has ended, so AddGoodsRow
    // does not run inside the row callback.
    std::vector<int> specs;
    ForEachServerRow(
        "select SpecID from g_trade_goodslist where TradeID=:TradeID",
        [&](const soci::row& r) {
          specs.push_back(static_cast<int>(db::CellInt(r, 0)));
          return true;
        },
        {tradeId});
    for (int spec : specs) AddGoodsRow(back_, spec, tradeId, false);
  }
  bool found = false;
  ForEachServerRow(
      kOrderById,
      [&](const soci::row& r) {
        found = true;
        ApplyOrderRow(r);
        return false;
      },
      {tradeId});
  // ApplyOrderRow recalculates the money itself, so this is needed only when the order has no row.
  if (!found) RecalcMoneyTotals();
}

// Expects a row of one of the two order queries and reads it by column position. Total, shop and
// warehouse are always applied, the receiver only when a customer nickname is in the form.
void CSellbackNewWindow::ApplyOrderRow(const soci::row& r) {
  const auto text = [&](std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); };
  // Kept to four decimals in the form; the rounding to two happens when the return is checked for
  // saving.
  SetCtrlText(this, "#goodstotal_pay", NumberOf(text(1)).ToWString(4).c_str());
  if (element shop = FindCtrl(this, "#shop")) shop.set_value(json::value(static_cast<int>(db::CellInt(r, 9))));
  if (element wh = FindCtrl(this, "#warehouse")) wh.set_value(json::value(static_cast<int>(db::CellInt(r, 10))));
  RecalcMoneyTotals();
  // Without a nickname the receiver fields keep what they hold, so an address typed by hand is not
  // overwritten.
  if (Trim(GetCtrlText(this, "#edt_nickname", L"")).empty()) return;
  SetCtrlText(this, "#rcv_name", text(2).c_str());
  SetCtrlText(this, "#rcv_tel", text(3).c_str());
  SetRegions(text(4), text(5), text(6));
  SetCtrlText(this, "#rcv_adr", text(7).c_str());
  SetCtrlText(this, "#rcv_zip", text(8).c_str());
}

// The order matters: choosing a province loads its cities, and only then can the city be chosen,
// which in turn loads the districts. Setting all three at once would let the reloads discard the
// city and district. The change handlers are called directly, so this does not depend on an event
// being raised.
void CSellbackNewWindow::SetRegions(const std::wstring& province, const std::wstring& city,
                                    const std::wstring& town) {
  SetCtrlText(this, "#rcv_province", province.c_str());
  ProvinceChanged();
  SetCtrlText(this, "#rcv_city", city.c_str());
  CityChanged();
  SetCtrlText(this, "#rcv_district", town.c_str());
}

void CSellbackNewWindow::OnPickOrder() {
  // A specId left at -1 means the whole order; a picked spec narrows the return to that one.
  int tradeId = 0, specId = -1;
  try {
    if (!TradeUtils::SelectTrade(hwnd(), tradeId, specId, GetCtrlText(this, "#edt_tradeno", L""))) return;
    if (tradeId < 0) {
      Tell(hwnd(), L"选择的订单ID异常!");
      return;
    }
    // Stays -1 when the order can't be found, so a missing order is refused by the same test as
    // one in the wrong status.
    int status = -1;
    ForEachServerRow(
        kOrderById,
        [&](const soci::row& r) {
          status = static_cast<int>(db::CellInt(r, 11));
          return false;
        },
        {tradeId});
    if (status != 11 && status != 8) {
      Tell(hwnd(), L"只能选择已完成状态的订单!");
      return;
    }
    // Both lists are cleared, since exchanged goods entered for another order no longer fit.
    FillFromOrder(tradeId, specId, true);
  } catch (const std::exception& e) {
    const std::wstring text = db::ErrorMessageW(e);
    Tell(hwnd(), text.empty() ? kNetworkError : text);
  }
}

void CSellbackNewWindow::OnLookupOrderNumber() {
  const std::wstring number = GetCtrlText(this, "#edt_tradeno", L"");
  try {
    int tradeId = 0, status = -1;
    ForEachServerRow(
        kOrderByNumber,
        [&](const soci::row& r) {
          tradeId = static_cast<int>(db::CellInt(r, 0));
          status = static_cast<int>(db::CellInt(r, 11));
          return false;
        },
        {db::SqlValue(qv::WideToUtf8(number))});
    // Unlike the picker, a typed number may match nothing, so this case gets its own message
    // before the status is tested.
    if (tradeId < 1) {
      Tell(hwnd(), L"已填订单号无效!");
      return;
    }
    if (status != 11 && status != 8) {
      Tell(hwnd(), L"只允许关联已发货的订单!");
      return;
    }
    // Takes every line of the order, as a typed number can't name a single spec. The totals are
    // worked out afterwards, when the rows are in place: first the list, then the money fields.
    FillFromOrder(tradeId, -1, true);
    RecalcListTotal(back_);
    RecalcMoneyTotals();
  } catch (const std::exception& e) {
    TellFailure(hwnd(), e);
  }
}

void CSellbackNewWindow::OnPickCustomer() {
  int customerId = -1;
  try {
    if (!CrmUtils::PickCustomer(hwnd(), customerId, false) || customerId < 1) return;
    // Order number and remark are saved before the bind and put back after it, because the bind
    // refills the form area for the chosen customer and would otherwise lose them.
    const std::wstring tradeNo = GetCtrlText(this, "#edt_tradeno", L"");
    const std::wstring remark = GetCtrlText(this, "#edt_customerremark", L"");
    BindForm(FindCtrl(this, "#tradeinfo"), "sellback_customer_info_customerid", customerId);
    SetCtrlText(this, "#edt_tradeno", tradeNo.c_str());
    SetCtrlText(this, "#edt_customerremark", remark.c_str());
  } catch (const std::exception& e) {
    TellFailure(hwnd(), e);
  }
}

void CSellbackNewWindow::OnEditReasons() {
  BasicTools::SelectOtherConfigValue(1, hwnd());
  try {
    // Refreshed whatever the dialog was closed with, since its result is not looked at here.
    if (element reasons = FindCtrl(this, "#sel_thecause")) reasons.xcall("refresh", {});
  } catch (const std::exception& e) {
    TellFailure(hwnd(), e);
  }
}

void CSellbackNewWindow::OnApplyCustomerAddress() {
  try {
    const std::wstring nick = Trim(GetCtrlText(this, "#edt_nickname", L""));
    // Without a nickname there is no customer record to read, so the name and phone of the person
    // who asked for the return are used and the address stays as it is.
    if (nick.empty()) {
      SetCtrlText(this, "#rcv_name", GetCtrlText(this, "#edt_customername", L"").c_str());
      SetCtrlText(this, "#rcv_tel", GetCtrlText(this, "#edt_customertel", L"").c_str());
      Tell(hwnd(), L"尚未关联到客户,自动使用发起人姓名与电话");
      return;
    }
    int customerId = 0;
    // The nickname is looked up afresh instead of trusting an earlier pick, because the user may
    // have changed it by hand. A name without a customer is told to the user and changes nothing.
    ForEachServerRow(
        "SELECT CustomerID FROM g_customer_customerlist WHERE NickName=:NickName LIMIT 1",
        [&](const soci::row& r) {
          customerId = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {db::SqlValue(qv::WideToUtf8(nick))});
    if (customerId < 1) {
      Tell(hwnd(), L"无法根据客户网名查到该客户信息,无法应用客户地址!");
      return;
    }
    BindForm(FindCtrl(this, "#back_info"), "sellback_customer_back_info", customerId);
    // The region is read apart from the bind because its three drop-downs depend on one another
    // and must go through SetRegions in order.
    std::wstring province, city, town;
    ForEachServerRow(
        "select province, city, Town from g_customer_customerlist where CustomerID=:CustomerID",
        [&](const soci::row& r) {
          province = Trim(qv::Utf8ToWide(db::CellText(r, 0)));
          city = Trim(qv::Utf8ToWide(db::CellText(r, 1)));
          town = Trim(qv::Utf8ToWide(db::CellText(r, 2)));
          return false;
        },
        {customerId});
    SetRegions(province, city, town);
  } catch (const std::exception&) {
    Tell(hwnd(), kNetworkError);
  }
}

void CSellbackNewWindow::OnOrderHistory() {
  const std::wstring nick = Trim(GetCtrlText(this, "#edt_nickname", L""));
  if (nick.empty()) return;
  MoneyUtils::OpenCommonDetailWindow(L"客户历史交易信息", {}, hwnd(), "sellback_new__tradecount_detail_nickname",
                                     json::value(nick));
}

void CSellbackNewWindow::OnNewFlag() {
  // The dialog gets the address of this local, which is fine only because the call is modal and
  // returns before the variable goes away.
  int kind = kSellbackFlagType;
  // Any result but 1 means no new flag, so the list and its current choice are left alone.
  if (RunWindowModalByName("FlagWindow", hwnd(), &kind, nullptr) != 1) return;
  try {
    if (element flags = FindCtrl(this, "#sel_flag")) flags.xcall("refresh", {});
  } catch (const std::exception& e) {
    TellFailure(hwnd(), e);
  }
}

// Shows or hides the outer warehouse list to suit the return type and loads the warehouses for it.
// Types that are not named here, the own warehouse among them, hide the list.
void CSellbackNewWindow::TypeChanged() {
  const element out = FindCtrl(this, "#sel_out_warehouse");
  if (!out) return;
  const int type = GetCtrlInt(this, "#sel_sellback_type", 0);
  // -100 stands for "no outer warehouse". 0 can't serve for that, as it is the value the SF pickup
  // type passes to the query.
  int warehouseType = -100;
  if (type == kSellbackKejie || type == kSellbackSf || type == kSellbackJdWms || type == kSellbackGsm ||
      type == kSellbackQimen)
    warehouseType = type;
  else if (type == kSellbackSfPickup)
    warehouseType = 0;
  if (warehouseType == -100) {
    out.set_style_attribute(L"display", L"none");
    return;
  }
  out.set_style_attribute(L"display", L"inline-block");
  try {
    out.xcall("bind_select", {json::value("sellback_get_out_warehouse"), json::value(warehouseType)});
  } catch (const std::exception& e) {
    TellFailure(hwnd(), e);
  }
}

void CSellbackNewWindow::ProvinceChanged() {
  const element province = FindCtrl(this, "#rcv_province");
  // With no option chosen, the city and district lists are left as they are.
  if (!province || !province.find_first(L":root > popup > option:current")) return;
  try {
    if (element c = FindCtrl(this, "#rcv_city"))
      c.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(RegionValue(province))});
    if (element d = FindCtrl(this, "#rcv_district"))
      d.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(0)});
  } catch (const std::exception& e) {
    TellFailure(hwnd(), e);
  }
}

// Loads the districts of the chosen city, or empties the list when no city is chosen, so a
// district can't outlive its city.
void CSellbackNewWindow::CityChanged() {
  const element d = FindCtrl(this, "#rcv_district");
  const element city = FindCtrl(this, "#rcv_city");
  if (!d) return;
  try {
    if (city && city.find_first(L":root > popup > option:current"))
      d.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(RegionValue(city))});
    else
      d.xcall("clear_all", {});
  } catch (const std::exception& e) {
    TellFailure(hwnd(), e);
  }
}

// Tries three steps in order: the map for handlers without arguments, then the events that need a
// list or a row, and last the base class for whatever is left. True means the event is used up.
bool CSellbackNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackNewWindow;
  // Static, so the table is built once and shared by all windows of this class; the empty entry at
  // the end marks where it stops.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sel_tradeno", BUTTON_CLICK, &W::OnPickOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnLookupOrderNumber),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sel_customername", BUTTON_CLICK, &W::OnPickCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_sellback_reason", BUTTON_CLICK, &W::OnEditReasons),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply_adr", BUTTON_CLICK, &W::OnApplyCustomerAddress),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_histrade", BUTTON_CLICK, &W::OnOrderHistory),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", BUTTON_CLICK, &W::OnNewFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_sellback_type", SELECT_SELECTION_CHANGED, &W::TypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#rcv_province", SELECT_SELECTION_CHANGED, &W::ProvinceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#rcv_city", SELECT_SELECTION_CHANGED, &W::CityChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::ResetForm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_copy_back_goods", BUTTON_CLICK, &W::OnCopyBackGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_history", BUTTON_CLICK, &W::OnTakeOverParcel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellbackpostage, #goodstotal_pay, #goodstotal_rcv", EDIT_VALUE_CHANGED,
               &W::RecalcMoneyTotals),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#alltotal_pay", EDIT_VALUE_CHANGED, &W::OnRefundEdited),
      {},
  };
  if (DispatchEventMap(this, map, he, group, prm)) return true;
  if (group == HANDLE_BEHAVIOR_EVENT && prm) {
    const auto* p = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prm);
    const element target = p->heTarget;
    const std::wstring id = target ? target.get_attribute(L"id", L"") : L"";
    if (p->cmd == BUTTON_CLICK) {
      // The comma runs the handler first and then returns true, whatever the handler does. The
      // same handlers serve both lists, and the button's id decides which list is passed.
      if (id == L"btn_select_back_goods") return OnAddSpecs(back_), true;
      if (id == L"btn_select_sendback_goods") return OnAddSpecs(send_), true;
      if (id == L"btn_select_back_goodsfit") return OnAddFits(back_), true;
      if (id == L"btn_select_sendback_goodsfit") return OnAddFits(send_), true;
      if (id == L"btn_delete_back_goods") return OnDeleteRows(back_), true;
      if (id == L"btn_delete_sendback_goods") return OnDeleteRows(send_), true;
      if (id == L"btn_import") return OnImport(back_), true;
      if (id == L"btn_import_sendback") return OnImport(send_), true;
    }
    if (p->cmd == TABLE_ROW_DBL_CLICK && target) {
      // The click may land on a cell or on something inside it, so the parents are climbed until
      // one of the two lists is met. Tables outside both lists end the climb without a match.
      for (element up = target; up; up = up.parent()) {
        if (up == back_) return OnDeleteRows(back_), true;
        if (up == send_) return OnDeleteRows(send_), true;
      }
    }
    if (p->cmd == EDIT_VALUE_CHANGED && target) {
      const std::wstring field = target.get_attribute(L"field", L"");
      // Only these three fields affect a row's amount. Other edits, such as the remark, go on to
      // the base class.
      if (field == L"SellCount" || field == L"SellPrice" || field == L"SellDis") {
        OnRowEdited(target);
        return true;
      }
    }
  }
  return CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CSellbackNewWindow);
