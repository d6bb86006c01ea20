#pragma once
// The video window on the scene: a black area that shows the latest video frame stretched over
// its whole rectangle. Frames come from the media system's decoding thread.
#include <QImage>
#include <QWidget>
#include <mutex>

namespace velmora {

class VideoSurface : public QWidget {
    Q_OBJECT

  public:
    explicit VideoSurface(QWidget* parent = nullptr);

    // Callable from any thread. The frame is shown when the GUI thread next handles events; when
    // frames arrive faster than that, only the newest is kept.
    void presentFrame(QImage frame);
    // The frame shown now; null when the surface is blank. GUI thread.
    QImage currentFrame() const { return frame_; }
    // Blanks the surface and drops a frame still on its way. GUI thread.
    void clearFrame();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void takePendingFrame();

    QImage frame_;
    std::mutex pendingMutex_;
    QImage pending_;
    bool takePosted_ = false;
};

}  // namespace velmora
