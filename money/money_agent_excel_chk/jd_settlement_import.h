#pragma once
// The JD settlement sheet of delivered orders as a member of the one import run: the
// rows staged in the session's temporary g_tmp_jd_over_money_import, reconciled by
// SP_MONEY_JD_OVER_IMPORT against one shop's platform orders.
#include <memory>
#include <string>

#include "services/list_import/import_run.h"

namespace jd_settlement {

inline constexpr char kImportTable[] = "g_tmp_jd_over_money_import";
// The session's own staging table, made by the run's first row.
inline constexpr char kCreateStaging[] =
    "CREATE TEMPORARY TABLE IF NOT EXISTS `g_tmp_jd_over_money_import`(`RecID` INT(11) NOT NULL "
    "AUTO_INCREMENT , "
    "`TradeNO2` VARCHAR(50) NOT NULL DEFAULT '' , `TradeTotal` DECIMAL(19,4) NOT NULL DEFAULT '0' , "
    "`CxMoney` "
    "DECIMAL(19,4) NOT NULL DEFAULT '0' , `MjMoney` DECIMAL(19,4) NOT NULL DEFAULT '0' , `JqMoney` "
    "DECIMAL(19,4) "
    "NOT NULL DEFAULT '0' , `DqMoney` DECIMAL(19,4) NOT NULL DEFAULT '0' , `GoodsTotal` DECIMAL(19,4) NOT "
    "NULL "
    "DEFAULT '0' , `Commission` DECIMAL(19,4) NOT NULL DEFAULT '0' , `ChkableMoney` DECIMAL(19,4) NOT NULL "
    "DEFAULT "
    "'0', OverTime TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,PRIMARY KEY (`RecID`)  )";

// The staging table goes with the run's session (the run's worker closes it on every way
// out); the end step drops it sooner. Only ever the temporary one: the schema holds a
// table of the same name, which a plain DROP TABLE on a session without the temporary
// table would remove.
inline constexpr char kDropStaging[] = "DROP TEMPORARY TABLE IF EXISTS g_tmp_jd_over_money_import;";

// What one run reports back: the rows of the sheet and how many reconciled.
struct Outcome {
  int rows = 0;
  int reconciled = 0;
};

// The member for `shop`, forcing amounts that differ when `force`; `outcome` is filled
// as the run goes.
ListImport::ImportMember Member(int shop, bool force, int operatorId, std::shared_ptr<Outcome> outcome);

// "共导入对账数据 N条 \r对账成功 S 条 \r失败 F 条".
std::wstring Summary(int rows, int reconciled);


}  // namespace jd_settlement
