#include "app/elements/template_lines.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "platform/htmlayout/row_kids.h"

using htmlayout::dom::element;

struct TemplateLines::Held {
  std::vector<std::wstring> tags, attrs;  // lowered, each once
  unsigned states = 0;
};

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

namespace {

std::wstring Lowered(std::wstring_view s) {
  std::wstring out(s);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

void AddOnce(std::vector<std::wstring>& to, std::wstring name) {
  if (std::find(to.begin(), to.end(), name) == to.end()) to.push_back(std::move(name));
}

template <class F>
void EachBelow(const element& e, const F& f) {
  for (unsigned i = 0, n = e.children_count(); i < n; ++i) {
    const element c = e.child(i);
    f(c);
    EachBelow(c, f);
  }
}

}  // namespace

// The cells made, then the caller's fill.
class WaitingLineCells : public htmlayout::dom::kid_maker {
 public:
  WaitingLineCells(element templ, std::shared_ptr<const TemplateLines::Held> held, std::vector<std::wstring> adds,
                   TemplateLines::Fill fill)
      : templ_(std::move(templ)), held_(std::move(held)), adds_(std::move(adds)), fill_(std::move(fill)) {}
  void make(const element& line) override {
    // cells with edits in them: each gets its behaviours as a clone's would
    htmlayout::dom::append_kid_clones(line, templ_, false);
    if (fill_) fill_(line);
  }
  bool may_hold(std::wstring_view tag, std::wstring_view attr) const override {
    const std::wstring want = Lowered(tag.empty() ? attr : tag);
    const auto has = [&](const std::vector<std::wstring>& in) {
      return std::find(in.begin(), in.end(), want) != in.end();
    };
    return tag.empty() ? has(held_->attrs) || has(adds_) : has(held_->tags);
  }
  bool may_have_state(unsigned bits) const override { return (bits & ~held_->states) == 0; }

 private:
  element templ_;
  std::shared_ptr<const TemplateLines::Held> held_;
  std::vector<std::wstring> adds_;
  TemplateLines::Fill fill_;
};

element TemplateLines::MakeWaiting(Fill fill, const std::vector<std::wstring>& adds) const {
  if (!templ_) return element();
  if (!held_) {
    auto held = std::make_shared<Held>();
    EachBelow(templ_, [&](const element& e) {
      held->states |= e.get_state();
      AddOnce(held->tags, Lowered(e.tag()));
      for (unsigned i = 0; i < e.attribute_count(); ++i) AddOnce(held->attrs, Lowered(e.attribute_name(i)));
    });
    held_ = std::move(held);
  }
  std::vector<std::wstring> lowered;
  lowered.reserve(adds.size());
  for (const std::wstring& a : adds) lowered.push_back(Lowered(a));
  return templ_.clone_without_kids(std::make_unique<WaitingLineCells>(templ_, held_, std::move(lowered), std::move(fill)));
}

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

int TemplateLines::BoundIndex(const Field& field) const {
  if (field.place < 0 || static_cast<std::size_t>(field.place) >= places_.size()) return -1;
  const auto at = std::find(bound_.begin(), bound_.end(), places_[static_cast<std::size_t>(field.place)].path);
  return at == bound_.end() ? -1 : static_cast<int>(at - bound_.begin());
}

element TemplateLines::Cell(const element& line, std::wstring_view field) const {
  if (!line) return element();
  if (element at = Placed(line, field)) return at;
  return Searched(line, field);
}
