/*
 * Looks up names, types, options and numbers in the server database and checks waybill numbers
 * against a company's pattern. Single names are queried at each call, while warehouse types and
 * spec options are kept in maps that share one mutex. The cached lookups search under the lock,
 * release it for the query and take it again to store, so a slow server does not block other
 * readers. Static registrations empty the maps when the login state is reset.
 */
#include "services/basic_tools/lookups.h"

#include <map>
#include <mutex>

#include <re2/re2.h>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/map_value.h"

namespace BasicTools {

namespace {

// A single text column by one bound id; empty when there is no row or a null.
std::wstring TextById(const char* sql, const char* param, int id) {
  std::wstring value;
  // Starts as null so that a query without a row ends the same way as a null column, with an empty
  // text.
  soci::indicator ind = soci::i_null;
  RunSql(*CreateDbConnection(), sql), soci::into(value, ind), soci::use(id, param);
  return ind == soci::i_ok ? value : std::wstring();
}

int LoadWarehouseType(int warehouseId) {
  int type = 0;
  soci::indicator ind = soci::i_null;
  RunSql(*CreateDbConnection(),
         "select WarehouseType from g_cfg_warehouselist where WarehouseID = :WarehouseID "),
      soci::into(type, ind), soci::use(warehouseId, "WarehouseID");
  // A missing warehouse and a null type both give 0, so callers cannot tell them from a stored 0.
  return ind == soci::i_ok ? type : 0;
}

// The caches below hold server data of the account logged in.
struct LookupCaches {
  std::mutex mutex;
  std::map<int, int> warehouseTypes;
  std::map<std::wstring, WarehouseTypeEntry> warehouseTypesByKey;
  std::map<int, std::vector<json::value>> specOptions;
};

// Built at the first call, so the maps exist whenever a lookup or a clear function asks for them.
LookupCaches& Caches() {
  static LookupCaches c;
  return c;
}

void ClearWarehouseTypes() {
  std::lock_guard<std::mutex> lock(Caches().mutex);
  Caches().warehouseTypes.clear();
}

const LoginStateReset kClearTypes(&ClearWarehouseTypes);
const LoginStateReset kClearTypesByKey(&ClearWarehouseTypeCache);
const LoginStateReset kClearSpecOptions(&ClearSpecOptionsCache);

void RefuseNumber() {
  ShowMessage(false, L"生成编号失败!", nullptr);
}

}  // namespace

// Gives an empty text on any failure, after telling the user; exceptions do not leave this
// function, so callers must test for an empty number.
std::wstring GenerateDocumentNo(const std::wstring& tableName, const std::wstring& fieldName) {
  std::wstring number;
  try {
    std::wstring table = tableName, field = fieldName;
    soci::indicator ind = soci::i_null;
    soci::session& s = *CreateDbConnection();
    RunSql(s, "SELECT FN_GENERATE_SYS_NO(:TradeNO, :FieldName)"), soci::into(number, ind),
        soci::use(table, "TradeNO"), soci::use(field, "FieldName");
    // No row and a null result are treated like a raised error: all end as an empty number and one
    // message below.
    if (!s.got_data() || ind != soci::i_ok) number.clear();
  } catch (...) {
    number.clear();
  }
  if (number.empty()) RefuseNumber();
  return number;
}

// The server keeps this id per connection, so call it on the connection that ran the insert and
// before another insert there replaces the value.
int GetLastInsertId() {
  long long id = 0;
  RunSql(*CreateDbConnection(), "select last_insert_id()"), soci::into(id);
  return static_cast<int>(id);
}

std::wstring GetTradeNo(int tradeId) {
  return TextById("SELECT TradeNO FROM g_trade_tradelist WHERE TradeID=:TradeID", "TradeID", tradeId);
}

std::wstring GetGoodsName(int goodsId) {
  return TextById("select GoodsName from g_goods_goodslist where GoodsID=:GoodsID", "GoodsID", goodsId);
}

std::wstring GetSpecName(int specId) {
  return TextById("select SpecName from g_goods_goodsspec where SpecID=:SpecID", "SpecID", specId);
}

// Either pointer may be null when that name is not wanted. When no row is found, neither target is
// written, so callers should preset them.
void GetGoodsSpecName(int specId, std::wstring* goodsName, std::wstring* specName) {
  std::wstring goods, spec;
  // Fetching a null without an indicator makes SOCI raise; with these, a null name does not end
  // the lookup.
  soci::indicator goodsInd = soci::i_null, specInd = soci::i_null;
  soci::session& s = *CreateDbConnection();
  RunSql(s,
         "select GoodsName, SpecName from g_goods_goodslist g  left join g_goods_goodsspec gs on "
         "g.GoodsID=gs.GoodsID  "
         "where gs.SpecID=:SpecID"),
      soci::into(goods, goodsInd), soci::into(spec, specInd), soci::use(specId, "SpecID");
  if (!s.got_data()) return;
  if (goodsName) *goodsName = goods;
  if (specName) *specName = spec;
}

std::wstring GetWarehouseName(int warehouseId) {
  return TextById("select WarehouseName from g_cfg_warehouselist where WarehouseID=:WarehouseID",
                  "WarehouseID", warehouseId);
}

int GetWarehouseType(int warehouseId) {
  LookupCaches& c = Caches();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.warehouseTypes.find(warehouseId);
    if (it != c.warehouseTypes.end()) return it->second;
  }
  // Two threads that miss together both run the query, and the later one simply stores its result
  // over the first. A 0 for an unknown warehouse is kept too, until the reset.
  const int type = LoadWarehouseType(warehouseId);
  std::lock_guard<std::mutex> lock(c.mutex);
  c.warehouseTypes[warehouseId] = type;
  return type;
}

WarehouseTypeEntry GetWarehouseTypeByKey(const std::wstring& cacheKey, int warehouseId) {
  LookupCaches& c = Caches();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.warehouseTypesByKey.find(cacheKey);
    // Each key remembers one warehouse only. If a key holds warehouse 3 and 5 is asked for, the
    // entry does not match, is read anew and then replaces the one for 3.
    if (it != c.warehouseTypesByKey.end() && it->second.WarehouseID == warehouseId) return it->second;
  }
  WarehouseTypeEntry e{warehouseId, LoadWarehouseType(warehouseId)};
  std::lock_guard<std::mutex> lock(c.mutex);
  c.warehouseTypesByKey[cacheKey] = e;
  return e;
}

void ClearWarehouseTypeCache() {
  // Empties only the map by key; the types kept by warehouse id stay until the login state is
  // reset.
  std::lock_guard<std::mutex> lock(Caches().mutex);
  Caches().warehouseTypesByKey.clear();
}

std::vector<json::value> GetSpecOptions(int classId) {
  LookupCaches& c = Caches();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.specOptions.find(classId);
    if (it != c.specOptions.end()) return it->second;
  }
  std::vector<json::value> options;
  {
    int id = 0;
    std::wstring no, name;
    soci::indicator idInd, noInd, nameInd;
    int cls = classId;
    soci::statement st =
        (PrepareSql(*CreateDbConnection(), "select_specname_by_classID"), soci::into(id, idInd),
         soci::into(no, noInd), soci::into(name, nameInd), soci::use(cls, "OptionClassID"));
    // Executes without fetching, so the loop below receives the first row as well.
    st.execute();
    while (st.fetch()) {
      json::value m = json::value::make_map();
      m.set_item(L"optionname", json::value(name));
      // A null id becomes 0 instead of whatever the variable held from the row before.
      m.set_item(L"optionid", json::value(idInd == soci::i_ok ? id : 0));
      m.set_item(L"optionno", json::value(no));
      options.push_back(m);
    }
  }
  std::lock_guard<std::mutex> lock(c.mutex);
  // Reached only after every row was fetched: an error on the way raises and stores nothing, while
  // a class without options is kept as an empty list.
  c.specOptions[classId] = options;
  return options;
}

void ClearSpecOptionsCache() {
  std::lock_guard<std::mutex> lock(Caches().mutex);
  Caches().specOptions.clear();
}

// An unreadable map gives an empty code instead of an exception.
std::wstring GetErpLogisticCode(int logisticId) {
  try {
    return FieldTransform::GetMapValue("transform_common__get_erplogisticcode",
                                       "common__get_logistic_erplogisticcode")
        ->GetValue(logisticId);
  } catch (...) {
    return std::wstring();
  }
}

// Errors of the query itself are raised to the caller; they do not count as an invalid number.
bool IsValidLogisticNo(const std::wstring& waybillNo, int logisticId) {
  std::string pattern;
  int unchecked = 0;
  soci::indicator patternInd = soci::i_null, uncheckedInd = soci::i_null;
  RunSql(*CreateDbConnection(),
         "SELECT RegMailNo, bUnChkRegExp FROM g_cfg_logisticlist WHERE LogisticID=:LogisticID"),
      soci::into(pattern, patternInd), soci::into(unchecked, uncheckedInd),
      soci::use(logisticId, "LogisticID");
  // No such company, a null pattern and an empty pattern all mean there is nothing to check
  // against, so any number passes.
  if (patternInd != soci::i_ok || pattern.empty()) return true;
  if (uncheckedInd == soci::i_ok && unchecked != 0) return true;
  // The pattern is data anyone with settings rights can edit: RE2 cannot take
  // exponential time on any pattern, and one it cannot compile accepts nothing.
  RE2::Options options;
  // Keeps RE2 from writing a log entry for each pattern it cannot compile; that case is handled by
  // the test below.
  options.set_log_errors(false);
  RE2 re(pattern, options);
  if (!re.ok()) return false;
  // The whole number must match, not a part of it: the pattern [0-9]{12} refuses 13 digits. The
  // text is converted because RE2 reads UTF-8 by default.
  return RE2::FullMatch(qv::WideToUtf8(waybillNo), re);
}

}  // namespace BasicTools
