// The repair handling dialog on the private MariaDB with the demo orders 30701-30714
// and the spare parts 30701 (20 in warehouse 1), 30702 (10) and 30703 (none): parts
// added through the SKU picker, the form's checks, the order's state read on the
// locked row at saving, and the parts stock-out that must go with the handling or not
// at all.
#include <gtest/gtest.h>

#include <vector>

#include "aftersales/repair_fixture.h"
#include "db/sql/thread_session.h"
#include "services/goods_utils/picker_params.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class RepairHandleOpOnServer : public RepairOnServer {
 protected:
  void SetUp() override {
    RepairOnServer::SetUp();
    // Tests change these orders in place, which a mark on the highest id can't undo, so the whole
    // rows are kept and put back in TearDown.
    Exec("CREATE TEMPORARY TABLE keep_op_orders AS SELECT * FROM g_repair_list WHERE RepairID BETWEEN 30700 AND 30999");
    lastHandle_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_repair_handlelist");
    partStock_ = Column("SELECT Stock FROM g_stock_spec WHERE RecID IN (30701, 30702) ORDER BY RecID");
    ASSERT_EQ(partStock_.size(), 2u) << "demo 714 not loaded";
    // Notes whether several SKUs may be chosen, then hands over the first prepared list and drops
    // it from the queue. With no list left, SpecVector stays as the dialog passed it.
    standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [this](const StandInRun&, void* param) {
      auto* p = static_cast<SpecPickParams*>(param);
      picked_.push_back(p->bMulti);
      if (!picks_.empty()) {
        *p->SpecVector = picks_.front();
        picks_.erase(picks_.begin());
      }
      // Runs after the choice is made but before the dialog gets control back, which lets a test
      // break something between picking a SKU and reading its data.
      if (onPick_) onPick_();
    });
  }
  void TearDown() override {
    // Tests swap the thread's session for one that fails; it is put back before the cleanup in
    // case a test ended early.
    SetThreadDbSession(&s_);
    Exec("DELETE FROM g_repair_handlelist WHERE RecID>" + lastHandle_);
    // Deleting and inserting again undoes changed columns as well as extra rows in this range of
    // ids.
    Exec("DELETE FROM g_repair_list WHERE RepairID BETWEEN 30700 AND 30999");
    Exec("INSERT INTO g_repair_list SELECT * FROM keep_op_orders");
    Exec("DROP TEMPORARY TABLE keep_op_orders");
    Exec("UPDATE g_stock_spec SET Stock=" + partStock_[0] + " WHERE RecID=30701");
    Exec("UPDATE g_stock_spec SET Stock=" + partStock_[1] + " WHERE RecID=30702");
    // This part has no stock row to begin with, so whatever row a test caused is removed instead
    // of reset.
    Exec("DELETE FROM g_stock_spec WHERE SpecID=30703");
    Exec("DELETE FROM g_stock_positions WHERE SpecID BETWEEN 30701 AND 30703");
    RepairOnServer::TearDown();
  }

  static element Part(htmlayout::CCoolWindow* d, int specId) {
    return Find(d, (L"#tb_goodslist tr[data-SpecID=\"" + std::to_wstring(specId) + L"\"]").c_str());
  }
  // data-SpecID of the parts rows, and which are checked.
  static std::vector<std::pair<int, bool>> Parts(htmlayout::CCoolWindow* d) {
    std::vector<std::pair<int, bool>> out;
    const element list = Find(d, L"#tb_goodslist");
    for (const element& row : list.select_all(L"tr:not(.header)"))
      out.emplace_back(row.get_attribute_int(L"data-SpecID", 0), row.get_state(htmlayout::STATE_CHECKED));
    return out;
  }
  static void Press(htmlayout::CCoolWindow* d, const wchar_t* button) {
    EXPECT_TRUE(in::Click(Find(d, button)));
    qvview::Pump();
  }
  void AddParts(htmlayout::CCoolWindow* d, std::vector<int> specs) {
    picks_.push_back(std::move(specs));
    Press(d, L"#btn_add_goods");
  }
  // A ready form: type 检测维修, a remark, warehouse 1.
  static void Fill(htmlayout::CCoolWindow* d, int warehouse = 1) {
    SetCtrlInt(d, "#sel_handle_type", 30103);
    // The quotes and the percent sign must reach the stored remark unchanged; they would show text
    // being pasted into SQL or used as a format.
    Type(d, L"#edt_remark", L"更换排线'50%'");
    SetCtrlInt(d, "#sel_warehouse", warehouse);
  }
  int Open(int repairId, const std::function<void(htmlayout::CCoolWindow*)>& act) {
    // The window gets the address of this local copy, which lives until Run returns.
    int id = repairId;
    return Run("RepairHandleOpWindow", &id, act);
  }
  // What a save may have written: new handling records, kind-7 stock-outs, log lines.
  std::string Written() {
    // Reads as records|stock-outs|log lines: "1|1|1" is a handling with parts, "1|0|1" one
    // without, and "0|0|0" a save that left nothing behind.
    return One("SELECT CONCAT((SELECT COUNT(*) FROM g_repair_handlelist WHERE RecID>" + lastHandle_ +
               "), '|', (SELECT COUNT(*) FROM g_stock_stockout WHERE StockoutID>" + lastStockout_ +
               "), '|', (SELECT COUNT(*) FROM g_repair_log WHERE RecID>" + lastLog_ + "))");
  }
  std::vector<std::string> PartStock() {
    // The cast drops the decimals, giving "30701:18". A part without a stock row doesn't appear,
    // which is why the expected lists never name 30703.
    return Column("SELECT CONCAT(SpecID, ':', CAST(Stock AS SIGNED)) FROM g_stock_spec WHERE WarehouseID=1 AND SpecID BETWEEN "
                  "30701 AND 30703 ORDER BY SpecID");
  }

  StandInWindows standIns_;
  std::vector<std::vector<int>> picks_;
  std::vector<bool> picked_;
  std::function<void()> onPick_;
  std::string lastHandle_;
  std::vector<std::string> partStock_;
};

TEST_F(RepairHandleOpOnServer, AHandlingFromTheDeskTakesItsPartsOutInOneCheckedStockout) {
  StandInWindows types;
  types.Register("OtherConfigWindow", 1, [](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    // The type editor is asked for list 16 and answers in the same map: the chosen 30104 goes back
    // under select_value and has to end up selected in the dialog.
    EXPECT_EQ(m->get_item("value").get(0), 16);
    m->set_item("select_value", json::value(30104));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修处理成功!");
  Run("RepairHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element row = Row(Find(w, L"#repair_list"), 30702);
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
    // Taken before the handling, so that the check at the end can expect exactly one record more.
    const std::size_t before = Ids(Find(w, L"#handle_his")).size();
    // The steps are set up before #btn_handle is pressed, since that click opens the dialog they
    // run in.
    InActiveDialog("RepairHandleOpWindow", [&](htmlayout::CCoolWindow* d) {
      EXPECT_EQ(GetCtrlText(d, "[field=RepairNO]"), L"BX202600030702");
      EXPECT_EQ(GetCtrlText(d, "[field=FromSN]"), L"SN30702");
      // The history: a record with parts shows them, the revoked one without parts none.
      EXPECT_TRUE(in::Click(Find(d, L"#op_tab [panel=history]")));
      qvview::Pump();
      const element his = Find(d, L"#handle_his");
      EXPECT_EQ(Ids(his), (std::vector<int>{30703, 30702})) << "newest first";
      EXPECT_TRUE(in::Click(Row(his, 30702)));
      qvview::Pump();
      EXPECT_EQ(Ids(Find(d, L"#handle_detail")).size(), 1u);
      EXPECT_TRUE(in::Click(Row(his, 30703)));
      qvview::Pump();
      EXPECT_TRUE(Ids(Find(d, L"#handle_detail")).empty());
      EXPECT_TRUE(in::Click(Find(d, L"#op_tab [panel=parts]")));
      qvview::Pump();

      Press(d, L"#btn_add_repair_type");
      EXPECT_EQ(GetCtrlInt(d, "#sel_handle_type"), 30104) << "the type chosen in the editor";
      AddParts(d, {30701, 30702});
      // Both parts arrive in one choice, and the row added last, 30702, is the checked one.
      EXPECT_EQ(Parts(d), (std::vector<std::pair<int, bool>>{{30701, false}, {30702, true}}));
      EXPECT_EQ(GetCtrlText(d, "#tb_goodslist tr[data-SpecID=\"30702\"] [field=SpecBarCode]"), L"QV30701-DC");
      // Picking 30701 again makes no third row: its count goes from 1 to 2 and the check mark
      // moves to it.
      AddParts(d, {30701});
      EXPECT_EQ(Parts(d), (std::vector<std::pair<int, bool>>{{30701, true}, {30702, false}}))
          << "a SKU again adds to its row";
      EXPECT_EQ(GetElemText(Part(d, 30701), "[field=GoodsCount]"), L"2");
      Type(d, L"#edt_remark", L"更换排线'50%'");
      SetCtrlInt(d, "#sel_warehouse", 1);
      Press(d, L"#btn_save");
      EXPECT_EQ(d->ModalResult, 1);
    });
    Press(w, L"#btn_handle");
    EXPECT_TRUE(in::Click(Row(Find(w, L"#repair_list"), 30702)));
    qvview::Pump();
    EXPECT_EQ(Ids(Find(w, L"#handle_his")).size(), before + 1) << "the desk's list was read again";
  });
  EXPECT_EQ(picked_, std::vector<bool>({true, true})) << "the picker lets several SKUs be chosen";
  const std::string rec = One("SELECT CONCAT_WS('|', HandleType, OperatorID, HandleStatus, Remark, StockoutID) FROM "
                              "g_repair_handlelist WHERE RecID>" + lastHandle_);
  // The stock-out's id is joined last, so the text after the final bar is the id and the rest can
  // be compared as a whole, even though the id isn't known beforehand.
  const std::string stockoutId = rec.substr(rec.rfind('|') + 1);
  EXPECT_EQ(rec.substr(0, rec.rfind('|')), "30104|1|0|更换排线'50%'");
  EXPECT_EQ(One("SELECT CONCAT_WS('|', OperationType, Status, WarehouseID, BillID, TheCause, Remark) FROM "
                "g_stock_stockout WHERE StockoutID=" + stockoutId),
            "7|1|1|30702|保修出库|保修配件出库,保修单号:BX202600030702");
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, 'x', CAST(GoodsCount AS SIGNED)) FROM g_stock_stockoutdetail WHERE StockoutID=" +
                   stockoutId + " ORDER BY SpecID"),
            (std::vector<std::string>{"30701x2", "30702x1"}));
  // The stock starts at 20 and 10; taking out two of 30701 and one of 30702 leaves 18 and 9.
  EXPECT_EQ(PartStock(), (std::vector<std::string>{"30701:18", "30702:9"}));
  EXPECT_EQ(Written(), "1|1|1");
  EXPECT_EQ(One("SELECT LogDetail FROM g_repair_log WHERE RecID>" + lastLog_), "进行保修处理");
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', RepairManID, '|', bChangeNew) FROM g_repair_list WHERE "
                "RepairID=30702"),
            "2|1|0")
      << "the order waits for the desk to finish it";
}

TEST_F(RepairHandleOpOnServer, AChangeNewWithoutPartsStoresTheSerialAndNoStockout) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修处理成功!");
  EXPECT_EQ(Open(30705,
                 [&](htmlayout::CCoolWindow* d) {
                   // Warehouse 0 means none is chosen, which is allowed here because there are no
                   // parts to take out.
                   Fill(d, 0);
                   SetCtrlBool(d, "[field=bChangeNew]", true);
                   // The spaces and the tab around the serial must not be stored: NewSN is
                   // expected to be exactly NEW30705.
                   Type(d, L"[field=NewSN]", L"  NEW30705\t");
                   Press(d, L"#btn_save");
                 }),
            1);
  EXPECT_EQ(One("SELECT CONCAT(bChangeNew, '|', NewSN) FROM g_repair_list WHERE RepairID=30705"), "1|NEW30705");
  // A StockoutID of 0 records that no parts went out, and "[换新]" is added to the typed remark just
  // as it is to the log line.
  EXPECT_EQ(One("SELECT CONCAT(StockoutID, '|', Remark) FROM g_repair_handlelist WHERE RecID>" + lastHandle_),
            "0|更换排线'50%'[换新]");
  EXPECT_EQ(One("SELECT LogDetail FROM g_repair_log WHERE RecID>" + lastLog_), "进行保修处理[换新]");
  EXPECT_EQ(Written(), "1|0|1");
}

TEST_F(RepairHandleOpOnServer, TheFormsChecksStopTheSaveAndPointAtTheBadRow) {
  // The boxes stand in the order of the checks. Each save stops at the first thing wrong, so one
  // defect is mended at a time to reach the next check.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择保修方式");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"换新情况下,请输入换新后的出厂编号!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"配件出库仓库为空!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的货品数量!");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确认删除该行货品?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认删除该行货品?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  soci::session dead;  // never opened: every statement on it fails
  EXPECT_NE(Open(30702,
                 [&](htmlayout::CCoolWindow* d) {
                   SetCtrlInt(d, "#sel_handle_type", 0);
                   Press(d, L"#btn_save");
                   Fill(d, 0);
                   SetCtrlBool(d, "[field=bChangeNew]", true);
                   // Blanks alone count as no serial, so this has to give the same message as an
                   // empty field.
                   Type(d, L"[field=NewSN]", L" \t ");
                   Press(d, L"#btn_save");
                   // Without the exchange no serial is needed, and the save gets as far as the
                   // warehouse, which is still 0 while there are parts to take out.
                   SetCtrlBool(d, "[field=bChangeNew]", false);
                   AddParts(d, {30701, 30702});
                   Press(d, L"#btn_save");
                   SetCtrlInt(d, "#sel_warehouse", 1);
                   // The first row's count cleared; the last added row was the checked one.
                   SetElemText(Part(d, 30701), "[field=GoodsCount]", L"");
                   Press(d, L"#btn_save");
                   // The failed check moved the mark from 30702 to 30701, the row whose count is
                   // empty.
                   EXPECT_EQ(Parts(d), (std::vector<std::pair<int, bool>>{{30701, true}, {30702, false}}));
                   // A double click asks to delete the row just as the button does; the first
                   // answer is No.
                   DoubleClick(Part(d, 30702));
                   EXPECT_EQ(Parts(d).size(), 2u) << "kept on No";
                   Press(d, L"#btn_del_goods");
                   ASSERT_EQ(Parts(d).size(), 1u);
                   EXPECT_EQ(Parts(d)[0].first, 30702) << "the first checked row went";
                   // The session fails only once the picker has answered, so the choice arrives
                   // but the SKU's data can't be read.
                   onPick_ = [&] { SetThreadDbSession(&dead); };
                   AddParts(d, {30703});
                   SetThreadDbSession(&s_);
                   EXPECT_EQ(Parts(d).size(), 1u) << "no empty row for the SKU that could not be read";
                   // -1 means that the dialog hasn't been given a result: none of the refused
                   // saves closed it.
                   EXPECT_EQ(d->ModalResult, -1);
                 }),
            1);
  EXPECT_EQ(Written(), "0|0|0");
}

TEST_F(RepairHandleOpOnServer, TheOrdersStateIsCheckedOnTheLockedRowWhenSaving) {
  soci::session dead;
  // One reason for refusing a save. A null `meanwhile` means that the order was already unfit when
  // the dialog opened; otherwise the order changes behind the open dialog, and only a fresh read
  // at saving can notice it.
  struct Case {
    const char* name;
    int id;
    const char* meanwhile;  // another workstation, while the dialog is open
    bool failServer;
    const wchar_t* told;
  };
  const Case cases[] = {
      {"not in handling", 30711, nullptr, false, L"保修单不是待处理状态"},
      {"frozen", 30704, nullptr, false, L"保修单当前是已冻结状态:等配件到货"},
      {"unregistered", 30701, nullptr, false, L"尚未进行保修处理登记该保修单,无法进行保修处理!"},
      {"another user's", 30703, nullptr, false, L"保修单被别人保修处理登记,登记人:zhangmin"},
      {"taken over meanwhile", 30702, "UPDATE g_repair_list SET RepairManID=2 WHERE RepairID=30702", false,
       L"保修单被别人保修处理登记,登记人:zhangmin"},
      {"finished meanwhile", 30705, "UPDATE g_repair_list SET RepairStatus=3 WHERE RepairID=30705", false,
       L"保修单不是待处理状态"},
      // The session cannot be reopened: that is told once, by the reconnection.
      {"database error", 30705, nullptr, true, L"连接数据库失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
    EXPECT_NE(Open(c.id,
                   [&](htmlayout::CCoolWindow* d) {
                     Fill(d);
                     // Added while the session still works, since reading the SKU needs it; only
                     // the save itself meets the change or the dead session.
                     AddParts(d, {30701});
                     if (c.meanwhile) Exec(c.meanwhile);
                     if (c.failServer) SetThreadDbSession(&dead);
                     Press(d, L"#btn_save");
                     // Put back right after the press, so that the next case opens its dialog on a
                     // working session.
                     SetThreadDbSession(&s_);
                     EXPECT_EQ(Parts(d).size(), 1u) << "the parts stay for another try";
                   }),
              1);
    // Orders 30702 and 30705 are changed by their cases, and 30705 is used again by the last one,
    // so both columns the cases touch are reset from the kept copy each time.
    Exec("UPDATE g_repair_list rl JOIN keep_op_orders k USING(RepairID) SET rl.RepairManID=k.RepairManID, "
         "rl.RepairStatus=k.RepairStatus");
  }
  EXPECT_EQ(Written(), "0|0|0");
  // The stock is compared with the values noted in SetUp: no refused save may have taken a part
  // out.
  EXPECT_EQ(PartStock(), (std::vector<std::string>{"30701:" + partStock_[0], "30702:" + partStock_[1]}));
}

TEST_F(RepairHandleOpOnServer, ARefusedStockoutLeavesNoDocumentRecordOrLog) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修配件出库失败:库存不足，不能出库，单品ID：30703");
  EXPECT_NE(Open(30702,
                 [&](htmlayout::CCoolWindow* d) {
                   Fill(d);
                   // The exchange is filled in as well, so that the refusal must also leave the
                   // order's own row alone, not only the stock and the documents.
                   SetCtrlBool(d, "[field=bChangeNew]", true);
                   Type(d, L"[field=NewSN]", L"NEW30702");
                   // 30701 is in stock and 30703 is not. The refusal names only 30703, yet 30701
                   // must keep its stock too.
                   AddParts(d, {30701, 30703});
                   Press(d, L"#btn_save");
                   EXPECT_EQ(d->ModalResult, -1) << "the dialog stays open";
                   EXPECT_EQ(Parts(d).size(), 2u);
                 }),
            1);
  EXPECT_EQ(Written(), "0|0|0");
  // Written counts the stock-outs but not their lines, so lines left without a document are looked
  // for separately.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockoutdetail WHERE StockoutID>" + lastStockout_), "0");
  EXPECT_EQ(PartStock(), (std::vector<std::string>{"30701:" + partStock_[0], "30702:" + partStock_[1]}));
  EXPECT_EQ(One("SELECT CONCAT(bChangeNew, '|', NewSN) FROM g_repair_list WHERE RepairID=30702"), "0|");

  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数!");
  // An order id of 0 is turned down with a message and ends with 2, so there are no steps to run
  // inside the dialog.
  EXPECT_EQ(Open(0, nullptr), 2);
}

TEST_F(RepairHandleOpOnServer, CancelClosesEachRepairDialogWithoutSaving) {
  int handleId = 30702, stockoutId = 30711;
  json::value stockin = Params(0, 30704);
  // The parameter types differ: two dialogs take a pointer to an int id and the stock-in dialog
  // takes a json map. They travel as void*, so the compiler can't notice a wrong pairing.
  const std::pair<const char*, void*> dialogs[] = {
      {"RepairHandleOpWindow", &handleId}, {"RepairStockoutOpWindow", &stockoutId}, {"RepairStockinOpWindow", &stockin}};
  for (const auto& [name, param] : dialogs) {
    SCOPED_TRACE(name);
    int closedWith = 0;
    EXPECT_EQ(Run(name, param,
                  [&](htmlayout::CCoolWindow* d) {
                    Press(d, L"#btn_cancel");
                    // Read inside the dialog, because closing it through the frame also makes Run
                    // return 2; only the value set right after the click shows that the button did
                    // it.
                    closedWith = d->ModalResult;
                  }),
              2);
    EXPECT_EQ(closedWith, 2) << "closed by 取消 itself";
  }
  EXPECT_EQ(Written(), "0|0|0");
}

}  // namespace
}  // namespace qvtest
