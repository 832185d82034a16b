-- Waybill number entry: company 12300 (雀洛EMS快递, numbered by the EMS rule, no pattern)
-- with orders 12300-12303 without numbers; company 12301 (雀洛递增快递, plain increment,
-- pattern ^QV[0-9]{8}$) with 12304 holding QV00012304, 12305-12306 without numbers and
-- 12307 shipped (status 8, 15 days ago: in the in-transit list only under "30日内") holding
-- QV00099999; orders 12308-12310 of the pool company 52
-- (numbers from g_logistic_postlist); purchase returns 12300-12301 of company 12301 with
-- provider 1. Empty numbers are refused and the online-delivery legend is off.
--
-- Ids owned here:
--   g_cfg_logisticlist: 12300-12301
--   g_trade_tradelist: 12300-12310
--   g_purchase_return: 12300-12301
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_bPostIDEmpty', '0', '物流单号允许为空'),
  ('apilogistics_bCheckArea', '0', '在线发货检查地址可达');
INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `RegMailNO`, `bUnChkRegExp`) VALUES
  (12300, '雀洛EMS快递', 'EMS', 'QVEMS', 0, 12300, 0, '', 0),
  (12301, '雀洛递增快递', 'QVINC', 'QVINC', 0, 12301, 0, '^QV[0-9]{8}$', 0);
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `GoodsTotal`, `PostageTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `PostID`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (12300, 'QVN202612300', 'TB12300', 1, 1, 12300, 1, '林一12300', '139000012300', '浙江省', '杭州市', '西湖区', '文三路12300号', 5, 1, 1, 19.9, 0, 19.9, '2026-12-19 09:00:00', '2026-12-19 09:00:00', '', 1, 1),
  (12301, 'QVN202612301', 'TB12301', 1, 1, 12300, 1, '王二12301', '139000012301', '浙江省', '杭州市', '西湖区', '文三路12301号', 5, 1, 1, 19.9, 0, 19.9, '2026-12-19 09:00:00', '2026-12-19 09:00:00', '', 1, 1),
  (12302, 'QVN202612302', 'TB12302', 1, 1, 12300, 1, '张三12302', '139000012302', '浙江省', '杭州市', '西湖区', '文三路12302号', 5, 1, 1, 19.9, 0, 19.9, '2026-12-19 09:00:00', '2026-12-19 09:00:00', '', 1, 1),
  (12303, 'QVN202612303', 'TB12303', 1, 1, 12300, 1, '李四12303', '139000012303', '浙江省', '杭州市', '西湖区', '文三路12303号', 5, 1, 1, 19.9, 0, 19.9, '2026-12-19 09:00:00', '2026-12-19 09:00:00', '', 1, 1),
  (12304, 'QVN202612304', 'TB12304', 1, 1, 12301, 1, '赵五12304', '139000012304', '浙江省', '杭州市', '西湖区', '文三路12304号', 5, 1, 1, 19.9, 0, 19.9, '2026-12-19 09:00:00', '2026-12-19 09:00:00', 'QV00012304', 1, 1),
  (12305, 'QVN202612305', 'TB12305', 1, 1, 12301, 1, '钱六12305', '139000012305', '浙江省', '杭州市', '西湖区', '文三路12305号', 5, 1, 1, 19.9, 0, 19.9, '2026-12-19 09:00:00', '2026-12-19 09:00:00', '', 1, 1),
  (12306, 'QVN202612306', 'TB12306', 1, 1, 12301, 1, '孙七12306', '139000012306', '浙江省', '杭州市', '西湖区', '文三路12306号', 5, 1, 1, 19.9, 0, 19.9, '2026-12-19 09:00:00', '2026-12-19 09:00:00', '', 1, 1),
  (12307, 'QVN202612307', 'TB12307', 1, 1, 12301, 1, '周八12307', '139000012307', '浙江省', '杭州市', '西湖区', '文三路12307号', 8, 1, 1, 19.9, 0, 19.9, NOW() - INTERVAL 15 DAY, NOW() - INTERVAL 15 DAY, 'QV00099999', 1, 1),
  (12308, 'QVN202612308', 'TB12308', 1, 1, 52, 1, '吴九12308', '139000012308', '浙江省', '杭州市', '西湖区', '文三路12308号', 5, 1, 1, 19.9, 0, 19.9, '2026-12-19 09:00:00', '2026-12-19 09:00:00', '', 1, 1),
  (12309, 'QVN202612309', 'TB12309', 1, 1, 52, 1, '郑十12309', '139000012309', '浙江省', '杭州市', '西湖区', '文三路12309号', 5, 1, 1, 19.9, 0, 19.9, '2026-12-19 09:00:00', '2026-12-19 09:00:00', '', 1, 1),
  (12310, 'QVN202612310', 'TB12310', 1, 1, 52, 1, '冯一12310', '139000012310', '浙江省', '杭州市', '西湖区', '文三路12310号', 5, 1, 1, 19.9, 0, 19.9, '2026-12-19 09:00:00', '2026-12-19 09:00:00', '', 1, 1);
INSERT INTO `g_purchase_return` (`OrderID`, `OrderNO`, `ProviderID`, `WarehouseID`, `LogisticID`, `CurStatus`, `RegOperatorID`, `RegDate`, `Remark`) VALUES
  (12300, 'CT12300', 1, 1, 12301, 0, 1, '2026-12-19 09:00:00', ''),
  (12301, 'CT12301', 1, 1, 12301, 0, 1, '2026-12-19 09:00:00', '');
