#pragma once
// The binding panel of a customs filing (#ft_bindinfo with its three buttons), shared by
// the filing editor and the binding window. The SKU chosen is held in the panel's
// data-SpecID until the window saves; nothing is written here.
#include <optional>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace trade_hg {

// 绑定单品: one SKU through the SKU picker; true when the panel now shows it.
bool BindPanelSpec(win::HWND owner, const htmlayout::dom::element& panel);
// 绑定组合装: one pack through the pack picker, shown by its own SKU row.
bool BindPanelPack(win::HWND owner, const htmlayout::dom::element& panel);
// 取消绑定: the panel emptied and its choice set to 0.
void ClearPanelBinding(const htmlayout::dom::element& panel);
// The panel's choice; nullopt while none was made in this window.
std::optional<int> PanelSpecId(const htmlayout::dom::element& panel);

}  // namespace trade_hg
