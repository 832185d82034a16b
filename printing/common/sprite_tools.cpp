/*
 * Small mouse and key helpers for template canvases, which return false so that other handlers
 * still get the event.
 */
#include "printing/common/sprite_tools.h"

namespace {
constexpr unsigned kSpriteDeleteKey = 46;
}

bool BeginToolDrag(const htmlayout::dom::element& tool, const htmlayout::MOUSE_PARAMS& p, SpriteGrab& grab) {
  if (!tool) return false;
  const htmlayout::Rect box = tool.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
  // Both positions are document coordinates: a pointer at 130 on a tool starting at 100 gives 30.
  grab.x = p.pos_document.x - box.left;
  grab.y = p.pos_document.y - box.top;
  return false;
}

bool DeleteFocusedSprite(const htmlayout::dom::element& root, const htmlayout::KEY_PARAMS& p) {
  if (p.key_code != kSpriteDeleteKey || !root) return false;
  if (htmlayout::dom::element e = root.find_first(L"#panel > .sprite:focus")) e.destroy();
  return false;
}
