/*
 * Moves the night from song to song through four states. startNext() takes a turn from the queue
 * and gives it to the stage; when the song ends, announce() counts the pause down in tick() and
 * leads back to startNext(). The queue is read afresh for each line and each turn, so changes made
 * elsewhere count at once. When nothing is left or the queue can't be read, stop() returns to
 * Idle.
 */
#include "night_run.h"

#include <QStringList>
#include <algorithm>

#include "night_stage.h"

namespace syllabeat::night {

namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The reason stands between two sentences, so it must end with its own full stop. arg() with three
// texts fills all places in one pass; in chained calls a title containing "%2" would be filled in
// by mistake.
QString skippedText(const library::QueueEntry& entry, const QString& reason) {
    return QStringLiteral("\u201c%1\u201d for %2 could not be played: %3 It was taken off the queue.")
        .arg(fromUtf8(entry.title), fromUtf8(entry.singer), reason);
}

}  // namespace

QString countdownText(NightRun::State state, int secondsLeft) {
    switch (state) {
    case NightRun::State::Counting:
        // Zero shows when the last tick has called startNext() and its queueTaken() refreshes the
        // line while the state is still Counting.
        return secondsLeft > 0 ? QStringLiteral("Starts in %1 s").arg(secondsLeft) : QStringLiteral("Starting");
    case NightRun::State::Held: return QStringLiteral("Held");
    case NightRun::State::Idle:
    case NightRun::State::Singing: break;
    }
    return {};
}

NightRun::NightRun(library::Queue& queue, NightStage& stage, QObject* parent)
    : QObject(parent), m_queue(queue), m_stage(stage) {
    m_tick.setInterval(1000);
    m_tick.setObjectName(QStringLiteral("countdownTimer"));
    connect(&m_tick, &QTimer::timeout, this, &NightRun::tick);
}

// Values are brought into 0 to 60, so 90 becomes 60. A countdown already running keeps its
// seconds; the new pause counts from the next announcement.
void NightRun::setPauseSeconds(int seconds) {
    m_pauseSeconds = std::clamp(seconds, kMinPauseSeconds, kMaxPauseSeconds);
}

// Works from any state: called while a song is being sung, it goes on to the next entry.
void NightRun::playFirst() {
    m_tick.stop();
    startNext();
}

// Songs the host started, and songs still playing after stop(), end here too; the state check
// keeps them from starting a countdown.
void NightRun::songEnded() {
    if (m_state != State::Singing) return;
    m_singing.reset();
    announce();
}

void NightRun::skip() {
    if (m_state != State::Counting && m_state != State::Held) return;
    // The one announced, by its id: the host may be looking at a line another program has
    // changed since.
    const auto first = m_queue.upcoming();
    // The result can be ignored, because the queue is read again below to show what is really
    // first.
    if (first.ok() && first.value()) (void)m_queue.removeEntry(first.value()->id);
    emit queueTaken();
    // A hold stays a hold with its seconds kept, while a running countdown starts over. With a
    // pause of 10 and 4 left, skipping while Held leaves 4, skipping while Counting gives 10.
    if (m_state == State::Held) {
        showLine();
        return;
    }
    announce();
}

void NightRun::hold() {
    if (m_state != State::Counting) return;
    m_tick.stop();
    setState(State::Held);
    showLine();
}

void NightRun::goOn() {
    if (m_state != State::Held) return;
    if (m_secondsLeft <= 0) {
        startNext();
        return;
    }
    setState(State::Counting);
    showLine();
    // The timer begins a whole new second; the part of a second that had passed before hold() is
    // not counted.
    m_tick.start();
}

// The song that is playing is left alone; only the run forgets it. Calling this again in Idle
// emits no second stateChanged().
void NightRun::stop() {
    m_tick.stop();
    m_singing.reset();
    setState(State::Idle);
    m_stage.showNextLine({}, {});
    m_stage.endRun();
}

void NightRun::queueChanged() {
    if (m_state == State::Counting || m_state == State::Held) showLine();
}

void NightRun::announce() {
    const auto first = m_queue.upcoming();
    if (!first.ok() || !first.value()) {
        // The last song of the queue has been sung.
        stop();
        return;
    }
    // Set before the state changes, so that listeners of stateChanged() already read the full
    // pause.
    m_secondsLeft = m_pauseSeconds;
    // With a pause of 0, startNext() and announce() call each other past unplayable entries until
    // a song plays or nothing is left.
    if (m_secondsLeft == 0) {
        startNext();
        return;
    }
    setState(State::Counting);
    showLine();
    m_tick.start();
}

void NightRun::tick() {
    if (m_state != State::Counting) {
        m_tick.stop();
        return;
    }
    --m_secondsLeft;
    if (m_secondsLeft > 0) {
        showLine();
        return;
    }
    m_tick.stop();
    startNext();
}

void NightRun::startNext() {
    const lyrics::Result<library::Turn> turn = m_queue.next();
    if (!turn.ok()) {
        report(QStringLiteral("The queue could not be read: %1 The night is stopped; the queue is kept.")
                   .arg(fromUtf8(turn.error())));
        stop();
        return;
    }
    QStringList messages;
    for (const auto& [entry, reason] : turn->skipped) messages << skippedText(entry, fromUtf8(reason));
    // Through Night this comes straight back into queueChanged(), which may even stop the run if
    // nothing is upcoming. The turn is held locally, so its entry still plays, and Singing is set
    // afterwards.
    emit queueTaken();
    if (!turn->entry) {
        report(messages.join(QLatin1Char(' ')));
        stop();
        return;
    }
    const library::QueueEntry& entry = *turn->entry;
    const QString failure = m_stage.playSong(fromUtf8(entry.path), entry.key);
    if (!failure.isEmpty()) {
        messages << skippedText(entry, failure);
        report(messages.join(QLatin1Char(' ')));
        m_singing.reset();
        // If the state was still Counting, passing through Singing also lets announce() emit
        // stateChanged() again, as setState() is silent when nothing changes.
        setState(State::Singing);  // announce() goes on from a sung turn
        announce();
        return;
    }
    report(messages.join(QLatin1Char(' ')));
    m_singing = entry;
    m_stage.showNextLine({}, {});
    setState(State::Singing);
}

void NightRun::showLine() {
    const auto first = m_queue.upcoming();
    if (!first.ok() || !first.value()) {
        // A queue that can't be read ends the run here just like an empty one.
        if (m_state == State::Counting || m_state == State::Held) stop();
        return;
    }
    m_stage.showNextLine(fromUtf8(library::nextLine(*first.value())), countdownText(m_state, m_secondsLeft));
}

void NightRun::setState(State state) {
    if (m_state == state) return;
    m_state = state;
    emit stateChanged();
}

void NightRun::report(const QString& text) {
    if (!text.isEmpty()) m_stage.showMessage(text);
}

}  // namespace syllabeat::night
