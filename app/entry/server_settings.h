#pragma once
// Server settings read at start-up, before any login:
//   QV_SERVER    "host:port" of the application server, kept as svr_host and
//                svr_port in the local configuration (what the login reads);
//   QV_DTI_KEYS  a file with the dti keys the client checks the server against
//                (hex "name value" lines: group_prime, group_generator,
//                signing_modulus, signing_exponent; other lines are ignored).
// No key is built in: without QV_DTI_KEYS the build's default keys file is read,
// which a build with the test keys points at the developer's server's keys.
#include <string>

namespace soci {
class session;
}

// Applies both settings; a value that cannot be used is reported on stderr and
// left out. Returns false when any was left out.
bool ApplyServerSettings(soci::session& localConfig);

// Reads a keys file into the dti settings; false (and the settings unchanged)
// when the file is missing or lacks a key.
bool LoadDtiKeysFile(const std::string& path);

// Splits "host:port"; false for an empty host, a host with blanks, control
// characters or quotes, or a port outside 1..65535.
bool ParseServerAddress(const std::string& text, std::string* host, int* port);
