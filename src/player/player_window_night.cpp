// The player's part in a karaoke night: the control that opens the song library, the line
// about who sings next, and a window that may be made larger than its default size.
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <algorithm>

#include "cdg_driver.h"
#include "full_screen_window.h"
#include "player_window.h"
#include "ui/cdg_view.h"
#include "ui/fonts.h"
#include "ui/lyrics_box.h"
#include "ui/transport_widget.h"
#include "ui/twips.h"

namespace syllabeat::player {

void PlayerWindow::buildNightControls() {
    // Beside the header's values, on the right, where a copyright line or a writer's name
    // seldom reaches.
    cmdSongs = new QPushButton(QStringLiteral("Songs"), this);
    cmdSongs->setObjectName(QStringLiteral("cmdSongs"));
    cmdSongs->setAccessibleName(QStringLiteral("Songs"));
    cmdSongs->setToolTip(QStringLiteral("The song library and the singers' queue (Ctrl+L)."));
    cmdSongs->setGeometry(ui::twipsRect(5280, 1020, 975, 375));
    cmdSongs->setAutoDefault(false);
    connect(cmdSongs, &QPushButton::clicked, this, [this] {
        if (m_libraryOpener) m_libraryOpener();
    });
    auto* songs = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(songs, &QShortcut::activated, cmdSongs, &QPushButton::click);
    setTabOrder(cmdExit, cmdSongs);

    // Over the foot of the lyrics, shown only while the next singer is announced.
    lblNext = new QLabel(this);
    lblNext->setObjectName(QStringLiteral("lblNext"));
    lblNext->setAlignment(Qt::AlignCenter);
    lblNext->setFont(ui::windowFont(QStringLiteral("Arial"), 12, true));
    lblNext->setAutoFillBackground(true);
    QPalette announced = lblNext->palette();
    announced.setColor(QPalette::Window, QColor(255, 255, 192));
    announced.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblNext->setPalette(announced);
    lblNext->setGeometry(ui::twipsRect(120, 4695, 6135, 600));
    lblNext->hide();

    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        m_defaultPlaces.emplace_back(control, control->geometry());
}

void PlayerWindow::showNextLine(const QString& line, const QString& countdown) {
    const QString text = countdown.isEmpty() ? line : line + QLatin1Char('\n') + countdown;
    lblNext->setText(text);
    lblNext->setAccessibleName(text);
    lblNext->setVisible(!line.isEmpty());
    if (!line.isEmpty()) lblNext->raise();
    fullScreen().showNextLine(line, countdown);
}

void PlayerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutForSize();
}

void PlayerWindow::layOutForSize() {
    const int dx = std::max(0, width() - m_defaultSize.width());
    const int dy = std::max(0, height() - m_defaultSize.height());
    const int lyricsBottom = ui::twipsRect(120, 1560, 6135, 3735).bottom();
    for (const auto& [control, place] : m_defaultPlaces) {
        QRect shown = place;
        if (control == lblLyrics || control == cdgView) {
            shown.adjust(0, 0, dx, dy);  // the lyrics take what the window has more
        } else if (control == lblNext) {
            shown.translate(0, dy);
            shown.setWidth(place.width() + dx);
        } else if (control == lblSongname) {
            shown.setWidth(place.width() + dx);  // the title stays centred
        } else if (control == cmdSongs) {
            shown.translate(dx, 0);
        } else if (place.top() > lyricsBottom) {
            // Below the lyrics: down with the bottom edge; the file box and the position bar
            // wider, Browse at the right.
            shown.translate(0, dy);
            if (control == static_cast<QWidget*>(txtFile) || control == wmpPlayer) shown.setWidth(place.width() + dx);
            if (control == cmdBrowse) shown.translate(dx, 0);
        }
        if (control->geometry() != shown) control->setGeometry(shown);
    }
}

}  // namespace syllabeat::player
