#!/usr/bin/env python3
"""Writes the workbooks of the Excel sheet and column chooser (BIFF8):
/usr/bin/python3 make_cod_xls.py  (in this folder)
cod_sheets.xls: 订单 (a header row whose third cell is empty), 汇总, Sheet3 (no rows).
cod_first_empty.xls: 空表 (no rows), 订单."""
import xlwt

book = xlwt.Workbook(encoding="utf-8")
orders = book.add_sheet("订单")
rows = [["运单号", "金额", None, "备注"], ["SF1001", 12.5, "", "a"], ["SF1002", 8, "", "b"]]
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if v is not None:
            orders.write(r, c, v)
summary = book.add_sheet("汇总")
summary.write(0, 0, "合计")
summary.write(0, 1, 20.5)
book.add_sheet("Sheet3")
book.save("cod_sheets.xls")

book = xlwt.Workbook(encoding="utf-8")
book.add_sheet("空表")
second = book.add_sheet("订单")
second.write(0, 0, "物流单号")
book.save("cod_first_empty.xls")
