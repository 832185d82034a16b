#include "app/elements/template_lines.h"

#include <cwctype>

using htmlayout::dom::element;

namespace {

void CollectFieldPlaces(const element& at, std::vector<unsigned>& path,
                        std::vector<std::pair<std::wstring, std::vector<unsigned>>>& out,
                        std::vector<std::vector<unsigned>>& bound) {
  const unsigned n = at.children_count();
  for (unsigned i = 0; i < n; ++i) {
    const element kid = at.child(i);
    path.push_back(i);
    if (kid.has_attribute(L"field")) {
      out.emplace_back(kid.get_attribute(L"field", L""), path);
      if (!kid.has_attribute(L"not_bind")) bound.push_back(path);
    }
    CollectFieldPlaces(kid, path, out, bound);
    path.pop_back();
  }
}

element Searched(const element& line, std::wstring_view field) {
  std::wstring selector = L"[field='";
  selector.append(field);
  selector += L"']";
  return line.find_first(selector);
}

}  // namespace

TemplateLines::TemplateLines(const element& templ, bool anyCase) : templ_(templ), anyCase_(anyCase) {
  if (!templ_) return;
  std::vector<unsigned> path;
  std::vector<std::pair<std::wstring, std::vector<unsigned>>> all;
  CollectFieldPlaces(templ_, path, all, bound_);
  for (auto& [field, at] : all) {
    bool seen = false;
    for (const Place& p : places_) seen = seen || Same(p.field, field);
    if (!seen) places_.push_back({std::move(field), std::move(at)});
  }
}

element TemplateLines::Make() const { return templ_ ? templ_.clone() : element(); }

bool TemplateLines::Same(std::wstring_view a, std::wstring_view b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && (!anyCase_ || std::towlower(a[i]) != std::towlower(b[i]))) return false;
  return true;
}

element TemplateLines::At(const element& line, const Place& p, std::wstring_view field) const {
  element at = line;
  for (unsigned i : p.path) {
    at = at.child(i);
    if (!at) return element();
  }
  // The cell found must still be that field's: a line changed since it was made (or
  // made otherwise) is not taken by position.
  const wchar_t* own = at.get_attribute(L"field");
  return Same(own ? own : L"", field) ? at : element();
}

element TemplateLines::Placed(const element& line, std::wstring_view field) const {
  if (!line) return element();
  for (const Place& p : places_)
    if (Same(p.field, field)) return At(line, p, field);
  return element();
}

TemplateLines::Field TemplateLines::FieldOf(std::wstring_view field) const {
  Field f{std::wstring(field), -1};
  for (std::size_t i = 0; i < places_.size() && f.place < 0; ++i)
    if (Same(places_[i].field, field)) f.place = static_cast<int>(i);
  return f;
}

element TemplateLines::Placed(const element& line, const Field& field) const {
  if (!line || field.place < 0 || static_cast<std::size_t>(field.place) >= places_.size()) return element();
  return At(line, places_[static_cast<std::size_t>(field.place)], field.name);
}

element TemplateLines::Cell(const element& line, const Field& field) const {
  if (!line) return element();
  if (element at = Placed(line, field)) return at;
  return Searched(line, field.name);
}

bool TemplateLines::BoundCells(const element& line, std::vector<element>& out) const {
  out.clear();
  if (!line || !templ_) return false;
  out.reserve(bound_.size());
  for (const std::vector<unsigned>& path : bound_) {
    element at = line;
    for (unsigned i : path) {
      at = at.child(i);
      if (!at) return false;
    }
    out.push_back(std::move(at));
  }
  return true;
}

element TemplateLines::Cell(const element& line, std::wstring_view field) const {
  if (!line) return element();
  if (element at = Placed(line, field)) return at;
  return Searched(line, field);
}
