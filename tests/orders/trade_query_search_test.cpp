// The order query's 26 search keys over the dti test peer (SQLite): the statement each
// binds and its values, the refusals, and that no typed text reaches a statement's text.
#include <string>
#include <vector>

#include "orders/trade_query/trade_query_window.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Adds the rows that the look-up keys need and drives the search box. Each test then compares the
// list's statement key and its bound values with what the chosen key should produce.
class TradeQuerySearchTest : public TradeQueryTest {
 protected:
  void SetUp() override {
    TradeQueryTest::SetUp();
    // The doubled quotes store O'Brien, so an apostrophe is part of real data. P1 leads from TB-15
    // to order 15 and on to its customer, while P2 has order 0 and gives TB-9 a creation time but
    // no customer to search by.
    db_.Exec(R"(
      insert into g_api_tradelist(BillID, TradeID, TradeNO, NickName, CreateTime) values
        ('P1', 15, 'TB-15', 'O''Brien', '2026-01-01 00:00:00'), ('P2', 0, 'TB-9', '无此人', '2026-01-01 00:00:00');
      insert into g_goods_goodslist values(7, 'AB_1', '杯', '');
      insert into g_goods_goodsspec values(8, 7, '', 'O''Brien', '', 0);
    )");
  }
  // The box is cleared first so that text from an earlier search can't mix with the new one. An
  // empty text types nothing and still presses the button.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_type"), json::value(type))) << type;
    SetCtrlText(w, "#search_content", L"");
    if (!text.empty()) in::TypeText(Find(w, L"#search_content"), text);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  // Writes the fields directly, which lets a test enter empty or malformed dates.
  static void Dates(htmlayout::CCoolWindow* w, const wchar_t* from, const wchar_t* to) {
    SetCtrlText(w, "#time_limit", from);
    SetCtrlText(w, "#time_limit_end", to);
  }
};

TEST_F(TradeQuerySearchTest, EveryKeyBindsItsStatementWithTheKeywordAsAValue) {
  // Texts are trimmed before any length check, so " a " is as short as "a". For LIKE keys the
  // user's % and _ are escaped, then blanks, the ideographic one included, turn into %: "a_b c"
  // under key 9 becomes %a\_b%c%. Keys 4, 5 and 7 match from the start and get only the trailing
  // %.
  struct Case {
    int type;
    std::wstring text;
    const char* key;  // null: refused, the list keeps its statement
    std::vector<std::wstring> values;
    const wchar_t* message = nullptr;
    bool ownerless = false;
  };
  // From 1 January to 31 March 2024 is the longest range the dated keys accept from that start.
  // The time is appended to the end date so that orders of the last day are included.
  const std::wstring d0 = L"2024-01-01", d90 = L"2024-03-31";
  const std::wstring e90 = L"2024-03-31 23:59:59";
  const Case cases[] = {
      // Equality keys bind the text as typed.
      {1, L"AB_1", "trade_query__trade_search_by_tradno", {L"AB_1"}},
      {1, L"  O'Brien ", "trade_query__trade_search_by_tradno", {L"O'Brien"}},
      {3, L"SF12", "trade_query__trade_search_by_postid", {L"SF12"}},
      {14, L"6901", "trade_query__trade_search_by_barcode", {L"6901"}},
      {15, L"B_2", "trade_query__trade_search_by_printbatchno", {L"B_2"}},
      {16, L"C%1", "trade_query__trade_search_by_printcollectno", {L"C%1"}},
      {24, L"W'1", "trade_query__trade_search_by_outertradeno", {L"W'1"}},
      {25, L"M_1", "trade_query__trade_search_by_moreorder", {L"M_1"}},
      {26, L"Y1", "trade_query__trade_search_by_outertradeno2", {L"Y1"}},
      // LIKE keys take the user's wildcards literally.
      {4, L"  ab  ", "trade_query__trade_search_by_nickname", {L"ab%"}},
      {4, L"a b", "trade_query__trade_search_by_nickname", {L"a%b%"}},
      {4, L"a", nullptr, {}, L"按客户网名查询不得少于两字"},
      {4, L" a ", nullptr, {}, L"按客户网名查询不得少于两字"},
      {5, L"O'Brien", "trade_query__trade_search_by_sndto", {L"O'Brien%"}},
      {5, L"李", nullptr, {}, L"按收货人查询不得少于两字"},
      {7, L"138", nullptr, {}, L"按电话查询需至少输入前四位数"},
      {7, L"1381", "trade_query__trade_search_by_tel", {L"1381%"}},
      {8, L"50%", "trade_query__trade_search_by_customerremark", {L"%50\\%%"}},
      {9, L"a_b c", "trade_query__trade_search_by_remark", {L"%a\\_b%c%"}},
      {10, L"易\x3000碎", "trade_query__trade_search_by_appendremark", {L"%易%碎%"}},
      {17, L"杯", "trade_query__trade_search_by_platgoodsname", {L"%杯%"}},
      {18, L"红", "trade_query__trade_search_by_platspecname", {L"%红%"}},
      {19, L"杯", "trade_query__trade_search_by_shortname", {L"%杯%"}},
      {21, L"便签", "trade_query__trade_search_by_note", {L"%便签%"}},
      {23, L"SF", "trade_query__trade_search_by_sf_masterpostid", {L"%SF%"}},
      // Dated keys: at most three months, the end the whole day.
      {6, L"路", "trade_query__trade_search_by_adr", {d0, e90, L"%路%"}},
      {20, L"公司", "trade_query__trade_search_by_invoicetitle", {d0, e90, L"%公司%"}},
      {22, L"F1", "trade_query__trade_search_by_reserved3", {d0, e90, L"%F1%"}},
      {12, L"保温", "trade_query__trade_search_by_goodsname", {d0, e90, L"%保温%"}},
      {12, L"杯", nullptr, {}, L"按货品名称查询不得少于两字"},
      // Look-ups by the text as typed.
      {11, L"AB_1", "trade_query__trade_search_by_goodsno", {L"7"}},
      {11, L"NONE", nullptr, {}, L"未找到该货品编号对应的货品!"},
      {13, L"O'Brien", "trade_query__trade_search_by_specbarcode", {L"8"}},
      {13, L"O'B", nullptr, {}, L"未找到该商家编码对应的商品!"},
      // The platform number: the customer's orders number by number, or by prefix.
      {2, L"TB-15", "trade_query__trade_search_by_oritradno", {L"2", L"2026-01-01 00:00:00", L"TB-15"}},
      {2, L"TB-9", "trade_query__trade_search_by_oritradno2", {L"2026-01-01 00:00:00", L"TB-9%"}},
      {2, L"TB_X", "trade_query__trade_search_by_oritradno2", {L"0000-00-00 00:00:00", L"TB\\_X%"}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.text));
      // Goes back to the full list before each case. Otherwise a refused search would leave the
      // key of the previous case, and the check for an unchanged list would fail.
      in::Click(Find(w, L"#btn_all_trades"));
      qvview::Pump();
      Dates(w, d0.c_str(), d90.c_str());
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      // Taken right before the search, so the scan below sees only the statements this case
      // caused.
      const std::size_t at = RequestCount();
      Search(w, c.type, c.text);
      if (!c.key) {
        EXPECT_EQ(ListKey(w), "trade_query__select_all_trades");
        continue;
      }
      EXPECT_EQ(ListKey(w), c.key);
      EXPECT_EQ(ListValues(w), c.values);
      // The text never becomes part of a statement.
      const std::string typed = qv::WideToUtf8(Trim(c.text));
      // Texts under four bytes are skipped, as something like "a" or "SF" may occur in a statement
      // anyway. The length is in UTF-8 bytes: 杯 has three and is skipped, 保温 has six and is
      // checked.
      if (typed.size() >= 4) {
        for (const DtiRequest& r : SentSinceList(at)) EXPECT_EQ(r.sql.find(typed), std::string::npos) << r.sql;
      }
    }
  });
}

TEST_F(TradeQuerySearchTest, DateRangesAndEmptyTextsAreRefusedBeforeAnythingIsBound) {
  struct Case {
    int type;
    const wchar_t *from, *to;
    const wchar_t* message;  // null: bound
    std::vector<std::wstring> values;
  };
  // The upper limit is tested on both sides: from 1 January, 31 March passes and 1 April is
  // refused. With empty dates key 12 still appends the time, which gives " 23:59:59" as its end
  // value.
  const Case cases[] = {
      {6, L"2024-01-01", L"2024-04-01", L"筛选时间不得超过三个月！", {}},
      {6, L"2024-01-01", L"2024-03-31", nullptr, {L"2024-01-01", L"2024-03-31 23:59:59", L"%路口%"}},
      {20, L"2024-03-02", L"2024-03-01", L"开始时间不能晚于截止时间！", {}},
      {22, L"", L"2024-03-01", L"请选择起始时间和截止时间！", {}},
      {22, L"2024-13-01", L"2024-03-01", L"时间格式不正确!", {}},
      // The goods-name key binds its dates unchecked.
      {12, L"", L"", nullptr, {L"", L" 23:59:59", L"%路口%"}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.from) << " " << qv::WideToUtf8(c.to));
      in::Click(Find(w, L"#btn_all_trades"));
      qvview::Pump();
      Dates(w, c.from, c.to);
      // Owner(nullptr) expects these refusals to come up without an owner window.
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message).Owner(nullptr);
      // Two characters are needed here, because key 12 refuses a single one before it gets to its
      // dates.
      Search(w, c.type, L"路口");
      // The attribute is set for all four dated keys, whether the search is bound or refused.
      EXPECT_EQ(Find(w, L"body").get_attribute(L"time_limit", L""), L"block");
      if (c.message) {
        EXPECT_EQ(ListKey(w), "trade_query__select_all_trades");
      } else {
        EXPECT_EQ(ListValues(w), c.values);
      }
    }
    in::Click(Find(w, L"#btn_all_trades"));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询关键字!");
    // Blanks alone count as no keyword, since the text is trimmed first.
    Search(w, 1, L"   ");
    EXPECT_EQ(ListKey(w), "trade_query__select_all_trades");
  });
}

TEST_F(TradeQuerySearchTest, ThePlatformNumberUsesPrefixesBeyondTwoHundredChangedOrders) {
  // Order 15 and 199 more are the customer's: 200; order 12 makes 201.
  db_.Exec("with recursive n(i) as (select 1000 union all select i + 1 from n where i < 1198) "
           "insert into g_trade_tradelist(TradeID, CustomerID) select i, 2 from n");
  // The first pass gives order 12 to customer 1, leaving customer 2 with exactly 200 orders, which
  // are still searched number by number. The second pass makes it 201 and switches to the prefix
  // statement.
  for (const bool with12 : {false, true}) {
    SCOPED_TRACE(with12);
    db_.Exec(std::string("update g_trade_tradelist set CustomerID=") + (with12 ? "2" : "1") + " where TradeID=12");
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, 2, L"TB-15");
      EXPECT_EQ(ListKey(w), with12 ? "trade_query__trade_search_by_oritradno2" : "trade_query__trade_search_by_oritradno");
    });
  }
}

TEST_F(TradeQuerySearchTest, HeavyKeysWaitForTheEveningAndFailuresAreTold) {
  SetSys("trade_query_bshow_slow_alert", "1");
  // Fixes the hour at 10, inside the blocked 9 to 19 span, so the result doesn't depend on when
  // the test runs.
  RewriteWhen("SELECT HOUR(NOW())", "SELECT 10");
  Open([&](htmlayout::CCoolWindow* w) {
    for (const int heavy : {8, 11, 21}) {
      SCOPED_TRACE(heavy);
      const std::size_t at = RequestCount();
      boxes_.ExpectMessageBox(win::IDOK).Text(L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!");
      Search(w, heavy, L"G-1");
      EXPECT_EQ(ListKey(w), "trade_query__select_all_trades");
      // Key 11 would first look up the goods number. No such request may be sent, so the hold has
      // to come before the look-up.
      EXPECT_EQ(SentSince(at, "g_goods_goodslist WHERE GoodsNO"), 0u);
    }
    // Light keys are not held back.
    Search(w, 1, L"AB_1");
    EXPECT_EQ(ListKey(w), "trade_query__trade_search_by_tradno");
    EXPECT_EQ(Ids(w), (std::vector<int>{12}));
  });
  SetSys("trade_query_bshow_slow_alert", "0");
  LogIn(9, L"1");
  Open([&](htmlayout::CCoolWindow* w) {
    // Loads order 12 first, so that the failures below have a known list to leave untouched.
    Search(w, 1, L"AB_1");
    // A failed look-up must be told apart from one that finds nothing, which has its own message
    // under key 11.
    FailWhen("g_goods_goodslist WHERE GoodsNO");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询异常!");
    Search(w, 11, L"G-1");
    // Here the list statement itself fails, not a look-up before it, and a different message is
    // expected.
    FailWhen("tt.PostID=");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"搜索失败！");
    Search(w, 3, L"SF12");
    // The list keeps what it showed.
    EXPECT_EQ(Ids(w), (std::vector<int>{12}));
    FailWhen("");
  });
}

// A search key's statement names the full list's transforms: a found order shows its
// state and kind by name, as in the full list, not as the stored codes.
TEST_F(TradeQuerySearchTest, FoundOrdersShowTheirCodesByNameAsTheFullListDoes) {
  Open([&](htmlayout::CCoolWindow* w) {
    const auto shown = [&](int id) {
      const element r = Find(w, (L"#trade_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
      // A missing row gives a text of its own, so it can't pass for a row with empty cells.
      if (!r) return std::wstring(L"(no row)");
      return GetElemText(r, "[field=TradeStatus]") + L"|" + GetElemText(r, "[field=TradeType]");
    };
    // Read before the first search, because a search replaces the rows of the full list.
    const std::wstring listed12 = shown(12), listed20 = shown(20);
    // Comparing the two lists alone would also pass if both showed raw codes, so the names are
    // checked literally too.
    EXPECT_EQ(listed20, L"已完成|零售业务");
    Search(w, 1, L"C20");
    EXPECT_EQ(Ids(w), (std::vector<int>{20}));
    EXPECT_EQ(shown(20), listed20);
    Search(w, 3, L"SF12");
    EXPECT_EQ(Ids(w), (std::vector<int>{12}));
    EXPECT_EQ(shown(12), listed12);
    EXPECT_EQ(listed12, L"待审核|零售业务");
  });
}

}  // namespace
}  // namespace qvtest
