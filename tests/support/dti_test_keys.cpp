#include "support/dti_test_keys.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/test_paths.h"

namespace qvtest {

std::map<std::string, DtiBytes> ReadHexFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::map<std::string, DtiBytes> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string key, hex;
    ls >> key >> hex;
    DtiBytes b;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      b.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    out[key] = b;
  }
  return out;
}

std::map<std::string, DtiBytes> ReadDtiHexFile(const std::string& name) {
  const std::string path = (DataDir() / "dti" / name).string();
  if (!std::ifstream(path)) throw std::runtime_error("missing test data dti/" + name);
  return ReadHexFile(path);
}

DtiTestKeys DtiTestKeys::FromFile(const std::string& path) {
  auto m = ReadHexFile(path);
  DtiTestKeys k;
  k.group_prime = m.at("group_prime");
  k.group_generator = m.at("group_generator");
  k.signing_modulus = m.at("signing_modulus");
  k.signing_exponent = m.at("signing_exponent");
  k.signing_private = m.at("signing_private");
  k.server_modulus = m.at("server_modulus");
  k.server_private = m.at("server_private");
  return k;
}

const DtiTestKeys& DtiTestKeys::Get() {
  static const DtiTestKeys keys = FromFile((DataDir() / "dti" / "test_keys.txt").string());
  return keys;
}

soci::dti::Settings DtiTestSettings(int timeout_ms) {
  const auto& k = DtiTestKeys::Get();
  soci::dti::Settings s;
  s.group_prime = k.group_prime;
  s.group_generator = k.group_generator;
  s.signing_modulus = k.signing_modulus;
  s.signing_exponent = k.signing_exponent;
  s.exchange_timeout_ms = timeout_ms;
  s.session_timeout_ms = timeout_ms;
  return s;
}

}  // namespace qvtest
