// Long lists at interactive speed. Each benchmark measures its reference in the same
// run (CPU time of the calling thread, outside the timed part) and reports the ratio.
// The in-process peer serves on threads of its own: it stands in for the server, so its
// work is not the client's; the process's CPU time, peer included, is given beside it.
// - loading a 2,000-row list page of 10 columns (parse, styles, behaviors) against the
//   bare parse of the same page into a tree;
// - binding 1,000 rows of a 10-column catalog list (integers, codes shown through
//   transforms, a date, texts, nulls) served by the in-process dti peer into a list
//   page through the db-list's `bind` (header and template row from the columns, cell
//   transforms), against fetching the same rows through SOCI alone;
// - fetching the same kind of rows and filling a list page with them by hand through its
//   template row: the engine's share of a bind, against the same fetch alone.
// - page binds of 100 and 1,000 rows of the same list into an open page (the window's
//   next search), against fetching the same page through SOCI alone (goal: 2x);
// - the heap a bound row holds in the engine, its cells kept as data, against the same
//   cells' texts held as std::wstring (goal: at most 2 KB a row).
// Goal: each under 16 ms CPU.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/impl.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/test_paths.h"
#include "widgets/db_list/db_list.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

double ClockMs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
double CpuMs() {
  return ClockMs(CLOCK_THREAD_CPUTIME_ID);
}
double ProcessMs() {
  return ClockMs(CLOCK_PROCESS_CPUTIME_ID);
}

const char kColumns[] =
    "<th>编号<th>订单号<th>下单时间<th>金额<th>重量<th>标记<th>规格<th>备注<th>数量<th>货品";

std::string ListPage(int rows) {
  std::string s =
      "<html><head><style>table.listview{behavior:grid db-list; height:600px}"
      "table.listview tr{height:20px} tr:current{background:#cde} td.num{text-align:right}"
      "</style></head><body><table id=list class=listview fixedrows=1><tr class=header>";
  s += kColumns;
  s += "</tr>";
  for (int i = 0; i < rows; ++i) {
    std::string n = std::to_string(i);
    s += "<tr id=r" + n + " rec_id=" + n + "><td class=num>" + n + "<td>T2026121" +
         std::to_string(1000000 + i) + "<td>2026-12-" + std::to_string(10 + i % 18) +
         " 10:" + std::to_string(10 + i % 50) + ":00<td class=num>" + std::to_string(i % 997) +
         ".50<td class=num>" + std::to_string(i % 400) + ".125<td>" + std::to_string(i % 7) + "<td>" +
         std::to_string(5000000000LL + i) + "<td>" + (i % 3 ? "" : "加急") + "<td class=num>" +
         std::to_string(1 + i % 5) + "<td>商品" + std::to_string(i % 5000) + "</tr>";
  }
  return s + "</table></body></html>";
}

void BM_LoadListPage2000Rows(benchmark::State& st) {
  const std::string page = ListPage(2000);
  const std::wstring wide = qv::Utf8ToWide(page);
  double full = 0, bare = 0;
  for (auto _ : st) {
    st.PauseTiming();
    {
      // the reference: the same bytes into a tree, nothing else
      Document scratch;
      double t0 = CpuMs();
      htmlayout::dom::Node* holder = htmlayout::dom::NewNode(scratch.impl(), false, L"html");
      htmlayout::dom::AddRef(holder);
      htmlayout::ParseInto(holder, qv::Utf8ToWide(page), nullptr);
      htmlayout::dom::Release(holder);
      bare += CpuMs() - t0;
    }
    st.ResumeTiming();
    double t0 = CpuMs();
    {
      Document doc;
      doc.LoadHtml(page);
      benchmark::DoNotOptimize(doc.root().children_count());
    }
    full += CpuMs() - t0;
  }
  double n = double(st.iterations());
  st.counters["cpu_ms"] = full / n;
  st.counters["bare_parse_ms"] = bare / n;
  st.counters["x_bare_parse"] = bare > 0 ? full / bare : 0;
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_LoadListPage2000Rows)->Unit(benchmark::kMillisecond);

// ---- fetch and fill ----

using qvtest::DtiBytes;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

constexpr int kBindRows = 1000;

DtiResultSet Reply() {
  DtiResultSet r;
  r.columns = {{"TradeID", 4}, {"TradeNo", 0}, {"Created", 1}, {"Amount", 3}, {"Weight", 2},
               {"Flags", 5},   {"SpecID", 6},  {"Remark", 0},  {"Qty", 4},    {"GoodsName", 0}};
  for (int i = 0; i < kBindRows; ++i)
    r.rows.push_back({DtiValue::Int(i, 4), DtiValue::Str("T2026121" + std::to_string(1000000 + i)),
                      DtiValue::Date(2026, 12, 1 + i % 28, i % 24, i % 60, i % 60, 1),
                      DtiValue::Str(std::to_string(i % 997) + "." + std::to_string(10 + i % 90), 3),
                      DtiValue::Dbl(0.125 * (i % 400), 2), DtiValue::Int(i % 7, 5),
                      DtiValue::Int(5000000000LL + i, 6), i % 3 ? DtiValue::Null(0) : DtiValue::Str("加急"),
                      DtiValue::Int(1 + i % 5, 4), DtiValue::Str("商品" + std::to_string(i % 5000))});
  r.compress = true;
  return r;
}

struct Peer {
  DtiBytes reply;
  std::unique_ptr<qvtest::DtiPeer> peer;
  Peer() {
    reply = qvtest::EncodeDtiReply(Reply());
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const DtiBytes&) { return reply; };
    peer = std::make_unique<qvtest::DtiPeer>(o);
  }
};

Peer& SharedPeer() {
  static Peer p;
  return p;
}

// The list page a bind fills: header, template row with a field and a format per cell.
const char kBindPage[] =
    "<html><head><style>table.listview{behavior:grid db-list; height:600px}"
    "table.listview tr{height:20px} td[format=money]{text-align:right}</style></head><body>"
    "<table id=list class=listview fixedrows=1><tr class=header>"
    "<th>编号<th>订单号<th>下单时间<th>金额<th>重量<th>标记<th>规格<th>备注<th>数量<th>货品</tr>"
    "<tr id=tpl hidden><td field=TradeID><td field=TradeNo><td field=Created format=date>"
    "<td field=Amount format=money><td field=Weight format=weight><td field=Flags><td field=SpecID>"
    "<td field=Remark><td field=Qty><td field=GoodsName></tr></table></body></html>";

std::wstring CellText(const soci::row& r, std::size_t c, const std::wstring& format) {
  if (r.get_indicator(c) == soci::i_null) return {};
  switch (r.get_properties(c).get_data_type()) {
    case soci::dt_date: {
      std::tm t = r.get<std::tm>(c);
      wchar_t buf[32];
      std::swprintf(buf, 32, L"%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                    t.tm_hour, t.tm_min, t.tm_sec);
      return format == L"date" ? std::wstring(buf, 10) : buf;
    }
    case soci::dt_double: {
      wchar_t buf[32];
      std::swprintf(buf, 32, format == L"weight" ? L"%.3f" : L"%g", r.get<double>(c));
      return buf;
    }
    case soci::dt_integer:
      return std::to_wstring(r.get<int>(c));
    case soci::dt_long_long:
      return std::to_wstring(r.get<long long>(c));
    case soci::dt_unsigned_long_long:
      return std::to_wstring(r.get<unsigned long long>(c));
    default: {
      std::wstring s = qv::Utf8ToWide(r.get<std::string>(c));
      if (format == L"money" && s.find(L'.') == std::wstring::npos) s += L".00";
      return s;
    }
  }
}

void BM_FetchAndFillList1000Rows(benchmark::State& st) {
  Peer& p = SharedPeer();
  soci::session sql;
  soci::dti::OpenSession(sql, p.peer->Parameters());
  sql.uppercase_column_names(true);
  double full = 0, fetch_only = 0, with_peer = 0;
  long long check = 0;
  for (auto _ : st) {
    st.PauseTiming();
    {
      // the reference: the same reply through SOCI alone
      double t0 = CpuMs();
      soci::rowset<soci::row> rs = (sql.prepare << "select * from trade limit 1000");
      for (const soci::row& r : rs)
        for (std::size_t c = 0; c < r.size(); ++c) check += CellText(r, c, L"").size();
      fetch_only += CpuMs() - t0;
    }
    st.ResumeTiming();
    double t0 = CpuMs(), p0 = ProcessMs();
    {
      Document doc;
      doc.LoadHtml(kBindPage);
      element list = doc.root().find_first(L"#list");
      element tpl = doc.root().find_first(L"#tpl");
      std::vector<std::wstring> formats;
      for (unsigned c = 0; c < tpl.children_count(); ++c)
        formats.push_back(tpl.child(c).get_attribute(L"format", L""));
      soci::rowset<soci::row> rs = (sql.prepare << "select * from trade limit 1000");
      for (const soci::row& r : rs) {
        element row = tpl.clone();
        row.remove_attribute(L"id");
        row.remove_attribute(L"hidden");
        row.set_attribute(L"rec_id", std::to_wstring(r.get<int>(0)));
        list.append(row);
        for (std::size_t c = 0; c < r.size() && c < formats.size(); ++c)
          row.child(unsigned(c)).set_text(CellText(r, c, formats[c]));
      }
      list.send_event(htmlayout::FIRST_APPLICATION_EVENT_CODE + 5);  // the list's "bound" notice
      doc.DoPostedEvents();                                          // row window: one layout
      benchmark::DoNotOptimize(list.children_count());
    }
    full += CpuMs() - t0;
    with_peer += ProcessMs() - p0;
  }
  benchmark::DoNotOptimize(check);
  double n = double(st.iterations());
  st.counters["cpu_ms"] = full / n;
  st.counters["fetch_only_ms"] = fetch_only / n;
  st.counters["x_fetch_only"] = fetch_only > 0 ? full / fetch_only : 0;
  st.counters["with_peer_ms"] = with_peer / n;
  st.SetItemsProcessed(st.iterations() * kBindRows);
}
BENCHMARK(BM_FetchAndFillList1000Rows)->Unit(benchmark::kMillisecond);

// ---- db-list bind ----

struct BindServer {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string css;
  BindServer() {
    LoadSqlCatalog();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_stock_stockout(StockoutID INTEGER PRIMARY KEY AUTOINCREMENT, CHKOperatorID INT "
        "DEFAULT 0,"
        " OperatorID INT DEFAULT 0, WarehouseID INT DEFAULT 0, CreateTime DATETIME DEFAULT NULL,"
        " OperationType INT DEFAULT 0, Remark VARCHAR(255) DEFAULT '', Status INT DEFAULT 0,"
        " StockoutNO VARCHAR(255) DEFAULT '', TheCause VARCHAR(255) DEFAULT '');");
    std::string sql =
        "insert into g_stock_stockout(CHKOperatorID, OperatorID, WarehouseID, CreateTime, OperationType, "
        "Remark,"
        " Status, StockoutNO, TheCause) values";
    for (int i = 1; i <= kBindRows; ++i)
      sql += std::string(i > 1 ? "," : "") + "(" + std::to_string(i % 4) + "," + std::to_string(1 + i % 9) +
             "," + std::to_string(1 + i % 3) + ",'2026-12-" + std::to_string(10 + i % 18) + " 10:11:12'," +
             std::to_string(i % 5) + "," + (i % 3 ? "null" : "'加急'") + "," + std::to_string(i % 4) +
             ",'CK2026" + std::to_string(100000 + i) + "','盘点出库')";
    db.Exec(sql);
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    css = qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css");
  }
};

BindServer& SharedBindServer() {
  static BindServer s;
  return s;
}

// The stock-out list: ten columns of integers, codes shown through transforms, a date,
// texts and nulls.
const char kBindKey[] = "stock_io__stockoutlist_all";
const char kBindSql[] =
    "select sout.stockoutID, sout.StockoutNO, sout.OperatorID,sout.CHKOperatorID,sout.WarehouseID,"
    "sout.OperationType, sout.Status, sout.CreateTime, sout.TheCause, sout.Remark from g_stock_stockout sout"
    "  order by CreateTime desc ";

void BM_BindList1000Rows(benchmark::State& st) {
  BindServer& server = SharedBindServer();
  double full = 0, fetch_only = 0, with_peer = 0;
  long long check = 0;
  bool ok = true;
  for (auto _ : st) {
    st.PauseTiming();
    {
      double t0 = CpuMs();
      soci::rowset<soci::row> rs = (MainServerSession().prepare << kBindSql);
      for (const soci::row& r : rs)
        for (std::size_t c = 0; c < r.size(); ++c) check += CellText(r, c, L"").size();
      fetch_only += CpuMs() - t0;
    }
    st.ResumeTiming();
    double t0 = CpuMs(), p0 = ProcessMs();
    {
      Document doc;
      doc.LoadHtml("<html><body><table class=listview id=list fixedrows=1></table></body></html>");
      doc.AppendStyleSheet(server.css);
      doc.UpdateBehaviors();
      json::value r;
      doc.root().find_first(L"#list").xcall("bind", {json::value(kBindKey)}, &r);
      ok = ok && r == json::value(true) && doc.root().find_first(L"#list").children_count() == kBindRows + 1;
      doc.DoPostedEvents();
    }
    full += CpuMs() - t0;
    with_peer += ProcessMs() - p0;
  }
  if (!ok) st.SkipWithError("the bind did not fill the list");
  benchmark::DoNotOptimize(check);
  double n = double(st.iterations());
  st.counters["cpu_ms"] = full / n;
  st.counters["fetch_only_ms"] = fetch_only / n;
  st.counters["x_fetch_only"] = fetch_only > 0 ? full / fetch_only : 0;
  st.counters["with_peer_ms"] = with_peer / n;
  st.SetItemsProcessed(st.iterations() * kBindRows);
}
BENCHMARK(BM_BindList1000Rows)->Unit(benchmark::kMillisecond);

// A page of the list bound again in its open window, as its search or pager does.
void BM_PageBindList(benchmark::State& st) {
  BindServer& server = SharedBindServer();
  const int rows = static_cast<int>(st.range(0));
  const std::string page = std::string(kBindSql) + " LIMIT " + std::to_string(rows);
  Document doc;
  doc.LoadHtml("<html><body><table class=listview id=list fixedrows=1 page_size=" + std::to_string(rows) +
               "></table></body></html>");
  doc.AppendStyleSheet(server.css);
  doc.UpdateBehaviors();
  const element list = doc.root().find_first(L"#list");
  double full = 0, fetch_only = 0;
  long long check = 0;
  bool ok = true;
  for (auto _ : st) {
    double t0 = CpuMs();
    json::value r;
    list.xcall("page_bind", {json::value(kBindKey)}, &r);
    doc.DoPostedEvents();
    full += CpuMs() - t0;
    ok = ok && r == json::value(true) && list.children_count() == static_cast<unsigned>(rows) + 1;
    t0 = CpuMs();
    {
      soci::rowset<soci::row> rs = (MainServerSession().prepare << page);
      for (const soci::row& row : rs)
        for (std::size_t c = 0; c < row.size(); ++c) check += CellText(row, c, L"").size();
    }
    fetch_only += CpuMs() - t0;
  }
  if (!ok) st.SkipWithError("the page was not filled");
  benchmark::DoNotOptimize(check);
  const double n = double(st.iterations());
  st.counters["cpu_ms"] = full / n;
  st.counters["fetch_only_ms"] = fetch_only / n;
  st.counters["time_ratio"] = fetch_only > 0 ? full / fetch_only : 0;
}
// A first page of 100 rows takes well under a millisecond: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_PageBindList)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_PageBindList)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

double HeapInUse() {
  struct mallinfo2 mi = mallinfo2();
  return double(mi.uordblks) + double(mi.hblkhd);
}

// What a bound row holds: the heap of a shown page of 1,000 rows less that of the same
// page before its bind, per row, against the rows' cell texts as the bind writes them.
void BM_BoundRowBytes(benchmark::State& st) {
  BindServer& server = SharedBindServer();
  double bytes = 0, ref_bytes = 0;
  bool ok = true;
  for (auto _ : st) {
    {
      const double m0 = HeapInUse();
      std::vector<std::wstring> texts;
      {
        soci::rowset<soci::row> rs = (MainServerSession().prepare << kBindSql);
        for (const soci::row& row : rs)
          for (std::size_t c = 0; c < row.size(); ++c) texts.push_back(CellText(row, c, L""));
      }
      ref_bytes += HeapInUse() - m0;
      benchmark::DoNotOptimize(texts.data());
    }
    Document doc;
    doc.LoadHtml("<html><body><table class=listview id=list fixedrows=1></table></body></html>");
    doc.AppendStyleSheet(server.css);
    doc.UpdateBehaviors();
    const element list = doc.root().find_first(L"#list");
    doc.DoPostedEvents();
    const double m0 = HeapInUse();
    json::value r;
    list.xcall("bind", {json::value(kBindKey)}, &r);
    doc.DoPostedEvents();
    bytes += HeapInUse() - m0;
    ok = ok && r == json::value(true) && list.children_count() == kBindRows + 1;
  }
  if (!ok) st.SkipWithError("the list was not filled");
  const double per = double(st.iterations()) * kBindRows;
  st.counters["bytes_per_row"] = bytes / per;
  st.counters["ref_bytes_per_row"] = ref_bytes / per;
  st.counters["x_ref_bytes"] = ref_bytes > 0 ? bytes / ref_bytes : 0;
}
BENCHMARK(BM_BoundRowBytes)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
