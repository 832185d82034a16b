// The print centre over the dti test peer with a SQLite file: the first list, the
// detail tabs loaded once per order, the quick-filter trees, the keyword searches with
// the values they bind, the print remark and notes, and the order-list export.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clipboard.h"
#include "services/field_transform/transforms.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"
#include "tests/services/window_steps.h"
#include "tests/orders/trade_print_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Each case rewrites the settings and then opens a window of its own, so the checks see the state
// right after opening, before any click. A setting changed while a window is open is not covered
// here.
TEST_F(TradePrintTest, OpensOnUnprintedWaybillsWithGoodsTabAndRememberedTemplate) {
  struct Case {
    const char* what;
    const char* setting;  // trade_PrintSndTemplateID, null: none
    std::vector<std::pair<const char*, int>> sys;
    std::wstring sendStyle, sendText;
    std::wstring templateValue;
  };
  // The send button depends on two settings. With trade_bOpenSendGoods alone it reads 直接出库. With
  // trade_bOpenConfirmGoods set as well it is hidden by its style and keeps the default text 直接发货,
  // as if the first setting were absent.
  const Case cases[] = {
      {"no settings", nullptr, {}, L"", L"直接发货", L""},
      {"template 4, send goods", "4", {{"trade_bOpenSendGoods", 1}}, L"", L"直接出库", L"4"},
      {"confirm wins", nullptr, {{"trade_bOpenSendGoods", 1}, {"trade_bOpenConfirmGoods", 1}}, L"display:none",
       L"直接发货", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows of the previous case have to go first: the third case inserts trade_bOpenSendGoods,
    // which the second case has already stored.
    db_.Exec("delete from g_cfg_sys");
    for (const auto& [key, value] : c.sys)
      db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('" + std::string(key) + "','" + std::to_string(value) + "')");
    // The third case passes null right after the second stored "4". Its empty templateValue
    // therefore also relies on null taking the remembered value away.
    PutLocal("trade_PrintSndTemplateID", c.setting);
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"单据打印");
      EXPECT_EQ(Ids(w), (std::vector<int>{1, 2}));
      // This is the same condition that option 5 of the print tree binds, so the window opens as
      // if that filter had been chosen.
      EXPECT_NE(LastListSql().find("bPrintExpress=0"), std::string::npos);
      EXPECT_TRUE(Find(w, L"#bottom_tabinfo [panel=tab_goods]").has_attribute(L"selected"));
      EXPECT_TRUE(Find(w, L"#btn_asc").is_visible());
      EXPECT_EQ(Find(w, L"#btn_send_goods").get_attribute(L"style", L""), c.sendStyle);
      EXPECT_EQ(Find(w, L"#btn_send_goods").text(), c.sendText);
      const element tpl = Find(w, L"#sendbill_template");
      EXPECT_EQ(tpl.select_all(L"option").size(), 3u);
      // With no template chosen the element's value is undefined. It is mapped to an empty text
      // first, so that it compares equal to the empty templateValue of the cases without a
      // setting.
      EXPECT_EQ(GetElementValue(tpl).is_undefined() ? L"" : ElementValueText(tpl, L""), c.templateValue);
    });
  }
}

// Loading once is proved by counting requests: a position in the request log is noted, steps are
// taken, and the statements sent since then are searched for a piece of SQL that belongs to one
// tab.
TEST_F(TradePrintTest, DetailTabsLoadOncePerOrderUntilTheListIsBoundAgain) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Noted after the window has opened, so the statements of the opening itself do not enter the
    // counts below.
    std::size_t at = RequestCount();
    ClickRow(w, 1);
    // Showing the goods tab again asks nothing: the list holds that order.
    ShowTab(w, L"tab_pay");
    ShowTab(w, L"tab_goods");
    EXPECT_EQ(SentSince(at, "FROM V_TradeGoodsList"), 1u);
    // The trade_id attribute on the list element is the mark of the order loaded there. The other
    // tests read the same attribute: an order id means loaded, an empty text means that the next
    // visit has to load.
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), L"1");
    EXPECT_NE(Find(w, L"#goods_list").text().find(L"保温杯"), std::wstring::npos);
    EXPECT_EQ(Find(w, L"#append_remark").text(), L"易碎");
    EXPECT_EQ(ElementValueText(Find(w, L"#edt_tradeno2"), L""), L"TB-1");
    // Three notes show red and larger.
    EXPECT_EQ(Find(w, L"#note_count").text(), L"3");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"red");
    // The single request on the log table belongs to the note count. Switching between the goods
    // and pay tabs adds none.
    EXPECT_EQ(SentSince(at, "g_trade_log"), 1u);

    // Another order with no notes clears the style.
    ClickRow(w, 2);
    EXPECT_EQ(Find(w, L"#note_count").text(), L"0");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"");

    // A rebind empties the marks: the same order loads again.
    at = RequestCount();
    // Option 0 is the root of the print tree. Choosing it binds the list anew, and that is what
    // empties the marks.
    ChooseOptionIn(w, L"#trade_filter_print", 0);
    // Order 2 was loaded just before. If its mark had survived the rebind, this click would send
    // nothing and the count below would be 0 instead of 1.
    ClickRow(w, 2);
    EXPECT_EQ(SentSince(at, "FROM V_TradeGoodsList"), 1u);

    // The log tab loads the current order only when opened, once.
    at = RequestCount();
    ShowTab(w, L"tab_log");
    ShowTab(w, L"tab_log");
    EXPECT_TRUE(Find(w, L"body").has_attribute(L"sortbutton"));
    // The condition on tl.Type picks out the log list's statement. Searching for the table name
    // would also count the note requests, which read the same table.
    EXPECT_EQ(SentSince(at, "tl.Type<>0"), 1u);
    ShowTab(w, L"tab_goods");
    EXPECT_FALSE(Find(w, L"body").has_attribute(L"sortbutton"));
  });
}

TEST_F(TradePrintTest, LogTabWithoutACurrentRowLoadsNothingAndAFailedNoteCountIsShown) {
  Open([&](htmlayout::CCoolWindow* w) {
    const std::size_t at = RequestCount();
    ShowTab(w, L"tab_log");
    // No row has been clicked since the window opened, so there is no order to ask for.
    EXPECT_EQ(SentSince(at, "g_trade_log"), 0u);
    // The sort button follows the tab and not the load: the attribute is set even though nothing
    // was requested.
    EXPECT_TRUE(Find(w, L"body").has_attribute(L"sortbutton"));

    FailWhen("IFNULL(COUNT(RecID),0)");
    // Expected boxes are queued before the step that raises them. No text is given, so this test
    // fixes that the failure is shown but not its wording.
    boxes_.ExpectMessageBox(win::IDOK);
    ClickRow(w, 1);
    // An empty text ends the failing, so it is limited to the one row click.
    FailWhen("");
    EXPECT_EQ(Find(w, L"#trade_loglist").get_attribute(L"trade_id", L""), L"");
  });
}

// Every pass first cancels the search and loads order 1, so an empty mark afterwards can only come
// from the tree choice. Without that reset the mark cleared by the previous case would satisfy the
// check.
TEST_F(TradePrintTest, TreeChoicesBindTheirStatementAndClearTheDetailMarks) {
  struct Case {
    const wchar_t* tree;
    int value;
    const char* condition;  // part of the statement bound; null: nothing bound
    std::vector<std::string> values;
  };
  // The expected values are empty throughout: these choices write their condition into the
  // statement with literals or column comparisons and bind no parameter. The trees that filter by
  // a chosen id do bind one and have a test of their own.
  const Case cases[] = {
      {L"#trade_filter_print", 4, "bPrintSndBill=0", {}},
      {L"#trade_filter_print", 5, "bPrintExpress=0", {}},
      // The root last: choosing it folds its children away.
      {L"#trade_filter_print", 0, "WHERE TradeStatus=5 ORDER BY", {}},
      {L"#trade_filter_type", 13, "bPrintExpress=0", {}},
      {L"#trade_filter_type", 7, "vt.ChargeType=4", {}},
      {L"#trade_filter_type", 3, "tt.TradeID<>tt2.TradeID", {}},
      {L"#trade_filter_type", 87, "ggl.bLarge=1", {}},
      {L"#trade_filter_type", 12, nullptr, {}},
      {L"#trade_filter_logistic", 0, "WHERE TradeStatus=5 ORDER BY", {}},
      {L"#trade_filter_flag", 0, "WHERE TradeStatus=5 ORDER BY", {}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << qv::WideToUtf8(c.tree) << " " << c.value);
      in::Click(Find(w, L"#btn_search_cancel"));
      qvview::Pump();
      ClickRow(w, 1);
      // A precondition of the check after the choice. If the mark were not "1" here, finding it
      // empty later would prove nothing.
      ASSERT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), L"1");
      // Noted after the cancel and the row click, so their statements are not taken for the
      // tree's. This matters for the root options, whose expected text has no filter of its own.
      const std::size_t at = RequestCount();
      // Options the page lacks are added as a tree would list them from the server.
      element tree = Find(w, c.tree);
      // The option is added only when it is missing. Several cases share a tree, and a second
      // option with the same value would make the choice ambiguous.
      if (!tree.find_first((L"option[value=\"" + std::to_wstring(c.value) + L"\"]").c_str())) {
        element option = element::create(*tree.document(), L"option", L"x");
        option.set_attribute(L"value", std::to_wstring(c.value).c_str());
        tree.append(option);
      }
      ChooseOptionIn(w, c.tree, c.value);
      EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), L"");
      // Value 12 clears the detail mark but sends no list statement. The rest is skipped because
      // LastListValues would then describe an earlier list.
      if (!c.condition) {
        EXPECT_EQ(SentSince(at, "FROM g_trade_tradelist"), 0u);
        continue;
      }
      EXPECT_GE(SentSince(at, c.condition), 1u) << LastListSql();
      EXPECT_EQ(LastListValues(), c.values);
    }
  });
}

TEST_F(TradePrintTest, LogisticShopAndFlagTreesBindTheChosenId) {
  const struct {
    const wchar_t* tree;
    const char* condition;
  } trees[] = {{L"#trade_filter_logistic", "vt.LogisticID = :LogisticID"},
               {L"#trade_filter_shop", "vt.ShopID = :ShopID"},
               {L"#trade_filter_flag", "TradeFlagID=:TradeFlagID"}};
  Open([&](htmlayout::CCoolWindow* w) {
    for (const auto& t : trees) {
      SCOPED_TRACE(qv::WideToUtf8(t.tree));
      element tree = Find(w, t.tree);
      element option = element::create(*tree.document(), L"option", L"x");
      option.set_attribute(L"value", L"7");
      tree.append(option);
      ChooseOptionIn(w, t.tree, 7);
      const std::vector<DtiRequest> sent = Sent("FROM g_trade_tradelist");
      // Has to stop the test here, because back() on an empty vector is undefined.
      ASSERT_FALSE(sent.empty());
      EXPECT_NE(sent.back().sql.find(t.condition), std::string::npos) << sent.back().sql;
      // Exactly one value is bound after each choice, so the id travels as a parameter and the
      // trees replace each other's filter. If they added up, the shop tree would bind two values
      // after the logistic tree.
      EXPECT_EQ(LastListValues(), (std::vector<std::string>{"7"}));
    }
  });
}

TEST_F(TradePrintTest, ATreeFilterTheServerRefusesSaysSoAndKeepsTheRowsAndDetailMarks) {
  const struct {
    const wchar_t* tree;
    int value;
    const char* failing;
  } trees[] = {{L"#trade_filter_print", 4, "bPrintSndBill=0"},
               {L"#trade_filter_logistic", 7, "vt.LogisticID = :LogisticID"},
               {L"#trade_filter_shop", 7, "vt.ShopID = :ShopID"},
               {L"#trade_filter_flag", 7, "TradeFlagID=:TradeFlagID"}};
  Open([&](htmlayout::CCoolWindow* w) {
    for (const auto& t : trees) {
      SCOPED_TRACE(qv::WideToUtf8(t.tree));
      in::Click(Find(w, L"#btn_search_cancel"));
      qvview::Pump();
      // Read after the cancel, so it holds the rows that the refused filter must leave in place.
      const std::vector<int> before = Ids(w);
      ClickRow(w, 1);
      element tree = Find(w, t.tree);
      if (!tree.find_first((L"option[value=\"" + std::to_wstring(t.value) + L"\"]").c_str())) {
        element option = element::create(*tree.document(), L"option", L"x");
        option.set_attribute(L"value", std::to_wstring(t.value).c_str());
        tree.append(option);
      }
      // Switched on only after the row is loaded and the option exists, so the tree choice is the
      // first step that can meet the failure.
      FailWhen(t.failing);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"过滤失败！");
      ChooseOptionIn(w, t.tree, t.value);
      FailWhen("");
      EXPECT_EQ(Ids(w), before);
      // A successful choice empties this mark. After a refused one the old rows stay, so the goods
      // shown still belong to order 1 and the mark must stay with them.
      EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), L"1");
    }
  });
}

TEST_F(TradePrintTest, SearchesBindTheKeywordAsTypedOrAsALiteralPattern) {
  // Two single quotes stand for one inside a SQL literal, so the stored nickname is O'Brien. The
  // second row gives the goods code search a code, SKU-5, that leads to specification 5.
  db_.Exec("insert into g_api_tradelist(TradeNO, NickName) values('TB-2', 'O''Brien');"
           "insert into g_goods_goodsspec values(5, 1, 'S', 'SKU-5')");
  struct Case {
    int type;
    std::wstring keyword;
    const char* key;  // a part of the statement; null: no list statement
    std::vector<std::string> values;
    const wchar_t* message;  // null: none
    std::vector<int> ids;    // rows shown afterwards
  };
  // Patterns differ by search type. For type 1 the blank in "li ming" becomes a wildcard, giving
  // li%ming%. For type 13 the text is wrapped and its own percent sign escaped, so "50%" is bound
  // as %50\%% and matches a literal percent sign. Type 5 is a prefix search: "138" has three
  // digits and is refused, "1381" has four and becomes 1381%. Three blanks trim to nothing and
  // count as no keyword.
  const Case cases[] = {
      // The order number is matched as typed: "_" is no wildcard and no escape is added.
      {0, L" A_1 ", "vt.TradeNO=:TradeNO", {"A_1"}, nullptr, {1}},
      {0, L"A%1", "vt.TradeNO=:TradeNO", {"A%1"}, nullptr, {}},
      {1, L"li ming", "cl.NickName like", {"li%ming%"}, nullptr, {1}},
      {13, L"O'Brien", "vt.SndTo LIKE", {"%O'Brien%"}, nullptr, {2}},
      {13, L"50%", "vt.SndTo LIKE", {"%50\\%%"}, nullptr, {}},
      {4, L"北京 朝阳", "vt.Adr like", {"%北京%朝阳%"}, nullptr, {}},
      {5, L"138", nullptr, {}, L"按电话查询需至少输入前四位数", {1, 2}},
      {5, L"1381", "vt.Tel like", {"1381%"}, nullptr, {1}},
      {2, L"TB-2", "FIND_IN_SET", {"2", "TB-2"}, nullptr, {2}},
      {2, L"TB-1", "TradeNO2 LIKE", {"%TB-1%"}, nullptr, {1}},
      {11, L"SKU-404", nullptr, {}, L"未找到该商家编码对应的商品!", {1, 2}},
      {11, L"SKU-5", "tgs.SpecID=:SpecID", {"5"}, nullptr, {}},
      {0, L"   ", nullptr, {}, L"输入查询关键字!", {1, 2}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.keyword));
      // Each case starts from the first list.
      in::Click(Find(w, L"#btn_search_cancel"));
      qvview::Pump();
      // Noted after the cancel, whose own list request must not be counted for the search.
      const std::size_t at = RequestCount();
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Search(w, c.type, c.keyword);
      if (c.key) {
        EXPECT_GE(SentSince(at, c.key), 1u) << LastListSql();
        EXPECT_EQ(LastListValues(), c.values);
      } else {
        // Only the list statement, recognised by its alias vt, has to be missing. Other requests,
        // such as a lookup before the list, do not fail the case.
        EXPECT_EQ(SentSince(at, "FROM g_trade_tradelist vt"), 0u);
      }
      // This separates two outcomes: a refused search leaves both rows standing, while a search
      // that runs and finds nothing empties the list.
      EXPECT_EQ(Ids(w), c.ids);
    }
  });
}

TEST_F(TradePrintTest, PrintRemarkStartsFromTheCheckedOrderAndSkipsAnUnchangedText) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Order 2 is clicked last, order 1 is the first checked.
    ClickRow(w, 2);
    Row(w, 1).set_attribute(L"check", L"1");
    std::wstring shown;
    // Prepares the dialog's answer before the button is clicked. The handler runs after this
    // lambda has returned, so it keeps its own copy of text: the parameter refers to a temporary
    // string that is gone by then. It may hold shown by reference because that variable lives
    // until the window is done.
    const auto answer = [&](const std::wstring& text) {
      InDialog("FeedBackWindow", [&shown, text](htmlayout::CCoolWindow* p) {
        const element area = Find(p, L"#input_textarea_text");
        // Read before the edit below overwrites it, as this is the text the dialog started with.
        shown = area.get_value().get(L"");
        in::SetEditValue(area, text);
        in::Click(Find(p, L"#btn_save"));
      });
    };
    answer(L"易碎  ");
    std::size_t at = RequestCount();
    in::Click(Find(w, L"#btn_append_remark"));
    qvview::Pump();
    EXPECT_EQ(shown, L"易碎");
    // The answer differs from the stored remark only by two trailing blanks. That counts as
    // unchanged, so neither an update nor a log line is sent.
    EXPECT_EQ(SentSince(at, "AppendRemark"), 0u);
    EXPECT_EQ(SentSince(at, "g_trade_log"), 0u);

    answer(L"轻放");
    in::Click(Find(w, L"#btn_append_remark"));
    qvview::Pump();
    EXPECT_EQ(QueryText("select AppendRemark from g_trade_tradelist where TradeID=1"), "轻放");
    // Order 2 is the row clicked last, yet its remark stays empty: the checked row decides which
    // order is written.
    EXPECT_EQ(QueryText("select AppendRemark from g_trade_tradelist where TradeID=2"), "");
    // The row keeps the remark in an attribute of its own. It has to change together with the
    // table and the label, or the page would go on holding the old text.
    EXPECT_EQ(Row(w, 1).get_attribute(L"data-AppendRemark", L""), L"轻放");
    EXPECT_EQ(Find(w, L"#append_remark").text(), L"轻放");
  });
}

TEST_F(TradePrintTest, NotesAreAddedAndOnlyTheirAuthorChangesThem) {
  // Stands in for the input window and fills in the caller's object as the user would. The cast is
  // unchecked, so it holds only while the caller passes a json::value.
  standIns_.Register("TradeInputWindow", 1, [](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("Note", json::value(L"新便签"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 2);
    Row(w, 2).set_attribute(L"check", L"1");
    ShowTab(w, L"tab_note");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_note")));
    qvview::Pump();
    EXPECT_EQ(QueryText("select LogDetail from g_trade_log where TradeID=2 and Type=1"), "新便签");
    // One note is enough for the red style. With the counts checked earlier, 3 is red and 0 has no
    // colour, so the style depends on there being a note at all.
    EXPECT_EQ(Find(w, L"#note_count").text(), L"1");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"red");

    ClickRow(w, 1);
    // Selects only rows that carry a record id. The size is asserted next because the steps below
    // index into the result.
    const std::vector<element> notes = Find(w, L"#trade_notelist").select_all(L"tr[rec_id]");
    ASSERT_EQ(notes.size(), 3u);
    // The newest first: "第三条" (mine), "别人的便签", "我的便签".
    notes[1].set_attribute(L"check", L"1");
    // Forgets the run that added the note, so the counts below cover the edits alone.
    standIns_.ClearRuns();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    in::Click(Find(w, L"#btn_mdy_note"));
    qvview::Pump();
    // The author is checked before the input window opens, so a refused user is not asked for a
    // text first.
    EXPECT_TRUE(standIns_.Runs().empty());
    EXPECT_EQ(QueryText("select LogDetail from g_trade_log where RecID=2"), "别人的便签");

    // The other author's note has to be unchecked first, or two notes would be checked when the
    // edit button is clicked again.
    notes[1].remove_attribute(L"check");
    notes[0].set_attribute(L"check", L"1");
    in::Click(Find(w, L"#btn_mdy_note"));
    qvview::Pump();
    ASSERT_EQ(standIns_.Runs().size(), 1u);
    EXPECT_EQ(QueryText("select LogDetail from g_trade_log where RecID=3"), "新便签");
  });
}

TEST_F(TradePrintTest, ExportWritesTheSendStateAsTextAndTheDetailsFormExportsNothing) {
  // Only order 2 is marked as sent, so the file must contain both words, one from each state.
  db_.Exec("update g_trade_tradelist set bSnd=1 where TradeID=2");
  const std::filesystem::path file = dir_.path() / "orders.csv";
  Open([&](htmlayout::CCoolWindow* w) {
    InDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { in::Click(Find(d, L"#btn_ok")); });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    // Answering No keeps the test from launching a program for the exported file.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export")));
    qvview::Pump();

    ShowTab(w, L"tab_tradeinfo");
    // No field window, file dialog or message box is prepared for this click, in contrast to the
    // export above.
    in::Click(Find(w, L"#btn_export_detail"));
    qvview::Pump();
  });
  const std::string csv = ReadFileBytes(file);
  EXPECT_NE(csv.find("未发货"), std::string::npos) << csv;
  EXPECT_NE(csv.find("已发货"), std::string::npos) << csv;
}

TEST_F(TradePrintTest, GoodsSummaryOpensForStatusFiveOrSaysItIsUnavailable) {
  {
    StandInWindows missing;
    missing.Unregister("TradeGatherWindow");
    Open([&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
      in::Click(Find(w, L"#btn_trade_goods_gather"));
      qvview::Pump();
    });
  }
  // Starts at a value other than the expected one, so a window that is never opened fails the
  // check at the end.
  int status = 0;
  standIns_.Register("TradeGatherWindow", 2, [&](const StandInRun&, void* p) { status = *static_cast<int*>(p); });
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_trade_goods_gather"));
    qvview::Pump();
  });
  // The same status the list statements filter on with TradeStatus=5, so the summary covers the
  // kind of orders this page lists.
  EXPECT_EQ(status, 5);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Rows are cloned from the page's template under the header and the filter row; the
// context menu copies the checked rows, and a row that names no order opens nothing.
TEST_F(TradePrintTest, RowsFollowTheTemplateAndTheirMenuCopiesTheCheckedOnes) {
  Open([&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#trade_list");
    // Header, filter row and the two orders make four children. Asserted because the lines below
    // read them by position.
    ASSERT_GE(list.children_count(), 4u);
    EXPECT_TRUE(list.child(0).get_attribute(L"class", L"") == std::wstring(L"header"));
    // Must equal the number of field cells in a row, counted further down. A column added to the
    // header alone would shift the cells against their titles.
    EXPECT_EQ(list.child(0).select_all(L"th[hf]").size(), 46u);
    EXPECT_TRUE(list.child(1).get_attribute(L"class", L"") == std::wstring(L"filter"));
    EXPECT_EQ(std::wstring(list.child(2).get_attribute(L"rec_id", L"")), L"1");
    const element first = Row(w, 1);
    EXPECT_EQ(first.child(0).get_attribute(L"field", L""), std::wstring(L"TradeNO"));
    EXPECT_EQ(first.find_first(L"td[field=TradeNO]").text(), L"A_1");
    EXPECT_EQ(first.find_first(L"td[field=TradeNO2]").text(), L"TB-1");
    EXPECT_EQ(first.select_all(L"td[field]").size(), 46u);

    // Emptied first so that text left by another program cannot pass for the copied rows. It is
    // closed again because the copy has to open the clipboard itself.
    ASSERT_TRUE(win::OpenClipboard(nullptr));
    win::EmptyClipboard();
    win::CloseClipboard();
    Row(w, 2).set_state(htmlayout::STATE_CHECKED);
    in::RightClick(Row(w, 2));
    // The page keeps the item hidden; shown, it does its job.
    const element copyItem = Find(w, L"#trade_ctx_menu [copy_rows]");
    copyItem.set_style_attribute(L"display", L"block");
    in::Click(copyItem);
    std::wstring copied;
    ASSERT_TRUE(win::GetClipboardUnicodeText(&copied));
    // rfind with start position 0 is a prefix test: the copied text must begin with order 2's
    // number, followed by a tab.
    EXPECT_EQ(copied.rfind(L"AB1\t", 0), 0u) << qv::WideToUtf8(copied);
    EXPECT_EQ(copied.find(L"A_1"), std::wstring::npos);

    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的订单!");
    first.set_attribute(L"rec_id", L"0");
    in::DoubleClick(first.child(1));
  });
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The position-group list follows the warehouses ticked on the page: every group while
// none is ticked, only the ticked warehouses' groups once some are, by id list.
TEST_F(TradePrintTest, PositionGroupsFollowTheChosenWarehouses) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Returns the latest group statement, or a marker text when none was sent, since back() must
    // not be called on an empty vector.
    const auto lastGroupSql = [&] {
      const std::vector<DtiRequest> sent = Sent("ListType=13");
      return sent.empty() ? std::string("<none>") : sent.back().sql;
    };
    const std::string atOpen = lastGroupSql();
    ASSERT_NE(atOpen, "<none>") << "the groups are listed when the window opens";
    EXPECT_EQ(atOpen.find("ExtraID"), std::string::npos) << atOpen;

    element warehouses = Find(w, L"#sel_warehouselist");
    // Makes sure that options 3, 4 and 5 exist. Warehouse 4 is never ticked, so a list built from
    // every option instead of the ticked ones would show up as 3,4,5.
    for (const wchar_t* id : {L"3", L"4", L"5"}) {
      if (warehouses.find_first((std::wstring(L"option[value=\"") + id + L"\"]").c_str())) continue;
      element option = element::create(*warehouses.document(), L"option", id);
      option.set_attribute(L"value", id);
      warehouses.append(option);
    }
    for (const wchar_t* id : {L"3", L"5"})
      EXPECT_TRUE(in::Click(Find(w, (std::wstring(L"#sel_warehouselist option[value=\"") + id + L"\"]").c_str())));
    qvview::Pump();
    const std::string chosen = lastGroupSql();
    EXPECT_NE(chosen.find("ExtraID in (3,5)"), std::string::npos) << chosen;

    // A second click on the same options takes the ticks away again.
    for (const wchar_t* id : {L"3", L"5"})
      EXPECT_TRUE(in::Click(Find(w, (std::wstring(L"#sel_warehouselist option[value=\"") + id + L"\"]").c_str())));
    qvview::Pump();
    const std::string none = lastGroupSql();
    // With nothing ticked the whole ExtraID condition disappears, as it does at opening. An empty
    // id list is not left behind.
    EXPECT_EQ(none.find("ExtraID"), std::string::npos) << "no ticked warehouse lists every group again: " << none;
  });
}

}  // namespace
}  // namespace qvtest
