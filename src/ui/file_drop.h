#pragma once
// Files dropped on a window. Line edits and text boxes take a drop as text by default, so a
// song dropped on the file box would put "file:///..." into it; the filter stands in front of
// every widget of the window and hands the window the file instead.

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace syllabeat::ui {

class FileDrop : public QObject {
    Q_OBJECT
public:
    // `pick` says which file of a drag the window takes (empty: the drag is refused and the
    // pointer shows it cannot drop); `dropped` gets it when the user lets go.
    using Pick = std::function<QString(const QMimeData&)>;
    using Dropped = std::function<void(const QString&)>;

    // Watches the window and each widget in it now; widgets added later are watched as they
    // are added.
    FileDrop(QWidget& window, Pick pick, Dropped dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget& widget);

    Pick m_pick;
    Dropped m_dropped;
};

}  // namespace syllabeat::ui
