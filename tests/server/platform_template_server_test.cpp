// The Cainiao standard template window on the private MariaDB with the demo data: a
// download for a demo shop through the server's platform service, the new template
// in the list, and a match stored for it.
#include <gtest/gtest.h>

#include "goods/picker_fixture.h"
#include "tests/server/server_keep.h"
#include "widgets/layouts/column_layout.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Both runs of the window go through these two helpers, so a list check compares ids in the order
// the rows stand on screen.
class PlatformTemplateOnServer : public PickerOnServer {
 protected:
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    // Rows without a rec_id attribute are passed over, and the :root > part keeps rows of nested
    // tables out.
    for (const element& row : Find(w, L"#template_list").select_all(L":root > tr[rec_id]"))
      out.push_back(row.get_attribute_int(L"rec_id", 0));
    return out;
  }
  // The pump after the click lets queued window work run, so the caller can read the list straight
  // away.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
};

TEST_F(PlatformTemplateOnServer, ADownloadListsTheShopsTemplateAndAMatchIsStored) {
  KeptRows keep(s_);
  keep.Keep("g_logistic_printinfo_template", "RecID BETWEEN 12200 AND 12249");
  keep.Keep("g_cfg_shoplist", "ShopID=3");
  // Clears the range the download will fill, while 12251 lies outside it and is therefore in the
  // list from the start.
  ExecuteWithValues(s_, "delete from g_logistic_printinfo_template where RecID BETWEEN 12240 AND 12249");
  Run("CaiNiaoTemplateDownWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Ids(w), (std::vector<int>{12201, 12202, 12203, 12251}));
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#shoplist"), json::value(2)));
    // Queued ahead of the press, because the box comes up while Press is still running.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"下载成功！");
    Press(w, L"#btn_download");
    EXPECT_EQ(Ids(w), (std::vector<int>{12201, 12202, 12203, 12242, 12251}));

    const element row = Find(w, L"#template_list > tr[rec_id=\"12242\"]");
    ASSERT_TRUE(row);
    in::Click(row.find_first(L"[field=TemplateName]"));
    qvview::Pump();
    ASSERT_TRUE(in::Click(Find(w, L"#logistics")));
    ASSERT_TRUE(in::Click(Find(w, L"#logistics option[value=\"3\"]")));
    ASSERT_TRUE(in::Click(Find(w, L"#simple_goods_detail")));
    ASSERT_TRUE(in::Click(Find(w, L"#simple_goods_detail option[value=\"9\"]")));
    in::SetEditValue(Find(w, L"#goods_interval"), L"；");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功！");
    Press(w, L"#btn_matchlogistic");
  });
  // Option 9 is stored as the JSON list ["num"], while the logistics choice is stored as its plain
  // id.
  EXPECT_EQ(Column("select concat(TemplateName, '|', LogisticsIDs, '|', SimpleGoodsDetail, '|', GoodsInterval) "
                   "from g_logistic_printinfo_template where TemplateID=12242"),
            (std::vector<std::string>{"菜鸟标准一联单(店铺2)|3|[\"num\"]|；"}));
  // FIND_IN_SET compares whole list members, so 3 would not match a list holding 13.
  EXPECT_EQ(Column("select TemplateID from g_logistic_printinfo_template "
                   "where FIND_IN_SET(3, LogisticsIDs) AND bBlockUp=0 AND Type=1 order by TemplateID"),
            (std::vector<std::string>{"12242"}));

  // A shop without authorisation gets the service's refusal.
  ExecuteWithValues(s_, "update g_cfg_shoplist set bAuthorize=0 where ShopID=3");
  // The update above went straight to the table, so cached user data is dropped before the window
  // opens again.
  ClearUserCaches();
  Run("CaiNiaoTemplateDownWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#shoplist"), json::value(3)));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"店铺未授权，请先授权再下载模板");
    Press(w, L"#btn_download");
  });
}

}  // namespace
}  // namespace qvtest
