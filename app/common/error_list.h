#pragma once
// The rows a batch operation refused, shown as a table the user can export.
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CErrorList {
 public:
  explicit CErrorList(std::wstring title = {}) : Title(std::move(title)) {}

  void SetHeaderText(std::wstring text) { Header = std::move(text); }
  // The first two captions always make columns; empty later ones are skipped.
  void SetHeader(const std::wstring& c1, const std::wstring& c2, const std::wstring& c3 = {},
                 const std::wstring& c4 = {}, const std::wstring& c5 = {}, const std::wstring& c6 = {},
                 const std::wstring& c7 = {}, const std::wstring& c8 = {});
  void AddRow(const std::wstring& c1, const std::wstring& c2, const std::wstring& c3 = {},
              const std::wstring& c4 = {}, const std::wstring& c5 = {}, const std::wstring& c6 = {},
              const std::wstring& c7 = {}, const std::wstring& c8 = {});
  // An empty text adds nothing.
  void AddLine(const std::wstring& text);

  std::wstring Title;
  std::wstring Header;             // captions joined by "***"
  std::vector<std::wstring> Rows;  // cells joined by "***", one table line each
};

// Cells of a joined line.
std::vector<std::wstring> SplitErrorListLine(const std::wstring& line);

class CErrorListWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void BuildPage(const CErrorList& report);
  void OnExport();
  bool OnKey(const htmlayout::dom::element& he, void* params);

  htmlayout::dom::element list_;
};

// Opens a window of its own for the report, in front of the others; the report is
// copied.
void ShowErrorList(const CErrorList& report, win::HWND parent);
