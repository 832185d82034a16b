#pragma once
// The SKU list on the private MariaDB with the demo data, opened by name and driven
// as a user would; editors and list windows it runs are stand-ins the test answers.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "picker_fixture.h"
#include "services/list_import/import_excel.h"
#include "support/stand_in_windows.h"

namespace qvtest {

class SpecListOnServer : public PickerOnServer {
 protected:
  static constexpr const char* kWindow = "GoodsSpecWindow";
  // The list window Open runs; other goods lists set their own.
  const char* window_ = kWindow;

  void TearDown() override {
    ListImport::SetImportChoices({});
    standIns_.reset();
    PickerOnServer::TearDown();
  }

  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#spec_list"); }
  static int Total(htmlayout::CCoolWindow* w) { return List(w).get_attribute_int(L"total_count_value", -1); }

  // Runs the list modally; windows it left open (lists, error lists) are closed after.
  // The list is the only window when the act starts; windows the act opens may sort
  // before it among the open windows, so it is closed by its own handle.
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    const int result = RunWindowModalByName(window_, nullptr, nullptr, nullptr);
    win::PumpUntilIdle();
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    return result;
  }

  // Brings the side panel holding `e` to the front, as a click on its tab does.
  static void ShowPanelOf(htmlayout::CCoolWindow* w, const htmlayout::dom::element& e) {
    for (htmlayout::dom::element p = e; p; p = p.parent()) {
      const wchar_t* name = p.get_attribute(L"name");
      if (!name || p.tag() == L"option") continue;
      if (!p.has_attribute(L"selected")) {
        EXPECT_TRUE(htmlayout::input::Click(Find(w, (L"[panel=\"" + std::wstring(name) + L"\"]").c_str())));
      }
      return;
    }
  }
  // An item of one of the window's menu buttons, as a user picks it.
  static void PickMenu(htmlayout::CCoolWindow* w, const wchar_t* button, const wchar_t* item) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, button)));
    EXPECT_TRUE(htmlayout::input::Click(Find(w, item))) << qv::WideToUtf8(item);
    qvview::Pump();
  }

  StandInWindows& StandIns() {
    if (!standIns_) standIns_ = std::make_unique<StandInWindows>();
    return *standIns_;
  }

  // Requests whose statement holds `part`, as the server got them.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }
  std::size_t SentCount(const std::string& part) { return Sent(part).size(); }

  // Active SKUs as the list defines them.
  int ActiveSkus() {
    return std::stoi(Column("SELECT COUNT(*) FROM g_goods_goodsspec gs JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID "
                            "WHERE gs.bBlockUp=0 AND g.bBlockUp=0 AND g.bFit=0")
                         .at(0));
  }

  // The import dialog reads `file` with its columns preset by their headings.
  void ImportFile(const std::string& file) {
    ListImport::ImportChoices c;
    c.selectFile = [file](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide(file);
      *sheet = 0;
      return true;
    };
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return missing.empty();
    };
    ListImport::SetImportChoices(c);
  }
  void CancelImport() {
    ListImport::ImportChoices c;
    c.selectFile = [](win::HWND, const std::wstring&, std::wstring*, int*) { return false; };
    ListImport::SetImportChoices(c);
  }

 private:
  std::unique_ptr<StandInWindows> standIns_;
};

}  // namespace qvtest
