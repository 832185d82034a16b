// What a platform's local print component answers a print task: the client sends a
// task from a window over the loopback WebSocket connection, the component (here a
// peer of this process) answers it with the input as one frame, text when it is
// UTF-8 and binary otherwise, then with a closing reply of its own; the window takes
// its replies as it does on WM_PRINTCOMPONENT_REPLY and reads each with ParseReply.
// "$RID" and "$TID" in the input stand for the task's requestID and taskID.
//
// Invariants: a reply reaches the window when its requestID is the task's or it
// names none (one task pending), never when it names another; it arrives as sent,
// before the closing reply, and the connection stays open; the wide text the window
// reads gives the same reply as the component's bytes; a reply that is no JSON object
// reads as empty; a task the client builds reads back with its own ids and printer.
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "platform/win/win.h"
#include "services/print_component/print_component_task.h"
#include "services/print_component/printer_manager.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr char kTaskId[] = "TK2026122012000001";

// The component: one connection at a time; each task received is answered with the
// frames set for it.
class ComponentPeer {
 public:
  ComponentPeer() : acceptor_(ioc_, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    std::thread([this] { Serve(); }).detach();
  }
  int port() const { return acceptor_.local_endpoint().port(); }
  void SetAnswer(std::string reply, std::string closing) {
    std::lock_guard<std::mutex> lk(mu_);
    reply_ = std::move(reply);
    closing_ = std::move(closing);
  }

 private:
  void Serve() {
    for (;;) {
      beast::error_code ec;
      tcp::socket socket(ioc_);
      acceptor_.accept(socket, ec);
      if (ec) continue;
      // Two frames per task: without this the second waits for the first one's ACK.
      socket.set_option(tcp::no_delay(true), ec);
      websocket::stream<tcp::socket> ws(std::move(socket));
      ws.accept(ec);
      while (!ec) {
        beast::flat_buffer task;
        ws.read(task, ec);
        if (ec) break;
        std::string reply, closing;
        {
          std::lock_guard<std::mutex> lk(mu_);
          reply = reply_;
          closing = closing_;
        }
        if (!reply.empty()) {
          ws.text(IsUtf8Text(reply));
          ws.write(asio::buffer(reply), ec);
        }
        ws.text(true);
        if (!ec) ws.write(asio::buffer(closing), ec);
      }
    }
  }

  asio::io_context ioc_;
  tcp::acceptor acceptor_;
  std::mutex mu_;
  std::string reply_, closing_;
};

win::HWND TheWindow() {
  static const win::HWND w = [] {
    win::WNDCLASSEXW wc;
    wc.lpfnWndProc = &win::DefWindowProcW;
    wc.lpszClassName = L"QvFuzzComponentReply";
    win::RegisterClassExW(&wc);
    return win::CreateWindowExW(0, wc.lpszClassName, L"", win::WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  }();
  return w;
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

bool SameReply(const PrintComponent::Reply& a, const PrintComponent::Reply& b) {
  return a.requestID == b.requestID && a.taskID == b.taskID && a.status == b.status && a.msg == b.msg &&
         a.cmd == b.cmd && a.previewURL == b.previewURL && a.previewImage == b.previewImage &&
         a.printStatus == b.printStatus && a.printMsg == b.printMsg;
}

std::wstring StringMember(const json::value& m, const char* name) {
  const json::value v = m.get_item(name);
  return v.is_string() ? v.get_chars() : std::wstring();
}

void CheckRead(const std::string& bytes) {
  const PrintComponent::Reply r = PrintComponent::ParseReply(bytes);
  bool ok = false;
  const json::value v = json::value::parse_json(bytes, &ok);
  if (!ok || !v.is_map()) {
    QV_FUZZ_CHECK(SameReply(r, PrintComponent::Reply{}));
    return;
  }
  QV_FUZZ_CHECK(r.requestID == StringMember(v, "requestID") && r.taskID == StringMember(v, "taskID") &&
                r.status == StringMember(v, "status") && r.msg == StringMember(v, "msg"));
  const json::value images = v.get_item("previewImage");
  QV_FUZZ_CHECK(r.previewImage.size() <= static_cast<size_t>(images.is_array() ? images.length() : 0));
  if (IsUtf8Text(bytes)) QV_FUZZ_CHECK(SameReply(r, PrintComponent::ParseReply(qv::Utf8ToWide(bytes))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  static ComponentPeer& peer = *new ComponentPeer;  // serves to the end of the process
  const win::HWND window = TheWindow();
  QV_FUZZ_CHECK(window != nullptr);
  const std::string requestId = PrintComponent::RequestIdFor(window, kTaskId);
  const std::string reply =
      Replaced(Replaced(std::string(reinterpret_cast<const char*>(data), size), "$RID", requestId), "$TID", kTaskId);
  CheckRead(reply);

  // The task as the print windows build it, with the input's first line as printer
  // (printer names come from the system as text).
  PrintComponent::TaskOptions options;
  const std::string firstLine = reply.substr(0, reply.find('\n'));
  options.printer = qv::Utf8ToWide(IsUtf8Text(firstLine) ? firstLine : "打印机");
  options.preview = size & 1;
  const json::value task = PrintComponent::BuildTask(window, kTaskId, options, json::value::make_array());
  const std::string taskText = task.to_utf8(json::CVT_JSON_LITERAL);
  const PrintComponent::Reply back = PrintComponent::ParseReply(taskText);
  QV_FUZZ_CHECK(back.requestID == qv::Utf8ToWide(requestId) && back.cmd == L"print");
  QV_FUZZ_CHECK(PrintComponent::ParseReply(task.get_item("task").to_utf8(json::CVT_JSON_LITERAL)).taskID ==
                qv::Utf8ToWide(kTaskId));

  if (!PrinterManager::IsConnected(PrintComponent::kCainiaoUrl)) {
    PrinterManager::SetPortOverride(PrintComponent::kCainiaoUrl, peer.port());
    QV_FUZZ_CHECK(PrinterManager::Connect(PrintComponent::kCainiaoUrl));
  }
  json::value closing = json::value::make_map();
  closing.set_item("requestID", json::value(requestId));
  closing.set_item("taskID", json::value(kTaskId));
  closing.set_item("status", json::value("qv-fuzz-closing"));
  const std::string closingText = closing.to_utf8(json::CVT_JSON_LITERAL);
  peer.SetAnswer(reply, closingText);
  QV_FUZZ_CHECK(PrinterManager::Send(window, taskText) == 0);

  std::vector<std::wstring> got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const std::wstring closingWide = qv::Utf8ToWide(closingText);
  while (got.empty() || got.back() != closingWide) {
    std::wstring text;
    if (PrinterManager::TakeReply(window, text)) {
      got.push_back(std::move(text));
      continue;
    }
    QV_FUZZ_CHECK(std::chrono::steady_clock::now() < deadline);
    win::PumpUntilIdle();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  win::PumpUntilIdle();
  PrinterManager::ForgetWindow(window);
  QV_FUZZ_CHECK(PrinterManager::IsConnected(PrintComponent::kCainiaoUrl));

  bool ok = false;
  const json::value v = json::value::parse_json(reply, &ok);
  const json::value id = ok && v.is_map() ? v.get_item("requestID") : json::value();
  const bool names = id.is_string() && !id.get_chars().empty();
  const bool reaches = !reply.empty() && (!names || qv::WideToUtf8(id.get_chars()) == requestId);
  QV_FUZZ_CHECK(got.size() == (reaches ? 2u : 1u));
  if (reaches) {
    QV_FUZZ_CHECK(got[0] == qv::Utf8ToWide(reply));
    if (IsUtf8Text(reply)) QV_FUZZ_CHECK(SameReply(PrintComponent::ParseReply(got[0]), PrintComponent::ParseReply(reply)));
  }
  return 0;
}
