// Saved filter presets of the review desk: the panel's values and its goods condition
// under a name, shown as tags above the panel; a tag brings them back (the list
// changes with the next run).
#include "app/elements/element_helpers.h"
#include "orders/common/filter_preset_tags.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

FilterPresetPanel CheckPresetPanel(CTradeCheckWindow* w, const element& tags, GoodsConditionSet& goods) {
  return {&kReviewDeskPresets, tags, FindCtrl(w, "body"), {&goods, nullptr, nullptr}, w->hwnd()};
}

}  // namespace

void CTradeCheckWindow::AddPresetEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_filter", BUTTON_CLICK, &W::OnSaveFilter),
      QV_CLICK("span[filter]", &W::OnFilterTagClick),
      QV_CLICK("[filter_del]", &W::OnFilterTagDelete),
  });
}

void CTradeCheckWindow::LoadFilterTags() { LoadFilterPresetTags(CheckPresetPanel(this, filterTags_, goods_)); }

void CTradeCheckWindow::OnSaveFilter() { SaveFilterPresetOfPanel(CheckPresetPanel(this, filterTags_, goods_)); }

bool CTradeCheckWindow::OnFilterTagClick(const element& span, void*) {
  OnFilterReset();
  RestoreFilterPresetOfPanel(CheckPresetPanel(this, filterTags_, goods_), span.text());
  ShowGoodsConditionInfo();
  return true;
}

bool CTradeCheckWindow::OnFilterTagDelete(const element& mark, void*) {
  DeleteFilterPresetOfTag(CheckPresetPanel(this, filterTags_, goods_), mark);
  return true;
}
