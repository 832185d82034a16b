#include "db/localconfig/region_sync.h"

#include <cstdlib>
#include <string>

#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"

namespace {

enum class Cell { kInt, kText };

struct RegionCopy {
  const char* deleteSql;
  // Paged by LIMIT: without a stable order a page boundary may skip or repeat rows.
  const char* selectSql;
  const char* insertSql;
  // Server columns in the order of the insert's values.
  const char* columns[11];
};

constexpr Cell kCells[11] = {Cell::kInt,  Cell::kInt,  Cell::kText, Cell::kInt,  Cell::kText, Cell::kInt,
                             Cell::kText, Cell::kText, Cell::kText, Cell::kText, Cell::kInt};

const RegionCopy kCopies[] = {
    {"delete from province", "select * from province ORDER BY SerialID, ProvinceID",
     "insert into province(SerialID,ProvinceID,ProvinceName,CountryID,ProvinceType,ProvinceTypeNum,ShortName,"
     "Spell,AreaID,PostCode,LEVEL) values(:SerialID,:ProvinceID,:ProvinceName,:CountryID,:ProvinceType,"
     ":ProvinceTypeNum,:ShortName,:Spell,:AreaID,:PostCode,:LEVEL)",
     {"SerialID", "ProvinceID", "ProvinceName", "CountryID", "ProvinceType", "ProvinceTypeNum", "ShortName",
      "Spell", "AreaID", "PostCode", "Level"}},
    {"delete from city", "select * from city ORDER BY RecID",
     "insert into city(RecID, CityID, CityName, ProvinceID, CityType, CityTypeNum, ShortName, Spell, AreaID, "
     "PostCode, Level) values(:RecID, :CityID, :CityName, :ProvinceID, :CityType, :CityTypeNum, :ShortName, "
     ":Spell, :AreaID, :PostCode, :Level)",
     {"RecID", "CityID", "CityName", "ProvinceID", "CityType", "CityTypeNum", "ShortName", "Spell", "AreaID",
      "PostCode", "Level"}},
    {"delete from district", "select * from district ORDER BY RecID",
     "insert into district(RecID, DistrictID, DistrictName, CityID, DistrictType, DistrictTypeNum, ShortName, "
     "Spell, AreaID, PostCode,Level) values(:RecID, :DistrictID, :DistrictName, :CityID, :DistrictType, "
     ":DistrictTypeNum, :ShortName, :Spell, :AreaID, :PostCode,:Level)",
     {"RecID", "DistrictID", "DistrictName", "CityID", "DistrictType", "DistrictTypeNum", "ShortName", "Spell",
      "AreaID", "PostCode", "Level"}},
};

void CopyTable(soci::session& local, const RegionCopy& copy) {
  local << copy.deleteSql;
  int ints[11] = {};
  std::string texts[11];
  soci::statement insert(local);
  for (int i = 0; i < 11; ++i) {
    if (kCells[i] == Cell::kInt) {
      insert.exchange(soci::use(ints[i]));
    } else {
      insert.exchange(soci::use(texts[i]));
    }
  }
  insert.alloc();
  insert.prepare(copy.insertSql);
  insert.define_and_bind();
  ForEachServerRowPaged(
      [&](const soci::row& r) {
        // Every cell is read before anything is written: a null or mistyped cell
        // raises here and the row is not half inserted.
        for (int i = 0; i < 11; ++i) {
          if (kCells[i] == Cell::kInt) {
            ints[i] = db::RowGet<int>(r, copy.columns[i]);
          } else {
            texts[i] = db::RowGet<std::string>(r, copy.columns[i]);
          }
        }
        insert.execute(true);
        return true;
      },
      copy.selectSql);
}

}  // namespace

void SyncRegionTables() {
  int serverVersion = 0;
  {
    std::string text;
    soci::indicator ind = soci::i_null;
    RunSql(*CreateDbConnection(), "select CfgValue from g_cfg_sys where CfgKey='version_location'"),
        soci::into(text, ind);
    if (ind == soci::i_ok) serverVersion = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
  }
  soci::session& local = LocalConfigSession();
  // A server without the setting (or with 0) has its tables copied at every login.
  if (serverVersion != 0) {
    int localVersion = 0;
    local << "select value from config where key='version_location'", soci::into(localVersion);
    if (localVersion >= serverVersion) return;
  }
  // All or nothing: a copy that stops half-way keeps the old tables and version,
  // and the next login repeats it.
  soci::transaction tr(local);
  for (const RegionCopy& copy : kCopies) CopyTable(local, copy);
  local << "insert or replace into config(key, value) values('version_location', ?)", soci::use(serverVersion);
  tr.commit();
}
