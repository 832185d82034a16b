// The print centre's settings windows on the private MariaDB with the demo data: the
// template list keeps a delivery-note record through new, copy, rename and delete,
// and a goods-summary condition holding a quote finds its order when bound.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/trade_utils/order_dialog_params.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Every record stored by these tests has a name beginning with QV, which is how the tear-down
// finds them; a record named otherwise would stay in the shared database.
class PrintCentreOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    // The database is shared by the area's cases: leave it as the demo data has it.
    ExecuteWithValues(s_, "delete from g_cfg_sendbilltemplate where TemplateName like 'QV%'");
    ExecuteWithValues(s_, "delete from g_cfg_simplegoodstype where TypeName like 'QV%'");
    PickerOnServer::TearDown();
  }
  // Runs `act` in the dialog the next step opens (the active window), then closes it
  // if the step left it open.
  static void InDialog(const std::string& name, std::function<void(htmlayout::CCoolWindow*)> act) {
    InActiveDialog(name, std::move(act));
  }
  // Call it before the click that opens the dialog, as it only lines up the steps to run there.
  // The name is captured by copy because those steps run after this function has returned.
  static void Answer(const std::string& dialog, const std::wstring& name) {
    InDialog(dialog, [name](htmlayout::CCoolWindow* d) {
      const wchar_t* edit = dialog_edit(d);
      in::SetEditValue(Find(d, edit), name);
      in::Click(Find(d, L"#btn_save"));
    });
  }
  // The dialogs name their text field differently, so the one that is present decides which
  // selector is used.
  static const wchar_t* dialog_edit(htmlayout::CCoolWindow* d) {
    return Find(d, L"#edt_templatename") ? L"#edt_templatename" : L"#input_text";
  }
  static void ClickRow(const element& row) {
    EXPECT_TRUE(row);
    in::Click(row);
    qvview::Pump();
  }
  // Gives an empty element when no row has the name, which ClickRow then reports as a failed
  // expectation.
  static element RowNamed(const element& list, const std::wstring& name) {
    for (const element& row : list.select_all(L"tr[rec_id]"))
      if (element cell = row.find_first(L"[field=TemplateName]"); cell && cell.text() == name) return row;
    return {};
  }
};

TEST_F(PrintCentreOnServer, TheTemplateListKeepsADeliveryNoteRecord) {
  StandInWindows standIns;
  std::vector<int> designed;
  // Stands in for the design window and notes which template it was opened for. Only the copy's id
  // is expected below, so neither the new record nor the rename may open it.
  standIns.Register("SendBillDesignWindow", 2, [&](const StandInRun&, void* p) {
    designed.push_back(static_cast<json::value*>(p)->get_item("template_id").get(0));
  });
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要删除选中的模板?");
  json::value param = json::value::make_map();
  param.set_item("Type", json::value(2));
  std::wstring demo, proposed;
  int copyId = 0;
  Run("TradeTemplateWindow", &param, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#displaylist");
    // The names are gathered before anything is added, so they show the demo templates alone.
    for (const element& row : list.select_all(L"tr[rec_id]")) demo += row.find_first(L"[field=TemplateName]").text() + L";";

    Answer("SendBillTemplateDetailWindow", L"QV服务器单");
    in::Click(Find(w, L"#btn_new"));

    InDialog("FeedBackWindow", [&](htmlayout::CCoolWindow* d) {
      // The proposed name is read before it is overwritten and compared only after the window has
      // closed.
      proposed = GetCtrlText(d, "#input_text");
      in::SetEditValue(Find(d, L"#input_text"), L"QV服务器单-副本");
      in::Click(Find(d, L"#btn_save"));
    });
    ClickRow(RowNamed(list, L"QV服务器单"));
    in::Click(Find(w, L"#btn_copy"));
    // The id is read while the copy still has its first name; it is how the record is recognised
    // after the rename.
    copyId = RowNamed(list, L"QV服务器单-副本").get_attribute_int(L"rec_id", 0);

    Answer("SendBillTemplateDetailWindow", L"QV改名");
    ClickRow(RowNamed(list, L"QV服务器单-副本"));
    in::Click(Find(w, L"#btn_modify"));

    // The original is deleted and not the copy, so the single row left at the end proves that the
    // deletion hit the selected record and that the copy stands by itself.
    ClickRow(RowNamed(list, L"QV服务器单"));
    in::Click(Find(w, L"#btn_del"));
  });
  EXPECT_EQ(demo, L"标准发货单;旧版发货单;");
  EXPECT_EQ(proposed, L"QV服务器单-副本");
  EXPECT_EQ(designed, (std::vector<int>{copyId}));
  EXPECT_EQ(Column("select concat(TemplateID, '|', TemplateName, '|', bBlockUp) from g_cfg_sendbilltemplate "
                   "where TemplateName like 'QV%'"),
            (std::vector<std::string>{std::to_string(copyId) + "|QV改名|0"}));
  // The record started from the shared delivery-note template.
  EXPECT_EQ(Column("select count(*) from g_cfg_sendbilltemplate t join g_cfg_sys s on s.CfgKey = "
                   "'trade_SendBillTemplate' and s.CfgValue = t.BillData where t.TemplateID = " +
                   std::to_string(copyId)),
            (std::vector<std::string>{"1"}));
}

TEST_F(PrintCentreOnServer, AConditionWithAQuoteIsStoredAndFindsItsOrderWhenBound) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功");
  json::value param = json::value::make_map();
  param.set_item("type", json::value(3));
  param.set_item("TypeID", json::value(2));
  EXPECT_EQ(Run("TradeAdvancedSearchWindow", &param,
                [&](htmlayout::CCoolWindow* w) {
                  // The condition is put together from parts: percent, keyword, percent. With the
                  // keyword c'd this makes %c'd%.
                  in::Click(Find(w, L"#btn_add_percent"));
                  in::Click(Find(w, L"#btn_add_keyword1"));
                  // The keyword's dialog opens on the click inside the search list, not when the
                  // keyword part is added, so the answer is lined up between the two.
                  Answer("FeedBackWindow", L"c'd");
                  in::Click(Find(w, L"#search_list").find_first(L"#btn_keyword1"));
                  in::Click(Find(w, L"#btn_add_percent"));
                  // This second answer is for the name asked for on saving, which holds a quote as
                  // well.
                  Answer("FeedBackWindow", L"QV含c'd");
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  const std::vector<std::string> stored =
      Column("select concat(TypeID, '|', ClassID, '|', Statement) from g_cfg_simplegoodstype where TypeName = ?",
             {"QV含c'd"});
  ASSERT_EQ(stored.size(), 1u);
  // The conversion stops at the first character that is no digit, so from a text such as
  // "7|2|%c'd%" it takes the 7.
  const int typeId = std::stoi(stored[0]);
  EXPECT_GT(typeId, 3);  // a key of its own, after the demo conditions
  EXPECT_EQ(stored[0], std::to_string(typeId) + "|2|%c'd%");

  // The group picker hands the pattern over; bound, it finds order 3 only.
  std::map<int, std::wstring> conditions;
  // The window writes the chosen class and its conditions back through this object, so the map
  // must outlive the run.
  SimpleGoodsPickParams pick{0, &conditions};
  EXPECT_EQ(Run("TradeSimpleGoodsSelectWindow", &pick,
                [&](htmlayout::CCoolWindow* w) {
                  ClickRow(Row(Find(w, L"#classlist"), 2));
                  in::Click(Find(w, L"#btn_save_class"));
                }),
            1);
  EXPECT_EQ(pick.ClassID, 2);
  // Checked first and fatally, because reading the map with a missing key would add an empty entry
  // instead of failing.
  ASSERT_EQ(conditions.count(typeId), 1u);
  EXPECT_EQ(conditions[typeId], L"%c'd%");
  // The pattern is bound and not pasted in, so its quote needs no escaping while the percent signs
  // still work as wildcards.
  EXPECT_EQ(Column("select te.TradeID from g_trade_extend te where te.SimpleGoods like ?",
                   {qv::WideToUtf8(conditions[typeId])}),
            (std::vector<std::string>{"3"}));
}

}  // namespace
}  // namespace qvtest
