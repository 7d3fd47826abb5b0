// Guests' requests from the host's side: the switch in the library window, the address and its
// QR code, a phone's request in the queue with who asked, approval with Accept and Refuse, a
// blocked name, "New code", and the code in full screen while no song plays.

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include "night/guest_requests_box.h"
#include "night_fixture.h"
#include "tests/remote/guest_client.h"

namespace syllabeat::testing {
namespace {

using remote::test::call;
using remote::test::Reply;

// Listening on port 0 makes the system pick an unused port, which is read while the probe still
// holds it. The probe closes when it goes out of scope, leaving the port for the guests' server to
// take.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The helpers work through the widgets of the box and read the port and the code back out of the
// link it shows, so a request made with them goes where a phone following that link would go.
class GuestRequestsTest : public NightTest {
protected:
    // The host types a port and ticks "Let guests request songs".
    night::GuestRequestsBox& turnOn(night::LibraryWindow& window) {
        night::GuestRequestsBox& box = *window.guests;
        // With the old value selected, the typed digits replace it instead of being added to it.
        box.spnGuestPort->selectAll();
        QTest::keyClicks(box.spnGuestPort, QString::number(freePort()));
        // The click lands 8 pixels from the left edge, on the tick box itself. The middle of a
        // wide check box can lie beyond its label, where a click does nothing.
        QTest::mouseClick(box.chkGuests, Qt::LeftButton, {}, QPoint(8, box.chkGuests->height() / 2));
        return box;
    }
    // What the link in the window says: its port and its code.
    static quint16 portOf(const night::GuestRequestsBox& box) {
        // A link without a port gives -1, which the cast turns into 65535.
        return static_cast<quint16>(QUrl(box.lblGuestLink->accessibleName()).port());
    }
    static QByteArray codeOf(const night::GuestRequestsBox& box) {
        // The code is the value of "t" in the link's query, read afresh on each call, so after
        // "New code" this returns the new one.
        return QUrlQuery(QUrl(box.lblGuestLink->accessibleName())).queryItemValue("t").toLatin1();
    }
    Reply ask(const night::GuestRequestsBox& box, std::int64_t song, const QString& singer) {
        // A JSON number is held as a double, hence the cast; whole numbers up to 2^53 come through
        // it exactly.
        const QByteArray body = QJsonDocument(QJsonObject{{"song", static_cast<double>(song)}, {"singer", singer}})
                                    .toJson(QJsonDocument::Compact);
        // The code travels here in a header line, which needs its own line ending. The GET
        // requests further down pass it as "t" in the address instead.
        return call(portOf(box), "POST", "/api/requests", body, "Authorization: Bearer " + codeOf(box) + "\r\n");
    }
    std::int64_t songId(const QString& title) {
        const auto hits = night->search(title);
        // The first hit is taken, so a title has to be distinct enough to put its song first; 0
        // stands for no hit.
        return hits.empty() ? 0 : hits.front().id;
    }
    static QStringList rows(const QListWidget& list) {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
        return texts;
    }
};

TEST_F(GuestRequestsTest, TheHostLetsGuestsInAndSeesWhoAskedForWhat) {
    night::LibraryWindow& window = openLibrary();
    addSongFolder(window);
    night::GuestRequestsBox& box = *window.guests;
    EXPECT_FALSE(night->guestRequestsOn());  // off until the host says
    EXPECT_EQ(box.lblGuestLink->text(), "Off: phones cannot reach the program.");
    turnOn(window);
    ASSERT_TRUE(night->guestRequestsOn()) << box.lblGuestMessage->text().toStdString();
    EXPECT_TRUE(box.chkGuests->isChecked());
    EXPECT_TRUE(box.lblGuestLink->text().startsWith("Phones on this network open: http://"));
    EXPECT_EQ(codeOf(box).size(), 32);
    // This has to stop the test when there is no picture: an empty pixmap is 0 wide, and 0 % width
    // is 0, so the next check would pass on nothing.
    ASSERT_FALSE(box.lblGuestCode->pixmap().isNull());
    // For example, a code image 33 wide drawn 132 wide leaves 0, four pixels for each module,
    // while 140 would leave 8 and uneven modules.
    EXPECT_EQ(box.lblGuestCode->pixmap().width() % night->guestCode().width(), 0);  // whole pixels a module

    ASSERT_EQ(ask(box, songId("Waterloo"), "Anna").status, 201);
    // The reply to the phone does not prove that the table has been redrawn, so the event loop
    // runs until the row appears, for 5 seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.lstQueue->rowCount() == 1; }, 5000));
    EXPECT_EQ(window.lstQueue->item(0, 0)->text(), "Anna");
    EXPECT_EQ(window.lstQueue->item(0, 1)->text(), "Waterloo");
    EXPECT_EQ(window.lstQueue->item(0, 4)->text(), "guest at 127.0.0.1");

    // The host removes the guest's entry like any other.
    window.lstQueue->setFocus();
    window.lstQueue->selectRow(0);
    QTest::mouseClick(window.cmdRemove, Qt::LeftButton);
    EXPECT_EQ(window.lstQueue->rowCount(), 0);

    // Off again: the phones are refused at once.
    const quint16 port = portOf(box);
    QTest::mouseClick(box.chkGuests, Qt::LeftButton, {}, QPoint(8, box.chkGuests->height() / 2));
    EXPECT_FALSE(night->guestRequestsOn());
    EXPECT_EQ(call(port, "GET", "/api/queue").status, 0);  // nothing listens
}

TEST_F(GuestRequestsTest, WithApprovalOnTheHostAcceptsOrRefusesEachRequest) {
    night::LibraryWindow& window = openLibrary();
    addSongFolder(window);
    night::GuestRequestsBox& box = turnOn(window);
    QTest::mouseClick(box.chkApproval, Qt::LeftButton, {}, QPoint(8, box.chkApproval->height() / 2));
    EXPECT_TRUE(night->approvalRequired());

    // The phone gets 201 with approval on as well: the request has been taken, but it waits in the
    // box's list and not yet in the queue.
    ASSERT_EQ(ask(box, songId("Waterloo"), "Anna").status, 201);
    ASSERT_EQ(ask(box, songId("Dancing Queen"), "Ben").status, 201);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.lstRequests->count() == 2; }, 5000));
    EXPECT_EQ(rows(*box.lstRequests),
              (QStringList{"Anna — Waterloo (asked from 127.0.0.1)", "Ben — Dancing Queen (asked from 127.0.0.1)"}));
    EXPECT_EQ(window.lstQueue->rowCount(), 0);

    box.lstRequests->setCurrentRow(0);
    QTest::mouseClick(box.cmdAccept, Qt::LeftButton);
    EXPECT_EQ(rows(*box.lstRequests), (QStringList{"Ben — Dancing Queen (asked from 127.0.0.1)"}));
    ASSERT_EQ(window.lstQueue->rowCount(), 1);
    EXPECT_EQ(window.lstQueue->item(0, 0)->text(), "Anna");
    // No row is chosen again after Accept, so Refuse has to act on Ben's request, the one left in
    // the list.
    QTest::mouseClick(box.cmdRefuse, Qt::LeftButton);
    EXPECT_EQ(box.lstRequests->count(), 0);
    EXPECT_EQ(window.lstQueue->rowCount(), 1);

    // Approval off: requests go straight into the queue.
    QTest::mouseClick(box.chkApproval, Qt::LeftButton, {}, QPoint(8, box.chkApproval->height() / 2));
    // "Yellow" is enough to find "Yellow Submarine", as the search matches the beginning of a
    // word.
    ASSERT_EQ(ask(box, songId("Yellow"), "Cleo").status, 201);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.lstQueue->rowCount() == 2; }, 5000));
    EXPECT_EQ(box.lstRequests->count(), 0);
}

TEST_F(GuestRequestsTest, ABlockedNameAndAnOldCodeAreShutOut) {
    night::LibraryWindow& window = openLibrary();
    addSongFolder(window);
    night::GuestRequestsBox& box = turnOn(window);
    QTest::keyClicks(box.txtBlock, "Troll");
    QTest::mouseClick(box.cmdBlock, Qt::LeftButton);
    EXPECT_EQ(box.lblBlocked->text(), "Not taking requests from: Troll");
    // The name was blocked as "Troll" and is asked for as "troll", so upper and lower case must
    // not matter.
    EXPECT_EQ(ask(box, songId("Waterloo"), "troll").status, 403);

    // The old code and its picture are kept before the click, because afterwards the link and the
    // night give only the new ones.
    const QByteArray old = codeOf(box);
    const QImage oldCode = night->guestCode();
    QTest::mouseClick(box.cmdNewCode, Qt::LeftButton);
    EXPECT_NE(codeOf(box), old);
    EXPECT_NE(night->guestCode(), oldCode);
    // The two GET requests differ only in their code, so 403 against 200 shows that the code alone
    // decides.
    EXPECT_EQ(call(portOf(box), "GET", "/api/queue?t=" + old).status, 403);
    EXPECT_EQ(call(portOf(box), "GET", "/api/queue?t=" + codeOf(box)).status, 200);
    EXPECT_EQ(ask(box, songId("Waterloo"), "Anna").status, 201);
}

TEST_F(GuestRequestsTest, EveryAccessKeyInTheLibraryWindowIsItsOwn) {
    night::LibraryWindow& window = openLibrary();
    // Each access key, in lower case, is mapped to the texts that claim it; two texts under one
    // letter mean a clash.
    QMap<QChar, QStringList> owners;
    const auto note = [&](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // In "Let &guests" the mark is at 4 and the key is "g". A mark at the very end has no
        // letter after it and is passed over.
        if (at >= 0 && at + 1 < text.size()) owners[text[at + 1].toLower()] << text;
    };
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) note(button->text());
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // In a label the mark makes an access key only when the label has a buddy to pass the
        // focus to.
        if (label->buddy() != nullptr) note(label->text());
    }
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        EXPECT_EQ(it.value().size(), 1) << "Alt+" << QString(it.key()).toStdString() << ": "
                                        << it.value().join(", ").toStdString();
    }
    // Without this, a window where no keys were found would pass, since the loop above would have
    // nothing to check.
    EXPECT_TRUE(owners.contains(QLatin1Char('g')));  // "Let guests request songs"
}

TEST_F(GuestRequestsTest, APortInUseIsSaidAndNothingStarts) {
    QTcpServer holder;
    // The holder keeps its port until the test ends, so the box's attempt to listen there must
    // fail. turnOn() cannot be used here, as it picks a free port.
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    night::LibraryWindow& window = openLibrary();
    night::GuestRequestsBox& box = *window.guests;
    box.spnGuestPort->selectAll();
    QTest::keyClicks(box.spnGuestPort, QString::number(holder.serverPort()));
    QTest::mouseClick(box.chkGuests, Qt::LeftButton, {}, QPoint(8, box.chkGuests->height() / 2));
    EXPECT_FALSE(night->guestRequestsOn());
    // The tick has to go again after the failure, so that the switch shows what is really running.
    EXPECT_FALSE(box.chkGuests->isChecked());
    EXPECT_TRUE(box.lblGuestMessage->text().startsWith(
        QStringLiteral("Guests' requests could not start on port %1:").arg(holder.serverPort())))
        << box.lblGuestMessage->text().toStdString();
}

TEST_F(GuestRequestsTest, FullScreenShowsTheCodeWhileNoSongPlays) {
    night::LibraryWindow& window = openLibrary();
    turnOn(window);
    player::FullScreenWindow& full = player->fullScreen();
    full.show();
    ASSERT_NE(full.guestCodePanel, nullptr);
    EXPECT_TRUE(full.guestCodePanel->isVisible());
    EXPECT_EQ(full.guestCodePanel->accessibleName(), "Scan to sing");
    const auto* caption = full.guestCodePanel->findChild<QLabel*>("lblScanToSing");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Scan to sing");
    // Inside the screen, every module a whole number of pixels.
    EXPECT_TRUE(full.rect().contains(full.guestCodePanel->geometry()));
    const auto images = full.guestCodePanel->findChildren<QLabel*>();
    // Starting from false makes a panel without any picture fail. The caption is among the labels
    // too, and is passed over because it has no pixmap.
    bool crisp = false;
    for (const QLabel* label : images) {
        if (!label->pixmap().isNull()) crisp = label->pixmap().width() % night->guestCode().width() == 0;
    }
    EXPECT_TRUE(crisp);

    // Playing hides it; guests' requests off takes it away.
    QTest::keyClicks(player->txtFile, songs.filePath("waterloo.sbt"));
    QTest::keyClick(player->txtFile, Qt::Key_Return);
    QTest::mouseClick(player->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->playState() == media::kPlaying; }, 5000));
    EXPECT_FALSE(full.guestCodePanel->isVisible());
    // The song lasts three seconds, so this waits for it to end by itself. Requests are still on,
    // and the panel must come back without any help.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->playState() != media::kPlaying; }, 10000));
    EXPECT_TRUE(full.guestCodePanel->isVisible());
    // Nothing is playing now, so only the end of guests' requests can account for the panel going
    // away.
    night->stopGuestRequests();
    EXPECT_FALSE(full.guestCodePanel->isVisible());
}

}  // namespace
}  // namespace syllabeat::testing
