// The pool of private servers the database cases run on: two holders at once get two
// servers, each on its own copy of the demo data, and a released slot is taken again.
#include <gtest/gtest.h>
#include <mysql.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/dti_mariadb_executor.h"
#include "support/test_db.h"

namespace qvtest {
namespace {

// One statement on the slot's server; the first column of its rows, ';'-joined.
std::string Query(MYSQL* db, const std::string& sql) {
  if (mysql_query(db, sql.c_str()) != 0) throw std::runtime_error(sql + ": " + mysql_error(db));
  std::string out;
  if (MYSQL_RES* r = mysql_store_result(db)) {
    while (MYSQL_ROW row = mysql_fetch_row(r)) out += std::string(row[0] ? row[0] : "NULL") + ";";
    mysql_free_result(r);
  }
  return out;
}

// Marks the slot's scratch database with `mark` and says what it then holds, once the
// other holder has marked its own: a shared database would show the other's mark.
std::string MarkAndLook(const TestDbSlot& slot, const std::string& mark, std::promise<void>& marked,
                        std::shared_future<void> otherMarked) {
  const MariadbTarget t = MariadbTarget::FromDevDb(slot.folder(), "qvtest");
  MYSQL* db = mysql_init(nullptr);
  if (!mysql_real_connect(db, nullptr, t.user.c_str(), t.password.c_str(), t.database.c_str(), 0, t.socket.c_str(), 0)) {
    const std::string e = mysql_error(db);
    mysql_close(db);
    marked.set_value();
    return "no connection: " + e;
  }
  std::string seen;
  bool told = false;
  try {
    Query(db, "CREATE TABLE IF NOT EXISTS pool_probe (mark VARCHAR(40) NOT NULL)");
    Query(db, "DELETE FROM pool_probe");
    Query(db, "INSERT INTO pool_probe (mark) VALUES ('" + mark + "')");
    marked.set_value();
    told = true;
    otherMarked.wait();
    seen = Query(db, "SELECT mark FROM pool_probe ORDER BY mark");
    if (Query(db, "SELECT COUNT(*) FROM quorv.g_goods_goodslist") == "0;") seen += "no demo goods;";
    Query(db, "DROP TABLE pool_probe");
  } catch (const std::exception& e) {
    seen += e.what();
    if (!told) marked.set_value();
  }
  mysql_close(db);
  return seen;
}

TEST(TestDbPool, TwoHoldersAtOnceEachSeeOnlyTheirOwnRows) {
  std::promise<void> aMarked, bMarked;
  std::shared_future<void> aDone = aMarked.get_future().share(), bDone = bMarked.get_future().share();
  std::string aFolder, bFolder;
  // both take their slot and start its server at the same time
  auto a = std::async(std::launch::async, [&] {
    TestDbSlot slot;
    aFolder = slot.folder();
    return MarkAndLook(slot, "holder-a", aMarked, bDone);
  });
  auto b = std::async(std::launch::async, [&] {
    TestDbSlot slot;
    bFolder = slot.folder();
    return MarkAndLook(slot, "holder-b", bMarked, aDone);
  });
  EXPECT_EQ(a.get(), "holder-a;");
  EXPECT_EQ(b.get(), "holder-b;");
  EXPECT_NE(aFolder, bFolder);
  EXPECT_NE(MariadbTarget::FromDevDb(aFolder).socket, MariadbTarget::FromDevDb(bFolder).socket);
}

TEST(TestDbPool, AReleasedSlotIsTakenAgainAndAHeldOneIsNot) {
  const std::string mine = TestDbFolder();  // this process's own slot stays held
  int first = -1;
  {
    TestDbSlot a;
    first = a.index();
    EXPECT_NE(a.folder(), mine);
    TestDbSlot b;
    EXPECT_NE(b.index(), first);
  }
  // Other test processes take slots meanwhile (the first free one each), so what is
  // proved is that this process no longer holds the slot's lock (/proc/locks names the
  // holder of each lock by its pid), not which index the next taker gets.
  struct stat st {};
  const std::string lock = TestDbSlot::DefaultPool() + "/slot-" + std::to_string(first) + ".lock";
  ASSERT_EQ(::stat(lock.c_str(), &st), 0) << lock;
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    if (line.find(inode) == std::string::npos) continue;
    std::istringstream fields(line);
    std::string n, kind, advisory, mode;
    long pid = 0;
    fields >> n >> kind >> advisory >> mode >> pid;
    EXPECT_NE(pid, static_cast<long>(::getpid())) << "the released slot is still held: " << line;
  }
  TestDbSlot again;
  EXPECT_NE(again.folder(), mine);
}

}  // namespace
}  // namespace qvtest
