// Unique codes of futures orders on the private MariaDB with the demo data, logged in
// as admin: three codes picked and printed through the recording label engine, two
// of them registered as arrived, one invalidated, each step with its log line; the
// picker's search takes a quote and a backslash literally. Rows changed here are put
// back (the area shares one database).
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/sql/list_sql.h"
#include "platform/base/textconv.h"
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
    s_ << "UPDATE g_goods_goodslist SET GoodsName='期货围巾' WHERE GoodsID=78002";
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
