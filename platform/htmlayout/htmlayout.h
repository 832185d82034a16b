#pragma once
// The headless HTML engine in one include: documents and elements (dom.h), events,
// behaviors and printing (events.h), simulated input (input.h) and values (value.h).
// The page dialect the engine understands is described in PAGES.md.
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/input.h"
#include "platform/htmlayout/value.h"
