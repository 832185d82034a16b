#include "launcher/test_signing.h"

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "db/support/signature.h"
#include "support/test_paths.h"

namespace launchertest {
namespace {

struct Key {
  std::string modulusHex, exponentHex, privateHex;
};

const Key& TestKey() {
  static const Key key = [] {
    Key k;
    std::istringstream in(qvtest::ReadFileBytes(qvtest::DataDir() / "launcher" / "test_signing_key.txt"));
    for (std::string word; in >> word;) {
      if (word == "modulus")
        in >> k.modulusHex;
      else if (word == "exponent")
        in >> k.exponentHex;
      else if (word == "private")
        in >> k.privateHex;
    }
    if (k.modulusHex.empty() || k.exponentHex.empty() || k.privateHex.empty())
      throw std::runtime_error("bad test signing key file");
    return k;
  }();
  return key;
}

using BnPtr = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

BnPtr Hex(const std::string& hex) {
  BIGNUM* bn = nullptr;
  BN_hex2bn(&bn, hex.c_str());
  return BnPtr(bn, BN_free);
}

BnPtr FromBytes(const std::string& bytes) {
  return BnPtr(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                         nullptr),
               BN_free);
}

std::string ToBytes(const BIGNUM* bn) {
  std::string out(static_cast<size_t>(BN_num_bytes(bn)), '\0');
  BN_bn2bin(bn, reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

std::string Sha1(const std::string& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), md, &len, EVP_sha1(), nullptr);
  return std::string(reinterpret_cast<char*>(md), len);
}

BnPtr ModExp(const BIGNUM* base, const BIGNUM* exponent, const BIGNUM* modulus) {
  BnPtr r(BN_new(), BN_free);
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
  BN_mod_exp(r.get(), base, exponent, modulus, ctx.get());
  return r;
}

}  // namespace

std::string SignBytes(const std::string& data) {
  const Key& key = TestKey();
  BnPtr digest = FromBytes(Sha1(data));
  BnPtr signature = ModExp(digest.get(), Hex(key.privateHex).get(), Hex(key.modulusHex).get());
  std::string sig = ToBytes(signature.get());
  uint32_t len = static_cast<uint32_t>(sig.size());
  std::string out = data + sig;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((len >> (8 * i)) & 0xFF));
  return out;
}

std::string UpdatePackage(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto le = [](std::string& out, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string out = "QVUPDATE";
  for (const auto& [name, body] : entries) {
    le(out, name.size(), 2);
    out += name;
    le(out, body.size(), 8);
    out += body;
  }
  return out;
}

std::string SignedUpdate(const std::string& library, const std::string& module) {
  return UpdatePackage({{"libQuorvane.so", SignBytes(library)}, {"libQuorvaneDisplay.so", SignBytes(module)}});
}

void WriteSigned(const std::filesystem::path& file, const std::string& data) {
  qvtest::WriteFileBytes(file, SignBytes(data));
}

namespace {

std::string TestModulus() {
  return ToBytes(Hex(TestKey().modulusHex).get());
}

uint32_t TestExponent() {
  return static_cast<uint32_t>(std::stoul(TestKey().exponentHex, nullptr, 16));
}

}  // namespace

void UseTestKey() {
  const std::string modulus = TestModulus();
  if (!SetFileSigningKey(reinterpret_cast<const uint8_t*>(modulus.data()), modulus.size(), TestExponent()))
    throw std::runtime_error("test key refused");
}

bool BuildKeyIsTestKey() {
  ResetFileSigningKey();
  FileSigningKey key = GetFileSigningKey();
  BigIntBytes modulus = BigIntToBytes(key.modulus), exponent = BigIntToBytes(key.exponent);
  UseTestKey();
  uint32_t e = 0;
  for (uint8_t b : exponent) e = (e << 8) | b;
  return std::string(modulus.begin(), modulus.end()) == TestModulus() && e == TestExponent();
}

}  // namespace launchertest
