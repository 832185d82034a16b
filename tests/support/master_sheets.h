#pragma once
// The engine's master sheets as the program installs them at start-up, for as long
// as the object lives: pages of a test get the shared rules the way the program's
// pages do, without linking a sheet.
#include <gtest/gtest.h>

#include "app/entry/quorv_entry.h"
#include "platform/htmlayout/dom.h"

namespace qvtest {

struct ProgramMasterSheets {
  ProgramMasterSheets() {
    htmlayout::ClearMasterCSS();
    EXPECT_TRUE(AppendMasterStyleSheets());
  }
  ~ProgramMasterSheets() { htmlayout::ClearMasterCSS(); }
  ProgramMasterSheets(const ProgramMasterSheets&) = delete;
  ProgramMasterSheets& operator=(const ProgramMasterSheets&) = delete;
};

}  // namespace qvtest
