#pragma once
// Combination-pack detail sheets: a pack's own data above the goods it holds, laid
// out from the pack template. The goods columns may wrap onto two table lines, a
// pack's rows may run over several sheets, and the template picks the font, the
// paper's orientation and whether each sheet starts a page. The pack preview, its
// print at once and the delivery-note print all make their sheets here.
#include <map>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

// pack goods id -> its row; pack goods id -> its detail rows (each with "SeqNO").
using GoodsFitInfoMap = std::map<int, json::value>;
using GoodsFitDetailMap = std::map<int, std::vector<json::value>>;

// Both maps for every id; false after a message (none for an empty list).
bool LoadGoodsFitPrintData(const std::vector<int>& ids, GoodsFitInfoMap& info, GoodsFitDetailMap& detail);
// One statement for all ids; false on a failure (no message).
bool LoadGoodsFitInfoRows(const std::vector<int>& ids, GoodsFitInfoMap& info);
bool LoadGoodsFitDetailRows(const std::vector<int>& ids, GoodsFitDetailMap& detail);

// The rendered template: the sheet block, the detail row template (a `tr`, or a
// `tbody` of two lines when the columns wrap) and the paper in tenths of a mm.
struct GoodsFitSheetTemplate {
  htmlayout::dom::element block;
  htmlayout::dom::element rowTemplate;
  int paperWidth = 0;
  int paperHeight = 0;
};

// Reads the pack template and renders it into the page's `div.temp.goodsfit`; false
// after a message.
bool BuildGoodsFitDetailPage(const htmlayout::dom::element& root, GoodsFitSheetTemplate* out);
// The same from a parsed template (no template read).
bool RenderGoodsFitTemplate(const htmlayout::dom::element& root, const json::value& tpl,
                            GoodsFitSheetTemplate* out);

// Appends the pack's sheet (or sheets, when its rows are more than a sheet holds).
void FillGoodsFitDetailSheet(const htmlayout::dom::element& list, const htmlayout::dom::element& block,
                             int goodsId, const GoodsFitDetailMap& detail,
                             const htmlayout::dom::element& rowTemplate, const GoodsFitInfoMap& info);

// The sheets of every id printed at once on the send-bill printer; true only when
// the printer took the job.
bool PrintGoodsFitDetailNow(const GoodsFitInfoMap& info, const GoodsFitDetailMap& detail, win::HWND owner,
                            const std::vector<int>& ids);

// 1 portrait, 2 landscape: set by every rendering, read by the next print.
int GoodsFitPrintOrientation();

// The picture size is read once per process; tests start afresh.
void ResetGoodsFitPictureSizeForTest();
