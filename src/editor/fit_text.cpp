#include "fit_text.h"

#include <QCheckBox>
#include <QLabel>

namespace syllabeat::editor {

namespace {

constexpr qreal kSmallestPointSize = 6.5;
constexpr qreal kStep = 0.25;

bool fits(const QWidget& widget) {
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap()) return label->heightForWidth(label->width()) <= label->height();
        return label->sizeHint().width() <= label->width();
    }
    if (auto* check = qobject_cast<const QCheckBox*>(&widget)) return check->sizeHint().width() <= check->width();
    return true;
}

}  // namespace

void shrinkFontToFit(QWidget& widget) {
    QFont font = widget.font();
    while (!fits(widget) && font.pointSizeF() - kStep >= kSmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - kStep);
        widget.setFont(font);
    }
}

}  // namespace syllabeat::editor
