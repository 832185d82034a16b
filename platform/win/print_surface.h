#pragma once
// The drawing surface of a printer DC, for the print renderer. Kept apart from
// printer.h so that only drawing code sees cairo.
#include "platform/win/printer.h"

typedef struct _cairo cairo_t;

namespace win {

// The page being printed (between StartPage and EndPage): one user unit is one
// device unit and the origin is the paper's top left. Null outside a page.
cairo_t* PrinterPage(HDC dc);

}  // namespace win
