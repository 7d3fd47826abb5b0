#pragma once
// The library window's "Guests' requests": the switch that lets phones on the local network
// request songs, the port, the address and its QR code, "New code", approval with the
// requests waiting for it, and the names the host will not take requests from.

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace syllabeat::night {

class Night;

class GuestRequestsBox final : public QGroupBox {
    Q_OBJECT
public:
    GuestRequestsBox(Night& night, QWidget* parent);

    // The switch, the address and the code as the night has them now.
    void showState();
    // The requests waiting for the host, from the database.
    void showWaiting();

    QCheckBox* chkGuests = nullptr;
    QSpinBox* spnGuestPort = nullptr;
    QPushButton* cmdNewCode = nullptr;
    QLabel* lblGuestLink = nullptr;
    QLabel* lblGuestCode = nullptr;
    QCheckBox* chkApproval = nullptr;
    QListWidget* lstRequests = nullptr;
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdRefuse = nullptr;
    QLineEdit* txtBlock = nullptr;
    QPushButton* cmdBlock = nullptr;
    QLabel* lblBlocked = nullptr;
    QLabel* lblGuestMessage = nullptr;

private:
    void switchGuests(bool on);
    void answerChosen(bool accept);
    void blockTyped();

    Night& m_night;
};

}  // namespace syllabeat::night
