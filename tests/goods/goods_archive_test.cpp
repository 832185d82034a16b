// The goods archive on the demo data: searches, filters and trees with what reached the
// server, the edit log's purchase-price entries, the batch look-ups, and the goods
// actions (delete and its usage checks, stop, convert, new and modify), with failures
// injected part-way. Cases that change goods put the demo rows back.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "services/goods_utils/goods_editor_params.h"
#include "services/trade_utils/trade_types.h"
#include "spec_list_fixture.h"
#include "support/goods_archive_demo.h"
#include "support/test_paths.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class GoodsArchive : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    window_ = "GoodsStockWindow";
  }
  void TearDown() override {
    // The restore needs the session s_, so it comes before the base class takes its part down.
    // Tests that only read skip it.
    if (changed_) RestoreGoodsArchiveDemo(s_);
    SpecListOnServer::TearDown();
  }
  static element Goods(htmlayout::CCoolWindow* w) { return Find(w, L"#goods_list"); }
  // The total is an attribute of the list, so it counts the goods on other pages too. A missing
  // attribute gives -1, which can't be confused with an empty list's 0.
  static int Count(htmlayout::CCoolWindow* w) { return Goods(w).get_attribute_int(L"total_count_value", -1); }
  // The archive's own demo goods among the shown rows.
  static std::vector<int> Ours(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    // Both bounds are exclusive: 20101 to 20199 pass. Goods 20310, used by the last test, falls
    // outside, so that test reads Ids directly.
    for (int id : Ids(Goods(w)))
      if (id > 20100 && id < 20200) out.push_back(id);
    return out;
  }
  // An item of a sub-menu of the batch menu, as a user picks it.
  static void PickBatch(htmlayout::CCoolWindow* w, const wchar_t* submenu, const wchar_t* item) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_mnu_all")));
    // A null submenu means the item sits directly in the batch menu.
    if (submenu) {
      EXPECT_TRUE(in::Click(Find(w, submenu)));
    }
    EXPECT_TRUE(in::Click(Find(w, item))) << qv::WideToUtf8(item);
    // Lets messages posted by the click run, so callers can read the list straight after this
    // returns.
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int mode, const std::wstring& text) {
    // The mode is set before the text because it decides which input the window shows; modes 5, 6,
    // 7 and 13 are driven by a drop-down instead of this text box.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(mode)));
    Type(w, L"#search_item", text);
    in::Click(Find(w, L"#btn_search"));
  }
  // Shows the rows of these goods numbers and makes the first current.
  static void ShowAndClick(htmlayout::CCoolWindow* w, const std::wstring& goodsNo, int id) {
    // Mode 2 matches part of a goods number, so several rows may appear; the id decides which of
    // them is clicked.
    Search(w, 2, goodsNo);
    element row = Row(Goods(w), id);
    // A fatal assertion in a helper leaves only the helper. The calling test carries on, so the id
    // in the message is what points to the cause.
    ASSERT_TRUE(row) << id;
    in::Click(row);
    qvview::Pump();
  }
  int ActiveGoods() {
    return std::stoi(Column("SELECT COUNT(*) FROM g_goods_goodslist WHERE bBlockUp=0 AND bFit=0").at(0));
  }
  // Set before the first write, so that a test that stops at a failed assertion still gets its
  // rows restored.
  bool changed_ = false;
};

// --- Searches, filters and trees ------------------------------------------------------

TEST_F(GoodsArchive, SearchModesBindTheTypedTextAsAValue) {
  // Modes 4, 11 and 12 compare with "=", the other modes here with LIKE and a % at both ends. In
  // the name search each blank becomes a %, so two blanks give "%雀洛%%青春%". A typed backslash is
  // doubled because LIKE reads it as an escape, while a typed % stays a wildcard: "雀洛%X" finds
  // 20101 and 20102.
  struct Case {
    int mode;
    std::wstring text;
    std::vector<int> shown;  // among the archive's demo goods
    std::string part, bound;  // statement part and the value it was given
  } cases[] = {
      {1, L"雀洛手机", {20101, 20102, 20103}, "g.GoodsName LIKE", "%雀洛手机%"},
      {1, L"雀洛  青春", {20103}, "g.GoodsName LIKE", "%雀洛%%青春%"},
      {1, L"雀洛%X", {20101, 20102}, "g.GoodsName LIKE", "%雀洛%X%"},
      {1, L"手机' OR '1'='1", {}, "g.GoodsName LIKE", "%手机'%OR%'1'='1%"},
      {1, L"裤\\冬", {}, "g.GoodsName LIKE", "%裤\\\\冬%"},
      {2, L"QA20105", {20105}, "g.GoodsNO LIKE", "%QA20105%"},
      {3, L"白色", {20101, 20102}, "gs.SpecName LIKE", "%白色%"},
      {9, L"QA20105-1", {20105}, "gs.SpecBarcode LIKE", "%QA20105-1%"},
      {4, L"6900000020107", {20105}, "b.Barcode=", "6900000020107"},
      {4, L"690000002010", {}, "b.Barcode=", "690000002010"},  // whole barcodes only
      {4, L"6900000020107' --", {}, "b.Barcode=", "6900000020107' --"},
      {8, L"主推", {20101}, "g.Remark LIKE", "%主推%"},
      {10, L"雀洛手机", {20101, 20102, 20103}, "g.GoodsName2 LIKE", "%雀洛手机%"},
      {11, L"NUM20101", {20101}, "am.NumIID=", "NUM20101"},
      {12, L"SKU20105", {20105}, "am.SkuID=", "SKU20105"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    // No goods has the id -1, so a callback that never ran can't pass for a case that expects an
    // empty list.
    std::vector<int> shown = {-1};
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, c.mode, c.text);
      shown = Ours(w);
    });
    EXPECT_EQ(shown, c.shown);
    // Several cases share a column, so the statements of earlier cases match as well; back() takes
    // the newest.
    const auto sent = Sent(c.part);
    ASSERT_FALSE(sent.empty());
    // The text as typed must not occur in the statement itself. With the quote case this shows
    // that the input can't change the SQL.
    EXPECT_EQ(sent.back().sql.find(qv::WideToUtf8(c.text)), std::string::npos) << sent.back().sql;
    bool bound = false;
    // One bound value containing the expected text is enough, as the statement may bind other
    // values too.
    for (const std::string& u : sent.back().UseTexts()) bound = bound || u.find(c.bound) != std::string::npos;
    EXPECT_TRUE(bound) << c.bound;
  }
}

// A price the rights hide is left out of what the list and its export ask the server.
TEST_F(GoodsArchive, PricesTheRightsHideAreNeverRead) {
  // Result 1 accepts the export's field choice without showing the real dialog.
  StandIns().Register("ExportFieldWindow", 1);
  TempDir dir;
  const std::string out = (dir / "goods.csv").string();
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(out));
  boxes_.ExpectMessageBox(win::IDNO);  // open the file now?
  std::size_t before = 0;
  Open([&](htmlayout::CCoolWindow* w) {
    const element body = w->root().find_first(L"body");
    // The rights are read from attributes of the body. Emptying two of them in the open window
    // hides the purchase and bottom prices from here on, while the detail price stays allowed.
    body.set_attribute(L"goods_list_pricepurchase", L"");
    body.set_attribute(L"goods_list_PriceBottom", L"");
    // Statements sent while the window opened predate the change of rights. Counting them here
    // lets the loop below start at the first statement that has to obey it.
    before = SentCount("FROM g_goods_goodslist g");
    Search(w, 2, L"QA20105");
    in::Click(Find(w, L"#btn_export_goods"));
  });
  const std::vector<DtiRequest> sent = Sent("FROM g_goods_goodslist g");
  ASSERT_GE(sent.size(), before + 2);  // the search and the export's read
  for (std::size_t i = before; i < sent.size(); ++i) {
    // Just the column list ahead of FROM is examined, since that is where a price would be read.
    const std::string select = sent[i].sql.substr(0, sent[i].sql.find("FROM g_goods_goodslist g"));
    if (select.find("COUNT(") != std::string::npos) continue;  // the page count reads no price
    EXPECT_EQ(select.find("PricePurchase"), std::string::npos) << select;
    EXPECT_EQ(select.find("PriceBottom"), std::string::npos) << select;
    // The allowed price has to be there. Without this check a statement that reads no prices
    // whatever would satisfy the two checks above.
    EXPECT_NE(select.find("PriceDetail"), std::string::npos) << select;
  }
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Finding the goods in the file proves that the export really ran and wrote its rows.
  EXPECT_NE(text.find("QA20105"), std::string::npos) << text;
}

TEST_F(GoodsArchive, BlankSearchIsRefusedAndKeepsTheList) {
  std::vector<int> before, after;
  // One box for two searches: the first search must pass silently and the blank one must raise it.
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请输入要搜索的内容");
  Open([&](htmlayout::CCoolWindow* w) {
    // Starting from a list narrowed to one goods makes a reload visible: had the blank search
    // fetched everything, the second reading would differ from the first.
    Search(w, 2, L"QA20105");
    before = Ids(Goods(w));
    Search(w, 2, L" \t ");
    after = Ids(Goods(w));
  });
  EXPECT_EQ(before, (std::vector<int>{20105}));
  EXPECT_EQ(after, before);
}

TEST_F(GoodsArchive, TreesAndFiltersNarrowTheList) {
  // Takes the expected ids from the database under the list's own base conditions, neither blocked
  // nor a pack, and within the same id range as Ours. The alias g is needed by the warehouse case,
  // whose subquery refers back to g.GoodsID.
  auto ids = [&](const std::string& where) {
    return IntColumn("SELECT GoodsID FROM g_goods_goodslist g WHERE bBlockUp=0 AND bFit=0 AND GoodsID>20100 AND GoodsID<20200 AND " +
                     where + " ORDER BY GoodsID");
  };
  // The value -1 is the tree's entry for goods without a class or brand; the expected rows are
  // those with ClassID=0 or BrandID=0. Choosing a parent includes its descendants, so class 20101
  // also brings 20102, 20103 and 20104.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> act;
    std::vector<int> shown;
    // Set for the provider case, whose expected ids come from a query without an id range. There a
    // foreign goods that slipped through the filter would be noticed.
    bool everyGoods = false;  // shown compared over all goods, not only the archive's own
  } cases[] = {
      {"class with sub-classes two levels deep",
       [](htmlayout::CCoolWindow* w) { in::ChooseOption(Find(w, L"#wigt_class"), json::value(20101)); },
       ids("ClassID IN (20101,20102,20103,20104)")},
      {"leaf class", [](htmlayout::CCoolWindow* w) { in::ChooseOption(Find(w, L"#wigt_class"), json::value(20104)); },
       ids("ClassID=20104")},
      {"未知分类", [](htmlayout::CCoolWindow* w) { in::ChooseOption(Find(w, L"#wigt_class"), json::value(-1)); },
       ids("ClassID=0")},
      {"出库不扫描", [](htmlayout::CCoolWindow* w) { in::ChooseOption(Find(w, L"#wigt_class"), json::value(-7)); },
       {20115, 20116}},
      {"brand with its sub-brand",
       [](htmlayout::CCoolWindow* w) {
         // The brand tree's panel is brought up before an option in it is chosen, as a user would
         // have to do.
         ShowPanelOf(w, Find(w, L"#wigt_brand"));
         in::ChooseOption(Find(w, L"#wigt_brand"), json::value(20101));
       },
       ids("BrandID IN (20101,20102)")},
      {"未知品牌",
       [](htmlayout::CCoolWindow* w) {
         ShowPanelOf(w, Find(w, L"#wigt_brand"));
         in::ChooseOption(Find(w, L"#wigt_brand"), json::value(-1));
       },
       ids("BrandID=0")},
      {"warehouse 无仓库: no stock row at all",
       [](htmlayout::CCoolWindow* w) {
         // Choosing mode 6 comes first, as it turns the search into a warehouse filter; the
         // drop-down then supplies the value.
         in::ChooseOption(Find(w, L"#search_cause"), json::value(6));
         // Value 0 asks for goods without any stock row. A goods whose stock row holds a quantity
         // of 0 does not belong here; the next case shows that such goods count as stocked in
         // their warehouse.
         in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(0));
       },
       ids("NOT EXISTS(SELECT 1 FROM g_goods_goodsspec gs JOIN g_stock_spec ss ON ss.SpecID=gs.SpecID "
           "WHERE gs.GoodsID=g.GoodsID)")},
      {"warehouse 2, zero stock included",
       [](htmlayout::CCoolWindow* w) {
         in::ChooseOption(Find(w, L"#search_cause"), json::value(6));
         in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(2));
       },
       {20101, 20106, 20108, 20111, 20120}},
      {"provider: only goods it supplies",
       [](htmlayout::CCoolWindow* w) {
         // Provider mode follows the same pattern. The expected query uses DISTINCT because a
         // provider is linked to SKUs, and a goods with two supplied SKUs would otherwise be
         // expected twice.
         in::ChooseOption(Find(w, L"#search_cause"), json::value(7));
         in::ChooseOption(Find(w, L"#sel_provider"), json::value(1));
       },
       IntColumn("SELECT DISTINCT g.GoodsID FROM g_goods_goodslist g JOIN g_goods_goodsspec gs ON "
                 "gs.GoodsID=g.GoodsID JOIN g_goods_provider gp ON gp.SpecID=gs.SpecID WHERE gp.ProviderID=1 AND "
                 "g.bBlockUp=0 AND g.bFit=0 ORDER BY g.GoodsID"),
       true},
      {"flag",
       [](htmlayout::CCoolWindow* w) {
         in::ChooseOption(Find(w, L"#search_cause"), json::value(5));
         in::ChooseOption(Find(w, L"#sel_flag"), json::value(20102));
       },
       ids("FlagID=20102")},
      {"designated logistics",
       [](htmlayout::CCoolWindow* w) {
         in::ChooseOption(Find(w, L"#search_cause"), json::value(13));
         in::ChooseOption(Find(w, L"#select_logisticname"), json::value(20101));
       },
       {20101, 20121}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> shown = {-1};
    Open([&](htmlayout::CCoolWindow* w) {
      // The large page keeps the expected goods on the first page. With a small one a correct
      // filter could still fail because Ours sees the shown rows only.
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000)));
      c.act(w);
      qvview::Pump();
      // Read while the window is open, after the pump has let the reload finish.
      shown = c.everyGoods ? Ids(Goods(w)) : Ours(w);
    });
    EXPECT_EQ(shown, c.shown);
  }
  // The sub-tree went as integers only.
  EXPECT_FALSE(Sent("g.ClassID in (20101,20103,20104,20102)").empty() &&
               Sent("g.ClassID in (20101,20102,20103,20104)").empty());
}

TEST_F(GoodsArchive, FilterModeShowsItsDropDownAndIsRememberedForTheNextOpening) {
  std::wstring mode;
  Open([&](htmlayout::CCoolWindow* w) {
    in::ChooseOption(Find(w, L"#search_cause"), json::value(5));
    // The attribute holds the id of the control now in use, so the flag mode reads "sel_flag".
    mode = Find(w, L"body").get_attribute(L"show_mode");
  });
  EXPECT_EQ(mode, L"sel_flag");
  // Reopened: the flag drop-down filters at once (no flag: goods without one).
  int shown = -1;
  // A second window is opened without touching the mode, so whatever it shows comes from the
  // remembered choice.
  Open([&](htmlayout::CCoolWindow* w) {
    mode = Find(w, L"body").get_attribute(L"show_mode");
    shown = Count(w);
  });
  EXPECT_EQ(mode, L"sel_flag");
  EXPECT_EQ(shown, std::stoi(Column("SELECT COUNT(*) FROM g_goods_goodslist WHERE bBlockUp=0 AND bFit=0 "
                                    "AND FlagID=0")[0]));
  // The remembered mode outlives this test. Going back to mode 1 keeps later openings from
  // starting with a flag filter.
  Open([](htmlayout::CCoolWindow* w) { in::ChooseOption(Find(w, L"#search_cause"), json::value(1)); });
}

// --- The clicked goods ------------------------------------------------------------------

TEST_F(GoodsArchive, PurchasePriceLogEntriesFollowTheServerSettings) {
  changed_ = true;
  // Each call opens a fresh window, so the log is read under the settings in force at that moment.
  // It also checks the detail panel in passing and returns the event texts in the order shown.
  auto log = [&] {
    std::vector<std::wstring> events;
    std::wstring name, multi;
    Open([&](htmlayout::CCoolWindow* w) {
      ShowAndClick(w, L"QA20101", 20101);
      const element list = Find(w, L"#goods_loglist");
      // Child 0 is the header row, so entries start at 1; the third cell of an entry holds its
      // text.
      for (unsigned i = 1; i < list.children_count(); ++i) events.push_back(list.child(i).child(2).text());
      name = Find(w, L"#goods_detail [field=GoodsName]").text();
      EXPECT_EQ(Find(w, L"#set_flag caption").text(), L"无");
      // Moving from an unflagged goods to a flagged one in the same window shows that the detail
      // panel follows the click and keeps nothing of the previous goods.
      ShowAndClick(w, L"QA20102", 20102);  // flagged 畅销
      // This 20101 is a flag id, not the goods of the same number.
      EXPECT_EQ(GetCtrlInt(w, "#set_flag", -1), 20101);
      EXPECT_EQ(Find(w, L"#set_flag caption").text(), L"畅销");
      multi = Find(w, L"#goods_detail [field=bMultiSpec]").text();
    });
    EXPECT_EQ(name, L"雀洛手机X1");
    EXPECT_EQ(multi, L"是");
    return events;
  };
  // Newest entry first, with the creation at the end.
  const std::vector<std::wstring> all = {
      L"修改货品 零售价“2999.0000”修改为“19.9000” 标准采购价“1150.0000”修改为“11.9400”",
      L"修改货品 货品名称“雀洛手机”修改为“雀洛手机X1”", L"修改货品 标准采购价“1100.0000”修改为“1150.0000”",
      L"新建货品"};
  // Hiding works on whole entries. The entry that changes the retail price and the purchase price
  // together disappears completely, not just its purchase-price half.
  const std::vector<std::wstring> hidden = {L"修改货品 货品名称“雀洛手机”修改为“雀洛手机X1”", L"新建货品"};
  EXPECT_EQ(log(), all);  // admin (1) is listed
  // User 1 is no longer in the list. The blank after the comma belongs to the test: the stored
  // list may be written that way.
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='2, 3' WHERE CfgKey='goods_editlog_userlist'");
  EXPECT_EQ(log(), hidden);
  // With this setting at 0 the user list no longer matters: it still leaves out user 1, yet all
  // four entries are back.
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='goods_pricepurchase_editlog'");
  EXPECT_EQ(log(), all);
  // The user's id and the list never travelled from the client.
  for (const DtiRequest& q : Sent("FROM g_goods_editlog")) {
    // The server works out the current user through its own function, and the statement has no
    // fixed price filter put in by the client. The decision is therefore made from the stored
    // settings.
    EXPECT_NE(q.sql.find("FN_CUR_USER_ID()"), std::string::npos);
    EXPECT_EQ(q.sql.find("NOT LIKE '%标准采购价%' AND"), std::string::npos);
  }
}

TEST_F(GoodsArchive, ContextMenuEnablesModifyOnRowsOnly) {
  // Both start at the opposite of what is expected, so a callback that never ran fails the test.
  bool onRow = false, onEmpty = true;
  Open([&](htmlayout::CCoolWindow* w) {
    Search(w, 2, L"QA20105");
    in::RightClick(Row(Goods(w), 20105));
    onRow = !Find(w, L"li#mnu_chg_goods").get_state(htmlayout::STATE_DISABLED);
    // The menu's select item has to tick the row that was right-clicked.
    in::Click(Find(w, L"#mnu_selected"));
    EXPECT_EQ(Row(Goods(w), 20105).get_attribute(L"check", L""), std::wstring(L"1"));
    // A right-click on the list itself, not on a row, must leave the modify item disabled,
    // although a row is ticked by now.
    in::RightClick(Goods(w));
    onEmpty = !Find(w, L"li#mnu_chg_goods").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_TRUE(onRow);
  EXPECT_FALSE(onEmpty);
}

// --- Batch look-ups ---------------------------------------------------------------------

class GoodsArchiveBatch : public GoodsArchive {
 protected:
  // Queues one answer for each opening of the text dialog: a string is typed and confirmed,
  // nullopt cancels. Call it again for a new sequence, as it starts over at the first answer.
  void Typing(std::vector<std::optional<std::wstring>> typed) {
    typed_ = std::move(typed);
    next_ = 0;
    StandIns().Register("ExpandEditDisplayWindow", 1, [this](const StandInRun&, void* param) {
      auto* map = static_cast<json::value*>(param);
      // The dialog hands its text back through the caller's map. On a cancel the map is left as it
      // came.
      if (next_ < typed_.size() && typed_[next_]) map->set_item("txt", json::value(*typed_[next_]));
      // 2 is the cancel result and 1 the confirmation. Once the queue has run out, further
      // openings confirm without text.
      StandIns().SetResult("ExpandEditDisplayWindow", next_ < typed_.size() && !typed_[next_] ? 2 : 1);
      ++next_;
    });
    StandIns().Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      // Flattens the list window into title, first caption and then the first cell of each row,
      // the layout in which the cases state what they expect.
      unmatched.push_back({p->title, p->captions.at(0)});
      for (const auto& row : p->rows) unmatched.back().push_back(row.at(0));
    });
  }
  // Holds one entry per list window shown, so comparing it with a single expected entry also
  // proves that the window appeared once.
  std::vector<std::vector<std::wstring>> unmatched;

 private:
  std::vector<std::optional<std::wstring>> typed_;
  std::size_t next_ = 0;
};

TEST_F(GoodsArchiveBatch, CodesSplitAtLineBreaksCommasAndBlanks) {
  // Line breaks, commas, blanks and tabs separate codes, and empty pieces are dropped. In
  // "QA20105\\nNOPE-1\\nQA20105,NOPE-1" both codes occur twice, yet the list shows 20105 once and
  // NOPE-1 is reported once. A quote separates nothing.
  struct Case {
    const char* what;
    const wchar_t* menu;
    std::wstring typed;
    std::vector<int> shown;
    std::vector<std::wstring> unmatched;  // title, caption, codes; empty: no list
  } cases[] = {
      {"one per line", L"#mnu_select_goodsno", L"QA20105\r\nQA20106\nQA20107\n", {20105, 20106, 20107}, {}},
      {"commas, blanks, tabs, empty pieces", L"#mnu_select_goodsno", L" QA20105,,QA20106 QA20107\t,", 
       {20105, 20106, 20107}, {}},
      {"repeats listed once", L"#mnu_select_goodsno", L"QA20105\nNOPE-1\nQA20105,NOPE-1", {20105},
       {L"未匹配货品编号", L"货品编号", L"NOPE-1"}},
      {"a quote is a code like any other", L"#mnu_select_goodsno", L"QA20105'OR'1'='1\nQA20106", {20106},
       {L"未匹配货品编号", L"货品编号", L"QA20105'OR'1'='1"}},
      {"two SKUs of one goods list it once", L"#mnu_select_specbarcode", L"QA20101-1\nQA20101-2\nQA20199-1",
       {20101}, {L"未匹配商家编码", L"商家编码", L"QA20199-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Typing({c.typed});
    // The fixture member lives through the whole loop, so the reports of the previous case have to
    // go first.
    unmatched.clear();
    std::vector<int> shown = {-1};
    Open([&](htmlayout::CCoolWindow* w) {
      PickBatch(w, L"#mnu_select", c.menu);
      // Uses Ids rather than Ours: the batch look-up must show exactly these goods and none from
      // outside the demo range.
      shown = Ids(Goods(w));
    });
    EXPECT_EQ(shown, c.shown);
    if (c.unmatched.empty())
      EXPECT_TRUE(unmatched.empty());
    else
      EXPECT_EQ(unmatched, std::vector<std::vector<std::wstring>>{c.unmatched});
  }
  // Every demo goods number and merchant code here starts with QA, so its absence from the insert
  // statements shows that codes travel as bound values.
  for (const DtiRequest& q : Sent("INSERT IGNORE INTO tmp_goods_select"))
    EXPECT_EQ(q.sql.find("QA"), std::string::npos) << q.sql;
}

TEST_F(GoodsArchiveBatch, AnEmptyListIsRefusedAndForgotten) {
  // The first answer consists of separators alone and is refused with a message. The second is a
  // cancel, for which no message is expected.
  Typing({L" ,\r\n\t, ", std::nullopt});
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"无有效的商家编码!");
  // Two different start values, so the final comparison can't succeed if the window never opened.
  int before = -1, after = -2;
  Open([&](htmlayout::CCoolWindow* w) {
    before = Count(w);
    PickBatch(w, L"#mnu_select", L"#mnu_select_specbarcode");
    PickBatch(w, L"#mnu_select", L"#mnu_select_specbarcode");  // cancelled
    after = Count(w);
  });
  EXPECT_EQ(after, before);
}

// --- Goods actions ----------------------------------------------------------------------

class GoodsActions : public GoodsArchive {
 protected:
  void SetUp() override {
    GoodsArchive::SetUp();
    // Every test of this fixture may write, so the restore is requested for all of them.
    changed_ = true;
  }
  // Rows left of the goods and of what the delete removes with it.
  std::string Footprint(int goodsId) {
    const std::string g = std::to_string(goodsId);
    const std::string specs = "(SELECT SpecID FROM g_goods_goodsspec WHERE GoodsID=" + g + ")";
    std::string out;
    // The counts come in the order goods, SKUs, barcodes, stock rows, stock positions, platform
    // matches, each followed by a blank. A goods with one of each gives "1 1 1 1 1 1 ".
    for (const std::string& q :
         {"SELECT COUNT(*) FROM g_goods_goodslist WHERE GoodsID=" + g,
          "SELECT COUNT(*) FROM g_goods_goodsspec WHERE GoodsID=" + g,
          "SELECT COUNT(*) FROM g_goods_barcode WHERE SpecID IN " + specs,
          "SELECT COUNT(*) FROM g_stock_spec WHERE SpecID IN " + specs,
          "SELECT COUNT(*) FROM g_stock_positions WHERE SpecID IN " + specs,
          "SELECT COUNT(*) FROM g_api_specmatch WHERE GoodsID=" + g})
      out += Column(q).at(0) + " ";
    return out;
  }
  void Delete(const std::wstring& goodsNo, int id) {
    Open([&](htmlayout::CCoolWindow* w) {
      ShowAndClick(w, goodsNo, id);
      // The menu is opened on the row that was just made current. Boxes that a case expects have
      // to be registered before Delete is called.
      Menu(w, Row(Goods(w), id), L"#mnu_del_goods");
      // Read after the action in the same window, so it tells whether the list was refreshed.
      shown = Ids(Goods(w));
    });
  }
  std::string Blocked(const std::string& ids) {
    std::string out;
    // Gives id:state pairs in id order whatever the order asked for, for example "20106:1 20107:0
    // ", where 1 means stopped.
    for (const std::string& v : Column("SELECT CONCAT(GoodsID, ':', bBlockUp) FROM g_goods_goodslist WHERE GoodsID IN (" +
                                       ids + ") ORDER BY GoodsID"))
      out += v + " ";
    return out;
  }
  std::vector<std::string> StopLogs() {
    // The RecID bound leaves out the log rows that belong to the demo data, so an empty result
    // means the stop wrote nothing. The operator is part of each text to show who was recorded.
    return Column("SELECT CONCAT(GoodsID, '|', OperatorID, '|', Summary) FROM g_goods_editlog WHERE RecID>20106 AND "
                  "GoodsID BETWEEN 20101 AND 20199 ORDER BY RecID");
  }
  std::vector<int> shown;
};

TEST_F(GoodsActions, DeleteRefusesAGoodsInUseWithTheUsersText) {
  // Each goods is held by one kind of document, and the message must name that very document, so
  // each usage check is exercised on its own.
  struct Case {
    int id;
    const wchar_t* text;
  } cases[] = {
      {20109, L"组合装[QA20140][组合套装]包含该货品, 不能删除"},
      {20103, L"订单[QT2026A20101]包含该货品, 不能删除"},
      {20114, L"订单[QT2026A20103]包含该货品, 不能删除"},  // a completed order counts
      {20104, L"入库单[RK2026A20101]包含该货品, 不能删除"},
      {20110, L"出库单[CK2026A20101]包含该货品, 不能删除"},
      {20111, L"盘点单[PD2026A20101]包含该货品, 不能删除"},
      {20112, L"采购单[CG2026A20101]包含该货品, 不能删除"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string before = Footprint(c.id);
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.text);
    Delete(L"QA" + std::to_wstring(c.id), c.id);
    // A refusal must come before anything is removed, so all six counts have to be the same as
    // before.
    EXPECT_EQ(Footprint(c.id), before);
  }
}

TEST_F(GoodsActions, DeleteRemovesEverythingOfAnUnusedGoods) {
  // 20105: stock rows, a position, a barcode and a platform match; 20113: only a
  // cancelled order lists it.
  EXPECT_EQ(Footprint(20105), "1 1 1 1 1 1 ");
  Delete(L"QA20105", 20105);
  EXPECT_EQ(Footprint(20105), "0 0 0 0 0 0 ");
  EXPECT_TRUE(shown.empty());  // refreshed: the search shows nothing now
  // Cancelled orders don't count as use, in contrast to the completed order that protects 20114 in
  // the refusal test.
  Delete(L"QA20113", 20113);
  EXPECT_EQ(Footprint(20113), "0 0 0 0 0 0 ");
}

TEST_F(GoodsActions, DeleteFailingAtTheFourthStatementLeavesEveryRow) {
  // A trigger left by an aborted run would make the CREATE fail, so it is dropped first.
  ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_refuse_spec_delete");
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_refuse_spec_delete BEFORE DELETE ON g_goods_goodsspec FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'");
  // By the time the SKU delete is refused, earlier statements of the same delete have already run.
  // An unchanged footprint therefore shows that they were rolled back.
  const std::string before = Footprint(20105);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  Delete(L"QA20105", 20105);
  // Dropped ahead of the checks and of the restore in TearDown, so the trigger can't disturb later
  // work on the SKU table.
  ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_refuse_spec_delete");
  EXPECT_EQ(Footprint(20105), before);
  EXPECT_EQ(shown, (std::vector<int>{20105}));
}

TEST_F(GoodsActions, ModifyNeedsACurrentRow) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的货品");
  StandIns().Register("GoodsDetailWindow", 2);
  Open([&](htmlayout::CCoolWindow* w) {
    Search(w, 2, L"QA20105");
    Row(Goods(w), 20105).set_attribute(L"check", L"1");  // a ticked box is no current row
    in::Click(Find(w, L"#btn_chg_goods"));
  });
  // No recorded run means the editor was never opened, not merely closed again.
  EXPECT_TRUE(StandIns().Runs().empty());
}

TEST_F(GoodsActions, EditorsGetTheirParametersAndAResultOfOneRefreshes) {
  for (int result : {1, 2}) {
    SCOPED_TRACE(result);
    int given = -1;
    StandIns().Register("GoodsDetailWindow", result, [&](const StandInRun&, void* param) {
      // The editor receives a pointer to the goods id. A null pointer is recorded as 0, which
      // differs from the -1 left when the editor never opens.
      given = param ? *static_cast<int*>(param) : 0;
      // The name changes in the database for both results, so the list can show it only by reading
      // again. That separates result 1, which refreshes, from result 2, which does not.
      ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET GoodsName='改了名' WHERE GoodsID=20106");
    });
    std::wstring name;
    Open([&](htmlayout::CCoolWindow* w) {
      ShowAndClick(w, L"QA20106", 20106);
      DoubleClick(Row(Goods(w), 20106));
      name = Row(Goods(w), 20106).find_first(L"td[field=GoodsName]").text();
    });
    EXPECT_EQ(given, 20106);
    EXPECT_EQ(name, result == 1 ? L"改了名" : L"数据线2米");
    // Restored inside the loop, because the second pass expects the old name to be there when it
    // starts.
    RestoreGoodsArchiveDemo(s_);
  }
  int newParam = -1;
  // For a new goods the editor gets a null pointer. Registering again also replaces the callback
  // that refers to variables of the finished loop.
  StandIns().Register("GoodsDetailWindow", 2, [&](const StandInRun&, void* param) { newParam = param ? 1 : 0; });
  Open([](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_new_goods")); });
  EXPECT_EQ(newParam, 0);
}

TEST_F(GoodsActions, ConvertingToAPackChecksAndAsksFirst) {
  constexpr const wchar_t* kOpenOrder =
      L"存在未完成的订单在使用此货品，继续修改可能导致订单无法发货处理\n是否依旧继续？";
  constexpr const wchar_t* kSure =
      L"你确定将此货品改为组合装?\n如果此货品正在被未完成的订单、出入库单等单据使用，会导致单据无法完成!";
  // Stays at -1 until the pack editor opens, which lets the refused conversions be checked
  // afterwards.
  GoodsFitEditParams given{-1, -1, -1};
  StandIns().Register("GoodsFitEditWindow", 2, [&](const StandInRun&, void* param) {
    // Copied at once, since the parameters belong to the caller that opens the editor.
    given = *static_cast<GoodsFitEditParams*>(param);
  });
  auto convert = [&](const std::wstring& no, int id) {
    Open([&](htmlayout::CCoolWindow* w) {
      ShowAndClick(w, no, id);
      Menu(w, Row(Goods(w), id), L"#mnu_new_goodsfit");
    });
  };
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该货品的规格超过一个, 不能将其修改为组合装");
  convert(L"QA20101", 20101);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该货品已经是某个组合装的一部分, 不能将其修改为组合装");
  convert(L"QA20109", 20109);
  // Goods 20103 passes the two refusals but is on an unfinished order, so a question comes first.
  // Answering No ends the conversion there.
  boxes_.ExpectMessageBox(win::IDNO).Text(kOpenOrder);
  convert(L"QA20103", 20103);
  // Covers all three attempts so far: none of them may have reached the editor.
  EXPECT_EQ(given.goodsId, -1);
  // Only cancelled or completed orders: no first question.
  boxes_.ExpectMessageBox(win::IDYES).Text(kSure).Icon(win::MB_ICONINFORMATION);
  convert(L"QA20113", 20113);
  EXPECT_EQ(given.goodsId, 20113);
  EXPECT_EQ(given.warehouseId, 0);
  EXPECT_EQ(given.copy, 0);
}

TEST_F(GoodsActions, StopAsksAboutStockAndLogsEachGoods) {
  constexpr const wchar_t* kStock = L"选中的货物中有货物存在库存，是否继续？";
  constexpr const wchar_t* kNegative = L"选中的货物中有货物为负库存，是否继续?";
  // The number "QA2010" matches QA20101 to QA20109, so the goods to tick are all listed. The menu
  // is opened on the first ticked row, but the stop applies to every ticked one.
  auto stop = [&](const std::wstring& no, const std::vector<int>& ticked) {
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, 2, no);
      Tick(Goods(w), ticked);
      Menu(w, Row(Goods(w), ticked.front()), L"#mnu_stop_goods");
      shown = Ids(Goods(w));
    });
  };
  // 20106 has stock, 20107 is below 0, 20108 both: two questions; No stops nothing.
  boxes_.ExpectMessageBox(win::IDYES).Text(kStock).Caption(L"雀洛管理系统");
  // The boxes are answered in the order registered: stock first, then negative stock. Yes to the
  // first doesn't commit to anything, as No to the second still leaves all goods active.
  boxes_.ExpectMessageBox(win::IDNO).Text(kNegative);
  stop(L"QA2010", {20106, 20107});
  EXPECT_EQ(Blocked("20106,20107"), "20106:0 20107:0 ");
  EXPECT_TRUE(StopLogs().empty());
  // All three chosen: both questions answered, all stopped.
  boxes_.ExpectMessageBox(win::IDYES).Text(kStock);
  boxes_.ExpectMessageBox(win::IDYES).Text(kNegative);
  stop(L"QA2010", {20106, 20107, 20108});
  EXPECT_EQ(Blocked("20106,20107,20108"), "20106:1 20107:1 20108:1 ");
  // One entry for each stopped goods, written under operator 1.
  EXPECT_EQ(StopLogs(), (std::vector<std::string>{"20106|1|停用货品", "20107|1|停用货品", "20108|1|停用货品"}));
  // Stopped goods have to leave the open list at once, without a new search.
  for (int id : {20106, 20107, 20108}) EXPECT_FALSE(std::count(shown.begin(), shown.end(), id)) << id;
}

// A delete or a stop whose commit reply is lost is read back from the goods rows: done
// once, told so, and the list read again.
TEST_F(GoodsActions, ADeleteOrStopWhoseCommitReplyIsLostIsReadBack) {
  {
    // The inner scope ends the interposed session before the tables are read below.
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    lost.Arm();
    Delete(L"QA20105", 20105);
    // Proves that a reply was really dropped; otherwise an ordinary delete would pass for a
    // recovered one.
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(Footprint(20105), "0 0 0 0 0 0 ");
  EXPECT_TRUE(shown.empty());
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"选中的货物中有货物存在库存，是否继续？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, 2, L"QA2010");
      Tick(Goods(w), {20106});
      // Armed after the search and the ticking, so that the loss hits the stop and not the
      // preparation.
      lost.Arm();
      Menu(w, Row(Goods(w), 20106), L"#mnu_stop_goods");
      EXPECT_TRUE(lost.Dropped());
      shown = Ids(Goods(w));
    });
  }
  EXPECT_EQ(Blocked("20106"), "20106:1 ");
  // A single entry shows that the stop was confirmed by reading back and not carried out a second
  // time.
  EXPECT_EQ(StopLogs(), std::vector<std::string>{"20106|1|停用货品"});
  EXPECT_FALSE(std::count(shown.begin(), shown.end(), 20106));
}

TEST_F(GoodsActions, StopWhoseLogFailsStopsNothing) {
  // The column is NOT NULL without a default, so in strict mode an insert that doesn't supply it
  // is refused. The log write fails while the update of the goods itself would succeed.
  ExecuteWithValues(s_, "ALTER TABLE g_goods_editlog ADD COLUMN QvForced INT NOT NULL");
  boxes_.ExpectMessageBox(win::IDOK);  // the server's message
  Open([&](htmlayout::CCoolWindow* w) {
    // "QA2011" matches QA20110 to QA20119, which covers the three goods ticked next.
    Search(w, 2, L"QA2011");
    Tick(Goods(w), {20113, 20115, 20116});
    Menu(w, Row(Goods(w), 20113), L"#mnu_stop_goods");
  });
  // Removed before the checks and before TearDown, which may have to write log rows again.
  ExecuteWithValues(s_, "ALTER TABLE g_goods_editlog DROP COLUMN QvForced");
  // Had the stop and its log not been one transaction, some goods would now be blocked without an
  // entry.
  EXPECT_EQ(Blocked("20113,20115,20116"), "20113:0 20115:0 20116:0 ");
  EXPECT_TRUE(StopLogs().empty());
}

// The flag manager edits the goods flags (kind 0); after a save the flag drop-down
// offers the new flag, and a manager closed without saving leaves it as it was.
TEST_F(GoodsActions, FlagManagerEditsGoodsFlagsAndTheDropDownFollows) {
  std::vector<int> kinds;
  StandIns().Register("FlagWindow", 2, [&](const StandInRun&, void* p) {
    // A null parameter is recorded as -100 so that it can't be taken for kind 0.
    kinds.push_back(p ? *static_cast<int*>(p) : -100);
    // The flag is inserted at each opening, whatever the result. The drop-down can then differ
    // only through the window's reaction to the result.
    ExecuteWithValues(s_, "INSERT INTO g_cfg_recordflag (FlagID, FlagName, BgColor, FlagType) VALUES "
                          "(20190, '试用标记', '#ff0000', 0)");
  });
  bool afterCancel = true, afterSave = false;
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add_flag")));
    qvview::Pump();
    afterCancel = bool(Find(w, L"#set_flag option[value=\"20190\"]"));
    // Taken out again so that the second opening can insert the same flag id.
    ExecuteWithValues(s_, "DELETE FROM g_cfg_recordflag WHERE FlagID=20190");
    // From here the manager reports a save, and the drop-down has to be read again.
    StandIns().SetResult("FlagWindow", 1);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add_flag")));
    qvview::Pump();
    afterSave = bool(Find(w, L"#set_flag option[value=\"20190\"]"));
  });
  ExecuteWithValues(s_, "DELETE FROM g_cfg_recordflag WHERE FlagID=20190");
  EXPECT_EQ(kinds, (std::vector<int>{0, 0}));
  EXPECT_FALSE(afterCancel);
  EXPECT_TRUE(afterSave);
}

// 已停用 gives a blocked goods back; the archive lists it once the dialog closes.
TEST_F(GoodsActions, ABlockedGoodsRestoredFromTheArchiveIsListedAgain) {
  std::vector<int> before, after;
  Open([&](htmlayout::CCoolWindow* w) {
    Search(w, 2, L"TY20310");
    before = Ids(Goods(w));
    // Set up before the click, because the button opens a modal dialog and the click returns only
    // when that has closed. The steps given here run inside the dialog.
    InActiveDialog("GoodsBlockWindow", [](htmlayout::CCoolWindow* d) {
      const element list = Find(d, L"#goods_list");
      Tick(list, {20310});
      EXPECT_TRUE(in::Click(Find(d, L"#btn_resume")));
      qvview::Pump();
      CloseThroughFrame(d);
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_blockup")));
    qvview::Pump();
    after = Ids(Goods(w));
  });
  // Puts back what this test changed, the block and its log entry, before the checks are made.
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=20310");
  ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE GoodsID=20310");
  EXPECT_TRUE(before.empty());
  EXPECT_EQ(after, std::vector<int>{20310});
}

}  // namespace
}  // namespace qvtest
