// The desktop keyring behind remembered passwords: absent, and a private one.
#include <gtest/gtest.h>

#include "platform/keyring/secret_store.h"
#include "tests/shell/private_keyring.h"

namespace {

TEST(Keyring, WithoutSecretServiceNothingIsKept) {
  if (qvtest::InPrivateKeyring()) GTEST_SKIP();
  qvtest::NoSessionBus();
  EXPECT_FALSE(keyring::Available());
  EXPECT_EQ(keyring::StorePassword("x", L"pw"), "");
  EXPECT_EQ(keyring::LookupPassword("secret-service:00000000000000000000000000000000"), L"");
}

// Everything that needs a keyring runs once more inside a private one.
TEST(Keyring, PrivateSecretServiceTests) {
  if (qvtest::InPrivateKeyring()) GTEST_SKIP();
  std::string output;
  int status = qvtest::RunInPrivateKeyring("*KeyringChild.*", &output);
  EXPECT_EQ(status, 0) << output;
  // The child really ran its tests, none were skipped for want of a keyring.
  EXPECT_NE(output.find("PASSED"), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

class KeyringChild : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qvtest::InPrivateKeyring()) GTEST_SKIP() << "runs inside the private keyring";
  }
};

TEST_F(KeyringChild, KeepsFindsAndForgetsPasswords) {
  ASSERT_TRUE(keyring::Available());
  const std::wstring password = L"密码 p'w\\\"";
  std::string ref = keyring::StorePassword("雀洛管理系统 test", password);
  ASSERT_EQ(ref.rfind("secret-service:", 0), 0u);
  EXPECT_EQ(ref.find("p'w"), std::string::npos);
  std::string other = keyring::StorePassword("雀洛管理系统 test", L"second");
  EXPECT_NE(other, ref);
  EXPECT_EQ(keyring::LookupPassword(ref), password);
  EXPECT_EQ(keyring::LookupPassword(other), L"second");

  keyring::ForgetPassword(ref);
  EXPECT_EQ(keyring::LookupPassword(ref), L"");
  EXPECT_EQ(keyring::LookupPassword(other), L"second");
  // Texts that are no reference of ours find nothing and forget nothing.
  for (const char* bad : {"", "second", "secret-service:", "secret-service:zz", "secret-service:*"}) {
    EXPECT_EQ(keyring::LookupPassword(bad), L"") << bad;
    keyring::ForgetPassword(bad);
  }
  EXPECT_EQ(keyring::LookupPassword(other), L"second");
}

}  // namespace
