// The purchase-return editor's other ways in: the sample sheet through the real sheet
// reader, an arrival order, stock checks, the catalogue pickers, the reset after
// "新建" and the change log of header changes and added lines, on the demo data.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/common/error_list.h"
#include "app/common/list_io.h"
#include "purchase/purchase_order_fixture.h"
#include "services/list_import/import_excel.h"
#include "server/lost_commit_session.h"
#include "services/purchase_utils/purchase_params.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class PurchaseReturnSources : public PurchaseOrderOnServer {
 protected:
  // The demo goods are unblocked for the test and blocked again in TearDown. IFNULL makes the mark
  // "0" for an empty table, so the later "greater than" deletes still work.
  void SetUp() override {
    PurchaseOrderOnServer::SetUp();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 27101 AND 27104");
    lastReturn_ = One("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_return");
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_purchasereturn_log");
    SetWholeCounts(false);
  }
  // The import function and choices are set through static calls and would outlast the test, so
  // they are reset first. Removing the sheet with an error code keeps tests that never copied one
  // from throwing. Barcode and detail rows go before the returns they belong to.
  void TearDown() override {
    SetImportExcelFileFunction(nullptr);
    ListImport::SetImportChoices({});
    std::error_code ec;
    std::filesystem::remove(sheetPath_, ec);
    const std::string newer = " WHERE OrderID>" + lastReturn_;
    Exec("DELETE FROM g_purchasereturn_log WHERE RecID>" + lastLog_);
    Exec("DELETE FROM g_purchase_returnbarcode" + newer);
    Exec("DELETE FROM g_purchase_returndetail" + newer);
    Exec("DELETE FROM g_purchase_return" + newer);
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 27101 AND 27104");
    PurchaseOrderOnServer::TearDown();
  }
  // A stand-in left open (the error list is modeless) would keep the editor from being
  // closed after the step: both are closed here.
  int OpenReturn(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    // Returns the editor's own result, which tests compare: 1 after a stored edit, 2 when the save
    // was refused because the return had changed.
    return Run("PurchaseReturnWindow", param, [this, act](htmlayout::CCoolWindow* w) {
      act(w);
      for (const StandInRun& r : standIns_.Runs())
        if (r.hwnd && win::IsWindow(r.hwnd)) win::DestroyWindow(r.hwnd);
      standIns_.ClearRuns();
      // A ModalResult of -1 means that the step did not end the editor itself. The close is
      // posted, not sent, so it is handled after this callback has returned.
      if (w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }
  // Picks supplier 27101 and warehouse 1, then pumps messages so that the editor has reacted
  // before the next step.
  static void ChooseHeader(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(27101)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_ware"), json::value(1)));
    qvview::Pump();
  }
  // Joins the shown texts as count|price|discount|amount, for example "5|7.50|1.00|37.5000". The
  // number of decimals is part of the comparison and differs between the ways a line came in.
  static std::wstring Figures(htmlayout::CCoolWindow* w, int spec) {
    const element l = Line(w, spec);
    return CellOf(l, L"num") + L"|" + CellOf(l, L"Price") + L"|" + CellOf(l, L"PriceDis") + L"|" +
           CellOf(l, L"Amount");
  }
  // Starts at child 1, past the panel's first child, which is not a tally row. Each row adds
  // "barcode=count;", and a missing or empty panel gives an empty string.
  static std::wstring Tallies(htmlayout::CCoolWindow* w) {
    std::wstring out;
    const element panel = Find(w, L"#tab_goodsbarcode_list");
    for (unsigned i = 1; panel && i < panel.children_count(); ++i)
      out += CellOf(panel.child(i), L"BarCode") + L"=" + CellOf(panel.child(i), L"CheckCount") + L";";
    return out;
  }
  // Takes the highest id as the newest return, so it must be called before another return is
  // inserted.
  std::string LastReturn() { return One("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_return"); }
  // A pending return of two pieces of SKU 27101 at 7.5.
  std::string PendingReturn() {
    Exec("INSERT INTO g_purchase_return (OrderNO, ProviderID, WarehouseID, MoneyTotal, CurStatus, RegOperatorID, "
         "RegDate) VALUES ('CT-EDIT', 27101, 1, 15, 0, 1, NOW())");
    // Read straight after the insert, because the detail line needs the new id. The header's total
    // of 15 matches that line: 2 x 7.5 x 1.
    const std::string id = LastReturn();
    Exec("INSERT INTO g_purchase_returndetail (OrderID, SpecID, GoodsCount, Price, PriceDis, Amount) VALUES (" + id +
         ", 27101, 2, 7.5, 1, 15)");
    return id;
  }
  // Sorted by SKU so that the text does not depend on row order. Counts keep their stored
  // decimals, as in "27101=5.0000".
  std::string Counts(const std::string& id) {
    return One("SELECT GROUP_CONCAT(CONCAT(SpecID, '=', CAST(GoodsCount AS CHAR)) ORDER BY SpecID) FROM "
               "g_purchase_returndetail WHERE OrderID=" + id);
  }

  // The process id in the name keeps test processes running side by side from sharing one sheet.
  std::filesystem::path sheetPath_ =
      std::filesystem::temp_directory_path() / ("qv-return-import-" + std::to_string(::getpid()) + ".csv");
  StandInWindows standIns_;
  std::string lastReturn_, lastLog_;
};

// Covers good rows, repeated rows and refused rows in one run. The import works on a copy of the
// demo sheet, which TearDown deletes.
TEST_F(PurchaseReturnSources, TheSampleSheetReplacesTheLinesAndListsItsRefusals) {
  std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "server/demo-imports/purchase_return_goods.csv",
                             sheetPath_, std::filesystem::copy_options::overwrite_existing);
  ListImport::ImportChoices c;
  // Answers in place of the file dialog: the copied sheet, first worksheet.
  c.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(sheetPath_.string());
    *sheet = 0;
    return true;
  };
  // Answers in place of the column dialog by matching the sheet's headings to the preset columns.
  // Headings reported as missing are not looked at here.
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return true;
  };
  std::vector<std::wstring> refused;
  // Copies the rows out while the list handed to the window is at hand; the checks run after the
  // editor has closed.
  standIns_.Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    if (auto* list = static_cast<CErrorList*>(param)) refused.insert(refused.end(), list->Rows.begin(), list->Rows.end());
  });
  boxes_.ExpectMessageBox(win::IDYES).Text(L"导入货品将清空当前已录入内容，是否继续？");
  // A sheet with refused rows ends in the error list, without "导入成功".
  std::vector<int> ids;
  std::wstring towel, cup, tallies, total;
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    ListImport::InstallListImport();
    ListImport::SetImportChoices(c);
    ChooseHeader(w);
    // Gives the editor a line before the import. That line is what the question about clearing the
    // entered content refers to, and its barcode must be gone from the tallies afterwards.
    Scan(w, L"6927100000011");
    in::Click(Find(w, L"#btn_import"));
    qvview::Pump();
    ids = LineIds(w);
    towel = Figures(w, 27101);
    cup = Figures(w, 27102);
    tallies = Tallies(w);
    total = Text(w, "#goods_count");
  });
  EXPECT_EQ(ids, (std::vector<int>{27101, 27102}));
  // QR27101 twice: 2 and the whole 3 of 3.6; the row without price and discount: 0.00 and 1.00.
  EXPECT_EQ(towel, L"5|7.50|1.00|37.5000");
  EXPECT_EQ(cup, L"1|0.00|1.00|0.0000");
  // The scanned code went with the old lines; the towel is booked on its default barcode.
  EXPECT_EQ(tallies, L"6927100000001=5;");
  EXPECT_EQ(total, L"37.5000");
  ASSERT_EQ(refused.size(), 2u);
  // The last field of a refused row is the reason and the first is the merchant code from the
  // sheet.
  EXPECT_EQ(SplitErrorListLine(refused[0]).back(), L"未找到该商家编码对应的单品");
  EXPECT_EQ(SplitErrorListLine(refused[0]).front(), L"QR-NONE");
  EXPECT_EQ(SplitErrorListLine(refused[1]).back(), L"数量、单价或折扣不是数字");
}

TEST_F(PurchaseReturnSources, AnArrivalOrderReplacesTheLinesAndIsStoredWithTheReturn) {
  // Plays the order picker: it checks the Type it is called with and writes the chosen id and
  // number back into the caller's json object.
  standIns_.Register("PurchaseAOrderSelectWindow", 1, [](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    EXPECT_EQ(m->get_item("Type").get(0), 1);
    m->set_item("AOrderID", json::value(27101));
    m->set_item("AOrderNO", json::value(L"DH27101"));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建成功");
  std::vector<int> ids;
  std::wstring towel, cup, number, tallies, provider;
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    Scan(w, L"");
    in::Click(Find(w, L"#btn_get_order"));
    qvview::Pump();
    ids = LineIds(w);
    towel = Figures(w, 27101);
    cup = Figures(w, 27102);
    number = Text(w, "#edt_orderno") + L"|" + Text(w, "#goods_count");
    tallies = Tallies(w);
    // Taken before ChooseHeader, to show that the arrival order leaves the supplier unchosen. The
    // header must then be filled in by hand before the save.
    provider = std::to_wstring(GetCtrlInt(w, "#sel_provider", 0));
    ChooseHeader(w);
    Save(w);
  });
  // Only the stocked-in lines whose SKU is on the purchase order.
  EXPECT_EQ(ids, (std::vector<int>{27101, 27102}));
  // Amount is count x price x discount: 8 x 7.5 x 1 = 60 here and 4 x 15 x 0.9 = 54 for the cup,
  // together the 114 shown and stored as the total.
  EXPECT_EQ(towel, L"8.0000|7.5000|1.0000|60.0000");
  EXPECT_EQ(cup, L"4.0000|15.0000|0.9000|54.0000");
  EXPECT_EQ(number, L"DH27101|114.0000");
  EXPECT_EQ(tallies, L"6927100000001=8;");
  EXPECT_EQ(provider, L"0");
  EXPECT_EQ(One("SELECT CONCAT(AOrderID, '|', CAST(MoneyTotal AS CHAR)) FROM g_purchase_return WHERE OrderID=" +
                LastReturn()),
            "27101|114.0000");
}

TEST_F(PurchaseReturnSources, StockChecksAddTheirCountsToTheLines) {
  // These are ids of stock checks, not SKUs, although the numbers are the same; the query checked
  // at the end looks them up.
  standIns_.Register("StockCheckSpecSelcetWindow", 1, [](const StandInRun&, void* param) {
    if (auto* ids = static_cast<std::vector<int>*>(param)) *ids = {27101, 27102};
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"引用计数单完成");
  std::wstring towel, cup, tallies;
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseHeader(w);
    Scan(w, L"6927100000011");
    in::Click(Find(w, L"#btn_get_stockcheckorder"));
    qvview::Pump();
    towel = Figures(w, 27101);
    cup = Figures(w, 27102);
    tallies = Tallies(w);
  });
  // Both checks counted the towel (2 + 3) on top of the scanned one.
  EXPECT_EQ(towel, L"6.0000|7.5000|1.0000|45.0000");
  EXPECT_EQ(cup, L"1.0000|0.0000|1.0000|0.0000");
  // The scan stays on its own barcode and the checks' 2 + 3 go to the default one, so the tallies
  // add up to the line's 6.
  EXPECT_EQ(tallies, L"6927100000011=1;6927100000001=5;");
  const auto sent = Sent("g_stock_checkspec_detail");
  // Both checks are read with a single statement. The search text includes the blank after the
  // bracket, so it depends on how the list is built.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].sql.find("IN ( 27101,27102)"), std::string::npos);
}

TEST_F(PurchaseReturnSources, PickersSetTheHeaderAndNewClearsAllButTheWarehouse) {
  // Serves both pickers: Type 3 gets supplier 27101, any other type gets warehouse 1.
  standIns_.Register("BaseSettingWindow", 1, [](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    EXPECT_EQ(m->get_item("bGetData").get(0), 1);
    m->set_item("OperationID", json::value(m->get_item("Type").get(0) == 3 ? 27101 : 1));
  });
  // The flag editor, left with 取消.
  bool flagEditor = false;
  // The result 2 stands for leaving the window by cancel; the flag just proves that it was opened.
  standIns_.Register("FlagWindow", 2, [&](const StandInRun&, void*) { flagEditor = true; });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建成功");
  std::wstring picked, saved, reset, firstNumber, nextNumber;
  OpenReturn(nullptr, [&](htmlayout::CCoolWindow* w) {
    firstNumber = Text(w, "[field=OrderNO]");
    in::Click(Find(w, L"#add_flag"));
    qvview::Pump();
    in::Click(Find(w, L"#add_provider"));
    qvview::Pump();
    in::Click(Find(w, L"#add_ware"));
    qvview::Pump();
    // Read before anything is scanned, so the changed mark can only come from the header picks.
    picked = std::to_wstring(GetCtrlInt(w, "#sel_provider", 0)) + L"|" + std::to_wstring(GetCtrlInt(w, "#sel_ware", 0)) +
             L"|" + Find(w, L"#purchase_new").get_attribute(L"changed", L"-");
    Scan(w, L"6927100000003");
    SetCtrlText(w, "[field=OrderRemark]", L"先退一批");
    Save(w);
    saved = Find(w, L"#btn_save").text() + L"|" + std::to_wstring(LineIds(w).size());
    // After the first save the same button reads 新建, and pressing it again clears the editor
    // instead of storing. That is why one success box is expected for two calls.
    Save(w);
    reset = Find(w, L"#btn_save").text() + L"|" + std::to_wstring(LineIds(w).size()) + L"|" +
            std::to_wstring(GetCtrlInt(w, "#sel_provider", 0)) + L"|" + std::to_wstring(GetCtrlInt(w, "#sel_ware", 0)) +
            L"|" + Text(w, "#goods_count") + L"|" + GetCtrlText(w, "[field=OrderRemark]", L"") + L"|" + Tallies(w);
    nextNumber = Text(w, "[field=OrderNO]");
  });
  EXPECT_TRUE(flagEditor);
  EXPECT_EQ(picked, L"27101|1|true");
  // Shown as stored: the pack's two members.
  EXPECT_EQ(saved, L"新建|2");
  // In order: button, lines, supplier, warehouse, total, remark, tallies. The supplier falls back
  // to 0 while the warehouse stays 1.
  EXPECT_EQ(reset, L"保存|0|0|1|0.0000||");
  EXPECT_FALSE(firstNumber.empty());
  EXPECT_NE(nextNumber, firstNumber);
}

TEST_F(PurchaseReturnSources, TheChangeLogNamesTheWarehouseAndAnAddedLine) {
  Exec("INSERT INTO g_purchase_return (OrderNO, ProviderID, WarehouseID, MoneyTotal, CurStatus, RegOperatorID, "
       "RegDate) VALUES ('CT-LOG', 27101, 1, 15, 0, 1, NOW())");
  const std::string id = LastReturn();
  Exec("INSERT INTO g_purchase_returndetail (OrderID, SpecID, GoodsCount, Price, PriceDis, Amount) VALUES (" + id +
       ", 27101, 2, 7.5, 1, 15)");
  // The editor gets a pointer to this object, so it has to outlive the OpenReturn call.
  json::value mod = PurchaseUtils::OrderEditorParams(L"mod", std::stoi(id));
  EXPECT_EQ(OpenReturn(&mod,
                       [&](htmlayout::CCoolWindow* w) {
                         EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_ware"), json::value(2)));
                         qvview::Pump();
                         Scan(w, L"6927100000003");
                         // 2 typed as 2.0000 is no change.
                         Put(Line(w, 27101), L"num", L"2.0000");
                         Save(w);
                       }),
            1);
  // Compared as a whole, so an entry for 27101, retyped with the same value, would fail the test.
  EXPECT_EQ(One("SELECT LogDetail FROM g_purchasereturn_log WHERE OrderID=" + id),
            "出库仓库从\"杭州主仓\"修改为\"广州分仓\";  添加货品[商家编码:QR27103 品名：退货演示礼盒 规格: 数量:1.00]  ");
  EXPECT_EQ(One("SELECT WarehouseID FROM g_purchase_return WHERE OrderID=" + id), "2");
}

TEST_F(PurchaseReturnSources, AnEditWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  const std::string id = PendingReturn();
  json::value mod = PurchaseUtils::OrderEditorParams(L"mod", std::stoi(id));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：修改成功");
  int result = 0;
  {
    // The inner block ends this session object before the stored rows are checked.
    LostCommitSession lost(&s_);
    result = OpenReturn(&mod, [&](htmlayout::CCoolWindow* w) {
      in::SetEditValue(Line(w, 27101).find_first(L"[field=num]"), L"5");
      qvview::Pump();
      // Armed after the editor has loaded and the count is typed, so that the lost reply falls on
      // the save. Dropped() then proves that it really happened.
      lost.Arm();
      Save(w);
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Counts(id), "27101=5.0000");
  // Reconnecting must find the stored edit, not repeat it: a second run of the save would leave
  // two log rows.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE OrderID=" + id), "1");
}

// Two editors of one return: the second one opened saves first, on its own session; the
// first is refused, writes nothing and ends so that it is opened again.
TEST_F(PurchaseReturnSources, AReturnSavedElsewhereMeanwhileIsNotOverwritten) {
  const std::string id = PendingReturn();
  json::value mod = PurchaseUtils::OrderEditorParams(L"mod", std::stoi(id));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"退货单已经被系统或者其它人员修改，请重新打开后再修改！");
  int first = 0, second = 0;
  first = OpenReturn(&mod, [&](htmlayout::CCoolWindow* w) {
    {
      // Never armed here: it serves purely as a second connection for the second editor and is
      // gone before the first one saves.
      LostCommitSession other(&s_);
      second = RunOver("PurchaseReturnWindow", &mod, [&](htmlayout::CCoolWindow* w2) {
        in::SetEditValue(Line(w2, 27101).find_first(L"[field=num]"), L"4");
        qvview::Pump();
        Save(w2);
      });
    }
    // The first editor still holds the return as it was loaded, with 2 pieces. Its 9 must not
    // replace the 4 stored meanwhile.
    in::SetEditValue(Line(w, 27101).find_first(L"[field=num]"), L"9");
    qvview::Pump();
    Save(w);
  });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(Counts(id), "27101=4.0000");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE OrderID=" + id), "1");
}

}  // namespace
}  // namespace qvtest
