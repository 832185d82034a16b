// Server address and dti keys read at start-up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/entry/server_settings.h"
#include "db/dti/dti_settings.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

namespace {

TEST(ServerSettings, AddressesParseOnlyWhenTheyCannotBreakTheConnectionText) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  } cases[] = {
      {"127.0.0.1:30000", true, "127.0.0.1", 30000},
      {"erp.example.com:1", true, "erp.example.com", 1},
      {"[::1]:65535", true, "[::1]", 65535},
      {"127.0.0.1", false, "", 0},
      {":30000", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:30x", false, "", 0},
      {"a redirect=0:30000", false, "", 0},
      {"a'b:30000", false, "", 0},
      {"a\\b:30000", false, "", 0},
      {"a\tb:30000", false, "", 0},
  };
  for (const auto& c : cases) {
    std::string host = "-";
    int port = -1;
    EXPECT_EQ(ParseServerAddress(c.text, &host, &port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}

TEST(ServerSettings, KeysFileSetsTheKeysAndABadOneChangesNothing) {
  soci::dti::SetSettings(soci::dti::Settings());
  qvtest::TempDir dir;
  qvtest::WriteFileBytes(dir / "partial.txt", "group_prime 0b\ngroup_generator 02\n");
  EXPECT_FALSE(LoadDtiKeysFile((dir / "missing.txt").string()));
  EXPECT_FALSE(LoadDtiKeysFile((dir / "partial.txt").string()));
  EXPECT_TRUE(soci::dti::GetSettings().group_prime.empty());

  // a sign, a blank or a stray word in a value is no key byte: the file is refused
  for (const char* bad : {"group_prime -f\n", "group_prime +2\n", "group_prime 0x\n", "group_prime 0b 0c\n",
                          "group_prime\n"}) {
    qvtest::WriteFileBytes(dir / "bad.txt", std::string(bad) +
                                                "group_generator 02\nsigning_modulus 0b\nsigning_exponent 03\n");
    EXPECT_FALSE(LoadDtiKeysFile((dir / "bad.txt").string())) << bad;
    EXPECT_TRUE(soci::dti::GetSettings().group_prime.empty()) << bad;
  }
  qvtest::WriteFileBytes(dir / "good.txt", "# c\n\ngroup_prime 0B\ngroup_generator 02\nsigning_modulus 0b\nsigning_exponent 03\n");
  EXPECT_TRUE(LoadDtiKeysFile((dir / "good.txt").string()));
  EXPECT_EQ(soci::dti::GetSettings().group_prime, std::vector<unsigned char>{0x0b});

  ASSERT_TRUE(LoadDtiKeysFile(QV_TEST_DATA_DIR "/dti/test_keys.txt"));
  const auto& keys = qvtest::DtiTestKeys::Get();
  const auto s = soci::dti::GetSettings();
  EXPECT_EQ(s.group_prime, keys.group_prime);
  EXPECT_EQ(s.group_generator, keys.group_generator);
  EXPECT_EQ(s.signing_modulus, keys.signing_modulus);
  EXPECT_EQ(s.signing_exponent, keys.signing_exponent);
  EXPECT_EQ(s.session_timeout_ms, soci::dti::Settings().session_timeout_ms);  // the rest stays
  soci::dti::SetSettings(soci::dti::Settings());
}

TEST(ServerSettings, ServerAddressBecomesTheLoginsHostAndPort) {
  qvtest::TempDir dir;
  OpenLocalConfigDb("sqlite3://db=" + (dir / "config.qvx").string());
  auto read = [](const char* key) {
    std::string v, k = key;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    return ind == soci::i_ok ? v : "<none>";
  };
  setenv("QV_DTI_KEYS", QV_TEST_DATA_DIR "/dti/test_keys.txt", 1);
  setenv("QV_SERVER", "127.0.0.1:40123", 1);
  EXPECT_TRUE(ApplyServerSettings(LocalConfigSession()));
  EXPECT_EQ(read("svr_host"), "127.0.0.1");
  EXPECT_EQ(read("svr_port"), "40123");

  setenv("QV_SERVER", "evil host=x:1", 1);
  EXPECT_FALSE(ApplyServerSettings(LocalConfigSession()));
  EXPECT_EQ(read("svr_host"), "127.0.0.1");
  unsetenv("QV_SERVER");
  unsetenv("QV_DTI_KEYS");
  CloseLocalConfigDb();
  soci::dti::SetSettings(soci::dti::Settings());
}

}  // namespace
