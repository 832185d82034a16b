/*
 * Keeps each password as a Secret Service item under a random id, and hands out that id behind a
 * fixed prefix as the reference. StorePassword makes the reference; LookupPassword and
 * ForgetPassword pass it through IdOf first, so malformed text never reaches the keyring. The
 * three share one schema and block until the service answers. Errors are freed here and reach
 * callers only as empty results.
 */
#include "platform/keyring/secret_store.h"

#include <libsecret/secret.h>
#include <sys/random.h>

#include <algorithm>

#include "platform/base/textconv.h"

namespace keyring {

namespace {

constexpr char kPrefix[] = "secret-service:";

// Store, lookup and clear must agree on this schema name and attribute, or items saved earlier are
// no longer found. The entry with the null name ends the attribute list.
const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "org.quorvane.LoginPassword",
      SECRET_SCHEMA_NONE,
      {{"ref", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// The item id of a reference, empty when the text is not one of ours.
std::string IdOf(const std::string& reference) {
  if (reference.rfind(kPrefix, 0) != 0) return {};
  // sizeof counts the terminating null, so 16 - 1 = 15 characters are skipped.
  std::string id = reference.substr(sizeof kPrefix - 1);
  if (id.size() != 32) return {};
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  return id;
}

}  // namespace

bool Available() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (error) g_error_free(error);
  if (!service) return false;
  g_object_unref(service);
  return true;
}

std::string StorePassword(const std::string& label, const std::wstring& password) {
  unsigned char bytes[16];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
  static const char hex[] = "0123456789abcdef";
  std::string id;
  // High half first, in lowercase: 0xa7 gives "a7", and 16 bytes give the 32 characters IdOf
  // demands.
  for (unsigned char b : bytes) {
    id.push_back(hex[b >> 4]);
    id.push_back(hex[b & 15]);
  }
  std::string secret = qv::WideToUtf8(password);
  GError* error = nullptr;
  gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                           nullptr, &error, "ref", id.c_str(), nullptr);
  // The copy of the secret goes before the text is freed.
  std::fill(secret.begin(), secret.end(), '\0');
  if (error) g_error_free(error);
  return ok ? kPrefix + id : std::string();
}

std::wstring LookupPassword(const std::string& reference) {
  std::string id = IdOf(reference);
  if (id.empty()) return {};
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "ref", id.c_str(), nullptr);
  if (error) g_error_free(error);
  if (!secret) return {};
  std::wstring password = qv::Utf8ToWide(secret);
  // The text comes from libsecret, whose own free function also clears the memory.
  secret_password_free(secret);
  return password;
}

void ForgetPassword(const std::string& reference) {
  std::string id = IdOf(reference);
  if (id.empty()) return;
  GError* error = nullptr;
  secret_password_clear_sync(Schema(), nullptr, &error, "ref", id.c_str(), nullptr);
  if (error) g_error_free(error);
}

}  // namespace keyring
