#include "desktop/VideoSurface.h"

#include <QMetaObject>
#include <QPainter>
#include <utility>

namespace velmora {

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted each time: black, then the frame over all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoSurface::presentFrame(QImage frame) {
    {
        std::lock_guard lock(pendingMutex_);
        pending_ = std::move(frame);
        // One posted call takes whatever frame is newest by then, so a busy GUI thread never
        // piles up a queue of frames.
        if (takePosted_) return;
        takePosted_ = true;
    }
    QMetaObject::invokeMethod(this, &VideoSurface::takePendingFrame, Qt::QueuedConnection);
}

void VideoSurface::takePendingFrame() {
    QImage frame;
    {
        std::lock_guard lock(pendingMutex_);
        takePosted_ = false;
        frame = std::exchange(pending_, QImage());
    }
    if (frame.isNull()) return;  // cleared after it was presented
    frame_ = std::move(frame);
    update();
}

void VideoSurface::clearFrame() {
    {
        std::lock_guard lock(pendingMutex_);
        pending_ = QImage();
    }
    frame_ = QImage();
    update();
}

void VideoSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (frame_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), frame_);
}

}  // namespace velmora
