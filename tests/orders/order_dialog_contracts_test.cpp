// What every order dialog of the by-name table does to the caller's block: nothing
// without a parameter, on cancel or when the name is not registered (32000), and on
// 1 exactly its answer keys; then the shared openers once each against the real
// windows.
#include <functional>
#include <string>

#include "platform/htmlayout/input.h"
#include "services/basic_tools/pickers.h"
#include "services/field_transform/transforms.h"
#include "services/trade_utils/order_dialog_params.h"
#include "services/trade_utils/trade_dialogs.h"
#include "support/stand_in_windows.h"
#include "tests/services/export_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Runs order dialogs by their registered names over a SQLite test database and compares the
// caller's block before and after. A table of Contract entries says, per dialog, how to fill a
// fresh Block, how to read it back as text and how to accept the window; the first test takes that
// table through refusal, cancel, a missing registration and acceptance. The remaining tests go
// through the shared openers or the picker itself and look at returned values and recorded
// requests. Message boxes and window steps are queued before the modal call, because that call
// returns after the dialog has closed. The tables below seed order 7, which most steps rely on.
const char* kContractTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), RcvTotal DECIMAL,
  DrawbackValue DECIMAL, WarehouseID INT, TradeStatus INT, TotalProfit DECIMAL);
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, SpecID INT, SellCount DECIMAL);
create table g_stock_spec(SpecID INT, WarehouseID INT, PriceCost DECIMAL);
create table V_TradeGoodsList(RecID INT, TradeID INT, GoodsID INT, SpecID INT, SellCount DECIMAL,
  RemainderSndCount DECIMAL, PurchaseCount DECIMAL, SpecBarcode VARCHAR(255), TradeGoodsNO VARCHAR(255),
  TradeGoodsName VARCHAR(255), TradeSpecCode VARCHAR(255), TradeSpecName VARCHAR(255), SellPrice DECIMAL,
  SellTotal DECIMAL, Remark VARCHAR(255), bSplitFit TINYINT, bGift TINYINT, SpecWeight DECIMAL);
create table g_goods_package(PackageID INTEGER PRIMARY KEY, Weight DECIMAL, bAutomaticUse TINYINT, bBlockUp TINYINT);
create table g_cfg_otherlist(RecID INTEGER PRIMARY KEY, ListType INT, ListValue VARCHAR(255));
insert into g_trade_tradelist values(7, 'JY0007', 100, 0, 1, 5, 0);
insert into g_cfg_otherlist values(1, 3, '客户不想要了'), (2, 3, '缺货'), (3, 6, '地址有误');
)";

// The picker's order statements in a form the test database runs.
const char kPickerRows[] = "select TradeID, TradeNO from g_trade_tradelist order by TradeID desc";

// What a caller hands over, and that block read back as text.
struct Block {
  // Shared by the dialogs that take a map; it starts without keys, so the keys found later come
  // from the entry's param step or from the dialog.
  json::value map = json::value::make_map();
  // The same id as the seeded order, so the dialogs that take an id have a row to read.
  int id = 7;
  // Starts non-empty, so a dialog that cleared or replaced the text on cancel would be noticed.
  std::wstring text = L"earlier";
  json::value info = json::value::make_map();
  // Holds the address of this block's own info. A Block must therefore stay where it was built: a
  // copy's select would still point at the info of the first one.
  TradeSelectParams select{{"tradeinfo", &info}, {"TradeStatus", nullptr}};
};

// Joins the keys in map order with commas and ignores the values, so a comparison catches a
// missing, extra or reordered key. Keys rec_id and type give "rec_id,type"; an empty map gives an
// empty text.
std::wstring Keys(const json::value& map) {
  std::wstring out;
  for (int i = 0; i < map.length(); ++i) out += (i ? L"," : L"") + map.key(i).get(L"");
  return out;
}

// One dialog's agreement with its caller. The functions take the Block as an argument, so the same
// entry can serve several runs on different blocks.
struct Contract {
  const char* name;
  // Prepares the block and returns the pointer handed to the window. It may add keys to the map,
  // so read() has to come after it to give a true starting text.
  std::function<void*(Block&)> param;
  std::function<std::wstring(Block&)> read;
  const wchar_t* withoutParam;  // the message when opened without a parameter, or null
  std::function<void(htmlayout::CCoolWindow*)> accept;  // null: the result is not used
  std::wstring accepted;  // read() after 1
};

// Builds the entries afresh per call. The small lambdas at the top serve the entries that share a
// kind of parameter; they capture nothing, so returning copies of them is harmless.
std::vector<Contract> Contracts() {
  const auto mapKeys = [](Block& b) { return Keys(b.map); };
  const auto id = [](Block& b) -> void* { return &b.id; };
  const auto idText = [](Block& b) { return std::to_wstring(b.id); };
  return {
      {"TradeDetailWindow", id, idText, nullptr, {}, L"7"},
      {"EstimateGrossProfitWindow", id, idText, L"该订单不存在", {}, L"7"},
      {"EstimateGrossWeightWindow", id, idText, nullptr, {}, L"7"},
      {"TradeInputWindow",
       [](Block& b) -> void* {
         // The caller's own keys stay in the map, so the expected text after acceptance begins
         // with rec_id and type and the dialog's AppendRemark comes last.
         b.map.set_item("rec_id", json::value(7));
         b.map.set_item("type", json::value(0));
         return &b.map;
       },
       mapKeys, nullptr,
       [](htmlayout::CCoolWindow* w) {
         in::TypeText(Find(w, L"#edt_input"), L"加急");
         in::Click(Find(w, L"#btn_save"));
       },
       L"rec_id,type,AppendRemark"},
      {"TradeCancelReasonWindow",
       [](Block& b) -> void* {
         // Four keys go in and three come out: reason and the two clear flags are appended even
         // though the accept step touches neither option.
         b.map.set_item("title", json::value(L"订单驳回审核原因"));
         b.map.set_item("tip", json::value(L"请选择驳回审核的原因:"));
         b.map.set_item("listtype", json::value(6));
         b.map.set_item("octype", json::value(8));
         return &b.map;
       },
       mapKeys, L"无效的传入参数,请重新打开该界面!", [](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); },
       L"title,tip,listtype,octype,reason,bclearexpress,bclearsendbill"},
      {"TradeSelectWindow", [](Block& b) -> void* { return &b.select; }, [](Block& b) { return Keys(b.info); },
       nullptr,
       [](htmlayout::CCoolWindow* w) {
         // The picker is accepted by a double click on the row of order 7, not by a save button.
         // Its answer lands in info, which select points to, so that map is what the entry reads.
         EXPECT_TRUE(in::DoubleClick(Find(w, L"#trade_list tr[rec_id=\"7\"]")));
         qvview::Pump();
       },
       L"TradeID,SpecID"},
      {"AbnormalTradeCondiWindow", [](Block& b) -> void* { return &b.text; }, [](Block& b) { return b.text; },
       nullptr,
       [](htmlayout::CCoolWindow* w) {
         // Only this one limit is filled in. 50 comes back as "50.0000" inside a complete
         // condition, which replaces the starting text instead of being added to it.
         Find(w, L"#edt_grossprofit_max").set_value(json::value(L"50"));
         in::Click(Find(w, L"#btn_save"));
       },
       L" AND ( FALSE  OR TotalProfit >= 50.0000 ) "},
      {"DateTimeSelectorWindow",
       [](Block& b) -> void* {
         // An empty title still counts as a key, so it leads the expected list, followed by
         // startdate and the six keys of the answer.
         b.map.set_item("title", json::value(L""));
         b.map.set_item("startdate", json::value(L"2026-01-05"));
         return &b.map;
       },
       mapKeys, L"无效的界面交互!", [](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); },
       L"title,startdate,date_begin,date_end,time_begin,time_end,datetime_begin,datetime_end"},
  };
}

// The rest of the table: windows other issues build. Until then each is refused by
// name with the registry's message.
const char* const kNotBuiltHere[] = {
    "LogisticsTraceSearchWindow", "LogisticTraceOuterWindow",  "ExpressOneHundredWindow",
    "TradeInfoModifyWindow",      "TradeMergeWindow",          "TradeCommonInfoModifyWindow",
    "TradeAddGoodsWindow",        "TradeChangeGoodsWindow",    "TradeSplitWindow",
    "TradeCommonGoodsWindow",     "TradeSplitGoodsWindow",     "TradeGatherWindow",
    "TradeAutoCheckConfigWindow", "CycleGoodsInfoSelectWindow", "FieldMapWindow",
    "TradeCommonGoodsNewWindow",  "TradeInvalidGoodsWindow",   "TradeInTransitWindow",
    "ApiTradeHistoryWindow",      "InterfaceLogisticsPushWindow", "HistoryConfigWindow",
    "StaTradeAddInfoWindow",
};

class OrderDialogContractsTest : public ServicesWindowTest {
 protected:
  // The base set-up comes first because it provides db_, and because the script drops
  // g_trade_tradelist without asking whether it exists. The rewrite is needed as SQLite does not
  // know MySQL's FORCE KEY.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kContractTables);
    RewriteWhen("FORCE KEY", kPickerRows);
  }
  // A cancel as the user gives it: the page's cancel button, else the frame.
  static void Cancel(htmlayout::CCoolWindow* w) {
    // The element converts to false when the page has no such button; the window then gets the
    // system command that a click on the frame's close box would send.
    if (htmlayout::dom::element b = Find(w, L".btn_cancel"))
      in::Click(b);
    else
      win::SendMessageW(w->hwnd(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  }
};

// Takes the table entries through three runs that must leave the block alone, and then, where an
// accept step exists, through one that must write.
TEST_F(OrderDialogContractsTest, OnlyAnAcceptedDialogWritesAndThenExactlyItsKeys) {
  for (const Contract& c : Contracts()) {
    SCOPED_TRACE(c.name);
    {
      Block b;
      void* param = c.param(b);
      // Read after param() has filled the block: for TradeInputWindow the starting text is
      // "rec_id,type", not an empty one.
      const std::wstring before = c.read(b);

      if (c.withoutParam) boxes_.ExpectMessageBox(win::IDOK).Text(c.withoutParam);
      InWindow(c.name, [](htmlayout::CCoolWindow* w) { Cancel(w); });
      // Without a parameter the dialogs may end with different results, so the check asks only
      // that the result is not the accepting 1.
      EXPECT_NE(RunWindowModalByName(c.name, nullptr, nullptr, nullptr), 1) << "without a parameter";

      InWindow(c.name, [](htmlayout::CCoolWindow* w) { Cancel(w); });
      EXPECT_EQ(RunWindowModalByName(c.name, nullptr, param, nullptr), 2) << "cancelled";
      EXPECT_EQ(c.read(b), before);

      StandInWindows missing;
      // Takes the name out of the registry for the rest of this scope, so the same call now meets
      // an unknown window.
      missing.Unregister(c.name);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
      EXPECT_EQ(RunWindowModalByName(c.name, nullptr, param, nullptr), kUnknownWindowResult);
      EXPECT_EQ(c.read(b), before);
    }
    // Entries without an accept step end here, with the refusing runs as their whole contract.
    if (!c.accept) continue;
    // A new block, filled anew, so the text compared below owes nothing to the runs above.
    Block b;
    void* param = c.param(b);
    InWindow(c.name, c.accept);
    EXPECT_EQ(RunWindowModalByName(c.name, nullptr, param, nullptr), 1);
    EXPECT_EQ(c.read(b), c.accepted);
  }
  for (const char* name : kNotBuiltHere) {
    if (IsWindowRegistered(name)) continue;  // built since: its own tests hold it
    SCOPED_TRACE(name);
    // Stands for whatever the real window would take. Its address is passed on, and the value 5
    // must survive the refusal.
    int block = 5;
    boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
    EXPECT_EQ(RunWindowModalByName(name, nullptr, &block, nullptr), kUnknownWindowResult);
    EXPECT_EQ(block, 5);
  }
}

// Calls the openers in turn; reason is reused between the first two, so the second must overwrite
// what the first left there.
TEST_F(OrderDialogContractsTest, TheOpenersHandBackWhatTheRealWindowsAnswer) {
  InWindow("TradeCancelReasonWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L".sys_title").get_value().get(L""), L"选择取消订单原因");
    EXPECT_TRUE(Find(w, L"#chk_options").has_attribute(L"nodisplay"));
    // Value 2 is the RecID of the second seeded reason, the one expected back below.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_item"), json::value(2)));
    in::Click(Find(w, L"#btn_save"));
  });
  std::wstring reason;
  EXPECT_TRUE(TradeUtils::ChooseCancelReason(nullptr, reason));
  EXPECT_EQ(reason, L"缺货");

  // SQLite has no session variables: the same values are selected instead.
  RewriteWhen("SET @TRADE_REVERT", "select :bClearExpress, :bClearSendbill");
  InWindow("TradeCancelReasonWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_FALSE(Find(w, L"#chk_options").has_attribute(L"nodisplay"));
    // Only one of the two options is ticked, so the request must carry 0 for bClearExpress and 1
    // for bClearSendbill; swapped flags would show.
    in::Check(Find(w, L"#chk_bclear_sendbill_printstatus"), true);
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_TRUE(TradeUtils::ChooseRevertCheckReason(nullptr, reason));
  EXPECT_EQ(reason, L"地址有误");
  EXPECT_EQ(Requests().back().UseTexts(), (std::vector<std::string>{"bClearExpress=3:0", "bClearSendbill=3:1"}));

  InWindow("TradeSelectWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::DoubleClick(Find(w, L"#trade_list tr[rec_id=\"7\"]")));
    qvview::Pump();
  });
  // Both start at 0, so the 7 and the -1 expected below can only have been written by the opener.
  int tradeId = 0, specId = 0;
  EXPECT_TRUE(TradeUtils::SelectTrade(nullptr, tradeId, specId));
  EXPECT_EQ(tradeId, 7);
  EXPECT_EQ(specId, -1);

  InWindow("DateTimeSelectorWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L".sys_title").get_value().get(L""), L"按时间筛选");
    // Only the end is set in the window. The begin comes from the caller's date, which returns
    // with midnight added: "2026-01-05" becomes "2026-01-05 00:00:00".
    Find(w, L"#date_end").set_attribute(L"value", L"2026-01-31");
    Find(w, L"#time_end").set_attribute(L"value", L"18:00:00");
    in::Click(Find(w, L"#btn_save"));
  });
  // begin goes in as the starting date and comes back as the answer; end is there for the answer.
  std::wstring begin = L"2026-01-05", end;
  EXPECT_TRUE(BasicTools::SelectDateTime(L"按时间筛选", nullptr, begin, end));
  EXPECT_EQ(begin, L"2026-01-05 00:00:00");
  EXPECT_EQ(end, L"2026-01-31 18:00:00");
}

// An order number the caller's form already holds opens the picker searched for it by
// order number, the number bound as a value; a blank one opens on all orders.
TEST_F(OrderDialogContractsTest, ThePickerOpensOnTheCallersOrderNumber) {
  // Returns the bound values of the first request from the given index on that searched by order
  // number. An empty result means that no such search was sent.
  const auto bySearch = [this](std::size_t from) {
    const std::vector<DtiRequest> all = Requests();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].sql.find("tt.TradeNO =") != std::string::npos) return all[i].UseTexts();
    return std::vector<std::string>{};
  };
  // A second order, so that a list showing only 7 proves the number was applied.
  db_.Exec("insert into g_trade_tradelist values(8, 'JY0008', 50, 0, 1, 5, 0)");
  // the search's statement as the test database runs it, its bound number kept
  RewriteWhen("FORCE KEY",
              "select TradeID, TradeNO, '' AS TradeNO2, 1 AS HandleDays, '' AS NickName, '' AS SndTo, '' AS Adr, "
              "0 AS bStockout, 0 AS GoodsTotal, 0 AS PostageTotal, 0 AS AllTotal, RcvTotal, TradeStatus, "
              "0 AS LogisticID, '' AS PostID, 1 AS TradeType, 0 AS ShopID, '' AS PayAccount "
              "from g_trade_tradelist tt where tt.TradeNO = :kw");
  std::wstring type, text;
  std::vector<std::wstring> listed;
  InWindow("TradeSelectWindow", [&](htmlayout::CCoolWindow* w) {
    type = Find(w, L"#select_type").get_value().to_string();
    text = Find(w, L"#search_text").get_value().to_string();
    for (const htmlayout::dom::element& r : Find(w, L"#trade_list").select_all(L"tr[rec_id]"))
      listed.push_back(r.get_attribute(L"rec_id", L""));
    EXPECT_TRUE(in::DoubleClick(Find(w, L"#trade_list tr[rec_id=\"7\"]")));
    qvview::Pump();
  });
  int tradeId = 0, specId = 0;
  // The doubled quote stores the number as JY0007 followed by one quote. It would break the
  // statement if the number were pasted into the text, so finding the row depends on binding it.
  db_.Exec("update g_trade_tradelist set TradeNO='JY0007''' where TradeID=7");
  // Passed with blanks on both sides; the window's search field must show it trimmed but with its
  // quote.
  EXPECT_TRUE(TradeUtils::SelectTrade(nullptr, tradeId, specId, L" JY0007' "));
  EXPECT_EQ(tradeId, 7);
  EXPECT_EQ(type, L"1");
  EXPECT_EQ(text, L"JY0007'");
  EXPECT_EQ(listed, std::vector<std::wstring>{L"7"});
  const std::vector<std::string> uses = bySearch(0);
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_NE(uses[0].find("JY0007'"), std::string::npos) << uses[0];

  RewriteWhen("FORCE KEY", kPickerRows);
  // Marks where the second opening starts, so the search sent by the first one is not counted
  // against it.
  const std::size_t before = RequestCount();
  InWindow("TradeSelectWindow", [&](htmlayout::CCoolWindow* w) {
    text = Find(w, L"#search_text").get_value().to_string();
    Cancel(w);
  });
  // Blanks alone count as no number: the field stays empty, and no search by number follows.
  EXPECT_FALSE(TradeUtils::SelectTrade(nullptr, tradeId, specId, L"  "));
  EXPECT_EQ(text, L"");
  EXPECT_TRUE(bySearch(before).empty());
}

// The picker's own failure path: the search's error is shown as the server gave it,
// and nothing is picked.
TEST_F(OrderDialogContractsTest, AFailedPickerSearchShowsTheServersText) {
  // Hits the search by receiver alone, so the picker can still open and fill its first list.
  FailWhen("tt.SndTo LIKE");
  Block b;
  InWindow("TradeSelectWindow", [this](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_type"), json::value(5)));
    in::TypeText(Find(w, L"#search_text"), L"林小");
    // Queued inside the step, just before the click that raises it; the Cancel after it shows that
    // the window outlives the failed search.
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"Table doesn't exist");
    in::Click(Find(w, L"#btn_search"));
    Cancel(w);
  });
  EXPECT_EQ(RunWindowModalByName("TradeSelectWindow", nullptr, &b.select, nullptr), 2);
  EXPECT_EQ(b.info.length(), 0);
}

}  // namespace
}  // namespace qvtest
