// Full screen's part in a karaoke night: the next singer, shown large while the night pauses
// between two songs, and the QR code that leads guests' phones to the song requests.
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "full_screen_window.h"
#include "media/media_player.h"
#include "player_window.h"
#include "ui/fonts.h"
#include "ui/lyrics_box.h"

namespace syllabeat::player {

void FullScreenWindow::showNextLine(const QString& line, const QString& countdownLine) {
    if (lblFullNext == nullptr) {
        lblFullNext = new QLabel(this);
        lblFullNext->setObjectName(QStringLiteral("lblFullNext"));
        lblFullNext->setAlignment(Qt::AlignCenter);
        lblFullNext->setWordWrap(true);
        lblFullNext->setAutoFillBackground(true);
        QPalette announced = lblFullNext->palette();
        announced.setColor(QPalette::Window, QColor(0, 0, 128));
        announced.setColor(QPalette::WindowText, QColor(255, 255, 220));
        lblFullNext->setPalette(announced);
        lblFullNext->hide();
    }
    const QString text = countdownLine.isEmpty() ? line : line + QLatin1Char('\n') + countdownLine;
    lblFullNext->setText(text);
    lblFullNext->setAccessibleName(text);
    if (line.isEmpty()) {
        lblFullNext->hide();
        return;
    }
    // Across the middle third of the lyrics, in a size read from across the room.
    const QRect lyrics = lblFullLyrics->geometry();
    // Across the whole window: the lyrics box stands a little in from the left edge.
    lblFullNext->setGeometry(0, lyrics.y() + lyrics.height() / 3, width(), lyrics.height() / 3);
    QFont font = ui::windowFont(QStringLiteral("Arial"), 12, true);
    font.setPixelSize(std::max(12, lyrics.height() / 12));
    lblFullNext->setFont(font);
    lblFullNext->show();
    lblFullNext->raise();
    showGuestCodeWhenIdle();
}

void FullScreenWindow::setGuestCode(const QImage& code) {
    if (guestCodePanel == nullptr) {
        guestCodePanel = new QWidget(this);
        guestCodePanel->setObjectName(QStringLiteral("fraGuestCode"));
        guestCodePanel->setAccessibleName(QStringLiteral("Scan to sing"));
        guestCodePanel->setAutoFillBackground(true);
        QPalette paper = guestCodePanel->palette();
        paper.setColor(QPalette::Window, Qt::white);
        paper.setColor(QPalette::WindowText, Qt::black);
        guestCodePanel->setPalette(paper);
        auto* layout = new QVBoxLayout(guestCodePanel);
        layout->setContentsMargins(0, 0, 0, 8);
        m_guestCodeImage = new QLabel(guestCodePanel);
        m_guestCodeImage->setAlignment(Qt::AlignCenter);
        auto* caption = new QLabel(QStringLiteral("Scan to sing"), guestCodePanel);
        caption->setObjectName(QStringLiteral("lblScanToSing"));
        caption->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_guestCodeImage);
        layout->addWidget(caption);
        guestCodePanel->hide();
        connect(&m_owner.mediaPlayer(), &media::MediaPlayer::playStateChanged, this,
                [this] { showGuestCodeWhenIdle(); });
    }
    m_guestCode = code;
    showGuestCodeWhenIdle();
}

void FullScreenWindow::showGuestCodeWhenIdle() {
    if (guestCodePanel == nullptr) return;
    const bool announcing = lblFullNext != nullptr && !lblFullNext->isHidden();
    const bool playing = m_owner.mediaPlayer().playState() == media::kPlaying;
    if (m_guestCode.isNull() || (playing && !announcing)) {
        guestCodePanel->hide();
        return;
    }
    // A third of the screen's height, in whole pixels a module so that a phone reads it from
    // across the room; in the lower right corner, clear of the next singer's line.
    const int side = std::max(m_guestCode.width(), height() / 3);
    const int factor = std::max(1, side / m_guestCode.width());
    const QImage scaled = m_guestCode.scaled(m_guestCode.width() * factor, m_guestCode.height() * factor,
                                             Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_guestCodeImage->setPixmap(QPixmap::fromImage(scaled));
    QFont font = ui::windowFont(QStringLiteral("Arial"), 12, true);
    font.setPixelSize(std::max(12, height() / 30));
    guestCodePanel->setFont(font);
    const QSize size(scaled.width(), scaled.height() + font.pixelSize() * 2);
    const int margin = std::max(8, height() / 40);
    guestCodePanel->setGeometry(width() - size.width() - margin, height() - size.height() - margin, size.width(),
                                size.height());
    guestCodePanel->show();
    guestCodePanel->raise();
}

}  // namespace syllabeat::player

namespace syllabeat::player {

void FullScreenWindow::setChosenScreen(const QString& name) {
    m_chosenScreen = name;
    // Laid out again for the screen now chosen when it opens next.
    m_placedOn = QRect();
    if (!isVisible()) placeOnOwnersScreen();
}

QScreen* FullScreenWindow::targetScreen() const {
    if (!m_chosenScreen.isEmpty())
        for (QScreen* screen : QGuiApplication::screens())
            if (screenKey(screen) == m_chosenScreen) return screen;
    return m_owner.screen();
}

bool FullScreenWindow::onOtherScreen() const {
    const QScreen* target = targetScreen();
    return target != nullptr && target != m_owner.screen();
}

QString screenKey(const QScreen* screen) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto sameName = std::count_if(screens.begin(), screens.end(),
                                        [screen](const QScreen* other) { return other->name() == screen->name(); });
    if (sameName < 2) return screen->name();
    return screen->name() + QStringLiteral(" %1").arg(screens.indexOf(const_cast<QScreen*>(screen)) + 1);
}

void keepKeysWithHost(QWidget& window, bool otherScreen) {
    if (window.testAttribute(Qt::WA_ShowWithoutActivating) == otherScreen &&
        window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) == otherScreen)
        return;
    const bool shown = window.isVisible();
    window.setAttribute(Qt::WA_ShowWithoutActivating, otherScreen);
    window.setWindowFlag(Qt::WindowDoesNotAcceptFocus, otherScreen);  // hides a shown window
    if (shown) window.show();
}

}  // namespace syllabeat::player
