#pragma once
// Services over the dti test peer with the window system up, for the exports and
// imports whose windows come from the embedded page archive.
#include "app/core/gui_task.h"
#include "app/core/named_objects.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "tests/services/services_fixture.h"
#include "tests/services/window_steps.h"

namespace qvtest {

class ServicesWindowTest : public ServicesTest {
 protected:
  void SetUp() override {
    LoadSqlCatalog();
    ServicesTest::SetUp();
    ClearTimedObjects();
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
  }
  void TearDown() override {
    ShutdownWindows();
    DrainGuiTasks();
    qvview::ResetViewsForTest();
    win::ResetWindowSystemForTest();
    ClearTimedObjects();
    ServicesTest::TearDown();
  }
};

}  // namespace qvtest
