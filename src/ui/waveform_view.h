#pragma once
// A stretch of a song's envelope with vertical lines at chosen times and small ticks at the
// song's onsets: the edit dialog shows the edited syllable between its neighbours with it. A click or a drag picks a
// time; while there is no envelope the view shows one line of text saying why.

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace syllabeat::media {
struct Envelope;
}

namespace syllabeat::ui {

class WaveformView final : public QWidget {
    Q_OBJECT
public:
    explicit WaveformView(QWidget* parent = nullptr);
    ~WaveformView() override;

    // The times at the left and the right edge, in seconds of the song.
    void setSpan(double fromSeconds, double toSeconds);
    double spanStart() const { return m_from; }
    double spanEnd() const { return m_to; }

    // Null: there is nothing to draw, and the notice says why.
    void setEnvelope(std::shared_ptr<const media::Envelope> envelope);
    bool hasEnvelope() const { return m_envelope != nullptr; }
    void setNotice(const QString& text);
    QString notice() const { return m_notice; }
    // A line over the envelope, at the top (a song read only in part says so); empty: none.
    void setCaption(const QString& text);
    QString caption() const { return m_caption; }

    // Where sounds start, sorted; drawn as ticks at the bottom edge. Null: none.
    void setOnsets(std::shared_ptr<const std::vector<double>> onsetsS);
    // The pixel columns of the ticks the span shows, left to right.
    std::vector<int> onsetColumns() const;
    static constexpr int kTickHeight = 6;

    // The neighbours' lines and the edited one; nothing: no line.
    void setNeighbours(std::optional<double> beforeSeconds, std::optional<double> afterSeconds);
    void setEditedTime(std::optional<double> seconds);
    std::optional<double> editedTime() const { return m_edited; }

    // Between a pixel column of the view and a time of the song.
    double xAtTime(double seconds) const;
    double timeAtX(double x) const;

signals:
    // The left button went down or was dragged at this time.
    void timePicked(double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void drawLine(QPainter& painter, std::optional<double> seconds, const QColor& color, int width) const;

    double m_from = 0.0;
    double m_to = 1.0;
    std::shared_ptr<const media::Envelope> m_envelope;
    std::shared_ptr<const std::vector<double>> m_onsets;
    QString m_notice;
    QString m_caption;
    std::optional<double> m_before;
    std::optional<double> m_after;
    std::optional<double> m_edited;
};

}  // namespace syllabeat::ui
