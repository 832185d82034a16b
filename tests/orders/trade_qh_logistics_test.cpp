// The futures order desk's logistics over the dti test peer with a SQLite file: the
// waybill number of one order, e-waybill requests, waybill printing, the
// pre-synchronisation marks and the unique-code arrival summary with its switch.
#include <soci/soci.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "orders/trade_qh_order/trade_qh_order_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/bill_printer/waybill_params.h"
#include "services/trade_utils/invalid_list.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "support/when_window_opens.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Listed 405, 401, 402, 403, 404, 406, 407, 408 (newest review first). 401, 402, 404, 406
// by 圆通 (3, numbers "YT" + digits), 403 and 407 by an e-waybill company (54), 405 and
// 408 without company; 402 and 406 printed; 404 held by another user (8); 405 frozen;
// 406 a manual order. User 9 holds the rest.
const char* kQhlTables = R"(
drop table if exists g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeStatus INT DEFAULT 10,
  OuterTradeStatus INT DEFAULT 0, ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1, CustomerID INT DEFAULT 1,
  TradeNO2 TEXT DEFAULT '', RegTime TEXT, TradeTime TEXT, ChkTime TEXT, PayTime TEXT, SndTo TEXT DEFAULT '',
  Tel TEXT DEFAULT '', Province TEXT DEFAULT '', City TEXT DEFAULT '', Adr TEXT DEFAULT '', GoodsTotal DECIMAL DEFAULT 0,
  PostageTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0, TradeFrom INT DEFAULT 1,
  TradeFlagID INT DEFAULT 0, LogisticID INT DEFAULT 0, PostID TEXT DEFAULT '', CustomerRemark TEXT DEFAULT '',
  Remark TEXT DEFAULT '', AppendRemark TEXT DEFAULT '', bFreezed INT DEFAULT 0, SellSkuCount DECIMAL DEFAULT 1,
  GoodsTypeCount INT DEFAULT 1, CheckoutOperatorID INT DEFAULT 9, bPrintExpress INT DEFAULT 0, ChargeType INT DEFAULT 1,
  RefundStatus INT DEFAULT 0);
drop table if exists g_cfg_shoplist;
create table g_cfg_shoplist(ShopID INT, ShopName TEXT);
insert into g_cfg_shoplist values(1, '期货店');
drop table if exists g_customer_customerlist;
create table g_customer_customerlist(CustomerID INT, NickName TEXT, QQ TEXT DEFAULT '', EMail TEXT DEFAULT '');
insert into g_customer_customerlist(CustomerID, NickName) values(1, 'buyer_qh');
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '期货仓', 10);
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp, RegMailNO) values
  (3, '圆通', 'YTO', 0, '^YT[0-9]+$'), (54, '韵达电子面单', 'YUNDA-RM', 0, '');
drop table if exists g_trade_goodslist;
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, TradeGoodsNO TEXT,
  TradeGoodsName TEXT, TradeSpecCode TEXT DEFAULT '', TradeSpecName TEXT, SellCount DECIMAL, SellPrice DECIMAL,
  DiscountMoney DECIMAL DEFAULT 0, Remark TEXT DEFAULT '');
drop table if exists g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecBarcode TEXT, SpecCode TEXT, SpecName TEXT);
insert into g_goods_goodsspec values(101, 1, 'SB101', 'C-L', 'L码');
drop table if exists g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsNO TEXT, GoodsName TEXT, GoodsName2 TEXT);
insert into g_goods_goodslist values(1, 'G1', '羽绒服', '羽绒');
drop table if exists g_goods_ucode;
create table g_goods_ucode(Ucode TEXT, SpecID INT, TradeID INT, bArrive INT DEFAULT 0, Status INT);
insert into g_goods_ucode values('U401-1', 101, 401, 1, 2), ('U401-2', 101, 401, 0, 2), ('U403-1', 101, 403, 0, 2),
  ('U402-1', 101, 402, 0, 3);
drop table if exists g_cfg_recordflag;
create table g_cfg_recordflag(FlagID INT, FlagName TEXT, BgColor TEXT, FlagType INT);
drop table if exists g_sys_userlist;
create table g_sys_userlist(Uid INT, UserName TEXT);
insert into g_sys_userlist values(9, 'clerk'), (8, 'other');
drop table if exists g_trade_log;
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT, Type INT DEFAULT 0,
  LogTime TEXT DEFAULT '2026-12-20 09:00:00');
drop table if exists g_trade_extend;
create table g_trade_extend(TradeID INTEGER PRIMARY KEY, bPreLogisticSyn INT DEFAULT 0);
insert into g_trade_extend values(402, 0);
drop table if exists g_api_tradelist;
create table g_api_tradelist(BillID TEXT, TradeID INT, CurStatus INT DEFAULT 0);
insert into g_api_tradelist values('TB401', 401, 0), ('TB402', 402, 0), ('TB404', 404, 0);
drop table if exists qv_refused;
create table qv_refused(TradeID INT, TradeNO TEXT, ErrorMsg TEXT);
drop table if exists canned_code;
create table canned_code(code INT, msg TEXT);
insert into canned_code values(0, '');
insert into g_trade_tradelist(TradeID, TradeNO, ChkTime, LogisticID, PostID, TradeNO2, SellSkuCount, Tel) values
  (401, 'Q401', '2026-12-20 08:19:00', 3, 'YT401', 'TB401', 2, '13800000401');
insert into g_trade_tradelist(TradeID, TradeNO, ChkTime, LogisticID, PostID, TradeNO2, bPrintExpress) values
  (402, 'Q402', '2026-12-20 08:18:00', 3, 'YT402', 'TB402', 1);
insert into g_trade_tradelist(TradeID, TradeNO, ChkTime, LogisticID, TradeNO2) values
  (403, 'Q403', '2026-12-20 08:17:00', 54, 'TB403');
insert into g_trade_tradelist(TradeID, TradeNO, ChkTime, LogisticID, PostID, TradeNO2, CheckoutOperatorID) values
  (404, 'Q404', '2026-12-20 08:16:00', 3, 'YT404', 'TB404', 8);
insert into g_trade_tradelist(TradeID, TradeNO, ChkTime, bFreezed) values(405, 'Q405', '2026-12-20 08:20:00', 1);
insert into g_trade_tradelist(TradeID, TradeNO, ChkTime, LogisticID, PostID, bPrintExpress) values
  (406, 'Q406', '2026-12-20 08:15:00', 3, 'YT406', 1);
insert into g_trade_tradelist(TradeID, TradeNO, ChkTime, LogisticID, TradeNO2) values
  (407, 'Q407', '2026-12-20 08:14:00', 54, 'TB407');
insert into g_trade_tradelist(TradeID, TradeNO, ChkTime, TradeNO2) values(408, 'Q408', '2026-12-20 08:13:00', 'TB408');
)";

class TradeQhLogisticsTest : public RequestTrailTest {
 protected:
  void SetUp() override {
    RequestTrailTest::SetUp();
    db_.Exec(kQhlTables);
    // User 9 holds every order but 404 through the table's default CheckoutOperatorID, so lock
    // checks pass unless a test changes the holder.
    LogIn(9);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // Two lock settings with similar keys: the waybill number edit obeys the _qh one, and the
    // pre-synchronisation obeys the plain one, which its test later turns on. Swapping them here
    // would change which of the two refuses an unlocked order.
    Setting("trade_bCheckoutWhenEdit_qh", "1");
    Setting("trade_bCheckoutWhenEdit", "0");
    Setting("trade_bPostIDDuplicatable", "0");
    // Refusals come from qv_refused, so an empty table lets every order pass. The conditions on
    // the bound values double as a check of the call: were NeedLock or CheckRefund sent with
    // another value, no row would come back and an order meant to be refused would pass. TradeIDs
    // is only tested for null, so the rows returned do not depend on the ids asked for.
    RewriteWhen("SP_CHECK_TRADE_EDITABLE",
                "SELECT TradeNO, ErrorMsg, TradeID FROM qv_refused WHERE :CurrentUserID IS NOT NULL AND :TradeIDs IS "
                "NOT NULL AND :NeedLock = 0 AND :CheckRefund = 1 AND :CheckStatus = 0 AND :TradeStatus = 0");
    // The three question marks need three positional values, and each must be non-null for the row
    // with code 0 to come back.
    RewriteWhen("sys_ext_cmd",
                "SELECT code, msg FROM canned_code WHERE ? IS NOT NULL AND ? IS NOT NULL AND ? IS NOT NULL");
    // Each input dialog takes the next answer (number, forced); nullopt cancels.
    standIns_.Register("TradeInputWindow", 1, [this](const StandInRun&, void* p) {
      auto* m = static_cast<json::value*>(p);
      // The type is noted before an answer is looked up, so a cancelled dialog is counted in
      // inputs_ too.
      inputs_.push_back(ValueToInt(m->get_item("type"), -1));
      std::optional<std::pair<std::wstring, int>> a;
      if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
      }
      // The result is set on each run, before the early return, because it would otherwise keep
      // the value from the dialog before. An empty queue counts as a cancel, just like a queued
      // nullopt, and leaves the caller's map as it was.
      standIns_.SetResult("TradeInputWindow", a ? 1 : 0);
      if (!a) return;
      m->set_item("PostID", json::value(a->first));
      m->set_item("bForce", json::value(a->second));
    });
    // The parameters are copied, because the tests read them after the window run has ended.
    standIns_.Register("WritePostIDWindow", 1,
                       [this](const StandInRun&, void* p) { entries_.push_back(*static_cast<WaybillNoEntryParams*>(p)); });
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* p) {
      const auto* params = static_cast<InvalidListParams*>(p);
      invalid_.push_back({params->title, params->rows});
    });
    standIns_.Register("ErrorListWindow", 1,
                       [this](const StandInRun&, void* p) { reports_.push_back(*static_cast<CErrorList*>(p)); });
  }
  // The database file is closed while dir_, a member, still exists: members are destroyed only
  // after TearDown has returned.
  void TearDown() override {
    CloseLocalConfigDb();
    RequestTrailTest::TearDown();
  }
  // Key and value are joined into the statement unescaped, so neither may contain a single quote.
  // Tests call this again with the same key to flip a setting.
  void Setting(const std::string& key, const std::string& value) {
    db_.Exec("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('" + key + "', '" + value + "')");
  }
  // The step is registered before the modal run, because that call returns only when the window
  // has closed. Results must therefore be checked inside the step or collected in variables
  // outside it. Any window still open afterwards is destroyed, so that the next Open in the same
  // test starts with none.
  void Open(WindowStep act) {
    InWindowClosedByHandle("TradeQhOrderWindow", std::move(act));
    RunWindowModalByName("TradeQhOrderWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  // The child selector keeps to rows directly in the list. An order that is not listed gives an
  // empty element, which tests as false.
  static element Row(htmlayout::CCoolWindow* w, int id) {
    return Find(w, L"#trade_list").find_first((L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  // Leaves exactly the given orders checked; an empty list clears the selection. The order of the
  // ids has no effect, since the state sits on the rows and the window takes them in list order:
  // 406, 405, 401 is handled as 405, 401, 406. A failed ASSERT ends only this helper, and the test
  // goes on.
  static void Check(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const element row = Row(w, id);
      ASSERT_TRUE(row) << id;
      row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  // The item sits inside nested popups, so its enclosing menus are opened before the click. They
  // are collected on the way up and shown in reverse, from the outermost in, because a submenu is
  // anchored to an item of the menu that holds it.
  static void ClickMenuItem(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    std::vector<element> menus;
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    // A menu whose parent is an li pops up at that item; another one is anchored to the last row
    // of the order list. Menus that are already visible are left alone.
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible())
        m->show_popup(m->parent().tag() == L"li" ? m->parent() : Find(w, L"#trade_list > tr:last-child"));
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    // Queued messages are processed before returning, so the caller's next checks see the effect
    // of the click.
    qvview::Pump();
  }
  // Checks the orders and clicks the item in one run of the window.
  void Run(std::initializer_list<int> ids, const wchar_t* item, WindowStep after = {}) {
    Open([&](htmlayout::CCoolWindow* w) {
      // Opening the menus does not change the item's own style, so this item is forced to display
      // before the click.
      if (std::wstring(item) == L"#mnu_pre_logisticsyn") Find(w, item).set_attribute(L"style", L"display:block");
      Check(w, ids);
      ClickMenuItem(w, item);
      // Runs with the window still open, after the click has been handled; this is the place to
      // read cells and edits.
      if (after) after(w);
    });
  }
  // The column name goes straight into the statement. The value comes from the database and not
  // from the window, so it shows what was stored.
  std::string Field(const char* column, int id) {
    return QueryText(std::string("select ") + column + " from g_trade_tradelist where TradeID=" + std::to_string(id));
  }
  // Gives the count as text, so callers compare it with "0" or "1". The argument is a LIKE
  // pattern, in which % stands for any rest.
  std::string Logs(const std::string& like) {
    return QueryText("select count(*) from g_trade_log where LogDetail like '" + like + "'");
  }
  std::vector<std::wstring> BoxTexts() const {
    std::vector<std::wstring> out;
    for (const win::MessageBoxRequest& r : boxes_.Boxes()) out.push_back(r.text);
    return out;
  }

  TempDir dir_;
  StandInWindows standIns_;
  std::deque<std::optional<std::pair<std::wstring, int>>> answers_;
  std::vector<int> inputs_;
  std::vector<WaybillNoEntryParams> entries_;
  std::vector<std::pair<std::wstring, TradeErrorRows>> invalid_;
  std::vector<CErrorList> reports_;
};

// ---- waybill number of one order --------------------------------------------------------

TEST_F(TradeQhLogisticsTest, WaybillNumberIsCheckedStoredAndLoggedOnlyWhenItChanges) {
  // The cases trace the order of the checks. ZZ1 fails the company's pattern ^YT[0-9]+$ before the
  // duplicate query is sent. YT402 fits the pattern but belongs to order 402; the setting decides
  // whether it is taken, and the query is sent either way. A forced number skips both checks, and
  // its quote must reach the table unchanged. Typing the stored number again runs the checks but
  // brings no update, log line or message.
  struct Case {
    const char* what;
    const wchar_t* typed;
    int forced;
    const char* duplicatable;
    const wchar_t* box;     // the message shown, nullptr for none
    const char* stored;     // PostID of 401 afterwards
    const char* logged;     // log lines of the change
    bool rewritten;         // the cell and #edt_postid show the typed number
    bool dupAsked;          // the duplicate check ran
  } cases[] = {
      {"unchanged", L"YT401", 0, "0", nullptr, "YT401", "0", true, true},
      {"new number", L"YT9001", 0, "0", L"修改成功", "YT9001", "1", true, true},
      {"against the pattern", L"ZZ1", 0, "0", L"物流单号格式不正确！", "YT401", "0", false, false},
      {"another order's number", L"YT402", 0, "0", L"物流单号YT402重复！", "YT401", "0", false, true},
      {"shared numbers allowed", L"YT402", 0, "1", L"修改成功", "YT402", "1", true, true},
      {"forced past both checks", L"ZZ'402", 1, "0", L"修改成功", "ZZ'402", "1", true, false},
  };
  // All cases share one database, so number, log and setting are put back at the start of each.
  // Otherwise the old number in a later log line would no longer be YT401.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec("update g_trade_tradelist set PostID = 'YT401' where TradeID = 401");
    db_.Exec("delete from g_trade_log");
    Setting("trade_bPostIDDuplicatable", c.duplicatable);
    answers_ = {std::make_pair(std::wstring(c.typed), c.forced)};
    if (c.box) boxes_.ExpectMessageBox(win::IDOK).Text(c.box);
    const std::size_t mark = Requests().size();
    Run({401}, L"#mnu_modify_postid", [&](htmlayout::CCoolWindow* w) {
      // A refused number must leave the cell at the old value. The edit stays empty in that case,
      // since each case opens a new window and nothing was written into it.
      const std::wstring shown = c.rewritten ? c.typed : L"YT401";
      EXPECT_EQ(GetElemText(Row(w, 401), "[field=PostID]"), shown);
      EXPECT_EQ(GetCtrlText(w, "#edt_postid"), c.rewritten ? shown : L"");
    });
    EXPECT_EQ(Field("PostID", 401), c.stored);
    // The pattern fixes the old number and leaves the new one open, so a line written for an
    // unchanged number would be counted as well.
    EXPECT_EQ(Logs("物流单号从：YT401改为：%"), c.logged);
    // Update and log line go together: a case expects one update exactly when it expects one log
    // line. The std::string makes this a comparison of text and not of pointers.
    EXPECT_EQ(SentSince(mark, "UPDATE g_trade_tradelist SET PostID"), std::string(c.logged) == "1" ? 1u : 0u);
    EXPECT_EQ(SentSince(mark, "g_trade_tradelist WHERE PostID=:PostID"), c.dupAsked ? 1u : 0u) << "duplicate check";
  }
  // Six cases gave six dialogs, each opened with type 5; the refused numbers came through the
  // dialog too.
  EXPECT_EQ(inputs_, std::vector<int>(6, 5));
}

// Each order breaks a rule that is checked before anything can be typed: 403 uses the e-waybill
// company 54, 404 is held by user 8, and 405 has no company. 405 is frozen too, but the message
// names the company. An input dialog opened by mistake would show up in inputs_.
TEST_F(TradeQhLogisticsTest, WaybillNumberIsRefusedBeforeTheDialogForEWaybillsLocksAndMissingCompanies) {
  const struct {
    int id;
    const wchar_t* box;
  } cases[] = {
      {403, L"该物流不支持修改物流单号"},
      {404, L"订单已被其他员工签出！"},
      {405, L"未指定物流方式!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.box);
    Run({c.id}, L"#mnu_modify_postid");
  }
  // Unlocked while the setting demands the lock.
  db_.Exec("update g_trade_tradelist set CheckoutOperatorID = 0 where TradeID = 401");
  // A holder of 0 is a case of its own beside a foreign holder: the order is held by nobody, while
  // trade_bCheckoutWhenEdit_qh, set to 1 in SetUp, demands that the user holds it.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单必须签出后方可操作！");
  Run({401}, L"#mnu_modify_postid");
  // No dialog was opened in any of the four runs, and no expected message is left over.
  EXPECT_TRUE(inputs_.empty());
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
}

// Storing the number and writing its log line must succeed or fail as one. The log insert fails
// here, so the table has to hold YT401 afterwards, and the cell must not show a number that was
// not kept.
TEST_F(TradeQhLogisticsTest, AFailedLogLeavesTheOldNumberStoredAndShown) {
  FailWhen("INSERT INTO g_trade_log");
  answers_ = {std::make_pair(std::wstring(L"YT9002"), 0)};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改失败！");
  Run({401}, L"#mnu_modify_postid", [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetElemText(Row(w, 401), "[field=PostID]"), L"YT401");
  });
  EXPECT_EQ(Field("PostID", 401), "YT401") << "the number goes with its log line";
}

// ---- e-waybill numbers ------------------------------------------------------------------

TEST_F(TradeQhLogisticsTest, EWaybillRequestSendsOnlyItsOrdersAfterEveryLockPasses) {
  // 401 uses a hand-numbered company: only 403 and 407 are asked for.
  std::size_t mark = Requests().size();
  Run({401, 403, 407}, L"#mnu_get_logisticsno");
  ASSERT_EQ(SentSince(mark, "sys_ext_cmd"), 1u);
  // Values gives each bound value as name=value. These three are bound by position, so the name
  // before the equals sign is empty.
  EXPECT_EQ(Values(LastSince(mark, "sys_ext_cmd")), (std::vector<std::string>{"=logisticprint", "=deal_trade", "=403,407"}));

  // A lock refused on the last row stops the run before anything is sent.
  mark = Requests().size();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单签出状态有误：订单已被其他员工签出！");
  // 404 has an ordinary company and would not be sent anyway, yet its lock still counts: the
  // selected rows are checked first, and 403, which passes, is not sent either.
  Run({403, 404}, L"#mnu_get_logisticsno");
  EXPECT_EQ(SentSince(mark, "sys_ext_cmd"), 0u);

  // No e-waybill order selected: said, and nothing sent.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"所选订单没有需要获取单号的电子面单物流");
  // The mark still stands before the previous run, so the zero below covers both runs.
  Run({401, 402}, L"#mnu_get_logisticsno");
  EXPECT_EQ(SentSince(mark, "sys_ext_cmd"), 0u);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择订单!");
  Run({}, L"#mnu_get_logisticsno");
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
}

// ---- waybill printing -------------------------------------------------------------------

TEST_F(TradeQhLogisticsTest, PrintTakesOneCompanyAsksOnceForReprintsAndHandsOverWhatPassed) {
  // A second company stops at its row: no question, no check, nothing opened.
  std::size_t mark = Requests().size();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"所选择的订单必须是相同的物流");
  // 401 goes by company 3 and 403 by 54. The companies are compared ahead of the server's check,
  // hence no SP_CHECK_TRADE_EDITABLE request.
  Run({401, 403}, L"#mnu_print_express");
  EXPECT_EQ(SentSince(mark, "SP_CHECK_TRADE_EDITABLE"), 0u);
  EXPECT_TRUE(entries_.empty());

  // A row without a company before the first company passes; after it, it stops.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"所选择的订单必须是相同的物流");
  // In list order 401 sets company 3, and 408, which has none, comes after it. A later run has
  // 405, also without a company, ahead of 401, and there it passes.
  Run({401, 408}, L"#mnu_print_express");
  EXPECT_TRUE(entries_.empty());

  // Two printed orders: one question (for the first); No ends the run.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"Q402已打印物流单，确定重新打印吗？").Buttons(win::MB_YESNO);
  // 402 stands above 406 in the list, so the question names Q402.
  Run({402, 406}, L"#mnu_print_express");
  EXPECT_TRUE(entries_.empty());

  mark = Requests().size();
  db_.Exec("insert into qv_refused values(406, 'Q406', '订单有退款')");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"Q402已打印物流单，确定重新打印吗？");
  // These four orders pass the company rule. The one Yes covers both printed orders, the server's
  // check then refuses 406, and the other three go on to the print window.
  Run({405, 401, 402, 406}, L"#mnu_print_express");
  // Boxes counts from the start of the test: two company messages, the question answered No and
  // the one answered Yes make four.
  EXPECT_EQ(boxes_.Boxes().size(), 4u) << "no second question";
  ASSERT_EQ(entries_.size(), 1u);
  EXPECT_EQ(entries_[0].LogisticID, 3);
  EXPECT_TRUE(entries_[0].bPrint);
  EXPECT_EQ(entries_[0].TradeIDs, (std::vector<int>{405, 401, 402}));
  EXPECT_TRUE(entries_[0].ListElement);
  ASSERT_EQ(invalid_.size(), 1u);
  EXPECT_EQ(invalid_[0].first, L"打印失败订单列表");
  // The check is sent for all four orders in list order; 406 is dropped only because of the
  // answer. Index 1 is the second bound value.
  EXPECT_EQ(Values(LastSince(mark, "SP_CHECK_TRADE_EDITABLE"))[1], "TradeIDs=405,401,402,406");

  // Every order refused: the list, and no print window.
  db_.Exec("insert into qv_refused values(401, 'Q401', '订单有退款')");
  Run({401}, L"#mnu_print_express");
  EXPECT_EQ(entries_.size(), 1u);
  EXPECT_EQ(invalid_.size(), 2u);

  // The rewrites are removed first, so that the check is no longer answered from qv_refused. A
  // failed check must stop the whole run and may not be taken for an empty list of refusals.
  ClearRewrites();
  FailWhen("SP_CHECK_TRADE_EDITABLE");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"检查订单状态出现未知错误");
  Run({401}, L"#mnu_print_express");
  EXPECT_EQ(entries_.size(), 1u);
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
}

// ---- pre-synchronisation ----------------------------------------------------------------

TEST_F(TradeQhLogisticsTest, PreSyncMarksThePassingOrdersTogetherAndReportsTheRest) {
  std::size_t mark = Requests().size();
  // Only 401 and 402 pass. 405 is frozen, 403 has no waybill number, 404 is held by user 8, and
  // 406 has an empty TradeNO2. A refused order does not stop the others, and the report follows
  // the list order.
  Run({401, 402, 403, 404, 405, 406}, L"#mnu_pre_logisticsyn", [&](htmlayout::CCoolWindow*) {});
  ASSERT_EQ(reports_.size(), 1u) << "no 预同步成功 beside the report";
  EXPECT_EQ(reports_[0].Title, L"订单错误列表");
  EXPECT_EQ(reports_[0].Header, L"订单编号***错误原因");
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"Q405***订单被冻结", L"Q403***订单没有物流单号",
                                                         L"Q404***订单被其他人签出", L"Q406***订单非平台订单"}));
  // The mark is CurStatus 5, set for the passing orders alone; 404 has a row here too and keeps 0.
  EXPECT_EQ(QueryText("select group_concat(TradeID || ':' || CurStatus) from g_api_tradelist"), "401:5,402:5,404:0");
  EXPECT_EQ(QueryText("select group_concat(TradeID || ':' || bPreLogisticSyn) from g_trade_extend order by TradeID"),
            "401:1,402:1")
      << "the existing row is marked, the missing one made";
  EXPECT_EQ(QueryText("select group_concat(TradeID || ':' || OperatorID) from g_trade_log where LogDetail = "
                      "'执行预同步物流'"),
            "401:9,402:9");
  // The texts and ids travel as values.
  const DtiRequest log = LastSince(mark, "INSERT INTO g_trade_log");
  EXPECT_EQ(log.sql.find("执行预同步物流"), std::string::npos) << log.sql;
  // Six bound values fit two log lines of three values each in one statement.
  EXPECT_EQ(Values(log).size(), 6u);

  // The lock setting on: an unlocked order is refused too; all passing says so.
  db_.Exec("update g_trade_tradelist set CheckoutOperatorID = 0 where TradeID = 402");
  // 402 has just lost its holder, and the plain lock setting now demands one.
  Setting("trade_bCheckoutWhenEdit", "1");
  reports_.clear();
  Run({402}, L"#mnu_pre_logisticsyn");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"Q402***订单必须签出才可操作"}));
  reports_.clear();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"预同步成功");
  // 401 is already marked from the first run; a second request is accepted and reports success
  // again.
  Run({401}, L"#mnu_pre_logisticsyn");
  EXPECT_TRUE(reports_.empty());
}

// Open is used directly, because the row attributes have to be changed after the list is loaded
// and before the click. The tables keep TradeStatus 10 and RefundStatus 0, so these refusals show
// that the checks read the attributes of the rows.
TEST_F(TradeQhLogisticsTest, PreSyncChecksInTheirOrderSoAnUnreviewedOrderSaysSo) {
  // 406 also lacks a platform number, 405 is frozen as well: the earlier check wins.
  Open([&](htmlayout::CCoolWindow* w) {
    Find(w, L"#mnu_pre_logisticsyn").set_attribute(L"style", L"display:block");
    Row(w, 406).set_attribute(L"data-TradeStatus", L"4");
    Row(w, 405).set_attribute(L"data-RefundStatus", L"1");
    Row(w, 401).set_attribute(L"data-RefundStatus", L"1");
    Check(w, {406, 405, 401});
    ClickMenuItem(w, L"#mnu_pre_logisticsyn");
  });
  ASSERT_EQ(reports_.size(), 1u);
  // Frozen is checked before refund, as 405 shows, and approval before the platform number, as 406
  // shows. 401 carries only the refund mark and gives that reason by itself.
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"Q405***订单被冻结", L"Q401***订单有退款",
                                                         L"Q406***订单还没审核"}));
  // No order passed, so nothing may be marked.
  EXPECT_EQ(QueryText("select count(*) from g_api_tradelist where CurStatus = 5"), "0");
}

// Marks and log lines belong together: when the log insert fails, the changes to g_api_tradelist
// and g_trade_extend must be gone as well.
TEST_F(TradeQhLogisticsTest, APreSyncWhoseLogFailsLeavesNoMarkAndSaysWhy) {
  FailWhen("INSERT INTO g_trade_log");
  // No text is fixed for this box; further down it is only required to be neither the success text
  // nor empty.
  boxes_.ExpectMessageBox(win::IDOK);
  Run({401, 402}, L"#mnu_pre_logisticsyn");
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_NE(boxes_.Boxes()[0].text, L"预同步成功");
  EXPECT_NE(boxes_.Boxes()[0].text, L"");
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(QueryText("select count(*) from g_api_tradelist where CurStatus = 5"), "0");
  // 402 stands at 0, and the row for 401, which a successful run would add, does not exist.
  EXPECT_EQ(QueryText("select group_concat(TradeID || ':' || bPreLogisticSyn) from g_trade_extend"), "402:0");
  EXPECT_EQ(QueryText("select count(*) from g_trade_log"), "0");
}

// ---- arrival summary and its switch -----------------------------------------------------

TEST_F(TradeQhLogisticsTest, ArrivalSummaryLeavesOutSinglePieceOrdersUntilTheSwitchIsOnAndKeepsIt) {
  // Collects the codes in display order. Header rows are left out by the selector, and rows
  // without a Ucode cell by the test on the cell.
  const auto codes = [](htmlayout::CCoolWindow* d) {
    std::vector<std::wstring> out;
    for (const element& r : Find(d, L"#tb_list").select_all(L":root > tr:not(.header)"))
      if (const element c = r.find_first(L"[field=Ucode]")) out.push_back(c.text());
    return out;
  };
  // The switch must start off when nothing is stored, so any stored value is removed before the
  // window opens.
  LocalConfigSession() << "delete from config where key='trade_qh_order_include_one_one'";
  std::vector<std::wstring> off, on;
  std::wstring arrived;
  Open([&](htmlayout::CCoolWindow* w) {
    // The fallback is the opposite of the expected state, so a control that could not be read
    // would fail the check. The last check of the test does the same with false.
    EXPECT_FALSE(GetCtrlBool(w, "#include_one_one", true));
    // The step has to be registered before the click that opens the detail window.
    WhenWindowOpens("MoneyCommonDetailWindow", [&](htmlayout::CCoolWindow* d) {
      off = codes(d);
      const element first = Find(d, L"#tb_list").find_first(L":root > tr:not(.header) [field=bArrive]");
      if (first) arrived = first.text();
      // The close is posted and not sent, so this step returns before the window handles it.
      win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    });
    ASSERT_TRUE(in::Click(Find(w, L"#ucode_arrive_sort")));
    qvview::Pump();
    ASSERT_TRUE(in::Click(Find(w, L"#include_one_one")));
    qvview::Pump();
    WhenWindowOpens("MoneyCommonDetailWindow", [&](htmlayout::CCoolWindow* d) {
      on = codes(d);
      win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    });
    ASSERT_TRUE(in::Click(Find(w, L"#ucode_arrive_sort")));
    qvview::Pump();
  });
  // Order 401 has two pieces, and its codes are listed either way; 403 has one piece, and its code
  // appears only with the switch on. U402-1 stays out of both lists: its Status is 3, where the
  // listed codes have 2.
  EXPECT_EQ(off, (std::vector<std::wstring>{L"U401-1", L"U401-2"}));
  EXPECT_EQ(on, (std::vector<std::wstring>{L"U401-1", L"U401-2", L"U403-1"}));
  // The cell belongs to U401-1, whose bArrive is 1, so the bare number would mean that no
  // transform was applied.
  EXPECT_FALSE(arrived.empty());
  EXPECT_NE(arrived, L"1") << "shown through its transform";
  std::string stored;
  LocalConfigSession() << "select value from config where key='trade_qh_order_include_one_one'", soci::into(stored);
  EXPECT_EQ(stored, "1");
  Open([&](htmlayout::CCoolWindow* w) { EXPECT_TRUE(GetCtrlBool(w, "#include_one_one", false)); });
}

}  // namespace
}  // namespace qvtest
