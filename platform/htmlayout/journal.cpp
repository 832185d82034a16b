#include "platform/htmlayout/journal.h"

#include "platform/htmlayout/impl.h"

namespace htmlayout {

namespace dom {
void NoteChange(Node* n, unsigned kind) {
  auto& j = *n->doc->journal;
  if (j.whole || j.quiet) return;
  // made after the display's last update: no display holds it (see NoteSent)
  if (j.sent_below && n->uid >= j.sent_below) return;
  for (int i = 0; i < 2; ++i)
    if (j.recent_kinds[i] && j.recent_uid[i] == n->uid && (j.recent_kinds[i] | kind) == j.recent_kinds[i]) return;
  // A flood of changes (a table filled row by row) is cheaper to send as one page.
  if (j.changed.size() >= 20000) {
    j.whole = true;
    j.changed.clear();
    j.recent_kinds[0] = j.recent_kinds[1] = 0;
    return;
  }
  unsigned& kinds = j.changed[n->uid];
  kinds |= kind;
  // the older of the two makes room
  const int at = j.recent_uid[0] == n->uid ? 0 : j.recent_uid[1] == n->uid ? 1 : j.recent_next;
  if (at == j.recent_next) j.recent_next ^= 1;
  j.recent_uid[at] = n->uid;
  j.recent_kinds[at] = kinds;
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

void NoteSent(Document& doc) {
  if (auto* j = doc.impl()->journal.get()) j->sent_below = doc.impl()->next_uid;
}

Writing::Writing(Document& doc) : doc_(doc) {
  if (auto* j = doc_.impl()->journal.get()) j->writing = true;
}
Writing::~Writing() {
  if (auto* j = doc_.impl()->journal.get()) j->writing = false;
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
  j->recent_kinds[0] = j->recent_kinds[1] = 0;
  return true;
}

std::vector<SheetText> StyleSheetTexts(const Document& doc) {
  std::vector<SheetText> r;
  for (auto& p : doc.impl()->sheet_texts) r.push_back({*p.text, p.base});
  return r;
}

}  // namespace journal
}  // namespace htmlayout
