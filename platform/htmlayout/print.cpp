/*
 * Lays the page out in the engine's own Document and deals its visible leaf elements out to pages;
 * rendering a page stores its text in a list and draws nothing. Calls are logged as strings along
 * the way. LoadHtml clears the pages and Measure fills them, so RenderPage returns false until a
 * Measure has followed the last load.
 */
#include <algorithm>

#include "platform/base/textconv.h"
#include "platform/htmlayout/impl.h"

namespace htmlayout {

using dom::element;

RecordingPrintDocument::RecordingPrintDocument() : doc_(std::make_unique<Document>()) {
  doc_->SetMediaType(L"print");
}

RecordingPrintDocument::~RecordingPrintDocument() = default;

void RecordingPrintDocument::SetLoader(LoadCallback loader) {
  calls_.push_back("SetLoader");
  doc_->SetLoader(std::move(loader));
}

void RecordingPrintDocument::SetMediaType(std::wstring_view media) {
  calls_.push_back("SetMediaType " + qv::WideToUtf8(media));
  doc_->SetMediaType(media);
}

bool RecordingPrintDocument::LoadHtml(std::string_view utf8, const std::wstring& base_url) {
  calls_.push_back("LoadHtml " + qv::WideToUtf8(base_url) + " " + std::to_string(utf8.size()));
  pages_.clear();
  doc_->LoadHtml(utf8, base_url);
  return true;
}

int RecordingPrintDocument::Measure(win::HDC, int page_width, int page_height, int device_width, int device_height) {
  calls_.push_back("Measure " + std::to_string(page_width) + "x" + std::to_string(page_height) + " on " +
                   std::to_string(device_width) + "x" + std::to_string(device_height));
  pages_.clear();
  if (page_width <= 0 || page_height <= 0) return 0;
  doc_->SetViewSize(page_width, page_height);
  // visible leaves go to the page their top falls on; page-break-before starts a new one
  int offset = 0, last_page = 0;
  for (auto& e : doc_->root().select_all(L"*")) {
    if (!e.is_visible()) continue;
    Rect r = e.get_location();
    int page = (r.top + offset) / page_height;
    if (e.get_style_attribute(L"page-break-before") == L"always" &&
        r.top + offset > last_page * page_height && (r.top + offset) % page_height != 0) {
      // With pages 1000 high and the last leaf on page 1, a break at 1300 gives next 2 and offset
      // 700; a leaf at 1400 then counts as 2100 and joins it on page 2.
      int next = (r.top + offset) / page_height + 1;
      offset = next * page_height - r.top;
      page = next;
    }
    // Tested after the break, so a container can start a page though only leaves are listed.
    if (e.children_count() > 0) continue;
    last_page = std::max(last_page, page);
    if (int(pages_.size()) <= page) pages_.resize(page + 1);
    pages_[page].push_back(e);
  }
  // A valid page size gives at least one page, even without content.
  if (pages_.empty()) pages_.resize(1);
  return int(pages_.size());
}

bool RecordingPrintDocument::RenderPage(win::HDC, int left, int top, int page_no) {
  calls_.push_back("RenderPage " + std::to_string(page_no) + " at " + std::to_string(left) + "," +
                   std::to_string(top));
  if (page_no < 0 || page_no >= int(pages_.size())) return false;
  std::wstring text;
  for (auto& e : pages_[page_no]) {
    std::wstring t = e.text();
    if (t.empty()) continue;
    if (!text.empty()) text += L'\n';
    text += t;
  }
  rendered_.push_back(text);
  return true;
}

}  // namespace htmlayout
