// Rows of the general catalogue table, and list type 11's categories.
#include "settings/common/other_list.h"

#include "settings_fixture.h"

namespace qvtest {
namespace {

// Covers reading the general catalogue table by list type, and grouping rows of type 11 into
// categories. The reading test needs this fixture's database and its message boxes; the grouping
// test works on rows built in memory and needs neither.
class OtherListTest : public SettingsTest {};

TEST_F(OtherListTest, RowsOfOneTypeWithTheirWarehouseAndTextIntact) {
  // Row 4 has position -1 and so comes before rows 1 and 2, which share position 0; row 3 is of
  // type 8 and must stay out.
  db_.Exec(R"(insert into g_cfg_otherlist(RecID, ListType, ListNO, ListValue, OrderPos, ExtraID) values
    (1, 13, '7', 'A区''; --', 0, 3), (2, 13, 'x', '乙', 0, 4), (3, 8, '1', '入库', 0, 0), (4, 13, '9', '甲', -1, 3);)");
  std::vector<settings::OtherListRecord> rows;
  ASSERT_TRUE(settings::ReadOtherList(owner, 13, &rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].RecID, 4) << "display order first";
  EXPECT_EQ(rows[1].ListValue, L"A区'; --");
  EXPECT_EQ(rows[1].ListNO, 7);
  EXPECT_EQ(rows[1].ExtraID, 3);
  EXPECT_EQ(rows[2].ListNO, 0) << "a number that is none";
  EXPECT_EQ(rows[2].ExtraID, 4);

  // rows still holds the three records read above, so finding it empty afterwards shows that a
  // failed read clears the output.
  FailWhen("FROM g_cfg_otherlist");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  EXPECT_FALSE(settings::ReadOtherList(owner, 13, &rows));
  EXPECT_TRUE(rows.empty());
}

TEST(AccountDetailCategories, NamingRowAndNumberedSubCategories) {
  using R = settings::OtherListRecord;
  auto row = [](int id, int type, int no, const wchar_t* v, int pos) {
    R r;
    r.RecID = id;
    r.ListType = type;
    r.ListNO = no;
    r.ListValue = v;
    r.OrderPos = pos;
    return r;
  };
  // ListNO ties a row to its category and OrderPos 0 marks the row that names it. For number 2,
  // row 3 gives the name, and rows 4 and 1 follow as sub-categories by positions 1 and 2. Row 7
  // comes too late to rename number 1, and row 6 is of another type.
  const std::vector<R> rows = {
      row(1, 11, 2, L"退款", 2),  row(2, 11, 1, L"交易", 0),  row(3, 11, 2, L"退款类", 0),
      row(4, 11, 2, L"部分退款", 1), row(5, 11, 5, L"无名下级", 1), row(6, 9, 1, L"出库原因", 0),
      row(7, 11, 1, L"又一名称", 0),
  };
  const auto cats = settings::GroupAccountDetailCategories(rows);
  ASSERT_EQ(cats.size(), 3u);
  EXPECT_EQ(cats[0].no, 1);
  EXPECT_EQ(cats[0].name, L"交易") << "the first naming row stands";
  EXPECT_TRUE(cats[0].subs.empty());
  EXPECT_EQ(cats[1].name, L"退款类");
  ASSERT_EQ(cats[1].subs.size(), 2u);
  EXPECT_EQ(cats[1].subs[0].ListValue, L"部分退款");
  EXPECT_EQ(cats[1].subs[1].ListValue, L"退款");
  // Sub-categories whose category has no naming row are kept, not lost.
  EXPECT_EQ(cats[2].no, 5);
  EXPECT_EQ(cats[2].name, L"");
  EXPECT_EQ(cats[2].subs.size(), 1u);
}

}  // namespace
}  // namespace qvtest
