// The error page and the list of generated files over a run of several months: every month's
// rows with their month, the filters (month, search), keys in numeric order, the CSV export,
// and the PDF of the error report with its month and date.
#include "gui/generation/error_log_model.h"
#include "gui/generation/generated_files_model.h"
#include "gui/report/report_actions.h"
#include "gui/report/report_preview.h"
#include "gui/shell/desktop_application.h"
#include "gui_test_support.h"
#include "report_pdf_support.h"
#include "sigfis/error_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QTranslator>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

// Each LoggedError pairs a month with a row, and seq restarts in each month, so seq alone does not
// identify a row. The keys differ between text order and numeric order ("103" against "11"). The
// last row's solution holds quotes, and a January solution holds a comma; both exercise CSV
// quoting.
std::vector<LoggedError> twoMonths() {
    return {
        {1, {1, "E", "EspRec.txt", "103", "O Código não foi parametrizado.", "Menu A"}},
        {1, {2, "E", "Fonte.txt", "0300", "Sem relacionamento", "Menu B, depois C"}},
        {2, {1, "E", "EspRec.txt", "11", "Código inválido", "Menu C"}},
        {2, {2, "A", "Empenho.txt", "5", "CPF/CNPJ INVALIDO", "Informe o \"CPF\""}},
        {2, {3, "E", "Orgao.txt", "VAZIO", "Sem órgão", "Menu D"}},
    };
}

// Reduces the visible rows to their key (id), in view order.
std::vector<std::string> keys(const ErrorLogModel& model) {
    std::vector<std::string> out;
    for (const auto& r : model.visibleRows())
        out.push_back(r.id);
    return out;
}

// Whether keyLess(a, b) must hold.
struct KeyCase {
    std::string a, b;
    bool less;
};

TEST(ErrorLogKeys, NumbersCompareByValueAndTextAsText) {
    const std::vector<KeyCase> cases = {
        {"11", "103", true},         {"103", "11", false},   {"0300", "1121250000", true},
        {"5", "11", true},           {"11", "11", false},    {"011", "11", true},
        {"11", "VAZIO", true},       {"VAZIO", "11", false}, {"A10", "A9", true},
        {"1.1.2.1", "1.1.2", false}, {"", "1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyLess(c.a, c.b), c.less) << c.a << " < " << c.b;

    ErrorLogModel model;
    model.setRows(twoMonths());
    model.sort(ErrorLogModel::Chave, Qt::AscendingOrder);
    // The order is 5, 11, 103, then "0300" by its value 300, then the text key last.
    EXPECT_EQ(keys(model), (std::vector<std::string>{"5", "11", "103", "0300", "VAZIO"}));
    model.sort(ErrorLogModel::Chave, Qt::DescendingOrder);
    EXPECT_EQ(keys(model), (std::vector<std::string>{"VAZIO", "0300", "103", "11", "5"}));
}

struct FilterCase {
    int month;
    QString search;
    std::string file;
    std::vector<std::string> keys;
};

// months() lists months in ascending order. files() lists files in order of first appearance, not
// alphabetically.
TEST(ErrorLogModel, EveryMonthWithMonthAndTextFilters) {
    ErrorLogModel model;
    model.setRows(twoMonths());
    EXPECT_EQ(model.months(), (std::vector<int>{1, 2}));
    EXPECT_EQ(model.files(),
              (std::vector<std::string>{"EspRec.txt", "Fonte.txt", "Empenho.txt", "Orgao.txt"}));
    // Unsorted, the rows keep their insertion order. The search matches ERRO, SOLUÇÃO, TIPO and
    // CHAVE, without regard to case. The last case shows that the month and search filters
    // combine: "inválido" occurs only in February.
    const std::vector<FilterCase> cases = {
        {0, "", "TODOS", {"103", "0300", "11", "5", "VAZIO"}},
        {1, "", "TODOS", {"103", "0300"}},
        {2, "", "TODOS", {"11", "5", "VAZIO"}},
        {2, "", "EspRec.txt", {"11"}},
        {0, "", "EspRec.txt", {"103", "11"}},
        {0, "parametrizado", "TODOS", {"103"}}, // in ERRO
        {0, "menu c", "TODOS", {"11"}},         // in SOLUÇÃO, any case
        {0, "ESPREC", "TODOS", {"103", "11"}},  // in TIPO
        {0, "030", "TODOS", {"0300"}},          // in CHAVE
        {0, "órgão", "TODOS", {"VAZIO"}},       // accents
        {1, "inválido", "TODOS", {}},
    };
    for (const auto& c : cases) {
        model.setMonthFilter(c.month);
        model.setSearchText(c.search);
        model.setFileFilter(c.file);
        EXPECT_EQ(keys(model), c.keys) << c.month << " " << c.search.toStdString() << " " << c.file;
    }
    // All three filters are cleared, so row 2 is the first February row.
    model.setMonthFilter(0);
    model.setSearchText({});
    model.setFileFilter("TODOS");
    // A month shows as a two-digit number and its Portuguese name.
    EXPECT_EQ(model.data(model.index(2, ErrorLogModel::Mes), Qt::DisplayRole).toString(),
              QStringLiteral("02 - Fevereiro"));
    EXPECT_EQ(model.headerData(ErrorLogModel::Mes, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("MÊS"));
    // The whole row for the detail pane.
    const QString detail = model.detailText(model.index(1, ErrorLogModel::Seq));
    // Row 1 is January's Fonte.txt row. Each "label: value" part must appear in the detail text,
    // whatever the layout around it.
    for (const char* part : {"Mês: 01 - Janeiro", "Arquivo: Fonte.txt", "Chave: 0300",
                             "Erro: Sem relacionamento", "Solução: Menu B, depois C"})
        EXPECT_TRUE(detail.contains(QString::fromUtf8(part))) << part;
}

// With month 2 selected, only February rows appear. The header has ten columns, with LINHA, CAMPO
// and COLUNAS empty here. Lines end in CRLF. A field with quotes is wrapped in quotes, with its
// inner quotes doubled. csv() itself starts with no byte-order mark.
TEST(ErrorLogModel, CsvHoldsTheVisibleRowsWithTheirMonth) {
    ErrorLogModel model;
    model.setRows(twoMonths());
    model.setMonthFilter(2);
    EXPECT_EQ(model.csv(), "MES,SEQ,STATUS,TIPO,ID,ERRO,SOLUCAO,LINHA,CAMPO,COLUNAS\r\n"
                           "02 - Fevereiro,1,E,EspRec.txt,11,Código inválido,Menu C,,,\r\n"
                           "02 - Fevereiro,2,A,Empenho.txt,5,CPF/CNPJ INVALIDO,"
                           "\"Informe o \"\"CPF\"\"\",,,\r\n"
                           "02 - Fevereiro,3,E,Orgao.txt,VAZIO,Sem órgão,Menu D,,,\r\n");
    model.setMonthFilter(1);
    // A field containing a comma is quoted too.
    EXPECT_NE(model.csv().find("\"Menu B, depois C\""), std::string::npos);
}

// Rows from earlier months stay after startMonth. add, remove and update index within the current
// month from zero. February adds Orgao (0) and Empenho (1), removes 1 and sets Orgao's records to
// 7. That leaves Jan Orgao, Jan Fonte and Feb Orgao: 3 rows.
TEST(GeneratedFilesModel, EachMonthKeepsItsFiles) {
    GeneratedFilesModel model;
    const auto entry = [](const char* file) {
        sigfis::FileEntry e;
        e.file = file;
        return e;
    };
    model.startMonth(1);
    model.add(0, entry("Orgao.txt"));
    model.add(1, entry("Fonte.txt"));
    model.startMonth(2);
    // The run numbers a month's files from zero.
    model.add(0, entry("Orgao.txt"));
    model.add(1, entry("Empenho.txt"));
    model.remove(1);
    sigfis::FileEntry updated = entry("Orgao.txt");
    updated.records = "7";
    model.update(0, updated);
    ASSERT_EQ(model.rowCount(), 3);
    const auto text = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::DisplayRole).toString().toStdString();
    };
    EXPECT_EQ(text(0, GeneratedFilesModel::Mes), "01 - Janeiro");
    EXPECT_EQ(text(1, GeneratedFilesModel::Arquivo), "Fonte.txt");
    EXPECT_EQ(text(2, GeneratedFilesModel::Mes), "02 - Fevereiro");
    EXPECT_EQ(text(2, GeneratedFilesModel::Registros), "7");
    // A FileEntry whose records was never set shows an empty cell.
    EXPECT_EQ(text(0, GeneratedFilesModel::Registros), "");

    // setMonths replaces the whole list. A true flag marks the month cancelled, which shows as a
    // suffix in the Mes column.
    model.setMonths({{3, entry("Orgao.txt"), true}});
    EXPECT_EQ(text(0, GeneratedFilesModel::Mes), "03 - Março (cancelado)");
}

// --- the reports ---------------------------------------------------------------------------

const report::MunicipalityHeader kHeader{"PREFEITURA MUNICIPAL DE VALE SERRANO", "RUA A, 1",
                                         "12.345.678/0001-95", "TESTE", "RJ"};

TEST(ErrorReportPdf, NamesTheMonthAndTheGenerationDate) {
    // The three values are the year, the reference month and the generation date and time.
    const ErrorReportContext context{"2018", "03 - Março", "14/12/2026 07:30"};
    EXPECT_EQ(errorReportFileName(context), "RELATORIO DE ERROS SIGFIS - 03 - Março - 2018.pdf");
    // With an empty month, both the month and its separator drop out of the name.
    EXPECT_EQ(errorReportFileName({"2018", "", ""}), "RELATORIO DE ERROS SIGFIS - 2018.pdf");
    EXPECT_EQ(fileListingFileName("MENSAL (03 - Março)"),
              "LISTA PARA IMPORTACAO SIGFIS - MENSAL (03 - Março).pdf");

    // One row is saved as a PDF. The single page's text must carry the reference month, the
    // generation date and the row's error.
    test::ReportTempFolder folder;
    const auto file = folder.path() / "erros.pdf";
    saveErrorReportPdf(file, kHeader, context,
                       {{1, "E", "Orgao.txt", "01", "Sem órgão", "Cadastre o órgão"}});
    const auto pages = test::pdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    const std::string page = test::squeezed(pages[0]);
    EXPECT_NE(page.find("Referência: 03 - Março"), std::string::npos) << page;
    EXPECT_NE(page.find("Gerado em: 14/12/2026 07:30"), std::string::npos) << page;
    EXPECT_NE(page.find("Erro: Sem órgão"), std::string::npos) << page;
}

// The dialog's proposed path is the one passed in. The user's answer has no extension, and the
// saved file gets ".pdf" added.
TEST(ReportPreview, SavesWhereTheUserChoseAndSaysWhere) {
    test::ReportTempFolder folder;
    test::RecordingDialogs dialogs;
    const QString proposed = QString::fromStdString(
        (folder.path() / errorReportFileName({"2018", "03 - Março", ""})).string());
    report::ReportPreviewDialog dialog(errorReportFor(kHeader, {"2018", "03 - Março", ""}),
                                       sigfis::errorReportTable({}), nullptr, {proposed, &dialogs});
    const auto chosen = folder.path() / "escolhido";
    dialogs.saveAnswer = QString::fromStdString(chosen.string());
    dialog.saveAsPdf();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0], proposed);
    const auto pdf = folder.path() / "escolhido.pdf";
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // The message puts the path after a "\r".
    EXPECT_EQ(dialogs.lastText(), "Relatório salvo em:\r" + pdf.string());

    // Opened at a readable size whatever the window manager does with "maximised".
    dialog.sizeForReading();
    // Each side must be at least 80% of the available screen, in integer arithmetic.
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_GE(dialog.width(), screen.width() * 8 / 10);
    EXPECT_GE(dialog.height(), screen.height() * 8 / 10);
}

// --- Qt's own texts --------------------------------------------------------------------------

TEST(QtTranslations, BrazilianPortugueseLoadsWhenInstalled) {
    // The test is skipped when Qt's translations folder has no pt_BR base file.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QDir(folder).exists(QStringLiteral("qtbase_pt_BR.qm")))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    // The caller owns the returned translator. Removing and deleting it keeps Qt's texts
    // untranslated for later tests.
    QTranslator* translator = installQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr);
    // The fields' context menu and the file dialog.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Desfazer"));
    // Only a change is required here, not a particular translation.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    QCoreApplication::removeTranslator(translator);
    delete translator;

    // A folder without translations gives nullptr, and nothing is installed.
    EXPECT_EQ(installQtTranslations(*QCoreApplication::instance(), QStringLiteral("/nao/existe")),
              nullptr);
}

} // namespace
} // namespace tcerj::gui
