#include "modal_return.h"

#include <QApplication>
#include <QDialog>

namespace syllabeat::ui {

namespace {

bool mayTakeFocus(const QWidget* control, const QWidget* window) {
    return control && control->window() == window && control->isVisible() && control->isEnabled() &&
           control->focusPolicy() != Qt::NoFocus;
}

}  // namespace

ModalReturn::ModalReturn(QWidget* from) : m_window(from ? from->window() : QApplication::activeWindow()) {
    if (m_window) m_focus = m_window->focusWidget();
}

ModalReturn::~ModalReturn() {
    if (!m_window || !m_window->isVisible()) return;
    // On xcb without a window manager this sets the X input focus itself; with one, it asks
    // the manager, which does the same.
    m_window->activateWindow();
    QWidget* target = m_window->focusWidget();
    if (!mayTakeFocus(target, m_window)) target = m_focus;
    if (mayTakeFocus(target, m_window)) target->setFocus(Qt::ActiveWindowFocusReason);
}

int execModal(QDialog& dialog) {
    const ModalReturn back(dialog.parentWidget());
    return dialog.exec();
}

}  // namespace syllabeat::ui
