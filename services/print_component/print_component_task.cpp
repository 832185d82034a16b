/*
 * Builds the print tasks sent to a print component and reads its replies back into plain fields. A
 * task starts with an id from TaskIdCounter, which RequestIdFor joins to the window handle;
 * BuildTask puts both ids into the message. The requestID is the key under which PrinterManager
 * later finds the window for a reply. ParseReply never reports an error: bad input gives empty
 * fields, so callers have to test those.
 */
#include "services/print_component/print_component_task.h"

#include <cstdint>
#include <cstdio>

#include "platform/base/textconv.h"
#include "services/print_component/printer_manager.h"

namespace PrintComponent {

std::string TaskIdCounter::Next(const std::tm& t, const std::function<bool(const std::string&)>& inUse) {
  // A hundred tries offer each counter value once for the same second; if all are pending the
  // result is empty, which callers must check.
  for (int tries = 0; tries < 100; ++tries) {
    const int n = next_;
    // Moves on even when the id is then rejected, and wraps: after 99 comes 0.
    next_ = (next_ + 1) % 100;
    char id[96];  // room for any int, so the compiler sees no truncation
    std::snprintf(id, sizeof id, "TK%4d%02d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, n);
    if (!inUse || !inUse(id)) return id;
  }
  return {};
}

std::string TaskIdCounter::Next() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Next(local, [](const std::string& id) { return PrinterManager::IsTaskPending(id); });
}

// Window 0x1A2B gives "6699_" and the taskID, so equal taskIDs from two windows still make
// different keys.
std::string RequestIdFor(win::HWND window, const std::string& taskId) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(window)) + "_" + taskId;
}

json::value BuildTask(win::HWND window, const std::string& taskId, const TaskOptions& o,
                      const json::value& documents) {
  json::value task = json::value::make_map();
  task.set_item("taskID", json::value(taskId));
  task.set_item("preview", json::value(o.preview));
  if (o.previewTypeImage) task.set_item("previewType", json::value("image"));
  // This test and the one after documents exclude each other, so notifyType is set at most once;
  // the place of the call decides its position.
  if (o.notifyTypePrint && !o.notifyTypeLast) task.set_item("notifyType", json::value(kNotifyTypePrint));
  task.set_item("printer", json::value(o.printer));
  task.set_item("documents", documents.is_array() ? documents : json::value::make_array());
  if (o.notifyTypePrint && o.notifyTypeLast) task.set_item("notifyType", json::value(kNotifyTypePrint));
  json::value msg = json::value::make_map();
  msg.set_item("cmd", json::value("print"));
  msg.set_item("requestID", json::value(RequestIdFor(window, taskId)));
  msg.set_item("version", json::value("1.0"));
  msg.set_item("task", task);
  return msg;
}

namespace {

// A non-map also reads as empty, which covers a printStatus entry that is no object.
std::wstring ReplyTextOf(const json::value& map, const char* key) {
  if (!map.is_map()) return {};
  const json::value v = map.get_item(key);
  return v.is_string() ? v.get_chars() : std::wstring();
}

}  // namespace

Reply ParseReply(const std::string& utf8) {
  Reply r;
  bool ok = false;
  const json::value v = json::value::parse_json(utf8, &ok);
  if (!ok || !v.is_map()) return r;
  r.requestID = ReplyTextOf(v, "requestID");
  r.taskID = ReplyTextOf(v, "taskID");
  r.status = ReplyTextOf(v, "status");
  r.msg = ReplyTextOf(v, "msg");
  r.cmd = ReplyTextOf(v, "cmd");
  r.previewURL = ReplyTextOf(v, "previewURL");
  const json::value images = v.get_item("previewImage");
  if (images.is_array())
    for (int i = 0; i < images.length(); ++i)
      if (images.get_item(i).is_string()) r.previewImage.push_back(images.get_item(i).get_chars());
  const json::value ps = v.get_item("printStatus");
  if (ps.is_array() && ps.length() > 0) {
    r.printStatus = ReplyTextOf(ps.get_item(0), "status");
    r.printMsg = ReplyTextOf(ps.get_item(0), "msg");
  }
  return r;
}

Reply ParseReply(const std::wstring& text) { return ParseReply(qv::WideToUtf8(text)); }

}  // namespace PrintComponent
