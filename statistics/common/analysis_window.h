#pragma once
// What both analysis windows do alike on their page: the query with its columns and
// total row, and the saved groups of tiles and filter values (Type 8 the package
// window's, 9 the order goods window's).
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"
#include "statistics/common/analysis.h"

namespace sta_analysis {

int GroupType(Form form);
// The page's defaults: shipped from today's start up to now.
void SetDefaultRange(CBaseWindow* w);
// The filter bar's controls as the statement reads them.
FilterInput ReadFilter(const CBaseWindow* w, Form form);
// The tiles of the grouping and measures areas, in document order.
void ReadAreas(const CBaseWindow* w, std::vector<std::string>& groups, std::vector<std::string>& measures);
// 开始统计 with the filter read (the order window adds its SKU lists).
// `args` keeps the window's last xbind arguments.
void RunQuery(CBaseWindow* w, Form form, const FilterInput& in, BindArgs& args);
void LoadGroupTags(CBaseWindow* w, Form form);
void SaveGroup(CBaseWindow* w, Form form);
void RestoreGroup(CBaseWindow* w, Form form, const std::wstring& name);
// `del` is a tag's "x" button.
void DeleteGroup(CBaseWindow* w, Form form, const htmlayout::dom::element& del);

}  // namespace sta_analysis

// The rows both windows handle alike: query, export, and the saved groups' save button
// and tags. A window adds its own rows before calling this HandleEvent.
class CAnalysisWindow : public CBaseWindow {
 public:
  ~CAnalysisWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  explicit CAnalysisWindow(sta_analysis::Form form) : form_(form) {}
  // Keeps the tag strip, writes the default range and loads the saved groups.
  void CreateCommon();
  virtual sta_analysis::FilterInput Filter() { return sta_analysis::ReadFilter(this, form_); }

 private:
  void OnQuery();
  void OnExport();
  void OnSaveGroup();
  bool OnRestoreGroup(const htmlayout::dom::element& span, void*);
  bool OnDeleteGroup(const htmlayout::dom::element& del, void*);

  const sta_analysis::Form form_;
  htmlayout::dom::element filterTags_;
  sta_analysis::BindArgs bindArgs_;
};

