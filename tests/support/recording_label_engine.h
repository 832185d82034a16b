#pragma once
// A label engine for tests: installed as the connector for the object's life, it
// answers from the formats and failures the test sets and records every call and
// every label set printed.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "services/label_engine/label_engine.h"

namespace qvtest {

class RecordingLabelEngine {
 public:
  struct PrintedSet {
    int format = 0;
    std::wstring printer;
    std::vector<std::pair<std::wstring, std::wstring>> values;
    int copies = 0;
  };

  RecordingLabelEngine();
  ~RecordingLabelEngine();
  RecordingLabelEngine(const RecordingLabelEngine&) = delete;
  RecordingLabelEngine& operator=(const RecordingLabelEngine&) = delete;

  // What it answers.
  bool running = true;                // false: attaching fails
  std::vector<std::wstring> titles;   // the open formats; an empty title reads as none
  bool failFormats = false;           // the format count cannot be read
  std::set<int> missingFormats;       // indexes that answer no object
  std::vector<std::wstring> printers; // printers it accepts; empty: any
  bool failUseDatabase = false;
  int failCopiesAtSet = 0;            // 1-based label set whose copies fail
  int failPrintAtSet = 0;             // 1-based label set whose print fails

  // What happened: "attach", "count", "format i", "title i", "printer p", "no database",
  // "value n=v", "copies n", "print" in order.
  std::vector<std::wstring> calls;
  std::vector<PrintedSet> printed;
  int attaches = 0;
  int Count(const std::wstring& call) const;

 private:
  class Engine;
  class Format;
  LabelEngineConnector previous_;
  int sets_ = 0;  // label sets begun (copies set) across the object's life
};

}  // namespace qvtest
