// The goods archive's provider changes on the demo data: the provider chooser (modes,
// search with a quote, blocked providers, list order) and adding and removing the
// chosen providers for the checked goods, all or nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/sql/transaction_guard.h"
#include "goods/goods_stock/goods_archive_actions.h"
#include "services/basic_tools/current_user.h"
#include "platform/base/textfuncs.h"
#include "spec_list_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Fixture for the provider, logistic, barcode and flag cases. They write with SQL on the goods
// 20301 to 20304 and the SKUs 20301 to 20306 and compare what the tables hold afterwards. Goods
// ids and SKU ids overlap in number but are different keys: the SKUs 20301 and 20302 both belong
// to goods 20301, and SKU 20303 to goods 20302.
class ArchiveProviders : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    window_ = "GoodsStockWindow";
  }
  void TearDown() override {
    // The triggers go first. A refusing trigger still in place would also refuse the reset of
    // goods 20302 or the deletion of the pairs below. IF EXISTS lets this run after cases that
    // created none, or that already dropped theirs.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_refuse_provider");
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_refuse_logistic");
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_refuse_flag");
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET UseLogisticID=0, FlagID=0 WHERE GoodsID BETWEEN 20301 AND 20304");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE GoodsID BETWEEN 20301 AND 20304");
    ExecuteWithValues(s_, "DELETE FROM g_goods_provider WHERE SpecID BETWEEN 20301 AND 20306");
    SpecListOnServer::TearDown();
  }
  // "SpecID|ProviderID|Price" of the batch goods' pairs.
  std::vector<std::string> Pairs() {
    // The cast drops the decimals, so a price reads as 35 in the expected text, and the fixed
    // order makes the comparison independent of the order of insertion.
    return Column("SELECT CONCAT(SpecID, '|', ProviderID, '|', CAST(Price AS SIGNED)) FROM g_goods_provider WHERE SpecID BETWEEN "
                  "20301 AND 20306 ORDER BY SpecID, ProviderID");
  }
  // Makes the database itself fail a statement part-way: `when` is the trigger's time and event,
  // `test` an SQL condition on NEW (insert) or OLD (delete). The signal fails the whole statement,
  // which reaches the code under test as a database error. The trigger name is fixed, so a second
  // call needs a DROP TRIGGER first.
  void Refuse(const char* when, const char* test) {
    ExecuteWithValues(s_, std::string("CREATE TRIGGER qv_test_refuse_provider ") + when +
                              " ON g_goods_provider FOR EACH ROW BEGIN IF " + test +
                              " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
  }
  static std::wstring Title(htmlayout::CCoolWindow* w) { return Find(w, L".sys_caption .sys_title").text(); }
  static element Providers(htmlayout::CCoolWindow* w) { return Find(w, L"#provider_list"); }
};

TEST_F(ArchiveProviders, ChooserModesBlockedProvidersAndOrder) {
  struct Case {
    const char* what;
    // Passed in as the first id of the chosen list, where it selects the caption: -1 for adding,
    // -2 for removing, and 5 here for a value that is neither.
    int marker;
    const wchar_t* title;
    std::vector<int> ticked;  // in the order the user ticks them
    // Compared just as equal to 1 or not, so the 2 of the last row means "closed without saving"
    // and no exact value.
    int result;
    bool listOrder;  // the ids come back in the list's order of the active ticked rows
  } cases[] = {
      {"add", -1, L"批量添加货品供货商", {20302, 20301}, 1, true},
      {"remove", -2, L"批量删除货品供货商", {20301}, 1, true},
      {"only blocked providers", -1, L"批量添加货品供货商", {20303}, 1, true},
      {"no marker: default caption, emptied all the same", 5, L"批量修改货品供货商", {}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second value, 77, shows that the whole list is emptied at opening and not just the
    // marker taken off.
    std::vector<int> chosen{c.marker, 77};
    std::vector<int> order;
    std::wstring title;
    // The box is announced before the window runs, because it appears while Run is still busy with
    // the chooser.
    if (c.ticked.empty()) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"没有选择供货商！");
    const int result = Run("GoodsProviderMultiModWindow", &chosen, [&](htmlayout::CCoolWindow* w) {
      title = Title(w);
      EXPECT_TRUE(chosen.empty()) << "emptied at opening";
      // Builds the expected ids by walking the list from top to bottom, not in the order of
      // ticking. In the first case 20302 is ticked before 20301, yet the result must follow the
      // list. The blocked 20303 is left out, so ticking it alone still saves with result 1 and an
      // empty choice.
      for (int id : Ids(Providers(w)))
        if (std::find(c.ticked.begin(), c.ticked.end(), id) != c.ticked.end() && id != 20303) order.push_back(id);
      Tick(Providers(w), c.ticked);
      in::Click(Find(w, L"#btn_save"));
      if (c.ticked.empty()) {
        // Saving with nothing ticked must leave the modal result at -1. The case then closes the
        // window itself, since nothing else would end it.
        EXPECT_EQ(w->ModalResult, -1) << "the chooser stays open";
        CloseThroughFrame(w);
      }
    });
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(result == 1, c.result == 1) << result;
    EXPECT_EQ(chosen, order);
  }
}

TEST_F(ArchiveProviders, SearchBindsTheRawTextSoAQuoteFindsItsProvider) {
  struct Case {
    const wchar_t* text;
    // The exact ids in list order; an empty list means that the search finds nobody.
    std::vector<int> shown;
  } cases[] = {
      {L"雀洛'联合", {20301}},
      {L" P20302 ", {20302}},                // trimmed, by number
      {L"许安", {20302}},                     // by contact
      {L"' OR '1'='1", {}},
      {L"华东", {20302, 20303}},              // the blocked one listed last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    // Starts as -1 so that a window whose steps never ran cannot pass for the row that expects no
    // provider.
    std::vector<int> shown{-1};
    std::vector<int> chosen{-1};
    Run("GoodsProviderMultiModWindow", &chosen, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"#edt_text", c.text);
      in::Click(Find(w, L"#btn_search"));
      shown = Ids(Providers(w));
      CloseThroughFrame(w);
    });
    EXPECT_EQ(shown, c.shown);
    // Takes the last statement with the provider name search and checks that the typed text is not
    // part of its SQL. The text is trimmed before the comparison because the search trims it too:
    // looking for " P20302 " with its spaces would miss a spliced "P20302".
    const auto sent = Sent("ProviderName LIKE");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().sql.find(qv::WideToUtf8(Trim(c.text))), std::string::npos) << "bound, not spliced";
  }
  boxes_.ExpectMessageBox(win::IDOK).Text(L"输入的内容为空!");
  std::vector<int> chosen{-1};
  Run("GoodsProviderMultiModWindow", &chosen, [&](htmlayout::CCoolWindow* w) {
    // Two blanks count as empty after trimming: the user is told, and the list stays as it was
    // instead of being searched.
    Type(w, L"#edt_text", L"  ");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_GE(Ids(Providers(w)).size(), 5u) << "the full list stays";
    CloseThroughFrame(w);
  });
}

// From the archive: three goods checked, one provider found by its quoted name.
TEST_F(ArchiveProviders, AddFromTheArchiveGivesActiveSkusOfActiveGoodsOnly) {
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"添加成功!");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(2)));
    Type(w, L"#search_item", L"QB203");
    in::Click(Find(w, L"#btn_search"));
    Tick(Find(w, L"#goods_list"), {20301, 20302, 20303});
    // The chooser's steps are handed over before the menu item is picked, because the pick is what
    // opens the chooser.
    InActiveDialog("GoodsProviderMultiModWindow", [](htmlayout::CCoolWindow* d) {
      Type(d, L"#edt_text", L"雀洛'联合");
      in::Click(Find(d, L"#btn_search"));
      Tick(Providers(d), {20301});
      in::Click(Find(d, L"#btn_save"));
    });
    PickMenu(w, L"#btn_mnu_all", L"#mnu_add_provider");
  });
  // Three goods are checked but the three pairs come from two of them: goods 20301 gives the SKUs
  // 20301 and 20302, goods 20302 gives SKU 20303. The checked goods 20303 adds no pair.
  EXPECT_EQ(Pairs(), (std::vector<std::string>{"20301|20301|0", "20302|20301|0", "20303|20301|0"}));
}

TEST_F(ArchiveProviders, AddAndRemoveAreAllOrNothing) {
  // A pair that exists beforehand, with a price of its own: it must survive both the refused add
  // and the successful one with 35 unchanged.
  ExecuteWithValues(s_, "INSERT INTO g_goods_provider (ProviderID, SpecID, Price, bBlockUp) VALUES (20302, 20301, 35, 0)");
  // A second provider refused: the first one's pairs are not kept either.
  Refuse("BEFORE INSERT", "NEW.ProviderID=20302 AND NEW.SpecID=20303");
  // Provider 20301 meets no refusal, and provider 20302 fails at SKU 20303. What was inserted
  // before that must be gone, which leaves just the pair made above.
  EXPECT_ANY_THROW(goods_stock::AddProviders(s_, {20301, 20302, 20304}, {20301, 20302}));
  EXPECT_EQ(Pairs(), std::vector<std::string>{"20301|20302|35"});
  ExecuteWithValues(s_, "DROP TRIGGER qv_test_refuse_provider");
  // Existing pairs keep their price; the stopped goods 20304 gets nothing.
  goods_stock::AddProviders(s_, {20301, 20302, 20304, 0}, {20301, 20302});
  // Three SKUs times two providers give six pairs: the old one keeps 35 and the five new ones
  // start at price 0. The goods id 0 in the call adds nothing and does no harm.
  const std::vector<std::string> added{"20301|20301|0", "20301|20302|35", "20302|20301|0", "20302|20302|0",
                                       "20303|20301|0", "20303|20302|0"};
  EXPECT_EQ(Pairs(), added);

  // SKU 20303 belongs to the second goods, so the refusal comes after the first goods' pairs have
  // been deleted.
  Refuse("BEFORE DELETE", "OLD.SpecID=20303");
  std::vector<int> progress;
  EXPECT_ANY_THROW(goods_stock::RemoveProviders(s_, {20301, 20302}, {20302}, [&](int p) { progress.push_back(p); }));
  EXPECT_EQ(Pairs(), added) << "the first goods' removal is rolled back";
  ExecuteWithValues(s_, "DROP TRIGGER qv_test_refuse_provider");
  // The refused run may have reported progress before it failed; without this its values would
  // stand in front of those checked below.
  progress.clear();
  goods_stock::RemoveProviders(s_, {20301, 20302, 20303}, {20302}, [&](int p) { progress.push_back(p); });
  EXPECT_EQ(Pairs(), (std::vector<std::string>{"20301|20301|0", "20302|20301|0", "20303|20301|0"}));
  // One report after each goods, as a whole percentage rounded down: 100/3 is 33, 200/3 is 66,
  // then 100. Goods 20303 counts as a step although it has no pair to remove.
  EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
}

TEST_F(ArchiveProviders, DesignatedLogisticsLogsTheOldCompanyAndLandsTogether) {
  // Puts the goods rows and then the log summaries into one list, so a single comparison covers
  // both tables. The log follows RecID, the order of writing, and rows from earlier steps of the
  // case stay in it.
  auto state = [&] {
    auto v = Column("SELECT CONCAT(GoodsID, '|', UseLogisticID) FROM g_goods_goodslist WHERE GoodsID IN (20301, 20302) "
                    "ORDER BY GoodsID");
    for (const std::string& l : Column("SELECT CONCAT(GoodsID, '|', Summary) FROM g_goods_editlog WHERE GoodsID IN "
                                       "(20301, 20302) ORDER BY RecID"))
      v.push_back(l);
    return v;
  };
  // From the context menu: one goods that had none.
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"修改完成");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(2)));
    Type(w, L"#search_item", L"QB20301");
    in::Click(Find(w, L"#btn_search"));
    element row = Row(Find(w, L"#goods_list"), 20301);
    // A failed ASSERT leaves just this lambda, not the case. It keeps the clicks below from
    // working on a missing row.
    ASSERT_TRUE(row);
    in::Click(row);
    EXPECT_TRUE(in::RightClick(row));
    EXPECT_TRUE(in::Click(Find(w, L"#logistic")));
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_modify_logistic_batch_used > li[value='20101']")));
    qvview::Pump();
  });
  EXPECT_EQ(state(), (std::vector<std::string>{"20301|20101", "20302|0", "20301|指定物流:“无” 为 “雀洛专送”"}));
  // Several goods: the batch wording and each goods' own old company.
  goods_stock::SetDesignatedLogistic(s_, {20301, 20302}, 0, L"无", 1);
  // The single change's log row is still there, followed by one batch row for each goods. Goods
  // 20302 had no company and gets none, yet it is logged as well.
  EXPECT_EQ(state(), (std::vector<std::string>{"20301|0", "20302|0", "20301|指定物流:“无” 为 “雀洛专送”",
                                               "20301|批量修改指定物流 “雀洛专送” 为 “无”",
                                               "20302|批量修改指定物流 “无” 为 “无”"}));
  // A refused update leaves no log row either.
  const auto before = state();
  // Refuses goods 20302 alone, so goods 20301 may already be changed when the error comes.
  // Comparing with `before` shows that neither its new company nor a log row is kept.
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_refuse_logistic BEFORE UPDATE ON g_goods_goodslist FOR EACH ROW BEGIN IF "
                    "NEW.GoodsID=20302 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
  EXPECT_ANY_THROW(goods_stock::SetDesignatedLogistic(s_, {20301, 20302}, 20101, L"雀洛专送", 1));
  EXPECT_EQ(state(), before);
}

// A designated logistic or a flag whose commit reply is lost is read back from the goods
// row: done once with its log row, and told so.
TEST_F(ArchiveProviders, ALogisticOrFlagWhoseCommitReplyIsLostIsReadBack) {
  struct Case {
    // Also selects the way the change is made below: "logistic" goes through the context menu, the
    // other through the flag box.
    const char* what;
    std::string read, stored, log;
  } cases[] = {
      {"logistic", "SELECT UseLogisticID FROM g_goods_goodslist WHERE GoodsID=20301", "20101",
       "20301|指定物流:“无” 为 “雀洛专送”"},
      {"flag", "SELECT FlagID FROM g_goods_goodslist WHERE GoodsID=20301", "20101", "20301|添加标记：畅销"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both rounds start without company, flag or log rows; otherwise the log row of the first
    // round would appear in the second one's check.
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET UseLogisticID=0, FlagID=0 WHERE GoodsID BETWEEN 20301 AND 20304");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE GoodsID BETWEEN 20301 AND 20304");
    {
      // Lives in a block of its own, so it has ended before the stored values are read.
      LostCommitSession lost(&s_);
      Open([&](htmlayout::CCoolWindow* w) {
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(2)));
        Type(w, L"#search_item", L"QB20301");
        in::Click(Find(w, L"#btn_search"));
        element row = Row(Find(w, L"#goods_list"), 20301);
        ASSERT_TRUE(row);
        if (std::string(c.what) == "logistic") {
          in::Click(row);
          boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
          // Armed after the search and right before the change, so that the reply which gets lost
          // is the one to the change's own commit.
          lost.Arm();
          EXPECT_TRUE(in::RightClick(row));
          EXPECT_TRUE(in::Click(Find(w, L"#logistic")));
          EXPECT_TRUE(in::Click(Find(w, L"#mnu_modify_logistic_batch_used > li[value='20101']")));
        } else {
          Tick(Find(w, L"#goods_list"), {20301});
          boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：标记已设置");
          lost.Arm();
          EXPECT_TRUE(in::ChooseOption(Find(w, L"#set_flag"), json::value(20101)));
        }
        qvview::Pump();
        // Proves that a reply was really dropped and the case did not pass on an ordinary save.
        EXPECT_TRUE(lost.Dropped());
      });
    }
    EXPECT_EQ(Column(c.read), std::vector<std::string>{c.stored});
    // Exactly one log row: a change repeated after the reconnect would have left a second one.
    EXPECT_EQ(Column("SELECT CONCAT(GoodsID, '|', Summary) FROM g_goods_editlog WHERE GoodsID BETWEEN 20301 AND 20304"),
              std::vector<std::string>{c.log});
  }
}

TEST_F(ArchiveProviders, BarcodesFromMerchantCodesAreForAdminAndAllOrNothing) {
  // CREATE TRIGGER fails on a name that exists, so one left by a run that broke off is removed
  // first.
  ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_refuse_barcode");
  auto barcodes = [&] {
    // The left join keeps a SKU without a barcode row and shows it as "-". The SKU's own barcode
    // and its barcode rows are listed side by side because the command writes both tables.
    return Column("SELECT CONCAT(gs.SpecID, '|', gs.Barcode, '|', IFNULL(GROUP_CONCAT(b.Barcode), '-')) FROM "
                  "g_goods_goodsspec gs LEFT JOIN g_goods_barcode b ON b.SpecID=gs.SpecID WHERE gs.SpecID IN (20101, "
                  "20301) GROUP BY gs.SpecID ORDER BY gs.SpecID");
  };
  const auto before = barcodes();
  // The rest of the case compares with this state, so it stops here if the demo data differ.
  ASSERT_EQ(before, (std::vector<std::string>{"20101|6900000020101|6900000020101", "20301|6900000020301|-"}));
  auto pick = [&] {
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::Click(Find(w, L"#btn_mnu_all")));
      EXPECT_TRUE(in::Click(Find(w, L"#mnu_barcode")));
      EXPECT_TRUE(in::Click(Find(w, L"#mnu_mdy_specbarcode")));
      qvview::Pump();
    });
  };
  // The login name is compared exactly.
  CurrentUserRecord other = BasicTools::GetCurrentUser();
  other.UserName = L"Admin";
  BasicTools::SetCurrentUser(other);
  // One box and no question: the wrong login name is turned away before any confirmation.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"由于此操作将对所有货品进行条码设置并且过程不可逆，\n请使用admin账户进行操作！");
  pick();
  other.UserName = L"admin";
  BasicTools::SetCurrentUser(other);
  // The barcode rows refused after the SKUs were updated: no barcode changed.
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_refuse_barcode BEFORE INSERT ON g_goods_barcode FOR EACH ROW BEGIN IF "
                    "NEW.SpecID=20301 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
  // The boxes come in this order: two questions, both answered Yes, and then the error from the
  // refused barcode row.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要将所有货品的条码设置为货品编码吗？\n(请谨慎使用此操作！)");
  boxes_.ExpectMessageBox(win::IDYES).Text(
      L"此操作将会对所有货品进行处理，错误使用可能导致严重后果！\n所有商品的默认条码都将被商家编码取代！是否继续？\n(请谨慎使用此"
      L"操作！操作不可逆！)");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  pick();
  EXPECT_EQ(barcodes(), before);
  ExecuteWithValues(s_, "DROP TRIGGER qv_test_refuse_barcode");
  // Run inside a transaction of the case's own, which is rolled back: every goods of
  // the shared database would otherwise lose its barcodes.
  {
    CTransactionGuard outer(&s_);
    goods_stock::CopyMerchantCodesToBarcodes(s_);
    // Read on the same session, so the uncommitted result is visible. SKU 20101's barcode row is
    // replaced, not joined by a second one. SKU 20301 keeps its barcode and gains the row it
    // lacked.
    EXPECT_EQ(barcodes(), (std::vector<std::string>{"20101|QA20101-1|QA20101-1", "20301|6900000020301|6900000020301"}));
    outer.Rollback();
  }
  EXPECT_EQ(barcodes(), before);
}

TEST_F(ArchiveProviders, FlagsGoRowByRowWithTheirLogRows) {
  auto state = [&] {
    auto v = Column("SELECT CONCAT(GoodsID, '|', FlagID) FROM g_goods_goodslist WHERE GoodsID BETWEEN 20301 AND 20303 "
                    "ORDER BY GoodsID");
    for (const std::string& l : Column("SELECT CONCAT(GoodsID, '|', Summary) FROM g_goods_editlog WHERE GoodsID BETWEEN "
                                       "20301 AND 20303 ORDER BY RecID"))
      v.push_back(l);
    return v;
  };
  struct Shown {
    std::wstring colour, title, flag;
  };
  // Sets the flag on the three goods through the window and returns what their rows show
  // afterwards, in the order 20301, 20302, 20303. The texts are copied while the window is still
  // open.
  auto flag = [&](int value) {
    std::vector<Shown> shown;
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(2)));
      Type(w, L"#search_item", L"QB203");
      in::Click(Find(w, L"#btn_search"));
      const element list = Find(w, L"#goods_list");
      Tick(list, {20301, 20302, 20303});
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#set_flag"), json::value(value)));
      qvview::Pump();
      for (int id : {20301, 20302, 20303}) {
        const element r = Row(list, id);
        shown.push_back({r.get_style_attribute(L"background-color"), r.get_attribute(L"title", L""),
                         r.get_attribute(L"data-FlagID", L"")});
      }
    });
    return shown;
  };
  std::vector<Shown> shown = flag(20101);
  EXPECT_EQ(state(), (std::vector<std::string>{"20301|20101", "20302|20101", "20303|20101", "20301|添加标记：畅销",
                                               "20302|添加标记：畅销", "20303|添加标记：畅销"}));
  // Stops the case before the fixed indexes below could read past a short list.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].title, L"畅销");
  EXPECT_EQ(shown[2].flag, L"20101");
  EXPECT_FALSE(shown[2].colour.empty());
  // Cleared so that the next check sees just the log rows of clearing the flag.
  ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE GoodsID BETWEEN 20301 AND 20304");
  // The second goods refused: the first keeps its cleared flag and log row.
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_refuse_flag BEFORE UPDATE ON g_goods_goodslist FOR EACH ROW BEGIN IF "
                    "NEW.GoodsID=20302 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  shown = flag(0);
  // Unlike the designated company, flags are kept goods by goods. 20301 is done and logged, 20302
  // is refused, and 20303 still has its flag although no trigger guards it, so the run stopped at
  // the refusal. Clearing logs the same wording with an empty flag name.
  EXPECT_EQ(state(), (std::vector<std::string>{"20301|0", "20302|20101", "20303|20101", "20301|添加标记："}));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].flag, L"0");
  EXPECT_EQ(shown[0].title, L"");
  EXPECT_EQ(shown[1].flag, L"20101") << "a refused row keeps what it showed";
}

}  // namespace
}  // namespace qvtest
