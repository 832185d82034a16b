/*
 * Puts the review desk on a small known database and lets a test work it as a user would. SetUp
 * loads the tables and rows; the test hands Open a step, which is queued before the modal run
 * starts and so executes inside the desk's own message loop. The static helpers find rows, click
 * and pump the queue, so they belong in that step, while the window is alive. Results come back as
 * text on the desk, as recorded SQL requests, and as the refused-orders list, whose contents are
 * copied into members that outlast the window.
 */
#pragma once
// The review desk over the dti test peer (SQLite): three orders awaiting review, the
// tables the desk reads, canned refusals of the review and the desk run modally.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/headless.h"
#include "services/field_transform/transforms.h"
#include "services/trade_utils/trade_types.h"
#include "shell/push/push_service.h"
#include "support/stand_in_windows.h"
#include "tests/services/export_fixture.h"
#include "widgets/db_list/db_list.h"

namespace qvtest {
namespace {

using htmlayout::dom::element;

// Passed as the `keys` of ClickRow for a click with Ctrl held.
constexpr unsigned kCtrl = htmlayout::CONTROL_KEY_PRESSED;

// Runs once on a database the base fixture has prepared: the plain drops need the old tables to
// exist, the plain creates need the new names to be free, and the logistics and flag tables are
// filled without being created here. The orders differ on purpose-relevant points: 101 has a
// customer, goods and log entries, 102 has a checkout operator, 103 has no goods. V_TradeGoodsList
// is an ordinary table here, so a change to g_trade_goodslist does not reach it. Its amounts must
// agree by hand: 2 x 50 - 10 = 90.
const char* kCheckTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeStatus INT DEFAULT 2,
  TradeType INT DEFAULT 1, PayTime DATETIME, TradeTime DATETIME, RegTime DATETIME,
  CheckoutOperatorName VARCHAR(255) DEFAULT '', CheckoutOperatorID INT DEFAULT 0, TradeFlagID INT DEFAULT 0,
  RemarkFlag INT DEFAULT 0, SalesManName VARCHAR(255) DEFAULT '', CustomerID INT DEFAULT 0,
  SndTo VARCHAR(255) DEFAULT '', Tel VARCHAR(255) DEFAULT '', Adr VARCHAR(255) DEFAULT '',
  SellSkuCount DECIMAL DEFAULT 0, EstimateWeight DECIMAL DEFAULT 0, GoodsTotal DECIMAL DEFAULT 0,
  PostageTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0,
  InvoiceTitle VARCHAR(255) DEFAULT '', InvoiceContent VARCHAR(255) DEFAULT '', LogisticID INT DEFAULT 0,
  CustomerRemark VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '', ShopID INT DEFAULT 1,
  Zip VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '', City VARCHAR(255) DEFAULT '',
  Town VARCHAR(255) DEFAULT '', TradeNO2 VARCHAR(255) DEFAULT '', TradeFrom VARCHAR(255) DEFAULT '1',
  ChargeType INT DEFAULT 1, WarehouseID INT DEFAULT 1, TopLogisticID INT DEFAULT 0,
  TopLogisticMsg VARCHAR(255) DEFAULT '', AppendRemark VARCHAR(255) DEFAULT '', bFreezed INT DEFAULT 0,
  bInvoice INT DEFAULT 0, NotifyRemark VARCHAR(255) DEFAULT '', RefundStatus INT DEFAULT 0,
  PostCost DECIMAL DEFAULT 0, AccountID INT DEFAULT 0);
create table V_ShopList(ShopID INT);
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), bBlockUp INT, OrderPos INT);
create table V_WarehouseList(WarehouseID INT, WarehouseName VARCHAR(255), WarehouseType INT, bBlockUp INT);
create table g_customer_customerlist(CustomerID INT, NickName VARCHAR(255), ClassID INT, Remark VARCHAR(255),
  TradeCount INT);
create table g_trade_extend(TradeID INT, SimpleGoods VARCHAR(255), PayAccount VARCHAR(255));
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT,
  SellCount DECIMAL, bGift INT DEFAULT 0);
create table g_stock_spec(RecID INTEGER PRIMARY KEY, SpecID INT, WarehouseID INT, Stock DECIMAL, SndCount DECIMAL,
  OnwayCount DECIMAL DEFAULT 0, PositionsID INT DEFAULT 0);
create table V_TradeGoodsList(RecID INT, TradeID INT, GoodsID INT, SpecID INT, SpecBarcode VARCHAR(255),
  TradeGoodsNO VARCHAR(255), TradeGoodsName VARCHAR(255), GoodsName2 VARCHAR(255), TradeSpecCode VARCHAR(255),
  TradeSpecName VARCHAR(255), SellCount DECIMAL, SellPrice DECIMAL, DiscountMoney DECIMAL, SellTotal DECIMAL,
  SpecWeight DECIMAL, Remark VARCHAR(255), SpecPicName VARCHAR(255), SpecPicUrl VARCHAR(255),
  PicName VARCHAR(255), PicUrl VARCHAR(255), bSplitFit INT, bGift INT);
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail VARCHAR(255),
  LogTime DATETIME, Type INT DEFAULT 0);
create table g_sys_userlist(UID INT, UserName VARCHAR(255), bBlockUp INT DEFAULT 0, bSalesman INT DEFAULT 1);
create table g_api_tradelist(BillID VARCHAR(64), TradeID INT, TotalMoney DECIMAL, TradeNO VARCHAR(255),
  PayTime DATETIME);
create table g_cfg_inoutaccountlist(AccountID INT, AccountName VARCHAR(255));
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecBarcode VARCHAR(255), SpecCode VARCHAR(255),
  SpecName VARCHAR(255));
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), GoodsName VARCHAR(255), bLarge INT DEFAULT 0);
create table g_cfg_positionslist(PositionsID INT, PositionsName VARCHAR(255));
create table g_sellback_list(SellbackID INT, OrigTradeID INT);
create table g_trade_drawback(TradeID INT);
create table sp_check_refusals(Pos INT, BillID INT, TradeNO VARCHAR(255), ErrorMsg VARCHAR(255));
create table g_cfg_filter(Type INT, Uid INT, Name VARCHAR(255), Value TEXT, btnValue TEXT);
insert into V_ShopList values(1), (2);
insert into g_cfg_shoplist values(1, '旗舰店', 0, 2), (2, '家居店', 0, 1);
insert into V_WarehouseList values(1, '杭州主仓', 0, 0);
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values
  (1, '顺丰电子面单', 'SF-RM', 0), (2, '圆通', 'YTO-RM', 0), (3, '中通', 'ZTO', 0);
insert into g_cfg_recordflag values(4, '#99FF99', '新品', 2);
insert into g_sys_userlist(UID, UserName) values(1, '审单员'), (2, '张敏');
insert into g_customer_customerlist values(5, '买家小林', 0, '老客户', 3);
insert into g_trade_tradelist(TradeID, TradeNO, CustomerID, SndTo, Tel, Adr, CustomerRemark, Remark, LogisticID,
  SalesManName, TradeNO2, PayTime, TradeTime) values
  (101, 'JY0101', 5, '林小姐', '13812345678', '杭州市文三路1号', '尽快发货', '已核对', 1, '审单员', 'TB101',
   '2026-01-05 08:00:00', '2026-01-05 08:00:00'),
  (102, 'JY0102', 0, '王先生', '13900001111', '广州市天河路2号', '', '', 3, '', 'TB102',
   '2026-01-04 08:00:00', '2026-01-04 08:00:00'),
  (103, 'JY0103', 0, '赵女士', '13700002222', '南京市鼓楼路3号', '', '', 2, '', 'TB103',
   '2026-01-01 08:00:00', '2026-01-01 08:00:00');
update g_trade_tradelist set CheckoutOperatorID = 2, CheckoutOperatorName = '张敏' where TradeID = 102;
insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount) values(101, 1, 11, 2), (102, 2, 22, 1);
insert into V_TradeGoodsList values(1, 101, 1, 11, 'SKU-A', 'G1', '保温杯', '杯', 'S1', '蓝', 2, 50, 10, 90, 0.3, '',
  'cup.jpg', '', '', '', 0, 0);
insert into V_TradeGoodsList values(2, 102, 2, 22, 'SKU-B', 'G2', '杯套', '', 'S2', '', 1, 5, 0, 5, 0.1, '',
  '', '', '', '', 0, 0);
insert into g_trade_log(TradeID, OperatorID, LogDetail, LogTime, Type) values
  (101, 1, '登记订单', '2026-01-05 08:00:00', 0), (101, 1, '客户要求改地址', '2026-01-05 09:00:00', 1);
)";

// Data and recorded values last for the whole test, across several calls of Open. A test that
// opens the desk in a loop has to empty sp_check_refusals and refusedRows_ between rounds, or the
// earlier refusals still count.
class TradeCheckTest : public ServicesWindowTest {
 protected:
  // The base goes first because the script drops and fills tables it made, and user 1 exists only
  // after the script. The rewritten review query uses all six bound values in its filter: a null
  // in any of them, or a negative number among the middle four, yields no refusals at all. An
  // empty sp_check_refusals means that every order passes.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kCheckTables);
    LogIn(1);
    // The review runs on canned refusals: the bound values are only recorded.
    RewriteWhen("SP_CHECK_TRADES",
                "SELECT BillID, TradeNO, ErrorMsg FROM sp_check_refusals WHERE ? IS NOT NULL AND ? >= 0 AND ? >= 0 "
                "AND ? >= 0 AND ? >= 0 AND ? IS NOT NULL ORDER BY Pos");
    // Stands in for the refused-orders window and keeps what it was given. The cast is unchecked,
    // so the opener must pass InvalidListParams. The hook runs last, so it can already read the
    // copied title, captions and rows.
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      refusedTitle_ = p->title;
      refusedCaptions_ = p->captions;
      refusedRows_ = p->rows;
      if (onRefusedList_) onRefusedList_();
    });
  }
  void TearDown() override {
    // The push service is reached through a global accessor, so handlers left on it would still be
    // there for the next test.
    GetPushService().OnJsonMessage.Clear();
    ServicesWindowTest::TearDown();
  }

  // Call it before Open. The log-in state is dropped and user 1 logged in again, whoever was
  // logged in before. The key goes into the SQL as it is and must hold no quote.
  void SetSetting(const char* key, int value) {
    db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('") + key + "', '" +
             std::to_string(value) + "')");
    BasicTools::ResetLoginState();
    LogIn(1);
  }

  // Runs the desk modally; `act` runs once it is open.
  // Refused-order lists stay open beside it, so the desk is closed by its handle.
  void Open(WindowStep act) {
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    // Posted first because the modal run below blocks until the desk closes; a step placed after
    // it would come too late. Older windows are gone by now, so the first open one should be the
    // desk.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w || GetWindowRegistryName(w) != "TradeCheckWindow") {
        ADD_FAILURE() << "TradeCheckWindow is not open";
        return;
      }
      // The handle is taken before the step, since the step may close the desk and leave `w`
      // dangling.
      const win::HWND h = w->hwnd();
      act(w);
      // Still reached when an ASSERT fails in the step, as that only returns from the step itself.
      // Posting lets this task finish before the window goes away.
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("TradeCheckWindow", nullptr, nullptr, nullptr);
  }

  // Counts requests, not occurrences: one that holds `part` twice adds 1. Everything recorded so
  // far is searched, so compare the counts before and after to judge a single action.
  std::size_t RequestsWith(const std::string& part) const {
    std::size_t n = 0;
    for (const DtiRequest& r : Requests())
      if (r.sql.find(part) != std::string::npos) ++n;
    return n;
  }
  const DtiRequest* LastRequestWith(const std::string& part) const {
    // The result points at this one shared copy, which the next successful call overwrites. Copy
    // it before looking up a second request.
    static DtiRequest last;
    bool found = false;
    for (const DtiRequest& r : Requests())
      if (r.sql.find(part) != std::string::npos) last = r, found = true;
    return found ? &last : nullptr;
  }

  // Gives an empty element when the order is not in the list, which callers can test as false.
  static element Row(htmlayout::CCoolWindow* w, int id) {
    return Find(w, L"#trade_list").find_first(L"tr[rec_id=\"" + std::to_wstring(id) + L"\"]");
  }
  // Order ids from top to bottom as the list shows them; rows without a rec_id, such as a header,
  // are left out.
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& r : Find(w, L"#trade_list").select_all(L"tr[rec_id]"))
      out.push_back(r.get_attribute_int(L"rec_id", 0));
    return out;
  }
  // A click on a cell other than the first (whose check box belongs to the row check).
  static void ClickRow(htmlayout::CCoolWindow* w, int id, const wchar_t* cell = L"[field=Adr]", unsigned keys = 0) {
    element row = Row(w, id);
    // Ends only this helper on failure; the calling step goes on.
    ASSERT_TRUE(row) << id;
    htmlayout::input::Click(row.find_first(cell), keys);
    qvview::Pump();
  }
  static void ShowTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    htmlayout::input::Click(Find(w, (std::wstring(L"#bottom_tabinfo .strip > [panel=") + panel + L"]").c_str()));
    qvview::Pump();
  }
  // The mouse released over the zoom icon of a remark block.
  static void ClickRemarkIcon(htmlayout::CCoolWindow* w, const std::wstring& kind) {
    element block = Find(w, (L"div[modify_remark=" + kind + L"]").c_str());
    // Built by hand so that is_on_icon can be set. The window gets it directly and nothing is
    // pumped afterwards, so work the handler posts is still pending on return.
    htmlayout::MOUSE_PARAMS p;
    p.cmd = htmlayout::MOUSE_UP;
    p.button_state = htmlayout::MAIN_MOUSE_BUTTON;
    p.target = block;
    p.is_on_icon = true;
    w->HandleEvent(block, htmlayout::HANDLE_MOUSE, &p);
  }
  // Shows the tree's panel and opens every node (a click on a parent closes it).
  static void ShowTreeNodes(htmlayout::CCoolWindow* w, const std::wstring& tree) {
    // Any tree not named here falls through to the flag panel.
    const wchar_t* panel = tree == L"#trade_filter_time"   ? L"trade_time"
                           : tree == L"#trade_filter_type" ? L"trade_type"
                           : tree == L"#trade_filter_shop" ? L"trade_shop"
                                                           : L"trade_flag";
    htmlayout::input::Click(Find(w, (std::wstring(L"#left_tabs .strip > [panel=") + panel + L"]").c_str()));
    // Only options with a direct child option are expanded; leaves keep their state.
    for (const element& o : Find(w, tree.c_str()).select_all(L"option"))
      if (o.find_first(L":root > option")) o.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    qvview::Pump();
  }
  // Opens the context menu and the sub-menus holding the item, as the pointer would,
  // then clicks it.
  static void ClickMenu(htmlayout::CCoolWindow* w, const std::wstring& selector) {
    element item = Find(w, selector.c_str());
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    std::vector<element> menus;
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    // The menus were collected from the item outwards, so they open in reverse: for an item in a
    // sub-menu, first the context menu, then the sub-menu. A sub-menu is anchored at its `li`, the
    // outermost one at the row of order 101, which must therefore still be listed.
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible()) m->show_popup(m->parent().tag() == L"li" ? m->parent() : Row(w, 101));
    ASSERT_TRUE(htmlayout::input::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Asks the list itself through its "sql" method; the result is empty when no text comes back.
  static std::wstring ListKey(htmlayout::CCoolWindow* w) {
    json::value ret;
    Find(w, L"#trade_list").xcall("sql", {}, &ret);
    return ret.get(L"");
  }

  StandInWindows standIns_;
  std::wstring refusedTitle_;
  std::vector<std::wstring> refusedCaptions_;
  TradeErrorRows refusedRows_;
  std::function<void()> onRefusedList_;  // runs as the refused-orders list opens
};

}  // namespace
}  // namespace qvtest
