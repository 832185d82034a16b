#include "db/catalog/sql_catalog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "db/soci/db_error.h"
#include "support/test_paths.h"

namespace {

std::string Area(const std::string& key) { return key.substr(0, key.find('_')); }

TEST(SqlCatalogKeys, ListIsCompleteSortedAndUnique) {
  auto keys = CatalogKeys();
  ASSERT_EQ(keys.size(), 2555u);
  std::map<std::string, int> perArea;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(std::string(keys[i - 1]), std::string(keys[i])) << "order or duplicate";
    }
    ++perArea[Area(keys[i])];
  }
  const std::map<std::string, int> expected = {
      {"trade", 632},       {"goods", 343},        {"stock", 268},       {"money", 147},
      {"sellback", 144},    {"purchase", 128},     {"sta", 122},         {"setting", 101},
      {"common", 87},       {"customer", 67},      {"cfg", 63},          {"original", 57},
      {"api", 57},          {"servicescase", 40},  {"distri", 38},       {"repair", 27},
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
  EXPECT_FALSE(IsCatalogKey("sys_ext_cmd"));
}

TEST(SqlCatalogLookups, FullRecordsResolve) {
  EXPECT_EQ(std::string(GetCatalogSql("trade_query__sort_trades2")), "CALL SP_TRADE_QUERY(:query)");
  const std::string byclass = GetCatalogSql("goods_mgr__all_goodslist_byclass");
  EXPECT_TRUE(byclass.ends_with(" where bBlockUp=0 AND bFit=0 $WHERE$  ORDER BY g.GoodsID ASC "));
  EXPECT_TRUE(byclass.starts_with("SELECT DISTINCT(g.GoodsID), GoodsNO, g.FlagID,"));

  // Captions are returned as stored; a reference is not followed here.
  EXPECT_STREQ(GetCatalogCaptions("goods_mgr__all_goodslist_byclass"), L"goods_mgr__all_goodslist");
  EXPECT_TRUE(std::wstring(GetCatalogCaptions("goods_mgr__all_goodslist"))
                  .starts_with(L"(GoodsNO,货品编号)(GoodsName,货品名称)"));
  EXPECT_EQ(GetCatalogCaptions("no_such_key"), nullptr);

  EXPECT_STREQ(GetCatalogDataColumns("goods_mgr__all_goodslist_byclass"), "FlagID");
  EXPECT_STREQ(GetCatalogDataColumns("stock_io__stockoutlist_all"), "Status,OperationType");
  // The referenced record is listed but not written yet: no columns.
  EXPECT_EQ(GetCatalogDataColumns("trade_query__sort_trades2"), nullptr);
  EXPECT_EQ(GetCatalogDataColumns("select 1"), nullptr);

  EXPECT_STREQ(GetCatalogCountSql("stock_io__stockoutlist_all"),
               " select count(1) from g_stock_stockout sout ");
  EXPECT_STREQ(GetCatalogCountSql("trade_log_list_time"),
               "SELECT COUNT(1) FROM g_trade_log WHERE TRUE $WHERE$ ");
  EXPECT_EQ(GetCatalogCountSql("goods_mgr__all_goodslist"), nullptr);
}

TEST(SqlCatalogLookups, UnknownTextRunsAsWrittenListedKeyWithoutRecordFails) {
  EXPECT_EQ(GetCatalogSql("select 1"), nullptr);
  EXPECT_EQ(ResolveSql("select 1"), "select 1");
  EXPECT_EQ(ResolveSql("sys_ext_cmd"), "sys_ext_cmd");
  EXPECT_EQ(ResolveSql("trade_query__sort_trades2"), "CALL SP_TRADE_QUERY(:query)");
  try {
    ResolveSql("trade_query__select_all_trades");
    FAIL() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.code(), db::kErrUsage);
    EXPECT_NE(std::string(e.what()).find("trade_query__select_all_trades"), std::string::npos);
  }
}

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
  std::vector<FieldTransformFn> out;

  // A record naming another record's list; every other column gets the default.
  GetColumnTransforms(nullptr, out, "goods_mgr__all_goodslist_byclass",
                      {"GoodsNO", "GWIDList", "gwidlist"});
  EXPECT_EQ(out, (std::vector<FieldTransformFn>{&DefaultFieldTransform, &Tagged,
                                                &DefaultFieldTransform}));

  // The record's own list wins over the page's explicit list.
  GetColumnTransforms("(GoodsNO,trade_status)", out, "goods_mgr__all_goodslist", {"GoodsNO", "GWIDList"});
  EXPECT_EQ(out, (std::vector<FieldTransformFn>{&DefaultFieldTransform, &Tagged}));

  struct Case {
    const char* explicitList;
    std::vector<std::string> columns;
    std::vector<FieldTransformFn> expected;
  };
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.explicitList ? c.explicitList : "(null)");
    GetColumnTransforms(c.explicitList, out, "select 1", c.columns);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(SqlCatalogTransforms, YesNoAndDefault) {
  struct Case {
    const wchar_t* value;
    const char* column;
    int type;
    int controlKind;
    const wchar_t* expected;
  };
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
  EXPECT_EQ(yesno(nullptr, "x", 0, nullptr, 0, nullptr), L"否");
  EXPECT_EQ(yesno(L"x", nullptr, 0, nullptr, 0, nullptr), L"");
  EXPECT_EQ(FindFieldTransform("yesno"), &yesno);
}

// The build step over small catalogs: good ones compile, bad ones are refused with
// a line naming the problem.
class CatalogBuildCheck : public ::testing::Test {
 protected:
  void Write(const std::string& keys, const std::map<std::string, std::string>& records) {
    qvtest::WriteFileBytes(dir_ / "keys.txt", keys);
    qvtest::WriteFileBytes(dir_ / "transform_names.json",
                           R"J({"registered": ["shop", "users"], "unregistered": [" download_status"]})J");
    std::filesystem::create_directories(dir_ / "records");
    for (const auto& [name, text] : records) qvtest::WriteFileBytes(dir_ / "records" / name, text);
  }
  int Run(std::string& errors) {
    const auto out = dir_ / "out.cpp";
    const auto err = dir_ / "err.txt";
    const std::string cmd = std::string(QV_PYTHON) + " -S " + QV_SOURCE_DIR + "/db/catalog/build_catalog.py --dir " +
                            dir_.path().string() + " --out " + out.string() + " 2>" + err.string();
    const int rc = std::system(cmd.c_str());
    errors = qvtest::ReadFileBytes(err);
    return rc;
  }
  qvtest::TempDir dir_;
};

const char* kKeys = "# a (3)\na_one\na_two\na_three\n# b (1)\nb_x\n";

TEST_F(CatalogBuildCheck, GoodCatalogCompiles) {
  Write(kKeys, {{"a.json", R"J([{"key": "a_one", "sql": "select 1 $WHERE$", "captions": "(A,甲)",
                               "transforms": "(A,shop)(B, download_status)"},
                              {"key": "a_two", "sql": "select 2", "captions": "a_one",
                               "data_columns": "-a_one", "transforms": "a_one"}])J"}});
  std::string errors;
  EXPECT_EQ(Run(errors), 0) << errors;
  const std::string out = qvtest::ReadFileBytes(dir_ / "out.cpp");
  EXPECT_NE(out.find("\"a_three\""), std::string::npos);
  EXPECT_NE(out.find("L\"(A,\\U00007532)\""), std::string::npos);
}

TEST_F(CatalogBuildCheck, BadCatalogsAreRefused) {
  struct Case {
    const char* name;
    std::string keys;
    std::map<std::string, std::string> records;
    const char* problem;
  };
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.path() / "records");
    Write(c.keys, c.records);
    std::string errors;
    EXPECT_NE(Run(errors), 0);
    EXPECT_NE(errors.find(c.problem), std::string::npos) << errors;
  }
}

}  // namespace
