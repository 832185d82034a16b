#pragma once
// "WelcomeWindow": the welcome tab the main window opens at start, one picture chosen
// by the account's setting or the service's dictionary, else the page's own.
#include <string>
#include <utility>
#include <vector>

#include "app/registry/window_classes.h"

class CWelcomeWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;

  // The dictionary's key for a database of that version.
  static const char* DictionaryKey(int version);
  // The picture of the rows (ValType 2 the account's, 1 the dictionary's) in the order
  // read, trimmed; empty when the page keeps its own.
  static std::wstring ChoosePicture(const std::vector<std::pair<int, std::wstring>>& rows);
  // Whether a reference may reach the picture cache: a bare name or an http(s) address.
  static bool IsPictureReference(const std::wstring& ref);
};
