#pragma once
// Internal messages and announcements: writing one (and pushing it to the
// receivers), the announcement pop-up and the message window.
#include <string>

#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace MessageUtils {

// Writes an internal message of type 300..399 from the current user to the user
// `receiverUid` (0: everyone). With `push` and success the message server is told
// and the message marked sent. Returns {code, msg}: 0 on success; -1 "消息类型错误",
// -2 "消息标题为空", -3 "消息内容为空" before anything is sent; otherwise the
// procedure's code and message. A database failure raises.
json::value WriteAnnouncement(const std::wstring& title, const std::wstring& body, int msgType,
                              int receiverUid, bool push);

// Closes an open announcement pop-up and opens one for the map {MsgTitle, MsgBody,
// MsgUrl, WindowTitle} 200 ms later (UI thread; its timers must exist).
void ShowAnnouncement(const json::value& announcement);

// Refreshes the open message window, or opens it modeless.
void OpenMessageSortWindow(win::HWND parent);

// True for an address the browser may be given: http or https, nothing else.
bool IsWebLink(const std::wstring& url);

}  // namespace MessageUtils
