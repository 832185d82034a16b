/*
 * Keeps one TCP connection to the message server and turns the lines it receives into events for
 * the windows that hooked them. A receiver thread connects, reads and splits the bytes, then posts
 * payloads, the established link and its loss to the UI thread, stamped with the attempt's
 * generation. The UI thread checks the payloads, runs the keep-alive and reconnect timers on a
 * hidden window, and starts and joins the receiver. connected_ means a connection is wanted,
 * linked_ that one exists, and running_ that the current attempt has not been stopped, so a lost
 * link leaves connected_ set and is retried until Disconnect.
 */
#include "shell/push/push_service.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <utility>

#include "app/base/base_window.h"
#include "app/base/push_hook.h"
#include "app/core/gui_task.h"
#include "app/entry/push_client_hook.h"
#include "app/entry/server_settings.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/sys_config.h"
#include "shell/main/main_window.h"

// ---- framing ----

bool LineFraming::Feed(std::string_view bytes, std::vector<std::string>* payloads) {
  // Once broken, this object stays so; recovery comes with the new framing object that the next
  // connection attempt gets.
  if (broken_) return false;
  while (!bytes.empty()) {
    const std::size_t nl = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, nl);
    // The limit covers the part kept from earlier calls and includes a trailing '\r', which is
    // removed only later. Payloads completed earlier in the same call stay in the vector and are
    // still delivered.
    if (partial_.size() + piece.size() > maxLine_) {
      // Whatever follows cannot be told apart from the rest of this line.
      broken_ = true;
      partial_.clear();
      return false;
    }
    partial_.append(piece);
    // No line end yet: the piece waits in partial_ for the next call. Feeding "ab\r\ncd" yields
    // "ab" and keeps "cd"; a following "e\n" then yields "cde". Empty lines yield nothing.
    if (nl == std::string_view::npos) break;
    if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
    if (!partial_.empty()) payloads->push_back(partial_);
    partial_.clear();
    bytes.remove_prefix(nl + 1);
  }
  return true;
}

std::string LineFraming::Encode(std::string_view payload) const {
  // The payload must not contain '\n' itself, or the receiver would see two lines.
  std::string out(payload);
  out += '\n';
  return out;
}

// ---- member checks ----

bool PushMemberInt(const json::value& message, const char* name, int* out) {
  const json::value v = message.get_item(name);
  // On false *out keeps its old value, so callers must test the result before using it.
  if (!v.is_int32()) return false;
  *out = v.get(0);
  return true;
}

bool PushMemberText(const json::value& message, const char* name, std::wstring* out) {
  const json::value v = message.get_item(name);
  if (!v.is_string()) return false;
  *out = v.get_chars();
  return true;
}

namespace {

ClientUpdateNoticeHandler g_updateHandler = nullptr;

bool IsWebAddress(const std::wstring& url) {
  auto starts = [&](const wchar_t* p) {
    const std::size_t n = std::wcslen(p);
    if (url.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (static_cast<wchar_t>(std::towlower(url[i])) != p[i]) return false;
    return true;
  };
  return starts(L"http://") || starts(L"https://");
}

// The type-2 notice reaches the update only with a usable version and, when it
// names one, a web address.
void HandleUpdateNotice(const json::value& message) {
  if (!g_updateHandler) return;
  const json::value version = message.get_item("version");
  if (!version.is_int()) return;
  // Read as 64 bits and range-checked before the cast: 4294967296 would otherwise wrap to version
  // 0. Versions from 1 to 4294967295 pass.
  const long long v = version.get(0LL);
  if (v <= 0 || v > std::numeric_limits<std::uint32_t>::max()) return;
  ClientUpdateNotice notice;
  notice.version = static_cast<std::uint32_t>(v);
  const json::value url = message.get_item("url");
  // A missing or empty url is allowed and leaves notice.url empty; a url that is not a string or
  // not a web address drops the whole notice.
  if (!url.is_undefined()) {
    if (!url.is_string()) return;
    notice.url = url.get_chars();
    if (!notice.url.empty() && !IsWebAddress(notice.url)) return;
  }
  g_updateHandler(notice);
}

bool IsKnownType(int type) {
  using namespace PushMessageType;
  return type == TradeDownload || type == TradeReview || type == GoodsDownload ||
         (type >= InternalFirst && type <= InternalLast);
}

const wchar_t kHiddenClass[] = L"QvPushServiceWindow";

// Forgets a destroyed window in both lists before its object can go.
void ForgetWindow(CBaseWindow* window) {
  GetPushService().OnJsonMessage.UnhookWindow(window);
  GetPushService().OnTextMessage.UnhookWindow(window);
}

void HookJsonFunction(CBaseWindow* window, JsonPushHandler handler) {
  GetPushService().OnJsonMessage.HookFunction(window, std::move(handler));
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Connects without blocking a stop: true once connected; false when refused,
// unreachable, or woken through wakeFd.
bool ConnectSocket(int sock, const std::string& host, int port, int wakeFd) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0 || !list) return false;
  sockaddr_in addr{};
  std::memcpy(&addr, list->ai_addr, sizeof addr);
  freeaddrinfo(list);
  const int flags = fcntl(sock, F_GETFL, 0);
  // The socket stays non-blocking after connecting, which is why the receive loop also has to
  // expect EAGAIN.
  fcntl(sock, F_SETFL, flags | O_NONBLOCK);
  if (::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EINPROGRESS) return false;
    pollfd fds[2] = {{sock, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
      const int n = ::poll(fds, 2, -1);
      if (n < 0 && errno == EINTR) continue;
      // The wake descriptor is looked at first, so a stop wins even when the connection completes
      // at the same moment. The counter is not read here and stays readable.
      if (n < 0 || (fds[1].revents & POLLIN)) return false;
      if (fds[0].revents) break;
    }
    int err = 0;
    socklen_t len = sizeof err;
    // Being writable only means that the attempt has ended; SO_ERROR tells whether it succeeded or
    // was refused.
    if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return false;
  }
  return true;
}

}  // namespace

ClientUpdateNoticeHandler SetClientUpdateNoticeHandler(ClientUpdateNoticeHandler handler) {
  // Returns the previous handler so that a caller can put it back; with null installed, update
  // notices are dropped.
  ClientUpdateNoticeHandler old = g_updateHandler;
  g_updateHandler = handler;
  return old;
}

// ---- the client ----

CPushService::CPushService() {
  framingFactory_ = [] { return std::make_unique<LineFraming>(); };
}

// Only the thread and the descriptors here: the window system may be gone by now;
// the hidden window went with the entry's exit callbacks.
CPushService::~CPushService() {
  // A std::thread destroyed while still joinable terminates the process, so the receiver has to be
  // joined here.
  StopReceiver();
}

void CPushService::SetFramingFactory(std::function<std::unique_ptr<PushFraming>()> factory) {
  // An empty factory restores the line framing. Set it before Connect: the encoder is made once
  // there, but a decoder for every attempt, so a later change would leave the two directions with
  // different framings.
  framingFactory_ = factory ? std::move(factory) : [] { return std::make_unique<LineFraming>(); };
}

bool CPushService::EnsureHiddenWindow() {
  if (hidden_ && win::IsWindow(hidden_)) return true;
  win::WNDCLASSEXW wc{};
  wc.lpfnWndProc = &CPushService::HiddenProc;
  wc.lpszClassName = kHiddenClass;
  win::RegisterClassExW(&wc);  // fails harmlessly when the class exists
  hidden_ = win::CreateWindowExW(0, kHiddenClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!hidden_) return false;
  // The window must not outlive the entry: the library may be unloaded next.
  RegisterExitCallback([] { GetPushService().DestroyHiddenWindow(); });
  return true;
}

void CPushService::DestroyHiddenWindow() {
  if (hidden_ && win::IsWindow(hidden_)) {
    win::KillTimer(hidden_, kKeepAliveTimer);
    win::KillTimer(hidden_, kReconnectTimer);
    win::DestroyWindow(hidden_);
  }
  hidden_ = nullptr;
}

win::LRESULT CPushService::HiddenProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg == win::WM_TIMER) {
    CPushService& s = GetPushService();
    if (wParam == kKeepAliveTimer) {
      // Send refuses while there is no link, so ticks that fall between two attempts do nothing.
      s.Send(R"({"type":0})");
      return 0;
    }
    if (wParam == kReconnectTimer) {
      s.OnReconnectTimer();
      return 0;
    }
  }
  return win::DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool CPushService::Connect(const std::string& host, int port) {
  // Refuses while a connection is already wanted, even if the link is down just then; Disconnect
  // has to come first. True means that the attempt was started, not that the server answered.
  if (connected_ || host.empty() || port < 1 || port > 65535) return false;
  if (!EnsureHiddenWindow()) return false;
  // The receiver thread reads host_ and port_ without a lock. That works because they are written
  // before it starts and not changed until Disconnect has joined it.
  host_ = host;
  port_ = port;
  connected_ = true;
  disconnected_ = false;
  reconnectDelay_ = kFirstReconnectMs;
  encoder_ = framingFactory_();
  win::SetTimer(hidden_, kKeepAliveTimer, kKeepAliveMs, nullptr);
  StartAttempt();
  return true;
}

void CPushService::StartAttempt() {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Raised before anything is posted, so that tasks still queued from an earlier attempt no longer
  // match.
  ++generation_;
  if (socket_ < 0 || wakeFd_ < 0) {
    CloseFd(socket_);
    CloseFd(wakeFd_);
    const unsigned gen = generation_;
    // OnLost ignores an attempt that is not running, so the flag is set even though no thread was
    // started. The failure then takes the same delayed retry as a lost link.
    running_ = true;
    PostGuiTask([gen] { GetPushService().OnLost(gen); });
    return;
  }
  running_ = true;
  // The thread gets its own copies of both descriptors; the members are closed only after it has
  // been joined.
  receiver_ =
      std::thread(&CPushService::ReceiverLoop, this, socket_, wakeFd_, generation_, framingFactory_());
}

void CPushService::ReceiverLoop(int sock, int wakeFd, unsigned generation,
                                std::unique_ptr<PushFraming> framing) {
  if (ConnectSocket(sock, host_, port_, wakeFd)) {
    linked_ = true;
    PostGuiTask([generation] { GetPushService().OnLinked(generation); });
    char buffer[16384];
    std::vector<std::string> payloads;
    pollfd fds[2] = {{sock, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
      const int n = ::poll(fds, 2, -1);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || (fds[1].revents & POLLIN) || !running_) break;
      if (!fds[0].revents) continue;
      const ssize_t got = ::recv(sock, buffer, sizeof buffer, 0);
      if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      // Zero means that the server closed the connection, a negative value a real error; both end
      // the loop and lead to OnLost.
      if (got <= 0) break;
      payloads.clear();
      const bool ok = framing->Feed(std::string_view(buffer, static_cast<std::size_t>(got)), &payloads);
      for (std::string& p : payloads)
        PostGuiTask([generation, p = std::move(p)] {
          // Both tests are needed. After Disconnect the generation still matches but running_ is
          // false; after a new Connect running_ is true again, but a payload stamped 3 no longer
          // fits generation 4.
          CPushService& s = GetPushService();
          // A message of an earlier connection or a past login is nobody's now.
          if (generation == s.generation_ && s.running_) s.Deliver(p);
        });
      if (!ok) break;
    }
    linked_ = false;
    // The server sees the end at once, before the UI thread gets round to closing.
    ::shutdown(sock, SHUT_RDWR);
  }
  // A deliberate stop clears running_ before waking the thread, so only an unexpected end asks for
  // a reconnect.
  if (running_) PostGuiTask([generation] { GetPushService().OnLost(generation); });
}

void CPushService::OnLinked(unsigned generation) {
  // The short first delay returns only after a real connection; attempts that fail keep
  // lengthening the wait.
  if (generation == generation_ && running_) reconnectDelay_ = kFirstReconnectMs;
}

void CPushService::OnLost(unsigned generation) {
  if (generation != generation_ || !running_ || !connected_) return;
  // Joins the ended thread and closes its descriptors, and by clearing running_ makes a second
  // report of the same loss harmless. connected_ stays set, which lets the timer try again.
  StopReceiver();
  if (!hidden_ || !win::IsWindow(hidden_)) return;
  win::SetTimer(hidden_, kReconnectTimer, reconnectDelay_, nullptr);
  // The current delay has just been used; this prepares the next one, doubled up to the cap. If
  // the cap were 60000, 20000 would be followed by 40000 and that by 60000.
  reconnectDelay_ = reconnectDelay_ >= kMaxReconnectMs / 2 ? kMaxReconnectMs : reconnectDelay_ * 2;
}

void CPushService::OnReconnectTimer() {
  // A window timer repeats until killed, but each loss is to give one attempt.
  if (hidden_) win::KillTimer(hidden_, kReconnectTimer);
  if (!connected_ || receiver_.joinable()) return;
  StartAttempt();
}

void CPushService::StopReceiver() {
  // The order matters: clear the flag, wake the thread from poll, join it, and only then close the
  // descriptors. Closing earlier could let their numbers be reused while the thread still polls
  // them. The caller waits in join, so the receiver must never wait for the UI thread.
  running_ = false;
  if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
  if (wakeFd_ >= 0) {
    const std::uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
  }
  if (receiver_.joinable()) receiver_.join();
  linked_ = false;
  CloseFd(socket_);
  CloseFd(wakeFd_);
}

void CPushService::Disconnect() {
  // Repeated calls end here. Between two attempts there is neither thread nor socket, but
  // connected_ is still set, so the pending reconnect timer is killed below.
  if (!connected_ && !receiver_.joinable() && socket_ < 0) return;
  connected_ = false;
  running_ = false;
  if (hidden_ && win::IsWindow(hidden_)) {
    win::KillTimer(hidden_, kKeepAliveTimer);
    win::KillTimer(hidden_, kReconnectTimer);
  }
  StopReceiver();
  encoder_.reset();
  disconnected_ = true;
}

bool CPushService::Send(std::string_view payload) {
  if (!linked_ || socket_ < 0 || !encoder_) return false;
  const std::string bytes = encoder_->Encode(payload);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
    // closed by the server into an error return instead of a SIGPIPE that could end the process.
    const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

void CPushService::Deliver(const std::string& payload) {
  bool ok = false;
  json::value message = json::value::parse_json(payload, &ok);
  // Whatever is not a JSON map, such as "hello" or [1,2], goes to the text handlers as it came. A
  // map without an integer type, or with an unknown one, is dropped and reaches no handler.
  if (!ok || !message.is_map()) {
    OnTextMessage.Raise(qv::Utf8ToWide(payload));
    return;
  }
  int type = 0;
  // Nothing is read from a message before its type is known to be an integer.
  if (!PushMemberInt(message, "type", &type)) return;
  if (type == PushMessageType::KeepAlive) return;
  if (type == PushMessageType::ClientUpdate) {
    HandleUpdateNotice(message);
    return;
  }
  if (!IsKnownType(type)) return;
  OnJsonMessage.Raise(message);
}

CPushService& GetPushService() {
  static CPushService service;
  return service;
}

void StartPushService() {
  CPushService& s = GetPushService();
  // A running service keeps its address; a changed setting takes effect only after a stop and a
  // new start.
  if (s.IsConnected()) return;
  std::string address;
  try {
    address = BasicTools::GetSysConfig("sys_push_server");
  } catch (const std::exception&) {
    return;  // no setting readable: the session works without pushed messages
  }
  std::string host;
  int port = 0;
  if (address.empty() || !ParseServerAddress(address, &host, &port)) return;
  s.Connect(host, port);
}

void StopPushService() {
  CPushService& s = GetPushService();
  if (s.IsConnected()) s.Disconnect();
}

namespace {
// Installed at load: the shut-down and the logout stop the client, and destroyed
// windows leave both hook lists.
const bool g_pushServiceInstalled = (SetPushClientStop(&StopPushService), RegisterLogoutHook(&StopPushService),
                          AddWindowDestroyObserver(&ForgetWindow), SetJsonPushHook(&HookJsonFunction), true);
}  // namespace
