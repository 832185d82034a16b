#pragma once
// A private MariaDB (scripts/devdb.sh, schema and demo data) with 10,000 generated
// orders of one status (shipped ones, 8, 9 and 11, with their send, review and scan times
// and operators), served by the developer's server in this process, for the
// order desks' benchmarks; the database is stopped and removed with the object, or by
// its watchdog when the program ends without undoing it.
#include <soci/soci.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/entry/quorv_entry.h"
#include "bench/bench_end.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

namespace qvbench {


inline constexpr char kFixture[] = QV_SOURCE_DIR "/tests/server/devdb_fixture.sh";
inline constexpr char kDevdb[] = QV_SOURCE_DIR "/scripts/devdb.sh";
inline constexpr int kOrders = 10000;
inline constexpr int kFirstId = 100001;

inline void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

inline void Sql(const std::string& folder, const std::string& sql) {
  Shell(Joined("bash ", kDevdb, " sql ", folder, " quorv -e \"", sql, "\" >/dev/null"));
}

struct OrderBenchServer {
  std::unique_ptr<qvtest::DtiPeer> peer;
  soci::session session;
  std::string page;

  // recordTraffic: the peer keeps every request for a bench that reads them back; a
  // bench of the program's own memory turns it off, or the peer's record is counted in
  OrderBenchServer(const std::string& folder, int status, const std::string& pagePath, bool recordTraffic = true)
      : folder_(folder), watchdog_(StopCommand(folder)) {
    Shell(Joined("bash ", kFixture, " server ", folder_, " >/dev/null"));
    // Orders in every shop, two goods lines each, a note and a log line on each tenth.
    Sql(folder_, "SET SESSION max_recursive_iterations = 100000; SET @bm_shipped = " +
        std::string(status == 8 || status == 9 || status == 11 ? "1" : "0") + "; "
        "INSERT INTO g_trade_tradelist (TradeID, TradeNO, TradeNO2, ShopID, WarehouseID, LogisticID, CustomerID, "
        " SndTo, Tel, Province, City, Town, Adr, TradeStatus, TradeFrom, TradeType, ChargeType, GoodsTotal, "
        " RcvTotal, SellSkuCount, TradeTime, PayTime, RegTime, CustomerRemark, bSnd, SndTime, ChkTime, "
        " ChkOperatorID, ChkOperatorName, SndOperatorID, SndOperatorName, ScannerID, ScannerName) "
        "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kOrders - 1) +
        ") SELECT " + std::to_string(kFirstId) + " + i, CONCAT('BM', i), CONCAT('TBBM', i), 1 + MOD(i, 3), "
        " 1 + MOD(i, 2), 1 + MOD(i, 3), 1 + MOD(i, 20), CONCAT('收货人', i), CONCAT('138', LPAD(i, 8, '0')), "
        " '浙江省', '杭州市', '西湖区', CONCAT('文三路', i, '号'), " + std::to_string(status) + ", '1', 1, 1, 119.8, 119.8, 2, "
        " NOW() - INTERVAL MOD(i, 40) DAY, NOW() - INTERVAL MOD(i, 40) DAY, NOW(), IF(MOD(i, 5) = 0, '尽快发货', ''), "
        // Shipped statuses (8, 9, 11) carry the sending, review and scan the reports read.
        " @bm_shipped, IF(@bm_shipped, NOW() - INTERVAL MOD(i, 40) DAY + INTERVAL 1 HOUR, NULL), "
        " IF(@bm_shipped, NOW() - INTERVAL MOD(i, 40) DAY, NULL), IF(@bm_shipped, 1 + MOD(i, 3), 0), "
        " IF(@bm_shipped, ELT(1 + MOD(i, 3), 'admin', 'zhangmin', 'liqiang'), ''), IF(@bm_shipped, 1 + MOD(i, 3), 0), "
        " IF(@bm_shipped, ELT(1 + MOD(i, 3), 'admin', 'zhangmin', 'liqiang'), ''), IF(@bm_shipped, 1 + MOD(i, 3), 0), "
        " IF(@bm_shipped, ELT(1 + MOD(i, 3), 'admin', 'zhangmin', 'liqiang'), '') "
        " FROM n; "
        "INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, TradeGoodsNO, TradeGoodsName, "
        " GoodsCost) "
        " SELECT t.TradeID, gs.GoodsID, gs.SpecID, 1, 59.9, 'BMG', '压测货品', 32.5 FROM g_trade_tradelist t "
        " JOIN g_goods_goodsspec gs ON gs.SpecID IN (1 + MOD(t.TradeID, 60), 2 + MOD(t.TradeID, 60)) "
        " WHERE t.TradeID >= " + std::to_string(kFirstId) + "; "
        "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail, LogTime, Type) "
        " SELECT TradeID, 1, '压测便签', NOW(), 1 FROM g_trade_tradelist WHERE TradeID >= " +
        std::to_string(kFirstId) + " AND MOD(TradeID, 10) = 0; "
        "INSERT INTO g_trade_extend (TradeID, SimpleGoods, PayAccount) SELECT TradeID, '货品x2', 'bm@example.com' "
        " FROM g_trade_tradelist WHERE TradeID >= " + std::to_string(kFirstId) + ";");
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    qvtest::DevLoginSettings settings;
    settings.target = qvtest::MariadbTarget::FromDevDb(folder_);
    qvtest::DtiPeer::Options options = qvtest::DevServerOptions(settings);
    // a print of hundreds of pages leaves the session idle for longer than a test's wait
    options.io_timeout_ms = 10 * 60 * 1000;
    options.record_traffic = recordTraffic;
    peer = std::make_unique<qvtest::DtiPeer>(options);
    soci::dti::OpenSession(session, peer->Parameters("account=demo pass='demo-admin'", "admin"));
    // Workers (an import's run) open their own sessions on the same server as the admin.
    ConnectServerDb("dti://" + peer->Parameters("account=demo pass='demo-admin'", "admin"));
    MainServerSession().close();
    SetThreadDbSession(&session);
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
    page = PageWithIncludes(Joined(QV_SOURCE_DIR, "/resources/", pagePath));
  }
  // The page's text with its `<include src>` fragments put in place, as the program's
  // loader does: the benches load it into a document of their own, without a loader.
  static std::string PageWithIncludes(const std::string& path, int depth = 0) {
    std::string text = qvtest::ReadFileBytes(path);
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    for (size_t at = text.find("<include src=\""); at != std::string::npos && depth < 4;
         at = text.find("<include src=\"", at)) {
      const size_t from = at + 14, to = text.find('"', from), end = text.find('>', at);
      if (to == std::string::npos || end == std::string::npos) break;
      std::string piece = PageWithIncludes(dir + text.substr(from, to - from), depth + 1);
      text.replace(at, end + 1 - at, piece);
      at += piece.size();
    }
    return text;
  }
  ~OrderBenchServer() {
    SetThreadDbSession(nullptr);
    session.close();
    peer.reset();
    if (std::system((StopCommand(folder_) + " >/dev/null 2>&1").c_str()) == 0) watchdog_.Disarm();
  }

 private:
  static std::string StopCommand(const std::string& folder) {
    return Joined("bash '", kFixture, "' stop '", folder, "'");
  }
  std::string folder_;
  ServerWatchdog watchdog_;
};

// Reads every cell of a statement's rows, as the bare side of a comparison.
inline long long FetchCells(const std::string& sql, const db::SqlValues& values = {}) {
  long long cells = 0;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        cells += static_cast<long long>(r.size());
        return true;
      },
      values);
  return cells;
}
// A page as the program shows it: the program's master sheets (installed once per
// process) and the sheets the page links, read from resources/ under app:/.
inline htmlayout::LoadCallback ProgramPages() {
  static const bool sheets = [] {
    htmlayout::ClearMasterCSS();
    return AppendMasterStyleSheets();
  }();
  (void)sheets;
  return [](const std::wstring& url, std::string& bytes) {
    const std::wstring prefix = L"app:/";
    if (url.compare(0, prefix.size(), prefix) != 0) return false;
    try {
      bytes = qvtest::ReadFileBytes(
          Joined(QV_SOURCE_DIR, "/resources/", std::string(url.begin() + static_cast<long>(prefix.size()), url.end())));
    } catch (const std::exception&) {
      return false;
    }
    return true;
  };
}

inline std::wstring ProgramPageUrl(const std::string& pagePath) {
  return L"app:/" + std::wstring(pagePath.begin(), pagePath.end());
}

}  // namespace qvbench
