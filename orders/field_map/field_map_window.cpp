/*
 * Lets the user assign an Excel column to every order and goods field. OnCreate builds one filled
 * dropdown per list from the caller's column names and clones it into each field row, preselecting
 * the column named like the field. OnSave first checks the required fields of both lists, then
 * reads each row's index and replaces the caller's two index lists. The result is positional:
 * entry n belongs to the nth field row on the page, so the caller has to know the page's row
 * order.
 */
#include "orders/field_map/field_map_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/trade_utils/order_dialog_params.h"

using htmlayout::dom::element;

namespace {

// A copy of the page's column dropdown with one option per column name, the
// option's value its index.
element FieldMapDropdown(const element& model, const std::vector<std::wstring>& names) {
  element dd = model.clone();
  // The copy must not carry the model's id, or "#fields" would match several elements. Dropping
  // the inline style keeps the model's own display settings off the copies.
  dd.remove_attribute(L"id");
  dd.remove_attribute(L"style");
  htmlayout::Document& doc = *model.document();
  for (std::size_t i = 0; i < names.size(); ++i) {
    element option = element::create(doc, L"option", names[i]);
    // Indexes start at 0: for the columns "Name" and "Phone" the values are "0" and "1". They
    // refer to positions in names, so the caller must not reorder that list while the window is
    // open.
    option.set_attribute(L"value", std::to_wstring(i));
    option.set_attribute(L"name", names[i]);
    dd.append(option);
  }
  return dd;
}

// One dropdown per field row, set to the column whose name equals the caption.
void FieldMapFillRows(const element& list, const element& filled) {
  if (!list || !filled) return;
  for (const element& row : list.select_all(L":root > tr:not(.header)")) {
    const element cell = row.find_first(L":root > td:nth-child(2)");
    const element caption = row.find_first(L":root > td:first-child");
    if (!cell || !caption) continue;
    // Each row needs its own clone, since an element can sit in only one place of the page.
    element dd = filled.clone();
    cell.append(dd);
    // -1 stands for no column and remains when no name equals the caption. The match is on the
    // exact text, and with duplicate column names the first one wins.
    dd.set_value(json::value(L"-1"));
    for (const element& option : dd.select_all(L"option[name]"))
      if (option.text() == caption.text()) {
        dd.set_value(json::value(option.get_attribute(L"value", L"")));
        break;
      }
  }
}

// The chosen index of a row's dropdown; nullopt-like false when the row has none or
// its value is no whole number.
bool FieldMapRowValue(const element& row, int& out) {
  const element dd = row.find_first(L":root > td:nth-child(2) > select");
  if (!dd) return false;
  const std::wstring text = ElementValueText(dd, L"");
  // At most nine characters are accepted, so the largest value, 999999999, fits an int and the sum
  // below cannot overflow.
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A minus sign counts only in first place and with something after it: "-1" is read as 1 and
    // negated at the end, while a lone "-" fails the digit test.
    if (i == 0 && text[0] == L'-' && text.size() > 1) continue;
    if (text[i] < L'0' || text[i] > L'9') return false;
    v = v * 10 + (text[i] - L'0');
  }
  out = text[0] == L'-' ? -v : v;
  return true;
}

}  // namespace

const WindowClassRegistration& CFieldMap::Registration() {
  static const WindowClassRegistration r{"FieldMapWindow", "CFieldMap", L"trade/trade_new/field_map.html",
                                         L"选择Excel", 500, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CFieldMap::~CFieldMap() { tradeList_ = goodsList_ = element(); }

void CFieldMap::OnCreate(void* param) {
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#goods_list");
  auto* p = static_cast<FieldMapParams*>(param);
  // All four pointers are needed: two lists of column names to read and two index lists to write.
  // params_ is set only after this test, so OnSave does nothing when it failed.
  if (!p || !p->trade_field || !p->goods_field || !p->trade_fieldmap || !p->goods_fieldmap) {
    ShowMessage(false, L"加载对应字段失败,请重新打开窗口!", hwnd());
    SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
    return;
  }
  params_ = p;
  const element model = FindCtrl(this, "#fields");
  if (!model) {
    ShowMessage(false, L"初始化订单Excel字段失败!", hwnd());
    return;
  }
  FieldMapFillRows(tradeList_, FieldMapDropdown(model, *p->trade_field));
  FieldMapFillRows(goodsList_, FieldMapDropdown(model, *p->goods_field));
}

void CFieldMap::OnSave() {
  if (!params_) return;
  for (const element& list : {tradeList_, goodsList_}) {
    if (!list) continue;
    // Cells of class impt mark required fields. A missing dropdown, an unreadable value and -1 all
    // count as not chosen, and the first such row stops the save.
    for (const element& cell : list.select_all(L"td.impt")) {
      const element row = cell.parent();
      int v = -1;
      if (FieldMapRowValue(row, v) && v != -1) continue;
      ShowMessage(false, cell.text() + L" 字段不能为空!", hwnd());
      // The selection is cleared in both lists, so the offending row is the only one highlighted
      // even when the earlier selection was in the other list.
      if (tradeList_) tradeList_.xcall("unselect_all", {});
      if (goodsList_) goodsList_.xcall("unselect_all", {});
      row.set_state(htmlayout::STATE_CURRENT | htmlayout::STATE_CHECKED);
      return;
    }
  }
  try {
    // Collected apart first, so the caller's lists change only on success.
    std::vector<int> trade, goods;
    // Both lists run through the same loop, each paired with its own target. Optional fields left
    // unassigned keep their -1 and still take an entry, because skipping them would shift every
    // later position.
    for (const auto& [list, out] : {std::pair{tradeList_, &trade}, std::pair{goodsList_, &goods}}) {
      if (!list) continue;
      for (const element& row : list.select_all(L":root > tr:not(.header)")) {
        int v = 0;
        if (!FieldMapRowValue(row, v)) v = 0;
        out->push_back(v);
      }
    }
    *params_->trade_fieldmap = std::move(trade);
    *params_->goods_fieldmap = std::move(goods);
  } catch (const std::exception&) {
    ShowMessage(false, L"字段关联出现异常!", hwnd());
    return;
  }
  CloseWithResult(this, 1);
}

bool CFieldMap::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CFieldMap::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CFieldMap);
