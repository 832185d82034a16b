// The waybill designer on the private MariaDB with the demo data, opened from the
// logistics-company catalogue as a user reaches it: a field moved and saved lands in
// the company's BillData with its picture name and a log row, and the print window's
// page composition takes the saved layout.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "printing/waybill/trade_express_window.h"
#include "services/waybill_template/waybill_template.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class ListDesignOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    demo_ = Column("select BillData from g_cfg_logisticlist where LogisticID=12150");
  }
  void TearDown() override {
    // the area's cases share the database: the demo row goes back as it was
    if (!demo_.empty())
      ExecuteWithValues(s_, "update g_cfg_logisticlist set BillData=?, billStyle='qv_demo_waybill.png' "
                            "where LogisticID=12150",
                        {demo_[0]});
    PickerOnServer::TearDown();
  }
  std::vector<std::string> demo_;
};

TEST_F(ListDesignOnServer, TheCataloguesDesignerSavesAMovedFieldWithItsPictureAndALogRow) {
  ASSERT_EQ(demo_.size(), 1u);
  const int logsBefore = IntColumn("select count(*) from g_sys_systemlog where Modual='物流单模板设计'").at(0);
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(4));
  m.set_item("bGetData", json::value(0));
  std::wstring title, movedFrom, movedTo;
  int designerResult = -1;
  Run("BaseSettingWindow", &m, [&](htmlayout::CCoolWindow* w) {
    element list = Find(w, L"#displaylist");
    element row = Row(list, 12150);
    ASSERT_TRUE(row);
    in::Click(row);
    InActiveDialog("listdesign", [&](htmlayout::CCoolWindow* d) {
      wchar_t caption[64] = {};
      win::GetWindowTextW(d->hwnd(), caption, 63);
      title = caption;
      element sp = Find(d, L"#panel > .sprite");
      ASSERT_TRUE(sp);
      sp.set_focus();
      movedFrom = sp.get_declared_style(L"left");
      for (int i = 0; i < 5; ++i) in::Key(*sp.document(), htmlayout::VK_RIGHT);
      movedTo = sp.get_declared_style(L"left");
      in::Click(Find(d, L"#btn_save"));
      designerResult = d->ModalResult;
    });
    in::Click(Find(w, L"#btn_templates"));
  });
  EXPECT_EQ(title, L"单据设计-雀洛演示快递");
  EXPECT_EQ(designerResult, 1);
  EXPECT_NE(movedFrom, movedTo);
  const std::vector<std::string> stored = Column("select BillData from g_cfg_logisticlist where LogisticID=12150");
  ASSERT_EQ(stored.size(), 1u);
  const auto before = ReadWaybillTemplate(qv::Utf8ToWide(demo_[0]));
  const auto after = ReadWaybillTemplate(qv::Utf8ToWide(stored[0]));
  ASSERT_TRUE(before && after) << stored[0];
  ASSERT_EQ(after->sprites.size(), before->sprites.size());
  // five pixels right of where the demo layout had it, within the pixel truncation loses
  const double was = before->sprites[0].left * before->width, now = after->sprites[0].left * after->width;
  EXPECT_NEAR(now - was, 5.0, 1.5) << stored[0];
  EXPECT_EQ(Column("select billStyle from g_cfg_logisticlist where LogisticID=12150"),
            std::vector<std::string>{"qv_demo_waybill.png"});
  const std::vector<std::string> log =
      Column("select Events from g_sys_systemlog where Modual='物流单模板设计' order by RecID desc limit 1");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("保存物流单模板：logi:12150;goods_fields:513;", 0), 0u) << log[0];
  EXPECT_EQ(IntColumn("select count(*) from g_sys_systemlog where Modual='物流单模板设计'").at(0), logsBefore + 1);

  // the print window lays the company's waybill out by what was saved
  WaybillPrintParams print;
  print.LogisticID = 12150;
  print.TradeIDs = {12001};
  std::wstring name, left;
  size_t panels = 0;
  Run("TradeExpressWindow", &print, [&](htmlayout::CCoolWindow* w) {
    const auto composed = w->root().select_all(L"#panel > .panel");
    panels = composed.size();
    ASSERT_FALSE(composed.empty());
    element sndTo = composed[0].find_first(L"p[field=SndTo]");
    ASSERT_TRUE(sndTo);
    name = sndTo.text();
    for (element e = sndTo; e && e != composed[0] && left.empty(); e = e.parent()) left = e.get_declared_style(L"left");
  });
  EXPECT_EQ(panels, 1u);
  EXPECT_EQ(name, qv::Utf8ToWide("王二12001"));
  // the saved place, five pixels right of the demo's
  EXPECT_EQ(std::wcstol(left.c_str(), nullptr, 10), static_cast<int>(after->sprites[0].left * after->width))
      << left;
}

}  // namespace
}  // namespace qvtest
