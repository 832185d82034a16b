#!/usr/bin/env python3
"""Writes the .xls import fixture (BIFF8): /usr/bin/python3 make_xls.py districts.xls"""
import sys
import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("地区")
rows = [
    ["物流公司", "省份", "城市", "区县", "区县别名", "数量"],
    ["顺丰", "广东", "深圳", "南山区", "南山", 3],
    ["韵达", "浙江", "杭州", "西湖区", "西湖", 12.35],
    ["中通", "", "上海", "浦东", "浦东新区", 0.1],
]
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        sheet.write(r, c, v)
book.add_sheet("空")
book.save(sys.argv[1])
