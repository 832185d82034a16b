// The designers with column widths and sheet options (delivery note, sorting list,
// summary list, receipt, combination sheet): storage, widths, modes, barcodes, the
// option keys and columns, over their real pages.
#include <functional>
#include <string>
#include <vector>

#include "printing/bill_designer/bill_designer_window.h"
#include "printing/bill_field_map/bill_field_map_window.h"
#include "services/bill_template/bill_template.h"
#include "tests/printing/bill_designer_fixture.h"

namespace qvtest {
namespace {

// Drives five designer windows over their pages and checks the JSON template each one stores. A
// typical test puts a template in place, opens a window through Run, acts on the page in a
// callback, saves, and parses the stored text with Saved after the window has closed. Values
// needed later are copied into strings outside the callback. Answers to prompts and message boxes
// are set up before Run, because the window asks while Run is still going. Loops clear the
// settings table where a round must start without a template.
constexpr const char* kSendKey = "trade_SendBillTemplate";
constexpr const char* kSortKey = "trade_SendBillSingleCollectTemplate";
constexpr const char* kCollectKey = "trade_SendBillCollectTemplate";
constexpr const char* kSalesKey = "trade_SalesBillTemplate";
constexpr const char* kFitKey = "Goods_Fit_DetailTemplate";

// Pairs the window name that Run opens with the setting key its template is saved under, so a loop
// can switch designers without mixing up the two.
struct Designer {
  const char* name;
  const char* key;
};
constexpr Designer kSend{"SendBillDesignWindow", kSendKey};
constexpr Designer kSort{"SendBillSingleCollectDesignWindow", kSortKey};
constexpr Designer kCollect{"SendBillCollectDesignWindow", kCollectKey};
constexpr Designer kSales{"SalesBillDesignWindow", kSalesKey};
constexpr Designer kFit{"GoodsFitDetailDesignWindow", kFitKey};

class SendBillDesignerTest : public BillDesignerTest {
 protected:
  // Parses the text as it is in the database now, so it must be called after the Run whose result
  // it reads; a value kept from before a save is not updated.
  json::value Saved(const char* key) { return ParseBillTemplate(Stored(key)); }
  static json::value TableRows(const json::value& t) { return t.get_item("table").get_item("rows"); }
  // The share sits in the row's hstyle map as text with a percent sign, such as 34.000000%, so the
  // tests compare it as a string.
  static std::wstring Share(const json::value& row) {
    return BillTemplateText(row.get_item("hstyle"), "table_width");
  }
  // Leaves the table `keep` columns (the first ones), the table 300 px wide and the
  // first two shown at 100 and 200 px, the others hidden.
  static void SizedTable(CCoolWindow* w, unsigned keep) {
    // Columns are destroyed from the end, so the indexes of the kept ones do not shift. The first
    // two children are given widths without a check, so keep must be at least 2.
    element table = El(w, L"#panel > [table]");
    while (table.children_count() > keep) table.child(table.children_count() - 1).destroy();
    table.set_style_attribute(L"width", L"300px");
    // With keep 5, columns 0 and 1 are shown and 2 to 4 stay in the table as hidden columns, which
    // still count when the shares are worked out.
    for (unsigned i = 0; i < keep; ++i) table.child(i).set_attribute(L"hide", i < 2 ? L"false" : L"true");
    table.child(0).set_style_attribute(L"width", L"100px");
    table.child(1).set_style_attribute(L"width", L"200px");
  }
};

// Covers both places a delivery note template can live: a row of g_cfg_sendbilltemplate chosen by
// template_id, or the default setting when Run gets no parameter. The two stored texts name
// different columns, so loading from or saving to the wrong place shows up.
TEST_F(SendBillDesignerTest, DeliveryNoteStoresTheNamedRowOrTheDefaultSetting) {
  db_.Exec(
      "insert into g_cfg_sendbilltemplate(TemplateID, bBlockUp, BillData, TemplateName) values (5, 0, "
      "'{\"table\":{\"rows\":[{\"field\":\"SellCount\"},{\"field\":\"SeqNO\"}]}}', '五号')");
  const std::string defaultText = R"({"table":{"rows":[{"field":"Barcode"}]}})";
  Store(kSendKey, defaultText);
  json::value param = json::value::make_map();
  param.set_item("template_id", json::value(5));
  std::wstring cols, checked;
  const int result = Run("SendBillDesignWindow", &param, [&](CCoolWindow* w) {
    // A fatal assertion leaves just this callback, not the test; the expectations after Run still
    // execute.
    ASSERT_TRUE(w);
    cols = Columns(w);
    // Both column menus are walked, one after the other, so a checked column appears twice. The
    // names come in menu order, SeqNO first, although the stored template puts SellCount first.
    for (const element& item : El(w, L"body").select_all(L"#tab_col_mnu li[col], #td_mnu li[col]"))
      if (item.get_state(htmlayout::STATE_CHECKED)) checked += item.get_attribute(L"col", L"") + L";";
    DragOnto(Tool(w, L"SndTo"), Block(w, 0));
    Save(w);
  });
  EXPECT_EQ(result, 1);
  // the stored order, every other column hidden and unchecked
  EXPECT_EQ(cols, L"SellCount,SeqNO");
  EXPECT_EQ(checked, L"SeqNO;SellCount;SeqNO;SellCount;");  // the rest of both menus unchecked
  const auto load = SqlHolding("SELECT BillData from g_cfg_sendbilltemplate");
  ASSERT_EQ(load.size(), 1u);
  // The logged statement ends with its bound values, so the last three characters show that id 5
  // was the one asked for.
  EXPECT_EQ(load[0].substr(load[0].size() - 3), ":5]") << load[0];
  const auto update =
      SqlHolding("UPDATE g_cfg_sendbilltemplate SET BillData=:BillData WHERE TemplateID=:TemplateID");
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(update[0].substr(update[0].size() - 3), ":5]");
  // Saving the named row must leave the default setting alone: no logged statement mentions its
  // table, and the stored default is still the text put there at the start.
  EXPECT_TRUE(SqlHolding("g_cfg_sys").empty());
  EXPECT_EQ(Stored(kSendKey), defaultText);
  EXPECT_NE(QueryText("select BillData from g_cfg_sendbilltemplate where TemplateID=5").find("\"SndTo\""),
            std::string::npos);

  // without a parameter: the default template's insert-or-update
  Run("SendBillDesignWindow", nullptr, [&](CCoolWindow* w) {
    // Block 1 is stored as the header, while block 0 is stored as the title.
    DragOnto(Tool(w, L"Tel"), Block(w, 1));
    Save(w);
  });
  EXPECT_EQ(
      SqlHolding("INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES('trade_SendBillTemplate', :CfgValue) ON "
                 "DUPLICATE KEY UPDATE CfgValue=VALUES(CfgValue)")
          .size(),
      1u);
  EXPECT_EQ(BillTemplateText(Saved(kSendKey).get_item("header").get_item("rows").get_item(0), "field"),
            L"Tel");

  // every column hidden: the old template stays
  const std::string before = Stored(kSendKey);
  // The box must be expected before the window opens, since Save raises it inside Run.
  ExpectBox(L"表格至少选择一列！", true);
  Run("SendBillDesignWindow", nullptr, [&](CCoolWindow* w) {
    // The hide attribute is set directly on each column instead of going through the menu, so Save
    // meets a table with nothing shown.
    for (const element& c : El(w, L"#panel > [table]").select_all(L":root > div"))
      c.set_attribute(L"hide", L"true");
    Save(w);
  });
  EXPECT_EQ(Stored(kSendKey), before);

  // a load error is told, and the page's layout stands
  FailWhen("trade_SendBillTemplate");
  ExpectBox(L"网络错误，请重试", false);
  Run("SendBillDesignWindow", nullptr, [&](CCoolWindow* w) { cols = Columns(w); });
  // No step left over means the error box really appeared; without this check a silent failure
  // would pass.
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
  // Thirteen characters are just the first two names and the comma, enough to recognise the page's
  // own column order.
  EXPECT_EQ(cols.substr(0, 13), L"SeqNO,PicName");
}

// A share is the column's width plus s, divided by the table's width. At 300 px with s = 2, 100 px
// gives 102/300 = 34% and 200 px gives 202/300 = 67.333333%. With s = 4 the same columns give
// 104/300 and 204/300. The shown widths are equal in both rounds, so the difference comes from the
// hidden columns alone.
TEST_F(SendBillDesignerTest, ColumnSharesFollowTheTableTheGripperAndTheResets) {
  // n counts hidden columns: 2 gives s = 2, 5 gives s = 4
  const struct {
    unsigned columns;
    const wchar_t* first;
    const wchar_t* second;
  } shares[] = {{2, L"34.000000%", L"67.333333%"}, {5, L"34.666667%", L"68.000000%"}};
  for (const auto& c : shares) {
    SCOPED_TRACE(c.columns);
    Run(kCollect.name, nullptr, [&](CCoolWindow* w) {
      // The second round opens on what the first one saved; SizedTable sets widths and visibility
      // again, so the stored shares do not leak into the result.
      SizedTable(w, c.columns);
      Save(w);
    });
    const json::value rows = TableRows(Saved(kCollectKey));
    EXPECT_EQ(Share(rows.get_item(0)), c.first);
    EXPECT_EQ(Share(rows.get_item(1)), c.second);
  }

  // the gripper: in width mode a drag at the column's corner widens it
  std::wstring before, after;
  Run(kCollect.name, nullptr, [&](CCoolWindow* w) {
    SizedTable(w, 2);
    // The button must be pressed first: in the mode the page opens in, dragging a column moves it
    // instead of sizing it.
    in::Click(El(w, L"#btn_table_move"));
    element col = El(w, L"#panel [col=SeqNO]");
    // The corner is taken from the icon box in document coordinates, the same system the mouse
    // events use, so the press lands on it wherever the table stands.
    const htmlayout::Rect icon = col.get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS);
    before = col.get_style_attribute(L"width");
    htmlayout::Document& doc = *col.document();
    const htmlayout::Point at = icon.center();
    in::MouseDown(doc, at);
    // A drag of 30 to the right turns 100px into 130. The new style value carries no unit, yet the
    // saved share still follows it: (130 + 2) / 300 = 44%.
    in::MouseMove(doc, {at.x + 30, at.y});
    in::MouseUp(doc, {at.x + 30, at.y});
    after = col.get_style_attribute(L"width");
    Save(w);
  });
  EXPECT_EQ(before, L"100px");
  EXPECT_EQ(after, L"130");
  EXPECT_EQ(Share(TableRows(Saved(kCollectKey)).get_item(0)), L"44.000000%");

  // a stored share sizes its column; the reset gives every column its natural width
  Store(kCollectKey, R"({"table":{"rows":[{"field":"SeqNO","hstyle":{"table_width":"10%"}},)"
                     R"({"field":"SumCount","hstyle":{"table_width":"60%"}}]}})");
  std::wstring sized;
  Run(kCollect.name, nullptr, [&](CCoolWindow* w) {
    // Read before the reset button is clicked, which replaces the stored 60%.
    sized = El(w, L"#panel [col=SumCount]").get_style_attribute(L"width");
    in::Click(El(w, L"#btn_table_width"));
    Save(w);
  });
  EXPECT_EQ(sized, L"60%");
  const json::value reset = TableRows(Saved(kCollectKey));
  // The stored shares were 10% and 60%; after the reset the two columns are equal, so neither old
  // value survived.
  EXPECT_EQ(Share(reset.get_item(0)), Share(reset.get_item(1)));

  // the plain reset (sorting list) keeps the table's own width; the full one drops it
  for (const Designer& d : {kSort, kFit}) {
    SCOPED_TRACE(d.name);
    std::wstring table, col;
    Run(d.name, nullptr, [&](CCoolWindow* w) {
      element t = El(w, L"#panel > [table]");
      t.set_style_attribute(L"width", L"80%");
      t.child(0).set_style_attribute(L"width", L"50px");
      in::Click(El(w, L"#btn_table_width"));
      table = t.get_style_attribute(L"width");
      // The default "-" would show a missing table_width attribute. The expected lone bar
      // therefore means that the inline width is gone and the attribute is present but empty.
      col = t.child(0).get_style_attribute(L"width") + L"|" + t.child(0).get_attribute(L"table_width", L"-");
    });
    // This compares pointers, not text. It works because kSort was built from kSortKey itself; a
    // key held in another buffer with the same characters would not match.
    EXPECT_EQ(table, d.key == kSortKey ? L"80%" : L"");
    EXPECT_EQ(col, L"|");
  }
}

// An accepted width also centres the table, with left = (100 - width) / 2: 50 gives 25%, 75 gives
// 12.5%, and 120 gives -10% so that it sticks out equally on both sides. Both limits are accepted,
// while 49, 121 and text that is no number are refused.
TEST_F(SendBillDesignerTest, WholeTableWidthTakesFiftyToOneHundredTwenty) {
  const struct {
    const wchar_t* answer;
    const wchar_t* width;
    const wchar_t* left;
  } cases[] = {{L"50", L"50%", L"25%"}, {L"120", L"120%", L"-10%"}, {L"75", L"75%", L"12.5%"},
               {L"121", L"", L""},      {L"49", L"", L""},          {L"abc", L"", L""},
               {L"130", L"", L""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    AnswerPrompts({c.answer});
    std::wstring width, left;
    Run(kFit.name, nullptr, [&](CCoolWindow* w) {
      element t = El(w, L"#panel > [table]");
      // The table starts at 80% and 10% so that a refused answer is visible: it clears both values
      // instead of leaving them as they were.
      t.set_style_attribute(L"width", L"80%");
      t.set_style_attribute(L"left", L"10%");
      in::Click(El(w, L"#btn_tablewidth"));
      width = t.get_style_attribute(L"width");
      left = t.get_style_attribute(L"left");
    });
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(left, c.left);
    ASSERT_EQ(prompts_.size(), 1u);
    // The recorded prompt holds title, question and suggested answer, parted by bars. The
    // suggestion is the current width without its percent sign.
    EXPECT_EQ(prompts_[0], L"设置宽度|请输入宽度(百分比,范围50-120):|80");
  }
  // The prompt is dismissed here without an answer. Unlike a refused number, that leaves the 80%
  // standing.
  AnswerPrompts({}, true);
  std::wstring width;
  Run(kSend.name, nullptr, [&](CCoolWindow* w) {
    element t = El(w, L"#panel > [table]");
    t.set_style_attribute(L"width", L"80%");
    in::Click(El(w, L"#btn_tablewidth"));
    width = t.get_style_attribute(L"width");
  });
  EXPECT_EQ(width, L"80%");
}

// The body's tabletd_move attribute holds the mode: true while columns are sized, false while they
// are moved. The button's caption names the mode the next click leads to, so it reads 设置位置 during
// sizing and 设置宽度 during moving.
TEST_F(SendBillDesignerTest, TheModeButtonSwitchesBetweenMovingAndSizingColumns) {
  for (const Designer& d : {kCollect, kFit}) {
    SCOPED_TRACE(d.name);
    db_.Exec("delete from g_cfg_sys");
    std::wstring fresh, clicked;
    Run(d.name, nullptr, [&](CCoolWindow* w) {
      // The default "-" tells a missing attribute from "false". With no stored template these two
      // designers open without the attribute, and with one they open with it set to false.
      fresh = El(w, L"body").get_attribute(L"tabletd_move", L"-");
      in::Click(El(w, L"#btn_table_move"));
      clicked = El(w, L"body").get_attribute(L"tabletd_move", L"-") + L"|" + El(w, L"#btn_table_move").text();
      in::Click(El(w, L"#btn_table_move"));
      clicked += L"|" + El(w, L"body").get_attribute(L"tabletd_move", L"-") + L"|" +
                 El(w, L"#btn_table_move").text();
    });
    EXPECT_EQ(fresh, L"-");
    EXPECT_EQ(clicked, L"true|设置位置|false|设置宽度");
    Store(d.key, R"({"table":{"rows":[{"field":"SeqNO"}]}})");
    Run(d.name, nullptr,
        [&](CCoolWindow* w) { fresh = El(w, L"body").get_attribute(L"tabletd_move", L"-"); });
    EXPECT_EQ(fresh, L"false");
  }
  // the delivery note and the sorting list move columns from the start
  db_.Exec("delete from g_cfg_sys");
  std::wstring send;
  Run(kSort.name, nullptr,
      [&](CCoolWindow* w) { send = El(w, L"body").get_attribute(L"tabletd_move", L"-"); });
  // With nothing stored, the sorting list already has the attribute set to false, where the
  // designers above have none.
  EXPECT_EQ(send, L"false");
}

TEST_F(SendBillDesignerTest, BarcodeSizesAreShownReadAndKept) {
  std::wstring scale, image;
  Run(kSend.name, nullptr, [&](CCoolWindow* w) {
    // The selector asks for the barcode attribute as well as the field, so it takes the barcode
    // tool and not a plain text tool for the same field.
    DragOnto(El(w, L"#tools [barcode][field=TradeNO]"), Block(w, 0));
    element code = Block(w, 0).child(0);
    // The dropped barcode must be selected before a size is chosen, because the size list acts on
    // the selected item.
    in::Click(code);
    in::ChooseOption(El(w, L"#barcode_size"), json::value(L"0.5"));
    Tick();
    scale = code.get_attribute(L"scale", L"-");
    image = code.get_style_attribute(L"foreground-image");
    Save(w);
  });
  EXPECT_EQ(scale, L"0.5");
  // The chosen size has to reach the drawn image too, not just the scale attribute that is saved.
  EXPECT_EQ(image, L"url(barcode:scale=0.5;value=JY201310271234)");
  const json::value code = Saved(kSendKey).get_item("title").get_item("rows").get_item(0);
  EXPECT_EQ(BillTemplateText(code, "scale"), L"0.5");
  EXPECT_EQ(BillTemplateText(code, "name"), L"订单号条码");
  std::wstring chosen;
  // Nothing is clicked after reopening, so the size list must take its value from the stored
  // template during opening.
  Run(kSend.name, nullptr, [&](CCoolWindow* w) { chosen = GetCtrlText(w, "#barcode_size"); });
  EXPECT_EQ(chosen, L"0.5");

  // the combination sheet keeps the size through two saves
  Store(kFitKey,
        R"j({"title":{"rows":[{"field":"Barcode","name":"条码(条形码)","single":true,"barcode":true,)j"
        R"j("scale":"0.5"}]},"table":{"rows":[{"field":"SeqNO"}]}})j");
  // The second save starts from what the first one wrote, so a scale lost in either reading or
  // writing would be missing at the end. The literal above needs its j delimiter because the name
  // ends in a bracket followed by a quote, which would close a plain raw string.
  for (int round = 0; round < 2; ++round) Run(kFit.name, nullptr, [&](CCoolWindow* w) { Save(w); });
  EXPECT_EQ(BillTemplateText(Saved(kFitKey).get_item("title").get_item("rows").get_item(0), "scale"), L"0.5");
}

// A stored template (or none), what the user does, what must hold of the saved text.
struct OptionCase {
  // Shown in the failure trace, since all cases share one loop.
  const char* name;
  Designer designer;
  // Null stores nothing, so the designer opens on its page's own layout.
  const char* stored;
  // Runs while the window is open and before Save. What the page showed goes into note, because
  // the window is gone by the time check runs.
  std::function<void(CCoolWindow*, std::wstring& note)> act;
  // Gets the parsed template after the window has closed, together with the note from act.
  std::function<void(const json::value& saved, const std::wstring& note)> check;
};

// Each case is one round of store, open, act, save and check. Options differ between designers in
// what they write: some keys disappear when the option is off, others are written as the integer
// 0, so the checks look at the key's type or absence as well as its value.
TEST_F(SendBillDesignerTest, OptionKeysAreReadAndWrittenAsEachDesignerKeepsThem) {
  // For cases where opening and saving alone must produce the expected keys.
  const auto none = [](CCoolWindow*, std::wstring&) {};
  const OptionCase cases[] = {
      {"LANDSCAPE checks landscape", kCollect,
       R"({"print_style":"LANDSCAPE","table":{"rows":[{"field":"SeqNO"}]}})",
       [](CCoolWindow* w, std::wstring& n) {
         // The flag becomes "1" or "0" as text, so it fits the same note as captions and widths.
         n = std::to_wstring(GetCtrlBool(w, "#chk_collect_printstyle"));
       },
       [](const json::value& t, const std::wstring& n) {
         EXPECT_EQ(n, L"1");
         EXPECT_EQ(BillTemplateText(t, "print_style"), L"LANDSCAPE");
       }},
      {"landscape in small letters is no landscape", kFit,
       R"({"print_style":"landscape","table":{"rows":[{"field":"SeqNO"}]}})",
       [](CCoolWindow* w, std::wstring& n) { n = std::to_wstring(GetCtrlBool(w, "#chk_printstyle")); },
       [](const json::value& t, const std::wstring& n) {
         EXPECT_EQ(n, L"0");
         // The comparison is case-sensitive, and an unchecked box writes no key, so the stored
         // small-letter value disappears on saving.
         EXPECT_TRUE(t.get_item("print_style").is_undefined());
       }},
      {"nopage_break 1 checks continuous printing", kSend,
       R"({"nopage_break":1,"table":{"rows":[{"field":"SeqNO"}]}})",
       [](CCoolWindow* w, std::wstring& n) { n = std::to_wstring(GetCtrlBool(w, "#chk_nopage_break")); },
       [](const json::value& t, const std::wstring& n) {
         EXPECT_EQ(n, L"1");
         EXPECT_EQ(BillTemplateInt(t, "nopage_break"), 1);
       }},
      {"nopage_break 2 does not", kFit, R"({"nopage_break":2,"table":{"rows":[{"field":"SeqNO"}]}})",
       [](CCoolWindow* w, std::wstring& n) { n = std::to_wstring(GetCtrlBool(w, "#chk_nopage_break")); },
       [](const json::value& t, const std::wstring& n) {
         EXPECT_EQ(n, L"0");
         // Just the number 1 checks the box; the stored 2 opens unchecked, and the key is then
         // left out on saving.
         EXPECT_TRUE(t.get_item("nopage_break").is_undefined());
       }},
      {"USE_TABLE_WIDTH absent: unchecked, saved 0", kCollect, R"({"table":{"rows":[{"field":"SeqNO"}]}})",
       [](CCoolWindow* w, std::wstring& n) { n = std::to_wstring(GetCtrlBool(w, "#use_table_width")); },
       [](const json::value& t, const std::wstring& n) {
         EXPECT_EQ(n, L"0");
         // Being off is stored here as an explicit integer 0, unlike print_style and nopage_break,
         // which are left out.
         EXPECT_TRUE(t.get_item("USE_TABLE_WIDTH").is_int());
         EXPECT_EQ(GetBillTemplateOption(t, kBillUseTableWidth), 0);
       }},
      {"no template: custom widths checked and saved 1", kFit, nullptr, none,
       [](const json::value& t, const std::wstring&) {
         // A new template starts with custom widths on, while the stored template above without
         // the key counts as off. Merging the two defaults would change how old templates open.
         EXPECT_EQ(GetBillTemplateOption(t, kBillUseTableWidth), 1);
       }},
      {"negative counts are saved as 0", kFit, nullptr,
       [](CCoolWindow* w, std::wstring&) {
         SetCtrlText(w, "#edt_wrapcols", L"-3");
         SetCtrlText(w, "#edt_maxrows", L"7");
       },
       [](const json::value& t, const std::wstring&) {
         EXPECT_EQ(GetBillTemplateOption(t, kBillWrapCols), 0);
         EXPECT_TRUE(t.get_item("WRAP_COLS").is_int());
         // The combination sheet keeps its row limit under a key of its own, so the 7 is found
         // there and MAX_ROWS stays absent.
         EXPECT_EQ(GetBillTemplateOption(t, kBillMaxRowsFit), 7);
         EXPECT_TRUE(t.get_item("MAX_ROWS").is_undefined());
       }},
      {"MAX_ROWS of the delivery note, -3 as 0", kSend,
       R"({"MAX_ROWS":4,"WRAP_COLS":2,"table":{"rows":[{"field":"SeqNO"}]}})",
       [](CCoolWindow* w, std::wstring& n) {
         // The note is taken before the edit, so it holds the stored 4 and 2 and not the -3 typed
         // next.
         n = GetCtrlText(w, "#edt_maxrows") + L"|" + GetCtrlText(w, "#edt_wrapcols");
         SetCtrlText(w, "#edt_maxrows", L"-3");
       },
       [](const json::value& t, const std::wstring& n) {
         EXPECT_EQ(n, L"4|2");
         EXPECT_EQ(GetBillTemplateOption(t, kBillMaxRows), 0);
         EXPECT_EQ(GetBillTemplateOption(t, kBillWrapCols), 2);
       }},
      {"BUNSHOW_GOODS 1 still saves the columns", kSort, nullptr,
       [](CCoolWindow* w, std::wstring&) { in::Click(El(w, L"#chk_bunshow_goods")); },
       [](const json::value& t, const std::wstring&) {
         EXPECT_EQ(GetBillTemplateOption(t, kBillUnshowGoods), 1);
         // Hiding the goods does not empty the table: all thirteen columns are still stored.
         EXPECT_EQ(TableRows(t).length(), 13);
       }},
      {"empty fixed-column edits are 0", kSales, nullptr, none,
       [](const json::value& t, const std::wstring&) {
         for (const char* k : {"fixcolindex1", "fixcolwidth1", "fixcolindex2", "fixcolwidth2"}) {
           // An absent key may also read as 0, so the type is checked to prove that the four keys
           // were really written.
           EXPECT_TRUE(t.get_item(k).is_int()) << k;
           EXPECT_EQ(BillTemplateInt(t, k), 0) << k;
         }
       }},
      {"stored fixed columns are shown", kSales,
       R"({"fixcolindex1":2,"fixcolwidth1":30,"fixcolindex2":0,"fixcolwidth2":0,"table":{"rows":[{"field":"SeqNO"}]}})",
       [](CCoolWindow* w, std::wstring& n) {
         n = GetCtrlText(w, "#edt_col_index1") + L"|" + GetCtrlText(w, "#edt_col_width1") + L"|" +
             GetCtrlText(w, "#edt_col_index2");
       },
       [](const json::value& t, const std::wstring& n) {
         EXPECT_EQ(n, L"2|30|0");
         EXPECT_EQ(BillTemplateInt(t, "fixcolwidth1"), 30);
       }},
      {"a font for the whole bill, and the empty option removes it", kSend,
       R"({"font-family":"黑体","table":{"rows":[{"field":"SeqNO"}]}})",
       [](CCoolWindow* w, std::wstring& n) {
         // The font is noted both in the list and on the panel, then on the panel once more after
         // the empty option is chosen. The trailing bar in the expected note stands before that
         // empty second reading.
         n = GetCtrlText(w, "#sel_font_type") + L"|" + El(w, L"#panel").get_style_attribute(L"font-family");
         in::ChooseOption(El(w, L"#sel_font_type"), json::value(L""));
         n += L"|" + El(w, L"#panel").get_style_attribute(L"font-family");
       },
       [](const json::value& t, const std::wstring& n) {
         EXPECT_EQ(n, L"黑体|黑体|");
         EXPECT_TRUE(t.get_item("font-family").is_undefined());
       }},
      {"a chosen font is saved", kFit, nullptr,
       [](CCoolWindow* w, std::wstring&) {
         in::ChooseOption(El(w, L"#sel_font_type"), json::value(L"楷体"));
       },
       [](const json::value& t, const std::wstring&) {
         EXPECT_EQ(BillTemplateText(t, "font-family"), L"楷体");
       }},
      {"the sorting list drops a header and a table width, and reads a package code as data", kSort,
       R"({"header":{"rows":[{"field":"Tel","name":"电话"}]},"title":{"rows":[{"field":"TopPackageCode",)"
       R"("name":"包裹码"}]},"table":{"width":"80%","rows":[{"field":"SeqNO"}]}})",
       [](CCoolWindow* w, std::wstring& n) {
         element f = Block(w, 0).child(0);
         // The question mark keeps a missing field from being read and makes the check below fail
         // with a clear note.
         n = f ? f.child(0).text() + L"|" + El(w, L"#panel > [table]").get_style_attribute(L"width") : L"?";
       },
       [](const json::value& t, const std::wstring& n) {
         EXPECT_EQ(n, L"包裹码：|");
         EXPECT_TRUE(t.get_item("header").is_undefined());
         EXPECT_TRUE(t.get_item("table").get_item("width").is_undefined());
         const json::value f = t.get_item("title").get_item("rows").get_item(0);
         // The page shows the caption with a colon, 包裹码：, but the stored name must stay without
         // it, or the colon would become part of the caption.
         EXPECT_EQ(BillTemplateText(f, "name"), L"包裹码");
         EXPECT_TRUE(f.get_item("single").is_undefined());
       }},
      {"a table width centres the combination sheet's table", kFit,
       R"({"table":{"width":"80%","rows":[{"field":"SeqNO"}]}})",
       [](CCoolWindow* w, std::wstring& n) {
         element t = El(w, L"#panel > [table]");
         n = t.get_style_attribute(L"width") + L"|" + t.get_style_attribute(L"left");
       },
       [](const json::value& t, const std::wstring& n) {
         // The left offset is worked out on opening: (100 - 80) / 2 = 10%, although the stored
         // template holds just the width.
         EXPECT_EQ(n, L"80%|10%");
         EXPECT_EQ(BillTemplateText(t.get_item("table"), "width"), L"80%");
       }},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases use the same designer, so a template saved by an earlier case must go before
    // the next one opens.
    db_.Exec("delete from g_cfg_sys");
    if (c.stored) Store(c.designer.key, c.stored);
    std::wstring note;
    const int result = Run(c.designer.name, nullptr, [&](CCoolWindow* w) {
      ASSERT_TRUE(w);
      c.act(w, note);
      Save(w);
    });
    EXPECT_EQ(result, 1);
    const json::value saved = Saved(c.designer.key);
    // Stops the test with the raw stored text if nothing usable was saved, before check looks
    // inside it.
    ASSERT_TRUE(saved.get_item("table").is_map()) << Stored(c.designer.key);
    c.check(saved, note);
  }

  // the sorting list's companion switch is written even when nothing else changed
  Store("trade_sendbill_collect_single_bshowcollect", "1");
  Run(kSort.name, nullptr, [&](CCoolWindow* w) {
    // The stored 1 opens the box checked, so one click turns it off. The expected 0 thus proves
    // that the switch was read as well as written.
    in::Click(El(w, L"#chk_bgoodslist_showcollect"));
    Save(w);
  });
  EXPECT_EQ(Stored("trade_sendbill_collect_single_bshowcollect"), "0");
}

// Two storage rules meet here: the combination sheet drops hidden columns, so its one shown column
// becomes entry 0, while the summary list keeps a place for each. With SpecBarCode hidden it still
// stores 13 entries, entry 1 is null and TradeGoodsNO stays at 2.
TEST_F(SendBillDesignerTest, ColumnsKeepTheirOrderAndHiddenOnesLeaveGapsOrNot) {
  // the combination sheet stores shown columns only and reopens them first
  Run(kFit.name, nullptr, [&](CCoolWindow* w) {
    for (const element& c : El(w, L"#panel > [table]").select_all(L":root > div"))
      if (c.get_attribute(L"col", L"") != L"PicName") c.set_attribute(L"hide", L"true");
    Save(w);
  });
  const json::value fit = TableRows(Saved(kFitKey));
  ASSERT_EQ(fit.length(), 1);
  EXPECT_EQ(BillTemplateText(fit.get_item(0), "field"), L"PicName");
  std::wstring first;
  Run(kFit.name, nullptr,
      [&](CCoolWindow* w) { first = El(w, L"#panel > [table]").child(0).get_attribute(L"col", L""); });
  EXPECT_EQ(first, L"PicName");

  // the summary list leaves a null where a column is hidden
  Run(kCollect.name, nullptr, [&](CCoolWindow* w) {
    El(w, L"#panel [col=SpecBarCode]").set_attribute(L"hide", L"true");
    Save(w);
  });
  const json::value collect = TableRows(Saved(kCollectKey));
  ASSERT_EQ(collect.length(), 13);
  EXPECT_TRUE(collect.get_item(1).is_null());
  EXPECT_EQ(BillTemplateText(collect.get_item(2), "field"), L"TradeGoodsNO");
}

TEST_F(SendBillDesignerTest, ReceiptBordersAndTheCaptionsOffered) {
  const struct {
    const wchar_t* bstyle;  // null: none
    const wchar_t* saved;
  } borders[] = {{L"NONE", L"none"}, {nullptr, L"none"}, {L"dashed", L"dashed"}};
  // The style is stored in small letters, so NONE becomes none, and a table without the attribute
  // is stored as none too.
  for (const auto& b : borders) {
    Run(kSales.name, nullptr, [&](CCoolWindow* w) {
      if (b.bstyle) El(w, L"#panel > [table]").set_attribute(L"bstyle", b.bstyle);
      Save(w);
    });
    EXPECT_EQ(BillTemplateText(Saved(kSalesKey).get_item("table"), "border_style"), b.saved);
  }

  std::vector<std::wstring> offered;
  // Replaces the caption dialog and ends it with result 2, a cancel. The parameter must really be
  // a vector of BillFieldCaption, since the cast cannot check it, and the edits are made in that
  // vector in place.
  standIns.Register("CBillFieldMapWindow", 2, [&](const StandInRun&, void* param) {
    auto* list = static_cast<std::vector<BillFieldCaption>*>(param);
    offered.clear();
    for (BillFieldCaption& c : *list) {
      offered.push_back(c.caption);
      // Both Tel fields carry this caption, so both are renamed.
      if (c.caption == L"电话") c.newCaption = L"联系电话";
    }
  });
  Run(kSales.name, nullptr, [&](CCoolWindow* w) {
    // Tel is dropped twice to show that equal captions are offered separately. The selector shuts
    // out barcode tools, because a field may have both a plain and a barcode tool.
    for (const wchar_t* f : {L"Tel", L"Tel", L"StaticText", L"StaticPicture"})
      DragOnto(El(w, std::wstring(L"#tools [field=") + f + L"]:not([barcode])"), Block(w, 0));
    DragOnto(El(w, L"#tools [barcode]"), Block(w, 0));
    for (const element& c : El(w, L"#panel > [table]").select_all(L":root > div"))
      if (c.get_attribute(L"col", L"") != L"SellCount") c.set_attribute(L"hide", L"true");
    // Opens the dialog before Save, so the new captions are on the page when the template is
    // written.
    in::Click(El(w, L"#btn_set_filed_display"));
    Save(w);
  });
  // the dialog was cancelled: its edits count all the same
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"电话", L"电话", L"数量"}));
  const json::value title = Saved(kSalesKey).get_item("title").get_item("rows");
  EXPECT_EQ(BillTemplateText(title.get_item(0), "replacename"), L"联系电话");
  EXPECT_EQ(BillTemplateText(title.get_item(1), "breplace"), L"true");
}

}  // namespace
}  // namespace qvtest
