#pragma once
// "GoodsPicSelectWindow": where a goods or SKU picture comes from: a typed network
// address, a file inside the goods-picture folder, or an uploaded local file. Run
// modally by the goods and SKU editors with the address of a json::value map; on
// result 1 it holds "picSrc" (address or full path) and "nType" (1 address, 2 file).
#include <filesystem>
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

namespace goods_pic {

// The refusal of a picked file, or empty when it may be used: it must lie inside the
// folder (canonical paths, symlinks resolved, whole components, letter case exact),
// its name below the folder at most 100 characters, its size at most 500 whole KiB.
std::wstring CheckPictureFile(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace goods_pic

class CGoodsPicSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsPicSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
  void ChooseAddress();
  void ChooseLocalFile();
  void ChooseUpload();
  void Finish(const std::wstring& src, int type);

  json::value* choice_ = nullptr;  // the opener's
};
