#include "goods/common/change_summary.h"

namespace goods_common {

bool ChangeSummary::Add(const std::wstring& caption, const std::wstring& oldValue, const std::wstring& newValue) {
  if (oldValue == newValue) return false;
  if (!entries_.empty()) entries_ += L' ';
  entries_ += caption + L"“" + oldValue + L"”修改为“" + newValue + L"”";
  return true;
}

std::wstring ChangeSummary::Text() const { return entries_.empty() ? std::wstring() : prefix_ + entries_; }

}  // namespace goods_common
