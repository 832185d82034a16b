// Every catalog statement (and its count statement) prepares on the server's
// schema, except those that server/catalog-exceptions.txt lists with a reason.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "db/catalog/sql_catalog.h"
#include "support/test_db.h"
#include "support/dti_mariadb_executor.h"

namespace {

// Markers the client replaces before a text runs, and the neutral values they
// get here. "0" fits both an id list and a quoted text; a filter marker standing
// for a whole id list gets one id.
const std::pair<const char*, const char*> kMarkers[] = {
    {"($WHERE$)", "(0)"}, {"IN $WHERE$", "IN (0)"}, {"$WHERE$", ""},      {"$where$", "0"}, {"$TRADEIDS$", "0"},
    {"$PRINTNAME$", "0"}, {"$MPID$", "0) MasterPostID"}, {"%GoodsInfo%", "'' AS GoodsInfo"},  {"$ProviderID$", "0"},
};

// Markers are replaced in table order, and find is case-sensitive. The longer forms holding
// $WHERE$ must stay ahead of the bare one: "IN $WHERE$" becomes "IN (0)", whereas the bare rule
// run first would leave a dangling "IN". The search restarts at the beginning after a replacement,
// so a value must not contain its own marker, or the loop would not end.
std::string Neutral(std::string sql) {
  for (const auto& [marker, value] : kMarkers) {
    for (size_t at; (at = sql.find(marker)) != std::string::npos;)
      sql.replace(at, std::strlen(marker), value);
  }
  return sql;
}

// entry ("<key>" or "<key>.count") -> reason
std::map<std::string, std::string> ParseExceptions(std::istream& in, std::vector<std::string>* problems) {
  std::map<std::string, std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    // The '#' counts as a comment sign only in the first column.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string entry, reason;
    ls >> entry;
    std::getline(ls, reason);
    // For a reason made only of blanks, find_first_not_of returns npos; std::min turns that into
    // the full length, so the whole text is erased and the reason counts as missing.
    reason.erase(0, std::min(reason.size(), reason.find_first_not_of(" \t")));
    if (reason.empty()) problems->push_back(entry + ": listed without a reason");
    // The entry is kept even without a reason, so it still excuses its statement, and it can be
    // reported a second time if the catalog lacks it. A repeated entry keeps its last reason.
    out[entry] = reason;
  }
  return out;
}

// One text to prepare, under the name the exceptions list uses for it. The strings are copies, so
// nothing here points into the catalog records.
struct Statement {
  std::string entry;
  std::string sql;
};

// Prepares each statement; returns what must fail the check.
std::vector<std::string> CheckStatements(qvtest::DtiMariadbExecutor& db,
                                         const std::vector<Statement>& statements,
                                         std::istream& exception_list) {
  std::vector<std::string> problems;
  // This map is used up as the check runs: an entry is erased when its statement comes by, and
  // what is left at the end matches no statement.
  auto exceptions = ParseExceptions(exception_list, &problems);
  // Matches a marker of letters and underscores between two dollar signs. It runs after Neutral,
  // so a hit is a marker that kMarkers does not know, such as $ORDERIDS$.
  const std::regex leftover(R"(\$[A-Za-z_]+\$)");
  for (const auto& [entry, sql] : statements) {
    const std::string text = Neutral(sql);
    std::smatch m;
    std::pair<int, std::string> result;
    // A text with an unknown marker is not sent to the server. The code -1 makes it count as
    // failed, so the exceptions list can excuse it like a server error.
    if (std::regex_search(text, m, leftover))
      result = {-1, "marker " + m.str() + " has no neutral value in this check"};
    else
      result = db.Prepare(text);
    auto listed = exceptions.find(entry);
    if (listed != exceptions.end()) {
      // Code 0 means the text prepared. A listed statement that prepares is itself a problem,
      // which keeps the exceptions list from outliving its reasons.
      if (result.first == 0)
        problems.push_back(entry + ": prepares now; remove it from server/catalog-exceptions.txt");
      // Erased whether or not the statement failed, so that the last loop does not report it as
      // unknown. Entries therefore have to be unique among the statements: a second one of the
      // same name would find no exception left.
      exceptions.erase(listed);
    } else if (result.first != 0) {
      problems.push_back(entry + ": " + std::to_string(result.first) + " " + result.second);
    }
  }
  for (const auto& [entry, reason] : exceptions)
    problems.push_back(entry +
                       ": listed in server/catalog-exceptions.txt but the catalog has no such statement");
  return problems;
}

TEST(CatalogCheck, EveryStatementPreparesOnTheServerSchema) {
  // The catalog has to be loaded before its keys are walked.
  LoadSqlCatalog();
  std::vector<Statement> statements;
  for (const char* key : CatalogKeys()) {
    const SqlCatalogRecord* rec = FindCatalogRecord(key);
    if (!rec) continue;
    if (*rec->Sql) statements.push_back({key, rec->Sql});
    // The count statement is an entry of its own, so excusing "<key>" does not excuse
    // "<key>.count".
    if (rec->CountSql && *rec->CountSql) statements.push_back({std::string(key) + ".count", rec->CountSql});
  }
  // Without this, a catalog that yields no text would leave nothing to prepare and the check would
  // pass unless the exceptions list had entries.
  ASSERT_FALSE(statements.empty());
  qvtest::DtiMariadbExecutor db(qvtest::TestDb());
  std::ifstream exceptions(QV_SOURCE_DIR "/server/catalog-exceptions.txt");
  ASSERT_TRUE(exceptions) << "server/catalog-exceptions.txt is missing";
  // One failure per problem, so a single run names them all.
  for (const auto& p : CheckStatements(db, statements, exceptions)) ADD_FAILURE() << p;
}

TEST(CatalogCheck, ReportsNewFailuresAndExceptionsThatNoLongerApply) {
  qvtest::DtiMariadbExecutor db(qvtest::TestDb());
  const std::vector<Statement> statements = {
      {"good", "select TradeNO from g_trade_tradelist where TradeID in ($where$) and ShopID=:ShopID $WHERE$"},
      {"good.count", "select count(1) from g_trade_tradelist where TRUE $WHERE$"},
      {"call_stub", "CALL SP_TRADE_QUERY(:query)"},
      {"misspelt", "select TradeNO from g_trade_Tradelist"},
      {"excused", "select nope from g_trade_tradelist"},
      {"fixed", "select TradeNO from g_trade_tradelist"},
      {"odd_marker", "select 1 from g_trade_tradelist where TradeID in ($ORDERIDS$)"},
  };
  // Together with the statements this gives six problems: misspelt, fixed, gone and odd_marker
  // once, and bare twice, for its missing reason and for its missing statement. The excused entry
  // fails as listed and adds none.
  std::istringstream list(
      "# comment\n"
      "excused   column to be added with the returns issue\n"
      "fixed     was broken before\n"
      "gone      the record was removed\n"
      "bare\n");
  const auto problems = CheckStatements(db, statements, list);
  // rfind with position 0 matches only at the start of the text, so the entry name has to open the
  // problem; the second part may stand anywhere in it.
  auto has = [&](const std::string& start, const std::string& part) {
    for (const auto& p : problems)
      if (p.rfind(start, 0) == 0 && p.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_EQ(problems.size(), 6u) << ::testing::PrintToString(problems);
  // 1146 is MariaDB's error for a table that does not exist. The name differs from the real one
  // only in its capital T, so this case needs a server that tells table names apart by case.
  EXPECT_TRUE(has("misspelt: 1146", "g_trade_Tradelist"));
  EXPECT_TRUE(has("fixed:", "prepares now"));
  EXPECT_TRUE(has("gone:", "no such statement"));
  EXPECT_TRUE(has("bare:", "without a reason"));
  EXPECT_TRUE(has("bare:", "no such statement"));
  EXPECT_TRUE(has("odd_marker:", "$ORDERIDS$"));
}

}  // namespace
