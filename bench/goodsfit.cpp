// Combination packs, each against its reference in the same run (time_ratio = own /
// reference):
// - editing one quantity of a 300-member pack: the shares recomputed, the row total
//   and the footer, through the pack's member model, beside the same decimal
//   arithmetic on bare arrays;
// - the same edit typed into the pack editor's page: the window reads the 300 member
//   rows, recomputes and writes the shares, the row total and the footer back, beside
//   that decimal arithmetic alone;
// - a 3,000-row page of the pack list (goods_mgr__all_goodsfit, each pack's weight
//   summed over its members) bound through the db-list's page_bind, against the bare
//   fetch of the same page over the in-process dti test peer.
#include <benchmark/benchmark.h>

#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/common/fit_shares.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/input.h"
#include "services/goods_utils/picker_params.h"
#include "services/field_transform/transforms.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"

namespace {

constexpr int kMembers = 300;

std::vector<goods_common::FitMember> Members() {
  std::vector<goods_common::FitMember> ms(kMembers);
  for (int i = 0; i < kMembers; ++i) {
    ms[i].specId = i + 1;
    ms[i].price = decimal(std::to_string(5 + i % 17) + ".25");
    ms[i].quantity = decimal(1 + i % 3);
    ms[i].fixedPrice = i % 10 == 9;
    ms[i].packGrades = i % 4;
    ms[i].salesGrades = 1;
  }
  return ms;
}

// The share, row-total and footer arithmetic of one edit on bare arrays.
struct BareEdit {
  // Parallel arrays: index i is the same member in all of them, in the order of the vector given
  // to the constructor.
  std::vector<decimal> price, qty, share;
  std::vector<bool> fixed;
  explicit BareEdit(const std::vector<goods_common::FitMember>& ms) {
    for (const auto& m : ms) {
      price.push_back(m.price);
      qty.push_back(m.quantity);
      // Fixed members keep this starting share, since Run skips them when it writes shares.
      share.push_back(m.weightRate);
      fixed.push_back(m.fixedPrice);
    }
  }
  // The new quantity stays in the array, so one call builds on the state the previous one left. It
  // makes three passes: the base of the free members, their shares, then the footer sums over all
  // members.
  decimal Run(int row, const decimal& quantity) {
    qty[row] = quantity;
    decimal base;
    // Ends as the index of the last member without a fixed price. With the data of Members() that
    // is 298, because 299 is fixed.
    int last = -1;
    for (int i = 0; i < kMembers; ++i)
      if (!fixed[i]) base += price[i] * qty[i], last = i;
    decimal sum;
    for (int i = 0; i < kMembers; ++i) {
      if (fixed[i]) continue;
      // The last free member takes what is left of 1 instead of its own quotient, so that the
      // four-place shares still add up to exactly 1. Three equal members would get 0.3333, 0.3333
      // and 0.3334.
      if (i == last) {
        share[i] = decimal((decimal(1) - sum).ToString(4));
      } else {
        // The pass through text cuts the quotient to four places before it is summed, so the
        // remainder is taken from the stored shares and not from the exact ones. The base is above
        // zero here, as the prices start at 5.25 and the quantities at 1.
        share[i] = decimal((price[i] * qty[i] / base).ToString(4));
        sum += share[i];
      }
    }
    decimal count, amount;
    int pack = 0, sales = 0;
    for (int i = 0; i < kMembers; ++i) {
      count += qty[i];
      // Each line amount is brought to four places before it is added, so the footer is the sum of
      // the line amounts as rounded.
      amount += decimal((qty[i] * price[i]).ToString(4));
      // The factor i % 4 repeats packGrades from Members(). The sales sum has no factor because
      // salesGrades is 1 for every member.
      pack += qty[i].Floor().ToInt() * (i % 4);
      sales += qty[i].Floor().ToInt();
    }
    benchmark::DoNotOptimize(pack + sales);
    // Adds the edited row's total to the footer amount so that both results reach the caller and
    // are kept.
    return amount + qty[row] * price[row];
  }
};

void BM_EditOneQuantity(benchmark::State& state) {
  auto ms = Members();
  BareEdit bare(ms);
  // Shared by both sides, so the quantity moves on with every edit whichever side makes it.
  // Masking with 3 gives the sequence 2, 3, 4, 1, and no edit repeats the value of the one before.
  int step = 0;
  decimal sink;
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 20,
      [&] {
        // Member 150 has no fixed price, so its quantity enters the base and the change reaches
        // the shares of the other free members too.
        ms[150].quantity = decimal(1 + (++step & 3));
        goods_common::RecomputeFitShares(ms);
        sink += goods_common::FitRowTotal(ms[150]);
        auto t = goods_common::ComputeFitTotals(ms);
        benchmark::DoNotOptimize(t);
      },
      [&] { sink += bare.Run(150, decimal(1 + (++step & 3))); });
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_EditOneQuantity);

// Must equal the page_size in the list's markup and the LIMIT of the reference statement, as the
// check expects one full page.
constexpr int kPacks = 3000;

// Serves two benchmarks from one database: the 3,000 packs for the list page, and the 300 member
// SKUs that the editor's picker hands over.
struct PackServer {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string css;
  PackServer() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_goods_goodslist(GoodsID INTEGER PRIMARY KEY, GoodsNO VARCHAR(255), GoodsName VARCHAR(255),"
        " GoodsName2 VARCHAR(255) DEFAULT '', ClassID INT DEFAULT 0, BrandID INT DEFAULT 0,"
        " PriceDetail DECIMAL DEFAULT 0, PriceWholesale DECIMAL DEFAULT 0, PriceMember DECIMAL DEFAULT 0,"
        " Remark VARCHAR(255) DEFAULT '', bFit TINYINT DEFAULT 0, bBlockUp TINYINT DEFAULT 0);"
        "create table g_goods_goodsspec(SpecID INTEGER PRIMARY KEY, GoodsID INT, SpecBarcode VARCHAR(255),"
        " Barcode VARCHAR(255) DEFAULT '', OuterCode VARCHAR(255) DEFAULT '', SpecWeight DECIMAL DEFAULT 0,"
        " SpecCode VARCHAR(255) DEFAULT '', SpecName VARCHAR(255) DEFAULT '', SpecPriceDetail DECIMAL DEFAULT 0,"
        " PackGrades INT DEFAULT 0, SalesGrades INT DEFAULT 0);"
        "create table g_goods_fitdetail(RecID INTEGER PRIMARY KEY, FitID INT, SpecID INT, GoodsCount DECIMAL);"
        "create index ix_fit on g_goods_fitdetail(FitID);"
        "create table g_goods_goodsclass(ClassID INTEGER PRIMARY KEY, FatherID INT, ClassName VARCHAR(255),"
        " OrderPos INT DEFAULT 0);"
        "create table g_goods_goodsbrand(BrandID INTEGER PRIMARY KEY, FatherID INT, Brand VARCHAR(255),"
        " OrderPos INT DEFAULT 0);"
        "insert into g_goods_goodsclass(ClassID, FatherID, ClassName) values (1, 0, '家居');"
        "insert into g_goods_goodsbrand(BrandID, FatherID, Brand) values (1, 0, '雀洛');"
        "insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName) values (1, 'M1', '单品一'), (2, 'M2', '单品二');"
        "insert into g_goods_goodsspec(SpecID, GoodsID, SpecBarcode, SpecWeight) values (1, 1, 'M1', 0.25),"
        " (2, 2, 'M2', 0.5);");
    std::string goods =
        "insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName, GoodsName2, ClassID, BrandID, PriceDetail, Remark,"
        " bFit) values";
    std::string specs = "insert into g_goods_goodsspec(SpecID, GoodsID, SpecBarcode, Barcode, OuterCode) values";
    // RecID is left out because SQLite numbers an INTEGER PRIMARY KEY by itself.
    std::string members = "insert into g_goods_fitdetail(FitID, SpecID, GoodsCount) values";
    for (int i = 1; i <= kPacks; ++i) {
      // Pack numbers run from 101 to 3100 and are used for both the goods and its SKU. That keeps
      // them clear of goods 1 to 3 and of the member SKUs from 10001 on.
      const std::string id = std::to_string(100 + i), sep = i > 1 ? "," : "";
      goods += sep + "(" + id + ",'FIT" + id + "','组合装" + id + "','组合" + id + "',1,1," +
               std::to_string(20 + i % 80) + ".5,'备注" + id + "',1)";
      specs += sep + "(" + id + "," + id + ",'FIT" + id + "','69" + id + "','W" + id + "')";
      // Each pack holds one to three of SKU 1 at 0.25 and one of SKU 2 at 0.5. Pack 101 has two of
      // the first, so it weighs 2 * 0.25 + 0.5 = 1.
      members += sep + "(" + id + ",1," + std::to_string(1 + i % 3) + "),(" + id + ",2,1)";
    }
    db.Exec(goods);
    db.Exec(specs);
    db.Exec(members);
    // The editor's members: SKUs 10001-10300 of goods 3, priced as Members() has them.
    std::string skus = "insert into g_goods_goodsspec(SpecID, GoodsID, SpecBarcode, SpecCode, SpecName, "
                       "SpecPriceDetail, PackGrades, SalesGrades) values";
    // Price and grades repeat the formulas of Members(), which must change with these. SKU 10151
    // is member 150, the one that gets edited.
    for (int i = 0; i < kMembers; ++i)
      skus += std::string(i ? "," : "") + "(" + std::to_string(10001 + i) + ",3,'MB" + std::to_string(i) +
              "','S','小码'," + std::to_string(5 + i % 17) + ".25," + std::to_string(i % 4) + ",1)";
    // bFit stays at its default 0 here, while the packs are inserted with 1.
    db.Exec("insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName) values (3, 'M3', '成员货品')");
    db.Exec(skus);
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    css = qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css");
  }
};

// Both page benchmarks get their server here, so whichever runs first sets it up and the other
// finds the connection in place.
PackServer& Server() { return qvbench::Shared<PackServer>(); }

void BM_PackListPage3000(benchmark::State& state) {
  PackServer& server = Server();
  const std::string sql = ResolveSql("goods_mgr__all_goodsfit") + " LIMIT 0,3000";
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        htmlayout::Document doc;
        doc.LoadHtml("<html><body><table class=listview id=goodsfit_list fixedrows=1 checkable multiple "
                     "page_size=3000></table></body></html>");
        doc.AppendStyleSheet(server.css);
        doc.UpdateBehaviors();
        json::value r;
        const htmlayout::dom::element list = doc.root().find_first(L"#goodsfit_list");
        list.xcall("page_bind", {json::value("goods_mgr__all_goodsfit")}, &r);
        // The header row is the one child beyond the packs.
        ok = ok && list.children_count() == kPacks + 1;
        doc.DoPostedEvents();
      },
      [&] {
        ForEachServerRow(sql, [&](const soci::row& r) {
          cells += static_cast<long long>(r.size());
          return true;
        });
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the page was not filled");
}
BENCHMARK(BM_PackListPage3000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_EditOneQuantityOnThePage(benchmark::State& state) {
  // Called for its effect alone: the tables and the connection have to exist before the window
  // opens.
  Server();
  qvbench::Shared<qvbench::WindowBench>();
  qvtest::StandInWindows standIns;
  std::vector<int> picked;
  // The order matters: rows are later matched to Members() by index, so SKU 10001 + i has to land
  // in row i.
  for (int i = 0; i < kMembers; ++i) picked.push_back(10001 + i);
  standIns.Register("GoodsSpecMultipleSelectWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    *static_cast<SpecPickParams*>(param)->SpecVector = picked;
  });
  auto ms = Members();
  BareEdit bare(ms);
  // Starts as false, so a window that did not open or a task that did not run is reported as a
  // failure.
  bool ok = false;
  // Posted before the modal call below, which does not return until the window is closed. The task
  // captures locals by reference and so has to run before this function ends.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w) return;
    htmlayout::input::Click(w->root().find_first(L"#btn_new_items"));
    qvview::Pump();
    const auto rows = w->root().select_all(L"#goodsfit_detail > tr[rec_id]");
    // Guards the indexing below: with any other number of rows the filling loop is skipped and no
    // row is picked for editing.
    ok = rows.size() == static_cast<size_t>(kMembers);
    // Quantities and fixed prices as Members() has them.
    for (int i = 0; ok && i < kMembers; ++i) {
      rows[i].find_first(L"[field=num]").set_value(json::value(ms[i].quantity.ToWString(4)));
      if (ms[i].fixedPrice) htmlayout::input::Click(rows[i].find_first(L"[field=bFixFlag]"));
    }
    qvview::Pump();
    // An empty element when the rows are not as expected, which also skips the timed part.
    const htmlayout::dom::element num = ok ? rows[150].find_first(L"[field=num]") : htmlayout::dom::element();
    int step = 0;
    decimal sink;
    if (num)
      qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
          state, 5,
          [&] {
            num.set_value(json::value(std::to_wstring(1 + (++step & 3))));
            // Setting the value is followed by an explicit change event, as typing would raise;
            // this is what the window is notified by.
            num.send_event(htmlayout::EDIT_VALUE_CHANGED, 0, num);
          },
          [&] { sink += bare.Run(150, decimal(1 + (++step & 3))); });
    benchmark::DoNotOptimize(sink);
    // A footer still at 0 means the edits did not reach the totals, which the row count alone
    // would not show.
    ok = ok && w->root().find_first(L"#goodstotaltotal").text() != L"0";
    // Posted and not sent, so that this task can finish before the window handles its closing.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("GoodsFitEditWindow", nullptr, nullptr, nullptr);
  // Runs tasks still queued while the locals they refer to are alive.
  DrainGuiTasks();
  if (!ok) state.SkipWithError("the editor did not list the members");
}
BENCHMARK(BM_EditOneQuantityOnThePage);

}  // namespace
