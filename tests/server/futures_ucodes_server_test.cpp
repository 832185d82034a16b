// Unique codes of futures orders on the private MariaDB with the demo data, logged in
// as admin: three codes picked and printed through the recording label engine, two
// of them registered as arrived, one invalidated, each step with its log line; the
// picker's search takes a quote and a backslash literally; the print rows' texts of
// every column, nulls and the merge file's separators included. Rows changed here are
// put back (the area shares one database).
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "db/sql/list_sql.h"
#include "platform/base/textconv.h"
#include "services/label_engine/glabels_engine.h"
#include "services/label_engine/label_engine.h"
#include "services/trade_utils/futures_ucodes.h"
#include "support/recording_label_engine.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {
namespace {

class FuturesUcodesOnServer : public AdminOnServer {
 protected:
  void TearDown() override {
    s_ << "UPDATE g_goods_ucode SET Status=1, bArrive=0 WHERE Ucode IN ('UC78000-01','UC78000-02','UC78000-03')";
    s_ << "DELETE FROM g_goods_ucode_log WHERE Ucode LIKE 'UC78000-%'";
    s_ << "UPDATE g_goods_goodslist SET GoodsName='期货围巾', GoodsName2='围巾' WHERE GoodsID=78002";
    s_ << "DELETE FROM g_goods_ucode WHERE Ucode LIKE 'UC78000-X%'";
    s_ << "DELETE FROM g_stock_spec WHERE SpecID=78002 AND WarehouseID=75001";
    AdminOnServer::TearDown();
  }
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // The picker's list statement with the filter in place, as the list runs it.
  std::vector<std::string> Picked(const db::SqlFilter& f) {
    const db::ListStatement ls = db::BuildStatementText("trade_qh_ucode_select_filter", {db::SqlValue(f.ToValue())});
    EXPECT_EQ(ls.error, "");
    std::vector<std::string> out;
    CAnyTypeHolderList holders;
    soci::row r;
    soci::statement st(s_);
    BindListValues(st, holders, ls);
    st.exchange(soci::into(r));
    st.alloc();
    st.prepare(ls.sql);
    st.define_and_bind();
    if (st.execute(true))
      do out.push_back(db::CellText(r, 0));
      while (st.fetch());
    return out;
  }
};

TEST_F(FuturesUcodesOnServer, PickPrintRegisterAndInvalidateLeaveOneLogLineEach) {
  const std::vector<std::wstring> codes{L"UC78000-01", L"UC78000-02", L"UC78000-03"};
  const std::vector<TradeUtils::UcodePrintRecord> rows = TradeUtils::ReadUcodePrintRows(codes, 1, 0, 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(TradeUtils::RecordText(rows[0], "Ucode"), L"UC78000-01");
  EXPECT_EQ(TradeUtils::RecordText(rows[0], "Brand"), L"期货潮牌");
  EXPECT_EQ(TradeUtils::RecordText(rows[0], "ProviderNames").find(L"义乌期货服饰厂") != std::wstring::npos, true);
  EXPECT_EQ(TradeUtils::ReadUcodePickRows(codes).size(), 3u);

  RecordingLabelEngine fake;
  fake.titles = {L"唯一码标签"};
  LabelPrintRun run(nullptr);
  ASSERT_TRUE(run.Begin(1, L"标签机"));
  std::vector<TradeUtils::UcodeLabelRow> labels;
  for (const std::wstring& c : codes) labels.push_back({c, {c}, 1});
  const TradeUtils::UcodeLabelRun printed = TradeUtils::PrintUcodeLabels(run, {L"唯一码"}, labels);
  EXPECT_TRUE(printed.complete);
  EXPECT_EQ(fake.printed.size(), 3u);

  std::vector<std::wstring> listed;
  for (const std::wstring& c : {codes[0], codes[1]}) {
    const TradeUtils::ArrivalScan scan = TradeUtils::ScanArrivalUcode(c, listed);
    ASSERT_EQ(scan.verdict, TradeUtils::ArrivalScanVerdict::kAdd) << qv::WideToUtf8(scan.message);
    EXPECT_EQ(scan.row.TradeNO, L"QH78000");
    listed.push_back(c);
  }
  EXPECT_TRUE(TradeUtils::RegisterUcodeArrivals(listed).ok);
  // Registered once: the second time the list has changed.
  EXPECT_FALSE(TradeUtils::RegisterUcodeArrivals(listed).ok);

  EXPECT_TRUE(TradeUtils::InvalidateUcodes({{codes[2], L"2"}}).ok);

  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(Ucode,':',Status,':',bArrive) ORDER BY Ucode) FROM g_goods_ucode "
                "WHERE Ucode IN ('UC78000-01','UC78000-02','UC78000-03')"),
            "UC78000-01:2:1,UC78000-02:2:1,UC78000-03:0:0");
  std::vector<std::string> log = Column("SELECT CONCAT(Ucode,':',LogDetail) FROM g_goods_ucode_log "
                                        "WHERE Ucode LIKE 'UC78000-%'");
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"UC78000-01:打印唯一码", "UC78000-01:采购到货唯一码登记",
                                           "UC78000-02:打印唯一码", "UC78000-02:采购到货唯一码登记",
                                           "UC78000-03:打印唯一码", "UC78000-03:批量作废唯一码"}));
}

// What the label preparation takes from the print rows: every column's text of a code
// whose goods name holds the merge file's separators and a character outside the BMP,
// and of a code with neither goods nor order (every joined column null), then one
// label set's merge text from them as a print names its cells.
TEST_F(FuturesUcodesOnServer, PrintRowsGiveEveryColumnsTextWithNullsAndSeparators) {
  s_ << "UPDATE g_goods_goodslist SET GoodsName='巾\"a\",b\r\n\tc\xF0\x9F\x98\x80', GoodsName2='' "
        "WHERE GoodsID=78002";
  s_ << "INSERT INTO g_goods_ucode (SpecID, TradeID, bArrive, Status, Ucode, CreateTime, LastModifyTime) "
        "VALUES (78002, 78004, 0, 1, 'UC78000-X1', '2026-12-20 08:09:10', NULL), "
        "(0, 0, 0, 1, 'UC78000-X2', NULL, NULL)";
  s_ << "INSERT INTO g_stock_spec (SpecID, WarehouseID, PriceCost) VALUES (78002, 75001, 12.345)";
  const std::vector<TradeUtils::UcodePrintRecord> rows =
      TradeUtils::ReadUcodePrintRows({L"UC78000-X2", L"UC78000-X1", L"UC78000-X2"}, 1, 0, 0);
  ASSERT_EQ(rows.size(), 2u);
  const char* const columns[] = {
      "Ucode",         "CreateTime", "LastModifyTime", "Status",    "TradeNO",      "SpecBarcode",
      "SpecName",      "SpecCode",   "GoodsName",      "GoodsNO",   "GoodsName2",   "ClassName",
      "Brand",         "PicName",    "WarehouseName",  "TradeID",   "SellSkuCount", "GoodsTypeCount",
      "ProviderNames", "PriceCost",  "TradeTime",      "LogisticID"};
  const std::wstring odd = L"巾\"a\",b\r\n\tc\U0001F600";
  // clang-format off
  const std::vector<std::wstring> expected[] = {
      {L"UC78000-X1", L"2026-12-20 08:09:10", L"", L"1", L"QH78004", L"6907800000003", L"灰色均码", L"WJ-F",
       odd, L"QV7802", L"", L"服装", L"", L"", L"期货仓", L"78004", L"10", L"1", L"0", L"12.345",
       L"2026-12-18 10:04:00", L"3"},
      {L"UC78000-X2", L"", L"", L"1", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"0", L"", L"",
       L"0", L"", L"", L""},
  };
  // clang-format on
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].ends.size(), std::size(columns));
    for (std::size_t c = 0; c < std::size(columns); ++c)
      EXPECT_EQ(TradeUtils::RecordText(rows[r], columns[c]), expected[r][c]) << r << " " << columns[c];
  }
  EXPECT_EQ(TradeUtils::RecordText(rows[0], "goodsname"), odd);
  EXPECT_EQ(TradeUtils::RecordText(rows[0], "NoSuchColumn"), L"");

  std::vector<std::pair<std::string, std::string>> set;
  for (const char* c : {"Ucode", "GoodsName", "GoodsName2", "TradeTime"})
    set.emplace_back(qv::WideToUtf8(L"列" + qv::Utf8ToWide(c)),
                     qv::WideToUtf8(TradeUtils::RecordText(rows[0], c)));
  EXPECT_EQ(LabelMergeText(set),
            "\"列Ucode\",\"列GoodsName\",\"列GoodsName2\",\"列TradeTime\"\n"
            "\"UC78000-X1\",\"巾\"\"a\"\",b   c\xF0\x9F\x98\x80\",\"\",\"2026-12-18 10:04:00\"\n");
}

TEST_F(FuturesUcodesOnServer, PickerSearchFindsQuoteAndBackslashLiterally) {
  s_ << "UPDATE g_goods_goodslist SET GoodsName='期货围巾\\'\\\\%' WHERE GoodsID=78002";
  EXPECT_EQ(One("SELECT GoodsName FROM g_goods_goodslist WHERE GoodsID=78002"), "期货围巾'\\%");
  EXPECT_EQ(Picked(TradeUtils::UcodePickCondition(5, L"围巾'\\%")).size(), 20u);
  // The same characters elsewhere in the text do not match anything else.
  EXPECT_EQ(Picked(TradeUtils::UcodePickCondition(5, L"夹克'\\")).size(), 0u);
  // A brand takes its child brand's codes too; below 0 the codes without brand.
  EXPECT_EQ(Picked(TradeUtils::UcodeBrandCondition(78000, {78001})).size(), 40u);
  EXPECT_EQ(Picked(TradeUtils::UcodeBrandCondition(78001, {})).size(), 20u);
  // Kinds 9 and 10 on a text that is no number count from 0.
  db::SqlFilter nine = TradeUtils::UcodePickCondition(9, L"abc");
  nine.Add(TradeUtils::UcodeBrandCondition(78001, {}).text());
  EXPECT_EQ(Picked(nine).size(), 20u);
  db::SqlFilter ten = TradeUtils::UcodePickCondition(10, L"abc");
  ten.Add(TradeUtils::UcodeBrandCondition(78001, {}).text());
  EXPECT_EQ(Picked(ten).size(), 0u);
}

}  // namespace
}  // namespace qvtest
