#pragma once
// "Add to queue": the singer's name (the names already in the queue offered as it is typed)
// and the key to sing in.

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QSpinBox;
class QDialogButtonBox;

namespace syllabeat::night {

class AddToQueueDialog final : public QDialog {
    Q_OBJECT
public:
    AddToQueueDialog(const QString& songTitle, const QStringList& singers, QWidget* parent);

    QString singer() const;
    int key() const;
    void setKey(int key);

    QLineEdit* txtSinger = nullptr;
    QSpinBox* spnKey = nullptr;
    QDialogButtonBox* buttons = nullptr;
};

}  // namespace syllabeat::night
