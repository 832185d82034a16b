/*
 * Lets the user choose one SKU or one pack in a modal picker and has the panel look it up and show
 * it. Both bind functions need exactly one id from the picker and then go through ShowInPanel,
 * each with its own statement key. PanelSpecId later reads the choice back from the panel's
 * attribute.
 */
#include "orders/common/hg_bind_panel.h"

#include <vector>

#include "app/registry/window_registry.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"

namespace trade_hg {

namespace {

// A lookup that fails keeps what the panel showed, choice included.
bool ShowInPanel(const htmlayout::dom::element& panel, const char* key, int id) {
  try {
    json::value answer;
    panel.xcall("bind", {json::value(key), json::value(id)}, &answer);
    const json::value code = answer.get_item("code");
    // Only a non-zero integer code counts as failure; an answer without an integer code passes as
    // shown.
    return !code.is_int() || code.get(0) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool BindPanelSpec(win::HWND owner, const htmlayout::dom::element& panel) {
  if (!panel) return false;
  std::vector<int> specIds;
  if (!GoodsUtils::SelectSpecs(&specIds, false, owner) || specIds.size() != 1) return false;
  return ShowInPanel(panel, "trade_hg_specmatch_bind_specinfo", specIds.front());
}

bool BindPanelPack(win::HWND owner, const htmlayout::dom::element& panel) {
  if (!panel) return false;
  std::vector<int> goodsIds;
  GoodsFitPickParams params;
  params.bMulti = false;
  // The picker writes through this pointer into a local vector, so the window has to run modally.
  params.result = &goodsIds;
  if (RunWindowModalByName("GoodsFitSelectWindow", owner, &params, nullptr) != 1 || goodsIds.size() != 1)
    return false;
  return ShowInPanel(panel, "trade_hg_specmatch_bind_specinfo_fit", goodsIds.front());
}

void ClearPanelBinding(const htmlayout::dom::element& panel) {
  if (!panel) return;
  panel.xcall("clear_all", {});
  panel.set_attribute(L"data-SpecID", L"0");
}

std::optional<int> PanelSpecId(const htmlayout::dom::element& panel) {
  if (!panel || !panel.has_attribute(L"data-SpecID")) return std::nullopt;
  // 0 here is a real choice, left by ClearPanelBinding, and must not be treated like nullopt.
  return panel.get_attribute_int(L"data-SpecID", 0);
}

}  // namespace trade_hg
