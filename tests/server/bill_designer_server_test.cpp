// The purchase-return designer on the private MariaDB with the demo data: it opens on
// the demo template, and a dropped field saved from it comes back from g_cfg_sys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/input.h"
#include "services/bill_template/bill_template.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Opens the bill designers on the demo data, drags a toolbox field onto the page with simulated
// mouse input, saves, and checks the template text that reached the database. Saving overwrites a
// row the other cases share, so each fixture copies the stored text before a case and writes it
// back afterwards. Page work happens inside the function given to Run; what is needed later is
// copied out of it, and the tables are read once Run has returned.
class BillDesignerOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A missing row leaves demo_ empty, and TearDown then has nothing to write back.
    demo_ = Column("select CfgValue from g_cfg_sys where CfgKey='purchase_ReturnBillTemplate'");
  }
  void TearDown() override {
    // The database is shared by the area's cases: leave it as the demo data has it.
    if (!demo_.empty())
      ExecuteWithValues(s_, "update g_cfg_sys set CfgValue=? where CfgKey='purchase_ReturnBillTemplate'",
                        {demo_[0]});
    // Comes last, because the restore above still needs the open session.
    PickerOnServer::TearDown();
  }
  std::vector<std::string> demo_;
};

TEST_F(BillDesignerOnServer, TheReturnBillDesignerShowsTheDemoTemplateAndSavesADroppedField) {
  ASSERT_EQ(demo_.size(), 1u);
  // Filled while the window is open, as its elements can't be read after Run.
  std::wstring title, cols;
  bool summary = false;
  const int result = Run("ReturnBillDesignWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element panel = Find(w, L"#panel");
    title = panel.child(0).text();
    // Visits the visible columns only and ends each name with a semicolon, so the text checks
    // their order as well as their names.
    for (const element& c : panel.find_first(L":root > [table]").select_all(L":root > div:not([hide=\"true\"])"))
      cols += c.get_attribute(L"col", L"") + L";";
    summary = GetCtrlBool(w, "#chk_bgoodslist_showcollect");
    htmlayout::Document& doc = *panel.document();
    const htmlayout::Point from = Find(w, L"#tools [field=WarehouseName]").get_location().center();
    // Child 3 of the panel is the footer block, where the saved field is looked for below; child 0
    // is the title.
    const htmlayout::Point to = panel.child(3).get_location().center();
    in::MouseDown(doc, from);
    // The pointer first moves a little way off the press point, then to the target: a press at
    // (100, 40) goes to (106, 46) before the long move.
    in::MouseMove(doc, {from.x + 6, from.y + 6});
    in::MouseMove(doc, to);
    in::MouseUp(doc, to);
    in::Click(Find(w, L"#btn_save"));
  });
  // Run hands back the window's result, which is 1 after a save.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(title, L"采购退货单");
  EXPECT_EQ(cols, L"GoodsName;GoodsCount;");
  EXPECT_TRUE(summary);
  const std::vector<std::string> stored =
      Column("select CfgValue from g_cfg_sys where CfgKey='purchase_ReturnBillTemplate'");
  // Fatal, since the next line reads stored[0].
  ASSERT_EQ(stored.size(), 1u);
  const json::value tpl = ParseBillTemplate(stored[0]);
  ASSERT_TRUE(tpl.get_item("table").is_map()) << stored[0];
  const json::value footer = tpl.get_item("footer").get_item("rows");
  // Exactly one row: the footer holds the dropped field and nothing else.
  ASSERT_EQ(footer.length(), 1) << stored[0];
  // The saved entry carries both the field's key and the caption shown to the user.
  EXPECT_EQ(BillTemplateText(footer.get_item(0), "field"), L"WarehouseName");
  EXPECT_EQ(BillTemplateText(footer.get_item(0), "name"), L"仓库");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The delivery-note designer on the demo data: the default template and a named row
// the test adds; the database is left as the demo data has it.
class SendBillDesignerOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    demo_ = Column("select CfgValue from g_cfg_sys where CfgKey='trade_SendBillTemplate'");
  }
  void TearDown() override {
    if (!demo_.empty())
      ExecuteWithValues(s_, "update g_cfg_sys set CfgValue=? where CfgKey='trade_SendBillTemplate'", {demo_[0]});
    // Runs after each case; when the named row was never added, it deletes nothing.
    ExecuteWithValues(s_, "delete from g_cfg_sendbilltemplate where TemplateID=6401", {});
    PickerOnServer::TearDown();
  }
  // Drops a toolbox field into the header block and saves.
  int DropAndSave(void* param, const wchar_t* field, std::wstring* cols) {
    // A null param opens the default template, a map with template_id opens that named row. The
    // captures are by value, but cols is a pointer, so the names are appended to the caller's
    // string. The result is that of Run.
    return Run("SendBillDesignWindow", param, [=](htmlayout::CCoolWindow* w) {
      const element panel = Find(w, L"#panel");
      // Read before the drop, so cols describes the template as loaded, not as saved.
      for (const element& c : panel.find_first(L":root > [table]").select_all(L":root > div:not([hide=\"true\"])"))
        *cols += c.get_attribute(L"col", L"") + L";";
      htmlayout::Document& doc = *panel.document();
      const htmlayout::Point from = Find(w, (std::wstring(L"#tools [field=") + field + L"]").c_str())
                                        .get_location()
                                        .center();
      // Child 1 is the header block.
      const htmlayout::Point to = panel.child(1).get_location().center();
      in::MouseDown(doc, from);
      in::MouseMove(doc, {from.x + 6, from.y + 6});
      in::MouseMove(doc, to);
      in::MouseUp(doc, to);
      in::Click(Find(w, L"#btn_save"));
    });
  }
  std::vector<std::string> demo_;
};

TEST_F(SendBillDesignerOnServer, TheDefaultTemplateAndANamedRowTakeADroppedField) {
  ASSERT_EQ(demo_.size(), 1u);
  std::wstring cols;
  EXPECT_EQ(DropAndSave(nullptr, L"SndTo", &cols), 1);
  EXPECT_EQ(cols, L"TradeGoodsNO;TradeGoodsName;SellCount;");  // the demo's columns, each one the page offers
  const std::vector<std::string> stored = Column("select CfgValue from g_cfg_sys where CfgKey='trade_SendBillTemplate'");
  ASSERT_EQ(stored.size(), 1u);
  // Searches the raw text, so it relies on the template being stored without blanks around the
  // colon.
  EXPECT_NE(stored[0].find("\"field\":\"SndTo\""), std::string::npos) << stored[0];
  EXPECT_NE(stored[0].find("\"USE_TABLE_WIDTH\""), std::string::npos);

  // The row gets a single table column, SeqNO, so the columns read later tell whether this row or
  // the default template was opened.
  ExecuteWithValues(s_,
                    "insert into g_cfg_sendbilltemplate(TemplateID, TemplateName, BillData) values(6401, '测试模板', "
                    "'{\"table\":{\"rows\":[{\"field\":\"SeqNO\"}]}}')",
                    {});
  json::value param = json::value::make_map();
  param.set_item("template_id", json::value(6401));
  // DropAndSave appends, so the names from the first run must go.
  cols.clear();
  EXPECT_EQ(DropAndSave(&param, L"NickName", &cols), 1);
  EXPECT_EQ(cols, L"SeqNO;");
  const std::vector<std::string> named = Column("select BillData from g_cfg_sendbilltemplate where TemplateID=6401");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_NE(named[0].find("\"field\":\"NickName\""), std::string::npos) << named[0];
  // The default template still equals what the first save stored, so the second save touched only
  // the named row.
  EXPECT_EQ(Column("select CfgValue from g_cfg_sys where CfgKey='trade_SendBillTemplate'"), stored);
}

}  // namespace
}  // namespace qvtest
