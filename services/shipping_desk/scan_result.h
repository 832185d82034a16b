#pragma once
// The two result lines of the scanning desks. The page holds `#txt_tradeerror` with
// the order field `#edt_tradeno`, and `#txt_goodserror` with the goods field
// `#edt_scanno`. Accepted texts show blue; a refusal shows red, is repeated in a
// message box owned by the window, and empties and focuses its field. Neither plays
// a sound: callers play the fail sound before a refusal.
#include <string>

#include "platform/htmlayout/dom.h"

class CBaseWindow;

namespace ShippingDesk {

void ShowScanResult(CBaseWindow* window, const std::wstring& text, bool ok);
void ShowGoodsScanResult(CBaseWindow* window, const std::wstring& text, bool ok);

// The same lines found once: a desk that shows a result on every scan of a long order
// would otherwise search the page for them each time.
class ScanResultLines {
 public:
  ScanResultLines() = default;
  explicit ScanResultLines(CBaseWindow* window);
  void ShowScan(const std::wstring& text, bool ok) const;
  void ShowGoods(const std::wstring& text, bool ok) const;

 private:
  CBaseWindow* window_ = nullptr;
  htmlayout::dom::element tradeLine_, tradeField_, goodsLine_, goodsField_;
};

}  // namespace ShippingDesk
