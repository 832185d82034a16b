#pragma once
// Drop-downs that filter business lists: the check list ("dd-checks"), which lets the
// user tick several shops, warehouses or couriers at once, and the search drop-down
// ("dd-search"), whose typed text narrows the options to pick one from.
#include <string>
#include <vector>

#include "platform/htmlayout/events.h"

namespace htmlayout {

// A `widget type=select-dropdown` of class dd_checks: a `caption` showing the ticked
// options' texts and an inner `widget[type=select]` (multiple="checks") whose options
// carry a `value` and the checked state. One object serves every check list; the
// state lives in the options.
class dd_checks_behavior : public behavior {
 public:
  dd_checks_behavior();

  void attached(dom::element he) override;
  bool handle_event(dom::element he, BEHAVIOR_EVENT_PARAMS& p) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;

  static dom::element InnerList(const dom::element& he);
  // The ticked options' values, integers where the `value` texts are integers;
  // options without `value` are skipped.
  static json::value GetValue(const dom::element& he);
  // Ticks exactly the options whose values the given ids name (an array of ids or id
  // texts, one id, or a text of ids joined by ","). Anything else ticks nothing.
  // True when a tick changed.
  static bool SetValue(const dom::element& he, const json::value& v);
  static bool UnselectAll(const dom::element& he);
  static void RebuildCaption(const dom::element& he);
};

// A `widget type=select-dropdown` of class dd_search: typing into its caption shows
// only the options whose text contains the typed text, Latin letters in any case.
// Its value is the chosen option's value.
class dd_search_behavior : public event_handler {
 public:
  dd_search_behavior() : event_handler(HANDLE_FOCUS | HANDLE_BEHAVIOR_EVENT | HANDLE_METHOD_CALL) {}
  void attached(dom::element he) override;
  bool handle_focus(dom::element he, FOCUS_PARAMS& p) override;
  bool handle_event(dom::element he, BEHAVIOR_EVENT_PARAMS& p) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;

  // Shows the options matching the keyword and hides the others; an empty keyword
  // shows all. Returns how many are shown.
  static int Narrow(const dom::element& he, const std::wstring& keyword);
};

class dd_search_factory : public behavior {
 public:
  dd_search_factory() : behavior(0, "dd-search") {}
  event_handler* attach_to(dom::element) override { return new dd_search_behavior(); }
};

// Case folding of Latin letters only, so matching never depends on the process locale.
std::wstring FoldLatinCase(std::wstring s);

}  // namespace htmlayout
