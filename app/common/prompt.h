#pragma once
// Asking the user for one value: a line or several lines of text, or a choice from a
// list that a catalog statement fills; and running the text view and picture preview.
// Each runs its window modally and reports success only when the user confirmed.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

// The value of "nTextArea".
enum PromptMode {
  kPromptLine = 0,
  kPromptArea = 1,
  kPromptLine2 = 2,
  kPromptListWithDefault = 3,
  kPromptList = 4
};

class CFeedBackWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  bool CanClose() override;

 private:
  void OnSave();
  void OnCancel();

  json::value* params_ = nullptr;  // the caller's, not owned
  json::value own_;                // stands in when opened without one
  int mode_ = 0;
  std::wstring listKey_;
};

// Null texts count as empty. `result` changes only when the function returns true.
bool PromptText(std::wstring& result, const wchar_t* hint, win::HWND parent, const wchar_t* title,
                const wchar_t* defaultText, int mode, const wchar_t* tip);
// mode 3 or 4; `listKey` a catalog key (or SQL) whose rows fill the list; `useId`
// is handed to the list's bind when non-zero. The answer is -1 when nothing is chosen.
bool PromptSelect(int& result, const wchar_t* hint, win::HWND parent, const wchar_t* title, int defaultValue,
                  int mode, const wchar_t* listKey, int useId);
// The text view; an editable text takes the edited text back.
bool ShowExpandEdit(std::wstring& text, win::HWND parent, bool readonly);
