#pragma once
// Test keys of the dti key exchanges (tests/data/dti/test_keys.txt) and the
// fixed inputs and transcripts of tests/data/dti/golden.txt.
#include <map>
#include <string>
#include <vector>

#include "db/dti/dti_settings.h"

namespace qvtest {

using DtiBytes = std::vector<unsigned char>;

struct DtiTestKeys {
  DtiBytes group_prime, group_generator;
  DtiBytes signing_modulus, signing_exponent, signing_private;
  DtiBytes server_modulus, server_private;  // the server's own key; public exponent = signing_exponent

  static const DtiTestKeys& Get();
  // The keys of a file in the form of test_keys.txt.
  static DtiTestKeys FromFile(const std::string& path);
};

// Client settings over the test keys with the given socket time-out.
soci::dti::Settings DtiTestSettings(int timeout_ms = 5000);

// name -> bytes of a "name hex" file.
std::map<std::string, DtiBytes> ReadHexFile(const std::string& path);
// The same for a file under tests/data/dti.
std::map<std::string, DtiBytes> ReadDtiHexFile(const std::string& name);

}  // namespace qvtest
