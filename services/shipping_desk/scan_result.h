#pragma once
// The two result lines of the scanning desks. The page holds `#txt_tradeerror` with
// the order field `#edt_tradeno`, and `#txt_goodserror` with the goods field
// `#edt_scanno`. Accepted texts show blue; a refusal shows red, is repeated in a
// message box owned by the window, and empties and focuses its field. Neither plays
// a sound: callers play the fail sound before a refusal.
#include <string>

class CBaseWindow;

namespace ShippingDesk {

void ShowScanResult(CBaseWindow* window, const std::wstring& text, bool ok);
void ShowGoodsScanResult(CBaseWindow* window, const std::wstring& text, bool ok);

}  // namespace ShippingDesk
