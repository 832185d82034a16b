#pragma once
// Headless windows of the framework: a clean window system with a fake clock, the
// UI thread set to the test thread, the page archive and a file loader installed.
#include <gtest/gtest.h>

#include <string>

#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/framework/base_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "support/test_paths.h"
#include "support/win_fixture.h"

namespace qvtest {

class AppTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    SetUiThreadId(win::GetCurrentThreadId());
    AddResourceLoader(new htmlayout::CFileResLoader(root.path().wstring()));
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    AddResourceLoader(new CBarcodeResLoader());
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
  }
  void TearDown() override {
    ShutdownWindows();
    DrainGuiTasks();
    qvview::ResetViewsForTest();
    WinTest::TearDown();
  }

  TempDir root;
};

// Finds an element of a window's page by selector.
inline htmlayout::dom::element Find(const htmlayout::CCoolWindow* w, const wchar_t* selector) {
  return w && w->root() ? w->root().find_first(selector) : htmlayout::dom::element();
}

}  // namespace qvtest
