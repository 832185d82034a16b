/*
 * Resolves field names to ranks by binary search, and reads or moves a row's texts through those
 * ranks. SheetRowsOf builds rows from maps in two passes: the first gathers the names of all maps,
 * the second fills each row's texts.
 */
#include "services/list_import/sheet_rows.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace ListImport {

namespace {
const std::wstring kNoText;
}

SheetFields::SheetFields(std::vector<std::wstring> names) : names_(std::move(names)) {
  std::sort(names_.begin(), names_.end());
  // unique drops neighbouring duplicates only, so the sort must come first: "b", "a", "b" becomes
  // "a", "b", with ranks 0 and 1.
  names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

std::size_t SheetFields::Rank(std::wstring_view name) const {
  const auto it = std::lower_bound(names_.begin(), names_.end(), name,
                                   [](const std::wstring& a, std::wstring_view b) { return a < b; });
  return it != names_.end() && *it == name ? static_cast<std::size_t>(it - names_.begin()) : npos;
}

const std::wstring* SheetRow::find(std::wstring_view name) const {
  const std::size_t rank = fields_->Rank(name);
  return rank == SheetFields::npos ? nullptr : &texts_[rank];
}

const std::wstring& SheetRow::at(std::wstring_view name) const {
  const std::wstring* text = find(name);
  if (!text) throw std::out_of_range("no such import field");
  return *text;
}

const std::wstring& SheetRow::operator[](std::wstring_view name) const {
  const std::wstring* text = find(name);
  return text ? *text : kNoText;
}

const std::wstring& SheetRow::Text(std::size_t rank) const {
  // npos is the largest size_t, so the bounds test covers it too.
  return rank < texts_.size() ? texts_[rank] : kNoText;
}

std::wstring SheetRow::Take(std::size_t rank) {
  return rank < texts_.size() ? std::move(texts_[rank]) : std::wstring();
}

std::map<std::wstring, std::wstring> SheetRow::TakeMap() {
  std::map<std::wstring, std::wstring> out;
  // Names come in ascending order, so each entry belongs at the end and the hint spares a search.
  for (std::size_t i = 0; i < texts_.size(); ++i) out.emplace_hint(out.end(), fields_->Name(i), std::move(texts_[i]));
  return out;
}

SheetRows SheetRowsOf(const std::vector<std::map<std::wstring, std::wstring>>& maps) {
  std::vector<std::wstring> names;
  for (const auto& map : maps)
    for (const auto& [name, text] : map) names.push_back(name);
  SheetRows out;
  out.fields = std::make_shared<const SheetFields>(std::move(names));
  out.rows.reserve(maps.size());
  for (const auto& map : maps) {
    // The row keeps a pointer to the shared fields object, which stays in place when `out` is
    // returned.
    SheetRow& row = out.rows.emplace_back(*out.fields);
    row.SetNumber(static_cast<int>(out.rows.size()) + 1);
    for (const auto& [name, text] : map) row.TextAt(out.fields->Rank(name)) = text;
  }
  return out;
}

}  // namespace ListImport
