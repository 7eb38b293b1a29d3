/*
 * Sets up and tears down the writer test fixture: an empty-scale demo installation in a temporary
 * folder, a session opened on it, and a writer context over the session and run control with a
 * month context for 2018, month 3. The frame holds the month as a shared const object, so each
 * change copies the current context, edits the copy and hands it back. run looks up a catalogue
 * writer, runs it and reads back the file it left; expectedFile and refreshExpected read or
 * rewrite the expected outputs under the test data folder.
 */
#include "sigfis_fixture_support.h"

#include "common/date_routines.h"
#include "demo/installation.h"
#include "sigfis/catalog.h"
#include "sigfis/generation_run.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tcerj::test {
namespace {

// Binary mode keeps CRLF ends intact for byte comparisons; a file that cannot be opened reads as
// an empty string.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

SigfisFixture::SigfisFixture() : folder_(makeTempFolder("tcerj-sigfis-")) {
    demo::GeneratorOptions options;
    options.scale = demo::Scale::Vazia;
    demo::createInstallation(folder_, options, false);
    // The lookup callback answers no value for every key.
    session_ = std::make_unique<Session>(Session::open(
        ZephIni(folder_, [](std::string_view) { return std::optional<std::string>(); })));
    frame_ = std::make_unique<sigfis::WriterContext>(*session_, control_);
    sigfis::MonthContext month;
    auto& r = month.request;
    r.entity = 1;
    r.managingUnit = "0001";
    r.responsible.name = "RESPONSAVEL DE TESTE";
    r.responsible.cpf = "11144477735";
    r.entityName = "PREFEITURA";
    r.outputRoot = folder_ / "saida";
    // The output root must exist before selectMonth creates the month folder under it.
    std::filesystem::create_directories(r.outputRoot);
    month.fiscalYear = "2018";
    frame_->setMonth(std::make_shared<const sigfis::MonthContext>(std::move(month)));
    // selectMonth fills the period, unit code and month folder, which the context built above
    // leaves unset.
    selectMonth(3);
}

SigfisFixture::~SigfisFixture() {
    // The frame refers to the session, so it is released first, then the session, and only then is
    // the folder deleted.
    frame_.reset();
    session_.reset();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ec);
}

std::filesystem::path SigfisFixture::dataFolder() const {
    return session_->dataFolder();
}
std::filesystem::path SigfisFixture::definitionsFolder() const {
    return session_->definitionsFolder();
}

void SigfisFixture::changeMonth(const std::function<void(sigfis::MonthContext&)>& change) {
    // Edits a copy, because the frame holds its month as shared const.
    auto month = std::make_shared<sigfis::MonthContext>(frame_->month());
    change(*month);
    frame_->setMonth(std::move(month));
}

void SigfisFixture::changeRequest(const std::function<void(sigfis::GenerationRequest&)>& change) {
    // changeMonth runs the lambda before it returns, so the captured reference to change is still
    // live.
    changeMonth([&](sigfis::MonthContext& m) { change(m.request); });
}

void SigfisFixture::selectMonth(int month) {
    changeMonth([&](sigfis::MonthContext& m) {
        m.request.month = month;
        m.periodStart = Date{2018, month, 1};
        // For month 2 the end is February 28, as 2018 is not a leap year.
        m.periodEnd = Date{2018, month, lastDayOfMonth(month, 2018)};
        m.unitCode = m.request.managingUnit;
        m.monthFolder = m.request.outputRoot / sigfis::monthFolderName(month);
    });
    // The folder is created here so writers can write into it and run's existence check can look
    // there.
    std::filesystem::create_directories(frame_->month().monthFolder);
}

void SigfisFixture::select(std::initializer_list<const char*> files) {
    changeRequest([&](sigfis::GenerationRequest& r) {
        for (const char* f : files) {
            std::string upper(f);
            // Only ASCII letters are upper-cased, so "UnidOrca.txt" is stored as "UNIDORCA.TXT".
            for (char& c : upper)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            r.files.insert(upper);
        }
    });
}

std::optional<std::string> SigfisFixture::run(const std::string& fileName) {
    const auto* entry = sigfis::findCatalogEntry(fileName);
    // A name not in the catalogue, or an entry without a writer, is a mistake in the test, so it
    // throws instead of answering nullopt.
    if (entry == nullptr || !entry->write)
        throw std::logic_error("no writer for " + fileName);
    entry->write(*frame_);
    const auto file = frame_->month().monthFolder / std::string(entry->fileName);
    // A writer with nothing to write leaves no file, which the tests see as nullopt.
    if (!std::filesystem::exists(file))
        return std::nullopt;
    return readAll(file);
}

std::string expectedFile(const std::string& name) {
    // A missing expected file reads as empty, so the comparison fails rather than throwing.
    return readAll(std::filesystem::path(TCERJ_TEST_DATA_DIR) / "sigfis" / name);
}

bool refreshExpected(const std::string& name, const std::string& bytes) {
    const char* flag = std::getenv("TCERJ_REGRAVAR_ESPERADOS");
    // Only the exact value "1" turns rewriting on; unset or any other value leaves the files
    // alone.
    if (flag == nullptr || std::string(flag) != "1")
        return false;
    const auto dir = std::filesystem::path(TCERJ_TEST_DATA_DIR) / "sigfis";
    std::filesystem::create_directories(dir);
    // trunc replaces the old expected file whole.
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    return true;
}

} // namespace tcerj::test
