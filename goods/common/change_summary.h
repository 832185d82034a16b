#pragma once
// The change summary of a goods edit-log row: an action's prefix, then each changed
// value as caption“old”修改为“new”, entries separated by one blank.
#include <string>

namespace goods_common {

class ChangeSummary {
 public:
  explicit ChangeSummary(std::wstring prefix = {}) : prefix_(std::move(prefix)) {}
  // Adds an entry when the values differ; true when it was added.
  bool Add(const std::wstring& caption, const std::wstring& oldValue, const std::wstring& newValue);
  bool empty() const { return entries_.empty(); }
  // The prefix followed by the entries; empty when nothing changed.
  std::wstring Text() const;

 private:
  std::wstring prefix_, entries_;
};

}  // namespace goods_common
