/*
 * Drives the workstation's SQLite configuration file through one shared session. Opening creates a
 * missing file, adds missing tables and uses the stored version to decide whether the region
 * tables are rebuilt, so most tests change the file, reopen it and look at what survived. The rest
 * cover reading single values, files that cannot be opened, and taking the path out of a connect
 * string.
 */
#include "db/localconfig/local_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "db/soci/soci_adapter.h"
#include "support/test_paths.h"

namespace {

class LocalConfigTest : public ::testing::Test {
 protected:
  // Runs before dir_ is destroyed, so the database is closed while its folder still exists. It
  // also runs after an open that threw, when there is no session left to close.
  void TearDown() override { CloseLocalConfigDb(); }
  std::string Connect() const {
    return "sqlite3://synchronous=full timeout=10 db=" + (dir_ / "config.qvx").string();
  }
  // Stands for a restart: the version check and table creation happen in the open. The rebuild
  // test also calls it with nothing open yet.
  void Reopen() {
    CloseLocalConfigDb();
    OpenLocalConfigDb(Connect());
  }
  int Count(const std::string& table) {
    int n = -1;
    LocalConfigSession() << "select count(*) from " + table, soci::into(n);
    return n;
  }
  std::string Version() {
    std::string v = "(none)";
    LocalConfigSession() << "select value from config where key='version'", soci::into(v);
    return v;
  }
  // One row per table, linked by id: country 86, province 11, city 1101, district 110101. The
  // rebuild test relies on the four counts adding up to 4.
  void FillRegions() {
    auto& s = LocalConfigSession();
    s << "insert into country(ID, CountryID, CountryName) values(1, 86, '中国')";
    s << "insert into province(SerialID, ProvinceID, ProvinceName, CountryID) values(1, 11, '北京', 86)";
    s << "insert into city(RecID, CityID, CityName, ProvinceID) values(1, 1101, '北京市', 11)";
    s << "insert into district(RecID, DistrictID, DistrictName, CityID) values(1, 110101, '东城区', 1101)";
  }
  qvtest::TempDir dir_;
};

TEST_F(LocalConfigTest, MissingFileIsCreatedWithTablesAndVersion) {
  OpenLocalConfigDb(Connect());
  for (const char* t : {"config", "country", "province", "city", "district"}) {
    EXPECT_TRUE(LocalTableExists(t)) << t;
  }
  // The lookup is case-sensitive, although SQLite itself ignores case in table names.
  EXPECT_FALSE(LocalTableExists("City"));
  EXPECT_FALSE(LocalTableExists("regions"));
  EXPECT_EQ(Version(), "1");
  EXPECT_EQ(Count("country"), 0);

  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "config.qvx").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string mode;
  LocalConfigSession() << "PRAGMA journal_mode", soci::into(mode);
  EXPECT_EQ(mode, "wal");
  int sync = -1;
  LocalConfigSession() << "PRAGMA synchronous", soci::into(sync);
  EXPECT_EQ(sync, 2);  // FULL

  // Column names stay as the statement wrote them on this session.
  soci::row r;
  LocalConfigSession() << "select key, value from config", soci::into(r);
  EXPECT_EQ(r.get_properties(0).get_name(), "key");
}

TEST_F(LocalConfigTest, ReopenKeepsSettingsAndRegions) {
  OpenLocalConfigDb(Connect());
  const std::string size50 = "50";
  LocalConfigSession() << "insert or replace into config(key, value) values('local_pagesize_trade', ?)",
      soci::use(size50);
  FillRegions();
  Reopen();
  std::string size;
  LocalConfigSession() << "select value from config where key='local_pagesize_trade'", soci::into(size);
  EXPECT_EQ(size, "50");
  EXPECT_EQ(Count("district"), 1);
}

// Remembered values are read by a statement kept prepared for the open file: it reads
// the file that is open now, sees the session's writes, and leaves nothing open.
TEST_F(LocalConfigTest, StoredValuesComeFromTheOpenFileAndLeaveNothingOpen) {
  const auto write = [](const std::string& key, const std::string& value) {
    std::string k = key, v = value;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  };
  // Shows the return value and the output together: a false return must also leave the string as
  // it was.
  const auto read = [](const std::string& key) {
    std::string v = "(untouched)";
    return ReadLocalConfigValue(key, &v) ? v : "(none:" + v + ")";
  };
  OpenLocalConfigDb(Connect());
  write("k", "a");
  LocalConfigSession() << "insert or replace into config(key, value) values('nul', NULL)";
  EXPECT_EQ(read("k"), "a");
  EXPECT_EQ(read("missing"), "(none:(untouched))");
  EXPECT_EQ(read("nul"), "(none:(untouched))");
  // Asked again after a missing key and a NULL, to show that neither leaves the kept statement
  // stuck.
  EXPECT_EQ(read("k"), "a");

  // A read left on its row would keep the tables locked against a drop on the session.
  LocalConfigSession() << "create table scratch(a)";
  EXPECT_NO_THROW(LocalConfigSession() << "drop table scratch");
  write("k", "b");
  EXPECT_EQ(read("k"), "b");

  qvtest::TempDir another;
  CloseLocalConfigDb();
  EXPECT_ANY_THROW(read("k"));
  // The second file has no k, so a statement still tied to the first would answer b here.
  OpenLocalConfigDb("sqlite3://db=" + (another.path() / "config.qvx").string());
  EXPECT_EQ(read("k"), "(none:(untouched))");
  write("k", "elsewhere");
  EXPECT_EQ(read("k"), "elsewhere");
  Reopen();
  EXPECT_EQ(read("k"), "b");
}

TEST_F(LocalConfigTest, RegionTablesAreRebuiltOnlyForAMissingOrOldVersion) {
  struct Case {
    const char* stored;  // null: no version row
    bool rebuilt;
  };
  // Rebuilt when the text does not read as a number of at least 1, which covers abc and the empty
  // text. A leading blank is accepted, so " 2" reads as 2, and a higher version such as 7 is left
  // alone.
  const Case cases[] = {{"0", true}, {"abc", true}, {nullptr, true}, {"", true},
                        {"1", false}, {"7", false}, {" 2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    Reopen();
    FillRegions();
    LocalConfigSession() << "delete from config where key='version'";
    if (c.stored) {
      const std::string stored = c.stored;
      LocalConfigSession() << "insert into config(key, value) values('version', ?)", soci::use(stored);
    }
    Reopen();
    EXPECT_EQ(Count("country") + Count("province") + Count("city") + Count("district"), c.rebuilt ? 0 : 4);
    EXPECT_EQ(Version(), c.rebuilt ? "1" : c.stored);
    // Versions that are kept leave their rows behind; without these deletes the next pass would
    // not start from empty tables, and its total of 4 would not hold.
    LocalConfigSession() << "delete from country";
    LocalConfigSession() << "delete from province";
    LocalConfigSession() << "delete from city";
    LocalConfigSession() << "delete from district";
  }
}

TEST_F(LocalConfigTest, AMissingTableIsAddedWithoutTouchingTheOthers) {
  OpenLocalConfigDb(Connect());
  FillRegions();
  LocalConfigSession() << "drop table district";
  Reopen();
  EXPECT_TRUE(LocalTableExists("district"));
  EXPECT_EQ(Count("district"), 0);
  EXPECT_EQ(Count("city"), 1);
  EXPECT_EQ(Count("country"), 1);
}

TEST_F(LocalConfigTest, CorruptFileFailsWithoutLosingIt) {
  const auto path = dir_ / "config.qvx";
  // The file must not be empty, since SQLite takes an empty file for a new database; these 8192
  // bytes lack its header.
  std::string junk(8192, '\x5a');
  junk.replace(0, 13, "not a db file");
  qvtest::WriteFileBytes(path, junk);
  EXPECT_THROW(OpenLocalConfigDb(Connect()), soci::soci_error);
  EXPECT_EQ(qvtest::ReadFileBytes(path), junk);
  EXPECT_FALSE(LocalTableExists("config"));

  // The session is closed again, so a good file can be opened afterwards.
  const std::string other = "sqlite3://db=" + (dir_ / "other.qvx").string();
  OpenLocalConfigDb(other);
  EXPECT_TRUE(LocalTableExists("config"));
}

TEST_F(LocalConfigTest, MissingFolderFails) {
  // SQLite creates a missing file but not a missing folder.
  EXPECT_THROW(OpenLocalConfigDb("sqlite3://db=" + (dir_ / "no" / "config.qvx").string()), soci::soci_error);
}

TEST(LocalConfigPath, FromConnectString) {
  EXPECT_EQ(LocalConfigPathFromConnectString("sqlite3://synchronous=full timeout=10 db=/h/u/config.qvx"),
            "/h/u/config.qvx");
  // dbname works like db, and the quotes are dropped while the blank inside them stays.
  EXPECT_EQ(LocalConfigPathFromConnectString("sqlite3://dbname=\"/a b/c.qvx\" timeout=2"), "/a b/c.qvx");
  EXPECT_EQ(LocalConfigPathFromConnectString("sqlite3://timeout=10"), "");
}

}  // namespace
