// The report signatures dialog over a trial installation: an entity without a record shows
// three ticked empty blocks, a role fills its block from whoever holds it (the entity register
// or the responsible persons) or brings back the saved block when nobody does, "Confirmar"
// stores the record and keeps the dialog, reopening restores the roles, and the check before
// a report opens the dialog when the user wants to define the signatures first.
#include "app/signature_roles.h"
#include "app/signatures.h"
#include "gui/registers/signature_definition_dialog.h"
#include "gui_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

constexpr int kContador = 2;             // from the entity register
constexpr int kResponsavelPelosBens = 6; // from the responsible persons; the council has none
constexpr int kPrefeito = 11;            // from the responsible persons

class SignatureDefinitionDialogTest : public test::TrialDesktopTest<> {
protected:
    void SetUp() override {
        TrialDesktopTest::SetUp();
        std::filesystem::remove(session_->dataFolder() / kSignatureFile);
    }
    std::unique_ptr<SignatureDefinitionDialog> open(std::string_view entity) {
        auto dialog = SignatureDefinitionDialog::create(*session_, dialogs_, entity);
        dialog->show();
        test::processEvents();
        return dialog;
    }
    struct Shown {
        bool show;
        int role;
        std::string nome, cargo, cpf;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    static Shown shown(const SignatureDefinitionDialog& d, SignatureSide side) {
        return {d.showBox(side)->isChecked(), d.roleBox(side)->currentIndex(),
                d.nameField(side)->text().toStdString(),
                d.positionField(side)->text().toStdString(),
                d.cpfField(side)->text().toStdString()};
    }
    Shown holder(std::string_view entity, int role, bool show = true) {
        const auto h = roleHolder(session_->connection(), entity, role);
        EXPECT_TRUE(h.has_value()) << role;
        return h ? Shown{show, role, h->nome, h->cargo, h->cpf} : Shown{};
    }
};

TEST_F(SignatureDefinitionDialogTest, RolesFillTheBlocksAndConfirmingKeepsThem) {
    auto dialog = open("0002");
    EXPECT_EQ(dialog->windowTitle(),
              QStringLiteral("Definições de Assinaturas para os Relatórios"));
    EXPECT_EQ(dialog->entityCaption()->text().toStdString(),
              signatureEntityCaption(session_->connection(), "2"));
    EXPECT_TRUE(dialog->entityCaption()->text().startsWith(QStringLiteral(" Empresa: 2 - ")));
    ASSERT_EQ(dialog->roleBox(Left)->count(), 13);
    EXPECT_FALSE(dialog->roleBox(Left)->toolTip().isEmpty());
    for (const SignatureSide side : {Left, Centre, Right})
        EXPECT_EQ(shown(*dialog, side), (Shown{true, 0, "", "", ""})) << side;

    dialog->chooseRole(Left, kContador);
    EXPECT_EQ(shown(*dialog, Left), holder("2", kContador));
    EXPECT_FALSE(dialog->nameField(Left)->text().isEmpty());
    dialog->chooseRole(Right, kPrefeito);
    EXPECT_EQ(shown(*dialog, Right), holder("2", kPrefeito));
    // By hand: the centre block is typed and not shown.
    dialog->showBox(Centre)->setChecked(false);
    dialog->nameField(Centre)->setText(QStringLiteral("FULANA DE TAL"));
    emit dialog->nameField(Centre)->textEdited(dialog->nameField(Centre)->text());
    dialog->cpfField(Centre)->setText(QStringLiteral("123.456.789-09"));
    emit dialog->cpfField(Centre)->textEdited(dialog->cpfField(Centre)->text());

    ASSERT_TRUE(dialog->confirm());
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.lastText(), "Salvo com Sucesso!");
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    const auto saved = readSignature(session_->dataFolder(), "2");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->blocks[Centre].nome, "FULANA DE TAL");
    EXPECT_FALSE(saved->blocks[Centre].show);
    EXPECT_EQ(saved->blocks[Right].tipo, kPrefeito);

    // Nobody holds the role in this entity: the block comes back as saved, the role stays.
    dialog->nameField(Centre)->setText(QStringLiteral("RASCUNHO"));
    emit dialog->nameField(Centre)->textEdited(dialog->nameField(Centre)->text());
    dialog->chooseRole(Centre, kResponsavelPelosBens);
    EXPECT_EQ(shown(*dialog, Centre),
              (Shown{false, kResponsavelPelosBens, "FULANA DE TAL", "", "123.456.789-09"}));
    // The empty role does the same.
    dialog->nameField(Left)->setText(QStringLiteral("OUTRO"));
    emit dialog->nameField(Left)->textEdited(dialog->nameField(Left)->text());
    dialog->chooseRole(Left, 0);
    EXPECT_EQ(shown(*dialog, Left),
              (Shown{true, 0, holder("2", kContador).nome, holder("2", kContador).cargo,
                     holder("2", kContador).cpf}));
    dialog.reset();

    // Reopened under another spelling of the code: the roles and values as confirmed.
    auto again = open("2");
    EXPECT_EQ(shown(*again, Left), holder("2", kContador));
    EXPECT_EQ(shown(*again, Centre), (Shown{false, 0, "FULANA DE TAL", "", "123.456.789-09"}));
    EXPECT_EQ(shown(*again, Right), holder("2", kPrefeito));
}

TEST_F(SignatureDefinitionDialogTest, TheCheckBeforeAReportOpensTheDialogWhenAsked) {
    // "Não": the report goes on without signatures, nothing shown.
    dialogs_.answer = false;
    EXPECT_TRUE(signaturesReadyForReport(*session_, dialogs_, "3"));
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked.front().title, "Definir Assinaturas?");

    // "Sim": the dialog for the entity, and the report waits.
    dialogs_.answer = true;
    QString caption;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<SignatureDefinitionDialog*>(w);
            if (dialog && dialog->isVisible()) {
                caption = dialog->entityCaption()->text();
                dialog->confirm();
                dialog->close();
            }
        }
    });
    poll.start(20);
    EXPECT_FALSE(signaturesReadyForReport(*session_, dialogs_, "0003"));
    poll.stop();
    EXPECT_TRUE(caption.startsWith(QStringLiteral(" Empresa: 3 - "))) << caption.toStdString();

    // Confirmed at once: three shown empty blocks, and no more question.
    const auto saved = readSignature(session_->dataFolder(), "3");
    ASSERT_TRUE(saved.has_value());
    for (const auto& block : saved->blocks)
        EXPECT_TRUE(block.show && block.nome.empty() && block.cargo.empty() && block.tipo == 0);
    dialogs_.asked.clear();
    EXPECT_TRUE(signaturesReadyForReport(*session_, dialogs_, "3"));
    EXPECT_TRUE(dialogs_.asked.empty());
}

} // namespace
} // namespace tcerj::gui
