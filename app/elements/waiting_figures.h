#pragma once
// The figures an editor gave a line whose cells wait (TemplateLines::MakeWaiting), so its
// totals and counts read no waiting line: reading a cell would make the line. They are
// given only while the line still waits; once it has been made its cells say what it
// holds, whatever has been typed into it since.
#include <unordered_map>
#include <utility>

#include "platform/htmlayout/dom.h"

template <class Figures>
class WaitingFigures {
 public:
  // Kept only for a line that waits: a line made at once is read from its cells.
  void Keep(const htmlayout::dom::element& line, Figures figures) {
    if (line.kids_pending()) kept_[line.uid()] = std::move(figures);
  }
  // Null where the line has been made since, or was never kept.
  const Figures* Given(const htmlayout::dom::element& line) {
    if (kept_.empty()) return nullptr;
    const auto it = kept_.find(line.uid());
    if (it == kept_.end()) return nullptr;
    if (line.kids_pending()) return &it->second;
    kept_.erase(it);
    return nullptr;
  }
  void Forget(const htmlayout::dom::element& line) { kept_.erase(line.uid()); }
  void Clear() { kept_.clear(); }

 private:
  std::unordered_map<unsigned, Figures> kept_;
};
