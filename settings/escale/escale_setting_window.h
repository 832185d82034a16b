#pragma once
// "EScaleSettingWindow": the workstation's scale model, COM port and baud rate (local
// config keys escale_device_type, escale_com_port, escale_bandrate). Answers 1 after a
// save, 2 when 确定 finds nothing changed; the weighing windows reconnect on 1.
#include "app/registry/window_classes.h"

class CEScaleSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnModel();
};
