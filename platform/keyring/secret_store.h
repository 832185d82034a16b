#pragma once
// Passwords kept in the desktop keyring (the Secret Service on the session bus), so
// that no file of ours ever holds one. Callers keep only the reference a store
// returns; the password stays in the keyring, bound to the desktop user and unlocked
// with the user's session.
#include <string>

namespace keyring {

// True when a Secret Service answers on the session bus. Without one nothing can be
// kept and the callers must not offer to remember a password.
bool Available();

// Keeps the password under a new reference (text without secrets, safe to store in
// a file); empty when it could not be kept. `label` is what the keyring shows the
// user for the item.
std::string StorePassword(const std::string& label, const std::wstring& password);

// The password kept under the reference; empty when there is none (removed by the
// user, another machine, no keyring) or the reference is not ours.
std::wstring LookupPassword(const std::string& reference);

// Removes the item of the reference; nothing happens for unknown references.
void ForgetPassword(const std::string& reference);

}  // namespace keyring
