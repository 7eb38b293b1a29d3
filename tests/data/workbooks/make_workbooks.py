#!/usr/bin/python3
"""Writes the small .xls workbooks the import tests read (python3-xlwt, Debian package).

Run from this folder after a change: ./make_workbooks.py. The .xls files are committed, so
the tests need no Python.
"""
import struct

import xlwt

HEADINGS = [
    ["ANO", "CODIGO", "DESCRICAO", "TIPO"],
    ["ANO", "CODIGO", "DESCRICAO", "TIPO"],
    ["ANO", "CODIGO", "DESCRICAO"],
    ["ANO", "CODIGO", "DESCRICAO", "SEQ", "ATRIB", "FONTE", "DESCRCONTA", "TIPO"],
]
NAMES = ["Receita", "Despesa", "Fonte de Recurso", "Plano de Contas"]


def good_sheets():
    revenue = [
        [2018, "1.1.1.2.04.10", "Imposto sobre a Renda Retido nas Fontes", "1"],
        ["2018", "1.1.1", "Impostos", 0],
        [2018, "1.1.2.1.25.00", "Taxa nova do exercício", "a"],
        [],
        # Below the blank row: never read.
        [2018, "9.9.9", "Depois da linha em branco", "1"],
    ]
    expense = [
        [2018, "3.3.90.30", "Material de Consumo", 1],
        [2018, "3.3.90", "Aplicações Diretas", "0"],
    ]
    sources = [
        [2018, "00001", "Recursos Ordinários"],
        [2018, 100, "Fonte digitada como número"],
    ]
    chart = [
        [2018, "1.1.1.1.1.01.00", "Caixa", 1, 2, "0100", "Conta Caixa", 1],
        [2018, "1.1.1.1.1.02.00", "Bancos", 2, 2, "00", "Conta Movimento", "1"],
        [2018, "1.1.1.1.1.03.00", "Aplicações", "3", 2, "1.00.01", "Aplicação", "1"],
        [2018, "1.1.1.1.1", "Disponível", 4, "", "", "", "0"],
    ]
    return [revenue, expense, sources, chart]


def write(name, sheets):
    book = xlwt.Workbook(encoding="utf-8")
    for index, rows in enumerate(sheets):
        sheet = book.add_sheet(NAMES[index])
        for column, heading in enumerate(HEADINGS[index]):
            sheet.write(0, column, heading)
        for r, row in enumerate(rows, start=1):
            for column, value in enumerate(row):
                if value != "":
                    sheet.write(r, column, value)
    book.save(name)


def set_kept_value(name, row, column, value):
    """xlwt keeps no computed value for a formula (it writes an empty text result). Puts a
    number there for one cell, as a spreadsheet program leaves it after computing. The
    workbook stream of these small files lies in one piece in the file, so the record is
    found in the file's bytes."""
    data = bytearray(open(name, "rb").read())
    found = []
    at = data.find(b"\x06\x00")
    while at >= 0:
        length, r, c = struct.unpack_from("<HHH", data, at + 2)
        if r == row and c == column and 20 <= length <= 200:
            found.append(at)
        at = data.find(b"\x06\x00", at + 1)
    assert len(found) == 1, found
    struct.pack_into("<d", data, found[0] + 4 + 6, value)
    open(name, "wb").write(data)


def formula_sheets():
    sheets = good_sheets()
    sheets[0] = [
        [xlwt.Formula("2000+18"), "1.1.1.2.04.10", "Renda", "1"],
        [2018, "1.1.1", "Impostos", "0"],
        [2018, "1.1.2", xlwt.Formula('B3&" calculada"'), "1"],
    ]
    return sheets


def main():
    write("bom.xls", good_sheets())
    malformed = good_sheets()
    malformed[1].append(["20x8", "3.3.90.39", "Outros Serviços", "1"])
    write("ano_invalido.xls", malformed)
    write("tres_abas.xls", good_sheets()[:3])
    # A2 keeps its computed value (2018); C4 keeps none.
    write("formulas.xls", formula_sheets())
    set_kept_value("formulas.xls", 1, 0, 2018.0)


if __name__ == "__main__":
    main()
