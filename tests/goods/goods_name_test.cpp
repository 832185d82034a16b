// Batch rename on the private MariaDB: the name rules, the questions, each goods' name
// with its log row, and a failure part-way that keeps the goods renamed before it.
#include <gtest/gtest.h>

#include "goods/goods_name/goods_name_window.h"
#include "picker_fixture.h"
#include "server/lost_commit_session.h"
#include "platform/htmlayout/htmlayout.h"
#include "support/goods_archive_demo.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

TEST(GoodsRename, NameRules) {
  struct Case {
    const wchar_t *name, *removed, *head, *tail, *result;
  } cases[] = {
      {L"北京50元长途电话卡", L"长途", L"", L"", L"北京50元电话卡"},
      {L"北京50元长途电话卡", L"", L"【冲钻】", L"仅优惠3天", L"【冲钻】北京50元长途电话卡仅优惠3天"},
      {L"长途长途卡", L"长途", L"", L"", L"长途卡"},           // the first occurrence only
      {L"电话卡", L"长途", L"长途", L"", L"长途电话卡"},       // deleted from the old name, then added
      {L"电话卡", L"长途", L"", L"", L"电话卡"},               // no occurrence: unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(goods_name::RenamedGoods(c.name, c.removed, c.head, c.tail), c.result) << qv::WideToUtf8(c.name);
}

class GoodsRenameOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    doc_.LoadHtml(
        "<html><body><table id=t><tr rec_id=20106><td field=GoodsName>数据线2米</td></tr>"
        "<tr rec_id=20107><td field=GoodsName>快充头20W</td></tr><tr rec_id=20108><td field=GoodsName>旧名称</td></tr>"
        "</table></body></html>");
    for (const element& r : doc_.root().select_all(L"tr")) rows_.push_back(r);
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_refuse_rename");
    RestoreGoodsArchiveDemo(s_);
    PickerOnServer::TearDown();
  }
  int Rename(const std::wstring& removed, const std::wstring& head, const std::wstring& tail, bool stays = false) {
    return Run("GoodsNameWindow", &rows_, [=](htmlayout::CCoolWindow* w) {
      Type(w, L"#delete", removed);
      Type(w, L"#head", head);
      Type(w, L"#tail", tail);
      in::Click(Find(w, L"#btn_save"));
      if (stays) {
        EXPECT_EQ(w->ModalResult, -1) << "the dialog stays";
      }
      if (w->ModalResult == -1) CloseThroughFrame(w);
    });
  }
  std::vector<std::string> Names() {
    return Column("SELECT GoodsName FROM g_goods_goodslist WHERE GoodsID IN (20106, 20107, 20108) ORDER BY GoodsID");
  }
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(GoodsID, '|', Summary) FROM g_goods_editlog WHERE RecID>20106 AND GoodsID IN "
                  "(20106, 20107, 20108) ORDER BY RecID");
  }

  htmlayout::Document doc_;
  std::vector<element> rows_;
};

TEST_F(GoodsRenameOnServer, EachGoodsGetsItsNameFromTheRowAndALogRow) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入需要修改的文字");
  EXPECT_EQ(Rename(L"  ", L"", L"", true), 2);
  boxes_.ExpectMessageBox(win::IDNO).Text(L"您没有填写需要批量添加到货品名称中的文字，是否继续？");
  EXPECT_EQ(Rename(L"2米", L"", L"", true), 2);
  EXPECT_TRUE(Logs().empty());
  // Delete and add: the cell's name (20108's is outdated) is what is renamed.
  EXPECT_EQ(Rename(L"2米", L"【新】", L""), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"【新】数据线", "【新】快充头20W", "【新】旧名称"}));
  EXPECT_EQ(Logs(), (std::vector<std::string>{"20106|修改货品名称：“数据线2米”修改为“【新】数据线”",
                                              "20107|修改货品名称：“快充头20W”修改为“【新】快充头20W”",
                                              "20108|修改货品名称：“旧名称”修改为“【新】旧名称”"}));
}

TEST_F(GoodsRenameOnServer, AFailureStopsAndKeepsWhatWasRenamedBefore) {
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_refuse_rename BEFORE UPDATE ON g_goods_goodslist FOR EACH ROW "
                    "BEGIN IF NEW.GoodsID=20107 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"您没有填写需要批量从货品名称中删除的文字，是否继续？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  EXPECT_EQ(Rename(L"", L"", L"(新)", true), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"数据线2米(新)", "快充头20W", "快充头65W"}));
  EXPECT_EQ(Logs(), std::vector<std::string>{"20106|修改货品名称：“数据线2米”修改为“数据线2米(新)”"});
}

// A rename whose commit reply is lost is read back from the stored name: renamed once
// with one log row, told so, and the rest renamed after it.
TEST_F(GoodsRenameOnServer, ARenameWhoseCommitReplyIsLostIsReadBack) {
  int result = 0;
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：货品名称已修改");
    lost.Arm();
    result = Rename(L"2米", L"【新】", L"");
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"【新】数据线", "【新】快充头20W", "【新】旧名称"}));
  EXPECT_EQ(Logs().size(), 3u);
}

}  // namespace
}  // namespace qvtest
