// The sorting bill of a secondary-sorting batch: one number for the batch, the slots
// seen by the server only while the bill is read, and the writes that follow a
// printed job only (preview cancelled, job refused, template faults write nothing).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/core/gui_task.h"
#include "platform/htmlayout/input.h"
#include "services/bill_printer/document_print.h"
#include "services/collect_bill/sorting_batch.h"
#include "tests/printing/document_print_fixture.h"
#include "tests/services/collect_goods_fixture.h"

namespace {

using htmlayout::dom::element;
using qvtest::Find;

// The column with an empty field name is there to be left out: its caption 空列 must not reach the
// paper.
const char kBatchTemplate[] =
    R"({"width":"100","height":"80",)"
    R"("title":{"rows":[{"fields":[{"field":"PrintCollectNO","name":"分拣单号"},)"
    R"({"field":"PickerName","name":"拣货员"},{"field":"OperatorName","name":"拣货人"}]}]},)"
    R"("table":{"rows":[{"field":"SeqNO","name":"序号"},{"field":"","name":"空列"},)"
    R"({"field":"TradeGoodsName","name":"货品"},{"field":"SumCount","name":"数量"},{"field":"Distribute","name":"分布"}]}})";

class BatchSortingBill : public qvtest::DocumentPrintTest {
 protected:
  void SetUp() override {
    DocumentPrintTest::SetUp();
    db_.Exec(qvtest::kCollectGoodsTables);
    for (const auto& [part, sql] : qvtest::CollapseStandIns()) RewriteWhen(part, sql);
    // the bill sees the slots of its own transaction only
    RewriteWhen("FROM V_TradeGoodsList vt", qvtest::SortingStandIn("V_TradeGoodsList vt WHERE vt.PrintOrder > 0"));
    // The orders start with slot 9 and an old number, values no print here produces, so any write
    // shows up. The cup is in orders 601 (2 pieces) and 603 (1 piece), the plate only in 602,
    // which gives two bill lines from three orders.
    db_.Exec(R"(
      insert into g_trade_tradelist(TradeID, TradeNO, PickerName, PrintOrder, PrintCollectNO) values
        (601, 'T601', '', 9, '旧'), (602, 'T602', '郑拣货', 9, '旧'), (603, 'T603', '', 9, '旧');
      insert into lines(TradeID, GoodsID, SpecID, TradeGoodsName, SellCount, SellPrice) values
        (601, 1, 11, '分拣杯', 2, 6), (602, 1, 12, '分拣盘', 1, 3), (603, 1, 11, '分拣杯', 1, 6);
    )");
    SetSys("trade_SendBillSingleCollectTemplate", kBatchTemplate);
    listDoc_ = std::make_unique<DocumentPrintObject>();
    ASSERT_TRUE(LoadPrintPage(*listDoc_, L"trade/trade_recordsorter/trade_record_sorter.html"));
    list_ = listDoc_->root().find_first(L"#tab_sorter_trade");
    // The page rows imitate the order list: rec_id ties a row to its order, and the number cell is
    // what a successful print has to refresh.
    for (int id = 601; id <= 603; ++id) {
      element tr = element::create(*listDoc_->root().document(), L"tr");
      list_.append(tr);
      tr.set_attribute(L"rec_id", std::to_wstring(id));
      tr.set_html(L"<td field=PrintCollectNO>旧</td>");
    }
  }
  void TearDown() override {
    // The element refers into the page document, so it is let go before the document, and the
    // document before the base fixture shuts down.
    list_ = element();
    listDoc_.reset();
    DocumentPrintTest::TearDown();
  }
  // Gives slot and number of the orders as one string, such as "9:旧 9:旧 9:旧" before a print, so
  // one comparison covers the whole batch.
  std::string Stored() {
    return First("select group_concat(PrintOrder || ':' || PrintCollectNO, ' ') from g_trade_tradelist");
  }
  // A space follows each cell, the last one included, so expected texts end with a space.
  std::wstring Cells() const {
    std::wstring out;
    for (const element& td : list_.select_all(L"td[field=PrintCollectNO]")) out += td.text() + L" ";
    return out;
  }

  std::vector<int> ids_{601, 602, 603};
  std::unique_ptr<DocumentPrintObject> listDoc_;
  element list_;
};

TEST_F(BatchSortingBill, LinesShowTheSlotsWhileNothingStays) {
  CollectGoodsRows rows;
  ASSERT_TRUE(LoadBatchSortingRows(ids_, &rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(GetJsonRowField("TradeGoodsName", rows[0]).get_chars(), std::wstring(L"分拣杯"));
  EXPECT_EQ(GetJsonRowField("SumCount", rows[0]).to_string(), L"3");
  // The slot is the place of the order in ids_: 601 is slot 1 and 603 slot 3, so the cups read
  // [1]x2,[3]x1 and their sum is 3.
  EXPECT_EQ(GetJsonRowField("Distribute", rows[0]).get_chars(), std::wstring(L"[1]x2,[3]x1"));
  EXPECT_EQ(GetJsonRowField("SeqNO", rows[1]).get(0), 2);
  // the slots were rolled back after reading
  EXPECT_EQ(Stored(), "9:旧 9:旧 9:旧");

  // The values 7 and -1 stand for settings out of range; they must sort exactly like 0.
  struct Case {
    const char* setting;
    const char* clause;
  } cases[] = {
      {"0", " GROUP BY vt.SpecID ORDER BY PositionsName ASC"},
      {"7", " GROUP BY vt.SpecID ORDER BY PositionsName ASC"},
      {"-1", " GROUP BY vt.SpecID ORDER BY PositionsName ASC"},
      {"2", " GROUP BY vt.SpecID ORDER BY SpecBarcode ASC"},
      {"5", " GROUP BY vt.SpecID ORDER BY PositionsPriority DESC,PositionsName ASC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    SetSys("trade_SortBillSort", c.setting);
    // Requests pile up over the test, so only those sent after this mark belong to the current
    // setting.
    const std::size_t mark = RequestCount();
    ASSERT_TRUE(LoadBatchSortingRows(ids_, &rows));
    std::string sent;
    const std::vector<qvtest::DtiRequest> all = Requests();
    for (std::size_t i = mark; i < all.size(); ++i)
      if (all[i].sql.find("V_TradeGoodsList") != std::string::npos) sent = all[i].sql;
    ASSERT_FALSE(sent.empty());
    // The clause is glued to the id list, so the check also proves that the ids keep their order
    // and that nothing stands between the list and GROUP BY.
    EXPECT_NE(sent.find("IN (601,602,603)" + std::string(c.clause)), std::string::npos) << sent;
  }
}

TEST_F(BatchSortingBill, PrintAtOnceWritesSlotsAndNumberAfterTheJob) {
  // Without the preview the call goes straight to the printer, so the writes can be checked as
  // soon as it returns.
  Put("trade_bSendBillSingleCollectPreview", "0");
  EXPECT_TRUE(PrintSortingBill(L"郑拣货", list_, nullptr, ids_));
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].docName, L"分拣单");
  const std::string text = PdfAllText(0);
  EXPECT_NE(text.find("NO1"), std::string::npos) << text;
  EXPECT_NE(text.find("郑拣货"), std::string::npos) << text;
  EXPECT_NE(text.find("[1]x2,[3]x1"), std::string::npos) << text;
  EXPECT_EQ(text.find("空列"), std::string::npos) << text;
  // The slots follow ids_ from 1 upwards while the number is the same for the whole batch. The
  // list on the page must agree with the table.
  EXPECT_EQ(Stored(), "1:NO1 2:NO1 3:NO1");
  EXPECT_EQ(Cells(), L"NO1 NO1 NO1 ");
}

TEST_F(BatchSortingBill, FailedPrintsWriteNothing) {
  // A null template means the usual one, whereas an empty string clears the setting. Each round
  // sets all the switches again, so no fault carries over from the round before.
  struct Case {
    const char* what;
    const char* tpl;  // null: the fixture's
    bool cancelPrinter;
    bool failJob;
    const wchar_t* text;
  } cases[] = {
      {"paper width 0", R"({"width":"0","height":"80"})", false, false, L"分拣单纸张大小未设置"},
      {"no template", "", false, false, L"分拣单打印模板未设置"},
      {"printer choice cancelled", nullptr, true, false, L"打印机设置错误"},
      {"job refused", nullptr, false, true, kPrintJobFailedText},
  };
  Put("trade_bSendBillSingleCollectPreview", "0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSys("trade_SendBillSingleCollectTemplate", c.tpl ? c.tpl : kBatchTemplate);
    Put("show_printer_dlg", c.cancelPrinter ? "1" : "0");
    // The printer choice answers 2, which counts as cancelled. It matters in the round that sets
    // show_printer_dlg to 1 with a valid template.
    standIns.Register("select_printer", 2);
    service_->SetFailStartDoc(c.failJob);
    // The message is announced before the call because the box comes up inside it; its text tells
    // which of the four faults stopped the print.
    boxes_.ExpectMessageBox(win::IDOK).Text(c.text);
    EXPECT_FALSE(PrintSortingBill(L"郑拣货", list_, nullptr, ids_));
    EXPECT_EQ(Stored(), "9:旧 9:旧 9:旧");
    EXPECT_EQ(Cells(), L"旧 旧 旧 ");
  }
  service_->SetFailStartDoc(false);
}

TEST_F(BatchSortingBill, PreviewShowsTheBillAndWritesOnlyWhenPrinted) {
  // cancelled: a number was drawn, nothing written
  std::wstring shownNo, shownPicker;
  // The task is queued first because PrintSortingBill does not return until the preview closes;
  // the task then runs while that window is open.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    ASSERT_NE(w, nullptr);
    shownNo = Find(w, L"#trade_list [field=PrintCollectNO]").text();
    shownPicker = Find(w, L"#trade_list [field=PickerName]").text();
    EXPECT_EQ(Find(w, L"#trade_list").select_all(L"table tr:not(.header)").size(), 2u);
    htmlayout::input::Click(Find(w, L".btn_cancel"));
  });
  // Cancelling the preview still returns true, unlike the failures of the previous test, so the
  // result alone does not tell whether anything was printed.
  EXPECT_TRUE(PrintSortingBill(L"郑拣货", list_, nullptr, ids_));
  EXPECT_EQ(shownNo, L"NO1");
  EXPECT_EQ(shownPicker, L"郑拣货");
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(Stored(), "9:旧 9:旧 9:旧");

  // a refused job keeps the preview open and writes nothing; the second try prints
  bool stayedOpen = false;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    ASSERT_NE(w, nullptr);
    service_->SetFailStartDoc(true);
    boxes_.ExpectMessageBox(win::IDOK).Owner(w->hwnd()).Text(kPrintJobFailedText);
    htmlayout::input::Click(Find(w, L"#btn_print"));
    // This has to be read between the two clicks, while the refused job is the latest event; after
    // the second click the window is gone and the orders are written.
    stayedOpen = FirstOpenWindow() == w && Stored() == "9:旧 9:旧 9:旧";
    service_->SetFailStartDoc(false);
    htmlayout::input::Click(Find(w, L"#btn_print"));
  });
  EXPECT_TRUE(PrintSortingBill(L"郑拣货", list_, nullptr, ids_));
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(Jobs().size(), 1u);
  // each request has its own number: the orders keep the printed one
  EXPECT_EQ(Stored(), "1:NO2 2:NO2 3:NO2");
  EXPECT_EQ(Cells(), L"NO2 NO2 NO2 ");
  EXPECT_NE(PdfAllText(0).find("郑拣货"), std::string::npos);
}

}  // namespace
