// The smart purchase condition dialog.
#include "purchase/purchase_auto/purchase_auto_window.h"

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
#include "purchase/purchase_select_warehouse/purchase_select_warehouse_window.h"
#include "services/basic_tools/main_window_link.h"
#include "services/basic_tools/sys_config.h"

using htmlayout::dom::element;

namespace {

// Fills two warehouse lists from one query, restores the stored condition into the controls, and
// on save writes the controls back as one JSON map. The rows have to exist before the condition is
// loaded, because loading ticks them by id. The expanded tab sets mode_, and on save mode_ decides
// which of the two lists must have a tick. After the condition is stored, an open suggestion
// window is told to reload, otherwise one is opened, and the dialog closes with 1.
constexpr wchar_t kAutoCaption[] = L"雀洛管理系统";
constexpr char kConditionKey[] = "purchase_condition";

// An absent member or one that is not an integer reads as 0, so a map lacking a flag shows that
// flag as unticked instead of failing the load.
int MemberInt(const json::value& map, const char* name) {
  const json::value v = map.get_item(name);
  return v.is_int() ? v.get(0) : 0;
}

std::wstring MemberText(const json::value& map, const char* name) {
  const json::value v = map.get_item(name);
  return v.is_string() ? v.to_string() : std::wstring();
}

// Reads two kinds of control: a checkbox or radio gives 1 or 0 from its checked state, and other
// controls give the leading digits of their trimmed text. "30" gives 30, "12.5" gives 12, and an
// empty text, "-3" or a missing element gives 0.
int BoxInt(const element& root, const wchar_t* selector) {
  const element e = root ? root.find_first(selector) : element();
  if (!e) return 0;
  if (e.get_attribute(L"type", L"") == L"checkbox" || e.get_attribute(L"type", L"") == L"radio")
    return e.get_state(htmlayout::STATE_CHECKED) ? 1 : 0;
  const std::wstring text = ::Trim(ElementValueText(e, L""));
  int v = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') break;
    // Stops before the next multiplication could overflow: v is at most 100000000 here, so the
    // next step gives at most 1000000009, which still fits an int.
    if (v > 100000000) break;
    v = v * 10 + (c - L'0');
  }
  return v;
}

void SetBox(const element& root, const wchar_t* selector, bool on) {
  if (const element e = root ? root.find_first(selector) : element()) e.set_value(json::value(on));
}

}  // namespace

const WindowClassRegistration& CPurchaseAutoWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAutoWindow", "CPurchaseAutoWindow",
                                         L"purchase/purchase_auto/purchase_auto.html", L"智能采购",
                                         600, 550, 0x928C0000, 0x928C0000, 0};
  return r;
}

CPurchaseAutoWindow::~CPurchaseAutoWindow() {
  list1_ = element();
  list2_ = element();
}

void CPurchaseAutoWindow::OnCreate(void*) {
  list1_ = FindCtrl(this, "#div_warelist1");
  list2_ = FindCtrl(this, "#div_warelist2");
  const element templ = FindCtrl(this, ".ware > div");
  try {
    ForEachServerRow(
        "select WarehouseID, WarehouseName,WarehouseType from g_cfg_warehouselist where bBlockUp=0 and "
        "WarehouseType>=0 ",
        [&](const soci::row& r) {
          if (!templ || !list1_ || !list2_) return false;
          // Each warehouse is cloned once per list, so the ticks of the two tabs are independent
          // of each other.
          for (const element& list : {list1_, list2_}) {
            const element item = templ.clone();
            const element box = item.find_first(L"[field=WarehouseID]");
            const element name = item.find_first(L".ware_name");
            if (!box || !name) return false;
            box.set_attribute(L"value", qv::Utf8ToWide(db::CellText(r, 0)));
            // The type stays on the box because Collect later reads it from there to refuse a mix
            // of warehouses, without another query.
            box.set_attribute(L"waretype", std::to_wstring(db::CellInt(r, 2)));
            name.set_text(qv::Utf8ToWide(db::CellText(r, 1)));
            list.append(item);
          }
          return true;
        });
  } catch (const std::exception&) {
    win::MessageBoxW(hwnd(), L"网络错误，请重试", kAutoCaption, win::MB_OK);
    win::SetFocus(hwnd());
    // Without the rows there is nothing to tick, so the stored condition is not loaded either.
    return;
  }
  LoadCondition();
}

// Restores the controls from the stored map. A failed read leaves them as the page has them, and a
// text that cannot be parsed is treated as an empty map, so the flags come up unticked and the
// percentage shows 100.
void CPurchaseAutoWindow::LoadCondition() {
  const element root(this->root());
  std::string stored;
  try {
    stored = BasicTools::GetSysConfig(kConditionKey);
  } catch (const std::exception&) {
    win::MessageBoxW(hwnd(), L"网络错误，请重试", kAutoCaption, win::MB_OK);
    return;
  }
  // Nothing stored yet: only the percentage gets a starting value, and mode_ keeps its initial 0.
  if (stored.empty()) {
    SetCtrlText(this, "#edt_prepare_count", L"100");
    return;
  }
  json::value c;
  try {
    c = json::value::from_string(qv::Utf8ToWide(stored), json::CVT_JSON_LITERAL);
  } catch (...) {
    c = json::value();
  }
  if (!c.is_map()) c = json::value::make_map();
  SetBox(root, L"#chk_bsendcount", MemberInt(c, "bSndCount") != 0);
  SetBox(root, L"#chk_bordercount", MemberInt(c, "bOrderCount") != 0);
  SetBox(root, L"#chk_waittosendcount", MemberInt(c, "bwaittosendcount") != 0);
  SelectWarehouseRowsByIds(MemberText(c, "WarehouseIDList2"), list2_);
  // One stored flag drives two opposite controls. OnSave reads back only #chk_prepare, so the pair
  // must be set from the same value.
  const bool prepare = MemberInt(c, "bAlarmCount") != 0;
  SetBox(root, L"#chk_prepare", prepare);
  SetBox(root, L"#chk_noprepare", !prepare);
  SetBox(root, L"#chk_selprovider", MemberInt(c, "bSelProvider") != 0);
  SelectWarehouseRowsByIds(MemberText(c, "WarehouseIDList1"), list1_);
  SetCtrlText(this, "#edt_count", std::to_wstring(MemberInt(c, "PurchaseDay")));
  // The stored percentage is shown, so a save keeps it (100 when none was stored).
  const json::value pct = c.get_item("bAlarmPrepareCount");
  SetCtrlText(this, "#edt_prepare_count", std::to_wstring(pct.is_int() ? pct.get(0) : 100));
  // Values below 1 mean the "self" tab and 1 or more the "alarm" tab, the same split as
  // Condition::AlarmMode in the suggestion window.
  const wchar_t* panel = MemberInt(c, "nType") < 1 ? L"self" : L"alarm";
  if (const element strip = FindCtrl(this, ".tabs > .strip")) {
    strip.xcall("select", {json::value(panel)});
    // Calling the handler directly sets mode_ to match the selected tab, so a save right after
    // loading checks the right list.
    if (const element tab = strip.find_first((std::wstring(L"div[panel=") + panel + L"]").c_str()))
      OnTabExpanded(tab);
  }
}

// A panel name other than the two known ones leaves mode_ unchanged. OnSave stores mode_ as nType.
bool CPurchaseAutoWindow::OnTabExpanded(const element& tab) {
  const std::wstring panel = tab.get_attribute(L"panel", L"");
  if (panel == L"self") mode_ = 0;
  if (panel == L"alarm") mode_ = 1;
  return true;
}

bool CPurchaseAutoWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseAutoWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".tabs > .strip > div[panel]", ELEMENT_EXPANDED, &W::OnTabExpanded),
      {},
  };
  // What the map does not handle goes on to the base window.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Joins the ids of the ticked boxes: 3 and 7 become "3,7," and then "3,7". The empty result stands
// both for no tick and for a refused mix, so the caller cannot tell them apart.
std::wstring CPurchaseAutoWindow::Collect(const element& list) {
  std::vector<element> checked;
  if (list)
    for (const element& box : list.select_all(L"[field=WarehouseID]"))
      if (box.get_state(htmlayout::STATE_CHECKED)) checked.push_back(box);
  // A single tick returns before the type check, which is how an outsourced warehouse can be
  // chosen on its own.
  if (checked.size() == 1) return checked[0].get_attribute(L"value", L"");
  std::wstring out;
  for (const element& box : checked) {
    if (box.get_attribute_int(L"waretype", 0) > 0) {
      win::MessageBoxW(nullptr, L"若采用委外仓库,只能选择单个", kAutoCaption, win::MB_OK);
      return std::wstring();
    }
    out += box.get_attribute(L"value", L"") + L",";
  }
  return TrimChars(L",", out);
}

// Gathers the controls into a map and stores it only after the list of the current mode has proved
// non-empty. Both lists are collected and saved whatever the mode, so the ticks of the other tab
// survive a save; that other list may be empty.
void CPurchaseAutoWindow::OnSave() {
  const element root(this->root());
  json::value c = json::value::make_map();
  c.set_item("nType", json::value(mode_));
  c.set_item("bSndCount", json::value(BoxInt(root, L"#chk_bsendcount")));
  c.set_item("bOrderCount", json::value(BoxInt(root, L"#chk_bordercount")));
  c.set_item("bwaittosendcount", json::value(BoxInt(root, L"#chk_waittosendcount")));
  c.set_item("bAlarmCount", json::value(BoxInt(root, L"#chk_prepare")));
  c.set_item("bAlarmPrepareCount", json::value(BoxInt(root, L"#edt_prepare_count")));
  c.set_item("bSelProvider", json::value(BoxInt(root, L"#chk_selprovider")));
  const std::wstring alarm = Collect(list2_);
  // An empty list matters only for the mode in use, since ParseCondition reads just that mode's
  // list and rejects an empty one.
  if (mode_ == 1 && alarm.empty()) {
    win::MessageBoxW(hwnd(), L"请选择仓库", kAutoCaption, win::MB_OK);
    win::SetFocus(hwnd());
    return;
  }
  c.set_item("WarehouseIDList2", json::value(alarm));
  c.set_item("PurchaseDay", json::value(BoxInt(root, L"#edt_count")));
  const std::wstring days = Collect(list1_);
  if (mode_ == 0 && days.empty()) {
    win::MessageBoxW(hwnd(), L"请选择仓库", kAutoCaption, win::MB_OK);
    win::SetFocus(hwnd());
    return;
  }
  c.set_item("WarehouseIDList1", json::value(days));
  try {
    BasicTools::SetSysConfig(kConditionKey, qv::WideToUtf8(c.to_string(json::CVT_JSON_LITERAL)));
  } catch (const std::exception&) {
    win::MessageBoxW(hwnd(), L"网络错误，请重试", kAutoCaption, win::MB_OK);
    // When storing fails the dialog stays open with its input, and the suggestion window is not
    // touched.
    return;
  }
  // This must follow the store, because the suggestion window reads the setting again on the
  // message. SendMessageW returns only after the message is handled, so the reload has run before
  // this dialog closes.
  if (htmlayout::CCoolWindow* open = FindOpenWindow("PurchaseAutoOrderWindow", false)) {
    win::SendMessageW(open->hwnd(), kReloadConditionMessage, 0, 0);
  } else if (!BasicTools::OpenMainTab("PurchaseAutoOrderWindow", L"PurchaseAutoOrderWindow", L"智能采购")) {
    // no main window (the dialog run on its own): the suggestions open as a window of their own
    OpenWindowByName(nullptr, "PurchaseAutoOrderWindow", "PurchaseAutoOrderWindow", nullptr, true, L"智能采购");
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CPurchaseAutoWindow);
