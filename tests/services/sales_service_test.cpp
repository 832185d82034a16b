// After-sales services against a scripted server: the review's statements and
// refusals, the exchange lines' discount money, the courier push kinds, the
// openers' maps and results, and the picture tag.
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/dom.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/sales_service_utils/sellback_pushes.h"
#include "services/sales_service_utils/sellback_review.h"
#include "support/stand_in_windows.h"
#include "tests/services/export_fixture.h"
#include "tests/services/trade_script_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;

// Runs the sellback review against a script of expected database statements. A test queues each
// statement with its answer in the order the review must send them, calls the service once, then
// lets ExpectScriptDone check that nothing was left over. An empty expected text is used where the
// wording is not pinned, so there the position in the queue is what counts. Start gives a fresh
// script, so request indexes begin again at 0 after it.
class SellbackReviewScript : public qvtest::TradeScriptTest {
 protected:
  void SetUp() override {
    TradeScriptTest::SetUp();
    LoadSqlCatalog();
    Start();
  }

  // One sellback row, used for both the first read and the read inside the transaction. In these
  // tests status 4 lets the review go on, and sfManual 1 makes it refuse. The number beside each
  // column is its type: 4 goes with Int values, 3 with decimals kept as text, 0 with plain text.
  static DtiResultSet Head(int status, int type, int sfManual) {
    return Rows({{"TradeStatus", 4},
                 {"OrigTradeID", 4},
                 {"SellbackType", 4},
                 {"OuterWarehouseID", 4},
                 {"bSFManual", 4}},
                {{DtiValue::Int(status, 4), DtiValue::Int(1, 4), DtiValue::Int(type, 4), DtiValue::Int(0, 4),
                  DtiValue::Int(sfManual, 4)}});
  }
  // A result with a column but no rows, which the tests use for "no exchange lines" and "setting
  // not stored". That differs from One(column, 0), which does return a row.
  static DtiResultSet None(const char* column) { return Rows({{column, 4}}, {}); }
  static DtiResultSet One(const char* column, int v) { return Rows({{column, 4}}, {{DtiValue::Int(v, 4)}}); }
  static DtiResultSet Text(const char* column, const std::string& v) {
    return Rows({{column, 0}}, {{DtiValue::Str(v)}});
  }

  // Steps 7 to 14 of an exchange order numbered 900 for sellback 5.
  void ExpectOrderHead(int autoToPre) {
    // The values follow the column list by position, so both must be changed together. ShopID
    // stands twice with the same value 2. OrigTradeID 0 means the exchange has no source order,
    // which is why the pay time is later expected as NULL.
    script->Expect(
        "",
        Rows({{"SndTo", 0},
              {"Tel", 0},
              {"Province", 0},
              {"City", 0},
              {"Town", 0},
              {"Adr", 0},
              {"Zip", 0},
              {"Remark", 0},
              {"ShopID", 4},
              {"WarehouseID", 4},
              {"GoodsTotalRcv", 3},
              {"OrigTradeID", 4},
              {"CustomerID", 4},
              {"ShopID", 4},
              {"LogisticID", 4},
              {"TradeNO2", 0}},
             {{DtiValue::Str("朱芳"), DtiValue::Str("138"), DtiValue::Str("广东省"), DtiValue::Str("广州市"),
               DtiValue::Str("天河区"), DtiValue::Str("幸福路"), DtiValue::Str(""), DtiValue::Str("换货"),
               DtiValue::Int(2, 4), DtiValue::Int(1, 4), DtiValue::Str("259.9000", 3), DtiValue::Int(0, 4),
               DtiValue::Int(4, 4), DtiValue::Int(2, 4), DtiValue::Int(0, 4), DtiValue::Str("")}}));
    script->Expect("SELECT AccountID FROM g_cfg_shoplist WHERE ShopID=:p1", One("AccountID", 3));
    script->Expect("", Text("no", "QT202612180001"));
    script->Expect("SELECT IFNULL(ChargeType, 0) FROM g_cfg_shoplist WHERE ShopID=:ShopID", One("c", 0));
    // The caller's switch comes back as this setting. With 0 the goods lines are bound with
    // bUpdateOrderCount 1 and the review ends after them. With 1 they are bound with 0 and the
    // order is then moved on automatically.
    script->Expect("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey",
                   Text("CfgValue", std::to_string(autoToPre)));
    script->Expect("", DtiResultSet::Affected(1));  // insert g_trade_tradelist
    // This id must come back as TradeID in each goods line, which ties the lines to the order just
    // inserted.
    script->Expect("select last_insert_id() ", One("id", 900));
    script->Expect("update g_sellback_list set NewTradeID=:p1 where SellbackID=:p8",
                   DtiResultSet::Affected(1));
  }
  // Each inner list is GoodsID, SpecID, SellCount, SellPrice, SellDis and needs all five entries.
  // The first two go through std::stoi, so they must be whole numbers; the other three stay text,
  // so 19.9 reaches the service without a binary rounding.
  static DtiResultSet Lines(const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::vector<DtiValue>> rows;
    for (const auto& l : lines)
      rows.push_back({DtiValue::Int(std::stoi(l[0]), 4), DtiValue::Int(std::stoi(l[1]), 4),
                      DtiValue::Str(l[2], 3), DtiValue::Str(l[3], 3), DtiValue::Str(l[4], 3)});
    return Rows({{"GoodsID", 4}, {"SpecID", 4}, {"SellCount", 3}, {"SellPrice", 3}, {"SellDis", 3}},
                std::move(rows));
  }
  // The value bound under `name`, without its type.
  static std::string Bound(const qvtest::DtiRequest& r, const std::string& name) {
    // An entry reads name=type:value, so "p2=3:7" gives "7". Cutting at the first colon keeps
    // later colons that belong to the value, as in the joined log text. An entry without a colon
    // comes back whole, because npos + 1 is 0.
    for (const std::string& t : r.UseTexts())
      if (t.rfind(name + "=", 0) == 0) return t.substr(t.find(':') + 1);
    return "<none>";
  }
  static int Code(const ServiceOpResult& r) { return ServiceOpCode(r); }
  static std::wstring Msg(const ServiceOpResult& r) { return ServiceOpMsg(r); }
};

TEST_F(SellbackReviewScript, ReturnWithoutExchangeLinesRunsOnlyTheClosingSteps) {
  script->Expect("", Head(4, 0, 0));
  script->Expect("START TRANSACTION");
  script->Expect("", Head(4, 0, 0));
  // No row here means there is nothing to exchange, so the script goes straight to the closing
  // steps and expects no order insert.
  script->Expect(" SELECT 1 FROM g_sellback_goodslist_out WHERE SellbackID=:SellbackID ", None("1"));
  script->Expect("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey", None("CfgValue"));
  script->Expect(
      " update g_sellback_list set TradeStatus=:TradeStatus, bSFManual=0, PushNO='' where "
      "SellbackID=:SellbackID ",
      DtiResultSet::Affected(1));
  script->Expect("CALL I_SMS_SEND_REGULAR_AFTERSALES(:SellbackID, 15)", DtiResultSet::Affected(1));
  script->Expect("insert into g_sellback_log set SellbackID=:p1, operator=:p2, LogTime=now(), LogDetail=:p3 ",
                 DtiResultSet::Affected(1));
  script->Expect("COMMIT");
  const ServiceOpResult r = SalesServiceUtils::ReviewSellback(5);
  EXPECT_EQ(Code(r), 0);
  EXPECT_EQ(Msg(r), L"success!");
  ExpectScriptDone();
  const auto reqs = script->Requests();
  // Nine requests: the first read, START, the locked read, the exchange check, the setting, the
  // status update, the SMS call, the log line and COMMIT. The indexes below count on this order,
  // so a new step in the review shifts them.
  ASSERT_EQ(reqs.size(), 9u);
  // Both reads are queued with an empty text, so this is the check that tells the locked read from
  // the first one.
  EXPECT_NE(reqs[2].sql.find("FOR UPDATE"), std::string::npos)
      << "the status is read again on the locked row";
  EXPECT_EQ(Bound(reqs[5], "TradeStatus"), "0");
  EXPECT_EQ(Bound(reqs[7], "p2"), "7");
  EXPECT_EQ(Bound(reqs[7], "p3"), "退换单审核通过");
  EXPECT_FALSE(InTransaction());
}

// Three refusals at different depths: one before the transaction, one on the locked read, and one
// after a write has already been made. Once START TRANSACTION has been sent, the refusal must end
// in ROLLBACK.
TEST_F(SellbackReviewScript, RefusalsBeforeAndInsideTheTransaction) {
  // Waiting for the SF screening: refused before any transaction.
  script->Expect("", Head(4, 0, 1));
  EXPECT_EQ(Code(SalesServiceUtils::ReviewSellback(5)), -9);
  ExpectScriptDone();
  // A single statement shows that not even START TRANSACTION was sent.
  EXPECT_EQ(Sqls().size(), 1u);

  // Another reviewer got there first: the locked row no longer waits for review.
  Start();
  // The first read still says 4 and only the locked one says 0. A review that trusted the first
  // read would go on and process the sellback twice.
  script->Expect("", Head(4, 0, 0));
  script->Expect("START TRANSACTION");
  script->Expect("", Head(0, 0, 0));
  script->Expect("ROLLBACK");
  const ServiceOpResult raced = SalesServiceUtils::ReviewSellback(5);
  EXPECT_EQ(Code(raced), -4);
  EXPECT_EQ(Msg(raced), L"退换单状态已改变!");
  ExpectScriptDone();

  // GSM return whose serial numbers are refused: its outer number goes with the roll-back.
  Start();
  // Type 7 adds steps ahead of the closing ones: an outer number is generated and stored, then the
  // serial numbers are assigned.
  script->Expect("", Head(4, 7, 0));
  script->Expect("START TRANSACTION");
  script->Expect("", Head(4, 7, 0));
  script->Expect("", Text("no", "TH202612180001"));
  script->Expect("update g_sellback_list set OuterOrderNO = :OuterOrderNO where SellbackID = :SellbackID",
                 DtiResultSet::Affected(1));
  // The procedure reports through session variables, so its own result says nothing about success.
  // The SELECT after it has to run on the same connection; its code 3 becomes -5 here, while its
  // text is passed on unchanged.
  script->Expect("CALL SP_SELLBACK_SNCODE_ASSIGN(@P_ErrorCode,@P_ErrorMsg,:SellBackID,:OperatorID)",
                 DtiResultSet::Affected(0));
  script->Expect("SELECT @P_ErrorCode,@P_ErrorMsg", Rows({{"@P_ErrorCode", 4}, {"@P_ErrorMsg", 0}},
                                                         {{DtiValue::Int(3, 4), DtiValue::Str("SN码不足")}}));
  script->Expect("ROLLBACK");
  const ServiceOpResult sn = SalesServiceUtils::ReviewSellback(5);
  EXPECT_EQ(Code(sn), -5);
  EXPECT_EQ(Msg(sn), L"SN码不足");
  ExpectScriptDone();
  EXPECT_EQ(Bound(script->Requests()[5], "OperatorID"), "7");
  EXPECT_FALSE(InTransaction());
}

// Three valid lines are inserted before the fourth is refused, so the test covers both the
// discount sums and the undoing of an order that is already partly written.
TEST_F(SellbackReviewScript, ExchangeLinesCarryTheirDiscountAndAnInvalidSkuRollsAllBack) {
  script->Expect("", Head(4, 0, 0));
  script->Expect("START TRANSACTION");
  script->Expect("", Head(4, 0, 0));
  script->Expect("", One("1", 1));
  ExpectOrderHead(0);
  // SellDis is the price factor: discount = (1 - SellDis) x price x count.
  struct Case {
    std::string count, price, dis, discount;
  };
  // The first row has factor 1 and so no discount. The second gives 0.1 x 100 x 2 = 20, the third
  // 0.15 x 19.9 x 3 = 8.955, each bound with four decimals.
  const Case cases[] = {
      {"3", "59.9", "1", "0.0000"}, {"2", "100", "0.9", "20.0000"}, {"3", "19.9", "0.85", "8.9550"}};
  std::vector<std::vector<std::string>> lines;
  for (const Case& c : cases) lines.push_back({"1", "11", c.count, c.price, c.dis});
  // SpecID 0 makes this line invalid. It stands last so that the valid lines are sent first; no
  // insert is queued for it, so the next statement must be ROLLBACK.
  lines.push_back({"1", "0", "1", "10", "1"});
  script->Expect("", Lines(lines));
  // Each valid line costs two statements: the insert and the read of its result code, where 0 lets
  // the review go on.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    script->Expect("", DtiResultSet::Affected(1));
    script->Expect(" select @ResultCode", One("@ResultCode", 0));
  }
  script->Expect("ROLLBACK");
  const ServiceOpResult r = SalesServiceUtils::ReviewSellback(5);
  EXPECT_EQ(Code(r), -2);
  EXPECT_EQ(Msg(r), L"审核过程中，换货货品存在无效货品！");
  ExpectScriptDone();
  std::vector<std::string> discounts;
  for (const qvtest::DtiRequest& q : script->Requests()) {
    if (q.sql.find("SP_INSERT_TRADE_GOODS") == std::string::npos) continue;
    discounts.push_back(Bound(q, "DiscountMoney"));
    EXPECT_EQ(Bound(q, "TradeID"), "900");
    EXPECT_EQ(Bound(q, "bUpdateOrderCount"), "1");
  }
  // Comparing the whole list checks the order and the count as well: a fourth insert for the
  // invalid line would fail here.
  EXPECT_EQ(discounts, (std::vector<std::string>{"0.0000", "20.0000", "8.9550"}));
  // Without a source order the pay time is bound as NULL, never as an empty text.
  for (const qvtest::DtiRequest& q : script->Requests())
    if (q.sql.rfind("insert g_trade_tradelist", 0) == 0) {
      EXPECT_NE(Bound(q, "PayTime").find("null"), std::string::npos) << Bound(q, "PayTime");
      EXPECT_EQ(Bound(q, "TradeStatus"), "2");
      EXPECT_EQ(Bound(q, "DistrictAlias"), "广州市 天河区");
      EXPECT_EQ(Bound(q, "SalesManName"), "zhang");
    }
}

// A new order that can't be moved on does not undo the review. The sellback is still committed
// with code 0, and the reason shows up only in the log line.
TEST_F(SellbackReviewScript, FailedMoveToReviewIsJoinedIntoTheLogLine) {
  script->Expect("", Head(4, 0, 0));
  script->Expect("START TRANSACTION");
  script->Expect("", Head(4, 0, 0));
  script->Expect("", One("1", 1));
  ExpectOrderHead(1);
  script->Expect("", Lines({{"1", "11", "1", "50", "1"}}));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect(" select @ResultCode", One("@ResultCode", 0));
  for (int i = 0; i < 3; ++i) script->Expect("", DtiResultSet::Affected(1));  // the order's totals
  script->Expect("", DtiResultSet::Affected(1));                              // order log
  script->Expect("CALL I_TRADE_SIMPLEGOODS(:TradeID)", DtiResultSet::Affected(0));
  script->Expect("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey", Text("CfgValue", "2"));
  // This text is what must appear at the end of the log line, after the fixed wording and a colon.
  script->Expect("", Rows({{"ErrorMsg", 0}}, {{DtiValue::Str("订单已冻结")}}));
  script->Expect("", Rows({{"@PreTrade_PassCount", 6}}, {{DtiValue::Int(0, 6)}}));
  script->Expect("", DtiResultSet::Affected(1));  // status 0
  script->Expect("", DtiResultSet::Affected(1));  // SMS
  script->Expect("", DtiResultSet::Affected(1));  // log
  script->Expect("COMMIT");
  EXPECT_EQ(Code(SalesServiceUtils::ReviewSellback(5)), 0);
  ExpectScriptDone();
  const auto reqs = script->Requests();
  // COMMIT is the last request, so the log insert is the one before it. Counting from the end
  // keeps this right when steps are added earlier.
  EXPECT_EQ(Bound(reqs[reqs.size() - 2], "p3"), "退换单审核通过,自动审核预订单:订单已冻结");
  for (const qvtest::DtiRequest& q : reqs)
    if (q.sql.find("SP_INSERT_TRADE_GOODS") != std::string::npos) {
      EXPECT_EQ(Bound(q, "bUpdateOrderCount"), "0");
    }
}

// The push runs after the status, SMS and log statements but before COMMIT, so a refusal by the
// courier can still take those writes back. Moved behind COMMIT, it would leave a reviewed
// sellback without a pickup.
TEST_F(SellbackReviewScript, PickupPushIsTheLastStepAndItsFailureRollsBack) {
  script->Expect("", Head(4, -1, 0));
  script->Expect("START TRANSACTION");
  script->Expect("", Head(4, -1, 0));
  script->Expect("", None("1"));
  script->Expect("", None("CfgValue"));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("sys_ext_cmd",
                 Rows({{"Code", 4}, {"Msg", 0}}, {{DtiValue::Int(5, 4), DtiValue::Str("超出取件范围")}}));
  script->Expect("ROLLBACK");
  const ServiceOpResult r = SalesServiceUtils::ReviewSellback(5);
  // The courier's own code 5 is not handed on: the caller gets -70, and the answer's text follows
  // a fixed prefix.
  EXPECT_EQ(Code(r), -70);
  EXPECT_EQ(Msg(r), L"顺丰推送异常:超出取件范围");
  ExpectScriptDone();
  // Index 8 is the push, after eight database statements. Its values are bound by position, so the
  // part before "=" is empty; 5 is the sellback number given to the review.
  EXPECT_EQ(script->Requests()[8].UseTexts(),
            (std::vector<std::string>{"=1:logisticprint", "=1:deal_sales_back", "=3:5", "=3:2"}));
}

TEST_F(SellbackReviewScript, CourierPushKindsAndAnswers) {
  // An unknown kind sends nothing.
  EXPECT_EQ(Code(SalesServiceUtils::PushLogisticPrintOrder(3, 2, 5)), -80);
  EXPECT_TRUE(script->Requests().empty());
  // A repair order; an answer without a row is a failure, not code 0.
  script->Expect("sys_ext_cmd",
                 Rows({{"Code", 4}, {"Msg", 0}}, {{DtiValue::Int(0, 4), DtiValue::Str("SF1")}}));
  const ServiceOpResult repair = SalesServiceUtils::PushLogisticPrintOrder(2, 1, 77);
  EXPECT_EQ(Code(repair), 0);
  EXPECT_EQ(Msg(repair), L"SF1");
  // The columns are there but no row is. Reading the code without checking for a row could leave
  // it at 0, which callers take as success, so this case has its own code and text.
  script->Expect("sys_ext_cmd", Rows({{"Code", 4}, {"Msg", 0}}, {}));
  const ServiceOpResult none = SalesServiceUtils::PushLogisticPrintOrder(1, 2, 5);
  EXPECT_EQ(Code(none), -99);
  EXPECT_EQ(Msg(none), L"物流推送失败:服务器未返回结果");
  ExpectScriptDone();
  EXPECT_EQ(script->Requests()[0].UseTexts()[1], "=1:deal_repair");
}

// The log writers turn a database error into false, so a caller can carry on without its log line.
// GenerateCaseNo lets the exception out, since it has no number to return.
TEST_F(SellbackReviewScript, LogWritersSwallowTheirFailuresAndCaseNumbersDoNot) {
  script->Expect("", DtiResultSet::Error(1205, "Lock wait timeout exceeded"));
  EXPECT_FALSE(SalesServiceUtils::InsertSellbackLog(5, L"x"));
  script->Expect("", DtiResultSet::Error(1205, "Lock wait timeout exceeded"));
  EXPECT_FALSE(SalesServiceUtils::InsertServiceCaseLog(6, L"y"));
  script->Expect("", DtiResultSet::Affected(1));
  EXPECT_TRUE(SalesServiceUtils::InsertServiceCaseLog(6, L"跟进"));
  script->Expect("", DtiResultSet::Error(1305, "FUNCTION quorv.FN_GENERATE_SYS_NO does not exist"));
  EXPECT_THROW(SalesServiceUtils::GenerateCaseNo(), soci::soci_error);
  ExpectScriptDone();
  // The third request is the one that succeeded. It binds the case number, the operator and the
  // text by position, so the order of the three values matters.
  EXPECT_EQ(script->Requests()[2].UseTexts(), (std::vector<std::string>{"=3:6", "=3:7", "=1:跟进"}));
}

// --- openers and the picture tag

class AftersalesOpenersTest : public qvtest::ServicesWindowTest {
 protected:
  // The base has to be set up before the owner window can be created.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    owner = cls.Create();
  }
  qvtest::ScriptedWindowClass cls;
  win::HWND owner = nullptr;
};

// Checks for each opener which window it asks for, the exact JSON it passes, and that result 1
// alone of the two tried gives true. The JSON is compared as text, so the order of the keys counts
// too.
TEST_F(AftersalesOpenersTest, OpenersPassTheirMapsAndOnlyOkCounts) {
  struct Case {
    const char* name;
    std::function<bool()> open;
    std::wstring map;
  };
  // The three manual trade cases show where the number 55 goes: type 1 puts it in tradeid, type 0
  // in customerid, and type 4 in neither, with the unused keys sent as 0. The lambdas hold owner
  // by reference and run only within this test.
  const Case cases[] = {
      {"NewServiceCaseWindow", [&] { return SalesServiceUtils::OpenNewServiceCase(owner, 12, 34); },
       L"{\"tradeid\":12,\"customerid\":34,\"caseinfo\":\"\"}"},
      {"NewServiceCaseWindow",
       [&] { return SalesServiceUtils::OpenNewServiceCaseForTrade(12, L"破损", owner); },
       L"{\"tradeid\":12,\"caseinfo\":\"破损\"}"},
      {"SellbackNewWindow", [&] { return SalesServiceUtils::OpenNewSellback(12, owner); },
       L"{\"tradeid\":12}"},
      {"FaultNewWindow", [&] { return SalesServiceUtils::OpenNewFault(kFaultFromSellback, 56, owner); },
       L"{\"SourceType\":3,\"SourceID\":56}"},
      {"TradeManualWindow", [&] { return SalesServiceUtils::OpenManualTrade(owner, 1, 55); },
       L"{\"type\":1,\"customerid\":0,\"tradeid\":55}"},
      {"TradeManualWindow", [&] { return SalesServiceUtils::OpenManualTrade(owner, 0, 55); },
       L"{\"type\":0,\"customerid\":55,\"tradeid\":0}"},
      {"TradeManualWindow", [&] { return SalesServiceUtils::OpenManualTrade(owner, 4, 55); },
       L"{\"type\":4,\"customerid\":0,\"tradeid\":0}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int result : {1, 2}) {
      qvtest::StandInWindows standIns;
      std::wstring seen;
      standIns.Register(c.name, result, [&](const qvtest::StandInRun& run, void* param) {
        EXPECT_EQ(run.parent, owner);
        // The map is turned into text while the window runs, so the later comparison does not
        // depend on how long the opener keeps the value behind param.
        seen = static_cast<json::value*>(param)->to_string(json::CVT_JSON_LITERAL);
      });
      EXPECT_EQ(c.open(), result == 1);
      EXPECT_EQ(seen, c.map);
    }
    qvtest::StandInWindows missing;
    missing.Unregister(c.name);
    boxes_.ExpectMessageBox(win::IDOK).Owner(owner).Text(L"此功能暂不可用");
    EXPECT_FALSE(c.open()) << "a window not built yet (32000) is no save";
  }
}

TEST(CasePictureTag, GoesBeforeTheUploadButtonAndKeepsNamesAsText) {
  htmlayout::Document doc;
  doc.LoadHtml(
      "<html><body><div id=\"pics\"><div class=\"pic\"></div><btn id=\"btn_update_pic\"></btn>"
      "<span class=\"last\"></span></div><div id=\"plain\"><span class=\"only\"></span></div></body></html>");
  const htmlayout::dom::element pics = doc.root().find_first(L"#pics");
  // The name holds a tag and quotes, so it would show up as an img element or a cut attribute if
  // it were pasted into HTML.
  const std::wstring hostile = L"<img src=x onerror=alert(1)>\"a\"";
  EXPECT_TRUE(SalesServiceUtils::AddCasePictureTag(L"http://p/1.jpg?a=1&b=<2>", hostile, pics, true));
  // Three children become four. The tag lands at index 1, after the existing picture and before
  // the button, which moves to 2.
  ASSERT_EQ(pics.children_count(), 4u);
  const htmlayout::dom::element tag = pics.child(1);
  EXPECT_EQ(tag.tag(), L"div");
  EXPECT_EQ(pics.child(2).get_attribute(L"id", L""), L"btn_update_pic");
  EXPECT_EQ(tag.get_attribute(L"pic_name", L""), hostile);
  EXPECT_EQ(tag.get_attribute(L"pic_url", L""), L"http://p/1.jpg?a=1&b=<2>");
  EXPECT_FALSE(tag.find_first(L"img")) << "a name is never markup";
  EXPECT_EQ(tag.child(0).text(), hostile);
  EXPECT_EQ(tag.child(0).get_style_attribute(L"color"), L"red");
  ASSERT_EQ(tag.children_count(), 2u);
  EXPECT_EQ(tag.child(1).text(), L"×");
  // Only the presence of the attribute is checked, not its value.
  EXPECT_NE(tag.child(1).get_attribute(L"picture_delete"), nullptr);

  const htmlayout::dom::element plain = doc.root().find_first(L"#plain");
  // No upload button, an empty name and false as the last argument: the tag still goes in, ahead
  // of the span.
  SalesServiceUtils::AddCasePictureTag(L"", L"", plain, false);
  ASSERT_EQ(plain.children_count(), 2u);
  // The default "?" tells a missing attribute from one that is set but empty.
  EXPECT_EQ(plain.child(0).get_attribute(L"pic_name", L"?"), L"");
  // With false the tag has its name child but no × child to delete it with.
  EXPECT_EQ(plain.child(0).children_count(), 1u);
  EXPECT_EQ(plain.child(1).get_attribute(L"class", L""), L"only");
}

}  // namespace
