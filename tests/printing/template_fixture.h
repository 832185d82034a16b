#pragma once
// The print-centre settings windows over the dti test peer's SQLite tables: two
// logistics companies with their own waybill layouts, named waybill and
// delivery-note templates, and goods-summary groups with their conditions.
#include <functional>
#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "services/field_transform/transforms.h"
#include "support/stand_in_windows.h"
#include "tests/services/export_fixture.h"

namespace qvtest {

inline const char* kPrintCentreTables = R"(
drop table g_cfg_logisticlist;
create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY AUTOINCREMENT, LogisticName VARCHAR(255),
  bBlockUp TINYINT DEFAULT 0, BillData TEXT, billStyle VARCHAR(255) DEFAULT '', OrderPos INT DEFAULT 0);
create table g_cfg_logistictemplate(TemplateID INTEGER PRIMARY KEY AUTOINCREMENT, LogisticID INT DEFAULT 0,
  bBlockUp TINYINT DEFAULT 0, BillData TEXT, BillStyle VARCHAR(255) DEFAULT '', TemplateName VARCHAR(255) DEFAULT '');
create table g_cfg_sendbilltemplate(TemplateID INTEGER PRIMARY KEY AUTOINCREMENT, bBlockUp TINYINT DEFAULT 0,
  BillData TEXT, TemplateName VARCHAR(255) DEFAULT '');
create table g_cfg_simplegoodsclass(ClassID INTEGER PRIMARY KEY AUTOINCREMENT, bBlockUp TINYINT DEFAULT 0,
  ClassCondition VARCHAR(255) DEFAULT '', ClassName VARCHAR(255) DEFAULT '');
create table g_cfg_simplegoodstype(TypeID INTEGER PRIMARY KEY AUTOINCREMENT, ClassID INT DEFAULT 0, Data TEXT,
  Statement VARCHAR(255) DEFAULT '', TypeName VARCHAR(255) DEFAULT '');
)";

// The rows every case starts from; run again, it puts them back.
inline const char* kPrintCentreRows = R"(
delete from g_cfg_logisticlist;
delete from g_cfg_logistictemplate;
delete from g_cfg_sendbilltemplate;
delete from sqlite_sequence;
insert into g_cfg_logisticlist(LogisticID, LogisticName, BillData, billStyle) values
  (3, '顺丰速运', '{"width":100,"sprites":[]}', 'sf.jpg'), (4, '圆通速递', '{"width":90}', 'yt.jpg');
insert into g_cfg_logistictemplate(TemplateID, LogisticID, bBlockUp, BillData, BillStyle, TemplateName) values
  (1, 3, 0, '{"a":1}', 'sf.jpg', 'A50大'), (2, 3, 1, '{"b":2}', 'sf2.jpg', '标准'),
  (3, 4, 0, '{"c":3}', 'yt.jpg', '标准-副本'), (4, 4, 0, '{"d":4}', 'yt.jpg', 'Z5x0');
insert into g_cfg_sendbilltemplate(TemplateID, bBlockUp, BillData, TemplateName) values
  (1, 0, '{"page":1}', '默认'), (2, 0, '{"page":2}', 'B50x'), (3, 1, '{"page":3}', '默认-副本');
)";

class PrintCentreTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kPrintCentreTables);
    db_.Exec(kPrintCentreRows);
  }

  // Runs the window modally; `act` runs inside it once it is open, and a window the
  // step left open is closed so a failed step cannot hang the modal loop.
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      act(w);
      if (w && FirstOpenWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, param, nullptr);
  }

  // The answers of the next text prompts, in order; `cancel` cancels every prompt.
  void AnswerPrompts(std::vector<const wchar_t*> answers, bool cancel = false) {
    answers_ = std::move(answers);
    prompts_.clear();
    standIns.Register("FeedBackWindow", cancel ? 2 : 1, [this](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      prompts_.push_back(m->get_item("title").to_string() + L"|" + m->get_item("hint").to_string() + L"|" +
                         m->get_item("default").to_string());
      const size_t i = prompts_.size() - 1;
      if (i < answers_.size()) m->set_item("feedback", json::value(answers_[i]));
    });
  }

  // The data rows of a list as "id:name" joined by "|".
  static std::wstring Names(const htmlayout::dom::element& list, const wchar_t* field = L"TemplateName") {
    std::wstring out;
    for (const htmlayout::dom::element& row : list.select_all(L"tr[rec_id]")) {
      if (!out.empty()) out += L'|';
      const htmlayout::dom::element cell = row.find_first((std::wstring(L"[field=") + field + L"]").c_str());
      out += row.get_attribute(L"rec_id", L"") + L":" + (cell ? cell.text() : L"?");
    }
    return out;
  }
  static htmlayout::dom::element Row(const htmlayout::dom::element& list, int id) {
    return list.find_first((L"tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  std::vector<std::string> SqlHolding(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& r : Requests())
      if (r.sql.find(part) != std::string::npos) {
        std::string s = r.sql;
        for (const std::string& u : r.UseTexts()) s += " [" + u + "]";
        out.push_back(s);
      }
    return out;
  }

  StandInWindows standIns;
  std::vector<const wchar_t*> answers_;
  std::vector<std::wstring> prompts_;
};

}  // namespace qvtest
