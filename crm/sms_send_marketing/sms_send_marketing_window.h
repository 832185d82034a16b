#pragma once
// "SmsSendMarketingWindow" (营销任务-发送短信): one fixed text to the members of a
// marketing task, numbers read on the server, invalid and repeated ones left out, 100
// to a queue row under one batch. Run modally with the address of a
// CrmUtils::SmsSendMarketingParams; 1 after a send, 2 without a usable task.
#include <map>
#include <string>

#include "app/registry/window_classes.h"

class CSmsSendMarketingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnTextChanged(const htmlayout::dom::element&);
  bool OnTemplate(const htmlayout::dom::element&);
  // The common checks of both buttons; false to stop.
  bool ReadText(std::wstring& text);
  void OnTest();
  void OnSend();

  int marketingId_ = 0;
  std::map<std::wstring, int> countsByNumber_;
};
