// The manual order window's frame: creation and modes, the customer (picker, nickname
// look-up, history), the address cascade, loading an order into the form, the
// warehouse change, the invoice switch, the flag manager and the event map.
#include "orders/trade_manual/trade_manual_window.h"

#include <soci/soci.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/forms/form_mode.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/hand_order_form.h"
#include "orders/trade_info/trade_info_shared.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/crm_utils/crm_openers.h"
#include "services/trade_utils/trade_dialogs.h"

using htmlayout::dom::element;

namespace {

// Fills the order form from a chosen customer, an earlier order or the parameter the window was
// opened with, and routes the form's events to their handlers. Loading follows one pattern: a part
// of the form binds itself to a row through a named statement, then the region selects are filled
// from the province down. customerId_ is the state these paths share; 0 means no customer, and
// CheckNicknameCustomer brings it in line with the typed nickname before a save. Helpers let
// database errors out as exceptions, and the loading handlers turn them into a message.
constexpr wchar_t kManualCaption[] = L"雀洛管理系统";
constexpr wchar_t kManualNetworkError[] = L"网络错误，请重试";
constexpr char kManualNicknameSql[] = "SELECT CustomerID FROM g_customer_customerlist WHERE NickName=:NickName ";
constexpr char kManualCustomerRegionSql[] =
    "select province, city, Town from g_customer_customerlist where CustomerID=:p1";
constexpr char kManualTradeRegionSql[] = "select province, city, Town from g_trade_tradelist where TradeID=:TradeID";

// The region select's current option; none when nothing is current.
element ManualCurrentOption(const element& dropdown) {
  return dropdown ? dropdown.find_first(L":root > popup > option:current") : element();
}

// The val attribute is the id by which the next region list is fetched. No option, or a value
// without digits, gives 0.
int ManualOptionVal(const element& option) {
  return option ? static_cast<int>(std::wcstol(option.get_attribute(L"val", L"0").c_str(), nullptr, 10)) : 0;
}

// Runs the db-info method; a failure map becomes an exception.
void ManualBindForm(const element& form, const char* key, int id) {
  if (!form) return;
  const json::value r = form.xcall("bind", {json::value(key), json::value(id)});
  // For bind any map is a failure report. That differs from insert and update on the saving side,
  // where a map with code 0 means success.
  if (r.is_map()) throw std::runtime_error(qv::WideToUtf8(ValueToText(r.get_item("error"), L"", false)));
}

// Returns 0 when no customer has the nickname. The handler stops at the first row, so one id comes
// back even if several customers share it.
int ManualCustomerIdByNickname(const std::wstring& nickname) {
  int id = 0;
  ForEachServerRow(
      kManualNicknameSql,
      [&](const soci::row& r) {
        id = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      {db::SqlValue(qv::WideToUtf8(nickname))});
  return id;
}

}  // namespace

// The static is built at the first call and lives until the program ends, so the returned
// reference stays valid.
const WindowClassRegistration& CTradeManualWindow::Registration() {
  static const WindowClassRegistration r{"TradeManualWindow", "CTradeManualWindow",
                                         L"trade/trade_new/trade_manual.html", L"手工新建", 1030, 700,
                                         0x13C40000, 0x53C40000, 0};
  return r;
}

// The held elements are let go in the destructor body, which runs before the members and the base
// window are destroyed.
CTradeManualWindow::~CTradeManualWindow() {
  goodsTable_ = element();
  amountFields_ = AmountFields();
}

// The focus goes back to the window after the box. A caller that wants it in a certain edit has to
// set it after this call.
void CTradeManualWindow::Message(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

bool CTradeManualWindow::Ask(const std::wstring& question) {
  const bool yes = AskYesNo(kManualCaption, hwnd(), question);
  win::SetFocus(hwnd());
  return yes;
}

void CTradeManualWindow::OnCreate(void* param) {
  // The table and the amount fields are looked up before anything is loaded, because loading an
  // order below already works on them.
  goodsTable_ = FindCtrl(this, "#tradegoods");
  amountFields_ = {FindCtrl(this, "#edt_goodstotal"), FindCtrl(this, "#edt_favtotal"),
                   FindCtrl(this, "#goodstotalcount"), FindCtrl(this, "#alltotal"),
                   FindCtrl(this, "[field='PostageTotal']")};
  try {
    // The provinces have to be listed before a customer or an order is loaded, since loading picks
    // one of them by its text.
    if (element province = FindCtrl(this, "#province"))
      province.xcall("bind_select", {json::value("common__get_all_province")});
    // Settled before an order can be loaded, as that already adds goods lines.
    lineTemplate_ =
        BasicTools::GetSysConfigInt("trade_manual_bmodify_pricedetail") == 1 ? "table.mdtemp>tr" : "table.temp>tr";
    SetCtrlInt(this, "#sel_seller", BasicTools::GetCurrentUserId());
    SetCtrlAttrUtf8(this, "body", L"show_mode", "save");
    SetCtrlState(this, "#invoice", htmlayout::STATE_READONLY, 0);
    const std::wstring now = GetNowText();
    // The first ten characters are the date, the one at index 10 is the separator, and the rest is
    // the time. Saving joins the two edits again with a space.
    SetCtrlText(this, "#trade_date", now.substr(0, 10));
    SetCtrlText(this, "#trade_time", now.substr(11));

    const json::value* map = static_cast<const json::value*>(param);
    // Without a map the window starts as an empty form. With one, a nonzero integer type loads the
    // order named by tradeid; a type that is missing, 0 or not an integer preselects the customer
    // named by customerid.
    if (map && map->is_map()) {
      closeAfterSave_ = true;
      const int type = ValueToInt(map->get_item("type"), 0);
      const json::value type0 = map->get_item("type");
      const bool integerType = type0.is_int();
      if (integerType && type != 0) {
        const int tradeId = ValueToInt(map->get_item("tradeid"), 0);
        if (tradeId >= 1) {
          LoadOrderIntoForm(tradeId);
          // Once an order has been loaded the window stays open after saving, so this takes back
          // the value set above.
          closeAfterSave_ = false;
        }
      } else {
        const int customer = ValueToInt(map->get_item("customerid"), 0);
        if (customer >= 1) {
          customerId_ = customer;
          BindCustomerInfo(customer);
          FillRegionsFrom(kManualCustomerRegionSql, customer, false);
        }
      }
    }
    if (BasicTools::GetSysConfigInt("statistic_bWarehouseShopRight") != 0) {
      if (element w = FindCtrl(this, "#warehouse"))
        w.xcall("bind_select", {json::value("common__get_warehousename_all_right")});
      if (element s = FindCtrl(this, "#shop")) s.xcall("bind_select", {json::value("common__get_shopname_right")});
    }
  } catch (const std::exception&) {
    Message(kManualNetworkError);
  }
}

// Fills only the fields. Setting customerId_ and catching the exception of a failed bind are left
// to the callers.
void CTradeManualWindow::BindCustomerInfo(int customerId) {
  ManualBindForm(FindCtrl(this, "#customerinfo"), "trade_manual__customerinfo", customerId);
}

// Works from the top down, because each list is fetched for the option current one level above. An
// empty name leaves that select as it is, and its current option still decides the next list. With
// no current option the cascade ends there, and the lower selects keep what they had.
void CTradeManualWindow::FillRegionSelects(const std::wstring& province, const std::wstring& city,
                                           const std::wstring& town) {
  const element p = FindCtrl(this, "#province"), c = FindCtrl(this, "#city"), d = FindCtrl(this, "#district");
  if (!p || !c || !d) return;
  if (!province.empty()) SetCtrlText(this, "#province", province.c_str());
  // Read after the text was set, so that the cities belong to the new province and not to the one
  // before.
  const element po = ManualCurrentOption(p);
  if (!po) return;
  c.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(ManualOptionVal(po))});
  if (!city.empty()) SetCtrlText(this, "#city", city.c_str());
  const element co = ManualCurrentOption(c);
  if (!co) return;
  d.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(ManualOptionVal(co))});
  if (!town.empty()) SetCtrlText(this, "#district", town.c_str());
}

// The statement has to return province, city and town in this order for a single id. If no row is
// found the three names stay empty, so no select is given a new text, though the lists below the
// current options are still fetched.
void CTradeManualWindow::FillRegionsFrom(const char* sql, int id, bool setAlias) {
  std::wstring province, city, town;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        province = qv::Utf8ToWide(db::CellText(r, 0));
        city = qv::Utf8ToWide(db::CellText(r, 1));
        town = qv::Utf8ToWide(db::CellText(r, 2));
        return false;
      },
      {db::SqlValue(id)});
  FillRegionSelects(province, city, town);
  // City and town are joined with a space, so A and B become "A B". The customer picker and the
  // trade history ask for this; the other callers leave the alias alone.
  if (setAlias) SetCtrlText(this, "[field=DistrictAlias]", (city + L" " + town).c_str());
}

// The nickname is spared because this runs while the user is typing it. The region selects are set
// to their text for none.
void CTradeManualWindow::ClearCustomerEdits() {
  if (const element form = FindCtrl(this, "#customerinfo"))
    for (const element& edit : form.select_all(L"input[type='text']"))
      if (edit.get_attribute(L"id", L"") != L"edt_nickname") edit.set_value(json::value(L""));
  for (const char* sel : {"#province", "#city", "#district"}) SetCtrlText(this, sel, L"无");
  customerId_ = 0;
}

void CTradeManualWindow::OnSelectCustomer() {
  // The picker works on a copy, so cancelling it leaves the current customer untouched.
  int chosen = customerId_;
  if (!CrmUtils::PickCustomer(hwnd(), chosen, true)) return;
  customerId_ = chosen;
  // A pick of 0 is kept as no customer, and the fields stay as they are.
  if (customerId_ == 0) return;
  try {
    BindCustomerInfo(customerId_);
    ApplyLastPricesToAll();
    FillRegionsFrom(kManualCustomerRegionSql, customerId_, true);
  } catch (const std::exception&) {
    Message(kManualNetworkError);
  }
}

// An unknown nickname empties the other customer fields, and as this runs at every key release, so
// does a half-typed one. Ticking #no_auto_filling prevents that, but an emptied nickname clears
// the fields even then, because it is tested first.
void CTradeManualWindow::LookupCustomerByNickname() {
  const std::wstring nickname = GetCtrlText(this, "#edt_nickname", L"");
  try {
    if (nickname.empty()) {
      ClearCustomerEdits();
      ApplyLastPricesToAll();
      return;
    }
    if (GetCtrlBool(this, "#no_auto_filling", false)) return;
    const int id = ManualCustomerIdByNickname(nickname);
    if (id >= 1) {
      BindCustomerInfo(id);
      // Set after the bind, so a bind that throws leaves the previous id in place.
      customerId_ = id;
      FillRegionsFrom(kManualCustomerRegionSql, id, false);
    } else {
      ClearCustomerEdits();
      SetCtrlText(this, "#histotal", L"0");
    }
    ApplyLastPricesToAll();
  } catch (const std::exception&) {
    Message(kManualNetworkError);
  }
}

// Looks up the nickname again and compares the result with customerId_, since the two can drift
// apart, for instance while automatic filling is off. True lets the save go on, with customerId_
// either matching the nickname or 0.
bool CTradeManualWindow::CheckNicknameCustomer() {
  const std::wstring nickname = GetCtrlText(this, "#edt_nickname", L"");
  if (nickname.empty()) {
    customerId_ = 0;
    SetCtrlText(this, "#histotal", L"0");
    return true;
  }
  try {
    const int id = ManualCustomerIdByNickname(nickname);
    // Also covers an unknown nickname with no customer chosen, where both sides are 0.
    if (id == customerId_) return true;
    // With customerId_ 12 and a nickname that belongs to customer 15, customer 15 is loaded and
    // the save stops. On the next press both ids are 15 and the check passes.
    if (id >= 1) {
      BindCustomerInfo(id);
      customerId_ = id;
      FillRegionsFrom(kManualCustomerRegionSql, id, false);
      ApplyLastPricesToAll();
      Message(L"客户网名校验异常，已根据当前录入网名重新加载客户数据!");
      return false;
    }
    // The nickname belongs to nobody, so the id of the customer chosen earlier is dropped;
    // otherwise the order would be tied to that customer.
    customerId_ = 0;
    SetCtrlText(this, "#histotal", L"0");
    return true;
  } catch (const std::exception&) {
    Message(kManualNetworkError);
    // If the lookup fails the save is stopped, because it is then unknown whose nickname this is.
    return false;
  }
}

void CTradeManualWindow::OnTradeHistory() {
  if (customerId_ < 1) return;
  // The map carries data both ways: the customer goes in with TradeID 0, and the order picked in
  // the modal window is read back from the same item.
  json::value map = json::value::make_map();
  map.set_item("CustomerID", json::value(customerId_));
  map.set_item("TradeID", json::value(0));
  if (RunWindowModalByName("CrmCustomerTradeListWindow", hwnd(), &map, nullptr) != 1) return;
  const json::value t = map.get_item("TradeID");
  const int tradeId = t.is_int() ? t.get(0) : 0;
  if (customerId_ == 0) return;
  try {
    // Only the customer fields and the region come from the old order; customerId_, the goods and
    // the settlement stay as they are.
    ManualBindForm(FindCtrl(this, "#customerinfo"), "trade_manual__tradeinfo", tradeId);
    FillRegionsFrom(kManualTradeRegionSql, tradeId, true);
  } catch (const std::exception&) {
    Message(kManualNetworkError);
  }
}

void CTradeManualWindow::OnSelectTrade() {
  int tradeId = 0, specId = 0;
  // specId is needed for the call and plays no part afterwards.
  if (!TradeUtils::SelectTrade(hwnd(), tradeId, specId)) return;
  if (tradeId < 0) {
    Message(L"选择的订单ID异常!");
    return;
  }
  LoadOrderIntoForm(tradeId);
}

// Loads in two stages, each with its own error message: first the order's head with customer and
// region, then goods and settlement. A failure in the first returns before the goods table is
// cleared, so the lines already there remain.
void CTradeManualWindow::LoadOrderIntoForm(int tradeId) {
  try {
    ManualBindForm(FindCtrl(this, "#tradeinfo"), "trade_manual_information", tradeId);
    std::wstring date, time, tradeNo, alias;
    int customer = 0;
    ForEachServerRow(
        "select DATE_FORMAT(TradeTime ,'%Y-%m-%d'),DATE_FORMAT(TradeTime ,'%H:%i:%s'),CustomerID,TradeNO,DistrictAlias "
        "from g_trade_tradelist where TradeID=:TradeID",
        [&](const soci::row& r) {
          date = qv::Utf8ToWide(db::CellText(r, 0));
          time = qv::Utf8ToWide(db::CellText(r, 1));
          customer = static_cast<int>(db::CellInt(r, 2));
          tradeNo = qv::Utf8ToWide(db::CellText(r, 3));
          alias = qv::Utf8ToWide(db::CellText(r, 4));
          return false;
        },
        {db::SqlValue(tradeId)});
    SetCtrlText(this, "#trade_date", date.c_str());
    SetCtrlText(this, "#trade_time", time.c_str());
    customerId_ = customer;
    SetCtrlText(this, "#edt_tradeno", tradeNo.c_str());
    SetCtrlText(this, "#edt_districtalias", alias.c_str());
    FillRegionsFrom(kManualTradeRegionSql, tradeId, false);
  } catch (const std::exception&) {
    Message(kManualNetworkError);
    return;
  }
  try {
    if (goodsTable_) goodsTable_.xcall("clear_all", {});
    // The rows are collected first and become lines only after the query has ended, so no line is
    // added while the result is still being read.
    std::vector<json::value> rows;
    ForEachServerRow(
        "select SpecID,Remark,SellPrice,SellCount,DiscountMoney from g_trade_goodslist where TradeID=:TradeID",
        [&](const soci::row& r) {
          const decimal price(db::CellText(r, 2)), count(db::CellText(r, 3)), money(db::CellText(r, 4));
          // The columns read hold the discount as money but neither a line total nor a discounted
          // price, so these are derived here from price, count and money.
          const trade_manual::LoadedLine l = trade_manual::LineFromStored(price, count, money);
          json::value m = json::value::make_map();
          m.set_item("SpecID", json::value(static_cast<int>(db::CellInt(r, 0))));
          m.set_item("SellDis", json::value(l.sellDis.ToWString(0)));
          m.set_item("Number", json::value(count.ToWString(0)));
          m.set_item("Price", json::value(price.ToWString(0)));
          m.set_item("PriceDis", json::value(l.priceDis.ToWString(0)));
          m.set_item("SellTotal", json::value(l.sellTotal.ToWString(0)));
          m.set_item("Remark", json::value(qv::Utf8ToWide(db::CellText(r, 1))));
          rows.push_back(m);
          // True asks for the next row, unlike the single-row lookups, whose handlers return false
          // to stop after the first.
          return true;
        },
        {db::SqlValue(tradeId)});
    for (const json::value& row : rows) PutGoodsLineFromRow(row);
    ManualBindForm(FindCtrl(this, "#payoffinfo"), "trade_manual__payoffinfo", tradeId);
    // Called directly, so that the invoice fields follow the order just loaded without waiting for
    // a click on the switch.
    OnInvoiceSwitch();
  } catch (const std::exception& e) {
    // Shows the database's own text, where the first stage gives the general network message.
    Message(db::ErrorMessageW(e));
    return;
  }
  ApplyLastPricesToAll();
}

// Does nothing without goods lines or a chosen warehouse. Otherwise the setting picks one of two
// ways: nonzero empties the goods, the order number, the settlement edits and the flag, while zero
// keeps the lines and refreshes their stock.
void CTradeManualWindow::OnWarehouseChanged() {
  const int warehouse = GetCtrlInt(this, "#warehouse", 0);
  const std::vector<element> lines = Lines();
  if (lines.empty() || warehouse < 1) return;
  try {
    if (BasicTools::GetSysConfigInt("warehouse_changed_refresh_interface") != 0) {
      if (goodsTable_) goodsTable_.xcall("clear_all", {});
      SetCtrlText(this, "#edt_tradeno", L"");
      if (const element pay = FindCtrl(this, "#payoffinfo"))
        for (const element& edit : pay.select_all(L"input[type='text']")) edit.set_value(json::value(L""));
      SetCtrlInt(this, "#sel_flag", 0);
      return;
    }
    for (const element& line : lines) {
      // The two statements take the same parameters, item id and then warehouse, so the line's
      // data-bFit attribute only changes which one runs.
      const bool pack = line.get_attribute_int(L"data-bFit", 0) == 1;
      const int id = line.get_attribute_int(L"data-SpecID", 0);
      // Declared inside the loop, so a line for which no row comes back gets the default value and
      // not the stock of the line before.
      decimal stock;
      ForEachServerRow(
          pack ? "common__get_fitgoods_available_stock" : "common__get_goods_available_stock",
          [&](const soci::row& r) {
            stock = decimal(db::CellText(r, 0));
            return false;
          },
          {db::SqlValue(id), db::SqlValue(warehouse)});
      // The form check before saving compares the ordered count with this cell, so it has to
      // follow the warehouse.
      BasicTools::SetGoodsCountValue("[field=AvailableCount]", stock, line);
    }
  } catch (const std::exception&) {
    Message(kManualNetworkError);
  }
}

void CTradeManualWindow::OnInvoiceSwitch() { hand_order_form::ShowInvoiceEditable(this); }

void CTradeManualWindow::OnFlagManager() { hand_order_form::ManageOrderFlags(this, hwnd()); }

void CTradeManualWindow::OnProvinceChanged() { hand_order_form::OnProvinceChosen(this); }

void CTradeManualWindow::OnCityChanged() { hand_order_form::OnCityChosen(this); }

// Lifts the lock that a finished save put on the form, then resets the fields.
void CTradeManualWindow::OnNew() {
  SetFormEditable(this, true);
  ResetForm();
}

bool CTradeManualWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CTradeManualWindow;
  // The table is static and so built once, at the first event; it holds member pointers and no
  // window, which is why the window is passed in at dispatch. The empty entry marks its end, so
  // new events belong above it.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnSelectCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sel_tradeno", BUTTON_CLICK, &W::OnSelectTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_tradecount_info", BUTTON_CLICK, &W::OnTradeHistory),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsfit", BUTTON_CLICK, &W::OnSelectGoodsFit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete_goods", BUTTON_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_goods", BUTTON_CLICK, &W::OnImportGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradegoods", TABLE_ROW_DBL_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnFlagManager),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnBarcode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save_handle", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::ResetForm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#aplay_all", BUTTON_CLICK, &W::OnApplyToAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='SellCount'], [field='PriceDetail'], [field='SellDis']",
               EDIT_VALUE_CHANGED, &W::OnCellEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#postage,#alltotal", EDIT_VALUE_CHANGED, &W::OnAmountEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#binvoice", BUTTON_STATE_CHANGED, &W::OnInvoiceSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#province", SELECT_SELECTION_CHANGED, &W::OnProvinceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#city", SELECT_SELECTION_CHANGED, &W::OnCityChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#price_type", SELECT_SELECTION_CHANGED, &W::OnPriceTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_share_favourable", BUTTON_CLICK, &W::OnShareFavourable),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=PriceDetailDis]", EDIT_VALUE_CHANGED, &W::OnDiscountedPriceEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_calc_postcost", BUTTON_CLICK, &W::OnCalcPostage),
      // The nickname look-up follows every key released in its edit.
      QV_EVENT(HANDLE_KEY, "#edt_nickname", KEY_UP | SINKING, &W::LookupCustomerByNickname),
      {},
  };
  // The base class sees an event only if no entry of the table handled it.
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeManualWindow);
