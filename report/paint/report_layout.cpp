/*
 * Lays a Report out over a Table as pages of placed items, measured at kLayoutDpi on an in-memory
 * image, so no printer is needed. Layouter walks the rows once. For each row it closes the groups
 * whose field changed and opens them again, then adds the row to the sums. It places the group
 * headers and the detail as one block, kept whole on a page where it fits. Each page goes to the
 * sink as soon as it is finished, so only one is held at a time. layoutReport collects the pages,
 * and countPages drops them and keeps only the count.
 */
#include "report/paint/report_layout.h"

#include "report/report_template.h"

#include <QImage>
#include <QPageSize>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tcerj::report {

QPageLayout pageLayoutOf(const PageSetup& setup) {
    // Any paper other than Letter is A4.
    const QPageSize size(setup.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    const auto orientation = setup.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait;
    const QMarginsF margins(setup.margins.left, setup.margins.top, setup.margins.right,
                            setup.margins.bottom);
    // Margins are given in millimetres, the same unit the page setup uses.
    return QPageLayout(size, orientation, margins, QPageLayout::Millimeter);
}

QFont fontOf(const Font& font) {
    QFont q;
    if (font.fixedPitch) {
        // Several families are listed so a machine without the first falls back to the next.
        q.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                       QStringLiteral("DejaVu Sans Mono")});
        q.setStyleHint(QFont::TypeWriter);
        q.setFixedPitch(true);
    } else {
        q.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                       QStringLiteral("DejaVu Sans")});
        q.setStyleHint(QFont::SansSerif);
    }
    // No ligatures: "fi" stays two letters for whoever copies or searches the PDF's text.
    q.setStyleStrategy(QFont::PreferNoShaping);
    // Points are converted to pixels at the layout resolution; at 300 dpi, 12 pt gives 12 × 300 /
    // 72 = 50 px.
    q.setPixelSize(qRound(font.points * kLayoutDpi / 72.0));
    q.setBold(font.bold);
    q.setItalic(font.italic);
    return q;
}

namespace {

// Laid-out bands: items placed from the block's top.
struct Block {
    std::vector<PlacedItem> items;
    qreal height = 0;

    // Each appended block's items move down by the height gathered so far, so the bands stack one
    // under another.
    void append(Block other) {
        for (auto& item : other.items) {
            item.rect.translate(0, height);
            items.push_back(std::move(item));
        }
        height += other.height;
    }
};

class Layouter {
public:
    Layouter(const Report& report, const Table& table, const PageSink& onPage)
        : report_(report), table_(table), onPage_(onPage), device_(referenceDevice()),
          area_(pageLayoutOf(report.page).paintRectPixels(kLayoutDpi).size()),
          pxPerMm_(kLayoutDpi / 25.4), totals_(report.sums.size()),
          shownTotals_(report.sums.size()),
          groupSums_(report.groups.size(), std::vector<Decimal>(report.sums.size())),
          groupCounts_(report.groups.size(), 0) {}

    int run() {
        // With no rows, one page is made with the page bands and the no-data text, and no report
        // header or summary.
        if (table_.rowCount() == 0 && !report_.printWhenEmpty) {
            startPage();
            place(noDataBlock());
            finishPage();
            return pageNumber_;
        }
        startPage();
        place(layoutBands(report_.reportHeader, totalsContext(std::nullopt)));
        const std::size_t levels = report_.groups.size();
        for (std::size_t row = 0; row < table_.rowCount(); ++row) {
            // The first row opens every group. A later row reopens from the first level whose
            // field differs, and every deeper level along with it.
            const std::size_t opened = row == 0 ? 0 : firstChangedGroup(row);
            if (row > 0)
                closeGroups(opened, row - 1);
            Block chain;
            for (std::size_t g = opened; g < levels; ++g) {
                std::fill(groupSums_[g].begin(), groupSums_[g].end(), Decimal{});
                groupCounts_[g] = 0;
                // The chain built so far is placed first, so the outer headers already opened stay
                // on the earlier page. A page that is still empty is never skipped.
                if (report_.groups[g].startOnNewPage && pageHasBody_) {
                    place(std::move(chain));
                    chain = {};
                    if (pageHasBody_)
                        newPage();
                }
                chain.append(layoutBands(report_.groups[g].header, groupContext(g, row)));
            }
            // Sums are added before the detail is laid out, so a detail band's totals include its
            // own row.
            addToSums(row);
            if (printsDetail(row))
                chain.append(layoutBands(report_.detail, totalsContext(row)));
            lastRow_ = row;
            place(std::move(chain));
            // A page started while this row's block was being placed shows totals only up to the
            // row before it.
            shownTotals_ = totals_;
        }
        // All levels are closed, innermost first, after the last row and before the summary.
        if (table_.rowCount() > 0)
            closeGroups(0, table_.rowCount() - 1);
        place(layoutBands(report_.summary, totalsContext(lastRow_)));
        finishPage();
        return pageNumber_;
    }

private:
    // Font metrics come from an image of the layout's resolution.
    static QImage referenceDevice() {
        QImage image(1, 1, QImage::Format_RGB32);
        // Qt takes a resolution in dots per metre: dpi / 0.0254 metres per inch.
        const int dotsPerMetre = qRound(kLayoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }

    qreal mm(double value) const { return value * pxPerMm_; }

    std::size_t firstChangedGroup(std::size_t row) const {
        for (std::size_t g = 0; g < report_.groups.size(); ++g) {
            const int field = table_.fieldIndex(report_.groups[g].field);
            if (field < 0)
                throw std::invalid_argument("report group field not found: " +
                                            report_.groups[g].field);
            // An outer level is checked before inner ones, so a change there returns at once and
            // the inner groups reopen too.
            if (table_.value(row, field) != table_.value(row - 1, field))
                return g;
        }
        return report_.groups.size();
    }

    void closeGroups(std::size_t downTo, std::size_t lastRow) {
        // g-- > downTo counts down from the last level to downTo inclusive without an unsigned
        // index wrapping below zero.
        for (std::size_t g = report_.groups.size(); g-- > downTo;)
            place(layoutBands(report_.groups[g].footer, groupContext(g, lastRow)));
    }

    void addToSums(std::size_t row) {
        for (std::size_t s = 0; s < report_.sums.size(); ++s) {
            const int field = table_.fieldIndex(report_.sums[s].field);
            if (field < 0)
                throw std::invalid_argument("report sum field not found: " + report_.sums[s].field);
            const Decimal value = numberOf(table_.value(row, field));
            totals_[s] = totals_[s] + value;
            // Every level's sums take the value, since a level is reset only when its group opens.
            for (auto& sums : groupSums_)
                sums[s] = sums[s] + value;
        }
        for (auto& count : groupCounts_)
            ++count;
        ++rowsPrinted_;
    }

    TemplateContext context(std::optional<std::size_t> row) const {
        TemplateContext c;
        c.report = &report_;
        c.table = &table_;
        c.row = row;
        c.page = pageNumber_;
        return c;
    }
    TemplateContext totalsContext(std::optional<std::size_t> row) const {
        TemplateContext c = context(row);
        c.sums = &totals_;
        c.count = rowsPrinted_;
        return c;
    }
    TemplateContext groupContext(std::size_t group, std::size_t row) const {
        TemplateContext c = context(row);
        c.sums = &groupSums_[group];
        c.count = groupCounts_[group];
        return c;
    }
    // Page bands show what the page's rows add up to.
    TemplateContext pageContext() const {
        TemplateContext c = context(lastRow_);
        c.sums = &shownTotals_;
        c.count = rowsPrinted_;
        return c;
    }

    bool printsDetail(std::size_t row) const {
        if (report_.detailWhen.empty())
            return true;
        const int field = table_.fieldIndex(report_.detailWhen);
        // A field missing from the table hides every detail row.
        return field >= 0 && !table_.value(row, field).empty();
    }

    Block layoutBands(const Bands& bands, const TemplateContext& context) const {
        Block block;
        for (const Band& band : bands)
            block.append(layoutBand(band, context));
        return block;
    }

    Block layoutBand(const Band& band, const TemplateContext& context) const {
        Block block;
        qreal bottom = mm(band.minHeight);
        for (const Element& element : band.elements) {
            const qreal x = mm(element.x);
            const qreal y = mm(element.y);
            // A width of 0 reaches from x to the right edge of the printable area.
            const qreal width = element.width > 0 ? mm(element.width) : area_.width() - x;
            PlacedItem item;
            item.kind = element.kind;
            item.align = element.align;
            item.pen = mm(element.lineWidth);
            switch (element.kind) {
            case Element::Kind::Text: {
                const std::string text = expandTemplate(element.text, context, element.number);
                bottom = std::max(bottom, layoutText(QString::fromStdString(text),
                                                     fontOf(element.font), element.wrap,
                                                     element.align, QRectF(x, y, width, 0), block));
                // Text items are added to the block by layoutText, one per line, so the shared
                // push below is skipped.
                continue;
            }
            case Element::Kind::Line:
                // A line with height and no width is vertical (width 0); a line with neither runs
                // the full available width.
                item.rect = QRectF(x, y, element.width > 0 || element.height == 0 ? width : 0,
                                   mm(element.height));
                break;
            case Element::Kind::Box:
                item.rect = QRectF(x, y, width, mm(element.height));
                break;
            case Element::Kind::Image: {
                const std::string bytes = element.image.empty()
                                              ? expandTemplate(element.text, context, {})
                                              : element.image;
                item.image = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
                item.rect = QRectF(x, y, width, mm(element.height));
                break;
            }
            }
            // Half the pen lies below the rect, so the band grows to contain the whole stroke.
            bottom = std::max(bottom, item.rect.bottom() + item.pen / 2);
            block.items.push_back(std::move(item));
        }
        block.height = bottom;
        return block;
    }

    // One item per line, so that a band taller than a page can break between lines.
    // Answers the bottom of the last line.
    qreal layoutText(QString text, const QFont& font, bool wrap, Align align, QRectF frame,
                     Block& block) const {
        // Every kind of line ending becomes a line separator, which QTextLayout breaks at inside a
        // single paragraph.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        QTextLayout layout(text, font, &device_);
        QTextOption option;
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout.setTextOption(option);
        qreal y = frame.top();
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(frame.width());
            // Separators and trailing spaces are removed from the drawn text, while the item keeps
            // the line's measured height.
            QString piece = text.mid(line.textStart(), line.textLength());
            piece.remove(QChar::LineSeparator);
            while (piece.endsWith(QLatin1Char(' ')))
                piece.chop(1);
            PlacedItem item;
            item.kind = Element::Kind::Text;
            item.rect = QRectF(frame.left(), y, frame.width(), line.height());
            item.text = piece;
            item.font = font;
            item.align = align;
            block.items.push_back(std::move(item));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }

    Block noDataBlock() const {
        Block block;
        const qreal top = mm(20);
        block.height = layoutText(QString::fromStdString(report_.noDataText), fontOf({12, true}),
                                  true, Align::Center, QRectF(0, top, area_.width(), 0), block);
        return block;
    }

    void startPage() {
        page_ = {};
        ++pageNumber_;
        const Block header = layoutBands(report_.pageHeader, pageContext());
        // Only the footer's height is needed now, to bound the body. Its text is laid out again at
        // finish, with the totals of that moment.
        footerHeight_ = layoutBands(report_.pageFooter, pageContext()).height;
        y_ = 0;
        put(header);
        bodyTop_ = y_;
        pageHasBody_ = false;
    }

    void finishPage() {
        const Block footer = layoutBands(report_.pageFooter, pageContext());
        // The footer is pushed to the bottom of the area. When the body already ran past that
        // point, it goes right after the body instead.
        y_ = std::max(y_, area_.height() - footer.height);
        put(footer);
        onPage_(std::move(page_));
        page_ = {};
    }

    void newPage() {
        finishPage();
        startPage();
    }

    qreal bodyBottom() const { return area_.height() - footerHeight_; }

    void put(const Block& block) {
        for (PlacedItem item : block.items) {
            item.rect.translate(0, y_);
            page_.items.push_back(std::move(item));
        }
        y_ += block.height;
    }

    // Whole on this page, else whole on the next; a block taller than a page breaks between
    // its lines.
    void place(Block block) {
        if (block.items.empty() && block.height == 0)
            return;
        // A new page is started only if the block would fit whole on a fresh page and this page
        // already has body. A taller block is split instead, starting on the current page.
        if (block.height > bodyBottom() - y_ && pageHasBody_ &&
            block.height <= bodyBottom() - bodyTop_)
            newPage();
        while (block.height > bodyBottom() - y_) {
            const qreal room = bodyBottom() - y_;
            if (room <= 0) {
                if (!pageHasBody_)
                    break; // page bands leave no room at all: print over the footer
                newPage();
                continue;
            }
            const qreal cut = cutBefore(block, room);
            Block first;
            Block rest;
            for (auto& item : block.items) {
                // Items that start above the cut stay on this page, so a non-text item that
                // crosses the cut is kept whole here.
                if (item.rect.top() < cut) {
                    first.items.push_back(std::move(item));
                } else {
                    item.rect.translate(0, -cut);
                    rest.items.push_back(std::move(item));
                }
            }
            first.height = cut;
            rest.height = block.height - cut;
            put(first);
            pageHasBody_ = true;
            newPage();
            block = std::move(rest);
        }
        put(block);
        pageHasBody_ = true;
    }

    // The lowest point at or above `room` that splits no line of text; the whole room when
    // a single line is taller than that (it then prints clipped rather than never).
    static qreal cutBefore(const Block& block, qreal room) {
        qreal cut = 0;
        std::vector<qreal> candidates{room};
        for (const auto& item : block.items)
            candidates.push_back(item.rect.top());
        for (qreal candidate : candidates) {
            // The candidates are the room and each item's top, and the highest one that splits no
            // text line wins. With room 100 and 40-high lines at 0, 40 and 80, a cut at 100 would
            // split the last line, so the cut is 80.
            if (candidate > room || candidate <= cut)
                continue;
            const bool splitsText =
                std::any_of(block.items.begin(), block.items.end(), [&](const PlacedItem& item) {
                    return item.kind == Element::Kind::Text && item.rect.top() < candidate &&
                           item.rect.bottom() > candidate;
                });
            if (!splitsText)
                cut = candidate;
        }
        // A cut of 0 would make no progress, so the full room is used even if it splits a line.
        return cut > 0 ? cut : room;
    }

    const Report& report_;
    const Table& table_;
    const PageSink& onPage_;
    const QImage device_;
    QSizeF area_;
    qreal pxPerMm_;

    // Only the page being laid out is held: a finished page goes to the sink.
    LaidOutPage page_;
    int pageNumber_ = 0;
    qreal y_ = 0;
    qreal bodyTop_ = 0;
    qreal footerHeight_ = 0;
    bool pageHasBody_ = false;

    // totals_ covers every row added so far; shownTotals_ catches up only once a row's block is
    // placed.
    std::vector<Decimal> totals_;
    std::vector<Decimal> shownTotals_;
    std::vector<std::vector<Decimal>> groupSums_;
    std::vector<std::int64_t> groupCounts_;
    std::int64_t rowsPrinted_ = 0;
    // Empty until the first row is placed, so page bands laid out before then have no row.
    std::optional<std::size_t> lastRow_;
};

} // namespace

int layoutReport(const Report& report, const Table& table, const PageSink& onPage) {
    // Returns the number of pages.
    return Layouter(report, table, onPage).run();
}

std::vector<LaidOutPage> layoutReport(const Report& report, const Table& table) {
    std::vector<LaidOutPage> pages;
    layoutReport(report, table, [&pages](LaidOutPage&& page) { pages.push_back(std::move(page)); });
    return pages;
}

int countPages(const Report& report, const Table& table) {
    // The layout runs in full only to count its pages, since the sink drops each page.
    return layoutReport(report, table, [](LaidOutPage&&) {});
}

} // namespace tcerj::report
