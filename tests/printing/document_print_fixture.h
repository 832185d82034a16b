/*
 * Gives document print tests a small shop database, a local configuration of their own and a
 * printer that writes its jobs as PDF files. SetUp builds on the services fixture, creates the
 * tables and logs a user in; TearDown takes the printer and the configuration away before the base
 * fixture ends. A test adds its rows and templates through the database and SetSys, prints, and
 * then reads the result back through Jobs and the PDF helpers or looks at the statements sent with
 * SqlHolding.
 */
#pragma once
// Document prints over the dti test peer's SQLite tables: arrival orders, processing
// plans and combination packs, their templates in g_cfg_sys, a fresh local
// configuration and the PDF-folder printer "PDF" read back with poppler's tools.
#include <optional>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "platform/win/printer.h"
#include "services/field_transform/transforms.h"
#include "services/goods_fit_sheet/goods_fit_sheet.h"
#include "support/print_fixture.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/app/app_fixture.h"
#include "tests/services/export_fixture.h"

namespace qvtest {

// The script drops the two goods tables without "if exists" and fills g_cfg_warehouselist without
// creating it, so the base set-up must have made all three. Most columns have defaults, which lets
// a test insert only the values it cares about. The rows at the end are the shared users,
// warehouse, provider, purchase order, brand and class that test rows can refer to by id.
inline const char* kDocumentTables = R"(
drop table g_goods_goodslist;
drop table g_goods_goodsspec;
create table g_goods_goodslist(GoodsID INTEGER PRIMARY KEY, GoodsNO TEXT DEFAULT '', GoodsName TEXT DEFAULT '',
  GoodsName2 TEXT DEFAULT '', bMultiSpec INT DEFAULT 0, PicName TEXT DEFAULT '', PriceDetail DECIMAL(19,4) DEFAULT 0,
  PriceWholesale DECIMAL(19,4) DEFAULT 0, PriceMember DECIMAL(19,4) DEFAULT 0, ClassID INT DEFAULT 0,
  BrandID INT DEFAULT 0, Remark TEXT DEFAULT '', Origin TEXT DEFAULT '', GaugeCase TEXT DEFAULT '');
create table g_goods_goodsspec(SpecID INTEGER PRIMARY KEY, GoodsID INT, SpecBarcode TEXT DEFAULT '',
  SpecCode TEXT DEFAULT '', SpecName TEXT DEFAULT '', SpecPicName TEXT DEFAULT '', Barcode TEXT DEFAULT '',
  OuterCode TEXT DEFAULT '', SpecRemark TEXT DEFAULT '');
create table g_goods_goodsclass(ClassID INTEGER PRIMARY KEY, ClassName TEXT);
create table g_goods_goodsbrand(BrandID INTEGER PRIMARY KEY, Brand TEXT);
create table g_goods_fitdetail(RecID INTEGER PRIMARY KEY, FitID INT, SpecID INT, bFixFlag INT DEFAULT 0,
  GoodsCount DECIMAL(19,4) DEFAULT 0, Price DECIMAL(19,4) DEFAULT 0, WeightRate DECIMAL(19,4) DEFAULT 0);
create table g_goods_process(ProcessID INTEGER PRIMARY KEY, ProcessName TEXT, OtherFee DECIMAL(19,4) DEFAULT 0,
  Remark TEXT DEFAULT '');
create table g_goods_processdetail(ProcessDetailID INTEGER PRIMARY KEY, ProcessID INT, SpecID INT, bProduct INT,
  Number DECIMAL(19,4));
create table g_purchase_arrivalorder(AOrderID INTEGER PRIMARY KEY, OrderID INT DEFAULT 0, AOrderNO TEXT DEFAULT '',
  ProviderID INT DEFAULT 0, WarehouseID INT DEFAULT 0, RegOperatorID INT DEFAULT 0, PriceID INT DEFAULT 0,
  RegDate DATETIME, CurStatus INT DEFAULT 0, StockInStatus INT DEFAULT 0, FlagID INT DEFAULT 0,
  Remark TEXT DEFAULT '', OtherFee DECIMAL(19,4) DEFAULT 0, TotalFee DECIMAL(19,4) DEFAULT 0,
  GoodsTotal DECIMAL(19,4) DEFAULT 0, CHKOperatorID INT DEFAULT 0, ChkDate DATETIME);
create table g_purchase_arrivalorderdetail(RecID INTEGER PRIMARY KEY, AOrderID INT, SpecID INT,
  Amount DECIMAL(19,4) DEFAULT 0, GoodsCount DECIMAL(19,4) DEFAULT 0, Price DECIMAL(19,4) DEFAULT 0,
  PriceDis DECIMAL(19,4) DEFAULT 0, Remark TEXT DEFAULT '', StockinCount DECIMAL(19,4) DEFAULT 0);
create table g_purchase_order(OrderID INTEGER PRIMARY KEY, OrderNO TEXT);
create table g_purchase_orderdetail(RecID INTEGER PRIMARY KEY, OrderID INT, SpecID INT,
  PurchaseCount DECIMAL(19,4) DEFAULT 0, OnwayCount DECIMAL(19,4) DEFAULT 0);
create table g_cfg_providerlist(ProviderID INTEGER PRIMARY KEY, ProviderName TEXT, ProviderNO TEXT, LinkMan TEXT,
  Tel TEXT, Adr TEXT, Balance DECIMAL(19,4) DEFAULT 0);
create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName TEXT);
create table g_stock_spec(RecID INTEGER PRIMARY KEY, SpecID INT, WarehouseID INT, Stock DECIMAL(19,4) DEFAULT 0,
  PositionsID INT DEFAULT 0);
create table g_cfg_positionslist(PositionsID INTEGER PRIMARY KEY, PositionsName TEXT);
create table g_purchase_arrivallog(RecID INTEGER PRIMARY KEY, AOrderID INT, OperatorID INT, LogDetail TEXT,
  LogTime DATETIME);
insert into g_sys_userlist values (7, '王五'), (9, '赵六');
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values (1, '主仓', 0);
insert into g_cfg_providerlist values (3, '杭州织造厂', 'P003', '李四', '0571-1234', '杭州', 88.5);
insert into g_purchase_order values (11, 'CG-0011');
insert into g_goods_goodsbrand values (1, '雀洛');
insert into g_goods_goodsclass values (1, '服装');
)";

// Fixture whose tests start with one printer, "PDF", that is also the default, and with user 7
// logged in.
class DocumentPrintTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    // The base comes first because the steps below use the database and windows it prepares.
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    // The picture size is kept outside the fixture, so a value from an earlier test would
    // otherwise carry over.
    ResetGoodsFitPictureSizeForTest();
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // Put writes to the local configuration, so it can run only after that has been opened.
    Put("show_printer_dlg", "0");
    service_ = std::make_unique<win::PdfFolderPrinterService>((dir_.path() / "pdf").string());
    // The folder must exist before the first job writes its file there.
    std::filesystem::create_directories(dir_.path() / "pdf");
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    p.dpi = 300;
    service_->AddPrinter(p);
    service_->SetDefault(L"PDF");
    // The service is installed as a raw pointer while the fixture owns it; TearDown restores the
    // earlier one before service_ is destroyed.
    previous_ = win::SetPrinterService(service_.get());
    db_.Exec(kDocumentTables);
    // User 7 is one of the rows the table script inserts, so the login follows it.
    LogIn(7);
  }
  void TearDown() override {
    win::SetPrinterService(previous_);
    CloseLocalConfigDb();
    ServicesWindowTest::TearDown();
  }

  static void Put(const std::string& key, const std::string& value) {
    // soci::use binds by reference; the named copies live until the statement has run.
    std::string k = key, v = value;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k),
        soci::use(v);
  }
  // Builds the statement as text, so quotes in the value are doubled. The key goes in as written
  // and must contain none.
  void SetSys(const std::string& key, const std::string& value) {
    std::string q = value;
    // The step of 2 passes both the added quote and the original one. For a'b the quote is at 1,
    // the text becomes a''b and the search goes on at 3; a step of 1 would find the same quote for
    // ever.
    for (std::size_t at = 0; (at = q.find('\'', at)) != std::string::npos; at += 2) q.insert(at, "'");
    db_.Exec("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('" + key + "', '" + q + "')");
  }

  const std::vector<win::FakePrinterService::Job>& Jobs() const { return service_->Jobs(); }
  // Jobs count from 0 in the order they were printed; at() throws if the job was never made.
  std::string PdfOf(int index) const { return service_->PathOf(Jobs().at(index).id); }
  // The final "-" makes pdftotext write to standard output, which Shell returns.
  std::string PdfAllText(int index) const {
    const std::string pdf = PdfOf(index);
    return printtest::Shell("pdftotext " + printtest::Quote(pdf) + " -");
  }
  // The filter looks only at the SQL text. The bound values are then added as " [value]", so a
  // test can check statement and values in one string.
  std::vector<std::string> SqlHolding(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& r : Requests())
      if (r.sql.find(part) != std::string::npos) {
        std::string s = r.sql;
        for (const std::string& u : r.UseTexts()) s += " [" + u + "]";
        out.push_back(s);
      }
    return out;
  }
  std::string First(const std::string& sql) { return db_.FirstText(sql); }

  // Declared before service_, so the folder object outlives the printer service that writes into
  // it.
  TempDir dir_;
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  win::PrinterService* previous_ = nullptr;
  StandInWindows standIns;
};

}  // namespace qvtest
