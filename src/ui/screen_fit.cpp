#include "ui/screen_fit.h"

#include <QDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace syllabeat::ui {

QSize fittingSize(QSize wanted, QSize frame, const QRect& available) {
    return {std::min(wanted.width(), std::max(1, available.width() - frame.width())),
            std::min(wanted.height(), std::max(1, available.height() - frame.height()))};
}

bool fitToScreen(QDialog& window) {
    const QScreen* screen = window.screen();
    if (!screen) return false;
    const QSize wanted = window.size();
    const QRect available = screen->availableGeometry();
    const QSize measured = window.frameGeometry().size() - window.size();
    const QSize frame = measured.isEmpty() ? kFrameRoom : measured.expandedTo(kFrameRoom);
    const QSize fitting = fittingSize(wanted, frame, available);
    if (fitting == wanted) return false;

    // The controls keep their places on a page of the laid-out size, which scrolls.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("screenFitPage"));
    page->setFixedSize(wanted);
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;  // dialogs it owns stay windows of their own
        const QRect place = child->geometry();
        const bool hidden = child->isHidden();
        child->setParent(page);
        child->setGeometry(place);
        child->setHidden(hidden);
    }
    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(QStringLiteral("screenFitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Room for the scroll bar that the short side brings, where the other side has it, so
    // that one does not need a second bar.
    const QSize bars(scroll->verticalScrollBar()->sizeHint().width(),
                     scroll->horizontalScrollBar()->sizeHint().height());
    QSize size = fitting;
    if (fitting.height() < wanted.height()) size.rwidth() += bars.width();
    if (fitting.width() < wanted.width()) size.rheight() += bars.height();
    size = size.boundedTo(fittingSize(wanted + bars, frame, available));
    window.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    window.setMinimumSize(QSize(120, 120).boundedTo(size));
    window.setMaximumSize(wanted + bars);
    window.resize(size);
    return true;
}

}  // namespace syllabeat::ui
