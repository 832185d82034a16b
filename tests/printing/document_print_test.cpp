// Arrival orders and processing orders printed from their templates: the entries'
// preview switch, the preview window and its buttons, the print at once on the PDF
// printer with its arrival log, and every way a print stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/loaders/res_loader.h"
#include "db/support/http.h"
#include "platform/htmlayout/input.h"
#include "printing/goods_process_print/goods_process_print.h"
#include "printing/purchase_aorder_print/purchase_aorder_print.h"
#include "services/pictures/goods_pictures.h"
#include "support/http_test_server.h"
#include "tests/printing/document_print_fixture.h"

namespace {

using htmlayout::dom::element;
using qvtest::Find;

// Adjacent raw strings join into one JSON text. The table rows include a null entry and an entry
// without a field; neither becomes a column. For GoodsName, breplace with replacename puts 品名 in
// the header in place of 名称.
const char kArrivalTemplate[] =
    R"({"width":"210.55","height":"140",)"
    R"("title":{"rows":[{"field":"StaticText","name":"采购到货单"}]},)"
    R"("header":{"rows":[{"fields":[{"field":"AOrderNO","name":"单号","width":"50%"},)"
    R"({"field":"ProviderName","name":"供应商","width":"50%"}]},{"field":"TotalFee","name":"总金额"},)"
    R"({"field":"TotalFeeBig","name":"大写"}]},)"
    R"("table":{"grid":false,"rows":[{"field":"GoodsNO","name":"编号"},null,{"name":"无字段列"},)"
    R"({"field":"GoodsName","name":"名称","breplace":"true","replacename":"品名"},)"
    R"({"field":"GoodsCount","name":"数量"},{"field":"Amount","name":"金额"},{"field":"PicName","name":"图片"}]},)"
    R"("footer":{"rows":[{"field":"PrintOperator","name":"打印人"}]}})";

// Orders 51 (no number, two lines), 52 and 53 (one line each) of provider 3.
class DocumentPrints : public qvtest::DocumentPrintTest {
 protected:
  // The base SetUp runs first because db_ and the settings helpers belong to it. Order 51's lines
  // add up to its stored total: 1000.25 + 234.25 = 1234.5, with a count sum of 3 + 2.5 = 5.5.
  // Processing order 62 has neither a name nor detail rows, while 61 has one row with bProduct 1
  // and one with 0.
  void SetUp() override {
    DocumentPrintTest::SetUp();
    db_.Exec(R"(
      insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName) values (201, 'A-201', '棉T恤'), (202, 'A-202', '卫衣');
      insert into g_goods_goodsspec(SpecID, GoodsID, SpecName) values (201, 201, '白色'), (202, 202, '灰色');
      insert into g_purchase_arrivalorder(AOrderID, OrderID, AOrderNO, ProviderID, WarehouseID, RegOperatorID,
        TotalFee, GoodsTotal) values (51, 11, '', 3, 1, 9, 1234.5, 1234.5), (52, 11, 'DH-0052', 3, 1, 9, 80, 80),
        (53, 0, 'DH-0053', 3, 1, 9, 10, 10);
      insert into g_purchase_arrivalorderdetail(AOrderID, SpecID, GoodsCount, Amount) values
        (51, 201, 3, 1000.25), (51, 202, 2.5, 234.25), (52, 202, 4, 80), (53, 201, 1, 10);
      insert into g_goods_process(ProcessID, ProcessName) values (61, '夏装加工'), (62, '');
      insert into g_goods_processdetail(ProcessID, SpecID, bProduct, Number) values (61, 201, 1, 2), (61, 202, 0, 5);
    )");
    // Both templates are stored as system settings. Tests that need an unset template delete the
    // key from g_cfg_sys again.
    SetSys("print_purchase_aorder_data", kArrivalTemplate);
    SetSys(
        "goods_ProcessPrint_Template",
        R"({"width":"210","height":"99","title":{"rows":[{"field":"ProcessName","name":"加工模板","single":true}]},)"
        R"("table":{"rows":[{"field":"GoodsName","name":"货品"},{"field":"bProduct","name":"类型"},)"
        R"({"field":"Number","name":"数量"}]}})");
  }
  // The leading "0" keeps stoi from throwing when the query gives no text. It does not change a
  // real count, since "02" still reads as 2 in base ten.
  int LogRows() { return std::stoi("0" + First("select count(*) from g_purchase_arrivallog")); }
};

// With the preview switch at "0" no window opens, so the call itself loads, logs and prints, and
// the job can be inspected as soon as it returns.
TEST_F(DocumentPrints, ArrivalPrintAtOnce) {
  Put("pruchase_stock_aorder_bprint_preview", "0");
  SetSys("print_purchase_aorder_bshowcollect", "1");
  std::vector<int> ids{51, 52};
  ASSERT_TRUE(PrintPurchaseAOrder(nullptr, ids, element()));
  // Both orders go into a single job. This is an ASSERT because the lines below index Jobs()[0].
  ASSERT_EQ(Jobs().size(), 1u);
  // the first order has no number: the second names the job
  EXPECT_EQ(Jobs()[0].docName, L"采购到货单-DH-0052");
  EXPECT_EQ(Jobs()[0].settings.paperWidth, 2105);  // 210.55 mm rounded down to tenths
  EXPECT_EQ(Jobs()[0].settings.paperLength, 1400);
  // Each order starts its own page. Jobs are counted from 0 and PDF pages from 1, so
  // PdfText(PdfOf(0), 2) is the second order.
  ASSERT_EQ(printtest::PdfPages(PdfOf(0)), 2);
  const std::string first = printtest::PdfText(PdfOf(0), 1), second = printtest::PdfText(PdfOf(0), 2);
  // The stored total 1234.5 has to appear twice, as digits and as the amount in words 壹仟贰佰叁拾肆元伍角.
  // On failure the whole page text is printed next to the missing piece.
  for (const char* text :
       {"杭州织造厂", "棉T恤", "卫衣", "1000.25", "234.25", "1234.5", "壹仟贰佰叁拾肆元伍角", "品名", "王五"})
    EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
  EXPECT_EQ(first.find("无字段列"), std::string::npos);
  EXPECT_EQ(first.find("1000.2500"), std::string::npos);  // amounts as format_float gives them
  // the sum row adds the two lines' amounts
  EXPECT_NE(first.find("5.5"), std::string::npos) << first;
  EXPECT_NE(second.find("DH-0052"), std::string::npos);
  // Order 52 has only goods 202, so finding 棉T恤 here would mean that lines of order 51 had run
  // into the next page.
  EXPECT_EQ(second.find("棉T恤"), std::string::npos);

  // one statement, every value bound: ids and the printing user
  const auto log = SqlHolding("g_purchase_arrivallog");
  ASSERT_EQ(log.size(), 1u);
  // The bound values alternate order id and operator id, one pair for each printed order: 51 and
  // 7, then 52 and 7. Operator 7 is the printing user, not the 9 stored as RegOperatorID.
  EXPECT_NE(log[0].find("[=3:51] [=3:7] [=3:52] [=3:7]"), std::string::npos) << log[0];
  EXPECT_EQ(First("select group_concat(AOrderID || ':' || OperatorID || ':' || LogDetail) from "
                  "g_purchase_arrivallog"),
            "51:7:打印采购到货单,52:7:打印采购到货单");
}

// logRows shows how far each print came. The documents are loaded first, then the log is written,
// then the template is checked, and the job starts last. A missing document therefore leaves 0
// rows, while an unset template or a refused job leaves one row for each order.
TEST_F(DocumentPrints, ArrivalFailuresStopThePrint) {
  Put("pruchase_stock_aorder_bprint_preview", "0");
  struct Case {
    const char* name;
    std::vector<int> ids;
    const char* storedTemplate;  // null: the fixture's; "": no row
    const char* fail;            // SQL piece that fails
    bool failJob;
    const wchar_t* text;  // null: starts with "操作失败:"
    bool warning;
    int logRows;
  } cases[] = {
      {"empty template", {51}, "", nullptr, false, L"打印模板未设置", true, 1},
      {"no width",
       {51, 52},
       R"({"height":"140","table":{"rows":[]}})",
       nullptr,
       false,
       L"模板纸张大小未设置",
       true,
       2},
      {"missing document", {51, 99}, nullptr, nullptr, false, L"信息加载失败，无法打印！", false, 0},
      {"template read error", {51}, nullptr, "print_purchase_aorder_data", false, nullptr, true, 1},
      {"log not written", {51}, nullptr, "g_purchase_arrivallog", false, L"网络错误，请重试", false, 0},
      {"job refused", {51}, nullptr, nullptr, true, kPrintJobFailedText, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the log makes LogRows count this case alone.
    db_.Exec("delete from g_purchase_arrivallog");
    // The stored row is removed first, so a case that stores nothing really runs without a
    // template row instead of with the one left by the case before.
    db_.Exec("delete from g_cfg_sys where CfgKey='print_purchase_aorder_data'");
    if (!c.storedTemplate)
      SetSys("print_purchase_aorder_data", kArrivalTemplate);
    else if (*c.storedTemplate)
      SetSys("print_purchase_aorder_data", c.storedTemplate);
    // The failure is armed only after the template has been stored, because one of the failing
    // pieces is that template's own key.
    if (c.fail) FailWhen(c.fail);
    service_->SetFailStartDoc(c.failJob);
    // The expectation has to stand before the call, since the box comes up while
    // PrintPurchaseAOrder runs. A case without the warning flag expects icon 0.
    auto& box = boxes_.ExpectMessageBox(win::IDOK).Icon(c.warning ? win::MB_ICONWARNING : 0);
    if (c.text) box.Text(c.text);
    std::vector<int> ids = c.ids;
    EXPECT_FALSE(PrintPurchaseAOrder(nullptr, ids, element()));
    // Only the template read error has no fixed text, as the error's own wording follows the
    // prefix. rfind with position 0 can match only at the start, so it works as a starts-with
    // test.
    if (!c.text) {
      EXPECT_EQ(boxes_.Boxes().back().text.rfind(L"操作失败:", 0), 0u);
    }
    // The forced failure ends before LogRows, whose query names the same table as the "log not
    // written" case.
    FailWhen("");
    EXPECT_EQ(LogRows(), c.logRows);
    // A stopped print may still leave a job record, so the check is that it was aborted or has no
    // pages, not that the list is empty.
    for (const auto& job : Jobs()) EXPECT_TRUE(job.aborted || job.pages == 0);
  }
  // The last case leaves job refusal switched on, so it is switched off here.
  service_->SetFailStartDoc(false);
}

// The preview is modal: PrintPurchaseAOrder does not return until the window closes. What the
// window shows is therefore copied into locals by a task posted beforehand and checked after the
// call.
TEST_F(DocumentPrints, ArrivalPreviewWindow) {
  SetSys("trade_sendbillImageSize", "30");
  std::vector<int> ids{51, 53};
  std::wstring noGrid, picture, captions;
  unsigned documents = 0;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    element list = Find(w, L"#trade_list");
    documents = list.children_count();
    noGrid = list.find_first(L"table").has_attribute(L"no_grid") ? L"no_grid" : L"";
    // The setting trade_sendbillImageSize "30" reaches the picture as a width of 30mm.
    picture = list.find_first(L"td[field=PicName] picture").get_style_attribute(L"width");
    for (const element& td : list.find_first(L"tr.header").select_all(L"td")) captions += td.text() + L"|";
    // The close is posted, not sent, so this task finishes before the window handles it. Without
    // it the modal call would not return.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  // no stored switch: the preview; closed without printing
  EXPECT_FALSE(PrintPurchaseAOrder(nullptr, ids, element()));
  EXPECT_EQ(documents, 2u);
  EXPECT_EQ(noGrid, L"no_grid");
  EXPECT_EQ(picture, L"30mm");
  EXPECT_EQ(captions, L"编号|品名|数量|金额|图片|");  // the null and field-less columns make no cell
  EXPECT_TRUE(Jobs().empty());
  // The log belongs to printing: viewing and closing the preview writes no row.
  EXPECT_EQ(LogRows(), 0);
}

// The first press cancels the printer choice and the second accepts it, both inside one preview
// window. Only the accepted press may produce a job and end the modal call with true.
TEST_F(DocumentPrints, PreviewStaysOpenWhenThePrinterDialogIsCancelled) {
  Put("show_printer_dlg", "1");
  standIns.Register("select_printer", 2);
  std::vector<int> ids{52};
  bool openAfterCancel = false;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    boxes_.ExpectMessageBox(win::IDOK).Owner(w->hwnd()).Text(L"打印机设置错误");
    htmlayout::input::Click(Find(w, L"#btn_print"));
    // Compared inside the task, because w is only usable while the window is open.
    openAfterCancel = FirstOpenWindow() == w;
    standIns.Register("select_printer", 1);
    htmlayout::input::Click(Find(w, L"#btn_print"));
  });
  EXPECT_TRUE(PrintPurchaseAOrder(nullptr, ids, element()));
  EXPECT_TRUE(openAfterCancel);
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].docName, L"采购到货单-DH-0052");
  EXPECT_EQ(LogRows(), 2);  // one row per press: the log comes before the printer
}

// Order 62 comes first but has no name, so the job is named after 61, the first order in the list
// that has one.
TEST_F(DocumentPrints, ProcessingOrders) {
  Put("goods_bProcessPrintPreview", "0");
  std::vector<int> ids{62, 61};
  ASSERT_TRUE(PrintGoodsProcessOrder(ids, nullptr));
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].docName, L"加工模板-夏装加工");
  const std::string text = PdfAllText(0);
  // The bProduct column prints words: 1 gives 成品 and 0 gives 原料, both taken from order 61's two
  // rows.
  EXPECT_NE(text.find("成品"), std::string::npos) << text;
  EXPECT_NE(text.find("原料"), std::string::npos);

  // the preview prints on its button and ends with 1
  Put("goods_bProcessPrintPreview", "1");
  // Posted before the modal call, so the click arrives once the preview is running its message
  // loop.
  PostGuiTask([&] { htmlayout::input::Click(Find(FirstOpenWindow(), L"#btn_print")); });
  EXPECT_TRUE(PrintGoodsProcessOrder(ids, nullptr));
  EXPECT_EQ(Jobs().size(), 2u);

  db_.Exec("delete from g_cfg_sys where CfgKey='goods_ProcessPrint_Template'");
  Put("goods_bProcessPrintPreview", "0");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"加工单打印模板未设置").Icon(win::MB_ICONWARNING);
  EXPECT_FALSE(PrintGoodsProcessOrder(ids, nullptr));
}

}  // namespace

namespace {

// Goods pictures: a file of the picture folder and a web address print; an address
// that fails prints no picture and does not hold the print up.
class DocumentPictures : public DocumentPrints {
 protected:
  // The directory and its setting must exist before InitGoodsPictureFolder reads them, and the
  // reset drops picture state from earlier tests. The poster is set before the HTTP support
  // starts, so finished downloads are handed to the GUI task queue. A generated barcode serves as
  // a valid PNG.
  void SetUp() override {
    DocumentPrints::SetUp();
    std::filesystem::create_directories(dir_.path() / "pics");
    Put("setting_goodspic_directory", (dir_.path() / "pics").string());
    ResetPictureSupportForTest();
    InitGoodsPictureFolder();
    SetHttpTaskPoster([](std::function<void()> f) { PostGuiTask(std::move(f)); });
    ASSERT_EQ(StartAsyncHttp(), 1);
    ASSERT_TRUE(MakeBarcodePng("value=12345678", &png_));
    Put("pruchase_stock_aorder_bprint_preview", "0");
  }
  // The order matters: stop the HTTP support, take away the poster, then drain the tasks already
  // queued, so that none of them runs after the picture state and the fixture are gone.
  void TearDown() override {
    StopAsyncHttp();
    SetHttpTaskPoster(nullptr);
    DrainGuiTasks();
    ResetPictureSupportForTest();
    DocumentPrints::TearDown();
  }
  // Pictures in the job's PDF.
  int Images(int job) {
    // Even with no pictures, pdfimages prints its two heading lines, so the result is then 2 - 2 =
    // 0. If the tool prints nothing the result is -2, which matches no expected count.
    const std::string list = printtest::Shell("pdfimages -list " + printtest::Quote(PdfOf(job)));
    int lines = 0;
    for (char c : list) lines += c == '\n';
    return lines - 2;  // two heading lines
  }
  std::string png_;
};

TEST_F(DocumentPictures, LocalAndWebPicturesPrintAFailedOneDoesNot) {
  qvtest::HttpTestServer server;
  server.Serve("p.png", png_);
  {
    // The inner scope closes the stream, so the file is complete on disk before a print reads it.
    std::ofstream out((dir_.path() / "pics" / "local.png").string(), std::ios::binary);
    out << png_;
  }
  struct Case {
    std::string picName;
    int images;
  } cases[] = {
      {"local.png", 1},
      {server.Url("/file/p.png"), 1},  // not in the cache yet: the print waits for it
      {server.Url("/file/none.png"), 0},
      {"", 0},
  };
  int job = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picName);
    // Goods 201 is the only line of order 53, so each print can hold at most one goods picture.
    db_.Exec("update g_goods_goodslist set PicName='" + c.picName + "' where GoodsID=201");
    std::vector<int> ids{53};
    ASSERT_TRUE(PrintPurchaseAOrder(nullptr, ids, element()));
    // Every case prints successfully, even with a failed address, so job n belongs to case n.
    EXPECT_EQ(Images(job++), c.images);
  }
}

}  // namespace
