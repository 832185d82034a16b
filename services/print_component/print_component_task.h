#pragma once
// The messages exchanged with the platforms' local print components: the print
// task the client sends and the replies the components answer, each one JSON
// object in one WebSocket text frame.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"
#include "platform/win/win.h"
#include "services/print_component/printer_manager.h"

namespace PrintComponent {

// The nine characters the Pinduoduo component expects as a string, not an array.
inline constexpr char kNotifyTypePrint[] = "[\"print\"]";

// The taskIDs of one writer: "TK", the local date and time, a two-digit counter.
// The counter runs 00-99 and skips an id that is still pending, so two tasks of a
// busy second never share one.
class TaskIdCounter {
 public:
  // `inUse` tells whether an id is still waiting for its reply; empty when every
  // counter value of this second is in use.
  std::string Next(const std::tm& local, const std::function<bool(const std::string&)>& inUse);
  // With the client's pending table and the local time.
  std::string Next();

 private:
  int next_ = 1;
};

// "<window handle in decimal>_<taskID>".
std::string RequestIdFor(win::HWND window, const std::string& taskId);

struct TaskOptions {
  bool preview = false;
  bool previewTypeImage = false;  // previewType "image"
  bool notifyTypePrint = false;   // notifyType kNotifyTypePrint
  bool notifyTypeLast = false;    // notifyType after documents (the Pinduoduo preview window)
  std::wstring printer;
};

// {cmd, requestID, version, task {taskID, preview, [previewType | notifyType], printer,
// documents}} in this member order.
json::value BuildTask(win::HWND window, const std::string& taskId, const TaskOptions& options,
                      const json::value& documents);

// A component's reply, read by type: a member that is absent or of another type
// reads as empty.
struct Reply {
  std::wstring requestID;
  std::wstring taskID;
  std::wstring status;
  std::wstring msg;
  std::wstring cmd;
  std::wstring previewURL;
  std::vector<std::wstring> previewImage;  // the string entries, in order
  std::wstring printStatus;                // status of printStatus's first entry
  std::wstring printMsg;                   // msg of printStatus's first entry
};
// Text that is not a JSON object reads as an object without members.
Reply ParseReply(const std::string& utf8);
Reply ParseReply(const std::wstring& text);

}  // namespace PrintComponent
