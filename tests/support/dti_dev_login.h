#pragma once
// Logins of the developer's server: the account is a setting, users and their
// salted password hashes come from g_sys_userlist. A session that opens gets a
// database connection of its own with @cur_user_id set to the user's Uid. With
// login_EnableIPControl on, a login from outside the enabled address ranges needs an
// enabled g_login_user_whitelist entry, and one with bSMSAuth answers status 8: the
// session then runs only sys_sms_auth_send / sys_sms_auth_confirm until a code kept
// in dev_sms_auth is confirmed. Every login whose password held writes g_login_ip_log.
#include <string>

#include "support/dti_mariadb_executor.h"
#include "support/dti_peer.h"

namespace qvtest {

struct DevLoginSettings {
  MariadbTarget target;
  std::string account = "demo";
  size_t compress_from = 0;  // 0: replies are never compressed
};

// Failure statuses of a login.
constexpr int kLoginBadAccount = 1044;
constexpr int kLoginRefused = 1045;
constexpr int kLoginNoDatabase = kDtiDatabaseUnavailable;
// The login awaits the SMS code; the reply's message is {"data": the masked phones}.
constexpr int kLoginPhoneVerification = 8;
// A verification statement refused (no such phone, a wrong or expired code).
constexpr int kSmsRefused = 1644;
// Wrong codes a held-back login may type; after them the session runs nothing.
constexpr int kMaxWrongSmsCodes = 5;

// "13800000002" -> "138****0002"; seven characters or fewer unchanged.
std::string MaskDevPhone(const std::string& phone);

// Stored form of a password: "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>".
std::string HashDevPassword(const std::string& password, const std::string& salt_hex, int iterations = 10000);
// Whether `password` matches a stored form; anything malformed never matches.
bool CheckDevPassword(const std::string& password, const std::string& stored);

DtiPeer::Options::LoginOutcome DevLogin(const DevLoginSettings& settings, const DtiLoginRequest& login);

// Peer options that serve logins and requests from the database, a session waiting
// between requests as long as the developer's server lets it.
DtiPeer::Options DevServerOptions(const DevLoginSettings& settings);

}  // namespace qvtest
