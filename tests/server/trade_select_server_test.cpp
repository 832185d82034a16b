// The order picker and the order detail on the private MariaDB with the demo data:
// every search key matches what was typed literally where it should (quotes,
// backslashes, and "%" or "_" in the keys that escape them) without the text ever
// standing in a statement; and the demo order found by its receiver, shown in
// full and picked with one of its SKUs.
#include <gtest/gtest.h>

#include <set>

#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "services/trade_utils/order_dialog_params.h"
#include "services/trade_utils/trade_dialogs.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeSelectOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Two orders whose texts differ only where the escaping matters.
    Exec(R"(INSERT INTO g_customer_customerlist (CustomerID, NickName) VALUES
              (9001, 'a''b%c d_e\\f'), (9002, 'a''bXc dYe\\f'))");
    Exec(R"(INSERT INTO g_trade_tradelist (TradeID, TradeNO, TradeNO2, PostID, CustomerID, SndTo, Adr, Tel) VALUES
              (9001, 'Q''T%9001', 'P''9%001_x', 'SF''%9001', 9001, '林''%小', '杭州''市 西湖%区', '1''3%_9001'),
              (9002, 'QxT99001', 'P''9a001', 'SFx99001', 9002, '林X小', '杭州市 西湖区', '1''3X_9001'))");
  }
  void TearDown() override {
    Exec("DELETE FROM g_trade_tradelist WHERE TradeID IN (9001, 9002)");
    Exec("DELETE FROM g_customer_customerlist WHERE CustomerID IN (9001, 9002)");
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { s_ << sql; }
  std::vector<std::string> Statements() const {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const DtiRequest& r : c.decoded) out.push_back(r.sql);
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_type"), json::value(type)));
    Type(w, L"#search_text", text);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  // The ids the list shows among the two fixture orders.
  static std::set<int> Found(htmlayout::CCoolWindow* w) {
    std::set<int> out;
    for (int id : Ids(Find(w, L"#trade_list")))
      if (id == 9001 || id == 9002) out.insert(id);
    return out;
  }
};

TEST_F(TradeSelectOnServer, EveryKeyMatchesTheTypedTextAsTheKeyMeansIt) {
  struct Case {
    int type;
    const wchar_t* typed;
    std::set<int> found;
    int count;  // the list's total: only these orders match
  } cases[] = {
      {1, L"Q'T%9001", {9001}, 1},
      {2, L"P'9%", {9001, 9002}, 2},  // "%" stays a wildcard here, the quote does not
      {3, L"SF'%9001", {9001}, 1},
      {4, L"a'b%c d_e\\f", {9001}, 1},  // counted over the customers it names
      {5, L"林'%", {9001}, 1},
      {6, L"杭州' 西湖%", {9001}, 1},
      {7, L"1'3%_", {9001}, 1},
  };
  const std::size_t fixtureStatements = Statements().size();
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.type);
      Search(w, c.type, c.typed);
      EXPECT_EQ(Found(w), c.found);
      EXPECT_EQ(Find(w, L"#total_count").text(), std::to_wstring(c.count));
    }
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    // unfiltered again: every order counts (newer demo orders may fill the first page)
    EXPECT_EQ(Find(w, L"#total_count").text(),
              qv::Utf8ToWide(Column("SELECT COUNT(*) FROM g_trade_tradelist").at(0)));
    CloseThroughFrame(w);
  });
  json::value info = json::value::make_map();
  TradeSelectParams params{{"tradeinfo", &info}, {"TradeStatus", nullptr}};
  EXPECT_EQ(RunWindowModalByName("TradeSelectWindow", nullptr, &params, nullptr), 2);
  EXPECT_EQ(info.length(), 0) << "nothing written without a pick";
  const std::vector<std::string> sent = Statements();
  for (std::size_t i = fixtureStatements; i < sent.size(); ++i) {
    const std::string& sql = sent[i];
    for (const char* typed : {"9001'", "'9%", "SF'", "a'b", "林'", "杭州'", "1'3"})
      EXPECT_EQ(sql.find(typed), std::string::npos) << sql;
  }
}

TEST_F(TradeSelectOnServer, ShortAndEmptySearchesAreRefused) {
  struct Case {
    int type;
    const wchar_t* typed;
    const wchar_t* message;
  } cases[] = {
      {4, L" a ", L"按客户网名查询不得少于两字"},
      {5, L"林", L"按收货人查询不得少于两字"},
      {7, L"138", L"按电话查询需至少输入前四位数"},
      {1, L" \t ", L"请输入搜索内容!"},
  };
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    const std::size_t before = Statements().size();
    for (const Case& c : cases) {
      boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
      Search(w, c.type, c.typed);
    }
    EXPECT_EQ(Statements().size(), before) << "a refused search runs nothing";
    CloseThroughFrame(w);
  });
  json::value info = json::value::make_map();
  TradeSelectParams params{{"tradeinfo", &info}};
  EXPECT_EQ(RunWindowModalByName("TradeSelectWindow", nullptr, &params, nullptr), 2);
}

TEST_F(TradeSelectOnServer, TheDemoOrderIsShownInFullAndPickedByItsReceiverWithASku) {
  int tradeId = 45;
  InModalLoop([](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#trade_baseinfo [field=TradeNO]").get_value().get(L""), L"QT2026120045");
    EXPECT_EQ(Find(w, L"#trade_baseinfo [field=SndTo]").get_value().get(L""), L"何磊");
    in::Click(Find(w, L".strip > div[panel=trade_goodsinfo]"));
    qvview::Pump();
    EXPECT_NE(Find(w, L"#trade_goodslist").text().find(L"休闲西裤"), std::wstring::npos);
    in::Click(Find(w, L".strip > div[panel=trade_loginfo]"));
    qvview::Pump();
    const std::wstring log = Find(w, L"#trade_loglist").text();
    EXPECT_NE(log.find(L"审核订单"), std::wstring::npos) << log;
    EXPECT_NE(log.find(L"NOTE:客户要求发顺丰"), std::wstring::npos) << log;
    CloseThroughFrame(w);
  });
  RunWindowModalByName("TradeDetailWindow", nullptr, &tradeId, nullptr);

  InModalLoop([](htmlayout::CCoolWindow* w) {
    Search(w, 5, L"何磊");
    const element row = Row(Find(w, L"#trade_list"), 45);
    ASSERT_TRUE(row);
    in::Click(row);
    qvview::Pump();
    DoubleClick(Row(Find(w, L"#trade_goods_list"), 22));
  });
  int picked = 0, spec = 0;
  EXPECT_TRUE(TradeUtils::SelectTrade(nullptr, picked, spec));
  EXPECT_EQ(picked, 45);
  EXPECT_EQ(spec, 22);

  // The order itself: the whole order, SpecID -1.
  InModalLoop([](htmlayout::CCoolWindow* w) {
    Search(w, 5, L"何磊");
    DoubleClick(Row(Find(w, L"#trade_list"), 45));
  });
  EXPECT_TRUE(TradeUtils::SelectTrade(nullptr, picked, spec));
  EXPECT_EQ(picked, 45);
  EXPECT_EQ(spec, -1);
}

}  // namespace
}  // namespace qvtest
