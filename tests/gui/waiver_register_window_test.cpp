// The "Dispensas / Inexigibilidades" window over a trial installation: a save with a failing
// field stops there with the focus on it, the grids' lookups fill the current row (and start
// one), a saved entry with its items appears in the list, a delete asks first, and the main
// window opens it.
#include "db/connection.h"
#include "db/result_set.h"
#include "gui/procurement/waiver_register_models.h"
#include "gui/procurement/waiver_register_window.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/main_window.h"
#include "gui_test_support.h"
#include "procurement/waiver_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

using procurement::WaiverField;

// Fixture opening the waiver window with scripted lookups that count each opening and return
// answers the test sets. It also reads stored rows through a second connection.
class WaiverRegisterWindowTest : public test::TrialDesktopTest<> {
protected:
    // The window goes before the session, since its register was built on the session's
    // connection.
    void TearDown() override {
        window_.reset();
        session_.reset();
    }

    void openWindow() {
        // Each lookup bumps lookupsOpened_ so a test can tell whether a key opened one. Supplier
        // and product return the fixture's current answers, agreement always returns none, and
        // certificate kind always returns the fifth entry of certificateKinds().
        WaiverLookups lookups;
        lookups.supplier = [this](QWidget*) {
            ++lookupsOpened_;
            return supplierAnswer_;
        };
        lookups.product = [this](QWidget*) {
            ++lookupsOpened_;
            return productAnswer_;
        };
        lookups.agreement = [this](QWidget*) {
            ++lookupsOpened_;
            return std::optional<std::int64_t>();
        };
        lookups.certificateKind = [this](QWidget*) {
            ++lookupsOpened_;
            return std::optional<std::string>(procurement::certificateKinds()[4]);
        };
        window_ = std::make_unique<WaiverRegisterWindow>(
            std::make_unique<procurement::WaiverRegister>(session_->connection()), lookups,
            dialogs_);
        // Activating the window and processing events lets the focus checks in the tests work.
        window_->show();
        window_->activateWindow();
        test::processEvents();
    }
    // Opens a second connection from the session's ini section "B" and the fiscal year's database
    // file. It returns the first column of the first row trimmed, "" for null, or "<nenhuma
    // linha>" when there is no row.
    std::string committed(const std::string& sql, const db::Params& params = {}) {
        auto other = db::Connection::open(
            connectionParams(session_->ini(), "B", databaseFileName(session_->fiscalYear())));
        auto rs = other.query(sql, params);
        return rs.next() ? rs.textTrimmed(0).value_or("") : "<nenhuma linha>";
    }
    // Sends the key press straight to the widget without moving focus.
    void press(QWidget* target, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    std::unique_ptr<WaiverRegisterWindow> window_;
    int lookupsOpened_ = 0;
    std::optional<std::int64_t> supplierAnswer_;
    std::optional<std::string> productAnswer_;
};

TEST_F(WaiverRegisterWindowTest, ASaveStopsAtTheFirstFailingFieldAndFocusesIt) {
    openWindow();
    // Entry count before the attempts; the failed saves must leave it unchanged, as checked at the
    // end.
    const auto before = window_->controller().list().size();
    ASSERT_GT(before, 0u);
    EXPECT_FALSE(window_->confirmButton()->isEnabled());
    // Insert switches to editing: confirm is enabled, insert is disabled, the close button reads
    // Cancelar, and the code stays empty until saved.
    window_->insert();
    EXPECT_TRUE(window_->confirmButton()->isEnabled());
    EXPECT_FALSE(window_->insertButton()->isEnabled());
    EXPECT_EQ(window_->closeButton()->text(), QStringLiteral("Cancela&r"));
    EXPECT_TRUE(window_->codeField()->text().isEmpty());

    window_->numberField()->setText(QStringLiteral("0077/18"));
    window_->modalityBox()->setCurrentIndex(0);
    window_->foundationBox()->setCurrentIndex(5);
    window_->legalBasisBox()->setCurrentIndex(40);
    // An object of spaces only, with the third tab showing, must fail on Objeto. The window must
    // then return to tab 0 and focus that field, and the mode stays Editing.
    window_->objectField()->setText(QStringLiteral("   "));
    window_->valueField()->setText(QStringLiteral("1.500,25"));
    window_->tabs()->setCurrentIndex(2);
    EXPECT_FALSE(window_->confirm());
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.back().text, "Campo Objeto Inválido!");
    EXPECT_EQ(dialogs_.shown.back().title, "Atenção");
    EXPECT_EQ(window_->tabs()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), window_->objectField());
    EXPECT_EQ(window_->controller().mode(), WaiverMode::Editing);

    window_->objectField()->setText(QStringLiteral("LOCAÇÃO DE SOM"));
    // With the object filled in, the next failing field is the start date.
    EXPECT_FALSE(window_->confirm());
    EXPECT_EQ(dialogs_.shown.back().text, "Campo Data Dispensa Inválida!");
    EXPECT_EQ(QApplication::focusWidget(), window_->startDateField());

    // an item without its product: its grid, row and column
    window_->startDateField()->setText(QStringLiteral("20/03/2018"));
    // F2 on the empty items grid starts a row, and the supplier answer 1 fills column 1.
    supplierAnswer_ = 1;
    window_->gridKey(window_->itemsGrid(), Qt::Key_F2); // starts the first row
    ASSERT_EQ(window_->itemsModel()->rowCount(), 1);
    EXPECT_EQ(window_->itemsModel()->index(0, 1).data().toString(), QStringLiteral("1"));
    window_->itemsModel()->setData(window_->itemsModel()->index(0, 0), QStringLiteral("1"),
                                   Qt::EditRole);
    // The item has no product, so confirm names CADPRO, shows the items grid's tab and moves the
    // current cell to column 2.
    EXPECT_FALSE(window_->confirm());
    EXPECT_EQ(dialogs_.shown.back().text, "O Campo CADPRO deve ser preenchido!!");
    EXPECT_EQ(window_->tabs()->currentWidget(), window_->itemsGrid()->parentWidget());
    EXPECT_EQ(window_->itemsGrid()->currentIndex().column(), 2);
    EXPECT_EQ(window_->controller().list().size(), before);
}

TEST_F(WaiverRegisterWindowTest, ASavedEntryWithItsRowsAppearsInTheList) {
    openWindow();
    const auto before = window_->controller().list().size();
    // F2 does nothing while browsing
    supplierAnswer_ = 2;
    // While browsing, F2 must not open any lookup.
    press(window_->itemsGrid(), Qt::Key_F2);
    EXPECT_EQ(lookupsOpened_, 0);

    window_->insert();
    window_->numberField()->setText(QStringLiteral("0088/18"));
    window_->modalityBox()->setCurrentIndex(1);
    window_->foundationBox()->setCurrentIndex(2);
    window_->legalBasisBox()->setCurrentIndex(27); // 29: 25I
    window_->objectField()->setText(QStringLiteral("SHOW ARTÍSTICO"));
    window_->valueField()->setText(QStringLiteral("2.000,00"));
    window_->startDateField()->setText(QStringLiteral("15/03/2018"));
    window_->entityBox()->setCurrentIndex(0);

    // In editing, F2 on the items grid opens the supplier lookup once and starts the row.
    press(window_->itemsGrid(), Qt::Key_F2);
    EXPECT_EQ(lookupsOpened_, 1);
    productAnswer_ = "001.001.001";
    window_->itemsGrid()->setCurrentIndex(window_->itemsModel()->index(0, 2));
    // F3 on column 2 takes the product answer for that row.
    press(window_->itemsGrid(), Qt::Key_F3);
    auto* items = window_->itemsModel();
    items->setData(items->index(0, 0), QStringLiteral("1"), Qt::EditRole);
    items->setData(items->index(0, 4), QStringLiteral("2.000,00"), Qt::EditRole);
    // the certificate row typed last goes with the entry
    press(window_->certificatesGrid(), Qt::Key_F4);
    auto* certificates = window_->certificatesModel();
    ASSERT_EQ(certificates->rowCount(), 1);
    certificates->setData(certificates->index(0, 0), QStringLiteral("2"), Qt::EditRole);
    certificates->setData(certificates->index(0, 1), QStringLiteral("FGTS-1"), Qt::EditRole);

    // On failure, the last dialog text is printed to show which check refused.
    ASSERT_TRUE(window_->confirm()) << dialogs_.lastText();
    EXPECT_EQ(window_->controller().mode(), WaiverMode::Browsing);
    EXPECT_TRUE(window_->insertButton()->isEnabled());
    ASSERT_EQ(window_->controller().list().size(), before + 1);
    // After the save, the code field holds the new entry's key, which the queries below use.
    const auto code = window_->codeField()->text();
    EXPECT_FALSE(code.isEmpty());
    bool listed = false;
    for (int r = 0; r < window_->listView()->rowCount(); ++r)
        listed = listed || (window_->listView()->index(r, WaiverListModel::Numero).data() ==
                            QStringLiteral("0088/18"));
    EXPECT_TRUE(listed);
    // The stored legal basis is the list's text, not the combo index.
    EXPECT_EQ(committed("SELECT BALSE_LEGAL FROM DISPINEX WHERE NUMDISP = '0088/18'"),
              "29 - INEXIGIVEL, ART. 25, INCISO I,");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = ? AND CADPRO = "
                        "'001.001.001' AND CODIF = 2",
                        {code.toLongLong()}),
              "1");
    EXPECT_EQ(committed("SELECT TIPO FROM CERTDISP WHERE CODIGO = ?", {code.toLongLong()}),
              "05 - FGTS");

    // changed and confirmed without choosing the lists again: their stored texts stay
    window_->change();
    EXPECT_EQ(window_->legalBasisBox()->currentIndex(), 27);
    EXPECT_EQ(window_->foundationBox()->currentIndex(), 2);
    window_->objectField()->setText(QStringLiteral("SHOW ARTÍSTICO NA PRAÇA"));
    ASSERT_TRUE(window_->confirm()) << dialogs_.lastText();
    EXPECT_EQ(committed("SELECT BALSE_LEGAL FROM DISPINEX WHERE NUMDISP = '0088/18'"),
              "29 - INEXIGIVEL, ART. 25, INCISO I,");
    EXPECT_EQ(committed("SELECT OBJETO FROM DISPINEX WHERE NUMDISP = '0088/18'"),
              "SHOW ARTÍSTICO NA PRAÇA");

    // deleting asks first; "Não" keeps it, "Sim" takes its rows too
    dialogs_.answer = false;
    // With "Não" the question is asked and nothing is removed.
    window_->remove();
    EXPECT_EQ(dialogs_.asked.back().text, "Deseja realmente excluir o Registro?");
    EXPECT_EQ(window_->controller().list().size(), before + 1);
    // rowOf finds the entry in the controller's list, and shownRow maps that position to the list
    // view's row so showListRow reselects it.
    const auto row = window_->controller().rowOf(code.toLongLong());
    ASSERT_TRUE(row);
    window_->showListRow(window_->listView()->shownRow(static_cast<int>(*row)));
    EXPECT_EQ(window_->codeField()->text(), code);
    dialogs_.answer = true;
    // With "Sim" the entry goes, and so do its PARTDISP rows.
    window_->remove();
    EXPECT_EQ(dialogs_.lastText(), "Registro Excuído com Sucesso!");
    EXPECT_EQ(window_->controller().list().size(), before);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = ?", {code.toLongLong()}),
              "0");
}

// A publication date not on the calendar (31/02) is refused with the focus on its field. Once the
// field is cleared, the entry saves, so an empty date is accepted.
TEST_F(WaiverRegisterWindowTest, AHalfTypedDateIsRefusedInsteadOfDropped) {
    openWindow();
    window_->insert();
    window_->numberField()->setText(QStringLiteral("0099/18"));
    window_->modalityBox()->setCurrentIndex(0);
    window_->foundationBox()->setCurrentIndex(0);
    window_->legalBasisBox()->setCurrentIndex(0);
    window_->objectField()->setText(QStringLiteral("OBJETO"));
    window_->valueField()->setText(QStringLiteral("10,00"));
    window_->startDateField()->setText(QStringLiteral("01/03/2018"));
    // The publication date field has no accessor here and is found by object name.
    auto* published = window_->findChild<QLineEdit*>(QStringLiteral("publicationDateEdit"));
    ASSERT_TRUE(published);
    published->setText(QStringLiteral("31/02/2018"));
    EXPECT_FALSE(window_->confirm());
    EXPECT_EQ(dialogs_.lastText(), "Campo Data Public. Inválido!");
    EXPECT_EQ(QApplication::focusWidget(), published);
    published->setText(QString());
    EXPECT_TRUE(window_->confirm()) << dialogs_.lastText();
}

TEST_F(WaiverRegisterWindowTest, TheMainWindowOpensItModally) {
    MainWindow main(desktop_);
    // Showing the main window then runs no startup checks.
    main.setStartupChecksOnShow(false);
    main.show();
    test::processEvents();
    QToolButton* command = main.commandBar()->command(QStringLiteral("Licitações (Disp/Inexig.)"));
    ASSERT_TRUE(command && command->isEnabled());
    QString title;
    int rows = -1;
    bool modal = false;
    QTimer poll;
    // The timer runs inside the modal loop started by click. It reads the title, row count and
    // modality, then closes the window so click returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<WaiverRegisterWindow*>(w);
            if (window && window->isVisible()) {
                title = window->windowTitle();
                rows = window->entriesGrid()->model()->rowCount();
                modal = window->isModal();
                window->closeOrCancel();
            }
        }
    });
    poll.start(20);
    command->click();
    poll.stop();
    EXPECT_EQ(title, QStringLiteral("Dispensas / Inexigibilidades de Licitações (Para Entidades "
                                    "que não Possuem o Sistema de Compras)"));
    EXPECT_TRUE(modal);
    EXPECT_GT(rows, 0);
}

} // namespace
} // namespace tcerj::gui
