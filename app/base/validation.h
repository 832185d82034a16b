#pragma once
// Range checks of page inputs: every element with "v_tip" and "v_range" (minimum
// "~" maximum, either side may be open) must hold a number in the range. The first
// failure shows its "v_tip" text and takes the focus.
#include <string_view>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

inline constexpr wchar_t kProductCaption[] = L"雀洛管理系统";

// Container: the first match of the selector under the root (none: false, no
// message), or the root itself when the selector is null or empty.
bool ValidateInputsUnder(win::HWND owner, const htmlayout::dom::element& root,
                         const wchar_t* containerSelector);
// Whether a value text lies in a "min~max" range (no message).
bool IsValueInRange(std::wstring_view valueText, std::wstring_view range);
