#pragma once
// Code-to-text maps that lists and exports use to show names for ids, loaded from
// a catalog statement (first column the integer code, second the text).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/core/named_objects.h"

namespace FieldTransform {

class CMapValue : public CCacheItem {
 public:
  // The text of the code; empty when the map has none.
  const std::wstring& GetValue(int code) const;
  void SetValue(int code, std::wstring text);
  bool Has(int code) const { return values_.count(code) != 0; }
  std::size_t size() const { return values_.size(); }

 private:
  std::map<int, std::wstring> values_;
};

// The map kept under `mapName`, loaded with the statement of `catalogKey` on first
// use and kept until the logout, until a statement this client sends writes a table
// the statement names, or until a catalogue window forgets the lists
// (htmlayout::RemoveRowCaches). A database failure raises and keeps nothing, so the
// next call asks again. The map stays valid for its holder after a logout.
// Cells of id columns ask once each, so a kept map is found without copying the names.
std::shared_ptr<const CMapValue> GetMapValue(std::string_view mapName, std::string_view catalogKey);
// Drops every kept map (run by the logout).
void ClearMapValues();

}  // namespace FieldTransform
