// Stopping SKUs from the list's context menu on the private MariaDB: which SKUs and
// goods are stopped, the questions in their order, the edit-log lines, and that a
// failure part-way leaves everything as it was. Each case puts the demo data back.
#include <gtest/gtest.h>

#include "spec_list_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

constexpr const wchar_t* kConfirm =
    L"如选中的单品为单规格货品或者已选中某货品的全部规格，会导致停用对应货品，是否继续?（停用的货品需在货品管理界面启用）";
constexpr const wchar_t* kStock = L"选中的单品中有单品存在库存，是否继续？";
constexpr const wchar_t* kNegative = L"选中的单品中有单品为负库存，是否继续?";

class SpecStop : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
  }
  void TearDown() override {
    Restore();
    SpecListOnServer::TearDown();
  }
  void Restore() {
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET bBlockUp=0 WHERE SpecID<=73 OR SpecID IN (75, 76)");
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET bBlockUp=1 WHERE SpecID IN (70, 74)");
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID<=33");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
  }
  // Searches the goods numbers, ticks the rows and picks "停用" on the first of them.
  void Stop(const std::wstring& goodsNo, const std::vector<int>& ids) {
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(2)));
      Type(w, L"#edt_keyword", goodsNo);
      in::Click(Find(w, L"#btn_search"));
      Tick(List(w), ids);
      Menu(w, ids.empty() ? List(w).find_first(L":root > tr[rec_id]") : Row(List(w), ids.front()),
           L"#mnu_stop_spec");
      shown = Ids(List(w));
    });
  }
  std::string Blocked(const std::string& table, const std::string& key, const std::string& ids) {
    std::string out;
    for (const std::string& v : Column("SELECT CONCAT(" + key + ", ':', bBlockUp) FROM " + table + " WHERE " + key +
                                       " IN (" + ids + ") ORDER BY " + key))
      out += v + " ";
    return out;
  }
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(GoodsID, '|', OperatorID, '|', Summary) FROM g_goods_editlog WHERE RecID>" + lastLog_ +
                  " ORDER BY RecID");
  }

  std::vector<int> shown;

 private:
  std::string lastLog_;
};

TEST_F(SpecStop, DecidedGoodsByGoods) {
  struct Case {
    const char* what;
    std::wstring search;
    std::vector<int> ids;
    std::string specs, goods;  // bBlockUp afterwards
    std::vector<std::string> logs;
  } cases[] = {
      {"one SKU of three", L"QV0001", {2}, "1:0 2:1 3:0 ", "1:0 ", {"1|1|中码 更新规格 停用:“否”修改为 “是”"}},
      {"every SKU of goods", L"QV0002", {4, 5, 6}, "4:0 5:0 6:0 ", "2:1 ",
       {"2|1|停用货品", "2|1|停用货品", "2|1|停用货品"}},
      {"the active SKUs beside a stopped one", L"QV0032", {71, 72}, "71:0 72:0 74:1 ", "32:1 ",
       {"32|1|停用货品", "32|1|停用货品"}},
      {"several goods at once", L"QV003", {72, 75},
       "71:0 72:1 75:1 76:0 ", "32:0 33:0 ",
       {"32|1|中码 更新规格 停用:“否”修改为 “是”", "33|1|均码 更新规格 停用:“否”修改为 “是”"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.ExpectMessageBox(win::IDYES).Text(kConfirm).Icon(win::MB_ICONINFORMATION).Caption(L"雀洛管理系统");
    boxes_.ExpectMessageBox(win::IDYES).Text(kStock);
    Stop(c.search, c.ids);
    // SKU and goods ids of the expectation, as lists.
    auto idsOf = [](const std::string& pairs) {
      std::string out;
      std::size_t pos = 0;
      while (pos < pairs.size()) {
        const std::size_t colon = pairs.find(':', pos);
        out += (out.empty() ? "" : ",") + pairs.substr(pos, colon - pos);
        pos = pairs.find(' ', colon) + 1;
      }
      return out;
    };
    EXPECT_EQ(Blocked("g_goods_goodsspec", "SpecID", idsOf(c.specs)), c.specs);
    EXPECT_EQ(Blocked("g_goods_goodslist", "GoodsID", idsOf(c.goods)), c.goods);
    EXPECT_EQ(Logs(), c.logs);
    for (int id : c.ids) EXPECT_FALSE(std::count(shown.begin(), shown.end(), id)) << "refreshed without " << id;
    Restore();
  }
}

TEST_F(SpecStop, GoodsWithSeveralSkuRowsIsMarkedMultiSpec) {
  // Goods 32 has three SKU rows (one stopped) but claims a single one.
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bMultiSpec=0 WHERE GoodsID=32");
  boxes_.ExpectMessageBox(win::IDYES).Text(kConfirm);
  boxes_.ExpectMessageBox(win::IDYES).Text(kStock);
  Stop(L"QV0032", {72});
  EXPECT_EQ(Column("SELECT CONCAT(bMultiSpec, bBlockUp) FROM g_goods_goodslist WHERE GoodsID=32"),
            std::vector<std::string>{"10"});
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bMultiSpec=1 WHERE GoodsID=32");
}

TEST_F(SpecStop, QuestionsComeInOrderAndNoStopsEverything) {
  struct Case {
    const char* what;
    std::vector<std::pair<const wchar_t*, int>> answers;
  } cases[] = {
      {"no to the first question", {{kConfirm, win::IDNO}}},
      {"no to stock", {{kConfirm, win::IDYES}, {kStock, win::IDNO}}},
      {"no to negative stock", {{kConfirm, win::IDYES}, {kStock, win::IDYES}, {kNegative, win::IDNO}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [text, answer] : c.answers) boxes_.ExpectMessageBox(answer).Text(text);
    Stop(L"QV0026", {60});  // SKU 60 has stock in warehouse 1 and is below 0 in warehouse 2
    EXPECT_EQ(Blocked("g_goods_goodsspec", "SpecID", "60"), "60:0 ");
    EXPECT_TRUE(Logs().empty());
  }
  // All answered yes: stopped.
  boxes_.ExpectMessageBox(win::IDYES).Text(kConfirm);
  boxes_.ExpectMessageBox(win::IDYES).Text(kStock);
  boxes_.ExpectMessageBox(win::IDYES).Text(kNegative);
  Stop(L"QV0026", {60});
  EXPECT_EQ(Blocked("g_goods_goodsspec", "SpecID", "60"), "60:1 ");
}

// A stop whose commit reply is lost is read back from the SKUs' flags: stopped once with
// its log rows, told so, and the list read again.
TEST_F(SpecStop, AStopWhoseCommitReplyIsLostIsReadBack) {
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDYES).Text(kConfirm);
    boxes_.ExpectMessageBox(win::IDYES).Text(kStock);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    lost.Arm();
    Stop(L"QV0001", {1, 2});
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(Blocked("g_goods_goodsspec", "SpecID", "1,2,3"), "1:1 2:1 3:0 ");
  EXPECT_EQ(Logs().size(), 2u);
}

TEST_F(SpecStop, FailurePartWayStopsNothing) {
  // The log needs a column nobody fills: the statement after the stops fails.
  ExecuteWithValues(s_, "ALTER TABLE g_goods_editlog ADD COLUMN QvForced INT NOT NULL");
  boxes_.ExpectMessageBox(win::IDYES).Text(kConfirm);
  boxes_.ExpectMessageBox(win::IDYES).Text(kStock);
  boxes_.ExpectMessageBox(win::IDOK);  // the server's message
  Stop(L"QV0001", {1, 2});
  ExecuteWithValues(s_, "ALTER TABLE g_goods_editlog DROP COLUMN QvForced");
  EXPECT_EQ(Blocked("g_goods_goodsspec", "SpecID", "1,2,3"), "1:0 2:0 3:0 ");
  EXPECT_TRUE(Logs().empty());
  // A later run finds no table left behind.
  boxes_.ExpectMessageBox(win::IDYES).Text(kConfirm);
  boxes_.ExpectMessageBox(win::IDYES).Text(kStock);
  Stop(L"QV0001", {1, 2});
  EXPECT_EQ(Blocked("g_goods_goodsspec", "SpecID", "1,2,3"), "1:1 2:1 3:0 ");
  // Only temporary tables are dropped: a plain DROP TABLE would commit half a stop.
  EXPECT_FALSE(Sent("DROP TEMPORARY TABLE IF EXISTS tmp_table").empty());
  for (const DtiRequest& q : Sent("DROP TABLE")) EXPECT_NE(q.sql.find("DROP TEMPORARY TABLE"), std::string::npos) << q.sql;
}

}  // namespace
}  // namespace qvtest
