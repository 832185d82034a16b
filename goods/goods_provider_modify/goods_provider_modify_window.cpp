/*
 * Lets the user tick providers and hands their ids back through the opener's vector. OnCreate
 * reads the mode from that vector, empties it and lists the providers; OnSearch rebinds the same
 * list with a filter; OnSave appends the ids and closes with 1. The vector is borrowed, so it has
 * to outlive the window.
 */
#include "goods/goods_provider_modify/goods_provider_modify_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CGoodsProviderMultiModWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProviderMultiModWindow", "CGoodsProviderMultiModWindow",
                                         L"goods_mgr/goods_provider/goods_provider_modify.html", L"批量修改货品供货商",
                                         600, 500, 0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsProviderMultiModWindow::~CGoodsProviderMultiModWindow() = default;

void CGoodsProviderMultiModWindow::OnCreate(void* param) {
  chosen_ = static_cast<std::vector<int>*>(param);
  list_ = FindCtrl(this, "#provider_list");
  if (chosen_) {
    // The mode has to be read before the clear below, which keeps the marker -1 or -2 from being
    // returned among the ids. Since the clear happens at opening, cancelling leaves the vector
    // empty as well.
    if (!chosen_->empty() && chosen_->front() == -1) SetTitle(L"批量添加货品供货商");
    if (!chosen_->empty() && chosen_->front() == -2) SetTitle(L"批量删除货品供货商");
    chosen_->clear();
  }
  try {
    if (list_) list_.xcall("bind", {json::value("setting_provider__list")});
  } catch (const std::exception& e) {
    goods_pick::Say(hwnd(), db::ErrorMessageW(e));
  }
}

bool CGoodsProviderMultiModWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsProviderMultiModWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsProviderMultiModWindow::OnCancel() { CloseWithResult(this, 2); }

void CGoodsProviderMultiModWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#edt_text", L""));
  if (text.empty()) return goods_pick::Say(hwnd(), L"输入的内容为空!");
  // The raw text is bound: escaping it for statement text as well would make a quote
  // in a provider's name unmatchable.
  const json::value pattern(goods_pick::TypedLikePattern(text));
  try {
    // The statement takes five parameters, and the same pattern is bound to each.
    if (list_) list_.xcall("bind", {json::value("setting_provider_bytext"), pattern, pattern, pattern, pattern, pattern});
  } catch (const std::exception& e) {
    goods_pick::Say(hwnd(), db::ErrorMessageW(e));
  }
}

void CGoodsProviderMultiModWindow::OnSave() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return goods_pick::Say(hwnd(), L"没有选择供货商！");
  for (const element& row : rows) {
    // The list shows the flag through its yes/no transform, so the cell holds 是/否.
    const std::wstring blocked = Trim(GetElemText(row, "[field=bBlockUp]", L""));
    // Either form of the flag, the word 是 or a nonzero number, skips the row without a message.
    if (blocked == L"是" || GetElemInt(row, "[field=bBlockUp]", 0) != 0) continue;
    if (chosen_) chosen_->push_back(goods_pick::RowId(row));
  }
  // Closes with 1 even if every ticked provider was blocked, so the opener can receive result 1
  // with an empty vector.
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsProviderMultiModWindow);
