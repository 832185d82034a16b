#pragma once
// What the windows of the areas ask of the main window, which sits above them all: it
// hands its calls over when it is made and takes them back when it goes, so no area
// includes it.
#include <string>

#include "platform/htmlayout/dom.h"

namespace BasicTools {

struct MainWindowCalls {
  // Selects the tab `tabId`, or opens the registered window `name` in a new tab with
  // that id and caption; false when the window cannot be made.
  bool (*openTab)(const char* name, const std::wstring& tabId, const std::wstring& caption) = nullptr;
  // The main window's page root (its menu items live there); none without a main window.
  htmlayout::dom::element (*root)() = nullptr;
  // May the current user open what the main menu item names?
  bool (*mayOpenMenuItem)(const htmlayout::dom::element& item) = nullptr;
};

// Set once by the main window's module; without it every call answers no.
void SetMainWindowCalls(const MainWindowCalls& calls);

// False when there is no main window.
bool OpenMainTab(const char* name, const std::wstring& tabId, const std::wstring& caption);
// The main window's menu item with this id; none without a main window or such an item.
htmlayout::dom::element MainMenuItem(const std::wstring& id);
// May the current user open what the main menu item names? The same check the main
// window makes when an item is chosen: the page only hides items.
bool MayOpenMainMenuItem(const htmlayout::dom::element& item);

}  // namespace BasicTools
