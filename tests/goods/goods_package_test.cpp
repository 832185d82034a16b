// The packaging materials and their usage statistics on the private MariaDB with the
// demo rows 21601-21618: the list, the editor's checks and its default mark, the
// blocked list's restore, and the statistics with the orders of one material.
#include <gtest/gtest.h>

#include <optional>

#include "goods/goods_package/goods_package_window.h"
#include "goods/goods_package_count/goods_package_count_window.h"
#include "goods/picker_fixture.h"
#include "widgets/checklists/check_lists.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Looks up the value bound under a name and returns it as text, or "?" when the filter binds no
// such name. The "?" is too short for the substr(10) used below, which would then throw, so call
// that only for names the filter is known to bind.
std::string ValueOf(const db::SqlFilter& f, const std::string& name) {
  for (const auto& [n, v] : f.values())
    if (n == name) return v.AsText();
  return "?";
}

// Covers the date check and the id lists without a server: only the filter's text and its bound
// values are looked at.
TEST(PackageCountFilter, DatesAreCheckedAndBoundAndIdsComeFromIntegers) {
  struct Case {
    const wchar_t* begin;
    const wchar_t* end;
    const wchar_t* refusal;  // nullptr: a filter is made
  };
  // The accepted rows show that unpadded dates and a span of one day pass. Either side left empty
  // asks for a period, while text that is no calendar date (30 February) or carries anything after
  // the date is a format error, so it never becomes a filter.
  for (const Case& c : {Case{L"2026-12-17", L"2026-12-20", nullptr}, Case{L"2026-1-5", L"2026-1-5", nullptr},
                        Case{L"", L"2026-12-20", L"请输入时间段"}, Case{L"2026-12-17", L"", L"请输入时间段"},
                        Case{L"2026-02-30", L"2026-03-01", L"时间格式不正确!"},
                        Case{L"2026-12-17' OR '1'='1", L"2026-12-20", L"时间格式不正确!"}}) {
    std::wstring refusal;
    const std::optional<db::SqlFilter> f = goods_package_count::DateSpan(c.begin, c.end, refusal);
    EXPECT_EQ(f.has_value(), c.refusal == nullptr) << qv::WideToUtf8(c.begin);
    if (c.refusal) {
      EXPECT_EQ(refusal, c.refusal);
      // A refused span leaves the optional empty, so the dereferences below must not be reached.
      continue;
    }
    // The dates stand in the text only as placeholders; what was typed travels as bound values.
    EXPECT_EQ(f->text(), " AND SndTime BETWEEN :SndBegin AND :SndEnd");
    // Skips the ten characters of the date, so "2026-12-20 23:59:59" leaves " 23:59:59" and the
    // last day counts in full.
    EXPECT_EQ(ValueOf(*f, "SndEnd").substr(10), " 23:59:59");
  }
  std::wstring refusal;
  db::SqlFilter f = *goods_package_count::DateSpan(L"2026-1-5", L"2026-01-07", refusal);
  // The typed "2026-1-5" is bound zero-padded and from midnight, so the first day counts in full
  // too.
  EXPECT_EQ(ValueOf(f, "SndBegin"), "2026-01-05 00:00:00");
  goods_package_count::Choices c;
  c.shops = {1, 2, 3};
  c.couriers = {2};
  // AddChoiceIds extends the same filter in place. The "t." goes before the id columns only; the
  // SndTime part is already written and stays as it was. Shops {1, 2, 3} become "in (1,2,3)",
  // written straight into the text, which is possible because they are integers.
  goods_package_count::AddChoiceIds(f, c, "t.");
  EXPECT_EQ(f.text(), " AND SndTime BETWEEN :SndBegin AND :SndEnd and t.ShopID in (1,2,3) and t.LogisticID in (2)");
}

// Each test starts from the same material rows and puts them back afterwards, so a test may
// rename, block, restore and insert materials without disturbing the next one.
class PackagingOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Restore also runs before the test, because an earlier run that broke off may have left its
    // rows or its trigger behind. It uses the inherited session, hence after the base SetUp here
    // and before the base TearDown below.
    Restore();
  }
  void TearDown() override {
    Restore();
    PickerOnServer::TearDown();
  }
  // The demo materials as the demo file writes them; the base data's 标准纸箱 the default.
  void Restore() {
    // A trigger left standing would refuse each later insert into the table, so it goes first.
    Exec("DROP TRIGGER IF EXISTS qv_test_package_refuses");
    // New materials get their ids from the server, so they are found by an id above the last demo
    // material or by the QVT barcodes the tests type in.
    Exec("DELETE FROM g_goods_package WHERE PackageID > 21604 OR Barcode LIKE 'QVT%'");
    // The comparison yields 1 or 0, so one statement marks BOX0001 and takes the mark off the
    // other base materials.
    Exec("UPDATE g_goods_package SET bAutomaticUse=(Barcode='BOX0001') WHERE PackageID < 21601");
    // This row also gets its name and barcode back, since two tests rename it in the editor.
    Exec("UPDATE g_goods_package SET PackageName='小号纸箱', Barcode='QVBZ21601', bBlockUp=0, bAutomaticUse=0 WHERE "
         "PackageID=21601");
    Exec("UPDATE g_goods_package SET bBlockUp=0, bAutomaticUse=0 WHERE PackageID=21602");
    Exec("UPDATE g_goods_package SET bBlockUp=1, bAutomaticUse=0 WHERE PackageID=21603");
    // Blocked and marked at once: the one state in which the restore asks its question. Taking the
    // mark off here would leave that test without its case.
    Exec("UPDATE g_goods_package SET bBlockUp=1, bAutomaticUse=1 WHERE PackageID=21604");
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  // First value of the first row. No row gives an empty string, so a missing material shows up as
  // a failed comparison and not as an access past the end.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // Materials holding the default mark, by barcode.
  std::vector<std::string> Defaults() {
    // The blocked 21604 keeps its mark in the demo data and is left out here, so the expected
    // answer is a single barcode. The order by id keeps the comparison stable should there be
    // more.
    return Column("SELECT Barcode FROM g_goods_package WHERE bAutomaticUse=1 AND bBlockUp=0 ORDER BY PackageID");
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* field, const std::wstring& text) {
    const element e = Find(w, (std::wstring(L"[field=") + field + L"]").c_str());
    // ASSERT_TRUE leaves this helper only; the calling test goes on after the recorded failure.
    ASSERT_TRUE(e) << qv::WideToUtf8(field);
    e.set_value(json::value(text));
  }
  static void Tick(htmlayout::CCoolWindow* w, const wchar_t* field, bool on) {
    Find(w, (std::wstring(L"[field=") + field + L"]").c_str()).set_value(json::value(on));
  }
  // Clicks and then pumps the messages, so that what the click queued is done before the caller
  // checks. Expected message boxes and dialog callbacks must be set up before this call, as they
  // are answered while it runs.
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Narrows a list to the demo range and keeps the list's own order, so the base data's materials
  // need not be known to the tests.
  static std::vector<int> DemoIds(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 21601 && id <= 21699) out.push_back(id);
    return out;
  }
};

// One editor dialog goes through all the refusals in turn. Each leaves it open with its fields
// kept, so every step changes only what the last message complained about.
TEST_F(PackagingOnServer, TheEditorRefusesBadMaterialsAndMovesTheDefaultMarkInOneSave) {
  Run("GoodsPackageWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // 21603 and 21604 are blocked and therefore missing from this list.
    EXPECT_EQ(DemoIds(Find(w, L"#tab_goods_package_list")), (std::vector<int>{21601, 21602}));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的包装");
    Click(w, L"#btn_modify");
    // Only registers what to do in the dialog; the body runs once the click on #btn_new after it
    // opens the editor.
    InActiveDialog("GoodsNewPackageWindow", [&](htmlayout::CCoolWindow* d) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"包装名称不能为空");
      Click(d, L"#btn_new");
      // the refused name takes the keys typed next
      EXPECT_EQ(d->root().document()->focus(), Find(d, L"[field='PackageName']"));
      Type(d, L"PackageName", L"测试箱");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"条码不能为空");
      Click(d, L"#btn_new");
      // A blocked material's barcode is taken too.
      Type(d, L"Barcode", L"QVBZ21603");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"条码不能重复！");
      Click(d, L"#btn_new");
      Type(d, L"Barcode", L"QVT-1");
      Tick(d, L"bAutomaticUse", true);
      Tick(d, L"bBlockUp", true);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"停用时请不要同时设置为默认包装");
      Click(d, L"#btn_new");
      Tick(d, L"bBlockUp", false);
      // BOX0001 holds the mark, hence the question. Answering no saves nothing and leaves the
      // dialog open, which the ModalResult of -1 confirms.
      boxes_.ExpectMessageBox(win::IDNO).Text(L"有其它包装为默认包装，是否设置此包装为默认包装?");
      Click(d, L"#btn_new");
      EXPECT_EQ(d->ModalResult, -1);
      // The write fails after the old mark came off: both go back.
      Exec("CREATE TRIGGER qv_test_package_refuses BEFORE INSERT ON g_goods_package FOR EACH ROW SIGNAL SQLSTATE "
           "'45000' SET MESSAGE_TEXT='测试拒绝'");
      boxes_.ExpectMessageBox(win::IDYES).Text(L"有其它包装为默认包装，是否设置此包装为默认包装?");
      // The second box reports the refused insert. Its text is left open here; only its place
      // after the question and its button are fixed.
      boxes_.ExpectMessageBox(win::IDOK);
      Click(d, L"#btn_new");
      // Had the old mark been taken off outside the insert's transaction, this list would be empty
      // now.
      EXPECT_EQ(Defaults(), (std::vector<std::string>{"BOX0001"}));
      // The trigger has to go before the next save, which is the one meant to succeed.
      Exec("DROP TRIGGER qv_test_package_refuses");
      Type(d, L"PackageCost", L"3.5");
      boxes_.ExpectMessageBox(win::IDYES).Text(L"有其它包装为默认包装，是否设置此包装为默认包装?");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"新建成功");
      Click(d, L"#btn_new");
    });
    Click(w, L"#btn_new");
  });
  // Exactly one barcode: the mark has moved from BOX0001 to the new material and is not held by
  // both.
  EXPECT_EQ(Defaults(), (std::vector<std::string>{"QVT-1"}));
  // The cast to DOUBLE drops trailing zeros, so the cost compares as 3.5 whatever number of
  // decimals the column keeps.
  EXPECT_EQ(One("SELECT CONCAT(PackageName, '|', CAST(PackageCost AS DOUBLE), '|', bBlockUp) FROM g_goods_package WHERE "
                "Barcode='QVT-1'"),
            "测试箱|3.5|0");
}

// Saves 21601 with its barcode unchanged. The duplicate check has to leave out the row being
// edited, or no material could be modified without a new barcode.
TEST_F(PackagingOnServer, AModifyKeepsItsOwnBarcodeAndTheListShowsTheChange) {
  std::vector<int> after;
  Run("GoodsPackageWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tab_goods_package_list");
    InActiveDialog("GoodsNewPackageWindow", [&](htmlayout::CCoolWindow* d) {
      // The double-clicked row's data must be in the fields before anything is typed.
      EXPECT_EQ(GetCtrlText(d, "[field=PackageName]", L""), L"小号纸箱");
      Type(d, L"PackageName", L"小号纸箱(新)");
      Tick(d, L"bBlockUp", true);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功");
      Click(d, L"#btn_new");
    });
    // Opens the editor for the row; the callback registered above fills it in and saves it.
    EXPECT_TRUE(in::DoubleClick(Row(list, 21601).child(0)));
    qvview::Pump();
    // Read while the window is still open, as the list element belongs to it. The row was blocked
    // in the editor and has to be gone without a new search.
    after = DemoIds(list);
  });
  EXPECT_EQ(after, (std::vector<int>{21602}));
  EXPECT_EQ(One("SELECT CONCAT(PackageName, '|', Barcode, '|', bBlockUp) FROM g_goods_package WHERE PackageID=21601"),
            "小号纸箱(新)|QVBZ21601|1");
}

// Takes the blocked list from no selection through a declined and an accepted question to a
// restore without one, ending with an empty list.
TEST_F(PackagingOnServer, TheRestoreAsksForAMarkedMaterialAndClearsTheMark) {
  Run("GoodsPackageBlockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tab_goods_packageblock_list");
    EXPECT_EQ(DemoIds(list), (std::vector<int>{21603, 21604}));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要取消停用的包装");
    Click(w, L"#btn_blockcancel");
    EXPECT_TRUE(in::Click(Row(list, 21604).child(0)));
    qvview::Pump();
    // Answering no must change nothing, so the same two ids are expected and the question comes
    // again on the next click.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"此包装为默认使用包装，是否取消停用并设置此包装不默认使用?");
    Click(w, L"#btn_blockcancel");
    EXPECT_EQ(DemoIds(list), (std::vector<int>{21603, 21604}));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"此包装为默认使用包装，是否取消停用并设置此包装不默认使用?");
    Click(w, L"#btn_blockcancel");
    EXPECT_EQ(DemoIds(list), (std::vector<int>{21603}));
    // Not the default: restored without a question.
    EXPECT_TRUE(in::Click(Row(list, 21603).child(0)));
    qvview::Pump();
    Click(w, L"#btn_blockcancel");
    EXPECT_TRUE(DemoIds(list).empty());
  });
  // The two flags stand side by side after the id: 21604 began as "21604:11" and ends as
  // "21604:00", both unblocked and unmarked by one restore.
  EXPECT_EQ(Column("SELECT CONCAT(PackageID, ':', bBlockUp, bAutomaticUse) FROM g_goods_package WHERE PackageID IN "
                   "(21603, 21604) ORDER BY PackageID"),
            (std::vector<std::string>{"21603:00", "21604:00"}));
  // Had 21604 kept its mark when it was unblocked, it would be listed here as a second default
  // beside BOX0001.
  EXPECT_EQ(Defaults(), (std::vector<std::string>{"BOX0001"}));
}

// A new material, a change and a restore whose reply is lost are read back from the
// stored row: each done once, told so, and the list shows what is stored.
TEST_F(PackagingOnServer, AChangeWhoseReplyIsLostIsReadBack) {
  // Wraps the fixture's session for the whole test and is armed anew before each of the three
  // changes.
  LostCommitSession lost(&s_);
  Run("GoodsPackageWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tab_goods_package_list");
    InActiveDialog("GoodsNewPackageWindow", [&](htmlayout::CCoolWindow* d) {
      Type(d, L"PackageName", L"断线箱");
      Type(d, L"Barcode", L"QVT-2");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：新建成功");
      // Armed right before the saving click, so that the loss falls on the save and not on the
      // statements that open the editor.
      lost.Arm();
      Click(d, L"#btn_new");
      // Proves that a reply was really lost; without it the case would say nothing about the
      // read-back.
      EXPECT_TRUE(lost.Dropped());
    });
    Click(w, L"#btn_new");
    InActiveDialog("GoodsNewPackageWindow", [&](htmlayout::CCoolWindow* d) {
      Type(d, L"PackageName", L"小号纸箱(断线)");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：修改成功");
      lost.Arm();
      Click(d, L"#btn_new");
      EXPECT_TRUE(lost.Dropped());
    });
    EXPECT_TRUE(in::DoubleClick(Row(list, 21601).child(0)));
    qvview::Pump();
  });
  // The insert had reached the table before its reply was lost. Sending it again blindly would
  // make the count 2 or end in a duplicate barcode refusal.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_package WHERE Barcode='QVT-2' AND PackageName='断线箱'"), "1");
  EXPECT_EQ(One("SELECT PackageName FROM g_goods_package WHERE PackageID=21601"), "小号纸箱(断线)");
  Run("GoodsPackageBlockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tab_goods_packageblock_list");
    EXPECT_TRUE(in::Click(Row(list, 21603).child(0)));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    // Here the loss is tied to a statement by its opening text, so other statements of the restore
    // do not set it off.
    lost.ArmOn("UPDATE g_goods_package SET bBlockUp=0");
    Click(w, L"#btn_blockcancel");
    EXPECT_TRUE(lost.Dropped());
    // 21603 left the list although its reply never arrived; 21604 was not touched and stays
    // blocked.
    EXPECT_EQ(DemoIds(list), (std::vector<int>{21604}));
  });
  EXPECT_EQ(One("SELECT bBlockUp FROM g_goods_package WHERE PackageID=21603"), "0");
}

TEST_F(PackagingOnServer, TheStatisticsCountShippedOrdersAndOpenTheOrdersOfAMaterial) {
  // Counts of the demo materials as "PackageID:count".
  const auto counts = [](htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    const element list = Find(w, L"#tab_goods_package_list");
    for (int id : DemoIds(list)) {
      // A row without the count cell gives "?", which no expected value matches.
      const element cell = Row(list, id).find_first(L"[field=Count1]");
      out.push_back(std::to_string(id) + ":" + qv::WideToUtf8(cell ? cell.text() : L"?"));
    }
    return out;
  };
  std::vector<int> orders;
  Run("GoodsPackageCountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // With the dates the window opens with. The blocked 21603 is counted as well, since its past
    // use does not depend on the block.
    EXPECT_EQ(counts(w), (std::vector<std::string>{"21601:3", "21602:2", "21603:1"}));
    htmlayout::dd_checks_behavior::SetValue(Find(w, L"#sel_shoplist"), json::value(L"2"));
    Click(w, L"#btn_filter");
    // Shop 2 leaves 21601 with one of its three orders. A material without any order in the filter
    // drops out of the list instead of showing 0, as 21603 does.
    EXPECT_EQ(counts(w), (std::vector<std::string>{"21601:1", "21602:2"}));
    // The orders keep to the last filter's shop.
    InActiveDialog("MoneyCommonDetailWindow", [&](htmlayout::CCoolWindow* d) { orders = Ids(Find(d, L"#tb_list")); });
    EXPECT_TRUE(in::DoubleClick(Row(Find(w, L"#tab_goods_package_list"), 21601).child(0)));
    qvview::Pump();
    // One order, in step with the count of 1 shown for the material.
    EXPECT_EQ(orders, (std::vector<int>{21613}));
    // The begin date stays empty from here on, which makes the next click show that the date
    // fields are not consulted.
    SetCtrlText(w, "#sndtime_begin", L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入时间段");
    Click(w, L"#btn_filter");
    // 全部: every date, and the orders of a material too, whatever the date fields say.
    Click(w, L"#btn_selectall");
    // 21601 rises from 3 to 4, as one of its orders lies outside the opening dates, and 21603 is
    // back because the shop no longer limits the list.
    EXPECT_EQ(counts(w), (std::vector<std::string>{"21601:4", "21602:2", "21603:1"}));
    InActiveDialog("MoneyCommonDetailWindow", [&](htmlayout::CCoolWindow* d) { orders = Ids(Find(d, L"#tb_list")); });
    EXPECT_TRUE(in::DoubleClick(Row(Find(w, L"#tab_goods_package_list"), 21601).child(0)));
    qvview::Pump();
    // Four ids for a count of 4. The vector comparison also fixes the order of the list, which is
    // not the order of the ids.
    EXPECT_EQ(orders, (std::vector<int>{21617, 21612, 21611, 21613}));
    Click(w, L"#btn_reset");
    // The reset fills in the begin date that was emptied above.
    EXPECT_FALSE(GetCtrlText(w, "#sndtime_begin", L"").empty());
  });
}

}  // namespace
}  // namespace qvtest
