#pragma once
// "DateTimeSelectorWindow": asks for a start and an end date and time. Run modally
// with a json::value map {title, startdate}; on result 1 it gets date_begin,
// time_begin, date_end, time_end and the joined datetime_begin, datetime_end.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CDateTimeSelectorWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();

  json::value* map_ = nullptr;
};
