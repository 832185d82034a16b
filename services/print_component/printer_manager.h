#pragma once
// The one client of the platforms' local print components: a WebSocket connection
// to the component last asked for (loopback only), a receiving thread, and the
// table of tasks waiting for their replies. A reply reaches only the window that
// sent a pending task with its requestID, as WM_PRINTCOMPONENT_REPLY; the window
// takes its replies in order with TakeReply on its own thread.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win/win.h"

namespace PrintComponent {
inline constexpr char kCainiaoUrl[] = "ws://127.0.0.1:13528";
inline constexpr char kPddUrl[] = "ws://127.0.0.1:5000";
}  // namespace PrintComponent

inline constexpr win::UINT WM_PRINTCOMPONENT_REPLY = win::WM_APP + 0x63;

// Shown by the senders when Send refuses a task.
inline constexpr wchar_t kPrintTaskSendFailed[] = L"打印任务发送失败";

class PrinterManager {
 public:
  // A task without any reply this long after sending is answered to its window
  // by the client with status "failed" and kTimeoutText.
  static constexpr std::chrono::seconds kTaskTimeout{60};
  static constexpr char kTimeoutText[] = "打印组件未响应，请检查打印组件后重试";

  // True when the connection was made for exactly this url and is open.
  static bool IsConnected(const std::string& url);
  // Closes any connection, then connects to the component at url, one of the two
  // fixed loopback addresses (other hosts and urls are refused). True when open.
  static bool Connect(const std::string& url);
  // Queues a task (UTF-8 JSON with requestID and task.taskID) sent by `window` and
  // enters it in the pending table. 0 queued; -1 no connection, connection closed,
  // empty text or not a task; -2 not UTF-8; -3 the component could not be reached.
  static int Send(win::HWND window, const std::string& utf8Task);
  // 0 closed; -1 there was no connection.
  static int Close();
  static std::string GetUrl();

  // UI thread: the oldest reply queued for the window; false when there is none.
  static bool TakeReply(win::HWND window, std::wstring& text);
  // Drops the window's queued replies and pending tasks (the window closes).
  static void ForgetWindow(win::HWND window);
  static bool IsTaskPending(const std::string& taskId);
  static std::size_t PendingCount();

  // Tests: the loopback port a fixed url is reached at (0 restores the url's own),
  // and the clock of the time-outs.
  static void SetPortOverride(const std::string& url, int port);
  static void SetClock(std::function<std::chrono::steady_clock::time_point()> clock);
  // Tests: closes the connection and forgets every task and reply.
  static void ResetForTest();
};

// Strict UTF-8: no stray continuation bytes, no cut-off sequence, no overlong
// forms, no surrogates, nothing above U+10FFFF. The empty text passes.
bool IsUtf8Text(std::string_view bytes);
