#pragma once
// "AppendHandleWindow" (追加处理): the text of a handling note for a service case, with
// three quick phrases. Run modally with the address of the caller's std::wstring, which
// gets the note on 确定 (result 1); 2 on cancel or without a parameter. The caller
// stamps and stores the note.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

namespace append_handle {

// A phrase's button caption: its first three characters and "..." when longer,
// "(待启用)" when it is not set up.
std::wstring PhraseCaption(const std::wstring& phrase);

}  // namespace append_handle

class CAppendHandleWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadPhrases();
  void OnSave();
  void OnCancel();
  void OnSetPhrases();
  void OnPhrase(const htmlayout::dom::element& button);

  std::wstring* note_ = nullptr;
};
