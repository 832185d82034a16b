#include "platform/htmlayout/journal.h"

#include "platform/htmlayout/impl.h"

namespace htmlayout {

namespace dom {
void NoteChange(Node* n, unsigned kind) {
  auto& j = *n->doc->journal;
  if (j.whole) return;
  // A flood of changes (a table filled row by row) is cheaper to send as one page.
  if (j.changed.size() >= 20000) {
    j.whole = true;
    j.changed.clear();
    return;
  }
  j.changed[n->uid] |= kind;
}
}  // namespace dom

namespace {
journal::RenderNowHook g_renderNow = nullptr;
}

void dom::element::update(bool render_now) const {
  if (render_now && n_ && n_->doc && n_->doc->journal && g_renderNow) g_renderNow(*n_->doc->owner);
}

namespace journal {

void SetRenderNowHook(RenderNowHook hook) {
  g_renderNow = hook;
}

void Enable(Document& doc) {
  if (!doc.impl()->journal) doc.impl()->journal = std::make_unique<DocumentImpl::Journal>();
  doc.impl()->journal->whole = true;
}

void Disable(Document& doc) {
  doc.impl()->journal.reset();
}

bool IsEnabled(const Document& doc) {
  return doc.impl()->journal != nullptr;
}

bool Take(Document& doc, Changes* out) {
  auto* j = doc.impl()->journal.get();
  out->whole = false;
  out->changed.clear();
  if (!j || (!j->whole && j->changed.empty())) return false;
  out->whole = j->whole;
  out->changed.assign(j->changed.begin(), j->changed.end());
  j->whole = false;
  j->changed.clear();
  return true;
}

std::vector<SheetText> StyleSheetTexts(const Document& doc) {
  std::vector<SheetText> r;
  for (auto& p : doc.impl()->sheet_texts) r.push_back({*p.text, p.base});
  return r;
}

}  // namespace journal
}  // namespace htmlayout
