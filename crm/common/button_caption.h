#pragma once
// A button shows its text; its value is only its `value` attribute, which nobody sees,
// so a caption that changes with the state is written as the button's text.
#include "app/elements/element_helpers.h"

namespace crm_ui {

inline void SetButtonCaption(const CtrlWindow& w, const char* selector, const wchar_t* caption) {
  if (const htmlayout::dom::element b = FindCtrl(w, selector)) b.set_text(caption);
}

}  // namespace crm_ui
