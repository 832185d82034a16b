// Label format names as the label print gets them (a template's stored format name,
// the format list of the workstation's label folder) resolved to the format's file,
// and the merge file a label set is written to.
// Input: the first byte picks which kinds of file the folder holds besides the
// formats; then a format name and file names to create in the folder, as
// length-prefixed pieces; the rest is the label set's values, "name=value" a line.
//
// Invariants: a resolved name is a regular file inside the folder, named by the name
// and the format extension (a link may lead only to another file inside); a name the
// folder lists resolves to its own file unless it leads outside or holds a backslash
// (the list keeps every format file in order; such a one is refused when taken); the
// merge file is two lines of as many quoted cells as values, which read back as the
// values with line breaks and tabs made spaces.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "services/label_engine/glabels_engine.h"

namespace fs = std::filesystem;

namespace {

// The cells of one merge line: quoted, quotes doubled, separated by commas.
bool ReadMergeLine(const std::string& text, size_t* at, std::vector<std::string>* cells) {
  cells->clear();
  size_t i = *at;
  if (i < text.size() && text[i] == '\n') {  // a set without values
    *at = i + 1;
    return true;
  }
  for (;;) {
    if (i >= text.size() || text[i] != '"') return false;
    std::string cell;
    for (++i;; ++i) {
      if (i >= text.size()) return false;
      if (text[i] == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
          continue;
        }
        ++i;
        break;
      }
      if (text[i] == '\n' || text[i] == '\r' || text[i] == '\t') return false;
      cell += text[i];
    }
    cells->push_back(std::move(cell));
    if (i < text.size() && text[i] == ',') {
      ++i;
      continue;
    }
    if (i < text.size() && text[i] == '\n') {
      *at = i + 1;
      return true;
    }
    return false;
  }
}

std::string Spaced(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  qvfuzz::Input in(data, size);
  const uint8_t kinds = in.Byte();
  const std::string folder = qvfuzz::ScratchFolder() + "/labels";
  const std::string outside = qvfuzz::ScratchFolder() + "/outside";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::remove_all(outside, ec);
  fs::create_directories(folder + "/sub", ec);
  fs::create_directories(outside, ec);
  qvfuzz::WriteScratchFile("labels/快递.glabels", "<Glabels-document/>");
  qvfuzz::WriteScratchFile("labels/sub/inner.glabels", "x");
  qvfuzz::WriteScratchFile("outside/far.glabels", "x");
  if (kinds & 1) fs::create_symlink(outside + "/far.glabels", folder + "/far.glabels", ec);
  if (kinds & 2) fs::create_symlink("快递.glabels", folder + "/same.glabels", ec);
  if (kinds & 4) fs::create_directory(folder + "/dir.glabels", ec);
  if (kinds & 8) ::mkfifo((folder + "/pipe.glabels").c_str(), 0600);
  if (kinds & 16) fs::create_symlink("../outside", folder + "/up", ec);
  if (kinds & 32) fs::create_symlink("missing.glabels", folder + "/dangling.glabels", ec);

  const std::string name(in.Piece(255));
  for (int i = 0; i < 4 && in.left(); ++i) {
    const std::string file(in.Piece(255));
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
        file.find('\0') != std::string::npos)
      continue;
    qvfuzz::WriteScratchFile(("labels/" + file).c_str(), "x");
  }

  const std::string root = fs::canonical(folder).string() + "/";
  std::string path;
  if (LabelFormatPath(folder, name, &path)) {
    QV_FUZZ_CHECK(path.compare(0, root.size(), root) == 0);
    QV_FUZZ_CHECK(fs::is_regular_file(path));
    QV_FUZZ_CHECK(path.size() > 8 && path.compare(path.size() - 8, 8, ".glabels") == 0);
    QV_FUZZ_CHECK(fs::equivalent(path, folder + "/" + name + ".glabels"));
  }
  for (const std::string& listed : ListLabelFormatNames(folder)) {
    std::string p;
    const bool inside = fs::canonical(folder + "/" + listed + ".glabels", ec).string().rfind(root, 0) == 0;
    // a name with a Windows separator is listed (the list keeps the folder's order) but never taken
    const bool taken = LabelFormatPath(folder, listed, &p);
    if (inside && listed.find('\\') == std::string::npos) QV_FUZZ_CHECK(taken);
    if (taken) QV_FUZZ_CHECK(inside && fs::equivalent(p, folder + "/" + listed + ".glabels"));
  }

  std::vector<std::pair<std::string, std::string>> values;
  const std::string rest(in.Rest());
  for (size_t at = 0; at < rest.size() && values.size() < 64;) {
    size_t end = rest.find('\n', at);
    if (end == std::string::npos) end = rest.size();
    const std::string line = rest.substr(at, end - at);
    const size_t eq = line.find('=');
    values.emplace_back(line.substr(0, eq), eq == std::string::npos ? std::string() : line.substr(eq + 1));
    at = end + 1;
  }
  const std::string merge = LabelMergeText(values);
  size_t at = 0;
  std::vector<std::string> names, cells;
  QV_FUZZ_CHECK(ReadMergeLine(merge, &at, &names));
  QV_FUZZ_CHECK(ReadMergeLine(merge, &at, &cells));
  QV_FUZZ_CHECK(at == merge.size());
  QV_FUZZ_CHECK(names.size() == values.size() && cells.size() == values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    QV_FUZZ_CHECK(names[i] == Spaced(values[i].first));
    QV_FUZZ_CHECK(cells[i] == Spaced(values[i].second));
  }
  return 0;
}
