// The list decorators get their record flags and user from the services.
#include "services/basic_tools/decorator_seam.h"

#include "app/entry/startup_steps.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/record_flag.h"
#include "services_fixture.h"
#include "widgets/decorators/after_bind.h"
#include "widgets/decorators/decorator_services.h"

namespace {

using DecoratorSeam = qvtest::ServicesTest;

// It calls two decorators directly on a cell, with a record holding just the JSON row, so what
// they show comes from that row and from the services the start-up installed.
TEST_F(DecoratorSeam, DecoratorsColourByTheCachedFlagsAndMarkTheLoggedInUser) {
  db_.Exec("insert into g_cfg_recordflag values (3, '#ff0000', '加急', 1), (5, '#00ff00', '缺货', 1)");
  BasicTools::ClearRecordFlagCache();
  qv::RunStartupSteps();  // the start-up installs the services

  htmlayout::Document doc;
  json::value row = json::value::parse_json(R"({"FLAGID":5,"CHECKOUTOPERATORID":7})");
  TransformRowRecord rec{nullptr, &row};
  // Each run loads a whole new page, so no attribute set by an earlier decorator can satisfy a
  // later check.
  auto run = [&](AfterBindHandlerFn fn, const wchar_t* attrs) {
    doc.LoadHtmlW(std::wstring(L"<html><body><table><tr><td id=c ") + attrs +
                  L">x</td></tr></table></body></html>");
    htmlayout::dom::element c = doc.root().find_first(L"#c");
    fn(c, "Field", &rec);
    return c;
  };

  // Taken before the first cell is drawn, so the single request allowed below has to serve both
  // the cell of flag 5 and the later lookup of flag 3.
  const size_t before = RequestCount();
  auto cell = run(&bgcolor, L"style=\"-bgcolor-field: FlagID\"");
  EXPECT_EQ(cell.get_style_attribute(L"background-color"), L"#00ff00");
  EXPECT_EQ(cell.get_attribute(L"title", L""), L"缺货");
  EXPECT_EQ(BasicTools::GetRecordFlag(3).FlagName, L"加急");  // the same type came along
  EXPECT_EQ(RequestCount(), before + 1);

  EXPECT_EQ(run(&checkio_status, L"").get_attribute(L"checkio", L""), L"2");  // nobody logged in
  // User 7 is the CHECKOUTOPERATORID of the row, which turns the mark from 2 into 1.
  LogIn(7);
  EXPECT_EQ(run(&checkio_status, L"").get_attribute(L"checkio", L""), L"1");
  BasicTools::ResetLoginState();
  EXPECT_EQ(GetDecoratorServices().CurrentUserId(), -1);
  SetDecoratorServices(nullptr);
}

}  // namespace
