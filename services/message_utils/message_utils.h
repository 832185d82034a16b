#pragma once
// Internal messages and announcements: writing one (and pushing it to the receivers).
// The pop-up and the message window that show them are the main window's
// (shell/messages/message_windows.h).
#include <string>

#include "platform/htmlayout/value.h"

namespace MessageUtils {

// Writes an internal message of type 300..399 from the current user to the user
// `receiverUid` (0: everyone). With `push` and success the message server is told
// and the message marked sent. Returns {code, msg}: 0 on success; -1 "消息类型错误",
// -2 "消息标题为空", -3 "消息内容为空" before anything is sent; otherwise the
// procedure's code and message. A database failure raises.
json::value WriteAnnouncement(const std::wstring& title, const std::wstring& body, int msgType,
                              int receiverUid, bool push);

// True for an address the browser may be given: http or https, nothing else.
bool IsWebLink(const std::wstring& url);

}  // namespace MessageUtils
