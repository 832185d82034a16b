#pragma once
// The record dialogs of the named print templates share their shape: a db-info form
// `#template_info` bound to the record, and a save that checks the name before it
// inserts or updates. Parameter: a pointer to the TemplateID (0 or less: a new
// record). Ends with 1 after a write, 2 when an unchanged record is saved.
#include <string>

#include "app/registry/window_classes.h"
#include <vector>

#include "platform/htmlayout/value.h"

class CTemplateDetailWindow : public CBaseWindow {
 public:
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  struct Kind {
    const char* detailKey;
    const char* updateKey;
    const char* insertKey;
    const wchar_t* nameTaken;  // the name check's message
  };
  virtual const Kind& kind() const = 0;
  // Runs before the record is read into the form (the waybill dialog fills and locks
  // its company list).
  virtual void PrepareForm() {}
  // The rows found by the name check, with their TemplateIDs.
  virtual std::vector<int> SameNamed(const std::wstring& name) = 0;
  // The value bound after the fields of an insert.
  virtual json::value InsertExtra() = 0;

  int templateId_ = 0;
  htmlayout::dom::element form_;

 private:
  void OnSave();
  void OnCancel();
};
