#pragma once
// The phone box announces every incoming call with one HTTP request. A thread of its
// own accepts them one at a time from the box's addresses only, reads the head,
// cuts the caller's number out of it and hands it to the call desk through the UI
// thread's task queue; the desk answers the box on the request's connection.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"

// One accepted connection while its request is with the desk; opaque to the desk.
struct CallCenterConnection;

// Valid only while the desk handles kCallCenterRequestMessage.
struct CallCenterRequest {
  CallCenterConnection* socket = nullptr;
  int kind = 1;          // 1: incoming call
  std::wstring number;   // empty when not found between prefix and suffix
  std::wstring text;     // the head lowered, without blanks, ending with CR LF CR
};

// Sent to the target window with the request's address as lParam.
inline constexpr win::UINT kCallCenterRequestMessage = 0x810B;

// Sent to the target window once per refused address (a host not among the allowed
// peers), with the address as a std::wstring* in lParam, valid while it is handled.
inline constexpr win::UINT kCallCenterRefusedMessage = 0x810C;

struct CallCenterListenOptions {
  std::string address;                    // empty: every interface
  std::vector<std::string> allowedPeers;  // empty: the workstation itself only
};

// Non-zero when bound and listening; 0 when the address, bind or listen fails. A
// port of 0 takes a free one (CallCenterListenerPort tells it).
int StartCallCenterListener(std::uint16_t port, win::HWND target, const CallCenterListenOptions& options = {});
// Returns even while a request waits for the desk: that request gets no answer.
void StopCallCenterListener();
bool CallCenterListenerRunning();
std::uint16_t CallCenterListenerPort();
// Copied as given; each request takes its own copy.
void SetCallCenterTrimRules(const std::wstring& prefix, const std::wstring& suffix, const std::wstring& marker);
// Writes the answer page at once; true whatever the write did. Nothing is written
// for a request whose hand-off the stop cancelled.
bool SendCallCenterResponse(CallCenterConnection* socket, const std::wstring& text);

namespace callcenter {

inline constexpr std::size_t kMaxHeadBytes = 8192;

enum class HeadState { NeedMore, Complete, Refused };
// The bytes received so far: Complete with the head's length (its blank line
// included) once a whole request head is there; Refused when they cannot begin one
// or it does not fit in kMaxHeadBytes.
HeadState ReadRequestHead(std::string_view bytes, std::size_t& headLength);
// The head as the desk sees it: UTF-8 decoded (invalid bytes replaced), A-Z
// lowered, blanks removed, the final LF dropped.
std::wstring RequestText(std::string_view head);
// The whole HTTP answer carrying the message, escaped, in a UTF-8 page.
std::string ResponseBytes(const std::wstring& message, const std::wstring& now);

}  // namespace callcenter
