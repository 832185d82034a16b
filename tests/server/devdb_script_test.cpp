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
