#pragma once
// The goods class and brand trees, one family: the tree window (also a picker: run
// with an int* it writes the chosen node into, result 1) and the node edit dialog (a
// json::value map {ClassID|BrandID, FatherID}; result 1 saved, the node's id written
// back; 2 nothing changed or cancelled). Each kind is a table of its names, texts and
// statements; goods/goods_class/ and goods/goods_brand/ register the four windows.
#include <string>

#include "app/registry/window_classes.h"

namespace goods_common {

struct TreeKind {
  const char* idColumn;    // ClassID / BrandID
  const char* nameColumn;  // ClassName / Brand
  const char* table;
  const char* editWindow;  // registry name of the edit dialog
  const char* tree;        // selectors of the tree window's page
  const char* pathLabel;
  const char* newButton, *subButton, *modifyButton, *deleteButton;
  const char* nameEdit, *posEdit;  // selectors of the edit dialog's page
  const char* getById, *update, *deleteKey;  // catalog keys
  const char* searchSql, *usedSql, *moveGoodsSql, *clearGoodsSql, *duplicateSql, *fatherPathSql, *insertSql;
  const wchar_t* searchEmpty, *searchNone, *modifyNone, *subNone, *subQuestion, *deleteNone, *deleteHasChildren,
      *deleteUsed, *deleteSure, *nameEmpty, *duplicate, *subTitle, *subLabel;
};
extern const TreeKind kClassTree;
extern const TreeKind kBrandTree;

// The statement every saved new node, sub-node or change is followed by.
inline constexpr char kRefreshIndexSql[] = "CALL SP_REFRESH_CLASSBRAND_INDEX()";

class CClassBrandTreeWindow : public CBaseWindow {
 public:
  explicit CClassBrandTreeWindow(const TreeKind& kind) : kind_(kind) {}
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text);
  bool Ask(const std::wstring& text);
  void RefreshTree(bool indexToo);
  void ShowOption(int id, bool allAncestors);
  htmlayout::dom::element CheckedOption();
  bool OnNew(const htmlayout::dom::element& he);
  bool OnNewSub(const htmlayout::dom::element& he);
  bool OnModify(const htmlayout::dom::element& he);
  bool OnDelete(const htmlayout::dom::element& he);
  bool OnSearch(const htmlayout::dom::element& he);
  bool OnPick(const htmlayout::dom::element& he);
  bool OnPathLabel(const htmlayout::dom::element& he, void* params);
  bool OnDoubleClick(const htmlayout::dom::element& he, void* params);

  const TreeKind& kind_;
  htmlayout::dom::element tree_;
  int* picked_ = nullptr;
};

class CClassBrandNewWindow : public CBaseWindow {
 public:
  explicit CClassBrandNewWindow(const TreeKind& kind) : kind_(kind) {}
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnSave(const htmlayout::dom::element& he);
  bool OnCancel(const htmlayout::dom::element& he);
  bool OnEdited(const htmlayout::dom::element& he, void* params);

  const TreeKind& kind_;
  json::value* map_ = nullptr;
  int id_ = 0, fatherId_ = 0;
  std::wstring loadedName_;
};

}  // namespace goods_common
