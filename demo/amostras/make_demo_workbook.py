#!/usr/bin/python3
"""Writes Plano_de_Contas_PCASP_RJ.xls, the court's workbook the demo installation ships in
TABDEF (python3-xlwt, Debian package).

The four sheets hold the demo's own court tables of a fresh installation, read from its
TABDEF folder, plus the revenue item 11212500 the demo's tables leave out on purpose: after
"Importar XLS" (or `tcerj importar-planilha`) the generation no longer reports it.

    ./make_demo_workbook.py ../../build/instalacao-demo/ZEPH_8/TABDEF

The .xls is committed and compiled into the program, so a demo installation needs no Python.
"""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

import xlwt

ADDED_REVENUE = [("2018", "11212500", "TAXA DE COLETA DE LIXO - OUTRAS", "1")]


def rows(folder, name):
    raw = (Path(folder) / name).read_bytes()
    # The files carry no encoding declaration: they are Windows-1252.
    text = raw.decode("utf-8") if b'encoding="UTF-8"' in raw[:100] else raw.decode("cp1252")
    text = text.split("?>", 1)[1]
    return [row.attrib for row in ET.fromstring(text).iter("ROW")]


def chart_source(row):
    first, second = row.get("FONCODIGO1", ""), row.get("FONCODIGO2", "")
    if first:
        return first + second
    return second if row.get("IMPOSTOS", "FALSE") == "TRUE" else ""


def main():
    folder = sys.argv[1]
    revenue = [(r["ANO"], r["CODIGO"], r["DESCRICAO"], r.get("TIPO", ""))
               for r in rows(folder, "ESP_RECEITA_RJ_2013.XML")] + ADDED_REVENUE
    expense = [(r["ANO"], r["CODIGO"], r["DESCRICAO"], r.get("TIPO", ""))
               for r in rows(folder, "ESP_DESPESA_RJ_2013.XML")]
    sources = [(r["ANO"], r["CODIGO"], r["DESCRICAO"])
               for r in rows(folder, "FONTE_RECURSO_RJ_2013.XML")]
    chart = [(r["ANO"], r["CODIGO"], r["DESCRICAO"], int(r["SEQ"]) if r.get("SEQ") else "",
              int(r["ATRIB"]) if r.get("ATRIB") else "", chart_source(r),
              r.get("DESCRCONTA", ""), r.get("TIPO", ""))
             for r in rows(folder, "PLANO_CONTAS_RJ_2013.XML")]

    book = xlwt.Workbook(encoding="utf-8")
    text_style = xlwt.easyxf(num_format_str="@")
    sheets = [
        ("Receita", ["ANO", "CODIGO", "DESCRICAO", "TIPO"], revenue),
        ("Despesa", ["ANO", "CODIGO", "DESCRICAO", "TIPO"], expense),
        ("Fonte de Recurso", ["ANO", "CODIGO", "DESCRICAO"], sources),
        ("Plano de Contas", ["ANO", "CODIGO", "DESCRICAO", "SEQ", "ATRIB", "FONTE",
                             "DESCRCONTA", "TIPO"], chart),
    ]
    for name, headings, data in sheets:
        sheet = book.add_sheet(name)
        for column, heading in enumerate(headings):
            sheet.write(0, column, heading)
        for r, row in enumerate(data, start=1):
            for column, value in enumerate(row):
                if value != "":
                    sheet.write(r, column, value, text_style)
    book.save("Plano_de_Contas_PCASP_RJ.xls")


if __name__ == "__main__":
    main()
