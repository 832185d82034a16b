#include "orders/common/filter_presets.h"

#include <cwchar>
#include <optional>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/current_user.h"

const FilterPresetDesk kPrintCentrePresets{3,
                                           "user_filter_print_condition_",
                                           "user_filter_print_onlyinclude_",
                                           "user_filter_print_simplegoods_class_",
                                           "user_filter_print_btn_",
                                           "trade_print_filter_goods_condition_",
                                           "trade_check_only_goods_Include_",
                                           "trade_print_filter_simplegoods_class_",
                                           "trade_print_filter_btn_"};
const FilterPresetDesk kReviewDeskPresets{
    1,       "user_filter_check_condition_",        "user_filter_check_onlyinclude_",  nullptr,
    nullptr, "trade_check_filter_goods_condition_", "trade_check_only_goods_Include_", nullptr,
    nullptr};

namespace {

std::string PresetOwnKey(const char* prefix, const std::wstring& name) {
  return prefix + std::to_string(BasicTools::GetCurrentUserId()) + "_" + qv::WideToUtf8(name);
}

std::string PresetSharedKey(const char* prefix, const std::wstring& name) {
  return prefix + qv::WideToUtf8(name);
}

std::optional<std::wstring> PresetReadSetting(const std::string& key) {
  std::optional<std::wstring> out;
  ForEachServerRow("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey",
                   [&](const soci::row& r) {
                     out = qv::Utf8ToWide(db::CellText(r, 0));
                     return false;
                   },
                   {db::SqlValue(key)});
  return out;
}

// The user's own setting, else the one presets shared before.
std::optional<std::wstring> PresetSetting(const char* own, const char* shared, const std::wstring& name) {
  if (!own) return std::nullopt;
  if (auto v = PresetReadSetting(PresetOwnKey(own, name))) return v;
  return PresetReadSetting(PresetSharedKey(shared, name));
}

void PresetWriteSetting(const std::string& key, int value) {
  ExecuteSql("REPLACE INTO g_cfg_sys(CfgKey,CfgValue)VALUES(:Key,:Value)",
             {db::SqlValue(key), db::SqlValue(value)});
}

// A decimal number after optional blanks; nothing when the text holds no digits there.
std::optional<int> PresetNumber(const std::optional<std::wstring>& text) {
  if (!text) return std::nullopt;
  const wchar_t* p = text->c_str();
  while (*p == L' ' || *p == L'\t') ++p;
  wchar_t* end = nullptr;
  const long v = std::wcstol(p, &end, 10);
  if (end == p) return std::nullopt;
  return static_cast<int>(v);
}

int PresetMemberInt(const json::value& item, const char* key) {
  const json::value v = item.get_item(key);
  return v.is_int() ? v.get(0) : 0;
}

std::wstring PresetBtnValue(const FilterPresetDesk& desk, const std::wstring& name) {
  std::wstring text;
  ForEachServerRow("select btnValue from g_cfg_filter where type=:type And name=:name And Uid=:uid ",
                   [&](const soci::row& r) {
                     text = qv::Utf8ToWide(db::CellText(r, 0));
                     return false;
                   },
                   {db::SqlValue(desk.type), db::SqlValue(qv::WideToUtf8(name)),
                    db::SqlValue(BasicTools::GetCurrentUserId())});
  return text;
}

int PresetCount(const char* sql, int id) {
  int n = 0;
  ForEachServerRow(sql,
                   [&](const soci::row& r) {
                     n = static_cast<int>(db::CellInt(r, 0));
                     return false;
                   },
                   {db::SqlValue(id)});
  return n;
}

}  // namespace

std::vector<std::wstring> ListFilterPresets(const FilterPresetDesk& desk) {
  std::vector<std::wstring> names;
  ForEachServerRow("select Name from g_cfg_filter where type=:type And Uid=:uid",
                   [&](const soci::row& r) {
                     names.push_back(qv::Utf8ToWide(db::CellText(r, 0)));
                     return true;
                   },
                   {db::SqlValue(desk.type), db::SqlValue(BasicTools::GetCurrentUserId())});
  return names;
}

bool FilterPresetExists(const FilterPresetDesk& desk, const std::wstring& name) {
  bool found = false;
  ForEachServerRow("Select name from g_cfg_filter where type=:type And Uid=:uid And name=:name",
                   [&](const soci::row&) { return found = true, false; },
                   {db::SqlValue(desk.type), db::SqlValue(BasicTools::GetCurrentUserId()),
                    db::SqlValue(qv::WideToUtf8(name))});
  return found;
}

std::wstring FilterPresetGoodsJson(const FilterPresetGoods& state) {
  json::value list = json::value::make_array();
  if (state.goods) {
    for (const auto& [specId, row] : state.goods->rows) {
      json::value item = json::value::make_map();
      item.set_item("SpecID", json::value(specId));
      item.set_item("GoodsType", json::value(row.GoodsType));
      item.set_item("SellCount", json::value(row.GoodsCount));
      list.append(item);
    }
  }
  if (state.simpleGoods) {
    for (const auto& [typeId, statement] : *state.simpleGoods) {
      json::value item = json::value::make_map();
      item.set_item("TypeID", json::value(typeId));
      item.set_item("Statement", json::value(statement));
      list.append(item);
    }
  }
  return list.to_string(json::CVT_JSON_LITERAL);
}

int FilterPresetGoodsKind(const FilterPresetGoods& state) {
  if (state.simpleGoods && !state.simpleGoods->empty()) return 2;
  if (state.goods && !state.goods->rows.empty()) return 1;
  return 0;
}

void SaveFilterPresetGoods(const FilterPresetDesk& desk, const std::wstring& name,
                           const FilterPresetGoods& state) {
  ExecuteSql("update g_cfg_filter set btnValue=:btnValue where type=:type And name=:name And Uid=:uid",
             {db::SqlValue(qv::WideToUtf8(FilterPresetGoodsJson(state))), db::SqlValue(desk.type),
              db::SqlValue(qv::WideToUtf8(name)), db::SqlValue(BasicTools::GetCurrentUserId())});
  const GoodsConditionSet empty;
  const GoodsConditionSet& goods = state.goods ? *state.goods : empty;
  PresetWriteSetting(PresetOwnKey(desk.conditionOwn, name), goods.condition);
  PresetWriteSetting(PresetOwnKey(desk.onlyIncludeOwn, name), goods.onlyinclude);
  if (desk.classOwn)
    PresetWriteSetting(PresetOwnKey(desk.classOwn, name), state.simpleClassId ? *state.simpleClassId : 0);
  if (desk.kindOwn) PresetWriteSetting(PresetOwnKey(desk.kindOwn, name), FilterPresetGoodsKind(state));
}

RestoredFilterPreset RestoreFilterPresetGoods(const FilterPresetDesk& desk, const std::wstring& name,
                                              const FilterPresetGoods& state) {
  RestoredFilterPreset out;
  bool ok = false;
  json::value list = json::value::from_string(PresetBtnValue(desk, name), json::CVT_JSON_LITERAL, &ok);
  if (!ok || !list.is_array()) list = json::value::make_array();

  int kind = 1;
  if (desk.kindOwn) {
    const std::optional<int> k = PresetNumber(PresetSetting(desk.kindOwn, desk.kindShared, name));
    if (!k) return out;
    kind = *k;
  }
  if (kind == 1 && state.goods) {
    GoodsConditionRows rows;
    for (int i = 0; i < list.length(); ++i) {
      const json::value item = list.get_item(i);
      rows[PresetMemberInt(item, "SpecID")] = {PresetMemberInt(item, "GoodsType"),
                                               PresetMemberInt(item, "SellCount")};
    }
    state.goods->rows = std::move(rows);
    const auto flag = [&](const char* own, const char* shared) {
      const std::optional<std::wstring> v = PresetSetting(own, shared, name);
      return v && *v == L"1" ? 1 : 0;
    };
    state.goods->condition = flag(desk.conditionOwn, desk.conditionShared);
    state.goods->onlyinclude = flag(desk.onlyIncludeOwn, desk.onlyIncludeShared);
    out.kind = 1;
  } else if (kind == 2 && desk.classOwn && state.simpleClassId && state.simpleGoods) {
    const int classId = PresetNumber(PresetSetting(desk.classOwn, desk.classShared, name)).value_or(0);
    *state.simpleClassId = classId;
    out.kind = 2;
    std::map<int, std::wstring> conditions;
    for (int i = 0; i < list.length(); ++i) {
      const int typeId = PresetMemberInt(list.get_item(i), "TypeID");
      if (PresetCount("SELECT COUNT(1) FROM g_cfg_simplegoodsclass WHERE ClassID=:ClassID", classId) == 0) {
        out.message = L"筛选分组不存在!";
        return out;
      }
      if (PresetCount("SELECT COUNT(1) FROM g_cfg_simplegoodstype WHERE ClassID=:ClassID", classId) == 0) {
        out.message = L"分组内不存在筛选条件!";
        return out;
      }
      std::wstring statement;
      ForEachServerRow("SELECT Statement FROM g_cfg_simplegoodstype WHERE TypeID=:TypeID",
                       [&](const soci::row& r) {
                         statement = qv::Utf8ToWide(db::CellText(r, 0));
                         return false;
                       },
                       {db::SqlValue(typeId)});
      if (!statement.empty()) conditions[typeId] = statement;
    }
    *state.simpleGoods = std::move(conditions);
  }
  return out;
}

void DeleteFilterPreset(const FilterPresetDesk& desk, const std::wstring& name) {
  ExecuteSql("Delete from g_cfg_filter where Name=:name And type=:type And Uid=:uid",
             {db::SqlValue(qv::WideToUtf8(name)), db::SqlValue(desk.type),
              db::SqlValue(BasicTools::GetCurrentUserId())});
  for (const char* own : {desk.conditionOwn, desk.onlyIncludeOwn, desk.classOwn, desk.kindOwn})
    if (own) ExecuteSql("DELETE FROM g_cfg_sys WHERE CfgKey=:Key", {db::SqlValue(PresetOwnKey(own, name))});
}
