/*
 * Answers drags for a window before its widgets see them. The constructor watches the widgets
 * already there, and ChildAdded events bring in later ones. m_pick is asked during the drag, to
 * show whether a drop is possible, and again at the drop, when its file goes to m_dropped.
 */
#include "file_drop.h"

#include <QChildEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace syllabeat::ui {

FileDrop::FileDrop(QWidget& window, Pick pick, Dropped dropped)
    : QObject(&window), m_pick(std::move(pick)), m_dropped(std::move(dropped)) {
    watch(window);
    for (QWidget* child : window.findChildren<QWidget*>()) watch(*child);
}

void FileDrop::watch(QWidget& widget) {
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

// Returning true keeps the event from the widget, so even a refused drag ends here and no text box
// takes it as text.
bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        auto* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(child);
            watch(*widget);
            // A child may arrive with widgets already inside it, added before anything watched it.
            for (QWidget* inner : widget->findChildren<QWidget*>()) watch(*inner);
        }
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        const bool wanted = drag->mimeData() != nullptr && !m_pick(*drag->mimeData()).isEmpty();
        if (wanted) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave: return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = drop->mimeData() == nullptr ? QString() : m_pick(*drop->mimeData());
        if (file.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_dropped(file);
        return true;
    }
    default: (void)watched; return false;
    }
}

}  // namespace syllabeat::ui
