// The qv-devserver program as a person starts it, pointed at an existing
// MySQL-dialect database (here the area's private server) by its settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"
#include "server/server_env.h"
#include "support/dti_test_keys.h"
#include "support/dti_test_util.h"
#include "support/test_paths.h"

namespace {

const char kProgram[] = QV_BINARY_DIR "/devserver/qv-devserver";

struct Program {
  pid_t pid = -1;
  FILE* out = nullptr;  // its standard output and error

  std::string ReadLine() {
    char buf[1024];
    return out && std::fgets(buf, sizeof buf, out) ? buf : "";
  }
  std::string ReadAll() {
    std::string all, line;
    while (!(line = ReadLine()).empty()) all += line;
    return all;
  }
};

Program Start(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(kProgram)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    execv(kProgram, argv.data());
    _exit(127);
  }
  close(fds[1]);
  return {pid, fdopen(fds[0], "r")};
}

int WaitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DevServerProgram, ServesLoginsFromAnExistingDatabaseUntilStopped) {
  qvtest::TempDir dir;
  const auto target = qvtest::TestDb();
  qvtest::WriteFileBytes(dir / "pw", target.password + "\n");
  Program p = Start({"--port", "0", "--account", "shop7", "--db-socket", target.socket, "--db-user", "root",
                     "--db-password-file", (dir / "pw").string()});
  std::string log = p.ReadLine();
  EXPECT_NE(log.find("a developer's server for trying and testing"), std::string::npos) << log;
  // The second line names the address once the server listens.
  const std::string listening = p.ReadLine();
  log += listening;
  const size_t at = listening.find("127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << log << p.ReadAll();
  const int port = std::atoi(listening.c_str() + at + 10);
  ASSERT_GT(port, 0);

  soci::dti::SetSettings(qvtest::DtiTestSettings());
  {
    soci::session s;
    soci::dti::OpenSession(
        s, "host=127.0.0.1 port=" + std::to_string(port) + " user=zhangmin account=shop7 pass='demo-clerk'");
    long long uid = 0;
    int shops = 0;
    s << "select @cur_user_id", soci::into(uid);
    s << "select count(*) from g_cfg_shoplist", soci::into(shops);
    EXPECT_EQ(uid, 2);
    EXPECT_EQ(shops, 7);
  }
  soci::dti::SetSettings(soci::dti::Settings());

  kill(p.pid, SIGTERM);
  log += p.ReadAll();
  EXPECT_EQ(WaitExit(p.pid), 0);
  EXPECT_NE(log.find("stopping"), std::string::npos) << log;
  EXPECT_EQ(log.find(target.password), std::string::npos);
  std::fclose(p.out);
}

TEST(DevServerProgram, RefusesAPasswordOnTheCommandLineAndAnUnreachableDatabase) {
  Program a = Start({"--db-password", "secret"});
  EXPECT_NE(a.ReadAll().find("unknown option --db-password"), std::string::npos);
  EXPECT_EQ(WaitExit(a.pid), 2);
  std::fclose(a.out);
  qvtest::DtiClosedPort closed;
  Program b = Start({"--db-port", std::to_string(closed.port())});
  EXPECT_NE(b.ReadAll().find("cannot connect to the database"), std::string::npos);
  EXPECT_EQ(WaitExit(b.pid), 2);
  std::fclose(b.out);
}

}  // namespace
