// The processing template list on the private MariaDB with the demo templates
// 21501-21505: which rows each button takes and what it hands the window it opens
// (stand-ins record it), the hundred-plan limit, the bound keyword search and the
// editor's untouched modify.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/goods_utils/goods_process.h"
#include "services/goods_utils/picker_params.h"
#include "spec_list_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Checks the processing template list, its editor and the run dialog by clicking through the
// windows and comparing what they open, show and store. The list tests go through Open, and Watch
// replaces the windows behind the buttons, noting in opened and handed what each was given. The
// editor and run dialog tests use RunWindowModalByName, which returns only when the window closes,
// so their clicks are queued with PostGuiTask beforehand. Templates that tests add share one name
// prefix, by which TearDown removes them; the tests delete the detail lines themselves.
class ProcessTemplateList : public SpecListOnServer {
 protected:
  ProcessTemplateList() { window_ = "GoodsProcessRulesWindow"; }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_goods_process WHERE ProcessName LIKE '测试上限%'");
    SpecListOnServer::TearDown();
  }
  static element Rules(htmlayout::CCoolWindow* w) { return Find(w, L"#tab_rules_list"); }
  // Keeps the order and drops ids outside 21501 to 21599, so other templates in the database do
  // not disturb an exact comparison.
  static std::vector<int> Demo(const std::vector<int>& ids) {
    std::vector<int> out;
    for (int id : ids)
      if (id >= 21501 && id <= 21599) out.push_back(id);
    return out;
  }
  // What a stand-in of `name` was handed: the map's members, the integer, or the ids.
  void Watch(const std::string& name) {
    // param comes without a type, so the window's name decides the cast, and each branch must
    // match what that window is passed: a json map, one int, or, for batch and print, a vector of
    // ids. The values are copied because they are compared after the callback has returned.
    StandIns().Register(name, 1, [this, name](const StandInRun&, void* param) {
      opened = name;
      if (!param) return;
      if (name == "GoodsNewProcessRulesWindow") {
        const json::value& m = *static_cast<const json::value*>(param);
        handed = {m.get_item("ProcessID").get(-1), m.get_item("bCopy").get(-1)};
      } else if (name == "GoodsProcessWindow") {
        handed = {*static_cast<const int*>(param)};
      } else {
        handed = *static_cast<const std::vector<int>*>(param);
      }
    });
  }

  std::string opened;
  std::vector<int> handed;
};

TEST_F(ProcessTemplateList, EachButtonTakesItsRowsAndHandsTheirIds) {
  // Modify and copy take the clicked row and answer with their message when a row only carries
  // check=1. Run, batch and print accept check=1, and the batch joins both kinds: 21505 and 21501
  // clicked with 21503 ticked arrive as 21501, 21503, 21505, not in click order.
  struct Case {
    const wchar_t* button;
    std::vector<int> current;  // Ctrl+clicked rows
    std::vector<int> ticked;   // rows carrying check=1 only
    const char* window;        // nullptr: the message instead
    // For the editor this is ProcessID and bCopy, so {21502, 1} is a copy of 21502 and {21503, 0}
    // a change to 21503.
    std::vector<int> handed;
    const wchar_t* message;
  } cases[] = {
      {L"#btn_modifyrules", {21503}, {}, "GoodsNewProcessRulesWindow", {21503, 0}, nullptr},
      {L"#btn_copy_newrules", {21502}, {}, "GoodsNewProcessRulesWindow", {21502, 1}, nullptr},
      {L"#btn_modifyrules", {}, {21503}, nullptr, {}, L"请选择要修改的模板"},
      {L"#btn_copy_newrules", {}, {21503}, nullptr, {}, L"请选择要复制新建的模板"},
      {L"#btn_process", {}, {21504}, "GoodsProcessWindow", {21504}, nullptr},
      {L"#btn_process", {}, {}, nullptr, {}, L"请选择要加工的模板"},
      {L"#btn_process_batch", {21505, 21501}, {21503}, "GoodsProcessBatchWindow", {21501, 21503, 21505}, nullptr},
      {L"#btn_process_batch", {}, {}, nullptr, {}, L"请选择要加工的模板"},
      {L"#btn_print", {}, {21502}, "GoodsProcessPrintWindow", {21502}, nullptr},
      {L"#btn_print", {}, {}, nullptr, {}, L"请选择要打印的货品加工单！"},
  };
  for (const char* w : {"GoodsNewProcessRulesWindow", "GoodsProcessWindow", "GoodsProcessBatchWindow",
                        "GoodsProcessPrintWindow"})
    Watch(w);
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.button));
    opened.clear();
    handed.clear();
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    Open([&](htmlayout::CCoolWindow* w) {
      Tick(Rules(w), c.current);
      for (int id : c.ticked) Row(Rules(w), id).set_attribute(L"check", L"1");
      in::Click(Find(w, c.button));
      qvview::Pump();
    });
    EXPECT_EQ(opened, c.window ? c.window : "");
    if (c.window) {
      // The editor's pair is compared whole, as Demo would drop the bCopy value 0 or 1 for being
      // outside its range.
      EXPECT_EQ(c.window == std::string("GoodsNewProcessRulesWindow") ? handed : Demo(handed), c.handed);
    }
  }
}

TEST_F(ProcessTemplateList, TheBatchTakesAHundredPlansAndRefusesAHundredAndOne) {
  // seq_1_to_96 is a MariaDB sequence table yielding 96 rows; with the five demo templates that
  // makes at least the 101 rows the second pass needs.
  ExecuteWithValues(s_,
                    "INSERT INTO g_goods_process (ProcessName, OtherFee, bBlockUp, Remark) SELECT CONCAT('测试上限', "
                    "seq), 0, 0, '' FROM seq_1_to_96");
  Watch("GoodsProcessBatchWindow");
  for (const int extra : {0, 1}) {
    opened.clear();
    if (extra) boxes_.ExpectMessageBox(win::IDOK).Text(L"请勿选择超过一百个加工方案");
    Open([&](htmlayout::CCoolWindow* w) {
      int n = 0;
      for (const element& row : Rules(w).select_all(L":root > tr[rec_id]"))
        if (n < 100 + extra) row.set_attribute(L"check", L"1"), ++n;
      EXPECT_EQ(n, 100 + extra) << "rows in the list";
      in::Click(Find(w, L"#btn_process_batch"));
      qvview::Pump();
    });
    EXPECT_EQ(opened, extra ? "" : "GoodsProcessBatchWindow");
    if (!extra) {
      EXPECT_EQ(handed.size(), 100u);
    }
  }
}

TEST_F(ProcessTemplateList, TheSearchBindsTheKeywordAndTheResetClearsTheSidePanel) {
  std::vector<int> found, all;
  std::wstring typed, side;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索关键词");
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_search"));  // nothing typed
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_process"), json::value(2)));
    // QVP21505 is no template id: the template that matches is 21503. The blanks around it must
    // not spoil the match.
    Type(w, L"#edit_keyword", L"  QVP21505 ");
    in::Click(Find(w, L"#btn_filter"));  // the top bar's search, not the side panel
    qvview::Pump();
    found = Demo(Ids(Rules(w)));
    Type(w, L"#edt_processname", L"香皂");
    // Read before the reset, to prove there was text to clear; otherwise an empty field afterwards
    // would say nothing.
    typed = GetCtrlText(w, "#edt_processname", L"");
    in::Click(Find(w, L"#btn_reset"));
    side = GetCtrlText(w, "#edt_processname", L"");
    in::Click(Find(w, L"#btn_selectall"));
    qvview::Pump();
    all = Demo(Ids(Rules(w)));
  });
  EXPECT_EQ(found, std::vector<int>{21503});
  EXPECT_EQ(typed, L"香皂");
  EXPECT_EQ(side, L"");
  EXPECT_EQ(all, (std::vector<int>{21501, 21502, 21503, 21504, 21505}));
  // The typed text went to the server as a value, never as statement text.
  for (const DtiRequest& q : Sent("goods_mgr__goodsprocessRules_bykeyword"))
    EXPECT_EQ(q.sql.find("QVP21505"), std::string::npos);
  for (const DtiRequest& q : Sent("gs.SpecBarcode LIKE"))
    EXPECT_EQ(q.sql.find("QVP21505"), std::string::npos) << q.sql;
}

TEST_F(ProcessTemplateList, AnUntouchedModifyClosesWithTwoAndAnEditedOneSaves) {
  json::value m = json::value::make_map();
  m.set_item(json::value("ProcessID"), json::value(21505));
  m.set_item(json::value("bCopy"), json::value(0));
  std::wstring caption, fee;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w) return;
    caption = win::GetWindowTextW(w->hwnd());
    fee = GetCtrlText(w, "#edt_otherfee", L"");
    in::Click(Find(w, L"#btn_save"));
  });
  // Save was clicked with nothing changed, and the window closes with 2 and no message; the edited
  // one below returns 1.
  EXPECT_EQ(RunWindowModalByName("GoodsNewProcessRulesWindow", nullptr, &m, nullptr), 2);
  EXPECT_EQ(caption, L"修改加工信息");
  EXPECT_EQ(fee, L"1.0000");

  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改加工模板成功！");
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w) return;
    const element num = Find(w, L"#goods_detail_material tr[rec_id=\"21502\"] [field=num]");
    // Emptied first, so that the typed 2.5 is the whole count and not added to the old text.
    SetCtrlText(w, "#goods_detail_material tr[rec_id=\"21502\"] [field=num]", L"");
    in::TypeText(num, L"2.5");
    qvview::Pump();
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(RunWindowModalByName("GoodsNewProcessRulesWindow", nullptr, &m, nullptr), 1);
  EXPECT_EQ(Column("SELECT CAST(Number AS CHAR) FROM g_goods_processdetail WHERE ProcessID=21505 AND bProduct=0"),
            std::vector<std::string>{"2.5000"});
  // The demo lines are written again with their fixed ids and a count of 1, so later tests start
  // from the same template whatever rows the save left.
  ExecuteWithValues(s_, "DELETE FROM g_goods_processdetail WHERE ProcessID=21505");
  ExecuteWithValues(s_,
                    "INSERT INTO g_goods_processdetail (ProcessDetailID, ProcessID, SpecID, bProduct, Number) VALUES "
                    "(21511, 21505, 21501, 1, 1), (21512, 21505, 21502, 0, 1)");
}

// A new template through the SKU picker: a SKU picked again for the same table raises
// its count, the same SKU on both sides is refused, and the save writes the lines.
TEST_F(ProcessTemplateList, PickedSkusBecomeLinesAndAPickedAgainRaisesTheCount) {
  std::vector<int> picks;
  StandIns().Register("GoodsSpecMultipleSelectWindow", 1, [&](const StandInRun&, void* param) {
    *static_cast<SpecPickParams*>(param)->SpecVector = picks;
  });
  const auto pick = [&](htmlayout::CCoolWindow* w, std::vector<int> ids, const wchar_t* button) {
    picks = std::move(ids);
    in::Click(Find(w, button));
    qvview::Pump();
  };
  // In the order of the clicks: the first save is refused for 21502 on both sides, the delete
  // button asks and gets Yes, and the second save goes through.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"有货品既是原料又是成品，请从新设置加工规则！");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除此货品?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建加工模板成功！");
  std::wstring count;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w) return;
    pick(w, {21502, 21503}, L"#btn_new_material");
    pick(w, {21502}, L"#btn_new_material");
    count = GetCtrlText(w, "#goods_detail_material tr[rec_id=\"21502\"] [field=num]", L"");
    in::Click(Find(w, L"[panel=products]"));  // the products' tab
    qvview::Pump();
    pick(w, {21501, 21502}, L"#btn_new_products");
    Type(w, L"#edt_processname", L"测试上限拣选");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    in::Click(Row(Find(w, L"#goods_detail_products"), 21502));
    in::Click(Find(w, L"#btn_del_products"));
    qvview::Pump();
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(RunWindowModalByName("GoodsNewProcessRulesWindow", nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(count, L"2");
  // Each line reads bProduct:SpecID:Number, materials first: 21502 with a count of 2, 21503 with
  // 1, then product 21501 with 1. The deleted product line for 21502 must be absent.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(d.bProduct, ':', d.SpecID, ':', d.Number) ORDER BY d.bProduct, "
                   "d.SpecID) FROM g_goods_processdetail d JOIN g_goods_process p ON p.ProcessID=d.ProcessID WHERE "
                   "p.ProcessName='测试上限拣选'"),
            std::vector<std::string>{"0:21502:2.0000,0:21503:1.0000,1:21501:1.0000"});
  // The join finds the lines through the template's name, so it must run before TearDown deletes
  // the template.
  ExecuteWithValues(s_, "DELETE d FROM g_goods_processdetail d JOIN g_goods_process p ON p.ProcessID=d.ProcessID "
                        "WHERE p.ProcessName LIKE '测试上限%'");
}

// The run dialog's refusals before anything is sent, the largest run count, and a
// blocked product asked about once: No leaves nothing written.
TEST_F(ProcessTemplateList, TheRunRefusesBeforeItBooksAndMaximizeFindsTheLargestCount) {
  const std::string runs = "SELECT COUNT(*) FROM g_goods_processlog";
  const std::string before = Column(runs).at(0);
  int id = 21501;
  std::wstring maximized;
  bool zeroFocused = false;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"加工次数不能为0");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择支出账户!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"原料库存不足");
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w) return;
    in::ChooseOption(Find(w, L"#sel_material_warehouse"), json::value(1));
    qvview::Pump();
    in::Click(Find(w, L"#btn_save"));  // 0 runs
    qvview::Pump();
    zeroFocused = w->root().document()->focus() == Find(w, L"#edt_process_number");
    // The stock allows 50 runs by one material and 40 by the other, so the smaller, 40, is the
    // largest count possible.
    in::Click(Find(w, L"#btn_maximize"));  // 100 / 2 and 60 / 1.5
    qvview::Pump();
    maximized = GetCtrlText(w, "#edt_process_number", L"");
    in::Click(Find(w, L"#btn_save"));  // fee 2.5 with 无
    qvview::Pump();
    in::ChooseOption(Find(w, L"#sel_account"), json::value(21501));
    // One run over the maximum: 41 x 1.5 = 61.5 against a stock of 60, where 40 x 1.5 = 60 would
    // just do.
    Type(w, L"#edt_process_number", L"41");
    qvview::Pump();
    in::Click(Find(w, L"#btn_save"));  // 61.5 soaps needed
    qvview::Pump();
    // No save went through, so the dialog is still open and must be closed for the modal call to
    // return.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("GoodsProcessWindow", nullptr, &id, nullptr);
  EXPECT_TRUE(zeroFocused) << "the refused run count did not take the focus";
  EXPECT_EQ(maximized, L"40");
  EXPECT_EQ(Column(runs).at(0), before);

  ExecuteWithValues(s_, "INSERT INTO g_goods_process (ProcessName, OtherFee, bBlockUp, Remark) VALUES "
                        "('测试上限停用成品', 0, 0, '')");
  id = std::stoi(Column("SELECT MAX(ProcessID) FROM g_goods_process").at(0));
  // The template itself is not blocked; its product, SpecID 21504, is, and that brings up the
  // question. With a fee of 0 no account is chosen.
  ExecuteWithValues(s_, "INSERT INTO g_goods_processdetail (ProcessID, SpecID, bProduct, Number) VALUES (" +
                            std::to_string(id) + ", 21504, 1, 1), (" + std::to_string(id) + ", 21502, 0, 1)");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"商家编码为:QVP21504的成品已停用，是否继续加工?");
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w) return;
    in::ChooseOption(Find(w, L"#sel_material_warehouse"), json::value(1));
    Type(w, L"#edt_process_number", L"1");
    qvview::Pump();
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("GoodsProcessWindow", nullptr, &id, nullptr);
  EXPECT_EQ(Column(runs).at(0), before);
  ExecuteWithValues(s_, "DELETE FROM g_goods_processdetail WHERE ProcessID=" + std::to_string(id));
}

TEST(ProcessTemplateChecks, TheSaveChecksComeInTheUsersOrder) {
  using L = std::vector<goods_process::EditorLine>;
  const L one = {{1, L"A", L"1"}};
  struct Case {
    std::wstring name;
    L materials, products;
    std::wstring message;
  } cases[] = {
      {L"x", {}, {}, L"请输入加工的成品和原料"},
      {L"x", one, {}, L"请选择加工的成品"},
      {L"x", {}, {{2, L"B", L"1"}}, L"请输入加工的原料"},
      {L"", one, {{2, L"B", L"1"}}, L"请输入加工名称"},
      {L"x", one, {{1, L"A", L"1"}}, L"有货品既是原料又是成品，请从新设置加工规则！"},
      {L"x", {{1, L"A", L"0"}}, {{2, L"B", L"1"}}, L"货品数量设置不对，请从新设置！"},
      {L"x", one, {{2, L"B", L""}}, L"货品数量设置不对，请从新设置！"},
      {L"x", one, {{2, L"B", L"NaN"}}, L"货品数量设置不对，请从新设置！"},
      {L"x", {{1, L"A", L"0.5"}}, {{2, L"B", L"1.5"}}, L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(goods_process::CheckTemplate(c.name, c.materials, c.products), c.message) << qv::WideToUtf8(c.message);
}

}  // namespace
}  // namespace qvtest
