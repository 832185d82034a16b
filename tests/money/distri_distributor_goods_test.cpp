// The distributor goods window: searches bound within one or all distributors, and
// the sheet import staged a hundred bound rows a statement, with its refusals and
// the run's rule that a refused batch imports nothing.
#include <sstream>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "money/distri_distributor_goods/distri_distributor_goods_window.h"
#include "platform/base/textconv.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "support/test_paths.h"
#include "tests/money/rank_price_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// The list rows get RecID 1 to 6 in insert order: 5:11, 5:13, 6:11, 5:18, 6:19, 6:12. The tests
// lean on this: the window lists the newest RecID first, and rows an import adds are found by
// RecID > 6. The UNIQUE pair is what lets the import's "on conflict do nothing" pass over a SKU
// the distributor already has.
inline const char* kDistriGoodsTables = R"(
create table g_distri_speclist(RecID INTEGER PRIMARY KEY AUTOINCREMENT, DistributorID INT DEFAULT 0,
  SpecID INT DEFAULT 0, Remark VARCHAR(255) DEFAULT '', UNIQUE(DistributorID, SpecID));
insert into g_goods_goodsspec(SpecID, GoodsID, SpecBarcode) values (18, 1, 'Q''1');
insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName) values (5, 'G-5', '50a1折扣装');
insert into g_goods_goodsspec(SpecID, GoodsID, SpecBarcode) values (19, 5, 'W-1');
insert into g_distri_speclist(DistributorID, SpecID, Remark) values (5, 11, ''), (5, 13, '特价'), (6, 11, ''),
  (5, 18, ''), (6, 19, ''), (6, 12, '');
)";

class DistributorGoodsTest : public RankPriceTest {
 protected:
  void SetUp() override {
    RankPriceTest::SetUp();
    db_.Exec(kDistriGoodsTables);
  }
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("DistributorGoodsWindow", nullptr, std::move(act));
  }
  // "DistributorID:SpecID" of the list's rows, in order.
  static std::vector<std::string> Rows(htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    // Takes direct child rows that carry a rec_id, so a row without a record never enters the
    // comparison.
    for (const element& row : Find(w, L"#spec_list").select_all(L":root > tr[rec_id]"))
      out.push_back(qv::WideToUtf8(row.get_attribute(L"data-DistributorID", L"") + L":" +
                                   row.get_attribute(L"data-SpecID", L"")));
    return out;
  }
};

TEST_F(DistributorGoodsTest, SearchesMatchTheTypedTextWithinTheChosenDistributor) {
  // In distributor, 0 stands for all of them. Code and goods number must match in full after
  // trimming, while the name matches on a part, with % and _ taken as plain characters: "%_" finds
  // SKU 13 alone.
  struct Case {
    const char* what;
    int distributor, kind;
    std::wstring typed;
    std::vector<std::string> rows;
  } cases[] = {
      {"code, all distributors", 0, 1, L"A-1", {"6:11", "5:11"}},
      {"code, one distributor", 5, 1, L" A-1 ", {"5:11"}},
      {"code with a quote", 0, 1, L"Q'1", {"5:18"}},
      {"goods number", 6, 2, L"G-1", {"6:12", "6:11"}},
      {"name with % and _ literal", 0, 3, L"%_", {"5:13"}},
      {"name contains", 0, 3, L"折扣", {"6:19", "5:13"}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    // Descending RecID: 6:12 was inserted last and 5:11 first.
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"6:12", "6:19", "5:18", "6:11", "5:13", "5:11"}));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Choose(w, L"#search_distributor", c.distributor);
      Choose(w, L"#search_cause", c.kind);
      Type(w, L"#search_item", c.typed);
      // Marks the place in the request log, so the check below reads just the statements this one
      // search sent.
      const std::size_t from = RequestCount();
      Click(w, L"#btn_search");
      EXPECT_EQ(Rows(w), c.rows);
      // The typed text must travel as a bound value, so it may not appear in the statement's own
      // text.
      for (const std::string& sql : SqlSince(from)) EXPECT_EQ(sql.find(qv::WideToUtf8(c.typed)), std::string::npos);
    }
    Click(w, L"#btn_search_cancel");
    // Cancel brings back the six rows although a distributor and a name are still chosen from the
    // last case.
    EXPECT_EQ(Rows(w).size(), 6u);
    // A distributor alone is no search.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索条件");
    // With distributor 5 chosen and only blanks typed, the window asks for a condition and keeps
    // the six rows instead of narrowing to distributor 5.
    Choose(w, L"#search_distributor", 5);
    Type(w, L"#search_item", L"  ");
    Click(w, L"#btn_search");
    EXPECT_EQ(Rows(w).size(), 6u);
  });
}

class DistributorGoodsImportTest : public DistributorGoodsTest {
 protected:
  void SetUp() override {
    DistributorGoodsTest::SetUp();
    ListImport::ImportChoices c;
    // Answers the file choice with the test's own sheet, so no dialog opens. The lambda holds this
    // fixture's pointer, which is why TearDown must replace the choices.
    c.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide((dir_ / "goods.csv").string());
      *sheet = 0;
      return true;
    };
    // Maps the columns by their preset headings, so the heading line written by Sheet has to keep
    // the names the window expects.
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return true;
    };
    ListImport::SetImportChoices(c);
    // Copies the refused rows out while the error list's parameter is still alive; the tests read
    // them after the window has closed.
    standIns.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows.push_back(r);
    });
    // The server's procedure: an unknown distributor is refused, the rest assigned.
    RewriteWhen("SP_IMPORT_DISTRIBUTOR_GOODS",
                "insert into g_distri_speclist(DistributorID, SpecID, Remark) select d.DistributorID, gs.SpecID, "
                "t.Remark from temp_import_distri_goods t join g_cfg_distributorlist d on "
                "d.DistributorName=t.DistributorName join g_goods_goodsspec gs on gs.SpecBarcode=t.SpecBarcode "
                "where :OperatorID > 0 on conflict do nothing");
  }
  void TearDown() override {
    // The choices outlive the fixture unless cleared, and would leave a later test calling into a
    // destroyed object.
    ListImport::SetImportChoices({});
    DistributorGoodsTest::TearDown();
  }
  // Each row is distributor, merchant code, remark, in the order of the headings.
  void Sheet(const std::string& rows) { WriteFileBytes(dir_ / "goods.csv", "分销商,商家编码,备注\n" + rows); }
  static std::string ValidRows(int n) {
    std::ostringstream out;
    // The codes run from X-0 to X-(n-1), with an empty remark, so every row passes the client's
    // checks for a distributor and a code.
    for (int i = 0; i < n; ++i) out << "华南分销,X-" << i << ",\n";
    return out.str();
  }
  // A staged row binds three values, so a statement with 300 bound values counts as 100 rows.
  std::vector<std::size_t> StagedBatches(std::size_t from) const {
    std::vector<std::size_t> out;
    const std::vector<DtiRequest> all = Requests();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].sql.rfind("INSERT INTO temp_import_distri_goods", 0) == 0) out.push_back(all[i].uses.size() / 3);
    return out;
  }
  std::size_t Sent(std::size_t from, const std::string& part) const {
    std::size_t n = 0;
    // Adds one for a statement that holds the text, however often it occurs there.
    for (const std::string& sql : SqlSince(from)) n += sql.find(part) != std::string::npos;
    return n;
  }
  void Import() {
    Open([&](htmlayout::CCoolWindow* w) {
      Click(w, L"#btn_import");
      // The close is posted rather than sent, so it waits in the queue until the import started by
      // the click is done with the window.
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }

  // Grows with each error list shown; a test that imports several times must clear it between
  // runs.
  std::vector<std::wstring> errorRows;

 private:
  TempDir dir_;
};

TEST_F(DistributorGoodsImportTest, AcceptedRowsAreStagedAHundredAStatement) {
  // The limit counts accepted rows, not sheet rows: the third case has 102 rows, two of them
  // refused, and still fills one statement of 100. With 101 accepted rows a second statement
  // carries the last one.
  struct Case {
    const char* what;
    std::string rows;
    std::vector<std::size_t> batches;
  } cases[] = {
      {"100", ValidRows(100), {100}},
      {"101", ValidRows(101), {100, 1}},
      {"skipped rows do not count", ",A-1,\n" + ValidRows(100) + "华南分销,,\n", {100}},
      {"every row skipped", "华南分销,,\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sheet(c.rows);
    const std::size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    Import();
    EXPECT_EQ(StagedBatches(from), c.batches);
    // The procedure is called once even when no row was staged, and the run still ends with the
    // completion message.
    EXPECT_EQ(Sent(from, "SP_IMPORT_DISTRIBUTOR_GOODS"), 1u);
    // "X-1" is also the start of X-10 to X-19 and X-100, so one search covers codes from both
    // batches.
    for (const std::string& sql : SqlSince(from)) EXPECT_EQ(sql.find("X-1"), std::string::npos) << sql;
    errorRows.clear();
  }
}

TEST_F(DistributorGoodsImportTest, RowsAreCheckedThenAssignedByTheServer) {
  // Replaces the procedure set in SetUp with one that only answers refusals: staged rows whose
  // distributor is unknown.
  RewriteWhen("SP_IMPORT_DISTRIBUTOR_GOODS",
              "select DistributorName, SpecBarcode, '分销商不存在' as ErrorMsg from temp_import_distri_goods t "
              "where :OperatorID > 0 and not exists (select 1 from g_cfg_distributorlist d where "
              "d.DistributorName=t.DistributorName)");
  // The first two rows fail the client's checks, the third reaches the server and is refused
  // there, and the fourth passes with its quote and backslash.
  Sheet(
      ",A-1,\n"
      "华东分销,,\n"
      "无此分销商,A-1,\n"
      "华东分销,\"Q'1\",\"it's \\ ok\"\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  Import();
  // Client refusals come first, then the server's. A missing field leaves its place empty, so a
  // row without a code shows six asterisks in a row.
  EXPECT_EQ(errorRows, (std::vector<std::wstring>{
                           L"***A-1***分销商不能为空",
                           L"华东分销******商家编码不能为空",
                           L"无此分销商***A-1***分销商不存在",
                       }));
}

TEST_F(DistributorGoodsImportTest, SampleRowsReachTheListAsTyped) {
  Sheet("华南分销,\"Q'1\",\"it's \\ ok\"\n华南分销,A%1,\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  Import();
  // Rows past the six seeded ones are the imported ones: Q'1 is SKU 18 and A%1 is SKU 13, both for
  // distributor 6. The remark keeps its quote and backslash.
  EXPECT_EQ(Query("select group_concat(DistributorID||':'||SpecID||':'||Remark, ' ') from (select * from "
                  "g_distri_speclist where RecID > 6 order by RecID)"),
            "6:18:it's \\ ok 6:13:");
  // The staging table is empty after a run, so its rows cannot slip into the next import.
  EXPECT_EQ(Query("select count(*) from temp_import_distri_goods"), "0");
}

TEST_F(DistributorGoodsImportTest, AFailedBatchImportsNothing) {
  // 150 accepted rows make batches of 100 and 50. The first row names a real SKU, so a partly
  // applied import would raise the count from 6 to 7.
  Sheet("华南分销,A%1,\n" + ValidRows(149));
  int inserts = 0;
  FailWhere([&](const DtiRequest& r) {
    // The counter moves only for staging inserts because && stops at the first false, so it is the
    // second batch that fails.
    return r.sql.rfind("INSERT INTO temp_import_distri_goods", 0) == 0 && ++inserts == 2;
  });
  const std::size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  Import();
  EXPECT_EQ(Sent(from, "SP_IMPORT_DISTRIBUTOR_GOODS"), 0u);
  EXPECT_EQ(Query("select count(*) from g_distri_speclist"), "6") << "not even the first batch";
  // Only the 50 rows of the refused batch are reported, though the first 100 were not imported
  // either.
  EXPECT_EQ(errorRows.size(), 50u);
}

}  // namespace
}  // namespace qvtest
