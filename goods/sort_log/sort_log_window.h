#pragma once
// "SortLog" (日志查询): the log lines of one serial number. Run modally with a
// json::value map {ID: the SNID, TYPE: 1 for a serial number}; another TYPE shows an
// empty list. No result.
#include "app/registry/window_classes.h"

class CSortLog : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
};
