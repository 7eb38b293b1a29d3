// The "Disp./Inexig. (COMPRAS)" window over a trial installation: the homologated waivers
// listed, "&Pesquisar" filtering the rows read, a legal basis chosen and written at once, a
// refusal told with the row unchanged, letters dropped by the
// grid, and the main window opening it.
#include "db/connection.h"
#include "db/result_set.h"
#include "gui/procurement/purchasing_waivers_models.h"
#include "gui/procurement/purchasing_waivers_window.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/main_window.h"
#include "gui_test_support.h"
#include "procurement/waiver_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

// Each test builds its own window through openWindow. TearDown destroys the window before the
// session because the window's data source was built on the session's connection.
class PurchasingWaiversWindowTest : public test::TrialDesktopTest<> {
protected:
    void TearDown() override {
        window_.reset();
        session_.reset();
    }
    // The window is shown, activated and given one pass of the event loop, so the first load and
    // focus settle before a test reads its rows.
    void openWindow() {
        window_ = std::make_unique<PurchasingWaiversWindow>(
            std::make_unique<procurement::PurchasingWaivers>(session_->connection()), dialogs_);
        window_->show();
        window_->activateWindow();
        test::processEvents();
    }
    // Reads through a second connection to the same fiscal-year database, so any value returned
    // was committed and not only held by the window's connection. Only the first column of the
    // first row is read; a null gives an empty string, and no row gives "<nenhuma linha>".
    std::string committed(const std::string& sql, const db::Params& params = {}) {
        auto other = db::Connection::open(
            connectionParams(session_->ini(), "B", databaseFileName(session_->fiscalYear())));
        auto rs = other.query(sql, params);
        return rs.next() ? rs.text(0).value_or("") : "<nenhuma linha>";
    }
    // Text as displayed by the window's model, after any formatting, not the raw column value.
    QString cell(int row, int column) {
        return window_->view()->index(row, column).data().toString();
    }

    std::unique_ptr<PurchasingWaiversWindow> window_;
};

TEST_F(PurchasingWaiversWindowTest, SearchesTheRowsReadAndWritesTheChosenBasis) {
    // A waiver with process number 901 and a known description, so that filtering by that process
    // later leaves exactly this row.
    session_->connection().execute(
        "INSERT INTO CADLIC (NUMLIC, PROCLIC, MODLIC, COMP, DATAE, NUMPRO, ANO, EMPRESA, DISCR) "
        "VALUES (9001, '009001/18', 'DIS1', 3, TIMESTAMP '2018-03-10 00:00:00', 901, '2018', 1, "
        "'COMPRA DE TESTE')");
    openWindow();
    auto* view = window_->view();
    // The unfiltered count is the baseline: the modality filter must narrow it, and clearing every
    // field must bring it back.
    const int all = view->rowCount();
    ASSERT_GT(all, 1);
    EXPECT_FALSE(window_->descriptionBox()->toPlainText().isEmpty());

    window_->modalityBox()->setCurrentText(QStringLiteral("INEXIGIBILIDADE"));
    window_->search();
    ASSERT_GT(view->rowCount(), 0);
    EXPECT_LT(view->rowCount(), all);
    for (int r = 0; r < view->rowCount(); ++r)
        EXPECT_EQ(cell(r, PurchasingWaiversModel::Modalidade), QStringLiteral("INEXIGIBILIDADE"));
    const QString number = cell(0, PurchasingWaiversModel::Proclic);
    // The number comes from the first inexigibility row. Clearing the number later must restore
    // every row, which shows that the first modality entry does not filter.
    window_->modalityBox()->setCurrentIndex(0);
    window_->numberField()->setText(number);
    window_->search();
    ASSERT_EQ(view->rowCount(), 1);
    window_->numberField()->clear();
    window_->search();
    EXPECT_EQ(view->rowCount(), all);

    // letters typed in the grid are dropped
    window_->grid()->setFocus();
    // A letter is sent straight to the grid with a current cell. Had it opened an editor, a combo
    // box would appear among the grid's children.
    window_->grid()->setCurrentIndex(view->index(0, 0));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(window_->grid(), &letter);
    EXPECT_EQ(window_->grid()->findChild<QComboBox*>(), nullptr); // no list opened

    // the procurement of this test, as shown
    window_->processField()->setText(QStringLiteral("901"));
    // The process number matches only the row inserted above, so its description fills the box.
    window_->search();
    ASSERT_EQ(view->rowCount(), 1);
    EXPECT_EQ(window_->descriptionBox()->toPlainText(), QStringLiteral("COMPRA DE TESTE"));
    const std::string numlic = "9001";
    // chooseBasis writes at once, with no confirm step, so the other connection already sees the
    // item in INCISO_TCE.
    const std::string basis = procurement::purchasingLegalBasisItems()[1];
    ASSERT_TRUE(window_->chooseBasis(0, basis));
    EXPECT_EQ(committed("SELECT INCISO_TCE FROM CADLIC WHERE NUMLIC = ?", {std::stoll(numlic)}),
              basis);
    EXPECT_EQ(cell(0, PurchasingWaiversModel::Inciso),
              QStringLiteral("02 - DISPENSAVEL, ART. 24, INCISO II, LEI 8.666/93"));

    // the procurement deleted at another workstation: told, and the row keeps its basis
    session_->connection().execute("DELETE FROM CADLIC WHERE NUMLIC = ?", {std::stoll(numlic)});
    // The row is deleted through the test's own session while the window still lists it. The next
    // choice must fail, raise a new message saying the procurement no longer exists, and leave the
    // displayed basis as before.
    const auto shownBefore = dialogs_.shown.size();
    EXPECT_FALSE(window_->chooseBasis(0, procurement::purchasingLegalBasisItems()[28]));
    ASSERT_GT(dialogs_.shown.size(), shownBefore);
    EXPECT_NE(dialogs_.lastText().find("não existe mais"), std::string::npos)
        << dialogs_.lastText();
    EXPECT_EQ(cell(0, PurchasingWaiversModel::Inciso),
              QStringLiteral("02 - DISPENSAVEL, ART. 24, INCISO II, LEI 8.666/93"));
}

// Startup checks are off, so no other dialog comes up on show.
TEST_F(PurchasingWaiversWindowTest, TheMainWindowOpensItModally) {
    MainWindow main(desktop_);
    main.setStartupChecksOnShow(false);
    main.show();
    test::processEvents();
    QToolButton* command = main.commandBar()->command(QStringLiteral("Disp./Inexig. (COMPRAS)"));
    ASSERT_TRUE(command && command->isEnabled());
    int rows = -1;
    bool modal = false;
    QTimer poll;
    // The window runs modally, so click() does not return until it closes. This timer fires inside
    // the modal loop, records the row count and modality of the visible waivers window, and
    // rejects it so click() can return. Before the click, rows stays -1 and modal stays false.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<PurchasingWaiversWindow*>(w);
            if (window && window->isVisible()) {
                rows = window->view()->rowCount();
                modal = window->isModal();
                window->reject();
            }
        }
    });
    poll.start(20);
    command->click();
    poll.stop();
    EXPECT_TRUE(modal);
    EXPECT_GT(rows, 0);
}

} // namespace
} // namespace tcerj::gui
