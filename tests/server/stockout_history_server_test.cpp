// Archived stock-outs and the restore of archived orders on the private MariaDB with
// the demo data: each search key finds what was typed (exact keys exactly, goods names
// and remarks with the user's wildcards), the type and cause choice, the archived
// order number against the archive only, three tabs loaded per click; the restore
// stand-in moves orders back with their goods and logs and refuses a non-administrator.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "orders/stockout_history/stockout_history_window.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using S = std::set<std::wstring>;

class ArchivedStockoutsOnServer : public PickerOnServer {
 protected:
  // The demo's archived stock-outs the list shows by id (156xx only).
  static S Shown(htmlayout::CCoolWindow* w) {
    S out;
    for (const element& row : Find(w, L"#stockout_list").select_all(L":root > tr[rec_id]")) {
      const std::wstring id = row.get_attribute(L"rec_id", L"");
      if (id.size() == 5 && id.rfind(L"156", 0) == 0) out.insert(id);
    }
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_cause"), json::value(type)));
    Type(w, L"#edit_keyword", text);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  static void ChooseType(htmlayout::CCoolWindow* w, int value) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_stockout_type"), json::value(value)));
    qvview::Pump();
  }
};

TEST_F(ArchivedStockoutsOnServer, SearchKeysTypesAndArchivedOrders) {
  struct Case {
    int type;
    const wchar_t* typed;
    S found;
  } cases[] = {
      {1, L" CK2026015604 ", {L"15604"}},
      {1, L"CK20260156", {}},  // the whole number only
      {3, L"连帽", {L"15602", L"15604", L"15606", L"15608", L"15610", L"15612", L"15614", L"15616", L"15618", L"15620"}},
      {6, L"归档 15601", {L"15601", L"15602"}},  // a blank matches any text between
      {6, L"50%折扣", {L"15605"}},
      {6, L"调_", {L"15604", L"15605"}},  // the user's _ stays a wildcard
      {7, L"广州分仓", {L"15603", L"15605", L"15608", L"15612", L"15617", L"15620"}},
      {7, L"广州", {}},
      {9, L"QH20260315601", {L"15601", L"15602"}},
  };
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Shown(w).size(), 20u) << "opens on every archived stock-out";
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.typed));
      Search(w, c.type, c.typed);
      EXPECT_EQ(Shown(w), c.found);
    }
    // The live order of another demo file is not archived.
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"不存在的关联订单号!");
    Search(w, 9, L"QT2026128401");
    EXPECT_EQ(Shown(w), (S{L"15601", L"15602"})) << "a refused look-up keeps the list";
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询关键词不能为空");
    Search(w, 1, L" \t ");

    ChooseType(w, 0);
    EXPECT_EQ(Shown(w), (S{L"15610", L"15611", L"15612", L"15613"})) << "其它出库 whatever the cause";
    ChooseType(w, 15601);
    EXPECT_EQ(Shown(w), S{L"15610"}) << "a cause lists the other stock-outs naming it";
    ChooseType(w, 2);
    EXPECT_EQ(Shown(w), (S{L"15604", L"15605", L"15618"}));
    ChooseType(w, -1);
    EXPECT_EQ(Shown(w).size(), 20u);

    // One click loads the lines, the log and the notes, whichever tab is shown.
    in::Click(Find(w, L"#stockout_list tr[rec_id=\"15601\"]"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#stockout_detail").select_all(L"tr[rec_id]").size(), 2u);
    EXPECT_NE(Find(w, L"#log_detail").text().find(L"新建出库单"), std::wstring::npos);
    EXPECT_NE(Find(w, L"#trade_notelist").text().find(L"客户催单"), std::wstring::npos);
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    EXPECT_EQ(Shown(w).size(), 20u);
    CloseThroughFrame(w);
  });
  RunWindowModalByName("StockoutHistoryWindow", nullptr, nullptr, nullptr);
}

class ArchivedOrderRestoreOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    // Back into the archive, so the demo stays as loaded.
    s_ << "CALL SP_SPECIAL_HISTORY_DATA(@h111_summary, '15619,15620')";
    PickerOnServer::TearDown();
  }
  long long Count(const std::string& sql) {
    long long n = 0;
    s_ << sql, soci::into(n);
    return n;
  }
  std::pair<int, std::string> Restore(const std::string& ids) {
    int code = -1;
    std::string summary;
    s_ << "CALL SP_HISTORY_RESTORY_DATA(@c, @s, 0, :ids, '')", soci::use(ids);
    s_ << "SELECT @c, @s", soci::into(code), soci::into(summary);
    return {code, summary};
  }
};

TEST_F(ArchivedOrderRestoreOnServer, RestoresGoodsAndLogsOnceAndOnlyForAdministrators) {
  s_ << "SET @cur_user_id = 2";
  EXPECT_EQ(Restore("15619,15620"), (std::pair<int, std::string>{1, "只有管理员可以恢复归档订单"}));
  EXPECT_EQ(Count("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeID IN (15619, 15620)"), 0);

  s_ << "SET @cur_user_id = 1";
  EXPECT_EQ(Restore("15619,15620,999999"), (std::pair<int, std::string>{0, "恢复订单2个"}));
  EXPECT_EQ(Count("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeID IN (15619, 15620)"), 2);
  EXPECT_EQ(Count("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID IN (15619, 15620)"), 4);
  EXPECT_EQ(Count("SELECT COUNT(1) FROM g_trade_log WHERE TradeID IN (15619, 15620)"), 6);
  EXPECT_EQ(Count("SELECT COUNT(1) FROM g_trade_his_tradelist WHERE TradeID IN (15619, 15620)"), 0);
  EXPECT_EQ(Count("SELECT COUNT(1) FROM g_trade_his_goodslist WHERE TradeID IN (15619, 15620)"), 0);
  // A second restore of the same ids finds nothing left to move and copies nothing twice.
  EXPECT_EQ(Restore("15619"), (std::pair<int, std::string>{0, "恢复订单0个"}));
  EXPECT_EQ(Count("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID IN (15619, 15620)"), 4);
}

}  // namespace
}  // namespace qvtest
