// Purchase services against a scripted server: the connection check of a type-1
// push, a connection lost while the answer is read, the refusal of a warehouse
// list that is not integers, and the abort-reason chooser.
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "services/purchase_utils/purchase_outer.h"
#include "services/purchase_utils/purchase_sku_rows.h"
#include "support/stand_in_windows.h"
#include "tests/services/export_fixture.h"
#include "tests/services/trade_script_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;

// A test lists the expected statements with their answers in order, runs the push and then checks
// both that the script is used up and which status was written to the order.
class PurchasePushScript : public qvtest::TradeScriptTest {
 protected:
  void SetUp() override {
    TradeScriptTest::SetUp();
    Start();
  }
  static DtiResultSet ConnectionId(long long id) {
    return Rows({{"CONNECTION_ID()", 6}}, {{DtiValue::Int(id, 6)}});
  }
  static DtiResultSet Delivered(int flag) {
    return Rows({{"Code", 4}, {"Flag", 4}, {"Msg", 0}},
                {{DtiValue::Int(10, 4), DtiValue::Int(flag, 4), DtiValue::Str("已接收")}});
  }
  // Returns the first value bound by the first update of the order, which is CurStatus. Without
  // such an update the marker text makes the comparison fail readably.
  std::string WrittenStatus() {
    for (const qvtest::DtiRequest& r : script->Requests())
      if (r.sql.rfind("update g_purchase_order", 0) == 0) return r.UseTexts().at(0);
    return "<none>";
  }
};

TEST_F(PurchasePushScript, TypeOneCountsOnlyOnTheSameConnection) {
  struct Case {
    long long before, after;
    int flag;
    int orderStatus;
    std::string status;
  };
  // The order counts as accepted when the flag is 1 and the connection id is the same before and
  // after, and not 0. Equal zeros are no proof of one connection, so the third case is refused
  // despite flag 1.
  const Case cases[] = {
      {41, 41, 1, 1, "CurStatus=3:10"},  // accepted, in progress at the warehouse
      {41, 42, 1, 0, "CurStatus=3:7"},   // reconnected during the command
      {0, 0, 1, 0, "CurStatus=3:7"},     // no connection id
      {41, 41, 0, 0, "CurStatus=3:7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    // A fresh script for each case, so that Requests() holds this case's statements alone and the
    // index 1 below is the command.
    Start();
    script->Expect("SELECT CONNECTION_ID()", ConnectionId(c.before));
    script->Expect("sys_ext_cmd", Delivered(c.flag));
    script->Expect("SELECT CONNECTION_ID()", ConnectionId(c.after));
    script->Expect("update g_purchase_order set CurStatus = :CurStatus  where OrderID = :OrderID",
                   DtiResultSet::Affected(1));
    const OuterPushResult r = PurchaseUtils::PushPurchaseOrderToOuter(5601, 51, 1);
    // The fallback -1 differs from both valid results, so a missing member cannot pass for a
    // refusal.
    EXPECT_EQ(r.get_item("OrderStatus").get(-1), c.orderStatus);
    EXPECT_EQ(r.get_item("StatusMessage").get(L""), L"已接收");
    ExpectScriptDone();
    EXPECT_EQ(WrittenStatus(), c.status);
    EXPECT_EQ(script->Requests()[1].UseTexts(),
              (std::vector<std::string>{"=1:outer", "=1:deliver_order", "=3:51", "=3:2", "=3:5601"}));
  }
}

TEST_F(PurchasePushScript, AnswerLostWhileReadingLeavesTheOrderInProgressExceptTypeNine) {
  struct Case {
    int type;
    std::string error;
    int orderStatus;
    std::string status;
  };
  // After a lost answer the command may have been carried out, so type 3 leaves the order in
  // progress (3:10). Type 9 writes 3:7 even then, and so does type 3 when the server itself
  // reports an error.
  const Case cases[] = {
      {3, "disconnected when read", 1, "CurStatus=3:10"},
      {9, "disconnected when read", 0, "CurStatus=3:7"},
      {3, "Lock wait timeout exceeded", 0, "CurStatus=3:7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Start();
    // Type 9 sends one more statement ahead of the command, answered here with a CurStatus of 2.
    if (c.type == 9) script->Expect("", Rows({{"CurStatus", 4}}, {{DtiValue::Int(2, 4)}}));
    // The first letter tells the two texts apart: the disconnect goes out with code 23, the lock
    // timeout with 1205.
    script->Expect("sys_ext_cmd", DtiResultSet::Error(c.error[0] == 'd' ? 23 : 1205, c.error));
    script->Expect("", DtiResultSet::Affected(1));
    const OuterPushResult r = PurchaseUtils::PushPurchaseOrderToOuter(5601, 53, c.type);
    EXPECT_EQ(r.get_item("OrderStatus").get(-1), c.orderStatus);
    ExpectScriptDone();
    EXPECT_EQ(WrittenStatus(), c.status);
  }
}

TEST_F(PurchasePushScript, WarehouseListThatIsNotIntegersSendsNothing) {
  // One bad item refuses the whole list. An empty list, an empty item and a minus sign are refused
  // as well.
  for (const wchar_t* list : {L"1,2;DROP", L"", L"1,,2", L"1 OR 1=1", L"-1", L"1,2)"}) {
    soci::row r;
    EXPECT_FALSE(PurchaseUtils::QueryProviderSpecStock(2, list, r, 3, 1));
  }
  EXPECT_TRUE(script->Requests().empty());
  std::string joined;
  // The accepted list is written anew from the numbers read: spaces and the leading zero go, and
  // 02 becomes 2.
  ASSERT_TRUE(PurchaseUtils::ParseWarehouseIdList(L" 1, 02 ,51", joined));
  EXPECT_EQ(joined, "1,2,51");
}

class AbortReasonTest : public qvtest::ServicesWindowTest {};

TEST_F(AbortReasonTest, ReasonOnlyOnOk) {
  qvtest::ScriptedWindowClass cls;
  win::HWND owner = cls.Create();
  // 1 is the result of OK and 2 that of Cancel.
  for (int result : {1, 2}) {
    qvtest::StandInWindows standIns;
    std::wstring seen;
    // The window stores a reason for both results, so the second round shows that the result
    // decides, not the presence of a reason. The map is recorded before that change and shows just
    // what the caller passed in.
    standIns.Register("PurchaseAbortReasonWindow", result, [&](const qvtest::StandInRun& run, void* param) {
      EXPECT_EQ(run.parent, owner);
      json::value& map = *static_cast<json::value*>(param);
      seen = map.to_string(json::CVT_JSON_LITERAL);
      map.set_item("reason", json::value(std::wstring(L"供应商缺货")));
    });
    std::wstring reason = L"原值";
    EXPECT_EQ(PurchaseUtils::ChooseAbortReason(owner, reason), result == 1);
    EXPECT_EQ(seen,
              L"{\"title\":\"采购单中止原因\",\"tip\":\"请选择中止的原因:\",\"octype\":22,\"listtype\":17}");
    EXPECT_EQ(reason, result == 1 ? L"供应商缺货" : L"原值");
  }
}

}  // namespace
