// Document numbers, names, cached lookups and waybill patterns against the test peer.
#include "services/basic_tools/lookups.h"

#include "services/field_transform/map_value.h"
#include "services_fixture.h"
#include "support/dti_test_util.h"

namespace {

using Lookups = qvtest::ServicesTest;

// Only the exact pair in the right order gets the number from the stub, so swapped arguments would
// come back as "wrong order". The bound values are then compared with their parameter names,
// because a correct number alone would not show what went over the wire.
TEST_F(Lookups, DocumentNumberBindsTableBeforeField) {
  functions_.SetSysNo([](const std::string& table, const std::string& field) -> std::optional<std::string> {
    return table == "g_stock_stockin" && field == "StockinNO" ? "RK20260105001" : "wrong order";
  });
  EXPECT_EQ(BasicTools::GenerateDocumentNo(L"g_stock_stockin", L"StockinNO"), L"RK20260105001");
  EXPECT_EQ(Requests().back().UseTexts(),
            (std::vector<std::string>{"TradeNO=1:g_stock_stockin", "FieldName=1:StockinNO"}));
}

// Four ways to get no number must look the same to the caller: one message box, an empty string
// and no exception. The arrangements are not undone between cases, so later ones stack on the
// earlier ones.
TEST_F(Lookups, DocumentNumberFailuresShowTheMessageAndGiveEmpty) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"null", [&] { functions_.SetSysNo([](auto&, auto&) { return std::nullopt; }); }},
      {"empty", [&] { functions_.SetSysNo([](auto&, auto&) { return std::string(); }); }},
      {"no row", [&] { EmptyWhen("FN_GENERATE_SYS_NO"); }},
      {"server error", [&] { FailWhen("FN_GENERATE_SYS_NO"); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    // The expectation is queued before the call because the box has to be answered while
    // GenerateDocumentNo is still running. Zero pending steps afterwards proves that it was shown.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!").Caption(L"雀洛管理系统").Owner(nullptr);
    // Starts non-empty so that the empty result must come from the call.
    std::wstring no = L"x";
    EXPECT_NO_THROW(no = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"TradeNO"));
    EXPECT_EQ(no, L"");
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }
  // The session is still usable after the failures.
  FailWhen("");
  EmptyWhen("");
  // Without a stub the peer hands out its own number, NO1, which shows that a real answer gets
  // through again.
  functions_.SetSysNo(nullptr);
  EXPECT_EQ(BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"TradeNO"), L"NO1");
}

TEST_F(Lookups, NamesByIdAndLastInsertId) {
  db_.Exec(R"(insert into g_trade_tradelist values (5, 'JY0005');
              insert into g_goods_goodslist values (7, '保温杯');
              insert into g_goods_goodsspec values (70, 7, '红色 500ml');
              insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(2, '北京仓', 1);)");
  EXPECT_EQ(BasicTools::GetTradeNo(5), L"JY0005");
  EXPECT_EQ(BasicTools::GetTradeNo(6), L"");
  EXPECT_EQ(BasicTools::GetGoodsName(7), L"保温杯");
  EXPECT_EQ(BasicTools::GetSpecName(70), L"红色 500ml");
  EXPECT_EQ(BasicTools::GetWarehouseName(2), L"北京仓");
  EXPECT_EQ(BasicTools::GetWarehouseName(3), L"");

  // Both outputs are written only when the spec is found. Spec 71 does not exist, so the caller's
  // "keep" survives twice; spec 70 leads to goods 7 and fills both.
  std::wstring goods = L"keep", spec = L"keep";
  BasicTools::GetGoodsSpecName(71, &goods, &spec);
  EXPECT_EQ(goods + spec, L"keepkeep");
  BasicTools::GetGoodsSpecName(70, &goods, &spec);
  EXPECT_EQ(goods, L"保温杯");
  EXPECT_EQ(spec, L"红色 500ml");

  // The insert names no id, so the table counts on from 5 and the last id is 6.
  db_.Exec("insert into g_trade_tradelist(TradeNO) values ('JY0042')");
  EXPECT_EQ(BasicTools::GetLastInsertId(), 6);
}

TEST_F(Lookups, WarehouseTypeCachesAndTheirClears) {
  db_.Exec("insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '总仓', 0), (2, '外仓', 3)");
  // Three lookups cost two requests: the first for warehouse 2, none for its repeat, and one for
  // the unknown warehouse 9, whose type reads as 0.
  const size_t before = RequestCount();
  EXPECT_EQ(BasicTools::GetWarehouseType(2), 3);
  EXPECT_EQ(BasicTools::GetWarehouseType(2), 3);
  EXPECT_EQ(BasicTools::GetWarehouseType(9), 0);
  EXPECT_EQ(RequestCount(), before + 2);

  auto e = BasicTools::GetWarehouseTypeByKey(L"CG0001", 2);
  EXPECT_EQ(e.WarehouseID, 2);
  EXPECT_EQ(e.WarehouseType, 3);
  // Changes the row behind the cache: the same key and warehouse must still answer 3, and 5 may
  // appear only after the clear.
  db_.Exec("update g_cfg_warehouselist set WarehouseType=5 where WarehouseID=2");
  EXPECT_EQ(BasicTools::GetWarehouseTypeByKey(L"CG0001", 2).WarehouseType, 3);
  // The order moved to another warehouse: its cached type no longer applies.
  e = BasicTools::GetWarehouseTypeByKey(L"CG0001", 1);
  EXPECT_EQ(e.WarehouseID, 1);
  EXPECT_EQ(e.WarehouseType, 0);
  BasicTools::GetWarehouseTypeByKey(L"CG0002", 2);
  BasicTools::ClearWarehouseTypeCache();
  EXPECT_EQ(BasicTools::GetWarehouseTypeByKey(L"CG0002", 2).WarehouseType, 5);

  FailWhen("g_cfg_warehouselist");
  // A failing server is thrown to the caller here, not turned into type 0. CG0003 and warehouse 4
  // have not been looked up before. Warehouse 2 was just answered under CG0002, yet a new key
  // still asks the server.
  EXPECT_EQ(qvtest::DtiErrorOf([] { BasicTools::GetWarehouseTypeByKey(L"CG0003", 2); }).first, 1146);
  EXPECT_EQ(qvtest::DtiErrorOf([] { BasicTools::GetWarehouseType(4); }).first, 1146);
}

TEST_F(Lookups, SpecOptionsInServerOrderCachedPerClass) {
  // Option 11 is inserted before option 10, so a list sorted by id would fail the order checks
  // below.
  db_.Exec(
      R"(insert into g_cfg_goodsspec values (1, 11, '红', 'R'), (1, 10, '蓝', 'B'), (2, 20, 'L', '03'))");
  // Options that an earlier caller loaded would otherwise answer for class 1 and upset the request
  // count.
  BasicTools::ClearSpecOptionsCache();
  const size_t before = RequestCount();
  auto options = BasicTools::GetSpecOptions(1);
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0].get_item(L"optionname").to_string(), L"红");
  EXPECT_EQ(options[0].get_item(L"optionid").get(-1), 11);
  EXPECT_EQ(options[1].get_item(L"optionno").to_string(), L"B");
  EXPECT_EQ(Requests().back().UseTexts(), (std::vector<std::string>{"OptionClassID=3:1"}));

  db_.Exec("delete from g_cfg_goodsspec where OptionID=11");
  EXPECT_EQ(BasicTools::GetSpecOptions(1).size(), 2u);  // cached
  EXPECT_EQ(RequestCount(), before + 1);
  BasicTools::ClearSpecOptionsCache();
  // Once cleared, the list is read again and shows the deletion: one option of class 1 is left. A
  // class with no options gives an empty list, not an error.
  EXPECT_EQ(BasicTools::GetSpecOptions(1).size(), 1u);
  EXPECT_TRUE(BasicTools::GetSpecOptions(3).empty());
}

// A blocked company, a NULL code and an unknown id all give the same empty string, so a caller
// cannot tell them apart.
TEST_F(Lookups, ErpLogisticCodeOfUnblockedCompaniesOnly) {
  db_.Exec(R"(insert into g_cfg_logisticlist(LogisticID, ErpLogisticCode, bBlockUp) values
              (1, 'SF-RM', 0), (2, 'EMS', 1), (3, NULL, 0))");
  FieldTransform::ClearMapValues();
  EXPECT_EQ(BasicTools::GetErpLogisticCode(1), L"SF-RM");
  EXPECT_EQ(BasicTools::GetErpLogisticCode(2), L"");  // blocked
  EXPECT_EQ(BasicTools::GetErpLogisticCode(3), L"");
  EXPECT_EQ(BasicTools::GetErpLogisticCode(9), L"");

  // Without this clear, the code already found for company 1 could be answered from memory and the
  // failing server would never be asked.
  FieldTransform::ClearMapValues();
  FailWhen("g_cfg_logisticlist");
  EXPECT_EQ(BasicTools::GetErpLogisticCode(1), L"");  // reports no failure
  FailWhen("");
  EXPECT_EQ(BasicTools::GetErpLogisticCode(1), L"SF-RM");  // and kept nothing from it
}

// No pattern or no row means nothing to check, so any number is valid; a pattern that cannot be
// compiled makes the number invalid instead of throwing. The 50,000-character cases guard the
// running time: a plain backtracking matcher would try exponentially many ways to split the a's
// before giving up at the final b.
TEST_F(Lookups, WaybillNumberAgainstTheCompanyPattern) {
  struct Case {
    const char* what;
    const char* pattern;  // null: no row for the company
    int unchecked;
    std::wstring number;
    bool valid;
  } cases[] = {
      {"empty pattern", "", 0, L"anything", true},
      {"no company row", nullptr, 0, L"anything", true},
      {"check switched off", "^[0-9]{12}$", 1, L"abc", true},
      {"match", "^[0-9]{12}$", 0, L"123456789012", true},
      {"whole number must match", "[0-9]{12}", 0, L"X123456789012", false},
      {"miss", "^(SF|sf)[0-9]{12}$", 0, L"SF12345", false},
      {"unicode number", "^[A-Z]{2}[0-9]{9}[A-Z]{2}$", 0, L"EA123456785中国", false},
      {"back-reference cannot be compiled", "^(a)\\1$", 0, L"aa", false},
      {"broken pattern", "^[0-9", 0, L"1", false},
      {"nested repeats over a long number", "^(a+)+$", 0, std::wstring(50000, L'a') + L"b", false},
      {"nested repeats that match", "^(a|aa)+$", 0, std::wstring(50000, L'a'), true},
  };
  int id = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own company, so no earlier pattern can answer for it. The id also
    // advances when no row is inserted, which leaves company 2 without one.
    ++id;
    if (c.pattern) {
      std::string p = c.pattern;
      // Doubles single quotes for the SQL literal. Stepping by 2 passes both the inserted quote
      // and the original; stepping by 1 would find the same quote again and never end.
      for (size_t i = 0; (i = p.find('\'', i)) != std::string::npos; i += 2) p.insert(i, 1, '\'');
      db_.Exec("insert into g_cfg_logisticlist(LogisticID, RegMailNO, bUnChkRegExp) values (" +
               std::to_string(id) + ", '" + p + "', " + std::to_string(c.unchecked) + ")");
    }
    EXPECT_EQ(BasicTools::IsValidLogisticNo(c.number, id), c.valid);
  }
  FailWhen("g_cfg_logisticlist");
  // Unlike GetErpLogisticCode, this check lets the server error through, so a failed lookup is not
  // mistaken for a valid or invalid number.
  EXPECT_EQ(qvtest::DtiErrorOf([] { BasicTools::IsValidLogisticNo(L"1", 1); }).first, 1146);
}

}  // namespace
