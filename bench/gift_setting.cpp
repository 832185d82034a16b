// The gift strategies list on a private MariaDB (scripts/devdb.sh, schema and demo data)
// holding 2,000 generated strategies of every condition family, through the developer's
// server in this process: page_bind of a 500-row page in the real page (count, the page
// with its seven joins, the gift_setting and trim_count transforms of sixteen columns, row
// attributes) against fetching the count and 500 rows of the bare table through SOCI
// alone, in the same run. The clock is the calling thread's CPU time:
// time_ratio = own / bare. Skipped with a message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kGiftFolder[] = QV_BINARY_DIR "/bench-gift-setting-devdb";
constexpr int kStrategies = 2000;
constexpr int kPage = 500;

struct GiftServer : qvbench::OrderBenchServer {
  GiftServer() : OrderBenchServer(kGiftFolder, 2, "setting/gift_setting/gift_setting.html") {
    qvbench::Sql(kGiftFolder,
                 "SET SESSION max_recursive_iterations = 100000; DELETE FROM g_cfg_giftsetting; "
                 "INSERT INTO g_cfg_giftsetting (RecID, SettingName, ShopIDList, TimeClass, StartTime, EndTime, "
                 " Priority, GroupName, bBlockup, MoneyType, bAmount, MinAmount, MaxAmount, CountType, bCount, "
                 " TotalCount, CountMax, bGoods, SpecID, bGoodsType, GoodsCount, SpecID2, GoodsCount2, bBrand, "
                 " BrandID, BrandGoodsCount, bClass, ClassID, ClassGoodsCount, bPayTime, PayStartTime, PayEndTime, "
                 " bExtract, ExtractUnit, Keyword, GiftSpecID, GiftGoodsCount) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kStrategies - 1) +
                     ") SELECT 1 + i, CONCAT('压测策略', i), IF(MOD(i, 2) = 0, '1,2', '1,2,3'), MOD(i, 3), "
                     " NOW() - INTERVAL MOD(i, 90) DAY, NOW() + INTERVAL 30 - MOD(i, 60) DAY, MOD(i, 5), "
                     " CONCAT('组', MOD(i, 7)), MOD(i, 11) = 0, 1 + MOD(i, 7), MOD(i, 2), 10 + MOD(i, 90), 1000, "
                     " 1 + MOD(i, 8), MOD(i, 3) = 0, 1 + MOD(i, 4), 20, MOD(i, 4) = 1, 1 + MOD(i, 60), MOD(i, 2), "
                     " 1.5, MOD(i, 30), 1, MOD(i, 4) = 2, 1 + MOD(i, 4), 2, MOD(i, 4) = 3, 1 + MOD(i, 4), 1, "
                     " MOD(i, 5) = 0, '09:00:00', '18:00:00', MOD(i, 13) = 0, '个', '灯', "
                     " CONCAT(1 + MOD(i, 68), ',', 1 + MOD(i + 7, 68)), '1,2' FROM n;");
  }
};

constexpr char kList[] = "setting_gift__setting_list";

void BM_GiftStrategiesPage(benchmark::State& state) {
  GiftServer* server = qvbench::SharedServer<GiftServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#setting_list");
  list.set_attribute(L"page_size", std::to_wstring(kPage));
  const std::string count = "SELECT COUNT(1) FROM g_cfg_giftsetting";
  const std::string page = "SELECT * FROM g_cfg_giftsetting LIMIT " + std::to_string(kPage);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kList)}, result);
      },
      [&] {
        for (const std::string* sql : {&count, &page}) cells += qvbench::FetchCells(*sql);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kPage); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show its 500 rows");
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_GiftStrategiesPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

}  // namespace
