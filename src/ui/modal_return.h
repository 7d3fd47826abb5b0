#pragma once
// Hands the keyboard back to the window a modal dialog or message box came from once it has
// closed. A window manager does this on its own; on a display without one (a kiosk, a bare X
// session) the X server gives the focus to nobody when the dialog unmaps, and keys then reach
// only the window under the pointer.

#include <QPointer>
#include <QWidget>

class QDialog;

namespace syllabeat::ui {

// Made before the dialog opens, over the widget it is opened from (its window is the one
// given back; nullptr means the window active now). When it goes, that window, if still
// shown, is made active and the focus goes back to the control that had it, or to the one
// the window chose for itself meanwhile (a control disabled by the dialog's answer has passed
// it on).
class ModalReturn {
public:
    explicit ModalReturn(QWidget* from);
    ~ModalReturn();
    ModalReturn(const ModalReturn&) = delete;
    ModalReturn& operator=(const ModalReturn&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

// dialog.exec() with the keyboard handed back to the window of dialog's parent afterwards.
int execModal(QDialog& dialog);

}  // namespace syllabeat::ui
