#pragma once
// Saved filter presets of the order desks: besides the panel's control values (the
// saved filter group of TradeUtils), a preset keeps the desk's goods state in the
// group's btnValue (JSON: goods rows, then goods-summary conditions) and its flags in
// server settings. The settings are the user's own: each key is a prefix of the desk
// and kind, the user id, "_" and the name, so no user changes another's preset. Keys
// that older clients shared among all users (the kind's name prefix + name) are read
// when the user's own key is missing, so presets saved before still restore.
#include <map>
#include <string>
#include <vector>

#include "orders/common/goods_condition_set.h"

struct FilterPresetDesk {
  int type;                  // g_cfg_filter.Type: 3 print centre, 1 review desk
  const char* conditionOwn;  // the user's own keys ...
  const char* onlyIncludeOwn;
  const char* classOwn;         // null: the desk has no goods summary
  const char* kindOwn;          // null: restores always as goods rows
  const char* conditionShared;  // ... and the shared keys read as a fallback
  const char* onlyIncludeShared;
  const char* classShared;
  const char* kindShared;
};
extern const FilterPresetDesk kPrintCentrePresets;
extern const FilterPresetDesk kReviewDeskPresets;

// The goods state a preset saves and restores.
struct FilterPresetGoods {
  GoodsConditionSet* goods = nullptr;
  int* simpleClassId = nullptr;                        // null on the review desk
  std::map<int, std::wstring>* simpleGoods = nullptr;  // TypeID -> Statement
};

// The current user's preset names of the desk, in the server's order.
std::vector<std::wstring> ListFilterPresets(const FilterPresetDesk& desk);
// Whether the current user has a preset of that name on the desk.
bool FilterPresetExists(const FilterPresetDesk& desk, const std::wstring& name);
// btnValue: goods entries {SpecID, GoodsType, SellCount} in SpecID order, then
// summary entries {TypeID, Statement} in TypeID order.
std::wstring FilterPresetGoodsJson(const FilterPresetGoods& state);
// 0 none, 1 goods rows, 2 goods summary (wins when both are filled).
int FilterPresetGoodsKind(const FilterPresetGoods& state);
// Writes btnValue of the saved group and the desk's settings. Database errors reach
// the caller.
void SaveFilterPresetGoods(const FilterPresetDesk& desk, const std::wstring& name,
                           const FilterPresetGoods& state);

struct RestoredFilterPreset {
  int kind = 0;                      // what was restored: 0 nothing, 1 goods rows, 2 goods summary
  const wchar_t* message = nullptr;  // why a goods summary stopped
};
// Restores the goods state of a preset into `state`. A btnValue that is no JSON
// array counts as an empty one. Database errors reach the caller.
RestoredFilterPreset RestoreFilterPresetGoods(const FilterPresetDesk& desk, const std::wstring& name,
                                              const FilterPresetGoods& state);
// Deletes the saved group and the user's own settings of the preset. Database
// errors reach the caller.
void DeleteFilterPreset(const FilterPresetDesk& desk, const std::wstring& name);
