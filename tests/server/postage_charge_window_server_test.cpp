// The freight settlement window on the private MariaDB, its statement imported and the
// connection then lost and reopened: the window says the import is to be loaded again, loads it
// when the user agrees, and settles the bills once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/elements/element_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "services/list_import/import_excel.h"
#include "tests/server/import_samples_fixture.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Both tests settle bills from a small sheet written in SetUp and compare the number of dues with
// the count taken there. TearDown reopens the charges, so each test finds them open.
class PostageChargeWindowOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // The process id keeps runs at the same time from sharing a file. The stream below is a
    // temporary, so the sheet is complete and closed before an import reads it.
    sheet_ = std::filesystem::temp_directory_path() / ("qv_postage_" + std::to_string(::getpid()) + ".csv");
    // Two open bills of one company.
    std::ofstream(sheet_) << "物流单号,重量,费用,摘要\nZT32500001,1.0,10.00,\nZT32500002,1.5,13.00,多收\n";
    const std::string path = sheet_.string();
    // Answers the file question with the sheet, also for the second import after the lost
    // connection. The lambda holds its own copy of the path, as it outlives SetUp.
    ListImport::SetImportChoices(PresetImportChoices([path] { return path; }));
    dues_ = Column("SELECT COUNT(*) FROM g_money_due").at(0);
  }
  void TearDown() override {
    ListImport::SetImportChoices({});
    std::filesystem::remove(sheet_);
    // Has to run before the update below, which clears the DueID and CurStatus that this delete
    // looks for.
    s_ << "DELETE FROM g_money_due WHERE DueID IN (SELECT DueID FROM g_money_postagecharge WHERE ChargeID BETWEEN "
          "32500 AND 32505 AND CurStatus=1)";
    // Keeps the part of Summary before the first ';', so "a;b" becomes "a" and a text without ';'
    // stays whole.
    s_ << "UPDATE g_money_postagecharge SET CurStatus=0, DueID=0, ChargeTime=NULL, ImportPostage=0, ImportWeight=0, "
          "ImportSummary='', Summary=SUBSTRING_INDEX(Summary, ';', 1) WHERE ChargeID BETWEEN 32500 AND 32505";
    // Comes last because the statements above still need the session.
    PickerOnServer::TearDown();
  }
  std::filesystem::path sheet_;
  std::string dues_;
};

TEST_F(PostageChargeWindowOnServer, AnImportLostWithItsConnectionIsOfferedAgainAndThenSettled) {
  const wchar_t* const kDone = L"处理完成！";
  {
    // The surrounding block ends this object before the database checks below use the session
    // again.
    LostCommitSession lost(&s_, true);
    Run("MoneyPostageChargeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The boxes are queued in the order they appear: the question first, the result second.
      boxes_.ExpectMessageBox(win::IDYES).Text(L"导入将删除当前列表内的所有记录,确认继续?");
      boxes_.ExpectMessageBox(win::IDOK).Text(kDone);
      in::Click(Find(w, L"#btn_import"));
      qvview::Pump();
      // Zero steps left proves that both boxes really came up.
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
      EXPECT_EQ(Find(w, L"#tb_postage_list").select_all(L"tr[rec_id]").size(), 2u);
      // Copies the total on screen, so the settlement is made for the full sum without a figure
      // written here.
      SetCtrlText(w, "#edt_moneypay", GetCtrlText(w, "#edt_moneytotal"));

      // A waybill looked up as the connection drops; the settlement then reopens it,
      // without the import.
      lost.ArmBeforeOn("WHERE mp.PostID=");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
      // The line break at the end acts as Enter and starts the lookup, whose statement is the one
      // armed above.
      in::TypeText(Find(w, L"#edt_add"), L"ZT32500003\n");
      qvview::Pump();
      EXPECT_TRUE(lost.Dropped());
      // Agreeing runs the import at once, without the question about deleting the list that the
      // first import asked.
      boxes_.ExpectMessageBox(win::IDYES).Text(
          L"网络中断，已重新连接，导入的物流单已失效，请重新导入。是否现在重新导入?");
      boxes_.ExpectMessageBox(win::IDOK).Text(kDone);
      in::Click(Find(w, L"#btn_save"));
      qvview::Pump();
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
      EXPECT_EQ(Find(w, L"#tb_postage_list").select_all(L"tr[rec_id]").size(), 2u) << "imported again";
      // The button's text shows the state: 确定 while the bills are open, 新建 once they are settled.
      // This first click just restored the import; the second one settles.
      EXPECT_EQ(Find(w, L"#btn_save").text(), L"确定") << "nothing settled yet";

      boxes_.ExpectMessageBox(win::IDOK).Text(L"邮资结算,建应付单成功!");
      in::Click(Find(w, L"#btn_save"));
      qvview::Pump();
      EXPECT_EQ(Find(w, L"#btn_save").text(), L"新建");
    });
  }
  // The looked-up waybill failed with the connection, so no more than the two imported bills may
  // change.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(ChargeID, ':', CurStatus) ORDER BY ChargeID) FROM "
                   "g_money_postagecharge WHERE ChargeID BETWEEN 32500 AND 32503"),
            std::vector<std::string>{"32500:1,32501:1,32502:0,32503:0"});
  // One shared DueID and one more row than before show that both bills went into a single due,
  // made once.
  EXPECT_EQ(Column("SELECT COUNT(DISTINCT DueID) FROM g_money_postagecharge WHERE ChargeID IN (32500, 32501)"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(std::stoi(Column("SELECT COUNT(*) FROM g_money_due").at(0)), std::stoi(dues_) + 1);
}

// Declined, the offer leaves the list as it was; a bill cancelled on the reopened
// connection would list the shared table's rows (none), so the offer comes again instead,
// and the statement loaded again settles the bill left.
TEST_F(PostageChargeWindowOnServer, ACancelAfterTheImportWasLostOffersTheImportAgain) {
  const wchar_t* const kDone = L"处理完成！";
  const wchar_t* const kOffer = L"网络中断，已重新连接，导入的物流单已失效，请重新导入。是否现在重新导入?";
  {
    LostCommitSession lost(&s_, true);
    Run("MoneyPostageChargeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDYES).Text(L"导入将删除当前列表内的所有记录,确认继续?");
      boxes_.ExpectMessageBox(win::IDOK).Text(kDone);
      in::Click(Find(w, L"#btn_import"));
      qvview::Pump();
      // Held for the whole test; the second import fills this same table, so the later counts read
      // it again.
      const element list = Find(w, L"#tb_postage_list");
      lost.ArmBeforeOn("WHERE mp.PostID=");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
      in::TypeText(Find(w, L"#edt_add"), L"ZT32500003\n");
      EXPECT_TRUE(lost.Dropped());

      SetCtrlText(w, "#edt_moneypay", GetCtrlText(w, "#edt_moneytotal"));
      // Declining brings no further box and no import.
      boxes_.ExpectMessageBox(win::IDNO).Text(kOffer);
      in::Click(Find(w, L"#btn_save"));
      qvview::Pump();
      EXPECT_EQ(list.select_all(L"tr[rec_id]").size(), 2u) << "declined: the list stays";

      // The checked state marks the bill for the menu command. Charge 32501 is ZT32500002 in the
      // sheet.
      list.find_first(L"tr[rec_id='32501']").set_state(htmlayout::STATE_CHECKED);
      // The cancel itself succeeds on the reopened connection; the offer and the import's result
      // follow from reloading the list.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功!");
      boxes_.ExpectMessageBox(win::IDYES).Text(kOffer);
      boxes_.ExpectMessageBox(win::IDOK).Text(kDone);
      const element cancel = Find(w, L"#menu_postage_cancel");
      // Sent straight to the item, so the menu need not be opened.
      cancel.send_event(htmlayout::MENU_ITEM_CLICK, 0, cancel);
      qvview::Pump();
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
      // The cancelled bill is no open bill now: the import lists it among its refusals.
      auto* errors = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      // If no error list opened, the active window may be w itself or another one, so pointer and
      // title are both checked before anything is destroyed.
      if (errors && errors != w && win::GetWindowTextW(errors->hwnd()) == L"错误列表") {
        EXPECT_NE(Find(errors, L"#list").text().find(L"ZT32500002"), std::wstring::npos);
        // Closes the list so that the test can go on with w, and the pump lets the closing finish.
        win::DestroyWindow(errors->hwnd());
        win::PumpUntilIdle();
      } else {
        ADD_FAILURE() << "no error list of the import";
      }
      // Two bills in the sheet less the cancelled one.
      ASSERT_EQ(list.select_all(L"tr[rec_id]").size(), 1u) << "the bill left, imported again";

      // Copied again, since the total now covers one bill.
      SetCtrlText(w, "#edt_moneypay", GetCtrlText(w, "#edt_moneytotal"));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"邮资结算,建应付单成功!");
      in::Click(Find(w, L"#btn_save"));
      qvview::Pump();
    });
  }
  // A cancelled bill is stored as 2, a settled one as 1, and the untouched ones stay 0.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(ChargeID, ':', CurStatus) ORDER BY ChargeID) FROM "
                   "g_money_postagecharge WHERE ChargeID BETWEEN 32500 AND 32503"),
            std::vector<std::string>{"32500:1,32501:2,32502:0,32503:0"});
  // The bill left makes one due; the cancelled one adds none.
  EXPECT_EQ(std::stoi(Column("SELECT COUNT(*) FROM g_money_due").at(0)), std::stoi(dues_) + 1);
}

}  // namespace
}  // namespace qvtest
