#pragma once
// The half of the display that knows no toolkit: how an engine document is shown in
// a web view (element trees, style sheets, the operations that keep the view in step)
// and how the view's page messages become simulated input. The engine's document
// stays the one source of truth; the view only ever shows it.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/htmlayout/dom.h"

namespace qvdisplay {

using htmlayout::Document;
using htmlayout::dom::element;

// An element as the view's bridge builds it: [tag, {attributes}, child...] where a
// child is such an array or a text. "$value" and "$checked" are properties of native
// controls rather than attributes. Page scripts, `on*` attributes and style elements
// never reach the view; urls other than app: and barcode: (and local pictures, see
// kLocalFileScheme) are dropped.
nlohmann::json ElementTree(const element& e);
nlohmann::json ElementAttributes(const element& e);
// The view's scheme for local files (the picture cache, a print component's previews).
// A `file:` picture source of the engine reaches the view only as such a url, and only
// when it names a regular file; the back-end serves it only when the mirror named it
// to a view and it holds a picture. No other local url reaches the view.
constexpr const char* kLocalFileScheme = "localfile";
// The views' language. Date and time fields do not read it: they are text fields that
// take a whole typed value, with a calendar of the bridge's own (in Chinese).
constexpr const char* kViewDateLanguage = "en-SE";
// An absolute path of a regular file, without "." or ".." segments.
bool LocalFileAllowed(const std::string& path);
// The picture a view's local-file url names, with its type; false when the mirror gave
// no view that url, or the file is gone, not a regular file or no picture.
bool LoadLocalPicture(const std::string& url, std::string* bytes, std::string* mime);
// Whether the view shows the element as a native text field whose value the user edits.
bool IsNativeTextControl(const element& e);

// Style sheets in the engine's dialect -> standard CSS for the view. @import is
// inlined through the document's loaders, urls are made absolute.
std::string TranslateStyleSheet(const std::wstring& css, const std::wstring& base, const Document* doc);
// One declaration block (a style attribute), translated the same way.
std::string TranslateDeclarations(const std::wstring& decls, const std::wstring& base);
// The whole page's sheets: master sheets, the engine's own rules, page sheets.
std::string PageStyleSheet(const Document& doc);

// List tables (`table.listview`) with more rows than this are shown through the
// engine's row window: the rows in view between two spacers that stand for the others.
constexpr unsigned kWindowedRowsFrom = 200;
// Whether the view shows the element through its row window.
bool IsWindowedList(const element& e);

// What the view has, per document.
struct MirrorState {
  bool ready = false;      // the view's page is loaded and its bridge listens
  bool pageSent = false;   // the view holds this page
  bool framed = false;     // the window manager draws the window's title bar (set by the back-end)
  unsigned focusUid = 0;   // focus as the view last heard it
  unsigned selectedUid = 0;  // the field whose whole text the view has selected, as far as we know
  std::size_t cssHash = 0;
  struct Edit {
    std::wstring viewValue;  // text the view's field holds, as far as we know
    long long serial = 0;    // last edit of the view that reached the engine
    std::size_t attrs = 0;   // hash of the attributes the view holds (typing changes none)
    // selection the view's field holds (wide characters), as far as we know; none
    // known after the view typed or took a new text
    std::pair<std::size_t, std::size_t> viewRange{std::size_t(-1), std::size_t(-1)};
  };
  std::map<unsigned, Edit> edits;  // native text fields by uid
  std::map<unsigned, htmlayout::RowWindow> windows;  // windowed lists by uid: rows the view holds
  std::map<unsigned, std::vector<unsigned>> heldRows;  // and those rows' uids, sorted
  // date and time fields whose typed text the engine refused: the view gets their value back
  std::vector<unsigned> refusedFields;
  // text fields whose new text the engine refused (its `filter`): the view gets the text back
  std::vector<unsigned> refusedEdits;
  // what the back-end tells the user of the last refusal (empty: nothing to tell)
  std::wstring refusal;
};

// Operations that bring the view up to date with the document's journal; an empty
// array when nothing is to be sent. The journal must be enabled.
nlohmann::json BuildOps(Document& doc, MirrorState& state);
// The same as the JSON text of that array ("[]" when nothing is to be sent), written
// as it is made: what the back-end sends.
std::string BuildOpsText(Document& doc, MirrorState& state);

// One message from the view's bridge, handed to the engine through the simulated
// input. Returns false for a message that is not understood or whose element is gone.
bool ApplyViewMessage(Document& doc, MirrorState& state, const nlohmann::json& msg);

// The bridge: a user script run in the view's page before anything else.
const char* BridgeScript();
// The view's empty page into which the mirror is built.
const char* ShellPage();

}  // namespace qvdisplay
