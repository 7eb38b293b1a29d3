// The lookups of the "Dispensas / Inexigibilidades" window: "Pesquisa de Fornecedores" (F2),
// "Consulta Produtos" (F3), "Consulta Convênios" and "Opções de Certidão" (F4). A search
// window reads its rows when shown and again at each change of its search box (typed in upper
// case); the register runs each search with bound values. The window asks through
// WaiverLookups, so the tests answer for the user.
#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace tcerj::procurement {
class WaiverRegister;
}

namespace tcerj::gui {

struct WaiverLookups {
    std::function<std::optional<std::int64_t>(QWidget*)> supplier;       // CODIF
    std::function<std::optional<std::string>(QWidget*)> product;         // CADPRO
    std::function<std::optional<std::int64_t>(QWidget*)> agreement;      // CONVENIO
    std::function<std::optional<std::string>(QWidget*)> certificateKind; // TIPO

    // The search windows over the register.
    static WaiverLookups onScreen(procurement::WaiverRegister& reg);
};

class SearchLookupDialog : public QDialog {
    Q_OBJECT
public:
    using Search = std::function<std::vector<QStringList>(const QString&)>;

    SearchLookupDialog(const QString& title, const QString& heading, const QStringList& columns,
                       Search search, QWidget* parent = nullptr);
    // The current row's cells when accepted.
    std::optional<QStringList> chosen() const;
    QLineEdit* searchField() const { return search_; }
    QTableWidget* grid() const { return grid_; }

private:
    void fill(const QString& text);

    Search run_;
    QLineEdit* search_;
    QTableWidget* grid_;
};

} // namespace tcerj::gui
