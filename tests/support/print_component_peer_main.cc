// qv-print-component-peer: the WebSocket test peer run by hand in place of a
// platform's print component, for trying the preview windows. It answers every
// task on 127.0.0.1 with "success" and one preview picture that it serves itself
// over HTTP on loopback (Cainiao form: previewImage; Pinduoduo form: a
// "PrintResultNotify" message with previewURL).
//
//   qv-print-component-peer [--port 13528|5000] [--picture FILE.png]
#include <httplib.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/htmlayout/value.h"
#include "tests/support/ws_test_peer.h"

int main(int argc, char** argv) {
  int port = 13528;
  std::string picture = std::string(QV_SOURCE_DIR) + "/resources/images/design/gripper.png";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--port")) port = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--picture")) picture = argv[i + 1];
  }
  std::ifstream in(picture, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (!in || bytes.str().empty()) {
    std::cerr << "cannot read " << picture << "\n";
    return 2;
  }
  httplib::Server http;
  const std::string png = bytes.str();
  http.Get("/preview.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
  const int httpPort = http.bind_to_any_port("127.0.0.1");
  std::thread web([&] { http.listen_after_bind(); });
  const std::string url = "http://127.0.0.1:" + std::to_string(httpPort) + "/preview.png";
  const bool pdd = port == 5000;

  qvtest::WsTestPeer peer(port);
  peer.SetScript([&](const std::string& frame) {
    const json::value task = json::value::parse_json(frame);
    json::value reply = json::value::make_map();
    reply.set_item("requestID", task.get_item("requestID"));
    reply.set_item("taskID", task.get_item("task").get_item("taskID"));
    if (pdd) {
      reply.set_item("cmd", json::value("PrintResultNotify"));
      reply.set_item("previewURL", json::value(url));
      json::value status = json::value::make_map();
      status.set_item("status", json::value("success"));
      json::value all = json::value::make_array();
      all.append(status);
      reply.set_item("printStatus", all);
    } else {
      reply.set_item("status", json::value("success"));
      json::value images = json::value::make_array();
      images.append(json::value(url));
      reply.set_item("previewImage", images);
    }
    std::cout << "task " << task.get_item("task").get_item("taskID").to_utf8() << " answered" << std::endl;
    return std::vector<std::string>{reply.to_utf8(json::CVT_JSON_LITERAL)};
  });
  std::cout << "print component peer on ws://127.0.0.1:" << peer.port() << ", picture " << url << std::endl;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  int sig = 0;
  sigwait(&set, &sig);
  http.stop();
  web.join();
  return 0;
}
