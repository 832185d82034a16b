#pragma once
// Behaviors of single fields: barcode pictures, decimal amount checks, moving between
// the edits of table rows, date-time pairs and the picture preview popup.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"

namespace htmlayout {

// The "barcode:" address for a value and the element's symbol attributes. The value
// and the attribute texts are %-escaped because the loader unescapes the whole
// address: "50%25" must come back as "50%25", not "50%".
std::wstring BarcodeAddress(const dom::element& he, const std::wstring& value);

// One per element: it keeps the text the picture shows.
class barcode_behavior : public event_handler {
 public:
  barcode_behavior() : event_handler(HANDLE_METHOD_CALL) {}
  void attached(dom::element he) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;

 private:
  std::wstring value_;
};

// True when the text is an acceptable amount for at most maxDecimals decimals
// (negative: no limit). Empty texts are not judged by it.
bool DecimalTextValid(const std::wstring& text, int maxDecimals);

class decimal_check_behavior : public behavior {
 public:
  decimal_check_behavior();
  void attached(dom::element he) override;
  bool handle_focus(dom::element he, FOCUS_PARAMS& p) override;
  static void Check(const dom::element& he);
};

// The selector a `-next` style value names: "selector(edit)" gives "edit".
std::wstring NextSelector(const std::wstring& styleValue);

class move_focus_behavior : public behavior {
 public:
  move_focus_behavior();
  bool handle_key(dom::element he, KEY_PARAMS& p) override;

 protected:
  explicit move_focus_behavior(const char* name);  // the same rule under another name
};

class datetime_behavior : public behavior {
 public:
  datetime_behavior();
  void attached(dom::element he) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;
  static void Split(const dom::element& he, const std::wstring& text);
};

class picture_preview_behavior : public behavior {
 public:
  picture_preview_behavior();
  bool handle_mouse(dom::element he, MOUSE_PARAMS& p) override;
  // The screen size is read once; tests that change the configured screen read it again.
  static void ForgetScreenSizeForTest();
};

}  // namespace htmlayout
