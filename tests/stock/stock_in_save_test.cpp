// Saving the stock-in editor on the demo data: refused counts, a new document with
// merged lines, its log and automatic check, packs split into members, SN codes
// bound as values, corrections of unchecked documents and outsourced warehouses; a
// save whose commit reply is lost, and a correction saved elsewhere meanwhile.
#include <gtest/gtest.h>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "server/lost_commit_session.h"
#include "stock/stock_in/stock_in_window.h"
#include "stock_in_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class StockInSave : public StockInOnServer {
 protected:
  std::vector<std::string> NewLines() {
    return Column("SELECT CONCAT(SpecID, '|', CAST(GoodsCount AS CHAR), '|', CAST(Price AS CHAR), '|', PositionsID) "
                  "FROM g_stock_stockindetail WHERE StockinID=" + LastNewStockin() + " ORDER BY SpecID, PositionsID");
  }
  // A copy of demo document 41001 (three lines) to correct.
  int CopyOfDocument() {
    Exec("INSERT INTO g_stock_stockin (StockinNO, WarehouseID, OperatorID, Remark, Status, OtherCost, TheCause, "
         "OperationType) SELECT 'RK-COPY', WarehouseID, OperatorID, Remark, 0, OtherCost, TheCause, 0 FROM "
         "g_stock_stockin WHERE StockinID=41001");
    const std::string id = LastNewStockin();
    Exec("INSERT INTO g_stock_stockindetail (StockinID, SpecID, GoodsCount, Price, Remark, PositionsID) SELECT " + id +
         ", SpecID, GoodsCount, Price, Remark, PositionsID FROM g_stock_stockindetail WHERE StockinID=41001");
    return std::stoi(id);
  }
};

TEST_F(StockInSave, CountsThatAreNoPositiveNumberRefuseTheSave) {
  struct Case {
    std::wstring count;
    const wchar_t* message;
  } cases[] = {
      {L"0", L"货品入库数量必须全部大于0"},
      {L"-1", L"输入数量不合法"},
      {L"1.2.3", L"输入数量不合法"},
      {L"", L"货品入库数量必须全部大于0"},
  };
  for (const Case& c : cases) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
  std::vector<bool> enabled;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kShirtA);
    for (const Case& c : cases) {
      Put(Line(w, 41001), L"[field=GoodsCount]", c.count);
      Save(w);
      enabled.push_back(!Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    }
  });
  EXPECT_EQ(enabled, std::vector<bool>(std::size(cases), true));
  EXPECT_EQ(NewStockins(), "0");
}

TEST_F(StockInSave, NewDocumentMergesLinesLogsItsCauseAndIsCheckedWhenSetSo) {
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='stock_bStockinOtherAutoCheck'");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  std::wstring emptied;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_stockin_cause"), json::value(41001)));
    Scan(w, kShirtA);
    Scan(w, kShirtA);
    Scan(w, kShirtB);
    Type(w, L"#edt_remark", L"补货");
    Save(w);
    emptied = std::to_wstring(Lines(w).size()) + L"|" + GetCtrlText(w, "#edt_remark", L"");
  });
  EXPECT_EQ(emptied, L"0|");
  ASSERT_EQ(NewStockins(), "1");
  const std::string id = LastNewStockin();
  EXPECT_EQ(One("SELECT CONCAT(WarehouseID, '|', OperationType, '|', Status, '|', TheCause, '|', Remark, '|', bUseSN) "
                "FROM g_stock_stockin WHERE StockinID=" + id),
            "41002|0|1|样品入库|补货|0");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"41001|2.0000|12.5000|41001", "41002|1.0000|0.0000|-41002"}));
  EXPECT_EQ(Column("SELECT Content FROM g_stockin_log WHERE StockID=" + id), std::vector<std::string>{"样品入库"});
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE RecID=41001"), "7.0000");
  // The header's logistics and SN mode: bound in the statement's order.
  const auto update = Sent("bUseSN=:bUseSN");
  ASSERT_EQ(update.size(), 1u);
  const auto uses = update[0].UseTexts();
  ASSERT_EQ(uses.size(), 4u);
  EXPECT_NE(uses[1].find(":"), std::string::npos);
  EXPECT_EQ(uses[2].substr(uses[2].find(':') + 1), "0");
  EXPECT_EQ(uses[3].substr(uses[3].find(':') + 1), id);
}

TEST_F(StockInSave, WithoutTheAutoCheckTheDocumentWaits) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kShirtA);
    Save(w);
  });
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockin WHERE StockinID=" + LastNewStockin()), "0");
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE RecID=41001"), "5.0000");
}

TEST_F(StockInSave, TheWarehouseShownAtOpeningIsTheOneSaved) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  int shown = -1;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    shown = GetCtrlInt(w, "#sel_warehouselist", -1);
    Scan(w, L"6900001000001");
    Save(w);
  });
  EXPECT_GT(shown, 0);
  EXPECT_EQ(One("SELECT WarehouseID FROM g_stock_stockin WHERE StockinID=" + LastNewStockin()), std::to_string(shown));
}

TEST_F(StockInSave, PackLinesBecomeMembersWhoseMoneyAddsUpToThePack) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kPack);
    Put(Line(w, 41004), L"[field=GoodsCount]", L"2");
    Put(Line(w, 41004), L"[field=Price]", L"100");
    Save(w);
  });
  // Two packs at 100: A (1 a pack, weight 0.6) 2 at 60, B (3, weight 0.4) 6 at 13.3333.
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"41001|2.0000|60.0000|41001", "41002|6.0000|13.3333|-41002"}));
  const PackMemberShare a = SharePackLine(decimal(2), decimal(100), decimal(1), decimal("0.6"));
  const PackMemberShare b = SharePackLine(decimal(2), decimal(100), decimal(3), decimal("0.4"));
  EXPECT_EQ((a.GoodsCount * a.Price + b.GoodsCount * b.Price).Round(), decimal(200));
}

TEST_F(StockInSave, LinesOfOneSkuAndPositionMergeWithTheWeightedPrice) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kShirtA);
    Put(Line(w, 41001), L"[field=Price]", L"20");
    Scan(w, kPack);  // its member A lands on A's default position too
    Put(Line(w, 41004), L"[field=Price]", L"50");
    Save(w);
  });
  // A: 1 at 20 and 1 at 0.6 x 50 = 30 -> 2 at 25; B: 3 at 0.4 x 50 / 3.
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"41001|2.0000|25.0000|41001", "41002|3.0000|6.6667|-41002"}));
}

TEST_F(StockInSave, SnCodesAreBoundAndStoredAsTyped) {
  const std::wstring code = L"a'b]";
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    EXPECT_TRUE(in::Check(Find(w, L"#chk_usesn"), true));
    qvview::Pump();
    Scan(w, kEarphone);
    Scan(w, code);
    Scan(w, L"SN-TWO");
    Save(w);
  });
  const std::string id = LastNewStockin();
  const std::string no = One("SELECT StockinNO FROM g_stock_stockin WHERE StockinID=" + id);
  EXPECT_EQ(One("SELECT bUseSN FROM g_stock_stockin WHERE StockinID=" + id), "1");
  EXPECT_EQ(NewLines(), std::vector<std::string>{"41003|2.0000|0.0000|-41002"});
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', SNcode, '|', StockinBatchNO) FROM g_goods_sncode WHERE SNID>" +
                   lastSn_ + " ORDER BY SNcode"),
            (std::vector<std::string>{"41003|a'b]|" + no, "41003|SN-TWO|" + no}));
  EXPECT_EQ(Column("SELECT DISTINCT LogDetail FROM g_goods_snlog WHERE SNID>" + lastSn_),
            std::vector<std::string>{"SN码入库 " + no});
  const auto inserts = Sent("tmp_sncode_check");
  bool sawBound = false;
  for (const auto& q : inserts) {
    EXPECT_EQ(q.sql.find("a'b]"), std::string::npos) << q.sql;
    for (const auto& u : q.UseTexts())
      if (u.find("a'b]") != std::string::npos) sawBound = true;
  }
  EXPECT_TRUE(sawBound);
}

TEST_F(StockInSave, AnSnCodeStoredMeanwhileRefusesTheWholeDocument) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"所选SN码存在1个编码已经存在！");
  std::wstring kept;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    EXPECT_TRUE(in::Check(Find(w, L"#chk_usesn"), true));
    qvview::Pump();
    Scan(w, kEarphone);
    Scan(w, L"SN-RACE");
    Exec("INSERT INTO g_goods_sncode (SpecID, SNcode) VALUES (41003, 'SN-RACE')");
    Save(w);
    kept = std::to_wstring(Lines(w).size());
  });
  EXPECT_EQ(kept, L"1");
  EXPECT_EQ(NewStockins(), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_sncode WHERE SNcode='SN-RACE'"), "1");
}

TEST_F(StockInSave, CorrectionReplacesTheLinesOfAnUncheckedDocument) {
  int id = CopyOfDocument();
  std::wstring title, count, button;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改入库单不支持扫描组合装");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  const int result = OpenEditor(&id, [&](htmlayout::CCoolWindow* w) {
    title = Text(w, L".sys_caption .sys_title");
    button = Find(w, L"#btn_save").text();
    // A loaded count keeps its decimals.
    count = CellOf(Lines(w).at(0), L"[field=GoodsCount]");
    Scan(w, kPack);
    Put(Lines(w).at(0), L"[field=GoodsCount]", L"3");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(title, L"修改入库单");
  EXPECT_EQ(button, L"保存");
  EXPECT_EQ(count, L"2.5");
  const std::string sid = std::to_string(id);
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', CAST(GoodsCount AS CHAR), '|', PositionsID) FROM "
                   "g_stock_stockindetail WHERE StockinID=" + sid + " ORDER BY SpecID, PositionsID"),
            (std::vector<std::string>{"41001|3.0000|41001", "41001|1.0000|41002", "41002|4.0000|-41002"}));
  EXPECT_EQ(Column("SELECT Content FROM g_stockin_log WHERE StockID=" + sid), std::vector<std::string>{"修改入库单"});
  // The header in the statement's order: warehouse, cause, remark, other costs as text, id.
  const auto header = Sent("UPDATE g_stock_stockin SET WarehouseID=:p1");
  ASSERT_EQ(header.size(), 1u);
  const auto uses = header[0].UseTexts();
  ASSERT_EQ(uses.size(), 5u);
  const auto value = [](const std::string& u) { return u.substr(u.find(':') + 1); };
  EXPECT_EQ(value(uses[0]), "41002");
  EXPECT_EQ(value(uses[1]), "样品入库");
  EXPECT_EQ(value(uses[2]), "月初补货");
  EXPECT_EQ(value(uses[3]), "5.0000");
  EXPECT_EQ(value(uses[4]), sid);
  // The row was read locked, twice.
  EXPECT_EQ(Sent("WHERE StockinID=:StockinID FOR UPDATE").size(), 2u);
}

TEST_F(StockInSave, CorrectionOfADocumentCheckedMeanwhileChangesNothing) {
  int id = CopyOfDocument();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"入库单状态不正确");
  bool disabled = false;
  OpenEditor(&id, [&](htmlayout::CCoolWindow* w) {
    Put(Lines(w).at(0), L"[field=GoodsCount]", L"9");
    Exec("UPDATE g_stock_stockin SET Status=1 WHERE StockinID=" + std::to_string(id));
    Save(w);
    disabled = Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_TRUE(disabled);
  EXPECT_EQ(One("SELECT CONCAT(COUNT(*), '|', CAST(SUM(GoodsCount) AS CHAR)) FROM g_stock_stockindetail WHERE "
                "StockinID=" + std::to_string(id)),
            "3|7.5000");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stockin_log WHERE StockID=" + std::to_string(id)), "0");
}

TEST_F(StockInSave, ANewDocumentIsListedFirstWithItsTimeAndTotal) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kShirtA);
    Scan(w, kShirtA);
    Scan(w, kShirtB);
    Put(Line(w, 41002), L"[field=GoodsCount]", L"3");
    Put(Line(w, 41002), L"[field=Price]", L"3.25");
    Save(w);
  });
  const std::string id = LastNewStockin();
  // 2 x 12.5 + 3 x 3.25
  EXPECT_EQ(One("SELECT CONCAT(CAST(GoodsTotal AS CHAR), '|', CreateTime IS NOT NULL, '|', "
                "TIMESTAMPDIFF(MINUTE, CreateTime, NOW()) < 5) FROM g_stock_stockin WHERE StockinID=" + id),
            "34.7500|1|1");
  // The check list's first row.
  std::string first;
  ForEachRow(
      ResolveSql("stock_io__stockinlist0_all"), s_,
      [&](const soci::row& r) {
        first = db::CellText(r, 0);
        return false;
      },
      {});
  EXPECT_EQ(first, id);
}

TEST_F(StockInSave, ACorrectionKeepsTheTotalOfItsStoredLines) {
  int id = CopyOfDocument();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  OpenEditor(&id, [&](htmlayout::CCoolWindow* w) {
    for (const element& line : Lines(w)) {
      Put(line, L"[field=GoodsCount]", L"2");
      Put(line, L"[field=Price]", L"1.5");
    }
    Save(w);
  });
  EXPECT_EQ(One("SELECT CAST(GoodsTotal AS CHAR) FROM g_stock_stockin WHERE StockinID=" + std::to_string(id)),
            "9.0000");
}

// The commit runs on the server and its answer never comes back: the save reads what
// it left, says so, and a second press stores nothing more.
TEST_F(StockInSave, ASaveWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='stock_bStockinOtherAutoCheck'");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要入库的货品");
  std::wstring after;
  bool dropped = false;
  {
    LostCommitSession lost(&s_);
    OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouse(w, kWarehouse);
      Scan(w, kShirtA);
      Scan(w, kShirtA);
      lost.Arm();
      Save(w);
      dropped = lost.Dropped();
      after = std::to_wstring(Lines(w).size()) +
              (Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED) ? L"|off" : L"|on");
      // Nothing is left to store a second time.
      Save(w);
      // The session is open again: the next scan reads the goods.
      Scan(w, kShirtA);
      after += L"|" + std::to_wstring(Lines(w).size());
    });
  }
  EXPECT_TRUE(dropped);
  EXPECT_EQ(after, L"0|on|1");
  ASSERT_EQ(NewStockins(), "1");
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', CAST(GoodsTotal AS CHAR)) FROM g_stock_stockin WHERE StockinID=" +
                LastNewStockin()),
            "1|25.0000");
  // Booked once: 5 + 2.
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE RecID=41001"), "7.0000");
}

TEST_F(StockInSave, ACorrectionWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  int id = CopyOfDocument();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功!");
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = OpenEditor(&id, [&](htmlayout::CCoolWindow* w) {
      Put(Lines(w).at(0), L"[field=GoodsCount]", L"3");
      lost.Arm();
      Save(w);
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  const std::string sid = std::to_string(id);
  EXPECT_EQ(Column("SELECT Content FROM g_stockin_log WHERE StockID=" + sid), std::vector<std::string>{"修改入库单"});
  EXPECT_EQ(One("SELECT CAST(SUM(GoodsCount) AS CHAR) FROM g_stock_stockindetail WHERE StockinID=" + sid), "8.0000");
}

// Two editors of one document: the second one opened saves first, on its own session;
// the first is refused, writes nothing and ends so that it is opened again.
TEST_F(StockInSave, ACorrectionSavedElsewhereMeanwhileIsNotOverwritten) {
  int id = CopyOfDocument();
  const std::string sid = std::to_string(id);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"入库单已经被系统或者其它人员修改，请重新打开后再修改！");
  int first = 0, second = 0;
  first = OpenEditor(&id, [&](htmlayout::CCoolWindow* w) {
    {
      LostCommitSession other(&s_);
      second = RunOver("StockInWindow", &id, [&](htmlayout::CCoolWindow* w2) {
        Put(Lines(w2).at(0), L"[field=GoodsCount]", L"6");
        Save(w2);
      });
    }
    Put(Lines(w).at(0), L"[field=GoodsCount]", L"9");
    Save(w);
  });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(One("SELECT CAST(SUM(GoodsCount) AS CHAR) FROM g_stock_stockindetail WHERE StockinID=" + sid), "11.0000");
  EXPECT_EQ(Column("SELECT Content FROM g_stockin_log WHERE StockID=" + sid), std::vector<std::string>{"修改入库单"});
}

TEST_F(StockInSave, DocumentsRefusedAtOpening) {
  struct Case {
    int id;
    const wchar_t* message;
  } cases[] = {
      {0, L"无效的入库单ID!"},
      {41003, L"SN入库单所录入SN码存在1个编码不存在，禁止操作！"},
  };
  for (const Case& c : cases) {
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    int id = c.id;
    EXPECT_EQ(OpenEditor(&id, {}), 2) << c.id;
  }
}

TEST_F(StockInSave, CorrectedSnDocumentOnlyLosesCodes) {
  int id = 41002;
  bool modeLocked = false;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"SN入库单在修改时只能做删除操作!");
  OpenEditor(&id, [&](htmlayout::CCoolWindow* w) {
    modeLocked = Find(w, L"#chk_usesn").get_state(htmlayout::STATE_DISABLED);
    EXPECT_EQ(Find(w, L"#tab_goodssncode_list").children_count(), 3u);
    Scan(w, L"SN-NEW");
  });
  EXPECT_TRUE(modeLocked);
}

TEST_F(StockInSave, OutsourcedWarehouseGetsThePushAndItsOutcome) {
  struct Case {
    const char* answer;  // dev_ext_cmd_answer row, or null for the stand-in
    bool noNumber;
    std::string status, log;
  } cases[] = {
      {nullptr, false, "2", ""},
      {"INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) VALUES ('outer', "
       "'deliver_order', '41001', 10, 0, '仓库停止接单')",
       false, "4", "推送失败:仓库停止接单"},
      {nullptr, true, "4", "推送失败:生成编号失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status + c.log);
    if (c.answer) Exec(c.answer);
    if (c.noNumber) {
      Exec("DELETE FROM g_sys_noplan WHERE _TableName='g_stock_stockin' AND _FieldName='OuterOrderNO'");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
    } else if (c.log.empty()) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    } else {
      boxes_.ExpectMessageBox(win::IDOK).Text(qv::Utf8ToWide(c.log));
    }
    const std::string before = One("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE Module='outer'");
    std::string cause;
    OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouse(w, kOuterWarehouse);
      cause = qv::WideToUtf8(GetCtrlText(w, "#sel_stockin_cause > caption", L""));
      Scan(w, kShirtA);
      Save(w);
    });
    const std::string id = LastNewStockin();
    EXPECT_EQ(One("SELECT CONCAT(Status, '|', TheCause) FROM g_stock_stockin WHERE StockinID=" + id),
              c.status + "| 手动入库委外仓" + cause);
    // The first line is the cause as stored.
    std::vector<std::string> log{" 手动入库委外仓" + cause};
    if (!c.log.empty()) log.push_back(c.log);
    EXPECT_EQ(Column("SELECT Content FROM g_stockin_log WHERE StockID=" + id + " ORDER BY RecID"), log);
    const std::string after = One("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE Module='outer'");
    EXPECT_EQ(std::stoi(after) - std::stoi(before), c.noNumber ? 0 : 1);
    if (!c.noNumber) {
      EXPECT_EQ(One("SELECT Args FROM dev_ext_cmd_log WHERE Module='outer' ORDER BY RecID DESC LIMIT 1"),
                "[41001,5," + id + "]");
    }
    if (c.noNumber)
      Exec("INSERT INTO g_sys_noplan (_FieldName, _TableName, PrefixStr) VALUES ('OuterOrderNO', "
           "'g_stock_stockin', 'WR')");
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND FirstArg='41001'");
  }
}

TEST_F(StockInSave, StagedSnCodesGoFiveHundredAStatementAsBoundValues) {
  std::vector<std::pair<int, std::wstring>> pairs;
  for (int i = 0; i < 1001; ++i) pairs.emplace_back(41003, L"BATCH-" + std::to_wstring(i));
  pairs.back().second = L"x'); DROP TABLE g_goods_sncode; --";
  FillSnCodeCheck(s_, pairs);
  std::vector<std::size_t> rows;
  for (const DtiRequest& q : Sent("tmp_sncode_check"))
    if (q.sql.rfind("INSERT", 0) == 0 || q.sql.rfind("insert", 0) == 0) rows.push_back(q.UseTexts().size() / 2);
  EXPECT_EQ(rows, (std::vector<std::size_t>{500, 500, 1}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM tmp_sncode_check"), "1001");
  EXPECT_EQ(One("SELECT COUNT(*) FROM tmp_sncode_check WHERE SNcode LIKE 'x%DROP%'"), "1");
}

}  // namespace
}  // namespace qvtest
