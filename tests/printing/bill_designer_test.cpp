// The bill template designers on their real pages: dragging toolbox fields and columns,
// the selection and style toolbar, saving and reopening over the peer's g_cfg_sys, the
// caption dialog, and the arrival-order designer's own rules.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clock.h"
#include "platform/win/headless.h"
#include "printing/bill_designer/bill_designer_window.h"
#include "printing/bill_field_map/bill_field_map_window.h"
#include "printing/waybill_page_setting/bill_page_setting_window.h"
#include "services/bill_template/bill_template.h"
#include "support/test_paths.h"
#include "tests/printing/bill_designer_fixture.h"

namespace qvtest {
namespace {

// The first two keys also stand in kUpsertedBillTemplateKeys, so their saves pass through the
// fixture's SQLite rewrite; the arrival order's key is not in that list.
constexpr const char* kProcessKey = "goods_ProcessPrint_Template";
constexpr const char* kReturnKey = "purchase_ReturnBillTemplate";
constexpr const char* kAOrderKey = "print_purchase_aorder_data";





// One session does all the drags. What the checks need is copied into plain strings and numbers
// inside the callback, since the page is gone once Run returns.
TEST_F(BillDesignerTest, DragsCopyToolboxItemsIntoBlocksAndRowsAndMoveColumns) {
  std::wstring title, header, toolbox, cols;
  unsigned toolUid = 0, copyUid = 0;
  std::wstring copyTab, copyCaption, colTab;
  size_t fieldsBefore = 0, fieldsAfterRefused = 0;
  Run("GoodsProcessPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    // Taken before the drag, to show later that the block holds a new element and not the toolbox
    // item itself.
    toolUid = Tool(w, L"ProcessName").uid();
    DragOnto(Tool(w, L"ProcessName"), Block(w, 0));
    element copy = Block(w, 0).child(0);
    ASSERT_TRUE(copy);
    copyUid = copy.uid();
    copyTab = copy.get_attribute(L"tabindex", L"");
    copyCaption = copy.child(0).text();
    // dropped left of the field's middle: placed before it
    const htmlayout::Rect r = copy.get_location();
    // Two pixels from the left edge is well inside the left half, so UserName lands ahead of
    // ProcessName although it is dropped second.
    const htmlayout::Point before{r.left + 2, (r.top + r.bottom) / 2};
    DragOnto(Tool(w, L"UserName"), Block(w, 0), &before);
    DragOnto(El(w, L"#tools [row]"), Block(w, 1));
    DragOnto(Tool(w, L"OtherFee"), El(w, L"#panel [row]"));
    // Counted after the accepted drops and again after the two refused ones; equal counts mean
    // that neither refused drop left a copy behind.
    fieldsBefore = El(w, L"#panel").select_all(L"[field]").size();
    // a field is no column, and the toolbox takes nothing
    DragOnto(Tool(w, L"Remark"), El(w, L"#panel [col=GoodsName] > div"));
    DragOnto(Tool(w, L"Remark"), Tool(w, L"PrintTime"));
    fieldsAfterRefused = El(w, L"#panel").select_all(L"[field]").size();
    // a column dropped right of GoodsName's middle goes after it
    const htmlayout::Rect g = El(w, L"#panel [col=GoodsName]").get_location();
    // Two pixels from the right edge picks the right half. SeqNO starts as the first column and
    // ends between GoodsName and SpecName, while the other columns keep their order.
    const htmlayout::Point right{g.right - 2, g.top + 5};
    DragOnto(El(w, L"#panel [col=SeqNO] > div"), El(w, L"#panel [col=GoodsName]"), &right);
    cols = Columns(w);
    // The fallback "-" tells a column with no tabindex at all from one whose tabindex is empty.
    colTab = El(w, L"#panel [col=SeqNO]").get_attribute(L"tabindex", L"-");
    for (int b : {0, 1}) {
      std::wstring& out = b == 0 ? title : header;
      // The joined selector returns rows and fields in page order. A row has no field attribute,
      // so the fallback "row" marks it, and a row holding OtherFee reads as "row,OtherFee".
      for (const element& e : Block(w, b).select_all(L"[field],[row]"))
        out += (out.empty() ? L"" : L",") + e.get_attribute(L"field", L"row");
    }
    toolbox = std::to_wstring(El(w, L"#tools").select_all(L"[field]").size());
  });
  EXPECT_EQ(title, L"UserName,ProcessName");
  EXPECT_EQ(header, L"row,OtherFee");
  EXPECT_NE(copyUid, toolUid);
  // the designer's drop step ran on the copy
  EXPECT_EQ(copyTab, L"10");
  EXPECT_EQ(copyCaption, L"加工名称：");
  EXPECT_EQ(toolbox, L"7");  // 5 fields, the picture and the static text stay
  EXPECT_EQ(fieldsAfterRefused, fieldsBefore);
  EXPECT_EQ(cols, L"bProduct,SpecBarCode,GoodsNO,GoodsName,SeqNO,SpecName,SpecCode,Number");
  EXPECT_EQ(colTab, L"-");  // a moved column is left as the engine placed it
}

// Checks the exact stored text, the order of the requests and where each setting goes, then opens
// and saves once more to show that loading loses nothing.
TEST_F(BillDesignerTest, AProcessingOrderSessionSavesTheStyledLayoutAndReopensToTheSameText) {
  std::wstring toolbarAfterRefocus;
  const int result = Run("GoodsProcessPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    DragOnto(Tool(w, L"ProcessName"), Block(w, 0));
    DragOnto(El(w, L"#tools [row]"), Block(w, 1));
    DragOnto(Tool(w, L"OtherFee"), El(w, L"#panel [row]"));
    DragOnto(Tool(w, L"Remark"), El(w, L"#panel [row]"));
    // The toolbar works on the selected field, and a click is what selects it; the drop before
    // does not.
    in::Click(El(w, L"#panel [row] > [field=OtherFee]"));
    in::ChooseOption(El(w, L"#sel_font_size"), json::value(L"pt12"));
    // A toolbar step leaves a refocus timer behind. Running it after each step gives the field its
    // focus back before the next one, as a user slower than 10 ms would see it.
    Tick();
    in::Click(El(w, L"#btn_bold"));
    Tick();
    in::Click(El(w, L"[name=text_align][value=center]"));
    Tick();
    in::ChooseOption(El(w, L"#border_style"), json::value(L"dashed"));
    Tick();
    in::Click(El(w, L"#margin_plus"));
    Tick();
    // The field starts without a margin, so two steps of 1 mm give the "margin":2 stored below.
    in::Click(El(w, L"#margin_plus"));
    Tick();
    // the refocus put the field back without touching the toolbar
    toolbarAfterRefocus = GetCtrlText(w, "#sel_font_size") + L"|" + std::to_wstring(GetCtrlBool(w, "#btn_bold")) +
                          L"|" + GetCtrlText(w, "#border_style");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(toolbarAfterRefocus, L"pt12|1|dashed");
  const std::string saved = Stored(kProcessKey);
  // Compared as whole text so that key order and left-out keys count too. The option pt12 is
  // stored as "12pt", the caption loses its trailing colon, and Remark, which was not styled, has
  // no keys beyond field, name and width.
  EXPECT_EQ(saved,
            R"({"width":"210","height":"140","title":{"rows":[{"field":"ProcessName","name":"加工名称","width":)"
            R"("100.000000%"}],"margin":2},"header":{"rows":[{"fields":[{"field":"OtherFee","name":"加工费用",)"
            R"("width":"49.749373%","font_size":"12pt","text_align":"center","bold":true,"border_style":"dashed",)"
            R"("margin":2},{"field":"Remark","name":"备注","width":"50.000000%"}]}],"margin":2},"footer":{"rows":)"
            R"([],"margin":2},"table":{"border_style":"dashed","margin":2,"padding":1,"rows":[)"
            R"({"field":"SeqNO","name":"序号","hstyle":{"bold":true}},{"field":"bProduct","name":"货品","hstyle":)"
            R"({"bold":true}},{"field":"SpecBarCode","name":"商家编码","hstyle":{"bold":true}},{"field":"GoodsNO",)"
            R"("name":"货品编号","hstyle":{"bold":true}},{"field":"GoodsName","name":"货品名称","hstyle":{"bold":)"
            R"(true}},{"field":"SpecName","name":"规格名称","hstyle":{"bold":true}},{"field":"SpecCode","name":)"
            R"("规格码","hstyle":{"bold":true}},{"field":"Number","name":"数量","hstyle":{"bold":true}}]}})");
  // opening: the template, then the summary switch; saving: the three writes in order
  const auto sqls = Requests();
  // At least four requests keep the two read from the front and the two read from the back apart.
  ASSERT_GE(sqls.size(), 4u);
  EXPECT_EQ(sqls[0].sql, "select CfgValue from g_cfg_sys where CfgKey='goods_ProcessPrint_Template'");
  // The switch's key travels as a bound value, so it is looked for among the bound texts and not
  // in the statement.
  ASSERT_FALSE(sqls[1].UseTexts().empty());
  EXPECT_NE(sqls[1].UseTexts()[0].find("goods_ProcessPrint_bshowcollect"), std::string::npos) << sqls[1].sql;
  // The log keeps the statement as the designer sent it, ON DUPLICATE KEY included, not the form
  // rewritten for SQLite.
  EXPECT_EQ(sqls[sqls.size() - 2].sql,
            "INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES('goods_ProcessPrint_Template', :CfgValue) ON DUPLICATE "
            "KEY UPDATE CfgValue=VALUES(CfgValue)");
  EXPECT_EQ(sqls.back().sql,
            "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('goods_ProcessPrint_bshowcollect', :Value)");
  // The preview choice is written to the local config database, so it does not show up in the
  // request log; the summary switch goes to g_cfg_sys.
  EXPECT_EQ(Local("goods_bProcessPrintPreview"), "0");
  EXPECT_EQ(Stored("goods_ProcessPrint_bshowcollect"), "0");

  // Only the preview box is changed here, so the template has to come back character for character
  // while the local switch turns from "0" to "1".
  Run("GoodsProcessPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    in::Check(El(w, L"#open_review"), true);
    Save(w);
  });
  // widths included: a field with margins and a border keeps its share
  EXPECT_EQ(Stored(kProcessKey), saved);
  EXPECT_EQ(Local("goods_bProcessPrintPreview"), "1");
}

// Runs one script against three designers, so its steps use only what their pages share: the block
// order, a row tool and the style toolbar.
TEST_F(BillDesignerTest, EachDesignerTakesADragAStyleAndASaveAndReopensUnchanged) {
  const struct {
    const char* designer;
    const char* key;
    const wchar_t* first;
    const wchar_t* second;
  } designers[] = {{"GoodsProcessPrintDesignWindow", kProcessKey, L"OtherFee", L"Remark"},
                   {"ReturnBillDesignWindow", kReturnKey, L"Tel", L"Remark"},
                   {"PurchaseAOrderTemplateWindow", kAOrderKey, L"ProviderName", L"Remark"}};
  for (const auto& d : designers) {
    SCOPED_TRACE(d.designer);
    const int result = Run(d.designer, nullptr, [&](CCoolWindow* w) {
      // The row has to be in the header before the next two drags, which look it up under #panel.
      // The second field is dropped twice, into the row and into the title, as the toolbox keeps
      // its items.
      DragOnto(El(w, L"#tools [row]"), Block(w, 1));
      DragOnto(Tool(w, d.first), El(w, L"#panel [row]"));
      DragOnto(Tool(w, d.second), El(w, L"#panel [row]"));
      DragOnto(Tool(w, d.second), Block(w, 0));
      in::Click(El(w, L"#panel [row]").child(0));
      in::Click(El(w, L"#btn_bold"));
      Tick();
      in::ChooseOption(El(w, L"#border_style"), json::value(L"solid"));
      Tick();
      for (int i = 0; i < 3; ++i) {
        in::Click(El(w, L"#margin_plus"));
        Tick();
      }
      // Moves the selection from the row's first field to the title's field, so the padding step
      // lands on a different element than the bold, border and margin steps.
      in::Click(Block(w, 0).child(0));
      in::Click(El(w, L"#padding_plus"));
      Tick();
      Save(w);
    });
    EXPECT_EQ(result, 1);
    const std::string saved = Stored(d.key);
    // A header entry made from a row carries its own "fields" list, one level deeper than a field
    // dropped straight into a block.
    const json::value row = ParseBillTemplate(saved).get_item("header").get_item("rows").get_item(0);
    EXPECT_EQ(BillTemplateInt(row.get_item("fields").get_item(0), "bold"), 1) << saved;
    // Two rounds of open and save, because a width that shifts a little on loading may show only
    // once the shifted value is loaded again.
    Run(d.designer, nullptr, [&](CCoolWindow* w) { Save(w); });
    Run(d.designer, nullptr, [&](CCoolWindow* w) { Save(w); });
    // Compares pointers, not texts. That works because the table above is filled from the same
    // constants; a literal with equal text might have another address.
    if (d.key != kAOrderKey) {
      EXPECT_EQ(Stored(d.key), saved);
      continue;
    }
    // the arrival order's twin columns (two GoodsCount, two StockinCount) are found by
    // name, so their places move on reopening; the blocks and the page come back as saved
    const json::value a = ParseBillTemplate(saved), b = ParseBillTemplate(Stored(d.key));
    // The table is left out of this comparison on purpose; page size and the three blocks have to
    // match key by key.
    for (const char* k : {"width", "height", "title", "header", "footer"}) EXPECT_EQ(b.get_item(k), a.get_item(k)) << k;
  }
}

// One case of the family: a stored template (or none), what the user does, the box
// that answers (or none) and what must hold afterwards.
struct FamilyCase {
  const char* name;
  // The loop knows two template keys: the processing order's for its own designer, and the return
  // bill's for whatever else is named here.
  const char* designer;
  const char* stored;  // null: no template
  // Runs on the open page just before the save; what it finds there can be handed to `check`
  // through the shared note.
  std::function<void(BillDesignerTest*, CCoolWindow*)> act;
  const wchar_t* box;  // warning text, null: none
  // May be null only in a case with a box: the loop moves on before calling it there, and calling
  // an empty std::function throws.
  std::function<void(const json::value& saved, const std::wstring& note)> check;
};

// Each case opens a designer, runs `act`, saves, and then checks either the refusal or the stored
// template.
TEST_F(BillDesignerTest, FamilyCases) {
  // Returns the block's last child as the dropped copy. The cases drop into blocks that hold no
  // other field, so last and only are the same there.
  auto drop = [](CCoolWindow* w, const wchar_t* field, int block) {
    DragOnto(Tool(w, field), Block(w, block));
    return Block(w, block).child(Block(w, block).children_count() - 1);
  };
  // Declared before the table because the lambdas capture it by reference and write to it while
  // the page is open.
  std::wstring note;
  const FamilyCase cases[] = {
      {"no template: header cells bold", "GoodsProcessPrintDesignWindow", nullptr,
       [](BillDesignerTest*, CCoolWindow*) {}, nullptr,
       [](const json::value& t, const std::wstring&) {
         const json::value rows = t.get_item("table").get_item("rows");
         // Eight entries for the eight columns shown by default. Index 7 is the last, Number: its
         // header cell is bold, and its data cell, having no style, writes no dstyle.
         ASSERT_EQ(rows.length(), 8);
         EXPECT_EQ(BillTemplateInt(rows.get_item(7).get_item("hstyle"), "bold"), 1);
         EXPECT_FALSE(rows.get_item(7).get_item("dstyle").is_map());
       }},
      {"a table without rows is refused", "GoodsProcessPrintDesignWindow", R"({"table":{"padding":3}})",
       [](BillDesignerTest*, CCoolWindow*) {}, L"表格至少选择一列！", nullptr},
      {"a hidden column before the last shown leaves null; an unknown column is skipped",
       "GoodsProcessPrintDesignWindow",
       R"({"table":{"rows":[{"field":"SeqNO"},null,{"field":"Nope"},{"field":"GoodsNO","dstyle":{"italic":true}}]}})",
       [&note](BillDesignerTest*, CCoolWindow* w) { note = Columns(w); }, nullptr,
       [](const json::value& t, const std::wstring& note) {
         EXPECT_EQ(note, L"SeqNO,GoodsNO");
         const json::value rows = t.get_item("table").get_item("rows");
         // The page order is SeqNO, bProduct, SpecBarCode, GoodsNO. With only the first and the
         // fourth shown, entries 1 and 2 are null, and nothing is written for the hidden columns
         // after GoodsNO, so the length is 4 and not 8.
         ASSERT_EQ(rows.length(), 4);
         EXPECT_FALSE(rows.get_item(1).is_map());
         EXPECT_FALSE(rows.get_item(2).is_map());
         EXPECT_EQ(BillTemplateText(rows.get_item(3), "field"), L"GoodsNO");
         EXPECT_EQ(BillTemplateInt(rows.get_item(3).get_item("dstyle"), "italic"), 1);
       }},
      {"Delete removes a focused static text", "GoodsProcessPrintDesignWindow", nullptr,
       [&](BillDesignerTest*, CCoolWindow* w) {
         in::Click(drop(w, L"StaticText", 0));
         // The key is sent to the document, not to the element, so it reaches the text only
         // because the click before gave it the focus.
         in::Key(*w->root().document(), 46);
         note = std::to_wstring(Block(w, 0).children_count());
       },
       nullptr, [](const json::value&, const std::wstring& note) { EXPECT_EQ(note, L"0"); }},
      {"删除 spares a block and takes a row with its fields", "GoodsProcessPrintDesignWindow", nullptr,
       [&](BillDesignerTest* t, CCoolWindow* w) {
         // The delete is tried on a selected block first; the panel still having four children is
         // the "4" at the start of the note.
         in::Click(Block(w, 0));
         in::RightClick(Block(w, 0));
         in::Click(El(w, L"#block_mnu li[cmd=delete_object]"));
         DragOnto(El(w, L"#tools [row]"), Block(w, 1));
         note = std::to_wstring(El(w, L"#panel").children_count());
         element r = El(w, L"#panel [row]");
         in::Click(r);  // an empty row takes the click itself
         DragOnto(Tool(w, L"Remark"), r);
         // The menu is opened over the field, but the row clicked earlier is still the selection,
         // so the delete takes the row and the field goes with it. Opening a menu does not select.
         in::RightClick(r.child(0));
         in::Click(El(w, L"#block_mnu li[cmd=delete_object]"));
         note += L"|" + std::to_wstring(Block(w, 1).children_count()) + L"|" +
                 std::to_wstring(El(w, L"#panel").select_all(L"[field]").size());
       },
       nullptr, [](const json::value&, const std::wstring& note) { EXPECT_EQ(note, L"4|0|0"); }},
      {"margin minus stops at 0", "GoodsProcessPrintDesignWindow", nullptr,
       [&](BillDesignerTest* t, CCoolWindow* w) {
         in::Click(drop(w, L"Remark", 0));
         in::Click(El(w, L"#margin_minus"));
         t->Tick();
         note = Block(w, 0).child(0).get_declared_style(L"margin-top");
       },
       nullptr,
       [](const json::value& t, const std::wstring& note) {
         // The element carries an explicit 0mm after the step, yet the saved field has no margin
         // number, as a margin of 0 is not written.
         EXPECT_EQ(note, L"0mm");
         EXPECT_FALSE(t.get_item("title").get_item("rows").get_item(0).get_item("margin").is_int());
       }},
      {"padding plus on the table raises every cell", "GoodsProcessPrintDesignWindow", nullptr,
       [&](BillDesignerTest* t, CCoolWindow* w) {
         // The menu is opened on one column's cell and its select item widens the selection to the
         // table. The padding is then read from another column, to show that the step went beyond
         // the clicked cell: 1 mm becomes 2 mm.
         element cell = El(w, L"#panel [col=GoodsName] > div:last-child");
         in::RightClick(cell);
         in::Click(El(w, L"#td_mnu li[cmd=select_block]"));
         t->Tick();
         in::Click(El(w, L"#padding_plus"));
         t->Tick();
         note = El(w, L"#panel [col=Number] > div").get_declared_style(L"padding-top");
       },
       nullptr,
       [](const json::value& t, const std::wstring& note) {
         EXPECT_EQ(note, L"2mm");
         EXPECT_EQ(BillTemplateInt(t.get_item("table"), "padding"), 2);
       }},
      {"Tel shows its own caption", "ReturnBillDesignWindow", nullptr,
       [&](BillDesignerTest*, CCoolWindow* w) { note = drop(w, L"Tel", 1).child(0).text(); }, nullptr,
       [](const json::value& t, const std::wstring& note) {
         // On the page the caption ends in a full-width colon; the stored name goes without it.
         EXPECT_EQ(note, L"电话：");
         EXPECT_EQ(BillTemplateText(t.get_item("header").get_item("rows").get_item(0), "name"), L"电话");
       }},
      {"steps before any selection do nothing", "GoodsProcessPrintDesignWindow", nullptr,
       [&](BillDesignerTest* t, CCoolWindow* w) {
         drop(w, L"Remark", 0);
         // The drop leaves nothing selected, so the buttons, and then the menu's delete, find no
         // target. The exact text below shows that the field neither went away nor gained a style
         // key.
         for (const wchar_t* b : {L"#btn_bold", L"#margin_plus", L"#padding_plus", L"#btn_set_picurl"})
           in::Click(El(w, b));
         in::RightClick(Block(w, 0).child(0));
         in::Click(El(w, L"#block_mnu li[cmd=delete_object]"));
         t->Tick();
       },
       nullptr,
       [](const json::value& t, const std::wstring&) {
         const json::value f = t.get_item("title").get_item("rows").get_item(0);
         EXPECT_EQ(f.to_string(json::CVT_JSON_LITERAL),
                   L"{\"field\":\"Remark\",\"name\":\"备注\",\"width\":\"100.000000%\"}");
         EXPECT_EQ(BillTemplateInt(t.get_item("table"), "padding"), 1);
       }},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Many cases write no note; cleared, they cannot pass on a text left by the case before.
    note.clear();
    const bool process = std::string(c.designer) == "GoodsProcessPrintDesignWindow";
    const char* key = process ? kProcessKey : kReturnKey;
    // Empties the whole table, so neither a template nor a summary switch saved by one case is
    // loaded by the next.
    db_.Exec("delete from g_cfg_sys");
    if (c.stored) Store(key, c.stored);
    // Scripted before Run, because the box comes up inside it, during the save.
    if (c.box) ExpectBox(c.box, true);
    Run(c.designer, nullptr, [&](CCoolWindow* w) {
      ASSERT_TRUE(w);
      c.act(this, w);
      Save(w);
    });
    if (c.box) {
      // A refused save leaves the old text in place. The comparison needs that text, so a case
      // with a box must also bring a stored template.
      EXPECT_EQ(Stored(key), c.stored);
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
      continue;
    }
    const json::value saved = ParseBillTemplate(Stored(key));
    // Stops here if nothing usable was stored, before the checks read into the table.
    ASSERT_TRUE(saved.get_item("table").is_map()) << Stored(key);
    c.check(saved, note);
  }
}


// Covers three failures: the family's load, the arrival order's load, and the second of the two
// writes to g_cfg_sys.
TEST_F(BillDesignerTest, LoadFailuresAreDroppedOrToldAndAFailedWriteKeepsTheWindowOpen) {
  // the family opens on the page's layout without a word
  FailWhen("goods_ProcessPrint_Template");
  std::wstring cols;
  Run("GoodsProcessPrintDesignWindow", nullptr, [&](CCoolWindow* w) { cols = Columns(w); });
  EXPECT_EQ(cols, L"SeqNO,bProduct,SpecBarCode,GoodsNO,GoodsName,SpecName,SpecCode,Number");

  // the arrival order tells it, and its summary switch stays as the page has it
  Store("print_purchase_aorder_bshowcollect", "1");
  FailWhen("print_purchase_aorder_data");
  ExpectBox(L"网络错误，请重试", false);
  // Starts as true, so the false expected below can only come from the page. The stored "1" shows
  // that the switch was not taken over after the failed load.
  bool summary = true;
  Run("PurchaseAOrderTemplateWindow", nullptr, [&](CCoolWindow* w) {
    summary = GetCtrlBool(w, "#chk_bgoodslist_showcollect");
  });
  EXPECT_FALSE(summary);
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
  FailWhen("");

  // the summary write fails after the template went in
  FailWhere([](const DtiRequest& r) { return r.sql.rfind("REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('goods_", 0) == 0; });
  ExpectBox(L"保存失败", true);
  bool stillOpen = false;
  const int result = Run("GoodsProcessPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    Save(w);
    // Looked up right after the save and inside the callback, as after Run the window is closed
    // whether the save worked or not.
    stillOpen = FirstOpenWindow() == w;
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_NE(result, 1);
  // The template went in with its own earlier statement, so it stays stored although the save as a
  // whole is reported as failed.
  EXPECT_NE(Stored(kProcessKey).find("\"SeqNO\""), std::string::npos);
}

// No Tick inside the callback: the bold and the margin step each leave a timer that is still
// waiting when Run closes the window.
TEST_F(BillDesignerTest, APendingRefocusAfterTheWindowClosedDoesNothing) {
  Run("GoodsProcessPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    DragOnto(Tool(w, L"Remark"), Block(w, 0));
    in::Click(Block(w, 0).child(0));
    in::Click(El(w, L"#btn_bold"));
    in::Click(El(w, L"#margin_plus"));
  });
  // Makes sure that the timers below really meet a closed window. The test then passes simply by
  // getting through the Tick.
  ASSERT_EQ(FirstOpenWindow(), nullptr);
  Tick();  // both timers come due with no window behind them
  SUCCEED();
}

TEST_F(BillDesignerTest, ColumnMenusAndTheGridSwitchRunThePageRules) {
  // a template without columns is refused until the column menu shows one again
  Store(kProcessKey, R"({"table":{"padding":3}})");
  // One box for the first of the two saves; by the second, GoodsName is shown again and the table
  // is accepted.
  ExpectBox(L"表格至少选择一列！", true);
  std::wstring hidden, shownAgain, checks;
  Run("GoodsProcessPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    hidden = Columns(w);
    Save(w);
    // With all columns hidden there is no cell to click, so the menu is opened on the table
    // itself. It is a different menu from the one cells open.
    element cell = El(w, L"#panel [table]");
    in::RightClick(cell);
    in::Click(El(w, L"#tab_col_mnu li[col=GoodsName]"));
    in::RightClick(cell);
    in::Click(El(w, L"#tab_col_mnu li[col=Number]"));
    // the cell menu's item of a shown column is checked too; unchecking hides it
    in::RightClick(El(w, L"#panel [col=Number] > div"));
    // First digit for Number, just shown, second for SeqNO, still hidden: "10" means that the
    // menu's check marks follow the columns' present state.
    checks = std::to_wstring(El(w, L"#td_mnu li[col=Number]").get_state(htmlayout::STATE_CHECKED)) +
             std::to_wstring(El(w, L"#td_mnu li[col=SeqNO]").get_state(htmlayout::STATE_CHECKED));
    in::Click(El(w, L"#td_mnu li[col=Number]"));
    shownAgain = Columns(w);
    in::Click(El(w, L"#grid"));
    Save(w);
  });
  EXPECT_EQ(hidden, L"");
  EXPECT_EQ(checks, L"10");
  EXPECT_EQ(shownAgain, L"GoodsName");
  const json::value table = ParseBillTemplate(Stored(kProcessKey)).get_item("table");
  EXPECT_EQ(table.get_item("rows").length(), 5);  // GoodsName at its own position
  // Four hidden columns come before GoodsName on the page, so it is entry 4 and the list is 5
  // long.
  EXPECT_EQ(BillTemplateText(table.get_item("rows").get_item(4), "field"), L"GoodsName");
  // The type check shows that the key was written as a real false and not just left out.
  EXPECT_TRUE(table.get_item("grid").is_bool());
  EXPECT_EQ(BillTemplateInt(table, "grid"), 0);
  EXPECT_EQ(BillTemplateInt(table, "padding"), 1);  // the cells' padding, not the old table key

  // reopened: the grid stays off and the switch says so
  bool grid = true;
  std::wstring attr;
  Run("GoodsProcessPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    grid = GetCtrlBool(w, "#grid");
    attr = El(w, L"#panel [table]").get_attribute(L"grid", L"");
  });
  EXPECT_FALSE(grid);
  EXPECT_EQ(attr, L"false");
}

TEST_F(BillDesignerTest, APictureAddressIsTrimmedAndAnEmptyOneRefused) {
  // The answers are used in order: blanks for the first click, which brings the refusal box, then
  // an address with a space at either end for the second.
  AnswerPrompts({L"   ", L" images/logo.png "});
  ExpectBox(L"输入为空!", false);
  std::wstring before, after;
  Run("GoodsProcessPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    DragOnto(El(w, L"#tools [field=StaticPicture]"), Block(w, 3));
    element pic = Block(w, 3).child(0);
    // Three facts in one text: the sample address, 1 for having the `single` attribute, and 0 for
    // having no span directly below it, so a picture comes without a caption element.
    before = pic.get_attribute(L"picurl", L"") + L"|" + std::to_wstring(pic.has_attribute(L"single")) +
             std::to_wstring(pic.find_first(L":root > span") ? 1 : 0);
    in::Click(pic);
    in::Click(El(w, L"#btn_set_picurl"));
    in::Click(El(w, L"#btn_set_picurl"));
    after = pic.get_attribute(L"picurl", L"");
    Save(w);
  });
  EXPECT_EQ(before, L"images/design/sample.png|10");
  ASSERT_EQ(prompts_.size(), 2u);
  // A prompt is recorded as title, question and offered text; the offer is the picture's present
  // address.
  EXPECT_EQ(prompts_[0], L"更改图片|请输入图片地址或链接:|images/design/sample.png");
  EXPECT_EQ(after, L"images/logo.png");
  const json::value f = ParseBillTemplate(Stored(kProcessKey)).get_item("footer").get_item("rows").get_item(0);
  EXPECT_EQ(BillTemplateText(f, "field"), L"StaticPicture");
  // A picture has no caption to store, so its address takes the "name" key.
  EXPECT_EQ(BillTemplateText(f, "name"), L"images/logo.png");
}

// The request goes in and out through one tuple: the designer fills in the kind, and the dialog
// writes width and height back into the second and third places, where the designer picks them up.
TEST_F(BillDesignerTest, ThePageSettingDialogChangesTheSizeTheNextSaveWrites) {
  int kind = -1;
  standIns.Register("BillPageSetting", 1, [&](const StandInRun&, void* param) {
    auto* req = static_cast<PaperSettingRequest*>(param);
    kind = std::get<0>(*req);
    // The trailing zero is deliberate: 100.50 has to be stored as "100.5", and the whole number 80
    // without a decimal point.
    std::get<1>(*req) = decimal(L"100.50");
    std::get<2>(*req) = decimal(80);
  });
  Run("ReturnBillDesignWindow", nullptr, [&](CCoolWindow* w) {
    in::Click(El(w, L"#btn_setpage"));
    Save(w);
  });
  EXPECT_EQ(kind, 0);
  const json::value t = ParseBillTemplate(Stored(kReturnKey));
  EXPECT_EQ(BillTemplateText(t, "width"), L"100.5");
  EXPECT_EQ(BillTemplateText(t, "height"), L"80");
}

// Runs the caption dialog on the entries; `act` types into it before the confirm.
class BillFieldMapTest : public BillDesignerTest {
 protected:
  // The list itself is the window's parameter, so the new captions are found in it after the run.
  // Pass confirm as false when `act` ends the dialog itself; a null list is passed on as it is.
  int RunMap(std::vector<BillFieldCaption>* list, std::function<void(CCoolWindow*)> act, bool confirm = true) {
    return Run("CBillFieldMapWindow", list, [&](CCoolWindow* w) {
      ASSERT_TRUE(w);
      act(w);
      if (confirm) in::Click(El(w, L"#btn_save"));
    });
  }
  // Rows are found by position, counted from 0, because captions can repeat and would not tell two
  // rows apart.
  static element Edit(CCoolWindow* w, int k) {
    return El(w, L"#field_list [field_pos='" + std::to_wstring(k) + L"'] input");
  }
};

TEST_F(BillFieldMapTest, ConfirmWritesTheNewCaptionsRowByRow) {
  std::vector<BillFieldCaption> none;
  int rows = -1;
  // An empty list is valid: the dialog opens, confirms with 1 and changes nothing.
  EXPECT_EQ(RunMap(&none, [&](CCoolWindow* w) { rows = El(w, L"#field_list").children_count(); }), 1);
  EXPECT_EQ(rows, 1);  // the header only

  // equal captions keep their own rows; a caption may be emptied
  std::vector<BillFieldCaption> list{{L"数量", L"数量"}, {L"数量", L"数量"}, {L"备注", L"说明"}};
  EXPECT_EQ(RunMap(&list,
                   [&](CCoolWindow* w) {
                     in::SetEditValue(Edit(w, 0), L"到货数");
                     in::SetEditValue(Edit(w, 1), L"入库数");
                     in::SetEditValue(Edit(w, 2), L"");
                   }),
            1);
  EXPECT_EQ(list[0].newCaption, L"到货数");
  EXPECT_EQ(list[1].newCaption, L"入库数");
  EXPECT_EQ(list[2].newCaption, L"");

  // a row that no longer shows its caption stops the confirm; earlier rows are kept
  std::vector<BillFieldCaption> broken{{L"单价", L"单价"}, {L"总额", L"总额"}, {L"备注", L"备注"}};
  ExpectBox(L"关联失败!", false);
  bool open = false;
  const int r = RunMap(&broken, [&](CCoolWindow* w) {
    in::SetEditValue(Edit(w, 0), L"价格");
    in::SetEditValue(Edit(w, 2), L"附注");
    // Changes the shown caption of the middle row, so it no longer agrees with 总额 in the list. The
    // confirm works downwards: row 0 is already written, while rows 1 and 2 keep their old texts.
    El(w, L"#field_list [field_pos='1'] td").set_text(L"金额");
    in::Click(El(w, L"#btn_save"));
    open = FirstOpenWindow() == w;
    // The failed confirm leaves the dialog open, so it is cancelled here. The result is then not
    // 1, even though row 0 already carries its new caption.
    in::Click(El(w, L".btn_cancel"));
  }, false);
  EXPECT_TRUE(open);
  EXPECT_NE(r, 1);
  EXPECT_EQ(broken[0].newCaption, L"价格");
  EXPECT_EQ(broken[1].newCaption, L"总额");
  EXPECT_EQ(broken[2].newCaption, L"备注");

  ExpectBox(L"无效的传入参数!", false);
  // With no list the dialog reports the parameter once, and the confirm still ends the run with 1.
  EXPECT_EQ(RunMap(nullptr, [](CCoolWindow*) {}), 1);
}

TEST_F(BillDesignerTest, ArrivalOrderKeepsReplacedCaptionsEmptyRowsAndItsPageHeight) {
  std::wstring offered;
  std::wstring answer = L"到货量";
  standIns.Register("CBillFieldMapWindow", 1, [&](const StandInRun&, void* param) {
    auto* list = static_cast<std::vector<BillFieldCaption>*>(param);
    offered.clear();
    for (BillFieldCaption& c : *list) {
      // Original caption on the left, name in use on the right. The text is rebuilt at every run,
      // so the checks see the latest offer only.
      offered += c.caption + L"=" + c.newCaption + L";";
      if (c.caption == L"到货数量" || c.caption == L"供货商名称") c.newCaption = answer;
    }
  });
  std::wstring height;
  Run("PurchaseAOrderTemplateWindow", nullptr, [&](CCoolWindow* w) {
    height = dynamic_cast<CBillDesignerWindow*>(w)->PageHeight().ToWString(0, true);
    DragOnto(Tool(w, L"ProviderName"), Block(w, 0));
    DragOnto(El(w, L"#tools [field=StaticPicture]"), Block(w, 0));
    // The extra [barcode] narrows the match to the barcode form of OrderNO.
    DragOnto(El(w, L"#tools [barcode][field=OrderNO]"), Block(w, 0));
    DragOnto(El(w, L"#tools [row]"), Block(w, 1));
    in::Click(El(w, L"#btn_set_filed_display"));
    Save(w);
  });
  EXPECT_EQ(height, L"297");
  // pictures and barcodes are not offered; columns are, the hidden ones aside
  EXPECT_NE(offered.find(L";图片=图片;"), std::wstring::npos);  // the PicName column
  EXPECT_EQ(offered.find(L"CG201312250001"), std::wstring::npos);
  // Zero from a search anchored at position 0 means that the list starts with this entry: the
  // title's field is offered ahead of the columns.
  EXPECT_EQ(offered.rfind(L"供货商名称=供货商名称;", 0), 0u);
  const json::value saved = ParseBillTemplate(Stored(kAOrderKey));
  const json::value rows = saved.get_item("table").get_item("rows");
  ASSERT_EQ(rows.length(), 22);
  EXPECT_EQ(BillTemplateText(rows.get_item(10), "name"), L"到货未入库");
  EXPECT_EQ(BillTemplateText(rows.get_item(15), "field"), L"GoodsCount");
  // The flag is stored as the text "true", not as a JSON boolean, and the original caption stays
  // in "name" beside the replacement.
  EXPECT_EQ(BillTemplateText(rows.get_item(15), "breplace"), L"true");
  EXPECT_EQ(BillTemplateText(rows.get_item(15), "replacename"), L"到货量");
  EXPECT_EQ(BillTemplateText(saved.get_item("title").get_item("rows").get_item(0), "replacename"), L"到货量");
  // A row without fields is saved with a single null in its list, which lets the row itself
  // survive the reopening.
  EXPECT_EQ(saved.get_item("header").get_item("rows").get_item(0).get_item("fields").to_string(json::CVT_JSON_LITERAL),
            L"[null]");
  EXPECT_EQ(Stored("print_purchase_aorder_bshowcollect"), "0");

  // reopened: the replacement is back and offered as the current name; the empty row
  // stands; set back to the caption, both keys go
  answer = L"供货商名称";
  std::wstring headerRows, attrs;
  Run("PurchaseAOrderTemplateWindow", nullptr, [&](CCoolWindow* w) {
    height = dynamic_cast<CBillDesignerWindow*>(w)->PageHeight().ToWString(0, true);
    headerRows = std::to_wstring(Block(w, 1).select_all(L":root > [row]").size()) + L"/" +
                 std::to_wstring(Block(w, 1).select_all(L"[field]").size());
    // Read before the caption dialog runs, so it shows what loading restored and not what the
    // dialog sets next.
    attrs = Block(w, 0).child(0).get_attribute(L"replacename", L"-");
    in::Click(El(w, L"#btn_set_filed_display"));
    Save(w);
  });
  EXPECT_EQ(height, L"297");  // as saved
  // One row directly in the header and no fields in it: the null was read back as an empty row,
  // not as a field.
  EXPECT_EQ(headerRows, L"1/0");
  EXPECT_EQ(attrs, L"到货量");
  EXPECT_EQ(offered.rfind(L"供货商名称=到货量;", 0), 0u);
  // the second GoodsCount column comes back hidden, as its name finds the first
  const json::value again = ParseBillTemplate(Stored(kAOrderKey));
  const json::value title = again.get_item("title").get_item("rows").get_item(0);
  EXPECT_FALSE(title.get_item("breplace").is_string());
  EXPECT_FALSE(title.get_item("replacename").is_string());
  const json::value cols = again.get_item("table").get_item("rows");
  int shown = 0;
  // Hidden columns are stored as null, so counting the maps counts the shown columns.
  for (int i = 0; i < cols.length(); ++i) shown += cols.get_item(i).is_map() ? 1 : 0;
  EXPECT_EQ(shown, 20);

  // a template without a height of its own opens at 140 mm
  Store(kAOrderKey, R"({"width":"200","table":{"rows":[{"field":"SeqNO"}]}})");
  Run("PurchaseAOrderTemplateWindow", nullptr, [&](CCoolWindow* w) {
    height = dynamic_cast<CBillDesignerWindow*>(w)->PageHeight().ToWString(0, true);
  });
  EXPECT_EQ(height, L"140");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Templates as the demo account ships them: opening and saving again and again must not
// move a width nor change the table's border the user never touched.
TEST_F(BillDesignerTest, AStoredTemplateSavedAgainKeepsItsWidthsAndBorders) {
  // tableBorder is the style expected after the save. The first template names none and gets the
  // page's dashed; the second names solid and has to keep it.
  const struct {
    const char* designer;
    const char* key;
    const char* stored;
    const wchar_t* tableBorder;
  } cases[] = {
      {"ReturnBillDesignWindow", kReturnKey,
       R"({"width":"210","height":"140","title":{"rows":[{"field":"StaticText","name":"采购退货单","width":"100.000000%",)"
       R"("font_size":"16pt","bold":true}]},"header":{"rows":[{"field":"ProviderName","name":"供货商","width":"100.000000%"}]},)"
       R"("table":{"rows":[{"field":"GoodsName","name":"货品名称"},{"field":"GoodsCount","name":"数量"}]},"footer":{"rows":[]}})",
       L"dashed"},
      {"GoodsProcessPrintDesignWindow", kProcessKey,
       R"({"width":"210","height":"140","title":{"rows":[{"field":"ProcessName","name":"加工名称","single":true,)"
       R"("width":"100.000000%","font_size":"16pt"}]},"header":{"rows":[{"field":"Remark","name":"备注","width":"100.000000%"}]},)"
       R"("table":{"border_style":"solid","rows":[{"field":"GoodsNO","name":"货品编号"},{"field":"Number","name":"数量"}]},)"
       R"("footer":{"rows":[]}})",
       L"solid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.designer);
    Store(c.key, c.stored);
    Run(c.designer, nullptr, [&](CCoolWindow* w) { Save(w); });
    // The first save may word things differently from the text put in, so it is checked by single
    // keys; it then becomes the reference for the second.
    const std::string first = Stored(c.key);
    const json::value tpl = ParseBillTemplate(first);
    EXPECT_EQ(tpl.get_item("title").get_item("rows").get_item(0).get_item("width").to_string(), L"100.000000%") << first;
    EXPECT_EQ(tpl.get_item("header").get_item("rows").get_item(0).get_item("width").to_string(), L"100.000000%") << first;
    EXPECT_EQ(tpl.get_item("table").get_item("border_style").to_string(), c.tableBorder) << first;
    Run(c.designer, nullptr, [&](CCoolWindow* w) { Save(w); });
    // From the first save on, the text has to be a fixed point: another round of open and save
    // gives exactly the same characters.
    EXPECT_EQ(Stored(c.key), first);
  }
}

}  // namespace
}  // namespace qvtest
