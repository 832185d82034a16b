#include "orders/common/filter_preset_tags.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "db/soci/db_error.h"
#include "platform/base/textfuncs.h"
#include "services/trade_utils/filter_groups.h"

using htmlayout::dom::element;

namespace {

TradeUtils::FilterControls PresetControls(const FilterPresetPanel& p) {
  return p.root ? p.root.select_all(L"#tradesort input[id],#tradesort widget[id],#tradesort select[id]")
                : TradeUtils::FilterControls();
}

}  // namespace

void LoadFilterPresetTags(const FilterPresetPanel& p) {
  try {
    for (const std::wstring& name : ListFilterPresets(*p.desk)) TradeUtils::AddFilterGroupTag(p.tags, name);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), p.owner);
  }
}

void SaveFilterPresetOfPanel(const FilterPresetPanel& p) {
  std::wstring name;
  if (!PromptText(name, L"输入保存名称:", p.owner, L"输入保存名称", L"", kPromptLine, nullptr)) return;
  name = Trim(name);
  if (name.empty()) {
    ShowMessage(false, L"备注不能为空", p.owner);
    return;
  }
  try {
    if (FilterPresetExists(*p.desk, name)) {
      ShowMessage(false, L"备注名称不能重复", p.owner);
      return;
    }
    TradeUtils::AddFilterGroupTag(p.tags, name);
    TradeUtils::SaveFilterGroup(name, p.desk->type, PresetControls(p));
    SaveFilterPresetGoods(*p.desk, name, p.goods);
  } catch (const std::exception&) {
    ShowMessage(false, L"保存失败!", p.owner);
  }
}

RestoredFilterPreset RestoreFilterPresetOfPanel(const FilterPresetPanel& p, const std::wstring& name) {
  try {
    TradeUtils::LoadFilterGroup(element(), name, p.desk->type, PresetControls(p));
    return RestoreFilterPresetGoods(*p.desk, name, p.goods);
  } catch (const std::exception&) {
    ShowMessage(false, L"加载失败!", p.owner);
    return {};
  }
}

void DeleteFilterPresetOfTag(const FilterPresetPanel& p, const element& del) {
  if (!AskYesNo(L"雀洛管理系统", p.owner, L"是否删除筛选结果")) return;
  const element tag = del.parent();
  const element span = tag ? tag.child(0) : element();
  const std::wstring name = span ? span.text() : std::wstring();
  try {
    DeleteFilterPreset(*p.desk, name);
  } catch (const std::exception&) {
    ShowMessage(false, L"删除失败!", p.owner);
    return;
  }
  if (tag) tag.destroy();
  ShowMessage(false, L"删除成功!", p.owner);
}
