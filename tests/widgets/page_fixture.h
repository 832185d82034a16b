#pragma once
// Pages styled by the shared sheets of the embedded page archive, with the lists
// bound over the dti test peer and a real local configuration file. The page's own
// markup comes as text; every sheet it links is read from the archive.
#include <memory>
#include <string>
#include <vector>

#include "app/framework/cool_window.h"
#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "db_list_fixture.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clipboard.h"
#include "support/master_sheets.h"

namespace qvtest {

// Behavior events that reach the window (nobody on the page stopped them).
struct EventSink : htmlayout::event_handler {
  EventSink() : event_handler(htmlayout::HANDLE_BEHAVIOR_EVENT) {}
  struct Seen {
    unsigned cmd;
    htmlayout::dom::element target;
  };
  std::vector<Seen> seen;
  bool handle_event(htmlayout::dom::element, htmlayout::BEHAVIOR_EVENT_PARAMS& p) override {
    seen.push_back({p.cmd, p.heTarget});
    return false;
  }
  int Count(unsigned cmd) const {
    int n = 0;
    for (const auto& s : seen) n += s.cmd == cmd;
    return n;
  }
};

class ArchivePageTest : public DbListTest {
 protected:
  void SetUp() override {
    DbListTest::SetUp();
    ASSERT_TRUE(zip_.HasArchive());
    OpenLocalConfigDb("sqlite3://db=" + (dir_ / "config.qvx").string());
  }
  void TearDown() override {
    if (doc_) doc_->DetachWindowEventHandler(&sink_);
    doc_.reset();
    CloseLocalConfigDb();
    DbListTest::TearDown();
  }

  // The body inside a page that links the shared sheets; then the window's
  // "page attached" notice, which starts the automatic binds.
  void LoadPage(const std::string& body) {
    if (doc_) doc_->DetachWindowEventHandler(&sink_);
    doc_ = std::make_unique<htmlayout::Document>([this](const std::wstring& url, std::string& bytes) {
      const unsigned char* b = nullptr;
      std::size_t n = 0;
      if (!zip_.Load(url, &b, &n)) return false;
      bytes.assign(reinterpret_cast<const char*>(b), n);
      zip_.Release(url);
      return true;
    });
    doc_->AttachWindowEventHandler(&sink_);
    doc_->LoadHtml(
        "<html><head><link rel=\"stylesheet\" href=\"app:/common/common.css\">"
        "<link rel=\"stylesheet\" href=\"app:/common/listview.css\"></head><body>" +
            body + "</body></html>",
        L"app:/test/page.html");
    doc_->UpdateBehaviors();
    doc_->root().send_event(htmlayout::ComponentAttachedEvent, 0, doc_->root());
    sink_.seen.clear();
  }
  htmlayout::dom::element W(const wchar_t* sel) const { return doc_->root().find_first(sel); }

  ProgramMasterSheets sheets_;  // the program's shared rules, before any page loads
  htmlayout::CZipResLoader zip_{L"SKIN"};
  TempDir dir_;
  EventSink sink_;
};

// A page whose test copies: the clipboard starts and ends empty.
class ClipboardPageTest : public ArchivePageTest {
 protected:
  void SetUp() override {
    ArchivePageTest::SetUp();
    win::ResetClipboard();
  }
  void TearDown() override {
    win::ResetClipboard();
    ArchivePageTest::TearDown();
  }
  std::wstring Clipboard() {
    std::wstring w;
    return win::GetClipboardUnicodeText(&w) ? w : L"<none>";
  }
};

}  // namespace qvtest
