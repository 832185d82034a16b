#include "app/common/error_list.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "app/common/list_io.h"
#include "app/core/thread_timers.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kSeparator[] = L"***";

std::wstring Join(std::initializer_list<const std::wstring*> cells) {
  auto it = cells.begin();
  std::wstring line = **it++;
  line += kSeparator;
  line += **it++;
  for (; it != cells.end(); ++it) {
    if ((*it)->empty()) continue;
    line += kSeparator;
    line += **it;
  }
  return line;
}

// Every row stays on one table line.
std::wstring OneLine(std::wstring s) {
  for (wchar_t& c : s)
    if (c == L'\n') c = L' ';
  return s;
}

}  // namespace

void CErrorList::SetHeader(const std::wstring& c1, const std::wstring& c2, const std::wstring& c3,
                           const std::wstring& c4, const std::wstring& c5, const std::wstring& c6,
                           const std::wstring& c7, const std::wstring& c8) {
  Header = Join({&c1, &c2, &c3, &c4, &c5, &c6, &c7, &c8});
}

void CErrorList::AddRow(const std::wstring& c1, const std::wstring& c2, const std::wstring& c3,
                        const std::wstring& c4, const std::wstring& c5, const std::wstring& c6,
                        const std::wstring& c7, const std::wstring& c8) {
  Rows.push_back(OneLine(Join({&c1, &c2, &c3, &c4, &c5, &c6, &c7, &c8})));
}

void CErrorList::AddLine(const std::wstring& text) {
  if (!text.empty()) Rows.push_back(OneLine(text));
}

std::vector<std::wstring> SplitErrorListLine(const std::wstring& line) {
  std::vector<std::wstring> cells;
  std::size_t pos = 0;
  for (;;) {
    std::size_t end = line.find(kSeparator, pos);
    if (end == std::wstring::npos) {
      cells.push_back(line.substr(pos));
      return cells;
    }
    cells.push_back(line.substr(pos, end - pos));
    pos = end + 3;
  }
}

const WindowClassRegistration& CErrorListWindow::Registration() {
  static const WindowClassRegistration r = *FindWindowClassData("ErrorListWindow");
  return r;
}

void CErrorListWindow::OnCreate(void* param) {
  if (param) BuildPage(*static_cast<const CErrorList*>(param));
}

void CErrorListWindow::BuildPage(const CErrorList& report) {
  SetTitle(report.Title.c_str());
  list_ = root().find_first(L"#list");
  if (!list_) return;
  htmlayout::Document& doc = *root().document();
  element header = element::create(doc, L"tr");
  header.set_attribute(L"class", L"header");
  std::vector<std::wstring> captions = SplitErrorListLine(report.Header);
  for (const std::wstring& c : captions) header.append(element::create(doc, L"td", c));
  list_.append(header);
  // The export takes its columns from the template table of this width.
  list_.set_attribute(L"row_template", L".list_field_" + std::to_wstring(captions.size()) + L" > tr");
  for (const std::wstring& line : report.Rows) {
    element tr = element::create(doc, L"tr");
    std::vector<std::wstring> cells = SplitErrorListLine(line);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      element td = element::create(doc, L"td", cells[i]);
      td.set_attribute(L"field", L"field_" + std::to_wstring(i + 1));
      tr.append(td);
    }
    list_.append(tr);
  }
}

void CErrorListWindow::OnExport() {
  ExportFixedRowsByExcelApp(list_, hwnd(), std::wstring(), nullptr);
}

// A report is read and put away: Escape closes it, as it closes a box.
bool CErrorListWindow::OnKey(const element&, void* params) {
  const auto* key = static_cast<const htmlayout::KEY_PARAMS*>(params);
  if (!key || key->key_code != htmlayout::VK_ESCAPE) return false;
  win::PostMessageW(hwnd(), win::WM_CLOSE, 0, 0);
  return true;
}

bool CErrorListWindow::HandleEvent(const element& he, unsigned group, void* params) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".export", htmlayout::BUTTON_CLICK,
               &CErrorListWindow::OnExport),
      QV_EVENT(htmlayout::HANDLE_KEY, "html", htmlayout::KEY_DOWN, &CErrorListWindow::OnKey),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CErrorListWindow);

namespace {

// The room the main window keeps at its top for its title, menu bar and tabs.
constexpr int kParentBarsHeight = 100;

// The report stays open beside the window it came from: it must leave that window's
// menu bar free, so it starts below it and is no taller than the rest of the work area.
void KeepBelowMenuBar(win::HWND h, win::HWND parent) {
  const win::HWND top = parent ? win::GetAncestor(parent, win::GA_ROOT) : nullptr;
  if (!top) return;
  win::RECT p{}, rc{}, work{};
  win::GetWindowRect(top, &p);
  win::GetWindowRect(h, &rc);
  if (!win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &work, 0) || work.bottom <= work.top) return;
  const int least = p.top + kParentBarsHeight;
  if (rc.top >= least) return;
  const int height = std::min<int>(rc.bottom - rc.top, work.bottom - least);
  if (height < 200) return;  // a screen too low for both: centred as it was
  win::SetWindowPos(h, nullptr, rc.left, least, rc.right - rc.left, height,
                    win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

}  // namespace

void ShowErrorList(const CErrorList& report, win::HWND parent) {
  // A key of its own per report: a second batch's refusals must not be dropped while
  // the first list is still open.
  static std::atomic<unsigned> serial{0};
  char key[48];
  std::snprintf(key, sizeof key, "ErrorListWindow#%u", ++serial);
  CErrorList copy = report;
  CBaseWindow* w = OpenWindowByName(parent, key, "ErrorListWindow", &copy, true, nullptr);
  if (!w) return;
  win::HWND h = w->hwnd();
  KeepBelowMenuBar(h, parent);
  SetTimeout(100, [h] {
    if (win::IsWindow(h)) win::SetForegroundWindow(h);
  });
}
