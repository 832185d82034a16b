#pragma once
// "GoodsDetailWindow" (货品信息): creates or edits one goods. Run modally with the
// address of an int GoodsID (none, or below 1: a new goods). Result 1 after an
// existing goods was saved, 2 otherwise; a new goods keeps the window open.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"
#include "goods/common/goods_picture.h"
#include "platform/htmlayout/events.h"

class CGoodsDetailWindow;

namespace goods_detail {

// One compared input of the form in page order, with its value as loaded.
struct LoadedValue {
  htmlayout::dom::element element;
  std::wstring value;
};

// The value an input is compared by: a drop-down's shown caption, a check box "1" or
// "0", else its value text.
std::wstring CompareText(const htmlayout::dom::element& e);

// The edit-log summary of the inputs whose value differs from the loaded one, in
// page order; "修改货品图片" follows when the picture changed.
std::wstring ChangeText(const std::vector<LoadedValue>& loaded, bool pictureChanged);

// Loads one tab's list the first time it is shown; registered by panel name.
using TabLoader = std::function<void(CGoodsDetailWindow&, const htmlayout::dom::element& list)>;
void RegisterTabLoader(const std::wstring& panel, const std::wstring& listSelector, TabLoader loader);

// A tab's own buttons, menus and rows; true when it handled the event.
using TabEvents = std::function<bool(CGoodsDetailWindow&, const htmlayout::dom::element& he, unsigned group, void* prm)>;
void RegisterTabEvents(const std::string& tab, TabEvents handler);

// Registers a tab from its own source file at start-up.
struct TabRegistration {
  TabRegistration(const std::wstring& panel, const std::wstring& listSelector, TabLoader loader, TabEvents events);
};

}  // namespace goods_detail

class CGoodsDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  int goodsId() const { return goodsId_; }
  int multiSpec() const { return multiSpec_; }
  void setMultiSpec(int v) { multiSpec_ = v; }
  void LoadSkuList();
  void Say(const std::wstring& text, const char* focus = nullptr);

 private:
  void LoadExisting();
  void TakeLoadedValues(bool withRemark);
  void LoadRecord();
  void SetFormLocked(bool locked);
  void SetPlaceholderNumber();
  void OnSaveButton();
  void OnApplyToSpec();
  void OnNewAgain();
  void Reload();
  // false when the save stopped; `apply` leaves the SKU picture and the stock rule out.
  bool Save(bool apply);
  bool SaveInTransaction(bool apply, const std::wstring& number);
  // The log line this save writes in its transaction, for a read back after a lost reply.
  void MarkSaved(int goodsId);
  bool ApplyPricesToSkus();
  void CopyPricesToSkus();
  bool OnClassChanged(const htmlayout::dom::element& he);
  bool OnBrandChanged(const htmlayout::dom::element& he);
  void OnPickClass();
  void OnPickBrand();
  void OnFlag();
  void OnPicture();
  bool OnTab(const htmlayout::dom::element& tab, void* prm);
  void OnCancel();
  void MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p);

  int goodsId_ = 0;
  long long savedLogLine_ = 0;
  int savedGoodsId_ = 0;
  int multiSpec_ = 0;
  bool reloadPending_ = false;
  bool pictureChanged_ = false;
  goods_common::PictureChoice picture_;
  htmlayout::dom::element form_;
  std::vector<goods_detail::LoadedValue> loaded_;
  change_outcome::LoadedRecord record_;  // the stored goods row as the form shows it
};
