#include "syllable_list_delegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace syllabeat::ui {

namespace {

// A list box puts its tab stops eight average characters apart.
constexpr int kCharsPerTabStop = 8;
// Left and right padding of an entry, in pixels.
constexpr int kPadding = 2;

bool isLineBreakCharacter(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

}  // namespace

SyllableEntryLayout::SyllableEntryLayout(const QString& entry, const QFont& font)
    : m_layout(std::make_unique<QTextLayout>()) {
    // CR and LF become en spaces at the same index, so every position of the laid-out text is
    // the position of the entry's own character; the bars are painted over those spaces.
    QString shown = entry;
    for (QChar& c : shown) {
        if (isLineBreakCharacter(c)) c = QChar(0x2002);
    }
    const QFontMetricsF metrics(font);
    m_tabStop = kCharsPerTabStop * metrics.averageCharWidth();

    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // A syllable that ends a line ends in its two bars: they must keep their width.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTabStopDistance(m_tabStop);
    m_layout->setText(shown);
    m_layout->setFont(font);
    m_layout->setTextOption(option);
    m_layout->beginLayout();
    QTextLine line = m_layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, 0));
    }
    m_layout->endLayout();

    const qreal barTop = line.isValid() ? line.y() + line.ascent() - metrics.capHeight() - 1 : 0;
    const qreal barHeight = metrics.capHeight() + metrics.descent() + 1;
    for (int i = 0; i < entry.size(); ++i) {
        if (!isLineBreakCharacter(entry.at(i))) continue;
        const qreal left = xOf(i);
        const qreal right = xOf(i + 1);
        const qreal barWidth = std::max<qreal>(2.0, (right - left) * 0.6);
        m_bars.append(QRectF(left + (right - left - barWidth) / 2, barTop, barWidth, barHeight));
    }
}

qreal SyllableEntryLayout::xOf(int index) const {
    const QTextLine line = m_layout->lineAt(0);
    return line.isValid() ? line.cursorToX(index) : 0.0;
}

qreal SyllableEntryLayout::width() const {
    const QTextLine line = m_layout->lineAt(0);
    return line.isValid() ? line.naturalTextWidth() : 0.0;
}

qreal SyllableEntryLayout::height() const {
    const QTextLine line = m_layout->lineAt(0);
    return line.isValid() ? line.height() : QFontMetricsF(m_layout->font()).height();
}

void SyllableEntryLayout::draw(QPainter& painter, const QPointF& origin, const QColor& color) const {
    painter.save();
    painter.setPen(color);
    m_layout->draw(&painter, origin);
    for (const QRectF& bar : m_bars) painter.fillRect(bar.translated(origin), color);
    painter.restore();
}

void SyllableListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The stored string itself: the option's text has its LFs turned into line separators.
    const QString entry = index.data(Qt::DisplayRole).toString();
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The background, the selection and the focus frame, without the text.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const SyllableEntryLayout layout(entry, opt.font);
    const QColor color =
        opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                          opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    const QPointF origin(opt.rect.left() + kPadding, opt.rect.top() + (opt.rect.height() - layout.height()) / 2);
    painter->save();
    painter->setClipRect(opt.rect);
    layout.draw(*painter, origin, color);
    painter->restore();
}

QSize SyllableListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const SyllableEntryLayout layout(index.data(Qt::DisplayRole).toString(), opt.font);
    return {static_cast<int>(std::ceil(layout.width())) + 2 * kPadding,
            static_cast<int>(std::ceil(layout.height())) + 2};
}

}  // namespace syllabeat::ui
