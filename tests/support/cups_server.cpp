/*
 * Runs a private cupsd as a child process in a temporary folder, points this process's CUPS calls
 * at it and reads back the PDFs its queues write. The constructor makes the folder and calls
 * Start, which picks the backend, writes the configuration, spawns cupsd, waits for its socket,
 * sets CUPS_SERVER and adds the queue, in that order, since each step uses what the one before
 * left. A failed step puts its reason in why_, and the constructor then calls Stop. The command
 * line tools run through RunCaptured, which shares Spawn with the server itself.
 */
#include "support/cups_server.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace qvtest {
namespace fs = std::filesystem;

namespace {

constexpr const char* kPackagedBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kDriver = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
constexpr const char* kServerBin = "/usr/lib/cups";
// cups-pdf reads a queue's own configuration from here, by the name in its device URI.
constexpr const char* kQueueConfigFolder = "/etc/cups";
// The rest of a configuration's file name must equal what follows "cups-pdf:/qvtest" in the device
// URI, and it starts with the process id that RemoveStaleQueueConfigs reads back.
constexpr const char* kQueueConfigPrefix = "cups-pdf-qvtest";

// A child that ends with this process, even when the process is killed.
pid_t Spawn(const std::vector<std::string>& argv, int out) {
  // Taken before the fork: if the parent dies before prctl takes effect, no signal will come, but
  // getppid() then differs from this value and the child ends itself.
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  // A negative out sends both streams to /dev/null. The copies made by dup2 lack the close-on-exec
  // flag, so they outlive execvp while the pipe's own descriptors are closed by it.
  dup2(out >= 0 ? out : null, 1);
  dup2(out >= 0 ? out : null, 2);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when execvp failed. _exit skips the exit handlers and stream buffers copied from
  // the parent; the caller sees 127, as from a shell that finds no such program.
  _exit(127);
}

bool WriteText(const fs::path& p, const std::string& text, mode_t mode) {
  {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    if (!(f << text)) return false;
  }
  // Sets the exact mode, which the umask could have narrowed when the file was created. The test
  // backend needs its 0755 to be run by cupsd.
  return chmod(p.c_str(), mode) == 0;
}

std::string UserName() {
  // A user id without a passwd entry is given as its number.
  if (const passwd* pw = getpwuid(geteuid())) return pw->pw_name;
  return std::to_string(geteuid());
}

std::string GroupName() {
  if (const group* gr = getgrgid(getegid())) return gr->gr_name;
  return std::to_string(getegid());
}

// A successful connect shows that cupsd is listening, which the mere presence of the socket file
// would not. The connection is closed again without a request.
bool Connectable(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// A PDF that Ghostscript is still writing has no trailer yet.
bool CompletePdf(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  // Also catches the -1 that tellg gives on failure, which would make the tail length below
  // negative.
  if (size < 16) return false;
  const std::streamoff tail = std::min<std::streamoff>(size, 64);
  // Only the last 64 bytes are looked at: for a file of 1000 bytes the read starts at 936.
  f.seekg(size - tail);
  std::string end(static_cast<size_t>(tail), '\0');
  f.read(end.data(), tail);
  return end.find("%%EOF") != std::string::npos;
}

// Queue configurations of test processes that died before removing theirs.
void RemoveStaleQueueConfigs() {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kQueueConfigFolder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(kQueueConfigPrefix, 0) != 0) continue;
    // atol stops at the first character that is no digit, so "cups-pdf-qvtest1234n0.conf" gives
    // 1234, and a name without a number gives 0, which the next line skips. Signal 0 only asks
    // whether the process exists; any error but ESRCH, such as EPERM for another user's process,
    // keeps the file.
    const pid_t owner = static_cast<pid_t>(std::atol(name.c_str() + std::strlen(kQueueConfigPrefix)));
    if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) fs::remove(e.path(), ec);
  }
}

// Folders of test processes that were killed before removing theirs.
void RemoveStaleFolders(const fs::path& base) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(base, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("qvcups-", 0) != 0) continue;
    // 7 is the length of "qvcups-": "qvcups-1234-AbCdEf" gives 1234. The same test of the owner as
    // for the queue configurations.
    const pid_t owner = static_cast<pid_t>(std::atol(name.c_str() + 7));
    if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
  }
}

}  // namespace

// Both output streams of the child share one pipe, so text holds them in the order they were
// written. Returns -1 when the pipe or fork fails or a signal ended the child, and 127 when the
// program could not be run.
int RunCaptured(const std::vector<std::string>& argv, std::string* output) {
  int fds[2];
  // O_CLOEXEC keeps the ends out of programs that other threads start meanwhile; a long-lived one
  // holding the write end would keep the read loop from ending.
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t pid = Spawn(argv, fds[1]);
  // The parent's copy must go, or read would never report the end of the output.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return -1;
  }
  std::string text;
  char buf[4096];
  ssize_t n;
  // Read to the end before waitpid: a child that writes more than the pipe holds would otherwise
  // block while the parent waits for it.
  while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

CupsServer::CupsServer(std::string queue) : queue_(std::move(queue)) {
  // As root the filters run as lp: the folder lies where lp reaches it, not in a
  // private temporary folder of the test's.
  const fs::path base = geteuid() == 0 ? fs::path("/tmp") : fs::temp_directory_path();
  RemoveStaleFolders(base);
  // The process id in the name is what RemoveStaleFolders reads; mkdtemp replaces the X's in
  // place, so tmpl then holds the real path.
  std::string tmpl = (base / ("qvcups-" + std::to_string(getpid()) + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) {
    why_ = "no temporary folder for the server";
    return;
  }
  dir_ = tmpl;
  ok_ = Start();
  // Stop can run again from the destructor, as it resets or compares what it undoes. The folder
  // stays until then.
  if (!ok_) Stop();
}

CupsServer::~CupsServer() {
  // cupsd has to be gone before its folder is removed, as it would go on writing there.
  Stop();
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

bool CupsServer::Start() {
  packaged_ = geteuid() == 0 && access(kPackagedBackend, X_OK) == 0;
  if (access(kDriver, R_OK) != 0) {
    why_ = std::string("no CUPS-PDF driver at ") + kDriver + " (scripts/setup.sh installs printer-driver-cups-pdf)";
    return false;
  }
  if (!WriteConfiguration()) return false;

  // With -f cupsd stays in the foreground, so pid_ is the server itself and Stop can signal and
  // reap it.
  pid_ = Spawn({"cupsd", "-f", "-c", (dir_ / "cupsd.conf").string(), "-s", (dir_ / "cups-files.conf").string()}, -1);
  if (pid_ < 0) {
    why_ = "cupsd could not be started";
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Connectable(socket_)) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has already reaped the process, and the system may reuse its number; -1 keeps Stop
      // from signalling it.
      pid_ = -1;
      why_ = "cupsd ended at start (is the cups package installed?): " + Log();
      return false;
    }
    if (std::chrono::steady_clock::now() > until) {
      why_ = "cupsd did not open its socket: " + Log();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // Saved only once the socket answers, so a start that fails earlier leaves the variable as it
  // was.
  if (const char* s = std::getenv("CUPS_SERVER")) {
    hadServer_ = true;
    previousServer_ = s;
  }
  // The variable reaches lpadmin as a child process, so it must be set before AddQueue.
  setenv("CUPS_SERVER", socket_.c_str(), 1);
  cupsSetServer(nullptr);  // this thread reads the variable again
  if (!AddQueue(queue_)) return false;
  std::string out;
  if (RunCaptured({"lpadmin", "-d", queue_}, &out) != 0) {
    why_ = "lpadmin could not make " + queue_ + " the default: " + out;
    return false;
  }
  return true;
}

bool CupsServer::WriteConfiguration() {
  std::error_code ec;
  for (const char* d : {"spool", "cache", "state", "log", "out", "bin", "cups-pdf-spool"})
    fs::create_directories(dir_ / d, ec);
  fs::create_directories(dir_ / "tmp", ec);
  // As root the filters run as lp, which must reach the spool and its own temporary files.
  chmod(dir_.c_str(), 0755);
  // Writable for all users with the sticky bit, like /tmp, since the filters may run under another
  // user than the test.
  chmod((dir_ / "tmp").c_str(), 01777);
  socket_ = (dir_ / "cups.sock").string();
  const std::string d = dir_.string();

  // MaxLogSize 0 turns log rotation off, so Log finds everything in the one error_log.
  std::string cupsd =
      "Listen " + socket_ +
      "\n"
      "Browsing No\n"
      "BrowseLocalProtocols none\n"
      "DefaultAuthType None\n"
      "WebInterface No\n"
      "LogLevel info\n"
      "MaxLogSize 0\n"
      // a test's own server: whoever reaches its socket may administer it
      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
      "<Policy default>\n"
      "  JobPrivateAccess all\n  JobPrivateValues none\n"
      "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
      "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
      "</Policy>\n";
  // The server's own folders and logs lie under d, so removing dir_ clears them away.
  std::string files = "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nCacheDir " + d + "/cache\nStateDir " + d +
                      "/state\nTempDir " + d + "/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                      "/log/access_log\nPageLog " + d + "/log/page_log\nPrintcap " + d +
                      "/printcap\nFileDevice No\nSandboxing Relaxed\n";
  // Without root cupsd cannot change its user, so the file names the user and group it already
  // runs as.
  if (geteuid() == 0) {
    files += "SystemGroup root\n";
  } else {
    files += "User " + UserName() + "\nGroup " + GroupName() + "\nSystemGroup " + GroupName() + "\n";
  }

  std::string uri;
  if (packaged_) {
    files += std::string("ServerBin ") + kServerBin + "\n";
    RemoveStaleQueueConfigs();
    // Counts the servers of one process, so that two of them get different files: 1234n0, then
    // 1234n1.
    static std::atomic<int> next{0};
    const std::string id = std::to_string(getpid()) + "n" + std::to_string(next++);
    queueConfig_ = std::string(kQueueConfigFolder) + "/" + kQueueConfigPrefix + id + ".conf";
    uri = "cups-pdf:/qvtest" + id;
    // Out and AnonDirName name the same folder, so the PDFs of known and of anonymous users both
    // land where Pdfs looks.
    const std::string conf = "Out " + d + "/out\nSpool " + d + "/cups-pdf-spool\nLog " + d +
                             "/log\nGrp root\nAnonDirName " + d + "/out\nAnonUser root\n";
    if (!WriteText(queueConfig_, conf, 0644)) {
      why_ = "cannot write " + queueConfig_;
      queueConfig_.clear();
      return false;
    }
  } else {
    // The same chain (the driver's PostScript, then a PDF of it) with a backend anyone may run.
    const fs::path bin = dir_ / "bin";
    // The packaged parts are linked in; backend is a real folder because the script below has to
    // lie in it.
    for (const char* sub : {"filter", "daemon", "cgi-bin", "driver", "monitor", "notifier"})
      fs::create_symlink(fs::path(kServerBin) / sub, bin / sub, ec);
    fs::create_directories(bin / "backend", ec);
    for (const char* own : {"ipp", "http", "socket", "lpd"})
      fs::create_symlink(fs::path(kServerBin) / "backend" / own, bin / "backend" / own, ec);
    // Called without arguments, a backend lists its device; for a job, $1 is the job id and $6 the
    // file, or standard input if absent. Ghostscript writes .job_7.pdf, which becomes job_7.pdf by
    // a rename within the folder, so Pdfs never lists it half written.
    const std::string script =
        "#!/bin/sh\n"
        "if [ $# -eq 0 ]; then echo 'file cups-pdf:/ \"Quorvane test PDF\" \"PDF writer\"'; exit 0; fi\n"
        "out='" + d + "/out'\n"
        "in=-; [ -n \"$6\" ] && in=\"$6\"\n"
        "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOutputFile=\"$out/.job_$1.pdf\" \"$in\" || exit 1\n"
        "mv \"$out/.job_$1.pdf\" \"$out/job_$1.pdf\"\n";
    if (!WriteText(bin / "backend" / "cups-pdf", script, 0755)) {
      why_ = "cannot write the test backend";
      return false;
    }
    files += "ServerBin " + bin.string() + "\n";
    uri = "cups-pdf:/qvtest";
  }
  uri_ = uri;
  if (!WriteText(dir_ / "cupsd.conf", cupsd, 0644) || !WriteText(dir_ / "cups-files.conf", files, 0644)) {
    why_ = "cannot write the server's configuration";
    return false;
  }
  return true;
}

// Needs uri_ from WriteConfiguration and CUPS_SERVER from Start. The -E must follow -p, where it
// enables the queue and accepts jobs; before it, it would ask for encryption.
bool CupsServer::AddQueue(const std::string& name) {
  std::string out;
  // The queue as a user adds it, with the driver's own defaults: whether its PDFs keep
  // their text is up to the jobs the program sends.
  if (RunCaptured({"lpadmin", "-p", name, "-E", "-v", uri_, "-P", kDriver}, &out) != 0) {
    why_ = "lpadmin could not add " + name + ": " + out;
    return false;
  }
  return true;
}

void CupsServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls for ten seconds after SIGTERM, then kills. The waitpid after SIGKILL may block, since
    // that signal cannot be ignored, and it leaves no zombie.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
  }
  // Put back only while the variable still names this server's socket; if a second server has set
  // its own since, that one stays in force.
  if (!socket_.empty() && std::getenv("CUPS_SERVER") && socket_ == std::getenv("CUPS_SERVER")) {
    if (hadServer_) setenv("CUPS_SERVER", previousServer_.c_str(), 1);
    else unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }
  if (!queueConfig_.empty()) {
    std::error_code ec;
    fs::remove(queueConfig_, ec);
    queueConfig_.clear();
  }
}

int CupsServer::CompletedJobs(const std::string& queue) const {
  std::string out;
  // The socket is passed by -h, so the answer does not depend on CUPS_SERVER. lpstat wants -W
  // before the -o it applies to.
  if (RunCaptured({"lpstat", "-h", socket_, "-W", "completed", "-o", queue}, &out) != 0) return -1;
  std::istringstream lines(out);
  // Lines start with the job's name, such as "QvPDF-3". The "-" in the prefix keeps the jobs of a
  // queue "QvPDF2" out of the count; -1 above means lpstat failed, not that there are no jobs.
  int jobs = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(queue + "-", 0) == 0) ++jobs;
  return jobs;
}

std::vector<fs::path> CupsServer::Pdfs() const {
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(outputFolder(), ec)) {
    const std::string name = e.path().filename().string();
    // Names with a leading dot are the test backend's unfinished files.
    if (name.empty() || name[0] == '.' || e.path().extension() != ".pdf") continue;
    found.emplace_back(fs::last_write_time(e.path(), ec), e.path());
  }
  // Pairs sort by time first, so equal times fall back to the path and the order stays stable
  // between calls.
  std::sort(found.begin(), found.end());
  std::vector<fs::path> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

std::vector<fs::path> CupsServer::WaitForPdfs(size_t count, int timeoutMs) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::vector<fs::path> pdfs = Pdfs();
    // Each PDF found must be complete, not just the first count of them. A count of 0 returns at
    // once from an empty folder.
    if (pdfs.size() >= count && std::all_of(pdfs.begin(), pdfs.end(), CompletePdf)) return pdfs;
    // At the timeout the list may be short or hold an unfinished file, so callers must check its
    // size.
    if (std::chrono::steady_clock::now() > until) return pdfs;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string CupsServer::Log() const {
  std::ifstream f(dir_ / "log" / "error_log");
  std::string text((std::istreambuf_iterator<char>(f)), {});
  // Keeps the last 4000 bytes, where the latest messages are; a log that does not exist gives "".
  return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

}  // namespace qvtest
