/*
 * Feeds a document from the fixture directory: the page itself is read directly, while urls
 * requested through the loader callback are logged and mapped to files.
 */
#pragma once
#include <string>

#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "support/test_paths.h"

namespace qvtest {

// Loader over tests/data/htmlayout with "app:/" urls; records what was asked.
struct HtmlFixtureLoader {
  std::vector<std::wstring> asked;
  // The lambda captures this, so the loader must stay alive and unmoved while the callback can
  // run.
  htmlayout::LoadCallback callback() {
    return [this](const std::wstring& url, std::string& bytes) {
      asked.push_back(url);
      std::wstring key = url;
      // "app:/a/b.png" becomes "a/b.png"; a leading slash left in would make the path absolute and
      // discard DataDir().
      if (key.rfind(L"app:", 0) == 0) key.erase(0, 4);
      if (!key.empty() && key[0] == L'/') key.erase(0, 1);
      auto path = DataDir() / "htmlayout" / qv::WideToUtf8(key);
      // Misses are already in asked by now, and bytes stays untouched.
      if (!std::filesystem::is_regular_file(path)) return false;
      bytes = ReadFileBytes(path);
      return true;
    };
  }
};

inline void LoadFixturePage(htmlayout::Document& doc, HtmlFixtureLoader& loader, const std::string& name) {
  doc.SetLoader(loader.callback());
  doc.LoadHtml(ReadFileBytes(DataDir() / "htmlayout" / name), L"app:/" + qv::Utf8ToWide(name));
}

}  // namespace qvtest
