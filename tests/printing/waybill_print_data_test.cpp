// Waybill print data against a scripted server: statement texts (template field names
// only through the column whitelist), bound session values, and the rows as the window
// gets them (goods information joined in the client). Reply columns are upper-cased
// as the server session gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "platform/base/textconv.h"
#include "services/trade_script_fixture.h"
#include "services/waybill_print/waybill_print_data.h"
#include "support/win_responder.h"

namespace waybill_print_data_test {

using qvtest::DtiColumnSpec;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

std::wstring W(const std::string& s) {
  return qv::Utf8ToWide(s);
}

json::value Template(const std::string& text) {
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. A
  // broken template text is reported, and the test goes on with whatever the parser gave.
  bool ok = false;
  json::value v = json::value::parse_json(text, &ok);
  EXPECT_TRUE(ok) << text;
  return v;
}

// Takes names in the template's spelling, such as GoodsInfo, though the scripted columns are upper
// case. Values that are not strings are turned into text, so that all fields compare the same way.
std::wstring RowText(const json::value& row, const char* name) {
  json::value v = GetJsonRowField(name, row);
  return v.is_string() ? v.get_chars() : v.to_string();
}

// Bit n of the mask picks the nth name of the comma-separated list; with an empty list it picks
// from a built-in order. Mask 5 over "x'),(SELECT,SellCount" picks pieces 0 and 2, and as "x')" is
// no known column only SellCount is left. The case with 1 << 12 reaches the thirteenth name, the
// second SellTotal. With 0x410 and the remark switch on, Remark still comes out just once.
TEST(WaybillGoodsColumnTest, NamesGoThroughTheWhitelist) {
  using St = WaybillGoodsStatement;
  const std::string us(1, kGoodsFieldSeparator), rs(1, kGoodsLineSeparator);
  struct Case {
    St st;
    unsigned mask;
    const wchar_t* list;
    bool remark;
    std::string fields;  // "" : no goods column at all
  } cases[] = {
      {St::Main, 3, L"GoodsName,SellCount", false, "vg.GoodsName,CAST(vg.SellCount AS SIGNED)"},
      {St::Sorted, 3, L"GoodsName,SellCount", false, "vg.TradeGoodsName,CAST(vg.SellCount AS SIGNED)"},
      {St::Main, 5, L"x'),(SELECT,SellCount", false, "CAST(vg.SellCount AS SIGNED)"},
      {St::Main, 1, L"x'),(SELECT", false, ""},
      {St::Main, 3, L"SellCount,platspecname", true, "CAST(vg.SellCount AS SIGNED),vg.Remark"},
      {St::Main, 5, L"", false, "vg.GoodsName,vg.SpecName"},
      {St::Fit, 0x410, L"", true, "vg.Remark,gs.SpecCode"},
      {St::Sorted, 1 << 12, L"GoodsName,SellCount,Barcode,PositionsName,SpecBarcode,GoodsName2,SellPrice,SellTotal,Remark,GoodsNO,SpecName,PlatGoodsName,SellTotal",
       false, "ROUND(((`vg`.`SellCount` * `vg`.`SellPrice`) - `vg`.`DiscountMoney`),4)"},
      {St::SortedFit, 0x300, L"", false, "cp.PositionsName,CAST(vg.SellCount AS SIGNED)"},
      {St::Main, 0, L"GoodsName", false, ""},
  };
  for (const auto& c : cases) {
    std::string col = WaybillGoodsInfoColumn(c.st, c.mask, c.list, c.remark);
    SCOPED_TRACE(col);
    if (c.fields.empty()) {
      // When no name survives, the column is still selected as an empty text, so the rows keep
      // their GoodsInfo field.
      EXPECT_EQ(col, "'' AS GoodsInfo");
      continue;
    }
    // GROUP_CONCAT promises no order by itself, so the two sorted statements have to carry the
    // ORDER BY inside it.
    std::string order = c.st == St::SortedFit || c.st == St::Sorted ? " ORDER BY tmp.RecID ASC" : "";
    EXPECT_EQ(col, "GROUP_CONCAT(CONCAT_WS('" + us + "'," + c.fields + ")" + order + " SEPARATOR '" + rs +
                       "') AS GoodsInfo");
    EXPECT_EQ(col.find("x'"), std::string::npos);
  }
}

TEST(WaybillGoodsColumnTest, ClientJoinsKeepCommas) {
  // The literals are split after \x1f because a hex escape takes in every hex digit that follows:
  // "\x1f2" would be read as one character.
  const std::wstring raw = W("Cup, large\x1f" "2\x1eMug\x1f" "1");
  EXPECT_EQ(JoinWaybillGoodsInfo(raw, L"/", L"\r"), L"Cup, large/2\rMug/1");
  EXPECT_EQ(JoinWaybillGoodsInfo(raw, L"'\\", L";"), L"Cup, large'\\2;Mug'\\1");
  // Only \r and \n are turned into control characters. The leading space stays, and so do \t and a
  // lone backslash at the end.
  EXPECT_EQ(ReadSeparatorEscapes(L" \\r"), L" \r");
  EXPECT_EQ(ReadSeparatorEscapes(L"\\n|\\t\\"), L"\n|\\t\\");
}

class WaybillPrintDataTest : public qvtest::TradeScriptTest {
 protected:
  // A null pointer answers with no row, meaning that the setting is not stored, which is a
  // different reply from a stored "0".
  static DtiResultSet Setting(const char* value) {
    if (!value) return Rows({{"CFGVALUE", 0}}, {});
    return Rows({{"CFGVALUE", 0}}, {{DtiValue::Str(value)}});
  }
  // Code 0 lets the load go on and any other code used here ends it. The message is empty, so the
  // text of an error box must come from the client.
  static DtiResultSet Code(int code) {
    return Rows({{"CODE", 6}, {"MSG", 0}}, {{DtiValue::Int(code, 6), DtiValue::Str("")}});
  }
  // Order 12 has a master number and goods text, order 7 has neither, so one reply covers both the
  // filled and the empty case.
  static DtiResultSet MainRows() {
    return Rows({{"TRADEID", 6}, {"SHOPID", 6}, {"MASTERPOSTID", 0}, {"POSTID", 0}, {"POSTIDNOTEXT", 0},
                 {"GOODSINFO", 0}, {"PRINTERNAME", 0}},
                {{DtiValue::Int(12, 6), DtiValue::Int(3, 6), DtiValue::Str("MDH123"), DtiValue::Str("456"),
                  DtiValue::Str("456"), DtiValue::Str("Cup, large\x1f" "2\x1eMug\x1f" "1"), DtiValue::Str("zhang")},
                 {DtiValue::Int(7, 6), DtiValue::Int(4, 6), DtiValue::Str(""), DtiValue::Str("789"),
                  DtiValue::Str("789"), DtiValue::Str(""), DtiValue::Str("li")}});
  }
  // The order is fixed: the fit setting is read first, then the sort setting, both ahead of the
  // session values.
  void ExpectSettings(const char* fit, const char* sort) {
    script->Expect("", Setting(fit));
    script->Expect("", Setting(sort));
  }
  qvtest::ScriptedResponder boxes_;
};

TEST_F(WaybillPrintDataTest, TemplateTextsStayData) {
  Start();
  // With neither setting stored no procedure is called, and the main query directly follows the
  // two session values. That makes five requests.
  ExpectSettings(nullptr, nullptr);
  script->Expect("Set @TRADE_SEPARATE_WORD=:word");
  script->Expect("set @cfg_goods_fields=:i");
  script->Expect("", MainRows());

  WaybillPrintParams params;
  params.TradeIDs = {12, 7};
  // After JSON parsing the field separator is a quote and a backslash, and the line separator is a
  // backslash, an n and a semicolon. Mask 9 has bits 0 and 3 set, which picks GoodsName and
  // SellCount and passes over the two pieces between them.
  json::value tmpl = Template(
      R"({"goods_fields":9,"GFieldsStr":"GoodsName,x'),(SELECT,SellCount","separate_word":"'\\",)"
      R"("spec_separate_word":"\\n;","sprites":[{"field":"GoodsInfo"}]})");
  WaybillPrintData data;
  ASSERT_TRUE(LoadWaybillPrintData(params, tmpl, data, nullptr));
  ExpectScriptDone();

  auto requests = script->Requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[2].UseTexts(), std::vector<std::string>{"=1:'\\"}) << "bound, not quoted";
  const std::string main = requests[4].sql;
  EXPECT_NE(main.find("CONCAT_WS('\x1f',vg.GoodsName,CAST(vg.SellCount AS SIGNED))"), std::string::npos) << main;
  EXPECT_NE(main.find("vt.TradeID IN (12,7)"), std::string::npos);
  // The server puts MDH in front of a master number and the client replaces it with the printed
  // label: MDH123 becomes 母单号123, while an empty number stays empty.
  EXPECT_NE(main.find("CONCAT('MDH',lp.MasterPostID)) MasterPostID"), std::string::npos);
  // The bound user name is only a fallback for orders whose printer name is empty.
  EXPECT_NE(main.find("IF(vt.PrinterName='',:PrinterName,vt.PrinterName)"), std::string::npos);
  // None of the template's texts may show up in the SQL, nor may the separator in quotes or the
  // user name, which is bound.
  for (const char* never : {"x'", "(SELECT", "zhang", "\\n;", "'\\'"})
    EXPECT_EQ(main.find(never), std::string::npos) << never;
  EXPECT_EQ(requests[4].UseTexts(), std::vector<std::string>{"=1:zhang"});

  ASSERT_EQ(data.rows.size(), 2u);
  EXPECT_EQ(data.shopIds, (std::vector<int>{3, 4}));
  // The control characters between fields and lines are replaced only after the reply has arrived,
  // so the comma in "Cup, large" is never taken for a separator.
  EXPECT_EQ(RowText(data.rows[0], "GoodsInfo"), W("Cup, large'\\2\n;Mug'\\1")) << "commas of names stay";
  EXPECT_EQ(RowText(data.rows[0], "MasterPostID"), W("母单号123"));
  EXPECT_EQ(RowText(data.rows[1], "MasterPostID"), L"");
  EXPECT_EQ(RowText(data.rows[0], "PostID"), L"456");
  EXPECT_FALSE(data.goodsDetail);
  EXPECT_TRUE(data.goodsRows.empty());
}

TEST_F(WaybillPrintDataTest, SortedGoodsAndExtraParcels) {
  Start();
  // Fit off and sort type 2 lead to the sort procedure, which gets 2, 0 and the ids as one text,
  // "12,7".
  ExpectSettings("0", "2");
  script->Expect("Set @TRADE_SEPARATE_WORD=:word");
  script->Expect("set @cfg_goods_fields=:i");
  script->Expect("CALL SP_TRADE_EXPRESS_GOODSSORT(@goodssort_code, @goodssort_msg, :SortType, :bFit, :TradeIDStr)");
  script->Expect("SELECT @goodssort_code, @goodssort_msg", Code(0));
  // The sorted text comes in a query of its own and only for order 12. It takes the place of the
  // main query's goods text, so order 7 ends up with an empty one.
  script->Expect("", Rows({{"TRADEID", 6}, {"GOODSINFO", 0}},
                          {{DtiValue::Int(12, 6), DtiValue::Str("B\x1f" "1\x1e" "A\x1f" "2")}}));
  // goods lines of the add-on page: two orders, the second order's list kept apart
  script->Expect("", Rows({{"TRADEID", 6}, {"TRADEGOODSNAME", 0}, {"SELLCOUNT", 6}, {"SELLPRICE", 0}},
                          {{DtiValue::Int(12, 6), DtiValue::Str("B"), DtiValue::Int(1, 6), DtiValue::Str("3.5")},
                           {DtiValue::Int(12, 6), DtiValue::Str("A"), DtiValue::Int(2, 6), DtiValue::Str("1")},
                           {DtiValue::Int(7, 6), DtiValue::Str("C"), DtiValue::Int(4, 6), DtiValue::Str("x")}}));
  // The main query is the last of the nine requests, after the goods lines.
  script->Expect("", MainRows());

  WaybillPrintParams params;
  params.TradeIDs = {12, 7};
  params.source = WaybillPrintSource::ExtraPackages;
  // The waybill itself has no sprites here. The GoodsInfo sprite of the add-on page is what asks
  // for the goods lines.
  json::value tmpl = Template(
      R"({"goods_fields":3,"GFieldsStr":"GoodsName,SellCount","separate_word":"x","sprites":[],)"
      R"("addinfo":{"goods_fields":1,"sprites":[{"field":"GoodsInfo"}]}})");
  WaybillPrintData data;
  ASSERT_TRUE(LoadWaybillPrintData(params, tmpl, data, nullptr));
  ExpectScriptDone();

  auto requests = script->Requests();
  ASSERT_EQ(requests.size(), 9u);
  EXPECT_EQ(requests[4].UseTexts(), (std::vector<std::string>{"=3:2", "=3:0", "=1:12,7"}));
  EXPECT_NE(requests[6].sql.find("vg.TradeGoodsName,CAST(vg.SellCount AS SIGNED)"), std::string::npos);
  EXPECT_NE(requests[7].sql.find("FROM temp_trade_goods_sort tmp"), std::string::npos);
  EXPECT_NE(requests[7].sql.find("IN( 12,7)"), std::string::npos);

  EXPECT_TRUE(data.goodsDetail);
  ASSERT_EQ(data.goodsRows.size(), 2u);
  ASSERT_EQ(data.goodsRows[12].size(), 2u);
  EXPECT_EQ(data.goodsRows[12][0].get_item("GoodsName").get_chars(), L"B");
  // The lines keep the order of the reply, B before A, and are not sorted again by name.
  EXPECT_EQ(data.goodsRows[12][1].get_item("SellCount").get(0), 2);
  EXPECT_EQ(data.goodsRows[12][0].get_item("SellPrice").get_chars(), L"3.50");
  EXPECT_EQ(data.goodsRows[7][0].get_item("SellPrice").get_chars(), L"0.00");
  EXPECT_EQ(data.goodsRows[7][0].get_item("Remark").get_chars(), L"");

  ASSERT_EQ(data.rows.size(), 2u);
  // The template gives no line separator, so the default of a space and a carriage return stands
  // between "Bx1" and "Ax2".
  EXPECT_EQ(RowText(data.rows[0], "GoodsInfo"), L"Bx1 \rAx2") << "the sorted text, default line break";
  EXPECT_EQ(RowText(data.rows[1], "GoodsInfo"), L"");
  // The main reply does carry 456 as the waybill number, but for extra parcels these fields come
  // out empty.
  for (const char* key : {"PostID", "PostIDNOTEXT", "PostIDCodeSF", "PostIDCodeZT"})
    EXPECT_EQ(RowText(data.rows[0], key), L"") << key;
}

// Counts the server sends that no int holds read as no count, whatever their type.
TEST_F(WaybillPrintDataTest, CountsPastTheIntRangeReadAsNone) {
  Start();
  ExpectSettings("0", "2");
  script->Expect("Set @TRADE_SEPARATE_WORD=:word");
  script->Expect("set @cfg_goods_fields=:i");
  script->Expect("CALL SP_TRADE_EXPRESS_GOODSSORT(@goodssort_code, @goodssort_msg, :SortType, :bFit, :TradeIDStr)");
  script->Expect("SELECT @goodssort_code, @goodssort_msg", Code(0));
  script->Expect("", Rows({{"TRADEID", 6}, {"GOODSINFO", 0}}, {{DtiValue::Int(12, 6), DtiValue::Str("B")}}));
  script->Expect("", Rows({{"TRADEID", 6}, {"TRADEGOODSNAME", 0}, {"SELLCOUNT", 0}},
                          {{DtiValue::Int(12, 6), DtiValue::Str("A"), DtiValue::Str("99999999999")},
                           {DtiValue::Int(12, 6), DtiValue::Str("B"), DtiValue::Str("-3000000000")},
                           {DtiValue::Int(12, 6), DtiValue::Str("C"), DtiValue::Str("7")}}));
  script->Expect("", MainRows());
  WaybillPrintParams params;
  params.TradeIDs = {12, 7};
  params.source = WaybillPrintSource::ExtraPackages;
  json::value tmpl = Template(
      R"({"goods_fields":3,"GFieldsStr":"GoodsName,SellCount","separate_word":"x","sprites":[],)"
      R"("addinfo":{"goods_fields":1,"sprites":[{"field":"GoodsInfo"}]}})");
  WaybillPrintData data;
  ASSERT_TRUE(LoadWaybillPrintData(params, tmpl, data, nullptr));
  ExpectScriptDone();
  ASSERT_EQ(data.goodsRows[12].size(), 3u);
  // The fallback of -1 tells a stored 0 from a field that is missing or holds no number.
  EXPECT_EQ(data.goodsRows[12][0].get_item("SellCount").get(-1), 0);
  EXPECT_EQ(data.goodsRows[12][1].get_item("SellCount").get(-1), 0);
  EXPECT_EQ(data.goodsRows[12][2].get_item("SellCount").get(-1), 7);
}

TEST_F(WaybillPrintDataTest, ProcedureFailuresEndTheLoad) {
  struct Case {
    const char* fit;
    const char* sort;
    const char* call;
    const wchar_t* text;
  } cases[] = {
      {"1", "0", "CALL SP_TRADE_GET_GOODSINFO(@TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG, :TradeIDs);",
       L"订单加载组合装打印信息失败!"},
      {"0", "1", "CALL SP_TRADE_EXPRESS_GOODSSORT(@goodssort_code, @goodssort_msg, :SortType, :bFit, :TradeIDStr)",
       L"打印物流单进行货品排序失败!"},
  };
  for (const auto& c : cases) {
    Start();
    ExpectSettings(c.fit, c.sort);
    script->Expect("Set @TRADE_SEPARATE_WORD=:word");
    script->Expect("set @cfg_goods_fields=:i");
    script->Expect(c.call);
    // Code 3 is the last reply in the script: after a failed procedure the load must not send the
    // main query.
    script->Expect("", Code(3));
    boxes_.ExpectMessageBox(win::IDOK).Text(c.text);
    WaybillPrintParams params;
    params.TradeIDs = {5};
    WaybillPrintData data;
    EXPECT_FALSE(LoadWaybillPrintData(params, Template(R"({"sprites":[{"field":"GoodsInfo"}]})"), data, nullptr));
    ExpectScriptDone();
    EXPECT_TRUE(data.rows.empty());
  }
  // Both boxes must really have been shown; one that was expected but never came up would still be
  // pending.
  EXPECT_EQ(boxes_.PendingSteps(), 0u);

  // purchase returns: neither procedure nor goods lines, whatever the settings
  Start();
  // Both settings are on and both pages hold a GoodsInfo sprite, yet only one query follows the
  // session values.
  ExpectSettings("1", "1");
  script->Expect("Set @TRADE_SEPARATE_WORD=:word");
  script->Expect("set @cfg_goods_fields=:i");
  script->Expect("", Rows({{"TRADEID", 6}, {"SELLCOUNT", 0}}, {{DtiValue::Int(9, 6), DtiValue::Str("3")}}));
  WaybillPrintParams returns;
  returns.TradeIDs = {9};
  returns.source = WaybillPrintSource::PurchaseReturns;
  WaybillPrintData data;
  ASSERT_TRUE(LoadWaybillPrintData(
      returns, Template(R"({"sprites":[{"field":"GoodsInfo"}],"addinfo":{"sprites":[{"field":"GoodsInfo"}]}})"), data,
      nullptr));
  ExpectScriptDone();
  EXPECT_NE(script->Requests().back().sql.find("g_purchase_return pr"), std::string::npos);
  // The reply has no SHOPID column, and its row must not add an id to the list.
  EXPECT_TRUE(data.shopIds.empty());
  ASSERT_EQ(data.rows.size(), 1u);
}

}  // namespace waybill_print_data_test
