/*
 * Sets up everything a manual order window needs to run in a test and gives the tests their ways
 * to drive and read it. SetUp fills the order database, logs a user in, opens a second SQLite file
 * for the regions and replaces two statements that SQLite cannot run. A test then enters through
 * RunModal or OpenTab, acts with Scan, Edit or a Sheet to import, and reads the result back from
 * the page or from the recorded requests. The import choices and the regions database are reached
 * through free or static functions and outlive the fixture object, so TearDown has to reset both.
 */
#pragma once
// The manual order window over the dti test peer with a SQLite file: shops,
// warehouses, customers, goods with all price kinds, stock, a pack, barcodes, a sent
// order of customer 7 (last prices) and an order to copy with a zero-price line; the
// region tables in the workstation's configuration file.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "orders/trade_manual/trade_manual_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/list_import/import_excel.h"
#include "services/field_transform/transforms.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"
#include "tests/services/window_steps.h"

namespace qvtest {

// Inline lets several test sources include this header and share one pointer. The numbers are
// chosen to tell sources apart. The two views show just shop 2 and warehouse 2. Spec 101 cost
// customer 7 30, 25 and 5 in orders 70, 71 and 72, but 72 has another status, so the last price
// depends on filtering by it. Order 80 stores 50 + 8 - 6 = 52, while its lines come to 3 x 10 + 2
// x 0 = 30, so copied and recomputed totals differ. Mind that 101 is both a SpecID of goods 11 and
// the GoodsID of the pack, whose own SpecID is 1001.
inline const char* kTradeManualTables = R"(
drop table g_cfg_warehouselist;
create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(255), WarehouseType INT DEFAULT 0,
  bBlockUp INT DEFAULT 0, OrderPos INT DEFAULT 0);
insert into g_cfg_warehouselist(WarehouseID, WarehouseName) values(1, '主仓'), (2, '南仓'), (3, '北仓');
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), ShopType INT DEFAULT 0, bBlockUp INT DEFAULT 0,
  OrderPos INT DEFAULT 0);
insert into g_cfg_shoplist(ShopID, ShopName) values(1, '旗舰店'), (2, '专营店');
create view V_ShopList as select * from g_cfg_shoplist where ShopID=2;
create view V_WarehouseList as select * from g_cfg_warehouselist where WarehouseID=2;
create table g_cfg_inoutaccountlist(AccountID INT, AccountName VARCHAR(255), bBlockUp INT DEFAULT 0, OrderPos INT DEFAULT 0);
insert into g_cfg_inoutaccountlist(AccountID, AccountName) values(5, '支付宝');
create table g_sys_userlist(UID INT, UserName VARCHAR(255), bBlockUp INT DEFAULT 0, bSalesman INT DEFAULT 1);
insert into g_sys_userlist(UID, UserName) values(9, '测试员'), (4, '小王');
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values(1, '顺丰', 'SF', 0);
insert into g_cfg_recordflag values(3, '#f00', '加急', 2);
create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName VARCHAR(255), CustomerName VARCHAR(255),
  Tel VARCHAR(255) DEFAULT '', EMail VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '',
  City VARCHAR(255) DEFAULT '', Town VARCHAR(255) DEFAULT '', Adr VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '',
  TradeCount INT DEFAULT 0, TradeTotal DECIMAL DEFAULT 0, Balance DECIMAL DEFAULT 0, RegTime DATETIME);
insert into g_customer_customerlist(CustomerID, NickName, CustomerName, Tel, Province, City, Town, Adr, Remark, TradeCount)
  values(7, 'buyer7', '王五', '13900000007', '浙江省', '杭州市', '西湖区', '文三路7号', '老客户', 3),
        (8, 'buyer8', '赵六', '13900000008', '广东省', '', '', '某路8号', '', 0);
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeNO2 VARCHAR(255) DEFAULT '',
  TradeStatus INT DEFAULT 2, ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1, RegOperatorID INT DEFAULT 9,
  TradeType INT DEFAULT 1, LogisticID INT DEFAULT 0, ChargeType INT DEFAULT 1, ChargeID VARCHAR(255) DEFAULT '',
  AccountID INT DEFAULT 0, CustomerID INT DEFAULT 0, SndTo VARCHAR(255) DEFAULT '', Tel VARCHAR(255) DEFAULT '',
  Zip VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '', City VARCHAR(255) DEFAULT '',
  Town VARCHAR(255) DEFAULT '', Adr VARCHAR(255) DEFAULT '', bInvoice INT DEFAULT 0, InvoiceTitle VARCHAR(255) DEFAULT '',
  InvoiceContent VARCHAR(255) DEFAULT '', CustomerRemark VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '',
  AppendRemark VARCHAR(255) DEFAULT '', TradeFlagID INT DEFAULT 0, GoodsTotal DECIMAL DEFAULT 0,
  PostageTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0, TradeTime DATETIME,
  SndTime DATETIME, DistrictAlias VARCHAR(255) DEFAULT '');
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, CustomerID, SndTime) values
  (70, 'JY0070', 11, 7, '2026-01-01 10:00:00'), (71, 'JY0071', 11, 7, '2026-03-01 10:00:00'),
  (72, 'JY0072', 2, 7, '2026-05-01 10:00:00');
insert into g_trade_tradelist(TradeID, TradeNO, TradeNO2, ShopID, WarehouseID, RegOperatorID, TradeType, LogisticID,
  ChargeType, ChargeID, AccountID, CustomerID, SndTo, Tel, Zip, Province, City, Town, Adr, bInvoice, InvoiceTitle,
  CustomerRemark, Remark, AppendRemark, TradeFlagID, GoodsTotal, PostageTotal, RcvTotal, FavourableTotal, TradeTime,
  DistrictAlias) values (80, 'JY0080', 'TB80', 2, 2, 4, 2, 1, 3, 'PAY80', 5, 7, '收货人甲', '13800000080', '310000',
  '浙江省', '杭州市', '西湖区', '文一路80号', 1, '雀洛公司', '要发票', '客服说明', '打印说明', 3, 50, 8, 52, 6,
  '2026-02-03 04:05:06', '杭州 西湖');
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, SpecID INT, SellCount DECIMAL, SellPrice DECIMAL,
  DiscountMoney DECIMAL DEFAULT 0, Remark VARCHAR(255) DEFAULT '');
insert into g_trade_goodslist(TradeID, SpecID, SellCount, SellPrice, DiscountMoney, Remark) values
  (70, 101, 1, 30, 0, ''), (71, 101, 2, 25, 1.5, ''), (72, 101, 1, 5, 0, ''), (70, 102, 1, 18, 0, ''),
  (80, 101, 3, 10, 6, '红色'), (80, 103, 2, 0, 0, '赠品');
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), GoodsName VARCHAR(255), bFit INT DEFAULT 0,
  bBlockUp INT DEFAULT 0, bNeedSNcode INT DEFAULT 0, bMultiSpec INT DEFAULT 0, GaugeCase VARCHAR(255) DEFAULT '',
  PriceDetail DECIMAL DEFAULT 0, PriceWholesale DECIMAL DEFAULT 0, PriceMember DECIMAL DEFAULT 0,
  PricePurchase DECIMAL DEFAULT 0, Price1 DECIMAL DEFAULT 0, Price2 DECIMAL DEFAULT 0, Price3 DECIMAL DEFAULT 0);
insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName, bFit, PriceDetail, PriceWholesale) values
  (11, 'G11', '保温杯', 0, 0, 0), (21, 'G21', '杯垫', 0, 0, 0), (101, 'P101', '杯子套装', 1, 60, 50);
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecName VARCHAR(255), SpecCode VARCHAR(255),
  SpecBarcode VARCHAR(255), bBlockUp INT DEFAULT 0, SpecWeight DECIMAL DEFAULT 0,
  SpecPriceDetail DECIMAL DEFAULT 0, SpecPriceWholesale DECIMAL DEFAULT 0, SpecPriceMember DECIMAL DEFAULT 0,
  SpecPricePurchase DECIMAL DEFAULT 0, SpecPrice1 DECIMAL DEFAULT 0, SpecPrice2 DECIMAL DEFAULT 0,
  SpecPrice3 DECIMAL DEFAULT 0, SpecLastPurchasePrice DECIMAL DEFAULT 0);
insert into g_goods_goodsspec values
  (101, 11, '蓝', 'C1', 'A-101', 0, 0.5, 10, 9, 8, 7, 6, 5, 4, 3),
  (102, 11, '红', 'C2', 'A-102', 0, 0.25, 20, 19, 18, 17, 16, 15, 14, 13),
  (103, 21, '默认', 'D1', 'B-103', 0, 1, 12.5, 0, 0, 0, 0, 0, 0, 0),
  (1001, 101, '', '', 'P-101', 0, 0, 60, 0, 0, 0, 0, 0, 0, 0);
create table g_goods_barcode(SpecID INT, BarCode VARCHAR(255), type INT, GoodsCount DECIMAL);
insert into g_goods_barcode values(101, 'BC-101', 0, 1), (1001, 'BC-P101', 2, 1);
create table g_goods_fitdetail(FitID INT, SpecID INT, GoodsCount DECIMAL);
insert into g_goods_fitdetail values(101, 101, 1), (101, 102, 2);
create table g_stock_spec(SpecID INT, WarehouseID INT, Stock DECIMAL, SndCount DECIMAL DEFAULT 0,
  OrderCount DECIMAL DEFAULT 0);
insert into g_stock_spec(SpecID, WarehouseID, Stock, SndCount, OrderCount) values
  (101, 1, 50, 5, 2), (102, 1, 8, 0, 0), (101, 2, 7, 0, 0), (103, 1, 3.5, 0, 0);
)";

class TradeManualTest : public ServicesWindowTest {
 protected:
  // The base must run first, since the script drops tables that it expects to find. The rewritten
  // date statement cuts the stored text by position: '2026-02-03 04:05:06' gives '2026-02-03' from
  // characters 1 to 10 and '04:05:06' from 12 to 19, so TradeTime values must keep that layout.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kTradeManualTables);
    // Counts with their fractions, so the arithmetic shows.
    Setting("sys_IntGoodsCount", "0");
    // User 9 comes from the script above, so it has to be loaded by now. Order 80 was registered
    // by user 4, which keeps its operator distinct from the one logged in.
    LogIn(9);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // The ids link downwards: province 33 holds city 3301, which holds district 330106. Those
    // three names are the address of customer 7 and of order 80, so changing a name here breaks
    // the match with the order tables.
    LocalConfigSession() << "insert into province(SerialID, ProvinceID, ProvinceName) values(1, 33, '浙江省'), "
                            "(2, 44, '广东省')";
    LocalConfigSession() << "insert into city(RecID, CityID, CityName, ProvinceID) values(1, 3301, '杭州市', 33), "
                            "(2, 3302, '宁波市', 33), (3, 4401, '广州市', 44)";
    LocalConfigSession() << "insert into district(RecID, DistrictID, DistrictName, CityID) values(1, 330106, '西湖区', "
                            "3301), (2, 330108, '滨江区', 3301)";
    // SQLite has no stock function of packs: the pack's stock is a constant.
    RewriteWhen("DATE_FORMAT(TradeTime",
                "select substr(TradeTime, 1, 10), substr(TradeTime, 12, 8), CustomerID, TradeNO, DistrictAlias from "
                "g_trade_tradelist where TradeID=:TradeID");
    // The constant 4 agrees with the rows for warehouse 1: a pack takes two of spec 102, and 8 / 2
    // = 4, while spec 101 would allow 50. It does not follow later changes to the stock rows.
    // Naming both parameters in the WHERE keeps them bindable, and a null in either one yields no
    // row.
    RewriteWhen("FN_GET_FITGOODS_STOCK", "SELECT 4 WHERE :FitID IS NOT NULL AND :WarehouseIDList IS NOT NULL");
  }
  // Closes the regions database while dir_ still exists, because members are destroyed after
  // TearDown and the file lies in that directory. The import choices are cleared even if the test
  // set none.
  void TearDown() override {
    ListImport::SetImportChoices({});
    CloseLocalConfigDb();
    ServicesWindowTest::TearDown();
  }
  void Setting(const char* key, const char* value) {
    db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('") + key + "', '" + value + "')");
  }

  // Runs the window modally with the map and `act` inside; the result.
  int RunModal(json::value& map, std::function<void(htmlayout::CCoolWindow*)> act) {
    InWindow("TradeManualWindow", std::move(act));
    // The result is kept before the loop below destroys whatever windows the steps left open, so
    // that clean-up cannot alter it. The loop asks for the first window anew each time, because
    // destroying one changes what is open.
    const int result = RunWindowModalByName("TradeManualWindow", nullptr, &map, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    return result;
  }
  // The window as a tab would have it: no parameter.
  CTradeManualWindow* OpenTab() {
    if (!OpenWindowByName(nullptr, nullptr, "TradeManualWindow", nullptr, true, nullptr)) return nullptr;
    // Lets pending messages run before the window is looked up. The caller gets null if opening
    // fails, if no such window is found or if it is of another class.
    qvview::Pump();
    return dynamic_cast<CTradeManualWindow*>(FindOpenWindow("TradeManualWindow", false));
  }
  static json::value Params(int type, int customer, int trade) {
    json::value map = json::value::make_map();
    map.set_item("type", json::value(type));
    map.set_item("customerid", json::value(customer));
    map.set_item("tradeid", json::value(trade));
    return map;
  }

  // Takes the rows directly under #tradegoods without the header. The list is a snapshot, so call
  // this again after a step that adds or removes lines.
  static std::vector<htmlayout::dom::element> Lines(htmlayout::CCoolWindow* w) {
    return Find(w, L"#tradegoods").select_all(L":root > tr:not(.header)");
  }
  static htmlayout::dom::element Cell(const htmlayout::dom::element& line, const wchar_t* field) {
    return line.find_first((std::wstring(L"[field='") + field + L"']").c_str());
  }
  // A missing cell reads as "?", which keeps it distinct from an empty one. An input gives its
  // value, other elements their text.
  static std::wstring CellText(const htmlayout::dom::element& line, const wchar_t* field) {
    const htmlayout::dom::element c = Cell(line, field);
    if (!c) return L"?";
    return c.tag() == L"input" ? ElementValueText(c, L"") : c.text();
  }
  // "SpecID:count:price:rate:discounted:total" of every line.
  static std::vector<std::string> LineFigures(htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    // A line lacking a column still yields six parts, with "?" in that place, so a mismatch points
    // at the field concerned.
    for (const htmlayout::dom::element& l : Lines(w))
      out.push_back(qv::WideToUtf8(l.get_attribute(L"data-SpecID", L"") + L":" + CellText(l, L"SellCount") + L":" +
                                   CellText(l, L"PriceDetail") + L":" + CellText(l, L"SellDis") + L":" +
                                   CellText(l, L"PriceDetailDis") + L":" + CellText(l, L"SellTotal")));
    return out;
  }
  static std::wstring Ctrl(htmlayout::CCoolWindow* w, const char* sel) { return GetCtrlText(w, sel, L""); }
  // The child step is appended to the text of sel, so sel must be a single selector: after a
  // comma, just the last part would get it.
  static std::wstring Caption(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    const htmlayout::dom::element c = Find(w, (std::wstring(sel) + L" > caption").c_str());
    return c ? c.text() : L"?";
  }
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const htmlayout::dom::element edit = Find(w, L"#barcode");
    htmlayout::input::SetEditValue(edit, code);
    // The key goes to the document and not to the edit box, so the box needs the focus first for
    // Enter to reach it.
    edit.set_focus();
    EXPECT_TRUE(htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  static void Edit(const htmlayout::dom::element& e, const std::wstring& text) {
    // A failed ASSERT leaves this helper alone, skipping the pump, and the calling test carries
    // on.
    ASSERT_TRUE(htmlayout::input::SetEditValue(e, text));
    qvview::Pump();
  }
  // Counts requests, not occurrences: a statement containing the part twice adds one. The count
  // covers everything Requests() holds, so to judge a single action compare the figures before and
  // after it.
  std::size_t Sent(const std::string& part) const {
    std::size_t n = 0;
    for (const DtiRequest& r : Requests()) n += r.sql.find(part) != std::string::npos;
    return n;
  }
  // The goods import's sheet as a CSV file, its columns mapped by their captions.
  void Sheet(const std::string& text) {
    const std::string path = (dir_.path() / "goods.csv").string();
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before an import opens it. Binary mode keeps line ends and encoding as given, and a
    // second call overwrites the first sheet.
    std::ofstream(path, std::ios::binary) << text;
    ListImport::ImportChoices choices;
    // Captures the path by value because the choice is called after Sheet has returned.
    choices.selectFile = [path](win::HWND, const std::wstring&, std::wstring* p, int* sheet) {
      *p = qv::Utf8ToWide(path);
      *sheet = 0;
      return true;
    };
    // Takes the place of the user's column mapping and returns false as soon as PresetMapping
    // reports a missing column.
    choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                            const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return missing.empty();
    };
    ListImport::SetImportChoices(choices);
  }
  // Call it before the step that raises the box, as the expectation also supplies the answer.
  void ExpectBox(const std::wstring& text, int answer = win::IDOK) { boxes_.ExpectMessageBox(answer).Text(text); }

  // Holds both config.qvx and the goods.csv written by Sheet, so it has to last for the whole
  // test.
  TempDir dir_;
  StandInWindows standIns_;
};

}  // namespace qvtest
