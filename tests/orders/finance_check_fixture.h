#pragma once
// The finance check over the dti test peer (SQLite): orders awaiting the finance
// check in a real table with V_TradeList3 as a view over it, goods lines and notes,
// canned refusals for the batch procedures, stand-ins for the dialogs it runs, and
// the window run modally.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/headless.h"
#include "services/field_transform/transforms.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_types.h"
#include "support/stand_in_windows.h"
#include "tests/services/export_fixture.h"
#include "widgets/db_list/db_list.h"

namespace qvtest {
namespace {

using htmlayout::dom::element;

// The plain drop needs the table to exist already, so this script runs after the base set-up.
// Orders 201 to 203 take the default TradeStatus 4, while 150 has status 2 and serves as the order
// the list must leave out. Because V_TradeList3 is a view, a change to the order table shows at
// the next read of the list. Order 201 has one log line of Type 0 and three of Type 1, which the
// note count relies on.
const char* kFinanceTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeNO2 VARCHAR(255) DEFAULT '',
  TradeStatus INT DEFAULT 4, ShopID INT DEFAULT 1, CustomerID INT DEFAULT 0, SndTo VARCHAR(255) DEFAULT '',
  Adr VARCHAR(255) DEFAULT '', GoodsTotal DECIMAL DEFAULT 0, PostageTotal DECIMAL DEFAULT 0,
  FavourableTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0, bInvoice INT DEFAULT 0, TradeType INT DEFAULT 1,
  TradeFrom VARCHAR(255) DEFAULT '1', TradeFlagID INT DEFAULT 0, PayTime DATETIME, TradeTime DATETIME,
  ChargeType INT DEFAULT 1, GoodsChanged DECIMAL DEFAULT 0, LogisticID INT DEFAULT 1,
  CustomerRemark VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '', AppendRemark VARCHAR(255) DEFAULT '',
  WarehouseID INT DEFAULT 1, CheckMsg VARCHAR(255) DEFAULT '', bFreezed INT DEFAULT 0,
  FreezeReason VARCHAR(255) DEFAULT '', CheckoutOperatorID INT DEFAULT 0, RefundStatus INT DEFAULT 0,
  SellSkuCount DECIMAL DEFAULT 1, InvoiceTitle VARCHAR(255) DEFAULT '', InvoiceContent VARCHAR(255) DEFAULT '',
  ChkOperatorID INT DEFAULT 0);
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255));
create table g_customer_customerlist(CustomerID INT, NickName VARCHAR(255));
create view V_TradeList3 as select t.TradeID, t.TradeNO, t.TradeNO2, 0 as HandleDays, t.TradeStatus, c.NickName,
  s.ShopName, t.SndTo, '浙江省' as CusArea, t.Adr, t.GoodsTotal, t.PostageTotal, t.bInvoice, t.TradeType, t.TradeFrom,
  IFNULL(f.FlagName, '') as FlagName, t.PayTime, t.ChargeType, t.GoodsChanged, t.LogisticID, t.CustomerID,
  t.FavourableTotal, t.GoodsTotal + t.PostageTotal - t.FavourableTotal as AllTotal, t.RcvTotal,
  IFNULL(l.LogisticName, '') as LogisticName, t.CustomerRemark, t.Remark, t.AppendRemark, t.TradeFlagID,
  t.WarehouseID, t.CheckMsg, t.bFreezed, t.CheckoutOperatorID, t.RefundStatus, t.SellSkuCount, t.InvoiceTitle,
  t.InvoiceContent, t.ChkOperatorID
  from g_trade_tradelist t left join g_cfg_shoplist s on s.ShopID = t.ShopID
  left join g_customer_customerlist c on c.CustomerID = t.CustomerID
  left join g_cfg_logisticlist l on l.LogisticID = t.LogisticID
  left join g_cfg_recordflag f on f.FlagID = t.TradeFlagID and f.FlagType = 2;
create table V_TradeGoodsList(RecID INT, TradeID INT, GoodsID INT, SpecID INT, RemainderSndCount DECIMAL,
  SpecBarcode VARCHAR(255), PurchaseCount DECIMAL, SndCount DECIMAL, TradeGoodsNO VARCHAR(255),
  TradeGoodsName VARCHAR(255), GoodsName2 VARCHAR(255), PlatGoodsName VARCHAR(255), PlatSpecName VARCHAR(255),
  TradeSpecCode VARCHAR(255), TradeSpecName VARCHAR(255), SellCount DECIMAL, SellPrice DECIMAL,
  DiscountMoney DECIMAL, SellTotal DECIMAL, SpecWeight DECIMAL, Remark VARCHAR(255), SpecPicName VARCHAR(255),
  SpecPicUrl VARCHAR(255), PicName VARCHAR(255), PicUrl VARCHAR(255), bSplitFit INT, bGift INT);
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail VARCHAR(255),
  LogTime DATETIME DEFAULT '2026-12-01 10:00:00', Type INT DEFAULT 0);
create table g_sys_userlist(UID INT, UserName VARCHAR(255), bBlockUp INT DEFAULT 0);
create table canned_refusals(Pos INT, BillID INT, TradeNO VARCHAR(255), ErrorMsg VARCHAR(255));
create table canned_pass(n INT);
insert into canned_pass values(0);
create table canned_reasons(Reason VARCHAR(255));
insert into g_cfg_shoplist values(1, '旗舰店'), (2, '家居店');
insert into g_customer_customerlist values(5, '买家小林');
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values
  (1, '顺丰', 'SF', 0), (2, '圆通', 'YTO', 0);
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '杭州主仓', 0), (2, '广州仓', 0);
create table V_WarehouseList(WarehouseID INT, WarehouseName VARCHAR(255), WarehouseType INT, bBlockUp INT);
insert into V_WarehouseList values(1, '杭州主仓', 0, 0), (2, '广州仓', 0, 0);
insert into g_cfg_recordflag values(4, '#99FF99', '新品', 2);
insert into g_sys_userlist(UID, UserName) values(1, '财务'), (2, '张敏');
insert into g_trade_tradelist(TradeID, TradeNO, CustomerID, SndTo, Adr, CustomerRemark, Remark, AppendRemark,
  TradeFlagID, ChargeType, PayTime) values
  (201, 'FC0201', 5, '林小姐', '杭州市文三路1号', '尽快发货', '已核对', '易碎', 4, 1, '2026-12-05 08:00:00'),
  (202, 'FC0202', 0, '王先生', '广州市天河路2号', '', '', '', 0, 4, '2026-12-04 08:00:00'),
  (203, 'FC0203', 0, '赵女士', '南京市鼓楼路3号', '', '', '', 0, 1, '2026-12-03 08:00:00');
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus) values(150, 'JY0150', 2);
update g_trade_tradelist set bFreezed = 1, FreezeReason = '核对付款' where TradeID = 203;
insert into V_TradeGoodsList values(1, 201, 1, 11, 2, 'SKU-A', 0, 0, 'G1', '保温杯', '杯', '平台杯', '蓝色', 'S1', '蓝',
  2, 50, 10, 90, 0.3, '', '', '', '', '', 0, 0);
insert into V_TradeGoodsList values(2, 202, 2, 22, 1, 'SKU-B', 0, 0, 'G2', '杯套', '', '', '', 'S2', '', 1, 5, 0, 5,
  0.1, '', '', '', '', '', 0, 0);
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, SellCount DECIMAL,
  TradeGoodsNO VARCHAR(255), TradeGoodsName VARCHAR(255), TradeSpecName VARCHAR(255));
insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount, TradeGoodsNO, TradeGoodsName) values
  (201, 1, 11, 2, 'G1', '保温杯'), (202, 0, 0, 1, 'PT2', '平台杯套'), (203, 1, 11, 1, 'G1', '保温杯');
insert into g_goods_goodsspec values(11, 1, '蓝');
insert into g_goods_goodslist values(1, '保温杯');
insert into g_trade_log(TradeID, OperatorID, LogDetail, Type) values
  (201, 1, '进入财审', 0), (201, 1, '付款已到账', 1), (201, 2, '客户催发货', 1), (201, 1, '请核对发票', 1);
)";

// Every bound value must be present, so a missing binding fails the statement.
std::string FinanceCanned(const char* columns, int values) {
  // WHERE 1 lets every condition be added with a leading AND. For two values the result ends in
  // "WHERE 1 AND ? IS NOT NULL AND ? IS NOT NULL ORDER BY Pos".
  std::string sql = std::string("SELECT ") + columns + " FROM canned_refusals WHERE 1";
  for (int i = 0; i < values; ++i) sql += " AND ? IS NOT NULL";
  return sql + " ORDER BY Pos";
}

// Keeps the canned answers and the records of one test. The record vectors grow with each dialog
// run, so a test that loops over cases has to clear the ones it counts.
class FinanceCheckTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    // The base comes first: the lines below use its database and its rewriting of statements.
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kFinanceTables);
    LogIn(1);
    // SQLite keeps no session variables: the value set is selected instead.
    RewriteWhen("SET @trade_finchk_bforce", "SELECT :bForceCheck");
    // The placeholders stay in the replacement, so the values that the window binds still have a
    // place to go.
    RewriteWhen("SET @TRADE_REVERT", "select :bClearExpress, :bClearSendbill");
    // The number is the count of bound values: six here, four for the return to review, as the
    // value lists in the tests show. All three batch procedures read the same canned_refusals rows
    // and differ in the columns they pick.
    RewriteWhen("SP_CHECK_TRADES", FinanceCanned("BillID, TradeNO, ErrorMsg", 6));
    RewriteWhen("SP_REVERT_CHECK_TRADES", FinanceCanned("BillID, TradeNO, ErrorMsg", 4));
    RewriteWhen("SP_TRADES_MODIFY_BATCH", FinanceCanned("TradeNO, ErrorMsg", 4));
    // canned_pass holds a single row, which Refuse updates, so this select gives one count.
    RewriteWhen("SELECT @PassCount", "SELECT n FROM canned_pass");
    RewriteWhen("SP_FINANCECHECK_REASON", "SELECT Reason FROM canned_reasons WHERE ? > 0");
    // The replacement writes a row with TradeID 0 and operator 1, and takes just the log text from
    // the caller.
    RewriteWhen("IFNULL(FN_CUR_USER_ID(), 0)", "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) "
                                               "SELECT 0, 1, :LogDetail");
    // Title and rows are collected for each run, whereas the captions are overwritten and tell of
    // the last run alone.
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      invalid_.push_back({p->title, p->rows});
      invalidCaptions_ = p->captions;
    });
    // Stores a copy of the list, so a test can look at it after the dialog call has returned.
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(*static_cast<CErrorList*>(param));
    });
    standIns_.Register("TradeDetailWindow", 1, [this](const StandInRun&, void* param) {
      details_.push_back(*static_cast<int*>(param));
    });
  }

  // Runs the window modally; `act` runs once it is open. Report windows stay open
  // beside it, so it is closed by its handle.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act, const char* name = "TradeFinanceCheckWindow") {
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    // Copied into a string because the posted task needs the name after this statement, and it
    // captures by value.
    const std::string want = name;
    // Posted before the modal call, which doesn't return until the window has closed; a task
    // posted after it would come too late. The loop above has destroyed leftover windows, so the
    // first open window should be the new one, and the name check confirms it.
    PostGuiTask([act, want] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w || GetWindowRegistryName(w) != want) {
        ADD_FAILURE() << want << " is not open";
        return;
      }
      // The handle is taken before act runs, because act may close the window and w must not be
      // used after that. IsWindow then tells whether there is still something to close.
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName(name, nullptr, nullptr, nullptr);
  }

  // Canned refusals of the batch procedures and the @PassCount they leave.
  void Refuse(const std::vector<std::pair<int, std::string>>& rows, int pass = 0) {
    // Each call replaces the earlier refusals, so Refuse({}) means that nothing is refused.
    db_.Exec("delete from canned_refusals");
    // The running position keeps the rows in the order given, since the canned select sorts by
    // Pos.
    int pos = 0;
    for (const auto& [id, no] : rows)
      db_.Exec("insert into canned_refusals values(" + std::to_string(++pos) + ", " + std::to_string(id) + ", '" + no +
               "', '订单已被张敏签出')");
    // Written on every call, so leaving out pass sets the count back to 0.
    db_.Exec("update canned_pass set n = " + std::to_string(pass));
  }
  // The TradeInputWindow stand-in: records (rec_id, type) and fills `members`.
  void Input(int result, std::vector<std::pair<std::string, json::value>> members) {
    // A new set takes the place of the one from an earlier call. The callback holds its own copy
    // of members, as it runs long after this method has returned.
    input_ = std::make_unique<StandInWindows>();
    input_->Register("TradeInputWindow", result, [this, members](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      asked_.emplace_back(m->get_item("rec_id").get(0), m->get_item("type").get(0));
      for (const auto& [k, v] : members) m->set_item(k.c_str(), v);
    });
  }

  // Matches on a part of the SQL text, in the order sent. The part must be distinctive:
  // SP_CHECK_TRADES does not occur within SP_REVERT_CHECK_TRADES, so the two can be told apart.
  std::vector<DtiRequest> Sent(const std::string& part) const {
    std::vector<DtiRequest> out;
    for (const DtiRequest& r : Requests())
      if (r.sql.find(part) != std::string::npos) out.push_back(r);
    return out;
  }
  // The bound values of a request, as text.
  static std::vector<std::string> Values(const DtiRequest& r) {
    std::vector<std::string> out;
    for (const std::string& u : r.UseTexts()) {
      // Cuts at the first colon after the first equals sign, so a text of the form "a=b:202" gives
      // "202". Later colons belong to the value, which keeps "驳回审核:金额有误" whole. A text without
      // such a colon is returned unchanged.
      const std::size_t colon = u.find(':', u.find('='));
      out.push_back(colon == std::string::npos ? u : u.substr(colon + 1));
    }
    return out;
  }
  std::vector<std::string> LastValues(const std::string& part) const {
    const std::vector<DtiRequest> all = Sent(part);
    // A statement that was never sent gives an empty list, so the comparison in the test fails
    // plainly instead of calling back() on an empty vector.
    return all.empty() ? std::vector<std::string>{} : Values(all.back());
  }

  static element Row(htmlayout::CCoolWindow* w, int id) {
    // The child selector looks at direct rows of the list; an id that is not listed gives an empty
    // element.
    return Find(w, (L"#trade_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  // Rows without a rec_id, such as the header, are left out. The ids come in display order, which
  // is what the batch calls are compared with.
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& r : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      out.push_back(r.get_attribute_int(L"rec_id", 0));
    return out;
  }
  // Sets the state directly and sends no click, so checking rows does not by itself act as a row
  // click that binds details.
  static void Check(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // A click on a cell other than the first (whose check box belongs to the row check).
  static void ClickRow(htmlayout::CCoolWindow* w, int id, unsigned keys = 0) {
    element row = Row(w, id);
    // Ends the helper at once when the order is not listed, with its id in the message.
    ASSERT_TRUE(row) << id;
    htmlayout::input::Click(row.find_first(L"[field=Adr]"), keys);
    // Lets work queued by the click finish, so the caller can check its effects on the next line.
    qvview::Pump();
  }
  static void ShowTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    htmlayout::input::Click(Find(w, (std::wstring(L"#bottom_tabinfo .strip > [panel=") + panel + L"]").c_str()));
    qvview::Pump();
  }
  // Opens the context menu and the sub-menus holding the item, as the pointer would,
  // then clicks it.
  static void ClickMenu(htmlayout::CCoolWindow* w, const std::wstring& selector) {
    element item = Find(w, selector.c_str());
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    // Filled from the innermost menu outwards, so the last entry is the context menu itself.
    std::vector<element> menus;
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    // Each click opens the context menu afresh, so its state is asked for again.
    if (!menus.empty()) menus.back().hide_popup();
    // Runs backwards to open the outermost menu first, because a sub-menu pops up at an item of
    // its parent menu. A menu inside an li is shown at that li, and the context menu at the last
    // row of the list. Menus that are already open are left alone.
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->get_state(htmlayout::STATE_POPUP))
        m->show_popup(m->parent().tag() == L"li" ? m->parent() : Find(w, L"#trade_list > tr:last-child"));
    // The click itself is asserted, so an item that can't be clicked fails here and not in some
    // later check.
    ASSERT_TRUE(htmlayout::input::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  std::string DbText(const std::string& sql) { return QueryText(sql); }
  // Requests whose SQL holds `part` fail with a server error, rewritten ones too.
  void FailCalls(const std::string& part) {
    // Captures the text by value, since the predicate is used for requests sent after this call
    // has returned.
    FailWhere([part](const DtiRequest& r) { return r.sql.find(part) != std::string::npos; });
  }

  StandInWindows standIns_;
  // Null until Input is called, so tests that do not use that dialog register nothing for it.
  std::unique_ptr<StandInWindows> input_;
  // One (rec_id, type) pair for each run of the input dialog.
  std::vector<std::pair<int, int>> asked_;
  // One (title, rows) pair for each refusal list shown, oldest first.
  std::vector<std::pair<std::wstring, TradeErrorRows>> invalid_;
  std::vector<std::wstring> invalidCaptions_;
  std::vector<CErrorList> reports_;
  std::vector<int> details_;
};

}  // namespace
}  // namespace qvtest
