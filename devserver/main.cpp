// qv-devserver: a developer's server for trying and testing the client. It
// speaks dti on 127.0.0.1 with the test keys (or keys from a file), checks
// logins against g_sys_userlist and runs every session's requests on a
// MySQL-dialect database of its own connection.
#include <malloc.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/push_test_server.h"

namespace {

const char kUsage[] =
    "usage: qv-devserver [options]\n"
    "  --port N              dti port on 127.0.0.1 (default 30000; 0: any free port)\n"
    "  --port-file FILE      write the port there once listening\n"
    "  --account NAME        the account clients log in to (default demo)\n"
    "  --devdb FOLDER        the private MariaDB of scripts/devdb.sh in FOLDER\n"
    "  --db-host H --db-port P --db-socket S --db-user U --db-name D\n"
    "                        an existing MySQL-dialect database (default 127.0.0.1:3306, root, quorv);\n"
    "                        its password comes from --db-password-file FILE or the environment\n"
    "                        variable QV_DB_PASSWORD, never from the command line\n"
    "  --keys FILE           dti keys (the test keys' format); default: the test keys\n"
    "  --login-status C:TEXT answer logins with status C and TEXT first (17: refused, 20: redirect\n"
    "                        to TEXT = host:port); repeatable, the last one repeats; 0 checks the data\n"
    "  --compress-from N     compress replies from N bytes on (default 16384; 0: never)\n"
    "  --login-timeout S     close a connection not logged in S seconds after it came (default 10)\n"
    "  --idle-timeout S      close a logged-in session after S seconds without a request\n"
    "                        (default 43200; 0: never); a vanished client goes within a minute\n"
    "  --push-port N         also a message server on 127.0.0.1:N (0: a free port, then named) for the\n"
    "                        clients' pushed messages;\n"
    "                        each line typed on standard input goes to every connected client:\n"
    "                        a JSON object as it is, or \"orders NEW CHG\" (type 7), \"goods TOTAL\"\n"
    "                        (type 9) and \"goods-error TEXT\" (type 9 with error)\n";

std::string JsonQuoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c < 0x20) continue;
    out += static_cast<char>(c);
  }
  return out + "\"";
}

// A typed line as the message to push; empty when it is none.
std::string PushLine(const std::string& typed) {
  const size_t from = typed.find_first_not_of(" \t\r");
  if (from == std::string::npos) return {};
  const std::string line = typed.substr(from, typed.find_last_not_of(" \t\r") - from + 1);
  if (line[0] == '{') return line;
  long a = 0, b = 0;
  char rest = 0;
  if (std::sscanf(line.c_str(), "orders %ld %ld %c", &a, &b, &rest) == 2)
    return "{\"type\":7,\"new\":" + std::to_string(a) + ",\"chg\":" + std::to_string(b) + "}";
  if (std::sscanf(line.c_str(), "goods %ld %c", &a, &rest) == 1)
    return "{\"type\":9,\"total\":" + std::to_string(a) + "}";
  if (line.rfind("goods-error ", 0) == 0) return "{\"type\":9,\"error\":" + JsonQuoted(line.substr(12)) + "}";
  return {};
}

std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  qvtest::DevLoginSettings settings;
  settings.compress_from = 16384;
  settings.target.port = 3306;
  int port = 30000, push_port = -1;
  int login_timeout_s = 10, idle_timeout_s = 12 * 3600;
  std::string port_file, devdb, password_file, keys_file;
  std::vector<qvtest::DtiReply> scripted;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "-h" || a == "--help") {
        std::cout << kUsage;
        return 0;
      }
      if (i + 1 >= argc) throw std::runtime_error("missing value of " + a);
      const std::string v = argv[++i];
      if (a == "--port")
        port = std::stoi(v);
      else if (a == "--push-port")
        push_port = std::stoi(v);
      else if (a == "--port-file")
        port_file = v;
      else if (a == "--account")
        settings.account = v;
      else if (a == "--devdb")
        devdb = v;
      else if (a == "--db-host")
        settings.target.host = v;
      else if (a == "--db-port")
        settings.target.port = std::stoi(v);
      else if (a == "--db-socket")
        settings.target.socket = v;
      else if (a == "--db-user")
        settings.target.user = v;
      else if (a == "--db-name")
        settings.target.database = v;
      else if (a == "--db-password-file")
        password_file = v;
      else if (a == "--keys")
        keys_file = v;
      else if (a == "--login-timeout")
        login_timeout_s = std::stoi(v);
      else if (a == "--idle-timeout")
        idle_timeout_s = std::stoi(v);
      else if (a == "--compress-from")
        settings.compress_from = static_cast<size_t>(std::stoul(v));
      else if (a == "--login-status") {
        const size_t colon = v.find(':');
        scripted.push_back(
            {std::stoi(v.substr(0, colon)), colon == std::string::npos ? "" : v.substr(colon + 1)});
      } else {
        throw std::runtime_error("unknown option " + a);
      }
    }
    if (login_timeout_s < 1 || login_timeout_s > 3600 || idle_timeout_s < 0 || idle_timeout_s > 2000000)
      throw std::runtime_error("--login-timeout takes 1 to 3600 seconds, --idle-timeout 0 to 2000000");
    if (!devdb.empty()) {
      const std::string db = settings.target.database;
      settings.target = qvtest::MariadbTarget::FromDevDb(devdb, db);
    } else if (!password_file.empty()) {
      settings.target.password = ReadFirstLine(password_file);
    } else if (const char* env = std::getenv("QV_DB_PASSWORD")) {
      settings.target.password = env;
    }
    // Fail now, not at the first login, when the database cannot be reached.
    qvtest::DtiMariadbExecutor probe(settings.target);
  } catch (const std::exception& e) {
    std::cerr << "qv-devserver: " << e.what() << "\n" << kUsage;
    return 2;
  }

  // SIGINT and SIGTERM end the server; they are waited for, never handled asynchronously.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // Frame buffers are mapped on their own and unmapped when freed, so memory a
  // large frame took goes back to the system (the default threshold rises with
  // each large block freed, after which such blocks stay in the heap).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Each allocation arena keeps a padded top and never goes away: with one per
  // connection thread (up to eight per core) hundreds of short connections
  // would leave megabytes behind. The server's threads mostly wait.
  mallopt(M_ARENA_MAX, 4);

  qvtest::DtiPeer::Options o = qvtest::DevServerOptions(settings);
  o.port = port;
  // A frame must come whole, and a reply be taken, within seconds; before the
  // login every connection is a stranger, held briefly and in little memory.
  o.io_timeout_ms = 10000;
  o.login_timeout_ms = login_timeout_s * 1000;
  // Long frames (beyond a login's short texts) share half of it, each stranger its
  // part: slow strangers cannot take the room every login needs.
  o.login_memory_cap = 16 * 1024 * 1024;
  // However short their frames, strangers hold a thread each: a newcomer beyond
  // these closes the oldest (of its address), so they never hold more threads
  // and never lock out the logins that follow.
  o.max_strangers = 1024;
  o.max_strangers_per_address = 512;
  // A person may leave the program idle for hours: a logged-in session waits
  // long, while keepalive probes drop one whose client has vanished.
  o.idle_timeout_ms = idle_timeout_s ? idle_timeout_s * 1000 : -1;
  o.keepalive_idle_s = 20;
  o.keepalive_interval_s = 10;
  o.keepalive_count = 3;
  o.record_traffic = false;
  o.login_replies = scripted;
  try {
    if (!keys_file.empty())
      o.keys = qvtest::DtiTestKeys::FromFile(keys_file);
    else
      o.keys = qvtest::DtiTestKeys::Get();
    qvtest::DtiPeer peer(o);
    std::cout << "qv-devserver: a developer's server for trying and testing, not a production server.\n"
              << "qv-devserver: listening on " << peer.Address() << ", account \"" << settings.account
              << "\", database " << settings.target.database << ", "
              << (keys_file.empty() ? "the test keys" : "keys from " + keys_file) << "." << std::endl;
    if (!port_file.empty()) {
      std::ofstream out(port_file);
      out << peer.port() << "\n";
    }
    std::shared_ptr<qvtest::PushTestServer> push;
    if (push_port >= 0) {
      push = std::make_shared<qvtest::PushTestServer>(push_port);
      std::cout << "qv-devserver: pushed messages on 127.0.0.1:" << push->port()
                << " (setting sys_push_server); type a line to send it." << std::endl;
      // Reads until standard input ends; the process does not wait for it, and the
      // server stays with the thread, so a line typed while stopping finds it.
      std::thread([p = push] {
        std::string typed;
        while (std::getline(std::cin, typed)) {
          const std::string line = PushLine(typed);
          if (line.empty()) {
            std::cout << "qv-devserver: not a message: " << typed << std::endl;
            continue;
          }
          std::cout << "qv-devserver: pushed to " << p->SendLineToAll(line) << " client(s): " << line << std::endl;
        }
      }).detach();
    }
    int sig = 0;
    sigwait(&stop, &sig);
    std::cout << "qv-devserver: stopping." << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "qv-devserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
