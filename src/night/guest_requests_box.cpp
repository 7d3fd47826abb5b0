/*
 * Lets the host switch guests' song requests on and off, answer the waiting ones and block names.
 * The box keeps no state of its own beyond its widgets: clicks go to Night, and Night's signals
 * bring the display back in line through showState (switch, link and code) and showWaiting (the
 * list). Texts that Night returns from starting, answering or changing the approval rule appear in
 * lblGuestMessage. Night is held by reference and has to outlive the box.
 */
#include "guest_requests_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "night.h"
#include "night_settings.h"

namespace syllabeat::night {

namespace {

// The buddy lets an access key in the caption move the focus to the field: the "&m" in "Block a
// na&me:" leads to txtBlock.
QLabel* labelFor(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(name);
    // A screen reader should not meet the access key mark, so "Ne&w code" is announced as "New
    // code".
    made->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return made;
}

}  // namespace

GuestRequestsBox::GuestRequestsBox(Night& night, QWidget* parent)
    : QGroupBox(QStringLiteral("Guests' requests"), parent), m_night(night) {
    setObjectName(QStringLiteral("fraGuests"));
    chkGuests = new QCheckBox(QStringLiteral("Let &guests request songs"), this);
    chkGuests->setObjectName(QStringLiteral("chkGuests"));
    chkGuests->setAccessibleName(QStringLiteral("Let guests request songs"));
    spnGuestPort = new QSpinBox(this);
    spnGuestPort->setObjectName(QStringLiteral("spnGuestPort"));
    spnGuestPort->setAccessibleName(QStringLiteral("Port"));
    // Has to precede setValue: with a spin box's initial range of 0 to 99, a stored port of 8080
    // would be cut to 99.
    spnGuestPort->setRange(1, 65535);
    spnGuestPort->setValue(storedGuestPort());
    cmdNewCode = button(QStringLiteral("Ne&w code"), QStringLiteral("cmdNewCode"), this);
    lblGuestLink = new QLabel(this);
    lblGuestLink->setObjectName(QStringLiteral("lblGuestLink"));
    // Lets the link be selected and copied instead of typed off the screen.
    lblGuestLink->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblGuestLink->setWordWrap(true);
    lblGuestCode = new QLabel(this);
    lblGuestCode->setObjectName(QStringLiteral("lblGuestCode"));
    lblGuestCode->setAccessibleName(QStringLiteral("Scan to sing"));
    chkApproval = new QCheckBox(QStringLiteral("Accept each guest's request f&irst"), this);
    chkApproval->setObjectName(QStringLiteral("chkApproval"));
    chkApproval->setAccessibleName(QStringLiteral("Accept each guest's request first"));
    lstRequests = new QListWidget(this);
    lstRequests->setObjectName(QStringLiteral("lstRequests"));
    lstRequests->setAccessibleName(QStringLiteral("Requests"));
    cmdAccept = button(QStringLiteral("Accept"), QStringLiteral("cmdAccept"), this);
    cmdRefuse = button(QStringLiteral("Refuse"), QStringLiteral("cmdRefuse"), this);
    txtBlock = new QLineEdit(this);
    txtBlock->setObjectName(QStringLiteral("txtBlock"));
    txtBlock->setAccessibleName(QStringLiteral("Name to block"));
    cmdBlock = button(QStringLiteral("Block"), QStringLiteral("cmdBlock"), this);
    lblBlocked = new QLabel(this);
    lblBlocked->setObjectName(QStringLiteral("lblBlocked"));
    lblBlocked->setWordWrap(true);
    lblGuestMessage = new QLabel(this);
    lblGuestMessage->setObjectName(QStringLiteral("lblGuestMessage"));
    lblGuestMessage->setWordWrap(true);

    // Access keys only where the library window leaves a letter free; the rest are reached
    // with Tab, and Enter in the name box blocks it.
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* switchRow = new QHBoxLayout;
    switchRow->addWidget(chkGuests);
    switchRow->addWidget(labelFor(QStringLiteral("Port:"), spnGuestPort, this));
    switchRow->addWidget(spnGuestPort);
    switchRow->addWidget(cmdNewCode);
    switchRow->addStretch(1);
    left->addLayout(switchRow);
    left->addWidget(lblGuestLink);
    left->addWidget(chkApproval);
    left->addWidget(labelFor(QStringLiteral("Requests:"), lstRequests, this));
    auto* requestsRow = new QHBoxLayout;
    requestsRow->addWidget(lstRequests, 1);
    auto* answers = new QVBoxLayout;
    answers->addWidget(cmdAccept);
    answers->addWidget(cmdRefuse);
    answers->addStretch(1);
    requestsRow->addLayout(answers);
    left->addLayout(requestsRow);
    auto* blockRow = new QHBoxLayout;
    blockRow->addWidget(labelFor(QStringLiteral("Block a na&me:"), txtBlock, this));
    blockRow->addWidget(txtBlock, 1);
    blockRow->addWidget(cmdBlock);
    left->addLayout(blockRow);
    left->addWidget(lblBlocked);
    left->addWidget(lblGuestMessage);
    layout->addLayout(left, 1);
    layout->addWidget(lblGuestCode, 0, Qt::AlignTop);

    connect(chkGuests, &QCheckBox::toggled, this, &GuestRequestsBox::switchGuests);
    connect(cmdNewCode, &QPushButton::clicked, this, [this] { m_night.newGuestCode(); });
    connect(chkApproval, &QCheckBox::toggled, this,
            [this](bool required) { lblGuestMessage->setText(m_night.setApprovalRequired(required)); });
    connect(cmdAccept, &QPushButton::clicked, this, [this] { answerChosen(true); });
    connect(cmdRefuse, &QPushButton::clicked, this, [this] { answerChosen(false); });
    // Enter goes through the button's click, so typing and clicking share the one path into
    // blockTyped.
    connect(txtBlock, &QLineEdit::returnPressed, cmdBlock, &QPushButton::click);
    connect(cmdBlock, &QPushButton::clicked, this, &GuestRequestsBox::blockTyped);
    // Changes made elsewhere in the program arrive here as well, so the display does not depend on
    // this box having caused them.
    connect(&m_night, &Night::guestRequestsChanged, this, &GuestRequestsBox::showState);
    connect(&m_night, &Night::queueChanged, this, &GuestRequestsBox::showWaiting);
    // Comes after the connect above, so a rule that is already on also passes through
    // setApprovalRequired once, with the value just read.
    chkApproval->setChecked(m_night.approvalRequired());
    // The signals only report later changes; these two calls fill in the state that exists now.
    showState();
    showWaiting();
}

void GuestRequestsBox::showState() {
    const bool on = m_night.guestRequestsOn();
    // Without this, setChecked would emit toggled and run switchGuests again. After a failed
    // start, unticking the box would then count as switching off, which clears the failure message
    // just shown.
    const QSignalBlocker quiet(chkGuests);
    chkGuests->setChecked(on);
    // The port is read only when requests are started, so it is locked while they run; a new code
    // can be asked for only during that time.
    spnGuestPort->setEnabled(!on);
    cmdNewCode->setEnabled(on);
    if (on) {
        const QString link = m_night.guestLink();
        lblGuestLink->setText(QStringLiteral("Phones on this network open: %1").arg(link));
        // Replaces the whole sentence with the bare link for a screen reader.
        lblGuestLink->setAccessibleName(link);
        const QImage code = m_night.guestCode();
        // The largest whole factor that keeps the code within 180 pixels, and at least 1. A code
        // 33 pixels wide gives 180 / 33 = 5 and is drawn 165 wide; one 200 wide gives 0, raised to
        // 1, and keeps its size. The inner max avoids dividing by zero for an empty image.
        const int factor = std::max(1, 180 / std::max(1, code.width()));
        // A whole factor with the fast transformation repeats pixels without blending them, so the
        // edges of the code stay sharp for a phone's camera.
        lblGuestCode->setPixmap(QPixmap::fromImage(
            code.scaled(code.width() * factor, code.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        lblGuestCode->show();
    } else {
        lblGuestLink->setText(QStringLiteral("Off: phones cannot reach the program."));
        // Overwrites the link set while requests were on, which would otherwise still be read out.
        lblGuestLink->setAccessibleName(lblGuestLink->text());
        lblGuestCode->clear();
        lblGuestCode->hide();
    }
}

// Rebuilds the list from Night on every queue change. Clearing it deletes the old items, so no
// item pointer may be kept across a call that can change the queue.
void GuestRequestsBox::showWaiting() {
    lstRequests->clear();
    for (const library::QueueEntry& entry : m_night.awaitingApproval()) {
        // All three values go into one arg call, which fills the places in a single pass: a singer
        // who signs as "%2" is shown that way, while chained calls would put the title there.
        const QString text = QStringLiteral("%1 — %2 (asked from %3)")
                                 .arg(QString::fromStdString(entry.singer), QString::fromStdString(entry.title),
                                      QString::fromStdString(entry.requestedBy));
        // Giving the list as parent appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(text, lstRequests);
        // answerChosen reads the id back as the same qint64, so an answer follows the entry and
        // not its row or text.
        item->setData(Qt::UserRole, QVariant::fromValue<qint64>(entry.id));
    }
    // Choosing the first row gives Accept and Refuse an entry to act on straight away; with no
    // rows both are disabled below.
    if (lstRequests->count() > 0) lstRequests->setCurrentRow(0);
    cmdAccept->setEnabled(lstRequests->count() > 0);
    cmdRefuse->setEnabled(lstRequests->count() > 0);
}

void GuestRequestsBox::switchGuests(bool on) {
    if (!on) {
        m_night.stopGuestRequests();
        lblGuestMessage->clear();
        return;
    }
    const QString failure = m_night.startGuestRequests(spnGuestPort->value());
    lblGuestMessage->setText(failure);
    // Needed after a failure too: the user's click has already ticked the box, and this sets it
    // back to what Night reports. The message survives, as showState leaves that label alone.
    showState();
}

void GuestRequestsBox::answerChosen(bool accept) {
    const QListWidgetItem* item = lstRequests->currentItem();
    if (item == nullptr) return;
    // The id is copied out before Night is called, because a queueChanged sent during the call
    // rebuilds the list and deletes this item.
    const auto entryId = item->data(Qt::UserRole).value<qint64>();
    lblGuestMessage->setText(accept ? m_night.acceptRequest(entryId) : m_night.refuseRequest(entryId));
}

void GuestRequestsBox::blockTyped() {
    const QString name = txtBlock->text().trimmed();
    // A name of nothing but spaces is empty once trimmed and is ignored, with the box left as it
    // is.
    if (name.isEmpty()) return;
    m_night.blockSinger(name);
    txtBlock->clear();
    // Shows Night's whole list of blocked names, not just the one added.
    lblBlocked->setText(QStringLiteral("Not taking requests from: %1").arg(m_night.blockedSingers().join(", ")));
}

}  // namespace syllabeat::night
