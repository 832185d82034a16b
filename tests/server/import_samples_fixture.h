#pragma once
// Imports of the sample sheets in server/demo-imports/ on the private MariaDB: the
// file is chosen by name, its columns are preset by their headings, and the error
// list a run leaves is read and closed.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "services/list_import/import_excel.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {

// The choices of a user who picks the file `path()` names (its first sheet) and keeps
// the columns preset by their headings; a required column without one cancels.
inline ListImport::ImportChoices PresetImportChoices(std::function<std::string()> path) {
  ListImport::ImportChoices c;
  c.selectFile = [path](win::HWND, const std::wstring&, std::wstring* chosen, int* sheet) {
    *chosen = qv::Utf8ToWide(path());
    *sheet = 0;
    return true;
  };
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  return c;
}

class ImportSamplesOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    ServeWorkerSessions();
    ListImport::SetImportChoices(
        PresetImportChoices([this] { return std::string(QV_SOURCE_DIR) + "/server/demo-imports/" + sample; }));
  }
  void TearDown() override {
    ListImport::SetImportChoices({});
    AdminOnServer::TearDown();
  }
  // The rows of the open error list (cells joined by "***"), closing the windows.
  static std::vector<std::wstring> TakeErrorRows() {
    std::vector<std::wstring> rows;
    win::PumpUntilIdle();
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      if (win::GetWindowTextW(w->hwnd()) == L"错误列表")
        for (const auto& tr : qvtest::Find(w, L"#list").select_all(L"tr")) {
          std::wstring line;
          for (unsigned c = 0; c < tr.children_count(); ++c) line += (c ? L"***" : L"") + tr.child(c).text();
          rows.push_back(line);
        }
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    return rows;
  }
  static bool Has(const std::vector<std::wstring>& rows, const std::wstring& line) {
    return std::find(rows.begin(), rows.end(), line) != rows.end();
  }

  std::string sample;
  qvtest::ScriptedResponder boxes;
};

}  // namespace qvtest
