// 200 customer mails through the mail window's batch (macros and address read per
// customer over the dti test peer, the mail sent to the loopback SMTP peer with
// STARTTLS, a log row per try), against 200 bare SendSmtpMail calls of the same mail to
// the same peer, measured in the same run (time_ratio = own / bare).
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "crm/mail_send/mail_batch.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/support/http.h"
#include "db/support/smtp.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/smtp_test_server.h"
#include "support/test_paths.h"

namespace {

// The table rows, the ids given to the batch, the done check and the bare loop share this count,
// so changing it keeps both sides at the same number of mails.
constexpr int kMails = 200;

// db comes first because functions is built on it and the peer answers through its handler;
// members are destroyed in reverse order, so db goes last.
struct MailServer {
  qvtest::DtiSqliteExecutor db;
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
  qvtest::TempDir dir;
  std::unique_ptr<qvtest::SmtpTestServer> smtp;
  std::vector<int> ids;

  MailServer() {
    LoadSqlCatalog();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    qvtest::SmtpTestServer::Options so;
    so.dir = dir.path().string();
    smtp = std::make_unique<qvtest::SmtpTestServer>(so);
    HttpSettings hs;
    hs.connectTimeoutMs = 5000;
    hs.stallSeconds = 10;
    // The CA file is asked of the SMTP peer, so the peer has to be made before these settings are
    // filled in.
    hs.extraCaFile = smtp->CaFile();
    SetHttpSettings(hs);
    db.Exec(
        "create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName VARCHAR(255), "
        "CustomerName VARCHAR(255), Province VARCHAR(255), city VARCHAR(255), EMail VARCHAR(255));"
        "create table g_sys_mailsend(Operator INT, TradeID INT, CreateTime VARCHAR(255), Sender VARCHAR(255), "
        "SndTo VARCHAR(255), CurStatus INT, TemplateID INT, MailTitle TEXT, MailBody TEXT, bHtml INT, "
        "SndTime VARCHAR(255), TryTimes INT);");
    std::string rows;
    // The comma goes in front of a row once rows holds text: customer 1 starts the list with "(1,
    // 'nick1', ...", customer 2 adds ",(2, 'nick2', ...". The ids collected here are the keys
    // RunBatch later gets.
    for (int i = 1; i <= kMails; ++i) {
      rows += std::string(rows.empty() ? "" : ",") + "(" + std::to_string(i) + ", 'nick" + std::to_string(i) +
              "', '客户', '浙江省', '杭州市', 'c" + std::to_string(i) + "@example.com')";
      ids.push_back(i);
    }
    db.Exec("insert into g_customer_customerlist values " + rows);
    qvtest::DtiPeer::Options o;
    o.on_request = db.Handler();
    peer = std::make_unique<qvtest::DtiPeer>(o);
    // Connecting needs the peer's own parameters, so it follows the peer's creation.
    ConnectServerDb("dti://" + peer->Parameters());
    CurrentUserRecord u;
    u.UID = 1;
    u.UserName = L"bench";
    BasicTools::SetCurrentUser(u);
  }
  // The connection is closed while its peer still exists. The HTTP and dti settings were set
  // through free functions and would outlive this object, so they go back to default-constructed
  // values.
  ~MailServer() {
    BasicTools::ResetLoginState();
    CloseDbConnection();
    peer.reset();
    smtp.reset();
    SetHttpSettings(HttpSettings());
    soci::dti::SetSettings(soci::dti::Settings());
  }
  mail_send::MailAccount Account() const {
    mail_send::MailAccount a;
    a.id = 1;
    a.name = L"雀洛小店";
    a.login = L"shop@example.com";
    a.password = L"s3cret-Pw";
    a.server = L"127.0.0.1";
    a.port = smtp->port();
    return a;
  }
};

void BM_MailBatch200Customers(benchmark::State& state) {
  MailServer* server = qvbench::SharedServer<MailServer>();
  if (!server) return state.SkipWithError("no server");
  const mail_send::MailAccount account = server->Account();
  // Title and body hold macros to be filled per customer; the bare mail below has its text ready,
  // so the reference time holds no macro work and no customer lookup.
  const mail_send::MailText text{L"{.客户姓名.}您好", L"{.客户网名.}，{.客户城市.}新茶到了", false, 0};
  SmtpMail bare;
  bare.server = "127.0.0.1";
  bare.port = account.port;
  bare.login = "shop@example.com";
  bare.password = "s3cret-Pw";
  bare.senderName = "雀洛小店";
  bare.subject = "客户您好";
  bare.body = "nick1，浙江省 杭州市新茶到了";
  bool ok = true;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        const mail_send::BatchResult r = mail_send::RunBatch({account}, text, {}, server->ids, true, {});
        // ok is sticky: one round with a database error, a failure or fewer than 200 mails done
        // fails the whole benchmark.
        ok = ok && !r.databaseError && r.failures == 0 && r.done == kMails;
      },
      [&] {
        for (int i = 1; i <= kMails; ++i) {
          bare.recipient = "c" + std::to_string(i) + "@example.com";
          std::string error;
          // The send stands before && ok so that it still runs after an earlier failure; the other
          // way round, the first failure would skip the remaining sends and shorten the reference
          // time.
          ok = SendSmtpMail(bare, &error) && ok;
        }
      });
  if (!ok) state.SkipWithError("a mail was not taken");
}
// The iteration count is fixed, so Google Benchmark does not search for one by repeating the 200
// mails.
BENCHMARK(BM_MailBatch200Customers)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(1));

}  // namespace
