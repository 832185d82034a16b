#include "services/basic_tools/kept_lines.h"

using htmlayout::dom::element;

namespace BasicTools {

void KeptLines::Attach(const element& list, unsigned firstRow) {
  list_ = list;
  first_ = firstRow;
  Clear();
}

void KeptLines::Clear() {
  kept_.clear();
  keptOf_.clear();
  keptRows_ = ~0u;
}

void KeptLines::Add(const element& line, unsigned row) {
  kept_.push_back({line, hooks_.key(line), row, {}});
  // the first line of a key is the one found, as a walk of the lines finds it
  keptOf_.emplace(kept_.back().key, kept_.size() - 1);
}

bool KeptLines::Kept() {
  if (!list_) return false;
  const unsigned rows = list_.children_count();
  // as many rows, but one taken away and another put at the end, is no longer the same
  if (rows == keptRows_) return kept_.empty() || list_.child(kept_.back().row) == kept_.back().line;
  if (keptRows_ == ~0u || rows > keptRows_) return false;
  if (LastLinesTakenAway(rows)) return true;
  // Lines taken away: the others keep what was read of them, in their order, unless a
  // line came that was never kept. Looked at first, then closed up in place.
  std::vector<bool> stays(kept_.size());
  std::size_t j = 0;
  for (unsigned i = first_; i < rows; ++i) {
    const element row = list_.child(i);
    while (j < kept_.size() && kept_[j].line != row && kept_[j].line.parent() != list_) ++j;
    if (j < kept_.size() && kept_[j].line == row) {
      kept_[j].row = i;
      stays[j++] = true;
      continue;
    }
    if (hooks_.isLine(row)) return false;
  }
  std::size_t firstGone = 0;
  while (firstGone < kept_.size() && stays[firstGone]) ++firstGone;
  std::size_t kept = firstGone;
  for (std::size_t k = firstGone; k < kept_.size(); ++k)
    if (stays[k]) kept_[kept++] = std::move(kept_[k]);
  kept_.resize(kept);
  // Lines before the first one gone keep their places; only the keys from there on are
  // placed again (mostly none: the last line taken away).
  for (auto it = keptOf_.begin(); it != keptOf_.end();)
    it = it->second >= firstGone ? keptOf_.erase(it) : std::next(it);
  for (std::size_t i = firstGone; i < kept_.size(); ++i) keptOf_.emplace(kept_[i].key, i);
  keptRows_ = rows;
  return true;
}

bool KeptLines::LastLinesTakenAway(unsigned rows) {
  // the last row was the last kept line, and the rows now end with a kept one
  if (kept_.empty() || kept_.back().row + 1 != keptRows_) return false;
  std::size_t n = kept_.size();
  while (n > 0 && kept_[n - 1].line.parent() != list_) --n;
  if (n == kept_.size()) return false;
  const unsigned end = n > 0 ? kept_[n - 1].row + 1 : first_;
  if (rows != end || (n > 0 && list_.child(end - 1) != kept_[n - 1].line)) return false;
  for (std::size_t k = n; k < kept_.size(); ++k) {
    const auto it = keptOf_.find(kept_[k].key);
    if (it != keptOf_.end() && it->second == k) keptOf_.erase(it);
  }
  kept_.resize(n);
  keptRows_ = rows;
  return true;
}

void KeptLines::Keep() {
  kept_.clear();
  keptOf_.clear();
  const unsigned rows = list_ ? list_.children_count() : 0;
  for (unsigned i = first_; i < rows; ++i) {
    const element row = list_.child(i);
    if (hooks_.isLine(row)) Add(row, i);
  }
  keptRows_ = list_ ? rows : ~0u;
}

void KeptLines::KeepNew(const element& line) {
  if (!list_ || line.parent() != list_ || keptRows_ == ~0u || keptRows_ + 1 != list_.children_count() ||
      list_.child(keptRows_) != line) {
    keptRows_ = ~0u;
    return;
  }
  Add(line, keptRows_);
  keptRows_ = list_.children_count();
}

element KeptLines::Find(const Key& key) {
  if (!Kept()) Keep();
  const auto it = keptOf_.find(key);
  if (it == keptOf_.end()) return element();
  const element line = kept_[it->second].line;
  if (line.parent() == list_ && hooks_.key(line) == key) return line;
  Keep();
  const auto again = keptOf_.find(key);
  return again == keptOf_.end() ? element() : kept_[again->second].line;
}

void KeptLines::Note(const element& line) {
  if (!Kept()) return;  // read anew at the next sum
  const auto it = keptOf_.find(hooks_.key(line));
  if (it != keptOf_.end() && kept_[it->second].line == line)
    kept_[it->second].read = false;
  else
    keptRows_ = ~0u;
}

void KeptLines::Each(const std::function<void(const element& line, const Share& share)>& f) {
  if (!Kept()) Keep();
  for (Line& k : kept_) {
    if (!k.read) {
      k.share = hooks_.share(k.line);
      k.read = true;
    }
    f(k.line, k.share);
  }
}

KeptLines::Share KeptLines::Sum() {
  Share sum;
  Each([&](const element&, const Share& share) {
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += share[i];
  });
  return sum;
}

KeptLines::Share KeptLines::SumAll() {
  Keep();
  return Sum();
}

}  // namespace BasicTools
