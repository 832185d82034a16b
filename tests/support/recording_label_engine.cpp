#include "support/recording_label_engine.h"

#include <algorithm>
#include <memory>

namespace qvtest {

class RecordingLabelEngine::Format : public LabelFormat {
 public:
  Format(RecordingLabelEngine* owner, int index) : o_(owner), index_(index) {}

  int Title(std::wstring* title) override {
    o_->calls.push_back(L"title " + std::to_wstring(index_));
    *title = o_->titles[index_ - 1];
    return title->empty() ? kLabelFailed : kLabelOk;
  }
  int SetPrinter(const std::wstring& printer) override {
    o_->calls.push_back(L"printer " + printer);
    if (!o_->printers.empty() && std::find(o_->printers.begin(), o_->printers.end(), printer) == o_->printers.end())
      return kLabelFailed;
    printer_ = printer;
    return kLabelOk;
  }
  int UseNoDatabase() override {
    o_->calls.push_back(L"no database");
    return o_->failUseDatabase ? kLabelFailed : kLabelOk;
  }
  int SetNamedSubStringValue(const std::wstring& name, const std::wstring& value) override {
    o_->calls.push_back(L"value " + name + L"=" + value);
    pending_.values.emplace_back(name, value);
    return kLabelOk;
  }
  int SetIdenticalCopies(int copies) override {
    o_->calls.push_back(L"copies " + std::to_wstring(copies));
    ++o_->sets_;
    if (o_->sets_ == o_->failCopiesAtSet) return kLabelFailed;
    pending_.copies = copies;
    return kLabelOk;
  }
  int PrintOut() override {
    o_->calls.push_back(L"print");
    if (o_->sets_ == o_->failPrintAtSet) return kLabelFailed;
    pending_.format = index_;
    pending_.printer = printer_;
    o_->printed.push_back(std::move(pending_));
    pending_ = {};
    return kLabelOk;
  }

 private:
  RecordingLabelEngine* o_;
  int index_;
  std::wstring printer_;
  PrintedSet pending_;
};

class RecordingLabelEngine::Engine : public LabelEngine {
 public:
  explicit Engine(RecordingLabelEngine* owner) : o_(owner) {}
  int FormatCount(int* count) override {
    o_->calls.push_back(L"count");
    if (o_->failFormats) return kLabelNoObject;
    *count = static_cast<int>(o_->titles.size());
    return kLabelOk;
  }
  int GetFormat(int index, std::unique_ptr<LabelFormat>* format) override {
    o_->calls.push_back(L"format " + std::to_wstring(index));
    if (index < 1 || index > static_cast<int>(o_->titles.size()) || o_->missingFormats.count(index))
      return kLabelNoObject;
    *format = std::make_unique<Format>(o_, index);
    return kLabelOk;
  }

 private:
  RecordingLabelEngine* o_;
};

RecordingLabelEngine::RecordingLabelEngine() {
  previous_ = SetLabelEngineConnector([this]() -> std::unique_ptr<LabelEngine> {
    calls.push_back(L"attach");
    ++attaches;
    if (!running) return nullptr;
    return std::make_unique<Engine>(this);
  });
}

RecordingLabelEngine::~RecordingLabelEngine() { SetLabelEngineConnector(std::move(previous_)); }

int RecordingLabelEngine::Count(const std::wstring& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace qvtest
