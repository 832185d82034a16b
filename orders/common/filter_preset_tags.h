#pragma once
// The tags of saved filter presets above an order desk's filter panel (#div_filter)
// and what a user does with them: save the panel under a name, bring a preset back,
// delete it. The desk resets its panel before a restore and shows the goods state
// restored; every control of #tradesort with an id is saved.
#include <string>

#include "orders/common/filter_presets.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

struct FilterPresetPanel {
  const FilterPresetDesk* desk = nullptr;
  htmlayout::dom::element tags;  // the container of the tags
  htmlayout::dom::element root;  // the page's body
  FilterPresetGoods goods;
  win::HWND owner = nullptr;
};

// One tag per preset of the current user; a failure shows the server's text.
void LoadFilterPresetTags(const FilterPresetPanel& panel);
// Asks the name ("输入保存名称:"), refuses an empty or taken one, then saves.
void SaveFilterPresetOfPanel(const FilterPresetPanel& panel);
// Restores the named preset into the panel (reset by the caller first); "加载失败!"
// on a database error, with nothing restored reported.
RestoredFilterPreset RestoreFilterPresetOfPanel(const FilterPresetPanel& panel, const std::wstring& name);
// Asks, deletes the preset of the tag whose delete mark was clicked and removes the tag.
void DeleteFilterPresetOfTag(const FilterPresetPanel& panel, const htmlayout::dom::element& deleteMark);
