// Collect and sorting bills: their templates rendered into the print pages, the
// sorting pages with paging and sums, and the prints on the PDF printer with the
// writes that follow a printed job only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/binding/record_binding.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/input.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_template/bill_template.h"
#include "services/collect_bill/collect_bill.h"
#include "tests/printing/document_print_fixture.h"
#include "tests/services/collect_goods_fixture.h"

namespace {

using htmlayout::dom::element;
using qvtest::Find;

// The width holds half a tenth of a millimetre, PrintTime stands in both title and footer, and
// grid is 0 with a width for one column. Tests below rely on these details, so a change here
// shifts their expected values.
const char kCollectTemplate[] =
    R"({"width":"80.55","height":"100","print_style":"LANDSCAPE","USE_TABLE_WIDTH":1,)"
    R"("title":{"rows":[{"fields":[{"field":"StaticText","name":"配货 汇总"},)"
    R"({"field":"PrintCollectNO","name":"汇总单号"},{"field":"PrintTime","name":"时间"}]}]},)"
    R"("table":{"grid":0,"rows":[{"field":"SeqNO","name":"序号","hstyle":{"table_width":"10%"}},)"
    R"({"field":"TradeGoodsName","name":"货品"},{"field":"SumCount","name":"数量"},)"
    R"({"field":"SellTotal","name":"金额"}]},)"
    R"("footer":{"rows":[{"fields":[{"field":"PrintTime","name":"又一时间"},{"field":"TotalMoney","name":"合计"},)"
    R"({"field":"UserName","name":"制单"}]}]}})";

const char kSortingTemplate[] =
    R"({"width":"100","height":"80","MAX_ROWS":10,)"
    R"("title":{"rows":[{"fields":[{"field":"PrintCollectNO","name":"分拣单号"},)"
    R"({"field":"OperatorName","name":"拣货人"}]}]},)"
    R"("table":{"rows":[{"field":"SeqNO","name":"序号"},{"field":"TradeGoodsName","name":"货品"},)"
    R"({"field":"SumCount","name":"数量"},{"field":"Distribute","name":"分布"}]}})";

// Five orders over three goods, with both templates stored as settings. list_ plays the order list
// whose cells a print updates, so a test can compare the database, the log and the visible cells
// after one call.
class CollectBills : public qvtest::DocumentPrintTest {
 protected:
  void SetUp() override {
    DocumentPrintTest::SetUp();
    db_.Exec(qvtest::kCollectGoodsTables);
    qvtest::AddCurrentUserFunction(db_.handle(), 7);
    for (const auto& [part, sql] : qvtest::CollapseStandIns()) RewriteWhen(part, sql);
    // SQLite has no ORDER BY inside GROUP_CONCAT: the group's lines in their order
    RewriteWhen("FROM V_TradeGoodsList vt",
                qvtest::SortingStandIn("V_TradeGoodsList vt WHERE vt.PrintOrder > 0"));
    // Only orders 502 and 504 name a picker. 501 comes first with an empty one, so a search for
    // the first picker has to pass over blanks.
    db_.Exec(R"(
      insert into g_trade_tradelist(TradeID, TradeNO, PickerName) values
        (501, 'T501', ''), (502, 'T502', '钱拣货'), (503, 'T503', ''), (504, 'T504', '孙拣货'), (505, 'T505', '');
      insert into lines(TradeID, GoodsID, SpecID, TradeGoodsName, SellCount, SellPrice) values
        (501, 1, 11, '分拣杯', 2, 6.25), (502, 1, 12, '分拣盘', 1, 3), (503, 1, 11, '分拣杯', 1, 0.25),
        (504, 1, 13, '分拣碗', 1, 5), (505, 1, 12, '分拣盘', 2, 3);
    )");
    SetSys("trade_SendBillCollectTemplate", kCollectTemplate);
    SetSys("trade_SendBillSingleCollectTemplate", kSortingTemplate);
    SetSys("trade_sendbill_collect_bshowcollect", "1");
    SetSys("trade_sendbill_collect_single_bshowcollect", "1");
    listDoc_ = std::make_unique<DocumentPrintObject>();
    ASSERT_TRUE(LoadPrintPage(*listDoc_, L"trade/trade_print/sendbill_collect_print.html"));
    list_ = listDoc_->root().find_first(L"#trade_list");
    std::wstring rows;
    // Each row starts with the number 旧 and place 0. Prints give out neither, so an untouched cell
    // can be told from a written one.
    for (int id = 501; id <= 505; ++id)
      rows += L"<tr rec_id=" + std::to_wstring(id) +
              L"><td field=PrintCollectNO>旧</td><td field=PrintOrder>0</td></tr>";
    list_.set_html(L"<table id=orders>" + rows + L"</table>");
    // From here list_ is the orders table itself, the element handed to the print functions and
    // read by Cells().
    list_ = list_.find_first(L"#orders");
  }

  void TearDown() override {
    // Lets go of the element before the document that holds it, and of both before the base
    // fixture is torn down.
    list_ = element();
    listDoc_.reset();
    DocumentPrintTest::TearDown();
  }

  // "number:place" of each order's cells, 501 first.
  std::wstring Cells() const {
    std::wstring out;
    for (int id = 501; id <= 505; ++id) {
      const std::wstring tr = L"tr[rec_id=" + std::to_wstring(id) + L"] > ";
      out += list_.find_first(tr + L"td[field=PrintCollectNO]").text() + L":" +
             list_.find_first(tr + L"td[field=PrintOrder]").text() + L" ";
    }
    return out;
  }
  // Gives "number:place" for the stored orders, one without a number as ":0". In SQLite a NULL in
  // either column makes the joined text NULL and group_concat skips it, so such an order would
  // drop out of the result, not show as empty.
  std::string Stored() {
    return First("select group_concat(PrintCollectNO || ':' || PrintOrder, ' ') from g_trade_tradelist");
  }
  std::string Log() { return First("select group_concat(TradeID || ':' || OperatorID || ':' || LogDetail, ' ') "
                                   "from g_trade_log"); }
  // Builds rows numbered from 1, each with a count of 1 and no SellTotal; a test that needs money
  // sets it itself.
  static CollectGoodsRows Rows(int n) {
    CollectGoodsRows rows;
    for (int i = 1; i <= n; ++i) {
      json::value row = json::value::make_map();
      SetJsonRowField("SeqNO", row, json::value(i));
      SetJsonRowField("TradeGoodsName", row, json::value(L"货品" + std::to_wstring(i)));
      SetJsonRowField("SumCount", row, json::value(L"1"));
      rows.push_back(row);
    }
    return rows;
  }

  std::unique_ptr<DocumentPrintObject> listDoc_;
  element list_;
};

TEST_F(CollectBills, TemplateRendering) {
  struct Case {
    const char* what;
    CollectBillKind kind;
    std::string tpl;
    const wchar_t* message;  // null: renders
    int width, height, orientation;
  } cases[] = {
      {"80.55 mm are 805 tenths, landscape", CollectBillKind::Collect, kCollectTemplate, nullptr, 805, 1000, 2},
      {"sorting, portrait", CollectBillKind::Sorting, kSortingTemplate, nullptr, 1000, 800, 1},
      {"height 0", CollectBillKind::Collect, R"({"width":"100","height":"0"})", L"汇总单纸张大小未设置", 0, 0, 0},
      {"sorting without height", CollectBillKind::Sorting, R"({"width":"100"})", L"分拣单纸张大小未设置", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentPrintObject doc;
    ASSERT_TRUE(LoadPrintPage(doc, c.kind == CollectBillKind::Sorting
                                       ? L"trade/trade_print/sendbill_single_collect_print.html"
                                       : L"trade/trade_print/sendbill_collect_print.html"));
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message).Icon(win::MB_ICONWARNING);
    CollectBillTemplate tpl;
    EXPECT_EQ(RenderCollectBillTemplate(c.kind, ParseBillTemplate(std::string_view(c.tpl)), doc.root(), &tpl), !c.message);
    if (c.message) continue;
    EXPECT_EQ(tpl.paperWidth, c.width);
    EXPECT_EQ(tpl.paperHeight, c.height);
    EXPECT_EQ(tpl.orientation, c.orientation);
    // Takes the kind and no template. It agrees with the rendered result because the two good
    // cases use the same texts that SetUp stored.
    EXPECT_EQ(CollectBillOrientation(c.kind), c.orientation);
  }

  // an empty stored template gives the kind's message
  db_.Exec("delete from g_cfg_sys where CfgKey like 'trade_SendBill%Template'");
  // The stored templates are gone by now, so this part has to stay below the loop above, whose
  // orientation check asks by kind alone.
  for (bool sorting : {false, true}) {
    DocumentPrintObject doc;
    ASSERT_TRUE(LoadPrintPage(doc, L"trade/trade_print/sendbill_single_collect_print.html"));
    boxes_.ExpectMessageBox(win::IDOK)
        .Text(sorting ? L"分拣单打印模板未设置" : L"汇总单打印模板未设置")
        .Icon(win::MB_ICONWARNING);
    CollectBillTemplate tpl;
    EXPECT_FALSE(sorting ? RenderSortingTemplate(doc.root(), &tpl) : RenderCollectTemplate(doc.root(), &tpl));
  }
}

// The table loses its grid only for an explicit grid of 0; a missing entry keeps it. A column
// width reaches the header only when USE_TABLE_WIDTH is 1 and the column has a table_width: the
// second case lacks the first, the third lacks the second.
TEST_F(CollectBills, GridTableWidthFieldsAndHeaderValues) {
  struct Case {
    const char* what;
    std::string table;
    int useTableWidth;
    bool noGrid;
    std::wstring headerWidth;
  } cases[] = {
      {"grid 0 and the width used", R"({"grid":0,"rows":[{"field":"A","name":"a","hstyle":{"table_width":"30%"}}]})",
       1, true, L"30%"},
      {"grid missing, width not asked", R"({"rows":[{"field":"A","name":"a","hstyle":{"table_width":"30%"}}]})", 0,
       false, L""},
      {"grid 1", R"({"grid":1,"rows":[{"field":"A","name":"a"}]})", 1, false, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentPrintObject doc;
    ASSERT_TRUE(LoadPrintPage(doc, L"trade/trade_print/sendbill_collect_print.html"));
    const std::string text = R"({"width":"100","height":"100","USE_TABLE_WIDTH":)" +
                             std::to_string(c.useTableWidth) + R"(,"table":)" + c.table + "}";
    CollectBillTemplate tpl;
    ASSERT_TRUE(RenderCollectBillTemplate(CollectBillKind::Collect, ParseBillTemplate(std::string_view(text)), doc.root(), &tpl));
    const element table = tpl.block.find_first(L"table");
    EXPECT_EQ(table.has_attribute(L"no_grid"), c.noGrid);
    EXPECT_EQ(table.find_first(L"tr.header > td").get_style_attribute(L"width"), c.headerWidth);
    EXPECT_TRUE(tpl.rowTemplate.find_first(L"td[field=A]"));
  }

  // field kinds: captions as saved, no scale, no special kinds; StaticPicture on
  // collect bills only
  const std::string fields =
      R"({"width":"100","height":"100","title":{"rows":[{"fields":[)"
      R"({"field":"PrintOrder","name":"序号"},{"field":"TradeNO","name":"单号","barcode":1,"scale":"2"},)"
      R"({"field":"Memo","name":"","breplace":"true","replacename":"换"},{"field":"StaticPicture","name":"logo.png"},)"
      R"({"field":"Single","name":"独立","single":1,"width":"40%"}]}]}})";
  for (CollectBillKind kind : {CollectBillKind::Collect, CollectBillKind::Sorting}) {
    const bool sorting = kind == CollectBillKind::Sorting;
    SCOPED_TRACE(sorting ? "sorting" : "collect");
    DocumentPrintObject doc;
    ASSERT_TRUE(LoadPrintPage(doc, sorting ? L"trade/trade_print/sendbill_single_collect_print.html"
                                           : L"trade/trade_print/sendbill_collect_print.html"));
    CollectBillTemplate tpl;
    ASSERT_TRUE(RenderCollectBillTemplate(kind, ParseBillTemplate(std::string_view(fields)), doc.root(), &tpl));
    const element row = tpl.block.find_first(L"div[block] > div[row]");
    ASSERT_TRUE(row);
    std::vector<std::wstring> texts;
    for (const element& f : row.select_all(L":root > [attr]")) texts.push_back(f.text());
    // An ordinary field is a wrapper holding the caption with a full-width colon, then the div
    // that carries the field name. Hence the step up to the parent to read the caption.
    const element order = row.find_first(L"[attr] > div[field=PrintOrder]");
    ASSERT_TRUE(order);
    EXPECT_EQ(order.parent().child(0).text(), L"序号：");
    const element barcode = row.find_first(L"picture[barcode][field=TradeNO]");
    ASSERT_TRUE(barcode);
    EXPECT_FALSE(barcode.has_attribute(L"scale"));
    const element memo = row.find_first(L"[attr] > div[field=Memo]");
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo.parent().child(0).text(), L"：");  // never replaced, colon even without a caption
    // The same StaticPicture field becomes a picture on a collect bill and an ordinary field div
    // on a sorting bill, so these two checks are each other's opposite.
    EXPECT_EQ(static_cast<bool>(row.find_first(L"picture[single]")), !sorting);
    EXPECT_EQ(static_cast<bool>(row.find_first(L"div[field=StaticPicture]")), sorting);
    // With single set, the wrapper itself carries the field: its text is the name with no colon
    // added, and it takes the field's own width.
    const element single = row.find_first(L"[attr][field=Single]");
    ASSERT_TRUE(single);
    EXPECT_EQ(single.text(), L"独立");
    EXPECT_EQ(single.get_style_attribute(L"width"), L"40%");
  }
}

TEST_F(CollectBills, CollectPageSumsAndTheFirstHeaderElement) {
  DocumentPrintObject doc;
  ASSERT_TRUE(LoadPrintPage(doc, L"trade/trade_print/sendbill_collect_print.html"));
  CollectBillTemplate tpl;
  ASSERT_TRUE(RenderCollectTemplate(doc.root(), &tpl));
  CollectGoodsRows rows = Rows(2);
  SetJsonRowField("SellTotal", rows[0], json::value(L"12.75"));
  SetJsonRowField("SellTotal", rows[1], json::value(L"0.25"));
  const element list = doc.root().find_first(L"#trade_list");
  // Amounts arrive as text and are summed to two decimals: 12.75 + 0.25 gives "13.00", both as the
  // return value and in the TotalMoney field.
  EXPECT_EQ(FillCollectPage(list, tpl, rows, L"JH01", true), L"13.00");
  const element page = list.child(0);
  const std::vector<element> times = page.select_all(L"[field=PrintTime]");
  // PrintTime occurs in the title and again in the footer; the value goes into the first match
  // only, so the footer's stays empty.
  ASSERT_EQ(times.size(), 2u);
  EXPECT_FALSE(times[0].text().empty());
  EXPECT_TRUE(times[1].text().empty());
  EXPECT_EQ(page.find_first(L"[field=TotalMoney]").text(), L"13.00");
  EXPECT_EQ(page.find_first(L"[field=PrintCollectNO]").text(), L"JH01");
  EXPECT_EQ(page.find_first(L"[field=UserName]").text(), L"tester");
  // two goods rows and the forced sum row
  EXPECT_EQ(page.select_all(L"table tr:not(.header)").size(), 3u);
}

// 25 goods at MAX_ROWS 10 break into 10, 10 and 5, and each page adds its own sum row, so the
// first holds 11 non-header rows. With BUNSHOW_GOODS 1 the limit is ignored: all 25 rows go into
// one table with display none.
TEST_F(CollectBills, SortingPagesBreakByMaxRowsOrHideTheTable) {
  struct Case {
    const char* what;
    std::string tpl;
    std::vector<std::size_t> rowsPerPage;  // goods rows (the sum row apart)
    bool hidden;
  } cases[] = {
      {"10 rows a page", kSortingTemplate, {10, 10, 5}, false},
      {"goods hidden: one page", R"({"width":"100","height":"80","MAX_ROWS":10,"BUNSHOW_GOODS":1,)"
                                 R"("title":{"rows":[{"field":"PrintCollectNO","name":"号"}]},)"
                                 R"("table":{"rows":[{"field":"SeqNO","name":"序号"}]}})",
       {25}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentPrintObject doc;
    ASSERT_TRUE(LoadPrintPage(doc, L"trade/trade_print/sendbill_single_collect_print.html"));
    CollectBillTemplate tpl;
    ASSERT_TRUE(
        RenderCollectBillTemplate(CollectBillKind::Sorting, ParseBillTemplate(std::string_view(c.tpl)), doc.root(), &tpl));
    const element list = doc.root().find_first(L"#trade_list");
    // Orders 502 and 504 have different pickers, 钱拣货 and 孙拣货; the name from the lower id has to
    // appear on each page.
    BuildSortingPages(Rows(25), tpl.rowTemplate, list, tpl.block, L"JH07", {502, 504}, true);
    ASSERT_EQ(list.children_count(), c.rowsPerPage.size());
    for (unsigned i = 0; i < list.children_count(); ++i) {
      const element page = list.child(i);
      const element table = page.find_first(L"table");
      // goods rows plus the page's own sum row
      EXPECT_EQ(table.select_all(L"tr:not(.header)").size(), c.rowsPerPage[i] + 1) << "page " << i;
      EXPECT_EQ(page.find_first(L"[field=PrintCollectNO]").text(), L"JH07");
      if (const element picker = page.find_first(L"[field=OperatorName]")) {
        EXPECT_EQ(picker.text(), L"钱拣货");  // the first picker by order id
      }
      EXPECT_EQ(table.get_style_attribute(L"display") == L"none", c.hidden);
    }
    // SeqNO runs on across pages: after two pages of 10 the third starts at 21.
    if (c.rowsPerPage.size() == 3) {
      EXPECT_EQ(list.child(2).find_first(L"tr:not(.header) > td[field=SeqNO]").text(), L"21");
    }
  }
}

TEST_F(CollectBills, CollectPrintWritesAfterTheJob) {
  Put("trade_bSendBillCollectPreview", "0");
  // Places follow the order of this list, not the sorted ids: 503 gets 1, 501 gets 2 and 502 gets
  // 3. Read from 501 upward that is 2, 3, 1, while 504 and 505 keep place 0.
  std::vector<int> ids{503, 501, 502};
  ASSERT_TRUE(PrintCollectBill(ids, list_, nullptr));
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].docName, L"汇总单-NO1");
  EXPECT_EQ(Jobs()[0].settings.paperWidth, 805);
  const std::string text = PdfAllText(0);
  for (const char* piece : {"分拣杯", "分拣盘", "NO1", "配货"}) EXPECT_NE(text.find(piece), std::string::npos) << piece;
  EXPECT_EQ(Stored(), "NO1:2 NO1:3 NO1:1 :0 :0");
  EXPECT_EQ(Cells(), L"NO1:2 NO1:3 NO1:1 旧:0 旧:0 ");
  // the writes go in one transaction, after the job
  const auto writes = SqlHolding("PrintCollectNO=:PrintCollectNO");
  ASSERT_EQ(writes.size(), 3u);
  // The first write belongs to the first of ids: place 1, number NO1, order 503. The check also
  // fixes the order in which the values are bound.
  EXPECT_NE(writes[0].find("[=3:1] [=1:NO1] [=3:503]"), std::string::npos) << writes[0];
}

// Neither a cancelled printer choice nor a refused job may leave a collect number, a log line or a
// changed cell behind.
TEST_F(CollectBills, FailedOrCancelledPrintsWriteNothing) {
  struct Case {
    const char* what;
    bool sorting;
    bool cancelPrinter;
    bool failJob;
    const wchar_t* text;
  } cases[] = {
      {"collect: printer choice cancelled", false, true, false, L"打印机设置错误"},
      {"collect: job refused", false, false, true, kPrintJobFailedText},
      {"sorting: printer choice cancelled", true, true, false, L"打印机设置错误"},
      {"sorting: job refused", true, false, true, kPrintJobFailedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A sorting case leaves its places in the table. Without this reset the second sorting case
    // could pass on the places stored by the first.
    db_.Exec("update g_trade_tradelist set PrintOrder=0, PrintCollectNO=''");
    Put("show_printer_dlg", c.cancelPrinter ? "1" : "0");
    standIns.Register("select_printer", 2);
    service_->SetFailStartDoc(c.failJob);
    Put(c.sorting ? "trade_bSendBillSingleCollectPreview" : "trade_bSendBillCollectPreview", "0");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.text);
    std::vector<int> ids{501, 502};
    EXPECT_FALSE(c.sorting ? PrintSortingBills(ids, list_, nullptr) : PrintCollectBill(ids, list_, nullptr));
    // a sorting bill's places are stored while loading, nothing else
    EXPECT_EQ(Stored(), c.sorting ? ":1 :2 :0 :0 :0" : ":0 :0 :0 :0 :0");
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Cells(), L"旧:0 旧:0 旧:0 旧:0 旧:0 ");
  }
  service_->SetFailStartDoc(false);
}

// Prints from the preview in two tries: the refused first one must leave the window open and the
// log empty, and the second one prints.
TEST_F(CollectBills, SortingPreviewPrintsGroupsAndLogsThem) {
  // Two orders to a group: 501 and 502 become NO1, 503 and 504 become NO2, and 505 alone is NO3.
  // Places restart at 1 in each group.
  Put("trade_SortbillIncludeSendCount", "2");
  std::vector<int> ids{501, 502, 503, 504, 505};
  bool failedStaysOpen = false;
  // Queued before the call, since PrintSortingBills does not return until its preview has closed.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    // three groups on the preview, each with the first picker of the whole bill
    EXPECT_EQ(Find(w, L"#trade_list").children_count(), 3u);
    for (const element& p : Find(w, L"#trade_list").select_all(L":root > div"))
      EXPECT_EQ(p.find_first(L"[field=OperatorName]").text(), L"钱拣货");
    service_->SetFailStartDoc(true);
    boxes_.ExpectMessageBox(win::IDOK).Owner(w->hwnd()).Text(kPrintJobFailedText);
    htmlayout::input::Click(Find(w, L"#btn_print"));
    // Read between the two clicks, while the window should still be there. The flag starts false,
    // so the later check also fails if this task did not run.
    failedStaysOpen = FirstOpenWindow() == w && Log().empty();
    service_->SetFailStartDoc(false);
    htmlayout::input::Click(Find(w, L"#btn_print"));
  });
  EXPECT_TRUE(PrintSortingBills(ids, list_, nullptr));
  EXPECT_TRUE(failedStaysOpen);
  ASSERT_FALSE(Jobs().empty());
  const int last = static_cast<int>(Jobs().size()) - 1;
  EXPECT_EQ(Jobs()[last].docName, L"分拣单");
  EXPECT_GE(printtest::PdfPages(PdfOf(last)), 3);
  const std::string text = PdfAllText(last);
  // on paper each group names its own picker
  EXPECT_NE(text.find("孙拣货"), std::string::npos) << text;
  EXPECT_EQ(Stored(), "NO1:1 NO1:2 NO2:1 NO2:2 NO3:1");
  EXPECT_EQ(Cells(), L"NO1:1 NO1:2 NO2:1 NO2:2 NO3:1 ");
  // The 7 is the user id given to AddCurrentUserFunction in SetUp. There is one line per order,
  // with the number of its group.
  EXPECT_EQ(Log(),
            "501:7:打印分拣单，分拣单号：NO1 502:7:打印分拣单，分拣单号：NO1 503:7:打印分拣单，分拣单号：NO2 "
            "504:7:打印分拣单，分拣单号：NO2 505:7:打印分拣单，分拣单号：NO3");
}

// Cancelling a preview prints nothing and logs nothing, but sorting has by then stored the places
// it gave out while loading. With groups of two, 503 opens the second group, so the places read 1,
// 2, 1, and the numbers stay empty.
TEST_F(CollectBills, CancelledPreviewsKeepOnlyTheSortingPlaces) {
  Put("trade_SortbillIncludeSendCount", "2");
  for (bool sorting : {false, true}) {
    SCOPED_TRACE(sorting ? "sorting" : "collect");
    db_.Exec("update g_trade_tradelist set PrintOrder=0");
    PostGuiTask([&] { htmlayout::input::Click(Find(FirstOpenWindow(), L".btn_cancel")); });
    std::vector<int> ids{501, 502, 503};
    const bool printed = sorting ? PrintSortingBills(ids, list_, nullptr) : PrintCollectBill(ids, list_, nullptr);
    EXPECT_EQ(printed, sorting);  // the sorting entry answers true once its preview ran
    EXPECT_TRUE(Jobs().empty());
    EXPECT_EQ(Stored(), sorting ? ":1 :2 :1 :0 :0" : ":0 :0 :0 :0 :0");
    EXPECT_EQ(Log(), "");
  }
}

}  // namespace
