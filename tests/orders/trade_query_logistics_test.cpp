// The order query's shipping actions over the dti test peer (SQLite): the waybill
// number change, the batch company change, the courier-tracking refresh, the problem
// parcel mark and the search by a pasted list of waybill numbers.
#include <string>
#include <vector>

#include "orders/trade_query/trade_query_window.h"
#include "services/trade_utils/trade_types.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeQueryLogisticsTest : public TradeQueryTest {
 protected:
  void SetUp() override {
    TradeQueryTest::SetUp();
    db_.Exec(R"(
      drop table g_api_logisticlist;
      create table g_api_logisticlist(LogisticID INT, OrderID INT DEFAULT 0, PostID VARCHAR(64),
        LastDetailTime DATETIME, LogisticCode VARCHAR(255) DEFAULT '', PostStatus INT DEFAULT 0,
        UNIQUE(LogisticID, PostID));
      alter table g_cfg_logisticlist add column LogisticCode VARCHAR(255) DEFAULT '';
      insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, LogisticCode, bBlockUp, RegMailNO)
        values (5, '中通', 'ZTO', 'zhongtong', 0, '^ZT[0-9]+$'), (6, '顺丰电子面单', 'SF-RM', 'shunfeng', 0, '');
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(3, '委外仓', 1);
      insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, LogisticID, PostID, WarehouseID, ChargeType) values
        (41, 'L41', 11, 5, 'ZT41', 1, 0), (42, 'L42', 11, 5, 'ZT42', 1, 0), (43, 'L43', 10, 5, 'ZT43', 3, 0),
        (44, 'L44', 11, 6, 'SF44', 1, 0), (45, 'L45', 11, 5, '', 1, 0), (46, 'L46', 11, 5, 'ZT46', 1, 4),
        (47, 'L47', 11, 5, 'ZT47', 1, 0);
      insert into g_api_logisticlist(LogisticID, OrderID, PostID, LastDetailTime, LogisticCode, PostStatus) values
        (5, 41, 'ZT41', '2026-01-01 00:00:00', 'zhongtong', 4), (5, 42, 'ZT42', '2026-01-01 00:00:00', 'zhongtong', 2);
      create table canned_refusals(Pos INT, TradeNO VARCHAR(64), ErrorMsg VARCHAR(255));
      create table canned_pass(n INT);
      insert into canned_pass values(0);
      create table canned_outer(code INT);
      insert into canned_outer values(0);
    )");
    SetSys("logistic_post_usekdn", "1");
    RewriteWhen("SP_CHECK_OUTERTRADETYPE", "SELECT 1 WHERE ? IS NOT NULL");
    RewriteWhen("select @ResultCode", "SELECT code FROM canned_outer");
    RewriteWhen("SP_TRADES_MODIFY_BATCH",
                "SELECT TradeNO, ErrorMsg FROM canned_refusals WHERE ? IS NOT NULL AND ? IS NOT NULL AND "
                "? IS NOT NULL AND ? IS NOT NULL ORDER BY Pos");
    RewriteWhen("SELECT @PassCount", "SELECT n FROM canned_pass");
    RewriteWhen("sys_ext_cmd", "SELECT 0 WHERE ? IS NOT NULL");
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* p) {
      const auto* l = static_cast<const InvalidListParams*>(p);
      std::wstring rows;
      for (const auto& r : l->rows) rows += (rows.empty() ? L"" : L",") + r.front();
      listed_.push_back(l->title + L":" + rows);
    });
  }
  static void Check(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    element menu = item.parent();
    if (!menu.is_visible()) menu.show_popup(Find(w, L"#trade_list > tr:last-child"));
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  std::string PostId(int tradeId) {
    return QueryText("select PostID from g_trade_tradelist where TradeID = " + std::to_string(tradeId));
  }
  std::string Logs(int tradeId) {
    return QueryText("select ifnull(group_concat(LogDetail, '|'), '') from g_trade_log where TradeID = " +
                     std::to_string(tradeId));
  }
  std::vector<std::wstring> listed_;
};

// (order, answer, setting) -> message, stored number and log line.
TEST_F(TradeQueryLogisticsTest, WaybillChangeChecksTheNumberAndStoresItWithItsLogLine) {
  struct Case {
    const char* what;
    int tradeId;
    const wchar_t* answer;  // null: the input box is never opened
    int force;
    const char* duplicatable;
    const wchar_t* message;
    std::string stored;
    std::string log;
  } cases[] = {
      {"outsourced order", 43, nullptr, 0, "0", L"委外订单不允许修改物流单号", "ZT43", ""},
      {"e-waybill company", 44, nullptr, 0, "0", L"该物流不支持修改物流单号", "SF44", ""},
      {"bad format", 41, L"XX1", 0, "0", L"物流单号格式不正确！", "ZT41", ""},
      {"duplicate refused", 41, L"ZT42", 0, "0", L"物流单号ZT42重复！", "ZT41", ""},
      {"duplicate allowed", 41, L"ZT42", 0, "1", nullptr, "ZT42", "物流单号从：ZT41改为：ZT42"},
      {"forced past form and duplicate", 47, L"ZT42'x", 1, "0", nullptr, "ZT42'x", "物流单号从：ZT47改为：ZT42'x"},
      {"unchanged number", 46, L"ZT46", 0, "0", nullptr, "ZT46", ""},
  };
  std::vector<json::value> asked;
  const wchar_t* answer = nullptr;
  int force = 0;
  standIns_.Register("TradeInputWindow", 1, [&](const StandInRun&, void* param) {
    auto* map = static_cast<json::value*>(param);
    asked.push_back(*map);
    map->set_item("bForce", json::value(force));
    map->set_item("PostID", json::value(std::wstring(answer)));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSys("trade_bPostIDDuplicatable", c.duplicatable);
    answer = c.answer;
    force = c.force;
    asked.clear();
    Open([&](htmlayout::CCoolWindow* w) {
      ClickRow(w, c.tradeId);
      SetCtrlText(w, "#edt_postid", L"别的");
      Check(w, {c.tradeId});
      const std::size_t from = Requests().size();
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Menu(w, L"#mnu_modify_postid");
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
      if (!c.message) {
        EXPECT_EQ(qv::WideToUtf8(GetElemText(Row(w, c.tradeId), "td[field=PostID]")), c.stored);
        EXPECT_EQ(qv::WideToUtf8(GetCtrlText(w, "#edt_postid", L"")), c.stored);
        EXPECT_EQ(SentSince(from, "SET PostID=:PostID"), c.log.empty() ? 0u : 1u);
      }
    });
    EXPECT_EQ(asked.size(), c.answer ? 1u : 0u);
    if (!asked.empty()) {
      EXPECT_EQ(asked[0].get_item("rec_id").get(0), c.tradeId);
      EXPECT_EQ(asked[0].get_item("type").get(0), 5);
    }
    EXPECT_EQ(PostId(c.tradeId), c.stored);
    EXPECT_EQ(Logs(c.tradeId), c.log);
  }
}

TEST_F(TradeQueryLogisticsTest, WaybillChangeKeepsNeitherWhenTheLogLineFails) {
  standIns_.Register("TradeInputWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("PostID", json::value(L"ZT999"));
  });
  FailWhen("INSERT INTO g_trade_log");
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {47});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改失败！");
    Menu(w, L"#mnu_modify_postid");
    EXPECT_EQ(GetElemText(Row(w, 47), "td[field=PostID]"), L"ZT47");
  });
  FailWhen("");
  EXPECT_EQ(PostId(47), "ZT47");
}

TEST_F(TradeQueryLogisticsTest, BatchCompanyAsksRefusesOutsourcedAndListsRefusals) {
  Open([&](htmlayout::CCoolWindow* w) {
    {
      SCOPED_TRACE("nothing chosen");
      Check(w, {});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改物流的订单");
      Menu(w, L"#mnu_modify_logistic_batch_used > li[value=\"6\"]");
    }
    {
      SCOPED_TRACE("cash on delivery first, then the count; one refused");
      db_.Exec("insert into canned_refusals values(1, 'L41', '订单已被他人签出'); update canned_pass set n = 1");
      Check(w, {46, 41});
      boxes_.ExpectMessageBox(win::IDYES).Text(L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?");
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 2 个订单修改物流公司?");
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_modify_logistic_batch_used > li[value=\"6\"]");
      EXPECT_EQ(SentSince(from, "al.OrderID=tt.TradeID ORDER BY tt.TradeID DESC"), 1u) << "the list is read again";
      EXPECT_EQ(listed_, (std::vector<std::wstring>{L"修改物流订单错误列表:L41"}));
    }
    {
      SCOPED_TRACE("the count question answered no");
      Check(w, {41, 42});
      boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要对选中的 2 个订单修改物流公司?");
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_modify_logistic_batch_used > li[value=\"6\"]");
      EXPECT_EQ(SentSince(from, "SP_CHECK_OUTERTRADETYPE") + SentSince(from, "SP_TRADES_MODIFY_BATCH"), 0u);
    }
    {
      SCOPED_TRACE("an outsourced order");
      db_.Exec("update canned_outer set code = 1");
      Check(w, {42});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"批量修改物流的订单不能有委外订单");
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_modify_logistic_batch_used > li[value=\"6\"]");
      EXPECT_EQ(SentSince(from, "SP_TRADES_MODIFY_BATCH"), 0u);
    }
    {
      SCOPED_TRACE("one order, none passed: listed, no refresh");
      db_.Exec("update canned_outer set code = 0; update canned_pass set n = 0; delete from canned_refusals;"
               "insert into canned_refusals values(1, 'L42', '状态不符')");
      listed_.clear();
      Check(w, {42});
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_modify_logistic_batch_used > li[value=\"6\"]");
      EXPECT_EQ(SentSince(from, "al.OrderID=tt.TradeID ORDER BY tt.TradeID DESC"), 0u);
      EXPECT_EQ(listed_, (std::vector<std::wstring>{L"修改物流订单错误列表:L42"}));
    }
  });
}

class TradeQueryTraceTest : public TradeQueryLogisticsTest {
 protected:
  void SetUp() override {
    TradeQueryLogisticsTest::SetUp();
  }
  void AddManyOrders() {
    for (int id = 101; id <= 131; ++id)
      db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, LogisticID, PostID) values(" +
               std::to_string(id) + ", 'N" + std::to_string(id) + "', 11, 5, 'ZT" + std::to_string(id) + "')");
  }
  // `count` rows of the orders 101 on, all chosen, in place of the page.
  static void ManyRows(htmlayout::CCoolWindow* w, int count) {
    std::wstring html;
    for (int id = 101; id < 101 + count; ++id)
      html += L"<tr rec_id=\"" + std::to_wstring(id) + L"\" data-LogisticID=\"5\" check=\"1\"><td field=\"PostID\">ZT" +
              std::to_wstring(id) + L"</td></tr>";
    Find(w, L"#trade_list").set_html(html);
  }
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const DtiRequest& r : Requests())
      if (r.sql.find("sys_ext_cmd") != std::string::npos) {
        std::string line;
        for (const std::string& u : r.UseTexts()) line += (line.empty() ? "" : "|") + u.substr(u.find(':') + 1);
        out.push_back(line);
      }
    return out;
  }
};

TEST_F(TradeQueryTraceTest, RefreshStopsBeforeAnyWriteAndTakesThirtyWhenUnset) {
  AddManyOrders();
  Open([&](htmlayout::CCoolWindow* w) {
    ManyRows(w, 31);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"一次选择订单过多，请不要超过30");
    Menu(w, L"#mnu_logistic_post_search");
    ManyRows(w, 30);
    Find(w, L"#trade_list > tr[rec_id=\"130\"] > td").set_text(L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无物流单号!");
    Menu(w, L"#mnu_logistic_post_search");
  });
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(QueryText("select count(*) from g_api_logisticlist"), "2");

  Open([&](htmlayout::CCoolWindow* w) {
    ManyRows(w, 30);
    Menu(w, L"#mnu_logistic_post_search");
  });
  EXPECT_EQ(Commands().size(), 30u);
  EXPECT_EQ(Commands().front(), "logisticprint|logistic_trades|ZT101|5");
  EXPECT_EQ(Commands().back(), "logisticprint|logistic_trades|ZT130|5");
  EXPECT_EQ(QueryText("select OrderID || '|' || LogisticCode from g_api_logisticlist where PostID = 'ZT130'"),
            "130|zhongtong");
}

TEST_F(TradeQueryTraceTest, OneOrderRewritesItsRowAndTheSettingsAreKeptForTheRun) {
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {42});
    Row(w, 42).set_attribute(L"data-LogisticID", L"5");
    db_.Exec("update g_trade_tradelist set Remark = '新的' where TradeID = 42");
    std::size_t from = Requests().size();
    Menu(w, L"#mnu_logistic_post_search");
    EXPECT_EQ(SentSince(from, "al.OrderID=tt.TradeID ORDER BY tt.TradeID DESC"), 0u);
    EXPECT_EQ(SentSince(from, "al.OrderID=tt.TradeID WHERE tt.TradeID=:TradeID"), 1u) << "the one row is read again";

    // Read once: a server change takes effect only at the next start.
    SetSys("logistic_post_usekdn", "0");
    Check(w, {41, 47});
    from = Requests().size();
    Menu(w, L"#mnu_logistic_post_search");
    EXPECT_EQ(SentSince(from, "al.OrderID=tt.TradeID ORDER BY tt.TradeID DESC"), 1u) << "two rows: the list is read again";
  });
  // In list order, the newest order first.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"logisticprint|logistic_trades|ZT42|5",
                                                  "logisticprint|logistic_trades|ZT47|5",
                                                  "logisticprint|logistic_trades|ZT41|5"}));
  // The existing rows only get a new time; the new one is registered with its order.
  EXPECT_EQ(QueryText("select count(*) from g_api_logisticlist"), "3");
  EXPECT_NE(QueryText("select LastDetailTime from g_api_logisticlist where PostID = 'ZT41'"), "2026-01-01 00:00:00");
  EXPECT_EQ(QueryText("select PostStatus from g_api_logisticlist where PostID = 'ZT41'"), "4");
  EXPECT_EQ(QueryText("select OrderID from g_api_logisticlist where PostID = 'ZT47'"), "47");

  BasicTools::ResetLoginState();
  LogIn(9, L"1");
  Open([&](htmlayout::CCoolWindow* w) {
    Find(w, L"body").remove_attribute(L"close_kdn");  // the item is hidden then; its refusal still holds
    Check(w, {42});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能需要联系管理员开启!");
    Menu(w, L"#mnu_logistic_post_search");
  });
}

TEST_F(TradeQueryLogisticsTest, MarkHandledKeepsTheMarkAndItsTrackingLineTogether) {
  const auto status = [this](int id) {
    return QueryText("select PostStatus from g_api_logisticlist where OrderID = " + std::to_string(id));
  };
  const auto lines = [this] {
    return QueryText("select ifnull(group_concat(OrderID || ':' || AcceptStation), '') from g_api_logisticdetail");
  };
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {45});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    Menu(w, L"#mnu_logistic_status");
    EXPECT_EQ(lines(), "");

    Check(w, {42});
    boxes_.ExpectMessageBox(win::IDNO).Text(
        L"物流状态不是问题件，是否仍要标记为已处理？\n如果有其他状态传入，已处理状态会被替换。");
    Menu(w, L"#mnu_logistic_status");
    EXPECT_EQ(status(42), "2");

    FailWhen("INSERT INTO g_api_logisticdetail");
    Check(w, {41});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改状态失败！");
    Menu(w, L"#mnu_logistic_status");
    FailWhen("");
    EXPECT_EQ(status(41), "4") << "the mark went back with the failed line";

    // A problem parcel is marked without a question; its row is read again.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    const std::size_t from = Requests().size();
    Menu(w, L"#mnu_logistic_status");
    EXPECT_EQ(SentSince(from, "al.OrderID=tt.TradeID WHERE tt.TradeID=:TradeID"), 1u);
  });
  EXPECT_EQ(status(41), "7");
  EXPECT_EQ(lines(), "41:标记已处理");
}

TEST_F(TradeQueryLogisticsTest, WaybillListSearchBindsEveryPieceAndListsTheUnmatched) {
  std::vector<std::wstring> typed, shown;
  std::size_t next = 0;
  standIns_.Register("ExpandEditDisplayWindow", 1, [&](const StandInRun&, void* param) {
    auto* map = static_cast<json::value*>(param);
    shown.push_back(map->get_item("txt").get_chars());
    if (next < typed.size()) map->set_item("txt", json::value(typed[next]));
    ++next;
  });
  const std::wstring tooLong(51, L'9');
  typed = {L"ZT41,\r\nZT4\n2,,O'Brien%, ," + tooLong, L" ,\r\n, ", L"ZT47"};
  Open([&](htmlayout::CCoolWindow* w) {
    std::size_t from = Requests().size();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_postid_batch_search")));
    qvview::Pump();
    EXPECT_EQ(ListKey(w), "trade_query__trade_batch_search_by_postids");
    EXPECT_EQ(Ids(w), (std::vector<int>{42, 41}));
    EXPECT_EQ(listed_, (std::vector<std::wstring>{L"未匹配物流单号:O'Brien%," + tooLong}));
    // The typed pieces travel as values only.
    for (const DtiRequest& r : SentSinceList(from)) EXPECT_EQ(r.sql.find("Brien"), std::string::npos) << r.sql;

    boxes_.ExpectMessageBox(win::IDOK).Text(L"无有效的物流单号!");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_postid_batch_search")));
    qvview::Pump();
    listed_.clear();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_postid_batch_search")));
    qvview::Pump();
    EXPECT_EQ(Ids(w), (std::vector<int>{47}));
    EXPECT_TRUE(listed_.empty());
  });
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1], L"ZT41,ZT42,,O'Brien%, ," + tooLong) << "kept without its line breaks";
  EXPECT_EQ(shown[2], L"") << "emptied when nothing usable was left";
}

}  // namespace
}  // namespace qvtest
