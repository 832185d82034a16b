#pragma once
// "ApiDownloadResultWindow" (查看下载结果, a dialog): the outcome of one shop's last goods
// download: its platform items counted by download and match state, each group
// exported to a spreadsheet, the unmatched items opened in "ApiGoodsImportWindow",
// and every unmatched item turned into system goods in one server call. Parameter: a
// pointer to the shop id (int).
#include <string>

#include "app/registry/window_classes.h"

class CApiDownloadResultWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  enum class Group { kDownloaded, kFailed, kMatched, kPartlyMatched, kNotMatched };
  // The export statement of a group (the shop bound as its one value) and its captions.
  static std::string ExportSql(Group group);
  static std::wstring ExportCaptions(Group group);

 private:
  void Refresh();
  void Export(Group group);
  void OnExportDownloaded() { Export(Group::kDownloaded); }
  void OnExportFailed() { Export(Group::kFailed); }
  void OnExportMatched() { Export(Group::kMatched); }
  void OnExportPartlyMatched() { Export(Group::kPartlyMatched); }
  void OnExportNotMatched() { Export(Group::kNotMatched); }
  void OnGotoImport();
  void OnImportNewGoods();

  int shopId_ = 0;
};
