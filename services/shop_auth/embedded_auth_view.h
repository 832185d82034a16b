#pragma once
// The display's embedded web view as the authorisation browser of a window.
#include <memory>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/shop_auth/auth_browser.h"

namespace ShopAuth {

// A view over the page element `place` of the window; null without a display.
std::unique_ptr<AuthBrowser> CreateEmbeddedAuthView(win::HWND hwnd, const htmlayout::dom::element& place);

}  // namespace ShopAuth
