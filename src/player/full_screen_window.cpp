#include "full_screen_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "full_screen_countdown.h"
#include "full_screen_layout.h"
#include "full_screen_text_size.h"
#include "player_window.h"
#include "ui/cdg_view.h"
#include "ui/fonts.h"
#include "ui/lyrics_box.h"

namespace syllabeat::player {

namespace {

const QColor kCream(255, 255, 220);
const QColor kNavy(0, 0, 128);
// A singer stands back from the screen: a pointer left over the text, and the scroll bar it
// brings, go after this long without a move.
constexpr int kPointerRestMs = 2000;

}  // namespace

FullScreenWindow::FullScreenWindow(PlayerWindow& owner)
    : QWidget(&owner, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), m_owner(owner) {
    setObjectName(QStringLiteral("frmFullScreen"));
    setWindowTitle(QStringLiteral("Full screen lyrics display"));
    setAccessibleName(QStringLiteral("Full screen lyrics display"));
    setFont(ui::windowFont(QStringLiteral("MS Sans Serif"), 8.25));

    lblFullLyrics = new ui::LyricsBox(this);
    lblFullLyrics->setObjectName(QStringLiteral("lblFullLyrics"));
    lblFullLyrics->setAccessibleName(QStringLiteral("Lyrics"));
    lblFullLyrics->setFrameShape(QFrame::NoFrame);
    // Each line centred in the box, wrapped at word boundaries, as a karaoke screen shows it.
    lblFullLyrics->setCentredLines(true);
    lblFullLyrics->setPointerRestMs(kPointerRestMs);

    HEADER = new QLabel(QStringLiteral("   Press ESC to exit fullscreen mode."), this);
    HEADER->setObjectName(QStringLiteral("HEADER"));
    HEADER->setAccessibleName(QStringLiteral("Press ESC to exit fullscreen mode."));
    HEADER->setAutoFillBackground(true);
    QPalette bar = HEADER->palette();
    bar.setColor(QPalette::Window, kNavy);
    bar.setColor(QPalette::WindowText, Qt::white);
    HEADER->setPalette(bar);
    HEADER->installEventFilter(this);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAccessibleName(QStringLiteral("Close"));
    connect(cmdClose, &QPushButton::clicked, this, &FullScreenWindow::cmdClose_Click);
    // The window's cancel button: a plain window has no dialog roles, so Escape is bound.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cmdClose, &QPushButton::click);

    connect(lblFullLyrics, &ui::LyricsBox::doubleClicked, this, &FullScreenWindow::cmdClose_Click);

    countdown = new FullScreenCountdown(owner.mediaPlayer(), owner.TheOffset, owner.Correct, this);
    cdgFullView = new ui::CdgView(this);
    cdgFullView->setObjectName(QStringLiteral("cdgFullView"));
    cdgFullView->setAccessibleName(QStringLiteral("Song graphics"));
    cdgFullView->hide();

    const auto bind = [this](QKeyCombination keys, void (FullScreenWindow::*handler)()) {
        // A key on the keypad finds the same shortcut: Qt tries it again without the keypad.
        auto* shortcut = new QShortcut(QKeySequence(keys), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    bind(Qt::CTRL | Qt::Key_Plus, &FullScreenWindow::makeTextLarger);
    bind(Qt::CTRL | Qt::Key_Equal, &FullScreenWindow::makeTextLarger);  // the plus key's own
    bind(Qt::CTRL | Qt::Key_Minus, &FullScreenWindow::makeTextSmaller);
    bind(Qt::CTRL | Qt::Key_0, &FullScreenWindow::resetTextSize);
    // The singer in front of the screen switches to the vocal guide and back as at the player.
    auto* guide =
        new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(guide, &QShortcut::activated, this, [this] { m_owner.switchVocalGuide(); });

    // Creation, in its order: background, the box's background, the place and size of the
    // window from the screen the player is on, then the box and the bar.
    setAutoFillBackground(true);
    QPalette own = palette();
    own.setColor(QPalette::Window, kCream);
    setPalette(own);
    lblFullLyrics->setBackgroundColor(kCream);
    m_textStep = std::clamp(storedFullScreenTextStep(), kSmallestTextStep, kLargestTextStep);
    placeOnOwnersScreen();
}

void FullScreenWindow::placeOnOwnersScreen() {
    QScreen* screen = targetScreen();
    const QRect screenGeometry = screen != nullptr ? screen->geometry() : QRect(0, 0, 800, 600);
    keepKeysWithHost(*this, onOtherScreen());
    if (screenGeometry == m_placedOn) return;
    if (screen != nullptr) setScreen(screen);
    const FullScreenLayout layout = fullScreenLayout(screenGeometry);
    setGeometry(layout.window);
    lblFullLyrics->setGeometry(layout.lyrics);
    cdgFullView->setGeometry(layout.graphics);
    HEADER->setGeometry(layout.header);
    cmdClose->setGeometry(layout.close);
    // The lyrics' first lines stay readable above it.
    const QRect lyrics = layout.lyrics;
    countdown->setGeometry(lyrics.x(), lyrics.y() + lyrics.height() * 2 / 3, lyrics.width(),
                           lyrics.height() - lyrics.height() * 2 / 3);
    // The text is as large on every screen relative to its height.
    m_placedOn = screenGeometry;
    setTextSizeStep(m_textStep);
}

void FullScreenWindow::makeTextLarger() { setTextSizeStep(m_textStep + 1); }

void FullScreenWindow::makeTextSmaller() { setTextSizeStep(m_textStep - 1); }

void FullScreenWindow::resetTextSize() { setTextSizeStep(0); }

void FullScreenWindow::setTextSizeStep(int step) {
    const int held = std::clamp(step, kSmallestTextStep, kLargestTextStep);
    if (held != m_textStep) storeFullScreenTextStep(held);
    m_textStep = held;
    const double points = fullScreenTextPointSize(m_placedOn.height(), m_textStep);
    lblFullLyrics->setFont(ui::windowFont(QStringLiteral("Trebuchet MS"), points));
    countdown->setTextPointSize(points);
}

void FullScreenWindow::setSong(const QString& songname, const QString& artist, std::vector<SungLine> lines) {
    countdown->setSong(songname, artist, std::move(lines));
}

void FullScreenWindow::showGraphics(bool shown) {
    lblFullLyrics->setVisible(!shown);
    cdgFullView->setVisible(shown);
    if (shown) cdgFullView->raise();
}

void FullScreenWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    countdown->refresh();     // what is due now, and its clock running while shown
    showGuestCodeWhenIdle();  // laid out for the screen it opened on
}

void FullScreenWindow::cmdClose_Click() {
    m_owner.FullScreenMode = 0;
    hide();
    m_owner.activateWindow();
    m_owner.focusLyrics();
    m_owner.sungColouring().wake();  // the player's box was left as it was while covered
    m_owner.followFullScreenCover();
}

bool FullScreenWindow::event(QEvent* event) {
    // On a screen of its own the keys belong to the host's windows: a window system that
    // activates it anyway hands them back.
    if (event->type() == QEvent::WindowActivate && onOtherScreen())
        QTimer::singleShot(0, &m_owner, [owner = &m_owner] { owner->activateWindow(); });
    if (event->type() == QEvent::WindowActivate) {
        lblFullLyrics->setFocus();
        m_owner.sungColouring().wake();  // the player's box is covered from now on
    }
    // Another window in front: the player's box may show again, with its colouring.
    if (event->type() == QEvent::WindowDeactivate) m_owner.sungColouring().wake();
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        m_owner.followFullScreenCover();
    return QWidget::event(event);
}

void FullScreenWindow::closeEvent(QCloseEvent* event) {
    // Closed by the window system (it has no close box): hidden the same way, never destroyed.
    event->ignore();
    cmdClose_Click();
}

void FullScreenWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    cmdClose_Click();
}

bool FullScreenWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == HEADER && event->type() == QEvent::MouseButtonDblClick) {
        cmdClose_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace syllabeat::player
