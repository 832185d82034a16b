#include "support/dti_dev_login.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace qvtest {

namespace {

std::string Hex(const unsigned char* p, size_t n) {
  static const char* kDigits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

bool FromHex(const std::string& hex, std::vector<unsigned char>* out) {
  if (hex.size() % 2) return false;
  out->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      const char c = hex[k];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
    }
    out->push_back(static_cast<unsigned char>(v));
  }
  return true;
}

DtiPeer::Options::LoginOutcome Refuse(int status, std::string message) {
  DtiPeer::Options::LoginOutcome o;
  o.reply = {status, std::move(message)};
  return o;
}

}  // namespace

std::string HashDevPassword(const std::string& password, const std::string& salt_hex, int iterations) {
  std::vector<unsigned char> salt;
  if (!FromHex(salt_hex, &salt) || iterations < 1) throw std::invalid_argument("bad salt or iteration count");
  unsigned char out[32];
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                    static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof out, out);
  return "pbkdf2_sha256$" + std::to_string(iterations) + "$" + salt_hex + "$" + Hex(out, sizeof out);
}

bool CheckDevPassword(const std::string& password, const std::string& stored) {
  std::vector<std::string> parts;
  std::stringstream ss(stored);
  std::string part;
  while (std::getline(ss, part, '$')) parts.push_back(part);
  if (parts.size() != 4 || parts[0] != "pbkdf2_sha256" || parts[3].size() != 64) return false;
  int iterations = 0;
  try {
    iterations = std::stoi(parts[1]);
  } catch (const std::exception&) {
    return false;
  }
  if (iterations < 1 || iterations > 10000000) return false;
  std::string computed;
  try {
    computed = HashDevPassword(password, parts[2], iterations);
  } catch (const std::exception&) {
    return false;
  }
  return computed.size() == stored.size() &&
         CRYPTO_memcmp(computed.data(), stored.data(), stored.size()) == 0;
}

DtiPeer::Options::LoginOutcome DevLogin(const DevLoginSettings& settings, const DtiLoginRequest& login) {
  if (login.account != settings.account) return Refuse(kLoginBadAccount, "账号不存在");
  std::shared_ptr<DtiMariadbExecutor> db;
  try {
    db = std::make_shared<DtiMariadbExecutor>(settings.target);
  } catch (const std::exception&) {
    return Refuse(kLoginNoDatabase, "服务器数据库不可用");
  }

  DtiRequest q;
  q.command = 4;
  q.sql = "select Uid, PassWord, bBlockUp from g_sys_userlist where UserName=:UserName order by Uid";
  q.uses.push_back({"UserName", DtiValue::Str(login.user, 1)});
  DtiResultSet users = db->Run(q);
  if (users.status != 0) return Refuse(kLoginNoDatabase, "服务器数据库不可用");
  // One message for an unknown user and a wrong password: the answer must not
  // tell which user names exist.
  if (users.rows.empty() || users.rows[0][1].null || !CheckDevPassword(login.password, users.rows[0][1].s))
    return Refuse(kLoginRefused, "用户名或密码错误");
  if (!users.rows[0][2].null && users.rows[0][2].i != 0) return Refuse(kLoginRefused, "该用户已停用");

  DtiRequest set;
  set.command = 4;
  set.sql = "SET @cur_user_id=:Uid";
  set.uses.push_back({"Uid", DtiValue::Int(users.rows[0][0].null ? 0 : users.rows[0][0].i, 3)});
  if (db->Run(set).status != 0) return Refuse(kLoginNoDatabase, "服务器数据库不可用");

  db->set_compress_from(settings.compress_from);
  DtiPeer::Options::LoginOutcome o;
  o.serve_enciphered = [db](const DtiBytes& body, DtiBytes& reply, DtiStreamCipher& cipher) {
    db->Serve(body, reply, cipher);
  };
  // For a connection with a fault injected.
  o.serve_into = [db](const DtiBytes& body, DtiBytes& reply) { db->Serve(body, reply); };
  o.release = [db] { return db->Release(); };
  return o;
}

DtiPeer::Options DevServerOptions(const DevLoginSettings& settings) {
  DtiPeer::Options o;
  o.on_login = [settings](const DtiLoginRequest& login) { return DevLogin(settings, login); };
  // A session waits for its next request as long as the developer's server lets it
  // (12 hours): with the peer's own few seconds, a window test whose user paused on a
  // loaded machine lost its session and read as a network fault.
  o.idle_timeout_ms = 12 * 3600 * 1000;
  return o;
}

}  // namespace qvtest
