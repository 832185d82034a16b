#pragma once
// What changed in a document since a display last looked at it. Nothing is kept
// until a display asks (Enable), so headless documents pay one pointer test per change.
#include <string>
#include <utility>
#include <vector>

#include "platform/htmlayout/dom.h"

namespace htmlayout::journal {

enum Kind : unsigned {
  TREE = 1,   // children or text of the element changed
  ATTRS = 2,  // its attributes or styles set by code
  STATE = 4,  // its state bits
};

struct Changes {
  bool whole = false;  // the page was loaded again: everything is new
  // (uid, Kind bits) in no particular order; elements that left the page are included
  std::vector<std::pair<unsigned, unsigned>> changed;
};

void Enable(Document& doc);
void Disable(Document& doc);
bool IsEnabled(const Document& doc);
// Hands over and clears what was recorded; false when nothing changed.
bool Take(Document& doc, Changes* out);
// The display now holds what it was sent, made of the nodes the document has made so
// far: a node made later reaches it only within the node it was put in, whose change
// is recorded, so the later node's own changes are not.
void NoteSent(Document& doc);
// While a display writes what it sends: the cells of rows that waited, made as they are
// written, are no change the display must be sent again (it holds the rows as written,
// and no display holds a row's cells unmade).
class Writing {
 public:
  explicit Writing(Document& doc);
  ~Writing();
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;

 private:
  Document& doc_;
};

struct SheetText {
  std::wstring text;
  std::wstring base;  // url the sheet's own urls resolve against
};
// The page's style sheets and those appended by code, as written, in cascade order.
std::vector<SheetText> StyleSheetTexts(const Document& doc);
// The master style sheets, as written.
std::vector<std::wstring> MasterStyleSheetTexts();

// Called by element::update(true) for documents a display mirrors.
using RenderNowHook = void (*)(Document& doc);
void SetRenderNowHook(RenderNowHook hook);

}  // namespace htmlayout::journal
