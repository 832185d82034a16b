#pragma once
// Small behaviors of pages: the default button, hotkey fields, plain-text editors,
// values remembered on the workstation, print documents, the custom window frame,
// sizing grips, moveable boxes and scrolling while dragging.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"

namespace htmlayout {

// A registered name whose object makes one handler per element, so each element keeps
// its own state; the engine deletes that handler after its detach notice.
template <class T>
class canvas_factory : public behavior {
 public:
  explicit canvas_factory(const char* name) : behavior(0, name) {}
  event_handler* attach_to(dom::element) override { return new T(); }
};

// ---- keys and values ----

class def_button_behavior : public behavior {
 public:
  def_button_behavior();
  bool handle_key(dom::element he, KEY_PARAMS& p) override;
};

// Text of a key combination as the hotkey field shows it; empty when the combination
// has no name (no modifier, or a key without a name). alt_state uses the *_KEY_PRESSED flags.
std::wstring HotkeyName(unsigned alt_state, unsigned key_code);

class hotkey_behavior : public behavior {
 public:
  // The element's stored combination: virtual key in bits 0-15, Alt bit 16, Ctrl bit
  // 17, Shift bit 18.
  struct hotkey_value {
    uint32_t value = 0;
  };
  static constexpr uint32_t kAltBit = 1u << 16, kCtrlBit = 1u << 17, kShiftBit = 1u << 18;

  hotkey_behavior();
  bool handle_key(dom::element he, KEY_PARAMS& p) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;

  static uint32_t Get(const dom::element& he);
  static void Store(const dom::element& he, uint32_t value);
};

class plaintext_fix : public behavior {
 public:
  plaintext_fix();
  bool handle_key(dom::element he, KEY_PARAMS& p) override;
};

// Restores the control's value from the local configuration (key = its `lp_key`);
// any failure leaves the page's own value.
void LoadPersistedValue(const dom::element& he);
// Stores the control's value under its `lp_key`; failures are dropped.
void SavePersistedValue(const dom::element& he);

class local_persist_behavior : public behavior {
 public:
  local_persist_behavior();
  void attached(dom::element he) override;
  bool handle_event(dom::element he, BEHAVIOR_EVENT_PARAMS& p) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;
};

// ---- printing ----

// What a print element needs of HTML printing: a document that loads a page and prints
// it. The default one is a print object printed on the installed printer service.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual bool LoadHtml(const std::string& bytes, const std::wstring& baseUrl) = 0;
  // Printer name empty: the default printer. The print result (0: failed).
  virtual int Print(const std::wstring& printerName) = 0;
};
using PrintJobFactory = std::unique_ptr<PrintJob> (*)();
// Installs how print elements make their documents (null: the default); returns the
// previous factory.
PrintJobFactory SetPrintJobFactory(PrintJobFactory factory);

class print_canvas : public event_handler {
 public:
  print_canvas();
  ~print_canvas() override;
  void attached(dom::element he) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;

  const std::wstring& source() const { return source_; }

 private:
  bool Load(const std::wstring& src);

  std::unique_ptr<PrintJob> job_;
  std::wstring source_;
};

// ---- frame and drags ----

class sys_ctl : public behavior {
 public:
  sys_ctl();
  void attached(dom::element he) override;
  bool handle_mouse(dom::element he, MOUSE_PARAMS& p) override;
};

class sizer : public event_handler {
 public:
  sizer() : event_handler(HANDLE_MOUSE) {}
  void attached(dom::element he) override { dragging_ = false; }
  bool handle_mouse(dom::element he, MOUSE_PARAMS& p) override;

 private:
  bool dragging_ = false;
  int offsetX_ = 0, offsetY_ = 0;
};

class sizer_factory : public behavior {
 public:
  sizer_factory() : behavior(HANDLE_MOUSE, "sizer") {}
  event_handler* attach_to(dom::element) override { return new sizer(); }
};

class moveable_behavior : public event_handler {
 public:
  moveable_behavior() : event_handler(HANDLE_MOUSE | HANDLE_KEY) {}
  bool handle_mouse(dom::element he, MOUSE_PARAMS& p) override;
  bool handle_key(dom::element he, KEY_PARAMS& p) override;

 private:
  bool dragging_ = false;
  int handle_ = -1;
  Point last_;
};

class drag_scroll : public behavior {
 public:
  drag_scroll();
  bool handle_mouse(dom::element he, MOUSE_PARAMS& p) override;
  // Time of the last scroll, shared by every element (milliseconds of the clock).
  static void ResetClockForTest(int64_t nowMs);
};

// The sys-ctl caption acts on a maximized window only from this Windows version on.
extern bool g_windowsVersion6OrLater;

}  // namespace htmlayout
