/*
 * Turns two environment variables into start-up state: the server address becomes two rows of the
 * local config table, and the keys file replaces four fields of the dti settings.
 * ApplyServerSettings drives both halves. Each value is parsed completely into locals before
 * anything is stored, so a refused one leaves the earlier state in place. The halves are
 * independent, and a failure in one only turns the combined result false.
 */
#include "app/entry/server_settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"

#ifndef QV_DEFAULT_DTI_KEYS_FILE
#define QV_DEFAULT_DTI_KEYS_FILE ""
#endif

namespace {

// Two hex digits a byte and nothing else: strtol alone would also take a sign or a
// blank ("-f", "+2", " f") as a byte.
bool HexBytes(const std::string& hex, std::vector<unsigned char>* out) {
  // The loop below reads digits in pairs, so an odd count would leave hex[i + 1] without a digit.
  if (hex.empty() || hex.size() % 2) return false;
  out->clear();
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    // Bytes decoded before the bad pair stay in out, so a caller must not use it after false.
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

}  // namespace

bool ParseServerAddress(const std::string& text, std::string* host, int* port) {
  // The last colon splits the text: "::1:80" gives host "::1" and port 80.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string h = text.substr(0, colon), p = text.substr(colon + 1);
  // The host ends up in a connection text: nothing in it may end or quote a value.
  for (unsigned char c : h)
    if (c <= ' ' || c == '\'' || c == '"' || c == '\\' || c == 0x7f) return false;
  // Five digits at most keep atoi within int (99999); the range test then does the rest.
  if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos) return false;
  const int n = std::atoi(p.c_str());
  if (n < 1 || n > 65535) return false;
  *host = h;
  *port = n;
  return true;
}

bool LoadDtiKeysFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::map<std::string, std::vector<unsigned char>> keys;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string name, hex, rest;
    ls >> name >> hex >> rest;
    std::vector<unsigned char> bytes;
    // A damaged line refuses the whole file: a key read in part checks nothing right.
    if (!rest.empty() || !HexBytes(hex, &bytes)) return false;
    // A repeated name keeps its last value.
    keys[name] = bytes;
  }
  for (const char* name : {"group_prime", "group_generator", "signing_modulus", "signing_exponent"})
    if (!keys.count(name)) return false;
  // Starting from the current settings keeps every field other than the four keys as it was.
  soci::dti::Settings s = soci::dti::GetSettings();
  s.group_prime = keys["group_prime"];
  s.group_generator = keys["group_generator"];
  s.signing_modulus = keys["signing_modulus"];
  s.signing_exponent = keys["signing_exponent"];
  soci::dti::SetSettings(s);
  return true;
}

bool ApplyServerSettings(soci::session& localConfig) {
  bool ok = true;
  if (const char* server = std::getenv("QV_SERVER"); server && *server) {
    std::string host;
    int port = 0;
    if (ParseServerAddress(server, &host, &port)) {
      const std::string portText = std::to_string(port);
      // The values are bound as parameters, never spliced into the SQL text.
      localConfig << "replace into config(key,value) values('svr_host',?)", soci::use(host);
      localConfig << "replace into config(key,value) values('svr_port',?)", soci::use(portText);
    } else {
      std::fprintf(stderr, "quorvane: QV_SERVER is not \"host:port\"; left out\n");
      ok = false;
    }
  }
  const char* keys = std::getenv("QV_DTI_KEYS");
  // An unset or empty variable falls back to the build's path; an empty path skips the load and
  // does not count as a failure.
  const std::string path = keys && *keys ? keys : QV_DEFAULT_DTI_KEYS_FILE;
  if (!path.empty() && !LoadDtiKeysFile(path)) {
    std::fprintf(stderr, "quorvane: the dti keys file %s cannot be read; left out\n", path.c_str());
    ok = false;
  }
  return ok;
}
