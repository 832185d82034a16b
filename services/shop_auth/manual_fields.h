#pragma once
// What the manual key entry shows and demands per platform: hints and read-only
// inputs (from the server's dictionary or the built-in table) and the required fields
// of full and application-only entry.
#include <optional>
#include <string>

namespace ShopAuth {

enum ManualField : unsigned { kAccount = 1, kAppKey = 2, kAppSecret = 4, kSessionKey = 8 };

struct ManualLayout {
  std::wstring hint[4];  // account, key, secret, session; empty: no hint
  unsigned readOnly = 0;  // ManualField bits
  // 1号店 uses the vendor's application: its key is always this text.
  std::optional<std::wstring> fixedAppKey;
};

// The built-in layout of the ShopType; nothing for a platform the table does not list.
std::optional<ManualLayout> BuiltInLayout(int shopType);
// The layout a dictionary ManualInfo object gives; nothing when the text is no JSON
// object. Missing hints stay empty, flags are set only by the text "1".
std::optional<ManualLayout> LayoutFromManualInfo(const std::string& manualInfo);

// ManualField bits that must not be empty; nothing for a platform without a rule.
std::optional<unsigned> RequiredFields(int shopType, bool appOnly);

}  // namespace ShopAuth
