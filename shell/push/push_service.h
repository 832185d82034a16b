#pragma once
// The pushed-message client: one TCP connection to the message server for the
// logged-in session, a receiver thread, and delivery of each message to the windows
// that hooked it, on the UI thread.
//
// Protocol (the server side is ours to match; framing sits behind PushFraming):
//   - address: server setting (g_cfg_sys) "sys_push_server", "host:port"; when it
//     is empty or malformed nothing connects;
//   - framing: one UTF-8 text per line ("\n"; a "\r" before it is dropped, empty
//     lines are skipped); a line of more than 1 MiB before its "\n" closes the
//     connection;
//   - payload: a JSON object with an integer "type" (PushMessageType); any other
//     payload goes to OnTextMessage;
//   - keep-alive: the client sends {"type":0} every 30 s; the server's own type 0
//     lines are swallowed;
//   - no login on the connection: the server knows the session from its own side;
//   - reconnect: after a failed or lost connection, 1 s, then doubling up to 60 s,
//     for as long as the user stays logged in; a connection that came up resets it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/htmlayout/value.h"
#include "platform/win/win.h"
#include "services/message_utils/push_message_types.h"

class CBaseWindow;

// Splits the received byte stream into payloads and frames outgoing ones.
class PushFraming {
 public:
  virtual ~PushFraming() = default;
  // Appends the payloads completed by `bytes`; false when the stream cannot be
  // trusted any more (the connection is then closed).
  virtual bool Feed(std::string_view bytes, std::vector<std::string>* payloads) = 0;
  virtual std::string Encode(std::string_view payload) const = 0;
};

class LineFraming : public PushFraming {
 public:
  static constexpr std::size_t kDefaultMaxLine = 1 << 20;
  explicit LineFraming(std::size_t maxLine = kDefaultMaxLine) : maxLine_(maxLine) {}
  bool Feed(std::string_view bytes, std::vector<std::string>* payloads) override;
  std::string Encode(std::string_view payload) const override;

 private:
  std::size_t maxLine_;
  std::string partial_;
  bool broken_ = false;
};

// A list of window handlers of one kind of payload. Records are called from the
// head, the last hooked first; every record sees every message. A handler may hook,
// unhook or destroy windows while a message is delivered: records removed meanwhile
// are skipped, records added meanwhile see the next message.
template <class Arg>
class PushHookList {
 public:
  class Record {
   public:
    explicit Record(CBaseWindow* window) : window_(window) {}
    virtual ~Record() = default;
    virtual void Call(const Arg& message) = 0;
    bool BelongsTo(const CBaseWindow* window) const { return window_ == window; }
    // Same window and same member handler as `probe`.
    virtual bool IsHook(const CBaseWindow* window, const Record& probe) const = 0;

   protected:
    CBaseWindow* window_;

   private:
    friend class PushHookList;
    bool removed_ = false;
  };

  template <class W>
  void Hook(W* window, void (W::*handler)(const Arg&)) {
    records_.insert(records_.begin(), std::make_shared<Typed<W>>(window, handler));
  }
  // A handler that is no member function (windows below the shell hook through
  // app/base/push_hook.h); it goes with its window only.
  void HookFunction(CBaseWindow* window, std::function<void(const Arg&)> fn) {
    records_.insert(records_.begin(), std::make_shared<Function>(window, std::move(fn)));
  }
  // Removes one hook of the window; false when it had none with that handler.
  template <class W>
  bool Unhook(W* window, void (W::*handler)(const Arg&)) {
    Typed<W> probe(window, handler);
    for (auto it = records_.begin(); it != records_.end(); ++it) {
      if ((*it)->IsHook(window, probe)) {
        (*it)->removed_ = true;
        records_.erase(it);
        return true;
      }
    }
    return false;
  }
  void UnhookWindow(const CBaseWindow* window) {
    for (auto it = records_.begin(); it != records_.end();) {
      if ((*it)->BelongsTo(window)) {
        (*it)->removed_ = true;
        it = records_.erase(it);
      } else {
        ++it;
      }
    }
  }
  bool IsHooked(const CBaseWindow* window) const {
    for (const auto& r : records_)
      if (r->BelongsTo(window)) return true;
    return false;
  }
  std::size_t Size() const { return records_.size(); }
  void Clear() {
    for (auto& r : records_) r->removed_ = true;
    records_.clear();
  }
  void Raise(const Arg& message) {
    const std::vector<std::shared_ptr<Record>> snapshot = records_;
    for (const auto& r : snapshot) {
      if (r->removed_) continue;
      try {
        r->Call(message);
      } catch (const std::exception&) {
        // One failing window must not keep the message from the others.
      }
    }
  }

 private:
  template <class W>
  class Typed : public Record {
   public:
    Typed(W* window, void (W::*handler)(const Arg&)) : Record(window), owner_(window), handler_(handler) {}
    void Call(const Arg& message) override { (owner_->*handler_)(message); }
    bool IsHook(const CBaseWindow* window, const Record& other) const override {
      auto* o = dynamic_cast<const Typed*>(&other);
      return this->window_ == window && o && o->handler_ == handler_;
    }

   private:
    W* owner_;
    void (W::*handler_)(const Arg&);
  };

  class Function : public Record {
   public:
    Function(CBaseWindow* window, std::function<void(const Arg&)> fn) : Record(window), fn_(std::move(fn)) {}
    void Call(const Arg& message) override { fn_(message); }
    bool IsHook(const CBaseWindow*, const Record&) const override { return false; }

   private:
    std::function<void(const Arg&)> fn_;
  };

  std::vector<std::shared_ptr<Record>> records_;  // head first
};

// What a type-2 notice carries once its members have been checked.
struct ClientUpdateNotice {
  std::uint32_t version = 0;
  std::wstring url;  // http(s) only; may be empty
};
// The client update installs its entry here; a notice only ever calls it (the
// update itself downloads, verifies and prepares). Returns the previous handler.
using ClientUpdateNoticeHandler = void (*)(const ClientUpdateNotice& notice);
ClientUpdateNoticeHandler SetClientUpdateNoticeHandler(ClientUpdateNoticeHandler handler);

class CPushService {
 public:
  static constexpr win::UINT_PTR kKeepAliveTimer = 100;
  static constexpr win::UINT_PTR kReconnectTimer = 101;
  static constexpr win::UINT kKeepAliveMs = 30000;
  static constexpr win::UINT kFirstReconnectMs = 1000;
  static constexpr win::UINT kMaxReconnectMs = 60000;

  CPushService();
  ~CPushService();
  CPushService(const CPushService&) = delete;
  CPushService& operator=(const CPushService&) = delete;

  PushHookList<json::value> OnJsonMessage;
  PushHookList<std::wstring> OnTextMessage;

  // UI thread. Starts the client for the session: the receiver thread connects and
  // reconnects until Disconnect. False (and nothing started) for an empty host or
  // a port outside 1..65535, or when it already runs.
  bool Connect(const std::string& host, int port);
  // UI thread. Clears running, kills the keep-alive, shuts the socket down both
  // ways, joins the receiver, closes the socket and sets the disconnected mark.
  void Disconnect();
  // Started and not yet disconnected (also while it waits to reconnect).
  bool IsConnected() const { return connected_; }
  // The receiver thread is meant to run.
  bool IsRunning() const { return running_; }
  // A connection to the server is up now.
  bool IsLinked() const { return linked_; }
  bool IsDisconnected() const { return disconnected_; }
  bool HasReceiverThread() const { return receiver_.joinable(); }
  win::HWND HiddenWindow() const { return hidden_; }
  win::UINT NextReconnectDelayMs() const { return reconnectDelay_; }

  // Sends one framed payload on the UI thread; false when no connection is up.
  bool Send(std::string_view payload);
  // One received payload, on the UI thread: validated and handed to the hooks.
  void Deliver(const std::string& payload);
  // Framing of later connections (tests use a small line cap).
  void SetFramingFactory(std::function<std::unique_ptr<PushFraming>()> factory);
  // Kills the hidden window's timers and destroys it, when it exists.
  void DestroyHiddenWindow();

 private:
  static win::LRESULT HiddenProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
  bool EnsureHiddenWindow();
  void StartAttempt();
  void StopReceiver();
  void ReceiverLoop(int socket, int wakeFd, unsigned generation, std::unique_ptr<PushFraming> framing);
  void OnLinked(unsigned generation);
  void OnLost(unsigned generation);
  void OnReconnectTimer();

  std::string host_;
  int port_ = 0;
  bool connected_ = false;
  std::atomic<bool> running_{false};
  std::atomic<bool> linked_{false};
  bool disconnected_ = false;
  int socket_ = -1;
  int wakeFd_ = -1;
  std::thread receiver_;
  unsigned generation_ = 0;
  win::HWND hidden_ = nullptr;
  win::UINT reconnectDelay_ = kFirstReconnectMs;
  std::function<std::unique_ptr<PushFraming>()> framingFactory_;
  std::unique_ptr<PushFraming> encoder_;
};

// The process-wide client.
CPushService& GetPushService();

// Reads "sys_push_server" and starts the client for the logged-in user; a missing
// or unreadable setting leaves it off. Called when the main window opens.
void StartPushService();
// Disconnects the client when it is connected (logout, shut-down).
void StopPushService();

// Typed reads of a pushed object's members: false when the member is missing or
// has another type, so a handler never works on a guess.
bool PushMemberInt(const json::value& message, const char* name, int* out);
bool PushMemberText(const json::value& message, const char* name, std::wstring* out);
