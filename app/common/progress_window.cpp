#include "app/common/progress_window.h"

#include <time.h>

#include <atomic>
#include <thread>

#include "app/core/gui_task.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/value.h"

using htmlayout::dom::element;

// What the window is opened with. Only plain values travel in the value map; the
// work and the thread are handed over as objects, never as numbers a page could set.
struct ProgressWindowParams {
  json::value values = json::value::make_map();  // "title", "type" (0 stepwise, 1 worker)
  ProgressWork work;
  std::thread worker;
  bool verdict = false;  // written by the worker, read after the join
};

namespace {

constexpr char kName[] = "progress_window";
// A worker's percent, sent on the UI thread.
constexpr win::UINT kPercentMessage = win::WM_APP + 0x251;

std::atomic<long long> gWorkersCpuNs{0};

long long ThreadCpuNs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

CProgressWindow* OpenProgress() {
  return dynamic_cast<CProgressWindow*>(FindOpenWindow(kName, false));
}

win::HWND OwnerOf(win::HWND h) {
  win::HWND owner = win::GetWindow(h, win::GW_OWNER);
  return owner ? owner : win::GetParent(h);
}

void RunWorker(ProgressWork work, win::HWND window, bool* verdict) {
  const long long cpu0 = ThreadCpuNs();
  bool ok = false;
  try {
    ok = work && work(window);
  } catch (...) {
    // Nothing may leave the thread; a failing work counts as "no".
    ok = false;
  }
  *verdict = ok;
  // The work may have used the server on this thread: its session ends here, not
  // whenever the thread's storage is torn down.
  CloseDbConnection();
  gWorkersCpuNs += ThreadCpuNs() - cpu0;
  // A posted close carries the code to the modal loop without sharing the window's
  // fields across threads.
  win::PostMessageW(window, win::WM_CLOSE, ok ? 1 : 2, 0);
}

}  // namespace

const WindowClassRegistration& CProgressWindow::Registration() {
  static const WindowClassRegistration r = *FindWindowClassData(kName);
  return r;
}

void CProgressWindow::OnCreate(void* param) {
  auto* p = static_cast<ProgressWindowParams*>(param);
  if (p) root().find_first(L"#title").set_value(p->values.get_item("title"));
  win::HWND owner = parent_ ? parent_ : OwnerOf(hwnd());
  win::HWND top = owner ? win::GetAncestor(owner, win::GA_ROOT) : nullptr;
  if (top && top != win::GetDesktopWindow() && win::IsWindowEnabled(top)) {
    win::EnableWindow(top, 0);
    disabledOwner_ = top;
  }
  if (!p || p->values.get_item("type").get(0) != 1) return;
  element bar = root().find_first(L"#progress");
  bar.set_value(json::value(100));
  root().find_first(L"#progress_val").set_value(json::value(L""));
  bar.set_style_attribute(L"foreground-image", L"url(progress5.gif)");
  p->worker = std::thread(RunWorker, p->work, hwnd(), &p->verdict);
}

bool CProgressWindow::PreCreate(htmlayout::WindowCreateParams& params, void* param) {
  // The page is bound before the window knows its owner: keep the parent asked for.
  parent_ = params.parent;
  return CBaseWindow::PreCreate(params, param);
}

void CProgressWindow::OnDestroy() {
  CBaseWindow::OnDestroy();
  // The window that was disabled, kept from the start: while this window is torn
  // down its owner link may already be gone.
  win::HWND top = disabledOwner_;
  disabledOwner_ = nullptr;
  if (!top || !win::IsWindow(top)) return;
  win::EnableWindow(top, 1);
  win::SetActiveWindow(top);
}

bool CProgressWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg != kPercentMessage) return CBaseWindow::OnMessage(msg, wParam, lParam);
  if (!root().find_first(L"#progress_val span")) {
    // The first percent of a worker: the running bar becomes the page's counted one.
    root().find_first(L"#progress").set_style_attribute(L"foreground-image", nullptr);
    root().find_first(L"#progress_val").set_html(L"<span>0</span>%");
  }
  SetPercent(static_cast<int>(wParam));
  return true;
}

void CProgressWindow::SetPercent(int percent) {
  element bar = root().find_first(L"#progress");
  bar.set_value(json::value(percent));
  root().find_first(L"#progress_val span").set_value(json::value(percent));
  bar.update(true);
}

QV_REGISTER_WINDOW(CProgressWindow);

void ShowProgress(const std::wstring& title, win::HWND parent) {
  if (htmlayout::CCoolWindow* w = FindOpenWindow(kName, true)) {
    w->root().find_first(L"#title").set_value(json::value(title));
    w->root().find_first(L"#progress").set_value(json::value(0));
    return;
  }
  ProgressWindowParams p;
  p.values.set_item("title", json::value(title));
  p.values.set_item("type", json::value(0));
  OpenWindowByName(parent, nullptr, kName, &p, true, nullptr);
}

void UpdateProgress(int percent) {
  if (CProgressWindow* w = OpenProgress()) w->SetPercent(percent);
}

void CloseProgress() {
  CProgressWindow* w = OpenProgress();
  if (!w) return;
  win::HWND owner = w->Parent();
  htmlayout::CCoolWindow::CloseWithResult(w, 0);
  if (owner) win::SetActiveWindow(owner);
}

void PostProgressPercent(win::HWND progressWindow, int percent) {
  // A task, not a posted message: tasks a work hands over run in the order given.
  PostGuiTask([progressWindow, percent] {
    if (win::IsWindow(progressWindow))
      win::SendMessageW(progressWindow, kPercentMessage, static_cast<win::WPARAM>(percent), 0);
  });
}

bool RunWithProgress(const ProgressWork& work, const std::wstring& title, win::HWND parent) {
  ProgressWindowParams p;
  p.values.set_item("title", json::value(title));
  p.values.set_item("type", json::value(1));
  p.work = work;
  int result = RunWindowModalByName(kName, parent, &p, nullptr);
  if (p.worker.joinable()) p.worker.join();
  return result == 1 && p.verdict;
}

std::chrono::nanoseconds ProgressWorkersCpuTime() {
  return std::chrono::nanoseconds(gWorkersCpuNs.load());
}
