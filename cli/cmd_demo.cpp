/*
 * Builds a complete demo installation for `tcerj demo criar`. runCreate validates the options,
 * fills demo::GeneratorOptions and calls demo::createInstallation. It then reopens the new
 * installation's program folder, first to generate the reconciliation registers for all twelve
 * months and then, only for the demo and grande scales, to define entity 1's report signatures.
 * Each of those two steps opens its own Session on the same folder, so the second sees what the
 * first wrote.
 */
#include "app/session.h"
#include "app/signature_roles.h"
#include "app/signatures.h"
#include "cli/commands.h"
#include "common/error.h"
#include "demo/generator/options.h"
#include "demo/installation.h"
#include "registers/reconciliation_register.h"

#include <cstdio>
#include <iostream>
#include <memory>

namespace tcerj::cli {

namespace {

// Defaults match the help texts of `criar`: year 2018, scale demo, seed 1, no extra bank accounts.
struct DemoOptions {
    std::string folder;
    int year = 2018;
    std::string scale = "demo";
    std::uint64_t seed = 1;
    bool hostile = false;
    bool replace = false;
    bool wholeYear = false;
    int manyBankAccounts = 0;
};

// The reconciliation registers come from the program's own generation, as a user makes them:
// every month of the year, all entities, the reconciliation before its regularisation.
void generateRegisters(const std::filesystem::path& programFolder) {
    Session session = Session::open(ZephIni(programFolder));
    registers::ReconciliationRegister reg(session.connection(), session.fiscalYear());
    const auto chart = registers::CourtChart::load(session.dataFolder(), session.fiscalYear());
    std::cout << "Gerando a conciliação e a regularização de janeiro a dezembro..." << std::endl;
    for (int month = 1; month <= 12; ++month) {
        // The false value comes first in the list, so each month's reconciliation is generated
        // before that month's regularisation.
        for (const bool regularisation : {false, true}) {
            const auto outcome = regularisation
                                     ? reg.generateRegularisation(chart, 0, month, false)
                                     : reg.generateReconciliation(chart, 0, month, false);
            // The first failing month stops the run with a UserError; months already generated
            // stay in the database.
            if (!outcome.ok)
                throw UserError("Mês " + std::to_string(month) + ": " + outcome.fullText());
        }
    }
}

// The demo entity's report signatures, as a user would define them in the signature dialog:
// the cheques' and the accounting's responsible persons and the mayor, from the registers.
// The smaller scales are left without them, so the check before a report shows.
void defineDemoSignatures(const std::filesystem::path& programFolder) {
    Session session = Session::open(ZephIni(programFolder));
    // An existing signature for entity 1 is left as it is, so a second run never overwrites it.
    if (readSignature(session.dataFolder(), "1"))
        return;
    SignatureRecord record;
    record.entity = "1";
    const int roles[] = {8, 2, 11}; // cheques, accountant, mayor: see signatureRoles()
    // One block per role in roles; a role without a holder still gets its tipo but show is false
    // and the name, cargo and CPF stay empty.
    for (int side = 0; side < 3; ++side) {
        SignatureBlock& block = record.blocks[static_cast<std::size_t>(side)];
        const auto holder = roleHolder(session.connection(), "1", roles[side]);
        block.show = holder.has_value();
        block.tipo = roles[side];
        if (holder) {
            block.nome = holder->nome;
            block.cargo = holder->cargo;
            block.cpf = holder->cpf;
        }
    }
    saveSignature(session.dataFolder(), record);
}

void runCreate(const DemoOptions& o) {
    const auto scale = demo::parseScale(o.scale);
    if (!scale)
        throw UserError("Escala inválida: " + o.scale + " (use vazia, teste, demo ou grande)");
    // Checked before anything is created, so an invalid year leaves the folder untouched.
    if (o.year < 2000 || o.year > 2099)
        throw UserError("Ano inválido: " + std::to_string(o.year));
    demo::GeneratorOptions g;
    g.year = o.year;
    g.scale = *scale;
    g.seed = o.seed;
    g.hostile = o.hostile;
    // The whole year locked: `gerar --mes 13` then covers January to December.
    if (o.wholeYear)
        g.lockMonth = 12;
    // Also checked before createInstallation, so a bad count creates nothing.
    if (o.manyBankAccounts < 0 || o.manyBankAccounts > 99999)
        throw UserError("Número de contas bancárias inválido: " +
                        std::to_string(o.manyBankAccounts) + " (use de 0 a 99999)");
    g.manyBankAccounts = o.manyBankAccounts;
    const auto stats = demo::createInstallation(
        o.folder, g, o.replace, [](const std::string& line) { std::cout << line << std::endl; });
    generateRegisters(demo::installationPaths(o.folder, o.year).programFolder);
    if (*scale == demo::Scale::Demo || *scale == demo::Scale::Grande)
        defineDemoSignatures(demo::installationPaths(o.folder, o.year).programFolder);
    char seconds[32];
    // One decimal place, e.g. 12.34 seconds prints as "12.3".
    std::snprintf(seconds, sizeof seconds, "%.1f", stats.seconds);
    std::cout << "Instalação criada em "
              << demo::installationPaths(o.folder, o.year).programFolder.string() << " ("
              << stats.rows << " linhas, " << seconds << " s)." << std::endl;
}

} // namespace

void addDemoCommand(CLI::App& app, Context& /*ctx*/) {
    auto* cmd = app.add_subcommand("demo", "Base de dados de demonstração");
    // `tcerj demo` without `criar` is a usage error.
    cmd->require_subcommand(1);
    auto o = std::make_shared<DemoOptions>();
    auto* create = cmd->add_subcommand("criar", "Cria uma instalação completa de demonstração");
    create->add_option("pasta", o->folder, "Pasta do programa da nova instalação")->required();
    create->add_option("--ano", o->year, "Exercício (padrão 2018)");
    create->add_option("--escala", o->scale, "vazia, teste, demo (padrão) ou grande");
    create->add_option("--semente", o->seed, "Semente dos dados (padrão 1)");
    create->add_flag("--hostil", o->hostile,
                     "Textos com aspas, quebras de linha, caracteres fora do Windows-1252...");
    create->add_flag("--substituir", o->replace, "Recria uma instalação existente");
    create->add_flag("--ano-inteiro", o->wholeYear,
                     "Diário travado no fim de dezembro (padrão: fim de março)");
    create->add_option("--contas-bancarias", o->manyBankAccounts,
                       "Contas bancárias a mais na última entidade (o fundo), com movimento: "
                       "uma página cada no anexo da conciliação bancária");
    // The callback ignores ctx, so failures reach the caller only as thrown UserError.
    create->callback([o] { runCreate(*o); });
}

} // namespace tcerj::cli
