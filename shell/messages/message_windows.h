#pragma once
// The announcement pop-up, the message window and the announcement editor.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

inline constexpr char kSystemAnnouncementName[] = "SystemAnnouncementWindow";
inline constexpr char kMessageSortName[] = "MessageSortWindow";
inline constexpr char kAnnouncementEditName[] = "AnnouncementEditWindow";

// A small always-on-top pop-up at the lower right of the screen with one pushed
// announcement. Parameter: a json::value map {MsgTitle, MsgBody, MsgUrl,
// WindowTitle}. Results: 2 without a map, 1 when it hands over to the message window.
class CSystemAnnouncementWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The body as the pop-up shows it: whole up to 60 characters, else 57 and "...".
  static std::wstring ShortBody(const std::wstring& body);

 private:
  void OnLink(const htmlayout::dom::element& he);
  void OnMore();

  json::value announcement_;
};

// The user's messages: a list of the internal messages addressed to them and the
// chosen one's text.
class CMessageSortWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  // Reads the list again; a failure shows "网络错误，请重试".
  void Refresh();

 private:
  bool OnRowClick(const htmlayout::dom::element& he, void* params);
};

// Writes an announcement (run modally with parameter 0); result 1 once one was sent.
class CAnnouncementEditWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSend();
  void OnCancel();
};

namespace MessageUtils {

// Closes an open announcement pop-up and opens one for the map {MsgTitle, MsgBody,
// MsgUrl, WindowTitle} 200 ms later (UI thread; its timers must exist).
void ShowAnnouncement(const json::value& announcement);

// Refreshes the open message window, or opens it modeless.
void OpenMessageSortWindow(win::HWND parent);

}  // namespace MessageUtils
