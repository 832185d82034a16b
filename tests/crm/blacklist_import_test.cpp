// The buyer blacklist import on the SQLite peer from real CSV files: rows staged a
// hundred to a statement in the session's own table, one merge after the sheet, a
// refused batch leaving the blacklist as it was, refused rows listed with their
// reason, and a known net name taking only the sheet's receiver.
#include <gtest/gtest.h>

#include "crm/blacklist_config/blacklist_config_window.h"
#include "tests/services/import_run_fixture.h"

namespace {

class BlacklistImport : public qvtest::ImportRunTest {
 protected:
  // The known buyer has every column filled, so a merge that overwrites more than the receiver
  // shows up in Entries.
  void SetUp() override {
    ImportRunTest::SetUp();
    db_.Exec(R"(
      create table g_customer_blacklist(RecID INTEGER PRIMARY KEY, Adr VARCHAR(255) DEFAULT '',
        NickName VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '', SendToName VARCHAR(255) DEFAULT '',
        Tel VARCHAR(255) DEFAULT '', UNIQUE(NickName));
      insert into g_customer_blacklist values (1, '旧地址', 'known_buyer', '恶意退款', '旧收件人', '13800000000');
    )");
  }
  // Rows count from 1 and carry their number in three fields, so row 101 reads buyer_101, 收件101,
  // 139101 and can be told apart in the error list.
  static std::string Sheet(int rows) {
    std::string csv = "客户网名,收件人,电话,地址\r\n";
    for (int i = 1; i <= rows; ++i)
      csv += "buyer_" + std::to_string(i) + ",收件" + std::to_string(i) + ",139" + std::to_string(i) + ",地址\r\n";
    return csv;
  }
  // Flattens the table to one string in RecID order, fields split by colons and rows by spaces, so
  // a single comparison covers the whole table.
  std::string Entries() {
    return QueryText("select group_concat(r, ' ') from (select NickName||':'||SendToName||':'||Adr||':'||Tel||':'||"
                     "Remark r from g_customer_blacklist order by RecID)");
  }
};

TEST_F(BlacklistImport, RowsGoAHundredToAStatementAndMergeAfterTheSheet) {
  Choose("blacklist.csv", Sheet(250));
  const size_t from = RequestCount();
  // The expected box is set before the run because it opens while RunImport is still working.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  EXPECT_TRUE(ListImport::RunImport(nullptr, blacklist_config::ImportMember()));
  std::vector<size_t> sizes;
  // Each staged row binds four values, one per sheet column, so a full statement has 400 uses and
  // gives 100.
  for (const qvtest::DtiRequest& r : Inserts("tmp_import_blacklist", from)) sizes.push_back(r.uses.size() / 4);
  EXPECT_EQ(sizes, (std::vector<size_t>{100, 100, 50}));
  EXPECT_EQ(Calls("INSERT INTO g_customer_blacklist", from), 1u);
  // 250 sheet rows plus the known buyer from SetUp.
  EXPECT_EQ(Count("select count(*) from g_customer_blacklist"), 251);
  EXPECT_EQ(TakeWindows().count(L"错误列表"), 0u);
}

TEST_F(BlacklistImport, ARefusedBatchImportsNothingAndListsItsRows) {
  Choose("blacklist.csv", Sheet(250));
  int inserts = 0;
  // The counter moves only for staging statements, since && stops at the first test for others.
  // The second one, holding rows 101 to 200, is refused.
  FailWhere([&](const qvtest::DtiRequest& r) {
    return r.sql.find("INSERT INTO tmp_import_blacklist") == 0 && ++inserts == 2;
  });
  const std::string before = Entries();
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  EXPECT_FALSE(ListImport::RunImport(nullptr, blacklist_config::ImportMember()));
  // The predicate refers to a local counter, so it is taken off before the test ends.
  FailWhere(nullptr);
  EXPECT_EQ(Calls("INSERT INTO g_customer_blacklist", from), 0u);
  EXPECT_EQ(Entries(), before);
  const std::wstring list = TakeWindows().at(L"错误列表");
  // The leading line break ties the name to the start of a row. Rows 101 and 200 are the edges of
  // the refused batch, and row 100 is the last of the accepted one. The list puts the address
  // before the phone, unlike the sheet.
  EXPECT_NE(list.find(L"\nbuyer_101***收件101***地址***139101***"), std::wstring::npos);
  EXPECT_NE(list.find(L"\nbuyer_200***"), std::wstring::npos);
  EXPECT_EQ(list.find(L"\nbuyer_100***"), std::wstring::npos);
}

TEST_F(BlacklistImport, KnownNamesTakeTheReceiverAndIncompleteRowsAreListed) {
  // One row per outcome: a known name, a missing name, a missing receiver, and a new name with an
  // apostrophe and doubled CSV quotes, which must come back as single ones.
  Choose("blacklist.csv",
         "客户网名,收件人,电话,地址\r\n"
         "known_buyer,新收件人,13900000000,新地址\r\n"
         ",李三,137,广州\r\n"
         "no_receiver,,137,北京\r\n"
         "O'Brien_shop,周四,138,\"上海\"\"世纪\"\"大道\"\r\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  // Rejected rows do not make the run fail: the good rows are merged and the result is still true.
  EXPECT_TRUE(ListImport::RunImport(nullptr, blacklist_config::ImportMember()));
  EXPECT_EQ(Entries(), "known_buyer:新收件人:旧地址:13800000000:恶意退款 O'Brien_shop:周四:上海\"世纪\"大道:138:");
  // An empty field leaves its separators standing, so a missing receiver shows as six asterisks in
  // a row.
  EXPECT_EQ(TakeWindows().at(L"错误列表"),
            L"客户网名***收件人***地址***电话***错误信息\n***李三***广州***137***客户网名不能为空\n"
            L"no_receiver******北京***137***客户名称不能为空\n");
}

}  // namespace
