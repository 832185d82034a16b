// The blocked goods and blocked SKU windows on the private MariaDB with the demo goods
// TY20310-TY20313: searches of every mode with bound text, the trees, the warehouse and
// provider drop-downs, and restores with their log rows, refusals and run results.
#include <gtest/gtest.h>

#include <algorithm>

#include "picker_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class BlockedOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_refuse_restore");
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (20310, 20311, 20312)");
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bMultiSpec=0 WHERE GoodsID=20313");
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET bBlockUp=1 WHERE SpecID IN (20311, 20316)");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE GoodsID BETWEEN 20310 AND 20313");
    PickerOnServer::TearDown();
  }
  // rec_ids of the listed demo rows of this file, in list order.
  static std::vector<int> Demo(htmlayout::CCoolWindow* w, const wchar_t* list) {
    std::vector<int> out;
    for (int id : Ids(Find(w, list)))
      if (id >= 20301 && id <= 20316) out.push_back(id);
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, const wchar_t* mode, int value, const wchar_t* box,
                     const std::wstring& text) {
    in::ChooseOption(Find(w, mode), json::value(value));
    Type(w, box, text);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  std::string One(const std::string& sql) {
    const std::vector<std::string> v = Column(sql);
    return v.empty() ? std::string("(none)") : v.front();
  }
  std::string Blocked(const char* table, const char* column, int id) {
    return One(std::string("SELECT bBlockUp FROM ") + table + " WHERE " + column + "=" + std::to_string(id));
  }
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(GoodsID, ':', Summary) FROM g_goods_editlog WHERE GoodsID BETWEEN 20310 AND 20313 "
                  "ORDER BY RecID");
  }
};

TEST_F(BlockedOnServer, GoodsSearchesTreesAndDropDownsListTheBlockedGoodsOnly) {
  struct Case {
    const char* what;
    int mode;
    std::wstring text;
    std::vector<int> ids;
  } cases[] = {
      {"name, blanks match any run", 1, L" 停用演示  音箱 ", {20310}},
      {"name: neither the pack nor active goods", 1, L"停用演示", {20310, 20311}},
      {"goods number", 2, L"TY2031", {20310, 20311}},
      {"spec name only of multi-SKU goods", 3, L"色", {20310, 20310}},
      {"merchant code", 4, L"TY20311-", {20311}},
      {"barcode exactly", 5, L"6900000020310", {20310}},
      {"part of a barcode finds nothing", 5, L"690000002031", {}},
      {"short name", 8, L"旧", {20310, 20311}},
      {"a quote is plain text", 1, L"停用'演示", {}},
      {"no statement text from the user", 1, L"%' OR 1=1 -- ", {}},
  };
  Run("GoodsBlockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Demo(w, L"#goods_list"), (std::vector<int>{20304, 20310, 20311})) << "opened with every blocked goods";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Search(w, L"#search_cause", c.mode, L"#search_item", c.text);
      EXPECT_EQ(Demo(w, L"#goods_list"), c.ids);
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的内容");
    Search(w, L"#search_cause", 1, L"#search_item", L" \t ");

    // the class tree takes the subclasses; a leaf only itself; the brand tree alike
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#wigt_class"), json::value(20310)));
    EXPECT_EQ(Demo(w, L"#goods_list"), (std::vector<int>{20310, 20311}));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#wigt_class"), json::value(-1)));
    EXPECT_TRUE(Demo(w, L"#goods_list").empty()) << "every demo goods has a class";
    EXPECT_TRUE(in::Click(Find(w, L"[panel=\"brand\"]")));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#wigt_brand"), json::value(20310)));
    EXPECT_EQ(Demo(w, L"#goods_list"), std::vector<int>{20310});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#wigt_brand"), json::value(-1)));
    EXPECT_EQ(Demo(w, L"#goods_list"), std::vector<int>{20311});

    // 有库存 lists at once (no warehouse yet: nothing) and hides the text box
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(6)));
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), std::wstring(L"sel_warehouse"));
    EXPECT_TRUE(Ids(Find(w, L"#goods_list")).empty());
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(1)));
    EXPECT_EQ(Demo(w, L"#goods_list"), std::vector<int>{20310});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(7)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(20302)));
    EXPECT_EQ(Demo(w, L"#goods_list"), std::vector<int>{20310});
    // another mode shows the text box again and keeps the list until the next search
    in::ChooseOption(Find(w, L"#search_cause"), json::value(1));
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), std::wstring(L"search"));
    EXPECT_EQ(Demo(w, L"#goods_list"), std::vector<int>{20310});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search_cancel")));
    EXPECT_EQ(Demo(w, L"#goods_list"), (std::vector<int>{20304, 20310, 20311}));
  });
}

TEST_F(BlockedOnServer, RestoredGoodsLeaveTheListWithTheirLogAndTheRunEndsWithOne) {
  // nothing ticked: told, and a visit that restored nothing ends with 2
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要恢复的货品");
  EXPECT_EQ(Run("GoodsBlockWindow", nullptr,
                [&](htmlayout::CCoolWindow* w) {
                  EXPECT_TRUE(in::Click(Find(w, L"#btn_resume")));
                  CloseThroughFrame(w);
                }),
            2);
  // the second of two fails: the first stays restored, the second and its log do not
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_refuse_restore BEFORE INSERT ON g_goods_editlog FOR EACH ROW "
                        "BEGIN IF NEW.GoodsID=20311 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  EXPECT_EQ(Run("GoodsBlockWindow", nullptr,
                [&](htmlayout::CCoolWindow* w) {
                  Search(w, L"#search_cause", 1, L"#search_item", L"停用演示");
                  Tick(Find(w, L"#goods_list"), {20310, 20311});
                  EXPECT_TRUE(in::Click(Find(w, L"#btn_resume")));
                  CloseThroughFrame(w);
                }),
            1);
  EXPECT_EQ(Blocked("g_goods_goodslist", "GoodsID", 20310), "0");
  EXPECT_EQ(Blocked("g_goods_goodslist", "GoodsID", 20311), "1") << "its flag went back with its log";
  EXPECT_EQ(Logs(), std::vector<std::string>{"20310:恢复正常使用"});
  // the goods' own blocked SKU stays blocked
  EXPECT_EQ(Blocked("g_goods_goodsspec", "SpecID", 20311), "1");

  // from the menu, on a row; the menu on the empty list offers no restore
  ExecuteWithValues(s_, "DROP TRIGGER qv_test_refuse_restore");
  Run("GoodsBlockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Search(w, L"#search_cause", 1, L"#search_item", L"停用演示");
    const element list = Find(w, L"#goods_list");
    EXPECT_TRUE(in::RightClick(list));
    EXPECT_TRUE(Find(w, L"li#mnu_resume_goods").get_state(htmlayout::STATE_DISABLED));
    Menu(w, Row(list, 20311), L"#mnu_selected");
    EXPECT_FALSE(Find(w, L"li#mnu_resume_goods").get_state(htmlayout::STATE_DISABLED));
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_resume_goods")));
    qvview::Pump();
    EXPECT_TRUE(Demo(w, L"#goods_list").empty()) << "the list was read again";
  });
  EXPECT_EQ(Blocked("g_goods_goodslist", "GoodsID", 20311), "0");
}

TEST_F(BlockedOnServer, SkuRestoreAsksBeforeMakingGoodsMultiSkuAndStopsAtABlockedGoods) {
  std::vector<int> listed{20316, 20312, 20311, 20310};
  auto open = [&](std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("GoodsSpecBlockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Search(w, L"#sel_search_type", 1, L"#edt_keyword", L"停用演示");
      // blocked themselves or through their goods, never a pack's, newest goods first
      std::vector<int> ids = Demo(w, L"#spec_list");
      ASSERT_FALSE(ids.empty());
      EXPECT_EQ(ids.front(), listed.front());
      std::sort(ids.begin(), ids.end());
      std::vector<int> want = listed;
      std::sort(want.begin(), want.end());
      EXPECT_EQ(ids, want);
      act(w);
      CloseThroughFrame(w);
    });
  };
  // No: the SKU stays blocked and the goods single-SKU
  boxes_.ExpectMessageBox(win::IDNO).Text(L"货品目前是单规格的，增加此规格后，货品将变成多规格，你确定增加规格?");
  EXPECT_EQ(open([&](htmlayout::CCoolWindow* w) {
              Tick(Find(w, L"#spec_list"), {20316});
              EXPECT_TRUE(in::Click(Find(w, L"#btn_resume_spec")));
            }),
            2);
  EXPECT_EQ(Blocked("g_goods_goodsspec", "SpecID", 20316), "1");
  EXPECT_TRUE(Logs().empty());

  // Yes for the lamp's second SKU, then a SKU of a blocked goods stops the action
  boxes_.ExpectMessageBox(win::IDYES).Text(L"货品目前是单规格的，增加此规格后，货品将变成多规格，你确定增加规格?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"当前单品对应货品为停用状态，请先取消对应货品的停用状态");
  EXPECT_EQ(open([&](htmlayout::CCoolWindow* w) {
              Tick(Find(w, L"#spec_list"), {20316, 20311, 20310});
              EXPECT_TRUE(in::Click(Find(w, L"#btn_resume_spec")));
            }),
            1);
  EXPECT_EQ(Blocked("g_goods_goodsspec", "SpecID", 20316), "0");
  EXPECT_EQ(One("SELECT bMultiSpec FROM g_goods_goodslist WHERE GoodsID=20313"), "1");
  EXPECT_EQ(Blocked("g_goods_goodsspec", "SpecID", 20311), "1");
  EXPECT_EQ(Logs(), std::vector<std::string>{"20313:更新规格 SpecID=20316恢复正常使用"});

  listed = {20312, 20311, 20310};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要恢复的单品");
  open([&](htmlayout::CCoolWindow* w) { EXPECT_TRUE(in::Click(Find(w, L"#btn_resume_spec"))); });
}

// A goods or SKU restore whose commit reply is lost is read back from its flag: restored
// once with one log row, told so, and the run ends with 1.
TEST_F(BlockedOnServer, ARestoreWhoseCommitReplyIsLostIsReadBack) {
  struct Case {
    const char* window;
    const wchar_t *list, *search, *box, *button;
    int id;
    const wchar_t* asked;
    const wchar_t* told;
    const char *table, *column;
    std::string log;
  } cases[] = {
      {"GoodsBlockWindow", L"#goods_list", L"#search_cause", L"#search_item", L"#btn_resume", 20310, nullptr,
       L"网络中断，已重新连接并核对：货品已恢复", "g_goods_goodslist", "GoodsID", "20310:恢复正常使用"},
      {"GoodsSpecBlockWindow", L"#spec_list", L"#sel_search_type", L"#edt_keyword", L"#btn_resume_spec", 20316,
       L"货品目前是单规格的，增加此规格后，货品将变成多规格，你确定增加规格?", L"网络中断，已重新连接并核对：单品已恢复",
       "g_goods_goodsspec", "SpecID", "20313:更新规格 SpecID=20316恢复正常使用"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    int result = 0;
    {
      LostCommitSession lost(&s_);
      result = Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
        Search(w, c.search, 1, c.box, L"停用演示");
        Tick(Find(w, c.list), {c.id});
        if (c.asked) boxes_.ExpectMessageBox(win::IDYES).Text(c.asked);
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        lost.Arm();
        EXPECT_TRUE(in::Click(Find(w, c.button)));
        qvview::Pump();
        EXPECT_TRUE(lost.Dropped());
        const std::vector<int> listed = Demo(w, c.list);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), c.id), 0) << "the list was read again";
        CloseThroughFrame(w);
      });
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Blocked(c.table, c.column, c.id), "0");
    EXPECT_EQ(Logs(), std::vector<std::string>{c.log});
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE GoodsID BETWEEN 20310 AND 20313");
  }
}

}  // namespace
}  // namespace qvtest
