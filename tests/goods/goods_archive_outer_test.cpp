// The goods archive's outer-system commands on the private MariaDB and its stand-ins:
// the outsourced sync's answer parsed into the error list, the JD upload and update
// with their error rows, and what each command sends.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/common/error_list.h"
#include "db/sql/thread_session.h"
#include "goods/goods_stock/goods_archive_actions.h"
#include "spec_list_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The answer is "total$row@row", with the fields of a row parted by ***. A total that is empty or
// made of digits becomes a first line of its own; without a $ the result is empty, and the caller
// shows the text as it is.
TEST(OuterSyncAnswer, TotalLineThenTheRowsAtMost101) {
  std::wstring many = L"150$";
  for (int i = 0; i < 150; ++i) many += L"仓" + std::to_wstring(i) + L"***C***错@";
  // Takes off the last @, so that the text ends with a row and not with a separator.
  many.pop_back();
  const std::wstring longRow(1500, L'长');
  struct Case {
    const char* what;
    std::wstring message;
    std::vector<std::wstring> lines;  // empty: the whole answer when checked by size below
    // Counts the total line as well: 150 rows give 1 + 101 = 102 lines.
    size_t count;
  } cases[] = {
      {"three rows", L"3$a***1***x@b***2***y@c***3***z",
       {L"总计错误条数：3*** ***", L"a***1***x", L"b***2***y", L"c***3***z"}, 4},
      {"one row without @", L"1$a***1***x", {L"总计错误条数：1*** ***", L"a***1***x"}, 2},
      {"an empty total still counts as digits", L"$a@b", {L"总计错误条数：*** ***", L"a", L"b"}, 3},
      {"a total that is no number: no total line", L"三$a@b", {L"a", L"b"}, 2},
      {"no $: a plain error text", L"仓库停止接单", {}, 0},
      {"150 rows keep the first 101", many, {}, 102},
      {"a row is cut to 1000 characters", L"2$" + longRow + L"@b", {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::wstring> lines = goods_stock::OuterSyncErrorLines(c.message);
    EXPECT_EQ(lines.size(), c.count);
    if (!c.lines.empty()) {
      EXPECT_EQ(lines, c.lines);
    }
  }
  const auto cut = goods_stock::OuterSyncErrorLines(L"2$" + longRow + L"@b");
  // Index 0 is the total line, so the long row is at 1, cut from 1500 characters to 1000.
  EXPECT_EQ(cut.at(1).size(), 1000u);
  const auto first101 = goods_stock::OuterSyncErrorLines(many);
  // After the total line, the rows 仓0 to 仓100 stand at the indexes 1 to 101, so the last one kept
  // is number 100.
  EXPECT_EQ(first101.at(101), L"仓100***C***错");
}

class ArchiveOuter : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    window_ = "GoodsStockWindow";
    StandIns().Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      // Stores a copy of the list, since the cases read it after the command that owned it has
      // ended.
      reports_.push_back(*static_cast<const CErrorList*>(param));
    });
    // Sent() reads the whole log table, so rows of earlier cases must not be in it.
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_log");
    // the outsourced sync runs on a worker, which opens its own session from the login's text
    ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    // a SKU the warehouses refuse: no merchant code
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode='' WHERE SpecID=20302");
  }
  void TearDown() override {
    // The connection opened in SetUp is closed first, and the thread gets the fixture's own
    // session back before the clean-up and the base teardown go on.
    CloseDbConnection();
    SetThreadDbSession(&s_);
    // Gives the SKU back the merchant code that SetUp emptied. The warehouses and fixed answers
    // below must go too, as they would change the replies in later cases.
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode='QB20301-2' WHERE SpecID=20302");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_warehouselist WHERE WarehouseID IN (20390, 20391)");
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer WHERE (Module='outer' AND Method='create_goods') OR "
                          "(Module='wms' AND Method='add_wms_sku')");
    SpecListOnServer::TearDown();
  }
  // The type decides which command concerns the warehouse: the cases use 1 for an outsourced one
  // and 5 for a JD one.
  void AddWarehouse(int id, const char* name, int type) {
    ExecuteWithValues(s_, "INSERT INTO g_cfg_warehouselist (WarehouseID, WarehouseName, WarehouseType, bBlockUp) "
                          "VALUES (:id, :name, :type, 0)",
                      {id, name, type});
  }
  // "module.method args" of the commands sent.
  std::vector<std::string> Sent() {
    // Args is the argument list as logged, so a command without arguments reads
    // "outer.create_goods []". Inside this fixture the name hides the Sent(text) that the provider
    // cases use to look at SQL.
    return Column("SELECT CONCAT(Module, '.', Method, ' ', Args) FROM dev_ext_cmd_log ORDER BY RecID");
  }
  void Pick(const wchar_t* submenu, const wchar_t* item) {
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::Click(Find(w, L"#btn_mnu_all")));
      // A null submenu means that the item stands directly in the main menu; otherwise its submenu
      // has to be opened first.
      if (submenu) {
        EXPECT_TRUE(in::Click(Find(w, submenu)));
      }
      EXPECT_TRUE(in::Click(Find(w, item)));
      qvview::Pump();
    });
  }
  static bool HasRow(const CErrorList& r, const std::wstring& row) {
    // Compares the whole row, so warehouse and error text must match too, but not its place in the
    // list.
    return std::find(r.Rows.begin(), r.Rows.end(), row) != r.Rows.end();
  }
  // Grows by one entry for each list opened; the cases empty it before they expect a new count.
  std::vector<CErrorList> reports_;
};

TEST_F(ArchiveOuter, SyncToOutsourcedWarehousesTellsOrListsWhatTheWarehousesRefused) {
  auto answer = [&](int code, const char* msg) {
    // The old answer is deleted first, so that one answer at a time is in force. The given code
    // goes into the Flag column while Code stays 0: the 99 and 3 below are the command's own
    // result, not a failure to run it.
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND Method='create_goods'");
    ExecuteWithValues(s_, "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) "
                          "VALUES ('outer', 'create_goods', NULL, 0, :code, :msg)",
                      {code, msg});
  };
  // asked first; No sends nothing
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要同步系统内委外仓库的货品到相应的仓库吗");
  Pick(nullptr, L"#mnu_sync_goods_to_outer");
  EXPECT_TRUE(Sent().empty());
  // 99 is told even with a text, and no list opens
  answer(99, "1$x***y***z");
  boxes_.ExpectMessageBox(win::IDYES);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没有未同步的货品需要同步");
  Pick(nullptr, L"#mnu_sync_goods_to_outer");
  // A single entry also confirms that the answer No above sent nothing.
  EXPECT_EQ(Sent(), std::vector<std::string>{"outer.create_goods []"});
  EXPECT_TRUE(reports_.empty());
  // errors: the total line, then the rows
  answer(3, "3$a***1***x@b***2***y@c***3***z");
  boxes_.ExpectMessageBox(win::IDYES);
  Pick(nullptr, L"#mnu_sync_goods_to_outer");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"错误列表");
  EXPECT_EQ(reports_[0].Header, L"仓库名称***商家编码***错误信息");
  EXPECT_EQ(reports_[0].Rows,
            (std::vector<std::wstring>{L"总计错误条数：3*** ***", L"a***1***x", L"b***2***y", L"c***3***z"}));
  // a plain error text is shown and no list opens
  answer(3, "仓库停止接单");
  reports_.clear();
  boxes_.ExpectMessageBox(win::IDYES);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"仓库停止接单");
  Pick(nullptr, L"#mnu_sync_goods_to_outer");
  EXPECT_TRUE(reports_.empty());
  // the stand-in: an outsourced warehouse refuses a SKU without a merchant code
  ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND Method='create_goods'");
  // With no fixed answer left, the refusal comes from this warehouse meeting SKU 20302, whose
  // merchant code SetUp emptied.
  AddWarehouse(20390, "委外演示仓", 1);
  boxes_.ExpectMessageBox(win::IDYES);
  Pick(nullptr, L"#mnu_sync_goods_to_outer");
  ASSERT_EQ(reports_.size(), 1u);
  ASSERT_GE(reports_[0].Rows.size(), 2u);
  // rfind with position 0 tests whether the line starts with this text. The number after it is
  // left open.
  EXPECT_EQ(reports_[0].Rows[0].rfind(L"总计错误条数：", 0), 0u) << qv::WideToUtf8(reports_[0].Rows[0]);
  // The total line and at most 101 rows.
  EXPECT_LE(reports_[0].Rows.size(), 102u);
}

TEST_F(ArchiveOuter, JdUploadAndUpdateSendTheTypeAndListRefusedSkus) {
  // no row: nothing refused
  ExecuteWithValues(s_, "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, bNoRow) "
                        "VALUES ('wms', 'add_wms_sku', NULL, 1)");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要把系统内京东仓储仓库的货品上传到京东仓储吗?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"上传成功");
  Pick(L"#mnu_upload", L"#mnu_sync_goods_to_outerwarehouse_jos");
  // The argument 5 is the type of a JD warehouse, the same value that AddWarehouse gets below.
  EXPECT_EQ(Sent(), std::vector<std::string>{"wms.add_wms_sku [5]"});
  // Without the fixed answer and with a JD warehouse present, the missing merchant code is now
  // reported.
  ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer WHERE Module='wms' AND Method='add_wms_sku'");
  AddWarehouse(20391, "京东仓储演示仓", 5);
  boxes_.ExpectMessageBox(win::IDYES);
  Pick(L"#mnu_upload", L"#mnu_sync_goods_to_outerwarehouse_jos");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"京东仓促货品上传错误列表");
  EXPECT_EQ(reports_[0].Header, L"商家编码***仓库名称***错误信息");
  // The refused SKU has no merchant code of its own, so its row is found under QB20301.
  EXPECT_TRUE(HasRow(reports_[0], L"QB20301***京东仓储演示仓***货品缺少商家编码")) << qv::WideToUtf8(reports_[0].Rows.at(0));

  // one goods: none current is told; the current goods' refused SKU is listed
  reports_.clear();
  // Emptied so that the check below sees the update command without the uploads before it.
  ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_log");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要更新的货品");
  Open([&](htmlayout::CCoolWindow* w) {
    // Unchecks the rows so that no goods is current when the command is first picked; the box must
    // then ask for a choice.
    for (element row : Find(w, L"#goods_list").select_all(L":root > tr:checked")) row.set_state(0, htmlayout::STATE_CHECKED);
    EXPECT_TRUE(in::RightClick(Find(w, L"#goods_list")));
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_sync_goods_to_outerwarehouse")));
    EXPECT_TRUE(in::Click(Find(w, L"#update_outerwarehouse_goods_jos")));
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(2)));
    Type(w, L"#search_item", L"QB20301");
    in::Click(Find(w, L"#btn_search"));
    const element row = Row(Find(w, L"#goods_list"), 20301);
    ASSERT_TRUE(row);
    in::Click(row);
    EXPECT_TRUE(in::RightClick(row));
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_sync_goods_to_outerwarehouse")));
    EXPECT_TRUE(in::Click(Find(w, L"#update_outerwarehouse_goods_jos")));
    qvview::Pump();
  });
  // One command for two picks: the pick without a current goods sent nothing. The arguments are
  // the goods id and the warehouse type.
  EXPECT_EQ(Sent(), std::vector<std::string>{"wms.modify_wms_sku [20301,5]"});
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"京东仓储货品更新错误列表");
  EXPECT_TRUE(HasRow(reports_[0], L"QB20301***京东仓储演示仓***货品缺少商家编码")) << qv::WideToUtf8(reports_[0].Rows.at(0));
  // every SKU with its code: nothing refused
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode='QB20301-2' WHERE SpecID=20302");
  // The JD warehouse is still there, so the success told next comes from the restored merchant
  // code and not from having no warehouse to check.
  reports_.clear();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"更新成功");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(2)));
    Type(w, L"#search_item", L"QB20301");
    in::Click(Find(w, L"#btn_search"));
    const element row = Row(Find(w, L"#goods_list"), 20301);
    ASSERT_TRUE(row);
    in::Click(row);
    EXPECT_TRUE(in::RightClick(row));
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_sync_goods_to_outerwarehouse")));
    EXPECT_TRUE(in::Click(Find(w, L"#update_outerwarehouse_goods_jos")));
    qvview::Pump();
  });
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace qvtest
