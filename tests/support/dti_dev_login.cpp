/*
 * Answers logins to a development server from MariaDB's user tables and builds the functions that
 * serve the session afterwards. DevServerOptions installs DevLogin as the peer's login handler;
 * DevLogin checks account, password and address in turn and returns a reply together with
 * functions that share one database executor. When the address calls for an SMS code, those
 * functions also share a PendingVerification, and VerificationAnswer replies to statements in the
 * database's place until the right code arrives.
 */
#include "support/dti_dev_login.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace qvtest {

namespace {

// The digits are lower case, which matters because CheckDevPassword compares hashes as text: a
// stored hash in upper case would not match.
std::string Hex(const unsigned char* p, size_t n) {
  static const char* kDigits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

// Fails on an odd length or a character that is no hex digit, when out may already hold the bytes
// before it. An empty string succeeds with no bytes. "4f" becomes 4, then 4 * 16 + 15 = 79.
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
  // Only the reply is set here; the functions that serve a session are filled in by DevLogin once
  // the login has passed.
  DtiPeer::Options::LoginOutcome o;
  o.reply = {status, std::move(message)};
  return o;
}

// A cell as the plain text MariaDB gave.
std::string Plain(const DtiValue& v) {
  // NULL becomes "", so callers that must tell it from empty text look at v.null themselves.
  if (v.null) return {};
  switch (v.type) {
    case 0:
    case 1:
    case 8: return v.s;
    case 7:
    case 9: {
      const std::string t = v.Text();
      // Cuts everything up to the first colon and keeps later ones. Without a colon find gives
      // npos, and npos + 1 wraps to 0, so the text stays whole.
      return t.substr(t.find(':') + 1);
    }
    default: return std::to_string(v.i);
  }
}

DtiRequest Statement(std::string sql, std::vector<DtiUseValue> uses = {}) {
  DtiRequest q;
  // The same command number that the held check in DevLogin looks for.
  q.command = 4;
  q.sql = std::move(sql);
  q.uses = std::move(uses);
  return q;
}

std::string Trimmed(const std::string& s) {
  // Semicolons go as well as blanks, so " sys_sms_auth_send; " still equals the plain name it is
  // compared with. A string of nothing else gives "".
  const size_t b = s.find_first_not_of(" \t\r\n;");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n;") - b + 1);
}

std::string RandomCode() {
  unsigned char bytes[4];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  // Four random bytes make one 32-bit number, and the remainder keeps it below 1000000.
  const uint32_t n = (uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3]) % 1000000;
  std::string code = std::to_string(n);
  // Padded to six digits: 42 becomes "000042". The code is stored and compared as text, so the
  // zeros count.
  return std::string(6 - code.size(), '0') + code;
}

// A login held back for its SMS code: until the code is confirmed the session runs
// only the two verification statements.
struct PendingVerification {
  // Held by the caller throughout VerificationAnswer, so requests on one session are judged one at
  // a time. DevLogin fills the fields before any serving function can see them.
  std::mutex mutex;
  bool pending = false;
  bool ended = false;  // too many wrong codes: nothing runs on this session any more
  int uid = 0;
  // The database's connection id at login; it ties the rows of dev_sms_auth to this session.
  long long session_id = 0;
  // Unmasked, in the order in which the client was offered the masked ones, as the client picks
  // one by position.
  std::vector<std::string> phones;
  int wrong = 0;
};

// Expects v.mutex to be held. Sending stores a code for one of the phones, confirming compares the
// newest stored code, and any other statement is refused without reaching the database.
DtiResultSet VerificationAnswer(DtiMariadbExecutor& db, PendingVerification& v, const DtiRequest& q) {
  const std::string sql = Trimmed(q.sql);
  if (v.ended) return DtiResultSet::Error(kSmsRefused, "验证码错误次数过多，请重新登录");
  // The first parameter is the phone's position when sending and the code when confirming; a
  // missing or NULL one counts as "".
  const std::string arg = q.uses.empty() || q.uses[0].value.null ? "" : Plain(q.uses[0].value);
  if (sql == "sys_sms_auth_send") {
    int position = 0;
    try {
      // Text that is no number, or one too large for an int, throws and leaves position at 0,
      // which the range check below refuses.
      position = std::stoi(arg);
    } catch (const std::exception&) {
    }
    if (position < 1 || position > static_cast<int>(v.phones.size()))
      return DtiResultSet::Error(kSmsRefused, "手机号不存在");
    // No SMS leaves the developer's server: the code waits in dev_sms_auth.
    DtiResultSet r = db.Run(Statement(
        "INSERT INTO dev_sms_auth(SessionID, UserID, Position, Phone, Code, ExpireTime) "
        "VALUES(:SessionID, :UserID, :Position, :Phone, :Code, NOW() + INTERVAL 5 MINUTE)",
        {{"SessionID", DtiValue::Int(v.session_id, 3)},
         {"UserID", DtiValue::Int(v.uid, 3)},
         {"Position", DtiValue::Int(position, 3)},
         {"Phone", DtiValue::Str(v.phones[position - 1], 1)},
         {"Code", DtiValue::Str(RandomCode(), 1)}}));
    if (r.status != 0) return DtiResultSet::Error(kSmsRefused, "短信发送失败");
    return DtiResultSet::Affected(1);
  }
  if (sql == "sys_sms_auth_confirm") {
    // Only the newest code counts, so sending again replaces the earlier one. Expiry is fetched as
    // a column instead of filtered on, to tell an expired code from one never sent.
    DtiResultSet last = db.Run(Statement(
        "SELECT RecID, Code, ExpireTime > NOW() FROM dev_sms_auth WHERE SessionID=:SessionID "
        "ORDER BY RecID DESC LIMIT 1",
        {{"SessionID", DtiValue::Int(v.session_id, 3)}}));
    if (last.status != 0) return DtiResultSet::Error(kSmsRefused, "验证失败");
    if (last.rows.empty()) return DtiResultSet::Error(kSmsRefused, "请先发送验证码");
    const auto& row = last.rows[0];
    const std::string code = Plain(row[1]);
    const bool live = Plain(row[2]) == "1";
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both.
    // It takes equally long wherever the first difference lies.
    const bool right = live && code.size() == arg.size() && CRYPTO_memcmp(code.data(), arg.data(), code.size()) == 0;
    db.Run(Statement(right ? "UPDATE dev_sms_auth SET bConfirmed=1 WHERE RecID=:RecID"
                           : "UPDATE dev_sms_auth SET Tries=Tries+1 WHERE RecID=:RecID",
                     {{"RecID", row[0]}}));
    if (right) {
      // From here on the held check lets requests through to the database.
      v.pending = false;
      return DtiResultSet::Affected(0);
    }
    // Counted over the session, so that sending a new code gives no fresh tries.
    if (++v.wrong >= kMaxWrongSmsCodes) v.ended = true;
    // An expired code counts as a wrong one too, but confirming before any code was sent does not.
    // The try that reaches the limit still gets this message; the next request gets the one for an
    // ended session.
    return DtiResultSet::Error(kSmsRefused, live ? "验证码错误" : "验证码已过期");
  }
  return DtiResultSet::Error(kSmsRefused, "登录尚未通过手机验证");
}

// The first cell of the statement's first row as text; "" when there is none.
std::string FirstText(DtiMariadbExecutor& db, const DtiRequest& q) {
  DtiResultSet r = db.Run(q);
  // Thrown so that DevLogin's catch reports the database as unavailable instead of taking a failed
  // query for an empty answer.
  if (r.status != 0) throw std::runtime_error(r.message);
  return r.rows.empty() || r.rows[0].empty() ? std::string() : Plain(r.rows[0][0]);
}

}  // namespace

std::string MaskDevPhone(const std::string& phone) {
  // The first three and last four characters stay visible, so with seven or fewer nothing is left
  // to mask. "12345678901" becomes "123****8901".
  if (phone.size() <= 7) return phone;
  return phone.substr(0, 3) + std::string(phone.size() - 7, '*') + phone.substr(phone.size() - 4);
}

// Builds the stored form, "pbkdf2_sha256$iterations$salt$hash". The salt is copied as given, so
// equal inputs give equal text, on which CheckDevPassword relies. Throws on a salt that is not hex
// or a count below 1.
std::string HashDevPassword(const std::string& password, const std::string& salt_hex, int iterations) {
  std::vector<unsigned char> salt;
  if (!FromHex(salt_hex, &salt) || iterations < 1) throw std::invalid_argument("bad salt or iteration count");
  unsigned char out[32];
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                    static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof out, out);
  return "pbkdf2_sha256$" + std::to_string(iterations) + "$" + salt_hex + "$" + Hex(out, sizeof out);
}

// Hashes the password again with the salt and count found in the stored text and compares the two
// whole texts. A count written "01000" never matches, since the rebuilt text has "1000".
bool CheckDevPassword(const std::string& password, const std::string& stored) {
  std::vector<std::string> parts;
  std::stringstream ss(stored);
  std::string part;
  while (std::getline(ss, part, '$')) parts.push_back(part);
  // 64 is the length in hex digits of the 32-byte SHA-256 result.
  if (parts.size() != 4 || parts[0] != "pbkdf2_sha256" || parts[3].size() != 64) return false;
  int iterations = 0;
  try {
    iterations = std::stoi(parts[1]);
  } catch (const std::exception&) {
    return false;
  }
  // The upper bound limits how long a single stored row can keep a login computing.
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
  // Checked before the database is opened, so a wrong account costs no connection.
  if (login.account != settings.account) return Refuse(kLoginBadAccount, "账号不存在");
  std::shared_ptr<DtiMariadbExecutor> db;
  try {
    db = std::make_shared<DtiMariadbExecutor>(settings.target);
  } catch (const std::exception&) {
    return Refuse(kLoginNoDatabase, "服务器数据库不可用");
  }

  DtiRequest q;
  q.command = 4;
  // If several rows share the name, the one with the lowest Uid decides.
  q.sql = "select Uid, PassWord, bBlockUp from g_sys_userlist where UserName=:UserName order by Uid";
  q.uses.push_back({"UserName", DtiValue::Str(login.user, 1)});
  DtiResultSet users = db->Run(q);
  if (users.status != 0) return Refuse(kLoginNoDatabase, "服务器数据库不可用");
  // One message for an unknown user and a wrong password: the answer must not
  // tell which user names exist.
  if (users.rows.empty() || users.rows[0][1].null || !CheckDevPassword(login.password, users.rows[0][1].s))
    return Refuse(kLoginRefused, "用户名或密码错误");
  // Comes after the password check, so only someone who knows the password learns that the user is
  // blocked. A NULL flag counts as not blocked.
  if (!users.rows[0][2].null && users.rows[0][2].i != 0) return Refuse(kLoginRefused, "该用户已停用");

  const long long uid = users.rows[0][0].null ? 0 : users.rows[0][0].i;
  // Shared, because the copies of the held check in both serving functions must see the same
  // state.
  auto verification = std::make_shared<PendingVerification>();
  std::string phones;  // offered for the SMS code, masked
  try {
    // Every login whose password held is logged with its address, refused or not:
    // the administrator allows an address from this log.
    db->Run(Statement("INSERT INTO g_login_ip_log(UserID, IpValue) VALUES(:UserID, INET_ATON(:IpValue))",
                      {{"UserID", DtiValue::Int(uid, 3)}, {"IpValue", DtiValue::Str(login.peer_address, 1)}}));
    // The control is on only for the exact value "1"; a missing row gives "" and leaves it off.
    const bool control =
        FirstText(*db, Statement("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='login_EnableIPControl'")) == "1";
    // With the control off the list is not queried. Both ends of a range belong to it. An address
    // INET_ATON cannot read becomes NULL, which lies in no range, so it counts as outside.
    const bool inRange =
        !control ||
        !FirstText(*db, Statement("SELECT 1 FROM g_login_ip_whitelist WHERE INET_ATON(:IP) BETWEEN IpMinValue "
                                  "AND IpMaxValue AND bBlockUp=0 LIMIT 1",
                                  {{"IP", DtiValue::Str(login.peer_address, 1)}}))
             .empty();
    // Outside the ranges the user needs a row of their own: without one the login is refused, with
    // bSMSAuth 0 or NULL it passes, and otherwise it waits for a code.
    if (!inRange) {
      DtiResultSet allowed = db->Run(Statement(
          "SELECT bSMSAuth, PhoneList FROM g_login_user_whitelist WHERE UserID=:UserID AND bBlockUp=0",
          {{"UserID", DtiValue::Int(uid, 3)}}));
      if (allowed.status != 0) return Refuse(kLoginNoDatabase, "服务器数据库不可用");
      if (allowed.rows.empty()) return Refuse(kLoginRefused, "当前IP不允许登录");
      if (!allowed.rows[0][0].null && Plain(allowed.rows[0][0]) != "0") {
        // Blank entries are skipped in both lists alike, so positions count only the phones kept:
        // "a, ,b" offers a as 1 and b as 2. A list with no phone in it refuses the login.
        std::stringstream list(Plain(allowed.rows[0][1]));
        std::string phone;
        while (std::getline(list, phone, ',')) {
          phone = Trimmed(phone);
          if (phone.empty()) continue;
          verification->phones.push_back(phone);
          phones += (phones.empty() ? "" : ",") + MaskDevPhone(phone);
        }
        if (phones.empty()) return Refuse(kLoginRefused, "当前IP不允许登录");
        verification->pending = true;
        verification->uid = static_cast<int>(uid);
        // An empty answer makes stoll throw, and the catch below refuses the login.
        verification->session_id = std::stoll(FirstText(*db, Statement("SELECT CONNECTION_ID()")));
      }
    }
  } catch (const std::exception&) {
    return Refuse(kLoginNoDatabase, "服务器数据库不可用");
  }

  // The session's user stays with it on every link the session's requests run on.
  if (db->KeepSessionSetup(Statement("SET @cur_user_id=:Uid", {{"Uid", DtiValue::Int(uid, 3)}})) != 0)
    return Refuse(kLoginNoDatabase, "服务器数据库不可用");

  db->set_compress_from(settings.compress_from);
  DtiPeer::Options::LoginOutcome o;
  if (verification->pending) {
    // The text goes into a JSON string: quotes and backslashes are escaped and control characters
    // dropped. The cast to unsigned char lets UTF-8 bytes from 0x80 up through where char is
    // signed.
    std::string data;
    for (char c : phones) {
      if (c == '"' || c == '\\') data += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) data += c;
    }
    o.reply = {kLoginPhoneVerification, "{\"data\":\"" + data + "\"}"};
  }
  // While the code is awaited each request is looked at; afterwards none is.
  const auto held = [db, verification](const DtiBytes& body, DtiResultSet* answer) {
    // The lock covers the database work of a verification as well, so two codes sent at once are
    // checked and counted one after the other.
    std::lock_guard<std::mutex> lock(verification->mutex);
    // False hands the request on to the executor.
    if (!verification->pending) return false;
    const int command = body.empty() ? -1 : body[0];
    if (command != 4 && command != 6) return false;
    DtiRequest q;
    try {
      q = DecodeDtiRequest(body);
    } catch (const std::exception&) {
      *answer = DtiResultSet::Error(kSmsRefused, "登录尚未通过手机验证");
      return true;
    }
    *answer = VerificationAnswer(*db, *verification, q);
    return true;
  };
  o.serve_enciphered = [db, held](const DtiBytes& body, DtiBytes& reply, DtiStreamCipher& cipher) {
    DtiResultSet answer;
    // A held answer is encoded and enciphered here, as it bypasses db->Serve, which is given the
    // cipher itself.
    if (held(body, &answer)) {
      reply = EncodeDtiReply(answer);
      cipher.Crypt(reply.data(), reply.size());
      return;
    }
    db->Serve(body, reply, cipher);
  };
  // For a connection with a fault injected.
  o.serve_into = [db, held](const DtiBytes& body, DtiBytes& reply) {
    DtiResultSet answer;
    if (held(body, &answer)) {
      reply = EncodeDtiReply(answer);
      return;
    }
    db->Serve(body, reply);
  };
  // Each function holds its own reference to the executor, which lives until the last of them is
  // gone.
  o.release = [db] { return db->Release(); };
  return o;
}

// The login handler copies the settings, so the options may outlive the caller's. The timeout
// comes to 43200000 milliseconds, which still fits a 32-bit int.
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
