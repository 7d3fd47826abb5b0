#pragma once
// Counts the events of one type that reach an object, or, installed on the application, any
// object; for a paint, it also keeps the region of the last one.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

namespace syllabeat::testing {

class EventCount : public QObject {
public:
    explicit EventCount(QEvent::Type type) : m_type(type) {}
    int count = 0;
    QRegion lastPaint;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != m_type) return false;
        ++count;
        if (m_type == QEvent::Paint) lastPaint = static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QEvent::Type m_type;
};

}  // namespace syllabeat::testing
