// Goods barcodes and label templates end to end on the private MariaDB with the demo
// data: the menu opens 货品条码, a barcode added there is what a scan resolves, and the
// label designer's drops, styles and deletions come back from the stored layout.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "app/base/cool_panel.h"
#include "app/core/gui_task.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clock.h"
#include "services/bill_template/barcode_label.h"
#include "services/goods_utils/goods_queries.h"
#include "shell/main/main_window.h"
#include "support/when_window_opens.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Works the barcode list, its editor and the label designer through simulated mouse and keyboard
// input, then checks the rows they leave in the database. Steps for a window sit in a callback
// handed over before the click or call that opens it, and the database checks follow once the
// windows are done. Positions read in the first designer session are kept in outer variables, to
// be compared with the stored layout and the reopened one. The fixture runs on a fake clock and
// puts back by hand the database rows both tests change.
int BarcodeLeadingPx(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

class GoodsBarcodeOnServer : public PickerOnServer {
 protected:
  GoodsBarcodeOnServer() : scoped_(&clock_) {}
  void SetUp() override {
    PickerOnServer::SetUp();
    InitThreadTimers();
    ASSERT_TRUE(RegisterCoolPanelClass());
  }
  void TearDown() override {
    // Each round must really remove the window FirstOpenWindow returned, as the loop ends only on
    // null. The pump lets the messages of one window finish before the next is looked up.
    while (CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    // The area shares one database: leave it as the demo data has it.
    ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE SpecID=21303");
    // Saving the barcode also writes it to the SKU's own row, so deleting from g_goods_barcode
    // alone would leave a trace.
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET Barcode='' WHERE SpecID=21303");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE GoodsID=21301");
    // The designer test counts exactly three elements after three drops, so it depends on starting
    // from this empty layout.
    ExecuteWithValues(s_, "UPDATE g_cfg_barcode_template SET Data='' WHERE RecID=21302");
    ReleaseThreadTimers();
    PickerOnServer::TearDown();
  }
  // The clock moves before the pump; the other way round, a timer falling due in this step would
  // still be waiting on return.
  void Tick() {
    clock_.Advance(20);
    win::PumpUntilIdle();
  }
  // Takes the start point from the element before pressing, makes a short move of 6 px each way,
  // then goes to the target and releases there. The target must be in the same coordinates as the
  // start, since both go to the same input calls.
  static void Drag(const element& from, const htmlayout::Point& to) {
    htmlayout::Document& doc = *from.document();
    const htmlayout::Point start = from.get_location().center();
    in::MouseDown(doc, start);
    in::MouseMove(doc, {start.x + 6, start.y + 6});
    in::MouseMove(doc, to);
    in::MouseUp(doc, to);
    qvview::Pump();
  }

  // Declared ahead of scoped_, which is given its address: members are built in this order and
  // destroyed in reverse, so the clock outlives its user.
  win::FakeClock clock_;
  win::ScopedClock scoped_;
};

TEST_F(GoodsBarcodeOnServer, MenuOpensTheListAndAnAddedBarcodeResolvesAScan) {
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(in::Click(Find(main, L"#li_goods")));
  EXPECT_TRUE(in::Click(Find(main, L"#li_m_goodsbarcode")));
  qvview::Pump();
  ASSERT_TRUE(Find(main, L"#tab_strip [panel=\"GoodsBarCodeWindow\"]"));
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(Row(Find(list, L"#goods_list"), 21301));

  // Set up before #btn_new_goods is clicked below, because it runs when that click opens the
  // editor. The picker's handler is nested for the same reason: it must be in place before
  // #btn_add_goods is clicked.
  qvtest::WhenWindowOpens("GoodsBarCodeNewWindow", [](CCoolWindow* editor) {
    qvtest::WhenWindowOpens("GoodsSpecMultipleSelectWindow", [](CCoolWindow* picker) {
      EXPECT_TRUE(in::ChooseOption(Find(picker, L"#sel_search_type"), json::value(3)));
      Type(picker, L"#edit_keyword", L"QVB21301-W");
      in::Click(Find(picker, L"#btn_search"));
      const element row = Row(Find(picker, L"#goods_list"), 21303);
      if (!row) {
        ADD_FAILURE() << "the picker lists no SKU " << 21303;
        // Posting the close lets this handler return before the picker goes. The comma with void()
        // drops the result of PostMessageW, so the lambda still returns void.
        return win::PostMessageW(picker->hwnd(), win::WM_CLOSE, 0, 0), void();
      }
      DoubleClick(row);
    });
    in::Click(Find(editor, L"#btn_add_goods"));
    qvview::Pump();
    // Looked up only after the pump, as the barcode field belongs to the SKU the picker has just
    // handed over.
    Type(editor, L"#spec_detail [field=BarCode]", L"6921301000073");
    in::Click(Find(editor, L"#btn_save"));
  });
  ASSERT_TRUE(in::Click(Find(list, L"#btn_new_goods")));
  qvview::Pump();
  // The new record's id is not known ahead, so the highest RecID stands for it; that holds while
  // nothing else adds barcodes.
  EXPECT_TRUE(Row(Find(list, L"#goods_list"), std::stoi(Column("SELECT MAX(RecID) FROM g_goods_barcode").at(0))));
  EXPECT_EQ(Column("SELECT Barcode FROM g_goods_goodsspec WHERE SpecID=21303"),
            std::vector<std::string>{"6921301000073"});

  const json::value hit = GoodsUtils::ResolveBarcode(nullptr, L"6921301000073", true);
  ASSERT_TRUE(hit.is_map());
  EXPECT_EQ(hit.get_item("SpecID").get(0), 21303);
}

TEST_F(GoodsBarcodeOnServer, DesignerStoresDropsStylesAndDeletions) {
  int recId = 21302;
  std::wstring title;
  // Set in the first session, then compared with the stored fraction and with the reopened
  // element.
  int dropLeft = -1;
  bool emptiedSaved = false;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功");
  Run("BarcodeDesignWindow", &recId, [&](CCoolWindow* w) {
    title = win::GetWindowTextW(w->hwnd());
    const element panel = Find(w, L"#panel");
    const htmlayout::Rect canvas = panel.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
    // Three tools: the goods name, the SKU name and the barcode.
    const element name = Find(w, L"#tools .sprite[desc=\"货品名称\"]");
    const htmlayout::Rect tool = name.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
    // Read before the drag: Drag grabs the tool at this same centre, and the expected position
    // depends on it.
    const htmlayout::Point grabbed = name.get_location().center();
    Drag(name, {canvas.left + 60, canvas.top + 20});
    dropLeft = BarcodeLeadingPx(panel.child(0).get_declared_style(L"left"));
    // The element keeps the grab offset of the tool and lands 3 px further left. With a centre 25
    // px right of the tool's edge, a drop at 60 gives 60 - 25 - 3 = 32, declared as "32px", of
    // which BarcodeLeadingPx keeps the number.
    EXPECT_EQ(dropLeft, 60 - (grabbed.x - tool.left) - 3);
    Drag(Find(w, L"#tools .sprite[desc=\"规格名称\"]"), {canvas.left + 60, canvas.top + 60});
    Drag(Find(w, L"#tools .sprite[fixed_size]"), {canvas.left + 100, canvas.top + 100});
    // Children follow the order of the drops, and the indexes below rely on it: 0 is the goods
    // name, 1 the SKU name, 2 the barcode.
    ASSERT_EQ(panel.children_count(), 3u);
    // Bold on the goods name; the refocus keeps it selected.
    in::Click(panel.child(0));
    in::Click(Find(w, L"#btn_bold"));
    // The focus comes back to the element through delayed work, so the clock has to move before it
    // is checked.
    Tick();
    EXPECT_TRUE(panel.child(0).get_state(htmlayout::STATE_FOCUS));
    // A bar height above 10 mm is stored as 10.
    in::Click(panel.child(2));
    in::Click(Find(w, L"#line_height"));
    Type(w, L"#line_height", L"25");
    in::Click(panel.child(0));
    // Delete removes the focused SKU name.
    in::Click(panel.child(1));
    in::Key(*panel.document(), 46);
    // The barcode now moves up from index 2 to 1, which is where the stored layout is expected to
    // have it.
    ASSERT_EQ(panel.children_count(), 2u);
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(title, L"条码设计-空白标签");
  const BarcodeLabelTemplate t = ReadBarcodeLabel(Column("SELECT Data FROM g_cfg_barcode_template WHERE RecID=21302").at(0));
  ASSERT_EQ(t.sprites.size(), 2u);
  EXPECT_EQ(t.sprites[0].field, L"GoodsName");
  EXPECT_EQ(t.sprites[0].desc, L"货品名称");
  EXPECT_TRUE(t.sprites[0].bold);
  EXPECT_TRUE(t.sprites[1].barcode);
  EXPECT_EQ(t.sprites[1].field, L"Barcode");
  EXPECT_EQ(t.sprites[1].line_height, 10);
  EXPECT_EQ(t.page_width, L"60");
  // The position is stored as a fraction of the label width. With a width of 240, a left of 32 is
  // about 0.1333 and comes back as 31.99, hence the tolerance of 1.
  EXPECT_NEAR(t.sprites[0].left * t.width, dropLeft, 1);

  // Reopened, the elements come back; emptied and saved, the layout is empty.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功");
  Run("BarcodeDesignWindow", &recId, [&](CCoolWindow* w) {
    const element panel = Find(w, L"#panel");
    EXPECT_EQ(panel.children_count(), 2u);
    EXPECT_EQ(BarcodeLeadingPx(panel.child(0).get_declared_style(L"left")), dropLeft);
    // Removing child 0 shifts the others down, so index 0 is always the next one. The loop relies
    // on each key press deleting the element just clicked.
    while (panel.children_count() > 0) {
      in::Click(panel.child(0));
      in::Key(*panel.document(), 46);
    }
    in::Click(Find(w, L"#btn_save"));
    // Reached only when the callback ran to its end, so the empty layout read below is not taken
    // for a save that never happened.
    emptiedSaved = true;
  });
  EXPECT_TRUE(emptiedSaved);
  const BarcodeLabelTemplate emptied =
      ReadBarcodeLabel(Column("SELECT Data FROM g_cfg_barcode_template WHERE RecID=21302").at(0));
  EXPECT_TRUE(emptied.sprites.empty());
  EXPECT_GT(emptied.width, 0);
}

}  // namespace
}  // namespace qvtest
