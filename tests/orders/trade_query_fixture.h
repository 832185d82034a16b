#pragma once
// The order query over the dti test peer with a SQLite file: its tables, a logged-in
// user 9, the window opened by name (as a tab or with a list of order ids) and the
// statements it sent.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"
#include "tests/services/window_steps.h"
#include "widgets/db_list/db_list.h"

namespace qvtest {

namespace tq_in = htmlayout::input;
using htmlayout::dom::element;

inline const char* kTradeQueryTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255) DEFAULT '', TradeStatus INT DEFAULT 2,
  TradeFlagID INT DEFAULT 0, PayTime DATETIME, TradeType INT DEFAULT 1, TradeTime DATETIME DEFAULT '2026-01-01 08:00:00',
  Tel VARCHAR(255) DEFAULT '', SndTo VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '', City VARCHAR(255) DEFAULT '',
  Town VARCHAR(255) DEFAULT '', Adr VARCHAR(255) DEFAULT '', Zip VARCHAR(255) DEFAULT '', SellSkuCount DECIMAL DEFAULT 1,
  GoodsTotal DECIMAL DEFAULT 0, GoodsChanged DECIMAL DEFAULT 0, PostageTotal DECIMAL DEFAULT 0, PostCost DECIMAL DEFAULT 0,
  FavourableTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0, DrawbackValue DECIMAL DEFAULT 0,
  PackageCost DECIMAL DEFAULT 0, CommissionFee DECIMAL DEFAULT 0, GoodsCost DECIMAL DEFAULT 0, TotalProfit DECIMAL DEFAULT 0,
  EstimateWeight DECIMAL DEFAULT 0, Weight DECIMAL DEFAULT 0, LogisticID INT DEFAULT 0, PostID VARCHAR(64) DEFAULT '',
  ShopID INT DEFAULT 1, TradeFrom VARCHAR(255) DEFAULT '', RegTime DATETIME, ChkTime DATETIME, PrinterTime DATETIME,
  PickTime DATETIME, StockoutTime DATETIME, WeightTime DATETIME, SndTime DATETIME, TradeNO2 VARCHAR(255) DEFAULT '',
  bWeight TINYINT DEFAULT 0, PrintBatchNO VARCHAR(255) DEFAULT '', PrintOrder INT DEFAULT 0, bInvoice TINYINT DEFAULT 0,
  InvoiceTitle VARCHAR(255) DEFAULT '', InvoiceContent VARCHAR(255) DEFAULT '', bPrintInvoice TINYINT DEFAULT 0,
  ChargeType INT DEFAULT 0, ChargeID VARCHAR(255) DEFAULT '', WarehouseID INT DEFAULT 1,
  ChkOperatorName VARCHAR(255) DEFAULT '', ScannerName VARCHAR(255) DEFAULT '', PickerName VARCHAR(255) DEFAULT '',
  PickErrorCount DECIMAL DEFAULT 0, PackagerName VARCHAR(255) DEFAULT '', WatcherName VARCHAR(255) DEFAULT '',
  ChargeOperatorName VARCHAR(255) DEFAULT '', SndOperatorName VARCHAR(255) DEFAULT '', SalesManName VARCHAR(255) DEFAULT '',
  PrintCollectNO VARCHAR(255) DEFAULT '', CustomerRemark VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '',
  AppendRemark VARCHAR(255) DEFAULT '', OuterTradeNO VARCHAR(255) DEFAULT '', OuterTradeNO2 VARCHAR(255) DEFAULT '',
  Reserved1 VARCHAR(255) DEFAULT '', Reserved2 VARCHAR(255) DEFAULT '', Reserved3 VARCHAR(255) DEFAULT '',
  LastModifyTime DATETIME DEFAULT '2026-01-02 08:00:00', bStockout TINYINT DEFAULT 0, bFreezed TINYINT DEFAULT 0,
  CustomerID INT DEFAULT 0, CheckoutOperatorID INT DEFAULT 0, bPrintExpress TINYINT DEFAULT 0,
  bPrintSndBill TINYINT DEFAULT 0, RefundStatus INT DEFAULT 0, PackageID INT DEFAULT 0);
create table g_trade_extend(TradeID INT, PayAccount VARCHAR(255), ConfirmStatus INT, ConfirmTime DATETIME,
  ConfirmTotal DECIMAL, OtherFee DECIMAL, CheckedTradeNO2 VARCHAR(255), SimpleGoods VARCHAR(255));
create table g_customer_customerlist(CustomerID INT, NickName VARCHAR(255), TradeCount DECIMAL DEFAULT 0,
  QQ VARCHAR(255) DEFAULT '', EMail VARCHAR(255) DEFAULT '');
create table g_goods_package(PackageID INT, PackageName VARCHAR(255), Length DECIMAL, Width DECIMAL, Height DECIMAL);
create table g_api_logisticlist(OrderID INT, PostStatus INT);
create table g_api_logisticdetail(RecID INTEGER PRIMARY KEY, OrderID INT, AcceptStation VARCHAR(255), AcceptTime DATETIME);
create table V_TradeGoodsList(RecID INT, TradeID INT, GoodsID INT, SpecID INT, WareHouseID INT DEFAULT 1,
  SpecBarcode VARCHAR(255) DEFAULT '', TradeGoodsNO VARCHAR(255) DEFAULT '', TradeGoodsName VARCHAR(255) DEFAULT '',
  GoodsName2 VARCHAR(255) DEFAULT '', TradeSpecCode VARCHAR(255) DEFAULT '', TradeSpecName VARCHAR(255) DEFAULT '',
  Barcode VARCHAR(255) DEFAULT '', SellCount DECIMAL DEFAULT 1, BackCount DECIMAL DEFAULT 0, SellPrice DECIMAL DEFAULT 0,
  DiscountMoney DECIMAL DEFAULT 0, SellTotal DECIMAL DEFAULT 0, PositionsName VARCHAR(255) DEFAULT '',
  Stock DECIMAL DEFAULT 0, SpecWeight DECIMAL DEFAULT 0, Remark VARCHAR(255) DEFAULT '');
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecName VARCHAR(255), SpecBarcode VARCHAR(255),
  SpecCode VARCHAR(255) DEFAULT '', PurchaseCount DECIMAL DEFAULT 0);
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), GoodsName VARCHAR(255), GoodsName2 VARCHAR(255));
create table g_trade_goodslist(RecID INT, TradeID INT, GoodsID INT DEFAULT 0, SpecID INT DEFAULT 0, SellCount DECIMAL DEFAULT 1,
  bscan VARCHAR(255) DEFAULT '', TradeGoodsName VARCHAR(255) DEFAULT '', PlatGoodsName VARCHAR(255) DEFAULT '',
  PlatSpecName VARCHAR(255) DEFAULT '');
create table g_stock_spec(RecID INT, SpecID INT, WarehouseID INT, PositionsID INT DEFAULT 0, Stock DECIMAL, SndCount DECIMAL);
create table V_WarehouseList(WarehouseID INT, WarehouseName VARCHAR(255), WarehouseType INT, bBlockUp INT);
create table g_cfg_positionslist(PositionsID INT, PositionsName VARCHAR(255));
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail VARCHAR(255),
  LogTime DATETIME, Type INT DEFAULT 0);
create table g_sys_userlist(UID INT, UserName VARCHAR(255));
create table g_api_tradelist(BillID VARCHAR(64), TradeID INT, TradeNO VARCHAR(255), NickName VARCHAR(255),
  CreateTime DATETIME, TotalMoney DECIMAL, PayTime DATETIME);
create table V_TradeBarCodeList(TradeID INT, Barcode VARCHAR(255));
create table g_trade_moreorder(RecID INTEGER PRIMARY KEY, TradeID INT, LogisticID INT, PostID VARCHAR(64),
  bPrint TINYINT, CreateTime DATETIME);
create table g_logistic_print(TradeID INT, LogisticID INT, MasterPostID VARCHAR(64));
create table g_cfg_filter(Type INT, Uid INT, Name VARCHAR(255), Value TEXT, btnValue TEXT);
insert into V_WarehouseList values(1, '主仓', 0, 0), (2, '停用仓', 0, 1);
insert into g_customer_customerlist(CustomerID, NickName) values(1, 'li ming'), (2, 'O''Brien');
insert into g_trade_tradelist(TradeID, TradeNO, CustomerID, TradeStatus, CustomerRemark, Remark, AppendRemark,
  TradeNO2, PostID, bFreezed, bStockout)
  values(12, 'AB_1', 1, 2, '要发票', '客服说', '易碎', 'TB-12', 'SF12', 0, 0),
        (15, 'AB15', 2, 5, '', '', '', 'TB-15,TB-16', 'SF15', 1, 1),
        (20, 'C20', 0, 11, '', '', '', '', '', 0, 1);
insert into V_TradeGoodsList(RecID, TradeID, GoodsID, SpecID, TradeGoodsName, SellCount)
  values(1, 12, 1, 1, '保温杯', 3), (2, 15, 1, 1, '保温杯', 1);
insert into g_trade_goodslist(RecID, TradeID, GoodsID, SpecID, SellCount) values(1, 12, 1, 1, 3), (2, 15, 1, 1, 1);
insert into g_goods_goodsspec values(1, 1, '红色', '6901', 'R', 0);
insert into g_goods_goodslist values(1, 'G-1', '保温杯', '杯');
insert into g_stock_spec values(1, 1, 1, 0, 3, 0), (2, 1, 2, 0, 50, 0);
insert into g_sys_userlist values(9, '张敏');
insert into g_trade_log(TradeID, OperatorID, LogDetail, LogTime, Type) values
  (12, 9, '便签一', '2026-01-02 03:04:05', 1), (12, 9, '已审核', '2026-01-02 04:04:05', 0);
)";

class TradeQueryTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kTradeQueryTables);
    LogIn(9, L"1");
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
  }
  void TearDown() override {
    CloseLocalConfigDb();
    ServicesWindowTest::TearDown();
  }
  void LogIn(int uid, const wchar_t* groups) {
    BasicTools::ResetLoginState();
    CurrentUserRecord u;
    u.UID = uid;
    u.UserName = L"tester";
    u.GroupIds = groups;
    BasicTools::SetCurrentUser(u);
  }
  void SetSys(const std::string& key, const std::string& value) {
    db_.Exec("delete from g_cfg_sys where CfgKey='" + key + "'");
    db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('" + key + "','" + value + "')");
  }
  // Opens the window (with `ids` when given), runs `act` in it and closes it.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act, std::vector<int>* ids = nullptr) {
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w || GetWindowRegistryName(w) != "TradeQueryWindow") {
        ADD_FAILURE() << "TradeQueryWindow is not open";
        return;
      }
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("TradeQueryWindow", nullptr, ids, nullptr);
  }
  // Statements run since `from` whose text holds `part`.
  std::size_t SentSince(std::size_t from, const std::string& part) const {
    const std::vector<DtiRequest> all = Requests();
    std::size_t n = 0;
    for (std::size_t i = from; i < all.size(); ++i) n += all[i].sql.find(part) != std::string::npos;
    return n;
  }
  std::vector<DtiRequest> SentSinceList(std::size_t from) const {
    const std::vector<DtiRequest> all = Requests();
    return std::vector<DtiRequest>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
  }
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      out.push_back(row.get_attribute_int(L"rec_id", 0));
    return out;
  }
  static element Row(htmlayout::CCoolWindow* w, int id) {
    return Find(w, (L"#trade_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  static void ClickRow(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(tq_in::Click(Row(w, id))) << id;
    qvview::Pump();
  }
  // A plain click on the current row is no new choice; a Ctrl+click on it is.
  static void ClickAgain(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(tq_in::Click(Row(w, id), htmlayout::CONTROL_KEY_PRESSED)) << id;
    qvview::Pump();
  }
  static void ShowTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    EXPECT_TRUE(tq_in::Click(Find(w, (L"#bottom_tabinfo [panel=" + std::wstring(panel) + L"]").c_str())));
    qvview::Pump();
  }
  // The statement and values the order list holds now.
  static std::string ListKey(htmlayout::CCoolWindow* w) {
    const auto* q = htmlayout::db_list_behavior::GetQueryParams(Find(w, L"#trade_list"));
    return q ? q->statement : "";
  }
  static std::vector<std::wstring> ListValues(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    if (const auto* q = htmlayout::db_list_behavior::GetQueryParams(Find(w, L"#trade_list")))
      for (const json::value& v : q->values) out.push_back(v.to_string());
    return out;
  }

  TempDir dir_;
  StandInWindows standIns_;
};

}  // namespace qvtest
