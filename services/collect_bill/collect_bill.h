#pragma once
// Goods collect bills (汇总单: every SKU of a set of orders once, summed) and sorting
// bills (分拣单: the orders cut into numbered groups, each SKU with its distribution
// over the orders of its group): their goods lines, pages and printing.
//
// Writes of a print (print orders with collect numbers, a group's number and its log
// lines) are collected while the sheets are filled and committed only after the
// printer took the job, in one transaction; a cancelled or failed print writes
// nothing. Print orders of sorting bills are stored already while loading, since the
// server's distribution text reads them.
#include <map>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

// One goods line: a value map keyed by upper-cased column names, plus "SeqNO" (its
// place on the bill) and, on sorting bills, "Distribute".
using CollectGoodsRow = json::value;
using CollectGoodsRows = std::vector<CollectGoodsRow>;

struct SortingGroup {
  int index = 0;
  std::wstring collectNo;
  CollectGoodsRows rows;
};
// index -> group, the first group is 0
using SortingGroupMap = std::map<int, SortingGroup>;

// ---- goods data ----

// trade_SortBillSort (0 when unset); 1..5 pick a goods order, anything else orders by
// position name.
int ReadGoodsSortKind();
// The grouping and order clause of each bill for a kind.
std::string CollectOrderClause(int kind);
std::string SortingOrderClause(int kind);
// A secondary-sorting batch's bill groups by SKU alone.
std::string BatchSortingOrderClause(int kind);
// Local trade_SortbillIncludeSendCount: orders per sorting group, 0 for one group.
int ReadSortingGroupSize();
// The ids cut into consecutive batches of n (n < 1: one batch); batch i is group i.
std::vector<std::vector<int>> CutSortingBatches(const std::vector<int>& ids, int n);

// The client-side order of the collapse path: one key text per kind compared by its
// UTF-16 code units, a missing or non-text key counting as empty.
bool CompareCollectGoods(int kind, const CollectGoodsRow& left, const CollectGoodsRow& right);
bool CompareSortingGoods(int kind, const CollectGoodsRow& left, const CollectGoodsRow& right);

// The merged, ordered and numbered goods lines of a collect bill; false after
// "汇总单货品信息加载失败，无法打印！".
bool LoadCollectGoods(const std::vector<int>& ids, CollectGoodsRows* rows);
// One sorting group: stores the print orders 1, 2, 3 ... of its ids, then loads its
// lines. False on a database failure (no message of its own) or a collapse code.
bool LoadSortingGoods(const std::vector<int>& ids, const std::string& clause, CollectGoodsRows* rows);
// Every group with a freshly drawn collect number; the groups are dropped on failure.
bool LoadSortingGroups(const std::vector<int>& ids, SortingGroupMap* groups);

// ---- pages ----

// A rendered template: the block each page copies, the master goods row, the paper in
// tenths of a millimetre and the orientation (1 portrait, 2 landscape).
struct CollectBillTemplate {
  htmlayout::dom::element block;
  htmlayout::dom::element rowTemplate;
  int paperWidth = 0;
  int paperHeight = 0;
  int orientation = 1;
};

enum class CollectBillKind { Collect, Sorting };

// Reads the kind's template from g_cfg_sys and builds the skeleton in the page's
// holding place; false after the kind's message.
bool RenderCollectTemplate(const htmlayout::dom::element& body, CollectBillTemplate* out);
bool RenderSortingTemplate(const htmlayout::dom::element& body, CollectBillTemplate* out);
// The same from a template already parsed (no database).
bool RenderCollectBillTemplate(CollectBillKind kind, const json::value& tpl, const htmlayout::dom::element& body,
                               CollectBillTemplate* out);
// The orientation the last rendering of the kind set.
int CollectBillOrientation(CollectBillKind kind);

// Sets a header value on the first element whose `field` names it; false when the
// page has none.
bool SetBillHeaderValue(const htmlayout::dom::element& page, const wchar_t* field, const std::wstring& value);

// Appends one collect page to `list`: the goods rows, the sum row when asked and the
// header values. The total of SellTotal with two places.
std::wstring FillCollectPage(const htmlayout::dom::element& list, const CollectBillTemplate& tpl,
                             const CollectGoodsRows& rows, const std::wstring& collectNo, bool sumRow);

// The first picker among the orders (by order id); empty when none has one or the
// list is empty. Raises on a database failure.
std::wstring FirstPickerName(const std::vector<int>& ids);

// Appends the pages of one sorting group: paged by the block's max_rows unless
// bunshow_goods, each page with its own sum row when asked and the group's header
// values; OperatorName is the first picker among `pickerIds`.
void BuildSortingPages(const CollectGoodsRows& rows, const htmlayout::dom::element& rowTemplate,
                       const htmlayout::dom::element& list, const htmlayout::dom::element& block,
                       const std::wstring& collectNo, const std::vector<int>& pickerIds, bool sumRow);

// ---- printing ----

// What a printed sorting group writes once the printer took the job.
struct SortingGroupWrites {
  std::wstring collectNo;
  std::vector<int> ids;
};

// Fills one group's sheets into the document's #trade_list (its own picker) and
// hands back its writes; nothing is written here. False after a message without
// owner: the caller leaves the group out and goes on.
bool PrintSortingGroup(const SortingGroupMap& groups, const std::vector<int>& ids,
                       const htmlayout::dom::element& docRoot, const htmlayout::dom::element& list,
                       const htmlayout::dom::element& block, const htmlayout::dom::element& rowTemplate, int index,
                       bool sumRow, SortingGroupWrites* writes);
// Stores the groups' numbers and log lines in one transaction (raises on failure,
// nothing kept), then shows numbers and places in the list's cells.
void CommitSortingGroupWrites(const std::vector<SortingGroupWrites>& writes, const htmlayout::dom::element& list);

// Print-centre entries: preview or print at once by the workstation switches.
bool PrintCollectBill(std::vector<int>& ids, const htmlayout::dom::element& list, win::HWND owner);
bool PrintSortingBills(std::vector<int>& ids, const htmlayout::dom::element& list, win::HWND owner);
// Print at once; true when the printer took the job and the writes were stored.
bool PrintCollectBillNow(const htmlayout::dom::element& list, const CollectGoodsRows& rows,
                         const std::vector<int>& ids, const std::wstring& collectNo, win::HWND owner);
bool PrintSortingBillsNow(const htmlayout::dom::element& list, const SortingGroupMap& groups,
                          const std::vector<int>& ids, win::HWND owner);

inline constexpr const wchar_t* kCollectGoodsLoadFailed = L"汇总单货品信息加载失败，无法打印！";
inline constexpr const wchar_t* kCollectLoadFailed = L"汇总单信息加载失败，无法打印！";
inline constexpr const wchar_t* kSortingLoadFailed = L"分拣单信息加载失败，无法打印！";
