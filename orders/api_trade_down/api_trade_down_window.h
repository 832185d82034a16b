#pragma once
// "ApiTradeDownWindow" (订单抓取, menu 订  单, a tab): asks the server to fetch one
// authorised shop's orders from its platform now, by order numbers, by buyer
// nicknames (淘宝 only) or for a span of at most 24 hours. The request goes out as an
// asynchronous command answered by a pushed message of type 7, which every open
// download window appends to its log area. No parameter.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CApiTradeDownWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CApiTradeDownWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // What the page holds for one download.
  struct Input {
    int mode = 0;      // 1 order numbers, 2 time span, 3 nicknames; other values none
    int shopType = 0;  // ShopType of the chosen shop
    std::wstring tradeNo, nickname;
    std::wstring startDate, startTime, endDate, endTime;
  };
  // The command to send, or the refusal. Times are Unix seconds in 64 bits.
  struct Request {
    const wchar_t* refusal = nullptr;
    int mode = 0;
    const char* method = nullptr;  // "sync_bytid", "sync_bytime" or "sync_bynick"
    std::wstring text;             // order numbers or nicknames, trimmed at both ends
    long long start = 0, end = 0;
  };
  static Request BuildRequest(const Input& in, long long now);
  // The log area's line of an accepted request.
  static std::wstring TaskLine(const Request& r, const std::wstring& shopName);

  // The log area's lines, oldest first.
  std::vector<std::wstring> LogLines() const;

 private:
  void OnDownload();
  bool OnShopDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnClearNickname();
  void OnTradeLog();
  void OnPushMessage(const json::value& message);
  void AppendLog(const std::wstring& text);
  // Writes the download log row of an accepted request; raises what the server raises.
  static void WriteDownLog(int shopId, const Request& r);

  htmlayout::dom::element shops_, log_;
};
