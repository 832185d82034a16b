#pragma once
// Process-wide settings of the dti backend: the keys the client checks the
// server against, socket time-outs, and the sources of randomness and ticks.
// The keys are deployment settings; nothing secret lives in the client.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soci::dti {

struct Settings {
  // DtiKeyGroup: prime and generator of the group exchange, unsigned big-endian.
  std::vector<unsigned char> group_prime;
  std::vector<unsigned char> group_generator;
  // DtiServerSigningKey: modulus and public exponent, unsigned big-endian.
  std::vector<unsigned char> signing_modulus;
  std::vector<unsigned char> signing_exponent;
  // Four ASCII bytes in front of the client nonce in the key message.
  std::string key_marker = "QVKM";

  // Socket time-outs during key exchange and login, and afterwards.
  int exchange_timeout_ms = 5000;
  int session_timeout_ms = 60000;
  int keepalive_idle_ms = 10000;
  int keepalive_interval_ms = 5000;

  // Test seams. Empty: the system's random source and millisecond tick.
  std::function<bool(unsigned char*, size_t)> random_bytes;
  std::function<uint32_t()> tick_count;
};

// Sessions copy the settings when they open.
void SetSettings(const Settings& s);
Settings GetSettings();

}  // namespace soci::dti
