#pragma once
// What the positioned-element template designers (label, waybill) share: where a tool
// was grabbed, so its copy lands under the pointer as it was held, and removing the
// focused canvas element with the Delete key. Both let the event go on.
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"

struct SpriteGrab {
  int x = 0, y = 0;  // pointer less the tool's top-left corner, in pixels
};

// Mouse-down on a toolbox element: keeps the offset in `grab`. Returns false.
bool BeginToolDrag(const htmlayout::dom::element& tool, const htmlayout::MOUSE_PARAMS& p, SpriteGrab& grab);
// Key-down on the canvas: Delete removes the element matching "#panel > .sprite:focus"
// under `root`. Returns false.
bool DeleteFocusedSprite(const htmlayout::dom::element& root, const htmlayout::KEY_PARAMS& p);
