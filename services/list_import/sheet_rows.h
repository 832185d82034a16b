#pragma once
// The rows an import reads from its sheet. Every row holds the same field names, so the
// names are kept once per import, sorted, and a row holds only its texts, by the name's
// rank among them: a name is looked up once per import, not once per row and cell.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ListImport {

class SheetFields {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  // Sorted; a name given twice is one field.
  explicit SheetFields(std::vector<std::wstring> names);
  std::size_t size() const { return names_.size(); }
  const std::wstring& Name(std::size_t rank) const { return names_[rank]; }
  // npos for a name the import does not hold.
  std::size_t Rank(std::wstring_view name) const;

 private:
  std::vector<std::wstring> names_;
};

class SheetRow {
 public:
  explicit SheetRow(const SheetFields& fields) : fields_(&fields), texts_(fields.size()) {}

  // As a map holding every field of the import: null / std::out_of_range / the empty
  // text for a name it does not hold.
  const std::wstring* find(std::wstring_view name) const;
  const std::wstring& at(std::wstring_view name) const;
  const std::wstring& operator[](std::wstring_view name) const;

  // By rank (SheetFields::Rank); npos reads as the empty text.
  const std::wstring& Text(std::size_t rank) const;
  std::wstring& TextAt(std::size_t rank) { return texts_[rank]; }
  // The text moved out (empty for npos), for a caller that keeps the row's texts.
  std::wstring Take(std::size_t rank);

  const SheetFields& Fields() const { return *fields_; }
  // Every field with its text, the texts moved out.
  std::map<std::wstring, std::wstring> TakeMap();

  // The row's number as the user sees it in the sheet, the headings being row 1: blank
  // rows left out still count.
  int Number() const { return number_; }
  void SetNumber(int number) { number_ = number; }

 private:
  const SheetFields* fields_;
  std::vector<std::wstring> texts_;
  int number_ = 0;
};

// The data rows of one sheet, blank ones left out. The rows point at `fields`: move the
// whole, or keep `fields` alive while a row is kept.
struct SheetRows {
  std::shared_ptr<const SheetFields> fields;
  std::vector<SheetRow> rows;
  // npos when the import holds no such field.
  std::size_t Rank(std::wstring_view name) const { return fields ? fields->Rank(name) : SheetFields::npos; }
};

// Rows of these maps, each holding every name any of them holds (a name a map lacks
// reads as the empty text), for a caller that has its rows as maps; numbered as the
// data rows of a sheet without blank rows (the first is row 2).
SheetRows SheetRowsOf(const std::vector<std::map<std::wstring, std::wstring>>& maps);

}  // namespace ListImport
