#include "message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "modal_return.h"

namespace syllabeat::ui {

namespace {

QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer QtMessageBoxes::ask(QWidget* parent, const MessageRequest& request) {
    QMessageBox box(toQt(request.icon), request.title,
                    QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::NoButton,
                    parent);
    QMessageBox::StandardButton first = QMessageBox::Ok;
    QMessageBox::StandardButton second = QMessageBox::NoButton;
    switch (request.buttons) {
    case MessageButtons::Ok: first = QMessageBox::Ok; break;
    case MessageButtons::OkCancel:
        first = QMessageBox::Ok;
        second = QMessageBox::Cancel;
        break;
    case MessageButtons::YesNo:
        first = QMessageBox::Yes;
        second = QMessageBox::No;
        break;
    }
    box.setStandardButtons(second == QMessageBox::NoButton ? QMessageBox::StandardButtons(first)
                                                           : QMessageBox::StandardButtons(first | second));
    if (!request.firstCaption.isEmpty()) box.button(first)->setText(request.firstCaption);
    if (!request.secondCaption.isEmpty() && second != QMessageBox::NoButton) {
        box.button(second)->setText(request.secondCaption);
    }
    box.setDefaultButton(request.secondButtonIsDefault && second != QMessageBox::NoButton ? second : first);
    box.setEscapeButton(second != QMessageBox::NoButton ? second : first);
    if (!request.detail.isEmpty()) box.setDetailedText(request.detail);
    const QAbstractButton* extra =
        request.extraButton.isEmpty() ? nullptr : box.addButton(request.extraButton, QMessageBox::ActionRole);
    const int answer = execModal(box);
    if (extra && box.clickedButton() == extra) return MessageAnswer::Extra;
    switch (static_cast<QMessageBox::StandardButton>(answer)) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: break;
    }
    return second == QMessageBox::NoButton            ? MessageAnswer::Ok
           : request.buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                      : MessageAnswer::Cancel;
}

MessageBoxes& defaultMessageBoxes() {
    static QtMessageBoxes boxes;
    return boxes;
}

}  // namespace syllabeat::ui
