// The class and brand trees on the private MariaDB with the goods archive's demo tree
// (20101 数码 > 20102 手机, 20103 配件 > 20104 充电器): new nodes, sub-nodes that take
// their father's goods, changes and deletes with the goods they touch, the index
// procedure after each saved change only, exact-name search, and picker mode. The demo
// rows are put back after each case.
#include <gtest/gtest.h>

#include "widgets/pickers/picker_common.h"
#include "picker_fixture.h"
#include "server/lost_commit_session.h"
#include "support/goods_archive_demo.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class ClassTree : public PickerOnServer {
 protected:
  void TearDown() override {
    RestoreGoodsArchiveDemo(s_);
    ExecuteWithValues(s_, "CALL SP_REFRESH_CLASSBRAND_INDEX()");
    PickerOnServer::TearDown();
  }
  std::size_t IndexCalls() {
    std::size_t n = 0;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) n += q.sql.find("SP_REFRESH_CLASSBRAND_INDEX") != std::string::npos;
    return n;
  }
  // The edit dialog the next step opens: name and position typed, then 保存.
  static void FillDialog(const char* name, const std::wstring& text, const std::wstring& pos = L"") {
    InActiveDialog(name, [text, pos](htmlayout::CCoolWindow* d) {
      const bool cls = GetWindowRegistryName(d) == "GoodsClassNewWindow";
      if (!text.empty()) Type(d, cls ? L"#edt_classname" : L"#edt_brandname", text);
      if (!pos.empty()) Type(d, cls ? L"#edt_classpos" : L"#edt_brandpos", pos);
      in::Click(Find(d, L"#btn_save"));
    });
  }
  // The tree opens collapsed: the user opens the node's ancestors first.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* tree, int id) {
    for (element p = goods_pick::OptionOf(Find(w, tree), id).parent(); p && p.tag() == L"option"; p = p.parent())
      p.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    EXPECT_TRUE(in::ChooseOption(Find(w, tree), json::value(id))) << id;
  }
  std::string Node(const std::string& table, const std::string& key, int id) {
    const auto v = Column("SELECT CONCAT(FatherID, '|', " + std::string(table == "g_goods_goodsclass" ? "ClassName" : "Brand") +
                          ", '|', OrderPos, '|', TreeIndex) FROM " + table + " WHERE " + key + "=" + std::to_string(id));
    return v.empty() ? "" : v[0];
  }
  int LastId(const std::string& table, const std::string& key) {
    return std::stoi(Column("SELECT MAX(" + key + ") FROM " + table).at(0));
  }
};

TEST_F(ClassTree, ChangesMoveGoodsAndCallTheIndexOnlyAfterSaves) {
  const std::vector<int> chargers = IntColumn("SELECT GoodsID FROM g_goods_goodslist WHERE ClassID=20104 ORDER BY 1");
  ASSERT_FALSE(chargers.empty());
  std::size_t calls = IndexCalls();
  Run("GoodsClassWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // A new top-level node.
    FillDialog("GoodsClassNewWindow", L"测试分类", L"3");
    in::Click(Find(w, L"#btn_new_class"));
    const int top = LastId("g_goods_goodsclass", "ClassID");
    EXPECT_EQ(Node("g_goods_goodsclass", "ClassID", top), "0|测试分类|3|0>" + std::to_string(top) + ">");
    EXPECT_EQ(IndexCalls(), ++calls);
    EXPECT_TRUE(goods_pick::OptionOf(Find(w, L"#wigt_class"), top)) << "the tree was read again";

    // A sub-node under a leaf that goods use: asked, then the goods move in.
    Choose(w, L"#wigt_class", 20104);
    boxes_.ExpectMessageBox(win::IDYES)
        .Text(L"新建子类后，原来属于此分类下的货品将自动属于新建的子类,是否继续？")
        .Icon(win::MB_ICONINFORMATION);
    FillDialog("GoodsClassNewWindow", L"快充");
    in::Click(Find(w, L"#btn_new_subclass"));
    const int sub = LastId("g_goods_goodsclass", "ClassID");
    EXPECT_EQ(Node("g_goods_goodsclass", "ClassID", sub), "20104|快充|0|0>20101>20103>20104>" + std::to_string(sub) + ">");
    EXPECT_EQ(IntColumn("SELECT GoodsID FROM g_goods_goodslist WHERE ClassID=" + std::to_string(sub) + " ORDER BY 1"),
              chargers);
    EXPECT_EQ(IndexCalls(), ++calls);

    // A change of name and position.
    Choose(w, L"#wigt_class", 20102);
    FillDialog("GoodsClassNewWindow", L"手机'\\通讯", L"9");
    in::Click(Find(w, L"#btn_chg_class"));
    EXPECT_EQ(Node("g_goods_goodsclass", "ClassID", 20102), "20101|手机'\\通讯|9|0>20101>20102>");
    EXPECT_EQ(IndexCalls(), ++calls);

    // A node with sub-nodes stays; a leaf goods use goes, its goods to class 0.
    Choose(w, L"#wigt_class", 20104);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该分类包含子分类，不能删除！");
    in::Click(Find(w, L"#btn_del_class"));
    EXPECT_FALSE(Node("g_goods_goodsclass", "ClassID", 20104).empty());
    Choose(w, L"#wigt_class", sub);
    boxes_.ExpectMessageBox(win::IDYES)
        .Text(L"存在此分类的货品，如果删除此分类，原属于该分类的货品将成为未知分类，确定删除？");
    in::Click(Find(w, L"#btn_del_class"));
    EXPECT_TRUE(Node("g_goods_goodsclass", "ClassID", sub).empty());
    for (int g : chargers)
      EXPECT_EQ(Column("SELECT ClassID FROM g_goods_goodslist WHERE GoodsID=" + std::to_string(g)),
                std::vector<std::string>{"0"});
    EXPECT_EQ(IndexCalls(), calls);  // never after a delete
  });
}

TEST_F(ClassTree, EditDialogRefusesWhatItShouldAndSavesNothingUntouched) {
  const std::size_t calls = IndexCalls();
  Run("GoodsClassWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // A sibling's name under the same father.
    Choose(w, L"#wigt_class", 20101);
    InActiveDialog("GoodsClassNewWindow", [&](htmlayout::CCoolWindow* d) {
      EXPECT_EQ(Find(d, L"#div_name").text(), L"子分类名称");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"该层存在同名的货品分类，请重新输入!");
      Type(d, L"#edt_classname", L"配件");
      in::Click(Find(d, L"#btn_save"));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入货品分类名字");
      Type(d, L"#edt_classname", L"  ");
      in::Click(Find(d, L"#btn_save"));
      EXPECT_EQ(d->ModalResult, -1);  // still open
      CloseThroughFrame(d);
    });
    in::Click(Find(w, L"#btn_new_subclass"));
    // Saved untouched: 2, no index call.
    Choose(w, L"#wigt_class", 20103);
    InActiveDialog("GoodsClassNewWindow", [](htmlayout::CCoolWindow* d) {
      EXPECT_EQ(GetCtrlText(d, "#edt_classname", L""), L"配件");
      in::Click(Find(d, L"#btn_save"));
    });
    in::Click(Find(w, L"#btn_chg_class"));
  });
  EXPECT_EQ(IndexCalls(), calls);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_goodsclass WHERE ClassID BETWEEN 20101 AND 20199"),
            std::vector<std::string>{"4"});
}

// A new node, a change and a delete whose reply is lost are read back from the node:
// each done once, told so, and the tree read again.
TEST_F(ClassTree, AChangeWhoseReplyIsLostIsReadBack) {
  const auto named = [&](const char* name) {
    return Column(std::string("SELECT COUNT(*) FROM g_goods_goodsclass WHERE ClassName='") + name + "'").at(0);
  };
  LostCommitSession lost(&s_);
  Run("GoodsClassWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    FillDialog("GoodsClassNewWindow", L"断线分类", L"3");
    lost.Arm();
    in::Click(Find(w, L"#btn_new_class"));
    EXPECT_TRUE(lost.Dropped());
    EXPECT_EQ(named("断线分类"), "1");
    const int id = LastId("g_goods_goodsclass", "ClassID");
    EXPECT_TRUE(goods_pick::OptionOf(Find(w, L"#wigt_class"), id)) << "the tree was read again";

    Choose(w, L"#wigt_class", id);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    FillDialog("GoodsClassNewWindow", L"断线分类二");
    lost.ArmOn("UPDATE g_goods_goodsclass set ClassName");
    in::Click(Find(w, L"#btn_chg_class"));
    EXPECT_TRUE(lost.Dropped());
    EXPECT_EQ(named("断线分类二"), "1");

    Choose(w, L"#wigt_class", id);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除此分类？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    lost.Arm();
    in::Click(Find(w, L"#btn_del_class"));
    EXPECT_TRUE(lost.Dropped());
    EXPECT_EQ(named("断线分类二"), "0");
    EXPECT_FALSE(goods_pick::OptionOf(Find(w, L"#wigt_class"), id));
  });
}

TEST_F(ClassTree, SearchFindsANameWithAQuoteAndABackslash) {
  ExecuteWithValues(s_, "UPDATE g_goods_goodsclass SET ClassName='充''电\\\\器' WHERE ClassID=20104");
  int found = -1;
  bool opened = false;
  Run("GoodsClassWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"#search_item", L"充'电\\器");
    in::Click(Find(w, L"#btn_search"));
    found = GetCtrlInt(w, "#wigt_class", 0);
    const element tree = Find(w, L"#wigt_class");
    opened = goods_pick::OptionOf(tree, 20101).get_state(htmlayout::STATE_EXPANDED) &&
             goods_pick::OptionOf(tree, 20103).get_state(htmlayout::STATE_EXPANDED);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"不存在此分类");
    Type(w, L"#search_item", L"充");  // exact names only
    in::Click(Find(w, L"#btn_search"));
  });
  EXPECT_EQ(found, 20104);
  EXPECT_TRUE(opened) << "every ancestor is opened";
}

TEST_F(ClassTree, PickerModeWritesTheChosenNode) {
  int chosen = 20104;
  EXPECT_EQ(Run("GoodsBrandWindow", &chosen, [](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); }), 2);
  EXPECT_EQ(chosen, 20104);  // closed: untouched
  bool saveShown = false;
  const int result = Run("GoodsBrandWindow", &chosen, [&](htmlayout::CCoolWindow* w) {
    saveShown = Find(w, L"body").get_attribute(L"show_mode", L"") == std::wstring(L"dlg");
    Choose(w, L"#wigt_brand", 20102);
    EXPECT_EQ(Find(w, L"#txt_brand").text(), L"0# 雀洛电子 >> 0# 雀洛智能");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_TRUE(saveShown);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(chosen, 20102);
  // Without a parameter a double-click picks nothing.
  EXPECT_EQ(Run("GoodsBrandWindow", nullptr, [](htmlayout::CCoolWindow* w) {
              const element option = goods_pick::OptionOf(Find(w, L"#wigt_brand"), 20101);
              in::DoubleClick(option);
              qvview::Pump();
              EXPECT_EQ(w->ModalResult, -1) << "still open";
              CloseThroughFrame(w);
            }),
            2);
}

}  // namespace
}  // namespace qvtest
