/*
 * Gives tests real framework windows whose pages come from strings in memory. A test serves its
 * pages first and then opens windows by name; the framework asks the loader for each page by path.
 * Window classes are registered for each test, and windows, views and loaders are cleared after
 * it, so no test sees another's.
 */
#pragma once
// Windows derived from CBaseWindow, opened through the registry on pages served from
// strings, and driven by the engine's simulated input.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/base/base_window.h"
#include "app/base/cool_panel.h"
#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/input.h"
#include "support/win_fixture.h"

namespace qvtest {

// Pages by path, as the page archive would give them.
class StringPageLoader : public htmlayout::CResLoader {
 public:
  explicit StringPageLoader(std::map<std::wstring, std::string> pages) : pages_(std::move(pages)) {}
  std::wstring Name() const override { return L"test-pages"; }
  // The "app:" prefix and leading slashes are dropped before the lookup, so "app:/test/a.html"
  // finds "test/a.html". An unknown path gives false.
  bool Load(const std::wstring& url, const unsigned char** bytes, std::size_t* size) override {
    std::wstring key = url;
    if (key.rfind(L"app:", 0) == 0) key.erase(0, 4);
    while (!key.empty() && key[0] == L'/') key.erase(0, 1);
    auto it = pages_.find(key);
    return it != pages_.end() && Deliver(it->second, bytes, size);
  }
  // The bytes belong to pages_, so there is nothing to free.
  bool Release(const std::wstring&) override { return true; }

 private:
  std::map<std::wstring, std::string> pages_;
};

class BaseWindowTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    SetUiThreadId(win::GetCurrentThreadId());
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    ASSERT_TRUE(RegisterCoolPanelClass());
  }
  void TearDown() override {
    // Windows go first, while the views and loaders behind their pages still exist.
    win::ResetWindowSystemForTest();
    qvview::ResetViewsForTest();
    FreeResourceLoaders();
    WinTest::TearDown();
  }
  void ServePages(std::map<std::wstring, std::string> pages) {
    AddResourceLoader(new StringPageLoader(std::move(pages)));
  }
};

}  // namespace qvtest
