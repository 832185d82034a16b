#pragma once
// Engine internals shared by the DOM, parser, selector and cascade sources.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"

namespace htmlayout {

namespace css {
struct SelectorList;
struct StyleSheet;
struct Declaration {
  std::wstring name;  // lower-case
  std::wstring value;
  bool important = false;
};
std::vector<Declaration> ParseDeclarations(std::wstring_view text);
std::shared_ptr<StyleSheet> ParseStyleSheet(std::wstring_view text, const Document* doc,
                                            const std::wstring& base, int depth = 0);
struct ComputedStyle {
  unsigned gen = 0, master_gen = 0;
  std::wstring set_name;                 // style set in force
  const dom::Node* set_owner = nullptr;  // the element that owns it
  std::map<std::wstring, std::wstring> props;
  std::vector<std::wstring> behaviors;
  std::wstring inline_src;  // style attribute text the cached inline declarations came from
  std::vector<Declaration> inline_decls;
  // what decides behaviors only (cheaper; used to attach behaviors)
  unsigned light_gen = 0, light_master_gen = 0;
  std::vector<std::wstring> light_behaviors;
  std::wstring light_set;
  const dom::Node* light_owner = nullptr;
};
const ComputedStyle& Computed(dom::Node* n);
const ComputedStyle& ComputedLight(dom::Node* n);
}  // namespace css

namespace dom {

struct Expando {
  const void* key;
  void* data;
  void (*finalizer)(void*);
};

struct HandlerSlot {
  event_handler* h = nullptr;
  unsigned serial = 0;
  std::string behavior;  // name when attached from the style; empty for code
  bool owned = false;    // made for this element by a factory; deleted on detach
};

struct Node {
  int refs = 0;
  std::vector<HandlerSlot> handlers;
  bool has_rect = false;
  Rect rect;
  bool text_node = false;
  std::wstring tag;  // lower-case; empty for text nodes
  std::wstring text;
  std::vector<std::pair<std::wstring, std::wstring>> attrs;
  std::vector<Node*> kids;  // elements and text nodes
  Node* parent = nullptr;
  DocumentImpl* doc = nullptr;
  unsigned state = 0;
  unsigned uid = 0;
  std::vector<Expando> expandos;
  std::vector<std::pair<std::wstring, std::wstring>> runtime_style;
  std::unique_ptr<css::ComputedStyle> style;
};

void AddRef(Node* n);
void Release(Node* n);
Node* NewNode(DocumentImpl* doc, bool text, std::wstring_view tag_or_text);
void AppendChild(Node* parent, Node* child);  // child must be free
void RemoveChild(Node* child);                // keeps the node alive only through refs
void Touch(DocumentImpl* doc);                // a change of the tree or of attributes
void TouchStyle(DocumentImpl* doc);           // a change of states or styles only
void Dirty(Node* n);                          // its subtree may need other behaviors
std::wstring SerializeChildren(const Node* n);
bool IsPreformatted(const Node* n);
std::wstring_view AttrOf(const Node* n, std::wstring_view name, bool* found);

bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
std::wstring LowerAscii(std::wstring_view s);

}  // namespace dom

// Parses markup into children of `parent`. include elements are resolved through the
// document's loader; the loaded page's style sheets are collected like the page's own.
// Relative urls resolve against base_url (the document's when empty).
void ParseInto(dom::Node* parent, std::wstring_view html, const Document* doc, int include_depth = 0,
               const std::wstring& base_url = L"");
// Style sheet texts found while parsing (style elements, linked sheets), in page order.
struct PendingSheet {
  std::wstring text;
  std::wstring base;
};

struct DocumentImpl {
  Document* owner = nullptr;
  dom::Node* root = nullptr;
  LoadCallback loader;
  std::wstring base_url;
  std::wstring media = L"screen";
  unsigned gen = 1;           // any change that may affect styles
  unsigned tree_gen = 1;      // changes of the tree or of attributes
  unsigned ids_want_gen = 0;  // tree_gen of the last id lookup (index built on the second)
  unsigned ids_gen = 0;       // tree_gen the id index was built for
  std::unordered_map<std::wstring, std::vector<dom::Node*>> ids;  // in document order
  unsigned next_uid = 1;
  std::unordered_map<unsigned, dom::Node*> nodes;        // every live node of this document
  std::vector<std::shared_ptr<css::StyleSheet>> sheets;  // page sheets then appended ones
  std::vector<PendingSheet> pending;                     // collected by the parser

  // behaviors to bring up to date: everything, or the subtrees of changed elements
  bool sync_all = true;
  std::vector<dom::element> dirty;
  unsigned synced_master_gen = 0;
  bool syncing = false;
  dom::element focus, capture, hover;
  std::vector<dom::HandlerSlot> window_handlers;
  struct Posted {
    dom::element target;
    BEHAVIOR_EVENT_PARAMS p;
  };
  std::vector<Posted> posted;
  struct Timer {
    dom::element e;
    uintptr_t id;
    unsigned interval;
    uint64_t due;
  };
  std::vector<Timer> timers;
  ClockFn clock;
  BehaviorResolver resolver;
  int view_w = 800, view_h = 600;
  std::function<void(const dom::element&)> create_control;
  // popups shown for an owner that is not their parent: (popup, owner)
  std::vector<std::pair<dom::element, dom::element>> popups;
  // Kept only while a display mirrors this document (journal.h).
  struct Journal {
    bool whole = true;                               // everything is new (page loaded)
    std::unordered_map<unsigned, unsigned> changed;  // uid -> journal::Kind bits
  };
  std::unique_ptr<Journal> journal;
  std::vector<PendingSheet> sheet_texts;  // page and appended sheets as written, in order
};

namespace dom {
void NoteChange(Node* n, unsigned kind);
// Records a change for the display mirror; nothing unless one is attached.
inline void Note(Node* n, unsigned kind) {
  if (n && n->doc && n->doc->journal) NoteChange(n, kind);
}
}  // namespace dom

namespace ev {
unsigned NextSerial();
void DetachAll(dom::Node* n);  // detach notices to every handler of the node
// Dispatch of the routed groups (sinking then bubbling, then window handlers).
bool Route(dom::Node* target, unsigned group, unsigned* cmd, void* prm);
// Own handlers only (method calls, timers, size), then window handlers when asked.
bool Direct(dom::Node* n, unsigned group, void* prm, bool window_too);
void InitControls(dom::Node* root);  // states from markup: selected, checked, disabled...
}  // namespace ev

}  // namespace htmlayout
