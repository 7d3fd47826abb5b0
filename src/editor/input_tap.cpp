#include "input_tap.h"

#include <QCoreApplication>
#include <QEvent>

namespace syllabeat::editor {

InputTap::InputTap(Listener listener, QObject* parent) : QObject(parent), m_listener(std::move(listener)) {
    QCoreApplication::instance()->installEventFilter(this);
}

InputTap::~InputTap() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool InputTap::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: m_listener(watched, *event); break;
    default: break;
    }
    return false;
}

}  // namespace syllabeat::editor
