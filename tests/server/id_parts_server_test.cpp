// Rows for a long id list read in parts on the private MariaDB: rows too large for the
// sizes measured so far are read again in halves, a row larger than a frame is
// refused, and either way the session serves the next statement.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "db/sql/id_parts.h"
#include "db/sql/row_cells.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {
namespace {

class IdPartsOnServer : public AdminOnServer {
 protected:
  // Rows of `bytes` bytes for the ids 1..300 that are asked for.
  static IdPartsRead Read(std::vector<int>& seen, std::vector<std::size_t>& sizes, int bytes) {
    IdPartsRead read;
    read.statement = [bytes](soci::session&, const std::string& ids) {
      return "WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 300) SELECT i, "
             "REPEAT(SHA2(i, 256), " + std::to_string(bytes / 64) + ") FROM n WHERE i IN (" + ids + ") ORDER BY i";
    };
    read.onRow = [&seen, &sizes](const soci::row& r) {
      seen.push_back(db::CellInt(r, 0));
      sizes.push_back(db::CellText(r, 1).size());
    };
    return read;
  }
  std::vector<std::string> One() { return Column("SELECT 1"); }
};

TEST_F(IdPartsOnServer, PartsTooLargeAreReadAgainInHalvesAndEveryRowComesOnce) {
  std::vector<int> ids;
  for (int i = 1; i <= 300; ++i) ids.push_back(i);
  const struct {
    const char* name;
    int bytes;  // per row
    std::size_t firstPart;
  } cases[] = {
      {"small rows in few parts", 100, 200},
      // 200 rows of 19.2 KB pass the frame: two halves, then parts of a quarter frame
      {"large rows from a first part past the frame", 19200, 200},
      {"one id at a time", 19200, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> seen;
    std::vector<std::size_t> sizes;
    IdPartsRead read = Read(seen, sizes, c.bytes);
    read.firstPart = c.firstPart;
    ReadInIdParts(s_, ids, read);
    EXPECT_EQ(seen, ids);
    for (std::size_t size : sizes) EXPECT_EQ(size, static_cast<std::size_t>(c.bytes / 64 * 64));
    EXPECT_EQ(One(), (std::vector<std::string>{"1"}));
  }
}

TEST_F(IdPartsOnServer, ARowLargerThanAFrameIsRefusedAndTheSessionServesTheNext) {
  std::vector<int> seen;
  std::vector<std::size_t> sizes;
  // 3.5 MB in one row
  const IdPartsRead read = Read(seen, sizes, 3500 * 1024);
  try {
    ReadInIdParts(s_, {1, 2}, read);
    ADD_FAILURE() << "a row past the frame was read";
  } catch (const IdRowsTooLarge& e) {
    EXPECT_EQ(e.id, 1);
  }
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(One(), (std::vector<std::string>{"1"}));
}

TEST_F(IdPartsOnServer, AnIdNamedTwiceBringsItsRowsOnce) {
  std::vector<int> ids, seen;
  for (int i = 1; i <= 30; ++i) ids.push_back(i);
  for (int i = 30; i >= 1; --i) ids.push_back(i);
  std::vector<std::size_t> sizes;
  IdPartsRead read = Read(seen, sizes, 64);
  read.firstPart = 7;
  ReadInIdParts(s_, ids, read);
  EXPECT_EQ(seen, std::vector<int>(ids.begin(), ids.begin() + 30));
}

TEST(IdParts, SplitIdsKeepsTheOrderInPartsOfAtMostN) {
  EXPECT_EQ(UniqueIds({3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(SplitIds({1, 2, 3, 4, 5}, 2), (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5}}));
  EXPECT_EQ(SplitIds({1, 2}, 0), (std::vector<std::vector<int>>{{1}, {2}}));
  EXPECT_TRUE(SplitIds({}, 25).empty());
}

}  // namespace
}  // namespace qvtest
