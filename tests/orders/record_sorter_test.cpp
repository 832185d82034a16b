// The secondary-sorting desk over the dti test peer: adding scanned orders with the
// frozen, refunded, already-listed and existing-picker rules, the goods count, the
// deletes, and the save through the procedure (picker check, deadlock retry, a
// refusal that leaves the batch editable, the view mode after a save).
#include <string>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// FJ400 covers four orders, of which 402 is frozen. 405 has a refund, 406 already has picker 60
// and 407 has status 11 where the others take the default 5. sorter_answer holds the one row that
// plays the procedure's reply and is updated by the tests; sorter_calls collects what the
// procedure was given.
const char* kSorterTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, PostID TEXT DEFAULT '',
  PrintCollectNO TEXT DEFAULT '', TradeStatus INT DEFAULT 5, CustomerID INT DEFAULT 1, LogisticID INT DEFAULT 1,
  PickerID INT DEFAULT 0, PickerName TEXT DEFAULT '', RefundStatus INT DEFAULT 0, bFreezed INT DEFAULT 0,
  SellSkuCount DECIMAL(19,4) DEFAULT 1);
create table g_customer_customerlist(CustomerID INT, NickName TEXT);
insert into g_customer_customerlist values(1, 'buyer_1');
insert into g_cfg_logisticlist(LogisticID, LogisticName) values(1, '圆通');
create table g_sys_userlist(Uid INT, Username TEXT, UserNO TEXT, bPicker INT DEFAULT 0);
insert into g_sys_userlist values(51, '郑拣货', 'JH51', 1), (52, '客服', 'KF52', 0);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, PrintCollectNO, bFreezed, SellSkuCount) values
  (401, 'S401', 'YT401', 'FJ400', 0, 2), (402, 'S402', 'YT402', 'FJ400', 1, 1), (403, 'S403', 'YT403', 'FJ400', 0, 1.5),
  (404, 'S404', 'YT404', 'FJ400', 0, 1);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, RefundStatus) values (405, 'S405', 'YT405', 1);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, PickerID) values (406, 'S406', 'YT406', 60);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, TradeStatus) values (407, 'S407', 'YT407', 11);
create table sorter_answer(Code INT, Msg TEXT);
insert into sorter_answer values(0, '');
create table sorter_calls(RecID INTEGER PRIMARY KEY, PickerID INT, PickerName TEXT, TradeIDs TEXT);
)";

class RecordSorterTest : public RequestTrailTest {
 protected:
  void SetUp() override {
    RequestTrailTest::SetUp();
    db_.Exec(kSorterTables);
    LogIn(9);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // SQLite has no stored procedures, so the call becomes an insert, whose three placeholders fix
    // the arguments as picker id, picker name and order ids in that order. The two selects after
    // it read the prepared reply. The insert does not look at that reply, so a refused save is
    // recorded too.
    RewriteWhen("SP_RECORD_SORTER", "insert into sorter_calls(PickerID, PickerName, TradeIDs) values(?, ?, ?)");
    RewriteWhen(" select @Code", "select Code from sorter_answer");
    RewriteWhen(" select @ErrorMsg", "select Msg from sorter_answer");
  }
  void TearDown() override {
    CloseLocalConfigDb();
    RequestTrailTest::TearDown();
  }
  void Open(WindowStep act) {
    InWindow("RecordSorterWindow", std::move(act));
    RunWindowModalByName("RecordSorterWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const std::wstring& text) {
    ASSERT_TRUE(in::SetEditValue(Find(w, field), text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  // Order ids in table order, each followed by a space, so an empty batch gives an empty string.
  // The header row is left out, and a row without rec_id would show as a question mark.
  static std::wstring Batch(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& tr : Find(w, L"#tab_sorter_trade").select_all(L":root > tr:not(.header)"))
      out += tr.get_attribute(L"rec_id", L"?") + L" ";
    return out;
  }
  std::string Calls() {
    return QueryText("select group_concat(PickerID || ':' || PickerName || ':' || TradeIDs, ' ') from sorter_calls");
  }

  TempDir dir_;
};

TEST_F(RecordSorterTest, ScannedOrdersJoinTheBatchByTheRules) {
  // Stored before the window opens; the goods total below is checked as the fraction 5.5.
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('sys_IntGoodsCount', '0')");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(GetCtrlBool(w, "#open_sorter"));
    // All cases run in one window, so each batch is the running list after that scan, not what the
    // scan added. An empty boxes list stands for a silent scan.
    struct Case {
      const wchar_t* scanned;
      std::vector<std::pair<const wchar_t*, int>> boxes;  // text, answer
      std::wstring batch;
    } cases[] = {
        // four orders, one frozen: three rows and one message
        {L"FJ400", {{L"该订单已冻结", win::IDOK}}, L"401 403 404 "},
        // again: nothing added, nothing said
        {L"YT401", {}, L"401 403 404 "},
        {L"NOPE", {{L"单号无效或者订单已经登记拣货员或者订单状态不正确！", win::IDOK}}, L"401 403 404 "},
        {L"S407", {{L"单号无效或者订单已经登记拣货员或者订单状态不正确！", win::IDOK}}, L"401 403 404 "},
        {L"S405", {{L"该订单已退款或用户已申请退款，确认继续？", win::IDNO}}, L"401 403 404 "},
        {L"S405", {{L"该订单已退款或用户已申请退款，确认继续？", win::IDYES}}, L"401 403 404 405 "},
        {L"S406", {{L"该订单已存在拣货员", win::IDOK}}, L"401 403 404 405 "},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.scanned));
      for (const auto& [text, answer] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
      Enter(w, L"#edit_post", c.scanned);
      EXPECT_EQ(Batch(w), c.batch);
      EXPECT_EQ(GetCtrlText(w, "#edit_post"), L"");
    }
    // 401, 403, 404 and 405 count 2 + 1.5 + 1 + 1, the last from the SellSkuCount default; frozen
    // 402 adds nothing.
    EXPECT_EQ(GetCtrlText(w, "#trade_count", L""), L"4");
    EXPECT_EQ(GetCtrlText(w, "#goods_count", L""), L"5.5");
    EXPECT_EQ(GetCtrlText(w, L"tr[rec_id=\"401\"] > td[field=NickName]", L""), L"buyer_1");
    EXPECT_EQ(GetCtrlText(w, L"tr[rec_id=\"401\"] > td[field=LogisticName]", L""), L"圆通");

    // with cover, the existing picker is taken after Yes; without 登记拣货员 no question
    in::Check(Find(w, L"#open_cover"), true);
    // No keeps 406 out. Once the sorter switch is off, the same scan adds it without a question
    // although cover is still on.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"该订单已存在拣货员，确认需要修改？");
    Enter(w, L"#edit_post", L"S406");
    EXPECT_EQ(Batch(w), L"401 403 404 405 ");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未开启登记拣货员");
    in::Check(Find(w, L"#open_sorter"), false);
    Enter(w, L"#edit_post", L"S406");
    EXPECT_EQ(Batch(w), L"401 403 404 405 406 ");

    // deletes ask first and recount
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的订单");
    in::Click(Find(w, L"#btn_del_cell"));
    Find(w, L"tr[rec_id=\"401\"]").set_attribute(L"check", L"1");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    in::Click(Find(w, L"#btn_del_cell"));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认删除拣货员的该条记录?");
    in::DoubleClick(Find(w, L"tr[rec_id=\"403\"] > td"));
    qvview::Pump();
    EXPECT_EQ(Batch(w), L"404 405 406 ");
    EXPECT_EQ(GetCtrlText(w, "#trade_count", L""), L"3");
    // 406 had raised the total to 6.5; 401 and 403 took 3.5 with them, and the remaining 3 is
    // shown without decimals.
    EXPECT_EQ(GetCtrlText(w, "#goods_count", L""), L"3");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否清空列表?");
    in::Click(Find(w, L"#btn_clear"));
    EXPECT_EQ(Batch(w), L"");
  });
  // Nothing was saved, so building and deleting a batch must not have reached the procedure.
  EXPECT_EQ(Calls(), "");
}

TEST_F(RecordSorterTest, SavingNeedsThePickerRetriesADeadlockAndEndsInViewMode) {
  Open([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未开启登记拣货员");
    in::Check(Find(w, L"#open_sorter"), false);
    // without 登记拣货员 no picker is needed, but a batch is
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请添加订单！");
    in::Click(Find(w, L"#btn_save"));
    // 402 is dropped with its message and 401, 403 and 404 stay, so the next save fails on the
    // picker alone.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该订单已冻结");
    Enter(w, L"#edit_post", L"FJ400");
    in::Check(Find(w, L"#open_sorter"), true);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未扫描拣货员编号!");
    in::Click(Find(w, L"#btn_save"));

    boxes_.ExpectMessageBox(win::IDOK).Text(L"该工号员工在系统中不存在或不为拣货员！");
    Enter(w, L"#edit_sorter", L"KF52");
    Enter(w, L"#edit_sorter", L"JH51");
    EXPECT_EQ(GetCtrlText(w, "#edit_name"), L"郑拣货");

    // refused: the text is shown and the batch stays editable
    db_.Exec("update sorter_answer set Code=1, Msg='订单已冻结：S402'");
    // Code 1 is a refusal, and the window puts its own prefix before Msg. The reply has to be set
    // back afterwards, or the next save would be refused as well.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败：订单已冻结：S402");
    in::Click(Find(w, L"#btn_save"));
    // show_mode is mode while the batch can be edited and view once it is saved.
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"mode");
    db_.Exec("update sorter_answer set Code=0, Msg=''");

    // One click is enough: the retry follows the deadlock without a box, and the window goes to
    // view mode as after a plain save.
    DeadlockWhen("SP_RECORD_SORTER", 1);
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"view");
    // in view mode a double click removes nothing and asks nothing
    in::DoubleClick(Find(w, L"tr[rec_id=\"401\"] > td"));
    qvview::Pump();
    EXPECT_EQ(Batch(w), L"401 403 404 ");
    EXPECT_TRUE(Find(w, L"#edit_post").has_attribute(L"readonly"));

    // A new batch clears the rows and the picker's name and makes the number field writable again.
    in::Click(Find(w, L"#btn_new_sorter"));
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"mode");
    EXPECT_EQ(Batch(w), L"");
    EXPECT_FALSE(Find(w, L"#edit_post").has_attribute(L"readonly"));
    EXPECT_EQ(GetCtrlText(w, "#edit_name"), L"");
  });
  // one refused and one saved call: the deadlocked one never ran
  EXPECT_EQ(Calls(), "51:郑拣货:401,403,404 51:郑拣货:401,403,404");
}

// A desk waits between parcels: a scan whose session was lost is read again on a new
// one; a save whose reply was lost is not sent twice and says its outcome is unknown.
TEST_F(RecordSorterTest, ALostSessionIsOpenedAgainAndALostSaveIsNotRepeated) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The lookup is lost once and repeated within the same scan, so 401 joins the list without a
    // box or a second Return.
    DropWhen("FROM g_trade_tradelist tt", false);
    Enter(w, L"#edit_post", L"YT401");
    EXPECT_EQ(Batch(w), L"401 ");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未开启登记拣货员");
    in::Check(Find(w, L"#open_sorter"), false);
    // Sending a save again is left to the operator: the window stays editable after the message,
    // and the second click goes through.
    DropWhen("SP_RECORD_SORTER", false);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，保存结果未知，请查看订单的拣货员后再保存");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"mode");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"view");
  });
  // Two clicks left one record. Its picker is 0 with an empty name, because the sorter switch was
  // off.
  EXPECT_EQ(Calls(), "0::401");
}

}  // namespace
}  // namespace qvtest
