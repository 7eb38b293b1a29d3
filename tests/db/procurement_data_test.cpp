// The procurement, contract, agreement, works and asset tables of a generated year: filled,
// their keys holding together, commitments pointing at them (and, on purpose, past them),
// and the lock month holding the cases the court files' codes and checks look for.
#include "db/result_set.h"
#include "demo/generator/checksum_sink.h"
#include "demo/generator/generator.h"
#include "demo/generator/logo_image.h"
#include "trial_db_support.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <variant>

namespace tcerj::demo {
namespace {

// Each of these tables must receive at least one row at Scale::Teste; LOGO must receive exactly
// one.
const char* const kNewTables[] = {"CADLIC",
                                  "CADLICITACAO",
                                  "CADPRO",
                                  "CADPRO_FINAL",
                                  "CADPROLIC",
                                  "CADLOTELIC",
                                  "PROLIC",
                                  "PUBLICLIC",
                                  "DISPINEX",
                                  "PARTDISP",
                                  "CERTDISP",
                                  "CONTRATOS",
                                  "CONTRATOSADITAMENTO",
                                  "CADCONV",
                                  "CADCONVADITAMENTO",
                                  "CADFISCAL",
                                  "CADOBRA",
                                  "CADOBRAFISCAL",
                                  "CADOBRAMEDICAO",
                                  "PT_CADPATD",
                                  "PT_CADPATS",
                                  "PT_CADPAT",
                                  "PT_MOVBEM",
                                  "LOGO"};

TEST(ProcurementData, EveryNewTableHasRowsAtTheTestScale) {
    GeneratorOptions o;
    o.scale = Scale::Teste;
    // Runs the generator into a ChecksumSink, with no database, and reads its row counts per
    // table.
    ChecksumSink sink;
    generate(o, sink);
    for (const char* t : kNewTables) {
        const auto it = sink.rowsPerTable().find(t);
        // A table missing from the map was never opened; the fatal check stops the test before
        // it->second would dereference end().
        ASSERT_NE(it, sink.rowsPerTable().end()) << t;
        EXPECT_GT(it->second, 0) << t;
    }
    // at() would throw if LOGO were absent, but the loop above has already asserted that it is
    // present.
    EXPECT_EQ(1, sink.rowsPerTable().at("LOGO"));
}

// One generated database for all the queries below.
class GeneratedYear : public testing::Test {
protected:
    // A fixed seed of 11 at Scale::Teste; kBroken and kPresent both run against this one database,
    // so the cases kPresent needs must be in the data this seed produces.
    static void SetUpTestSuite() {
        GeneratorOptions o;
        o.scale = Scale::Teste;
        o.seed = 11;
        db_ = std::make_unique<test::GeneratedDatabase>(o);
    }
    static void TearDownTestSuite() { db_.reset(); }

    // COUNT(*) never returns NULL, so dereferencing the integer holds whenever a row came back;
    // the SQL goes into the failure message if none did.
    static std::int64_t count(const std::string& sql) {
        auto rs = db_->connection().query(sql);
        EXPECT_TRUE(rs.next()) << sql;
        return *rs.integer(0);
    }

    // Built in SetUpTestSuite and reset in TearDownTestSuite; every test in the suite queries it.
    static std::unique_ptr<test::GeneratedDatabase> db_;
};

std::unique_ptr<test::GeneratedDatabase> GeneratedYear::db_;

// A failure label paired with a query that returns one count, so each failing check names itself.
struct Query {
    const char* what;
    const char* sql; // SELECT COUNT(*) ...
};

// Rows that would break a relation the suite always keeps: each count must be zero.
const Query kBroken[] = {
    {"contract of a procurement missing from CADLIC",
     "SELECT COUNT(*) FROM CONTRATOS K WHERE K.PROCLIC IS NOT NULL "
     "AND NOT EXISTS (SELECT 1 FROM CADLIC L WHERE L.PROCLIC = K.PROCLIC)"},
    {"contractor missing from DESFOR", "SELECT COUNT(*) FROM CONTRATOS K WHERE NOT EXISTS "
                                       "(SELECT 1 FROM DESFOR F WHERE F.CODIF = K.CODIF)"},
    {"works contract without its works",
     "SELECT COUNT(*) FROM CONTRATOS K WHERE K.NUMOBRA IS NOT NULL "
     "AND NOT EXISTS (SELECT 1 FROM CADOBRA O WHERE O.NUMERO = K.NUMOBRA)"},
    {"commitment NUMLIC missing from CADLIC",
     "SELECT COUNT(*) FROM DESPES D WHERE D.NUMLIC IS NOT NULL "
     "AND NOT EXISTS (SELECT 1 FROM CADLIC L WHERE L.NUMLIC = D.NUMLIC)"},
    {"commitment agreement missing from CADCONV",
     "SELECT COUNT(*) FROM DESPES D WHERE D.CONVENIO IS NOT NULL "
     "AND NOT EXISTS (SELECT 1 FROM CADCONV C WHERE C.CONVENIO = D.CONVENIO)"},
    {"agreement commitment without the agreement's grant link",
     "SELECT COUNT(*) FROM DESPES D JOIN CADCONV C ON C.CONVENIO = D.CONVENIO "
     "WHERE D.VINGRUPO <> C.VINGRUPO OR D.VINCODIGO <> C.VINCODIGO"},
    {"quoted item of an unknown product", "SELECT COUNT(*) FROM CADPRO P WHERE NOT EXISTS "
                                          "(SELECT 1 FROM CADEST E WHERE E.CADPRO = P.CADPRO)"},
    {"quoted item without its cost centre",
     "SELECT COUNT(*) FROM CADPRO P WHERE NOT EXISTS "
     "(SELECT 1 FROM CENTROCUSTO C WHERE C.CODCCUSTO = P.CODCCUSTO)"},
    {"quoted item of an unknown budget line",
     "SELECT COUNT(*) FROM CADPRO P WHERE P.FICHA IS NOT NULL AND NOT EXISTS "
     "(SELECT 1 FROM DESDIS D WHERE D.FICHA = P.FICHA)"},
    {"quotation of someone who is not a participant",
     "SELECT COUNT(*) FROM CADPRO P WHERE NOT EXISTS "
     "(SELECT 1 FROM PROLIC R WHERE R.NUMLIC = P.NUMLIC AND R.CODIF = P.CODIF)"},
    {"lot total without its quotations",
     "SELECT COUNT(*) FROM CADPRO_FINAL F WHERE NOT EXISTS (SELECT 1 FROM CADPRO P "
     "WHERE P.NUMLIC = F.NUMLIC AND P.ULT_SESSAO = F.ULT_SESSAO AND P.CODIF = F.CODIF "
     "AND P.ITEMP = F.ITEMP)"},
    {"lot name of no lot",
     "SELECT COUNT(*) FROM CADLOTELIC N WHERE NOT EXISTS (SELECT 1 FROM CADPRO_FINAL F "
     "WHERE F.NUMLIC = N.NUMLIC AND LPAD(F.ITEMP, 8, '0') = N.LOTELIC)"},
    {"approved procurement without a winner",
     "SELECT COUNT(*) FROM CADLIC L WHERE L.COMP IN (3, 4, 5) AND NOT EXISTS "
     "(SELECT 1 FROM PROLIC R WHERE R.NUMLIC = L.NUMLIC AND R.STATUS = 'A')"},
    {"publication of no procurement", "SELECT COUNT(*) FROM PUBLICLIC P WHERE NOT EXISTS "
                                      "(SELECT 1 FROM CADLIC L WHERE L.NUMLIC = P.NUMLIC)"},
    {"procurement number twice in CADLIC",
     "SELECT COUNT(*) FROM (SELECT PROCLIC FROM CADLIC GROUP BY PROCLIC HAVING COUNT(*) > 1) X"},
    {"waiver item of no entry", "SELECT COUNT(*) FROM PARTDISP P WHERE NOT EXISTS "
                                "(SELECT 1 FROM DISPINEX D WHERE D.CODIGO = P.CODIGO)"},
    {"waiver certificate of no entry", "SELECT COUNT(*) FROM CERTDISP C WHERE NOT EXISTS "
                                       "(SELECT 1 FROM DISPINEX D WHERE D.CODIGO = C.CODIGO)"},
    {"waiver item of an unknown product or supplier",
     "SELECT COUNT(*) FROM PARTDISP P WHERE NOT EXISTS (SELECT 1 FROM CADEST E "
     "WHERE E.CADPRO = P.CADPRO) OR NOT EXISTS (SELECT 1 FROM DESFOR F WHERE F.CODIF = P.CODIF)"},
    {"waiver register number outside its mask",
     "SELECT COUNT(*) FROM DISPINEX WHERE NUMDISP NOT SIMILAR TO '[0-9]{4}/[0-9]{2}'"},
    {"agreement amendment without value",
     "SELECT COUNT(*) FROM CADCONVADITAMENTO WHERE VALOR IS NULL"},
    {"works inspector missing from CADFISCAL",
     "SELECT COUNT(*) FROM CADOBRAFISCAL W WHERE NOT EXISTS "
     "(SELECT 1 FROM CADFISCAL F WHERE F.CODIGO = W.NUMFISCAL)"},
    {"measurement of no works", "SELECT COUNT(*) FROM CADOBRAMEDICAO M WHERE NOT EXISTS "
                                "(SELECT 1 FROM CADOBRA O WHERE O.NUMERO = M.NUMOBRA)"},
    {"works unit of measure that is not a number",
     "SELECT COUNT(*) FROM CADOBRA WHERE UNIDADE NOT SIMILAR TO '[0-9]{2}'"},
    {"asset movement in an unknown sector",
     "SELECT COUNT(*) FROM PT_MOVBEM M WHERE NOT EXISTS "
     "(SELECT 1 FROM PT_CADPATS S WHERE S.CODIGO_SET = M.CODIGO_SET_MOV)"},
    {"sector of an unknown control unit",
     "SELECT COUNT(*) FROM PT_CADPATS S WHERE NOT EXISTS "
     "(SELECT 1 FROM PT_CADPATD D WHERE D.CODIGO_DES = S.CODIGO_DES_SET)"},
    {"asset whose book value went below zero",
     "SELECT COUNT(*) FROM (SELECT CODIGO_PAT_MOV FROM PT_MOVBEM "
     "GROUP BY CODIGO_PAT_MOV HAVING SUM(VALOR_MOV) < 0) X"},
    {"written-off asset with value left",
     "SELECT COUNT(*) FROM PT_CADPAT P WHERE P.DTPAG_PAT IS NOT NULL AND "
     "(SELECT SUM(M.VALOR_MOV) FROM PT_MOVBEM M WHERE M.CODIGO_PAT_MOV = P.CODIGO_PAT) <> 0"},
    {"asset without its acquisition",
     "SELECT COUNT(*) FROM PT_CADPAT P WHERE NOT EXISTS (SELECT 1 FROM PT_MOVBEM M "
     "WHERE M.CODIGO_PAT_MOV = P.CODIGO_PAT AND M.TIPO_MOV = 'A')"},
    {"notice dated after the fiscal year",
     "SELECT COUNT(*) FROM CADLIC WHERE EXTRACT(YEAR FROM DATAE) > (SELECT MEXER FROM CADCLI)"},
    {"notice not at midnight",
     "SELECT COUNT(*) FROM CADLIC WHERE CAST(DATAE AS TIME) <> TIME '00:00:00'"},
};

TEST_F(GeneratedYear, KeepsTheRelationsTheSuiteKeeps) {
    // Every query in kBroken must count zero offending rows; EXPECT lets all of them run and
    // report, even after one fails.
    for (const auto& q : kBroken)
        EXPECT_EQ(0, count(q.sql)) << q.what;
}

// What must be found at least once; the month is the lock month (March).
const Query kPresent[] = {
    {"commitment of an existing contract",
     "SELECT COUNT(*) FROM DESPES D WHERE EXISTS "
     "(SELECT 1 FROM CONTRATOS K WHERE K.CODIGO = D.CONTRATO)"},
    {"commitment of a contract found nowhere",
     "SELECT COUNT(*) FROM DESPES D WHERE D.CONTRATO IS NOT NULL AND NOT EXISTS "
     "(SELECT 1 FROM CONTRATOS K WHERE K.CODIGO = D.CONTRATO)"},
    {"commitment of a procurement in CADLIC",
     "SELECT COUNT(*) FROM DESPES D WHERE EXISTS "
     "(SELECT 1 FROM CADLIC L WHERE L.PROCLIC = D.PROCLIC)"},
    {"commitment of a procurement only in CADLICITACAO",
     "SELECT COUNT(*) FROM DESPES D WHERE NOT EXISTS (SELECT 1 FROM CADLIC L "
     "WHERE L.PROCLIC = D.PROCLIC) AND EXISTS "
     "(SELECT 1 FROM CADLICITACAO A WHERE A.PROCLIC = D.PROCLIC)"},
    {"commitment of a procurement found nowhere",
     "SELECT COUNT(*) FROM DESPES D WHERE D.PROCLIC IS NOT NULL AND NOT EXISTS (SELECT 1 "
     "FROM CADLIC L WHERE L.PROCLIC = D.PROCLIC) AND NOT EXISTS "
     "(SELECT 1 FROM CADLICITACAO A WHERE A.PROCLIC = D.PROCLIC)"},
    {"commitment of an agreement", "SELECT COUNT(*) FROM DESPES WHERE CONVENIO IS NOT NULL"},
    {"waiver without procurement with its basis on the commitment, in March",
     "SELECT COUNT(*) FROM DESPES WHERE LICIT LIKE 'DISPENSA%' AND INCISO = '24II' "
     "AND NUMLIC IS NULL AND VADEM > 0 AND EXTRACT(MONTH FROM DATAE) = 3"},
    {"purchasing-module waiver whose commitment carries its basis",
     "SELECT COUNT(*) FROM CADLIC L WHERE L.MODLIC = 'DIS1' AND EXISTS (SELECT 1 FROM "
     "DESPES D WHERE D.NUMLIC = L.NUMLIC AND D.INCISO = '24II')"},
    {"non-competitive award without procurement in March",
     "SELECT COUNT(*) FROM DESPES WHERE LICIT = 'INEXIGIB' AND NUMLIC IS NULL "
     "AND EXTRACT(MONTH FROM DATAE) = 3"},
    {"contract without any commitment", "SELECT COUNT(*) FROM CONTRATOS K WHERE NOT EXISTS "
                                        "(SELECT 1 FROM DESPES D WHERE D.CONTRATO = K.CODIGO)"},
    {"contract of no entity", "SELECT COUNT(*) FROM CONTRATOS WHERE EMPRESA IS NULL"},
    {"contract with a blank legal review", "SELECT COUNT(*) FROM CONTRATOS WHERE CPFLEG = '   '"},
    {"contract kind outside the court's table",
     "SELECT COUNT(*) FROM CONTRATOS WHERE TIPOCO = '5' AND EXTRACT(MONTH FROM DTASSI) = 3"},
    {"contract amendment without value in March",
     "SELECT COUNT(*) FROM CONTRATOSADITAMENTO WHERE VALOR IS NULL "
     "AND EXTRACT(MONTH FROM DTLAN) = 3"},
    {"agreement amendment closing on 15 March",
     "SELECT COUNT(*) FROM CADCONVADITAMENTO WHERE EXTRACT(DAY FROM DATAENCERRAMENTO) = 15 "
     "AND EXTRACT(MONTH FROM DATAENCERRAMENTO) = 3"},
    {"agreement found by the revenue lines' grant link",
     "SELECT COUNT(*) FROM CADCONV C WHERE EXISTS (SELECT 1 FROM RECDIS R "
     "WHERE R.VINGRUPO = C.VINGRUPO AND R.VINCODIGO = C.VINCODIGO)"},
    {"procurement approved in March with a modality outside the court's table",
     "SELECT COUNT(*) FROM CADLIC WHERE MODLIC IN ('LEIL', 'DI01') AND DTADJ IS NOT NULL "
     "AND EXTRACT(MONTH FROM DTHOM) = 3"},
    {"criterion outside the court's table, judged globally",
     "SELECT COUNT(*) FROM CADLIC WHERE DISCR7 = 'Menor Preço Global'"},
    {"global procurement of two lots, one without a name, closed in March",
     "SELECT COUNT(*) FROM CADLIC L WHERE L.MODLIC = 'CCO2' AND EXTRACT(MONTH FROM L.DTENC) = 3 "
     "AND (SELECT COUNT(DISTINCT ITEMP) FROM CADPRO_FINAL F WHERE F.NUMLIC = L.NUMLIC) = 2 "
     "AND (SELECT COUNT(*) FROM CADLOTELIC N WHERE N.NUMLIC = L.NUMLIC) < 2"},
    {"procurement published three times in March",
     "SELECT COUNT(*) FROM (SELECT NUMLIC FROM PUBLICLIC WHERE EXTRACT(MONTH FROM DTPUB) = 3 "
     "GROUP BY NUMLIC HAVING COUNT(*) >= 3) X"},
    {"participant with an invalid document in March",
     "SELECT COUNT(*) FROM PROLIC R JOIN CADLIC L ON L.NUMLIC = R.NUMLIC JOIN DESFOR F ON "
     "F.CODIF = R.CODIF WHERE F.INSMF = '123.456.789-00' AND EXTRACT(MONTH FROM L.DTENC) = 3"},
    {"participant with certificates in March",
     "SELECT COUNT(*) FROM PROLIC R JOIN CADLIC L ON L.NUMLIC = R.NUMLIC JOIN DESFORCRC C ON "
     "C.CODIF = R.CODIF WHERE EXTRACT(MONTH FROM L.DTENC) = 3"},
    {"quotation of the winner", "SELECT COUNT(*) FROM CADPRO WHERE SUBEM = 1"},
    {"item left unquoted", "SELECT COUNT(*) FROM CADPRO WHERE SUBEM = 0 AND VAUN1 = 0"},
    {"waiver without supplier document nor responsible CPF",
     "SELECT COUNT(*) FROM DISPINEX D JOIN PARTDISP P ON P.CODIGO = D.CODIGO JOIN DESFOR F "
     "ON F.CODIF = P.CODIF WHERE TRIM(D.CPF_RESP) = '' AND TRIM(F.INSMF) = ''"},
    {"purchasing-module waivers awaiting their legal basis",
     "SELECT COUNT(*) FROM CADLIC WHERE MODLIC IN ('DIS1', 'INE9') AND COMP = 3 "
     "AND INCISO_TCE IS NULL"},
    {"purchasing-module waiver of an earlier year",
     "SELECT COUNT(*) FROM CADLIC WHERE MODLIC = 'DIS1' AND EXTRACT(YEAR FROM DATAE) < "
     "(SELECT MEXER FROM CADCLI)"},
    {"legal basis stored with its tab",
     "SELECT COUNT(*) FROM CADLIC WHERE POSITION(ASCII_CHAR(9) IN INCISO_TCE) > 0"},
    {"free text with a line break",
     "SELECT COUNT(*) FROM DISPINEX WHERE POSITION(ASCII_CHAR(13) || ASCII_CHAR(10) IN OBJETO) "
     "> 0"},
    {"works of kind 27 with a quantity of 1.5",
     "SELECT COUNT(*) FROM CADOBRA WHERE TIPO = '27' AND QUANT = 1.5"},
    {"asset acquired in March and accounted in April",
     "SELECT COUNT(*) FROM PT_MOVBEM WHERE TIPO_MOV = 'A' AND EXTRACT(MONTH FROM DATA_MOV) = 3 "
     "AND EXTRACT(MONTH FROM DT_CONTABIL) = 4"},
    {"asset written off in March",
     "SELECT COUNT(*) FROM PT_CADPAT WHERE EXTRACT(MONTH FROM DTPAG_PAT) = 3"},
    {"revaluations up and down",
     "SELECT COUNT(DISTINCT SIGN(VALOR_MOV)) FROM PT_MOVBEM WHERE TIPO_MOV = 'R'"},
    {"movement without an accounting code",
     "SELECT COUNT(*) FROM PT_MOVBEM WHERE CODIGO_CPL_MOV IS NULL"},
    {"asset outside accounts 1231 and 1232",
     "SELECT COUNT(*) FROM PT_CADPAT WHERE CODIGO_CPL_PAT NOT LIKE '1231%' "
     "AND CODIGO_CPL_PAT NOT LIKE '1232%'"},
    {"assets held since earlier years",
     "SELECT COUNT(*) FROM PT_CADPAT WHERE DATAE_PAT < (SELECT CAST(MEXER || '-01-01' AS DATE) "
     "FROM CADCLI)"},
};

TEST_F(GeneratedYear, HoldsTheCasesTheCourtFilesLookFor) {
    // Each kPresent case must occur at least once in this one generated year.
    for (const auto& q : kPresent)
        EXPECT_GT(count(q.sql), 0) << q.what;
    // Exactly two distinct COMP values among 4 and 5 with DTHOM in March means that both values
    // occur that month.
    EXPECT_EQ(2, count("SELECT COUNT(DISTINCT COMP) FROM CADLIC WHERE COMP IN (4, 5) "
                       "AND EXTRACT(MONTH FROM DTHOM) = 3"));
    // The distinct first two characters are counted only among the four listed prefixes, so a
    // count of 4 means each prefix starts some BALSE_LEGAL of a waiver beginning in March.
    EXPECT_EQ(4, count("SELECT COUNT(DISTINCT SUBSTRING(BALSE_LEGAL FROM 1 FOR 2)) FROM DISPINEX "
                       "WHERE SUBSTRING(BALSE_LEGAL FROM 1 FOR 2) IN ('02', '15', '27', '32') "
                       "AND EXTRACT(MONTH FROM DT_INICIO) = 3"));
}

TEST_F(GeneratedYear, EveryModalityAndCriterionOfTheCourtInMarch) {
    // Each listed modality must have an approved procurement (DTADJ set) with DTHOM in March.
    for (const char* modality : {"CON4", "CON7", "CCO2", "CCO5", "TOM3", "TOM6", "PP01", "PE01"})
        EXPECT_GT(count(std::string("SELECT COUNT(*) FROM CADLIC WHERE MODLIC = '") + modality +
                        "' AND DTADJ IS NOT NULL AND EXTRACT(MONTH FROM DTHOM) = 3"),
                  0)
            << modality;
    // These criteria are written without accents; the accented 'Menor Preço Global' that kPresent
    // looks for is a different string, the one outside the court's table.
    for (const char* criterion :
         {"Menor Preco Global", "Menor Preco Unitario", "Melhor Tecnica", "Tecnica e Preco"})
        EXPECT_GT(count(std::string("SELECT COUNT(*) FROM CADLIC WHERE DISCR7 = '") + criterion +
                        "' AND EXTRACT(MONTH FROM DTHOM) = 3"),
                  0)
            << criterion;
    // Execution kinds are checked over the whole year, with no month filter.
    for (const char* kind :
         {"Empreitada Integral", "Empreitada por Preço Global", "Empreitada por Preço Unitário",
          "Tarefa", "Contratação Integrada (RDC)"})
        EXPECT_GT(count(std::string("SELECT COUNT(*) FROM CADPROLIC WHERE TIPOEXECUCAO = '") +
                        kind + "'"),
                  0)
            << kind;
    // Contract kinds signed in March; kind '5', outside the court's table, is covered by kPresent
    // instead.
    for (const char* kind : {"1", "2", "3", "4", "6", "8"})
        EXPECT_GT(count(std::string("SELECT COUNT(*) FROM CONTRATOS WHERE TIPOCO = '") + kind +
                        "' AND EXTRACT(MONTH FROM DTASSI) = 3"),
                  0)
            << kind;
}

TEST_F(GeneratedYear, TheEmblemIsStoredByteForByte) {
    // The LOGO table must hold exactly one row, whose blob is equal byte for byte to
    // emblemBitmap().
    auto rs = db_->connection().query("SELECT LOGO FROM LOGO");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(emblemBitmap(), *rs.bytes(0));
    EXPECT_FALSE(rs.next());
}

// Captures the text of chosen columns, to see what the hostile variant puts there.
class TextSink : public RowSink {
public:
    // wanted maps each table name to the one column to capture from it.
    explicit TextSink(std::map<std::string, std::string> wanted) : wanted_(std::move(wanted)) {}
    // Ids run from 0 in opening order for every table, wanted or not, so they match the ids the
    // generator passes to row(). A wanted table whose column is never found is not tracked and
    // ends with no texts; if the column name occurs twice, the last position wins.
    int openTable(const std::string& table, const std::vector<std::string>& columns) override {
        const int id = next_++;
        const auto it = wanted_.find(table);
        if (it != wanted_.end())
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (columns[i] == it->second)
                    column_[id] = {table, i};
        return id;
    }
    // Rows of untracked tables are ignored; a tracked cell is stored when it holds a std::string
    // or a TextBlob's text, counted when it is Null, and otherwise skipped.
    void row(int table, const Row& values) override {
        const auto it = column_.find(table);
        if (it == column_.end())
            return;
        const Value& v = values[it->second.second];
        if (const auto* s = std::get_if<std::string>(&v))
            texts[it->second.first].push_back(*s);
        else if (const auto* b = std::get_if<TextBlob>(&v))
            texts[it->second.first].push_back(b->text);
        else if (std::holds_alternative<Null>(v))
            ++nulls[it->second.first];
    }
    void closeTable(int) override {}

    // Public so the tests read them directly; operator[] there makes an empty entry for a table
    // that produced nothing, which then fails the check instead of throwing.
    std::map<std::string, std::vector<std::string>> texts;
    std::map<std::string, int> nulls;

private:
    std::map<std::string, std::string> wanted_;
    // Id of a tracked table, mapped to its name and to the index of the wanted column in its rows.
    std::map<int, std::pair<std::string, std::size_t>> column_;
    // Next id to hand out.
    int next_ = 0;
};

// Plain substring search; an empty list gives false.
bool anyContains(const std::vector<std::string>& texts, const std::string& piece) {
    for (const auto& t : texts)
        if (t.find(piece) != std::string::npos)
            return true;
    return false;
}

TEST(ProcurementData, TheHostileVariantReachesTheNewTextColumns) {
    // One free-text column per table, captured at Scale::Demo with the hostile option on.
    const std::map<std::string, std::string> columns = {
        {"CADLIC", "DISCR"},      {"DISPINEX", "OBJETO"},   {"CONTRATOS", "OBJETO"},
        {"CADCONV", "ESPECIF"},   {"PROLIC", "NOME"},       {"PT_MOVBEM", "HISTORICO_MOV"},
        {"CADOBRA", "DESCRICAO"}, {"PUBLICLIC", "TIPOPUBL"}};
    GeneratorOptions o;
    o.scale = Scale::Demo;
    o.hostile = true;
    // Captures only the listed columns while the generator runs; no database is built.
    TextSink sink(columns);
    generate(o, sink);
    std::vector<std::string> all;
    // Each column must contain at least one of the markers; its texts also go into all, for the
    // checks that span every column.
    for (const auto& [table, column] : columns) {
        const auto& texts = sink.texts[table];
        all.insert(all.end(), texts.begin(), texts.end());
        bool marked = false;
        // Once a marker is found, the short-circuit || stops searching for the rest.
        for (const char* marker : {"ASPAS", "LINHA 1", "漢字", "ÇÃÕÉÍ", "\t", "DROP TABLE"})
            marked = marked || anyContains(texts, marker);
        EXPECT_TRUE(marked) << table << "." << column;
    }
    // The line break, the double quote and the emoji need only appear in one of the chosen
    // columns, not in each.
    EXPECT_TRUE(anyContains(all, "\r\n"));
    EXPECT_TRUE(anyContains(all, "\""));
    EXPECT_TRUE(anyContains(all, "😀")); // outside Windows-1252
}

TEST(ProcurementData, TheHostileVariantLeavesNullableTextsEmpty) {
    const std::map<std::string, std::string> columns = {
        {"CONTRATOS", "VEICPUB"}, {"DISPINEX", "NOME_RESP"}, {"PT_CADPAT", "OBS_PAT"}};
    GeneratorOptions o;
    o.scale = Scale::Demo;
    o.hostile = true;
    TextSink sink(columns);
    generate(o, sink);
    // sink.nulls[table] is 0 for a table whose column was never tracked, so an untracked column
    // fails as well.
    for (const auto& [table, column] : columns)
        EXPECT_GT(sink.nulls[table], 0) << table << "." << column;
}

} // namespace
} // namespace tcerj::demo
