-- Views read by the execution and payment files.

-- One row per liquidation (or annulment, negative) of a commitment.
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) AS
  SELECT L.PKEMP, L.NUMLIQ, L.DATAE, L.VALOR
  FROM DESLIQ L;

-- One row per payment; repeats the commitment's number, allocation, supplier and kind
-- because the callers join DESDIS and DESFOR through these columns.
CREATE VIEW VIEWVAPAG (PKEMP, NEMPG, FICHA, CODIF, NUMSUB, TPEM, DTPAG, VAPAG) AS
  SELECT S.PKEMP, D.NEMPG, D.FICHA, D.CODIF, S.NUMSUB, D.TPEM, S.DTPAG, S.VAPAG
  FROM DESSUB S
  INNER JOIN DESPES D ON D.PKEMP = S.PKEMP
  WHERE S.DTPAG IS NOT NULL;

COMMIT;
