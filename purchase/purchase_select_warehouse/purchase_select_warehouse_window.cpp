// The warehouse picker of purchase orders and of the daily purchase alarm.
#include "purchase/purchase_select_warehouse/purchase_select_warehouse_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"
#include "platform/win/dialogs.h"
#include "purchase/purchase_alarm/purchase_alarm_window.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/main_window_link.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kPickerCaption[] = L"雀洛管理系统";
// Written by OnSave and read back by CheckSavedWarehouses; both use the WarehouseIDList item
// inside it.
constexpr char kAlarmSettingKey[] = "purchase_alarm_setting";

// Splits at commas and drops empty pieces: "3,,7," gives "3" and "7". After the last comma start
// equals the size, which the <= still admits; the search then finds no comma and ends the loop. An
// empty text gives an empty list.
std::vector<std::wstring> SplitIds(const std::wstring& ids) {
  std::vector<std::wstring> out;
  std::size_t start = 0;
  while (start <= ids.size()) {
    const std::size_t comma = ids.find(L',', start);
    const std::wstring piece = ids.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    if (!piece.empty()) out.push_back(piece);
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

// Ticks the boxes whose value equals one of the ids as text, so "7" does not tick 17. Boxes
// already ticked stay so, and ids without a box are passed over.
void SelectWarehouseRowsByIds(const std::wstring& ids, const htmlayout::dom::element& list) {
  if (!list) return;
  const std::vector<std::wstring> wanted = SplitIds(ids);
  for (const element& box : list.select_all(L"[field=WarehouseID]")) {
    const std::wstring value = box.get_attribute(L"value", L"");
    for (const std::wstring& id : wanted)
      if (id == value) box.set_value(json::value(true));
  }
}

const WindowClassRegistration& CPurchaseSelectWarehouseWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseSelectWarehouseWindow", "CPurchaseSelectWarehouseWindow",
                                         L"purchase/purchase_auto/purchase_select_warehouse.html", L"选择仓库",
                                         600, 500, 0x928C0000, 0x928C0000, 0};
  return r;
}

CPurchaseSelectWarehouseWindow::~CPurchaseSelectWarehouseWindow() { list_ = element(); }

// Fills the list first and ticks afterwards, as ticking needs the boxes to exist. The ticks come
// from the caller's map or, without one, from the saved alarm setting.
void CPurchaseSelectWarehouseWindow::OnCreate(void* param) {
  list_ = FindCtrl(this, "#div_warelist");
  const element templ = FindCtrl(this, ".ware > div");
  try {
    ForEachServerRow(
        "select WarehouseID, WarehouseName,WarehouseType from g_cfg_warehouselist where bBlockUp=0 and "
        "WarehouseType>=0 ",
        [&](const soci::row& r) {
          if (!templ || !list_) return false;
          // Each warehouse is a copy of the page's template, filled in before it is appended; a
          // template lacking the box or the name adds nothing.
          const element item = templ.clone();
          const element box = item.find_first(L"[field=WarehouseID]");
          const element name = item.find_first(L".ware_name");
          if (!box || !name) return false;
          box.set_attribute(L"value", qv::Utf8ToWide(db::CellText(r, 0)));
          // Kept on the box so that GetCheckedWarehouseList can test the type without another
          // query.
          box.set_attribute(L"waretype", std::to_wstring(db::CellInt(r, 2)));
          name.set_text(qv::Utf8ToWide(db::CellText(r, 1)));
          list_.append(item);
          return true;
        });
  } catch (const std::exception&) {
    win::MessageBoxW(hwnd(), L"网络错误，请重试", kPickerCaption, win::MB_OK);
    return;
  }
  // The cast is unchecked, so a caller has to pass a json::value or null. The pointer is kept and
  // OnSave writes through it, so the value must outlive the window.
  map_ = static_cast<json::value*>(param);
  if (map_ && map_->is_map()) {
    const json::value ids = map_->get_item("WarehouseIDList");
    const std::wstring list = ids.is_undefined() ? std::wstring() : ids.to_string();
    if (!list.empty()) SelectWarehouseRowsByIds(list, list_);
    return;
  }
  // A parameter that is not a map counts as none, and OnSave then stores the setting instead of
  // answering the caller.
  map_ = nullptr;
  CheckSavedWarehouses();
}

void CPurchaseSelectWarehouseWindow::CheckSavedWarehouses() {
  try {
    const std::string saved = BasicTools::GetSysConfig(kAlarmSettingKey);
    if (saved.empty()) return;
    // Read in the same JSON literal form in which OnSave writes it.
    const json::value setting = json::value::from_string(qv::Utf8ToWide(saved), json::CVT_JSON_LITERAL);
    if (setting.is_map()) SelectWarehouseRowsByIds(setting.get_item("WarehouseIDList").to_string(), list_);
  } catch (const std::exception&) {
    // An unreadable setting leaves every box unticked.
  }
}

bool CPurchaseSelectWarehouseWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseSelectWarehouseWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_warehousename", BUTTON_CLICK, &W::FilterWarehouses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Gives the ids of the ticked boxes joined by commas. An empty result means either that nothing is
// ticked or that the mix was refused.
std::wstring CPurchaseSelectWarehouseWindow::GetCheckedWarehouseList() {
  std::vector<element> checked;
  if (list_)
    for (const element& box : list_.select_all(L"[field=WarehouseID]"))
      if (box.get_state(htmlayout::STATE_CHECKED)) checked.push_back(box);
  // A single warehouse is returned before the type test, so one with a type above 0 can be chosen
  // alone.
  if (checked.size() == 1) return checked[0].get_attribute(L"value", L"");
  std::wstring out;
  for (const element& box : checked) {
    // Among several, one type above 0 refuses the whole choice: types 0 and 1 together give the
    // message and an empty text.
    if (box.get_attribute_int(L"waretype", 0) > 0) {
      win::MessageBoxW(nullptr, L"若采用委外仓库,只能选择单个！", kPickerCaption, win::MB_OK);
      return std::wstring();
    }
    out += box.get_attribute(L"value", L"") + L",";
  }
  // Removes the comma left after the last id: "3,7," becomes "3,7".
  return TrimChars(L",", out);
}

// With a caller's map the choice goes into it and the window closes with 1. Otherwise it is saved
// as the alarm setting, and the alarm list is reloaded or opened.
void CPurchaseSelectWarehouseWindow::OnSave() {
  const std::wstring list = GetCheckedWarehouseList();
  if (list.empty()) {
    win::MessageBoxW(hwnd(), L"请选择仓库", kPickerCaption, win::MB_OK);
    return;
  }
  if (map_) {
    map_->set_item("WarehouseIDList", json::value(list));
    CloseWithResult(this, 1);
    return;
  }
  json::value setting = json::value::make_map();
  setting.set_item("WarehouseIDList", json::value(list));
  try {
    BasicTools::SetSysConfig(kAlarmSettingKey, qv::WideToUtf8(setting.to_string(json::CVT_JSON_LITERAL)));
  } catch (const std::exception&) {
    // The picker stays open with its ticks, so saving can be tried again.
    win::MessageBoxW(hwnd(), L"网络错误，请重试", kPickerCaption, win::MB_OK);
    return;
  }
  // One alarm tab: an open one reloads with the new setting.
  if (auto* open = dynamic_cast<CPurchaseAlarmWindow*>(FindOpenWindow("PurchaseAlarmWindow", false))) {
    open->LoadAlarmList();
  } else if (!BasicTools::OpenMainTab("PurchaseAlarmWindow", L"PurchaseAlarmWindow", L"每日预警")) {
    // no main window (a picker run on its own): the alarm opens as a window of its own
    OpenWindowByName(nullptr, "PurchaseAlarmWindow", "PurchaseAlarmWindow", nullptr, true, L"每日预警");
  }
  CloseWithResult(this, 1);
}

// Hides the rows whose name does not contain the text. Ticked rows stay visible whatever their
// name, so OnSave does not save a warehouse that the filter has hidden.
void CPurchaseSelectWarehouseWindow::FilterWarehouses() {
  const std::wstring filter = GetCtrlText(this, "#edt_warehousename", L"");
  if (!list_) return;
  for (element item : list_.select_all(L":root > div")) {
    const element box = item.find_first(L"[field=WarehouseID]");
    const element name = item.find_first(L".ware_name");
    // Shown again first, which undoes the previous filter; with an empty text every row stays
    // visible.
    item.set_style_attribute(L"display", L"block");
    const bool checked = box && box.get_state(htmlayout::STATE_CHECKED);
    if (!checked && !filter.empty() && (!name || name.text().find(filter) == std::wstring::npos))
      item.set_style_attribute(L"display", L"none");
  }
}

// Closes with 2, distinct from the 1 of a saved choice, and leaves the caller's map untouched.
void CPurchaseSelectWarehouseWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CPurchaseSelectWarehouseWindow);
