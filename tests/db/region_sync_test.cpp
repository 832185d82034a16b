// The local copy of the server's region tables, against the dti test peer and a
// real configuration file.
#include "db/localconfig/region_sync.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "support/peer_db.h"
#include "support/test_paths.h"

namespace {

// A server behind the dti peer and a workstation file holding an earlier copy at
// version 5.
class RegionWorld {
 public:
  // Opening comes first because it creates the local tables that the inserts below fill.
  RegionWorld() {
    OpenLocalConfigDb("sqlite3://synchronous=full timeout=10 db=" + (dir_ / "config.qvx").string());
    // The server declares its columns in another order than the local tables, AreaID second in
    // city for instance, so a copy that went by position would put values in the wrong columns.
    peer_.db().Exec(R"(
      create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));
      create table province(AreaID VARCHAR(255), CountryID INT, ProvinceID INT, SerialID INT, LEVEL INT,
                            PostCode VARCHAR(255), ProvinceName VARCHAR(255), ProvinceType VARCHAR(255),
                            ProvinceTypeNum INT, ShortName VARCHAR(255), Spell VARCHAR(255));
      create table city(RecID INTEGER PRIMARY KEY, AreaID VARCHAR(255), CityID INT, ProvinceID INT,
                        CityName VARCHAR(255), CityType VARCHAR(255), CityTypeNum INT, Level INT,
                        PostCode VARCHAR(255), ShortName VARCHAR(255), Spell VARCHAR(255));
      create table district(RecID INTEGER PRIMARY KEY, AreaID VARCHAR(255), CityID INT, DistrictID INT,
                            DistrictName VARCHAR(255), DistrictType VARCHAR(255), DistrictTypeNum INT, Level INT,
                            PostCode VARCHAR(255), ShortName VARCHAR(255), Spell VARCHAR(255));
    )");
    // What an earlier copy left on the workstation.
    auto& s = LocalConfigSession();
    s << "insert into province(SerialID, ProvinceID, ProvinceName, CountryID) values(1, 99, '旧省', 86)";
    s << "insert into city(RecID, CityID, CityName, ProvinceID) values(1, 9901, '旧市', 99)";
    s << "insert into district(RecID, DistrictID, DistrictName, CityID) values(1, 990101, '旧区', 9901)";
    // The server's version is compared with this 5. It is a separate row from the version key that
    // is checked when the file is opened.
    s << "insert or replace into config(key, value) values('version_location', 5)";
  }
  // The body runs before dir_ is destroyed, so the file is closed first. A loop that builds one
  // world per case also needs the shared session free for the next.
  ~RegionWorld() { CloseLocalConfigDb(); }

  // Server tables with `n` rows each; ids and names derive from the row number.
  void ServerRows(int provinces, int cities, int districts) {
    // The recursive select numbers the rows 1 to n, but it yields row 1 even when n is 0. The
    // closing condition n > 0 drops that row, so 0 leaves the table empty.
    auto fill = [&](const std::string& table, const std::string& columns, const std::string& values, int n) {
      peer_.db().Exec("with recursive k(i) as (select 1 union all select i + 1 from k where i < " +
                      std::to_string(n) + ") insert into " + table + "(" + columns + ") select " + values +
                      " from k where " + std::to_string(n) + " > 0");
    };
    // Province rows arrive in reverse key order: the copy must still see each once.
    fill("province", "SerialID, ProvinceID, ProvinceName, CountryID, ProvinceType, ProvinceTypeNum, "
         "ShortName, Spell, AreaID, PostCode, LEVEL",
         "1000 - i, 10 + i, '省' || i, 86, '省', 1, 'P' || i, 'sheng', 'A' || i, '1000' || i, 1", provinces);
    // Cities all belong to province 11 and districts to city 1001, the ids that row 1 of the
    // parent table gets.
    fill("city", "RecID, CityID, CityName, ProvinceID, CityType, CityTypeNum, ShortName, Spell, AreaID, PostCode, Level",
         "i, 1000 + i, '市' || i, 11, '市', 2, 'C' || i, 'shi', 'A' || i, '2000' || i, 2", cities);
    fill("district",
         "RecID, DistrictID, DistrictName, CityID, DistrictType, DistrictTypeNum, ShortName, Spell, AreaID, "
         "PostCode, Level",
         "i, 100000 + i, '区' || i, 1001, '区', 3, 'D' || i, 'qu', 'A' || i, '3000' || i, 3", districts);
  }
  // Not calling this leaves the server without a version row, which is a case of its own. CfgKey
  // is unique, so one world can take only one such row.
  void ServerVersion(const char* value) {
    peer_.db().Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('version_location', '") + value +
                    "')");
  }

  // A table's whole content, for before/after comparisons.
  std::string Dump(const std::string& table) {
    // Ordered by the first column, so that dumps do not depend on the order in which rows were
    // stored.
    std::string out;
    soci::rowset<soci::row> rows = LocalConfigSession().prepare << "select * from " + table + " order by 1";
    for (const soci::row& r : rows) {
      for (std::size_t i = 0; i < r.size(); ++i) {
        // Asked first, because get without a default raises on a null cell. Writing null also
        // keeps it apart from an empty text, which leaves nothing before the bar.
        if (r.get_indicator(i) == soci::i_null) {
          out += "null";
        } else if (r.get_properties(i).get_data_type() == soci::dt_string) {
          out += r.get<std::string>(i);
        } else if (r.get_properties(i).get_data_type() == soci::dt_integer) {
          out += std::to_string(r.get<int>(i));
        } else {
          out += std::to_string(r.get<long long>(i));
        }
        out += '|';
      }
      out += '\n';
    }
    return out;
  }
  int Count(const std::string& table) {
    int n = -1;
    LocalConfigSession() << "select count(*) from " + table, soci::into(n);
    return n;
  }
  std::string LocalVersion() {
    std::string v = "(none)";
    LocalConfigSession() << "select value from config where key='version_location'", soci::into(v);
    return v;
  }

  qvtest::TempDir dir_;
  qvtest::PeerDb peer_;
};

// Builds a fresh world for each test; the table of cases below uses plain TEST and makes one world
// per case instead.
class RegionSyncTest : public ::testing::Test, public RegionWorld {};

TEST(RegionSync, VersionsDecideWhetherTheTablesAreReplaced) {
  // The workstation starts at 5: a server at 5 or 4 changes nothing, and 6 is copied. A server at
  // 0 is copied although 0 is below 5, and a missing row counts as 0, which is also what is stored
  // afterwards.
  struct Case {
    const char* server;  // null: no row on the server
    bool copied;
    const char* localAfter;
  } cases[] = {
      {"5", false, "5"},
      {"4", false, "5"},
      {"6", true, "6"},
      {nullptr, true, "0"},
      {"0", true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server ? c.server : "(no row)");
    RegionWorld w;
    w.ServerRows(3, 2, 4);
    if (c.server) w.ServerVersion(c.server);
    // Leaves only what the sync sends in Statements().
    w.peer_.ClearStatements();

    SyncRegionTables();

    EXPECT_EQ(w.LocalVersion(), c.localAfter);
    const auto sql = w.peer_.Statements();
    if (!c.copied) {
      // Only the server's version was asked for.
      ASSERT_EQ(sql.size(), 1u);
      // The constructor's row is untouched: the four columns it set, then seven nulls.
      EXPECT_EQ(w.Dump("province"), "1|99|旧省|86|null|null|null|null|null|null|null|\n");
      EXPECT_EQ(w.Count("city"), 1);
      EXPECT_EQ(w.Count("district"), 1);
      continue;
    }
    EXPECT_EQ(w.Count("province"), 3);
    EXPECT_EQ(w.Count("city"), 2);
    EXPECT_EQ(w.Count("district"), 4);
    EXPECT_EQ(w.Dump("city"),
              "1|1001|市1|11|市|2|C1|shi|A1|20001|2|\n"
              "2|1002|市2|11|市|2|C2|shi|A2|20002|2|\n");
    int oldRows = -1;
    LocalConfigSession() << "select count(*) from district where DistrictName='旧区'", soci::into(oldRows);
    EXPECT_EQ(oldRows, 0);
    std::string province;
    // SerialID 999 is row 1, from 1000 - 1, so the name ends in 1 and the post code is 1000
    // followed by 1.
    LocalConfigSession() << "select ProvinceName || '/' || LEVEL || '/' || PostCode from province where SerialID=999",
        soci::into(province);
    EXPECT_EQ(province, "省1/1/10001");
  }
}

TEST_F(RegionSyncTest, PagesOfAHundredInKeyOrderUntilAnEmptyPage) {
  ServerVersion("6");
  // A short page does not end the reading, only an empty one does: 101 districts take pages of
  // 100, 1 and 0 rows, and 100 provinces need a second, empty page. No cities means a single
  // query, and the old local city goes as well.
  ServerRows(100, 0, 101);
  peer_.ClearStatements();

  SyncRegionTables();

  EXPECT_EQ(peer_.Statements(),
            (std::vector<std::string>{
                "select CfgValue from g_cfg_sys where CfgKey='version_location'",
                "select * from province ORDER BY SerialID, ProvinceID LIMIT 100",
                "select * from province ORDER BY SerialID, ProvinceID LIMIT 100,100",
                "select * from city ORDER BY RecID LIMIT 100",
                "select * from district ORDER BY RecID LIMIT 100",
                "select * from district ORDER BY RecID LIMIT 100,100",
                "select * from district ORDER BY RecID LIMIT 200,100",
            }));
  EXPECT_EQ(Count("province"), 100);
  EXPECT_EQ(Count("city"), 0);
  EXPECT_EQ(Count("district"), 101);
  int distinct = 0;
  // The row count alone would not show a province read twice in place of one skipped.
  LocalConfigSession() << "select count(distinct ProvinceID) from province", soci::into(distinct);
  EXPECT_EQ(distinct, 100);
  EXPECT_EQ(LocalVersion(), "6");
}

// A bad row late in the last table: nothing of the copy stays, the old tables and
// version do, so the next login copies again.
TEST_F(RegionSyncTest, AFailedCopyLeavesTheOldTablesAndVersionWhole) {
  ServerVersion("6");
  // District 130 falls on the second page of the last table, so the failure comes after provinces
  // and cities have been read.
  ServerRows(120, 5, 150);
  const std::string before =
      Dump("province") + Dump("city") + Dump("district") + Dump("config");

  peer_.db().Exec("update district set PostCode = null where RecID = 130");
  try {
    SyncRegionTables();
    FAIL() << "no error";
  } catch (const soci::soci_error& e) {
    EXPECT_EQ(db::ErrorCode(e), 41);
  }
  EXPECT_EQ(Dump("province") + Dump("city") + Dump("district") + Dump("config"), before);
  EXPECT_EQ(LocalVersion(), "5");

  // A cell of another type than the copy reads is refused the same way.
  peer_.db().Exec("update district set PostCode = '1' where RecID = 130");
  // The replacement table holds the same values, but its CityID is BIGINT. The wider type alone
  // raises bad_cast, though the numbers would fit an int.
  peer_.db().Exec("alter table city rename to city_ok");
  peer_.db().Exec("create table city(RecID INT, CityID BIGINT, CityName VARCHAR(255), ProvinceID INT, "
                  "CityType VARCHAR(255), CityTypeNum INT, ShortName VARCHAR(255), Spell VARCHAR(255), "
                  "AreaID VARCHAR(255), PostCode VARCHAR(255), Level INT)");
  peer_.db().Exec("insert into city select RecID, CityID, CityName, ProvinceID, CityType, CityTypeNum, "
                  "ShortName, Spell, AreaID, PostCode, Level from city_ok");
  EXPECT_THROW(SyncRegionTables(), std::bad_cast);
  EXPECT_EQ(Dump("province") + Dump("city") + Dump("district") + Dump("config"), before);

  // Mended on the server: the next login copies everything.
  peer_.db().Exec("drop table city; alter table city_ok rename to city");
  // The local version is still 5, below the server's 6, so the ordinary comparison starts the copy
  // again.
  SyncRegionTables();
  EXPECT_EQ(LocalVersion(), "6");
  EXPECT_EQ(Count("province"), 120);
  EXPECT_EQ(Count("district"), 150);
}

}  // namespace
