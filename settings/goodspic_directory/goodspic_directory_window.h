#pragma once
// "GoodsPicDirectoryWindow": the workstation's goods-picture folder (local config key
// setting_goodspic_directory), accepted only when a file can be written there. Answers
// 1 after a save; the picture cache takes the folder at once.
#include <string>

#include "app/registry/window_classes.h"

namespace goods_pictures {

// Longest folder text accepted, in UTF-8 bytes (PATH_MAX).
constexpr std::size_t kMaxFolderBytes = 4096;
// Writes "test" to the file ".data" in the folder; false when it cannot be created or
// written. The file stays.
bool FolderWritable(const std::wstring& folder);

}  // namespace goods_pictures

class CGoodsPicDirectoryWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
};
