// The window "Disp./Inexig. (COMPRAS)" (heading "DISPENSA / INEXIGIBILIDADE (MÓDULO
// COMPRAS)"): the purchasing module's homologated waivers, read once; "&Pesquisar" filters the
// rows read by number, modality, month and number within the modality; "Artigo/Inciso" is
// chosen from its list and written to CADLIC at once, a refusal shown as the error translation
// words it. The grid takes no typed letters.
#pragma once

#include "common/user_dialogs.h"
#include "procurement/purchasing_waivers.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace Ui {
class PurchasingWaiversWindow;
}

namespace tcerj {
class Session;
}

namespace tcerj::gui {

class PurchasingWaiversModel;
class PurchasingWaiversView;

class PurchasingWaiversWindow : public QDialog {
    Q_OBJECT
public:
    PurchasingWaiversWindow(std::unique_ptr<procurement::PurchasingWaivers> waivers,
                            UserDialogs& dialogs, QWidget* parent = nullptr);
    ~PurchasingWaiversWindow() override;

    QLineEdit* numberField() const;
    QComboBox* modalityBox() const;
    QLineEdit* processField() const;
    QComboBox* monthBox() const;
    QPushButton* searchButton() const;
    QTableView* grid() const;
    QPlainTextEdit* descriptionBox() const;
    PurchasingWaiversView* view() const { return view_; }
    PurchasingWaiversModel* rows() const { return rows_; }

    // "&Pesquisar".
    void search();
    // Chooses the legal basis of a shown row, as the grid's list does.
    bool chooseBasis(int shownRow, const std::string& basis);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDescription();

    std::unique_ptr<Ui::PurchasingWaiversWindow> ui_;
    std::unique_ptr<procurement::PurchasingWaivers> waivers_;
    UserDialogs& dialogs_;
    PurchasingWaiversModel* rows_ = nullptr;
    PurchasingWaiversView* view_ = nullptr;
};

// "Utilitários" > "Disp./Inexig. (COMPRAS)": the window, modal over the backdrop.
void openPurchasingWaivers(Session& session, UserDialogs& dialogs, QWidget* parent);

} // namespace tcerj::gui
