#pragma once
// A desk's goods lines kept in the lines' order, each with its key (the goods it is of)
// and its share of the totals read from its cells, so that a scan or a typed cell reads
// its own line only and the totals add the kept shares up in the order a walk of the
// page adds them. What is kept is read again from the page whenever the list's rows are
// not the ones kept. Lines come at the end of the list; any may be taken away.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "db/decimal.h"
#include "platform/htmlayout/dom.h"

namespace BasicTools {

class KeptLines {
 public:
  using Key = std::pair<bool, int>;
  using Share = std::array<decimal, 3>;
  struct Hooks {
    // Whether a row of the list (from its first line on) is a goods line.
    std::function<bool(const htmlayout::dom::element& row)> isLine;
    std::function<Key(const htmlayout::dom::element& line)> key;
    // The line's share of the totals, from its cells.
    std::function<Share(const htmlayout::dom::element& line)> share;
  };
  explicit KeptLines(Hooks hooks) : hooks_(std::move(hooks)) {}

  // The list whose rows from `firstRow` on are the lines.
  void Attach(const htmlayout::dom::element& list, unsigned firstRow = 0);
  void Clear();
  // Whether the kept lines are the list's, after dropping those taken away.
  bool Kept();
  // The lines read from the page, their shares still to read.
  void Keep();
  // A line appended to the lines kept just before it (its key set); anything else is
  // kept again when next read.
  void KeepNew(const htmlayout::dom::element& line);
  // The first line of the key; none when there is none.
  htmlayout::dom::element Find(const Key& key);
  // The line's cells may have changed: its share is read at the next sum.
  void Note(const htmlayout::dom::element& line);
  // The totals: the kept shares in the lines' order, each line not read since it was
  // kept or noted read now.
  Share Sum();
  // The totals with every line read again from the page.
  Share SumAll();
  // Each kept line with its share, in the lines' order, read as Sum reads them.
  void Each(const std::function<void(const htmlayout::dom::element& line, const Share& share)>& f);

 private:
  struct Line {
    htmlayout::dom::element line;
    Key key;
    unsigned row = 0;  // its place among the list's rows when kept
    Share share;
    bool read = false;
  };
  void Add(const htmlayout::dom::element& line, unsigned row);
  // Whether only the last lines were taken away since they were kept; drops them.
  bool LastLinesTakenAway(unsigned rows);

  Hooks hooks_;
  htmlayout::dom::element list_;
  unsigned first_ = 0;
  std::vector<Line> kept_;
  std::map<Key, std::size_t> keptOf_;
  unsigned keptRows_ = ~0u;  // the list's rows when the lines were kept
};

}  // namespace BasicTools
