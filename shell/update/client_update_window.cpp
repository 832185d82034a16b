#include "shell/update/client_update_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/core/gui_task.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"

namespace {

constexpr wchar_t kCancelling[] = L"正在取消...";

std::wstring Megabytes(std::int64_t bytes) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%.1fMB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

}  // namespace

const WindowClassRegistration& CClientUpdateWindow::Registration() {
  static const WindowClassRegistration r{"ClientUpdateWindow", "CClientUpdateWindow", L"update/client_update.html",
                                         L"客户端升级", 420, 200, 0x92C80000, 0x92C80000, 0};
  return r;
}

bool CClientUpdateWindow::HandleEvent(const htmlayout::dom::element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CClientUpdateWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CClientUpdateWindow::OnCreate(void* param) {
  link_ = std::make_shared<Link>();
  link_->window = this;
  ClientUpdateTarget target;
  if (param) target = *static_cast<const ClientUpdateTarget*>(param);
  SetCtrlText(this, "#version", L"正在下载新版本 " + std::to_wstring(target.version));

  ClientUpdateState& state = GetClientUpdateState();
  state.StopWorker();  // one update at a time
  state.stopEvent = false;
  state.http = std::make_unique<SimpleHttpClient>();
  std::shared_ptr<Link> link = link_;
  state.worker = StartComThread([target, link] {
    ClientUpdateOutcome outcome;
    try {
      // Progress is only shown: a task per whole percent (or per megabyte without a
      // length) keeps the UI queue short on a fast line.
      std::int64_t shown = -1;
      outcome = DownloadClientVersion(target, GetClientUpdateState(), [&](std::int64_t received, std::int64_t total) {
        std::int64_t step = total > 0 ? received * 100 / total : received >> 20;
        if (step == shown) return;
        shown = step;
        PostGuiTask([link, received, total] {
          if (link->window) link->window->OnProgress(received, total);
        });
      });
    } catch (const std::exception&) {
      outcome = ClientUpdateOutcome();
      outcome.message = kUpdateWriteFailed;
    }
    PostGuiTask([link, outcome] {
      if (link->window) link->window->OnFinished(outcome);
    });
  });
}

void CClientUpdateWindow::OnProgress(std::int64_t received, std::int64_t total) {
  if (GetClientUpdateState().stopEvent) return;
  if (total > 0) {
    int percent = static_cast<int>(received * 100 / total);
    SetCtrlInt(this, "#progress", percent);
    SetCtrlText(this, "#status", L"已下载 " + Megabytes(received) + L" / " + Megabytes(total));
  } else {
    SetCtrlText(this, "#status", L"已下载 " + Megabytes(received));
  }
}

void CClientUpdateWindow::OnFinished(const ClientUpdateOutcome& outcome) {
  // The worker's last act was to post this: joining it now is immediate.
  GetClientUpdateState().StopWorker();
  if (outcome.prepared) {
    SetCtrlInt(this, "#progress", 100);
    CloseWithResult(this, 1);
    return;
  }
  if (!outcome.cancelled) {
    SetCtrlText(this, "#status", outcome.message);
    ShowMessage(true, outcome.message, hwnd());
  }
  CloseWithResult(this, 2);
}

void CClientUpdateWindow::OnCancel() {
  ClientUpdateState& state = GetClientUpdateState();
  if (!state.worker.joinable()) {
    CloseWithResult(this, 2);
    return;
  }
  // The worker removes what it wrote and then closes the window.
  state.Signal();
  SetCtrlState(this, "#btn_cancel", htmlayout::STATE_DISABLED, 0);
  SetCtrlText(this, "#status", kCancelling);
}

void CClientUpdateWindow::OnDestroy() {
  if (link_) link_->window = nullptr;
  // Closed some other way while downloading: the download ends before the window is gone.
  GetClientUpdateState().StopWorker();
  CBaseWindow::OnDestroy();
}

QV_REGISTER_WINDOW(CClientUpdateWindow);
