#include "goods/goods_fit_select/goods_fit_select_window.h"

#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;
using namespace goods_pick;

namespace {
constexpr char kAllKey[] = "goods_select__all_goodsfit";
}

const WindowClassRegistration& CGoodsFitSelectWindow::Registration() {
  static const WindowClassRegistration r{"GoodsFitSelectWindow", "CGoodsFitSelectWindow",
                                         L"goods_mgr/goods_select/goods_fit_select.html", L"选择组合装货品", 1000,
                                         600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsFitSelectWindow::~CGoodsFitSelectWindow() = default;

void CGoodsFitSelectWindow::OnCreate(void* param) {
  packList_ = FindCtrl(this, "#goodsfit_list");
  const auto* p = static_cast<const GoodsFitPickParams*>(param);
  if (!p || !p->result) {
    Say(hwnd(), L"无效的参数传递!");
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  multi_ = p->bMulti;
  result_ = p->result;
  if (packList_) packList_.xcall("page_bind", {json::value(kAllKey)});
  if (element detail = FindCtrl(this, "#goodsfit_detail_list"))
    detail.xcall("attach", {json::value("goods_select__get_goodsfit_by_fitid")});
  if (multi_) {
    SetCtrlAttr(this, "#goodsfit_list", L"checkable", L"1");
    SetCtrlAttr(this, "#goodsfit_list", L"multiple", L"1");
  }
}

bool CGoodsFitSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsFitSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodsfit_list", TABLE_ROW_DBL_CLICK, &W::OnPackDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodsfit_list", TABLE_ROW_CLICK, &W::OnPackClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsFitSelectWindow::OnSearch() {
  const int field = GetCtrlInt(this, "#search_cause", 0);
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) {
    Say(hwnd(), L"请输入要搜索的关键字!");
    return;
  }
  const json::value pattern(TypedLikePattern(text));
  element list = FindCtrl(this, "#goodsfit_list");
  if (!list) return;
  if (field == 1) list.xcall("page_bind", {json::value("goods_selec_getfit_byname"), pattern});
  if (field == 2) list.xcall("page_bind", {json::value("goods_selec_getfit_byno"), pattern});
}

void CGoodsFitSelectWindow::OnSearchCancel() {
  SetCtrlText(this, "#search_item", L"");
  if (element list = FindCtrl(this, "#goodsfit_list")) list.xcall("page_bind", {json::value(kAllKey)});
}

bool CGoodsFitSelectWindow::OnPackClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") return false;
  if (element detail = FindCtrl(this, "#goodsfit_detail_list"))
    detail.xcall("bind", {json::value("goods_select__get_goodsfit_by_fitid"), json::value(RowId(row))});
  return false;
}

bool CGoodsFitSelectWindow::OnPackDoubleClick(const element&, void*) {
  const std::vector<element> rows = CheckedRows(packList_);
  if (rows.empty()) return true;
  for (const element& row : rows) result_->push_back(RowId(row));
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CGoodsFitSelectWindow);
