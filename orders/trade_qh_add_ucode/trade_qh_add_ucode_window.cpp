#include "orders/trade_qh_add_ucode/trade_qh_add_ucode_window.h"

#include <exception>
#include <vector>

#include "app/elements/class_tree.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/win.h"
#include "services/trade_utils/futures_ucodes.h"
#include "services/trade_utils/order_dialog_params.h"

using htmlayout::dom::element;
using goods_pick::Ask;
using goods_pick::Say;

namespace {

constexpr char kUcodePickFilterKey[] = "trade_qh_ucode_select_filter";

}  // namespace

CTradeQhAddUcode::~CTradeQhAddUcode() {
  list_ = element();
  selected_ = element();
}

const WindowClassRegistration& CTradeQhAddUcode::Registration() {
  static const WindowClassRegistration r{"TradeQhAddUcode", "CTradeQhAddUcode",
                                         L"trade/trade_qh/trade_qh_add_ucode.html", L"选择唯一码", 1250, 600,
                                         0x90CF0000, 0x90CF0000, 0};
  return r;
}

void CTradeQhAddUcode::OnCreate(void* param) {
  list_ = FindCtrl(this, "#ucode_list");
  selected_ = FindCtrl(this, "#select_list");
  params_ = static_cast<UcodePickParams*>(param);
  if (!params_) {
    Say(hwnd(), L"无效的界面参数传递,请重新打开该界面!");
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  // A plain bind would list the brands flat and show their father's id as the text.
  try {
    FillClassTrees(element(root()));
  } catch (const std::exception& e) {
    Say(hwnd(), db::ErrorMessageW(e));
  }
  OnCancelSearch();
}

bool CTradeQhAddUcode::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeQhAddUcode;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_MOUSE, "#select_list > tr:not(.header)", MOUSE_DCLICK, &W::OnDeleteRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_MOUSE, "#ucode_list > tr:not(.header)", MOUSE_DCLICK, &W::OnAddRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add", MENU_ITEM_CLICK, &W::OnAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_brand", SELECT_SELECTION_CHANGED, &W::OnBrandChanged),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CTradeQhAddUcode::Listed(const std::wstring& code) const {
  // Compared in code, not through a selector: the code is outside text.
  for (const element& r : goods_pick::DataRows(selected_))
    if (r.get_attribute(L"Ucode", L"") == code) return true;
  return false;
}

void CTradeQhAddUcode::OnCancelSearch() {
  if (list_) list_.xcall("page_bind", {json::value(kUcodePickFilterKey), db::SqlFilter().ToValue()});
  brand_ = db::SqlFilter();
  SetCtrlInt(this, "#sel_brand", 0);
}

void CTradeQhAddUcode::OnSearch() {
  const std::wstring keyword = GetCtrlText(this, "#edit_keyword");
  if (Trim(keyword).empty()) return;
  db::SqlFilter f = TradeUtils::UcodePickCondition(GetCtrlInt(this, "#sel_search_type", 0), keyword);
  if (!brand_.empty()) f.Add(brand_.text(), brand_.values());
  if (list_) list_.xcall("page_bind", {json::value(kUcodePickFilterKey), f.ToValue()});
}

void CTradeQhAddUcode::OnBrandChanged() {
  const int brand = GetCtrlInt(this, "#sel_brand", 0);
  try {
    brand_ = TradeUtils::UcodeBrandCondition(brand, TradeUtils::NestedBrandIds(brand));
  } catch (const std::exception& e) {
    brand_ = db::SqlFilter();
    Say(hwnd(), db::ErrorMessageW(e));
  }
}

void CTradeQhAddUcode::OnClear() { ClearListElement(selected_, true); }

void CTradeQhAddUcode::OnDelete() {
  const std::vector<element> rows = goods_pick::CheckedRows(selected_);
  if (rows.empty()) {
    Say(hwnd(), L"请选择要删除的记录");
    return;
  }
  if (!Ask(hwnd(), L"确定从列表中删除?")) return;
  for (const element& r : rows) r.destroy();
}

bool CTradeQhAddUcode::OnDeleteRow(const element&) {
  OnDelete();
  return true;
}

bool CTradeQhAddUcode::OnAddRow(const element& row) {
  if (!row) {
    Say(hwnd(), L"请选择唯一码!");
    return true;
  }
  if (Listed(row.get_attribute(L"data-UCode", L""))) {
    Say(hwnd(), L"列表已经添加该唯一码，请确认后重试!");
    return true;
  }
  OnAdd();
  return true;
}

void CTradeQhAddUcode::OnAdd() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) {
    Say(hwnd(), L"请选择唯一码!");
    return;
  }
  std::vector<std::wstring> codes;
  for (const element& r : rows) {
    const std::wstring code = r.get_attribute(L"data-UCode", L"");
    if (!code.empty() && !Listed(code)) codes.push_back(code);
  }
  if (codes.empty()) return;
  try {
    const std::vector<TradeUtils::UcodePrintRecord> found = TradeUtils::ReadUcodePickRows(codes);
    if (found.empty()) {
      Say(hwnd(), L"添加唯一码失败!");
      return;
    }
    const element templ = root().find_first(L".spec_select_field > tr");
    element last;
    for (const TradeUtils::UcodePrintRecord& rec : found) {
      const std::wstring code(TradeUtils::RecordText(rec, "Ucode"));
      if (Listed(code)) continue;
      element row = goods_pick::AppendTemplateRow(selected_, templ);
      if (!row) break;
      row.set_attribute(L"Ucode", code.c_str());
      for (const char* field : {"UCode", "TradeNO", "SpecBarcode", "GoodsNO", "GoodsName", "SpecCode", "SpecName"})
        SetElemText(row, std::string("[field=") + field + "]",
                    std::wstring(TradeUtils::RecordText(rec, field)));
      last = row;
    }
    if (last) last.scroll_to_view();
  } catch (const std::exception& e) {
    Say(hwnd(), db::ErrorMessageW(e));
  }
}

void CTradeQhAddUcode::OnSave() {
  const std::vector<element> rows = goods_pick::DataRows(selected_);
  if (rows.empty()) {
    Say(hwnd(), L"已选择的唯一码列表为空!");
    return;
  }
  params_->codes.clear();
  for (const element& r : rows) params_->codes.push_back(r.get_attribute(L"Ucode", L""));
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CTradeQhAddUcode);
