// The case-type tree on the private MariaDB: paths made of the new ids, names unique
// at insert and rename, deletes that keep a tree whole, the search of a literal name
// and the picker's result.
#include <gtest/gtest.h>

#include "aftersales/casetype/casetype_window.h"
#include "aftersales/service_case_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Tests act through the window and then check g_cfg_treelist directly. New rows get their RecID
// from the server, so a test looks the id up by name before it can select the node or work out the
// expected path.
class CaseTypes : public ServiceCaseOnServer {
 protected:
  // A null slot opens the window for managing types; a pointer to an int opens it as a picker that
  // writes the chosen id there. act runs while the window is open, and the return value is the
  // window's result: 1 for a choice, 2 when closed through its frame.
  int Open(int* slot, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("CaseTypeWindows", slot, std::move(act));
  }
  // Returns void because ASSERT_TRUE needs that. A missing node ends this helper alone and the
  // calling test goes on, so the message names the id.
  static void Select(htmlayout::CCoolWindow* w, int id) {
    const element option = Find(w, (L"#casetypeindex option[value='" + std::to_wstring(id) + L"']").c_str());
    ASSERT_TRUE(option) << "no node " << id;
    Reveal(option);
  }
  // Compares the whole name, and a leading blank counts: a node stored as ' 退款 ' is not found as
  // '退款'. The name goes into the SQL as it is, so pass literals without quotes or backslashes.
  std::string IdOf(const std::string& name) {
    return One("SELECT RecID FROM g_cfg_treelist WHERE NodeName='" + name + "'");
  }
  std::string PathOf(const std::string& name) {
    return One("SELECT TreeIndex FROM g_cfg_treelist WHERE NodeName='" + name + "'");
  }
};

TEST_F(CaseTypes, NewTypesGetThePathOfTheirIdsAndNamesStayUnique) {
  // Seven prompts answer the seven clicks below in order, and the seven boxes match them: three
  // creations, three refusals, one rename. Adding or moving a click means changing both lists at
  // the same place.
  Prompts({L"  售后咨询 ", L" 退款 ", L"部分退款", L"破损", L"破损", L"咨询", L"退款说明"});
  for (const wchar_t* text : {L"新建成功！", L"新建成功！", L"新建成功！", L"事务已经存在！", L"事务已经存在！",
                              L"事务已经存在！", L"修改成功！"})
    boxes_.ExpectMessageBox(win::IDOK).Text(text);
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_new_case");
    Select(w, std::atoi(IdOf("售后咨询").c_str()));
    Click(w, L"#btn_new_subcase");
    // The sub-type keeps its typed blanks, so the pattern starts with one. That also keeps 部分退款
    // from matching.
    Select(w, std::atoi(One("SELECT RecID FROM g_cfg_treelist WHERE NodeName LIKE ' 退款%'").c_str()));
    Click(w, L"#btn_new_subcase");
    // This node stays selected for the rest of the callback: it is the parent of the refused
    // sub-type and the node that the last two clicks try to rename.
    Select(w, std::atoi(IdOf("部分退款").c_str()));
    // Taken names, whatever their parents: as a type, a sub-type and a new name.
    Click(w, L"#btn_new_case");
    Click(w, L"#btn_new_subcase");
    Click(w, L"#btn_chg_case");
    Click(w, L"#btn_chg_case");
  });
  const std::string top = IdOf("售后咨询"), leaf = IdOf("退款说明");
  const std::string mid = One("SELECT RecID FROM g_cfg_treelist WHERE NodeName LIKE ' 退款%'");
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(mid.empty());
  ASSERT_FALSE(leaf.empty());
  // A type is stored trimmed, a sub-type as typed.
  EXPECT_EQ(One("SELECT CONCAT('[', NodeName, ']|', TreeIndex) FROM g_cfg_treelist WHERE RecID=" + top),
            "[售后咨询]|" + top + ">");
  // The path is the parent's path plus the node's own id and '>'. With top 30001 and mid 30002 it
  // reads "30001>30002>", and the leaf below adds its id in the same way.
  EXPECT_EQ(One("SELECT CONCAT('[', NodeName, ']|', TreeIndex) FROM g_cfg_treelist WHERE RecID=" + mid),
            "[ 退款 ]|" + top + ">" + mid + ">");
  // Renamed, its path unchanged.
  EXPECT_EQ(One("SELECT CONCAT(TreeIndex, '|', FatherID, '|', TreeType) FROM g_cfg_treelist WHERE RecID=" + leaf),
            top + ">" + mid + ">" + leaf + ">|" + mid + "|1");
  // 破损 and 咨询 are there once each and 部分退款 is gone through the rename, which makes 2. A refused
  // name that was stored after all would raise the count.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_treelist WHERE NodeName IN ('破损', '咨询', '部分退款')"), "2");
}

// The commit runs on the server and its answer never comes back: the node of the name,
// the renamed node, the node gone say stored; the tree shows the server and nothing is
// stored twice.
TEST_F(CaseTypes, ChangesWhoseCommitReplyIsLostAreReadBackAndStoredOnce) {
  Prompts({L"丢失回复", L"丢失回复改名"});
  std::wstring shown;
  {
    // The inner block ends the lost-reply session before the final checks query the server. shown
    // is declared outside it because the tree can be read only while the window is open.
    LostCommitSession lost(&s_);
    Open(nullptr, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：新建成功！");
      // Armed again before each of the three changes, and Dropped() confirms that the reply really
      // was lost. Without that check a normal save could pass unnoticed as a recovered one.
      lost.Arm();
      Click(w, L"#btn_new_case");
      EXPECT_TRUE(lost.Dropped());
      const int id = std::atoi(IdOf("丢失回复").c_str());
      ASSERT_GT(id, 0);
      Select(w, id);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：修改成功！");
      lost.Arm();
      Click(w, L"#btn_chg_case");
      EXPECT_TRUE(lost.Dropped());
      // The id found before the rename still selects the node, so the rename changed the row in
      // place and did not replace it.
      Select(w, id);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：删除成功！");
      lost.Arm();
      Click(w, L"#btn_del_case");
      EXPECT_TRUE(lost.Dropped());
      shown = Find(w, L"#casetypeindex").text();
    });
  }
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_treelist WHERE NodeName LIKE '丢失回复%'"), "0");
  EXPECT_EQ(shown.find(L"丢失回复"), std::wstring::npos) << "the tree read again";
}

TEST_F(CaseTypes, TheServerKeyRefusesANameTakenMeanwhile) {
  Prompts({L"并发类别"});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"事务已经存在！");
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    // Another user's insert while this one types the name.
    onPrompt_ = [this] {
      Exec("INSERT INTO g_cfg_treelist (NodeName, FatherID, TreeType, TreeIndex) VALUES ('并发类别', 0, 1, '')");
    };
    Click(w, L"#btn_new_case");
  });
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_treelist WHERE NodeName='并发类别'"), "1");
}

TEST_F(CaseTypes, DeletesKeepParentsAndAskBeforeAUsedType) {
  Exec("INSERT INTO g_cfg_treelist (NodeName, FatherID, TreeType, TreeIndex) VALUES ('待删类别', 0, 1, '')");
  const std::string spare = IdOf("待删类别");
  // Makes the spare type a used one, which is what brings up the question before deleting.
  Exec("INSERT INTO g_services_caselist (CaseNO, CaseType, Summary) VALUES ('SW-TEST', " + spare + ", '用了类别')");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择您要删除的事务类别！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"此类别包含子类，不能删除！");
  // Four clicks use five boxes: nothing selected, a parent refused, No, then Yes followed by the
  // success message. The last click selects nothing anew, so answering No must leave the selection
  // in place.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"此类别有对应的事务单据，确定要删除?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"此类别有对应的事务单据，确定要删除?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功！");
  bool gone = false;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_del_case");
    Select(w, 29503);  // 物流问题 > 延误, no case of its own
    Click(w, L"#btn_del_case");
    Select(w, std::atoi(spare.c_str()));
    Click(w, L"#btn_del_case");
    Click(w, L"#btn_del_case");
    gone = !Find(w, (L"#casetypeindex option[value='" + qv::Utf8ToWide(spare) + L"']").c_str());
  });
  EXPECT_TRUE(gone);
  // Of the two ids only 29503 may remain. A count of 2 would mean the spare type survived, 0 that
  // the parent went as well.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_treelist WHERE RecID IN (29503, " + spare + ")"), "1");
  // The case keeps the id of its type.
  EXPECT_EQ(One("SELECT CaseType FROM g_services_caselist WHERE CaseNO='SW-TEST'"), spare);
}

TEST_F(CaseTypes, TheSearchFindsALiteralNameAndMarksOneNode) {
  // C++ turns the four backslashes into two and SQL turns those into one, while the doubled quote
  // becomes a single one. The stored name is 客户'说\明, and the first keyword below is a part of it,
  // so both characters must be matched literally.
  Exec("INSERT INTO g_cfg_treelist (NodeName, FatherID, TreeType, TreeIndex) VALUES ('客户''说\\\\明', 29505, 1, '')");
  const std::string quoted = One("SELECT RecID FROM g_cfg_treelist WHERE NodeName LIKE '客户%明'");
  ASSERT_FALSE(quoted.empty());
  struct Case {
    std::wstring keyword;
    // A positive number is the exact node expected; -1 accepts either of the two nodes whose names
    // contain the keyword.
    int found;  // 0: nothing
    std::wstring box;
  } cases[] = {
      {L"户'说\\明", std::atoi(quoted.c_str()), L""},
      {L"外箱", 29502, L""},
      {L"问题", -1, L""},  // 质量问题 and 物流问题: the first the server returns is shown
      {L"不存在的", 0, L"您搜索的内容系统内不存在！"},
      {L"  ", 0, L"请输入您要搜索的关键字！"},
  };
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.keyword));
      if (!c.box.empty()) boxes_.ExpectMessageBox(win::IDOK).Text(c.box);
      Type(w, L"#search_item", c.keyword);
      Click(w, L"#btn_search");
      if (c.found) {
        const int shown = ElementValueInt(Find(w, L"#casetypeindex"), 0);
        if (c.found > 0) EXPECT_EQ(shown, c.found);
        else EXPECT_TRUE(shown == 29500 || shown == 29503) << shown;
        EXPECT_EQ(Find(w, L"#casetypeindex").select_all(L"option:current").size(), 1u);
        const element node = Find(w, (L"#casetypeindex option[value='" + std::to_wstring(shown) + L"']").c_str());
        ASSERT_TRUE(node);
        // Only a nested node has an option as parent. That parent must be expanded, or the node
        // found would stay hidden in a closed branch; a top-level node has nothing to expand.
        if (node.parent().tag() == L"option") {
          EXPECT_TRUE(node.parent().get_state(htmlayout::STATE_EXPANDED));
        }
      }
    }
  });
}

TEST_F(CaseTypes, AsAPickerADoubleClickReturnsTheNode) {
  int slot = 0;
  EXPECT_EQ(Open(&slot, [&](htmlayout::CCoolWindow* w) {
              Select(w, 29504);
              DoubleClick(Find(w, L"#casetypeindex option[value='29504']"));
            }),
            1);
  EXPECT_EQ(slot, 29504);
  // Set back to 0 so that a value written on closing without a choice would show.
  slot = 0;
  EXPECT_EQ(Open(&slot, [&](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); }), 2);
  EXPECT_EQ(slot, 0);
  // Without a slot a double click chooses nothing.
  EXPECT_EQ(Open(nullptr, [&](htmlayout::CCoolWindow* w) {
              Select(w, 29504);
              DoubleClick(Find(w, L"#casetypeindex option[value='29504']"));
              CloseThroughFrame(w);
            }),
            2);
}

}  // namespace
}  // namespace qvtest
