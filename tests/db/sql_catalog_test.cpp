/*
 * Pins down the SQL catalog from two sides: lookups by key in the compiled catalog, and the Python
 * step that turns key lists and JSON records into C++ source. Keys and literal SQL go through the
 * same functions, so the lookup tests fix which texts count as keys and what a listed key without
 * a record gives. The transform tests change a registry shared by name and compare the function
 * pointers chosen per column. The build tests write small catalogs to a temporary folder, run one
 * interpreter over them and read back exit codes, messages and generated source.
 */
#include "db/catalog/sql_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "db/soci/db_error.h"
#include "support/test_paths.h"

namespace {

// Cuts at the first underscore, so "goods_mgr__all_goodslist" gives "goods". A key without an
// underscore comes back whole, because substr cuts an npos length down to the end of the text.
std::string Area(const std::string& key) { return key.substr(0, key.find('_')); }

TEST(SqlCatalogKeys, ListIsCompleteSortedAndUnique) {
  auto keys = CatalogKeys();
  // Adding a key means changing this total and, if its area is in the table below, that area's
  // count too.
  ASSERT_EQ(keys.size(), 2632u);
  std::map<std::string, int> perArea;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) {
      // Strictly less fails on equal neighbours as well, so one comparison covers both order and
      // duplicates. The conversion to std::string compares text; the bare pointers would compare
      // addresses.
      EXPECT_LT(std::string(keys[i - 1]), std::string(keys[i])) << "order or duplicate";
    }
    ++perArea[Area(keys[i])];
  }
  // Areas with four or more keys. Their counts add up to 2584, which leaves 48 keys for the small
  // areas counted below.
  const std::map<std::string, int> expected = {
      {"trade", 636},       {"goods", 362},        {"stock", 304},       {"money", 147},
      {"sellback", 144},    {"purchase", 140},     {"sta", 122},         {"setting", 104},
      {"common", 87},       {"customer", 67},      {"cfg", 63},          {"original", 57},
      {"api", 57},          {"servicescase", 43},  {"distri", 38},       {"repair", 27},
      {"crm", 27},          {"usercontrol", 21},   {"user", 20},         {"services", 15},
      {"interface", 14},    {"data", 12},          {"msg", 10},          {"logistic", 10},
      {"outerstock", 10},   {"rightcontrol", 8},   {"login", 7},         {"purchaseorder", 7},
      {"purchaseaorder", 7}, {"system", 5},        {"goodslack", 5},     {"select", 4},
      {"seetel", 4}};
  int small = 0;
  for (const auto& [area, n] : perArea) {
    auto it = expected.find(area);
    if (it != expected.end()) {
      EXPECT_EQ(n, it->second) << area;
    } else {
      ++small;
      EXPECT_TRUE(n >= 1 && n <= 3) << area << " " << n;
    }
  }
  EXPECT_EQ(small, 28);
  for (const char* k : {"goods_mgr__getfit_bystock_block", "trade_print__sndbill_trade_info_batch",
                        "trade_query__select_all_trades", "setting_get__pos_group_list",
                        "warehousename_all", "trade_chk__tradelist"}) {
    EXPECT_TRUE(IsCatalogKey(k)) << k;
  }
  // Looks like a key but is not on the list, so ResolveSql passes it on as statement text.
  EXPECT_FALSE(IsCatalogKey("sys_ext_cmd"));

  // The longest keys are still keys; a text one byte longer is not, nor is any SQL text.
  std::size_t longest = 0;
  // The greatest length has to be known before the second loop, which then tries every key of that
  // length, as several may tie.
  for (const char* k : keys) longest = std::max(longest, std::strlen(k));
  for (const char* k : keys) {
    if (std::strlen(k) != longest) continue;
    SCOPED_TRACE(k);
    EXPECT_TRUE(IsCatalogKey(k));
    // Takes a length, not a text, so it can only rule keys out; a true result still needs
    // IsCatalogKey.
    EXPECT_TRUE(MayBeCatalogKey(longest));
    EXPECT_FALSE(IsCatalogKey(std::string(k) + "x"));
    EXPECT_EQ(FindCatalogRecord(std::string(k) + "x"), nullptr);
  }
  EXPECT_FALSE(MayBeCatalogKey(longest + 1));
  // This record does have a count statement, so null here shows that its SQL text was not accepted
  // in place of its key.
  EXPECT_EQ(GetCatalogCountSql(std::string(GetCatalogSql("stock_io__stockoutlist_all"))), nullptr);
}

TEST(SqlCatalogLookups, FullRecordsResolve) {
  EXPECT_EQ(std::string(GetCatalogSql("trade_query__sort_trades2")), "CALL SP_TRADE_QUERY(:query)");
  const std::string byclass = GetCatalogSql("goods_mgr__all_goodslist_byclass");
  // The $WHERE$ marker and the spacing are still in place: the lookup returns the stored text and
  // fills nothing in.
  EXPECT_TRUE(byclass.ends_with(" where bBlockUp=0 AND bFit=0 $WHERE$  ORDER BY g.GoodsID ASC "));
  EXPECT_TRUE(byclass.starts_with("SELECT DISTINCT(g.GoodsID), GoodsNO, g.FlagID,"));

  // Captions are returned as stored; a reference is not followed here.
  EXPECT_STREQ(GetCatalogCaptions("goods_mgr__all_goodslist_byclass"), L"goods_mgr__all_goodslist");
  EXPECT_TRUE(std::wstring(GetCatalogCaptions("goods_mgr__all_goodslist"))
                  .starts_with(L"(GoodsNO,货品编号)(GoodsName,货品名称)"));
  EXPECT_EQ(GetCatalogCaptions("no_such_key"), nullptr);

  EXPECT_STREQ(GetCatalogDataColumns("goods_mgr__all_goodslist_byclass"), "FlagID");
  EXPECT_STREQ(GetCatalogDataColumns("stock_io__stockoutlist_all"), "Status,OperationType");
  // A reference is followed to the record it names.
  EXPECT_STREQ(GetCatalogDataColumns("trade_query__sort_trades2"),
               GetCatalogDataColumns("trade_query__select_all_trades"));
  EXPECT_EQ(GetCatalogDataColumns("select 1"), nullptr);
  // The SKU pickers' searches carry the row column of the full SKU list themselves.
  EXPECT_STREQ(GetCatalogDataColumns("goods_spec_select_filter"), "bMultiSpec");
  EXPECT_STREQ(GetCatalogDataColumns("goods_spec_multiple_select_filter"), "bMultiSpec");

  EXPECT_STREQ(GetCatalogCountSql("stock_io__stockoutlist_all"),
               " select count(1) from g_stock_stockout sout ");
  EXPECT_STREQ(GetCatalogCountSql("trade_log_list_time"),
               "SELECT COUNT(1) FROM g_trade_log WHERE TRUE $WHERE$ ");
  // The record exists but has no count statement, and that gives null just as an unknown key does.
  EXPECT_EQ(GetCatalogCountSql("goods_mgr__all_goodslist"), nullptr);
}

// ResolveSql has three outcomes: a key with a record gives its SQL, text that is no key comes back
// unchanged, and a listed key without a record raises an error instead of being sent to the
// database as SQL.
TEST(SqlCatalogLookups, UnknownTextRunsAsWrittenListedKeyWithoutRecordFails) {
  EXPECT_EQ(GetCatalogSql("select 1"), nullptr);
  EXPECT_EQ(ResolveSql("select 1"), "select 1");
  EXPECT_EQ(ResolveSql("sys_ext_cmd"), "sys_ext_cmd");
  EXPECT_EQ(ResolveSql("trade_query__sort_trades2"), "CALL SP_TRADE_QUERY(:query)");
  try {
    ResolveSql("trade__insert_trade_log");
    FAIL() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.code(), db::kErrUsage);
    // The message has to name the key, so that a failed call can be traced to its record.
    EXPECT_NE(std::string(e.what()).find("trade__insert_trade_log"), std::string::npos);
  }
}

// The tests compare this function and Status by address and do not call them. Their bodies differ,
// so a linker that folds identical functions cannot give both the same address.
std::wstring Tagged(const wchar_t* value, const char*, int, TransformRowRecord*, int, wchar_t**) {
  return std::wstring(L"W:") + (value ? value : L"");
}
std::wstring Status(const wchar_t*, const char*, int, TransformRowRecord*, int, wchar_t**) {
  return L"S";
}

TEST(SqlCatalogTransforms, ColumnTransformsFollowRecordsAndRules) {
  LoadSqlCatalog();
  RegisterFieldTransform("warehouse", &Tagged);
  RegisterFieldTransform("trade_status", &Status);
  // Reused by the calls below, whose column counts differ, so the comparisons also show that a
  // call replaces the old contents instead of appending to them.
  std::vector<FieldTransformFn> out;

  // A record naming another record's list; every other column gets the default.
  GetColumnTransforms(nullptr, out, "goods_mgr__all_goodslist_byclass",
                      {"GoodsNO", "GWIDList", "gwidlist"});
  // One function per column, in column order. GWIDList is mapped to "warehouse" and so gets
  // Tagged; gwidlist differs only in case and gets the default.
  EXPECT_EQ(out, (std::vector<FieldTransformFn>{&DefaultFieldTransform, &Tagged,
                                                &DefaultFieldTransform}));

  // The record's own list wins over the page's explicit list.
  GetColumnTransforms("(GoodsNO,trade_status)", out, "goods_mgr__all_goodslist", {"GoodsNO", "GWIDList"});
  // If the two lists were merged, GoodsNO would get Status. The default shows that the explicit
  // list is ignored as a whole.
  EXPECT_EQ(out, (std::vector<FieldTransformFn>{&DefaultFieldTransform, &Tagged}));

  struct Case {
    const char* explicitList;
    std::vector<std::string> columns;
    std::vector<FieldTransformFn> expected;
  };
  // In "(,A,trade_status)" the column part takes one character before it looks for a comma, so the
  // column is ",A". In "(A,B,trade_status)" the transform name becomes "B,trade_status", which is
  // not registered. In "(A,)trade_status)" the name is ")trade_status", also unknown, yet reading
  // goes on with the B group. A line break inside a group makes it unreadable, even for a column
  // whose name contains that break.
  const Case cases[] = {
      // Literal SQL uses the explicit list; names are case-sensitive.
      {"(TradeStatus,trade_status)", {"TradeStatus", "TRADESTATUS"}, {&Status, &DefaultFieldTransform}},
      // A comma between groups ends the list.
      {"(A,trade_status),(B,trade_status)", {"A", "B"}, {&Status, &DefaultFieldTransform}},
      // A later pair for the same column wins; unregistered names give the default.
      {"(A,warehouse)(A,trade_status)(B,logitics)", {"A", "B"}, {&Status, &DefaultFieldTransform}},
      {"", {"A"}, {&DefaultFieldTransform}},
      {nullptr, {"A"}, {&DefaultFieldTransform}},
      {"(A,trade_status)", {}, {}},
      // Each part is non-empty and ends at its first possible delimiter.
      {"(,A,trade_status)", {",A", "A"}, {&Status, &DefaultFieldTransform}},
      {"(A,B,trade_status)", {"A", "B"}, {&DefaultFieldTransform, &DefaultFieldTransform}},
      {"(A,)trade_status)(B,trade_status)", {"A", "B"}, {&DefaultFieldTransform, &Status}},
      {"(A,trade_status))(B,trade_status)", {"A", "B"}, {&Status, &DefaultFieldTransform}},
      {"(A,trade_status)(B,trade_status", {"A", "B"}, {&Status, &DefaultFieldTransform}},
      {"(A\n,trade_status)", {"A", "A\n"}, {&DefaultFieldTransform, &DefaultFieldTransform}},
      {"(A,trade_status)(B,trade\r_status)", {"A", "B"}, {&Status, &DefaultFieldTransform}},
  };
  // asked again, each answer is what it was the first time
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.explicitList ? c.explicitList : "(null)") + ", round " + std::to_string(round));
      // "select 1" is not a key, so no record's list takes precedence and the explicit list
      // decides.
      GetColumnTransforms(c.explicitList, out, "select 1", c.columns);
      EXPECT_EQ(out, c.expected);
    }
  // a transform registered again, or taken out, shows in the next answer for the same
  // list, key and columns; other columns or another key are answers of their own
  RegisterFieldTransform("trade_status", &Tagged);
  // The same list was answered with Status in the rounds above, so an answer kept from before the
  // new registration would show up here.
  GetColumnTransforms("(A,trade_status)", out, "select 1", {"A", "B"});
  EXPECT_EQ(out, (std::vector<FieldTransformFn>{&Tagged, &DefaultFieldTransform}));
  // The same two columns in another order: an answer remembered for the set of names alone would
  // put Tagged in the wrong place.
  GetColumnTransforms("(A,trade_status)", out, "select 1", {"B", "A"});
  EXPECT_EQ(out, (std::vector<FieldTransformFn>{&DefaultFieldTransform, &Tagged}));
  // the record's own list, which names neither
  GetColumnTransforms("(A,trade_status)", out, "goods_mgr__all_goodslist_byclass", {"A", "B"});
  EXPECT_EQ(out, (std::vector<FieldTransformFn>{&DefaultFieldTransform, &DefaultFieldTransform}));
  UnregisterFieldTransform("trade_status");
  // A name that was taken out behaves like an unknown one: the column gets the default function,
  // not a null pointer.
  GetColumnTransforms("(A,trade_status)", out, "select 1", {"A", "B"});
  EXPECT_EQ(out, (std::vector<FieldTransformFn>{&DefaultFieldTransform, &DefaultFieldTransform}));
  RegisterFieldTransform("trade_status", &Status);
  GetColumnTransforms("(A,trade_status)", out, "select 1", {"A", "B"});
  EXPECT_EQ(out, (std::vector<FieldTransformFn>{&Status, &DefaultFieldTransform}));
}

TEST(SqlCatalogTransforms, YesNoAndDefault) {
  struct Case {
    const wchar_t* value;
    const char* column;
    int type;
    int controlKind;
    const wchar_t* expected;
  };
  // Compared with the first row, a type of 0, a control kind of 1 or 2, or a column name without
  // the leading b leaves the value as stored. "2" counts as 是, and a null value gives empty text,
  // not 否.
  const Case cases[] = {
      {L"0", "bBlockUp", 4, 0, L"否"},   {L"1", "bBlockUp", 4, 0, L"是"},
      {L"2", "bBlockUp", 6, 0, L"是"},   {nullptr, "bBlockUp", 4, 0, L""},
      {L"0", "bBlockUp", 4, 1, L"0"},    {L"1", "bBlockUp", 4, 2, L"1"},
      {L"0", "bBlockUp", 0, 0, L"0"},    {L"0", "BlockUp", 4, 0, L"0"},
      {L"货品", "GoodsName", 0, 0, L"货品"}, {nullptr, nullptr, 0, 0, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column ? c.column : "(closing)");
    EXPECT_EQ(DefaultFieldTransform(c.value, c.column, c.type, nullptr, c.controlKind, nullptr), c.expected);
  }
  // Called directly, yesno turns null into 否, where the default transform gives empty text. A null
  // column gives empty text even when there is a value.
  EXPECT_EQ(yesno(nullptr, "x", 0, nullptr, 0, nullptr), L"否");
  EXPECT_EQ(yesno(L"x", nullptr, 0, nullptr, 0, nullptr), L"");
  // The name resolves although no test here registers it.
  EXPECT_EQ(FindFieldTransform("yesno"), &yesno);
}

// The build step over small catalogs: good ones compile, bad ones are refused with
// a line naming the problem. All catalogs of a test go through one interpreter,
// since every interpreter start costs far more than the checks themselves.
class CatalogBuildCheck : public ::testing::Test {
 protected:
  struct Result {
    // Stays -1 when the driver left no rc.txt, so a run that did not happen matches neither the 0
    // nor the 1 the tests expect.
    int rc = -1;
    std::string errors;
    std::string out;
  };
  // Lays out the folder that the build step reads and returns its path for Run; nothing is built
  // yet. The keys of records are file names below records/.
  std::filesystem::path Write(const std::string& name, const std::string& keys,
                              const std::map<std::string, std::string>& records) {
    const auto dir = dir_ / name;
    std::filesystem::create_directories(dir / "records");
    qvtest::WriteFileBytes(dir / "keys.txt", keys);
    // The leading space in " download_status" is part of the name, since a name in a transforms
    // list starts right after the comma, as in "(B, download_status)".
    qvtest::WriteFileBytes(dir / "transform_names.json",
                           R"J({"registered": ["shop", "users"], "unregistered": [" download_status"]})J");
    for (const auto& [file, text] : records) qvtest::WriteFileBytes(dir / "records" / file, text);
    return dir;
  }
  // Runs the build step's main() once per folder, each with its own arguments and stderr.
  std::vector<Result> Run(const std::vector<std::filesystem::path>& dirs) {
    const auto driver = dir_ / "driver.py";
    // The module is imported once and main() called per folder with a fresh sys.argv; the loop
    // walks a slice copied beforehand, so that reassignment does not disturb it. An exit with a
    // text counts as 1, any other exception as 2, which keeps a crash apart from a refusal.
    qvtest::WriteFileBytes(driver, R"PY(import sys
sys.path.insert(0, sys.argv[1])
import build_catalog
for d in sys.argv[2:]:
    sys.argv = ["build_catalog.py", "--dir", d, "--out", d + "/out.cpp"]
    with open(d + "/err.txt", "w", encoding="utf-8") as err:
        sys.stderr = err
        try:
            rc = build_catalog.main()
        except SystemExit as e:
            rc = e.code if isinstance(e.code, int) else 1
        except Exception as e:
            print("exception: %r" % e, file=err)
            rc = 2
        sys.stderr = sys.__stderr__
    with open(d + "/rc.txt", "w") as f:
        f.write(str(rc))
)PY");
    // -B keeps Python from writing bytecode files into the source folder it imports from, and -S
    // skips the site module for a quicker start.
    std::string cmd = std::string(QV_PYTHON) + " -S -B " + driver.string() + " " + QV_SOURCE_DIR + "/db/catalog";
    for (const auto& d : dirs) cmd += " " + d.string();
    // Zero is expected even when catalogs are refused, because their codes go to rc.txt. ASSERT
    // cannot be used here, as it needs a function returning void.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<Result> results;
    for (const auto& d : dirs) {
      Result r;
      if (std::filesystem::exists(d / "rc.txt")) r.rc = std::stoi(qvtest::ReadFileBytes(d / "rc.txt"));
      if (std::filesystem::exists(d / "err.txt")) r.errors = qvtest::ReadFileBytes(d / "err.txt");
      // With no out.cpp the text stays empty, which is how the tests see that nothing was
      // generated.
      if (std::filesystem::exists(d / "out.cpp")) r.out = qvtest::ReadFileBytes(d / "out.cpp");
      results.push_back(std::move(r));
    }
    return results;
  }
  qvtest::TempDir dir_;
};

// Area a with three keys and area b with one; the header lines carry the counts. No test gives
// a_three a record, so it stands for a key that is only listed.
const char* kKeys = "# a (3)\na_one\na_two\na_three\n# b (1)\nb_x\n";

TEST_F(CatalogBuildCheck, GoodCatalogCompiles) {
  // a_two refers to a_one in three fields. Captions and transforms name the key as it is, while
  // data_columns marks a reference with a leading dash.
  const auto dir = Write("good", kKeys, {{"a.json", R"J([{"key": "a_one", "sql": "select 1 $WHERE$", "captions": "(A,甲)",
                               "transforms": "(A,shop)(B, download_status)"},
                              {"key": "a_two", "sql": "select 2", "captions": "a_one",
                               "data_columns": "-a_one", "transforms": "a_one"}])J"}});
  const auto results = Run({dir});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].rc, 0) << results[0].errors;
  // A key without a record still has to reach the generated list.
  EXPECT_NE(results[0].out.find("\"a_three\""), std::string::npos);
  // 甲 is U+7532 and is written as an escape, so the generated source does not depend on the
  // encoding the compiler assumes.
  EXPECT_NE(results[0].out.find("L\"(A,\\U00007532)\""), std::string::npos);
}

TEST_F(CatalogBuildCheck, BadCatalogsAreRefused) {
  struct Case {
    const char* name;
    std::string keys;
    std::map<std::string, std::string> records;
    const char* problem;
  };
  // Each catalog breaks one rule, and the last field is a piece of the message expected for it.
  const Case cases[] = {
      {"duplicate key on the list", std::string(kKeys) + "a_one\n", {}, "duplicate key a_one"},
      {"duplicate record",
       kKeys,
       {{"a.json", R"J([{"key": "a_one", "sql": "x"}, {"key": "a_one", "sql": "y"}])J"}},
       "duplicate record"},
      {"dangling data-column reference",
       kKeys,
       {{"a.json", R"J([{"key": "a_one", "sql": "x", "data_columns": "-a_four"}])J"}},
       "unknown key 'a_four'"},
      {"dangling transforms reference",
       kKeys,
       {{"a.json", R"J([{"key": "a_one", "sql": "x", "transforms": "b_y"}])J"}},
       "unknown key 'b_y'"},
      {"record of an unlisted key", kKeys, {{"a.json", R"J([{"key": "a_four", "sql": "x"}])J"}},
       "not on the key list"},
      {"record in the wrong file", kKeys, {{"a.json", R"J([{"key": "b_x", "sql": "x"}])J"}}, "records/b.json"},
      {"unknown transform name",
       kKeys,
       {{"a.json", R"J([{"key": "a_one", "sql": "x", "transforms": "(A,shopp)"}])J"}},
       "unknown transform name 'shopp'"},
      {"unknown marker", kKeys, {{"a.json", R"J([{"key": "a_one", "sql": "x $FILTER$"}])J"}}, "unknown marker"},
      {"missing sql", kKeys, {{"a.json", R"J([{"key": "a_one"}])J"}}, "sql missing"},
      {"reference cycle",
       kKeys,
       {{"a.json", R"J([{"key": "a_one", "sql": "x", "data_columns": "-a_two"},
                       {"key": "a_two", "sql": "y", "data_columns": "-a_one"}])J"}},
       "cycle"},
  };
  std::vector<std::filesystem::path> dirs;
  // Folders are numbered case0, case1 and so on from the current size, because the case names
  // contain spaces and would split into several arguments on the command line.
  for (const auto& c : cases) dirs.push_back(Write("case" + std::to_string(dirs.size()), c.keys, c.records));
  const auto results = Run(dirs);
  // The loop below indexes cases by result, so a differing count has to stop the test here.
  ASSERT_EQ(results.size(), std::size(cases));
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Exactly 1, since the driver writes 2 when the build step ends in an unexpected exception.
    EXPECT_EQ(results[i].rc, 1);
    EXPECT_NE(results[i].errors.find(cases[i].problem), std::string::npos) << results[i].errors;
    EXPECT_TRUE(results[i].out.empty());
  }
}

}  // namespace
