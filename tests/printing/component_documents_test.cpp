// The component print documents against a scripted server: the statements with
// their joined ids, the standard part as stored, the custom area by the template's
// field list, the three variants and the procedures' refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "platform/base/textconv.h"
#include "services/print_component/component_documents.h"
#include "services/print_component/document_contents.h"
#include "services/trade_script_fixture.h"
#include "support/win_responder.h"

namespace component_documents_test {

using PrintComponent::DocumentVariant;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

// Compares as serialized text, so member order and the difference between a number and a string
// both count: a numeric id gives 501, a string id gives "501" with its quotes.
std::string J(const json::value& v) { return v.to_utf8(json::CVT_JSON_LITERAL); }

// The replies to the three setting reads of ExpectHead. Each default of 0 stands for the plain
// path: no sender replacement, no goods procedures.
struct Settings {
  int shopAddress = 0;
  int fitGoods = 0;
  int sortType = 0;
};

// The template columns a test may vary; the name and both URLs are fixed in TemplateRow. An empty
// customFields means a template without a custom field list.
struct Template {
  std::string customFields;
  std::string simpleGoods = "[]";
  // Written after every field, the last included, while goodsInterval closes every goods line. One
  // line with the single field Cup therefore reads "Cup ;".
  std::string fieldInterval = " ";
  std::string goodsInterval = ";";
};

// One row of the goods result. Rows may repeat a tradeId and specId pair, which the batch test
// uses to show how rows of one SKU fold.
struct Goods {
  int tradeId;
  int specId;
  std::string name;
  std::string num;
};

class ComponentDocumentsTest : public qvtest::TradeScriptTest {
 protected:
  // The base must be set up before Start can script a server. The catalog is loaded because one
  // test compares a statement with its catalog text.
  void SetUp() override {
    TradeScriptTest::SetUp();
    LoadSqlCatalog();
    Start();
  }
  // A message box that was scripted but never shown fails the test here, so tests need no check of
  // their own that the box appeared.
  void TearDown() override {
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    TradeScriptTest::TearDown();
  }

  // Settings arrive as text, one row with one CFGVALUE column, even though the tests state them as
  // integers.
  static DtiResultSet Cfg(int v) { return Rows({{"CFGVALUE", 0}}, {{DtiValue::Str(std::to_string(v))}}); }
  // The fixed values come back in three places: the name through the request's templateName
  // pointer, the std URL in the first content and the custom URL in the second.
  static DtiResultSet TemplateRow(const Template& t) {
    return Rows({{"TEMPLATENAME", 0},
                 {"USERSTDTEMPLATEURL", 0},
                 {"USERSTDTEMPLATECUSTOMURL", 0},
                 {"CUSTOMFIELDS", 0},
                 {"SIMPLEGOODSDETAIL", 0},
                 {"FIELDINTERVAL", 0},
                 {"GOODSINTERVAL", 0}},
                {{DtiValue::Str("顺丰一联"), DtiValue::Str("https://t/std"), DtiValue::Str("https://t/custom"),
                  DtiValue::Str(t.customFields), DtiValue::Str(t.simpleGoods), DtiValue::Str(t.fieldInterval),
                  DtiValue::Str(t.goodsInterval)}});
  }
  // The trade id is text here but an integer in Orders and GoodsRows, so the builder has to match
  // the three results across types. An id left out is an order without stored print data.
  static DtiResultSet PrintData(const std::vector<std::pair<int, std::string>>& rows) {
    std::vector<std::vector<DtiValue>> out;
    for (const auto& [id, text] : rows) out.push_back({DtiValue::Str(std::to_string(id)), DtiValue::Str(text)});
    return Rows({{"TRADEID", 0}, {"PRINTDATA", 0}}, std::move(out));
  }
  // The nick is derived from the id (501 gives 买家501), so a document shows which row it was filled
  // from. RECEIVABLE is decimal text and PAY_TIME a real date value, which the custom area treats
  // differently. There is no SELLERTOWN column.
  static DtiResultSet Orders(const std::vector<int>& ids) {
    std::vector<std::vector<DtiValue>> out;
    for (int id : ids)
      out.push_back({DtiValue::Int(id, 6), DtiValue::Str("买家" + std::to_string(id)), DtiValue::Str("12.5000", 3),
                     DtiValue::Date(2026, 12, 1, 9, 0, 0, 1), DtiValue::Str("浙江"), DtiValue::Str("杭州"),
                     DtiValue::Str("文三路1号"), DtiValue::Str("张三"), DtiValue::Str("0571-1")});
    return Rows({{"TRADEID", 6},
                 {"BUYER_NICK", 0},
                 {"RECEIVABLE", 3},
                 {"PAY_TIME", 1},
                 {"SELLERPROVINCE", 0},
                 {"SELLERCITY", 0},
                 {"SELLERADR", 0},
                 {"CONTACT", 0},
                 {"TELNO", 0}},
                std::move(out));
  }
  // The price is the same for every row; tests tell rows apart by name and number. The rows keep
  // the order given, as the server's ordering is not simulated.
  static DtiResultSet GoodsRows(const std::vector<Goods>& rows) {
    std::vector<std::vector<DtiValue>> out;
    for (const Goods& g : rows)
      out.push_back({DtiValue::Int(g.tradeId, 6), DtiValue::Int(g.specId, 4), DtiValue::Str(g.name),
                     DtiValue::Str(g.num), DtiValue::Str("3.2000", 3)});
    return Rows({{"TRADEID", 6}, {"SPECID", 4}, {"GOODS_NAME", 0}, {"NUM", 0}, {"PRICE", 3}}, std::move(out));
  }

  // The reads up to the goods, in the order the builder makes them.
  void ExpectHead(const Settings& s, const Template& t, DtiResultSet printData, DtiResultSet orders) {
    // Replies are used up in order, so the head takes requests 0 to 5 and the first goods
    // statement is request 6. The tests index Sqls() and Requests() by these positions; a read
    // added or moved here shifts them all.
    script->Expect("", Cfg(s.shopAddress));
    script->Expect("", Cfg(s.fitGoods));
    script->Expect("", TemplateRow(t));
    script->Expect("", std::move(printData));
    script->Expect("", std::move(orders));
    // The sort setting is read after the orders and just before the goods, so the goods statements
    // a test adds must follow this call.
    script->Expect("", Cfg(s.sortType));
  }

  // The fixed values are visible in the results: LogisticID 31 is bound in the print data read,
  // and taskId comes back as batch_no.
  json::value Build(DocumentVariant variant, std::vector<int> ids) {
    PrintComponent::DocumentRequest r;
    r.LogisticID = 31;
    r.TradeIDs = std::move(ids);
    r.TemplateID = 4;
    r.taskId = "TK2026122010000001";
    r.variant = variant;
    r.templateName = &templateName_;
    return PrintComponent::BuildComponentPrintDocuments(r);
  }

  // Scripted answers to message boxes. Each expected box is answered with OK and its text
  // compared; TearDown checks that none is left over.
  qvtest::ScriptedResponder boxes_;
  // Filled by the builder through the pointer in the request, so it has to outlive the Build call.
  std::wstring templateName_;
};

TEST_F(ComponentDocumentsTest, BatchDocumentsFollowTheTemplateFieldByField) {
  Template t;
  // Mixes three kinds of field: values the builder makes itself (order_seq, batch_no,
  // simple_goods_detail_list), columns of the order row, and goods fields under detail[i].
  t.customFields =
      R"([{"key_name":"_data.order_seq"},{"key_name":"_data.batch_no"},{"key_name":"_data.buyer_nick"},)"
      R"({"key_name":"_data.receivable"},{"key_name":"_data.pay_time"},{"key_name":"_data.simple_goods_detail_list"},)"
      R"({"key_name":"_data.goods.detail[i].seq"},{"key_name":"_data.goods.detail[i].goods_name"},)"
      R"({"key_name":"_data.goods.detail[i].price"}])";
  t.simpleGoods = R"(["seq","goods_name","num","total_amount"])";
  Settings s;
  // With fitGoods 0, sort type 2 needs no procedure: it shows up as the GoodsNO ordering in the
  // goods statement checked below.
  s.sortType = 2;
  ExpectHead(s, t,
             PrintData({{501, R"({"encryptedData":"ENC","signature":"S","templateURL":"old"})"}, {502, "not json"}}),
             Orders({501, 502}));
  script->Expect("", GoodsRows({{501, 7, "Cup", "2"}, {501, 7, "Lid", "1"}, {502, 8, "Pot", "1"}}));

  const json::value docs = Build(DocumentVariant::kBatchCainiao, {501, 502, 501});
  ExpectScriptDone();
  EXPECT_EQ(templateName_, L"顺丰一联");

  const std::vector<std::string> sqls = Sqls();
  // Six head reads and one goods statement. It must be an ASSERT, since the positions up to 6 are
  // indexed afterwards.
  ASSERT_EQ(sqls.size(), 7u);
  // an order named twice is read once and gets its document twice
  EXPECT_NE(sqls[3].find("tradeid in (501,502) and logisticid = :LogisticID"), std::string::npos) << sqls[3];
  EXPECT_EQ(script->Requests()[3].uses.at(0).value.i, 31) << "the company is bound";
  EXPECT_NE(sqls[4].find("IN (501,502)"), std::string::npos) << sqls[4];
  const std::string goodsSql = sqls[6];
  EXPECT_NE(goodsSql.find("tg.TradeID IN (501,502) ORDER BY tg.TradeID, gg.GoodsNO ASC"), std::string::npos)
      << goodsSql;

  ASSERT_EQ(docs.length(), 3);
  // The same order twice: two documents, the second numbered after the one between.
  const json::value first = docs.get_item(0), third = docs.get_item(2);
  // The Cainiao form writes the id as a bare number; the Pdd form, tested below, writes it as a
  // string.
  EXPECT_EQ(J(first.get_item("documentID")), "501");
  EXPECT_EQ(J(third.get_item("documentID")), "501");
  EXPECT_EQ(J(first.get_item("contents").get_item(0)),
            R"({"encryptedData":"ENC","signature":"S","templateURL":"https://t/std"})");
  EXPECT_EQ(J(docs.get_item(1).get_item("contents").get_item(0)), R"({"templateURL":"https://t/std"})")
      << "stored data that is no JSON object";

  // Content 0 is the standard part built from the stored print data, content 1 the custom area
  // built from the template.
  const json::value custom = first.get_item("contents").get_item(1);
  EXPECT_EQ(J(custom.get_item("templateURL")), R"("https://t/custom")");
  const json::value data = custom.get_item("data");
  EXPECT_EQ(J(data.get_item("order_seq")), "1");
  // order_seq is the one-based position in the requested list, not among the distinct orders: 501
  // stands at positions 1 and 3.
  EXPECT_EQ(J(third.get_item("contents").get_item(1).get_item("data").get_item("order_seq")), "3");
  EXPECT_EQ(J(data.get_item("batch_no")), R"("TK2026122010000001")");
  EXPECT_EQ(J(data.get_item("buyer_nick")), R"("买家501")");
  EXPECT_EQ(J(data.get_item("receivable")), R"("12.5000")") << "decimals as text with four places";
  EXPECT_EQ(J(data.get_item("pay_time")), R"("")") << "a date is no text";
  // Each line is seq, name, num and an empty total_amount, each followed by a blank, then the
  // semicolon: "1 " + "Cup " + "2 " + " " + ";". The empty field still writes its interval, hence
  // the two blanks.
  EXPECT_EQ(J(data.get_item("simple_goods_detail_list")), R"("1 Cup 2  ;2 Lid 1  ;")")
      << "total_amount names no goods column";
  // Two rows of one SKU share one entry: the later row's values in both positions.
  EXPECT_EQ(J(data.get_item("goods")),
            R"({"detail":[{"seq":2,"goods_name":"Lid","price":"3.2000"},{"seq":2,"goods_name":"Lid","price":"3.2000"}]})");
  // The goods seq starts again at 1 for each order.
  EXPECT_EQ(J(docs.get_item(1).get_item("contents").get_item(1).get_item("data").get_item("goods")),
            R"({"detail":[{"seq":1,"goods_name":"Pot","price":"3.2000"}]})");
}

TEST_F(ComponentDocumentsTest, FormsAndVariantsWithoutCustomFields) {
  // The batch and preview variants of one form must agree. The forms differ in the id's type, in
  // templateURL against templateUrl, and in the empty custom data: Cainiao gives a JSON string
  // holding {}, Pdd an object with an empty userdata.
  const struct {
    DocumentVariant variant;
    const char* documentId;
    const char* standard;
    const char* data;
  } cases[] = {
      {DocumentVariant::kBatchCainiao, "501", R"({"data":{"x":1},"templateURL":"https://t/std"})", R"("{}")"},
      {DocumentVariant::kCainiaoPreview, "501", R"({"data":{"x":1},"templateURL":"https://t/std"})", R"("{}")"},
      {DocumentVariant::kBatchPdd, R"("501")", R"({"data":{"x":1},"templateUrl":"https://t/std"})",
       R"({"userdata":""})"},
      {DocumentVariant::kPddPreview, R"("501")", R"({"data":{"x":1},"templateUrl":"https://t/std"})",
       R"({"userdata":""})"},
  };
  for (const auto& c : cases) {
    // A fresh script for each case, so that replies and request positions start again from zero.
    Start();
    ExpectHead({}, {}, PrintData({{501, R"({"data":{"x":1}})"}}), Orders({501}));
    script->Expect("", GoodsRows({{501, 7, "Cup", "2"}}));
    const json::value docs = Build(c.variant, {501});
    ExpectScriptDone();
    ASSERT_EQ(docs.length(), 1) << int(c.variant);
    EXPECT_EQ(J(docs.get_item(0).get_item("documentID")), c.documentId);
    EXPECT_EQ(J(docs.get_item(0).get_item("contents").get_item(0)), c.standard);
    EXPECT_EQ(J(docs.get_item(0).get_item("contents").get_item(1).get_item("data")), c.data);
  }
}

TEST_F(ComponentDocumentsTest, ShortKeyNamesAreSkippedInEveryVariant) {
  Template t;
  // The first five entries name no usable field: empty, no dot, nothing after the dot, detail[i]
  // without a member, and no key_name at all. Only the last two may reach the data, which shows
  // that skipping does not end the list.
  t.customFields = R"([{"key_name":""},{"key_name":"_data"},{"key_name":"_data."},{"key_name":"_data.goods.detail[i]"},)"
                   R"({"x":1},{"key_name":"_data.buyer_nick"},{"key_name":"_data.simple_goods_detail_list"}])";
  t.simpleGoods = R"(["goods_name"])";
  const struct {
    DocumentVariant variant;
    const char* data;
  } cases[] = {
      {DocumentVariant::kBatchCainiao, R"({"buyer_nick":"买家501","simple_goods_detail_list":"Cup ;"})"},
      {DocumentVariant::kBatchPdd, R"({"buyer_nick":"买家501","simple_goods_detail_list":"Cup ;"})"},
      // The Cainiao preview composes no simple goods list: the order row has no such column.
      {DocumentVariant::kCainiaoPreview, R"({"buyer_nick":"买家501","simple_goods_detail_list":""})"},
      {DocumentVariant::kPddPreview, R"({"buyer_nick":"买家501","simple_goods_detail_list":"Cup ;"})"},
  };
  for (const auto& c : cases) {
    Start();
    // The second order reveals a build that stops at a short name, as the result would then hold
    // fewer than two documents. Order 502 has no stored data, yet no box is scripted: a partly
    // filled result is not reported.
    ExpectHead({}, t, PrintData({{501, "{}"}}), Orders({501, 502}));
    script->Expect("", GoodsRows({{501, 7, "Cup", "2"}}));
    const json::value docs = Build(c.variant, {501, 502});
    ExpectScriptDone();
    ASSERT_EQ(docs.length(), 2) << "the build goes on after the short names, variant " << int(c.variant);
    EXPECT_EQ(J(docs.get_item(0).get_item("contents").get_item(1).get_item("data")), c.data) << int(c.variant);
  }
}

TEST_F(ComponentDocumentsTest, GoodsProceduresThatRefuseLeaveNothingToSend) {
  // The box text is the procedure's own message, a blank and a fixed sentence. Each procedure
  // costs two requests, the call and the read of its code and message: 6 + 2 = 8 when the first
  // refuses, 6 + 2 + 2 = 10 when the second does.
  const struct {
    int sortType;
    bool infoFails;
    const char* message;
    std::size_t requests;
  } cases[] = {
      {0, true, "组合装缺失 订单加载组合装打印信息失败!", 8},
      {3, false, "排序失败 打印物流单进行货品排序失败!", 10},
  };
  for (const auto& c : cases) {
    Start();
    Settings s;
    // Any fitGoods other than 0 in these tests brings in the goods info procedure.
    s.fitGoods = 1;
    s.sortType = c.sortType;
    ExpectHead(s, {}, PrintData({{501, "{}"}}), Orders({501}));
    // The procedure answers through session variables, so the call itself returns no rows and the
    // next statement reads the code and message on the same connection.
    script->Expect("CALL SP_TRADE_GET_GOODSINFO(@TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG, :TradeIDs);");
    script->Expect("", Rows({{"CODE", 4}, {"MSG", 0}},
                            {{DtiValue::Int(c.infoFails ? 1 : 0, 4), DtiValue::Str(c.infoFails ? "组合装缺失" : "")}}));
    // The sort procedure is called only after the info procedure has answered code 0.
    if (!c.infoFails) {
      script->Expect("CALL SP_TRADE_EXPRESS_GOODSSORT(@goodssort_code, @goodssort_msg, :SortType, :bFit, :TradeIDStr)");
      script->Expect("", Rows({{"CODE", 4}, {"MSG", 0}}, {{DtiValue::Int(2, 4), DtiValue::Str("排序失败")}}));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(qv::Utf8ToWide(c.message));
    const json::value docs = Build(DocumentVariant::kBatchCainiao, {501, 502});
    ExpectScriptDone();
    // A refusal drops the whole batch, although the print data and orders were already read.
    EXPECT_EQ(J(docs), "[]");
    const std::vector<qvtest::DtiRequest> reqs = script->Requests();
    ASSERT_EQ(reqs.size(), c.requests);
    // The procedure gets the ids as one bound text value, unlike the select statements, which have
    // the list written into their IN clause.
    EXPECT_EQ(reqs[6].uses.at(0).value.s, "501,502") << "the ids as joined integers";
    if (!c.infoFails) {
      // The values are bound in placeholder order: SortType 3, bFit 1, then the joined ids.
      EXPECT_EQ(reqs[8].uses.at(0).value.i, 3);
      EXPECT_EQ(reqs[8].uses.at(1).value.i, 1);
      EXPECT_EQ(reqs[8].uses.at(2).value.s, "501,502");
    }
  }
}

TEST_F(ComponentDocumentsTest, SortedCombinationGoodsComeFromTheSessionTable) {
  Settings s;
  s.fitGoods = 2;
  s.sortType = 1;
  // Only customFields is given; the other template members keep their defaults.
  ExpectHead(s, {R"([{"key_name":"_data.goods.detail[i].goods_name"}])"}, PrintData({{501, "{}"}}), Orders({501}));
  script->Expect("CALL SP_TRADE_GET_GOODSINFO(@TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG, :TradeIDs);");
  script->Expect("", Rows({{"CODE", 4}, {"MSG", 0}}, {{DtiValue::Int(0, 4), DtiValue::Str("")}}));
  script->Expect("CALL SP_TRADE_EXPRESS_GOODSSORT(@goodssort_code, @goodssort_msg, :SortType, :bFit, :TradeIDStr)");
  script->Expect("", Rows({{"CODE", 4}, {"MSG", 0}}, {{DtiValue::Int(0, 4), DtiValue::Str("")}}));
  // After both procedures succeed, the goods are read with this catalog statement. The rows are
  // scripted with B (spec 9) before A (spec 8), so a builder that sorted them again by name or
  // spec would fail.
  script->Expect(GetCatalogSql("trade_print__get_fit_goodsinfo_cainiao_sort"),
                 GoodsRows({{501, 9, "B", "1"}, {501, 8, "A", "1"}}));
  const json::value docs = Build(DocumentVariant::kBatchCainiao, {501});
  ExpectScriptDone();
  // Request 8 is the sort call, after six head reads and the two requests of the info procedure. A
  // setting of 2 must not be reduced to a plain 1.
  EXPECT_EQ(script->Requests()[8].uses.at(1).value.i, 2) << "the setting's own value as bFit";
  EXPECT_EQ(J(docs.get_item(0).get_item("contents").get_item(1).get_item("data")),
            R"({"goods":{"detail":[{"goods_name":"B"},{"goods_name":"A"}]}})");
}

TEST_F(ComponentDocumentsTest, ShopAddressReplacesTheSender) {
  Settings s;
  s.shopAddress = 1;
  // Two stored shapes: one with a data member, whose sender is replaced while the recipient stays,
  // and one with encryptedData, where the sender goes into a separate addData member.
  ExpectHead(s, {}, PrintData({{501, R"({"data":{"recipient":"R","sender":"old"}})"}, {502, R"({"encryptedData":"E"})"}}),
             Orders({501}));
  script->Expect("", GoodsRows({}));
  const json::value docs = Build(DocumentVariant::kBatchCainiao, {501, 502});
  ExpectScriptDone();
  ASSERT_EQ(docs.length(), 2);
  // An order row that lacks a column gives an empty text, here the district; only an order with no
  // row at all gives blanks. The mobile member appears only in the addData shape.
  EXPECT_EQ(J(docs.get_item(0).get_item("contents").get_item(0)),
            R"({"data":{"recipient":"R","sender":{"address":{"city":"杭州","detail":"文三路1号","district":"",)"
            R"("province":"浙江"},"name":"张三","phone":"0571-1"}},"templateURL":"https://t/std"})");
  // 502 has no order row: every sender text falls back to one blank.
  EXPECT_EQ(J(docs.get_item(1).get_item("contents").get_item(0)),
            R"({"encryptedData":"E","addData":{"sender":{"address":{"province":" ","city":" ","district":" ",)"
            R"("detail":" "},"name":" ","mobile":" ","phone":" "}},"templateURL":"https://t/std"})");
}

TEST_F(ComponentDocumentsTest, MissingPrintDataIsToldAndPreviewsStopAtFive) {
  // All 200 ids are requested in each case. A batch returns a document for each of them, a preview
  // only the first five.
  const struct {
    DocumentVariant variant;
    const wchar_t* message;
    int documents;
  } cases[] = {
      {DocumentVariant::kBatchPdd, L"菜鸟打印数据获取失败！", 200},
      {DocumentVariant::kCainiaoPreview, L"菜鸟打印数据获取失败！", 5},
      {DocumentVariant::kPddPreview, L"拼多多打印数据获取失败！", 5},
  };
  std::vector<int> ids;
  for (int i = 0; i < 200; ++i) ids.push_back(1000 + i);
  for (const auto& c : cases) {
    Start();
    ExpectHead({}, {}, PrintData({}), Orders({}));
    script->Expect("", GoodsRows({}));
    // The box is shown once, not per order, and the build goes on after it.
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    const json::value docs = Build(c.variant, ids);
    ExpectScriptDone();
    ASSERT_EQ(docs.length(), c.documents) << int(c.variant);
    // Looks at the last document: without stored data the standard part holds nothing but the
    // template URL, spelled as the form spells it.
    EXPECT_EQ(J(docs.get_item(c.documents - 1).get_item("contents").get_item(0)),
              IsPddForm(c.variant) ? R"({"templateUrl":"https://t/std"})" : R"({"templateURL":"https://t/std"})");
  }
}

// The batch keeps of its rows only the members the form reads: every document must be
// the one the whole rows give, whatever the fields, variant and sender setting.
TEST(ComponentDocumentKeys, RowsCutToTheKeysTheFormReadsMakeTheSameDocuments) {
  // Holds names that could be confused with others: ORDER_SEQ and SIMPLE_GOODS_DETAIL_LIST, which
  // the form may compute itself, GOODS_NAME, which is also a goods column, and an empty name. If
  // the key list missed one the form reads, the cut row would give another document.
  const json::value order = json::value::parse_json(
      R"({"TRADEID":501,"BUYER_NICK":"买家","RECEIVER_NAME":"李四","PAY_TIME":"2026-12-01","SELLERPROVINCE":"浙江",)"
      R"("SELLERCITY":"杭州","SELLERTOWN":"西湖","SELLERADR":"文三路1号","CONTACT":"张三","TELNO":"0571-1",)"
      R"("SIMPLE_GOODS_DETAIL_LIST":"列","ORDER_SEQ":"x","":"空名","GOODS_NAME":"订单的名"})");
  // The two lines have different members, so a key may be present in one and absent in the other.
  // SEQ and BUYER_NICK again overlap with a computed value and an order column.
  std::vector<json::value> lines;
  for (const char* line : {R"({"TRADEID":501,"SPECID":7,"GOODS_NAME":"Cup","NUM":"2","PRICE":"3.2000","SEQ":"s","":"e"})",
                           R"({"TRADEID":501,"SPECID":8,"GOODS_NAME":"Lid","NUM":"1","SPEC_NAME":"红","BUYER_NICK":"b"})"})
    lines.push_back(json::value::parse_json(line));
  // No list, order columns in mixed case, computed and goods fields, and finally short or unknown
  // names.
  const char* fieldLists[] = {
      "",
      R"([{"key_name":"_data.buyer_nick"},{"key_name":"_data.Receiver_Name"},{"key_name":"_data.pay_time"}])",
      R"([{"key_name":"_data.order_seq"},{"key_name":"_data.batch_no"},{"key_name":"_data.simple_goods_detail_list"},)"
      R"({"key_name":"_data.goods.detail[i].seq"},{"key_name":"_data.goods.detail[i].Goods_Name"},)"
      R"({"key_name":"_data.goods.detail[i].price"},{"key_name":"_data.goods.detail[i].spec_name"}])",
      R"([{"key_name":""},{"key_name":"_data."},{"key_name":"_data.goods.detail[i]"},{"key_name":"_data.goods.detail[i].x"},)"
      R"({"x":1},{"key_name":"_data.goods_name"},{"key_name":"_data.unknown"}])",
  };
  // Includes an entry that is a number and a text that is no JSON, so the key list must cope with
  // the same odd input as the composing does.
  const char* simpleLists[] = {"[]", R"(["seq","goods_name",7,"num","buyer_nick"])", "not json"};
  const DocumentVariant variants[] = {DocumentVariant::kBatchCainiao, DocumentVariant::kCainiaoPreview,
                                      DocumentVariant::kBatchPdd, DocumentVariant::kPddPreview};
  // A key the row lacks is left out rather than stored as null, so that a missing member looks the
  // same to the form in the cut row as in the whole one.
  auto cut = [](const json::value& row, const std::vector<std::string>& keys) {
    json::value kept = json::value::make_map();
    for (const std::string& k : keys)
      if (const json::value* v = row.find_item(json::value(k))) kept.set_item(json::value(k), *v);
    return kept;
  };
  const std::string stored = R"({"encryptedData":"","data":{"recipient":"R"}})";
  int compared = 0;
  for (const char* fields : fieldLists)
    for (const char* simple : simpleLists)
      for (DocumentVariant variant : variants)
        for (bool shopAddress : {false, true}) {
          PrintComponent::DocumentTemplate t;
          t.customFields = qv::Utf8ToWide(fields);
          t.simpleGoods = qv::Utf8ToWide(simple);
          t.fieldInterval = L"|";
          t.goodsInterval = L";";
          // The keys are worked out from the finished form, the same object that composes both
          // documents, so fields, variant and sender setting all count in the choice.
          const PrintComponent::DocumentForm form = PrintComponent::MakeDocumentForm(t, variant, shopAddress, "TK1");
          const PrintComponent::KeysRead keys = PrintComponent::KeysReadBy(form);
          std::vector<json::value> cutLines;
          for (const json::value& line : lines) cutLines.push_back(cut(line, keys.goods));
          // The document from the uncut rows is the reference; the next one differs only in its
          // order and goods rows.
          const std::string whole = J(PrintComponent::ComposeDocument(form, 501, 2, &stored, order, lines));
          EXPECT_EQ(J(PrintComponent::ComposeDocument(form, 501, 2, &stored, cut(order, keys.order), cutLines)), whole)
              << fields << " " << simple << " variant " << int(variant) << " shop address " << shopAddress;
          ++compared;
        }
  // 4 field lists, 3 simple lists, 4 variants and 2 sender settings make 96. The count guards
  // against a loop that runs over nothing and passes unnoticed.
  EXPECT_EQ(compared, 4 * 3 * 4 * 2);
}

// Read through the cursor, the rows still fold as a print map does: names of any case
// upper-cased, a name given twice (or alike but for case) answering its last column.
TEST_F(ComponentDocumentsTest, ColumnsOfAnyCaseAndGivenTwiceFoldAsInAPrintMap) {
  Template t;
  // The lookup ignores case, but the output keeps the template's spelling: Buyer_Nick stays as
  // written while goods_name stays lower case.
  t.customFields = R"([{"key_name":"_data.Buyer_Nick"},{"key_name":"_data.receiver_name"},)"
                   R"({"key_name":"_data.goods.detail[i].goods_name"}])";
  // The two nick columns differ only in case, as do the two receiver columns. The later one wins,
  // so "last" and "R2" are expected.
  ExpectHead({}, t, PrintData({{501, "{}"}}),
             Rows({{"TradeID", 6}, {"buyer_nick", 0}, {"Receiver_Name", 0}, {"BUYER_NICK", 0}, {"receiver_name", 0}},
                  {{DtiValue::Int(501, 6), DtiValue::Str("first"), DtiValue::Str("R1"), DtiValue::Str("last"),
                    DtiValue::Str("R2")}}));
  // The id columns are spelled in other cases too, so the rows must still be joined to their order
  // after folding. Mug comes from the later of the two name columns.
  script->Expect("", Rows({{"tradeid", 6}, {"SpecId", 4}, {"Goods_Name", 0}, {"goods_name", 0}},
                          {{DtiValue::Int(501, 6), DtiValue::Int(7, 4), DtiValue::Str("Cup"), DtiValue::Str("Mug")}}));
  const json::value docs = Build(DocumentVariant::kBatchCainiao, {501});
  ExpectScriptDone();
  ASSERT_EQ(docs.length(), 1);
  EXPECT_EQ(J(docs.get_item(0).get_item("contents").get_item(1).get_item("data")),
            R"({"Buyer_Nick":"last","receiver_name":"R2","goods":{"detail":[{"goods_name":"Mug"}]}})");
}

TEST_F(ComponentDocumentsTest, ADatabaseErrorIsShownAndAnswersWhatWasBuilt) {
  script->Expect("", Cfg(0));
  script->Expect("", Cfg(0));
  // The third reply is the template read, so the failure comes before any document exists and the
  // answer is an empty array.
  script->Expect("", DtiResultSet::Error(1146, "Table doesn't exist"));
  // The user sees a fixed sentence, not the server's own error text.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"打印数据获取失败！");
  EXPECT_EQ(J(Build(DocumentVariant::kBatchCainiao, {501})), "[]");
  // No further reads are scripted after the error: the build has to end at the failed statement.
  ExpectScriptDone();
}

}  // namespace component_documents_test
