/*
 * Prints a label set by running an external program and handing its PDF to the print service. A
 * startup step fills the connector slot; each attach reads the settings and lists the folder once,
 * and the engine numbers its formats by that list. A format first gathers printer, values and
 * copies, then PrintOut does the work: it checks the file again, writes the merge file, runs the
 * child under a time limit and sends the result.
 */
#include "services/label_engine/glabels_engine.h"

#include <fcntl.h>
#include <signal.h>
#include <soci/soci.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include "app/entry/startup_steps.h"
#include "app/print/printers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/base/user_folders.h"
#include "platform/win/printer.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr char kFormatExtension[] = ".glabels";

bool IsFormatFileName(const std::string& file) {
  // The name must be longer than the 8 characters of the extension: "box.glabels" has 11 and
  // passes, a bare ".glabels" does not.
  const std::size_t ext = sizeof kFormatExtension - 1;
  return file.size() > ext && file[0] != '.' && file.compare(file.size() - ext, ext, kFormatExtension) == 0;
}

// Quoting lets a comma stay inside its cell. The text 5" x 3" becomes "5"" x 3""", and a line
// break turns into a space so that the set stays on one line.
void AppendMergeCell(std::string& out, std::string_view text) {
  out += '"';
  // Runs of plain bytes are copied whole.
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '"' && c != '\n' && c != '\r' && c != '\t') continue;
    out.append(text, from, i - from);
    out += c == '"' ? std::string_view("\"\"") : std::string_view(" ");
    from = i + 1;
  }
  out.append(text, from);
  out += '"';
}

// A private folder for one print, removed with the object.
class PrivateTempFolder {
 public:
  PrivateTempFolder() {
    std::error_code ec;
    std::string base = fs::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string templ = base + "/qv-label-XXXXXX";
    // mkdtemp writes the chosen name into templ's own buffer, so templ is stored afterwards. On
    // failure path_ stays empty, which PrintOut tests and the destructor skips.
    if (mkdtemp(templ.data())) path_ = templ;  // mode 0700
  }
  ~PrivateTempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool WritePrivateFile(const std::string& path, const std::string& bytes) {
  // O_EXCL refuses a path that already exists, links included, so the bytes land in a new file
  // that other users cannot read.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may take part of the bytes, so the loop goes on from what is done; a short total or a
  // failed close counts as failure.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0 && done == bytes.size();
}

bool PrinterOffered(const std::wstring& printer) {
  std::vector<std::wstring> names;
  if (printer.empty() || !EnumPrinterNames(&names)) return false;
  return std::find(names.begin(), names.end(), printer) != names.end();
}

// Sends the finished PDF to the printer with the copies.
bool SendPdf(const std::wstring& printer, const std::string& pdf, int copies) {
  win::PrinterService& service = win::GetPrinterService();
  // Starts from the printer's own defaults and changes the copies alone; the DM_COPIES bit marks
  // that field as set. The cap keeps the number within a short, which ends at 32767.
  win::DEVMODEW settings;
  if (!service.GetDefaults(printer, &settings)) return false;
  settings.fields |= win::DM_COPIES;
  settings.copies = static_cast<short>(std::min(copies, 9999));
  const int job = service.StartDoc(printer, &settings, L"标签");
  if (job <= 0) return false;
  if (service.EndDoc(job, pdf)) return true;
  service.AbortDoc(job);
  return false;
}

class GlabelsFormat : public LabelFormat {
 public:
  GlabelsFormat(GlabelsSettings settings, std::string name, std::string path)
      : settings_(std::move(settings)), name_(std::move(name)), path_(std::move(path)) {}

  int Title(std::wstring* title) override {
    *title = qv::Utf8ToWide(name_);
    return kLabelOk;
  }
  int SetPrinter(const std::wstring& printer) override {
    if (!PrinterOffered(printer)) return kLabelFailed;
    printer_ = printer;
    return kLabelOk;
  }
  int UseNoDatabase() override { return kLabelOk; }
  // A repeated name overwrites its value in place, so the column order stays that of the first
  // set. A name left out of a later set keeps its earlier value.
  int SetNamedSubStringValue(const std::wstring& name, const std::wstring& value) override {
    const std::string key = qv::WideToUtf8(name), text = qv::WideToUtf8(value);
    for (auto& kv : values_) {
      if (kv.first == key) {
        kv.second = text;
        return kLabelOk;
      }
    }
    values_.emplace_back(key, text);
    return kLabelOk;
  }
  int SetIdenticalCopies(int copies) override {
    if (copies < 1) return kLabelFailed;
    copies_ = copies;
    return kLabelOk;
  }
  int PrintOut() override {
    if (printer_.empty()) return kLabelFailed;
    // The format may have been removed or replaced since the list was read.
    std::string path;
    // A link that now leads to another file resolves to a different path and is refused as well.
    if (!LabelFormatPath(settings_.folder, name_, &path) || path != path_) return kLabelNoObject;
    PrivateTempFolder temp;
    if (temp.path().empty()) return kLabelFailed;
    const std::string merge = temp.path() + "/set.csv", pdf = temp.path() + "/label.pdf";
    if (!WritePrivateFile(merge, LabelMergeText(values_))) return kLabelFailed;
    const ChildResult run =
        RunChildBounded(GlabelsArguments(settings_, path_, merge, pdf), settings_.timeoutMs, temp.path() + "/log.txt");
    std::error_code ec;
    // Exit code 0 alone is not enough: the PDF must exist and hold bytes. For a missing file
    // file_size sets ec, which is tested after the call.
    if (!run.started || run.timedOut || run.exitCode != 0 || fs::file_size(pdf, ec) == 0 || ec)
      return kLabelFailed;
    // The private folder is removed after SendPdf has returned, so the PDF exists during the whole
    // hand-over. The child runs once per set; the copies are left to the print job.
    return SendPdf(printer_, pdf, copies_) ? kLabelOk : kLabelFailed;
  }

 private:
  GlabelsSettings settings_;
  std::string name_, path_;
  std::wstring printer_;
  std::vector<std::pair<std::string, std::string>> values_;
  int copies_ = 1;
};

class GlabelsEngine : public LabelEngine {
 public:
  GlabelsEngine(GlabelsSettings settings, std::vector<std::string> names)
      : settings_(std::move(settings)), names_(std::move(names)) {}

  int FormatCount(int* count) override {
    *count = static_cast<int>(names_.size());
    return kLabelOk;
  }
  // Indexes start at 1, so index 1 is names_[0]. The path resolved here is the one PrintOut later
  // compares with.
  int GetFormat(int index, std::unique_ptr<LabelFormat>* format) override {
    if (index < 1 || index > static_cast<int>(names_.size())) return kLabelNoObject;
    std::string path;
    if (!LabelFormatPath(settings_.folder, names_[index - 1], &path)) return kLabelNoObject;
    *format = std::make_unique<GlabelsFormat>(settings_, names_[index - 1], path);
    return kLabelOk;
  }

 private:
  GlabelsSettings settings_;
  std::vector<std::string> names_;
};

// Swapping in an empty connector is how the current one is read; if there was one, it goes
// straight back.
void InstallGlabelsConnector() {
  // A connector installed before start-up (tests) stays.
  LabelEngineConnector previous = SetLabelEngineConnector({});
  if (previous) {
    SetLabelEngineConnector(std::move(previous));
    return;
  }
  SetLabelEngineConnector(GlabelsConnector());
}

}  // namespace

std::vector<std::string> ListLabelFormatNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    std::error_code typeEc;
    if (!IsFormatFileName(file) || !fs::is_regular_file(it->path(), typeEc)) continue;
    names.push_back(file.substr(0, file.size() - (sizeof kFormatExtension - 1)));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool LabelFormatPath(const std::string& folder, const std::string& name, std::string* path) {
  // The explicit length 3 puts the NUL character into the searched set; without it the string
  // would end before it.
  if (folder.empty() || name.empty() || name[0] == '.' ||
      name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    return false;
  std::error_code ec;
  const fs::path root = fs::canonical(folder, ec);
  if (ec) return false;
  const fs::path file = fs::canonical(root / (name + kFormatExtension), ec);
  if (ec || !fs::is_regular_file(file, ec)) return false;
  // A link may point anywhere: only files inside the folder are formats.
  const std::string r = root.string() + "/", f = file.string();
  if (f.compare(0, r.size(), r) != 0) return false;
  *path = f;
  return true;
}

std::string LabelMergeText(const std::vector<std::pair<std::string, std::string>>& values) {
  // The estimate takes two line ends, and per pair four quotes and two commas. Doubled quotes may
  // exceed it, and then the string simply grows.
  std::size_t size = 2;
  for (const auto& [name, value] : values) size += name.size() + value.size() + 6;
  std::string out;
  out.reserve(size);
  using Part = std::string std::pair<std::string, std::string>::*;
  // The first pass writes the names and the second the values in the same order, so column n of
  // both lines belongs to one pair: "a","b" above "1","2".
  for (const Part part :
       {&std::pair<std::string, std::string>::first, &std::pair<std::string, std::string>::second}) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) out += ',';
      AppendMergeCell(out, values[i].*part);
    }
    out += '\n';
  }
  return out;
}

std::vector<std::string> GlabelsArguments(const GlabelsSettings& settings, const std::string& formatPath,
                                          const std::string& mergePath, const std::string& pdfPath) {
  return {settings.program, "--output=" + pdfPath, "--input=" + mergePath, "--", formatPath};
}

ChildResult RunChildBounded(const std::vector<std::string>& argv, int timeoutMs, const std::string& logPath) {
  ChildResult result;
  if (argv.empty()) return result;
  std::vector<char*> args;
  // The pointers refer to the strings in argv, which must stay unchanged until posix_spawn
  // returns; the closing null marks the end of the vector.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.empty() ? "/dev/null" : logPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order added, so this must follow the opening of descriptor 1 for errors
  // to reach the same log.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // Its own group, so a time limit ends whatever it started too.
  sigset_t none;
  sigemptyset(&none);
  // The child would otherwise inherit the calling thread's blocked signals. Both this and the
  // group take effect through the flags set below.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return result;
  result.started = true;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  int status = 0;
  for (;;) {
    // With WNOHANG, 0 means still running, so the loop sleeps 10 ms and asks again; an error
    // leaves exitCode at -1, which PrintOut treats as failure.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return result;
    // The negative pid addresses the whole group, which has the child's pid as its number. The
    // blocking waitpid afterwards collects the child, so no zombie remains.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      result.timedOut = true;
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child ended by a signal has no exit code and keeps the -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

std::unique_ptr<LabelEngine> MakeGlabelsEngine(const GlabelsSettings& settings) {
  if (settings.program.empty() || ::access(settings.program.c_str(), X_OK) != 0) return nullptr;
  std::error_code ec;
  if (settings.folder.empty() || !fs::is_directory(settings.folder, ec)) return nullptr;
  return std::make_unique<GlabelsEngine>(settings, ListLabelFormatNames(settings.folder));
}

GlabelsSettings WorkstationGlabelsSettings() {
  GlabelsSettings settings;
  try {
    std::string key = kLabelFolderKey, value;
    soci::indicator ind = soci::i_null;
    // soci::use keeps a reference, so the key is a named string that outlives the statement. A
    // NULL value is not i_ok and leads to the default folder.
    LocalConfigSession() << "select value from config where key=?", soci::use(key), soci::into(value, ind);
    if (ind == soci::i_ok) settings.folder = value;
  } catch (const std::exception&) {
    // No local configuration: the default folder below.
  }
  if (settings.folder.empty()) settings.folder = DefaultLabelFolder();
  return settings;
}

std::string DefaultLabelFolder() {
  const std::string data = qv::LocalDataFolder();
  // Without a local data folder the result is empty, and MakeGlabelsEngine then gives no engine.
  return data.empty() ? std::string() : (fs::path(data) / "Quorvane" / "labels").string();
}

LabelEngineConnector GlabelsConnector() {
  return [] { return MakeGlabelsEngine(WorkstationGlabelsSettings()); };
}

// This step does not look at the program or the folder; both are checked when an engine is
// attached.
QV_STARTUP_STEP(0, "label engine", &InstallGlabelsConnector);
