// Freight settlement on the private MariaDB: the statement import fills the session's
// own table and the open bills, and the settlement makes one payable of exactly the
// bills it read. Demo rows changed here are put back, as the area shares one database.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "db/dti/dti_backend.h"
#include "db/sql/guarded_run.h"

#include "money/money_postage_charge/postage_settlement.h"
#include "services/list_import/import_run.h"
#include "tests/server/import_samples_fixture.h"
#include "tests/server/lost_commit_session.h"

namespace {

using Texts = std::vector<std::string>;

// Bills 32500 to 32505 of the demo data are what these tests settle. A settlement request is sent
// without a session in it, so which connection the code runs on matters: s_ is used here, and the
// tests that need another connection open it themselves.
class PostageSettlementOnServer : public qvtest::ImportSamplesOnServer {
 protected:
  void SetUp() override {
    ImportSamplesOnServer::SetUp();
    // Runs after the base set-up because it needs s_ open. The number it returns is sent back as
    // importConnection, which ties an import-mode request to the connection whose table holds the
    // statement.
    importConnection_ = PostageCharge::PrepareImportTable(s_);
  }
  // The order matters: payables are found through the DueID of their bills, so they are deleted
  // before the update sets DueID back to 0. The other way round they would stay in g_money_due.
  void TearDown() override {
    // Back to the demo's open bills; payables made here go.
    ExecuteWithValues(s_,
                      "DELETE FROM g_money_due WHERE DueID IN (SELECT DueID FROM g_money_postagecharge "
                      "WHERE ChargeID BETWEEN 32500 AND 32505 AND CurStatus=1)");
    // The settlement adds its own text to a bill's Summary after a semicolon, so keeping what
    // stands before the first one undoes it: "发货运费;月结'一" goes back to "发货运费". This holds only
    // while the demo summaries have no semicolon of their own.
    ExecuteWithValues(
        s_,
        "UPDATE g_money_postagecharge SET CurStatus=0, DueID=0, ChargeTime=NULL, ImportPostage=0, "
        "ImportWeight=0, ImportSummary='', Summary=SUBSTRING_INDEX(Summary, ';', 1) "
        "WHERE ChargeID BETWEEN 32500 AND 32505");
    ExecuteWithValues(s_, "DELETE FROM g_money_postagecharge WHERE ChargeID BETWEEN 32600 AND 32649");
    ImportSamplesOnServer::TearDown();
  }
  // Gives a second connection with the same demo login, for the tests where two clients must not
  // see or must exclude each other. The caller owns the session and closes it.
  std::unique_ptr<soci::session> OpenOwnSession() {
    auto s = std::make_unique<soci::session>();
    soci::dti::OpenSession(*s, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    return s;
  }
  long long importConnection_ = 0;
  // Counts the whole table, which other tests may also fill, so callers compare it with a count
  // taken earlier and never with a fixed number.
  int Dues() { return std::stoi(Column("SELECT COUNT(*) FROM g_money_due")[0]); }
  // Builds a filter-mode request: importMode is left at its default, and the dates are wide enough
  // to take in every open bill of the company. For company 3 these are 32504 and 32505. The quote
  // in the summary would break a statement that had the text pasted into it.
  static PostageCharge::SettleRequest Period(int company) {
    PostageCharge::SettleRequest q;
    q.begin = L"2000-01-01";
    q.end = L"2099-12-31";
    q.logisticId = company;
    q.amount = decimal(20);
    q.summary = L"月结'一";
    q.operatorId = 1;
    return q;
  }
};

TEST_F(PostageSettlementOnServer, RowsAreBoundEmptyWaybillsDroppedAndQuotesKept) {
  ListImport::ImportRunContext c(s_, "temp_import_money_postage", {"PostID", "Weight", "PostFee", "Summary"},
                                 PostageCharge::PostageImport().form);
  // The waybills are padded with spaces and the summary holds a quote, a backslash and a Chinese
  // character, so that trimming, binding and the character set are all tried by the same rows.
  for (int i = 0; i < 250; ++i)
    PostageCharge::AppendImportRow(c, {{L"PostID", L" ZX" + std::to_wstring(1000 + i) + L" "},
                                       {L"Weight", L"1"},
                                       {L"PostFee", L"2"},
                                       {L"Summary", L"O'Neil \\ 的"}});
  // A waybill of spaces only is empty once trimmed. It must be dropped without failing the run,
  // which is why the counts below are 250 and not 251.
  PostageCharge::AppendImportRow(c, {{L"PostID", L"  "}, {L"Weight", L"1"}, {L"PostFee", L"2"}});
  // Rows go out in batches of 100, so after 250 rows the last 50 are still waiting; without the
  // flush they would be missing from the table.
  c.Flush();
  EXPECT_FALSE(c.Failed());
  EXPECT_EQ(c.RowCount(), 250);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM temp_import_money_postage"), Texts{"250"});
  EXPECT_EQ(Column("SELECT DISTINCT Summary FROM temp_import_money_postage"), Texts{"O'Neil \\ 的"});
  // All waybills have the same length, ZX1000 to ZX1249, so the smallest as text is also the first
  // one made. It comes back without the spaces it was given.
  EXPECT_EQ(Column("SELECT MIN(PostID) FROM temp_import_money_postage"), Texts{"ZX1000"});
  // 100 rows a statement, the cells bound: no text of a cell is in one.
  std::vector<int> perStatement;
  // The statements are read as the server end received them, on any connection, and not as the
  // import meant to send them.
  for (const auto& conn : peer_->Connections())
    for (const auto& q : conn.decoded) {
      if (q.sql.rfind("INSERT IGNORE INTO temp_import_money_postage", 0) != 0) continue;
      // Row groups are parted by "),(", so a statement has one row more than it has separators: 99
      // of them mean 100 rows.
      int rows = 1;
      for (std::size_t at = q.sql.find("),("); at != std::string::npos; at = q.sql.find("),(", at + 1)) ++rows;
      perStatement.push_back(rows);
      EXPECT_EQ(q.sql.find("Neil"), std::string::npos) << q.sql.substr(0, 200);
    }
  EXPECT_EQ(perStatement, (std::vector<int>{100, 100, 50}));
}

// A row the import refuses is told and then counts nowhere: not in the import totals,
// and not in the settlement, which settles the accepted row alone.
TEST_F(PostageSettlementOnServer, ARefusedRowCountsInNeitherTheTotalsNorTheSettlement) {
  ListImport::ImportRunContext c(s_, "temp_import_money_postage", {"PostID", "Weight", "PostFee", "Summary"},
                                 PostageCharge::PostageImport().form);
  // The three rows are one good row, one whose fee is written in characters instead of digits, and
  // one whose fee is fine but whose waybill has no open bill. Only the second can be refused
  // without asking the server, so two rows are staged.
  PostageCharge::AppendImportRow(c, {{L"PostID", L"ZT32500001"}, {L"Weight", L"1"}, {L"PostFee", L"11"}});
  PostageCharge::AppendImportRow(c, {{L"PostID", L"ZT32500002"}, {L"Weight", L"1"}, {L"PostFee", L"十二"}});
  PostageCharge::AppendImportRow(c, {{L"PostID", L"ZT32599999"}, {L"Weight", L"1"}, {L"PostFee", L"3"}});
  c.Flush();
  // The fee that is no number is refused as it is read, and never staged.
  EXPECT_EQ(c.RowCount(), 2);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM temp_import_money_postage WHERE PostID='ZT32500002'"), Texts{"0"});
  // Staged all the same (another client), the server refuses it too.
  ExecuteWithValues(s_, "INSERT INTO temp_import_money_postage (PostID, Weight, PostFee) VALUES ('ZT32500002', '1', '十二')");
  // The procedure answers with one row for each refusal, the waybill first and the reason second.
  // The exact comparison also proves that the good row ZT32500001 is not among them.
  std::vector<std::string> refused;
  ForEachRow("CALL SP_IMPORT_MONEY_POSTAGE() ", s_, [&](const soci::row& r) {
    refused.push_back(db::CellText(r, 0) + ":" + db::CellText(r, 1));
    return true;
  });
  EXPECT_EQ(refused, (Texts{"ZT32500002:费用或重量不是数字", "ZT32599999:没有该物流单号的未结算物流单"}));
  // The window's import totals.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', COUNT(*), IFNULL(SUM(mp.Postage),0), IFNULL(SUM(mp.ImportPostage),0)) FROM "
                   "temp_import_money_postage tp LEFT JOIN g_money_postagecharge mp ON tp.PostID=mp.PostID WHERE "
                   "mp.CurStatus=0 "),
            Texts{"1|10.0000|11.0000"});
  PostageCharge::SettleRequest q;
  q.importMode = true;
  q.importConnection = importConnection_;
  q.amount = decimal(11);
  q.summary = L"对账";
  q.operatorId = 1;
  const PostageCharge::SettleResult r = PostageCharge::Settle(q);
  // Stops the test here on a refusal, since the bill states read next would only repeat the
  // failure. The message is put into the output as UTF-8.
  ASSERT_TRUE(r.done) << qv::WideToUtf8(r.message);
  EXPECT_EQ(Column("SELECT CONCAT(ChargeID, ':', CurStatus) FROM g_money_postagecharge WHERE ChargeID IN (32500, 32501) "
                   "ORDER BY ChargeID"),
            (Texts{"32500:1", "32501:0"}));
}

TEST_F(PostageSettlementOnServer, SampleStatementFillsTheBillsAndSettlesIntoOnePayable) {
  // The file name and the expected box must both be set before the import runs, because the run
  // uses them before it returns.
  sample = "postage_statement.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  ASSERT_TRUE(ListImport::RunImport(nullptr, PostageCharge::PostageImport()));
  const auto errors = TakeErrorRows();
  EXPECT_TRUE(Has(errors, L"ZT99999999***没有该物流单号的未结算物流单"));
  EXPECT_EQ(
      Column("SELECT CONCAT(ChargeID, ':', ImportPostage, ':', ImportWeight) FROM g_money_postagecharge "
             "WHERE ChargeID IN (32501, 32502) ORDER BY ChargeID"),
      (Texts{"32501:13.0000:1.5000", "32502:8.0000:1.6000"}));

  // The list's statement reads the session's rows, the weight over the threshold marked.
  std::vector<std::string> listed;
  // Column 18 is the weight mark. With a threshold of 0.5 only 32502 is marked, as its imported
  // weight of 1.6 is 0.8 above the system's.
  ForEachServerRow("money_postage_unsettle_import",
                   [&](const soci::row& r) {
                     listed.push_back(db::CellText(r, 0) + ":" + db::CellText(r, 18));
                     return true;
                   },
                   {std::wstring(L"0.5")});
  EXPECT_EQ(listed, (Texts{"32500:0", "32501:0", "32502:1", "32503:0"}));
  // Threshold 0 (the field left empty) marks any weight change; the fee is marked by the
  // sign of system - import, and the weight difference is import - system.
  std::vector<std::string> marks;
  // Columns 16, 18 and 19 are the weight difference, the weight mark and the fee mark. The other
  // three bills have a difference of 0 and stay unmarked even at threshold 0, while 32501 and
  // 32503 show the two different fee marks.
  ForEachServerRow("money_postage_unsettle_import",
                   [&](const soci::row& r) {
                     marks.push_back(db::CellText(r, 0) + ":" + db::CellText(r, 16) + ":" + db::CellText(r, 18) +
                                     ":" + db::CellText(r, 19));
                     return true;
                   },
                   {std::wstring(L"0")});
  EXPECT_EQ(marks, (Texts{"32500:0:0:0", "32501:0:0:1", "32502:0.8:1:0", "32503:0:0:2"}));
  PostageCharge::SettleRequest q;
  q.importMode = true;
  q.importConnection = importConnection_;
  // The amount is given by the caller and must come back unchanged as the payable's MoneyTotal,
  // 46.0000.
  q.amount = decimal(46);
  q.summary = L"十二月";
  q.operatorId = 1;
  const int before = Dues();
  const PostageCharge::SettleResult r = PostageCharge::Settle(q);
  ASSERT_TRUE(r.done) << qv::WideToUtf8(r.message);
  EXPECT_EQ(r.message, L"邮资结算,建应付单成功!");
  EXPECT_EQ(Dues(), before + 1);
  // The import-mode request sets no logisticId, so the CustomerID 2 on the payable is not a value
  // this test passed in.
  EXPECT_EQ(Column("SELECT CONCAT(CustomerType, ':', CustomerID, ':', OperationType, ':', MoneyTotal) FROM "
                   "g_money_due WHERE DueID=:DueID",
                   {r.dueId}),
            Texts{"3:2:10:46.0000"});
  // Counts a bill only if it is settled, points at the new payable and has the request's summary
  // added after a semicolon, so 4 means that all three were done for each of the four bills.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_money_postagecharge WHERE DueID=:DueID AND CurStatus=1 AND "
                   "ChargeID BETWEEN 32500 AND 32503 AND Summary LIKE '%;十二月'",
                   {r.dueId}),
            Texts{"4"});
}

TEST_F(PostageSettlementOnServer, FilterModeSettlesTheWholePeriodAndOnlyOnce) {
  const int before = Dues();
  const PostageCharge::SettleResult first = PostageCharge::Settle(Period(3));
  ASSERT_TRUE(first.done) << qv::WideToUtf8(first.message);
  // The ORDER BY inside GROUP_CONCAT fixes the order of the ids; without it the server may join
  // them in another order and the text would differ.
  EXPECT_EQ(
      Column("SELECT GROUP_CONCAT(ChargeID ORDER BY ChargeID) FROM g_money_postagecharge WHERE DueID=:D",
             {first.dueId}),
      Texts{"32504,32505"});
  // The old summary is kept in front, and the quote arrives as it was typed.
  EXPECT_EQ(Column("SELECT Summary FROM g_money_postagecharge WHERE ChargeID=32504"),
            Texts{"发货运费;月结'一"});
  // Nothing open is left: refused before any payable is written.
  const PostageCharge::SettleResult second = PostageCharge::Settle(Period(3));
  EXPECT_FALSE(second.done);
  EXPECT_EQ(second.message, L"要结算的物流单列表为空!");
  EXPECT_EQ(Dues(), before + 1);
}

// The settlement's commit reply lost: read back by the payable it made, the settlement is
// told as stored or not, and settling again never makes a second payable.
TEST_F(PostageSettlementOnServer, ASettlementWhoseReplyIsLostIsReadBackAndMadeOnce) {
  // The two cases look alike to the client, which loses its connection at the commit either way.
  // They differ in what the server holds afterwards, and so in what the user may safely do next.
  const struct {
    const char* what;
    bool commitRan;
    const wchar_t* message;
    const wchar_t* again;  // what settling the period again says
  } cases[] = {
      {"the commit ran", true, L"操作结果未知，已重新读取，请核对", L"要结算的物流单列表为空!"},
      {"the commit never arrived", false, L"网络中断，未保存，已重新连接，请重新保存", L"邮资结算,建应付单成功!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = Dues();
    {
      // Lives in a block of its own, so the lossy session is gone before the payables are counted
      // and the demo rows are put back.
      qvtest::LostCommitSession lost(&s_, true);
      // Arm loses the reply of a commit that ran; ArmBeforeCommit cuts the connection before the
      // commit gets there.
      if (c.commitRan)
        lost.Arm();
      else
        lost.ArmBeforeCommit();
      const PostageCharge::SettleResult first = PostageCharge::Settle(Period(3));
      EXPECT_TRUE(lost.Dropped());
      EXPECT_EQ(first.done, c.commitRan);
      EXPECT_EQ(first.message, c.message);
      // Settling again is what a user would do. If the commit ran, no open bill is left and this
      // is refused (1 + 0 payables); if it did not, this one succeeds (0 + 1). Both cases
      // therefore end at one payable more than before.
      EXPECT_EQ(PostageCharge::Settle(Period(3)).message, c.again);
    }
    EXPECT_EQ(Dues(), before + 1);
    EXPECT_EQ(Column("SELECT COUNT(DISTINCT DueID) FROM g_money_postagecharge WHERE ChargeID IN (32504, 32505) AND "
                     "CurStatus=1"),
              Texts{"1"});
    // The framework runs these two only around the whole test, so they are called by hand between
    // the cases: the second case needs 32504 and 32505 open again. The set-up made last is matched
    // by the framework's own tear-down.
    TearDown();
    SetUp();
  }
}

// The imported statement lives in its connection's own table: once the connection is
// reopened, the settlement says the statement is to be imported again and settles
// nothing, whether the connection dropped before the settlement or at its first read.
TEST_F(PostageSettlementOnServer, AnImportLostWithItsConnectionIsToBeLoadedAgain) {
  const struct {
    const char* what;
    bool dropAtSettlement;
  } cases[] = {{"the connection dropped and was reopened before", false},
               {"the connection dropped at the settlement's first read", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = Dues();
    {
      qvtest::LostCommitSession lost(&s_, true);
      // The statement is staged on the connection handed out while the lossy session stands, and
      // the number of that same connection goes into the request. Using importConnection_ here
      // would not describe the table being filled.
      soci::session& own = *CreateDbConnection();
      PostageCharge::SettleRequest q;
      q.importMode = true;
      q.importConnection = PostageCharge::PrepareImportTable(own);
      q.amount = decimal(11);
      q.operatorId = 1;
      ListImport::ImportRunContext rows(own, "temp_import_money_postage", {"PostID", "Weight", "PostFee", "Summary"},
                                        PostageCharge::PostageImport().form);
      PostageCharge::AppendImportRow(rows, {{L"PostID", L"ZT32500001"}, {L"Weight", L"1"}, {L"PostFee", L"11"}});
      rows.Flush();
      ASSERT_FALSE(rows.Failed());
      if (c.dropAtSettlement) {
        // The settlement first asks for its connection's number. Dropping the connection on that
        // statement makes the loss happen inside the settlement, before it has read a bill.
        lost.ArmBeforeOn("SELECT CONNECTION_ID()");
      } else {
        // Here a harmless read takes the drop. The guarded read reopens the connection and still
        // ends as done, so the settlement meets a working connection whose number no longer
        // matches the request.
        lost.ArmBeforeOn("SELECT 'still there'");
        EXPECT_EQ(db::GuardedRead("ping", [] { ExecuteSql("SELECT 'still there'"); }).outcome,
                  db::GuardedOutcome::kDone);
      }
      const PostageCharge::SettleResult r = PostageCharge::Settle(q);
      EXPECT_TRUE(lost.Dropped());
      EXPECT_FALSE(r.done);
      // importLost sets this apart from other refusals, so a caller can offer the new import that
      // the message asks about.
      EXPECT_TRUE(r.importLost);
      EXPECT_EQ(r.message, L"网络中断，已重新连接，导入的物流单已失效，请重新导入。是否现在重新导入?");
    }
    EXPECT_EQ(Dues(), before);
    EXPECT_EQ(Column("SELECT CurStatus FROM g_money_postagecharge WHERE ChargeID=32500"), Texts{"0"});
  }
}

TEST_F(PostageSettlementOnServer, RefusalsRollEverythingBack) {
  // Written straight into the table, past the import's own checks, as only the settlement's
  // refusal is wanted here. The ZT and the YT waybill belong to different freight companies.
  ExecuteWithValues(s_,
                    "INSERT INTO temp_import_money_postage(PostID, Weight, PostFee, Summary) VALUES "
                    "('ZT32500001', '1', '10', ''), ('YT32500001', '1', '9', '')");
  const int before = Dues();
  PostageCharge::SettleRequest twoCompanies;
  twoCompanies.importMode = true;
  twoCompanies.importConnection = importConnection_;
  // The sum of the two staged fees, 10 and 9, so the amount gives no reason of its own for a
  // refusal.
  twoCompanies.amount = decimal(19);
  const struct {
    const char* what;
    PostageCharge::SettleRequest request;
    const wchar_t* message;
  } cases[] = {
      {"two companies", twoCompanies, L"该单货运公司记录不同！"},
      {"no bill of the company", Period(9), L"要结算的物流单列表为空!"},
      {"payable refused (0)",
       [] {
         // Same period and company as a settlement that works, with only the amount changed. The
         // bills are found, so the refusal comes from making the payable, and the bills must still
         // end up open.
         auto q = Period(3);
         q.amount = decimal(0);
         return q;
       }(),
       L"货运公司邮资结算,建应付单失败:\n金额不能为0"},
  };
  // The cases run one after another without a reset, so anything a refused settlement left behind
  // would also show in the checks after the loop.
  for (const auto& c : cases) {
    const PostageCharge::SettleResult r = PostageCharge::Settle(c.request);
    EXPECT_FALSE(r.done) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
  }
  EXPECT_EQ(Dues(), before);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_money_postagecharge WHERE ChargeID BETWEEN 32500 AND 32505 AND "
                   "CurStatus<>0"),
            Texts{"0"});
}

TEST_F(PostageSettlementOnServer, TwoSessionsKeepTheirOwnImportRows) {
  auto other = OpenOwnSession();
  PostageCharge::PrepareImportTable(*other);
  // Stages one row on the session it is given; the flush is needed because a single row does not
  // fill a batch.
  const auto fill = [](soci::session& s, const std::wstring& postId) {
    ListImport::ImportRunContext c(s, "temp_import_money_postage", {"PostID", "Weight", "PostFee", "Summary"},
                                   PostageCharge::PostageImport().form);
    PostageCharge::AppendImportRow(c, {{L"PostID", postId}, {L"Weight", L"1"}, {L"PostFee", L"1"}});
    c.Flush();
  };
  fill(s_, L"MINE-1");
  // Both sessions use the same table name, and the row counts below tell whether they really have
  // separate tables behind it.
  fill(*other, L"THEIRS-1");
  // Another import of the other session empties only its own table.
  PostageCharge::PrepareImportTable(*other);
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(PostID) FROM temp_import_money_postage"), Texts{"MINE-1"});
  // Starts as a text that no count can be, so a query that returned no row would not pass as "0".
  std::string theirs = "?";
  ForEachRow("SELECT COUNT(*) FROM temp_import_money_postage", *other, [&](const soci::row& r) {
    theirs = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(theirs, "0");
  other->close();
}

TEST_F(PostageSettlementOnServer, TwoSessionsSettlingOnePeriodMakeOnePayable) {
  const int before = Dues();
  // Each thread writes only the element of its own number, and the results are read after both
  // threads have been joined, so no lock is needed.
  PostageCharge::SettleResult results[2];
  std::thread threads[2];
  for (int i = 0; i < 2; ++i)
    threads[i] = std::thread([&, i] {
      auto s = OpenOwnSession();
      // Settle takes no session as a parameter, so the thread's own one is set before the call. It
      // is unset again before the session is closed, so that the thread is not left with a pointer
      // to a session that is gone.
      SetThreadDbSession(s.get());
      results[i] = PostageCharge::Settle(Period(3));
      SetThreadDbSession(nullptr);
      s->close();
    });
  for (auto& t : threads) t.join();
  // The two flags differ only when exactly one settlement went through, whichever thread was
  // first. Both messages are printed on a failure, as the order changes from run to run.
  EXPECT_NE(results[0].done, results[1].done)
      << qv::WideToUtf8(results[0].message + L"|" + results[1].message);
  // Takes the result of the session that lost. It must be told that the list is empty, just as if
  // it had come later, and not get a database error.
  EXPECT_EQ((results[0].done ? results[1] : results[0]).message, L"要结算的物流单列表为空!");
  EXPECT_EQ(Dues(), before + 1);
  EXPECT_EQ(
      Column("SELECT COUNT(DISTINCT DueID) FROM g_money_postagecharge WHERE ChargeID IN (32504, 32505)"),
      Texts{"1"});
}

}  // namespace
