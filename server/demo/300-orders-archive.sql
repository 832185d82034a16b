-- Archived platform orders, interface logistics sync, order archive, goods add-info and
-- parcel traces (orders 8401-8416).
-- Archived platform orders of every status, three shops, March to June.
--
-- Ids owned here:
--   g_api_his_tradegoods: 8401-8410
--   g_cfg_logisticlist: 84
--   g_if_orderlist: 8401-8404
--   g_stock_stockout: 8411-8412
--   g_trade_tradelist: 8401-8415
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_api_his_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `TradeTime`, `CurStatus`, `NickName`, `CustomerName`, `Province`, `City`, `Town`, `Adr`, `Phone`, `Mobile`, `CustomerRemark`, `Remark`, `PostFee`, `GoodsFee`, `FavourableMoney`, `TotalMoney`, `SynStatus`, `bDelayForUnpay`, `RefundStatus`, `CreateTime`) VALUES
  ('8401', 1, 0, 'TB20260301001', '2026-03-01 10:00:00', 0, '小鱼儿', '余晓', '浙江省', '杭州市', '西湖区', '浙江省杭州市西湖区文三路8号', '0571-88001234', '13900008401', '', '', 0, 129, 0, 129, 0, 0, 0, '2026-03-01 10:01:00'),
  ('8402', 1, 0, 'TB20260305002', '2026-03-05 11:00:00', 1, '晴天娃娃', '苏晴', '江苏省', '南京市', '鼓楼区', '江苏省南京市鼓楼区中山路12号', '', '13900008402', '', '买家关闭', 0, 59.9, 0, 59.9, 0, 0, 0, '2026-03-05 11:01:00'),
  ('8403', 2, 0, 'JD20260310003', '2026-03-10 09:30:00', 2, '海风', '何峰', '广东省', '深圳市', '南山区', '广东省深圳市南山区科技园路3号', '', '13900008403', '尽快发货', '', 10, 199, 10, 199, 1, 0, 0, '2026-03-10 09:31:00'),
  ('8404', 2, 0, 'JD20260318004', '2026-03-18 15:20:00', 2, '海风', '何峰', '广东省', '深圳市', '南山区', '广东省深圳市南山区科技园路3号', '', '13900008403', '', '等待尾款', 0, 89.9, 0, 89.9, 0, 1, 0, '2026-03-18 15:21:00'),
  ('8405', 3, 0, 'PDD20260402005', '2026-04-02 08:45:00', 3, '星河', '孙河', '四川省', '成都市', '武侯区', '四川省成都市武侯区人民南路66号', '', '13900008405', '', '放弃处理', 0, 49.9, 0, 49.9, 0, 0, 1, '2026-04-02 08:46:00'),
  ('8406', 1, 0, 'TB20260415006', '2026-04-15 20:10:00', 4, '小鱼儿', '余晓', '浙江省', '杭州市', '西湖区', '浙江省杭州市西湖区文三路8号', '', '13900008401', '', '', 0, 258, 20, 238, 1, 0, 0, '2026-04-15 20:11:00'),
  ('8407', 3, 0, 'PDD20260501007', '2026-05-01 12:00:00', 5, '木棉', '林绵', '福建省', '厦门市', '思明区', '福建省厦门市思明区鹭江道9号', '0592-5550107', '', '周末送货', '', 0, 129, 0, 129, 1, 0, 0, '2026-05-01 12:01:00'),
  ('8408', 2, 0, 'JD20260520008', '2026-05-20 16:40:00', 6, '木棉', '林绵', '福建省', '厦门市', '思明区', '福建省厦门市思明区鹭江道9号', '', '13900008408', '', '', 0, 99, 0, 99, 1, 0, 0, '2026-05-20 16:41:00'),
  ('8409', 1, 0, 'TB20260603009', '2026-06-03 10:05:00', 7, '晴天娃娃', '苏晴', '江苏省', '南京市', '鼓楼区', '江苏省南京市鼓楼区中山路12号', '', '13900008402', '', '', 0, 159, 0, 159, 1, 0, 0, '2026-06-03 10:06:00'),
  ('8410', 3, 0, 'PDD20260612010', '2026-06-12 18:30:00', 10, '星河', '孙河', '四川省', '成都市', '武侯区', '四川省成都市武侯区人民南路66号', '', '13900008405', '', '平台关闭', 0, 29.9, 0, 29.9, 0, 0, 0, '2026-06-12 18:31:00');
INSERT INTO `g_api_his_tradegoods` (`RecID`, `BillID`, `GoodsNO`, `GoodsName`, `SpecCode`, `SpecName`, `GoodsCount`, `Price`, `DiscountMoney`, `GoodsTotal`, `Remark`) VALUES
  (8401, '8401', 'QV0001', '纯棉T恤', '6900001000001', '小码', 1, 129, 0, 129, ''),
  (8402, '8402', 'QV0002', '连帽卫衣', '6900001000004', '小码', 1, 59.9, 0, 59.9, ''),
  (8403, '8403', 'QV0009', '竹纤维毛巾', '6900001000021', '默认', 1, 199, 10, 189, ''),
  (8404, '8404', 'QV0007', '衬衫', '6900001000016', '默认', 1, 89.9, 0, 89.9, ''),
  (8405, '8405', 'QV0006', '运动短裤', '6900001000013', '默认', 1, 49.9, 0, 49.9, ''),
  (8406, '8406', 'QV0001', '纯棉T恤', '6900001000002', '中码', 2, 129, 20, 238, '两件'),
  (8407, '8407', 'QV0008', '休闲西裤', '6900001000018', '默认', 1, 129, 0, 129, ''),
  (8408, '8408', 'QV0018', '无线充电器', '6900001000040', '默认', 1, 99, 0, 99, ''),
  (8409, '8409', 'QV0019', '蓝牙耳机', '6900001000042', '默认', 1, 159, 0, 159, ''),
  (8410, '8410', 'QV0005', '针织开衫', '6900001000011', '默认', 1, 29.9, 0, 29.9, '');
-- Completed orders of the outer order interface (OutInFlag 3) in the four sync states.
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Adr`, `TradeStatus`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `RegTime`, `SndTime`, `PostID`) VALUES
  (8401, 'QT2026128401', 'WX8401', 1, 1, 1, 1, '邹静', '浙江省杭州市上城区解放路1号', 11, 129, 129, '2026-12-10 09:00:00', '2026-12-10 09:00:00', '2026-12-10 09:01:00', '2026-12-11 10:00:00', 'SF8400000001'),
  (8402, 'QT2026128402', 'WX8402', 1, 1, 2, 2, '郭明', '浙江省杭州市上城区解放路2号', 11, 59.9, 59.9, '2026-12-10 10:00:00', '2026-12-10 10:00:00', '2026-12-10 10:01:00', '2026-12-11 11:00:00', 'ZT8400000002'),
  (8403, 'QT2026128403', 'WX8403', 2, 1, 1, 3, '马丽', '上海市上海市浦东新区世纪大道3号', 11, 89.9, 89.9, '2026-12-11 09:00:00', '2026-12-11 09:00:00', '2026-12-11 09:01:00', '2026-12-12 10:00:00', 'SF8400000003'),
  (8404, 'QT2026128404', 'WX8404', 2, 1, 3, 4, '罗杰', '上海市上海市浦东新区世纪大道4号', 11, 199, 199, '2026-12-12 09:00:00', '2026-12-12 09:00:00', '2026-12-12 09:01:00', '2026-12-13 10:00:00', 'YD8400000004');
INSERT INTO `g_if_orderlist` (`OrderID`, `ErpOrderID`, `bSync`, `OrderCode`, `OutInFlag`, `ShopName`, `TheCause`) VALUES
  (8401, 8401, 0, 'WX-IF-8401', 3, '微信小店', ''),
  (8402, 8402, 1, 'WX-IF-8402', 3, '微信小店', '同步成功'),
  (8403, 8403, 2, 'WX-IF-8403', 3, '分销平台', '物流公司编码不匹配'),
  (8404, 8404, 3, 'WX-IF-8404', 3, '分销平台', '');
INSERT INTO `g_if_orderdetail` (`OrderID`, `SkuCode`, `SkuName`, `Total`, `SkuPrice`, `Discount`) VALUES
  (8401, '6900001000001', '纯棉T恤 小码', 1, 129, 0),
  (8402, '6900001000004', '连帽卫衣 小码', 1, 59.9, 0),
  (8403, '6900001000016', '衬衫', 1, 89.9, 0),
  (8404, '6900001000021', '竹纤维毛巾', 1, 199, 0);
-- Orders shipped five to eight months before 2026-12-18: completed (8411, 8412) and
-- cancelled (8413) ones the archive moves with their lines, logs, platform orders and
-- sales stock-out; 8414 is still in transit and 8415 was shipped last month: both stay.
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Adr`, `TradeStatus`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `RegTime`, `SndTime`, `PostID`) VALUES
  (8411, 'QT2026048411', 'TB84110001', 1, 1, 1, 5, '曹阳', '浙江省宁波市海曙区中山西路11号', 11, 129, 129, '2026-04-08 09:00:00', '2026-04-08 09:00:00', '2026-04-08 09:01:00', '2026-04-10 10:00:00', 'SF8400000011'),
  (8412, 'QT2026058412', 'TB84120001', 2, 1, 2, 6, '彭雪', '江苏省苏州市姑苏区人民路12号', 11, 59.9, 59.9, '2026-05-12 09:00:00', '2026-05-12 09:00:00', '2026-05-12 09:01:00', '2026-05-14 10:00:00', 'ZT8400000012'),
  (8413, 'QT2026068413', 'TB84130001', 3, 1, 1, 7, '袁立', '福建省福州市鼓楼区五四路13号', 0, 89.9, 0, '2026-06-20 09:00:00', '2026-06-20 09:00:00', '2026-06-20 09:01:00', '2026-06-22 10:00:00', ''),
  (8414, 'QT2026058414', 'TB84140001', 1, 1, 3, 8, '蒋涛', '湖北省武汉市江汉区解放大道14号', 4, 199, 199, '2026-05-02 09:00:00', '2026-05-02 09:00:00', '2026-05-02 09:01:00', '2026-05-04 10:00:00', 'YD8400000014'),
  (8415, 'QT2026118415', 'TB84150001', 2, 1, 1, 9, '沈越', '湖南省长沙市岳麓区麓山路15号', 11, 129, 129, '2026-11-15 09:00:00', '2026-11-15 09:00:00', '2026-11-15 09:01:00', '2026-11-17 10:00:00', 'SF8400000015');
UPDATE `g_trade_tradelist` SET `bSnd` = 1 WHERE `TradeID` = 8414;
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`) VALUES
  (8411, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129),
  (8412, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9),
  (8413, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 89.9),
  (8414, 1, 3, 'QV0001', '纯棉T恤', 'L', '大码', 1, 199),
  (8415, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129);
INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (8411, 1, 0, '审核订单', '2026-04-08 10:00:00'),
  (8411, 1, 0, '订单发货', '2026-04-10 10:00:00'),
  (8412, 1, 0, '订单发货', '2026-05-14 10:00:00'),
  (8413, 1, 0, '取消订单', '2026-06-22 10:00:00'),
  (8414, 1, 0, '订单发货', '2026-05-04 10:00:00'),
  (8415, 1, 0, '订单发货', '2026-11-17 10:00:00');
INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `NickName`, `CurStatus`, `TotalMoney`, `TradeTime`, `PayTime`) VALUES
  ('8411', 1, 8411, 'TB84110001', '曹阳', 7, 129, '2026-04-08 09:00:00', '2026-04-08 09:00:00'),
  ('8412', 2, 8412, 'TB84120001', '彭雪', 7, 59.9, '2026-05-12 09:00:00', '2026-05-12 09:00:00'),
  ('8413', 3, 8413, 'TB84130001', '袁立', 1, 89.9, '2026-06-20 09:00:00', '2026-06-20 09:00:00'),
  ('8414', 1, 8414, 'TB84140001', '蒋涛', 5, 199, '2026-05-02 09:00:00', '2026-05-02 09:00:00');
INSERT INTO `g_api_tradegoods` (`BillID`, `GoodsNO`, `GoodsName`, `SpecCode`, `SpecName`, `GoodsCount`, `Price`, `GoodsTotal`) VALUES
  ('8411', 'QV0001', '纯棉T恤', '6900001000001', '小码', 1, 129, 129),
  ('8412', 'QV0002', '连帽卫衣', '6900001000004', '小码', 1, 59.9, 59.9),
  ('8414', 'QV0001', '纯棉T恤', '6900001000003', '大码', 1, 199, 199);
INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `BillID`, `bUseSN`, `CreateTime`) VALUES
  (8411, 'CK202604108411', 1, 1, '', 1, '销售出库', 1, 8411, 0, '2026-04-10 10:00:00'),
  (8412, 'CK202605148412', 1, 1, '', 1, '销售出库', 1, 8412, 0, '2026-05-14 10:00:00');
INSERT INTO `g_stock_stockoutdetail` (`StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (8411, 1, 1, 129, '', 0),
  (8412, 4, 1, 59.9, '', 0);
-- Earlier archive runs, texts recorded on goods lines, a platform electronic-waybill
-- company whose carrier code is kept in CustomerPwd, and the tracking page's address.
INSERT INTO `g_note_list` (`NoteID`, `NoteType`, `TargetID`, `CreateTime`, `RegOperator`, `NoteInfo`) VALUES
  (8401, 10, 0, '2026-06-30 22:00:00', '1', '归档完成:订单12个,货品明细18条,订单日志40条,原始单12个,销售出库单12个'),
  (8402, 10, 0, '2026-09-30 22:30:00', '1', '归档完成:订单7个,货品明细9条,订单日志21条,原始单7个,销售出库单7个');
INSERT INTO `g_trade_goodsaddinfo` (`TradeID`, `SpecID`, `OperatorID`, `AddInfo`, `CreateTime`) VALUES
  (8401, 1, 1, '外包装有破损,已更换', '2026-12-11 09:40:00'),
  (8402, 4, 3, '赠品:袜子一双', '2026-12-11 10:40:00'),
  (8403, 16, 3, '客户要求贴防伪标', '2026-12-12 09:40:00');
INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`, `CustomerPwd`) VALUES
  (84, '淘宝电子面单(中通)', 'TOP', 'TOP', 0, 84, 0, '', 'zhongtong');
INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_express_track_url', 'https://track.example.com', '物流跟踪页面地址');
-- The shops are authorised, so the filters that offer only authorised shops list them.
UPDATE `g_cfg_shoplist` SET `bAuthorize` = 1 WHERE `ShopID` IN (1, 2, 3);
