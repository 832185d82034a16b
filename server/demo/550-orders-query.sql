-- Order query: orders 15101-15126 in every status (0-11) over shops 1-3, paid 0 to
-- 120 days back; 15125 a merged order whose TradeNO2 lists three platform numbers
-- (TB-15125-A, -B, -C; platform order TB-15125-B belongs to customer 15101); goods
-- texts with "AB_1", "O'Brien" and "50%"; notes and log lines, platform payments, a
-- compensation, courier tracking, two extra parcels, a return and a service case of
-- 15110; customers 15101 (a quote in the nickname) and 15102 (two words). The tab
-- opens on every order with the search unrestricted, no business-hours hold and the
-- courier tracking shown (logistic_post_usekdn 1).
--
-- Ids owned here:
--   g_customer_customerlist: 15101-15102
--   g_trade_tradelist: 15101-15126
--   g_trade_moreorder: 15101-15102
--   g_sellback_list: 15101
--   g_services_caselist: 15101
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `QQ`, `EMail`, `Province`, `city`, `Town`, `Adr`, `RegTime`, `TradeCount`) VALUES
  (15101, '欧布莱恩', 'O''Brien 小铺', '13912315101', '15101', 'obrien@example.com', '浙江省', '杭州市', '西湖区', '查询路1号', '2025-03-01 10:00:00', 14),
  (15102, '钱多多', 'qian duoduo', '13912315102', '', '', '江苏省', '南京市', '鼓楼区', '查询路2号', '2025-03-02 10:00:00', 12);
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `TradeFlagID`, `bFreezed`, `bStockout`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `PostCost`, `GoodsCost`, `TradeTime`, `PayTime`, `RegTime`, `LastModifyTime`, `PostID`, `CustomerRemark`, `Remark`, `AppendRemark`, `SellSkuCount`, `GoodsTypeCount`, `InvoiceTitle`, `PrintBatchNO`, `OuterTradeNO`) VALUES
  (15101, 'QVQ202615101', 'TB-15101', 1, 1, 1, 15101, '欧布莱恩', '13912315101', '浙江省', '杭州市', '西湖区', '查询路1号', 0, 1, 0, 0, 0, 129, 8, 0, 0, 6, 51.6, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), '', '', '', '', 1, 1, '', '', ''),
  (15102, 'QVQ202615102', 'TB-15102', 2, 1, 2, 15102, '钱多多', '13912315102', '浙江省', '杭州市', '西湖区', '查询路2号', 1, 1, 0, 0, 0, 59.9, 8, 0, 0, 6, 23.96, DATE_SUB(NOW(), INTERVAL 3 DAY), NULL, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), '', '', '', '', 2, 1, '', '', ''),
  (15103, 'QVQ202615103', 'TB-15103', 3, 1, 3, 15101, '欧布莱恩', '13912315103', '浙江省', '杭州市', '西湖区', '查询路3号', 2, 1, 0, 1, 0, 119.8, 8, 0, 0, 6, 47.92, DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), '', '定金50%已付', '', '', 3, 1, '', '', ''),
  (15104, 'QVQ202615104', 'TB-15104', 1, 1, 1, 15102, '钱多多', '13912315104', '浙江省', '杭州市', '西湖区', '查询路4号', 3, 1, 0, 0, 0, 258, 8, 0, 0, 6, 103.2, DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), '', '', 'O''Brien 要求改地址', '', 1, 1, '', '', ''),
  (15105, 'QVQ202615105', 'TB-15105', 2, 1, 2, 15101, '欧布莱恩', '13912315105', '浙江省', '杭州市', '西湖区', '查询路5号', 4, 1, 0, 0, 0, 129, 8, 0, 137, 6, 51.6, DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), '', '', '', '易碎 AB_1', 2, 1, '', '', ''),
  (15106, 'QVQ202615106', 'TB-15106', 3, 1, 3, 15102, '钱多多', '13912315106', '浙江省', '杭州市', '西湖区', '查询路6号', 5, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 45 DAY), DATE_SUB(NOW(), INTERVAL 45 DAY), DATE_SUB(NOW(), INTERVAL 45 DAY), DATE_SUB(NOW(), INTERVAL 45 DAY), 'SF1515106', '', '', '', 3, 1, '杭州雀洛科技有限公司', 'QB1', ''),
  (15107, 'QVQ202615107', 'TB-15107', 1, 1, 1, 15101, '欧布莱恩', '13912315107', '浙江省', '杭州市', '西湖区', '查询路7号', 6, 1, 4, 0, 0, 119.8, 8, 0, 127.8, 6, 47.92, DATE_SUB(NOW(), INTERVAL 60 DAY), DATE_SUB(NOW(), INTERVAL 60 DAY), DATE_SUB(NOW(), INTERVAL 60 DAY), DATE_SUB(NOW(), INTERVAL 60 DAY), 'SF1515107', '', '', '', 1, 1, '', 'QB2', ''),
  (15108, 'QVQ202615108', 'TB-15108', 2, 1, 2, 15102, '钱多多', '13912315108', '浙江省', '杭州市', '西湖区', '查询路8号', 7, 1, 0, 0, 0, 258, 8, 0, 266, 6, 103.2, DATE_SUB(NOW(), INTERVAL 75 DAY), DATE_SUB(NOW(), INTERVAL 75 DAY), DATE_SUB(NOW(), INTERVAL 75 DAY), DATE_SUB(NOW(), INTERVAL 75 DAY), 'SF1515108', '', '', '', 2, 1, '', 'QB0', ''),
  (15109, 'QVQ202615109', 'TB-15109', 3, 1, 3, 15101, '欧布莱恩', '13912315109', '浙江省', '杭州市', '西湖区', '查询路9号', 8, 1, 0, 0, 1, 129, 8, 0, 137, 6, 51.6, DATE_SUB(NOW(), INTERVAL 90 DAY), DATE_SUB(NOW(), INTERVAL 90 DAY), DATE_SUB(NOW(), INTERVAL 90 DAY), DATE_SUB(NOW(), INTERVAL 90 DAY), 'SF1515109', '', '', '', 3, 1, '', 'QB1', ''),
  (15110, 'QVQ202615110', 'TB-15110', 1, 1, 1, 15102, '钱多多', '13912315110', '浙江省', '杭州市', '西湖区', '查询路10号', 9, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 100 DAY), DATE_SUB(NOW(), INTERVAL 100 DAY), DATE_SUB(NOW(), INTERVAL 100 DAY), DATE_SUB(NOW(), INTERVAL 100 DAY), 'SF1515110', '', '', '', 1, 1, '', 'QB2', ''),
  (15111, 'QVQ202615111', 'TB-15111', 2, 1, 2, 15101, '欧布莱恩', '13912315111', '浙江省', '杭州市', '西湖区', '查询路11号', 10, 1, 0, 0, 0, 119.8, 8, 0, 127.8, 6, 47.92, DATE_SUB(NOW(), INTERVAL 110 DAY), DATE_SUB(NOW(), INTERVAL 110 DAY), DATE_SUB(NOW(), INTERVAL 110 DAY), DATE_SUB(NOW(), INTERVAL 110 DAY), 'SF1515111', '', '', '', 2, 1, '', 'QB0', 'WT15111'),
  (15112, 'QVQ202615112', 'TB-15112', 3, 1, 3, 15102, '钱多多', '13912315112', '浙江省', '杭州市', '西湖区', '查询路12号', 11, 1, 0, 0, 0, 258, 8, 0, 266, 6, 103.2, DATE_SUB(NOW(), INTERVAL 120 DAY), DATE_SUB(NOW(), INTERVAL 120 DAY), DATE_SUB(NOW(), INTERVAL 120 DAY), DATE_SUB(NOW(), INTERVAL 120 DAY), 'SF1515112', '', '', '', 3, 1, '', 'QB1', ''),
  (15113, 'QVQ202615113', 'TB-15113', 1, 1, 1, 15101, '欧布莱恩', '13912315113', '浙江省', '杭州市', '西湖区', '查询路13号', 0, 1, 0, 0, 0, 129, 8, 0, 0, 6, 51.6, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), '', '', '', '', 1, 1, '', '', ''),
  (15114, 'QVQ202615114', 'TB-15114', 2, 1, 2, 15102, '钱多多', '13912315114', '浙江省', '杭州市', '西湖区', '查询路14号', 1, 1, 0, 0, 0, 59.9, 8, 0, 0, 6, 23.96, DATE_SUB(NOW(), INTERVAL 3 DAY), NULL, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), '', '', '', '', 2, 1, '', '', ''),
  (15115, 'QVQ202615115', 'TB-15115', 3, 1, 3, 15101, '欧布莱恩', '13912315115', '浙江省', '杭州市', '西湖区', '查询路15号', 2, 1, 0, 1, 0, 119.8, 8, 0, 0, 6, 47.92, DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), '', '', '', '', 3, 1, '', '', ''),
  (15116, 'QVQ202615116', 'TB-15116', 1, 1, 1, 15102, '钱多多', '13912315116', '浙江省', '杭州市', '西湖区', '查询路16号', 3, 1, 0, 0, 0, 258, 8, 0, 0, 6, 103.2, DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), '', '', '', '', 1, 1, '', '', ''),
  (15117, 'QVQ202615117', 'TB-15117', 2, 1, 2, 15101, '欧布莱恩', '13912315117', '浙江省', '杭州市', '西湖区', '查询路17号', 4, 1, 0, 0, 0, 129, 8, 0, 137, 6, 51.6, DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), '', '', '', '', 2, 1, '', '', ''),
  (15118, 'QVQ202615118', 'TB-15118', 3, 1, 3, 15102, '钱多多', '13912315118', '浙江省', '杭州市', '西湖区', '查询路18号', 5, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 45 DAY), DATE_SUB(NOW(), INTERVAL 45 DAY), DATE_SUB(NOW(), INTERVAL 45 DAY), DATE_SUB(NOW(), INTERVAL 45 DAY), 'SF1515118', '', '', '', 3, 1, '', 'QB1', ''),
  (15119, 'QVQ202615119', 'TB-15119', 1, 1, 1, 15101, '欧布莱恩', '13912315119', '浙江省', '杭州市', '西湖区', '查询路19号', 6, 1, 0, 0, 0, 119.8, 8, 0, 127.8, 6, 47.92, DATE_SUB(NOW(), INTERVAL 60 DAY), DATE_SUB(NOW(), INTERVAL 60 DAY), DATE_SUB(NOW(), INTERVAL 60 DAY), DATE_SUB(NOW(), INTERVAL 60 DAY), 'SF1515119', '', '', '', 1, 1, '', 'QB2', ''),
  (15120, 'QVQ202615120', 'TB-15120', 2, 1, 2, 15102, '钱多多', '13912315120', '浙江省', '杭州市', '西湖区', '查询路20号', 7, 1, 0, 0, 0, 258, 8, 0, 266, 6, 103.2, DATE_SUB(NOW(), INTERVAL 75 DAY), DATE_SUB(NOW(), INTERVAL 75 DAY), DATE_SUB(NOW(), INTERVAL 75 DAY), DATE_SUB(NOW(), INTERVAL 75 DAY), 'SF1515120', '', '', '', 2, 1, '', 'QB0', ''),
  (15121, 'QVQ202615121', 'TB-15121', 3, 1, 3, 15101, '欧布莱恩', '13912315121', '浙江省', '杭州市', '西湖区', '查询路21号', 8, 1, 0, 0, 1, 129, 8, 0, 137, 6, 51.6, DATE_SUB(NOW(), INTERVAL 90 DAY), DATE_SUB(NOW(), INTERVAL 90 DAY), DATE_SUB(NOW(), INTERVAL 90 DAY), DATE_SUB(NOW(), INTERVAL 90 DAY), 'SF1515121', '', '', '', 3, 1, '', 'QB1', ''),
  (15122, 'QVQ202615122', 'TB-15122', 1, 1, 1, 15102, '钱多多', '13912315122', '浙江省', '杭州市', '西湖区', '查询路22号', 9, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 100 DAY), DATE_SUB(NOW(), INTERVAL 100 DAY), DATE_SUB(NOW(), INTERVAL 100 DAY), DATE_SUB(NOW(), INTERVAL 100 DAY), 'SF1515122', '', '', '', 1, 1, '', 'QB2', ''),
  (15123, 'QVQ202615123', 'TB-15123', 2, 1, 2, 15101, '欧布莱恩', '13912315123', '浙江省', '杭州市', '西湖区', '查询路23号', 10, 1, 0, 0, 0, 119.8, 8, 0, 127.8, 6, 47.92, DATE_SUB(NOW(), INTERVAL 110 DAY), DATE_SUB(NOW(), INTERVAL 110 DAY), DATE_SUB(NOW(), INTERVAL 110 DAY), DATE_SUB(NOW(), INTERVAL 110 DAY), 'SF1515123', '', '', '', 2, 1, '', 'QB0', 'WT15123'),
  (15124, 'QVQ202615124', 'TB-15124', 3, 1, 3, 15102, '钱多多', '13912315124', '浙江省', '杭州市', '西湖区', '查询路24号', 11, 1, 0, 0, 0, 258, 8, 0, 266, 6, 103.2, DATE_SUB(NOW(), INTERVAL 120 DAY), DATE_SUB(NOW(), INTERVAL 120 DAY), DATE_SUB(NOW(), INTERVAL 120 DAY), DATE_SUB(NOW(), INTERVAL 120 DAY), 'SF1515124', '', '', '', 3, 1, '', 'QB1', ''),
  (15125, 'QVQ202615125', 'TB-15125-A,TB-15125-B,TB-15125-C', 1, 1, 1, 15101, '欧布莱恩', '13912315125', '浙江省', '杭州市', '西湖区', '查询路25号', 0, 1, 0, 0, 0, 129, 8, 0, 0, 6, 51.6, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), '', '', '', '', 1, 1, '', '', ''),
  (15126, 'QVQ202615126', 'TB-15126', 2, 1, 2, 15102, '钱多多', '13912315126', '浙江省', '杭州市', '西湖区', '查询路26号', 5, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), 'SF1515126', '', '', '', 2, 1, '', 'QB0', '');
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`, `Remark`) VALUES
  (15101, 1, 1, 'QV0001', '保温杯 AB_1', 'S', '小码', 1, 129, 'O''Brien 定制杯', '平台小码', ''),
  (15102, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码', '50%羊毛'),
  (15103, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 3, 59.9, '平台牛仔裤', '平台小码', ''),
  (15104, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', ''),
  (15105, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码', ''),
  (15106, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 3, 59.9, '平台牛仔裤', '平台小码', ''),
  (15107, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', ''),
  (15108, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码', ''),
  (15109, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 3, 59.9, '平台牛仔裤', '平台小码', ''),
  (15110, 1, 1, 'QV0001', 'O''Brien 联名T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', ''),
  (15111, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码', ''),
  (15112, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 3, 59.9, '平台牛仔裤', '平台小码', ''),
  (15113, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', ''),
  (15114, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码', ''),
  (15115, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 3, 59.9, '平台牛仔裤', '平台小码', ''),
  (15116, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', ''),
  (15117, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码', ''),
  (15118, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 3, 59.9, '平台牛仔裤', '平台小码', ''),
  (15119, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', ''),
  (15120, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码', ''),
  (15121, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 3, 59.9, '平台牛仔裤', '平台小码', ''),
  (15122, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', ''),
  (15123, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码', ''),
  (15124, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 3, 59.9, '平台牛仔裤', '平台小码', ''),
  (15125, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', ''),
  (15126, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码', '');
INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (15110, 1, 0, '订单登记', NOW() - INTERVAL 3 DAY),
  (15110, 1, 0, '订单审核', NOW() - INTERVAL 2 DAY),
  (15110, 2, 1, '客户要求开发票', NOW() - INTERVAL 1 DAY),
  (15110, 2, 1, '已电话确认地址', NOW()),
  (15101, 2, 1, '客户O''Brien来电催单', NOW());
INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `NickName`, `TotalMoney`, `PayTime`, `CreateTime`, `CurStatus`) VALUES
  ('P15110', 1, 15110, 'TB-15110', 'qian duoduo', 67.9, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, 2),
  ('P15125B', 1, 15125, 'TB-15125-B', 'O''Brien 小铺', 129, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, 2);
INSERT INTO `g_trade_drawback` (`TradeID`, `OperatorID`, `CreateTime`, `DrawBackValue`, `Reason`, `DrawBackMonth`, `Remark`) VALUES
  (15110, 1, NOW() - INTERVAL 1 DAY, -10, '运费补偿', 0, '客户收货延误');
INSERT INTO `g_api_logisticlist` (`LogisticID`, `OrderID`, `PostID`, `LastDetailTime`, `PostStatus`) VALUES
  (2, 15110, 'SF1515110', NOW(), 2);
INSERT INTO `g_api_logisticdetail` (`OrderID`, `AcceptStation`, `AcceptTime`) VALUES
  (15110, '【杭州】已揽收', NOW() - INTERVAL 2 DAY),
  (15110, '【南京】到达转运中心', NOW() - INTERVAL 1 DAY),
  (15110, '【南京】派件中', NOW());
INSERT INTO `g_trade_moreorder` (`RecID`, `TradeID`, `LogisticID`, `PostID`, `bPrint`, `CreateTime`) VALUES
  (15101, 15110, 1, 'YTO15110001', 0, NOW() - INTERVAL 1 DAY),
  (15102, 15110, 2, 'YTO15110002', 1, NOW());
INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `OrigTradeID`, `CustomerID`, `SellbackType`, `TradeStatus`, `RegTime`, `TheCause`, `GoodsList`, `PayTotal`, `Remark`) VALUES
  (15101, 'TH15101', 15110, 15102, 1, 0, NOW(), '尺码不合适', '连帽卫衣 x1', 59.9, '');
INSERT INTO `g_services_caselist` (`CaseID`, `CaseNO`, `TradeID`, `CustomerID`, `Summary`, `CaseInfo`, `CurStatus`, `AssignedStaff`, `LastModifyTime`) VALUES
  (15101, 'SW15101', 15110, 15102, '物流延误', '客户反映三天未到', 0, 2, NOW());
INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_Only_SelectType', '', '订单查询限定的查询方式'),
  ('logistic_post_usekdn', '1', '物流追踪')
  ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
UPDATE `g_cfg_sys` SET `CfgValue` = '0' WHERE `CfgKey` = 'trade_query_bshow_slow_alert';
