// The stock bill designers (stock-in, stock-out, transfer) on their pages: a session of
// drags, a column width and a bold field saved and reopened to the same text, the first
// save of an empty designer, the picture address they accept, and the template with
// its summary switch stored together.
#include <string>
#include <vector>

#include "printing/bill_designer/bill_designer_window.h"
#include "printing/bill_field_map/bill_field_map_window.h"
#include "app/binding/record_binding.h"
#include "services/bill_template/bill_template.h"
#include "tests/printing/bill_designer_fixture.h"

namespace qvtest {
namespace {

struct StockDesigner {
  const char* name;
  const char* key;
  const char* summaryKey;
  const wchar_t* field;  // a document field of its toolbox
  bool widths;
};
constexpr StockDesigner kStockDesigners[] = {
    {"StockinPrintTemplate", "print_stockin_data", "print_stockin_bshowcollect", L"WarehouseID", true},
    {"StockoutPrintTemplate", "print_stockout_data", "print_stockout_bshowcollect", L"OtherFee", true},
    {"StockTransferPrintTemplate", "print_stocktransfer_data", "print_stocktransfer_bshowcollect", L"InWarehouseID",
     false},
};

class StockBillDesignerTest : public BillDesignerTest {
 protected:
  json::value Saved(const char* key) { return ParseBillTemplate(Stored(key)); }
  static json::value TableColumns(const json::value& tpl) { return tpl.get_item("table").get_item("rows"); }
};

TEST_F(StockBillDesignerTest, ADragAWidthAndBoldAreSavedAndReopenUnchanged) {
  for (const StockDesigner& d : kStockDesigners) {
    SCOPED_TRACE(d.name);
    std::wstring shown;
    const int result = Run(d.name, nullptr, [&](CCoolWindow* w) {
      DragOnto(El(w, L"#tools [row]"), Block(w, 1));
      DragOnto(Tool(w, d.field), El(w, L"#panel [row]"));
      const element field = El(w, L"#panel [row]").child(0);
      shown = field.text();
      in::Click(field);
      in::Click(El(w, L"#btn_bold"));
      Tick();
      in::ChooseOption(El(w, L"#border_style"), json::value(L"dashed"));
      Tick();
      if (d.widths) {
        // width mode: the first column sized by its gripper
        in::Click(El(w, L"#btn_table_move"));
        element col = El(w, L"#panel [col=SeqNO]");
        const htmlayout::Rect icon = col.get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS);
        htmlayout::Document& doc = *col.document();
        const htmlayout::Point at = icon.center();
        in::MouseDown(doc, at);
        in::MouseMove(doc, {at.x + 40, at.y});
        in::MouseUp(doc, {at.x + 40, at.y});
      }
      SetCtrlBool(w, "#chk_bgoodslist_showcollect", true);
      Save(w);
    });
    ASSERT_EQ(result, 1);
    const std::string first = Stored(d.key);
    const json::value tpl = ParseBillTemplate(first);
    const json::value f = tpl.get_item("header").get_item("rows").get_item(0).get_item("fields").get_item(0);
    EXPECT_EQ(BillTemplateText(f, "field"), d.field) << first;
    EXPECT_NE(shown.find(L"：XXXX"), std::wstring::npos) << shown;
    EXPECT_EQ(BillTemplateText(f, "name") + L"：", shown.substr(0, shown.find(L"：") + 1));
    EXPECT_EQ(BillTemplateInt(f, "bold"), 1) << first;
    EXPECT_EQ(BillTemplateText(f, "border_style"), L"dashed") << first;
    EXPECT_EQ(Stored(d.summaryKey), "1");
    const json::value seq = TableColumns(tpl).get_item(0);
    EXPECT_EQ(BillTemplateText(seq, "field"), L"SeqNO");
    // widths exist on the stock-in and stock-out bills only
    EXPECT_EQ(BillTemplateText(seq.get_item("hstyle"), "table_width").empty(), !d.widths) << first;
    EXPECT_EQ(GetBillTemplateOption(tpl, kBillUseTableWidth), d.widths ? 1 : 0) << first;
    EXPECT_EQ(tpl.find_item(json::value("USE_TABLE_WIDTH")) != nullptr, d.widths) << first;
    // reopened and saved twice: the same text, widths exact
    Run(d.name, nullptr, [&](CCoolWindow* w) { Save(w); });
    EXPECT_EQ(Stored(d.key), first);
    Run(d.name, nullptr, [&](CCoolWindow* w) { Save(w); });
    EXPECT_EQ(Stored(d.key), first);
  }
}

TEST_F(StockBillDesignerTest, AnEmptyDesignerShowsEveryColumnAndSavesItsStartingPage) {
  for (const StockDesigner& d : kStockDesigners) {
    SCOPED_TRACE(d.name);
    std::wstring state;
    Run(d.name, nullptr, [&](CCoolWindow* w) {
      state = El(w, L"body").get_attribute(L"tabletd_move", L"-") + L"|" +
              std::to_wstring(GetCtrlBool(w, "#grid")) + L"|" +
              std::to_wstring(w->root().select_all(L"#tab_col_mnu li:checked").size() ==
                              El(w, L"#panel > [table]").children_count());
      if (d.widths) state += L"|" + std::to_wstring(GetCtrlBool(w, "#use_table_width"));
      Save(w);
    });
    EXPECT_EQ(state, d.widths ? L"false|1|1|1" : L"-|1|1");
    const json::value tpl = Saved(d.key);
    EXPECT_EQ(BillTemplateText(tpl, "width"), L"210");
    EXPECT_EQ(BillTemplateText(tpl, "height"), L"297");
    EXPECT_EQ(Stored(d.summaryKey), "0");
  }
  // a stored template without a height opens at 140 mm
  Store("print_stockin_data", R"({"width":"80.5","table":{"rows":[{"field":"GoodsName","name":"货品名称"}]}})");
  Run("StockinPrintTemplate", nullptr, [&](CCoolWindow* w) { Save(w); });
  EXPECT_EQ(BillTemplateText(Saved("print_stockin_data"), "width"), L"80.5");
  EXPECT_EQ(BillTemplateText(Saved("print_stockin_data"), "height"), L"140");
}

TEST_F(StockBillDesignerTest, OnlyAPictureFieldTakesAnAddressAndOnlyAStorableOne) {
  AnswerPrompts({L"http://example.com/a.png", L"../secret.png", L"C:\\logo.png", L" https://example.com/b.png ",
                 L"logo2.png"});
  for (const wchar_t* refused : {L"http", L"dots", L"drive"}) {
    (void)refused;
    ExpectBox(kBadPictureAddressText, false);
  }
  std::vector<std::wstring> seen;
  Run("StockoutPrintTemplate", nullptr, [&](CCoolWindow* w) {
    DragOnto(El(w, L"#tools [field=StaticPicture]"), Block(w, 0));
    DragOnto(Tool(w, L"Remark"), Block(w, 0));
    // a data field is no picture: the tool asks nothing
    in::Click(Block(w, 0).child(1));
    in::Click(El(w, L"#btn_set_picurl"));
    element pic = Block(w, 0).child(0);
    in::Click(pic);
    for (int i = 0; i < 5; ++i) {
      in::Click(El(w, L"#btn_set_picurl"));
      Tick();
      seen.push_back(pic.get_attribute(L"picurl", L""));
    }
    Save(w);
  });
  EXPECT_EQ(prompts_.size(), 5u);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"logo.png", L"logo.png", L"logo.png", L"https://example.com/b.png",
                                             L"logo2.png"}));
  const json::value f = Saved("print_stockout_data").get_item("title").get_item("rows").get_item(0);
  EXPECT_EQ(BillTemplateText(f, "name"), L"logo2.png");
  for (const wchar_t* a : {L"https://x/y.png", L"a.png", L"商品.jpg"}) EXPECT_TRUE(IsStorablePictureAddress(a)) << a;
  for (const wchar_t* a : {L"", L"https://", L"ftp://x/y", L".hidden", L"a/b.png", L"..\\b.png", L"file:x"})
    EXPECT_FALSE(IsStorablePictureAddress(a)) << a;
}

TEST_F(StockBillDesignerTest, TheTemplateAndItsSummarySwitchAreStoredTogether) {
  Store("print_stocktransfer_data", R"({"width":"100","height":"80","table":{"rows":[{"field":"GoodsName"}]}})");
  FailWhen("print_stocktransfer_bshowcollect");
  ExpectBox(L"保存失败", true);
  const int result = Run("StockTransferPrintTemplate", nullptr, [&](CCoolWindow* w) {
    DragOnto(El(w, L"#tools [field=StaticText]"), Block(w, 0));
    Save(w);
  });
  FailWhen("");
  EXPECT_NE(result, 1);
  // the failed switch took the new template back with it
  EXPECT_EQ(BillTemplateText(Saved("print_stocktransfer_data"), "width"), L"100");
  EXPECT_EQ(Saved("print_stocktransfer_data").get_item("title").get_item("rows").length(), 0);
}

TEST_F(StockBillDesignerTest, AStoredTemplateKeepsItsValueTypesThroughASave) {
  Store("print_stockin_data",
        R"({"width":"140.5","height":"99","USE_TABLE_WIDTH":0,)"
        R"("title":{"rows":[{"field":"StaticText","name":"入库单","width":"100.000000%","bold":true,"margin":2}]},)"
        R"j("header":{"rows":[{"fields":[{"field":"StockinNO","name":"入库单号(条码)","single":true,"barcode":true,)j"
        R"("width":"100.000000%"}],"border_style":"solid","padding":1}]},)"
        R"("table":{"grid":false,"rows":[{"field":"GoodsName","name":"货品名称","hstyle":{"italic":true,)"
        R"("table_width":"100.000000%"},"dstyle":{"text_align":"right"}}]}})");
  Run("StockinPrintTemplate", nullptr, [&](CCoolWindow* w) { Save(w); });
  const json::value tpl = Saved("print_stockin_data");
  EXPECT_TRUE(tpl.get_item("width").is_string());
  EXPECT_EQ(BillTemplateText(tpl, "width"), L"140.5");
  EXPECT_TRUE(GetJsonRowField(kBillUseTableWidth, tpl).is_int());
  const json::value text = tpl.get_item("title").get_item("rows").get_item(0);
  EXPECT_TRUE(text.get_item("bold").is_bool());
  EXPECT_TRUE(text.get_item("margin").is_int());
  EXPECT_EQ(BillTemplateInt(text, "margin"), 2);
  const json::value row = tpl.get_item("header").get_item("rows").get_item(0);
  EXPECT_EQ(BillTemplateText(row, "border_style"), L"solid");
  EXPECT_TRUE(row.get_item("padding").is_int());
  const json::value code = row.get_item("fields").get_item(0);
  EXPECT_TRUE(code.get_item("single").is_bool());
  EXPECT_TRUE(code.get_item("barcode").is_bool());
  EXPECT_EQ(BillTemplateText(code, "name"), L"入库单号(条码)");
  const json::value table = tpl.get_item("table");
  EXPECT_TRUE(table.get_item("grid").is_bool());
  EXPECT_EQ(BillTemplateInt(table, "grid"), 0);
  const json::value col = TableColumns(tpl).get_item(0);
  EXPECT_TRUE(col.get_item("hstyle").get_item("italic").is_bool());
  EXPECT_EQ(BillTemplateText(col.get_item("hstyle"), "table_width"), L"100.000000%");
  EXPECT_EQ(BillTemplateText(col.get_item("dstyle"), "text_align"), L"right");
}

TEST_F(StockBillDesignerTest, AReplacedCaptionIsStoredAndSettingItBackRemovesIt) {
  std::wstring answer = L"品名", offered;
  standIns.Register("CBillFieldMapWindow", 1, [&](const StandInRun&, void* param) {
    offered.clear();
    for (BillFieldCaption& c : *static_cast<std::vector<BillFieldCaption>*>(param)) {
      offered += c.caption + L"=" + c.newCaption + L";";
      if (c.caption == L"货品名称") c.newCaption = answer;
    }
  });
  Run("StockinPrintTemplate", nullptr, [&](CCoolWindow* w) {
    DragOnto(Tool(w, L"TheCause"), Block(w, 1));
    DragOnto(El(w, L"#tools [barcode]"), Block(w, 1));
    in::Click(El(w, L"#btn_set_filed_display"));
    Save(w);
  });
  // the barcode is not offered, the dropped field and the columns are
  EXPECT_EQ(offered.rfind(L"入库原因=入库原因;序号=序号;", 0), 0u) << offered;
  EXPECT_EQ(offered.find(L"条码)"), std::wstring::npos) << offered;
  json::value col = TableColumns(Saved("print_stockin_data")).get_item(4);
  EXPECT_EQ(BillTemplateText(col, "name"), L"货品名称");
  EXPECT_EQ(BillTemplateText(col, "breplace"), L"true");
  EXPECT_EQ(BillTemplateText(col, "replacename"), L"品名");

  answer = L"货品名称";
  Run("StockinPrintTemplate", nullptr, [&](CCoolWindow* w) {
    in::Click(El(w, L"#btn_set_filed_display"));
    Save(w);
  });
  EXPECT_NE(offered.find(L"货品名称=品名;"), std::wstring::npos) << offered;
  col = TableColumns(Saved("print_stockin_data")).get_item(4);
  EXPECT_FALSE(col.get_item("breplace").is_string());
  EXPECT_FALSE(col.get_item("replacename").is_string());
}

TEST_F(StockBillDesignerTest, HiddenColumnsKeepTheirPlacesAndAllHiddenIsRefused) {
  Store("print_stockin_data",
        R"({"width":"210","height":"297","table":{"rows":[{"field":"GoodsCount","name":"入库数量"},null,)"
        R"({"field":"NoSuchColumn","name":"x"},{"field":"GoodsName","name":"货品名称","breplace":"true",)"
        R"("replacename":"批次"}]}})");
  std::wstring cols;
  Run("StockinPrintTemplate", nullptr, [&](CCoolWindow* w) {
    cols = Columns(w);
    Save(w);
  });
  EXPECT_EQ(cols, L"GoodsCount,GoodsName");
  const json::value rows = TableColumns(Saved("print_stockin_data"));
  ASSERT_EQ(rows.length(), 4);
  EXPECT_EQ(BillTemplateText(rows.get_item(0), "field"), L"GoodsCount");
  EXPECT_FALSE(rows.get_item(1).is_map());
  EXPECT_EQ(BillTemplateText(rows.get_item(3), "replacename"), L"批次");
  EXPECT_EQ(BillTemplateText(rows.get_item(3), "name"), L"货品名称");

  const std::string before = Stored("print_stockin_data");
  ExpectBox(L"表格至少选择一列！", true);
  Run("StockinPrintTemplate", nullptr, [&](CCoolWindow* w) {
    for (const element& c : El(w, L"#panel > [table]").select_all(L":root > div")) c.set_attribute(L"hide", L"true");
    Save(w);
  });
  EXPECT_EQ(Stored("print_stockin_data"), before);
}

}  // namespace
}  // namespace qvtest
