// The head editor of a return under review.
#include "aftersales/sellback_check_detail/sellback_check_detail_window.h"

#include <cwchar>
#include <exception>

#include "aftersales/common/sellback_edits.h"
#include "aftersales/common/sellback_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;
namespace sbl = sellback_list;
namespace sbe = sellback_edits;

namespace {

// Reads the text shown in the closed drop-down, not the selected option. A text that was put there
// by hand and matches no option is therefore still returned. A null element or a missing caption
// gives an empty string.
std::wstring DetailCaption(const element& dropdown) {
  const element caption = dropdown ? dropdown.find_first(L":root > caption") : element();
  return caption ? Trim(caption.text()) : std::wstring();
}

// Takes the id from the val attribute of the current option. With no drop-down, no current option
// or no val the result is 0, which callers cannot tell from a real val of 0.
int DetailRegionValue(const element& dropdown) {
  const element option = dropdown ? dropdown.find_first(L":root > popup > option:current") : element();
  return option ? static_cast<int>(std::wcstol(option.get_attribute(L"val", L"0").c_str(), nullptr, 10)) : 0;
}

// The region a drop-down shows; "无" is no region.
std::wstring DetailRegionText(const element& dropdown) {
  const std::wstring text = DetailCaption(dropdown);
  return text == L"无" ? std::wstring() : text;
}

}  // namespace

const WindowClassRegistration& CSellbackCheckDetailWindow::Registration() {
  static const WindowClassRegistration r{"SellbackCheckDetailWindow",
                                         "CSellbackCheckDetailWindow",
                                         L"sales_service/sellback/sellback_check_detail.html",
                                         L"退换单详细信息",
                                         955,
                                         450,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CSellbackCheckDetailWindow::~CSellbackCheckDetailWindow() { form_ = element(); }

// No clamping: 100 returned, 30 sent in exchange and 10 postage give 60, while 20, 50 and 0 give
// -30, meaning that the customer owes the difference.
std::wstring CSellbackCheckDetailWindow::RefundText(const std::wstring& goodsPay, const std::wstring& goodsRcv,
                                                    const std::wstring& postage) {
  return (decimal(Trim(goodsPay)) - decimal(Trim(goodsRcv)) - decimal(Trim(postage))).ToWString(4);
}

// Fills the form in two passes. The bind sets the plain fields; a second read of the head row then
// sets the controls that depend on one another, where the order of the calls matters. A failure in
// the reads ends the filling at that point with a message.
void CSellbackCheckDetailWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#sellback_detail_info");
  // Without an id the window stays open but cannot save: sellbackId_ keeps its 0 and the button is
  // disabled.
  if (!param) {
    sbl::Tell(hwnd(), L"无效的界面交互参数,请重新打开界面!");
    SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
    return;
  }
  // The id is copied out of the caller's int, so later handlers do not depend on that pointer.
  sellbackId_ = *static_cast<const int*>(param);
  try {
    if (!SalesServiceUtils::HasExchangeGoods(sellbackId_)) SetCtrlText(this, "#td_tip", L"(*该退换单不包含换货)");
    if (form_) form_.xcall("bind", {json::value("sellback_check__get_detail_byid"), json::value(sellbackId_)});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
    return;
  }
  std::wstring cause, province, city, town;
  int outer = 0, logistic = 0, type = 0;
  try {
    // The cells are read by position, so the column order here and the indexes 0 to 6 below must
    // change together. Without a row the locals keep their empty and zero defaults.
    ForEachServerRow(
        "SELECT TheCause, OuterWarehouseID, LogisticID, SellbackType, Province, City, Town FROM g_sellback_list "
        "WHERE SellbackID=:SellbackID",
        [&](const soci::row& r) {
          cause = qv::Utf8ToWide(db::CellText(r, 0));
          outer = static_cast<int>(db::CellInt(r, 1));
          logistic = static_cast<int>(db::CellInt(r, 2));
          type = static_cast<int>(db::CellInt(r, 3));
          province = Trim(qv::Utf8ToWide(db::CellText(r, 4)));
          city = Trim(qv::Utf8ToWide(db::CellText(r, 5)));
          town = Trim(qv::Utf8ToWide(db::CellText(r, 6)));
          return false;
        },
        {sellbackId_});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
    return;
  }
  SetCtrlInt(this, "#logistic", logistic);
  // OnTypeChanged reads the type back from this control and binds the warehouse list for it. So
  // the type is set first, then the list is bound, and last the stored warehouse is selected from
  // that list.
  SetCtrlInt(this, "#sel_sellback_type", type);
  OnTypeChanged();
  if (outer >= 1) SetCtrlInt(this, "#sel_out_warehouse", outer);
  // The stored text shows even when the reason list no longer holds it.
  if (element caption = FindCtrl(this, "#sel_thecause>caption")) caption.set_text(cause.c_str());
  try {
    // The provinces must be in the list before SetRegions picks one, because the city list is
    // bound from the id of the current province option.
    if (element p = FindCtrl(this, "#rcv_province")) p.xcall("bind_select", {json::value("common__get_all_province")});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
    return;
  }
  SetRegions(province, city, town);
}

// Works from the top down, since each list is bound from the choice above it. The change handlers
// are called directly after each step, so filling the form does not rely on a change event. An
// empty name leaves that drop-down as its binding left it.
void CSellbackCheckDetailWindow::SetRegions(const std::wstring& province, const std::wstring& city,
                                            const std::wstring& town) {
  if (!province.empty()) SetCtrlText(this, "#rcv_province", province.c_str());
  OnProvinceChanged();
  if (!city.empty()) SetCtrlText(this, "#rcv_city", city.c_str());
  OnCityChanged();
  if (!town.empty()) SetCtrlText(this, "#rcv_district", town.c_str());
}

bool CSellbackCheckDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackCheckDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#rcv_province", SELECT_SELECTION_CHANGED, &W::OnProvinceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#rcv_city", SELECT_SELECTION_CHANGED, &W::OnCityChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_sellback_reason", BUTTON_CLICK, &W::OnNewReason),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_sellback_type", SELECT_SELECTION_CHANGED, &W::OnTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellbackpostage", EDIT_VALUE_CHANGED, &W::RecomputeRefund),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodstotal_pay", EDIT_VALUE_CHANGED, &W::RecomputeRefund),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodstotal_rcv", EDIT_VALUE_CHANGED, &W::RecomputeRefund),
      {},
  };
  // The window's own map is tried first; the base class gets an event only when the map did not
  // take it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSellbackCheckDetailWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, 2); }

// Runs on each edit of the three amounts. The total is for display: OnSave does not copy it into
// the head it stores.
void CSellbackCheckDetailWindow::RecomputeRefund() {
  SetCtrlText(this, "#alltotal_pay",
              RefundText(GetCtrlText(this, "#goodstotal_pay", L""), GetCtrlText(this, "#goodstotal_rcv", L""),
                         GetCtrlText(this, "#sellbackpostage", L""))
                  .c_str());
}

// Shows the warehouse list for the types that receive in an outside warehouse and hides it for the
// rest. It is run by the user's change of type and also by OnCreate.
void CSellbackCheckDetailWindow::OnTypeChanged() {
  const element out = FindCtrl(this, "#sel_out_warehouse");
  if (!out) return;
  const int type = GetCtrlInt(this, "#sel_sellback_type", 0);
  // -100 marks a type without a warehouse choice. 0 cannot serve for that, because the SF pickup
  // binds its list with 0; the five outer types bind theirs with their own type number.
  int warehouseType = -100;
  if (type == kSellbackKejie || type == kSellbackSf || type == kSellbackJdWms || type == kSellbackGsm ||
      type == kSellbackQimen)
    warehouseType = type;
  else if (type == kSellbackSfPickup)
    warehouseType = 0;
  const element label = FindCtrl(this, "#lbl_out_warehouse");
  if (warehouseType == -100) {
    // Hiding is more than looks: OnSave reads this display style to decide whether the warehouse
    // is stored. A change to how the control is hidden must be made there too.
    out.set_style_attribute(L"display", L"none");
    if (label) label.set_style_attribute(L"display", L"none");
    return;
  }
  out.set_style_attribute(L"display", L"inline-block");
  if (label) label.set_style_attribute(L"display", L"inline");
  try {
    out.xcall("bind_select", {json::value("sellback_get_out_warehouse"), json::value(warehouseType)});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

// Without a current option it returns at once and leaves both lower lists as they are. Otherwise
// the cities are bound from the province id.
void CSellbackCheckDetailWindow::OnProvinceChanged() {
  const element province = FindCtrl(this, "#rcv_province");
  if (!province || !province.find_first(L":root > popup > option:current")) return;
  try {
    if (element c = FindCtrl(this, "#rcv_city"))
      c.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(DetailRegionValue(province))});
    // The districts on show belong to a city of the former province, so their list is bound again
    // with city id 0 until OnCityChanged supplies a real one.
    if (element d = FindCtrl(this, "#rcv_district"))
      d.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(0)});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

// Unlike the province handler, a missing choice here empties the list below, so no district of an
// earlier city can remain selectable.
void CSellbackCheckDetailWindow::OnCityChanged() {
  const element d = FindCtrl(this, "#rcv_district");
  const element city = FindCtrl(this, "#rcv_city");
  if (!d) return;
  try {
    if (city && city.find_first(L":root > popup > option:current"))
      d.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(DetailRegionValue(city))});
    else
      d.xcall("clear_all", {});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

void CSellbackCheckDetailWindow::OnNewReason() {
  const int id = BasicTools::SelectOtherConfigValue(1, hwnd());
  try {
    // The list is refreshed before the selection below, since a reason just added in the picker is
    // not among the options yet. An id of 0 or less from the picker selects value 0.
    if (element reasons = FindCtrl(this, "#sel_thecause")) reasons.xcall("refresh", {});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
  SetCtrlInt(this, "#sel_thecause", id > 0 ? id : 0);
}

// Checks in stages, and each refusal leaves the window open with the input intact: questions about
// the exchange receiver, the state of the return, the rules for the receiving type, the postage.
// Only then are the fields gathered and stored.
void CSellbackCheckDetailWindow::OnSave() {
  try {
    // The receiver's fields matter only when goods are sent out, so a return without exchange
    // goods is not asked about them.
    if (SalesServiceUtils::HasExchangeGoods(sellbackId_)) {
      static const struct {
        const char* selector;
        const wchar_t* label;
      } fields[] = {{"#rcv_name", L"姓名"},     {"#rcv_tel", L"联系电话"}, {"#rcv_province", L"省份"},
                    {"#rcv_city", L"区市"},     {"#rcv_district", L"区县"}, {"#rcv_adr", L"地址"},
                    {"#rcv_zip", L"邮编"}};
      for (const auto& f : fields) {
        const element e = FindCtrl(this, f.selector);
        const std::wstring text =
            e && e.get_attribute(L"type", L"") == L"select-dropdown" ? DetailCaption(e) : Trim(GetCtrlText(this, f.selector, L""));
        // "无" in a drop-down counts as empty, like a blank text. Each empty field brings its own
        // question, so with name and postcode missing the user confirms twice; one refusal stops
        // the save.
        if (!text.empty() && text != L"无") continue;
        if (!sbl::Ask(hwnd(), std::wstring(L"换货信息中的[") + f.label + L"]为空，确认继续？")) {
          SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
          return;
        }
      }
    }
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), L"校验数据出现异常!");
    return;
  }
  // Read again at every save; the save itself checks once more under its lock.
  try {
    // This is an early look at the state, made on a connection created just for this statement. It
    // spares the user the remaining checks when the return can no longer be edited.
    const sbe::EditResult state = sbe::LockForEdit(*CreateDbConnection(), sellbackId_);
    if (state.code != 0) return sbl::Tell(hwnd(), state.msg);
  } catch (const std::exception&) {
    return sbl::Tell(hwnd(), L"校验数据出现异常!");
  }
  const int type = GetCtrlInt(this, "#sel_sellback_type", 0);
  const int outer = GetCtrlInt(this, "#sel_out_warehouse", 0);
  // Only this type insists on a warehouse. With 0 selected it is refused here, while the other
  // outer types go on with 0.
  if (type == kSellbackKejie && outer < 1) return sbl::Tell(hwnd(), L"外部科捷仓收货，强选择收货仓库!");
  const int logistic = GetCtrlInt(this, "#logistic", 0);
  if (type == kSellbackSfPickup) {
    if (Trim(GetCtrlText(this, "#edt_tradeno", L"")).empty())
      return sbl::Tell(hwnd(), L"顺丰取货类型,退换必须选择关联订单!");
    std::wstring code;
    try {
      // A carrier id of 0 or less skips the lookup and leaves the code empty, so it fails the
      // comparison below with the same message as a wrong carrier.
      code = logistic > 0 ? BasicTools::GetErpLogisticCode(logistic) : std::wstring();
    } catch (const std::exception&) {
      return sbl::Tell(hwnd(), sbl::kNetworkError);
    }
    if (code != L"SF-RM") return sbl::Tell(hwnd(), L"顺丰取货方式下,寄回物流选择无效,不是顺丰热敏!");
  }
  const std::wstring postage = Trim(GetCtrlText(this, "#sellbackpostage", L""));
  // "1-2" would otherwise be stored as no postage at all.
  if (!BasicTools::IsDecimalText(postage, true)) return sbl::Tell(hwnd(), L"应收邮资不是有效的数字!");
  sbe::HeadInput h;
  // The reason is stored as text, taken from the caption. A stored reason that is no longer in the
  // list, put back by OnCreate, thus survives a save unchanged.
  h.theCause = DetailCaption(FindCtrl(this, "#sel_thecause"));
  h.logisticId = logistic;
  h.rcvPostId = Trim(GetCtrlText(this, "#edt_rcvpostid", L""));
  h.sndTo = Trim(GetCtrlText(this, "#rcv_name", L""));
  h.tel = Trim(GetCtrlText(this, "#rcv_tel", L""));
  h.province = DetailRegionText(FindCtrl(this, "#rcv_province"));
  h.city = DetailRegionText(FindCtrl(this, "#rcv_city"));
  h.town = DetailRegionText(FindCtrl(this, "#rcv_district"));
  h.adr = Trim(GetCtrlText(this, "#rcv_adr", L""));
  h.zip = Trim(GetCtrlText(this, "#rcv_zip", L""));
  h.postage = decimal(postage);
  // The remark is the one text kept exactly as typed; the others lose their outer blanks.
  h.remark = GetCtrlText(this, "#edt_remark", L"");
  h.sellbackType = type;
  // Only the outer kinds and the SF pickup receive in a chosen warehouse.
  const element out = FindCtrl(this, "#sel_out_warehouse");
  // A hidden list may still hold the choice made for an earlier type. If warehouse 7 was picked
  // and the type then changed to one without a warehouse, the list is hidden and 0 is stored, not
  // 7.
  h.outerWarehouseId = out && out.get_style_attribute(L"display") != L"none" ? outer : 0;
  // Disabled while the save runs, so a second click cannot start another one. It is enabled again
  // before the result is looked at, which lets the user correct a refused save and retry.
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  const sbe::EditResult r = sbe::SaveHead(sellbackId_, h);
  SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
  if (r.code != 0) return sbl::Tell(hwnd(), r.msg);
  sbl::Tell(hwnd(), L"保存成功!");
  // Result 1 is given only after a stored save, and OnCancel gives 2, so the caller can tell
  // whether its list needs reading again.
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CSellbackCheckDetailWindow);
