// The SKU list on the demo data: searches, the class, brand and shop trees, the
// filter panel and the batch look-ups, with what reached the server.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "goods/goods_spec/sku_list_actions.h"
#include "platform/base/textfuncs.h"
#include "services/trade_utils/trade_types.h"
#include "spec_list_fixture.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the SKU list window from inside the callback that Open takes. Search and Choose act on
// the page, GoodsOf reads what it shows, and NewestSku and UnclassifiedSkus ask the database for
// the answer the page should give. The tests copy results out of the callback and mostly check
// them after Open has returned.
class SpecList : public SpecListOnServer {
 protected:
  // The search type is chosen before the text is typed, and the button click starts the search, so
  // a test can read the list right after this returns.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    Type(w, L"#edt_keyword", text);
    in::Click(Find(w, L"#btn_search"));
  }
  // Serves the trees beside the list and the drop-downs of the filter panel alike, since both take
  // an integer value. The panel around the control is shown first. A value that cannot be chosen
  // fails the check and prints that value.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* tree, int value) {
    ShowPanelOf(w, Find(w, tree));
    EXPECT_TRUE(in::ChooseOption(Find(w, tree), json::value(value))) << value;
  }
  // The goods of the shown rows.
  static std::vector<int> GoodsOf(htmlayout::CCoolWindow* w) {
    // One entry for each row, so goods with two SKUs shown appear twice. Only direct child rows
    // with a rec_id count, and a row without the goods attribute would give 0.
    std::vector<int> out;
    for (const element& row : List(w).select_all(L":root > tr[rec_id]"))
      out.push_back(row.get_attribute_int(L"data-GoodsID", 0));
    return out;
  }
  static bool Contains(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }
  // The list's first row: the active SKU of the newest goods.
  int NewestSku() {
    // Active means that neither the SKU nor its goods is blocked and that bFit is 0. The order
    // matches the list's own, newest goods first and then the highest SpecID, so the result can be
    // compared with the first row shown.
    return IntColumn("SELECT gs.SpecID FROM g_goods_goodsspec gs JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID "
                     "WHERE gs.bBlockUp=0 AND g.bBlockUp=0 AND g.bFit=0 ORDER BY gs.GoodsID DESC, gs.SpecID DESC LIMIT 1")
        .at(0);
  }
  // Active SKUs of goods without a class, newest first.
  std::vector<int> UnclassifiedSkus() {
    // Keeps the list's order, because the test compares the two vectors element by element and not
    // as sets.
    return IntColumn("SELECT gs.SpecID FROM g_goods_goodsspec gs JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID "
                     "WHERE gs.bBlockUp=0 AND g.bBlockUp=0 AND g.bFit=0 AND g.ClassID=0 ORDER BY gs.GoodsID DESC, "
                     "gs.SpecID DESC");
  }
};

// Each search type has to reach its own column, with the typed text travelling as a bound value.
// Each case opens the window anew, so a result cannot come from the search before it.
TEST_F(SpecList, SearchesBindTheTypedTextAsAValue) {
  struct Case {
    // The value of the type drop-down. The key column shows what each one searches: 1 goods name,
    // 2 goods number, 3 SKU name, 4 merchant code, 5 barcode, 6 second goods name, 7 outer code.
    int type;
    // A blank inside the text turns into a wildcard for the LIKE searches: "加绒 冬" is bound as
    // "%加绒%冬%" and finds names with both parts in that order. Type 5 compares with = and gets the
    // text without wildcards, so a barcode one digit short finds nothing.
    std::wstring text;
    std::vector<int> shown;
    std::string key, bound;  // statement part and the value it was given
  } cases[] = {
      {1, L"速干", {72, 71}, "g.GoodsName LIKE", "%速干%"},
      {1, L"加绒 冬", {76, 75}, "g.GoodsName LIKE", "%加绒%冬%"},
      {2, L"QV0032", {72, 71}, "g.GoodsNO LIKE", "%QV0032%"},
      {3, L"加大", {76}, "gs.SpecName LIKE", "%加大%"},
      {4, L"QV32", {72, 71}, "gs.SpecBarcode LIKE", "%QV32%"},
      {5, L"6932000000099", {71}, "b.Barcode=", "6932000000099"},  // the SKU's second barcode
      {5, L"693200000009", {}, "b.Barcode=", "693200000009"},       // whole text only
      {6, L"速干短袖", {72, 71}, "g.GoodsName2 LIKE", "%速干短袖%"},
      {7, L"OUT-7", {72, 71}, "gs.OuterCode LIKE", "%OUT-7%"},
      {7, L"OUT' OR '1'='1", {}, "gs.OuterCode LIKE", "%OUT'%OR%'1'='1%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    // Starts at -1, which no case expects, so the cases with an empty result cannot pass merely
    // because the list was never read.
    std::vector<int> shown = {-1};
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, c.type, c.text);
      shown = Ids(List(w));
    });
    EXPECT_EQ(shown, c.shown);
    // The last statement with the key is the one this case caused, since earlier cases may have
    // sent the same key. The assertion guards the back() calls below it.
    const auto sent = Sent(c.key);
    ASSERT_FALSE(sent.empty());
    // The raw text must not stand in the statement, whether or not it holds a quote. The loop
    // below then looks for it among the values sent along.
    EXPECT_EQ(sent.back().sql.find(qv::WideToUtf8(c.text)), std::string::npos);
    bool bound = false;
    for (const std::string& u : sent.back().UseTexts()) bound = bound || u.find(c.bound) != std::string::npos;
    EXPECT_TRUE(bound) << sent.back().UseTexts().size();
  }
}

// A refused search must leave the earlier result in place. The first search narrows the list to
// two SKUs, so a blank search that reloaded everything would show up as a different list.
TEST_F(SpecList, BlankKeywordIsRefusedAndKeepsTheList) {
  std::vector<int> before, after;
  // One box is expected for each refused search: the first for blanks and a tab, the second for
  // empty text.
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请输入要搜索的内容！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的内容！");
  Open([&](htmlayout::CCoolWindow* w) {
    Search(w, 2, L"QV0032");
    before = Ids(List(w));
    Search(w, 2, L" \t ");
    Search(w, 2, L"");
    after = Ids(List(w));
  });
  EXPECT_EQ(before, (std::vector<int>{72, 71}));
  EXPECT_EQ(after, before);
}

// Each row chooses one value in one tree and hands the shown SKUs, their goods and the total to
// its own check. Values above 0 are ids, 0 is the entry for all, and the class tree uses negative
// values for its fixed entries.
TEST_F(SpecList, TreesNarrowTheList) {
  // Counted once before the cases and captured by reference in the checks, which compare totals
  // with it.
  const int active = ActiveSkus();
  // Class 1 holds goods 1-8 and, through classes 5 and 6, 7 under 5, goods 32 and 33.
  const std::set<int> clothes = {1, 2, 3, 4, 5, 6, 7, 8, 32, 33};
  struct Case {
    const char* what;
    const wchar_t* tree;
    int value;
    // The check gets the rows on show and also the total, because the total is held against a
    // count over the whole table while ids and goods describe just the rows in the list.
    std::function<void(const std::vector<int>& ids, const std::vector<int>& goods, int total)> check;
  } cases[] = {
      {"class with sub-classes", L"#wigt_class", 1,
       [&](const std::vector<int>& ids, const std::vector<int>& goods, int total) {
         // SKUs 76 and 75 belong to goods 33, and 72 and 71 to goods 32, so the newest goods of
         // the sub-classes come before those of class 1 itself.
         EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 4), (std::vector<int>{76, 75, 72, 71}));
         for (int g : goods) EXPECT_TRUE(clothes.count(g)) << g;
         // The expected total names the four classes of the branch by hand, so it does not depend
         // on how the window works out the sub-classes.
         EXPECT_EQ(total, std::stoi(Column("SELECT COUNT(*) FROM g_goods_goodsspec gs JOIN g_goods_goodslist g "
                                           "ON g.GoodsID=gs.GoodsID WHERE gs.bBlockUp=0 AND g.bBlockUp=0 "
                                           "AND g.bFit=0 AND g.ClassID IN (1,5,6,7)")[0]));
       }},
      {"leaf class two levels down", L"#wigt_class", 7,
       [](const std::vector<int>& ids, const std::vector<int>&, int) {
         // Class 7 lies under 5, which lies under 1. The same two SKUs must come back here and for
         // class 5 below.
         EXPECT_EQ(ids, (std::vector<int>{72, 71}));
       }},
      {"middle class", L"#wigt_class", 5,
       [](const std::vector<int>& ids, const std::vector<int>&, int) {
         // The goods hang on class 7 and not on 5, so this result appears only if the filter goes
         // down the tree.
         EXPECT_EQ(ids, (std::vector<int>{72, 71}));
       }},
      {"全部", L"#wigt_class", 0,
       [&](const std::vector<int>&, const std::vector<int>&, int total) { EXPECT_EQ(total, active); }},
      {"未分类", L"#wigt_class", -1,
       [&](const std::vector<int>& ids, const std::vector<int>&, int) { EXPECT_EQ(ids, UnclassifiedSkus()); }},
      {"今日新建", L"#wigt_class", -2,
       [](const std::vector<int>& ids, const std::vector<int>&, int) { EXPECT_EQ(ids, (std::vector<int>{75})); }},
      {"昨天新建", L"#wigt_class", -3,
       [](const std::vector<int>& ids, const std::vector<int>&, int) { EXPECT_EQ(ids, (std::vector<int>{76})); }},
      {"月内新建", L"#wigt_class", -4,
       [](const std::vector<int>& ids, const std::vector<int>&, int) {
         // The month entry includes today's SKU 75 and yesterday's 76 and adds 72. SKU 71 of the
         // same goods is absent, so the creation time of the SKU counts and not that of the goods.
         EXPECT_EQ(ids, (std::vector<int>{76, 75, 72}));
       }},
      {"未设置条码", L"#wigt_class", -5,
       [](const std::vector<int>& ids, const std::vector<int>&, int) {
         // Only membership is checked, so the case leaves open which other SKUs have no barcode.
         EXPECT_TRUE(Contains(ids, 76));
         EXPECT_FALSE(Contains(ids, 72));
         EXPECT_FALSE(Contains(ids, 71));
       }},
      {"brand with a sub-brand", L"#wigt_brand", 1,
       [](const std::vector<int>& ids, const std::vector<int>& goods, int) {
         // Goods 32 come in with goods 1 to 8, and their two SKUs lead the list as the newest.
         // Goods 33 must stay out, which the loop below checks.
         EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 2), (std::vector<int>{72, 71}));
         for (int g : goods) EXPECT_TRUE(g <= 8 || g == 32) << g;
       }},
      {"brand below 0", L"#wigt_brand", -1,
       [](const std::vector<int>& ids, const std::vector<int>&, int) {
         // The entry below 0 stands for goods without a brand, here goods 33. The filter panel
         // reaches the same two SKUs with the value 0.
         EXPECT_EQ(ids, (std::vector<int>{76, 75}));
       }},
      {"shop 1 without its matched SKUs", L"#wigt_shop", 1,
       [&](const std::vector<int>& ids, const std::vector<int>&, int total) {
         EXPECT_EQ(ids.front(), NewestSku());  // newest SKU first
         EXPECT_EQ(total, active - 2);  // SKUs 1 and 4 are matched in shop 1
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> ids, goods;
    // Starts at a total no list can have, so a case that never reads the window fails.
    int total = -1;
    Open([&](htmlayout::CCoolWindow* w) {
      if (c.value == 0) Choose(w, c.tree, 1);  // so that "全部" is a change
      Choose(w, c.tree, c.value);
      ids = Ids(List(w));
      goods = GoodsOf(w);
      total = Total(w);
    });
    // Runs after the window has closed, on the copies taken inside it.
    c.check(ids, goods, total);
  }
}

// Choosing shop 2 and then the entry for all leaves the list bound to shop 2. The unchanged total
// shows it, and so does the count of statements, which does not grow a second time.
TEST_F(SpecList, ShopAllKeepsTheShopBinding) {
  int afterShop = -1, afterAll = -1;
  // The counter runs over all statements recorded so far, so the test takes the difference and not
  // the absolute number.
  const std::size_t before = SentCount("g_api_specmatch WHERE ShopID=");
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#wigt_shop", 2);
    afterShop = Total(w);
    Choose(w, L"#wigt_shop", 0);
    afterAll = Total(w);
  });
  EXPECT_EQ(afterShop, ActiveSkus() - 1);  // SKU 7 is matched in shop 2
  EXPECT_EQ(afterAll, afterShop);
  // One choice costs two statements, the rows and their count. A reload on the second choice would
  // raise the difference above 2.
  EXPECT_EQ(SentCount("g_api_specmatch WHERE ShopID=") - before, 2u);  // the list and its count, once
}

// --- Filter panel --------------------------------------------------------------------

TEST_F(SpecList, FilterPanelBindsEveryTypedValue) {
  // Both times derive from the same instant. Going back 48 hours takes in SKUs 76 and 75, and an
  // end 12 hours back cuts off 75, which leaves 76 for the case with both limits.
  const std::time_t now = std::time(nullptr);
  const std::wstring twoDaysAgo = FormatLocalTime(now - 2 * 86400), halfDayAgo = FormatLocalTime(now - 12 * 3600);
  const int active = ActiveSkus();
  struct Case {
    const char* what;
    // Fills the open panel and nothing more. The loop presses the button that applies the panel,
    // so a case without any input still runs the whole path.
    std::function<void(htmlayout::CCoolWindow*)> fill;
    std::function<void(const std::vector<int>& ids, int total)> check;
  } cases[] = {
      {"nothing set, shop left at 0", [](htmlayout::CCoolWindow*) {},
       [&](const std::vector<int>& ids, int total) {
         // With no field filled and the shop left at 0, the panel must not narrow the list at all.
         EXPECT_EQ(total, active);
         EXPECT_EQ(ids.front(), NewestSku());  // newest SKU first
       }},
      {"start only",
       [&](htmlayout::CCoolWindow* w) { SetCtrlText(w, "#createtime_start", twoDaysAgo); },
       [](const std::vector<int>& ids, int) { EXPECT_EQ(ids, (std::vector<int>{76, 75})); }},
      {"end only",
       [](htmlayout::CCoolWindow* w) { SetCtrlText(w, "#createtime_over", L"2026-01-02 09:00:00"); },
       [](const std::vector<int>& ids, int) {
         // The rest of the result is left open: SKU 1 lies before the limit, 75 is from today and
         // 4 falls a day late.
         EXPECT_TRUE(Contains(ids, 1));
         EXPECT_FALSE(Contains(ids, 75));
         EXPECT_FALSE(Contains(ids, 4));  // created the day after
       }},
      {"both",
       [&](htmlayout::CCoolWindow* w) {
         SetCtrlText(w, "#createtime_start", twoDaysAgo);
         SetCtrlText(w, "#createtime_over", halfDayAgo);
       },
       [](const std::vector<int>& ids, int) { EXPECT_EQ(ids, (std::vector<int>{76})); }},
      {"goods number with a quote", [](htmlayout::CCoolWindow* w) { Type(w, L"#edt_goodsno", L"QV0032' OR '1'='1"); },
       [](const std::vector<int>& ids, int) { EXPECT_TRUE(ids.empty()); }},
      {"goods number with a typed wildcard", [](htmlayout::CCoolWindow* w) { Type(w, L"#edt_goodsno", L"V003%3"); },
       [](const std::vector<int>& ids, int) { EXPECT_EQ(ids, (std::vector<int>{76, 75})); }},
      {"flag", [](htmlayout::CCoolWindow* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(6))); },
       [](const std::vector<int>& ids, int) { EXPECT_EQ(ids, (std::vector<int>{6, 5, 4})); }},
      {"shop chosen", [](htmlayout::CCoolWindow* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_shopscreen"), json::value(2))); },
       [&](const std::vector<int>&, int total) { EXPECT_EQ(total, active - 1); }},
      {"shop 无", [](htmlayout::CCoolWindow* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_shopscreen"), json::value(-1))); },
       [&](const std::vector<int>&, int total) { EXPECT_EQ(total, active); }},
      {"kept class", [](htmlayout::CCoolWindow* w) { Choose(w, L"#sel_class", 5); },
       [](const std::vector<int>& ids, int) { EXPECT_EQ(ids, (std::vector<int>{72, 71})); }},
      {"kept class 全部 again",
       [](htmlayout::CCoolWindow* w) {
         // The class is first narrowed and then set back, which shows that the kept value is
         // really dropped. All is -1 in this panel, whereas the class tree beside the list uses 0.
         Choose(w, L"#sel_class", 5);
         Choose(w, L"#sel_class", -1);
       },
       [&](const std::vector<int>&, int total) { EXPECT_EQ(total, active); }},
      {"kept brand 无", [](htmlayout::CCoolWindow* w) { Choose(w, L"#sel_brand", 0); },
       [](const std::vector<int>& ids, int) { EXPECT_EQ(ids, (std::vector<int>{76, 75})); }},
      {"kept class and brand",
       [](htmlayout::CCoolWindow* w) {
         // Class 1 alone would also give goods 1 to 8 and 32, and goods without a brand alone give
         // 33. The expected pair proves that the two conditions are joined with AND.
         Choose(w, L"#sel_class", 1);
         Choose(w, L"#sel_brand", 0);
       },
       [](const std::vector<int>& ids, int) { EXPECT_EQ(ids, (std::vector<int>{76, 75})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> ids;
    int total = -1;
    Open([&](htmlayout::CCoolWindow* w) {
      // The panel has to be on show before fill touches its controls.
      ShowPanelOf(w, Find(w, L"#div_screen"));
      c.fill(w);
      // Applies the panel. The list is read after this click, not while the fields are being
      // filled.
      in::Click(Find(w, L"#btn_sort"));
      ids = Ids(List(w));
      total = Total(w);
    });
    c.check(ids, total);
  }
  // Looks back over all cases at once. The goods number is named by a parameter in the statement,
  // so no typed part may appear in it, neither the one with a quote nor "V003%3", whose % does act
  // as a wildcard and finds QV0033.
  for (const DtiRequest& q : Sent("g.GoodsNO LIKE :ScreenGoodsNO")) {
    EXPECT_EQ(q.sql.find("QV0032"), std::string::npos) << q.sql;
    EXPECT_EQ(q.sql.find("V003"), std::string::npos) << q.sql;
  }
  for (const DtiRequest& q : Sent("gs.CreateTime")) {
    // Searches for the date part alone, ten characters, so a time that was reformatted on its way
    // into the statement would still be found.
    EXPECT_EQ(q.sql.find(qv::WideToUtf8(twoDaysAgo.substr(0, 10))), std::string::npos) << q.sql;
    EXPECT_EQ(q.sql.find("2026-01-02"), std::string::npos) << q.sql;
  }
}

// Calls the filter builder directly, without a window, to pin the exact text for each combination
// of limits. An empty field, a zero date and a zero date with a trailing blank all mean that the
// limit is not set.
TEST_F(SpecList, ScreenFilterTimes) {
  using goods_spec::BuildScreenFilter;
  struct Case {
    std::wstring start, end;
    std::string text;  // expected filter text, or "!" for a refusal
  } cases[] = {
      {L"0000-00-00 00:00:00", L"0000-00-00 00:00:00", ""},
      {L"", L"0000-00-00 ", ""},
      {L"2026-02-02 09:00:00", L"0000-00-00 00:00:00", " AND gs.CreateTime >= :CreateTimeStart "},
      {L"0000-00-00 00:00:00", L"2026-02-02", " AND gs.CreateTime <= :CreateTimeOver "},
      {L"2026-02-01 00:00:00", L"2026-02-02 00:00:00",
       " AND gs.CreateTime BETWEEN :CreateTimeStart AND :CreateTimeOver "},
      {L"2026-02-01' OR '1'='1", L"", "!"},
      {L"", L"yesterday", "!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.start + L"|" + c.end));
    goods_spec::ScreenFields f;
    // With -1 the shop adds nothing to the filter, so the text compared below holds the time
    // condition alone.
    f.shopId = -1;
    f.createStart = c.start;
    f.createEnd = c.end;
    if (c.text == "!") {
      // Text that is no date has to end in a refusal, even when it starts with a valid one as in
      // the case with the quote. No filter exists then, hence the jump to the next case.
      EXPECT_THROW(BuildScreenFilter(f), goods_spec::BadScreenTime);
      continue;
    }
    const db::SqlFilter filter = BuildScreenFilter(f);
    EXPECT_EQ(filter.text(), c.text);
    // Each bound time is completed to the full form of 19 characters: "2026-02-02" has 10 and gets
    // a time part added. With no limit set there are no values and the loop does nothing.
    for (const auto& [name, value] : filter.values()) EXPECT_EQ(value.AsText().size(), 19u) << name;
  }
  goods_spec::ScreenFields f;
  // The day ends in the letter O, not a zero, which is easy to miss on screen. The message has to
  // repeat the text just as it was typed.
  f.createEnd = L"2026-02-3O 09:00:00";
  // Written as try and catch because the text of the exception is checked too. The failure line is
  // reached only if nothing was thrown.
  try {
    BuildScreenFilter(f);
    ADD_FAILURE() << "no refusal";
  } catch (const goods_spec::BadScreenTime& e) {
    EXPECT_EQ(qv::Utf8ToWide(e.what()), L"创建时间不是有效的日期时间：2026-02-3O 09:00:00");
  }
}

// Reset empties the fields of the panel, but the list keeps the result of the last applied filter
// until the panel is applied again.
TEST_F(SpecList, ResetClearsThePanelButNotTheList) {
  // The starting values differ from the expected ones, so the checks below pass only if the
  // controls were really read.
  std::wstring goodsNo = L"?", start;
  int cls = 0, total = -1, totalAfter = -1;
  Open([&](htmlayout::CCoolWindow* w) {
    ShowPanelOf(w, Find(w, L"#div_screen"));
    Type(w, L"#edt_goodsno", L"QV0032");
    SetCtrlText(w, "#createtime_start", L"2026-01-02 00:00:00");
    // Goods QV0032 belong to class 7 under 5, so together with class 6 the filter finds nothing.
    // That empty result is what must survive the reset.
    Choose(w, L"#sel_class", 6);
    in::Click(Find(w, L"#btn_sort"));
    in::Click(Find(w, L"#btn_sort_reset"));
    goodsNo = GetCtrlText(w, "#edt_goodsno", L"");
    start = GetCtrlText(w, "#createtime_start", L"");
    cls = GetCtrlInt(w, "#sel_class", 0);
    total = Total(w);
    // Applying the cleared panel brings back all active SKUs, which shows that the reset left no
    // hidden condition behind.
    in::Click(Find(w, L"#btn_sort"));
    totalAfter = Total(w);
  });
  EXPECT_EQ(goodsNo, L"");
  EXPECT_TRUE(start.starts_with(L"0000-00-00")) << qv::WideToUtf8(start);
  EXPECT_EQ(cls, -1);
  EXPECT_EQ(total, 0);  // QV0032 is not of class 6: the list still shows that result
  EXPECT_EQ(totalAfter, ActiveSkus());
}

// --- Batch look-ups ------------------------------------------------------------------

class BatchSearch : public SpecList {
 protected:
  // Each editor run shows the remembered text and hands back the next typed one
  // (nullopt: the user cancels).
  void Typing(std::vector<std::optional<std::wstring>> typed) {
    // Also rewinds the position and the record of shown texts, so each call starts a new script.
    // The list of unmatched entries is not touched, and a test that needs it empty clears it.
    typed_ = std::move(typed);
    shownTexts.clear();
    next_ = 0;
    // The editor's parameter is a map whose "txt" goes both ways: on entry it holds the remembered
    // text, which is recorded before the typed text replaces it.
    StandIns().Register("ExpandEditDisplayWindow", 1, [this](const StandInRun&, void* param) {
      auto* map = static_cast<json::value*>(param);
      shownTexts.push_back(map->get_item("txt").get_chars());
      if (next_ < typed_.size() && typed_[next_]) map->set_item("txt", json::value(*typed_[next_]));
      // Sets the result for each run: 2 for a cancel, 1 otherwise. Runs past the end of the script
      // also return 1 and leave the text as it was.
      StandIns().SetResult("ExpandEditDisplayWindow", next_ < typed_.size() && !typed_[next_] ? 2 : 1);
      ++next_;
    });
    // Records each list of unmatched entries as one flat vector: the title, the first caption and
    // then the first cell of each row.
    StandIns().Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      unmatched.push_back({p->title, p->captions.at(0)});
      for (const auto& row : p->rows) unmatched.back().push_back(row.at(0));
    });
  }
  std::vector<std::wstring> shownTexts;
  std::vector<std::vector<std::wstring>> unmatched;  // title, caption, entries

 private:
  std::vector<std::optional<std::wstring>> typed_;
  std::size_t next_ = 0;
};

// Follows the typed text through splitting, the session table, the list and the report of
// unmatched entries. "QV0032,, QV0033 ,QV0032,qv0033" leaves two codes: the empty piece goes,
// blanks are trimmed, and a repeat counts as one even in other case.
TEST_F(BatchSearch, PiecesAreTrimmedDeduplicatedAndBound) {
  struct Case {
    const char* what;
    const wchar_t* menu;
    std::wstring typed;
    // An empty list with nothing unmatched is a valid outcome: QV0034 exists but is stopped, so it
    // is neither shown nor reported. QV34-F behaves the same way among the merchant codes.
    std::vector<int> shown;
    std::vector<std::wstring> staged;     // the session table afterwards
    std::vector<std::wstring> unmatched;  // title, caption, entries; empty: no list
  } cases[] = {
      {"empty pieces, blanks, repeats, case", L"#mnu_select_goodsno", L"QV0032,, QV0033 ,QV0032,qv0033",
       {76, 75, 72, 71}, {L"QV0032", L"QV0033"}, {}},
      {"one per line, or blanks between", L"#mnu_select_goodsno", L"QV0032\r\nQV0033\n QV0032\tQV0033",
       {76, 75, 72, 71}, {L"QV0032", L"QV0033"}, {}},
      {"a quote is matched literally", L"#mnu_select_goodsno", L"QV0033'OR'1'='1,QV0032",
       {72, 71}, {L"QV0032", L"QV0033'OR'1'='1"}, {L"未匹配货品编号", L"货品编号", L"QV0033'OR'1'='1"}},
      {"stopped goods count as found", L"#mnu_select_goodsno", L"QV0034", {}, {L"QV0034"}, {}},
      {"merchant codes", L"#mnu_select_specbarcode", L"QV32-S,QV34-F,NOPE-1",
       {71}, {L"NOPE-1", L"QV32-S", L"QV34-F"}, {L"未匹配商家编码", L"商家编码", L"NOPE-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Typing({c.typed});
    // The vector outlives the cases, so a report from the case before would otherwise be counted
    // here.
    unmatched.clear();
    std::vector<int> shown = {-1};
    std::vector<std::wstring> staged;
    Open([&](htmlayout::CCoolWindow* w) {
      PickMenu(w, L"#mnu_select", c.menu);
      shown = Ids(List(w));
      const bool byNo = std::wstring(c.menu) == L"#mnu_select_goodsno";
      // Read while the window is still open. Sorting makes the result independent of the typed
      // order, which is why NOPE-1 comes first in the expected codes.
      for (const std::string& v : Column(byNo ? "SELECT GoodsNO FROM tmp_goods_select_goodsno ORDER BY 1"
                                              : "SELECT SpecBarcode FROM tmp_goods_select_specbarcode ORDER BY 1"))
        staged.push_back(qv::Utf8ToWide(v));
    });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(staged, c.staged);
    if (c.unmatched.empty())
      EXPECT_TRUE(unmatched.empty());
    else
      EXPECT_EQ(unmatched, std::vector<std::vector<std::wstring>>{c.unmatched});
    // The codes go into the session table as values, so none of them may stand in the text of an
    // insert.
    for (const DtiRequest& q : Sent("INSERT IGNORE INTO tmp_goods_select"))
      EXPECT_EQ(q.sql.find("QV"), std::string::npos) << q.sql;
  }
}

// Each kind of list remembers its own text. A cancel keeps it, while a text without any usable
// piece is refused and wipes it.
TEST_F(BatchSearch, RemembersWhatWasTypedAndForgetsAnUnusableList) {
  const std::wstring typed = L"QV0033' x,QV0032";
  // One entry for each of the five editor runs below. In the first text only QV0032 names existing
  // goods, so the list ends with SKUs 72 and 71.
  Typing({typed, std::nullopt, L" , ,,", std::nullopt, L"QV0032"});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无有效的货品编号!");
  std::vector<int> afterCancel, afterCommas;
  Open([&](htmlayout::CCoolWindow* w) {
    PickMenu(w, L"#mnu_select", L"#mnu_select_goodsno");
    PickMenu(w, L"#mnu_select", L"#mnu_select_goodsno");  // cancelled: nothing changes
    afterCancel = Ids(List(w));
    PickMenu(w, L"#mnu_select", L"#mnu_select_goodsno");  // commas only
    afterCommas = Ids(List(w));
    PickMenu(w, L"#mnu_select", L"#mnu_select_goodsno");  // cancelled again
    PickMenu(w, L"#mnu_select", L"#mnu_select_specbarcode");  // the other list is its own
  });
  // The second and third runs show the first text, since the cancel between them changed nothing.
  // The fourth is empty after the refused commas, and the fifth is empty because merchant codes
  // have their own memory.
  EXPECT_EQ(shownTexts, (std::vector<std::wstring>{L"", typed, typed, L"", L""}));
  EXPECT_EQ(afterCancel, (std::vector<int>{72, 71}));
  EXPECT_EQ(afterCommas, afterCancel);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// --- The SKU editor, the blocked SKUs, the export and the import confirmations --------

class SpecListWindows : public SpecList {
 protected:
  // A piece of the statement that reads the list, used to count reloads. If it stopped matching,
  // the reload test would count 0 and fail for the result 1.
  static constexpr const char* kListRead = "LEFT JOIN g_goods_goodsbrand br ON g.BrandID=br.BrandID WHERE g.bBlockUp=0";
};

TEST_F(SpecListWindows, SavedSkuIsReadBackIntoItsRowOnly) {
  for (int result : {1, 2}) {
    SCOPED_TRACE(result);
    std::wstring given;
    StandIns().Register("GoodsSpecNewWindow", result, [&](const StandInRun&, void* param) {
      given = static_cast<json::value*>(param)->to_string(json::CVT_JSON_LITERAL);
      ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecName='改名''了' WHERE SpecID=72");
      ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecName='也改了' WHERE SpecID=71");
    });
    std::wstring name72, name71;
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, 2, L"QV0032");
      DoubleClick(Row(List(w), 72));
      // The row is looked up again after the double click, so the check does not rest on an
      // element that the refresh may have replaced.
      name72 = GetElemText(Row(List(w), 72), "td[field=SpecName]");
      name71 = GetElemText(Row(List(w), 71), "td[field=SpecName]");
    });
    EXPECT_EQ(given, L"{\"GoodsID\":32,\"SpecID\":72,\"bMultiSpec\":0}");
    EXPECT_EQ(name72, result == 1 ? L"改名'了" : L"中码");
    EXPECT_EQ(name71, L"小码");
    // Puts the names back, because the second pass and other tests expect the demo data unchanged.
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecName='中码' WHERE SpecID=72");
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecName='小码' WHERE SpecID=71");
  }
}

TEST_F(SpecListWindows, BlockedSkusRefreshOnlyWhenTakenBack) {
  for (int result : {1, 2}) {
    SCOPED_TRACE(result);
    StandIns().Register("GoodsSpecBlockWindow", result);
    // Forgets the run of the first pass, so exactly one run can be expected in each.
    StandIns().ClearRuns();
    std::size_t reads = 0;
    Open([&](htmlayout::CCoolWindow* w) {
      // Taken after the window has opened, since opening reads the list too and must not be
      // counted as a refresh.
      const std::size_t before = SentCount(kListRead);
      in::Click(Find(w, L"#btn_block"));
      // Lets pending work finish before the statements are counted.
      qvview::Pump();
      reads = SentCount(kListRead) - before;
    });
    ASSERT_EQ(StandIns().Runs().size(), 1u);
    EXPECT_EQ(StandIns().Runs()[0].param, nullptr);
    EXPECT_EQ(reads > 0, result == 1);
  }
}

TEST_F(SpecListWindows, ExportWritesTheWholeBinding) {
  StandIns().Register("ExportFieldWindow", 1);
  TempDir dir;
  const std::string out = (dir / "skus.csv").string();
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(out));
  boxes_.ExpectMessageBox(win::IDNO);  // open the file now?
  Open([&](htmlayout::CCoolWindow* w) {
    // Leaves only goods 33 in the list. The file must then hold both of its merchant codes and
    // none of goods 32, so the export follows the filter of the list.
    Choose(w, L"#wigt_brand", -1);
    in::Click(Find(w, L"#btn_export"));
  });
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("QV33-F"), std::string::npos) << text;
  EXPECT_NE(text.find("QV33-XL"), std::string::npos) << text;
  EXPECT_EQ(text.find("QV32-S"), std::string::npos) << text;
}

// Each import is picked twice, answered first with No and then with Yes. Only the second may go on
// to ask for a file.
TEST_F(SpecListWindows, OuterCodeAndSalesGradeImportsAskFirst) {
  struct Case {
    const wchar_t* item;
    const wchar_t* question;
  } cases[] = {
      {L"#li_import_outercode", L"确定导入外部编码？如果之前已经设置过,则会进行更新操作!"},
      {L"#li_import_salesgrades", L"确定导入销售积分？如果之前已经设置过,则会进行更新操作!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.item));
    int chosen = 0;
    ListImport::ImportChoices choices;
    // Counts the call and then reports that no file was chosen, so the import ends there and
    // changes no data.
    choices.selectFile = [&](win::HWND, const std::wstring&, std::wstring*, int*) { return ++chosen, false; };
    ListImport::SetImportChoices(choices);
    boxes_.ExpectMessageBox(win::IDNO).Text(c.question).Icon(win::MB_ICONINFORMATION);
    boxes_.ExpectMessageBox(win::IDYES).Text(c.question);
    Open([&](htmlayout::CCoolWindow* w) {
      PickMenu(w, L"#btn_import_mnu_all", c.item);
      PickMenu(w, L"#btn_import_mnu_all", c.item);
    });
    EXPECT_EQ(chosen, 1);  // the file is asked for after a yes only
  }
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The rights step marks the page body; a marked price column is not displayed.
TEST_F(SpecListWindows, PriceColumnsHideUnderTheirBodyAttribute) {
  // Each flag starts as the opposite of what is expected, so an unread column fails the test.
  bool purchaseHead = true, purchaseCell = true, detailHead = false, detailCell = false;
  Open([&](htmlayout::CCoolWindow* w) {
    Search(w, 2, L"QV0032");
    // The presence of the attribute hides the column, and its value is empty. The detail price is
    // not marked and serves as the control.
    w->root().find_first(L"body").set_attribute(L"goods_goodsspec_SpecPricePurchase", L"");
    const htmlayout::dom::element list = List(w);
    purchaseHead = list.find_first(L"td[hf=SpecPricePurchase]").is_visible();
    purchaseCell = Row(list, 71).find_first(L"td[field=SpecPricePurchase]").is_visible();
    detailHead = list.find_first(L"td[hf=SpecPriceDetail]").is_visible();
    detailCell = Row(list, 71).find_first(L"td[field=SpecPriceDetail]").is_visible();
  });
  EXPECT_FALSE(purchaseHead);
  EXPECT_FALSE(purchaseCell);
  EXPECT_TRUE(detailHead);
  EXPECT_TRUE(detailCell);
}

// A price the rights hide is left out of what the list and its export ask the server.
TEST_F(SpecListWindows, PricesTheRightsHideAreNeverRead) {
  StandIns().Register("ExportFieldWindow", 1);
  TempDir dir;
  const std::string out = (dir / "skus.csv").string();
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(out));
  boxes_.ExpectMessageBox(win::IDNO);  // open the file now?
  std::size_t before = 0;
  Open([&](htmlayout::CCoolWindow* w) {
    const htmlayout::dom::element body = w->root().find_first(L"body");
    body.set_attribute(L"goods_goodsspec_SpecPricePurchase", L"");
    body.set_attribute(L"goods_goodsspec_SpecPriceMember", L"");
    // Counted after the body has been marked, so the read made while the window opened is left out
    // of the check.
    before = SentCount("FROM g_goods_goodsspec gs");
    Search(w, 2, L"QV0032");
    in::Click(Find(w, L"#btn_export"));
  });
  const std::vector<DtiRequest> sent = Sent("FROM g_goods_goodsspec gs");
  ASSERT_GE(sent.size(), before + 2);  // the search and the export's read
  for (std::size_t i = before; i < sent.size(); ++i) {
    // Only the part before FROM is examined, that is, the columns the statement asks for.
    const std::string select = sent[i].sql.substr(0, sent[i].sql.find("FROM g_goods_goodsspec gs"));
    EXPECT_EQ(select.find("SpecPricePurchase"), std::string::npos) << select;
    EXPECT_EQ(select.find("SpecPriceMember"), std::string::npos) << select;
    // The page count and the keys the export reads in order first read no price.
    if (select.find("COUNT(") != std::string::npos || select == "SELECT gs.SpecID ") continue;
    // Guards against leaving out too much: a price that is not hidden must still be read.
    EXPECT_NE(select.find("SpecPriceDetail"), std::string::npos) << select;
  }
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The export still has to write the goods, so leaving out two columns must not leave the file
  // empty.
  EXPECT_NE(text.find("QV0032"), std::string::npos) << text;
}

}  // namespace
}  // namespace qvtest
