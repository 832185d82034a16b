// scripts/devdb.sh on a folder of its own (not the area's shared server).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/test_paths.h"

namespace {

// Runs a command; returns its exit status and standard output.
std::pair<int, std::string> Shell(const std::string& command) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return {-1, ""};
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string DevDb(const std::string& args, const std::filesystem::path& folder) {
  return "bash " QV_SOURCE_DIR "/scripts/devdb.sh " + args.substr(0, args.find(' ')) + " " + folder.string() +
         (args.find(' ') == std::string::npos ? "" : args.substr(args.find(' ')));
}

std::string FirstLine(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::string s;
  std::getline(in, s);
  return s;
}

TEST(DevDbScript, StartsOnceStopsCleanlyAndKeepsItsData) {
  qvtest::TempDir dir;
  const auto folder = dir / "db";
  ASSERT_EQ(Shell(DevDb("status", folder)).first, 3);

  auto [rc, out] = Shell(DevDb("start", folder));
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("started pid="), std::string::npos) << out;
  const int pid = std::stoi(FirstLine(folder / "mariadbd.pid"));
  const std::string socket = FirstLine(folder / "socket");
  EXPECT_LT(socket.size(), 100u);
  EXPECT_TRUE(std::filesystem::is_socket(socket));
  // The root password is the owner's alone.
  EXPECT_EQ(std::filesystem::status(folder / "root.pw").permissions() & std::filesystem::perms::group_all,
            std::filesystem::perms::none);

  std::tie(rc, out) = Shell(DevDb("start", folder));
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("already running pid=" + std::to_string(pid)), std::string::npos) << out;
  EXPECT_EQ(Shell(DevDb("status", folder)).first, 0);

  std::tie(rc, out) =
      Shell(DevDb("sql -e \"CREATE DATABASE keep; CREATE TABLE keep.t(v VARCHAR(10)); "
                  "INSERT INTO keep.t VALUES('留下')\"",
                  folder));
  ASSERT_EQ(rc, 0) << out;

  std::tie(rc, out) = Shell(DevDb("stop", folder));
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(kill(pid, 0), 0);  // the process is gone
  EXPECT_FALSE(std::filesystem::exists(socket));
  EXPECT_FALSE(std::filesystem::exists(folder / "mariadbd.pid"));
  EXPECT_EQ(Shell(DevDb("status", folder)).first, 3);

  std::tie(rc, out) = Shell(DevDb("start", folder));
  ASSERT_EQ(rc, 0) << out;
  std::tie(rc, out) = Shell(DevDb("sql -N -e \"SELECT v FROM keep.t\"", folder));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out, "留下\n");
  EXPECT_EQ(Shell(DevDb("stop", folder)).first, 0);
}

}  // namespace

namespace {

// A server folder of its own: the load runs schema, views, procedures and demo files
// in that order, each folder by name, on databases made afresh; a failing file stops it
// with its name and the failing statement's line.
TEST(DevDbScript, LoadsAServerFolderInItsOrderAndNamesAFailingFile) {
  qvtest::TempDir dir;
  const auto folder = dir / "db";
  const auto server = dir / "server";
  for (const char* sub : {"schema", "views", "procedures", "demo"})
    std::filesystem::create_directories(server / sub);
  qvtest::WriteFileBytes(server / "schema" / "00-databases.sql",
                         "CREATE DATABASE IF NOT EXISTS quorv;\nCREATE DATABASE IF NOT EXISTS quorv_dict;\n");
  qvtest::WriteFileBytes(server / "schema" / "orders.sql",
                         "USE quorv;\nCREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(20));\n");
  // A view may call a function: the routines load before the views.
  qvtest::WriteFileBytes(server / "views" / "orders.sql", "USE quorv;\nCREATE VIEW v_t AS SELECT id, f() AS k FROM t;\n");
  qvtest::WriteFileBytes(server / "procedures" / "orders.sql",
                         "USE quorv;\nDELIMITER $$\nCREATE PROCEDURE p() BEGIN UPDATE t SET v = CONCAT(v, '+'); END$$\n"
                         "CREATE FUNCTION f() RETURNS INT DETERMINISTIC RETURN 7$$\nDELIMITER ;\n");
  // Each folder runs by name.
  qvtest::WriteFileBytes(server / "demo" / "010-first.sql", "USE quorv;\nINSERT INTO t VALUES (1, '一');\n");
  qvtest::WriteFileBytes(server / "demo" / "020-second.sql",
                         "USE quorv;\nUPDATE t SET v = CONCAT(v, '二');\nCALL p();\n");
  qvtest::WriteFileBytes(server / "notes.md", "not SQL\n");

  auto [rc, out] = Shell("bash " QV_SOURCE_DIR "/scripts/devdb.sh files " + server.string());
  ASSERT_EQ(rc, 0) << out;
  const std::string s = server.string();
  EXPECT_EQ(out, s + "/schema/00-databases.sql\n" + s + "/schema/orders.sql\n" + s + "/procedures/orders.sql\n" + s +
                     "/views/orders.sql\n" + s + "/demo/010-first.sql\n" + s + "/demo/020-second.sql\n");

  std::tie(rc, out) = Shell(DevDb("start", folder));
  ASSERT_EQ(rc, 0) << out;
  std::tie(rc, out) = Shell(DevDb("load " + s, folder));
  ASSERT_EQ(rc, 0) << out;
  std::tie(rc, out) = Shell(DevDb("sql -N -e \"SELECT v FROM quorv.v_t JOIN quorv.t USING (id)\"", folder));
  EXPECT_EQ(out, "一二+\n");

  // A second load starts from empty databases; a failing file names itself and its line.
  qvtest::WriteFileBytes(server / "demo" / "030-broken.sql",
                         "USE quorv;\n-- a comment\nINSERT INTO t VALUES (2, 'b');\nINSERT INTO missing VALUES (1);\n");
  std::tie(rc, out) = Shell(DevDb("load " + s, folder));
  EXPECT_NE(rc, 0);
  EXPECT_NE(out.find(s + "/demo/030-broken.sql:4: ERROR 1146"), std::string::npos) << out;
  std::tie(rc, out) = Shell(DevDb("sql -N -e \"SELECT id, v FROM quorv.t ORDER BY id\"", folder));
  EXPECT_EQ(out, "1\t一二+\n2\tb\n");  // not "1 一二+ / 1 一二+": the first load's rows went

  std::tie(rc, out) = Shell(DevDb("load " + (dir / "nothing").string(), folder));
  EXPECT_EQ(rc, 2) << out;
  // The earlier form with files runs just those files.
  qvtest::WriteFileBytes(dir / "one.sql", "UPDATE quorv.t SET v = 'c' WHERE id = 2;\n");
  std::tie(rc, out) = Shell(DevDb("load " + (dir / "one.sql").string(), folder));
  ASSERT_EQ(rc, 0) << out;
  std::tie(rc, out) = Shell(DevDb("sql -N -e \"SELECT v FROM quorv.t WHERE id = 2\"", folder));
  EXPECT_EQ(out, "c\n");
  EXPECT_EQ(Shell(DevDb("stop", folder)).first, 0);
}

}  // namespace
