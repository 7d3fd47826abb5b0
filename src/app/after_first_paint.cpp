/*
 * Waits for a window's first paint event with an event filter, then queues the step and removes
 * itself.
 */
#include "after_first_paint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace syllabeat::app {

namespace {

class FirstPaintWatch final : public QObject {
public:
    // The window owns the watch, so a window destroyed unpainted takes the step with it.
    FirstPaintWatch(QWidget& window, std::function<void()> step) : QObject(&window), m_step(std::move(step)) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint has been handed to the window system.
            QTimer::singleShot(0, parent(), std::move(m_step));
            // Deferred, because this object's own eventFilter is still running.
            deleteLater();
        }
        // False lets the paint go on to the window.
        return false;
    }

private:
    std::function<void()> m_step;
};

}  // namespace

void afterFirstPaint(QWidget& window, std::function<void()> step) { new FirstPaintWatch(window, std::move(step)); }

}  // namespace syllabeat::app
