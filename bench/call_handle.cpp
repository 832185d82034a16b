// A call handed to the call desk with auto-take, for a number among 20,000 customers
// (each with an order and a call), until its panels and lists are filled, over the
// dti test peer with a SQLite file; against the desk's bare look-up statements read
// row by row, measured in the same run (time_ratio = own / bare).
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>

#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "crm/call_center_listener/call_center_listener.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/localconfig/local_config.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

namespace {

// Times one incoming call from the request message to the filled customer panel. CallDeskServer
// fills SQLite tables, puts them behind a dti peer, connects the server session to it and opens
// the call desk window last. The benchmark gets that object from qvbench::SharedServer and hands
// CompareWithReference two lambdas: one sends the call to the window and checks the nickname
// shown, the other sends the look-up statements by themselves. Both work on the same tables and
// the same customer.
constexpr int kCustomers = 20000;
// Belongs to customer 12345: the setup writes 139 and then the id padded with zeros to eight
// digits, here 00012345. The literals nick12345 and 12345 in the benchmark rest on this, so they
// change together with the number, and the id must not exceed kCustomers.
const std::wstring kNumber = L"13900012345";

// Member order matters: members are destroyed in reverse, so db outlives both functions, which is
// built on it, and the peer, whose handler runs requests on it. This also holds if the constructor
// throws and the destructor body never runs.
struct CallDeskServer {
  qvtest::DtiSqliteExecutor db;
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
  qvtest::TempDir config;
  // Stays null when the window does not open or is not a CBaseWindow; the benchmark tests it
  // before use.
  CBaseWindow* window = nullptr;

  CallDeskServer() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    // Builds the columns Reserve1 to Reserve20, which are spliced into the create statement of
    // g_callcenter_list below.
    std::string reserves;
    for (int n = 1; n <= 20; ++n) reserves += ", Reserve" + std::to_string(n) + " TEXT DEFAULT ''";
    // The indexes on Tel and CustomerID let SQLite find one customer's order or call by equality
    // without scanning 20,000 rows. The sellback, repair, case and note tables get no rows here,
    // but they must exist for the statements that name them.
    db.Exec(
        "create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_sys_userlist(Uid INT, UserName TEXT);"
        "insert into g_sys_userlist values(1, '客服');"
        "create table g_cfg_otherlist(RecID INTEGER PRIMARY KEY, ListType INT, ListValue TEXT, OrderPos INT);"
        "create table g_cfg_user_defined_field(UdfID INT, bUsed INT, UdfClass INT, UdfName TEXT);"
        "create table g_cfg_udf_option_value(OptionValueID INTEGER PRIMARY KEY, UdfID INT, OptionValue TEXT);"
        "create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, bBlack INT DEFAULT 0, NickName TEXT,"
        " CustomerName TEXT, sex TEXT DEFAULT '', BirthDay INT DEFAULT 0, EMail TEXT DEFAULT '', QQ TEXT DEFAULT '',"
        " age TEXT DEFAULT '', Remark TEXT DEFAULT '', RegTime DATETIME, BackCount INT DEFAULT 0,"
        " LastTradeDate DATETIME, TradeTotal DECIMAL DEFAULT 0, GoodsTotal DECIMAL DEFAULT 0, MarketingDate DATETIME,"
        " Tel TEXT, Province TEXT DEFAULT '', city TEXT DEFAULT '', Town TEXT DEFAULT '',"
        " UserDefineField1 TEXT DEFAULT '', UserDefineField2 TEXT DEFAULT '', UserDefineField3 TEXT DEFAULT '',"
        " UserDefineField4 TEXT DEFAULT '', UserDefineField5 TEXT DEFAULT '', UserDefineField6 TEXT DEFAULT '');"
        "create index ix_tel on g_customer_customerlist(Tel);"
        "create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeNO2 TEXT DEFAULT '',"
        " TradeTime DATETIME, TradeStatus INT DEFAULT 0, SndTo TEXT DEFAULT '', ShopID INT DEFAULT 0,"
        " WarehouseID INT DEFAULT 0, ChargeType INT DEFAULT 0, TradeFrom INT DEFAULT 0, SalesManName TEXT DEFAULT '',"
        " SellSkuCount INT DEFAULT 0, Tel TEXT, ChkTime DATETIME, SndTime DATETIME, LogisticID INT DEFAULT 0,"
        " PostID TEXT DEFAULT '', RcvTotal DECIMAL DEFAULT 0, Remark TEXT DEFAULT '', CustomerRemark TEXT DEFAULT '',"
        " Adr TEXT DEFAULT '', TradeType INT DEFAULT 0, CustomerID INT);"
        "create index ix_trade_customer on g_trade_tradelist(CustomerID);"
        "create table g_sellback_list(SellbackID INTEGER PRIMARY KEY, SellBackNO TEXT, SellbackType INT,"
        " TradeStatus INT, RegTime DATETIME, TheCause TEXT, GoodsList TEXT, PayTotal DECIMAL, Remark TEXT,"
        " CustomerID INT);"
        "create table g_repair_list(RepairID INTEGER PRIMARY KEY, RepairNO TEXT, RepairStatus INT, CreateTime DATETIME,"
        " ErrorDescription TEXT, FromLogisticID INT, FromPostID TEXT, ToLogisticID INT, ToPostID TEXT, CustomerID INT);"
        "create table g_services_caselist(CaseID INTEGER PRIMARY KEY, CaseNO TEXT, RegTime DATETIME, CurStatus INT,"
        " Summary TEXT, CaseInfo TEXT, HandleInfo TEXT, RegOperator INT, CustomerID INT);"
        "create table g_note_list(RecID INTEGER PRIMARY KEY, NoteID INT, TargetID INT, CreateTime DATETIME,"
        " NoteInfo TEXT, NoteType INT, RegOperator TEXT);"
        "create table g_callcenter_list(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, CurStatus INT DEFAULT 0,"
        " TradeID INT DEFAULT 0, Tel TEXT, TelTypeID INT DEFAULT 0, OperatorID INT DEFAULT 0, CustomerID INT DEFAULT 0,"
        " HandleInfo TEXT DEFAULT '', BusTime TEXT, LastHandleTime DATETIME" + reserves + ");"
        "create index ix_call_tel on g_callcenter_list(Tel);");
    std::string customers = "insert into g_customer_customerlist(CustomerID, NickName, CustomerName, Tel) values",
                orders = "insert into g_trade_tradelist(TradeID, TradeNO, TradeTime, Tel, CustomerID) values",
                calls = "insert into g_callcenter_list(RecID, CreateTime, Tel, CustomerID, HandleInfo) values";
    // One id serves as CustomerID, TradeID and RecID, so each customer has exactly one order and
    // one call. The rows are gathered into one insert per table, with a comma before every row but
    // the first.
    for (int i = 1; i <= kCustomers; ++i) {
      const std::string n = std::to_string(i), sep = i > 1 ? "," : "";
      // Id 1 gives 13900000001 and id 20000 gives 13900020000, always eleven digits. An id of more
      // than eight digits would make the zero count wrap around.
      const std::string tel = "139" + std::string(8 - n.size(), '0') + n;
      customers += sep + "(" + n + ", 'nick" + n + "', '客户" + n + "', '" + tel + "')";
      orders += sep + "(" + n + ", 'T" + n + "', '2026-01-01 08:00:00', '" + tel + "', " + n + ")";
      calls += sep + "(" + n + ", '2026-01-02 08:00:00', '" + tel + "', " + n + ", '咨询')";
    }
    for (const std::string& sql : {customers, orders, calls}) db.Exec(sql);
    // The same user id as the row in g_sys_userlist and the UID given to SetCurrentUser below;
    // keep the three equal.
    db.SetSessionVariable("cur_user_id", 1);
    qvtest::DtiPeer::Options o;
    o.on_request = db.Handler();
    // The peer has to exist before ConnectServerDb, because the connection string is made from its
    // parameters.
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    CurrentUserRecord u;
    u.UID = 1;
    u.UserName = L"bench";
    BasicTools::SetCurrentUser(u);
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    RegisterCoolWindowClasses(nullptr);
    // The local configuration lives in the temporary directory, so the setting written next does
    // not touch a configuration kept elsewhere.
    OpenLocalConfigDb("sqlite3://db=" + (config.path() / "config.qvx").string());
    // Switches auto-take on before the window is opened, so the value is in place from the
    // window's first read of it.
    LocalConfigSession() << "insert or replace into config(key, value) values('crm_bAutoLoadTelInfo', '1')";
    window = dynamic_cast<CBaseWindow*>(OpenWindowByName(nullptr, nullptr, "CallHandleWindow", nullptr, false, nullptr));
  }
  // Undoes the setup from the outside in: the windows go first, then the GUI tasks still queued,
  // then the timers. The database connection is closed while its peer still exists, and the
  // default dti settings are put back last.
  ~CallDeskServer() {
    CloseLocalConfigDb();
    ShutdownWindows();
    DrainGuiTasks();
    ReleaseThreadTimers();
    BasicTools::ResetLoginState();
    CloseDbConnection();
    peer.reset();
    soci::dti::SetSettings(soci::dti::Settings());
  }
};

// A failed setup ends the run with an error before anything is measured. The nickname check inside
// the measured lambda only sets a flag, which is reported once the comparison is over.
void BM_CallToFilledPanelsAmong20000Customers(benchmark::State& state) {
  CallDeskServer* server = qvbench::SharedServer<CallDeskServer>();
  if (!server || !server->window) return state.SkipWithError("the call desk did not open");
  long long cells = 0;
  bool filled = true;
  const std::string tel = qv::WideToUtf8(kNumber);
  // EscapeLike keeps wildcard characters in the number literal, and only the percent sign added
  // here acts as one. For this number the pattern is 13900012345%, a prefix match, while the call
  // history statement gets the plain number.
  const std::string pattern = db::SqlFilter::EscapeLike(tel) + "%";
  // Adds up the columns of each row read, so the bare side has a result that depends on its rows.
  const auto count = [&](const soci::row& r) {
    cells += static_cast<long long>(r.size());
    return true;
  };
  qvbench::CompareWithReference(
      state, 2,
      [&] {
        // Puts the desk back to free before each call, so that a round does not start in the
        // status the previous call left behind.
        SetCtrlAttr(server->window, "#call_status", L"status", L"free");
        CallCenterRequest r;
        r.number = kNumber;
        // The request is passed as a pointer to a local, which works because SendMessage returns
        // only after the window has handled it. A posted message would outlive r, and the panel
        // could not be read on the next line.
        win::SendMessage(server->window->hwnd(), kCallCenterRequestMessage, 0, reinterpret_cast<win::LPARAM>(&r));
        // One wrong nickname keeps filled false for the rest of the run, since later rounds can no
        // longer set it back.
        filled = filled && GetCtrlText(server->window, "#tb_cusinfo [field='NickName']") == L"nick12345";
      },
      [&] {
        ForEachServerRow("crm_callcenter_get_hiscall_tel", count, {tel});
        ForEachServerRow("crm_callcenter_get_customerinfo_tel", count, {pattern});
        // The customer id is written out instead of being taken from the look-up above, so these
        // statements do not depend on its result.
        ForEachServerRow("SELECT COUNT(1) FROM g_trade_tradelist WHERE CustomerID=:CustoemrID", count, {12345});
        ForEachServerRow("crm_callcenter_get_tradedetail_customerid_single", count, {12345});
        ForEachServerRow("crm_callcenter_get_customerinfo_customerid", count, {12345});
        // Of these four lists only the order history has a row from the setup; the other three
        // measure the round trip of an empty result.
        for (const char* key : {"crm_callcenter_get_histrade_customerid", "sellback__all_customerid",
                                "repair__all_customerid", "crm_callcenter_get_hiscase_customerid"})
          ForEachServerRow(key, count, {12345});
      });
  benchmark::DoNotOptimize(cells);
  if (!filled) state.SkipWithError("the customer panel was not filled");
}
BENCHMARK(BM_CallToFilledPanelsAmong20000Customers)->Unit(benchmark::kMillisecond);

}  // namespace
