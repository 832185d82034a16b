// Distributor goods end to end on the private MariaDB over the demo data: as admin the
// sample sheet is imported (new assignments with their remark, the client's and the
// server's refusals listed, an existing assignment kept) and the list shows the result.
// What is changed here is put back, as the area shares one database.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/when_window_opens.h"
#include "app/common/error_list.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/stand_in_windows.h"
#include "tests/server/import_samples_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class DistributorGoodsOnServer : public ImportSamplesOnServer {
 protected:
  void SetUp() override {
    ImportSamplesOnServer::SetUp();
    LoadSqlCatalog();
    sample = "distributor_goods.csv";
    // Takes the place of the error window: the rows it is handed are copied into errorRows, so the
    // test can read them after Run has returned.
    standIns.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows.push_back(r);
    });
  }
  void TearDown() override {
    // The import's rows are told from the demo's by RecID above 31474. The test's query uses the
    // same bound, so the two must change together if the demo data grows.
    ExecuteWithValues(s_, "DELETE FROM g_distri_speclist WHERE RecID > 31474");
    ImportSamplesOnServer::TearDown();
  }
  // The script is posted before the window opens because RunWindowModalByName returns only once
  // the window has closed. The task then acts on the active window and posts WM_CLOSE, which ends
  // the run.
  int Run(const char* name, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = ActiveCoolWindow();
      act(w);
      if (w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, nullptr, nullptr);
  }
  // Without a row the result is an empty string, so a missing record fails the comparison instead
  // of the access.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c.front();
  }

  ScriptedResponder boxes;
  StandInWindows standIns;
  std::vector<std::wstring> errorRows;
};

TEST_F(DistributorGoodsOnServer, AdminImportsTheSampleSheet) {
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  std::wstring firstRow;
  Run("DistributorGoodsWindow", [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_import"));
    qvview::Pump();
    // Only rows directly under the list count. With none, firstRow stays empty and the check for
    // "18" fails.
    if (const element row = Find(w, L"#spec_list").find_first(L":root > tr[rec_id]"))
      firstRow = row.get_attribute(L"data-SpecID", L"");
  });
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(DistributorID, ':', SpecID, ':', Remark) ORDER BY RecID SEPARATOR ' ') "
                "FROM g_distri_speclist WHERE RecID > 31474"),
            "31101:31303:新增货品 31102:18:客户's 备注\\说明");
  EXPECT_EQ(One("SELECT Remark FROM g_distri_speclist WHERE DistributorID=31101 AND SpecID=1"), "主推")
      << "an existing assignment is kept";
  EXPECT_EQ(qv::WideToUtf8(firstRow), "18") << "newest first, refreshed after the import";
  std::sort(errorRows.begin(), errorRows.end());
  // Each row is distributor***code***reason. An empty distributor leaves the leading ***, an empty
  // code the six asterisks in a row. Both lists are sorted, so the order of the refusals is not
  // checked.
  std::vector<std::wstring> expected{
      L"***6900001000002***分销商不能为空",
      L"杭州星河分销******商家编码不能为空",
      L"无此分销商***6900001000001***分销商不存在",
      L"停用的分销商***6900001000001***分销商不存在",
      L"杭州星河分销***NO-SUCH-CODE***商家编码不存在",
      L"杭州星河分销***6900001000001***该分销商已有该货品",
      L"宁波海港分销***6900001000018***该分销商已有该货品",
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(errorRows, expected);
}

}  // namespace
}  // namespace qvtest
