// The pieces of the shell that need no database: the error handler, the backdrops and the
// switch between browsing and editing.
#include "common/error.h"
#include "db/error.h"
#include "gui/shell/backdrop.h"
#include "gui/shell/error_handler.h"
#include "gui/widgets/set_form_editable.h"
#include "gui_test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

using test::RecordingDialogs;

// Bundles a RecordingDialogs with an ErrorHandler whose two callbacks count reconnects and ends.
// handler is declared last, so the counters and dialogs already exist when it is initialised.
struct HandlerProbe {
    RecordingDialogs dialogs;
    int reconnects = 0;
    int ends = 0;
    ErrorHandler handler{dialogs, {[this] { ++reconnects; }, [this] { ++ends; }}};
};

// Builds a db::DbError that uses the same text for both messages and carries
// db::gds::networkError, the kind the handler treats as a lost connection.
db::DbError firebirdError(const std::string& message) {
    return db::DbError(message, message, -902, {db::gds::networkError}, "08006");
}

TEST(ErrorHandler, ShowsTranslatedMessagesAndGoesOn) {
    HandlerProbe p;
    // A UserError's message is shown unchanged under the title "Atenção".
    p.handler.handle(std::make_exception_ptr(UserError("A pasta não existe.")));
    ASSERT_EQ(p.dialogs.shown.size(), 1u);
    EXPECT_EQ(p.dialogs.shown[0].text, "A pasta não existe.");
    EXPECT_EQ(p.dialogs.shown[0].title, "Atenção");

    // Any other exception is shown behind the generic prefix, and neither callback runs.
    p.handler.handle(std::make_exception_ptr(std::runtime_error("algo estranho")));
    ASSERT_EQ(p.dialogs.shown.size(), 2u);
    EXPECT_EQ(p.dialogs.shown[1].text, "O seguinte erro ocorreu...\rErro:algo estranho");
    EXPECT_EQ(p.reconnects, 0);
    EXPECT_EQ(p.ends, 0);
}

TEST(ErrorHandler, ConnectionFailureReconnects) {
    HandlerProbe p;
    // A network error shows the connection-failure text and calls the reconnect callback once.
    p.handler.handle(std::make_exception_ptr(
        firebirdError("Unable to complete network request to host \"srv\".")));
    ASSERT_FALSE(p.dialogs.shown.empty());
    EXPECT_NE(p.dialogs.shown[0].text.find("FALHA DE CONEXÃO. TENTE NOVAMENTE!!"),
              std::string::npos);
    EXPECT_EQ(p.reconnects, 1);
}

TEST(ErrorHandler, AFailingReconnectionIsReportedOnce) {
    RecordingDialogs dialogs;
    int attempts = 0;
    // Here the reconnect callback throws another network error and the end callback is empty. The
    // handler is expected to try once and show two messages, not to retry.
    ErrorHandler handler(dialogs, {[&] {
                                       ++attempts;
                                       throw firebirdError("Unable to complete network request");
                                   },
                                   {}});
    handler.handle(std::make_exception_ptr(firebirdError("Unable to complete network request")));
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

// QObject whose event() throws a UserError for QEvent::User, so the test can check errors leaving
// an event handler.
class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw UserError("Falha no evento.");
        return QObject::event(e);
    }
};

TEST(ErrorHandler, ErrorsEscapingEventHandlersReachIt) {
    HandlerProbe p;
    // The handler is installed globally only around sendEvent and removed right after, so later
    // tests do not report to this probe.
    ErrorHandler::install(&p.handler);
    Throwing target;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&target, &event);
    ErrorHandler::install(nullptr);
    ASSERT_EQ(p.dialogs.shown.size(), 1u);
    EXPECT_EQ(p.dialogs.shown[0].text, "Falha no evento.");
}

// With all kBackdropLevels levels taken (0 to 4), a sixth showOverBackdrop returns 0. Releasing
// them all brings inUse back to 0, and delayMs gives 100 for level 0 and 50 for level 3.
TEST(Backdrop, AtMostFiveLevels) {
    std::vector<int> taken;
    for (int i = 0; i < kBackdropLevels; ++i)
        taken.push_back(BackdropLevels::acquire());
    EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3, 4}));
    QDialog dialog;
    EXPECT_EQ(showOverBackdrop(&dialog), 0); // a sixth shows nothing
    for (int level : taken)
        BackdropLevels::release(level);
    EXPECT_EQ(BackdropLevels::inUse(), 0);
    EXPECT_EQ(Backdrop::delayMs(0), 100);
    EXPECT_EQ(Backdrop::delayMs(3), 50);
}

TEST(Backdrop, ShowsTheDialogAndAnswersItsResult) {
    QDialog dialog;
    dialog.setProperty("tag", 7);
    bool dimmed = false;
    // The timer fires inside showOverBackdrop's modal loop. Once the dialog is visible, it checks
    // that one level is in use and accepts, which ends the loop with Accepted.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (dialog.isVisible()) {
            dimmed = BackdropLevels::inUse() == 1;
            dialog.accept();
        }
    });
    poll.start(20);
    EXPECT_EQ(showOverBackdrop(&dialog), QDialog::Accepted);
    EXPECT_TRUE(dimmed);
    // The level is expected to be released once the dialog finishes.
    EXPECT_EQ(BackdropLevels::inUse(), 0);
}

// Editable mode enables entries, OK, Cancelar and the button tagged to stay enabled, and disables
// other buttons and the commands widget. Read-only mode reverses this and greys the entries.
TEST(SetFormEditable, SwitchesEntriesAndButtonsOppositeWays) {
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* masked = new QLineEdit(&form);
    masked->setInputMask(QStringLiteral("99/99/9999"));
    masked->setProperty("tag", kTagKeepWhenReadOnly);
    auto* check = new QCheckBox(&form);
    auto* ok = new QPushButton(&form);
    // The OK and Cancelar buttons are told apart by object name, so their exact spelling matters.
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(&form);
    cancel->setObjectName(QStringLiteral("BtnCancelar"));
    auto* include = new QPushButton(&form);
    auto* kept = new QPushButton(&form);
    kept->setProperty("tag", kTagKeepEnabledWhileEditing);
    QWidget commands;

    setFormEditable(&form, true, &commands);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(include->isEnabled());
    EXPECT_TRUE(kept->isEnabled());
    EXPECT_FALSE(commands.isEnabled());

    setFormEditable(&form, false, &commands);
    EXPECT_FALSE(edit->isEnabled());
    // Read-only entries get this grey base colour, while the field tagged kTagKeepWhenReadOnly
    // stays enabled.
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(232, 232, 232));
    EXPECT_TRUE(masked->isEnabled()); // tag 99 is left alone
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(include->isEnabled());
    EXPECT_TRUE(kept->isEnabled());
    EXPECT_TRUE(commands.isEnabled());
}

} // namespace
} // namespace tcerj::gui
