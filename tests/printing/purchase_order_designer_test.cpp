// The purchase order bill designer over the peer's g_cfg_sys: the template number in
// its keys, hidden columns as gaps of "rows", the saved order on reopening, the page
// size before a template and the refusal of a table without columns.
#include <gtest/gtest.h>

#include <string>

#include "printing/bill_designer/bill_designer_window.h"
#include "services/bill_template/bill_template.h"
#include "tests/printing/bill_designer_fixture.h"

namespace qvtest {
namespace {

class PurchaseOrderDesigner : public BillDesignerTest {
 protected:
  // Joins the ticked columns with commas in the order of the menu, which need not be the order of
  // the columns in the table.
  static std::wstring Checked(CCoolWindow* w) {
    std::wstring out;
    for (const element& li : El(w, L"#tab_col_mnu").select_all(L"li[col]"))
      if (li.get_state(htmlayout::STATE_CHECKED)) out += (out.empty() ? L"" : L",") + li.get_attribute(L"col", L"");
    return out;
  }
  // The column menu belongs to the table, so the right click comes first. The click flips the
  // column: a shown one is hidden, a hidden one shown.
  static void ToggleColumn(CCoolWindow* w, const wchar_t* col) {
    in::RightClick(El(w, L"#panel [table]"));
    in::Click(El(w, std::wstring(L"#tab_col_mnu li[col=") + col + L"]"));
  }
  // A window of another type gives "?", so the comparison fails instead of dereferencing a null
  // pointer.
  static std::string Size(CCoolWindow* w) {
    auto* d = dynamic_cast<CBillDesignerWindow*>(w);
    return d ? d->PageWidth().ToString(0) + "x" + d->PageHeight().ToString(0) : "?";
  }
};

TEST_F(PurchaseOrderDesigner, TemplateTwoKeepsItsOwnKeysAndHiddenColumnsLeaveGaps) {
  // The base template is a decoy of 100x50 with one column. If the designer fell back to it, the
  // size read below would be 100x50 instead of 210x297.
  Store("print_purchase_order_data", R"({"width":"100","height":"50","table":{"rows":[{"field":"Remark"}]}})");
  // The number travels by pointer and ends up as the suffix "-2" of both keys; passing nullptr, as
  // the other tests do, selects the keys without a suffix.
  int two = 2;
  std::string size;
  const int result = Run("PurchaseOrderTemplateWindow", &two, [&](CCoolWindow* w) {
    size = Size(w);  // no template of its own: the base one is not read
    ToggleColumn(w, L"SeqNO");
    ToggleColumn(w, L"PicName");
    in::Click(El(w, L"#chk_bgoodslist_showcollect"));
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(size, "210x297");
  const json::value tpl = ParseBillTemplate(Stored("print_purchase_order_data-2"));
  const json::value rows = tpl.get_item("table").get_item("rows");
  // The length counts the hidden columns too: SeqNO and PicName leave null at 0 and 1, and
  // SpecBarcode stays at 2 instead of moving up.
  ASSERT_EQ(rows.length(), 27);
  EXPECT_TRUE(rows.get_item(0).is_null());
  EXPECT_TRUE(rows.get_item(1).is_null());
  EXPECT_EQ(BillTemplateText(rows.get_item(2), "field"), L"SpecBarcode");
  EXPECT_EQ(BillTemplateText(tpl, "height"), L"297");
  EXPECT_EQ(Stored("print_purchase_order_bshowcollect-2"), "1");
  EXPECT_EQ(Stored("print_purchase_order_data"), R"({"width":"100","height":"50","table":{"rows":[{"field":"Remark"}]}})");
  EXPECT_EQ(Stored("print_purchase_order_bshowcollect"), "");
}

TEST_F(PurchaseOrderDesigner, ReopeningShowsTheSavedOrderAndTheGridSwitch) {
  // Five places are stored: GoodsName, a gap, SeqNO, an unknown column and Amount. Neither the gap
  // nor the unknown name may appear in the designer, so three columns remain.
  Store("print_purchase_order_data",
        R"({"width":"180","table":{"grid":false,"rows":[{"field":"GoodsName","name":"货品名称"},null,)"
        R"({"field":"SeqNO","name":"序号"},{"field":"NoSuchColumn","name":"x"},{"field":"Amount","name":"总额"}]}})");
  Store("print_purchase_order_bshowcollect", "1");
  std::wstring columns, checked;
  std::string size;
  // Both start as the opposite of what is expected, so the checks fail if the callback never runs.
  bool grid = true, summary = false;
  Run("PurchaseOrderTemplateWindow", nullptr, [&](CCoolWindow* w) {
    columns = Columns(w);
    checked = Checked(w);
    size = Size(w);
    grid = GetCtrlBool(w, "#grid");
    summary = GetCtrlBool(w, "#chk_bgoodslist_showcollect");
    Save(w);
  });
  EXPECT_EQ(columns, L"GoodsName,SeqNO,Amount");
  EXPECT_EQ(checked, L"SeqNO,GoodsName,Amount");
  EXPECT_EQ(size, "180x140");  // a template without a height
  EXPECT_FALSE(grid);
  EXPECT_TRUE(summary);
  const json::value table = ParseBillTemplate(Stored("print_purchase_order_data")).get_item("table");
  EXPECT_EQ(BillTemplateText(table.get_item("rows").get_item(0), "field"), L"GoodsName");
  // each column goes back to its stored place, the gap stays a gap
  EXPECT_TRUE(table.get_item("rows").get_item(1).is_null());
  EXPECT_EQ(BillTemplateText(table.get_item("rows").get_item(2), "field"), L"SeqNO");
  EXPECT_EQ(BillTemplateInt(table, "grid"), 0);
}

TEST_F(PurchaseOrderDesigner, ATableWithoutColumnsIsRefusedAndNothingStored) {
  // The box is raised by Save while the window is still open, so it has to be announced before
  // Run.
  ExpectBox(L"表格至少选择一列！", true);
  const int result = Run("PurchaseOrderTemplateWindow", nullptr, [&](CCoolWindow* w) {
    // With nothing stored all columns start ticked, so one toggle for each leaves the table empty.
    for (const element& li : El(w, L"#tab_col_mnu").select_all(L"li[col]"))
      ToggleColumn(w, li.get_attribute(L"col", L"").c_str());
    Save(w);
  });
  // A successful save ends the window with 1, as in the first test; a refused one must not.
  EXPECT_NE(result, 1);
  EXPECT_EQ(Stored("print_purchase_order_data"), "");
  EXPECT_EQ(Stored("print_purchase_order_bshowcollect"), "");
}

}  // namespace
}  // namespace qvtest
