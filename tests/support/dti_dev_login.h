#pragma once
// Logins of the developer's server: the account is a setting, users and their
// salted password hashes come from g_sys_userlist. A session that opens gets a
// database connection of its own with @cur_user_id set to the user's Uid.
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
constexpr int kLoginNoDatabase = 2003;

// Stored form of a password: "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>".
std::string HashDevPassword(const std::string& password, const std::string& salt_hex, int iterations = 10000);
// Whether `password` matches a stored form; anything malformed never matches.
bool CheckDevPassword(const std::string& password, const std::string& stored);

DtiPeer::Options::LoginOutcome DevLogin(const DevLoginSettings& settings, const DtiLoginRequest& login);

// Peer options that serve logins and requests from the database, a session waiting
// between requests as long as the developer's server lets it.
DtiPeer::Options DevServerOptions(const DevLoginSettings& settings);

}  // namespace qvtest
