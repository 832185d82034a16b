/*
 * Seeds a SQLite database with orders, goods lines and notes, then drives the window by simulated
 * clicks and typing while a request log records what it sent. SetUp makes the tables, logs in and
 * opens a settings database. A test passes its steps to Open, which queues them as a GUI task and
 * enters the modal window, so they run inside its message loop. The control helpers find elements
 * by selector and pump messages, so results can be read on the next line. The request log keeps
 * growing during a test, so counting one step's statements needs a starting index taken before it.
 */
#pragma once
// The print centre over the dti test peer with a SQLite file: its tables, a logged-in
// user 9, the window opened by name and the statements it sent.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"
#include "tests/services/window_steps.h"

namespace qvtest {

namespace tp_in = htmlayout::input;
using htmlayout::dom::element;

// The drops have no IF EXISTS, so both tables must exist already: the base SetUp has to run first.
// Orders 1 and 2 keep the default TradeStatus 5 and are unprinted, order 3 has bPrintExpress 1 and
// order 4 has TradeStatus 2. ChkTime falls by a day from order 1 to 2 and from 2 to 3, which gives
// a testable sort order. In a LIKE pattern an unescaped A_1 also matches AB1, so this pair tells
// an escaped search from an unescaped one.
inline const char* kTradePrintTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeNO2 VARCHAR(255) DEFAULT '',
  CustomerID INT DEFAULT 0, PayTime DATETIME, TradeTime DATETIME, TradeType INT DEFAULT 1, TradeFlagID INT DEFAULT 0,
  RemarkFlag INT DEFAULT 0, ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1, TradeFrom VARCHAR(255) DEFAULT '',
  SndTo VARCHAR(255) DEFAULT '', Adr VARCHAR(255) DEFAULT '', Tel VARCHAR(255) DEFAULT '', GoodsTotal DECIMAL DEFAULT 0,
  PostageTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0,
  GoodsChanged VARCHAR(255) DEFAULT '', EstimateWeight DECIMAL DEFAULT 0, Weight DECIMAL DEFAULT 0,
  InvoiceTitle VARCHAR(255) DEFAULT '', bPrintExpress TINYINT DEFAULT 0, bPrintSndBill TINYINT DEFAULT 0,
  bStockout TINYINT DEFAULT 0, LogisticID INT DEFAULT 0, PostID VARCHAR(64) DEFAULT '',
  CustomerRemark VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '', PrintCollectNO VARCHAR(255) DEFAULT '',
  PrintOrder INT DEFAULT 0, PrintBatchNO VARCHAR(255) DEFAULT '', ChkTime DATETIME, PrinterTime DATETIME,
  SellSkuCount DECIMAL DEFAULT 1, CheckoutOperatorName VARCHAR(255) DEFAULT '', TopLogisticID INT DEFAULT 0,
  TopLogisticMsg TEXT DEFAULT '', Reserved1 VARCHAR(255) DEFAULT '', Reserved2 VARCHAR(255) DEFAULT '',
  AppendRemark VARCHAR(255) DEFAULT '', bPrintInvoice TINYINT DEFAULT 0, bFreezed TINYINT DEFAULT 0,
  CheckoutOperatorID INT DEFAULT 0, bInvoice TINYINT DEFAULT 0, TradeStatus INT DEFAULT 5, RefundStatus INT DEFAULT 0,
  ChargeType INT DEFAULT 0, bSnd TINYINT DEFAULT 0, GoodsTypeCount DECIMAL DEFAULT 1, PickerID INT DEFAULT 0,
  Province VARCHAR(255) DEFAULT '', ChkOperatorID INT DEFAULT 0, Country VARCHAR(255) DEFAULT '',
  City VARCHAR(255) DEFAULT '', Town VARCHAR(255) DEFAULT '');
create table g_trade_extend(TradeID INT, LogisticError VARCHAR(255), LbpCky2Name VARCHAR(255), LbpPartner VARCHAR(255),
  bPreLogisticSyn TINYINT, SimpleGoods VARCHAR(255), LbpDataLoaded VARCHAR(255));
create table g_customer_customerlist(CustomerID INT, NickName VARCHAR(255));
create table V_WarehouseList(WarehouseID INT);
insert into V_WarehouseList values(1);
create table V_TradeGoodsList(RecID INT, TradeID INT, SpecBarcode VARCHAR(255), TradeGoodsNO VARCHAR(255),
  TradeGoodsName VARCHAR(255), TradeSpecCode VARCHAR(255), TradeSpecName VARCHAR(255), PositionsName VARCHAR(255),
  PositionsPriority INT, PlatGoodsName VARCHAR(255), PlatSpecName VARCHAR(255), SellCount DECIMAL, SellPrice DECIMAL,
  DiscountMoney DECIMAL, SellTotal DECIMAL, SpecWeight DECIMAL, GaugeCase VARCHAR(255), Remark VARCHAR(255),
  bGift TINYINT, GoodsName2 VARCHAR(255));
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail VARCHAR(255),
  LogTime DATETIME, Type INT DEFAULT 0);
create table g_sys_userlist(UID INT, UserName VARCHAR(255));
create table g_api_tradelist(TradeID INT, TradeNO VARCHAR(255), NickName VARCHAR(255), TotalMoney DECIMAL,
  PayAccount VARCHAR(255), PayTime DATETIME);
alter table g_goods_goodslist add column bLarge TINYINT DEFAULT 0;
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecName VARCHAR(255), SpecBarCode VARCHAR(255));
create table g_trade_goodslist(RecID INT, TradeID INT, SpecID INT, GoodsID INT DEFAULT 0, SellCount DECIMAL DEFAULT 1,
  TradeGoodsNO VARCHAR(255) DEFAULT '', TradeGoodsName VARCHAR(255) DEFAULT '', PlatGoodsName VARCHAR(255) DEFAULT '');
create table g_cfg_sendbilltemplate(TemplateID INT, TemplateName VARCHAR(255), bBlockUp TINYINT);
create table g_cfg_filter(Type INT, Uid INT, Name VARCHAR(255), Value TEXT, btnValue TEXT);
insert into g_cfg_sendbilltemplate values(3, '发货单A', 0), (4, '发货单B', 0);
insert into g_customer_customerlist values(1, 'li ming'), (2, 'O''Brien');
insert into g_trade_tradelist(TradeID, TradeNO, CustomerID, SndTo, ChkTime, AppendRemark, Remark, TradeNO2, Tel)
  values(1, 'A_1', 1, '张三', '2026-01-03 10:00:00', '易碎', '客服说', 'TB-1', '13812345678'),
        (2, 'AB1', 2, 'O''Brien', '2026-01-02 10:00:00', '', '', 'TB-2', '13900000000');
insert into g_trade_tradelist(TradeID, TradeNO, bPrintExpress, ChkTime) values(3, 'P3', 1, '2026-01-01 10:00:00');
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus) values(4, 'R4', 2);
insert into V_TradeGoodsList(RecID, TradeID, TradeGoodsName, SellCount, SellPrice, DiscountMoney, PositionsPriority)
  values(1, 1, '保温杯', 2, 10, 0, 1), (2, 2, '杯套', 1, 5, 0, 1);
insert into g_sys_userlist values(9, '张敏'), (8, '李四');
insert into g_trade_log(TradeID, OperatorID, LogDetail, LogTime, Type) values
  (1, 9, '我的便签', '2026-01-02 03:04:05', 1), (1, 8, '别人的便签', '2026-01-02 03:05:05', 1),
  (1, 9, '第三条', '2026-01-02 03:06:05', 1);
)";

// GoogleTest builds a new object for each test, so the temporary directory and the settings file
// in it are not shared between tests.
class TradePrintTest : public ServicesWindowTest {
 protected:
  // The base comes first because db_ must be usable before the tables are replaced. The settings
  // file is opened last, and PutLocal works only from then on.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kTradePrintTables);
    LogIn(9);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
  }

  // Closes the settings database while dir_ still exists: members are destroyed after TearDown has
  // returned.
  void TearDown() override {
    CloseLocalConfigDb();
    ServicesWindowTest::TearDown();
  }
  // Deleting before inserting leaves one row for the key, however often it is set. A null value
  // stops after the delete, so the key is absent, which is a different case from an empty string.
  static void PutLocal(const std::string& key, const char* value) {
    // soci::use refers to the object it is given until the statement runs at the end of the full
    // expression, so the bound values are named strings that live that long.
    std::string k = key;
    LocalConfigSession() << "delete from config where key=?", soci::use(k);
    if (!value) return;
    std::string v = value;
    LocalConfigSession() << "insert into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  // Runs `act` in the dialog the next step opens over the print centre (the active
  // window), then closes it if the step left it open.
  static void InDialog(const std::string& name, std::function<void(htmlayout::CCoolWindow*)> act) {
    // Must be called before the step that opens the dialog: the task waits in the queue until the
    // dialog's own loop takes it. By then the caller may have returned, so name and act are
    // captured by copy.
    PostGuiTask([name, act] {
      auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      // Checking the name keeps act from running on the print centre itself when the expected
      // dialog did not open; the test then fails with a message.
      if (!d || GetWindowRegistryName(d) != name) {
        ADD_FAILURE() << name << " is not the active window";
        return;
      }
      act(d);
      // ModalResult is still -1 while no button has ended the dialog. Posting the close instead of
      // sending it lets this task finish before the window goes away.
      if (d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }
  // Opens the print centre, runs `act` in it and closes it.
  // Closed by its handle afterwards: report windows opened by `act` may come first.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    // Queued before the modal call below, because that call returns only when the window has
    // closed. The task therefore runs inside it, and the test continues after Open with the window
    // gone.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w || GetWindowRegistryName(w) != "TradePrintWindow") {
        ADD_FAILURE() << "TradePrintWindow is not open";
        return;
      }
      // The handle is read before act runs, since act may close the window and w could then no
      // longer be used. IsWindow skips the close message in that case.
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("TradePrintWindow", nullptr, nullptr, nullptr);
  }
  // Returns copies in the order of the log, from the start of the test. The match is a
  // case-sensitive substring, so "FROM g_x" does not find "from g_x" but does find "FROM
  // g_x_more".
  std::vector<DtiRequest> Sent(const std::string& part) const {
    std::vector<DtiRequest> out;
    for (const DtiRequest& r : Requests())
      if (r.sql.find(part) != std::string::npos) out.push_back(r);
    return out;
  }
  // Statements run since `from`, whose text holds `part`.
  std::size_t SentSince(std::size_t from, const std::string& part) const {
    // One snapshot is taken so that the bounds and the entries agree. A from at or past the end
    // gives 0.
    const std::vector<DtiRequest> all = Requests();
    std::size_t n = 0;
    for (std::size_t i = from; i < all.size(); ++i) n += all[i].sql.find(part) != std::string::npos;
    return n;
  }
  // Ids in display order, so a test can check sorting as well as filtering. Rows without rec_id,
  // and rows nested deeper than the list itself, are left out.
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      out.push_back(row.get_attribute_int(L"rec_id", 0));
    return out;
  }
  static element Row(htmlayout::CCoolWindow* w, int id) {
    return Find(w, (L"#trade_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  // The pump handles messages queued by the click before the caller reads what the selection
  // changed.
  static void ClickRow(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(tp_in::Click(Row(w, id))) << id;
    qvview::Pump();
  }
  static void ShowTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    EXPECT_TRUE(tp_in::Click(Find(w, (L"#bottom_tabinfo [panel=" + std::wstring(panel) + L"]").c_str())));
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(tp_in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    // Emptied first so that the keyword is exactly text, not text added to an earlier search. With
    // an empty text the search still runs, with a blank keyword.
    SetCtrlText(w, "#t_search_keyword", L"");
    if (!text.empty()) tp_in::TypeText(Find(w, L"#t_search_keyword"), text);
    tp_in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  // The bound values of a request, as text.
  static std::vector<std::string> Values(const DtiRequest& r) {
    std::vector<std::string> out;
    for (const std::string& u : r.UseTexts()) {
      // Cuts at the first colon after the first equals sign, so colons inside the value survive:
      // "a=b:10:30" gives "10:30". Without an equals sign, or without a colon after it, the whole
      // text is returned.
      const std::size_t colon = u.find(':', u.find('='));
      out.push_back(colon == std::string::npos ? u : u.substr(colon + 1));
    }
    return out;
  }
  // Reads the newest order list query of the test. An empty result can mean that no such query was
  // sent or that it bound nothing.
  std::vector<std::string> LastListValues() const {
    const std::vector<DtiRequest> all = Sent("FROM g_trade_tradelist");
    return all.empty() ? std::vector<std::string>{} : Values(all.back());
  }
  // Brings the tree's left tab to the front first, as a user does.
  static void ChooseOptionIn(htmlayout::CCoolWindow* w, const wchar_t* tree, int value) {
    // The tree's parent is its tab panel, and the panel's name attribute equals the panel
    // attribute of the tab button. The tab is clicked only when it is not already selected.
    const element panel = Find(w, tree).parent();
    if (!panel.has_attribute(L"selected")) {
      EXPECT_TRUE(tp_in::Click(
          Find(w, (L"#left_tabs [panel=" + std::wstring(panel.get_attribute(L"name", L"")) + L"]").c_str())));
    }
    EXPECT_TRUE(tp_in::ChooseOption(Find(w, tree), json::value(value))) << value;
    qvview::Pump();
  }
  // Uses the same match as LastListValues, so text and values belong to the same request as long
  // as nothing is sent between the two calls.
  std::string LastListSql() const {
    const std::vector<DtiRequest> all = Sent("FROM g_trade_tradelist");
    return all.empty() ? "" : all.back().sql;
  }

  TempDir dir_;
  StandInWindows standIns_;
};

}  // namespace qvtest
