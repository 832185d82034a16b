// Stock-in, stock-out and transfer bills printed from their templates: the layout a
// template gives (messages, escaped texts, confined pictures, column widths, the sum
// row), the print run on the PDF printer with its log written only after the job was
// taken, and the preview windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/loaders/res_loader.h"
#include "platform/htmlayout/input.h"
#include "printing/stock_print/stock_print_window.h"
#include "services/pictures/goods_pictures.h"
#include "services/stock_bill/stock_bill.h"
#include "tests/printing/document_print_fixture.h"

namespace {

using htmlayout::dom::element;
using qvtest::Find;

// Runs on top of the base fixture's tables. The rows fit the expectations below: stock-in 71 has
// no number and two lines, 72 and 73 one line each; spec 301 measures 2 x 3 x 4, a volume of 24,
// and lies at position 1 in warehouse 1 and position 2 in warehouse 2, which gives a transfer its
// two positions. A changed count, price or position changes the texts looked for on the printed
// pages.
const char* kStockTables = R"(
alter table g_goods_goodslist add column PicUrl TEXT DEFAULT '';
alter table g_goods_goodsspec add column SpecPicUrl TEXT DEFAULT '';
alter table g_goods_goodsspec add column SpecLength DECIMAL(19,4) DEFAULT 0;
alter table g_goods_goodsspec add column SpecWidth DECIMAL(19,4) DEFAULT 0;
alter table g_goods_goodsspec add column SpecHeight DECIMAL(19,4) DEFAULT 0;
alter table g_goods_goodsspec add column SpecPricePurchase DECIMAL(19,4) DEFAULT 0;
alter table g_stock_spec add column PriceCost DECIMAL(19,4) DEFAULT 0;
create table g_stock_stockin(StockinID INTEGER PRIMARY KEY, StockinNO TEXT DEFAULT '', WarehouseID INT DEFAULT 0,
  GoodsTotal DECIMAL(19,4) DEFAULT 0, OtherCost DECIMAL(19,4) DEFAULT 0, Remark TEXT DEFAULT '',
  OperatorID INT DEFAULT 0, TheCause TEXT DEFAULT '', CreateTime DATETIME, ChkOperatorID INT DEFAULT 0,
  ChkTime DATETIME, WriteOffID INT DEFAULT 0, OperationType INT DEFAULT 0, Status INT DEFAULT 0);
create table g_stock_stockindetail(RecID INTEGER PRIMARY KEY, StockinID INT, SpecID INT, PositionsID INT DEFAULT 0,
  GoodsCount DECIMAL(19,4) DEFAULT 0, Price DECIMAL(19,4) DEFAULT 0, Remark TEXT DEFAULT '');
create table g_stock_stockout(StockoutID INTEGER PRIMARY KEY, StockoutNO TEXT DEFAULT '', WarehouseID INT DEFAULT 0,
  Remark TEXT DEFAULT '', OperatorID INT DEFAULT 0, TheCause TEXT DEFAULT '', CreateTime DATETIME,
  CHKOperatorID INT DEFAULT 0, CHKTime DATETIME, OperationType INT DEFAULT 0, Status INT DEFAULT 0);
create table g_stock_stockoutdetail(RecID INTEGER PRIMARY KEY, StockoutID INT, SpecID INT,
  PositionsID INT DEFAULT 0, GoodsCount DECIMAL(19,4) DEFAULT 0, Price DECIMAL(19,4) DEFAULT 0,
  Remark TEXT DEFAULT '');
create table g_stock_transfer(TransferID INTEGER PRIMARY KEY, TransferNO TEXT DEFAULT '', InWarehouseID INT,
  OutWarehouseID INT, Remark TEXT DEFAULT '', OperatorID INT DEFAULT 0, CreateTime DATETIME,
  TheCause TEXT DEFAULT '', Status INT DEFAULT 0);
create table g_stock_transferdetail(RecID INTEGER PRIMARY KEY, TransferID INT, SpecID INT,
  GoodsCount DECIMAL(19,4) DEFAULT 0, TransferoutCount DECIMAL(19,4) DEFAULT 0,
  TransferinCount DECIMAL(19,4) DEFAULT 0, Remark TEXT DEFAULT '');
create table g_stockin_log(RecID INTEGER PRIMARY KEY, StockID INT, StockinID INT, OperatorID INT, Content TEXT);
create table g_stockout_log(StockID INT, StockoutID INT, OperatorID INT, Content TEXT);
create table g_stock_transferlog(RecID INTEGER PRIMARY KEY, TransferID INT, OperatorID INT, Content TEXT);
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values (2, '分仓', 0);
insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName) values (301, 'S-301', '帆布包'), (302, 'S-302', '水杯');
insert into g_goods_goodsspec(SpecID, GoodsID, SpecName, SpecLength, SpecWidth, SpecHeight)
  values (301, 301, '大号', 2, 3, 4), (302, 302, '蓝色', 1, 1, 1);
insert into g_cfg_positionslist values (1, 'A-01'), (2, 'B-02');
insert into g_stock_spec(SpecID, WarehouseID, PositionsID, PriceCost) values (301, 1, 1, 8), (301, 2, 2, 8);
insert into g_stock_stockin(StockinID, StockinNO, WarehouseID, OperatorID, TheCause) values
  (71, '', 1, 9, '盘盈'), (72, 'RK-0072', 1, 9, '采购'), (73, 'RK-0073', 1, 9, '退货');
insert into g_stock_stockindetail(StockinID, SpecID, PositionsID, GoodsCount, Price) values
  (71, 301, 1, 3, 10), (71, 302, 0, 2, 5.5), (72, 302, 2, 4, 5), (73, 301, 1, 1, 10);
insert into g_stock_stockout(StockoutID, StockoutNO, WarehouseID, OperatorID) values (81, 'CK-0081', 1, 9);
insert into g_stock_stockoutdetail(StockoutID, SpecID, GoodsCount, Price) values (81, 301, 2, 12);
insert into g_stock_transfer(TransferID, TransferNO, OutWarehouseID, InWarehouseID, OperatorID)
  values (91, 'DB-0091', 1, 2, 9);
insert into g_stock_transferdetail(TransferID, SpecID, GoodsCount, TransferoutCount) values (91, 301, 5, 5);
)";

// The height carries half a tenth of a millimetre, which the paper length check of the print run
// relies on. GoodsName has a name and, with breplace set, a replacename: the caption that reaches
// the page is 品名, not 货品名称. PriceTotal is no column of the detail table; it is count times price,
// 3 x 10 = 30 for the first line of 71.
const char kStockinTemplate[] =
    R"({"width":"210","height":"99.55",)"
    R"("title":{"rows":[{"field":"StaticText","name":"入库单"}]},)"
    R"("header":{"rows":[{"fields":[{"field":"StockinNO","name":"单号","width":"50%"},)"
    R"({"field":"TheCause","name":"原因","width":"50%"}]}]},)"
    R"("table":{"rows":[{"field":"SeqNO","name":"序号"},{"field":"GoodsName","name":"货品名称",)"
    R"("breplace":"true","replacename":"品名"},{"field":"GoodsCount","name":"数量"},)"
    R"({"field":"PriceTotal","name":"总额"},{"field":"PositionsName","name":"货位"}]},)"
    R"("footer":{"rows":[{"field":"PrintOperator","name":"制单人"}]}})";

const char kStockoutTemplate[] =
    R"({"width":"100","height":"80","title":{"rows":[{"field":"StockoutNO","name":"出库单号","single":true}]},)"
    R"("table":{"rows":[{"field":"GoodsName","name":"货品"},{"field":"PriceCost","name":"成本"},)"
    R"({"field":"VolumeTotal","name":"总体积"}]}})";

// The header asks for the warehouses by their id fields, yet the page is expected to show the
// names, 主仓 and 分仓.
const char kTransferTemplate[] =
    R"({"width":"100","height":"80","title":{"rows":[{"field":"TransferNO","name":"调拨单号","single":true}]},)"
    R"("header":{"rows":[{"field":"OutWarehouseID","name":"调出"},{"field":"InWarehouseID","name":"调入"}]},)"
    R"("table":{"rows":[{"field":"GoodsName","name":"货品"},{"field":"OutPositionsName","name":"出库货位"},)"
    R"({"field":"InPositionsName","name":"入库货位"}]}})";

class StockBills : public qvtest::DocumentPrintTest {
 protected:
  // The base set-up has to come first, because kStockTables alters tables that must already exist.
  void SetUp() override {
    DocumentPrintTest::SetUp();
    db_.Exec(kStockTables);
    SetSys("print_stockin_data", kStockinTemplate);
    SetSys("print_stockout_data", kStockoutTemplate);
    SetSys("print_stocktransfer_data", kTransferTemplate);
    // The 0 has to be stored: for a stock-in bill a missing row opens the preview, and a test that
    // posts no step for that window would wait in it.
    for (const char* key : {"stock_stockin_bprint_preview", "stock_stockout_bprint_preview",
                            "stock_stocktransfer_bprint_preview"})
      Put(key, "0");
  }
  // The leading 0 keeps std::stoi from throwing if the query yields an empty text; a count of 3 is
  // read from "03" as 3.
  int Count(const std::string& table) { return std::stoi("0" + First("select count(*) from " + table)); }

  // The kind's layout and pages for the ids on its own print page, as the print run
  // makes them; `ok` tells whether the layout was built.
  struct Rendered {
    // Stays false when the data, the print page or the layout fails; the other members are then
    // still empty or zero.
    bool ok = false;
    std::wstring html;
    std::wstring headerWidths;  // header cells' CSS widths, "|" after each
    std::wstring captions;
    std::vector<std::wstring> pictureSrc;  // StaticPicture pictures, in order
    int sumRows = 0;
    int goodsRows = 0;
  };
  // Goes through load, page, layout and fill in that order and stops at the first step that fails.
  // The layout is built into the document's root before #trade_list is looked up, and
  // FillStockBillPages then puts the pages into that list.
  Rendered Render(StockBillKindId id, const std::vector<int>& ids) {
    Rendered r;
    const StockBillKind& kind = StockBillKindOf(id);
    StockBillData data;
    if (!LoadStockBillData(kind, ids, data)) return r;
    DocumentPrintObject doc;
    if (!LoadPrintPage(doc, kind.print.printPage)) return r;
    RenderedDocumentTemplate tpl;
    r.ok = BuildStockBillLayout(kind, doc.root(), &tpl);
    if (!r.ok) return r;
    element list = doc.root().find_first(L"#trade_list");
    FillStockBillPages(kind, data, ids, tpl, list);
    r.html = list.html(true);
    // Captions and widths are read from the first page alone; reading all pages would repeat them
    // once per document.
    for (const element& td : list.child(0).select_all(L"tr.header > td")) {
      r.captions += td.text() + L"|";
      // A cell without a width still adds its bar, so two unsized columns read as "||".
      r.headerWidths += td.get_style_attribute(L"width") + L"|";
    }
    for (const element& p : list.select_all(L"div[attr] > picture[single]"))
      r.pictureSrc.push_back(p.get_attribute(L"src", L""));
    // Unlike the header, this goes over all pages: 71 with two lines and 72 with one give three
    // goods rows and, when switched on, two sum rows.
    for (const element& tr : list.select_all(L"table > tr:not(.header)")) {
      // The sum row is told by its text, so goods in the test data must not have 合计 in a printed
      // field.
      if (tr.text().find(L"合计") != std::wstring::npos)
        ++r.sumRows;
      else
        ++r.goodsRows;
    }
    return r;
  }
};

TEST_F(StockBills, LayoutCases) {
  std::filesystem::create_directories(dir_.path() / "pics");
  // The same real picture goes to both places, so a refusal of the outer one cannot come from a
  // missing or broken file. Seen from pics, that one is ../x.png.
  std::string png;
  ASSERT_TRUE(MakeBarcodePng("value=123", &png));
  for (const auto& at : {dir_.path() / "x.png", dir_.path() / "pics" / "ok.png"}) {
    std::ofstream out(at.string(), std::ios::binary);
    out << png;
  }
  // The setting has to be stored before InitGoodsPictureFolder runs, with the reset ahead of it so
  // that a folder set up earlier does not stay in use.
  Put("setting_goodspic_directory", (dir_.path() / "pics").string());
  ResetPictureSupportForTest();
  InitGoodsPictureFolder();

  // Left without its closing brace: the cases that use it append one option and the brace.
  const std::string widths =
      R"({"width":"210","height":"140","table":{"rows":[{"field":"GoodsName","name":"货品","hstyle":)"
      R"({"table_width":"62.500000%"}},{"field":"GoodsCount","name":"数量","hstyle":{"table_width":"37.500000%"}}]})";
  // A case expects either a warning and no layout, or a layout and no warning; `box` decides
  // which, and `check` runs for a built layout only.
  struct Case {
    const char* name;
    StockBillKindId kind;
    std::string stored;  // "": no template row
    const char* sumSwitch;
    const wchar_t* box;  // warning, null: none
    std::function<void(const Rendered&)> check;
  } cases[] = {
      {"missing template", StockBillKindId::Stockin, "", "0", L"打印模板未设置", nullptr},
      {"paper width as a number", StockBillKindId::Stockin, R"({"width":210,"height":"140","table":{"rows":[]}})",
       "0", L"模板纸张大小未设置", nullptr},
      {"paper under a tenth of a millimetre", StockBillKindId::Transfer,
       R"({"width":"0.05","height":"140","table":{"rows":[]}})", "0", L"模板纸张大小未设置", nullptr},
      {"static text with markup stays text", StockBillKindId::Stockin,
       R"({"width":"210","height":"140","title":{"rows":[{"field":"StaticText","name":"<b>粗</b>  <img src=x>"}]},)"
       R"("table":{"rows":[{"field":"GoodsName","name":"货品"}]}})",
       "0", nullptr,
       [](const Rendered& r) {
         EXPECT_EQ(r.html.find(L"<b>"), std::wstring::npos) << r.html;
         EXPECT_EQ(r.html.find(L"<img"), std::wstring::npos) << r.html;
         EXPECT_NE(r.html.find(L"&lt;b&gt;"), std::wstring::npos) << r.html;
       }},
      {"pictures only from the picture folder", StockBillKindId::Stockout,
       R"({"width":"210","height":"140","title":{"rows":[{"fields":[{"field":"StaticPicture","name":"../x.png"},)"
       R"({"field":"StaticPicture","name":"ok.png"}]}]},"table":{"rows":[{"field":"GoodsName","name":"货品"}]}})",
       "0", nullptr,
       [](const Rendered& r) {
         ASSERT_EQ(r.pictureSrc.size(), 2u);
         // An entry outside the folder keeps its picture element but gets no source.
         EXPECT_EQ(r.pictureSrc[0], L"");
         EXPECT_NE(r.pictureSrc[1].find(L"ok.png"), std::wstring::npos);
       }},
      {"sum row on", StockBillKindId::Stockin, kStockinTemplate, "1", nullptr,
       [](const Rendered& r) {
         EXPECT_EQ(r.sumRows, 2);  // one per document
         EXPECT_EQ(r.goodsRows, 3);
         EXPECT_EQ(r.captions, L"序号|品名|数量|总额|货位|");
       }},
      {"sum row off", StockBillKindId::Stockin, kStockinTemplate, "0", nullptr,
       [](const Rendered& r) { EXPECT_EQ(r.sumRows, 0); }},
      {"stock-in columns take their widths when asked", StockBillKindId::Stockin,
       widths + R"(,"USE_TABLE_WIDTH":1})", "0", nullptr,
       [](const Rendered& r) { EXPECT_EQ(r.headerWidths, L"62.500000%|37.500000%|"); }},
      {"a lower-case option is not the stored one", StockBillKindId::Stockin,
       widths + R"(,"use_table_width":1})", "0", nullptr,
       [](const Rendered& r) { EXPECT_EQ(r.headerWidths, L"||"); }},
      {"entries that are no map or have no field are skipped", StockBillKindId::Stockout,
       R"({"width":"210","height":"140","header":{"rows":["x",5,null,{"field":""},)"
       R"({"fields":[{"field":""},"y",{"field":"Remark","name":"备注"}]}]},"table":{"rows":[{"field":""},7,)"
       R"({"field":"GoodsName","name":"货品"}]}})",
       "0", nullptr,
       [](const Rendered& r) {
         EXPECT_EQ(r.captions, L"货品|");
         EXPECT_NE(r.html.find(L"备注"), std::wstring::npos) << r.html;
         // A skipped entry must leave no empty wrapper behind, while its neighbour Remark in the
         // same row is still shown.
         EXPECT_EQ(r.html.find(L"<div attr></div>"), std::wstring::npos) << r.html;
       }},
      {"transfers never size columns", StockBillKindId::Transfer, widths + R"(,"USE_TABLE_WIDTH":1})", "0",
       nullptr, [](const Rendered& r) { EXPECT_EQ(r.headerWidths, L"||"); }},
  };
  const std::vector<int> ids{71, 72};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StockBillKind& kind = StockBillKindOf(c.kind);
    // Deleted first so that a case with an empty `stored` runs with no row at all; otherwise the
    // template of SetUp or of the case before would be found.
    db_.Exec(std::string("delete from g_cfg_sys where CfgKey='") + kind.print.templateKey + "'");
    if (!c.stored.empty()) SetSys(kind.print.templateKey, c.stored);
    SetSys(kind.print.sumRowSwitch, c.sumSwitch);
    if (c.box) boxes_.ExpectMessageBox(win::IDOK).Text(c.box).Icon(win::MB_ICONWARNING);
    // The ids must exist for the kind: a failed load would also leave ok false and hide what the
    // case is about.
    const std::vector<int> docIds = c.kind == StockBillKindId::Stockin    ? ids
                                    : c.kind == StockBillKindId::Stockout ? std::vector<int>{81}
                                                                          : std::vector<int>{91};
    const Rendered r = Render(c.kind, docIds);
    EXPECT_EQ(r.ok, c.box == nullptr);
    if (r.ok && c.check) c.check(r);
  }
  ResetPictureSupportForTest();
}

TEST_F(StockBills, ThreeDocumentsPrintAsOneJobAndAreLoggedAfterIt) {
  SetSys("print_stockin_bshowcollect", "1");
  // Neither ascending nor descending, so the page order and the log order can only come from the
  // caller's list.
  std::vector<int> ids{71, 73, 72};
  ASSERT_TRUE(PrintStockins(nullptr, ids, element()));
  ASSERT_EQ(Jobs().size(), 1u);
  // the first document has no number: the next one names the job
  EXPECT_EQ(Jobs()[0].docName, L"入库单-RK-0073");
  // Paper sizes are in tenths of a millimetre: 210 becomes 2100, and 99.55 becomes 995.5, which is
  // cut to 995 and not rounded up.
  EXPECT_EQ(Jobs()[0].settings.paperWidth, 2100);
  EXPECT_EQ(Jobs()[0].settings.paperLength, 995);
  ASSERT_EQ(printtest::PdfPages(PdfOf(0)), 3);
  const std::string first = printtest::PdfText(PdfOf(0), 1), second = printtest::PdfText(PdfOf(0), 2),
                    third = printtest::PdfText(PdfOf(0), 3);
  for (const char* text : {"入库单", "盘盈", "帆布包", "水杯", "品名", "A-01", "30", "王五"})
    EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
  EXPECT_NE(first.find("合计"), std::string::npos) << first;
  EXPECT_NE(second.find("RK-0073"), std::string::npos) << second;
  EXPECT_NE(third.find("RK-0072"), std::string::npos) << third;
  // Page three is document 72, which has spec 302 alone; the bag here would mean that rows of
  // another document leaked in.
  EXPECT_EQ(third.find("帆布包"), std::string::npos) << third;

  const auto log = SqlHolding("g_stockin_log");
  ASSERT_EQ(log.size(), 1u);
  // The operator is 7 although the bills carry operator 9: the log does not take its operator from
  // the bill.
  EXPECT_EQ(First("select group_concat(StockID || ':' || OperatorID || ':' || Content) from g_stockin_log"),
            "71:7:打印入库单,73:7:打印入库单,72:7:打印入库单");
}

TEST_F(StockBills, EachKindPrintsOnTheOtherPrinterWithItsOwnLog) {
  Put("other_printer", "PDF");
  std::vector<int> out{81}, transfer{91};
  ASSERT_TRUE(PrintStockouts(nullptr, out, element()));
  ASSERT_TRUE(PrintStockTransfers(nullptr, transfer, element()));
  ASSERT_EQ(Jobs().size(), 2u);
  EXPECT_EQ(Jobs()[0].docName, L"出库单-CK-0081");
  EXPECT_EQ(Jobs()[1].docName, L"调拨单-DB-0091");
  EXPECT_EQ(Jobs()[0].printer, L"PDF");
  const std::string outText = PdfAllText(0), transferText = PdfAllText(1);
  EXPECT_NE(outText.find("帆布包"), std::string::npos) << outText;
  EXPECT_NE(outText.find("48"), std::string::npos) << outText;  // 2 x (2 x 3 x 4)
  // A transfer line stores no position. A-01 and B-02 come from the g_stock_spec rows of spec 301
  // in the out warehouse and the in warehouse.
  for (const char* text : {"DB-0091", "主仓", "分仓", "A-01", "B-02"})
    EXPECT_NE(transferText.find(text), std::string::npos) << text << "\n" << transferText;
  EXPECT_EQ(First("select group_concat(StockID || ':' || Content) from g_stockout_log"), "81:打印出库单");
  EXPECT_EQ(First("select group_concat(TransferID || ':' || Content) from g_stock_transferlog"), "91:打印调拨单");
}

TEST_F(StockBills, APrintThatStopsLeavesNoLog) {
  // Each case breaks one step of the print and expects one box, a false result and an empty log.
  // In the first, the unknown id 99 stops the whole list, 71 included.
  struct Case {
    const char* name;
    std::vector<int> ids;
    bool noTemplate;
    bool cancelPrinter;
    bool failJob;
    const wchar_t* text;
    bool warning;
  } cases[] = {
      {"missing document", {71, 99}, false, false, false, kStockBillLoadFailed, false},
      {"no template", {71}, true, false, false, L"打印模板未设置", true},
      {"printer choice cancelled", {71}, false, true, false, L"打印机设置错误", false},
      {"job refused", {71}, false, false, true, kPrintJobFailedText, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.noTemplate) db_.Exec("delete from g_cfg_sys where CfgKey='print_stockin_data'");
    // Written in every round, so the dialog of the cancelled case does not come up again in the
    // next one.
    Put("show_printer_dlg", c.cancelPrinter ? "1" : "0");
    standIns.Register("select_printer", 2);
    service_->SetFailStartDoc(c.failJob);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.text).Icon(c.warning ? win::MB_ICONWARNING : 0);
    std::vector<int> ids = c.ids;
    EXPECT_FALSE(PrintStockins(nullptr, ids, element()));
    EXPECT_EQ(Count("g_stockin_log"), 0);
    // A job may have been opened before the stop, so the list need not be empty; what is in it has
    // to be aborted or without pages.
    for (const auto& job : Jobs()) EXPECT_TRUE(job.aborted || job.pages == 0);
    // The job failure and the template are both put back for the next round; without that, the
    // case after "no template" would meet the missing template again.
    service_->SetFailStartDoc(false);
    SetSys("print_stockin_data", kStockinTemplate);
  }
}

TEST_F(StockBills, ALogThatCannotBeWrittenAfterThePrintIsToldNotHidden) {
  FailWhen("g_stockin_log");
  boxes_.ExpectMessageBox(win::IDOK).Text(kStockBillLogFailed);
  std::vector<int> ids{72};
  // The result speaks of the print, not of the log: the job was taken, so it is true, and the box
  // alone reports the lost log.
  EXPECT_TRUE(PrintStockins(nullptr, ids, element()));
  FailWhen("");
  EXPECT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Count("g_stockin_log"), 0);
}

TEST_F(StockBills, ThePreviewShowsTheBillsAndPrintsOnItsButton) {
  // no switch stored: the preview
  LocalConfigSession() << "delete from config where key='stock_stockin_bprint_preview'";
  // One setting feeds both the picture's width on the page, 25mm, and StockBillPictureSize, which
  // returns the bare number.
  SetSys("trade_sendbillImageSize", "25");
  SetSys("print_stockin_data",
         R"({"width":"210","height":"140","table":{"rows":[{"field":"GoodsName","name":"货品"},)"
         R"({"field":"picname","name":"图"}]}})");
  // With 72 ahead of 71, page one must show the cup of 72 and not the bag, which belongs to 71.
  std::vector<int> ids{72, 71};
  std::wstring caption, picture, firstPage;
  unsigned pages = 0;
  // Posted before the call, because PrintStockins does not return while the preview is open; the
  // step runs inside the window's loop. It copies what it sees into locals, to be checked after
  // the window has closed.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    caption = w->root().find_first(L".sys_title").text();
    element list = Find(w, L"#trade_list");
    pages = list.children_count();
    firstPage = list.child(0).text();
    if (element p = list.find_first(L"td[field=picname] picture")) picture = p.get_style_attribute(L"width");
    htmlayout::input::Click(Find(w, L".btn_cancel"));
  });
  // cancelled: nothing printed
  EXPECT_FALSE(PrintStockins(nullptr, ids, element()));
  EXPECT_EQ(caption, L"打印入库单");
  EXPECT_EQ(pages, 2u);
  EXPECT_NE(firstPage.find(L"水杯"), std::wstring::npos) << firstPage;
  EXPECT_EQ(firstPage.find(L"帆布包"), std::wstring::npos) << firstPage;
  EXPECT_EQ(picture, L"25mm");
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(StockBillPictureSize(StockBillKindId::Stockin), L"25");

  // The second preview prints. The cancelled one wrote no log, so the log read at the end holds
  // this run alone, in the caller's order.
  PostGuiTask([&] { htmlayout::input::Click(Find(FirstOpenWindow(), L"#btn_print")); });
  EXPECT_TRUE(PrintStockins(nullptr, ids, element()));
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(printtest::PdfPages(PdfOf(0)), 2);
  EXPECT_EQ(First("select group_concat(StockID) from g_stockin_log"), "72,71");
}

TEST_F(StockBills, APreviewWhoseDocumentsFailedToLoadRefusesToPrint) {
  Put("stock_stocktransfer_bprint_preview", "1");
  std::vector<int> ids{91, 98};
  bool stayed = false;
  // Starts at 1, so the expected 0 must have been read from the window: one missing document
  // leaves no page, not even that of 91.
  unsigned pages = 1;
  int printerKind = 0;
  // The choice window is handed a pointer to an int with the kind of printer; the copy shows which
  // kind the preview asked for.
  standIns.Register("select_printer", 1, [&](const qvtest::StandInRun&, void* param) {
    printerKind = *static_cast<int*>(param);
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(kStockBillLoadFailed);  // the load
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    pages = Find(w, L"#trade_list").children_count();
    // Queued here because the box's owner, the preview's handle, is known only once the window is
    // open.
    boxes_.ExpectMessageBox(win::IDOK).Owner(w->hwnd()).Text(kStockBillLoadFailed);
    htmlayout::input::Click(Find(w, L"#btn_print"));
    // the printer of "other" bills is chosen without printing
    htmlayout::input::Click(Find(w, L"#btn_printer_setting"));
    stayed = FirstOpenWindow() == w;
    // Posted and not sent, so the window closes after this step has returned and not under it.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_FALSE(PrintStockTransfers(nullptr, ids, element()));
  EXPECT_EQ(pages, 0u);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(printerKind, 10);
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(Count("g_stock_transferlog"), 0);
}

}  // namespace
