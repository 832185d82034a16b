// 委外仓库库存 over the demo's outsourced warehouses: the list, its searches and 异常货品,
// the outsourced stock asked of the WMS and of the outer systems (answers that are no
// JSON included), and both adjustments with the documents, statuses and stocks they
// leave, refusals and failures included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/common/list_io.h"
#include "outsourced_stock_fixture.h"
#include "server/lost_commit_session.h"
#include "services/list_export/list_export.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class OutsourcedStock : public OutsourcedStockOnServer {};

TEST_F(OutsourcedStock, ListsTheWarehousesSkusSearchesAndDifferences) {
  struct Case {
    int cause;
    std::wstring keyword;
    std::vector<int> found;
  } cases[] = {
      {1, L"QV81001", {81001, 81002, 81003, 81004}},
      {1, L"QV8100", {}},  // the goods number is matched whole
      {2, L"委外 毛巾", {81001, 81002, 81003, 81004}},  // a blank between words is any text
      {2, L"委外%", {}},  // typed wildcards match themselves
      {2, L"_", {}},
      {2, L"\\", {}},
      {3, L"QV81001-B", {81002}},
  };
  std::vector<int> all, differing, other, cancelled;
  std::vector<std::vector<int>> found;
  std::wstring system, outer;
  Run("StockOuterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouseOf(w, kKejie);
    all = Ids(Find(w, L"#goods_list"));
    system = Cell(w, 81002, L"OldStock");
    outer = Cell(w, 81002, L"OuterStock");
    in::Click(Find(w, L"#btn_exception"));
    qvview::Pump();
    differing = Ids(Find(w, L"#goods_list"));
    for (const Case& c : cases) {
      Search(w, c.cause, c.keyword);
      found.push_back(Ids(Find(w, L"#goods_list")));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询关键词不能为空");
    Search(w, 1, L" \t");
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    cancelled = Ids(Find(w, L"#goods_list"));
    ChooseWarehouseOf(w, kShunfeng);
    other = Ids(Find(w, L"#goods_list"));
  });
  EXPECT_EQ(all, (std::vector<int>{81001, 81002, 81003, 81004}));
  EXPECT_EQ(decimal(system), decimal(5));
  EXPECT_EQ(decimal(outer), decimal(8));
  EXPECT_EQ(differing, (std::vector<int>{81002, 81003, 81004}));  // 白色 is equal on both sides
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(qv::WideToUtf8(cases[i].keyword));
    EXPECT_EQ(found[i], cases[i].found);
  }
  EXPECT_EQ(cancelled, all);
  EXPECT_EQ(other, (std::vector<int>{81001, 81002}));
}

TEST_F(OutsourcedStock, TheCurrentOutsourcedStockIsAskedByTheWarehousesKind) {
  std::wstring jdBefore, jdAfter;
  Run("StockOuterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouseOf(w, kKejie);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择货品");
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_refresh_outerstock")));
    qvview::Pump();
    // Kind 1: stock and pending shipments, as the outer system answers them.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"外部库存:6.0000  \n外部待发货量:1");
    Command(w, 81003, L"#mnu_refresh_outerstock");
    // Answers that are refusals or no JSON object are told as they came.
    const struct {
      const char* flag;
      const char* msg;
      std::wstring shown;
    } odd[] = {
        {"0", "外部系统忙", L"错误：外部系统忙"},
        {"1", "not json", L"错误：not json"},
        {"1", "[1,2]", L"错误：[1,2]"},
        {"1", "", L"错误："},
        {"1", "{\"warehousetype\":\"1\",\"stock\":5}", L"外部库存:5  \n外部待发货量:"},
    };
    for (const auto& a : odd) {
      Exec(std::string("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND Method='query_stock'"));
      Exec(std::string("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) VALUES "
                       "('outer', 'query_stock', '81001', 0, ") + a.flag + ", '" + a.msg + "')");
      boxes_.ExpectMessageBox(win::IDOK).Text(a.shown);
      Command(w, 81003, L"#mnu_refresh_outerstock");
    }
    // A kind the window does not name is answered by nothing at all.
    Exec("UPDATE dev_ext_cmd_answer SET Msg='{\"warehousetype\":9,\"stock\":\"1\"}' WHERE Module='outer' AND "
         "Method='query_stock'");
    Command(w, 81003, L"#mnu_refresh_outerstock");
    Exec("UPDATE dev_ext_cmd_answer SET ErrorMsg='接口超时' WHERE Module='outer' AND Method='query_stock'");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"委外仓库系统异常");
    Command(w, 81003, L"#mnu_refresh_outerstock");
    // Kind 3: the stock only.
    ChooseWarehouseOf(w, kShunfeng);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"外部库存:3.0000");
    Command(w, 81001, L"#mnu_refresh_outerstock");
    // Kind 5: the WMS answers, and the list shows the figure it recorded.
    ChooseWarehouseOf(w, kJd);
    jdBefore = Cell(w, 81001, L"OuterStock");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询成功");
    Command(w, 81001, L"#mnu_refresh_outerstock");
    jdAfter = Cell(w, 81001, L"OuterStock");
    Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Flag, Msg) VALUES ('wms', 'get_wms_stock', "
         "'81005', 1, 'WMS接口超时')");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"WMS接口超时");
    Command(w, 81001, L"#mnu_refresh_outerstock");
  });
  EXPECT_EQ(decimal(jdBefore), decimal(6));
  EXPECT_EQ(decimal(jdAfter), decimal(7));
}

TEST_F(OutsourcedStock, AdjustingTheSystemStockBooksACheckedStockinOfTheDifference) {
  std::wstring shown;
  Run("StockOuterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouseOf(w, kKejie);
    // Nothing to do for an equal row, nor without a row; a No changes nothing.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"系统库存跟委外仓库库存相同，不需要调整");
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_adjust_sysstock")));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"系统库存跟委外仓库库存相同，不需要调整");
    Command(w, 81001, L"#mnu_adjust_sysstock");
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要调整系统的库存吗？此操作将更新系统内的库存");
    Command(w, 81002, L"#mnu_adjust_sysstock");
    // Outsourced higher (8 against 5) and lower (6 against 9).
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要调整系统的库存吗？此操作将更新系统内的库存");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调整成功");
    Command(w, 81002, L"#mnu_adjust_sysstock");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调整成功");
    Command(w, 81003, L"#mnu_adjust_sysstock");
    shown = Cell(w, 81002, L"OldStock");
  });
  EXPECT_EQ(NewStockins(), (std::vector<std::string>{"1|委外调整|根据委外库存调整系统库存|81002x3|0",
                                                     "1|委外调整|根据委外库存调整系统库存|81003x-3|0"}));
  EXPECT_EQ(Stocks(81002), "8|8|8");
  EXPECT_EQ(Stocks(81003), "6|6|6");
  EXPECT_EQ(decimal(shown), decimal(8));  // the list was read again
}

// An adjustment whose commit reply is lost is read back from its checked stock-in: booked
// once, told so, and the list read again.
TEST_F(OutsourcedStock, AnAdjustmentWhoseCommitReplyIsLostIsReadBackAndBookedOnce) {
  std::wstring shown;
  {
    LostCommitSession lost(&s_);
    Run("StockOuterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouseOf(w, kKejie);
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要调整系统的库存吗？此操作将更新系统内的库存");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：调整成功");
      lost.Arm();
      Command(w, 81002, L"#mnu_adjust_sysstock");
      EXPECT_TRUE(lost.Dropped());
      shown = Cell(w, 81002, L"OldStock");
    });
  }
  EXPECT_EQ(NewStockins(), (std::vector<std::string>{"1|委外调整|根据委外库存调整系统库存|81002x3|0"}));
  EXPECT_EQ(Stocks(81002), "8|8|8");
  EXPECT_EQ(decimal(shown), decimal(8));
}

// A refused check and a failing statement both leave no stock-in and no stock change.
TEST_F(OutsourcedStock, AFailedSystemStockAdjustmentRollsBackAndIsTold) {
  struct Case {
    const char* trigger;
    std::wstring shown;  // what the message holds
  } cases[] = {
      // The check finds no stock-in awaiting it.
      {"CREATE TRIGGER qvtest_outer_fault BEFORE INSERT ON g_stock_stockin FOR EACH ROW "
       "SET NEW.Status = IF(NEW.WarehouseID = 81001, 1, NEW.Status)",
       L"入库单不存在或不是待审核状态"},
      // The system stock cannot be written.
      {"CREATE TRIGGER qvtest_outer_fault BEFORE UPDATE ON g_stock_spec FOR EACH ROW BEGIN "
       "IF NEW.WarehouseID = 81001 AND NEW.OldStock <> OLD.OldStock THEN "
       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '系统库存被锁定'; END IF; END",
       L"系统库存被锁定"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.shown));
    Exec("DROP TRIGGER IF EXISTS qvtest_outer_fault");
    Exec(c.trigger);
    std::wstring text;
    Run("StockOuterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouseOf(w, kKejie);
      boxes_.ExpectMessageBox(win::IDYES);
      boxes_.ExpectMessageBox(win::IDOK);
      Command(w, 81002, L"#mnu_adjust_sysstock");
      text = LastBoxText();
    });
    EXPECT_NE(text.find(c.shown), std::wstring::npos) << qv::WideToUtf8(text);
    EXPECT_NE(text, L"调整成功");
    EXPECT_TRUE(NewStockins().empty());
    EXPECT_EQ(Stocks(81002), "5|5|8");
  }
}

TEST_F(OutsourcedStock, AdjustingTheOutsourcedStockPushesAStockinOrAStockout) {
  Run("StockOuterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouseOf(w, kKejie);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"系统库存跟委外仓库库存相同，不需要调整");
    Command(w, 81001, L"#mnu_adjust_outerstock");
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要调整委外的库存吗？此操作将更新委外仓库的库存");
    Command(w, 81003, L"#mnu_adjust_outerstock");
    // System 9 over outsourced 6: the warehouse receives 3.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要调整委外的库存吗？此操作将更新委外仓库的库存");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"库存调整成功");
    Command(w, 81003, L"#mnu_adjust_outerstock");
    // System 5 under outsourced 8: the warehouse gives 3 out.
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"库存调整成功");
    Command(w, 81002, L"#mnu_adjust_outerstock");
    // The outer system refuses a document with 粉色.
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调整失败，委外仓库系统异常");
    Command(w, 81004, L"#mnu_adjust_outerstock");
    EXPECT_EQ(decimal(Cell(w, 81003, L"OuterStock")), decimal(9));
  });
  EXPECT_EQ(NewStockins(), (std::vector<std::string>{"1|委外调整|根据系统库存调整委外仓库库存|81003x3|1",
                                                     "-1|委外调整|根据系统库存调整委外仓库库存|81004x2|1"}));
  EXPECT_EQ(NewStockouts(), (std::vector<std::string>{"1|委外调整|根据系统库存调整委外仓库库存|81002x3|1"}));
  const std::vector<std::string> sent = DeliveriesSent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].rfind("[81001,5,", 0), 0u) << sent[0];
  EXPECT_EQ(sent[1].rfind("[81001,6,", 0), 0u) << sent[1];
  EXPECT_EQ(sent[2].rfind("[81001,5,", 0), 0u) << sent[2];
  EXPECT_EQ(Stocks(81003), "9|9|9");  // the pushed documents move no system stock
  EXPECT_EQ(Stocks(81002), "5|5|5");
  EXPECT_EQ(Stocks(81004), "4|4|2");
}

TEST_F(OutsourcedStock, AnOutsourcedAdjustmentWhoseCommandFailsCancelsItsDocument) {
  Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, ErrorMsg) VALUES ('outer', 'deliver_order', "
       "'81001', '委外接口超时')");
  std::wstring text;
  Run("StockOuterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouseOf(w, kKejie);
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK);
    Command(w, 81002, L"#mnu_adjust_outerstock");
    text = LastBoxText();
  });
  EXPECT_EQ(text.rfind(L"系统出错", 0), 0u) << qv::WideToUtf8(text);
  EXPECT_NE(text.find(L"委外接口超时"), std::wstring::npos) << qv::WideToUtf8(text);
  EXPECT_EQ(NewStockouts(), (std::vector<std::string>{"-1|委外调整|根据系统库存调整委外仓库库存|81002x3|1"}));
  EXPECT_EQ(Stocks(81002), "5|5|8");
}

// A push the outer system took whose state update is lost cannot be read back from
// here: told unknown, sent once, and the document neither cancelled nor marked pushed.
// Both roads: system over outsourced pushes a stock-in, under it a stock-out.
TEST_F(OutsourcedStock, APushWhoseCommitReplyIsLostIsToldUnknownAndSentOnce) {
  struct Road {
    int spec;
    bool stockin;  // else a stock-out
    const char* line;
    const char* stocks;
  };
  const Road roads[] = {
      {81003, true, "81003x3", "9|9|6"},
      {81002, false, "81002x3", "5|5|8"},
  };
  std::size_t sentBefore = DeliveriesSent().size();
  for (const Road& road : roads) {
    SCOPED_TRACE(road.spec);
    {
      LostCommitSession lost(&s_);
      Run("StockOuterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        ChooseWarehouseOf(w, kKejie);
        boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要调整委外的库存吗？此操作将更新委外仓库的库存");
        boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
        lost.ArmOn("OuterStock=:OuterStock");
        Command(w, road.spec, L"#mnu_adjust_outerstock");
        EXPECT_TRUE(lost.Dropped());
      });
    }
    const std::vector<std::string> made = road.stockin ? NewStockins() : NewStockouts();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].starts_with("0|") && made[0].find(road.line) != std::string::npos) << made[0];
    EXPECT_EQ(DeliveriesSent().size(), sentBefore + 1);
    sentBefore = DeliveriesSent().size();
    EXPECT_EQ(Stocks(road.spec), road.stocks);
  }
}

// 导出 writes the rows the list shows (here 异常货品) with its captions to the chosen file.
TEST_F(OutsourcedStock, TheExportWritesTheShownRows) {
  ListExport::InstallListExport();
  TempDir dir;
  const std::filesystem::path file = dir.path() / "outer.csv";
  Run("StockOuterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouseOf(w, kKejie);
    in::Click(Find(w, L"#btn_exception"));
    qvview::Pump();
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { EXPECT_TRUE(in::Click(Find(d, L"#btn_ok"))); });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    in::Click(Find(w, L"#btn_export"));
    qvview::Pump();
  });
  SetExportFixedRowsFunction(nullptr);
  std::ifstream f(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  for (const char* shown : {"委外库存", "QV81001-B", "QV81001-G", "REFUSE-81004"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
  EXPECT_EQ(text.find("QV81001-W"), std::string::npos) << text;
}

}  // namespace
}  // namespace qvtest
