#pragma once
// "ClientUpdateWindow": downloads and prepares one client version on a worker thread
// while it shows the progress; run modally with a ClientUpdateTarget. Result 1 only
// when the version is ready for the launcher.
#include <memory>

#include "app/registry/window_classes.h"
#include "shell/update/client_update.h"

class CClientUpdateWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  void OnDestroy() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Tasks from the worker find the window through this link; it is cleared when
  // the window goes, so a late task does nothing.
  struct Link {
    CClientUpdateWindow* window = nullptr;
  };

 private:
  void OnCancel();
  void OnProgress(std::int64_t received, std::int64_t total);
  void OnFinished(const ClientUpdateOutcome& outcome);

  std::shared_ptr<Link> link_;
};
