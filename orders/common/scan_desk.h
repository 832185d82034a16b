#pragma once
// What the scanning desks (the packer registration, the secondary sorting, the fast
// dispatch, the goods inspection, the weighing) share: focusing a field once the page has settled,
// the look-ups of a scanned employee number, and the pause before retrying after a
// deadlock.
#include <string>

#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "db/sql/guarded_run.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace scan_desk {

// Focuses `selector` of `window` after the page's own focus handling, and gives the
// window the keyboard with it: a desk opened as a tab would otherwise leave the keys
// with the main window, and a scan typed at once would go nowhere. Not while a box or
// dialog runs over the desk (its top-level window disabled): that keeps the keyboard.
// Nothing when the window has gone (or its handle now belongs to another kind of
// window) meanwhile.
template <class W>
void FocusLater(W* window, const char* selector) {
  const std::string sel = selector;
  SetTimeout(10, [h = window->hwnd(), sel] {
    if (!win::IsWindow(h)) return;
    if (auto* w = dynamic_cast<W*>(
            reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(h, win::GWLP_USERDATA))))
      if (const htmlayout::dom::element e = FindCtrl(w, sel)) {
        const win::HWND top = win::GetAncestor(h, win::GA_ROOT);
        if (win::IsWindowEnabled(top ? top : h)) win::SetFocus(h);
        e.set_focus();
      }
  });
}

struct Employee {
  int uid = 0;
  std::wstring name;  // empty: no such employee with the right the statement asks for
  db::GuardedResult read;
};
// The employee of a scanned number by `sql` ("SELECT Uid,Username ... :UserNO ...").
Employee FindEmployee(const char* sql, const std::wstring& number);

// The uid of the picker (bPicker) with a scanned number, 0 when there is none; -1
// when the read failed, its error shown over `owner`.
long long FindPickerUid(win::HWND owner, const std::wstring& number);

// Milliseconds before the one retry after a deadlock; random, so that two desks that
// met once do not meet again.
int DeadlockPauseMs();

}  // namespace scan_desk
