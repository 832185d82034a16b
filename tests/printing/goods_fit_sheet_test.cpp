// Combination-pack detail sheets: wrapped columns and the spanning column, sheets
// split by rows, the template's page options, loading with its refusals, and the
// sheets printed on the PDF printer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/print/html_print.h"
#include "platform/htmlayout/input.h"
#include "printing/goodsfit_print/goodsfit_print.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_template/bill_template.h"
#include "services/goods_fit_sheet/goods_fit_sheet.h"
#include "tests/printing/document_print_fixture.h"

namespace {

using htmlayout::dom::element;
using qvtest::DocumentPrintTest;
using qvtest::Find;

// A template of n columns (C0, C1 ...; "SeqNO" first), the options given.
std::string FitTemplate(int n, int wrap, int maxRows, const std::string& extra = "") {
  std::string cols;
  // For n = 3 the columns are SeqNO, C1 and C2.
  for (int i = 0; i < n; ++i) {
    if (i) cols += ",";
    cols += i == 0 ? R"({"field":"SeqNO","name":"序号"})"
                   : "{\"field\":\"C" + std::to_string(i) + "\",\"name\":\"列" + std::to_string(i) + "\"}";
  }
  // The extra text is pasted in as it stands right after MAX_ROWS_FIT, so it must be empty or
  // begin with a comma, as in ,"nopage_break":1.
  return "{\"width\":\"100\",\"height\":\"80\",\"WRAP_COLS\":" + std::to_string(wrap) +
         ",\"MAX_ROWS_FIT\":" + std::to_string(maxRows) + extra +
         ",\"title\":{\"rows\":[{\"field\":\"GoodsName\",\"name\":\"组合装\"},{\"field\":\"Remark\",\"name\":"
         "\"备注\"}]}"
         ",\"table\":{\"rows\":[" +
         cols + "]}}";
}

// Renders templates into a print page held by the fixture and fills it from maps built in memory,
// so the sheet layout can be tested without stored packs. tpl_ describes the page in doc_ and is
// only meaningful after Render has returned true.
class GoodsFitSheet : public DocumentPrintTest {
 protected:
  // The print page with the template rendered; false when rendering refused.
  bool Render(const std::string& tplText) {
    // Each call starts from a freshly loaded page, so sheets and attributes of the previous
    // template cannot show up in the next check.
    doc_ = std::make_unique<htmlayout::CCoolPrint>();
    // EXPECT is used since ASSERT needs a function returning void.
    EXPECT_TRUE(LoadPrintPage(*doc_, L"trade/trade_print/trade_sendbill_print_new.html"));
    return RenderGoodsFitTemplate(doc_->root(), ParseBillTemplate(std::string_view(tplText)), &tpl_);
  }
  element List() const { return doc_->root().find_first(L"#trade_list"); }

  // A pack of `rows` detail rows (and its info row) in the maps.
  void AddPack(int id, int rows) {
    // The info row is replaced when an id is added again, but detail rows are appended, so clear
    // the maps before reusing an id. With rows = 0 the pack gets an info row and no entry in
    // detail_.
    json::value pack = json::value::make_map();
    SetJsonRowField("GoodsID", pack, json::value(id));
    SetJsonRowField("GoodsName", pack, json::value(L"套装" + std::to_wstring(id)));
    info_[id] = pack;
    for (int i = 1; i <= rows; ++i) {
      json::value r = json::value::make_map();
      SetJsonRowField("SeqNO", r, json::value(i));
      SetJsonRowField("C1", r, json::value(L"货品" + std::to_wstring(i)));
      detail_[id].push_back(r);
    }
  }

  std::unique_ptr<htmlayout::CCoolPrint> doc_;
  GoodsFitSheetTemplate tpl_;
  GoodsFitInfoMap info_;
  GoodsFitDetailMap detail_;
};

// "6+4/9x3": first line 6 cells, second 4, column 9 spanning 3.
std::wstring Shape(const element& headerOwner) {
  std::wstring out;
  // Each header line adds its number of cells, with + between lines.
  for (const element& tr : headerOwner.select_all(L"tr.header")) {
    if (!out.empty()) out += L"+";
    out += std::to_wstring(tr.children_count());
  }
  // Spanning cells follow in document order as /field x span. When no cell spans, nothing is added
  // and the text is just "5+5".
  for (const element& td : headerOwner.select_all(L"td[colspan]"))
    out += L"/" + td.get_attribute(L"field", L"") + L"x" + td.get_attribute(L"colspan", L"");
  return out;
}

TEST_F(GoodsFitSheet, WrappedColumnsAndTheSpanningColumn) {
  // The last cell of the shorter line spans what is missing to the longer one. With 10 columns and
  // wrap 6 the lines hold 6 and 4 cells, so C9 spans 6 - 3 = 3. With wrap 3 they hold 3 and 7, so
  // C2 spans 7 - 2 = 5. Equal lines need no span, a lone first cell (wrap 1) gets none, and wrap 0
  // keeps one line.
  struct Case {
    int n, wrap;
    const wchar_t* header;  // header lines and spanning column
    unsigned dataLines;     // rows of one detail row
  } cases[] = {
      {10, 6, L"6+4/C9x3", 2}, {10, 3, L"3+7/C2x5", 2}, {10, 5, L"5+5", 2},
      {5, 1, L"1+4", 2},       {10, 0, L"10", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " wrap " + std::to_string(c.wrap));
    ASSERT_TRUE(Render(FitTemplate(c.n, c.wrap, 0)));
    EXPECT_EQ(Shape(tpl_.block.find_first(L"table")), c.header);
    // the data row template is shaped like the header: same cells, same span
    if (c.dataLines == 2) {
      // A wrapped detail row is a tbody holding two lines, so that it can be repeated as one unit;
      // an unwrapped one is a plain tr.
      ASSERT_EQ(tpl_.rowTemplate.tag(), L"tbody");
      ASSERT_EQ(tpl_.rowTemplate.children_count(), 2u);
      // The two lines together hold every column exactly once: 6 + 4 = 10.
      EXPECT_EQ(tpl_.rowTemplate.child(0).children_count() + tpl_.rowTemplate.child(1).children_count(),
                static_cast<unsigned>(c.n));
    } else {
      EXPECT_EQ(tpl_.rowTemplate.tag(), L"tr");
    }
    std::wstring dataSpan;
    for (const element& td : tpl_.rowTemplate.select_all(L"td[colspan]"))
      dataSpan += L"/" + td.get_attribute(L"field", L"") + L"x" + td.get_attribute(L"colspan", L"");
    const std::wstring header = c.header;
    // The expected span is the header text from its slash on. Without a slash find gives npos, and
    // substr would throw on that, so min moves the start to the end of the string and yields an
    // empty text.
    EXPECT_EQ(dataSpan, header.substr(std::min(header.find(L'/'), header.size())));
  }
}

TEST_F(GoodsFitSheet, RowsPerSheetSplitAPackAndNumberOn) {
  // 25 rows at 10 a sheet make 10, 10 and 5. A limit of 0 means no split, and a limit equal to the
  // row count must not add an empty sheet at the end.
  struct Case {
    int maxRows;
    std::vector<int> sheets;
  } cases[] = {{10, {10, 10, 5}}, {0, {25}}, {25, {25}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxRows);
    ASSERT_TRUE(Render(FitTemplate(3, 0, c.maxRows)));
    // AddPack appends detail rows, so without clearing, the second case would have 50 rows.
    info_.clear();
    detail_.clear();
    AddPack(31, 25);
    FillGoodsFitDetailSheet(List(), tpl_.block, 31, detail_, tpl_.rowTemplate, info_);
    std::vector<int> sizes;
    std::wstring numbers;
    for (unsigned i = 0; i < List().children_count(); ++i) {
      element sheet = List().child(i);
      // every sheet repeats the pack's fields and the header
      EXPECT_EQ(sheet.find_first(L"[block] [field=GoodsName]").text(), L"套装31");
      EXPECT_EQ(sheet.select_all(L"tr.header").size(), 1u);
      // The repeated header line is left out, so the size counts detail rows only.
      const auto rows = sheet.select_all(L"tr:not(.header)");
      sizes.push_back(static_cast<int>(rows.size()));
      for (const element& r : rows) numbers += r.find_first(L"[field=SeqNO]").text() + L",";
    }
    EXPECT_EQ(sizes, c.sheets);
    // SeqNO runs on from sheet to sheet: the second sheet starts at 11, not at 1 again.
    std::wstring expected;
    for (int i = 1; i <= 25; ++i) expected += std::to_wstring(i) + L",";
    EXPECT_EQ(numbers, expected);
  }
}

TEST_F(GoodsFitSheet, TemplateOptions) {
  // orientation: only the exact word
  ASSERT_TRUE(Render(FitTemplate(3, 0, 0, R"(,"print_style":"LANDSCAPE")")));
  // The call takes no argument and answers for the template rendered last, so each check directly
  // follows its Render. The lower-case word falls back to 1.
  EXPECT_EQ(GoodsFitPrintOrientation(), 2);
  ASSERT_TRUE(Render(FitTemplate(3, 0, 0, R"(,"print_style":"landscape")")));
  EXPECT_EQ(GoodsFitPrintOrientation(), 1);

  // table width: centred only when asked and neither 0 nor 100
  struct Width {
    const char* width;
    int use;
    const wchar_t* css;
    const wchar_t* left;
  } widths[] = {{"80", 1, L"80%", L"10%"},
                {"75%", 1, L"75%", L"12.5%"},
                {"100", 1, L"100%", L""},
                {"0", 1, L"100%", L""},
                {"80", 0, L"100%", L""}};  // 100%: the page's own
  for (const Width& w : widths) {
    SCOPED_TRACE(w.width);
    std::string t = FitTemplate(3, 0, 0, ",\"USE_TABLE_WIDTH\":" + std::to_string(w.use));
    // Puts the width in as the table's first key by replacing the 9 characters of "table":{ with
    // the same text plus the width. FitTemplate has no parameter for keys inside the table.
    t.replace(t.find("\"table\":{"), 9, std::string("\"table\":{\"width\":\"") + w.width + "\",");
    ASSERT_TRUE(Render(t));
    element table = tpl_.block.find_first(L"table");
    EXPECT_EQ(table.get_style_attribute(L"width"), w.css);
    EXPECT_EQ(table.get_style_attribute(L"left"), w.left);
  }

  // font family, page breaks, grid
  ASSERT_TRUE(Render(FitTemplate(3, 0, 0, R"(,"font-family":"楷体","nopage_break":1)")));
  EXPECT_EQ(List().get_style_attribute(L"font-family"), L"楷体");
  EXPECT_FALSE(List().has_attribute(L"page_break"));
  ASSERT_TRUE(Render(FitTemplate(3, 0, 0)));
  // Page breaks are on unless the template turns them off. The grid likewise stays when the
  // template does not mention it.
  EXPECT_TRUE(List().has_attribute(L"page_break"));
  EXPECT_FALSE(tpl_.block.find_first(L"table").has_attribute(L"no_grid"));
}

// A width of 0.05 mm is less than a tenth of a millimetre and is refused just like a missing one,
// with the same text.
TEST_F(GoodsFitSheet, RefusedTemplates) {
  struct Case {
    const char* stored;  // null: no row
    const wchar_t* text;
  } cases[] = {
      {nullptr, L"组合装详单模板未设置"},
      {R"({"height":"80","table":{"rows":[]}})", L"组合装详单纸张大小未设置"},
      {R"({"width":"0.05","height":"80","table":{"rows":[]}})", L"组合装详单纸张大小未设置"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    db_.Exec("delete from g_cfg_sys where CfgKey='Goods_Fit_DetailTemplate'");
    if (c.stored) SetSys("Goods_Fit_DetailTemplate", c.stored);
    // Every case gets its own page and template object, so nothing rendered for one case can
    // satisfy the next.
    htmlayout::CCoolPrint doc;
    ASSERT_TRUE(LoadPrintPage(doc, L"trade/trade_print/trade_sendbill_print_new.html"));
    boxes_.ExpectMessageBox(win::IDOK).Owner(nullptr).Text(c.text).Icon(win::MB_ICONWARNING);
    GoodsFitSheetTemplate tpl;
    EXPECT_FALSE(BuildGoodsFitDetailPage(doc.root(), &tpl));
  }
  // A failed read must be told apart from a template that is not set. Its box starts with 操作失败:
  // and goes on with the error, so only the prefix is compared.
  FailWhen("Goods_Fit_DetailTemplate");
  htmlayout::CCoolPrint doc;
  ASSERT_TRUE(LoadPrintPage(doc, L"trade/trade_print/trade_sendbill_print_new.html"));
  boxes_.ExpectMessageBox(win::IDOK).Owner(nullptr).Icon(win::MB_ICONWARNING);
  GoodsFitSheetTemplate tpl;
  EXPECT_FALSE(BuildGoodsFitDetailPage(doc.root(), &tpl));
  EXPECT_EQ(boxes_.Boxes().back().text.rfind(L"操作失败:", 0), 0u)
      << qv::WideToUtf8(boxes_.Boxes().back().text);
}

// Pack 31 of 25 components (the last one's Remark with an escaped line break), pack
// 32 of 3, pack 33 without components.
class GoodsFitPacks : public GoodsFitSheet {
 protected:
  void SetUp() override {
    GoodsFitSheet::SetUp();
    // The doubled backslashes store the four characters \r\n in the Remark, not a real line break.
    // Turning them into one is the loader's work, which the loading test checks.
    std::string sql =
        "insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName, PriceDetail, ClassID, BrandID, Remark) "
        "values "
        "(31, 'FIT-25', '大套装', 199, 1, 1, '第一行\\r\\n第二行'), (32, 'FIT-3', '小套装', 99.5, 1, 1, ''),"
        "(33, 'FIT-0', '空套装', 10, 1, 1, '');";
    // Components get ids 101 to 125, with the goods id equal to the spec id. The first three also
    // go into pack 32, so both packs share goods but have different counts.
    for (int i = 1; i <= 25; ++i) {
      const std::string id = std::to_string(100 + i);
      sql += "insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName) values (" + id + ", 'G" + id +
             "', '货品" + id + "');insert into g_goods_goodsspec(SpecID, GoodsID, SpecName) values (" + id +
             ", " + id + ", '规格" + id +
             "');insert into g_goods_fitdetail(FitID, SpecID, GoodsCount) values (31, " + id + ", 2);";
      if (i <= 3)
        sql += "insert into g_goods_fitdetail(FitID, SpecID, GoodsCount) values (32, " + id + ", 1.5);";
    }
    db_.Exec(sql);
    // At 10 rows a sheet, pack 31 takes three sheets and pack 32 one, which gives the four pages
    // expected below.
    SetSys("Goods_Fit_DetailTemplate",
           R"({"width":"100","height":"120","WRAP_COLS":0,"MAX_ROWS_FIT":10,)"
           R"("title":{"rows":[{"fields":[{"field":"GoodsNO","name":"编号","width":"50%"},)"
           R"({"field":"GoodsName","name":"名称","width":"50%"}]},{"field":"Remark","name":"备注"}]},)"
           R"("table":{"border_style":"solid","rows":[{"field":"SeqNO","name":"序号"},)"
           R"({"field":"GoodsName","name":"货品"},{"field":"GoodsCount","name":"数量"}]}})");
  }
};

TEST_F(GoodsFitPacks, LoadingNumbersRowsAndUnescapesTheRemark) {
  GoodsFitInfoMap info;
  GoodsFitDetailMap detail;
  // The ids are not in ascending order; the IN list checked below keeps the caller's order.
  std::vector<int> ids{32, 31};
  ASSERT_TRUE(LoadGoodsFitPrintData(ids, info, detail));
  ASSERT_EQ(detail[31].size(), 25u);
  // SeqNO starts at 1 for each pack, though one statement loads the rows of both: index 24 of pack
  // 31 is number 25, and pack 32 begins at 1 again.
  EXPECT_EQ(GetJsonRowField("SeqNO", detail[31][24]).get(0), 25);
  EXPECT_EQ(GetJsonRowField("SeqNO", detail[32][0]).get(0), 1);
  EXPECT_EQ(GetJsonRowField("Remark", info[31]).get_chars(), L"第一行\r\n第二行");
  // one statement per kind for the whole list, the ids inlined as integers only
  const auto sql = SqlHolding("g_goods_fitdetail fd");
  ASSERT_EQ(sql.size(), 1u);
  EXPECT_NE(sql[0].find("IN (32,31)"), std::string::npos);

  struct Refusal {
    std::vector<int> ids;
    const char* fail;
    const wchar_t* text;
  } refusals[] = {
      {{31, 33, 32}, nullptr, L"包含货品明细为空的组合装,无法进行打印!"},
      {{31}, "g_goods_goodsclass", L"加载组合装信息失败!"},
      {{31}, "g_goods_fitdetail fd", L"加载组合装详细信息失败!"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(qv::WideToUtf8(r.text));
    if (r.fail) FailWhen(r.fail);
    boxes_.ExpectMessageBox(win::IDOK).Owner(nullptr).Text(r.text);
    GoodsFitInfoMap i2;
    GoodsFitDetailMap d2;
    EXPECT_FALSE(LoadGoodsFitPrintData(r.ids, i2, d2));
    FailWhen("");
  }
  GoodsFitInfoMap i3;
  GoodsFitDetailMap d3;
  EXPECT_FALSE(LoadGoodsFitPrintData({}, i3, d3));  // no ids: no message
}

TEST_F(GoodsFitPacks, PrintAtOncePrintsEverySheet) {
  Put("goods_fit_print_Preview", "0");
  std::vector<int> ids{31, 32};
  ASSERT_TRUE(PrintGoodsFitDetail(ids, nullptr));
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].docName, L"组合装详单");
  // three sheets of the large pack and one of the small, each on its own page
  EXPECT_EQ(printtest::PdfPages(PdfOf(0)), 4);
  const std::string text = PdfAllText(0);
  // the remark's line break is kept: its second line starts a line of its own
  const std::string words = printtest::Shell("pdftotext -bbox -f 1 -l 1 " + printtest::Quote(PdfOf(0)) + " -");
  // Finds the word, then searches backwards for the nearest yMin=" before it, which belongs to the
  // same word element. The 6 skips those characters to reach the number. A word that is not on the
  // page gives -1.
  auto top = [&](const std::string& word) {
    const size_t at = words.find(">" + word + "</word>");
    const size_t y = at == std::string::npos ? at : words.rfind("yMin=\"", at);
    return y == std::string::npos ? -1.0 : std::atof(words.c_str() + y + 6);
  };
  // A y value grows down the page, so the second line must lie more than 5 units below the first.
  // If 第二行 is missing, its -1 fails the comparison too.
  EXPECT_GT(top("第二行"), top("备注：第一行") + 5) << words;
  EXPECT_NE(text.find("货品125"), std::string::npos);
  EXPECT_NE(text.find("小套装"), std::string::npos);

  // the preview prints on its button, on the send-bill printer's paper, and ends with 1
  Put("goods_fit_print_Preview", "1");
  PostGuiTask([&] { htmlayout::input::Click(Find(FirstOpenWindow(), L"#btn_print")); });
  EXPECT_TRUE(PrintGoodsFitDetail(ids, nullptr));
  ASSERT_EQ(Jobs().size(), 2u);
  EXPECT_EQ(printtest::PdfPages(PdfOf(1)), 4);
}

TEST_F(GoodsFitPacks, SheetsShareAPageWithoutPageBreaks) {
  SetSys("Goods_Fit_DetailTemplate",
         R"({"width":"100","height":"297","nopage_break":1,"MAX_ROWS_FIT":0,)"
         R"("title":{"rows":[{"field":"GoodsName","name":"名称"}]},)"
         R"("table":{"rows":[{"field":"SeqNO","name":"序号"},{"field":"GoodsName","name":"货品"}]}})");
  // The id list decides how many sheets there are: the same pack three times gives three sheets,
  // although the maps hold it once.
  std::vector<int> ids{32, 32, 32};
  GoodsFitInfoMap info;
  GoodsFitDetailMap detail;
  ASSERT_TRUE(LoadGoodsFitPrintData(ids, info, detail));
  // Prints straight from the loaded maps, without going through the preview switch.
  ASSERT_TRUE(PrintGoodsFitDetailNow(info, detail, nullptr, ids));
  EXPECT_EQ(printtest::PdfPages(PdfOf(0)), 1);

  // the preview separates them all the same
  bool separated = false;
  standIns.Register("select_printer", 1, [](const qvtest::StandInRun&, void*) {});
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    element list = Find(w, L"#trade_list");
    // The count is tested first, so child(1) is only read when it exists. It is the second sheet,
    // the first one that needs a break before it.
    separated =
        list.children_count() == 3 && list.child(1).get_style_attribute(L"page-break-before") == L"always";
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  // Closing the window without pressing print makes the call return false.
  EXPECT_FALSE(PrintGoodsFitDetail(ids, nullptr));
  EXPECT_TRUE(separated);
}

}  // namespace
