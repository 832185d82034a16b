#pragma once
// The label engine on glabels. The open formats are the .glabels files of the
// workstation's label folder (local setting "label_format_folder", else
// <local data>/Quorvane/labels), in name order,
// titled by their names. A label set is printed by writing its named values to a
// one-row merge file (comma-separated, keys in the first line: the formats merge
// from "Text/Comma/Line1Keys") in a private temporary folder, running
// glabels-3-batch on the format through an argument vector under a time limit, and
// sending its PDF with the copies to the chosen printer, which must be one the
// printer list offers. Values only ever reach the merge file.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/label_engine/label_engine.h"

struct GlabelsSettings {
  std::string program = "/usr/bin/glabels-3-batch";
  std::string folder;
  int timeoutMs = 60000;
};

inline constexpr char kLabelFolderKey[] = "label_format_folder";

// The folder's format names (file names without ".glabels"), sorted by their bytes.
std::vector<std::string> ListLabelFormatNames(const std::string& folder);
// The format's file inside the folder. Refuses an empty name, one with a path
// separator, one starting with ".", and a file that resolves outside the folder.
bool LabelFormatPath(const std::string& folder, const std::string& name, std::string* path);
// The merge file of one set: the names as the first line, the values as the second,
// each quoted, quotes doubled, line breaks and tabs turned into spaces.
std::string LabelMergeText(const std::vector<std::pair<std::string, std::string>>& values);
// What glabels-3-batch is run with.
std::vector<std::string> GlabelsArguments(const GlabelsSettings& settings, const std::string& formatPath,
                                          const std::string& mergePath, const std::string& pdfPath);

// Runs the argument vector (no shell; standard input empty, output into `logPath`)
// and waits at most timeoutMs; a child still running then is killed with its group.
struct ChildResult {
  bool started = false;
  bool timedOut = false;
  int exitCode = -1;  // -1 when it did not exit by itself
};
ChildResult RunChildBounded(const std::vector<std::string>& argv, int timeoutMs, const std::string& logPath);

// The engine over the settings; null when the program is missing or the folder is no
// folder.
std::unique_ptr<LabelEngine> MakeGlabelsEngine(const GlabelsSettings& settings);
// The folder without a setting: <local data>/Quorvane/labels.
std::string DefaultLabelFolder();
// The settings the workstation gives (the folder read from the local configuration,
// else the default folder).
GlabelsSettings WorkstationGlabelsSettings();
// The program's connector: glabels with the workstation's settings, read anew at
// every attach. Installed at start-up unless another connector is there already.
LabelEngineConnector GlabelsConnector();
