// The waybill print window opened by name over a scripted server: one panel per
// document in the caller's order (30 composed), template choice, the per-document
// checks with and without preview, and the background picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/core/gui_task.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "printing/waybill/trade_express_window.h"
#include "services/trade_script_fixture.h"
#include "services/window_steps.h"
#include "support/test_paths.h"
#include "support/win_responder.h"

namespace trade_express_window_test {

using htmlayout::dom::element;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

std::wstring W(const std::string& s) {
  return qv::Utf8ToWide(s);
}

// Sprite positions are fractions of the 400 x 300 layout. For SndTo the left edge is 0.25 x 400 =
// 100, and the offset is taken off the width: (0.5 - 0.1) x 400 = 160. The static text merely
// contains the words addinfo and GoodsInfo; with no addinfo member the load asks for no goods, so
// the tests with this template script no goods statement.
const char kTemplate[] =
    R"({"width":400,"height":300,"page_width":"100","page_height":"150","goods_fields":1,"sprites":[)"
    R"({"field":"SndTo","left":0.25,"top":0.1,"width":0.5,"height":0.1,"xoff":0.1},)"
    R"({"field":"StaticText","desc":"addinfo GoodsInfo","left":0.5,"top":0.5,"width":0.2,"height":0.1}]})";

class TradeExpressWindowTest : public qvtest::TradeScriptTest {
 protected:
  void SetUp() override {
    TradeScriptTest::SetUp();
    LoadSqlCatalog();
    SetUiThreadId(win::GetCurrentThreadId());
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
  }
  // Windows go first, then the tasks left in the queue, then the views, and the settings database
  // after those that may still read it. A queued box that was not shown fails the test here.
  void TearDown() override {
    ShutdownWindows();
    DrainGuiTasks();
    qvview::ResetViewsForTest();
    CloseLocalConfigDb();
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    TradeScriptTest::TearDown();
  }
  void PutLocal(const std::string& key, const std::string& value) {
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(key),
        soci::use(value);
  }

  static DtiResultSet TemplateRow(const std::string& style, const std::string& data) {
    return Rows({{"BILLSTYLE", 0}, {"BILLDATA", 0}, {"LOGISTICNAME", 0}},
                {{DtiValue::Str(style), DtiValue::Str(data), DtiValue::Str("顺丰")}});
  }
  static DtiResultSet NoRow() { return Rows({{"CFGVALUE", 0}}, {}); }
  // Loading up to the main statement: template row, two settings, two session values.
  void ExpectLoad(DtiResultSet templateRow) {
    // The steps stand in the order in which the load sends its statements, so a new statement
    // there needs its step at the same place here.
    script->Expect("", std::move(templateRow));
    script->Expect("", NoRow());
    script->Expect("", NoRow());
    script->Expect("Set @TRADE_SEPARATE_WORD=:word");
    script->Expect("set @cfg_goods_fields=:i");
  }
  // The receiver's name ends in the id, so a panel's text tells which document it was filled from.
  static DtiResultSet OrderRows(const std::vector<int>& ids, int shopType) {
    std::vector<std::vector<DtiValue>> rows;
    for (int id : ids)
      rows.push_back({DtiValue::Int(id, 6), DtiValue::Int(3, 6), DtiValue::Int(shopType, 6), DtiValue::Int(1, 6),
                      DtiValue::Str("收件人" + std::to_string(id))});
    return Rows({{"TRADEID", 6}, {"SHOPID", 6}, {"SHOPTYPE", 6}, {"CHARGETYPE", 6}, {"SNDTO", 0}}, std::move(rows));
  }
  static DtiResultSet LogisticTypes(const char* code) {
    return Rows({{"LOGISTICID", 6}, {"LOGISTICTYPE", 6}, {"ERPLOGISTICCODE", 0}},
                {{DtiValue::Int(5, 6), DtiValue::Int(1, 6), DtiValue::Str(code)}});
  }

  qvtest::TempDir dir_;
  qvtest::ScriptedResponder boxes_;
};

TEST_F(TradeExpressWindowTest, OnePanelPerDocumentInTheCallersOrder) {
  Start();
  ExpectLoad(TemplateRow("", kTemplate));
  std::vector<int> ids;
  for (int i = 1; i <= 36; ++i) ids.push_back(1000 + i);
  // the server answers in its own order and lacks one document
  std::vector<int> served;
  // 1036 down to 1001 without 1005: 35 rows, in the opposite order of the ids asked for.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    if (*it != 1005) served.push_back(*it);
  script->Expect("", OrderRows(served, 1));
  script->Expect("", NoRow());  // package codes switched off
  script->Expect("SELECT LogisticID, LogisticType, ErpLogisticCode FROM g_cfg_logisticlist ", LogisticTypes("SF"));

  WaybillPrintParams params;
  params.LogisticID = 5;
  params.TradeIDs = ids;
  // A window that did not open would skip the checks in the step; the flag turns that into a
  // failure.
  bool seen = false;
  qvtest::InWindow("TradeExpressWindow", [&](htmlayout::CCoolWindow* w) {
    seen = true;
    auto* win = dynamic_cast<CTradeExpressWindow*>(w);
    ASSERT_NE(win, nullptr);
    auto panels = w->root().select_all(L"#panel > .panel");
    EXPECT_EQ(panels.size(), 35u);
    // A panel counts as composed when it has a sprite. The 5 panels past the limit of 30 exist but
    // have none.
    int composed = 0;
    for (const element& p : panels) composed += p.find_first(L".sprite") ? 1 : 0;
    EXPECT_EQ(composed, kMaxComposedWaybills);

    const auto& rows = win->OrderRows();
    ASSERT_EQ(rows.size(), 35u);
    // Counts the rows found, not the ids: 1004 gets 4, 1005 is passed over and 1006 gets 5.
    int expectSeq = 0;
    for (int id : ids) {
      if (id == 1005) continue;
      const json::value& r = rows[expectSeq];
      ++expectSeq;
      EXPECT_EQ(GetJsonRowField("TradeID", r).to_string(), std::to_wstring(id));
      EXPECT_EQ(GetJsonRowField("SeqNO", r).get(0), expectSeq) << "a missing id uses no number";
    }
    element first = panels[0].find_first(L".sprite");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get_style_attribute(L"left"), L"100");
    EXPECT_EQ(first.get_style_attribute(L"width"), L"160");
    element sndTo = panels[0].find_first(L"p[field=SndTo]");
    ASSERT_TRUE(sndTo);
    // The first panel is 1001 although the server sent that row last.
    EXPECT_EQ(sndTo.text(), W("收件人1001"));
    EXPECT_EQ(win->PrintFlagText(), L"1");
  });
  RunWindowModalByName("TradeExpressWindow", nullptr, &params, nullptr);
  EXPECT_TRUE(seen);
  ExpectScriptDone();
}

// Goods pages of one order: paging, serial numbers, the first row and the threshold,
// with a static text carrying both words ahead of the real add-on member (and the
// receiver, without which the layout would print nothing of the order).
TEST_F(TradeExpressWindowTest, GoodsPages) {
  // `begin` is the first goods row to show, `perPage` the rows of a page with 0 for no paging, and
  // `beyond` the count that must be exceeded before goods are printed. With 7 rows, 3 per page,
  // from row 3, rows 3 to 7 remain, numbered 1 to 5 on pages of 3 and 2; from row 8 nothing
  // remains. With beyond 5, five rows give no goods page and six give one page with them all.
  struct Case {
    int rows, perPage, begin, beyond;
    std::vector<std::vector<std::string>> pages;  // serial numbers shown on each goods page
  } cases[] = {
      {7, 3, 0, 0, {{"1", "2", "3"}, {"4", "5", "6"}, {"7"}}},
      {7, 3, 3, 0, {{"1", "2", "3"}, {"4", "5"}}},
      {3, 3, 0, 0, {{"1", "2", "3"}}},
      {7, 3, 8, 0, {}},
      {5, 0, 0, 5, {}},
      {6, 0, 0, 5, {{"1", "2", "3", "4", "5", "6"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.perPage << " per page, from " << c.begin
                                    << ", beyond " << c.beyond);
    char add[400];
    std::snprintf(add, sizeof add,
                  R"({"goods_fields":3,"GFieldsStr":"SellCount,GoodsName","Gtrmaxcount":%d,"borderpos":1,)"
                  R"("GBeginNum":%d,"GBeyondCnt":%d,"sprites":[{"field":"GoodsInfo","width":0.9,"height":0.9}]})",
                  c.perPage, c.begin, c.beyond);
    const std::string tmpl =
        R"({"width":400,"height":300,"sprites":[{"field":"StaticText","desc":"addinfo GoodsInfo"},{"field":"SndTo"}],)"
        R"("addinfo":)" +
        std::string(add) + "}";
    Start();
    ExpectLoad(TemplateRow("", tmpl));
    std::vector<std::vector<DtiValue>> goods;
    for (int i = 1; i <= c.rows; ++i)
      goods.push_back({DtiValue::Int(1001, 6), DtiValue::Str("货品, " + std::to_string(i)), DtiValue::Int(i, 6)});
    script->Expect("", Rows({{"TRADEID", 6}, {"GOODSNAME", 0}, {"SELLCOUNT", 6}}, std::move(goods)));
    script->Expect("", OrderRows({1001}, 1));
    script->Expect("", NoRow());
    // `c` is a reference, so its address tells the first round; with a loop over copies the
    // comparison would not match.
    if (&c == &cases[0]) script->Expect("", LogisticTypes("SF"));  // once per login
    WaybillPrintParams params;
    params.LogisticID = 5;
    params.TradeIDs = {1001};
    qvtest::InWindow("TradeExpressWindow", [&](htmlayout::CCoolWindow* w) {
      auto panels = w->root().select_all(L"#panel > .panel");
      // The waybill itself is panel 0 and the goods pages follow it.
      ASSERT_EQ(panels.size(), 1 + c.pages.size());
      // 0 and 1 both mean from the first row; 3 skips two rows.
      const int skipped = c.begin > 1 ? c.begin - 1 : 0;
      // Runs on across the pages and starts behind the skipped rows. With begin 3 the first line
      // has serial 1 but row number 3, so the columns tell the numbering from the data.
      int rowNo = skipped;
      for (std::size_t k = 0; k < c.pages.size(); ++k) {
        auto rows = panels[k + 1].select_all(L"table[bstyle=solid] tr");
        ASSERT_EQ(rows.size(), c.pages[k].size() + 1) << "page " << k;
        EXPECT_EQ(rows[0].child(0).text(), W("序号"));
        // After the serial number the columns follow GFieldsStr, SellCount before GoodsName.
        EXPECT_EQ(rows[0].child(1).text(), W("货品数量"));
        EXPECT_EQ(rows[0].child(2).text(), W("货品名称"));
        for (std::size_t j = 0; j < c.pages[k].size(); ++j) {
          ++rowNo;
          EXPECT_EQ(rows[j + 1].child(0).text(), W(c.pages[k][j]));
          EXPECT_EQ(rows[j + 1].child(1).text(), std::to_wstring(rowNo));
          EXPECT_EQ(rows[j + 1].child(2).text(), W("货品, " + std::to_string(rowNo))) << "commas stay";
        }
      }
    });
    RunWindowModalByName("TradeExpressWindow", nullptr, &params, nullptr);
    ExpectScriptDone();
  }
}

TEST_F(TradeExpressWindowTest, TemplateChoice) {
  // 0 and -1 take the company's own layout, bound to LogisticID 5; a positive id takes the named
  // template. Template 5 equals the company's id, so there the statement alone tells the source,
  // and 7 shows that the template's id is what gets bound.
  struct Case {
    int templateId;
    const char* sql;
    const char* bound;
  } cases[] = {
      {0, "SELECT billStyle,billData,LogisticName FROM g_cfg_logisticlist WHERE LogisticID=:LogisticID", "5"},
      {-1, "SELECT billStyle,billData,LogisticName FROM g_cfg_logisticlist WHERE LogisticID=:LogisticID", "5"},
      {5, "SELECT billStyle,billData,TemplateName FROM g_cfg_logistictemplate WHERE TemplateID=:LogisticID", "5"},
      {7, "SELECT billStyle,billData,TemplateName FROM g_cfg_logistictemplate WHERE TemplateID=:LogisticID", "7"},
  };
  for (const auto& c : cases) {
    Start();
    // Neither a template nor an order comes back, so the load ends with the order statement and
    // asks for no package codes or companies.
    script->Expect(c.sql, Rows({{"BILLSTYLE", 0}}, {}));
    script->Expect("", NoRow());
    script->Expect("", NoRow());
    script->Expect("Set @TRADE_SEPARATE_WORD=:word");
    script->Expect("set @cfg_goods_fields=:i");
    script->Expect("", OrderRows({}, 1));
    WaybillPrintParams params;
    params.LogisticID = 5;
    params.TemplateID = c.templateId;
    params.TradeIDs = {1};
    qvtest::InWindow("TradeExpressWindow", [](htmlayout::CCoolWindow*) {});
    RunWindowModalByName("TradeExpressWindow", nullptr, &params, nullptr);
    ExpectScriptDone();
    auto requests = script->Requests();
    ASSERT_FALSE(requests.empty());
    // The template lookup is the first request. Its parameter is named LogisticID in both
    // statements, so the bound value has to be checked as well as the text.
    ASSERT_EQ(requests[0].UseTexts().size(), 1u);
    EXPECT_NE(requests[0].UseTexts()[0].find(std::string(":") + c.bound), std::string::npos) << c.templateId;
  }
}

TEST_F(TradeExpressWindowTest, ChecksRunWithAndWithoutPreview) {
  // a Yixun company and a purchase return (no shop type): refused before anything prints
  for (int noPreview : {0, 1}) {
    Start();
    ExpectLoad(TemplateRow("", kTemplate));
    script->Expect("", Rows({{"TRADEID", 6}, {"SNDTO", 0}}, {{DtiValue::Int(9, 6), DtiValue::Str("供应商")}}));
    if (noPreview == 0)  // read once per login
      script->Expect("SELECT LogisticID, LogisticType, ErpLogisticCode FROM g_cfg_logisticlist ", LogisticTypes("YIXUN"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"店铺类型与物流公司不匹配");
    WaybillPrintParams params;
    params.LogisticID = 5;
    params.TradeIDs = {9};
    params.source = WaybillPrintSource::PurchaseReturns;
    params.noPreview = noPreview;
    // No step is posted for a window: the refusal ends the run by itself with 2, with and without
    // preview.
    EXPECT_EQ(RunWindowModalByName("TradeExpressWindow", nullptr, &params, nullptr), 2) << noPreview;
    ExpectScriptDone();
  }
}

TEST_F(TradeExpressWindowTest, BackgroundComesFromTheProgramsFolderOnly) {
  namespace fs = std::filesystem;
  fs::create_directories(dir_.path() / "prog" / "images" / "express");
  // The files hold a few letters and no picture, which is enough because the lookup returns a
  // path.
  std::ofstream(dir_.path() / "prog" / "images" / "express" / "x.png") << "png";
  std::ofstream(dir_.path() / "prog" / "images" / "express" / "b.png") << "png";
  std::ofstream(dir_.path() / "secret.png") << "png";
  const std::wstring prog = W((dir_.path() / "prog").string());
  const std::wstring folder = W((dir_.path() / "prog" / "images" / "express").string());
  // `file` is the name expected inside express. A style gives at most its last part: "../x.png"
  // and "a/b.png" are found as x.png and b.png in that folder, whereas a name that is not there, a
  // bare ".." or a trailing slash gives the default.
  struct Case {
    const char* style;
    const char* file;  // "" : the default picture
  } cases[] = {
      {"../x.png", "x.png"}, {"a/b.png", "b.png"}, {"..\\..\\secret.png", ""}, {"", ""},
      {"missing.png", ""},   {"..", ""},           {"express/", ""},
  };
  for (const auto& c : cases) {
    std::wstring got = WaybillBackgroundFile(W(c.style), prog);
    if (!*c.file)
      EXPECT_EQ(got, L"") << c.style;
    else
      EXPECT_EQ(got, W((dir_.path() / "prog" / "images" / "express" / c.file).string())) << c.style;
  }
}

}  // namespace trade_express_window_test
