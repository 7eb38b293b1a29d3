// PartConv.txt: the partner of each agreement dated in the month, once per revenue line of
// the entity that carries the agreement's grant link.
#include "common/documents.h"
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"
#include "sigfis/writers/year_month.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& partConvLayout() {
    static const FileLayout layout("PartConv.txt", 275,
                                   {
                                       clean("NUMCONV", 16),
                                       digits("UNIDADE", 4),
                                       digits("TIPO_PESSOA", 1),
                                       text("INSMF", 14),
                                       clean("NOME", 50),
                                       amount("VALOR", 16),
                                       blank(112),
                                       digits("MES", 6),
                                       clean("FUNCAO", 40),
                                       date("DATA"),
                                       date("DTVENC"),
                                   });
    return layout;
}

// Sorted by agreement and revenue line, so that the same data always gives the same file.
SqlQuery partConvQuery(WriterContext& frame) {
    return {R"sql(
        SELECT
          A.NUMCONV, C.EMPRESA, B.INSMF, B.NOME, A.VALOR, A.DATA,
          EXTRACT(YEAR FROM A.DATA) AS ANO, EXTRACT(MONTH FROM A.DATA) AS MES,
          A.DTVENC, A.NOME AS FUNCAO
        FROM CADCONV A
          INNER JOIN DESFOR B ON A.CODIF = B.CODIF
          INNER JOIN RECDIS C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO
        WHERE (C.EMPRESA = ?)
         AND (A.DATA >= ? And A.DATA <= ?)
        ORDER BY A.NUMCONV, A.CONVENIO, C.FICHA
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// The document goes by its digits: a number typed with dots must not be cut mid-way.
bool partConvRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string document = row.text("INSMF").value_or("");
    record.set("UNIDADE", frame.unitCode())
        .set("TIPO_PESSOA", personKind(document, "1", "2"))
        .set("INSMF", digitsOnly(document))
        .set("MES", yearMonthWhenDated(row));
    return true;
}

const SigfisFile& partConvFile() {
    static const SigfisFile file{&partConvLayout(), partConvQuery, {}, partConvRow};
    return file;
}

void writePartConv(WriterContext& frame) {
    writeSigfisFile(frame, partConvFile());
}

} // namespace

const CatalogEntry& partConvEntry() {
    static const CatalogEntry entry{"PartConv.txt", "29. Informes/Convênios/Participantes",
                                    Listing::Selectable, &partConvLayout(), writePartConv};
    return entry;
}

} // namespace tcerj::sigfis
