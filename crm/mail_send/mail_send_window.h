#pragma once
// "CrmMailSendWindow": one mail, or a batch to addresses or customers, over SMTP with
// the chosen account or all active ones in turn; a test mail to the account itself.
// Run modally with the address of a CrmUtils::MailSendParams; 1 after a sent single
// mail or a finished batch, 2 when the block is missing or unusable.
#include "app/registry/window_classes.h"
#include "crm/mail_send/mail_batch.h"

namespace CrmUtils {
struct MailSendParams;
}

class CCrmMailSendWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCrmMailSendWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool ShowRecipients();
  void Preload();
  std::wstring Body() const;
  void SetBody(const std::wstring& body);
  void ShowMacros();
  // Sender, subject and the empty-body question of both send buttons; false to stop.
  bool ReadCommon(int& sender, mail_send::MailText& text);
  void OnSend();
  void OnTest();
  void OnAccounts();
  bool OnTemplate(const htmlayout::dom::element& list);
  bool OnBodyChanged(const htmlayout::dom::element& body);

  CrmUtils::MailSendParams* params_ = nullptr;
  htmlayout::dom::element content_, macros_;
};
