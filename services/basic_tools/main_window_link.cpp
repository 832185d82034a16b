/*
 * Answers the areas' questions by calling through one shared table of function pointers. Each
 * pointer is tested before its call, so a default table gives false or a null element.
 */
#include "services/basic_tools/main_window_link.h"


namespace BasicTools {

namespace {
MainWindowCalls g_calls;
}  // namespace

void SetMainWindowCalls(const MainWindowCalls& calls) { g_calls = calls; }

bool OpenMainTab(const char* name, const std::wstring& tabId, const std::wstring& caption) {
  return g_calls.openTab && g_calls.openTab(name, tabId, caption);
}

htmlayout::dom::element MainMenuItem(const std::wstring& id) {
  if (!g_calls.root || id.empty()) return {};
  const htmlayout::dom::element root = g_calls.root();
  // The id goes in quoted, so its characters are not read as selector syntax.
  return root ? root.find_first(L"[id=" + htmlayout::dom::QuoteSelectorValue(id) + L"]") : htmlayout::dom::element();
}

bool MayOpenMainMenuItem(const htmlayout::dom::element& item) {
  return g_calls.mayOpenMenuItem && g_calls.mayOpenMenuItem(item);
}

}  // namespace BasicTools
