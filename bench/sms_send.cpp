// A bulk SMS with macros to 2,000 generated customers on a private MariaDB
// (scripts/devdb.sh, schema and demo data) through the developer's server in this
// process: each customer's values looked up and filled, one text per mobile number,
// one queue row each, against the same look-ups and inserts run bare through SOCI, in
// the same run. time_ratio = own / bare. Skipped with a message where no MariaDB can be
// started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "crm/common/sms_text.h"
#include "crm/sms_send/sms_customer_texts.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

namespace {

constexpr char kSmsFolder[] = QV_BINARY_DIR "/bench-sms-send-devdb";
constexpr int kCustomers = 2000;
constexpr int kFirstCustomer = 300001;
constexpr char kText[] = "{.客户姓名.}您好，{.客户网名.}的会员日到了，回T退订【雀洛】";

struct SmsServer : qvbench::OrderBenchServer {
  SmsServer() : OrderBenchServer(kSmsFolder, 11, "crm/database_marketing/sms_send.html") {
    qvbench::Sql(kSmsFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_customer_customerlist (CustomerID, CustomerName, NickName, Tel) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kCustomers - 1) + ") SELECT " + std::to_string(kFirstCustomer) +
                     " + i, CONCAT('顾客', i), CONCAT('bm', i), CONCAT('137', LPAD(i, 8, '0')) FROM n;");
  }
};

void BM_SmsSendWithMacros(benchmark::State& state) {
  SmsServer* server = qvbench::SharedServer<SmsServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  std::vector<int> ids;
  for (int i = 0; i < kCustomers; ++i) ids.push_back(kFirstCustomer + i);
  const std::wstring text = qv::Utf8ToWide(kText);
  const CrmUtils::TemplateMacroNames macros = crm_sms::KnownSmsMacros(text);
  int queued = 0;
  std::size_t texts = 0;
  long long cells = 0;
  qvbench::CompareWithReferenceAndReset(
      state,
      [&] {
        const crm_sms::CustomerTexts t = crm_sms::FillCustomerTexts(ids, text, macros, {});
        texts = t.byNumber.size();
        queued = crm_sms::QueueCustomerTexts(t.byNumber, L"BMSMS", 7, 0);
      },
      [&] {
        for (int id : ids) {
          std::string nick, name, tel;
          ForEachServerRow(
              "SELECT NickName, CustomerName, Tel FROM g_customer_customerlist WHERE CustomerID=:p1",
              [&](const soci::row& r) {
                nick = db::CellText(r, 0);
                name = db::CellText(r, 1);
                tel = db::CellText(r, 2);
                return false;
              },
              {id});
          cells += 3;
          ExecuteSql(
              "INSERT INTO g_sms_send(OperatorID, CreateTime, Phones, Msg, SmsType, TargetID, CurStatus, SmsCount, "
              "BatchNO)  VALUES (:OperatorID, NOW(), :Phones, :Msg, :SmsType, :TargetID, :CurStatus, :SmsCount, "
              ":BatchNO)",
              {1, tel, name + nick, 7, 0, 1, 1, "BMSMS"});
        }
      },
      [&] { ExecuteSql("DELETE FROM g_sms_send WHERE BatchNO = 'BMSMS'"); });
  benchmark::DoNotOptimize(cells);
  if (queued != kCustomers)
    state.SkipWithError(("not every customer's text was queued: " + std::to_string(texts) + " texts, " +
                         std::to_string(queued) + " rows")
                            .c_str());
}
BENCHMARK(BM_SmsSendWithMacros)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(2));

}  // namespace
