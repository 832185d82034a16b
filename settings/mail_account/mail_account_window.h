#pragma once
// "MailAccountWindow": the SMTP mailboxes customer mail is sent from. Run modally without
// a parameter (the mail-sending window does); new and edit run "MailAccountDetailWindow"
// and read the list again when it answers 1, delete removes the row at once.
#include "app/registry/window_classes.h"

class CMailAccountWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Reload();
  bool OnRowClick(const htmlayout::dom::element& row);
  void OnNew();
  void OnModify();
  void OnDelete();

  htmlayout::dom::element list_;
};
