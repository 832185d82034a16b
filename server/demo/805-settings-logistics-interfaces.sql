-- E-waybill accounts, coverage and outer-system authorisations: a company of every
-- interface code the authorisation form knows (38701-38713, 38713 with a code it does
-- not know), reference rows of the carriers whose platform codes a save copies
-- (38750 EMS, 38751 BEST, 38752 SF, 38753 WX-RM; blocked, so no drop-down offers them),
-- waybill numbers in the pool of the SF-RM company 38711 (its form opens read only),
-- the sender address of the PDD company 38710, the companies admin (1) and zhangmin
-- (2) marked as not commonly used, coverage notes of the demo orders' districts, and a
-- U8 and a PDA authorisation with their warehouses. The companies sort last (OrderPos 0),
-- so no other window's default company changes.
-- Ids owned here:
--   g_cfg_logisticlist: 38701-38799
--   g_logistic_postlist: 38701-38703
--   g_note_list: 38701-38704
--   g_cfg_warehouselist: 38701-38703
--   g_cfg_interfacelist: 38701-38702
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `OrderPos`,
  `bBlockUp`, `CustomerID`, `CustomerPwd`, `CustomerCode`, `MonthCard`, `PayType`, `TransmitGoods`, `LogisticType`,
  `ShopID`, `bSendStyle`, `InsureAmount`) VALUES
  (38701, '京邦达面单', 'JD', 'JBD', 0, 0, '0', '0', 'JBD-0001', 'WH-HZ-01', 0, '1', 0, 1, 0, 0),
  (38702, '京邦达一体化面单', 'JD', 'JBD-RM', 0, 0, '0', '0', 'JBDRM-0002', 'WH-HZ-02', 0, '5', 0, 1, 0, 0),
  (38703, '安能快运面单', 'ANE', 'AN-RM', 0, 0, '4', '1', 'AN-0003', '', 1, '1', 0, 0, 0, 300),
  (38704, '淘宝电子面单(顺丰)', 'SF', 'TOP', 0, 0, '0', 'SF', '1', '', 2, '0', 1, 1, 0, 500),
  (38705, '圆通直连面单', 'YTO', 'YTO-RM', 0, 0, 'yto-38705', 'yto-stored-secret', '2.5', '', 0, '1', 0, 0, 0, 0),
  (38706, '申通大件面单', 'STO', 'STO-RM-DJ', 0, 0, 'sto-38706', 'sto-stored-secret', '杭州西湖网点', '', 0, '', 0, 0, 0, 0),
  (38707, '佳怡物流面单', 'JY', 'JY-RM', 0, 0, 'jy-38707', 'jy-stored-secret', '佳怡杭州站', 'JY-MONTH-07', 0, '', 0, 0, 0, 0),
  (38708, '万象物流面单', 'WX', 'WX-RM', 0, 0, 'quorv_wangwang', '', '1', '', 0, '', 0, 1, 0, 0),
  (38709, '京东电子面单(中通)', 'ZTO', 'JD', 0, 0, 'jd-38709', 'ZTO', '雀洛商贸', '杭州西湖网点', 0, '', 0, 2, 0, 0),
  (38710, '拼多多电子面单(顺丰)', 'SF', 'PDD', 0, 0, '', 'SF', '2', '', 0, '', 0, 3, 1, 0),
  (38711, '顺丰直连面单', 'SF', 'SF-RM', 0, 0, 'sf-38711', 'sf-stored-secret', '1', '0571000001', 0, '1', 0, 0, 0, 1000),
  (38712, '中通直连面单', 'ZTO', 'ZT-RM', 0, 0, 'zt-38712', 'zt-stored-secret', '', '', 0, '1', 0, 0, 0, 0),
  (38713, '雀洛自建物流', 'QV', 'QV-LOCAL', 0, 0, 'qv-38713', 'qv-stored-secret', '', '', 0, '', 0, 0, 0, 0);

-- Reference rows: the platform codes of a carrier, copied by the TOP and WX-RM saves.
INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `OrderPos`,
  `bBlockUp`, `JosLogisticID`, `PPLogisticsCode`, `ALogisticsCode`, `YhdLogisticsCode`, `DDLogisticsCode`,
  `Coo8LogisticsCode`, `AliLogisticsCode`, `EcshopLogisticsCode`, `VipshopLogisticsCode`, `VjiaLogisticsCode`,
  `SosLogisticsCode`, `MklLogisticsCode`, `JumeiLogisticsCode`, `JdLogisticsCode`, `RegMailNO`) VALUES
  (38750, 'EMS(平台编码)', 'EMS', 'EMS', 0, 1, 465, 'EMS', 'EMS', '1008', 'ems', 'EMS', 'EMS', 'ems', '1200000560',
   'EMS', 'EMS', 'ems', 'EMS', '465', '^[A-Z]{2}[0-9]{9}[A-Z]{2}$'),
  (38751, '百世(平台编码)', 'BEST', 'BEST', 0, 1, 3046, 'HTKY', 'HTKY', '1012', 'htky', 'HTKY', 'BEST', 'huitongkuaidi',
   '1200000567', 'HTKY', 'HTKY', 'htky', 'HTKY', '3046', '^[0-9]{12,15}$'),
  (38752, '顺丰(平台编码)', 'SF', 'SF', 0, 1, 467, 'SF', 'SF', '1001', 'sf', 'SF', 'SF', 'shunfeng', '1200000562',
   'SF', 'SF', 'sf', 'SF', '467', '^[0-9]{12}$'),
  (38753, '万象(平台编码)', 'WX-RM', 'WX-RM', 0, 1, 2096, 'WXWL', 'WXWL', '1105', 'wxwl', 'WXWL', 'WXWL', 'wanxiang',
   '1200000999', 'WXWL', 'WXWL', 'wxwl', 'WXWL', '2096', '^[0-9]{10}$');

INSERT INTO `g_logistic_postlist` (`RecID`, `LogisticID`, `PostID`, `CreateTime`, `Status`) VALUES
  (38701, 38711, '287000387011', '2026-12-20 09:00:00', 0),
  (38702, 38711, '287000387012', '2026-12-20 09:00:00', 0),
  (38703, 38711, '287000387013', '2026-12-20 09:00:00', 0);

INSERT INTO `g_logistic_address` (`LogisticID`, `LLinkMan`, `LPhone`, `LZip`, `LProvince`, `LCity`, `LTown`, `LAdr`) VALUES
  (38710, '王发货', '0571-88887710', '310013', '浙江省', '杭州市', '西湖区', '文三路 388 号雀洛仓储中心');

-- Not commonly used: admin hid 38701 and 38702, zhangmin 38703 and 38713.
INSERT INTO `g_note_list` (`RecID`, `TargetID`, `NoteType`, `RegOperator`, `CreateTime`) VALUES
  (38701, 38701, 12, '1', '2026-12-20 09:00:00'),
  (38702, 38702, 12, '1', '2026-12-20 09:00:00'),
  (38703, 38703, 12, '2', '2026-12-20 09:00:00'),
  (38704, 38713, 12, '2', '2026-12-20 09:00:00');

INSERT INTO `quorv_dict`.`districtcover` (`DistrictID`, `LogisticID`, `CoverRemark`, `UnCoverRemark`) VALUES
  (110105, 1, '朝阳区全境派送\n望京、酒仙桥当日达', '首都机场货运区'),
  (110105, 2, '朝阳区四环内', '四环外乡镇\n东坝、金盏'),
  (110105, 38704, '朝阳区全境', ''),
  (330106, 1, '西湖区全境派送', '龙坞茶村'),
  (330106, 3, '西湖区城区', '转塘、双浦'),
  (440106, 1, '天河区全境派送', ''),
  (440106, 2, '天河区城区\n珠江新城次日达', '龙洞、凤凰街道部分村');

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseNO`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (38701, 'U8对接仓', 'U8-WH-01', 0, 0, 0),
  (38702, 'PDA拣货仓A', 'PDA-WH-A', 0, 0, 0),
  (38703, 'PDA拣货仓B', 'PDA-WH-B', 0, 0, 0);

INSERT INTO `g_cfg_interfacelist` (`Recid`, `InterfaceType`, `InterfaceID`, `InterfaceName`, `InterfaceInfo`, `CreateTime`, `ModifyTime`) VALUES
  (38701, 0, 'quorv-u8', 'U8财务对接',
   '{"AccountID":"001","UserName":"u8admin","PassWord":"u8-stored-secret","Ticket":"","Year":"2026","ServiceUrl":"http://127.0.0.1:18120/u8","AuthorUrl":"http://127.0.0.1:18120/u8/auth"}',
   '2026-12-01 09:00:00', '2026-12-01 09:00:00'),
  (38702, 5, 'quorv-pda-01', '仓库PDA',
   '{"AccountID":"","UserName":"","PassWord":"","Ticket":"","Year":"","ServiceUrl":"http://127.0.0.1:18120/pda","AuthorUrl":""}',
   '2026-12-01 09:00:00', '2026-12-01 09:00:00');
INSERT INTO `g_cfg_interfacewarehouse` (`InterfaceID`, `WarehouseID`, `WarehouseNO`) VALUES
  ('quorv-u8', 38701, 'U8-WH-01'),
  ('quorv-pda-01', 38702, 'PDA-WH-A'),
  ('quorv-pda-01', 38703, 'PDA-WH-B');
