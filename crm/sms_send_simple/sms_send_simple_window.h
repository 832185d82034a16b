#pragma once
// "SmsSendSimpleWindow" (发送短信-单条发送): one SMS to one mobile number, typed, handed
// over by the opener or taken from a chosen customer. Run modally with the address of
// a CrmUtils::SmsSendSimpleParams; 1 once the server sent it, 2 without a block.
#include "app/registry/window_classes.h"

namespace CrmUtils {
struct SmsSendSimpleParams;
}

class CSmsSendSimpleWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRecipient(const htmlayout::dom::element&);
  bool OnTextChanged(const htmlayout::dom::element&);
  bool OnTemplate(const htmlayout::dom::element&);
  void OnSend();

  CrmUtils::SmsSendSimpleParams* params_ = nullptr;
};
